#include "common/SafeFile.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using qrl_util::ReplaceFileContents;
using qrl_util::SafeFileWriter;

namespace {

std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> out;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..")
                out.push_back(n);
        }
        ::closedir(d);
    }
    return out;
}

mode_t ModeOf(const std::string& path)
{
    struct stat st{};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

class ScopedUmask {
public:
    explicit ScopedUmask(mode_t m) : old_(::umask(m)) {}
    ~ScopedUmask() { ::umask(old_); }
private:
    mode_t old_;
};

// Runs `body` in a child process; its returned text (empty: success) comes
// back through a pipe. Exit code 77 means the child could not set itself up.
struct ChildResult {
    int code = -1;
    std::string text;
};

ChildResult RunInChild(const std::function<int(std::string&)>& body)
{
    int fds[2];
    ChildResult r;
    if (::pipe(fds) != 0)
        return r;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::string text;
        int code = body(text);
        (void)!::write(fds[1], text.data(), text.size());
        ::_exit(code);
    }
    ::close(fds[1]);
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof(buf))) > 0)
        r.text.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

bool BecomeNobody()
{
    const passwd* pw = ::getpwnam("nobody");
    if (!pw)
        return false;
    const group* gr = ::getgrnam("nogroup");
    gid_t gid = gr ? gr->gr_gid : pw->pw_gid;
    return ::setgroups(0, nullptr) == 0 && ::setgid(gid) == 0 && ::setuid(pw->pw_uid) == 0;
}

class SafeFileTest : public ::testing::Test {
protected:
    zvtest::TempDir dir_;
};

TEST_F(SafeFileTest, CreatesNewFileWithRequestedMode)
{
    ScopedUmask mask(022);
    const std::string path = dir_.file("new.txt");
    std::string error;
    ASSERT_TRUE(ReplaceFileContents(path, "hello\n", 0640, &error)) << error;
    EXPECT_EQ(zvtest::ReadFile(path), "hello\n");
    EXPECT_EQ(ModeOf(path), 0640u);

    ASSERT_TRUE(ReplaceFileContents(dir_.file("private"), "x", 0600, &error)) << error;
    EXPECT_EQ(ModeOf(dir_.file("private")), 0600u);
    EXPECT_EQ(Entries(dir_.path()).size(), 2u) << "temporary file left behind";
}

TEST_F(SafeFileTest, ReplacesExistingFileKeepingItsMode)
{
    const std::string path = dir_.file("keep.cfg");
    zvtest::WriteFile(path, "old contents that are longer than the new ones");
    ASSERT_EQ(::chmod(path.c_str(), 0751), 0);

    SafeFileWriter w(path, 0600);
    ASSERT_TRUE(w.Open()) << w.Error();
    EXPECT_EQ(zvtest::ReadFile(path), "old contents that are longer than the new ones")
        << "target touched before commit";
    ASSERT_TRUE(w.Write("new ", 4));
    ASSERT_TRUE(w.Write(std::string("text")));
    ASSERT_TRUE(w.Commit()) << w.Error();
    EXPECT_EQ(zvtest::ReadFile(path), "new text");
    EXPECT_EQ(ModeOf(path), 0751u);
    EXPECT_EQ(Entries(dir_.path()), std::vector<std::string>{"keep.cfg"});
}

TEST_F(SafeFileTest, LargeContentsArriveWhole)
{
    std::string big;
    big.reserve(6u << 20);
    for (size_t i = 0; big.size() < (6u << 20); ++i)
        big += std::to_string(i * 2654435761u) + "\n";
    const std::string path = dir_.file("big.bin");
    SafeFileWriter w(path);
    ASSERT_TRUE(w.Open());
    for (size_t off = 0; off < big.size(); off += 1u << 20)
        ASSERT_TRUE(w.Write(big.data() + off, std::min<size_t>(1u << 20, big.size() - off)));
    ASSERT_TRUE(w.Commit()) << w.Error();
    EXPECT_TRUE(zvtest::ReadFile(path) == big);
}

