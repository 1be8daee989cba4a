// The main frame. Only the least of it exists yet: a top-level frame with an
// empty client area that registers itself with the application, closes its
// documents when it closes, and what the document model calls.
#pragma once

#include <wx/event.h>
#include <wx/frame.h>
#include <wx/string.h>

#include <cstdint>
#include <list>
#include <map>

#include "zvLineIndex.h"

class zvDocument;
class zvView;
class zvContentParserThread;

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

// Destroyed after the frame part of zvMDIParentFrame: gives back the
// application object that a frame hides from the toolkit's frame destructor
// in programs without a GUI application object (headless tests use frames
// without windows as event handlers; the toolkit would call GUI-application
// methods on their console application object).
struct zvConsoleAppRestorer {
    ~zvConsoleAppRestorer();
};

// The tabbed parent frame of the document windows. Least form: a plain frame.
class zvMDIParentFrame : public zvConsoleAppRestorer, public wxFrame {
public:
    zvMDIParentFrame() = default;
    ~zvMDIParentFrame() override;
};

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
    void CloseCleanup() {}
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
    void ShowPreferences(wxCommandEvent& /*event*/) {}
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
    void RequestCodeFolding(zvDocument* doc, bool now = false)
    {
        if (m_testRecorder)
            m_testRecorder->CodeFolding(doc, now);
    }
    void NoteFoldingChange(zvView* view)
    {
        if (m_testRecorder)
            m_testRecorder->FoldingChange(view);
    }
    void NotePreviewChange(zvView* view)
    {
        if (m_testRecorder)
            m_testRecorder->PreviewChange(view);
    }

    // Asked by the document's open, save and close code.
    bool DecryptFile(const wxString& /*path*/, bool /*flag*/) { return false; }
    void OnViewClosed(zvView* /*view*/, bool /*flag*/ = false) {}
    // The code-folding worker drops a parse of this control (it comes with
    // the folding thread).
    void ForgetFoldingControl(class zvTextCtrl* /*ctrl*/) {}
    void UpdateXmlView(zvDocument* /*doc*/, bool /*a*/ = false, bool /*b*/ = false) {}
    void UpdateJsonView(zvDocument* /*doc*/, bool /*a*/ = false, bool /*b*/ = false) {}
    void UpdateGitStatus(const wxString& /*path*/, int /*flags*/ = 0) {}
    void FillTemplateTree(zvView* /*view*/) {}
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

    // ==== SECTION FRAME (mainFrame.cpp, mainEvents.cpp, mainStatus.cpp, mainPanes.cpp) ====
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
    // ==== END SECTION FRAME members ====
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
    std::map<wxString, wxString> m_activeParses;
    wxString m_frameId;
    bool m_closing = false;
    int64_t m_parseDone = 0;
    int64_t m_parseTotal = 0;
};
