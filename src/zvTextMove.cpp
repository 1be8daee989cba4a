// Keyboard caret movement of a control: arrows, pages, Home and End, word
// and word-end moves, the line-scroll commands and the next/previous-line
// commands. Moves stay inside the loaded text; crossing the segment's edges
// is the view's business (it reads the returned scroll amount).
#include "zvTextCtrl.h"

#include <wx/dcclient.h>

#include <algorithm>
#include <cwctype>

#include "zvView.h"

namespace {

// Command ids passed in place of key codes.
constexpr int kScrollUpLine = 31331;
constexpr int kScrollDownLine = 31332;
constexpr int kNextLine = 31350;
constexpr int kPrevLine = 31352;

bool IsUpperLetter(uint32_t c)
{
    return (c >= 65 && c <= 90) || (c >= 192 && c <= 222);
}

bool IsAlnum(uint32_t c)
{
    return std::iswalnum(static_cast<wint_t>(c)) != 0;
}

bool IsPunct(uint32_t c)
{
    return std::iswpunct(static_cast<wint_t>(c)) != 0;
}

bool IsSpace(uint32_t c)
{
    return std::iswspace(static_cast<wint_t>(c)) != 0;
}

} // namespace

// ---- the moves' use of the placement layer --------------------------------------------------------
// Every move places the caret through PlaceCaret / PlaceCaretAtX and ends in
// FinishCaretMove; these helpers only gather what the moves share.

namespace {

// The extend argument of a move holds for that move only.
struct ExtendScope {
    bool& flag;
    bool saved;
    ExtendScope(bool& f, bool extend) : flag(f), saved(f)
    {
        if (extend)
            flag = true;
    }
    ~ExtendScope() { flag = saved; }
};

} // namespace

int64_t zvTextCtrl::MoveTextLeft() const
{
    return m_renderer.m_gutterWidth + 2;
}

int64_t zvTextCtrl::MovePixels(int64_t columns) const
{
    // before the fonts are measured a column counts one pixel
    return ColumnsToPixels(1) > 0 ? ColumnsToPixels(columns) : columns;
}

Caret& zvTextCtrl::BeginMove(int caret)
{
    // Edits may have left the line data behind: rebuild it from the index,
    // without scrolling. A caret in virtual space keeps its x and columns.
    Caret& c = CaretAt(caret);
    if (c.virtualColumns > 0) {
        PlaceCaret(c.index, true, false, c, c.x);
    } else {
        PlaceCaret(c.index, true, false, c, -1);
        c.displayColumn = int32_t(CappedDisplayColumn(c.column, c.line));
    }
    return c;
}

void zvTextCtrl::MoveToLineAtX(int caret, int64_t line)
{
    Caret& c = CaretAt(caret);
    c.line = line;
    PlaceCaretAtX(c.x, caret);
    // the index at that x, clamped to the new line's length
    const int64_t inText = std::clamp<int64_t>(c.column - c.virtualColumns, 0, c.lineLength);
    c.index = int32_t(c.lineStart + inText);
}

void zvTextCtrl::EndMove(int caret, bool recompute, bool ensureVisible, const Caret& before)
{
    Caret& c = CaretAt(caret);
    // placed from its index: the caret is inside the text
    if (recompute)
        c.virtualColumns = 0;
    m_caretMoved = 1;
    FinishCaretMove(before.line, before.index, before.x, recompute, caret, ensureVisible);
}

bool zvTextCtrl::IsExtendingSelection() const
{
    return (m_dragging && !m_selectModeSticky) || m_selectExtend || m_selectMode;
}

// ---- key moves ------------------------------------------------------------------------------------

