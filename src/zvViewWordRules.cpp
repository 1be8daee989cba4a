// The rules of the word at the caret: the delimiter settings and the scan
// for the run of word characters around a position.
#include "zvViewWordRules.h"

#include <wx/wxcrt.h>

#include <algorithm>

namespace zvwordrules {

std::wstring DelimitersFromHex(const wxString& hex)
{
    std::string bytes;
    const wxString digits = hex.Strip(wxString::both);
    if (digits.length() % 2 != 0)
        return std::wstring();
    for (size_t i = 0; i < digits.length(); i += 2) {
        unsigned long value = 0;
        if (!wxIsxdigit(digits[i]) || !wxIsxdigit(digits[i + 1]) || !digits.Mid(i, 2).ToULong(&value, 16))
            return std::wstring();
        bytes.push_back(char(value));
    }
    return wxString::FromUTF8(bytes.data(), bytes.size()).ToStdWstring();
}

namespace {

bool IsBuiltInWordChar(wchar_t c, bool tagChars)
{
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') || c == L'_' ||
           uint32_t(c) > 127 || (tagChars && (c == L'<' || c == L'/'));
}

bool IsDelimitedWordChar(wchar_t c, const std::wstring& delimiters)
{
    // Control characters count as a space.
    const wchar_t seen = uint32_t(c) < 32 ? L' ' : c;
    return seen != L' ' && delimiters.find(seen) == std::wstring::npos;
}

} // namespace

void WordRunAt(const wchar_t* text, int64_t lineStart, int64_t lineEnd, int64_t at, const WordRule& rule,
               int64_t& from, int64_t& to)
{
    lineEnd = std::max(lineStart, lineEnd);
    at = std::clamp(at, lineStart, lineEnd);
    auto inWord = [&rule](wchar_t c, bool rightward) {
        if (c == L'\r' || c == L'\n')
            return false;
        return rule.delimiterMode ? IsDelimitedWordChar(c, rightward ? rule.right : rule.left)
                                  : IsBuiltInWordChar(c, rule.tagChars);
    };
    from = to = at;
    while (to < lineEnd && inWord(text[to], true))
        ++to;
    while (from > lineStart && inWord(text[from - 1], false))
        --from;
    if (from == to && rule.blankFallback) {
        auto blank = [](wchar_t c) { return c == L' ' || c == L'\t'; };
        while (to < lineEnd && blank(text[to]))
            ++to;
        while (from > lineStart && blank(text[from - 1]))
            --from;
    }
}

} // namespace zvwordrules
