// The document window: creation with its splitter and first pane, events
// routed to the view, activation, closing, the split commands and the
// notification bar.
#include "zvMDIChildFrame.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/frame.h>

#include "Generated/zvConfig.h"
#include "zvMDIChildNotification.h"
#include "zvSplitterWindow.h"
#include "zvTextCtrl.h"
#include "zvView.h"

wxDEFINE_EVENT(zvEVT_NOTIFICATION_BUTTON, wxCommandEvent);
wxDEFINE_EVENT(zvEVT_UPDATE_DOCUMENT_TITLES, wxCommandEvent);

wxIMPLEMENT_DYNAMIC_CLASS(zvMDIChildFrame, wxAuiMDIChildFrame);

wxBEGIN_EVENT_TABLE(zvMDIChildFrame, wxAuiMDIChildFrame)
    EVT_ACTIVATE(zvMDIChildFrame::OnActivate)
    EVT_CLOSE(zvMDIChildFrame::OnCloseWindow)
    EVT_LEFT_DOWN(zvMDIChildFrame::OnLeftDown)
    EVT_SET_FOCUS(zvMDIChildFrame::OnSetFocus)
    EVT_KILL_FOCUS(zvMDIChildFrame::OnKillFocus)
    EVT_BUTTON(wxID_ANY, zvMDIChildFrame::OnButton)
    EVT_CHILD_FOCUS(zvMDIChildFrame::OnChildFocus)
wxEND_EVENT_TABLE()

namespace {

bool DisplayDocMap()
{
    const wxString value = zvConfig::Get()->ReadValue("Settings", "DisplayDocMap", "true", false);
    return value.IsSameAs("true", false) || value == "1";
}

// The parent frame's list of document windows in activation order. It comes
// with the parent frame; until then there is nothing to note.
void NoteInRecentList(wxAuiMDIParentFrame* /*parent*/, zvMDIChildFrame* /*window*/, bool /*add*/) {}

void FocusAndRepaint(wxWindow* ctrl)
{
    if (!ctrl)
        return;
    if (wxWindow::FindFocus() != ctrl)
        ctrl->SetFocus();
    ctrl->Refresh();
}

}  // namespace

zvMDIChildFrame::zvMDIChildFrame() = default;

zvMDIChildFrame::zvMDIChildFrame(wxWindow* parent, const wxString& title)
    : zvMDIChildFrame(nullptr, nullptr, parent, wxID_ANY, title)
{
}

zvMDIChildFrame::zvMDIChildFrame(wxDocument* document, wxView* view, wxWindow* parent, wxWindowID id,
                                 const wxString& title, const wxPoint& pos, const wxSize& size, bool addTab)
    : m_document(document), m_view(view)
{
    bool created = false;
    wxAuiMDIParentFrame* mdiParent = dynamic_cast<wxAuiMDIParentFrame*>(parent);
    if (mdiParent && addTab) {
        // A tab of the notebook, the current one.
        created = wxAuiMDIChildFrame::Create(mdiParent, id, title, pos, size, wxDEFAULT_FRAME_STYLE, "frame");
    } else if (mdiParent) {
        // Made as the stock creation makes it, without adding the tab: the
        // window goes into another tab's place.
        if (wxAuiMDIClientWindow* client = mdiParent->GetClientWindow()) {
            wxWindow::Show(false);
            created = wxWindow::Create(client, id, wxDefaultPosition, size, wxNO_BORDER, "frame");
            SetMDIParentFrame(mdiParent);
            m_title = title;
        }
    } else {
        wxWindow* host = parent;
        if (!host) {
            m_host = new wxFrame(nullptr, wxID_ANY, title, pos, wxSize(800, 600));
            host = m_host;
        }
        created = wxWindow::Create(host, id, wxDefaultPosition, size, wxNO_BORDER | wxTAB_TRAVERSAL, "frame");
        m_title = title;
    }
    if (!created) {
        m_document = nullptr;
        m_view = nullptr;
        return;
    }
    if (zvView* zv = GetView())
        zv->SetFrame(this);
    else if (m_view)
        m_view->SetFrame(this);
    NoteInRecentList(mdiParent, this, true);
    CreateContent();
}

