// Asynchronous starts, the environment handed to children, command-line
// splitting and the redaction of passwords from logged command lines.
#include "common/Process.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>

using namespace qrl_util;

namespace {

TEST(CommandLine, SplitsByUnixQuotingRules)
{
    struct Case {
        const char* line;
        std::vector<std::string> args;
    } cases[] = {
        {"sh -c 'echo out; echo err >&2'", {"sh", "-c", "echo out; echo err >&2"}},
        {"git  log   --oneline", {"git", "log", "--oneline"}},
        {"printf \"%s\" \"a b\" c\\ d", {"printf", "%s", "a b", "c d"}},
        {"echo 'it''s'", {"echo", "its"}},
        {"", {}},
        {"   ", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitCommandLine(wxString::FromUTF8(c.line)), c.args) << c.line;
}

TEST(CommandLine, SplitLineRunsWithBothStreams)
{
    const ProcessResult r = RunProcess(SplitCommandLine("sh -c 'echo out; echo err >&2'"));
    ASSERT_TRUE(r.started) << r.error;
    EXPECT_EQ(r.out, "out\n");
    EXPECT_EQ(r.err, "err\n");
    EXPECT_EQ(r.exitCode, 0);
}

TEST(CommandLine, RedactsUserInfoOfUrls)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"git clone https://user:secret@example.org/repo.git dir",
         "git clone https://***@example.org/repo.git dir"},
        {"git push ssh://git@host:22/x.git", "git push ssh://***@host:22/x.git"},
        {"a https://u:p@h1 b ftp://v:q@h2/f", "a https://***@h1 b ftp://***@h2/f"},
        {"git fetch https://example.org/a@b", "git fetch https://example.org/a@b"},
        {"git status", "git status"},
        {"\"https://u:p%40x@h/\"", "\"https://***@h/\""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RedactCommandLine(c.in), wxString(c.out)) << c.in;
}

TEST(StartProcess, ReportsTheEndWithOutputAndPid)
{
    std::promise<ProcessResult> ended;
    auto future = ended.get_future();
    const long pid = StartProcess({"sh", "-c", "echo out; echo err >&2; exit 4"}, {},
                                  [&ended](const ProcessResult& r) { ended.set_value(r); });
    ASSERT_GT(pid, 0);
    ASSERT_EQ(future.wait_for(std::chrono::minutes(1)), std::future_status::ready);
    const ProcessResult r = future.get();
    EXPECT_EQ(r.pid, pid);
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_EQ(r.out, "out\n");
    EXPECT_EQ(r.err, "err\n");
}

TEST(StartProcess, MissingProgramGivesZeroAndReason)
{
    std::string error;
    bool called = false;
    EXPECT_EQ(StartProcess({"zvx-surely-missing-program"}, {},
                           [&called](const ProcessResult&) { called = true; }, &error),
              0);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(called);
    EXPECT_EQ(StartProcess({}, {}, {}, nullptr), 0);
}

TEST(StartProcess, GroupLeaderHasItsOwnGroup)
{
    ProcessOptions options;
    options.newProcessGroup = true;
    const ProcessResult r = RunProcess({"sh", "-c", "cut -d' ' -f5 /proc/$$/stat"}, options);
    ASSERT_TRUE(r.started) << r.error;
    EXPECT_EQ(r.out, std::to_string(r.pid) + "\n");
}

std::string ChildValue(const std::string& name, const ProcessOptions& options = {})
{
    const ProcessResult r =
        RunProcess({"sh", "-c", "printf '%s|%s' \"${" + name + "+set}\" \"$" + name + "\""},
                   options);
    return r.out;
}

TEST(ChildEnvironment, ReachesChildrenButNotThisProgram)
{
    zvtest::ScopedEnv own("ZVX_TEST_CHILD_A", "own");
    SetChildEnvironment("ZVX_TEST_CHILD_A", "for children; $(x)");
    EXPECT_EQ(ChildValue("ZVX_TEST_CHILD_A"), "set|for children; $(x)");
    EXPECT_STREQ(std::getenv("ZVX_TEST_CHILD_A"), "own");
    std::string value;
    ASSERT_TRUE(GetChildEnvironment("ZVX_TEST_CHILD_A", value));
    EXPECT_EQ(value, "for children; $(x)");

    // A per-child value wins over the program-wide one; an unset drops both.
    ProcessOptions perChild;
    perChild.setEnv["ZVX_TEST_CHILD_A"] = "mine";
    EXPECT_EQ(ChildValue("ZVX_TEST_CHILD_A", perChild), "set|mine");
    ProcessOptions removed;
    removed.unsetEnv.push_back("ZVX_TEST_CHILD_A");
    EXPECT_EQ(ChildValue("ZVX_TEST_CHILD_A", removed), "|");

    // An empty value is set, not removed; a name with '=' is refused.
    SetChildEnvironment("ZVX_TEST_CHILD_B", "");
    EXPECT_EQ(ChildValue("ZVX_TEST_CHILD_B"), "set|");
    SetChildEnvironment("ZVX_TEST_CHILD_C=x", "y");
    EXPECT_FALSE(GetChildEnvironment("ZVX_TEST_CHILD_C=x", value));
}

TEST(ChildEnvironment, ReplacedEnvironmentHoldsOnlyTheGivenVariables)
{
    SetChildEnvironment("ZVX_TEST_CHILD_D", "program-wide");
    ProcessOptions options;
    options.inheritEnv = false;
    options.setEnv["ONLY"] = "this";
    options.searchPath = false;
    const ProcessResult r = RunProcess({"/usr/bin/env"}, options);
    ASSERT_TRUE(r.started) << r.error;
    EXPECT_EQ(r.out, "ONLY=this\n");
}

} // namespace
