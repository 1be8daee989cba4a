// Hex listings of a document's bytes and the byte cell a hex pane edits.
// The formatting is a free function so that it can be checked without a
// window.
#pragma once

#include <cstdint>
#include <vector>

// The byte at the caret of a hex pane as the view and the control exchange
// it.
struct HexCell {
    wchar_t high = L'0';  // first hex digit shown
    wchar_t low = L'0';   // second hex digit
    uint8_t value = 0;
    wchar_t character = L'.';
    bool textSide = false;
    // 0 none (or a forward selection); 1 caret on the second digit; 2 on the
    // first digit; 3 the caret lies before its anchor / whole byte selected.
    int32_t digitPosition = 0;
};

namespace zvhex {

// Offsets below this print as 8 hex digits; a document this long or longer
// gets 16 so that no address wraps.
constexpr int64_t kWideAddressFrom = int64_t(1) << 32;
// Hex copies larger than this are refused (about 4 characters per byte).
constexpr int64_t kMostCopyBytes = int64_t(128) << 20;
// Runs inserted by the Hex Insert/Delete command are held in memory (and in
// the undo history): larger counts are refused.
constexpr int64_t kMostInsertBytes = int64_t(256) << 20;

inline int AddressDigitsFor(int64_t documentLength) { return documentLength >= kWideAddressFrom ? 16 : 8; }
// Column of the first hex digit: the address, then "h: ".
inline int64_t FirstHexColumn(int addressDigits) { return addressDigits + 3; }

struct FormatOptions {
    int32_t columns = 16;          // bytes per line, 1 or more
    int addressDigits = 8;         // 8 or 16
    int32_t bomSize = 0;           // leading bytes shown as "." at offset 0
    const wchar_t* terminator = L"\n";
    bool copyForm = false;         // no trailing address-only line
    // Byte k begins a character (decoded form); null: every byte does.
    const std::vector<int64_t>* charStarts = nullptr;
};

// Formats count bytes whose first lies at document offset first into
// out (cut to the characters written, followed by a 0 that is not counted).
// Returns the number of characters.
int64_t FormatLines(const uint8_t* bytes, int64_t count, int64_t first, const FormatOptions& options,
                    std::vector<wchar_t>& out);

// The character shown for a byte.
inline wchar_t ShownChar(uint8_t b) { return (b > 31 && b != 127) ? wchar_t(b) : L'.'; }

// The value of a hex digit, -1 for anything else.
inline int DigitValue(uint32_t c)
{
    if (c >= '0' && c <= '9')
        return int(c - '0');
    if (c >= 'a' && c <= 'f')
        return int(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return int(c - 'A' + 10);
    return -1;
}

inline wchar_t UpperDigit(int v) { return L"0123456789ABCDEF"[v & 15]; }

}  // namespace zvhex