zvMDIChildFrame::~zvMDIChildFrame()
{
    // Torn down with its parent without Destroy: the view must not keep the
    // window.
    ForgetView();
}

void zvMDIChildFrame::CreateContent()
{
    m_splitter = new zvSplitterWindow(m_document, m_view, this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxSP_3DSASH | wxBORDER_NONE);
    m_sizer = new wxBoxSizer(wxVERTICAL);
    m_sizer->Add(m_splitter, 1, wxEXPAND, 0);
    SetMinSize(wxSize(100, 100));
    SetSizer(m_sizer);
    if (zvView* view = GetView()) {
        if (view->CreatePaneControl(0)) {
            if (zvTextCtrl* ctrl = view->GetTextCtrl(0))
                ctrl->ShowDocumentMap(DisplayDocMap());
        }
    }
    Layout();
}

wxWindow* zvMDIChildFrame::GetPaneParent() const
{
    return m_splitter ? static_cast<wxWindow*>(m_splitter) : const_cast<zvMDIChildFrame*>(this);
}

void zvMDIChildFrame::SetFirstPane(wxWindow* pane)
{
    if (!pane || !m_splitter || pane->GetParent() != m_splitter)
        return;
    if (!m_splitter->GetWindow1())
        m_splitter->Initialize(pane);
    pane->SetMinSize(wxSize(100, 100));
    // Dropping files on the text opens them: the drop target comes with the
    // application's file handling.
}

zvView* zvMDIChildFrame::GetView() const
{
    return dynamic_cast<zvView*>(m_view);
}

void zvMDIChildFrame::SetView(zvView* view)
{
    if (m_notificationTarget && m_notificationTarget == m_view && m_view != view)
        m_notificationTarget = nullptr;
    m_view = view;
    m_document = view ? view->GetDocument() : nullptr;
    if (m_splitter)
        m_splitter->SetView(m_view, m_document);
}

void zvMDIChildFrame::ForgetView()
{
    wxView* view = m_view;
    SetView(nullptr);
    if (zvView* zv = dynamic_cast<zvView*>(view)) {
        if (zv->GetFrame() == this)
            zv->SetFrame(nullptr);
    }
}

// ---- window operations --------------------------------------------------------------------

bool zvMDIChildFrame::Destroy()
{
    if (m_destroying)
        return true;
    m_destroying = true;
    ForgetView();
    wxAuiMDIParentFrame* parent = GetMDIParentFrame();
    NoteInRecentList(parent, this, false);
    if (parent && GetTabIndex() >= 0)
        return wxAuiMDIChildFrame::Destroy();
    if (parent && parent->GetActiveChild() == this)
        parent->SetActiveChild(nullptr);
    if (m_host) {
        wxFrame* host = m_host;
        m_host = nullptr;
        return host->Destroy();
    }
    // Deleted once the events under way are done, as a tab's window is.
    wxWindow::Show(false);
    if (wxAppConsole* app = wxAppConsole::GetInstance())
        app->ScheduleForDestruction(this);
    else
        delete this;
    return true;
}

void zvMDIChildFrame::Activate()
{
    if (GetMDIParentFrame())
        wxAuiMDIChildFrame::Activate();
    else if (m_host)
        m_host->Raise();
    if (zvView* view = GetView())
        FocusAndRepaint(view->GetActivePaneWindow());
}

void zvMDIChildFrame::ActivatePane(int pane)
{
    if (GetMDIParentFrame())
        wxAuiMDIChildFrame::Activate();
    if (zvView* view = GetView())
        FocusAndRepaint(view->GetTextCtrl(pane));
}

void zvMDIChildFrame::ActivateNextPane()
{
    zvView* view = GetView();
    if (!view)
        return;
    view->ResetIncrementalSearch(true);
    view->ActivateNextPane();
    FocusAndRepaint(view->GetActiveTextCtrl());
}

