// The control's renderer, strips and painting: fonts and metrics, gutter
// width from the line-number digits, strip geometry, the replay of paint
// commands into a bitmap, line numbers, column markers, carets and their
// blink, the mouse cursor and the map-frame drag; the strips in a whole
// paint, scroll bars, the auto-scroll timer and the quick-find close event.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/listbox.h>

#include <functional>
#include <string>
#include <vector>

#include "Generated/zvConfig.h"
#include "TestEnv.h"
#include "zvPaintCommands.h"
#include "zvTextCtrl.h"

// Raised by the quick-find panel when Escape is pressed in it.
extern const wxEventType EVT_CLOSE_QUICK_FIND;

namespace {

wxFont MonoFont(int points)
{
    return wxFont(wxFontInfo(points).Family(wxFONTFAMILY_TELETYPE).FaceName("DejaVu Sans Mono"));
}

wxFont SansFont(int points)
{
    return wxFont(wxFontInfo(points).Family(wxFONTFAMILY_SWISS).FaceName("DejaVu Sans"));
}

void SetSetting(const wxString& key, const wxString& value)
{
    zvConfig::Get()->WriteValue("Settings", key, value, false);
}

// A bitmap the size of the control's client area, painted white.
struct Canvas {
    wxBitmap bitmap;
    wxMemoryDC dc;
    Canvas(int width, int height) : bitmap(width, height, 24)
    {
        dc.SelectObject(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
    }
    wxImage Image()
    {
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    }
};

// Pixels inside rect for which the test holds.
int CountPixels(const wxImage& image, const wxRect& rect, const std::function<bool(const wxColour&)>& test)
{
    int count = 0;
    const wxRect r = rect.Intersect(wxRect(0, 0, image.GetWidth(), image.GetHeight()));
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
            if (test(wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y))))
                ++count;
    return count;
}

bool IsWhite(const wxColour& c)
{
    return c.Red() == 255 && c.Green() == 255 && c.Blue() == 255;
}

bool IsReddish(const wxColour& c)
{
    return c.Red() > 150 && c.Green() < 100 && c.Blue() < 100;
}

bool IsDark(const wxColour& c)
{
    return c.Red() < 110 && c.Green() < 110 && c.Blue() < 110;
}

class PaintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame_ = new wxFrame(nullptr, wxID_ANY, "paint", wxDefaultPosition, wxSize(660, 440));
        ctrl_ = new zvTextCtrl();
        ASSERT_TRUE(ctrl_->Create(nullptr, nullptr, frame_, wxID_ANY, wxDefaultPosition, wxSize(640, 400),
                                  wxVSCROLL | wxHSCROLL | wxBORDER_NONE | wxWANTS_CHARS));
        frame_->Show();
        zvtest::PumpUntil([this] { return ctrl_->IsShownOnScreen(); });
        // Fixed client size so that the geometry does not hang on the window manager.
        ctrl_->m_clientWidth = 600;
        ctrl_->m_clientHeight = 360;
        ctrl_->m_renderer.SetFont(MonoFont(12));
        ctrl_->m_mapRenderer.SetFont(MonoFont(12));
        ctrl_->m_renderer.CountMapRows();
        ctrl_->m_renderer.LayoutStrips();
    }

    void TearDown() override
    {
        SetSetting("DisplayLineSpacing", "0");
        frame_->Destroy();
        wxTheApp->ProcessPendingEvents();
    }

    wxImage PaintWhole()
    {
        Canvas canvas(ctrl_->m_clientWidth, ctrl_->m_clientHeight);
        ctrl_->PaintTo(canvas.dc, wxRegion(0, 0, ctrl_->m_clientWidth, ctrl_->m_clientHeight));
        return canvas.Image();
    }

    wxImage PaintGutter()
    {
        zvTextCtrlOverlay* gutter = ctrl_->m_renderer.m_gutterWindow;
        const wxRect rect = ctrl_->m_renderer.GutterRect();
        gutter->SetClientSize(rect.width, rect.height);
        Canvas canvas(rect.width, rect.height);
        ctrl_->PaintGutter(canvas.dc, gutter);
        return canvas.Image();
    }

    wxFrame* frame_ = nullptr;
    zvTextCtrl* ctrl_ = nullptr;
};

// ---- set-up, fonts and metrics ---------------------------------------------------------

TEST_F(PaintTest, CreationBuildsStripsCaretAndHiddenCompletionList)
{
    ASSERT_EQ(ctrl_->m_carets.size(), 1u);
    EXPECT_EQ(ctrl_->m_carets[0].index, 0);
    EXPECT_EQ(ctrl_->m_caretOn, 1);
    EXPECT_TRUE(ctrl_->m_insertMode);
    ASSERT_NE(ctrl_->m_renderer.m_rulerWindow, nullptr);
    ASSERT_NE(ctrl_->m_renderer.m_gutterWindow, nullptr);
    EXPECT_EQ(ctrl_->m_renderer.m_mapWindow, nullptr);
    ASSERT_NE(ctrl_->m_mapRenderer.m_gutterWindow, nullptr);
    // A hidden map still has its body window, created with an empty rectangle.
    ASSERT_NE(ctrl_->m_mapRenderer.m_mapWindow, nullptr);
    EXPECT_FALSE(ctrl_->m_mapRenderer.m_mapWindow->IsShown());
    EXPECT_EQ(ctrl_->m_renderer.m_gutterWindow->GetName(), "panel");
    EXPECT_EQ(ctrl_->m_renderer.m_gutterWindow->m_kind, zvTextCtrlOverlay::Gutter);
    EXPECT_EQ(ctrl_->m_renderer.m_rulerWindow->m_kind, zvTextCtrlOverlay::Ruler);
    ASSERT_NE(ctrl_->m_completionList, nullptr);
    EXPECT_FALSE(ctrl_->m_completionList->IsShown());
    EXPECT_EQ(ctrl_->m_completionList->GetName(), "listBox");
}

