// The command table, built from the rows of zvCommandRows.def.
#include "commands/zvCommandTable.h"

#include <algorithm>
#include <stdexcept>
#include <wx/translation.h>

#include "commands/zvCommandIds.h"

// Every row's id must be the id the enum gives its identifier: event tables
// use the enum, menus and key bindings the rows.
#define ZV_COMMAND(IDENT, ID, LABEL, CATEGORY, KIND, K0, K1, K2, K3, K4, CODE, IMAGE, DESC,  \
                   MENU)                                                                    \
    static_assert(IDENT == ID, "command id of " #IDENT " differs from zvCommandIds.h");
#include "commands/zvCommandRows.def"
#undef ZV_COMMAND

namespace {

struct CommandRow {
    const char* identifier;
    int32_t id;
    const char* label;
    const char* category;
    const char* kind;
    const char* shortcuts[kKeyMapSchemeCount];
    const char* code;
    const char* imageIndex;
    const char* description;
    const char* menuText;
};

const CommandRow kCommandRows[] = {
#define ZV_COMMAND(IDENT, ID, LABEL, CATEGORY, KIND, K0, K1, K2, K3, K4, CODE, IMAGE, DESC,  \
                   MENU)                                                                    \
    {#IDENT, ID, LABEL, CATEGORY, KIND, {K0, K1, K2, K3, K4}, CODE, IMAGE, DESC, MENU},
#include "commands/zvCommandRows.def"
#undef ZV_COMMAND
};

static_assert(sizeof(kCommandRows) / sizeof(kCommandRows[0]) == size_t(kCommandRowCount),
              "the command table has one row per line of zvCommandRows.def");

wxString Ascii(const char* text)
{
    return text ? wxString::FromAscii(text) : wxString();
}

// An empty text stays empty: looking it up would give a catalogue's header.
wxString Translated(const char* text)
{
    if (text == nullptr || *text == 0)
        return wxString();
    const wxString source = wxString::FromAscii(text);
    return wxGetTranslation(source, wxString());
}

CommandTable& TheTable()
{
    static CommandTable table;
    return table;
}

} // namespace

wxString CommandEntry::GetPlainMenuText() const
{
    wxString text = menuText.empty() ? label : menuText;
    text.Replace(wxS("&"), wxString(), true);
    return text;
}

void CommandTable::AppendDefaultEntries(size_t n)
{
    if (n == 0)
        return;
    if (n > max_size() - size())
        throw std::length_error("command table too long");
    if (capacity() - size() < n) {
        const size_t want = size() + std::max(size(), n);
        reserve(std::min(want, max_size()));
    }
    // With room reserved, appending default entries cannot leave the table
    // half changed: on failure the vector keeps its old contents.
    resize(size() + n);
}

void DestroyCommandTable(CommandTable& table)
{
    CommandTable().swap(table);
}

void BuildCommandTable()
{
    struct Texts {
        wxString label, category, description, menuText;
    };
    // Translate first, so a failure leaves the table as it was.
    std::vector<Texts> texts;
    texts.reserve(size_t(kCommandRowCount));
    for (const CommandRow& row : kCommandRows)
        texts.push_back({Translated(row.label), Translated(row.category),
                         Translated(row.description), Translated(row.menuText)});

    CommandTable& table = TheTable();
    DestroyCommandTable(table);
    table.AppendDefaultEntries(size_t(kCommandRowCount));
    for (size_t i = 0; i < size_t(kCommandRowCount); ++i) {
        const CommandRow& row = kCommandRows[i];
        CommandEntry& e = table[i];
        e.identifier = Ascii(row.identifier);
        e.id = row.id;
        e.label = texts[i].label;
        e.category = texts[i].category;
        e.description = texts[i].description;
        e.menuText = texts[i].menuText;
        e.kind = Ascii(row.kind);
        for (int s = 0; s < kKeyMapSchemeCount; ++s)
            e.shortcuts[s] = Ascii(row.shortcuts[s]);
        e.code = Ascii(row.code);
        e.imageIndex = Ascii(row.imageIndex);
    }
}

const CommandTable& GetCommandTable()
{
    return TheTable();
}

wxString GetCommandDescriptionFirstLine(const CommandEntry& entry)
{
    if (entry.description.empty())
        return entry.GetPlainMenuText();
    const size_t lf = entry.description.find(wxS('\n'));
    if (lf == wxString::npos)
        return entry.description;
    return entry.description.substr(0, lf);
}

// ---------------------------------------------------------------------------

const DefaultKeyBindingRow DefaultKeyBindingTable[kCommandRowCount] = {
#define ZV_COMMAND(IDENT, ID, LABEL, CATEGORY, KIND, K0, K1, K2, K3, K4, CODE, IMAGE, DESC,  \
                   MENU)                                                                    \
    {ID, {L"" K0, L"" K1, L"" K2, L"" K3, L"" K4}},
#include "commands/zvCommandRows.def"
#undef ZV_COMMAND
};

const ResourceStringRow ResourceStringTable[kCommandRowCount] = {
#define ZV_COMMAND(IDENT, ID, LABEL, CATEGORY, KIND, K0, K1, K2, K3, K4, CODE, IMAGE, DESC,  \
                   MENU)                                                                    \
    {ID, L"" CATEGORY "." LABEL, {L"" K0, L"" K1, L"" K2, L"" K3, L"" K4}},
#include "commands/zvCommandRows.def"
#undef ZV_COMMAND
};

namespace {

bool ReadKeyRow(const wchar_t* const (&keys)[kKeyMapSchemeCount], int32_t id, int32_t scheme,
                int32_t& commandId, const wchar_t*& keyText)
{
    // A scheme outside the table has no keys; the text is never left unset.
    keyText = (scheme >= 0 && scheme < kKeyMapSchemeCount) ? keys[scheme] : L" ";
    commandId = id;
    return true;
}

} // namespace

bool GetDefaultKeyBinding(int32_t row, int32_t& commandId, const wchar_t*& keyText,
                          int32_t scheme)
{
    if (static_cast<uint32_t>(row) >= static_cast<uint32_t>(kCommandRowCount))
        return false;
    const DefaultKeyBindingRow& r = DefaultKeyBindingTable[row];
    return ReadKeyRow(r.keys, r.commandId, scheme, commandId, keyText);
}

bool GetResourceStringRow(int32_t row, int32_t scheme, int32_t& id, const wchar_t*& keyText)
{
    if (static_cast<uint32_t>(row) >= static_cast<uint32_t>(kCommandRowCount))
        return false;
    const ResourceStringRow& r = ResourceStringTable[row];
    return ReadKeyRow(r.keys, r.id, scheme, id, keyText);
}
