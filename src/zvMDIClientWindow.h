// The document tab notebook: the client area of the parent frame, one tab
// per document window. Beyond the stock notebook it reports a double click
// on a tab with the tab's index, puts another window into an existing tab,
// takes a document window out of the tab row while keeping it, picks the
// tab to the left after a close when asked to, and selects the tab of an
// editing pane that gets the focus.
#pragma once

#include <wx/aui/auibook.h>
#include <wx/aui/tabmdi.h>

#include <vector>

// A double click on a tab; the event's selection is the tab's index.
wxDECLARE_EVENT(zvEVT_AUINOTEBOOK_TAB_DCLICK, wxAuiNotebookEvent);

// Options of this notebook beyond the library's: tab rows that wrap into
// as many rows as needed, and one without a meaning of its own. Neither
// reaches the library's notebook, which gives these bits other meanings in
// later versions.
enum : long {
    zvAUI_NB_MULTILINE = 0x4000,
    zvAUI_NB_RESERVED = 0x8000,
};

class zvMDIClientWindow : public wxAuiMDIClientWindow {
public:
    zvMDIClientWindow();
    zvMDIClientWindow(wxAuiMDIParentFrame* parent, long style);
    ~zvMDIClientWindow() override;

    bool CreateClient(wxAuiMDIParentFrame* parent, long style = wxVSCROLL | wxHSCROLL) override;
    bool RemovePage(size_t index) override;
    int SetSelection(size_t index) override;

    // Takes the program's style word; what reaches the library's notebook
    // lacks this notebook's own options, and with multi-line rows also the
    // scroll and window-list buttons.
    void SetWindowStyleFlag(long style) override;
    // The style word last set, with this notebook's own options.
    long GetTabStyleWord() const { return m_styleWord; }

    // Puts newWindow into the tab that holds oldWindow, at the same index
    // with the same caption; the old window stays alive and leaves the
    // notebook's pages. False when oldWindow has no tab.
    bool ReplacePageWindow(wxWindow* oldWindow, wxWindow* newWindow);
    // Takes the window's tab away and keeps the window as a hidden child of
    // the notebook (a document window without a tab). False without a tab.
    bool DetachPageWindow(wxWindow* window);
    // Makes the tab rows report double clicks on their tabs; rows are made
    // by the library when pages are added or split off, so this runs again
    // on every page change and size change.
    void HookTabRows();

    int GetRemovedPageIndex() const { return m_removedPageIndex; }

    // ---- tab rows that wrap (option zvAUI_NB_MULTILINE) ----
    // The library's tab row windows draw and hit-test their tabs in rows of
    // this notebook's layout while the option is set; the strip of each is
    // made as high as the most rows need.
    bool IsMultiLine() const { return (m_styleWord & zvAUI_NB_MULTILINE) != 0; }
    // Places tabs of these widths left to right into rows of the available
    // width, each row rowHeight high; a tab wider than a row gets a row of
    // its own. The number of rows goes to *rows (at least 1).
    static std::vector<wxRect> LayOutTabRows(const std::vector<int>& widths, int available, int rowHeight,
                                             int* rows);
    // One tab as laid out in a tab row window: its page index in the
    // notebook, its rectangle and that of its close button (empty without).
    struct TabPlace {
        size_t page = 0;
        wxRect rect;
        wxRect closeRect;
    };
    std::vector<TabPlace> LayOutTabRow(wxAuiTabCtrl* row, int* rows) const;
    // The tab row windows of the notebook (one, or more when tabs were split
    // off).
    std::vector<wxAuiTabCtrl*> GetTabRowWindows() const;
    // The most rows any tab row window needs (1 in the single-line layouts).
    int GetTabRowCount() const;
    // Where a page's tab is: its row window and the tab's rectangle there.
    // False when the page has no tab or the rows are not wrapped.
    bool GetTabRect(size_t page, wxAuiTabCtrl** row, wxRect* rect) const;
    // The page of the tab at a point of a row window, or -1; *onClose tells
    // whether the point is on the tab's close button.
    int TabRowHitTest(wxAuiTabCtrl* row, const wxPoint& point, bool* onClose = nullptr) const;
    // Sizes the tab strip for the rows it needs now and repaints the rows.
    void UpdateTabRows();
    // Asks to close the page's window as its close button does.
    void CloseTabPage(size_t page);

private:
    void OnChildFocus(wxChildFocusEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnOwnPageChanged(wxAuiNotebookEvent& event);
    void OnTabRowDoubleClick(wxMouseEvent& event);
    void OnIdleRows(wxIdleEvent& event);
    // Handlers bound on the tab row windows; in the single-line layouts they
    // leave every event to the library.
    // The tab row window an event of a wrapped strip came from; null (and
    // the event passed on) when the rows are not wrapped.
    wxAuiTabCtrl* WrappedRowOf(wxEvent& event) const;
    void OnRowPaint(wxPaintEvent& event);
    void OnRowLeftDown(wxMouseEvent& event);
    void OnRowLeftUp(wxMouseEvent& event);
    // Sends the notebook's tab event of that type for the tab under the
    // mouse in a wrapped row: the tab's index when nobody handled it, else
    // (or with no tab there) wxNOT_FOUND.
    int SendRowTabEvent(wxMouseEvent& event, wxEventType type);
    void OnRowMiddleUp(wxMouseEvent& event);
    void OnRowRightUp(wxMouseEvent& event);
    void OnRowMouseOther(wxMouseEvent& event);
    int RowHeight() const;
    int TabWidth(wxAuiTabCtrl* row, size_t page) const;
    bool HasCloseButton(size_t page) const;

    int m_removedPageIndex = -1;
    long m_styleWord = 0;
    int m_appliedRowsHeight = -1;   // tab strip height set for the rows, -1: the library's own
    size_t m_rowsSignature = 0;     // what the rows were laid out for
    int m_closePressedPage = -1;    // page whose close button the left button went down on

    wxDECLARE_DYNAMIC_CLASS(zvMDIClientWindow);
    wxDECLARE_EVENT_TABLE();
};

// Settings of the tab row (section "Settings"), read when needed: through
// their member when the settings table has a row, else the settings file.
namespace zvTabSettings {
int ReadInt(const wxString& key, int def);
bool ReadFlag(const wxString& key, bool def);
// Stored in the settings object; written out with the other settings.
void WriteInt(const wxString& key, int value);
}  // namespace zvTabSettings
