// Range replacement through the view with real panes and a real working
// file: two panes of one document kept in step whichever is edited, panes
// behind an edit moved, the file road, read-only documents, an undo record
// that never outlives a failed write; offsets after a text, bookmark shifts,
// pane references and the line index after a write-back.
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

std::vector<wchar_t> Wide(const std::string& ascii) { return std::vector<wchar_t>(ascii.begin(), ascii.end()); }

using RecordingAsker = zvtest::RecordingAsker;

using ReplaceDoc = zvtest::TestDocument;

using ReplaceView = zvtest::TestView;

// "line00\n" ... : seven bytes a line.
std::string Lines(int count)
{
    std::string s;
    for (int i = 0; i < count; ++i) {
        char buf[16];
        snprintf(buf, sizeof buf, "line%02d\n", i);
        s += buf;
    }
    return s;
}

class Replace : public zvtest::ViewTest<ReplaceView> {
protected:
    // One view over a file of the bytes, split into two panes.
    ReplaceView& Open(const std::string& bytes, int32_t encoding = 4, wxFile::OpenMode mode = wxFile::read_write)
    {
        WriteAndOpen(bytes, encoding, mode);
        view_ = &AddView("replace test");
        view_->Split();
        EXPECT_TRUE(view_->CreatePaneControl(1));
        return *view_;
    }
    std::vector<wchar_t> Loaded(int pane)
    {
        std::vector<wchar_t> text;
        view_->GetLoadedTextForPane(pane, text);
        return text;
    }
    int64_t Replace0(int pane, const std::string& text, int64_t from, int64_t to)
    {
        const std::vector<wchar_t> w = Wide(text);
        return view_->ReplaceTextForPane(pane, w.data(), int64_t(w.size()), 0, false, 0, from, to, false, 0, false);
    }
    // Every pane's loaded text maps each character to the offset the file
    // will hold once the edits are written.
    void ExpectOffsetsMatch(int pane, const std::string& expectedFile)
    {
        const std::vector<wchar_t> text = Loaded(pane);
        const int64_t start = view_->GetPaneData(pane).segmentStart;
        for (size_t i = 0; i < text.size(); ++i) {
            const int64_t offset = view_->CharIndexToOffsetForPane(pane, int64_t(i));
            ASSERT_EQ(start + int64_t(i), offset) << "pane " << pane << " char " << i;
            ASSERT_EQ(wchar_t(expectedFile.at(size_t(offset))), text[i]) << "pane " << pane << " char " << i;
        }
    }

    ReplaceView* view_ = nullptr;
};

// Both panes show the whole file; an edit in either reaches the other at
// once, without the other being marked modified, and the file once.
TEST_F(Replace, TwoPanesStayInStepWhicheverIsEdited)
{
    const std::string original = Lines(6);
    ReplaceView& view = Open(original);
    const int64_t length = int64_t(original.size());
    ASSERT_TRUE(view.ReadPaneSegment(0, 0, length));
    ASSERT_TRUE(view.ReadPaneSegment(1, 0, length));

    struct Case {
        int edited;
        int64_t from, to;
        std::string text;
    };
    const Case cases[] = {
        {0, 7, 13, "ONE"},          // line01 -> ONE, shorter
        {1, 0, 0, "head\nmore\n"},  // insert lines at the start from pane 1
        {0, 20, 21, ""},            // a deletion from pane 0
        {1, 5, 5, "xyz"},           // an insertion from pane 1
    };
    std::string expected = original;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const int other = 1 - c.edited;
        EXPECT_NE(0, Replace0(c.edited, c.text, c.from, c.to));
        expected.replace(size_t(c.from), size_t(c.to - c.from), c.text);

        EXPECT_EQ(Wide(expected), Loaded(c.edited));
        EXPECT_EQ(Wide(expected), Loaded(other));
        EXPECT_TRUE(view.IsPaneModified(c.edited));
        EXPECT_FALSE(view.IsPaneModified(other));
        EXPECT_EQ(int64_t(expected.size()), view.GetDocumentLengthForPane(c.edited));
        EXPECT_EQ(int64_t(expected.size()), view.GetPaneData(other).segmentEnd);
        ExpectOffsetsMatch(0, expected);
        ExpectOffsetsMatch(1, expected);
    }
    ASSERT_TRUE(doc_.WritePendingPaneEdits());
    EXPECT_EQ(expected, zvtest::ReadFile(path_));
    EXPECT_FALSE(view.IsPaneModified(0));
    EXPECT_FALSE(view.IsPaneModified(1));
}

