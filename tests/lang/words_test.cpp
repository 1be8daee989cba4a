// Keyword lookups: token style, word group and written spelling, gathering
// of word lists, over languages built directly in the table.
#include "queries_support.h"

#include "QRLThemes/theme_library.h"

#include <cwchar>
#include <string>

namespace {

using langtest::AddLanguage;
using langtest::AddWordLine;
using langtest::LanguageTableTest;

// Distinct colours per group, so a style names the group it came from.
wxColour GroupColour(int32_t group) { return wxColour(static_cast<unsigned char>(group * 10), 1, 2); }

LanguageDefinition Colourful(bool caseSensitive)
{
    LanguageDefinition def;
    def.caseSensitive = caseSensitive ? 1 : 0;
    for (int32_t g = 0; g < kColourGroupCount; ++g) {
        def.colourGroups[static_cast<size_t>(g)].foreground = GroupColour(g);
        def.colourGroups[static_cast<size_t>(g)].fontStyle = g;
    }
    return def;
}

struct Style {
    bool keyword = false;
    int32_t group = -1;  // from the foreground; -1 when the outputs were not touched
};

Style StyleOf(const std::wstring& text, int64_t length, int32_t language,
              const qrlThemes::SyntaxColourSet* theme = nullptr)
{
    wxColour foreground(7, 7, 7);
    wxColour background(7, 7, 7);
    int64_t fontStyle = -1;
    Style style;
    style.keyword = zvLangSyntax::GetWordStyle(theme, text.c_str(), length, language, foreground, background, fontStyle);
    if (fontStyle >= 0)
        style.group = static_cast<int32_t>(fontStyle);
    return style;
}

Style StyleOf(const std::wstring& token, int32_t language) { return StyleOf(token, static_cast<int64_t>(token.size()), language); }

// ---- style of a token ------------------------------------------------------------

TEST_F(LanguageTableTest, WordStyleInACaseSensitiveLanguage)
{
    LanguageDefinition def = Colourful(true);
    AddWordLine(def, 1, L"int inline");
    AddWordLine(def, 2, L"printf");
    AddWordLine(def, 2, L"float");
    AddWordLine(def, 3, L"** $ &");
    AddWordLine(def, 3, L"*deref");
    AddWordLine(def, 3, L"** % @");
    const int32_t language = AddLanguage(def, 1);

    struct Case {
        const wchar_t* token;
        bool keyword;
        int32_t group;
    };
    const Case cases[] = {
        {L"printf", true, 6},   {L"Printf", false, 0}, {L"int", true, 5},    {L"inline", true, 5},
        {L"in", false, 0},      {L"inl", false, 0},    {L"print", false, 0}, {L"float", true, 6},
        {L"$name", true, 7},    {L"&ref", true, 7},    {L"$", true, 7},      {L"^x", false, 0},
        {L"*deref", true, 7},   {L"%d", true, 7},      {L"@x", true, 7},     {L"**", false, 0},
        {L"123abc", true, 4},   {L"7", true, 4},       {L"abc", false, 0},   {L"x1", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString(c.token));
        const Style style = StyleOf(c.token, language);
        EXPECT_EQ(style.keyword, c.keyword);
        EXPECT_EQ(style.group, c.group);
    }
}

TEST_F(LanguageTableTest, WordsOnOneLineShareTheKeyOfItsFirstWord)
{
    LanguageDefinition def = Colourful(true);
    AddWordLine(def, 1, L"int float");
    const int32_t language = AddLanguage(def, 1);
    EXPECT_EQ(StyleOf(L"int", language).group, 5);
    // "float" stands in the bucket of "i", not of "f".
    EXPECT_EQ(StyleOf(L"float", language).group, 0);
}

TEST_F(LanguageTableTest, WordStyleInANocaseLanguage)
{
    LanguageDefinition def = Colourful(false);
    AddWordLine(def, 2, L"PrintF");
    AddWordLine(def, 4, L"ÄRGER");
    AddWordLine(def, 1, L"** Q_");
    const int32_t language = AddLanguage(def, 1);
    for (const wchar_t* token : {L"printf", L"PRINTF", L"PrintF"})
        EXPECT_EQ(StyleOf(token, language).group, 6) << wxString(token);
    EXPECT_EQ(StyleOf(L"ärger", language).group, 8);
    EXPECT_EQ(StyleOf(L"Q_name", language).group, 5);
    EXPECT_EQ(StyleOf(L"q_name", language).group, 5);
}

TEST_F(LanguageTableTest, WordStyleLeavesTheOutputsAloneWhenItCannotLookUp)
{
    LanguageDefinition def = Colourful(true);
    AddWordLine(def, 1, L"if");
    const int32_t language = AddLanguage(def, 1);
    const std::wstring wide = std::wstring(1, static_cast<wchar_t>(0x4E0A)) + L"x";
    struct Case {
        std::wstring text;
        int64_t length;
        int32_t language;
    };
    const Case cases[] = {
        {L" ", 1, language},   {L"\t", 1, language}, {L"if", 0, language}, {L"if", -3, language},
        {L"if", 2, -1},        {L"if", 2, 1},        {wide, 2, language},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString(c.text));
        const Style style = StyleOf(c.text, c.length, c.language);
        EXPECT_FALSE(style.keyword);
        EXPECT_EQ(style.group, -1);
    }
    // A one-character token that is not white space is looked up.
    EXPECT_EQ(StyleOf(L"x", language).group, 0);
}

