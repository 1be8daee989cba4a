// Reading the command line into the options record, through the toolkit's
// parser with the program's own option table.
#include <gtest/gtest.h>

#include <wx/cmdline.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <string>
#include <vector>

#include "../support/TestEnv.h"
#include "zvx.h"
#include "zvxCmdLine.h"
#include "zvxIPC.h"

namespace {

struct Parsed {
    int parseResult = 0;
    CommandLineOutcome outcome;
    CommandLineOptions options;
};

Parsed Parse(const std::vector<std::string>& args, const wxString& gitPrompt = wxString())
{
    std::vector<std::string> all{"zvx"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);
    wxCmdLineParser parser;
    SetUpCommandLine(parser);
    parser.SetCmdLine(static_cast<int>(all.size()), argv.data());
    Parsed result;
    wxLogNull quiet;
    result.parseResult = parser.Parse(false);
    if (result.parseResult == 0)
        result.outcome = ReadCommandLine(parser, result.options, gitPrompt);
    return result;
}

// Runs every case in a fresh working folder.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        old_ = wxGetCwd();
        ASSERT_TRUE(wxSetWorkingDirectory(dir_.path()));
        cwd_ = wxGetCwd();
    }
    void TearDown() override { wxSetWorkingDirectory(old_); }
    wxString At(const wxString& name) const { return cwd_ + "/" + name; }

    zvtest::TempDir dir_;
    wxString old_;
    wxString cwd_;
};

TEST_F(CommandLineTest, VersionPrintsOneLineAndEnds)
{
    for (const auto& args : std::vector<std::vector<std::string>>{{"-v"}, {"--version"}, {"-v", "-shs"},
                                                                   {"-shs", "-v", "a.txt"}}) {
        Parsed p = Parse(args);
        ASSERT_EQ(p.parseResult, 0);
        EXPECT_FALSE(p.outcome.proceed);
        EXPECT_EQ(p.outcome.output, "zvx - Zavrine Version 21.00.0.0\n");
        EXPECT_TRUE(p.options.files.empty());
    }
}

TEST_F(CommandLineTest, ShowSocketPrintsTheNameAndEnds)
{
    Parsed p = Parse({"-shs", "a.txt"});
    ASSERT_EQ(p.parseResult, 0);
    EXPECT_FALSE(p.outcome.proceed);
    const wxString name = ZvxApp::GetIPCSocketName();
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(p.outcome.output, name + "\n");
    EXPECT_TRUE(name.EndsWith("/4FB1C19C-1DC6-4550-8535-61B38FE55A24-ZVX-" + GetIPCLoginName()));
    EXPECT_TRUE(p.options.files.empty());
}

TEST_F(CommandLineTest, SwitchesSetTheirFields)
{
    struct Case {
        std::vector<std::string> args;
        int mode;
    } cases[] = {
        {{}, 0},
        {{"-o"}, 1},
        {{"--old-instance"}, 1},
        {{"-foi"}, 1},
        {{"-n"}, 2},
        {{"--new-instance"}, 2},
        {{"-fni"}, 2},
        {{"-o", "-n"}, 2},
        {{"-n", "-o"}, 2},
    };
    for (const Case& c : cases) {
        Parsed p = Parse(c.args);
        ASSERT_EQ(p.parseResult, 0);
        EXPECT_TRUE(p.outcome.proceed);
        EXPECT_EQ(p.options.instanceMode, c.mode) << (c.args.empty() ? "" : c.args[0]);
    }
    Parsed p = Parse({"-r", "-p", "-ff", "--exit"});
    ASSERT_EQ(p.parseResult, 0);
    EXPECT_TRUE(p.options.readOnly);
    EXPECT_TRUE(p.options.print);
    EXPECT_TRUE(p.options.forceFocus);
    EXPECT_TRUE(p.options.exitAfterCommand);
    Parsed none = Parse({});
    EXPECT_FALSE(none.options.readOnly || none.options.print || none.options.forceFocus ||
                 none.options.exitAfterCommand || none.options.configGiven || none.options.macroGiven ||
                 none.options.scriptGiven);
}

