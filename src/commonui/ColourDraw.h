// Colour and drawing helpers of the program's painting code: system colours
// by index, RGB <-> hue/saturation/lightness in whole percent, lightening and
// darkening, text colours and background mode by classic codes, a character
// cell, the interface scale, a millisecond tick and classic scroll codes.
#pragma once

#include <wx/colour.h>
#include <wx/event.h>
#include <wx/gdicmn.h>

#include <cstdint>

class wxDC;

namespace qrl_util {

// wxSystemSettings colour of the index for 0-4, 6-24 and 26-30; the window
// background colour for every other index.
wxColour GetSysColour(int index);

// Hue 0-359, saturation and lightness 0-100, all truncated.
void ColourToHsl(const wxColour& colour, int32_t& hue, int32_t& saturation, int32_t& lightness);
wxColour HslToColour(int hue, int saturation, int lightness);
// Lighten moves each channel toward 255 by factor (at most 254); darken
// multiplies each channel by factor (at least 0).
void ShadeColour(wxColour& colour, bool lighten, double factor);
// True when at most one channel is above 100.
bool IsDarkColour(const wxColour& colour);

// Nothing happens on a context that is not ready.
void SetDcTextColour(wxDC& dc, const wxColour& colour);
void SetDcTextBackground(wxDC& dc, const wxColour& colour);
// 2 is the solid background mode, every other value the transparent one.
void SetDcBackgroundMode(wxDC& dc, int mode);

// Extent of the one-character text in the context's font, a width of 0
// counting as 7; (7, 7) without a context.
wxSize GetCharCellSize(wxDC* dc, wxChar ch);

// The application's scale mode and percentages reach the library through a
// source the application installs at start-up; without one the mode is 1
// with both percentages 100. Mode 0: no scaling; mode 1: the second
// percentage; any other mode: the first.
using UiScaleSource = void (*)(int& mode, int& firstPercent, int& secondPercent);
void SetUiScaleSource(UiScaleSource source);
int GetUiScalePercent();
int ScaleByUiPercent(int value);

// Local time in milliseconds.
int64_t GetTickCount();

// Classic code of a window scroll event type: top 6, bottom 7, line up 0,
// line down 1, page up 2, page down 3, thumb track 5, thumb release 8,
// anything else 4.
int ScrollEventToCode(wxEventType type);

}  // namespace qrl_util