TEST_F(SafeFileTest, FollowsSymbolicLinksSoTheLinkSurvives)
{
    ::mkdir(dir_.file("real").c_str(), 0700);
    ::mkdir(dir_.file("links").c_str(), 0700);
    zvtest::WriteFile(dir_.file("real/data.txt"), "old");
    // absolute link, relative link to that link, and a dangling link
    ASSERT_EQ(::symlink(dir_.file("real/data.txt").c_str(), dir_.file("links/abs").c_str()), 0);
    ASSERT_EQ(::symlink("abs", dir_.file("links/rel").c_str()), 0);
    ASSERT_EQ(::symlink("../real/created.txt", dir_.file("links/dangling").c_str()), 0);

    std::string error;
    ASSERT_TRUE(ReplaceFileContents(dir_.file("links/rel"), "via link", 0600, &error)) << error;
    struct stat st{};
    ASSERT_EQ(::lstat(dir_.file("links/rel").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::lstat(dir_.file("links/abs").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(zvtest::ReadFile(dir_.file("real/data.txt")), "via link");

    ASSERT_TRUE(ReplaceFileContents(dir_.file("links/dangling"), "made", 0600, &error)) << error;
    ASSERT_EQ(::lstat(dir_.file("links/dangling").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(zvtest::ReadFile(dir_.file("real/created.txt")), "made");
    EXPECT_EQ(Entries(dir_.file("links")).size(), 3u);
    EXPECT_EQ(Entries(dir_.file("real")).size(), 2u);
}

TEST_F(SafeFileTest, RefusesWhatCannotBeReplaced)
{
    ::mkdir(dir_.file("folder").c_str(), 0700);
    ::symlink("loop2", dir_.file("loop1").c_str());
    ::symlink("loop1", dir_.file("loop2").c_str());
    const std::string targets[] = {
        dir_.file("folder"), dir_.file("missing/file.txt"), dir_.file("loop1"), "",
    };
    for (const auto& t : targets) {
        std::string error;
        EXPECT_FALSE(ReplaceFileContents(t, "x", 0600, &error)) << t;
        EXPECT_FALSE(error.empty()) << t;
    }
    EXPECT_EQ(Entries(dir_.path()).size(), 3u);
}

TEST_F(SafeFileTest, DiscardedWriterLeavesOldFile)
{
    const std::string path = dir_.file("doc.txt");
    zvtest::WriteFile(path, "original");
    {
        SafeFileWriter w(path);
        ASSERT_TRUE(w.Open());
        ASSERT_TRUE(w.Write(std::string("partial")));
        EXPECT_TRUE(zvtest::Exists(w.TempPath()));
    }
    {
        SafeFileWriter w(path);
        ASSERT_TRUE(w.Open());
        const std::string temp = w.TempPath();
        w.Discard();
        EXPECT_FALSE(zvtest::Exists(temp));
        EXPECT_FALSE(w.Commit());
    }
    EXPECT_EQ(zvtest::ReadFile(path), "original");
    EXPECT_EQ(Entries(dir_.path()), std::vector<std::string>{"doc.txt"});
}

TEST_F(SafeFileTest, FullFileSystemKeepsOldFile)
{
    const std::string mnt = dir_.file("small");
    ASSERT_EQ(::mkdir(mnt.c_str(), 0700), 0);
    ChildResult r = RunInChild([&](std::string& text) {
        // A private mount namespace: the small file system goes with the child.
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=64k") != 0) {
            text = std::string("cannot mount a small tmpfs: ") + std::strerror(errno);
            return 77;
        }
        const std::string path = mnt + "/doc.txt";
        const std::string old(20000, 'o');
        zvtest::WriteFile(path, old);

        std::string error;
        const std::string huge(200000, 'n');
        if (ReplaceFileContents(path, huge, 0600, &error)) {
            text = "replacing on a full file system reported success";
            return 1;
        }
        if (error.empty()) {
            text = "no error text";
            return 1;
        }
        if (zvtest::ReadFile(path) != old) {
            text = "old file damaged";
            return 1;
        }
        if (Entries(mnt).size() != 1) {
            text = "temporary file left on the full file system";
            return 1;
        }
        // The space is back: a replace that fits works.
        if (!ReplaceFileContents(path, "fits", 0600, &error) || zvtest::ReadFile(path) != "fits") {
            text = "replace after the failure did not work: " + error;
            return 1;
        }
        text = error;
        return 0;
    });
    if (r.code == 77)
        GTEST_SKIP() << r.text << " (needs root or user namespaces)";
    ASSERT_EQ(r.code, 0) << r.text;
    EXPECT_NE(r.text.find("space"), std::string::npos) << r.text;
}

TEST_F(SafeFileTest, UnwritableFolderKeepsOldFileForUnprivilegedUser)
{
    const std::string folder = dir_.file("locked");
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    const std::string path = folder + "/doc.txt";
    zvtest::WriteFile(path, "original");
    ASSERT_EQ(::chmod(dir_.path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);

    ChildResult r = RunInChild([&](std::string& text) {
        if (::geteuid() == 0 && !BecomeNobody()) {
            text = "cannot switch to user nobody";
            return 77;
        }
        std::string error;
        if (ReplaceFileContents(path, "changed", 0600, &error)) {
            text = "replace in a read-only folder reported success";
            return 1;
        }
        text = error;
        return 0;
    });
    ::chmod(folder.c_str(), 0755);
    if (r.code == 77)
        GTEST_SKIP() << r.text;
    ASSERT_EQ(r.code, 0) << r.text;
    EXPECT_FALSE(r.text.empty());
    EXPECT_EQ(zvtest::ReadFile(path), "original");
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"doc.txt"});
}

TEST_F(SafeFileTest, RootKeepsOwnerOfExistingFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "changing owners needs root";
    const passwd* pw = ::getpwnam("nobody");
    if (!pw)
        GTEST_SKIP() << "no user nobody";
    const std::string path = dir_.file("owned.txt");
    zvtest::WriteFile(path, "old");
    ASSERT_EQ(::chown(path.c_str(), pw->pw_uid, pw->pw_gid), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);

    std::string error;
    ASSERT_TRUE(ReplaceFileContents(path, "new", 0600, &error)) << error;
    struct stat st{};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, pw->pw_uid);
    EXPECT_EQ(st.st_gid, pw->pw_gid);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(zvtest::ReadFile(path), "new");
}

} // namespace
