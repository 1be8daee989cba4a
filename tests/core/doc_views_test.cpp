// The document's panes, titles, file-type name and tag lookups.
#include <memory>

#include "doc_fixture.h"
#include "zvTextCtrl.h"

using namespace doctest;

namespace {

// ---- titles ----------------------------------------------------------------------

struct TitleCase {
    const char* title;
    const char* shown;
};

class DisplayTitle : public DocTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(DisplayTitle, ShowsWhatFollowsTheLastSlashOrLaterBar)
{
    zvDocument doc;
    doc.SetTitle(W(GetParam().title));
    EXPECT_EQ(W(GetParam().shown), doc.GetDisplayTitle());
}

INSTANTIATE_TEST_SUITE_P(Doc, DisplayTitle,
                         ::testing::Values(TitleCase{"/home/u/a|b/c.txt", "c.txt"},
                                           TitleCase{"x|y", "y"},
                                           TitleCase{"notes", "notes"},
                                           TitleCase{"", ""},
                                           TitleCase{"account|/srv/www/index.html", "index.html"},
                                           TitleCase{"/srv/a/b|c", "c"},
                                           TitleCase{"/home/u/dir/", ""},
                                           TitleCase{"/home/u/Ünïcødé ä.txt", "Ünïcødé ä.txt"}));

TEST_F(DocTest, RemoteDocumentWithoutAHubIsTitledLikeALocalOne)
{
    TestDoc doc;
    doc.m_remote = true;
    doc.SetTitle("acct|/var/www/site/page.php");
    EXPECT_EQ("page.php", doc.GetDisplayTitle());
}

// ---- file type name ----------------------------------------------------------

struct TypeCase {
    const char* file;
    const char* type;
};

class FileTypeName : public DocTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(FileTypeName, IsTheExtensionOrDefault)
{
    zvDocument doc;
    doc.SetFilename(W(GetParam().file), false);
    EXPECT_EQ(W(GetParam().type), doc.GetFileTypeName());
}

INSTANTIATE_TEST_SUITE_P(Doc, FileTypeName,
                         ::testing::Values(TypeCase{"/tmp/archive.tar.gz", "gz"},
                                           TypeCase{"/tmp/Makefile", "Default"},
                                           TypeCase{"", "Default"},
                                           TypeCase{"/tmp/dir.d/file", "Default"},
                                           TypeCase{"/tmp/page.HTML", "HTML"},
                                           TypeCase{"/tmp/trailing.", "Default"}));

// ---- tag lookups ---------------------------------------------------------------

// value, start line, start column, start flag, end line, end column, end flag;
// a record found tells its place in the start order as its value (here the
// value less one)
std::vector<zvTagRecord> Tags()
{
    return {
        {1, 2, 0, 1, 5, 3, 1},
        {2, 2, 10, 1, 3, 0, 1},
        {3, 2, 20, 0, 3, 8, 0},   // both flags clear: never found
        {4, 7, 4, 1, 9, 2, 1},
        {5, 7, 4, 1, 9, 2, 1},    // same columns as 4: the first wins
    };
}

struct TagCase {
    int64_t line;
    int32_t column;
    bool found;
    int64_t value;     // of the record found
    int64_t lineAfter; // the line argument after the call
};

class TagByStart : public DocTest, public ::testing::WithParamInterface<TagCase> {};

TEST_P(TagByStart, NearestFlaggedColumnOnTheLineOrTheNearestEarlierLine)
{
    TestDoc doc;
    doc.SetTags(Tags());
    const TagCase& c = GetParam();
    int64_t line = c.line;
    zvTagRecord record;
    EXPECT_EQ(c.found, doc.FindTagByStart(line, c.column, &record));
    if (c.found) {
        EXPECT_EQ(c.value, record.value + 1);
    }
    EXPECT_EQ(c.lineAfter, line);
}

INSTANTIATE_TEST_SUITE_P(Doc, TagByStart,
                         ::testing::Values(TagCase{2, 15, true, 2, 2},
                                           TagCase{2, 10, true, 2, 2},
                                           TagCase{2, 9, true, 1, 2},
                                           TagCase{2, 25, true, 2, 2},   // 3 is unflagged
                                           TagCase{4, 5, true, 1, 2},    // moves up to line 2
                                           TagCase{6, 30, true, 2, 2},
                                           TagCase{1, 50, false, 0, 1},  // nothing earlier
                                           TagCase{0, 0, false, 0, 0},
                                           TagCase{7, 3, false, 0, 7},   // on the line, all to the right
                                           TagCase{7, 4, true, 4, 7},    // tie: the first
                                           TagCase{100, 9, true, 4, 7}));

class TagByEnd : public DocTest, public ::testing::WithParamInterface<TagCase> {};

TEST_P(TagByEnd, OnlyTheExactEndLine)
{
    TestDoc doc;
    doc.SetTags(Tags());
    const TagCase& c = GetParam();
    int64_t line = c.line;
    zvTagRecord record;
    EXPECT_EQ(c.found, doc.FindTagByEnd(line, c.column, &record));
    if (c.found) {
        EXPECT_EQ(c.value, record.value + 1);
    }
    EXPECT_EQ(c.lineAfter, line);
}

INSTANTIATE_TEST_SUITE_P(Doc, TagByEnd,
                         ::testing::Values(TagCase{3, 5, true, 2, 3},
                                           TagCase{3, 10, true, 2, 3},   // 3 is unflagged
                                           TagCase{5, 3, true, 1, 5},
                                           TagCase{5, 2, false, 0, 5},
                                           TagCase{4, 50, false, 0, 4},  // no fallback
                                           TagCase{9, 2, true, 4, 9},
                                           TagCase{10, 2, false, 0, 10}));

TEST_F(DocTest, EmptyTagTableFindsNothing)
{
    TestDoc doc;
    int64_t line = 5;
    EXPECT_FALSE(doc.FindTagByStart(line, 0, nullptr));
    EXPECT_FALSE(doc.FindTagByEnd(line, 0, nullptr));
    EXPECT_EQ(5, line);
}

// ---- panes -------------------------------------------------------------------------
// The views here are the least ones that exist before the editing control:
// they hold each pane's segment and modified flag, and pane 1 exists while it
// has a control.

class Panes : public DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        doc_ = std::make_unique<TestDoc>();
        for (auto& v : views_) {
            v = std::make_unique<TestView>();
            v->Attach(doc_.get());
        }
    }
    void TearDown() override
    {
        for (auto& v : views_)
            v.reset();
        doc_.reset();
        DocTest::TearDown();
    }
    zvViewPane P(int view, int pane = 0) const { return zvViewPane{views_[view].get(), pane}; }

    std::unique_ptr<TestDoc> doc_;
    std::unique_ptr<TestView> views_[3];
    zvTextCtrl secondPaneCtrl_;
};

