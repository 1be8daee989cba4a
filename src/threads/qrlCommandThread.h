// A long-lived worker that runs queued commands one at a time.
//
// Any thread queues a command record with PushCommand; the worker takes the
// records from the front, posts "command started" (10002) to the target,
// hands the record to the executor (a ThreadCommandTarget supplied by the
// derived class) and posts "command done" (10003) when the executor returns.
// Queued commands can be cancelled by key or all at once (each reported as
// 10004); a running command can only be asked to stop through its executor's
// Abort.
//
// Notifications are qrl::EVT_THREAD_NOTIFY events (Threads.h) whose event id
// is the code and whose client object is the record below that goes with the
// code; the handler owns that record and deletes it, also when it ignores
// the notification:
//   10002 command started    ThreadCommandEventData (no input/output pointers)
//   10003 command done       ThreadCommandEventData (the output is the
//                            receiver's: take it or Free() it)
//   10004 command cancelled  ThreadCommandEventData (no input/output pointers;
//                            the thread freed the input)
//   10005 command progress   ThreadCommandProgress, posted by the executor
//                            through PostProgress
//
// Stopping a thread whose target may be destroyed: call DetachTarget first
// (after it returns nothing more reaches the target, not even the end
// notification), then RequestExit, and forget the pointer: a detached thread
// deletes itself once it has left its loop.
#pragma once

#include "threads/Threads.h"

#include <wx/clntdata.h>
#include <wx/event.h>
#include <wx/string.h>
#include <wx/thread.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <typeinfo>

namespace qrl {

// Event id of the progress notification (beside the codes of Threads.h).
constexpr int THREAD_NOTIFY_COMMAND_PROGRESS = 10005;

// Process-wide source of command kind numbers. Each unit that defines
// commands takes consecutive numbers once, at start-up:
//   static const int kMyCommand = qrl::CommandKindCounter::Take(1);
// Safe to call during static initialisation from any unit.
class CommandKindCounter {
public:
    // Returns the first of `count` new consecutive numbers (from 0 upwards).
    static int Take(int count);
};

// A pointer to data that one side of a command hands to the other, with the
// means to free it. Copies share the pointer (they never copy the data); the
// side the command's protocol names as owner takes it out or frees it.
class ThreadCommandSlot {
public:
    ThreadCommandSlot() = default;
    ThreadCommandSlot(const ThreadCommandSlot&) = default;
    ThreadCommandSlot& operator=(const ThreadCommandSlot&) = default;
    virtual ~ThreadCommandSlot();

    // Stores `data` (replacing, not freeing, what was held); Free() deletes
    // it as a T.
    template <class T>
    void Set(T* data)
    {
        m_data = data;
        m_deleter = data ? &DeleteAs<T> : nullptr;
        m_type = data ? &typeid(T) : nullptr;
    }
    // The held data when it was stored as a T, else null; the slot keeps it.
    template <class T>
    T* Get() const
    {
        return (m_data && *m_type == typeid(T)) ? static_cast<T*>(m_data) : nullptr;
    }
    // Takes the data out when it was stored as a T (the slot is then empty);
    // otherwise returns null and keeps what it holds.
    template <class T>
    T* Take()
    {
        T* data = Get<T>();
        if (data)
            Clear();
        return data;
    }
    bool HasData() const { return m_data != nullptr; }
    // Deletes the held data (as the type it was stored as); the slot is then
    // empty. Other copies of the slot are left dangling: free only through
    // the owning record.
    void Free();
    // Forgets the data without freeing it.
    void Clear();
    void Swap(ThreadCommandSlot& other);

private:
    template <class T>
    static void DeleteAs(void* data)
    {
        delete static_cast<T*>(data);
    }

