// The main frame: which handler its event table gives a command, the status
// texts of an open document, and closing with unsaved edits.
//
// Each test makes a ZvxApp of its own (not run: no OnInit) that is the
// toolkit's application object while it lives, so the frames find it.
#include <gtest/gtest.h>

#include "AppTestKit.h"
#include "zvOpenFileEvent.h"

#include <wx/app.h>
#include <wx/docview.h>

#include <string>
#include <vector>

#include "Generated/zvConfig.h"
#include "TestEnv.h"
#include "commands/zvCommandIds.h"
#include "main.h"
#include "mainEventTypes.h"
#include "threads/SendMessage.h"
#include "util/zvCodePages.h"
#include "zvDoc.h"
#include "zvDocAsker.h"
#include "zvDocManager.h"
#include "zvView.h"
#include "zvx.h"

namespace {

wxString W(const std::string& s) { return wxString::FromUTF8(s); }

// Reads the frame's static table.
struct TableReader : zvMain {
    static const wxEventTable& Table() { return sm_eventTable; }
};

// The handlers that would see an event of the type and id, in table order.
std::vector<const wxEventTableEntry*> MatchingEntries(wxEventType type, int id)
{
    std::vector<const wxEventTableEntry*> found;
    for (const wxEventTableEntry* entry = TableReader::Table().entries; entry->m_fn; ++entry) {
        if (entry->m_eventType != type)
            continue;
        const bool matches = entry->m_id == wxID_ANY || (entry->m_lastId == wxID_ANY && entry->m_id == id) ||
                             (entry->m_lastId != wxID_ANY && id >= entry->m_id && id <= entry->m_lastId);
        if (matches)
            found.push_back(entry);
    }
    return found;
}

bool Names(const wxEventTableEntry* entry, wxObjectEventFunction handler)
{
    // Asked through the base class: a static table's functors are of several
    // method-functor types, not all of them wxObjectEventFunctor.
    return entry->m_fn->GetEvtMethod() == handler;
}

// Answers the save question with a fixed choice and counts the questions.
class SaveAnswer : public zvDocAsker {
public:
    int SaveChanges(const wxString& /*name*/, bool /*buttonFlag*/) override
    {
        ++asked;
        return answer;
    }
    int Message(const wxString& /*text*/, const wxString& /*caption*/, long /*style*/) override { return wxOK; }
    int answer = wxCANCEL;
    int asked = 0;
};

class FrameTest : public zvtest::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        previousAsker_ = zvDocument::SetAsker(&asker_);
    }

    void TearDown() override
    {
        manager_->CloseDocuments(true);
        zvDocument::SetAsker(previousAsker_);
        AppFixture::TearDown();
    }

    zvDocument* Open(const std::string& name, const std::string& bytes)
    {
        path_ = dir_.file(name);
        zvtest::WriteFile(path_, bytes);
        return manager_->OpenDocumentEx(W(path_), 0, 0, wxDOC_SILENT, false, true);
    }

    SaveAnswer asker_;
    zvDocAsker* previousAsker_ = nullptr;
    std::string path_;
};

// ---- event table --------------------------------------------------------------

struct Route {
    wxEventType type;
    int id;
    wxObjectEventFunction handler;
};

TEST(MainEventTable, CommandsReachTheirHandlers)
{
    // The catch-all command entry comes first for ids after it and always
    // passes the event on, so the entry after it decides.
    const Route routes[] = {
        {wxEVT_MENU, wxID_EXIT, wxCommandEventHandler(zvMain::OnExit)},
        {wxEVT_MENU, ID_NEXTWINDOW, wxCommandEventHandler(zvMain::OnNextWindow)},
        {wxEVT_MENU, ID_PREVWINDOW, wxCommandEventHandler(zvMain::OnPreviousWindow)},
        {wxEVT_MENU, ID_FILE_CONVERT_TOLF, wxCommandEventHandler(zvMain::OnConvertLineEnds)},
        {wxEVT_MENU, ID_FILE_SAVE_ALL, wxCommandEventHandler(zvMain::OnFileSaveAll)},
        {wxEVT_MENU, wxID_FILE5, wxCommandEventHandler(zvMain::OnRecentFile)},
        {wxEVT_MENU, ID_TOOLUSER25, wxCommandEventHandler(zvMain::OnRunUserTool)},
        {wxEVT_MENU, ID_VIEW_LIVE_PREVIEW_STYLE_DARK, wxCommandEventHandler(zvMain::OnViewLivePreviewStyleDark)},
        {wxEVT_MENU, 10005, wxCommandEventHandler(zvMain::OnTemplateSortAlphabetically)},
        {wxEVT_MENU, 10000, wxCommandEventHandler(zvMain::OnKillToolProcess)},
        {wxEVT_MENU, ID_TBGIT_STASH, wxCommandEventHandler(zvMain::OnGitStash)},
        {wxEVT_UPDATE_UI, ID_SELECT_ALL, wxUpdateUIEventHandler(zvMain::OnUpdateSelectAll)},
        {wxEVT_UPDATE_UI, ID_FILE_CONVERT_TOCR, wxUpdateUIEventHandler(zvMain::OnUpdateConvertLineEnds)},
        {wxEVT_UPDATE_UI, ID_TBGIT_PUSH, wxUpdateUIEventHandler(zvMain::OnUpdateGitPush)},
        {wxEVT_TIMER, 20504, wxTimerEventHandler(zvMain::OnAutoSaveTimer)},
        {wxEVT_TIMER, 17, wxTimerEventHandler(zvMain::OnProcessPollTimer)},
        {qrl_util::BUSY_END_EVENT, 0, wxCommandEventHandler(zvMain::OnBusyLevelMessage)},
        {EVT_MSG_60046, 0, wxCommandEventHandler(zvMain::OnMsg60046)},
    };
    for (const Route& route : routes) {
        std::vector<const wxEventTableEntry*> entries = MatchingEntries(route.type, route.id);
        if (!entries.empty() && Names(entries.front(), wxCommandEventHandler(zvMain::OnMenuCommand)))
            entries.erase(entries.begin());
        ASSERT_FALSE(entries.empty()) << "id " << route.id;
        EXPECT_TRUE(Names(entries.front(), route.handler)) << "id " << route.id;
    }
}

