// Starting child programs: an argument array, a per-child environment, and
// both output streams collected without either side blocking the other.
#include "common/Process.h"

#include <wx/strconv.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/cmdline.h>

#include <memory>
#include <mutex>
#include <thread>

extern char** environ;

namespace qrl_util {

namespace {

class Fd {
public:
    Fd() = default;
    ~Fd() { Close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    void Reset(int fd) { Close(); fd_ = fd; }
    void Close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
private:
    int fd_ = -1;
};

bool MakePipe(Fd& readEnd, Fd& writeEnd)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    readEnd.Reset(fds[0]);
    writeEnd.Reset(fds[1]);
    return true;
}

std::mutex& ChildEnvMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::map<std::string, std::string>& ChildEnv()
{
    static std::map<std::string, std::string> vars;
    return vars;
}

std::vector<std::string> BuildEnvironment(const ProcessOptions& options)
{
    std::map<std::string, std::string> added;
    if (options.inheritEnv) {
        std::lock_guard<std::mutex> lock(ChildEnvMutex());
        added = ChildEnv();
    }
    for (const auto& kv : options.setEnv)
        added[kv.first] = kv.second;

    std::vector<std::string> env;
    for (char** e = options.inheritEnv ? environ : nullptr; e && *e; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        bool drop = added.count(name) > 0;
        for (const auto& u : options.unsetEnv)
            drop = drop || u == name;
        if (!drop)
            env.push_back(std::move(entry));
    }
    for (const auto& kv : added) {
        bool unset = false;
        for (const auto& u : options.unsetEnv)
            unset = unset || u == kv.first;
        if (!unset)
            env.push_back(kv.first + "=" + kv.second);
    }
    return env;
}

std::string LookupValue(const std::vector<std::string>& env, const std::string& name)
{
    for (const auto& e : env)
        if (e.compare(0, name.size() + 1, name + "=") == 0)
            return e.substr(name.size() + 1);
    return std::string();
}

bool IsExecutableFile(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// Finds the program on the child's PATH (not the parent's). Empty PATH
// entries, which would mean the working folder, are skipped.
std::string FindOnPath(const std::string& program, const std::vector<std::string>& env,
                       bool hasPath)
{
    std::string path = hasPath ? LookupValue(env, "PATH") : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(':', start);
        if (end == std::string::npos)
            end = path.size();
        std::string dir = path.substr(start, end - start);
        if (!dir.empty()) {
            std::string candidate = dir + (dir.back() == '/' ? "" : "/") + program;
            if (IsExecutableFile(candidate))
                return candidate;
        }
        start = end + 1;
    }
    return std::string();
}

bool HasEntry(const std::vector<std::string>& env, const std::string& name)
{
    for (const auto& e : env)
        if (e.compare(0, name.size() + 1, name + "=") == 0)
            return true;
    return false;
}

void SetNonBlocking(int fd)
{
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

// Writing to a child that has closed its input raises SIGPIPE; it is held
// back for this thread only and a pending one is consumed afterwards.
class SigPipeGuard {
public:
    SigPipeGuard()
    {
        sigset_t pipeSet;
        sigemptyset(&pipeSet);
        sigaddset(&pipeSet, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        wasPending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipeSet, &old_);
    }
    ~SigPipeGuard()
    {
        if (!wasPending_) {
            sigset_t pipeSet;
            sigemptyset(&pipeSet);
            sigaddset(&pipeSet, SIGPIPE);
            timespec zero{0, 0};
            while (sigtimedwait(&pipeSet, nullptr, &zero) > 0) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
private:
    sigset_t old_;
    bool wasPending_ = false;
};

} // namespace

namespace {

// A started child and our ends of its pipes.
struct Child {
    pid_t pid = -1;
    Fd inWrite, outRead, errRead;
};

bool SpawnChild(const std::vector<std::string>& argv, const ProcessOptions& options,
                Child& child, ProcessResult& result)
{
    if (argv.empty() || argv[0].empty()) {
        result.error = "No program given";
        return false;
    }

    std::vector<std::string> env = BuildEnvironment(options);
    std::string program = argv[0];
    if (options.searchPath && program.find('/') == std::string::npos) {
        program = FindOnPath(argv[0], env, HasEntry(env, "PATH"));
        if (program.empty()) {
            result.error = "Program \"" + argv[0] + "\" was not found";
            return false;
        }
    }

    Fd inRead, outWrite, errWrite;
    if (!MakePipe(inRead, child.inWrite) || !MakePipe(child.outRead, outWrite) ||
        !MakePipe(child.errRead, errWrite)) {
        result.error = std::string("Cannot create pipes: ") + std::strerror(errno);
        return false;
    }

    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inRead.get(), 0);
    posix_spawn_file_actions_adddup2(&actions, outWrite.get(), 1);
    posix_spawn_file_actions_adddup2(&actions, errWrite.get(), 2);
    // Descriptors another thread opened without close-on-exec stay ours.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    if (!options.workingDir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.workingDir.c_str());

    // The child starts with default signal handling and nothing blocked,
    // whatever this thread has set.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    short spawnFlags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (options.newProcessGroup) {
        posix_spawnattr_setpgroup(&attr, 0);
        spawnFlags |= POSIX_SPAWN_SETPGROUP;
    }
    posix_spawnattr_setflags(&attr, spawnFlags);

    pid_t pid = -1;
    int rc = posix_spawn(&pid, program.c_str(), &actions, &attr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        result.error = "Cannot start \"" + argv[0] + "\": " + std::strerror(rc);
        if (!options.workingDir.empty() && rc == ENOENT)
            result.error += " (program or working folder \"" + options.workingDir + "\")";
        return false;
    }
    child.pid = pid;
    result.pid = static_cast<long>(pid);
    result.started = true;
    return true;
}

void CollectChild(Child& child, const std::string& stdinData, const std::string& program,
                  ProcessResult& result)
{
    const pid_t pid = child.pid;
    Fd& inWrite = child.inWrite;
    Fd& outRead = child.outRead;
    Fd& errRead = child.errRead;

    SigPipeGuard sigGuard;
    size_t inPos = 0;
    if (stdinData.empty())
        inWrite.Close();
    else
        SetNonBlocking(inWrite.get());

    // The child's end is watched too: a program that leaves a background
    // process holding its output open must not keep the caller waiting.
    Fd pidFd;
    pidFd.Reset(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
    bool exited = false;
    int status = 0;

    std::vector<char> buffer(65536);
    char* buf = buffer.data();
    while (inWrite.get() >= 0 || outRead.get() >= 0 || errRead.get() >= 0) {
        pollfd fds[4];
        int n = 0;
        int idxIn = -1, idxOut = -1, idxErr = -1, idxPid = -1;
        if (inWrite.get() >= 0) {
            idxIn = n;
            fds[n++] = {inWrite.get(), POLLOUT, 0};
        }
        if (outRead.get() >= 0) {
            idxOut = n;
            fds[n++] = {outRead.get(), POLLIN, 0};
        }
        if (errRead.get() >= 0) {
            idxErr = n;
            fds[n++] = {errRead.get(), POLLIN, 0};
        }
        if (!exited && pidFd.get() >= 0) {
            idxPid = n;
            fds[n++] = {pidFd.get(), POLLIN, 0};
        }
        // Once the child has ended only what is already in the pipes counts.
        const int timeout = exited ? 0 : (pidFd.get() >= 0 ? -1 : 100);
        int ready = ::poll(fds, static_cast<nfds_t>(n), timeout);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (ready == 0 && exited)
            break;
        if (idxIn >= 0 && fds[idxIn].revents) {
            ssize_t w = ::write(inWrite.get(), stdinData.data() + inPos,
                                stdinData.size() - inPos);
            if (w > 0)
                inPos += static_cast<size_t>(w);
            if ((w < 0 && errno != EAGAIN && errno != EINTR) || inPos >= stdinData.size())
                inWrite.Close();  // all fed, or the child stopped reading
        }
        auto drain = [&](int idx, Fd& fd, std::string& into) {
            if (idx < 0 || !fds[idx].revents)
                return;
            ssize_t r = ::read(fd.get(), buf, buffer.size());
            if (r > 0)
                into.append(buf, static_cast<size_t>(r));
            else if (r == 0 || (errno != EAGAIN && errno != EINTR))
                fd.Close();
        };
        drain(idxOut, outRead, result.out);
        drain(idxErr, errRead, result.err);

        if (!exited && (idxPid < 0 || fds[idxPid].revents)) {
            pid_t w = ::waitpid(pid, &status, WNOHANG);
            if (w == pid) {
                exited = true;
                inWrite.Close();
            }
        }
    }
    inWrite.Close();
    outRead.Close();
    errRead.Close();

    while (!exited && ::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            result.error = "Cannot wait for \"" + program + "\": " + std::strerror(errno);
            return;
        }
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options)
{
    ProcessResult result;
    Child child;
    if (SpawnChild(argv, options, child, result))
        CollectChild(child, options.stdinData, argv[0], result);
    return result;
}

long StartProcess(const std::vector<std::string>& argv, const ProcessOptions& options,
                  std::function<void(const ProcessResult&)> onEnd, std::string* error)
{
    auto child = std::make_shared<Child>();
    auto result = std::make_shared<ProcessResult>();
    if (!SpawnChild(argv, options, *child, *result)) {
        if (error)
            *error = result->error;
        return 0;
    }
    const long pid = static_cast<long>(child->pid);
    std::string input = options.stdinData;
    std::string program = argv[0];
    // The collector reaps the child, so no zombie is left whether or not
    // anyone waits for the end.
    std::thread([child, result, input = std::move(input), program = std::move(program),
                 onEnd = std::move(onEnd)] {
        CollectChild(*child, input, program, *result);
        if (onEnd)
            onEnd(*result);
    }).detach();
    return pid;
}

void SetChildEnvironment(const std::string& name, const std::string& value)
{
    if (name.empty() || name.find('=') != std::string::npos)
        return;
    std::lock_guard<std::mutex> lock(ChildEnvMutex());
    ChildEnv()[name] = value;
}

bool GetChildEnvironment(const std::string& name, std::string& value)
{
    std::lock_guard<std::mutex> lock(ChildEnvMutex());
    auto it = ChildEnv().find(name);
    if (it == ChildEnv().end())
        return false;
    value = it->second;
    return true;
}

std::vector<std::string> SplitCommandLine(const wxString& commandLine)
{
    std::vector<std::string> argv;
    for (const wxString& arg : wxCmdLineParser::ConvertStringToArgs(commandLine,
                                                                    wxCMD_LINE_SPLIT_UNIX))
        argv.push_back(arg.utf8_string());
    return argv;
}

wxString RedactCommandLine(const wxString& commandLine)
{
    wxString out;
    out.reserve(commandLine.size());
    size_t pos = 0;
    while (pos < commandLine.size()) {
        size_t scheme = commandLine.find("://", pos);
        if (scheme == wxString::npos) {
            out += commandLine.Mid(pos);
            break;
        }
        size_t hostStart = scheme + 3;
        out += commandLine.Mid(pos, hostStart - pos);
        // The authority ends at the first '/', '?', '#', blank or quote.
        size_t end = hostStart;
        while (end < commandLine.size()) {
            const wxUniChar c = commandLine[end];
            if (c == '/' || c == '?' || c == '#' || c == ' ' || c == '\t' || c == '"' ||
                c == '\'' || c == '\n')
                break;
            ++end;
        }
        const wxString authority = commandLine.Mid(hostStart, end - hostStart);
        const size_t at = authority.rfind('@');
        if (at != wxString::npos)
            out += "***" + authority.Mid(at);
        else
            out += authority;
        pos = end;
    }
    return out;
}

std::vector<std::string> SplitOutputLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        size_t len = end - start;
        if (end < bytes.size() && len > 0 && bytes[end - 1] == '\r')
            --len;
        lines.push_back(bytes.substr(start, len));
        start = end + 1;
    }
    return lines;
}

std::string TextToSystemBytes(const wxString& text)
{
    std::string bytes = text.ToStdString(wxConvLibc);
    if (bytes.empty() && !text.empty())
        bytes = text.utf8_string();
    return bytes;
}

wxString OutputBytesToText(const std::string& bytes)
{
    wxString text(bytes.c_str(), wxConvLibc, bytes.size());
    if (text.empty() && !bytes.empty())
        text = wxString::FromUTF8(bytes.c_str(), bytes.size());
    if (text.empty() && !bytes.empty())
        text = wxString::From8BitData(bytes.c_str(), bytes.size());
    return text;
}

} // namespace qrl_util