TEST_F(Panes, PaneListIsInViewOrderWithPaneOneOnlyWhileItHasAControl)
{
    std::vector<zvViewPane> all = doc_->GetPaneList();
    ASSERT_EQ(3u, all.size());
    EXPECT_TRUE(all[0] == P(0) && all[1] == P(1) && all[2] == P(2));

    views_[1]->GetPaneData(1).ctrl = &secondPaneCtrl_;
    all = doc_->GetPaneList();
    ASSERT_EQ(4u, all.size());
    EXPECT_TRUE(all[1] == P(1, 0) && all[2] == P(1, 1) && all[3] == P(2));

    const std::vector<zvViewPane> without = doc_->GetPaneList(P(1, 1));
    ASSERT_EQ(3u, without.size());
    EXPECT_TRUE(without[0] == P(0) && without[1] == P(1, 0) && without[2] == P(2));

    EXPECT_EQ(views_[0].get(), doc_->GetFirstView());
    EXPECT_EQ(3u, doc_->GetViews().size());
}

TEST_F(Panes, ADocumentWithoutViewsHasNoPanes)
{
    TestDoc doc;
    EXPECT_TRUE(doc.GetPaneList().empty());
    EXPECT_EQ(nullptr, doc.GetFirstView());
    EXPECT_TRUE(doc.WritePendingPaneEdits());
}

