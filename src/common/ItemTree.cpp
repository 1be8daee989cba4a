#include "common/ItemTree.h"

#include "common/StringUtil.h"

#include <atomic>

namespace qrl_util {

namespace {

// Position of a type in the order 2, 4, 3, 1, 0, 5; -1 outside 0 to 5.
int TypeRank(std::int32_t type)
{
    static const int rank[6] = {4, 3, 0, 2, 1, 5};
    return (type >= 0 && type <= 5) ? rank[type] : -1;
}

bool IsListedType(std::int32_t type)
{
    return type == 1 || type == 3 || type == 7 || type == 8;
}

void Number(ItemRecord& item, int& counter, std::int32_t parentSerial, std::int32_t tag)
{
    item.parentSerial = parentSerial;
    item.tag = tag;
    item.row = counter - 1;
    item.serial = counter;
    ++counter;
}

// Ordering of a new item against an existing sibling: > 0 puts the new one
// before it.
int CompareForInsert(const ItemRecord& existing, const ItemRecord& added, bool typeSort,
                     bool prefix)
{
    if (typeSort) {
        const int byType = CompareItemTypes(existing.type, added.type);
        if (byType != 0)
            return byType;
    }
    return StrEqual(existing.name.c_str(), added.name.c_str(), prefix);
}

void DeleteSiblings(ItemNode* first)
{
    while (first) {
        ItemNode* next = first->next;
        ItemNode* node = first;
        DeleteItemTree(node);
        first = next;
    }
}

std::atomic<bool> g_gitFileOrder{false};

} // namespace

int CompareItemTypes(std::int32_t existingType, std::int32_t newType)
{
    const int existingRank = TypeRank(existingType);
    const int newRank = TypeRank(newType);
    if (existingRank < 0 || newRank < 0 || existingRank == newRank)
        return 0;
    return newRank < existingRank ? 1 : -1;
}

ItemNode* InsertItemNode(ItemNode* parent, const ItemRecord& item, bool typeSort,
                         unsigned options, int& counter, std::int32_t rootParentSerial,
                         std::int32_t tag)
{
    if (!parent) {
        auto* root = new ItemNode(item);
        Number(root->item, counter, rootParentSerial, tag);
        return root;
    }
    if (item.header) {
        auto* node = new ItemNode(item);
        Number(node->item, counter, rootParentSerial, tag);
        node->parent = parent;
        node->next = parent->firstFolder;
        if (node->next)
            node->item.flags |= ITEM_HAS_NEXT;
        parent->firstFolder = node;
        parent->item.flags |= ITEM_HAS_CHILDREN;
        return parent;
    }
    if ((options & 1u) && counter > 1 && !IsListedType(item.type))
        return parent;

    auto* node = new ItemNode(item);
    Number(node->item, counter, parent->item.serial, tag);
    node->parent = parent;
    const bool folder = node->item.IsFolder();
    ItemNode*& first = folder ? parent->firstFolder : parent->firstFile;

    if (!first) {
        first = node;
        parent->item.flags |= ITEM_HAS_CHILDREN;
        if (folder)
            return node;
        if (ItemNode* lastFolder = parent->firstFolder) {
            while (lastFolder->next)
                lastFolder = lastFolder->next;
            lastFolder->item.flags |= ITEM_HAS_NEXT;
        }
        return parent;
    }

    ItemNode* previous = nullptr;
    for (ItemNode* sibling = first; sibling; previous = sibling, sibling = sibling->next) {
        if (sibling->item.header)
            continue;
        if (CompareForInsert(sibling->item, node->item, typeSort, true) <= 0)
            continue;
        node->item.flags |= ITEM_HAS_NEXT;
        node->item.row = sibling->item.row;
        for (ItemNode* after = sibling; after; after = after->next)
            ++after->item.row;
        node->next = sibling;
        if (previous)
            previous->next = node;
        else
            first = node;
        return folder ? node : parent;
    }
    // previous is the last sibling here.
    previous->next = node;
    previous->item.flags |= ITEM_HAS_NEXT;
    parent->item.flags |= ITEM_HAS_CHILDREN;
    return folder ? node : parent;
}

ItemNode* FindItemNode(ItemNode* node, const std::wstring& path)
{
    if (!node)
        return nullptr;
    // An explicit stack keeps deep trees from exhausting the call stack.
    std::vector<ItemNode*> pending{node};
    while (!pending.empty()) {
        ItemNode* current = pending.back();
        pending.pop_back();
        if (current->item.path == path)
            return current;
        std::vector<ItemNode*> children;
        for (ItemNode* child = current->firstFolder; child; child = child->next)
            children.push_back(child);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return nullptr;
}

void FlattenItemTree(const ItemNode* node, std::vector<ItemRecord>& items)
{
    if (!node)
        return;
    items.push_back(node->item);
    for (const ItemNode* folder = node->firstFolder; folder; folder = folder->next)
        FlattenItemTree(folder, items);
    for (const ItemNode* file = node->firstFile; file; file = file->next)
        items.push_back(file->item);
}

std::size_t InsertItemSorted(std::vector<ItemRecord>& items, const ItemNode* node)
{
    if (!node)
        return items.size();
    const ItemRecord& item = node->item;
    std::size_t at = 0;
    for (; at < items.size(); ++at) {
        if (item.IsFolder() && !items[at].IsFolder())
            continue;
        if (StrEqual(items[at].name.c_str(), item.name.c_str(), false) > 0)
            break;
    }
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), item);
    return at;
}

