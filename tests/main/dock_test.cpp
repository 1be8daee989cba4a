// The main frame's docking panes: the panes a frame makes, the View commands
// that show and hide them with their check marks, the layout stored per pane
// and for the whole frame, and stored layouts that cannot be read.
#include <gtest/gtest.h>

#include "AppTestKit.h"

#include <wx/app.h>
#include <wx/aui/aui.h>
#include <wx/listctrl.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Generated/zvConfig.h"
#include "commands/zvCommandIds.h"
#include "main.h"
#include "threads/SendMessage.h"
#include "zvxSettings.h"

namespace {

wxString W(const std::string& s) { return wxString::FromUTF8(s); }

class DockTest : public zvtest::AppFixture {
protected:
    zvMain* MakeFrame()
    {
        zvMain* frame = app_->CreateMainWindow(true);
        Idle();
        return frame;
    }

    // The check mark the frame gives a View command.
    static bool Checked(zvMain* frame, int id)
    {
        wxUpdateUIEvent event(id);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
        return event.GetChecked();
    }

    static void Command(zvMain* frame, int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
    }

    static wxAuiPaneInfo& Pane(zvMain* frame, const wxString& name) { return frame->GetAuiManager().GetPane(name); }

    static wxString StoredPane(const wxString& name)
    {
        return zvConfig::Get()->ReadValue("Dockable Windows", name, wxString(), true);
    }

