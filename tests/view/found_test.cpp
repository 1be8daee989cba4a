// Found ranges, the current match and the bookmark store of a view over
// real working files and real panes: ranges kept ascending whatever order
// they arrive in, moved and dropped by edits, handed to a pane's control for
// its loaded text only; bookmarks per pane or shared, marked in the loaded
// lines and moved by edits; line numbers beyond the loaded text of a
// multi-megabyte file; the word count of a range.
#include <gtest/gtest.h>

#include <wx/app.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "Generated/zvConfig.h"
#include "TestEnv.h"
#include "ViewTestKit.h"
#include "zvDoc.h"
#include "zvTextCtrl.h"
#include "zvView.h"
#include "zvViewText.h"

namespace {

using FoundView = zvtest::TestView;

// "line00\n" ...: seven bytes a line.
std::string Lines(int count)
{
    std::string s;
    for (int i = 0; i < count; ++i) {
        char buf[16];
        snprintf(buf, sizeof buf, "line%02d\n", i % 100);
        s += buf;
    }
    return s;
}

std::vector<std::pair<int64_t, int64_t>> Ranges(const zvView& view, int pane = 0)
{
    std::vector<std::pair<int64_t, int64_t>> out;
    for (const FoundRange& r : view.GetPaneData(pane).foundRanges)
        out.emplace_back(r.start, r.end);
    return out;
}

std::vector<std::pair<int64_t, int64_t>> CtrlRanges(zvTextCtrl* ctrl)
{
    std::vector<std::pair<int64_t, int64_t>> out;
    for (const TextRange& r : ctrl->m_foundRanges)
        out.emplace_back(r.start, r.end);
    return out;
}

std::vector<int64_t> MarkedLines(zvTextCtrl* ctrl)
{
    std::vector<int64_t> out;
    const int64_t used = std::min<int64_t>(ctrl->m_lineCount, int64_t(ctrl->m_lines.size()));
    for (int64_t i = 0; i < used; ++i)
        if (ctrl->m_lines[size_t(i)].bookmark)
            out.push_back(int64_t(ctrl->m_lines[size_t(i)].lineNumber));
    return out;
}

std::vector<int64_t> BookmarkLines(const std::vector<Bookmark>& list)
{
    std::vector<int64_t> out;
    for (const Bookmark& b : list)
        out.push_back(b.line);
    return out;
}

std::vector<Bookmark> MakeBookmarks(std::initializer_list<int64_t> lines)
{
    std::vector<Bookmark> list;
    for (int64_t l : lines) {
        Bookmark b;
        b.line = l;
        b.name = wxString::Format("mark %lld", static_cast<long long>(l));
        list.push_back(b);
    }
    return list;
}

class Found : public zvtest::ViewTest<FoundView> {
protected:
    FoundView& Open(const std::string& bytes, bool split = false)
    {
        WriteAndOpen(bytes);
        FoundView& view = AddView("found test");
        if (split) {
            view.Split();
            EXPECT_TRUE(view.CreatePaneControl(1));
        }
        return view;
    }
};

// ---- found ranges -------------------------------------------------------------------------

TEST_F(Found, RangesMergeAndStayAscendingInAnyOrder)
{
    FoundView& view = Open(Lines(10));
    using R = std::vector<std::pair<int64_t, int64_t>>;
    struct Case {
        const char* name;
        R added;
        R expected;
    };
    const Case cases[] = {
        {"overlapping the last", {{10, 20}, {15, 30}}, {{10, 30}}},
        {"touching the last", {{10, 20}, {20, 25}}, {{10, 25}}},
        {"after the last", {{10, 20}, {21, 25}}, {{10, 20}, {21, 25}}},
        {"inside the last", {{10, 40}, {12, 14}}, {{10, 40}}},
        {"empty and reversed refused", {{10, 10}, {30, 20}}, {}},
        {"earlier, on its own", {{50, 60}, {10, 20}}, {{10, 20}, {50, 60}}},
        {"earlier, between two", {{10, 20}, {50, 60}, {30, 40}}, {{10, 20}, {30, 40}, {50, 60}}},
        {"earlier, joins the one before", {{10, 20}, {50, 60}, {15, 25}}, {{10, 25}, {50, 60}}},
        {"earlier, reaches the ones after", {{10, 20}, {30, 40}, {50, 60}, {5, 35}}, {{5, 40}, {50, 60}}},
        {"earlier, touches the next", {{10, 20}, {50, 60}, {40, 50}}, {{10, 20}, {40, 60}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.GetPaneData(0).foundRanges.clear();
        for (const auto& r : c.added)
            view.AddFound(r.first, r.second);
        EXPECT_EQ(c.expected, Ranges(view));
    }
}

TEST_F(Found, ListHoldsAtMost200000Ranges)
{
    FoundView& view = Open(Lines(4));
    for (int64_t i = 0; i < 200000; ++i)
        ASSERT_TRUE(view.AddFoundRange(&view, i * 10, i * 10 + 5));
    // Refused even where it would only widen the last range.
    EXPECT_FALSE(view.AddFoundRange(&view, 1999990, 1999999));
    EXPECT_FALSE(view.AddFoundRange(&view, 3000000, 3000005));
    ASSERT_EQ(200000u, view.GetPaneData(0).foundRanges.size());
    EXPECT_EQ(1999995, view.GetPaneData(0).foundRanges.back().end);
}

TEST_F(Found, EditsMoveLaterRangesAndDropTheOnesTheyTouch)
{
    FoundView& view = Open(Lines(20));
    using R = std::vector<std::pair<int64_t, int64_t>>;
    struct Case {
        const char* name;
        int64_t offset;
        int64_t change;
        R expected;
    };
    const R start = {{10, 20}, {40, 55}, {60, 70}, {80, 90}};
    const Case cases[] = {
        {"3 bytes typed at 50", 50, 3, {{10, 20}, {63, 73}, {83, 93}}},
        {"typed at a range's end", 20, 2, {{42, 57}, {62, 72}, {82, 92}}},
        {"typed at a range's start", 60, 1, {{10, 20}, {40, 55}, {81, 91}}},
        // Deleting [56, 65): the range that began inside the deleted bytes
        // goes too; moved back it would start before the edit.
        {"9 bytes deleted at 56", 56, -9, {{10, 20}, {40, 55}, {71, 81}}},
        {"deleted up to a range's start", 56, -4, {{10, 20}, {40, 55}, {56, 66}, {76, 86}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.GetPaneData(0).foundRanges.clear();
        for (const auto& r : start)
            view.AddFound(r.first, r.second);
        EXPECT_TRUE(view.AdjustFoundRangesForEdit(0, c.offset, c.change));
        EXPECT_EQ(c.expected, Ranges(view));
    }
}

TEST_F(Found, TypingInThePaneMovesItsRangesThroughTheEditNotification)
{
    FoundView& view = Open("alpha beta gamma beta\n");
    ASSERT_TRUE(view.LoadSegmentForPane(0, 0, 1000));
    view.AddFound(17, 21);
    view.AddFound(6, 10);
    view.SetSelection(0, 0, true, true, false, false, false);
    const std::wstring typed = L"xyz";
    ASSERT_NE(0, view.ReplaceText(typed.c_str(), 3, 0, false, 0, 0, 0, false, 0, false));
    using R = std::vector<std::pair<int64_t, int64_t>>;
    EXPECT_EQ((R{{9, 13}, {20, 24}}), Ranges(view));
}

TEST_F(Found, OnlyRangesInTheLoadedTextReachTheControl)
{
    const std::string bytes = Lines(200);  // 1400 bytes
    FoundView& view = Open(bytes);
    ASSERT_TRUE(view.LoadSegmentForPane(0, 700, 350));  // lines 100 to 149
    const viewData& data = view.GetPaneData(0);
    ASSERT_EQ(700, data.segmentStart);
    ASSERT_EQ(1050, data.segmentEnd);
    // Out of order on purpose: the list is put in order as they arrive.
    for (int64_t start : {1200, 7, 703, 690, 1050, 1040, 900})
        view.AddFound(start, start + 4);
    EXPECT_TRUE(view.ShowFoundHighlightsForPane(0, true));
    EXPECT_TRUE(view.HasFoundHighlights());
    using R = std::vector<std::pair<int64_t, int64_t>>;
    // 690 starts before the segment and is left out; 1050 starts at its end.
    EXPECT_EQ((R{{3, 7}, {200, 204}, {340, 344}}), CtrlRanges(view.GetTextCtrl(0)));

    // A pane without ranges shows nothing and says so.
    view.GetPaneData(0).foundRanges.clear();
    EXPECT_FALSE(view.ShowFoundHighlightsForPane(0, false));
    EXPECT_TRUE(CtrlRanges(view.GetTextCtrl(0)).empty());
}

// Text put into the pane anew keeps the pane's found ranges, shown again.
TEST_F(Found, RangesComeBackWhenTheLoadedTextIsReplaced)
{
    FoundView& view = Open("alpha beta gamma\n");
    ASSERT_TRUE(view.LoadSegmentForPane(0, 0, 1000));
    view.AddFound(6, 10);
    const std::wstring text = L"alpha beta gamma\n";
    EXPECT_TRUE(view.ReplaceLoadedTextForPane(0, text.data(), int64_t(text.size()), 0));
    using R = std::vector<std::pair<int64_t, int64_t>>;
    EXPECT_EQ((R{{6, 10}}), Ranges(view));
    EXPECT_EQ((R{{6, 10}}), CtrlRanges(view.GetTextCtrl(0)));
}

TEST_F(Found, CurrentMatchAndClearing)
{
    FoundView& view = Open(Lines(20));
    ASSERT_TRUE(view.LoadSegmentForPane(0, 0, 1000));
    zvTextCtrl* ctrl = view.GetTextCtrl(0);
    zvConfig::Get()->m_PersistentHighlightAll = true;

    // A match without found ranges goes to the control directly.
    EXPECT_TRUE(view.SetFoundMatch(14, 20, 1, 2));
    int64_t s = 0, e = 0;
    EXPECT_TRUE(ctrl->GetFoundMatch(s, e));
    EXPECT_EQ(14, s);
    EXPECT_EQ(20, e);

    // With found ranges it comes with them; the dirty flag is taken.
    view.AddFound(0, 4);
    view.AddFound(28, 32);
    EXPECT_TRUE(view.SetFoundMatch(28, 32, 0, 0));
    EXPECT_FALSE(view.TakeFoundDirty());
    EXPECT_EQ(2u, ctrl->m_foundRanges.size());

    // The match ends; with persistent highlights the next update without
    // a match keeps the ranges.
    EXPECT_TRUE(view.UpdateFoundHighlights(false));
    EXPECT_TRUE(view.GetPaneData(0).foundRanges.empty());
    EXPECT_TRUE(view.TakeFoundDirty());
    view.AddFound(0, 4);
    EXPECT_TRUE(view.ShowFoundHighlights(false));
    EXPECT_FALSE(view.UpdateFoundHighlights(false));
    EXPECT_EQ(1u, view.GetPaneData(0).foundRanges.size());
    EXPECT_TRUE(view.HasFoundHighlights());
    EXPECT_EQ(1u, ctrl->m_foundRanges.size());

    // Without persistence, or forced, they go.
    zvConfig::Get()->m_PersistentHighlightAll = false;
    EXPECT_TRUE(view.UpdateFoundHighlights(false));
    EXPECT_TRUE(view.GetPaneData(0).foundRanges.empty());
    EXPECT_FALSE(view.HasFoundHighlights());
    EXPECT_TRUE(ctrl->m_foundRanges.empty());
    view.AddFound(0, 4);
    zvConfig::Get()->m_PersistentHighlightAll = true;
    EXPECT_TRUE(view.ClearFoundHighlights());
    EXPECT_TRUE(view.GetPaneData(0).foundRanges.empty());

    // An empty match clears like a forced update.
    view.AddFound(0, 4);
    EXPECT_FALSE(view.SetFoundMatch(9, 9, 0, 0));
    EXPECT_TRUE(view.GetPaneData(0).foundRanges.empty());
    EXPECT_EQ(-1, view.GetPaneData(0).matchStart);
}

// ---- bookmark store ---------------------------------------------------------------------

TEST_F(Found, BookmarkStoreIsSharedOrPerPane)
{
    FoundView& view = Open(Lines(30), true);
    ASSERT_TRUE(view.LoadSegmentForPane(0, 0, 1000));
    ASSERT_TRUE(view.LoadSegmentForPane(1, 70, 70));  // lines 10 to 19
    view.SetBookmarksForPane(0, MakeBookmarks({2, 12, 25}));

    zvConfig::Get()->m_IndepentdentBookmarks = false;
    view.SetActive(1);
    EXPECT_EQ(&view.GetPaneData(0), &view.GetBookmarkStore());
    wxString name;
    EXPECT_TRUE(view.GetBookmarkName(1, name));
    EXPECT_EQ("mark 12", name);
    EXPECT_FALSE(view.GetBookmarkName(3, name));
    EXPECT_TRUE(name.empty());
    EXPECT_FALSE(view.GetBookmarkName(-1, name));
    // Marked in both panes, each for its loaded lines only.
    EXPECT_TRUE(view.RestoreBookmarkMarksForPane(0, true));
    EXPECT_TRUE(view.RestoreBookmarkMarksForPane(1, true));
    EXPECT_EQ((std::vector<int64_t>{2, 12, 25}), MarkedLines(view.GetTextCtrl(0)));
    EXPECT_EQ((std::vector<int64_t>{12}), MarkedLines(view.GetTextCtrl(1)));
    EXPECT_TRUE(view.SetLineMark(15, true));
    EXPECT_EQ((std::vector<int64_t>{2, 12, 15, 25}), MarkedLines(view.GetTextCtrl(0)));
    EXPECT_EQ((std::vector<int64_t>{12, 15}), MarkedLines(view.GetTextCtrl(1)));
    EXPECT_TRUE(view.HasLineBoundDataForPane(1));

    zvConfig::Get()->m_IndepentdentBookmarks = true;
    EXPECT_EQ(&view.GetPaneData(1), &view.GetBookmarkStore());
    EXPECT_FALSE(view.GetBookmarkName(0, name));
    EXPECT_FALSE(view.HasLineBoundDataForPane(1));
    EXPECT_TRUE(view.HasLineBoundDataForPane(0));
    EXPECT_TRUE(view.SetLineMark(17, true));
    EXPECT_EQ((std::vector<int64_t>{12, 15, 17}), MarkedLines(view.GetTextCtrl(1)));
    EXPECT_EQ((std::vector<int64_t>{2, 12, 15, 25}), MarkedLines(view.GetTextCtrl(0)));
    // An empty store leaves the marks alone.
    EXPECT_FALSE(view.RestoreBookmarkMarksForPane(1, false));
    EXPECT_EQ((std::vector<int64_t>{12, 15, 17}), MarkedLines(view.GetTextCtrl(1)));
    EXPECT_TRUE(view.RemarkBookmarksForPane(0, true));
    EXPECT_EQ((std::vector<int64_t>{2, 12, 25}), MarkedLines(view.GetTextCtrl(0)));

    EXPECT_EQ((std::vector<int64_t>{2, 12, 25}), BookmarkLines(view.GetBookmarksForPane(0)));
    EXPECT_TRUE(view.GetActiveBookmarks().empty());
    EXPECT_TRUE(view.ClearBookmarks());
    EXPECT_TRUE(view.GetBookmarksForPane(0).empty());
    EXPECT_TRUE(MarkedLines(view.GetTextCtrl(0)).empty());
    EXPECT_TRUE(MarkedLines(view.GetTextCtrl(1)).empty());
}

TEST_F(Found, ABookmarkOutsideTheLoadedLinesIsKeptButNotMarked)
{
    FoundView& view = Open(Lines(300));
    ASSERT_TRUE(view.LoadSegmentForPane(0, 700, 350));  // lines 100 to 149
    view.SetBookmarksForPane(0, MakeBookmarks({5, 120, 200}));
    EXPECT_TRUE(view.RestoreBookmarkMarksForPane(0, true));
    EXPECT_EQ((std::vector<int64_t>{120}), MarkedLines(view.GetTextCtrl(0)));
    EXPECT_EQ(3u, view.GetBookmarksForPane(0).size());
}

// An edit in pane 1 moves the shared bookmarks of pane 0 (its own list is
// empty then) and removes the ones on deleted lines.
TEST_F(Found, EditsInEitherPaneMoveTheSharedBookmarks)
{
    zvConfig::Get()->m_IndepentdentBookmarks = false;
    FoundView& view = Open(Lines(30), true);
    ASSERT_TRUE(view.LoadSegmentForPane(0, 0, 1000));
    ASSERT_TRUE(view.LoadSegmentForPane(1, 0, 1000));
    view.SetBookmarksForPane(0, MakeBookmarks({3, 6, 7, 20}));
    view.SetActive(1);
    // Two lines inserted at the start of line 3 (pane 1's caret is there).
    view.SetSelectionForPane(1, 21, 21);
    const std::wstring two = L"new\nnew\n";
    ASSERT_NE(0, view.ReplaceTextForPane(1, two.c_str(), int64_t(two.size()), 0, false, 0, 21, 21, false, 0, false));
    EXPECT_EQ((std::vector<int64_t>{5, 8, 9, 22}), BookmarkLines(view.GetBookmarksForPane(0)));
    EXPECT_TRUE(view.GetBookmarksForPane(1).empty());
    // Lines 8 and 9 joined into line 7: the bookmark of line 8 goes, line
    // 9's moves up.
    const int64_t from = 43 + 3;  // inside line 7, which starts at 43 after the insertion
    ASSERT_NE(0, view.ReplaceTextForPane(1, L"", 0, 0, false, 0, from, from + 14, false, 0, false));
    EXPECT_EQ((std::vector<int64_t>{5, 7, 20}), BookmarkLines(view.GetBookmarksForPane(0)));
}

TEST_F(Found, NoLineBoundDataNoShift)
{
    zvConfig::Get()->m_IndepentdentBookmarks = true;
    FoundView& view = Open(Lines(10));
    ASSERT_TRUE(view.LoadSegmentForPane(0, 0, 1000));
    EXPECT_FALSE(view.HasLineBoundDataForPane(0));
    EXPECT_EQ(0, view.ShiftLineDataForPane(0, 0, 14, "\n", 1));
    view.SetBookmarksForPane(0, MakeBookmarks({4}));
    EXPECT_EQ(-1, view.ShiftLineDataForPane(0, 0, 14, "\n", 1));
    EXPECT_EQ((std::vector<int64_t>{3}), BookmarkLines(view.GetBookmarksForPane(0)));
}

// ---- line numbers beyond the loaded text ----------------------------------------------------

// A generated file of about 6 MB with lines of every length from 0 to 300
// bytes; the loaded text is a stretch in its middle. Line numbers and line
// starts anywhere in the file agree with counting the newlines directly,
// with the document's line index and without it.
TEST_F(Found, LineNumbersBeyondTheLoadedTextMatchCountedNewlines)
{
    std::mt19937 random(7);
    std::string bytes;
    std::vector<int64_t> lineStarts{0};
    while (bytes.size() < 6u * 1024 * 1024) {
        const size_t length = random() % 301;
        for (size_t i = 0; i < length; ++i)
            bytes += char('a' + (i % 26));
        bytes += '\n';
        lineStarts.push_back(int64_t(bytes.size()));
    }
    bytes += "tail without newline";
    FoundView& view = Open(bytes);
    const int64_t middle = int64_t(bytes.size() / 2);
    const int64_t segStart = *std::upper_bound(lineStarts.begin(), lineStarts.end(), middle);
    ASSERT_TRUE(view.LoadSegmentForPane(0, segStart, 200000));
    ASSERT_GT(view.GetPaneData(0).segmentStart, 0);
    ASSERT_LT(view.GetPaneData(0).segmentEnd, int64_t(bytes.size()));
    const auto lineOf = [&](int64_t offset) {
        return int64_t(std::upper_bound(lineStarts.begin(), lineStarts.end(), offset) - lineStarts.begin()) - 1;
    };
    std::vector<int64_t> offsets = {1, 2, segStart - 1, segStart, segStart + 1, view.GetPaneData(0).segmentEnd,
                                    int64_t(bytes.size()) - 1};
    for (int i = 0; i < 30; ++i)
        offsets.push_back(int64_t(random() % bytes.size()));
    for (bool withIndex : {true, false}) {
        SCOPED_TRACE(withIndex ? "with the line index" : "without a line index");
        for (int64_t offset : offsets) {
            if (!withIndex)
                doc_.ResetLineIndex();
            const int64_t line = lineOf(offset);
            EXPECT_EQ(line, view.GetLineFromOffsetForPane(0, offset, false)) << offset;
            if (!withIndex)
                doc_.ResetLineIndex();
            EXPECT_EQ(lineStarts[size_t(line)], view.GetLineStartForOffsetForPane(0, offset)) << offset;
            if (!withIndex)
                doc_.ResetLineIndex();
            EXPECT_EQ(lineStarts[size_t(line)], view.GetLineOffsetForPane(0, line)) << line;
        }
    }
    EXPECT_EQ(int64_t(lineStarts.size()) - 1, view.GetLastLineNumber());
}

// Text typed in the loaded text of a large file changes the length of the
// rewritten range; a full line index must then list every line start of
// the file, those behind the range moved by the change.
TEST_F(Found, FullLineIndexAfterALengthChangingWriteBack)
{
    const std::string original = Lines(3000);
    FoundView& view = Open(original);
    ASSERT_TRUE(doc_.BuildLineIndex(0));
    ASSERT_EQ(1, doc_.GetLineIndex()->step);
    ASSERT_TRUE(view.LoadSegmentForPane(0, 7000, 700));  // lines 1000 to 1099
    zvTextCtrl* ctrl = view.GetTextCtrl(0);
    struct Case {
        const char* name;
        std::string text;
        int64_t from, to;
    };
    const Case cases[] = {
        {"longer, more lines", "X\nYY\n\nZZZ", 3, 4},
        {"shorter, fewer lines", "", 10, 40},
        {"same lines, longer", "abcdefgh", 0, 1},
    };
    std::string expected = original;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<wchar_t> text(c.text.begin(), c.text.end());
        const int64_t base = view.GetPaneData(0).segmentStart;
        ASSERT_TRUE(ctrl->ReplaceText(text.data(), int64_t(text.size()), 0, c.from, c.to, true));
        ASSERT_TRUE(view.WriteBackPane(0));
        expected.replace(size_t(base + c.from), size_t(c.to - c.from), c.text);
        ASSERT_TRUE(expected == zvtest::ReadFile(path_));
        zvtest::TestDocument fresh;
        ASSERT_TRUE(fresh.OpenFile(path_, 4, wxFile::read));
        ASSERT_TRUE(fresh.BuildLineIndex(0));
        const LineIndex* want = fresh.GetLineIndex();
        const LineIndex* got = doc_.GetLineIndex();
        ASSERT_NE(nullptr, got);
        EXPECT_EQ(want->lineCount, got->lineCount);
        EXPECT_EQ(want->offsets, got->offsets);
        EXPECT_EQ(want->tail, got->tail);
        // A line far behind the edit is found where it now lies.
        const int64_t at = int64_t(expected.find("line50\n", 20000));
        EXPECT_EQ(at, view.GetLineOffsetForPane(0, fresh.GetLineOfOffset(at)));
    }
}

// ---- word count -----------------------------------------------------------------------------

TEST_F(Found, WordCountOfARange)
{
    struct Case {
        const char* name;
        std::string text;
        int64_t words, lines, chars, nonWhite;
    };
    const Case cases[] = {
        {"words, blanks and a line", "one  two\nthree", 3, 2, 14, 11},
        {"ends in a line feed", "a b\n", 2, 1, 4, 2},
        {"blanks only", "  \t ", 0, 0, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        views_.clear();
        FoundView& view = Open(c.text);
        ASSERT_TRUE(view.LoadSegmentForPane(0, 0, 1000));
        WordCounts counts;
        EXPECT_TRUE(view.CountWordsInRange(0, int64_t(c.text.size()), false, counts));
        EXPECT_EQ(c.words, counts.words);
        EXPECT_EQ(c.lines, counts.lines);
        EXPECT_EQ(c.chars, counts.chars);
        EXPECT_EQ(c.nonWhite, counts.nonWhite);
        EXPECT_EQ(0, counts.selectionWords);
        EXPECT_TRUE(view.CountWordsInRange(0, 3, true, counts));
        EXPECT_EQ(3, counts.selectionChars);
        EXPECT_TRUE(view.CountWordsInRange(2, 2, true, counts));
        EXPECT_EQ(0, counts.selectionChars);
        EXPECT_EQ(0, counts.selectionLines);
    }
}

// A range far larger than the loaded text is read from the working file in
// blocks; words split by a block edge count once.
TEST_F(Found, WordCountOfTheWholeFileReadsTheWorkingFile)
{
    std::mt19937 random(11);
    std::string bytes;
    int64_t words = 0, lines = 0, nonWhite = 0;
    bool inWord = false;
    while (bytes.size() < 5u * 1024 * 1024) {
        const int kind = int(random() % 8);
        const char c = kind == 0 ? ' ' : kind == 1 ? '\n' : kind == 2 ? '\t' : char('a' + kind);
        bytes += c;
        const bool white = c == ' ' || c == '\n' || c == '\t';
        if (!white && !inWord)
            ++words;
        nonWhite += !white;
        lines += c == '\n';
        inWord = !white;
    }
    lines += inWord ? 1 : 0;
    FoundView& view = Open(bytes);
    ASSERT_TRUE(view.LoadSegmentForPane(0, 1000, 5000));
    WordCounts counts;
    EXPECT_TRUE(view.CountWordsInRange(0, int64_t(bytes.size()), false, counts));
    EXPECT_EQ(words, counts.words);
    EXPECT_EQ(lines, counts.lines);
    EXPECT_EQ(int64_t(bytes.size()), counts.chars);
    EXPECT_EQ(nonWhite, counts.nonWhite);
}

TEST_F(Found, NextParagraphFollowsAnEmptyLine)
{
    struct Case {
        const char* name;
        std::string text;
        int64_t from;
        bool found;
        int64_t offset;
    };
    const Case cases[] = {
        {"after an empty line", "one\ntwo\n\nthree\n", 0, true, 9},
        {"blanks on the empty line and before the text", "one\n  \n  four\n", 0, true, 9},
        {"no empty line", "one\ntwo\n", 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        views_.clear();
        FoundView& view = Open(c.text);
        int64_t offset = c.from;
        EXPECT_EQ(c.found, view.FindNextParagraph(offset));
        EXPECT_EQ(c.offset, offset);
    }
}

TEST_F(Found, ReindentDropsOldIndentationAndKeepsLineEnds)
{
    FoundView& view = Open("x");
    const wxString in = "  if (a) {\r\n\t\tx;\n\n   }\n";
    // Without indent strings every line starts at column 0; empty lines
    // keep their terminators (a run of them is one terminator).
    EXPECT_EQ("if (a) {\r\nx;\n\n}\n", view.ReindentText(in));
    const wxString longLine = wxString(' ', 3) + wxString('y', 20000) + "\n";
    EXPECT_EQ(wxString('y', 20000) + "\n", view.ReindentText(longLine));
}

} // namespace