TEST_F(CommandLineTest, UsageListsOnlyVisibleRows)
{
    wxCmdLineParser parser;
    SetUpCommandLine(parser);
    const wxString usage = parser.GetUsageString();
    EXPECT_NE(usage.Find("show-ipc-socket"), wxNOT_FOUND);
    EXPECT_NE(usage.Find("old-instance"), wxNOT_FOUND);
    EXPECT_EQ(usage.Find("-foi"), wxNOT_FOUND);
    EXPECT_EQ(usage.Find("-fni"), wxNOT_FOUND);
    EXPECT_EQ(usage.Find("force-focus"), wxNOT_FOUND);
    // None of the toolkit's own options.
    EXPECT_EQ(usage.Find("verbose"), wxNOT_FOUND);
}

TEST_F(CommandLineTest, MalformedCommandLinesAreRefusedByTheParser)
{
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"a.txt", "--lc10:5"}, {"-x"}, {"--no-such"}, {"-c"}, {"--macro"}, {"-s"}}) {
        EXPECT_GT(Parse(args).parseResult, 0) << args[0];
    }
    EXPECT_EQ(Parse({"-h"}).parseResult, -1);
}

TEST_F(CommandLineTest, MacroPieces)
{
    struct Case {
        const char* value;
        bool exit;
        int repeat;
        const char* name;
        const char* file;  // relative names are taken in the working folder
    } cases[] = {
        {"e,3,Reformat,/tmp/m.mac", true, 3, "Reformat", "/tmp/m.mac"},
        {"3,e,/tmp/m.mac", true, 3, "", "/tmp/m.mac"},
        {"/tmp/m.mac", false, 1, "", "/tmp/m.mac"},
        {"e", true, 1, "", ""},
        {"3", false, 3, "", ""},
        {"E,Name,m.mac", true, 1, "Name", "m.mac"},
        {"a,,b", false, 1, "a", "b"},
        {"Reformat,", false, 1, "", "Reformat"},
        {"2,+4,-1,/m", false, -1, "", "/m"},
        {"x,y,/m", false, 1, "y", "/m"},
    };
    for (const Case& c : cases) {
        Parsed p = Parse({std::string("--macro=") + c.value});
        ASSERT_EQ(p.parseResult, 0) << c.value;
        EXPECT_TRUE(p.outcome.proceed) << c.value;
        EXPECT_TRUE(p.options.macroGiven);
        EXPECT_EQ(p.options.macroExit, c.exit) << c.value;
        EXPECT_EQ(p.options.macroRepeat, c.repeat) << c.value;
        EXPECT_EQ(p.options.macroName, c.name) << c.value;
        const wxString file(c.file);
        EXPECT_EQ(p.options.macroFile, file.empty() || file.StartsWith("/") ? file : At(file)) << c.value;
    }
}

TEST_F(CommandLineTest, MacroRepeatBeyond32BitsIsRefusedWithAMessage)
{
    for (const char* value : {"99999999999,/tmp/m.mac", "-2147483649,/m", "99999999999999999999999,/m"}) {
        Parsed p = Parse({"-m", value});
        ASSERT_EQ(p.parseResult, 0);
        EXPECT_FALSE(p.outcome.proceed) << value;
        EXPECT_NE(p.outcome.error.Find("out of range"), wxNOT_FOUND) << value;
    }
    Parsed edge = Parse({"-m", "2147483647,/m"});
    EXPECT_TRUE(edge.outcome.proceed);
    EXPECT_EQ(edge.options.macroRepeat, 2147483647);
}

TEST_F(CommandLineTest, ScriptAndConfigPaths)
{
    Parsed p = Parse({"-s", "E,run.js"});
    EXPECT_TRUE(p.options.scriptGiven);
    EXPECT_TRUE(p.options.scriptExit);
    EXPECT_EQ(p.options.scriptFile, At("run.js"));
    p = Parse({"-s", "e"});
    EXPECT_FALSE(p.options.scriptExit);
    EXPECT_EQ(p.options.scriptFile, At("e"));
    p = Parse({"--script=/abs/../x.js"});
    EXPECT_EQ(p.options.scriptFile, "/abs/../x.js");

    p = Parse({"-c", "."});
    EXPECT_TRUE(p.options.configGiven);
    EXPECT_EQ(p.options.configPath, cwd_ + "/");
    p = Parse({"-c", ".."});
    EXPECT_EQ(p.options.configPath, wxFileName(cwd_).GetPath() + "/");
    p = Parse({"--config=~/alt"});
    EXPECT_EQ(p.options.configPath, wxGetHomeDir() + "/alt");
    p = Parse({"-c", "sub/../alt.conf"});
    EXPECT_EQ(p.options.configPath, At("alt.conf"));
}

