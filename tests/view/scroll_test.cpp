// Placement, scrolling and go to line over files larger than a pane's
// segment; line numbers and line starts inside and beyond the loaded text;
// word wrap and the second pane.
#include <gtest/gtest.h>

#include <wx/app.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Generated/zvConfig.h"
#include "ViewTestKit.h"
#include "TestEnv.h"
#include "zvDoc.h"
#include "zvDocAsker.h"
#include "zvLCI.h"
#include "zvTextCtrl.h"
#include "zvView.h"

namespace {

wxString W(const std::string& s) { return wxString::FromUTF8(s); }

using QuietAsker = zvtest::RecordingAsker;

using ScrollView = zvtest::TestView;

// Every line is 12 bytes ("L0000123 ab\n"): line k starts at 12 k.
constexpr int64_t kLineBytes = 12;

std::string NumberedLines(int64_t count)
{
    std::string text;
    text.reserve(size_t(count * kLineBytes));
    char line[32];
    for (int64_t k = 0; k < count; ++k) {
        std::snprintf(line, sizeof line, "L%07lld ab\n", static_cast<long long>(k));
        text += line;
    }
    return text;
}

class Scrolling : public zvtest::ViewTest<ScrollView> {
protected:
    ScrollView& Open(const std::string& bytes, int32_t terminator = 1)
    {
        WriteAndOpen(bytes, 4, wxFile::read_write, terminator);
        view_ = &AddShownView("scroll test");
        return *view_;
    }
    // A pane that holds a segment around the file's start, as after opening.
    ScrollView& OpenLarge(int64_t lines)
    {
        ScrollView& view = Open(NumberedLines(lines));
        view.ScrollToPositionForPane(0, 0, 7, 1);
        return view;
    }

    void PageToTheEndAndBack(bool withIndex);

