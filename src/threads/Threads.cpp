#include "threads/Threads.h"

#include "threads/AbortableWindow.h"
#include "common/Log.h"
#include "common/SystemLookup.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace qrl {

wxDEFINE_EVENT(EVT_THREAD_NOTIFY, wxCommandEvent);

THREAD_EVENT::THREAD_EVENT() : thread(nullptr), kindNumber(0), code(0) {}

THREAD_EVENT::THREAD_EVENT(qrlRegisteredThread* t, const wxString& i, int kind, int c)
    : thread(t), id(i), kindNumber(kind), code(c)
{
}

THREAD_EVENT::THREAD_EVENT(const THREAD_EVENT& other)
    : wxClientData(), thread(other.thread), id(other.id), kindNumber(other.kindNumber),
      code(other.code)
{
}

THREAD_EVENT& THREAD_EVENT::operator=(const THREAD_EVENT& other)
{
    THREAD_EVENT copy(other);
    Swap(copy);
    return *this;
}

THREAD_EVENT::~THREAD_EVENT() = default;

void THREAD_EVENT::Swap(THREAD_EVENT& other)
{
    std::swap(thread, other.thread);
    id.swap(other.id);
    std::swap(kindNumber, other.kindNumber);
    std::swap(code, other.code);
}

qrlRegisteredThread::qrlRegisteredThread(wxEvtHandler* target, int kindNumber, wxThreadKind kind)
    : wxThread(kind), m_target(target), m_id(qrl_util::GenerateUuid()), m_kindNumber(kindNumber)
{
}

qrlRegisteredThread::~qrlRegisteredThread() = default;

wxString qrlRegisteredThread::GetId() const
{
    return m_id;
}

int qrlRegisteredThread::GetKindNumber() const
{
    return m_kindNumber;
}

wxEvtHandler* qrlRegisteredThread::GetTarget() const
{
    return m_target;
}

wxThreadError qrlRegisteredThread::ResumeIfPaused()
{
    if (IsPaused())
        return Resume();
    return wxTHREAD_NO_ERROR;
}

wxThread::ExitCode qrlRegisteredThread::Entry()
{
    PostNotification(THREAD_NOTIFY_STARTED);
    return nullptr;
}

void qrlRegisteredThread::OnExit()
{
    PostNotification(THREAD_NOTIFY_ENDED);
}

void qrlRegisteredThread::PostNotification(int code)
{
    if (!m_target)
        return;
    wxCommandEvent event(EVT_THREAD_NOTIFY, code);
    // The queued clone carries the same record pointer; the handler owns it.
    event.SetClientObject(new THREAD_EVENT(this, m_id, m_kindNumber, code));
    wxPostEvent(m_target, event);
}

} // namespace qrl

// ---------------------------------------------------------------------------
// Job threads and the application's list of running jobs.

namespace {

struct JobList {
    wxMutex mutex;
    std::vector<mrxThread*> jobs;
    bool exitPending = false;
};

JobList& Jobs()
{
    static JobList* list = new JobList;  // lives until exit: jobs may outlast statics
    return *list;
}

} // namespace

mrxThread::mrxThread(CMRxAbortableWindow* owner, void* payload, unsigned int jobId)
    : wxThread(wxTHREAD_DETACHED), m_owner(owner), m_payload(payload), m_jobId(jobId)
{
}

mrxThread::~mrxThread() = default;

void mrxThread::RegisterJob(mrxThread* job)
{
    if (!job)
        return;
    JobList& list = Jobs();
    wxMutexLocker lock(list.mutex);
    list.jobs.push_back(job);
}

void mrxThread::UnregisterJob(mrxThread* job)
{
    if (!job)
        return;
    JobList& list = Jobs();
    bool lastOfExit = false;
    {
        wxMutexLocker lock(list.mutex);
        auto it = std::find(list.jobs.begin(), list.jobs.end(), job);
        if (it == list.jobs.end())
            return;
        list.jobs.erase(it);
        lastOfExit = list.exitPending && list.jobs.empty();
    }
    // Outside the lock: the exit request reaches into the application.
    if (lastOfExit)
        job->QueueApplicationExit();
}

void mrxThread::SetExitPending(bool pending)
{
    JobList& list = Jobs();
    wxMutexLocker lock(list.mutex);
    list.exitPending = pending;
}

bool mrxThread::IsExitPending()
{
    JobList& list = Jobs();
    wxMutexLocker lock(list.mutex);
    return list.exitPending;
}

std::size_t mrxThread::GetRunningJobCount()
{
    JobList& list = Jobs();
    wxMutexLocker lock(list.mutex);
    return list.jobs.size();
}

void mrxThread::QueueApplicationExit()
{
    if (!m_owner) {
        CMRxAbortableWindow::QueueAppExit();
        return;
    }
    if (m_owner->IsAppRunning(false))
        CMRxAbortableWindow::QueueMainFrameClose(m_owner->GetMainFrame());
}

wxThread::ExitCode mrxThread::Entry()
{
    RegisterJob(this);
    RunJob();
    UnregisterJob(this);
    return nullptr;
}

void mrxThread::RunJob()
{
    // The job bodies are chosen by id in the job dispatcher, which is not
    // part of this library.
    ZV_LOG << "Job thread without a body: " << m_jobId << std::endl;
}
