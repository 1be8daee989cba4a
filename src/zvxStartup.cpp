// Start-up and exit of the application object: the constructor, the ordered
// start-up of OnInit with its log lines, the event filter, the orderly exit,
// and the base initialisation that turns the settings into working state.
#include "zvx.h"

#include "common/TempNames.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/fs_mem.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

#include "CGitWrapper.h"
#include "CQuickFindThread.h"
#include "Generated/zvConfig.h"
#include "Generated/zvConfigPaths.h"
#include "QRLThemes/theme_library.h"
#include "commands/zvStockIds.h"
#include "common/Log.h"
#include "main.h"
#include "qrlNetManager.h"
#include "templates/TemplateManager.h"
#include "zvDoc.h"
#include "zvDocManager.h"
#include "zvLangSyntax.h"
#include "zvxSettings.h"

namespace {
// A toolkit assertion is a fault to look into, never a reason to end the
// user's session and lose its settings: it goes to the log and the program
// goes on. Builds without NDEBUG keep the toolkit's own handler and its trap.
void LogAssertion(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg)
{
    ZV_LOG_ALWAYS << "Assertion \"" << cond << "\" failed in " << func << " (" << file << ":" << line
                  << ")" << (msg.empty() ? wxString() : wxS(": ") + msg) << std::endl;
}
} // namespace

ZvxApp* ZvxApp::Get()
{
    // The language's cast checks the object before converting; the toolkit's
    // macro converts first, which is undefined for another application object
    // (a test's or a tool's).
    return dynamic_cast<ZvxApp*>(wxApp::GetInstance());
}

wxDEFINE_EVENT(zvEVT_IPC, wxCommandEvent);
wxDEFINE_EVENT(zvEVT_VIEW_REQUEST, wxCommandEvent);
wxDEFINE_EVENT(zvEVT_UPDATE_VIEW_TITLES, wxCommandEvent);

wxBEGIN_EVENT_TABLE(ZvxApp, wxApp)
    EVT_MENU(wxID_ABOUT, ZvxApp::OnAbout)
    EVT_MENU(wxID_EXIT, ZvxApp::OnExitCommand)
    EVT_QUERY_END_SESSION(ZvxApp::OnQueryEndSession)
    EVT_END_SESSION(ZvxApp::OnEndSession)
wxEND_EVENT_TABLE()

namespace {

constexpr const char* kProductVersion = "21.00.0.0";

// Set by the SIGTERM handler, read by the GUI thread's poll. A lock-free
// atomic is one of the few things a signal handler may touch.
std::atomic<bool> g_terminationRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the termination flag must be lock-free");

// Sets a flag for the life of a scope and clears it on every way out.
class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    ~ScopedFlag() { m_flag = false; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& m_flag;
};

// Gives the start-up lock back on every way out of OnInit.
class StartupLockRelease {
public:
    explicit StartupLockRelease(ZvxApp& app) : m_app(app) {}
    ~StartupLockRelease() { m_app.EndStartupLock(); }
    StartupLockRelease(const StartupLockRelease&) = delete;
    StartupLockRelease& operator=(const StartupLockRelease&) = delete;

private:
    ZvxApp& m_app;
};

// A decimal setting text as an int; anything that is not a whole number
// within 32 bits gives 0.
int32_t DecimalOrZero(const wxString& text)
{
    long long value = 0;
    if (!text.Strip(wxString::both).ToLongLong(&value) || value < INT32_MIN || value > INT32_MAX)
        return 0;
    return static_cast<int32_t>(value);
}

// Item i of a list, or an empty text when the list is shorter.
wxString ItemOrEmpty(const wxArrayString& list, size_t i)
{
    return i < list.size() ? list[i] : wxString();
}

}  // namespace

// ---- construction ------------------------------------------------------

