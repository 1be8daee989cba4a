#include "DatePatterns.h"

#include <cwchar>
#include <cwctype>

namespace zvcodec {

namespace {

struct Token {
    wchar_t letter;
    int count;
    const wchar_t* conversion;
    enum { Text, Number, FirstChar } form;
};

// Longest first for each letter.
const Token kDateTokens[] = {
    {L'd', 4, L"%A", Token::Text},   {L'd', 3, L"%a", Token::Text},   {L'd', 2, L"%d", Token::Text},
    {L'd', 1, L"%e", Token::Text},   {L'M', 4, L"%B", Token::Text},   {L'M', 3, L"%b", Token::Text},
    {L'M', 2, L"%m", Token::Text},   {L'M', 1, L"%m", Token::Number}, {L'y', 4, L"%Y", Token::Text},
    {L'y', 2, L"%y", Token::Text},   {L'y', 1, L"%y", Token::Number},
};

const Token kTimeTokens[] = {
    {L'H', 2, L"%H", Token::Text},   {L'H', 1, L"%k", Token::Text},   {L'h', 2, L"%I", Token::Text},
    {L'h', 1, L"%I", Token::Number}, {L'm', 2, L"%M", Token::Text},   {L'm', 1, L"%M", Token::Number},
    {L's', 2, L"%S", Token::Text},   {L's', 1, L"%S", Token::Number}, {L't', 2, L"%p", Token::Text},
    {L't', 1, L"%p", Token::FirstChar},
};

std::wstring Convert(const wchar_t* conversion, const std::tm& when)
{
    wchar_t buffer[256];
    const size_t n = std::wcsftime(buffer, sizeof buffer / sizeof buffer[0], conversion, &when);
    return std::wstring(buffer, n);
}

std::wstring Field(const Token& token, const std::tm& when)
{
    std::wstring text = Convert(token.conversion, when);
    switch (token.form) {
    case Token::Text: return text;
    case Token::FirstChar: return text.substr(0, 1);
    case Token::Number: {
        // Read as a decimal number and written again: no leading zero.
        wchar_t* end = nullptr;
        const long value = std::wcstol(text.c_str(), &end, 10);
        return std::to_wstring(value);
    }
    }
    return text;
}

} // namespace

std::wstring FormatDateTimePattern(const std::wstring& pattern, const std::tm& when, bool time)
{
    const Token* tokens = time ? kTimeTokens : kDateTokens;
    const size_t tokenCount = time ? sizeof kTimeTokens / sizeof kTimeTokens[0] : sizeof kDateTokens / sizeof kDateTokens[0];
    std::wstring out;
    size_t i = 0;
    while (i < pattern.size()) {
        const wchar_t c = pattern[i];
        if (c == L'\'' || c == L'"') {
            ++i;
            continue;
        }
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        const Token* match = nullptr;
        for (size_t t = 0; t < tokenCount; ++t) {
            if (tokens[t].letter == c && size_t(tokens[t].count) <= run) {
                match = &tokens[t];
                break;
            }
        }
        if (!match) {
            out += c;
            ++i;
            continue;
        }
        out += Field(*match, when);
        i += size_t(match->count);
    }
    return out;
}

} // namespace zvcodec
