// The encoding menus: one sub-menu per group, item ids the base plus the
// code-page id.
#include <gtest/gtest.h>

#include <wx/menu.h>

#include "commonui/zvEncodingMenu.h"
#include "util/zvCodePages.h"
#include "util/zvEncodingChoices.h"

namespace {

TEST(EncodingMenu, OneSubMenuPerGroupWithIdsFromTheBase)
{
    const int base = 30858;
    wxMenu menu;
    BuildEncodingMenu(&menu, base);
    ASSERT_EQ(6u, menu.GetMenuItemCount());
    const char* const groups[] = {"Unicode", "Western", "East/Central European", "East Asian", "South Asian",
                                  "Middle Eastern"};
    size_t items = 0;
    for (size_t g = 0; g < 6; ++g) {
        const wxMenuItem* entry = menu.FindItemByPosition(g);
        EXPECT_EQ(groups[g], entry->GetItemLabelText());
        wxMenu* sub = entry->GetSubMenu();
        ASSERT_NE(nullptr, sub);
        for (const wxMenuItem* item : sub->GetMenuItems()) {
            const int32_t id = item->GetId() - base;
            EXPECT_EQ(GetEncodingMenuItemText(id), item->GetItemLabel());
            EXPECT_EQ(wxITEM_NORMAL, item->GetKind());
            EXPECT_TRUE(item->GetHelp().empty());
            ++items;
        }
    }
    // Every listed code page sits in exactly one group.
    EXPECT_EQ(163u, items);

    wxMenu* unicode = menu.FindItemByPosition(0)->GetSubMenu();
    ASSERT_EQ(5u, unicode->GetMenuItemCount());
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(30862 + static_cast<int>(i), unicode->FindItemByPosition(i)->GetId());
    EXPECT_EQ("UTF-8", unicode->FindItemByPosition(0)->GetItemLabel());
}

TEST(EncodingMenu, SecondMenuUsesItsOwnBase)
{
    wxMenu menu;
    BuildEncodingMenu(&menu, 31102);
    EXPECT_NE(nullptr, menu.FindItem(31102 + 4));
    EXPECT_NE(nullptr, menu.FindItem(31102 + 166));
    EXPECT_EQ(nullptr, menu.FindItem(31102 + 3));
    BuildEncodingMenu(nullptr, 31102);  // no menu, nothing to do
}

} // namespace
