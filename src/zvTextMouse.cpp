// Mouse input of a control: the character under a point, presses in the
// text and in the left margin, selections extended while the button is
// held (by characters, whole words or whole lines), the auto-scroll tick
// while the pointer is outside the text area, and the margin press.
// Only the visible lines are read; a point outside them scrolls a line.
#include "zvTextCtrl.h"

#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>
#include <cwctype>

#include "zvView.h"

namespace {

// Ticks of the auto-scroll timer before a point outside the text scrolls,
// so that a short slip over the edge does not.
constexpr int kTicksBeforeScrolling = 2;

bool IsWordChar(wchar_t c) { return std::iswalnum(static_cast<wint_t>(c)) || c == L'_'; }

// Clears the flags under which the caret placement keeps a caret's column,
// for the time of a hit test that must find it.
class PlacementFlagsOff {
public:
    explicit PlacementFlagsOff(zvTextCtrl& ctrl)
        : m_ctrl(ctrl), m_word(ctrl.m_wordDrag), m_line(ctrl.m_lineDrag), m_drop(ctrl.m_dragDropActive)
    {
        ctrl.m_wordDrag = ctrl.m_lineDrag = ctrl.m_dragDropActive = false;
    }
    ~PlacementFlagsOff()
    {
        m_ctrl.m_wordDrag = m_word;
        m_ctrl.m_lineDrag = m_line;
        m_ctrl.m_dragDropActive = m_drop;
    }
    PlacementFlagsOff(const PlacementFlagsOff&) = delete;
    PlacementFlagsOff& operator=(const PlacementFlagsOff&) = delete;

private:
    zvTextCtrl& m_ctrl;
    bool m_word, m_line, m_drop;
};

}  // namespace

// ---- hit testing -----------------------------------------------------------------------------

int64_t zvTextCtrl::MarginLimit() const
{
    const zvTextRenderer& r = m_renderer;
    if (m_hexMode)
        return std::max<int64_t>(10 * r.m_charWidth - r.m_scrollX, 0);
    const int64_t gutter = r.m_gutterWidth - (r.m_showFolding ? r.FoldColumnWidth() : 0);
    return std::max<int64_t>(gutter, r.m_gutterWidth > 0 ? 1 : 2);
}

int64_t zvTextCtrl::WordStartBefore(int64_t index) const
{
    index = std::clamp<int64_t>(index, 0, m_textLength);
    while (index > 0 && IsWordChar(m_text[static_cast<size_t>(index - 1)]))
        --index;
    return index;
}

int64_t zvTextCtrl::WordEndAfter(int64_t index) const
{
    index = std::clamp<int64_t>(index, 0, m_textLength);
    while (index < m_textLength && IsWordChar(m_text[static_cast<size_t>(index)]))
        ++index;
    return index;
}

int64_t zvTextCtrl::NextLineStartAfter(int64_t index)
{
    wxMutexLocker lock(textCtrlMutex());
    const int64_t row = NextLineRow(LineOfIndex(index));
    return row >= UsedLineCount() ? m_textLength : LineStart(row, false);
}

