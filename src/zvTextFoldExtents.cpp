// Fold extents in the loaded text of one pane: where a fold opens on a line,
// where it ends, and whether a line starts a block worth a fold marker. They
// run the fold marker scanner over copies of lines with each line's stored
// scanner state. The gutter painter and the view's folding commands use them.
#include "zvTextCtrl.h"
#include "zvPaintCommands.h"

#include <algorithm>
#include <array>

namespace {
namespace foldextents {

constexpr int64_t kFoldLineLimit = 4096;  // longer lines are never scanned for folds

bool IsTerminator(wchar_t c) { return c == L'\r' || c == L'\n'; }

}  // namespace foldextents
}  // namespace

bool zvTextCtrl::FindFoldOpenInLine(int64_t index, int64_t& foldPosition)
{
    using namespace foldextents;
    wxMutexLocker lock(textCtrlMutex());
    foldPosition = -1;
    if (index < 0 || index >= m_textLength)
        return false;
    const int64_t row = LineOfIndex(index);
    const int64_t limit = std::min<int64_t>(EditorSettings().maxColumns, 20000);
    const wchar_t* text = m_text.data();
    int64_t length = 0;
    while (index + length < m_textLength && length <= limit && !IsTerminator(text[index + length]))
        ++length;
    if (length < 1 || length > kFoldLineLimit)
        return false;
    std::array<wchar_t, kFoldLineLimit + 1> buffer;
    std::copy(text + index, text + index + length, buffer.begin());
    buffer[static_cast<size_t>(length)] = 0;
    const VisualLine& record = m_lines[static_cast<size_t>(row)];
    LineState state = record.state;
    const HighlightState markdownState = LoadLineMarkdownState(record);
    MarkdownSource markdown;
    markdown.state = &markdownState;
    markdown.length = m_textLength - index;
    if (!m_renderer.m_showFolding)
        return false;
    int64_t foldColumn = -1;
    if (!ScanLineFoldsImpl(buffer.data(), length, foldColumn, state, m_language, &markdown, false, m_tabStops))
        return false;
    foldPosition = index + foldColumn;
    return true;
}

bool zvTextCtrl::FindFoldEnd(int64_t openPosition, int64_t& endPosition, bool nearOnly)
{
    using namespace foldextents;
    wxMutexLocker lock(textCtrlMutex());
    endPosition = -1;
    if (openPosition < 0 || openPosition >= m_textLength)
        return false;
    const int64_t rows = UsedLineCount();
    int64_t row = FirstRowOfLine(LineOfIndex(openPosition));
    int64_t lineStart = m_lines[static_cast<size_t>(row)].start;
    int64_t column = openPosition - lineStart + 1;
    int64_t depth = 1;
    // The near search ends where the logical line after the next one starts.
    int64_t limitRow = rows;
    if (nearOnly) {
        int64_t next = NextLineRow(row);
        if (next < rows && next > row)
            next = NextLineRow(next);
        limitRow = std::min(std::max(next, row + 1), rows);
    }
    const int64_t measureLimit = std::min<int64_t>(EditorSettings().maxColumns, 20000);
    const wchar_t* text = m_text.data();
    std::array<wchar_t, kFoldLineLimit> buffer;
    while (true) {
        int64_t length = 0;
        while (lineStart + length < m_textLength && length <= measureLimit &&
               !IsTerminator(text[lineStart + length]))
            ++length;
        int64_t lineEnd = lineStart + length;
        while (lineEnd < m_textLength && !IsTerminator(text[lineEnd]))
            ++lineEnd;
        const int64_t copied = std::min<int64_t>(length, kFoldLineLimit - 1);
        if (copied > 0 && column < copied) {
            std::copy(text + lineStart, text + lineStart + copied, buffer.begin());
            buffer[static_cast<size_t>(copied)] = 0;
            LineState state = m_lines[static_cast<size_t>(row)].state;
            ScanFoldMarkers(buffer.data(), copied, depth, column, nullptr, nullptr, false, state, false, m_language,
                            nullptr, false, m_tabStops, nullptr);
            if (depth <= 0) {
                endPosition = lineStart + column - 1;
                return true;
            }
        }
        // The next logical line.
        int64_t next = lineEnd;
        if (next < m_textLength && text[next] == L'\r')
            ++next;
        if (next < m_textLength && text[next] == L'\n')
            ++next;
        if (next >= m_textLength || next == lineEnd)
            return false;
        row = FirstRowOfLine(LineOfIndex(next));
        if (row >= limitRow)
            return true;  // the fold goes on beyond the near limit
        lineStart = next;
        column = 0;
    }
}

