// Settings folders, program folders, the session id, private folder creation
// and removal of the temporary folder.
#include <gtest/gtest.h>

#include "Generated/zvConfig.h"
#include "Generated/zvConfigPaths.h"
#include "common/Process.h"
#include "common/SystemLookup.h"
#include "TestEnv.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string S(const wxString& s)
{
    return std::string(s.utf8_str());
}

int ModeOf(const std::string& path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0)
        return -1;
    return st.st_mode & 07777;
}

void MakeDirs(const std::string& path)
{
    ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(path), 0755, wxPATH_MKDIR_FULL)) << path;
}

class PathsTest : public ::testing::Test {
protected:
    zvtest::ScopedHome home;
    zvtest::ScopedEnv noRoot{"ZVXROOT", nullptr};
    zvtest::TempDir tmp;
};

TEST_F(PathsTest, FreshHomeCreatesPrivateFoldersAndDefaultFiles)
{
    zvConfig::SetupPaths("", "");

    const std::string qrl = home.path() + "/.qrl";
    EXPECT_EQ(ModeOf(qrl), 0700);
    EXPECT_EQ(ModeOf(qrl + "/zvx"), 0700);
    EXPECT_EQ(ModeOf(qrl + "/common"), 0700);

    EXPECT_EQ(S(zvConfig::GetConfigFilePath()), qrl + "/zvx/zvx.conf");
    EXPECT_EQ(S(zvConfig::GetVolatileFilePath()), qrl + "/zvx/zvx.conf_vol");
    EXPECT_EQ(S(zvConfig::GetConfigDir(false)), qrl + "/zvx");
    EXPECT_EQ(S(zvConfig::GetConfigDir(true)), qrl + "/zvx/");
    EXPECT_EQ(S(zvConfig::GetCommonConfigDir(false)), qrl + "/common");
    EXPECT_EQ(S(zvConfig::GetCommonConfigDir(true)), qrl + "/common/");
}

TEST_F(PathsTest, ExistingSettingsFoldersAreKeptAsTheyAre)
{
    MakeDirs(home.path() + "/.qrl/zvx");
    ASSERT_EQ(::chmod((home.path() + "/.qrl/zvx").c_str(), 0750), 0);
    zvtest::WriteFile(home.path() + "/.qrl/zvx/zvx.conf", "[Settings]\n");

    zvConfig::SetupPaths("", "");
    EXPECT_EQ(ModeOf(home.path() + "/.qrl/zvx"), 0750);
    EXPECT_EQ(zvtest::ReadFile(home.path() + "/.qrl/zvx/zvx.conf"), "[Settings]\n");
    EXPECT_EQ(ModeOf(home.path() + "/.qrl/common"), 0700);
}