bool zvMDIChildFrame::Show(bool show)
{
    if (GetMDIParentFrame()) {
        // In the notebook the tabs decide what is shown.
        if (!GetHandle())
            return wxAuiMDIChildFrame::Show(show);
        return false;
    }
    if (m_host)
        m_host->Show(show);
    return wxWindow::Show(show);
}

void zvMDIChildFrame::SetTitle(const wxString& title)
{
    if (GetMDIParentFrame()) {
        wxAuiMDIChildFrame::SetTitle(title);
        return;
    }
    m_title = title;
    if (m_host)
        m_host->SetTitle(title);
}

void zvMDIChildFrame::DoSetClientSize(int width, int height)
{
    // A window in a frame of its own sizes that frame.
    if (m_host)
        m_host->SetClientSize(width, height);
    wxAuiMDIChildFrame::DoSetClientSize(width, height);
}

int zvMDIChildFrame::GetTabIndex() const
{
    wxAuiMDIParentFrame* parent = GetMDIParentFrame();
    wxAuiMDIClientWindow* client = parent ? parent->GetClientWindow() : nullptr;
    return client ? client->GetPageIndex(const_cast<zvMDIChildFrame*>(this)) : -1;
}

bool zvMDIChildFrame::SetTabBitmap(const wxBitmap& bitmap)
{
    const int index = GetTabIndex();
    if (index < 0)
        return false;
    return GetMDIParentFrame()->GetClientWindow()->SetPageBitmap(size_t(index), bitmap);
}

// ---- events -------------------------------------------------------------------------------

bool zvMDIChildFrame::TryBefore(wxEvent& event)
{
    // The view (and through it the document) sees the window's events first.
    if (m_view && m_view->ProcessEventLocally(event))
        return true;
    return wxAuiMDIChildFrame::TryBefore(event);
}

void zvMDIChildFrame::OnActivate(wxActivateEvent& event)
{
    zvView* view = GetView();
    if (!view)
        return;
    view->Activate(event.GetActive());
    if (event.GetActive() && !view->IsSplit() && !view->IsHexMode())
        view->ShowDocumentMap(DisplayDocMap());
    view->RefreshAllPanes();
}

void zvMDIChildFrame::OnCloseWindow(wxCloseEvent& event)
{
    zvView* view = GetView();
    if (!view) {
        // Nothing of a document to close (or the close is under way).
        if (event.CanVeto())
            event.Veto();
        return;
    }
    // The view may ask to save; a close that cannot be refused does not ask.
    if (event.CanVeto() && !view->Close(false)) {
        event.Veto();
        return;
    }
    wxDocument* doc = view->GetDocument();
    const bool otherViews = doc && doc->GetViews().GetCount() > 1;
    const wxString name = doc ? doc->GetFilename() : wxString();
    ForgetView();
    view->Activate(false);
    // No pane control outlives its view, even for the moment until the
    // window goes.
    view->RemovePane(nullptr);
    delete view;  // leaves the document, which goes with its last view
    Destroy();
    wxAppConsole* app = wxAppConsole::GetInstance();
    if (otherViews && app) {
        wxCommandEvent* titles = new wxCommandEvent(zvEVT_UPDATE_DOCUMENT_TITLES);
        titles->SetString(name);
        app->QueueEvent(titles);
    }
}

void zvMDIChildFrame::OnLeftDown(wxMouseEvent& event) { event.Skip(); }

void zvMDIChildFrame::OnSetFocus(wxFocusEvent& event)
{
    zvView* view = GetView();
    wxWindow* ctrl = view ? view->GetActivePaneWindow() : nullptr;
    if (ctrl)
        ctrl->SetFocus();
    else
        event.Skip();
}

void zvMDIChildFrame::OnKillFocus(wxFocusEvent& event) { event.Skip(); }

void zvMDIChildFrame::OnChildFocus(wxChildFocusEvent& event) { event.Skip(); }

