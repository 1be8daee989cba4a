// The document kept in step with its file: read-only state and file rights,
// the busy lock of sorts and remote saves, outside changes, reloading,
// re-opening the working file, new paths, remote binding, the save wrapper,
// the remembered state of a file and single undo or redo steps.
#include "zvDoc.h"

#include <wx/utils.h>

#include <algorithm>
#include <sys/stat.h>

#include "Generated/zvConfig.h"
#include "main.h"
#include "zvDocFileOps.h"
#include "zvLangSyntax.h"
#include "zvSortProcess.h"
#include "zvTextCtrl.h"
#include "zvx.h"

namespace {

std::vector<zvView*> ViewsOf(const wxDocument& doc)
{
    std::vector<zvView*> views;
    for (wxList::compatibility_iterator node = doc.GetViews().GetFirst(); node; node = node->GetNext()) {
        if (zvView* view = dynamic_cast<zvView*>(node->GetData()))
            views.push_back(view);
    }
    return views;
}

} // namespace

void zvDocument::SetReadOnly(bool readOnly, bool changePermission)
{
    if (m_sortRunning)
        return;
    const wxString name = GetFilename();
    if (!m_tempWorkingCopy && !zvdocfs::IsUtf8FileWritable(name))
        return;
    m_readOnly = readOnly;
    if (zvConfig::Get()->m_ChangeReadOnly && changePermission) {
        SetFileWritePermission(name, readOnly ? 2 : 1);
        if (!m_readOnly && !zvdocfs::IsUtf8FileWritable(name))
            m_readOnly = true;
    }
    m_notWritable = !zvdocfs::IsUtf8FileWritable(name);
}

bool zvDocument::SetFileWritePermission(const wxString& path, int kind)
{
    // Only the write bits change and the umask is never touched: a private
    // file stays private, execute and set-id bits stay as they are.
    return zvdocfs::ChangeWriteBits(zvdocfs::ToFs(path), kind);
}

void zvDocument::LockForSort()
{
    m_readOnlyBeforeSort = m_readOnly;
    m_sortRunning = true;
    m_readOnly = true;
}

void zvDocument::EndBusyLock()
{
    m_sortRunning = false;
    m_readOnly = m_readOnlyBeforeSort;
}

void zvDocument::EndSort()
{
    HideNotifications();
    m_sortRunning = false;
    m_sortProcess = nullptr;
    m_readOnly = m_readOnlyBeforeSort;
}

int zvDocument::StopSort()
{
    if (!m_sortProcess || m_sortProcess->GetPid() <= 0)
        return 0;
    return wxKill(m_sortProcess->GetPid(), wxSIGTERM);
}

bool zvDocument::CheckFileChanged()
{
    if (m_newDocument || !m_file.IsOpened())
        return false;
    const wxFileName name(GetFilename());
    bool changed = false;
    const wxULongLong size = name.GetSize();
    if (size != wxInvalidSize) {
        const int64_t now = int64_t(size.GetValue());
        if (m_sizeAtLastCheck >= 0 && now != m_sizeAtLastCheck) {
            changed = true;
            m_sizeAtLastCheck = now;
        }
    }
    const wxDateTime time = name.FileExists() ? name.GetModificationTime() : wxDateTime();
    if (time.IsValid()) {
        if (m_timeAtLastCheck.IsValid() && time != m_timeAtLastCheck) {
            changed = true;
            m_timeAtLastCheck = time;
        }
    }
    return changed;
}

bool zvDocument::CheckWritableChanged()
{
    if (m_newDocument || !m_file.IsOpened())
        return false;
    const bool writable = zvdocfs::IsUtf8FileWritable(GetFilename());
    if (writable && m_notWritable) {
        m_notWritable = false;
        return true;
    }
    if (!writable && !m_notWritable) {
        m_notWritable = true;
        return true;
    }
    return false;
}

void zvDocument::ReloadFromDisk(bool keepPosition, bool activate)
{
    zvMain* frame = GetMainFrame();
    if (!frame)
        return;
    WritePendingPaneEdits(zvViewPane());
    frame->RefreshFunctionList();
    if (!Revert())
        return;
    ResetUndo(true);
    for (zvView* view : ViewsOf(*this)) {
        for (int pane : view->GetPaneIndices()) {
            const int64_t line = view->GetCurrentLineNumberForPane(pane);
            const int64_t column = view->GetCurrentColumnNumberForPane(pane);
            if (!view->HasSelectionForPane(pane))
                view->SetColumnMode(pane, false);
            view->UpdateFoundHighlights(false);
            if (keepPosition)
                view->GotoLineForPane(pane, line, column);
            const viewData& data = view->GetPaneData(pane);
            view->ReadPaneSegment(pane, data.segmentStart, data.segmentEnd);
        }
    }
    if (activate) {
        if (zvView* first = dynamic_cast<zvView*>(GetFirstView())) {
            if (wxWindow* frameWindow = first->GetFrame())
                frameWindow->Raise();
        }
    }
    frame->RequestCodeFolding(this);
}

