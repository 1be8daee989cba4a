// The multiple-document parent frame: command routing, the recently used
// document windows, and the tab row's layout, sorting, menu and double click.
#include "zvMDIParentFrame.h"

#include <wx/combobox.h>
#include <wx/docview.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "commands/zvCommandIds.h"
#include "zvTextCtrlWithUndo.h"
#include "zvx.h"

namespace {
// Keys of the tab-row settings.
const char kRowState[] = "FileTabsRowState";
const char kOrientation[] = "FileTabsOrientation";
const char kDoubleClickClose[] = "DblClick Close Tab";
const char kDirectoryUsage[] = "DirectoryUsage";
const int kCustomizeMenuId = 20495;
}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(zvMDIParentFrame, qrlThemes::qrlAuiMDIParentFrame);

wxBEGIN_EVENT_TABLE(zvMDIParentFrame, qrlThemes::qrlAuiMDIParentFrame)
    EVT_MENU(ID_FILETABS_SINGLE_SCROLLABLE_LINE, zvMDIParentFrame::OnFileTabsLayout)
    EVT_MENU(ID_FILETABS_SINGLE_DROPDOWN_LINE, zvMDIParentFrame::OnFileTabsLayout)
    EVT_MENU(ID_FILETABS_MULTIPLE_LINE, zvMDIParentFrame::OnFileTabsLayout)
    EVT_MENU(ID_FILETABS_TOPBOTTOMTOGGLE, zvMDIParentFrame::OnFileTabsLayout)
    EVT_MENU(ID_FILETABS_SORT_FILE_TABS, zvMDIParentFrame::OnSortFileTabs)
    EVT_MENU(ID_NEXTACTIVEDOCUMENT, zvMDIParentFrame::OnNextActiveDocument)
    EVT_MENU(ID_PREVACTIVEDOCUMENT, zvMDIParentFrame::OnPrevActiveDocument)
    EVT_MENU(ID_NEXTWINDOW, zvMDIParentFrame::OnNextWindow)
    EVT_MENU(ID_PREVWINDOW, zvMDIParentFrame::OnPrevWindow)
    EVT_UPDATE_UI(ID_NEXTACTIVEDOCUMENT, zvMDIParentFrame::OnUpdateDocumentCycle)
    EVT_UPDATE_UI(ID_PREVACTIVEDOCUMENT, zvMDIParentFrame::OnUpdateDocumentCycle)
    EVT_UPDATE_UI(ID_NEXTWINDOW, zvMDIParentFrame::OnUpdateDocumentCycle)
    EVT_UPDATE_UI(ID_PREVWINDOW, zvMDIParentFrame::OnUpdateDocumentCycle)
    EVT_SIZE(zvMDIParentFrame::OnSize)
    EVT_KEY_DOWN(zvMDIParentFrame::OnKeyDown)
    EVT_KEY_UP(zvMDIParentFrame::OnKeyUp)
    EVT_CHAR_HOOK(zvMDIParentFrame::OnCharHook)
wxEND_EVENT_TABLE()

zvMDIParentFrame::zvMDIParentFrame() = default;

bool zvMDIParentFrame::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                              const wxSize& size, long style, const wxString& name)
{
    return Create(wxDocManager::GetDocumentManager(), parent, id, title, pos, size, style, name);
}

bool zvMDIParentFrame::Create(wxDocManager* manager, wxWindow* parent, wxWindowID id, const wxString& title,
                              const wxPoint& pos, const wxSize& size, long style, const wxString& name)
{
    m_docManager = manager;
    const bool created = wxAuiMDIParentFrame::Create(parent, id, title, pos, size, style, name);
    if (created) {
        // Document windows leave the recent list when they go. The handler
        // may run while the toolkit's part of the frame destroys the
        // notebook, after this part is gone: the flag tells it so.
        std::shared_ptr<bool> alive = m_alive.flag;
        Bind(wxEVT_DESTROY, [this, alive](wxWindowDestroyEvent& event) {
            if (*alive)
                OnDescendantDestroyed(event);
            event.Skip();
        });
    }
    if (GetClientWindow())
        SetArtProvider(new qrlThemes::qrlTabArt(0));
    ApplyTheme();
    return created;
}

