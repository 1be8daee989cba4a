#include "common/ItemTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace qrl_util;

namespace {

ItemRecord Item(const std::wstring& name, int type = -1, bool folder = false,
                const std::wstring& path = std::wstring())
{
    ItemRecord item;
    item.name = name;
    item.type = type;
    item.path = path.empty() ? L"/r/" + name : path;
    if (folder)
        item.flags |= ITEM_FOLDER;
    return item;
}

std::vector<std::wstring> FileNames(const ItemNode* parent)
{
    std::vector<std::wstring> names;
    for (const ItemNode* node = parent->firstFile; node; node = node->next)
        names.push_back(node->item.name);
    return names;
}

// Frees a tree at the end of a test.
struct TreeOwner {
    ItemNode* root = nullptr;
    ~TreeOwner() { DeleteItemTree(root); }
};

} // namespace

TEST(ItemTypes, OrderTable)
{
    struct Case { int existing, added, expected; };
    const Case cases[] = {
        {0, 2, 1}, {2, 0, -1}, {4, 2, 1}, {2, 4, -1}, {1, 3, 1}, {5, 0, 1}, {3, 3, 0},
        {6, 2, 0}, {2, -1, 0}, {0, 5, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareItemTypes(c.existing, c.added), c.expected)
            << c.existing << " vs " << c.added;
}

TEST(ItemNodeInsert, NewNodeStartsUnset)
{
    const ItemNode node;
    EXPECT_TRUE(node.item.name.empty() && node.item.path.empty() && node.item.extra.empty());
    EXPECT_EQ(node.item.value0, -1);
    EXPECT_EQ(node.item.type, -1);
    EXPECT_EQ(node.item.value1, 0);
    EXPECT_EQ(node.item.value2, 0);
    EXPECT_EQ(node.item.flags, 0u);
    EXPECT_EQ(node.item.parentSerial, -1);
    EXPECT_EQ(node.item.tag, -1);
    EXPECT_EQ(node.item.row, -1);
    EXPECT_EQ(node.item.serial, -1);
    EXPECT_EQ(node.item.header, 0);
    EXPECT_EQ(node.firstFile, nullptr);
    EXPECT_EQ(node.firstFolder, nullptr);
    EXPECT_EQ(node.next, nullptr);
    EXPECT_EQ(node.parent, nullptr);
}

TEST(ItemNodeInsert, TypeSortOrdersByTypeThenName)
{
    TreeOwner tree;
    int counter = 0;
    tree.root = InsertItemNode(nullptr, Item(L"root", -1, true), true, 0, counter, -1, 7);
    ASSERT_NE(tree.root, nullptr);
    EXPECT_EQ(tree.root->item.serial, 0);
    EXPECT_EQ(tree.root->item.row, -1);
    EXPECT_EQ(tree.root->item.tag, 7);
    EXPECT_EQ(counter, 1);

    for (auto [name, type] : {std::pair<const wchar_t*, int>{L"z", 0}, {L"m", 2}, {L"e", 5},
                              {L"b", 2}})
        EXPECT_EQ(InsertItemNode(tree.root, Item(name, type), true, 0, counter, -1, 7), tree.root);
    EXPECT_EQ(FileNames(tree.root), (std::vector<std::wstring>{L"b", L"m", L"z", L"e"}));
    EXPECT_EQ(counter, 5);
}

TEST(ItemNodeInsert, SmallerNameTakesRowOfFirst)
{
    TreeOwner tree;
    int counter = 0;
    tree.root = InsertItemNode(nullptr, Item(L"root", -1, true), false, 0, counter, -1, -1);
    InsertItemNode(tree.root, Item(L"second"), false, 0, counter, -1, -1);
    EXPECT_TRUE(tree.root->item.flags & ITEM_HAS_CHILDREN);
    const ItemNode* oldFirst = tree.root->firstFile;
    const int oldRow = oldFirst->item.row;
    EXPECT_EQ(oldFirst->item.parentSerial, tree.root->item.serial);

    InsertItemNode(tree.root, Item(L"first"), false, 0, counter, -1, -1);
    const ItemNode* newFirst = tree.root->firstFile;
    ASSERT_EQ(newFirst->item.name, L"first");
    EXPECT_TRUE(newFirst->item.flags & ITEM_HAS_NEXT);
    EXPECT_EQ(newFirst->item.row, oldRow);
    EXPECT_EQ(oldFirst->item.row, oldRow + 1);
    EXPECT_EQ(newFirst->next, oldFirst);
}

TEST(ItemNodeInsert, FoldersReturnNewNodeAndFilterOption)
{
    TreeOwner tree;
    int counter = 0;
    tree.root = InsertItemNode(nullptr, Item(L"root", -1, true), false, 0, counter, -1, -1);
    ItemNode* sub = InsertItemNode(tree.root, Item(L"sub", 1, true), false, 1, counter, -1, -1);
    ASSERT_NE(sub, tree.root);
    EXPECT_EQ(sub->parent, tree.root);
    EXPECT_EQ(tree.root->firstFolder, sub);

    // Option bit 0 with the counter above 1: type 2 is not taken, type 3 is.
    const int before = counter;
    EXPECT_EQ(InsertItemNode(tree.root, Item(L"skipped", 2), false, 1, counter, -1, -1), tree.root);
    EXPECT_EQ(counter, before);
    EXPECT_EQ(tree.root->firstFile, nullptr);
    InsertItemNode(tree.root, Item(L"taken", 3), false, 1, counter, -1, -1);
    ASSERT_NE(tree.root->firstFile, nullptr);
    // The first file marks the last folder as having a following sibling.
    EXPECT_TRUE(sub->item.flags & ITEM_HAS_NEXT);
}

TEST(ItemNodeInsert, HeaderStaysFirst)
{
    TreeOwner tree;
    int counter = 0;
    tree.root = InsertItemNode(nullptr, Item(L"root", -1, true), false, 0, counter, -1, -1);
    ItemRecord header = Item(L"zzz header", -1, true);
    header.header = 1;
    EXPECT_EQ(InsertItemNode(tree.root, header, false, 0, counter, 1, 1), tree.root);
    EXPECT_EQ(tree.root->firstFolder->item.parentSerial, 1);
    InsertItemNode(tree.root, Item(L"aaa", -1, true), false, 0, counter, -1, -1);
    EXPECT_EQ(tree.root->firstFolder->item.name, L"zzz header");
    EXPECT_EQ(tree.root->firstFolder->next->item.name, L"aaa");
}

TEST(ItemTreeQueries, FindFlattenAndSortedInsert)
{
    TreeOwner tree;
    int counter = 0;
    tree.root = InsertItemNode(nullptr, Item(L"r", -1, true, L"/r"), false, 0, counter, -1, -1);
    ItemNode* a = InsertItemNode(tree.root, Item(L"a", -1, true, L"/r/a"), false, 0, counter, -1, -1);
    InsertItemNode(a, Item(L"f1", -1, false, L"/r/a/f1"), false, 0, counter, -1, -1);
    InsertItemNode(tree.root, Item(L"top", -1, false, L"/r/top"), false, 0, counter, -1, -1);
    InsertItemNode(tree.root, Item(L"b", -1, true, L"/r/b"), false, 0, counter, -1, -1);

    EXPECT_EQ(FindItemNode(tree.root, L"/r/a"), a);
    EXPECT_EQ(FindItemNode(tree.root, L"/r/a/f1"), nullptr);  // files are not searched
    EXPECT_EQ(FindItemNode(tree.root, L"a"), nullptr);        // nor names
    EXPECT_EQ(FindItemNode(nullptr, L"/r"), nullptr);

    std::vector<ItemRecord> flat;
    FlattenItemTree(tree.root, flat);
    std::vector<std::wstring> names;
    for (const auto& item : flat)
        names.push_back(item.name);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"r", L"a", L"f1", L"b", L"top"}));

    std::vector<ItemRecord> sorted{Item(L"k", -1, true), Item(L"c"), Item(L"x")};
    ItemNode folder(Item(L"d", -1, true));
    EXPECT_EQ(InsertItemSorted(sorted, &folder), 0u);  // before the folder "k"
    ItemNode file(Item(L"m"));
    EXPECT_EQ(InsertItemSorted(sorted, &file), 3u);  // files look at every element
    ItemNode lateFolder(Item(L"l", -1, true));
    EXPECT_EQ(InsertItemSorted(sorted, &lateFolder), 5u);  // only folders decide: appended

    DeleteItemTree(tree.root);
    EXPECT_EQ(tree.root, nullptr);
}

