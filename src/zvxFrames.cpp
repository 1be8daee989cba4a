// The list of main frames, the application's services, the making of main
// windows with the document templates, and the application's own command
// handlers (commands that no window handled).
#include "zvx.h"

#include <wx/cmdline.h>
#include <wx/display.h>
#include <wx/docview.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/mimetype.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "Generated/SettingValues.h"
#include "Generated/zvConfig.h"
#include "commands/zvCommandIds.h"
#include "common/Log.h"
#include "common/Process.h"
#include "common/SystemLookup.h"
#include "commonui/ColourDraw.h"
#include "main.h"
#include "threads/AbortableWindow.h"
#include "threads/SendMessage.h"
#include "zvDoc.h"
#include "zvDocManager.h"
#include "zvView.h"
#include "zvWelcomePage.h"

namespace {

constexpr int kMinWidth = 160;
constexpr int kMinHeight = 120;
constexpr int kMainFrameId = 20001;

// Percent of r's area that lies in area (0 for an empty r).
unsigned PercentVisible(const wxRect& r, const wxRect& area)
{
    if (!r.Intersects(area))
        return 0;
    const uint64_t whole = uint64_t(int64_t(r.width) * int64_t(r.height));
    if (whole == 0)
        return 0;
    const wxRect in = r.Intersect(area);
    return unsigned(uint64_t(int64_t(in.width) * int64_t(in.height)) * 100 / whole);
}

// The top 32-pixel strip of r overlaps the area by at least 64 pixels
// across and 16 down: the title bar can be grabbed.
bool TitleBarReachable(const wxRect& r, const wxRect& area)
{
    const wxRect strip(r.x, r.y, r.width, 32);
    if (!strip.Intersects(area))
        return false;
    const wxRect in = strip.Intersect(area);
    return in.width >= 64 && in.height >= 16;
}

zvView* CurrentZvView(zvDocManager* manager)
{
    return manager ? dynamic_cast<zvView*>(manager->GetCurrentView()) : nullptr;
}

// The view of a document window, found among the manager's documents.
wxView* ViewOfWindow(wxDocManager* manager, const wxWindow* window)
{
    if (!manager || !window)
        return nullptr;
    for (wxObject* docObject : manager->GetDocuments()) {
        wxDocument* doc = dynamic_cast<wxDocument*>(docObject);
        if (!doc)
            continue;
        for (wxObject* viewObject : doc->GetViews()) {
            wxView* view = dynamic_cast<wxView*>(viewObject);
            if (view && view->GetFrame() == window)
                return view;
        }
    }
    return nullptr;
}

// What follows a command handler's action.
enum class FollowUp {
    None,            // preferences: nothing after the action
    Show,            // show the frame on success
    ShowAndActivate, // also activate the current document's first view
    ShowAndFocus,    // also give its document window the focus
};

// The common order of the application's command handlers: a frame (made
// hidden when there is none), the action, then show it, or close a frame
// made only for a command that did nothing.
template <class Action>
void RunFrameCommand(ZvxApp& app, wxCommandEvent& event, FollowUp followUp, Action action)
{
    zvMain* frame = app.GetMainFrame();
    if (!frame) {
        frame = app.CreateMainWindow(false);
        if (!frame) {
            // A main window is being made: try again from the queue.
            app.AddPendingEvent(event);
            return;
        }
    }
    const bool wasShown = frame->IsShown();
    app.SetCurrentMainFrame(frame);
    const bool done = action(frame);
    if (followUp == FollowUp::None)
        return;
    if (!done) {
        if (!wasShown)
            frame->Close(false);
        return;
    }
    frame->Show();
    if (followUp == FollowUp::Show)
        return;
    zvDocManager* manager = app.GetDocManager();
    zvDocument* doc = manager ? dynamic_cast<zvDocument*>(manager->GetCurrentDocument()) : nullptr;
    if (!doc)
        return;
    const std::vector<zvView*> views = doc->GetViews();
    if (views.empty())
        return;
    manager->ActivateView(views.front(), true);
    if (zvMDIChildFrame* window = views.front()->GetFrame()) {
        window->Raise();
        if (followUp == FollowUp::ShowAndFocus)
            window->SetFocus();
    }
}

// Finishes a worker's request: clears the busy mark and wakes a waiting
// sender.
void FinishRequest(qrl_util::MessageData* message) { qrl_util::FinishMessage(message); }

} // namespace

