// Languages built directly in a test: records appended to the table as the
// wordfile parser would leave them, so the queries can be checked without
// wordfiles.
#pragma once

#include "zvLangSyntax.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace langtest {

inline LangCharVector Chars(const wchar_t* text)
{
    LangCharVector v(text, text + std::wcslen(text));
    v.push_back(0);
    return v;
}

inline void CopyTo(wchar_t* field, size_t size, const wchar_t* text)
{
    size_t i = 0;
    for (; text[i] && i + 1 < size; ++i)
        field[i] = text[i];
    for (; i < size; ++i)
        field[i] = 0;
}

inline wchar_t LowerLatin1(wchar_t c)
{
    const uint32_t u = static_cast<uint32_t>(c);
    return ((u >= 65 && u <= 90) || (u >= 192 && u <= 222)) ? static_cast<wchar_t>(u | 0x20) : c;
}

inline void AppendLine(LangCharVector& bucket, const std::wstring& line, wchar_t separator, bool prefixLine)
{
    if (bucket.size() >= 2)
        bucket.resize(bucket.size() - 2);
    else
        bucket.clear();
    bucket.push_back(separator);
    for (wchar_t c : line)
        bucket.push_back(prefixLine && c == L' ' ? separator : c);
    bucket.push_back(separator);
    bucket.push_back(0);
}

// Stores one word-list line of "/C<wordList>" the way the wordfile keeps it:
// under the key of its first character (past "<", "</" or "\" when asked),
// blank-framed, or zero-separated for a "**" prefix line; lower-cased into
// wordsLower too when the language ignores case. Set caseSensitive first.
inline void AddWordLine(LanguageDefinition& def, int wordList, const std::wstring& line, bool tag = false,
                        bool latex = false)
{
    const bool prefixLine = line.size() >= 2 && line[0] == L'*' && line[1] == L'*';
    size_t k = 0;
    if (tag && line[0] == L'<')
        k = line.size() > 1 && line[1] == L'/' ? 2 : 1;
    else if (latex && line[0] == L'\\')
        k = 1;
    const uint32_t key = k < line.size() ? static_cast<uint32_t>(line[k]) : 0;
    LanguageColourGroup& group = def.colourGroups[static_cast<size_t>(wordList + 4)];
    AppendLine(group.words[key], line, prefixLine ? 0 : L' ', prefixLine);
    if (!def.caseSensitive) {
        std::wstring lower = line;
        for (wchar_t& c : lower)
            c = LowerLatin1(c);
        AppendLine(group.wordsLower[static_cast<uint32_t>(LowerLatin1(static_cast<wchar_t>(key)))], lower,
                   prefixLine ? 0 : L' ', prefixLine);
    }
    if (wordList > def.wordListCount)
        def.wordListCount = wordList;
}

// Appends a language with the given kind; returns its index.
inline int32_t AddLanguage(const LanguageDefinition& def, int32_t kind)
{
    LanguageTable& table = zvLangSyntax::WritableTable();
    table.languages.push_back(def);
    table.languageKinds.push_back(kind);
    table.languageCount = static_cast<uint32_t>(table.languages.size());
    return static_cast<int32_t>(table.languageCount - 1);
}

inline int32_t AddLanguage(int32_t kind)
{
    LanguageDefinition def;
    return AddLanguage(def, kind);
}

// Every test starts and ends with an empty table.
class LanguageTableTest : public ::testing::Test {
protected:
    void SetUp() override { zvLangSyntax::ClearLanguages(); }
    void TearDown() override { zvLangSyntax::ClearLanguages(); }
};

}  // namespace langtest
