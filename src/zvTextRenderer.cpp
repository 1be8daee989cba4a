// The two text areas of a control (main text and document map): fonts and
// their metrics, the gutter width, the geometry of the ruler, gutter and map
// strips, column markers, and the control-level setters that configure both.
#include "zvTextCtrl.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include <algorithm>

#include "Generated/zvConfig.h"

namespace {

wxString ReadSetting(const wxString& key, const wxString& def)
{
    zvConfig* config = zvConfig::Get();
    return config ? config->ReadValue("Settings", key, def, false) : def;
}

long ReadIntSetting(const wxString& key, long def)
{
    long value = def;
    if (!ReadSetting(key, wxString::Format("%ld", def)).ToLong(&value))
        value = def;
    return value;
}

bool ReadBoolSetting(const wxString& key, bool def)
{
    const wxString text = ReadSetting(key, def ? "true" : "false").Lower();
    if (text == "true" || text == "1")
        return true;
    if (text == "false" || text == "0")
        return false;
    return def;
}

int64_t TextWidthIn(wxDC& dc, const wxString& text)
{
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(text, &w, &h);
    return w;
}

int64_t DecimalDigits(int64_t value)
{
    int64_t digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

}  // namespace

// ---- construction ---------------------------------------------------------------------

zvTextRenderer::zvTextRenderer(zvTextCtrl* ctrl, bool isMap) : m_ctrl(ctrl), m_isMap(isMap)
{
    m_showRuler = !isMap;
    m_showLineNumbers = !isMap;
    if (isMap) {
        m_showActiveLine = ReadBoolSetting("Document Map Show Active Line", true);
        m_showBookmarks = ReadBoolSetting("Document Map Show Bookmarks", true);
        m_showFolding = ReadBoolSetting("Document Map Show Code Folding", false);
        m_mapFontSize = SnapMapFontSize(static_cast<int>(ReadIntSetting("Document Map Font Size", 3)));
        m_gutterBase = 7;
    } else {
        m_showActiveLine = true;
        m_showBookmarks = true;
        m_showFolding = false;
        m_mapFontSize = 0;
        m_gutterBase = 18;
    }
    m_showChangeBar = true;
    for (int i = 0; i < 12; ++i) {
        m_markerOn[i] = false;
        m_markerColumn[i] = 0;
        m_markerX[i] = 0;
    }
}

int zvTextRenderer::SnapMapFontSize(int size)
{
    if (size < 4)
        return 3;
    if (size < 7)
        return 6;
    return 9;
}

int64_t zvTextRenderer::FoldColumnWidthFor(int64_t digitWidth)
{
    if (digitWidth < 9)
        return 9;
    if (digitWidth > 20)
        return 21;
    return (digitWidth % 2 == 0) ? digitWidth + 1 : digitWidth;
}

wchar_t& zvTextRenderer::VisibleSpaceGlyph()
{
    static wchar_t glyph = 0x00B7;
    return glyph;
}

// ---- fonts and metrics ----------------------------------------------------------------

wxFont zvTextRenderer::FontForStyle(int style) const
{
    if (style < 0 || style > 3)
        return wxNullFont;
    return m_fonts[style];
}

void zvTextRenderer::SetBaseFont(const wxFont& font)
{
    if (!font.IsOk())
        return;
    wxFont bold(font);
    bold.SetNumericWeight(700);
    wxFont italic(font);
    italic.SetStyle(wxFONTSTYLE_ITALIC);
    wxFont underlined(font);
    underlined.SetUnderlined(true);
    m_fonts[1] = bold.IsOk() ? bold : font;
    m_fonts[2] = italic.IsOk() ? italic : font;
    m_fonts[3] = underlined.IsOk() ? underlined : font;
}

void zvTextRenderer::MeasureFont()
{
    if (!m_ctrl)
        return;
    // A client context of a window that is not realised yet still measures;
    // without a window at all a memory context stands in.
    wxMemoryDC dc;
    if (m_fonts[0].IsOk())
        dc.SetFont(m_fonts[0]);
    const int64_t narrow = TextWidthIn(dc, "i1i'.||[~]");
    const int64_t wide = TextWidthIn(dc, "WWWQMGMZDR");
    const bool fixed = narrow == wide;
    if (!m_isMap)
        m_ctrl->m_fixedPitch = fixed;
    m_pitchChars = 10;
    m_pitchWidth = fixed ? narrow : 10 * (m_charWidth + m_charSpacing);
    m_pitchExtra = m_pitchWidth - 10 * m_charWidth;
}

int64_t zvTextRenderer::ColumnToX(int64_t column, bool wide, int64_t n) const
{
    const bool fixed = m_ctrl && m_ctrl->m_fixedPitch;
    if (fixed && m_pitchChars > 0)
        return n * m_charSpacing + column * m_pitchWidth / m_pitchChars;
    return n * m_charSpacing + column * (wide ? m_wideCharWidth : m_charWidth);
}

int64_t zvTextRenderer::XToColumn(int64_t x, bool wide, int64_t n) const
{
    const bool fixed = m_ctrl && m_ctrl->m_fixedPitch;
    if (fixed && m_pitchWidth > 0)
        return x * m_pitchChars / m_pitchWidth;
    const int64_t cell = n * m_charSpacing + (wide ? m_wideCharWidth : m_charWidth);
    return cell > 0 ? x / cell : 0;
}

void zvTextRenderer::SetGutterFont(wxDC& dc, const wxFont& font)
{
    m_fonts[5] = font;
    if (!font.IsOk())
        return;
    const wxFont previous = dc.GetFont();
    dc.SetFont(font);
    m_digitWidth = TextWidthIn(dc, "5");
    m_foldWidth = FoldColumnWidthFor(m_digitWidth);
    UpdateGutterWidth();
    if (previous.IsOk())
        dc.SetFont(previous);
}

void zvTextRenderer::SetFont(const wxFont& font)
{
    if (!font.IsOk())
        return;
    wxFont normal(font);
    if (m_mapFontSize > 0)
        normal.SetPointSize(m_mapFontSize);
    m_fonts[0] = normal;
    SetBaseFont(normal);

    const long spacing = ReadIntSetting("DisplayLineSpacing", 0);
    wxMemoryDC dc;
    dc.SetFont(normal);
    wxCoord width = 0, height = 0, descent = 0, leading = 0;
    dc.GetTextExtent("Xg", &width, &height, &descent, &leading);
    m_textHeight = std::max<int64_t>(1, dc.GetCharHeight());
    if (spacing == 1)
        m_lineHeight = m_textHeight * 3 / 2;
    else if (spacing == 2)
        m_lineHeight = m_textHeight * 2;
    else
        m_lineHeight = m_textHeight;
    m_descent = descent;
    m_externalLeading = leading;
    m_charWidth = std::max<int64_t>(1, dc.GetCharWidth());
    m_spaceWidth = std::max<int64_t>(1, TextWidthIn(dc, " "));
    m_sampleWidth = TextWidthIn(dc, "iiiiiiiiii");
    m_charSpacing = 0;
    // A double-width (East Asian) character; a font without it measures 0.
    const int64_t wideWidth = TextWidthIn(dc, wxString(wxUniChar(0x6C34)));
    m_wideCharWidth = wideWidth > 0 ? wideWidth : 2 * m_charWidth;
    m_caretHeightSource = m_textHeight;

    // The mark of a visible space: the middle dot, unless the font draws it
    // as wide as a space (then the Greek ano teleia, when narrower), or the
    // soft hyphen when that one is as wide as a space.
    if (!m_isMap) {
        wchar_t glyph = 0x00B7;
        const int64_t space = TextWidthIn(dc, " ");
        if (TextWidthIn(dc, wxString(wxUniChar(0x00BB))) == space) {
            const int64_t dotted = TextWidthIn(dc, wxString::FromUTF8("l\xC2\xB7l"));
            if (dotted < TextWidthIn(dc, "l l"))
                glyph = 0x0387;
        } else if (TextWidthIn(dc, wxString(wxUniChar(0x00AD))) == space) {
            glyph = 0x00AD;
        }
        VisibleSpaceGlyph() = glyph;
    }

    // Line numbers: a lighter, smaller face of the same family.
    const int size = normal.GetPointSize();
    int gutterSize = 7;
    if (size < 1)
        gutterSize = size + 2;
    else if (size > 8)
        gutterSize = size - 2;
    wxFont gutter(wxFontInfo(std::max(1, gutterSize)).Family(wxFONTFAMILY_MODERN).FaceName(normal.GetFaceName()));
    gutter.SetNumericWeight(300);
    if (!gutter.IsOk())
        gutter = normal;
    SetGutterFont(dc, gutter);

    const int ruler = m_textHeight < 13 ? 15 : static_cast<int>(m_textHeight + 2);
    if (ruler != m_rulerHeight) {
        m_rulerHeight = ruler;
        LayoutStrips();
    }
    for (int i = 0; i < 12; ++i)
        m_markerX[i] = m_markerOn[i] ? m_markerColumn[i] * m_charWidth : 0;

    MeasureFont();
}

// ---- geometry -------------------------------------------------------------------------

int zvTextRenderer::RulerHeight() const
{
    return m_showRuler ? m_rulerHeight : 0;
}

int64_t zvTextRenderer::FoldColumnWidth() const
{
    return m_showFolding ? m_foldWidth : 0;
}

int zvTextRenderer::GutterTextGap() const
{
    return m_isMap ? 1 : 2;
}

wxRect zvTextRenderer::TextRect() const
{
    if (!m_ctrl)
        return wxRect(0, 0, 1, 1);
    const int64_t W = m_ctrl->m_clientWidth;
    const int64_t H = m_ctrl->m_clientHeight;
    const int64_t M = m_ctrl->m_mapWidth;
    if (m_isMap) {
        const int64_t width = M - m_gutterWidth - 1;
        if (width <= 0)
            return wxRect(0, 0, 1, 1);
        return wxRect(0, 0, static_cast<int>(width), static_cast<int>(std::max<int64_t>(1, H)));
    }
    const int64_t x = m_gutterWidth + 2;
    const int64_t y = RulerHeight();
    const int64_t right = W - 1 - (m_ctrl->m_mapShown ? M : 0);
    const int64_t bottom = H - 1;
    if (x >= right || y >= bottom)
        return wxRect(static_cast<int>(x), static_cast<int>(y), 1, 1);
    return wxRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(right - x), static_cast<int>(bottom - y));
}

