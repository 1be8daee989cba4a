#include "commonui/ColourDraw.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include <gtest/gtest.h>

using namespace qrl_util;

namespace {

TEST(ColourDraw, SysColourFallsBackToWindowBackground)
{
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    for (int index : {5, 25, 31, -1, 1000})
        EXPECT_EQ(GetSysColour(index), window) << index;
    EXPECT_EQ(GetSysColour(8), wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
}

TEST(ColourDraw, RgbToHsl)
{
    struct Case {
        unsigned char r, g, b;
        int h, s, l;
    } cases[] = {
        {255, 0, 0, 0, 100, 50},
        {0, 255, 0, 120, 100, 50},
        {0, 0, 255, 240, 100, 50},
        {128, 128, 128, 0, 0, 50},
        {255, 255, 255, 0, 0, 100},
        {0, 0, 0, 0, 0, 0},
        {255, 0, 255, 300, 100, 50},  // red and blue tie: blue's rule wins
        {255, 255, 0, 60, 100, 50},   // red and green tie: green's rule wins
        {200, 100, 50, 20, 60, 49},
    };
    for (const auto& c : cases) {
        int32_t h = -1, s = -1, l = -1;
        ColourToHsl(wxColour(c.r, c.g, c.b), h, s, l);
        EXPECT_EQ(h, c.h) << int(c.r) << "," << int(c.g) << "," << int(c.b);
        EXPECT_EQ(s, c.s) << int(c.r) << "," << int(c.g) << "," << int(c.b);
        EXPECT_EQ(l, c.l) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
}

TEST(ColourDraw, HslToRgb)
{
    struct Case {
        int h, s, l;
        unsigned char r, g, b;
    } cases[] = {
        {0, 100, 50, 255, 0, 0},
        {120, 100, 50, 0, 255, 0},
        {240, 100, 50, 0, 0, 255},
        {0, 0, 50, 127, 127, 127},
        {0, 0, 100, 255, 255, 255},
    };
    for (const auto& c : cases) {
        const wxColour got = HslToColour(c.h, c.s, c.l);
        EXPECT_EQ(got, wxColour(c.r, c.g, c.b)) << c.h << "," << c.s << "," << c.l;
        EXPECT_EQ(got.Alpha(), 255);
    }
    // whole percents: a round trip moves a channel by a few units at most
    int32_t h, s, l;
    ColourToHsl(wxColour(30, 144, 255), h, s, l);
    const wxColour back = HslToColour(h, s, l);
    EXPECT_NEAR(back.Red(), 30, 6);
    EXPECT_NEAR(back.Green(), 144, 6);
    EXPECT_NEAR(back.Blue(), 255, 6);
}

TEST(ColourDraw, ShadeAndDarkness)
{
    wxColour c(*wxWHITE);
    ShadeColour(c, true, 1.0);
    EXPECT_EQ(c, wxColour(254, 254, 254));
    c.Set(100, 0, 200);
    ShadeColour(c, true, 0.5);
    EXPECT_EQ(c, wxColour(177, 127, 227));
    c.Set(100, 51, 200, 10);
    ShadeColour(c, false, 0.5);
    EXPECT_EQ(c, wxColour(50, 25, 100, 255));
    ShadeColour(c, false, -1.0);
    EXPECT_EQ(c, wxColour(0, 0, 0));

    EXPECT_TRUE(IsDarkColour(wxColour(200, 50, 50)));
    EXPECT_FALSE(IsDarkColour(wxColour(200, 200, 50)));
    EXPECT_TRUE(IsDarkColour(wxColour(100, 100, 100)));
}

TEST(ColourDraw, DeviceContextHelpers)
{
    wxBitmap bitmap(40, 40);
    wxMemoryDC dc(bitmap);
    SetDcTextColour(dc, *wxRED);
    SetDcTextBackground(dc, *wxBLUE);
    EXPECT_EQ(dc.GetTextForeground(), *wxRED);
    EXPECT_EQ(dc.GetTextBackground(), *wxBLUE);
    SetDcBackgroundMode(dc, 2);
    EXPECT_EQ(dc.GetBackgroundMode(), wxBRUSHSTYLE_SOLID);
    SetDcBackgroundMode(dc, 1);
    EXPECT_EQ(dc.GetBackgroundMode(), wxBRUSHSTYLE_TRANSPARENT);

    const wxSize cell = GetCharCellSize(&dc, 'W');
    EXPECT_GT(cell.x, 0);
    EXPECT_GT(cell.y, 0);
    EXPECT_EQ(GetCharCellSize(nullptr, 'W'), wxSize(7, 7));

    wxMemoryDC unready;  // no bitmap selected: nothing is set, nothing breaks
    SetDcTextColour(unready, *wxRED);
    SetDcBackgroundMode(unready, 2);
    EXPECT_EQ(GetCharCellSize(&unready, 'W'), wxSize(7, 7));
}

int g_mode = 1;
int g_first = 100;
int g_second = 100;
void TestScale(int& mode, int& first, int& second)
{
    mode = g_mode;
    first = g_first;
    second = g_second;
}

TEST(ColourDraw, UiScale)
{
    SetUiScaleSource(nullptr);
    EXPECT_EQ(GetUiScalePercent(), 100);
    EXPECT_EQ(ScaleByUiPercent(8), 8);

    SetUiScaleSource(&TestScale);
    struct Case {
        int mode, first, second, percent, scaled8;
    } cases[] = {{1, 200, 150, 150, 12}, {0, 200, 150, 100, 8}, {2, 200, 150, 200, 16}, {-1, 150, 200, 150, 12}};
    for (const auto& c : cases) {
        g_mode = c.mode;
        g_first = c.first;
        g_second = c.second;
        EXPECT_EQ(GetUiScalePercent(), c.percent) << c.mode;
        EXPECT_EQ(ScaleByUiPercent(8), c.scaled8) << c.mode;
    }
    SetUiScaleSource(nullptr);
}

TEST(ColourDraw, ScrollCodesAndTicks)
{
    struct Case {
        wxEventType type;
        int code;
    } cases[] = {
        {wxEVT_SCROLLWIN_TOP, 6},        {wxEVT_SCROLLWIN_BOTTOM, 7},     {wxEVT_SCROLLWIN_LINEUP, 0},
        {wxEVT_SCROLLWIN_LINEDOWN, 1},   {wxEVT_SCROLLWIN_PAGEUP, 2},     {wxEVT_SCROLLWIN_PAGEDOWN, 3},
        {wxEVT_SCROLLWIN_THUMBTRACK, 5}, {wxEVT_SCROLLWIN_THUMBRELEASE, 8}, {wxEVT_SCROLL_TOP, 4},
        {wxEVT_BUTTON, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScrollEventToCode(c.type), c.code);

    const int64_t first = GetTickCount();
    EXPECT_GT(first, 0);
    EXPECT_GE(GetTickCount(), first);
}

}  // namespace
