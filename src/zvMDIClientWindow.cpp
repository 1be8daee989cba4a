// The document tab notebook.
#include "zvMDIClientWindow.h"

#include <wx/aui/auibook.h>

#include "Generated/zvConfig.h"
#include "QRLThemes/qrlAui.h"
#include "zvTextCtrl.h"
#include "zvxSettings.h"

wxDEFINE_EVENT(zvEVT_AUINOTEBOOK_TAB_DCLICK, wxAuiNotebookEvent);

namespace zvTabSettings {

int ReadInt(const wxString& key, int def)
{
    zvConfig* config = zvConfig::Get();
    return config ? zvx_settings::ReadInt(config, "Settings", key, def) : def;
}

bool ReadFlag(const wxString& key, bool def)
{
    zvConfig* config = zvConfig::Get();
    return config ? zvx_settings::ReadBool(config, "Settings", key, def) : def;
}

void WriteInt(const wxString& key, int value)
{
    zvConfig* config = zvConfig::Get();
    if (config)
        zvx_settings::WriteInt(config, "Settings", key, value);
}

}  // namespace zvTabSettings

wxIMPLEMENT_DYNAMIC_CLASS(zvMDIClientWindow, wxAuiMDIClientWindow);

wxBEGIN_EVENT_TABLE(zvMDIClientWindow, wxAuiMDIClientWindow)
    EVT_CHILD_FOCUS(zvMDIClientWindow::OnChildFocus)
    EVT_SIZE(zvMDIClientWindow::OnSize)
wxEND_EVENT_TABLE()

zvMDIClientWindow::zvMDIClientWindow() = default;

zvMDIClientWindow::zvMDIClientWindow(wxAuiMDIParentFrame* parent, long style)
{
    CreateClient(parent, style);
}

zvMDIClientWindow::~zvMDIClientWindow() = default;

bool zvMDIClientWindow::CreateClient(wxAuiMDIParentFrame* parent, long style)
{
    auto* art = new qrlThemes::qrlDockArt();
    m_mgr.SetArtProvider(art);
    art->SetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE, 0);
    if (!wxAuiMDIClientWindow::CreateClient(parent, style))
        return false;
    Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &zvMDIClientWindow::OnOwnPageChanged, this, GetId());
    return true;
}

void zvMDIClientWindow::SetWindowStyleFlag(long style)
{
    m_styleWord = style;
    long effective = style & ~long(zvAUI_NB_MULTILINE | zvAUI_NB_RESERVED);
    if (style & zvAUI_NB_MULTILINE)
        effective &= ~long(wxAUI_NB_SCROLL_BUTTONS | wxAUI_NB_WINDOWLIST_BUTTON);
    wxAuiMDIClientWindow::SetWindowStyleFlag(effective);
}

bool zvMDIClientWindow::RemovePage(size_t index)
{
    m_removedPageIndex = int(index);
    return wxAuiMDIClientWindow::RemovePage(index);
}

int zvMDIClientWindow::SetSelection(size_t index)
{
    const int removed = m_removedPageIndex;
    m_removedPageIndex = -1;
    if (removed > 0 && size_t(removed) < GetPageCount() + 1 && zvTabSettings::ReadFlag("LeftAfterClose", false))
        index = size_t(removed - 1);
    return wxAuiMDIClientWindow::SetSelection(index);
}

bool zvMDIClientWindow::ReplacePageWindow(wxWindow* oldWindow, wxWindow* newWindow)
{
    if (!oldWindow || !newWindow || oldWindow == newWindow)
        return false;
    const int index = FindPage(oldWindow);
    if (index == wxNOT_FOUND)
        return false;
    const bool wasCurrent = GetSelection() == index;
    const wxString caption = GetPageText(index);
    const wxBitmap bitmap = GetPageBitmap(index);
    if (newWindow->GetParent() != this)
        newWindow->Reparent(this);
    if (!InsertPage(index, newWindow, caption, false, bitmap))
        return false;
    // The old page is now one to the right; its removal must not count as
    // a close for the choice of the next tab.
    wxAuiMDIClientWindow::RemovePage(size_t(index) + 1);
    m_removedPageIndex = -1;
    oldWindow->wxWindow::Show(false);  // a document window's own Show only notes the wish
    if (wasCurrent || GetSelection() == wxNOT_FOUND)
        SetSelection(size_t(index));
    return true;
}

bool zvMDIClientWindow::DetachPageWindow(wxWindow* window)
{
    const int index = window ? FindPage(window) : wxNOT_FOUND;
    if (index == wxNOT_FOUND)
        return false;
    // Not a close: the choice of the next tab stays the library's.
    wxAuiMDIClientWindow::RemovePage(size_t(index));
    m_removedPageIndex = -1;
    window->wxWindow::Show(false);
    if (window->GetParent() != this)
        window->Reparent(this);
    return true;
}

void zvMDIClientWindow::HookTabRows()
{
    for (wxWindow* child : GetChildren()) {
        wxAuiTabCtrl* row = wxDynamicCast(child, wxAuiTabCtrl);
        if (!row)
            continue;
        // Unbind first so that a row is hooked once however often this runs.
        row->Unbind(wxEVT_LEFT_DCLICK, &zvMDIClientWindow::OnTabRowDoubleClick, this);
        row->Bind(wxEVT_LEFT_DCLICK, &zvMDIClientWindow::OnTabRowDoubleClick, this);
    }
}

void zvMDIClientWindow::OnTabRowDoubleClick(wxMouseEvent& event)
{
    wxAuiTabCtrl* row = wxDynamicCast(event.GetEventObject(), wxAuiTabCtrl);
    wxWindow* page = nullptr;
    wxAuiTabContainerButton* button = nullptr;
    if (!row || row->ButtonHitTest(event.GetX(), event.GetY(), &button) ||
        !row->TabHitTest(event.GetX(), event.GetY(), &page) || !page) {
        // Off the tabs: the library's background double click.
        event.Skip();
        return;
    }
    const int index = FindPage(page);
    if (index == wxNOT_FOUND) {
        event.Skip();
        return;
    }
    wxAuiNotebookEvent tabEvent(zvEVT_AUINOTEBOOK_TAB_DCLICK, GetId());
    tabEvent.SetSelection(index);
    tabEvent.SetOldSelection(GetSelection());
    tabEvent.SetEventObject(this);
    GetEventHandler()->ProcessEvent(tabEvent);
}

void zvMDIClientWindow::OnOwnPageChanged(wxAuiNotebookEvent& event)
{
    HookTabRows();
    event.Skip();
}

void zvMDIClientWindow::OnChildFocus(wxChildFocusEvent& event)
{
    OnChildFocusNotebook(event);
    zvTextCtrl* ctrl = dynamic_cast<zvTextCtrl*>(event.GetWindow());
    wxWindow* splitter = ctrl ? ctrl->GetParent() : nullptr;
    wxWindow* documentWindow = splitter ? splitter->GetParent() : nullptr;
    if (!documentWindow)
        return;
    const int index = FindPage(documentWindow);
    if (index != wxNOT_FOUND && index != GetSelection())
        SetSelection(size_t(index));
}

void zvMDIClientWindow::OnSize(wxSizeEvent& event)
{
    if (m_styleWord)
        SetWindowStyleFlag(m_styleWord);
    HookTabRows();
    event.Skip();
}
