// The main frame's window, its place in the application's frame list, its
// close handler and the commands the application hands to it.
#include "main.h"
#include "mainFilters.h"

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/filefn.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <unistd.h>

#include <algorithm>
#include <vector>

#include "Generated/SettingValues.h"
#include "Generated/zvConfig.h"
#include "commands/zvCommandIds.h"
#include "common/Log.h"
#include "zvDoc.h"
#include "zvDocManager.h"
#include "zvView.h"
#include "threads/SendMessage.h"
#include "zvx.h"

namespace {
zvJsonOptions g_jsonOptions;
// Timer id of the autosave timer in the event table.
const int kAutoSaveTimerId = 20504;
// The console application object hidden while a frame is destroyed.
wxAppConsole* g_hiddenConsoleApp = nullptr;

// Whether a document window belongs to the frame: a tab of its notebook or
// a window of its own.
bool DocumentWindowIn(wxWindow* window, const wxWindow* frame)
{
    return window->GetParent() == frame || wxGetTopLevelParent(window) == frame;
}

// Whether one of the document's windows belongs to the frame.
bool DocumentShownIn(wxDocument* doc, const wxWindow* frame)
{
    for (wxObject* object : doc->GetViews()) {
        const wxView* view = dynamic_cast<wxView*>(object);
        wxWindow* window = view ? view->GetFrame() : nullptr;
        if (window && DocumentWindowIn(window, frame))
            return true;
    }
    return false;
}
} // namespace

zvMDIParentFrame::~zvMDIParentFrame()
{
    wxAppConsole* app = wxAppConsole::GetInstance();
    if (app && !dynamic_cast<wxApp*>(app) && !g_hiddenConsoleApp) {
        g_hiddenConsoleApp = app;
        wxAppConsole::SetInstance(nullptr);
    }
}

zvConsoleAppRestorer::~zvConsoleAppRestorer()
{
    if (g_hiddenConsoleApp) {
        wxAppConsole::SetInstance(g_hiddenConsoleApp);
        g_hiddenConsoleApp = nullptr;
    }
}

zvJsonOptions& GetJsonOptions() { return g_jsonOptions; }

void SyncJsonOptions(bool fromSettings)
{
    zvConfig* config = zvConfig::Get();
    if (!config)
        return;
    static const struct {
        const char* key;
        const char* def;
    } keys[] = {{"Json AutoParse", "true"},
                {"Json Strict Parse", "true"},
                {"Json AutoParse On Save", "true"},
                {"Json AutoParse Threshold", "200"}};
    bool* flags[] = {&g_jsonOptions.autoParse, &g_jsonOptions.strictParse, &g_jsonOptions.autoParseOnSave};
    if (fromSettings) {
        for (int i = 0; i < 3; ++i)
            SettingTextToBool(*flags[i], config->ReadValue("Settings", keys[i].key, keys[i].def, false));
        // A text that is no number, or a negative one, gives the settings row,
        // which the load has brought into range (and logged).
        int32_t threshold = 0;
        const wxString text = config->ReadValue("Settings", keys[3].key, keys[3].def, false);
        if (zv_settings::ReadRowInt32(text, threshold) != zv_settings::RowNumber::Read || threshold < 0)
            threshold = config->m_JsonAutoParseThreshold;
        g_jsonOptions.autoParseThreshold = threshold;
        return;
    }
    wxString text;
    for (int i = 0; i < 3; ++i) {
        SettingBoolToText(*flags[i], text);
        config->WriteValue("Settings", keys[i].key, text, false);
    }
    SettingIntToText(g_jsonOptions.autoParseThreshold, text);
    config->WriteValue("Settings", keys[3].key, text, false);
}

bool ChangeWorkingDirectory(const wchar_t* path)
{
    if (!path || !*path)
        return false;
    return wxSetWorkingDirectory(wxString(path));
}

void zvMainListEntry::Leave()
{
    ZvxApp* app = m_app;
    m_app = nullptr;
    if (app)
        app->EraseMainFrame(m_entry);
}

