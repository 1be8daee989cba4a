// Shared by the wordfile parser tests: writes wordfile fixtures into a
// temporary folder, parses them into a fresh language table and reads the
// records back.
#pragma once

#include <gtest/gtest.h>

#include "TestEnv.h"
#include "zvLangSyntax.h"

#include <string>

namespace langtest {

inline std::wstring Wide(const std::string& latin1)
{
    std::wstring out;
    for (unsigned char c : latin1)
        out.push_back(static_cast<wchar_t>(c));
    return out;
}

// A character vector without its terminating 0 (inner zeros kept).
inline std::wstring Text(const LangCharVector& vector)
{
    if (vector.empty())
        return L"<no terminator>";
    if (vector.back() != 0)
        return L"<no terminator>";
    return std::wstring(vector.begin(), vector.end() - 1);
}

inline std::wstring Bucket(const LanguageColourGroup& group, uint32_t key, bool lower = false)
{
    const auto& map = lower ? group.wordsLower : group.words;
    const auto it = map.find(key);
    return it == map.end() ? std::wstring(L"<none>") : Text(it->second);
}

class WordfileTest : public ::testing::Test {
protected:
    void SetUp() override { zvLangSyntax::ClearLanguages(); }
    void TearDown() override { zvLangSyntax::ClearLanguages(); }

    // Writes bytes as a wordfile and parses it into the current table.
    bool Parse(const std::string& bytes, const std::string& name = "test.zvw")
    {
        const std::string path = dir_.file(name);
        zvtest::WriteFile(path, bytes);
        return zvLangSyntax::ParseWordfile(wxString::FromUTF8(path));
    }

    // Parses and expects exactly one language, returned.
    const LanguageDefinition& One(const std::string& bytes)
    {
        EXPECT_TRUE(Parse(bytes));
        EXPECT_EQ(Table().languages.size(), 1u);
        EXPECT_EQ(Table().languageCount, 1u);
        if (Table().languages.empty()) {
            static LanguageDefinition empty;
            return empty;
        }
        return Table().languages.front();
    }

    static const LanguageTable& Table() { return zvLangSyntax::Table(); }
    static const LanguageDefinition& At(size_t i) { return Table().languages.at(i); }
    static int32_t Kind(size_t i) { return zvLangSyntax::KindAt(Table(), static_cast<uint32_t>(i)); }

    zvtest::TempDir dir_;
};

}  // namespace langtest
