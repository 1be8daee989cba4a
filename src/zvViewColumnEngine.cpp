// The column engine's insertion: a text put into every line of a block of
// whole lines at a column. It runs as one streaming rewrite of the block, so
// that a block of any size is changed in one pass, touches each byte once,
// and is undone in one step.
#include <algorithm>
#include <string>

#include <wx/intl.h>

#include "Generated/zvConfig.h"
#include "zvDoc.h"
#include "zvTextCtrl.h"
#include "zvTextRewrite.h"
#include "zvUndo.h"
#include "zvView.h"
#include "zvViewLineStarts.h"

namespace {

// The longest text an insertion takes.
constexpr int64_t kMostInsertChars = 20000;

} // namespace

bool zvView::RunColumnOperation(int operation, int64_t start, int64_t end, int64_t startColumn, int64_t endColumn,
                                const wchar_t* text, int64_t textLength, bool multiLine)
{
    // Insert over cells, or overstriking them, is the general pass's.
    const zvConfig* config = zvConfig::Get();
    const int overstrikeRule = config ? config->m_ColumnOverstrike : 0;
    if (operation != ColumnInsert || startColumn != endColumn || overstrikeRule == 2 ||
        (overstrikeRule == 1 && !IsInsertMode()))
        return RunOtherColumnOperation(operation, start, end, startColumn, endColumn, text, textLength, multiLine);
    const int pane = m_activePane;
    zvDocument* doc = GetZvDocument();
    if (!doc || doc->IsReadOnly() || IsHexModeForPane(pane) || !text || textLength <= 0)
        return false;
    if (endColumn < startColumn)
        std::swap(startColumn, endColumn);
    startColumn = std::max<int64_t>(startColumn, 0);
    if (start > end)
        std::swap(start, end);
    // Every pane's pending edits reach the file before the block is found.
    if (!doc->WritePendingPaneEdits())
        return false;
    const std::wstring insert(text, size_t(std::min(textLength, kMostInsertChars)));

    const int64_t length = GetDocumentLengthForPane(pane);
    const int64_t firstLine = GetLineFromOffsetForPane(pane, start);
    const int64_t lastLine = std::max(firstLine, GetLineFromOffsetForPane(pane, end));
    int64_t blockStart = GetLineOffsetForPane(pane, firstLine);
    if (blockStart < 0)
        blockStart = GetLineStartForOffsetForPane(pane, start);
    int64_t blockEnd = GetLineOffsetForPane(pane, lastLine + 1);
    if (blockEnd < 0 || blockEnd <= blockStart)
        blockEnd = length;

    const int64_t caret = GetCaretPositionForPane(pane, 0);
    if (blockStart >= length) {
        // The block is the empty last line: an ordinary insertion at the end.
        std::wstring padded(size_t(startColumn), L' ');
        padded += insert;
        return ReplaceTextForPane(pane, padded.data(), int64_t(padded.size()), 0, false, 0, length, length, false, 0,
                                  false) != 0;
    }

    zvlines::ColumnInsert conversion(insert, startColumn, m_tabStops, doc->GetLineTerminator() == 0);
    zvRewriteOptions options;
    options.follow = caret;
    options.caret = caret;
    zvRewriteResult result;
    const bool ok = RewriteRangeForPane(pane, blockStart, blockEnd, conversion, options, result);
    if (result.failed || (!ok && !result.error.empty())) {
        wxString message = _("Column read/write error");
        if (!result.error.empty())
            message << "\n" << result.error;
        doc->ShowError(message, false);
    }
    if (IsColumnModeForPane(pane) && result.changes > 0) {
        int64_t width = 0;
        for (wchar_t c : insert)
            width = c == L'\t' ? zvlines::NextTabColumn(startColumn + width, m_tabStops) - startColumn : width + 1;
        // The caret stays zero-width after the text on every line.
        OnTextReplaced(firstLine, lastLine, int32_t(startColumn + width), int32_t(startColumn + width), multiLine,
                       false);
    }
    return result.changes > 0;
}
