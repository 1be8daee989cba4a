// Start-up steps and services of the application whose full form comes with
// later work. Each body here is the least that lets start-up, exit and the
// callers run; what it leaves out is said beside it.
#include "zvx.h"
#include "commonui/Clipboard.h"

#include "commands/zvToolbarDefs.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/msgdlg.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "Generated/zvConfig.h"
#include "commands/zvCommandTable.h"
#include "common/Log.h"
#include "main.h"
#include "templates/TemplateManager.h"
#include "zvDoc.h"
#include "zvDocManager.h"
#include "zvxSettings.h"

// ---- translations, command table and key map --------------------------------

void ZvxApp::DetectLanguageFiles()
{
    m_installedLanguages.clear();
    const wxString folder = zvConfig::GetShareDir(true) + "translations";
    if (!wxDirExists(folder))
        return;
    wxDir dir(folder);
    if (!dir.IsOpened())
        return;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_DIRS); more; more = dir.GetNext(&name)) {
        const wxString sub = folder + "/" + name;
        if (!wxFileExists(sub + "/zvx.mo") || !wxFileExists(sub + "/wxstd.mo"))
            continue;
        const wxString languageName = name.Contains(".") ? name.BeforeLast('.') : name;
        const wxLanguageInfo* info = wxLocale::FindLanguageInfo(languageName);
        if (info && info->Language != wxLANGUAGE_UNKNOWN)
            m_installedLanguages.push_back(info->Language);
    }
}

void ZvxApp::InitLanguageResources()
{
    DetectLanguageFiles();
    ZV_LOG_ALWAYS << "Detect available language files." << std::endl;

    int language = wxLocale::GetSystemLanguage();
    if (const wxLanguageInfo* info = wxLocale::GetLanguageInfo(language)) {
        const wxString canonical = info->CanonicalName;
        ZV_LOG_ALWAYS << "System language: " << canonical << std::endl;
        const wxString head = canonical.Left(5);
        if (head != "zh_CN" && head != "zh_TW")
            if (const wxLanguageInfo* base = wxLocale::FindLanguageInfo(canonical.Left(2)))
                language = base->Language;
    } else {
        ZV_LOG_ALWAYS << "System language could not be determined." << std::endl;
    }

    const bool installed = std::find(m_installedLanguages.begin(), m_installedLanguages.end(), language) !=
                           m_installedLanguages.end();
    if (language == wxLANGUAGE_UNKNOWN || !installed) {
        m_locale.Init(wxLANGUAGE_DEFAULT, wxLOCALE_LOAD_DEFAULT);
    } else {
        ZV_LOG_ALWAYS << "Language files matching system language detected." << std::endl;
        if (m_locale.Init(language, 0)) {
            ZV_LOG_ALWAYS << "Loading message catalogs." << std::endl;
            const wxString folder = zvConfig::GetShareDir(true) + "translations";
            wxLocale::AddCatalogLookupPathPrefix(".");
            wxLocale::AddCatalogLookupPathPrefix(folder);
            ZV_LOG_ALWAYS << "Using language resource path: " << folder << std::endl;
            m_locale.AddCatalog("zvx");
            m_locale.AddCatalog("wxstd");
        }
    }

    // The command table's texts pass through the locale just set up; the
    // key map resolves its bindings against that table.
    BuildCommandTable();
    InitKeyMapping(m_keyMap);
}

wxString ZvxApp::GetKeyMappingFileName(int scheme) const
{
    return ::GetKeyMappingFileName(scheme);
}

// ---- toolbars (least: nothing is defined; the menus are in zvxMenus.cpp) ----

void ZvxApp::LoadToolbars()
{
    // Least form: the built-in toolbars; the user's toolbar file comes with
    // the customisation work.
    ToolbarDefMap& set = GetToolbarDefinitionSet();
    if (set.empty())
        ParseDefaultToolbarText(kDefaultToolbarText, set);
}
void ZvxApp::BuildToolToolbarDefinition(const wxString&, const wxArrayString&) {}
bool ZvxApp::ParseToolbarText(const wxChar* text) { return text && *text; }
void ZvxApp::SaveToolbars() {}
void ZvxApp::SetToolbarDefinitions(const wxArrayString&, const std::vector<ToolbarDef*>&, zvMain*) {}
void ZvxApp::RemoveToolToolbar(const wxString&, zvMain*) {}
void ZvxApp::RemoveToolbarFromFrames(const wxString&) {}
void ZvxApp::SetToolsToolbarDefinition(const wxString&, const wxArrayString&, zvMain*) {}
bool ZvxApp::ParseToolbarLine(const wxString&, wxString&, bool&, wxChar&, wxString&) { return false; }

