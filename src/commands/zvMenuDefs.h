// Menu definitions: the tree of MenuStruct nodes that describes the menu bar
// and the context menus, the built-in default texts with their line grammar,
// and the menu-bar file objects that read the user's own menu-bar file.
// Commands are named by identifier text here; numeric ids are looked up only
// when a real menu is built from a tree.
#pragma once

#include <wx/string.h>
#include <wx/treebase.h>

#include <cstdint>
#include <memory>
#include <vector>

class wxXmlNode;
struct MenuStruct;

using MenuList = std::vector<MenuStruct*>;

// One node of a menu tree. A node owns its children vector and every node
// in it; trees are never shared, every hand-over is a deep copy.
struct MenuStruct : public wxTreeItemData {
    MenuStruct() = default;
    MenuStruct(const MenuStruct&) = delete;
    MenuStruct& operator=(const MenuStruct&) = delete;
    ~MenuStruct() override;

    wxString name;   // label, "&" before the mnemonic; "Separator" for a separator
    wxString id;     // command identifier, "ID_SEPARATOR", or a top-level menu's label
    wxString type;   // "Menu", "Item", "Sep" or empty
    int32_t style = ' ';  // 'P', 'S', 'M', 'C', 'R'...; blank when unset
    int32_t index = -1;   // position among its siblings where the creator numbers them
    bool user = false;    // added by the user in the menu customisation
    MenuList* children = nullptr;  // null for leaves; empty and null mean the same

    // Creates the children vector when there is none.
    MenuList& Children();
    bool HasChildren() const { return children && !children->empty(); }
};

// Frees every node of the list with its subtree and empties the list.
void FreeMenuList(MenuList& list);
// Copy of one node with its subtree: name, id, type, style and user, and
// index when keepIndex; an empty or absent children vector gives none.
MenuStruct* CopyMenuNode(const MenuStruct& source, bool keepIndex);
// Appends copies of every (non-null) node of source to destination.
void CopyMenuList(const MenuList& source, MenuList& destination, bool keepIndex);

// ---------------------------------------------------------------------------
// Built-in texts and their line grammar: one entry per line, an optional "L"
// (last entry of its menu), a kind letter ("P" submenu, "S" separator, any
// other letter an item of that style), the label in double or single quotes
// (or up to the first comma), then a comma and the command identifier.

extern const wchar_t kDefaultMenuBarText[];
extern const wchar_t kDefaultPopupMenuText[];

struct MenuLineEntry {
    wxChar kind = 0;
    bool last = false;
    wxString label;
    wxString identifier;
};

// False for a line that holds no entry (empty, blanks only, a lone "L").
bool TokenizeMenuLine(const wxString& line, MenuLineEntry& entry);
// Reads the next line of a NUL-terminated text (LF, CR or CR LF ends it) and
// moves past its terminator; false at the end of the text.
bool ReadMenuTextLine(const wxChar*& position, wxString& line);
// Gives parent a new children vector and fills it from the lines at
// position until an entry with the last flag or the end of the text.
void ParseMenuBody(const wxChar*& position, MenuStruct* parent);
// Every top-level "P" entry of the text becomes a menu appended to menus;
// other top-level entries are ignored. Returns the number of menus added.
size_t ParseMenuText(const wxChar* text, MenuList& menus);

// ---------------------------------------------------------------------------
// Menu-bar files. The XML form is the current one; the text form is an older
// line-based form that is only read.

class MenubarCfgFile {
public:
    virtual ~MenubarCfgFile() = default;
    virtual bool Load() = 0;
    virtual MenuList* GetMenus() = 0;
    virtual void SetMenus(const MenuList& menus) = 0;
    virtual void Save() = 0;
    virtual void WriteMenuItems(const MenuList& entries, wxXmlNode* parent) = 0;

    uint32_t version = 1;
};

class MenubarCfgXMLFile : public MenubarCfgFile {
public:
    explicit MenubarCfgXMLFile(const wxString& filePath);
    ~MenubarCfgXMLFile() override;
    bool Load() override;
    MenuList* GetMenus() override { return menus; }
    void SetMenus(const MenuList& source) override;
    void Save() override;
    void WriteMenuItems(const MenuList& entries, wxXmlNode* parent) override;

    wxString path;
    MenuList* menus = nullptr;
};

class MenubarCfgTXTFile : public MenubarCfgFile {
public:
    explicit MenubarCfgTXTFile(const wxString& filePath) : path(filePath) {}
    ~MenubarCfgTXTFile() override;
    bool Load() override;
    MenuList* GetMenus() override { return menus; }
    void SetMenus(const MenuList& source) override;
    void Save() override {}
    void WriteMenuItems(const MenuList&, wxXmlNode*) override {}

    wxString path;
    MenuList* menus = nullptr;
};

// forWriting: an XML object for the path, nothing read. Otherwise the XML
// form when the file parses as XML (returned whatever its Load says), else
// the text form when it loads, else null.
MenubarCfgFile* CreateMenubarCfgFile(const wxString& path, bool forWriting);

// Menu files are small settings files; a larger one is refused unread.
constexpr int64_t kMaxMenuFileBytes = 4 * 1024 * 1024;
// Submenus nested deeper than this are kept as empty menus.
constexpr int kMaxMenuDepth = 32;
