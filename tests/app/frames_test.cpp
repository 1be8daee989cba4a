// The main-frame list, window placement, CreateMainWindow with its document
// templates, the application's command handlers and worker requests.
//
// The tests run inside the plain test application; each test makes a
// ZvxApp of its own (not run: no OnInit) and makes it the toolkit's
// application object while it lives, so that ZvxApp::Get() and the frames
// see it as they would in the program.
#include <gtest/gtest.h>

#include "AppTestKit.h"

#include "zvTextCtrl.h"

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/filefn.h>
#include <wx/filehistory.h>

#include <string>
#include <vector>

#include "Generated/zvConfig.h"
#include "TestEnv.h"
#include "commands/zvCommandIds.h"
#include "main.h"
#include "threads/SendMessage.h"
#include "zvDoc.h"
#include "zvDocManager.h"
#include "zvView.h"
#include "zvWelcomePage.h"
#include "zvx.h"

namespace {

wxString W(const std::string& s) { return wxString::FromUTF8(s); }

using Display = ZvxApp::DisplayArea;

// ---- window placement --------------------------------------------------------

struct FitCase {
    const char* name;
    wxRect saved;
    std::vector<Display> displays;
    wxRect expected;
};

TEST(FitWindowToDisplays, Table)
{
    const Display hd{wxRect(0, 0, 1920, 1080), true};
    // A desktop with a 30-pixel panel at the top.
    const Display panel{wxRect(0, 30, 1920, 1050), true};
    const Display left{wxRect(0, 0, 1280, 1024), false};
    const Display rightPrimary{wxRect(1280, 0, 1920, 1080), true};
    const Display narrow{wxRect(0, 0, 1000, 2000), true};
    const FitCase cases[] = {
        {"first start: -1 values give the default of the primary", wxRect(-1, -1, -1, -1), {hd},
         wxRect(240, 135, 1440, 810)},
        {"100 by 100 is never kept", wxRect(100, 100, 100, 100), {hd}, wxRect(240, 135, 1440, 810)},
        {"159 wide is too narrow", wxRect(100, 100, 159, 600), {hd}, wxRect(240, 135, 1440, 810)},
        {"smallest size inside a display is kept", wxRect(100, 100, 160, 120), {hd}, wxRect(100, 100, 160, 120)},
        {"a rectangle inside the display is kept", wxRect(100, 100, 800, 600), {hd}, wxRect(100, 100, 800, 600)},
        {"title bar under the panel moves down to the client area", wxRect(100, 10, 800, 600), {panel},
         wxRect(100, 30, 800, 600)},
        {"title bar 16 rows into the client area is reachable", wxRect(100, 14, 800, 600), {panel},
         wxRect(100, 14, 800, 600)},
        {"title bar above the display is moved onto it", wxRect(0, -40, 800, 600), {hd},
         wxRect(0, 0, 800, 600)},
        {"half off the right edge is cut at it", wxRect(1500, 10, 800, 600), {panel},
         wxRect(1500, 30, 420, 600)},
        {"cut below the smallest size gives the default", wxRect(1800, 100, 800, 600), {hd},
         wxRect(240, 135, 1440, 810)},
        {"exactly 64 percent visible is not enough", wxRect(-360, 0, 1000, 1000), {narrow},
         wxRect(0, 0, 1000, 1000)},
        {"64.1 percent rounds down and is not enough", wxRect(-359, 0, 1000, 1000), {narrow},
         wxRect(0, 0, 1000, 1000)},
        {"65 percent visible is kept", wxRect(-350, 0, 1000, 1000), {narrow}, wxRect(-350, 0, 1000, 1000)},
        {"kept on a secondary display", wxRect(1400, 100, 800, 600), {left, rightPrimary},
         wxRect(1400, 100, 800, 600)},
        {"off every display: default of the primary, not of display 0", wxRect(9000, 9000, 800, 600),
         {left, rightPrimary}, wxRect(1280 + 240, 135, 1440, 810)},
        {"no primary reported: display 0", wxRect(-1, -1, -1, -1), {left, {wxRect(1280, 0, 800, 600), false}},
         wxRect(160, 128, 960, 768)},
        {"no display at all: the smallest window at the origin", wxRect(-1, -1, -1, -1), {},
         wxRect(0, 0, 160, 120)},
        {"tiny display: default no smaller than 160 by 120", wxRect(-1, -1, -1, -1),
         {{wxRect(0, 0, 200, 150), true}}, wxRect(25, 18, 160, 120)},
        {"huge stored numbers do not overflow", wxRect(2147483000, 2147483000, 2147483000, 2147483000), {hd},
         wxRect(240, 135, 1440, 810)},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZvxApp::FitWindowToDisplays(c.saved, c.displays), c.expected);
    }
}

