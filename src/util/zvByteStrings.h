// Wide text to byte strings and back for the Git code: UTF-8 or the locale's
// multibyte encoding, the repair of text whose characters each carry one
// UTF-8 byte, numbers as byte text, byte substrings, hex of raw bytes, and
// process output split into lines. A null input gives an empty output.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qrl_util {

// UTF-8 with the flag, else the locale's multibyte encoding; "" when the
// text cannot be converted (an invalid character, or one the locale lacks).
std::string WideToBytes(const wchar_t* text, bool utf8);
std::string StringToBytes(const wxString& text, bool utf8);
std::string StringToUtf8(const wxString& text);
wxString Utf8ToWide(const char* bytes);
// For text whose characters each hold one byte of UTF-8: the low byte of
// each character (then its high byte unless 0x00 or 0xFF) decoded as UTF-8;
// the text ends at the first zero byte.
wxString DecodeByteCharsAsUtf8(const wchar_t* text);
// "%llx" for base 16, "%lld" otherwise.
bool Int64ToBytes(uint64_t value, std::string& out, int base);
std::string Int64ToBytesString(uint64_t value, int base);
// A negative start or one at or past the end gives ""; a negative count or
// one beyond the end means to the end.
std::string MidA(const std::string& text, int64_t start, int64_t count);
// Two upper-case digits per byte, NULs included.
std::string BytesToHex(const std::string& bytes);
// Pairs of digits to bytes; another character counts 0; an odd last one is
// dropped.
std::string HexToBytes(const std::string& digits);

// Appends the non-empty lines of US-ASCII output (split at LF; a CR before
// it stays); returns the list's new size.
size_t SplitBytesIntoLines(const std::vector<char>& bytes, std::vector<std::wstring>& lines);

}  // namespace qrl_util