wxIMPLEMENT_ABSTRACT_CLASS(ZvxApp, wxApp);

// ---- the main-frame list ----------------------------------------------------

zvMain* ZvxApp::GetMainFrame() const
{
    if (m_currentFrame != m_mainFrames.end())
        return *m_currentFrame;
    return m_mainFrames.empty() ? nullptr : m_mainFrames.front();
}

wxWindow* ZvxApp::GetTopWindow() const { return GetMainFrame(); }

void ZvxApp::SetCurrentMainFrame(zvMain* frame)
{
    zvMain* previous = GetMainFrame();
    auto found = std::find(m_mainFrames.begin(), m_mainFrames.end(), frame);
    if (found != m_mainFrames.end())
        m_currentFrame = found;
    if (m_docManager) {
        wxView* view = frame ? ViewOfWindow(m_docManager, frame->GetActiveDocumentWindow()) : nullptr;
        if (view)
            m_docManager->ActivateView(view, true);
        else if (wxView* current = m_docManager->GetCurrentView())
            m_docManager->ActivateView(current, false);
    }
    if (frame && frame != previous && frame->GetHandle())
        frame->Raise();
}

void ZvxApp::RemoveMainFrame(zvMain* frame)
{
    if (!frame)
        return;
    frame->CloseCleanup();
    frame->GetListEntry().Leave();
    frame->Destroy();
}

std::list<zvMain*>::iterator ZvxApp::AppendMainFrame(zvMain* frame)
{
    return m_mainFrames.insert(m_mainFrames.end(), frame);
}

void ZvxApp::EraseMainFrame(std::list<zvMain*>::iterator entry)
{
    if (entry == m_currentFrame)
        m_currentFrame = m_mainFrames.end();
    m_mainFrames.erase(entry);
}

long ZvxApp::GetMainFrameIndex(const zvMain* frame) const
{
    long index = 0;
    for (const zvMain* listed : m_mainFrames) {
        if (listed == frame)
            return index;
        ++index;
    }
    return -1;
}

namespace {
void StoreFrameCount(size_t count)
{
    wxString text;
    SettingIntToText(int32_t(count), text);
    zvConfig::Get()->WriteValue("Settings", "MainWndCount", text, false);
}
} // namespace

void ZvxApp::NumberMainFrames()
{
    StoreFrameCount(m_mainFrames.size());
    int number = 0;
    for (zvMain* frame : m_mainFrames)
        frame->SetFrameNumber(number++);
}

void ZvxApp::ResetMainFrameNumbers()
{
    StoreFrameCount(m_mainFrames.size());
    for (zvMain* frame : m_mainFrames)
        frame->SetFrameNumber(-1);
}

// ---- main windows ------------------------------------------------------------

wxString ZvxApp::GetWindowStateKey(size_t n)
{
    if (n >= 1 && n <= 9)
        return wxString::Format("State%d", int(n));
    return "State";
}

wxRect ZvxApp::FitWindowToDisplays(const wxRect& saved)
{
    std::vector<DisplayArea> displays;
    const unsigned count = wxDisplay::GetCount();
    for (unsigned i = 0; i < count; ++i) {
        wxDisplay display(i);
        displays.push_back({display.GetClientArea(), display.IsPrimary()});
    }
    return FitWindowToDisplays(saved, displays);
}

wxRect ZvxApp::FitWindowToDisplays(const wxRect& r, const std::vector<DisplayArea>& displays)
{
    if (r.width >= kMinWidth && r.height >= kMinHeight) {
        for (const DisplayArea& display : displays)
            if (PercentVisible(r, display.client) > 64 && TitleBarReachable(r, display.client))
                return r;
    }
    wxRect d;
    if (!displays.empty()) {
        d = displays.front().client;
        for (const DisplayArea& display : displays) {
            if (display.primary) {
                d = display.client;
                break;
            }
        }
    }
    const int left = std::max(r.x, d.x);
    const int top = std::max(r.y, d.y);
    // 64-bit: a stored rectangle may hold any 32-bit numbers.
    const int64_t width = std::min<int64_t>(r.width, int64_t(d.x) + d.width - left);
    const int64_t height = std::min<int64_t>(r.height, int64_t(d.y) + d.height - top);
    if (width >= kMinWidth && height >= kMinHeight)
        return wxRect(left, top, int(width), int(height));
    wxRect fallback(d.x + d.width / 8, d.y + d.height / 8, 6 * d.width / 8, 6 * d.height / 8);
    if (fallback.width < kMinWidth || fallback.height < kMinHeight)
        fallback.SetSize(wxSize(kMinWidth, kMinHeight));
    return fallback;
}