int64_t zvTextCtrl::IsFoldStartLine(int64_t row, int64_t& position)
{
    wxMutexLocker lock(textCtrlMutex());
    position = 0;
    const int64_t rows = UsedLineCount();
    if (row < 0 || row >= rows - 1)
        return 0;
    const VisualLine& record = m_lines[static_cast<size_t>(row)];
    if (record.foldStart && record.foldLength > 0)
        return (static_cast<int64_t>(record.foldLength) << 32) | 1;
    const int64_t first = FirstRowOfLine(row);
    int64_t index = m_lines[static_cast<size_t>(first)].start;
    const int64_t n = m_lines[static_cast<size_t>(first)].lineNumber;
    const bool keepLast = EditorSettings().showHideLastLine;
    int64_t foldPosition = -1;
    while (FindFoldOpenInLine(index, foldPosition)) {
        position = foldPosition;
        int64_t end = -1;
        const bool found = FindFoldEnd(foldPosition, end, true);
        if (!found)
            return 0;
        if (end < 0)
            return 1;  // the fold reaches beyond the next line
        const int64_t m = m_lines[static_cast<size_t>(LineOfIndex(end))].lineNumber + (keepLast ? 0 : 1);
        if (m > n + 1)
            return 1;
        if (m != n || end + 1 <= index)
            return 0;
        index = end + 1;
    }
    return 0;
}

int64_t zvTextCtrl::GetFoldStateAt(int64_t& lineNumber, int64_t& position, const wxPoint* point)
{
    wxMutexLocker lock(textCtrlMutex());
    position = 0;
    if (!m_renderer.m_showFolding)
        return 0;
    int64_t row = 0;
    if (point) {
        const zvTextCtrlOverlay* gutter = m_renderer.m_gutterWindow;
        if (!gutter || !gutter->IsInFoldColumn(*point)) {
            lineNumber = -1;
            return 0;
        }
        row = LineAtY(point->y + m_renderer.TextRect().y, true);
    } else {
        row = CaretAt(0).line;
    }
    const int64_t rows = UsedLineCount();
    if (row < 0 || row >= rows)
        return 0;
    row = FirstRowOfLine(row);
    lineNumber = m_lines[static_cast<size_t>(row)].lineNumber;
    const int64_t next = NextLineRow(row);
    if (next > row && next < rows && m_lines[static_cast<size_t>(next)].hidden)
        return 0;  // folded already
    return IsFoldStartLine(row, position);
}

int64_t zvTextCtrl::LineStartsFold(int64_t row)
{
    wxMutexLocker lock(textCtrlMutex());
    if (row < 0 || row >= UsedLineCount())
        return 0;
    if (LineLength(row, true) > foldextents::kFoldLineLimit)
        return 0;
    int64_t position = 0;
    return IsFoldStartLine(row, position);
}

bool zvTextCtrl::SetLineNumbersHidden(int64_t first, int64_t last, bool hide)
{
    wxMutexLocker lock(textCtrlMutex());
    const int64_t count = UsedLineCount();
    if (count <= 0 || last < first)
        return false;
    // Rows are in line-number order: find the first row of line first.
    int64_t lo = 0, hi = count;
    while (lo < hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        if (static_cast<int64_t>(m_lines[static_cast<size_t>(mid)].lineNumber) < first)
            lo = mid + 1;
        else
            hi = mid;
    }
    int64_t row = lo;
    const int64_t from = row;
    while (row < count && static_cast<int64_t>(m_lines[static_cast<size_t>(row)].lineNumber) <= last) {
        m_lines[static_cast<size_t>(row)].hidden = hide;
        ++row;
    }
    if (row == from)
        return false;
    RelinkVisibleSteps(std::max<int64_t>(from - 1, 0), std::min(row, count - 1));
    return true;
}
