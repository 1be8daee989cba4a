// Hex mode of a control: the loaded text is a dump of the document's bytes,
// one logical line per row of m_hexColumns bytes:
//   columns 0 to F-1 address and "h: ", F+3k and F+3k+1 the digits of byte
//   k, F+3k+2 a separator, 3C+F+2+k the character of byte k.
// F (m_hexFirstColumn) is 11 for 8-digit addresses and wider for files of
// 4 GiB and more, whose offsets need more digits.
// Positions in the dump map to byte indices and back here, and the caret
// moves by digit cells, rows and byte groups.
#include "zvTextCtrl.h"

#include <wx/settings.h>

#include <algorithm>
#include <cwctype>

#include "Generated/zvConfig.h"

namespace {

int64_t Mod3(int64_t v)
{
    return ((v % 3) + 3) % 3;
}

bool IsUpperLetter(uint32_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 192 && c <= 222);
}

bool IsHexWordChar(uint32_t c)
{
    return c >= 128 || std::iswalnum(static_cast<wint_t>(c)) != 0;
}

bool IsPunct(uint32_t c)
{
    return c < 128 && std::iswpunct(static_cast<wint_t>(c)) != 0;
}

} // namespace

int64_t zvTextCtrl::HexLineOf(int64_t index)
{
    return LineOfIndex(index);
}

int64_t zvTextCtrl::HexPositionToByte(int64_t p, bool nextByte)
{
    wxMutexLocker lock(textCtrlMutex());
    const int64_t columns = std::max<int64_t>(1, m_hexColumns);
    const int64_t line = HexLineOf(p);
    const int64_t x = p - LineStart(line, false);
    int64_t result;
    if (x < m_hexTextColumn) {
        const int64_t cx = std::max<int64_t>(x, m_hexFirstColumn) - m_hexFirstColumn;
        result = line * columns + cx / 3;
        if (cx % 3 == 2 && nextByte)
            ++result;
    } else {
        result = line * columns + std::min(columns - 1, x - m_hexTextColumn - 2);
    }
    return result < 0 ? 0 : result;
}

int64_t zvTextCtrl::HexByteToPosition(int64_t b)
{
    wxMutexLocker lock(textCtrlMutex());
    if (b < 0)
        b = 0;
    const int64_t columns = std::max<int64_t>(1, m_hexColumns);
    const int64_t k = b % columns;
    const int64_t start = LineStart(std::min(b / columns, UsedLineCount() - 1), false);
    if (m_hexTextSide)
        return std::min(start + m_hexTextColumn + 2 + k, m_textLength);
    return std::min(start + m_hexFirstColumn + 3 * k, m_hexLastIndex);
}

void zvTextCtrl::HexRangeToBytes(int64_t& start, int64_t& end)
{
    const bool ordered = end >= start;
    start = HexPositionToByte(start, ordered);
    end = HexPositionToByte(end, ordered);
}

void zvTextCtrl::SetHexLayout(int64_t columns, int64_t firstColumn)
{
    m_hexColumns = columns;
    m_hexFirstColumn = firstColumn;
    UpdateColoursAndHexLayout();
}

void zvTextCtrl::UpdateColoursAndHexLayout()
{
    // No theme selection colours yet: the system's.
    m_selColour = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    m_selTextColour = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    m_selBrush = wxBrush(m_selColour, wxBRUSHSTYLE_SOLID);
    if (!m_hexMode)
        return;
    // The view hands over the bytes per line and the address width
    // (SetHexLayout); out-of-range values must not break the arithmetic.
    if (m_hexColumns < 1 || m_hexColumns > 1024)
        m_hexColumns = 16;
    if (m_hexFirstColumn < 11)
        m_hexFirstColumn = 11;
    m_hexTextColumn = 3 * m_hexColumns + m_hexFirstColumn;
    const bool side = m_hexTextSide;
    m_hexTextSide = false;
    wxMutexLocker lock(textCtrlMutex());
    const int64_t lastByte = HexPositionToByte(m_textLength, false);
    const int64_t lastLine = std::max<int64_t>(0, m_lineCount - 1);
    m_hexLastIndex = LineStart(lastLine, false) + m_hexFirstColumn + 3 * (lastByte % m_hexColumns);
    m_hexTextSide = side;
}