zvMain* ZvxApp::CreateMainWindow(bool show)
{
    if (m_creatingMainWindow) {
        ZV_LOG_ALWAYS << "Reentrancy error in CreateMainWindow." << std::endl;
        return nullptr;
    }
    struct ClearFlag {
        bool& flag;
        ~ClearFlag() { flag = false; }
    } clearFlag{m_creatingMainWindow};
    m_creatingMainWindow = true;

    const size_t n = m_mainFrames.size();
    // The templates and the recent files belong to the run, not to the
    // first frame: a run that closes its last frame and makes another keeps
    // them as they are.
    const bool firstOfRun = n == 0 && !m_docTemplatesCreated && m_docManager;
    if (firstOfRun) {
        ZV_LOG_ALWAYS << "Create the document templates." << std::endl;
        new wxDocTemplate(m_docManager, "All Files", "*", "", "", "Text Document", "Text View",
                          wxCLASSINFO(zvDocument), wxCLASSINFO(zvView), wxTEMPLATE_VISIBLE);
        new wxDocTemplate(m_docManager, "Welcome page", "*", "", "", "Welcome Page Document",
                          "Welcome Page View", wxCLASSINFO(zvWelcomePageDoc), wxCLASSINFO(zvWelcomePageView),
                          wxTEMPLATE_INVISIBLE);
        new wxDocTemplate(m_docManager, "Remote Placeholder", "*", "", "", "Remote Placeholder Document",
                          "Remote Placeholder View", wxCLASSINFO(zvRemotePlaceholderDoc),
                          wxCLASSINFO(zvRemotePlaceholderView), wxTEMPLATE_INVISIBLE);
        m_docTemplatesCreated = true;
    }

    zvConfig* config = zvConfig::Get();
    const wxString stateKey = GetWindowStateKey(n);
    SettingRect saved;
    SettingTextToRect(saved, config->ReadValue("Settings", stateKey, "-1|-1|-1|-1", false));
    const wxRect rect = FitWindowToDisplays(wxRect(saved.x, saved.y, saved.width, saved.height));
    wxString rectText;
    SettingRectToText(SettingRect{rect.x, rect.y, rect.width, rect.height}, rectText);
    config->WriteValue("Settings", stateKey, rectText, false);

    bool maximized = false;
    SettingTextToBool(maximized, config->ReadValue("Settings", "StartMaximized", "false", false));
    long style = wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxCLOSE_BOX |
                 wxFRAME_NO_WINDOW_MENU;
    if (maximized)
        style |= wxMAXIMIZE;

    ZV_LOG_ALWAYS << "Create main window instance." << std::endl;
    zvMain* frame = new zvMain(nullptr, kMainFrameId, "Zavrine", rect.GetPosition(), rect.GetSize(), style);
    if (!frame->GetHandle()) {
        ZV_LOG_ALWAYS << "The main window could not be made." << std::endl;
        delete frame;
        return nullptr;
    }
    SetCurrentMainFrame(frame);
    ZV_LOG_ALWAYS << "Main window location: X: " << rect.x << " Y: " << rect.y << ", W: " << rect.width
                  << ", H: " << rect.height << std::endl;

    if (firstOfRun) {
        ZV_LOG_ALWAYS << "Loading recent file list." << std::endl;
        LoadRecentFiles();
    }
    frame->SelectWorkspacePage(config->m_ActiveWorkspacePanel);

    ZV_LOG_ALWAYS << "Showing main window." << std::endl;
    if (show)
        frame->Show();
    // The window manager may have placed it elsewhere while showing it.
    frame->Move(rect.GetPosition());
    frame->InitializeWindow();
    return frame;
}