wxRect zvTextRenderer::RulerRect() const
{
    if (!m_ctrl || m_isMap)
        return wxRect();
    const int64_t W = m_ctrl->m_clientWidth;
    const int64_t width = std::max<int64_t>(0, m_ctrl->m_mapShown ? W - m_ctrl->m_mapWidth : W);
    return wxRect(0, 0, static_cast<int>(width), RulerHeight());
}

wxRect zvTextRenderer::GutterRect() const
{
    if (!m_ctrl)
        return wxRect();
    const int64_t W = m_ctrl->m_clientWidth;
    const int64_t H = m_ctrl->m_clientHeight;
    const int ruler = RulerHeight();
    if (!m_isMap)
        return wxRect(0, ruler, static_cast<int>(m_gutterWidth + 2), static_cast<int>(std::max<int64_t>(0, H - ruler)));
    if (!m_ctrl->m_mapShown)
        return wxRect();
    return wxRect(static_cast<int>(W - m_ctrl->m_mapWidth), ruler, static_cast<int>(m_gutterWidth + 1),
                  static_cast<int>(std::max<int64_t>(0, H - ruler)));
}

wxRect zvTextRenderer::MapBodyRect() const
{
    if (!m_ctrl || !m_ctrl->m_mapShown)
        return wxRect();
    const int64_t W = m_ctrl->m_clientWidth;
    const int64_t M = m_ctrl->m_mapWidth;
    return wxRect(static_cast<int>(W - M + m_gutterWidth + 1), 0, static_cast<int>(std::max<int64_t>(0, M - m_gutterWidth - 1)),
                  static_cast<int>(m_ctrl->m_clientHeight));
}

