// One file to open at a line and column: made from the command line and
// carried, as one line of text, to a running instance of the program.
#pragma once

#include <wx/string.h>

#include <cstdint>

// Only line, column and path are acted on; the flags and numbers travel in
// the text form.
struct FileOpenRequest {
    bool flag1 = false;
    bool flag2 = false;
    bool flag3 = false;
    int32_t number1 = 1;  // a code-page id; 0 in a text reads as 4 (UTF-8)
    int32_t number2 = 1;
    int64_t line = 0;    // counted from 0
    int64_t column = 0;  // counted from 0
    bool unsentFlag = false;  // stays with the record, never in the text
    wxString path;

    // Text form: eight fields joined by "|", the path as upper-case hex of
    // its UTF-8 bytes (so no field holds the separator).
    wxString ToText() const;
    // Fills the request from a text: fields beyond the eighth are ignored,
    // missing ones keep the request's values, and nothing follows a final
    // "|".
    static void FromText(FileOpenRequest& request, const wxString& text);
    // The same into a fresh request.
    static FileOpenRequest FromText(const wxString& text);
};
