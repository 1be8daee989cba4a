// Case mapping of the Latin-1 range, the one wordfiles, word lists and key
// texts use: fixed tables, whatever the process locale.
#pragma once

#include <wx/string.h>

#include <cstdint>

namespace qrl_util {

// Lower case of one character: codes 65-90 and 192-222 get bit 0x20 (so the
// multiplication sign 215 becomes 247, like the rest of the range).
inline wchar_t Latin1ToLowerChar(wchar_t c)
{
    const uint32_t u = static_cast<uint32_t>(c);
    return ((u >= 65 && u <= 90) || (u >= 192 && u <= 222)) ? static_cast<wchar_t>(u | 0x20) : c;
}

// Upper case of one character: codes 97-122 and 224-255 lose bit 0x20.
inline wchar_t Latin1ToUpperChar(wchar_t c)
{
    const uint32_t u = static_cast<uint32_t>(c);
    return ((u >= 97 && u <= 122) || (u >= 224 && u <= 255)) ? static_cast<wchar_t>(u & ~0x20u) : c;
}

// In place over the first count characters; a count of 0 or less does nothing.
void AsciiLatin1ToLower(unsigned char* text, int64_t count);
void AsciiLatin1ToUpper(unsigned char* text, int64_t count);
void Latin1ToLowerWide(wchar_t* text, int64_t count);
wxString Latin1ToLowerCopy(const wxString& text);
// Each character through the C library's towupper (locale rules).
void ToUpperInPlace(wchar_t* text, int64_t count);

}  // namespace qrl_util
