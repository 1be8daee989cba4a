// Settings files edited by hand, merged, cut short or overwritten with junk:
// the real program starts on each, shows its window, ends with status 0, and
// the files it saves load again and keep every key the damaged file held
// under a unique name. And a toolkit assertion never ends the program.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/convauto.h>
#include <wx/fileconf.h>
#include <wx/mstream.h>
#include <wx/utils.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "AppTestKit.h"
#include "ConfigEntries.h"
#include "Generated/zvSettingsRepair.h"
#include "ProgramRun.h"
#include "ScreenShot.h"
#include "TestEnv.h"
#include "common/Log.h"

namespace {

using zvtest::ProgramRun;

const char kStarted[] = "Application initialization complete.";

// Every entry of a settings text as the store reads it: "/group/key" (letter
// case folded, as the files treat names) to its value.
std::map<std::string, std::string> Entries(const std::string& bytes)
{
    const std::string text = RepairSettingsText(bytes);
    wxMemoryInputStream in(text.data(), text.size());
    wxFileConfig config(in, wxConvAuto());
    return zvtest::ConfigEntries(config, true);
}

std::set<std::string> EntryNames(const std::string& bytes)
{
    std::set<std::string> names;
    for (const auto& entry : Entries(bytes))
        names.insert(entry.first);
    return names;
}

std::string RandomBytes(size_t size)
{
    std::mt19937 random(20);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

std::string RepeatedLines(const std::string& line, size_t bytes)
{
    std::string text;
    text.reserve(bytes + line.size());
    while (text.size() < bytes)
        text += line;
    return text;
}

struct Case {
    const char* name;
    // The damaged main file, from the one a first start wrote.
    std::string (*damage)(const std::string& sound);
    // Values the saved file must hold instead of the damaged ones.
    std::map<std::string, std::string> repaired = {};
};

const Case kCases[] = {
    {"repeated-group", [](const std::string& s) { return s + "[Settings]\nFont Size=12\n"; }},
    {"group-in-two-cases",
     [](const std::string& s) { return s + "[SETTINGS]\nMy Own Key=1\n[Extra]\na=1\n[extra]\nb=2\n"; }},
    {"random-bytes", [](const std::string&) { return RandomBytes(64 * 1024); }},
    {"truncated", [](const std::string& s) { return s.substr(0, s.size() / 2 + 3); }},
    {"empty", [](const std::string&) { return std::string(); }},
    {"5MB-of-one-header", [](const std::string& s) { return s + RepeatedLines("[a]\n", 5 << 20); }},
    {"huge-and-non-numeric-values",
     [](const std::string& s) {
         return s + "[Settings]\nFont Size=99999999\nTab Stop Value=abc\nMax Columns=0\nHex Columns=99999999\n"
                    "Max Clipboard History=-5\nRecent Files Count=abc\n";
     },
     {{"/settings/max columns", "4096"}, {"/settings/hex columns", "16"}, {"/settings/max clipboard history", "1"}}},
};

std::string ConfigFolder(const ProgramRun& run)
{
    return run.Home() + "/.qrl/zvx";
}

TEST(DamagedSettings, ProgramStartsEndsAndKeepsEveryKey)
{
    // The files of a first start are what the damage is done to.
    std::string soundMain, soundVolatile;
    {
        ProgramRun first;
        ASSERT_TRUE(first.Start({"-n"}));
        ASSERT_TRUE(first.WaitForLog(kStarted)) << zvtest::ReadFile(first.LogPath());
        ASSERT_EQ(first.Terminate(), 0);
        soundMain = zvtest::ReadFile(ConfigFolder(first) + "/zvx.conf");
        soundVolatile = zvtest::ReadFile(ConfigFolder(first) + "/zvx.conf_vol");
        ASSERT_TRUE(EntryNames(soundMain).count("/settings/config version")) << soundMain;
    }

    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ProgramRun run;
        const std::string folder = ConfigFolder(run);
        std::filesystem::create_directories(folder);
        const std::string damaged = c.damage(soundMain);
        zvtest::WriteFile(folder + "/zvx.conf", damaged);
        // The volatile file gets the same kind of damage where it has a meaning.
        zvtest::WriteFile(folder + "/zvx.conf_vol", soundVolatile + "[Settings]\nExtra Volatile=1\n");

        ASSERT_TRUE(run.Start({"-n"}));
        ASSERT_TRUE(run.WaitForLog(kStarted)) << zvtest::ReadFile(run.LogPath());
        zvtest::LetProgramShow();
        EXPECT_GT(zvtest::DistinctColours(zvtest::SaveScreen(std::string("damaged-settings-") + c.name)), 8u) << "the window did not paint";
        EXPECT_EQ(run.Terminate(), 0) << zvtest::ReadFile(run.LogPath());

        // Every key of the damaged file, once, in the saved file; a file the
        // store had to set aside as of another version is kept beside it whole.
        const std::string saved = zvtest::ReadFile(folder + "/zvx.conf");
        SettingsRepairReport report;
        RepairSettingsText(saved, &report);
        EXPECT_FALSE(report.Changed()) << report.Describe();
        const std::set<std::string> savedNames = EntryNames(saved);
        if (EntryNames(damaged).count("/settings/config version")) {
            for (const std::string& name : EntryNames(damaged))
                EXPECT_TRUE(savedNames.count(name)) << name;
        } else if (!damaged.empty()) {
            EXPECT_EQ(zvtest::ReadFile(folder + "/zvx.conf.bak"), damaged);
        }
        const std::map<std::string, std::string> savedEntries = Entries(saved);
        for (const auto& value : c.repaired) {
            ASSERT_TRUE(savedEntries.count(value.first)) << value.first;
            EXPECT_EQ(savedEntries.at(value.first), value.second) << value.first;
        }
        const std::string savedVolatile = zvtest::ReadFile(folder + "/zvx.conf_vol");
        EXPECT_TRUE(EntryNames(savedVolatile).count("/settings/extra volatile")) << savedVolatile;
        RepairSettingsText(savedVolatile, &report);
        EXPECT_FALSE(report.Changed()) << report.Describe();

        // The saved files load again, with nothing left to repair.
        std::remove(run.LogPath().c_str());
        ASSERT_TRUE(run.Start({"-n"}));
        ASSERT_TRUE(run.WaitForLog(kStarted)) << "exit status " << run.WaitForExit() << "\n"
                                              << zvtest::ReadFile(run.LogPath());
        EXPECT_EQ(run.Terminate(), 0) << zvtest::ReadFile(run.LogPath());
        EXPECT_FALSE(zvtest::Contains(zvtest::ReadLines(run.LogPath()), "repaired")) << zvtest::ReadFile(run.LogPath());
        EXPECT_EQ(EntryNames(zvtest::ReadFile(folder + "/zvx.conf")), savedNames);
    }
}

class ToolkitAssertion : public zvtest::AppFixture {};

TEST_F(ToolkitAssertion, IsLoggedAndTheProgramGoesOn)
{
    bool wentOn = false;
    wxFAIL_MSG("a deliberate assertion of the test");
    wentOn = true;
    EXPECT_TRUE(wentOn);
    const std::string log = zvtest::ReadFile(qrl_util::LogGetPath().utf8_string());
    EXPECT_NE(log.find("a deliberate assertion of the test"), std::string::npos) << log;
}

}  // namespace