void zvTextCtrl::CollapseSelectionForKey(int key, int caret)
{
    Caret& c = CaretAt(caret);
    if (IsExtendingSelection() || m_selectionKept || !HasSelection(c))
        return;
    if (EditorSettings().cursorOffSelection)
        return;
    if (key != WXK_LEFT && key != WXK_RIGHT && LineOfIndex(c.index) == LineOfIndex(c.anchor))
        return;
    const bool backKey = key == WXK_HOME || key == WXK_LEFT || key == WXK_UP || key == WXK_PAGEUP;
    const bool forwardKey = key == WXK_RIGHT || key == WXK_END || key == WXK_DOWN || key == WXK_PAGEDOWN;
    if ((c.index > c.anchor && backKey) || (c.index < c.anchor && forwardKey)) {
        std::swap(c.anchor, c.index);
        std::swap(c.colSelStart, c.colSelEnd);
        c.preferredColumn = -1;
        PlaceCaret(c.index, true, false, c, -1);
        c.displayColumn = int32_t(CappedDisplayColumn(c.column, c.line));
        NotifyCaretMoved();
    }
}

bool zvTextCtrl::IsInsideTemplateField(int64_t index) const
{
    if (m_placeholders.groups.empty())
        return true;
    const size_t current = size_t(std::max<int64_t>(0, m_placeholders.current));
    if (current >= m_placeholders.groups.size())
        return true;
    for (const auto& field : m_placeholders.groups[current]) {
        const int64_t a = m_placeholders.base + field.first;
        if (index >= a && index <= a + field.second)
            return true;
    }
    return false;
}

void zvTextCtrl::SendLineScroll(bool down)
{
    wxScrollWinEvent event(down ? wxEVT_SCROLLWIN_LINEDOWN : wxEVT_SCROLLWIN_LINEUP, down ? 1 : -1, wxVERTICAL);
    event.SetEventObject(this);
    GetEventHandler()->ProcessEvent(event);
}

