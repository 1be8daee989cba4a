#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/stat.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "TestEnv.h"
#include "commonui/zvTextDraw.h"

namespace {

// A white canvas with black text on it, drawn through a memory context.
class Canvas {
public:
    Canvas() : m_bitmap(320, 40, 24)
    {
        m_dc.SelectObject(m_bitmap);
        m_dc.SetBackground(*wxWHITE_BRUSH);
        m_dc.Clear();
        m_dc.SetFont(wxFont(wxFontInfo(14).Family(wxFONTFAMILY_MODERN)));
        m_dc.SetTextForeground(*wxBLACK);
        m_dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    }
    wxDC& dc() { return m_dc; }

    wxImage Image()
    {
        m_dc.SelectObject(wxNullBitmap);
        wxImage img = m_bitmap.ConvertToImage();
        m_dc.SelectObject(m_bitmap);
        return img;
    }
    // pixels matching a test, anywhere on the canvas
    template <class Pred>
    int Count(Pred pred)
    {
        const wxImage img = Image();
        int n = 0;
        for (int y = 0; y < img.GetHeight(); ++y)
            for (int x = 0; x < img.GetWidth(); ++x)
                if (pred(img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y)))
                    ++n;
        return n;
    }
    int Inked()
    {
        return Count([](int r, int g, int b) { return r + g + b < 600; });
    }

private:
    wxBitmap m_bitmap;
    wxMemoryDC m_dc;
};

bool SamePixels(const wxImage& a, const wxImage& b)
{
    return a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight() &&
           std::memcmp(a.GetData(), b.GetData(), size_t(a.GetWidth()) * a.GetHeight() * 3) == 0;
}

TEST(TextDraw, ClippedDrawingFollowsTheClipColumns)
{
    const wxRect clip(100, 0, 50, 40);
    struct Case {
        int x;
        bool drawn;
    };
    // 40 wide: at 60 it ends on 100, outside; 149 is the range's last column
    const Case cases[] = {{60, false}, {61, true}, {148, true}, {149, false}, {200, false}};
    for (const Case& c : cases) {
        Canvas canvas;
        EXPECT_EQ(DrawTextClipped(canvas.dc(), c.x, 5, "MMMM", &clip, 40, nullptr), 40) << c.x;
        EXPECT_EQ(canvas.Inked() > 0, c.drawn) << c.x;
    }
    // no clip range: always drawn; width 0: measured
    Canvas canvas;
    wxCoord w = 0, h = 0;
    canvas.dc().GetTextExtent("MMMM", &w, &h);
    EXPECT_EQ(DrawTextClipped(canvas.dc(), 5, 5, "MMMM", nullptr, 0, nullptr), w);
    EXPECT_GT(canvas.Inked(), 0);
    EXPECT_EQ(DrawTextClipped(canvas.dc(), 5, 5, "", nullptr, 0, nullptr), 0);
}

TEST(TextDraw, BackgroundOfTheSameColourIsNotRepainted)
{
    auto red = [](int r, int g, int b) { return r > 200 && g < 60 && b < 60; };
    for (bool same : {true, false}) {
        Canvas canvas;
        canvas.dc().SetBackgroundMode(wxBRUSHSTYLE_SOLID);
        canvas.dc().SetTextBackground(*wxRED);
        const wxColour colour = same ? *wxRED : *wxBLUE;
        DrawTextClipped(canvas.dc(), 5, 5, "MM", nullptr, 0, &colour);
        EXPECT_EQ(canvas.dc().GetBackgroundMode(), wxBRUSHSTYLE_SOLID);
        EXPECT_GT(canvas.Inked(), 0);
        EXPECT_EQ(canvas.Count(red) > 0, !same) << same;
    }
}

