// The table of every command the editor offers, the map from command names
// to ids and the default key bindings of the five key-mapping schemes. All
// of it comes from the rows of zvCommandRows.def, so the tables cannot drift
// apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <wx/string.h>

// Key-mapping schemes, in the order of the shortcut columns.
enum KeyMapScheme : int32_t {
    kSchemeGnome = 0,
    kSchemeKde = 1,
    kSchemeWindows = 2,
    kSchemeEmacs = 3,
    kSchemeMac = 4,
};
constexpr int32_t kKeyMapSchemeCount = 5;

// One command. Label, category, description and menu text are translated
// when the table is built; the other texts are stored as the row gives them.
struct CommandEntry {
    wxString identifier;                      // "ID_FILE_OPEN"
    int32_t id = 0;
    wxString label;                           // "Copy"
    wxString category;                        // "Edit"
    wxString kind;                            // "Button", "Check", "Combo", "KM", "Sep" or empty
    wxString shortcuts[kKeyMapSchemeCount];   // " " where the scheme has no key
    wxString code;                            // "M", "C" or empty
    wxString imageIndex;                      // picture number, "999999" for none
    wxString description;                     // tool-tip, optionally "\n" and a short text
    wxString menuText;                        // "Clipboard &History"

    // menuText, or label when menuText is empty, with every "&" removed.
    wxString GetPlainMenuText() const;
};

// The one global table, in table order. Readers walk it; it keeps no index.
class CommandTable : public std::vector<CommandEntry> {
public:
    // Appends n default entries (id 0, empty texts). Leaves the table as it
    // was when the allocation fails.
    void AppendDefaultEntries(size_t n);
};

// Builds the table from the rows, passing the visible texts through the
// translation lookup; a second call rebuilds it from scratch.
void BuildCommandTable();

// The table; empty before BuildCommandTable.
const CommandTable& GetCommandTable();

// Empties a table, releasing its entries and its storage.
void DestroyCommandTable(CommandTable& table);

// The description up to its first line feed; the plain menu text when the
// description is empty.
wxString GetCommandDescriptionFirstLine(const CommandEntry& entry);

// Number of rows of the command table.
constexpr int32_t kCommandRowCount = 964;

// ---------------------------------------------------------------------------
// Command names: the toolkit's stock ids, its key codes and every command.

struct CommandNameRow {
    const wchar_t* name;
    int32_t id;
};

extern const CommandNameRow CommandNameTable[];
extern const size_t kCommandNameCount;

// The id of a name, matched exactly. A name that is not in the table is read
// as a decimal number (0 when it spells none), so menu definitions may give
// a command by its id.
int32_t LookupCommandId(const wxString& name);

// The first name in table order with the id (and, when prefix is neither
// null nor empty, beginning with it); the id in decimal when none matches.
wxString LookupCommandName(int32_t id, const wchar_t* prefix = nullptr);

// ---------------------------------------------------------------------------
// Default key bindings, one row per command-table row in the same order.

struct DefaultKeyBindingRow {
    int32_t commandId;
    const wchar_t* keys[kKeyMapSchemeCount];  // GNOME, KDE, Windows, Emacs, Mac
};

extern const DefaultKeyBindingRow DefaultKeyBindingTable[kCommandRowCount];

// The row's command id and key text of the scheme. False, outputs unchanged,
// for a row outside the table, which is how a walk from row 0 ends. A scheme
// outside 0 to 4 gives the id and the blank text " " (no key).
bool GetDefaultKeyBinding(int32_t row, int32_t& commandId, const wchar_t*& keyText,
                          int32_t scheme);

// The same rows with the command's dotted path ("File.Exit").
struct ResourceStringRow {
    int32_t id;
    const wchar_t* path;
    const wchar_t* keys[kKeyMapSchemeCount];
};

extern const ResourceStringRow ResourceStringTable[kCommandRowCount];

// Reads a row of ResourceStringTable like GetDefaultKeyBinding reads its own.
bool GetResourceStringRow(int32_t row, int32_t scheme, int32_t& id, const wchar_t*& keyText);
