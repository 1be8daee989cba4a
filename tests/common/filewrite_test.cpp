#include "common/FileSystem.h"
#include "common/FileWrite.h"

#include "TestEnv.h"
#include "files_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using filestest::W;
using namespace qrl_util;

namespace {

std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> out;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                out.push_back(e->d_name);
        ::closedir(d);
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool IsDir(const std::string& path)
{
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

class FileWriteTest : public ::testing::Test {
protected:
    std::string F(const std::string& name) const { return dir_.file(name); }
    wxString P(const std::string& name) const { return W(dir_.file(name)); }
    zvtest::TempDir dir_;
};

TEST_F(FileWriteTest, CreateFileTree)
{
    const wxString base = W(dir_.path() + "/");
    CreateFileTree(base, wxS("a/b/c.txt"));
    EXPECT_TRUE(IsDir(F("a/b")));
    EXPECT_EQ("", zvtest::ReadFile(F("a/b/c.txt")));
    EXPECT_TRUE(zvtest::Exists(F("a/b/c.txt")));

    CreateFileTree(base, wxS("x/y/"));
    EXPECT_TRUE(IsDir(F("x/y")));
    EXPECT_TRUE(Entries(F("x/y")).empty());

    // A file in the way stops the tree; nothing beyond it is made.
    zvtest::WriteFile(F("blocked"), "keep");
    CreateFileTree(base, wxS("blocked/z.txt"));
    EXPECT_EQ("keep", zvtest::ReadFile(F("blocked")));
}

TEST_F(FileWriteTest, MakeFoldersStopsAtAnEmptyComponent)
{
    wxString built;
    MakeFolders(built, P("a//b"));
    EXPECT_TRUE(IsDir(F("a")));
    EXPECT_FALSE(zvtest::Exists(F("b")));
    EXPECT_EQ(P("a/"), built);

    built.clear();
    MakeFolders(built, P("p/q/r"));
    EXPECT_TRUE(IsDir(F("p/q/r")));
    EXPECT_EQ(P("p/q/r/"), built);
}

TEST_F(FileWriteTest, AppendKeepsBothRunsInOrder)
{
    const wxString p = P("log");
    EXPECT_TRUE(AppendToFile(p.wc_str(), "abc", 3, false));
    EXPECT_TRUE(AppendToFile(p.wc_str(), "def", 3, true));
    EXPECT_EQ("abcdef", zvtest::ReadFile(F("log")));
    EXPECT_FALSE(AppendToFile(nullptr, "x", 1, false));
    EXPECT_FALSE(AppendToFile(P("no/such/folder").wc_str(), "x", 1, false));
}

TEST_F(FileWriteTest, WriteFileHeaderAndNarrowing)
{
    const wxString p = P("out");
    EXPECT_TRUE(WriteFile(p.wc_str(), "body", 4, "HEAD:", false));
    EXPECT_EQ("HEAD:body", zvtest::ReadFile(F("out")));

    const unsigned char wide[] = {0x41, 0x00, 0x42, 0x00, 0x43, 0xFF, 0x44};
    EXPECT_TRUE(WriteFile(p.wc_str(), wide, sizeof wide, "ignored", true));
    EXPECT_EQ("ABCD", zvtest::ReadFile(F("out")));

    EXPECT_FALSE(WriteFile(nullptr, "x", 1, nullptr, false));
    EXPECT_FALSE(WriteFile(P("no/such/out").wc_str(), "x", 1, nullptr, false));
}

TEST_F(FileWriteTest, RemoveTreeTakesPathsThatLookLikeOptions)
{
    // "-rf" style names must be read as paths, never as options.
    const std::string tricky = F("-i");
    ASSERT_EQ(0, ::mkdir(tricky.c_str(), 0755));
    zvtest::WriteFile(tricky + "/f", "x");
    EXPECT_EQ(0, RemoveTree(W(tricky).wc_str()));
    EXPECT_FALSE(zvtest::Exists(tricky));
    EXPECT_EQ(-1, RemoveTree(nullptr));
    EXPECT_EQ(-1, RemoveTree(L""));
}

TEST_F(FileWriteTest, RemovePathLeavesFolders)
{
    ASSERT_EQ(0, ::mkdir(F("d").c_str(), 0755));
    zvtest::WriteFile(F("f"), "x");
    EXPECT_FALSE(RemovePath(P("d").wc_str()));
    EXPECT_TRUE(IsDir(F("d")));
    EXPECT_TRUE(RemovePath(P("f").wc_str()));
    EXPECT_FALSE(zvtest::Exists(F("f")));
    EXPECT_FALSE(RemovePath(P("f").wc_str()));
}

TEST_F(FileWriteTest, RemoveFolderSparesKeptFilesIgnoringCase)
{
    ASSERT_EQ(0, ::mkdir(F("a").c_str(), 0755));
    ASSERT_EQ(0, ::mkdir(F("a/b").c_str(), 0755));
    zvtest::WriteFile(F("a/x.txt"), "x");
    zvtest::WriteFile(F("a/.hidden"), "h");
    zvtest::WriteFile(F("a/b/y.txt"), "y");
    std::string upper = F("a/b/Y.TXT");
    const std::vector<std::wstring> keep = {W(upper).ToStdWstring()};
    bool kept = false;
    EXPECT_TRUE(RemoveFolder(P("a").wc_str(), true, &keep, &kept));
    EXPECT_TRUE(kept);
    EXPECT_FALSE(zvtest::Exists(F("a/x.txt")));
    EXPECT_FALSE(zvtest::Exists(F("a/.hidden")));
    EXPECT_TRUE(zvtest::Exists(F("a/b/y.txt")));

    // Without a keep list everything goes.
    EXPECT_TRUE(RemoveFolder(P("a").wc_str(), true));
    EXPECT_FALSE(zvtest::Exists(F("a")));
}

TEST_F(FileWriteTest, RemoveFolderNotRecursiveKeepsContent)
{
    ASSERT_EQ(0, ::mkdir(F("a").c_str(), 0755));
    zvtest::WriteFile(F("a/x"), "x");
    EXPECT_FALSE(RemoveFolder(P("a").wc_str(), false));
    EXPECT_TRUE(zvtest::Exists(F("a/x")));
    ASSERT_EQ(0, ::unlink(F("a/x").c_str()));
    EXPECT_TRUE(RemoveFolder(P("a").wc_str(), false));
    EXPECT_FALSE(zvtest::Exists(F("a")));
}

TEST_F(FileWriteTest, RemoveFolderNeverFollowsLinksOutOfTheTree)
{
    ASSERT_EQ(0, ::mkdir(F("outside").c_str(), 0755));
    zvtest::WriteFile(F("outside/precious"), "keep me");
    ASSERT_EQ(0, ::mkdir(F("tree").c_str(), 0755));
    ASSERT_EQ(0, ::mkdir(F("tree/sub").c_str(), 0755));
    ASSERT_EQ(0, ::symlink(F("outside").c_str(), F("tree/sub/to-folder").c_str()));
    ASSERT_EQ(0, ::symlink(F("outside/precious").c_str(), F("tree/to-file").c_str()));
    ASSERT_EQ(0, ::symlink(F("nowhere").c_str(), F("tree/dangling").c_str()));

    EXPECT_TRUE(RemoveFolder(P("tree").wc_str(), true));
    EXPECT_FALSE(zvtest::Exists(F("tree")));
    EXPECT_EQ("keep me", zvtest::ReadFile(F("outside/precious")));

    // A link given as the folder itself is not entered either.
    ASSERT_EQ(0, ::symlink(F("outside").c_str(), F("alias").c_str()));
    EXPECT_FALSE(RemoveFolder(P("alias").wc_str(), true));
    EXPECT_EQ("keep me", zvtest::ReadFile(F("outside/precious")));
}

TEST_F(FileWriteTest, CopyFile)
{
    std::string big(200000, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = char(i * 7 + i / 251);
    zvtest::WriteFile(F("src"), big);
    EXPECT_TRUE(CopyFile(P("src").wc_str(), P("dst").wc_str(), false));
    EXPECT_EQ(big, zvtest::ReadFile(F("dst")));

    zvtest::WriteFile(F("other"), "other");
    EXPECT_FALSE(CopyFile(P("other").wc_str(), P("dst").wc_str(), true));
    EXPECT_EQ(big, zvtest::ReadFile(F("dst")));
    EXPECT_TRUE(CopyFile(P("other").wc_str(), P("dst").wc_str(), false));
    EXPECT_EQ("other", zvtest::ReadFile(F("dst")));

    EXPECT_FALSE(CopyFile(P("missing").wc_str(), P("dst").wc_str(), false));
    EXPECT_EQ("other", zvtest::ReadFile(F("dst")));
    EXPECT_FALSE(CopyFile(nullptr, P("dst").wc_str(), false));
    EXPECT_FALSE(CopyFile(P("src").wc_str(), L"", false));
}

TEST_F(FileWriteTest, WriteFileSafelyLeavesNoBackupBehind)
{
    uint64_t written = 0;
    EXPECT_TRUE(WriteFileSafely(P("new.txt"), "fresh", &written, true));
    EXPECT_EQ(5u, written);
    EXPECT_EQ("fresh", zvtest::ReadFile(F("new.txt")));
    EXPECT_TRUE(WriteFileSafely(P("new.txt"), "second", nullptr, false));
    EXPECT_EQ("second", zvtest::ReadFile(F("new.txt")));
    EXPECT_EQ(std::vector<std::string>{"new.txt"}, Entries(dir_.path()));
    EXPECT_FALSE(WriteFileSafely(wxString(), "x", nullptr, false));
}

TEST_F(FileWriteTest, WriteFileOrRemoveNeverDeletesOldContent)
{
    EXPECT_TRUE(WriteFileOrRemove(P("f").wc_str(), "data", 4, false));
    EXPECT_EQ("data", zvtest::ReadFile(F("f")));
    // A folder where the file should be: the write fails, the folder stays.
    ASSERT_EQ(0, ::mkdir(F("d").c_str(), 0755));
    EXPECT_FALSE(WriteFileOrRemove(P("d").wc_str(), "x", 1, false));
    EXPECT_TRUE(IsDir(F("d")));
}

TEST_F(FileWriteTest, SetFilePermissions)
{
    zvtest::WriteFile(F("f"), "x");
    const mode_t mask = GetProcessUmask();
    auto modeOf = [&] {
        struct stat st{};
        ::stat(F("f").c_str(), &st);
        return st.st_mode & 0777;
    };
    EXPECT_TRUE(SetFilePermissions(P("f").wc_str(), 0, 0640));
    EXPECT_EQ(0640u, modeOf());
    EXPECT_TRUE(SetFilePermissions(P("f").wc_str(), 0x81, 0));  // 0x80 wins
    EXPECT_EQ(0666u & ~mask, modeOf());
    EXPECT_TRUE(SetFilePermissions(P("f").wc_str(), 0x01, 0));
    EXPECT_EQ(0444u & ~mask, modeOf());
    EXPECT_TRUE(SetFilePermissions(P("f").wc_str(), 0, 0));
    EXPECT_EQ(0444u & ~mask, modeOf());
    EXPECT_FALSE(SetFilePermissions(P("missing").wc_str(), 0, 0600));
    EXPECT_FALSE(SetFilePermissions(nullptr, 0x80, 0));
    // The mask is read without being changed.
    EXPECT_EQ(mask, GetProcessUmask());
}

TEST_F(FileWriteTest, ReadOnlyFileForAnUnprivilegedUser)
{
    ASSERT_EQ(0, ::chmod(dir_.path().c_str(), 0755));
    zvtest::WriteFile(F("ro"), "x");
    zvtest::WriteFile(F("rw"), "x");
    ASSERT_EQ(0, ::chmod(F("ro").c_str(), 0444));
    ASSERT_EQ(0, ::chmod(F("rw").c_str(), 0666));
    const filestest::ChildResult r = filestest::RunInChild([&](std::string& text) {
        if (::geteuid() == 0 && !filestest::BecomeNobody()) {
            text = "cannot switch to user nobody";
            return 77;
        }
        if (!IsReadOnlyFile(P("ro").wc_str())) {
            text = "read-only file not seen";
            return 1;
        }
        if (IsReadOnlyFile(P("rw").wc_str()) || IsReadOnlyFile(P(".").wc_str()) ||
            IsReadOnlyFile(P("missing").wc_str()) || IsReadOnlyFile(nullptr)) {
            text = "writable, folder or missing path reported read-only";
            return 1;
        }
        return 0;
    });
    if (r.code == 77)
        GTEST_SKIP() << r.text;
    EXPECT_EQ(0, r.code) << r.text;
}

// Every writer on a file system that fills up: false, and the old file whole.
TEST_F(FileWriteTest, FullFileSystemKeepsOldContent)
{
    const std::string mnt = F("small");
    ASSERT_EQ(0, ::mkdir(mnt.c_str(), 0700));
    const filestest::ChildResult r = filestest::RunInChild([&](std::string& text) {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=64k") != 0) {
            text = std::string("cannot mount a small tmpfs: ") + std::strerror(errno);
            return 77;
        }
        const std::string path = mnt + "/doc.txt";
        const std::string old(20000, 'o');
        zvtest::WriteFile(path, old);
        const std::string huge(200000, 'n');
        const wxString p = W(path);
        if (WriteFileSafely(p, huge, nullptr, true)) {
            text = "WriteFileSafely reported success";
            return 1;
        }
        if (WriteFile(p.wc_str(), huge.data(), huge.size(), nullptr, false)) {
            text = "WriteFile reported success";
            return 1;
        }
        if (WriteFileOrRemove(p.wc_str(), huge.data(), huge.size(), false)) {
            text = "WriteFileOrRemove reported success";
            return 1;
        }
        zvtest::WriteFile(F("big"), huge);
        if (CopyFile(W(F("big")).wc_str(), p.wc_str(), false)) {
            text = "CopyFile reported success";
            return 1;
        }
        if (zvtest::ReadFile(path) != old) {
            text = "old content damaged";
            return 1;
        }
        if (Entries(mnt) != std::vector<std::string>{"doc.txt"}) {
            text = "a temporary file was left behind";
            return 1;
        }
        if (AppendToFile(W(mnt + "/grow").wc_str(), huge.data(), huge.size(), true)) {
            text = "AppendToFile reported success";
            return 1;
        }
        return 0;
    });
    if (r.code == 77)
        GTEST_SKIP() << r.text << " (needs root or user namespaces)";
    EXPECT_EQ(0, r.code) << r.text;
}

TEST(FileWriteDevFull, ShortWritesAreFailures)
{
    if (!zvtest::Exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    EXPECT_FALSE(AppendToFile(L"/dev/full", "abc", 3, false));
    EXPECT_TRUE(AppendToFile(L"/dev/full", "", 0, false));  // nothing to write
}

}  // namespace
