// The document object: what a new document takes from the settings, the
// save-point hook, creation flags, error reports and the hand-over of large
// files to the background content parser.
#include <wx/msgdlg.h>

#include <unistd.h>

#include "doc_fixture.h"
#include "zvDocAsker.h"

using namespace doctest;

namespace {

struct SettingsCase {
    const char* name;
    const char* settings;  // lines of the [Settings] group
    int32_t encoding;
    int32_t terminator;
};

class NewDocumentSettings : public DocTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(NewDocumentSettings, EncodingAndTerminatorComeFromTheSettings)
{
    const SettingsCase& c = GetParam();
    WriteSettings(std::string("[Settings]\nConfig Version=5\n") + c.settings);
    zvDocument doc;
    EXPECT_EQ(c.encoding, doc.GetEncoding());
    EXPECT_EQ(c.encoding, doc.GetFile().GetEncodingKind());  // mirrored in the working file
    EXPECT_EQ(c.terminator, doc.GetLineTerminator());
}

INSTANTIATE_TEST_SUITE_P(
    Doc, NewDocumentSettings,
    ::testing::Values(SettingsCase{"defaults", "", 4, 1},
                      SettingsCase{"utf16_crlf", "Default File Encoding=5\nDefault EOL=0\n", 5, 0},
                      SettingsCase{"utf32be_cr", "Default File Encoding=8\nDefault EOL=2\n", 8, 2},
                      SettingsCase{"zero_encoding_is_utf8", "Default File Encoding=0\n", 4, 1},
                      SettingsCase{"text_encoding_is_utf8", "Default File Encoding=abc\n", 4, 1},
                      // a terminator kind no scan knows would corrupt line ends
                      SettingsCase{"unknown_eol_is_lf", "Default EOL=7\n", 4, 1},
                      SettingsCase{"eol_4_is_lf", "Default EOL=4\n", 4, 1},
                      SettingsCase{"negative_eol_is_lf", "Default EOL=-1\n", 4, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- save-point hook ---------------------------------------------------------

TEST_F(DocTest, SaveGenerationCountsFromOneAndRestartsAfterAFullReset)
{
    zvDocument doc;
    EXPECT_EQ(1, doc.NextSaveGeneration());
    EXPECT_EQ(2, doc.NextSaveGeneration());
    EXPECT_EQ(3, doc.NextSaveGeneration());
    doc.ResetUndo(true);
    EXPECT_EQ(1, doc.NextSaveGeneration());
}

// ---- creation flags ------------------------------------------------------------

TEST_F(DocTest, NewDocumentStoresFormatAndOnlyTheChangeCheckFlagSetsTheMark)
{
    {
        TestDoc doc;
        doc.NewDocument(6, 2, ZV_DOC_NO_CHANGE_CHECKS | 0x1);
        EXPECT_EQ(6, doc.GetEncoding());
        EXPECT_EQ(6, doc.GetFile().GetEncodingKind());
        EXPECT_EQ(2, doc.GetLineTerminator());
        EXPECT_TRUE(doc.m_noChangeChecks);
    }
    {
        TestDoc doc;
        doc.NewDocument(4, 1, 0x1 | 0x4000 | 0x8000);
        EXPECT_FALSE(doc.m_noChangeChecks);
    }
    {
        // Flags without the bit leave an earlier mark as it was.
        TestDoc doc;
        doc.m_noChangeChecks = true;
        doc.NewDocument(4, 0, 0);
        EXPECT_TRUE(doc.m_noChangeChecks);
    }
}

// ---- error reports -------------------------------------------------------------

struct RecordingAsker : zvDocAsker {
    std::vector<std::pair<wxString, long>> shown;
    wxString caption;
    int Message(const wxString& text, const wxString& cap, long style) override
    {
        shown.emplace_back(text, style);
        caption = cap;
        return wxOK;
    }
};

class ShowErrorTest : public DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        previous_ = zvDocument::SetAsker(&asker_);
    }
    void TearDown() override
    {
        zvDocument::SetAsker(previous_);
        DocTest::TearDown();
    }
    RecordingAsker asker_;
    zvDocAsker* previous_ = nullptr;
};

TEST_F(ShowErrorTest, ShowsAnErrorBoxAndResetsTheHistoryOnlyWhenAsked)
{
    zvDocument doc;
    doc.NextSaveGeneration();
    doc.NextSaveGeneration();

    doc.ShowError("Could not write", false);
    ASSERT_EQ(1u, asker_.shown.size());
    EXPECT_EQ("Could not write", asker_.shown[0].first);
    EXPECT_EQ("Zavrine", asker_.caption);
    EXPECT_TRUE(asker_.shown[0].second & wxOK);
    EXPECT_TRUE(asker_.shown[0].second & wxICON_ERROR);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(3, doc.NextSaveGeneration());  // history untouched

    doc.ShowError("Half written", true);
    EXPECT_EQ(2u, asker_.shown.size());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(1, doc.NextSaveGeneration());  // history reset with the indicator
}

TEST_F(DocTest, ShowErrorWithoutADisplayDoesNotBlock)
{
    // No asker installed and no GUI application: the default answers at once.
    zvDocument doc;
    doc.ShowError("nobody reads this", false);
    SUCCEED();
}

// ---- accessors that touch the file ------------------------------------------

TEST_F(DocTest, FileLengthIsMinusOneWithoutAWorkingFile)
{
    zvDocument doc;
    EXPECT_EQ(-1, doc.GetFileLength());
    doc.ResetFileCache();  // nothing open: nothing happens
    EXPECT_EQ(-1, doc.GetFileLength());
    EXPECT_FALSE(doc.GetFile().Open(W(dir_.file("missing")).wc_str()));
    EXPECT_EQ(-1, doc.GetFileLength());
}

// ---- content parsing ---------------------------------------------------------

class ContentParsing : public DocTest {
protected:
    // A working file of the given size (sparse: only its length matters).
    void OpenWorkingFile(TestDoc& doc, int64_t size)
    {
        const std::string path = dir_.file("work-" + std::to_string(size));
        zvtest::WriteFile(path, "");
        ASSERT_EQ(0, truncate(path.c_str(), size));
        doc.m_workingFileName.Assign(W(path));
        ASSERT_TRUE(doc.GetFile().Open(W(path).wc_str()));
        ASSERT_EQ(size, doc.GetFileLength());
    }
    static void GiveIndex(TestDoc& doc)
    {
        doc.m_lineIndex.offsets = {0, 100, 200};
        doc.m_lineIndex.lineCount = 3;
        doc.m_lineIndex.step = 100;
    }
    Recorder recorder_;
    zvMain frame_;
};

struct ThresholdCase {
    int64_t size;
    bool parsed;
};

class ParsingThreshold : public ContentParsing, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(ParsingThreshold, ViewedFilesGoToTheParserFrom410000BytesWithoutALanguage)
{
    frame_.m_testRecorder = &recorder_;
    TestDoc doc;
    OpenWorkingFile(doc, GetParam().size);
    GiveIndex(doc);
    TestView view;
    view.SetFrame(&frame_);
    view.Attach(&doc);

    doc.StartContentParsing();
    EXPECT_EQ(GetParam().parsed ? 1u : 0u, recorder_.parses.size());
    EXPECT_EQ(GetParam().parsed, doc.GetLineIndex() == nullptr);
    // Folding is asked for in both cases.
    ASSERT_EQ(1u, recorder_.foldings.size());
    EXPECT_EQ(&doc, recorder_.foldings[0].first);
}

INSTANTIATE_TEST_SUITE_P(Doc, ParsingThreshold,
                         ::testing::Values(ThresholdCase{0, false}, ThresholdCase{409999, false},
                                           ThresholdCase{410000, true}, ThresholdCase{5000000, true}));

TEST_F(ContentParsing, RequestCarriesACopyOfWhatTheParserNeeds)
{
    frame_.m_testRecorder = &recorder_;
    TestDoc doc;
    OpenWorkingFile(doc, 500000);
    doc.SetEncoding(5);
    doc.m_lineTerminator = 0;
    doc.m_bomSize = 2;
    doc.m_language = 3;
    TestView view;
    view.SetFrame(&frame_);
    view.Attach(&doc);

    doc.StartContentParsing();
    ASSERT_EQ(1u, recorder_.parses.size());
    const zvParseRequest& r = recorder_.parses[0];
    EXPECT_EQ(W(dir_.file("work-500000")), r.path);
    EXPECT_EQ(2, r.bomSize);
    EXPECT_EQ(0, r.terminator);
    EXPECT_EQ(5, r.encoding);
    EXPECT_EQ(3, r.language);
}

TEST_F(ContentParsing, ADocumentWithoutViewsAlwaysEmptiesItsIndexForTheParser)
{
    TestDoc doc;
    OpenWorkingFile(doc, 10);
    GiveIndex(doc);
    doc.StartContentParsing();  // no view, no frame: nothing to ask, index emptied
    EXPECT_EQ(nullptr, doc.GetLineIndex());
    EXPECT_TRUE(doc.m_lineIndex.offsets.empty());
    EXPECT_EQ(0, doc.m_lineIndex.lineCount);
    EXPECT_EQ(1, doc.m_lineIndex.step);
}

TEST_F(ContentParsing, AViewedDocumentWithoutAFileKeepsItsIndex)
{
    frame_.m_testRecorder = &recorder_;
    TestDoc doc;
    GiveIndex(doc);
    TestView view;
    view.SetFrame(&frame_);
    view.Attach(&doc);
    doc.StartContentParsing();
    EXPECT_TRUE(recorder_.parses.empty());
    EXPECT_NE(nullptr, doc.GetLineIndex());
    EXPECT_EQ(1u, recorder_.foldings.size());
}

TEST_F(ContentParsing, TheFirstViewWithAFrameIsTheDocumentsFrame)
{
    TestDoc doc;
    EXPECT_EQ(nullptr, doc.GetMainFrame());
    TestView first;
    TestView second;
    first.Attach(&doc);
    second.Attach(&doc);
    EXPECT_EQ(nullptr, doc.GetMainFrame());
    second.SetFrame(&frame_);
    EXPECT_EQ(&frame_, doc.GetMainFrame());
}

// ---- backup events ---------------------------------------------------------------

TEST_F(DocTest, BackupEventsAreRoutedForAnyId)
{
    // Both event types reach the document's table whatever the id; with no
    // backup running the handlers have nothing to complete.
    zvDocument doc;
    wxCommandEvent done(EVT_BACKUP_DONE, -1);
    wxCommandEvent failed(EVT_BACKUP_FAILED, 1234);
    EXPECT_TRUE(doc.ProcessEvent(done));
    EXPECT_TRUE(doc.ProcessEvent(failed));
    wxCommandEvent other(wxEVT_BUTTON, -1);
    EXPECT_FALSE(doc.ProcessEvent(other));
}

TEST_F(DocTest, ClassInformationCreatesADocument)
{
    wxObject* object = wxCreateDynamicObject("zvDocument");
    ASSERT_NE(nullptr, object);
    EXPECT_NE(nullptr, dynamic_cast<zvDocument*>(object));
    EXPECT_TRUE(object->IsKindOf(wxCLASSINFO(wxDocument)));
    delete object;
}

} // namespace
