#include "commonui/CfgItemData.h"

#include <wx/intl.h>

#include <gtest/gtest.h>

namespace {

TEST(CfgItemData, RowsReadBackTheirFiveTexts)
{
    const CfgItemData separator("ID_SEPARATOR", _("Separator"), "Sep", "M", wxString());
    EXPECT_EQ(separator.GetIdName(), "ID_SEPARATOR");
    EXPECT_EQ(separator.GetLabel(), _("Separator"));
    EXPECT_EQ(separator.GetKindName(), "Sep");
    EXPECT_EQ(separator.GetCode(), "M");
    EXPECT_TRUE(separator.GetExtra().empty());

    const CfgItemData tool("ID_FILE_SAVE", L"Save \u00e9", "Button", "T", "save.png");
    const CfgItemData copy = tool;
    EXPECT_EQ(copy.GetIdName(), "ID_FILE_SAVE");
    EXPECT_EQ(copy.GetLabel(), L"Save \u00e9");
    EXPECT_EQ(copy.GetKindName(), "Button");
    EXPECT_EQ(copy.GetCode(), "T");
    EXPECT_EQ(copy.GetExtra(), "save.png");

    const CfgItemData empty;
    EXPECT_TRUE(empty.GetIdName().empty() && empty.GetLabel().empty() && empty.GetKindName().empty() &&
                empty.GetCode().empty() && empty.GetExtra().empty());
}

}  // namespace
