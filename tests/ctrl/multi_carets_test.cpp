// Multiple carets in the editing control: removing carets, merging the
// carets a click leaves over the main selection, a click on a caret, line-end
// carets from another caret's selection (over folded lines and wrapped rows),
// the refusal outside the loaded text, and many carets at once.
#include <gtest/gtest.h>

#include <wx/font.h>
#include <wx/frame.h>

#include <string>
#include <vector>

#include "zvTextCtrl.h"
#include "zvTextEditSupport.h"

namespace {

std::vector<wxString> g_messages;
void CollectMessage(const wxString& message, long) { g_messages.push_back(message); }

// A caret's selection: anchor and index (the moving end).
struct Sel {
    int32_t anchor, index;
};

class MultiCaretTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zvTextCtrl::EditorSettings() = zvTextCtrl::EditorSettingsCache();
        g_messages.clear();
        previousShower_ = zvtextedit::SetMessageShower(&CollectMessage);
        frame_ = new wxFrame(nullptr, wxID_ANY, "multiple carets");
        frame_->SetClientSize(800, 600);
        frame_->Show();
        ctrl_ = new zvTextCtrl();
        ASSERT_TRUE(ctrl_->Create(nullptr, nullptr, frame_, wxID_ANY, wxPoint(0, 0), wxSize(600, 400),
                                  wxVSCROLL | wxHSCROLL | wxBORDER_NONE | wxWANTS_CHARS));
        ctrl_->m_renderer.SetFont(
            wxFont(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE).FaceName("DejaVu Sans Mono")));
        ctrl_->m_renderer.MeasureFont();
        ctrl_->m_tabStops = {8};
        ctrl_->m_clientWidth = 600;
        ctrl_->m_clientHeight = 400;
        if (ctrl_->m_carets.empty())
            ctrl_->m_carets.emplace_back();
    }

    void TearDown() override
    {
        frame_->Destroy();
        zvtextedit::SetMessageShower(previousShower_);
        zvTextCtrl::EditorSettings() = zvTextCtrl::EditorSettingsCache();
    }

    void Load(const std::wstring& text)
    {
        ctrl_->m_text.assign(text.begin(), text.end());
        ctrl_->m_text.push_back(0);
        ctrl_->m_textLength = static_cast<int64_t>(text.size());
        ctrl_->RecalcLayout();
        ctrl_->m_renderer.m_visibleRows = 20;
        ctrl_->m_renderer.m_topLine = 0;
        ASSERT_TRUE(ctrl_->m_layoutReady);
    }

    // Caret 0 gets the first selection, the extra carets the others, each
    // placed as the control places a selection.
    void SetCarets(const std::vector<Sel>& sels)
    {
        ctrl_->RemoveCaret(-1);
        for (size_t k = 0; k < sels.size(); ++k) {
            if (k > 0)
                ASSERT_TRUE(ctrl_->AddCaret());
            ctrl_->SetCaretSelection(sels[k].anchor, sels[k].index, static_cast<int64_t>(k), true, true, false);
        }
        ASSERT_EQ(ctrl_->CaretCount(), static_cast<int64_t>(sels.size()));
    }

    // The carets as (selStart, selEnd) pairs, in list order.
    std::vector<std::pair<int32_t, int32_t>> Ranges() const
    {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (const Caret& c : ctrl_->m_carets)
            out.emplace_back(c.selStart, c.selEnd);
        return out;
    }

    // The end of each line of the loaded text, in order.
    int32_t LineEnd(int64_t row) { return static_cast<int32_t>(ctrl_->LineStart(row) + ctrl_->LineLength(row)); }

    Caret& Main() { return ctrl_->m_carets.front(); }

    wxFrame* frame_ = nullptr;
    zvTextCtrl* ctrl_ = nullptr;
    zvtextedit::MessageShower previousShower_ = nullptr;
};

using RangeList = std::vector<std::pair<int32_t, int32_t>>;

// ---- removing carets ------------------------------------------------------------------------

