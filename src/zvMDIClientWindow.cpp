// The document tab notebook.
#include "zvMDIClientWindow.h"

#include <wx/aui/auibook.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>
#include <functional>
#include <string>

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
    Bind(wxEVT_IDLE, &zvMDIClientWindow::OnIdleRows, this);
    return true;
}

void zvMDIClientWindow::SetWindowStyleFlag(long style)
{
    // The library sets its own flags again now and then (a page added, the
    // window resized): that keeps this notebook's options.
    const long ownBits = long(zvAUI_NB_MULTILINE | zvAUI_NB_RESERVED);
    const long libraryBits = 0x3FFF;  // the library's notebook options
    if (!(style & ownBits) && (m_styleWord & ownBits) &&
        (style & libraryBits) == (GetWindowStyleFlag() & libraryBits))
        style |= m_styleWord & ownBits;
    m_styleWord = style;
    long effective = style & ~long(zvAUI_NB_MULTILINE | zvAUI_NB_RESERVED);
    if (style & zvAUI_NB_MULTILINE)
        effective &= ~long(wxAUI_NB_SCROLL_BUTTONS | wxAUI_NB_WINDOWLIST_BUTTON);
    wxAuiMDIClientWindow::SetWindowStyleFlag(effective);
    HookTabRows();
    UpdateTabRows();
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
    for (wxAuiTabCtrl* row : GetTabRowWindows()) {
        // Unbind first so that a row is hooked once however often this runs.
        row->Unbind(wxEVT_LEFT_DCLICK, &zvMDIClientWindow::OnTabRowDoubleClick, this);
        row->Bind(wxEVT_LEFT_DCLICK, &zvMDIClientWindow::OnTabRowDoubleClick, this);
        row->Unbind(wxEVT_PAINT, &zvMDIClientWindow::OnRowPaint, this);
        row->Bind(wxEVT_PAINT, &zvMDIClientWindow::OnRowPaint, this);
        row->Unbind(wxEVT_LEFT_DOWN, &zvMDIClientWindow::OnRowLeftDown, this);
        row->Bind(wxEVT_LEFT_DOWN, &zvMDIClientWindow::OnRowLeftDown, this);
        row->Unbind(wxEVT_LEFT_UP, &zvMDIClientWindow::OnRowLeftUp, this);
        row->Bind(wxEVT_LEFT_UP, &zvMDIClientWindow::OnRowLeftUp, this);
        row->Unbind(wxEVT_MIDDLE_UP, &zvMDIClientWindow::OnRowMiddleUp, this);
        row->Bind(wxEVT_MIDDLE_UP, &zvMDIClientWindow::OnRowMiddleUp, this);
        row->Unbind(wxEVT_RIGHT_UP, &zvMDIClientWindow::OnRowRightUp, this);
        row->Bind(wxEVT_RIGHT_UP, &zvMDIClientWindow::OnRowRightUp, this);
        row->Unbind(wxEVT_MOTION, &zvMDIClientWindow::OnRowMouseOther, this);
        row->Bind(wxEVT_MOTION, &zvMDIClientWindow::OnRowMouseOther, this);
        row->Unbind(wxEVT_LEAVE_WINDOW, &zvMDIClientWindow::OnRowMouseOther, this);
        row->Bind(wxEVT_LEAVE_WINDOW, &zvMDIClientWindow::OnRowMouseOther, this);
        row->Unbind(wxEVT_MIDDLE_DOWN, &zvMDIClientWindow::OnRowMouseOther, this);
        row->Bind(wxEVT_MIDDLE_DOWN, &zvMDIClientWindow::OnRowMouseOther, this);
        row->Unbind(wxEVT_RIGHT_DOWN, &zvMDIClientWindow::OnRowMouseOther, this);
        row->Bind(wxEVT_RIGHT_DOWN, &zvMDIClientWindow::OnRowMouseOther, this);
    }
}