void zvMDIChildFrame::OnButton(wxCommandEvent& event)
{
    wxWindow* button = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (m_notification && button && button->GetParent() == m_notification) {
        if (m_notificationTarget) {
            wxCommandEvent* answer = new wxCommandEvent(zvEVT_NOTIFICATION_BUTTON, m_notificationId);
            answer->SetInt(event.GetId());
            answer->SetEventObject(this);
            m_notificationTarget->QueueEvent(answer);
        }
        return;
    }
    event.Skip();
}

// ---- split panes --------------------------------------------------------------------------

void zvMDIChildFrame::ToggleSplit(int mode)
{
    if (!m_splitter)
        return;
    if (m_splitter->IsSplit()) {
        m_splitter->UnsplitKeepActive();
        return;
    }
    if (m_splitter->GetView() && m_splitter->GetDocument()) {
        m_splitter->SplitPanes(mode);
        ShowDocumentMapAfterSetting();
    }
}

void zvMDIChildFrame::Split(int mode)
{
    if (!m_splitter)
        return;
    if (m_splitter->IsSplit()) {
        const int current = m_splitter->GetSplitMode();
        m_splitter->UnsplitKeepActive();
        if (current == mode) {
            // The same command again: the split is switched off.
            ShowDocumentMapAfterSetting();
            return;
        }
    }
    ToggleSplit(mode);
    zvView* view = GetView();
    if (view && view->PrepareSecondPane())
        ActivateNextPane();
}

void zvMDIChildFrame::RestoreSplit(const FileState& state, const std::vector<Bookmark>& bookmarks)
{
    ToggleSplit(state.splitMode);
    zvView* view = GetView();
    if (!view)
        return;
    zvView::PaneState pane;
    pane.hexMode = state.hexMode;
    pane.viewKind = state.previewMode;
    pane.hexOffset = state.caretOffset;
    pane.column = state.caretColumn;
    pane.line = state.caretLine;
    pane.columnMode = state.columnMode;
    pane.wordWrap = state.wordWrap;
    view->RestorePaneState(pane, bookmarks);
}

void zvMDIChildFrame::ShowDocumentMapAfterSetting()
{
    if (zvView* view = GetView())
        view->ShowDocumentMap(DisplayDocMap());
}

// ---- notification bar ---------------------------------------------------------------------

void zvMDIChildFrame::ShowNotification(const wxString& prefix, const wxString& middle, const wxString& suffix,
                                       const wxString& message, int buttonSet, int iconCode, int answerId,
                                       wxEvtHandler* receiver)
{
    if (!m_sizer || m_notification)
        return;
    if (iconCode != zvNOTE_ICON_NONE && GetTabIndex() >= 0)
        SetTabBitmap(wxArtProvider::GetBitmap(zvNotificationArtId(iconCode), wxART_OTHER));
    m_notification = new zvMDIChildNotification(this, wxID_ANY);
    m_notification->SetFont(GetFont());
    m_sizer->Insert(0, m_notification, 0, wxEXPAND, 0);
    m_notificationId = answerId;
    m_notificationTarget = receiver;
    m_notification->CreateControls(prefix, middle, suffix, message, buttonSet, iconCode);
    Layout();
}

bool zvMDIChildFrame::HideNotification()
{
    if (!m_sizer || !m_notification)
        return false;
    m_sizer->Detach(m_notification);
    m_notification->Destroy();
    m_notification = nullptr;
    Layout();
    if (GetTabIndex() < 0)
        return false;
    return SetTabBitmap(wxNullBitmap);
}

void zvMDIChildFrame::ShowNotificationBar(const wxString& message, const wxString& details, int buttonSet,
                                          int iconCode, int answerId, zvView* view)
{
    ShowNotification(message, details, buttonSet, iconCode, answerId, view);
}

void zvMDIChildFrame::ShowNotificationBarEx(const wxString& message, const wxString& details,
                                            const wxString& suffix, int buttonSet, int iconCode, int answerId,
                                            zvView* view, int, int)
{
    ShowNotification(wxString(), message, suffix, details, buttonSet, iconCode, answerId, view);
}