bool zvMDIParentFrame::Destroy()
{
    if (!qrlThemes::qrlAuiMDIParentFrame::Destroy())
        return false;
    m_docManager = nullptr;
    DestroyDocumentWindows();
    return true;
}

zvMDIClientWindow* zvMDIParentFrame::GetDocumentNotebook() const
{
    return static_cast<zvMDIClientWindow*>(GetClientWindow());
}

zvMDIClientWindow* zvMDIParentFrame::OnCreateClient()
{
    auto* notebook = new zvMDIClientWindow(this, 0);
    m_pClientWindow = notebook;
    ApplyTabLayout();
    const wxWindowID id = notebook->GetId();
    // The notebook outlives this part of the frame (the toolkit's part
    // deletes it), so every handler asks whether this part still exists.
    std::shared_ptr<bool> alive = m_alive.flag;
    auto bind = [this, notebook, id, alive](const auto& type, void (zvMDIParentFrame::*handler)(wxAuiNotebookEvent&)) {
        notebook->Bind(
            type,
            [this, alive, handler](wxAuiNotebookEvent& event) {
                if (*alive)
                    (this->*handler)(event);
                else
                    event.Skip();
            },
            id);
    };
    bind(wxEVT_AUINOTEBOOK_PAGE_CHANGING, &zvMDIParentFrame::OnTabPageChanging);
    bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &zvMDIParentFrame::OnTabPageChanged);
    bind(zvEVT_AUINOTEBOOK_TAB_DCLICK, &zvMDIParentFrame::OnTabDoubleClick);
    bind(wxEVT_AUINOTEBOOK_TAB_RIGHT_UP, &zvMDIParentFrame::OnTabRightUp);
    // Files dropped on the tab row are opened once the program's drop
    // target exists; the stock notebook takes no drops.
    notebook->SetMinSize(wxSize(100, 100));
    return notebook;
}

// ---- event routing ---------------------------------------------------------

bool zvMDIParentFrame::ProcessEvent(wxEvent& event)
{
    if (event.GetEventType() == wxEVT_MENU) {
        const int id = event.GetId();
        const bool undo = id == wxID_UNDO || id == ID_EDIT_UNDO;
        const bool redo = id == wxID_REDO || id == ID_EDIT_REDO;
        if (undo || redo) {
            if (auto* field = dynamic_cast<zvTextCtrlWithUndo*>(GetHandle() ? wxWindow::FindFocus() : nullptr)) {
                wxCommandEvent own;
                own.SetEventObject(field);
                if (undo)
                    field->OnUndo(own);
                else
                    field->OnRedo(own);
                return true;
            }
        }
    }
    // The plain handler road: never the active document window first.
    return wxFrame::ProcessEvent(event);
}

bool zvMDIParentFrame::TryBefore(wxEvent& event)
{
    wxWindow* focus = GetHandle() ? wxWindow::FindFocus() : nullptr;
    const bool textField = focus && (dynamic_cast<wxComboBox*>(focus) || dynamic_cast<wxTextCtrl*>(focus));
    if (!textField && m_docManager && m_docManager->ProcessEventLocally(event))
        return true;
    return qrlThemes::qrlAuiMDIParentFrame::TryBefore(event);
}

// ---- recently used document windows ----------------------------------------

void zvMDIParentFrame::AddToRecentList(wxAuiMDIChildFrame* child)
{
    if (child && std::find(m_recentChildren.begin(), m_recentChildren.end(), child) == m_recentChildren.end())
        m_recentChildren.push_back(child);
}

