#include "common/FileSystem.h"

#include "TestEnv.h"
#include "files_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using filestest::W;
using namespace qrl_util;

namespace {

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zvtest::WriteFile(dir_.file("file.txt"), "0123456789");
        ASSERT_EQ(0, ::mkdir(dir_.file("folder").c_str(), 0755));
        ASSERT_EQ(0, ::symlink(dir_.file("file.txt").c_str(), dir_.file("link-file").c_str()));
        ASSERT_EQ(0, ::symlink(dir_.file("folder").c_str(), dir_.file("link-folder").c_str()));
        ASSERT_EQ(0, ::symlink(dir_.file("gone").c_str(), dir_.file("dangling").c_str()));
    }
    wxString P(const std::string& name) const { return W(dir_.file(name)); }
    zvtest::TempDir dir_;
};

TEST_F(FileSystemTest, KindsOfPaths)
{
    struct Case {
        const char* name;
        bool asFile, asFolder, exists;
    } cases[] = {
        {"file.txt", true, false, true},
        {"folder", false, true, true},
        {"folder/", false, true, true},
        {"link-file", true, false, true},
        {"link-folder", false, true, true},
        {"dangling", false, false, false},
        {"missing", false, false, false},
    };
    for (const Case& c : cases) {
        const wxString p = P(c.name);
        EXPECT_EQ(c.asFile, DirExists(p.wc_str(), true)) << c.name;
        EXPECT_EQ(c.asFolder, DirExists(p.wc_str(), false)) << c.name;
        EXPECT_EQ(c.exists, PathExists(p.wc_str())) << c.name;
    }
    EXPECT_FALSE(DirExists(nullptr, false));
    EXPECT_FALSE(DirExists(L"", true));
    EXPECT_FALSE(PathExists(nullptr));
}

TEST_F(FileSystemTest, ArchiveNamesCountAsFoldersWhetherOrNotTheyExist)
{
    for (const char* name : {"a.zip", "a.rar", "a.jar", "a.tar", "a.gz", "a.tgz", "a.tar.gz"})
        EXPECT_TRUE(DirExists(P(name).wc_str(), false)) << name;
    for (const char* name : {"a.tar.bz2", "a.tbz", "a.txt", "a"})
        EXPECT_FALSE(DirExists(P(name).wc_str(), false)) << name;
}

TEST(ArchiveKind, ByName)
{
    struct Case {
        const wchar_t* path;
        int kind;
    } cases[] = {
        {L"/nowhere/a.tar.gz", kArchiveTar}, {L"/nowhere/a.tbz", kArchiveTarBz2},
        {L"/nowhere/a.tb2", kArchiveTarBz2}, {L"/nowhere/a.tar.bz2", kArchiveTarBz2},
        {L"/nowhere/a.txt.zip", kArchiveZip}, {L"/nowhere/a.b.tbz", kArchiveNone},
        {L"/nowhere/A.ZIP", kArchiveZip},     {L"/nowhere/a.RAR", kArchiveRar},
        {L"/nowhere/a.jar/", kArchiveJar},    {L"/nowhere/a.bz2", kArchiveTar},
        {L"/nowhere/a.txt", kArchiveNone},    {L"/nowhere/README", kArchiveNone},
        {L"", kArchiveNone},
    };
    for (const Case& c : cases) {
        wxString path(c.path);
        EXPECT_EQ(c.kind, GetArchiveKind(path)) << wxString(c.path);
    }
    wxString trailing(L"/nowhere/a.zip/");
    GetArchiveKind(trailing);
    EXPECT_EQ(wxString(L"/nowhere/a.zip"), trailing);

    wxString root(L"/");
    EXPECT_EQ(kArchiveFolder, GetArchiveKind(root));
}

