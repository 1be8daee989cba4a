// The two searches the view starts without the find dialog: Highlight All,
// which marks every occurrence of the selection or of the word at the caret
// in the active pane, and the search for a tag's text after a tag jump.
// Both search the working file in blocks, never the whole file in memory.
#include <algorithm>
#include <vector>

#include "zvDoc.h"
#include "zvTextCtrl.h"
#include "main.h"
#include "zvView.h"

namespace {

// A selection longer than this is no search text: the word at the caret is
// taken instead.
constexpr int64_t kMostSearchChars = 9999;
// No character takes more bytes than this in any encoding the program reads.
constexpr int64_t kMostBytesPerChar = 4;
// Highlight All stops marking after this many matches (the view keeps no
// more found ranges).
constexpr int64_t kMostHighlights = 200000;

} // namespace

bool zvView::HighlightAll(bool matchCase)
{
    const int pane = m_activePane;
    viewData& d = m_panes[pane & 1];
    zvDocument* doc = GetZvDocument();
    if (!d.textCtrl || !doc)
        return false;
    ScrollToPositionForPane(pane, d.caretPos, 4);

    std::vector<wchar_t> text;
    bool caseSensitive = matchCase;
    if (HasSelectionForPane(pane, 0)) {
        const int64_t bytes = std::abs(d.selectionEnd - d.selectionStart);
        // A selection that cannot be short is not read at all.
        const int64_t count = bytes > kMostSearchChars * kMostBytesPerChar ? kMostSearchChars + 1
                                                                          : GetSelectedText(text, 0);
        if (count > kMostSearchChars || count <= 0) {
            text.clear();
            SetSelectionForPane(pane, d.caretPos, d.caretPos, true, true);
        } else {
            text.resize(size_t(count));
        }
    }
    if (text.empty()) {
        const int64_t count = GetWordAtCaret(text, true, false, false, false, false, 1);
        text.resize(size_t(std::max<int64_t>(0, count)));
        caseSensitive = true;
    }
    if (text.empty())
        return d.showsFound != 0;
    // The caret goes to the start of the selection or word.
    const int64_t start = std::min(d.selectionStart, d.selectionEnd);
    SetSelectionForPane(pane, start, start, true, true);

    UpdateFoundHighlightsForPane(pane, true);
    if (!doc->WritePendingPaneEdits())
        return d.showsFound != 0;
    FindOptions options;
    options.SetFindString(wxString(text.data(), text.size()));
    options.SetEncoding(doc->GetEncoding());
    options.SetFlag(FindFlags::HighlightAll);
    options.SetFlag(FindFlags::FindInDoc);
    options.SetFlag(FindFlags::MatchCase, caseSensitive);
    // Every match becomes a found range of the pane (the view is the
    // search's receiver); the ranges of the loaded text are marked.
    d.foundRanges.clear();
    const std::vector<int64_t> noTabs;
    doc->FindForward(GetFirstTextOffset(), -1, kMostHighlights, nullptr, 0, -1, 0, noTabs, false, -1, false,
                     options, nullptr, this);
    ShowFoundHighlightsForPane(pane, true);
    if (zvTextCtrl* ctrl = d.textCtrl)
        ctrl->Refresh(false);
    return d.showsFound != 0;
}

bool zvView::FindTagPattern(const wxString& text)
{
    const int pane = m_activePane;
    viewData& d = m_panes[pane & 1];
    zvDocument* doc = GetZvDocument();
    if (!d.textCtrl || !doc || text.empty())
        return false;
    FindOptions options;
    options.SetFindString(text);
    options.SetEncoding(doc->GetEncoding());
    options.SetFlag(FindFlags::FindInDoc);
    // The search's own caret moves must not end an incremental search.
    m_incSearchHeld = 1;
    bool found = false;
    if (doc->WritePendingPaneEdits()) {
        const std::vector<int64_t> noTabs;
        const int64_t at = doc->FindForward(std::max(GetFirstTextOffset(), d.caretPos), -1, -1, nullptr, 0, -1, 0,
                                            noTabs, true, -1, false, options, nullptr, nullptr);
        if (at >= 0) {
            SetSelectionForPane(pane, at, at + int64_t(options.matchLength), true, false, true);
            found = true;
        }
    }
    m_incSearchHeld = 0;
    const int64_t start = std::min(d.selectionStart, d.selectionEnd);
    SetSelectionForPane(pane, start, start, true, true);
    ScrollToPositionForPane(pane, start, 4);
    if (zvMain* frame = GetMainFrame())
        frame->RecordNavigationPosition(this, start, true, false, 0, false);
    EndEdit(0);
    return found;
}