TEST_F(CommandLineTest, FilesWithPositions)
{
    Parsed p = Parse({"--", "a.txt", "--lc10:5", "b.txt"});
    ASSERT_EQ(p.parseResult, 0);
    ASSERT_EQ(p.options.files.size(), 2u);
    EXPECT_EQ(p.options.files[0].path, At("a.txt"));
    EXPECT_EQ(p.options.files[0].line, 9);
    EXPECT_EQ(p.options.files[0].column, 4);
    EXPECT_EQ(p.options.files[1].path, At("b.txt"));
    EXPECT_EQ(p.options.files[1].line, 0);
    EXPECT_EQ(p.options.files[1].column, 0);

    struct Case {
        const char* arg;
        int64_t line;
        int64_t column;
    } cases[] = {
        {"--lc10", 9, 0},  {"--lc:7", 0, 6},  {"--lc10:", 9, 0},  {"--lc0:0", 0, 0},
        {"--lc-3", -3, 0}, {"--lcx", 0, 0},   {"--lc1:1", 0, 0},  {"--lc3:x", 2, 0},
        {"--lc", 0, 0},    {"--lc5:6:7", 4, 0}, {"--lc99999999999999999999", 0, 0},
    };
    for (const Case& c : cases) {
        Parsed q = Parse({"--", "/f", c.arg});
        ASSERT_EQ(q.options.files.size(), 1u) << c.arg;
        EXPECT_EQ(q.options.files[0].path, "/f");
        EXPECT_EQ(q.options.files[0].line, c.line) << c.arg;
        EXPECT_EQ(q.options.files[0].column, c.column) << c.arg;
        EXPECT_FALSE(q.options.files[0].flag1 || q.options.files[0].flag2 || q.options.files[0].flag3);
        EXPECT_EQ(q.options.files[0].number1, 1);
        EXPECT_EQ(q.options.files[0].number2, 1);
    }

    // A position that follows no file name is a file name itself.
    p = Parse({"--", "--lc5", "a.txt"});
    ASSERT_EQ(p.options.files.size(), 2u);
    EXPECT_EQ(p.options.files[0].path, At("--lc5"));
    EXPECT_EQ(p.options.files[1].path, At("a.txt"));
}

TEST_F(CommandLineTest, NamesThatAreNotUtf8DoNotBreakTheParse)
{
    Parsed p = Parse({"-m", "\xff,3,/m", "--", "\xff\xfe.txt", "--lc2", "ok.txt"});
    ASSERT_EQ(p.parseResult, 0);
    EXPECT_TRUE(p.outcome.proceed);
    ASSERT_EQ(p.options.files.size(), 2u);
    EXPECT_EQ(p.options.files[0].line, 1);
    EXPECT_EQ(p.options.files[1].path, At("ok.txt"));
    EXPECT_EQ(p.options.macroRepeat, 3);
}

TEST_F(CommandLineTest, GitPromptTakesTheFirstParameterOnly)
{
    Parsed p = Parse({"Password for 'https://u@h/r': ", "b.txt"}, "1");
    ASSERT_EQ(p.parseResult, 0);
    EXPECT_TRUE(p.outcome.proceed);
    EXPECT_EQ(p.options.gitPrompt, "Password for 'https://u@h/r': ");
    EXPECT_TRUE(p.options.files.empty());
}

