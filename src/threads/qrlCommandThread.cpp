#include "threads/qrlCommandThread.h"

#include <atomic>
#include <utility>

namespace qrl {

namespace {

// Constant-initialised, so units may draw from it during their own static
// initialisation whatever the order of units.
std::atomic<int> g_commandKindCounter{0};

struct OwnCommandIds {
    int exit;
    int idle;
};

const OwnCommandIds& OwnIds()
{
    static const OwnCommandIds ids = [] {
        const int first = CommandKindCounter::Take(2);
        return OwnCommandIds{first, first + 1};
    }();
    return ids;
}

// Draw this unit's numbers at start-up, like every unit that defines commands.
const OwnCommandIds& g_drawnAtStart = OwnIds();

// How long an idle worker waits for a command before it looks at
// TestDestroy again; a queued command wakes it at once.
constexpr unsigned long kIdleWaitMs = 100;

// A copy of the record that does not share its data pointers.
ThreadCommandParams CopyWithoutData(const ThreadCommandParams& command)
{
    ThreadCommandParams copy(command);
    copy.input.Clear();
    copy.output.Clear();
    return copy;
}

} // namespace

int CommandKindCounter::Take(int count)
{
    return g_commandKindCounter.fetch_add(count < 0 ? 0 : count);
}

// --- Data slots -------------------------------------------------------------

ThreadCommandSlot::~ThreadCommandSlot() = default;

void ThreadCommandSlot::Free()
{
    if (m_data && m_deleter)
        m_deleter(m_data);
    Clear();
}

void ThreadCommandSlot::Clear()
{
    m_data = nullptr;
    m_deleter = nullptr;
    m_type = nullptr;
}

void ThreadCommandSlot::Swap(ThreadCommandSlot& other)
{
    std::swap(m_data, other.m_data);
    std::swap(m_deleter, other.m_deleter);
    std::swap(m_type, other.m_type);
}

ThreadCommandInput::~ThreadCommandInput() = default;

ThreadCommandOutput::~ThreadCommandOutput() = default;

void ThreadCommandOutput::Swap(ThreadCommandOutput& other)
{
    ThreadCommandSlot::Swap(other);
    std::swap(result, other.result);
}

// --- Command records --------------------------------------------------------

ThreadCommandParams::ThreadCommandParams() : commandId(nullptr) {}

ThreadCommandParams::ThreadCommandParams(const int* id) : commandId(id) {}

ThreadCommandParams::ThreadCommandParams(const ThreadCommandParams& other)
    : argument(other.argument), ownerId(other.ownerId), key(other.key),
      commandId(other.commandId), input(other.input), output(other.output)
{
}

ThreadCommandParams& ThreadCommandParams::operator=(const ThreadCommandParams& other)
{
    ThreadCommandParams copy(other);
    Swap(copy);
    return *this;
}

ThreadCommandParams::~ThreadCommandParams() = default;

void ThreadCommandParams::Swap(ThreadCommandParams& other)
{
    argument.swap(other.argument);
    ownerId.swap(other.ownerId);
    key.swap(other.key);
    std::swap(commandId, other.commandId);
    input.Swap(other.input);
    output.Swap(other.output);
}

ThreadCommandEventData::ThreadCommandEventData() = default;

ThreadCommandEventData::ThreadCommandEventData(const ThreadCommandParams& params)
    : m_params(params)
{
}

ThreadCommandEventData::ThreadCommandEventData(const ThreadCommandEventData& other)
    : wxClientData(), m_params(other.m_params)
{
}

ThreadCommandEventData& ThreadCommandEventData::operator=(const ThreadCommandEventData& other)
{
    ThreadCommandEventData copy(other);
    Swap(copy);
    return *this;
}

ThreadCommandEventData::~ThreadCommandEventData() = default;

void ThreadCommandEventData::Swap(ThreadCommandEventData& other)
{
    m_params.Swap(other.m_params);
}

ThreadCommandParams ThreadCommandEventData::GetParams() const
{
    return m_params;
}

ThreadCommandProgress::ThreadCommandProgress() : commandId(nullptr), done(0), total(0) {}

ThreadCommandProgress::ThreadCommandProgress(const ThreadCommandParams& command,
                                             std::int64_t doneSoFar, std::int64_t all)
    : key(command.key), argument(command.argument), ownerId(command.ownerId),
      commandId(command.commandId), done(doneSoFar), total(all)
{
}

ThreadCommandProgress::~ThreadCommandProgress() = default;

ThreadCommandTarget::~ThreadCommandTarget() = default;

// --- The thread -------------------------------------------------------------

const int* qrlCommandThread::ExitCommandId()
{
    return &OwnIds().exit;
}

const int* qrlCommandThread::IdleCommandId()
{
    return &OwnIds().idle;
}

qrlCommandThread::qrlCommandThread(wxEvtHandler* target, int kindNumber, wxThreadKind kind)
    : qrlRegisteredThread(target, kindNumber, kind),
      m_spareCondition(m_spareMutex),
      m_queueLock(wxMUTEX_RECURSIVE),
      m_current(nullptr),
      m_executor(nullptr),
      m_cancelRequested(0),
      m_executing(0),
      m_abortPending(false),
      m_targetDetached(false),
      m_wake(0, 1)
{
    (void)g_drawnAtStart;
    Create(0);
}

qrlCommandThread::~qrlCommandThread()
{
    // Records queued behind the exit command, or left by a thread that never
    // ran: nobody else will free them.
    for (ThreadCommandParams* command : m_queue) {
        command->input.Free();
        command->output.Free();
        delete command;
    }
    m_queue.clear();
}

wxThreadError qrlCommandThread::PushCommand(ThreadCommandParams* command)
{
    if (!command)
        return wxTHREAD_MISC_ERROR;
    // The resume happens under the lock too: once the lock is released after
    // an exit command, a detached worker may end and delete this object.
    wxMutexLocker lock(m_queueLock);
    m_queue.push_back(command);
    m_wake.Post();
    return ResumeIfPaused();
}

ThreadCommandParams* qrlCommandThread::PopCommand()
{
    wxMutexLocker lock(m_queueLock);
    if (m_queue.empty())
        return nullptr;
    ThreadCommandParams* command = m_queue.front();
    m_queue.pop_front();
    return command;
}

bool qrlCommandThread::CurrentMatches(const wxString& key) const
{
    return m_current && !m_current->IsCommand(ExitCommandId()) && m_current->key == key;
}

bool qrlCommandThread::IsCommandActive(const wxString& key)
{
    wxMutexLocker lock(m_queueLock);
    if (CurrentMatches(key))
        return true;
    for (const ThreadCommandParams* command : m_queue) {
        if (command->key == key)
            return true;
    }
    return false;
}

wxThreadError qrlCommandThread::RequestExit()
{
    // All under the lock: see PushCommand.
    wxMutexLocker lock(m_queueLock);
    ResumeIfPaused();
    CancelAllCommands();
    return PushCommand(new ThreadCommandParams(ExitCommandId()));
}

void qrlCommandThread::CancelCommand(const wxString& key)
{
    wxMutexLocker lock(m_queueLock);
    m_cancelRequested = 1;
    if (CurrentMatches(key)) {
        // The running command ends normally with its done notification.
        m_abortPending = true;
        if (m_executor)
            m_executor->Abort();
        return;
    }
    for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
        if ((*it)->key == key) {
            ThreadCommandParams* command = *it;
            m_queue.erase(it);
            DropCancelled(command);
            return;
        }
    }
}

