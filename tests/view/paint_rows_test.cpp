// Painting rows into a bitmap: per character cell, the colours of a
// selection, a found range, the active-line band and a run's foreground.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <cstdio>
#include <string>

#include "TestEnv.h"
#include "zvLangSyntax.h"
#include "zvMLCtrl.h"
#include "zvTextCtrl.h"

namespace {

const char kWordfile[] =
    "/L1\"Cee\" C_LANG Escape Char = \\ File Extensions = C\n"
    "/Delimiters = ~!@%^&*()-+=|\\/{}[]:;\"'<> ,\t.?\n"
    "/ColorNormal Colors = 0 Colors Back = 16777215 Colors Auto Back = 0\n"
    "/C1\"Keywords\" Colors = 8421376 Font Style = 1\n"
    "int\n";

class PaintRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame_ = new wxFrame(nullptr, wxID_ANY, "rows", wxDefaultPosition, wxSize(660, 440));
        ctrl_ = new zvTextCtrl();
        ASSERT_TRUE(ctrl_->Create(nullptr, nullptr, frame_, wxID_ANY, wxDefaultPosition, wxSize(640, 400),
                                  wxVSCROLL | wxHSCROLL | wxBORDER_NONE | wxWANTS_CHARS));
        frame_->Show();
        zvtest::PumpUntil([this] { return ctrl_->IsShownOnScreen(); });
        ctrl_->m_clientWidth = 600;
        ctrl_->m_clientHeight = 360;
        const wxFont mono(wxFontInfo(12).Family(wxFONTFAMILY_TELETYPE).FaceName("DejaVu Sans Mono"));
        ctrl_->m_renderer.SetFont(mono);
        ctrl_->m_renderer.CountMapRows();
        ctrl_->m_renderer.LayoutStrips();
    }

    void TearDown() override
    {
        PaintThemeSource() = nullptr;
        frame_->Destroy();
        wxTheApp->ProcessPendingEvents();
    }

    void Load(const std::wstring& text)
    {
        ASSERT_TRUE(ctrl_->SetText(text.data(), static_cast<int64_t>(text.size())));
        ctrl_->m_renderer.m_topLine = 0;
        ctrl_->m_textPaintCache.valid = false;
        ctrl_->MarkVisibleRowsDirty();
    }

    void Paint()
    {
        wxBitmap bitmap(ctrl_->m_clientWidth, ctrl_->m_clientHeight, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            ctrl_->PaintTo(dc, wxRegion(0, 0, ctrl_->m_clientWidth, ctrl_->m_clientHeight));
        }
        image_ = bitmap.ConvertToImage();
    }

    // The colour at the top left of a cell (above the glyph: its background).
    wxColour CellBackground(int64_t row, int64_t column) const
    {
        const zvTextRenderer& r = ctrl_->m_renderer;
        const wxRect area = r.TextRect();
        const int x = static_cast<int>(area.x - r.m_scrollX + r.ColumnToX(column, false, 0) + 1);
        const int y = static_cast<int>(area.y + row * r.m_lineHeight + 1);
        return wxColour(image_.GetRed(x, y), image_.GetGreen(x, y), image_.GetBlue(x, y));
    }

    // Pixels of a cell that have the colour.
    int CellPixels(int64_t row, int64_t column, const wxColour& colour) const
    {
        const zvTextRenderer& r = ctrl_->m_renderer;
        const wxRect area = r.TextRect();
        const int x0 = static_cast<int>(area.x - r.m_scrollX + r.ColumnToX(column, false, 0));
        const int x1 = static_cast<int>(area.x - r.m_scrollX + r.ColumnToX(column + 1, false, 0));
        const int y0 = static_cast<int>(area.y + row * r.m_lineHeight);
        int count = 0;
        for (int y = y0; y < y0 + r.m_lineHeight; ++y)
            for (int x = x0; x < x1; ++x)
                if (wxColour(image_.GetRed(x, y), image_.GetGreen(x, y), image_.GetBlue(x, y)) == colour)
                    ++count;
        return count;
    }

    void Select(int64_t start, int64_t end)
    {
        Caret& caret = ctrl_->m_carets.front();
        caret.selStart = static_cast<int32_t>(start);
        caret.selEnd = static_cast<int32_t>(end);
        caret.index = static_cast<int32_t>(end);
    }

    wxFrame* frame_ = nullptr;
    zvTextCtrl* ctrl_ = nullptr;
    wxImage image_;
};

const wxColour kGrey(128, 128, 128);
const wxColour kFound(255, 255, 102);

