// Notifications of the frame's worker threads and of the quick find. The
// workers never touch the frame: they queue events, and each handler here
// owns the record its event carries and deletes it in every case.
#include "main.h"
#include "mainFind.h"
#include "zvFindDialogs.h"

#include <memory>

#include <wx/aui/framemanager.h>

#include "mainEventTypes.h"
#include "threads/Threads.h"
#include "threads/qrlCommandThread.h"

namespace {

// Takes the event's client object over.
std::unique_ptr<wxClientData> TakeRecord(wxCommandEvent& event)
{
    std::unique_ptr<wxClientData> record(event.GetClientObject());
    event.SetClientObject(nullptr);
    return record;
}

// The message id under which the find and replace engine registers its
// threads.
const int kFindReplaceThreadKind = 0;

} // namespace

void zvMain::OnThreadStarted(wxCommandEvent& event)
{
    std::unique_ptr<wxClientData> record = TakeRecord(event);
    if (const auto* thread = dynamic_cast<const qrl::THREAD_EVENT*>(record.get()))
        m_threadStates[thread->id] = false;
    // Others may still want to know that a thread started; the record is
    // gone with this handler.
    event.Skip();
}

void zvMain::OnThreadEnded(wxCommandEvent& event)
{
    std::unique_ptr<wxClientData> record = TakeRecord(event);
    const auto* thread = dynamic_cast<const qrl::THREAD_EVENT*>(record.get());
    if (!thread)
        return;
    m_threadStates[thread->id] = true;
    if (thread->kindNumber == kFindReplaceThreadKind) {
        // The end of a find or replace in files: the worker posted this as
        // its last act, so the wait is short.
        EndFindInFilesJob();
        // The results are seen: an auto-hidden output pane slides out.
        if (GetHandle()) {
            const wxAuiPaneInfo& pane = GetAuiManager().GetPane(wxS("Output Window"));
            if (pane.IsOk() && pane.window && pane.HasFlag(kPaneAutoHidden))
                ShowOutputWindow(true);
        }
        if (dlgFindandReplace* dialog = PeekFindReplaceDialog())
            dialog->OnSearchEnded();
    }
}

void zvMain::OnThreadCommandStarted(wxCommandEvent& event) { TakeRecord(event); }

void zvMain::OnThreadCommandCancelled(wxCommandEvent& event) { TakeRecord(event); }

void zvMain::OnThreadCommandDone(wxCommandEvent& event)
{
    std::unique_ptr<wxClientData> record = TakeRecord(event);
    if (!dynamic_cast<qrl::ThreadCommandEventData*>(record.get()))
        return;
    // A finished line index goes to its document; the output of any other
    // command is freed there too.
    event.SetClientObject(record.release());
    OnContentParserDone(event);
    TakeRecord(event);
}

void zvMain::OnStatusMessageEvent(wxCommandEvent& event)
{
    TakeRecord(event);
    SetStatusMessage(event.GetString());
}