void qrlCommandThread::CancelAllCommands()
{
    wxMutexLocker lock(m_queueLock);
    std::deque<ThreadCommandParams*> queued;
    queued.swap(m_queue);
    for (ThreadCommandParams* command : queued)
        DropCancelled(command);
    m_cancelRequested = 1;
    if (m_executing && m_current)
        CancelCommand(m_current->key);
}

void qrlCommandThread::DropCancelled(ThreadCommandParams* command)
{
    PostCommandNotification(THREAD_NOTIFY_COMMAND_CANCELLED, *command, false);
    // The command never ran, so its input is still here and nobody else
    // will free it.
    command->input.Free();
    command->output.Free();
    delete command;
}

void qrlCommandThread::RunCommand(ThreadCommandParams* command)
{
    if (command && m_executor)
        m_executor->Execute(command);
}

void qrlCommandThread::DetachTarget()
{
    wxMutexLocker lock(m_queueLock);
    m_targetDetached = true;
}

bool qrlCommandThread::IsTargetDetached()
{
    wxMutexLocker lock(m_queueLock);
    return m_targetDetached;
}

void qrlCommandThread::PostProgress(const ThreadCommandParams& command, std::int64_t done,
                                    std::int64_t total)
{
    wxMutexLocker lock(m_queueLock);
    wxEvtHandler* target = GetTarget();
    if (!target || m_targetDetached)
        return;
    wxCommandEvent event(EVT_THREAD_NOTIFY, THREAD_NOTIFY_COMMAND_PROGRESS);
    event.SetClientObject(new ThreadCommandProgress(command, done, total));
    wxPostEvent(target, event);
}

