#include "common/SystemLookup.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string MakeStub(const zvtest::TempDir& dir, const std::string& name, const std::string& body)
{
    const std::string path = dir.file(name);
    zvtest::WriteFile(path, "#!/bin/sh\n" + body);
    EXPECT_EQ(::chmod(path.c_str(), 0755), 0);
    return path;
}

TEST(SystemLookup, FindFirstExistingFileKeepsOrder)
{
    zvtest::TempDir dir;
    zvtest::WriteFile(dir.file("b"), "");
    zvtest::WriteFile(dir.file("c"), "");
    ::symlink(dir.file("c").c_str(), dir.file("link-to-c").c_str());
    ::mkdir(dir.file("folder").c_str(), 0700);

    wxArrayString paths;
    paths.Add(dir.file("a"));
    paths.Add(dir.file("folder"));
    paths.Add(dir.file("link-to-c"));
    paths.Add(dir.file("b"));
    EXPECT_EQ(qrl_util::FindFirstExistingFile(paths), wxString(dir.file("link-to-c")));

    wxArrayString none;
    none.Add(dir.file("a"));
    none.Add(dir.file("folder"));
    EXPECT_TRUE(qrl_util::FindFirstExistingFile(none).empty());
    EXPECT_TRUE(qrl_util::FindFirstExistingFile(wxArrayString()).empty());
}

TEST(SystemLookup, FindProgramInPathUsesWhich)
{
    if (qrl_util::FindWhichProgram().empty())
        GTEST_SKIP() << "no which program on this system";
    zvtest::TempDir dir;
    const std::string stub = MakeStub(dir, "zvx-stub-tool", "exit 0\n");
    const char* oldPath = std::getenv("PATH");
    zvtest::ScopedEnv path("PATH", (dir.path() + ":" + (oldPath ? oldPath : "/usr/bin:/bin")).c_str());

    EXPECT_EQ(qrl_util::FindProgramInPath("zvx-stub-tool"), wxString(stub));
    EXPECT_TRUE(qrl_util::FindProgramInPath("zvx-no-such-tool-anywhere").empty());
    // The name is one argument: nothing in it is read by a shell.
    EXPECT_TRUE(qrl_util::FindProgramInPath("zvx-stub-tool; echo injected").empty());
    EXPECT_TRUE(qrl_util::FindProgramInPath("-a").empty());
    EXPECT_TRUE(qrl_util::FindProgramInPath("").empty());
}

TEST(SystemLookup, ListLocalesGivesProgramOutput)
{
    wxArrayString locales;
    locales.Add("stale");
    qrl_util::ListLocales(locales);
    ASSERT_FALSE(locales.empty());
    EXPECT_EQ(locales.Index("stale"), wxNOT_FOUND);
    bool hasC = false;
    for (const auto& l : locales)
        hasC = hasC || l == "C" || l == "C.utf8" || l == "C.UTF-8" || l == "POSIX";
    EXPECT_TRUE(hasC);
}

// Without which and locale (hidden by an empty file system over the folders
// that hold them, in a private mount namespace of a child process).
TEST(SystemLookup, WithoutWhichOrLocaleProgram)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(fds[0]);
        std::string msg;
        int code = 0;
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            msg = std::string("no private mount namespace: ") + std::strerror(errno);
            code = 77;
        } else {
            const char* folders[] = {"/usr/bin", "/usr/local/bin", "/opt/bin", "/bin"};
            for (const char* f : folders) {
                char real[PATH_MAX];
                if (::realpath(f, real) && ::mount("tmpfs", real, "tmpfs", 0, "size=16k") != 0) {
                    msg = std::string("cannot hide ") + f + ": " + std::strerror(errno);
                    code = 77;
                }
            }
            if (code == 0) {
                wxArrayString locales;
                qrl_util::ListLocales(locales);
                if (!qrl_util::FindWhichProgram().empty())
                    msg += "which still found; ";
                if (!qrl_util::FindProgramInPath("sh").empty())
                    msg += "program found without which; ";
                if (locales.size() != 1 || locales[0] != "C")
                    msg += "locales not exactly C; ";
                code = msg.empty() ? 0 : 1;
            }
        }
        (void)!::write(fds[1], msg.data(), msg.size());
        ::_exit(code);
    }
    ::close(fds[1]);
    std::string msg;
    char buf[512];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof(buf))) > 0)
        msg.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << msg;
    EXPECT_EQ(WEXITSTATUS(status), 0) << msg;
}

TEST(SystemLookup, ExecutableFolder)
{
    wxString with = qrl_util::GetExecutablePath(true);
    wxString without = qrl_util::GetExecutablePath(false);
    ASSERT_FALSE(without.empty());
    EXPECT_EQ(with, without + "/");
    if (const char* root = std::getenv("ZVXROOT")) {
        char real[PATH_MAX];
        ASSERT_NE(::realpath((std::string(root) + "/test-bin").c_str(), real), nullptr);
        EXPECT_EQ(without, wxString(real));
    }
}

TEST(SystemLookup, UuidsAreFreshAndUpperCase)
{
    wxString a = qrl_util::GenerateUuid();
    wxString b = qrl_util::GenerateUuid();
    if (a.empty())
        GTEST_SKIP() << "the kernel gives no UUIDs here";
    const std::regex shape("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[0-9A-F]{4}-[0-9A-F]{12}");
    EXPECT_TRUE(std::regex_match(a.ToStdString(), shape)) << a;
    EXPECT_TRUE(std::regex_match(b.ToStdString(), shape)) << b;
    EXPECT_EQ(a[14], '4');
    EXPECT_NE(a, b);
}

TEST(SystemLookup, SortKeyOption)
{
    struct Case {
        const char *sf, *ef, *sc, *ec;
        bool ignoreCase, ignoreBlanks;
        int type;
        const char* expected;
    } cases[] = {
        {"2", "3", "0", "0", false, false, 1, " -k 2,3n"},
        {"2", "1", "5", "0", true, true, 0, " -k 2.5bibd"},
        {"0", "3", "1", "1", true, true, 2, ""},
        {"", "", "", "", false, false, 0, ""},
        {"-4", "5", "", "", false, false, 0, ""},
        {"1", "0", "0", "0", false, false, 9, " -k 1"},
        {"1", "1", "2", "7", false, false, 2, " -k 1.2,1.7M"},
        {"3", "4", "0", "2", false, true, 3, " -k 3b,4.2bV"},
        {"1", "", "", "", true, false, 4, " -k 1iR"},
        {"12abc", "x", "", "", false, false, 1, " -k 12n"},
        // Text after the number never reaches the command.
        {"2; rm -rf ~", "3 $(id)", "1`x`", "", false, false, 1, " -k 2.1,3n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BuildSortKeyOption(c.sf, c.ef, c.sc, c.ec, c.ignoreCase, c.ignoreBlanks, c.type),
                  wxString(c.expected))
            << c.sf << "," << c.ef << "," << c.sc << "," << c.ec << " type " << c.type;
    }
}

} // namespace
