// The real program over a file far larger than its window, driven by the
// mouse through the display server: a drag from line 3 to below the window
// scrolls and selects; after the document map took the view to the last
// line, Shift+click selects from the caret on line 1 through the file; the
// process stays small.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "ScreenShot.h"
#include "TestEnv.h"

namespace {

constexpr int kLines = 400000;  // 25 bytes each: 10 MB, many segments

std::string Line(int k)
{
    char row[40];
    std::snprintf(row, sizeof row, "%07d alpha beta gamma\n", k);
    return row;
}

bool Dark(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) < 110 && image.GetGreen(x, y) < 110 && image.GetBlue(x, y) < 110;
}

// The rows of text in the editor: bands of rows with dark pixels between
// x0 and x1 (the text area left of the document map), their centres.
std::vector<int> TextRows(const wxImage& image, int x0, int x1, int y0, int y1)
{
    std::vector<int> centres;
    int start = -1;
    for (int y = y0; y < y1; ++y) {
        bool dark = false;
        for (int x = x0; x < x1 && !dark; ++x)
            dark = Dark(image, x, y);
        if (dark && start < 0)
            start = y;
        if (!dark && start >= 0) {
            centres.push_back((start + y - 1) / 2);
            start = -1;
        }
    }
    return centres;
}

long PeakRssKiB(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

void Pause(int rounds)
{
    for (int i = 0; i < rounds; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(50);
    }
}

// Waits until the file holds what check() wants (the program saves it).
bool WaitForFile(const std::string& path, const std::function<bool(const std::string&)>& check)
{
    for (int i = 0; i < 600; ++i) {
        if (check(zvtest::ReadFile(path)))
            return true;
        Pause(2);
    }
    return false;
}

TEST(MouseProgram, DragScrollsAndSelectsAndShiftClickSelectsThroughTheFile)
{
    zvtest::ProgramRun run;
    const std::string path = run.Tmp() + "/big.txt";
    {
        std::string text;
        text.reserve(size_t(kLines) * 25);
        for (int k = 0; k < kLines; ++k)
            text += Line(k);
        zvtest::WriteFile(path, text);
    }
    ASSERT_TRUE(run.Start({path}));
    ASSERT_TRUE(run.WaitForLog("Application initialization complete."));
    zvtest::LetProgramShow();
    Pause(40);
    wxImage screen = zvtest::SaveScreen("mouse-program-open");
    ASSERT_TRUE(screen.IsOk());

    // Where the text is: the rows right of the side panel and left of the
    // document map, and the first dark pixel of the first row (the gutter's
    // numbers are grey).
    const int width = screen.GetWidth();
    std::vector<int> rows = TextRows(screen, width / 4, width / 2, 50, screen.GetHeight() - 80);
    ASSERT_GE(rows.size(), 10u);
    int textLeft = -1;
    for (int tx = width / 4; tx < width / 2 && textLeft < 0; ++tx)
        for (int dy = -5; dy <= 5 && textLeft < 0; ++dy)
            if (Dark(screen, tx, rows[0] + dy))
                textLeft = tx;
    ASSERT_GT(textLeft, 0);
    const int visibleRows = int(rows.size());
    const int x = textLeft + 1;  // column 0 of a line

    wxUIActionSimulator sim;
    // A click on line 1, then a drag from line 3 to below the window held
    // while the auto-scroll runs.
    sim.MouseMove(x, rows[0]);
    Pause(4);
    sim.MouseClick();
    Pause(6);
    sim.MouseMove(x, rows[2]);
    Pause(4);
    sim.MouseDown();
    Pause(4);
    sim.MouseMove(x, rows.back() + 8);
    Pause(2);
    sim.MouseMove(x, screen.GetHeight() - 10);
    Pause(50);  // about 25 ticks of the auto-scroll
    sim.MouseUp();
    Pause(6);
    zvtest::SaveScreen("mouse-program-dragged");
    // Typing replaces the selection; Ctrl+S saves: the text from line 3 on
    // up to a line below the first window is gone.
    sim.MouseMove(x, rows[1]);
    Pause(2);
    sim.Char('X');
    Pause(4);
    sim.Char('s', wxMOD_CONTROL);
    const std::string head = Line(0) + Line(1) + "X";
    ASSERT_TRUE(WaitForFile(path, [&](const std::string& s) { return s.compare(0, head.size(), head) == 0; }));
    const std::string saved = zvtest::ReadFile(path);
    const int reached = std::atoi(saved.substr(head.size(), 7).c_str());
    EXPECT_GT(reached, visibleRows + 2) << "the drag did not scroll past the window";
    EXPECT_EQ(size_t(kLines - reached + 2) * 25 + 1, saved.size());

    // The caret back on line 1 (Ctrl+Home); the document map's band dragged
    // to its bottom shows the last line; Shift+click on it selects all
    // before it, through the file.
    sim.Char(WXK_HOME, wxMOD_CONTROL);
    Pause(10);
    zvtest::SaveScreen("mouse-program-home");
    int mapLeft = -1;
    for (int mx = width / 2; mx < width - 1 && mapLeft < 0; ++mx)
        if (Dark(screen, mx, rows[visibleRows / 2]) && Dark(screen, mx, rows[visibleRows / 2] + 3) &&
            Dark(screen, mx, rows[0]))
            mapLeft = mx;
    ASSERT_GT(mapLeft, 0);
    sim.MouseMove(mapLeft + 20, rows[0]);
    Pause(2);
    sim.MouseDown();
    Pause(2);
    sim.MouseMove(mapLeft + 20, rows[0] + 40);
    Pause(2);
    sim.MouseMove(mapLeft + 20, screen.GetHeight() - 5);
    Pause(6);
    sim.MouseUp();
    Pause(20);
    screen = zvtest::SaveScreen("mouse-program-last-line");
    const std::vector<int> lastRows = TextRows(screen, textLeft, width / 2, rows[0] - 8, screen.GetHeight() - 80);
    ASSERT_FALSE(lastRows.empty());
    sim.MouseMove(x, lastRows.back());
    Pause(2);
    sim.KeyDown(WXK_SHIFT);
    Pause(2);
    sim.MouseClick();
    Pause(4);
    sim.KeyUp(WXK_SHIFT);
    Pause(4);
    zvtest::SaveScreen("mouse-program-shift-click");
    sim.Char('Y');
    Pause(4);
    sim.Char('s', wxMOD_CONTROL);
    const std::string last = "Y" + Line(kLines - 1);
    EXPECT_TRUE(WaitForFile(path, [&](const std::string& s) { return s == last; }))
        << "file starts " << zvtest::ReadFile(path).substr(0, 60);

    const long peak = PeakRssKiB(run.Pid());
    RecordProperty("peak_rss_kib", int(peak));
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 160L * 1024);
    EXPECT_EQ(0, run.Terminate());
}

}  // namespace
