// Encoding choice texts, the way back to a code-page id, and the names of
// line terminators.
#include <gtest/gtest.h>

#include "util/zvCodePages.h"
#include "util/zvEncodingChoices.h"

namespace {

TEST(EncodingChoices, ListsEveryCodePageFromUtf8On)
{
    std::vector<wxString> entries{"kept"};
    FillEncodingChoiceVector(entries);
    ASSERT_EQ(164u, entries.size());  // appended, not replaced
    EXPECT_EQ("kept", entries[0]);
    EXPECT_EQ("(UTF-8)", entries[1]);
    EXPECT_EQ("(ISO-8859-1) - Western European", entries[1 + 10 - 4]);
    EXPECT_EQ("(CP57009) - ISCII Malayalam", entries.back());

    wxArrayString list;
    FillEncodingChoiceList(list);
    ASSERT_EQ(163u, list.size());
    for (size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(entries[i + 1], list[i]);

    // Every entry leads back to its own row.
    int32_t expectedId = 4;
    for (const wxString& entry : list)
        EXPECT_EQ(expectedId++, ParseEncodingChoiceText(entry)) << entry;
}

TEST(EncodingChoices, ParseChoiceText)
{
    const struct { const char* text; int32_t id; } cases[] = {
        {"(UTF-8)", 4},
        {"(UTF-8", 4},                            // no ")": the rest of the text
        {"(ISO-8859-1) - Western European", 10},
        {"(ISO-8859-1) - anything (else)", 10},
        {"(WIN-1252-old) - x", 119},
        {"", 2},                                  // the empty name of the first reserved row
        {"(utf-8)", 0},                           // names compare exactly
        {"(NoSuchName)", 0},
        {"UTF-8)", 0},                            // the first character is skipped whatever it is
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.id, ParseEncodingChoiceText(c.text)) << c.text;
    EXPECT_EQ(119, ParseEncodingChoiceText("(" + GetEncodingDisplayName(119) + ")"));
}

TEST(EncodingChoices, MenuItemText)
{
    EXPECT_EQ("UTF-8", GetEncodingMenuItemText(4));
    EXPECT_EQ("ISO-8859-1 - Western European", GetEncodingMenuItemText(10));
}

TEST(LineTerminatorNames, BothWays)
{
    const struct { int32_t type; const char* name; const char* shortName; int32_t back; } cases[] = {
        {0, "Windows (CRLF)", "CRLF", 0},
        {1, "Unix (LF)", "LF", 1},
        {2, "Classic Mac (CR)", "CR", 2},
        {3, "Unix (LF)", "LF", 1},
        {-1, "Unix (LF)", "LF", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.name, GetLineTerminatorName(c.type)) << c.type;
        EXPECT_EQ(c.shortName, GetLineTerminatorShortName(c.type)) << c.type;
        EXPECT_EQ(c.back, LineTerminatorFromName(GetLineTerminatorName(c.type))) << c.type;
    }
    for (const char* other : {"classic mac (cr)", "CR", "", "Windows (CRLF) "})
        EXPECT_EQ(1, LineTerminatorFromName(other)) << other;
}

} // namespace
