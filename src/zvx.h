// The application object ZvxApp: the ordered start-up and exit, the command
// line, the start-up lock and the single-instance channel, the list of main
// frames, and the services every other part of the program reaches through
// it through ZvxApp::Get() (null in tests and tools, which run their own
// application object).
//
// Each section below belongs to one unit:
//   START   zvxStartup.cpp   constructor, OnInit, OnExit, FilterEvent, base set-up
//   FRAMES  zvxFrames.cpp    main-frame list, services, CreateMainWindow, templates
//   CMDLINE zvxCmdLine.cpp   the command line (zvxCmdLine.h)
//   IPC     zvxIPC.cpp       start-up lock and single-instance channel (zvxIPC.h)
//   LATER   zvxLater.cpp     least bodies of services that later work fills in
#pragma once

#include <wx/app.h>
#include <wx/gdicmn.h>
#include <wx/intl.h>
#include <wx/string.h>
#include <wx/thread.h>

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CGitWrapper.h"
#include "commands/zvKeyMap.h"
#include "zvxCmdLine.h"

class zvMain;
class zvDocManager;
class zvIPCServer;
class zvView;
class zvDocument;
class wxWebView;
class wxCmdLineParser;
class TemplateManager;
class CMRxAbortableWindow;
class mrxThread;
class wxTimer;
class wxTimerEvent;
class zvExternalProcess;
class zvToolProcess;
struct MenuStruct;
struct ToolbarDef;

// One user tool as the "Tools" settings lists describe it (entry i of every
// list is tool i).
struct UserToolConfig {
    wxString name;
    wxString command;
    wxString folder;
    wxString bitmapPath;
    int32_t saveFiles = 0;
    int32_t capture = 0;
    bool captureToOutput = false;
    bool showConsole = false;
    int32_t replace = 0;
    wxString terminal;
    wxString terminalCommand;
};

// One user clipboard store (clipboards 1 to 9; 0 is the system clipboard):
// a kind (0 nothing, 1 text as 32-bit characters, 32 raw bytes of a
// selection in its document's encoding) and the content followed by four
// zero bytes (empty when there is no content). The byte operations leave the
// kind alone; the callers that store content set it. Bodies in zvxLater.cpp.
class wxTextDataObject;
struct zvUserClipboard {
    enum Kind { Empty = 0, Text = 1, RawBytes = 32 };
    explicit zvUserClipboard(int32_t kind = Empty) : kind(kind) {}

    bool HasContent() const { return bytes.size() > 4; }
    size_t ContentLength() const { return bytes.size() > 4 ? bytes.size() - 4 : 0; }
    const char* Content() const { return bytes.data(); }
    // False (text left as it was) without content; kind 1 gives its text,
    // any other kind the empty text.
    bool GetText(wxString& text) const;
    // Copies the content without the terminator to destination, which holds
    // ContentLength() bytes; false without content.
    bool CopyTo(void* destination) const;
    void Clear();
    // Replace or append the content; a length of 0 changes nothing. False
    // (logged, content as it was) when memory runs out.
    bool SetData(size_t length, const void* source);
    bool AppendData(size_t length, const void* source);
    bool SetText(const wxString& text);
    bool AppendText(const wxString& text);
    // The text of a text data object replaces (appends to) the content.
    bool SetFromDataObject(const wxTextDataObject& data);
    bool SetFromTextDataObject(const wxTextDataObject& data);

    int32_t kind = Empty;
    std::vector<char> bytes;
};

// Event types of the application's own requests.
wxDECLARE_EVENT(zvEVT_IPC, wxCommandEvent);            // 10000 file request, 10001 closed, 10002 Git state
wxDECLARE_EVENT(zvEVT_VIEW_REQUEST, wxCommandEvent);   // 10000 check file, 10001 end search, 10002 refresh
wxDECLARE_EVENT(zvEVT_UPDATE_VIEW_TITLES, wxCommandEvent); // text: a document's path

class ZvxApp : public wxApp {
public:
    // The running application; null where the program's own application
    // object does not run (tests, tools).
    static ZvxApp* Get();

