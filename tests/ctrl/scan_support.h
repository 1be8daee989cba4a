// Languages for the scanner tests, built directly in the language table the
// way the wordfile parser leaves them, with the per-kind tables filled in.
#pragma once

#include "../lang/queries_support.h"
#include "zvTextCtrl.h"

#include <cwchar>
#include <string>
#include <vector>

namespace scantest {

// Appends a language of a kind and registers it as that kind's language
// (and as a host of embedded languages where the parser would).
inline int32_t AddKindLanguage(const LanguageDefinition& def, int32_t kind)
{
    const int32_t index = langtest::AddLanguage(def, kind);
    LanguageTable& table = zvLangSyntax::WritableTable();
    if (kind > 0 && kind < kLanguageKindCount) {
        table.kindLanguage[kind] = index;
        if ((zvLangSyntax::IsTagLanguage(index) && kind != 23) || kind == 31)
            table.hostsEmbeddedLanguages[kind] = 1;
    }
    return index;
}

inline LanguageDefinition CLike(const wchar_t* line = L"//", const wchar_t* on = L"/*", const wchar_t* off = L"*/")
{
    LanguageDefinition def;
    langtest::CopyTo(def.lineComment, 6, line);
    langtest::CopyTo(def.blockCommentOn, 20, on);
    langtest::CopyTo(def.blockCommentOff, 20, off);
    def.blockCommentOnLength = static_cast<int32_t>(std::wcslen(def.blockCommentOn));
    def.blockCommentOffLength = static_cast<int32_t>(std::wcslen(def.blockCommentOff));
    def.escapeChar = L'\\';
    return def;
}

inline LanguageDefinition Html()
{
    LanguageDefinition def;
    langtest::CopyTo(def.blockCommentOn, 20, L"<!--");
    langtest::CopyTo(def.blockCommentOff, 20, L"-->");
    def.blockCommentOnLength = 4;
    def.blockCommentOffLength = 3;
    def.stringChars[0] = 0;  // markup text is no string
    def.caseSensitive = 0;
    return def;
}

inline const std::vector<int64_t>& Tabs()
{
    static const std::vector<int64_t> tabs{4};
    return tabs;
}

struct ScanResult {
    int32_t block = 0;
    int32_t word = 0;
    int64_t lastCode = 0;
};

inline ScanResult Scan(int32_t language, const std::wstring& text, int32_t block = 0, int32_t word = 0,
                       SyntaxInfo* record = nullptr)
{
    SyntaxInfo local;
    SyntaxInfo& info = record ? *record : local;
    if (!record)
        zvLangSyntax::GetSyntaxInfo(language, info);
    ScanResult r;
    r.word = word;
    r.block = zvTextCtrl::ScanCommentState(text.c_str(), info, static_cast<int64_t>(text.size()), block, &r.word,
                                           &r.lastCode, language, Tabs());
    return r;
}

inline LineState StartState(int32_t language)
{
    LineState s;
    s.language = language;
    s.languageStack[0] = language;
    return s;
}

// Runs the region scan over a line; returns its answer.
inline bool Regions(const std::wstring& text, LineState& state, int32_t documentLanguage)
{
    return zvTextCtrl::ScanLineLanguageRegions(text.c_str(), text.c_str(), state, static_cast<int64_t>(text.size()),
                                               nullptr, Tabs(), documentLanguage, nullptr);
}

// The regions as (language, column) up to the end marker.
inline std::vector<std::pair<int32_t, int32_t>> RegionList(const LineState& state)
{
    std::vector<std::pair<int32_t, int32_t>> out;
    for (int k = 0; k < kMaxLineRegions; ++k) {
        out.emplace_back(state.regions[k].language, state.regions[k].column);
        if (state.regions[k].column == kRegionEnd)
            break;
    }
    return out;
}

}  // namespace scantest
