// The column engine: cut, copy, paste, delete, backspace, insert, number
// and justify over the whole lines of a block. Each changing operation is
// one streaming rewrite of the block (one pass, one undo batch that spills
// to disk), so that a block of any size is changed without being held in
// memory and is undone in one step. Copy only reads.
#include <algorithm>
#include <string>
#include <vector>

#include <wx/intl.h>
#include <wx/utils.h>

#include "Generated/zvConfig.h"
#include "util/zvCodePages.h"
#include "zvDoc.h"
#include "zvTextCtrl.h"
#include "zvTextRewrite.h"
#include "zvUndo.h"
#include "zvView.h"
#include "zvViewCol.h"
#include "zvViewLineStarts.h"

namespace {

// The longest text Insert puts into a line.
constexpr size_t kMostInsertChars = 20000;

// Edits that only count: a conversion driven over text that is read, not
// rewritten.
class ReadOnlyEdits : public zvTextEdits {
public:
    bool Keep(size_t count) override
    {
        m_consumed += count;
        return true;
    }
    bool Replace(size_t count, const wchar_t*, size_t) override
    {
        m_consumed += count;
        return true;
    }
    size_t Consumed() const override { return m_consumed; }
    void Reset() { m_consumed = 0; }

private:
    size_t m_consumed = 0;
};

std::wstring TerminatorOf(const zvDocument& doc)
{
    switch (doc.GetLineTerminator()) {
    case 0: return L"\r\n";
    case 2: return L"\r";
    default: return L"\n";
    }
}

// The column a Backspace at a column starts from on a block of lines.
class CellStartSearch : public zvTextConversion {
public:
    CellStartSearch(int64_t column, std::vector<int64_t> tabStops) : m_column(column), m_tabStops(std::move(tabStops))
    {
        m_result = column - 1;
    }
    bool Convert(const wchar_t* text, size_t count, int64_t, bool atEnd, bool mustConsume, zvTextEdits& edits) override
    {
        size_t pos = 0;
        while (pos < count) {
            size_t i = pos;
            while (i < count && text[i] != L'\r' && text[i] != L'\n')
                ++i;
            if (i >= count && !atEnd) {
                if (pos > 0 || !mustConsume)
                    break;
            }
            // The character whose cell covers column - 1.
            int64_t c = 0;
            for (size_t k = pos; k < i; ++k) {
                const int64_t next = text[k] == L'\t' ? zvlines::NextTabColumn(c, m_tabStops) : c + 1;
                if (next > m_column - 1) {
                    if (text[k] != L'\t') {
                        m_result = m_column - 1;
                        edits.Keep(count);
                        return false;  // decided
                    }
                    m_result = c;  // the last such line's tab start
                    break;
                }
                c = next;
            }
            pos = i < count ? i + 1 : i;
        }
        return edits.Keep(pos);
    }
    int64_t Result() const { return m_result; }

private:
    int64_t m_column;
    std::vector<int64_t> m_tabStops;
    int64_t m_result;
};

} // namespace

namespace zvcol {

// Drives a conversion over [start, end) of the document as it is read in
// pieces of at most a segment; nothing is written. False when a read
// failed; stopped tells whether the conversion ended the run itself.
bool ReadThrough(zvView& view, int64_t start, int64_t end, zvTextConversion& conversion, bool* stopped)
{
    if (stopped)
        *stopped = false;
    zvDocument* doc = view.GetZvDocument();
    if (!doc || start >= end)
        return doc != nullptr;
    if (!doc->WritePendingPaneEdits())
        return false;
    const int64_t width = std::max<int32_t>(1, GetEncodingMinCharSize(doc->GetEncoding()));
    const int64_t pieceBytes = zvDocument::kSegmentChars * width;
    std::vector<wchar_t> window;
    std::vector<wchar_t> piece;
    size_t pos = 0;
    int64_t at = start;
    bool eof = false;
    ReadOnlyEdits edits;
    bool needMore = true;
    while (true) {
        if (!eof && (needMore || window.size() - pos < size_t(zvDocument::kSegmentChars))) {
            int64_t from = at;
            int64_t to = at;
            if (!doc->ReadSegment(piece, std::min(end - at, pieceBytes), &from, &to))
                return false;
            if (pos > 0) {
                window.erase(window.begin(), window.begin() + std::ptrdiff_t(pos));
                pos = 0;
            }
            window.insert(window.end(), piece.begin(), piece.end());
            if (to <= at || to >= end)
                eof = true;
            at = to;
        }
        const size_t available = window.size() - pos;
        if (available == 0 && eof)
            break;
        const bool mustConsume = eof || available >= MaxWindow();
        edits.Reset();
        const bool ok = conversion.Convert(window.data() + pos, available, 0, eof, mustConsume, edits);
        pos += std::min(edits.Consumed(), available);
        if (!ok) {
            if (stopped)
                *stopped = true;
            return true;
        }
        needMore = edits.Consumed() == 0;
        if (needMore && (eof || mustConsume)) {
            if (eof)
                break;
            pos = window.size();  // what the rules would not take stays as it is
        }
        if (eof && pos >= window.size())
            break;
    }
    return true;
}

} // namespace zvcol