TEST(WindowStateKey, FramesTenAndAboveShareTheFirstKey)
{
    EXPECT_EQ(ZvxApp::GetWindowStateKey(0), "State");
    EXPECT_EQ(ZvxApp::GetWindowStateKey(1), "State1");
    EXPECT_EQ(ZvxApp::GetWindowStateKey(9), "State9");
    EXPECT_EQ(ZvxApp::GetWindowStateKey(10), "State");
}

// ---- the application object of a test ----------------------------------------

class AppTest : public zvtest::AppFixture {
protected:
    wxString Setting(const wxString& section, const wxString& key)
    {
        return zvConfig::Get()->ReadValue(section, key, "<none>", false);
    }

    std::string MakeFile(const std::string& name, const std::string& text)
    {
        const std::string path = dir_.file(name);
        zvtest::WriteFile(path, text);
        return path;
    }
};

TEST_F(AppTest, WithoutFramesEveryAccessorAnswersNothing)
{
    EXPECT_EQ(app_->GetMainFrame(), nullptr);
    EXPECT_EQ(app_->GetTopWindow(), nullptr);
    EXPECT_FALSE(app_->OpenRemoteFile("sftp://host/file"));
    EXPECT_EQ(app_->GetMainFrameIndex(nullptr), -1);
    EXPECT_EQ(app_->GetMainFrameCount(), 0u);
}

TEST_F(AppTest, FrameListKeepsCurrentEntryAndFallsBackToFirst)
{
    zvMain* a = app_->CreateMainWindow(false);
    zvMain* b = app_->CreateMainWindow(false);
    zvMain* c = app_->CreateMainWindow(false);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(app_->GetMainFrame(), c) << "a new window is made current";
    EXPECT_EQ(app_->GetTopWindow(), c);
    EXPECT_EQ(app_->GetMainFrameIndex(a), 0);
    EXPECT_EQ(app_->GetMainFrameIndex(b), 1);
    EXPECT_EQ(app_->GetMainFrameIndex(c), 2);

    app_->SetCurrentMainFrame(b);
    EXPECT_EQ(app_->GetMainFrame(), b);

    // A frame that is not listed leaves the current entry alone.
    zvMain unlisted;
    app_->SetCurrentMainFrame(&unlisted);
    EXPECT_EQ(app_->GetMainFrame(), b);
    app_->SetCurrentMainFrame(nullptr);
    EXPECT_EQ(app_->GetMainFrame(), b);

    // Removing the current frame: the first remaining one answers.
    app_->RemoveMainFrame(b);
    EXPECT_EQ(app_->GetMainFrameCount(), 2u);
    EXPECT_EQ(app_->GetMainFrame(), a);
    EXPECT_EQ(app_->GetMainFrameIndex(b), -1);
    EXPECT_EQ(app_->GetMainFrameIndex(c), 1);

    // A frame destroyed without the close path leaves the list by itself.
    a->Destroy();
    Idle();
    EXPECT_EQ(app_->GetMainFrameCount(), 1u);
    EXPECT_EQ(app_->GetMainFrame(), c);
    app_->RemoveMainFrame(nullptr);
    EXPECT_EQ(app_->GetMainFrameCount(), 1u);
}

