// The language record: defaults after Reset, the default colours and names
// of the colour groups, and the deep copy.
#include "parser_fixture.h"

#include "Generated/zvConfig.h"

namespace {

using langtest::Bucket;
using langtest::Text;

TEST(LanguageRecord, DefaultGroupColours)
{
    struct Case {
        int32_t group;
        unsigned char r, g, b;
    };
    const Case cases[] = {
        {0, 0, 0, 0},       {1, 0, 128, 128},  {2, 0, 128, 128}, {3, 128, 128, 128}, {4, 255, 0, 0},
        {5, 0, 0, 255},     {6, 255, 0, 0},    {7, 255, 128, 0}, {8, 0, 128, 0},     {9, 128, 64, 64},
        {10, 0, 0, 255},    {24, 0, 0, 255},   {-1, 0, 0, 255},  {1000, 0, 0, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        const wxColour colour = zvLangSyntax::GetDefaultGroupColour(c.group);
        EXPECT_EQ(colour.Red(), c.r);
        EXPECT_EQ(colour.Green(), c.g);
        EXPECT_EQ(colour.Blue(), c.b);
        EXPECT_EQ(colour.Alpha(), wxALPHA_OPAQUE);
    }
}

TEST(LanguageRecord, DefaultGroupNames)
{
    EXPECT_EQ(zvLangSyntax::GetDefaultGroupName(0), "Normal Text");
    EXPECT_EQ(zvLangSyntax::GetDefaultGroupName(1), "Comments");
    EXPECT_EQ(zvLangSyntax::GetDefaultGroupName(2), "Alternate Block Comments");
    EXPECT_EQ(zvLangSyntax::GetDefaultGroupName(3), "Strings");
    EXPECT_EQ(zvLangSyntax::GetDefaultGroupName(4), "Numbers");
    EXPECT_EQ(zvLangSyntax::GetDefaultGroupName(5), "Word List 1");
    EXPECT_EQ(zvLangSyntax::GetDefaultGroupName(24), "Word List 20");
}

TEST(LanguageRecord, ResetGivesTheDefaults)
{
    LanguageDefinition record;
    // Dirty every kind of field first, then reset.
    record.escapeChar = L'\\';
    record.caseSensitive = 0;
    record.stringChars[0] = 0;
    record.lineCommentPrecedingChars[7] = 0;
    record.lineCommentColumnsAlt[4] = {3, 9};
    record.blockCommentOn[0] = L'x';
    record.blockCommentOnLength = 1;
    record.delimiters = {L'a', 0};
    record.functionStrings[5] = {L'p', 0};
    record.wordListCount = 7;
    record.colourGroups[6].words[L'a'] = {L' ', L'a', L' ', 0};
    record.colourGroups[6].wordsLower[L'a'] = {L' ', L'a', L' ', 0};
    record.colourGroups[6].name = "Mine";
    record.colourGroups[2].name = "Other";
    record.colourGroups[3].autoBackground = 0;
    record.colourGroups[3].fontStyle = 3;
    record.colourGroups[3].excluded = 1;
    record.name = "Kept";
    record.findGroups.resize(2);
    ASSERT_TRUE(record.Reset());

    EXPECT_EQ(record.stringChars[0], L'1');
    EXPECT_EQ(record.stringChars[1], L'\'');
    EXPECT_EQ(record.stringChars[2], L'"');
    EXPECT_EQ(record.escapeChar, 0);
    EXPECT_EQ(record.caseSensitive, 1);
    EXPECT_EQ(record.noMultiLineStrings, 0);
    EXPECT_EQ(record.wordListCount, 0);
    EXPECT_EQ(record.blockCommentOn[0], 0);
    EXPECT_EQ(record.blockCommentOnLength, 0);
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(record.lineCommentPrecedingChars[i], 1) << i;
        ASSERT_EQ(record.lineCommentPrecedingCharsAlt[i], 1) << i;
    }
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(record.lineCommentColumns[i].first, 0);
        EXPECT_EQ(record.lineCommentColumnsAlt[i].last, 0);
    }
    EXPECT_EQ(Text(record.delimiters), L"");
    EXPECT_EQ(Text(record.functionStrings[5]), L"");

    ASSERT_EQ(record.colourGroups.size(), 25u);
    const char* fixed[] = {"Normal Text", "Comments", "Alternate Block Comments", "Strings", "Numbers"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(record.colourGroups[i].name, fixed[i]);
    // Word-list groups keep their names; the lower-case lists stay as well.
    EXPECT_EQ(record.colourGroups[6].name, "Mine");
    EXPECT_TRUE(record.colourGroups[6].words.empty());
    EXPECT_EQ(record.colourGroups[6].wordsLower.size(), 1u);
    for (int i = 0; i < 25; ++i) {
        SCOPED_TRACE(i);
        const LanguageColourGroup& group = record.colourGroups[i];
        EXPECT_EQ(group.autoBackground, 1);
        EXPECT_EQ(group.fontStyle, 0);
        EXPECT_EQ(group.excluded, 0);
        EXPECT_EQ(group.foreground, zvLangSyntax::GetDefaultGroupColour(i));
        // No GUI in this test: the window colour falls back to white.
        EXPECT_EQ(group.background, wxColour(255, 255, 255));
    }
    EXPECT_EQ(record.name, "Kept");
    EXPECT_EQ(record.findGroups.size(), 2u);
}

TEST(LanguageRecord, NewRecordHasEmptyWordListNames)
{
    LanguageDefinition record;
    ASSERT_EQ(record.colourGroups.size(), 25u);
    EXPECT_EQ(record.colourGroups[4].name, "Numbers");
    for (int i = 5; i < 25; ++i)
        EXPECT_TRUE(record.colourGroups[i].name.empty()) << i;
}

TEST(LanguageRecord, ResetFollowsTheMultiLineStringSetting)
{
    zvConfig* config = zvConfig::Get();
    ASSERT_NE(config, nullptr);
    const bool saved = config->m_DisableMLString;
    config->m_DisableMLString = true;
    zvLangSyntax::ReadSettings();
    LanguageDefinition record;
    EXPECT_TRUE(record.Reset());
    EXPECT_EQ(record.noMultiLineStrings, 1);
    config->m_DisableMLString = saved;
    zvLangSyntax::ReadSettings();
    EXPECT_TRUE(record.Reset());
    EXPECT_EQ(record.noMultiLineStrings, saved ? 1 : 0);
}

TEST(LanguageRecord, CopyIsDeep)
{
    LanguageDefinition source;
    source.colourGroups[5].words[L'i'] = {L' ', L'i', L'n', L't', L' ', 0};
    source.delimiters = {L',', 0};
    FindTemplateGroup group;
    group.name = "Functions";
    group.finds.push_back({"f", "", ""});
    source.findGroups.push_back(group);

    LanguageDefinition copy(source);
    copy.colourGroups[5].words[L'i'].insert(copy.colourGroups[5].words[L'i'].begin() + 1, L'x');
    copy.delimiters[0] = L';';
    copy.findGroups[0].finds[0].findString = "g";
    copy.findGroups[0].children.emplace_back();

    EXPECT_EQ(Bucket(source.colourGroups[5], L'i'), L" int ");
    EXPECT_EQ(Text(source.delimiters), L",");
    EXPECT_EQ(source.findGroups[0].finds[0].findString, "f");
    EXPECT_TRUE(source.findGroups[0].children.empty());
}

}  // namespace