int64_t zvTextCtrl::MoveByKey(int key, bool extend, bool wrapToNextLine, int caret, bool viewDrivesScroll)
{
    wxMutexLocker lock(textCtrlMutex());
    const EditorSettingsCache& settings = EditorSettings();
    const int64_t maxColumns = settings.maxVisualLineLength - 1;
    Caret& c = CaretAt(caret);
    const Caret before = c;
    const bool templateFields = m_placeholders.mode == 1;
    if (templateFields && key != WXK_LEFT && key != WXK_RIGHT)
        return 0;
    const bool extending = extend || IsExtendingSelection();
    ExtendScope scope(m_selectExtend, extend);

    if (HasSelection(c) && !extending)
        CollapseSelectionForKey(key, caret);
    BeginMove(caret);
    const bool selectionFree =
        extending || settings.cursorOffSelection || m_selectionKept || !HasSelection(c);
    const int64_t cw = std::max<int64_t>(1, MovePixels(1));
    const int64_t lastLine = UsedLineCount() - 1;
    const int64_t top = m_renderer.m_topLine;
    const int64_t rows = std::max<int64_t>(1, m_renderer.m_visibleRows);
    bool recompute = true;
    bool refused = false;
    int64_t result = 0;

    switch (key) {
    case WXK_LEFT: {
        c.preferredColumn = -1;
        if (c.index == 0 && c.virtualColumns == 0)
            break;
        if (!selectionFree)
            break;
        if (m_hexMode && HexArrowKey(WXK_LEFT))
            break;
        if (StepVirtualLeft(c)) {
            recompute = false;
        } else if (c.index > c.lineStart) {
            --c.index;
        } else if (!settings.noLeftCursorToPrevLine) {
            int64_t line = c.line;
            if (StepVisibleLine(false, line))
                c.index = int32_t(LineStart(line, false) + LineLength(line, false));
        }
        break;
    }
    case WXK_RIGHT: {
        c.preferredColumn = -1;
        if (c.displayColumn > maxColumns + 1 || !selectionFree)
            break;
        if (m_hexMode && HexArrowKey(WXK_RIGHT))
            break;
        if (c.virtualColumns == 0 && c.index < c.lineStart + c.lineLength) {
            c.index = int32_t(std::min<int64_t>(c.index + 1, m_textLength));
            break;
        }
        const bool toNextLine = (!settings.cursorBeyondLineEnd || wrapToNextLine || extend) &&
                                !(m_columnMode && extending);
        int64_t line = c.line;
        if (toNextLine) {
            if (StepVisibleLine(true, line))
                c.index = int32_t(LineStart(line, false));
            break;
        }
        const int64_t areaRight = m_clientWidth - 1 - (m_mapShown ? m_mapWidth : 0);
        if (m_wordWrap && m_wrapAtColumn != 1 && c.x - m_renderer.m_scrollX + cw >= areaRight) {
            if (StepVisibleLine(true, line))
                c.index = int32_t(LineStart(line, false));
        } else if (c.column < maxColumns) {
            ++c.virtualColumns;
            ++c.column;
            ++c.displayColumn;
            c.x += int32_t(cw);
            recompute = false;
        }
        break;
    }
    case WXK_UP:
    case kPrevLine: {
        if (c.line == 0) {
            if (c.index != 0 && ((extending && !m_columnMode) || key == kPrevLine))
                c.index = 0;
            break;
        }
        int64_t line = c.line;
        if (!StepVisibleLine(false, line))
            break;
        const bool firstRow = VisibleLinesBetween(c.line, top) == 0;
        MoveToLineAtX(caret, line);
        recompute = false;
        if (firstRow) {
            if (!viewDrivesScroll)
                SendLineScroll(false);
            result = -1;
        }
        break;
    }
    case WXK_DOWN:
    case kNextLine: {
        if (c.line >= lastLine) {
            if ((extending && !m_columnMode) || key == kNextLine)
                c.index = int32_t(c.lineStart + c.lineLength);
            break;
        }
        if (c.lineStart + c.lineLength + TerminatorLength(c.line) > m_textLength)
            break;
        int64_t line = c.line;
        if (!StepVisibleLine(true, line))
            break;
        const bool lastRow = VisibleLinesBetween(c.line, top) == rows - 1;
        MoveToLineAtX(caret, line);
        recompute = false;
        if (lastRow) {
            if (!viewDrivesScroll)
                SendLineScroll(true);
            result = 1;
        }
        break;
    }
    case WXK_PAGEUP:
    case WXK_PAGEDOWN: {
        const bool down = key == WXK_PAGEDOWN;
        int64_t line = c.line;
        if (!PageVisibleLines(down, line))
            break;
        MoveToLineAtX(caret, line);
        recompute = false;
        result = down ? rows : -rows;
        const bool segmentEdge = down ? m_segmentAtDocumentEnd != 0 : m_segmentAtTextStart != 0;
        if (segmentEdge && line >= top && line <= m_renderer.m_bottomLine)
            result = 0;
        if (!viewDrivesScroll && m_caretOnScreen && result != 0)
            ScrollLines(int(result));
        break;
    }
    case kScrollUpLine: {
        if (top == 0)
            break;
        int64_t line = c.line;
        if (line < top)
            line = top - 1;
        else if (line >= top + rows - 1)
            line = std::max<int64_t>(0, top + rows - 2);
        if (line != c.line) {
            m_pendingRepaint |= 1;
            MoveToLineAtX(caret, line);
            recompute = false;
        }
        if (!viewDrivesScroll)
            SendLineScroll(false);
        result = -1;
        break;
    }
    case kScrollDownLine: {
        if (top >= lastLine)
            break;
        int64_t line = c.line;
        if (line > m_renderer.m_bottomLine)
            line = m_renderer.m_bottomLine + 1;
        else if (line <= top)
            line = top + 1;
        line = std::min(line, lastLine);
        const int32_t column = c.column;
        MoveToLineAtX(caret, line);
        c.index = int32_t(c.lineStart + std::min<int64_t>(column, c.lineLength));
        recompute = true;
        if (!viewDrivesScroll)
            SendLineScroll(true);
        result = 1;
        break;
    }
    default:
        refused = true;
        break;
    }

    if (templateFields && !IsInsideTemplateField(c.index)) {
        c = before;
        return 0;
    }
    if (refused)
        return 0;
    if (result == 0 && !viewDrivesScroll && !m_noAutoScroll)
        result = EnsureCaretLineVisible(true);
    EndMove(caret, recompute, (result == 0 || m_noAutoScroll) && !m_updateHold, before);
    return result;
}

