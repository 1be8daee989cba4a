// The main frame's toolbars: tool bar windows built from the toolbar
// definitions, docked as panes of the frame's docking manager, removed and
// rebuilt with or without keeping their places, and the toolbar commands.
#include "main.h"

#include <wx/aui/auibar.h>
#include <wx/aui/framemanager.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/log.h>
#include <wx/menu.h>

#include <map>

#include "Generated/SettingValues.h"
#include "Generated/zvConfig.h"
#include "QRLThemes/qrlAuiToolBar.h"
#include "commands/zvCommandIcons.h"
#include "commands/zvCommandIds.h"
#include "commands/zvCommandTable.h"
#include "commands/zvToolbarDefs.h"
#include "zvx.h"
#include "zvxSettings.h"

namespace {

const wxChar kLargeIconsKey[] = wxS("Large Icons on the Main Toolbar");
const wxChar kIconTextStateKey[] = wxS("ToolbarIconTextState");
const wxChar kMainToolbar[] = wxS("Main");

// The placeholder pictures of a fill: a blank 16 by 16 square and one
// transparent pixel for tools shown without pictures.
wxBitmap BlankBitmap()
{
    wxImage image(16, 16, true);
    image.InitAlpha();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image.SetAlpha(x, y, 0);
    return wxBitmap(image);
}

wxBitmap TransparentPixel()
{
    wxImage image(1, 1, true);
    image.InitAlpha();
    image.SetAlpha(0, 0, 0);
    return wxBitmap(image);
}

bool ReadBoolSetting(const wxString& key, bool def)
{
    zvConfig* config = zvConfig::Get();
    if (!config)
        return def;
    if (const bool* member = zvx_settings::RowMember<bool>(config, "Settings", key))
        return *member;
    bool value = def;
    SettingTextToBool(value, config->ReadValue("Settings", key, def ? "true" : "false", false));
    return value;
}

void WriteBoolSetting(const wxString& key, bool value)
{
    zvConfig* config = zvConfig::Get();
    if (!config)
        return;
    if (bool* member = zvx_settings::RowMember<bool>(config, "Settings", key)) {
        *member = value;
        return;
    }
    wxString text;
    SettingBoolToText(value, text);
    config->WriteValue("Settings", key, text, false);
}

void WriteIntSetting(const wxString& key, int32_t value)
{
    zvConfig* config = zvConfig::Get();
    if (!config)
        return;
    if (int32_t* member = zvx_settings::RowMember<int32_t>(config, "Settings", key)) {
        *member = value;
        return;
    }
    wxString text;
    SettingIntToText(value, text);
    config->WriteValue("Settings", key, text, false);
}

// Both toolbar kinds read their icon size from the one setting.
int ToolbarSizeKind() { return zvMain::GetLargeToolbarIconsSetting() ? GetLargeToolbarSizeKind() : GetSmallToolbarSizeKind(); }

} // namespace

zvMain::BarsCleanup::~BarsCleanup()
{
    if (!frame)
        return;
    ForgetFrameToolbars(frame);
    delete frame->m_projectToolsDef;
    frame->m_projectToolsDef = nullptr;
    for (UserToolConfig* tool : frame->m_projectTools)
        delete tool;
    frame->m_projectTools.clear();
}

// ---- settings ----------------------------------------------------------------

bool zvMain::GetLargeToolbarIconsSetting() { return ReadBoolSetting(kLargeIconsKey, true); }

int zvMain::GetToolbarIconTextState()
{
    zvConfig* config = zvConfig::Get();
    return config ? zvx_settings::ReadInt(config, "Settings", kIconTextStateKey, 0) : 0;
}

// ---- lookups -------------------------------------------------------------------

wxAuiManager* zvMain::GetToolbarDockManager() const
{
    return wxAuiManager::GetManager(const_cast<zvMain*>(this));
}

wxAuiToolBar* zvMain::GetMainToolBar() const
{
    wxAuiManager* manager = GetToolbarDockManager();
    if (!manager)
        return nullptr;
    wxAuiPaneInfo& pane = manager->GetPane(kMainToolbar);
    return pane.IsOk() ? dynamic_cast<wxAuiToolBar*>(pane.window) : nullptr;
}

