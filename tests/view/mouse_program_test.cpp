// The real program over a file far larger than its window, driven by the
// mouse through the display server and checked on the screen: a drag from
// line 3 to below the window scrolls and selects; after the document map
// paged the view to the last line, Shift+click selects from the caret on
// line 1 (the whole window above the click is highlighted); the process
// stays small.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "ScreenShot.h"
#include "TestEnv.h"

namespace {

using zvtest::Pause;
using zvtest::WaitForFile;

constexpr int kLines = 1500;  // 25 bytes each: some 40 windows of text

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
    // A first start writes the settings; the document map is to page
    // without moving the caret, so that it stays on line 1 below.
    ASSERT_TRUE(run.Start({}));
    ASSERT_TRUE(run.WaitForLog("Application initialization complete."));
    ASSERT_EQ(0, run.Terminate());
    {
        const std::string conf = run.Home() + "/.qrl/zvx/zvx.conf";
        std::string text = zvtest::ReadFile(conf);
        const size_t at = text.find("[Settings]\n");
        ASSERT_NE(std::string::npos, at);
        text.insert(at + 11, "Document Map Reposition Caret on Click=false\n");
        zvtest::WriteFile(conf, text);
        std::remove(run.LogPath().c_str());
    }
    ASSERT_TRUE(run.Start({path}));
    ASSERT_TRUE(run.WaitForLog("Application initialization complete."));
    zvtest::LetProgramShow();
    Pause(40);
    wxImage screen = zvtest::SaveScreen("mouse-program-open");
    ASSERT_TRUE(screen.IsOk());

    // Where the text is: the longest run of evenly spaced text rows in any
    // strip of the screen, and the first dark pixel of its first row that
    // is no vertical line (the gutter's numbers are grey).
    const int width = screen.GetWidth();
    std::vector<int> rows;
    int stripX = 0;
    for (int sx = 0; sx + 200 <= width; sx += 40) {
        const std::vector<int> bands = TextRows(screen, sx, sx + 200, 0, screen.GetHeight());
        for (size_t i = 0; i < bands.size();) {
            size_t j = i + 1;
            const int step = j < bands.size() ? bands[j] - bands[i] : 0;
            while (j < bands.size() && step >= 10 && step <= 40 && std::abs(bands[j] - bands[j - 1] - step) <= 1)
                ++j;
            if (j - i > rows.size()) {
                rows.assign(bands.begin() + long(i), bands.begin() + long(j));
                stripX = sx;
            }
            i = j;
        }
    }
    ASSERT_GE(rows.size(), 10u);
    const int gapY = (rows[0] + rows[1]) / 2;
    // Leftwards from the strip over the first row's ink; the text starts
    // where a wide gap begins (words are closer together than that).
    int textLeft = -1;
    int gap = 0;
    for (int tx = std::min(width - 1, stripX + 100); tx >= 0 && gap < 15; --tx) {
        bool ink = false;
        for (int dy = -4; dy <= 4; ++dy)
            ink = ink || Dark(screen, tx, rows[0] + dy);
        if (ink && !Dark(screen, tx, gapY)) {
            textLeft = tx;
            gap = 0;
        } else if (textLeft >= 0) {
            ++gap;
        }
    }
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
    const wxImage dragged = zvtest::SaveScreen("mouse-program-dragged");
    // Scrolled: the first row shows other text; selected: the window from
    // its first row to the row above the pointer's is highlighted.
    const int step = rows[1] - rows[0];
    auto highlighted = [&](const wxImage& image, int row) {
        const int y = row + step / 2 - 1;
        const int hx = textLeft + 30;
        return image.GetRed(hx, y) < 235 && image.GetGreen(hx, y) < 235 && image.GetBlue(hx, y) < 235 &&
               !Dark(image, hx, y);
    };
    bool scrolled = false;
    for (int tx = textLeft; tx < textLeft + 60 && !scrolled; ++tx)
        for (int dy = -4; dy <= 4 && !scrolled; ++dy)
            scrolled = Dark(screen, tx, rows[0] + dy) != Dark(dragged, tx, rows[0] + dy);
    EXPECT_TRUE(scrolled) << "the drag did not scroll";
    EXPECT_FALSE(highlighted(screen, rows[0]));
    EXPECT_TRUE(highlighted(dragged, rows[0]));
    EXPECT_TRUE(highlighted(dragged, rows[visibleRows - 3]));

    // A drag above the window scrolls back to the top, a click puts the
    // caret on line 1, the document map's clicks below its band page to the
    // last line, and Shift+click there selects from line 1: the whole
    // window above the click is highlighted.
    int mapLeft = -1;
    for (int mx = textLeft + 250; mx < width - 1 && mapLeft < 0; ++mx)
        if (Dark(screen, mx, rows[1]) && Dark(screen, mx, rows[2]) && Dark(screen, mx, rows[2] + 3) &&
            Dark(screen, mx, rows[3]))
            mapLeft = mx;
    ASSERT_GT(mapLeft, 0);
    // Back to the top: a drag above the window scrolls up line by line.
    sim.MouseMove(x, rows[0]);
    Pause(2);
    sim.MouseDown();
    Pause(2);
    sim.MouseMove(x, rows[0] - 3 * step);
    Pause(80);
    sim.MouseUp();
    Pause(6);
    sim.MouseMove(x, rows[0]);
    Pause(2);
    sim.MouseClick();
    Pause(8);
    const wxImage top = zvtest::SaveScreen("mouse-program-top");
    EXPECT_FALSE(highlighted(top, rows[0]));
    // Clicks below the map's band page down, past the last line.
    for (int i = 0; i < 2 * kLines / (visibleRows - 1) + 10; ++i) {
        sim.MouseMove(mapLeft + 20, rows.back());
        Pause(1);
        sim.MouseClick();
        Pause(2);
    }
    Pause(10);
    screen = zvtest::SaveScreen("mouse-program-last-line");
    const std::vector<int> lastRows = TextRows(screen, textLeft, textLeft + 200, rows[0] - step / 2,
                                               rows.back() + step / 2);
    ASSERT_FALSE(lastRows.empty());
    sim.MouseMove(x + 40, lastRows.back());
    Pause(2);
    sim.KeyDown(WXK_SHIFT);
    Pause(2);
    sim.MouseClick();
    Pause(4);
    sim.KeyUp(WXK_SHIFT);
    Pause(8);
    const wxImage shifted = zvtest::SaveScreen("mouse-program-shift-click");
    EXPECT_TRUE(highlighted(shifted, rows[0]));
    if (lastRows.size() >= 2) {
        EXPECT_TRUE(highlighted(shifted, lastRows[lastRows.size() - 2]));
    }

    const long peak = PeakRssKiB(run.Pid());
    RecordProperty("peak_rss_kib", int(peak));
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 160L * 1024);
    EXPECT_EQ(0, run.Terminate());
}

}  // namespace