// ---- templates, configuration data, display, previous run -------------------

void ZvxApp::InitTemplates()
{
    // An empty store: the built-in template sets come with the templates work.
    if (!m_templates)
        m_templates = new TemplateManager();
}

void ZvxApp::ComputeDisplayScale(wxWindow*) {}

void ZvxApp::RestorePreviousRun()
{
    // Least form: no project or file list is reopened; when no document is
    // open, the first frame gets one empty new document.
    if (m_docManager && GetMainFrameCount() > 0 && m_docManager->GetDocuments().empty())
        m_docManager->CreateDocument(wxEmptyString, wxDOC_NEW);
}

void ZvxApp::CompleteFrameRestore(zvMain*, bool)
{
    m_initializing = false;
}

void ZvxApp::SaveFrameOpenFiles(zvMain*, int) {}
void ZvxApp::LoadStartupMacroFile() {}

// ---- closing every frame and ending the program ---------------------------------

bool ZvxApp::CloseMainFrames(bool force, bool exitAfter)
{
    NumberMainFrames();
    // Frames leave the list while they close, so a copy is walked.
    for (zvMain* frame : CopyMainFrames()) {
        if (force) {
            frame->Close(true);
            continue;
        }
        if (frame->IsClosing())
            continue;
        if (!frame->Close(false)) {
            ResetMainFrameNumbers();
            return false;
        }
    }
    if (exitAfter)
        QueueExitCommand();
    return true;
}

void ZvxApp::QueueExitCommand()
{
    wxCommandEvent* exit = new wxCommandEvent(wxEVT_MENU, wxID_EXIT);
    QueueEvent(exit);
}

void ZvxApp::OnExitCommand(wxCommandEvent&)
{
    if (GetMainFrameCount() == 0) {
        ExitMainLoop();
        return;
    }
    wxMilliSleep(100);
    CloseMainFrames(false, false);
    QueueExitCommand();
}

void ZvxApp::OnQueryEndSession(wxCloseEvent& event)
{
    m_closedByLogOutQuery = false;
    if (CloseMainFrames(!event.CanVeto(), false))
        m_closedByLogOutQuery = true;
    else if (event.CanVeto())
        event.Veto();
}

void ZvxApp::OnEndSession(wxCloseEvent&)
{
    if (!m_closedByLogOutQuery)
        CloseMainFrames(true, false);
}

void ZvxApp::OnNewWindow(wxCommandEvent&)
{
    if (zvMain* frame = CreateMainWindow(true))
        frame->ApplyTheme();
}

// ---- folders -----------------------------------------------------------------

wxString ZvxApp::GetWordfilesDir() const
{
    const wxString stored = zvx_settings::ReadString(zvConfig::Get(), "Settings", "Language File Dir");
    if (!stored.empty())
        return stored;
    return zvConfig::GetConfigDir(true) + "wordfiles";
}

wxString ZvxApp::GetDefaultThemeDir() const
{
    return zvConfig::GetConfigDir(true) + "DefaultThemeFiles";
}

wxString ZvxApp::GetCustomThemeDir() const
{
    return zvConfig::GetConfigDir(true) + "CustomThemeFiles";
}

wxString ZvxApp::GetTemplatesDir(bool perLanguage) const
{
    wxString folder = zvx_settings::ReadString(zvConfig::Get(), "Settings", "Template Directory");
    if (folder.empty())
        folder = zvConfig::GetConfigDir(true) + "templates";
    if (!folder.EndsWith("/") && !folder.EndsWith("\\"))
        folder += "/";
    if (perLanguage)
        folder += "language/";
    return folder;
}

wxString ZvxApp::GetGlobalTemplateFile() const
{
    return GetTemplatesDir(false) + "ZVTMPLTE.TPL";
}

int ZvxApp::FindCompareTool(wxString& path)
{
    // Least form: only the configured location; the search path lookup
    // comes with the compare jobs.
    path = zvx_settings::ReadString(zvConfig::Get(), "Compare", "MRxProLocation");
    return path.empty() ? -1 : 0;
}

// ---- tool processes (least: no tool runs yet) ----------------------------------