void zvMDIClientWindow::OnTabRowDoubleClick(wxMouseEvent& event)
{
    wxAuiTabCtrl* row = dynamic_cast<wxAuiTabCtrl*>(event.GetEventObject());
    int index = wxNOT_FOUND;
    if (row && IsMultiLine()) {
        bool onClose = false;
        index = TabRowHitTest(row, event.GetPosition(), &onClose);
        if (index == wxNOT_FOUND) {
            // The library's hit test knows only its own single row.
            wxAuiNotebookEvent background(wxEVT_AUINOTEBOOK_BG_DCLICK, GetId());
            background.SetEventObject(this);
            GetEventHandler()->ProcessEvent(background);
            return;
        }
        if (onClose)
            return;
    } else {
        wxWindow* page = nullptr;
        wxAuiTabContainerButton* button = nullptr;
        if (!row || row->ButtonHitTest(event.GetX(), event.GetY(), &button) ||
            !row->TabHitTest(event.GetX(), event.GetY(), &page) || !page) {
            // Off the tabs: the library's background double click.
            event.Skip();
            return;
        }
        index = FindPage(page);
        if (index == wxNOT_FOUND) {
            event.Skip();
            return;
        }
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
    UpdateTabRows();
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
    // The row windows get their new width from the library's own layout,
    // which runs after this handler: the rows follow once it has.
    CallAfter([this] { UpdateTabRows(); });
    event.Skip();
}

// ---- tab rows that wrap -----------------------------------------------------------------------

namespace {

constexpr int kTabPadding = 8;     // left and right of a caption
constexpr int kCloseSize = 14;     // the close button's square
constexpr int kRowMargin = 2;      // around the rows in the strip

} // namespace

std::vector<wxRect> zvMDIClientWindow::LayOutTabRows(const std::vector<int>& widths, int available, int rowHeight,
                                                     int* rows)
{
    std::vector<wxRect> places;
    places.reserve(widths.size());
    available = std::max(available, 1);
    int x = 0;
    int row = 0;
    for (int width : widths) {
        width = std::min(std::max(width, 1), available);
        if (x > 0 && x + width > available) {
            ++row;
            x = 0;
        }
        places.emplace_back(x, row * rowHeight, width, rowHeight);
        x += width;
    }
    if (rows)
        *rows = row + 1;
    return places;
}

std::vector<wxAuiTabCtrl*> zvMDIClientWindow::GetTabRowWindows() const
{
    std::vector<wxAuiTabCtrl*> rows;
    for (wxWindow* child : GetChildren())
        if (wxAuiTabCtrl* row = dynamic_cast<wxAuiTabCtrl*>(child))
            rows.push_back(row);
    return rows;
}

int zvMDIClientWindow::RowHeight() const
{
    const int text = GetTextExtent(wxS("Xg")).GetHeight();
    return std::max(text, kCloseSize) + 10;
}

bool zvMDIClientWindow::HasCloseButton(size_t page) const
{
    const long style = GetWindowStyleFlag();
    return (style & wxAUI_NB_CLOSE_ON_ALL_TABS) ||
           ((style & wxAUI_NB_CLOSE_ON_ACTIVE_TAB) && int(page) == GetSelection());
}

int zvMDIClientWindow::TabWidth(wxAuiTabCtrl* row, size_t page) const
{
    int width = row->GetTextExtent(GetPageText(page)).GetWidth() + 2 * kTabPadding;
    const wxBitmap bitmap = GetPageBitmap(page);
    if (bitmap.IsOk())
        width += bitmap.GetWidth() + 4;
    if (HasCloseButton(page))
        width += kCloseSize + 4;
    return width;
}

std::vector<zvMDIClientWindow::TabPlace> zvMDIClientWindow::LayOutTabRow(wxAuiTabCtrl* row, int* rows) const
{
    std::vector<TabPlace> places;
    std::vector<int> widths;
    const size_t count = row ? row->GetPageCount() : 0;
    places.reserve(count);
    widths.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const int page = FindPage(row->GetPage(i).window);
        if (page == wxNOT_FOUND)
            continue;
        TabPlace place;
        place.page = size_t(page);
        places.push_back(place);
        widths.push_back(TabWidth(row, size_t(page)));
    }
    const int available = (row ? row->GetClientSize().GetWidth() : 0) - 2 * kRowMargin;
    const std::vector<wxRect> rects = LayOutTabRows(widths, available, RowHeight(), rows);
    for (size_t i = 0; i < places.size(); ++i) {
        wxRect rect = rects[i];
        rect.Offset(kRowMargin, kRowMargin);
        places[i].rect = rect;
        if (HasCloseButton(places[i].page))
            places[i].closeRect = wxRect(rect.GetRight() - kRowMargin - kCloseSize,
                                         rect.y + (rect.height - kCloseSize) / 2, kCloseSize, kCloseSize);
    }
    return places;
}

int zvMDIClientWindow::GetTabRowCount() const
{
    if (!IsMultiLine())
        return 1;
    int most = 1;
    for (wxAuiTabCtrl* row : GetTabRowWindows()) {
        int rows = 1;
        LayOutTabRow(row, &rows);
        most = std::max(most, rows);
    }
    return most;
}