TEST_F(LanguageTableTest, WordStyleWithoutWordListsStillColoursNumbers)
{
    const int32_t language = AddLanguage(Colourful(true), 1);
    EXPECT_EQ(StyleOf(L"42", language).group, 4);
    EXPECT_TRUE(StyleOf(L"42", language).keyword);
    EXPECT_EQ(StyleOf(L"word", language).group, 0);
}

TEST_F(LanguageTableTest, WordStyleIgnoresListsPastTheLastWordList)
{
    LanguageDefinition def = Colourful(true);
    AddWordLine(def, 1, L"one");
    def.colourGroups[10].words[L't'] = langtest::Chars(L" two ");  // "/C6" never declared
    const int32_t language = AddLanguage(def, 1);
    EXPECT_EQ(StyleOf(L"one", language).group, 5);
    EXPECT_EQ(StyleOf(L"two", language).group, 0);
}

TEST_F(LanguageTableTest, WordStyleOfTagLanguages)
{
    LanguageDefinition def = Colourful(true);
    AddWordLine(def, 1, L"<table", true);
    AddWordLine(def, 1, L"</table", true);
    AddWordLine(def, 2, L"href", true);
    AddWordLine(def, 3, L"href=", true);
    AddWordLine(def, 3, L"width=", true);
    const int32_t html = AddLanguage(def, 13);

    EXPECT_EQ(StyleOf(L"<table", html).group, 5);
    EXPECT_EQ(StyleOf(L"</table", html).group, 5);
    EXPECT_EQ(StyleOf(L"table", html).group, 0);
    // An attribute followed by "=" in the caller's text: the "=" form first.
    EXPECT_EQ(StyleOf(L"href=\"x\"", 4, html).group, 7);
    EXPECT_EQ(StyleOf(L"href ", 4, html).group, 6);
    EXPECT_EQ(StyleOf(L"width=1", 5, html).group, 7);
    EXPECT_EQ(StyleOf(L"width 1", 5, html).group, 0);
    // Only the "=" form's words, plain form as fall-back.
    LanguageDefinition plain = Colourful(true);
    AddWordLine(plain, 2, L"src", true);
    const int32_t xml = AddLanguage(plain, 23);
    EXPECT_EQ(StyleOf(L"src=a", 3, xml).group, 6);

    // Not a tag language: "<" is the key itself.
    LanguageDefinition c = Colourful(true);
    AddWordLine(c, 1, L"<table", false);
    const int32_t other = AddLanguage(c, 1);
    EXPECT_EQ(StyleOf(L"<table", other).group, 5);
    EXPECT_EQ(StyleOf(L"href=x", 4, other).group, 0);
}

TEST_F(LanguageTableTest, WordStyleOfLatex)
{
    LanguageDefinition def = Colourful(true);
    AddWordLine(def, 1, L"\\section", false, true);
    const int32_t latex = AddLanguage(def, 12);
    EXPECT_EQ(StyleOf(L"\\section", latex).group, 5);
    EXPECT_EQ(StyleOf(L"section", latex).group, 0);
}

TEST_F(LanguageTableTest, LongTokensAreLookedUpByTheirFirst252Characters)
{
    LanguageDefinition def = Colourful(true);
    const std::wstring word252(252, L'k');
    AddWordLine(def, 1, word252);
    AddWordLine(def, 2, std::wstring(253, L'm'));
    const int32_t language = AddLanguage(def, 1);
    EXPECT_EQ(StyleOf(std::wstring(300, L'k'), language).group, 5);
    EXPECT_EQ(StyleOf(word252, language).group, 5);
    EXPECT_EQ(StyleOf(std::wstring(251, L'k'), language).group, 0);
    // A word longer than 252 characters can never match.
    EXPECT_EQ(StyleOf(std::wstring(253, L'm'), language).group, 0);
}