void ZvxApp::LoadRecentFiles()
{
    if (!m_docManager)
        return;
    zvConfig* config = zvConfig::Get();
    wxArrayString files;
    SettingTextToStringList(files, config->ReadValue("Files", "Recent File List", "", false));
    if (m_docManager->GetFileHistory()) {
        // From the last to the first, so that the first entry ends on top.
        for (size_t i = files.size(); i-- > 0;)
            if (!files[i].empty() && wxFileExists(files[i]))
                m_docManager->AddFileToHistory(files[i]);
    }
    wxArrayString remote;
    SettingTextToStringList(remote, config->ReadValue("Settings", "RecentRemoteFiles", "", false));
    m_docManager->LoadRecentRemoteFiles(remote);
}

// ---- services ------------------------------------------------------------------

bool ZvxApp::OpenRemoteFile(const wxString& path)
{
    zvMain* frame = GetMainFrame();
    return frame ? frame->OpenRemoteFile(path) : false;
}

void ZvxApp::ShowHelp(const wxString& topic, wxWindow* window)
{
    if (zvMain* frame = GetMainFrame())
        frame->OpenHelpTopic(topic, window);
}

bool ZvxApp::OpenWithDefaultApplication(const wxString& path, bool flag)
{
    if (!flag || !wxFileExists(path))
        return false;
    const wxString ext = wxFileName(path).GetExt();
    if (ext.empty())
        return false;
    std::unique_ptr<wxFileType> type(wxTheMimeTypesManager->GetFileTypeFromExtension(ext));
    if (!type)
        return false;
    if (type->GetOpenCommand(path).empty())
        return false;
    // The desktop's opener gets the path as one argument: no command line is
    // built from the file's name, so no name can run anything.
    const std::string opener = qrl_util::FindProgramInPath("xdg-open").utf8_string();
    if (opener.empty())
        return false;
    const std::string file = path.utf8_string();
    std::thread([opener, file] {
        qrl_util::ProcessOptions options;
        options.searchPath = false;
        qrl_util::RunProcess({opener, file}, options);
    }).detach();
    return true;
}

void ZvxApp::RunGitShellPaneCommand(CMRxAbortableWindow* owner, int /*command*/)
{
    // The Git shell pane comes with the main frame's Git panes; no frame has
    // one yet.
    (void)owner;
}

// ---- application command handlers ---------------------------------------------

void ZvxApp::OnFileNew(wxCommandEvent& event)
{
    RunFrameCommand(*this, event, FollowUp::ShowAndFocus, [this, &event](zvMain*) {
        if (m_docManager)
            m_docManager->OnFileNew(event);
        return true;
    });
}

void ZvxApp::OnFileNewCustom(wxCommandEvent& event)
{
    RunFrameCommand(*this, event, FollowUp::ShowAndFocus, [](zvMain* frame) { return frame->NewCustomFile(); });
}

void ZvxApp::OnFileOpen(wxCommandEvent& event)
{
    RunFrameCommand(*this, event, FollowUp::ShowAndActivate,
                    [this](zvMain*) { return m_docManager && m_docManager->OpenFilesFromDialog(); });
}

void ZvxApp::OnPreferences(wxCommandEvent& event)
{
    RunFrameCommand(*this, event, FollowUp::None, [&event](zvMain* frame) {
        frame->ShowPreferences(event);
        return true;
    });
}

void ZvxApp::OnRecentFile(wxCommandEvent& event)
{
    const size_t index = size_t(event.GetId() - wxID_FILE1);
    RunFrameCommand(*this, event, FollowUp::Show, [index](zvMain* frame) { return frame->OpenRecentFile(index); });
}

void ZvxApp::OnRecentRemoteFile(wxCommandEvent& event)
{
    const size_t index = size_t(event.GetId() - ID_REMOTE_MRU_FILE1);
    RunFrameCommand(*this, event, FollowUp::Show, [index](zvMain* frame) {
        frame->OpenRecentRemoteFile(index);
        return true;
    });
}

void ZvxApp::OnNetAccountManager(wxCommandEvent& event)
{
    RunFrameCommand(*this, event, FollowUp::Show, [](zvMain* frame) {
        frame->ShowAccountManager();
        return true;
    });
}