TEST(ItemTreeQueries, SortedByNameAndFiveIntLookup)
{
    struct Named { wxString name; int value; };
    std::vector<Named> records{{"b", 1}, {"d", 2}};
    EXPECT_EQ(InsertSortedByName(records, Named{"c", 3}), 1u);
    EXPECT_EQ(InsertSortedByName(records, Named{"z", 4}), 3u);

    StatusImageIndex map;
    StatusImageEntry out;
    EXPECT_FALSE(LookupFiveIntRecord(3, out, map));
    map[3] = StatusImageEntry{1, 8, 3, 2, -1};
    EXPECT_TRUE(LookupFiveIntRecord(3, out, map));
    EXPECT_EQ(out.overlay, 2);
    EXPECT_FALSE(LookupFiveIntRecord(4, out, map));
}

TEST(EntryVector, InsertKeepsGroupsHeadersAndRows)
{
    std::vector<ItemRecord> items;
    ItemRecord head = Item(L"~head", -1, true);
    head.header = 1;
    head.row = 0;
    items.push_back(head);

    auto add = [&](const std::wstring& name, bool folder, int type = 1) {
        ItemNode node(Item(name, type, folder));
        node.item.row = static_cast<int>(items.size()) - 1;
        return InsertEntrySorted(items, &node, true, 0);
    };
    EXPECT_EQ(add(L"b.txt", false), 2u);
    EXPECT_EQ(add(L"a.txt", false), 3u);
    EXPECT_EQ(add(L"src", true), 4u);

    // Empty paths are never listed; option bit 0 filters the types.
    ItemNode noPath(Item(L"x"));
    noPath.item.path.clear();
    EXPECT_EQ(InsertEntrySorted(items, &noPath, false, 0), 4u);
    ItemNode wrongType(Item(L"y", 2));
    EXPECT_EQ(InsertEntrySorted(items, &wrongType, false, 1), 4u);
    EXPECT_EQ(wrongType.item.listed, 0);

    std::vector<std::wstring> names;
    for (const auto& item : items)
        names.push_back(item.name);
    // Folders are compared with folders only; the header stays in front.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"~head", L"a.txt", L"b.txt", L"src"}));
    EXPECT_EQ(items[1].listed, 1);
    EXPECT_TRUE(items[1].flags & ITEM_HAS_NEXT);
    EXPECT_EQ(items[1].row, 0);
    EXPECT_EQ(items[2].row, 1);
}

