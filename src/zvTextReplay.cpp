// Drawing of cached rows: the paint commands of each visible row, kept in
// the renderer's paint cache, are painted through the line painter
// (zvMLCtrl.cpp). The gutter and the ruler have painters of their own
// (zvTextGutter.cpp, zvTextRuler.cpp).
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
