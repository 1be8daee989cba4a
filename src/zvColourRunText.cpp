#include "zvColourRunText.h"

#include <algorithm>

int ColourRunText::Draw(wxDC& dc, int x, int y) const
{
    if (!text || length <= 0)
        return x;
    const wxColour before = dc.GetTextForeground();
    int64_t from = 0;
    for (const Run& run : runs) {
        const int64_t to = std::min(run.last + 1, length);
        if (to <= from)
            continue;
        const wxString piece(text + from, size_t(to - from));
        dc.SetTextForeground(run.colour);
        dc.DrawText(piece, x, y);
        x += dc.GetTextExtent(piece).GetWidth();
        from = to;
        if (from >= length)
            break;
    }
    dc.SetTextForeground(before);
    return x;
}
