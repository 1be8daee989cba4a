// The real program under the display server, driven by keys: a table of
// moves and selections, each followed by typing "X" and saving, gives the
// expected file; one Ctrl+Z and a save give the file back as it was.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <string>
#include <utility>
#include <vector>

#include "ProgramRun.h"
#include "ScreenShot.h"
#include "TestEnv.h"

namespace {

using zvtest::Pause;
using zvtest::WaitForFile;

TEST(MovesProgram, KeysMoveAndSelectAndOneUndoTakesEachBack)
{
    zvtest::ProgramRun run;
    const std::string path = run.Tmp() + "/keys.txt";
    const std::string original = "alpha beta gamma\n  second line\nthird\n";
    zvtest::WriteFile(path, original);
    ASSERT_TRUE(run.Start({path}));
    ASSERT_TRUE(run.WaitForLog("Application initialization complete."));
    zvtest::LetProgramShow();

    // Keys go to the window under the pointer (no window manager): the
    // editor fills the middle of the screen.
    wxUIActionSimulator sim;
    int width = 0, height = 0;
    wxDisplaySize(&width, &height);
    ASSERT_TRUE(sim.MouseMove(width / 2, height / 2));
    ASSERT_TRUE(sim.MouseClick());
    Pause(10);

    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> keys;  // key, modifiers
        std::string expected;
    };
    const Case cases[] = {
        {"line end", {{WXK_END, 0}}, "alpha beta gammaX\n  second line\nthird\n"},
        {"document end", {{WXK_END, wxMOD_CONTROL}}, original + "X"},
        {"right", {{WXK_RIGHT, 0}, {WXK_RIGHT, 0}}, "alXpha beta gamma\n  second line\nthird\n"},
        {"down then smart home", {{WXK_DOWN, 0}, {WXK_END, 0}, {WXK_HOME, 0}},
         "alpha beta gamma\n  Xsecond line\nthird\n"},
        {"word right", {{WXK_RIGHT, wxMOD_CONTROL}}, "alpha Xbeta gamma\n  second line\nthird\n"},
        {"shift end selects to the line end", {{WXK_DOWN, 0}, {WXK_END, wxMOD_SHIFT}},
         "alpha beta gamma\nX\nthird\n"},
        {"shift down selects a line", {{WXK_DOWN, wxMOD_SHIFT}}, "X  second line\nthird\n"},
        {"select all", {{'A', wxMOD_CONTROL}}, "X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(sim.Char(WXK_HOME, wxMOD_CONTROL));
        for (const auto& key : c.keys)
            ASSERT_TRUE(sim.Char(key.first, key.second));
        ASSERT_TRUE(sim.Char('X', wxMOD_SHIFT));
        ASSERT_TRUE(sim.Char('S', wxMOD_CONTROL));
        EXPECT_EQ(c.expected, WaitForFile(path, c.expected));
        // One undo step, saved.
        ASSERT_TRUE(sim.Char('Z', wxMOD_CONTROL));
        ASSERT_TRUE(sim.Char('S', wxMOD_CONTROL));
        EXPECT_EQ(original, WaitForFile(path, original));
    }
    zvtest::SaveScreen("moves-program");
    EXPECT_EQ(0, run.Terminate());
}

} // namespace
