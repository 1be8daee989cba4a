// The main frame's dockable windows and the layout of their panes.
#include "main.h"

#include <wx/aui/aui.h>
#include <wx/docview.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <set>

#include "FavoriteExp.h"
#include "FunctionList/zvFunctionListWindow.h"
#include "GIT/CGitBranchManager.h"
#include "GIT/CGitLog.h"
#include "Generated/zvConfig.h"
#include "QRLThemes/qrlAui.h"
#include "QRLThemes/qrlAuiNotebook.h"
#include "QRLThemes/qrlListControls.h"
#include "commands/zvCommandTable.h"
#include "common/Log.h"
#include "dialogs/TagsFound.h"
#include "dialogs/dlgFLst.h"
#include "encryption/dlgEncryptFileStatus.h"
#include "panels/AsciiTable.h"
#include "panels/BkMrkList.h"
#include "panels/CBHistory.h"
#include "panels/Taglist.h"
#include "threads/SendMessage.h"
#include "trees/zvPlacesPanel.h"
#include "trees/zvTreeCtrl.h"
#include "viewers/JSONManager.h"
#include "viewers/XmlManager.h"
#include "zvMDIChildFrame.h"
#include "zvxSettings.h"

namespace {
const wchar_t* const kBookmarkPane = L"Bookmark Viwer";
const wchar_t* const kOutputPaneName = L"Output Window";
const wchar_t* const kClipboardPane = L"Clipboard History";
const wchar_t* const kTagListPane = L"Tag List";
const wchar_t* const kXmlPane = L"XML Manager";
const wchar_t* const kJsonPane = L"JSON Manager";
const wchar_t* const kScriptPane = L"Script List";
const wchar_t* const kProcessPane = L"Tool Process List";
const wchar_t* const kAsciiPane = L"ASCII Table";
const wchar_t* const kMacroPane = L"Macro List";
const wchar_t* const kTemplatePaneName = L"Template List";
const wchar_t* const kFunctionPane = L"Function List";
const wchar_t* const kWorkspacePane = L"Workspace Manager";
const wchar_t* const kDocumentPane = L"mdiclient";
const wchar_t* const kPaneSection = L"Dockable Windows";
const int kKillProcessId = 10000;

// The Git panes are named by their translated titles, looked up once.
const wxString& GitShellPaneName()
{
    static const wxString name = wxGetTranslation("Git Shell");
    return name;
}

const wxString& GitBranchManagerPaneName()
{
    static const wxString name = wxGetTranslation("Git Branch Manager");
    return name;
}

// Every pane gets the pin button on top of the default pane settings.
wxAuiPaneInfo PaneDescription(const wxString& name, const wxString& caption)
{
    return wxAuiPaneInfo().Name(name).Caption(caption).PinButton(true);
}

// ---- checked numbers of layout texts ----

bool ParseInteger(const wxString& text, long long minimum, long long maximum, long long& value)
{
    wxString trimmed = text;
    trimmed.Trim(true).Trim(false);
    if (trimmed.empty())
        return false;
    size_t i = 0;
    bool negative = false;
    if (trimmed[0] == '-' || trimmed[0] == '+') {
        negative = trimmed[0] == '-';
        i = 1;
    }
    if (i >= trimmed.length() || trimmed.length() - i > 12)
        return false;
    long long result = 0;
    for (; i < trimmed.length(); ++i) {
        const wxUniChar c = trimmed[i];
        if (c < '0' || c > '9')
            return false;
        result = result * 10 + (c - '0');
    }
    value = negative ? -result : result;
    return value >= minimum && value <= maximum;
}

// Escaped separators of names and captions stand in for themselves while a
// text is split.
const wxString kEscapedBar = "\\|";
const wxString kEscapedSemicolon = "\\;";
const wxString kBarMark = "\x01";
const wxString kSemicolonMark = "\x02";

wxString HideEscapes(wxString text)
{
    text.Replace(kEscapedBar, kBarMark);
    text.Replace(kEscapedSemicolon, kSemicolonMark);
    return text;
}

wxString RestoreEscapes(wxString text)
{
    text.Replace(kBarMark, kEscapedBar);
    text.Replace(kSemicolonMark, kEscapedSemicolon);
    return text;
}

bool HasMarkCharacters(const wxString& text)
{
    return text.find(kBarMark) != wxString::npos || text.find(kSemicolonMark) != wxString::npos;
}

// "dock_size(direction,layer,row)=size"
bool IsUsableDockSize(const wxString& part)
{
    wxString rest;
    if (!part.StartsWith("dock_size(", &rest))
        return false;
    const wxString inside = rest.BeforeFirst(')');
    const wxString after = rest.AfterFirst(')');
    if (inside.length() == rest.length() || !after.StartsWith("="))
        return false;
    const wxArrayString numbers = wxSplit(inside, ',', 0);
    long long value = 0;
    if (numbers.size() != 3 || !ParseInteger(numbers[0], 0, 5, value) || !ParseInteger(numbers[1], 0, 1000, value) ||
        !ParseInteger(numbers[2], 0, 1000, value))
        return false;
    return ParseInteger(after.Mid(1), 0, 100000, value);
}

// One row of the default layout.
struct DefaultPaneRow {
    const char* name;
    const char* caption;
    unsigned state;
    int dir, layer, row, pos;
    int bestw, besth, minw, minh, maxw, maxh, floatx, floaty, floatw, floath;
};

// The panes of the layout a frame starts with. The two auto-hide bar panes
// of the program's own docking manager and the auto-hide sizes are left
// out: the stock docking library has neither and rejects their keys.
const DefaultPaneRow kDefaultPanes[] = {
    {"mdiclient", "", 256, 5, 0, 0, 0, 100, -1, 100, 100, -1, -1, -1, -1, -1, -1},
    {"Bookmark Viwer", "Bookmark Viewer", 18876414, 3, 1, 0, 0, 585, 280, -1, -1, -1, -1, -1, -1, 400, 300},
    {"Output Window", "Output Window", 2361340, 3, 0, 0, 0, 1904, 280, 1, 1, -1, -1, -1, -1, -1, -1},
    {"Clipboard History", "Clipboard History", 2099198, 2, 0, 4, 0, 300, 400, -1, -1, -1, -1, 2277, 560, 276, 493},
    {"Tag List", "TagList", 2099198, 2, 1, 0, 0, 300, 400, -1, -1, -1, -1, 1662, 133, 276, 493},
    {"XML Manager", "XML Manager", 18876414, 2, 2, 0, 0, 300, 150, 150, 150, -1, -1, -1, -1, -1, -1},
    {"JSON Manager", "JSON Manager", 18876414, 2, 2, 0, 0, 300, 890, 150, 150, -1, -1, -1, -1, -1, -1},
    {"Script List", "Script List", 2099198, 2, 0, 1, 0, 300, 400, -1, -1, -1, -1, 2274, 130, 400, 300},
    {"Tool Process List", "Process List", 2099198, 2, 1, 0, 1, 300, 400, -1, -1, -1, -1, -1, -1, 400, 300},
    {"ASCII Table", "ASCII Table", 2099198, 2, 1, 0, 0, 300, 400, -1, -1, -1, -1, -1, -1, 400, 300},
    {"Macro List", "Macro List", 2099198, 2, 0, 2, 0, 300, 400, -1, -1, -1, -1, 2392, 470, 400, 300},
    {"Template List", "Template List", 2099198, 2, 0, 3, 0, 300, 400, -1, -1, -1, -1, 2396, 472, 400, 300},
    {"Function List", "Function List", 2361340, 2, 0, 0, 0, 300, 621, 1, 1, -1, -1, -1, -1, 400, 300},
    {"Workspace Manager", "File View", 2099196, 4, 0, 0, 0, 300, 400, 1, 1, -1, -1, -1, -1, -1, -1},
    {"HTML", "HTML", 2236670, 1, 9, 1, 0, 1095, 42, -1, -1, -1, -1, -1, -1, -1, -1},
    {"Scripting", "Scripting", 2236670, 1, 9, 3, 1, 135, 42, -1, -1, -1, -1, -1, -1, -1, -1},
    {"Macros", "Macros", 2236670, 1, 9, 3, 0, 482, 42, -1, -1, -1, -1, -1, -1, -1, -1},
    {"Web", "Web", 2236670, 1, 9, 2, 0, 495, 42, -1, -1, -1, -1, -1, -1, -1, -1},
    {"Tools", "Tools", 2236670, 1, 9, 2, 1, 295, 42, -1, -1, -1, -1, -1, -1, -1, -1},
    {"Main", "", 139536, 1, 10, 0, 0, 1485, 55, -1, -1, -1, -1, -1, -1, -1, -1},
};
} // namespace

