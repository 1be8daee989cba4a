// Two small text operations of template expansion: the text between an
// opening and a closing marker, and the groups of a dash-separated text.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstddef>

// True when text at position starts with the opening marker and a closing
// marker follows it: extracted gets the text between the two and position
// moves just after the closing marker. Otherwise both stay as they were.
bool ExtractBetweenMarkers(const wxString& text, size_t& position, const wxString& openMarker,
                           const wxString& closeMarker, wxString& extracted);

// The pieces of text between "-" characters; an empty piece between two
// dashes counts, a trailing empty one does not.
wxArrayString SplitAtDash(const wxString& text);
