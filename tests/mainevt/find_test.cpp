// Find commands of the main frame on a real document: Find Next and
// Previous reach the active view and select the match, the selection is the
// search text, search requests are freed by the frame, the find dialogs
// open on the right page, and ctags failures are told.
#include <gtest/gtest.h>

#include "AppTestKit.h"

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <string>
#include <vector>

#include "Generated/zvConfig.h"
#include "TestEnv.h"
#include "zvxSettings.h"
#include "commands/zvCommandIds.h"
#include "main.h"
#include "mainEventTypes.h"
#include "mainFind.h"
#include "zvCtagEvents.h"
#include "zvDoc.h"
#include "zvDocManager.h"
#include "zvFindDialogs.h"
#include "zvFindReplace.h"
#include "zvView.h"
#include "zvx.h"

namespace {

// Answers every modal dialog at once and keeps the message boxes' texts.
class AnswerDialogs : public wxModalDialogHook {
public:
    AnswerDialogs() { Register(); }
    ~AnswerDialogs() override { Unregister(); }
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
            messages.push_back(box->GetMessage());
        else
            ++others;
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
    std::vector<wxString> messages;
    int others = 0;
};

// A request that tells when it is freed.
struct NotedRequest : FIND_REQUEST {
    explicit NotedRequest(bool* freed) : freed_(freed) {}
    ~NotedRequest() override { *freed_ = true; }
    bool* freed_;
};

struct NotedCtag : CTAG_EVENT {
    explicit NotedCtag(bool* freed) : freed_(freed) {}
    ~NotedCtag() override { *freed_ = true; }
    bool* freed_;
};

class FindTest : public zvtest::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        frame_ = app_->CreateMainWindow(true);
        ASSERT_NE(frame_, nullptr);
    }

    void TearDown() override
    {
        if (dlgFindandReplace* dialog = PeekFindReplaceDialog())
            dialog->Destroy();
        if (dlgHexFindReplace* dialog = PeekHexFindDialog())
            dialog->Destroy();
        Idle();
        AppFixture::TearDown();
    }

    zvView* Open(const std::string& name, const std::string& bytes)
    {
        const std::string path = dir_.file(name);
        zvtest::WriteFile(path, bytes);
        zvDocument* doc = manager_->OpenDocumentEx(wxString::FromUTF8(path), 0, 0, wxDOC_SILENT, false, true);
        if (!doc || doc->GetViews().empty())
            return nullptr;
        Idle();
        zvView* view = dynamic_cast<zvView*>(doc->GetFirstView());
        manager_->ActivateView(view, true);
        return view;
    }

    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame_);
        frame_->GetEventHandler()->ProcessEvent(event);
    }

    static std::pair<int64_t, int64_t> Selection(zvView* view)
    {
        return {view->GetSelectionStart(0), view->GetSelectionEnd(0)};
    }

    static wxString FindWhat() { return zvConfig::Get()->m_FindWhat; }

    zvMain* frame_ = nullptr;
};

using Range = std::pair<int64_t, int64_t>;

TEST_F(FindTest, NextAndPreviousSelectTheMatchesOfTheSelectedText)
{
    //                     0    5    10   15   20   25
    zvView* view = Open("words.txt", "alpha beta alpha gamma alpha\n");
    ASSERT_NE(view, nullptr);
    view->SetSelection(0, 5, true, true, false, false, false);

    // With nothing searched before, the selected "alpha" is the search text.
    Command(ID_FIND_NEXT);
    EXPECT_EQ(FindWhat(), "alpha");
    EXPECT_EQ(Selection(view), Range(11, 16));
    Command(ID_FIND_NEXT);
    EXPECT_EQ(Selection(view), Range(23, 28));
    // Past the last match the search starts again at the top.
    Command(ID_FIND_NEXT);
    EXPECT_EQ(Selection(view), Range(0, 5));
    // Backwards from the top: the last match.
    Command(ID_FIND_PREV);
    EXPECT_EQ(Selection(view), Range(23, 28));
    Command(ID_FIND_PREV);
    EXPECT_EQ(Selection(view), Range(11, 16));
}

TEST_F(FindTest, SelectedTextBecomesTheSearchTextOnlyWithTheSetting)
{
    zvView* view = Open("words.txt", "beta alpha beta alpha\n");
    ASSERT_NE(view, nullptr);
    zvConfig::Get()->m_FindWhat = "alpha";
    zvConfig::Get()->WriteValue("Find/Replace", "Find Selected", "false", false);
    view->SetSelection(0, 4, true, true, false, false, false);
    Command(ID_FIND_NEXT);
    EXPECT_EQ(Selection(view), Range(5, 10)) << "the last searched text, not the selection";
    EXPECT_EQ(FindWhat(), "alpha");

    zvConfig::Get()->WriteValue("Find/Replace", "Find Selected", "true", false);
    view->SetSelection(0, 4, true, true, false, false, false);
    Command(ID_FIND_NEXT);
    EXPECT_EQ(Selection(view), Range(11, 15)) << "the selected beta";
    EXPECT_EQ(FindWhat(), "beta");
}

TEST_F(FindTest, SelectVariantsExtendTheSelectionToTheMatch)
{
    zvView* view = Open("words.txt", "one two one two one\n");
    ASSERT_NE(view, nullptr);
    zvConfig::Get()->WriteValue("Find/Replace", "Find Selected", "false", false);
    zvConfig::Get()->m_FindWhat = "two";
    view->SetSelection(0, 3, true, true, false, false, false);
    Command(ID_FIND_NEXT_SELECT);
    EXPECT_EQ(Selection(view), Range(0, 7)) << "from the old selection start to the match end";

    view->SetSelection(16, 19, true, true, false, false, false);
    Command(ID_FIND_PREV_SELECT);
    EXPECT_EQ(Selection(view), Range(12, 19)) << "from the match start to the old selection end";
}