TEST_F(PaintTest, FixedPitchIsDecidedByTheProbeStrings)
{
    ctrl_->m_renderer.SetFont(MonoFont(12));
    EXPECT_TRUE(ctrl_->m_fixedPitch);
    EXPECT_EQ(ctrl_->m_renderer.m_pitchChars, 10);
    EXPECT_GT(ctrl_->m_renderer.m_pitchWidth, 0);
    // Ten columns of a fixed font are ten probe characters wide.
    EXPECT_EQ(ctrl_->m_renderer.ColumnToX(10, false, 0), ctrl_->m_renderer.m_pitchWidth);
    EXPECT_EQ(ctrl_->m_renderer.XToColumn(ctrl_->m_renderer.m_pitchWidth, false, 0), 10);

    ctrl_->m_renderer.SetFont(SansFont(12));
    EXPECT_FALSE(ctrl_->m_fixedPitch);
    EXPECT_EQ(ctrl_->m_renderer.m_pitchWidth, 10 * ctrl_->m_renderer.m_charWidth);
}

TEST_F(PaintTest, DerivedFontsAndGutterFontSize)
{
    zvTextRenderer& r = ctrl_->m_renderer;
    r.SetFont(MonoFont(12));
    EXPECT_EQ(r.FontForStyle(1).GetNumericWeight(), 700);
    EXPECT_EQ(r.FontForStyle(2).GetStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_TRUE(r.FontForStyle(3).GetUnderlined());
    EXPECT_FALSE(r.FontForStyle(4).IsOk());
    EXPECT_FALSE(r.FontForStyle(-1).IsOk());

    struct Case {
        int text;
        int gutter;
    };
    for (const Case& c : {Case{6, 7}, Case{8, 7}, Case{9, 7}, Case{12, 10}}) {
        r.SetFont(MonoFont(c.text));
        EXPECT_EQ(r.m_fonts[5].GetPointSize(), c.gutter) << c.text;
        EXPECT_GT(r.m_digitWidth, 0);
        EXPECT_EQ(r.m_foldWidth, zvTextRenderer::FoldColumnWidthFor(r.m_digitWidth));
    }
}

TEST_F(PaintTest, LineSpacingAndRulerHeight)
{
    zvTextRenderer& r = ctrl_->m_renderer;
    struct Case {
        const char* spacing;
        int num;
        int den;
    };
    for (const Case& c : {Case{"0", 1, 1}, Case{"1", 3, 2}, Case{"2", 2, 1}, Case{"7", 1, 1}}) {
        SetSetting("DisplayLineSpacing", c.spacing);
        r.SetFont(MonoFont(14));
        EXPECT_EQ(r.m_lineHeight, r.m_textHeight * c.num / c.den) << c.spacing;
        EXPECT_EQ(r.m_rulerHeight, r.m_textHeight < 13 ? 15 : r.m_textHeight + 2);
    }
}

TEST_F(PaintTest, FoldColumnAndMapFontSizeRules)
{
    struct Case {
        int64_t in;
        int64_t out;
    };
    for (const Case& c : {Case{3, 9}, Case{8, 9}, Case{9, 9}, Case{10, 11}, Case{13, 13}, Case{20, 21}, Case{21, 21}, Case{40, 21}})
        EXPECT_EQ(zvTextRenderer::FoldColumnWidthFor(c.in), c.out) << c.in;
    for (const Case& c : {Case{0, 3}, Case{3, 3}, Case{4, 6}, Case{5, 6}, Case{6, 6}, Case{7, 9}, Case{12, 9}})
        EXPECT_EQ(zvTextRenderer::SnapMapFontSize(static_cast<int>(c.in)), c.out) << c.in;
}

// ---- gutter and strip geometry -------------------------------------------------------------

TEST_F(PaintTest, GutterWidthFollowsTheLineNumberDigits)
{
    ctrl_->SetGutterOptions(true, true, true);
    zvTextRenderer& r = ctrl_->m_renderer;
    ASSERT_TRUE(r.m_showLineNumbers);
    ASSERT_EQ(r.m_gutterBase, 0);
    struct Case {
        int64_t first;
        int64_t lines;
        int64_t digits;
    };
    for (const Case& c : {Case{0, 5, 3}, Case{0, 899, 3}, Case{0, 900, 4}, Case{0, 99899, 5}, Case{0, 99900, 6},
                          Case{99000, 800, 5}, Case{99000, 900, 6}}) {
        ctrl_->m_firstLineNumber = c.first;
        ctrl_->m_lineCount = c.lines;
        r.UpdateGutterWidth();
        EXPECT_EQ(r.m_gutterWidth, c.digits * r.m_digitWidth + 4) << c.first << "+" << c.lines;
    }
    ctrl_->m_firstLineNumber = 0;
    ctrl_->m_lineCount = 1;

    // Folding adds its column; without line numbers the bookmark base remains.
    ctrl_->SetShowFolding(true);
    EXPECT_EQ(r.m_gutterWidth, 3 * r.m_digitWidth + r.m_foldWidth + 4);
    ctrl_->SetShowFolding(false);
    ctrl_->SetGutterOptions(true, false, true);
    EXPECT_EQ(r.m_gutterWidth, 18);
    EXPECT_EQ(ctrl_->m_mapRenderer.m_gutterBase, 7);
    // The text starts two pixels after the gutter.
    EXPECT_EQ(ctrl_->GetRenderer().TextRect().x, 20);
}

TEST_F(PaintTest, FoldingStaysOffInHexMode)
{
    ctrl_->m_hexMode = true;
    ctrl_->SetShowFolding(true);
    EXPECT_FALSE(ctrl_->m_renderer.m_showFolding);
    ctrl_->SetGutterOptions(true, true, true);
    EXPECT_FALSE(ctrl_->m_renderer.m_showLineNumbers);
    EXPECT_FALSE(ctrl_->m_renderer.m_showBookmarks);
    ctrl_->m_hexMode = false;
}

TEST_F(PaintTest, StripRectanglesAndNarrowControl)
{
    zvTextRenderer& r = ctrl_->m_renderer;
    const int ruler = r.RulerHeight();
    EXPECT_EQ(r.TextRect(), wxRect(static_cast<int>(r.m_gutterWidth + 2), ruler,
                                   600 - 1 - static_cast<int>(r.m_gutterWidth + 2), 360 - 1 - ruler));
    EXPECT_EQ(r.RulerRect(), wxRect(0, 0, 600, ruler));
    EXPECT_EQ(r.GutterRect(), wxRect(0, ruler, static_cast<int>(r.m_gutterWidth + 2), 360 - ruler));
    EXPECT_TRUE(ctrl_->m_mapRenderer.GutterRect().IsEmpty());
    EXPECT_TRUE(ctrl_->m_mapRenderer.MapBodyRect().IsEmpty());

    ctrl_->m_mapShown = true;
    EXPECT_EQ(r.TextRect().GetRight() + 1, 600 - 1 - ctrl_->m_mapWidth);
    const zvTextRenderer& map = ctrl_->m_mapRenderer;
    EXPECT_EQ(map.MapBodyRect(), wxRect(static_cast<int>(600 - 120 + map.m_gutterWidth + 1), 0,
                                        static_cast<int>(120 - map.m_gutterWidth - 1), 360));
    ctrl_->m_mapShown = false;

    ctrl_->m_clientWidth = static_cast<int32_t>(r.m_gutterWidth);
    EXPECT_EQ(r.TextRect().width, 1);
    EXPECT_EQ(r.TextRect().height, 1);
    ctrl_->m_clientWidth = 600;
}

TEST_F(PaintTest, ColumnMarkersTakeEnabledValuesAboveZero)
{
    int64_t values[12] = {81, 0, 5, 10};
    bool flags[12] = {true, true, false, true};
    ctrl_->SetColumnMarkers(values, flags);
    const zvTextRenderer& r = ctrl_->m_renderer;
    EXPECT_TRUE(r.m_markerOn[0]);
    EXPECT_EQ(r.m_markerColumn[0], 80);
    EXPECT_EQ(r.m_markerX[0], 80 * r.m_charWidth);
    EXPECT_FALSE(r.m_markerOn[1]);
    EXPECT_EQ(r.m_markerX[1], -1);
    EXPECT_FALSE(r.m_markerOn[2]);
    EXPECT_TRUE(r.m_markerOn[3]);
    EXPECT_TRUE(ctrl_->m_mapRenderer.m_markerOn[0]);
}

// ---- replay of paint commands ------------------------------------------------------------

class ReplayTest : public PaintTest {
protected:
    // Puts the commands of one row into the text renderer's cache at that row.
    void SetRow(int64_t row, const std::function<void(LinePaintContext&)>& build)
    {
        PaintCommandBuffer buffer;
        LinePaintContext context;
        context.commands = &buffer;
        context.renderer = &ctrl_->m_renderer;
        build(context);
        zvTextCtrl::PaintCache& cache = ctrl_->m_textPaintCache;
        if (cache.replay.size() <= static_cast<size_t>(row))
            cache.replay.resize(static_cast<size_t>(row) + 1);
        zvTextCtrl::PaintRow& entry = cache.replay[static_cast<size_t>(row)];
        entry.line = row;
        entry.offset = static_cast<int64_t>(cache.used);
        entry.length = static_cast<int64_t>(buffer.used);
        cache.bytes.resize(cache.used + buffer.used);
        std::copy(buffer.bytes.begin(), buffer.bytes.begin() + static_cast<std::ptrdiff_t>(buffer.used),
                  cache.bytes.begin() + static_cast<std::ptrdiff_t>(cache.used));
        cache.used += buffer.used;
    }

    wxImage Replay(int64_t rows)
    {
        Canvas canvas(ctrl_->m_clientWidth, ctrl_->m_clientHeight);
        ctrl_->ReplayRows(canvas.dc, 0, rows, ctrl_->m_text.data(), ctrl_->m_renderer, nullptr);
        return canvas.Image();
    }

    wxRect RowRect(int64_t row, int64_t firstColumn, int64_t columns)
    {
        const zvTextRenderer& r = ctrl_->m_renderer;
        const wxRect area = r.TextRect();
        return wxRect(static_cast<int>(area.x + r.ColumnToX(firstColumn, false, 0)),
                      static_cast<int>(area.y + row * r.m_lineHeight),
                      static_cast<int>(r.ColumnToX(columns, false, 0)), static_cast<int>(r.m_lineHeight));
    }

    static void Text(zvTextCtrl* ctrl, LinePaintContext& context, const std::wstring& text)
    {
        const zvTextRenderer& r = *context.renderer;
        const int64_t width = r.ColumnToX(static_cast<int64_t>(text.size()), false, 0);
        ASSERT_TRUE(zvMLCtrl::AppendTextCommand(ctrl, text.data(), static_cast<int64_t>(text.size()), context.column,
                                                context.x, width, context));
        context.column += static_cast<int64_t>(text.size());
        context.x += width;
    }
};

TEST_F(ReplayTest, TextRunsAreDrawnInTheirColours)
{
    SetRow(0, [this](LinePaintContext& c) {
        ASSERT_TRUE(zvMLCtrl::AppendColours(ctrl_, wxColour(0, 0, 0), *wxWHITE, c));
        Text(ctrl_, c, L"MMMM");
        ASSERT_TRUE(zvMLCtrl::AppendColours(ctrl_, wxColour(220, 0, 0), *wxWHITE, c));
        Text(ctrl_, c, L"MMMM");
    });
    const wxImage image = Replay(1);
    const wxRect black = RowRect(0, 0, 4);
    const wxRect red = RowRect(0, 4, 4);
    EXPECT_GT(CountPixels(image, black, IsDark), 0);
    EXPECT_EQ(CountPixels(image, black, IsReddish), 0);
    EXPECT_GT(CountPixels(image, red, IsReddish), 0);
    EXPECT_EQ(CountPixels(image, red, IsDark), 0);
    // Nothing beyond the runs, nor in the next row.
    EXPECT_EQ(CountPixels(image, RowRect(0, 9, 20), [](const wxColour& c) { return !IsWhite(c); }), 0);
    EXPECT_EQ(CountPixels(image, RowRect(1, 0, 20), [](const wxColour& c) { return !IsWhite(c); }), 0);
}

TEST_F(ReplayTest, BackgroundsAndLineFillCoverTheirPixels)
{
    const wxColour band(40, 200, 40);
    const wxColour fill(30, 30, 230);
    SetRow(1, [&](LinePaintContext& c) {
        ASSERT_TRUE(zvMLCtrl::AppendColours(ctrl_, *wxBLACK, band, c));
        Text(ctrl_, c, L"    ");
        ASSERT_TRUE(zvMLCtrl::AppendLineFill(ctrl_, fill, c));
    });
    const wxImage image = Replay(2);
    auto is = [](const wxColour& want) {
        return [want](const wxColour& c) { return c == want; };
    };
    const wxRect spaces = RowRect(1, 0, 4);
    EXPECT_EQ(CountPixels(image, spaces, is(band)), spaces.width * spaces.height);
    const wxRect rest = RowRect(1, 5, 20);
    EXPECT_EQ(CountPixels(image, rest, is(fill)), rest.width * rest.height);
    EXPECT_EQ(CountPixels(image, RowRect(0, 0, 30), is(fill)), 0);
}

TEST_F(ReplayTest, BoldRunIsDrawnWithTheBoldFont)
{
    // The same characters, once normal and once bold, both black: the bold
    // run darkens more pixels.
    SetRow(0, [this](LinePaintContext& c) {
        ASSERT_TRUE(zvMLCtrl::AppendColours(ctrl_, *wxBLACK, *wxWHITE, c));
        Text(ctrl_, c, L"illi");
    });
    SetRow(1, [this](LinePaintContext& c) {
        ASSERT_TRUE(zvMLCtrl::AppendFontStyle(ctrl_, 1, c));
        ASSERT_TRUE(zvMLCtrl::AppendColours(ctrl_, *wxBLACK, *wxWHITE, c));
        Text(ctrl_, c, L"illi");
    });
    const wxImage image = Replay(2);
    const int normal = CountPixels(image, RowRect(0, 0, 5), IsDark);
    const int bold = CountPixels(image, RowRect(1, 0, 5), IsDark);
    EXPECT_GT(normal, 0);
    EXPECT_GT(bold, normal);
}

TEST_F(ReplayTest, MalformedOrMissingRowsDrawNothing)
{
    zvTextCtrl::PaintCache& cache = ctrl_->m_textPaintCache;
    cache.bytes.assign(16, 0xff);  // a header claiming a huge size
    cache.used = cache.bytes.size();
    cache.replay.assign(3, zvTextCtrl::PaintRow());
    cache.replay[0].offset = 0;
    cache.replay[0].length = 16;
    cache.replay[1].offset = 8;
    cache.replay[1].length = 100;  // beyond the cache
    const wxImage image = Replay(5);
    EXPECT_EQ(CountPixels(image, wxRect(0, 0, image.GetWidth(), image.GetHeight()),
                          [](const wxColour& c) { return !IsWhite(c); }),
              0);
}

// ---- whole paints ----------------------------------------------------------------------------

TEST_F(PaintTest, LoadedTextPaintsDarkPixelsInItsRows)
{
    const std::wstring text = L"Hello\nworld\n";
    ASSERT_TRUE(ctrl_->SetText(text.data(), static_cast<int64_t>(text.size())));
    ctrl_->m_renderer.CountMapRows();
    const wxImage image = PaintWhole();
    const zvTextRenderer& r = ctrl_->m_renderer;
    const wxRect area = r.TextRect();
    auto row = [&](int64_t n) {
        return wxRect(area.x, static_cast<int>(area.y + n * r.m_lineHeight), static_cast<int>(r.ColumnToX(6, false, 0)),
                      static_cast<int>(r.m_lineHeight));
    };
    EXPECT_GT(CountPixels(image, row(0), IsDark), 0);
    EXPECT_GT(CountPixels(image, row(1), IsDark), 0);
    EXPECT_EQ(CountPixels(image, row(3), IsDark), 0);
}

TEST_F(PaintTest, GutterShowsLineNumbersOfLoadedLines)
{
    const std::wstring text = L"a\nb\n";
    ASSERT_TRUE(ctrl_->SetText(text.data(), static_cast<int64_t>(text.size())));
    ctrl_->SetGutterOptions(true, true, true);
    ctrl_->m_renderer.UpdateGutterWidth();
    ctrl_->m_renderer.CountMapRows();
    ASSERT_GE(ctrl_->m_lineCount, 3);
    const wxImage image = PaintGutter();
    const zvTextRenderer& r = ctrl_->m_renderer;
    const wxColour back = zvTextCtrl::GutterBackground();
    auto ink = [&](const wxColour& c) { return c != back; };
    auto row = [&](int64_t n) {
        return wxRect(0, static_cast<int>(n * r.m_lineHeight), static_cast<int>(r.m_gutterWidth),
                      static_cast<int>(r.m_lineHeight));
    };
    EXPECT_GT(CountPixels(image, row(0), ink), 0);
    EXPECT_GT(CountPixels(image, row(2), ink), 0);
    EXPECT_EQ(CountPixels(image, row(4), ink), 0);
    // "1" and "3" differ.
    EXPECT_NE(CountPixels(image, row(0), ink), CountPixels(image, row(2), ink));
}

TEST_F(PaintTest, ColumnMarkerMovesWithScrollingUnlessFixed)
{
    const std::wstring text = L"x\n";
    ASSERT_TRUE(ctrl_->SetText(text.data(), static_cast<int64_t>(text.size())));
    ctrl_->m_renderer.CountMapRows();
    int64_t values[12] = {21};
    bool flags[12] = {true};
    ctrl_->SetColumnMarkers(values, flags);
    ctrl_->ShowColumnMarkers(true);
    zvTextRenderer& r = ctrl_->m_renderer;
    const wxRect area = r.TextRect();
    const int probeY = static_cast<int>(area.y + r.m_lineHeight * 2 + 1);
    const int64_t x0 = r.m_gutterWidth + 1 + r.ColumnToX(20, false, 0) + 1;
    auto markerAt = [&](const wxImage& image, int64_t x) {
        return !IsWhite(wxColour(image.GetRed(static_cast<int>(x), probeY), image.GetGreen(static_cast<int>(x), probeY),
                                 image.GetBlue(static_cast<int>(x), probeY)));
    };
    wxImage image = PaintWhole();
    EXPECT_TRUE(markerAt(image, x0));

    r.m_scrollX = 3 * r.m_charWidth;
    image = PaintWhole();
    EXPECT_FALSE(markerAt(image, x0));
    EXPECT_TRUE(markerAt(image, x0 - r.m_scrollX));

    ctrl_->m_fixedMarkerStrip = true;
    image = PaintWhole();
    EXPECT_TRUE(markerAt(image, x0));

    ctrl_->m_hexMode = true;
    image = PaintWhole();
    EXPECT_FALSE(markerAt(image, x0));
    ctrl_->m_hexMode = false;
    r.m_scrollX = 0;
}

TEST_F(PaintTest, PaintBeforeCreationFinishedDoesNothing)
{
    ctrl_->m_created = false;
    ctrl_->m_hasFocus = true;
    ctrl_->m_blinkTimer.Stop();
    const wxImage image = PaintWhole();
    ctrl_->m_created = true;
    EXPECT_FALSE(ctrl_->m_blinkTimer.IsRunning());
    EXPECT_EQ(CountPixels(image, wxRect(0, 0, image.GetWidth(), image.GetHeight()),
                          [](const wxColour& c) { return !IsWhite(c); }),
              0);
    ctrl_->m_hasFocus = false;
}

// ---- carets --------------------------------------------------------------------------------------

class CaretTest : public PaintTest {
protected:
    void SetUp() override
    {
        PaintTest::SetUp();
        const std::wstring text = L"abc\n\n\n";
        ASSERT_TRUE(ctrl_->SetText(text.data(), static_cast<int64_t>(text.size())));
        ctrl_->m_renderer.CountMapRows();
        // A caret on an empty row, so that its pixels stand alone.
        Caret& c = ctrl_->m_carets.at(0);
        c.index = c.selStart = c.selEnd = c.anchor = 5;
        const wxRect area = ctrl_->m_renderer.TextRect();
        caretX_ = area.x + 4;
        caretY_ = static_cast<int>(area.y + 2 * ctrl_->m_renderer.m_lineHeight);
        ctrl_->SetCaretPixelPos(caretX_, caretY_, 0);
        ctrl_->m_insertMode = false;  // a block caret is easy to find
        ctrl_->ApplyCaretShape();
    }

    int CaretPixels()
    {
        ctrl_->SetCaretPixelPos(caretX_, caretY_, 0);
        const wxImage image = PaintWhole();
        return CountPixels(image, wxRect(caretX_, caretY_, ctrl_->m_caretWidth, ctrl_->m_caretHeight), IsDark);
    }

    int caretX_ = 0;
    int caretY_ = 0;
};

TEST_F(CaretTest, CaretShapeFollowsInsertMode)
{
    ctrl_->m_insertMode = true;
    ctrl_->ApplyCaretShape();
    EXPECT_EQ(ctrl_->m_caretWidth, 1);
    EXPECT_EQ(ctrl_->m_caretHeight, ctrl_->m_renderer.m_caretHeightSource);
    ctrl_->m_insertMode = false;
    ctrl_->ApplyCaretShape();
    EXPECT_EQ(ctrl_->m_caretWidth, ctrl_->m_renderer.m_charWidth - ctrl_->m_renderer.m_charSpacing);
}

TEST_F(CaretTest, NegativePositionIsNotPositioned)
{
    ctrl_->SetCaretPixelPos(-1, 10, 0);
    EXPECT_FALSE(ctrl_->m_carets[0].visible);
    ctrl_->SetCaretPixelPos(3, 10, 99);  // past the end: the first caret
    EXPECT_TRUE(ctrl_->m_carets[0].visible);
    EXPECT_EQ(ctrl_->m_carets[0].screenX, 3);
}

TEST_F(CaretTest, FocusedPaintDrawsTheCaretInItsPhaseAndRestartsTheBlink)
{
    ctrl_->m_hasFocus = true;
    ctrl_->m_caretOn = 1;
    ctrl_->m_caretToggleTime = zvTextCtrl::CaretClockNow();
    EXPECT_EQ(CaretPixels(), ctrl_->m_caretWidth * ctrl_->m_caretHeight);
    EXPECT_TRUE(ctrl_->m_blinkTimer.IsRunning());
    EXPECT_EQ(ctrl_->m_caretOn, 1);  // less than a phase has passed

    ctrl_->m_caretOn = 0;
    ctrl_->m_caretToggleTime = zvTextCtrl::CaretClockNow();
    EXPECT_EQ(CaretPixels(), 0);

    // A phase older than 520 ms flips at the paint.
    ctrl_->m_caretToggleTime = zvTextCtrl::CaretClockNow() - 2000;
    CaretPixels();
    EXPECT_EQ(ctrl_->m_caretOn, 1);

    ctrl_->m_hasFocus = false;
    EXPECT_EQ(CaretPixels(), 0);
    EXPECT_FALSE(ctrl_->m_blinkTimer.IsRunning());
}

TEST_F(CaretTest, SelectionHidesTheCaretUnlessKeptOrDragDropping)
{
    ctrl_->m_hasFocus = true;
    ctrl_->m_caretOn = 1;
    ctrl_->m_caretToggleTime = zvTextCtrl::CaretClockNow();
    Caret& c = ctrl_->m_carets[0];
    c.selStart = 0;
    c.selEnd = 3;
    EXPECT_EQ(CaretPixels(), 0);
    ctrl_->m_selectionKept = true;
    EXPECT_GT(CaretPixels(), 0);
    ctrl_->m_selectionKept = false;
    ctrl_->m_dragDropActive = true;
    EXPECT_GT(CaretPixels(), 0);
    ctrl_->m_dragDropActive = false;

    // Column mode: drawn only while the block is empty.
    c.selStart = c.selEnd = 5;
    ctrl_->m_columnMode = true;
    c.colSelStart = 1;
    c.colSelEnd = 4;
    EXPECT_EQ(CaretPixels(), 0);
    c.colSelEnd = 1;
    EXPECT_GT(CaretPixels(), 0);
    ctrl_->m_columnMode = false;
    ctrl_->m_hasFocus = false;
}

TEST_F(CaretTest, ShowAndHideStopTheTimerAndSetThePhase)
{
    ctrl_->m_blinkTimer.StartOnce(100000);
    ctrl_->HideCaretNow();
    EXPECT_EQ(ctrl_->m_caretOn, 0);
    EXPECT_FALSE(ctrl_->m_blinkTimer.IsRunning());
    ctrl_->m_blinkTimer.StartOnce(100000);
    ctrl_->ShowCaretNow();
    EXPECT_EQ(ctrl_->m_caretOn, 1);
    EXPECT_FALSE(ctrl_->m_blinkTimer.IsRunning());

    ctrl_->m_carets.emplace_back();
    ctrl_->m_pendingRepaint = 0;
    ctrl_->SuspendCaret();
    EXPECT_TRUE(ctrl_->m_caretHidden);
    EXPECT_EQ(ctrl_->m_caretOn, 0);
    EXPECT_NE(ctrl_->m_pendingRepaint, 0);
    ctrl_->m_hasFocus = true;
    ctrl_->ShowCaretIfFocused();  // suppressed
    EXPECT_EQ(ctrl_->m_caretOn, 0);
    ctrl_->m_caretHidden = false;
    ctrl_->ShowCaretIfFocused();
    EXPECT_EQ(ctrl_->m_caretOn, 1);
    ctrl_->m_hasFocus = false;
    ctrl_->m_carets.resize(1);
}

TEST_F(CaretTest, BlinkTimerFlipsOnlyTheFocusedControl)
{
    wxTimerEvent tick(ctrl_->m_blinkTimer);
    ctrl_->m_caretOn = 1;
    if (wxWindow::FindFocus() == ctrl_)
        frame_->SetFocus();
    if (wxWindow::FindFocus() != ctrl_) {
        ctrl_->OnCaretBlinkTimer(tick);
        EXPECT_EQ(ctrl_->m_caretOn, 1);
    }
    ctrl_->SetFocus();
    zvtest::PumpUntil([this] { return wxWindow::FindFocus() == ctrl_; });
    if (wxWindow::FindFocus() != ctrl_)
        GTEST_SKIP() << "the display gives no keyboard focus";
    const int64_t before = ctrl_->m_caretToggleTime = 0;
    ctrl_->OnCaretBlinkTimer(tick);
    EXPECT_EQ(ctrl_->m_caretOn, 0);
    EXPECT_GT(ctrl_->m_caretToggleTime, before);
    ctrl_->OnCaretBlinkTimer(tick);
    EXPECT_EQ(ctrl_->m_caretOn, 1);
}

// ---- mouse cursor, keys and strips ------------------------------------------------------------------

TEST_F(PaintTest, MouseCursorOverTextAndElsewhere)
{
    const wxRect area = ctrl_->m_renderer.TextRect();
    ctrl_->UpdateMouseCursor(wxPoint(area.x + 5, area.y + 5));
    EXPECT_TRUE(ctrl_->GetCursor().IsSameAs(zvTextCtrl::TextCursor()));
    ctrl_->UpdateMouseCursor(wxPoint(1, area.y + 5));  // over the gutter
    EXPECT_FALSE(ctrl_->GetCursor().IsSameAs(zvTextCtrl::TextCursor()));
    ctrl_->m_dragDropActive = true;
    ctrl_->UpdateMouseCursor(wxPoint(area.x + 5, area.y + 5));
    EXPECT_FALSE(ctrl_->GetCursor().IsSameAs(zvTextCtrl::TextCursor()));
    ctrl_->m_dragDropActive = false;
}

TEST_F(PaintTest, ReleasingShiftClearsTheShiftFlag)
{
    ctrl_->m_shiftHeld = true;
    wxKeyEvent up(wxEVT_KEY_UP);
    up.m_keyCode = 'A';
    ctrl_->OnKeyUp(up);
    EXPECT_TRUE(ctrl_->m_shiftHeld);
    up.m_keyCode = WXK_SHIFT;
    ctrl_->OnKeyUp(up);
    EXPECT_FALSE(ctrl_->m_shiftHeld);
}

TEST_F(PaintTest, BookmarkLineUnderAGutterPoint)
{
    const std::wstring text = L"a\nb\nc\n";
    ASSERT_TRUE(ctrl_->SetText(text.data(), static_cast<int64_t>(text.size())));
    ctrl_->m_renderer.CountMapRows();
    ctrl_->m_lines[1].bookmark = true;
    const zvTextRenderer& r = ctrl_->m_renderer;
    const int top = r.TextRect().y;
    const int lh = static_cast<int>(r.m_lineHeight);
    EXPECT_EQ(ctrl_->BookmarkLineAtGutterPoint(wxPoint(2, top + lh + 1)), ctrl_->m_lines[1].lineNumber);
    EXPECT_EQ(ctrl_->BookmarkLineAtGutterPoint(wxPoint(2, top + 1)), -1);
    EXPECT_EQ(ctrl_->BookmarkLineAtGutterPoint(wxPoint(-1, top + lh + 1)), -1);
    EXPECT_EQ(ctrl_->BookmarkLineAtGutterPoint(wxPoint(static_cast<int>(r.m_gutterWidth), top + lh + 1)), -1);
}

TEST_F(PaintTest, MapFrameDragScrollsThroughTheRange)
{
    ctrl_->SetScrollbar(wxVERTICAL, 0, 10, 1000);
    const int range = ctrl_->GetScrollRange(wxVERTICAL);
    if (range <= 0)
        GTEST_SKIP() << "no vertical scroll range on this display";
    ctrl_->m_mapShown = true;
    ctrl_->m_mapRenderer.LayoutStrips();
    zvTextCtrlOverlay* body = ctrl_->m_mapRenderer.m_mapWindow;
    ASSERT_NE(body, nullptr);
    std::vector<int> positions;
    auto collect = [&](wxScrollWinEvent& e) { positions.push_back(e.GetPosition()); };
    ctrl_->Bind(wxEVT_SCROLLWIN_THUMBTRACK, collect);

    const int64_t H = ctrl_->m_mapRenderer.TextRect().height;
    const int h0 = 40;
    body->m_hasDragPos = true;
    body->m_buttonDown = true;
    body->m_dragPos.pointer = wxPoint(5, 50);
    body->m_dragPos.frame = wxRect(0, 30, 10, h0);
    body->m_dragPos.scrollPosition = 0;
    wxMouseEvent move(wxEVT_MOTION);
    move.m_x = 5;
    move.m_y = static_cast<int>(50 + (H - h0));
    body->OnMapDrag(move);
    move.m_y = 10;  // above the start
    body->OnMapDrag(move);
    body->m_dragPos.frame.height = static_cast<int>(H);  // the frame fills the map
    move.m_y = 90;
    body->OnMapDrag(move);
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_EQ(positions[0], range);
    EXPECT_EQ(positions[1], 0);

    // Without the button held the gesture ends.
    body->m_buttonDown = false;
    body->OnMapDrag(move);
    EXPECT_FALSE(body->m_hasDragPos);
    ctrl_->Unbind(wxEVT_SCROLLWIN_THUMBTRACK, collect);
    ctrl_->m_mapShown = false;
}

TEST_F(PaintTest, MapPressBesideTheFramePagesAndMovesTheCaretToTheMiddle)
{
    std::wstring text;
    for (int i = 0; i < 400; ++i)
        text += L"line\n";
    ASSERT_TRUE(ctrl_->SetText(text.data(), static_cast<int64_t>(text.size())));
    ctrl_->m_renderer.CountMapRows();
    ctrl_->m_mapShown = true;
    ctrl_->m_mapRenderer.LayoutStrips();
    ctrl_->m_mapRenderer.CountMapRows();
    zvTextCtrlOverlay* body = ctrl_->m_mapRenderer.m_mapWindow;
    ASSERT_NE(body, nullptr);
    body->SetClientSize(ctrl_->m_mapRenderer.MapBodyRect().GetSize());
    const wxRect band = ctrl_->GetMapBand(body);
    ASSERT_GT(band.height, 0);
    const int64_t topBefore = ctrl_->m_renderer.m_topLine;

    wxMouseEvent press(wxEVT_LEFT_DOWN);
    press.m_x = 3;
    press.m_y = band.GetBottom() + 3;
    body->OnMapLeftDown(press);
    EXPECT_FALSE(body->m_hasDragPos);
    EXPECT_GT(ctrl_->m_renderer.m_topLine, topBefore);
    const wxRect area = ctrl_->m_renderer.TextRect();
    const int64_t middle = ctrl_->GetLineAtY(area.y + area.height / 2, true);
    EXPECT_EQ(ctrl_->m_carets[0].index, ctrl_->GetLineStart(middle, false));

    // A press on the frame starts a drag instead.
    const wxRect moved = ctrl_->GetMapBand(body);
    press.m_y = moved.y + 1;
    body->m_buttonDown = true;
    body->OnMapLeftDown(press);
    EXPECT_TRUE(body->m_hasDragPos);
    body->EndMouseGesture();
    EXPECT_FALSE(body->m_hasDragPos);
    ctrl_->m_mapShown = false;
}

TEST_F(PaintTest, FoldColumnOfTheMainGutterOnly)
{
    ctrl_->SetGutterOptions(true, true, true);
    ctrl_->SetShowFolding(true);
    const zvTextRenderer& r = ctrl_->m_renderer;
    const zvTextCtrlOverlay* gutter = r.m_gutterWindow;
    const int64_t w = r.m_gutterWidth;
    const int64_t fold = r.FoldColumnWidth();
    ASSERT_GT(fold, 0);
    struct Case {
        int64_t x;
        bool inside;
    };
    for (const Case& c : {Case{w - fold, false}, Case{w - fold + 1, true}, Case{w + 1, true}, Case{w + 2, false}, Case{0, false}})
        EXPECT_EQ(gutter->IsInFoldColumn(wxPoint(static_cast<int>(c.x), 5)), c.inside) << c.x;
    EXPECT_FALSE(ctrl_->m_mapRenderer.m_gutterWindow->IsInFoldColumn(wxPoint(static_cast<int>(w), 5)));
    ctrl_->m_hexMode = true;
    EXPECT_FALSE(gutter->IsInFoldColumn(wxPoint(static_cast<int>(w), 5)));
    ctrl_->m_hexMode = false;
    ctrl_->SetShowFolding(false);
    EXPECT_FALSE(gutter->IsInFoldColumn(wxPoint(static_cast<int>(w), 5)));
}

TEST_F(PaintTest, KeysInAStripOfAControlWithoutViewAreDropped)
{
    int seen = 0;
    auto count = [&](wxKeyEvent&) { ++seen; };
    ctrl_->Bind(wxEVT_CHAR, count);
    ctrl_->Bind(wxEVT_KEY_DOWN, count);
    wxKeyEvent key(wxEVT_CHAR);
    key.m_keyCode = 'a';
    ctrl_->m_renderer.m_gutterWindow->OnChar(key);
    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.m_keyCode = 'a';
    ctrl_->m_renderer.m_rulerWindow->OnKeyDown(down);
    EXPECT_EQ(seen, 0);
    ctrl_->Unbind(wxEVT_CHAR, count);
    ctrl_->Unbind(wxEVT_KEY_DOWN, count);
}

// ---- the strips in a whole paint -------------------------------------------------------------

TEST_F(PaintTest, WholePaintHoldsTheGutterAndRulerAsTheirWindowsPaintThem)
{
    const std::wstring text = L"alpha\nbeta\ngamma\n";
    ASSERT_TRUE(ctrl_->SetText(text.data(), static_cast<int64_t>(text.size())));
    ctrl_->SetGutterOptions(true, true, true);
    ctrl_->m_renderer.UpdateGutterWidth();
    ctrl_->m_renderer.m_showRuler = true;
    ctrl_->m_renderer.CountMapRows();
    ctrl_->m_renderer.LayoutStrips();
    const wxImage whole = PaintWhole();
    const wxImage gutter = PaintGutter();
    const wxRect rect = ctrl_->m_renderer.GutterRect();
    ASSERT_GT(rect.width, 0);
    int differing = 0;
    for (int y = 0; y < rect.height && y + rect.y < whole.GetHeight(); ++y)
        for (int x = 0; x < rect.width; ++x)
            if (whole.GetRed(x + rect.x, y + rect.y) != gutter.GetRed(x, y) ||
                whole.GetGreen(x + rect.x, y + rect.y) != gutter.GetGreen(x, y) ||
                whole.GetBlue(x + rect.x, y + rect.y) != gutter.GetBlue(x, y))
                ++differing;
    EXPECT_EQ(differing, 0);
    // The ruler's ticks stand in its strip.
    const wxRect ruler = ctrl_->m_renderer.RulerRect();
    ASSERT_GT(ruler.height, 0);
    const wxColour tick = zvTextCtrl::GutterTextColour();
    EXPECT_GT(CountPixels(whole, ruler, [&](const wxColour& c) { return c == tick; }), 0);
}

TEST_F(PaintTest, StripsOnlyWhereTheUpdateRegionReaches)
{
    const std::wstring text = L"one\ntwo\n";
    ASSERT_TRUE(ctrl_->SetText(text.data(), static_cast<int64_t>(text.size())));
    ctrl_->SetGutterOptions(true, true, true);
    ctrl_->m_renderer.UpdateGutterWidth();
    ctrl_->m_renderer.CountMapRows();
    ctrl_->m_renderer.LayoutStrips();
    const wxRect area = ctrl_->m_renderer.TextRect();
    Canvas canvas(ctrl_->m_clientWidth, ctrl_->m_clientHeight);
    ctrl_->PaintTo(canvas.dc, wxRegion(area));
    const wxImage image = canvas.Image();
    EXPECT_EQ(CountPixels(image, ctrl_->m_renderer.GutterRect(), [](const wxColour& c) { return !IsWhite(c); }), 0);
}

// ---- scroll bars, auto-scroll timer, quick-find close -------------------------------------------

// Collects toolkit assertions instead of showing them.
struct AssertCollector {
    static std::vector<std::string>& Failures()
    {
        static std::vector<std::string> failures;
        return failures;
    }
    static void Handler(const wxString& file, int line, const wxString&, const wxString& cond, const wxString& msg)
    {
        Failures().push_back(std::string(file.utf8_str()) + ":" + std::to_string(line) + " " +
                             std::string(cond.utf8_str()) + " " + std::string(msg.utf8_str()));
    }
    wxAssertHandler_t previous;
    AssertCollector() : previous(wxSetAssertHandler(&Handler)) { Failures().clear(); }
    ~AssertCollector() { wxSetAssertHandler(previous); }
};

TEST(PaintScrollBars, ControlMadeWithoutScrollStylesTakesScrollBarsSafely)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bars", wxDefaultPosition, wxSize(500, 300));
    auto* ctrl = new zvTextCtrl();
    AssertCollector asserts;
    ASSERT_TRUE(ctrl->Create(nullptr, nullptr, frame, wxID_ANY, wxDefaultPosition, wxSize(480, 280), wxBORDER_NONE));
    frame->Show();
    zvtest::PumpUntil([ctrl] { return ctrl->IsShownOnScreen(); });
    EXPECT_TRUE(ctrl->HasFlag(wxHSCROLL));
    EXPECT_TRUE(ctrl->HasFlag(wxVSCROLL));
    std::wstring text;
    for (int i = 0; i < 200; ++i)
        text += L"a line long enough to need a horizontal scroll bar in a narrow pane " + std::to_wstring(i) + L"\n";
    ASSERT_TRUE(ctrl->SetText(text.data(), static_cast<int64_t>(text.size())));
    ctrl->RecalcLayout();
    ctrl->UpdateHorizontalExtent();
    ctrl->SetScrollbar(wxVERTICAL, 0, 10, 1000, true);
    wxTheApp->ProcessPendingEvents();
    EXPECT_TRUE(AssertCollector::Failures().empty()) << AssertCollector::Failures().front();
    EXPECT_GT(ctrl->GetScrollRange(wxHORIZONTAL), 0);
    frame->Destroy();
    wxTheApp->ProcessPendingEvents();
}

