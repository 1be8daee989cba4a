// Segment loading and range writing of a view's panes over real working
// files: where segments start (CR LF pairs, byte-order marks), how much is
// loaded, write-back before loads and writes and its failure, ranges
// written through the file with the clipboard, and the line index after.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <memory>
#include <string>
#include <vector>

#include "Generated/zvConfig.h"
#include "ViewTestKit.h"
#include "TestEnv.h"
#include "zvDoc.h"
#include "zvDocAsker.h"
#include "zvTextCtrl.h"
#include "zvView.h"

namespace {

wxString W(const std::string& s) { return wxString::FromUTF8(s); }

std::vector<wchar_t> Wide(const std::string& text) { return std::vector<wchar_t>(text.begin(), text.end()); }

using RecordingAsker = zvtest::RecordingAsker;

class SegDoc : public zvDocument {
public:
    bool OpenFile(const std::string& path, int32_t encoding, int32_t terminator, int32_t bom, wxFile::OpenMode mode)
    {
        SetEncoding(encoding);
        m_lineTerminator = terminator;
        m_bomSize = bom;
        return GetFile().Open(W(path).wc_str(), mode);
    }
};

using SegView = zvtest::TestView;

class Segments : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = zvtest::BeginViewTest(dir_.file("zvx.conf"), &asker_);
    }
    void TearDown() override
    {
        views_.clear();
        zvtest::EndViewTest(previous_);
    }
    SegView& Open(const std::string& bytes, int32_t terminator = ZV_EOL_LF, int32_t bom = 0,
                  wxFile::OpenMode mode = wxFile::read_write)
    {
        path_ = dir_.file("work.txt");
        zvtest::WriteFile(path_, bytes);
        EXPECT_TRUE(doc_.OpenFile(path_, 4, terminator, bom, mode));
        return AddView();
    }
    SegView& AddView()
    {
        views_.push_back(std::make_unique<SegView>());
        SegView& view = *views_.back();
        view.Attach(&doc_);
        view.SetFrame(new zvMDIChildFrame(nullptr, "segment test"));
        EXPECT_TRUE(view.CreatePaneControl(0));
        return view;
    }
    static std::vector<wchar_t> Loaded(zvView& view, int pane = 0)
    {
        std::vector<wchar_t> text;
        view.GetLoadedTextForPane(pane, text);
        return text;
    }
    // Types into the loaded text of a pane, as the control does.
    static void Edit(zvView& view, int pane, const std::string& text, int64_t at)
    {
        const std::vector<wchar_t> t = Wide(text);
        view.GetTextCtrl(pane)->InsertText(t.data(), int64_t(t.size()), at, at, false, 0);
        view.GetTextCtrl(pane)->SetChanged(true);
    }

    static void Overtype(zvView& view, int pane, const std::string& text, int64_t at)
    {
        const std::vector<wchar_t> t = Wide(text);
        view.GetTextCtrl(pane)->InsertText(t.data(), int64_t(t.size()), at, at + int64_t(t.size()), false, 0);
        view.GetTextCtrl(pane)->SetChanged(true);
    }

    zvtest::ScopedHome home_;
    zvtest::TempDir dir_;
    RecordingAsker asker_;
    zvDocAsker* previous_ = nullptr;
    std::string path_;
    SegDoc doc_;
    std::vector<std::unique_ptr<SegView>> views_;
};

struct StartCase {
    const char* name;
    std::string bytes;
    int32_t terminator;
    int32_t bom;
    int64_t requested;
    int64_t expectedStart;
    std::string expectedText;
};