TEST_F(PaintRowsTest, SelectionAndFoundRangeCells)
{
    Load(L"abcdefghij\nklmnop\n");
    Select(1, 3);
    ctrl_->m_foundRanges.clear();
    ctrl_->m_highlightRanges.push_back(TextRange{5, 7});
    Paint();
    EXPECT_EQ(CellBackground(0, 0), *wxWHITE);
    EXPECT_EQ(CellBackground(0, 1), kGrey);
    EXPECT_EQ(CellBackground(0, 2), kGrey);
    EXPECT_EQ(CellBackground(0, 3), *wxWHITE);
    EXPECT_EQ(CellBackground(0, 5), kFound);
    EXPECT_EQ(CellBackground(0, 6), kFound);
    EXPECT_EQ(CellBackground(0, 7), *wxWHITE);
    EXPECT_EQ(CellBackground(1, 1), *wxWHITE);
}

TEST_F(PaintRowsTest, SelectionOntoTheNextLineShowsTheTerminatorCell)
{
    Load(L"abc\nxyz\n");
    Select(2, 6);
    Paint();
    EXPECT_EQ(CellBackground(0, 1), *wxWHITE);
    EXPECT_EQ(CellBackground(0, 2), kGrey);
    EXPECT_EQ(CellBackground(0, 3), kGrey);  // the terminator's cell
    EXPECT_EQ(CellBackground(0, 4), *wxWHITE);
    EXPECT_EQ(CellBackground(1, 0), kGrey);
    EXPECT_EQ(CellBackground(1, 1), kGrey);
    EXPECT_EQ(CellBackground(1, 2), *wxWHITE);
}

TEST_F(PaintRowsTest, ThemeBandsTheActiveLineAndColoursTheSelection)
{
    static zvPaintTheme theme;
    theme.activeLineBand = true;
    theme.activeLine = {wxColour(200, 230, 255), wxColour(0, 0, 0)};
    theme.selectedText = {wxColour(0, 0, 160), wxColour(250, 0, 0)};
    PaintThemeSource() = [](bool) { return &theme; };
    Load(L"MMMM\nMMMM\n");
    Caret& caret = ctrl_->m_carets.front();
    caret.line = 1;
    caret.selStart = 5;
    caret.selEnd = 7;
    caret.index = 7;
    Paint();
    // Row 1 holds the caret: banded across, past the end of its text too.
    EXPECT_EQ(CellBackground(1, 10), wxColour(200, 230, 255));
    EXPECT_EQ(CellBackground(0, 10), *wxWHITE);
    // Its selected cells in the theme's selection colours, text in red.
    EXPECT_EQ(CellBackground(1, 0), wxColour(0, 0, 160));
    EXPECT_GT(CellPixels(1, 1, wxColour(250, 0, 0)), 0);
    EXPECT_EQ(CellBackground(1, 3), wxColour(200, 230, 255));
    EXPECT_EQ(CellPixels(1, 3, wxColour(250, 0, 0)), 0);
}

TEST_F(PaintRowsTest, RunForegroundFromTheLanguage)
{
    zvLangSyntax::ClearLanguages();
    zvtest::TempDir dir;
    zvtest::WriteFile(dir.file("c.zvw"), kWordfile);
    ASSERT_TRUE(zvLangSyntax::ParseWordfile(wxString::FromUTF8(dir.file("c.zvw"))));
    ctrl_->m_language = 0;
    ctrl_->m_startLanguage = 0;
    Load(L"int x\n");
    {
        // What the layout wrote for row 0.
        wxMemoryDC probe;
        ctrl_->EnsurePaintCache(probe, ctrl_->m_renderer);
        const zvTextCtrl::PaintCache& cache = ctrl_->m_textPaintCache;
        ASSERT_FALSE(cache.replay.empty());
        const zvTextCtrl::PaintRow& row = cache.replay[0];
        for (int64_t at = row.offset; at + 8 <= row.offset + row.length;) {
            PaintCommandHeader header{};
            std::memcpy(&header, cache.bytes.data() + at, 8);
            std::printf("command at %lld: size %d kind %d\n", static_cast<long long>(at), header.size, header.kind);
            if (header.size < 8)
                break;
            at += header.size;
        }
    }
    Paint();
    // Keywords: 8421376 = 0x808000 as blue-green-red: (0, 128, 128).
    const wxColour keyword(0, 128, 128);
    EXPECT_GT(CellPixels(0, 0, keyword), 0);
    EXPECT_EQ(CellPixels(0, 4, keyword), 0);
    zvLangSyntax::ClearLanguages();
}

}  // namespace