bool zvTextRenderer::UpdateGutterWidth()
{
    int64_t width;
    if (m_showLineNumbers) {
        const int64_t first = m_ctrl ? m_ctrl->m_firstLineNumber : 0;
        const int64_t lines = m_ctrl ? m_ctrl->m_lineCount : 1;
        const int64_t digits = std::max<int64_t>(3, DecimalDigits(std::max<int64_t>(0, first + lines + 100)));
        width = m_gutterBase + digits * m_digitWidth + FoldColumnWidth() + 4;
    } else {
        width = m_gutterBase + FoldColumnWidth();
    }
    if (width == m_gutterWidth)
        return false;
    m_gutterWidth = width;
    LayoutStrips();
    return true;
}

namespace {
void PlaceStrip(wxWindow* window, const wxRect& rect, bool allowed)
{
    if (!window)
        return;
    if (!allowed || rect.width <= 0 || rect.height <= 0) {
        if (window->IsShown())
            window->Hide();
        return;
    }
    if (!window->IsShown())
        window->Show();
    window->Move(rect.x, rect.y);
    window->SetClientSize(rect.width, rect.height);
}
}  // namespace

void zvTextRenderer::LayoutStrips()
{
    if (!m_ctrl)
        return;
    PlaceStrip(m_rulerWindow, RulerRect(), true);
    PlaceStrip(m_gutterWindow, GutterRect(), true);
    PlaceStrip(m_mapWindow, MapBodyRect(), m_ctrl->m_mapShown);
}

