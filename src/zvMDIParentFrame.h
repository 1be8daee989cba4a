// The multiple-document parent frame, base of the main frame: its client
// area is the document tab notebook. Unlike the stock frame it offers
// commands to the document manager (and so to the current view) before its
// own tables instead of to the active document window, keeps the document
// windows in the order they were last used for Ctrl+Tab cycling, and owns
// the tab layout, sorting, tab menu and double-click close.
#pragma once

#include <wx/aui/auibook.h>
#include <wx/aui/tabmdi.h>

#include <list>
#include <memory>

#include "QRLThemes/qrlAui.h"
#include "zvMDIClientWindow.h"

class wxDocManager;
class wxMenu;

// Destroyed after the frame part of zvMDIParentFrame: gives back the
// application object that a frame hides from the toolkit's frame destructor
// in programs without a GUI application object (headless tests use frames
// without windows as event handlers; the toolkit would call GUI-application
// methods on their console application object).
struct zvConsoleAppRestorer {
    ~zvConsoleAppRestorer();
};

class zvMDIParentFrame : public zvConsoleAppRestorer, public qrlThemes::qrlAuiMDIParentFrame {
public:
    // Makes no window; Create does.
    zvMDIParentFrame();
    ~zvMDIParentFrame() override;

    bool Create(wxDocManager* manager, wxWindow* parent, wxWindowID id, const wxString& title,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxDEFAULT_FRAME_STYLE, const wxString& name = "frame");
    // The same with the document manager of the process.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxDEFAULT_FRAME_STYLE,
                const wxString& name = "frame");
    bool Destroy() override;

    bool ProcessEvent(wxEvent& event) override;
    zvMDIClientWindow* OnCreateClient() override;
    zvMDIClientWindow* GetDocumentNotebook() const;
    wxDocManager* GetDocManagerPointer() const { return m_docManager; }

    // ---- document windows in the order of their last use ----
    void AddToRecentList(wxAuiMDIChildFrame* child);
    void RemoveFromRecentList(wxAuiMDIChildFrame* child);
    const std::list<wxAuiMDIChildFrame*>& GetRecentChildList() const { return m_recentChildren; }
    wxAuiMDIChildFrame* GetCycleCursor() const { return m_cycleCursor; }
    // Called with every key-down and key-up event while this frame is the
    // current main frame, before anything else handles it.
    void TrackTabSwitchKeys(wxEvent& event);

    // Puts the new child frame into the tab of the old window (same place
    // and caption); false without a notebook or when the old window has no tab.
    bool ReplaceDocumentWindow(wxWindow* oldWindow, wxWindow* newChild);

    // ---- tab row ----
    // The notebook's style word from "FileTabsRowState" and "FileTabsOrientation".
    static long ComputeTabStyleWord(int rowState, int orientation);
    void ApplyTabLayout();
    // The tab context menu for the tab at index (steps before it pops up);
    // the caller owns the menu.
    wxMenu* CreateTabMenu(int index);

    // Command handlers; the script host calls the window ones directly.
    void OnFileTabsLayout(wxCommandEvent& event);
    void OnSortFileTabs(wxCommandEvent& event);
    void OnNextActiveDocument(wxCommandEvent& event);
    void OnPrevActiveDocument(wxCommandEvent& event);
    void OnNextWindow(wxCommandEvent& event);
    void OnPrevWindow(wxCommandEvent& event);
    void OnUpdateDocumentCycle(wxUpdateUIEvent& event);

    // Notebook notifications (bound with the notebook's id).
    void OnTabPageChanging(wxAuiNotebookEvent& event);
    void OnTabPageChanged(wxAuiNotebookEvent& event);
    void OnTabDoubleClick(wxAuiNotebookEvent& event);
    void OnTabRightUp(wxAuiNotebookEvent& event);

protected:
    bool TryBefore(wxEvent& event) override;

private:
    void OnSize(wxSizeEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnDescendantDestroyed(wxWindowDestroyEvent& event);
    // The next (forward) or previous entry of the recent list after the cursor.
    void CycleRecent(bool forward);

    wxDocManager* m_docManager = nullptr;
    std::list<wxAuiMDIChildFrame*> m_recentChildren;
    bool m_cycling = false;
    wxAuiMDIChildFrame* m_cycleCursor = nullptr;
    int m_tabAtCtrlDown = 0;
    // While the tabs are sorted their page changes are no use of a document.
    bool m_sortingTabs = false;
    // Cleared when this part of the frame is destroyed, for handlers that
    // the toolkit's part of the frame may still run afterwards.
    struct LifeFlag {
        std::shared_ptr<bool> flag = std::make_shared<bool>(true);
        ~LifeFlag() { *flag = false; }
    };
    LifeFlag m_alive;

    wxDECLARE_DYNAMIC_CLASS(zvMDIParentFrame);
    wxDECLARE_EVENT_TABLE();
};