void zvMDIParentFrame::RemoveFromRecentList(wxAuiMDIChildFrame* child)
{
    m_recentChildren.remove(child);
    if (m_cycleCursor == child)
        m_cycleCursor = nullptr;
}

void zvMDIParentFrame::OnDescendantDestroyed(wxWindowDestroyEvent& event)
{
    const wxWindow* window = event.GetWindow();
    for (wxAuiMDIChildFrame* child : m_recentChildren)
        if (static_cast<wxWindow*>(child) == window) {
            RemoveFromRecentList(child);
            break;
        }
}

void zvMDIParentFrame::OnTabPageChanged(wxAuiNotebookEvent& event)
{
    zvMDIClientWindow* notebook = GetDocumentNotebook();
    if (!notebook || event.GetId() != notebook->GetId())
        return;
    const int selection = event.GetSelection();
    if (!m_sortingTabs && selection >= 0 && size_t(selection) < notebook->GetPageCount()) {
        // Every document window counts; the welcome page and the remote
        // placeholders are to be left out once they exist.
        if (auto* child = dynamic_cast<wxAuiMDIChildFrame*>(notebook->GetPage(size_t(selection)))) {
            const bool listed =
                std::find(m_recentChildren.begin(), m_recentChildren.end(), child) != m_recentChildren.end();
            if (!(listed && m_cycling)) {
                m_recentChildren.remove(child);
                m_recentChildren.push_back(child);
            }
            m_cycleCursor = child;
        }
    }
    event.Skip();
}

void zvMDIParentFrame::CycleRecent(bool forward)
{
    m_cycling = true;
    zvMDIClientWindow* notebook = GetDocumentNotebook();
    // A window that left the notebook without telling is no target.
    if (notebook)
        m_recentChildren.remove_if([notebook](wxAuiMDIChildFrame* c) { return notebook->FindPage(c) == wxNOT_FOUND; });
    if (!m_recentChildren.empty()) {
        auto cursor = std::find(m_recentChildren.begin(), m_recentChildren.end(), m_cycleCursor);
        if (!m_cycleCursor || cursor == m_recentChildren.end())
            cursor = forward ? m_recentChildren.begin() : std::prev(m_recentChildren.end());
        auto target = cursor;
        if (forward) {
            ++target;
            if (target == m_recentChildren.end())
                target = m_recentChildren.begin();
        } else {
            target = cursor == m_recentChildren.begin() ? std::prev(m_recentChildren.end()) : std::prev(cursor);
        }
        (*target)->Activate();
    }
    m_cycling = false;
}

void zvMDIParentFrame::OnNextActiveDocument(wxCommandEvent&) { CycleRecent(true); }
void zvMDIParentFrame::OnPrevActiveDocument(wxCommandEvent&) { CycleRecent(false); }
void zvMDIParentFrame::OnNextWindow(wxCommandEvent&) { ActivateNext(); }
void zvMDIParentFrame::OnPrevWindow(wxCommandEvent&) { ActivatePrevious(); }

void zvMDIParentFrame::OnUpdateDocumentCycle(wxUpdateUIEvent& event)
{
    event.Enable(m_docManager && m_docManager->GetDocumentsVector().size() > 1);
}

void zvMDIParentFrame::TrackTabSwitchKeys(wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    zvMDIClientWindow* notebook = GetDocumentNotebook();
    if ((type != wxEVT_KEY_DOWN && type != wxEVT_KEY_UP) || !notebook)
        return;
    const wxKeyEvent& key = static_cast<const wxKeyEvent&>(event);
    const int code = key.GetKeyCode();
    if (type == wxEVT_KEY_DOWN) {
        if (code == WXK_CONTROL || (code == WXK_TAB && key.ControlDown()))
            m_tabAtCtrlDown = notebook->GetSelection();
        return;
    }
    if (!(code == WXK_CONTROL || (code == WXK_TAB && !key.ControlDown())))
        return;
    const int selection = notebook->GetSelection();
    if (selection == m_tabAtCtrlDown || selection == wxNOT_FOUND)
        return;
    m_tabAtCtrlDown = selection;
    if (size_t(selection) >= notebook->GetPageCount())
        return;
    if (auto* child = dynamic_cast<wxAuiMDIChildFrame*>(notebook->GetPage(size_t(selection)))) {
        m_recentChildren.remove(child);
        m_recentChildren.push_back(child);
        m_cycleCursor = child;
    }
}

