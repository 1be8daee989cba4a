// The program's own regular-expression engine, serving the Unix syntax and
// the legacy syntax (escape character "Caret Char", "^" by default).
//
// A pattern compiles into a flat array of elements; the matcher is fed one
// character at a time and keeps all its progress in a small state record and
// in the counters of the elements, so a file can be searched block by block
// and a match may span blocks. The matcher never backtracks and never
// allocates: one call per character.
//
// Characters are code points for wide text and byte values (0..255) for 8-bit
// text. Without match case, both the pattern and the text are folded: wide
// text by OR-ing 0x20 into "A".."Z" and 0xC0..0xDE (FoldChar), 8-bit text in
// ASCII only (FoldByte), since its high bytes may belong to multi-byte
// characters. Callers fold the text they feed the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <wx/string.h>

class FindOptions;
class zvView;

// Element kinds of a compiled pattern.
enum RegexKind : int32_t {
    RE_END = 0,              // end of the pattern
    RE_GROUP_START = 1,      // start of a tagged group (no character)
    RE_LITERAL = 2,          // one character `ch`
    RE_ANY = 3,              // any character but CR and LF
    RE_CLOSURE = 4,          // run of characters up to the stop character `ch`
    RE_CLASS = 5,            // character class
    RE_PLUS = 6,             // one or more of the preceding element
    RE_LINE_START = 7,       // beginning of line
    RE_LINE_END = 8,         // end of line
    RE_ALT_START = 9,        // alternation start; `ch` = index of the second alternative
    RE_ALT_END_FIRST = 10,   // end of the first alternative; `ch` = element after the alternation
    RE_ALT_SECOND = 11,      // start of the second alternative
    RE_ALT_END = 12,         // end of the alternation
    RE_STAR = 13,            // zero or more of the preceding element
    RE_DIGIT = 17,
    RE_NOT_DIGIT = 18,
    RE_SPACE = 22,
    RE_NOT_SPACE = 23,
    RE_WORD = 26,
    RE_NOT_WORD = 27,
};

// Bits of RegexElement::elementFlags.
enum : uint32_t {
    RE_FLAG_IN_GROUP = 0x1,        // made while a tagged group was open
    RE_FLAG_ANY_CLOSURE = 0x2,     // closure without stop character
    RE_FLAG_STOP_OUTSIDE = 0x4,    // closure of a group whose stop character follows the group
    RE_FLAG_STOP_REOFFER = 0x8,    // the stop character is also taken by the next element
    RE_FLAG_TOOK = 0x10,           // matcher: the element took a character in this attempt
};

// Bits of RegexElement::classBits.
enum : int32_t {
    RE_CLASS_DIGIT = 1,
    RE_CLASS_NOT_DIGIT = 2,
    RE_CLASS_NOT_SPACE = 4,
    RE_CLASS_SPACE = 8,
    RE_CLASS_WORD = 16,
    RE_CLASS_NOT_WORD = 32,
};

// Sizes of the arrays a FindOptions record owns.
constexpr uint32_t kRegexElementCount = 2000;
constexpr uint32_t kReplacementItemCount = 60;
constexpr int kReplacementRunLength = 29;
constexpr size_t kRegexClassSize = 256;

struct RegexElement {
    int32_t kind = 0;
    int32_t group = -1;          // tagged group (0-based), -1 none, group + 100 for a closure before it
    int32_t last = 0;            // position (from the match start) of the last character taken
    int32_t first = -1;          // position of the first character, for elements taking several
    int32_t ch = 0;              // literal, stop character, or element index to jump to
    uint32_t elementFlags = 0;
    std::vector<wchar_t> members;   // class: matching characters, zero-terminated
    std::vector<wchar_t> excluded;  // class: excluded characters, zero-terminated
    int32_t classBits = 0;

    // Back to the values after a reset; class vectors keep their capacity.
    void Clear();
};

enum ReplacementItemKind : int32_t {
    RI_END = 0,
    RI_GROUP = 10,
    RI_LITERAL = 11,
};

struct ReplacementItem {
    int32_t itemKind = 0;
    uint32_t groupIndex = 0;
    int32_t length = 0;
    wchar_t text[kReplacementRunLength + 1] = {};
};

// State of one search, kept by the caller between characters.
struct RegexMatchState {
    int32_t position = 0;          // caller's position counter at the attempt start, then per character
    int32_t attemptStart = 0;      // position where the match (after a line-start break) began
    uint32_t pendingCount = 0;
    int32_t progress = 0;          // characters taken in the current attempt
    bool inAlternation = false;
    int32_t alternativeElement = -1;  // cursor in the second alternative, -1 none
    int32_t alternationElement = -1;  // index of the alternation start, -1 none
    RegexElement* elements = nullptr; // the compiled pattern (not owned)
    bool needsReset = false;       // element counters are cleared when the next attempt starts
    bool keepStart = false;
    bool atTextStart = false;      // a line-start element matches without a break before it
    uint32_t terminatorKind = 1;   // 2: CR starts a line, otherwise LF