int64_t zvTextCtrl::HitTest(const wxPoint& point, bool allowScroll, int64_t caret)
{
    wxMutexLocker lock(textCtrlMutex());
    const wxRect area = m_renderer.TextRect();
    if (m_dragTextPending && (point.x < area.x || point.x > area.GetRight()))
        return CaretAt(caret).index;
    const int64_t lastLine = UsedLineCount() - 1;
    const int64_t height = std::max<int64_t>(1, m_renderer.m_lineHeight);
    const bool above = point.y < area.y;
    const bool below = point.y >= area.y + std::max<int64_t>(1, m_renderer.m_visibleRows) * height ||
                       point.y >= area.y + area.height;
    int64_t line = -1;
    if (allowScroll) {
        // A drag of text scrolls only from the first row or the row just below the last.
        const bool upward = m_dragTextPending ? point.y >= area.y && point.y < area.y + height : above;
        const bool downward = m_dragTextPending ? point.y >= area.y + area.height &&
                                                       point.y < area.y + area.height + height
                                                 : below;
        const bool moreAbove = m_renderer.m_topLine > 0 || !m_segmentAtTextStart;
        const bool moreBelow = m_renderer.m_bottomLine < lastLine || !m_segmentAtDocumentEnd;
        if (upward && moreAbove) {
            ScrollOneLineForMouse(false);
            line = m_renderer.m_topLine;
        } else if (downward && moreBelow) {
            ScrollOneLineForMouse(true);
            line = std::min(m_renderer.m_bottomLine, UsedLineCount() - 1);
        }
    }
    if (line < 0)
        line = LineAtY(point.y, true);
    line = std::clamp<int64_t>(line, 0, UsedLineCount() - 1);

    Caret& c = CaretAt(caret);
    const int64_t x = std::clamp<int64_t>(point.x, 0, std::max<int64_t>(area.GetRight(), 0));
    int64_t contentX = x + m_renderer.m_scrollX;
    if (m_fixedMarkerStrip && m_renderer.m_showColumnMarkers) {
        for (int k = 0; k < 12; ++k)
            if (m_renderer.m_markerOn[k]) {
                if (x <= m_renderer.m_markerX[k] + area.x)
                    contentX = x;
                break;
            }
    }
    c.line = line;
    const int32_t keptPreferred = c.preferredColumn;
    c.preferredColumn = -1;
    {
        PlacementFlagsOff off(*this);
        PlaceCaretAtX(std::max<int64_t>(contentX, 0), caret);
    }
    Caret& placed = CaretAt(caret);
    placed.preferredColumn = keptPreferred;
    if (m_wordWrap && m_wrapAtColumn != 1)
        placed.x = static_cast<int32_t>(std::min<int64_t>(placed.x, area.GetRight() - 2 + m_renderer.m_scrollX));
    const int64_t found =
        std::clamp<int64_t>(placed.lineStart + placed.column - placed.virtualColumns, 0, m_textLength);
    const bool selected = HasSelection(placed);
    if (!selected && !m_selectExtend)
        placed.colSelStart = placed.colSelEnd = placed.displayColumn;
    else if (selected && m_selectExtend)
        placed.colSelEnd = placed.displayColumn;
    return found;
}

int64_t zvTextCtrl::HitTestPoint(const wxPoint& point, bool allow)
{
    return HitTest(point, allow && m_scrollTicks > kTicksBeforeScrolling, 0);
}

int64_t zvTextCtrl::HitTestForView(const wxPoint& point)
{
    return HitTest(point, m_scrollTicks > kTicksBeforeScrolling, 0);
}

int64_t zvTextCtrl::IndexAtPoint(const wxPoint& point)
{
    // A scratch caret takes the hit test, so that no real caret changes
    // (callers take no caret reference across this call: the list may grow).
    wxMutexLocker lock(textCtrlMutex());
    m_carets.push_back(CaretAt(0));
    const int64_t scratch = static_cast<int64_t>(m_carets.size()) - 1;
    const bool extend = m_selectExtend;
    m_selectExtend = false;
    const int64_t index = HitTest(point, false, scratch);
    m_selectExtend = extend;
    m_carets.pop_back();
    return index;
}

void zvTextCtrl::ScrollOneLineForMouse(bool down)
{
    // Through the view when there is one, which loads the next stretch of
    // the file past the loaded text.
    if (m_view)
        SendLineScroll(down);
    else
        ScrollVertically(ScrollKind_Count, down ? 1 : -1);
}

void zvTextCtrl::MoveCaretToPoint(const wxPoint& point)
{
    wxMutexLocker lock(textCtrlMutex());
    const int64_t index = HitTest(point, false, 0);
    Caret& c = CaretAt(0);
    c.index = c.anchor = c.selStart = c.selEnd = static_cast<int32_t>(index);
    c.virtualColumns = 0;
    PlaceCaret(index, true, false, c, c.x);
    MarkVisibleRowsDirty();
    RequestRepaint(1);
}

bool zvTextCtrl::MoveCaretToMarginLine(const wxPoint& point)
{
    if (point.x > MarginLimit())
        return false;
    wxMutexLocker lock(textCtrlMutex());
    const int64_t index = IndexAtPoint(point);
    const int64_t start = LineStart(LineOfIndex(index), false);
    Caret& c = CaretAt(0);
    c.index = c.anchor = c.selStart = c.selEnd = static_cast<int32_t>(start);
    c.virtualColumns = 0;
    PlaceCaret(start, true, false, c, -1);
    NormalizeSelection(0);
    MarkVisibleRowsDirty();
    RequestRepaint(1);
    return true;
}

// ---- presses and releases ----------------------------------------------------------------------