TEST_F(Segments, SegmentStartsKeepCrLfPairsWholeAndSkipTheByteOrderMark)
{
    const StartCase cases[] = {
        {"on the LF of a pair", "ab\r\ncd\r\nef", ZV_EOL_CRLF, 0, 3, 2, "\r\ncd\r\nef"},
        {"at a line start", "ab\r\ncd\r\nef", ZV_EOL_CRLF, 0, 4, 4, "cd\r\nef"},
        {"inside a line", "ab\r\ncd\r\nef", ZV_EOL_CRLF, 0, 5, 5, "d\r\nef"},
        {"LF file", "ab\ncd", ZV_EOL_LF, 0, 3, 3, "cd"},
        {"inside the mark", "\xEF\xBB\xBFxy\nz", ZV_EOL_LF, 3, 1, 3, "xy\nz"},
        {"before the mark", "\xEF\xBB\xBFxy\nz", ZV_EOL_CRLF, 3, 0, 3, "xy\nz"},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        views_.clear();
        SegView& view = Open(c.bytes, c.terminator, c.bom);
        ASSERT_TRUE(view.LoadSegmentForPane(0, c.requested, 100));
        EXPECT_EQ(c.expectedStart, view.GetPaneData(0).segmentStart);
        EXPECT_EQ(int64_t(c.bytes.size()), view.GetPaneData(0).segmentEnd);
        EXPECT_EQ(Wide(c.expectedText), Loaded(view));
        EXPECT_EQ(c.expectedStart, view.CharIndexToOffset(0));
    }
}

TEST_F(Segments, FirstLineIsCountedAndLoadsStopAtTheSegmentSize)
{
    std::string bytes;
    for (int i = 0; i < 20000; ++i)
        bytes += "line " + std::to_string(i) + " of the segment test\n";
    SegView& view = Open(bytes);
    const int64_t start = int64_t(bytes.find("line 1000 "));
    ASSERT_TRUE(view.LoadSegmentForPane(0, start, 5000));
    const viewData& data = view.GetPaneData(0);
    EXPECT_EQ(start, data.segmentStart);
    EXPECT_EQ(1000, data.segmentFirstLine);
    EXPECT_EQ(5000, view.GetLoadedCharCount());
    EXPECT_EQ(start + 5000, data.segmentEnd);
    EXPECT_EQ(1000, view.GetTextCtrl(0)->m_firstLineNumber);
    EXPECT_FALSE(view.GetTextCtrl(0)->m_segmentAtTextStart);
    EXPECT_FALSE(view.GetTextCtrl(0)->m_segmentAtDocumentEnd);
}

TEST_F(Segments, EmptyFileGivesAnEmptyTextThatStartsAndEndsTheFile)
{
    SegView& view = Open("");
    ASSERT_TRUE(view.LoadSegmentForPane(0, 0, 410000));
    EXPECT_TRUE(Loaded(view).empty());
    EXPECT_TRUE(view.GetTextCtrl(0)->m_segmentAtTextStart);
    EXPECT_TRUE(view.GetTextCtrl(0)->m_segmentAtDocumentEnd);
}

TEST_F(Segments, LoadingPastTheEndKeepsTextAndSegmentTogether)
{
    SegView& view = Open("one\ntwo\n");
    ASSERT_TRUE(view.LoadSegmentForPane(0, 4, 100));
    ASSERT_TRUE(view.LoadSegmentForPane(0, 50, 100));
    EXPECT_EQ(4, view.GetPaneData(0).segmentStart);
    EXPECT_EQ(Wide("two\n"), Loaded(view));
    // An edit typed now lands where the text came from.
    Edit(view, 0, "2", 3);
    ASSERT_TRUE(view.LoadSegmentForPane(0, 0, 100));
    EXPECT_EQ("one\ntwo2\n", zvtest::ReadFile(path_));
}

TEST_F(Segments, LoadingWritesBackEveryModifiedPaneFirst)
{
    SegView& view = Open("alpha\nbeta\ngamma\n");
    SegView& other = AddView();
    ASSERT_TRUE(view.LoadSegmentForPane(0, 0, 100));
    ASSERT_TRUE(other.LoadSegmentForPane(0, 11, 100));
    // Same-length edits: each pane's segment stays where it was. (Edits that
    // change the length shift the other panes as they are made.)
    Overtype(view, 0, "A", 0);
    Overtype(other, 0, "G", 0);
    ASSERT_TRUE(view.LoadSegmentForPane(0, 6, 100));
    EXPECT_EQ("Alpha\nbeta\nGamma\n", zvtest::ReadFile(path_));
    EXPECT_FALSE(view.IsPaneModified(0));
    EXPECT_FALSE(other.IsPaneModified(0));
    EXPECT_EQ(Wide("beta\nGamma\n"), Loaded(view));
}

