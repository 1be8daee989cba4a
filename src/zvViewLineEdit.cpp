// Line and word editing: delete a line or the part of it before or after
// the caret, move a line up or down, duplicate it, open a line below every
// caret, delete a word, and the bodies of Backspace, Delete and Return at one
// caret. Every change goes through the view's range replacement; a command
// that needs more than one record brackets them in an undo group with the
// caret's place before and after, so that one undo step reverses it.
#include <wx/defs.h>

#include <algorithm>
#include <vector>

#include "zvDoc.h"
#include "zvTextCtrl.h"
#include "zvUndo.h"
#include "zvView.h"
#include "zvViewLineBounds.h"

namespace {

bool IsBreak(wchar_t c) { return c == L'\r' || c == L'\n'; }

void OpenGroup(zvDocument& doc, zvView& view, int64_t at)
{
    doc.Replace(&view, UNDO_GROUP_OPEN, at, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
}

void CloseGroup(zvDocument& doc, zvView& view, int64_t at)
{
    doc.Replace(&view, UNDO_GROUP_CLOSE, at, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
}

// A caret record: undo and redo put the selection [from, to) back.
void CaretRecord(zvDocument& doc, zvView& view, int64_t at, int64_t from, int64_t to)
{
    doc.Replace(&view, UNDO_SELECTION, at, nullptr, 0, nullptr, 0, 0, std::min(from, to), std::max(from, to), 0, 0);
}

// Writes the lines a move or duplication touches in one replacement of
// [from, to), inside an undo group with the caret's place before and after
// (at `caretAfter` once written).
void ReplaceLinesAsOneStep(zvDocument& doc, zvView& view, int pane, int64_t groupAt, int64_t from, int64_t to,
                           const std::vector<wchar_t>& text, int64_t caretAfter)
{
    const viewData& d = view.GetPaneData(pane);
    OpenGroup(doc, view, groupAt);
    CaretRecord(doc, view, groupAt, d.selectionStart, d.selectionEnd);
    const bool done = view.ReplaceTextForPane(pane, text.data(), int64_t(text.size()), 0, false, 0, from, to, false,
                                              0, false) != 0;
    if (done) {
        view.SetSelectionForPane(pane, caretAfter, caretAfter, true, false);
        CaretRecord(doc, view, caretAfter, caretAfter, caretAfter);
    }
    CloseGroup(doc, view, groupAt);
    view.EndEdit(0);
}

} // namespace

// ---- lines as document offsets --------------------------------------------------------------

namespace {

// The document's line terminator as characters.
std::vector<wchar_t> Terminator(zvDocument& doc)
{
    std::vector<wchar_t> t;
    doc.GetLineTerminatorChars(t);
    while (!t.empty() && t.back() == 0)
        t.pop_back();
    if (t.empty())
        t.push_back(L'\n');
    return t;
}

// [from, to) of the pane's document; empty when it cannot be read.
std::vector<wchar_t> ReadRange(zvView& view, int pane, int64_t from, int64_t to)
{
    std::vector<wchar_t> out;
    const int64_t n = view.GetTextRangeForPane(pane, out, from, to);
    out.resize(size_t(std::clamp<int64_t>(n, 0, int64_t(out.size()))));
    return out;
}

// Whether a text ends with a line terminator.
bool EndsWithBreak(const std::vector<wchar_t>& text)
{
    return !text.empty() && IsBreak(text.back());
}

// Bytes of a text in the document's encoding (0 when it cannot be encoded).
int64_t BytesOf(zvView& view, const std::vector<wchar_t>& text)
{
    if (text.empty())
        return 0;
    return std::max<int64_t>(0, view.OffsetAfterText(0, int64_t(text.size()), text.data()));
}

} // namespace

void ViewLineEnds(zvView& view, int pane, int64_t start, int64_t& textEnd, int64_t& next)
{
    zvDocument* doc = view.GetZvDocument();
    const int64_t length = view.GetDocumentLengthForPane(pane);
    textEnd = next = length;
    zvTextCtrl* ctrl = view.GetTextCtrl(pane);
    if (ctrl && view.IsOffsetInLoadedTextForPane(pane, start)) {
        const int64_t from = view.OffsetToCharIndexForPane(pane, start);
        int64_t end = -1;
        int64_t after = -1;
        {
            wxMutexLocker lock(textCtrlMutex());
            const int64_t n = ctrl->m_textLength;
            int64_t i = std::max<int64_t>(from, 0);
            while (i < n && !IsBreak(ctrl->m_text[size_t(i)]))
                ++i;
            if (i < n) {
                end = i;
                after = i + 1;
                if (ctrl->m_text[size_t(i)] == L'\r' && after < n && ctrl->m_text[size_t(after)] == L'\n')
                    ++after;
                // A CR last in the loaded text may have its LF beyond it.
                if (ctrl->m_text[size_t(i)] == L'\r' && after == n && !view.IsSegmentAtFileEndForPane(pane))
                    end = after = -1;
            } else if (view.IsSegmentAtFileEndForPane(pane)) {
                end = after = n;
            }
        }
        if (end >= 0) {
            textEnd = view.CharIndexToOffsetForPane(pane, end);
            next = view.CharIndexToOffsetForPane(pane, after);
            return;
        }
    }
    // Beyond the loaded text: the file, which holds every pane's edits first.
    if (!doc || !doc->WritePendingPaneEdits())
        return;
    const int64_t after = doc->AdvanceLines(start, 1);
    if (after < 0 || after > length)
        return;
    next = after;
    const std::vector<wchar_t> t = Terminator(*doc);
    const int64_t bytes = view.OffsetAfterText(0, int64_t(t.size()), t.data());
    textEnd = std::max(start, next - std::max<int64_t>(bytes, 1));
}

// The common start of the line commands: one caret, the caret in view,
// open undo groups closed, selection-extension mode off.
static void BeginLineCommand(zvView& view)
{
    view.RemoveCaretsForPane(view.GetActivePane(), -1);
    view.BeginEdit(true, false, true);
    view.SetSelectExtend(false);
}

bool zvView::DeleteLine()
{
    zvDocument* doc = GetZvDocument();
    if (!doc || doc->IsReadOnly() || !GetActiveTextCtrl())
        return true;
    const int pane = m_activePane;
    BeginLineCommand(*this);
    viewData& d = m_panes[pane & 1];
    const int64_t lineStart = GetLineStartForOffsetForPane(pane, std::min(d.selectionStart, d.selectionEnd));
    int64_t textEnd = 0;
    int64_t next = 0;
    ViewLineEnds(*this, pane, lineStart, textEnd, next);
    int64_t from = lineStart;
    const int64_t to = next;
    if (from == to && from > GetFirstTextOffset()) {
        // The empty last line after a final terminator: that terminator goes.
        from = GetLineStartForOffsetForPane(pane, from - 1);
        int64_t previousEnd = 0;
        int64_t previousNext = 0;
        ViewLineEnds(*this, pane, from, previousEnd, previousNext);
        from = previousEnd;
    }
    if (from < to) {
        OpenGroup(*doc, *this, from);
        CaretRecord(*doc, *this, from, d.selectionStart, d.selectionEnd);
        ReplaceTextForPane(pane, nullptr, 0, 0, false, 0, from, to, false, 0, false);
        CloseGroup(*doc, *this, from);
    }
    EndEdit(0);
    return true;
}

bool zvView::DeleteToStartOfLine()
{
    zvDocument* doc = GetZvDocument();
    if (!doc || doc->IsReadOnly() || !GetActiveTextCtrl())
        return true;
    const int pane = m_activePane;
    BeginLineCommand(*this);
    const int64_t caret = m_panes[pane & 1].caretPos;
    const int64_t start = GetLineStartForOffsetForPane(pane, caret);
    if (start < caret)
        ReplaceTextForPane(pane, nullptr, 0, 0, false, 0, start, caret, false, 0, false);
    EndEdit(0);
    return true;
}

bool zvView::DeleteToEndOfLine()
{
    zvDocument* doc = GetZvDocument();
    if (!doc || doc->IsReadOnly() || !GetActiveTextCtrl())
        return true;
    const int pane = m_activePane;
    BeginLineCommand(*this);
    const int64_t caret = m_panes[pane & 1].caretPos;
    int64_t textEnd = 0;
    int64_t next = 0;
    ViewLineEnds(*this, pane, GetLineStartForOffsetForPane(pane, caret), textEnd, next);
    if (caret < textEnd)
        ReplaceTextForPane(pane, nullptr, 0, 0, false, 0, caret, textEnd, false, 0, false);
    EndEdit(0);
    return true;
}

// Moving and duplicating a line write the lines they touch in one
// replacement, so that a line without a terminator (the last one) gets one
// where it no longer ends the document and lines never run together.
bool zvView::MoveLineUp()
{
    zvDocument* doc = GetZvDocument();
    if (!doc || doc->IsReadOnly() || !GetActiveTextCtrl() || GetActivePaneData().hexMode)
        return true;
    const int pane = m_activePane;
    BeginLineCommand(*this);
    viewData& d = m_panes[pane & 1];
    const int64_t caret = d.caretPos;
    const int64_t start = GetLineStartForOffsetForPane(pane, caret);
    int64_t textEnd = 0;
    int64_t next = 0;
    ViewLineEnds(*this, pane, start, textEnd, next);
    if (next - start <= 0 || start <= GetFirstTextOffset()) {
        EndEdit(0);
        return true;
    }
    const int64_t above = GetLineStartForOffsetForPane(pane, start - 1);
    std::vector<wchar_t> line = ReadRange(*this, pane, start, next);
    std::vector<wchar_t> upper = ReadRange(*this, pane, above, start);
    if (line.empty() || upper.empty()) {
        EndEdit(0);
        return true;
    }
    if (!EndsWithBreak(line)) {
        // The last line moves up: it takes the terminator of the line above,
        // which now ends the document.
        size_t cut = upper.size();
        while (cut > 0 && IsBreak(upper[cut - 1]))
            --cut;
        line.insert(line.end(), upper.begin() + int64_t(cut), upper.end());
        upper.resize(cut);
    }
    std::vector<wchar_t> text(line);
    text.insert(text.end(), upper.begin(), upper.end());
    ReplaceLinesAsOneStep(*doc, *this, pane, start, above, next, text, above + (caret - start));
    return true;
}

bool zvView::MoveLineDown()
{
    zvDocument* doc = GetZvDocument();
    if (!doc || doc->IsReadOnly() || !GetActiveTextCtrl() || GetActivePaneData().hexMode)
        return true;
    const int pane = m_activePane;
    BeginLineCommand(*this);
    viewData& d = m_panes[pane & 1];
    const int64_t caret = d.caretPos;
    const int64_t start = GetLineStartForOffsetForPane(pane, caret);
    int64_t textEnd = 0;
    int64_t next = 0;
    ViewLineEnds(*this, pane, start, textEnd, next);
    int64_t belowEnd = 0;
    int64_t afterBelow = next;
    if (next > start)
        ViewLineEnds(*this, pane, next, belowEnd, afterBelow);
    if (next - start <= 0 || afterBelow <= next) {
        // An empty line, or no line below: nothing to move.
        EndEdit(0);
        return true;
    }
    std::vector<wchar_t> line = ReadRange(*this, pane, start, next);
    std::vector<wchar_t> lower = ReadRange(*this, pane, next, afterBelow);
    if (line.empty() || lower.empty()) {
        EndEdit(0);
        return true;
    }
    if (!EndsWithBreak(lower)) {
        // The last line moves up: the lines stay separated, and the document
        // now ends with the moved line's terminator.
        const std::vector<wchar_t> t = Terminator(*doc);
        lower.insert(lower.end(), t.begin(), t.end());
    }
    const int64_t shift = BytesOf(*this, lower);
    std::vector<wchar_t> text(lower);
    text.insert(text.end(), line.begin(), line.end());
    ReplaceLinesAsOneStep(*doc, *this, pane, start, start, afterBelow, text, caret + shift);
    return true;
}

bool zvView::DuplicateLine()
{
    zvDocument* doc = GetZvDocument();
    if (!doc || doc->IsReadOnly() || !GetActiveTextCtrl() || GetActivePaneData().hexMode)
        return true;
    const int pane = m_activePane;
    BeginLineCommand(*this);
    viewData& d = m_panes[pane & 1];
    const int64_t caret = d.caretPos;
    const int64_t start = GetLineStartForOffsetForPane(pane, caret);
    int64_t textEnd = 0;
    int64_t next = 0;
    ViewLineEnds(*this, pane, start, textEnd, next);
    std::vector<wchar_t> line = ReadRange(*this, pane, start, next);
    if (line.empty()) {
        EndEdit(0);
        return true;
    }
    if (!EndsWithBreak(line)) {
        // The last line: its copy goes on a line of its own.
        const std::vector<wchar_t> t = Terminator(*doc);
        line.insert(line.begin(), t.begin(), t.end());
    }
    const int64_t step = BytesOf(*this, line);
    ReplaceLinesAsOneStep(*doc, *this, pane, start, next, next, line, caret + step);
    return true;
}

bool zvView::InsertLine()
{
    zvDocument* doc = GetZvDocument();
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!doc || doc->IsReadOnly() || !ctrl || GetActivePaneData().hexMode)
        return true;
    const int pane = m_activePane;
    BeginEdit(true, false, true);
    // Every caret to the end of its line; Return then opens the new lines
    // with Return's own indentation rules.
    const int64_t count = ctrl->CaretCount();
    for (int k = 0; k < int(count); ++k) {
        ctrl->MoveHomeEnd(false, false, k, false);
        UpdateCaretStatusForPane(pane, k);
    }
    SyncCaretListForPane(pane);
    EndEdit(0);
    DoKeyAction(WXK_RETURN, 0);
    return true;
}

bool zvView::DeleteWord(bool right)
{
    zvDocument* doc = GetZvDocument();
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!doc || !ctrl)
        return true;
    if (doc->IsReadOnly())
        return true;
    if (HasSelection(0)) {
        DeleteChar(false, false, 0);
        return true;
    }
    const int pane = m_activePane;
    BeginLineCommand(*this);
    const int64_t from = m_panes[pane & 1].caretPos;
    ctrl->MoveWord(right, false, 0);
    const int64_t to = CharIndexToOffsetForPane(pane, ctrl->CaretIndex(0));
    if (to >= 0 && to != from)
        ReplaceTextForPane(pane, nullptr, 0, 0, false, 0, std::min(from, to), std::max(from, to), false, 0, false);
    else
        UpdateCaretStatusForPane(pane);
    EndEdit(0);
    return true;
}