zvMain::zvMain(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
               long style)
    : zvMain()
{
    // A failed creation leaves a frame without a window; the application
    // sees that and deletes it instead of initialising it.
    if (Create(parent, id, title, pos, size, style))
        ZV_LOG << "Initializing main application window." << std::endl;
}

bool zvMain::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                    const wxSize& size, long style)
{
    if (!zvMDIParentFrame::Create(parent, id, title, pos, size, style)) {
        ZV_LOG << "Unable to create main application window instance." << std::endl;
        return false;
    }
    if (ZvxApp* app = ZvxApp::Get())
        m_listEntry.Set(app, app->AppendMainFrame(this));
    m_autosaveTimer.SetOwner(this, kAutoSaveTimerId);
    ZV_LOG << "Create main application window controls." << std::endl;
    CreateStatusBarControls();
    CreateDockableWindows();
    CreateCodeFoldingThread();
    return true;
}

void zvMain::InitializeWindow()
{
    m_initialized = false;
    ZvxApp* app = ZvxApp::Get();
    if (app && (app->GetCommandLineOptions().forceFocus || IsRunningAsRoot()))
        app->ForceFocusMainFrame();
    ZV_LOG << "Initialize colors." << std::endl;
    LoadDefaultColors();
    LoadColors();
    ZV_LOG << "Initialize syntax colors." << std::endl;
    ZV_LOG << "Set window colors." << std::endl;
    SetWindowColors();
    ZV_LOG << "Update all settings." << std::endl;
    UpdateAllSettings();
    ZV_LOG << "Initialize template list." << std::endl;
    FillTemplateTree(nullptr);
    ZV_LOG << "Create menubar." << std::endl;
    RebuildMenuBar();
    ZV_LOG << "Create toolbars." << std::endl;
    CreateToolbars();
    ZV_LOG << "Create tools toolbar." << std::endl;
    RebuildToolbars();
    // Built again so that it shows the toolbars just made.
    RebuildMenuBar();
    ZV_LOG << "Create tools menu." << std::endl;
    UpdateToolsMenu();
    ZV_LOG << "Initialize file filters." << std::endl;
    InitializeFileFilters();
    // The system clipboard is the active one at start.
    if (wxMenuBar* bar = GetMenuBar()) {
        const int index = bar->FindMenu(wxGetTranslation("Edit"));
        wxMenuItem* item = index != wxNOT_FOUND ? bar->GetMenu(index)->FindItem(ID_CLIPBOARD_NORMAL) : nullptr;
        if (item && item->IsCheckable())
            item->Check(true);
    }
    SetAcceleratorTable(wxNullAcceleratorTable);
    zvConfig* config = zvConfig::Get();
    bool maximized = false;
    if (config)
        SettingTextToBool(maximized, config->ReadValue("Settings", "StartMaximized", "false", false));
    if (maximized) {
        ZV_LOG_ALWAYS << "Restoring main window maximized state." << std::endl;
        Maximize();
    }
    ZV_LOG << "Initialize autosave timer." << std::endl;
    m_autosaveTimer.SetOwner(this, kAutoSaveTimerId);
    m_autosaveTimer.Start(AutoSavePeriodMs(config ? config->m_AutoSaveTime : 10), wxTIMER_CONTINUOUS);
    ZV_LOG << "Initialize and load pane perspective." << std::endl;
    LoadPerspective();
    RebuildToolbarsKeepLayout();
    SetMinSize(wxSize(400, 350));
    if (wxWindow* notebook = GetClientWindow()) {
        wxAuiPaneInfo& pane = m_dock.Get().GetPane(notebook);
        if (pane.IsOk() && pane.window)
            pane.MinSize(100, 100);
        m_dock.Get().Update();
    }
    m_busyCount = 0;
    m_activationJobPending = false;
    m_initialized = true;
}

int zvMain::AutoSavePeriodMs(int64_t minutes)
{
    // 1 minute to 1 day: below that the timer would fire without pause,
    // above it the milliseconds leave the timer's 32-bit range.
    const int64_t clamped = std::min<int64_t>(std::max<int64_t>(minutes, 1), 1440);
    return static_cast<int>(clamped * 60000);
}

