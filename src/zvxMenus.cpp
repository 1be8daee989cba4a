// The application's menu-bar and popup-menu definitions: which file is read
// at start-up, the built-in texts as the fallback, and the copies handed to
// the main frames and the customisation dialogs.
#include "zvx.h"

#include <wx/filename.h>

#include "Generated/zvConfig.h"
#include "commands/zvMenuDefs.h"
#include "main.h"
#include "zvxSettings.h"

struct ZvxApp::MenuDefinitions {
    MenuList menuBar;
    MenuStruct* popup = nullptr;
    wxString menuSetName;
    wxString popupSetName;
    wxString menuBarPath;
    wxString popupPath;
    std::unique_ptr<MenubarCfgFile> menuBarFile;

    ~MenuDefinitions()
    {
        FreeMenuList(menuBar);
        delete popup;
    }
};

void ZvxApp::MenuDefinitionsDeleter::operator()(MenuDefinitions* definitions) const { delete definitions; }

ZvxApp::MenuDefinitions& ZvxApp::Menus()
{
    if (!m_menuDefinitions)
        m_menuDefinitions.reset(new MenuDefinitions);
    return *m_menuDefinitions;
}

namespace {

const wxString& EmptyText()
{
    static const wxString empty;
    return empty;
}

wxString ReadSetName(const wxString& key)
{
    zvConfig* config = zvConfig::Get();
    return config ? zvx_settings::ReadString(config, wxS("Settings"), key) : wxString();
}

// A set name from the settings names a file in the settings folder and
// nothing else: one that would reach another folder counts as no name.
bool IsPlainSetName(const wxString& name)
{
    return !name.empty() && name != wxS(".") && name != wxS("..") &&
           name.find_first_of(wxFileName::GetPathSeparators()) == wxString::npos;
}

// The named set's ".mb1" file when it exists, else the default file.
wxString ChooseMenuFile(const wxString& setName, const wxString& defaultName)
{
    const wxString folder = zvConfig::GetConfigDir(true);
    // Without a settings folder there is no file to read (not one in the
    // current folder).
    if (folder.empty())
        return wxString();
    if (IsPlainSetName(setName)) {
        const wxString named = folder + setName + wxS(".mb1");
        if (wxFileName::FileExists(named))
            return named;
    }
    return folder + defaultName;
}

}  // namespace

void ZvxApp::LoadMenuBar()
{
    MenuDefinitions& menus = Menus();
    menus.menuSetName = ReadSetName(wxS("LastMenuConfig"));
    menus.menuBarPath = ChooseMenuFile(menus.menuSetName, wxS("Zvx.mb0"));
    if (!LoadMenuBarFile(menus.menuBarPath))
        ParseMenuBarText(kDefaultMenuBarText);
}

void ZvxApp::LoadPopupMenus()
{
    MenuDefinitions& menus = Menus();
    menus.popupSetName = ReadSetName(wxS("LastPopupMenuConfig"));
    menus.popupPath = ChooseMenuFile(menus.popupSetName, wxS("Zvx.pb0"));
    if (!LoadPopupMenuFile(menus.popupPath))
        ParsePopupMenuText(kDefaultPopupMenuText);
}

bool ZvxApp::LoadMenuBarFile(const wxString& path)
{
    if (path.empty() || !wxFileName::FileExists(path))
        return false;
    MenuDefinitions& menus = Menus();
    menus.menuBarFile.reset(CreateMenubarCfgFile(path, false));
    MenubarCfgFile* file = menus.menuBarFile.get();
    if (!file || !file->Load())
        return false;
    // A file without a single menu would leave every frame without a menu
    // bar, and so without the command that restores the menus.
    const MenuList* loaded = file->GetMenus();
    if (!loaded || loaded->empty())
        return false;
    SetMenuBarDefinition(*loaded);
    return true;
}

// The popup-menu file form is not read yet: the built-in popup text serves.
bool ZvxApp::LoadPopupMenuFile(const wxString& /*path*/) { return false; }