void zvTextRenderer::CreateStrips()
{
    if (!m_ctrl)
        return;
    if (m_isMap) {
        if (!m_mapWindow)
            m_mapWindow = new zvTextCtrlOverlay(this, zvTextCtrlOverlay::MapBody, MapBodyRect());
    } else if (!m_rulerWindow) {
        m_rulerWindow = new zvTextCtrlOverlay(this, zvTextCtrlOverlay::Ruler, RulerRect());
    }
    if (!m_gutterWindow)
        m_gutterWindow = new zvTextCtrlOverlay(this, zvTextCtrlOverlay::Gutter, GutterRect());
}

int64_t zvTextRenderer::CountMapRows()
{
    const wxRect area = TextRect();
    if (m_lineHeight <= 0) {
        m_visibleRows = 0;
        return area.height;
    }
    m_visibleRows = area.height / m_lineHeight;
    return area.height % m_lineHeight;
}

void zvTextRenderer::RefreshLines(int64_t first, int64_t count)
{
    if (!m_ctrl)
        return;
    const wxRect area = TextRect();
    const bool whole = m_ctrl->m_foundRangesChanged || (m_ctrl->m_pendingRepaint & 1) != 0 || first < 0 || count < 1;
    if (m_isMap) {
        if (m_ctrl->m_mapShown && m_mapWindow) {
            if (whole)
                m_mapWindow->Refresh(false, nullptr);
            else {
                const wxRect band(area.x, static_cast<int>(area.y + first * m_lineHeight), area.width,
                                  static_cast<int>(count * m_lineHeight));
                m_mapWindow->Refresh(false, &band);
            }
        }
    } else if (whole) {
        m_ctrl->Refresh(false, nullptr);
    } else {
        const wxRect band(area.x, static_cast<int>(area.y + first * m_lineHeight), area.width,
                          static_cast<int>(count * m_lineHeight));
        m_ctrl->Refresh(false, &band);
    }
    if (m_rulerWindow && m_showRuler)
        m_rulerWindow->Refresh(false, nullptr);
    if (m_gutterWindow && (!m_isMap || m_ctrl->m_mapShown))
        m_gutterWindow->Refresh(false, nullptr);
}