TEST(CommandLineNumber, WholeTextOnly)
{
    struct Case {
        const char* text;
        bool ok;
        int64_t value;
    } cases[] = {
        {"0", true, 0}, {"+12", true, 12}, {"-3", true, -3}, {"9223372036854775807", true, INT64_MAX},
        {"-9223372036854775808", true, INT64_MIN}, {"9223372036854775808", false, 0}, {"", false, 0},
        {"-", false, 0}, {"1x", false, 0}, {" 1", false, 0}, {"1.5", false, 0},
    };
    for (const Case& c : cases) {
        int64_t value = 0;
        EXPECT_EQ(ParseCommandLineNumber(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

// ---- the text form of a file request ----------------------------------------

TEST(FileOpenRequestText, WrittenFromTheCommandLine)
{
    FileOpenRequest r;
    r.line = 9;
    r.column = 4;
    r.path = "/a|b";
    EXPECT_EQ(r.ToText(), "false|false|false|1|1|9|4|2F617C62");
}

TEST(FileOpenRequestText, RoundTrips)
{
    FileOpenRequest cases[4];
    cases[0].path = "/home/u/a.txt";
    cases[1].flag1 = true;
    cases[1].flag3 = true;
    cases[1].number1 = -7;
    cases[1].number2 = 2147483647;
    cases[1].line = INT64_MAX;
    cases[1].column = -5;
    cases[1].path = wxString::FromUTF8("/tmp/\xc3\xa9t\xc3\xa9 | x\xe2\x82\xac\xf0\x9f\x98\x80.txt");
    cases[2].path = "";
    cases[3].line = 123456789012345LL;
    cases[3].path = "relative name";
    for (const FileOpenRequest& r : cases) {
        const FileOpenRequest back = FileOpenRequest::FromText(r.ToText());
        EXPECT_EQ(back.flag1, r.flag1);
        EXPECT_EQ(back.flag2, r.flag2);
        EXPECT_EQ(back.flag3, r.flag3);
        EXPECT_EQ(back.number1, r.number1);
        EXPECT_EQ(back.number2, r.number2);
        EXPECT_EQ(back.line, r.line);
        EXPECT_EQ(back.column, r.column);
        EXPECT_EQ(back.path, r.path);
    }
}

TEST(FileOpenRequestText, ReadsMalformedTexts)
{
    struct Case {
        const char* text;
        bool f1, f2, f3;
        int32_t n1, n2;
        int64_t line, column;
        const char* path;
    } cases[] = {
        {"false|x|FALSE|0|7|5|2|2F61", false, true, false, 4, 7, 5, 2, "/a"},
        {"", false, false, false, 1, 1, 0, 0, ""},
        {"true", true, false, false, 1, 1, 0, 0, ""},
        {"false|false|false|1|1|3", false, false, false, 1, 1, 3, 0, ""},
        {"||||||", true, true, true, 4, 0, 0, 0, ""},
        {"false|false|false|x|y|12abc|-4z|2f61", false, false, false, 4, 0, 12, -4, "/a"},
        {"false|false|false|1|1|0|0|2F6", false, false, false, 1, 1, 0, 0, "/"},
        {"false|false|false|1|1|0|0|2FZ1", false, false, false, 1, 1, 0, 0, "/\x01"},
        {"false|false|false|99999999999|-99999999999|99999999999999999999999|0|", false, false, false,
         INT32_MAX, INT32_MIN, INT64_MAX, 0, ""},
        {"false|false|false|1|1|0|0|2F61|extra|fields", false, false, false, 1, 1, 0, 0, "/a"},
        {"false|false|false|1|1|0|0|FF", false, false, false, 1, 1, 0, 0, ""},
    };
    for (const Case& c : cases) {
        const FileOpenRequest r = FileOpenRequest::FromText(c.text);
        EXPECT_EQ(r.flag1, c.f1) << c.text;
        EXPECT_EQ(r.flag2, c.f2) << c.text;
        EXPECT_EQ(r.flag3, c.f3) << c.text;
        EXPECT_EQ(r.number1, c.n1) << c.text;
        EXPECT_EQ(r.number2, c.n2) << c.text;
        EXPECT_EQ(r.line, c.line) << c.text;
        EXPECT_EQ(r.column, c.column) << c.text;
        EXPECT_EQ(r.path, wxString::FromUTF8(c.path)) << c.text;
    }
}

} // namespace
