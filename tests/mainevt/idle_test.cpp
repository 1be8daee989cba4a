// The main frame's idle work and notifications: files changed on disk are
// noticed and reloaded or asked about, autosave saves what it may, worker
// notifications keep the thread states and free their records, and remote
// results free theirs whatever becomes of them.
#include <gtest/gtest.h>

#include "AppTestKit.h"

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/timer.h>

#include <string>
#include <thread>
#include <vector>

#include "Generated/zvConfig.h"
#include "TestEnv.h"
#include "commands/zvCommandIds.h"
#include "main.h"
#include "mainEventTypes.h"
#include "mainPayloads.h"
#include "threads/Threads.h"
#include "zvDoc.h"
#include "zvDocAsker.h"
#include "zvDocManager.h"
#include "zvTextCtrl.h"
#include "zvView.h"
#include "zvx.h"

namespace {

wxString W(const std::string& s) { return wxString::FromUTF8(s); }

// Answers every question with a fixed choice and keeps the texts.
class Asker : public zvDocAsker {
public:
    int Message(const wxString& text, const wxString& /*caption*/, long style) override
    {
        questions.push_back(text);
        if (style & wxYES_NO)
            return answer;
        return wxOK;
    }
    int SaveChanges(const wxString& /*name*/, bool /*buttonFlag*/) override { return wxNO; }
    wxString SaveAsPath(const wxString&, const wxString&, const wxString&, zvFileDialogOptions&) override
    {
        ++saveAsAsked;
        return wxString();
    }
    int answer = wxNO;
    std::vector<wxString> questions;
    int saveAsAsked = 0;
};

// Records that count their own deletion.
int g_freed = 0;
struct CountedThreadEvent : qrl::THREAD_EVENT {
    ~CountedThreadEvent() override { ++g_freed; }
};
struct CountedNetResult : qrl::NetEventData {
    ~CountedNetResult() override { ++g_freed; }
};
struct CountedLogLine : qrl::LoggingEventData {
    ~CountedLogLine() override { ++g_freed; }
};

// Sees the folding requests of a frame.
struct FoldingRecorder : zvMainTestRecorder {
    void CodeFolding(zvDocument* doc, bool) override { docs.push_back(doc); }
    std::vector<zvDocument*> docs;
};

// Reads the frame's static table, to send an event to the handler the table
// names for it.
struct TableReader : zvMain {
    static const wxEventTable& Table() { return sm_eventTable; }
};

void DispatchThroughTable(zvMain* frame, wxCommandEvent& event)
{
    for (const wxEventTableEntry* entry = TableReader::Table().entries; entry->m_fn; ++entry) {
        if (entry->m_eventType == event.GetEventType() && entry->m_id == event.GetId()) {
            (*entry->m_fn)(frame, event);
            return;
        }
    }
    FAIL() << "no table entry for id " << event.GetId();
}

class IdleTest : public zvtest::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        previousAsker_ = zvDocument::SetAsker(&asker_);
        g_freed = 0;
        frame_ = app_->CreateMainWindow(true);
        ASSERT_NE(frame_, nullptr);
        frame_->SetOutsideChangeInterval(0);
        config_ = zvConfig::Get();
        config_->m_MakeChangedFilesActive = true;
        config_->m_AutoFileChange = 2;
    }

    void TearDown() override
    {
        asker_.answer = wxNO;
        manager_->CloseDocuments(true);
        zvDocument::SetAsker(previousAsker_);
        AppFixture::TearDown();
    }

    zvDocument* Open(const std::string& name, const std::string& bytes)
    {
        const std::string path = dir_.file(name);
        zvtest::WriteFile(path, bytes);
        zvDocument* doc = manager_->OpenDocumentEx(W(path), 0, 0, wxDOC_SILENT, false, true);
        Idle();
        return doc;
    }

    void QueueToFrame(wxEvent* event) { frame_->GetEventHandler()->QueueEvent(event); }

    Asker asker_;
    zvDocAsker* previousAsker_ = nullptr;
    zvMain* frame_ = nullptr;
    zvConfig* config_ = nullptr;
};

// ---- files changed on disk ------------------------------------------------------

