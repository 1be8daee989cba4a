// The content parser: builds the sampled line index of a document's working
// file on a command thread of its main frame, so that large files get their
// line numbers without the GUI thread scanning them.
#pragma once

#include <atomic>
#include <cstdint>

#include "threads/qrlCommandThread.h"
#include "zvLineIndex.h"

// Command kind of a content parse, drawn once at start-up.
extern const int ContentParserCommandId;

class zvContentParserThread;

// Executor of content parses. A command's input is a ContentParseRequest;
// its output a LineIndex (also when the build failed; then it is invalid).
class zvContentParser : public qrl::ThreadCommandTarget {
public:
    // The thread, when given, receives the progress notifications and tells
    // of a stop asked for before a command reached Execute.
    explicit zvContentParser(zvContentParserThread* thread = nullptr);
    ~zvContentParser() override;

    // Asks the running build to stop; it ends within one block.
    void Abort() override;
    int Execute(qrl::ThreadCommandParams* command) override;
    bool CanExecute(const qrl::ThreadCommandParams* command) const override;

    // Builds the index of the request's file into `index` (emptied first);
    // true when the whole file was indexed. Also stamps the index with the
    // request's generation and the file's modification time.
    bool BuildLineIndex(const ContentParseRequest& request, LineIndex& index);

    // Tests and tools: fewer samples than kLineIndexCapacity.
    void SetLineIndexCapacity(int64_t capacity) { m_capacity = capacity; }

private:
    std::atomic<bool> m_stop{false};
    zvContentParserThread* const m_thread;
    // The command being executed, for its progress notifications.
    const qrl::ThreadCommandParams* m_command = nullptr;
    int64_t m_capacity = kLineIndexCapacity;
};

// The content-parser thread of one main frame.
class zvContentParserThread : public qrl::qrlCommandThread {
public:
    // Created (not yet running) with the frame as the target of its
    // notifications; the owner calls Run.
    explicit zvContentParserThread(wxEvtHandler* frame);
    ~zvContentParserThread() override;

    // Queues a parse of the request; `owner` is the asking frame's id.
    // Returns the command's key.
    wxString QueueParse(const ContentParseRequest& request, const wxString& owner);

    zvContentParser* GetParser() const { return m_parser; }

private:
    zvContentParser* m_parser;
};
