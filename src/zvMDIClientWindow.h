// The document tab notebook: the client area of the parent frame, one tab
// per document window. Beyond the stock notebook it reports a double click
// on a tab with the tab's index, puts another window into an existing tab,
// takes a document window out of the tab row while keeping it, picks the
// tab to the left after a close when asked to, and selects the tab of an
// editing pane that gets the focus.
#pragma once

#include <wx/aui/auibook.h>
#include <wx/aui/tabmdi.h>

// A double click on a tab; the event's selection is the tab's index.
wxDECLARE_EVENT(zvEVT_AUINOTEBOOK_TAB_DCLICK, wxAuiNotebookEvent);

// Options of this notebook beyond the library's: tab rows that wrap
// (shown as one row for now) and one without a meaning of its own. Neither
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

private:
    void OnChildFocus(wxChildFocusEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnOwnPageChanged(wxAuiNotebookEvent& event);
    void OnTabRowDoubleClick(wxMouseEvent& event);

    int m_removedPageIndex = -1;
    long m_styleWord = 0;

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