void zvTextCtrl::ClickAt(const wxPoint& point, bool startSelection, bool dragDropAllowed)
{
    wxMutexLocker lock(textCtrlMutex());
    const EditorSettingsCache& settings = EditorSettings();
    const bool dropAllowed = dragDropAllowed && !settings.noDragDrop;
    m_layoutReady = 1;
    m_wordDrag = false;
    m_lineDrag = false;
    m_lineDragFirst = m_lineDragEnd = -1;
    CaretAt(0).preferredColumn = -1;
    const bool scrollAllowed = dropAllowed || m_selectMode || m_selectExtend;
    const int64_t h = HitTest(point, scrollAllowed, 0);
    if (startSelection && !m_mouseCaptured && !HasCapture()) {
        CaptureMouse();
        m_mouseCaptured = true;
    }
    Caret& c = CaretAt(0);
    const int64_t margin = MarginLimit();
    const bool kept = m_selectionKept;
    const bool inMargin = point.x < margin;
    bool lineSelected = false;

    const bool selected = HasSelection(c);
    bool inside = dropAllowed && !m_selectMode && !m_selectExtend && selected && h >= c.selStart && h <= c.selEnd;
    if (inside && m_columnMode) {
        const int32_t lo = std::min(c.colSelStart, c.colSelEnd);
        const int32_t hi = std::max(c.colSelStart, c.colSelEnd);
        inside = c.displayColumn >= lo && c.displayColumn <= hi;
    }
    if (inside) {
        const int64_t halfChar = std::max<int64_t>(1, m_renderer.m_charWidth) / 2;
        const int64_t contentX = point.x + m_renderer.m_scrollX;
        if (!inMargin && contentX <= c.x + halfChar) {
            // A press on the selection may start a drag of its text: the
            // caret stays where it was (a kept selection takes the index).
            m_dragTextPending = true;
            m_dragDropActive = true;
            if (kept) {
                c.index = static_cast<int32_t>(h);
                PlaceCaret(h, true, false, c, c.x);
            } else {
                PlaceCaret(c.index, true, false, c, -1);
                c.displayColumn = static_cast<int32_t>(CappedDisplayColumn(c.column, c.line));
            }
            NotifyCaretMoved();
            return;
        }
    }

    if (kept && (!inMargin || !settings.allowLineSelect)) {
        c.index = static_cast<int32_t>(h);
    } else if (IsExtendingSelection()) {
        c.index = static_cast<int32_t>(h);
        c.selStart = std::min<int32_t>(static_cast<int32_t>(h), c.anchor);
        c.selEnd = std::max<int32_t>(static_cast<int32_t>(h), c.anchor);
    } else {
        c.colSelStart = c.colSelEnd = c.displayColumn;
        if (inMargin && settings.allowLineSelect) {
            // The whole line under the press.
            const int64_t start = LineStart(FirstRowOfLine(LineOfIndex(h)), false);
            const int64_t end = NextLineStartAfter(h);
            m_lineDrag = true;
            m_lineDragFirst = start;
            m_lineDragEnd = end;
            c.anchor = c.selStart = static_cast<int32_t>(start);
            c.index = c.selEnd = static_cast<int32_t>(end);
            lineSelected = true;
        } else {
            c.index = c.anchor = c.selStart = c.selEnd = static_cast<int32_t>(h);
        }
    }

    if (m_hexMode)
        AlignHexSelection();
    if (lineSelected) {
        c.virtualColumns = 0;
        PlaceCaret(c.index, true, false, c, -1);
        c.displayColumn = static_cast<int32_t>(CappedDisplayColumn(c.column, c.line));
    } else {
        PlaceCaret(c.index, true, false, c, c.x);
    }
    MarkVisibleRowsDirty();
    RequestRepaint(1);
    m_dragging = startSelection;
    NotifyCaretMoved();
}

void zvTextCtrl::HandleLeftDown(wxMouseEvent& event)
{
    CommitCheck();
    if (m_placeholders.mode == 1)
        return;
    StopScrollTimer();
    // Shift with the press extends from the caret, as Shift with a key does.
    const bool shiftExtend = event.ShiftDown() && !m_selectExtend;
    if (shiftExtend) {
        wxMutexLocker lock(textCtrlMutex());
        Caret& c = CaretAt(0);
        if (!HasSelection(c))
            c.anchor = c.selStart = c.selEnd = c.index;
        m_selectExtend = true;
    }
    ClickAt(event.GetPosition(), true, !EditorSettings().noDragDrop);
    if (shiftExtend)
        m_selectExtend = false;
    m_mouseInText = true;
    // A press that may start a drag of the text waits for the pointer to
    // move: no auto-scroll moves its caret meanwhile.
    if (!m_dragTextPending)
        StartScrollTimer();
    RefreshAll();
}

