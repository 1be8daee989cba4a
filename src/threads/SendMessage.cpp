#include "threads/SendMessage.h"

#include "common/Log.h"

#include <wx/app.h>

#include <memory>

wxDEFINE_EVENT(EVT_MSG_60009, wxCommandEvent);
wxDEFINE_EVENT(EVT_MSG_60010, wxCommandEvent);
wxDEFINE_EVENT(EVT_MSG_60020, wxCommandEvent);
wxDEFINE_EVENT(EVT_MSG_60031, wxCommandEvent);
wxDEFINE_EVENT(EVT_MSG_60032, wxCommandEvent);
wxDEFINE_EVENT(EVT_MSG_60033, wxCommandEvent);
wxDEFINE_EVENT(EVT_MSG_60034, wxCommandEvent);
wxDEFINE_EVENT(EVT_MSG_60035, wxCommandEvent);
wxDEFINE_EVENT(EVT_MSG_60036, wxCommandEvent);
wxDEFINE_EVENT(EVT_MSG_60037, wxCommandEvent);
wxDEFINE_EVENT(EVT_MSG_60038, wxCommandEvent);
wxDEFINE_EVENT(EVT_MSG_60039, wxCommandEvent);
wxDEFINE_EVENT(EVT_MSG_60040, wxCommandEvent);
wxDEFINE_EVENT(EVT_MSG_60041, wxCommandEvent);
wxDEFINE_EVENT(EVT_MSG_60042, wxCommandEvent);
wxDEFINE_EVENT(EVT_MSG_60043, wxCommandEvent);
wxDEFINE_EVENT(EVT_MSG_60044, wxCommandEvent);
wxDEFINE_EVENT(EVT_MSG_60045, wxCommandEvent);
wxDEFINE_EVENT(EVT_MSG_60046, wxCommandEvent);
wxDEFINE_EVENT(EVT_MSG_60047, wxCommandEvent);
wxDEFINE_EVENT(EVT_MSG_60048, wxCommandEvent);
wxDEFINE_EVENT(EVT_MSG_60049, wxCommandEvent);
wxDEFINE_EVENT(EVT_MSG_60050, wxCommandEvent);
wxDEFINE_EVENT(EVT_MSG_60051, wxCommandEvent);
wxDEFINE_EVENT(EVT_MSG_60052, wxCommandEvent);
wxDEFINE_EVENT(EVT_MSG_60053, wxCommandEvent);
wxDEFINE_EVENT(EVT_MSG_60054, wxCommandEvent);
wxDEFINE_EVENT(EVT_MSG_60055, wxCommandEvent);
wxDEFINE_EVENT(EVT_MSG_60056, wxCommandEvent);
wxDEFINE_EVENT(EVT_MSG_60057, wxCommandEvent);
wxDEFINE_EVENT(EVT_MSG_60058, wxCommandEvent);
wxDEFINE_EVENT(EVT_MSG_60059, wxCommandEvent);
wxDEFINE_EVENT(EVT_MSG_60060, wxCommandEvent);
wxDEFINE_EVENT(EVT_MSG_60061, wxCommandEvent);

