// What the document window asks of the view for split panes: which pane is
// active, setting up the second pane, and dropping a pane the splitter
// removed.
#include "zvView.h"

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