// ---- the dockable windows -------------------------------------------------------

void zvMain::CreateDockableWindows()
{
    wxAuiManager& manager = m_dock.Get();
    if (manager.GetManagedWindow() != this) {
        manager.SetArtProvider(new qrlThemes::qrlDockArt());
        manager.SetManagedWindow(this);
        manager.SetDockSizeConstraint(0.75, 0.75);
    }
    // The document notebook fills the centre.
    if (wxWindow* client = GetClientWindow())
        if (!manager.GetPane(client).IsOk())
            manager.AddPane(client, wxAuiPaneInfo().Name(kDocumentPane).CenterPane().PaneBorder(false));

    ZV_LOG << "Creating list lines dialog." << std::endl;
    m_foundLinesDialog = new dlgFLst(this, 10585, _("Lines containing find string"), wxDefaultPosition,
                                     wxSize(400, 300), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    ZV_LOG << "Creating ctags dialog." << std::endl;
    m_tagsDialog = new TagsFound();
    m_tagsDialog->Create(this, 10843, _("Tags Found"), wxDefaultPosition, wxDefaultSize,
                         wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    ZV_LOG << "Creating encryption status dialog." << std::endl;
    m_encryptStatusDialog = new dlgEncryptFileStatus();
    m_encryptStatusDialog->Create(this, 10856, _("Encrypt File(s)"), wxDefaultPosition, wxDefaultSize,
                                  wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL);

    ZV_LOG << "Creating bookmark viewer." << std::endl;
    m_bookmarkList = new BkMrkList(1, this, wxID_ANY);
    manager.AddPane(m_bookmarkList, PaneDescription(kBookmarkPane, _("Bookmark Viewer"))
                                        .Bottom().Layer(1).Position(0).FloatingSize(400, 300));

    wxWindow* output = CreateOutputPane(this);
    manager.AddPane(output, PaneDescription(kOutputPaneName, _("Output Window"))
                                .Bottom().Layer(0).Position(0).FloatingSize(400, 300));
    // The "Remote Transfers" page comes with the remote-files hub.

    ZV_LOG << "Creating clipboard history." << std::endl;
    m_clipboardHistory = new CBHistory(this, 20491);
    manager.AddPane(m_clipboardHistory,
                    PaneDescription(kClipboardPane, _("Clipboard History")).Left().Layer(1).Position(1));

    ZV_LOG << "Creating tag list." << std::endl;
    m_tagList = new Taglist(this, 20502);
    manager.AddPane(m_tagList,
                    PaneDescription(kTagListPane, _("Tag List")).Right().Layer(1).Position(1).MinSize(150, 150));

    ZV_LOG << "Creating XML Manager." << std::endl;
    m_xmlManager = new XmlManager(this, 20510);
    manager.AddPane(m_xmlManager,
                    PaneDescription(kXmlPane, _("Xml Manager")).Right().Layer(1).Position(1).MinSize(150, 150));

    ZV_LOG << "Creating JSON Manager." << std::endl;
    m_jsonManager = new JSONManager(this, 20526);
    manager.AddPane(m_jsonManager,
                    PaneDescription(kJsonPane, _("JSON Manager")).Right().Layer(1).Position(1).MinSize(150, 150));

    ZV_LOG << "Creating script list." << std::endl;
    m_scriptList = new qrlThemes::qrlListCtrl(this, 20490, wxDefaultPosition, wxDefaultSize,
                                              wxLC_REPORT | wxLC_NO_HEADER | wxBORDER_NONE, 3);
    manager.AddPane(m_scriptList, PaneDescription(kScriptPane, _("Script List"))
                                      .Right().Layer(0).Position(0).FloatingSize(400, 300));

    ZV_LOG << "Creating process list." << std::endl;
    m_toolProcessList =
        new qrlThemes::qrlListCtrl(this, 20498, wxDefaultPosition, wxDefaultSize, wxLC_ICON | wxBORDER_NONE, 3);
    // Hidden until the docking manager lays its pane out: at the icon list's
    // tiny first size the toolkit cannot fit its scroll bars.
    m_toolProcessList->Hide();
    manager.AddPane(m_toolProcessList, PaneDescription(kProcessPane, _("Process List"))
                                           .Right().Layer(0).Position(0).BestSize(400, 300).FloatingSize(400, 300));
    m_toolProcessList->Bind(wxEVT_RIGHT_UP, [this](wxMouseEvent& event) {
        if (m_toolProcessList->GetSelectedItemCount() > 0) {
            wxMenu menu;
            menu.Append(kKillProcessId, _("Kill Process"));
            PopupMenu(&menu);
        }
        event.Skip();
    });
    m_toolProcessList->SetWindowStyleFlag(wxLC_LIST | wxBORDER_NONE);

    ZV_LOG << "Creating ASCII table." << std::endl;
    m_asciiTable = new AsciiTable(this, 20492);
    manager.AddPane(m_asciiTable, PaneDescription(kAsciiPane, _("ASCII Table"))
                                      .Right().Layer(0).Position(0).BestSize(400, 300).FloatingSize(400, 300));
    // Again at dock level: the panes on its side at its layer and outward
    // move one layer out.
    manager.InsertPane(m_asciiTable, wxAuiPaneInfo(manager.GetPane(kAsciiPane)), wxAUI_INSERT_DOCK);
    m_scriptList->InsertColumn(0, " ", wxLIST_FORMAT_LEFT, wxLIST_AUTOSIZE);
    m_scriptList->SetColumnWidth(0, 200);

    ZV_LOG << "Initializing script list." << std::endl;
    InitializeScriptList();

    ZV_LOG << "Creating macro list." << std::endl;
    m_macroList =
        new qrlThemes::qrlListCtrl(this, 20494, wxDefaultPosition, wxDefaultSize, wxLC_ICON | wxBORDER_NONE, 3);
    m_macroList->Hide();  // as the process list
    manager.AddPane(m_macroList, PaneDescription(kMacroPane, _("Macro List"))
                                     .Right().Layer(0).Position(0).FloatingSize(400, 300));
    m_macroList->SetWindowStyleFlag(wxLC_LIST | wxBORDER_NONE);

    ZV_LOG << "Creating template list." << std::endl;
    wxWindow* templates = CreateTemplatePane(this);
    templates->Hide();
    manager.AddPane(templates, PaneDescription(kTemplatePaneName, _("Template List"))
                                   .Right().Layer(0).Position(0).FloatingSize(400, 300));

    ZV_LOG << "Creating function list." << std::endl;
    m_functionList = new zvFunctionListWindow(0, GetEventHandler(), this, 20497, wxDefaultPosition, wxDefaultSize,
                                              wxTAB_TRAVERSAL | wxBORDER_NONE, "panel");
    manager.AddPane(m_functionList, PaneDescription(kFunctionPane, _("Function List"))
                                        .Right().Layer(0).Position(0).FloatingSize(400, 300));

    ZV_LOG << "Creating file view." << std::endl;
    m_fileView = new qrlThemes::qrlAuiNotebook(this, wxID_ANY, wxPoint(0, 0), wxDefaultSize,
                                               wxAUI_NB_TOP | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS, 2);
    manager.AddPane(m_fileView, PaneDescription(kWorkspacePane, _("File View")).Left().Layer(0).Position(0));

    m_gitShell = new CGitLog(this, wxID_ANY, wxPoint(0, 0), wxSize(-1, 150));
    m_gitShell->Hide();
    wxAuiPaneInfo shell = PaneDescription(GitShellPaneName(), GitShellPaneName())
                              .Bottom().Layer(0).Position(0).FloatingSize(600, 150);
    shell.SetFlag(kPaneAutoHidden, false);
    manager.AddPane(m_gitShell, shell.Hide().Resizable());
    m_gitBranchManager = new CGitBranchManager(this, wxID_ANY, wxPoint(0, 0), wxSize(400, -1));
    m_gitBranchManager->Hide();
    manager.AddPane(m_gitBranchManager, PaneDescription(GitBranchManagerPaneName(), GitBranchManagerPaneName())
                                            .Left().Layer(0).Position(0).FloatingSize(400, 450)
                                            .Float().Hide().Dockable(false).PinButton(true).Resizable());

    ZV_LOG << "Creating project view." << std::endl;
    m_projectTree = new zvTreeCtrl(m_fileView, 1000, wxDefaultPosition, wxDefaultSize,
                                   wxTR_MULTIPLE | wxTR_HAS_BUTTONS | wxTR_EDIT_LABELS | wxBORDER_NONE);
    m_fileView->AddPage(m_projectTree, _("Project"), false);

    ZV_LOG << "Creating open view." << std::endl;
    m_fileView->AddPage(CreateOpenDocsPane(m_fileView), _("Open"), false);

    ZV_LOG << "Creating places view." << std::endl;
    m_placesPanel = new zvPlacesPanel(m_fileView, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxTAB_TRAVERSAL | wxBORDER_NONE);
    // The remembered first visible item needs the panel's directory tree,
    // which comes with the places panel.
    m_fileView->AddPage(m_placesPanel, _("Places"), false);

    ZV_LOG << "Creating favorites view." << std::endl;
    m_favoritesPanel = new FavoriteExp(m_fileView, 1003, wxDefaultPosition, wxDefaultSize, 0);
    m_fileView->AddPage(m_favoritesPanel, _("Lists"), false);

    CreateRemoteView();

}

wxString zvMain::ScriptRowLabel(const wxString& name, const wxString& hotKey, const wxString& chord)
{
    wxString key = hotKey;
    key.Trim(true);
    wxString second = chord;
    second.Trim(true);
    wxString label;
    if (!key.empty())
        label = ", [" + hotKey;
    if (!second.empty())
        label += ", " + chord + "]";
    else if (!key.empty())
        label += "]";
    return name + label;
}

void zvMain::InitializeScriptList()
{
    zvConfig* config = zvConfig::Get();
    if (m_scriptList && config) {
        m_scriptList->DeleteAllItems();
        m_scriptRecords.clear();
        const wxArrayString names = zvx_settings::ReadList(config, "Scripting", "Name");
        const wxArrayString hotKeys = zvx_settings::ReadList(config, "Scripting", "HotKey");
        const wxArrayString chords = zvx_settings::ReadList(config, "Scripting", "Chord");
        const wxArrayString descriptions = zvx_settings::ReadList(config, "Scripting", "Desc");
        const wxArrayString paths = zvx_settings::ReadList(config, "Scripting", "Path");
        const wxArrayString uids = zvx_settings::ReadList(config, "Scripting", "UID");
        auto at = [](const wxArrayString& list, size_t i) { return i < list.size() ? list[i] : wxString(); };
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i].empty())
                continue;
            ScriptListRecord record;
            record.name = names[i];
            record.hotKey = at(hotKeys, i);
            record.chord = at(chords, i);
            record.path = at(paths, i);
            record.description = at(descriptions, i);
            record.uid = at(uids, i);
            m_scriptRecords.push_back(record);
            const long row = m_scriptList->InsertItem(long(std::min<size_t>(i, LONG_MAX)),
                                                      ScriptRowLabel(record.name, record.hotKey, record.chord));
            if (row >= 0)
                m_scriptList->SetItemPtrData(row, wxUIntPtr(&m_scriptRecords.back()));
            // Binding the script's keys comes with the script commands.
        }
    }
    // A scheme setting outside the five columns falls back to the first.
    int32_t scheme = config ? config->m_KeyMapMode : 0;
    if (scheme < 0 || scheme >= kKeyMapSchemeCount)
        scheme = 0;
    m_shortcutCommandMap.clear();
    for (const CommandEntry& entry : GetCommandTable())
        m_shortcutCommandMap[entry.shortcuts[scheme]] = entry.id;
}