namespace {
// Default colour of each colour entry (red + 256 green + 65536 blue; the
// first values default to 0); the stored "Colors" setting overrides them
// once it is read, so nothing unset is ever applied or saved.
const uint32_t kDefaultColorValues[zvMain::ColorEntryCount] = {
    0x000000, 0xFFFFFF, 0xFFFF00, 0xFFFFFF, 0xC56A31, 0x000000, 0xEBECED, 0xFF0000, 0xFDE8C4,
    0x000000, 0xDCDCDC, 0xF5F5F5, 0x000000, 0xFFFFFF, 0xD3D3D3, 0x000000, 0xFFFF66};
} // namespace

void zvMain::LoadDefaultColors()
{
    for (int i = 0; i < ColorEntryCount; ++i) {
        m_colorValues[i] = kDefaultColorValues[i];
        m_colorExtras[i] = 0;
    }
}

uint32_t zvMain::GetColorValue(int entry) const
{
    return entry >= 0 && entry < ColorEntryCount ? m_colorValues[entry] : 0;
}

uint32_t zvMain::GetColorExtra(int entry) const
{
    return entry >= 0 && entry < ColorEntryCount ? m_colorExtras[entry] : 0;
}

bool zvMain::Destroy()
{
    m_autosaveTimer.Stop();
    return zvMDIParentFrame::Destroy();
}

void zvMain::SetTitle(const wxString& title)
{
    // Every title shows the administrator marker when running as root.
    zvMDIParentFrame::SetTitle(MakeWindowTitle(title));
}

// ---- per-frame settings ------------------------------------------------------

long zvMain::GetFrameListIndex() const
{
    ZvxApp* app = ZvxApp::Get();
    return app && m_listEntry.IsListed() ? app->GetMainFrameIndex(this) : -1;
}

namespace {
wxString PerFrameKey(const wxString& key, long index)
{
    if (index >= 1 && index <= 9)
        return wxString::Format("%s%ld", key, index);
    return key;
}
} // namespace

void zvMain::SaveWindowState(const wxRect& rect)
{
    if (zvConfig* config = zvConfig::Get())
        config->WriteValue("Settings", PerFrameKey("State", GetFrameListIndex()),
                           wxString::Format("%d|%d|%d|%d", rect.x, rect.y, rect.width, rect.height), false);
}

wxRect zvMain::GetSavedWindowState() const
{
    wxRect rect(-1, -1, -1, -1);
    zvConfig* config = zvConfig::Get();
    if (!config)
        return rect;
    const wxString text = config->ReadValue("Settings", PerFrameKey("State", GetFrameListIndex()), "-1|-1|-1|-1", false);
    long values[4] = {-1, -1, -1, -1};
    const wxArrayString parts = wxSplit(text, '|', 0);
    for (size_t i = 0; i < 4 && i < parts.size(); ++i)
        if (!parts[i].ToLong(&values[i]) || values[i] < INT32_MIN || values[i] > INT32_MAX)
            values[i] = -1;  // an unreadable number counts as unset
    return wxRect(int(values[0]), int(values[1]), int(values[2]), int(values[3]));
}

wxString zvMain::GetSavedActiveProject() const
{
    zvConfig* config = zvConfig::Get();
    return config ? config->ReadValue("Settings", PerFrameKey("Active Project", GetFrameListIndex()), "", false)
                  : wxString();
}

void zvMain::SetActiveProjectSetting(long index, const wxString& path)
{
    if (zvConfig* config = zvConfig::Get())
        config->WriteValue("Settings", PerFrameKey("Active Project", index), path, false);
}

bool zvMain::IsRunningAsRoot() { return ::getuid() == 0; }

bool zvMain::IsNavigationKey(int keyCode)
{
    switch (keyCode) {
    case WXK_BACK:
    case WXK_END:
    case WXK_HOME:
    case WXK_LEFT:
    case WXK_UP:
    case WXK_RIGHT:
    case WXK_DOWN:
    case WXK_PAGEUP:
    case WXK_PAGEDOWN:
        return true;
    default:
        return keyCode >= WXK_F1 && keyCode <= WXK_F12;
    }
}