void ZvxApp::SetMenuBarDefinition(const std::vector<MenuStruct*>& source)
{
    // Copy before freeing: the source may be the definition itself.
    MenuList copy;
    CopyMenuList(source, copy, true);
    ClearMenuBarDefinition();
    Menus().menuBar.swap(copy);
}

void ZvxApp::ApplyMenuBarDefinition(const std::vector<MenuStruct*>& menus)
{
    SetMenuBarDefinition(menus);
    for (zvMain* frame : m_mainFrames)
        if (frame)
            frame->RebuildMenuBar();
}

void ZvxApp::SetPopupMenus(const MenuStruct* root)
{
    if (!root)
        return;
    MenuStruct* copy = CopyMenuNode(*root, true);
    ClearPopupMenus();
    Menus().popup = copy;
}

std::vector<MenuStruct*>& ZvxApp::GetMenuBarDefinition() { return Menus().menuBar; }

MenuStruct* ZvxApp::GetPopupMenus() const { return m_menuDefinitions ? m_menuDefinitions->popup : nullptr; }

void ZvxApp::ClearMenuBarDefinition() { FreeMenuList(Menus().menuBar); }

void ZvxApp::ClearPopupMenus()
{
    MenuDefinitions& menus = Menus();
    delete menus.popup;
    menus.popup = nullptr;
}

const wxString& ZvxApp::GetMenuSetName() const
{
    return m_menuDefinitions ? m_menuDefinitions->menuSetName : EmptyText();
}
const wxString& ZvxApp::GetPopupSetName() const
{
    return m_menuDefinitions ? m_menuDefinitions->popupSetName : EmptyText();
}
const wxString& ZvxApp::GetMenuBarFilePath() const
{
    return m_menuDefinitions ? m_menuDefinitions->menuBarPath : EmptyText();
}
const wxString& ZvxApp::GetPopupFilePath() const
{
    return m_menuDefinitions ? m_menuDefinitions->popupPath : EmptyText();
}

bool ZvxApp::ParseMenuBarText(const wxChar* text)
{
    if (!text || !*text)
        return false;
    MenuList parsed;
    // A text without any menu leaves the definition as it was.
    if (ParseMenuText(text, parsed) == 0)
        return false;
    ClearMenuBarDefinition();
    Menus().menuBar.swap(parsed);
    return true;
}

bool ZvxApp::ParsePopupMenuText(const wxChar* text)
{
    if (!text || !*text)
        return false;
    MenuList parsed;
    if (ParseMenuText(text, parsed) == 0)
        return false;
    // The last top-level menu of the text is the popup root.
    MenuStruct* root = parsed.back();
    parsed.pop_back();
    FreeMenuList(parsed);
    ClearPopupMenus();
    Menus().popup = root;
    return true;
}

void ZvxApp::SaveMenuBar()
{
    MenuDefinitions& menus = Menus();
    if (!menus.menuBarFile) {
        if (menus.menuBarPath.empty() && !zvConfig::GetConfigDir(true).empty())
            menus.menuBarPath = zvConfig::GetConfigDir(true) + wxS("Zvx.mb0");
        menus.menuBarFile.reset(CreateMenubarCfgFile(menus.menuBarPath, true));
    }
    if (menus.menuBarFile)
        menus.menuBarFile->SetMenus(menus.menuBar);
}

// The popup-menu file form is not written yet.
void ZvxApp::SavePopupMenus() {}

bool ZvxApp::ParseDefaultMenuLine(const wxString& line, bool& last, wxChar& kind, wxString& label,
                                  wxString& identifier)
{
    MenuLineEntry entry;
    if (!TokenizeMenuLine(line, entry))
        return false;
    last = entry.last;
    kind = entry.kind;
    label = entry.label;
    identifier = entry.identifier;
    return true;
}

bool ZvxApp::ReadDefaultMenuBlock(const wxChar*& position, MenuStruct* parent)
{
    if (!parent)
        return false;
    ParseMenuBody(position, parent);
    return true;
}