void ZvxApp::AddRunningProcess(zvExternalProcess*) {}
zvExternalProcess* ZvxApp::FindRunningProcess(long) const { return nullptr; }
void ZvxApp::RemoveRunningProcess(long) {}
void ZvxApp::KillRunningProcesses() {}
void ZvxApp::AddToolProcess(zvToolProcess*) {}
zvToolProcess* ZvxApp::FindToolProcess(long) const { return nullptr; }
long ZvxApp::LaunchToolProcess(const wxString&, zvToolProcess*, bool, const wxString&) { return 0; }
void ZvxApp::RunTool(int, int, zvMain*) {}
void ZvxApp::RunToolByName(const wxString&, zvMain*) {}

// ---- clipboards ------------------------------------------------------------------

bool zvUserClipboard::GetText(wxString& text) const
{
    if (!HasContent())
        return false;
    if (kind == Text)
        text.assign(reinterpret_cast<const wchar_t*>(bytes.data()), ContentLength() / sizeof(wchar_t));
    else
        text.clear();
    return true;
}

bool zvUserClipboard::CopyTo(void* destination) const
{
    if (!HasContent() || !destination)
        return false;
    std::memcpy(destination, bytes.data(), ContentLength());
    return true;
}

void zvUserClipboard::Clear()
{
    std::vector<char>().swap(bytes);
    kind = Empty;
}

bool zvUserClipboard::SetData(size_t length, const void* source)
{
    if (length == 0)
        return true;
    if (!source)
        return false;
    try {
        // A new vector first, so that a failed allocation leaves the old
        // content in place.
        std::vector<char> fresh;
        fresh.reserve(length + 4);
        fresh.assign(static_cast<const char*>(source), static_cast<const char*>(source) + length);
        fresh.insert(fresh.end(), 4, '\0');
        bytes.swap(fresh);
    } catch (const std::exception& e) {
        LogStream("UserCB", __LINE__, true) << e.what() << std::endl;
        return false;
    }
    return true;
}

bool zvUserClipboard::AppendData(size_t length, const void* source)
{
    if (length == 0)
        return true;
    if (!source)
        return false;
    const size_t keep = ContentLength();
    try {
        if (bytes.capacity() < keep + length + 4) {
            // Grow by at least half, so that block-wise appends stay linear.
            std::vector<char> grown;
            grown.reserve(std::max(keep + length + 4, bytes.capacity() + bytes.capacity() / 2));
            grown.assign(bytes.begin(), bytes.begin() + keep);
            bytes.swap(grown);
        } else {
            bytes.resize(keep);
        }
        bytes.insert(bytes.end(), static_cast<const char*>(source), static_cast<const char*>(source) + length);
        bytes.insert(bytes.end(), 4, '\0');
    } catch (const std::exception& e) {
        LogStream("UserCB", __LINE__, true) << e.what() << std::endl;
        // The old content is still there when the swap did not happen; put
        // its terminator back either way.
        if (bytes.size() == keep && keep > 0)
            bytes.insert(bytes.end(), 4, '\0');
        return false;
    }
    return true;
}

bool zvUserClipboard::SetText(const wxString& text)
{
    const std::wstring wide = text.ToStdWstring();
    return SetData(wide.size() * sizeof(wchar_t), wide.data());
}

bool zvUserClipboard::AppendText(const wxString& text)
{
    const std::wstring wide = text.ToStdWstring();
    return AppendData(wide.size() * sizeof(wchar_t), wide.data());
}

bool zvUserClipboard::SetFromDataObject(const wxTextDataObject& data)
{
    kind = Text;
    return SetText(data.GetText());
}

bool zvUserClipboard::SetFromTextDataObject(const wxTextDataObject& data)
{
    kind = Text;
    return AppendText(data.GetText());
}

void ZvxApp::SetActiveClipboard(unsigned index)
{
    if (index < 10)
        m_activeClipboard = index;
}

bool ZvxApp::GetClipboardText(wxString& text)
{
    if (m_activeClipboard == 0)
        return qrl_util::GetClipboardText(text);
    const zvUserClipboard* clipboard = GetUserClipboard(m_activeClipboard);
    return clipboard && clipboard->GetText(text);
}

bool ZvxApp::SetClipboardText(const wxString& text)
{
    if (m_activeClipboard == 0)
        return qrl_util::SetClipboardText(nullptr, text);
    zvUserClipboard* clipboard = GetUserClipboard(m_activeClipboard);
    if (!clipboard)
        return false;
    if (clipboard->SetFromDataObject(wxTextDataObject(text)))
        return true;
    clipboard->Clear();
    wxMessageBox(_("Error saving to clipboard."), "Zavrine", wxOK | wxICON_ERROR);
    return false;
}

