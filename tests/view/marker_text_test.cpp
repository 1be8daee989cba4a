// Template marker text and GUID groups.
#include <gtest/gtest.h>

#include "zvMarkerText.h"

namespace {

struct MarkerCase {
    const char* text;
    size_t position;
    bool found;
    const char* extracted;
    size_t positionAfter;
};

TEST(MarkerText, ExtractsTheTextBetweenMarkers)
{
    const MarkerCase cases[] = {
        {"[DATE_USER]%Y-%m[DATE_USER_END] rest", 0, true, "%Y-%m", 32},
        {"ab [DATE_USER]x[DATE_USER_END]", 3, true, "x", 30},
        {"[DATE_USER][DATE_USER_END]", 0, true, "", 26},          // adjacent markers
        {"ab [DATE_USER]x[DATE_USER_END]", 0, false, "", 0},      // not at the position
        {"x [DATE_USER]", 2, false, "", 2},                       // no closing marker
        {"x [DATE_USER]%d", 2, false, "", 2},
        {"[DATE_USE", 0, false, "", 0},                           // shorter than the marker
        {"[DATE_USER]a", 40, false, "", 40},                      // past the end
    };
    for (const MarkerCase& c : cases) {
        size_t position = c.position;
        wxString extracted = "unchanged";
        const bool found = ExtractBetweenMarkers(c.text, position, "[DATE_USER]", "[DATE_USER_END]", extracted);
        EXPECT_EQ(c.found, found) << c.text;
        EXPECT_EQ(c.positionAfter, position) << c.text;
        EXPECT_EQ(wxString(c.found ? c.extracted : "unchanged"), extracted) << c.text;
    }
}

TEST(MarkerText, SplitsAtEveryDash)
{
    const struct {
        const char* text;
        std::vector<const char*> pieces;
    } cases[] = {
        {"6B29FC40-CA47-1067-B31D-00DD010662DA", {"6B29FC40", "CA47", "1067", "B31D", "00DD010662DA"}},
        {"a--b", {"a", "", "b"}},     // an empty piece between dashes counts
        {"a-b-", {"a", "b"}},         // a trailing one does not
        {"-a", {"", "a"}},
        {"plain", {"plain"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const wxArrayString pieces = SplitAtDash(c.text);
        ASSERT_EQ(c.pieces.size(), pieces.size()) << c.text;
        for (size_t i = 0; i < pieces.size(); ++i)
            EXPECT_EQ(wxString(c.pieces[i]), pieces[i]) << c.text << " piece " << i;
    }
}

} // namespace
