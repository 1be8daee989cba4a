// The gutter and the ruler of a shown pane, read back from the screen: line
// numbers, a bookmarked number, fold boxes, the change strip of an edited
// line and the caret mark on the ruler; and the fold column's width rule.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/image.h>

#include <string>

#include "../lang/queries_support.h"
#include "ScreenShot.h"
#include "TestEnv.h"
#include "ViewTestKit.h"
#include "zvDoc.h"
#include "zvLangSyntax.h"
#include "zvTextCtrl.h"
#include "zvView.h"

namespace {

class GutterView : public zvtest::TestView {
public:
    void SetLanguage(int32_t language)
    {
        if (zvDocument* doc = GetZvDocument())
            doc->SetLanguage(language);
        SetLanguageForPane(0, language, language);
    }
};

// The document's fold data is handed to the control by the frame; here the
// test hands its own.
struct FoldInfoAccess : zvCtrl {
    static void Set(zvCtrl& ctrl, FoldInfo* info)
    {
        FoldInfo* zvCtrl::*member = &FoldInfoAccess::m_foldInfo;
        ctrl.*member = info;
    }
};

class Gutter : public zvtest::ViewTest<GutterView> {
protected:
    void SetUp() override
    {
        zvtest::ViewTest<GutterView>::SetUp();
        zvLangSyntax::ClearLanguages();
    }
    void TearDown() override
    {
        zvtest::ViewTest<GutterView>::TearDown();
        zvLangSyntax::ClearLanguages();
    }
    static void Settle()
    {
        for (int i = 0; i < 10; ++i) {
            wxTheApp->Yield(true);
            wxMilliSleep(30);
        }
    }
    FoldInfo foldData_;
};

// Pixels of one colour inside a window's area of the screen image.
int CountColour(const wxImage& image, const wxWindow* window, const wxColour& colour, int x0 = 0, int x1 = -1,
                int y0 = 0, int y1 = -1, bool other = false)
{
    const wxPoint at = window->GetScreenPosition();
    const wxSize size = window->GetClientSize();
    if (x1 < 0)
        x1 = size.x;
    if (y1 < 0)
        y1 = size.y;
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(size.y, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(size.x, x1); ++x) {
            const int sx = at.x + x;
            const int sy = at.y + y;
            if (sx < 0 || sy < 0 || sx >= image.GetWidth() || sy >= image.GetHeight())
                continue;
            const bool same = image.GetRed(sx, sy) == colour.Red() && image.GetGreen(sx, sy) == colour.Green() &&
                              image.GetBlue(sx, sy) == colour.Blue();
            if (same != other)
                ++n;
        }
    return n;
}

TEST(FoldMarkerWidth, OddBetweenNineAndTwentyOne)
{
    const std::pair<int64_t, int64_t> cases[] = {{0, 9},   {5, 9},   {8, 9},   {9, 9},   {10, 11},
                                                 {11, 11}, {12, 13}, {20, 21}, {21, 21}, {40, 21}};
    for (const auto& c : cases)
        EXPECT_EQ(zvTextCtrl::FoldMarkerWidth(c.first), c.second) << c.first;
}

TEST_F(Gutter, NumbersBookmarkFoldsChangesAndRulerMark)
{
    // A language that folds by indentation: every fold start gets a box.
    LanguageDefinition def;
    langtest::CopyTo(def.lineComment, 6, L"#");
    def.foldByIndent = 1;
    const int32_t language = langtest::AddLanguage(def, 0);

    std::string text;
    for (int i = 1; i <= 60; ++i)
        text += (i % 5 == 1 ? "block " : "    line ") + std::to_string(i) + "\n";
    WriteAndOpen(text);
    GutterView& view = AddShownView("gutter test");
    view.SetLanguage(language);
    ASSERT_TRUE(view.LoadSegmentForPane(0, 0, 100000));
    view.ShowLineNumbers(true);
    view.ShowRuler(true, false);
    zvTextCtrl* ctrl = view.GetTextCtrl(0);
    ASSERT_NE(ctrl, nullptr);
    ctrl->SetShowFolding(true);

    // Folds over lines 1-5 and 6-10 (0-based 0-4, 5-9), given directly.
    if (!ctrl->GetFoldInfo())
        FoldInfoAccess::Set(*ctrl, &foldData_);
    FoldInfo* folds = ctrl->GetFoldInfo();
    folds->ranges.clear();
    for (int64_t first : {0, 5, 10}) {
        FoldRange range;
        range.foldable = true;
        range.firstLine = first;
        range.lastLine = first + 4;
        folds->ranges.push_back(range);
    }
    folds->showFolding = true;
    folds->foldByIndent = true;
    ctrl->ApplyFoldInfo(true);

    // Bookmark line 3; an edit on line 8 marks it changed.
    ASSERT_TRUE(ctrl->SetBookmarkMark(2, true));
    const int64_t line8 = static_cast<int64_t>(text.find("    line 8"));
    view.SetSelectionForPane(0, line8, line8, true, true);
    const wchar_t typed[] = L"x";
    view.InsertText(typed, 1);
    // The caret a few columns in, for the ruler's mark.
    view.SetSelectionForPane(0, line8 + 6, line8 + 6, true, true);
    Settle();
    ctrl->RefreshAll();
    Settle();

    wxImage screen = zvtest::SaveScreen("gutter-numbers-bookmark-folds-changes");
    ASSERT_TRUE(screen.IsOk());
    zvTextRenderer& r = ctrl->GetRenderer();
    ASSERT_NE(r.m_gutterWindow, nullptr);
    ASSERT_NE(r.m_rulerWindow, nullptr);
    ASSERT_TRUE(r.m_rulerWindow->IsShown());
    const int W = static_cast<int>(r.m_gutterWidth);
    const int F = static_cast<int>(r.m_foldWidth);
    const int lh = static_cast<int>(r.m_lineHeight);
    ASSERT_GT(lh, 0);

    // Numbers: at least three digit cells.
    EXPECT_GE((W - r.m_gutterBase - F - 4) / std::max<int64_t>(1, r.m_digitWidth), 3);
    // Digits (smoothed, so counted as pixels off the background) on every row.
    for (int row = 0; row < 12; ++row)
        EXPECT_GT(CountColour(screen, r.m_gutterWindow, zvTextCtrl::GutterBackground(), 0, W - F - 1, row * lh,
                              (row + 1) * lh, true),
                  3)
            << row;
    // The bookmarked number stands on the bookmark colour, on row 3 only.
    EXPECT_GT(CountColour(screen, r.m_gutterWindow, zvTextCtrl::BookmarkColour(), 0, W - F, 2 * lh, 3 * lh), 10);
    EXPECT_EQ(CountColour(screen, r.m_gutterWindow, zvTextCtrl::BookmarkColour(), 0, W - F, 4 * lh, 12 * lh), 0);
    // Fold boxes on rows 1, 6 and 11, drawn in the fold column.
    const wxColour boxLine(128, 128, 128);
    for (int row : {0, 5, 10})
        EXPECT_GT(CountColour(screen, r.m_gutterWindow, boxLine, W - F - 1, W, row * lh, (row + 1) * lh), 8) << row;
    EXPECT_EQ(CountColour(screen, r.m_gutterWindow, boxLine, W - F - 1, W, 1 * lh, 5 * lh), 0);
    // The change strip right of the gutter on row 8 only.
    const wxColour unsaved(240, 150, 30);
    EXPECT_GT(CountColour(screen, r.m_gutterWindow, unsaved, W, W + 2, 7 * lh, 8 * lh), 2);
    EXPECT_EQ(CountColour(screen, r.m_gutterWindow, unsaved, W, W + 2, 0, 7 * lh), 0);
    // The ruler's caret mark: a bar above the tick rows, over the caret.
    const int H = r.m_rulerWindow->GetClientSize().y;
    const int cx = ctrl->GetMainCaret().x - static_cast<int>(r.m_scrollX);
    EXPECT_GT(CountColour(screen, r.m_rulerWindow, zvTextCtrl::GutterTextColour(), cx - 2, cx + 4, H - 14, H - 13), 4);
    EXPECT_GE(CountColour(screen, r.m_rulerWindow, zvTextCtrl::GutterTextColour(), cx, cx + 1, H - 13, H - 8), 5);
}

}  // namespace
