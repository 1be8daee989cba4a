#include "commonui/RectText.h"

#include "common/StringUtil.h"

#include <wx/dc.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace qrl_util {

wxString RectToString(const wxRect& rect)
{
    return wxString::Format("%d|%d|%d|%d", rect.x, rect.y, rect.width, rect.height);
}

void StringToRect(wxRect& rect, const wxString& text)
{
    long values[4] = {0, 0, 0, 0};
    wxStringTokenizer tokens(text, "|");
    for (int i = 0; i < 4 && tokens.HasMoreTokens(); ++i) {
        // a token that is no number keeps what ToLong leaves (its leading
        // digits), as the stored layouts have always been read
        long v = 0;
        tokens.GetNextToken().ToLong(&v, 10);
        values[i] = std::max<long>(INT_MIN, std::min<long>(INT_MAX, v));
    }
    rect = wxRect(static_cast<int>(values[0]), static_cast<int>(values[1]),
                  static_cast<int>(values[2]), static_cast<int>(values[3]));
}

namespace {

wxCoord ToCoord(int64_t v)
{
    return static_cast<wxCoord>(std::max<int64_t>(INT_MIN, std::min<int64_t>(INT_MAX, v)));
}

}  // namespace

ExtentSize DrawTextInRect(wxDC& dc, const wchar_t* text, int /*length*/, const EdgeRect* rect, unsigned flags)
{
    ExtentSize result;
    if (!dc.IsOk() || !text || !rect)
        return result;

    std::vector<wxString> lines;
    if (flags & kRectTextSingleLine)
        lines.emplace_back(text);
    else
        SplitStringList(text, lines, nullptr, nullptr, L'\n');
    if (lines.empty())
        lines.emplace_back();

    const int64_t band = (rect->bottom - rect->top) / static_cast<int64_t>(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        wxString line = lines[i];
        wxCoord w = 0;
        wxCoord h = 0;
        dc.GetTextExtent(line, &w, &h);
        result.width = w;
        result.height = h;

        int64_t x = rect->left;
        int64_t y = rect->top + static_cast<int64_t>(i) * band;
        int64_t available = rect->right - rect->left;
        if ((flags & kRectTextVCentre) && h < band)
            y += (band - h) / 2;
        if ((flags & kRectTextCentre) && w < available) {
            x = rect->left + (available - w) / 2;
            available = rect->right - x;
        }
        if (w >= available) {
            const size_t chars = line.length();
            // an empty line has no average width: nothing of it can be cut to fit
            const double average = chars ? static_cast<double>(w) / static_cast<double>(chars) : 0.0;
            double fits = 0;
            if (average > 0)
                fits = std::floor(static_cast<double>(available) / average);
            else if (chars)
                fits = static_cast<double>(chars);
            if (fits < 1) {
                result.width = 0;
                return result;
            }
            if (fits < static_cast<double>(chars))
                line.Truncate(static_cast<size_t>(fits));
            dc.GetTextExtent(line, &w, &h);
            result.width = w;
            result.height = h;
        }
        dc.DrawText(line, ToCoord(x), ToCoord(y));
    }
    return result;
}

void FillRect(wxDC& dc, const EdgeRect& rect, const wxColour& colour)
{
    if (!dc.IsOk())
        return;
    const wxPen saved = dc.GetPen();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(ToCoord(rect.left), ToCoord(rect.top), ToCoord(rect.right - rect.left),
                     ToCoord(rect.bottom - rect.top));
    dc.SetPen(saved);
}

void FillRect(wxDC& dc, int x, int y, int width, int height, const wxColour& colour)
{
    EdgeRect rect;
    rect.left = x;
    rect.top = y;
    rect.right = static_cast<int64_t>(x) + width;
    rect.bottom = static_cast<int64_t>(y) + height;
    FillRect(dc, rect, colour);
}

}  // namespace qrl_util
