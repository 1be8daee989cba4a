// Damaged settings files: the repaired text loads in the toolkit's INI class
// without an assertion, keeps every key under one name (the later value of a
// key given twice), and a sound file comes back byte for byte.
#include <gtest/gtest.h>

#include <wx/convauto.h>
#include <wx/fileconf.h>
#include <wx/mstream.h>

#include <map>
#include <string>
#include <vector>

#include "Generated/zvConfig.h"
#include "Generated/zvSettingsRepair.h"
#include "ConfigEntries.h"
#include "SettingsTestKit.h"
#include "TestEnv.h"

namespace {

int g_assertions = 0;
std::string g_lastAssertion;

void CountAssertion(const wxString&, int, const wxString&, const wxString& cond, const wxString& msg)
{
    ++g_assertions;
    g_lastAssertion = (cond + wxS(" ") + msg).utf8_string();
}

// Catches the toolkit's assertions for the length of a test.
class AssertionCounter {
public:
    AssertionCounter() : previous_(wxSetAssertHandler(&CountAssertion)) { g_assertions = 0; }
    ~AssertionCounter() { wxSetAssertHandler(previous_); }

private:
    wxAssertHandler_t previous_;
};

std::map<std::string, std::string> Load(const std::string& text)
{
    wxMemoryInputStream in(text.data(), text.size());
    wxFileConfig config(in, wxConvAuto());
    return zvtest::ConfigEntries(config);
}

struct Case {
    const char* name;
    std::string damaged;
    std::string repaired;
    std::map<std::string, std::string> entries;
};

std::string Bytes(const char* data, size_t size)
{
    return std::string(data, size);
}

std::string Utf16Le(const std::string& ascii)
{
    std::string out("\xFF\xFE", 2);
    for (char c : ascii) {
        out.push_back(c);
        out.push_back('\0');
    }
    return out;
}

const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        {"group given twice, a later key wins in the earlier place",
         "[Settings]\nConfig Version=5\nFont Size=10\n[Other]\nx=1\n[Settings]\nFont Size=12\nTab=4\n",
         "[Settings]\nConfig Version=5\nFont Size=12\nTab=4\n[Other]\nx=1\n",
         {{"/Settings/Config Version", "5"}, {"/Settings/Font Size", "12"}, {"/Settings/Tab", "4"},
          {"/Other/x", "1"}}},
        {"group in two letter cases",
         "[Settings]\na=1\n[SETTINGS]\nb=2\n",
         "[Settings]\na=1\nb=2\n",
         {{"/Settings/a", "1"}, {"/Settings/b", "2"}}},
        {"key given twice in other letters",
         "[g]\nKey=1\nother=2\nkey=3\n",
         "[g]\nkey=3\nother=2\n",
         {{"/g/key", "3"}, {"/g/other", "2"}}},
        {"group paths that name the same group",
         "[a/b]\nx=1\n[A//B/]\ny=2\n[a/c/../b]\nz=3\n",
         "[a/b]\nx=1\ny=2\nz=3\n",
         {{"/a/b/x", "1"}, {"/a/b/y", "2"}, {"/a/b/z", "3"}}},
        {"headers of the top level join the lines before any header",
         "top=1\n[g]\nx=1\n[]\nr=2\n[.]\nq=3\n[g/..]\ntop=4\n",
         "top=4\nr=2\nq=3\n[g]\nx=1\n",
         {{"/top", "4"}, {"/r", "2"}, {"/q", "3"}, {"/g/x", "1"}}},
        {"escaped backslash in a group path",
         "[a\\\\b/c]\nx=1\n[A\\\\B//c]\ny=2\n",
         "[a\\\\b/c]\nx=1\ny=2\n",
         {{"/a\\b/c/x", "1"}, {"/a\\b/c/y", "2"}}},
        {"escaped bracket in a group name",
         "[a\\]b]\nx=1\n[a\\]B]\ny=2\n",
         "[a\\]b]\nx=1\ny=2\n",
         {{"/a]b/x", "1"}, {"/a]b/y", "2"}}},
        {"NUL bytes",
         Bytes("[g]\nke\0y=va\0lue\n[g\0]\nz=1\n", 25),
         "[g]\nkey=value\nz=1\n",
         {{"/g/key", "value"}, {"/g/z", "1"}}},
        {"bytes that are not UTF-8 beside UTF-8 text",
         "[g]\nlatin=caf\xE9\nutf8=caf\xC3\xA9\n",
         "[g]\nlatin=caf\xC3\xA9\nutf8=caf\xC3\xA9\n",
         {{"/g/latin", "caf\xC3\xA9"}, {"/g/utf8", "caf\xC3\xA9"}}},
        {"UTF-16 with a byte-order mark",
         Utf16Le("[g]\r\nx=1\r\n"),
         "[g]\nx=1\n",
         {{"/g/x", "1"}}},
        {"CR LF lines with a repeated group",
         "[g]\r\nx=1\r\n[h]\r\n[g]\r\ny=2\r\n",
         "[g]\nx=1\ny=2\n[h]\n",
         {{"/g/x", "1"}, {"/g/y", "2"}}},
        {"lines without \"=\" and an unclosed header stay, comments too",
         "[g]\njunk line\n; note\nx=1\n[unclosed\n[g]\n# again\ny=2\n",
         "[g]\njunk line\n; note\nx=1\n[unclosed\n# again\ny=2\n",
         {{"/g/x", "1"}, {"/g/y", "2"}}},
        {"entries without a name become comments",
         "[g]\n=1\n  = 2\n!=3\nx=4\n",
         "[g]\n; =1\n;   = 2\n; !=3\nx=4\n",
         {{"/g/x", "4"}}},
        {"a key marked unchangeable names the same key",
         "[g]\n!k=1\nk=2\n",
         "[g]\nk=2\n",
         {{"/g/k", "2"}}},
    };
    return cases;
}

