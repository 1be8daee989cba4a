// The view's caret list after clicks and merges: the click merge of the
// control seen through the view, line-end carets with the list rebuilt in
// offset order, the refusal when the main selection lies outside the loaded
// text, many overlapping carets merged in one sweep, carets removed one at a
// time, and a line inserted after a caret.
#include "type_support.h"

#include <tuple>

#include "zvTextEditSupport.h"

using namespace typetest;

namespace {

std::vector<wxString> g_messages;
void CollectMessage(const wxString& message, long) { g_messages.push_back(message); }

class CaretList : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        g_messages.clear();
        previousShower_ = zvtextedit::SetMessageShower(&CollectMessage);
    }
    void TearDown() override
    {
        zvtextedit::SetMessageShower(previousShower_);
        ViewFixture::TearDown();
    }

    // (start, end, number) of each entry of the view's list, in list order.
    static std::vector<std::tuple<int64_t, int64_t, int32_t>> Entries(const viewData& d)
    {
        std::vector<std::tuple<int64_t, int64_t, int32_t>> out;
        for (const CaretEntry& e : d.carets)
            out.emplace_back(e.selectionStart, e.selectionEnd, e.number);
        return out;
    }

    zvtextedit::MessageShower previousShower_ = nullptr;
};

using EntryList = std::vector<std::tuple<int64_t, int64_t, int32_t>>;

