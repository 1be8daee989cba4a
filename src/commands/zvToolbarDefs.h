// Toolbar definitions: the items of each toolbar by command identifier, the
// tool bar window each main frame built from a definition, and the built-in
// default toolbars. The application's working set of definitions lives here
// until the application object holds it itself.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <map>
#include <vector>

class wxWindow;
class zvMain;

// Kind of one toolbar item (numbers are stored in the toolbar files).
enum ToolbarItemKind : int32_t {
    ToolbarItemButton = 0,
    ToolbarItemCombo = 1,
    ToolbarItemCheck = 2,
    ToolbarItemSep = 3,
    ToolbarItemRadio = 4,
};

// The number of a short token ("B", "C", "WC", "T", "S", "R"); anything
// else reads as a button.
int32_t ToolbarKindFromName(const wxString& token);

struct ToolbarItemDef {
    wxString label;
    wxString command;   // "ID_FILE_NEW", "ID_SEPARATOR"; may be empty
    wxString tooltip;   // menu-style text; "&" marks a mnemonic
    int32_t kind = ToolbarItemButton;
};

struct ToolbarDef {
    ToolbarDef() = default;
    ToolbarDef(const ToolbarDef&) = delete;
    ToolbarDef& operator=(const ToolbarDef&) = delete;
    // Frees the items; the tool bar windows belong to their frames.
    ~ToolbarDef() { Clear(); }

    // The window built from this definition in the frame, or null.
    wxWindow* FindToolbar(const zvMain* frame) const;
    // Records the frame's window; a null window forgets the frame.
    void SetToolbar(zvMain* frame, wxWindow* window);
    // Deletes every item and forgets every frame.
    void Clear();
    // The frame map and the user flag of another definition; no items.
    void CopyFrom(const ToolbarDef& other);
    // Appends a new item and returns it (owned by the definition).
    ToolbarItemDef* AddItem(const wxString& command, int32_t kind);

    std::map<zvMain*, wxWindow*> frames;
    bool user = false;
    std::vector<ToolbarItemDef*> items;
};

// Toolbar name -> definition, ordered by the names' character codes.
using ToolbarDefMap = std::map<wxString, ToolbarDef*>;

// The application's set of toolbar definitions (every definition owned).
ToolbarDefMap& GetToolbarDefinitionSet();
// Deletes every definition of the set and empties it.
void ClearToolbarDefinitions(ToolbarDefMap& set);
// Forgets the frame's windows in every definition of the set (the frame is
// going away).
void ForgetFrameToolbars(zvMain* frame);

// The built-in default toolbars: "Main", "Scripting", "Macros", "Web",
// "Tools", "HTML" and "Git".
extern const wchar_t kDefaultToolbarText[];
// Replaces the set by the toolbars of a text in the built-in form; the
// number of toolbars read.
size_t ParseDefaultToolbarText(const wchar_t* text, ToolbarDefMap& set);

// Replaces the items of a tool toolbar by one button per tool: command
// identifier prefix + tool number from 1, the tool's name as label.
void FillToolToolbarItems(ToolbarDef& definition, const wxString& commandPrefix, const wxArrayString& toolNames);