void zvDocument::ReopenFromWorkingCopy()
{
    wxDocument::Modify(false);
    OnCloseDocument();
    DoOpenDocument(m_workingFileName.GetFullPath());
    UpdateAllViews();
    StartContentParsing();
    m_remoteDownloadPending = false;
}

bool zvDocument::ReopenWorkingFile(const wxString& path)
{
    if (m_file.IsOpened()) {
        m_file.Handle().Flush();
        m_file.DropLengthCache();
        m_file.Close();
    }
    const wxFile::OpenMode mode = (m_tempWorkingCopy || !m_readOnly) ? wxFile::read_write : wxFile::read;
    const bool ok = m_file.Open(path.wc_str(), mode, wxS_DEFAULT);
    if (ok) {
        m_file.SetEncodingKind(m_encoding);
        m_workingFileName.Assign(path);
    } else {
        m_file.Open(path.wc_str(), mode, wxS_DEFAULT);
    }
    return ok;
}

bool zvDocument::SetFilePath(const wxFileName& name)
{
    SetTitle(name.GetFullName());
    SetFilename(name.GetFullPath(), true);
    SetLanguage(DetectLanguageForPath(name.GetFullPath()));
    if (!m_tempWorkingCopy)
        ReopenWorkingFile(name.GetFullPath());
    return true;
}

void zvDocument::BindRemoteFile(const wxString& remotePath, const wxString& localPath,
                                const wxString& displayPath, const wxString& account, bool rebind)
{
    if (m_sortRunning)
        EndBusyLock();
    const wxString previousName = GetFilename();
    if (rebind && !m_remote && !m_tempWorkingCopy) {
        m_remote = true;
        const wxFileName local(localPath);
        DoOpenDocument(zvConfig::GetTempDir(true) + local.GetName() + "." + local.GetExt());
    }
    if (m_reloadFromWorkingCopy) {
        DoOpenDocument(m_workingFileName.GetFullPath());
        UpdateAllViews();
    }
    const wxFileName working = m_workingFileName;
    const wxULongLong size = working.GetSize();
    if (size != wxInvalidSize)
        m_sizeAtLastCheck = int64_t(size.GetValue());
    if (working.FileExists())
        m_timeAtLastCheck = working.GetModificationTime();

    m_saveKind = ZV_SAVE_NONE;
    m_newDocument = false;
    m_firstNewDocument = false;
    m_noChangeChecks = false;
    m_deletionReportOff = false;
    wxDocument::Modify(false);
    m_remote = true;
    SetTitle(displayPath);
    SetFilename(displayPath, false);
    m_remoteDisplayPath = displayPath;
    MarkSaved();
    LCIDocument::MarkSaved();
    m_remoteAccount = account;
    m_remotePath = remotePath;

    if (rebind) {
        if (wxFileName(localPath).GetExt() != wxFileName(previousName).GetExt())
            SetLanguage(DetectLanguageForPath(localPath));
        SetReadOnly(false, false);
    }
    UpdateViewTitles();
    m_saveKind = ZV_SAVE_NONE;
}

bool zvDocument::SaveToPath(const wxString& path, zvFileDialogOptions* format)
{
    if (path.empty())
        return false;
    zvConfig* config = zvConfig::Get();
    if (!config->m_MacroAutoLoadFile.empty()) {
        if (ZvxApp* app = ZvxApp::Get())
            app->RunMacro(config->m_MacroAutoLoadFile, config->m_MacroExSave, config->m_MacroNameSave, false);
    }
    const bool result = SaveToFile(path, format);
    if (!result)
        return false;

    m_saveAsPending = false;
    m_newDocument = false;
    m_firstNewDocument = false;
    m_noChangeChecks = false;
    m_deletionReportOff = false;
    wxDocument::Modify(false);
    SetFilename(path, false);
    MarkSaved();
    // Only now, after the file is really written, do the changed lines count
    // as saved.
    LCIDocument::MarkSaved();
    UpdateViewTitles();

    const std::vector<zvView*> views = ViewsOf(*this);
    if (!m_closing) {
        if (zvMain* frame = GetMainFrame())
            frame->UpdateXmlView(this);
        wxDocManager* manager = GetDocumentManager();
        if (manager && dynamic_cast<zvView*>(manager->GetCurrentView()) && !views.empty() &&
            views.front()->GetPreviewMode() != 0)
            views.front()->UpdatePreview();
    }
    if (ZvxApp* app = ZvxApp::Get())
        app->SetLastSavedPath(path);
    if (!views.empty() && views.front()->GetFrame())
        views.front()->GetFrame()->Refresh();
    for (zvView* view : views) {
        for (int pane : view->GetPaneIndices()) {
            if (zvTextCtrl* ctrl = view->GetPaneCtrl(pane))
                ctrl->RefreshAll();
        }
    }
    return result;
}

