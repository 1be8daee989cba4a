#include "commonui/RectText.h"

#include <gtest/gtest.h>

using namespace qrl_util;

namespace {

TEST(RectText, RoundTripsAndReadsShortOrLongLists)
{
    EXPECT_EQ(RectToString(wxRect(-1, -1, -1, -1)), "-1|-1|-1|-1");
    struct Case {
        const char* text;
        wxRect want;
    } cases[] = {
        {"-1|-1|-1|-1", wxRect(-1, -1, -1, -1)},
        {"5|6", wxRect(5, 6, 0, 0)},
        {"1|2|3|4|5", wxRect(1, 2, 3, 4)},
        {"", wxRect(0, 0, 0, 0)},
        {"x|2|3|4", wxRect(0, 2, 3, 4)},
        {"99999999999|1|1|1", wxRect(INT_MAX, 1, 1, 1)},
    };
    for (const auto& c : cases) {
        wxRect r(7, 7, 7, 7);
        StringToRect(r, c.text);
        EXPECT_EQ(r, c.want) << c.text;
    }
    wxRect back;
    StringToRect(back, RectToString(wxRect(10, -20, 300, 400)));
    EXPECT_EQ(back, wxRect(10, -20, 300, 400));
}

}  // namespace