bool zvTextCtrl::MoveHomeEnd(bool home, bool extend, int caret, bool absolute)
{
    wxMutexLocker lock(textCtrlMutex());
    const EditorSettingsCache& settings = EditorSettings();
    ExtendScope scope(m_selectExtend, extend);
    Caret& c = CaretAt(caret);
    if (HasSelection(c) && !IsExtendingSelection())
        CollapseSelectionForKey(home ? WXK_HOME : WXK_END, caret);
    const Caret before = c;
    BeginMove(caret);
    bool recompute = true;
    if (m_hexMode) {
        HexLineEdge(home, extend);
    } else if (home) {
        c.preferredColumn = -1;
        const int64_t start = c.lineStart;
        int64_t target = start;
        if (!settings.absoluteHome && !absolute) {
            int64_t first = start;
            const int64_t end = start + c.lineLength;
            while (first < end && IsSpace(uint32_t(m_text[size_t(first)])))
                ++first;
            // smart home: the first non-blank, or the line start from there
            if (first < end && c.index != first)
                target = first;
        }
        c.index = int32_t(target);
        c.virtualColumns = 0;
    } else {
        // the line edge sets index, x and columns; the line data is rebuilt
        // from the index only in column mode
        MoveCaretToLineEdge(false, caret);
        recompute = m_columnMode;
    }
    EndMove(caret, recompute, !m_updateHold, before);
    return true;
}

bool zvTextCtrl::MoveWord(bool right, bool extend, int caret)
{
    return MoveWordOrEnd(right, extend, caret, false);
}

bool zvTextCtrl::MoveWordEnd(bool right, bool extend, int caret)
{
    return MoveWordOrEnd(right, extend, caret, true);
}

bool zvTextCtrl::MoveWordOrEnd(bool right, bool extend, int caret, bool wordEnd)
{
    wxMutexLocker lock(textCtrlMutex());
    ExtendScope scope(m_selectExtend, extend);
    const Caret before = CaretAt(caret);
    Caret& c = BeginMove(caret);
    const bool recompute = wordEnd ? StepWordEnd(c, right) : StepWord(c, right);
    EndMove(caret, recompute, !m_updateHold, before);
    return true;
}

bool zvTextCtrl::StepVirtualLeft(Caret& c)
{
    if (c.virtualColumns <= 0)
        return false;
    --c.virtualColumns;
    --c.column;
    --c.displayColumn;
    c.x -= int32_t(std::max<int64_t>(1, MovePixels(1)));
    return true;
}

