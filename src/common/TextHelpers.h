// The remaining small string services: printf-style formatting, numbers into
// caller buffers, hexadecimal text to numbers or characters, the stored list
// of hex items joined by '|', lookups in name/value lines, a unique append,
// and two classifiers of file names.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qrl_util {

// wxString::Format rules; a null format gives "".
wxString Format(const wchar_t* format, ...);

// Base 16: "%x" (a negative value as its two's complement); else decimal.
// At most capacity characters including the terminating zero.
void IntToText(int32_t value, wchar_t* buffer, int capacity, int radix);
void Int64ToText(int64_t value, wchar_t* buffer, int capacity, int radix);
wxString IntToDecimal(int32_t value);
void IntToDecimal(int32_t value, wxString& out);
wxString FormatInt64(int64_t value, int radix);

// Hexadecimal digits of either case without prefix; 0 for a null or empty
// text or any other character. Computed in double precision, so more than 13
// digits may lose low bits; beyond the 64-bit range the result is the
// largest value.
int64_t HexToNumber(const wchar_t* text);
// Each pair of digits becomes the character of that code (0-255); a
// non-digit counts as 0, an odd last digit is dropped.
wxString HexToLatin1(const wxString& text);
// Replaces the array with the hex-decoded items of a '|'-joined list; empty
// items count except a trailing one.
void DecodeHexList(wxArrayString& out, const wxString& text);
// The text after the last U+0008 of the last item beginning with the prefix
// (the whole item without one); "" when none matches.
wxString FindValueByPrefix(const wxArrayString& items, const wxString& prefix);
// Appends the text unless an equal string (case-sensitive) is there.
void AddUnique(std::vector<std::wstring>& list, const wxString& text, bool exact = true);
// 1 "doc"/"docx"/"rtf"/"odt", 2 "xls"/"xlsx"/"ods", 4 "pdf", else 0.
int GetDocumentKind(const wchar_t* path);
// -1 for a null or empty path; kinds 1 and 2 give themselves; otherwise text
// gets the whole path (whole) or its extension: 3 when not empty, else 4.
int GetEntryKind(const wchar_t* path, int kind, wxString& text, bool whole);

}  // namespace qrl_util