void zvMain::RefreshMacroList()
{
    // The loaded macro file comes with the macros; until then the list is empty.
    if (m_macroList)
        m_macroList->DeleteAllItems();
}

void zvMain::CreateRemoteView()
{
    ZV_LOG << "Creating remote view." << std::endl;
    // The remote tree comes with the remote-files hub; without it the File
    // View has no "Remote" page.
}

void zvMain::RemoveRemoteView()
{
    if (!m_fileView || !m_remoteTree)
        return;
    for (size_t i = 0; i < m_fileView->GetPageCount(); ++i) {
        if (m_fileView->GetPage(i) == m_remoteTree) {
            m_fileView->DeletePage(i);
            m_remoteTree = nullptr;
            return;
        }
    }
}

// ---- pane visibility --------------------------------------------------------------

bool zvMain::IsPaneShown(const wxString& name)
{
    const wxAuiPaneInfo& pane = m_dock.Get().GetPane(name);
    return pane.window && pane.IsShown();
}

bool zvMain::IsPaneAutoHidden(const wxString& name)
{
    const wxAuiPaneInfo& pane = m_dock.Get().GetPane(name);
    return pane.window && pane.HasFlag(kPaneAutoHidden);
}

void zvMain::ShowAutoHidePane(const wxString& name)
{
    wxAuiPaneInfo& pane = m_dock.Get().GetPane(name);
    if (pane.window) {
        pane.SetFlag(kPaneAutoHidden, false);
        pane.Show();
    }
    m_dock.Get().Update();
}

