// One string drawn in several colours, run by run: each run ends at the
// index of its last character and has its colour.
#pragma once

#include <wx/colour.h>
#include <wx/dc.h>

#include <cstdint>
#include <vector>

struct ColourRunText {
    struct Run {
        int64_t last = 0;  // index of the run's last character
        wxColour colour;
    };
    const wchar_t* text = nullptr;
    int64_t length = 0;
    std::vector<Run> runs;

    // Draws the runs left to right from (x, y); characters after the last
    // run are not drawn. Answers the x after the last character drawn.
    int Draw(wxDC& dc, int x, int y) const;
};
