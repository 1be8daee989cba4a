// The view's record of a pane's selection and carets: selections set from
// offsets and from character indices, the caret list rebuilt from the
// control, overlapping carets merged, and carets put back after a reload.
#include "type_support.h"

using namespace typetest;

namespace {

class Carets : public ViewFixture {};

TEST_F(Carets, SelectionFromOffsetsIsClampedAndOrdered)
{
    struct Case {
        const char* name;
        int bom;
        int64_t from, to;
        bool caretAtEnd, clamp;
        int64_t start, end, anchor, caret;
    };
    // file: 3 bytes of mark (when bom is 3), then "hello world\n" (12 bytes)
    const Case cases[] = {
        {"backwards, caret at end", 0, 8, 2, true, false, 2, 8, 8, 2},
        {"caret at start", 0, 2, 8, false, false, 2, 8, 8, 2},
        {"past the end ends at the length", 0, 4, 500, true, false, 4, 12, 4, 12},
        {"negative starts at 0", 0, -5, 3, true, false, 0, 3, 0, 3},
        {"clamped after the mark", 3, 0, 5, true, true, 3, 5, 3, 5},
        {"unclamped starts at 0", 3, 0, 5, true, false, 0, 5, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        views_.clear();
        doc_.m_bomSize = 0;
        TypeView& view = Open(std::string(c.bom ? "\xEF\xBB\xBF" : "") + "hello world\n");
        doc_.m_bomSize = c.bom;
        view.SetSelectionForPane(0, c.from, c.to, c.caretAtEnd, true, false, false, c.clamp);
        const viewData& d = view.GetPaneData(0);
        EXPECT_EQ(c.start, d.selectionStart);
        EXPECT_EQ(c.end, d.selectionEnd);
        EXPECT_EQ(c.anchor, d.anchor);
        EXPECT_EQ(c.caret, d.caretPos);
        // The control shows the same selection.
        int64_t a = -1, b = -1;
        view.GetTextCtrl(0)->GetCaretSelection(a, b, 0, true);
        EXPECT_EQ(view.OffsetToCharIndexForPane(0, c.start), a);
        EXPECT_EQ(view.OffsetToCharIndexForPane(0, c.end), b);
        EXPECT_EQ(view.OffsetToCharIndexForPane(0, c.caret), view.GetTextCtrl(0)->CaretIndex(0));
    }
}

TEST_F(Carets, FromFindIsKeptOnlyForANonEmptySelection)
{
    TypeView& view = Open("abcdef");
    view.SetSelection(1, 3, true, true, true, false, false);
    EXPECT_EQ(1, view.GetPaneData(0).selectionFromFind);
    view.SetSelection(2, 2, true, true, true, false, false);
    EXPECT_EQ(0, view.GetPaneData(0).selectionFromFind);
}

TEST_F(Carets, SelectionByIndexKeepsTheStartAtASegmentThatDoesNotStartTheText)
{
    TypeView& view = Open("0123456789abcdefghij");
    ASSERT_TRUE(view.ReadPaneSegment(0, 10, 20));  // "abcdefghij"
    viewData& d = view.GetPaneData(0);
    d.selectionStart = d.anchor = 4;
    d.selectionEnd = d.caretPos = 4;
    view.SetSelectionByIndexForPane(0, 0, 3, true, 0);
    EXPECT_EQ(4, d.selectionStart);  // index 0 is not known to be the start
    EXPECT_EQ(13, d.selectionEnd);

    // At a segment that starts the text, index 0 is the text start.
    ASSERT_TRUE(view.ReadPaneSegment(0, 0, 20));
    view.SetSelectionByIndexForPane(0, 0, 3, true, 0);
    EXPECT_EQ(0, d.selectionStart);
    EXPECT_EQ(3, d.selectionEnd);
    // The loaded end at the file end is the document length.
    view.SetSelectionByIndexForPane(0, 5, 20, false, 0);
    EXPECT_EQ(5, d.selectionStart);
    EXPECT_EQ(20, d.selectionEnd);
    EXPECT_EQ(5, d.caretPos);
    EXPECT_EQ(20, d.anchor);
}

TEST_F(Carets, CaretListIsRebuiltInOffsetOrderWithTheControlsNumbers)
{
    TypeView& view = Open("one two three four\n");
    PlaceCaret(view, 0, 8, 8);
    PlaceCaret(view, 1, 0, 3);
    PlaceCaret(view, 2, 14, 14);
    EXPECT_TRUE(view.SyncCaretListForPane(0));
    const viewData& d = view.GetPaneData(0);
    ASSERT_EQ(3, d.caretCount);
    ASSERT_EQ(3u, d.carets.size());
    EXPECT_EQ(1, d.carets[0].number);
    EXPECT_EQ(0, d.carets[0].selectionStart);
    EXPECT_EQ(3, d.carets[0].selectionEnd);
    EXPECT_EQ(0, d.carets[1].number);
    EXPECT_EQ(2, d.carets[2].number);
    EXPECT_EQ(14, d.carets[2].caretPos);
    EXPECT_EQ(1, d.hasSelection);

    // One caret again: the list shrinks to one entry.
    EXPECT_TRUE(view.RemoveExtraCaretsForPane(0) == false);
    EXPECT_EQ(1, d.caretCount);
    EXPECT_LE(d.carets.size(), 1u);
    EXPECT_FALSE(view.RemoveExtraCaretsForPane(0));  // nothing left to remove
}

TEST_F(Carets, OverlappingAndEqualCaretsMergeIntoTheLowerNumber)
{
    struct Case {
        const char* name;
        int64_t a0, b0, a1, b1;  // control carets 0 and 1 (indices)
        int count;               // carets after the merge
        int64_t start, end;      // the first entry after the merge
    };
    const Case cases[] = {
        {"touching selections", 2, 5, 5, 8, 1, 2, 8},
        {"overlapping selections", 2, 6, 4, 9, 1, 2, 9},
        {"equal empty carets", 4, 4, 4, 4, 1, 4, 4},
        {"different empty carets", 3, 3, 7, 7, 2, 3, 3},
        {"apart", 1, 2, 5, 6, 2, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        views_.clear();
        TypeView& view = Open("abcdefghijklmnop");
        PlaceCaret(view, 0, c.a0, c.b0);
        PlaceCaret(view, 1, c.a1, c.b1);
        view.SyncCaretListForPane(0);
        EXPECT_TRUE(view.MergeOverlappingCarets());
        const viewData& d = view.GetPaneData(0);
        EXPECT_EQ(c.count, d.caretCount);
        EXPECT_EQ(c.count, int(view.GetTextCtrl(0)->CaretCount()));
        ASSERT_FALSE(d.carets.empty());
        EXPECT_EQ(c.start, d.carets[0].selectionStart);
        EXPECT_EQ(c.end, d.carets[0].selectionEnd);
        EXPECT_EQ(0, d.carets[0].number);
    }
}

TEST_F(Carets, AMergeRenumbersTheCaretsAboveTheRemovedOne)
{
    TypeView& view = Open("abcdefghijklmnopqrstuvwxyz");
    PlaceCaret(view, 0, 20, 20);
    PlaceCaret(view, 1, 2, 6);
    PlaceCaret(view, 2, 4, 9);  // overlaps caret 1
    PlaceCaret(view, 3, 12, 12);
    view.SyncCaretListForPane(0);
    view.MergeOverlappingCarets();
    const viewData& d = view.GetPaneData(0);
    ASSERT_EQ(3, d.caretCount);
    ASSERT_EQ(3u, d.carets.size());
    EXPECT_EQ(1, d.carets[0].number);  // the merged one keeps the smaller number
    EXPECT_EQ(2, d.carets[0].selectionStart);
    EXPECT_EQ(9, d.carets[0].selectionEnd);
    EXPECT_EQ(2, d.carets[1].number);  // was 3
    EXPECT_EQ(12, d.carets[1].selectionStart);
    EXPECT_EQ(0, d.carets[2].number);
    // The control agrees: caret 2 is the one at 12 now.
    EXPECT_EQ(3, view.GetTextCtrl(0)->CaretCount());
    EXPECT_EQ(12, view.GetTextCtrl(0)->CaretIndex(2));
}

TEST_F(Carets, ReleaseKeepsExtraCaretsWhileMultiCaretEditingIsAllowed)
{
    TypeView& view = Open("abcdef");
    PlaceCaret(view, 0, 1, 1);
    PlaceCaret(view, 1, 4, 4);
    view.SyncCaretListForPane(0);
    EXPECT_FALSE(view.ReleaseMultiCaret());
    EXPECT_EQ(2, view.GetTextCtrl(0)->CaretCount());
    view.GetPaneData(0).columnMode = 1;  // not allowed in column mode
    EXPECT_TRUE(view.ReleaseMultiCaret());
    EXPECT_EQ(1, view.GetTextCtrl(0)->CaretCount());
    EXPECT_EQ(1, view.GetPaneData(0).caretCount);
}

TEST_F(Carets, CaretsComeBackAfterTheLoadedTextIsReplaced)
{
    TypeView& view = Open("alpha beta gamma\n");
    PlaceCaret(view, 0, 6, 10);
    PlaceCaret(view, 1, 0, 0);
    PlaceCaret(view, 2, 12, 12);
    view.SyncCaretListForPane(0);
    const std::wstring text = L"alpha beta gamma\n";
    EXPECT_TRUE(view.ReplaceLoadedTextForPane(0, text.data(), int64_t(text.size()), 0));
    zvTextCtrl* ctrl = view.GetTextCtrl(0);
    ASSERT_EQ(3, ctrl->CaretCount());
    // The main caret is entry 0 again, with its selection.
    int64_t a = 0, b = 0;
    ctrl->GetCaretSelection(a, b, 0, true);
    EXPECT_EQ(6, a);
    EXPECT_EQ(10, b);
    std::vector<int64_t> indices;
    for (int k = 1; k < 3; ++k)
        indices.push_back(ctrl->CaretIndex(k));
    std::sort(indices.begin(), indices.end());
    EXPECT_EQ((std::vector<int64_t>{0, 12}), indices);
    EXPECT_EQ(text, Loaded(view));
}

} // namespace
