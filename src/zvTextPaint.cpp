// Set-up of a control placed in a pane, its event table, the carets as the
// control draws them (shape, blink, mouse cursor) and the top of painting:
// the text renderer's area, the column markers, the document map's band.
#include "zvMLCtrl.h"
#include "zvTextCtrl.h"
#include "zvTextIme.h"
#include "zvView.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/settings.h>
#include <wx/time.h>

#include <algorithm>

#include "Generated/zvConfig.h"

// The quick-find panel raises this when Escape is pressed in its text box.
extern const wxEventType EVT_CLOSE_QUICK_FIND;
const wxEventType EVT_CLOSE_QUICK_FIND = wxNewEventType();

wxBEGIN_EVENT_TABLE(zvTextCtrl, zvCtrl)
    EVT_PAINT(zvTextCtrl::OnPaint)
    EVT_SYS_COLOUR_CHANGED(wxWindowBase::OnSysColourChanged)
    EVT_KEY_DOWN(zvTextCtrl::OnKeyDown)
    EVT_KEY_UP(zvTextCtrl::OnKeyUp)
    EVT_CHAR(zvTextCtrl::OnChar)
    EVT_COMMAND(wxID_ANY, TEXT_COMPOSITION_EVENT, zvTextCtrl::OnComposition)
    EVT_SET_FOCUS(zvTextCtrl::OnSetFocus)
    EVT_KILL_FOCUS(zvTextCtrl::OnKillFocus)
    EVT_SIZE(zvTextCtrl::OnSize)
    EVT_SCROLLWIN(zvTextCtrl::OnScrollWin)
    EVT_WINDOW_CREATE(zvTextCtrl::OnCreate)
    EVT_WINDOW_DESTROY(zvTextCtrl::OnDestroy)
    EVT_SHOW(zvTextCtrl::OnShow)
    EVT_TIMER(3331, zvTextCtrl::OnCaretBlinkTimer)
    EVT_TIMER(3332, zvTextCtrl::OnScrollTimer)
    EVT_MOUSE_CAPTURE_LOST(zvTextCtrl::OnMouseCaptureLost)
    EVT_MOUSE_CAPTURE_CHANGED(zvTextCtrl::OnMouseCaptureChanged)
    EVT_COMMAND(wxID_ANY, EVT_CLOSE_QUICK_FIND, zvTextCtrl::OnCloseQuickFind)
wxEND_EVENT_TABLE()

namespace {

constexpr int kBlinkMillis = 520;
// Window id of the quick-find panel over the text.
constexpr int kQuickFindPanelId = 20525;

}  // namespace

// ---- set-up -----------------------------------------------------------------------------

