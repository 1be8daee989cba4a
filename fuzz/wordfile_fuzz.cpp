// Fuzzes the wordfile reader with whole files, loaded as the program loads
// its folder of wordfiles (zvLangSyntax::LoadWordfiles), then asks every
// query that colouring, folding, brace matching, word completion, the
// function list and the language pick of a file ask of the languages read,
// since those walk the lists the reader built.
#include "Generated/zvConfig.h"
#include "zvLangSyntax.h"
#include "fuzz_support.h"

#include <wx/log.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string g_folder;     // removed with everything in it when the run ends
std::string g_wordfiles;  // the folder of wordfiles loaded, holding the input alone
std::string g_path;

void RemoveFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
}

// Bad wordfiles are reported to the user; here that is expected.
void IgnoreLoadError(const wxString&) {}

void Fail(const char* what)
{
    std::fprintf(stderr, "wordfile_fuzz: %s\n", what);
    std::abort();
}

bool WriteAll(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

// The words of the input as the painter hands them over: Latin-1 runs
// between blanks, each followed by the character after it.
std::vector<std::wstring> Tokens(const uint8_t* data, size_t size, size_t most)
{
    std::vector<std::wstring> out;
    std::wstring current;
    for (size_t i = 0; i < size && out.size() < most; ++i) {
        const wchar_t c = static_cast<wchar_t>(data[i]);
        if (c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == 0) {
            if (!current.empty())
                out.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty() && out.size() < most)
        out.push_back(current);
    return out;
}

template <size_t N>
bool Terminated(const wchar_t (&text)[N])
{
    return text[N - 1] == 0;
}

bool Terminated(const LangCharVector& vector)
{
    return !vector.empty() && vector.back() == 0;
}

// What the scanners rely on without checking: every text of the record ends
// inside its array, every length counts the characters it names.
void CheckRecord(const LanguageDefinition& lang)
{
    if (!Terminated(lang.fileExtensions) || !Terminated(lang.fileNames) || !Terminated(lang.blockCommentOn) ||
        !Terminated(lang.blockCommentOnAlt) || !Terminated(lang.blockCommentOff) ||
        !Terminated(lang.blockCommentOffAlt) || !Terminated(lang.lineComment) || !Terminated(lang.lineCommentAlt) ||
        !Terminated(lang.markerOpen) || !Terminated(lang.markerClose))
        Fail("a fixed text of the record is not closed");
    const struct {
        const wchar_t* text;
        int32_t length;
    } counted[] = {{lang.blockCommentOn, lang.blockCommentOnLength},
                   {lang.blockCommentOnAlt, lang.blockCommentOnAltLength},
                   {lang.blockCommentOff, lang.blockCommentOffLength},
                   {lang.blockCommentOffAlt, lang.blockCommentOffAltLength}};
    for (const auto& c : counted)
        if (c.length < 0 || c.length > 19 || std::wcslen(c.text) < static_cast<size_t>(c.length))
            Fail("a block comment's length is not its text's");
    if (lang.commentStartCharCount < 0 || lang.commentStartCharCount > 27)
        Fail("more comment start characters than the record holds");
    for (const LangCharVector* v :
         {&lang.delimiters, &lang.openCommentFoldStrings, &lang.closeCommentFoldStrings, &lang.memberString,
          &lang.variableString, &lang.indentStrings, &lang.unindentStrings, &lang.ignoreStringsSOL,
          &lang.indentStringsSOL, &lang.openBraceStrings, &lang.closeBraceStrings, &lang.openFoldStrings,
          &lang.closeFoldStrings, &lang.ignoreFoldStrings})
        if (!Terminated(*v))
            Fail("a list of the record is not closed");
    for (const LangCharVector& v : lang.functionStrings)
        if (!Terminated(v))
            Fail("a function pattern is not closed");
    if (lang.colourGroups.size() != static_cast<size_t>(kColourGroupCount))
        Fail("the record lost colour groups");
    if (lang.wordListCount < 0 || lang.wordListCount > 20)
        Fail("more word lists than colour groups");
    for (const LanguageColourGroup& group : lang.colourGroups) {
        for (const auto* words : {&group.words, &group.wordsLower})
            for (const auto& bucket : *words)
                if (bucket.first > 0xFF || bucket.second.size() < 2 || !Terminated(bucket.second))
                    Fail("a word bucket is not closed");
    }
}

void AskQueries(int32_t language, const std::vector<std::wstring>& tokens, bool withWords)
{
    SyntaxInfo info;
    zvLangSyntax::GetSyntaxInfo(language, info);
    zvLangSyntax::GetBlockComments(language);
    zvLangSyntax::GetDelimiters(language);
    zvLangSyntax::GetCommentStartChars(language);
    if (zvLangSyntax::GetCommentStartCharCount(language) > 27)
        Fail("more comment start characters than the record holds");
    for (int32_t n = 0; n < 6; ++n)
        zvLangSyntax::GetFunctionString(n, language);

    // Callers hand buffers of 128 characters.
    wchar_t open[128];
    wchar_t close[128];
    for (int32_t pair = 0; pair < 300; ++pair)
        if (!zvLangSyntax::GetBracePair(language, pair, open, close))
            break;
    for (StringListKind kind : {StringListFold, StringListCommentFold, StringListIgnoreFold, StringListIndent}) {
        for (bool isOpen : {true, false}) {
            for (int32_t item = 0; item < 300; ++item)
                if (!zvLangSyntax::GetStringListItem(language, item, open, isOpen, kind))
                    break;
        }
    }

    std::vector<FindTemplateGroup> groups;
    zvLangSyntax::GetFindTemplateGroups(language, groups);

    for (int32_t group = 0; group < kColourGroupCount + 1; ++group) {
        zvLangSyntax::GetGroupName(language, group);
        zvLangSyntax::IsGroupExcluded(language, group);
        zvLangSyntax::GetGroupForeground(nullptr, language, group);
        zvLangSyntax::GetGroupFontStyle(nullptr, language, group);
        for (uint32_t key : {0u, uint32_t(L'a'), uint32_t(L'*'), uint32_t(L'<'), 0xFFu})
            zvLangSyntax::GetWordList(language, group, key, false);
    }

    for (const std::wstring& token : tokens) {
        wxColour foreground;
        wxColour background;
        int64_t style = 0;
        const int64_t length = static_cast<int64_t>(token.size());
        zvLangSyntax::GetWordStyle(nullptr, token.c_str(), length, language, foreground, background, style);
        const int32_t group = zvLangSyntax::FindWordGroup(token.c_str(), length, language);
        const wchar_t* spelling = zvLangSyntax::FindWordSpelling(token.c_str(), length, language);
        if ((group >= 0) != (spelling != nullptr))
            Fail("a word group without a spelling, or the other way round");
        zvLangSyntax::FindGroupByName(nullptr, language, token.c_str());
    }

    // Word completion fills a buffer of half a million characters each time,
    // which would take most of the run: asked for one input in eight.
    if (withWords) {
        std::vector<wchar_t> words;
        zvLangSyntax::CollectWords(language, nullptr, words);
        if (!tokens.empty())
            zvLangSyntax::CollectWords(language, tokens.front().c_str(), words);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zvx_fuzz::InitWx();
    wxLog::EnableLogging(false);
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zvx-wordfile-fuzz-XXXXXX";
    if (!mkdtemp(&pattern[0]))
        Fail("no temporary folder");
    g_folder = pattern;
    std::atexit(RemoveFolder);
    g_wordfiles = pattern + "/wordfiles";
    g_path = g_wordfiles + "/fuzz.zvw";
    if (mkdir(g_wordfiles.c_str(), 0700) != 0)
        Fail("no folder for the wordfile");
    // The language pick reads the settings: a folder of the run's own.
    zvConfig::SetPathsForTesting(wxString::FromUTF8((pattern + "/settings.conf").c_str()));
    zvLangSyntax::SetErrorReporter(&IgnoreLoadError);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Past the read limit the reader sees nothing more: larger inputs only
    // slow the run down.
    if (size > static_cast<size_t>(kWordfileReadLimit) + 16)
        return -1;
    if (!WriteAll(g_path, data, size))
        Fail("cannot write the input file");

    zvLangSyntax::LoadWordfiles(wxString::FromUTF8(g_wordfiles.c_str()));
    const LanguageTable& table = zvLangSyntax::Table();
    if (table.languageCount != table.languages.size())
        Fail("language count differs from the records");

    const std::vector<std::wstring> tokens = Tokens(data, size, 48);
    const int32_t count = static_cast<int32_t>(table.languageCount);
    for (const LanguageDefinition& lang : table.languages)
        CheckRecord(lang);
    for (int32_t language = 0; language < count && language < 8; ++language)
        AskQueries(language, tokens, language == 0 && size % 8 == 0);
    // An index that names no language gets the fixed answers.
    AskQueries(-1, tokens, false);
    AskQueries(count, tokens, false);

    // The pick of a language for a file: by its name, its extension, its
    // first line (the input itself) and the catch-all "*".
    const std::vector<std::wstring> names = Tokens(data, size, 4);
    for (const std::wstring& name : names) {
        const wxString plain(name);
        const wxString files[] = {wxString("/x/") + plain, wxString("/x/a.") + plain, wxString("/x/") + plain + ".c"};
        for (const wxString& file : files) {
            const int32_t picked = zvLangSyntax::PickLanguageForFile(file);
            if (picked < -1 || picked >= count)
                Fail("a file's language is none of the table");
        }
    }
    const int32_t own = zvLangSyntax::PickLanguageForFile(wxString::FromUTF8(g_path.c_str()));
    if (own < -1 || own >= count)
        Fail("a file's language is none of the table");

    // The kind table names only languages of the table.
    for (int32_t kind = 0; kind < kLanguageKindCount; ++kind) {
        const int32_t at = table.kindLanguage[kind];
        if (at >= count)
            Fail("kind table names a language past the table");
    }
    zvLangSyntax::ClearLanguages();
    return 0;
}