TEST(ArchiveKind, ExtensionRulesAreCaseSensitiveExceptRarAndJar)
{
    struct Case {
        const wchar_t* path;
        const wchar_t* extension;  // "keep" when untouched
    } cases[] = {
        {L"x/A.ZIP", L"keep"},         {L"x/a.zip", L"zip"},     {L"x/a.tar.gz", L"tar.gz"},
        {L"x/a.gz", L"gz"},            {L"x/a.gz.txt", L"keep"}, {L"x/a.tar.bz2", L"tar.bz2"},
        {L"x/a.rar.RAR", L"rar"}, {L"x/a.RAR", L"keep"},      {L"x/b.jar.JAR", L"jar"}, {L"x/c.tgz", L"tgz"},
        {L"x.tar/plain", L"keep"},
    };
    for (const Case& c : cases) {
        wxString ext = wxS("keep");
        GetArchiveExtension(c.path, ext);
        EXPECT_EQ(wxString(c.extension), ext) << wxString(c.path);
    }
}

TEST_F(FileSystemTest, AttributesAndLength)
{
    int error = 7;
    bool folder = true;
    EXPECT_TRUE(GetPathAttributes(P("file.txt").wc_str(), &error, &folder));
    EXPECT_EQ(0, error);
    EXPECT_FALSE(folder);
    EXPECT_TRUE(GetPathAttributes(P("folder").wc_str(), &error, &folder));
    EXPECT_TRUE(folder);
    EXPECT_FALSE(GetPathAttributes(P("missing").wc_str(), &error, &folder));
    EXPECT_EQ(kPathMissing, error);
    EXPECT_FALSE(GetPathAttributes(nullptr, &error));
    EXPECT_EQ(kPathMissing, error);

    error = 0;
    EXPECT_FALSE(IsExistingFile(P("missing").wc_str(), &error));
    EXPECT_EQ(kPathMissing, error);
    error = 5;
    EXPECT_FALSE(IsExistingFile(P("folder").wc_str(), &error));
    EXPECT_EQ(5, error);
    EXPECT_TRUE(IsExistingFile(P("file.txt").wc_str()));

    EXPECT_EQ(10, GetFileLength(P("file.txt").wc_str()));
    EXPECT_EQ(0, GetFileLength(P("missing").wc_str()));
    EXPECT_EQ(0, GetFileLength(nullptr));

    EXPECT_TRUE(S_ISREG(GetFileMode(P("file.txt").wc_str(), true)));
    EXPECT_TRUE(S_ISDIR(GetFileMode(P("folder").wc_str(), true)));
    EXPECT_EQ(0u, GetFileMode(P("file.txt").wc_str(), false));
    EXPECT_EQ(0u, GetFileMode(P("missing").wc_str(), true));
}

TEST_F(FileSystemTest, FolderExistsIgnoresTrailingBlanks)
{
    EXPECT_TRUE(FolderExists((P("folder") + wxS(" \t\r\n")).wc_str()));
    EXPECT_FALSE(FolderExists(P("file.txt").wc_str()));
    EXPECT_FALSE(FolderExists(nullptr));
}

TEST_F(FileSystemTest, FindGitFolder)
{
    const std::string work = dir_.file("repo");
    ASSERT_EQ(0, ::mkdir(work.c_str(), 0755));
    ASSERT_EQ(0, ::mkdir((work + "/.git").c_str(), 0755));
    ASSERT_EQ(0, ::mkdir((work + "/src").c_str(), 0755));
    ASSERT_EQ(0, ::mkdir((work + "/src/deep").c_str(), 0755));
    zvtest::WriteFile(work + "/src/deep/main.cpp", "x");

    wxString folder, relative;
    EXPECT_TRUE(FindGitFolder(W(work + "/src/deep/main.cpp"), folder, relative));
    EXPECT_EQ(W(work), folder);
    EXPECT_EQ(wxString(wxS("src/deep/main.cpp")), relative);

    EXPECT_TRUE(FindGitFolder(W(work + "/src/"), folder, relative));
    EXPECT_EQ(W(work), folder);
    EXPECT_EQ(wxString(wxS("src")), relative);

    EXPECT_TRUE(FindGitFolder(W(work), folder, relative));
    EXPECT_EQ(W(work), folder);
    EXPECT_EQ(wxString(wxS("repo")), relative);

    EXPECT_FALSE(FindGitFolder(P("folder"), folder, relative));
    EXPECT_EQ(P("folder"), folder);
}

}  // namespace
