// Small text routines of the view that commands, conversions, typing and
// scripts share: line-break scans of UTF-32 buffers, string helpers, key
// code classes and the two orderings of a sort.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>

// Going backwards from the character at pos: the characters passed before a
// CR or LF (0 when pos holds one), n when none lies within n characters.
int64_t CountBackToLineBreak(const wchar_t* pos, int64_t n);
// Back from pos to the LF of the nearest CR LF pair (crlf), else to the
// nearest c (pos included); at most n.
int64_t CountBackToTerminator(const wchar_t* pos, int64_t n, bool crlf, wchar_t c);
// Characters before the first CR or LF; length when there is none.
int64_t LengthUpToLineBreak(const wchar_t* text, int64_t length);
// Index of the CR of the first CR LF pair (crlf), else of the first c;
// length when not found.
int64_t CountToTerminator(const wchar_t* text, int64_t length, bool crlf, wchar_t c);
// Replaces every occurrence of the one-character search text by the
// replacement; inserted text is never searched again. The count replaced.
int64_t ReplaceAllInString(wxString& text, const wxString& search, const wxString& replacement);
// Consecutive two-character pieces; an odd last character is dropped.
void SplitIntoPairs(wxArrayString& out, const wxString& text);
// With the setting "AllowZeros" on, every NUL becomes a space. True.
bool ZerosToSpaces(wchar_t* text, int64_t count);

// Key classes (wxWidgets key codes).
// Arrows and page keys; mapped: arrows left, up, right, down 0 to 3, page
// up and down 0 and 1, -1 for the program's own two codes.
bool IsNavigationKey(int code, int* mapped = nullptr);
bool IsEditingKey(int code);
bool IsModifierKey(int code);
bool IsHomeEndOrFunctionKey(int code);
bool IsInsertBeginOrPauseKey(int code, bool withInsert);
// Numeric-pad editing and cursor keys as their main-block twins.
int MapNumpadKey(int code);

// One entry of a sort: its text and an optional attached object.
struct SortEntry {
    wxString text;
    void* object = nullptr;
};
// Whether a sorts before b: an entry with an object before one without,
// else by text in code-point order (or ignoring case).
bool CompareEntries(const SortEntry& a, const SortEntry& b);
bool CompareEntriesNoCase(const SortEntry& a, const SortEntry& b);

// The counts of the word-count command: the document's and the selection's.
struct WordCounts {
    int64_t words = 0;
    int64_t lines = 0;
    int64_t chars = 0;
    int64_t nonWhite = 0;
    int64_t selectionWords = 0;
    int64_t selectionLines = 0;
    int64_t selectionChars = 0;
    int64_t selectionNonWhite = 0;
};

// Counts words, lines, characters and non-white characters of a text in
// pieces: the state carries from one piece to the next.
class WordCounter {
public:
    explicit WordCounter(wchar_t lineBreak) : m_lineBreak(lineBreak) {}
    void Add(const wchar_t* text, size_t n);
    // The counts so far; the last character decides the extra line.
    void Result(int64_t& words, int64_t& lines, int64_t& chars, int64_t& nonWhite) const;

private:
    wchar_t m_lineBreak;
    bool m_inWord = false;
    bool m_any = false;
    int64_t m_words = 0;
    int64_t m_breaks = 0;
    int64_t m_chars = 0;
    int64_t m_nonWhite = 0;
};