// A pane whose segment lies wholly behind the edit keeps its text; its
// offsets and first line move with the edit.
TEST_F(Replace, PaneBehindTheEditMovesItsOffsetsAndLines)
{
    const std::string original = Lines(10);
    ReplaceView& view = Open(original);
    ASSERT_TRUE(view.ReadPaneSegment(0, 0, 21));   // lines 0-2
    ASSERT_TRUE(view.ReadPaneSegment(1, 42, 70));  // lines 6-9
    view.GetPaneData(1).segmentFirstLine = 6;
    const std::vector<wchar_t> before = Loaded(1);

    EXPECT_NE(0, Replace0(0, "A\nB\n", 7, 14));  // line01\n -> A\nB\n: +1 line, -3 bytes
    std::string expected = original;
    expected.replace(7, 7, "A\nB\n");

    EXPECT_EQ(before, Loaded(1));
    EXPECT_EQ(39, view.GetPaneData(1).segmentStart);
    EXPECT_EQ(67, view.GetPaneData(1).segmentEnd);
    EXPECT_EQ(7, view.GetPaneData(1).segmentFirstLine);
    EXPECT_FALSE(view.IsPaneModified(1));
    ExpectOffsetsMatch(1, expected);

    // Pane 1 read again at its moved start after the write-back finds the
    // same text.
    ASSERT_TRUE(doc_.WritePendingPaneEdits());
    EXPECT_EQ(expected, zvtest::ReadFile(path_));
    ASSERT_TRUE(view.ReadPaneSegment(1, 39, 67));
    EXPECT_EQ(before, Loaded(1));
}

// -1, -1 takes the caret's selection: without one the text goes in at the
// caret. A range past the end is clamped to it.
TEST_F(Replace, SelectionRangeAndClampToTheEnd)
{
    const std::string original = "abc\ndef\n";
    ReplaceView& view = Open(original);
    ASSERT_TRUE(view.ReadPaneSegment(0, 0, 8));
    view.SetSelectionForPane(0, 2, 2);
    EXPECT_NE(0, Replace0(0, "XY", -1, -1));
    EXPECT_EQ(Wide("abXYc\ndef\n"), Loaded(0));

    EXPECT_NE(0, Replace0(0, "END", 500, 900));
    EXPECT_EQ(Wide("abXYc\ndef\nEND"), Loaded(0));
    ASSERT_TRUE(doc_.WritePendingPaneEdits());
    EXPECT_EQ("abXYc\ndef\nEND", zvtest::ReadFile(path_));
}

TEST_F(Replace, ReadOnlyDocumentChangesNothingAndRecordsNothing)
{
    const std::string original = Lines(3);
    ReplaceView& view = Open(original);
    ASSERT_TRUE(view.ReadPaneSegment(0, 0, int64_t(original.size())));
    doc_.SetReadOnly(true, false);
    EXPECT_EQ(0, Replace0(0, "zzz", 0, 4));
    EXPECT_EQ(Wide(original), Loaded(0));
    EXPECT_FALSE(view.IsPaneModified(0));
    doc_.SetReadOnly(false, false);
    EXPECT_LE(doc_.Undo(&view), 0);  // nothing to undo
    EXPECT_EQ(original, zvtest::ReadFile(path_));
}

// A range that leaves the loaded text goes through the working file; the
// change lands there at once and the pane shows it.
TEST_F(Replace, RangeLeavingTheLoadedTextGoesThroughTheFile)
{
    const std::string original = Lines(10);
    ReplaceView& view = Open(original);
    ASSERT_TRUE(view.ReadPaneSegment(0, 0, 21));
    ASSERT_TRUE(view.ReadPaneSegment(1, 56, 70));  // lines 8-9, behind the edit
    view.GetPaneData(1).segmentFirstLine = 8;
    const std::vector<wchar_t> behind = Loaded(1);

    EXPECT_NE(0, Replace0(0, "NEW", 14, 35));  // lines 2-4 -> NEW
    std::string expected = original;
    expected.replace(14, 21, "NEW");
    EXPECT_EQ(expected, zvtest::ReadFile(path_));
    EXPECT_FALSE(view.IsPaneModified(0));

    EXPECT_EQ(behind, Loaded(1));
    EXPECT_EQ(56 - 18, view.GetPaneData(1).segmentStart);
    EXPECT_EQ(8 - 3, view.GetPaneData(1).segmentFirstLine);
    ExpectOffsetsMatch(1, expected);
}

// When the write through the file fails, the failure is reported, the file
// is as it was, and no undo record of the change stays behind to be undone.
TEST_F(Replace, FailedWriteLeavesNoUndoRecord)
{
    const std::string original = Lines(10);
    ReplaceView& view = Open(original, 4, wxFile::read);
    ASSERT_TRUE(view.ReadPaneSegment(0, 0, 21));
    EXPECT_EQ(0, Replace0(0, "NEW", 14, 35));
    EXPECT_EQ(original, zvtest::ReadFile(path_));
    EXPECT_FALSE(asker_.messages.empty());
    EXPECT_LE(doc_.Undo(&view), 0);  // nothing to undo
    EXPECT_EQ(original, zvtest::ReadFile(path_));
}

