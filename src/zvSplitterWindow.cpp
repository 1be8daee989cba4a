// The pane splitter of a document window.
#include "zvSplitterWindow.h"

#include "zvTextCtrl.h"
#include "zvView.h"

wxIMPLEMENT_DYNAMIC_CLASS(zvSplitterWindow, qrlThemes::qrlSplitterWindow);

wxBEGIN_EVENT_TABLE(zvSplitterWindow, qrlThemes::qrlSplitterWindow)
    EVT_SPLITTER_DCLICK(wxID_ANY, zvSplitterWindow::OnSashDoubleClick)
    EVT_SPLITTER_UNSPLIT(wxID_ANY, zvSplitterWindow::OnUnsplit)
wxEND_EVENT_TABLE()

zvSplitterWindow::zvSplitterWindow(wxDocument* document, wxView* view, wxWindow* parent, wxWindowID id,
                                   const wxPoint& pos, const wxSize& size, long style)
    : m_frame(parent), m_document(document), m_view(view)
{
    Create(1, parent, id, pos, size, style, "splitter");
    // Both panes share a change of size; a sash dragged to an edge removes
    // the pane there (minimum pane size 0).
    SetSashGravity(0.5);
    SetMinimumPaneSize(0);
}

zvView* zvSplitterWindow::GetZvView() const
{
    return dynamic_cast<zvView*>(m_view);
}

void zvSplitterWindow::RemoveChild(wxWindowBase* child)
{
    bool pane = false;
    if (child && child == m_windowTwo) {
        m_windowTwo = nullptr;
        pane = true;
    } else if (child && child == m_windowOne) {
        m_windowOne = m_windowTwo;
        m_windowTwo = nullptr;
        pane = true;
    }
    qrlThemes::qrlSplitterWindow::RemoveChild(child);
    if (pane && !IsBeingDeleted()) {
        DoSetSashPosition(0);
        SizeWindows();
    }
}

void zvSplitterWindow::SplitPanes(int mode)
{
    zvView* view = GetZvView();
    if (!view || IsSplit())
        return;
    const wxSize client = GetClientSize();
    wxWindow* active = view->GetActivePaneWindow();
    if (!active)
        return;
    const bool horizontal = mode == wxSPLIT_HORIZONTAL;
    // Halves truncate toward zero.
    const wxSize paneSize = horizontal ? wxSize(client.x, client.y / 2) : wxSize(client.x / 2, client.y);
    zvTextCtrl* second = view->CreatePaneControl(this, wxString(), paneSize, horizontal ? 1 : 2);
    if (!second)
        return;
    // The pane that was active stays so until the split command decides.
    view->SetActivePane(0);
    if (horizontal)
        SplitHorizontally(active, second);
    else
        SplitVertically(active, second);
    const wxSize minimum = horizontal ? wxSize(100, 50) : wxSize(50, 100);
    active->SetMinSize(minimum);
    second->SetMinSize(minimum);
}

bool zvSplitterWindow::UnsplitKeepActive()
{
    zvView* view = GetZvView();
    if (!view || !IsSplit())
        return false;
    wxWindow* gone = GetWindow1();
    if (gone == view->GetActivePaneWindow())
        gone = GetWindow2();
    if (!Unsplit(gone))
        return false;
    return view->OnPaneRemoved(dynamic_cast<zvTextCtrl*>(gone));
}

void zvSplitterWindow::OnSashDoubleClick(wxSplitterEvent& event)
{
    UnsplitKeepActive();
    // Done here: the stock handling would remove the second pane whichever
    // is active.
    event.Veto();
}

void zvSplitterWindow::OnUnsplit(wxSplitterEvent& event)
{
    // The sash went to an edge: the splitter has dropped that pane.
    if (zvView* view = GetZvView())
        view->OnPaneRemoved(dynamic_cast<zvTextCtrl*>(event.GetWindowBeingRemoved()));
}