void zvTextCtrl::Init()
{
    m_quickFind = nullptr;
    if (m_carets.empty())
        m_carets.emplace_back();
    m_carets.resize(1);

    const wxSize client = GetClientSize();
    m_clientWidth = client.GetWidth();
    m_clientHeight = client.GetHeight();
    SetBackgroundStyle(wxBG_STYLE_PAINT);

    m_renderer.CreateStrips();
    m_mapRenderer.CreateStrips();
    m_renderer.LayoutStrips();
    m_mapRenderer.LayoutStrips();

    TextCursor();  // built once, shared by every control

    m_wordWrap = false;
    m_textLength = 0;
    m_dragging = false;
    m_lineSelecting = false;
    m_wordDrag = false;
    m_lineDrag = false;
    // Both renderers are measured from the control's font until the pane
    // gives its own.
    wxFont font = GetFont();
    if (!font.IsOk())
        font = *wxNORMAL_FONT;
    if (!m_renderer.m_fonts[0].IsOk())
        m_renderer.SetFont(font);
    if (!m_mapRenderer.m_fonts[0].IsOk())
        m_mapRenderer.SetFont(m_renderer.m_fonts[0]);
    m_renderer.MeasureFont();
    m_mapRenderer.MeasureFont();

    // Selection colours of the system (the theme's when themes come).
    m_selColour = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    m_selTextColour = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    m_selBrush = *wxTheBrushList->FindOrCreateBrush(m_selColour, wxBRUSHSTYLE_SOLID);
    SetBackgroundColour(m_backgroundColour);

    m_foundRanges.clear();
    m_paintedRanges.clear();
    m_caretOn = 1;
    m_caretToggleTime = CaretClockNow();
    m_insertMode = true;
    m_language = -1;
    m_startLanguage = -1;
    m_hexColumns = 16;
    m_hexTextColumn = 59;
    m_hexFirstColumn = 11;
    m_terminatorChar = 10;
    m_terminatorLength = 1;
    for (int32_t& v : m_braceMatch)
        v = -1;
    m_braceHighlight[0] = m_braceHighlight[1] = -1;
    m_braceHighlight[2] = m_braceHighlight[3] = 0;
    m_tagOpen[0] = m_tagOpen[1] = m_tagClose[0] = m_tagClose[1] = -1;
    m_tagCaretIndex = -1;
    m_mouseInText = false;
    m_dragDropActive = false;
    m_mouseCaptured = false;
    m_selectMode = false;
    m_selectionKept = false;
    m_shiftHeld = false;
    m_contextMenuOpen = false;
    m_hasFocus = false;
    m_caretHidden = false;
    m_lineCount = 1;
    m_encoding = 0;
    m_renderer.ResetVisibleRange();
    m_mapRenderer.ResetVisibleRange();
    ApplyCaretShape();

    if (!m_completionList) {
        m_completionList = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(300, 100), 0, nullptr,
                                         wxLB_SINGLE | wxWANTS_CHARS, wxDefaultValidator, "listBox");
        m_completionList->Bind(wxEVT_KEY_UP, &zvTextCtrl::OnCompletionListKeyUp, this);
        m_completionList->Bind(wxEVT_CHAR, &zvTextCtrl::OnCompletionChar, this);
        m_completionList->Bind(wxEVT_KEY_DOWN, &zvTextCtrl::OnCompletionKeyDown, this);
        m_completionList->Bind(wxEVT_LISTBOX, &zvTextCtrl::OnCompletionChoice, this);
        m_completionList->Bind(wxEVT_KILL_FOCUS, &zvTextCtrl::OnCompletionKillFocus, this);
        m_completionList->Bind(wxEVT_SET_FOCUS, &zvTextCtrl::OnCompletionListSetFocus, this);
        m_completionList->Hide();
    }
}

wxCursor& zvTextCtrl::TextCursor()
{
    // A 16 by 16 arrow pointing right, white with a black edge; the hot spot
    // at x 5, half way down.
    static wxCursor cursor = [] {
        wxImage image(16, 16);
        image.SetRGB(wxRect(0, 0, 16, 16), 255, 0, 255);
        for (int y = 1; y < 15; ++y) {
            const int reach = 8 - std::abs(y - 8);  // widest in the middle row
            for (int x = 5; x <= 5 + reach && x < 16; ++x) {
                const bool edge = x == 5 || x == 5 + reach || y == 1 || y == 14;
                const unsigned char v = edge ? 0 : 255;
                image.SetRGB(x, y, v, v, v);
            }
        }
        image.SetMaskColour(255, 0, 255);
        image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, 5);
        image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, image.GetHeight() / 2);
        return wxCursor(image);
    }();
    return cursor;
}

// ---- caret display ----------------------------------------------------------------------

int64_t zvTextCtrl::CaretClockNow()
{
    return wxGetUTCTimeMillis().GetValue();
}

void zvTextCtrl::SetCaretPixelPos(int x, int y, size_t caret)
{
    if (m_carets.empty())
        return;
    Caret& c = caret < m_carets.size() ? m_carets[caret] : m_carets.front();
    c.screenX = x;
    c.screenY = y;
    c.visible = x >= 0 && y >= 0;
}

void zvTextCtrl::ApplyCaretShape()
{
    if (m_insertMode && !m_hexMode)
        m_caretWidth = 1;
    else
        m_caretWidth = static_cast<int32_t>(std::max<int64_t>(1, m_renderer.m_charWidth - m_renderer.m_charSpacing));
    m_caretHeight = static_cast<int32_t>(std::max<int64_t>(1, m_renderer.m_caretHeightSource));
}