int64_t zvView::FindCellStartColumn(int64_t blockStart, int64_t blockEnd, int64_t column)
{
    if (column <= 0)
        return 0;
    CellStartSearch search(column, m_tabStops);
    zvcol::ReadThrough(*this, blockStart, blockEnd, search, nullptr);
    return std::max<int64_t>(0, search.Result());
}

bool zvView::RunOtherColumnOperation(int operation, int64_t start, int64_t end, int64_t startColumn,
                                     int64_t endColumn, const wchar_t* text, int64_t textLength, bool multiLine)
{
    const int pane = m_activePane;
    viewData& d = m_panes[pane & 1];
    zvDocument* doc = GetZvDocument();
    if (!doc || IsHexModeForPane(pane) || operation < ColumnCut || operation > ColumnJustifyRight)
        return false;
    if (operation != ColumnCopy && doc->IsReadOnly())
        return false;
    if (endColumn < startColumn)
        std::swap(startColumn, endColumn);
    startColumn = std::max<int64_t>(0, startColumn);
    endColumn = std::max<int64_t>(0, endColumn);
    if (start > end)
        std::swap(start, end);
    if (operation == ColumnCut && startColumn == endColumn)
        return false;
    if ((operation == ColumnInsert || operation == ColumnInsertNumber || operation == ColumnPaste) &&
        (!text || (operation != ColumnInsertNumber && textLength <= 0)))
        return false;
    if (!doc->WritePendingPaneEdits())
        return false;

    const zvConfig* config = zvConfig::Get();
    const int overstrikeRule = config ? config->m_ColumnOverstrike : 0;
    const bool overstrike = overstrikeRule == 2 || (overstrikeRule == 1 && !IsInsertMode());

    // The block: whole lines from the start offset's line to the end
    // offset's; the empty line after a final terminator is none of them.
    const int64_t length = GetDocumentLengthForPane(pane);
    const int64_t firstLine = GetLineFromOffsetForPane(pane, start);
    int64_t lastLine = std::max(firstLine, GetLineFromOffsetForPane(pane, end));
    int64_t blockStart = GetLineOffsetForPane(pane, firstLine);
    if (blockStart < 0)
        blockStart = GetLineStartForOffsetForPane(pane, start);
    if (lastLine > firstLine && GetLineOffsetForPane(pane, lastLine) >= length)
        --lastLine;
    int64_t blockEnd = GetLineOffsetForPane(pane, lastLine + 1);
    if (blockEnd < 0 || blockEnd <= blockStart)
        blockEnd = length;

    zvcol::PassSettings s;
    s.op = operation;
    s.startColumn = startColumn;
    s.endColumn = endColumn;
    s.tabStops = m_tabStops;
    s.crCrLf = doc->GetLineTerminator() == 0;
    s.terminator = TerminatorOf(*doc);
    s.overstrike = overstrike && operation != ColumnCopy && operation != ColumnInsertNumber &&
                   operation < ColumnJustifyLeft;

    switch (operation) {
    case ColumnInsert:
        s.text.assign(text, size_t(std::min<int64_t>(textLength, int64_t(kMostInsertChars))));
        // One line of text: what follows its first line end is left out.
        s.text.resize(std::min(s.text.find_first_of(L"\r\n"), s.text.size()));
        if (s.text.empty())
            return false;
        break;
    case ColumnPaste:
        s.lines = zvcol::SplitLines(text, size_t(textLength));
        if (s.lines.empty())
            s.lines.emplace_back();
        for (const std::wstring& line : s.lines)
            s.pasteWidth = std::max(s.pasteWidth, zvcol::TextWidth(line.data(), line.size(), startColumn, m_tabStops));
        // The pasted lines may run past the selection.
        blockEnd = GetLineOffsetForPane(pane, firstLine + int64_t(s.lines.size()));
        if (blockEnd < 0 || blockEnd <= blockStart)
            blockEnd = length;
        s.rangeEndsAtFileEnd = blockEnd >= length;
        break;
    case ColumnInsertNumber: {
        const ColumnNumberSpec& spec = *reinterpret_cast<const ColumnNumberSpec*>(text);
        s.numberStart = spec.start;
        s.numberIncrement = spec.increment;
        s.decimal = spec.decimal != 0;
        s.leadingZeros = spec.fill ? spec.fill[0] == L'0' : spec.leadingZeros != 0;
        const int64_t lines = lastLine - firstLine + 1;
        const int64_t last = int64_t(uint64_t(spec.start) + uint64_t(lines - 1) * uint64_t(spec.increment));
        s.numberWidth = std::max(zvcol::NumberLength(spec.start, s.decimal), zvcol::NumberLength(last, s.decimal));
        break;
    }
    case ColumnDelete:
    case ColumnBackspace:
        if (startColumn == endColumn) {
            if (operation == ColumnDelete || startColumn == 0) {
                s.endColumn = startColumn + 1;
            } else {
                s.startColumn = FindCellStartColumn(blockStart, blockEnd, startColumn);
                s.endColumn = startColumn;
            }
        }
        break;
    default: break;
    }
    startColumn = s.startColumn;
    endColumn = s.endColumn;

    // At the end of the file a single line is an ordinary insertion.
    if (blockStart >= length) {
        if (operation != ColumnPaste && operation != ColumnInsert)
            return false;
        std::wstring insert;
        if (operation == ColumnInsert) {
            insert.assign(size_t(startColumn), L' ');
            insert += s.text;
        } else {
            for (size_t k = 0; k < s.lines.size(); ++k) {
                if (k > 0)
                    insert += s.terminator;
                insert.append(size_t(startColumn), L' ');
                insert += s.lines[k];
            }
        }
        return ReplaceTextForPane(pane, insert.data(), int64_t(insert.size()), 0, false, 0, length, length, false, 0,
                                  false) != 0;
    }

    const int64_t caret = d.caretPos;
    const int64_t anchor = d.anchor;
    wxBusyCursor busy;

    // Cut copies first, so that it never removes what it could not copy.
    if (operation == ColumnCut || operation == ColumnCopy) {
        zvcol::PassSettings copy = s;
        copy.op = ColumnCopy;
        zvcol::LinePass pass(std::move(copy));
        bool stopped = false;
        if (!zvcol::ReadThrough(*this, blockStart, blockEnd, pass, &stopped)) {
            doc->ShowError(_("Column read/write error"), false);
            return false;
        }
        if (pass.LineTooLong()) {
            ShowErrorMessage(_("Error line ending not found"));
            return false;
        }
        const std::wstring clip = pass.TakeClipboardText();
        if (CopyTextToClipboardForPane(pane, clip.data(), int64_t(clip.size()), false) <= 0 && !clip.empty())
            return false;
        if (operation == ColumnCopy)
            return false;
        s.op = ColumnDelete;
    }

    const UndoMark mark = doc->GetUndoMark();
    doc->Replace(this, UNDO_GROUP_OPEN, caret, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
    doc->Replace(this, UNDO_SELECTION, caret, nullptr, 0, nullptr, 0, 0, anchor, caret, 0, 0);

    zvcol::LinePass pass(std::move(s));
    zvRewriteOptions options;
    options.follow = caret;
    options.caret = caret;
    options.maxWindow = zvcol::MaxWindow();
    zvRewriteResult result;
    RewriteRangeForPane(pane, blockStart, blockEnd, pass, options, result);
    if (pass.LineTooLong()) {
        // The lines before stay changed, as one undo step.
        ShowErrorMessage(_("Error line ending not found"));
    } else if (result.failed) {
        wxString message = _("Column read/write error");
        if (!result.error.empty())
            message << "\n" << result.error;
        doc->ShowError(message, false);
    }
    if (result.changes == 0 || !result.fileTouched) {
        doc->Replace(this, UNDO_GROUP_CLOSE, caret, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
        doc->DropUndoSince(mark);
        return false;
    }

    // The selection afterwards.
    const int64_t newLastLine = firstLine + std::max<int64_t>(0, pass.LastLineIndex());
    switch (operation) {
    case ColumnInsert: {
        const int64_t width = zvcol::TextWidth(text, size_t(textLength), startColumn, m_tabStops);
        if (startColumn == endColumn || overstrike)
            OnTextReplaced(firstLine, newLastLine, int32_t(startColumn + width), int32_t(startColumn + width),
                           multiLine, false);
        else
            OnTextReplaced(firstLine, newLastLine, int32_t(startColumn), int32_t(startColumn + width), multiLine,
                           false);
        break;
    }
    case ColumnDelete:
    case ColumnBackspace:
        if (multiLine) {
            OnTextReplaced(firstLine, newLastLine, int32_t(startColumn), int32_t(startColumn), false, false);
            break;
        }
        [[fallthrough]];
    case ColumnCut:
    case ColumnPaste: {
        const int64_t lineStart = GetLineOffsetForPane(pane, firstLine);
        const int64_t at = lineStart < 0 ? blockStart
                                         : lineStart + std::max<int64_t>(
                                                           0, ColumnToOffsetDistanceForPane(pane, lineStart,
                                                                                            startColumn, false));
        if (IsColumnModeForPane(pane))
            zvcol::SelectRectangle(*this, pane, at, at, startColumn, startColumn, true);
        else
            SetSelectionForPane(pane, at, at, true, true);
        break;
    }
    case ColumnJustifyLeft:
    case ColumnJustifyCenter:
    case ColumnJustifyRight:
        OnTextReplaced(firstLine, newLastLine, int32_t(startColumn), int32_t(multiLine ? startColumn : endColumn),
                       false, false);
        break;
    default: break;  // InsertNumber keeps the selection as it is
    }
    const int64_t caretAfter = m_panes[pane & 1].caretPos;
    doc->Replace(this, UNDO_SELECTION, caretAfter, nullptr, 0, nullptr, 0, 0, m_panes[pane & 1].anchor, caretAfter,
                 0, 0);
    doc->Replace(this, UNDO_GROUP_CLOSE, caret, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
    if (zvTextCtrl* ctrl = GetTextCtrl(pane))
        ctrl->Refresh(false);
    return true;
}

bool zvView::ColumnCommand(int operation, const wchar_t* text, int64_t length, bool multiLine)
{
    const int pane = m_activePane;
    viewData& d = m_panes[pane & 1];
    zvDocument* doc = GetZvDocument();
    if (!doc || IsHexModeForPane(pane))
        return false;
    if (operation != ColumnCopy && doc->IsReadOnly())
        return false;
    ScrollToPositionForPane(pane, d.caretPos, 3);
    int64_t start = d.selectionStart;
    int64_t end = d.selectionEnd;
    const bool justify = operation >= ColumnJustifyLeft && operation <= ColumnJustifyRight;
    if (!justify) {
        // A selection within one line runs from the caret's line to the end.
        const bool oneLine = start == end || GetLineFromOffsetForPane(pane, d.anchor) ==
                                                 GetLineFromOffsetForPane(pane, d.caretPos);
        if (oneLine)
            end = GetDocumentLengthForPane(pane);
    }
    int64_t startColumn = d.columnSelStart;
    int64_t endColumn = d.columnSelEnd;
    if (startColumn < 0 || endColumn < 0 || !d.columnMode)
        startColumn = endColumn = OffsetToColumnForPane(pane, d.caretPos);
    const int64_t left = std::min(startColumn, endColumn);

    // Cut and Delete with a count: that many columns from the left edge.
    if ((operation == ColumnCut || operation == ColumnDelete) && length > 0) {
        startColumn = left;
        endColumn = left + length;
        d.columnSelStart = startColumn;
        d.columnSelEnd = endColumn;
    }
    if (operation == ColumnInsertNumber)
        return RunOtherColumnOperation(operation, start, end, startColumn, endColumn, text, length, multiLine);
    if (operation == ColumnInsert) {
        if (!text || length <= 0)
            return false;
        if (HasMultiLineSelectionForPane(pane, true)) {
            const int64_t width = zvcol::TextWidth(text, size_t(length), left, m_tabStops);
            const int64_t right = std::max(startColumn, endColumn);
            if (left + width != right) {
                // The rectangle is emptied, then the text put at its left edge.
                const int64_t caret = d.caretPos;
                const UndoMark mark = doc->GetUndoMark();
                doc->Replace(this, UNDO_GROUP_OPEN, caret, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
                const bool deleted =
                    RunOtherColumnOperation(ColumnDelete, start, end, left, right, nullptr, 0, multiLine);
                int64_t firstLine = 0;
                int64_t lastLine = 0;
                GetLineNumbersOfRange(std::min(d.selectionStart, d.anchor), std::max(d.selectionEnd, d.caretPos),
                                      firstLine, lastLine);
                OnTextReplaced(firstLine, lastLine, int32_t(left), int32_t(left), false, false);
                const bool inserted = RunColumnOperation(ColumnInsert, d.selectionStart, d.selectionEnd, left, left,
                                                         text, length, multiLine);
                if (inserted || deleted) {
                    GetLineNumbersOfRange(d.selectionStart, d.selectionEnd, firstLine, lastLine);
                    OnTextReplaced(firstLine, lastLine, int32_t(left), int32_t(left + width), false, false);
                    doc->Replace(this, UNDO_SELECTION, d.caretPos, nullptr, 0, nullptr, 0, 0, d.anchor, d.caretPos,
                                 0, 0);
                    doc->Replace(this, UNDO_GROUP_CLOSE, caret, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
                    return true;
                }
                doc->Replace(this, UNDO_GROUP_CLOSE, caret, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
                doc->DropUndoSince(mark);
                return false;
            }
        }
    }
    return RunColumnOperation(operation, start, end, startColumn, endColumn, text, length, multiLine);
}

bool zvView::RunColumnCommand(int operation, const wchar_t* text, int64_t length)
{
    zvDocument* doc = GetZvDocument();
    if (!doc || doc->IsReadOnly() || IsHexMode())
        return false;
    return ColumnCommand(operation, text, length, HasMultiLineSelectionForPane(m_activePane, false));
}

bool zvView::PasteColumnText(const wchar_t* text, int64_t length)
{
    const int pane = m_activePane;
    viewData& d = m_panes[pane & 1];
    zvDocument* doc = GetZvDocument();
    if (!doc || doc->IsReadOnly() || IsHexModeForPane(pane) || !text || length <= 0)
        return false;
    if (!HasMultiLineSelectionForPane(pane, true))
        return ColumnCommand(ColumnPaste, text, length, HasMultiLineSelectionForPane(pane, false));
    // A rectangle with width: emptied, then the text put at its left column,
    // as one undo step.
    const int64_t left = std::max<int64_t>(0, std::min(d.columnSelStart, d.columnSelEnd));
    const int64_t right = std::max<int64_t>(0, std::max(d.columnSelStart, d.columnSelEnd));
    const int64_t caret = d.caretPos;
    const UndoMark mark = doc->GetUndoMark();
    doc->Replace(this, UNDO_GROUP_OPEN, caret, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
    const bool deleted =
        RunOtherColumnOperation(ColumnDelete, d.selectionStart, d.selectionEnd, left, right, nullptr, 0, true);
    const int64_t from = d.selectionStart;
    const bool pasted = RunOtherColumnOperation(ColumnPaste, from, from, left, left, text, length, false);
    doc->Replace(this, UNDO_GROUP_CLOSE, caret, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
    if (!deleted && !pasted)
        doc->DropUndoSince(mark);
    return deleted || pasted;
}