int64_t zvTextCtrl::HexStepFrom(int64_t i, int n)
{
    wxMutexLocker lock(textCtrlMutex());
    const int64_t columns = std::max<int64_t>(1, m_hexColumns);
    const int64_t line = HexLineOf(i);
    const int64_t start = LineStart(line, false);
    const int64_t x = i - start;
    const int64_t y = x + n;
    const int64_t F = m_hexFirstColumn;
    const int64_t s = Mod3(y - F) == 2 ? 1 : 0;
    const int64_t lastLine = std::max<int64_t>(0, m_lineCount - 1);
    if (n < 0) {
        if (m_hexTextSide) {
            if (i >= m_textLength)
                return m_textLength - 1 - i;
            if (y > m_hexTextColumn + 1)
                return n;
            if (line == 0)
                return n + y - m_hexTextColumn;
            const int64_t prev = LineStart(line - 1, false) + LineLength(line - 1, false) - 1;
            return prev - i;
        }
        if (i + n - s > m_hexLastIndex)
            return m_hexLastIndex - i;
        if (y - s > F - 1)
            return n - s;
        if (line == 0)
            return F - x;
        return LineStart(line - 1, false) + F + 3 * columns - 2 - i;
    }
    if (!m_hexTextSide) {
        int64_t step = y + s <= F - 1 ? F - x : n + s;
        step = std::min(step, m_hexLastIndex - i);
        if (y + s < m_hexTextColumn)
            return step;
        if (line >= lastLine)
            return step - 2;
        return LineStart(line + 1, false) + F - i;
    }
    if (i + n >= m_textLength)
        return m_textLength - 1 - i;
    if (y < LineLength(line, false))
        return n;
    if (line >= lastLine)
        return 0;
    return LineStart(line + 1, false) + m_hexTextColumn + 2 - i;
}

int64_t zvTextCtrl::HexStep(int n)
{
    if (m_carets.empty())
        return 0;
    return HexStepFrom(m_carets.front().index, n < 0 ? -1 : 1);
}

bool zvTextCtrl::HexArrowKey(int keyCode)
{
    if (!m_hexMode || m_carets.empty() || (keyCode != WXK_LEFT && keyCode != WXK_RIGHT))
        return false;
    Caret& caret = m_carets.front();
    wxMutexLocker lock(textCtrlMutex());
    const int64_t line = HexLineOf(caret.index);
    const int64_t column = caret.index - LineStart(line, false);
    if (keyCode == WXK_LEFT) {
        if (column > LineLength(line, false))
            return false;
        if (caret.index == m_hexFirstColumn)
            return true;
        if (m_dragDropActive) {
            if (column == 0 && line > 0 && !EditorSettings().noLeftCursorToPrevLine)
                caret.index = int32_t(LineStart(line - 1, false) + LineLength(line - 1, false));
            return true;
        }
        caret.index = int32_t(std::max<int64_t>(0, caret.index + HexStepFrom(caret.index, -1)));
        return true;
    }
    if (m_dragDropActive || caret.index >= m_textLength)
        return true;
    caret.index = int32_t(std::max<int64_t>(0, caret.index + HexStepFrom(caret.index, 1)));
    return true;
}

int64_t zvTextCtrl::HexBytesOnLine(int64_t line)
{
    const int64_t columns = std::max<int64_t>(1, m_hexColumns);
    const int64_t lastLine = std::max<int64_t>(0, m_lineCount - 1);
    if (line < lastLine)
        return columns;
    // the last row ends where the last byte does
    const int64_t lastX = m_hexLastIndex - LineStart(lastLine, false);
    return std::clamp<int64_t>((lastX - m_hexFirstColumn) / 3, 0, columns);
}

bool zvTextCtrl::HexLineEdge(bool toStart, bool past)
{
    if (m_carets.empty())
        return true;
    Caret& caret = m_carets.front();
    wxMutexLocker lock(textCtrlMutex());
    const int64_t columns = std::max<int64_t>(1, m_hexColumns);
    const int64_t line = HexLineOf(caret.index);
    const int64_t start = LineStart(line, false);
    int64_t target;
    if (toStart) {
        target = start + (m_hexTextSide ? m_hexTextColumn + 2 : m_hexFirstColumn);
    } else if (m_hexTextSide) {
        const int64_t end = start + LineLength(line, false);
        target = past ? end : end - 1;
        target = std::max<int64_t>(target, caret.index);
    } else {
        const int64_t bytes = std::max<int64_t>(1, HexBytesOnLine(line));
        target = start + m_hexFirstColumn + 3 * (bytes - 1);
        if (past)
            target += 2;
        target = std::min(target, std::max<int64_t>(m_hexLastIndex, start + m_hexFirstColumn));
    }
    caret.index = int32_t(std::clamp<int64_t>(target, 0, m_textLength));
    return true;
}

