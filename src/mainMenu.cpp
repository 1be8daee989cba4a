// The main frame's menu bar, built from the application's menu-bar
// definition: translated labels, key bindings as accelerator texts, and the
// run-time lists that stand in for the definition's placeholders.
#include "main.h"

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/menu.h>

#include <algorithm>
#include <string>
#include <vector>

#include "QRLThemes/theme_library.h"
#include "commands/zvCommandIds.h"
#include "commands/zvCommandTable.h"
#include "commands/zvKeyMap.h"
#include "commands/zvKeyStroke.h"
#include "commands/zvMenuDefs.h"
#include "zvDocManager.h"
#include "zvLangSyntax.h"
#include "zvx.h"

namespace {

constexpr int32_t kViewAsFirstId = ID_VIEW_AS_FILETYPE1;  // 30700
constexpr int32_t kThemeFirstId = 32000;                  // ID_VIEW_THEMES_LAYOUT_THEME_FIRST
constexpr int32_t kThemeLastId = 32024;                   // ID_VIEW_THEMES_LAYOUT_THEME_LAST
constexpr size_t kMaxThemes = 25;
constexpr int32_t kTemplateFirstId = 30232;  // ID_INSERTTEMP0
constexpr int32_t kTemplateLastId = 30331;   // ID_INSERTTEMP99
constexpr int32_t kClipboardFirstId = 30028;  // ID_CLIPBOARD_NORMAL; 1 to 9 follow
constexpr int32_t kScriptFirstId = 31500;     // ID_SCRIPT_FILE1
constexpr int32_t kScriptLastId = 31550;      // ID_SCRIPT_FILEN

zvDocManager* DocManager()
{
    ZvxApp* app = ZvxApp::Get();
    return app ? app->GetDocManager() : nullptr;
}

wxString Translated(const wxString& text) { return text.empty() ? text : wxString(wxGetTranslation(text)); }

wxString KeyStrokeText(const KeyStroke& key)
{
    return FormatKeyStroke(key.alt != 0, key.ctrl != 0, key.shift != 0, key.meta != 0, key.keyCode);
}

// The encoding groups come with the code-page menus; until then the
// encoding lists stay empty.
void AppendEncodingGroups(wxMenu* /*menu*/, int32_t /*baseId*/) {}

// Regenerates the items of [firstId, lastId] after the anchor item, in the
// anchor's own menu, between separators.
void UpdateGeneratedSection(wxMenuBar* bar, int32_t anchorId, int32_t firstId, int32_t lastId,
                            const std::vector<wxString>& names)
{
    if (!bar)
        return;
    wxMenu* menu = nullptr;
    wxMenuItem* anchor = bar->FindItem(anchorId, &menu);
    if (!anchor || !menu)
        return;
    std::vector<wxMenuItem*> stale;
    for (wxMenuItem* item : menu->GetMenuItems())
        if (item->GetId() >= firstId && item->GetId() <= lastId)
            stale.push_back(item);
    for (wxMenuItem* item : stale)
        menu->Destroy(item);

    const wxMenuItemList& items = menu->GetMenuItems();
    size_t p = 0;
    for (wxMenuItem* item : items) {
        if (item == anchor)
            break;
        ++p;
    }
    while (p + 1 < menu->GetMenuItemCount() && menu->FindItemByPosition(p + 1)->IsSeparator())
        menu->Destroy(menu->FindItemByPosition(p + 1));
    const size_t k = menu->GetMenuItemCount();

    menu->InsertSeparator(p + 1);
    size_t at = p + 2;
    int32_t id = firstId;
    for (const wxString& name : names) {
        if (id > lastId)
            break;
        menu->InsertCheckItem(at++, id++, name, wxString());
    }
    if (p + 1 < k)
        menu->InsertSeparator(at);
}

}  // namespace

void zvMain::ForgetHistoryMenus()
{
    if (zvDocManager* manager = DocManager())
        for (wxMenu* menu : m_recentFileMenus)
            manager->FileHistoryRemoveMenu(menu);
    // The recent projects and recent remote files lists hold no menus yet.
    m_recentFileMenus.clear();
    m_recentProjectMenus.clear();
    m_recentRemoteMenus.clear();
}

void zvMain::RebuildMenuBar()
{
    ForgetHistoryMenus();
    m_toolbarsMenu = nullptr;
    m_viewAsMenu = nullptr;

    if (wxMenuBar* old = GetMenuBar()) {
        SetMenuBar(nullptr);
        // A rebuild may run inside a command of the old bar: it goes when
        // the event loop is idle.
        if (wxAppConsole* app = wxAppConsole::GetInstance())
            app->ScheduleForDestruction(old);
        else
            delete old;
    }
    m_builtMenuBar = nullptr;

    // A frame without a window (headless use) gets no menu bar.
    ZvxApp* app = ZvxApp::Get();
    if (!app || !GetHandle())
        return;
    const std::vector<MenuStruct*>& definition = app->GetMenuBarDefinition();
    if (definition.empty())
        return;

    auto* bar = new wxMenuBar;
    for (const MenuStruct* node : definition) {
        if (!node)
            continue;
        const wxString title = Translated(node->name);
        wxMenu* menu = BuildMenu(node->children);
        // The toolkit refuses a menu without a title.
        if (title.empty()) {
            delete menu;
            continue;
        }
        bar->Append(menu, title);
    }
    SetMenuBar(bar);
    m_builtMenuBar = bar;
    bar->Refresh();
    if (zvDocManager* manager = DocManager())
        for (wxMenu* menu : m_recentFileMenus)
            manager->FileHistoryAddFilesToMenu(menu);

    UpdateThemesMenu();
    UpdateTemplatesMenu();
    UpdatePreviewStyleMenu(nullptr);
}

