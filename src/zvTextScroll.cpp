// Scrolling of a control: the first visible line of the text area and of the
// document map, scrolling by pages, line counts and pixels, keeping the main
// caret's line in view; the end of mouse gestures (capture, drag timer) and
// the reaction to losing the focus; the document map's display options.
#include "zvTextCtrl.h"

#include <wx/docview.h>
#include <wx/listbox.h>

#include <algorithm>

#include "common/Log.h"
#include "zvView.h"

// ---- first visible line ---------------------------------------------------------------------------

void zvTextCtrl::SetTopLine(zvTextRenderer& renderer, int64_t line)
{
    wxMutexLocker lock(textCtrlMutex());
    const int64_t count = UsedLineCount();
    line = std::clamp<int64_t>(line, 0, count - 1);
    renderer.m_topLine = line;
    renderer.m_bottomLine = line + SkipVisibleLines(line, std::max<int64_t>(1, renderer.m_visibleRows) - 1);
}

void zvTextCtrl::SetTopLine(int64_t line, bool /*keepCount*/)
{
    ScrollToLine(line, false);
}

void zvTextCtrl::ScrollToLine(int64_t line, bool force)
{
    wxMutexLocker lock(textCtrlMutex());
    line = std::clamp<int64_t>(line, 0, UsedLineCount() - 1);
    const int64_t oldTop = m_renderer.m_topLine;
    SetTopLine(m_renderer, line);
    if (!m_mapShown || !m_view || !m_view->GetDocument())
        return;
    const int64_t mainRows = std::max<int64_t>(1, m_renderer.m_visibleRows);
    const int64_t extra = m_mapRenderer.m_visibleRows - mainRows;
    if (extra <= 0 || (oldTop == m_renderer.m_topLine && !force)) {
        SetTopLine(m_mapRenderer, m_mapRenderer.m_topLine);
        return;
    }
    // The map shows the main view's place in the loaded text: at the start
    // both begin together, at the end the main rows sit at the map's bottom.
    const int64_t total = VisibleLineCount();
    const int64_t bottom = (m_renderer.m_topLine + SkipVisibleLines(m_renderer.m_topLine, mainRows - 1));
    int64_t hidden = 0;
    if (bottom + 1 < int64_t(m_lines.size()))
        hidden = m_lines[size_t(bottom + 1)].hiddenBefore;
    const int64_t back = std::max<int64_t>(0, bottom - hidden - mainRows) * extra / std::max<int64_t>(1, total);
    const int64_t mapTop = (m_renderer.m_topLine + SkipVisibleLines(m_renderer.m_topLine, -back));
    SetTopLine(m_mapRenderer, std::max<int64_t>(mapTop, 0));
}

void zvTextCtrl::ScrollToIndex(int64_t index)
{
    if (m_hexMode)
        index = HexByteToPosition(index);
    ScrollToLine(LineOfIndex(index), true);
}

int64_t zvTextCtrl::GetFirstVisibleIndex()
{
    const int64_t index = LineStart(m_renderer.m_topLine, true);
    return m_hexMode ? HexPositionToByte(index, true) : index;
}

int64_t zvTextCtrl::GetLastVisibleIndex()
{
    const int64_t index = LineStart(m_renderer.m_bottomLine, true);
    return m_hexMode ? HexPositionToByte(index, true) : index;
}

// ---- vertical scrolling -----------------------------------------------------------------------------

void zvTextCtrl::PlaceCaretsAfterScroll(bool recompute)
{
    wxMutexLocker lock(textCtrlMutex());
    const int64_t top = m_renderer.m_showRuler ? m_renderer.m_rulerHeight : 0;
    const int64_t rows = std::max<int64_t>(1, m_renderer.m_visibleRows);
    bool mainOnScreen = false;
    for (size_t k = 0; k < m_carets.size(); ++k) {
        Caret& c = m_carets[k];
        if (recompute) {
            const int32_t x = c.x;
            const int32_t virtualColumns = c.virtualColumns;
            PlaceCaret(c.index, true, false, c, x);
            c.x = x;
            c.virtualColumns = virtualColumns;
        }
        const int64_t row = VisibleLinesBetween(c.line, m_renderer.m_topLine);
        const int64_t sx = c.x - m_renderer.m_scrollX;
        if (row < 0 || row >= rows || sx < MoveTextLeft()) {
            c.screenX = c.screenY = -100;
        } else {
            c.screenX = int32_t(sx - m_caretWidth / 2);
            c.screenY = int32_t(top + m_renderer.m_lineHeight * (row + 1) - m_caretHeight);
        }
        c.visible = c.screenX >= 0 && c.screenY >= 0;
        if (k == 0)
            mainOnScreen = c.visible;
    }
    m_caretOnScreen = mainOnScreen ? 1 : 0;
}