TEST_F(IdleTest, UnmodifiedDocumentChangedOnDiskIsReloadedWithoutQuestion)
{
    zvDocument* doc = Open("outside.txt", "one\n");
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetFileLength(), 4);

    zvtest::WriteFile(dir_.file("outside.txt"), "one\ntwo\nthree\n");
    Idle();

    EXPECT_TRUE(asker_.questions.empty());
    EXPECT_EQ(doc->GetFileLength(), 14) << "the new text is the document's";
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(IdleTest, ModifiedDocumentIsNeverReloadedWithoutAsking)
{
    zvDocument* doc = Open("edited.txt", "one\n");
    ASSERT_NE(doc, nullptr);
    doc->Modify(true);

    zvtest::WriteFile(dir_.file("edited.txt"), "changed elsewhere\n");
    asker_.answer = wxNO;
    Idle();

    ASSERT_FALSE(asker_.questions.empty()) << "the user is asked";
    EXPECT_TRUE(doc->IsModified()) << "No keeps the edits";
    EXPECT_EQ(doc->GetFileLength(), 4);
    const size_t asked = asker_.questions.size();
    Idle();
    EXPECT_EQ(asker_.questions.size(), asked) << "one change, one question";

    // A further change, and this time the user agrees.
    zvtest::WriteFile(dir_.file("edited.txt"), "changed elsewhere again\n");
    asker_.answer = wxYES;
    Idle();
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetFileLength(), 24);
}

TEST_F(IdleTest, SettingsDecideWhetherAndHowChangesAreNoticed)
{
    struct Case {
        bool makeActive;
        int32_t mode;
        int answer;
        bool asked;
        bool reloaded;
    };
    const Case cases[] = {
        {false, 2, wxYES, false, false},  // checks off: nothing noticed at idle time
        {true, 0, wxYES, false, false},   // mode 0: no idle check
        {true, 1, wxNO, true, false},     // mode 1: asked, No keeps the old text
        {true, 2, wxNO, false, true},     // other modes: reloaded at once
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        const std::string name = "case" + std::to_string(n++) + ".txt";
        zvDocument* doc = Open(name, "ab\n");
        ASSERT_NE(doc, nullptr);
        config_->m_MakeChangedFilesActive = c.makeActive;
        config_->m_AutoFileChange = c.mode;
        asker_.answer = c.answer;
        asker_.questions.clear();
        // A view whose editor holds the keyboard focus is passed over by
        // design (its activation checks the file); where the display gave
        // the new document the focus, the asking rows cannot be seen here.
        bool focused = false;
        for (wxView* v : doc->GetViews())
            if (zvView* view = dynamic_cast<zvView*>(v))
                if (zvTextCtrl* ctrl = view->GetActiveTextCtrl())
                    focused = focused || ctrl->HasFocus();
        if (focused && c.mode == 1) {
            manager_->CloseDocument(doc, true);
            Idle();
            continue;
        }
        zvtest::WriteFile(dir_.file(name), "abcdef\n");
        Idle();
        EXPECT_EQ(!asker_.questions.empty(), c.asked);
        EXPECT_EQ(doc->GetFileLength(), c.reloaded ? 7 : 3);
        manager_->CloseDocument(doc, true);
        Idle();
    }
}

TEST_F(IdleTest, ChecksRunAtMostOncePerInterval)
{
    zvDocument* doc = Open("slow.txt", "x\n");
    ASSERT_NE(doc, nullptr);
    frame_->SetOutsideChangeInterval(3600 * 1000);
    Idle();  // the first check runs now; the next not before an hour
    zvtest::WriteFile(dir_.file("slow.txt"), "xyz\n");
    Idle();
    EXPECT_EQ(doc->GetFileLength(), 2) << "a file share is not looked at on every idle event";
}

TEST_F(IdleTest, FileChangedByTheProgramIsAskedAbout)
{
    zvDocument* doc = Open("replaced.txt", "old\n");
    ASSERT_NE(doc, nullptr);
    config_->m_MakeChangedFilesActive = false;  // only the event looks
    zvtest::WriteFile(dir_.file("replaced.txt"), "new text\n");
    asker_.answer = wxYES;
    auto* event = new wxCommandEvent(EVT_CHECK_FILE_CHANGED);
    event->SetString(doc->GetFilename());
    QueueToFrame(event);
    Idle();
    EXPECT_EQ(asker_.questions.size(), 1u);
    EXPECT_EQ(doc->GetFileLength(), 9);
}

