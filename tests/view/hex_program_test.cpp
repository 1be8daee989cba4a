// The real program under its own display server with a file far larger than
// its window: Ctrl+Shift+H shows the hex listing, typed digits and the Delete
// key change exactly those bytes once saved, and Ctrl+Z takes each back.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <string>

#include "ProgramRun.h"
#include "ScreenShot.h"
#include "TestEnv.h"

namespace {

using zvtest::Pause;
using zvtest::WaitForFile;

// Lines of text, 6 MiB in all: the program opens it as text.
std::string Generate()
{
    std::string s;
    char row[64];
    for (int i = 0; s.size() < (6u << 20); ++i) {
        std::snprintf(row, sizeof row, "%08d the quick brown fox\n", i);
        s += row;
    }
    return s;
}

bool SameBytes(const std::string& a, const std::string& b) { return a.size() == b.size() && a == b; }

TEST(HexProgram, DigitsAndDeleteChangeExactlyThoseBytesAndUndoTakesEachBack)
{
    zvtest::ProgramRun run;
    const std::string path = run.Tmp() + "/big.txt";
    const std::string original = Generate();
    zvtest::WriteFile(path, original);
    ASSERT_TRUE(run.Start({path}));
    ASSERT_TRUE(run.WaitForLog("Application initialization complete."));
    zvtest::LetProgramShow();
    Pause(20);

    wxUIActionSimulator sim;
    auto save = [&] {
        sim.Char('s', wxMOD_CONTROL);
        Pause(8);
    };
    sim.Char('h', wxMOD_CONTROL | wxMOD_SHIFT);
    Pause(10);
    zvtest::SaveScreen("hex_program_listing");

    // The caret is on the first digit of byte 0 ("0", 30): 7 then f.
    sim.Char('7');
    Pause(2);
    sim.Char('f');
    Pause(2);
    save();
    std::string expected = original;
    expected[0] = char(0x7F);
    EXPECT_TRUE(SameBytes(WaitForFile(path, expected), expected)) << "typed digits";
    zvtest::SaveScreen("hex_program_typed");

    // Delete removes the byte now under the caret (byte 1).
    sim.Char(WXK_DELETE);
    Pause(4);
    save();
    std::string deleted = expected;
    deleted.erase(1, 1);
    EXPECT_TRUE(SameBytes(WaitForFile(path, deleted), deleted)) << "Delete";

    // One Ctrl+Z each, newest first.
    sim.Char('z', wxMOD_CONTROL);
    Pause(4);
    save();
    EXPECT_TRUE(SameBytes(WaitForFile(path, expected), expected)) << "undo of Delete";
    sim.Char('z', wxMOD_CONTROL);
    Pause(4);
    save();
    std::string first = original;
    first[0] = char(0x70);
    EXPECT_TRUE(SameBytes(WaitForFile(path, first), first)) << "undo of f";
    sim.Char('z', wxMOD_CONTROL);
    Pause(4);
    save();
    EXPECT_TRUE(SameBytes(WaitForFile(path, original), original)) << "undo of 7";
    run.Terminate();
}

}  // namespace