TEST(MainEventTable, UnknownCommandReachesOnlyTheCatchAll)
{
    const std::vector<const wxEventTableEntry*> entries = MatchingEntries(wxEVT_MENU, 29000);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(Names(entries.front(), wxCommandEventHandler(zvMain::OnMenuCommand)));
}

TEST_F(FrameTest, OpenFileRequestOpensTheFileAtItsLine)
{
    zvMain* frame = app_->CreateMainWindow(true);
    ASSERT_NE(frame, nullptr);
    const std::string path = dir_.file("request.txt");
    zvtest::WriteFile(path, "a\nb\nc\n");

    // As a second start hands it over: a queued event that owns its record.
    auto* record = new OPENFILE_EVENT;
    record->path = wxString::FromUTF8(path);
    record->line = 2;
    auto* event = new wxCommandEvent(zvEVT_OPEN_FILE, frame->GetId());
    event->SetClientObject(record);
    frame->GetEventHandler()->QueueEvent(event);
    Idle();

    ASSERT_EQ(manager_->GetDocuments().size(), 1u);
    EXPECT_EQ(manager_->FindDocumentByPath(wxString::FromUTF8(path), 2), manager_->GetDocuments().front());

    // A request without a record, or for a second time, opens nothing more.
    frame->GetEventHandler()->QueueEvent(new wxCommandEvent(zvEVT_OPEN_FILE, frame->GetId()));
    Idle();
    EXPECT_EQ(manager_->GetDocuments().size(), 1u);
}

TEST_F(FrameTest, ExitCommandClosesTheFrames)
{
    zvMain* frame = app_->CreateMainWindow(false);
    ASSERT_NE(frame, nullptr);
    wxCommandEvent exit(wxEVT_MENU, wxID_EXIT);
    frame->ProcessWindowEvent(exit);
    Idle();
    EXPECT_EQ(app_->GetMainFrameCount(), 0u);
}

TEST_F(FrameTest, BusyLevelMessageFollowsItsRule)
{
    zvMain* frame = app_->CreateMainWindow(false);
    ASSERT_NE(frame, nullptr);
    // The guard posts (0, 1) after its delay.
    const struct {
        int before, after;
    } cases[] = {{1, 0}, {2, 2}, {0, 0}};
    for (const auto& c : cases) {
        frame->SetBusyCount(c.before);
        const wxEventType type = qrl_util::BUSY_END_EVENT;
        ASSERT_TRUE(qrl_util::PostMessage(frame, &type, 0, 1));
        Idle();
        EXPECT_EQ(frame->GetBusyCount(), c.after) << "from " << c.before;
    }
}

// ---- autosave period ------------------------------------------------------------

TEST(AutoSavePeriod, StaysAPositivePeriodOfAtMostADay)
{
    const struct {
        int64_t minutes;
        int expected;
    } cases[] = {
        {5, 300000}, {10, 600000}, {1, 60000}, {0, 60000}, {-3, 60000},
        {1440, 86400000}, {36000, 86400000}, {INT64_MAX, 86400000}, {INT64_MIN, 60000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zvMain::AutoSavePeriodMs(c.minutes), c.expected) << c.minutes;
}

TEST_F(FrameTest, AutosaveTimerRunsWithTheSetting)
{
    zvConfig::Get()->m_AutoSaveTime = 0;
    zvMain* frame = app_->CreateMainWindow(false);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->GetAutoSaveTimer().IsRunning());
    EXPECT_EQ(frame->GetAutoSaveTimer().GetInterval(), 60000);
    EXPECT_EQ(frame->GetAutoSaveTimer().GetId(), 20504);
}