void ZvxApp::ClearClipboard()
{
    if (m_activeClipboard == 0) {
        wxClipboardLocker lock;
        if (!!lock)
            wxTheClipboard->Clear();
        return;
    }
    if (zvUserClipboard* clipboard = GetUserClipboard(m_activeClipboard))
        clipboard->Clear();
}

void ZvxApp::SaveAllModifiedDocuments()
{
    if (!m_docManager)
        return;
    const wxList documents = m_docManager->GetDocuments();
    for (wxObject* object : documents) {
        zvDocument* doc = dynamic_cast<zvDocument*>(object);
        if (doc && doc->IsModified())
            doc->Save();
    }
}

// ---- documents, Git, macros -------------------------------------------------------

void ZvxApp::OpenDocument(const wxString& path)
{
    if (!path.empty() && m_docManager)
        m_docManager->CreateDocument(path, wxDOC_SILENT);
}

wxString ZvxApp::GetDocumentEntryName(zvDocument* doc) const
{
    // Remote documents come with the remote-files work; a document's entry
    // is its path until then.
    return doc ? doc->GetFilename() : wxString();
}

wxString ZvxApp::GetActiveDocumentPath() const
{
    if (!m_docManager)
        return wxString();
    wxDocument* doc = m_docManager->GetCurrentDocument();
    return doc ? doc->GetFilename() : wxString();
}

bool ZvxApp::DispatchGitMenuCommand(CMRxAbortableWindow*, int) { return false; }
void ZvxApp::RunGitShellCurrentCommand(CMRxAbortableWindow*, bool) {}
void ZvxApp::PlayNamedMacro(const wxString&, bool, int) {}
void ZvxApp::PlayMacroFile(const wxString&, int, const wxString&, bool) {}

bool ZvxApp::HasRunningJobs(bool exitWhenDone)
{
    wxMutexLocker lock(m_jobsMutex);
    const bool running = !m_runningJobs.empty();
    if (running && exitWhenDone)
        m_exitWhenJobsDone = true;
    return running;
}

// ---- temporary paths and piped output -------------------------------------------------

void ZvxApp::AddTempPath(const wxString& path, int kind)
{
    if (path.empty())
        return;
    wxMutexLocker lock(m_tempPathsMutex);
    for (const auto& entry : m_tempPaths)
        if (entry.first == path)
            return;
    m_tempPaths.emplace_back(path, kind);
}

void ZvxApp::RemoveTempPaths(int kind)
{
    std::vector<wxString> doomed;
    {
        wxMutexLocker lock(m_tempPathsMutex);
        for (auto& entry : m_tempPaths)
            if (!entry.first.empty() && (kind < 0 || entry.second == kind)) {
                doomed.push_back(entry.first);
                entry.first.clear();
            }
        m_tempPaths.erase(std::remove_if(m_tempPaths.begin(), m_tempPaths.end(),
                                         [](const std::pair<wxString, int>& e) { return e.first.empty(); }),
                          m_tempPaths.end());
    }
    // remove_all removes links themselves and never follows them.
    for (const wxString& path : doomed) {
        std::error_code error;
        std::filesystem::remove_all(std::filesystem::path(std::string(path.fn_str())), error);
    }
}

size_t ZvxApp::CountTempFiles()
{
    wxMutexLocker lock(m_tempPathsMutex);
    return m_tempPaths.size();
}

void ZvxApp::ReportTempFile(const wchar_t* name, int kind)
{
    if (name && *name)
        AddTempPath(wxString(name), kind);
}

bool ZvxApp::RemoveFileIfExists(const wxString& path)
{
    return !path.empty() && wxFileExists(path) && wxRemoveFile(path);
}

void ZvxApp::AddPipedOutput(long pid, const std::string& bytes)
{
    wxMutexLocker lock(m_tempPathsMutex);
    m_pipedOutput[pid] += bytes;
}

bool ZvxApp::GetPipedOutput(long pid, std::string& bytes, bool remove)
{
    wxMutexLocker lock(m_tempPathsMutex);
    const auto it = m_pipedOutput.find(pid);
    if (it == m_pipedOutput.end())
        return false;
    bytes = it->second;
    if (remove)
        m_pipedOutput.erase(it);
    return true;
}

bool ZvxApp::IsPipedRunning(long pid)
{
    wxMutexLocker lock(m_tempPathsMutex);
    const auto it = m_pipedRunning.find(pid);
    return it != m_pipedRunning.end() && it->second;
}

void ZvxApp::SetPipedRunning(long pid, bool running, void*)
{
    wxMutexLocker lock(m_tempPathsMutex);
    if (running)
        m_pipedRunning[pid] = true;
    else
        m_pipedRunning.erase(pid);
}