// ---- active document and view --------------------------------------------------

zvMDIChildFrame* zvMain::GetActiveDocumentWindow() const
{
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    if (!manager)
        return nullptr;
    const auto windowHere = [this](wxView* view) -> zvMDIChildFrame* {
        auto* window = view ? dynamic_cast<zvMDIChildFrame*>(view->GetFrame()) : nullptr;
        return window && !window->IsBeingDeleted() && DocumentWindowIn(window, this) ? window : nullptr;
    };
    // The current view's window when it is in this frame, else the window
    // opened last here.
    if (zvMDIChildFrame* window = windowHere(manager->GetCurrentView()))
        return window;
    zvMDIChildFrame* last = nullptr;
    for (wxObject* docObject : manager->GetDocuments())
        if (wxDocument* doc = dynamic_cast<wxDocument*>(docObject))
            for (wxObject* viewObject : doc->GetViews())
                if (zvMDIChildFrame* window = windowHere(dynamic_cast<wxView*>(viewObject)))
                    last = window;
    return last;
}

zvView* zvMain::GetActiveView() const
{
    zvMDIChildFrame* window = GetActiveDocumentWindow();
    return window ? window->GetView() : nullptr;
}

zvDocument* zvMain::GetActiveDocument() const
{
    zvView* view = GetActiveView();
    return view ? view->GetZvDocument() : nullptr;
}

void zvMain::FocusActiveEditor()
{
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    zvView* view = manager ? dynamic_cast<zvView*>(manager->GetCurrentView()) : nullptr;
    if (!view)
        return;
    if (zvMDIChildFrame* window = GetActiveDocumentWindow())
        window->Raise();
    if (wxWindow* pane = view->GetActivePaneWindow())
        pane->SetFocus();
}

bool zvMain::SaveOpenDocumentByPath(const wxString& path)
{
    ZvxApp* app = ZvxApp::Get();
    zvDocManager* manager = app ? app->GetDocManager() : nullptr;
    if (!manager)
        return false;
    zvDocument* doc = dynamic_cast<zvDocument*>(manager->FindDocumentByPath(path, 3));
    // The caller goes on to replace the file: a failed save must stop it.
    return doc ? doc->Save() : true;
}

bool zvMain::CloseDocumentByPath(const wxString& path)
{
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    if (!manager)
        return true;
    std::vector<wxView*> views;
    for (wxObject* object : manager->GetDocuments()) {
        zvDocument* doc = dynamic_cast<zvDocument*>(object);
        if (!doc || (doc->GetFilename() != path && doc->GetTempFilePath() != path))
            continue;
        for (wxObject* viewObject : doc->GetViews())
            if (wxView* view = dynamic_cast<wxView*>(viewObject))
                views.push_back(view);
    }
    for (wxView* view : views)
        if (wxWindow* window = view->GetFrame())
            window->Close(true);
    return true;
}

// ---- closing ---------------------------------------------------------------------

bool zvMain::CloseAllDocuments(bool force)
{
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    if (!manager)
        return true;
    ZvxApp* app = ZvxApp::Get();
    const bool lastFrame = !app || app->GetMainFrameCount() <= 1;
    // The documents shown in this frame (all of them when it is the last
    // frame), last opened first; copied because closing changes the list.
    std::vector<wxDocument*> docs;
    for (wxObject* object : manager->GetDocuments()) {
        wxDocument* doc = dynamic_cast<wxDocument*>(object);
        if (doc && (lastFrame || DocumentShownIn(doc, this)))
            docs.push_back(doc);
    }
    std::reverse(docs.begin(), docs.end());
    for (wxDocument* doc : docs) {
        // Views of the document in other frames keep it open: close only the
        // windows here.
        std::vector<wxView*> here;
        size_t views = 0;
        for (wxObject* object : doc->GetViews()) {
            wxView* view = dynamic_cast<wxView*>(object);
            if (!view)
                continue;
            ++views;
            if (view->GetFrame() && DocumentWindowIn(view->GetFrame(), this))
                here.push_back(view);
        }
        if (!lastFrame && views > here.size()) {
            for (wxView* view : here)
                view->GetFrame()->Close(true);
            continue;
        }
        // Asks about unsaved edits unless forced; a refusal stops the close.
        if (!manager->CloseDocument(doc, force))
            return false;
    }
    return true;
}