bool zvDocument::RestoreFileState(const wxString& path)
{
    if (m_newDocument)
        return false;
    WritePendingPaneEdits(zvViewPane());
    zvConfig* config = zvConfig::Get();
    auto found = config->m_fileStates.find(path);
    if (found == config->m_fileStates.end())
        return false;
    const FileState& state = found->second;
    bool changed = false;

    if (m_openRequest.encoding == ZV_ENCODING_DETECT && state.encoding > 0) {
        const int32_t before = m_encoding;
        SetEncoding(state.encoding);
        if (state.encoding != before) {
            StartContentParsing();
            changed = true;
        }
    }
    const int32_t language = zvLangSyntax::FindLanguage(state.language);
    if (language >= 0 && zvLangSyntax::IsValidLanguage(language)) {
        if (language != m_language)
            changed = true;
        SetLanguage(language);
    }
    if (state.fileLength == GetFileLength()) {
        auto folds = config->m_codeFoldingNew.find(path);
        if (folds != config->m_codeFoldingNew.end()) {
            m_hiddenRanges.clear();
            // A stored range that runs backwards or before the first line is
            // refused: it would hide nothing sensible.
            for (const HiddenRange& r : folds->second)
                if (r.first >= 0 && r.first <= r.last)
                    m_hiddenRanges.emplace_back(r.first, r.last);
            bool ascending = true;
            for (size_t i = 1; i < m_hiddenRanges.size() && ascending; ++i)
                ascending = m_hiddenRanges[i - 1].first < m_hiddenRanges[i].first;
            if (!ascending) {
                std::sort(m_hiddenRanges.begin(), m_hiddenRanges.end());
                m_hiddenRanges.erase(std::unique(m_hiddenRanges.begin(), m_hiddenRanges.end()),
                                     m_hiddenRanges.end());
            }
        }
    }

    std::vector<zvView*> views = ViewsOf(*this);
    for (size_t n = 1;; ++n) {
        const wxString key = n == 1 ? path : path + ":" + wxString::Format("%zu", n);
        auto entry = config->m_fileStates.find(key);
        if (entry == config->m_fileStates.end())
            break;
        if (views.size() < n) {
            wxDocTemplate* templ = GetDocumentTemplate();
            wxView* created = templ ? templ->CreateView(this, wxDOC_SILENT) : nullptr;
            zvView* view = dynamic_cast<zvView*>(created);
            if (!view)
                break;
            views.push_back(view);
        }
        zvView* view = views[n - 1];
        const FileState& record = entry->second;
        if (config->m_SaveBookmarks) {
            auto marks = config->m_bookmarks.find(key);
            if (marks != config->m_bookmarks.end())
                view->SetBookmarksForPane(0, marks->second);
        }
        view->ApplyHiddenLines();
        view->SetWordWrapForPane(0, record.wordWrap);
        view->SetColumnMode(0, record.columnMode);
        view->SetPaneHexMode(0, record.hexMode);
        if (record.hexMode)
            view->SetSelectionForPane(0, record.caretOffset, record.caretOffset);
        else
            view->GotoLineForPane(0, record.caretLine - 1, record.caretColumn - 1);
        // The split second pane is restored by the document window, which is
        // not part of the headless model yet.
        if (record.previewMode == 1)
            view->ToggleLivePreview(0);
    }
    UpdateViewTitles();
    return changed;
}

void zvDocument::UndoOrRedo(wxView* view, bool undo)
{
    zvView* zview = dynamic_cast<zvView*>(view);
    if (zview)
        zview->FinishCtrlInput();
    if (m_undo.trimPending) {
        ResetUndo(true);
        m_undo.trimPending = false;
    }
    CloseGroups(view);
    m_undo.trimLocked = true;
    if (undo)
        Undo(view);
    else
        Redo(view);
    Modify(m_undo.undoPosition != m_undo.savePoint);
    m_undo.trimLocked = false;
}

void zvDocument::SaveFileState(const wxString& /*path*/) {}
