// The single instance as a user meets it: the real program started twice.
#include <gtest/gtest.h>

#include <wx/utils.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "../support/TestEnv.h"
#include "common/Process.h"

extern char** environ;

namespace {

const char kReady[] = "Application initialization complete.";

// A fresh HOME, temporary folder and runtime folder shared by the starts of
// one test.
class ProgramInstances : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* root = getenv("ZVXROOT");
        program_ = std::string(root ? root : "build") + "/bin/zvx";
        if (access(program_.c_str(), X_OK) != 0)
            GTEST_SKIP() << "no program at " << program_;
        for (const char* sub : {"home", "tmp", "run"})
            mkdir(dir_.file(sub).c_str(), 0700);
        env_["HOME"] = dir_.file("home");
        env_["TMPDIR"] = dir_.file("tmp");
        env_["XDG_RUNTIME_DIR"] = dir_.file("run");
        env_["XDG_CONFIG_HOME"] = dir_.file("home") + "/.config";
        log_ = dir_.file("home") + "/.qrl/zvx/logs/application.log";
    }
    void TearDown() override
    {
        for (pid_t pid : running_) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    pid_t Start(const std::vector<std::string>& args)
    {
        std::vector<std::string> strings{program_};
        strings.insert(strings.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& s : strings)
            argv.push_back(&s[0]);
        argv.push_back(nullptr);
        std::vector<std::string> envStrings;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (!env_.count(entry.substr(0, entry.find('='))))
                envStrings.push_back(entry);
        }
        for (const auto& kv : env_)
            envStrings.push_back(kv.first + "=" + kv.second);
        std::vector<char*> envp;
        for (std::string& s : envStrings)
            envp.push_back(&s[0]);
        envp.push_back(nullptr);
        pid_t pid = -1;
        if (posix_spawn(&pid, program_.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
            return -1;
        running_.push_back(pid);
        return pid;
    }
    // Waits for the process to end; its exit status, or -1 when killed.
    int Wait(pid_t pid)
    {
        int status = 0;
        waitpid(pid, &status, 0);
        running_.erase(std::remove(running_.begin(), running_.end(), pid), running_.end());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    bool Alive(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == 0; }
    bool WaitForLog(const std::string& text, pid_t alive)
    {
        for (int i = 0; i < 1200; ++i) {
            if (zvtest::Exists(log_) && zvtest::ReadFile(log_).find(text) != std::string::npos)
                return true;
            if (alive > 0 && !Alive(alive))
                return false;
            wxMilliSleep(50);
        }
        return false;
    }
    qrl_util::ProcessResult RunToEnd(const std::vector<std::string>& args)
    {
        std::vector<std::string> argv{program_};
        argv.insert(argv.end(), args.begin(), args.end());
        qrl_util::ProcessOptions options;
        options.setEnv = env_;
        return qrl_util::RunProcess(argv, options);
    }

    zvtest::TempDir dir_;
    std::string program_;
    std::string log_;
    std::map<std::string, std::string> env_;
    std::vector<pid_t> running_;
};

TEST_F(ProgramInstances, SecondStartHandsItsFileToTheRunningOne)
{
    const pid_t first = Start({});
    ASSERT_GT(first, 0);
    ASSERT_TRUE(WaitForLog(kReady, first)) << zvtest::ReadFile(log_);

    const std::string file = dir_.file("handed over.txt");
    zvtest::WriteFile(file, "text\n");
    const qrl_util::ProcessResult second = RunToEnd({"--", file, "--lc3:2"});
    EXPECT_EQ(second.exitCode, 0) << second.err;
    const std::string log = zvtest::ReadFile(log_);
    // The second start emptied the shared log: what follows is its own
    // start-up and the first instance's receipt.
    EXPECT_EQ(log.find("Creating main application window."), std::string::npos) << log;
    EXPECT_NE(log.find("IPC open request: " + file), std::string::npos) << log;
    EXPECT_TRUE(Alive(first));

    kill(first, SIGTERM);
    EXPECT_EQ(Wait(first), 0);
}

TEST_F(ProgramInstances, VersionAndSocketName)
{
    qrl_util::ProcessResult r = RunToEnd({"--version"});
    EXPECT_EQ(r.out, "zvx - Zavrine Version 21.00.0.0\n");
    r = RunToEnd({"-shs"});
    const std::string prefix = env_["XDG_RUNTIME_DIR"] + "/4FB1C19C-1DC6-4550-8535-61B38FE55A24-ZVX-";
    EXPECT_EQ(r.out.compare(0, prefix.size(), prefix), 0) << r.out;
    r = RunToEnd({"--no-such-switch"});
    EXPECT_NE((r.out + r.err).find("Usage"), std::string::npos) << r.out << r.err;
    EXPECT_NE((r.out + r.err).find("no-such-switch"), std::string::npos) << r.out << r.err;
}

TEST_F(ProgramInstances, TwoStartsAtOnceLeaveOneInstance)
{
    const pid_t a = Start({});
    const pid_t b = Start({});
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    // One of them hands over and ends; the other keeps running.
    pid_t ended = -1;
    for (int i = 0; i < 1200 && ended < 0; ++i) {
        for (pid_t pid : {a, b}) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                ended = pid;
                running_.erase(std::remove(running_.begin(), running_.end(), pid), running_.end());
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
                break;
            }
        }
        if (ended < 0)
            wxMilliSleep(50);
    }
    ASSERT_GT(ended, 0);
    const pid_t survivor = ended == a ? b : a;
    EXPECT_TRUE(Alive(survivor));
    kill(survivor, SIGTERM);
    EXPECT_EQ(Wait(survivor), 0);
}

} // namespace