std::map<wxString, ToolbarDef*> zvMain::GetToolbarDefinitions() const
{
    std::map<wxString, ToolbarDef*> list;
    for (const auto& entry : GetToolbarDefinitionSet())
        if (entry.second)
            list[entry.first] = entry.second;
    if (m_projectToolsDef)
        list[wxGetTranslation("Project Tools")] = m_projectToolsDef;
    return list;
}

std::vector<wxString> zvMain::GetToolbarNames() const
{
    std::vector<wxString> names;
    for (const auto& entry : GetToolbarDefinitionSet())
        names.push_back(entry.first);
    if (m_projectToolsDef)
        names.push_back(wxGetTranslation("Project Tools"));
    return names;
}

wxImageList* zvMain::GetToolbarImageList(int imageKind, const wxString& windowName) const
{
    // The main toolbar's flag and the others' flag are one setting, so the
    // window name does not change the size.
    (void)windowName;
    return GetCommandImageListFor(imageKind, ToolbarSizeKind());
}

// ---- building --------------------------------------------------------------------

void zvMain::SetupToolbarPane(wxAuiPaneInfo& pane, bool mainStrip)
{
    pane.ToolbarPane();
    const bool other = !mainStrip;
    pane.SetFlag(wxAuiPaneInfo::optionResizable, mainStrip);
    pane.SetFlag(wxAuiPaneInfo::optionDockFixed, true);
    pane.SetFlag(wxAuiPaneInfo::optionLeftDockable, other);
    pane.SetFlag(wxAuiPaneInfo::optionRightDockable, other);
    pane.SetFlag(wxAuiPaneInfo::optionBottomDockable, other);
    pane.SetFlag(wxAuiPaneInfo::optionTopDockable, true);
    pane.SetFlag(wxAuiPaneInfo::optionFloatable, other);
    pane.SetFlag(wxAuiPaneInfo::optionGripper, other);
    pane.SetFlag(wxAuiPaneInfo::buttonClose, other);
    pane.SetFlag(wxAuiPaneInfo::optionMovable, other);
    pane.SetFlag(wxAuiPaneInfo::optionPaneBorder, false);
    pane.SetFlag(wxAuiPaneInfo::optionDestroyOnClose, false);
    pane.SetFlag(wxAuiPaneInfo::optionHidden, true);
    if (mainStrip) {
        pane.Direction(wxAUI_DOCK_TOP);
        pane.Dock();
        pane.MinSize(wxDefaultSize);
    }
}

void zvMain::FillToolbar(wxAuiToolBar* toolbar, ToolbarDef* definition, bool bitmaps)
{
    if (!toolbar || !definition)
        return;
    const wxBitmap blank = BlankBitmap();
    const wxBitmap clear = TransparentPixel();
    wxImageList* normalList = GetToolbarImageList(0, toolbar->GetName());
    wxImageList* disabledList = GetToolbarImageList(1, toolbar->GetName());
    const auto fromList = [&blank](wxImageList* list, int index) {
        return list && index < list->GetImageCount() ? list->GetBitmap(index) : blank;
    };
    const int iconSize = GetIconSizeByIndex(ToolbarSizeKind());
    ZvxApp* app = ZvxApp::Get();

    for (ToolbarItemDef* item : definition->items) {
        if (!item)
            continue;
        wxString label = item->label;
        wxString help = item->tooltip;
        help.Replace("&", "");
        switch (item->kind) {
        case ToolbarItemButton:
        case ToolbarItemCheck: {
            const int32_t id = LookupCommandId(item->command);
            const int32_t icon = GetCommandBitmapIndex(id);
            if (icon < 0)
                break;
            wxBitmap normal = fromList(normalList, icon);
            wxBitmap disabled = fromList(disabledList, icon);
            if (item->kind == ToolbarItemButton) {
                if (id == 0)
                    break;
                if (item->command.Matches("ID_TOOLUSER*")) {
                    const int index = id - ID_TOOLUSER1;
                    if (app && index >= 0 && size_t(index) < app->GetUserTools().size() && app->GetUserTools()[index]) {
                        const UserToolConfig* tool = app->GetUserTools()[index];
                        label = help = tool->name;
                        LoadToolPicture(tool->bitmapPath, iconSize, normal);
                    }
                } else if (item->command.Matches("ID_PROJTOOLUSER*")) {
                    const int index = id - ID_PROJTOOLUSER1;
                    if (index >= 0 && size_t(index) < m_projectTools.size() && m_projectTools[index])
                        LoadToolPicture(m_projectTools[index]->bitmapPath, iconSize, normal);
                }
            }
            if (!bitmaps)
                normal = disabled = clear;
            toolbar->AddTool(id, label, normal, disabled, item->kind == ToolbarItemCheck ? wxITEM_CHECK : wxITEM_NORMAL,
                             help, wxString(), nullptr);
            break;
        }
        case ToolbarItemSep:
            toolbar->AddSeparator();
            break;
        case ToolbarItemRadio:
            toolbar->AddTool(LookupCommandId(item->command), label, blank, blank, wxITEM_RADIO, help, wxString(),
                             nullptr);
            break;
        default:  // a combo item adds no tool
            break;
        }
    }
}