TEST(SettingsRepair, DamagedFilesLoadWithoutAssertionAndKeepEveryKey)
{
    AssertionCounter counter;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        SettingsRepairReport report;
        const std::string repaired = RepairSettingsText(c.damaged, &report);
        EXPECT_TRUE(report.Changed());
        EXPECT_FALSE(report.Describe().empty());
        EXPECT_EQ(repaired, c.repaired);
        EXPECT_EQ(Load(repaired), c.entries);
        EXPECT_EQ(g_assertions, 0) << g_lastAssertion;

        // Repairing again changes nothing.
        SettingsRepairReport again;
        EXPECT_EQ(RepairSettingsText(repaired, &again), repaired);
        EXPECT_FALSE(again.Changed()) << again.Describe();
    }
}

TEST(SettingsRepair, SoundFilesComeBackByteForByte)
{
    const std::string files[] = {
        "",
        "[Settings]\nConfig Version=5\n",
        "\xEF\xBB\xBF[g]\r\nx=\"quoted value\"\r\n\r\n[h/i]\ny=caf\xC3\xA9\n",
        "; only a comment",
        "[g]\nno equals sign here\n",
    };
    for (const std::string& file : files) {
        SettingsRepairReport report;
        EXPECT_EQ(RepairSettingsText(file, &report), file);
        EXPECT_FALSE(report.Changed()) << file;
    }
}

TEST(SettingsRepair, UnreadableLinesAreCountedNotChanged)
{
    SettingsRepairReport report;
    RepairSettingsText("[g]\njunk\nx=1\n[open\n", &report);
    EXPECT_EQ(report.unreadableLines, 2u);
    EXPECT_FALSE(report.Changed());
}

