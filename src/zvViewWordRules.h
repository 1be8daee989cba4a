// The rules of the word at the caret, kept apart from the view so that they
// run without a display: the delimiter settings ("Left Delims", "Right
// Delims", stored as hex digits of UTF-8 text) and the scan for the run of
// word characters around a position of a line.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <string>

namespace zvwordrules {

// The characters of a delimiter setting; empty when the text is no pairs
// of hex digits or no valid UTF-8.
std::wstring DelimitersFromHex(const wxString& hex);

struct WordRule {
    bool delimiterMode = false;  // words end at the delimiters (else the built-in rule)
    bool tagChars = false;       // built-in rule: "<" and "/" belong to words
    bool blankFallback = false;  // no word: the run of spaces and tabs instead
    std::wstring left;           // delimiters of the scan to the left
    std::wstring right;          // delimiters of the scan to the right
};

// The run [from, to) around at within [lineStart, lineEnd) of text (at is
// clamped into the line); from == to when there is none. Line breaks
// always end a word.
void WordRunAt(const wchar_t* text, int64_t lineStart, int64_t lineEnd, int64_t at, const WordRule& rule,
               int64_t& from, int64_t& to);

} // namespace zvwordrules