TEST(EntryVector, RebuildTreeGroupsByFolder)
{
    std::vector<ItemRecord> items{
        Item(L"repo", -1, true, L"/repo"),
        Item(L"status", -1, true, L"/repo/.status"),
        Item(L"src", -1, true, L"/repo/src"),
        Item(L"main.c", 1, false, L"/repo/src/main.c"),
        Item(L"a.c", 1, false, L"/repo/src/a.c"),
        Item(L"orphan", 1, false, L"/elsewhere/orphan"),
        Item(L"noslash", 1, false, L"noslash"),
        Item(L"README", 1, false, L"/repo/README"),
    };
    ItemNode* root = BuildEntryTree(items, false, 0);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->item.header);
    ASSERT_NE(root->firstFolder, nullptr);
    EXPECT_EQ(root->firstFolder->item.name, L"status");  // header first
    ItemNode* src = FindItemNode(root, L"/repo/src");
    ASSERT_NE(src, nullptr);
    EXPECT_EQ(FileNames(src), (std::vector<std::wstring>{L"a.c", L"main.c"}));
    EXPECT_EQ(FileNames(root), (std::vector<std::wstring>{L"README"}));

    std::vector<ItemRecord> flat;
    FlattenItemTree(root, flat);
    EXPECT_EQ(flat.size(), 6u);  // the orphan and the slash-less item are left out
    DeleteItemTree(root);

    EXPECT_EQ(BuildEntryTree({}, false, 0), nullptr);
}

TEST(DirNodes, InitAndClear)
{
    DirNode node;
    node.name = "n";
    node.icon = 4;
    DirNode sub;
    sub.files.resize(3);
    node.folders.push_back(sub);
    node.files.resize(2);
    node.Clear();
    EXPECT_TRUE(node.files.empty());
    ASSERT_EQ(node.folders.size(), 1u);
    EXPECT_TRUE(node.folders[0].files.empty());
    node.Init();
    EXPECT_TRUE(node.name.empty());
    EXPECT_EQ(node.icon, -1);
    EXPECT_TRUE(node.folders.empty());
}

