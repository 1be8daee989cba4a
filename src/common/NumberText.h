// Numbers and byte data in the text forms that settings, Git and file-list
// code write and read back, and the tiny predicates and clamps used where
// setting values and flag words are tested.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <string>

namespace qrl_util {

// Value of one hexadecimal digit of either case, -1 for any other character.
int HexDigitValue(wchar_t c);
// Appends the byte as two upper-case digits, high half first.
void AppendHexByte(wxString& out, unsigned char byte);
void AppendHexByte(std::string& out, unsigned char byte);

// Base 16: lower-case digits without prefix; any other base: signed decimal,
// so a value with the top bit set prints negative. out is replaced.
void IntToString(uint32_t value, wxString& out, int base);
bool Int64ToString(uint64_t value, wxString& out, int base);  // always true

// The hex codec of stored text under the names the list code uses.
wxString ToHexUtf8(const wxString& text);
wxString FromHexUtf8(const wxString& hex);
// Each item through ToHexUtf8, joined by "|".
wxString JoinHexList(const wxArrayString& items);
// Two upper-case digits of the lowest 8 bits of each character.
wxString LowBytesToHex(const std::wstring& text);

// ---- predicates and clamps (a null pointer gives false or 0) ------------------
bool HasFlags(const uint64_t* value, const uint64_t* mask);
bool IsSet(const int32_t* value);
bool IsNotEmptyA(const char* text);
inline bool ToBool(int32_t value) { return value != 0; }
inline bool ByteToBool(int32_t value) { return (value & 0xFF) != 0; }
// The value, at most 2147483647 (resp. 4294967295); no lower bound.
int64_t ClampToInt(const int64_t* value);
int64_t ClampToUInt(const int64_t* value);
inline bool AlwaysTrue() { return true; }

}  // namespace qrl_util