ZvxApp::ZvxApp()
{
    m_guiThreadId = wxThread::GetCurrentId();
    // Menus stay inside the window.
    wxSetEnv("UBUNTU_MENUPROXY", "0");
    wxHandleFatalExceptions(true);
#ifdef NDEBUG
    // Kept for the whole process: assertions at exit come after this object.
    wxSetAssertHandler(&LogAssertion);
#endif
    // Toolkit errors never pop up message boxes.
    wxLog::EnableLogging(false);
    // The logs folder, the emptied "application.log" and "Application startup.".
    if (qrl_util::LogSetUp()) {
        m_applicationLogPath = qrl_util::LogGetPath();
        m_functionsLogPath = wxFileName(m_applicationLogPath).GetPath() + "/functions.log";
    }
    BindFrameHandlers();
}

ZvxApp::~ZvxApp()
{
    if (m_sigTermTimer) {
        m_sigTermTimer->Stop();
        delete m_sigTermTimer;
        m_sigTermTimer = nullptr;
    }
    for (zvUserClipboard* clipboard : m_userClipboards)
        delete clipboard;
    m_userClipboards.clear();
    delete m_templates;
    m_templates = nullptr;
    for (UserToolConfig* tool : m_userTools)
        delete tool;
    m_userTools.clear();
    m_keyMap.Clear();
}

// ---- start-up ------------------------------------------------------------

void ZvxApp::EndStartupLock()
{
    if (m_startupLockFd >= 0)
        ReleaseStartupLock(m_startupLockFd);
    // The descriptor stays open (and the lock file on disk) until the
    // process ends, so the next start reuses the same file.
}

