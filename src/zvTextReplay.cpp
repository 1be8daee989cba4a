// Drawing of cached rows: the paint commands of each visible row, kept in
// the renderer's paint cache, are painted through the line painter
// (zvMLCtrl.cpp). Also the margin painters: line numbers and bookmark marks
// in the gutter, and the column ruler.
#include "zvTextCtrl.h"

#include <wx/dc.h>

#include <algorithm>

#include "zvMLCtrl.h"
#include "zvPaintCommands.h"

wxColour zvTextCtrl::GutterBackground()
{
    return wxColour(236, 236, 236);
}

wxColour zvTextCtrl::GutterTextColour()
{
    return wxColour(120, 120, 120);
}

wxColour zvTextCtrl::BookmarkColour()
{
    return wxColour(80, 140, 220);
}

void zvTextCtrl::PaintLines(wxDC& dc, int64_t first, int64_t last, zvTextRenderer& renderer, const wxRegion* region)
{
    wxMutexLocker lock(textCtrlMutex());
    EnsurePaintCache(dc, renderer);
    ReplayRows(dc, first, last - first + 1, m_text.data(), renderer, region);
}

void zvTextCtrl::ReplayRows(wxDC& dc, int64_t first, int64_t count, const wchar_t* text, zvTextRenderer& renderer,
                            const wxRegion*)
{
    if (count <= 0 || renderer.m_lineHeight <= 0)
        return;
    wxMutexLocker lock(textCtrlMutex());
    zvMLCtrl::PaintLines(*this, dc, first, count, text, renderer, renderer.TextRect());
    // The caller goes on to the markers and strips without our clipping.
    dc.DestroyClippingRegion();
}

void zvTextCtrl::PaintGutter(wxDC& dc, zvTextCtrlOverlay* overlay)
{
    if (!overlay)
        return;
    zvTextRenderer& renderer = *overlay->m_ownerRenderer;
    const wxSize size = overlay->GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(renderer.m_isMap ? m_backgroundColour : GutterBackground()));
    dc.DrawRectangle(0, 0, size.GetWidth(), size.GetHeight());
    const int64_t lineHeight = renderer.m_lineHeight;
    if (lineHeight <= 0)
        return;

    if (renderer.m_fonts[5].IsOk())
        dc.SetFont(renderer.m_fonts[5]);
    dc.SetTextForeground(GutterTextColour());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const int64_t numberRight = renderer.m_gutterWidth - renderer.FoldColumnWidth() - 2;
    const int64_t rows = renderer.m_isMap ? size.GetHeight() / lineHeight + 1 : renderer.m_visibleRows + 1;

    wxMutexLocker lock(textCtrlMutex());
    const int64_t count = std::min<int64_t>(m_lineCount, static_cast<int64_t>(m_lines.size()));
    if (count <= 0)
        return;
    int64_t line = std::clamp<int64_t>(renderer.m_topLine, 0, count - 1);
    for (int64_t row = 0; row < rows && line < count; ++row) {
        const VisualLine& record = m_lines[static_cast<size_t>(line)];
        const int y = static_cast<int>(row * lineHeight);
        if (renderer.m_showBookmarks && record.bookmark)
            renderer.DrawBookmarkMark(dc, wxRect(0, y, renderer.m_isMap ? size.GetWidth() : 18,
                                                 static_cast<int>(lineHeight)),
                                      BookmarkColour());
        if (renderer.m_showLineNumbers && !renderer.m_isMap && !record.continuation && !m_hexMode) {
            const wxString number = wxString::Format("%llu", static_cast<unsigned long long>(record.lineNumber) + 1);
            wxCoord w = 0, h = 0;
            dc.GetTextExtent(number, &w, &h);
            const int top = y + static_cast<int>(std::max<int64_t>(0, (lineHeight - h) / 2));
            dc.DrawText(number, static_cast<int>(numberRight - w), top);
        }
        line += std::max<int32_t>(1, record.stepsForward);
    }
}

void zvTextCtrl::PaintRuler(wxDC& dc, zvTextCtrlOverlay* overlay)
{
    if (!overlay)
        return;
    const zvTextRenderer& renderer = *overlay->m_ownerRenderer;
    const wxSize size = overlay->GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GutterBackground()));
    dc.DrawRectangle(0, 0, size.GetWidth(), size.GetHeight());
    const int64_t cell = renderer.ColumnToX(1, false, 0);
    if (cell <= 0 || size.GetHeight() <= 0)
        return;
    // A tick per column, longer every fifth, numbered every tenth.
    dc.SetPen(wxPen(GutterTextColour()));
    dc.SetTextForeground(GutterTextColour());
    if (renderer.m_fonts[5].IsOk())
        dc.SetFont(renderer.m_fonts[5]);
    const int64_t left = renderer.m_gutterWidth + 2 - renderer.m_scrollX;
    const int64_t firstColumn = std::max<int64_t>(0, (0 - left) / cell);
    const int bottom = size.GetHeight() - 1;
    for (int64_t column = firstColumn;; ++column) {
        const int64_t x = left + renderer.ColumnToX(column, false, 0);
        if (x >= size.GetWidth())
            break;
        if (x < renderer.m_gutterWidth + 2)
            continue;
        const int tick = column % 10 == 0 ? bottom / 2 : (column % 5 == 0 ? bottom / 3 : bottom / 5);
        dc.DrawLine(static_cast<int>(x), bottom, static_cast<int>(x), bottom - tick);
        if (column % 10 == 0 && column > 0)
            dc.DrawText(wxString::Format("%lld", static_cast<long long>(column)), static_cast<int>(x) + 2, 0);
    }
}
