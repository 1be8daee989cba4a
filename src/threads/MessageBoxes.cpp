#include "threads/MessageBoxes.h"

#include "common/Log.h"
#include "threads/SendMessage.h"

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/thread.h>
#include <wx/time.h>
#include <wx/tooltip.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <memory>

namespace qrl_util {

wxDEFINE_EVENT(BUSY_END_EVENT, wxCommandEvent);
wxDEFINE_EVENT(BUSY_CURSOR_EVENT, wxCommandEvent);
wxDEFINE_EVENT(RUN_REQUEST_EVENT, wxCommandEvent);

namespace {

wxMutex& HookMutex()
{
    static wxMutex* mutex = new wxMutex;
    return *mutex;
}

MessageBoxHook& Hook()
{
    static MessageBoxHook* hook = new MessageBoxHook;
    return *hook;
}

bool AppRunning(const CMRxAbortableWindow* owner)
{
    return owner && owner->IsAppRunning(false);
}

// What a waiting worker shares with the queued run request: the event's
// destructor says when it is gone, so a request that no handler ran (its
// frame was destroyed first) does not keep the worker waiting for ever.
struct RunState {
    std::atomic<bool> eventGone{false};
};

class RunRequestEvent : public wxCommandEvent {
public:
    RunRequestEvent(RunRequest* request, std::shared_ptr<RunState> state)
        : wxCommandEvent(RUN_REQUEST_EVENT, -1), m_state(std::move(state)), m_signals(true)
    {
        SetClientData(request);
    }
    RunRequestEvent(const RunRequestEvent& other)
        : wxCommandEvent(other), m_state(other.m_state), m_signals(false)
    {
    }
    ~RunRequestEvent() override
    {
        if (m_signals && m_state)
            m_state->eventGone.store(true, std::memory_order_release);
    }
    wxEvent* Clone() const override { return new RunRequestEvent(*this); }

private:
    std::shared_ptr<RunState> m_state;
    bool m_signals;  // only the queued original tells the worker
};

} // namespace

RunRequest::~RunRequest() = default;

int GetMainFrameBusyLevel(wxEvtHandler* mainFrame)
{
    if (!mainFrame)
        return 0;
    CMRxAppServices services = CMRxAbortableWindow::GetAppServices();
    return services.getBusyLevel ? services.getBusyLevel(mainFrame) : 0;
}

void SetMainFrameBusyLevel(wxEvtHandler* mainFrame, int level)
{
    if (!mainFrame)
        return;
    CMRxAppServices services = CMRxAbortableWindow::GetAppServices();
    if (services.setBusyLevel)
        services.setBusyLevel(mainFrame, level);
}

MainFrameBusyGuard::MainFrameBusyGuard(CMRxAbortableWindow* owner, int delayMs)
    : m_delayMs(delayMs), m_owner(owner)
{
    if (AppRunning(m_owner) && GetMainFrameBusyLevel(m_owner->GetMainFrame()) <= 0)
        SetMainFrameBusyLevel(m_owner->GetMainFrame(), 1);
}

MainFrameBusyGuard::~MainFrameBusyGuard()
{
    if (!m_owner)
        return;
    if (m_delayMs > 0) {
        wxMilliSleep(static_cast<unsigned long>(m_delayMs));
        // (0, 1): ends a level of 0 or 1, leaves a levelled launch's 2.
        const wxEventType type = BUSY_END_EVENT;
        PostMessage(m_owner->GetMainFrame(), &type, 0, 1);
        return;
    }
    if (AppRunning(m_owner) && GetMainFrameBusyLevel(m_owner->GetMainFrame()) <= 1)
        SetMainFrameBusyLevel(m_owner->GetMainFrame(), 0);
}

void SetMessageBoxHook(MessageBoxHook hook)
{
    wxMutexLocker lock(HookMutex());
    Hook() = std::move(hook);
}

int MessageBox(CMRxAbortableWindow* owner, const wxString& message, const wxString& caption,
               long style, wxWindow* parent, int x, int y)
{
    MainFrameBusyGuard guard(owner, 0);
    MessageBoxHook hook;
    {
        wxMutexLocker lock(HookMutex());
        hook = Hook();
    }
    if (hook)
        return hook(message, caption, style);
    return wxMessageBox(message, caption, style, parent, x, y);
}

int ThreadSafeMessageBox(CMRxAbortableWindow* owner, const wxString& message,
                         const wxString& caption, long style)
{
    if (!owner)
        return kMessageBoxNotShown;
    if (wxIsMainThread())
        return MessageBox(owner, message, caption, style, nullptr, -1, -1);
    if (!owner->GetMainFrame()) {
        ZV_LOG << "Message box without a main frame to show it: " << message.utf8_string()
               << std::endl;
        return kMessageBoxNotShown;
    }
    DialogRequest request;
    request.kind = kDialogRequestMessageBox;
    request.message = message;
    request.caption = caption;
    request.style = style;
    request.owner = owner;
    const std::int64_t answer =
        SendMessage(owner->GetMainFrame(), 60037, kDialogRequestMessageBox,
                    static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&request)), true);
    // A message dropped unhandled (its frame gone) comes back as 0.
    return answer == 0 ? kMessageBoxNotShown : static_cast<int>(answer);
}