TEST_F(Replace, OffsetAfterTextCountsEncodedBytes)
{
    ReplaceView& utf8 = Open("x", 4);
    const std::u32string aeb = U"a\u00E9b";
    const std::vector<wchar_t> text(aeb.begin(), aeb.end());
    EXPECT_EQ(14, utf8.OffsetAfterText(10, 3, text.data()));
    EXPECT_EQ(10, utf8.OffsetAfterText(10, 0, text.data()));
    EXPECT_EQ(-1, utf8.OffsetAfterText(10, -1, text.data()));
    // The form the undo history calls.
    EXPECT_EQ(14, utf8.OffsetAfterText(10, text.data(), 3));
}

TEST_F(Replace, BookmarksFollowRemovedAndInsertedLines)
{
    ReplaceView& view = Open(Lines(30));
    auto set = [&](std::vector<int64_t> lines) {
        std::vector<Bookmark>& list = view.GetPaneData(0).bookmarks;
        list.clear();
        for (int64_t l : lines) {
            Bookmark b;
            b.line = l;
            list.push_back(b);
        }
    };
    auto lines = [&](int pane) {
        std::vector<int64_t> out;
        for (const Bookmark& b : view.GetPaneData(pane).bookmarks)
            out.push_back(b.line);
        return out;
    };
    struct Case {
        int64_t line;
        bool atStart;
        int64_t delta;
        std::vector<int64_t> before, after;
    };
    const Case cases[] = {
        {5, false, -3, {5, 6, 7, 8, 20}, {5, 5, 17}},
        {5, false, 2, {4, 5, 6}, {4, 5, 8}},
        {5, true, 2, {4, 5, 6}, {4, 7, 8}},
        {5, true, 0, {4, 5, 6}, {4, 5, 6}},
    };
    for (const Case& c : cases) {
        set(c.before);
        view.ShiftBookmarksForPane(0, c.line, c.atStart, c.delta);
        EXPECT_EQ(c.after, lines(0)) << c.line << " " << c.delta;
    }
    // Shared bookmarks: an edit in pane 1 moves pane 0's list.
    set({10});
    view.ShiftBookmarksForPane(1, 2, false, 1);
    EXPECT_EQ(std::vector<int64_t>{11}, lines(0));
}

TEST_F(Replace, PaneReferences)
{
    ReplaceView& view = Open(Lines(4));
    const zvViewPane none;
    EXPECT_TRUE(none.IsNone());
    EXPECT_FALSE(none.IsModified());
    EXPECT_EQ(nullptr, none.GetTextCtrl());
    EXPECT_EQ(0, none.GetCtrlFlag());

    const zvViewPane first(&view, 0), second(&view, 1);
    EXPECT_EQ(first, zvViewPane(&view, 0));
    EXPECT_NE(first, second);
    EXPECT_EQ(view.GetTextCtrl(1), second.GetTextCtrl());

    ASSERT_TRUE(view.ReadPaneSegment(1, 7, 21));
    EXPECT_TRUE(second.CrossesLoadedEdge(0, 10));
    EXPECT_TRUE(second.CrossesLoadedEdge(25, 14));
    EXPECT_FALSE(second.CrossesLoadedEdge(8, 20));
    EXPECT_FALSE(second.CrossesLoadedEdge(22, 27));
    EXPECT_EQ(21, second.GetLoadedEndOffset());
    second.SetModified(true);
    EXPECT_TRUE(second.IsModified());
    EXPECT_FALSE(first.IsModified());
    second.SetModified(false);
    EXPECT_FALSE(second.IsModified());
}

// Text typed into a pane (which leaves the line index alone) reaches the
// file at the write-back; a full line index is then patched to list every
// line start of the file, as a fresh build would.
TEST_F(Replace, WriteBackPatchesAFullLineIndex)
{
    const std::string original = Lines(40);
    ReplaceView& view = Open(original);
    ASSERT_TRUE(doc_.BuildLineIndex(0));
    ASSERT_TRUE(view.ReadPaneSegment(0, 70, 140));  // lines 10-19
    view.GetPaneData(0).segmentFirstLine = 10;
    ASSERT_TRUE(view.ReadPaneSegment(1, 0, 14));
    zvTextCtrl* ctrl = view.GetTextCtrl(0);
    const std::vector<wchar_t> typed = Wide("a\nbb\n\nccc");
    ASSERT_TRUE(ctrl->ReplaceText(typed.data(), int64_t(typed.size()), 0, 3, 10, true));
    ASSERT_TRUE(view.WriteBackPane(0));

    std::string expected = original;
    expected.replace(73, 7, "a\nbb\n\nccc");
    ASSERT_EQ(expected, zvtest::ReadFile(path_));

    ReplaceDoc fresh;
    ASSERT_TRUE(fresh.OpenFile(path_, 4, wxFile::read));
    ASSERT_TRUE(fresh.BuildLineIndex(0));
    const LineIndex* want = fresh.GetLineIndex();
    const LineIndex* got = doc_.GetLineIndex();
    ASSERT_NE(nullptr, got);
    EXPECT_EQ(want->lineCount, got->lineCount);
    EXPECT_EQ(want->offsets, got->offsets);
    EXPECT_EQ(want->indexedLength, got->indexedLength);
    EXPECT_EQ(want->tail, got->tail);
}

} // namespace
