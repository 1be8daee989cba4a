#include "commonui/ColourDraw.h"

#include <wx/dc.h>
#include <wx/settings.h>
#include <wx/time.h>

#include <algorithm>
#include <atomic>

namespace qrl_util {

wxColour GetSysColour(int index)
{
    if (index < 0 || index > 30 || index == 5 || index == 25)
        return wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    return wxSystemSettings::GetColour(static_cast<wxSystemColour>(index));
}

void ColourToHsl(const wxColour& colour, int32_t& hue, int32_t& saturation, int32_t& lightness)
{
    const double r = colour.Red() / 255.0;
    const double g = colour.Green() / 255.0;
    const double b = colour.Blue() / 255.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double l = (max + min) / 2;
    if (max == min) {
        hue = 0;
        saturation = 0;
        lightness = static_cast<int32_t>(l * 100);
        return;
    }
    const double d = max - min;
    const double s = l < 0.5 ? d / (max + min) : d / (2 - max - min);
    // later tests win on ties: blue over green over red
    double h = 0;
    if (r == max)
        h = (g - b) / d;
    if (g == max)
        h = 2 + (b - r) / d;
    if (b == max)
        h = 4 + (r - g) / d;
    h *= 60;
    if (h < 0)
        h += 360;
    hue = static_cast<int32_t>(h);
    saturation = static_cast<int32_t>(s * 100);
    lightness = static_cast<int32_t>(l * 100);
}

namespace {

double HueChannel(double p, double q, double t)
{
    if (6 * t < 1)
        return p + (q - p) * 6 * t;
    if (2 * t < 1)
        return q;
    if (3 * t < 2)
        return p + (q - p) * (0.66666 - t) * 6;
    return p;
}

unsigned char PercentToChannel(double value)
{
    const int percent = static_cast<int>(value * 100);
    const int channel = static_cast<int>(percent / 100.0 * 255);
    return static_cast<unsigned char>(std::min(255, std::max(0, channel)));
}

}  // namespace

wxColour HslToColour(int hue, int saturation, int lightness)
{
    const double L = lightness / 100.0;
    double r = L;
    double g = L;
    double b = L;
    if (saturation != 0) {
        const double S = saturation / 100.0;
        const double q = L < 0.5 ? L * (1 + S) : L + S - L * S;
        const double p = 2 * L - q;
        const double H = hue / 360.0;
        double tr = H + 0.33333;
        if (tr > 1)
            tr -= 1;
        double tb = H - 0.33333;
        if (tb < 0)
            tb += 1;
        r = HueChannel(p, q, tr);
        g = HueChannel(p, q, H);
        b = HueChannel(p, q, tb);
    }
    return wxColour(PercentToChannel(r), PercentToChannel(g), PercentToChannel(b), 255);
}

void ShadeColour(wxColour& colour, bool lighten, double factor)
{
    auto shade = [&](int c) {
        int v = lighten ? static_cast<int>(c + (255 - c) * factor) : static_cast<int>(c * factor);
        if (lighten)
            v = std::min(v, 254);
        return static_cast<unsigned char>(std::max(0, std::min(v, 255)));
    };
    colour.Set(shade(colour.Red()), shade(colour.Green()), shade(colour.Blue()), 255);
}

bool IsDarkColour(const wxColour& colour)
{
    const int bright = (colour.Red() > 100) + (colour.Green() > 100) + (colour.Blue() > 100);
    return bright <= 1;
}

void SetDcTextColour(wxDC& dc, const wxColour& colour)
{
    if (dc.IsOk())
        dc.SetTextForeground(colour);
}

void SetDcTextBackground(wxDC& dc, const wxColour& colour)
{
    if (dc.IsOk())
        dc.SetTextBackground(colour);
}

void SetDcBackgroundMode(wxDC& dc, int mode)
{
    if (dc.IsOk())
        dc.SetBackgroundMode(mode == 2 ? wxBRUSHSTYLE_SOLID : wxBRUSHSTYLE_TRANSPARENT);
}

wxSize GetCharCellSize(wxDC* dc, wxChar ch)
{
    if (!dc || !dc->IsOk())
        return wxSize(7, 7);
    wxCoord w = 0;
    wxCoord h = 0;
    dc->GetTextExtent(wxString(ch), &w, &h);
    return wxSize(w == 0 ? 7 : w, h);
}

namespace {
std::atomic<UiScaleSource> g_scaleSource{nullptr};
}

void SetUiScaleSource(UiScaleSource source)
{
    g_scaleSource = source;
}

int GetUiScalePercent()
{
    int mode = 1;
    int first = 100;
    int second = 100;
    if (UiScaleSource source = g_scaleSource.load())
        source(mode, first, second);
    if (mode == 0)
        return 100;
    return mode == 1 ? second : first;
}

int ScaleByUiPercent(int value)
{
    return value * GetUiScalePercent() / 100;
}

int64_t GetTickCount()
{
    return wxGetLocalTimeMillis().GetValue();
}

int ScrollEventToCode(wxEventType type)
{
    if (type == wxEVT_SCROLLWIN_TOP)
        return 6;
    if (type == wxEVT_SCROLLWIN_BOTTOM)
        return 7;
    if (type == wxEVT_SCROLLWIN_LINEUP)
        return 0;
    if (type == wxEVT_SCROLLWIN_LINEDOWN)
        return 1;
    if (type == wxEVT_SCROLLWIN_PAGEUP)
        return 2;
    if (type == wxEVT_SCROLLWIN_PAGEDOWN)
        return 3;
    if (type == wxEVT_SCROLLWIN_THUMBTRACK)
        return 5;
    if (type == wxEVT_SCROLLWIN_THUMBRELEASE)
        return 8;
    return 4;
}

}  // namespace qrl_util