    ZvxApp();
    ~ZvxApp() override;

    // ==== START (zvxStartup.cpp) ==========================================
    bool OnInit() override;
    int OnExit() override;
    int FilterEvent(wxEvent& event) override;
    void OnAbout(wxCommandEvent& event);

    void InitBaseApplication();
    void LoadUserTools();

    // True from the start of OnInit until the previous run is restored.
    bool IsInitializing() const { return m_initializing; }
    bool IsStartupComplete() const { return m_startupComplete; }
    // Paths of "functions.log" and "application.log" (empty when the logs
    // folder could not be made).
    const wxString& GetFunctionsLogPath() const { return m_functionsLogPath; }
    const wxString& GetApplicationLogPath() const { return m_applicationLogPath; }
    // The quick-find thread's stop flag, written with a full fence at exit.
    std::atomic<bool>& GetQuickFindStopFlag() { return m_quickFindStop; }
    wxThreadIdType GetGuiThreadId() const { return m_guiThreadId; }

    std::vector<UserToolConfig*>& GetUserTools() { return m_userTools; }
    std::vector<zvUserClipboard*>& GetUserClipboards() { return m_userClipboards; }
    // User clipboard n (1 to 9); null for any other number or a missing record.
    zvUserClipboard* GetUserClipboard(unsigned n) const
    {
        return n >= 1 && n <= m_userClipboards.size() ? m_userClipboards[n - 1] : nullptr;
    }
    TemplateManager* GetTemplateManager() const { return m_templates; }
    const wxString& GetLastQuickOpenPath() const { return m_lastQuickOpenPath; }
    const wxString& GetLastProjectOpenPath() const { return m_lastProjectOpenPath; }
    void SetLastQuickOpenPath(const wxString& path) { m_lastQuickOpenPath = path; }
    void SetLastProjectOpenPath(const wxString& path) { m_lastProjectOpenPath = path; }
    // Paths the documents remember from their opens and saves.
    void SetLastFilePath(const wxString& path) { m_lastFilePath = path; }
    void SetLastSavedPath(const wxString& path) { m_lastSavedPath = path; }
    const wxString& GetLastFilePath() const { return m_lastFilePath; }
    const wxString& GetLastSavedPath() const { return m_lastSavedPath; }

    // The 23 built-in HTML toolbar commands ("|" marks the caret).
    static const wxArrayString& GetDefaultHtmlCommands();
    // Gives back the start-up lock taken in OnInit (nothing when none is held).
    void EndStartupLock();
    // Runs on the GUI thread: picks up a termination request of OnSigTerm.
    void OnSigTermPoll(wxTimerEvent& event);
    // True once SIGTERM asked for the program to end (signal-safe flag).
    static bool IsTerminationRequested();
    // Start-up step: opens or creates the documents the command line names.
    void OpenCommandLineFiles();
    CGitWrapper& GetGit() { return m_git; }

    // ==== FRAMES (zvxFrames.cpp) ==========================================
    zvMain* GetMainFrame() const;
    wxWindow* GetTopWindow() const override;
    void SetCurrentMainFrame(zvMain* frame);
    void RemoveMainFrame(zvMain* frame);
    // List operations used by zvMain::Create, its destructor and the close-all walk.
    std::list<zvMain*>::iterator AppendMainFrame(zvMain* frame);
    void EraseMainFrame(std::list<zvMain*>::iterator entry);
    size_t GetMainFrameCount() const { return m_mainFrames.size(); }
    std::list<zvMain*> CopyMainFrames() const { return m_mainFrames; }
    const std::list<zvMain*>& GetMainFrames() const { return m_mainFrames; }
    long GetMainFrameIndex(const zvMain* frame) const;
    void NumberMainFrames();
    void ResetMainFrameNumbers();

    zvDocManager* GetDocManager() const { return m_docManager; }
    KeyMapTable& GetKeyMapTable() { return m_keyMap; }
    const CommandLineOptions& GetCommandLineOptions() const { return m_cmdLine; }
    CommandLineOptions& GetCommandLineOptions() { return m_cmdLine; }
    void SetTemporaryFileChoice(int choice) { m_temporaryFileChoice = choice; }
    int GetTemporaryFileChoice() const { return m_temporaryFileChoice; }

