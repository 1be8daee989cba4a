// Case mapping of the Latin-1 range, the one wordfiles, word lists and key
// texts use: fixed tables, whatever the process locale.
#pragma once

#include <wx/string.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>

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

// ---- trimming and removing: each returns the number of characters removed --
// Tabs and spaces at the start (a line feed there stays).
uint32_t EraseLeadingBlanks(wxString& text);
uint32_t EraseLeadingBlanks(std::string& text);
// Tabs, line feeds, carriage returns and spaces at the end.
uint32_t EraseTrailingWhitespace(wxString& text);
uint32_t EraseTrailingWhitespace(std::string& text);
uint32_t EraseChar(wxString& text, wchar_t c);
uint32_t EraseChar(std::string& text, char c);
// Replaces every occurrence in place; returns how many.
uint32_t ReplaceChar(wxString& text, wchar_t c, wchar_t replacement);
uint32_t ReplaceChar(std::string& text, char c, char replacement);

// ---- C strings (a null string is a defined case: nothing is done, 0 or -1) --
// Removes every occurrence in place; returns the string.
wchar_t* StripChar(wchar_t* text, wchar_t c);
char* StripChar(char* text, char c);
// Copies until the stop character, the source's end or count characters,
// then a zero: the destination needs count + 1 characters.
wchar_t* CopyUntilChar(wchar_t* dst, const wchar_t* src, wchar_t stop, int count);
char* CopyUntilChar(char* dst, const char* src, char stop, int count);
// Occurrences among the first count characters (up to the zero).
int CountChar(const wchar_t* text, wchar_t c, int count);
int CountChar(const char* text, char c, int count);
// 0-based position of the n-th occurrence (n from 1), or -1.
int FindNthChar(const wchar_t* text, wchar_t c, int n);
int FindNthChar(const char* text, char c, int n);

// New array (delete[]) of each character's low 16 bits and a 0 unit;
// characters above U+FFFF are cut, not paired. A null text gives a lone 0.
uint16_t* WideToUtf16Copy(const wchar_t* text);
// Zeroes all length characters, then copies at most length - 1; does nothing
// for a null buffer or a length of 0 or less. Returns the buffer.
wchar_t* CopyToWideBuffer(const wxString& text, wchar_t* buffer, int length);

// Records of five values by a signed key; true and out filled when found.
using IntRecordTable = std::map<int32_t, std::array<int32_t, 5>>;
bool FindIntRecord(int32_t key, int32_t* out, const IntRecordTable& table);

// The path below base in its own case, compared ignoring case; "." for the
// base itself (or with one separator after it); "" when the path is not below
// base. The character after base must be '\' or '/' (so "/a/bc" is not below
// "/a/b"). Trailing separators of the result are removed.
wxString RelativePath(const wxString& base, const wxString& path);

}  // namespace qrl_util

// Raises a flag for the life of a scope; the end clears it whatever its value.
class zvScopedFlag {
public:
    explicit zvScopedFlag(bool* flag) : m_flag(flag)
    {
        if (m_flag)
            *m_flag = true;
    }
    ~zvScopedFlag()
    {
        if (m_flag)
            *m_flag = false;
    }
    zvScopedFlag(const zvScopedFlag&) = delete;
    zvScopedFlag& operator=(const zvScopedFlag&) = delete;

private:
    bool* m_flag;
};