// ---- debounced code folding ---------------------------------------------------

TEST_F(IdleTest, FoldingIsRequestedOnceAfterQuietTime)
{
    zvDocument* doc = Open("fold.txt", "a\n");
    ASSERT_NE(doc, nullptr);
    zvView* view = dynamic_cast<zvView*>(manager_->GetCurrentView());
    ASSERT_NE(view, nullptr);
    FoldingRecorder recorder;
    frame_->m_testRecorder = &recorder;

    frame_->NoteViewChanged(view);
    Idle();
    EXPECT_TRUE(recorder.docs.empty()) << "not while typing goes on";
    EXPECT_TRUE(frame_->IsFoldingPending(view));

    std::this_thread::sleep_for(std::chrono::milliseconds(1050));
    Idle();
    ASSERT_EQ(recorder.docs.size(), 1u);
    EXPECT_EQ(recorder.docs.front(), doc);
    EXPECT_FALSE(frame_->IsFoldingPending(view));
    Idle();
    EXPECT_EQ(recorder.docs.size(), 1u);
    frame_->m_testRecorder = nullptr;
}

// ---- autosave -----------------------------------------------------------------

TEST_F(IdleTest, AutosaveSavesModifiedDocumentsWithAPath)
{
    config_->m_EnableAutoSave = true;
    config_->m_AutoSaveNewFiles = false;
    config_->m_AutoSaveTime = 0;  // clamped to a minute
    zvDocument* edited = Open("edited.txt", "text\n");
    zvDocument* untouched = Open("untouched.txt", "same\n");
    ASSERT_NE(edited, nullptr);
    ASSERT_NE(untouched, nullptr);
    edited->Modify(true);
    const wxDateTime before = wxFileName(W(dir_.file("untouched.txt"))).GetModificationTime();

    wxTimerEvent tick(frame_->GetAutoSaveTimer());
    frame_->ProcessWindowEvent(tick);

    EXPECT_FALSE(edited->IsModified());
    EXPECT_EQ(edited->GetSaveKind(), ZV_SAVE_NONE);
    EXPECT_EQ(wxFileName(W(dir_.file("untouched.txt"))).GetModificationTime(), before);
    EXPECT_EQ(asker_.saveAsAsked, 0);
    EXPECT_TRUE(frame_->GetAutoSaveTimer().IsRunning());
    EXPECT_EQ(frame_->GetAutoSaveTimer().GetInterval(), 60000) << "never faster than once a minute";
}

TEST_F(IdleTest, AutosaveOffOrOtherSavePendingSavesNothing)
{
    zvDocument* doc = Open("pending.txt", "text\n");
    ASSERT_NE(doc, nullptr);
    doc->Modify(true);
    wxTimerEvent tick(frame_->GetAutoSaveTimer());

    config_->m_EnableAutoSave = false;
    frame_->ProcessWindowEvent(tick);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(frame_->GetAutoSaveTimer().IsRunning()) << "the timer goes on";

    config_->m_EnableAutoSave = true;
    doc->SetSaveKind(ZV_SAVE_ORDINARY);
    frame_->ProcessWindowEvent(tick);
    EXPECT_TRUE(doc->IsModified());
    doc->SetSaveKind(ZV_SAVE_NONE);
}

// ---- worker notifications ----------------------------------------------------------