void zvMain::CreateMainToolBar(int iconTextState)
{
    ToolbarDefMap& set = GetToolbarDefinitionSet();
    auto found = set.find(kMainToolbar);
    wxAuiManager* manager = GetToolbarDockManager();
    if (found == set.end() || !found->second || !manager)
        return;
    ToolbarDef* definition = found->second;
    if (wxAuiToolBar* old = GetMainToolBar()) {
        manager->DetachPane(old);
        definition->SetToolbar(this, nullptr);
        old->Destroy();
    }
    auto* toolbar = new qrlThemes::qrlAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                                 iconTextState == 1 ? 0 : wxAUI_TB_TEXT);
    toolbar->SetName(kMainToolbar);
    FillToolbar(toolbar, definition, iconTextState != 2);
    definition->SetToolbar(this, toolbar);
    wxAuiPaneInfo pane;
    SetupToolbarPane(pane, true);
    pane.Name(kMainToolbar).Caption(wxString());
    toolbar->Realize();
    manager->AddPane(toolbar, pane);
}

void zvMain::CreateToolbars()
{
    wxAuiManager* manager = GetToolbarDockManager();
    if (!manager)
        return;
    // Toolbars made before (a rebuild, a second initialisation) go first, so
    // no pane name is ever added twice.
    RemoveToolbars();
    const std::map<wxString, ToolbarDef*> list = GetToolbarDefinitions();
    const wxString userTools = wxGetTranslation("User Tools");
    const wxString projectTools = wxGetTranslation("Project Tools");
    int counter = 0;
    for (const auto& entry : list) {
        if (entry.first == kMainToolbar) {
            CreateMainToolBar(GetToolbarIconTextState());
            continue;
        }
        // Every tool bar carries its toolbar's name, so it can be found by
        // window name as well as through its definition.
        auto* toolbar = new qrlThemes::qrlAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
        toolbar->SetName(entry.first);
        FillToolbar(toolbar, entry.second, true);
        entry.second->SetToolbar(this, toolbar);
        wxAuiPaneInfo pane;
        SetupToolbarPane(pane, false);
        pane.Name(entry.first).Caption(entry.first).Direction(wxAUI_DOCK_BOTTOM);
        const bool toolList = entry.first == userTools || entry.first == projectTools;
        pane.Row(toolList ? int(list.size()) + 1 : counter).Position(counter + 1);
        counter += 2;
        toolbar->Realize();
        manager->AddPane(toolbar, pane);
    }
    manager->Update();
}

void zvMain::RemoveToolbars()
{
    wxAuiManager* manager = GetToolbarDockManager();
    for (const auto& entry : GetToolbarDefinitions()) {
        wxWindow* window = entry.second->FindToolbar(this);
        if (!window)
            continue;
        if (manager)
            manager->DetachPane(window);
        entry.second->SetToolbar(this, nullptr);
        window->Destroy();
    }
}

