// The main frame. Only the least that the document model calls exists yet.
#pragma once

#include <wx/string.h>

#include <cstdint>

class zvDocument;
class zvView;

// What the content parser is asked to index: a copy of the values it needs,
// so that it never reaches into the document from its thread.
struct zvParseRequest {
    wxString path;
    int32_t bomSize = 0;
    int32_t terminator = 1;
    int32_t encoding = 4;
    int32_t language = -1;
};

// Tests only: sees the requests that reach a frame while the frame itself
// does nothing with them.
class zvMainTestRecorder {
public:
    virtual ~zvMainTestRecorder() = default;
    virtual void ContentParsing(const zvParseRequest&) {}
    virtual void CodeFolding(zvDocument*, bool) {}
    virtual void FoldingChange(zvView*) {}
    virtual void PreviewChange(zvView*) {}
};

class zvMain {
public:
    void RequestContentParsing(const zvParseRequest& request)
    {
        if (m_testRecorder)
            m_testRecorder->ContentParsing(request);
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
    void UpdateXmlView(zvDocument* /*doc*/, bool /*a*/ = false, bool /*b*/ = false) {}
    void UpdateJsonView(zvDocument* /*doc*/, bool /*a*/ = false, bool /*b*/ = false) {}
    void UpdateGitStatus(const wxString& /*path*/, int /*flags*/ = 0) {}
    void FillTemplateTree(zvView* /*view*/) {}
    void RefreshFunctionList() {}
    bool IsIconized() const { return false; }
    void RequestUserAttention(int /*flags*/) {}
    class zvSpellChecker* GetSpellChecker() const { return nullptr; }

    zvMainTestRecorder* m_testRecorder = nullptr;
};