void ZvxApp::OnNetBrowse(wxCommandEvent& event)
{
    RunFrameCommand(*this, event, FollowUp::Show, [](zvMain* frame) {
        frame->ShowRemoteBrowser();
        return true;
    });
}

void ZvxApp::OnNetOpen(wxCommandEvent& event)
{
    RunFrameCommand(*this, event, FollowUp::Show, [](zvMain* frame) {
        frame->ShowRemoteFileDialog();
        return true;
    });
}

void ZvxApp::OnUpdatePreferences(wxUpdateUIEvent& event) { event.Enable(true); }

void ZvxApp::OnCloseAllExcept(wxCommandEvent& /*event*/)
{
    if (!m_docManager)
        return;
    wxDocument* keep = m_docManager->GetCurrentDocument();
    // The save question is asked one document at a time until the batch
    // form of the question exists.
    wxList& docs = m_docManager->GetDocuments();
    for (wxList::compatibility_iterator node = docs.GetFirst(); node;) {
        wxList::compatibility_iterator next = node->GetNext();
        wxDocument* doc = dynamic_cast<wxDocument*>(node->GetData());
        if (doc && doc != keep) {
            RecordFileCommandInMacro(ID_FILE_CLOSE);
            // A refused close (save question cancelled) keeps the document.
            m_docManager->CloseDocument(doc, false);
        }
        node = next;
    }
}

void ZvxApp::OnUpdateCloseAllExcept(wxUpdateUIEvent& event)
{
    event.Enable(m_docManager && m_docManager->GetCurrentDocument());
}

void ZvxApp::OnActivateApp(wxActivateEvent& event)
{
    zvMain* frame = GetMainFrame();
    zvView* view = frame ? CurrentZvView(m_docManager) : nullptr;
    if (view) {
        if (event.GetActive()) {
            QueueEvent(new wxCommandEvent(zvEVT_VIEW_REQUEST, 10000));
            QueueEvent(new wxCommandEvent(zvEVT_VIEW_REQUEST, 10002));
            frame->SetAppActive(true);
            frame->CheckGitOnActivation();
        } else {
            QueueEvent(new wxCommandEvent(zvEVT_VIEW_REQUEST, 10001));
        }
    }
    event.Skip();
}

void ZvxApp::OnViewRequest(wxCommandEvent& event)
{
    zvMain* frame = GetMainFrame();
    if (!frame)
        return;
    switch (event.GetId()) {
    case 10000:
        // The view's check for outside changes comes with the view's reload
        // question; nothing to ask yet.
        break;
    case 10001:
        if (zvView* view = CurrentZvView(m_docManager))
            view->ResetIncrementalSearch(true);
        break;
    case 10002:
        if (frame->GetHandle()) {
            frame->Refresh(true);
            frame->Update();
        }
        break;
    default:
        break;
    }
}

void ZvxApp::OnUpdateViewTitles(wxCommandEvent& event)
{
    if (!m_docManager)
        return;
    if (zvDocument* doc = dynamic_cast<zvDocument*>(m_docManager->FindDocumentByPath(event.GetString(), 3)))
        doc->UpdateViewTitles();
}

void ZvxApp::OnExecuteRequest(wxCommandEvent& event)
{
    event.Skip();
    qrl_util::MessageData* message = qrl_util::GetMessageData(event);
    if (!message)
        return;
    auto* request = reinterpret_cast<ExecuteRequest*>(message->value2);
    if (request) {
        // The command is split into its arguments the way a shell would
        // split it, but no shell runs: quoting in the text cannot start a
        // second command.
        const wxArrayString args = wxCmdLineParser::ConvertStringToArgs(request->command, wxCMD_LINE_SPLIT_UNIX);
        std::vector<std::string> argv;
        for (const wxString& arg : args)
            argv.push_back(arg.utf8_string());
        request->exitCode = -1;
        if (!argv.empty()) {
            const qrl_util::ProcessResult result = qrl_util::RunProcess(argv);
            if (result.started) {
                for (const std::string& line : qrl_util::SplitOutputLines(result.out))
                    request->output.push_back(wxString::FromUTF8(line));
                if (message->value1 == 1)
                    for (const std::string& line : qrl_util::SplitOutputLines(result.err))
                        request->errors.push_back(wxString::FromUTF8(line));
                request->exitCode = result.exitCode;
            }
        }
        message->result = request->exitCode;
    }
    FinishRequest(message);
}