namespace qrl_util {

namespace {

struct MessageType {
    int message;
    const wxEventTypeTag<wxCommandEvent>* type;
};

const MessageType kMessageTypes[] = {
    {60009, &EVT_MSG_60009},
    {60010, &EVT_MSG_60010},
    {60020, &EVT_MSG_60020},
    {60031, &EVT_MSG_60031},
    {60032, &EVT_MSG_60032},
    {60033, &EVT_MSG_60033},
    {60034, &EVT_MSG_60034},
    {60035, &EVT_MSG_60035},
    {60036, &EVT_MSG_60036},
    {60037, &EVT_MSG_60037},
    {60038, &EVT_MSG_60038},
    {60039, &EVT_MSG_60039},
    {60040, &EVT_MSG_60040},
    {60041, &EVT_MSG_60041},
    {60042, &EVT_MSG_60042},
    {60043, &EVT_MSG_60043},
    {60044, &EVT_MSG_60044},
    {60045, &EVT_MSG_60045},
    {60046, &EVT_MSG_60046},
    {60047, &EVT_MSG_60047},
    {60048, &EVT_MSG_60048},
    {60049, &EVT_MSG_60049},
    {60050, &EVT_MSG_60050},
    {60051, &EVT_MSG_60051},
    {60052, &EVT_MSG_60052},
    {60053, &EVT_MSG_60053},
    {60054, &EVT_MSG_60054},
    {60055, &EVT_MSG_60055},
    {60056, &EVT_MSG_60056},
    {60057, &EVT_MSG_60057},
    {60058, &EVT_MSG_60058},
    {60059, &EVT_MSG_60059},
    {60060, &EVT_MSG_60060},
    {60061, &EVT_MSG_60061},
};

// Names of the job-thread ids from 13 on; null where an id has no name.
const unsigned int kFirstThreadId = 13;
const wchar_t* const kThreadIdNames[] = {
    L"SEARCH_REPOSITORIES_THREAD",  // 13
    L"UPDATE_GIT_FILE_COMBO_THREAD",  // 14
    L"CREATE_NON_ACTIVE_BRANCH_THREAD",  // 15
    nullptr,  // 16
    L"GET_GIT_CONTROLLED_THREAD",  // 17
    L"GIT_LOAD_GIT_FILE_THREAD",  // 18
    L"CANCEL_REPOSITORIES_THREAD",  // 19
    L"INVOKE_GIT_STATUS_THREAD",  // 20
    L"GIT_INIT_BLAME_WRAPPER_THREAD",  // 21
    L"GIT_UPD_REP_AFTER_MERGE",  // 22
    L"GIT_PANE_CLOSING_THREAD",  // 23
    L"GIT_ON_ACTIVATE_THREAD",  // 24
    L"MESSAGE_BOX_THREAD",  // 25
    L"GIT_CLOSE_ADDRESS_BAR_THREAD",  // 26
    L"SAVE_RESULT_THREAD",  // 27
    L"GIT_TREE_CTRL_LB_DOWN_THREAD",  // 28
    L"TRY_TO_LOAD_COMMIT_FILES_THREAD",  // 29
    L"GIT_OPEN_IN_ZVs_EXPLORER_THREAD",  // 30
    L"GIT_BLAME_LOG_THREAD",  // 31
    L"DIR_CTRL_POPULATE_NODE_THREAD",  // 32
    L"DIR_CTRL_EXPAND_NODE_THREAD",  // 33
    L"PLACE_CTRL_LISTING_THREAD",  // 34
    nullptr,  // 35
    L"GIT_UPDATE_BRANCH_MNGR_THREAD",  // 36
    L"GIT_UPDATE_THREAD",  // 37
    L"GIT_CHECKOUT_THREAD",  // 38
    L"GIT_STATUS_THREAD",  // 39
    L"GIT_COMMIT_THREAD",  // 40
    L"GIT_UPDATE_REMOTE_THREAD",  // 41
    L"GIT_PUSH_THREAD",  // 42
    L"GIT_PULL_THREAD",  // 43
    L"GIT_ADD_THREAD",  // 44
    L"GIT_ADD_EXT_THREAD",  // 45
    L"GIT_BLAME_THREAD",  // 46
    L"GIT_LOG_THREAD",  // 47
    L"GIT_ADDTOIGNORE_THREAD",  // 48
    L"GIT_ADDTOIGNORE_EXT_THREAD",  // 49
    L"GIT_DIFF_THREAD",  // 50
    L"GIT_DIFF_WITH_MR_THREAD",  // 51
    L"GIT_FILE_REVERT",  // 52
    L"GIT_MARK_RESOLVED",  // 53
    L"GIT_RUN_MERGE",  // 54
    L"GIT_BRANCH_MANAGER",  // 55
    L"GIT_SHELL",  // 56
    L"GIT_CREATE_REPOSITORY_HERE",  // 57
    L"GIT_CLONE",  // 58
    L"GIT_OPEN_GITIGNORE",  // 59
    L"GIT_OPEN_CONFIGFILE",  // 60
    L"GIT_STASH_REAPPLY",  // 61
    L"GIT_MERGE_RESUME",  // 62
    L"GIT_ABORT_MERGE",  // 63
    L"GIT_REBASE_RESUME",  // 64
    L"GIT_GIT_REBASE_ABORT",  // 65
    L"GIT_DIFF_TOOL_THREAD",  // 66
    L"GIT_UPDATE_USING_SORTING_THREAD",  // 67
    L"GIT_RESOLVE_WITH_MR",  // 68
    L"GIT_LOAD_PROJECT_THREAD",  // 69
    L"TREE_CTRL_EXPAND_NODE_THREAD",  // 70
    L"TREE_CTRL_APPEND_ITEM_THREAD",  // 71
    L"TREE_CTRL_UPDATE_THREAD",  // 72
    L"GIT_CREATE_PROJECT_THREAD",  // 73
    L"GIT_SHELL_SELECT_REPO_THREAD",  // 74
};

// What a waiting sender shares with the event that carries its record. It
// lives on the heap as long as either holds it, so a handler may still
// signal through it after the sender has returned.
struct SendState {
    wxMutex mutex;
    wxCondition condition{mutex};
    bool eventGone = false;  // the queued event was destroyed
};

// The queued form of a sent message. When the event is destroyed (after its
// handlers ran, or unhandled with its destination or the application) it
// tells the sender, so that a message nobody finishes does not keep the
// sender waiting for ever.
class SentMessageEvent : public wxCommandEvent {
public:
    SentMessageEvent(wxEventType type, MessageData* record, std::shared_ptr<SendState> state)
        : wxCommandEvent(type, -1), m_state(std::move(state)), m_signals(true)
    {
        SetClientData(record);
    }
    SentMessageEvent(const SentMessageEvent& other)
        : wxCommandEvent(other), m_state(other.m_state), m_signals(false)
    {
    }
    ~SentMessageEvent() override
    {
        if (!m_signals || !m_state)
            return;
        wxMutexLocker lock(m_state->mutex);
        m_state->eventGone = true;
        m_state->condition.Broadcast();
    }
    wxEvent* Clone() const override { return new SentMessageEvent(*this); }

private:
    std::shared_ptr<SendState> m_state;
    bool m_signals;  // only the queued original ends the wait
};

} // namespace

MessageData* GetMessageData(const wxCommandEvent& event)
{
    return static_cast<MessageData*>(event.GetClientData());
}

void FinishMessage(MessageData* message)
{
    if (!message)
        return;
    if (!message->synchronous) {
        delete message;
        return;
    }
    // Read everything needed before done is set: from then on the sender
    // may return and the record is gone.
    wxMutex* mutex = message->mutex;
    wxCondition* condition = message->condition;
    if (mutex && condition) {
        wxMutexLocker lock(*mutex);
        message->done.store(1, std::memory_order_release);
        condition->Broadcast();
    } else {
        message->done.store(1, std::memory_order_release);
    }
}

bool MapMessageToEventType(int message, wxEventType& type)
{
    for (const MessageType& entry : kMessageTypes) {
        if (entry.message == message) {
            type = *entry.type;
            return true;
        }
    }
    return false;
}

std::int64_t SendMessage(wxEvtHandler* destination, int message, std::uint64_t value1,
                         std::int64_t value2, bool crossThread)
{
    if (!destination)
        return 0;
    MessageData record(value1, value2);
    record.destination = destination;
    record.synchronous = 1;

    wxEventType type = wxEVT_NULL;
    if (!MapMessageToEventType(message, type))
        return 0;

    if (!crossThread || wxThread::IsMain()) {
        // The handler runs inside ProcessEvent; nobody else could finish
        // the record later, so there is nothing to wait for.
        wxCommandEvent event(type, -1);
        event.SetClientData(&record);
        destination->ProcessEvent(event);
        if (record.done.load(std::memory_order_acquire))
            return record.result;
        ZV_LOG << "Message " << message << " was not handled." << std::endl;
        return 0;
    }

    auto state = std::make_shared<SendState>();
    record.mutex = &state->mutex;
    record.condition = &state->condition;
    destination->QueueEvent(new SentMessageEvent(type, &record, state));

    // Wait in 1 ms slices on the condition; between slices wake the GUI
    // thread's idle processing so the queued event is handled even when the
    // GUI thread sleeps.
    WaitLoop loop(L"qrl_util::SendMessage");
    state->mutex.Lock();
    while (!record.done.load(std::memory_order_acquire) && !state->eventGone) {
        state->condition.WaitTimeout(1);
        if (record.done.load(std::memory_order_acquire) || state->eventGone)
            break;
        state->mutex.Unlock();
        loop.Step(true, false);
        state->mutex.Lock();
    }
    const bool done = record.done.load(std::memory_order_acquire) != 0;
    state->mutex.Unlock();
    if (done)
        return record.result;
    ZV_LOG << "Message " << message << " was dropped without an answer." << std::endl;
    return 0;
}

bool PostMessage(wxEvtHandler* destination, const wxEventType* type, std::uint64_t value1,
                 std::int64_t value2)
{
    if (!destination || !type)
        return false;
    auto* record = new MessageData(value1, value2);
    auto* event = new wxCommandEvent(*type, -1);
    event->SetClientData(record);
    destination->QueueEvent(event);
    return true;
}

WaitLoop::WaitLoop(const wchar_t* label) : m_label(label ? label : L"") {}

bool WaitLoop::Step(bool wakeGuiThread, bool sleep)
{
    if (sleep)
        wxMilliSleep(1);
    if (wakeGuiThread)
        wxWakeUpIdle();
    if (++m_counter > 1000) {
        m_counter = 0;
        return true;
    }
    return false;
}

wxString GetThreadIdName(unsigned int id, bool withPrefix)
{
    wxString name;
    if (withPrefix)
        name = L"THREAD_ID:   ";
    const wchar_t* text = nullptr;
    const unsigned int count = sizeof(kThreadIdNames) / sizeof(kThreadIdNames[0]);
    if (id >= kFirstThreadId && id - kFirstThreadId < count)
        text = kThreadIdNames[id - kFirstThreadId];
    name += text ? text : L"default";
    return name;
}

} // namespace qrl_util