TEST_F(LanguageTableTest, WordStyleSearchesAWholeLongBucket)
{
    LanguageDefinition def = Colourful(true);
    std::wstring line;
    for (int i = 0; i < 60000; ++i)
        line += L"w" + std::to_wstring(i) + L" ";
    line += L"wanted";
    AddWordLine(def, 1, line);
    const int32_t language = AddLanguage(def, 1);
    EXPECT_EQ(StyleOf(L"wanted", language).group, 5);
    EXPECT_EQ(StyleOf(L"w59999", language).group, 5);
    EXPECT_EQ(StyleOf(L"w60000", language).group, 0);
}

TEST_F(LanguageTableTest, WordStyleTakesTheThemesColours)
{
    LanguageDefinition def = Colourful(true);
    AddWordLine(def, 1, L"return");
    const int32_t language = AddLanguage(def, 1);
    qrlThemes::SyntaxColourSet theme;
    theme.Set(language, 5, {{1, 2, 3}, {4, 5, 6}, 1});
    theme.Set(language, 0, {{7, 8, 9}, {10, 11, 12}, 3});
    wxColour foreground;
    wxColour background;
    int64_t fontStyle = -1;
    EXPECT_TRUE(zvLangSyntax::GetWordStyle(&theme, L"return", 6, language, foreground, background, fontStyle));
    EXPECT_EQ(foreground, wxColour(1, 2, 3));
    EXPECT_EQ(background, wxColour(4, 5, 6));
    EXPECT_EQ(fontStyle, 0);
    EXPECT_FALSE(zvLangSyntax::GetWordStyle(&theme, L"other", 5, language, foreground, background, fontStyle));
    EXPECT_EQ(foreground, wxColour(7, 8, 9));
    EXPECT_EQ(fontStyle, 3);
}

// ---- word lists ----------------------------------------------------------------------

TEST_F(LanguageTableTest, WordListByGroupAndKey)
{
    LanguageDefinition def = Colourful(false);
    AddWordLine(def, 1, L"Alpha");
    AddWordLine(def, 2, L"beta");
    const int32_t nocase = AddLanguage(def, 1);
    LanguageDefinition exact = Colourful(true);
    AddWordLine(exact, 1, L"Alpha");
    const int32_t sensitive = AddLanguage(exact, 1);

    EXPECT_STREQ(zvLangSyntax::GetWordList(nocase, 5, L'A', false), L" Alpha ");
    EXPECT_STREQ(zvLangSyntax::GetWordList(nocase, 5, L'a', true), L" alpha ");
    EXPECT_EQ(zvLangSyntax::GetWordList(nocase, 5, L'a', false), nullptr);
    EXPECT_STREQ(zvLangSyntax::GetWordList(nocase, 6, L'b', false), L" beta ");
    EXPECT_STREQ(zvLangSyntax::GetWordList(sensitive, 5, L'A', true), L" Alpha ");
    for (int32_t group : {-1, 0, 4, 7, 25})
        EXPECT_EQ(zvLangSyntax::GetWordList(nocase, group, L'b', false), nullptr) << group;
    EXPECT_EQ(zvLangSyntax::GetWordList(-1, 5, L'A', false), nullptr);
    EXPECT_EQ(zvLangSyntax::GetWordList(2, 5, L'A', false), nullptr);
}

// ---- word group and spelling ---------------------------------------------------------

TEST_F(LanguageTableTest, WordGroupAndSpelling)
{
    LanguageDefinition def = Colourful(true);
    AddWordLine(def, 1, L"class");
    AddWordLine(def, 2, L"Foo");
    AddWordLine(def, 3, L"struct WriteLine");
    AddWordLine(def, 3, L"WriteLine");
    AddWordLine(def, 4, L"foo");
    const int32_t language = AddLanguage(def, 1);

    struct Case {
        const wchar_t* token;
        int32_t group;
        const wchar_t* spelling;
    };
    const Case cases[] = {
        {L"class", 0, L"class"},
        {L"CLASS", 0, L"class"},          // key "C" has no list; the other-case key "c" has
        {L"struct", 2, L"struct"},
        {L"writeline", 2, L"WriteLine"},  // found through the other-case key
        {L"WRITELINE", 2, L"WriteLine"},  // same key, compared lower-cased
        {L"foo", 3, L"foo"},              // the own key wins over an earlier other-case candidate
        {L"FOO", 1, L"Foo"},
        {L"unknown", -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString(c.token));
        const int64_t length = static_cast<int64_t>(std::wcslen(c.token));
        const int32_t group = zvLangSyntax::FindWordGroup(c.token, length, language);
        const wchar_t* spelling = zvLangSyntax::FindWordSpelling(c.token, length, language);
        if (c.spelling == nullptr) {
            EXPECT_EQ(group, -1);
            EXPECT_EQ(spelling, nullptr);
            continue;
        }
        EXPECT_EQ(group, c.group);
        ASSERT_NE(spelling, nullptr);
        EXPECT_EQ(std::wstring(spelling, length), c.spelling);
    }

    // The spelling points into the word list as written.
    const wchar_t* list = zvLangSyntax::GetWordList(language, 7, L'W', false);
    const wchar_t* found = zvLangSyntax::FindWordSpelling(L"writeline", 9, language);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(found, list + 1);
}

