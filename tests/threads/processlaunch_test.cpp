// The launch forms of the application's windows: refusal without a main
// frame, the busy level around a launch, both output streams, arguments that
// reach the child untouched, process objects told of the end, and opening
// documents with the desktop through a stand-in xdg-open.
#include "threads/MessageBoxes.h"
#include "threads/ProcessLaunch.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <wx/process.h>
#include <wx/stream.h>

#include <cstdlib>
#include <map>
#include <sys/stat.h>

using namespace qrl_util;

namespace {

class Launch : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = CMRxAbortableWindow::GetAppServices();
        CMRxAppServices services = saved_;
        services.getBusyLevel = [this](wxEvtHandler* f) { return levels_[f]; };
        services.setBusyLevel = [this](wxEvtHandler* f, int level) {
            levels_[f] = level;
            history_.push_back(level);
        };
        services.isMainFrameClosing = [](wxEvtHandler*) { return false; };
        CMRxAbortableWindow::SetAppServices(services);
        const char* path = std::getenv("PATH");
        oldPath_ = path ? path : "/usr/bin:/bin";
    }
    void TearDown() override { CMRxAbortableWindow::SetAppServices(saved_); }

    std::string Marker() const { return dir_.file("started"); }
    wxString TouchCommand() const { return "touch " + wxString::FromUTF8(Marker()); }

    wxEvtHandler frame_;
    CMRxAbortableWindow owner_{&frame_, &frame_};
    CMRxAbortableWindow noFrame_{&frame_, nullptr};
    std::map<wxEvtHandler*, int> levels_;
    std::vector<int> history_;
    CMRxAppServices saved_;
    zvtest::TempDir dir_;
    std::string oldPath_;
};

TEST_F(Launch, NothingStartsWithoutAMainFrame)
{
    const std::string marker = Marker();
    const char* narrow[] = {"touch", marker.c_str(), nullptr};
    const std::wstring wideMarker = wxString::FromUTF8(marker).ToStdWstring();
    const wchar_t* wide[] = {L"touch", wideMarker.c_str(), nullptr};
    wxArrayString out, err;
    for (CMRxAbortableWindow* owner : {static_cast<CMRxAbortableWindow*>(nullptr), &noFrame_}) {
        EXPECT_EQ(ExecuteAtLevel(owner, TouchCommand(), wxEXEC_SYNC, nullptr, nullptr, false, 2), 0);
        EXPECT_EQ(ExecuteCommand(owner, narrow, wxEXEC_SYNC, nullptr, nullptr), 0);
        EXPECT_EQ(ExecuteCommand(owner, wide, wxEXEC_SYNC, nullptr, nullptr), 0);
        EXPECT_EQ(ExecuteCommand(owner, TouchCommand(), out, 0, nullptr), 0);
        EXPECT_EQ(ExecuteCommand(owner, TouchCommand(), out, err, 0, nullptr), 0);
        EXPECT_FALSE(OpenWithDesktop(owner, L"open", L"/tmp/x.txt"));
    }
    EXPECT_FALSE(zvtest::Exists(marker));
    EXPECT_TRUE(history_.empty());
}

TEST_F(Launch, CommandLineGivesBothStreams)
{
    wxArrayString out, err;
    out.Add("stale");
    EXPECT_EQ(ExecuteCommand(&owner_, "sh -c 'echo out; echo err >&2; exit 3'", out, err, 40,
                             nullptr),
              3);
    EXPECT_EQ(out, wxArrayString(1, "out"));
    EXPECT_EQ(err, wxArrayString(1, "err"));

    // Form 4 collects standard output only.
    wxArrayString only;
    EXPECT_EQ(ExecuteCommand(&owner_, "sh -c 'echo one; echo two; echo err >&2'", only, 0,
                             nullptr),
              0);
    EXPECT_EQ(only.size(), 2u);

    // A program that cannot start: -1, as wxExecute reports it.
    EXPECT_EQ(ExecuteCommand(&owner_, "zvx-surely-missing-program a", out, err, 0, nullptr), -1);
    EXPECT_TRUE(out.empty());
}

TEST_F(Launch, EnvironmentAndFolderPerChild)
{
    wxExecuteEnv env;
    env.cwd = wxString::FromUTF8(dir_.path());
    wxArrayString out;
    EXPECT_EQ(ExecuteCommand(&owner_, "pwd", out, 0, &env), 0);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], env.cwd);

    // A map is the child's whole environment, as with wxExecute.
    env.env["PATH"] = wxString::FromUTF8(oldPath_);
    env.env["GIT_TERMINAL_PROMPT"] = "0";
    EXPECT_EQ(ExecuteCommand(&owner_, "env", out, 0, &env), 0);
    out.Sort();
    wxArrayString expected;
    expected.Add("GIT_TERMINAL_PROMPT=0");
    expected.Add("PATH=" + wxString::FromUTF8(oldPath_));
    expected.Sort();
    EXPECT_EQ(out, expected);
}

// A process object that records the end and reads its redirected output.
class Recorder : public wxProcess {
public:
    Recorder() { Redirect(); }
    void OnTerminate(int pid, int status) override
    {
        endedPid = pid;
        exitStatus = status;
        if (wxInputStream* in = GetInputStream()) {
            char buf[4096];
            while (in->CanRead()) {
                in->Read(buf, sizeof(buf));
                output.append(buf, in->LastRead());
                if (in->LastRead() == 0)
                    break;
            }
        }
        ended = true;
    }
    bool ended = false;
    int endedPid = 0;
    int exitStatus = -2;
    std::string output;
};