void zvMain::OnClose(wxCloseEvent& event)
{
    if (m_closed)
        return;
    if (m_closeHandlerRunning) {
        // A second request while the first runs (from a save question's own
        // event loop): the first one decides.
        if (event.CanVeto())
            event.Veto();
        return;
    }
    m_isClosing = true;
    m_closeHandlerRunning = true;
    if (!CloseAllDocuments(!event.CanVeto())) {
        event.Veto();
        m_isClosing = false;
        m_closeHandlerRunning = false;
        return;
    }
    m_autosaveTimer.Stop();
    SaveLayout();
    SaveColors();
    CloseContentParser();
    CloseCodeFoldingThread();
    m_closeHandlerRunning = false;
    m_closed = true;
    if (ZvxApp* app = ZvxApp::Get())
        app->RemoveMainFrame(this);
    else
        Destroy();
}

// ---- frame-level events -------------------------------------------------------

void zvMain::OnMenuOpen(wxMenuEvent& event) { event.Skip(); }
void zvMain::OnMenuClose(wxMenuEvent& event) { event.Skip(); }
void zvMain::OnMenuHighlight(wxMenuEvent& event) { event.Skip(); }
void zvMain::OnContextMenu(wxContextMenuEvent& event) { event.Skip(); }
void zvMain::OnMouseCaptureLost(wxMouseCaptureLostEvent& event) { event.Skip(); }

void zvMain::OnMouseMotion(wxMouseEvent& event)
{
    // Only motion over the frame itself: a capture left over by a
    // splitter or sash drag is given back.
    if (m_mouseCaptured) {
        m_mouseCaptured = false;
        if (HasCapture())
            ReleaseMouse();
    } else if (!HasCapture()) {
        m_mouseCaptured = true;
        CaptureMouse();
    }
    event.Skip();
}

void zvMain::OnMove(wxMoveEvent& event)
{
    if (!IsMaximized() && !IsIconized() && GetHandle())
        SaveWindowState(wxRect(GetPosition(), GetSize()));
    event.Skip();
}

void zvMain::OnSize(wxSizeEvent& event)
{
    if (m_statusBar && event.GetId() == m_statusBar->GetId()) {
        LayoutStatusBar(m_statusTexts.document);
        return;
    }
    if (!IsMaximized() && !IsIconized() && GetHandle())
        SaveWindowState(wxRect(GetPosition(), GetSize()));
    event.Skip();
}

void zvMain::OnActivate(wxActivateEvent& event)
{
    if (!event.GetActive())
        return;
    if (ZvxApp* app = ZvxApp::Get())
        if (m_listEntry.IsListed())
            app->SetCurrentMainFrame(this);
    UpdateStatusBar(GetActiveView());
}

void zvMain::OnExit(wxCommandEvent& /*event*/)
{
    if (ZvxApp* app = ZvxApp::Get())
        app->CloseMainFrames(false, true);
    else
        Close(false);
}

void zvMain::OnNextWindow(wxCommandEvent& event)
{
    // Recording the step in a running macro comes with the macro recorder;
    // the base frame switches the window.
    event.Skip();
}

void zvMain::OnPreviousWindow(wxCommandEvent& event) { event.Skip(); }

void zvMain::OnMenuCommand(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (id >= ID_CLIPBOARD_NORMAL && id <= ID_CLIPBOARD_9) {
        if (ZvxApp* app = ZvxApp::Get())
            app->SetActiveClipboard(unsigned(id - ID_CLIPBOARD_NORMAL));
        // The check mark moves to the chosen clipboard in the Edit menu.
        if (wxMenuBar* bar = GetMenuBar())
            if (wxMenuItem* item = bar->FindItem(id))
                if (item->IsCheckable())
                    item->Check(true);
        UpdateStatusBar(nullptr);
    } else if (id == ID_TOOLBAR_ICONANDTEXT || id == ID_TOOLBAR_ICONONLY || id == ID_TOOLBAR_TEXTONLY) {
        ApplyToolbarIconTextState(id - ID_TOOLBAR_ICONANDTEXT);
    }
    // Popup commands of the script, macro and pane menus come with those
    // panels. Every command goes on to the later entries and the base
    // classes.
    event.Skip();
}

