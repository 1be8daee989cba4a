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

void Pause(int rounds)
{
    for (int i = 0; i < rounds; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(50);
    }
}

// Waits until the file holds the text (a save has landed); its last content.
std::string WaitForFile(const std::string& path, const std::string& wanted)
{
    std::string text;
    for (int i = 0; i < 100; ++i) {
        text = zvtest::ReadFile(path);
        if (text == wanted)
            return text;
        Pause(1);
    }
    return text;
}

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

} // namespace