TEST_F(Launch, NamesWithShellCharactersArriveAsOneArgument)
{
    const std::string name = "my file \"quoted\" 'single'; rm -rf ~ $(id) `x` *.txt";
    const char* argv[] = {"printf", "[%s]\\n", name.c_str(), nullptr};
    Recorder narrow;
    const std::int64_t pid = ExecuteCommand(&owner_, argv, 0, &narrow, nullptr);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(zvtest::PumpUntil([&] { return narrow.ended; }));
    EXPECT_EQ(narrow.endedPid, pid);
    EXPECT_EQ(narrow.exitStatus, 0);
    EXPECT_EQ(narrow.output, "[" + name + "]\n");

    const std::wstring wideName = L"dätei mit ü; \"x\" 'y'";
    const wchar_t* wide[] = {L"printf", L"[%s]", wideName.c_str(), nullptr};
    Recorder wideRecorder;
    ASSERT_GT(ExecuteCommand(&owner_, wide, 0, &wideRecorder, nullptr), 0);
    ASSERT_TRUE(zvtest::PumpUntil([&] { return wideRecorder.ended; }));
    EXPECT_EQ(wxString::FromUTF8(wideRecorder.output), wxString(L"[" + wideName + L"]"));

    // Synchronous: the exit code comes back.
    const char* failing[] = {"sh", "-c", "exit 7", nullptr};
    EXPECT_EQ(ExecuteCommand(&owner_, failing, wxEXEC_SYNC, nullptr, nullptr), 7);
    const char* missing[] = {"zvx-surely-missing-program", nullptr};
    EXPECT_EQ(ExecuteCommand(&owner_, missing, wxEXEC_SYNC, nullptr, nullptr), -1);
    EXPECT_EQ(ExecuteCommand(&owner_, missing, 0, nullptr, nullptr), 0);
}

TEST_F(Launch, BusyLevels)
{
    struct Case {
        const char* what;
        int before;
        bool levelled;
        int highest;  // highest level set during the run, -1: none set
        int after;
    } cases[] = {
        {"levelled from idle", 0, true, 2, 0},
        {"levelled over a guard", 1, true, 2, 1},
        {"levelled under a higher level", 3, true, -1, 3},
        {"guarded from idle", 0, false, 1, 0},
        {"guarded under a levelled launch", 2, false, -1, 2},
    };
    for (const auto& c : cases) {
        levels_[&frame_] = c.before;
        history_.clear();
        wxArrayString out;
        if (c.levelled)
            EXPECT_EQ(ExecuteAtLevel(&owner_, "true", wxEXEC_SYNC, nullptr, nullptr, false, 2), 0)
                << c.what;
        else
            EXPECT_EQ(ExecuteCommand(&owner_, "true", out, 0, nullptr), 0) << c.what;
        int highest = -1;
        for (int level : history_)
            highest = std::max(highest, level);
        EXPECT_EQ(highest, c.highest) << c.what;
        EXPECT_EQ(levels_[&frame_], c.after) << c.what;
    }
}

class Desktop : public Launch {
protected:
    void SetUp() override
    {
        Launch::SetUp();
        const std::string script = bin_.file("xdg-open");
        zvtest::WriteFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                                      dir_.file("args.tmp") + "\"\nmv \"" + dir_.file("args.tmp") +
                                      "\" \"" + dir_.file("args") + "\"\n");
        ::chmod(script.c_str(), 0755);
    }
    std::string OpenedWith(const wchar_t* document)
    {
        ::unlink(dir_.file("args").c_str());
        zvtest::ScopedEnv path("PATH", (bin_.path() + ":" + oldPath_).c_str());
        if (!OpenWithDesktop(&owner_, L"open", document))
            return "(refused)";
        if (!zvtest::PumpUntil([&] { return zvtest::Exists(dir_.file("args")); }))
            return "(not run)";
        return zvtest::ReadFile(dir_.file("args"));
    }
    zvtest::TempDir bin_;
};

TEST_F(Desktop, DocumentIsOneArgument)
{
    EXPECT_EQ(OpenedWith(L"/tmp/a b; \"c\" 'd' $(id).pdf"), "/tmp/a b; \"c\" 'd' $(id).pdf\n");
    EXPECT_EQ(OpenedWith(L"https://example.org/?q=a&b=c"), "https://example.org/?q=a&b=c\n");
    // Never read as an option of xdg-open.
    EXPECT_EQ(OpenedWith(L"--help"), "./--help\n");
    EXPECT_EQ(levels_[&frame_], 0);
}

TEST_F(Desktop, RefusedOrUnstartable)
{
    EXPECT_FALSE(OpenWithDesktop(&owner_, L"open", nullptr));
    EXPECT_FALSE(OpenWithDesktop(&owner_, L"open", L""));
    EXPECT_FALSE(OpenWithDesktop(&owner_, L"", L"/tmp/x"));
    EXPECT_FALSE(OpenWithDesktop(&owner_, nullptr, L"/tmp/x"));
    zvtest::TempDir empty;
    zvtest::ScopedEnv path("PATH", empty.path().c_str());
    EXPECT_FALSE(OpenWithDesktop(&owner_, L"open", L"/tmp/x"));
}

} // namespace
