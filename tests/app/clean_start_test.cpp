// The real program starts, shows its window and ends without one warning of
// the toolkit on its output. GTK's criticals and warnings come from calls
// on the wrong widget (a window function on a child's widget) or from
// widgets laid out before they have room; each is a fault of its caller.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/utils.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "ScreenShot.h"
#include "TestEnv.h"

namespace {

using zvtest::ProgramRun;

const char kStarted[] = "Application initialization complete.";

// The toolkit's own messages about misuse, as GLib prints them.
const char* const kToolkitMarks[] = {"Gtk-CRITICAL", "Gtk-WARNING", "GLib-GObject-WARNING",
                                     "GLib-GObject-CRITICAL"};

std::vector<std::string> ToolkitWarnings(const std::string& outputPath)
{
    std::vector<std::string> found;
    for (const std::string& line : zvtest::ReadLines(outputPath))
        for (const char* mark : kToolkitMarks)
            if (line.find(mark) != std::string::npos) {
                found.push_back(line);
                break;
            }
    return found;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// Puts one line at the top of the [Settings] group of the settings file the
// first start wrote.
void AddSetting(const std::string& path, const std::string& line)
{
    std::string text = zvtest::ReadFile(path);
    const size_t at = text.find("[Settings]\n");
    ASSERT_NE(at, std::string::npos) << text;
    text.insert(at + 11, line + "\n");
    zvtest::WriteFile(path, text);
}

struct Case {
    const char* name;
    bool twoFiles;   // two documents open from the command line
    bool again;      // a second start, which restores what the first left
    bool maximized;  // ... with the window to start maximized
};

const Case kCases[] = {
    {"fresh", false, false, false},
    {"two-files", true, false, false},
    {"second-start", true, true, false},
    {"maximized", false, true, true},
};

TEST(CleanStart, NoToolkitWarningFromStartToEnd)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ProgramRun run;
        zvtest::TempDir out;
        const std::string output = out.file("output.txt");
        run.CaptureOutput(output);
        const std::string a = run.Tmp() + "/a.txt";
        const std::string b = run.Tmp() + "/b.c";
        zvtest::WriteFile(a, "plain text\n");
        zvtest::WriteFile(b, "int main(void)\n{\n    return 0;\n}\n");
        std::vector<std::string> args{"-n"};
        if (c.twoFiles) {
            args.push_back(a);
            args.push_back(b);
        }

        if (c.again) {
            ASSERT_TRUE(run.Start(args));
            ASSERT_TRUE(run.WaitForLog(kStarted)) << zvtest::ReadFile(output);
            zvtest::LetProgramShow();
            ASSERT_EQ(run.Terminate(), 0) << zvtest::ReadFile(output);
            if (c.maximized)
                AddSetting(run.Home() + "/.qrl/zvx/zvx.conf", "StartMaximized=true");
            // The next start's completion line is the only one.
            std::remove(run.LogPath().c_str());
        }

        ASSERT_TRUE(run.Start(c.again ? std::vector<std::string>{"-n"} : args));
        ASSERT_TRUE(run.WaitForLog(kStarted)) << zvtest::ReadFile(output);
        zvtest::LetProgramShow();
        const wxImage screen = zvtest::SaveScreen(std::string("clean-start-") + c.name);
        EXPECT_GT(zvtest::DistinctColours(screen), 8u) << "the window did not paint";
        EXPECT_EQ(run.Terminate(), 0) << zvtest::ReadFile(output);
        if (c.maximized) {
            EXPECT_TRUE(zvtest::Contains(zvtest::ReadLines(run.LogPath()), "Restoring main window maximized state."));
        }

        const std::vector<std::string> warnings = ToolkitWarnings(output);
        EXPECT_TRUE(warnings.empty()) << Joined(warnings);
    }
}

}  // namespace