bool zvTextCtrl::ScrollVertically(int kind, int64_t count)
{
    wxMutexLocker lock(textCtrlMutex());
    if (m_textLength <= 0)
        return false;
    const int64_t rows = std::max<int64_t>(1, m_renderer.m_visibleRows);
    int64_t d = 0;
    switch (kind) {
    case ScrollKind_PageUp: d = -rows; break;
    case ScrollKind_PageDown: d = rows; break;
    case ScrollKind_Lines:
    case ScrollKind_Count: d = count; break;
    default: break;
    }
    bool moved = false;
    const int64_t oldTop = m_renderer.m_topLine;
    if (d != 0) {
        const int64_t line = std::clamp<int64_t>((oldTop + SkipVisibleLines(oldTop, d)), 0, UsedLineCount() - 1);
        SetTopLine(line, false);
        moved = true;
    }
    m_caretMoved = 1;
    PlaceCaretsAfterScroll(kind == ScrollKind_Lines);
    if (m_renderer.m_topLine != oldTop && !m_updateHold)
        RefreshAll();
    return moved;
}

bool zvTextCtrl::ScrollLines(int lines)
{
    return ScrollVertically(ScrollKind_Count, lines);
}

int64_t zvTextCtrl::EnsureCaretLineVisible(bool computeOnly)
{
    if (m_carets.empty())
        return 0;
    const int64_t rows = std::max<int64_t>(1, m_renderer.m_visibleRows);
    const int64_t r = VisibleLinesBetween(m_carets.front().line, m_renderer.m_topLine);
    int64_t result = 0;
    if (r >= rows)
        result = r + 1 - rows;
    else if (r < 0)
        result = r;
    if (result != 0 && !computeOnly)
        ScrollVertically(ScrollKind_Lines, result);
    return result;
}

int64_t zvTextCtrl::EnsureCaretLineVisibleIfAllowed(bool computeOnly)
{
    return m_noAutoScroll ? 0 : EnsureCaretLineVisible(computeOnly);
}

// ---- horizontal scrolling ----------------------------------------------------------------------------

int64_t zvTextCtrl::MaxHorizontalScroll() const
{
    return std::max<int64_t>(0, m_renderer.m_scrollWidth - TextAreaWidth());
}

void zvTextCtrl::ScrollHorizontally(int kind, int64_t position)
{
    const int64_t e = MaxHorizontalScroll();
    const int64_t current = m_renderer.m_scrollX;
    const int64_t cw = std::max<int64_t>(1, m_renderer.m_charWidth);
    int64_t d = current;
    switch (kind) {
    case ScrollKind_Top: d = 0; break;
    case ScrollKind_Bottom: d = e; break;
    case ScrollKind_LineUp: d = current - cw; break;
    case ScrollKind_LineDown: d = current + cw; break;
    case ScrollKind_PageUp: d = current - TextAreaWidth(); break;
    case ScrollKind_PageDown: d = current + TextAreaWidth(); break;
    case ScrollKind_ThumbTrack:
    case ScrollKind_ThumbRelease: d = position; break;
    default:
        if (kind < 0)
            d = position;
        break;
    }
    d = std::max<int64_t>(0, d);
    m_renderer.m_scrollX = std::min(d, e);
    PlaceCaretsAfterScroll(false);
    if (HasFlag(wxHSCROLL))
        SetScrollbar(wxHORIZONTAL, int(m_renderer.m_scrollX), int(TextAreaWidth()),
                     int(std::max<int64_t>(TextAreaWidth() + 1, m_renderer.m_scrollWidth)), true);
    if (!m_updateHold)
        RefreshAll();
}

void zvTextCtrl::SetHorizontalScroll(int64_t position)
{
    ScrollHorizontally(-1, position);
}

int zvTextCtrl::ScrollKindOf(wxEventType type)
{
    if (type == wxEVT_SCROLLWIN_TOP)
        return ScrollKind_Top;
    if (type == wxEVT_SCROLLWIN_BOTTOM)
        return ScrollKind_Bottom;
    if (type == wxEVT_SCROLLWIN_LINEUP)
        return ScrollKind_LineUp;
    if (type == wxEVT_SCROLLWIN_LINEDOWN)
        return ScrollKind_LineDown;
    if (type == wxEVT_SCROLLWIN_PAGEUP)
        return ScrollKind_PageUp;
    if (type == wxEVT_SCROLLWIN_PAGEDOWN)
        return ScrollKind_PageDown;
    if (type == wxEVT_SCROLLWIN_THUMBTRACK)
        return ScrollKind_ThumbTrack;
    return ScrollKind_ThumbRelease;
}

void zvTextCtrl::OnScrollWin(wxScrollWinEvent& event)
{
    const int kind = ScrollKindOf(event.GetEventType());
    if (event.GetOrientation() == wxHORIZONTAL)
        ScrollHorizontally(kind, event.GetPosition());
    else
        ScrollVertically(kind, event.GetPosition());
    event.Skip();
}

