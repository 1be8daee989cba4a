// Starting child programs: an argument array, a per-child environment, and
// both output streams collected without either side blocking the other.
#include "common/Process.h"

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

std::vector<std::string> BuildEnvironment(const ProcessOptions& options)
{
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        bool drop = options.setEnv.count(name) > 0;
        for (const auto& u : options.unsetEnv)
            drop = drop || u == name;
        if (!drop)
            env.push_back(std::move(entry));
    }
    for (const auto& kv : options.setEnv) {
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

ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options)
{
    ProcessResult result;
    if (argv.empty() || argv[0].empty()) {
        result.error = "No program given";
        return result;
    }

    std::vector<std::string> env = BuildEnvironment(options);
    std::string program = argv[0];
    if (options.searchPath && program.find('/') == std::string::npos) {
        program = FindOnPath(argv[0], env, HasEntry(env, "PATH"));
        if (program.empty()) {
            result.error = "Program \"" + argv[0] + "\" was not found";
            return result;
        }
    }

    Fd inRead, inWrite, outRead, outWrite, errRead, errWrite;
    if (!MakePipe(inRead, inWrite) || !MakePipe(outRead, outWrite) ||
        !MakePipe(errRead, errWrite)) {
        result.error = std::string("Cannot create pipes: ") + std::strerror(errno);
        return result;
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
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    int rc = posix_spawn(&pid, program.c_str(), &actions, &attr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        result.error = "Cannot start \"" + argv[0] + "\": " + std::strerror(rc);
        if (!options.workingDir.empty() && rc == ENOENT)
            result.error += " (program or working folder \"" + options.workingDir + "\")";
        return result;
    }
    result.started = true;
    inRead.Close();
    outWrite.Close();
    errWrite.Close();

    SigPipeGuard sigGuard;
    size_t inPos = 0;
    if (options.stdinData.empty())
        inWrite.Close();
    else
        SetNonBlocking(inWrite.get());

    // The child's end is watched too: a program that leaves a background
    // process holding its output open must not keep the caller waiting.
    Fd pidFd;
    pidFd.Reset(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
    bool exited = false;
    int status = 0;

    char buf[65536];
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
            ssize_t w = ::write(inWrite.get(), options.stdinData.data() + inPos,
                                options.stdinData.size() - inPos);
            if (w > 0)
                inPos += static_cast<size_t>(w);
            if ((w < 0 && errno != EAGAIN && errno != EINTR) || inPos >= options.stdinData.size())
                inWrite.Close();  // all fed, or the child stopped reading
        }
        auto drain = [&](int idx, Fd& fd, std::string& into) {
            if (idx < 0 || !fds[idx].revents)
                return;
            ssize_t r = ::read(fd.get(), buf, sizeof(buf));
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
            result.error = std::string("Cannot wait for \"") + argv[0] + "\": " +
                           std::strerror(errno);
            return result;
        }
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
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

} // namespace qrl_util