TEST(TextDraw, TextFormsDrawTheSameGlyphs)
{
    Canvas reference;
    DrawTextAt(reference.dc(), 5, 5, L"Az\u00e9");
    const wxImage want = reference.Image();

    Canvas bytes;
    const unsigned char raw[] = {'A', 'z', 0xE9};
    EXPECT_GT(DrawByteTextClipped(bytes.dc(), 5, 5, raw, 3, nullptr, 0), 0);
    EXPECT_TRUE(SamePixels(bytes.Image(), want));

    Canvas wide;
    EXPECT_GT(DrawWideTextClipped(wide.dc(), 5, 5, L"Az\u00e9xyz", 3, nullptr, 0), 0);
    EXPECT_TRUE(SamePixels(wide.Image(), want));

    Canvas ascii, asciiRef;
    EXPECT_TRUE(DrawTextNarrow(ascii.dc(), 5, 5, "Hello"));
    DrawTextAt(asciiRef.dc(), 5, 5, L"Hello");
    EXPECT_TRUE(SamePixels(ascii.Image(), asciiRef.Image()));

    Canvas empty;
    EXPECT_EQ(DrawWideTextClipped(empty.dc(), 5, 5, L"abc", 0, nullptr, 0), 0);
    EXPECT_EQ(DrawNarrowTextClipped(empty.dc(), 5, 5, "abc", 0, nullptr, 0), 0);
    EXPECT_EQ(DrawByteTextClipped(empty.dc(), 5, 5, raw, 0, nullptr, 0), 0);
    EXPECT_TRUE(DrawTextAt(empty.dc(), 5, 5, nullptr));
    EXPECT_EQ(empty.Inked(), 0);
}

TEST(TextDraw, Measurement)
{
    Canvas canvas;
    wxDC& dc = canvas.dc();
    int w = -1, h = -1;
    EXPECT_TRUE(GetTextExtentOfPrefix(dc, L"WWii", 0, &w, &h));
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);

    wxCoord ww = 0, wh = 0;
    dc.GetTextExtent("WW", &ww, &wh);
    GetTextExtentOfPrefix(dc, L"WWii", 2, &w, &h);
    EXPECT_EQ(w, ww);
    EXPECT_EQ(h, wh);
    dc.GetTextExtent("WWii", &ww, &wh);
    GetTextExtentOfPrefix(dc, L"WWii", -1, &w, &h);
    EXPECT_EQ(w, ww);
    GetTextExtentOfPrefix(dc, L"WWii", 50, &w, &h);  // stops at the text's end
    EXPECT_EQ(w, ww);

    int widths[5] = {};
    EXPECT_TRUE(GetCharWidths(dc, L'a', L'e', widths));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(widths[i], GetTextWidthOfChars(dc, wchar_t(L'a' + i)));
    EXPECT_EQ(GetMaxCharWidth(dc, L'e', L'a'), 0);
    EXPECT_GE(GetMaxCharWidth(dc, L'i', L'm'), GetTextWidthOfChars(dc, L'm'));
    EXPECT_EQ(GetNarrowCharWidth(dc, 'm'), GetTextWidthOfChars(dc, L'm'));
    GetNarrowTextExtent(dc, "WWii", &w, &h);
    EXPECT_EQ(w, ww);

    TextMetrics tm;
    tm.reserved0 = 77;
    tm.reserved1 = 88;
    tm.internalLeading = tm.externalLeading = 5;
    EXPECT_TRUE(GetDCTextMetrics(dc, tm));
    EXPECT_GT(tm.height, 0);
    EXPECT_EQ(tm.height, dc.GetFontMetrics().height);
    EXPECT_EQ(tm.charWidth, dc.GetCharWidth());
    EXPECT_EQ(tm.internalLeading, 0);
    EXPECT_EQ(tm.externalLeading, 0);
    EXPECT_EQ(tm.reserved0, 77);
    EXPECT_EQ(tm.reserved1, 0);
}