TEST_F(MultiCaretTest, RemoveCaretErasesOneOrAllExtraCarets)
{
    Load(L"abcdefghijklmnopqrstuvwxyz\nsecond line\n");
    struct Case {
        const char* name;
        std::vector<Sel> carets;
        int64_t number;
        RangeList after;
    };
    const Case cases[] = {
        {"an extra caret of three", {{1, 1}, {5, 8}, {12, 12}}, 1, {{1, 1}, {12, 12}}},
        {"a number equal to the count changes nothing", {{1, 1}, {5, 8}, {12, 12}}, 3, {{1, 1}, {5, 8}, {12, 12}}},
        {"a number past the list changes nothing", {{1, 1}, {5, 8}}, 9, {{1, 1}, {5, 8}}},
        {"the second of two", {{3, 3}, {9, 9}}, 1, {{3, 3}}},
        {"the main caret of two: the other takes its place", {{3, 3}, {9, 11}}, 0, {{9, 11}}},
        {"every extra caret", {{4, 6}, {9, 9}, {14, 14}, {20, 20}}, -1, {{4, 6}}},
        {"the only caret stays where it is", {{7, 7}}, 0, {{7, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetCarets(c.carets);
        for (Caret& caret : ctrl_->m_carets)
            caret.virtualColumns = 3;
        EXPECT_TRUE(ctrl_->RemoveCaret(c.number));
        EXPECT_EQ(Ranges(), c.after);
        const bool unchanged = c.after.size() == c.carets.size();
        if (c.after.size() == 1) {
            EXPECT_EQ(Main().virtualColumns, 0);
        } else if (unchanged) {
            EXPECT_EQ(Main().virtualColumns, 3);
        }
    }
}

// ---- merging after a click --------------------------------------------------------------------

TEST_F(MultiCaretTest, ExtraCaretsJoinOrLeaveTheMainSelection)
{
    Load(L"abcdefghijklmnopqrstuvwxyz0123456789");
    struct Case {
        const char* name;
        std::vector<Sel> extras;  // the main caret selects [5, 10) with the caret at 10
        RangeList after;
        int32_t mainIndex;
    };
    const Case cases[] = {
        {"ending exactly at the main end: inside, removed", {{7, 10}}, {{5, 10}}, 10},
        {"empty inside: removed", {{7, 7}}, {{5, 10}}, 10},
        {"empty at the main start: removed", {{5, 5}}, {{5, 10}}, 10},
        {"empty at the main end: stays", {{10, 10}}, {{5, 10}, {10, 10}}, 10},
        {"starting at the main end: merged", {{10, 14}}, {{5, 14}}, 14},
        {"overlapping the start: merged, caret at the start", {{2, 7}}, {{2, 10}}, 2},
        {"touching the start: merged", {{5, 2}}, {{2, 10}}, 2},
        {"empty before: stays", {{3, 3}}, {{5, 10}, {3, 3}}, 10},
        {"around the whole selection: stays", {{2, 12}}, {{5, 10}, {2, 12}}, 10},
        {"after the selection: stays", {{12, 14}}, {{5, 10}, {12, 14}}, 10},
        {"ending before the start: stays", {{1, 4}}, {{5, 10}, {1, 4}}, 10},
        {"both ends widen it, the caret at the last", {{2, 6}, {8, 12}, {12, 16}}, {{2, 16}}, 16},
        {"a chain past the old end", {{8, 12}, {11, 15}, {14, 14}}, {{5, 15}}, 15},
        {"kept carets keep their order", {{20, 21}, {7, 8}, {1, 1}, {30, 30}}, {{5, 10}, {20, 21}, {1, 1}, {30, 30}},
         10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Sel> all = {{5, 10}};
        all.insert(all.end(), c.extras.begin(), c.extras.end());
        SetCarets(all);
        const bool changed = ctrl_->MergeCarets(true, true);
        EXPECT_EQ(changed, c.after.size() != all.size());
        EXPECT_EQ(Ranges(), c.after);
        EXPECT_EQ(Main().index, c.mainIndex);
    }
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(MultiCaretTest, AClickOnACaretOrInsideAnotherSelectionRemovesThem)
{
    Load(L"first line here\nsecond line here\nthird\n");
    struct Case {
        const char* name;
        std::vector<Sel> carets;  // caret 0 is the click
        RangeList after;
    };
    const Case cases[] = {
        // A second Ctrl+click on a caret: the caret there goes with the click's own.
        {"on a caret among others", {{4, 4}, {20, 20}, {4, 4}, {30, 30}}, {{20, 20}, {30, 30}}},
        {"on the only other caret: one caret stays there", {{4, 4}, {4, 4}}, {{4, 4}}},
        {"inside another's selection", {{3, 3}, {1, 6}, {25, 25}}, {{25, 25}}},
        {"nowhere near: nothing changes", {{3, 3}, {9, 9}}, {{3, 3}, {9, 9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetCarets(c.carets);
        ctrl_->m_dragging = true;
        ctrl_->MergeCarets(true, true);
        EXPECT_EQ(Ranges(), c.after);
        EXPECT_FALSE(ctrl_->m_dragging);  // the mouse selection ended
    }
}

TEST_F(MultiCaretTest, NothingMergesWithOneCaretOrWhileATextDragIsPending)
{
    Load(L"abcdefghij");
    SetCarets({{2, 6}, {4, 4}});
    ctrl_->m_dragTextPending = true;
    EXPECT_FALSE(ctrl_->MergeCarets(true, true));
    EXPECT_EQ(Ranges(), (RangeList{{2, 6}, {4, 4}}));
    ctrl_->m_dragTextPending = false;
    SetCarets({{2, 6}});
    EXPECT_FALSE(ctrl_->MergeCarets(true, true));
    EXPECT_EQ(Ranges(), (RangeList{{2, 6}}));
}

// ---- line-end carets -------------------------------------------------------------------------------

TEST_F(MultiCaretTest, AClickAtALineEndInsideASelectionGivesLineEndCarets)
{
    Load(L"first line\nsecond\nthird one\nfourth\n");
    const int32_t end0 = LineEnd(0), end1 = LineEnd(1), end2 = LineEnd(2);
    struct Case {
        const char* name;
        std::vector<Sel> carets;  // caret 0: the click at the end of line 1
        RangeList after;
    };
    const Sel click = {end1, end1};
    const Sel threeLines = {0, end2};
    const int32_t other = static_cast<int32_t>(ctrl_->LineStart(3) + 2);
    const Case cases[] = {
        {"two carets: the click becomes the last line's caret", {click, threeLines},
         {{end2, end2}, {end0, end0}, {end1, end1}}},
        {"three carets: the third stays as well", {click, threeLines, {other, other}},
         {{end2, end2}, {other, other}, {end0, end0}, {end1, end1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetCarets(c.carets);
        ASSERT_EQ(Main().index - Main().lineStart, Main().lineLength);
        EXPECT_TRUE(ctrl_->MergeCarets(true, true));
        EXPECT_EQ(Ranges(), c.after);
        EXPECT_EQ(Main().line, 2);  // the main caret on the last line
        for (const Caret& caret : ctrl_->m_carets) {
            EXPECT_EQ(caret.anchor, caret.index);
            EXPECT_EQ(caret.virtualColumns, 0);
        }
        EXPECT_FALSE(ctrl_->m_caretHidden);
    }

    // Not after a click (a caret move): the selection's caret and the main
    // caret go instead.
    SetCarets({click, threeLines, {other, other}});
    ctrl_->MergeCarets(false, true);
    EXPECT_EQ(Ranges(), (RangeList{{other, other}}));
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(MultiCaretTest, RefusedLineEndCaretsLeaveTheCaretsAsTheyWere)
{
    Load(L"first line\nsecond\nthird one\nfourth\n");
    const int32_t end1 = LineEnd(1), end2 = LineEnd(2);
    SetCarets({{end1, end1}, {0, end2}});
    const RangeList before = Ranges();
    EXPECT_FALSE(ctrl_->MergeCarets(true, false));
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], "Cannot set EOL carets, file too large!");
    EXPECT_EQ(Ranges(), before);
    EXPECT_EQ(Main().index, end1);
}

TEST_F(MultiCaretTest, LineEndCaretsSkipFoldedLinesAndWrappedRows)
{
    // Folded: rows 2 and 3 hidden under row 1.
    Load(L"zero\none\ntwo\nthree\nfour\nfive");
    ctrl_->SetLinesHidden(ctrl_->LineStart(1), ctrl_->LineStart(3), true);
    ctrl_->RecountHiddenLines(false);
    ASSERT_TRUE(ctrl_->IsLineHidden(2));
    ASSERT_TRUE(ctrl_->IsLineHidden(3));
    ASSERT_FALSE(ctrl_->IsLineHidden(4));
    SetCarets({{0, 0}});
    EXPECT_TRUE(ctrl_->SetLineEndCarets(0, 5, true));
    EXPECT_EQ(Ranges(), (RangeList{{LineEnd(5), LineEnd(5)}, {LineEnd(0), LineEnd(0)}, {LineEnd(1), LineEnd(1)},
                                {LineEnd(4), LineEnd(4)}}));
    EXPECT_EQ(Main().line, 5);

    // Not reusing the main caret: where it stood is kept as an extra caret,
    // unless that is one of the line ends (a duplicate).
    SetCarets({{2, 2}});
    ctrl_->SetLineEndCarets(0, 1, false);
    EXPECT_EQ(Ranges(), (RangeList{{LineEnd(1), LineEnd(1)}, {2, 2}, {LineEnd(0), LineEnd(0)}}));
    SetCarets({{LineEnd(1), LineEnd(1)}});
    ctrl_->SetLineEndCarets(0, 1, false);
    EXPECT_EQ(Ranges(), (RangeList{{LineEnd(1), LineEnd(1)}, {LineEnd(0), LineEnd(0)}}));

    // Wrapped: the continuation rows of a logical line get no caret; the
    // line's caret stands at its logical end.
    ctrl_->m_wordWrap = true;
    ctrl_->m_wrapAtColumn = 1;
    ctrl_->m_wrapColumn = 10;
    Load(L"aaaa bbbb cccc dddd eeee\nxy\nlast");
    ASSERT_GE(ctrl_->m_lineCount, 5);
    ASSERT_TRUE(ctrl_->m_lines[1].continuation);
    const int64_t xyRow = ctrl_->NextLineRow(0);
    const int64_t lastRow = ctrl_->NextLineRow(xyRow);
    SetCarets({{0, 0}});
    ctrl_->SetLineEndCarets(0, lastRow, true);
    EXPECT_EQ(Ranges(), (RangeList{{32, 32}, {24, 24}, {27, 27}}));
    EXPECT_EQ(Main().line, lastRow);
}

// ---- many carets ----------------------------------------------------------------------------------

TEST_F(MultiCaretTest, ManyCaretsMergeInOneWalk)
{
    const int32_t n = 100000;
    Load(std::wstring(size_t(4 * n), L'x'));
    // The main caret selects the middle half; extra carets stand every four
    // characters, empty or selecting three characters in turn, so those
    // across each end of the selection widen it.
    SetCarets({{n, 3 * n}});
    Caret proto = Main();
    ctrl_->m_carets.reserve(size_t(n) + 1);
    for (int32_t k = 0; k < n; ++k) {
        Caret c = proto;
        const int32_t at = 4 * k + 2;
        c.anchor = c.selStart = at;
        c.index = c.selEnd = (k % 2) ? at + 3 : at;
        ctrl_->m_carets.push_back(c);
    }
    EXPECT_TRUE(ctrl_->MergeCarets(true, true));
    // Caret k = n/4 - 1 selects [n - 2, n + 1): the start moves to n - 2;
    // caret k = 3n/4 - 1 selects [3n - 2, 3n + 1): the end moves to 3n + 1,
    // with the caret there. Those in between go; the n/4 - 1 before and the
    // n/4 after stay.
    EXPECT_EQ(Main().selStart, n - 2);
    EXPECT_EQ(Main().selEnd, 3 * n + 1);
    EXPECT_EQ(Main().index, 3 * n + 1);
    EXPECT_EQ(ctrl_->CaretCount(), 1 + (n / 4 - 1) + n / 4);
    for (size_t i = 1; i < ctrl_->m_carets.size(); ++i) {
        const Caret& c = ctrl_->m_carets[i];
        ASSERT_TRUE(c.selEnd < Main().selStart || c.selStart >= Main().selEnd) << i;
        if (i > 1) {
            ASSERT_LT(ctrl_->m_carets[i - 1].selStart, c.selStart) << i;  // order kept
        }
    }

    // Every extra caret removed at once.
    EXPECT_TRUE(ctrl_->RemoveCaret(-1));
    EXPECT_EQ(ctrl_->CaretCount(), 1);
}

TEST_F(MultiCaretTest, LineEndCaretsOverManyLines)
{
    const int n = 20000;
    std::wstring text;
    for (int k = 0; k < n; ++k)
        text += L"line " + std::to_wstring(k) + L"\n";
    Load(text);
    SetCarets({{0, 0}});
    EXPECT_TRUE(ctrl_->SetLineEndCarets(0, n - 1, true));
    ASSERT_EQ(ctrl_->CaretCount(), n);
    EXPECT_EQ(Main().index, LineEnd(n - 1));
    for (int k = 1; k < n; ++k)
        ASSERT_EQ(ctrl_->m_carets[size_t(k)].index, LineEnd(k - 1)) << k;
}

} // namespace