bool zvTextCtrl::StepWord(Caret& c, bool right)
{
    const EditorSettingsCache& settings = EditorSettings();
    const int64_t maxColumns = settings.maxVisualLineLength - 1;
    const int64_t cw = std::max<int64_t>(1, MovePixels(1));
    auto at = [&](int64_t i) { return uint32_t(m_text[size_t(i)]); };
    auto word = [&](uint32_t ch) {
        return IsAlnum(ch) || ch > 127 || (ch == '_' && !settings.stopAtUnderscore);
    };
    auto blank = [&](uint32_t ch) {
        return ch <= 127 && !IsAlnum(ch) && !IsPunct(ch) && ch != 13 && ch != 10;
    };
    if (m_hexMode) {
        HexWordMove(right);
        return true;
    }
    if (right) {
        const int64_t end = c.lineStart + c.lineLength;
        int64_t i = c.index;
        if (c.displayColumn > maxColumns + 1)
            return true;
        if (i < end && c.virtualColumns == 0) {
            const int64_t from = i;
            if (settings.stopAtCamelCase) {
                while (i < end && IsUpperLetter(at(i)))
                    ++i;
                // the rest of the word, up to the next capital
                while (i < end && word(at(i)) && !IsUpperLetter(at(i)))
                    ++i;
            } else {
                while (i < end && word(at(i)))
                    ++i;
            }
            if (i == from)
                while (i < end && IsPunct(at(i)) && !(word(at(i))))
                    ++i;
            while (i < end && blank(at(i)))
                ++i;
            c.index = int32_t(i);
        } else if (m_columnMode && IsExtendingSelection()) {
            const int64_t areaRight = m_clientWidth - 1 - (m_mapShown ? m_mapWidth : 0);
            int64_t line = c.line;
            if (m_wordWrap && m_wrapAtColumn != 1 && c.x - m_renderer.m_scrollX + cw >= areaRight) {
                if (StepVisibleLine(true, line))
                    c.index = int32_t(LineStart(line, false));
            } else if (c.column < maxColumns) {
                ++c.virtualColumns;
                ++c.column;
                ++c.displayColumn;
                c.x += int32_t(cw);
                return false;
            }
        } else {
            int64_t line = c.line;
            if (StepVisibleLine(true, line))
                c.index = int32_t(LineStart(line, false));
        }
        return true;
    }
    if (StepVirtualLeft(c))
        return false;
    int64_t i = c.index;
    const bool atLineStart = i == c.lineStart;
    // blanks (line ends only from a line start); with camel case also
    // the small letters and digits of a hump
    auto gap = [&](uint32_t ch) {
        if (ch == 13 || ch == 10)
            return atLineStart;
        if (settings.stopAtCamelCase && IsAlnum(ch) && !IsUpperLetter(ch))
            return true;
        return ch <= 127 && !IsAlnum(ch) && !IsPunct(ch);
    };
    while (i > 0 && gap(at(i - 1)))
        --i;
    if (i > 0) {
        const uint32_t ch = at(i - 1);
        if (settings.stopAtCamelCase && IsUpperLetter(ch)) {
            --i;  // the capital that begins the hump
        } else if (word(ch)) {
            while (i > 0 && word(at(i - 1)))
                --i;
        } else if (IsPunct(ch)) {
            while (i > 0 && IsPunct(at(i - 1)) && !word(at(i - 1)))
                --i;
        }
    }
    c.index = int32_t(i);
    return true;
}

bool zvTextCtrl::StepWordEnd(Caret& c, bool right)
{
    const int64_t maxColumns = EditorSettings().maxVisualLineLength - 1;
    auto at = [&](int64_t i) { return uint32_t(m_text[size_t(i)]); };
    // here "_" is not a word character
    auto wordEnd = [&](uint32_t ch) { return IsAlnum(ch) || ch > 127; };
    if (right) {
        int64_t i = c.index;
        if (i < m_textLength && c.displayColumn <= maxColumns + 1) {
            while (i < m_textLength && IsSpace(at(i)))
                ++i;
            const int64_t from = i;
            while (i < m_textLength && wordEnd(at(i)))
                ++i;
            if (i == from)
                while (i < m_textLength && IsPunct(at(i)))
                    ++i;
            c.index = int32_t(i);
        }
        return true;
    }
    if (StepVirtualLeft(c))
        return false;
    if (c.index > 0) {
        const bool atLineStart = c.index == c.lineStart;
        int64_t i = c.index - 1;
        const uint32_t ch = at(i);
        if (IsPunct(ch)) {
            while (i > 0 && IsPunct(at(i - 1)))
                --i;
        } else if (wordEnd(ch)) {
            while (i > 0 && wordEnd(at(i - 1)))
                --i;
        } else {
            ++i;  // nothing of a word: the gap starts at the caret
        }
        auto gap = [&](uint32_t ch) {
            if (ch == 13 || ch == 10)
                return atLineStart;
            return !wordEnd(ch) && !IsPunct(ch);
        };
        while (i > 0 && gap(at(i - 1)))
            --i;
        c.index = int32_t(i);
    }
    return true;
}
