// Carets and their selections: reading and adding carets, hit testing a
// pixel x on a caret's line, line edges, virtual space, and the placement
// layer every caret move goes through (index to line, column and pixels,
// sideways scrolling, ordering and collapsing selections, kept selections,
// shifting carets and match ranges after edits, column mode).
#include "zvTextCtrl.h"

#include <wx/dcclient.h>

#include <algorithm>
#include <new>

#include "common/Log.h"
#include "zvTextEditSupport.h"
#include "zvView.h"

namespace {

// Pixels between the gutter and the first text column of the main text.
constexpr int64_t kTextMargin = 2;
constexpr wchar_t kTab = 0x09;

inline int64_t Clamp64(int64_t v, int64_t lo, int64_t hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

} // namespace

// ---- small shared pieces ----------------------------------------------------------------------

bool zvTextCtrl::IsSelectionKept() const
{
    return m_selectionKept;
}

void zvTextCtrl::SetSelectionKept(bool kept)
{
    m_selectionKept = kept;
}

int64_t zvTextCtrl::CappedDisplayColumn(int64_t column, int64_t line)
{
    return std::min<int64_t>(DisplayColumn(column, line), EditorSettings().maxVisualLineLength);
}

int64_t zvTextCtrl::RowPixels(wxDC& dc, int64_t from, int64_t to)
{
    from = Clamp64(from, 0, m_textLength);
    to = Clamp64(to, from, m_textLength);
    // A row never draws more than the column limit; nothing past it is measured.
    to = std::min(to, from + EditorSettings().maxVisualLineLength);
    if (to <= from)
        return 0;
    return TextWidth(dc, m_text.data() + from, to - from);
}

void zvTextCtrl::PrepareCaretDC(wxDC& dc)
{
    if (m_renderer.m_fonts[0].IsOk())
        dc.SetFont(m_renderer.m_fonts[0]);
}

// ---- reading and adding carets ---------------------------------------------------------------

bool zvTextCtrl::GetCaretSelection(int64_t& start, int64_t& end, int64_t caret, bool whole)
{
    const Caret& c = CaretAt(caret);
    if (IsSelectionKept() && !whole) {
        start = end = c.index;
    } else {
        start = c.selStart;
        end = c.selEnd;
    }
    if (m_hexMode)
        HexRangeToBytes(start, end);
    return c.selStart == c.anchor;
}

bool zvTextCtrl::AddCaret()
{
    try {
        const Caret copy = CaretAt(0);
        m_carets.push_back(copy);
    } catch (const std::exception& e) {
        LogStream(__FILE__, __LINE__, true) << "zvTextCtrl: " << e.what() << std::endl;
        return false;
    }
    return true;
}

wxPoint zvTextCtrl::GetCaretPoint(int64_t caret)
{
    const Caret& c = CaretAt(caret);
    return wxPoint(c.screenX, c.screenY);
}

int64_t zvTextCtrl::GetLogicalDisplayColumn()
{
    wxMutexLocker lock(textCtrlMutex());
    const Caret& c = CaretAt(0);
    int64_t column = c.displayColumn;
    int64_t row = Clamp64(c.line, 0, UsedLineCount() - 1);
    // Each earlier visual line of a wrapped line adds its own width.
    while (row > 0 && m_lines[static_cast<size_t>(row)].continuation) {
        --row;
        column += DisplayColumn(LineLength(row, false), row);
    }
    return column;
}

void zvTextCtrl::GetBlockColumns(int64_t& first, int64_t& last)
{
    const Caret& c = CaretAt(0);
    if (!HasSelection(c)) {
        first = last = c.displayColumn;
        return;
    }
    first = c.colSelStart;
    last = c.colSelEnd;
}

bool zvTextCtrl::HasMultiLineSelection(bool needWidth)
{
    if (!m_columnMode || IsSelectionKept())
        return false;
    wxMutexLocker lock(textCtrlMutex());
    const Caret& c = CaretAt(0);
    if (!HasSelection(c))
        return false;
    if (LineOfIndex(c.selStart) == LineOfIndex(c.selEnd))
        return false;
    return !needWidth || c.colSelStart != c.colSelEnd;
}

// ---- line edges and hit testing --------------------------------------------------------------

void zvTextCtrl::MoveCaretToLineEdge(bool toStart, int64_t caret)
{
    wxClientDC dc(this);
    PrepareCaretDC(dc);
    wxMutexLocker lock(textCtrlMutex());
    Caret& c = CaretAt(caret);
    c.line = Clamp64(c.line, 0, UsedLineCount() - 1);
    c.lineStart = static_cast<int32_t>(LineStart(c.line, false));
    c.lineLength = static_cast<int32_t>(LineLength(c.line, false));
    c.index = c.lineStart;
    c.virtualColumns = 0;
    c.x = static_cast<int32_t>(m_renderer.m_gutterWidth + kTextMargin + GetWrapIndent(c.line));
    if (toStart) {
        c.column = 0;
        return;
    }
    c.index += c.lineLength;
    c.column = c.lineLength;
    c.x += static_cast<int32_t>(RowPixels(dc, c.lineStart, c.lineStart + c.lineLength));
    NotifyCaretMoved();
    if (!m_columnMode)
        c.displayColumn = static_cast<int32_t>(CappedDisplayColumn(c.lineLength, c.line));
}

void zvTextCtrl::PlaceCaretAtX(int64_t x, int64_t caret)
{
    wxClientDC dc(this);
    PrepareCaretDC(dc);
    wxMutexLocker lock(textCtrlMutex());
    Caret& c = CaretAt(caret);
    const EditorSettingsCache& settings = EditorSettings();
    const int64_t limit = settings.maxVisualLineLength;

    if (c.preferredColumn == -1)
        c.preferredColumn = static_cast<int32_t>(x);
    c.line = Clamp64(c.line, 0, UsedLineCount() - 1);
    const int64_t margin = m_renderer.m_gutterWidth + kTextMargin;
    const int64_t indent = GetWrapIndent(c.line);
    const int64_t textX = c.preferredColumn - margin - indent;

    c.lineStart = static_cast<int32_t>(LineStart(c.line, false));
    c.lineLength = static_cast<int32_t>(LineLength(c.line, false));
    const int64_t lineLength = std::min<int64_t>(c.lineLength, std::max<int64_t>(0, m_textLength - c.lineStart));
    const wchar_t* chars = m_text.data() + c.lineStart;

    int64_t columns = 0, width = 0, next = ColumnsToPixels(1);
    int64_t count = 0;
    if (textX > 0 && lineLength > 0)
        count = FitChars(dc, chars, lineLength, textX, &columns, &width, &next);
    if (next <= 0)
        next = ColumnsToPixels(1);

    int64_t v = 0;
    int64_t newX = width;
    bool keepDisplayColumn = false;
    if (count >= lineLength) {
        if (textX >= width + next && (settings.cursorBeyondLineEnd || m_columnMode)) {
            // Virtual space beyond the line end.
            const zvTextRenderer& r = m_renderer;
            if (m_fixedPitch && r.m_pitchWidth > 0)
                v = (textX - width) * std::max<int64_t>(r.m_pitchChars, 1) / r.m_pitchWidth;
            else
                v = (textX - width) / std::max<int64_t>(r.m_wideCharWidth - r.m_charSpacing, 1);
            v = std::max<int64_t>(0, std::min(v, limit - columns));
            if (textX - (width + ColumnsToPixels(v)) > next / 2 && columns + v + 1 <= limit)
                ++v;
            newX = width + ColumnsToPixels(v);
        }
    } else {
        const wchar_t ch = chars[count];
        const bool tabBlock = ch == kTab && m_columnMode && (m_dragging || m_shiftHeld || m_selectMode) &&
                              LineOfIndex(c.anchor) != c.line;
        if (tabBlock) {
            // A block edge inside a tab follows the pointer; its column stays.
            newX = textX;
            keepDisplayColumn = true;
        } else if (textX > width + next / 2) {
            columns += ch == kTab ? TabInterval(columns) : 1;
            ++count;
            newX = width + next;
        }
    }

    c.x = static_cast<int32_t>(textX >= 2 ? newX + margin : margin);
    if (!(m_wordDrag || m_lineDrag || m_dragDropActive)) {
        c.column = static_cast<int32_t>(count + v);
        if (!keepDisplayColumn)
            c.displayColumn = static_cast<int32_t>(std::min(columns + v, limit));
    }
    c.virtualColumns = static_cast<int32_t>(v);
    c.x += static_cast<int32_t>(indent);
    if (m_columnMode && !IsSelectionKept() && HasSelection(c))
        c.colSelEnd = c.displayColumn;
}

int64_t zvTextCtrl::TakeVirtualSpaces(int64_t caret, bool consume, std::vector<wchar_t>& out)
{
    Caret& c = CaretAt(caret);
    const int64_t v = std::max<int32_t>(c.virtualColumns, 0);
    try {
        out.resize(static_cast<size_t>(v), L' ');
    } catch (const std::exception& e) {
        LogStream(__FILE__, __LINE__, true) << "zvTextCtrl: " << e.what() << std::endl;
        throw;
    }
    if (consume) {
        c.virtualColumns = 0;
        c.column = c.lineLength;
    }
    return v;
}

// ---- placement --------------------------------------------------------------------------------

void zvTextCtrl::PlaceCaret(int64_t index, bool recompute, bool keepVisible, Caret& c, int64_t x, int64_t otherEnd)
{
    if (!m_layoutReady)
        return;
    wxClientDC dc(this);
    PrepareCaretDC(dc);
    wxMutexLocker lock(textCtrlMutex());
    index = Clamp64(index, 0, m_textLength);
    if (recompute) {
        c.line = LineOfIndex(index);
        c.lineStart = static_cast<int32_t>(LineStart(c.line, false));
        c.lineLength = static_cast<int32_t>(LineLength(c.line, false));
        if (x == -1)
            c.column = static_cast<int32_t>(index - c.lineStart);
    }

    zvTextRenderer& r = m_renderer;
    const int64_t wrapIndent = GetWrapIndent(c.line);
    const int64_t left = r.m_gutterWidth + kTextMargin;
    const int64_t width = TextAreaWidth();
    int64_t scroll = r.m_scrollX;
    int64_t firstMarkerX = 0;
    bool markerStrip = false;
    if (m_fixedMarkerStrip && r.m_showColumnMarkers)
        for (int k = 0; k < 12; ++k)
            if (r.m_markerOn[k]) {
                markerStrip = true;
                firstMarkerX = r.m_markerX[k];
                break;
            }

    const bool fromIndex = x == -1;
    const bool haveOther = otherEnd >= 0;
    int64_t screenX;
    int64_t otherX = 0;
    bool inStrip = false;
    if (fromIndex) {
        screenX = RowPixels(dc, c.lineStart, index) + wrapIndent + left - scroll;
        if (c.virtualColumns > 0 && index >= c.lineStart + c.lineLength)
            screenX += ColumnsToPixels(c.virtualColumns);
    } else {
        inStrip = markerStrip && x <= firstMarkerX + kTextMargin;
        screenX = inStrip ? x : x - scroll;
        if (scroll == 0)
            screenX = std::max(screenX, left + wrapIndent);
    }
    if (haveOther) {
        const int64_t other = Clamp64(otherEnd, 0, m_textLength);
        const int64_t otherStart = LineStart(LineOfIndex(other), false);
        otherX = RowPixels(dc, otherStart, other) + left - scroll;
    }

    const bool edgeWrap = m_wordWrap && m_wrapAtColumn != 1;
    if (keepVisible && !m_noAutoScroll && !edgeWrap) {
        int64_t newScroll = scroll;
        const int64_t right = haveOther ? std::max(screenX, otherX) : screenX;
        const int64_t leftmost = haveOther ? std::min(screenX, otherX) : screenX;
        const bool stripWhileScrolled = markerStrip && scroll > 0 && leftmost <= firstMarkerX + kTextMargin;
        if (right >= left + width - 1) {
            int64_t grow = screenX - width / 10 * 9;
            // Keep the other end inside when the caret still fits with it.
            if (haveOther && grow > otherX - left)
                grow = std::max(screenX - (left + width - 2), otherX - left);
            if (grow > 0)
                newScroll = scroll + grow;
        } else if (leftmost < left || stripWhileScrolled) {
            if (screenX < left)
                newScroll = scroll - (left + width / 10 - screenX);
            else if (fromIndex)
                newScroll = scroll - (width - firstMarkerX) / 8;
            else
                newScroll = 0;
            if (newScroll < left)
                newScroll = 0;
        }
        if (newScroll != scroll) {
            screenX -= newScroll - scroll;
            otherX -= newScroll - scroll;
            scroll = newScroll;
            r.m_scrollX = scroll;
            if (!m_wordWrap)
                SetScrollPos(wxHORIZONTAL, static_cast<int>(scroll), true);
            // Every row shows another stretch now.
            m_pendingRepaint |= 1;
            Refresh(false, nullptr);
        }
    }

    c.x = static_cast<int32_t>(scroll + screenX);

    // Where the caret is drawn, if at all.
    int64_t row = VisibleLinesBetween(c.line, -1);
    bool drawn = row >= 0 && row < r.m_visibleRows;
    int64_t drawX = screenX;
    const int64_t areaRight = left + width - 1;
    if (drawn) {
        if (keepVisible && edgeWrap && screenX >= areaRight)
            drawX = left + width - 2;
        else if (screenX > areaRight || screenX < left ||
                 (markerStrip && scroll > 0 && !inStrip && screenX <= firstMarkerX + kTextMargin))
            drawn = false;
    }
    const bool isMain = !m_carets.empty() && &c == &m_carets.front();
    const bool wasOnScreen = m_caretOnScreen != 0;
    const int32_t oldX = c.screenX, oldY = c.screenY;
    if (drawn) {
        const int64_t top = r.m_showRuler ? r.m_rulerHeight : 0;
        c.screenX = static_cast<int32_t>(drawX - m_caretWidth / 2);
        c.screenY = static_cast<int32_t>(top + r.m_lineHeight * (row + 1) - m_caretHeight);
    } else {
        c.screenX = -100;
        c.screenY = -100;
    }
    c.visible = c.screenX >= 0 && c.screenY >= 0;
    if (!isMain)
        return;
    m_caretOnScreen = c.visible ? 1 : 0;

    // The blinking caret restarts in the phase that suits the move.
    bool show;
    if (m_updateHold)
        show = !wasOnScreen;
    else if (m_caretMoved && wasOnScreen && (oldX != c.screenX || oldY != c.screenY))
        show = false;
    else if (m_dragTextPending || !HasSelection(c) || IsSelectionKept() ||
             (m_columnMode && c.colSelStart == c.colSelEnd))
        show = true;
    else
        show = !wasOnScreen;
    SetCaretPhase(show && m_hasFocus && !m_caretHidden);
}

void zvTextCtrl::PlaceCaretAt(int64_t index, bool recompute, bool keepVisible, int64_t caret, int64_t x,
                              int64_t otherEnd)
{
    PlaceCaret(index, recompute, keepVisible, CaretAt(caret), x, otherEnd);
}

void zvTextCtrl::PlaceAllCarets(bool keepX, bool recompute, bool keepVisible)
{
    for (Caret& c : m_carets)
        PlaceCaret(c.index, recompute, keepVisible, c, keepX ? c.x : -1);
}

void zvTextCtrl::SetCaretIndex(int64_t index)
{
    Caret& c = CaretAt(0);
    index = Clamp64(index, 0, m_textLength);
    c.index = static_cast<int32_t>(index);
    if (m_columnMode) {
        PlaceCaret(index, true, false, c, c.x);
        c.displayColumn = static_cast<int32_t>(CappedDisplayColumn(index, -1));
    } else {
        PlaceCaret(index, true, false, c, -1);
        c.displayColumn = static_cast<int32_t>(CappedDisplayColumn(c.column, c.line));
    }
    NotifyCaretMoved();
}

bool zvTextCtrl::FinishCaretMove(int64_t, int64_t, int64_t, bool recompute, int64_t caret, bool ensureVisible)
{
    Caret& c = CaretAt(caret);
    c.index = static_cast<int32_t>(Clamp64(c.index, 0, m_textLength));
    if (recompute) {
        PlaceCaret(c.index, true, true, c, -1);
        c.displayColumn = static_cast<int32_t>(CappedDisplayColumn(c.column, c.line));
    } else {
        PlaceCaret(c.index, false, true, c, c.x);
    }
    if (!HasSelection(c) && !IsExtendingSelection())
        c.colSelStart = c.displayColumn;
    c.colSelEnd = c.displayColumn;
    NormalizeSelection(caret);
    NotifyCaretMoved();
    int64_t scrolled = 0;
    if (ensureVisible && !m_noAutoScroll)
        scrolled = EnsureCaretLineVisible(false);
    if (scrolled == 0 && !m_updateHold)
        FlushRepaint();
    return true;
}

void zvTextCtrl::SetCaretSelection(int64_t from, int64_t to, int64_t caret, bool noScroll, bool caretAtEnd,
                                   bool columnSelection)
{
    if (from != to && IsSelectionKept())
        EndKeptSelection();
    Caret& c = CaretAt(caret);
    const int32_t oldStart = c.selStart, oldEnd = c.selEnd;
    from = Clamp64(from, 0, m_textLength);
    to = Clamp64(to, 0, m_textLength);
    c.anchor = static_cast<int32_t>(caretAtEnd ? from : to);
    c.index = static_cast<int32_t>(caretAtEnd ? to : from);
    c.selStart = static_cast<int32_t>(std::min(from, to));
    c.selEnd = static_cast<int32_t>(std::max(from, to));
    if (columnSelection && m_columnMode && !m_dragging && !m_selectMode && !m_selectExtend) {
        c.colSelStart = static_cast<int32_t>(CappedDisplayColumn(c.selStart, -1));
        PlaceCaret(c.index, true, !noScroll, c, -1, c.selStart);
        c.displayColumn = static_cast<int32_t>(CappedDisplayColumn(c.column, c.line));
    } else if (m_columnMode) {
        PlaceCaret(c.index, true, !noScroll, c, c.x);
    } else {
        PlaceCaret(c.index, true, !noScroll, c, -1, c.selStart);
        c.displayColumn = static_cast<int32_t>(CappedDisplayColumn(c.column, c.line));
    }
    if (m_columnMode)
        c.colSelEnd = (HasSelection(c) || IsExtendingSelection()) ? c.displayColumn : c.colSelStart;
    if (m_hexMode && (oldStart != c.selStart || oldEnd != c.selEnd))
        AlignHexSelection();
    NotifyCaretMoved();
    if (!noScroll) {
        c.preferredColumn = -1;
        if (!m_noAutoScroll && EnsureCaretLineVisible(false) != 0)
            return;
    }
    if (!m_updateHold)
        FlushRepaint();
}

void zvTextCtrl::SetSelection(int64_t from, int64_t to, bool noScroll, bool caretAtEnd, bool columnSelection,
                              int64_t caret)
{
    if (caret == -1) {
        const Caret& main = CaretAt(0);
        if (m_carets.size() > 1 && (main.selStart != from || main.selEnd != to))
            RemoveCaret(-1);
        caret = 0;
    }
    if (m_hexMode)
        FitToHexLayout(from, to);
    SetCaretSelection(from, to, caret, noScroll, caretAtEnd, columnSelection);
}

bool zvTextCtrl::NormalizeSelection(int64_t caret)
{
    if (IsExtendingSelection()) {
        if (IsSelectionKept())
            EndKeptSelection();
        Caret& c = CaretAt(caret);
        c.selStart = std::min(c.index, c.anchor);
        c.selEnd = std::max(c.index, c.anchor);
    } else if (!m_dragTextPending && !IsSelectionKept()) {
        Caret& c = CaretAt(caret);
        c.anchor = c.selStart = c.selEnd = c.index;
    }
    if (m_hexMode)
        AlignHexSelection();
    return true;
}

// ---- kept selections --------------------------------------------------------------------------

void zvTextCtrl::EndKeptSelection()
{
    SetSelectionKept(false);
    Caret& c = CaretAt(0);
    c.anchor = c.index;
    NormalizeSelection(0);
}

void zvTextCtrl::EndKeptSelectionIfAny()
{
    if (IsSelectionKept())
        EndKeptSelection();
}

bool zvTextCtrl::DropKeptSelection()
{
    if (!IsSelectionKept())
        return false;
    EndKeptSelection();
    RefreshAll();
    return true;
}

void zvTextCtrl::ReleaseKeptSelection()
{
    const Caret& c = CaretAt(0);
    if (c.index != c.selStart && c.index != c.selEnd)
        DropKeptSelection();
    else
        SetSelectionKept(false);
}

// ---- carets and match ranges after edits ------------------------------------------------------------

void zvTextCtrl::ShiftCarets(int64_t position, int64_t length, int64_t skip)
{
    wxMutexLocker lock(textCtrlMutex());
    for (size_t i = 0; i < m_carets.size(); ++i) {
        if (skip >= 0 && static_cast<int64_t>(i) == skip)
            continue;
        Caret& c = m_carets[i];
        auto shift = [&](int32_t& v) {
            const bool moves = skip >= 0 ? v > position : v >= position;
            if (!moves)
                return false;
            // Values inside a deleted stretch land on its start, never before it.
            int64_t moved = static_cast<int64_t>(v) + length;
            if (length < 0 && moved < position)
                moved = position;
            v = static_cast<int32_t>(Clamp64(moved, 0, m_textLength));
            return true;
        };
        shift(c.anchor);
        const bool startMoved = shift(c.selStart);
        shift(c.index);
        shift(c.selEnd);
        if (!startMoved)
            continue;
        if (c.virtualColumns > 0) {
            PlaceCaret(c.index, true, false, c, -1);
        } else {
            c.line = LineOfIndex(c.index);
            c.lineStart = static_cast<int32_t>(LineStart(c.line, false));
            c.lineLength = static_cast<int32_t>(LineLength(c.line, false));
            c.column = c.index - c.lineStart;
            c.displayColumn = static_cast<int32_t>(CappedDisplayColumn(c.column, c.line));
        }
    }
}

void zvTextCtrl::ShiftCaretsIfMulti(int64_t position, int64_t length, int64_t skip)
{
    if (m_carets.size() >= 2 && length != 0)
        ShiftCarets(position, length, skip);
}

void zvTextCtrl::AdjustAfterEdit(int64_t editStart, int64_t editEnd, int64_t change, int64_t skip)
{
    ShiftFoundRanges(editStart, change);
    const int64_t a = editStart, b = editEnd, g = editEnd + change;
    auto adjust = [&](int32_t (&pair)[2]) {
        if (change != 0) {
            int64_t start = pair[0], end = pair[1];
            if (a < start) {
                if (start >= b)
                    start += change;
                else if (change < 0 && g < start)
                    start = g;
            }
            if (end >= a) {
                if (end >= b)
                    end += change;
                else if (change < 0 && g < end)
                    end = g;
            }
            pair[0] = static_cast<int32_t>(start);
            pair[1] = static_cast<int32_t>(end);
        }
        if (!(pair[0] < pair[1]))
            pair[0] = pair[1] = -1;
    };
    if (change != 0)
        ShiftCaretsIfMulti(editStart, change, skip);
    adjust(m_tagOpen);
    adjust(m_tagClose);
}

// ---- modes, focus and hidden lines ----------------------------------------------------------------

bool zvTextCtrl::SetColumnMode(bool on)
{
    wxString refusal;
    if (m_hexMode)
        refusal = _("This operation not supported in HEX mode");
    else if (m_wordWrap)
        refusal = _("This operation not supported with Word Wrap");
    else if (on && !m_fixedPitch)
        refusal = _("A fixed width font is required for Column Mode");
    if (!refusal.empty()) {
        EndMouseSelectionForRefusal();
        zvtextedit::ShowMessage(refusal, wxOK | wxICON_ERROR, this);
        return false;
    }
    if (m_columnMode == on)
        return false;
    CaretAt(0).preferredColumn = -1;
    m_columnMode = on;
    EndKeptSelectionIfAny();
    UpdateColumnLayoutForMode();
    return true;
}

void zvTextCtrl::SetInsertMode(bool insert)
{
    const bool value = m_hexMode ? false : insert;
    const bool changed = value != m_insertMode;
    m_insertMode = value;
    if (changed && m_hasFocus)
        ResetCarets();
}

void zvTextCtrl::ResetCarets()
{
    RecomputeCaretShape();
    PlaceAllCarets(true, false, false);
}

void zvTextCtrl::OnSetFocus(wxFocusEvent& event)
{
    m_hasFocus = true;
    if (m_placeholders.mode != 2)
        ResetCarets();
    event.Skip();
}

void zvTextCtrl::MarkFocused()
{
    m_hasFocus = true;
    if (m_placeholders.mode != 2)
        ResetCarets();
}

void zvTextCtrl::RecountHiddenLines(bool refresh)
{
    {
        wxMutexLocker lock(textCtrlMutex());
        const int64_t count = UsedLineCount();
        uint32_t total = 0;
        for (int64_t k = 0; k < count; ++k) {
            VisualLine& line = m_lines[static_cast<size_t>(k)];
            line.hiddenBefore = total;
            if (line.hidden)
                ++total;
        }
        if (static_cast<int64_t>(m_lines.size()) > count)
            m_lines[static_cast<size_t>(count)].hiddenBefore = total;
        // The first shown line must itself be visible.
        int64_t top = Clamp64(m_renderer.m_topLine, 0, count - 1);
        while (top > 0 && m_lines[static_cast<size_t>(top)].hidden)
            if (!StepVisibleLine(false, top))
                break;
        m_renderer.m_topLine = top;
    }
    if (refresh && !m_updateHold) {
        m_caretMoved = 1;
        PlaceAllCarets(true, false, false);
        RefreshAll();
    }
}

// ---- links to the other units of the control ------------------------------------------------------

void zvTextCtrl::NotifyCaretMoved()
{
    // Brace and tag matching of the main caret, then the view's status.
    UpdateBraceMatch();
    UpdateTagHighlight(false);
    if (m_view)
        m_view->UpdateCaretStatus();
}

void zvTextCtrl::SetCaretPhase(bool show)
{
    if (show)
        ShowCaretNow();
    else
        HideCaretNow();
}

void zvTextCtrl::RecomputeCaretShape()
{
    // Off with the old shape (drawn and positioned flags cleared), then the
    // bar or block of the current mode and font; every caret is drawn again.
    HideCarets();
    for (Caret& c : m_carets)
        c.redraw[0] = c.redraw[1] = 0;
    ApplyCaretShape();
    for (Caret& c : m_carets)
        c.drawn = true;
    ShowCaretIfFocused();
}

void zvTextCtrl::EndMouseSelectionForRefusal()
{
    EndMouseDrag();
    m_scrollTicks = 0;
    m_dragTextPending = false;
    m_wordDrag = false;
    m_lineDrag = false;
}

void zvTextCtrl::UpdateColumnLayoutForMode()
{
    UpdateGutters();
    Refresh(false, nullptr);
}

bool zvTextCtrl::RemoveCaret(int64_t caret)
{
    // Extra carets go; the main caret stays with no virtual space.
    if (caret >= 0) {
        if (caret < static_cast<int64_t>(m_carets.size()))
            m_carets.erase(m_carets.begin() + static_cast<std::ptrdiff_t>(caret));
        if (m_carets.size() >= 2) {
            Refresh(false, nullptr);
            return true;
        }
    }
    if (m_carets.empty())
        m_carets.emplace_back();
    m_carets.resize(1);
    m_carets.front().virtualColumns = 0;
    Refresh(false, nullptr);
    return true;
}