    // The one way to make a main frame; null while another call runs.
    zvMain* CreateMainWindow(bool show);
    static wxRect FitWindowToDisplays(const wxRect& saved);
    void LoadRecentFiles();

    bool OpenRemoteFile(const wxString& path);
    void ShowHelp(const wxString& topic, wxWindow* window);
    bool OpenWithDefaultApplication(const wxString& path, bool flag);
    void RunGitShellPaneCommand(CMRxAbortableWindow* owner, int command);

    // Application command handlers (a command no window handled).
    void OnFileNew(wxCommandEvent& event);
    void OnFileNewCustom(wxCommandEvent& event);
    void OnFileOpen(wxCommandEvent& event);
    void OnPreferences(wxCommandEvent& event);
    void OnRecentFile(wxCommandEvent& event);
    void OnRecentRemoteFile(wxCommandEvent& event);
    void OnNetAccountManager(wxCommandEvent& event);
    void OnNetBrowse(wxCommandEvent& event);
    void OnNetOpen(wxCommandEvent& event);
    void OnUpdatePreferences(wxUpdateUIEvent& event);
    void OnCloseAllExcept(wxCommandEvent& event);
    void OnUpdateCloseAllExcept(wxUpdateUIEvent& event);
    void OnActivateApp(wxActivateEvent& event);
    void OnViewRequest(wxCommandEvent& event);
    void OnUpdateViewTitles(wxCommandEvent& event);
    void OnExecuteRequest(wxCommandEvent& event);
    void OnFindProgramRequest(wxCommandEvent& event);

    // Binds the handlers above (commands, update-UI, activation, view and
    // worker requests) to the application; called by the constructor.
    void BindFrameHandlers();
    // Class information of its own, so that ZvxApp::Get() finds no ZvxApp in
    // another application object (a test's), which would otherwise pass as
    // one through the base class's information.
    wxDECLARE_ABSTRACT_CLASS(ZvxApp);

    void SetDocManager(zvDocManager* manager) { m_docManager = manager; }
    bool AreDocTemplatesCreated() const { return m_docTemplatesCreated; }

    // One display of the desktop as the window placement sees it.
    struct DisplayArea {
        wxRect client;          // the client area (without panels)
        bool primary = false;
    };
    // The placement over a given set of displays; the one-argument form asks
    // the desktop for its displays.
    static wxRect FitWindowToDisplays(const wxRect& saved, const std::vector<DisplayArea>& displays);
    // Settings key of the saved rectangle of window n: "State", "State1".."State9".
    static wxString GetWindowStateKey(size_t n);

    // Argument records of the worker messages 60049 and 60061: value1 is the
    // kind, value2 points at the record, which belongs to the sender.
    struct ExecuteRequest {
        wxString command;       // program and arguments, split like a shell would (no shell runs)
        wxArrayString output;
        wxArrayString errors;   // filled only for kind 1
        long exitCode = -1;
    };
    struct FindProgramRequest {
        wxString name;
        wxString path;          // empty when the program is not on the search path
    };

    // ==== CMDLINE (zvxCmdLine.cpp) ========================================
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;

    // ==== IPC (zvxIPC.cpp) ================================================
    static wxString GetIPCSocketName();
    // Opens (creating, mode 0600, never through a link) the lock file and
    // waits for the write lock on the whole of it; false (fd -1) when the
    // file cannot be opened or locked. The descriptor stays open.
    static bool AcquireStartupLock(int& fd, const wxString& path);
    // Gives the lock back; the descriptor stays open.
    static void ReleaseStartupLock(int fd);
    bool InitIPC(const wxString& socketName);
    // Deletes the server (its connections and its socket file go with it);
    // for the exit, before the application object goes.
    void CloseIPC();
    void OnIPCEvent(wxCommandEvent& event);
    bool RaiseMainFrame();
    zvIPCServer* GetIPCServer() const { return m_ipcServer; }

