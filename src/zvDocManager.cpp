#include "zvDocManager.h"

#include <wx/filedlg.h>

#include "zvDoc.h"
#include "zvView.h"

zvDocument* zvDocManager::OpenDocumentEx(const wxString& path, int64_t line, int64_t column, long flags,
                                         bool readOnly, bool activate)
{
    zvDocument* doc = dynamic_cast<zvDocument*>(CreateDocument(path, flags));
    if (!doc)
        return nullptr;
    doc->SetReadOnly(readOnly, false);
    const std::vector<zvView*> views = doc->GetViews();
    if (views.empty())
        return doc;
    // The views were made before the file was read: their first panes load
    // the opened text now.
    for (zvView* each : views)
        each->ReadSegmentForPane(0, doc->GetBOMSize());
    zvView* view = views.front();
    if (line > 0 || column > 0)
        view->GotoLine(line, column);
    if (activate) {
        ActivateView(view, true);
        if (wxWindow* frame = view->GetFrame()) {
            frame->Raise();
            frame->SetFocus();
        }
    }
    return doc;
}

bool zvDocManager::OpenFilesFromDialog()
{
    auto* app = dynamic_cast<wxApp*>(wxAppConsole::GetInstance());
    wxWindow* parent = app ? app->GetTopWindow() : nullptr;
    wxFileDialog dialog(parent, _("Open"), GetLastDirectory(), wxEmptyString, "*",
                        wxFD_OPEN | wxFD_MULTIPLE | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    wxArrayString paths;
    dialog.GetPaths(paths);
    if (!paths.empty())
        SetLastDirectory(dialog.GetDirectory());
    bool opened = false;
    for (const wxString& path : paths)
        if (CreateDocument(path, wxDOC_SILENT))
            opened = true;
    return opened;
}

wxDocument* zvDocManager::FindDocumentByPath(const wxString& path, int mode) const
{
    for (wxObject* object : const_cast<zvDocManager*>(this)->GetDocuments()) {
        zvDocument* doc = dynamic_cast<zvDocument*>(object);
        if (!doc)
            continue;
        if ((mode & 1) && doc->GetTempFilePath() == path)
            return doc;
        if ((mode & 2) && doc->GetFilename() == path)
            return doc;
    }
    return nullptr;
}

void zvDocManager::AddRecentRemoteFile(const wxString& displayPath, const wxString& account)
{
    for (auto it = m_recentRemote.begin(); it != m_recentRemote.end(); ++it) {
        if (it->first == displayPath) {
            m_recentRemote.erase(it);
            break;
        }
    }
    m_recentRemote.emplace_front(displayPath, account);
    while (m_recentRemote.size() > m_maxRecentRemote)
        m_recentRemote.pop_back();
}

void zvDocManager::GetRecentRemoteFile(size_t index, wxString& displayPath, wxString& account) const
{
    if (index >= m_recentRemote.size())
        return;
    displayPath = m_recentRemote[index].first;
    account = m_recentRemote[index].second;
}

void zvDocManager::LoadRecentRemoteFiles(const wxArrayString& stored)
{
    // From the last to the first, so that the first stored entry ends on top.
    for (size_t i = stored.size(); i-- > 0;) {
        const int bar = stored[i].Find('|');
        if (bar == wxNOT_FOUND)
            continue;
        AddRecentRemoteFile(stored[i].Mid(size_t(bar) + 1), stored[i].Left(size_t(bar)));
    }
}

void zvDocManager::GetRecentRemoteFilesForSaving(wxArrayString& stored) const
{
    for (const auto& entry : m_recentRemote)
        stored.push_back(entry.second + "|" + entry.first);
}

void zvDocManager::SetMaxRecentRemoteFiles(size_t count)
{
    m_maxRecentRemote = count;
    while (m_recentRemote.size() > m_maxRecentRemote)
        m_recentRemote.pop_back();
}