void zvMain::SavePaneState(const wxString& name)
{
    wxAuiPaneInfo& pane = m_dock.Get().GetPane(name);
    if (!pane.window)
        return;
    pane.BestSize(pane.window->GetSize());
    if (zvConfig* config = zvConfig::Get())
        config->WriteValue(kPaneSection, name, m_dock.Get().SavePaneInfo(pane), true);
}

void zvMain::LoadPaneState(const wxString& name)
{
    wxAuiPaneInfo& pane = m_dock.Get().GetPane(name);
    zvConfig* config = zvConfig::Get();
    if (!pane.window || !config)
        return;
    const wxString text = config->ReadValue(kPaneSection, name, wxString(), true);
    if (text.empty())
        return;
    // A stored text that the docking library cannot read, or that names
    // another pane, leaves the pane as it is.
    wxString usable;
    wxString storedName;
    if (!SanitizePaneInfo(text, usable, &storedName) || storedName != name) {
        ZV_LOG << "Ignoring the stored layout of pane " << name << "." << std::endl;
        return;
    }
    m_dock.Get().LoadPaneInfo(usable, pane);
}

void zvMain::TogglePane(const wxString& name, bool makeDockable)
{
    wxAuiManager& manager = m_dock.Get();
    wxAuiPaneInfo& pane = manager.GetPane(name);
    if (pane.window) {
        auto dockAnywhere = [&pane] {
            if (!pane.IsLeftDockable() && !pane.IsRightDockable() && !pane.IsTopDockable() &&
                !pane.IsBottomDockable())
                pane.Dockable(true);
            pane.PinButton(true);
        };
        if (pane.HasFlag(kPaneAutoHidden)) {
            ShowAutoHidePane(name);
            return;
        }
        if (pane.IsShown()) {
            SavePaneState(name);
            pane.Hide();
            if (pane.IsShown())
                LoadPaneState(name);
        } else if (!makeDockable) {
            pane.Show();
            if (pane.IsShown())
                LoadPaneState(name);
        } else {
            dockAnywhere();
            pane.Show();
            if (pane.IsShown())
                LoadPaneState(name);
            dockAnywhere();
        }
    }
    manager.Update();
}

