// The main frame's side of the content parser: its thread, the parses it
// has asked for, and the hand-over of finished indexes to the documents.
#include "main.h"

#include <sys/stat.h>

#include <wx/app.h>
#include <wx/docview.h>

#include <memory>
#include <ostream>

#include "DocView/zvContentParser.h"
#include "common/Log.h"
#include "common/SystemLookup.h"
#include "threads/Threads.h"
#include "zvDoc.h"

namespace {

// The open document whose working file is `path`, or null.
zvDocument* FindDocumentByWorkingFile(const wxString& path)
{
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    if (!manager)
        return nullptr;
    for (wxObject* object : manager->GetDocuments()) {
        zvDocument* doc = dynamic_cast<zvDocument*>(object);
        if (doc && doc->GetTempFilePath() == path)
            return doc;
    }
    return nullptr;
}

// Whether the file at path still has the length and modification time the
// index was built from.
bool FileIsAsIndexed(const LineIndex& index)
{
    const wxScopedCharBuffer name = index.path.fn_str();
    struct stat st {};
    if (!name.data() || ::stat(name.data(), &st) != 0)
        return false;
    const int64_t modified = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return static_cast<int64_t>(st.st_size) == index.indexedLength && modified == index.modifiedNs;
}

} // namespace

zvMain::zvMain() : m_frameId(qrl_util::GenerateUuid())
{
    if (m_frameId.empty())
        m_frameId = wxString::Format("frame-%p", static_cast<void*>(this));
    Bind(qrl::EVT_THREAD_NOTIFY, &zvMain::OnThreadNotify, this);
}

zvMain::~zvMain()
{
    CloseCodeFoldingThread();
    CloseContentParser();
}

bool zvMain::CreateContentParser()
{
    if (m_contentParser)
        return true;
    m_closing = false;
    ZV_LOG << "Create content parser thread." << std::endl;
    auto* thread = new zvContentParserThread(this);
    ZV_LOG << "Starting conten parser thread." << std::endl;
    if (thread->Run() != wxTHREAD_NO_ERROR) {
        // a detached thread that never ran is deleted by its owner
        ZV_LOG_ALWAYS << "Cannot start the content parser thread." << std::endl;
        delete thread;
        return false;
    }
    m_contentParser = thread;
    return true;
}

void zvMain::CloseContentParser()
{
    m_closing = true;
    if (m_contentParser) {
        m_contentParser->DetachTarget();
        m_contentParser->RequestExit();
        m_contentParser = nullptr;  // the detached thread deletes itself
    }
    m_activeParses.clear();
    // Free what the thread posted before it was detached (an index may be
    // among it). One round per queued event: inside a yield some events are
    // held back, and the loop must not wait for them.
    for (size_t n = QueuedEventCount(); n > 0 && wxAppConsole::GetInstance() && QueuedEventCount() > 0; --n)
        ProcessPendingEvents();
}

size_t zvMain::QueuedEventCount()
{
    wxCriticalSectionLocker lock(m_pendingEventsLock);
    return m_pendingEvents ? m_pendingEvents->GetCount() : 0;
}

void zvMain::StartContentParser(const ContentParseRequest& request)
{
    if (!m_contentParser || m_closing)
        return;
    const auto it = m_activeParses.find(request.path);
    if (it != m_activeParses.end() && m_contentParser->IsCommandActive(it->second))
        return;  // the parse of this file that runs or waits will do
    // The newest request wins: whatever else runs or waits is dropped.
    m_contentParser->CancelAllCommands();
    m_activeParses[request.path] = m_contentParser->QueueParse(request, m_frameId);
}

void zvMain::OnThreadNotify(wxCommandEvent& event)
{
    // Progress has no entry of its own in the frame's table; every other
    // notification goes on to its entry there with its record, which that
    // handler frees.
    if (event.GetId() != qrl::THREAD_NOTIFY_COMMAND_PROGRESS) {
        event.Skip();
        return;
    }
    std::unique_ptr<wxClientData> record(event.GetClientObject());
    event.SetClientObject(nullptr);
    if (const auto* progress = dynamic_cast<const qrl::ThreadCommandProgress*>(record.get())) {
        if (progress->commandId && *progress->commandId == ContentParserCommandId) {
            m_parseDone = progress->done;
            m_parseTotal = progress->total;
        }
    }
}

void zvMain::OnContentParserDone(wxCommandEvent& event)
{
    std::unique_ptr<qrl::ThreadCommandEventData> data(
        dynamic_cast<qrl::ThreadCommandEventData*>(event.GetClientObject()));
    event.SetClientObject(nullptr);
    if (!data)
        return;
    qrl::ThreadCommandParams params = data->GetParams();
    if (!params.IsCommand(&ContentParserCommandId)) {
        params.output.Free();
        return;
    }
    std::unique_ptr<LineIndex> index(params.output.Take<LineIndex>());
    params.output.Free();  // anything not stored as an index
    if (!index)
        return;
    // Only the parse the map remembers for this path ends its entry: a newer
    // one may have taken the place of a cancelled one.
    const auto it = m_activeParses.find(index->path);
    if (it != m_activeParses.end() && it->second == params.key)
        m_activeParses.erase(it);
    if (m_closing || !index->IsValid())
        return;
    zvDocument* doc = FindDocumentByWorkingFile(index->path);
    if (!doc)
        return;
    if (doc->GetLineIndexGeneration() != index->generation) {
        // The document changed its file while the parse ran: ask again for
        // its present state.
        doc->StartContentParsing();
        return;
    }
    // Changed by other means than the document's own edits: the document
    // builds its index itself when it needs it.
    if (!FileIsAsIndexed(*index))
        return;
    doc->SetLineIndex(*index);
}
