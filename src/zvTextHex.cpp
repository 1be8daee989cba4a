// Hex mode of a control: the loaded text is a dump of the document's bytes,
// one logical line per row of m_hexColumns bytes:
//   columns 0-10 address, 11+3k and 12+3k the digits of byte k, 13+3k a
//   separator, 3C+13+k the character of byte k.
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
        const int64_t cx = std::max<int64_t>(x, 11) - 11;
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
        return std::min(start + 3 * columns + 13 + k, m_textLength);
    return std::min(start + 11 + 3 * k, m_hexLastIndex);
}

void zvTextCtrl::HexRangeToBytes(int64_t& start, int64_t& end)
{
    const bool ordered = end >= start;
    start = HexPositionToByte(start, ordered);
    end = HexPositionToByte(end, ordered);
}

void zvTextCtrl::UpdateColoursAndHexLayout()
{
    // No theme selection colours yet: the system's.
    m_selColour = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    m_selTextColour = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    m_selBrush = wxBrush(m_selColour, wxBRUSHSTYLE_SOLID);
    if (!m_hexMode)
        return;
    long columns = 16;
    zvConfig::Get()->ReadValue("Settings", "Hex Columns", "16", false).ToLong(&columns);
    // A bad setting must not break the dump's arithmetic.
    if (columns < 1 || columns > 1024)
        columns = 16;
    m_hexColumns = columns;
    m_hexTextColumn = 3 * m_hexColumns + 11;
    const bool side = m_hexTextSide;
    m_hexTextSide = false;
    wxMutexLocker lock(textCtrlMutex());
    const int64_t lastByte = HexPositionToByte(m_textLength, false);
    const int64_t lastLine = std::max<int64_t>(0, m_lineCount - 1);
    m_hexLastIndex = LineStart(lastLine, false) + 11 + 3 * (lastByte % m_hexColumns);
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
    const int64_t s = Mod3(y - 11) == 2 ? 1 : 0;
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
        if (y - s > 10)
            return n - s;
        if (line == 0)
            return 11 - x;
        return LineStart(line - 1, false) + 3 * columns + 9 - i;
    }
    if (!m_hexTextSide) {
        int64_t step = y + s <= 10 ? 11 - x : n + s;
        step = std::min(step, m_hexLastIndex - i);
        if (y + s < m_hexTextColumn)
            return step;
        if (line >= lastLine)
            return step - 2;
        return LineStart(line + 1, false) + 11 - i;
    }
    if (i + n >= m_textLength)
        return m_textLength - 1 - i;
    if (y < LineLength(line, false))
        return n;
    if (line >= lastLine)
        return 0;
    return LineStart(line + 1, false) + 3 * columns + 13 - i;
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
        if (caret.index == 11)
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
    return std::clamp<int64_t>((lastX - 11) / 3, 0, columns);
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
        target = start + (m_hexTextSide ? 3 * columns + 13 : 11);
    } else if (m_hexTextSide) {
        const int64_t end = start + LineLength(line, false);
        target = past ? end : end - 1;
        target = std::max<int64_t>(target, caret.index);
    } else {
        const int64_t bytes = std::max<int64_t>(1, HexBytesOnLine(line));
        target = start + 11 + 3 * (bytes - 1);
        if (past)
            target += 2;
        target = std::min(target, std::max<int64_t>(m_hexLastIndex, start + 11));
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
        const int64_t x = std::max<int64_t>(i - start, 11);
        const int64_t k = std::min((x - 11) / 3, columns - 1);
        if (forward) {
            int64_t target = start + 11 + 3 * (k + 1);
            if (k + 1 >= columns)
                target = line + 1 < m_lineCount ? LineStart(line + 1, false) + 11 : m_hexLastIndex;
            i = std::min(target, m_hexLastIndex);
        } else {
            int64_t target;
            if (i - start > 11 + 3 * k)
                target = start + 11 + 3 * k;  // inside a group: to its first digit
            else if (k > 0)
                target = start + 11 + 3 * (k - 1);
            else if (line > 0)
                target = LineStart(line - 1, false) + 11 + 3 * (columns - 1);
            else
                target = 11;
            i = std::max<int64_t>(target, std::min<int64_t>(11, m_textLength));
        }
        caret.index = int32_t(i);
        return true;
    }

    const bool camel = EditorSettings().stopAtCamelCase;
    const bool stopUnderscore = EditorSettings().stopAtUnderscore;
    const int64_t first = std::min<int64_t>(3 * columns + 13, m_textLength);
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
