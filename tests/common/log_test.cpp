#include "common/Log.h"

#include "TestEnv.h"

#include <gtest/gtest.h>
#include <wx/string.h>

#include <regex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        out.push_back(line);
    return out;
}

class LogTest : public ::testing::Test {
protected:
    void SetUp() override { qrl_util::LogReset(); }
    void TearDown() override { qrl_util::LogReset(); }

    std::string SetUpIn()
    {
        EXPECT_TRUE(qrl_util::LogSetUpIn(wxString(dir_.file("logs"))));
        return dir_.file("logs/application.log");
    }

    zvtest::TempDir dir_;
};

TEST_F(LogTest, SetUpMakesFolderInHomeAndWritesStartup)
{
    zvtest::ScopedHome home;
    ASSERT_TRUE(qrl_util::LogSetUp());
    const std::string path = home.path() + "/.qrl/zvx/logs/application.log";
    EXPECT_EQ(qrl_util::LogGetPath(), wxString(path));
    auto lines = Lines(zvtest::ReadFile(path));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(":Log.cpp:"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(": Application startup."), std::string::npos) << lines[0];

    struct stat st{};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u) << "log readable by others";
    ASSERT_EQ(::stat((home.path() + "/.qrl/zvx/logs").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u) << "logs folder open to others";
}

TEST_F(LogTest, FileLineFormatAndAlwaysFlag)
{
    const std::string path = SetUpIn();
    EXPECT_FALSE(qrl_util::LogIsEnabled());

    LogStream("../src/main.cpp", 42, true) << "Forced " << 7 << std::endl;
    LogStream("../src/main.cpp", 43) << "Hidden" << std::endl;
    ZV_LOG << "Hidden too" << std::endl;

    qrl_util::LogSetEnabled(true);
    EXPECT_TRUE(qrl_util::LogIsEnabled());
    LogStream("../src/main.cpp", 44) << wxString(L"Shown \u00E9\u20AC") << std::endl;

    auto lines = Lines(zvtest::ReadFile(path));
    ASSERT_EQ(lines.size(), 3u);
    const std::regex forced(R"(^.+:main\.cpp:42: Forced 7$)");
    EXPECT_TRUE(std::regex_match(lines[1], forced)) << lines[1];
    EXPECT_TRUE(std::regex_match(lines[2], std::regex(R"(^.+:main\.cpp:44: Shown \xC3\xA9\xE2\x82\xAC$)")))
        << lines[2];
}

TEST_F(LogTest, StandardOutputFormBeforeSetUp)
{
    ::testing::internal::CaptureStdout();
    LogStream("../main.cpp", 12, true) << "Early record" << std::endl;
    LogStream("../main.cpp", 13) << "Not written" << std::endl;
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "../main.cpp:12 - Early record\n");
}

TEST_F(LogTest, EndLineEmptiesRecordEvenWhenNotWritten)
{
    const std::string path = SetUpIn();
    LogStream quiet("a.cpp", 1);
    quiet << "dropped" << std::endl;
    qrl_util::LogSetEnabled(true);
    quiet << "second" << std::endl;

    LogStream rec("a.cpp", 2, true);
    rec << "first" << std::endl;
    rec << "again" << std::endl;
    auto lines = Lines(zvtest::ReadFile(path));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(lines[1].size() >= 8 && lines[1].compare(lines[1].size() - 8, 8, ": second") == 0)
        << lines[1];
    EXPECT_TRUE(lines[3].size() >= 7 && lines[3].compare(lines[3].size() - 7, 7, ": again") == 0)
        << lines[3];
}

TEST_F(LogTest, PrintfCutsAt511Bytes)
{
    const std::string path = SetUpIn();
    LogStream rec("p.cpp", 5, true);
    rec << "kept";
    const std::string big(600, 'x');
    rec.Printf("%s", big.c_str());
    rec.PrintfW(L"%d-%s", 12, "narrow arg");
    rec << std::endl;

    auto lines = Lines(zvtest::ReadFile(path));
    ASSERT_EQ(lines.size(), 4u);
    const std::string tail = std::string(": ") + std::string(511, 'x');
    EXPECT_TRUE(lines[1].size() > tail.size() &&
                lines[1].compare(lines[1].size() - tail.size(), tail.size(), tail) == 0);
    EXPECT_NE(lines[1].find(":p.cpp:5: x"), std::string::npos);
    EXPECT_NE(lines[2].find(":p.cpp:5: 12-narrow arg"), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find(":p.cpp:5: kept"), std::string::npos) << lines[3];
}

TEST_F(LogTest, RestartEmptiesLogWithoutHolesInRunningWriter)
{
    const std::string path = SetUpIn();
    for (int i = 0; i < 50; ++i)
        ZV_LOG_ALWAYS << "running instance line " << i << std::endl;

    // A second, short-lived start of the program.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        bool ok = qrl_util::LogSetUpIn(wxString(dir_.file("logs")));
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    ZV_LOG_ALWAYS << "after restart" << std::endl;
    const std::string text = zvtest::ReadFile(path);
    EXPECT_EQ(text.find('\0'), std::string::npos) << "log has a NUL-filled hole";
    auto lines = Lines(text);
    ASSERT_EQ(lines.size(), 2u) << text;
    EXPECT_NE(lines[0].find("Application startup."), std::string::npos);
    EXPECT_NE(lines[1].find("after restart"), std::string::npos);
}

TEST_F(LogTest, ThreadsWriteWholeLines)
{
    const std::string path = SetUpIn();
    qrl_util::LogSetEnabled(true);
    const int threads = 8, perThread = 500;
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([t] {
            const std::string pad(100 + t * 13, 'a' + t);
            for (int i = 0; i < perThread; ++i)
                ZV_LOG << "T" << t << " " << i << " " << pad << std::endl;
        });
    }
    for (auto& th : pool)
        th.join();

    auto lines = Lines(zvtest::ReadFile(path));
    ASSERT_EQ(lines.size(), 1u + threads * perThread);
    const std::regex shape(R"(^.+:log_test\.cpp:\d+: T(\d) \d+ ([a-h])+$)");
    for (size_t i = 1; i < lines.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, shape)) << lines[i];
        EXPECT_EQ(m[1].str()[0] - '0', m[2].str()[0] - 'a') << lines[i];
    }
}

TEST_F(LogTest, FolderThatCannotBeMadeFallsBackToStandardOutput)
{
    zvtest::WriteFile(dir_.file("blocker"), "a file, not a folder");
    EXPECT_FALSE(qrl_util::LogSetUpIn(wxString(dir_.file("blocker/logs"))));
    EXPECT_TRUE(qrl_util::LogGetPath().empty());
    qrl_util::LogSetEnabled(true);
    EXPECT_FALSE(qrl_util::LogIsEnabled());

    ::testing::internal::CaptureStdout();
    LogStream("x/y.cpp", 3, true) << "to stdout" << std::endl;
    LogStream("x/y.cpp", 4) << "nowhere" << std::endl;
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "x/y.cpp:3 - to stdout\n");
}

TEST_F(LogTest, ScopeTimerAndDebugWriterPrint)
{
    ::testing::internal::CaptureStdout();
    WriteDebugLog("debug text");
    { ScopeTimer timer("block"); }
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(std::regex_match(out, std::regex("debug text\nTime in block: \\d+\n"))) << out;
}

} // namespace