TEST_F(Segments, FailedWriteBackStopsTheLoadAndKeepsTheEdits)
{
    SegView& view = Open("alpha\nbeta\n", ZV_EOL_LF, 0, wxFile::read);
    ASSERT_TRUE(view.LoadSegmentForPane(0, 0, 100));
    Edit(view, 0, "X", 0);
    EXPECT_FALSE(view.LoadSegmentForPane(0, 6, 100));
    EXPECT_TRUE(view.IsPaneModified(0));
    EXPECT_EQ(Wide("Xalpha\nbeta\n"), Loaded(view));
    EXPECT_EQ(0, view.GetPaneData(0).segmentStart);
    EXPECT_EQ("alpha\nbeta\n", zvtest::ReadFile(path_));
    ASSERT_FALSE(asker_.messages.empty());
    EXPECT_EQ("Zavrine", asker_.captions.back());
    // Writing a range stops as well, before anything changed.
    const std::vector<wchar_t> t = Wide("new");
    EXPECT_EQ(-1, view.WriteRangeForPane(0, 0, 2, false, false, false, t.data(), 3));
    EXPECT_EQ("alpha\nbeta\n", zvtest::ReadFile(path_));
    EXPECT_TRUE(view.IsPaneModified(0));
}

struct WriteCase {
    const char* name;
    int64_t from;
    int64_t to;
    std::string text;
    int64_t result;
    std::string file;
};

TEST_F(Segments, RangesAreWrittenThroughTheFileAndThePaneShowsThem)
{
    const WriteCase cases[] = {
        {"replace", 6, 10, "BETA\nBETA", 15, "alpha\nBETA\nBETA\ngamma\n"},
        {"remove", 6, 11, "", 6, "alpha\ngamma\n"},
        {"insert", 0, 0, "zero\n", 5, "zero\nalpha\nbeta\ngamma\n"},
        {"past the end", 40, 90, "end", 20, "alpha\nbeta\ngamma\nend"},
        {"same line count", 0, 11, "a\nb\n", 4, "a\nb\ngamma\n"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        views_.clear();
        doc_.ResetLineIndex();
        SegView& view = Open("alpha\nbeta\ngamma\n");
        ASSERT_TRUE(view.LoadSegmentForPane(0, 0, 100));
        ASSERT_EQ(2, doc_.GetLineOfOffset(11));  // the line index is built
        const std::vector<wchar_t> t = Wide(c.text);
        EXPECT_EQ(c.result, view.WriteRangeForPane(0, c.from, c.to, false, false, false, t.data(),
                                                   int64_t(t.size())));
        EXPECT_EQ(c.file, zvtest::ReadFile(path_));
        EXPECT_EQ(Wide(c.file), Loaded(view));
        EXPECT_EQ(c.result, view.GetPaneData(0).caretPos);
        EXPECT_TRUE(doc_.IsModified());
        // The shifted line index agrees with the file.
        int64_t line = 0;
        for (size_t i = 0; i < c.file.size(); ++i) {
            EXPECT_EQ(line, doc_.GetLineOfOffset(int64_t(i))) << i;
            if (c.file[i] == '\n') {
                ++line;
                EXPECT_EQ(int64_t(i) + 1, doc_.GetOffsetOfLine(line));
            }
        }
        doc_.Modify(false);
    }
}

TEST_F(Segments, CopyLeavesTheFileAloneAndCutWithAppendAddsToTheClipboard)
{
    SegView& view = Open("alpha\nbeta\ngamma\n");
    ASSERT_TRUE(view.LoadSegmentForPane(0, 0, 100));
    EXPECT_EQ(6, view.WriteRangeForPane(0, 6, 10, false, true, false, nullptr, 0));
    EXPECT_EQ("alpha\nbeta\ngamma\n", zvtest::ReadFile(path_));
    EXPECT_FALSE(doc_.IsModified());
    auto clipboard = []() {
        wxClipboardLocker locker;
        wxTextDataObject data;
        if (!locker || !wxTheClipboard->GetData(data))
            return wxString("<no clipboard>");
        return data.GetText();
    };
    const wxString copied = clipboard();
    if (copied == "<no clipboard>")
        GTEST_SKIP() << "no clipboard on this display";
    EXPECT_EQ("beta", copied);
    EXPECT_EQ(0, view.WriteRangeForPane(0, 0, 6, true, false, true, nullptr, 0));
    EXPECT_EQ("beta\ngamma\n", zvtest::ReadFile(path_));
    EXPECT_EQ("betaalpha\n", clipboard());
}

TEST_F(Segments, ScrollingLoadsTheSegmentAroundTheTargetLine)
{
    std::string bytes;
    for (int i = 0; i < 100000; ++i)
        bytes += "row " + std::to_string(i) + "\n";
    SegView& view = Open(bytes);
    ASSERT_TRUE(view.LoadSegmentForPane(0, 0, 20000));
    EXPECT_LT(view.GetLoadedCharCount(), 20001);
    ASSERT_TRUE(doc_.BuildLineIndex(0));
    const int64_t anchor = int64_t(bytes.find("row 50000\n"));
    EXPECT_TRUE(view.ScrollSegmentForPane(0, anchor, 100));
    const viewData& data = view.GetPaneData(0);
    const int64_t target = int64_t(bytes.find("row 50100\n"));
    EXPECT_LE(data.segmentStart, target);
    EXPECT_GT(data.segmentEnd, target);
    EXPECT_LE(view.GetLoadedCharCount(), 1440000);
    EXPECT_EQ(doc_.GetLineOfOffset(data.segmentStart), data.segmentFirstLine);
    // Without a line index it continues the loaded text instead.
    doc_.ResetLineIndex();
    ASSERT_TRUE(view.LoadSegmentForPane(0, 0, 20000));
    const int64_t end = data.segmentEnd;
    ASSERT_EQ(nullptr, doc_.GetLineIndex());
    EXPECT_FALSE(view.ScrollSegmentForPane(0, end, 10));
    EXPECT_GT(view.GetPaneData(0).segmentEnd, end);
}

}  // namespace