// ---- Backspace, Delete and Return at one caret ----------------------------------------------

int zvView::DeleteChar(bool backwards, bool several, int caret)
{
    if (backwards && IncrementalSearchKey(8))
        return 0;  // the incremental search took Backspace
    zvDocument* doc = GetZvDocument();
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!doc || !ctrl || doc->IsReadOnly())
        return 0;
    const int pane = m_activePane;
    viewData& d = m_panes[pane & 1];
    if (d.hexMode)
        return TypeHexChar(backwards ? WXK_BACK : WXK_DELETE, caret);
    const int number = (caret >= 0 && caret < int(ctrl->CaretCount())) ? caret : 0;
    BeginEdit(!several, false, !several);
    SetSelectExtend(false);

    // A column selection over several lines is the column engine's.
    if (d.columnMode && HasMultiLineSelectionForPane(pane, false)) {
        const int done = ColumnCommand(backwards ? ColumnBackspace : ColumnDelete, nullptr, 0, true) ? 1 : 0;
        EndEdit(0);
        return done;
    }

    // The caret's selection: the view's record for a single caret (it may
    // reach beyond the loaded text), the control's for one of several.
    int64_t from = 0;
    int64_t to = 0;
    if (!several && number == 0) {
        from = std::min(d.selectionStart, d.selectionEnd);
        to = std::max(d.selectionStart, d.selectionEnd);
    } else {
        int64_t a = 0;
        int64_t b = 0;
        ctrl->GetCaretSelection(a, b, number, true);
        from = CharIndexToOffsetForPane(pane, std::min(a, b));
        to = CharIndexToOffsetForPane(pane, std::max(a, b));
    }
    int result = 0;
    if (from != to) {
        result = ReplaceTextForPane(pane, nullptr, 0, 1, false, 0, from, to, several, number, false) != 0 ? 1 : 0;
        EndEdit(0);
        UpdateCaretStatusForPane(pane, number);
        return result;
    }

    int64_t index = ctrl->CaretIndex(number);
    int64_t virtualColumns = 0;
    {
        const Caret& k = ctrl->CaretAt(number);
        virtualColumns = std::max<int64_t>(k.virtualColumns, int64_t(k.column) - k.lineLength);
    }
    if (backwards && virtualColumns > 0) {
        // Beyond the line end Backspace takes back one column of virtual
        // space; the text stays as it is.
        ctrl->MoveByKey(WXK_LEFT, false, false, number, false);
        ctrl->Refresh(false);
        EndEdit(0);
        UpdateCaretStatusForPane(pane, number);
        return 1;
    }
    // At an edge of the loaded text whose other side is still in the file,
    // the text around the caret is loaded first.
    const int64_t at = CharIndexToOffsetForPane(pane, index);
    if ((backwards && index == 0 && d.segmentStart > GetFirstTextOffset()) ||
        (!backwards && index >= ctrl->m_textLength && !IsSegmentAtFileEndForPane(pane))) {
        ScrollToPositionForPane(pane, at, 1, 1);
        if (IsOffsetInLoadedTextForPane(pane, at))
            SetSelectionForPane(pane, at, at, true, true);
        index = OffsetToCharIndexForPane(pane, at);
        if (index < 0) {
            EndEdit(0);
            return 0;
        }
    }

    int64_t a = index;
    int64_t b = index;
    {
        wxMutexLocker lock(textCtrlMutex());
        const int64_t n = ctrl->m_textLength;
        if (backwards) {
            if (index > 0) {
                a = index - 1;
                if (ctrl->m_text[size_t(a)] == L'\n' && a > 0 && ctrl->m_text[size_t(a - 1)] == L'\r')
                    --a;
            }
        } else if (index < n) {
            b = index + 1;
            if (ctrl->m_text[size_t(index)] == L'\r' && b < n && ctrl->m_text[size_t(b)] == L'\n')
                ++b;
        }
    }
    if (!backwards)
        m_typingOffset = at;
    if (a == b && virtualColumns == 0) {
        EndEdit(0);
        return 0;
    }
    const int64_t fromOffset = CharIndexToOffsetForPane(pane, a);
    const int64_t toOffset = CharIndexToOffsetForPane(pane, b);
    std::vector<wchar_t> padding;
    if (!backwards && virtualColumns > 0) {
        // Delete beyond the line end: the next line joins at the caret's
        // column, after the spaces up to it.
        ctrl->TakeVirtualSpaces(number, true, padding);
        while (!padding.empty() && padding.back() == 0)
            padding.pop_back();
        if (padding.empty())
            padding.assign(size_t(virtualColumns), L' ');
    }
    if (fromOffset >= 0 && toOffset >= fromOffset)
        result = ReplaceTextForPane(pane, padding.empty() ? nullptr : padding.data(), int64_t(padding.size()), 0,
                                    false, 0, fromOffset, toOffset, several, number, false) != 0
                     ? 1
                     : 0;
    if (result && !several) {
        const int64_t now = CharIndexToOffsetForPane(pane, ctrl->CaretIndex(number));
        if (now >= 0)
            d.selectionStart = d.selectionEnd = d.anchor = d.caretPos = now;
    }
    EndEdit(0);
    UpdateCaretStatusForPane(pane, number);
    return result;
}