    void* m_data = nullptr;
    void (*m_deleter)(void*) = nullptr;
    const std::type_info* m_type = nullptr;
};

// The producer's input of a command. The executor takes it out and frees it
// after use; whatever is still held when the command has been executed or
// cancelled is freed by the thread.
class ThreadCommandInput : public ThreadCommandSlot {
public:
    ~ThreadCommandInput() override;
};

// The executor's result. The receiver of the done notification takes and
// frees it; when no done notification can be posted (no target, or the
// target was detached) the thread frees it.
class ThreadCommandOutput : public ThreadCommandSlot {
public:
    ~ThreadCommandOutput() override;
    void Swap(ThreadCommandOutput& other);

    unsigned char result = 0;  // the executor's own success flag
};

// One command record. The destructor frees neither the input nor the output
// data.
class ThreadCommandParams {
public:
    ThreadCommandParams();
    explicit ThreadCommandParams(const int* commandId);
    // Shares the pointed input and output data; does not copy them.
    ThreadCommandParams(const ThreadCommandParams& other);
    ThreadCommandParams& operator=(const ThreadCommandParams& other);
    virtual ~ThreadCommandParams();

    void Swap(ThreadCommandParams& other);

    // The command's kind number, or -1 when the record has none.
    int GetCommandNumber() const { return commandId ? *commandId : -1; }
    // True when both records name the same kind number.
    bool IsCommand(const int* id) const
    {
        return commandId && id && *commandId == *id;
    }

    wxString argument;  // the producer's free-form argument
    wxString ownerId;   // id of the command thread it was queued on
    wxString key;       // a new UUID per command: the handle to cancel it or ask about it
    const int* commandId;  // process-wide constant; compared by value; null only when default-made
    ThreadCommandInput input;
    ThreadCommandOutput output;
};

// Record of the start, done and cancelled notifications: a copy of the
// command at the moment it was made.
class ThreadCommandEventData : public wxClientData {
public:
    ThreadCommandEventData();
    explicit ThreadCommandEventData(const ThreadCommandParams& params);
    ThreadCommandEventData(const ThreadCommandEventData& other);
    ThreadCommandEventData& operator=(const ThreadCommandEventData& other);
    ~ThreadCommandEventData() override;

    void Swap(ThreadCommandEventData& other);
    ThreadCommandParams GetParams() const;

private:
    ThreadCommandParams m_params;
};

// Record of a progress notification (10005).
class ThreadCommandProgress : public wxClientData {
public:
    ThreadCommandProgress();
    ThreadCommandProgress(const ThreadCommandParams& command, std::int64_t done,
                          std::int64_t total);
    ~ThreadCommandProgress() override;

    wxString key;
    wxString argument;
    wxString ownerId;
    const int* commandId;
    std::int64_t done;
    std::int64_t total;
};

// The executor of a command thread.
class ThreadCommandTarget {
public:
    // Asks the running command to stop soon. Called from the cancelling
    // thread while Execute runs on the worker, so the stop flag it sets must
    // be safe to set from another thread (an atomic). An executor that
    // clears its stop flag on entry to Execute must then also look at
    // qrlCommandThread::IsAbortPending once, or a stop asked for between the
    // start notification and that clear would be lost.
    virtual void Abort() = 0;
    virtual ~ThreadCommandTarget();
    // Runs one command on the worker thread; fills command->output. The
    // result is not looked at by the thread (0 failure, non-zero success by
    // convention).
    virtual int Execute(ThreadCommandParams* command) = 0;
    // True when this executor handles the record's command kind.
    virtual bool CanExecute(const ThreadCommandParams* command) const = 0;
};

// The command-queue thread. Abstract: a derived class supplies the executor
// (SetCommandTarget in its constructor) and deletes it in its destructor.
class qrlCommandThread : public qrlRegisteredThread {
public:
    // Kind numbers of the thread's own commands.
    static const int* ExitCommandId();
    static const int* IdleCommandId();