bool zvTextCtrl::HandleButtonRelease(wxMouseEvent& event)
{
    CommitCheck();
    if (m_placeholders.mode == 1)
        return false;
    if (m_dragTextPending) {
        // A press on the selection that started no drag: the caret goes to
        // the release point and the selection ends.
        m_dragTextPending = false;
        m_dragDropActive = false;
        m_dragging = false;
        MoveCaretToPoint(event.GetPosition());
        NotifyCaretMoved();
    } else if (m_dragging) {
        // The end of the mouse selection: nothing moves but what the drag
        // already did.
        DragTo(event.GetPosition());
        m_dragging = false;
    }
    // The caret placement follows the columns again.
    m_wordDrag = false;
    m_lineDrag = false;
    EndTextPress(event);
    return true;
}

bool zvTextCtrl::HandleDoubleClick(const wxPoint& point)
{
    if (m_placeholders.mode == 1)
        return false;
    wxMutexLocker lock(textCtrlMutex());
    // Before any caret reference: the hit test adds a scratch caret.
    const int64_t h = IndexAtPoint(point);
    Caret& c = CaretAt(0);
    if (!HasSelection(c) || !m_wordDrag) {
        // The view did not select the word: the control selects it itself.
        const int64_t start = WordStartBefore(h);
        int64_t end = WordEndAfter(h);
        if (end == start && h < m_textLength)
            end = h + 1;  // a single non-word character
        c.anchor = c.selStart = static_cast<int32_t>(start);
        c.index = c.selEnd = static_cast<int32_t>(end);
        c.virtualColumns = 0;
        PlaceCaret(end, true, false, c, -1);
        c.displayColumn = static_cast<int32_t>(CappedDisplayColumn(c.column, c.line));
    }
    StopScrollTimer();
    m_wordDrag = true;
    m_dragging = true;
    if (!m_mouseCaptured && !HasCapture()) {
        CaptureMouse();
        m_mouseCaptured = true;
    }
    MarkVisibleRowsDirty();
    RequestRepaint(1);
    NotifyCaretMoved();
    return true;
}

bool zvTextCtrl::SelectLineAtCaret()
{
    wxMutexLocker lock(textCtrlMutex());
    Caret& c = CaretAt(0);
    const int64_t at = c.index;
    const int64_t start = LineStart(FirstRowOfLine(LineOfIndex(at)), false);
    const int64_t end = NextLineStartAfter(at);
    c.anchor = c.selStart = static_cast<int32_t>(start);
    c.index = c.selEnd = static_cast<int32_t>(end);
    c.virtualColumns = 0;
    PlaceCaret(end, true, false, c, -1);
    c.displayColumn = static_cast<int32_t>(CappedDisplayColumn(c.column, c.line));
    m_wordDrag = false;
    MarkVisibleRowsDirty();
    RequestRepaint(1);
    NotifyCaretMoved();
    return end > start;
}

// ---- drags ----------------------------------------------------------------------------------------

