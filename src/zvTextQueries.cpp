// Where things are in a control: the visual line of an index, line starts
// and lengths, hidden lines and paging, caret and selection queries, the
// small display setters, and the upkeep of highlight ranges after edits.
//
// Every read of the line table or the text holds textCtrlMutex (recursive,
// so these operations call each other freely).
#include "zvTextCtrl.h"

#include <algorithm>
#include <chrono>

namespace {

inline int64_t Clamp64(int64_t v, int64_t lo, int64_t hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

} // namespace

// ---- line table lookups --------------------------------------------------------------------

int64_t zvTextCtrl::UsedLineCount() const
{
    const int64_t n = std::min<int64_t>(m_lineCount, static_cast<int64_t>(m_lines.size()));
    return n < 1 ? 1 : n;
}

int64_t zvTextCtrl::LineOfIndex(int64_t index)
{
    wxMutexLocker lock(textCtrlMutex());
    const int64_t count = std::min<int64_t>(m_lineCount, static_cast<int64_t>(m_lines.size()));
    if (index <= 0 || count < 2)
        return 0;
    if (index >= m_textLength)
        return count - 1;
    // The row whose start is the greatest start not after the index: a plain
    // binary search, since this runs on every caret move and paint.
    const auto first = m_lines.begin();
    const auto last = first + count;
    const auto it = std::upper_bound(first, last, index,
                                     [](int64_t value, const VisualLine& line) { return value < line.start; });
    const int64_t row = (it - first) - 1;
    return row < 0 ? 0 : row;
}

int64_t zvTextCtrl::RowOfLineNumber(int64_t lineNumber)
{
    wxMutexLocker lock(textCtrlMutex());
    const int64_t count = std::min<int64_t>(m_lineCount, static_cast<int64_t>(m_lines.size()));
    if (count < 2)
        return 0;
    const auto first = m_lines.begin();
    const auto it = std::upper_bound(first, first + count, lineNumber, [](int64_t value, const VisualLine& line) {
        return value < static_cast<int64_t>(line.lineNumber);
    });
    int64_t row = (it - first) - 1;
    if (row < 0)
        return 0;
    return FirstRowOfLine(row);
}

int64_t zvTextCtrl::LineStart(int64_t row, bool logical)
{
    wxMutexLocker lock(textCtrlMutex());
    if (row <= 0)
        return 0;
    const int64_t count = UsedLineCount();
    if (row >= count)
        return m_textLength;
    if (logical && m_wordWrap)
        row = FirstRowOfLine(row);
    return m_lines[static_cast<size_t>(row)].start;
}

int64_t zvTextCtrl::LineLength(int64_t row, bool logical)
{
    wxMutexLocker lock(textCtrlMutex());
    const int64_t count = UsedLineCount();
    if (row < 0 || row >= count)
        return 0;
    int64_t first = row;
    int64_t next = row + 1;
    if (logical && m_wordWrap) {
        first = FirstRowOfLine(row);
        next = NextLineRow(row);
    }
    const int64_t start = m_lines[static_cast<size_t>(first)].start;
    int64_t end;
    if (next >= count)
        end = m_textLength;
    else
        end = static_cast<int64_t>(m_lines[static_cast<size_t>(next)].start) -
              m_lines[static_cast<size_t>(next)].precedingTerminator;
    return end > start ? end - start : 0;
}

int64_t zvTextCtrl::LineLengthAt(int64_t lineNumber)
{
    wxMutexLocker lock(textCtrlMutex());
    const int64_t row = lineNumber < 0 ? CaretAt(0).line : RowOfLineNumber(lineNumber);
    return LineLength(row, true);
}

int64_t zvTextCtrl::LineStartOfNumber(int64_t lineNumber)
{
    wxMutexLocker lock(textCtrlMutex());
    const int64_t row = lineNumber < 0 ? CaretAt(0).line : RowOfLineNumber(lineNumber);
    return LineStart(FirstRowOfLine(row), true);
}

int64_t zvTextCtrl::TerminatorLength(int64_t row)
{
    wxMutexLocker lock(textCtrlMutex());
    const int64_t count = UsedLineCount();
    if (row < 0 || row >= count)
        return 0;
    if (row + 1 < count) {
        const VisualLine& next = m_lines[static_cast<size_t>(row + 1)];
        return next.continuation ? 0 : next.precedingTerminator;
    }
    // The last row: whatever stands between its text and the end of the text.
    const VisualLine& line = m_lines[static_cast<size_t>(row)];
    const int64_t end = line.start + LineLength(row, false);
    return m_textLength > end ? m_textLength - end : 0;
}

int64_t zvTextCtrl::GetTerminatorLengthAfter(int64_t row)
{
    wxMutexLocker lock(textCtrlMutex());
    if (row + 1 < UsedLineCount() && m_lines[static_cast<size_t>(row + 1)].hidden)
        return 0;
    return TerminatorLength(row);
}

int64_t zvTextCtrl::WrapIndent(int64_t row)
{
    if (!m_wordWrap || !EditorSettings().autoIndentWrappedLines)
        return 0;
    wxMutexLocker lock(textCtrlMutex());
    const int64_t count = UsedLineCount();
    if (row < 0 || row >= count)
        return 0;
    return m_lines[static_cast<size_t>(row)].wrapIndent;
}

int64_t zvTextCtrl::GetWrapIndent(int64_t row)
{
    wxMutexLocker lock(textCtrlMutex());
    if (row < 0 || row >= UsedLineCount() || !m_lines[static_cast<size_t>(row)].continuation)
        return 0;
    return WrapIndent(row);
}

int64_t zvTextCtrl::ResolvePosition(int64_t position)
{
    if (position == -1)
        return CaretAt(0).index;
    if (position == -2)
        return CaretAt(0).selStart;
    return position;
}

int64_t zvTextCtrl::DocumentLineOf(int64_t position)
{
    wxMutexLocker lock(textCtrlMutex());
    // The row's own record names its document line; a continuation carries
    // the number of the line it continues.
    const int64_t row = LineOfIndex(ResolvePosition(position));
    return m_lines[static_cast<size_t>(row)].lineNumber;
}

int64_t zvTextCtrl::SelectionLineSpan(int64_t caret)
{
    wxMutexLocker lock(textCtrlMutex());
    const Caret& c = CaretAt(caret);
    if (!HasSelection(c))
        return 0;
    return static_cast<int64_t>(m_lines[static_cast<size_t>(LineOfIndex(c.selEnd))].lineNumber) -
           static_cast<int64_t>(m_lines[static_cast<size_t>(LineOfIndex(c.selStart))].lineNumber);
}

int64_t zvTextCtrl::LineOfPosition(int64_t position)
{
    wxMutexLocker lock(textCtrlMutex());
    return LineOfIndex(ResolvePosition(position));
}

int64_t zvTextCtrl::CaretColumnInLine(int64_t caret)
{
    wxMutexLocker lock(textCtrlMutex());
    const Caret& c = CaretAt(caret);
    return c.index - LineStart(FirstRowOfLine(LineOfIndex(c.index)), false);
}

int64_t zvTextCtrl::LastLineNumber()
{
    wxMutexLocker lock(textCtrlMutex());
    return m_lines[static_cast<size_t>(UsedLineCount() - 1)].lineNumber;
}

int64_t zvTextCtrl::FirstRowOfLine(int64_t row)
{
    wxMutexLocker lock(textCtrlMutex());
    const int64_t count = UsedLineCount();
    row = Clamp64(row, 0, count - 1);
    while (row > 0 && m_lines[static_cast<size_t>(row)].continuation)
        --row;
    return row;
}

int64_t zvTextCtrl::NextLineRow(int64_t row)
{
    wxMutexLocker lock(textCtrlMutex());
    const int64_t count = UsedLineCount();
    if (row < 0)
        row = 0;
    ++row;
    while (row < count && m_lines[static_cast<size_t>(row)].continuation)
        ++row;
    return row > count ? count : row;
}

int64_t zvTextCtrl::LineAtY(int64_t y, bool clamp)
{
    const int64_t top = m_renderer.m_showRuler ? m_renderer.m_rulerHeight : 0;
    const int64_t height = m_renderer.m_lineHeight > 0 ? m_renderer.m_lineHeight : 1;
    int64_t rows = y - top;
    rows = rows >= 0 ? rows / height : -((-rows + height - 1) / height);
    if (clamp)
        rows = Clamp64(rows, 0, std::max<int64_t>(m_renderer.m_visibleRows - 1, 0));
    wxMutexLocker lock(textCtrlMutex());
    const int64_t topRow = Clamp64(m_renderer.m_topLine, 0, UsedLineCount() - 1);
    return topRow + MoveVisibleLines(topRow, rows, nullptr);
}

// ---- hidden lines and paging -------------------------------------------------------------

int64_t zvTextCtrl::HiddenLineTotal()
{
    wxMutexLocker lock(textCtrlMutex());
    const int64_t count = UsedLineCount();
    if (static_cast<int64_t>(m_lines.size()) > count)
        return m_lines[static_cast<size_t>(count)].hiddenBefore;
    const VisualLine& last = m_lines[static_cast<size_t>(count - 1)];
    return last.hiddenBefore + (last.hidden ? 1 : 0);
}

bool zvTextCtrl::IsLineHidden(int64_t row)
{
    wxMutexLocker lock(textCtrlMutex());
    row = Clamp64(row, 0, UsedLineCount() - 1);
    return m_lines[static_cast<size_t>(row)].hidden;
}

bool zvTextCtrl::StepVisibleLine(bool down, int64_t& row)
{
    wxMutexLocker lock(textCtrlMutex());
    const int64_t count = UsedLineCount();
    const int64_t from = Clamp64(row, 0, count - 1);
    const VisualLine& line = m_lines[static_cast<size_t>(from)];
    const int64_t step = std::max<int64_t>(down ? line.stepsForward : line.stepsBack, 1);
    const int64_t to = down ? from + step : from - step;
    if (to < 0 || to >= count || m_lines[static_cast<size_t>(to)].hidden)
        return false;
    row = to;
    return true;
}

bool zvTextCtrl::PageVisibleLines(bool down, int64_t& row)
{
    wxMutexLocker lock(textCtrlMutex());
    const int64_t count = UsedLineCount();
    const int64_t page = std::max<int64_t>(m_renderer.m_visibleRows, 1);
    const int64_t from = Clamp64(row, 0, count - 1);
    const bool anyHidden = HiddenLineTotal() > 0;
    int64_t to = from;
    if (down) {
        if (count - 1 - from < page && !m_lines[static_cast<size_t>(count - 1)].hidden)
            to = count - 1;
        else if (anyHidden)
            for (int64_t i = 0; i < page && StepVisibleLine(true, to); ++i) {
            }
        else
            to = from + std::min<int64_t>(page, count - from - 1);
    } else {
        if (page >= from)
            to = 0;
        else if (anyHidden)
            for (int64_t i = 0; i < page && StepVisibleLine(false, to); ++i) {
            }
        else
            to = from - page;
    }
    const bool moved = to != row;
    row = to;
    return moved;
}

int64_t zvTextCtrl::MoveVisibleLines(int64_t row, int64_t n, int64_t* moved)
{
    wxMutexLocker lock(textCtrlMutex());
    const int64_t count = UsedLineCount();
    const int64_t from = Clamp64(row, 0, count - 1);
    int64_t passed = 0;
    int64_t to = from;
    if (HiddenLineTotal() == 0) {
        to = Clamp64(from + n, 0, count - 1);
        passed = to > from ? to - from : from - to;
    } else {
        const bool down = n > 0;
        const int64_t steps = n > 0 ? n : -n;
        while (passed < steps && StepVisibleLine(down, to))
            ++passed;
    }
    if (moved)
        *moved = passed;
    return to - row;
}

int64_t zvTextCtrl::SkipVisibleLines(int64_t from, int64_t count)
{
    return MoveVisibleLines(from, count, nullptr);
}

int64_t zvTextCtrl::VisibleLineCount()
{
    wxMutexLocker lock(textCtrlMutex());
    return UsedLineCount() - HiddenLineTotal();
}

int64_t zvTextCtrl::VisibleLinesBetween(int64_t row, int64_t resetRow)
{
    wxMutexLocker lock(textCtrlMutex());
    const int64_t base = resetRow >= 0 ? resetRow : m_renderer.m_topLine;
    if (HiddenLineTotal() == 0)
        return row - base;
    // Hidden rows before each row are counted in the records, so the distance
    // in visible rows needs no walk.
    const int64_t count = UsedLineCount();
    auto visibleNumber = [&](int64_t r) {
        const int64_t c = Clamp64(r, 0, count - 1);
        return c - static_cast<int64_t>(m_lines[static_cast<size_t>(c)].hiddenBefore) + (r - c);
    };
    return visibleNumber(row) - visibleNumber(base);
}

int64_t zvTextCtrl::VisibleIndexOf(int64_t index)
{
    wxMutexLocker lock(textCtrlMutex());
    if (index < 0)
        index = CaretAt(0).index;
    else if (m_hexMode)
        index = HexPosition(index);
    return VisibleLinesBetween(LineOfIndex(index), -1);
}

std::pair<int64_t, int64_t> zvTextCtrl::VisibleLineOf(int64_t index)
{
    wxMutexLocker lock(textCtrlMutex());
    const int64_t row = LineOfIndex(index);
    return {row - m_lines[static_cast<size_t>(row)].hiddenBefore, VisibleLineCount()};
}

int64_t zvTextCtrl::TopVisibleIndex(bool fromEnd)
{
    wxMutexLocker lock(textCtrlMutex());
    const int64_t count = UsedLineCount();
    const int64_t top = Clamp64(m_renderer.m_topLine, 0, count - 1);
    const int64_t number = top - m_lines[static_cast<size_t>(top)].hiddenBefore;
    return fromEnd ? VisibleLineCount() - number : number;
}

bool zvTextCtrl::NextTopRowStart(bool down, bool page, int64_t& index)
{
    wxMutexLocker lock(textCtrlMutex());
    int64_t row = Clamp64(m_renderer.m_topLine, 0, UsedLineCount() - 1);
    bool flag;
    if (page) {
        PageVisibleLines(down, row);
        flag = row > m_renderer.m_bottomLine;
    } else {
        flag = StepVisibleLine(down, row);
    }
    index = LineStart(row, false);
    return flag;
}

int64_t zvTextCtrl::RowStartAfterPage(bool down)
{
    wxMutexLocker lock(textCtrlMutex());
    const int64_t top = Clamp64(m_renderer.m_topLine, 0, UsedLineCount() - 1);
    const int64_t rows = std::max<int64_t>(m_renderer.m_visibleRows, 0) + 2;
    const int64_t row = top + MoveVisibleLines(top, down ? rows : -rows, nullptr);
    return LineStart(row, false);
}

void zvTextCtrl::RelinkVisibleSteps(int64_t first, int64_t last)
{
    // Rewrites the steps of every row from the visible row at or before
    // first to the visible row after last, so that each points at its
    // visible neighbours (hidden stretches are walked only where they touch).
    const int64_t count = UsedLineCount();
    int64_t p = Clamp64(first, 0, count - 1);
    while (p > 0 && m_lines[static_cast<size_t>(p)].hidden)
        --p;
    int64_t q = Clamp64(last, 0, count - 1) + 1;
    while (q < count && m_lines[static_cast<size_t>(q)].hidden)
        ++q;
    // p may itself be hidden only when every row before it is.
    int64_t prevVisible = m_lines[static_cast<size_t>(p)].hidden ? -1 : p;
    for (int64_t k = p; k < q && k < count; ++k) {
        VisualLine& line = m_lines[static_cast<size_t>(k)];
        if (k > p || prevVisible < 0)
            line.stepsBack = prevVisible >= 0 && k > prevVisible ? static_cast<int32_t>(k - prevVisible) : 1;
        if (!line.hidden)
            prevVisible = k;
    }
    if (q < count)
        m_lines[static_cast<size_t>(q)].stepsBack = prevVisible >= 0 ? static_cast<int32_t>(q - prevVisible) : 1;
    // Forward steps point at the next visible row, or past the table.
    int64_t nextVisible = q;
    for (int64_t k = std::min(q, count) - 1; k >= p; --k) {
        VisualLine& line = m_lines[static_cast<size_t>(k)];
        line.stepsForward = static_cast<int32_t>(nextVisible - k);
        if (!line.hidden)
            nextVisible = k;
    }
}

void zvTextCtrl::SetLinesHidden(int64_t from, int64_t to, bool hide)
{
    wxMutexLocker lock(textCtrlMutex());
    const int64_t count = UsedLineCount();
    const int64_t first = LineOfIndex(from);
    int64_t row = first + 1;
    if (hide) {
        // The row that holds from stays shown; the rows up to the one that
        // starts beyond to fold away under it.
        while (row < count && m_lines[static_cast<size_t>(row)].start <= to) {
            m_lines[static_cast<size_t>(row)].hidden = true;
            ++row;
        }
    } else {
        while (row < count && m_lines[static_cast<size_t>(row)].start <= to) {
            m_lines[static_cast<size_t>(row)].hidden = false;
            ++row;
        }
        // A stretch that ran on past the range opens with it, up to a nested
        // fold start.
        while (row < count && m_lines[static_cast<size_t>(row)].hidden &&
               !m_lines[static_cast<size_t>(row - 1)].foldStart) {
            m_lines[static_cast<size_t>(row)].hidden = false;
            ++row;
        }
    }
    if (row > first + 1)
        RelinkVisibleSteps(first, row - 1);
}

bool zvTextCtrl::SetBookmarkMark(int64_t lineNumber, bool mark)
{
    wxMutexLocker lock(textCtrlMutex());
    const int64_t row = RowOfLineNumber(lineNumber);
    VisualLine& line = m_lines[static_cast<size_t>(row)];
    if (static_cast<int64_t>(line.lineNumber) != lineNumber)
        return false;
    line.bookmark = mark;
    return true;
}

// ---- hex mode positions -------------------------------------------------------------------

int64_t zvTextCtrl::HexPosition(int64_t position)
{
    if (!m_hexMode)
        return position;
    return HexByteToPosition(position);
}

void zvTextCtrl::HexSelection(int64_t& start, int64_t& end, bool forward)
{
    if (!m_hexMode)
        return;
    if (forward) {
        start = HexPosition(start);
        end = HexPosition(end);
    } else {
        end = HexPosition(end);
        start = HexPosition(start);
    }
}


// ---- caret and selection queries --------------------------------------------------------------

Caret& zvTextCtrl::CaretAt(int64_t caret)
{
    if (m_carets.empty())
        m_carets.emplace_back();
    if (caret < 0 || caret >= static_cast<int64_t>(m_carets.size()))
        caret = 0;
    return m_carets[static_cast<size_t>(caret)];
}

bool zvTextCtrl::HasSelection(const Caret& caret) const
{
    return caret.selStart >= 0 && caret.selStart < caret.selEnd && caret.selEnd <= m_textLength;
}

bool zvTextCtrl::HasSelection(int64_t caret)
{
    return HasSelection(CaretAt(caret));
}

bool zvTextCtrl::HasSelectionUnlessKept(int64_t caret)
{
    if (IsSelectionKept())
        return false;
    return HasSelection(caret);
}

bool zvTextCtrl::KeptSelection()
{
    return IsSelectionKept() && HasSelection(CaretAt(0));
}

void zvTextCtrl::ShiftKeptSelection(int64_t index, int64_t delta)
{
    if (!KeptSelection())
        return;
    Caret& c = CaretAt(0);
    const int32_t oldStart = c.selStart;
    const int32_t oldEnd = c.selEnd;
    if (oldStart >= index) {
        c.selStart = static_cast<int32_t>(std::max<int64_t>(oldStart + delta, index));
        if (c.anchor == oldStart)
            c.anchor = c.selStart;
    }
    if (index < oldEnd) {
        c.selEnd = static_cast<int32_t>(std::max<int64_t>(oldEnd + delta, index));
        if (c.anchor == oldEnd)
            c.anchor = c.selEnd;
    }
    // The caret stands at one end of its selection and goes with it.
    if (c.index == oldStart)
        c.index = c.selStart;
    else if (c.index == oldEnd)
        c.index = c.selEnd;
    if (c.selEnd < c.selStart)
        c.selEnd = c.selStart;
    if (m_savedAnchor == oldStart || m_savedAnchor == oldEnd)
        m_savedAnchor = c.anchor;
}

void zvTextCtrl::SetSelectMode(bool on)
{
    Caret& c = CaretAt(0);
    if (on) {
        if (IsSelectionKept()) {
            c.anchor = m_savedAnchor;
            SetSelectionKept(false);
        } else {
            c.anchor = c.index;
        }
    } else if (HasSelection(c)) {
        m_savedAnchor = c.anchor;
        SetSelectionKept(true);
    }
    m_selectMode = on;
}

bool zvTextCtrl::CharAtCaret(int64_t offset, int64_t caret, wchar_t& ch)
{
    wxMutexLocker lock(textCtrlMutex());
    const int64_t at = static_cast<int64_t>(CaretAt(caret).index) + offset;
    if (at < 0 || at >= m_textLength || at >= static_cast<int64_t>(m_text.size()))
        return false;
    ch = m_text[static_cast<size_t>(at)];
    return true;
}

int64_t zvTextCtrl::CaretIndex(int64_t caret)
{
    return CaretAt(caret).index;
}

bool zvTextCtrl::HasVirtualSpaces(int64_t caret)
{
    return CaretAt(caret).virtualColumns > 0;
}

int64_t zvTextCtrl::CaretCount() const
{
    return static_cast<int64_t>(m_carets.size());
}

void zvTextCtrl::SetColumnCaret(int64_t startColumn, int64_t column)
{
    if (!m_columnMode)
        return;
    Caret& c = CaretAt(0);
    c.colSelStart = static_cast<int32_t>(startColumn);
    c.displayColumn = static_cast<int32_t>(column);
    c.colSelEnd = static_cast<int32_t>(column);
    c.x = static_cast<int32_t>(m_renderer.m_gutterWidth + 2 + ColumnsToPixels(column));
    c.preferredColumn = -1;
}

zvTextCtrl::HexCharacterInfo zvTextCtrl::CharacterInfoAtCaret()
{
    wxMutexLocker lock(textCtrlMutex());
    HexCharacterInfo info;
    if (!m_hexMode)
        return info;
    const Caret& c = CaretAt(0);
    const int64_t columns = m_hexColumns > 0 ? m_hexColumns : 16;
    const int64_t p = c.selStart;
    const int64_t row = LineOfIndex(p);
    const int64_t lineStart = LineStart(row, false);
    const int64_t x = p - lineStart;
    int64_t k;
    info.textSide = x >= m_hexTextColumn;
    if (!info.textSide) {
        const int64_t F = m_hexFirstColumn;
        k = Clamp64((std::max<int64_t>(x, F) - F) / 3, 0, columns - 1);
        if (c.selStart < c.selEnd)
            info.positionCode = 3;
        else
            info.positionCode = ((std::max<int64_t>(x, F) - F) % 3 == 1) ? 1 : 2;
    } else {
        k = Clamp64(x - m_hexTextColumn - 2, 0, columns - 1);
    }
    auto at = [&](int64_t i) -> wchar_t {
        return i >= 0 && i < m_textLength && i < static_cast<int64_t>(m_text.size()) ? m_text[static_cast<size_t>(i)]
                                                                                      : 0;
    };
    info.digits[0] = at(lineStart + m_hexFirstColumn + 3 * k);
    info.digits[1] = at(lineStart + m_hexFirstColumn + 1 + 3 * k);
    info.character = at(lineStart + m_hexTextColumn + 2 + k);
    info.valid = true;
    return info;
}

// ---- display state setters -----------------------------------------------------------------

bool zvTextCtrl::SetWhitespaceDisplay(bool spaces, bool lineEnds, bool pageBreaks)
{
    if (m_hexMode) {
        m_showSpaces = false;
        m_showLineEnds = lineEnds;
        m_showPageBreaks = false;
        return false;
    }
    m_showSpaces = spaces;
    m_showLineEnds = lineEnds;
    m_showPageBreaks = pageBreaks;
    return true;
}

void zvTextCtrl::SetTerminatorKind(int kind)
{
    switch (kind) {
    case 0:  // CR LF
        m_terminatorChar = 10;
        m_terminatorLength = 2;
        break;
    case 2:  // CR
        m_terminatorChar = 13;
        m_terminatorLength = 1;
        break;
    default:  // LF
        m_terminatorChar = 10;
        m_terminatorLength = 1;
        break;
    }
}

void zvTextCtrl::SetLineNumbering(int64_t firstLineNumber, bool flag1, bool flag2)
{
    m_firstLineNumber = firstLineNumber;
    m_numberingFlags[0] = flag1;
    m_numberingFlags[1] = flag2;
}

bool zvTextCtrl::MarkRepaintPending()
{
    const bool was = m_repaintMarked;
    m_repaintMarked = true;
    return was;
}

bool zvTextCtrl::MarkRelayoutPending()
{
    const bool wasClear = !m_relayoutMarked;
    m_relayoutMarked = true;
    return wasClear;
}

// ---- range upkeep after edits ------------------------------------------------------------------

void zvTextCtrl::ShiftHighlightRanges(int64_t index, int64_t delta)
{
    // A deletion removes [index, index - delta): ranges reaching into it go
    // with the ranges that contain the index, or they would move before it.
    const int64_t removedEnd = delta < 0 ? index - delta : index;
    auto& ranges = m_highlightRanges;
    // Ranges are ascending: everything ending before the index stays.
    auto it = std::lower_bound(ranges.begin(), ranges.end(), index,
                               [](const TextRange& r, int64_t value) { return r.end <= value; });
    auto out = it;
    for (auto in = it; in != ranges.end(); ++in) {
        TextRange r = *in;
        const bool contains = r.start < index && index < r.end;
        const bool overlapsRemoved = delta < 0 && r.start < removedEnd && r.end > index;
        if (contains || overlapsRemoved)
            continue;
        if (r.start >= index) {
            r.start += delta;
            r.end += delta;
        }
        *out++ = r;
    }
    ranges.erase(out, ranges.end());
    m_highlightStamp = std::chrono::steady_clock::now().time_since_epoch().count();
    m_foundRangesChanged = true;
}

bool zvTextCtrl::FoundRangeAt(int64_t index, TextRange& range) const
{
    for (const TextRange& r : m_foundRanges) {
        const int64_t lo = std::min(r.start, r.end);
        const int64_t hi = std::max(r.start, r.end);
        if (lo <= index && index <= hi) {
            range = r;
            return true;
        }
    }
    return false;
}