bool zvTextCtrl::DrawCarets(wxDC& dc)
{
    bool due = false;
    const bool dragDrop = m_dragDropActive && m_carets.size() == 1;
    const bool columnEmpty = !m_carets.empty() && m_carets.front().colSelStart == m_carets.front().colSelEnd;
    for (Caret& c : m_carets) {
        if (!dragDrop) {
            if (!m_columnMode) {
                const bool selected = c.selStart >= 0 && c.selStart < c.selEnd && c.selEnd <= m_textLength;
                if (selected && !m_selectionKept)
                    continue;
            } else if (!columnEmpty) {
                continue;
            }
        }
        due = true;
        if (m_caretOn != 1 || c.screenX < 0 || c.screenY < 0)
            continue;
        const wxColour colour = c.colour.IsOk() ? c.colour : m_textColour;
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(colour));
        dc.DrawRectangle(c.screenX, c.screenY, m_caretWidth, m_caretHeight);
        c.drawn = true;
    }
    return due;
}

void zvTextCtrl::RefreshCaretRects()
{
    for (const Caret& c : m_carets) {
        if (!c.drawn)
            continue;
        const wxRect rect(c.screenX, c.screenY, std::max(1, m_caretWidth), std::max(1, m_caretHeight));
        Refresh(false, &rect);
    }
}

void zvTextCtrl::ShowCaretNow()
{
    RefreshCaretRects();
    m_caretOn = 1;
    m_caretToggleTime = CaretClockNow();
    if (m_blinkTimer.IsRunning())
        m_blinkTimer.Stop();
}

void zvTextCtrl::HideCaretNow()
{
    RefreshCaretRects();
    m_caretOn = 0;
    m_caretToggleTime = CaretClockNow();
    if (m_blinkTimer.IsRunning())
        m_blinkTimer.Stop();
}

void zvTextCtrl::ShowCaretIfFocused()
{
    if (m_hasFocus && !m_caretHidden)
        ShowCaretNow();
}

void zvTextCtrl::HideCarets()
{
    HideCaretNow();
    for (Caret& c : m_carets) {
        c.drawn = false;
        c.visible = false;
    }
}

void zvTextCtrl::SuspendCaret()
{
    if (m_carets.size() >= 2)
        m_pendingRepaint |= 1;
    HideCaretNow();
    m_caretHidden = true;
}

void zvTextCtrl::OnCaretBlinkTimer(wxTimerEvent&)
{
    if (wxWindow::FindFocus() != this)
        return;
    m_caretOn = m_caretOn == 1 ? 0 : 1;
    m_caretToggleTime = CaretClockNow();
    RefreshCaretRects();
}

bool zvTextCtrl::UpdateMouseCursor(const wxPoint& point)
{
    if (!m_dragDropActive && m_renderer.TextRect().Contains(point))
        SetCursor(TextCursor());
    else
        SetCursor(wxCursor(wxCURSOR_ARROW));
    return true;
}

void zvTextCtrl::UpdateCaretColours()
{
    // Without a theme every caret takes the text colour.
    for (Caret& c : m_carets)
        c.colour = m_textColour;
}

// ---- small handlers -----------------------------------------------------------------------

void zvTextCtrl::OnKeyUp(wxKeyEvent& event)
{
    UpdateMouseCursor(ScreenToClient(wxGetMousePosition()));
    if (event.GetKeyCode() == WXK_SHIFT)
        m_shiftHeld = false;
}

void zvTextCtrl::OnCreate(wxWindowCreateEvent& event)
{
    event.Skip();
}

void zvTextCtrl::OnShow(wxShowEvent& event)
{
    event.Skip();
}

void zvTextCtrl::OnMouseCaptureLost(wxMouseCaptureLostEvent&)
{
    m_mouseCaptured = false;
}

void zvTextCtrl::OnMouseCaptureChanged(wxMouseCaptureChangedEvent&)
{
}

void zvTextCtrl::OnCompletionListKeyUp(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_UP:
    case WXK_DOWN:
    case WXK_PAGEUP:
    case WXK_PAGEDOWN:
        event.Skip();
        return;
    default:
        break;
    }
    if (m_completionList && m_completionList->IsShown()) {
        // Typing goes on in the text.
        wxKeyEvent forwarded(event);
        forwarded.SetEventObject(this);
        GetEventHandler()->ProcessEvent(forwarded);
    }
}

void zvTextCtrl::OnCompletionListSetFocus(wxFocusEvent& event)
{
    event.Skip();
}

void zvTextCtrl::OnCloseQuickFind(wxCommandEvent&)
{
    // The panel's text is dropped; the view reads it before it closes the
    // panel itself when it needs it.
    if (!m_quickFind)
        return;
    wxWindow* panel = FindWindow(kQuickFindPanelId);
    if (panel && panel != this)
        panel->Destroy();
    m_quickFind = nullptr;
}