bool ShowRequestedMessageBox(wxCommandEvent& event, CMRxAbortableWindow* frameOwner)
{
    MessageData* data = GetMessageData(event);
    if (!data)
        return false;
    if (data->value1 != static_cast<std::uint64_t>(kDialogRequestMessageBox))
        return false;
    data->result = kMessageBoxNotShown;
    const DialogRequest* request =
        reinterpret_cast<const DialogRequest*>(static_cast<std::intptr_t>(data->value2));
    if (request && request->kind == kDialogRequestMessageBox)
        data->result = MessageBox(frameOwner, request->message, request->caption,
                                  request->style, nullptr, -1, -1);
    return true;
}

BusyCursor::BusyCursor(wxWindow* host) : wxCursor(), m_host(host)
{
    static_cast<wxCursor&>(*this) = wxNullCursor;
    const wxEventType type = BUSY_CURSOR_EVENT;
    if (m_host)
        PostMessage(m_host->GetEventHandler(), &type, 1, 0);
}

BusyCursor::~BusyCursor()
{
    const wxEventType type = BUSY_CURSOR_EVENT;
    if (m_host)
        PostMessage(m_host->GetEventHandler(), &type, 0, 0);
}

void BusyCursor::SetOnFrame()
{
    if (m_host)
        m_host->SetCursor(*this);
}

void SetToolTipText(wxWindow* window, const wxString& text)
{
    if (!window)
        return;
    window->SetToolTip(text);
    if (window->GetToolTip())
        wxToolTip::SetAutoPop(4000);
}

int RunRequestOnMainFrame(RunRequest* request)
{
    if (!request)
        return 1;
    CMRxAbortableWindow* owner = request->owner;
    wxEvtHandler* mainFrame = owner ? owner->GetMainFrame() : nullptr;
    wxWindow* frameWindow = owner ? dynamic_cast<wxWindow*>(owner->GetOwnerFrame()) : nullptr;
    if (!owner || !mainFrame || !frameWindow || frameWindow != mainFrame ||
        !frameWindow->GetHandle() || frameWindow->IsBeingDeleted() ||
        owner->IsMainFrameClosing()) {
        request->MarkDone();
        return 1;
    }
    request->done.store(0, std::memory_order_release);
    request->handedOverAt = wxGetLocalTimeMillis().GetValue();
    auto state = std::make_shared<RunState>();
    wxQueueEvent(mainFrame, new RunRequestEvent(request, state));
    WaitLoop loop(L"UseGitApp no executed");
    while (!request->IsDone()) {
        if (state->eventGone.load(std::memory_order_acquire)) {
            // Handlers run before the event is destroyed: gone and still not
            // done means no handler ran it.
            if (!request->IsDone()) {
                ZV_LOG_ALWAYS << "Run request dropped without a handler." << std::endl;
                request->MarkDone();
            }
            break;
        }
        loop.Step(true, true);
    }
    return 1;
}

} // namespace qrl_util
