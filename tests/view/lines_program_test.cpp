// The real program under its own display server, driven by keys through
// XTest: line commands, Return with its indentation and Tab, each saved and
// compared with the expected text, then taken back by one Ctrl+Z.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <functional>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "ScreenShot.h"
#include "TestEnv.h"

namespace {

using zvtest::Pause;
using zvtest::WaitForFile;

struct KeyCase {
    const char* name;
    std::function<void(wxUIActionSimulator&)> keys;
    const char* expected;
};

TEST(LinesProgram, KeysAndCommandsEditTheTextAndOneCtrlZTakesEachBack)
{
    zvtest::ProgramRun run;
    const std::string path = run.Tmp() + "/lines.txt";
    const std::string original = "  one\ntwo\nthree\n";
    zvtest::WriteFile(path, original);
    ASSERT_TRUE(run.Start({path}));
    ASSERT_TRUE(run.WaitForLog("Application initialization complete."));
    zvtest::LetProgramShow();
    Pause(20);

    wxUIActionSimulator sim;
    auto save = [&] {
        sim.Char('s', wxMOD_CONTROL);
        Pause(6);
    };
    // Every case starts with the caret at the start of the text (the last
    // one leaves it elsewhere).
    const KeyCase cases[] = {
        {"Ctrl+U deletes the line", [](wxUIActionSimulator& s) { s.Char('u', wxMOD_CONTROL); }, "two\nthree\n"},
        {"Alt+Shift+D duplicates the line",
         [](wxUIActionSimulator& s) { s.Char('d', wxMOD_ALT | wxMOD_SHIFT); }, "  one\n  one\ntwo\nthree\n"},
        {"Ctrl+F12 deletes to the line end", [](wxUIActionSimulator& s) { s.Char(WXK_F12, wxMOD_CONTROL); },
         "\ntwo\nthree\n"},
        {"Return at the line start inserts a bare line",
         [](wxUIActionSimulator& s) { s.Char(WXK_RETURN); }, "\n  one\ntwo\nthree\n"},
        {"Tab inserts a tab", [](wxUIActionSimulator& s) { s.Char(WXK_TAB); }, "\t  one\ntwo\nthree\n"},
        {"Ctrl+Delete deletes the word",
         [](wxUIActionSimulator& s) {
             s.Char(WXK_DOWN);
             s.Char(WXK_DELETE, wxMOD_CONTROL);
         },
         "  one\n\nthree\n"},
        {"Return inside the indentation copies what is before the caret",
         [](wxUIActionSimulator& s) {
             s.Char(WXK_RIGHT);
             s.Char(WXK_RIGHT);
             s.Char(WXK_RETURN);
         },
         "  \n  one\ntwo\nthree\n"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.keys(sim);
        Pause(4);
        save();
        EXPECT_EQ(c.expected, WaitForFile(path, c.expected));
        sim.Char('z', wxMOD_CONTROL);
        Pause(4);
        save();
        EXPECT_EQ(original, WaitForFile(path, original));
        // Back to the start of the text for the next case.
        for (int i = 0; i < 3; ++i)
            sim.Char(WXK_UP);
        for (int i = 0; i < 8; ++i)
            sim.Char(WXK_LEFT);
        Pause(2);
    }
    zvtest::SaveScreen("lines-program-end");
    EXPECT_EQ(0, run.Terminate());
}

// Text typed into the real program: Return after an opening brace in a C
// file indents the new line and puts the completed closing brace on a line
// of its own; with "Correct Syntax" a Visual Basic keyword typed in capitals
// takes the wordfile's spelling as the space after it is typed, and one
// Ctrl+Z takes back the space with the correction.
TEST(LinesProgram, EnterIndentsAfterABraceAndKeywordsTakeTheirSpelling)
{
    zvtest::ProgramRun run;
    const std::string cFile = run.Tmp() + "/k.c";
    const std::string vbFile = run.Tmp() + "/k.vb";
    zvtest::WriteFile(cFile, "");
    zvtest::WriteFile(vbFile, "");
    ASSERT_TRUE(run.Start({}));
    ASSERT_TRUE(run.WaitForLog("Application initialization complete."));
    ASSERT_EQ(0, run.Terminate());
    {
        const std::string conf = run.Home() + "/.qrl/zvx/zvx.conf";
        std::string text = zvtest::ReadFile(conf);
        const size_t at = text.find("[Settings]\n");
        ASSERT_NE(std::string::npos, at);
        text.insert(at + 11, "Correct Syntax=true\n");
        zvtest::WriteFile(conf, text);
        std::remove(run.LogPath().c_str());
    }

    wxUIActionSimulator sim;
    ASSERT_TRUE(run.Start({cFile}));
    ASSERT_TRUE(run.WaitForLog("Application initialization complete."));
    zvtest::LetProgramShow();
    Pause(20);
    sim.Text("f() {");
    sim.Char(WXK_RETURN);
    sim.Text("x;");
    Pause(4);
    sim.Char('s', wxMOD_CONTROL);
    Pause(10);
    const std::string c = zvtest::ReadFile(cFile);
    // "f() {", an indented "x;", "}" (tabs or spaces by the file type).
    const size_t first = c.find('\n');
    ASSERT_NE(std::string::npos, first) << c;
    EXPECT_EQ("f() {", c.substr(0, first));
    const size_t second = c.find('\n', first + 1);
    ASSERT_NE(std::string::npos, second) << c;
    const std::string middle = c.substr(first + 1, second - first - 1);
    EXPECT_GT(middle.size(), 2u) << c;
    EXPECT_TRUE(middle[0] == '\t' || middle[0] == ' ') << c;
    EXPECT_EQ("x;", middle.substr(middle.size() - 2)) << c;
    EXPECT_EQ("}", c.substr(second + 1)) << c;
    ASSERT_EQ(0, run.Terminate());

    ASSERT_TRUE(run.Start({vbFile}));
    ASSERT_TRUE(run.WaitForLog("Application initialization complete."));
    zvtest::LetProgramShow();
    Pause(20);
    sim.Text("DIM ");
    Pause(4);
    sim.Char('s', wxMOD_CONTROL);
    Pause(6);
    EXPECT_EQ("dim ", WaitForFile(vbFile, "dim "));
    sim.Char('z', wxMOD_CONTROL);
    Pause(4);
    sim.Char('s', wxMOD_CONTROL);
    Pause(6);
    EXPECT_EQ("DIM", WaitForFile(vbFile, "DIM"));
    zvtest::SaveScreen("lines-program-keyword");
    EXPECT_EQ(0, run.Terminate());
}

} // namespace