TEST_F(IdleTest, ThreadNotificationsKeepTheStatesAndFreeTheirRecords)
{
    const struct {
        int code;
        bool finished;
    } steps[] = {{qrl::THREAD_NOTIFY_STARTED, false}, {qrl::THREAD_NOTIFY_ENDED, true}};
    int expectedFreed = 0;
    for (const auto& step : steps) {
        auto* record = new CountedThreadEvent;
        record->id = "worker-1";
        record->kindNumber = 7;
        wxCommandEvent event(qrl::EVT_THREAD_NOTIFY, step.code);
        event.SetClientObject(record);
        DispatchThroughTable(frame_, event);
        EXPECT_EQ(g_freed, ++expectedFreed);
        EXPECT_EQ(event.GetClientObject(), nullptr);
        ASSERT_EQ(frame_->GetThreadStates().count("worker-1"), 1u);
        EXPECT_EQ(frame_->GetThreadStates().at("worker-1"), step.finished);
    }

    // Records of the wrong type, and none at all, are freed or ignored.
    for (int code : {qrl::THREAD_NOTIFY_STARTED, qrl::THREAD_NOTIFY_ENDED, qrl::THREAD_NOTIFY_COMMAND_STARTED,
                     qrl::THREAD_NOTIFY_COMMAND_DONE, qrl::THREAD_NOTIFY_COMMAND_CANCELLED}) {
        wxCommandEvent event(qrl::EVT_THREAD_NOTIFY, code);
        event.SetClientObject(new CountedNetResult);
        DispatchThroughTable(frame_, event);
        EXPECT_EQ(g_freed, ++expectedFreed) << code;
        wxCommandEvent empty(qrl::EVT_THREAD_NOTIFY, code);
        DispatchThroughTable(frame_, empty);
    }
    EXPECT_EQ(frame_->GetThreadStates().size(), 1u);
}

// ---- remote results ---------------------------------------------------------------

TEST_F(IdleTest, RemoteResultsForUnknownDocumentsAreFreed)
{
    const struct {
        int id;
        bool success;
    } cases[] = {{13014, false}, {13015, true}, {13015, false}};
    for (const auto& c : cases) {
        auto* result = new CountedNetResult;
        result->success = c.success;
        result->localFile = W(dir_.file("nowhere.txt"));
        result->remoteName = "sftp://host/nowhere.txt";
        auto* event = new wxCommandEvent(qrl::EVT_NET_RESULT, c.id);
        event->SetClientObject(result);
        QueueToFrame(event);
    }
    Idle();
    EXPECT_EQ(g_freed, 3);
    EXPECT_TRUE(manager_->GetDocuments().empty());
    EXPECT_TRUE(asker_.questions.empty()) << "an upload of no open document reports nothing";
}

TEST_F(IdleTest, FinishedDownloadOpensOneDocumentForItsRemoteName)
{
    const std::string local = dir_.file("download.txt");
    zvtest::WriteFile(local, "remote text\n");
    for (int round = 0; round < 2; ++round) {
        auto* result = new CountedNetResult;
        result->success = true;
        result->localFile = W(local);
        result->remotePath = "/home/u/download.txt";
        result->remoteName = "sftp://host/home/u/download.txt";
        result->account = "host";
        auto* event = new wxCommandEvent(qrl::EVT_NET_RESULT, 13014);
        event->SetClientObject(result);
        QueueToFrame(event);
        Idle();
    }
    EXPECT_EQ(g_freed, 2);
    ASSERT_EQ(manager_->GetDocuments().size(), 1u);
    auto* doc = dynamic_cast<zvDocument*>(manager_->GetDocuments().front());
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->IsRemote());
    EXPECT_EQ(doc->GetFilename(), "sftp://host/home/u/download.txt");
}

TEST_F(IdleTest, FailedUploadOfAnOpenDocumentIsReported)
{
    zvDocument* doc = Open("upload.txt", "text\n");
    ASSERT_NE(doc, nullptr);
    for (int round = 0; round < 2; ++round) {
        auto* result = new CountedNetResult;
        result->localFile = doc->GetTempFilePath();
        result->error = "550 Permission denied";
        auto* event = new wxCommandEvent(qrl::EVT_NET_RESULT, 13015);
        event->SetClientObject(result);
        QueueToFrame(event);
        Idle();
    }
    ASSERT_EQ(asker_.questions.size(), 2u) << "each failure is shown";
    EXPECT_NE(asker_.questions.back().Find("550 Permission denied"), wxNOT_FOUND);
    EXPECT_EQ(g_freed, 2);
}

TEST_F(IdleTest, ProtocolLogLinesAreDroppedWhenTheLogIsOff)
{
    auto* line = new CountedLogLine;
    line->text = "PASS secret";
    auto* event = new wxCommandEvent(qrl::EVT_NET_LOG);
    event->SetClientObject(line);
    QueueToFrame(event);
    Idle();
    EXPECT_EQ(g_freed, 1);
}

} // namespace