    static void StoreLayout(const wxString& key, const wxString& text)
    {
        zvx_settings::WriteString(zvConfig::Get(), "Settings", key, text);
    }
};

// The panes every frame has, with their captions, and the windows behind them.
TEST_F(DockTest, FrameMakesEveryPaneUnderItsName)
{
    zvMain* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    const struct {
        const char* name;
        const char* caption;
    } panes[] = {{"Bookmark Viwer", "Bookmark Viewer"},
                 {"Output Window", "Output Window"},
                 {"Clipboard History", "Clipboard History"},
                 {"Tag List", "TagList"},
                 {"XML Manager", "XML Manager"},
                 {"JSON Manager", "JSON Manager"},
                 {"Script List", "Script List"},
                 {"Tool Process List", "Process List"},
                 {"ASCII Table", "ASCII Table"},
                 {"Macro List", "Macro List"},
                 {"Template List", "Template List"},
                 {"Function List", "Function List"},
                 {"Workspace Manager", "File View"},
                 {"Git Shell", "Git Shell"},
                 {"Git Branch Manager", "Git Branch Manager"}};
    for (const auto& expected : panes) {
        SCOPED_TRACE(expected.name);
        const wxAuiPaneInfo& pane = Pane(frame, expected.name);
        ASSERT_TRUE(pane.IsOk());
        // A floating pane's window sits in its own small frame.
        if (!pane.IsFloating())
            EXPECT_EQ(pane.window->GetParent(), frame);
        // The default layout gives the captions its own texts.
        EXPECT_EQ(pane.caption, expected.caption);
    }
    // The documents fill the centre.
    const wxAuiPaneInfo& documents = Pane(frame, "mdiclient");
    ASSERT_TRUE(documents.IsOk());
    EXPECT_EQ(documents.window, frame->GetClientWindow());
    EXPECT_TRUE(documents.IsShown());
    EXPECT_EQ(documents.dock_direction, wxAUI_DOCK_CENTER);

    wxAuiNotebook* files = frame->GetFileViewNotebook();
    ASSERT_NE(files, nullptr);
    ASSERT_EQ(files->GetPageCount(), 4u);
    const char* pages[] = {"Project", "Open", "Places", "Lists"};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(files->GetPageText(i), pages[i]);
    // The lists switch to list view once they are panes.
    EXPECT_TRUE(frame->GetToolProcessList()->HasFlag(wxLC_LIST));
    EXPECT_TRUE(frame->GetMacroList()->HasFlag(wxLC_LIST));
}

// First start: only the File View is out; the output window and the
// function list sit collapsed (unchecked, brought out by their command).
TEST_F(DockTest, FirstStartShowsTheDefaultLayout)
{
    zvMain* frame = MakeFrame();
    EXPECT_TRUE(frame->IsPaneShown("Workspace Manager"));
    EXPECT_TRUE(Checked(frame, ID_PRJFRAME));
    for (const char* name : {"Output Window", "Function List"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(frame->IsPaneAutoHidden(name));
        EXPECT_FALSE(frame->IsPaneShown(name));
    }
    EXPECT_FALSE(Checked(frame, CG_ID_VIEW_FUNCLIST));
    for (const char* name : {"Bookmark Viwer", "Clipboard History", "Tag List", "XML Manager", "JSON Manager",
                             "Script List", "Tool Process List", "ASCII Table", "Macro List", "Template List",
                             "Git Shell", "Git Branch Manager"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(frame->IsPaneShown(name));
        EXPECT_FALSE(frame->IsPaneAutoHidden(name));
    }
}

// Each View command shows its hidden pane and hides it again; the check
// mark follows, and hiding stores the pane's layout.
TEST_F(DockTest, ViewCommandsToggleTheirPanes)
{
    zvMain* frame = MakeFrame();
    const struct {
        int id;
        const char* pane;
    } commands[] = {{CG_ID_VIEW_CLIPLIST, "Clipboard History"}, {ID_ASCII_TABLE, "ASCII Table"},
                    {CG_ID_VIEW_TAGLIST, "Tag List"},           {CG_ID_VIEW_SCRIPTLIST, "Script List"},
                    {CG_ID_VIEW_MACROLIST, "Macro List"},       {CG_ID_VIEW_PROCESSLIST, "Tool Process List"},
                    {CG_ID_VIEW_BOOKLIST, "Bookmark Viwer"},    {CG_ID_VIEW_XMLMANAGER, "XML Manager"},
                    {ID_VIEW_JSON_MANAGER, "JSON Manager"},     {ID_VIEW_GITSHELL, "Git Shell"}};
    for (const auto& c : commands) {
        SCOPED_TRACE(c.pane);
        ASSERT_FALSE(frame->IsPaneShown(c.pane));
        EXPECT_FALSE(Checked(frame, c.id));
        Command(frame, c.id);
        EXPECT_TRUE(frame->IsPaneShown(c.pane));
        EXPECT_TRUE(Pane(frame, c.pane).window->IsShown());
        EXPECT_TRUE(Checked(frame, c.id));
        EXPECT_TRUE(StoredPane(c.pane).empty());
        Command(frame, c.id);
        EXPECT_FALSE(frame->IsPaneShown(c.pane));
        EXPECT_FALSE(Checked(frame, c.id));
        EXPECT_TRUE(StoredPane(c.pane).StartsWith("name=" + W(c.pane) + ";"));
    }
    // The File View is shown at first: its command hides it.
    Command(frame, ID_PRJFRAME);
    EXPECT_FALSE(frame->IsPaneShown("Workspace Manager"));
    EXPECT_FALSE(Checked(frame, ID_PRJFRAME));
}

// A collapsed pane is only brought out: nothing is stored or read.
TEST_F(DockTest, CollapsedPaneIsBroughtOutWithoutStoredLayout)
{
    zvMain* frame = MakeFrame();
    ASSERT_TRUE(frame->IsPaneAutoHidden("Function List"));
    Command(frame, CG_ID_VIEW_FUNCLIST);
    EXPECT_TRUE(frame->IsPaneShown("Function List"));
    EXPECT_FALSE(frame->IsPaneAutoHidden("Function List"));
    EXPECT_TRUE(Checked(frame, CG_ID_VIEW_FUNCLIST));
    EXPECT_TRUE(StoredPane("Function List").empty());
    EXPECT_TRUE(frame->IsFunctionListShown());
    // Out of the edge it toggles like any pane.
    Command(frame, CG_ID_VIEW_FUNCLIST);
    EXPECT_FALSE(frame->IsPaneShown("Function List"));
    EXPECT_FALSE(StoredPane("Function List").empty());
}

// Hiding and showing again puts the pane back where it was, floating
// included, even when its description changed in between.
TEST_F(DockTest, ShownAgainWhereItWasHidden)
{
    zvMain* frame = MakeFrame();
    Command(frame, CG_ID_VIEW_TAGLIST);
    Pane(frame, "Tag List").Float().FloatingPosition(120, 140).FloatingSize(333, 222);
    frame->UpdateDocking();
    Idle();
    Command(frame, CG_ID_VIEW_TAGLIST);
    ASSERT_FALSE(frame->IsPaneShown("Tag List"));
    Pane(frame, "Tag List").Dock().Left().FloatingSize(10, 10);
    Command(frame, CG_ID_VIEW_TAGLIST);
    const wxAuiPaneInfo& pane = Pane(frame, "Tag List");
    EXPECT_TRUE(pane.IsShown());
    EXPECT_TRUE(pane.IsFloating());
    EXPECT_EQ(pane.floating_size, wxSize(333, 222));
}

// The output window's own show and hide (used when output is written).
TEST_F(DockTest, OutputWindowShownAndHiddenByRequest)
{
    zvMain* frame = MakeFrame();
    frame->ShowOutputWindow(true);
    EXPECT_TRUE(frame->IsPaneShown("Output Window"));
    EXPECT_FALSE(frame->IsPaneAutoHidden("Output Window"));
    frame->ShowOutputWindow(false);
    EXPECT_FALSE(frame->IsPaneShown("Output Window"));
    EXPECT_FALSE(StoredPane("Output Window").empty());
}

// The branch manager is made dockable on every side when first shown.
TEST_F(DockTest, BranchManagerBecomesDockableWhenShown)
{
    zvMain* frame = MakeFrame();
    ASSERT_FALSE(Pane(frame, "Git Branch Manager").IsLeftDockable());
    Command(frame, ID_VIEW_GITBRANCHMANAGER);
    const wxAuiPaneInfo& pane = Pane(frame, "Git Branch Manager");
    EXPECT_TRUE(pane.IsShown());
    EXPECT_TRUE(pane.IsLeftDockable() && pane.IsRightDockable() && pane.IsTopDockable() && pane.IsBottomDockable());
    EXPECT_TRUE(pane.HasPinButton());
    EXPECT_TRUE(Checked(frame, ID_VIEW_GITBRANCHMANAGER));

    // A reset that is not applied changes nothing; an applied one hides both.
    Command(frame, ID_VIEW_GITSHELL);
    frame->ResetGitPanes(false);
    EXPECT_TRUE(frame->IsPaneShown("Git Branch Manager"));
    EXPECT_TRUE(frame->IsPaneShown("Git Shell"));
    frame->ResetGitPanes(true);
    EXPECT_FALSE(frame->IsPaneShown("Git Branch Manager"));
    EXPECT_FALSE(frame->IsPaneShown("Git Shell"));
    EXPECT_TRUE(Pane(frame, "Git Branch Manager").IsFloating());
}

// A worker's request to show the Git shell: the waiting sender is always
// released, and a posted request is taken over by the frame.
TEST_F(DockTest, GitShellRequestFromAWorkerIsAnswered)
{
    zvMain* frame = MakeFrame();
    std::atomic<bool> finished{false};
    std::atomic<int64_t> answer{-1};
    std::thread worker([&] {
        answer = qrl_util::SendMessage(frame, 60039, 0, 0, true);
        finished = true;
    });
    for (int i = 0; i < 5000 && !finished; ++i) {
        Idle();
        wxMilliSleep(1);
    }
    worker.join();
    EXPECT_TRUE(finished);
    EXPECT_EQ(answer, 0);
    EXPECT_TRUE(frame->IsPaneShown("Git Shell"));

    const wxEventType posted = EVT_MSG_60039;
    EXPECT_TRUE(qrl_util::PostMessage(frame, &posted, 0, 0));
    Idle();
    EXPECT_FALSE(frame->IsPaneShown("Git Shell"));
}

// The layout of a closing frame is what the next frame starts with.
TEST_F(DockTest, SavedLayoutIsLoadedByTheNextFrame)
{
    zvMain* frame = MakeFrame();
    Command(frame, CG_ID_VIEW_TAGLIST);
    Command(frame, ID_PRJFRAME);
    Command(frame, CG_ID_VIEW_FUNCLIST);
    ASSERT_TRUE(frame->IsPaneShown("Tag List"));
    ASSERT_TRUE(frame->Close(true));
    Idle();
    EXPECT_FALSE(zvx_settings::ReadString(zvConfig::Get(), "Settings", "FramesPerspectiveNew").empty());

    zvMain* next = MakeFrame();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->IsPaneShown("Tag List"));
    EXPECT_TRUE(next->IsPaneShown("Function List"));
    EXPECT_FALSE(next->IsPaneShown("Workspace Manager"));
    EXPECT_FALSE(next->IsPaneShown("Output Window"));
    EXPECT_TRUE(next->IsPaneAutoHidden("Output Window"));
    EXPECT_TRUE(Checked(next, CG_ID_VIEW_TAGLIST));
}

// Stored layouts that cannot be read leave the frame with the default
// layout; none of them stops the frame from coming up.
TEST_F(DockTest, UnreadableStoredLayoutFallsBackToTheDefault)
{
    const std::string valid = zvMain::GetDefaultPerspective().ToStdString();
    const std::string cases[] = {
        "garbage",
        "layout1|name=mdiclient;state=256|",
        "layout2|name=mdiclient;state=256;colour=red|",
        "layout2|name=mdiclient;state=twelve|",
        "layout2|name=mdiclient;state=256;bestw=99999999999999999999|",
        "layout2|name=mdiclient;state=256;dir=9|",
        "layout2|name=mdiclient;state=256|dock_size(5,0,0=100|",
        "layout2|name=mdiclient;state=256|name=Tag List;state|",
        // Without the document area.
        "layout2|name=Tag List;caption=Tag List;state=2099196;dir=2;layer=0;row=0;pos=0|",
        std::string("layout2|name=mdi\x01" "client;state=256|"),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        wxString usable;
        EXPECT_FALSE(zvMain::SanitizePerspective(W(text), usable));
        StoreLayout("FramesPerspectiveNew", W(text));
        zvMain* frame = MakeFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->IsPaneShown("Workspace Manager"));
        EXPECT_TRUE(frame->IsPaneShown("mdiclient"));
        EXPECT_FALSE(frame->IsPaneShown("Tag List"));
        frame->Destroy();
        Idle();
    }
    (void)valid;
}

// The older layout key counts only with the main toolbar in it; a layout
// in the program's own form loads once the auto-hide sizes are dropped.
TEST_F(DockTest, OlderAndOwnFormLayouts)
{
    const wxString tagShown = "layout2|name=mdiclient;caption=;state=256;dir=5;layer=0;row=0;pos=0|"
                              "name=Tag List;caption=TagList;state=2099196;dir=2;layer=0;row=0;pos=0;"
                              "bestw=300;besth=400;autow=300;autoh=250;minw=-1;minh=-1|";
    StoreLayout("FramesPerspective", tagShown);
    zvMain* frame = MakeFrame();
    EXPECT_FALSE(frame->IsPaneShown("Tag List"));
    frame->Destroy();
    Idle();

    StoreLayout("FramesPerspective", tagShown + "name=Main;caption=;state=139536;dir=1;layer=10;row=0;pos=0|");
    frame = MakeFrame();
    EXPECT_TRUE(frame->IsPaneShown("Tag List"));
    EXPECT_FALSE(frame->IsPaneShown("Workspace Manager"));
    frame->Destroy();
    Idle();

    wxString usable;
    ASSERT_TRUE(zvMain::SanitizePerspective(tagShown, usable));
    EXPECT_FALSE(usable.Contains("autow"));
    EXPECT_FALSE(usable.Contains("autoh"));
    EXPECT_TRUE(usable.Contains("bestw=300;besth=400;minw=-1;"));
}

// Escaped separators in names and captions survive; a stored pane text
// that names another pane is not applied.
TEST_F(DockTest, StoredPaneTexts)
{
    wxString usable;
    wxString name;
    ASSERT_TRUE(zvMain::SanitizePaneInfo("name=A\\|B\\;C;caption=x;state=2;autow=5", usable, &name));
    EXPECT_EQ(name, "A|B;C");
    EXPECT_EQ(usable, "name=A\\|B\\;C;caption=x;state=2;");
    EXPECT_FALSE(zvMain::SanitizePaneInfo("", usable));
    EXPECT_FALSE(zvMain::SanitizePaneInfo("name=A;state=-1", usable));
    EXPECT_FALSE(zvMain::SanitizePaneInfo("name=A;layer", usable));

    zvMain* frame = MakeFrame();
    zvConfig::Get()->WriteValue("Dockable Windows", "Tag List",
                                "name=Script List;caption=x;state=2099196;dir=4;layer=0;row=0;pos=0", true);
    Command(frame, CG_ID_VIEW_TAGLIST);
    EXPECT_EQ(Pane(frame, "Tag List").name, "Tag List");
    EXPECT_TRUE(frame->IsPaneShown("Tag List"));
    EXPECT_EQ(Pane(frame, "Tag List").dock_direction, wxAUI_DOCK_RIGHT);
}

// Names that match no pane are harmless.
TEST_F(DockTest, UnknownPaneNames)
{
    zvMain* frame = MakeFrame();
    frame->TogglePane("No Such Pane", false);
    frame->SavePaneState("No Such Pane");
    frame->LoadPaneState("No Such Pane");
    EXPECT_FALSE(frame->IsPaneShown("No Such Pane"));
    EXPECT_TRUE(StoredPane("No Such Pane").empty());
    wxUpdateUIEvent event(1);
    frame->UpdatePaneCheck(event, "No Such Pane");
    EXPECT_FALSE(event.GetChecked());
}

TEST(DockScriptRows, LabelsOfHotKeyAndChord)
{
    const struct {
        const char* hotKey;
        const char* chord;
        const char* label;
    } rows[] = {{"Ctrl+Alt+T", "Ctrl+Alt+Y", "Tidy, [Ctrl+Alt+T, Ctrl+Alt+Y]"},
                {"Ctrl+1", "", "Tidy, [Ctrl+1]"},
                {"Ctrl+1  ", "   ", "Tidy, [Ctrl+1  ]"},
                {"", "", "Tidy"},
                {"  ", "", "Tidy"},
                {"", "Ctrl+K", "Tidy, Ctrl+K]"}};
    for (const auto& row : rows)
        EXPECT_EQ(zvMain::ScriptRowLabel("Tidy", row.hotKey, row.chord), row.label) << row.hotKey << "|" << row.chord;
}

// The Script List from the settings lists: empty names are skipped and
// shorter lists give empty texts.
TEST_F(DockTest, ScriptListFromSettings)
{
    zvConfig* config = zvConfig::Get();
    wxArrayString names;
    names.Add("One");
    names.Add("");
    names.Add("Three");
    wxArrayString hotKeys;
    hotKeys.Add("Ctrl+1");
    wxArrayString uids;
    uids.Add("11");
    uids.Add("22");
    uids.Add("33");
    zvx_settings::WriteList(config, "Scripting", "Name", names);
    zvx_settings::WriteList(config, "Scripting", "HotKey", hotKeys);
    zvx_settings::WriteList(config, "Scripting", "UID", uids);
    zvMain* frame = MakeFrame();
    wxListCtrl* list = frame->GetScriptList();
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetItemText(0), "One, [Ctrl+1]");
    EXPECT_EQ(list->GetItemText(1), "Three");
    auto* second = reinterpret_cast<zvMain::ScriptListRecord*>(list->GetItemData(1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->uid, "33");
    EXPECT_TRUE(second->hotKey.empty());
}

} // namespace
