// The main frame. Only the least that the document model calls exists yet.
#pragma once

#include <wx/event.h>
#include <wx/string.h>

#include <cstdint>
#include <map>

#include "zvLineIndex.h"

class zvDocument;
class zvView;
class zvContentParserThread;

// The document's request to the content parser (ContentParseRequest).
using zvParseRequest = ContentParseRequest;

// Tests only: sees the requests that reach a frame.
class zvMainTestRecorder {
public:
    virtual ~zvMainTestRecorder() = default;
    virtual void ContentParsing(const zvParseRequest&) {}
    virtual void CodeFolding(zvDocument*, bool) {}
    virtual void FoldingChange(zvView*) {}
    virtual void PreviewChange(zvView*) {}
};

class zvMain : public wxEvtHandler {
public:
    zvMain();
    ~zvMain() override;

    // ---- content parser (DocView/zvMainContentParser.cpp) ----
    // Creation step: makes the frame's content-parser thread and runs it.
    // False when the thread could not be made or started.
    bool CreateContentParser();
    // Close step: nothing more reaches the frame from the thread, which is
    // told to exit (running parse stopped, queued ones dropped) and
    // forgotten; notifications already queued are handled and freed.
    void CloseContentParser();
    // Queues a parse of the request's working file unless one for the same
    // path is queued or running; a parse of another file is cancelled first.
    void StartContentParser(const ContentParseRequest& request);
    // Command-done notification of a content parse: applies a valid index to
    // the document whose working file it describes, when the file is still
    // as it was indexed; an index of an older generation of the document is
    // dropped and asked for again.
    void OnContentParserDone(wxCommandEvent& event);
    zvContentParserThread* GetContentParserThread() const { return m_contentParser; }
    // The frame's own id (a UUID made at construction), owner of its commands.
    const wxString& GetFrameId() const { return m_frameId; }
    // Path of a working file -> key of the parse queued or running for it.
    const std::map<wxString, wxString>& GetActiveParses() const { return m_activeParses; }
    // The last progress notification of a parse: bytes scanned and total.
    int64_t GetParseProgressDone() const { return m_parseDone; }
    int64_t GetParseProgressTotal() const { return m_parseTotal; }

    void RequestContentParsing(const zvParseRequest& request)
    {
        if (m_testRecorder)
            m_testRecorder->ContentParsing(request);
        StartContentParser(request);
    }
    void RequestCodeFolding(zvDocument* doc, bool now = false)
    {
        if (m_testRecorder)
            m_testRecorder->CodeFolding(doc, now);
    }
    void NoteFoldingChange(zvView* view)
    {
        if (m_testRecorder)
            m_testRecorder->FoldingChange(view);
    }
    void NotePreviewChange(zvView* view)
    {
        if (m_testRecorder)
            m_testRecorder->PreviewChange(view);
    }

    // Asked by the document's open, save and close code.
    bool DecryptFile(const wxString& /*path*/, bool /*flag*/) { return false; }
    void OnViewClosed(zvView* /*view*/, bool /*flag*/ = false) {}
    // The code-folding worker drops a parse of this control (it comes with
    // the folding thread).
    void ForgetFoldingControl(class zvTextCtrl* /*ctrl*/) {}
    void UpdateXmlView(zvDocument* /*doc*/, bool /*a*/ = false, bool /*b*/ = false) {}
    void UpdateJsonView(zvDocument* /*doc*/, bool /*a*/ = false, bool /*b*/ = false) {}
    void UpdateGitStatus(const wxString& /*path*/, int /*flags*/ = 0) {}
    void FillTemplateTree(zvView* /*view*/) {}
    void RefreshFunctionList() {}
    bool IsIconized() const { return false; }
    void RequestUserAttention(int /*flags*/) {}
    class zvSpellChecker* GetSpellChecker() const { return nullptr; }

    zvMainTestRecorder* m_testRecorder = nullptr;

private:
    // Every notification of the frame's threads; each record is freed here.
    void OnThreadNotify(wxCommandEvent& event);
    size_t QueuedEventCount();

    zvContentParserThread* m_contentParser = nullptr;
    std::map<wxString, wxString> m_activeParses;
    wxString m_frameId;
    bool m_closing = false;
    int64_t m_parseDone = 0;
    int64_t m_parseTotal = 0;
};