wxMenu* zvMain::BuildMenu(const std::vector<MenuStruct*>* nodes)
{
    auto* menu = new wxMenu;
    if (!nodes)
        return menu;
    ZvxApp* app = ZvxApp::Get();
    KeyMapTable* keys = app ? &app->GetKeyMapTable() : nullptr;

    for (const MenuStruct* node : *nodes) {
        if (!node)
            continue;
        const int32_t id = LookupCommandId(node->id);

        // Placeholders: the run-time list takes the rest of this menu.
        switch (id) {
        case ID_FILE_MRU_FILE1:
            m_recentFileMenus.push_back(menu);
            if (zvDocManager* manager = DocManager())
                manager->FileHistoryUseMenu(menu);
            return menu;
        case ID_PROJFILE_MRU_FILE1:
            m_recentProjectMenus.push_back(menu);
            return menu;
        case ID_REMOTE_MRU_FILE1:
            m_recentRemoteMenus.push_back(menu);
            return menu;
        case ID_VIEW_TOOLBAR1:
            FillToolbarsMenu(menu);
            m_toolbarsMenu = menu;
            return menu;
        case ID_VIEW_AS_FILETYPE1:
            FillViewAsMenu(menu, -1);
            m_viewAsMenu = menu;
            return menu;
        case ID_FILE_CONVERT_START: {
            AppendEncodingGroups(menu, ID_FILE_CONVERT_START);
            auto* terminators = new wxMenu;
            terminators->Append(ID_FILE_CONVERT_TOCRLF, _("Windows (CRLF)"), wxString());
            terminators->Append(ID_FILE_CONVERT_TOLF, _("Unix (LF)"), wxString());
            terminators->Append(ID_FILE_CONVERT_TOCR, _("Classic Mac (CR)"), wxString());
            menu->Insert(0, wxID_ANY, _("Line Terminator"), terminators, wxString());
            return menu;
        }
        case ID_FILE_VIEWENCODING_START:
            AppendEncodingGroups(menu, ID_FILE_VIEWENCODING_START);
            return menu;
        default:
            if (id >= kScriptFirstId && id <= kScriptLastId) {
                FillScriptsMenu(menu);
                return menu;
            }
            break;
        }

        wxString label = Translated(node->name);
        if (node->type == wxS("Menu")) {
            menu->Append(wxID_ANY, label, BuildMenu(node->children), wxString());
        } else if (node->type == wxS("Item")) {
            if (label.empty())
                continue;
            if (keys) {
                if (const _wxKeyCommand* binding = keys->FindByCommand(id)) {
                    label << wxS('\t') << KeyStrokeText(binding->first);
                    if (binding->second.keyCode != 0)
                        label << wxS(", ") << KeyStrokeText(binding->second);
                }
            }
            const wxItemKind kind = node->style == 'C'   ? wxITEM_CHECK
                                    : node->style == 'R' ? wxITEM_RADIO
                                                         : wxITEM_NORMAL;
            // An identifier the command table does not know gives id 0,
            // which the toolkit refuses for an item: it gets a free id and
            // stays without a command.
            menu->Append(id != 0 ? id : static_cast<int>(wxID_ANY), label, wxString(), kind);
            // Command icons come with the icon registry.
        } else if (node->type == wxS("Sep")) {
            menu->AppendSeparator();
        }
    }
    return menu;
}

void zvMain::UpdateThemesMenu()
{
    std::vector<wxString> names;
    const qrlThemes::ThemeLibrary& library = qrlThemes::ThemeLibrary::Get();
    for (size_t i = 0; i < library.GetThemeCount() && i < kMaxThemes; ++i)
        names.push_back(wxString::FromUTF8(library.GetTheme(i).name));
    UpdateGeneratedSection(GetMenuBar(), ID_VIEW_THEMES_MANAGE_THEMES, kThemeFirstId, kThemeLastId, names);
}

void zvMain::UpdateTemplatesMenu()
{
    // The template manager has no global group yet: the section is empty.
    const std::vector<wxString> names;
    UpdateGeneratedSection(GetMenuBar(), ID_DISP_TEMPLATE, kTemplateFirstId, kTemplateLastId, names);
}

// The live-preview styles come with the live preview.
void zvMain::UpdatePreviewStyleMenu(zvView* /*view*/) {}

void zvMain::UncheckClipboardMenuItems(wxMenu* menu)
{
    if (!menu)
        return;
    for (int32_t id = kClipboardFirstId; id < kClipboardFirstId + 10; ++id)
        if (wxMenuItem* item = menu->FindItem(id))
            if (item->IsCheckable())
                item->Check(false);
}

// The Script List panel comes with the docking panes.
void zvMain::SaveScriptList() {}


// The scripts list comes with scripting.
void zvMain::FillScriptsMenu(wxMenu* /*menu*/) {}

void zvMain::FillViewAsMenu(wxMenu* menu, int32_t language)
{
    if (!menu)
        return;
    const int32_t loaded = static_cast<int32_t>(zvLangSyntax::GetLanguageTable().size());
    const int32_t listed = std::min(loaded, kViewAsMaxLanguages);
    for (int32_t i = 0; i < listed; ++i) {
        wxString name = zvLangSyntax::GetLanguageName(i);
        if (name.empty())
            name = wxString::Format(wxS("%d"), i + 1);
        menu->AppendCheckItem(kViewAsFirstId + i, name, wxString())->Check(i == language);
    }
    menu->AppendCheckItem(kViewAsFirstId + listed, _("&No Highlighting"), wxString())->Check(language == -1);
}