TEST_F(LanguageTableTest, WordGroupServesCaseSensitiveLanguagesOnly)
{
    LanguageDefinition def = Colourful(false);
    AddWordLine(def, 1, L"WriteLine");
    const int32_t nocase = AddLanguage(def, 1);
    EXPECT_EQ(zvLangSyntax::FindWordGroup(L"writeline", 9, nocase), -1);
    EXPECT_EQ(zvLangSyntax::FindWordSpelling(L"writeline", 9, nocase), nullptr);

    LanguageDefinition exact = Colourful(true);
    AddWordLine(exact, 1, L"a");
    const int32_t language = AddLanguage(exact, 1);
    EXPECT_EQ(zvLangSyntax::FindWordGroup(L" ", 1, language), -1);
    EXPECT_EQ(zvLangSyntax::FindWordGroup(L"a", 0, language), -1);
    EXPECT_EQ(zvLangSyntax::FindWordGroup(L"a", 1, -1), -1);
    EXPECT_EQ(zvLangSyntax::FindWordGroup(L"a", 1, language), 0);
}

TEST_F(LanguageTableTest, WordGroupInATagLanguageTriesTheEqualsFormFirst)
{
    LanguageDefinition def = Colourful(true);
    AddWordLine(def, 1, L"Href", true);
    AddWordLine(def, 2, L"<Table", true);
    AddWordLine(def, 3, L"Width=", true);
    const int32_t html = AddLanguage(def, 14);
    EXPECT_EQ(zvLangSyntax::FindWordGroup(L"href=1", 4, html), 0);
    EXPECT_EQ(std::wstring(zvLangSyntax::FindWordSpelling(L"href=1", 4, html), 4), L"Href");
    EXPECT_EQ(zvLangSyntax::FindWordGroup(L"<table", 6, html), 1);
    EXPECT_EQ(zvLangSyntax::FindWordGroup(L"width=1", 5, html), 2);
    EXPECT_EQ(zvLangSyntax::FindWordGroup(L"width 1", 5, html), -1);
}

// ---- gathering word lists ------------------------------------------------------------

TEST_F(LanguageTableTest, CollectWords)
{
    LanguageDefinition def = Colourful(true);
    AddWordLine(def, 1, L"print");
    AddWordLine(def, 1, L"Pascal");
    AddWordLine(def, 1, L"alpha");
    AddWordLine(def, 2, L"pop push");
    AddWordLine(def, 2, L"PI");
    AddWordLine(def, 2, L"1st");
    const int32_t language = AddLanguage(def, 1);

    auto collect = [&](const wchar_t* select) {
        std::vector<wchar_t> output;
        EXPECT_TRUE(zvLangSyntax::CollectWords(language, select, output));
        return std::wstring(output.begin(), output.end());
    };
    // Key p of every group, then key P of every group.
    EXPECT_EQ(collect(L"p"), L" print  pop push  Pascal  PI ");
    EXPECT_EQ(collect(L"Pi"), L" Pascal  PI  print  pop push ");
    EXPECT_EQ(collect(L"1"), L" 1st ");
    EXPECT_EQ(collect(L"z"), std::wstring(1, L'\0'));
    // Everything: group by group, keys ascending.
    EXPECT_EQ(collect(L""), L" Pascal  alpha  print  1st  PI  pop push ");
    EXPECT_EQ(collect(nullptr), collect(L""));

    std::vector<wchar_t> output;
    const int32_t empty = AddLanguage(Colourful(true), 1);
    ASSERT_TRUE(zvLangSyntax::CollectWords(empty, nullptr, output));
    ASSERT_EQ(output.size(), 1u);
    EXPECT_EQ(output[0], 0);
    EXPECT_FALSE(zvLangSyntax::CollectWords(-1, nullptr, output));
    EXPECT_FALSE(zvLangSyntax::CollectWords(9, L"p", output));
}

TEST_F(LanguageTableTest, CollectWordsStopsAtItsLimit)
{
    LanguageDefinition def = Colourful(true);
    std::wstring line;
    while (line.size() < 600000)
        line += L"word ";
    AddWordLine(def, 1, line);
    const int32_t language = AddLanguage(def, 1);
    std::vector<wchar_t> output;
    ASSERT_TRUE(zvLangSyntax::CollectWords(language, L"w", output));
    EXPECT_EQ(output.size(), 528001u);
    EXPECT_EQ(output[0], L' ');
    EXPECT_EQ(output[1], L'w');
}

}  // namespace