TEST_F(PaintTest, ScrollTimerTicksReachTheControlAndCountFromMinusOne)
{
    ctrl_->m_scrollTimer.Start(100000, wxTIMER_CONTINUOUS);  // running, never firing by itself
    ctrl_->m_scrollTicks = -1;
    wxTimerEvent tick(ctrl_->m_scrollTimer);
    ctrl_->GetEventHandler()->ProcessEvent(tick);
    EXPECT_EQ(ctrl_->m_scrollTicks, 1);
    ctrl_->GetEventHandler()->ProcessEvent(tick);
    EXPECT_EQ(ctrl_->m_scrollTicks, 2);
    ctrl_->m_scrollTimer.Stop();
    // A stopped timer's late tick counts nothing.
    ctrl_->GetEventHandler()->ProcessEvent(tick);
    EXPECT_EQ(ctrl_->m_scrollTicks, 2);
}

TEST_F(PaintTest, ScrollTimerMovesADraggedSelectionPastTheBottomAfterTwoTicks)
{
    std::wstring text;
    for (int i = 0; i < 100; ++i)
        text += L"line " + std::to_wstring(i) + L"\n";
    ASSERT_TRUE(ctrl_->SetText(text.data(), static_cast<int64_t>(text.size())));
    ctrl_->m_clientWidth = ctrl_->GetClientSize().x;
    ctrl_->m_clientHeight = ctrl_->GetClientSize().y;
    ctrl_->m_renderer.CountMapRows();
    ctrl_->m_dragging = true;
    ctrl_->m_scrollTimer.Start(100000, wxTIMER_CONTINUOUS);
    ctrl_->m_scrollTicks = 0;
    // The pointer below the text area.
    ctrl_->WarpPointer(20, ctrl_->m_clientHeight + 15);
    wxTheApp->Yield(true);
    if (ctrl_->ScreenToClient(wxGetMousePosition()).y < ctrl_->m_renderer.TextRect().GetBottom())
        GTEST_SKIP() << "the pointer cannot be placed below the pane on this display";
    const int64_t before = ctrl_->m_carets.front().index;
    wxTimerEvent tick(ctrl_->m_scrollTimer);
    ctrl_->GetEventHandler()->ProcessEvent(tick);
    ctrl_->GetEventHandler()->ProcessEvent(tick);
    // Two ticks only wait: the drag reaches the last visible line, nothing past it.
    EXPECT_LT(ctrl_->m_carets.front().line, ctrl_->m_renderer.m_visibleRows);
    EXPECT_EQ(0, ctrl_->m_renderer.m_topLine);
    ctrl_->GetEventHandler()->ProcessEvent(tick);
    const Caret& caret = ctrl_->m_carets.front();
    EXPECT_GT(caret.index, before);
    EXPECT_EQ(caret.selStart, before);
    EXPECT_EQ(caret.selEnd, caret.index);
    ctrl_->m_scrollTimer.Stop();
    ctrl_->m_dragging = false;
}

TEST_F(PaintTest, QuickFindCloseEventDestroysThePanel)
{
    auto* panel = new wxWindow(ctrl_, 20525, wxDefaultPosition, wxSize(100, 20));
    ctrl_->m_quickFind = reinterpret_cast<zvQuickFindPanel*>(panel);
    wxCommandEvent close(EVT_CLOSE_QUICK_FIND, panel->GetId());
    close.SetEventObject(panel);
    ctrl_->GetEventHandler()->ProcessEvent(close);
    EXPECT_EQ(ctrl_->m_quickFind, nullptr);
    EXPECT_EQ(ctrl_->FindWindow(20525), nullptr);
    // Without a panel the event does nothing.
    ctrl_->GetEventHandler()->ProcessEvent(close);
    EXPECT_EQ(ctrl_->m_quickFind, nullptr);
}

}  // namespace
