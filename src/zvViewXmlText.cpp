// Small tag and text operations on document offsets: wrapping the selection
// in an opening and a closing text, and testing the text at or before an
// offset. They read the document through the view, so they work beyond the
// pane's loaded text.
#include <algorithm>
#include <cwchar>
#include <vector>

#include "zvDoc.h"
#include "zvTextCtrl.h"
#include "zvUndo.h"
#include "zvView.h"

namespace {

int64_t TextLength(const wchar_t* text) { return text ? int64_t(std::wcslen(text)) : 0; }

// Where the text occurs in [from, to) of the document, as an offset; -1
// when it does not.
int64_t FindInStretch(zvView& view, int64_t from, int64_t to, const wchar_t* text, int64_t length)
{
    if (to <= from || length <= 0)
        return -1;
    std::vector<wchar_t> stretch;
    const int64_t count = view.GetTextRange(stretch, from, to);
    if (count < length)
        return -1;
    const auto end = stretch.begin() + count;
    const auto hit = std::search(stretch.begin(), end, text, text + length);
    if (hit == end)
        return -1;
    const int64_t chars = int64_t(hit - stretch.begin());
    const int64_t at = view.OffsetAfterText(from, chars, stretch.data());
    return at < 0 ? -1 : at;
}

} // namespace

bool zvView::SurroundSelection(const wchar_t* opening, const wchar_t* closing)
{
    zvDocument* doc = GetZvDocument();
    const int pane = m_activePane;
    if (!doc || doc->IsReadOnly() || !GetTextCtrl(pane))
        return false;
    const int64_t openLength = TextLength(opening);
    const int64_t closeLength = TextLength(closing);
    if (openLength == 0 && closeLength == 0)
        return false;
    if (!doc->WritePendingPaneEdits())
        return false;
    const int64_t s = GetSelectionStartForPane(pane, 0);
    const int64_t e = GetSelectionEndForPane(pane, 0);
    const int64_t top = GetFirstVisibleOffsetForPane(pane);
    const int64_t lengthBefore = GetDocumentLengthForPane(pane);

    const UndoMark mark = doc->GetUndoMark();
    doc->Replace(this, UNDO_GROUP_OPEN, s, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
    if (e > s)
        doc->Replace(this, UNDO_SELECTION, s, nullptr, 0, nullptr, 0, 0, s, e, 0, 0);
    bool ok = true;
    if (openLength > 0)
        ok = ReplaceTextForPane(pane, opening, openLength, 0, false, 0, s, s, false, 0, false) != 0;
    const int64_t growth = GetDocumentLengthForPane(pane) - lengthBefore;
    if (ok && closeLength > 0)
        ok = ReplaceTextForPane(pane, closing, closeLength, 0, false, 0, e + growth, e + growth, false, 0, false) != 0;
    doc->Replace(this, UNDO_GROUP_CLOSE, s, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
    if (!ok && GetDocumentLengthForPane(pane) == lengthBefore) {
        doc->DropUndoSince(mark);
        return false;
    }
    // The wrapped text stays selected, markers included, so that removing
    // the block comment again finds them at its ends.
    SetSelectionForPane(pane, s, GetDocumentLengthForPane(pane) - lengthBefore + e, true, true);
    ScrollToPositionForPane(pane, top, 0);
    return ok;
}

bool zvView::MatchTextAt(int64_t offset, const wchar_t* text, int64_t& found)
{
    const int64_t length = TextLength(text);
    if (length == 0)
        return false;
    offset = std::max<int64_t>(offset, 0);
    const int64_t end = std::min(OffsetAfterText(offset, length, text), GetDocumentLength());
    const int64_t at = FindInStretch(*this, offset, end, text, length);
    if (at < 0)
        return false;
    found = at;
    return true;
}

bool zvView::MatchTextBefore(int64_t offset, const wchar_t* text, int64_t& found)
{
    const int64_t length = TextLength(text);
    if (length == 0 || offset <= 0)
        return false;
    offset = std::min(offset, GetDocumentLength());
    const int64_t size = OffsetAfterText(0, length, text);
    if (size <= 0)
        return false;
    const int64_t from = std::max<int64_t>(0, offset - size);
    const int64_t at = FindInStretch(*this, from, offset, text, length);
    if (at < 0)
        return false;
    found = at;
    return true;
}