void zvMain::OnProcessPollTimer(wxTimerEvent& /*event*/) { wxWakeUpIdle(); }

// ---- program messages handled by the frame itself ---------------------------------

void zvMain::OnOpenPreferencesMessage(wxCommandEvent& event)
{
    zvConfig* config = zvConfig::Get();
    if (!config) {
        ShowPreferences(event);
        return;
    }
    // The spell checker opens its own page; the user's last page comes back.
    const wxString page = config->ReadValue("Settings", "LastConfigPage", "0", false);
    const wxString subPage = config->ReadValue("Settings", "LastConfigSubPage", "0", false);
    config->WriteValue("Settings", "LastConfigPage", "2", false);
    config->WriteValue("Settings", "LastConfigSubPage", "0", false);
    wxCommandEvent show(wxEVT_MENU, wxID_PREFERENCES);
    ShowPreferences(show);
    config->WriteValue("Settings", "LastConfigPage", page, false);
    config->WriteValue("Settings", "LastConfigSubPage", subPage, false);
}

void zvMain::OnBusyCursorMessage(wxCommandEvent& event)
{
    qrl_util::MessageData* message = qrl_util::GetMessageData(event);
    if (message && message->value1 == 1)
        wxBeginBusyCursor();
    else if (message && wxIsBusy())
        wxEndBusyCursor();
    qrl_util::FinishMessage(message);
}

void zvMain::OnBusyLevelMessage(wxCommandEvent& event)
{
    qrl_util::MessageData* message = qrl_util::GetMessageData(event);
    if (message && (message->value2 >= m_busyCount || m_busyCount == 0))
        m_busyCount = static_cast<int>(message->value1);
    qrl_util::FinishMessage(message);
}

// The Git shell pane and the branch manager come with the Git panes; until
// then these messages only free their records.
void zvMain::OnGitLogStartMessage(wxCommandEvent& event)
{
    qrl_util::FinishMessage(qrl_util::GetMessageData(event));
}

void zvMain::OnEnableBranchManagerMessage(wxCommandEvent& event)
{
    qrl_util::FinishMessage(qrl_util::GetMessageData(event));
}

void zvMain::OnUpdateBranchManagerMessage(wxCommandEvent& event)
{
    qrl_util::FinishMessage(qrl_util::GetMessageData(event));
}

bool zvMain::NewCustomFile()
{
    // The "Create New File" dialog comes with the frame's commands; until
    // then nothing is created.
    return false;
}

bool zvMain::OpenRecentFile(size_t index)
{
    ZvxApp* app = ZvxApp::Get();
    zvDocManager* manager = app ? app->GetDocManager() : nullptr;
    if (!manager || !manager->GetFileHistory() || index >= manager->GetHistoryFilesCount())
        return false;
    const wxString path = manager->GetHistoryFile(index);
    if (path.empty())
        return false;
    if (!wxFileExists(path)) {
        wxMessageBox(wxString(_("File Not Found!")) + "\n" + path, _("Zavrine"), wxOK | wxICON_ERROR, this);
        return false;
    }
    return manager->OpenDocumentEx(path, 0, 0, wxDOC_SILENT, false, true) != nullptr;
}

bool zvMain::OpenRecentRemoteFile(size_t index)
{
    ZvxApp* app = ZvxApp::Get();
    if (zvDocManager* manager = app ? app->GetDocManager() : nullptr) {
        wxString displayPath, account;
        manager->GetRecentRemoteFile(index, displayPath, account);
        if (!displayPath.empty() && !account.empty())
            OpenRemoteFile(displayPath);
    }
    return true;
}

bool zvMain::OpenRemoteFile(const wxString& /*path*/)
{
    // Remote files come with the remote-file layer.
    return false;
}
