// The queries over languages read from written wordfiles: what the parser
// stores is what the colouring, brace matching and completion find.
#include "parser_fixture.h"

#include "QRLThemes/theme_library.h"

#include <cwchar>
#include <string>
#include <vector>

namespace {

using langtest::WordfileTest;

const char kWordfile[] =
    "/L1\"Cee\" C_LANG Escape Char = \\ File Extensions = C H\n"
    "/Delimiters = ~!@%^&*()-+=|\\/{}[]:;\"'<> ,\t.?\n"
    "/Line Comment = // Block Comment On = /* Block Comment Off = */\n"
    "/Open Brace Strings = \"BEGIN\" \"\" \"(\"\n"
    "/Close Brace Strings = \"END\" \")\"\n"
    "/Indent Strings = \"If\" \"{\"\n"
    "/Unindent Strings = \"End If\" \"}\"\n"
    "/ColorNormal Colors = 0 Colors Back = 14745599 Colors Auto Back = 0\n"
    "/C1\"Keywords\" Colors = 255 Colors Auto Back = 1 Font Style = 1\n"
    "int inline\n"
    "return\n"
    "/C2\"Library\" Colors = 65280\n"
    "printf\n"
    "WriteLine\n"
    "/C3\"Variables\" Colors = 16711680 Colors Auto Back = 0 Colors Back = 255\n"
    "** $ &\n"
    "/L2\"Page\" HTML_LANG Nocase\n"
    "/C1\"Tags\"\n"
    "<TABLE </TABLE\n"
    "/C2\"Attributes\"\n"
    "HREF=\n"
    "/C8\"Last\"\n"
    "zz\n";

struct StyleResult {
    bool keyword;
    wxColour foreground;
    wxColour background;
    int64_t fontStyle;
};

StyleResult Style(const wchar_t* text, int64_t length, int32_t language)
{
    StyleResult r{false, wxColour(), wxColour(), -1};
    r.keyword = zvLangSyntax::GetWordStyle(nullptr, text, length, language, r.foreground, r.background, r.fontStyle);
    return r;
}

TEST_F(WordfileTest, ColouringLooksUpWhatTheParserStored)
{
    ASSERT_TRUE(Parse(kWordfile));
    ASSERT_EQ(Table().languageCount, 2u);
    const int32_t c = 0;
    const int32_t page = 1;
    const wxColour cream(255, 255, 224);  // 14745599

    StyleResult r = Style(L"int", 3, c);
    EXPECT_TRUE(r.keyword);
    EXPECT_EQ(r.foreground, wxColour(255, 0, 0));
    EXPECT_EQ(r.background, cream);  // automatic: follows normal text
    EXPECT_EQ(r.fontStyle, 1);
    EXPECT_EQ(Style(L"printf", 6, c).foreground, wxColour(0, 255, 0));
    EXPECT_FALSE(Style(L"Printf", 6, c).keyword);
    r = Style(L"$name", 5, c);
    EXPECT_TRUE(r.keyword);
    EXPECT_EQ(r.foreground, wxColour(0, 0, 255));
    EXPECT_EQ(r.background, wxColour(255, 0, 0));
    EXPECT_TRUE(Style(L"0x1F", 4, c).keyword);

    // Nocase HTML: tags under their letter, attribute with "=".
    EXPECT_TRUE(Style(L"<table", 6, page).keyword);
    EXPECT_TRUE(Style(L"</Table", 7, page).keyword);
    EXPECT_TRUE(Style(L"href=\"a\"", 4, page).keyword);
    EXPECT_FALSE(Style(L"href \"a\"", 4, page).keyword);
    EXPECT_TRUE(Style(L"ZZ", 2, page).keyword);
}

TEST_F(WordfileTest, GroupsAndSpellingsFromAWordfile)
{
    ASSERT_TRUE(Parse(kWordfile));
    EXPECT_EQ(zvLangSyntax::GetGroupCount(0), 8);
    EXPECT_EQ(zvLangSyntax::GetGroupCount(1), 13);
    EXPECT_EQ(zvLangSyntax::FindGroupByName(nullptr, 0, L"library"), 6);
    EXPECT_EQ(zvLangSyntax::GetGroupName(1, 12), "Last");

    EXPECT_EQ(zvLangSyntax::FindWordGroup(L"return", 6, 0), 0);
    EXPECT_EQ(zvLangSyntax::FindWordGroup(L"printf", 6, 0), 1);
    const wchar_t* spelling = zvLangSyntax::FindWordSpelling(L"writeline", 9, 0);
    ASSERT_NE(spelling, nullptr);
    EXPECT_EQ(std::wstring(spelling, 9), L"WriteLine");
    EXPECT_EQ(zvLangSyntax::FindWordSpelling(L"href", 4, 1), nullptr);  // Nocase

    std::vector<ColourGroupSnapshot> groups;
    ASSERT_TRUE(zvLangSyntax::SnapshotColourGroups(groups));
    ASSERT_EQ(groups.size(), 50u);
    EXPECT_EQ(groups[7].name, "Variables");
    EXPECT_TRUE(groups[8].name.empty());
    EXPECT_EQ(groups[25 + 12].name, "Last");

    std::vector<wchar_t> words;
    ASSERT_TRUE(zvLangSyntax::CollectWords(0, L"w", words));
    EXPECT_EQ(std::wstring(words.begin(), words.end()), L" WriteLine ");
}

TEST_F(WordfileTest, BracesAndIndentsFromAWordfile)
{
    ASSERT_TRUE(Parse(kWordfile));
    wchar_t open[128];
    wchar_t close[128];
    ASSERT_TRUE(zvLangSyntax::GetBracePair(0, 0, open, close));
    EXPECT_STREQ(open, L"BEGIN");
    EXPECT_STREQ(close, L"END");
    ASSERT_TRUE(zvLangSyntax::GetBracePair(0, 1, open, close));
    EXPECT_STREQ(open, L"(");
    EXPECT_STREQ(close, L")");
    EXPECT_FALSE(zvLangSyntax::GetBracePair(0, 2, open, close));
    // The HTML language has no own lists: the built-in ones of its kind.
    ASSERT_TRUE(zvLangSyntax::GetBracePair(1, 3, open, close));
    EXPECT_STREQ(open, L"<");

    wchar_t item[128];
    ASSERT_TRUE(zvLangSyntax::GetStringListItem(0, 0, item, false, StringListIndent));
    EXPECT_STREQ(item, L"end if");
    EXPECT_STREQ(zvLangSyntax::GetLineComment(0), L"//");
    EXPECT_TRUE(zvLangSyntax::IsTagLanguage(1));
    EXPECT_FALSE(zvLangSyntax::IsCaseSensitive(1));
}

}  // namespace
