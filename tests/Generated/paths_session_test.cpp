// The instance's temporary folder, made through the settings object.
#include <gtest/gtest.h>

#include "Generated/zvConfig.h"
#include "Generated/zvConfigPaths.h"
#include "TestEnv.h"

#include <wx/utils.h>

#include <cstdlib>
#include <string>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string S(const wxString& s)
{
    return std::string(s.utf8_str());
}

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zvConfig::SetupPaths("", "");
        cfg = zvConfig::Get();
        ASSERT_NE(cfg, nullptr);
        cfg->m_TempPath.clear();
    }
    void TearDown() override
    {
        zvSetDirectoryErrorReporter({});
        zvConfig::DeleteInstance();
    }

    zvtest::ScopedHome home;
    zvtest::ScopedEnv noRoot{"ZVXROOT", nullptr};
    zvtest::TempDir tmp;
    zvConfig* cfg = nullptr;
};

void ExpectPrivateFolder(const std::string& path)
{
    struct stat st;
    ASSERT_EQ(::lstat(path.c_str(), &st), 0) << path;
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(st.st_uid, ::getuid());
}

TEST_F(SessionTest, SystemTemporaryFolderHoldsAFreshPrivateFolder)
{
    const std::string tmpdir = std::getenv("TMPDIR");
    const std::string path = S(cfg->SetupSession());
    ASSERT_FALSE(path.empty());
    ASSERT_EQ(path.rfind(tmpdir + "/", 0), 0u) << path;
    ExpectPrivateFolder(path);

    // UUID (36 characters), process id, login without "/" and "\".
    const std::string name = path.substr(tmpdir.size() + 1);
    wxString login = wxGetUserId();
    login.Replace("/", "");
    login.Replace("\\", "");
    EXPECT_EQ(name.substr(36), std::to_string(::getpid()) + S(login));
    EXPECT_EQ(name[8], '-');
    EXPECT_EQ(name.find_first_of("abcdef"), std::string::npos) << name;

    EXPECT_EQ(S(zvConfig::GetTempDir(false)), path);
    EXPECT_EQ(S(zvConfig::GetTempDir(true)), path + "/");

    const std::string second = S(cfg->SetupSession());
    EXPECT_NE(second, path);
    ExpectPrivateFolder(second);
}

TEST_F(SessionTest, TempPathSettingIsTheBaseFolder)
{
    const std::string base = tmp.file("mine");
    ASSERT_EQ(::mkdir(base.c_str(), 0700), 0);
    cfg->m_TempPath = wxString::FromUTF8(base + "/");
    const std::string path = S(cfg->SetupSession());
    ASSERT_EQ(path.rfind(base + "/", 0), 0u) << path;
    EXPECT_EQ(path.find("//"), std::string::npos) << path;
    ExpectPrivateFolder(path);
    EXPECT_TRUE(zvRemoveTempDir(wxString::FromUTF8(path)));
    EXPECT_FALSE(zvtest::Exists(path));
}

TEST_F(SessionTest, MissingTempPathGivesNoFolderAndTheMessage)
{
    wxString title;
    zvSetDirectoryErrorReporter([&](const wxString& t, const wxString&) { title = t; });
    cfg->m_TempPath = wxString::FromUTF8(tmp.file("missing"));
    EXPECT_TRUE(cfg->SetupSession().empty());
    EXPECT_EQ(title, "Directory Permissions Error");
    EXPECT_TRUE(zvConfig::GetTempDir(false).empty());
}

// The subject runs as an unprivileged user: root may write anywhere.
TEST_F(SessionTest, ReadOnlyTempPathGivesNoFolderAndTheMessage)
{
    const std::string shared = tmp.path() + "/shared";
    ASSERT_EQ(::mkdir(shared.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(tmp.path().c_str(), 0755), 0);
    const std::string readOnly = shared + "/ro";
    ASSERT_EQ(::mkdir(readOnly.c_str(), 0555), 0);
    cfg->m_TempPath = wxString::FromUTF8(readOnly + "/");

    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        if (::getuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            if (!nobody || ::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 ||
                ::setuid(nobody->pw_uid) != 0)
                ::_exit(3);
        }
        std::string report;
        zvSetDirectoryErrorReporter([&](const wxString& t, const wxString& m) {
            report = S(t) + "\x1f" + S(m);
        });
        const bool empty = cfg->SetupSession().empty();
        (void)!::write(fds[1], report.data(), report.size());
        ::_exit(empty ? 0 : 1);
    }
    ::close(fds[1]);
    std::string report;
    char buf[1024];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
        report.append(buf, n);
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 3) << "could not switch to an unprivileged user";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a folder was made in a read-only folder";

    EXPECT_EQ(report,
              "Directory Permissions Error\x1f"
              "There is a permissions problem with Zavrine's temporary files directory:\n\n" +
                  readOnly +
                  "\n\nPlease allow read and write access to this directory.\n"
                  "Restart Zavrine once the directory permissions are corrected.");
}

} // namespace
