#include "common/CharCase.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

namespace qrl_util {

void AsciiLatin1ToLower(unsigned char* text, int64_t count)
{
    for (int64_t i = 0; i < count; ++i)
        text[i] = static_cast<unsigned char>(Latin1ToLowerChar(text[i]));
}

void AsciiLatin1ToUpper(unsigned char* text, int64_t count)
{
    for (int64_t i = 0; i < count; ++i)
        text[i] = static_cast<unsigned char>(Latin1ToUpperChar(text[i]));
}

void Latin1ToLowerWide(wchar_t* text, int64_t count)
{
    for (int64_t i = 0; i < count; ++i)
        text[i] = Latin1ToLowerChar(text[i]);
}

wxString Latin1ToLowerCopy(const wxString& text)
{
    std::wstring copy = text.ToStdWstring();
    Latin1ToLowerWide(&copy[0], static_cast<int64_t>(copy.size()));
    return wxString(copy);
}

void ToUpperInPlace(wchar_t* text, int64_t count)
{
    for (int64_t i = 0; i < count; ++i)
        text[i] = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(text[i])));
}

}  // namespace qrl_util

namespace qrl_util {

namespace {

template <typename Str>
uint32_t EraseLeadingBlanksImpl(Str& text)
{
    size_t n = 0;
    while (n < text.length() && (text[n] == '\t' || text[n] == ' '))
        ++n;
    if (n)
        text.erase(0, n);
    return static_cast<uint32_t>(n);
}

template <typename Str>
uint32_t EraseTrailingWhitespaceImpl(Str& text)
{
    const size_t len = text.length();
    size_t n = len;
    while (n > 0) {
        const auto c = text[n - 1];
        if (c != '\t' && c != '\n' && c != '\r' && c != ' ')
            break;
        --n;
    }
    if (n < len)
        text.erase(n);
    return static_cast<uint32_t>(len - n);
}

template <typename Str, typename Ch>
uint32_t EraseCharImpl(Str& text, Ch c)
{
    Str out;
    out.reserve(text.length());
    uint32_t removed = 0;
    for (size_t i = 0; i < text.length(); ++i) {
        if (text[i] == c)
            ++removed;
        else
            out += text[i];
    }
    if (removed)
        text.swap(out);
    return removed;
}

template <typename Ch>
Ch* StripCharImpl(Ch* text, Ch c)
{
    if (!text)
        return text;
    Ch* to = text;
    for (const Ch* from = text; *from; ++from)
        if (*from != c)
            *to++ = *from;
    *to = 0;
    return text;
}

template <typename Ch>
Ch* CopyUntilCharImpl(Ch* dst, const Ch* src, Ch stop, int count)
{
    if (!dst)
        return dst;
    int i = 0;
    if (src)
        for (; i < count && src[i] && src[i] != stop; ++i)
            dst[i] = src[i];
    dst[i] = 0;
    return dst;
}

template <typename Ch>
int CountCharImpl(const Ch* text, Ch c, int count)
{
    if (!text || count <= 0)
        return 0;
    int found = 0;
    for (int i = 0; i < count && text[i]; ++i)
        if (text[i] == c)
            ++found;
    return found;
}

template <typename Ch>
int FindNthCharImpl(const Ch* text, Ch c, int n)
{
    if (!text || n <= 0)
        return -1;
    for (int i = 0; text[i]; ++i)
        if (text[i] == c && --n == 0)
            return i;
    return -1;
}

bool IsSeparator(wxUniChar c)
{
    return c == '/' || c == '\\';
}

}  // namespace

uint32_t EraseLeadingBlanks(wxString& text) { return EraseLeadingBlanksImpl(text); }
uint32_t EraseLeadingBlanks(std::string& text) { return EraseLeadingBlanksImpl(text); }
uint32_t EraseTrailingWhitespace(wxString& text) { return EraseTrailingWhitespaceImpl(text); }
uint32_t EraseTrailingWhitespace(std::string& text) { return EraseTrailingWhitespaceImpl(text); }
uint32_t EraseChar(wxString& text, wchar_t c) { return EraseCharImpl(text, wxUniChar(c)); }
uint32_t EraseChar(std::string& text, char c) { return EraseCharImpl(text, c); }

uint32_t ReplaceChar(wxString& text, wchar_t c, wchar_t replacement)
{
    uint32_t n = 0;
    for (wxString::iterator it = text.begin(); it != text.end(); ++it)
        if (*it == c) {
            *it = replacement;
            ++n;
        }
    return n;
}

uint32_t ReplaceChar(std::string& text, char c, char replacement)
{
    uint32_t n = 0;
    for (char& ch : text)
        if (ch == c) {
            ch = replacement;
            ++n;
        }
    return n;
}

wchar_t* StripChar(wchar_t* text, wchar_t c) { return StripCharImpl(text, c); }
char* StripChar(char* text, char c) { return StripCharImpl(text, c); }
wchar_t* CopyUntilChar(wchar_t* dst, const wchar_t* src, wchar_t stop, int count)
{
    return CopyUntilCharImpl(dst, src, stop, count);
}
char* CopyUntilChar(char* dst, const char* src, char stop, int count)
{
    return CopyUntilCharImpl(dst, src, stop, count);
}
int CountChar(const wchar_t* text, wchar_t c, int count) { return CountCharImpl(text, c, count); }
int CountChar(const char* text, char c, int count) { return CountCharImpl(text, c, count); }
int FindNthChar(const wchar_t* text, wchar_t c, int n) { return FindNthCharImpl(text, c, n); }
int FindNthChar(const char* text, char c, int n) { return FindNthCharImpl(text, c, n); }

uint16_t* WideToUtf16Copy(const wchar_t* text)
{
    const size_t n = text ? std::wcslen(text) : 0;
    uint16_t* out = new uint16_t[n + 1];
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<uint16_t>(static_cast<uint32_t>(text[i]) & 0xFFFF);
    out[n] = 0;
    return out;
}

wchar_t* CopyToWideBuffer(const wxString& text, wchar_t* buffer, int length)
{
    if (!buffer || length <= 0)
        return buffer;
    std::fill(buffer, buffer + length, L'\0');
    const size_t n = std::min(text.length(), static_cast<size_t>(length - 1));
    for (size_t i = 0; i < n; ++i)
        buffer[i] = static_cast<wchar_t>(text[i].GetValue());
    return buffer;
}

bool FindIntRecord(int32_t key, int32_t* out, const IntRecordTable& table)
{
    const auto it = table.find(key);
    if (it == table.end())
        return false;
    if (out)
        std::copy(it->second.begin(), it->second.end(), out);
    return true;
}

wxString RelativePath(const wxString& base, const wxString& path)
{
    const wxString lowBase = base.Lower();
    const wxString lowPath = path.Lower();
    if (!lowPath.StartsWith(lowBase))
        return wxString();
    const size_t n = base.length();
    if (path.length() == n || (path.length() == n + 1 && IsSeparator(path[n])))
        return ".";
    // the base must end at a folder boundary, not in the middle of a name
    if (!IsSeparator(path[n]) && !(n > 0 && IsSeparator(base[n - 1])))
        return wxString();
    const size_t from = IsSeparator(path[n]) ? n + 1 : n;
    wxString rel = path.Mid(from);
    while (!rel.empty() && IsSeparator(rel.Last()))
        rel.RemoveLast();
    return rel;
}

}  // namespace qrl_util