bool zvMDIClientWindow::GetTabRect(size_t page, wxAuiTabCtrl** rowOut, wxRect* rect) const
{
    if (!IsMultiLine())
        return false;
    for (wxAuiTabCtrl* row : GetTabRowWindows()) {
        for (const TabPlace& place : LayOutTabRow(row, nullptr)) {
            if (place.page != page)
                continue;
            if (rowOut)
                *rowOut = row;
            if (rect)
                *rect = place.rect;
            return true;
        }
    }
    return false;
}

int zvMDIClientWindow::TabRowHitTest(wxAuiTabCtrl* row, const wxPoint& point, bool* onClose) const
{
    if (onClose)
        *onClose = false;
    for (const TabPlace& place : LayOutTabRow(row, nullptr)) {
        if (!place.rect.Contains(point))
            continue;
        if (onClose)
            *onClose = !place.closeRect.IsEmpty() && place.closeRect.Contains(point);
        return int(place.page);
    }
    return wxNOT_FOUND;
}

void zvMDIClientWindow::UpdateTabRows()
{
    if (!IsMultiLine()) {
        if (m_appliedRowsHeight != -1) {
            m_appliedRowsHeight = -1;
            SetTabCtrlHeight(-1);
        }
        return;
    }
    const int height = GetTabRowCount() * RowHeight() + 2 * kRowMargin;
    if (height != m_appliedRowsHeight) {
        m_appliedRowsHeight = height;
        SetTabCtrlHeight(height);
    }
    for (wxAuiTabCtrl* row : GetTabRowWindows())
        row->Refresh();
}

void zvMDIClientWindow::OnIdleRows(wxIdleEvent& event)
{
    event.Skip();
    if (!IsMultiLine() && m_appliedRowsHeight == -1)
        return;
    // Captions, pages and widths change without an event of the notebook;
    // the rows are laid out again only when one of them did.
    size_t signature = std::hash<long>()(m_styleWord) ^ (size_t(GetSelection() + 2) << 20);
    for (size_t i = 0; i < GetPageCount(); ++i)
        signature = signature * 31 + std::hash<std::wstring>()(GetPageText(i).ToStdWstring());
    for (wxAuiTabCtrl* row : GetTabRowWindows())
        signature = signature * 31 + size_t(row->GetClientSize().GetWidth()) + row->GetPageCount() * 7919;
    if (signature == m_rowsSignature)
        return;
    m_rowsSignature = signature;
    HookTabRows();
    UpdateTabRows();
}

void zvMDIClientWindow::CloseTabPage(size_t page)
{
    if (page >= GetPageCount())
        return;
    wxWindow* window = GetPage(page);
    wxAuiNotebookEvent closing(wxEVT_AUINOTEBOOK_PAGE_CLOSE, GetId());
    closing.SetSelection(int(page));
    closing.SetEventObject(this);
    GetEventHandler()->ProcessEvent(closing);
    if (!closing.IsAllowed())
        return;
    if (wxAuiMDIChildFrame* child = dynamic_cast<wxAuiMDIChildFrame*>(window))
        child->Close();  // the document window may refuse
    else
        DeletePage(page);
    if (FindPage(window) != wxNOT_FOUND)
        return;
    wxAuiNotebookEvent closed(wxEVT_AUINOTEBOOK_PAGE_CLOSED, GetId());
    closed.SetSelection(int(page));
    closed.SetEventObject(this);
    GetEventHandler()->ProcessEvent(closed);
}

wxAuiTabCtrl* zvMDIClientWindow::WrappedRowOf(wxEvent& event) const
{
    // The library handles its own single row; only wrapped rows are ours.
    wxAuiTabCtrl* row = dynamic_cast<wxAuiTabCtrl*>(event.GetEventObject());
    if (!row || !IsMultiLine()) {
        event.Skip();
        return nullptr;
    }
    return row;
}