TEST_F(FindTest, NoMatchLeavesTheSelection)
{
    zvView* view = Open("words.txt", "alpha\n");
    ASSERT_NE(view, nullptr);
    zvConfig::Get()->WriteValue("Find/Replace", "Find Selected", "false", false);
    zvConfig::Get()->m_FindWhat = "omega";
    view->SetSelection(1, 2, true, true, false, false, false);
    Command(ID_FIND_NEXT);
    EXPECT_EQ(Selection(view), Range(1, 2));
    EXPECT_FALSE(frame_->GetFindEngine()->GetLastFound());
}

TEST_F(FindTest, RequestsAreFreedByTheFrameWhateverTheyAsk)
{
    Open("words.txt", "alpha\n");
    struct Case {
        int operation;
        bool queued;
    };
    const Case cases[] = {{0, false}, {0, true}, {1, true}, {3, false}, {77, true}};
    for (const Case& c : cases) {
        bool freed = false;
        auto* request = new NotedRequest(&freed);
        request->operation = c.operation;
        if (c.queued) {
            auto* event = new wxCommandEvent(EVT_START_FIND, frame_->GetId());
            event->SetClientObject(request);
            frame_->GetEventHandler()->QueueEvent(event);
            EXPECT_FALSE(freed);
            Idle();
        } else {
            wxCommandEvent event(EVT_START_FIND, frame_->GetId());
            event.SetClientObject(request);
            frame_->GetEventHandler()->ProcessEvent(event);
            EXPECT_EQ(event.GetClientObject(), nullptr);
        }
        EXPECT_TRUE(freed) << "operation " << c.operation << (c.queued ? " queued" : " sent");
        // No search in files runs yet, so none is left waiting.
        EXPECT_EQ(frame_->GetFindInFilesJob(), nullptr);
    }
    // An event without a record changes nothing.
    wxCommandEvent empty(EVT_START_FIND, frame_->GetId());
    frame_->GetEventHandler()->ProcessEvent(empty);
}

TEST_F(FindTest, DialogCommandsOpenTheirPageAndHideHides)
{
    struct Case {
        int command;
        int page;
    };
    const Case cases[] = {{wxID_FIND, 0}, {ID_FIND_IN_FILES, 1}, {wxID_REPLACE, 2}, {ID_REPLACE_IN_FILES, 3}};
    // Without a document the text dialog opens.
    for (const Case& c : cases) {
        Command(c.command);
        dlgFindandReplace* dialog = PeekFindReplaceDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(IsFindDialogShown());
        EXPECT_EQ(dialog->GetSelectedPage(), c.page);
        EXPECT_EQ(dialog->GetParent(), frame_);
        EXPECT_EQ(dialog->GetId(), 10000);
    }
    EXPECT_EQ(PeekHexFindDialog(), nullptr);
    frame_->RunFind(zvFIND_MODE_HIDE, false, wxString());
    EXPECT_FALSE(IsFindDialogShown());
    // The dialog is made once.
    dlgFindandReplace* first = PeekFindReplaceDialog();
    Command(wxID_FIND);
    EXPECT_EQ(PeekFindReplaceDialog(), first);
}

TEST_F(FindTest, FindTakesTheSelectionAsTheInitialText)
{
    zvView* view = Open("words.txt", "alpha beta\n");
    ASSERT_NE(view, nullptr);
    view->SetSelection(6, 10, true, true, false, false, false);
    Command(wxID_FIND);
    EXPECT_EQ(FindWhat(), "beta");
    EXPECT_TRUE(IsFindDialogShown());
    EXPECT_FALSE(PeekFindReplaceDialog()->HasWideRegexChoices());
}

TEST_F(FindTest, ActiveFileFolderBecomesTheInFilesFolderWithTheSetting)
{
    zvConfig::Get()->WriteValue("Find/Replace", "FIFUseActiveFilePath", "true", false);
    Open("words.txt", "alpha\n");
    Command(ID_FIND_IN_FILES);
    // The setting's member holds it; the save at exit writes it.
    const wxString folder = zvx_settings::ReadString(zvConfig::Get(), "Find/Replace", "FIF Directory");
    EXPECT_EQ(folder, wxString::FromUTF8(dir_.path()));
}

TEST_F(FindTest, CtagFailuresAreToldAndTheRecordFreed)
{
    AnswerDialogs answers;
    struct Case {
        int status;
        const char* message;
    };
    const Case cases[] = {{0, "Could not find TAG"},
                          {1, "CTAG File does not exist,check CTAG Options"},
                          {2, "Not opened tag file"},
                          {7, nullptr}};
    for (const Case& c : cases) {
        answers.messages.clear();
        bool freed = false;
        auto* record = new NotedCtag(&freed);
        record->status = c.status;
        auto* event = new wxCommandEvent(EVT_CTAG, frame_->GetId());
        event->SetClientObject(record);
        frame_->GetEventHandler()->QueueEvent(event);
        Idle();
        EXPECT_TRUE(freed);
        if (c.message) {
            ASSERT_EQ(answers.messages.size(), 1u) << c.status;
            EXPECT_EQ(answers.messages.front(), c.message);
        } else {
            EXPECT_TRUE(answers.messages.empty());
        }
    }
}

} // namespace