TEST_F(AppTest, NumberingWritesTheFrameCount)
{
    zvMain* a = app_->CreateMainWindow(false);
    zvMain* b = app_->CreateMainWindow(false);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetFrameNumber(), -1);
    app_->NumberMainFrames();
    EXPECT_EQ(a->GetFrameNumber(), 0);
    EXPECT_EQ(b->GetFrameNumber(), 1);
    EXPECT_EQ(Setting("Settings", "MainWndCount"), "2");

    app_->RemoveMainFrame(a);
    app_->ResetMainFrameNumbers();
    EXPECT_EQ(b->GetFrameNumber(), -1);
    EXPECT_EQ(Setting("Settings", "MainWndCount"), "1");
}

TEST_F(AppTest, CreateMainWindowRegistersTemplatesOnceAndStoresPlacement)
{
    zvConfig::Get()->WriteValue("Settings", "State", "50|60|400|300", false);
    zvMain* first = app_->CreateMainWindow(false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetId(), 20001);
    // Run as root (as CI does) the title carries the administrator marker.
    EXPECT_TRUE(first->GetTitle().EndsWith("Zavrine")) << first->GetTitle();
    EXPECT_FALSE(first->IsShown());
    EXPECT_EQ(first->GetSize(), wxSize(400, 300));
    EXPECT_EQ(Setting("Settings", "State"), "50|60|400|300");

    struct Expected {
        const char* description;
        const char* docType;
        const char* viewType;
        wxClassInfo* docClass;
        wxClassInfo* viewClass;
        bool visible;
    };
    const Expected expected[] = {
        {"All Files", "Text Document", "Text View", wxCLASSINFO(zvDocument), wxCLASSINFO(zvView), true},
        {"Welcome page", "Welcome Page Document", "Welcome Page View", wxCLASSINFO(zvWelcomePageDoc),
         wxCLASSINFO(zvWelcomePageView), false},
        {"Remote Placeholder", "Remote Placeholder Document", "Remote Placeholder View",
         wxCLASSINFO(zvRemotePlaceholderDoc), wxCLASSINFO(zvRemotePlaceholderView), false},
    };
    const wxList& templates = manager_->GetTemplates();
    ASSERT_EQ(templates.GetCount(), 3u);
    size_t i = 0;
    for (wxObject* object : templates) {
        const wxDocTemplate* t = dynamic_cast<wxDocTemplate*>(object);
        ASSERT_NE(t, nullptr);
        const Expected& e = expected[i++];
        SCOPED_TRACE(e.description);
        EXPECT_EQ(t->GetDescription(), e.description);
        EXPECT_EQ(t->GetFileFilter(), "*");
        EXPECT_EQ(t->GetDocumentName(), e.docType);
        EXPECT_EQ(t->GetViewName(), e.viewType);
        EXPECT_EQ(t->GetDocClassInfo(), e.docClass);
        EXPECT_EQ(t->GetViewClassInfo(), e.viewClass);
        EXPECT_EQ(t->IsVisible(), e.visible);
    }
    EXPECT_NE(manager_->FindTemplate(wxCLASSINFO(zvWelcomePageDoc)), nullptr);

    // The second window: "State1" holds nothing, so it gets the default
    // rectangle of the primary display, which is stored back.
    zvMain* second = app_->CreateMainWindow(true);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->IsShown());
    EXPECT_EQ(manager_->GetTemplates().GetCount(), 3u) << "templates are registered once";
    const wxRect fitted = ZvxApp::FitWindowToDisplays(wxRect(-1, -1, -1, -1));
    EXPECT_EQ(Setting("Settings", "State1"),
              wxString::Format("%d|%d|%d|%d", fitted.x, fitted.y, fitted.width, fitted.height));

    // Closing every frame and making another one keeps the same templates.
    app_->RemoveMainFrame(first);
    app_->RemoveMainFrame(second);
    ASSERT_NE(app_->CreateMainWindow(false), nullptr);
    EXPECT_EQ(manager_->GetTemplates().GetCount(), 3u);
}