TEST(StringUtilities, FormatUnsigned)
{
    struct Case {
        uint64_t value;
        int base;
        const wchar_t* text;
    };
    const Case cases[] = {
        {255, 10, L"255"}, {255, 16, L"ff"}, {255, 8, L"377"}, {0, 10, L"0"},
        {(uint64_t(1) << 32) + 1, 16, L"1"}, {0xDEADBEEFu, 16, L"deadbeef"},
        {999999999, 10, L"999999999"}, {1000000000, 10, L""},  // would not fit ten characters
        {0xFFFFFFFFu, 8, L""}, {077777777, 8, L"77777777"}, {12, 2, L""}, {12, 0, L""},
    };
    for (const Case& c : cases) {
        wchar_t buf[12];
        std::wmemset(buf, L'#', 12);
        EXPECT_EQ(std::wstring(qrl_util::FormatUnsigned(c.value, buf, c.base)), c.text)
            << c.value << " base " << c.base;
        EXPECT_EQ(buf[10], L'#');
        EXPECT_EQ(buf[11], L'#');
    }

    char narrow[24];
    EXPECT_STREQ(FormatUnsignedNarrow(UINT64_MAX, narrow, 10), "18446744073709551615");
    EXPECT_STREQ(FormatUnsignedNarrow(UINT64_MAX, narrow, 16), "ffffffff");
    EXPECT_STREQ(FormatUnsignedNarrow(UINT64_MAX, narrow, 8), "37777777777");
    EXPECT_STREQ(FormatUnsignedNarrow(5, narrow, 3), "");

    wxString s = "old";
    FormatUnsigned64(s, UINT64_MAX, 16);
    EXPECT_EQ(s, "ffffffffffffffff");
    FormatUnsigned64(s, 8, 8);
    EXPECT_EQ(s, "10");
    FormatUnsigned64(s, (uint64_t(1) << 32) + 1, 10);
    EXPECT_EQ(s, "4294967297");
    FormatUnsigned64(s, 8, 7);
    EXPECT_EQ(s, "");
}

TEST(StringUtilities, CaseAndReversal)
{
    EXPECT_EQ(WcsNCaseCmp(L"HeLLo", L"hello!", 5), 0);
    EXPECT_LT(WcsNCaseCmp(L"abc", L"ABD", 3), 0);
    EXPECT_EQ(NarrowNCaseCmp("HeLLo", "hello!", 5), 0);
    EXPECT_GT(NarrowNCaseCmp("abd", "ABC", 3), 0);

    const char* text = "Find the NEEDLE here";
    EXPECT_EQ(NarrowCaseFind(text, "needle"), text + 9);
    EXPECT_EQ(NarrowCaseFind(text, "thread"), nullptr);

    char lower[] = "MiXeD 42";
    EXPECT_STREQ(LowerCaseNarrow(lower), "mixed 42");
    char rev[] = "abc";
    EXPECT_STREQ(ReverseNarrow(rev), "cba");
    wchar_t wrev[] = L"x\u00e9y";
    EXPECT_EQ(std::wstring(ReverseWide(wrev)), L"y\u00e9x");
    char none[] = "";
    EXPECT_STREQ(ReverseNarrow(none), "");

    EXPECT_EQ(DefaultCharsetName(), "ISO-8859-1");
}

TEST(StringUtilities, HiddenNames)
{
    struct Case {
        const char* path;
        bool hidden;
    };
    const Case cases[] = {{"/home/u/.profile", true}, {".git", true},   {"/home/u/name.txt", false},
                          {"", false},                {"/a/.b/c", false}, {"/a/b/", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsHiddenName(c.path), c.hidden) << c.path;
}

TEST(StringUtilities, FileModes)
{
    zvtest::TempDir dir;
    const std::string path = dir.file("f.txt");
    zvtest::WriteFile(path, "x");
    ASSERT_TRUE(SetFileMode(path, 0640));
    uint32_t mode = 0;
    ASSERT_TRUE(GetFileMode(path, mode));
    EXPECT_EQ(mode & 07777, 0640u);
    EXPECT_TRUE(S_ISREG(mode));
    ASSERT_TRUE(SetFileMode(path, 0755));
    ASSERT_TRUE(GetFileMode(path, mode));
    EXPECT_EQ(mode & 07777, 0755u);

    uint32_t untouched = 123;
    EXPECT_FALSE(GetFileMode(dir.file("missing"), untouched));
    EXPECT_EQ(untouched, 123u);
    EXPECT_FALSE(SetFileMode(dir.file("missing"), 0644));
}

} // namespace