void ZvxApp::OnFindProgramRequest(wxCommandEvent& event)
{
    event.Skip();
    qrl_util::MessageData* message = qrl_util::GetMessageData(event);
    if (!message)
        return;
    if (auto* request = reinterpret_cast<FindProgramRequest*>(message->value2)) {
        request->path = qrl_util::FindProgramInPath(request->name);
        message->result = request->path.empty() ? 0 : 1;
    }
    FinishRequest(message);
}

void ZvxApp::BindFrameHandlers()
{
    Bind(wxEVT_MENU, &ZvxApp::OnFileNew, this, wxID_NEW);
    Bind(wxEVT_MENU, &ZvxApp::OnFileNewCustom, this, ID_FILE_NEW_CUSTOM);
    Bind(wxEVT_MENU, &ZvxApp::OnFileOpen, this, wxID_OPEN);
    Bind(wxEVT_MENU, &ZvxApp::OnPreferences, this, wxID_PREFERENCES);
    Bind(wxEVT_MENU, &ZvxApp::OnRecentFile, this, wxID_FILE1, wxID_FILE9);
    Bind(wxEVT_MENU, &ZvxApp::OnRecentRemoteFile, this, ID_REMOTE_MRU_FILE1, ID_REMOTE_MRU_FILEN);
    Bind(wxEVT_MENU, &ZvxApp::OnNetAccountManager, this, ID_NET_ACCOUNT_MANAGER);
    Bind(wxEVT_MENU, &ZvxApp::OnNetBrowse, this, ID_NET_BROWSE);
    Bind(wxEVT_MENU, &ZvxApp::OnNetOpen, this, ID_NET_OPEN);
    Bind(wxEVT_UPDATE_UI, &ZvxApp::OnUpdatePreferences, this, wxID_PREFERENCES);
    Bind(wxEVT_MENU, &ZvxApp::OnCloseAllExcept, this, ID_FILE_CLOSEALL_EXCEPT);
    Bind(wxEVT_UPDATE_UI, &ZvxApp::OnUpdateCloseAllExcept, this, ID_FILE_CLOSEALL_EXCEPT);
    Bind(wxEVT_ACTIVATE_APP, &ZvxApp::OnActivateApp, this);
    Bind(zvEVT_VIEW_REQUEST, &ZvxApp::OnViewRequest, this);
    Bind(zvEVT_UPDATE_VIEW_TITLES, &ZvxApp::OnUpdateViewTitles, this);
    Bind(EVT_MSG_60049, &ZvxApp::OnExecuteRequest, this);
    Bind(EVT_MSG_60061, &ZvxApp::OnFindProgramRequest, this);

    // Jobs ask through the job owner whether their main frame is closing,
    // and queue close requests to it; the other services stay as installed.
    CMRxAppServices services = CMRxAbortableWindow::GetAppServices();
    if (!services.isMainFrameClosing)
        services.isMainFrameClosing = [](wxEvtHandler* handler) {
            const zvMain* frame = dynamic_cast<zvMain*>(handler);
            return frame && (frame->IsClosing() || frame->IsCloseHandlerRunning());
        };
    if (!services.queueClose)
        services.queueClose = [](wxEvtHandler* handler) {
            if (zvMain* frame = dynamic_cast<zvMain*>(handler))
                frame->CallAfter([frame] { frame->Close(false); });
        };
    if (!services.getBusyLevel)
        services.getBusyLevel = [](wxEvtHandler* handler) {
            const zvMain* frame = dynamic_cast<zvMain*>(handler);
            return frame ? frame->GetBusyCount() : 0;
        };
    if (!services.setBusyLevel)
        services.setBusyLevel = [](wxEvtHandler* handler, int level) {
            if (zvMain* frame = dynamic_cast<zvMain*>(handler))
                frame->SetBusyCount(level);
        };
    CMRxAbortableWindow::SetAppServices(services);
    // Library drawing code scales by the application's settings.
    qrl_util::SetUiScaleSource([](int& mode, int& first, int& second) {
        if (ZvxApp* app = ZvxApp::Get())
            app->GetUiScale(mode, first, second);
    });
}