TEST_F(AppTest, RecentFilesLoadOnlyExistingInStoredOrder)
{
    const std::string one = MakeFile("one.txt", "1\n");
    const std::string three = MakeFile("three.txt", "3\n");
    wxArrayString stored;
    stored.push_back(W(one));
    stored.push_back(W(dir_.file("gone.txt")));
    stored.push_back(W(three));
    wxString text;
    SettingStringListToText(stored, text);
    zvConfig::Get()->WriteValue("Files", "Recent File List", text, false);
    wxArrayString remote;
    remote.push_back("acct|sftp://host/a");
    remote.push_back("no bar here");
    SettingStringListToText(remote, text);
    zvConfig::Get()->WriteValue("Settings", "RecentRemoteFiles", text, false);

    ASSERT_NE(app_->CreateMainWindow(false), nullptr);
    ASSERT_EQ(manager_->GetHistoryFilesCount(), 2u);
    EXPECT_EQ(manager_->GetHistoryFile(0), W(one));
    EXPECT_EQ(manager_->GetHistoryFile(1), W(three));
    ASSERT_EQ(manager_->GetRecentRemoteFileCount(), 1u);
    wxString display, account;
    manager_->GetRecentRemoteFile(0, display, account);
    EXPECT_EQ(display, "sftp://host/a");
    EXPECT_EQ(account, "acct");
}

TEST_F(AppTest, DocumentWindowBelongsToTheMainFrameAndClosesWithIt)
{
    zvMain* frame = app_->CreateMainWindow(true);
    ASSERT_NE(frame, nullptr);
    const std::string path = MakeFile("a.txt", "hello\nworld\n");
    zvDocument* doc = manager_->OpenDocumentEx(W(path), 0, 0, wxDOC_SILENT, false, true);
    ASSERT_NE(doc, nullptr);
    const std::vector<zvView*> views = doc->GetViews();
    ASSERT_EQ(views.size(), 1u);
    ASSERT_NE(views.front()->GetFrame(), nullptr);
    EXPECT_EQ(views.front()->GetFrame()->GetMDIParentFrame(), frame);
    // The pane shows the opened text, though the view was made before the file was read.
    ASSERT_NE(views.front()->GetPaneCtrl(0), nullptr);
    EXPECT_EQ(views.front()->GetPaneCtrl(0)->GetTextLength(), 12);
    EXPECT_EQ(manager_->FindDocumentByPath(W(path), 2), doc);
    EXPECT_EQ(manager_->FindDocumentByPath(W(path), 1), nullptr) << "the working file is another path";
    EXPECT_EQ(frame->GetActiveDocumentWindow(), views.front()->GetFrame());

    // Closing the frame closes its unmodified document and leaves the list.
    EXPECT_TRUE(frame->Close(false));
    Idle();
    EXPECT_EQ(app_->GetMainFrameCount(), 0u);
    EXPECT_TRUE(manager_->GetDocuments().empty());
    EXPECT_EQ(zvtest::ReadFile(path), "hello\nworld\n");
}

TEST_F(AppTest, ClosingTheDocumentWindowClosesItsViewAndDocument)
{
    zvMain* frame = app_->CreateMainWindow(true);
    ASSERT_NE(frame, nullptr);
    const std::string path = MakeFile("b.txt", "one\ntwo\n");
    zvDocument* doc = manager_->OpenDocumentEx(W(path), 0, 0, wxDOC_SILENT, false, true);
    ASSERT_NE(doc, nullptr);
    zvMDIChildFrame* window = doc->GetViews().front()->GetFrame();
    ASSERT_NE(window, nullptr);

    // The user closes the document window: the view and its document go
    // with it, and closing the main frame afterwards finds nothing stale.
    EXPECT_TRUE(window->Close(false));
    Idle();
    EXPECT_TRUE(manager_->GetDocuments().empty());
    EXPECT_TRUE(frame->Close(false));
    Idle();
    EXPECT_EQ(app_->GetMainFrameCount(), 0u);
    EXPECT_EQ(zvtest::ReadFile(path), "one\ntwo\n");
}