// ---- status bar ---------------------------------------------------------------------

TEST_F(FrameTest, StatusTextsOfAnOpenDocument)
{
    zvMain* frame = app_->CreateMainWindow(true);
    ASSERT_NE(frame, nullptr);
    zvDocument* doc = Open("crlf.txt", "one\r\ntwo\r\n");
    ASSERT_NE(doc, nullptr);
    zvView* view = doc->GetViews().front();
    frame->UpdateStatusBar(view);
    const StatusTexts& texts = frame->GetStatusTexts();
    EXPECT_TRUE(texts.document);
    EXPECT_EQ(texts.text[StatusTexts::Position], "Ln 1, Col 1, C0");
    EXPECT_EQ(texts.text[StatusTexts::Terminator], "CRLF");
    EXPECT_EQ(texts.text[StatusTexts::Encoding], GetEncodingDisplayName(doc->GetEncoding()));
    EXPECT_FALSE(texts.text[StatusTexts::Encoding].empty());
    EXPECT_EQ(texts.text[StatusTexts::Insert], "INS");
    EXPECT_EQ(texts.text[StatusTexts::ReadOnly], "R/W");
    EXPECT_EQ(texts.text[StatusTexts::Size], "Size: 10");
    EXPECT_TRUE(texts.text[StatusTexts::Modified].StartsWith("Mod: "));
    EXPECT_EQ(texts.text[StatusTexts::Message], "For Help, press F1");
    EXPECT_EQ(texts.text[StatusTexts::Carets], "");

    // Idle time writes what changed into the bar.
    Idle();
    EXPECT_TRUE(frame->GetShownStatusTexts() == texts);
    ASSERT_NE(frame->GetZvStatusBar(), nullptr);
    EXPECT_EQ(frame->GetZvStatusBar()->GetFieldsCount(), 11);
    EXPECT_EQ(frame->GetZvStatusBar()->GetStatusText(3), "CRLF");
    EXPECT_EQ(frame->GetZvStatusBar()->GetStatusText(8), "INS");
}

TEST(StatusWidths, FollowTheTexts)
{
    // 10 pixels per character; buttons 16 wide.
    const auto measure = [](const wxString& text) { return int(text.length()) * 10; };
    StatusTexts texts;
    std::vector<int> widths = zvMain::ComputeStatusWidths(texts, measure, 16);
    const std::vector<int> empty = {-1, 60, 0, 60, 60, 60, 60, 60, 28, 60, 60};
    EXPECT_EQ(widths, empty) << "empty fields: defaults, small ones widened, carets hidden";

    texts.text[StatusTexts::Message] = "a long message that takes the rest";
    texts.text[StatusTexts::Position] = "Ln 1, Col 1, C0";
    texts.text[StatusTexts::Carets] = "3 active carets";
    texts.text[StatusTexts::Terminator] = "LF";
    texts.text[StatusTexts::Encoding] = "UTF-8";
    texts.text[StatusTexts::Insert] = "INS";
    texts.text[StatusTexts::ReadOnly] = "R";
    widths = zvMain::ComputeStatusWidths(texts, measure, 16);
    EXPECT_EQ(widths[0], -1);
    EXPECT_EQ(widths[1], 170);
    EXPECT_EQ(widths[2], 170);
    EXPECT_EQ(widths[3], 60) << "40 is widened to 60";
    EXPECT_EQ(widths[4], 50 + 20 + 16);
    EXPECT_EQ(widths[8], 55);
    EXPECT_EQ(widths[9], 35) << "the toggle fields keep small widths";
}

// ---- closing ----------------------------------------------------------------------

TEST_F(FrameTest, CloseWithUnsavedEditAsksAndCancelKeepsEverything)
{
    zvMain* frame = app_->CreateMainWindow(true);
    ASSERT_NE(frame, nullptr);
    zvDocument* doc = Open("edit.txt", "text\n");
    ASSERT_NE(doc, nullptr);
    doc->Modify(true);

    asker_.answer = wxCANCEL;
    EXPECT_FALSE(frame->Close(false));
    Idle();
    EXPECT_EQ(asker_.asked, 1);
    EXPECT_EQ(app_->GetMainFrameCount(), 1u);
    EXPECT_FALSE(frame->IsClosed());
    ASSERT_EQ(manager_->GetDocuments().size(), 1u);
    EXPECT_TRUE(doc->IsModified());

    // No: the edit is dropped, the file stays as it was and the frame goes.
    asker_.answer = wxNO;
    EXPECT_TRUE(frame->Close(false));
    Idle();
    EXPECT_EQ(asker_.asked, 2);
    EXPECT_EQ(app_->GetMainFrameCount(), 0u);
    EXPECT_TRUE(manager_->GetDocuments().empty());
    EXPECT_EQ(zvtest::ReadFile(path_), "text\n");
}

} // namespace