void zvTextCtrl::DragTo(const wxPoint& point)
{
    wxMutexLocker lock(textCtrlMutex());
    if (!m_dragging && !m_dragTextPending) {
        UpdateMouseCursor(point);
        return;
    }
    CaretAt(0).preferredColumn = -1;
    int64_t n = HitTestPoint(point, true);
    Caret& c = CaretAt(0);

    if (m_dragTextPending) {
        // The caret shows where the text would be dropped.
        if (wxFindWindowAtPoint(ClientToScreen(point)) == this) {
            c.index = static_cast<int32_t>(n);
            PlaceCaret(n, true, false, c, c.x);
            RefreshAll();
        }
        return;
    }

    int64_t anchor = c.anchor;
    bool fromIndex = false;
    if (m_wordDrag) {
        if (n < anchor) {
            anchor = WordEndAfter(anchor);
            n = WordStartBefore(n);
        } else {
            anchor = WordStartBefore(anchor);
            n = WordEndAfter(n);
        }
        fromIndex = true;
    } else if (m_lineDrag) {
        const int64_t reach = std::max<int64_t>(m_renderer.m_gutterWidth, m_renderer.m_gutterWidth > 0 ? 1 : 2);
        if (point.x < reach && m_lineDragFirst >= 0) {
            // The pressed line stays selected; the other end takes whole lines.
            const int64_t lineStart = LineStart(FirstRowOfLine(LineOfIndex(n)), false);
            if (n < m_lineDragFirst) {
                anchor = m_lineDragEnd;
                n = lineStart;
            } else {
                anchor = m_lineDragFirst;
                n = NextLineStartAfter(n);
            }
            fromIndex = true;
        } else {
            m_lineDrag = false;
        }
    }

    if (m_selectionKept && n != c.index && n != anchor)
        EndKeptSelection();
    if (m_selectionKept) {
        c.index = static_cast<int32_t>(n);
    } else {
        c.anchor = static_cast<int32_t>(anchor);
        c.index = static_cast<int32_t>(n);
        c.selStart = static_cast<int32_t>(std::min(n, anchor));
        c.selEnd = static_cast<int32_t>(std::max(n, anchor));
    }
    if (fromIndex) {
        c.virtualColumns = 0;
        PlaceCaret(n, true, false, c, -1);
        c.displayColumn = static_cast<int32_t>(CappedDisplayColumn(c.column, c.line));
        if (m_wordDrag) {
            c.colSelStart = static_cast<int32_t>(CappedDisplayColumn(c.selStart - LineStart(LineOfIndex(c.selStart)),
                                                                     LineOfIndex(c.selStart)));
            c.colSelEnd = c.displayColumn;
        }
    } else {
        PlaceCaret(n, true, false, c, c.x);
    }
    if (m_hexMode)
        AlignHexSelection();
    MarkVisibleRowsDirty();
    RequestRepaint(1);
    if (m_dragging && HasSelection(c) && !m_selectionKept)
        StartScrollTimer();
    if (m_dragging)
        NotifyCaretMoved();
    if (m_view)
        m_view->OnPaneDragMoved(this);
}

void zvTextCtrl::OnMouseDrag(wxMouseEvent& event)
{
    DragTo(event.GetPosition());
    event.Skip();
}

void zvTextCtrl::OnScrollTimer(wxTimerEvent&)
{
    const wxPoint point = ScreenToClient(wxGetMousePosition());
    if (m_scrollTimer.IsRunning())
        m_scrollTicks = m_scrollTicks == -1 ? 1 : m_scrollTicks + 1;
    DragTo(point);
}

// ---- the margin strip -------------------------------------------------------------------------

void zvTextCtrlOverlay::OnGutterLeftDown(wxMouseEvent& event)
{
    zvTextCtrl* ctrl = GetCtrl();
    if (!ctrl || PlaceholderBlocks())
        return;
    // A click in the fold column collapses or expands the fold of its line.
    if (IsInFoldColumn(event.GetPosition())) {
        zvView* owner = ctrl->GetView();
        if (!owner)
            return;
        const int pane = owner->IsSecondPaneCtrl(ctrl) ? 1 : 0;
        if (owner->GetActivePane() != pane)
            owner->SetActivePane(pane);
        owner->ToggleFoldAtPoint(event.GetPosition());
        return;
    }
    zvView* view = ctrl->GetView();
    const bool controlOnly = event.ControlDown() && !event.ShiftDown() && !event.AltDown() && !event.MetaDown();
    if (view) {
        if (controlOnly && view->IsMultiCaretAllowed())
            ctrl->AddCaret();
        else if (ctrl->CaretCount() > 1)
            view->RemoveExtraCarets();
    }
    const bool extend = ctrl->m_selectExtend;
    ctrl->m_selectExtend = event.ShiftDown();
    wxMouseEvent moved(event);
    moved.SetPosition(wxPoint(event.GetX(), event.GetY() + m_ownerRenderer->TextRect().y));
    moved.SetEventObject(ctrl);
    moved.SetShiftDown(false);  // extension runs through the flag set above
    {
        wxMutexLocker lock(textCtrlMutex());
        Caret& c = ctrl->CaretAt(0);
        if (ctrl->m_selectExtend && !ctrl->HasSelection(c))
            c.anchor = c.selStart = c.selEnd = c.index;
    }
    ctrl->HandleLeftDown(moved);
    ctrl->m_selectExtend = extend;
    // The control holds the pointer now: the drag goes on through its
    // motion events.
    if (view)
        view->OnPaneDragMoved(ctrl);
}
