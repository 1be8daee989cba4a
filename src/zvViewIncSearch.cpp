// Incremental search: the typed text is shown in the status bar and every
// character selects the next match at once; Backspace shortens it. The
// search reads the working file, so it reaches past the loaded text.
#include "zvView.h"

#include <algorithm>
#include <vector>

#include "FindReplace/zvFindOptions.h"
#include "main.h"
#include "zvDoc.h"
#include "zvTextCtrl.h"

namespace {

void ShowSearchText(zvMain* frame, const wxString& text)
{
    if (frame)
        frame->SetStatusMessage(_("Incremental Search: ") + text);
}

}  // namespace

void zvView::OnIncrementalSearch(wxCommandEvent& /*event*/)
{
    if (m_incSearchActive) {
        CancelIncrementalSearch();
    } else if (GetActiveTextCtrl()) {
        UpdateFoundHighlights(true);
        m_incSearchText.clear();
        m_incSearchActive = 1;
        const viewData& d = GetActivePaneData();
        m_incSearchStart = std::min(d.selectionStart, d.selectionEnd);
        ShowSearchText(GetMainFrame(), m_incSearchText);
    }
    RefocusActivePane();
}

bool zvView::IncrementalSearchKey(uint32_t c)
{
    if (!m_incSearchActive)
        return false;
    const int pane = m_activePane;
    viewData& d = m_panes[pane & 1];
    zvDocument* doc = GetZvDocument();
    const int64_t s = std::min(d.selectionStart, d.selectionEnd);
    const int64_t e = std::max(d.selectionStart, d.selectionEnd);
    int64_t from = s;
    if (c == 8) {
        if (!m_incSearchText.empty())
            m_incSearchText.RemoveLast();
        from = m_incSearchStart;
    } else {
        // From the start of the current match, so that the longer text can
        // still match there.
        m_incSearchText.Append(wxUniChar(c));
    }
    zvMain* frame = GetMainFrame();
    ShowSearchText(frame, m_incSearchText);
    if (m_incSearchText.empty()) {
        SetSelectionForPane(pane, m_incSearchStart, m_incSearchStart, true, true);
        ScrollToPositionForPane(pane, m_incSearchStart, 4);
        UpdateCaretStatusForPane(pane);
        return true;
    }
    if (!doc || !d.textCtrl)
        return true;

    // The search's own caret moves must not end the search.
    m_incSearchHeld = 1;
    SetSelectionForPane(pane, from, from, true, true);
    int64_t found = -1;
    FindOptions options;
    options.SetFindString(m_incSearchText);
    options.SetEncoding(doc->GetEncoding());
    options.SetFlag(FindFlags::FindInDoc);
    if (doc->WritePendingPaneEdits()) {
        const std::vector<int64_t> noTabs;
        found = doc->FindForward(std::max(GetFirstTextOffset(), from), -1, -1, nullptr, 0, -1, 0, noTabs, true, -1,
                                 false, options, nullptr, nullptr);
    }
    if (found >= 0) {
        const int64_t end = found + int64_t(options.matchLength);
        SetSelectionForPane(pane, found, end, true, false, true);
        ScrollToPositionForPane(pane, found, 4);
    }
    m_incSearchHeld = 0;

    if (found < 0) {
        // Nothing matches with this character: it is dropped and the
        // selection goes back, without a message.
        m_incSearchText.RemoveLast();
        ShowSearchText(frame, m_incSearchText);
        SetSelectionForPane(pane, s, e, true, true);
        ScrollToPositionForPane(pane, s, 4);
        if (frame)
            frame->RecordNavigationPosition(this, s, true, false, 0, false);
    }
    UpdateCaretStatusForPane(pane);
    return true;
}
