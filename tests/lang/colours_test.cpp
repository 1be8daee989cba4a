// Colour groups: colours and styles from a theme or from the wordfile's
// group settings, group queries by index and by name, and the snapshot.
#include "queries_support.h"

#include "QRLThemes/theme_library.h"

namespace {

using langtest::AddLanguage;
using langtest::LanguageTableTest;

const wxColour kBlack(0, 0, 0);
const wxColour kWhite(255, 255, 255);
const wxColour kCream(255, 255, 224);

LanguageDefinition WithWordLists(int32_t count)
{
    LanguageDefinition def;
    def.wordListCount = count;
    return def;
}

TEST_F(LanguageTableTest, GroupCount)
{
    const int32_t none = AddLanguage(WithWordLists(0), 1);
    const int32_t eight = AddLanguage(WithWordLists(8), 1);
    const int32_t twenty = AddLanguage(WithWordLists(20), 1);
    EXPECT_EQ(zvLangSyntax::GetGroupCount(-1), 25);
    EXPECT_EQ(zvLangSyntax::GetGroupCount(3), 0);
    EXPECT_EQ(zvLangSyntax::GetGroupCount(-2), 0);
    EXPECT_EQ(zvLangSyntax::GetGroupCount(none), 5);
    EXPECT_EQ(zvLangSyntax::GetGroupCount(eight), 13);
    EXPECT_EQ(zvLangSyntax::GetGroupCount(twenty), 25);
}

TEST_F(LanguageTableTest, ColoursWithoutATheme)
{
    LanguageDefinition def = WithWordLists(3);
    def.colourGroups[0].autoBackground = 0;
    def.colourGroups[0].background = kCream;
    def.colourGroups[5].foreground = wxColour(1, 2, 3);
    def.colourGroups[5].autoBackground = 1;
    def.colourGroups[6].autoBackground = 0;
    def.colourGroups[6].background = wxColour(10, 20, 30);
    def.colourGroups[7].fontStyle = 2;
    const int32_t normalOwnBack = AddLanguage(def, 1);
    def.colourGroups[0].autoBackground = 1;
    const int32_t normalAutoBack = AddLanguage(def, 1);

    EXPECT_EQ(zvLangSyntax::GetGroupForeground(nullptr, normalOwnBack, 5), wxColour(1, 2, 3));
    EXPECT_EQ(zvLangSyntax::GetGroupForeground(nullptr, normalOwnBack, 1), wxColour(0, 128, 128));
    // Automatic background: normal text's own one, else white.
    EXPECT_EQ(zvLangSyntax::GetGroupBackground(nullptr, normalOwnBack, 5), kCream);
    EXPECT_EQ(zvLangSyntax::GetGroupBackground(nullptr, normalAutoBack, 5), kWhite);
    EXPECT_EQ(zvLangSyntax::GetGroupBackground(nullptr, normalAutoBack, 6), wxColour(10, 20, 30));
    EXPECT_EQ(zvLangSyntax::GetGroupBackground(nullptr, normalOwnBack, 0), kCream);
    EXPECT_EQ(zvLangSyntax::GetGroupFontStyle(nullptr, normalOwnBack, 7), 2);
    EXPECT_TRUE(zvLangSyntax::IsGroupAutoBackground(normalOwnBack, 5));
    EXPECT_FALSE(zvLangSyntax::IsGroupAutoBackground(normalOwnBack, 6));

    // Groups past the last word list, and languages that do not exist.
    for (auto [language, group] : {std::pair{normalOwnBack, 8}, {normalOwnBack, 30}, {normalOwnBack, -1}, {-1, 0},
                                   {5, 0}}) {
        SCOPED_TRACE(testing::Message() << language << "/" << group);
        EXPECT_EQ(zvLangSyntax::GetGroupForeground(nullptr, language, group), kBlack);
        EXPECT_EQ(zvLangSyntax::GetGroupBackground(nullptr, language, group), kWhite);
        EXPECT_EQ(zvLangSyntax::GetGroupFontStyle(nullptr, language, group), 0);
        EXPECT_TRUE(zvLangSyntax::IsGroupAutoBackground(language, group));
        EXPECT_EQ(zvLangSyntax::GetGroupName(language, group), "");
        EXPECT_FALSE(zvLangSyntax::IsGroupExcluded(language, group));
    }
}

TEST_F(LanguageTableTest, ColoursFromATheme)
{
    LanguageDefinition def = WithWordLists(2);
    def.colourGroups[5].fontStyle = 3;
    const int32_t language = AddLanguage(def, 1);

    qrlThemes::SyntaxColourSet theme;
    qrlThemes::SyntaxColourSet::Entry fallback;
    fallback.foreground = {9, 9, 9};
    fallback.background = {8, 8, 8};
    fallback.fontStyle = 7;
    theme.SetDefault(fallback);
    theme.Set(language, 5, {{200, 100, 50}, {1, 2, 3}, 3});
    theme.Set(language, 6, {{0, 0, 0}, {0, 0, 0}, 1});
    theme.Set(language, 0, {{0, 0, 0}, {0, 0, 0}, 2});

    EXPECT_EQ(zvLangSyntax::GetGroupForeground(&theme, language, 5), wxColour(200, 100, 50));
    EXPECT_EQ(zvLangSyntax::GetGroupBackground(&theme, language, 5), wxColour(1, 2, 3));
    // Theme style codes: 1 is plain (0); 2 and 3 pass; others are plain.
    EXPECT_EQ(zvLangSyntax::GetGroupFontStyle(&theme, language, 5), 3);
    EXPECT_EQ(zvLangSyntax::GetGroupFontStyle(&theme, language, 6), 0);
    EXPECT_EQ(zvLangSyntax::GetGroupFontStyle(&theme, language, 0), 2);
    // The theme answers even where the language has no such group.
    EXPECT_EQ(zvLangSyntax::GetGroupForeground(&theme, language, 20), wxColour(9, 9, 9));
    EXPECT_EQ(zvLangSyntax::GetGroupBackground(&theme, -1, 0), wxColour(8, 8, 8));
    EXPECT_EQ(zvLangSyntax::GetGroupFontStyle(&theme, language, 20), 0);
    EXPECT_EQ(zvLangSyntax::GetGroupForeground(&theme, language, 5).Alpha(), wxALPHA_OPAQUE);
}

TEST_F(LanguageTableTest, ExcludedGroupsCountOnlyWithAnExcludeLine)
{
    LanguageDefinition def = WithWordLists(3);
    def.colourGroups[6].excluded = 1;
    const int32_t withoutLine = AddLanguage(def, 1);
    def.hasExcludedGroups = 1;
    const int32_t withLine = AddLanguage(def, 1);

    EXPECT_FALSE(zvLangSyntax::HasExcludedGroups(withoutLine));
    EXPECT_FALSE(zvLangSyntax::IsGroupExcluded(withoutLine, 6));
    EXPECT_TRUE(zvLangSyntax::HasExcludedGroups(withLine));
    EXPECT_TRUE(zvLangSyntax::IsGroupExcluded(withLine, 6));
    EXPECT_FALSE(zvLangSyntax::IsGroupExcluded(withLine, 5));
    EXPECT_FALSE(zvLangSyntax::HasExcludedGroups(-1));
}

TEST_F(LanguageTableTest, GroupNamesAndFindByName)
{
    LanguageDefinition def = WithWordLists(3);
    def.colourGroups[5].name = "Keywords";
    def.colourGroups[6].name = "Code Blocks";
    def.colourGroups[7].name = wxString(L"Ärger");
    def.colourGroups[10].name = "Hidden";  // past the last word list
    const int32_t language = AddLanguage(def, 1);

    EXPECT_EQ(zvLangSyntax::GetGroupName(language, 6), "Code Blocks");
    EXPECT_EQ(zvLangSyntax::GetGroupName(language, 0), "Normal Text");

    struct Case {
        const wchar_t* name;
        int32_t expected;
    };
    const Case cases[] = {
        {L"code blocks", 6}, {L"CODE BLOCKS", 6}, {L"keywords", 5}, {L"comments", 1}, {L"normal text", 0},
        {L"ärger", 7},       {L"Code", 0},        {L"hidden", 0},   {L"", 0},         {nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? wxString(c.name) : wxString("(null)"));
        EXPECT_EQ(zvLangSyntax::FindGroupByName(nullptr, language, c.name), c.expected);
    }
    EXPECT_EQ(zvLangSyntax::FindGroupByName(nullptr, -1, L"comments"), 0);
    EXPECT_EQ(zvLangSyntax::FindGroupByName(nullptr, 4, L"comments"), 0);
}

TEST_F(LanguageTableTest, SnapshotHoldsTwentyFiveEntriesPerLanguage)
{
    std::vector<ColourGroupSnapshot> groups(3);
    ASSERT_TRUE(zvLangSyntax::SnapshotColourGroups(groups));
    EXPECT_TRUE(groups.empty());

    LanguageDefinition first = WithWordLists(1);
    first.colourGroups[5].name = "Keywords";
    first.colourGroups[5].foreground = wxColour(1, 2, 3);
    first.colourGroups[5].background = wxColour(4, 5, 6);
    first.colourGroups[5].autoBackground = 0;
    first.colourGroups[5].fontStyle = 3;
    first.colourGroups[6].name = "Unused";  // past the last word list
    AddLanguage(first, 1);
    AddLanguage(WithWordLists(20), 5);

    ASSERT_TRUE(zvLangSyntax::SnapshotColourGroups(groups));
    ASSERT_EQ(groups.size(), 50u);
    EXPECT_EQ(groups[0].name, "Normal Text");
    EXPECT_TRUE(groups[0].autoBackground);
    const ColourGroupSnapshot& keywords = groups[5];
    EXPECT_EQ(keywords.name, "Keywords");
    EXPECT_EQ(keywords.foreground, wxColour(1, 2, 3));
    EXPECT_EQ(keywords.background, wxColour(4, 5, 6));
    EXPECT_FALSE(keywords.autoBackground);
    EXPECT_EQ(keywords.fontStyle, 3);
    for (size_t g = 6; g < 25; ++g) {
        SCOPED_TRACE(g);
        EXPECT_TRUE(groups[g].name.empty());
        EXPECT_FALSE(groups[g].foreground.IsOk());
        EXPECT_FALSE(groups[g].background.IsOk());
        EXPECT_FALSE(groups[g].autoBackground);
        EXPECT_EQ(groups[g].fontStyle, 0);
    }
    // The second language's block starts at 25 and uses all its groups.
    EXPECT_EQ(groups[25].name, "Normal Text");
    EXPECT_TRUE(groups[49].foreground.IsOk());
}

}  // namespace