void zvTextRenderer::InvalidateLineWidths(int64_t first, int64_t count)
{
    auto it = std::find_if(m_lineWidths.begin(), m_lineWidths.end(),
                           [first](const RowWidth& entry) { return entry.line >= first; });
    for (; it != m_lineWidths.end() && count > 0; ++it, --count)
        it->width = -1;
}

void zvTextRenderer::SetColumnMarkers(const int64_t values[12], const bool flags[12])
{
    for (int i = 0; i < 12; ++i) {
        m_markerOn[i] = values[i] >= 1 && flags[i];
        m_markerColumn[i] = m_markerOn[i] ? values[i] - 1 : 0;
        m_markerX[i] = m_markerOn[i] ? m_markerColumn[i] * m_charWidth : -1;
    }
}

void zvTextRenderer::ResetVisibleRange()
{
    m_topLine = 0;
    m_bottomLine = 0;
    m_lineWidths.clear();
}

// ---- control-level setters --------------------------------------------------------------

void zvTextCtrl::SetColumnMarkers(const int64_t values[12], const bool flags[12])
{
    m_renderer.SetColumnMarkers(values, flags);
    m_mapRenderer.SetColumnMarkers(values, flags);
}

void zvTextCtrl::ShowColumnMarkers(bool on)
{
    m_renderer.m_showColumnMarkers = on;
    if (!on)
        m_fixedMarkerStrip = false;
}

void zvTextCtrl::SetShowFolding(bool on)
{
    if (m_hexMode)
        on = false;
    if (m_renderer.m_showFolding == on)
        return;
    m_renderer.m_showFolding = on;
    UpdateGutters();
}

void zvTextCtrl::SetGutterOptions(bool enabled, bool lineNumbers, bool changeBar)
{
    const bool before[4] = {m_renderer.m_showBookmarks, m_renderer.m_showLineNumbers, m_mapRenderer.m_showBookmarks,
                            m_renderer.m_showChangeBar};
    const int64_t baseBefore[2] = {m_renderer.m_gutterBase, m_mapRenderer.m_gutterBase};
    bool bookmarks;
    bool numbers;
    int64_t base;
    int64_t mapBase;
    if (m_hexMode) {
        bookmarks = false;
        numbers = false;
        changeBar = false;
        base = 0;
        mapBase = 0;
    } else if (!enabled) {
        bookmarks = false;
        numbers = lineNumbers;
        base = 0;
        mapBase = 0;
    } else if (lineNumbers) {
        bookmarks = true;
        numbers = true;
        base = 0;
        mapBase = 0;
    } else {
        bookmarks = true;
        numbers = false;
        base = 18;
        mapBase = 7;
    }
    m_renderer.m_showBookmarks = bookmarks;
    m_renderer.m_showLineNumbers = numbers;
    m_renderer.m_gutterBase = base;
    m_mapRenderer.m_showBookmarks = bookmarks;
    m_mapRenderer.m_gutterBase = mapBase;
    m_renderer.m_showChangeBar = changeBar;
    m_mapRenderer.m_showChangeBar = changeBar;
    const bool changed = before[0] != bookmarks || before[1] != numbers || before[2] != bookmarks ||
                         before[3] != changeBar || baseBefore[0] != base || baseBefore[1] != mapBase;
    if (changed)
        UpdateGutters();
}

void zvTextCtrl::UpdateGutters()
{
    const int64_t before = m_renderer.m_gutterWidth;
    const bool mainChanged = m_renderer.UpdateGutterWidth();
    const bool mapChanged = m_mapRenderer.UpdateGutterWidth();
    if (!mainChanged && !mapChanged)
        return;
    const int64_t delta = m_renderer.m_gutterWidth - before;
    if (!m_carets.empty() && delta != 0) {
        Caret& caret = m_carets.front();
        caret.x = static_cast<int32_t>(caret.x + delta);
        if (caret.preferredColumn != -1)
            caret.preferredColumn = static_cast<int32_t>(caret.preferredColumn + delta);
    }
    m_foundRangesChanged = true;
}

