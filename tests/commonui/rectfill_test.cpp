#include "commonui/RectText.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/settings.h>

#include <gtest/gtest.h>

using namespace qrl_util;

namespace {

// A white canvas with a fixed font and black text.
struct Canvas {
    Canvas(int w = 300, int h = 120) : bitmap(w, h, 24)
    {
        dc.SelectObject(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetFont(wxFontInfo(12).Family(wxFONTFAMILY_TELETYPE));
        dc.SetTextForeground(*wxBLACK);
    }
    wxImage Image()
    {
        dc.SelectObject(wxNullBitmap);
        wxImage img = bitmap.ConvertToImage();
        dc.SelectObject(bitmap);
        return img;
    }
    wxSize Extent(const wxString& s)
    {
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(s, &w, &h);
        return wxSize(w, h);
    }
    wxBitmap bitmap;
    wxMemoryDC dc;
};

// Bounding box of the non-white pixels.
wxRect Inked(const wxImage& img)
{
    int left = img.GetWidth(), top = img.GetHeight(), right = -1, bottom = -1;
    for (int y = 0; y < img.GetHeight(); ++y)
        for (int x = 0; x < img.GetWidth(); ++x)
            if (img.GetRed(x, y) < 200 || img.GetGreen(x, y) < 200 || img.GetBlue(x, y) < 200) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? wxRect() : wxRect(wxPoint(left, top), wxPoint(right, bottom));
}

EdgeRect Edge(int64_t l, int64_t t, int64_t r, int64_t b)
{
    EdgeRect e;
    e.left = l;
    e.top = t;
    e.right = r;
    e.bottom = b;
    return e;
}

TEST(RectDraw, MissingPiecesDrawNothing)
{
    Canvas c;
    const EdgeRect rect = Edge(0, 0, 300, 120);
    ExtentSize e = DrawTextInRect(c.dc, nullptr, 0, &rect, 0);
    EXPECT_EQ(e.width, 0);
    e = DrawTextInRect(c.dc, L"abc", 3, nullptr, 0);
    EXPECT_EQ(e.width, 0);
    wxMemoryDC unready;
    e = DrawTextInRect(unready, L"abc", 3, &rect, 0);
    EXPECT_EQ(e.width, 0);
    FillRect(unready, rect, *wxRED);
    EXPECT_TRUE(Inked(c.Image()).IsEmpty());
}

TEST(RectDraw, TextPlacementAndExtent)
{
    Canvas c;
    const wxSize size = c.Extent("Hello");
    const EdgeRect rect = Edge(10, 20, 290, 100);
    const ExtentSize e = DrawTextInRect(c.dc, L"Hello", 5, &rect, kRectTextCentre | kRectTextVCentre);
    EXPECT_EQ(e.width, size.x);
    EXPECT_EQ(e.height, size.y);
    const wxRect ink = Inked(c.Image());
    ASSERT_FALSE(ink.IsEmpty());
    const int x = 10 + (280 - size.x) / 2;
    const int y = 20 + (80 - size.y) / 2;
    EXPECT_GE(ink.x, x);
    EXPECT_LE(ink.GetRight(), x + size.x);
    EXPECT_GE(ink.y, y);
    EXPECT_LE(ink.GetBottom(), y + size.y);
    EXPECT_GT(ink.x, 10 + 40) << "centred, not at the left edge";
}

TEST(RectDraw, LinesGetBandsAndLastExtentIsReturned)
{
    Canvas c;
    const EdgeRect rect = Edge(0, 0, 300, 120);
    const ExtentSize e = DrawTextInRect(c.dc, L"MMMM\nMM", 7, &rect, 0);
    EXPECT_EQ(e.width, c.Extent("MM").x);
    const wxImage img = c.Image();
    // the second line starts at the top of the second band (y 60)
    EXPECT_FALSE(Inked(img.GetSubImage(wxRect(0, 60, 300, 60))).IsEmpty());
    EXPECT_FALSE(Inked(img.GetSubImage(wxRect(0, 0, 300, 60))).IsEmpty());

    Canvas single;
    const ExtentSize one = DrawTextInRect(single.dc, L"MMMM\nMM", 7, &rect, kRectTextSingleLine);
    EXPECT_GT(one.width, c.Extent("MM").x);
    EXPECT_TRUE(Inked(single.Image().GetSubImage(wxRect(0, 60, 300, 60))).IsEmpty());
}

TEST(RectDraw, TooWideLinesAreCut)
{
    Canvas c;
    const wxSize whole = c.Extent("MMMMMMMMMMMMMMMMMMMM");
    const int avail = whole.x / 2;
    const EdgeRect rect = Edge(0, 0, avail, 40);
    const ExtentSize e = DrawTextInRect(c.dc, L"MMMMMMMMMMMMMMMMMMMM", 20, &rect, 0);
    EXPECT_GT(e.width, 0);
    EXPECT_LE(e.width, avail);
    EXPECT_EQ(e.width, c.Extent("MMMMMMMMMM").x);
    EXPECT_LE(Inked(c.Image()).GetRight(), avail);

    // not one character fits: width 0 and nothing further is drawn
    Canvas narrow;
    const EdgeRect sliver = Edge(0, 0, 2, 120);
    const ExtentSize none = DrawTextInRect(narrow.dc, L"MMM\nMMM", 7, &sliver, 0);
    EXPECT_EQ(none.width, 0);
    EXPECT_TRUE(Inked(narrow.Image()).IsEmpty());

    // an empty line in an empty rectangle is no division by zero
    const EdgeRect empty = Edge(5, 5, 5, 5);
    EXPECT_EQ(DrawTextInRect(narrow.dc, L"", 0, &empty, 0).width, 0);
}

TEST(RectDraw, FillRectKeepsThePen)
{
    Canvas c(50, 50);
    c.dc.SetPen(wxPen(*wxGREEN, 3));
    FillRect(c.dc, Edge(10, 10, 30, 20), *wxRED);
    EXPECT_EQ(c.dc.GetPen().GetColour(), *wxGREEN);
    EXPECT_EQ(c.dc.GetBrush().GetColour(), *wxRED);
    FillRect(c.dc, 35, 35, 5, 5, *wxBLUE);
    const wxImage img = c.Image();
    EXPECT_EQ(Inked(img), wxRect(wxPoint(10, 10), wxPoint(39, 39)));
    EXPECT_EQ(img.GetRed(15, 15), 255);
    EXPECT_EQ(img.GetGreen(15, 15), 0);
    EXPECT_EQ(img.GetRed(10, 10), 255) << "no outline";
    EXPECT_EQ(img.GetGreen(29, 19), 0);
    EXPECT_EQ(img.GetGreen(30, 20), 255);
    EXPECT_EQ(img.GetBlue(37, 37), 255);
    EXPECT_EQ(img.GetRed(37, 37), 0);
}

}  // namespace
