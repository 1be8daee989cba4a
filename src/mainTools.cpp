// The main frame's user-tool and project-tool menus, the frame's project
// tools with their "Project Tools" toolbar, and the tool commands.
#include "main.h"

#include <wx/aui/framemanager.h>
#include <wx/bitmap.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/menu.h>

#include <string>
#include <vector>

#include "commands/zvCommandIcons.h"
#include "commands/zvCommandIds.h"
#include "commands/zvCommandTable.h"
#include "commands/zvKeyStroke.h"
#include "commands/zvMenuDefs.h"
#include "commands/zvToolbarDefs.h"
#include "common/Process.h"
#include "zvx.h"

namespace {

// Each kind of tool has 25 command ids; tools past them get no command.
const size_t kMaxTools = 25;

// Tool pictures are small files of the user's or a project's; anything
// larger is not a toolbar picture.
const wxULongLong kMaxPictureBytes = 4 * 1024 * 1024;

wxString KeyText(const KeyStroke& key)
{
    return FormatKeyStroke(key.alt != 0, key.ctrl != 0, key.shift != 0, key.meta != 0, key.keyCode);
}

// The desktop menus take one picture per item; the disabled look is drawn
// by the toolkit.
void GiveItemBitmaps(wxMenuItem* item, const wxBitmap& normal)
{
    if (item && normal.IsOk())
        item->SetBitmap(normal);
}

wxMenuItem* SeparatorAt(wxMenu* menu, size_t position)
{
    if (!menu || position >= menu->GetMenuItemCount())
        return nullptr;
    wxMenuItem* item = menu->FindItemByPosition(position);
    return item && item->IsSeparator() ? item : nullptr;
}

MenuStruct* NewToolNode(const wxString& identifier, const wxString& type, const wxString& label, int32_t style)
{
    auto* node = new MenuStruct();
    node->id = identifier;
    node->type = type;
    node->name = label;
    node->style = style;
    return node;
}

wxArrayString ToolNames(const std::vector<UserToolConfig*>& tools)
{
    wxArrayString names;
    for (size_t i = 0; i < tools.size() && i < kMaxTools; ++i)
        names.Add(tools[i] ? tools[i]->name : wxString());
    return names;
}

} // namespace

bool zvMain::LoadToolPicture(const wxString& path, int size, wxBitmap& picture)
{
    wxString trimmed = path;
    trimmed.Trim(true).Trim(false);
    if (trimmed.empty() || size <= 0)
        return false;
    const wxFileName name(trimmed);
    if (!name.FileExists())
        return false;
    const wxULongLong bytes = name.GetSize();
    if (bytes == wxInvalidSize || bytes > kMaxPictureBytes)
        return false;
    // Project files name these pictures too: only the two picture formats a
    // tool bar uses are read, never whatever decoder a file claims.
    const wxString extension = name.GetExt().Lower();
    wxBitmapType type = wxBITMAP_TYPE_INVALID;
    if (extension == "png") {
        type = wxBITMAP_TYPE_PNG;
        if (!wxImage::FindHandler(type))
            wxImage::AddHandler(new wxPNGHandler);
    } else if (extension == "ico") {
        type = wxBITMAP_TYPE_ICO;
    }
    if (type == wxBITMAP_TYPE_INVALID || !wxImage::FindHandler(type))
        return false;
    wxLogNull quiet;
    wxImage image;
    if (!image.LoadFile(trimmed, type) || !image.IsOk())
        return false;
    if (image.GetWidth() != size || image.GetHeight() != size)
        image.Rescale(size, size, wxIMAGE_QUALITY_HIGH);
    picture = wxBitmap(image);
    return picture.IsOk();
}

// ---- tools menu ------------------------------------------------------------------

