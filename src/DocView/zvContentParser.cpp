// The content parser and its thread.
#include "DocView/zvContentParser.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <new>
#include <ostream>

#include "common/Log.h"
#include "common/SystemLookup.h"

const int ContentParserCommandId = qrl::CommandKindCounter::Take(1);

namespace {

const char* const kLogUnit = "DocView/zvContentParser";

int64_t ModifiedNs(const struct stat& st)
{
    return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

} // namespace

// ---- the executor -------------------------------------------------------------------

zvContentParser::zvContentParser(zvContentParserThread* thread) : m_thread(thread) {}

zvContentParser::~zvContentParser() = default;

void zvContentParser::Abort() { m_stop.store(true); }

bool zvContentParser::CanExecute(const qrl::ThreadCommandParams* command) const
{
    return command && command->IsCommand(&ContentParserCommandId);
}

int zvContentParser::Execute(qrl::ThreadCommandParams* command)
{
    m_stop.store(false);
    // a stop asked for between the start notification and the line above
    if (m_thread && m_thread->IsAbortPending())
        m_stop.store(true);
    if (!command || !CanExecute(command))
        return 0;
    std::unique_ptr<ContentParseRequest> input(command->input.Take<ContentParseRequest>());
    if (!input)
        return 0;
    LineIndex* index = new (std::nothrow) LineIndex;
    if (!index) {
        LogStream(kLogUnit, __LINE__, true) << "no memory for a line index" << std::endl;
        return 0;
    }
    m_command = command;
    const bool ok = BuildLineIndex(*input, *index);
    m_command = nullptr;
    command->output.Set(index);
    command->output.result = ok ? 1 : 0;
    return ok ? 1 : 0;
}

bool zvContentParser::BuildLineIndex(const ContentParseRequest& request, LineIndex& index)
{
    index.Clear();
    index.path = request.path;
    index.generation = request.generation;
    index.indexedLength = 0;
    index.tail = -1;
    index.modifiedNs = -1;

    const wxScopedCharBuffer name = request.path.fn_str();
    if (!name.data())
        return false;
    struct stat st {};
    if (::stat(name.data(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const int fd = ::open(name.data(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    index.modifiedNs = ModifiedNs(st);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);

    LineScanControl control;
    control.stop = &m_stop;
    control.logUnit = kLogUnit;
    if (m_thread && m_command) {
        const qrl::ThreadCommandParams* command = m_command;
        zvContentParserThread* thread = m_thread;
        control.progress = [thread, command](int64_t done, int64_t total) {
            thread->PostProgress(*command, done, total);
        };
    }
    const LineScanResult result =
        ScanLineIndex(fd, static_cast<int64_t>(st.st_size),
                      LineEndScanner::ForTerminator(request.encoding, request.terminator), request.bomSize,
                      m_capacity, index, control);
    ::close(fd);
    if (result != LineScanResult::Done) {
        index.offsets.clear();
        index.offsets.shrink_to_fit();
        return false;
    }
    return true;
}

// ---- the thread ---------------------------------------------------------------------

zvContentParserThread::zvContentParserThread(wxEvtHandler* frame)
    : qrl::qrlCommandThread(frame, 4, wxTHREAD_DETACHED), m_parser(new zvContentParser(this))
{
    SetCommandTarget(m_parser);
}

zvContentParserThread::~zvContentParserThread()
{
    SetCommandTarget(nullptr);
    delete m_parser;
    m_parser = nullptr;
}

wxString zvContentParserThread::QueueParse(const ContentParseRequest& request, const wxString& owner)
{
    auto* command = new qrl::ThreadCommandParams(&ContentParserCommandId);
    command->input.Set(new ContentParseRequest(request));
    command->argument = owner;
    command->key = qrl_util::GenerateUuid();
    if (command->key.empty()) {
        // an empty key would stand for "no command" in the thread's queries
        static std::atomic<unsigned long long> s_fallback{0};
        command->key = wxString::Format("content-parse-%llu", ++s_fallback);
    }
    command->ownerId = GetId();
    const wxString key = command->key;
    PushCommand(command);
    return key;
}