void zvMain::TogglePaneAndFocus(const wxString& name, bool makeDockable)
{
    TogglePane(name, makeDockable);
    FocusActiveEditor();
}

void zvMain::ShowOutputWindow(bool show)
{
    wxAuiPaneInfo& pane = m_dock.Get().GetPane(kOutputPaneName);
    if (pane.window) {
        if (pane.IsShown())
            SavePaneState(kOutputPaneName);
        pane.Show(show);
        if (show)
            pane.SetFlag(kPaneAutoHidden, false);
        if (pane.IsShown())
            LoadPaneState(kOutputPaneName);
    }
    m_dock.Get().Update();
}

void zvMain::UpdatePaneCheck(wxUpdateUIEvent& event, const wxString& name)
{
    event.Enable(true);
    if (IsPaneAutoHidden(name))
        event.Check(false);
    else
        event.Check(IsPaneShown(name));
}

void zvMain::ResetGitPanes(bool apply)
{
    wxAuiManager& manager = m_dock.Get();
    wxAuiPaneInfo& branches = manager.GetPane(GitBranchManagerPaneName());
    wxAuiPaneInfo& shell = manager.GetPane(GitShellPaneName());
    if (!apply || !branches.window || !shell.window)
        return;
    branches.Float().Hide().Dockable(true).PinButton(true).Resizable();
    shell.PinButton(true);
    shell.SetFlag(kPaneAutoHidden, false);
    shell.Hide();
    manager.Update();
    if (zvMDIClientWindow* notebook = GetDocumentNotebook())
        if (notebook->GetPageCount() == 0) {
            // Forces the frame to lay itself out again.
            const wxSize size = GetSize();
            SetSize(size.x + 1, size.y + 1);
            SetSize(size.x - 1, size.y - 1);
        }
    Layout();
}

