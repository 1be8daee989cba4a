// Start-up and exit of the application: the real program started under its
// own HOME and temporary folder, and the base initialisation run on an
// application object that is built but never started.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/event.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "Generated/zvConfig.h"
#include "Generated/zvConfigPaths.h"
#include "commands/zvCommandIds.h"
#include "commands/zvKeyMap.h"
#include "commands/zvStockIds.h"
#include "common/Log.h"
#include "ProgramRun.h"
#include "TestEnv.h"
#include "zvx.h"
#include "zvxSettings.h"

extern char** environ;

namespace {

using zvtest::Contains;
using zvtest::ProgramRun;
using zvtest::ReadLines;
using zvtest::ValueAfter;

// The start-up lines written whatever the log setting says, in their order.
const char* const kAlwaysLines[] = {
    "Application startup.",
    "Initializing application...",
    "Create process lock file: ",
    "Begin wxApp initialization...",
    "wxApp initialization succeeded",
    "Initializing the theme library.",
    "Initializing base application.",
    "zvConfig initialization.",
    "Setting up configuration paths.",
    "Load configuration settings.",
    "Initializing language resources.",
    "Initializing IPC communication layer.",
    "Initializing platform specific features.",
    "Initializing network manager.",
    "Net Init Time: ",
    "Creating document manager.",
    "Initializing image handlers.",
    "Initializing file system handlers.",
    "Creating main application window.",
    "Application initialization complete.",
};

TEST(StartProgram, StartsInOrderAndEndsCleanlyOnTermination)
{
    ProgramRun run;
    ASSERT_TRUE(run.Start({"-n"}));
    ASSERT_TRUE(run.WaitForLog("Application initialization complete."))
        << zvtest::ReadFile(run.LogPath());

    const std::vector<std::string> lines = ReadLines(run.LogPath());
    size_t next = 0;
    for (const std::string& line : lines)
        if (next < std::size(kAlwaysLines) && line.find(kAlwaysLines[next]) != std::string::npos)
            ++next;
    EXPECT_EQ(next, std::size(kAlwaysLines))
        << "missing or out of order: " << (next < std::size(kAlwaysLines) ? kAlwaysLines[next] : "")
        << "\n" << zvtest::ReadFile(run.LogPath());
    EXPECT_EQ(lines.back().find("Application initialization complete."), lines.back().size() - 36)
        << "the start-up ends with the completion line";

    // The instance's temporary folder exists while the program runs.
    const std::string tempDir = ValueAfter(lines, "Using temp directory: ");
    ASSERT_FALSE(tempDir.empty());
    EXPECT_EQ(tempDir.rfind(run.Tmp(), 0), 0u) << tempDir;
    EXPECT_TRUE(zvtest::Exists(tempDir));
    // Something inside, with a link out of it: removal takes the link, not
    // what it points at.
    zvtest::TempDir outside;
    zvtest::WriteFile(outside.file("keep.txt"), "keep");
    ::mkdir((tempDir + "/sub").c_str(), 0700);
    zvtest::WriteFile(tempDir + "/sub/work.txt", "work");
    ASSERT_EQ(::symlink(outside.path().c_str(), (tempDir + "/link").c_str()), 0);

    EXPECT_EQ(run.Terminate(), 0) << zvtest::ReadFile(run.LogPath());
    EXPECT_FALSE(zvtest::Exists(tempDir));
    EXPECT_EQ(zvtest::ReadFile(outside.file("keep.txt")), "keep");
    // The settings were written at exit.
    EXPECT_TRUE(zvtest::Exists(run.Home() + "/.qrl/zvx/zvx.conf"));
}

TEST(StartProgram, RelativeMissingFileOpensByItsAbsolutePath)
{
    ProgramRun run;
    zvtest::TempDir work;
    ASSERT_TRUE(run.Start({"-n", "notes/../missing.txt"}, work.path()));
    ASSERT_TRUE(run.WaitForLog("Application initialization complete."))
        << zvtest::ReadFile(run.LogPath());
    const std::vector<std::string> lines = ReadLines(run.LogPath());
    EXPECT_TRUE(Contains(lines, "Opening files from the command line."));
    EXPECT_EQ(ValueAfter(lines, "Opening file: "), work.path() + "/missing.txt");
    // A missing file is not created by opening it.
    EXPECT_FALSE(zvtest::Exists(work.file("missing.txt")));
    EXPECT_EQ(run.Terminate(), 0) << zvtest::ReadFile(run.LogPath());
}

TEST(StartProgram, StartHandingItsFileOverLeavesNoTemporaryFolder)
{
    ProgramRun run;
    ASSERT_TRUE(run.Start({}));
    ASSERT_TRUE(run.WaitForLog("Application initialization complete."))
        << zvtest::ReadFile(run.LogPath());
    const std::string firstTemp = ValueAfter(ReadLines(run.LogPath()), "Using temp directory: ");

    zvtest::WriteFile(run.Tmp() + "/handed.txt", "x");
    EXPECT_EQ(run.RunOther({"-o", run.Tmp() + "/handed.txt"}), 0);

    // Only the running instance's folder and the handed file are left.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(run.Tmp()))
        left.push_back(entry.path().string());
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected{firstTemp, run.Tmp() + "/handed.txt"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);

    EXPECT_EQ(run.Terminate(), 0) << zvtest::ReadFile(run.LogPath());
}

// ---------------------------------------------------------------------------
// An application object built inside the test program, whose own
// application object stays the toolkit's current one. Its start-up is never
// run: only the steps under test are called.

class BuiltApp {
public:
    BuiltApp()
    {
        wxAppConsole* current = wxApp::GetInstance();
        m_app = new ZvxApp();
        wxApp::SetInstance(current);
        wxLog::EnableLogging(true);
    }
    ~BuiltApp()
    {
        wxAppConsole* current = wxApp::GetInstance();
        delete m_app;
        wxApp::SetInstance(current);
        wxLog::EnableLogging(true);
        const wxString temp = zvConfig::GetTempDir(false);
        zvConfig::DeleteInstance();
        if (!temp.empty())
            zvRemoveTempDir(temp);
        qrl_util::LogReset();
    }
    ZvxApp& operator*() { return *m_app; }
    ZvxApp* operator->() { return m_app; }

private:
    ZvxApp* m_app;
};

// Writes a settings file in HOME the way the program keeps it, through the
// store itself, then closes the store.
void PrepareSettings(const std::function<void(zvConfig*)>& fill)
{
    zvConfig::SetupPaths(wxString(), wxString());
    zvConfig* config = zvConfig::Get();
    fill(config);
    ASSERT_TRUE(config->SaveToDisk());
    const wxString temp = zvConfig::GetTempDir(false);
    zvConfig::DeleteInstance();
    zvRemoveTempDir(temp);
}

// Reopens the written settings file and reads one list from it.
wxArrayString ReadBackList(const char* section, const char* key)
{
    const wxString temp = zvConfig::GetTempDir(false);
    zvConfig::DeleteInstance();
    zvRemoveTempDir(temp);
    return zvx_settings::ReadList(zvConfig::Get(), section, key);
}

wxArrayString Items(int count, const char* stem)
{
    wxArrayString list;
    for (int i = 0; i < count; ++i)
        list.Add(wxString::Format("%s%d", stem, i));
    return list;
}

TEST(BaseInitialisation, HtmlCommandsOfAnyOtherCountBecomeTheDefaults)
{
    struct Case {
        int stored;       // -1: no list in the file
        bool keptAsIs;
    };
    const Case cases[] = {{-1, false}, {0, false}, {22, false}, {23, true}, {24, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        zvtest::ScopedHome home;
        const wxArrayString stored = Items(c.stored < 0 ? 0 : c.stored, "<custom");
        PrepareSettings([&](zvConfig* config) {
            if (c.stored >= 0)
                zvx_settings::WriteList(config, "HTML Toolbar", "HTML Commands", stored);
        });
        {
            BuiltApp app;
            app->InitBaseApplication();
            const wxArrayString now = ReadBackList("HTML Toolbar", "HTML Commands");
            EXPECT_EQ(now, c.keptAsIs ? stored : ZvxApp::GetDefaultHtmlCommands());
        }
    }
    // The defaults themselves: 23 texts, the list ones with line feeds.
    const wxArrayString& defaults = ZvxApp::GetDefaultHtmlCommands();
    ASSERT_EQ(defaults.size(), 23u);
    EXPECT_EQ(defaults[0], "<b>|</b>");
    EXPECT_EQ(defaults[4], "<ul>\n<li>\n</li>\n</ul>");
    EXPECT_EQ(defaults[6], "<div style=\"color: #%02x%02x%02x\">|</div>");
    EXPECT_EQ(defaults[22], "<a name=\"|\"></a>");
}

TEST(BaseInitialisation, EmptyTagListPathGetsTheDefaultOneElseItStays)
{
    const struct {
        const char* stored;
        bool becomesDefault;
    } cases[] = {{"", true}, {"/srv/tags/my.lst", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        zvtest::ScopedHome home;
        PrepareSettings([&](zvConfig* config) { zvx_settings::WriteString(config, "Ctag", "CtagFilePath", c.stored); });
        BuiltApp app;
        app->InitBaseApplication();
        const wxString temp = zvConfig::GetTempDir(false);
        zvConfig::DeleteInstance();
        zvRemoveTempDir(temp);
        const wxString now = zvx_settings::ReadString(zvConfig::Get(), "Ctag", "CtagFilePath");
        EXPECT_EQ(now, c.becomesDefault ? wxString(home.path() + "/.qrl/zvx/tags.lst") : wxString(c.stored));
    }
}

TEST(BaseInitialisation, KeyMappingFilesGoOnlyWhenTheSettingsFileIsNew)
{
    for (const bool settingsExist : {false, true}) {
        SCOPED_TRACE(settingsExist);
        zvtest::ScopedHome home;
        if (settingsExist)
            PrepareSettings([](zvConfig*) {});
        else
            zvConfig::SetupPaths(wxString(), wxString());
        std::vector<std::string> files;
        for (int scheme = 0; scheme <= 4; ++scheme) {
            files.push_back(std::string(GetKeyMappingFileName(scheme).fn_str()));
            zvtest::WriteFile(files.back(), std::string(28, '\0'));
        }
        BuiltApp app;
        app->InitBaseApplication();
        for (const std::string& file : files)
            EXPECT_EQ(zvtest::Exists(file), settingsExist) << file;
        // Ten empty user clipboards.
        ASSERT_EQ(app->GetUserClipboards().size(), 10u);
        EXPECT_FALSE(app->GetUserClipboards()[9]->HasContent());
    }
}

TEST(BaseInitialisation, UserToolsOfListsOfUnequalLength)
{
    zvtest::ScopedHome home;
    PrepareSettings([](zvConfig* config) {
        auto set = [config](const char* key, std::initializer_list<const char*> items) {
            wxArrayString list;
            for (const char* item : items)
                list.Add(wxString::FromUTF8(item));
            zvx_settings::WriteList(config, "Tools", key, list);
        };
        set("Name", {"Build", "Lint", "Run"});
        set("Cmd", {"make"});
        set("Dir", {"/src", "/lint"});
        set("SaveFiles", {"1", "x", "2"});
        set("Capture", {"99999999999", "-2"});
        set("CaptureOP", {"1", "2"});
        set("Show Console", {"1"});
        set("Replace", {"3"});
        set("Terminal", {"xterm", "", "kitty"});
        // "BMPPath" and "TerminalCmd" are missing altogether.
    });
    BuiltApp app;
    app->InitBaseApplication();
    app->LoadUserTools();
    const std::vector<UserToolConfig*>& tools = app->GetUserTools();
    ASSERT_EQ(tools.size(), 3u);

    EXPECT_EQ(tools[0]->name, "Build");
    EXPECT_EQ(tools[0]->command, "make");
    EXPECT_EQ(tools[0]->folder, "/src");
    EXPECT_EQ(tools[0]->saveFiles, 1);
    EXPECT_EQ(tools[0]->capture, 0) << "beyond 32 bits gives 0";
    EXPECT_TRUE(tools[0]->captureToOutput);
    EXPECT_TRUE(tools[0]->showConsole);
    EXPECT_EQ(tools[0]->replace, 3);
    EXPECT_EQ(tools[0]->terminal, "xterm");

    EXPECT_EQ(tools[1]->command, "");
    EXPECT_EQ(tools[1]->saveFiles, 0) << "not a number gives 0";
    EXPECT_EQ(tools[1]->capture, -2);
    EXPECT_FALSE(tools[1]->captureToOutput) << "only 1 is true";
    EXPECT_FALSE(tools[1]->showConsole);

    EXPECT_EQ(tools[2]->name, "Run");
    EXPECT_EQ(tools[2]->folder, "");
    EXPECT_EQ(tools[2]->saveFiles, 2);
    EXPECT_EQ(tools[2]->replace, 0);
    EXPECT_EQ(tools[2]->terminal, "kitty");
    for (const UserToolConfig* tool : tools) {
        EXPECT_EQ(tool->bitmapPath, "");
        EXPECT_EQ(tool->terminalCommand, "");
    }

    // Loading again replaces the list; no names, no tools.
    zvx_settings::WriteList(zvConfig::Get(), "Tools", "Name", wxArrayString());
    app->LoadUserTools();
    EXPECT_TRUE(app->GetUserTools().empty());
}

TEST(EventFilter, TranslatesIdsOfCommandEventsOnly)
{
    zvtest::ScopedHome home;
    BuiltApp app;
    const int stock = MapCommandIdToStockId(ID_FILE_SAVE);
    EXPECT_EQ(stock, wxID_SAVE);

    wxCommandEvent menu(wxEVT_MENU, ID_FILE_SAVE);
    app->FilterEvent(menu);
    EXPECT_EQ(menu.GetId(), stock);

    wxUpdateUIEvent update(ID_FILE_SAVE);
    app->FilterEvent(update);
    EXPECT_EQ(update.GetId(), stock);

    // Another kind of event with the same number keeps it.
    wxCommandEvent button(wxEVT_BUTTON, ID_FILE_SAVE);
    app->FilterEvent(button);
    EXPECT_EQ(button.GetId(), ID_FILE_SAVE);
    wxSizeEvent size(wxSize(10, 10), ID_FILE_SAVE);
    app->FilterEvent(size);
    EXPECT_EQ(size.GetId(), ID_FILE_SAVE);

    // An id that has no stock id passes unchanged.
    wxCommandEvent other(wxEVT_MENU, 12345);
    EXPECT_EQ(app->FilterEvent(other), -1);
    EXPECT_EQ(other.GetId(), 12345);
}

}  // namespace
