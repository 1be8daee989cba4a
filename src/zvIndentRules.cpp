// Indentation facts of one line from a language's indent and unindent
// strings.
#include "zvIndentRules.h"

#include <cwctype>

#include "zvLangSyntax.h"

namespace zvindent {

namespace {

bool IsWordChar(wchar_t c)
{
    return c == L'_' || (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') ||
           (uint32_t(c) >= 0xC0 && std::iswalnum(wint_t(c)));
}

wchar_t Lower(wchar_t c)
{
    if (c >= L'A' && c <= L'Z')
        return wchar_t(c + 32);
    if (uint32_t(c) >= 0xC0 && uint32_t(c) <= 0xDE && c != 0xD7)
        return wchar_t(c + 32);
    return c;
}

// Whether s (lower case) matches text at i, as a whole word where its ends
// are word characters.
bool MatchesAt(const wchar_t* text, size_t length, size_t i, const std::wstring& s)
{
    if (s.empty() || i + s.size() > length)
        return false;
    for (size_t k = 0; k < s.size(); ++k)
        if (Lower(text[i + k]) != s[k])
            return false;
    if (IsWordChar(s.front()) && i > 0 && IsWordChar(text[i - 1]))
        return false;
    const size_t after = i + s.size();
    if (IsWordChar(s.back()) && after < length && IsWordChar(text[after]))
        return false;
    return true;
}

// The longest string of the list that matches at i; 0 for none.
size_t LongestMatch(const wchar_t* text, size_t length, size_t i, const std::vector<std::wstring>& list)
{
    size_t best = 0;
    for (const std::wstring& s : list)
        if (s.size() > best && MatchesAt(text, length, i, s))
            best = s.size();
    return best;
}

} // namespace

LineFacts ScanLine(const wchar_t* text, size_t length, const Rules& rules, const uint8_t* code)
{
    LineFacts facts;
    if (!text || length == 0 || length > kMostScannedChars || rules.Empty())
        return facts;
    size_t end = length;
    while (end > 0 && (text[end - 1] == L' ' || text[end - 1] == L'\t' || text[end - 1] == L'\r' ||
                       text[end - 1] == L'\n'))
        --end;
    int64_t depth = 0;           // opens not yet closed on this line
    bool lastUnmatchedClose = false;
    size_t lastEventEnd = 0;     // end of the last marker counted
    for (size_t i = 0; i < end;) {
        if (code && code[i] != 0) {
            ++i;
            continue;
        }
        // A closing string is looked for first: "end" must not be taken as
        // the start of an indent word that merely begins the same way.
        size_t n = LongestMatch(text, end, i, rules.unindents);
        if (n > 0) {
            lastUnmatchedClose = depth == 0;
            if (depth > 0)
                --depth;
            lastEventEnd = i + n;
            i += n;
            continue;
        }
        n = LongestMatch(text, end, i, rules.indents);
        if (n > 0) {
            ++depth;
            lastUnmatchedClose = false;
            lastEventEnd = i + n;
            i += n;
            continue;
        }
        ++i;
    }
    facts.opens = depth > 0;
    facts.closesAtEnd = lastUnmatchedClose && lastEventEnd == end;
    return facts;
}

Rules RulesOfLanguage(int32_t language)
{
    Rules rules;
    if (!zvLangSyntax::IsValidLanguage(language))
        return rules;
    // Items are copied into buffers of at least 128 characters.
    wchar_t item[256];
    for (int pass = 0; pass < 2; ++pass) {
        const bool open = pass == 0;
        std::vector<std::wstring>& list = open ? rules.indents : rules.unindents;
        for (int32_t n = 0; n < 64; ++n) {
            item[0] = 0;
            if (!zvLangSyntax::GetStringListItem(language, n, item, open, StringListIndent))
                break;
            std::wstring s(item);
            for (wchar_t& c : s)
                c = Lower(c);
            if (!s.empty())
                list.push_back(s);
        }
    }
    return rules;
}

} // namespace zvindent