    ScrollView* view_ = nullptr;
};

// ---- line numbers ---------------------------------------------------------------------------

TEST_F(Scrolling, LineNumbersAndLineStartsInsideAndBeyondTheLoadedText)
{
    const int64_t lines = 200000;  // 2.4 MB: more than one segment
    ScrollView& view = OpenLarge(lines);
    const viewData& data = view.GetPaneData(0);
    ASSERT_LT(data.segmentEnd, lines * kLineBytes) << "the pane must not hold the whole file";
    const int64_t loadedEnd = data.segmentEnd;
    struct Case {
        int64_t line;
        int64_t column;
    };
    // Inside the loaded text, just past it, far beyond it, the last line.
    const int64_t pastLoaded = loadedEnd / kLineBytes + 3;
    const Case cases[] = {{0, 0}, {1, 5}, {100, 11}, {pastLoaded, 0}, {pastLoaded, 7}, {150000, 4}, {lines - 1, 3}};
    for (bool exact : {false, true}) {
        for (const Case& c : cases) {
            const int64_t offset = c.line * kLineBytes + c.column;
            EXPECT_EQ(c.line, view.GetLineFromOffsetForPane(0, offset, exact))
                << "line " << c.line << " column " << c.column << " exact " << exact;
            EXPECT_EQ(c.line * kLineBytes, view.GetLineStartForOffsetForPane(0, offset)) << c.line;
            EXPECT_EQ(c.line * kLineBytes, view.GetLineOffsetForPane(0, c.line)) << c.line;
        }
    }
    // The text after the last line end is an empty last line.
    EXPECT_EQ(lines, view.GetLineFromOffsetForPane(0, lines * kLineBytes));
    EXPECT_EQ(lines * kLineBytes, view.GetLineOffsetForPane(0, lines));
    EXPECT_EQ(-1, view.GetLineOffsetForPane(0, lines + 5));
    EXPECT_EQ(0, view.LineSpanForPane(0, 5000, 5000));
    EXPECT_EQ(3, view.LineSpanForPane(0, 10 * kLineBytes, 13 * kLineBytes + 1));
}

TEST_F(Scrolling, LineNumbersCountFromTheLoadedTextWhenNoIndexIsReady)
{
    // The index would answer at once: leave it out, so that the counting
    // from the loaded text's lines is what answers.
    ScrollView& view = OpenLarge(120000);
    const viewData& data = view.GetPaneData(0);
    const int64_t firstLoaded = data.segmentFirstLine;
    doc_.ResetLineIndex();
    ASSERT_EQ(nullptr, doc_.GetLineIndex());
    const int64_t farLine = 110000;
    EXPECT_EQ(farLine, view.GetLineFromOffsetForPane(0, farLine * kLineBytes + 2));
    EXPECT_EQ(farLine * kLineBytes, view.GetLineStartForOffsetForPane(0, farLine * kLineBytes + 9));
    doc_.ResetLineIndex();
    EXPECT_EQ(farLine * kLineBytes, view.GetLineOffsetForPane(0, farLine));
    EXPECT_EQ(firstLoaded, data.segmentFirstLine);
}

TEST_F(Scrolling, AFileThatStartsWithALineEnd)
{
    ScrollView& view = Open("\nabc\ndef");
    EXPECT_EQ(0, view.GetLineFromOffsetForPane(0, 0));
    EXPECT_EQ(1, view.GetLineFromOffsetForPane(0, 1));
    EXPECT_EQ(1, view.GetLineStartForOffsetForPane(0, 3));
    EXPECT_EQ(0, view.GetLineStartForOffsetForPane(0, 0));
    EXPECT_EQ(5, view.GetLineOffsetForPane(0, 2));
    EXPECT_EQ(2, view.GetLastLineNumber());
    EXPECT_TRUE(view.IsLineStart(1));
    EXPECT_FALSE(view.IsLineStart(2));
    EXPECT_TRUE(view.IsAtLineTerminator(4));
    EXPECT_FALSE(view.IsAtLineTerminator(3));
    EXPECT_FALSE(view.IsAtLineTerminator(8));  // the document end
}

TEST_F(Scrolling, CrLfTerminatorsAndTheEditRecord)
{
    ScrollView& view = Open("ab\r\ncd\r\nef", 0);
    EXPECT_TRUE(view.IsAtLineTerminator(2));
    EXPECT_FALSE(view.IsAtLineTerminator(3));
    LCIEditRecord record;
    view.MakeLCIEditRecord(record, 2, 8);
    EXPECT_EQ(2, record.line);
    EXPECT_EQ(2u, record.removedTerminators);
    EXPECT_EQ(0, record.atLineStart);
    EXPECT_EQ(1, record.atLineEnd);
    EXPECT_EQ(1, record.removalEndsAtLineStart);
    EXPECT_EQ(0, record.reachesTextEnd);
    view.MakeLCIEditRecord(record, 4, 10);
    EXPECT_EQ(1, record.atLineStart);
    EXPECT_EQ(1, record.reachesTextEnd);
}

TEST_F(Scrolling, BookmarkPreviewDropsLeadingBlanksAndKeepsFortyCharacters)
{
    const std::string longLine = "\t \t  first\tsecond " + std::string(60, 'x') + "\n";
    ScrollView& view = Open("zero\n" + longLine + "\t\n");
    EXPECT_EQ(W("first second " + std::string(27, 'x')), view.GetLinePreviewForPane(0, 1, 0));
    EXPECT_EQ(W("second " + std::string(33, 'x')), view.GetLinePreviewForPane(0, 1, 12));
    EXPECT_EQ(wxString(), view.GetLinePreviewForPane(0, 2, 0));
    EXPECT_EQ(wxString(), view.GetLinePreviewForPane(0, 9, 0));
}

TEST_F(Scrolling, NoLineBoundDataMeansNothingToShift)
{
    ScrollView& view = Open("a\nb\nc\n");
    const char inserted[] = "x\ny\n";
    EXPECT_EQ(0, view.ShiftLineDataForPane(0, 0, 4, inserted, 4));
}

TEST_F(Scrolling, LineDataFollowsAnEditWithHiddenRanges)
{
    ScrollView& view = Open("0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n");
    doc_.SetHiddenRanges({{2, 3}, {6, 7}});
    // Lines 4 and 5 go (from the start of line 4 to that of line 6), one
    // line comes in: the range after the edit moves up by one.
    const char inserted[] = "new\n";
    EXPECT_EQ(-1, view.ShiftLineDataForPane(0, 3 * 2 + 1, 5 * 2 + 1, inserted, 4));
    const std::vector<std::pair<int64_t, int64_t>> expected{{2, 3}, {5, 6}};
    EXPECT_EQ(expected, doc_.GetHiddenRanges());
}

// ---- placement --------------------------------------------------------------------------------

TEST_F(Scrolling, AVisibleOffsetNeedsNoReadAndNoScroll)
{
    ScrollView& view = OpenLarge(100000);
    const viewData& data = view.GetPaneData(0);
    const int64_t start = data.segmentStart;
    const int64_t top = view.GetFirstVisibleOffsetForPane(0);
    view.ScrollToPositionForPane(0, top + 2 * kLineBytes + 1, 4);
    EXPECT_EQ(start, data.segmentStart);
    EXPECT_EQ(top, view.GetFirstVisibleOffsetForPane(0));
}

TEST_F(Scrolling, TheLastOffsetGoesToTheBottomRowWithASegmentThatEndsTheFile)
{
    const int64_t lines = 200000;
    ScrollView& view = OpenLarge(lines);
    const int64_t length = lines * kLineBytes;
    const viewData& data = view.GetPaneData(0);
    ASSERT_LT(data.segmentEnd, length);
    view.ScrollToPositionForPane(0, length, 2);
    EXPECT_EQ(length, data.segmentEnd);
    EXPECT_GT(data.segmentStart, 0);
    const int64_t rows = view.GetPageRowsForPane(0, false);
    ASSERT_GT(rows, 2);
    EXPECT_EQ(rows - 1, view.GetWindowRowForPane(0, view.OffsetToCharIndexForPane(0, length)));
    // The lines on screen are the file's last ones.
    EXPECT_EQ(lines - rows + 1, view.GetLineFromOffsetForPane(0, view.GetFirstVisibleOffsetForPane(0)));
}

TEST_F(Scrolling, PlacementModesPutTheLineOnTheirRow)
{
    ScrollView& view = OpenLarge(100000);
    const int64_t rows = view.GetPageRowsForPane(0, false);
    ASSERT_GT(rows, 4);
    const int64_t line = 70000;  // beyond the first segment
    const int64_t offset = line * kLineBytes + 3;
    struct Case {
        int placement;
        int64_t row;
    };
    const Case cases[] = {{0, 0}, {1, rows / 2}, {2, rows - 1}, {7, 0}};
    for (const Case& c : cases) {
        view.ScrollToPositionForPane(0, offset, c.placement);
        EXPECT_TRUE(view.IsOffsetInLoadedTextForPane(0, offset)) << c.placement;
        EXPECT_EQ(c.row, view.GetWindowRowForPane(0, view.OffsetToCharIndexForPane(0, offset))) << c.placement;
    }
    // Mode 3 with two lines of margin, from far away.
    view.ScrollToPositionForPane(0, 0, 0);
    view.ScrollToPositionForPane(0, offset, 3, 0, 0, 2);
    EXPECT_EQ(2, view.GetWindowRowForPane(0, view.OffsetToCharIndexForPane(0, offset)));
}

// Pages down to the last line and back up to the first, one page of lines
// per step wherever a segment change falls.
void Scrolling::PageToTheEndAndBack(bool withIndex)
{
    const int64_t lines = 120000;
    ScrollView& view = OpenLarge(lines);
    // As after the content parse that a file of this size gets, or before
    // it has finished.
    if (withIndex) {
        ASSERT_TRUE(doc_.BuildLineIndex(0));
    }
    const viewData& data = view.GetPaneData(0);
    const int64_t rows = view.GetPageRowsForPane(0, false);
    ASSERT_GT(rows, 2);
    int64_t previousTop = view.GetFirstVisibleOffsetForPane(0);
    int64_t reads = 0;
    int64_t lastStart = data.segmentStart;
    int64_t pages = 0;
    for (; pages < lines; ++pages) {
        view.ScrollByLinesForPane(0, zvTextCtrl::ScrollKind_PageDown, 0);
        const int64_t top = view.GetFirstVisibleOffsetForPane(0);
        if (data.segmentStart != lastStart) {
            ++reads;
            lastStart = data.segmentStart;
        }
        if (top == previousTop)
            break;
        // A page moves the window by one page of lines, wherever the
        // segment now starts; only the last step at the file's end is
        // shorter.
        if (top < previousTop + rows * kLineBytes && data.segmentEnd == lines * kLineBytes) {
            ASSERT_GT(top, previousTop);
            previousTop = top;
            continue;
        }
        ASSERT_EQ(previousTop + rows * kLineBytes, top)
            << "page " << pages << " segment " << data.segmentStart << "-" << data.segmentEnd << " rows " << rows
            << " lines " << view.GetPageRowsForPane(0, true);
        previousTop = top;
    }
    EXPECT_GT(reads, 1);
    EXPECT_EQ(lines * kLineBytes, data.segmentEnd);
    // The last line is on screen.
    const int64_t lastRow = view.GetWindowRowForPane(0, view.OffsetToCharIndexForPane(0, (lines - 1) * kLineBytes));
    EXPECT_GE(lastRow, 0);
    EXPECT_LT(lastRow, rows);
    // And paging back up reaches the first line again.
    for (int64_t k = 0; k <= pages + 1; ++k)
        view.ScrollByLinesForPane(0, zvTextCtrl::ScrollKind_PageUp, 0);
    EXPECT_EQ(0, view.GetFirstVisibleOffsetForPane(0));
}

TEST_F(Scrolling, PagingDownLoadsTheNextStretchesUpToTheLastLine) { PageToTheEndAndBack(true); }

TEST_F(Scrolling, PagingWithoutALineIndexKeepsTheWindowAcrossSegmentChanges) { PageToTheEndAndBack(false); }

TEST_F(Scrolling, ThumbInTheMiddlePutsTheMiddleLineAtTheTop)
{
    const int64_t lines = 200000;
    ScrollView& view = OpenLarge(lines);
    ASSERT_TRUE(doc_.BuildLineIndex(0));
    viewData& data = view.GetPaneData(0);
    data.scrollThumb = 2;
    wxScrollWinEvent event(wxEVT_SCROLLWIN_THUMBRELEASE, 499, wxVERTICAL);
    view.OnScrollForPane(0, event);
    const int64_t top = view.GetLineFromOffsetForPane(0, view.GetFirstVisibleOffsetForPane(0));
    EXPECT_NEAR(double(lines) / 2, double(top), double(lines) / 500);
    EXPECT_TRUE(view.IsOffsetInLoadedTextForPane(0, view.GetFirstVisibleOffsetForPane(0)));
}

// ---- go to line -------------------------------------------------------------------------------

TEST_F(Scrolling, GoToLineBeyondTheLastGoesToTheEndAndColumnsStopAtTheLineEnd)
{
    ScrollView& view = Open("first line\nab\n\tx\nlast");
    const viewData& data = view.GetPaneData(0);
    view.GotoLineForPane(0, 99);
    EXPECT_EQ(int64_t(21), data.caretPos);
    view.GotoLineForPane(0, 1, 3, true);
    EXPECT_EQ(int64_t(13), data.caretPos);  // "ab" has two columns
    view.GotoLineForPane(0, 2, 8, true);     // the tab fills the first eight columns
    EXPECT_EQ(int64_t(15), data.caretPos);
    view.GotoLineForPane(0, 0, 5, false, false, false);
    EXPECT_EQ(int64_t(5), data.caretPos);
    // Extending keeps the anchor where the caret was.
    view.GotoLineForPane(0, 1, 0, false, true);
    EXPECT_EQ(int64_t(5), data.anchor);
    EXPECT_EQ(int64_t(11), data.caretPos);
}

TEST_F(Scrolling, GoToAFarLineLoadsItsSegmentAndShowsIt)
{
    const int64_t lines = 150000;
    ScrollView& view = OpenLarge(lines);
    view.GotoLineForPane(0, 140000, 2);
    const viewData& data = view.GetPaneData(0);
    EXPECT_EQ(140000 * kLineBytes + 2, data.caretPos);
    EXPECT_TRUE(view.IsOffsetInLoadedTextForPane(0, data.caretPos));
    const int64_t row = view.GetWindowRowForPane(0, view.OffsetToCharIndexForPane(0, data.caretPos));
    EXPECT_GE(row, 0);
    EXPECT_LT(row, view.GetPageRowsForPane(0, false));
}

// ---- word wrap and panes ------------------------------------------------------------------------

TEST_F(Scrolling, WordWrapIsRefusedInHexModeButSwitchingOffWorks)
{
    ScrollView& view = Open(std::string(3000, 'w') + "\n");
    viewData& data = view.GetPaneData(0);
    view.SetWordWrapForPane(0, true);
    EXPECT_EQ(1, data.wordWrap);
    view.SetWordWrapForPane(0, false);
    EXPECT_EQ(0, data.wordWrap);
    data.hexMode = 1;
    view.SetWordWrapForPane(0, true);
    EXPECT_EQ(0, data.wordWrap);
    data.wordWrap = 1;
    view.SetWordWrapForPane(0, false);
    EXPECT_EQ(0, data.wordWrap);
    data.hexMode = 0;
}

TEST_F(Scrolling, TheSecondPaneStartsAtTheFirstPanesTopLineWithItsModes)
{
    ScrollView& view = OpenLarge(100000);
    view.ScrollToPositionForPane(0, 50000 * kLineBytes, 0);
    view.SetWordWrapForPane(0, true);
    const int64_t top = view.GetFirstVisibleOffsetForPane(0);
    zvTextCtrl* second = view.CreatePaneControl(view.GetFrame(), "second", wxSize(640, 480), 2);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(second, view.GetTextCtrl(1));
    EXPECT_EQ(1, view.GetActivePane());
    EXPECT_EQ(nullptr, view.CreatePaneControl(view.GetFrame(), "third", wxSize(640, 480), 2));
    wxTheApp->Yield(true);
    EXPECT_NE(0, view.InitSecondPane());
    EXPECT_EQ(top, view.GetFirstVisibleOffsetForPane(1));
    EXPECT_EQ(1, view.GetPaneData(1).wordWrap);
}

}  // namespace