void zvMain::RebuildToolbars()
{
    wxAuiManager* manager = GetToolbarDockManager();
    if (!manager)
        return;
    manager->Update();
    RemoveToolbars();
    CreateToolbars();
    manager->Update();
    Refresh(true);
    Layout();
    if (wxWindow* notebook = GetClientWindow()) {
        notebook->Refresh();
        notebook->Layout();
    }
    manager->Update();
}

void zvMain::RebuildToolbarsKeepLayout()
{
    wxAuiManager* manager = GetToolbarDockManager();
    if (!manager)
        return;
    std::map<wxString, wxAuiPaneInfo> hidden;
    std::map<wxString, wxAuiPaneInfo> shown;
    for (const auto& entry : GetToolbarDefinitions()) {
        wxWindow* window = entry.second->FindToolbar(this);
        if (!window)
            continue;
        const wxAuiPaneInfo& pane = manager->GetPane(window);
        if (!pane.IsOk() || !pane.window)
            continue;
        (pane.IsShown() ? shown : hidden)[pane.name] = pane;
    }
    RebuildToolbars();
    for (const auto& entry : shown) {
        wxAuiPaneInfo& pane = manager->GetPane(entry.first);
        if (!pane.IsOk() || !pane.window)
            continue;
        const wxAuiPaneInfo& old = entry.second;
        pane.Show();
        pane.Direction(old.dock_direction).Layer(old.dock_layer).Row(old.dock_row).Position(old.dock_pos);
        pane.FloatingPosition(old.floating_pos);
        if (old.IsFloating())
            pane.Float();
    }
    for (const auto& entry : hidden) {
        wxAuiPaneInfo& pane = manager->GetPane(entry.first);
        if (!pane.IsOk() || !pane.window)
            continue;
        const wxAuiPaneInfo& old = entry.second;
        pane.Direction(old.dock_direction).Layer(old.dock_layer).Row(old.dock_row).Position(old.dock_pos);
    }
    manager->Update();
}

void zvMain::RemoveToolbarWindow(const wxString& name)
{
    wxAuiManager* manager = GetToolbarDockManager();
    const wxWindowList children = GetChildren();
    for (wxWindow* child : children) {
        auto* toolbar = dynamic_cast<wxAuiToolBar*>(child);
        if (!toolbar || toolbar->GetName() != name)
            continue;
        toolbar->Clear();
        if (manager)
            manager->DetachPane(toolbar);
        // No definition may keep a window that is gone.
        for (const auto& entry : GetToolbarDefinitions())
            if (entry.second->FindToolbar(this) == toolbar)
                entry.second->SetToolbar(this, nullptr);
        toolbar->Destroy();
        return;
    }
}

// ---- style and icon size -------------------------------------------------------

void zvMain::ApplyToolbarIconTextState(int state)
{
    WriteIntSetting(kIconTextStateKey, state);
    wxAuiManager* manager = GetToolbarDockManager();
    wxAuiToolBar* old = GetMainToolBar();
    const bool wasShown = manager && old && manager->GetPane(old).IsShown();
    CreateMainToolBar(state);
    if (!manager)
        return;
    wxAuiPaneInfo& pane = manager->GetPane(kMainToolbar);
    if (wasShown && pane.IsOk() && pane.window)
        pane.Show();
    manager->Update();
}

void zvMain::ApplyLargeToolbarIcons(bool large)
{
    wxAuiManager* manager = GetToolbarDockManager();
    wxAuiToolBar* main = GetMainToolBar();
    const bool mainShown = manager && main && manager->GetPane(main).IsShown();
    std::vector<std::pair<wxString, wxString>> kept;
    if (manager)
        for (const wxString& name : GetToolbarNames())
            if (name != kMainToolbar)
                kept.emplace_back(name, manager->SavePaneInfo(manager->GetPane(name)));
    WriteBoolSetting(kLargeIconsKey, large);
    RefreshToolsMenuAndToolbar();
    if (!manager)
        return;
    for (const auto& entry : kept) {
        wxAuiPaneInfo& pane = manager->GetPane(entry.first);
        if (!pane.IsOk() || !pane.window)
            continue;
        wxWindow* window = pane.window;
        manager->LoadPaneInfo(entry.second, pane);
        pane.BestSize(window->GetClientSize());
        pane.FloatingSize(wxDefaultSize);
    }
    if (mainShown)
        manager->GetPane(kMainToolbar).Show();
    manager->Update();
}