void DeleteItemTree(ItemNode*& node)
{
    if (!node)
        return;
    DeleteSiblings(node->firstFolder);
    DeleteSiblings(node->firstFile);
    delete node;
    node = nullptr;
}

std::size_t InsertEntrySorted(std::vector<ItemRecord>& items, ItemNode* node, bool typeSort,
                              unsigned options)
{
    if (!node || node->item.path.empty())
        return items.size();
    ItemRecord& item = node->item;
    if ((options & 1u) && !IsListedType(item.type))
        return items.size();
    item.listed = 1;

    for (std::size_t at = 0; at < items.size(); ++at) {
        ItemRecord& element = items[at];
        if (element.IsFolder() != item.IsFolder() || element.header)
            continue;
        if (CompareForInsert(element, item, typeSort, false) <= 0)
            continue;
        item.flags |= ITEM_HAS_NEXT;
        item.row = element.row;
        for (std::size_t later = at; later < items.size(); ++later)
            ++items[later].row;
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), item);
        return items.size();
    }

    const auto size = static_cast<std::int64_t>(items.size());
    if (item.IsFolder() && item.parentSerial >= 0 && item.parentSerial < size)
        items[static_cast<std::size_t>(item.parentSerial)].flags |= ITEM_HAS_CHILDREN;
    if (item.row >= 0 && item.row < size)
        items[static_cast<std::size_t>(item.row)].flags |= ITEM_HAS_NEXT;
    items.push_back(item);
    return items.size();
}

ItemNode* BuildEntryTree(const std::vector<ItemRecord>& items, bool typeSort, unsigned options)
{
    if (items.empty())
        return nullptr;
    int counter = 0;
    ItemRecord first = items[0];
    first.header = 1;
    ItemNode* root = InsertItemNode(nullptr, first, typeSort, options, counter, -1, -1);
    if (items.size() < 2)
        return root;
    ItemRecord second = items[1];
    second.header = 1;
    InsertItemNode(root, second, typeSort, options, counter, 1, 1);

    ItemNode* parent = nullptr;
    std::wstring previousFolder;
    bool havePrevious = false;
    for (std::size_t at = 2; at < items.size(); ++at) {
        const ItemRecord& element = items[at];
        const auto slash = element.path.rfind(L'/');
        if (element.path.empty() || slash == std::wstring::npos)
            continue;
        std::wstring folder = element.path.substr(0, slash);
        if (!parent || !havePrevious || folder != previousFolder)
            parent = FindItemNode(root, folder);
        previousFolder = std::move(folder);
        havePrevious = true;
        if (!parent)
            continue;
        InsertItemNode(parent, element, typeSort, options, counter, element.parentSerial,
                       element.tag);
    }
    return root;
}