int zvView::TypeReturn(bool shift, bool several, int caret)
{
    (void)shift;
    if (m_incSearchActive && !m_incSearchHeld) {
        // Return ends the incremental search and does nothing else.
        EndIncrementalSearch();
        return 0;
    }
    zvDocument* doc = GetZvDocument();
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!doc || !ctrl || doc->IsReadOnly())
        return 0;
    const int pane = m_activePane;
    viewData& d = m_panes[pane & 1];
    if (d.hexMode)
        return TypeHexChar(WXK_RETURN, caret);
    const int number = (caret >= 0 && caret < int(ctrl->CaretCount())) ? caret : 0;
    BeginEdit(!several, false, !several);
    SetSelectExtend(false);

    // A column selection over several lines is deleted; no line break is typed.
    if (d.columnMode && HasMultiLineSelectionForPane(pane, false)) {
        const int done = ColumnCommand(ColumnDelete, nullptr, 0, true) ? 1 : 0;
        EndEdit(0);
        return done;
    }

    // A selection that reaches beyond the loaded text is only removed, through
    // the file and recorded like every other removal.
    if (!several && number == 0 && d.selectionStart != d.selectionEnd &&
        !IsRangeInLoadedTextForPane(pane, d.selectionStart, d.selectionEnd)) {
        const int done = ReplaceTextForPane(pane, nullptr, 0, 1, false, 0, std::min(d.selectionStart, d.selectionEnd),
                                            std::max(d.selectionStart, d.selectionEnd), false, 0, false) != 0
                             ? 1
                             : 0;
        EndEdit(0);
        return done;
    }

    // Between an automatically closed pair the closing text goes to a line
    // of its own, indented as the caret's line, below the new empty line.
    const bool pair = ctrl->IsBetweenAutoPair(number);
    std::vector<wchar_t> indentation;
    if (pair) {
        wxMutexLocker lock(textCtrlMutex());
        int64_t i = std::clamp<int64_t>(ctrl->CaretIndex(number), 0, ctrl->m_textLength);
        while (i > 0 && !IsBreak(ctrl->m_text[size_t(i - 1)]))
            --i;
        for (; i < ctrl->m_textLength && (ctrl->m_text[size_t(i)] == L' ' || ctrl->m_text[size_t(i)] == L'\t'); ++i)
            indentation.push_back(ctrl->m_text[size_t(i)]);
    }
    const bool group = pair && !several;
    if (group)
        OpenGroup(*doc, *this, d.caretPos);
    const int typed = TypeSmartKey(WXK_RETURN, several, number);
    if (typed > 0 && pair)
        ctrl->InsertLineAfterCaret(number, several, wxString(indentation.data(), indentation.size()));
    if (group)
        CloseGroup(*doc, *this, d.caretPos);
    EndEdit(0);
    return typed > 0 ? 1 : 0;
}