bool zvTextCtrl::HexWordMove(bool forward)
{
    if (m_carets.empty())
        return true;
    Caret& caret = m_carets.front();
    wxMutexLocker lock(textCtrlMutex());
    const int64_t columns = std::max<int64_t>(1, m_hexColumns);
    int64_t i = caret.index;
    if (!m_hexTextSide) {
        const int64_t line = HexLineOf(i);
        const int64_t start = LineStart(line, false);
        const int64_t F = m_hexFirstColumn;
        const int64_t x = std::max<int64_t>(i - start, F);
        const int64_t k = std::min((x - F) / 3, columns - 1);
        if (forward) {
            int64_t target = start + F + 3 * (k + 1);
            if (k + 1 >= columns)
                target = line + 1 < m_lineCount ? LineStart(line + 1, false) + F : m_hexLastIndex;
            i = std::min(target, m_hexLastIndex);
        } else {
            int64_t target;
            if (i - start > F + 3 * k)
                target = start + F + 3 * k;  // inside a group: to its first digit
            else if (k > 0)
                target = start + F + 3 * (k - 1);
            else if (line > 0)
                target = LineStart(line - 1, false) + F + 3 * (columns - 1);
            else
                target = F;
            i = std::max<int64_t>(target, std::min<int64_t>(F, m_textLength));
        }
        caret.index = int32_t(i);
        return true;
    }

    const bool camel = EditorSettings().stopAtCamelCase;
    const bool stopUnderscore = EditorSettings().stopAtUnderscore;
    const int64_t first = std::min<int64_t>(m_hexTextColumn + 2, m_textLength);
    auto at = [&](int64_t p) -> uint32_t { return p >= 0 && p < m_textLength ? uint32_t(m_text[p]) : 0; };
    auto word = [&](uint32_t c) { return IsHexWordChar(c) || (c == '_' && !stopUnderscore); };
    // one step; false when the caret cannot move on
    auto step = [&](int n) {
        const int64_t d = HexStepFrom(i, n);
        if (d == 0)
            return false;
        i += d;
        return true;
    };
    if (forward) {
        const int64_t from = i;
        if (camel) {
            while (IsUpperLetter(at(i)) && step(1)) {
            }
        } else {
            while (word(at(i)) && step(1)) {
            }
        }
        if (i == from) {
            while (IsPunct(at(i)) && at(i) != '_' && step(1)) {
            }
        }
        const bool afterWord = i != from;
        for (;;) {
            const uint32_t c = at(i);
            if (camel && afterWord ? (IsUpperLetter(c) || !IsHexWordChar(c)) : IsHexWordChar(c))
                break;
            if (IsPunct(c) || c == 10 || c == 13 || (c == '_' && !stopUnderscore))
                break;
            if (!step(1))
                break;
        }
    } else {
        if (i <= first) {
            caret.index = int32_t(first);
            return true;
        }
        if (!step(-1)) {
            caret.index = int32_t(i);
            return true;
        }
        while (i > first && (std::iswspace(wint_t(at(i))) || at(i) == 10 || at(i) == 13) && step(-1)) {
        }
        // then the run of word characters (with camel case: back to its
        // capital) or of punctuation; the caret stops on its first character
        const bool wordRun = word(at(i));
        const bool punctRun = !wordRun && IsPunct(at(i));
        while ((wordRun || punctRun) && i > first) {
            if (wordRun && camel && IsUpperLetter(at(i)))
                break;
            const int64_t save = i;
            if (!step(-1))
                break;
            const uint32_t p = at(i);
            if (wordRun ? !word(p) : (!IsPunct(p) || (p == '_' && stopUnderscore))) {
                i = save;
                break;
            }
        }
        i = std::max(i, first);
    }
    caret.index = int32_t(std::clamp<int64_t>(i, 0, m_textLength));
    return true;
}

// ---- hex caret, selection and byte edits --------------------------------------------------------

namespace {

bool IsCellSeparator(int64_t column, int64_t firstCell)
{
    return column >= firstCell && Mod3(column - firstCell) == 2;
}

} // namespace