TEST_F(PathsTest, AlternateConfiguration)
{
    struct Case {
        const char* what;
        std::vector<const char*> files;   // made below the case's root
        std::vector<const char*> folders;
        const char* arg;                  // "@" stands for the root
        const char* expected;             // below the root; null: the default file
    };
    const Case cases[] = {
        {"folder with separator", {"dir/zvx.conf"}, {}, "@/dir/", "dir/zvx.conf"},
        {"any file name in an existing folder", {"dir/zvx.conf"}, {}, "@/dir/other.ini",
         "dir/zvx.conf"},
        {"named file exists but no zvx.conf beside it", {"dir/other.ini"}, {}, "@/dir/other.ini",
         nullptr},
        {"folder without separator is a file name", {"zvx.conf"}, {"dir"}, "@/dir", "zvx.conf"},
        {"folder without separator, zvx.conf only inside", {"dir/zvx.conf"}, {}, "@/dir", nullptr},
        {"missing folder", {}, {}, "@/missing/zvx.conf", nullptr},
        {"existing folder, no file", {}, {"dir"}, "@/dir/", nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string root = tmp.path() + "/case" + std::to_string(n++);
        MakeDirs(root);
        for (const char* d : c.folders)
            MakeDirs(root + "/" + d);
        for (const char* f : c.files) {
            const std::string path = root + "/" + f;
            MakeDirs(path.substr(0, path.rfind('/')));
            zvtest::WriteFile(path, "[Settings]\n");
        }
        std::string arg = c.arg;
        arg.replace(arg.find('@'), 1, root);

        zvConfig::SetupPaths("", wxString::FromUTF8(arg));
        const std::string expected =
            c.expected ? root + "/" + c.expected : home.path() + "/.qrl/zvx/zvx.conf";
        EXPECT_EQ(S(zvConfig::GetConfigFilePath()), expected);
        EXPECT_EQ(S(zvConfig::GetVolatileFilePath()), expected + "_vol");
        EXPECT_EQ(S(zvConfig::GetConfigDir(true)), expected.substr(0, expected.rfind('/') + 1));
    }
}

TEST_F(PathsTest, ZvxRootShareAndBin)
{
    const std::string exeDir = S(qrl_util::GetExecutablePath(false));
    ASSERT_FALSE(exeDir.empty());

    struct Case {
        const char* what;
        bool marker;        // share/zvx/TAGLIST.ZVT
        bool program;       // bin/zvx
        const char* suffix; // appended to the value of ZVXROOT
        bool shareFromRoot;
        bool binFromRoot;
    };
    const Case cases[] = {
        {"share only", true, false, "", true, false},
        {"share and bin, value ending in separators", true, true, "//", true, true},
        {"bin only", false, true, "", false, true},
        {"neither", false, false, "", false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string root = tmp.path() + "/root" + std::to_string(n++);
        MakeDirs(root);
        if (c.marker) {
            MakeDirs(root + "/share/zvx");
            zvtest::WriteFile(root + "/share/zvx/TAGLIST.ZVT", "[Tags]\n");
        }
        if (c.program) {
            MakeDirs(root + "/bin");
            zvtest::WriteFile(root + "/bin/zvx", "");
        }
        zvtest::ScopedEnv env("ZVXROOT", (root + c.suffix).c_str());
        zvConfig::SetupPaths("", "");

        if (c.shareFromRoot)
            EXPECT_EQ(S(zvConfig::GetShareDir(false)), root + "/share/zvx");
        else
            EXPECT_NE(S(zvConfig::GetShareDir(false)), root + "/share/zvx");
        EXPECT_EQ(S(zvConfig::GetBinDir(false)), c.binFromRoot ? root + "/bin" : exeDir);
    }
}

TEST_F(PathsTest, ZvxRootThatIsNotAFolderFallsBack)
{
    const std::string exeDir = S(qrl_util::GetExecutablePath(false));
    zvtest::WriteFile(tmp.file("plain"), "");
    for (const std::string& value : {tmp.file("plain"), tmp.file("missing"), std::string()}) {
        SCOPED_TRACE(value);
        zvtest::ScopedEnv env("ZVXROOT", value.c_str());
        zvConfig::SetupPaths("", "");
        EXPECT_EQ(S(zvConfig::GetBinDir(false)), exeDir);
        EXPECT_FALSE(zvConfig::GetShareDir(false).empty());
    }
}

TEST_F(PathsTest, AccessorsAppendExactlyOneSeparator)
{
    zvConfig::SetupPaths("", "");
    for (auto get : {zvConfig::GetBinDir, zvConfig::GetShareDir, zvConfig::GetCommonConfigDir,
                     zvConfig::GetConfigDir}) {
        const wxString bare = get(false);
        EXPECT_FALSE(bare.EndsWith("/")) << bare;
        EXPECT_EQ(get(true), bare + "/");
    }
}

// The program's folders follow the executable: a copy of this test program
// in <root>/bin reports them from a child process.
TEST_F(PathsTest, DISABLED_ChildPrintsProgramFolders)
{
    zvConfig::SetupPaths("", "");
    std::cout << "\nBIN=" << S(zvConfig::GetBinDir(false)) << "\n"
              << "SHARE=" << S(zvConfig::GetShareDir(false)) << "\n";
}

TEST_F(PathsTest, ProgramFoldersFollowTheExecutable)
{
    if (wxFileName::FileExists("/usr/share/zvx/TAGLIST.ZVT"))
        GTEST_SKIP() << "an installed share folder takes precedence";

    char self[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);

    for (bool marker : {true, false}) {
        SCOPED_TRACE(marker ? "share folder with marker" : "no share folder");
        const std::string root = tmp.path() + (marker ? "/with" : "/without");
        MakeDirs(root + "/bin");
        if (marker) {
            MakeDirs(root + "/share/zvx");
            zvtest::WriteFile(root + "/share/zvx/TAGLIST.ZVT", "[Tags]\n");
        }
        const std::string copy = root + "/bin/zvx";
        ASSERT_TRUE(wxCopyFile(self, wxString::FromUTF8(copy)));
        ASSERT_EQ(::chmod(copy.c_str(), 0755), 0);

        qrl_util::ProcessOptions opt;
        opt.searchPath = false;
        opt.unsetEnv = {"ZVXROOT"};
        const auto r = qrl_util::RunProcess(
            {copy, "--gtest_also_run_disabled_tests",
             "--gtest_filter=PathsTest.DISABLED_ChildPrintsProgramFolders"},
            opt);
        ASSERT_TRUE(r.started) << r.error;
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;

        std::string bin, share;
        for (const std::string& line : qrl_util::SplitOutputLines(r.out)) {
            if (line.rfind("BIN=", 0) == 0)
                bin = line.substr(4);
            else if (line.rfind("SHARE=", 0) == 0)
                share = line.substr(6);
        }
        EXPECT_EQ(bin, root + "/bin");
        EXPECT_EQ(share, marker ? root + "/share/zvx" : root);
    }
}

TEST(SessionId, JoinsUuidProcessIdAndLoginWithoutSeparators)
{
    struct Case {
        const char* uuid;
        long long pid;
        const char* login;
        const char* expected;
    };
    const Case cases[] = {
        {"0F8FAD5B-D9CB-469F-A165-70867728950E", 4321, "alice",
         "0F8FAD5B-D9CB-469F-A165-70867728950E4321alice"},
        {"A", 7, "DOMAIN\\bob", "A7DOMAINbob"},
        {"A", 7, "x/y\\z//", "A7xyz"},
        {"", 99, "", "99"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(S(zvMakeSessionId(c.uuid, c.pid, wxString::FromUTF8(c.login))), c.expected);
}

TEST(PrivateDir, MadeFreshOrNotAtAll)
{
    zvtest::TempDir tmp;
    const std::string fresh = tmp.file("fresh");
    EXPECT_EQ(zvCreatePrivateDir(wxString::FromUTF8(fresh)), zvPrivateDirResult::Created);
    EXPECT_EQ(ModeOf(fresh), 0700);

    // Whatever already stands at the path is never accepted, nor changed.
    const std::string folder = tmp.file("folder");
    MakeDirs(folder);
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    const std::string target = tmp.file("target");
    MakeDirs(target);
    const std::string link = tmp.file("link");
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    const std::string dangling = tmp.file("dangling");
    ASSERT_EQ(::symlink(tmp.file("nowhere").c_str(), dangling.c_str()), 0);

    EXPECT_EQ(zvCreatePrivateDir(wxString::FromUTF8(folder)), zvPrivateDirResult::Taken);
    EXPECT_EQ(ModeOf(folder), 0777);
    EXPECT_EQ(zvCreatePrivateDir(wxString::FromUTF8(link)), zvPrivateDirResult::Taken);
    EXPECT_EQ(zvCreatePrivateDir(wxString::FromUTF8(dangling)), zvPrivateDirResult::Taken);
    EXPECT_FALSE(zvtest::Exists(tmp.file("nowhere")));

    EXPECT_EQ(zvCreatePrivateDir(wxString::FromUTF8(tmp.file("missing/sub"))),
              zvPrivateDirResult::Failed);
}

TEST(RemoveTempDir, RemovesEverythingButFollowsNoLink)
{
    zvtest::TempDir tmp;
    const std::string outside = tmp.file("outside");
    MakeDirs(outside);
    zvtest::WriteFile(outside + "/keep.txt", "keep");

    const std::string dir = tmp.file("session");
    MakeDirs(dir + "/sub/deeper");
    zvtest::WriteFile(dir + "/a.txt", "a");
    zvtest::WriteFile(dir + "/sub/deeper/b.txt", "b");
    zvtest::WriteFile(dir + "/readonly.txt", "r");
    ASSERT_EQ(::chmod((dir + "/readonly.txt").c_str(), 0444), 0);
    MakeDirs(dir + "/locked");
    zvtest::WriteFile(dir + "/locked/c.txt", "c");
    ASSERT_EQ(::chmod((dir + "/locked").c_str(), 0500), 0);
    ASSERT_EQ(::symlink(outside.c_str(), (dir + "/to-folder").c_str()), 0);
    ASSERT_EQ(::symlink((outside + "/keep.txt").c_str(), (dir + "/to-file").c_str()), 0);

    EXPECT_TRUE(zvRemoveTempDir(wxString::FromUTF8(dir + "/")));
    EXPECT_FALSE(zvtest::Exists(dir));
    EXPECT_EQ(zvtest::ReadFile(outside + "/keep.txt"), "keep");

    // A link in place of the folder goes, its target stays.
    const std::string swapped = tmp.file("swapped");
    ASSERT_EQ(::symlink(outside.c_str(), swapped.c_str()), 0);
    EXPECT_TRUE(zvRemoveTempDir(wxString::FromUTF8(swapped)));
    struct stat st;
    EXPECT_NE(::lstat(swapped.c_str(), &st), 0);
    EXPECT_EQ(zvtest::ReadFile(outside + "/keep.txt"), "keep");

    EXPECT_TRUE(zvRemoveTempDir(wxString::FromUTF8(tmp.file("never-made"))));
    EXPECT_FALSE(zvRemoveTempDir(""));
    EXPECT_FALSE(zvRemoveTempDir("/"));
}

} // namespace