bool qrlCommandThread::IsAbortPending()
{
    wxMutexLocker lock(m_queueLock);
    return m_abortPending;
}

bool qrlCommandThread::PostCommandNotification(int code, const ThreadCommandParams& command,
                                               bool withData)
{
    wxEvtHandler* target = GetTarget();
    if (!target || m_targetDetached)
        return false;
    wxCommandEvent event(EVT_THREAD_NOTIFY, code);
    event.SetClientObject(
        new ThreadCommandEventData(withData ? command : CopyWithoutData(command)));
    wxPostEvent(target, event);
    return true;
}

bool qrlCommandThread::IsCancelRequested()
{
    wxMutexLocker lock(m_queueLock);
    return m_cancelRequested != 0;
}

bool qrlCommandThread::IsExecuting()
{
    wxMutexLocker lock(m_queueLock);
    return m_executing != 0;
}

std::size_t qrlCommandThread::GetQueueSize()
{
    wxMutexLocker lock(m_queueLock);
    return m_queue.size();
}

ThreadCommandParams qrlCommandThread::GetCurrentCommand()
{
    wxMutexLocker lock(m_queueLock);
    return m_current ? CopyWithoutData(*m_current) : ThreadCommandParams();
}

const int* qrlCommandThread::GetCurrentCommandId()
{
    wxMutexLocker lock(m_queueLock);
    return m_current ? m_current->commandId : IdleCommandId();
}

wxString qrlCommandThread::GetCurrentCommandKey()
{
    wxMutexLocker lock(m_queueLock);
    if (!m_current || m_current->IsCommand(ExitCommandId()) || m_current->IsCommand(IdleCommandId()))
        return wxString();
    return m_current->key;
}

ThreadCommandParams qrlCommandThread::GetQueuedCommand(std::size_t index)
{
    wxMutexLocker lock(m_queueLock);
    return index < m_queue.size() ? CopyWithoutData(*m_queue[index]) : ThreadCommandParams();
}

const int* qrlCommandThread::GetQueuedCommandId(std::size_t index)
{
    wxMutexLocker lock(m_queueLock);
    return index < m_queue.size() ? m_queue[index]->commandId : nullptr;
}

wxString qrlCommandThread::GetQueuedCommandKey(std::size_t index)
{
    wxMutexLocker lock(m_queueLock);
    return index < m_queue.size() ? m_queue[index]->key : wxString();
}

wxThread::ExitCode qrlCommandThread::Entry()
{
    {
        wxMutexLocker lock(m_queueLock);
        if (!m_targetDetached)
            qrlRegisteredThread::Entry();
    }
    for (;;) {
        if (TestDestroy())
            return nullptr;

        // Taking the command and marking it as executing is one step, so
        // that a cancel sees every command either queued or executing.
        ThreadCommandParams* command = nullptr;
        bool isExit = false;
        {
            wxMutexLocker lock(m_queueLock);
            command = PopCommand();
            m_current = command;
            if (command && command->IsCommand(ExitCommandId())) {
                m_current = nullptr;
                isExit = true;
            } else if (command) {
                m_cancelRequested = 0;
                m_abortPending = false;
                m_executing = 1;
                PostCommandNotification(THREAD_NOTIFY_COMMAND_STARTED, *command, false);
            }
        }
        if (!command) {
            m_wake.WaitTimeout(kIdleWaitMs);
            continue;
        }
        if (isExit) {
            delete command;
            return nullptr;
        }

        // A stop asked for since the start notification: do not start it.
        if (!IsAbortPending())
            RunCommand(command);
        // Whatever input the executor did not take out is freed here.
        command->input.Free();

        {
            // The done notification and clearing the current command are one
            // step: once the notification is handled the key is not active.
            wxMutexLocker lock(m_queueLock);
            m_executing = 0;
            if (!PostCommandNotification(THREAD_NOTIFY_COMMAND_DONE, *command, true))
                command->output.Free();
            m_current = nullptr;
            m_abortPending = false;
        }
        delete command;
    }
}

void qrlCommandThread::OnExit()
{
    wxMutexLocker lock(m_queueLock);
    if (!m_targetDetached)
        qrlRegisteredThread::OnExit();
}

} // namespace qrl