bool zvMain::IsFunctionListShown() { return m_functionList && IsPaneShown(kFunctionPane); }

bool zvMain::IsJsonManagerShown() { return m_jsonManager && IsPaneShown(kJsonPane); }

void zvMain::ClearFunctionListIfShown()
{
    if (IsFunctionListShown())
        m_functionList->ClearResults();
}

void zvMain::SelectBookmarkInList(zvDocument* doc, int64_t line)
{
    if (m_bookmarkList && IsPaneShown(kBookmarkPane))
        m_bookmarkList->SelectBookmark(doc, line);
}

void zvMain::RefreshBookmarkList()
{
    if (!m_bookmarkList || !IsPaneShown(kBookmarkPane))
        return;
    wxAuiPaneInfo& pane = m_dock.Get().GetPane(kBookmarkPane);
    SavePaneState(kBookmarkPane);
    pane.Hide();
    LoadPaneState(kBookmarkPane);
    // The stored text was written while the pane was shown.
    pane.Show();
    m_bookmarkList->UpdateList(0, nullptr);
    m_dock.Get().Update();
}

void zvMain::ShowPlacesPage()
{
    if (!m_fileView)
        return;
    if (m_fileView->GetSelection() != 2 && m_fileView->GetPageCount() > 2)
        m_fileView->SetSelection(2);
    if (m_placesPanel && !m_placesPanel->IsShownOnScreen())
        TogglePane(kWorkspacePane, false);
}

void zvMain::SetPlacesRoot(const wxString& folder)
{
    wxTreeCtrl* tree = m_placesPanel ? m_placesPanel->GetDirCtrl() : nullptr;
    if (!m_fileView || !tree)
        return;
    if (!m_placesRoot.empty() && m_placesRoot == folder)
        return;
    tree->DeleteAllItems();
    m_placesRoot = folder;
    if (folder.empty())
        m_placesRootApplied = false;
    tree->Refresh();
    tree->Update();
    ShowPlacesPage();
}

void zvMain::ClearPlacesRoot() { SetPlacesRoot(wxString()); }

// ---- pane commands ------------------------------------------------------------------

void zvMain::OnViewScriptList(wxCommandEvent& /*event*/) { TogglePaneAndFocus(kScriptPane, false); }
void zvMain::OnViewMacroList(wxCommandEvent& /*event*/) { TogglePaneAndFocus(kMacroPane, false); }
void zvMain::OnViewClipList(wxCommandEvent& /*event*/) { TogglePaneAndFocus(kClipboardPane, false); }
void zvMain::OnAsciiTable(wxCommandEvent& /*event*/) { TogglePaneAndFocus(kAsciiPane, false); }
void zvMain::OnViewFuncList(wxCommandEvent& /*event*/) { TogglePaneAndFocus(kFunctionPane, false); }
void zvMain::OnViewProcessList(wxCommandEvent& /*event*/) { TogglePaneAndFocus(kProcessPane, false); }
void zvMain::OnViewTagList(wxCommandEvent& /*event*/) { TogglePaneAndFocus(kTagListPane, false); }
void zvMain::OnViewXmlManager(wxCommandEvent& /*event*/) { TogglePaneAndFocus(kXmlPane, false); }
void zvMain::OnViewJsonManager(wxCommandEvent& /*event*/) { TogglePaneAndFocus(kJsonPane, false); }
void zvMain::OnViewBookList(wxCommandEvent& /*event*/) { TogglePaneAndFocus(kBookmarkPane, false); }
void zvMain::OnPrjFrame(wxCommandEvent& /*event*/) { TogglePaneAndFocus(kWorkspacePane, false); }
void zvMain::OnViewGitShell(wxCommandEvent& /*event*/) { TogglePaneAndFocus(GitShellPaneName(), false); }
void zvMain::OnViewGitBranchManager(wxCommandEvent& /*event*/) { TogglePaneAndFocus(GitBranchManagerPaneName(), true); }

