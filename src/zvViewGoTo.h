// The texts typed into the Go To and HEX Goto dialogs, read without a view:
// numbers with an automatic base, relative moves, a line and a column.
#pragma once

#include <cstdint>
#include <string>

namespace zvgoto {

// Reads an unsigned number from text[pos]: "0x" or "0X" before a hex digit
// means hexadecimal, a leading 0 octal, otherwise decimal; reading stops at
// the first character that does not belong to the number; no digits give 0.
// Values past the greatest signed 64-bit number are held at it. `end`
// (optional) receives the index after the number.
int64_t ReadNumber(const std::wstring& text, size_t pos, size_t* end = nullptr);

// The dialog's text trimmed of white space at both ends, with a leading
// "+" (forwards) or "-" (backwards) taken off as a relative move.
struct SignedText {
    std::wstring text;
    bool relative = false;
    bool forward = true;
};
SignedText SplitSign(const std::wstring& text);

// Saturating a + b and a - b.
int64_t AddClamped(int64_t a, int64_t b);
int64_t SubClamped(int64_t a, int64_t b);

// A line and column move read from the dialog's text (its sign already
// split off): the target line counted from 1 (at least 1) and the target
// column as a character count from the line start (at least 0).
// currentLine counts from 1, currentColumn from 0.
struct LineColumn {
    int64_t line = 1;
    int64_t column = 0;
};
LineColumn ParseLineColumn(const SignedText& input, int64_t currentLine, int64_t currentColumn);

} // namespace zvgoto
