// The application log and the small debug writers.
#include "common/Log.h"
#include "common/SafeFile.h"

#include <wx/filename.h>
#include <wx/string.h>
#include <wx/utils.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Written during start-up (before worker threads exist) and read by every
// writer; atomics keep late switches in tests free of data races.
std::atomic<int> g_logFd{-1};
std::atomic<bool> g_writeToFile{false};
std::atomic<bool> g_enabled{false};
wxString g_logPath;

// Bit 0: standard output; bit 1: "debug.log" in the working folder.
constexpr unsigned kDebugTargets = 1;

const char* BaseName(const char* path)
{
    if (!path)
        return "";
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// Hands the whole buffer to the descriptor, one write() per line in the
// normal case; the file is opened O_APPEND so concurrent writers (threads or
// another instance) never overwrite each other.
void WriteAll(int fd, const std::string& bytes)
{
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;  // lost silently, as a log line may be
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
}

// Text printed by the C library is in its multibyte encoding; the file holds
// UTF-8. Bytes that do not convert are kept as they are rather than lost.
std::string LibcToUtf8(const char* text)
{
    wxString converted(text, wxConvLibc);
    if (converted.empty() && text && *text)
        return text;
    return converted.utf8_string();
}

void WriteRecord(const char* file, int line, bool always, const std::string& utf8Text)
{
    if (!always && !g_enabled.load(std::memory_order_relaxed))
        return;
    if (!g_writeToFile.load(std::memory_order_relaxed)) {
        std::string out = std::string(file ? file : "") + ":" + std::to_string(line) +
                          " - " + utf8Text + "\n";
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::fflush(stdout);
        return;
    }
    int fd = g_logFd.load(std::memory_order_relaxed);
    if (fd < 0)
        return;

    char stamp[128];
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    size_t len = std::strftime(stamp, sizeof(stamp), "%c", &local);
    stamp[len] = '\0';

    std::string out = LibcToUtf8(stamp);
    out += ":";
    out += BaseName(file);
    out += ":";
    out += std::to_string(line);
    out += ": ";
    out += utf8Text;
    out += "\n";
    WriteAll(fd, out);
}

// Only the user reads the trace: it holds file and host names.
bool MakeFolder(const wxString& folder)
{
    const wxCharBuffer buf(folder.fn_str());
    return qrl_util::MakeFolders(buf.data() ? buf.data() : "", 0700);
}

} // namespace

LogStream::LogStream(const char* sourceFile, int sourceLine, bool always)
    : file_(sourceFile), line_(sourceLine), always_(always)
{
}

LogStream& LogStream::operator<<(const wxString& value)
{
    // Copied out at once: buffers of temporary strings do not outlive them.
    text_ << value.utf8_string();
    return *this;
}

LogStream& LogStream::operator<<(const wchar_t* value)
{
    if (value)
        *this << wxString(value);
    return *this;
}

LogStream& LogStream::operator<<(const std::wstring& value)
{
    return *this << wxString(value);
}

LogStream& LogStream::operator<<(std::ostream& (*manip)(std::ostream&))
{
    using Manip = std::ostream& (*)(std::ostream&);
    if (manip == static_cast<Manip>(std::endl<char, std::char_traits<char>>))
        return EndLine();
    manip(text_);
    return *this;
}

LogStream& LogStream::EndLine()
{
    WriteLine(text_.str());
    text_.str(std::string());
    text_.clear();
    return *this;
}

void LogStream::WriteLine(const std::string& text)
{
    WriteRecord(file_, line_, always_, text);
}

void LogStream::Printf(const char* format, ...)
{
    if (!always_ && !g_enabled.load(std::memory_order_relaxed))
        return;
    char buf[512];
    buf[0] = '\0';
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof(buf), format ? format : "", args);
    va_end(args);
    WriteRecord(file_, line_, always_, LibcToUtf8(buf));
}

void LogStream::PrintfW(const wchar_t* format, ...)
{
    if (!always_ && !g_enabled.load(std::memory_order_relaxed))
        return;
    // The wide format is turned into the C library's encoding; the arguments
    // are read as for the narrow form.
    std::string narrow;
    if (format) {
        const wxString wide(format);
        narrow = wide.ToStdString(wxConvLibc);
        if (narrow.empty())
            narrow = wide.utf8_string();
    }
    char buf[512];
    buf[0] = '\0';
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof(buf), narrow.c_str(), args);
    va_end(args);
    WriteRecord(file_, line_, always_, LibcToUtf8(buf));
}

namespace qrl_util {

bool LogSetUpIn(const wxString& logsFolder)
{
    LogReset();
    if (logsFolder.empty() || !MakeFolder(logsFolder))
        return false;

    wxFileName path(logsFolder, "application.log");
    g_logPath = path.GetFullPath();
    g_writeToFile = true;

    // Emptied at every start, but appended to from then on, so a second,
    // short-lived start cannot leave holes in a running instance's log.
    const wxCharBuffer fsPath(g_logPath.fn_str());
    int fd = ::open(fsPath.data(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
    g_logFd = fd;  // -1 when the open failed: lines are then lost silently

    LogStream(__FILE__, __LINE__, true) << "Application startup." << std::endl;
    return true;
}

bool LogSetUp()
{
    wxFileName folder = wxFileName::DirName(wxGetHomeDir());
    folder.AppendDir(".qrl");
    folder.AppendDir("zvx");
    folder.AppendDir("logs");
    return LogSetUpIn(folder.GetPath());
}

void LogSetEnabled(bool enabled)
{
    // Without a log file path only records marked always are written.
    g_enabled = enabled && !g_logPath.empty();
}

bool LogIsEnabled()
{
    return g_enabled.load();
}

wxString LogGetPath()
{
    return g_logPath;
}

void LogReset()
{
    int fd = g_logFd.exchange(-1);
    if (fd >= 0)
        ::close(fd);
    g_writeToFile = false;
    g_enabled = false;
    g_logPath.clear();
}

void Trace(const wxString&, const wxString&, int)
{
}

} // namespace qrl_util

void WriteDebugLog(const char* text)
{
    const char* t = text ? text : "";
    if (kDebugTargets & 1u) {
        std::fputs(t, stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    if (kDebugTargets & 2u) {
        if (FILE* f = std::fopen("debug.log", "a")) {
            std::fputs(t, f);
            std::fputc('\n', f);
            std::fclose(f);
        }
    }
}

ScopeTimer::ScopeTimer(const char* label)
    : label_(label ? label : ""), start_(static_cast<long>(std::time(nullptr)))
{
}

ScopeTimer::~ScopeTimer()
{
    long elapsed = static_cast<long>(std::time(nullptr)) - start_;
    if (kDebugTargets & 1u) {
        std::printf("Time in %s: %d\n", label_.c_str(), static_cast<int>(elapsed));
        std::fflush(stdout);
    }
}