// ---- painting -------------------------------------------------------------------------------

void zvTextCtrl::OnPaint(wxPaintEvent&)
{
    if (m_docMapSettingPending) {
        m_docMapSettingPending = false;
        if (m_view)
            m_view->ApplyDocumentMapSetting();
    }
    wxAutoBufferedPaintDC dc(this);
    PaintTo(dc, GetUpdateRegion());
}

void zvTextCtrl::PaintTo(wxDC& dc, const wxRegion& update)
{
    if (!m_created || update.IsEmpty())
        return;
    m_renderer.Paint(dc, m_renderer.TextRect(), update);
    dc.DestroyClippingRegion();
    UpdateCaretColours();
    ApplyCaretShape();

    if (m_placeholders.mode != 2 && m_hasFocus) {
        if (DrawCarets(dc)) {
            m_blinkTimer.Stop();
            m_blinkTimer.StartOnce(kBlinkMillis);
            const int64_t now = CaretClockNow();
            if (now - m_caretToggleTime > kBlinkMillis) {
                m_caretToggleTime = now;
                m_caretOn = m_caretOn == 1 ? 0 : 1;
                RefreshCaretRects();
            }
        }
    } else if (m_blinkTimer.IsRunning()) {
        m_blinkTimer.Stop();
    }

    // On screen the strips (ruler, gutters, map) are child windows that
    // paint themselves over the control; into any other device context
    // they are drawn here, where those windows lie.
    if (dc.GetWindow() != this)
        PaintStripsInto(dc, update);
}

void zvTextCtrl::PaintStripsInto(wxDC& dc, const wxRegion& update)
{
    zvTextCtrlOverlay* const strips[] = {m_renderer.m_rulerWindow, m_renderer.m_gutterWindow,
                                         m_mapRenderer.m_gutterWindow, m_mapRenderer.m_mapWindow};
    const wxPoint origin = dc.GetDeviceOrigin();
    for (zvTextCtrlOverlay* strip : strips) {
        if (!strip || !strip->IsShown())
            continue;
        const wxRect rect(strip->GetPosition(), strip->GetClientSize());
        wxRegion part(update);
        if (rect.IsEmpty() || !part.Intersect(rect) || part.IsEmpty())
            continue;
        part.Offset(-rect.x, -rect.y);
        dc.SetDeviceOrigin(origin.x + rect.x, origin.y + rect.y);
        dc.SetClippingRegion(wxRect(wxPoint(0, 0), rect.GetSize()));
        strip->PaintStrip(dc, part);
        dc.DestroyClippingRegion();
        dc.SetDeviceOrigin(origin.x, origin.y);
    }
}

void zvTextRenderer::PaintBackground(wxDC& dc, const wxRect& area)
{
    if (!m_ctrl)
        return;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(m_ctrl->m_backgroundColour));
    if (m_isMap) {
        dc.DrawRectangle(area);
        return;
    }
    // The text area with the one-pixel edges right and below it.
    dc.DrawRectangle(area.x, area.y, std::max<int>(0, m_ctrl->m_clientWidth - area.x - (m_ctrl->m_mapShown ? m_ctrl->m_mapWidth : 0)),
                     std::max<int>(0, m_ctrl->m_clientHeight - area.y));
}

void zvTextRenderer::Paint(wxDC& dc, const wxRect& area, const wxRegion& update)
{
    if (!m_ctrl)
        return;
    dc.DestroyClippingRegion();
    zvMLCtrl::PrepareTextDC(*m_ctrl, dc, *this);
    PaintBackground(dc, area);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(m_ctrl->m_backgroundColour));
    if (!m_ctrl->m_textLoaded)
        dc.DrawRectangle(area);

    int64_t first = -1;
    int64_t last = -1;
    for (wxRegionIterator it(update); it; ++it) {
        wxRect piece = it.GetRect().Intersect(area);
        if (piece.IsEmpty() || m_visibleRows <= 0 || m_lineHeight <= 0)
            continue;
        dc.DrawRectangle(piece);
        int64_t top = (piece.y - area.y) / m_lineHeight;
        int64_t bottom = (piece.y + piece.height - 1 - area.y) / m_lineHeight;
        top = std::clamp<int64_t>(top, 0, m_visibleRows - 1);
        bottom = std::clamp<int64_t>(bottom, 0, m_visibleRows - 1);
        first = first < 0 ? top : std::min(first, top);
        last = std::max(last, bottom);
    }
    if (first < 0)
        return;
    m_ctrl->PaintLines(dc, first, last, *this, &update);
    if (!m_isMap)
        DrawColumnMarkers(dc);
}