void zvMDIClientWindow::OnRowPaint(wxPaintEvent& event)
{
    wxAuiTabCtrl* row = WrappedRowOf(event);
    if (!row)
        return;
    wxPaintDC dc(row);
    const wxSize size = row->GetClientSize();
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_3DFACE);
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(face));
    dc.DrawRectangle(0, 0, size.GetWidth(), size.GetHeight());
    dc.SetFont(row->GetFont());
    const int current = GetSelection();
    for (const TabPlace& place : LayOutTabRow(row, nullptr)) {
        const bool active = int(place.page) == current;
        wxRect rect = place.rect;
        rect.Deflate(1, 1);
        dc.SetPen(wxPen(shadow));
        dc.SetBrush(wxBrush(active ? wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW) : face.ChangeLightness(92)));
        dc.DrawRoundedRectangle(rect, 3);
        int x = rect.x + kTabPadding;
        const wxBitmap bitmap = GetPageBitmap(place.page);
        if (bitmap.IsOk()) {
            dc.DrawBitmap(bitmap, x, rect.y + (rect.height - bitmap.GetHeight()) / 2, true);
            x += bitmap.GetWidth() + 4;
        }
        const int textRight = place.closeRect.IsEmpty() ? rect.GetRight() - kTabPadding : place.closeRect.x - 4;
        dc.SetTextForeground(wxSystemSettings::GetColour(active ? wxSYS_COLOUR_WINDOWTEXT : wxSYS_COLOUR_BTNTEXT));
        {
            wxDCClipper clip(dc, wxRect(x, rect.y, std::max(textRight - x, 1), rect.height));
            const wxString caption = GetPageText(place.page);
            dc.DrawText(caption, x, rect.y + (rect.height - dc.GetTextExtent(caption).GetHeight()) / 2);
        }
        if (!place.closeRect.IsEmpty()) {
            const wxRect cross = place.closeRect.Deflate(3, 3);
            dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT), 2));
            dc.DrawLine(cross.GetTopLeft(), cross.GetBottomRight() + wxPoint(1, 1));
            dc.DrawLine(cross.GetTopRight() + wxPoint(1, 0), cross.GetBottomLeft() + wxPoint(0, 1));
        }
    }
}

void zvMDIClientWindow::OnRowLeftDown(wxMouseEvent& event)
{
    wxAuiTabCtrl* row = WrappedRowOf(event);
    if (!row)
        return;
    m_closePressedPage = -1;
    bool onClose = false;
    const int page = TabRowHitTest(row, event.GetPosition(), &onClose);
    if (page == wxNOT_FOUND)
        return;
    if (onClose) {
        m_closePressedPage = page;
        return;
    }
    if (page == GetSelection()) {
        // A click on the current tab: its owner hands the focus back to
        // the document window.
        wxAuiNotebookEvent changing(wxEVT_AUINOTEBOOK_PAGE_CHANGING, GetId());
        changing.SetSelection(page);
        changing.SetOldSelection(page);
        changing.SetEventObject(this);
        GetEventHandler()->ProcessEvent(changing);
        return;
    }
    SetSelection(size_t(page));
}

void zvMDIClientWindow::OnRowLeftUp(wxMouseEvent& event)
{
    wxAuiTabCtrl* row = WrappedRowOf(event);
    if (!row)
        return;
    const int pressed = m_closePressedPage;
    m_closePressedPage = -1;
    bool onClose = false;
    if (pressed != wxNOT_FOUND && TabRowHitTest(row, event.GetPosition(), &onClose) == pressed && onClose)
        CloseTabPage(size_t(pressed));
}

int zvMDIClientWindow::SendRowTabEvent(wxMouseEvent& event, wxEventType type)
{
    wxAuiTabCtrl* row = WrappedRowOf(event);
    if (!row)
        return wxNOT_FOUND;
    const int page = TabRowHitTest(row, event.GetPosition());
    if (page == wxNOT_FOUND)
        return wxNOT_FOUND;
    wxAuiNotebookEvent tabEvent(type, GetId());
    tabEvent.SetSelection(page);
    tabEvent.SetEventObject(this);
    // A handled event needs nothing more of the caller.
    return GetEventHandler()->ProcessEvent(tabEvent) ? wxNOT_FOUND : page;
}

void zvMDIClientWindow::OnRowMiddleUp(wxMouseEvent& event)
{
    const int page = SendRowTabEvent(event, wxEVT_AUINOTEBOOK_TAB_MIDDLE_UP);
    if (page != wxNOT_FOUND && (GetWindowStyleFlag() & wxAUI_NB_MIDDLE_CLICK_CLOSE))
        CloseTabPage(size_t(page));
}

void zvMDIClientWindow::OnRowRightUp(wxMouseEvent& event)
{
    SendRowTabEvent(event, wxEVT_AUINOTEBOOK_TAB_RIGHT_UP);
}

void zvMDIClientWindow::OnRowMouseOther(wxMouseEvent& event)
{
    // The library's hover, drag and button logic works on its own single
    // row; with wrapped rows these events end here.
    if (!IsMultiLine())
        event.Skip();
}