    // ==== LATER (zvxLater.cpp): least bodies, filled in by later work =====
    // Start-up steps of later work.
    void InitLanguageResources();           // translations, then BuildCommandTable and the key map
    void DetectLanguageFiles();
    void LoadPopupMenus();
    void LoadToolbars();
    void BuildToolToolbarDefinition(const wxString& name, const wxArrayString& tools);
    void LoadMenuBar();
    void InitTemplates();
    void LoadConfigurationSettings(bool atStartup);
    void ComputeDisplayScale(wxWindow* window);
    void RestorePreviousRun();               // an empty document when nothing is open
    void LoadStartupMacroFile();
    // Closes every main frame (force: no veto); exitAfter queues the exit
    // command. True when no frame refused.
    bool CloseMainFrames(bool force, bool exitAfter);
    void QueueExitCommand();
    void OnExitCommand(wxCommandEvent& event);
    void OnQueryEndSession(wxCloseEvent& event);
    void OnEndSession(wxCloseEvent& event);
    // SIGTERM handler: only raises a flag that the GUI thread polls.
    static void OnSigTerm(int signal);
    wxString GetWordfilesDir() const;
    wxString GetDefaultThemeDir() const;
    wxString GetCustomThemeDir() const;
    wxString GetTemplatesDir(bool perLanguage = false) const;
    wxString GetGlobalTemplateFile() const;
    wxString GetKeyMappingFileName(int scheme) const;
    void OnNewWindow(wxCommandEvent& event);
    int FindCompareTool(wxString& path);

    // Menus, context menus and toolbars (definitions held by the application).
    bool ParseMenuBarText(const wxChar* text);
    bool ParsePopupMenuText(const wxChar* text);
    bool ParseToolbarText(const wxChar* text);
    void SetMenuBarDefinition(const std::vector<MenuStruct*>& menus);
    void SaveMenuBar();
    void SavePopupMenus();
    void SaveToolbars();
    void SetToolbarDefinitions(const wxArrayString& names, const std::vector<ToolbarDef*>& definitions,
                               zvMain* frame);
    void RemoveToolToolbar(const wxString& name, zvMain* frame);
    void RemoveToolbarFromFrames(const wxString& name);
    void SetContextMenuName(const wxString& name) { m_contextMenuName = name; }
    const wxString& GetContextMenuName() const { return m_contextMenuName; }
    // Menu-bar and popup definitions (zvxMenus.cpp).
    bool LoadMenuBarFile(const wxString& path);
    bool LoadPopupMenuFile(const wxString& path);
    void ApplyMenuBarDefinition(const std::vector<MenuStruct*>& menus);
    void SetPopupMenus(const MenuStruct* root);
    std::vector<MenuStruct*>& GetMenuBarDefinition();
    MenuStruct* GetPopupMenus() const;
    void ClearMenuBarDefinition();
    void ClearPopupMenus();
    const wxString& GetMenuSetName() const;
    const wxString& GetPopupSetName() const;
    const wxString& GetMenuBarFilePath() const;
    const wxString& GetPopupFilePath() const;
    struct MenuDefinitions;
    struct MenuDefinitionsDeleter {
        void operator()(MenuDefinitions* definitions) const;
    };
    // Created on first use; holds both definitions, set names, paths and
    // the menu-bar file object.
    MenuDefinitions& Menus();

    // Running tool processes.
    void AddRunningProcess(zvExternalProcess* process);
    zvExternalProcess* FindRunningProcess(long pid) const;
    void RemoveRunningProcess(long pid);
    void KillRunningProcesses();
    void RunTool(int kind, int commandId, zvMain* frame);
    void RunToolByName(const wxString& name, zvMain* frame);

    // Open-file slots of the frames and the previous run.
    void SaveFrameOpenFiles(zvMain* frame, int slot);
    void CompleteFrameRestore(zvMain* frame, bool projectReopened);