void zvMain::AppendToolMenuItem(MenuStruct* node, wxMenu* menu)
{
    if (!node || !menu)
        return;
    const wxString label = wxGetTranslation(node->name);
    const int32_t id = LookupCommandId(node->id);
    auto* item = new wxMenuItem(menu, id, label, wxString(), wxITEM_NORMAL);
    const int32_t icon = GetCommandBitmapIndex(id);
    if (icon < 0) {
        menu->Append(item);
        return;
    }
    wxImageList* normalList = GetCommandImageListFor(0, 0);
    wxBitmap normal = normalList && icon < normalList->GetImageCount() ? normalList->GetBitmap(icon) : wxBitmap();
    const UserToolConfig* tool = nullptr;
    ZvxApp* app = ZvxApp::Get();
    if (node->id.Matches("ID_TOOLUSER*")) {
        const int index = id - ID_TOOLUSER1;
        if (app && index >= 0 && size_t(index) < app->GetUserTools().size())
            tool = app->GetUserTools()[index];
    } else if (node->id.Matches("ID_PROJTOOLUSER*")) {
        const int index = id - ID_PROJTOOLUSER1;
        if (index >= 0 && size_t(index) < m_projectTools.size())
            tool = m_projectTools[index];
    }
    if (tool)
        LoadToolPicture(tool->bitmapPath, 16, normal);
    if (node->style != 'C')
        GiveItemBitmaps(item, normal);

    wxString text = item->GetItemLabel().BeforeFirst('\t');
    if (app)
        if (const _wxKeyCommand* binding = app->GetKeyMapTable().FindByCommand(id)) {
            text << '\t' << KeyText(binding->first);
            if (binding->second.keyCode != 0)
                text << ", " << KeyText(binding->second);
        }
    item->SetItemLabel(text);
    menu->Append(item);
}

void zvMain::UpdateToolsMenu()
{
    ZvxApp* app = ZvxApp::Get();
    if (!app)
        return;
    MenuList& definition = app->GetMenuBarDefinition();
    wxMenuBar* bar = GetMenuBar();
    const wxString separatorKind = wxGetTranslation("Sep");

    MenuStruct* target = nullptr;
    wxMenu* targetMenu = nullptr;
    for (size_t m = 0; m < definition.size() && !target; ++m) {
        MenuStruct* top = definition[m];
        if (!top || !top->children)
            continue;
        wxMenu* menu = bar && m < bar->GetMenuCount() ? bar->GetMenu(m) : nullptr;
        MenuList& children = *top->children;
        bool holdsTools = false;
        size_t i = 0;
        while (i < children.size()) {
            MenuStruct* child = children[i];
            if (!child) {
                ++i;
                continue;
            }
            const int32_t id = LookupCommandId(child->id);
            if (id == ID_CFGTOOLS)
                holdsTools = true;
            const bool userTool = child->id.Matches("ID_TOOLUSER*");
            if (!userTool && !child->id.Matches("ID_PROJTOOLUSER*")) {
                ++i;
                continue;
            }
            if (menu)
                if (wxMenuItem* item = menu->FindChildItem(id))
                    menu->Destroy(item);
            delete child;
            children.erase(children.begin() + i);
            holdsTools = true;
            // The separator in front of the first user tool goes with it.
            if (userTool && i >= 2 && children[i - 1] && children[i - 1]->type == separatorKind) {
                if (wxMenuItem* separator = SeparatorAt(menu, i - 1))
                    menu->Destroy(separator);
                delete children[i - 1];
                children.erase(children.begin() + (i - 1));
                --i;
            }
        }
        if (holdsTools) {
            target = top;
            targetMenu = menu;
        }
    }
    if (!target)
        return;

    MenuList& children = target->Children();
    const std::vector<UserToolConfig*>& userTools = app->GetUserTools();
    if (!userTools.empty()) {
        children.push_back(NewToolNode("ID_SEPARATOR", "Sep", "Separator", 'S'));
        if (targetMenu)
            targetMenu->AppendSeparator();
    }
    const auto appendTools = [&](const std::vector<UserToolConfig*>& tools, const char* format) {
        for (size_t n = 1; n <= tools.size() && n <= kMaxTools; ++n) {
            MenuStruct* node = NewToolNode(wxString::Format(format, int(n)), "Item",
                                           tools[n - 1] ? tools[n - 1]->name : wxString(), 'M');
            children.push_back(node);
            AppendToolMenuItem(node, targetMenu);
        }
    };
    appendTools(userTools, "ID_TOOLUSER%d");
    appendTools(m_projectTools, "ID_PROJTOOLUSER%d");
    if (bar && bar->GetFrame() == this)
        bar->Refresh();
}

// ---- project tools ------------------------------------------------------------

namespace {

// Removes the frame's "Project Tools" tool bar and its definition.
void DropProjectToolbar(zvMain* frame, ToolbarDef*& definition)
{
    const wxString name = wxGetTranslation("Project Tools");
    frame->RemoveToolbarWindow(name);
    if (!definition)
        return;
    if (wxWindow* window = definition->FindToolbar(frame)) {
        if (wxAuiManager* manager = frame->GetToolbarDockManager())
            manager->DetachPane(window);
        window->Destroy();
    }
    delete definition;
    definition = nullptr;
}

} // namespace