bool ZvxApp::OnInit()
{
    // Declared before the lock release, so the flag clears after the lock
    // is given back.
    std::unique_ptr<ScopedFlag> initialising;
    std::unique_ptr<StartupLockRelease> lockRelease;
    try {
        wxLog::SetLogLevel(wxLOG_FatalError);
        m_guiThreadId = wxThread::GetCurrentId();
        ZV_LOG_ALWAYS << "Initializing application..." << std::endl;

        initialising.reset(new ScopedFlag(m_initializing));

        // The handler only raises a flag; the timer brings it to the GUI thread.
        struct sigaction action = {};
        action.sa_handler = &ZvxApp::OnSigTerm;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        sigaction(SIGTERM, &action, nullptr);
        if (!m_sigTermTimer) {
            m_sigTermTimer = new wxTimer(this);
            Bind(wxEVT_TIMER, &ZvxApp::OnSigTermPoll, this, m_sigTermTimer->GetId());
            m_sigTermTimer->Start(200);
        }

        const wxString socketName = GetIPCSocketName();
        ZV_LOG_ALWAYS << "Create process lock file: " << socketName << ".lock" << std::endl;
        lockRelease.reset(new StartupLockRelease(*this));
        if (!socketName.empty())
            AcquireStartupLock(m_startupLockFd, socketName + ".lock");

        ZV_LOG_ALWAYS << "Begin wxApp initialization..." << std::endl;
        if (!wxApp::OnInit()) {
            ZV_LOG_ALWAYS << "wxApp initialization failed" << std::endl;
            return false;
        }
        ZV_LOG_ALWAYS << "wxApp initialization succeeded" << std::endl;

        ZV_LOG_ALWAYS << "Initializing the theme library." << std::endl;
        qrlThemes::ThemeLibrary::Create();

        ZV_LOG_ALWAYS << "Initializing base application." << std::endl;
        InitBaseApplication();

        ZV_LOG_ALWAYS << "Initializing language resources." << std::endl;
        InitLanguageResources();

        ZV_LOG << "Load context menus." << std::endl;
        LoadPopupMenus();

        ZV_LOG << "Initialize user tools." << std::endl;
        LoadUserTools();

        ZV_LOG << "Load toolbars." << std::endl;
        LoadToolbars();

        ZV_LOG << "Create tools toolbar." << std::endl;
        {
            const wxArrayString toolNames = zvx_settings::ReadList(zvConfig::Get(), "Tools", "Name");
            BuildToolToolbarDefinition(wxGetTranslation("User Tools"), toolNames);
        }

        ZV_LOG_ALWAYS << "Initializing IPC communication layer." << std::endl;
        if (!InitIPC(socketName)) {
            // A running instance took the requests. The loop runs only to end
            // the program through the orderly exit, so that this start's
            // temporary folder goes and the status is success.
            QueueExitCommand();
            return true;
        }

        ZV_LOG_ALWAYS << "Initializing platform specific features." << std::endl;

        ZV_LOG_ALWAYS << "Initializing network manager." << std::endl;
        {
            wxStopWatch watch;
            qrl::NetManager::GlobalInit(zvConfig::GetTempDir(false));
            ZV_LOG_ALWAYS << wxString::Format("Net Init Time: %.2f", watch.Time() / 1000.0) << std::endl;
        }

        ZV_LOG_ALWAYS << "Creating document manager." << std::endl;
        m_docManager = new zvDocManager();

        ZV_LOG_ALWAYS << "Initializing image handlers." << std::endl;
        wxInitAllImageHandlers();

        ZV_LOG_ALWAYS << "Initializing file system handlers." << std::endl;
        wxFileSystem::AddHandler(new wxArchiveFSHandler);
        wxFileSystem::AddHandler(new wxMemoryFSHandler);

        if (!m_cmdLine.gitPrompt.empty()) {
            // Answering git's prompt comes with its own work: nothing is
            // answered, and start-up ends here without a window through the
            // orderly exit (which removes the temporary folder).
            QueueExitCommand();
            return true;
        }

        ZV_LOG << "Initializing text control class." << std::endl;
        ZV_LOG << "Initializing language syntax class." << std::endl;
        zvLangSyntax::Init();
        ZV_LOG << "Loading language wordfiles." << std::endl;
        zvLangSyntax::LoadWordfiles(GetWordfilesDir());

        {
            qrlThemes::ThemeLibrary& themes = qrlThemes::ThemeLibrary::Get();
            ZV_LOG << "Init hard-coded default themes." << std::endl;
            themes.AddBuiltInThemes("Midnight");
            ZV_LOG << "Load default theme overrides." << std::endl;
            themes.LoadThemeOverrides(std::string(GetDefaultThemeDir().utf8_str()));
            ZV_LOG << "Load custom themes." << std::endl;
            themes.LoadCustomThemes(std::string(GetCustomThemeDir().utf8_str()));

            const wxString selected = zvx_settings::ReadString(zvConfig::Get(), "Settings", "Selected Theme");
            if (!selected.empty()) {
                const std::string wanted(selected.utf8_str());
                for (size_t i = 0; i < themes.GetThemeCount(); ++i)
                    if (themes.GetTheme(i).name == wanted) {
                        themes.SetCurrent(i);
                        break;
                    }
            }
        }

        ZV_LOG_ALWAYS << "Creating main application window." << std::endl;
        {
            // Read as unsigned: negative values count as very large.
            const uint32_t stored =
                static_cast<uint32_t>(zvx_settings::ReadInt(zvConfig::Get(), "Settings", "MainWndCount", 1));
            uint32_t windows = stored <= 1 ? 1 : (stored >= 10 ? 10 : stored);
            if (!m_cmdLine.files.empty())
                windows = 1;
            for (uint32_t i = 0; i < windows; ++i)
                if (zvMain* frame = CreateMainWindow(true))
                    frame->ApplyTheme();
        }

        if (GetMainFrameCount() > 0) {
            OpenCommandLineFiles();

            if (m_cmdLine.scriptGiven) {
                ZV_LOG_ALWAYS << "Running script from the command line." << std::endl;
                // The script runner of the main frame comes with scripting.
                if (m_cmdLine.scriptExit || m_cmdLine.exitAfterCommand)
                    CloseMainFrames(true, false);
                return true;
            }
            if (m_cmdLine.macroGiven) {
                ZV_LOG_ALWAYS << "Running macro from the command line." << std::endl;
                PlayMacroFile(m_cmdLine.macroFile, m_cmdLine.macroRepeat, m_cmdLine.macroName, true);
                if (m_cmdLine.macroExit || m_cmdLine.exitAfterCommand)
                    CloseMainFrames(true, false);
                return true;
            }
            if (m_cmdLine.print) {
                ZV_LOG_ALWAYS << "Printing from the command line." << std::endl;
                // Printing every open document comes with the frame's commands.
                CloseMainFrames(true, false);
                return true;
            }

            const bool rootWithFiles = ::geteuid() == 0 && !m_cmdLine.files.empty();
            if (zvMain* frame = GetMainFrame()) {
                ComputeDisplayScale(frame);
                if (!rootWithFiles) {
                    m_git.LoadGitSettings();
                    m_git.RegisterCompareTool();
                }
            }

            RestorePreviousRun();

            LoadStartupMacroFile();
            m_initializing = false;
            // Folding requests made while starting were dropped.
            for (zvMain* frame : CopyMainFrames())
                frame->RequestCodeFolding(frame->GetActiveDocument());
        }

        CQuickFindThread::Get().Start(&m_quickFindStop);
        m_startupComplete = true;

        ZV_LOG_ALWAYS << "Application initialization complete." << std::endl;

        for (zvMain* frame : CopyMainFrames())
            frame->ApplyTheme();
        return true;
    } catch (const std::runtime_error& error) {
        ZV_LOG_ALWAYS << "Received runtime_error: " << error.what() << std::endl;
        ZV_LOG_ALWAYS << "Exiting application now." << std::endl;
        return false;
    }
}