    // Clipboards: 0 the system clipboard, 1 to 9 the user clipboards.
    // Display scaling mode and its two percentages.
    void GetUiScale(int& mode, int& first, int& second) const
    {
        mode = m_scaleMode;
        first = m_scalePercent[0];
        second = m_scalePercent[1];
    }
    unsigned GetActiveClipboardIndex() const { return m_activeClipboard; }
    void SetActiveClipboard(unsigned index);
    bool GetClipboardText(wxString& text);
    bool SetClipboardText(const wxString& text);
    void ClearClipboard();
    void SaveAllModifiedDocuments();

    // Git context menus of the file trees.
    bool DispatchGitMenuCommand(CMRxAbortableWindow* owner, int commandId);
    wxString GetActiveDocumentPath() const;

    // Macros and scripts: nothing records, runs or plays yet.
    bool IsMacroRecording() const { return false; }
    bool IsScriptRunning() const { return m_scriptRunning; }
    bool IsMacroPlaying() const { return m_macroPlaying; }
    void SetScriptRunning(bool running) { m_scriptRunning = running; }
    void SetMacroPlaying(bool playing) { m_macroPlaying = playing; }
    bool AreMacrosModified() const { return m_macrosModified; }
    void SetMacrosModified(bool modified) { m_macrosModified = modified; }
    void ClearSelectedMacro() { m_macroIndex = -1; }
    void RecordFileCommandInMacro(int commandId) {}
    void RunLoadSaveMacro(int commandId) {}
    void PlayNamedMacro(const wxString& name, bool useCount, int count);
    void PlayMacroFile(const wxString& path, int repeat, const wxString& name, bool usePath);
    // Loads the macro file and plays the named macro.
    void RunMacro(const wxString& file, int repeat, const wxString& name, bool toEnd)
    {
        PlayMacroFile(file, repeat, name, toEnd);
    }
    void RecordOpenFile(const wxString& path) {}
    void RecordSaveAs(const wxString& path) {}
    void RecordMacroCommand(int commandId) {}
    void RecordKeyInMacro(int commandId, long code, bool flag1, bool flag2) {}
    void RecordColumnCommandInMacro(int commandId, long number, int64_t number2, bool leadingZeros,
                                    bool decimal, const wxString& text) {}
    void RecordBookmarkJumpInMacro(long number, bool forward, bool select) {}
    void RecordGotoInMacro(long number, int64_t number2, long option, bool flag) {}
    void RecordHexInsertInMacro(long count, bool flag) {}
    void RecordWrapToReturnInMacro(long column) {}
    void RecordRunToolInMacro(const wxString& name) {}

