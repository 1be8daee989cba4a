// The main frame. Only the least of it exists yet: a top-level frame with an
// empty client area that registers itself with the application, closes its
// documents when it closes, and what the document model calls.
#pragma once

#include <wx/event.h>
#include <wx/frame.h>
#include <wx/string.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <vector>

#include "threads/AbortableWindow.h"
#include "zvLineIndex.h"
#include "zvMDIParentFrame.h"

class zvDocument;
class zvView;
class zvContentParserThread;
class wxAuiManagerEvent;
class wxAuiToolBarEvent;
class wxListEvent;
class wxProcessEvent;
class wxStatusBar;
class wxMenu;

// The document's request to the content parser (ContentParseRequest).
using zvParseRequest = ContentParseRequest;

// Tests only: sees the requests that reach a frame.
class zvMainTestRecorder {
public:
    virtual ~zvMainTestRecorder() = default;
    virtual void ContentParsing(const zvParseRequest&) {}
    virtual void CodeFolding(zvDocument*, bool) {}
    virtual void FoldingChange(zvView*) {}
    virtual void PreviewChange(zvView*) {}
};

class ZvxApp;
class zvMain;
class zvMDIChildFrame;
class zvPlacesPanel;

// The program-wide JSON options (see SyncJsonOptions).
struct zvJsonOptions {
    bool autoParse = true;
    bool strictParse = true;
    bool autoParseOnSave = true;
    int autoParseThreshold = 200;
};
zvJsonOptions& GetJsonOptions();
// true: settings -> program-wide options; false: back into the settings.
void SyncJsonOptions(bool fromSettings);
// Changes the process's working folder; false for null or empty text.
bool ChangeWorkingDirectory(const wchar_t* path);

// A main frame's entry in the application's list; it leaves the list when
// the frame is destroyed.
class zvMainListEntry {
public:
    zvMainListEntry() = default;
    zvMainListEntry(const zvMainListEntry&) = delete;
    zvMainListEntry& operator=(const zvMainListEntry&) = delete;
    ~zvMainListEntry() { Leave(); }
    void Set(ZvxApp* app, std::list<zvMain*>::iterator entry)
    {
        m_app = app;
        m_entry = entry;
    }
    bool IsListed() const { return m_app != nullptr; }
    // Erases the entry from its list (once).
    void Leave();

private:
    ZvxApp* m_app = nullptr;
    std::list<zvMain*>::iterator m_entry;
};

// The status bar's texts: a document flag and one text per field. The
// frame keeps the current texts and the ones last shown.
struct StatusTexts {
    enum Field { Message = 0, Position, Carets, Terminator, Encoding, Language, Modified, Size, Insert, ReadOnly, Caps,
                 FieldCount };
    bool document = false;
    wxString text[FieldCount];
    bool operator==(const StatusTexts& other) const
    {
        if (document != other.document)
            return false;
        for (int i = 0; i < FieldCount; ++i)
            if (text[i] != other.text[i])
                return false;
        return true;
    }
    bool operator!=(const StatusTexts& other) const { return !(*this == other); }
};