bool zvMDIParentFrame::ReplaceDocumentWindow(wxWindow* oldWindow, wxWindow* newChild)
{
    zvMDIClientWindow* notebook = GetDocumentNotebook();
    return notebook && notebook->ReplacePageWindow(oldWindow, newChild);
}

// ---- tab layout, sorting, menu, double click -----------------------------------

long zvMDIParentFrame::ComputeTabStyleWord(int rowState, int orientation)
{
    long word;
    switch (rowState) {
    case 1:
        word = 0xB370;
        break;
    case 2:
        word = 0xF030;
        break;
    default:
        word = 0xB130;
        break;
    }
    return word | (orientation == 1 ? wxAUI_NB_BOTTOM : wxAUI_NB_TOP);
}

void zvMDIParentFrame::ApplyTabLayout()
{
    if (zvMDIClientWindow* notebook = GetDocumentNotebook())
        notebook->SetWindowStyleFlag(
            ComputeTabStyleWord(zvTabSettings::ReadInt(kRowState, 0), zvTabSettings::ReadInt(kOrientation, 0)));
}

void zvMDIParentFrame::OnFileTabsLayout(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case ID_FILETABS_MULTIPLE_LINE:
        zvTabSettings::WriteInt(kRowState, 2);
        break;
    case ID_FILETABS_SINGLE_DROPDOWN_LINE:
        zvTabSettings::WriteInt(kRowState, 1);
        break;
    case ID_FILETABS_SINGLE_SCROLLABLE_LINE:
        zvTabSettings::WriteInt(kRowState, 0);
        break;
    case ID_FILETABS_TOPBOTTOMTOGGLE:
        zvTabSettings::WriteInt(kOrientation, zvTabSettings::ReadInt(kOrientation, 0) == 1 ? 0 : 1);
        break;
    default:
        break;
    }
    ApplyTabLayout();
}

void zvMDIParentFrame::OnSortFileTabs(wxCommandEvent&)
{
    zvMDIClientWindow* notebook = GetDocumentNotebook();
    if (!notebook || notebook->GetPageCount() == 0)
        return;
    const int current = notebook->GetSelection();
    wxWindow* currentWindow = current == wxNOT_FOUND ? nullptr : notebook->GetPage(size_t(current));
    std::vector<std::pair<wxString, wxWindow*>> tabs;
    for (size_t i = 0; i < notebook->GetPageCount(); ++i)
        tabs.emplace_back(notebook->GetPageText(i), notebook->GetPage(i));
    std::stable_sort(tabs.begin(), tabs.end(),
                     [](const auto& a, const auto& b) { return a.first.CmpNoCase(b.first) < 0; });
    m_sortingTabs = true;
    notebook->Freeze();
    for (size_t i = notebook->GetPageCount(); i > 0; --i)
        notebook->RemovePage(i - 1);
    for (const auto& tab : tabs)
        notebook->AddPage(tab.second, tab.first, false);
    m_sortingTabs = false;
    if (currentWindow) {
        const int index = notebook->FindPage(currentWindow);
        if (index != wxNOT_FOUND)
            notebook->SetSelection(size_t(index));
    }
    notebook->Thaw();
}

void zvMDIParentFrame::OnTabPageChanging(wxAuiNotebookEvent& event)
{
    zvMDIClientWindow* notebook = GetDocumentNotebook();
    if (notebook && event.GetSelection() != wxNOT_FOUND && event.GetSelection() == notebook->GetSelection())
        if (wxAuiMDIChildFrame* child = GetActiveChild())
            child->SetFocus();
    event.Skip();
}