void zvMain::OnUpdateViewScriptList(wxUpdateUIEvent& event) { UpdatePaneCheck(event, kScriptPane); }
void zvMain::OnUpdateViewMacroList(wxUpdateUIEvent& event) { UpdatePaneCheck(event, kMacroPane); }
void zvMain::OnUpdateViewClipList(wxUpdateUIEvent& event) { UpdatePaneCheck(event, kClipboardPane); }
void zvMain::OnUpdateAsciiTable(wxUpdateUIEvent& event) { UpdatePaneCheck(event, kAsciiPane); }
void zvMain::OnUpdateViewFuncList(wxUpdateUIEvent& event) { UpdatePaneCheck(event, kFunctionPane); }
void zvMain::OnUpdateToolProcessList(wxUpdateUIEvent& event) { UpdatePaneCheck(event, kProcessPane); }
void zvMain::OnUpdateViewTagList(wxUpdateUIEvent& event) { UpdatePaneCheck(event, kTagListPane); }
void zvMain::OnUpdateViewXmlManager(wxUpdateUIEvent& event) { UpdatePaneCheck(event, kXmlPane); }
void zvMain::OnUpdateViewJsonManager(wxUpdateUIEvent& event) { UpdatePaneCheck(event, kJsonPane); }
void zvMain::OnUpdateBookmarkList(wxUpdateUIEvent& event) { UpdatePaneCheck(event, kBookmarkPane); }
void zvMain::OnUpdatePrjFrame(wxUpdateUIEvent& event) { UpdatePaneCheck(event, kWorkspacePane); }
void zvMain::OnUpdateViewGitShell(wxUpdateUIEvent& event) { UpdatePaneCheck(event, GitShellPaneName()); }
void zvMain::OnUpdateViewGitBranchManager(wxUpdateUIEvent& event)
{
    UpdatePaneCheck(event, GitBranchManagerPaneName());
}

namespace {
// Shows a Git pane for a worker's request and answers it; the record is
// finished on every path that has one and then no longer reachable.
void AnswerGitPaneRequest(zvMain& frame, wxCommandEvent& event, const wxString& name, bool makeDockable,
                          wxWindow* panel)
{
    event.Skip();
    qrl_util::MessageData* message = qrl_util::GetMessageData(event);
    if (!message)
        return;
    frame.TogglePane(name, makeDockable);
    if (message->value1 == 1 && panel)
        panel->SetFocus();
    message->result = 0;
    event.SetClientData(nullptr);
    qrl_util::FinishMessage(message);
}
} // namespace

void zvMain::OnShowGitShellRequest(wxCommandEvent& event)
{
    AnswerGitPaneRequest(*this, event, GitShellPaneName(), false, m_gitShell);
}

void zvMain::OnShowGitBranchManagerRequest(wxCommandEvent& event)
{
    AnswerGitPaneRequest(*this, event, GitBranchManagerPaneName(), true, m_gitBranchManager);
}

void zvMain::OnPaneClose(wxAuiManagerEvent& event)
{
    if (wxAuiPaneInfo* pane = event.GetPane())
        if (pane->window)
            SavePaneState(pane->name);
    wxDocManager* docs = wxDocManager::GetDocumentManager();
    wxView* view = docs ? docs->GetCurrentView() : nullptr;
    if (auto* child = view ? dynamic_cast<zvMDIChildFrame*>(view->GetFrame()) : nullptr) {
        child->Activate();
        child->SetFocus();
    }
    event.Skip();
}

// ---- the layout of all panes ------------------------------------------------------

wxString zvMain::GetDefaultPerspective()
{
    wxString text = "layout2|";
    for (const DefaultPaneRow& row : kDefaultPanes)
        text += wxString::Format("name=%s;caption=%s;state=%u;dir=%d;layer=%d;row=%d;pos=%d;prop=100000;"
                                 "bestw=%d;besth=%d;minw=%d;minh=%d;maxw=%d;maxh=%d;floatx=%d;floaty=%d;"
                                 "floatw=%d;floath=%d|",
                                 row.name, row.caption, row.state, row.dir, row.layer, row.row, row.pos, row.bestw, row.besth, row.minw,
                                 row.minh, row.maxw, row.maxh, row.floatx, row.floaty, row.floatw, row.floath);
    text += "dock_size(5,0,0)=100|dock_size(4,0,0)=300|dock_size(1,10,0)=55|";
    return text;
}

bool zvMain::SanitizePaneInfo(const wxString& text, wxString& usable, wxString* name)
{
    if (HasMarkCharacters(text))
        return false;
    static const std::set<wxString> kNumberKeys = {"state", "dir",   "layer", "row",    "pos",    "prop",
                                                   "bestw", "besth", "minw",  "minh",   "maxw",   "maxh",
                                                   "floatx", "floaty", "floatw", "floath"};
    wxString rest = HideEscapes(text);
    wxString out;
    wxString foundName;
    bool any = false;
    while (!rest.empty()) {
        const wxString part = rest.BeforeFirst(';');
        rest = rest.AfterFirst(';');
        wxString key = part.BeforeFirst('=');
        key.MakeLower();
        key.Trim(true).Trim(false);
        if (key.empty()) {
            // The docking library stops reading at an empty key.
            if (part.Strip(wxString::both).empty() && rest.Strip(wxString::both).empty())
                break;
            return false;
        }
        if (part.find('=') == wxString::npos)
            return false;
        const wxString value = part.AfterFirst('=');
        if (key == "autow" || key == "autoh") {
            long long size = 0;
            if (!ParseInteger(value, -1, 100000, size))
                return false;
            continue;
        }
        if (key == "name" || key == "caption") {
            if (key == "name") {
                foundName = value;
                foundName.Trim(true).Trim(false);
            }
        } else if (kNumberKeys.count(key)) {
            long long number = 0;
            bool ok;
            if (key == "state")
                ok = ParseInteger(value, 0, UINT32_MAX, number);
            else if (key == "dir")
                ok = ParseInteger(value, 0, 5, number);
            else if (key == "layer" || key == "row" || key == "pos")
                ok = ParseInteger(value, 0, 1000, number);
            else if (key == "prop")
                ok = ParseInteger(value, 0, INT_MAX, number);
            else if (key == "floatx" || key == "floaty")
                ok = ParseInteger(value, -100000, 100000, number);
            else
                ok = ParseInteger(value, -1, 100000, number);
            if (!ok)
                return false;
        } else {
            return false;
        }
        out += part + ";";
        any = true;
    }
    if (!any)
        return false;
    usable = RestoreEscapes(out);
    if (name) {
        foundName.Replace(kBarMark, "|");
        foundName.Replace(kSemicolonMark, ";");
        *name = foundName;
    }
    return true;
}

