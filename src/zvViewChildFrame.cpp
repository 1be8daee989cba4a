// What the document window asks of the view for split panes: which pane is
// active, setting up the second pane, dropping a pane the splitter removed,
// activating the pane of a window and resizing a pane.
#include "zvView.h"

#include <wx/webview.h>

#include "zvTextCtrl.h"

bool zvView::OnPaneRemoved(zvTextCtrl* removed)
{
    // Only a control of this view: nothing else may reset the panes.
    if (!removed || (removed != m_panes[0].textCtrl && removed != m_panes[1].textCtrl))
        return false;
    const bool done = RemovePane(removed);
    m_activePane = 0;
    return done;
}

bool zvView::PrepareSecondPane()
{
    if (!IsSplit() || !m_panes[0].textCtrl || !m_panes[1].textCtrl)
        return false;
    const bool caretShown = IsCaretLineVisibleForPane(0);
    const viewData& first = m_panes[0];
    const int64_t caret = first.caretPos;
    viewData& second = m_panes[1];
    second.anchor = second.selectionStart = second.selectionEnd = second.caretPos = caret;
    SetWordWrapForPane(1, first.wordWrap != 0);
    SetColumnMode(1, first.columnMode != 0);
    SetPaneHexMode(1, first.hexMode != 0);
    // Read from the caret on and put its line in view.
    ScrollToPositionForPane(1, caret, 4, 1);
    SetSelectionForPane(1, caret, caret, true, true);
    return caretShown;
}

bool zvView::ActivateNextPane()
{
    if (!IsSplit()) {
        m_activePane = 0;
        return false;
    }
    return SetActivePane(GetOtherPaneIndex());
}

// ---- pane activation and resizing ----------------------------------------------------------

bool zvView::ActivatePaneOfWindow(wxWindow* window, bool focus)
{
    if (!window)
        return false;
    for (int pane : GetPaneIndices()) {
        // The active pane's own control activates nothing.
        if (m_panes[pane].textCtrl != window || pane == m_activePane)
            continue;
        if (focus) {
            ResetIncrementalSearch(true);
            if (!IsSplit())
                m_activePane = 0;
            else if (m_panes[pane].textCtrl)
                m_activePane = pane;
            if (zvTextCtrl* ctrl = GetActiveTextCtrl())
                ctrl->SetFocus();
            return true;
        }
        m_activePane = IsSplit() ? pane : 0;
        return true;
    }
    return false;
}

bool zvView::SwitchPane()
{
    if (GetPaneIndices().size() < 2)
        return false;
    if (m_activePane == 0)
        m_activePane = IsSplit() && m_panes[1].textCtrl ? 1 : 0;
    else
        m_activePane = 0;
    return true;
}

void zvView::OnPaneSize(wxSizeEvent& event)
{
    // The resized pane is worked on as the active one; the active pane the
    // user chose is given back afterwards.
    zvTextCtrl* remembered = GetActiveTextCtrl();
    auto* resized = dynamic_cast<zvTextCtrl*>(event.GetEventObject());
    const bool ours = resized && (resized == m_panes[0].textCtrl || resized == m_panes[1].textCtrl);
    if (ours)
        ActivatePaneOfWindow(resized, false);
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    bool laidOut = false;
    if (ours && ctrl && m_frame) {
        if (m_previewWindow && m_previewMode == 1) {
            // The browser covers the whole document window.
            static_cast<wxWindow*>(m_previewWindow)->SetSize(m_frame->GetClientSize());
        } else if (m_previewWindow && m_previewMode == 2) {
            // The live preview stands in the second pane's place.
            if (zvTextCtrl* second = m_panes[1].textCtrl)
                static_cast<wxWindow*>(m_previewWindow)->SetSize(second->GetRect());
        }
        ctrl->UpdateClientSize();
        UpdateVerticalScrollbarForPane(m_activePane);
        laidOut = ctrl == resized;
    }
    if (remembered)
        ActivatePaneOfWindow(remembered, false);
    // The control's own size handler would lay the same text out a second
    // time (a whole segment with word wrap): it runs only when the view did
    // not.
    event.Skip(!laidOut);
}
