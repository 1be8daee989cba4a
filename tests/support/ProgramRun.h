// The real program as a child process of a test: its own HOME, temporary
// folder and runtime folder, its log read back, and an orderly end.
#pragma once

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "TestEnv.h"

extern char** environ;

namespace zvtest {

inline std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

inline bool Contains(const std::vector<std::string>& lines, const std::string& text)
{
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

// The text after `prefix` on the first line holding it; empty when none.
inline std::string ValueAfter(const std::vector<std::string>& lines, const std::string& prefix)
{
    for (const std::string& line : lines) {
        const size_t at = line.find(prefix);
        if (at != std::string::npos)
            return line.substr(at + prefix.size());
    }
    return std::string();
}

class ProgramRun {
public:
    ProgramRun()
    {
        ::mkdir(run_.path().c_str(), 0700);
        ::chmod(run_.path().c_str(), 0700);
    }
    ~ProgramRun()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }

    std::string LogPath() const { return home_.path() + "/.qrl/zvx/logs/application.log"; }
    const std::string& Home() const { return home_.path(); }
    // The running program's process id, -1 when none runs.
    pid_t Pid() const { return pid_; }
    const std::string& Tmp() const { return tmp_.path(); }

    // Where the next starts write their standard output and error (appended);
    // empty leaves them on the test's own.
    void CaptureOutput(const std::string& path) { output_ = path; }

    // Starts the program with its own HOME, TMPDIR and XDG_RUNTIME_DIR in
    // folder `cwd` (the temporary folder when empty).
    bool Start(const std::vector<std::string>& args, const std::string& cwd = std::string())
    {
        pid_ = Spawn(args, cwd);
        return pid_ > 0;
    }

    // Runs another start in the same HOME and folders to its end; its exit
    // status, or -1 when it did not end by itself.
    int RunOther(const std::vector<std::string>& args)
    {
        const pid_t pid = Spawn(args, std::string());
        if (pid <= 0)
            return -1;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid)
                return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return -1;
    }

private:
    pid_t Spawn(const std::vector<std::string>& args, const std::string& cwd)
    {
        const char* root = std::getenv("ZVXROOT");
        if (!root)
            return -1;
        program_ = std::string(root) + "/bin/zvx";
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry(*e);
            if (entry.rfind("HOME=", 0) == 0 || entry.rfind("TMPDIR=", 0) == 0 ||
                entry.rfind("XDG_RUNTIME_DIR=", 0) == 0 || entry.rfind("XDG_CONFIG_HOME=", 0) == 0 ||
                entry.rfind("XDG_DATA_HOME=", 0) == 0 || entry.rfind("XDG_CACHE_HOME=", 0) == 0)
                continue;
            env.push_back(entry);
        }
        env.push_back("HOME=" + home_.path());
        env.push_back("TMPDIR=" + tmp_.path());
        env.push_back("XDG_RUNTIME_DIR=" + run_.path());

        std::vector<std::string> argv{program_};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> cargv, cenv;
        for (std::string& a : argv)
            cargv.push_back(&a[0]);
        cargv.push_back(nullptr);
        for (std::string& e : env)
            cenv.push_back(&e[0]);
        cenv.push_back(nullptr);

        const std::string dir = cwd.empty() ? tmp_.path() : cwd;
        pid_t pid = ::fork();
        if (pid == 0) {
            if (::chdir(dir.c_str()) != 0)
                _exit(126);
            if (!output_.empty()) {
                const int fd = ::open(output_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
                if (fd < 0 || ::dup2(fd, 1) < 0 || ::dup2(fd, 2) < 0)
                    _exit(125);
                if (fd > 2)
                    ::close(fd);
            }
            ::execve(cargv[0], cargv.data(), cenv.data());
            _exit(127);
        }
        return pid;
    }

public:

    // Polls the log until it holds `text` or the program ended; the deadline
    // is only a guard against a hang, never a measurement.
    bool WaitForLog(const std::string& text)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::chrono::steady_clock::now() < deadline) {
            if (Contains(ReadLines(LogPath()), text))
                return true;
            if (Exited())
                return Contains(ReadLines(LogPath()), text);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    // Sends SIGTERM and waits for the end; the exit status, or -1 when the
    // program did not end by itself.
    int Terminate()
    {
        if (pid_ <= 0)
            return exitCode_;
        ::kill(pid_, SIGTERM);
        return WaitForExit();
    }

    int WaitForExit()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
            if (Exited())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return exitCode_;
    }

private:
    bool Exited()
    {
        if (pid_ <= 0)
            return true;
        int status = 0;
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done != pid_)
            return false;
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
        pid_ = -1;
        return true;
    }

    zvtest::TempDir home_;
    zvtest::TempDir tmp_;
    zvtest::TempDir run_;
    std::string program_;
    std::string output_;
    pid_t pid_ = -1;
    int exitCode_ = -1;
};


} // namespace zvtest