void ZvxApp::OpenCommandLineFiles()
{
    ZV_LOG_ALWAYS << "Opening files from the command line." << std::endl;
    if (!m_docManager)
        return;
    for (const FileOpenRequest& request : m_cmdLine.files) {
        wxFileName name(request.path);
        if (name.IsRelative())
            name.Normalize(wxPATH_NORM_ENV_VARS | wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE |
                           wxPATH_NORM_LONG | wxPATH_NORM_SHORTCUT);
        const wxString path = name.GetFullPath();
        ZV_LOG_ALWAYS << "Opening file: " << path << std::endl;

        wxDocument* doc = nullptr;
        if (wxFileExists(path)) {
            doc = m_docManager->OpenDocumentEx(path, request.line, request.column, wxDOC_SILENT,
                                               m_cmdLine.readOnly, true);
        } else {
            doc = m_docManager->CreateDocument(path, wxDOC_NEW | wxDOC_SILENT);
            // A new document takes a made-up name; the missing file's path is
            // put back so that the first save writes there.
            if (doc) {
                doc->SetFilename(path, true);
                doc->SetTitle(name.GetFullName());
            }
        }
        if (zvDocument* zdoc = dynamic_cast<zvDocument*>(doc))
            zdoc->SetDocumentSaved(true);
    }
}

// ---- the event filter ----------------------------------------------------

int ZvxApp::FilterEvent(wxEvent& event)
{
    const wxEventType type = event.GetEventType();

    // The frame notes Ctrl and Tab for its recently-used document order.
    if (type == wxEVT_KEY_DOWN || type == wxEVT_KEY_UP) {
        if (zvMain* frame = GetMainFrame())
            frame->TrackTabSwitchKeys(event);
    }

    // Only command and update-UI events carry command ids: other events with
    // an equal number (window ids, timers) keep theirs.
    if (type == wxEVT_MENU || type == wxEVT_UPDATE_UI) {
        const int id = event.GetId();
        if (type == wxEVT_MENU) {
            RecordFileCommandInMacro(id);
            RunLoadSaveMacro(id);
        }
        const int stock = MapCommandIdToStockId(id);
        if (stock != id)
            event.SetId(stock);
    }

    if (type == wxEVT_KEY_DOWN && m_keyMap.FilterKeyEvent(static_cast<wxKeyEvent&>(event)))
        return Event_Processed;
    return Event_Skip;
}

void ZvxApp::OnAbout(wxCommandEvent&)
{
    wxMessageBox(wxString::Format(_("Zavrine %s"), kProductVersion), _("About..."), wxOK | wxICON_INFORMATION);
}

// ---- termination signal --------------------------------------------------

