// Toolbar definitions and the built-in default toolbars.
#include "commands/zvToolbarDefs.h"

#include <wx/translation.h>

#include <cwctype>
#include <utility>

namespace {

struct CommandTexts {
    const wchar_t* identifier;
    const char* label;
    const char* description;
    const char* menuText;
};

// Label and tool-tip texts of every command, straight from the rows, so the
// defaults read without the translated command table being built.
const CommandTexts kCommandTexts[] = {
#define ZV_COMMAND(IDENT, ID, LABEL, CATEGORY, KIND, K0, K1, K2, K3, K4, CODE, IMAGE, DESC, MENU) \
    {L## #IDENT, LABEL, DESC, MENU},
#include "commands/zvCommandRows.def"
#undef ZV_COMMAND
};

// The last row of an identifier wins, as in the command-name map.
const CommandTexts* FindCommandTexts(const wxString& identifier)
{
    static std::map<wxString, const CommandTexts*> byName;
    if (byName.empty())
        for (const CommandTexts& row : kCommandTexts)
            byName[row.identifier] = &row;
    auto found = byName.find(identifier);
    return found == byName.end() ? nullptr : found->second;
}

// The tool-tip: the description up to its first line feed, else the menu
// text without its mnemonic marks.
wxString TooltipOf(const CommandTexts& row)
{
    wxString description = wxString::FromUTF8(row.description);
    if (!description.empty())
        return description.BeforeFirst('\n');
    wxString text = wxString::FromUTF8(*row.menuText ? row.menuText : row.label);
    text.Replace("&", "");
    return text;
}

} // namespace

int32_t ToolbarKindFromName(const wxString& token)
{
    if (token == "C" || token == "WC")
        return ToolbarItemCombo;
    if (token == "T")
        return ToolbarItemCheck;
    if (token == "S")
        return ToolbarItemSep;
    if (token == "R")
        return ToolbarItemRadio;
    return ToolbarItemButton;
}

wxWindow* ToolbarDef::FindToolbar(const zvMain* frame) const
{
    if (!frame)
        return nullptr;
    auto found = frames.find(const_cast<zvMain*>(frame));
    return found == frames.end() ? nullptr : found->second;
}

void ToolbarDef::SetToolbar(zvMain* frame, wxWindow* window)
{
    if (!frame)
        return;
    if (window)
        frames[frame] = window;
    else
        frames.erase(frame);
}

void ToolbarDef::Clear()
{
    for (ToolbarItemDef* item : items)
        delete item;
    items.clear();
    frames.clear();
}

void ToolbarDef::CopyFrom(const ToolbarDef& other)
{
    frames = other.frames;
    user = other.user;
}

ToolbarItemDef* ToolbarDef::AddItem(const wxString& command, int32_t kind)
{
    auto* item = new ToolbarItemDef();
    item->command = command;
    item->kind = kind;
    if (kind == ToolbarItemSep) {
        item->command = "ID_SEPARATOR";
        item->label = wxGetTranslation("Separator");
    } else if (const CommandTexts* texts = FindCommandTexts(command)) {
        item->label = wxGetTranslation(wxString::FromUTF8(texts->label));
        item->tooltip = wxGetTranslation(TooltipOf(*texts));
    }
    items.push_back(item);
    return item;
}

ToolbarDefMap& GetToolbarDefinitionSet()
{
    // The set owns its definitions, so they go with it at exit; a plain map
    // of pointers would leave every toolbar loaded at start-up behind.
    struct OwningSet {
        ToolbarDefMap definitions;
        ~OwningSet() { ClearToolbarDefinitions(definitions); }
    };
    static OwningSet set;
    return set.definitions;
}

void ClearToolbarDefinitions(ToolbarDefMap& set)
{
    for (auto& entry : set)
        delete entry.second;
    set.clear();
}

void ForgetFrameToolbars(zvMain* frame)
{
    for (auto& entry : GetToolbarDefinitionSet())
        if (entry.second)
            entry.second->SetToolbar(frame, nullptr);
}

const wchar_t kDefaultToolbarText[] =
    L"Main ToolBar {\n"
    L"  B ID_FILE_NEW\n  B ID_FILE_OPEN\n  B ID_FILE_CLOSE\n  B ID_FILE_SAVE\n  S\n"
    L"  B ID_EDIT_UNDO\n  B ID_EDIT_REDO\n  S\n"
    L"  T ID_WORD_WRAP\n  T ID_COLUMN_MODE\n  S\n"
    L"  T ID_HEX_EDIT\n  S\n"
    L"  B ID_FIND\n  B ID_FIND_PREV\n  B ID_FIND_NEXT\n  B ID_REPLACE\n  S\n"
    L"  T ID_HIGHLIGHT_ALL\n  B ID_GOTO\n  S\n"
    L"  T ID_SHOW_LINECHANGEINDICATOR\n  T ID_DISPLAY_DOCUMENTMAP\n  S\n"
    L"  T ID_BROWSER_MODE\n  B ID_BROWSER_REFRESH\n  T ID_VIEW_LIVE_PREVIEW\n  S\n"
    L"  B ID_WINDOW_NEW\n  T ID_SPLIT_WINDOW\n  T ID_SPLIT_VERTICAL\n  S\n"
    L"  T ID_PRJFRAME\n  T CG_ID_VIEW_FUNCLIST\n  T CG_ID_VIEW_CLIPLIST\n  T CG_ID_VIEW_XMLMANAGER\n"
    L"  T ID_VIEW_JSON_MANAGER\n"
    L"}\n"
    L"Scripting Toolbar {\n"
    L"  B ID_SCRIPTS\n  B ID_PLAYACTIVESCRIPT\n  T CG_ID_VIEW_SCRIPTLIST\n"
    L"}\n"
    L"Macros Toolbar {\n"
    L"  B ID_MACRO_QUICKRECORD\n  B ID_MACRO_RECORD\n  B ID_MACRO_STOPRECORDING\n  S\n"
    L"  B ID_MACRO_PLAY\n  B ID_MACRO_PLAYMULTIPLETIMES\n  S\n"
    L"  B ID_EDIT_MACRO\n  B ID_MACRO_LOADAPPEND\n  B ID_MACROMODIFY\n  B ID_MACRODELETEALL\n  B ID_MACRO_SAVE\n  S\n"
    L"  T CG_ID_VIEW_MACROLIST\n"
    L"}\n"
    L"Web Toolbar {\n"
    L"  B ID_WEBSEARCH_GOOGLE\n  B ID_WEBSEARCH_YAHOO\n  B ID_WEBSEARCH_WIKIPEDIA\n  B ID_WEBSEARCH_DICTIONARY\n"
    L"  B ID_WEBSEARCH_WHOIS\n  B ID_WEBSEARCH_THESAURUS\n  B ID_WEBSEARCH_NETSOLUTIONS\n  B ID_WEBSEARCH_PHPNET\n"
    L"  B ID_WEBSEARCH_CPLUSPLUS\n  B ID_WEBSEARCH_MSDNONLINE\n  B ID_WEBSEARCH_APPLE\n  B ID_WEBSEARCH_BING\n"
    L"}\n"
    L"Tools Toolbar {\n"
    L"  B ID_TOOLS_COLORPICKER\n  B ID_TOOLS_STYLEBUILDER\n  B ID_TOOLS_HTMLTIDY\n  B ID_TOOLS_GUIDGEN\n"
    L"  B ID_TOOLS_CONVERTNUMBER\n  B ID_TOOLS_ASTYLE\n  B ID_TOOLS_XMLLINT\n"
    L"}\n"
    L"HTML Toolbar {\n"
    L"  T CG_ID_VIEW_TAGLIST\n"
    L"  B ID_HTML_CMD01\n  B ID_HTML_CMD02\n  B ID_HTML_CMD03\n  B ID_HTML_CMD04\n  B ID_HTML_CMD05\n"
    L"  B ID_HTML_CMD06\n  B ID_HTML_CMD07\n  B ID_HTML_CMD08\n  B ID_HTML_CMD09\n  B ID_HTML_CMD10\n"
    L"  B ID_HTML_CMD11\n  B ID_HTML_CMD12\n  B ID_HTML_CMD13\n  B ID_HTML_CMD14\n  B ID_HTML_CMD15\n"
    L"  B ID_HTML_CMD16\n  B ID_HTML_CMD17\n  B ID_HTML_CMD18\n  B ID_HTML_CMD19\n  B ID_HTML_CMD20\n"
    L"  B ID_HTML_CMD21\n  B ID_HTML_CMD22\n  B ID_HTML_CMD23\n"
    L"  B ID_HTML_TEXT2HTML\n  B ID_HTML_ENCODEDECODE\n  B ID_HTML_PROTECTOR\n"
    L"}\n"
    L"Git Toolbar {\n"
    L"  B ID_TBGIT_ADD\n  B ID_TBGIT_COMMIT\n  B ID_TBGIT_COMMIT_ALL\n  B ID_TBGIT_STASH\n  B ID_TBGIT_BLAME\n  S\n"
    L"  B ID_TBGIT_PULL\n  B ID_TBGIT_PUSH\n  S\n"
    L"  T ID_VIEW_GITBRANCHMANAGER\n  T ID_VIEW_GITSHELL\n"
    L"}\n";

namespace {

// The next white-space delimited word at pos, moving past it.
wxString NextWord(const wxString& line, size_t& pos)
{
    while (pos < line.size() && std::iswspace(line[pos]))
        ++pos;
    const size_t start = pos;
    while (pos < line.size() && !std::iswspace(line[pos]))
        ++pos;
    return line.substr(start, pos - start);
}

} // namespace

size_t ParseDefaultToolbarText(const wchar_t* text, ToolbarDefMap& set)
{
    ClearToolbarDefinitions(set);
    if (!text)
        return 0;
    ToolbarDef* open = nullptr;
    wxString openName;
    size_t count = 0;
    const wxString all(text);
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = start;
        while (end < all.size() && all[end] != '\n' && all[end] != '\r')
            ++end;
        wxString line = all.substr(start, end - start);
        // LF, CR LF or CR ends a line.
        start = end + ((end + 1 < all.size() && all[end] == '\r' && all[end + 1] == '\n') ? 2 : 1);
        line.Trim(false);
        if (line.empty())
            continue;
        if (line[0] == '}') {
            if (open) {
                auto existing = set.find(openName);
                if (existing != set.end())
                    delete existing->second;
                set[openName] = open;
                open = nullptr;
                ++count;
            }
            continue;
        }
        if (line.Find('{') != wxNOT_FOUND) {
            delete open;  // a toolbar left open is discarded
            size_t pos = 0;
            openName = NextWord(line, pos);
            openName.Replace("_", " ");
            open = new ToolbarDef();
            continue;
        }
        if (!open)
            continue;
        size_t pos = 0;
        const int32_t kind = ToolbarKindFromName(line.substr(0, 1));
        pos = 1;
        open->AddItem(NextWord(line, pos), kind);
    }
    delete open;
    return count;
}

void FillToolToolbarItems(ToolbarDef& definition, const wxString& commandPrefix, const wxArrayString& toolNames)
{
    for (ToolbarItemDef* item : definition.items)
        delete item;
    definition.items.clear();
    for (size_t i = 0; i < toolNames.size(); ++i) {
        auto* item = new ToolbarItemDef();
        item->command = wxString::Format("%s%d", commandPrefix, int(i + 1));
        item->label = toolNames[i];
        item->kind = ToolbarItemButton;
        definition.items.push_back(item);
    }
}
