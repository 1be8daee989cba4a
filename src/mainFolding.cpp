// The main frame's side of code folding: its folding thread, the requests
// it makes for documents, and the hand-over of finished results.
#include "main.h"

#include <wx/docview.h>

#include <memory>
#include <ostream>

#include "DocView/zvCodeFoldingThread.h"
#include "common/Log.h"
#include "zvDoc.h"
#include "zvTextCtrl.h"
#include "zvView.h"
#include "zvx.h"

namespace {

// The open document whose file name is path, or null.
zvDocument* FindDocumentByName(const wxString& path)
{
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    if (!manager)
        return nullptr;
    for (wxObject* object : manager->GetDocuments()) {
        zvDocument* doc = dynamic_cast<zvDocument*>(object);
        if (doc && doc->GetFilename() == path)
            return doc;
    }
    return nullptr;
}

} // namespace

bool zvMain::CreateCodeFoldingThread()
{
    if (m_foldingThread)
        return true;
    ZV_LOG << "Create code folding detection thread." << std::endl;
    auto* thread = new zvCodeFoldingThread(this);
    ZV_LOG << "Starting code folding detection thread." << std::endl;
    if (thread->Run() != wxTHREAD_NO_ERROR) {
        ZV_LOG_ALWAYS << "Cannot start the code folding detection thread." << std::endl;
        delete thread;
        return false;
    }
    m_foldingThread = thread;
    return true;
}

void zvMain::CloseCodeFoldingThread()
{
    if (!m_foldingThread)
        return;
    zvCodeFoldingThread* thread = m_foldingThread;
    m_foldingThread = nullptr;
    thread->RequestExit();
    thread->Wait();
    delete thread;
}

void zvMain::RequestCodeFolding(zvDocument* doc, bool usePanes)
{
    if (m_testRecorder)
        m_testRecorder->CodeFolding(doc, usePanes);
    if (m_isClosing || m_closing || !m_foldingThread || !doc)
        return;
    if (ZvxApp* app = ZvxApp::Get()) {
        if (app->IsInitializing())
            return;
    }
    const int64_t length = doc->GetFileLength();
    if (length == 0) {
        // Nothing to compute; the panes show what the document has.
        for (const zvViewPane& pane : doc->GetPaneList())
            pane.RefreshFolding();
        return;
    }
    if (length > 0)
        m_foldingThread->RequestFolding(doc, usePanes);
}

void zvMain::AbortCodeFoldingFor(zvTextCtrl* ctrl)
{
    if (m_foldingThread)
        m_foldingThread->AbortParseFor(ctrl);
}

void zvMain::OnCodeFoldingDone(wxCommandEvent& event)
{
    if (!m_foldingThread)
        return;
    FoldInfo taken;
    const wxString path = m_foldingThread->TakeResult(taken, event.GetInt());
    if (path.empty())
        return;
    // A result for a document closed meanwhile is dropped.
    zvDocument* doc = FindDocumentByName(path);
    if (!doc)
        return;
    doc->SetFoldData(std::move(taken));
    for (const zvViewPane& pane : doc->GetPaneList()) {
        if (zvTextCtrl* ctrl = pane.GetTextCtrl())
            ctrl->UpdateTagHighlight(true);
    }
}

void zvMain::OnFoldingResult(wxCommandEvent& event)
{
    // The record is this handler's; the panes of the named document (or
    // of the active one) show their folds afresh.
    std::unique_ptr<wxClientData> record(event.GetClientObject());
    event.SetClientObject(nullptr);
    zvDocument* doc = event.GetString().empty() ? GetActiveDocument() : FindDocumentByName(event.GetString());
    if (!doc)
        return;
    for (const zvViewPane& pane : doc->GetPaneList())
        pane.RefreshFolding();
}

void zvMain::OnRequestFoldingEvent(wxCommandEvent& event)
{
    std::unique_ptr<wxClientData> record(event.GetClientObject());
    event.SetClientObject(nullptr);
    RequestCodeFolding(GetActiveDocument(), true);
}