void zvTextCtrl::AlignHexSelectionIfHex()
{
    if (m_hexMode)
        AlignHexSelection();
}

void zvTextCtrl::AlignHexSelection()
{
    if (m_carets.empty() || m_dragTextPending)
        return;
    Caret& c = m_carets.front();
    if (!(c.selStart >= 0 && c.selStart < c.selEnd && c.selEnd <= m_textLength))
        return;
    wxMutexLocker lock(textCtrlMutex());
    const int64_t columns = std::max<int64_t>(1, m_hexColumns);
    const int64_t firstCell = m_hexFirstColumn;
    const int64_t lowest = m_hexTextSide ? m_hexTextColumn + 2 : firstCell;
    const int64_t highest = m_hexTextSide ? m_hexTextColumn + 2 + columns : m_hexTextColumn - 1;
    auto columnOf = [&](int64_t index) { return index - LineStart(HexLineOf(index), false); };

    // The moving end into the part the caret is on.
    const bool anchorAtStart = c.anchor == c.selStart;
    int64_t moving = anchorAtStart ? c.selEnd : c.selStart;
    const int64_t lineStart = LineStart(HexLineOf(moving), false);
    moving = std::max(moving, lineStart);
    const int64_t g = moving - lineStart;
    if (g < lowest || g > highest) {
        moving = lineStart + std::clamp(g, lowest, highest);
        moving = std::clamp<int64_t>(moving, 0, m_textLength);
        if (anchorAtStart)
            c.selEnd = int32_t(moving);
        else
            c.selStart = int32_t(moving);
        c.index = int32_t(moving);
        c.displayColumn = int32_t(moving - lineStart);
        PlaceCaret(c.index, true, false, c);
    }

    // On the hex side the anchor stands on a cell boundary.
    if (!m_hexTextSide) {
        const int64_t h = Mod3(columnOf(c.anchor) - firstCell);
        const bool isStart = c.anchor == c.selStart;
        int64_t step = 0;
        if (h == 1)
            step = isStart ? -1 : 1;
        else if (h == 2 && isStart)
            step = 1;
        else if (h == 0 && !isStart)
            step = -1;
        if (step != 0) {
            const int64_t moved = std::clamp<int64_t>(c.anchor + step, 0, m_textLength);
            if (isStart)
                c.selStart = int32_t(moved);
            else
                c.selEnd = int32_t(moved);
            c.anchor = int32_t(moved);
        }
    }

    // The same bytes on the other side of the row, for the painter.
    const int64_t s = c.selStart;
    const int64_t e = c.selEnd;
    const int64_t cs = columnOf(s);
    const int64_t ce = columnOf(e);
    const int64_t t = m_hexTextColumn;
    int64_t from = 0;
    int64_t to = 0;
    if (!m_hexTextSide) {
        from = s - cs + t + 2 + (cs - firstCell + 1) / 3;
        to = e - ce + t + 2 + (ce - firstCell + 1) / 3;
        if (from == to)
            to += 1;
    } else {
        from = s + 2 * cs - 3 * t + firstCell - 6;
        to = e + 2 * ce - 3 * t + firstCell - 6;
        if (from < to)
            to -= 1;  // the separator after the last cell is not covered
        else if (from == to)
            to += 2;
    }
    c.colSelStart = int32_t(from);
    c.colSelEnd = int32_t(to);
}

void zvTextCtrl::FitToHexLayout(int64_t& from, int64_t& to)
{
    if (!m_hexMode)
        return;
    wxMutexLocker lock(textCtrlMutex());
    const int64_t columns = std::max<int64_t>(1, m_hexColumns);
    const int64_t firstCell = m_hexFirstColumn;
    const bool range = from != to;
    auto fit = [&](int64_t index, bool isEnd) {
        index = std::clamp<int64_t>(index, 0, m_textLength);
        const int64_t line = HexLineOf(index);
        const int64_t start = LineStart(line, false);
        int64_t column = index - start;
        if (m_hexTextSide) {
            const int64_t first = m_hexTextColumn + 2;
            column = std::clamp(column, first, first + std::min(columns, LineLength(line, false) - first));
        } else {
            column = std::clamp<int64_t>(column, firstCell, m_hexTextColumn - 1);
            const int64_t h = Mod3(column - firstCell);
            if (h == 2 && (!range || !isEnd))
                ++column;  // off a separator onto the next cell
            else if (h == 1 && range)
                column += isEnd ? 1 : -1;  // a range covers whole cells
            if (column > m_hexTextColumn - 1)
                column = m_hexTextColumn - 2;
        }
        index = std::clamp<int64_t>(start + column, 0, m_textLength);
        if (!m_hexTextSide && !(range && isEnd))
            index = std::min(index, std::max<int64_t>(m_hexLastIndex, 0));
        return index;
    };
    const bool forward = from <= to;
    int64_t lo = fit(forward ? from : to, false);
    int64_t hi = range ? fit(forward ? to : from, true) : lo;
    hi = std::max(hi, lo);
    from = forward ? lo : hi;
    to = forward ? hi : lo;
}

