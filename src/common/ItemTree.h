// In-memory item trees that job threads build: the file and folder items of
// a repository scan (ItemNode, and a flat vector of ItemRecord copies in
// display order), the folder tree of a directory control (DirNode), the
// status-image cache records, and the status icon tables and list order of
// the Git file lists. Window-free: everything here runs on any one thread
// at a time and takes no lock.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qrl_util {

// Item flags.
enum : std::uint32_t {
    ITEM_FOLDER = 0x40,        // the item is a folder
    ITEM_HAS_CHILDREN = 0x80,  // the node has children
    ITEM_HAS_NEXT = 0x100,     // the node has a following sibling
};

// One listed item. Callers fill the free fields; they are copied along.
struct ItemRecord {
    std::wstring name;   // the sort key
    std::wstring text1;
    std::wstring path;   // the item's path
    std::wstring text3;
    std::wstring text4;
    wxString extra;
    unsigned char byte1 = 0;
    std::int32_t value0 = -1;
    std::int32_t type = -1;  // 0 to 5 take part in the type order; -1 unset
    std::int32_t value1 = 0;
    std::int32_t value2 = 0;
    unsigned char listed = 0;  // set when the item is taken into a vector
    std::uint32_t flags = 0;
    std::int32_t parentSerial = -1;
    std::int32_t tag = -1;
    std::int32_t row = -1;
    std::int32_t serial = -1;
    unsigned char header = 0;  // placed without comparison, never compared

    bool IsFolder() const { return (flags & ITEM_FOLDER) != 0; }
};

// A node owns its file children, its folder children and (through them)
// their siblings.
struct ItemNode {
    ItemNode() = default;
    explicit ItemNode(const ItemRecord& record) : item(record) {}
    ItemNode(const ItemNode&) = delete;
    ItemNode& operator=(const ItemNode&) = delete;

    ItemRecord item;
    ItemNode* firstFile = nullptr;
    ItemNode* firstFolder = nullptr;
    ItemNode* next = nullptr;
    ItemNode* parent = nullptr;
};

// Order of item types 2, 4, 3, 1, 0, 5: 1 when the new type comes before the
// existing one, -1 after, 0 when equal or either is outside 0 to 5.
int CompareItemTypes(std::int32_t existingType, std::int32_t newType);

// Inserts a copy of the item under the parent (a new root without one) and
// numbers it from the counter. Returns the node to continue from: the new
// root, a new folder node, or the parent. Option bit 0 with a counter above
// 1 skips every type but 1, 3, 7 and 8 (the parent is returned).
ItemNode* InsertItemNode(ItemNode* parent, const ItemRecord& item, bool typeSort,
                         unsigned options, int& counter, std::int32_t rootParentSerial,
                         std::int32_t tag);

// The first node in pre-order, among the node and its folder descendants,
// whose path equals the text exactly; null when none.
ItemNode* FindItemNode(ItemNode* node, const std::wstring& path);

// Pre-order copy of the tree's items, files after the sub-folders.
void FlattenItemTree(const ItemNode* node, std::vector<ItemRecord>& items);

// Inserts a copy of the node's item before the first element whose name is
// greater (a folder only looks at folders); returns its position.
std::size_t InsertItemSorted(std::vector<ItemRecord>& items, const ItemNode* node);

// Frees the whole tree; the pointer becomes null.
void DeleteItemTree(ItemNode*& node);

// Sorted insertion of a record with a wxString `name`; returns its position.
template <class Record>
std::size_t InsertSortedByName(std::vector<Record>& records, const Record& record)
{
    std::size_t at = 0;
    for (; at < records.size(); ++at)
        if (records[at].name.compare(record.name) > 0)
            break;
    records.insert(records.begin() + static_cast<std::ptrdiff_t>(at), record);
    return at;
}

// Sorted, filtered insertion of the node's item into the flat vector (the
// Git status scan): folders among folders, files among files, by type when
// asked and then by name; header elements stay in front. Returns the new
// size, or the unchanged size when the item is not taken.
std::size_t InsertEntrySorted(std::vector<ItemRecord>& items, ItemNode* node, bool typeSort,
                              unsigned options);

// Rebuilds a node tree from the flat vector, grouping by the items' folders.
// The caller owns the root (DeleteItemTree); null for an empty vector.
ItemNode* BuildEntryTree(const std::vector<ItemRecord>& items, bool typeSort, unsigned options);

// One combination of base icon, status and kind and the image made for it.
struct StatusImageEntry {
    std::int32_t kind = -1;     // 1 file, 2 folder, 3 open folder
    std::int32_t status = -1;   // Git status flags
    std::int32_t image = -1;    // index of the image made
    std::int32_t overlay = -1;  // overlay value reported when it was made
    std::int32_t fixed = -1;    // fixed overlay choice, -1 none
};

// Caches of the status images of one tree: by key text (file extension, or
// U+0008 for folders) and by image index.
using StatusImageCache = std::map<wxString, std::vector<StatusImageEntry>>;
using StatusImageIndex = std::map<int, StatusImageEntry>;

// True and the record copied out when the map holds the key.
bool LookupFiveIntRecord(int key, StatusImageEntry& out, const StatusImageIndex& map);

// A folder or file entry of a directory tree control.
struct DirNode {
    DirNode() { Init(); }

    void Init();
    // Empties the file lists of this node and of every sub-folder.
    void Clear();

    wxString name;  // display name
    wxString path;  // full path
    wxString text3;
    wxString text4;
    std::int32_t icon = -1;          // normal icon index
    std::int32_t expandedIcon = -1;  // expanded icon index
    std::int32_t extra1 = -1;        // overlay value of the status image
    std::int32_t extra2 = -1;
    std::int32_t fileIcon = -1;
    bool expand = false;
    bool hasChildren = false;
    unsigned char third = 0;
    std::vector<DirNode> files;    // name, path and normal icon are used
    std::vector<DirNode> folders;
};

// Status icon index tables (positions in the built-in list images).
bool IsIconSetA(int index);
bool IsIconSetB(int index);
bool IsIconSetC(int index);
bool IsIconSetD(int index);
bool IsIconSetE(int index);
bool IsIconSetF(int index);

// The overlay (0 to 5) of a status icon index and its class (6, 7 or 8,
// stored when an overlay exists); -1 without one.
int IconToOverlay(int statusIcon, int* statusClass = nullptr);

// 4-bit code of Git status flags: bit 0 for 16, bit 1 for 32 or 64, bit 2
// for 128, bit 3 for 256.
int StatusFlagsToCode(std::uint32_t flags);

// An entry of a file list as the list order sees it.
struct ListEntry {
    wxString name;
    unsigned char group = 0;
    std::int32_t order1 = -1;  // first Git order value, negative when unset
    std::int32_t order2 = -1;  // second Git order value
};

// Whether the Git order values take part in the list order ("Git file
// order" of "GITSettings"); the settings owner keeps it current. Off until
// set.
void SetGitFileOrder(bool on);
bool GetGitFileOrder();

// The less-than of the file lists (mode 1: groups and ".." first).
bool ListItemLess(int mode, const ListEntry& a, const ListEntry& b);
bool ListItemLess(int mode, const ListEntry& a, const ListEntry& b, bool gitFileOrder);
// The same for directory entries: display name, third byte as group, the two
// further integers as the order values.
bool ListItemLess(int mode, const DirNode& a, const DirNode& b);

} // namespace qrl_util
