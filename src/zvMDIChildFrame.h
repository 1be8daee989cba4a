// The document window: one view of one document, one tab of the main
// frame's document notebook. It holds the pane splitter and, above it, a
// notification bar while the document asks something. Events reach the view
// first; activating the tab activates the view; closing the window closes
// the view (which may ask to save).
#pragma once

// (the docking header tests its feature switches before it includes them)
#include <wx/defs.h>

#include <wx/aui/tabmdi.h>
#include <wx/docview.h>
#include <wx/event.h>
#include <wx/sizer.h>
#include <wx/string.h>

#include <vector>

#include "Generated/zvFileState.h"

class zvView;
class zvSplitterWindow;
class zvMDIChildNotification;
class wxFrame;

// A button of a document window's notification bar was clicked: id the
// notification's answer id, integer the button's id (wxID_YES ...). Queued
// to the receiver given with the bar.
wxDECLARE_EVENT(zvEVT_NOTIFICATION_BUTTON, wxCommandEvent);
// Queued to the application when a window of a document with several views
// closed: string the document's file name, whose remaining views need new
// titles.
wxDECLARE_EVENT(zvEVT_UPDATE_DOCUMENT_TITLES, wxCommandEvent);

class zvMDIChildFrame : public wxAuiMDIChildFrame {
public:
    zvMDIChildFrame();
    // The parent is normally the main frame (a wxAuiMDIParentFrame): the
    // window becomes a tab of its notebook, the current one; with addTab
    // false it is made without a tab (it replaces another tab's window).
    // Another parent makes a plain child window of it, and no parent a
    // window in a top-level frame of its own (windows outside a main frame).
    zvMDIChildFrame(wxDocument* document, wxView* view, wxWindow* parent, wxWindowID id, const wxString& title,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, bool addTab = true);
    // A window without a document yet; the view attaches itself later.
    zvMDIChildFrame(wxWindow* parent, const wxString& title);
    ~zvMDIChildFrame() override;

    bool Destroy() override;
    void Activate() override;
    bool Show(bool show = true) override;
    void SetTitle(const wxString& title) override;
#ifdef __WXGTK__
    // Made as a child window, never a top-level one: the top-level frame's
    // handling of its realized widget would take it for a GTK window.
    void GTKHandleRealized() override { wxWindow::GTKHandleRealized(); }
#endif

    // Activates the window and puts the focus into that pane's control.
    void ActivatePane(int pane);
    // Makes the view's other pane the active one, with the focus.
    void ActivateNextPane();

    // ---- the pane splitter ----
    zvSplitterWindow* GetSplitter() const { return m_splitter; }
    // Where the view makes its pane controls.
    wxWindow* GetPaneParent() const;
    // The view's first pane control becomes the splitter's only pane.
    void SetFirstPane(wxWindow* pane);
    // Split on when off (mode 1 above each other, 2 side by side), off
    // when on.
    void ToggleSplit(int mode);
    // The split commands: the same mode again switches the split off,
    // the other mode re-splits in that direction.
    void Split(int mode);
    // A file's stored split: split in its stored mode, then the view
    // restores the panes from the stored state.
    void RestoreSplit(const FileState& state, const std::vector<Bookmark>& bookmarks);

    // ---- the notification bar ----
    void ShowNotification(const wxString& prefix, const wxString& middle, const wxString& suffix,
                          const wxString& message, int buttonSet, int iconCode, int answerId,
                          wxEvtHandler* receiver);
    void ShowNotification(const wxString& middle, const wxString& message, int buttonSet, int iconCode,
                          int answerId, wxEvtHandler* receiver)
    {
        ShowNotification(wxString(), middle, wxString(), message, buttonSet, iconCode, answerId, receiver);
    }
    bool HideNotification();
    zvMDIChildNotification* GetNotification() const { return m_notification; }
    // The forms the document model calls.
    bool HasNotificationBar() const { return m_notification != nullptr; }
    void ShowNotificationBar(const wxString& message, const wxString& details, int buttonSet, int iconCode,
                             int answerId, zvView* view);
    void ShowNotificationBarEx(const wxString& message, const wxString& details, const wxString& suffix,
                               int buttonSet, int iconCode, int answerId, zvView* view, int, int);
    void HideNotificationBar() { HideNotification(); }

    // ---- document and view ----
    wxDocument* GetDocument() const { return m_document; }
    zvView* GetView() const;
    // The view shown in this window (the view calls it when it takes the
    // window); null detaches.
    void SetView(zvView* view);

protected:
    bool TryBefore(wxEvent& event) override;
    void DoSetClientSize(int width, int height) override;

    void OnActivate(wxActivateEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnChildFocus(wxChildFocusEvent& event);

private:
    void CreateContent();
    // The tab of this window in the main frame's notebook, or -1.
    int GetTabIndex() const;
    bool SetTabBitmap(const wxBitmap& bitmap);
    // Forgets the view both ways (no event reaches a view that is gone and
    // no view keeps a window that is gone).
    void ForgetView();
    void ShowDocumentMapAfterSetting();

    wxDocument* m_document = nullptr;
    wxView* m_view = nullptr;
    zvSplitterWindow* m_splitter = nullptr;
    zvMDIChildNotification* m_notification = nullptr;
    wxBoxSizer* m_sizer = nullptr;
    int m_notificationId = 0;
    wxEvtHandler* m_notificationTarget = nullptr;
    // The top-level frame made for a window without parent.
    wxFrame* m_host = nullptr;
    bool m_destroying = false;

    wxDECLARE_DYNAMIC_CLASS(zvMDIChildFrame);
    wxDECLARE_EVENT_TABLE();
};