TEST(StatusIcons, ClassificationTables)
{
    std::vector<int> a, b, c, d, e, f;
    for (int i = 0; i < 100; ++i) {
        if (IsIconSetA(i)) a.push_back(i);
        if (IsIconSetB(i)) b.push_back(i);
        if (IsIconSetC(i)) c.push_back(i);
        if (IsIconSetD(i)) d.push_back(i);
        if (IsIconSetE(i)) e.push_back(i);
        if (IsIconSetF(i)) f.push_back(i);
    }
    EXPECT_EQ(a, (std::vector<int>{33, 34, 35, 36, 37, 38, 41, 43}));
    EXPECT_EQ(b, (std::vector<int>{35, 36, 41}));
    EXPECT_EQ(c, (std::vector<int>{59, 66}));
    EXPECT_EQ(d, (std::vector<int>{48, 51, 52, 55, 56, 59, 60, 61, 62, 66, 67, 68, 69}));
    EXPECT_EQ(e, (std::vector<int>{65, 66, 67, 68, 69}));
    EXPECT_EQ(f.size(), 20u);
    EXPECT_EQ(f.front(), 45);
}

TEST(StatusIcons, OverlayTable)
{
    struct Case { int icon, overlay, cls; };
    const Case cases[] = {
        {49, 0, 6}, {65, 0, 6}, {52, 1, 8}, {66, 1, 8}, {63, 2, 6}, {67, 2, 6},
        {61, 3, 7}, {68, 3, 7}, {69, 4, 7}, {70, 5, 6}, {74, 5, 6},
        {48, -1, 99}, {75, -1, 99}, {2, -1, 99},
    };
    for (const Case& c : cases) {
        int cls = 99;
        EXPECT_EQ(IconToOverlay(c.icon, &cls), c.overlay) << c.icon;
        EXPECT_EQ(cls, c.cls) << c.icon;
    }
    EXPECT_EQ(IconToOverlay(69, nullptr), 4);
    EXPECT_EQ(StatusFlagsToCode(16 | 64 | 256), 1 | 2 | 8);
    EXPECT_EQ(StatusFlagsToCode(32 | 128), 2 | 4);
    EXPECT_EQ(StatusFlagsToCode(1 | 4 | 8), 0);
}

TEST(ListOrder, ModesAndGitOrder)
{
    auto entry = [](const char* name, int group = 0, int o1 = -1, int o2 = -1) {
        ListEntry e;
        e.name = name;
        e.group = static_cast<unsigned char>(group);
        e.order1 = o1;
        e.order2 = o2;
        return e;
    };
    // Names, exact comparison.
    EXPECT_TRUE(ListItemLess(0, entry("B"), entry("a"), false));
    EXPECT_FALSE(ListItemLess(0, entry("b"), entry("b"), false));
    // Mode 1: set group first, then "..".
    EXPECT_TRUE(ListItemLess(1, entry("z", 1), entry("a", 0), false));
    EXPECT_TRUE(ListItemLess(1, entry(".."), entry("+"), false));
    EXPECT_FALSE(ListItemLess(0, entry(".."), entry("+"), false));
    // Git order on: first order values in front, equal among themselves.
    EXPECT_TRUE(ListItemLess(0, entry("z", 0, 3), entry("a"), true));
    EXPECT_FALSE(ListItemLess(0, entry("a", 0, 1), entry("b", 0, 2), true));
    EXPECT_FALSE(ListItemLess(0, entry("b", 0, 2), entry("a", 0, 1), true));
    // Second order values: higher first, equal by name.
    EXPECT_TRUE(ListItemLess(0, entry("z", 0, -1, 5), entry("a", 0, -1, 2), true));
    EXPECT_TRUE(ListItemLess(0, entry("a", 0, -1, 2), entry("b", 0, -1, 2), true));
    EXPECT_TRUE(ListItemLess(0, entry("z", 0, -1, 0), entry("a"), true));
    EXPECT_FALSE(ListItemLess(0, entry("z", 0, 3), entry("a"), false));

    // A sort with many entries holding first order values stays well defined.
    std::vector<ListEntry> list;
    for (int i = 0; i < 200; ++i)
        list.push_back(entry(std::to_string(i % 17).c_str(), 0, i % 3 == 0 ? i : -1));
    std::stable_sort(list.begin(), list.end(), [](const ListEntry& x, const ListEntry& y) {
        return ListItemLess(0, x, y, true);
    });
    const auto firstWithout =
        std::find_if(list.begin(), list.end(), [](const ListEntry& x) { return x.order1 < 0; });
    EXPECT_TRUE(std::all_of(firstWithout, list.end(), [](const ListEntry& x) { return x.order1 < 0; }));
    EXPECT_TRUE(std::is_sorted(firstWithout, list.end(), [](const ListEntry& x, const ListEntry& y) {
        return x.name < y.name;
    }));
}