TEST_F(Panes, PendingEditsOfEveryPaneButTheExceptedOneAreWrittenBack)
{
    views_[0]->GetPaneData(0).modified = true;
    views_[2]->GetPaneData(0).modified = true;
    EXPECT_TRUE(doc_->WritePendingPaneEdits(P(0)));
    EXPECT_TRUE(views_[0]->GetPaneData(0).modified);   // the excepted pane keeps its edits
    EXPECT_FALSE(views_[2]->GetPaneData(0).modified);

    EXPECT_TRUE(doc_->WritePendingPaneEdits());
    EXPECT_FALSE(views_[0]->GetPaneData(0).modified);
}

TEST_F(Panes, EditRangeIsOrderedAndWritesBackTheOtherPanes)
{
    views_[0]->GetPaneData(0).modified = true;
    views_[1]->GetPaneData(0).modified = true;
    const zvEditRange r = doc_->MakeEditRange(P(0), 90, 40);
    EXPECT_EQ(40, r.start);
    EXPECT_EQ(90, r.end);
    EXPECT_EQ(views_[0].get(), r.view);
    EXPECT_EQ(0, r.pane);
    EXPECT_TRUE(views_[0]->GetPaneData(0).modified);
    EXPECT_FALSE(views_[1]->GetPaneData(0).modified);
}

TEST_F(Panes, MirroredTypingShiftsPanesBelowAndPatchesPanesHoldingTheEdit)
{
    Recorder recorder;
    zvMain frame;
    frame.m_testRecorder = &recorder;
    for (auto& v : views_)
        v->SetFrame(&frame);
    views_[0]->SetSegment(0, 0, 1000);         // the editing pane
    views_[1]->SetSegment(0, 5000, 9000);      // far below
    views_[1]->GetPaneData(0).firstLine = 300;
    views_[2]->SetSegment(0, 0, 2000);         // holds the edit
    views_[2]->GetPaneData(0).modified = true;

    const zvEditRange r = doc_->MakeEditRange(P(0), 100, 100);
    doc_->MirrorEdit(r, L"é", 1, 2, 0);

    EXPECT_EQ(5002, views_[1]->GetPaneData(0).segmentStart);
    EXPECT_EQ(9002, views_[1]->GetPaneData(0).segmentEnd);
    EXPECT_EQ(300, views_[1]->GetPaneData(0).firstLine);  // no line moved
    EXPECT_EQ(0, views_[2]->GetPaneData(0).segmentStart);
    EXPECT_EQ(2002, views_[2]->GetPaneData(0).segmentEnd);
    EXPECT_FALSE(views_[2]->GetPaneData(0).modified);
    EXPECT_EQ(1000, views_[0]->GetPaneData(0).segmentEnd); // the editing pane is the view's

    // One frame: folding after the quiet period, and the preview.
    EXPECT_TRUE(recorder.foldings.empty());
    ASSERT_EQ(1u, recorder.foldingChanges.size());
    EXPECT_EQ(views_[0].get(), recorder.foldingChanges[0]);
    ASSERT_EQ(1u, recorder.previewChanges.size());
}

TEST_F(Panes, MirroredLineEndMovesLinesBelowAndAsksForFoldingAtOnce)
{
    Recorder recorder;
    zvMain frame;
    zvMain otherFrame;
    Recorder otherRecorder;
    frame.m_testRecorder = &recorder;
    otherFrame.m_testRecorder = &otherRecorder;
    views_[0]->SetFrame(&frame);
    views_[1]->SetFrame(&otherFrame);
    views_[2]->SetFrame(&frame);
    views_[0]->SetSegment(0, 0, 1000);
    views_[1]->SetSegment(0, 1001, 3000);
    views_[1]->GetPaneData(0).firstLine = 40;
    views_[2]->SetSegment(0, 3000, 4000);      // wholly below as well
    views_[2]->GetPaneData(0).firstLine = 90;

    doc_->MirrorEdit(doc_->MakeEditRange(P(0), 1000, 1000), L"\n", 1, 1, 1);

    EXPECT_EQ(1002, views_[1]->GetPaneData(0).segmentStart);
    EXPECT_EQ(41, views_[1]->GetPaneData(0).firstLine);
    EXPECT_EQ(91, views_[2]->GetPaneData(0).firstLine);
    // Each frame once, folding now; the preview only through the editing one.
    ASSERT_EQ(1u, recorder.foldings.size());
    EXPECT_TRUE(recorder.foldings[0].second);
    ASSERT_EQ(1u, otherRecorder.foldings.size());
    EXPECT_TRUE(otherRecorder.foldings[0].second);
    EXPECT_EQ(1u, recorder.previewChanges.size());
    EXPECT_TRUE(otherRecorder.previewChanges.empty());
}