void zvMain::InstallProjectTools()
{
    const wxString projectTools = wxGetTranslation("Project Tools");
    wxAuiManager* manager = GetToolbarDockManager();
    std::vector<std::pair<wxString, wxString>> kept;
    if (manager)
        for (const wxString& name : GetToolbarNames())
            if (name != projectTools)
                kept.emplace_back(name, manager->SavePaneInfo(manager->GetPane(name)));

    if (m_projectTools.empty()) {
        DropProjectToolbar(this, m_projectToolsDef);
    } else {
        if (!m_projectToolsDef)
            m_projectToolsDef = new ToolbarDef();
        FillToolToolbarItems(*m_projectToolsDef, "ID_PROJTOOLUSER", ToolNames(m_projectTools));
    }
    UpdateToolsMenu();
    if (!manager)
        return;
    // The new tool bar is built now rather than at the next rebuild; the
    // other toolbars get their places back below.
    RebuildToolbars();
    for (const auto& entry : kept) {
        wxAuiPaneInfo& pane = manager->GetPane(entry.first);
        if (!pane.IsOk())
            continue;
        wxWindow* window = pane.window;
        manager->LoadPaneInfo(entry.second, pane);
        pane.BestSize(window->GetClientSize());
        pane.FloatingSize(wxDefaultSize);
    }
    wxAuiPaneInfo& pane = manager->GetPane(projectTools);
    if (pane.IsOk())
        pane.Show();
    manager->Update();
}

void zvMain::SetProjectTools(const std::vector<UserToolConfig*>& tools)
{
    const wxString projectTools = wxGetTranslation("Project Tools");
    wxAuiManager* manager = GetToolbarDockManager();
    m_projectTools.clear();
    const wxString layout = manager ? manager->SavePerspective() : wxString();
    m_projectTools = tools;
    DropProjectToolbar(this, m_projectToolsDef);
    if (!m_projectTools.empty()) {
        m_projectToolsDef = new ToolbarDef();
        FillToolToolbarItems(*m_projectToolsDef, "ID_PROJTOOLUSER", ToolNames(m_projectTools));
    }
    UpdateToolsMenu();
    if (!manager)
        return;
    RebuildToolbars();
    manager->LoadPerspective(layout, true);
    wxAuiPaneInfo& pane = manager->GetPane(projectTools);
    if (pane.IsOk()) {
        pane.Show();
        manager->Update();
    }
}

void zvMain::ClearProjectTools()
{
    wxAuiManager* manager = GetToolbarDockManager();
    const wxString layout = manager ? manager->SavePerspective() : wxString();
    while (!m_projectTools.empty()) {
        delete m_projectTools.back();
        m_projectTools.pop_back();
    }
    DropProjectToolbar(this, m_projectToolsDef);
    UpdateToolsMenu();
    if (manager)
        manager->LoadPerspective(layout, true);
}

// ---- commands ----------------------------------------------------------------------

void zvMain::OnRunUserTool(wxCommandEvent& event)
{
    if (ZvxApp* app = ZvxApp::Get())
        app->RunTool(0, event.GetId(), this);
}

void zvMain::OnRunProjectTool(wxCommandEvent& event)
{
    if (ZvxApp* app = ZvxApp::Get())
        app->RunTool(1, event.GetId(), this);
}

void zvMain::OnUpdateConfigTools(wxUpdateUIEvent& event) { event.Enable(true); }

void zvMain::OnKillToolProcess(wxCommandEvent& /*event*/)
{
    wxAuiManager* manager = GetToolbarDockManager();
    auto* list = manager ? dynamic_cast<wxListCtrl*>(manager->GetPane("Tool Process List").window) : nullptr;
    if (!list)
        return;
    // The items are process ids; only whole positive numbers are passed on,
    // each as its own argument of kill.
    std::vector<std::string> argv = {"kill", "-9", "--"};
    for (long item = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item != -1;
         item = list->GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
        wxString text = list->GetItemText(item);
        text.Trim(true).Trim(false);
        unsigned long pid = 0;
        if (!text.empty() && text.find_first_not_of("0123456789") == wxString::npos && text.ToULong(&pid) &&
            pid > 0 && pid <= 0x7fffffffUL)
            argv.push_back(text.ToStdString());
    }
    if (argv.size() > 3)
        qrl_util::RunProcess(argv);
}