void zvTextRenderer::DrawColumnMarkers(wxDC& dc)
{
    if (!m_ctrl || m_ctrl->m_hexMode || !m_showColumnMarkers)
        return;
    const wxRect area = TextRect();
    if (area.height <= 0)
        return;
    dc.DestroyClippingRegion();
    dc.SetClippingRegion(area);
    dc.SetPen(wxPen(wxColour(192, 192, 192), 1, wxPENSTYLE_SOLID));
    const int gap = m_isMap ? 0 : 1;
    const int64_t bottom = area.y + m_lineHeight * m_visibleRows;
    int64_t firstX = -1;
    for (int i = 0; i < 12; ++i) {
        if (!m_markerOn[i])
            continue;
        const int64_t unscrolled = m_gutterWidth + gap + ColumnToX(m_markerColumn[i], false, 0) + 1;
        int64_t x = unscrolled - m_scrollX;
        if (m_ctrl->m_fixedMarkerStrip) {
            // The first marker stays put; the others show only right of it.
            if (firstX < 0)
                x = firstX = unscrolled;
            else if (x <= firstX + (m_isMap ? 2 : 4))
                continue;
        }
        dc.DrawLine(static_cast<int>(x), area.y, static_cast<int>(x), static_cast<int>(bottom));
    }
    dc.DestroyClippingRegion();
}

void zvTextRenderer::DrawBookmarkMark(wxDC& dc, const wxRect& rect, const wxColour& colour)
{
    dc.SetPen(wxPen(colour));
    dc.SetBrush(wxBrush(colour));
    if (m_isMap) {
        wxRect r(rect.x, rect.y, rect.width, rect.height - 1);
        r.Deflate(1);
        if (r.width > 0 && r.height > 0)
            dc.DrawRectangle(r);
        return;
    }
    if (rect.height > 2)
        dc.DrawRoundedRectangle(rect.x + 2, rect.y + 1, 14, rect.height - 2, 5.4);
}

wxRect zvTextCtrl::GetMapBand(zvTextCtrlOverlay* overlay)
{
    const int64_t lh = m_mapRenderer.m_lineHeight;
    if (!overlay || lh <= 0)
        return wxRect();
    const wxSize size = overlay->GetClientSize();
    int64_t top = (m_renderer.m_topLine - m_mapRenderer.m_topLine) * lh;
    int64_t bottom = top + std::max<int64_t>(1, m_renderer.m_visibleRows) * lh;
    top = std::clamp<int64_t>(top, 0, size.GetHeight());
    bottom = std::clamp<int64_t>(bottom, 0, size.GetHeight());
    return wxRect(0, static_cast<int>(top), size.GetWidth(), static_cast<int>(bottom - top));
}

void zvTextCtrl::DrawMapViewport(wxDC& dc, zvTextCtrlOverlay* overlay, bool leftEdge)
{
    if (!overlay)
        return;
    const wxRect band = GetMapBand(overlay);
    if (band.height <= 0)
        return;
    const wxSize size = overlay->GetClientSize();
    dc.DestroyClippingRegion();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(255, 255, 255, 32)));
    if (band.y > 0)
        dc.DrawRectangle(0, 0, size.GetWidth(), band.y);
    if (band.GetBottom() + 1 < size.GetHeight())
        dc.DrawRectangle(0, band.GetBottom() + 1, size.GetWidth(), size.GetHeight() - band.GetBottom() - 1);
    dc.SetBrush(wxBrush(wxColour(0, 0, 0, 32)));
    dc.DrawRectangle(band);
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SOLID));
    const int width = size.GetWidth() + (leftEdge ? 1 : 0);
    dc.DrawLine(0, band.y, width, band.y);
    dc.DrawLine(0, band.GetBottom(), width, band.GetBottom());
    const int x = leftEdge ? 0 : size.GetWidth() - 1;
    dc.DrawLine(x, band.y, x, band.GetBottom());
}