TEST_F(Panes, PanesBeforeTheEditAreLeftAlone)
{
    views_[1]->SetSegment(0, 0, 500);
    views_[1]->GetPaneData(0).firstLine = 0;
    views_[2]->SetSegment(0, 0, 600);   // ends exactly at a deletion's start
    doc_->MirrorEdit(doc_->MakeEditRange(P(0), 600, 700), L"", 0, -100, -2);
    EXPECT_EQ(500, views_[1]->GetPaneData(0).segmentEnd);
    EXPECT_EQ(600, views_[2]->GetPaneData(0).segmentEnd);
    EXPECT_EQ(0, views_[1]->GetPaneData(0).firstLine);
}

TEST_F(Panes, AdjustingAfterARewriteRereadsOverlappingPanesAndShiftsLaterLines)
{
    views_[1]->SetSegment(0, 0, 100);      // ends before the range
    views_[1]->GetPaneData(0).firstLine = 0;
    views_[2]->SetSegment(0, 150, 1000);   // overlaps [200, 300)
    views_[2]->GetPaneData(0).caretOffset = 500;
    views_[0]->GetPaneData(1).ctrl = &secondPaneCtrl_;
    views_[0]->SetSegment(1, 400, 800);    // starts after the range
    views_[0]->GetPaneData(1).firstLine = 10;

    doc_->AdjustOtherPanes(views_[0].get(), 0, 200, 300, 50, 3);

    EXPECT_EQ(100, views_[1]->GetPaneData(0).segmentEnd);
    EXPECT_EQ(0, views_[1]->GetPaneData(0).firstLine);
    EXPECT_EQ(150, views_[2]->GetPaneData(0).segmentStart);
    EXPECT_EQ(1050, views_[2]->GetPaneData(0).segmentEnd);
    EXPECT_EQ(550, views_[2]->GetPaneData(0).caretOffset);
    EXPECT_EQ(400, views_[0]->GetPaneData(1).segmentStart);  // bytes stay
    EXPECT_EQ(13, views_[0]->GetPaneData(1).firstLine);
}

TEST_F(Panes, AdjustingKeepsACaretBeforeTheRewrittenRange)
{
    views_[1]->SetSegment(0, 0, 1000);
    views_[1]->GetPaneData(0).caretOffset = 10;
    views_[2]->SetSegment(0, 0, 1000);
    views_[2]->GetPaneData(0).caretOffset = 220;   // inside a range that shrinks by 100
    doc_->AdjustOtherPanes(views_[0].get(), 0, 200, 400, -100, 0);
    EXPECT_EQ(10, views_[1]->GetPaneData(0).caretOffset);
    EXPECT_EQ(200, views_[2]->GetPaneData(0).caretOffset);
    EXPECT_EQ(900, views_[2]->GetPaneData(0).segmentEnd);
}

TEST_F(Panes, ARewriteRunningPastASegmentLeavesItItsSize)
{
    // A whole-file rewrite that grows the file by far more than a segment
    // holds must not grow the other panes' segments by the whole difference.
    views_[1]->SetSegment(0, 0, 1000);
    views_[2]->SetSegment(0, 500, 1500);
    doc_->AdjustOtherPanes(views_[0].get(), 0, 0, 4000, 3000, 0);
    EXPECT_EQ(1000, views_[1]->GetPaneData(0).segmentEnd);
    EXPECT_EQ(500, views_[2]->GetPaneData(0).segmentStart);
    EXPECT_EQ(1500, views_[2]->GetPaneData(0).segmentEnd);
}

} // namespace