void zvTextCtrl::PlaceQuickFind()
{
    wxWindow* panel = reinterpret_cast<wxWindow*>(m_quickFind);
    if (!panel)
        return;
    const wxRect area = m_renderer.TextRect();
    const int width = std::min(area.width, 300);
    const int height = panel->GetSize().GetHeight();
    panel->SetSize(area.GetRight() + 1 - width, area.y, width, height);
}

void zvTextCtrl::UpdateHorizontalExtent()
{
    const wxRect area = m_renderer.TextRect();
    if (m_wordWrap && m_wrapAtColumn != 1) {
        m_renderer.m_scrollWidth = area.width + 1;
        return;
    }
    int64_t w = m_renderer.ColumnToX(m_longestLine + 80, false, 0) + m_renderer.m_gutterWidth + 2;
    if (!m_fixedPitch)
        w += w / 8;
    m_renderer.m_scrollWidth = std::max<int64_t>(area.width + 1, w);
    if (!m_wordWrap)
        SetScrollbar(wxHORIZONTAL, static_cast<int>(m_renderer.m_scrollX), area.width,
                     static_cast<int>(std::min<int64_t>(m_renderer.m_scrollWidth, std::numeric_limits<int>::max())),
                     true);
}

std::pair<int64_t, int64_t> zvTextCtrl::VisibleScrollWidth() const
{
    const int64_t width = m_renderer.TextRect().width;
    return {std::min<int64_t>(m_renderer.m_scrollWidth, width), width};
}

int64_t zvTextCtrl::HorizontalRangeColumns() const
{
    const int64_t slack = m_fixedPitch ? 2 : 500;
    if (m_wordWrap && m_wrapAtColumn == 1)
        return slack + m_wrapColumn;
    int64_t pitch = m_renderer.m_charWidth;
    if (m_fixedPitch && m_renderer.m_pitchChars > 0)
        pitch = m_renderer.m_pitchWidth / m_renderer.m_pitchChars;
    return slack + m_renderer.TextRect().width / std::max<int64_t>(1, pitch);
}

int64_t zvTextCtrl::VisibleRows(bool includeMap) const
{
    if (includeMap && m_mapShown)
        return std::max(m_renderer.m_visibleRows, m_mapRenderer.m_visibleRows);
    return m_renderer.m_visibleRows;
}

void zvTextCtrl::SetMapFontSize(int size)
{
    m_mapRenderer.m_mapFontSize = zvTextRenderer::SnapMapFontSize(size);
    if (m_renderer.m_fonts[0].IsOk())
        m_mapRenderer.SetFont(m_renderer.m_fonts[0]);
    if (!m_mapShown)
        return;
    m_mapRenderer.CountMapRows();
    {
        // The map's style runs were measured in the old size.
        wxMutexLocker lock(textCtrlMutex());
        for (VisualLine& line : m_lines)
            line.mapRuns.reset();
    }
    m_mapPaintCache.valid = false;
    // Keep the text area's first line in the map's view.
    const int64_t rows = std::max<int64_t>(1, m_mapRenderer.m_visibleRows);
    if (m_renderer.m_topLine < m_mapRenderer.m_topLine || m_renderer.m_topLine >= m_mapRenderer.m_topLine + rows)
        m_mapRenderer.m_topLine = std::max<int64_t>(0, m_renderer.m_topLine - rows / 4);
    if (m_mapRenderer.m_gutterWindow)
        m_mapRenderer.m_gutterWindow->Refresh(false, nullptr);
    if (m_mapRenderer.m_mapWindow)
        m_mapRenderer.m_mapWindow->Refresh(false, nullptr);
}