TEST(SettingsRepair, FiveMegabytesOfOneRepeatedHeaderBecomeOneGroup)
{
    std::string damaged;
    for (int i = 0; i < 1250000; ++i)
        damaged += "[a]\n";
    damaged += "x=1\n";
    SettingsRepairReport report;
    EXPECT_EQ(RepairSettingsText(damaged, &report), "[a]\nx=1\n");
    EXPECT_EQ(report.mergedHeaders, 1249999u);
}

TEST(SettingsRepair, ThousandsOfGroupsAndKeysGivenTwiceKeepTheLaterValues)
{
    std::string damaged;
    for (int round = 0; round < 2; ++round)
        for (int g = 0; g < 2000; ++g)
            damaged += "[g" + std::to_string(g) + "]\nk=" + std::to_string(round) + "\n";
    AssertionCounter counter;
    const std::map<std::string, std::string> entries = Load(RepairSettingsText(damaged));
    EXPECT_EQ(g_assertions, 0) << g_lastAssertion;
    ASSERT_EQ(entries.size(), 2000u);
    for (const auto& entry : entries)
        EXPECT_EQ(entry.second, "1") << entry.first;
}

// The store itself over a damaged file: opened without an assertion, the
// file as found kept beside it, and the save writing one group per name.
class DamagedSettingsFile : public zvtest::SettingsFilesTest {};

TEST_F(DamagedSettingsFile, RepeatedGroupIsMergedAndSavedOnce)
{
    const std::string damaged =
        "[Settings]\nConfig Version=5\nMy Own Key=kept\n[Settings]\nFont Size=12\n[Extra]\na=1\n[extra]\nA=2\n";
    zvtest::WriteFile(MainFile(), damaged);
    zvtest::WriteFile(VolatileFile(), "[Settings]\nConfig Version=5\n[Settings]\nLast=1\n");
    AssertionCounter counter;
    zvConfig* config = zvConfig::Get();
    EXPECT_EQ(config->ReadValue(wxS("Settings"), wxS("Font Size"), wxS(""), false), wxS("12"));
    EXPECT_EQ(config->ReadValue(wxS("Settings"), wxS("My Own Key"), wxS(""), false), wxS("kept"));
    EXPECT_EQ(config->ReadValue(wxS("Extra"), wxS("a"), wxS(""), false), wxS("2"));
    EXPECT_EQ(config->ReadValue(wxS("Settings"), wxS("Last"), wxS(""), true), wxS("1"));
    EXPECT_EQ(zvtest::ReadFile(MainFile() + ".bak"), damaged);
    zvConfig::DeleteInstance();
    EXPECT_EQ(g_assertions, 0) << g_lastAssertion;

    const std::string saved = zvtest::ReadFile(MainFile());
    EXPECT_EQ(saved.find("[Settings]"), saved.rfind("[Settings]")) << saved;
    const std::map<std::string, std::string> entries = Load(saved);
    EXPECT_EQ(entries.at("/Settings/Font Size"), "12");
    EXPECT_EQ(entries.at("/Settings/My Own Key"), "kept");
    EXPECT_EQ(entries.at("/Settings/Config Version"), "5");
    EXPECT_EQ(entries.at("/Extra/A"), "2");
    SettingsRepairReport report;
    RepairSettingsText(saved, &report);
    EXPECT_FALSE(report.Changed()) << report.Describe();
    RepairSettingsText(zvtest::ReadFile(VolatileFile()), &report);
    EXPECT_FALSE(report.Changed()) << report.Describe();
}

TEST_F(DamagedSettingsFile, SoundFileLeavesNoCopyBehind)
{
    zvtest::WriteFile(MainFile(), "[Settings]\nConfig Version=5\n");
    zvtest::WriteFile(VolatileFile(), "[Settings]\nConfig Version=5\n");
    zvConfig::Get();
    zvConfig::DeleteInstance();
    EXPECT_FALSE(zvtest::Exists(MainFile() + ".bak"));
    EXPECT_FALSE(zvtest::Exists(VolatileFile() + ".bak"));
}

} // namespace