class zvMain : public zvMDIParentFrame {
public:
    // A frame without a window (tests use it as the content parser's event
    // handler); it joins no frame list.
    zvMain();
    // The main frame: makes the window and appends itself to the
    // application's list of main frames.
    zvMain(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
           long style);
    ~zvMain() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                const wxSize& size, long style);
    // Completes the window set-up; raises the frame when asked to by the
    // command line.
    void InitializeWindow();
    void ApplyTheme() {}
    // The frame has no workspace notebook yet: nothing to select.
    void SelectWorkspacePage(int /*page*/) {}
    zvPlacesPanel* GetPlacesPanel() const { return nullptr; }

    // ---- frame list, numbering, closing ----
    int GetFrameNumber() const { return m_frameNumber; }
    void SetFrameNumber(int number) { m_frameNumber = number; }
    bool IsClosing() const { return m_isClosing; }
    bool IsCloseHandlerRunning() const { return m_closeHandlerRunning; }
    bool IsAppActive() const { return m_appActive; }
    void SetAppActive(bool active) { m_appActive = active; }
    // Releases the frame's registrations with the document manager before it
    // leaves the list.
    void CloseCleanup() { ForgetHistoryMenus(); }
    // The entry of this frame in the application's list (kept so the frame
    // leaves the list without a search).
    zvMainListEntry& GetListEntry() { return m_listEntry; }
    // The document window that is active in this frame, or null.
    zvMDIChildFrame* GetActiveDocumentWindow() const;
    // Starts the Git check on activation (no Git integration yet).
    void CheckGitOnActivation() {}

    // ---- commands the application hands to the frame ----
    bool NewCustomFile();
    bool OpenRecentFile(size_t index);
    bool OpenRecentRemoteFile(size_t index);
    bool ShowAccountManager() { return true; }
    bool ShowRemoteBrowser() { return true; }
    bool ShowRemoteFileDialog() { return true; }
    // The Preferences dialog is the application's (the command goes on to it).
    void ShowPreferences(wxCommandEvent& event) { event.Skip(); }
    bool OpenRemoteFile(const wxString& path);
    void OpenHelpTopic(const wxString& /*topic*/, wxWindow* /*window*/) {}

    // ---- content parser (DocView/zvMainContentParser.cpp) ----
    // Creation step: makes the frame's content-parser thread and runs it.
    // False when the thread could not be made or started.
    bool CreateContentParser();
    // Close step: nothing more reaches the frame from the thread, which is
    // told to exit (running parse stopped, queued ones dropped) and
    // forgotten; notifications already queued are handled and freed.
    void CloseContentParser();
    // Queues a parse of the request's working file unless one for the same
    // path is queued or running; a parse of another file is cancelled first.
    void StartContentParser(const ContentParseRequest& request);
    // Command-done notification of a content parse: applies a valid index to
    // the document whose working file it describes, when the file is still
    // as it was indexed; an index of an older generation of the document is
    // dropped and asked for again.
    void OnContentParserDone(wxCommandEvent& event);
    zvContentParserThread* GetContentParserThread() const { return m_contentParser; }
    // The frame's own id (a UUID made at construction), owner of its commands.
    const wxString& GetFrameId() const { return m_frameId; }
    // Path of a working file -> key of the parse queued or running for it.
    const std::map<wxString, wxString>& GetActiveParses() const { return m_activeParses; }
    // The last progress notification of a parse: bytes scanned and total.
    int64_t GetParseProgressDone() const { return m_parseDone; }
    int64_t GetParseProgressTotal() const { return m_parseTotal; }

    void RequestContentParsing(const zvParseRequest& request)
    {
        if (m_testRecorder)
            m_testRecorder->ContentParsing(request);
        StartContentParser(request);
    }
    // Asks the folding thread for the document's folds; usePanes: the panes
    // may hold edits not yet in the working file (mainFolding.cpp).
    void RequestCodeFolding(zvDocument* doc, bool usePanes = false);
    // The frame's code-folding thread: made and run with the frame, ended
    // (asked to exit and waited for) when it closes.
    bool CreateCodeFoldingThread();
    void CloseCodeFoldingThread();
    class zvCodeFoldingThread* GetCodeFoldingThread() const { return m_foldingThread; }
    // Moves a finished result into its document and refreshes its panes.
    void OnCodeFoldingDone(wxCommandEvent& event);
    // Returns once the folding thread no longer reads the control's text.
    void AbortCodeFoldingFor(class zvTextCtrl* ctrl);
    // An edit that kept the line count: folding and live preview follow
    // once the typing pauses.
    void NoteFoldingChange(zvView* view)
    {
        if (m_testRecorder)
            m_testRecorder->FoldingChange(view);
        NoteViewChanged(view);
    }
    void NotePreviewChange(zvView* view)
    {
        if (m_testRecorder)
            m_testRecorder->PreviewChange(view);
        NotePreviewChanged(view);
    }

    // Asked by the document's open, save and close code.
    bool DecryptFile(const wxString& /*path*/, bool /*flag*/) { return false; }
    // Clean-up after a view closed (view null: a document closed).
    void OnViewClosed(zvView* view, bool flag = false);
    // The code-folding worker drops a parse of this control.
    void ForgetFoldingControl(class zvTextCtrl* ctrl) { AbortCodeFoldingFor(ctrl); }
    void UpdateXmlView(zvDocument* /*doc*/, bool /*a*/ = false, bool /*b*/ = false) {}
    void UpdateJsonView(zvDocument* /*doc*/, bool /*a*/ = false, bool /*b*/ = false) {}
    void UpdateGitStatus(const wxString& /*path*/, int /*flags*/ = 0) {}
    void RefreshFunctionList() {}
    bool IsIconized() const { return false; }
    void RequestUserAttention(int /*flags*/) {}
    class zvSpellChecker* GetSpellChecker() const { return nullptr; }

    zvMainTestRecorder* m_testRecorder = nullptr;

    // ==== SECTION MENUS (mainMenu.cpp): the menu bar built from its definition ====
    // Throws the menu bar away and builds it anew from the application's
    // menu-bar definition; none when the definition is empty.
    void RebuildMenuBar();
    // A menu from a node list (null: an empty menu); never null.
    class wxMenu* BuildMenu(const std::vector<struct MenuStruct*>* nodes);
    // Unregisters this frame's menus from the recent lists.
    void ForgetHistoryMenus();
    // Regenerate the theme list after "Manage Themes..." and the global
    // template list after "Modify Templates...".
    void UpdateThemesMenu();
    void UpdateTemplatesMenu();
    void UpdatePreviewStyleMenu(zvView* view);
    void UncheckClipboardMenuItems(class wxMenu* menu);
    void SaveScriptList();
    // Lists put in place of the placeholders of the definition.
    void FillToolbarsMenu(class wxMenu* menu);
    void FillViewAsMenu(class wxMenu* menu, int32_t language);
    void FillScriptsMenu(class wxMenu* menu);
    class wxMenuBar* GetBuiltMenuBar() const { return m_builtMenuBar; }
    class wxMenu* GetToolbarsMenu() const { return m_toolbarsMenu; }
    class wxMenu* GetViewAsMenu() const { return m_viewAsMenu; }
    const std::vector<class wxMenu*>& GetRecentFileMenus() const { return m_recentFileMenus; }
    // The View As list takes ids from 30700 up and must stay below the
    // toolbar list at 30760: 59 languages and "&No Highlighting" at most.
    static constexpr int32_t kViewAsMaxLanguages = 59;
    // ==== END SECTION MENUS ====

    // ==== SECTION DOCK (mainDock.cpp): dockable windows and the pane layout ====
    // The frame's docking manager: every pane and toolbar is found in it by name.
    wxAuiManager& GetAuiManager() { return m_dock.Get(); }
    wxAuiDockArt* GetDockArt() { return m_dock.Get().GetArtProvider(); }
    void UpdateDocking() { m_dock.Get().Update(); }
    // Windows of the output, open-documents and template panes (each its
    // panel's own unit makes it; a plain panel until then).
    wxWindow* CreateOutputPane(wxWindow* parent);
    wxWindow* CreateOpenDocsPane(wxWindow* parent);
    wxWindow* CreateTemplatePane(wxWindow* parent);

    // ---- the windows of the panes (CreateDockableWindows makes them) ----
    // One row of the Script List: name, hot key, chord, path, an unused
    // text, description and UID.
    struct ScriptListRecord {
        wxString name, hotKey, chord, path, unused, description, uid;
    };
    // Default shortcut text of the current key-mapping scheme -> command id.
    using ShortcutCommandMap = std::map<wxString, int32_t>;
    // Fills the (empty) Script List from the "Scripting" settings and
    // rebuilds the shortcut map.
    void InitializeScriptList();
    // The row text of a script: its name, then its hot key and chord in brackets.
    static wxString ScriptRowLabel(const wxString& name, const wxString& hotKey, const wxString& chord);
    // Empties the macro list and refills it from the loaded macro file.
    void RefreshMacroList();
    // Adds the remote tree as the File View's "Remote" page / removes it.
    void CreateRemoteView();
    void RemoveRemoteView();
    class wxListCtrl* GetScriptList() const { return m_scriptList; }
    class wxListCtrl* GetMacroList() const { return m_macroList; }
    class wxListCtrl* GetToolProcessList() const { return m_toolProcessList; }
    class wxAuiNotebook* GetFileViewNotebook() const { return m_fileView; }
    class zvFunctionListWindow* GetFunctionListWindow() const { return m_functionList; }
    class BkMrkList* GetBookmarkList() const { return m_bookmarkList; }
    class CGitLog* GetGitShellPanel() const { return m_gitShell; }
    class CGitBranchManager* GetGitBranchManagerPanel() const { return m_gitBranchManager; }
    class zvTreeCtrl* GetProjectTree() const { return m_projectTree; }
    const ShortcutCommandMap& GetShortcutCommandMap() const { return m_shortcutCommandMap; }

    // ---- pane visibility ----
    // A pane counts as shown when it has a window and is not hidden. Names
    // that match no pane are harmless everywhere.
    bool IsPaneShown(const wxString& name);
    // Collapsed at a frame edge. The stock docking library has no auto-hide
    // bars: such a pane is kept hidden with this state bit until it is
    // brought out, which docks it again.
    static constexpr unsigned kPaneAutoHidden = 0x40000;
    bool IsPaneAutoHidden(const wxString& name);
    void ShowAutoHidePane(const wxString& name);
    // Stores / restores the pane's layout in the volatile settings
    // ("Dockable Windows", key = pane name); loading does not update.
    void SavePaneState(const wxString& name);
    void LoadPaneState(const wxString& name);
    void TogglePane(const wxString& name, bool makeDockable);
    void TogglePaneAndFocus(const wxString& name, bool makeDockable);
    void ShowOutputWindow(bool show);
    void UpdatePaneCheck(wxUpdateUIEvent& event, const wxString& name);
    void ResetGitPanes(bool apply);
    bool IsFunctionListShown();
    void ClearFunctionListIfShown();
    class JSONManager* GetJsonManager() const { return m_jsonManager; }
    bool IsJsonManagerShown();
    void SelectBookmarkInList(zvDocument* doc, int64_t line);
    void RefreshBookmarkList();
    // The File View on its Places page, and the folder the Places tree
    // starts at.
    void ShowPlacesPage();
    void SetPlacesRoot(const wxString& folder);
    void ClearPlacesRoot();
    const wxString& GetPlacesRoot() const { return m_placesRoot; }

    // ---- the layout of all panes ----
    // The layout a frame starts with when none was saved.
    static wxString GetDefaultPerspective();
    // A stored layout / pane text in the form the docking library reads:
    // keys it does not know of the auto-hide sizes dropped; false for text
    // it cannot read safely (unknown keys, numbers that are not numbers).
    static bool SanitizePerspective(const wxString& text, wxString& usable);
    static bool SanitizePaneInfo(const wxString& text, wxString& usable, wxString* name = nullptr);
    // Loads a layout and keeps the document area in the centre; false (and
    // nothing changed) when the text is not usable.
    bool ApplyPerspective(const wxString& text);
    // Writes the current layout to "FramesPerspectiveNew".
    void SaveLayout();
    // Back to the default layout.
    void ResetPaneLayout();
    // ==== END SECTION DOCK ====

    // ==== SECTION BARS (mainToolbars.cpp, mainTools.cpp, mainFilters.cpp): toolbars, tool menus, file-dialog filters ====
    // ---- toolbars (mainToolbars.cpp) ----
    // The docking manager that manages this frame, or null.
    class wxAuiManager* GetToolbarDockManager() const;
    // The tool bar of the pane "Main", or null.
    class wxAuiToolBar* GetMainToolBar() const;
    // Builds (or rebuilds) the main toolbar; iconTextState: 0 icon and text,
    // 1 icon only, 2 text only.
    void CreateMainToolBar(int iconTextState);
    void CreateToolbars();
    void RemoveToolbars();
    void RebuildToolbars();
    // Rebuilds, then gives every pane back its visibility and place.
    void RebuildToolbarsKeepLayout();
    // Removes the first tool bar child window of that window name.
    void RemoveToolbarWindow(const wxString& name);
    // Toolbar name -> definition: the application's set plus this frame's
    // project tools under the translated "Project Tools".
    std::map<wxString, struct ToolbarDef*> GetToolbarDefinitions() const;
    // The set's names in name order, then "Project Tools" when the frame has
    // project tools.
    std::vector<wxString> GetToolbarNames() const;
    void FillToolbar(class wxAuiToolBar* toolbar, struct ToolbarDef* definition, bool bitmaps);
    void SetupToolbarPane(class wxAuiPaneInfo& pane, bool mainStrip);
    // imageKind 0 normal, 1 disabled; the size follows the icon setting of
    // the tool bar of that window name.
    class wxImageList* GetToolbarImageList(int imageKind, const wxString& windowName) const;
    // Stores the main toolbar's style and rebuilds it, showing it again when
    // it was shown.
    void ApplyToolbarIconTextState(int state);
    // Stores the icon size of every toolbar and rebuilds them in place.
    void ApplyLargeToolbarIcons(bool large);
    // The tools menu and every toolbar built anew.
    void RefreshToolsMenuAndToolbar();
    static bool GetLargeToolbarIconsSetting();
    static int GetToolbarIconTextState();
    // A tool's own picture of that size from its bitmap path (PNG or ICO);
    // false leaves the picture as it was.
    static bool LoadToolPicture(const wxString& path, int size, class wxBitmap& picture);

    // ---- tool menus (mainTools.cpp) ----
    void UpdateToolsMenu();
    void AppendToolMenuItem(struct MenuStruct* node, class wxMenu* menu);
    void InstallProjectTools();
    // The frame holds the given tools from now on (the old ones are not
    // freed: the caller handed them over).
    void SetProjectTools(const std::vector<struct UserToolConfig*>& tools);
    void ClearProjectTools();
    const std::vector<struct UserToolConfig*>& GetProjectTools() const { return m_projectTools; }
    struct ToolbarDef* GetProjectToolsDefinition() const { return m_projectToolsDef; }

    // ---- colour entries (mainFilters.cpp) ----
    void LoadColors();
    void SaveColors();
    void SetWindowColors();
    void SetColorValue(int entry, uint32_t value);
    void SetColorExtra(int entry, uint32_t value);
    // ==== END SECTION BARS ====

    // ==== SECTION PANELS (mainOutput.cpp, mainPanels.cpp, mainTitle.cpp): output window, open-documents and template panels, frame title ====
    // ---- output window (mainOutput.cpp) ----
    class zvOutputNotebook* GetOutputNotebook() const { return m_outputNotebook; }
    // Shows the hidden "Output Window" pane, then appends the text (split
    // into lines) to the active output list; the record is taken over.
    void WriteOutput(const wxString& text, struct OUTWINSTRUCT* record = nullptr);
    // True when the list still holds lines afterwards.
    bool ClearOutputWindow();
    // Every line with CR LF after it / the selected lines joined by LF, onto
    // the active clipboard; true when the text was empty.
    bool CopyOutputToClipboard();
    bool CopySelectedOutputToClipboard();
    wxString GetOutputText() const;
    wxString GetSelectedOutputText() const;
    // The context menu of the output lists; none while the list is empty.
    class wxMenu* CreateOutputContextMenu() const;
    // Runs a choice of that menu; false for another id.
    bool RunOutputMenuCommand(int id);
    void ShowOutputContextMenu();
    void OnOutputRightUp(class wxMouseEvent& event);
    // Acts on a batch of output lines by its flags and frees it.
    void HandleOutputBatch(struct OUTWINBATCH* batch);

    // ---- open-documents panel (mainPanels.cpp) ----
    class zvOpenDocCtrl* GetOpenDocsPanel() const { return m_openDocsPanel; }
    class wxTreeCtrl* GetOpenDocsTree() const;
    // The item of the view, added (selected, list re-sorted) when missing.
    class wxTreeItemId AddOpenDocumentItem(class wxView* view);
    wxString GetOpenDocumentLabel(class wxView* view) const;
    // Relabels every item and re-sorts them.
    void RefreshOpenDocumentsPanel();
    // Selects the view's item and deselects every other; none when absent.
    class wxTreeItemId SelectOpenDocumentItem(class wxView* view);
    void RemoveOpenDocumentItem(class wxView* view);

    // ---- template list (mainPanels.cpp) ----
    class wxTreeCtrl* GetTemplateTree() const { return m_templateTree; }
    // Rebuilds the tree for the view's language (none: no language).
    void FillTemplateTree(zvView* view);
    class wxTreeItemId AddTemplateNode(const class wxTreeItemId& parent, class TemplateGroup* group);
    class wxTreeItemId AddTemplateNode(const class wxTreeItemId& parent, class TemplateData* data);
    // Inserts the item's template into the current view over its selection.
    void InsertTemplateFromTree(const class wxTreeItemId& item);

    // ---- title and active-document changes (mainTitle.cpp) ----
    void UpdateTitle(zvView* view = nullptr);
    // The title as shown: the administrator marker in front when running
    // as root.
    wxString MakeWindowTitle(const wxString& title) const;
    // "[name] - Zavrine" with the project's name in front when there is one.
    static wxString ComposeTitle(const wxString& documentName, const wxString& projectName);
    // The name of the frame's project for the title; empty without one.
    wxString GetProjectTitleName() const { return wxString(); }
    void OnDocumentTitleChanged(zvView* view, class wxWindow* window, const wxString& title);
    void UpdateAllSettings();
    void OnActiveViewChanged(zvView* view, zvMDIChildFrame* window);
    void OnNotebookPageChanged(class wxAuiNotebookEvent& event);
    // Set while the open files of the last run are restored (page changes
    // then change nothing; the restore activates the last window itself).
    void SetRestoringOpenFiles(bool on) { m_restoringOpenFiles = on; }
    bool IsRestoringOpenFiles() const { return m_restoringOpenFiles; }
    // ==== END SECTION PANELS ====

    // ==== SECTION IDLE (mainIdle.cpp, mainNotify.cpp, mainAutoSave.cpp, mainRemote.cpp, mainEventTypes.h): idle work, worker notifications, autosave, remote results ====
    // Idle step: open files changed outside the program are reloaded or the
    // user is asked, as the settings say. Runs at most once per interval:
    // each run looks at every open file on disk.
    void CheckOutsideChanges();
    // The least time between two outside-change checks (tests set 0).
    void SetOutsideChangeInterval(int64_t milliseconds) { m_outsideCheckIntervalNs = milliseconds * 1000000; }
    // A document changed on disk: an unmodified one is reloaded without a
    // question unless ask; a modified one never without the user's yes.
    void ReactToOutsideChange(zvDocument* doc, bool ask);
    // Time stamps of a view's last edit for the debounced code folding and
    // live preview that the idle handler fires about a second later.
    void NoteViewChanged(zvView* view);
    void NotePreviewChanged(zvView* view);
    bool IsFoldingPending(const zvView* view) const;
    bool IsPreviewPending(const zvView* view) const;
    // Quiet time after the last edit before folding or preview run.
    static constexpr int64_t kDebounceIntervalNs = 1000999999;
    // Autosave timer tick work: saves the modified documents the settings allow.
    void AutoSaveDocuments();
    // Worker threads of this frame by id: false while running, true once ended.
    const std::map<wxString, bool>& GetThreadStates() const { return m_threadStates; }
    // Remote-files results: a finished download (13014) and upload (13015).
    void OnRemoteFileDownloaded(wxCommandEvent& event);
    void OnRemoteFileUploaded(wxCommandEvent& event);
    // ==== END SECTION IDLE ====

    // ==== SECTION FIND (mainFind.cpp): find dispatch, find and tag commands ====
    // Opens the find dialogs for a mode (zvFindMode in mainFind.h): the hex
    // dialog for find and replace in a hex-mode view, the text dialog on the
    // mode's page otherwise; 999 hides both. With useText the find engine
    // settles the initial search text from text or the view's selection.
    void RunFind(int mode, bool useText, const wxString& text);
    // The frame's find engine, made on first use.
    class zvFindReplace* GetFindEngine();
    // The frame's running search in files, or null.
    class zvThreadedFindReplace* GetFindInFilesJob() const { return m_findState.job; }
    // The end notification of the search in files: waits for its thread,
    // frees the job and forgets it, so that the next request starts anew.
    void EndFindInFilesJob();
    // Builds a search request for the Find Next and Previous commands and
    // has this frame handle it at once.
    void SendFindRequest(int32_t scope, bool select);
    // ==== END SECTION FIND ====

    // ==== SECTION FRAME (mainFrame.cpp, mainEvents.cpp, mainStatus.cpp, mainPanes.cpp) ====
    // ---- lifetime and frame-level services ----
    bool Destroy() override;
    void SetTitle(const wxString& title) override;
    bool IsClosed() const { return m_closed; }
    bool IsCloseDeferred() const { return m_closeDeferred; }
    bool IsInitialized() const { return m_initialized; }
    void SetScriptStatusOutput(bool on) { m_scriptStatusOutput = on; }
    bool GetScriptStatusOutput() const { return m_scriptStatusOutput; }
    int GetBusyCount() const { return m_busyCount; }
    void SetBusyCount(int count) { m_busyCount = count; }
    // The File View comes with the docking panes: nothing to select yet.
    void SelectFileViewPage(int page) { SelectWorkspacePage(page); }
    // The window rectangle and the active project under this frame's index
    // in the application's frame list ("State", "State1".."State9").
    void SaveWindowState(const wxRect& rect);
    wxRect GetSavedWindowState() const;
    wxString GetSavedActiveProject() const;
    // Index of the frame in the application's list, -1 when not listed.
    long GetFrameListIndex() const;
    static bool IsRunningAsRoot();
    static bool IsNavigationKey(int keyCode);
    // The autosave period in milliseconds for a setting in minutes; never 0
    // or below (a timer of period 0 would fire on every loop iteration).
    static int AutoSavePeriodMs(int64_t minutes);
    wxTimer& GetAutoSaveTimer() { return m_autosaveTimer; }
    // Colour entries: value and first value of each, defaults until loaded.
    static const int ColorEntryCount = 17;
    uint32_t GetColorValue(int entry) const;
    uint32_t GetColorExtra(int entry) const;

    // ---- active document and view ----
    zvDocument* GetActiveDocument() const;
    zvView* GetActiveView() const;
    void FocusActiveEditor();
    // Saves the open document of that file to its own name; false when
    // there is no document manager or the save failed.
    bool SaveOpenDocumentByPath(const wxString& path);
    // Closes every document window of that file in every main frame.
    bool CloseDocumentByPath(const wxString& path);

    // ---- closing ----
    // Closes the frame's documents from the last window to the first; false
    // when one refused (the ones before it stay open).
    bool CloseAllDocuments(bool force);
    static void SetActiveProjectSetting(long index, const wxString& path);

    // ---- status bar (mainStatus.cpp) ----
    wxStatusBar* GetZvStatusBar() const { return m_statusBar; }
    // Recomputes the current status texts for the view (null: none); the
    // idle handler shows them when they changed.
    void UpdateStatusBar(zvView* view);
    void ApplyStatusTexts(const StatusTexts& texts);
    void LayoutStatusBar(bool show);
    void SetStatusMessage(const wxString& text);
    void ResetStatusMessage();
    void ShowStatusText(int field, const wxString& text, bool refresh);
    void BuildStatusEncodingMenu(wxMenu* menu);
    const StatusTexts& GetStatusTexts() const { return m_statusTexts; }
    const StatusTexts& GetShownStatusTexts() const { return m_shownStatusTexts; }
    // The widths the bar's fields get for the texts (fields 4 and 5 add the
    // width of their button).
    static std::vector<int> ComputeStatusWidths(const StatusTexts& texts, const std::function<int(const wxString&)>& measure,
                                                int buttonWidth);

    // Puts the default colours into every colour entry.
    void LoadDefaultColors();
    // Makes the status bar with its 11 fields and its four buttons.
    void CreateStatusBarControls();

    // ---- later steps of the frame's set-up, least for now (mainLater.cpp) ----
    void CreateDockableWindows();
    void LoadPerspective();
    // A (document, offset) pair for the back and forward history.
    void RecordNavigationPosition(class zvView* view, int64_t offset, bool mayUpdate, bool keep, int kind,
                                  bool alwaysUpdate);
    // The open project's tag file; false when no project names one.
    bool GetProjectTagFile(wxString& path);
    // 0 hides the document map of the frame's editors; else shows it.
    void ShowDocumentMaps(int show);

    // ---- event table handlers ----
    void OnActivateViewFrame(wxCommandEvent& event);
    void OnAsciiTable(wxCommandEvent& event);
    void OnBack(wxCommandEvent& event);
    void OnBrowserRefresh(wxCommandEvent& event);
    void OnBusyCursorMessage(wxCommandEvent& event);
    void OnBusyLevelMessage(wxCommandEvent& event);
    void OnCfgProjTools(wxCommandEvent& event);
    void OnCfgTools(wxCommandEvent& event);
    void OnChangeOpenFilePathToThisFilePath(wxCommandEvent& event);
    void OnChangePlacesToThisFilePath(wxCommandEvent& event);
    void OnCharUnderCursor(wxCommandEvent& event);
    void OnCheckFileChanged(wxCommandEvent& event);
    void OnChooseColumnFont(wxCommandEvent& event);
    void OnChooseFont(wxCommandEvent& event);
    void OnChooseHexFont(wxCommandEvent& event);
    void OnChoosePrintFont(wxCommandEvent& event);
    void OnColumnMarkersNoScroll(wxCommandEvent& event);
    void OnColumnMarkersSet(wxCommandEvent& event);
    void OnColumnMarkersShow(wxCommandEvent& event);
    void OnCompareAction(wxCommandEvent& event);
    void OnCompareFiles(wxCommandEvent& event);
    void OnConfigurePopupMenus(wxCommandEvent& event);
    void OnConvertEncoding(wxCommandEvent& event);
    void OnConvertLineEnds(wxCommandEvent& event);
    void OnCtagEvent(wxCommandEvent& event);
    void OnCtagOpenFile(wxCommandEvent& event);
    void OnDecryptFile(wxCommandEvent& event);
    void OnDispTemplate(wxCommandEvent& event);
    void OnDisplayDocumentMap(wxCommandEvent& event);
    void OnDisplayLineNum(wxCommandEvent& event);
    void OnDisplayRuler(wxCommandEvent& event);
    void OnEditMacro(wxCommandEvent& event);
    void OnEditTimeDate(wxCommandEvent& event);
    void OnEnableBranchManagerMessage(wxCommandEvent& event);
    void OnEncryptFile(wxCommandEvent& event);
    void OnExecuteRequest(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnFavoriteFiles(wxCommandEvent& event);
    void OnFavoritesEvent(wxCommandEvent& event);
    void OnFileCompareFiles(wxCommandEvent& event);
    void OnFileDelete(wxCommandEvent& event);
    void OnFileNewCustom(wxCommandEvent& event);
    void OnFileNewWindow(wxCommandEvent& event);
    void OnFilePrint(wxCommandEvent& event);
    void OnFilePrintAll(wxCommandEvent& event);
    void OnFilePrintPreview(wxCommandEvent& event);
    void OnFileQuickOpen(wxCommandEvent& event);
    void OnFileSaveAll(wxCommandEvent& event);
    void OnFind(wxCommandEvent& event);
    void OnFindInFiles(wxCommandEvent& event);
    void OnFindNext(wxCommandEvent& event);
    void OnFindNextSelect(wxCommandEvent& event);
    void OnFindPrev(wxCommandEvent& event);
    void OnFindPrevSelect(wxCommandEvent& event);
    void OnFoldingResult(wxCommandEvent& event);
    void OnFontMinus(wxCommandEvent& event);
    void OnFontPlus(wxCommandEvent& event);
    void OnForward(wxCommandEvent& event);
    void OnGitAdd(wxCommandEvent& event);
    void OnGitAddAll(wxCommandEvent& event);
    void OnGitBlame(wxCommandEvent& event);
    void OnGitCommit(wxCommandEvent& event);
    void OnGitCommitAll(wxCommandEvent& event);
    void OnGitDialogRequest(wxCommandEvent& event);
    void OnGitLogStartMessage(wxCommandEvent& event);
    void OnGitOpenFile(wxCommandEvent& event);
    void OnGitOutput(wxCommandEvent& event);
    void OnGitPull(wxCommandEvent& event);
    void OnGitPush(wxCommandEvent& event);
    void OnGitRepositoryFound(wxCommandEvent& event);
    void OnGitRepositoryRecord(wxCommandEvent& event);
    void OnGitRepositoryStore(wxCommandEvent& event);
    void OnGitRunCommand(wxCommandEvent& event);
    void OnGitShellAddRepository(wxCommandEvent& event);
    void OnGitShellUpdate(wxCommandEvent& event);
    void OnGitStartup(wxCommandEvent& event);
    void OnGitStash(wxCommandEvent& event);
    void OnGitStatusText(wxCommandEvent& event);
    void OnHelpContents(wxCommandEvent& event);
    void OnHelpForums(wxCommandEvent& event);
    void OnHelpOnline(wxCommandEvent& event);
    void OnHelpShowWelcomePage(wxCommandEvent& event);
    void OnHtmlEncodeDecode(wxCommandEvent& event);
    void OnHtmlText2Html(wxCommandEvent& event);
    void OnIndicatorOvr(wxCommandEvent& event);
    void OnInsertGlobalTemplate(wxCommandEvent& event);
    void OnJsonReformat(wxCommandEvent& event);
    void OnKillToolProcess(wxCommandEvent& event);
    void OnLargeIcons(wxCommandEvent& event);
    void OnLayoutTheme(wxCommandEvent& event);
    void OnLivePreviewRightClick(wxCommandEvent& event);
    void OnMacroDeleteAll(wxCommandEvent& event);
    void OnMacroLoad(wxCommandEvent& event);
    void OnMacroLoadAppend(wxCommandEvent& event);
    void OnMacroModify(wxCommandEvent& event);
    void OnMacroPlay(wxCommandEvent& event);
    void OnMacroPlayMultipleTimes(wxCommandEvent& event);
    void OnMacroQuickRecord(wxCommandEvent& event);
    void OnMacroRecord(wxCommandEvent& event);
    void OnMacroSave(wxCommandEvent& event);
    void OnMacroSetAuto(wxCommandEvent& event);
    void OnMacroSetOsLoad(wxCommandEvent& event);
    void OnMacroShowPostRecord(wxCommandEvent& event);
    void OnMacroStopRecording(wxCommandEvent& event);
    void OnMacroWarnNotSave(wxCommandEvent& event);
    void OnMenuCommand(wxCommandEvent& event);
    void OnMirrorDisplayFont(wxCommandEvent& event);
    void OnMsg60046(wxCommandEvent& event);
    void OnMsg60047(wxCommandEvent& event);
    void OnNetAccountEvent(wxCommandEvent& event);
    void OnNetAccountManager(wxCommandEvent& event);
    void OnNetBrowse(wxCommandEvent& event);
    void OnNetLogEvent(wxCommandEvent& event);
    void OnNetOpen(wxCommandEvent& event);
    void OnNetResultAttach(wxCommandEvent& event);
    void OnNetResultUpdate(wxCommandEvent& event);
    void OnNetSaveAs(wxCommandEvent& event);
    void OnNextWindow(wxCommandEvent& event);
    void OnOpenFileEvent(wxCommandEvent& event);
    void OnOpenPreferencesMessage(wxCommandEvent& event);
    void OnOutputLineEvent(wxCommandEvent& event);
    void OnPageSetup(wxCommandEvent& event);
    void OnPlacesLayoutEvent(wxCommandEvent& event);
    void OnPlayActiveScript(wxCommandEvent& event);
    void OnPopupOpenPath(wxCommandEvent& event);
    // The path the editor menu's "Open" entry (20546) was built for.
    void SetPopupOpenPath(const wxString& path) { m_popupOpenPath = path; }
    const wxString& GetPopupOpenPath() const { return m_popupOpenPath; }
    wxString m_popupOpenPath;
    void OnPreferencesEvent(wxCommandEvent& event);
    void OnPreviewCustomStyle(wxCommandEvent& event);
    void OnPreviousWindow(wxCommandEvent& event);
    void OnPrintSetup(wxCommandEvent& event);
    void OnPrjFrame(wxCommandEvent& event);
    void OnProjectAddToProjectFiles(wxCommandEvent& event);
    void OnProjectAddToProjectNewFolder(wxCommandEvent& event);
    void OnProjectAddToProjectNewGroupFolder(wxCommandEvent& event);
    void OnProjectBackup(wxCommandEvent& event);
    void OnProjectCloseProject(wxCommandEvent& event);
    void OnProjectCreateTags(wxCommandEvent& event);
    void OnProjectFiles(wxCommandEvent& event);
    void OnProjectNewProject(wxCommandEvent& event);
    void OnProjectOpenProject(wxCommandEvent& event);
    void OnProjectRestore(wxCommandEvent& event);
    void OnQuickFind(wxCommandEvent& event);
    void OnQuickFindResult(wxCommandEvent& event);
    void OnRecentFile(wxCommandEvent& event);
    void OnRecentProject(wxCommandEvent& event);
    void OnRecentRemoteFile(wxCommandEvent& event);
    void OnRemovePreviewCustomStyle(wxCommandEvent& event);
    void OnReplace(wxCommandEvent& event);
    void OnReplaceInFiles(wxCommandEvent& event);
    void OnRequestFoldingEvent(wxCommandEvent& event);
    void OnRunProjectTool(wxCommandEvent& event);
    void OnRunUserTool(wxCommandEvent& event);
    void OnScripts(wxCommandEvent& event);
    void OnSetClipboardEvent(wxCommandEvent& event);
    void OnShowAllToolbars(wxCommandEvent& event);
    void OnShowGitBranchManagerRequest(wxCommandEvent& event);
    void OnShowGitShellRequest(wxCommandEvent& event);
    void OnShowLineChangeIndicator(wxCommandEvent& event);
    void OnShowLineEnds(wxCommandEvent& event);
    void OnShowPageBreaks(wxCommandEvent& event);
    void OnShowRemoteQueue(wxCommandEvent& event);
    void OnShowSpaces(wxCommandEvent& event);
    void OnSmallIcons(wxCommandEvent& event);
    void OnSortAllFiles(wxCommandEvent& event);
    void OnSortAndMergeAllFiles(wxCommandEvent& event);
    void OnSortFile(wxCommandEvent& event);
    void OnSortOptions(wxCommandEvent& event);
    void OnSplitVertical(wxCommandEvent& event);
    void OnSplitWindow(wxCommandEvent& event);
    void OnStartFindEvent(wxCommandEvent& event);
    void OnStartupComplete(wxCommandEvent& event);
    void OnStatusBarInsert(wxCommandEvent& event);
    void OnStatusBarReadOnly(wxCommandEvent& event);
    void OnStatusBarSyntax(wxCommandEvent& event);
    void OnStatusMessageEvent(wxCommandEvent& event);
    void OnSyncWindows(wxCommandEvent& event);
    void OnTagOptions(wxCommandEvent& event);
    void OnTemplateDelete(wxCommandEvent& event);
    void OnTemplateInsert(wxCommandEvent& event);
    void OnTemplateMoveDown(wxCommandEvent& event);
    void OnTemplateMoveUp(wxCommandEvent& event);
    void OnTemplateOpenFile(wxCommandEvent& event);
    void OnTemplateRename(wxCommandEvent& event);
    void OnTemplateSortAlphabetically(wxCommandEvent& event);
    void OnThreadCommandCancelled(wxCommandEvent& event);
    void OnThreadCommandDone(wxCommandEvent& event);
    void OnThreadCommandStarted(wxCommandEvent& event);
    void OnThreadEnded(wxCommandEvent& event);
    void OnThreadStarted(wxCommandEvent& event);
    void OnToggleGitFileOrder(wxCommandEvent& event);
    void OnToolsGuidGen(wxCommandEvent& event);
    void OnUpdateAllSettingsEvent(wxCommandEvent& event);
    void OnUpdateBranchManagerMessage(wxCommandEvent& event);
    void OnViewAlwaysOnTop(wxCommandEvent& event);
    void OnViewAs(wxCommandEvent& event);
    void OnViewAsLanguage(wxCommandEvent& event);
    void OnViewBookList(wxCommandEvent& event);
    void OnViewClipList(wxCommandEvent& event);
    void OnViewEncoding(wxCommandEvent& event);
    void OnViewFuncList(wxCommandEvent& event);
    void OnViewGitBranchManager(wxCommandEvent& event);
    void OnViewGitShell(wxCommandEvent& event);
    void OnViewJsonManager(wxCommandEvent& event);
    void OnViewLivePreviewAddCustomStyle(wxCommandEvent& event);
    void OnViewLivePreviewStyleDark(wxCommandEvent& event);
    void OnViewLivePreviewStyleDillinger(wxCommandEvent& event);
    void OnViewLivePreviewStyleHighContrast(wxCommandEvent& event);
    void OnViewLivePreviewStyleLight(wxCommandEvent& event);
    void OnViewMacroList(wxCommandEvent& event);
    void OnViewOutputWindow(wxCommandEvent& event);
    void OnViewProcessList(wxCommandEvent& event);
    void OnViewScriptList(wxCommandEvent& event);
    void OnViewSpacingDouble(wxCommandEvent& event);
    void OnViewSpacingNormal(wxCommandEvent& event);
    void OnViewSpacingOneHalf(wxCommandEvent& event);
    void OnViewStatusBar(wxCommandEvent& event);
    void OnViewTagList(wxCommandEvent& event);
    void OnViewTemplateList(wxCommandEvent& event);
    void OnViewThemesManageThemes(wxCommandEvent& event);
    void OnViewToolbar(wxCommandEvent& event);
    void OnViewXmlManager(wxCommandEvent& event);
    void OnViewerRequest(wxCommandEvent& event);
    void OnWebSearch(wxCommandEvent& event);
    void OnWindowNew(wxCommandEvent& event);
    void OnXmlEditLabel(wxCommandEvent& event);
    void ShowStatusEncodingMenu(wxCommandEvent& event);
    void StartJobThreadById(wxCommandEvent& event);
    void OnUpdateAStyle(wxUpdateUIEvent& event);
    void OnUpdateAddPreviewStyle(wxUpdateUIEvent& event);
    void OnUpdateAddProjectFiles(wxUpdateUIEvent& event);
    void OnUpdateAddProjectFolder(wxUpdateUIEvent& event);
    void OnUpdateAddProjectGroupFolder(wxUpdateUIEvent& event);
    void OnUpdateAlwaysOnTop(wxUpdateUIEvent& event);
    void OnUpdateAsciiTable(wxUpdateUIEvent& event);
    void OnUpdateBack(wxUpdateUIEvent& event);
    void OnUpdateBlockComment(wxUpdateUIEvent& event);
    void OnUpdateBookmarkList(wxUpdateUIEvent& event);
    void OnUpdateBrowserMode(wxUpdateUIEvent& event);
    void OnUpdateBrowserRefresh(wxUpdateUIEvent& event);
    void OnUpdateChooseFont(wxUpdateUIEvent& event);
    void OnUpdateClipboardCommand(wxUpdateUIEvent& event);
    void OnUpdateClipboardSelect(wxUpdateUIEvent& event);
    void OnUpdateCloseProject(wxUpdateUIEvent& event);
    void OnUpdateColumnCommand(wxUpdateUIEvent& event);
    void OnUpdateColumnMarkersNoScroll(wxUpdateUIEvent& event);
    void OnUpdateColumnMode(wxUpdateUIEvent& event);
    void OnUpdateConfigProjectTools(wxUpdateUIEvent& event);
    void OnUpdateConfigTools(wxUpdateUIEvent& event);
    void OnUpdateConvertEncoding(wxUpdateUIEvent& event);
    void OnUpdateConvertLineEnds(wxUpdateUIEvent& event);
    void OnUpdateDecodeBase64(wxUpdateUIEvent& event);
    void OnUpdateDeleteCommand(wxUpdateUIEvent& event);
    void OnUpdateDisplayLineNumbers(wxUpdateUIEvent& event);
    void OnUpdateDisplayRuler(wxUpdateUIEvent& event);
    void OnUpdateDocumentMap(wxUpdateUIEvent& event);
    void OnUpdateEditMacro(wxUpdateUIEvent& event);
    void OnUpdateEditableText(wxUpdateUIEvent& event);
    void OnUpdateEncodeBase64(wxUpdateUIEvent& event);
    void OnUpdateFileDelete(wxUpdateUIEvent& event);
    void OnUpdateFileRename(wxUpdateUIEvent& event);
    void OnUpdateFind(wxUpdateUIEvent& event);
    void OnUpdateFindTag(wxUpdateUIEvent& event);
    void OnUpdateFoldAll(wxUpdateUIEvent& event);
    void OnUpdateForward(wxUpdateUIEvent& event);
    void OnUpdateGitAdd(wxUpdateUIEvent& event);
    void OnUpdateGitAddAll(wxUpdateUIEvent& event);
    void OnUpdateGitBlame(wxUpdateUIEvent& event);
    void OnUpdateGitCommit(wxUpdateUIEvent& event);
    void OnUpdateGitCommitAll(wxUpdateUIEvent& event);
    void OnUpdateGitPull(wxUpdateUIEvent& event);
    void OnUpdateGitPush(wxUpdateUIEvent& event);
    void OnUpdateGitStash(wxUpdateUIEvent& event);
    void OnUpdateHexCopy(wxUpdateUIEvent& event);
    void OnUpdateHexEdit(wxUpdateUIEvent& event);
    void OnUpdateHexInsert(wxUpdateUIEvent& event);
    void OnUpdateHideLines(wxUpdateUIEvent& event);
    void OnUpdateHighlightAll(wxUpdateUIEvent& event);
    void OnUpdateIncrementalSearch(wxUpdateUIEvent& event);
    void OnUpdateIndents(wxUpdateUIEvent& event);
    void OnUpdateInsertTimeDate(wxUpdateUIEvent& event);
    void OnUpdateJsonReformat(wxUpdateUIEvent& event);
    void OnUpdateLargeIcons(wxUpdateUIEvent& event);
    void OnUpdateLayoutTheme(wxUpdateUIEvent& event);
    void OnUpdateLineChangeIndicator(wxUpdateUIEvent& event);
    void OnUpdateLineComment(wxUpdateUIEvent& event);
    void OnUpdateLivePreview(wxUpdateUIEvent& event);
    void OnUpdateMacroLoad(wxUpdateUIEvent& event);
    void OnUpdateMacroLoadAppend(wxUpdateUIEvent& event);
    void OnUpdateMacroQuickRecord(wxUpdateUIEvent& event);
    void OnUpdateMacroRecord(wxUpdateUIEvent& event);
    void OnUpdateMacroSave(wxUpdateUIEvent& event);
    void OnUpdateMacroShowPostRecord(wxUpdateUIEvent& event);
    void OnUpdateMacroStopRecording(wxUpdateUIEvent& event);
    void OnUpdateMacroWarnNotSaved(wxUpdateUIEvent& event);
    void OnUpdateMirrorDisplayFont(wxUpdateUIEvent& event);
    void OnUpdateNeedsText(wxUpdateUIEvent& event);
    void OnUpdateNeedsView(wxUpdateUIEvent& event);
    void OnUpdateNetSaveAs(wxUpdateUIEvent& event);
    void OnUpdateNewMainWindow(wxUpdateUIEvent& event);
    void OnUpdateNextChangedLine(wxUpdateUIEvent& event);
    void OnUpdateNextPane(wxUpdateUIEvent& event);
    void OnUpdatePlayActiveScript(wxUpdateUIEvent& event);
    void OnUpdatePrevChangedLine(wxUpdateUIEvent& event);
    void OnUpdatePreviewCustomStyle(wxUpdateUIEvent& event);
    void OnUpdatePreviewStyleDark(wxUpdateUIEvent& event);
    void OnUpdatePreviewStyleDillinger(wxUpdateUIEvent& event);
    void OnUpdatePreviewStyleHighContrast(wxUpdateUIEvent& event);
    void OnUpdatePreviewStyleLight(wxUpdateUIEvent& event);
    void OnUpdatePrint(wxUpdateUIEvent& event);
    void OnUpdatePrintAll(wxUpdateUIEvent& event);
    void OnUpdatePrjFrame(wxUpdateUIEvent& event);
    void OnUpdateProjectBackup(wxUpdateUIEvent& event);
    void OnUpdateProjectFiles(wxUpdateUIEvent& event);
    void OnUpdateProjectRestore(wxUpdateUIEvent& event);
    void OnUpdateQuickOpen(wxUpdateUIEvent& event);
    void OnUpdateReadOnly(wxUpdateUIEvent& event);
    void OnUpdateRecentProject(wxUpdateUIEvent& event);
    void OnUpdateRedo(wxUpdateUIEvent& event);
    void OnUpdateReindentFile(wxUpdateUIEvent& event);
    void OnUpdateRemoveCarets(wxUpdateUIEvent& event);
    void OnUpdateSaveAll(wxUpdateUIEvent& event);
    void OnUpdateSelectAll(wxUpdateUIEvent& event);
    void OnUpdateShowAllToolbars(wxUpdateUIEvent& event);
    void OnUpdateShowColumnMarkers(wxUpdateUIEvent& event);
    void OnUpdateShowLineEnds(wxUpdateUIEvent& event);
    void OnUpdateShowPageBreaks(wxUpdateUIEvent& event);
    void OnUpdateShowSpaces(wxUpdateUIEvent& event);
    void OnUpdateShowWelcomePage(wxUpdateUIEvent& event);
    void OnUpdateSmallIcons(wxUpdateUIEvent& event);
    void OnUpdateSort(wxUpdateUIEvent& event);
    void OnUpdateSpacingDouble(wxUpdateUIEvent& event);
    void OnUpdateSpacingNormal(wxUpdateUIEvent& event);
    void OnUpdateSpacingOneHalf(wxUpdateUIEvent& event);
    void OnUpdateSpellCheck(wxUpdateUIEvent& event);
    void OnUpdateSplitVertical(wxUpdateUIEvent& event);
    void OnUpdateSplitWindow(wxUpdateUIEvent& event);
    void OnUpdateSumColumns(wxUpdateUIEvent& event);
    void OnUpdateSyncWindows(wxUpdateUIEvent& event);
    void OnUpdateTextNotHex(wxUpdateUIEvent& event);
    void OnUpdateToolProcessList(wxUpdateUIEvent& event);
    void OnUpdateToolsHtmlTidy(wxUpdateUIEvent& event);
    void OnUpdateUndo(wxUpdateUIEvent& event);
    void OnUpdateViewAsLanguage(wxUpdateUIEvent& event);
    void OnUpdateViewClipList(wxUpdateUIEvent& event);
    void OnUpdateViewEncoding(wxUpdateUIEvent& event);
    void OnUpdateViewFuncList(wxUpdateUIEvent& event);
    void OnUpdateViewGitBranchManager(wxUpdateUIEvent& event);
    void OnUpdateViewGitShell(wxUpdateUIEvent& event);
    void OnUpdateViewJsonManager(wxUpdateUIEvent& event);
    void OnUpdateViewMacroList(wxUpdateUIEvent& event);
    void OnUpdateViewOutputWindow(wxUpdateUIEvent& event);
    void OnUpdateViewScriptList(wxUpdateUIEvent& event);
    void OnUpdateViewStatusBar(wxUpdateUIEvent& event);
    void OnUpdateViewTagList(wxUpdateUIEvent& event);
    void OnUpdateViewTemplateList(wxUpdateUIEvent& event);
    void OnUpdateViewToolbar(wxUpdateUIEvent& event);
    void OnUpdateViewXmlManager(wxUpdateUIEvent& event);
    void OnUpdateWebSearch(wxUpdateUIEvent& event);
    void OnUpdateWindowNew(wxUpdateUIEvent& event);
    void OnUpdateWordCount(wxUpdateUIEvent& event);
    void OnUpdateWordWrap(wxUpdateUIEvent& event);
    void OnUpdateXmlLint(wxUpdateUIEvent& event);
    void OnMenuClose(wxMenuEvent& event);
    void OnMenuHighlight(wxMenuEvent& event);
    void OnMenuOpen(wxMenuEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMove(wxMoveEvent& event);
    void OnMacroListRightClick(wxListEvent& event);
    void OnScriptListRightClick(wxListEvent& event);
    void OnMouseMotion(wxMouseEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnEndProcess(wxProcessEvent& event);
    void OnAutoSaveTimer(wxTimerEvent& event);
    void OnProcessPollTimer(wxTimerEvent& event);
    void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);
    void OnPaneClose(wxAuiManagerEvent& event);
    void OnActivate(wxActivateEvent& event);
    wxDECLARE_EVENT_TABLE();
    // ==== END SECTION FRAME ====

private:
    // ==== SECTION MENUS members ====
    class wxMenuBar* m_builtMenuBar = nullptr;
    std::vector<class wxMenu*> m_recentFileMenus;
    std::vector<class wxMenu*> m_recentProjectMenus;
    std::vector<class wxMenu*> m_recentRemoteMenus;
    class wxMenu* m_toolbarsMenu = nullptr;
    class wxMenu* m_viewAsMenu = nullptr;
    // ==== END SECTION MENUS members ====
    // ==== SECTION FRAME members ====
    StatusTexts m_statusTexts;        // current texts
    StatusTexts m_shownStatusTexts;   // texts the bar shows
    wxString m_lastStatusText;
    wxStatusBar* m_statusBar = nullptr;
    wxWindow* m_sbEncoding = nullptr;
    wxWindow* m_sbSyntax = nullptr;
    wxWindow* m_sbReadOnly = nullptr;
    wxWindow* m_sbInsert = nullptr;
    zvView* m_lastActiveView = nullptr;
    // The frame's own job owner: message boxes that workers ask the frame
    // to show are shown through it, with the frame marked busy.
    CMRxAbortableWindow m_jobOwner{this, this};
    wxTimer m_autosaveTimer;
    uint32_t m_colorValues[17] = {};
    uint32_t m_colorExtras[17] = {};
    int m_busyCount = 0;
    bool m_closed = false;
    bool m_closeDeferred = false;
    bool m_initialized = false;
    bool m_mouseCaptured = false;
    bool m_scriptStatusOutput = true;
    bool m_activationJobPending = false;
    bool m_printed = false;
    // ==== END SECTION FRAME members ====
    // ==== SECTION DOCK members ====
    // Made on first use, so that a frame without a window (tests of the
    // document model run without a display) makes no docking art; stops
    // managing the frame before the manager goes, while the frame's windows
    // still exist.
    struct DockManagerHolder {
        wxAuiManager* manager = nullptr;
        wxAuiManager& Get()
        {
            if (!manager)
                manager = new wxAuiManager(nullptr, wxAUI_MGR_ALLOW_FLOATING | wxAUI_MGR_TRANSPARENT_HINT |
                                                        wxAUI_MGR_HINT_FADE | wxAUI_MGR_NO_VENETIAN_BLINDS_FADE);
            return *manager;
        }
        ~DockManagerHolder()
        {
            if (manager) {
                manager->UnInit();
                delete manager;
            }
        }
    };
    DockManagerHolder m_dock;
    class dlgFLst* m_foundLinesDialog = nullptr;
    class TagsFound* m_tagsDialog = nullptr;
    class dlgEncryptFileStatus* m_encryptStatusDialog = nullptr;
    class BkMrkList* m_bookmarkList = nullptr;
    class CBHistory* m_clipboardHistory = nullptr;
    class Taglist* m_tagList = nullptr;
    class XmlManager* m_xmlManager = nullptr;
    class JSONManager* m_jsonManager = nullptr;
    class wxListCtrl* m_scriptList = nullptr;
    class wxListCtrl* m_toolProcessList = nullptr;
    class AsciiTable* m_asciiTable = nullptr;
    class wxListCtrl* m_macroList = nullptr;
    class zvFunctionListWindow* m_functionList = nullptr;
    class wxAuiNotebook* m_fileView = nullptr;
    class CGitLog* m_gitShell = nullptr;
    class CGitBranchManager* m_gitBranchManager = nullptr;
    class zvTreeCtrl* m_projectTree = nullptr;
    class zvPlacesPanel* m_placesPanel = nullptr;
    class FavoriteExp* m_favoritesPanel = nullptr;
    wxWindow* m_remoteTree = nullptr;
    wxString m_placesRoot;
    bool m_placesRootApplied = false;
    // The Script List's rows point at these records (a list: their
    // addresses stay put).
    std::list<ScriptListRecord> m_scriptRecords;
    ShortcutCommandMap m_shortcutCommandMap;
    // ==== END SECTION DOCK members ====
    // ==== SECTION BARS members ====
    std::vector<struct UserToolConfig*> m_projectTools;   // owned
    struct ToolbarDef* m_projectToolsDef = nullptr;       // owned
    // Frees the project tools and their definition and makes the shared
    // definitions forget this frame's tool bars; declared last of the
    // section so it runs first.
    struct BarsCleanup {
        zvMain* frame = nullptr;
        ~BarsCleanup();
    } m_barsCleanup{this};
    // ==== END SECTION BARS members ====
    // ==== SECTION PANELS members ====
    class zvOutputNotebook* m_outputNotebook = nullptr;
    class zvOpenDocCtrl* m_openDocsPanel = nullptr;
    class wxTreeCtrl* m_templateTree = nullptr;
    bool m_activeViewTracking = false;
    bool m_restoringOpenFiles = false;
    // Follows the document notebook's page changes (once).
    void BindActiveViewTracking();
    // Runs `forget` when the pane's window goes before the frame.
    void ForgetOnDestroy(class wxWindow* window, std::function<void()> forget);
    // Cleared when this part of the frame is destroyed: the notebook and
    // the panes outlive it and must not call into it afterwards.
    struct PanelsLifeFlag {
        std::shared_ptr<bool> flag = std::make_shared<bool>(true);
        ~PanelsLifeFlag() { *flag = false; }
    };
    PanelsLifeFlag m_panelsAlive;
    // ==== END SECTION PANELS members ====
    // ==== SECTION IDLE members ====
    // Debounce state of the views with pending edits (entries of views that
    // are gone are dropped at the next outside-change check).
    struct IdleViewState {
        zvView* view = nullptr;
        bool folding = false;
        int64_t foldingTime = 0;  // monotonic clock, nanoseconds
        bool preview = false;
        int64_t previewTime = 0;
    };
    IdleViewState* FindIdleViewState(const zvView* view, bool create);
    void RunDebounce(zvView* view);
    void DropGoneIdleState();
    std::vector<IdleViewState> m_idleViews;
    // Editing controls whose view the idle check asked about a change; they
    // are passed over until they have had the keyboard focus again.
    std::vector<wxWeakRef<wxWindow>> m_idleAskedCtrls;
    int64_t m_lastOutsideCheckNs = 0;  // 0: never
    int64_t m_outsideCheckIntervalNs = 1000000000;
    // Set while a check runs: its questions run an event loop whose idle
    // events must not start another.
    bool m_inOutsideCheck = false;
    std::map<wxString, bool> m_threadStates;
    // ==== END SECTION IDLE members ====
    // ==== SECTION FIND members ====
    // The frame's find engine and search-in-files job; the holder frees them
    // with the frame (stopping a running job first).
    class FindStateHolder {
    public:
        FindStateHolder() = default;
        FindStateHolder(const FindStateHolder&) = delete;
        FindStateHolder& operator=(const FindStateHolder&) = delete;
        ~FindStateHolder();
        class zvFindReplace* engine = nullptr;
        class zvThreadedFindReplace* job = nullptr;
    };
    FindStateHolder m_findState;
    // ==== END SECTION FIND members ====
    // Every notification of the frame's threads; each record is freed here.
    void OnThreadNotify(wxCommandEvent& event);
    size_t QueuedEventCount();
    // Closes the frame's documents without force (each may ask to save);
    // vetoes when one refuses.
    void OnClose(wxCloseEvent& event);

    zvMainListEntry m_listEntry;
    int m_frameNumber = -1;
    bool m_isClosing = false;
    bool m_closeHandlerRunning = false;
    bool m_appActive = false;

    zvContentParserThread* m_contentParser = nullptr;
    class zvCodeFoldingThread* m_foldingThread = nullptr;
    std::map<wxString, wxString> m_activeParses;
    wxString m_frameId;
    bool m_closing = false;
    int64_t m_parseDone = 0;
    int64_t m_parseTotal = 0;
};
