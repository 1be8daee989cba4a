// How a control shows its text: word wrap, hex mode, the ruler, line
// numbers, the client size and the rows that fit. Each operation stores the
// new state, lays the text out again when the visual lines change, puts the
// carets back and keeps the main caret on its screen row.
#include <algorithm>

#include "zvTextCtrl.h"

int64_t zvTextCtrl::EditCaretRow()
{
    return m_carets.empty() ? 0 : GetRowOfLine(m_carets.front().line);
}

void zvTextCtrl::EditKeepCaretRow(int64_t row)
{
    if (m_carets.empty())
        return;
    const int64_t now = GetRowOfLine(m_carets.front().line);
    if (now != row)
        LinkScrollLines(now - row);
}

void zvTextCtrl::SetWordWrap(bool on, int mode, int64_t column)
{
    const int64_t row = EditCaretRow();
    if (m_hexMode) {
        // a hex pane never wraps
        if (!m_wordWrap) {
            m_wrapAtColumn = 0;
            m_wrapColumn = -1;
            return;
        }
        m_wordWrap = false;
        RecalcLayout();
        m_wrapAtColumn = 0;
        m_wrapColumn = -1;
    } else if (on == m_wordWrap) {
        m_wrapAtColumn = on ? mode : 0;
        m_wrapColumn = on && mode == 1 ? column : -1;
        return;
    } else {
        m_wordWrap = on;
        m_wrapAtColumn = on ? mode : 0;
        m_wrapColumn = on && mode == 1 ? column : -1;
        if (on) {
            const int extent = static_cast<int>(std::min<int64_t>(m_renderer.m_scrollWidth, INT32_MAX));
            if (GetHandle())
                SetScrollbar(wxHORIZONTAL, 0, extent, extent);
            m_renderer.m_scrollX = 0;
        }
        // the visual lines change both ways
        RecalcLayout();
    }
    m_caretMoved = 1;
    PlaceAllCarets(!m_wordWrap, true, false);
    EditKeepCaretRow(row);
    if (m_wordWrap && !m_carets.empty()) {
        Caret& c = m_carets.front();
        PlaceCaret(c.index, false, false, c, -1, -1);
    }
    InvalidateLayout();
}

void zvTextCtrl::SetHexMode(bool on)
{
    m_hexMode = on;
    if (on) {
        m_language = -1;
        m_startLanguage = -1;
        SetWordWrap(false, 0, -1);
        m_showPageBreaks = false;
        m_showSpaces = false;
        m_insertMode = false;  // hex typing overwrites
        if (m_hasFocus) {
            LinkUpdateCaretShape();
            PlaceAllCarets(true, false, false);
        }
        ShowLineNumbers(false);
        ShowRuler(true, false);
        m_renderer.m_showFolding = false;
        LinkUpdateColumnLayout();
        m_hexTextSide = false;
        m_renderer.m_scrollX = 0;
        ClearPaintedRanges();
        LinkClearFoundRanges();
    }
    EndKeptSelection();
}

void zvTextCtrl::ShowRuler(bool show, bool fixedFirstMarker)
{
    if (m_hexMode)
        fixedFirstMarker = false;
    if (m_renderer.m_showRuler == show && m_fixedMarkerStrip == fixedFirstMarker)
        return;
    m_renderer.m_showRuler = show;
    if (zvTextCtrlOverlay* ruler = m_renderer.m_rulerWindow) {
        ruler->Show(show);
        if (show)
            ruler->SetSize(LinkRulerRect());
    }
    m_fixedMarkerStrip = fixedFirstMarker;
    ApplyClientSize(m_clientWidth, m_clientHeight);
}

void zvTextCtrl::ShowLineNumbers(bool show)
{
    if (m_hexMode)
        show = false;
    if (m_renderer.m_showLineNumbers == show)
        return;
    m_renderer.m_showLineNumbers = show;
    LinkUpdateColumnLayout();
    ApplyClientSize(m_clientWidth, m_clientHeight);
}

void zvTextCtrl::UpdatePageSize(bool noRelayout)
{
    for (zvTextRenderer* r : {&m_renderer, &m_mapRenderer}) {
        const wxRect area = LinkTextArea(*r);
        if (r->m_lineHeight != 0)
            r->m_visibleRows = area.height / r->m_lineHeight;
        if (r == &m_renderer)
            r->m_scrollWidth = std::max<int64_t>(r->m_scrollWidth, area.width);
    }
    if (noRelayout)
        return;
    m_pendingRepaint |= 1;
    if (m_wordWrap) {
        // the wrap width follows the area width
        const int64_t row = EditCaretRow();
        RecalcLayout();
        PlaceAllCarets(false, true, false);
        EditKeepCaretRow(row);
    } else {
        LinkUpdateHorizontalScrollbar();
        SetTopLine(m_renderer.m_topLine, true);
    }
}

void zvTextCtrl::ApplyClientSize(int width, int height)
{
    m_clientWidth = width;
    m_clientHeight = height;
    LinkLayoutOverlays(m_renderer);
    LinkLayoutOverlays(m_mapRenderer);
    UpdatePageSize(false);
    if (m_quickFind)
        LinkPlaceQuickFindPanel();
    if (m_hasFocus)
        PlaceAllCarets(!m_wordWrap, true, false);
}

void zvTextCtrl::UpdateClientSize()
{
    int width = 0;
    int height = 0;
    GetClientSize(&width, &height);
    // the input method goes with the realised window
    InstallInputMethod();
    ApplyClientSize(width, height);
    InvalidateLayout();
}

void zvTextCtrl::OnSize(wxSizeEvent& event)
{
    UpdateClientSize();
    event.Skip();
}