namespace {

TEST_F(Segments, FailedRangeWriteIsReportedAndChangesNothing)
{
    SegView& view = Open("alpha\nbeta\n", ZV_EOL_LF, 0, wxFile::read);
    ASSERT_TRUE(view.LoadSegmentForPane(0, 0, 100));
    const std::vector<wchar_t> t = Wide("new");
    EXPECT_EQ(-1, view.WriteRangeForPane(0, 0, 5, false, false, false, t.data(), 3));
    EXPECT_EQ("alpha\nbeta\n", zvtest::ReadFile(path_));
    EXPECT_EQ(Wide("alpha\nbeta\n"), Loaded(view));
    ASSERT_EQ(1u, asker_.messages.size());
    EXPECT_TRUE(asker_.messages[0].StartsWith("File read/write error"));
    EXPECT_EQ("Zavrine", asker_.captions[0]);
    // The undo history's form reports the failure too.
    EXPECT_FALSE(view.WriteRange(0, 5, t.data(), 3));
}

TEST_F(Segments, HiddenLinesWidenTheSegmentToReachVisibleLines)
{
    std::string bytes;
    for (int i = 0; i < 3000; ++i)
        bytes += "l" + std::to_string(i) + "\n";
    SegView& view = Open(bytes);
    doc_.SetHiddenRanges({{10, 1900}});
    ASSERT_TRUE(view.LoadSegmentForPane(0, 0, 100));
    const viewData& data = view.GetPaneData(0);
    EXPECT_EQ(0, data.segmentStart);
    EXPECT_GT(data.segmentEnd, int64_t(bytes.find("l1901\n")));
    EXPECT_EQ(data.segmentEnd, view.GetLoadedCharCount());
    EXPECT_LE(data.segmentLength, 720000);
    EXPECT_EQ(0, data.largeSegment);
}

}  // namespace