TEST_F(AppTest, CloseAllExceptKeepsOnlyTheCurrentDocument)
{
    ASSERT_NE(app_->CreateMainWindow(true), nullptr);
    zvDocument* a = manager_->OpenDocumentEx(W(MakeFile("a.txt", "a\n")), 0, 0, wxDOC_SILENT, false, true);
    zvDocument* b = manager_->OpenDocumentEx(W(MakeFile("b.txt", "b\n")), 0, 0, wxDOC_SILENT, false, true);
    zvDocument* c = manager_->OpenDocumentEx(W(MakeFile("c.txt", "c\n")), 0, 0, wxDOC_SILENT, false, true);
    ASSERT_TRUE(a && b && c);
    manager_->ActivateView(b->GetViews().front(), true);
    ASSERT_EQ(manager_->GetCurrentDocument(), b);

    wxCommandEvent command(wxEVT_MENU, ID_FILE_CLOSEALL_EXCEPT);
    app_->ProcessEvent(command);
    ASSERT_EQ(manager_->GetDocuments().GetCount(), 1u);
    EXPECT_EQ(manager_->GetDocuments().GetFirst()->GetData(), b);

    // Only the current document open: nothing to close.
    app_->ProcessEvent(command);
    EXPECT_EQ(manager_->GetDocuments().GetCount(), 1u);
}

TEST_F(AppTest, CommandWithoutFrameLeavesNoHiddenFrameWhenItFails)
{
    // The third recent file does not exist: a hidden frame is made for the
    // command and closed again.
    wxCommandEvent recent(wxEVT_MENU, wxID_FILE3);
    app_->ProcessEvent(recent);
    Idle();
    EXPECT_EQ(app_->GetMainFrameCount(), 0u);

    // New succeeds: the frame made for it is shown and holds the new document.
    wxCommandEvent newFile(wxEVT_MENU, wxID_NEW);
    app_->ProcessEvent(newFile);
    Idle();
    ASSERT_EQ(app_->GetMainFrameCount(), 1u);
    EXPECT_TRUE(app_->GetMainFrame()->IsShown());
    EXPECT_EQ(manager_->GetDocuments().GetCount(), 1u);

    wxUpdateUIEvent update(ID_FILE_CLOSEALL_EXCEPT);
    app_->ProcessEvent(update);
    EXPECT_TRUE(update.GetEnabled());
}

// ---- worker requests -------------------------------------------------------------

struct ExecuteCase {
    const char* name;
    int kind;
    std::string command;
    long exitCode;
    std::vector<wxString> output;
    std::vector<wxString> errors;
};

TEST_F(AppTest, ExecuteRequestRunsWithoutShell)
{
    const std::string marker = dir_.file("marker");
    const ExecuteCase cases[] = {
        {"kind 1 captures both streams", 1, "sh -c 'echo out; echo err >&2; exit 3'", 3, {"out"}, {"err"}},
        {"kind 0 leaves the error list alone", 0, "sh -c 'echo out; echo err >&2'", 0, {"out"}, {"keep"}},
        {"a missing program", 1, "no-such-program-zvx-test", -1, {}, {"keep"}},
        {"an empty command", 1, "", -1, {}, {"keep"}},
        {"separators are plain text", 1, "echo a;touch " + marker, 0, {W("a;touch " + marker)},
         {}},
    };
    for (const ExecuteCase& c : cases) {
        SCOPED_TRACE(c.name);
        ZvxApp::ExecuteRequest request;
        request.command = W(c.command);
        if (c.errors == std::vector<wxString>{"keep"})
            request.errors.push_back("keep");
        const int64_t result = qrl_util::SendMessage(app_, 60049, c.kind, reinterpret_cast<int64_t>(&request),
                                                     false);
        EXPECT_EQ(request.exitCode, c.exitCode);
        EXPECT_EQ(result, c.exitCode);
        EXPECT_EQ(std::vector<wxString>(request.output.begin(), request.output.end()), c.output);
        EXPECT_EQ(std::vector<wxString>(request.errors.begin(), request.errors.end()), c.errors);
    }
    EXPECT_FALSE(zvtest::Exists(marker));
}