void ZvxApp::OnSigTerm(int)
{
    g_terminationRequested.store(true);
}

bool ZvxApp::IsTerminationRequested()
{
    return g_terminationRequested.load();
}

void ZvxApp::OnSigTermPoll(wxTimerEvent&)
{
    if (!g_terminationRequested.exchange(false))
        return;
    ZV_LOG_ALWAYS << "Termination requested: closing every main frame." << std::endl;
    CloseMainFrames(true, true);
}

// ---- exit ------------------------------------------------------------------

int ZvxApp::OnExit()
{
    if (m_sigTermTimer)
        m_sigTermTimer->Stop();

    m_quickFindStop.store(true, std::memory_order_seq_cst);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    CQuickFindThread::Get().Stop();

    qrl::NetManager::GlobalCleanup();

    delete m_docManager;
    m_docManager = nullptr;

    // The single-instance server goes while the socket layer still runs (it
    // ends before the destructor), taking its connections and socket file.
    CloseIPC();

    const wxString tempDir = zvConfig::GetTempDir(false);

    // Writes every changed setting.
    zvConfig::DeleteInstance();

    // The instance's temporary folder goes with everything in it; links
    // inside are removed, never followed.
    if (!tempDir.empty()) {
        zvRemoveTempDir(tempDir);
        std::error_code error;
        const std::filesystem::path folder(std::string(tempDir.fn_str()));
        if (std::filesystem::symlink_status(folder, error).type() == std::filesystem::file_type::directory) {
            std::filesystem::remove_all(folder, error);
            if (error)
                ZV_LOG_ALWAYS << "Unable to remove temp directory: " << tempDir << " (" << error.message()
                              << ")" << std::endl;
        }
    }

    qrlThemes::ThemeLibrary::Destroy();
    wxApp::OnExit();
    return 0;
}

// ---- base initialisation --------------------------------------------------

const wxArrayString& ZvxApp::GetDefaultHtmlCommands()
{
    static const wxArrayString commands = [] {
        static const char* const texts[] = {
            "<b>|</b>",
            "<i>|</i>",
            "<u>|</u>",
            "<p dir=\"ltr\" style=\"margin-left: 20px; margin-right: 0px\">|</p>",
            "<ul>\n<li>\n</li>\n</ul>",
            "<ol>\n<li>\n</li>\n</ol>",
            "<div style=\"color: #%02x%02x%02x\">|</div>",
            "<div style=\"background-color: #%02x%02x%02x\">|</div>",
            "<div style=\"text-align: left\">|</div>",
            "<div style=\"text-align: center\">|</div>",
            "<div style=\"text-align: right\">|</div>",
            "<div style=\"text-align: justify\">|</div>",
            "<div>|</div>",
            "<input type=\"button\" | />",
            "<input type=\"text\" | />",
            "<textarea>|</textarea>",
            "<input type=\"password\" | />",
            "<input type=\"hidden\" | />",
            "<input type=\"checkbox\" name=\"|\" value=\"\" />",
            "<input type=\"radio\" name=\"|\" value=\"\" />",
            "<img src=\"|\" />",
            "<input type=\"image\" src=\"|\" />",
            "<a name=\"|\"></a>",
        };
        wxArrayString list;
        for (const char* text : texts)
            list.Add(wxString::FromUTF8(text));
        return list;
    }();
    return commands;
}