    // Takes ownership of the record and queues it at the back; resumes a
    // paused thread and returns that call's result.
    wxThreadError PushCommand(ThreadCommandParams* command);
    // Removes and returns the front record (the caller owns it), or null.
    ThreadCommandParams* PopCommand();
    // True when the running command or a queued one has exactly this key.
    bool IsCommandActive(const wxString& key);

    // Cancels all commands and queues the exit command; the worker finishes
    // the running command (asked to stop), then ends. Returns the push's
    // result. Do not touch a detached thread after this call.
    virtual wxThreadError RequestExit();
    // Asks the running command with this key to stop (Abort), or else
    // removes the first queued command with this key (reported as 10004).
    virtual void CancelCommand(const wxString& key);
    // Reports every queued command as cancelled (10004, in queue order),
    // empties the queue and asks the running command to stop.
    virtual void CancelAllCommands();
    // Runs the record through the executor (nothing when either is null).
    virtual void RunCommand(ThreadCommandParams* command);

    // After this returns, the thread posts nothing more to its target (the
    // target may then be destroyed); commands still run and are freed.
    void DetachTarget();
    bool IsTargetDetached();

    // Posts a progress notification (10005) for the command being executed;
    // called by the executor on the worker thread, which throttles it.
    // Nothing is posted without a target.
    void PostProgress(const ThreadCommandParams& command, std::int64_t done,
                      std::int64_t total);

    // True when a stop was asked for the running command since it started
    // (see ThreadCommandTarget::Abort).
    bool IsAbortPending();

    // The spare mutex and condition are for derived classes; this class
    // never uses them. The queue lock is recursive.
    wxMutex& GetMutex() { return m_spareMutex; }
    wxCondition& GetCondition() { return m_spareCondition; }
    wxMutex& GetQueueMutex() { return m_queueLock; }

    bool IsCancelRequested();
    bool IsExecuting();
    std::size_t GetQueueSize();
    // A copy of the running command without its input and output pointers
    // (they belong to the worker), or a default record when none runs.
    ThreadCommandParams GetCurrentCommand();
    // The running command's id, or IdleCommandId() when none runs.
    const int* GetCurrentCommandId();
    // The running command's key; empty when none runs or for the exit command.
    wxString GetCurrentCommandKey();
    // Copies of queued records by position from the front; a default record,
    // null and an empty key when the index is out of range. The copies do not
    // carry the input and output pointers.
    ThreadCommandParams GetQueuedCommand(std::size_t index);
    const int* GetQueuedCommandId(std::size_t index);
    wxString GetQueuedCommandKey(std::size_t index);

protected:
    // Creates the native thread (not yet running). The owner calls Run.
    qrlCommandThread(wxEvtHandler* target, int kindNumber, wxThreadKind kind);
    // Frees the records still queued. Does not abort or delete the executor:
    // the derived destructor deletes it first.
    ~qrlCommandThread() override = 0;

    // Set once by the derived constructor; the derived class owns it.
    void SetCommandTarget(ThreadCommandTarget* executor) { m_executor = executor; }
    ThreadCommandTarget* GetCommandTarget() const { return m_executor; }

    ExitCode Entry() override;
    void OnExit() override;

private:
    // Caller holds the queue lock. Posts a copy of the command (without its
    // data pointers unless `withData`) unless there is no target.
    bool PostCommandNotification(int code, const ThreadCommandParams& command, bool withData);
    bool CurrentMatches(const wxString& key) const;  // queue lock held
    // Caller holds the queue lock: frees a queued record after reporting it.
    void DropCancelled(ThreadCommandParams* command);

    wxMutex m_spareMutex;
    wxCondition m_spareCondition;
    wxMutex m_queueLock;
    ThreadCommandParams* m_current;
    std::deque<ThreadCommandParams*> m_queue;
    ThreadCommandTarget* m_executor;
    unsigned char m_cancelRequested;
    unsigned char m_executing;
    bool m_abortPending;
    bool m_targetDetached;
    // Wakes the idle worker when a command is queued.
    wxSemaphore m_wake;
};

} // namespace qrl
