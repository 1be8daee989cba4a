// Painting of the editing control's lines: the drawable record of one row
// (its characters with colour runs, caret marks, indent, active-line band
// and the colour behind the end of its text), the highlight segments that
// split a row (selection, found text, template fields, tags, braces) and the
// theme colours painting reads. The operations are in zvMLCtrl.cpp, the
// command format and builders in zvPaintCommands.h.
#pragma once

#include "zvPaintCommands.h"

#include <wx/colour.h>
#include <wx/font.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class wxDC;
class zvTextCtrl;
struct zvTextRenderer;
struct LineStyleRuns;

// The Editor colours of a theme that painting reads.
struct zvPaintTheme {
    struct Pair {
        wxColour background;
        wxColour foreground;
    };
    Pair text;
    Pair selectedText;
    Pair activeLine;
    Pair highlightAll;
    Pair tags;           // "HTML/XML Tags"
    Pair autoTemplates;  // "Auto Templates"
    Pair braceHighlight;
    bool activeLineBand = false;  // the "Active Line" flag: the active line is banded
};

// Where painting takes the current theme from (printing: the printer's
// theme). Unset, or answering null: there is no theme and the fixed colours
// apply.
using zvPaintThemeSource = std::function<const zvPaintTheme*(bool printing)>;
zvPaintThemeSource& PaintThemeSource();
const zvPaintTheme* CurrentPaintTheme(bool printing);

// A stretch of a row shown in a highlight's colours. Columns are display
// columns of the row; a start or end of INT32_MAX is no segment.
struct HighlightSegment {
    int32_t start = INT32_MAX;
    int32_t end = INT32_MAX;  // exclusive
    int32_t kind = 0;         // 1 selection, 2 template field, 3 found, 4 brace, 5 template range, 6 tag

    bool IsSegment() const { return start != INT32_MAX && end != INT32_MAX; }
};

// What the segment search knows of the row it splits.
struct RowSegmentState {
    const wchar_t* rowText = nullptr;  // the row's characters in the loaded text
    int64_t rowLength = 0;             // characters, terminator excluded
    bool hasTabs = false;
    bool endsWithTerminator = false;
    int64_t visualLine = -1;           // for the column-mode carets of the row
    int64_t emptyDoneAt = -1;          // an empty (caret) segment already handed out at this column
    HighlightSegment segment;
};

// The drawable form of one visual line.
struct LinePaintRecord {
    struct ForegroundRun {
        int64_t first = 0;
        int64_t last = 0;  // inclusive
        wxColour colour;
    };
    struct BackgroundRun {
        int64_t first = 0;
        int64_t last = 0;  // inclusive
        wxColour colour;
        int32_t x = 0;  // pixels from the text origin, measured at the first drawing
        int32_t width = 0;
        bool measured = false;
    };
    // The font runs carry the font-style commands to the drawing, so that
    // bold and italic runs are drawn in their fonts.
    struct FontRun {
        int64_t first = 0;
        int64_t last = 0;  // inclusive
        wxFont font;
    };
    struct CaretMark {
        wxColour colour;
        int32_t x = 0;  // window pixels
        int32_t width = 2;
        int32_t height = 0;
    };

    std::wstring text;
    std::vector<ForegroundRun> foregroundRuns;
    std::vector<BackgroundRun> backgroundRuns;
    std::vector<FontRun> fontRuns;
    std::vector<CaretMark> caretMarks;
    int32_t indent = 0;
    wxColour currentForeground;
    wxColour currentBackground;
    wxFont currentFont;
    bool activeLineBand = false;
    wxColour bandColour;
    std::optional<int32_t> textWidth;
    std::optional<wxColour> fillAfterText;

    void Reset(const wxFont& font, const wxColour& foreground, const wxColour& background);
    void AppendText(LinePaintContext& context, const wchar_t* characters, int64_t count);
    void AppendSpaces(LinePaintContext& context, int64_t count);
    void AddCaretMark(LinePaintContext& context);
    void RemoveLastChar(LinePaintContext& context);
    void SetFont(const wxFont& font) { currentFont = font; }

    // Pixel width of text[from, to) in the record's fonts (the device
    // context's font where a run has none).
    int64_t MeasureRange(wxDC& dc, int64_t from, int64_t to) const;
    // Background runs, the fill after the text and the caret marks.
    void PaintBackground(zvTextCtrl& control, LinePaintContext& context, int64_t originX, int64_t textTop);
    // The text runs, each in its colour and font, from originX.
    void DrawTextRuns(wxDC& dc, int64_t originX, int64_t textTop, int64_t limit) const;

    // Moves the record into a visual line's cache; limit cuts the text (the
    // document map: the characters that fit its width), -1 none. The record
    // is left empty.
    void StoreInto(LineStyleRuns& cache, int64_t limit);
};