    // ---- names other parts of the program use for the services above ----
    bool ForceFocusMainFrame() { return RaiseMainFrame(); }              // = RaiseMainFrame
    void KillUserTools() { KillRunningProcesses(); }                    // = KillRunningProcesses
    void AddToolProcess(zvToolProcess* process);                         // = AddRunningProcess
    void RegisterToolProcess(zvToolProcess* process) { AddToolProcess(process); }
    zvToolProcess* FindToolProcess(long pid) const;                      // = FindRunningProcess
    void RemoveToolProcess(long pid) { RemoveRunningProcess(pid); }     // = RemoveRunningProcess
    // Starts the tool script for the process; its process id, 0 when none started.
    long LaunchToolProcess(const wxString& command, zvToolProcess* process, bool showConsole,
                           const wxString& folder);
    long StartToolProcess(const wxString& command, zvToolProcess* process, bool showConsole)
    {
        return LaunchToolProcess(command, process, showConsole, wxString());
    }
    wxString GetCustomThemeFilesDir() const { return GetCustomThemeDir(); }    // = GetCustomThemeDir
    wxString GetDefaultThemeFilesDir() const { return GetDefaultThemeDir(); }  // = GetDefaultThemeDir
    wxString GetKeyMapFileName(int scheme) const { return GetKeyMappingFileName(scheme); }
    void LoadMenus() { LoadMenuBar(); }                                  // = LoadMenuBar
    void InitPopupMenus() { LoadPopupMenus(); }                          // = LoadPopupMenus
    void InitToolbars() { LoadToolbars(); }                              // = LoadToolbars
    bool BuildDefaultMenuBar(const wxChar* text) { return ParseMenuBarText(text); }
    bool BuildDefaultMenus(const wxChar* text) { return ParseMenuBarText(text); }
    bool BuildDefaultPopupMenus(const wxChar* text) { return ParsePopupMenuText(text); }
    bool BuildDefaultToolbars(const wxChar* text) { return ParseToolbarText(text); }
    void CopyMenuBarDefinition(const std::vector<MenuStruct*>& menus) { SetMenuBarDefinition(menus); }
    void SaveMenuBarDefinition() { SaveMenuBar(); }                      // = SaveMenuBar
    void SaveToolbarFile() { SaveToolbars(); }                           // = SaveToolbars
    void SetToolbars(const wxArrayString& names, const std::vector<ToolbarDef*>& definitions,
                     zvMain* frame = nullptr)
    {
        SetToolbarDefinitions(names, definitions, frame);
    }
    void SetToolsToolbarDefinition(const wxString& name, const wxArrayString& tools, zvMain* frame = nullptr);
    void RemoveToolsToolbar(const wxString& name, zvMain* frame) { RemoveToolToolbar(name, frame); }
    void RemoveToolbarWindowInAllFrames(const wxString& name) { RemoveToolbarFromFrames(name); }
    void SaveMainFrameOpenFiles(zvMain* frame, int slot) { SaveFrameOpenFiles(frame, slot); }
    void OnProjectLoaded(zvMain* frame, int value) { CompleteFrameRestore(frame, value == 1); }
    void RecordColumnCommandStep(int commandId, long number, int64_t number2, bool leadingZeros,
                                 bool decimal, const wxString& text)
    {
        RecordColumnCommandInMacro(commandId, number, number2, leadingZeros, decimal, text);
    }
    void RecordGoToBookmarkStep(long number, bool forward, bool select)
    {
        RecordBookmarkJumpInMacro(number, forward, select);
    }
    void RecordGoToStep(long number, int64_t number2, long option, bool flag)
    {
        RecordGotoInMacro(number, number2, option, flag);
    }
    void RecordHexInsertStep(long count, bool flag) { RecordHexInsertInMacro(count, flag); }
    void RecordKeyStep(int commandId, long code, bool flag1, bool flag2)
    {
        RecordKeyInMacro(commandId, code, flag1, flag2);
    }
    void RecordToolStep(const wxString& name) { RecordRunToolInMacro(name); }
    void RecordWrapToReturnStep(long column) { RecordWrapToReturnInMacro(column); }
    void PlayMacroByName(const wxString& name, bool useCount, int count) { PlayNamedMacro(name, useCount, count); }
    void LoadAndPlayMacroFile(const wxString& path, int count, const wxString& name, bool usePath)
    {
        PlayMacroFile(path, count, name, usePath);
    }
    void ResetCurrentMacro() { ClearSelectedMacro(); }                   // = ClearSelectedMacro
    int OnDirTreeGitCommand(CMRxAbortableWindow* owner, int commandId)
    {
        DispatchGitMenuCommand(owner, commandId);
        return 0;
    }
    bool RunGitMenuCommand(CMRxAbortableWindow* owner, int commandId) { return DispatchGitMenuCommand(owner, commandId); }
    void RunGitShellCurrentCommand(CMRxAbortableWindow* owner, bool startNow);
    void SetPopupMenuName(const wxString& name) { SetContextMenuName(name); }
    void ClearActiveClipboard() { ClearClipboard(); }                    // = ClearClipboard
    // The session's "no temporary files" choice.
    bool AreTempFilesDisabledForSession() const { return m_tempFilesDisabled; }
    void SetTempFilesDisabledForSession(bool disabled) { m_tempFilesDisabled = disabled; }
    // Opening by path with the silent flag; nothing without a path or manager.
    void OpenDocument(const wxString& path);
    void OpenDocumentSilently(const wxString& path) { OpenDocument(path); }
    // Account "|" URL of a remote document, else its path; empty for null.
    wxString GetDocumentEntryName(zvDocument* doc) const;
    // True while job threads run; exitWhenDone makes the last job end the program.
    bool HasRunningJobs(bool exitWhenDone);
    void SyncJsonOptions(bool toSettings) {}

