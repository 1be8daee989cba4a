// The built-in web-search query templates and the address a web-search
// command opens for a selected text.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// The twelve built-in templates in command order; "$K" stands for the
// search text.
wxArrayString GetBuiltInWebSearchEntries();

// The template with every "$K" replaced by the search text, percent-encoded
// as UTF-8 so that the text cannot add parameters, fragments or path steps
// to the address. Blanks become "+" in the query part and "%20" before it.
wxString BuildWebSearchAddress(const wxString& entry, const wxString& searchText);

// Percent-encoding of the UTF-8 bytes of a text: letters, digits and
// "-._~" stay, a blank becomes "+" when blankAsPlus is set, every other
// byte becomes "%XX".
wxString PercentEncodeUtf8(const wxString& text, bool blankAsPlus);