void zvMDIParentFrame::OnTabDoubleClick(wxAuiNotebookEvent& event)
{
    if (!zvTabSettings::ReadFlag(kDoubleClickClose, false))
        return;
    zvMDIClientWindow* notebook = GetDocumentNotebook();
    const int index = event.GetSelection();
    if (!notebook || index < 0 || size_t(index) >= notebook->GetPageCount())
        return;
    if (auto* child = dynamic_cast<wxAuiMDIChildFrame*>(notebook->GetPage(size_t(index))))
        child->Close(false);
}

wxMenu* zvMDIParentFrame::CreateTabMenu(int index)
{
    auto* menu = new wxMenu;
    if (ZvxApp* app = ZvxApp::Get())
        app->SetContextMenuName(_("File Tabs"));
    zvMDIClientWindow* notebook = GetDocumentNotebook();
    if (notebook && index >= 0 && size_t(index) < notebook->GetPageCount())
        if (auto* child = dynamic_cast<wxAuiMDIChildFrame*>(notebook->GetPage(size_t(index)))) {
            child->SetFocus();
            child->Activate();
        }
    // The items of the "File Tabs" popup-menu definition come first once the
    // application holds its popup-menu definitions; until then only the
    // fixed items below make up the menu.
    menu->AppendSeparator();
    menu->AppendRadioItem(ID_FILETABS_SINGLE_SCROLLABLE_LINE, _("Single Line - scrollable"));
    menu->AppendRadioItem(ID_FILETABS_SINGLE_DROPDOWN_LINE, _("Single Line - drop down file list"));
    menu->AppendRadioItem(ID_FILETABS_MULTIPLE_LINE, _("Multiple Lines"));
    menu->AppendSeparator();
    menu->Append(ID_FILETABS_SORT_FILE_TABS, _("Sort File Tabs"));
    menu->AppendCheckItem(ID_FILETABS_TOPBOTTOMTOGGLE, _("Tabs At The Bottom"));
    menu->AppendSeparator();
    menu->Append(kCustomizeMenuId, _("Customize Menu..."));
    const int rowState = zvTabSettings::ReadInt(kRowState, 0);
    menu->Check(rowState == 1   ? ID_FILETABS_SINGLE_DROPDOWN_LINE
                : rowState == 2 ? ID_FILETABS_MULTIPLE_LINE
                                : ID_FILETABS_SINGLE_SCROLLABLE_LINE,
                true);
    menu->Check(ID_FILETABS_TOPBOTTOMTOGGLE, zvTabSettings::ReadInt(kOrientation, 0) == 1);
    // "Change open file path to this file path" of the definition is
    // disabled when "DirectoryUsage" is 1.
    if (menu->FindItem(ID_CHANGE_OPENFILEPATH_TOTHISFILEPATH))
        menu->Enable(ID_CHANGE_OPENFILEPATH_TOTHISFILEPATH, zvTabSettings::ReadInt(kDirectoryUsage, 0) != 1);
    return menu;
}

void zvMDIParentFrame::OnTabRightUp(wxAuiNotebookEvent& event)
{
    std::unique_ptr<wxMenu> menu(CreateTabMenu(event.GetSelection()));
    PopupMenu(menu.get());
}

// ---- size and keys ------------------------------------------------------------

void zvMDIParentFrame::OnSize(wxSizeEvent& event)
{
    if (zvMDIClientWindow* notebook = GetDocumentNotebook())
        notebook->SetWindowStyleFlag(notebook->GetTabStyleWord());
    event.Skip();
}

void zvMDIParentFrame::OnKeyDown(wxKeyEvent& event) { event.Skip(); }
void zvMDIParentFrame::OnKeyUp(wxKeyEvent& event) { event.Skip(); }
void zvMDIParentFrame::OnCharHook(wxKeyEvent& event) { event.Skip(); }
