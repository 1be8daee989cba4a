#include "common/Process.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/stat.h>
#include <thread>

using qrl_util::ProcessOptions;
using qrl_util::ProcessResult;
using qrl_util::RunProcess;
using qrl_util::SplitOutputLines;

namespace {

TEST(Process, ArgumentsReachProgramUnchanged)
{
    // Shell characters in an argument are plain text: no shell is involved.
    ProcessResult r = RunProcess({"printf", "%s|%s|", "a b; echo injected", "$(id) `x` *"});
    ASSERT_TRUE(r.started) << r.error;
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "a b; echo injected|$(id) `x` *|");
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(r.error.empty());
}

TEST(Process, CollectsBothStreamsAndExitCode)
{
    ProcessResult r = RunProcess({"sh", "-c", "printf out; printf err >&2; exit 3"});
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.out, "out");
    EXPECT_EQ(r.err, "err");
}

TEST(Process, LargeInputAndOutputDoNotDeadlock)
{
    // Several megabytes through cat while the same amount goes to standard
    // error: a launcher that writes all input before reading would hang.
    std::string input;
    for (int i = 0; input.size() < (4u << 20); ++i)
        input += "line " + std::to_string(i) + "\n";
    ProcessOptions opt;
    opt.stdinData = input;
    ProcessResult r = RunProcess({"sh", "-c", "tee /dev/stderr"}, opt);
    ASSERT_TRUE(r.started) << r.error;
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out == input) << r.out.size() << " of " << input.size();
    EXPECT_TRUE(r.err == input) << r.err.size() << " of " << input.size();
}

TEST(Process, ChildThatIgnoresInputDoesNotKillUs)
{
    ProcessOptions opt;
    opt.stdinData = std::string(8u << 20, 'x');
    ProcessResult r = RunProcess({"sh", "-c", "exec 0<&-; echo closed"}, opt);
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "closed\n");
}

TEST(Process, EnvironmentIsBuiltPerChild)
{
    zvtest::ScopedEnv keep("ZVX_KEEP", "kept");
    zvtest::ScopedEnv drop("ZVX_DROP", "present");
    ProcessOptions opt;
    opt.setEnv["ZVX_NEW"] = "new value; with=signs";
    opt.setEnv["ZVX_KEEP"] = "replaced";
    opt.unsetEnv = {"ZVX_DROP"};
    ProcessResult r = RunProcess({"env"}, opt);
    ASSERT_TRUE(r.started);
    auto lines = SplitOutputLines(r.out);
    auto has = [&](const std::string& l) {
        return std::find(lines.begin(), lines.end(), l) != lines.end();
    };
    EXPECT_TRUE(has("ZVX_NEW=new value; with=signs"));
    EXPECT_TRUE(has("ZVX_KEEP=replaced"));
    EXPECT_FALSE(has("ZVX_KEEP=kept"));
    for (const auto& l : lines)
        EXPECT_NE(l.rfind("ZVX_DROP=", 0), 0u) << l;
    // The program's own environment is untouched.
    EXPECT_EQ(std::getenv("ZVX_NEW"), nullptr);
    EXPECT_STREQ(std::getenv("ZVX_KEEP"), "kept");
    EXPECT_STREQ(std::getenv("ZVX_DROP"), "present");
}

TEST(Process, ProgramIsFoundOnTheChildsPath)
{
    zvtest::TempDir dir;
    const std::string tool = dir.file("zvx-probe-tool");
    zvtest::WriteFile(tool, "#!/bin/sh\necho probe \"$@\"\n");
    ASSERT_EQ(::chmod(tool.c_str(), 0755), 0);

    ProcessOptions opt;
    opt.setEnv["PATH"] = dir.path() + ":/usr/bin:/bin";
    ProcessResult r = RunProcess({"zvx-probe-tool", "x"}, opt);
    ASSERT_TRUE(r.started) << r.error;
    EXPECT_EQ(r.out, "probe x\n");

    ProcessResult missing = RunProcess({"zvx-probe-tool"});
    EXPECT_FALSE(missing.started);
    EXPECT_EQ(missing.exitCode, -1);
    EXPECT_FALSE(missing.error.empty());
}

TEST(Process, WorkingFolderAndStartFailures)
{
    zvtest::TempDir dir;
    ProcessOptions opt;
    opt.workingDir = dir.path();
    ProcessResult r = RunProcess({"pwd"}, opt);
    ASSERT_TRUE(r.started) << r.error;
    EXPECT_EQ(r.out, dir.path() + "\n");

    zvtest::WriteFile(dir.file("not-exec"), "#!/bin/sh\n");
    ProcessOptions noSearch;
    noSearch.searchPath = false;
    struct Case {
        std::vector<std::string> argv;
        ProcessOptions opt;
    } cases[] = {
        {{"zvx-no-such-program-anywhere"}, {}},
        {{dir.file("missing")}, {}},
        {{dir.file("not-exec")}, {}},
        {{"printf"}, noSearch},   // not looked up: no such file here
        {{}, {}},
    };
    ProcessOptions badDir;
    badDir.workingDir = dir.file("no-folder");
    for (auto& c : cases) {
        ProcessResult f = RunProcess(c.argv, c.opt);
        EXPECT_FALSE(f.started) << (c.argv.empty() ? "(empty)" : c.argv[0]);
        EXPECT_EQ(f.exitCode, -1);
        EXPECT_FALSE(f.error.empty());
    }
    ProcessResult f = RunProcess({"pwd"}, badDir);
    EXPECT_FALSE(f.started);
    EXPECT_FALSE(f.error.empty());
}

TEST(Process, BackgroundProcessHoldingOutputDoesNotBlock)
{
    // The child leaves a process behind that keeps both output pipes open;
    // the call ends with the child, keeping what it printed.
    ProcessResult r = RunProcess({"sh", "-c", "(exec sleep 600) & echo $!; echo bye >&2"});
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 0);
    auto lines = SplitOutputLines(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out;
    EXPECT_EQ(r.err, "bye\n");
    pid_t left = static_cast<pid_t>(std::atol(lines[0].c_str()));
    if (left > 0)
        ::kill(left, SIGKILL);
}

TEST(Process, KilledChildGivesMinusOne)
{
    ProcessResult r = RunProcess({"sh", "-c", "kill -9 $$"});
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, -1);
}

TEST(Process, ConcurrentCallsFromThreads)
{
    std::vector<std::thread> pool;
    std::vector<std::string> outs(8);
    for (int t = 0; t < 8; ++t) {
        pool.emplace_back([t, &outs] {
            ProcessOptions opt;
            opt.stdinData = std::string(100000 + t, static_cast<char>('a' + t));
            for (int i = 0; i < 5; ++i) {
                ProcessResult r = RunProcess({"cat"}, opt);
                if (r.out != opt.stdinData || r.exitCode != 0)
                    outs[t] = "thread " + std::to_string(t) + " got " +
                              std::to_string(r.out.size()) + " bytes";
            }
        });
    }
    for (auto& th : pool)
        th.join();
    for (const auto& o : outs)
        EXPECT_TRUE(o.empty()) << o;
}

TEST(Process, SplitOutputLines)
{
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\n", {"one"}},
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\n\n", {"a", ""}},
        {"\n", {""}},
        {"cr\rinside\n", {"cr\rinside"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitOutputLines(c.bytes), c.lines) << c.bytes;
}

} // namespace