TEST_F(AppTest, FindProgramRequest)
{
    ZvxApp::FindProgramRequest found{"sh", ""};
    qrl_util::SendMessage(app_, 60061, 0, reinterpret_cast<int64_t>(&found), false);
    EXPECT_TRUE(found.path.EndsWith("/sh")) << found.path;
    ZvxApp::FindProgramRequest missing{"no-such-program-zvx-test", "stale"};
    qrl_util::SendMessage(app_, 60061, 0, reinterpret_cast<int64_t>(&missing), false);
    EXPECT_TRUE(missing.path.empty());
}

TEST_F(AppTest, DefaultApplicationRefusesWithoutStarting)
{
    const std::string withExt = MakeFile("x.txt", "x");
    const std::string noExt = MakeFile("plain", "x");
    EXPECT_FALSE(app_->OpenWithDefaultApplication(W(withExt), false));
    EXPECT_FALSE(app_->OpenWithDefaultApplication(W(dir_.file("missing.txt")), true));
    EXPECT_FALSE(app_->OpenWithDefaultApplication(W(noExt), true));
}

TEST_F(AppTest, JsonOptionsAndWorkingDirectory)
{
    zvConfig::Get()->WriteValue("Settings", "Json Strict Parse", "false", false);
    zvConfig::Get()->WriteValue("Settings", "Json AutoParse Threshold", "500", false);
    SyncJsonOptions(true);
    EXPECT_TRUE(GetJsonOptions().autoParse);
    EXPECT_FALSE(GetJsonOptions().strictParse);
    EXPECT_EQ(GetJsonOptions().autoParseThreshold, 500);
    // A hand-edited threshold that is no number or below 0 is not used as given.
    for (const char* damaged : {"abc", "-5", "99999999999"}) {
        zvConfig::Get()->WriteValue("Settings", "Json AutoParse Threshold", damaged, false);
        SyncJsonOptions(true);
        EXPECT_EQ(GetJsonOptions().autoParseThreshold, zvConfig::Get()->m_JsonAutoParseThreshold) << damaged;
        EXPECT_GE(GetJsonOptions().autoParseThreshold, 0) << damaged;
    }
    GetJsonOptions().autoParseOnSave = false;
    GetJsonOptions().autoParseThreshold = 300;
    SyncJsonOptions(false);
    EXPECT_EQ(Setting("Settings", "Json AutoParse On Save"), "false");
    // A save of the whole store keeps them.
    zvConfig::Get()->SaveAll();
    EXPECT_EQ(Setting("Settings", "Json AutoParse On Save"), "false");
    EXPECT_EQ(Setting("Settings", "Json AutoParse Threshold"), "300");
    GetJsonOptions() = zvJsonOptions();

    const wxString before = wxGetCwd();
    EXPECT_FALSE(ChangeWorkingDirectory(nullptr));
    EXPECT_FALSE(ChangeWorkingDirectory(L""));
    EXPECT_FALSE(ChangeWorkingDirectory(W(dir_.file("missing")).wc_str()));
    EXPECT_TRUE(ChangeWorkingDirectory(W(dir_.path()).wc_str()));
    EXPECT_EQ(wxGetCwd(), W(dir_.path()));
    wxSetWorkingDirectory(before);
}

} // namespace
