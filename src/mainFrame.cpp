// The main frame's window, its place in the application's frame list, its
// close handler and the commands the application hands to it.
#include "main.h"

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/filefn.h>
#include <wx/msgdlg.h>

#include <unistd.h>

#include <vector>

#include "Generated/SettingValues.h"
#include "Generated/zvConfig.h"
#include "zvDoc.h"
#include "zvDocManager.h"
#include "zvView.h"
#include "zvx.h"

namespace {
zvJsonOptions g_jsonOptions;
// The console application object hidden while a frame is destroyed.
wxAppConsole* g_hiddenConsoleApp = nullptr;

// Whether one of the document's windows belongs to the frame.
bool DocumentShownIn(wxDocument* doc, const wxWindow* frame)
{
    for (wxObject* object : doc->GetViews()) {
        const wxView* view = wxDynamicCast(object, wxView);
        const wxWindow* window = view ? view->GetFrame() : nullptr;
        if (window && window->GetParent() == frame)
            return true;
    }
    return false;
}
} // namespace

zvMDIParentFrame::~zvMDIParentFrame()
{
    wxAppConsole* app = wxAppConsole::GetInstance();
    if (app && !wxDynamicCast(app, wxApp) && !g_hiddenConsoleApp) {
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
        int32_t threshold = 200;
        SettingTextToInt(threshold, config->ReadValue("Settings", keys[3].key, keys[3].def, false));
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
    Create(parent, id, title, pos, size, style);
}

bool zvMain::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                    const wxSize& size, long style)
{
    if (!zvMDIParentFrame::Create(parent, id, title, pos, size, style))
        return false;
    SetMinSize(wxSize(160, 120));
    Bind(wxEVT_CLOSE_WINDOW, &zvMain::OnClose, this);
    if (ZvxApp* app = ZvxApp::Get())
        m_listEntry.Set(app, app->AppendMainFrame(this));
    return true;
}

void zvMain::InitializeWindow()
{
    ZvxApp* app = ZvxApp::Get();
    if (!app)
        return;
    if (app->GetCommandLineOptions().forceFocus || ::geteuid() == 0)
        app->RaiseMainFrame();
}

zvMDIChildFrame* zvMain::GetActiveDocumentWindow() const
{
    zvMDIChildFrame* last = nullptr;
    for (wxWindow* child : GetChildren()) {
        zvMDIChildFrame* window = dynamic_cast<zvMDIChildFrame*>(child);
        if (!window || window->IsBeingDeleted())
            continue;
        if (window->IsActive())
            return window;
        last = window;
    }
    return last;
}

void zvMain::OnClose(wxCloseEvent& event)
{
    if (m_closeHandlerRunning) {
        // A second request while the first runs (from a save question's own
        // event loop): the first one decides.
        if (event.CanVeto())
            event.Veto();
        return;
    }
    m_isClosing = true;
    m_closeHandlerRunning = true;
    ZvxApp* app = ZvxApp::Get();
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    const bool lastFrame = !app || app->GetMainFrameCount() <= 1;
    if (manager) {
        // Copy first: closing a document takes it out of the manager's list.
        std::vector<wxDocument*> docs;
        for (wxObject* object : manager->GetDocuments()) {
            wxDocument* doc = wxDynamicCast(object, wxDocument);
            if (doc && (lastFrame || DocumentShownIn(doc, this)))
                docs.push_back(doc);
        }
        for (wxDocument* doc : docs) {
            // Not forced: a document with edits asks, and a refusal keeps it.
            if (!manager->CloseDocument(doc, false) && event.CanVeto()) {
                event.Veto();
                m_isClosing = false;
                m_closeHandlerRunning = false;
                return;
            }
        }
    }
    m_closeHandlerRunning = false;
    if (app)
        app->RemoveMainFrame(this);
    else
        Destroy();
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