void zvTextCtrl::OnScrollVertical(wxScrollWinEvent& event)
{
    ScrollVertically(ScrollKindOf(event.GetEventType()), event.GetPosition());
    event.Skip();
}

void zvTextCtrl::OnScrollHorizontal(wxScrollWinEvent& event)
{
    ScrollHorizontally(ScrollKindOf(event.GetEventType()), event.GetPosition());
    event.Skip();
}

// ---- mouse gestures -----------------------------------------------------------------------------------

void zvTextCtrl::StartScrollTimer()
{
    if (!m_scrollTimer.IsRunning())
        m_scrollTimer.Start(100, wxTIMER_CONTINUOUS);
}

void zvTextCtrl::StopScrollTimer()
{
    if (m_scrollTimer.IsRunning())
        m_scrollTimer.Stop();
    m_scrollTicks = 0;
}

bool zvTextCtrl::UpdatePointerShape(const wxPoint& point)
{
    // the text cursor over the text area, the arrow elsewhere
    const bool inText = point.x >= MoveTextLeft() && point.x < m_clientWidth - (m_mapShown ? m_mapWidth : 0);
    SetCursor(wxCursor(inText ? wxCURSOR_IBEAM : wxCURSOR_ARROW));
    return inText;
}

void zvTextCtrl::BeginTextPress(wxMouseEvent& /*event*/)
{
    CommitCheck();
    if (m_placeholders.mode == 1)
        return;
    StopScrollTimer();
    if (!m_mouseCaptured) {
        CaptureMouse();
        m_mouseCaptured = true;
    }
    m_dragging = true;
    m_mouseInText = true;
}

void zvTextCtrl::EndMouseDrag()
{
    if (m_mouseCaptured) {
        if (HasCapture())
            ReleaseMouse();
        // a capture lost meanwhile is no capture either
        m_mouseCaptured = false;
    }
    StopScrollTimer();
    m_dragDropActive = false;
    ResetStyleRuns();
    m_dragging = false;
    m_lineSelecting = false;
}

void zvTextCtrl::EndTextPress(wxMouseEvent& event)
{
    CommitCheck();
    if (m_placeholders.mode == 1)
        return;
    EndMouseDrag();
    UpdatePointerShape(event.GetPosition());
    m_mouseInText = false;
    if (m_hasFocus && !m_caretHidden)
        m_caretOn = 1;
}

bool zvTextCtrl::EndPointerGesture(wxMouseEvent& event)
{
    CommitCheck();
    if (m_placeholders.mode == 1)
        return false;
    EndMouseDrag();
    return UpdatePointerShape(event.GetPosition());
}

bool zvTextCtrl::CancelMouseGesture()
{
    EndMouseDrag();
    UpdatePointerShape(ScreenToClient(wxGetMousePosition()));
    m_mouseInText = false;
    if (HasCapture())
        ReleaseMouse();
    return true;
}

// ---- focus and destruction ---------------------------------------------------------------------------

void zvTextCtrl::OnKillFocus(wxFocusEvent& event)
{
    const bool hadFocus = m_hasFocus;
    EndMouseDrag();
    m_caretOn = 0;
    m_mouseInText = false;
    m_hasFocus = false;
    m_shiftHeld = false;
    if (hadFocus) {
        // the selection is drawn as inactive now
        if (!m_carets.empty() && HasSelection(m_carets.front()))
            RefreshAll();
    } else {
        CloseCompletionList();
    }
    event.Skip();
}

void zvTextCtrl::OnDestroy(wxWindowDestroyEvent& event)
{
    if (event.GetEventObject() == this)
        StopScrollTimer();
    event.Skip();
}

// ---- document map options and languages -----------------------------------------------------------------

void zvTextCtrl::RefreshMapWindows()
{
    if (!m_mapShown)
        return;
    if (m_mapRenderer.m_gutterWindow)
        m_mapRenderer.m_gutterWindow->Refresh(false, nullptr);
    if (m_mapRenderer.m_mapWindow)
        m_mapRenderer.m_mapWindow->Refresh(false, nullptr);
}

void zvTextCtrl::SetMapShowFolding(bool show)
{
    if (m_mapRenderer.m_showFolding == show)
        return;
    m_mapRenderer.m_showFolding = show;
    RefreshMapWindows();
}

void zvTextCtrl::SetMapShowActiveLine(bool show)
{
    m_mapRenderer.m_showActiveLine = show;
    RefreshMapWindows();
}

void zvTextCtrl::SetMapShowBookmarks(bool show)
{
    m_mapRenderer.m_showBookmarks = show;
    RefreshMapWindows();
}

bool zvTextCtrl::SetLanguages(int32_t startLanguage, int32_t documentLanguage)
{
    m_startLanguage = m_hexMode ? -1 : startLanguage;
    m_language = m_hexMode ? -1 : documentLanguage;
    return true;
}