void zvMain::RefreshToolsMenuAndToolbar()
{
    UpdateToolsMenu();
    RebuildToolbars();
}

// ---- commands ----------------------------------------------------------------------

void zvMain::OnViewToolbar(wxCommandEvent& event)
{
    wxMenu* menu = GetToolbarsMenu();
    wxAuiManager* manager = GetToolbarDockManager();
    wxMenuItem* item = menu ? menu->FindItem(event.GetId()) : nullptr;
    if (!item || !manager)
        return;
    wxAuiPaneInfo& pane = manager->GetPane(wxStripMenuCodes(item->GetItemLabel(), wxStrip_All));
    if (!pane.IsOk())
        return;
    pane.Show(!pane.IsShown());
    manager->Update();
}

void zvMain::OnShowAllToolbars(wxCommandEvent& event)
{
    wxAuiManager* manager = GetToolbarDockManager();
    if (!manager)
        return;
    for (const wxString& name : GetToolbarNames()) {
        wxAuiPaneInfo& pane = manager->GetPane(name);
        if (pane.IsOk() && pane.window)
            pane.Show(event.IsChecked());
    }
    manager->Update();
}

void zvMain::FillToolbarsMenu(wxMenu* menu)
{
    if (!menu)
        return;
    int id = ID_VIEW_TOOLBAR1;
    // The item's label is the toolbar's pane name: the View toggles find
    // the pane by it.
    for (const wxString& name : GetToolbarNames()) {
        if (id > ID_VIEW_TOOLBARN)
            break;
        menu->AppendCheckItem(id++, name);
    }
    menu->AppendSeparator();
    menu->AppendCheckItem(ID_LARGE_ICONS, _("Large Icons"));
    menu->AppendCheckItem(ID_SMALL_ICONS, _("Small Icons"));
    menu->AppendSeparator();
    const int state = GetToolbarIconTextState();
    menu->AppendRadioItem(ID_TOOLBAR_ICONANDTEXT, _("Icon and Text"))->Check(state != 1 && state != 2);
    menu->AppendRadioItem(ID_TOOLBAR_ICONONLY, _("Icon Only"))->Check(state == 1);
    menu->AppendRadioItem(ID_TOOLBAR_TEXTONLY, _("Text Only"))->Check(state == 2);
    menu->AppendSeparator();
    menu->Append(ID_SHOWALL_TOOLBARS, _("Show all toolbars"));
}

void zvMain::OnLargeIcons(wxCommandEvent& /*event*/) { ApplyLargeToolbarIcons(true); }

void zvMain::OnSmallIcons(wxCommandEvent& /*event*/) { ApplyLargeToolbarIcons(false); }

void zvMain::OnUpdateLargeIcons(wxUpdateUIEvent& event) { event.Check(GetLargeToolbarIconsSetting()); }

void zvMain::OnUpdateSmallIcons(wxUpdateUIEvent& event) { event.Check(!GetLargeToolbarIconsSetting()); }

void zvMain::OnUpdateViewToolbar(wxUpdateUIEvent& event)
{
    // The check mark is set on the item itself; the event stays unanswered.
    wxMenu* menu = GetToolbarsMenu();
    wxAuiManager* manager = GetToolbarDockManager();
    if (!menu || !manager)
        return;
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->GetId() != event.GetId() || !item->IsCheckable())
            continue;
        const wxAuiPaneInfo& pane = manager->GetPane(wxStripMenuCodes(item->GetItemLabel(), wxStrip_All));
        item->Check(pane.IsOk() && pane.IsShown());
    }
}

void zvMain::OnUpdateShowAllToolbars(wxUpdateUIEvent& event)
{
    wxAuiManager* manager = GetToolbarDockManager();
    bool noneHidden = true;
    if (manager)
        for (const wxString& name : GetToolbarNames()) {
            const wxAuiPaneInfo& pane = manager->GetPane(name);
            if (pane.IsOk() && !pane.IsShown()) {
                noneHidden = false;
                break;
            }
        }
    event.Check(noneHidden);
}
