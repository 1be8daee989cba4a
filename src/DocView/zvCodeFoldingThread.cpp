// The code-folding thread: one request slot (a newer request replaces the
// waiting one and stops the running computation), the abort handshake with
// a control that goes away, and the newest result under a generation.
#include "DocView/zvCodeFoldingThread.h"

#include <new>
#include <utility>

#include "zvDoc.h"
#include "zvView.h"

wxDEFINE_EVENT(zvEVT_CODEFOLDING_DONE, wxCommandEvent);

// ---- the request -------------------------------------------------------------------

void FoldRequest::FillFromDocument(zvDocument* doc, bool usePanes)
{
    if (!doc) {
        Reset();
        return;
    }
    documentPath = doc->GetFilename().ToStdWstring();
    workingPath = doc->GetTempFilePath().ToStdWstring();
    bomSize = static_cast<uint64_t>(std::max<int32_t>(0, doc->GetBOMSize()));
    fileLength = doc->GetFileLength();
    crlf = doc->GetLineTerminator() == ZV_EOL_CRLF;
    terminator = doc->GetLineTerminator() == ZV_EOL_CR ? 13 : 10;
    encoding = static_cast<uint32_t>(doc->GetEncoding());
    language = doc->GetLanguage();
    const std::vector<zvViewPane> list = doc->GetPaneList();
    tabStops.clear();
    if (!list.empty() && list.front().view)
        tabStops = list.front().view->GetTabStops();
    if (tabStops.empty())
        tabStops = {2};
    panes.clear();
    if (usePanes) {
        for (const zvViewPane& pane : list)
            panes.push_back(FoldPaneSegment{pane.GetTextCtrl(), pane.GetSegmentStart(), pane.GetSegmentEnd()});
    }
}

// ---- the thread ----------------------------------------------------------------------

zvCodeFoldingThread::zvCodeFoldingThread(wxEvtHandler* frame)
    : wxThread(wxTHREAD_JOINABLE),
      m_frame(frame),
      m_commandCondition(m_commandMutex),
      m_abortCondition(m_abortMutex)
{
}

zvCodeFoldingThread::~zvCodeFoldingThread() = default;

void zvCodeFoldingThread::RequestFolding(zvDocument* doc, bool usePanes)
{
    if (!doc)
        return;
    const int64_t length = doc->GetFileLength();
    if (length <= 0 || length > kMaxFileLength)
        return;
    bool shown = false;
    for (const zvViewPane& pane : doc->GetPaneList()) {
        zvTextCtrl* ctrl = pane.GetTextCtrl();
        if (ctrl && ctrl->IsFoldingShown()) {
            shown = true;
            break;
        }
    }
    if (!shown)
        return;
    FoldRequest request;
    request.FillFromDocument(doc, usePanes);
    PostRequest(request);
}

bool zvCodeFoldingThread::PostRequest(const FoldRequest& request)
{
    wxMutexLocker lock(m_commandMutex);
    if (m_state == 2)
        return false;
    m_command = kFoldCommandRestart;
    m_request = request;
    m_commandCondition.Signal();
    return true;
}

void zvCodeFoldingThread::RequestExit()
{
    wxMutexLocker lock(m_commandMutex);
    if (m_state == 2)
        return;
    m_command = kFoldCommandExit;
    m_commandCondition.Signal();
}

void zvCodeFoldingThread::AbortParseFor(zvTextCtrl* ctrl)
{
    if (!ctrl)
        return;
    wxMutexLocker abortLock(m_abortMutex);
    {
        wxMutexLocker lock(m_commandMutex);
        bool named = false;
        for (const FoldPaneSegment& s : m_request.panes)
            named = named || s.ctrl == ctrl;
        if (m_state == 2 || !named)
            return;
        if (m_state == 0) {
            // Not running yet, so nobody reads the control: the request
            // that names it is only dropped.
            m_request.Reset();
            return;
        }
        m_command = kFoldCommandAbortWait;
        m_commandCondition.Signal();
    }
    // The abort mutex was held since before the command was posted, so the
    // acknowledgement cannot come before this wait.
    m_abortAcknowledged = false;
    while (!m_abortAcknowledged)
        m_abortCondition.Wait();
    m_abortAcknowledged = false;
}

bool zvCodeFoldingThread::IsAborted()
{
    // TestDestroy answers only on the thread itself; a computation run
    // elsewhere (tests) has only the pending command to go by.
    if (wxThread::This() == this && TestDestroy())
        return true;
    wxMutexLocker lock(m_commandMutex);
    return m_command != kFoldCommandNone;
}

void zvCodeFoldingThread::AcknowledgeAbort()
{
    wxMutexLocker lock(m_abortMutex);
    m_abortAcknowledged = true;
    m_abortCondition.Signal();
}

int zvCodeFoldingThread::GetGeneration()
{
    wxMutexLocker lock(m_resultMutex);
    return m_generation;
}

int zvCodeFoldingThread::GetState()
{
    wxMutexLocker lock(m_commandMutex);
    return m_state;
}

wxString zvCodeFoldingThread::TakeResult(FoldResult& holder, int generation)
{
    wxMutexLocker lock(m_resultMutex);
    if (generation != m_generation)
        return wxString();
    holder.tagLanguage = m_result.tagLanguage;
    holder.foldByIndent = m_result.foldByIndent;
    holder.ranges = std::move(m_result.ranges);
    holder.byLastLine = std::move(m_result.byLastLine);
    m_result = FoldResult();
    return wxString(m_resultPath.wc_str());
}

wxString zvCodeFoldingThread::TakeResult(FoldInfo& holder, int generation)
{
    FoldResult taken;
    const wxString path = TakeResult(taken, generation);
    if (path.empty())
        return path;
    holder.tagLanguage = taken.tagLanguage;
    holder.foldByIndent = taken.foldByIndent;
    // The vectors move, so the end order keeps pointing at the records.
    holder.ranges = std::move(taken.ranges);
    holder.byLastLine = std::move(taken.byLastLine);
    return path;
}

void zvCodeFoldingThread::StoreResult(const FoldRequest& request, FoldResult&& result)
{
    int generation = 0;
    {
        wxMutexLocker lock(m_resultMutex);
        m_resultPath = wxString(request.documentPath.c_str());
        m_result = std::move(result);
        generation = ++m_generation;
    }
    if (m_frame) {
        auto* event = new wxCommandEvent(zvEVT_CODEFOLDING_DONE, 0);
        event->SetInt(generation);
        m_frame->QueueEvent(event);
    }
}

wxThread::ExitCode zvCodeFoldingThread::Entry()
{
    m_commandMutex.Lock();
    m_state = 1;
    while (!TestDestroy()) {
        const int command = m_command;
        m_command = kFoldCommandNone;
        if (command != kFoldCommandRestart) {
            m_request.Reset();
            if (command == kFoldCommandNone) {
                m_commandCondition.Wait();
                if (TestDestroy())
                    break;
                continue;
            }
        }
        FoldRequest request = m_request;
        if (command == kFoldCommandExit)
            m_state = 2;
        m_commandMutex.Unlock();

        if (command == kFoldCommandAbortWait) {
            AcknowledgeAbort();
        } else if (command == kFoldCommandRestart && !request.documentPath.empty() && !request.workingPath.empty()) {
            try {
                ComputeFolds(request);
            } catch (const std::bad_alloc&) {
                // no result
            }
        }

        m_commandMutex.Lock();
        request = FoldRequest();
        if (command == kFoldCommandExit)
            break;
    }
    m_commandMutex.Unlock();
    AcknowledgeAbort();
    return 0;
}