    // Bookkeeping.
    bool attemptOpen = false;      // an attempt is under way
    bool gaveBack = false;         // set by the caller after giving units back (see Match)
    int32_t firstAltDone = 0;      // unused slots kept for the record's shape
    int32_t secondAltDone = 0;
    int32_t touchedHigh = -1;      // highest element index recorded since the last clear
    uint32_t elementCount = 0;
};

namespace zvRegex {

// Folds one character as the compiler folds the pattern when match case is off.
inline uint32_t FoldChar(uint32_t c)
{
    return ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE)) ? (c | 0x20) : c;
}
inline uint32_t FoldByte(uint32_t c)
{
    return (c >= 'A' && c <= 'Z') ? (c | 0x20) : c;
}

// Compiles a zero-terminated pattern (wchar_t when `wide`, else 8-bit bytes)
// into `elements` (kRegexElementCount of them). `classChar` is stored in
// every class element. Never fails: malformed text compiles to whatever the
// rules give; the result is false only when the pattern compiled empty
// because of an allocation failure (logged).
bool Compile(const void* pattern, bool matchCase, int32_t classChar, bool wide,
             RegexElement* elements, uint32_t elementCount, bool unixSyntax,
             uint8_t caretChar);

// Compiles a replacement text (zero-terminated, wchar_t when `wide`) into
// `items` (kReplacementItemCount of them).
void CompileReplacement(const void* text, bool wide, RegexElement* elements,
                        uint32_t elementCount, ReplacementItem* items,
                        uint32_t itemCount, bool unixSyntax, uint8_t caretChar);

// Allocates the options' arrays when missing and compiles its search text
// (the wide text with `Unicode`, else GetFindBytes) and, when `withReplacement`,
// its replacement text in the same width (8-bit: the bytes of GetReplaceBytes,
// so that BuildReplacement writes the file's bytes).
// Syntax by `regexType` (1 Unix, otherwise legacy).
bool CompileOptions(FindOptions& options, uint8_t caretChar = 0x5E,
                    bool withReplacement = false);

// Prepares a search: see the engine's notes. Callers pass full = true before
// a search; the state's `atTextStart` and `terminatorKind` are left alone.
void ResetGroups(RegexMatchState& state, RegexElement* elements,
                 uint32_t elementCount, bool full);

// Offers one (already folded) character. `element` (in/out) is the element
// the attempt has reached, 0 at an attempt start (1 to start past a leading
// line-start element, with `position` one higher); `position` (in/out) grows
// by one for every accepted character. Returns 0 when the character is
// refused (element becomes 0), else the element index reached (>= 1). The
// attempt is complete when the element at `element` is the end (kind 0) or
// `complete` is set; `complete` means the last character fed is not part of
// the match (also true when the pattern's last element is a repeat or the
// element before `element` is an end of line).
//
// Give-back: after a refusal while a `+`/`*` repeat was the latest element,
// a caller may take units back: lower `position` by that many, set
// `state.gaveBack`, set `element` to the element after the repeat and feed
// again from the first unit given back.
int Match(uint32_t ch, int32_t& element, int32_t& position, bool& complete,
          RegexMatchState& state);

// Whether some element of the compiled pattern may take a CR or LF (then a
// match may run over a line end); false when no match can hold one.
bool TakesLineBreak(const RegexElement* elements, uint32_t elementCount);

// For an element that is not a closure and not the first: whether the
// closure just before it (a group start between them skipped) takes any
// character.
bool GroupClosureFlag(const FindOptions& options, uint32_t element);

// Span [begin, end) of tagged group `group` in the last match, in positions
// from the match start; false when the group took nothing.
bool GroupSpan(const RegexElement* elements, uint32_t elementCount,
               uint32_t group, int32_t& begin, int32_t& end);

// Where "^S" (selection of the view) and "^C" (clipboard text) come from;
// installed by the GUI layer. A source answers false when it has no text.
using CaretTextSource = bool (*)(zvView* view, wxString& text);
void SetCaretTextSources(CaretTextSource selection, CaretTextSource clipboard);

} // namespace zvRegex

// Writes the replacement for the last match of `options` into `out`
// (`capacity` units of 4 bytes when `wide`, else bytes), ending with a zero
// unit. `matched` is the searched text from the match start (wchar_t when
// wide, else bytes), holding at least the match. Returns the units written,
// not counting the zero. A piece that does not fit is left out.
size_t BuildReplacement(const void* matched, size_t matchedLength, void* out,
                        size_t capacity, bool wide, const FindOptions& options);
// The same name as the working file calls it.
size_t ExpandReplacement(const void* matched, size_t matchedLength, void* out,
                         size_t capacity, bool wide, const FindOptions& options);
// The replacement as a wide string (for wide matched text).
std::wstring BuildReplacementString(const wchar_t* matched, size_t matchedLength,
                                    const FindOptions& options);

// Rewrites the caret escapes of a search or replacement text in place.
// `view` gives the selection for "^S" (no view or no source: not special);
// "^C" gives the clipboard text (nothing without a source).
void ExpandCaretEscapes(zvView* view, wxString& text, wchar_t caretChar,
                        bool keepDoubled, wchar_t pageBreakChar = 0x0C);