bool zvMain::SanitizePerspective(const wxString& text, wxString& usable)
{
    if (HasMarkCharacters(text))
        return false;
    wxString rest = HideEscapes(text);
    wxString marker = rest.BeforeFirst('|');
    marker.Trim(true).Trim(false);
    if (marker != "layout2" || rest.find('|') == wxString::npos)
        return false;
    rest = rest.AfterFirst('|');
    wxString out = "layout2|";
    bool hasDocumentArea = false;
    while (!rest.empty()) {
        wxString part = rest.BeforeFirst('|');
        rest = rest.AfterFirst('|');
        part.Trim(true);
        if (part.empty())
            break;
        if (part.StartsWith("dock_size")) {
            if (!IsUsableDockSize(part))
                return false;
            out += part + "|";
            continue;
        }
        wxString pane;
        wxString name;
        if (!SanitizePaneInfo(RestoreEscapes(part), pane, &name))
            return false;
        if (name == kDocumentPane)
            hasDocumentArea = true;
        out += pane + "|";
    }
    // A layout without the document area is not one this program wrote.
    if (!hasDocumentArea)
        return false;
    usable = out;
    return true;
}

bool zvMain::ApplyPerspective(const wxString& text)
{
    wxString usable;
    if (!SanitizePerspective(text, usable))
        return false;
    wxAuiManager& manager = m_dock.Get();
    manager.LoadPerspective(usable, false);
    wxAuiPaneInfoArray& panes = manager.GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i)
        if (panes[i].HasFlag(kPaneAutoHidden))
            panes[i].Hide();
    // The documents are always in sight.
    if (wxWindow* client = GetClientWindow()) {
        wxAuiPaneInfo& documents = manager.GetPane(client);
        if (documents.IsOk())
            documents.Show().Dock().Center();
    }
    manager.Update();
    return true;
}

void zvMain::SaveLayout()
{
    zvConfig* config = zvConfig::Get();
    if (config && m_dock.Get().GetManagedWindow() == this)
        zvx_settings::WriteString(config, "Settings", "FramesPerspectiveNew", m_dock.Get().SavePerspective());
}

void zvMain::ResetPaneLayout() { ApplyPerspective(GetDefaultPerspective()); }

void zvMain::LoadPerspective()
{
    wxAuiManager& manager = m_dock.Get();
    if (manager.GetManagedWindow() != this)
        return;
    manager.Update();
    manager.SetFlags(manager.GetFlags() | wxAUI_MGR_TRANSPARENT_DRAG | wxAUI_MGR_TRANSPARENT_HINT |
                     wxAUI_MGR_HINT_FADE);
    zvConfig* config = zvConfig::Get();
    const wxString saved = config ? zvx_settings::ReadString(config, "Settings", "FramesPerspectiveNew") : wxString();
    if (!saved.empty()) {
        if (ApplyPerspective(saved)) {
            // Optional toolbars hidden in the main toolbar's layer go back
            // under it.
            static const struct {
                const char* name;
                int row, pos;
            } kToolbars[] = {{"HTML", 1, 0}, {"Web", 2, 0}, {"Tools", 2, 1},
                             {"Macros", 3, 0}, {"Scripting", 3, 1}, {"Git", 3, 2}};
            for (const auto& toolbar : kToolbars) {
                wxAuiPaneInfo& pane = manager.GetPane(toolbar.name);
                if (pane.IsOk() && !pane.IsShown() && pane.dock_layer == 10 && pane.dock_direction != wxAUI_DOCK_TOP)
                    pane.Direction(wxAUI_DOCK_TOP).Layer(9).Row(toolbar.row).Position(toolbar.pos);
            }
            manager.Update();
            return;
        }
        ZV_LOG_ALWAYS << "The saved pane layout cannot be read; the default layout is used." << std::endl;
    }
    const wxString older = config ? zvx_settings::ReadString(config, "Settings", "FramesPerspective") : wxString();
    if (!older.empty() && older.Contains("name=Main;caption=;") && ApplyPerspective(older))
        return;
    ApplyPerspective(GetDefaultPerspective());
}
