// The view's panes with real controls: offsets of loaded segments before and
// after edits, write-back into the working file (and its failure), text
// ranges, removing a pane, the active pane and the window title.
// Disabled until the control links and lays out in a window without a
// vertical scroll bar check failing (the layout sets the bar unguarded).
#include <gtest/gtest.h>

#include <wx/app.h>

#include <memory>
#include <string>
#include <vector>

#include "EncodeText.h"
#include "Generated/zvConfig.h"
#include "ViewTestKit.h"
#include "TestEnv.h"
#include "zvDoc.h"
#include "zvDocAsker.h"
#include "zvTextCtrl.h"
#include "zvView.h"

namespace {

std::vector<wchar_t> Wide(const std::u32string& text) { return std::vector<wchar_t>(text.begin(), text.end()); }

// Records the document's messages instead of showing boxes.
using RecordingAsker = zvtest::RecordingAsker;

using PaneDoc = zvtest::TestDocument;

using PaneView = zvtest::TestView;

class Panes : public zvtest::ViewTest<> {
protected:
    // A document on a file of the bytes, one view with a window and pane 0.
    PaneView& Open(const std::string& bytes, int32_t encoding, wxFile::OpenMode mode = wxFile::read_write)
    {
        WriteAndOpen(bytes, encoding, mode);
        return AddView();
    }
    PaneView& AddView() { return ViewTest::AddView("pane test"); }
    static zvTextCtrl* MakeCtrl(PaneView& view)
    {
        auto* ctrl = new zvTextCtrl();
        EXPECT_TRUE(ctrl->Create(&view, nullptr, view.GetFrame(), wxID_ANY, wxDefaultPosition, wxSize(200, 100),
                                 wxWANTS_CHARS | wxVSCROLL | wxHSCROLL));
        return ctrl;
    }
    static std::vector<wchar_t> Loaded(zvView& view, int pane = 0)
    {
        std::vector<wchar_t> text;
        view.GetLoadedTextForPane(pane, text);
        return text;
    }

};

TEST_F(Panes, Utf8SegmentMapsEachWayAndEndsAtTheSegmentEndWhileUnchanged)
{
    PaneView& view = Open(std::string(100, 'x') + zvtest::Encode(U"a\u00E9\u20AC", 4) + "tail", 4);
    ASSERT_TRUE(view.ReadPaneSegment(0, 100, 106));
    EXPECT_EQ(Wide(U"a\u00E9\u20AC"), Loaded(view));
    const int64_t offsets[] = {100, 101, 103, 106};
    for (int64_t i = 0; i <= 3; ++i) {
        EXPECT_EQ(offsets[i], view.CharIndexToOffset(i)) << i;
        EXPECT_EQ(i, view.OffsetToCharIndex(offsets[i])) << i;
    }
    EXPECT_EQ(1, view.OffsetToCharIndex(102));  // inside é
    EXPECT_EQ(0, view.OffsetToCharIndex(40));
    EXPECT_EQ(3, view.OffsetToCharIndex(500));
    EXPECT_EQ(106, view.CharIndexToOffset(99));
    EXPECT_TRUE(view.IsRangeInLoadedText(100, 106));
    EXPECT_FALSE(view.IsRangeInLoadedText(100, 107));
    EXPECT_FALSE(view.IsOffsetInLoadedText(99));
    EXPECT_FALSE(view.IsWholeFileLoaded());
}

TEST_F(Panes, EditedTextAboveTheBasicPlaneMapsExactlyToItsEnd)
{
    PaneView& view = Open(zvtest::Encode(U"a\U0001F600b", 4), 4);
    zvTextCtrl* ctrl = view.GetActiveTextCtrl();
    ASSERT_NE(nullptr, ctrl);
    ASSERT_EQ(3, view.GetLoadedCharCount());
    EXPECT_EQ(5, view.CharIndexToOffset(2));
    // Append an emoji and a CJK character after the end.
    const std::vector<wchar_t> added = Wide(U"\U0001F4A9\u4E2D");
    ctrl->InsertText(added.data(), 2, 3, 3, false, 0);
    ASSERT_TRUE(ctrl->IsModified());
    ASSERT_EQ(5, view.GetLoadedCharCount());
    EXPECT_EQ(6, view.CharIndexToOffset(3));
    EXPECT_EQ(10, view.CharIndexToOffset(4));
    EXPECT_EQ(13, view.CharIndexToOffset(5));
    EXPECT_EQ(5, view.OffsetToCharIndex(13));
    EXPECT_EQ(3, view.OffsetToCharIndex(8));  // inside the new emoji
    EXPECT_TRUE(view.IsOffsetInLoadedText(13));
    EXPECT_EQ(13, view.GetDocumentLength());  // 6 bytes in the file plus 7 new
}

TEST_F(Panes, Utf16SurrogatePairsCountAsOneCharacterOfFourBytes)
{
    PaneView& view = Open(zvtest::Encode(U"x\U0001F600y", 5), 5);
    ASSERT_EQ(3, view.GetLoadedCharCount());
    EXPECT_EQ(2, view.CharIndexToOffset(1));
    EXPECT_EQ(6, view.CharIndexToOffset(2));
    EXPECT_EQ(2, view.OffsetToCharIndex(6));
    EXPECT_EQ(1, view.OffsetToCharIndex(4));
}

TEST_F(Panes, HexPaneOffsetsArePlainDifferences)
{
    PaneView& view = Open(zvtest::Encode(U"\u00E9\u00E9\u00E9", 4), 4);
    view.GetPaneData(0).hexMode = 1;
    EXPECT_EQ(6, view.GetLoadedCharCount());
    EXPECT_EQ(3, view.CharIndexToOffset(3));
    EXPECT_EQ(5, view.OffsetToCharIndex(5));
}

TEST_F(Panes, WriteBackPutsTheEditIntoTheWorkingFile)
{
    PaneView& view = Open("one\ntwo\n", 4);
    zvTextCtrl* ctrl = view.GetActiveTextCtrl();
    const std::vector<wchar_t> word = Wide(U"\u00FCber ");
    ctrl->InsertText(word.data(), int64_t(word.size()), 4, 4, false, 0);
    ASSERT_TRUE(view.IsPaneModified(0));
    EXPECT_EQ("one\ntwo\n", zvtest::ReadFile(path_));  // only the control changed

    ASSERT_TRUE(doc_.WritePendingPaneEdits());
    EXPECT_EQ(zvtest::Encode(U"one\n\u00FCber two\n", 4), zvtest::ReadFile(path_));
    EXPECT_FALSE(ctrl->IsModified());
    EXPECT_EQ(14, view.GetPaneData(0).segmentEnd);
    EXPECT_EQ(14, view.CharIndexToOffset(100));
    EXPECT_TRUE(asker_.messages.empty());
    // A pane that is not changed leaves the file alone.
    EXPECT_TRUE(view.WriteBackPane(0));
}

TEST_F(Panes, FailedWriteBackKeepsTheEditsAndStopsTheCaller)
{
    PaneView& view = Open("abc", 4, wxFile::read);  // the working file refuses writes
    zvTextCtrl* ctrl = view.GetActiveTextCtrl();
    const std::vector<wchar_t> x = Wide(U"XYZ");
    ctrl->InsertText(x.data(), 3, 1, 1, false, 0);
    ASSERT_TRUE(ctrl->IsModified());

    EXPECT_FALSE(view.WriteBackPane(0));
    EXPECT_TRUE(ctrl->IsModified());
    EXPECT_TRUE(view.IsPaneModified(0));
    EXPECT_EQ(Wide(U"aXYZbc"), Loaded(view));
    EXPECT_EQ(1u, asker_.messages.size());
    EXPECT_FALSE(doc_.WritePendingPaneEdits());
    EXPECT_EQ("abc", zvtest::ReadFile(path_));
    // A range read from the file would miss the edits: it is refused.
    std::vector<wchar_t> out;
    EXPECT_EQ(0, view.GetTextRangeForPane(0, out, 0, 10));
}

TEST_F(Panes, RangesComeFromTheControlUnlessHeldOrPartlyOutside)
{
    PaneView& view = Open("0123456789", 4);
    ASSERT_TRUE(view.ReadPaneSegment(0, 2, 6));
    zvTextCtrl* ctrl = view.GetActiveTextCtrl();
    const std::vector<wchar_t> a = Wide(U"A");
    ctrl->InsertText(a.data(), 1, 0, 0, false, 0);  // loaded text: A2345

    std::vector<wchar_t> out;
    EXPECT_EQ(2, view.GetTextRange(out, 2, 4));
    EXPECT_EQ(Wide(U"A2"), out);
    EXPECT_EQ("0123456789", zvtest::ReadFile(path_));

    // Partly outside: every changed pane is written back first.
    EXPECT_EQ(5, view.GetTextRange(out, 5, 10));
    EXPECT_EQ(Wide(U"45678"), out);
    EXPECT_EQ("01A23456789", zvtest::ReadFile(path_));

    view.GetPaneData(0).updateHeld = 1;
    ctrl->InsertText(a.data(), 1, 0, 0, false, 0);  // the control runs ahead of the file
    EXPECT_EQ(3, view.GetTextRange(out, 2, 5));
    EXPECT_EQ(Wide(U"AA2"), out);  // written back, then read from the file
}

TEST_F(Panes, ReplacingInTheLoadedTextRefusesRangesOutsideIt)
{
    PaneView& view = Open(zvtest::Encode(U"\u00E9t\u00E9", 4), 4);
    const std::vector<wchar_t> t = Wide(U"\U0001F600");
    EXPECT_EQ(0, view.ReplaceInLoadedText(t.data(), 1, 0, 9, false));
    EXPECT_NE(0, view.ReplaceInLoadedText(t.data(), 1, 2, 3, false));
    EXPECT_EQ(Wide(U"\u00E9\U0001F600\u00E9"), Loaded(view));
    EXPECT_EQ(8, view.GetDocumentLength());
}

TEST_F(Panes, RemovingPaneZeroKeepsPaneOnesStateAndTheSharedBookmarks)
{
    PaneView& view = Open("text", 4);
    zvTextCtrl* second = MakeCtrl(view);
    view.Split();
    viewData& one = view.GetPaneData(1);
    one.textCtrl = second;
    one.segmentStart = 7;
    one.caretPos = 9;
    one.foundRanges = {{1, 2}};
    Bookmark mark;
    mark.line = 3;
    view.GetPaneData(0).bookmarks = {mark};
    EXPECT_TRUE(view.SetActivePane(1));
    EXPECT_EQ(second, view.GetActiveTextCtrl());
    EXPECT_TRUE(view.IsSecondPaneCtrl(second));

    EXPECT_TRUE(view.RemovePane(view.GetPaneCtrl(0)));
    EXPECT_FALSE(view.IsSplit());
    const viewData& zero = view.GetPaneData(0);
    EXPECT_EQ(second, zero.textCtrl);
    EXPECT_EQ(7, zero.segmentStart);
    EXPECT_EQ(9, zero.caretPos);
    ASSERT_EQ(1u, zero.foundRanges.size());
    ASSERT_EQ(1u, zero.bookmarks.size());
    EXPECT_EQ(3, zero.bookmarks[0].line);
    EXPECT_EQ(nullptr, view.GetPaneData(1).textCtrl);
    EXPECT_EQ(std::vector<int>{0}, view.GetPaneIndices());
    // The active pane returns to 0 with the next activation.
    EXPECT_FALSE(view.SetActivePane(1));
    EXPECT_EQ(0, view.GetActivePane());
    // A control of neither pane changes nothing.
    zvTextCtrl* stranger = MakeCtrl(view);
    EXPECT_TRUE(view.RemovePane(stranger));
    EXPECT_EQ(second, view.GetPaneData(0).textCtrl);
    stranger->Destroy();
}

TEST_F(Panes, SecondViewIsNumberedInItsTitle)
{
    PaneView& first = Open("t", 4);
    EXPECT_EQ(0, first.GetViewNumber());
    PaneView& second = AddView();
    EXPECT_EQ(0, first.GetViewNumber());
    EXPECT_EQ(1, second.GetViewNumber());
    second.SetTitle("name.c");
    EXPECT_EQ("name.c:2", second.GetFrame()->GetTitle());
    doc_.Modify(true);
    first.SetTitle("name.c");
    EXPECT_EQ("name.c*:1", first.GetFrame()->GetTitle());
    doc_.Modify(false);
}

TEST_F(Panes, EmptyDocumentSetsAFullThumb)
{
    PaneView& view = Open("", 4);
    view.UpdateVerticalScrollbar();
    EXPECT_EQ(999, view.GetPaneData(0).scrollThumb);
    EXPECT_EQ(0, view.GetActiveTextCtrl()->GetScrollPos(wxVERTICAL));
}

} // namespace
