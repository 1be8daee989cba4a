// A rectangle in the text form that settings and window layouts store:
// x, y, width and height as decimal numbers joined by "|".
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

namespace qrl_util {
wxString RectToString(const wxRect& rect);
// Reads up to four "|"-separated decimal numbers; missing ones give 0,
// further ones are ignored, a token that is no number gives its leading digits, if any.
void StringToRect(wxRect& rect, const wxString& text);
}  // namespace qrl_util
