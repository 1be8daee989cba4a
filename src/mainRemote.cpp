// Results of the remote-files layer that reach the main frame: finished
// downloads and uploads, account changes, protocol log lines, and the
// recent remote files menu.
#include "main.h"

#include <wx/docview.h>
#include <wx/intl.h>

#include <memory>

#include "Generated/SettingValues.h"
#include "Generated/zvConfig.h"
#include "commands/zvCommandIds.h"
#include "mainEventTypes.h"
#include "mainPayloads.h"
#include "zvDoc.h"
#include "zvDocAsker.h"
#include "zvDocManager.h"

namespace {

std::unique_ptr<wxClientData> TakeRecord(wxCommandEvent& event)
{
    std::unique_ptr<wxClientData> record(event.GetClientObject());
    event.SetClientObject(nullptr);
    return record;
}

zvDocManager* DocManager() { return dynamic_cast<zvDocManager*>(wxDocManager::GetDocumentManager()); }

// Opens the downloaded file as the remote document it stands for. (The
// document manager's own remote opening, which also takes the place of a
// remote placeholder tab, comes with the remote placeholders.)
zvDocument* OpenDownloadedDocument(zvDocManager* manager, const qrl::NetEventData& result, bool* activated)
{
    wxView* before = manager->GetCurrentView();
    zvDocument* doc = manager->OpenDocumentEx(result.localFile, 0, 0, wxDOC_SILENT, false, true);
    if (!doc)
        return nullptr;
    doc->BindRemoteFile(result.remotePath, result.localFile, result.remoteName, result.account, false);
    *activated = manager->GetCurrentView() != before;
    return doc;
}

// A password must never reach the output window, whatever the protocol
// layer wrote.
wxString MaskPassword(const wxString& line)
{
    const int at = line.Upper().Find("PASS ");
    if (at == wxNOT_FOUND)
        return line;
    return line.Left(size_t(at) + 5) + "XXXXXXXX";
}

} // namespace

void zvMain::OnNetResultUpdate(wxCommandEvent& event) { OnRemoteFileDownloaded(event); }

void zvMain::OnNetResultAttach(wxCommandEvent& event) { OnRemoteFileUploaded(event); }

void zvMain::OnRemoteFileDownloaded(wxCommandEvent& event)
{
    std::unique_ptr<wxClientData> record = TakeRecord(event);
    const auto* result = dynamic_cast<const qrl::NetEventData*>(record.get());
    zvDocManager* manager = DocManager();
    if (!result || !result->success || !manager)
        return;  // a failed download is dropped without a message
    zvDocument* doc = dynamic_cast<zvDocument*>(manager->FindDocumentByPath(result->remoteName, 3));
    wxView* noted = manager->GetCurrentView();
    bool activated = false;
    if (!doc) {
        doc = OpenDownloadedDocument(manager, *result, &activated);
        if (!doc)
            return;
    }
    doc->UpdateViewTitles();
    const std::vector<zvView*> views = doc->GetViews();
    if (!views.empty() && !activated) {
        // Already open: the download only brings its window forward.
        manager->ActivateView(views.front(), true);
        if (wxWindow* window = views.front()->GetFrame()) {
            window->Raise();
            window->SetFocus();
        }
    }
    if (noted && activated && noted->GetFrame())
        noted->GetFrame()->SetFocus();
}

void zvMain::OnRemoteFileUploaded(wxCommandEvent& event)
{
    std::unique_ptr<wxClientData> record = TakeRecord(event);
    const auto* result = dynamic_cast<const qrl::NetEventData*>(record.get());
    zvDocManager* manager = DocManager();
    if (!result || !manager)
        return;
    zvDocument* doc = dynamic_cast<zvDocument*>(manager->FindDocumentByPath(result->localFile, 1));
    if (!doc)
        return;
    if (result->success) {
        // The document now stands for the file on the server, saved.
        doc->BindRemoteFile(result->remotePath, result->localFile, result->remoteName, result->account, false);
        doc->UpdateAllViews();
        return;
    }
    zvDocument::GetAsker().Message(wxString(_("Unable to save remote file.\n\nError:\n\n")) + result->error,
                                   _("Message"), wxOK | wxCENTRE);
    // The upload is over: the document is no longer held for it.
    if (doc->IsBusyLocked())
        doc->EndBusyLock();
}

void zvMain::OnNetAccountEvent(wxCommandEvent& event) { TakeRecord(event); }

void zvMain::OnNetLogEvent(wxCommandEvent& event)
{
    std::unique_ptr<wxClientData> record = TakeRecord(event);
    const auto* line = dynamic_cast<const qrl::LoggingEventData*>(record.get());
    zvConfig* config = zvConfig::Get();
    if (!line || !config)
        return;
    bool show = false;
    SettingTextToBool(show, config->ReadValue("Settings", "Show FTP Log", "false", false));
    if (show)
        WriteOutput(MaskPassword(line->text));
}

void zvMain::OnRecentRemoteFile(wxCommandEvent& event)
{
    const int index = event.GetId() - ID_REMOTE_MRU_FILE1;
    if (index >= 0)
        OpenRecentRemoteFile(size_t(index));
}