TEST_F(CaretList, AClickMergeRebuildsTheListAndTellsWhetherTheCountChanged)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int64_t, int64_t>> carets;  // caret 0 is the click
        bool changed;
        EntryList after;
    };
    // "one two three four five\n": offsets equal indices.
    const Case cases[] = {
        {"one caret: nothing to merge", {{4, 4}}, false, {}},
        {"a second click on a caret removes it", {{8, 8}, {2, 2}, {8, 8}, {14, 14}}, true,
         {{2, 2, 0}, {14, 14, 1}}},
        {"carets apart stay, the list is rebuilt", {{8, 8}, {2, 2}}, false, {{2, 2, 1}, {8, 8, 0}}},
        {"an extra caret inside the main selection goes", {{4, 13}, {6, 6}, {20, 20}}, true,
         {{4, 13, 0}, {20, 20, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        views_.clear();
        TypeView& view = Open("one two three four five\n");
        for (size_t k = 0; k < c.carets.size(); ++k)
            PlaceCaret(view, int(k), c.carets[k].first, c.carets[k].second);
        viewData& d = view.GetPaneData(0);
        d.selectionStart = d.anchor = c.carets[0].first;
        d.selectionEnd = d.caretPos = c.carets[0].second;
        d.carets.clear();  // stale: the click merge rebuilds it
        EXPECT_EQ(c.changed, view.MergeCaretsAfterClick(true));
        if (c.after.empty()) {
            EXPECT_EQ(1, d.caretCount);
            continue;
        }
        EXPECT_EQ(int32_t(c.after.size()), d.caretCount);
        EXPECT_EQ(c.after, Entries(d));
        EXPECT_EQ(int64_t(c.after.size()), view.GetTextCtrl(0)->CaretCount());
    }
}

TEST_F(CaretList, AClickAtALineEndInsideAThreeLineSelectionGivesThreeLineEndCarets)
{
    // Lines end at 5, 12 and 23.
    TypeView& view = Open("alpha\nbravo!\ncharlie...\ndelta\n");
    PlaceCaret(view, 0, 12, 12);  // the click, at the end of the second line
    PlaceCaret(view, 1, 0, 23);   // the selection over the first three lines
    viewData& d = view.GetPaneData(0);
    d.selectionStart = d.selectionEnd = d.anchor = d.caretPos = 12;
    EXPECT_TRUE(view.MergeCaretsAfterClick(true));
    EXPECT_EQ(3, d.caretCount);
    EXPECT_EQ((EntryList{{5, 5, 1}, {12, 12, 2}, {23, 23, 0}}), Entries(d));
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(CaretList, LineEndCaretsAreRefusedWhenTheMainSelectionLiesOutsideTheLoadedText)
{
    TypeView& view = Open("alpha\nbravo!\ncharlie...\ndelta\nand much more text after it\n");
    ASSERT_TRUE(view.ReadPaneSegment(0, 0, 24));  // the first three lines
    PlaceCaret(view, 0, 12, 12);
    PlaceCaret(view, 1, 0, 23);
    viewData& d = view.GetPaneData(0);
    // The view's main selection was set beyond the loaded text.
    d.selectionStart = d.anchor = 40;
    d.selectionEnd = d.caretPos = 45;
    EXPECT_FALSE(view.MergeCaretsAfterClick(true));
    ASSERT_EQ(1u, g_messages.size());
    EXPECT_EQ("Cannot set EOL carets, file too large!", g_messages[0]);
    zvTextCtrl* ctrl = view.GetTextCtrl(0);
    ASSERT_EQ(2, ctrl->CaretCount());
    int64_t a = 0, b = 0;
    ctrl->GetCaretSelection(a, b, 0, true);
    EXPECT_EQ(12, a);
    EXPECT_EQ(12, b);
    ctrl->GetCaretSelection(a, b, 1, true);
    EXPECT_EQ(0, a);
    EXPECT_EQ(23, b);
}

TEST_F(CaretList, ManyOverlappingCaretsMergeInOneSweep)
{
    const int n = 100000, half = n / 2;
    TypeView& view = Open(std::string(size_t(4 * n + 8), 'x'));
    zvTextCtrl* ctrl = view.GetTextCtrl(0);
    PlaceCaret(view, 0, 0, 5);
    // Carets 1 .. half-1 each overlap the one before; the others are empty
    // and apart. Made as copies of the main caret, as the control makes them.
    const Caret proto = ctrl->m_carets.front();
    ctrl->m_carets.reserve(size_t(n));
    for (int k = 1; k < n; ++k) {
        Caret c = proto;
        const int32_t at = 4 * k + (k < half ? 0 : 2);
        c.anchor = c.selStart = at;
        c.index = c.selEnd = k < half ? at + 5 : at;
        ctrl->m_carets.push_back(c);
    }
    ASSERT_TRUE(view.SyncCaretListForPane(0));
    const viewData& d = view.GetPaneData(0);
    ASSERT_EQ(n, d.caretCount);
    EXPECT_TRUE(view.MergeOverlappingCarets());

    const int survivors = 1 + (n - half);
    ASSERT_EQ(survivors, d.caretCount);
    ASSERT_EQ(size_t(survivors), d.carets.size());
    ASSERT_EQ(survivors, ctrl->CaretCount());
    // The merged caret keeps number 0 and covers the whole chain.
    EXPECT_EQ(0, d.carets[0].number);
    EXPECT_EQ(0, d.carets[0].selectionStart);
    EXPECT_EQ(4 * (half - 1) + 5, d.carets[0].selectionEnd);
    int64_t a = 0, b = 0;
    ctrl->GetCaretSelection(a, b, 0, true);
    EXPECT_EQ(0, a);
    EXPECT_EQ(4 * (half - 1) + 5, b);
    // The rest keep their order, their numbers close the gap, and each
    // number names the control's caret at that offset.
    for (int i = 1; i < survivors; ++i) {
        const CaretEntry& e = d.carets[size_t(i)];
        ASSERT_EQ(i, e.number);
        ASSERT_EQ(4 * (half + i - 1) + 2, e.selectionStart);
        ASSERT_EQ(e.selectionStart, ctrl->CaretIndex(i));
    }
}

TEST_F(CaretList, TheListIsOrderedByStartWithTheLongerSelectionFirst)
{
    TypeView& view = Open("abcdefghijklmnopqrstuvwxyz");
    PlaceCaret(view, 0, 9, 9);
    PlaceCaret(view, 1, 3, 3);
    PlaceCaret(view, 2, 3, 8);
    PlaceCaret(view, 3, 1, 2);
    ASSERT_TRUE(view.SyncCaretListForPane(0));
    const viewData& d = view.GetPaneData(0);
    EXPECT_EQ((EntryList{{1, 2, 3}, {3, 8, 2}, {3, 3, 1}, {9, 9, 0}}), Entries(d));
    // An empty caret at the start of another's selection merges with it.
    view.MergeOverlappingCarets();
    EXPECT_EQ((EntryList{{1, 2, 2}, {3, 8, 1}, {9, 9, 0}}), Entries(d));
    EXPECT_EQ(3, view.GetTextCtrl(0)->CaretCount());

    // Carets removed one at a time: the list follows the control.
    EXPECT_TRUE(view.RemoveCaretsForPane(0, 1));
    EXPECT_EQ((EntryList{{1, 2, 1}, {9, 9, 0}}), Entries(d));
    EXPECT_FALSE(view.RemoveCaretsForPane(0, 1));
    EXPECT_EQ(1, d.caretCount);
    EXPECT_EQ(1, view.GetTextCtrl(0)->CaretCount());
}

TEST_F(CaretList, ALineInsertedAfterTheCaretLeavesTheCaretWhereItWas)
{
    struct Case {
        const char* name;
        int32_t terminator;  // 0 CR LF, 1 LF, 2 CR
        std::wstring after;
    };
    const Case cases[] = {
        {"LF", 1, L"if {\n    }\n"},
        {"CR LF", 0, L"if {\r\n    }\n"},
        {"CR", 2, L"if {\r    }\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        views_.clear();
        WriteAndOpen("if {}\n", 4, wxFile::read_write, c.terminator);
        TypeView& view = AddView();
        view.SetSelection(4, 4, true, true, false, false, false);
        zvTextCtrl* ctrl = view.GetTextCtrl(0);
        ASSERT_EQ(4, ctrl->CaretIndex(0));
        EXPECT_TRUE(ctrl->InsertLineAfterCaret(0, false, "    "));
        EXPECT_EQ(c.after, Loaded(view));
        EXPECT_EQ(4, ctrl->CaretIndex(0));
        EXPECT_FALSE(ctrl->HasSelection(int64_t(0)));
    }

    // Several carets: each caret's line opens at that caret, and the carets
    // behind an insertion move with the text.
    views_.clear();
    TypeView& view = Open("a{}\nb{}\n");
    PlaceCaret(view, 0, 2, 2);
    PlaceCaret(view, 1, 6, 6);
    view.SyncCaretListForPane(0);
    zvTextCtrl* ctrl = view.GetTextCtrl(0);
    EXPECT_TRUE(ctrl->InsertLineAfterCaret(1, true, "  "));
    EXPECT_EQ(L"a{}\nb{\n  }\n", Loaded(view));
    EXPECT_EQ(6, ctrl->CaretIndex(1));
    EXPECT_EQ(2, ctrl->CaretIndex(0));
    EXPECT_TRUE(ctrl->InsertLineAfterCaret(0, true, ""));
    EXPECT_EQ(L"a{\n}\nb{\n  }\n", Loaded(view));
    EXPECT_EQ(2, ctrl->CaretIndex(0));
    EXPECT_EQ(7, ctrl->CaretIndex(1));
}

TEST_F(CaretList, CaretsComeBackAfterAReloadWithoutThoseOutsideTheLoadedText)
{
    TypeView& view = Open("alpha beta gamma delta\n");
    PlaceCaret(view, 0, 18, 18);
    PlaceCaret(view, 1, 0, 5);
    PlaceCaret(view, 2, 10, 6);  // selected backwards
    ASSERT_TRUE(view.SyncCaretListForPane(0));
    // Only "alpha beta g" is loaded now: caret 0 lies outside and the last
    // caret replayed, [6, 10), becomes the main caret, its direction kept.
    ASSERT_TRUE(view.ReadPaneSegment(0, 0, 12));
    const std::wstring text = L"alpha beta g";
    EXPECT_TRUE(view.ReplaceLoadedTextForPane(0, text.data(), int64_t(text.size()), 0));
    zvTextCtrl* ctrl = view.GetTextCtrl(0);
    ASSERT_EQ(2, ctrl->CaretCount());
    EXPECT_EQ(6, ctrl->CaretAt(0).selStart);
    EXPECT_EQ(10, ctrl->CaretAt(0).selEnd);
    EXPECT_EQ(6, ctrl->CaretIndex(0));
    EXPECT_EQ(0, ctrl->CaretAt(1).selStart);
    EXPECT_EQ(5, ctrl->CaretAt(1).selEnd);
    EXPECT_EQ(5, ctrl->CaretIndex(1));
    EXPECT_EQ((EntryList{{0, 5, 1}, {6, 10, 0}}), Entries(view.GetPaneData(0)));

    // Many carets come back, each at its own line's end.
    views_.clear();
    const int n = 50000;
    std::string lines;
    for (int k = 0; k < n; ++k)
        lines += "line " + std::to_string(k % 10) + "\n";  // 7 characters each
    TypeView& many = Open(lines);
    zvTextCtrl* manyCtrl = many.GetTextCtrl(0);
    const Caret proto = manyCtrl->CaretAt(0);
    for (int k = 1; k < n; ++k) {
        Caret c = proto;
        c.anchor = c.index = c.selStart = c.selEnd = 7 * k + 6;
        manyCtrl->m_carets.push_back(c);
    }
    ASSERT_TRUE(many.SyncCaretListForPane(0));
    const std::wstring all(lines.begin(), lines.end());
    EXPECT_TRUE(many.ReplaceLoadedTextForPane(0, all.data(), int64_t(all.size()), 0));
    ASSERT_EQ(n, manyCtrl->CaretCount());
    const viewData& d = many.GetPaneData(0);
    ASSERT_EQ(size_t(n), d.carets.size());
    for (int k = 1; k < n; ++k) {
        ASSERT_EQ(7 * k + 6, d.carets[size_t(k)].selectionStart);
        ASSERT_EQ(k, manyCtrl->CaretAt(k).line);
    }
}

} // namespace
