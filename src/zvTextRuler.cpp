// The column ruler above a pane's text: a tick for every column, numbers
// every ten columns and a mark over the caret; in hex mode the byte indexes
// of a hex line.
#include "zvTextCtrl.h"

#include <wx/dc.h>

#include <algorithm>

#include "zvMLCtrl.h"
#include "zvPaintCommands.h"

void zvTextCtrl::PaintRuler(wxDC& dc, zvTextCtrlOverlay* overlay)
{
    if (!overlay || !overlay->m_ownerRenderer)
        return;
    zvTextRenderer& r = *overlay->m_ownerRenderer;
    if (!r.m_showRuler || r.m_isMap)
        return;
    const wxColour foreground = GutterTextColour();
    const wxColour background = GutterBackground();
    dc.SetPen(wxPen(foreground, 1, wxPENSTYLE_SOLID));
    dc.SetBackground(wxBrush(background, wxBRUSHSTYLE_SOLID));
    dc.SetTextBackground(background);
    dc.SetTextForeground(foreground);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);

    const wxSize client = overlay->GetClientSize();
    const int64_t left = 0;
    const int64_t H = client.y;
    const int64_t S = 2;
    const int64_t W = r.m_gutterWidth;
    const int64_t digit = r.m_digitWidth;
    zvMLCtrl::FillRect(dc, wxRect(0, 0, client.x, client.y), background);
    if (H <= 0 || client.x <= 0)
        return;
    const wxFont previousFont = dc.GetFont();
    if (r.m_fonts[5].IsOk())
        dc.SetFont(r.m_fonts[5]);
    auto label = [&](int64_t value, const char* format, int64_t x) {
        const wxString text = wxString::Format(format, static_cast<long long>(value));
        dc.DrawText(text, static_cast<int>(x - digit * static_cast<int64_t>(text.length()) / 2), 0);
    };

    if (m_hexMode) {
        const int64_t n = std::max<int64_t>(1, m_hexColumns);
        // The column between the two digits of byte 0.
        const int64_t firstDigits = std::max<int64_t>(0, m_hexTextColumn - 3 * n) + 1;
        const int64_t scroll = r.m_scrollX;
        const int64_t c0 = r.XToColumn(scroll, false, 0);
        const int64_t k0 = std::max<int64_t>(c0 - firstDigits, 0) / 3;
        const int64_t limit = S + r.ColumnToX(3 * k0 + firstDigits, false, 0) - scroll + r.ColumnToX(3 * n, false, 0);
        for (int64_t k = k0; k < n; ++k) {
            const int64_t x = S + r.ColumnToX(3 * k + firstDigits, false, 0) - scroll;
            if (x < S || x >= limit)
                continue;
            if (x >= client.x)
                break;
            label(k, "%llx", x);
            dc.DrawLine(static_cast<int>(x), static_cast<int>(H - 1), static_cast<int>(x), static_cast<int>(H - 4));
        }
    } else {
        const int64_t savedScroll = r.m_scrollX;
        const int64_t markerX = r.m_markerX[0];
        const bool frozen = m_fixedMarkerStrip && r.m_showColumnMarkers && r.m_markerOn[0] && savedScroll != 0 &&
                            markerX > 0;
        const int64_t b = EditorSettings().oneBasedRuler ? 1 : 0;
        const int passes = frozen ? 2 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            int64_t width = client.x;
            int64_t stopAt = INT64_MAX;
            if (pass == 1) {
                r.m_scrollX = 0;
                width = std::min<int64_t>(client.x, markerX + W - left + 1);
                stopAt = S + W + markerX;
            }
            const int64_t scroll = r.m_scrollX;
            zvMLCtrl::FillRect(dc, wxRect(0, 0, static_cast<int>(width), client.y), background);
            const int64_t c0 = std::max<int64_t>(0, r.XToColumn(scroll, false, 0));
            const int64_t firstColumn = c0 - c0 % 10 - 1;
            const int64_t lastColumn = r.XToColumn(scroll + width + 3, false, 0) - b;
            const int64_t rightLimit = W + r.ColumnToX(firstColumn, false, 0) + r.ColumnToX(3, false, 0) + client.x;
            for (int64_t i = firstColumn; i < lastColumn; ++i) {
                const int64_t x = S + W + r.ColumnToX(i, false, 0) - scroll;
                if (x < S + W || x >= stopAt)
                    continue;
                if (x >= left + width - 1 || x > rightLimit)
                    break;
                const int64_t m = i + b;
                int64_t tick = 5;
                if (m % 10 == 0) {
                    const wxString text = wxString::Format("%lld", static_cast<long long>(m));
                    const int64_t tx = x - digit * static_cast<int64_t>(text.length()) / 2 + (m != 0 ? 1 : 0);
                    dc.DrawText(text, static_cast<int>(tx), 0);
                } else if (m % 5 == 0) {
                    tick = 7;
                }
                dc.DrawLine(static_cast<int>(x), static_cast<int>(H - 1), static_cast<int>(x), static_cast<int>(H - tick));
            }
        }
        r.m_scrollX = savedScroll;

        // The caret's column, where the text shows it.
        if (!m_carets.empty()) {
            const Caret& caret = m_carets.front();
            int64_t cx = caret.x - savedScroll;
            if (frozen && caret.x - (W + S) <= markerX)
                cx = caret.x;
            if (cx >= S + W && cx < client.x) {
                dc.DrawLine(static_cast<int>(cx), static_cast<int>(H - 14), static_cast<int>(cx), static_cast<int>(H - 8));
                dc.DrawLine(static_cast<int>(cx - 2), static_cast<int>(H - 14), static_cast<int>(cx + 4),
                            static_cast<int>(H - 14));
            }
        }
    }

    dc.DrawLine(static_cast<int>(left), static_cast<int>(H - 1), static_cast<int>(left + client.x), static_cast<int>(H - 1));
    if (previousFont.IsOk())
        dc.SetFont(previousFont);
}