bool LookupFiveIntRecord(int key, StatusImageEntry& out, const StatusImageIndex& map)
{
    if (map.empty())
        return false;
    const auto found = map.find(key);
    if (found == map.end())
        return false;
    out = found->second;
    return true;
}

void DirNode::Init()
{
    name.clear();
    path.clear();
    text3.clear();
    text4.clear();
    icon = expandedIcon = extra1 = extra2 = fileIcon = -1;
    expand = false;
    hasChildren = false;
    third = 0;
    files.clear();
    folders.clear();
}

void DirNode::Clear()
{
    files.clear();
    for (DirNode& folder : folders)
        folder.Clear();
}

bool IsIconSetA(int index) { return (index >= 33 && index <= 38) || index == 41 || index == 43; }
bool IsIconSetB(int index) { return index == 35 || index == 36 || index == 41; }
bool IsIconSetC(int index) { return index == 59 || index == 66; }
bool IsIconSetD(int index)
{
    return index == 48 || index == 51 || index == 52 || index == 55 || index == 56 ||
           (index >= 59 && index <= 62) || (index >= 66 && index <= 69);
}
bool IsIconSetE(int index) { return index >= 65 && index <= 69; }
bool IsIconSetF(int index) { return index >= 45 && index <= 64; }

int IconToOverlay(int statusIcon, int* statusClass)
{
    int overlay = -1;
    int cls = 0;
    switch (statusIcon) {
    case 49: case 50: case 57: case 58: case 65: overlay = 0; cls = 6; break;
    case 51: case 52: case 59: case 60: case 66: overlay = 1; cls = 8; break;
    case 53: case 54: case 63: case 64: case 67: overlay = 2; cls = 6; break;
    case 55: case 56: case 61: case 62: case 68: overlay = 3; cls = 7; break;
    case 69: overlay = 4; cls = 7; break;
    case 70: case 71: case 72: case 73: case 74: overlay = 5; cls = 6; break;
    default: return -1;
    }
    if (statusClass)
        *statusClass = cls;
    return overlay;
}

int StatusFlagsToCode(std::uint32_t flags)
{
    int code = 0;
    if (flags & 16u)
        code |= 1;
    if (flags & (32u | 64u))
        code |= 2;
    if (flags & 128u)
        code |= 4;
    if (flags & 256u)
        code |= 8;
    return code;
}

void SetGitFileOrder(bool on) { g_gitFileOrder.store(on); }
bool GetGitFileOrder() { return g_gitFileOrder.load(); }

bool ListItemLess(int mode, const ListEntry& a, const ListEntry& b, bool gitFileOrder)
{
    if (mode == 1 && (a.group != 0) != (b.group != 0))
        return a.group != 0;
    if (gitFileOrder && (a.order1 >= 0 || b.order1 >= 0)) {
        // Entries with a first order value come first, equal among
        // themselves: answering true both ways would break the sort.
        return a.order1 >= 0 && b.order1 < 0;
    }
    if (gitFileOrder && (a.order2 >= 0 || b.order2 >= 0)) {
        if ((a.order2 >= 0) != (b.order2 >= 0))
            return a.order2 >= 0;
        if (a.order2 != b.order2)
            return a.order2 > b.order2;
    }
    if (mode == 1) {
        const bool aUp = a.name == wxS("..");
        const bool bUp = b.name == wxS("..");
        if (aUp != bUp)
            return aUp;
    }
    return a.name.compare(b.name) < 0;
}

bool ListItemLess(int mode, const ListEntry& a, const ListEntry& b)
{
    return ListItemLess(mode, a, b, GetGitFileOrder());
}

bool ListItemLess(int mode, const DirNode& a, const DirNode& b)
{
    ListEntry left;
    left.name = a.name;
    left.group = a.third;
    left.order1 = a.extra1;
    left.order2 = a.extra2;
    ListEntry right;
    right.name = b.name;
    right.group = b.third;
    right.order1 = b.extra1;
    right.order2 = b.extra2;
    return ListItemLess(mode, left, right);
}

} // namespace qrl_util
