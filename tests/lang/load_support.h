// Shared by the wordfile loading tests: a temporary wordfiles folder, a
// collector for the loader's error messages, and readers of the records.
#pragma once

#include "QRLThemes/theme_library.h"
#include "TestEnv.h"
#include "zvLangSyntax.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

namespace langtest {

inline std::vector<std::string>& Messages()
{
    static std::vector<std::string> messages;
    return messages;
}

inline void CollectMessage(const wxString& message) { Messages().push_back(message.ToStdString(wxConvUTF8)); }

inline std::string LoadError(const std::string& path) { return "Error loading word file: " + path; }

// A character array of a record, up to its 0 or its size.
template <size_t N>
std::wstring Text(const wchar_t (&chars)[N])
{
    return std::wstring(chars, wcsnlen(chars, N));
}

// A character vector up to its first 0.
inline std::wstring Text(const LangCharVector& chars)
{
    std::wstring text;
    for (wchar_t c : chars) {
        if (c == 0)
            break;
        text += c;
    }
    return text;
}

// A word bucket whole, without its closing 0 (prefix buckets hold 0s).
inline std::wstring Bucket(const std::map<uint32_t, LangCharVector>& words, uint32_t key)
{
    const auto it = words.find(key);
    if (it == words.end())
        return L"<none>";
    std::wstring text(it->second.begin(), it->second.end());
    if (!text.empty() && text.back() == 0)
        text.pop_back();
    return text;
}

inline std::wstring Wide(const std::string& latin1)
{
    std::wstring text;
    for (unsigned char c : latin1)
        text += static_cast<wchar_t>(c);
    return text;
}

// A fresh wordfiles folder per test; the loader's messages are collected.
class WordfileFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = zvLangSyntax::SetErrorReporter(&CollectMessage);
        Messages().clear();
    }
    void TearDown() override
    {
        zvLangSyntax::SetErrorReporter(m_previous);
        zvLangSyntax::LoadWordfiles(wxString());
    }

    void Write(const std::string& name, const std::string& bytes) { zvtest::WriteFile(m_dir.file(name), bytes); }
    std::string Path(const std::string& name) const { return m_dir.file(name); }
    void Load() { zvLangSyntax::LoadWordfiles(wxString::FromUTF8(m_dir.path())); }

    static const std::deque<LanguageDefinition>& Languages() { return zvLangSyntax::GetLanguageTable(); }
    static std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (const LanguageDefinition& language : Languages())
            names.push_back(language.name.ToStdString(wxConvUTF8));
        return names;
    }
    static int32_t Kind(int32_t language)
    {
        return zvLangSyntax::KindAt(zvLangSyntax::Table(), static_cast<uint32_t>(language));
    }

    zvtest::TempDir m_dir;

private:
    zvLangSyntax::ErrorReporter m_previous = nullptr;
};

}  // namespace langtest