void zvTextCtrl::PlaceMainCaretAtIndex(int64_t& index)
{
    if (m_carets.empty())
        m_carets.emplace_back();
    Caret& c = m_carets.front();
    index = std::clamp<int64_t>(index, 0, m_textLength);
    auto collapse = [&](int64_t at) { c.index = c.anchor = c.selStart = c.selEnd = int32_t(at); };
    if (!m_hexMode) {
        collapse(index);
        return;
    }
    m_layoutReady = 1;
    {
        wxMutexLocker lock(textCtrlMutex());
        m_hexTextSide = index - LineStart(HexLineOf(index), false) >= m_hexTextColumn;
    }
    collapse(index);
    int64_t to = index;
    FitToHexLayout(index, to);
    collapse(index);
    SetCaretSelection(index, index, 0, true, true, false);
    index = m_carets.front().anchor;
    NotifyCaretMoved();
}

void zvTextCtrl::ApplyHexEdit(const HexEdit& edit)
{
    if (m_carets.empty())
        return;
    wxMutexLocker lock(textCtrlMutex());
    Caret& c = m_carets.front();
    const int64_t p = c.selStart;
    const int64_t line = HexLineOf(p);
    const int64_t lineStart = LineStart(line, false);
    const int64_t column = p - lineStart;
    const int64_t t = m_hexTextColumn;
    if (edit.textSide != m_hexTextSide) {
        m_hexTextSide = edit.textSide;
        if (!m_updateHold)
            Refresh(false);
    }
    bool changed = false;
    auto put = [&](int64_t at, wchar_t ch) {
        if (at < 0 || at >= m_textLength)
            return;
        if (m_text[size_t(at)] != ch) {
            m_text[size_t(at)] = ch;
            changed = true;
        }
    };
    int64_t mirrored = -1;
    bool onFirstDigit = false;
    if (m_hexTextSide) {
        put(p, edit.character);
        const int64_t hex = p + 2 * column - 3 * t + m_hexFirstColumn - 6;
        put(hex, edit.digits[0]);
        put(hex + 1, edit.digits[1]);
    } else {
        onFirstDigit = Mod3(column - m_hexFirstColumn) == 0;
        const int64_t first = onFirstDigit ? p : p - 1;
        put(first, edit.digits[0]);
        put(first + 1, edit.digits[1]);
        mirrored = p + (column - m_hexFirstColumn + 1) / 3 + t - column + 2;
        put(mirrored, edit.character);
    }
    if (changed)
        SetChanged(true);

    if (!m_hexTextSide && edit.moveKind != 0) {
        const int64_t e = p;
        const int64_t b = c.selEnd;
        // Whether the caret stood on a second digit: the separator follows.
        const int64_t f = IsCellSeparator(column + 1, m_hexFirstColumn) ? 1 : 0;
        int64_t from = e;
        int64_t to = b;
        bool noScroll = false;
        if (edit.moveKind == 1) {
            if (onFirstDigit) {
                from = to = e + 1;
                noScroll = true;
            } else {
                noScroll = b >= e;
            }
        } else if (edit.moveKind == 2) {
            from = e - f;
            to = f ? e - 1 : b;
            noScroll = f || b >= e;
        } else {
            from = e - f;
            to = b + (f ? 0 : 1) + (mirrored < m_textLength - 1 ? 2 : 0);
            noScroll = to >= from;
        }
        from = std::clamp<int64_t>(from, 0, m_textLength);
        to = std::clamp<int64_t>(to, 0, m_textLength);
        SetCaretSelection(from, to, 0, noScroll, true, false);
    }
    MarkRowsDirty(HexLineOf(m_carets.front().index), 1);
    MarkRowsDirty(line, 1);
    RepaintVisibleLines();
}
