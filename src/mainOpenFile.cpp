// Open-file requests that reach the main frame: from a second start, drops,
// panels and the frame's own commands.
#include "main.h"

#include <memory>

#include "mainEventTypes.h"
#include "zvDoc.h"
#include "zvDocManager.h"
#include "zvx.h"

void zvMain::OnOpenFileEvent(wxCommandEvent& event)
{
    // The event owns its record; it goes whatever happens.
    std::unique_ptr<wxClientData> data(event.GetClientObject());
    event.SetClientObject(nullptr);
    const OPENFILE_EVENT* request = dynamic_cast<const OPENFILE_EVENT*>(data.get());
    ZvxApp* app = ZvxApp::Get();
    zvDocManager* manager = app ? app->GetDocManager() : nullptr;
    if (!request || !manager)
        return;
    if (request->path.Contains("ftp://") && !manager->FindDocumentByPath(request->path, 2)) {
        // A remote address: the download arrives later as a finished result.
        OpenRemoteFile(request->path);
        return;
    }
    manager->OpenDocumentEx(request->path, request->line, request->column, wxDOC_SILENT, false, true);
}
