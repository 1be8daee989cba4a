// Worker threads that tell a window on the GUI thread when they start and
// when they end, and the job threads of the application.
//
// A worker never touches a window: it posts a wxCommandEvent of the type
// qrl::EVT_THREAD_NOTIFY whose event id is the code below and whose client
// object is the record that goes with the code. The handler that receives
// the event owns that record and deletes it, also when it ignores it.
#pragma once

#include <wx/clntdata.h>
#include <wx/event.h>
#include <wx/string.h>
#include <wx/thread.h>

#include <cstddef>

class CMRxAbortableWindow;

namespace qrl {

wxDECLARE_EVENT(EVT_THREAD_NOTIFY, wxCommandEvent);

// Event ids of qrl::EVT_THREAD_NOTIFY.
enum ThreadNotifyCode {
    THREAD_NOTIFY_ENDED = 10000,             // qrl::THREAD_EVENT
    THREAD_NOTIFY_STARTED = 10001,           // qrl::THREAD_EVENT
    THREAD_NOTIFY_COMMAND_STARTED = 10002,   // command threads
    THREAD_NOTIFY_COMMAND_DONE = 10003,
    THREAD_NOTIFY_COMMAND_CANCELLED = 10004,
};

class qrlRegisteredThread;

// Record attached to a start or end notification.
class THREAD_EVENT : public wxClientData {
public:
    THREAD_EVENT();
    THREAD_EVENT(qrlRegisteredThread* thread, const wxString& id, int kindNumber, int code);
    THREAD_EVENT(const THREAD_EVENT& other);
    THREAD_EVENT& operator=(const THREAD_EVENT& other);
    ~THREAD_EVENT() override;

    void Swap(THREAD_EVENT& other);

    // The thread that posted the record. A detached thread may be gone by
    // the time the record is handled: go by the id, never dereference it.
    qrlRegisteredThread* thread;
    wxString id;
    int kindNumber;
    int code;
};

// Base of every long-running worker. Derived Entry functions call
// qrlRegisteredThread::Entry first; OnExit posts the end notification.
class qrlRegisteredThread : public wxThread {
public:
    // Does not create or run the native thread; the owner does.
    qrlRegisteredThread(wxEvtHandler* target, int kindNumber,
                        wxThreadKind kind = wxTHREAD_DETACHED);
    ~qrlRegisteredThread() override;

    // A random UUID made once in the constructor; empty when the system had
    // none to give.
    wxString GetId() const;
    int GetKindNumber() const;
    // Receiver of the notifications; may be null (then nothing is posted).
    wxEvtHandler* GetTarget() const;
    // Resumes a paused thread; otherwise changes nothing and returns
    // wxTHREAD_NO_ERROR.
    wxThreadError ResumeIfPaused();

protected:
    // Posts the start notification (10001) and returns 0.
    ExitCode Entry() override;
    // Posts the end notification (10000). Not run after Kill.
    void OnExit() override;

private:
    void PostNotification(int code);

    // Written only in the constructor, read without a lock afterwards.
    wxEvtHandler* const m_target;
    const wxString m_id;
    const int m_kindNumber;
};

} // namespace qrl

// A detached job thread of the application, told by a job id which job to
// run (names from qrl_util::GetThreadIdName). It registers itself in the
// application's list of running jobs while it runs; when the application
// waits to exit, the last job to end brings the exit about.
class mrxThread : public wxThread {
public:
    mrxThread(CMRxAbortableWindow* owner, void* payload, unsigned int jobId);
    ~mrxThread() override;

    CMRxAbortableWindow* GetOwner() const { return m_owner; }
    void* GetPayload() const { return m_payload; }
    unsigned int GetJobId() const { return m_jobId; }

    // Adds the job to the list of running jobs.
    static void RegisterJob(mrxThread* job);
    // Removes the job; when an exit is pending and the list became empty,
    // calls QueueApplicationExit on this job.
    static void UnregisterJob(mrxThread* job);

    // The running-job list belongs to the application; it is kept here until
    // the application object takes it over.
    static void SetExitPending(bool pending);
    static bool IsExitPending();
    static std::size_t GetRunningJobCount();

    // Without an owner: asks the application to exit as if Exit had been
    // chosen. With an owner whose application is running: asks the owner's
    // main frame to close (the close may be vetoed). Otherwise nothing.
    void QueueApplicationExit();

protected:
    // Registers, runs the job, unregisters.
    ExitCode Entry() override;
    // The job body chosen by the job id; the payload belongs to it.
    virtual void RunJob();

private:
    CMRxAbortableWindow* const m_owner;
    void* const m_payload;
    const unsigned int m_jobId;
};
