// What a line says about indentation by a language's indent and unindent
// strings: whether it leaves an indent open for the lines after it, and
// whether it ends with an unindent string that closes nothing opened earlier
// on the same line (so the line itself belongs one level further out). Used
// by Enter and by the re-indentation of a line as its closing text is typed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zvindent {

// Lines longer than this are not scanned (they say nothing).
constexpr size_t kMostScannedChars = 19999;

struct LineFacts {
    bool opens = false;        // an indent string stays open at the line's end
    bool closesAtEnd = false;  // the line ends with an unmatched unindent string
};

// The indent and unindent strings of a language, lower case.
struct Rules {
    std::vector<std::wstring> indents;
    std::vector<std::wstring> unindents;
    bool Empty() const { return indents.empty() && unindents.empty(); }
};

// Scans text[0, length) (trailing blanks do not count for the end). Strings
// are matched without regard to case; a string that begins or ends with a
// letter, digit or "_" matches only as a whole word there. code, when not
// null, holds one entry per character: non-zero marks characters inside a
// comment or a string, where nothing counts.
LineFacts ScanLine(const wchar_t* text, size_t length, const Rules& rules, const uint8_t* code = nullptr);

// The rules of a language (by index); empty for an unknown language.
Rules RulesOfLanguage(int32_t language);

} // namespace zvindent
