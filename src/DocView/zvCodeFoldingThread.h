// The code-folding thread of a main frame: computes the fold ranges of a
// whole document in the background from a request the frame builds, keeps
// the newest result under a generation number and tells the frame.
#pragma once

#include <wx/event.h>
#include <wx/thread.h>

#include <cstdint>
#include <string>
#include <vector>

#include "zvTextCtrl.h"  // FoldRange, FoldInfo

class zvDocument;

// Posted to the frame after each stored result; the integer is the
// result's generation.
wxDECLARE_EVENT(zvEVT_CODEFOLDING_DONE, wxCommandEvent);

// Long computations ask it whether to stop.
class zvAbortable {
public:
    virtual bool IsAborted() = 0;
    virtual ~zvAbortable() = default;
};

enum FoldThreadCommand : int {
    kFoldCommandNone = 0,
    kFoldCommandExit = 1,
    kFoldCommandAbort = 2,
    kFoldCommandAbortWait = 3,  // stop, then acknowledge to the waiting caller
    kFoldCommandRestart = 4,    // compute the shared request
};

// A pane whose loaded text the computation reads instead of the working file.
struct FoldPaneSegment {
    zvTextCtrl* ctrl = nullptr;
    int64_t start = -1;
    int64_t end = -1;
};

// One request. The paths are plain wide strings so that the thread's copy
// shares nothing with the GUI thread's.
struct FoldRequest {
    std::wstring documentPath;
    std::wstring workingPath;
    uint64_t bomSize = 0;
    int64_t fileLength = 0;
    bool crlf = false;
    uint32_t terminator = 10;
    uint32_t encoding = 9;
    int64_t language = -1;
    std::vector<FoldPaneSegment> panes;
    std::vector<int64_t> tabStops{2};

    void Reset() { *this = FoldRequest(); }
    // From the document (none resets); the panes only with usePanes.
    void FillFromDocument(zvDocument* doc, bool usePanes);
};

// One element of element folding that is still open.
struct FoldOpenEntry {
    int32_t name = 0;  // index into the computation's name table
    int64_t line = 0;
    int32_t column = 0;
    bool open = true;
};

// What the tag scanner reports of a line: 0 an element starts, 1 an end tag,
// 2 a self-contained form (empty text: the self-closing end of the latest
// start tag).
struct FoldMarker {
    std::wstring text;
    int32_t column = 0;
    int32_t kind = 0;
};

// The outcome of one computation, moved (never copied) on to the document.
struct FoldResult {
    bool tagLanguage = false;
    bool foldByIndent = false;
    std::vector<FoldRange> ranges;               // by start line
    std::vector<const FoldRange*> byLastLine;    // the same records by end line
};

class zvCodeFoldingThread : public wxThread, public zvAbortable {
public:
    // Files above this length are not folded.
    static constexpr int64_t kMaxFileLength = 51200000;
    // Lines are cut to this many characters.
    static constexpr int64_t kMaxLineChars = 20000;
    // Open elements beyond this nesting are given up (reported as unclosed)
    // so that a file of endless start tags keeps the stack bounded.
    static constexpr size_t kMaxOpenElements = 100000;

    // The frame (or any handler in tests) gets zvEVT_CODEFOLDING_DONE.
    explicit zvCodeFoldingThread(wxEvtHandler* frame);
    ~zvCodeFoldingThread() override;

    // Makes the document's request when its length and panes allow it.
    void RequestFolding(zvDocument* doc, bool usePanes);
    // Puts a ready request in the slot (replacing a waiting one and stopping
    // a running computation); false when the thread is exiting.
    bool PostRequest(const FoldRequest& request);
    void RequestExit();
    // Returns once no computation reads the control's text (at once when the
    // current request does not name it).
    void AbortParseFor(zvTextCtrl* ctrl);
    bool IsAborted() override;
    // Moves the result of that generation into holder and returns its
    // document path; empty (nothing moved) for any other generation.
    wxString TakeResult(FoldResult& holder, int generation);
    wxString TakeResult(FoldInfo& holder, int generation);
    int GetGeneration();
    int GetState();

    // The computation of one request: true when a result was stored (and
    // the event posted). Runs on the thread; tests call it directly.
    bool ComputeFolds(const FoldRequest& request);
    // Width in columns of the line's leading blanks; counter grows by one
    // per measured character.
    static int64_t MeasureIndent(const wchar_t* line, int64_t length, const std::vector<int64_t>& tabStops,
                                 int64_t& counter, bool tabsAsOne);

protected:
    ExitCode Entry() override;

private:
    void AcknowledgeAbort();
    void StoreResult(const FoldRequest& request, FoldResult&& result);

    wxEvtHandler* m_frame;
    wxMutex m_commandMutex;
    wxCondition m_commandCondition;
    int m_command = kFoldCommandNone;
    FoldRequest m_request;
    int m_state = 0;  // 0 created, 1 running, 2 exiting
    wxMutex m_abortMutex;
    wxCondition m_abortCondition;
    bool m_abortAcknowledged = false;
    wxMutex m_resultMutex{wxMUTEX_RECURSIVE};
    FoldResult m_result;
    wxString m_resultPath;
    int m_generation = 0;
};
