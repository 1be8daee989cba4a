#include "common/FolderList.h"
#include "common/TempNames.h"
#include "common/UniqueNames.h"

#include "Generated/zvConfig.h"

#include "TestEnv.h"
#include "files_support.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

#include <set>
#include <sys/stat.h>
#include <unistd.h>

using filestest::W;
using namespace qrl_util;

namespace {

bool IsDir(const std::string& path)
{
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

class FoldersTest : public ::testing::Test {
protected:
    std::string F(const std::string& name) const { return dir_.file(name); }
    wxString P(const std::string& name) const { return W(dir_.file(name)); }
    void Mkdir(const std::string& name) const { ASSERT_EQ(0, ::mkdir(F(name).c_str(), 0755)); }
    zvtest::TempDir dir_;
};

std::vector<std::pair<wxString, int>> g_registered;
void Register(const wxString& name, int key) { g_registered.emplace_back(name, key); }

TEST_F(FoldersTest, TempFileNames)
{
    zvtest::ScopedEnv tmp("TMPDIR", dir_.path().c_str());
    SetTempFileRegistrar(&Register);
    g_registered.clear();

    wchar_t* block = nullptr;
    ASSERT_NE(nullptr, MakeTempFileName(&block, -1, nullptr));
    const wxFileName made(block);
    EXPECT_EQ(W(dir_.path()), made.GetPath());
    EXPECT_TRUE(made.GetFullName().StartsWith(wxS("ZVX-")));
    EXPECT_EQ(10u, made.GetFullName().length());
    EXPECT_EQ("", zvtest::ReadFile(made.GetFullPath().ToStdString()));
    EXPECT_TRUE(g_registered.empty());
    delete[] block;

    wxString name;
    ASSERT_TRUE(MakeTempFileNameString(name, 3, P("scratch-").wc_str()));
    EXPECT_TRUE(name.StartsWith(P("scratch-")));
    ASSERT_EQ(1u, g_registered.size());
    EXPECT_EQ(name, g_registered[0].first);
    EXPECT_EQ(3, g_registered[0].second);

    // A name that cannot fit the block is refused and leaves no file.
    const std::string longFolder = F(std::string(240, 'l'));
    ASSERT_EQ(0, ::mkdir(longFolder.c_str(), 0755));
    EXPECT_EQ(nullptr, MakeTempFileName(&block, -1, W(longFolder + "/" + std::string(20, 'p')).wc_str()));
    EXPECT_EQ(nullptr, block);
    EXPECT_FALSE(MakeTempFileNameString(name, -1, P("no/such/folder/x").wc_str()));
    SetTempFileRegistrar(nullptr);
}

TEST_F(FoldersTest, MakeDirsStopsBeforeTheLastComponent)
{
    EXPECT_EQ(0, MakeDirs(P("a/b/c").wc_str()));
    EXPECT_TRUE(IsDir(F("a/b")));
    EXPECT_FALSE(zvtest::Exists(F("a/b/c")));
    EXPECT_EQ(0, MakeDirs(P("a/b/c/").wc_str()));
    EXPECT_TRUE(IsDir(F("a/b/c")));
    EXPECT_EQ(0, MakeDirs(L"plain"));
    EXPECT_EQ(0, MakeDirs(nullptr));

    zvtest::WriteFile(F("file"), "x");
    EXPECT_EQ(-1, MakeDirs(P("file/under/").wc_str()));
    EXPECT_EQ("x", zvtest::ReadFile(F("file")));

    CreateFolderOfPath(P("x/y/file.txt"));
    EXPECT_TRUE(IsDir(F("x/y")));
    EXPECT_FALSE(zvtest::Exists(F("x/y/file.txt")));
}

TEST_F(FoldersTest, MatchAndCopyShortcuts)
{
    zvtest::WriteFile(F("one.log"), "1");
    Mkdir("folder.log");
    EXPECT_EQ(0, FileMatchExists(P("*.log").wc_str()));
    EXPECT_EQ(-4, FileMatchExists(P("*.txt").wc_str()));
    EXPECT_EQ(-1, FileMatchExists(nullptr));

    EXPECT_EQ(0, CopyFileOver(P("one.log").wc_str(), P("copy").wc_str()));
    EXPECT_EQ("1", zvtest::ReadFile(F("copy")));
    EXPECT_EQ(-1, CopyFileOver(P("missing").wc_str(), P("copy").wc_str()));
    EXPECT_EQ("1", zvtest::ReadFile(F("copy")));
    EXPECT_EQ(-1, CopyFileOver(nullptr, nullptr));
}

TEST_F(FoldersTest, UniqueFileNames)
{
    zvtest::WriteFile(F("a.txt"), "a");
    wxString path = P("a.txt");
    EXPECT_TRUE(MakeUniqueFileName(path));
    EXPECT_EQ(P("a_0.txt"), path);
    zvtest::WriteFile(F("a_0.txt"), "a0");
    Mkdir("a_1.txt");  // a folder blocks the name as much as a file
    path = P("a.txt");
    EXPECT_TRUE(MakeUniqueFileName(path));
    EXPECT_EQ(P("a_2.txt"), path);

    zvtest::WriteFile(F("notes"), "n");
    path = P("notes");
    EXPECT_TRUE(MakeUniqueFileName(path));
    EXPECT_EQ(P("notes_0"), path);

    path = P("absent.txt");
    EXPECT_TRUE(MakeUniqueFileName(path));
    EXPECT_EQ(P("absent.txt"), path);
}

TEST_F(FoldersTest, UniqueFolderUnderAParent)
{
    Mkdir("x");
    wxString last;
    const wxString made = CreateUniqueFolder(P("x").wc_str(), L"y", &last);
    EXPECT_EQ(P("xy0"), made);
    EXPECT_TRUE(IsDir(F("xy0")));
    EXPECT_EQ(made, last);
    EXPECT_EQ(P("xy1"), CreateUniqueFolder(P("x").wc_str(), L"y"));

    const std::string base = F("many/");
    ASSERT_EQ(0, ::mkdir(base.c_str(), 0755));
    for (int n = 0; n < 1000; ++n)
        ASSERT_EQ(0, ::mkdir((base + "diff" + std::to_string(n)).c_str(), 0755));
    EXPECT_TRUE(CreateUniqueFolder(W(base).wc_str(), L"diff", &last).empty());
    EXPECT_EQ(W(base + "diff999"), last);
}

TEST_F(FoldersTest, UniqueFolderInTheInstanceTemporaryFolder)
{
    zvtest::ScopedHome home;
    zvConfig::SetPathsForTesting(P("zvx.conf"));
    const wxString made = CreateUniqueFolder(nullptr, L"a:b/c?");
    const wxString temp = zvConfig::GetTempDir(true);
    zvConfig::DeleteInstance();
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(temp + wxS("a_b_c_0"), made);
    EXPECT_TRUE(IsDir(made.ToStdString()));

    wxString dir;
    EXPECT_EQ(dir, GetConfigDirWithSeparator(dir));
    EXPECT_TRUE(dir.EndsWith(wxS("/")));
}

TEST_F(FoldersTest, ListingAFolder)
{
    Mkdir("d");
    wxString name;
    FindData record;
    {
        wxDir handle;
        EXPECT_FALSE(FindFirst(P("d/*").wc_str(), name, handle, &record));
    }
    zvtest::WriteFile(F("d/a.txt"), "12345");
    Mkdir("d/sub");
    std::set<wxString> seen;
    wxDir handle;
    ASSERT_TRUE(FindFirst(P("d/*").wc_str(), name, handle, &record));
    for (bool more = true; more; more = FindNext(name, handle, &record)) {
        seen.insert(record.name);
        EXPECT_EQ(name, wxString(record.name));
        if (name == wxS("a.txt")) {
            EXPECT_EQ(kFindFile, record.attributes);
            EXPECT_EQ(5u, record.sizeLow);
            EXPECT_EQ(0u, record.sizeHigh);
            EXPECT_GT(record.modificationTime, 0);
        } else if (name == wxS("sub")) {
            EXPECT_EQ(kFindFolder, record.attributes);
            EXPECT_EQ(0u, record.sizeLow);
        } else if (name == wxS(".") || name == wxS("..")) {
            // FindFirst fills the dot entries as folders; FindNext leaves them bare.
            EXPECT_TRUE(record.attributes == 0 || record.attributes == kFindFolder);
        }
    }
    EXPECT_EQ((std::set<wxString>{wxS("."), wxS(".."), wxS("a.txt"), wxS("sub")}), seen);
    EXPECT_FALSE(FindNext(name, handle, nullptr));
}

TEST_F(FoldersTest, TestingOnePath)
{
    zvtest::WriteFile(F("plain.bin"), "abc");
    wxString name;
    FindData record;
    wxDir handle;
    ASSERT_TRUE(FindFirst(P("plain.bin").wc_str(), name, handle, &record));
    EXPECT_EQ(kFindFile, record.attributes);
    EXPECT_EQ(wxString(wxS("plain.bin")), wxString(record.name));
    EXPECT_EQ(3u, record.sizeLow);
    EXPECT_FALSE(FindFirst(P("missing").wc_str(), name, handle, &record));
    EXPECT_FALSE(FindFirst(nullptr, name, handle, &record));

    zvtest::WriteFile(F("a.ZIP"), "PK");
    bool archive = false;
    EXPECT_FALSE(IsArchivePath(P("a.ZIP").wc_str(), archive));
    EXPECT_TRUE(archive);
    archive = false;
    EXPECT_FALSE(IsArchivePath(P("plain.bin").wc_str(), archive));
    EXPECT_FALSE(archive);
    EXPECT_TRUE(IsArchivePath(W(dir_.path()).wc_str(), archive));
    EXPECT_FALSE(archive);
    EXPECT_FALSE(IsArchivePath(P("missing.zip").wc_str(), archive));
    EXPECT_FALSE(archive);
}

TEST_F(FoldersTest, MovingAFolderContent)
{
    Mkdir("s");
    Mkdir("s/sub");
    Mkdir("d");
    zvtest::WriteFile(F("s/x.txt"), "x");
    zvtest::WriteFile(F("s/sub/y.txt"), "y");
    zvtest::WriteFile(F("d/x.txt"), "replaced");
    MoveFolderContent(P("s"), P("d"));
    EXPECT_EQ("x", zvtest::ReadFile(F("d/x.txt")));
    EXPECT_EQ("y", zvtest::ReadFile(F("d/sub/y.txt")));
    EXPECT_TRUE(IsDir(F("s")));
    EXPECT_FALSE(zvtest::Exists(F("s/sub")));
    EXPECT_FALSE(zvtest::Exists(F("s/x.txt")));
}

TEST_F(FoldersTest, EntriesThatCannotMoveStayInTheSource)
{
    Mkdir("s");
    Mkdir("s/sub");
    Mkdir("s/sub/deeper");
    Mkdir("d");
    Mkdir("outside");
    zvtest::WriteFile(F("outside/precious"), "keep");
    zvtest::WriteFile(F("s/sub/stuck.txt"), "stuck");
    zvtest::WriteFile(F("s/sub/deeper/free.txt"), "free");
    ASSERT_EQ(0, ::symlink(F("outside").c_str(), F("s/link").c_str()));
    // A non-empty folder where the file should go: the rename fails.
    Mkdir("d/sub");
    Mkdir("d/sub/stuck.txt");
    zvtest::WriteFile(F("d/sub/stuck.txt/inner"), "i");

    MoveFolderContent(P("s"), P("d"));
    EXPECT_EQ("stuck", zvtest::ReadFile(F("s/sub/stuck.txt")));
    EXPECT_EQ("free", zvtest::ReadFile(F("d/sub/deeper/free.txt")));
    EXPECT_FALSE(zvtest::Exists(F("s/sub/deeper")));
    // The link went as a link; what it pointed at is untouched.
    struct stat st{};
    ASSERT_EQ(0, ::lstat(F("d/link").c_str(), &st));
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ("keep", zvtest::ReadFile(F("outside/precious")));
}

}  // namespace