void ZvxApp::InitBaseApplication()
{
    // Temporary files made by the common library are removed at exit.
    qrl_util::SetTempFileRegistrar([](const wxString& name, int key) {
        if (ZvxApp* app = ZvxApp::Get())
            app->AddTempPath(name, key);
    });
    SetAppName("Zavrine");
    ZV_LOG_ALWAYS << "zvConfig initialization." << std::endl;

    const wxString configPath = m_cmdLine.configGiven ? m_cmdLine.configPath : wxString();
    const wxArrayString& arguments = argv.GetArguments();
    const wxString programPath = arguments.empty() ? wxString() : arguments[0];

    ZV_LOG_ALWAYS << "Setting up configuration paths." << std::endl;
    zvConfig::SetupPaths(programPath, configPath);

    // A store that writes "Config Version" now (new, recreated or of another
    // version) makes the key-mapping files of every scheme start again from
    // the defaults.
    const wxString configFile = zvConfig::GetConfigFilePath();
    const bool hadConfigFile = !configFile.empty() && wxFileExists(configFile);
    zvConfig* config = zvConfig::Get();
    const bool versionWritten = config->m_configReset || !hadConfigFile;
    if (versionWritten && !zvConfig::GetConfigDir(false).empty()) {
        for (int scheme = 0; scheme <= 4; ++scheme) {
            const wxString keyMapFile = GetKeyMappingFileName(scheme);
            if (wxFileExists(keyMapFile))
                wxRemoveFile(keyMapFile);
        }
    }

    m_lastProjectOpenPath = zvx_settings::ReadString(config, "Settings", "ProjectOpenLastPath");
    m_lastQuickOpenPath = zvx_settings::ReadString(config, "Settings", "QuickOpenLastPath");

    ZV_LOG_ALWAYS << "Load configuration settings." << std::endl;
    LoadConfigurationSettings(true);

    if (zvx_settings::ReadList(config, "HTML Toolbar", "HTML Commands").size() != 23) {
        ZV_LOG_ALWAYS << "Initialize default HTML commands." << std::endl;
        zvx_settings::WriteList(config, "HTML Toolbar", "HTML Commands", GetDefaultHtmlCommands());
    }

    if (zvx_settings::ReadString(config, "Ctag", "CtagFilePath").empty())
        zvx_settings::WriteString(config, "Ctag", "CtagFilePath", wxGetHomeDir() + "/.qrl/zvx/tags.lst");

    ZV_LOG << "Load menus." << std::endl;
    LoadMenuBar();

    ZV_LOG << "Initialize templates." << std::endl;
    InitTemplates();

    ZV_LOG << "Creating user clipboards." << std::endl;
    for (int i = 0; i < 10; ++i)
        m_userClipboards.push_back(new zvUserClipboard());
}

void ZvxApp::LoadUserTools()
{
    zvConfig* config = zvConfig::Get();
    auto list = [config](const char* key) { return zvx_settings::ReadList(config, "Tools", key); };
    const wxArrayString names = list("Name");
    const wxArrayString commands = list("Cmd");
    const wxArrayString folders = list("Dir");
    const wxArrayString bitmaps = list("BMPPath");
    const wxArrayString saveFiles = list("SaveFiles");
    const wxArrayString capture = list("Capture");
    const wxArrayString captureOutput = list("CaptureOP");
    const wxArrayString showConsole = list("Show Console");
    const wxArrayString replace = list("Replace");
    const wxArrayString terminal = list("Terminal");
    const wxArrayString terminalCommand = list("TerminalCmd");

    for (UserToolConfig* tool : m_userTools)
        delete tool;
    m_userTools.clear();

    // The lists are written together and should have one length; a shorter
    // one gives its field the empty text or 0 for the tools beyond it.
    for (size_t i = 0; i < names.size(); ++i) {
        UserToolConfig* tool = new UserToolConfig();
        tool->name = names[i];
        tool->command = ItemOrEmpty(commands, i);
        tool->folder = ItemOrEmpty(folders, i);
        tool->bitmapPath = ItemOrEmpty(bitmaps, i);
        tool->saveFiles = DecimalOrZero(ItemOrEmpty(saveFiles, i));
        tool->capture = DecimalOrZero(ItemOrEmpty(capture, i));
        tool->captureToOutput = DecimalOrZero(ItemOrEmpty(captureOutput, i)) == 1;
        tool->showConsole = DecimalOrZero(ItemOrEmpty(showConsole, i)) == 1;
        tool->replace = DecimalOrZero(ItemOrEmpty(replace, i));
        tool->terminal = ItemOrEmpty(terminal, i);
        tool->terminalCommand = ItemOrEmpty(terminalCommand, i);
        m_userTools.push_back(tool);
    }
}
