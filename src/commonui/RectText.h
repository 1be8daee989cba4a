// A rectangle in the text form that settings and window layouts store:
// x, y, width and height as decimal numbers joined by "|"; and text drawn
// into, and solid fills of, an edge rectangle (left, top, right, bottom).
#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdint>

class wxDC;

namespace qrl_util {
wxString RectToString(const wxRect& rect);
// Reads up to four "|"-separated decimal numbers; missing ones give 0,
// further ones are ignored, a token that is no number gives its leading digits, if any.
void StringToRect(wxRect& rect, const wxString& text);

struct EdgeRect {
    int64_t left = 0;
    int64_t top = 0;
    int64_t right = 0;
    int64_t bottom = 0;
};

struct ExtentSize {
    int64_t width = 0;
    int64_t height = 0;
};

// Layout flags of DrawTextInRect; other bits are ignored.
enum : unsigned {
    kRectTextCentre = 0x01,         // centre each line horizontally
    kRectTextVCentre = 0x04,        // centre each line in its band
    kRectTextSingleLine = 0x20,     // line breaks are not interpreted
};

// Draws the text's lines ("\n"-separated unless single-line) into equal
// bands of the rectangle, each cut to the width when too wide. Returns the
// extent of the last line handled; a line where not one character fits ends
// the drawing with a width of 0. Nothing is drawn on a context that is not
// ready, for a null text or a null rectangle. The length is not used.
ExtentSize DrawTextInRect(wxDC& dc, const wchar_t* text, int length, const EdgeRect* rect, unsigned flags);
// Fills the rectangle with the colour without an outline; the pen is put
// back, the brush stays the colour's solid brush.
void FillRect(wxDC& dc, const EdgeRect& rect, const wxColour& colour);
void FillRect(wxDC& dc, int x, int y, int width, int height, const wxColour& colour);
}  // namespace qrl_util