    // Temporary paths recorded by kind (a negative kind in a removal means all).
    void AddTempPath(const wxString& path, int kind);
    void RemoveTempPaths(int kind);
    size_t CountTempFiles();
    void ReportTempFile(const wchar_t* name, int kind);
    bool RemoveFileIfExists(const wxString& path);

    // Output of piped child processes, by process id.
    void AddPipedOutput(long pid, const std::string& bytes);
    bool GetPipedOutput(long pid, std::string& bytes, bool remove);
    bool IsPipedRunning(long pid);
    void SetPipedRunning(long pid, bool running, void* owner = nullptr);

    // Menu lines of the built-in texts (the real grammar comes with the menus).
    bool ParseDefaultMenuLine(const wxString& line, bool& last, wxChar& kind, wxString& label,
                              wxString& identifier);
    bool ReadDefaultMenuBlock(const wxChar*& position, MenuStruct* parent);
    bool ParseToolbarLine(const wxString& line, wxString& header, bool& closing, wxChar& kind,
                          wxString& identifier);

protected:
    // ---- START members ----
    bool m_initializing = false;
    bool m_closedByLogOutQuery = false;
    bool m_startupComplete = false;
    bool m_exitForGit = false;
    std::atomic<bool> m_quickFindStop{false};
    wxString m_functionsLogPath;
    wxString m_applicationLogPath;
    std::vector<zvUserClipboard*> m_userClipboards;
    unsigned m_activeClipboard = 0;
    std::vector<UserToolConfig*> m_userTools;
    TemplateManager* m_templates = nullptr;
    wxString m_lastQuickOpenPath;
    wxString m_lastProjectOpenPath;
    wxString m_lastFilePath;
    wxString m_lastSavedPath;
    wxThreadIdType m_guiThreadId = 0;
    wxWebView* m_webView = nullptr;
    wxLocale m_locale;
    int m_startupLockFd = -1;
    // Display scaling: mode, two percentages, two dots-per-inch values.
    int m_scaleMode = 1;
    int m_scalePercent[2] = {100, 100};
    int m_scaleDpi[2] = {96, 96};
    // Background jobs that exit holds the program for.
    std::vector<mrxThread*> m_runningJobs;
    bool m_exitWhenJobsDone = false;
    wxMutex m_jobsMutex;
    // Polls the termination flag that OnSigTerm sets.
    wxTimer* m_sigTermTimer = nullptr;
    CGitWrapper m_git;

    // ---- FRAMES members ----
    std::list<zvMain*> m_mainFrames;
    std::list<zvMain*>::iterator m_currentFrame = m_mainFrames.end();
    zvDocManager* m_docManager = nullptr;
    bool m_creatingMainWindow = false;
    bool m_docTemplatesCreated = false;
    int m_temporaryFileChoice = 0;

    // ---- CMDLINE members ----
    CommandLineOptions m_cmdLine;

    // ---- IPC members ----
    zvIPCServer* m_ipcServer = nullptr;
    bool m_ipcEventBound = false;

    // ---- LATER members ----
    bool m_scriptRunning = false;
    bool m_macroPlaying = false;
    bool m_macrosModified = false;
    int m_macroIndex = -1;
    bool m_tempFilesDisabled = false;
    wxString m_contextMenuName;
    std::unique_ptr<MenuDefinitions, MenuDefinitionsDeleter> m_menuDefinitions;
    // Recorded temporary paths with their kinds, and piped output by process
    // id; worker threads reach both, so one lock guards them.
    wxMutex m_tempPathsMutex;
    std::vector<std::pair<wxString, int>> m_tempPaths;
    std::map<long, std::string> m_pipedOutput;
    std::map<long, bool> m_pipedRunning;
    std::vector<int> m_installedLanguages;  // wxLanguage codes with both catalogues

    // ---- shared ----
    KeyMapTable m_keyMap;

    wxDECLARE_EVENT_TABLE();
};

