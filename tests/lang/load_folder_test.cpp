// Loading a folder of wordfiles: which files, in which order, what is
// reported, and what the loaded table and the theme library hold after.
#include "load_support.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using namespace langtest;

namespace {

class LoadFolderTest : public WordfileFolderTest {};

TEST_F(LoadFolderTest, FilesLoadInNameOrderWithTheirPaths)
{
    Write("b.zvw", "/L1\"Bee\"\n");
    Write("a.zvw", "/L1\"Ay\"\n/L2\"Ay two\"\n");
    Write("B.zvw", "/L1\"Capital\"\n");  // upper case sorts first
    Load();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Capital", "Ay", "Ay two", "Bee"}));
    EXPECT_EQ(zvLangSyntax::GetWordfilePath(0), wxString::FromUTF8(Path("B.zvw")));
    EXPECT_EQ(zvLangSyntax::GetWordfilePath(2), wxString::FromUTF8(Path("a.zvw")));
    EXPECT_EQ(zvLangSyntax::FindLanguage("Bee"), 3);
    EXPECT_EQ(qrlThemes::ThemeLibrary::Get().GetLanguageNames(),
              (std::vector<std::string>{"Capital", "Ay", "Ay two", "Bee"}));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(LoadFolderTest, TrailingSlashGivesTheSamePaths)
{
    Write("one.zvw", "/L1\"One\"\n");
    zvLangSyntax::LoadWordfiles(wxString::FromUTF8(m_dir.path() + "/"));
    const wxString withSlash = zvLangSyntax::GetWordfilePath(0);
    Load();
    EXPECT_EQ(zvLangSyntax::GetWordfilePath(0), withSlash);
    EXPECT_EQ(withSlash, wxString::FromUTF8(Path("one.zvw")));
}

TEST_F(LoadFolderTest, MissingFolderEmptiesTheTableSilently)
{
    Write("one.zvw", "/L1\"One\"\n");
    Load();
    ASSERT_EQ(Languages().size(), 1u);
    zvLangSyntax::LoadWordfiles(wxString::FromUTF8(m_dir.file("no such folder")));
    EXPECT_TRUE(Languages().empty());
    EXPECT_EQ(zvLangSyntax::GetLanguageName(0), wxString());
    EXPECT_TRUE(qrlThemes::ThemeLibrary::Get().GetLanguageNames().empty());
    EXPECT_TRUE(Messages().empty());

    // A plain file given as the folder is no folder either.
    zvLangSyntax::LoadWordfiles(wxString::FromUTF8(Path("one.zvw")));
    EXPECT_TRUE(Languages().empty());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(LoadFolderTest, OnlyVisibleWordfilesOfTheFolderItself)
{
    Write("real.zvw", "/L1\"Real\"\n");
    Write("README", "/L1\"Readme\"\n");
    Write("notes.zv", "/L1\"Zv\"\n");
    Write("upper.ZVW", "/L1\"Upper\"\n");
    Write("real.zvw.bak", "/L1\"Backup\"\n");
    Write(".hidden.zvw", "/L1\"Hidden\"\n");
    ASSERT_EQ(::mkdir(m_dir.file("sub").c_str(), 0700), 0);
    Write("sub/inner.zvw", "/L1\"Inner\"\n");
    ASSERT_EQ(::mkdir(m_dir.file("folder.zvw").c_str(), 0700), 0);
    Load();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Real"}));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(LoadFolderTest, FileWithoutLanguagesIsReportedOnlyWhileTheTableIsEmpty)
{
    Write("a.zvw", "just some words\n");
    Write("b.zvw", "/L1\"Bee\"\n");
    Write("c.zvw", "/Delimiters = ,\nmore words\n");
    Load();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Bee"}));
    EXPECT_EQ(Messages(), (std::vector<std::string>{LoadError(Path("a.zvw"))}));
}

TEST_F(LoadFolderTest, BadFilesAreReportedAndTheRestLoads)
{
    Write("a.zvw", "/L1\"Ay\"\n");
    Write("b-empty.zvw", "");
    ASSERT_EQ(::symlink(m_dir.file("gone").c_str(), m_dir.file("c-dangling.zvw").c_str()), 0);
    Write("d.zvw", "/L1\"Dee\"\n");
    Load();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ay", "Dee"}));
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{LoadError(Path("b-empty.zvw")), LoadError(Path("c-dangling.zvw"))}));
    EXPECT_EQ(qrlThemes::ThemeLibrary::Get().GetLanguageNames(), (std::vector<std::string>{"Ay", "Dee"}));
}

TEST_F(LoadFolderTest, ClosingBlockCommentWithoutOpeningIsSwitchedOff)
{
    Write("a.zvw",
          "/L1\"Only off\" Block Comment Off = */ Block Comment Off Alt = -->\n"
          "/L2\"Both\" Block Comment On = /* Block Comment Off = */ Block Comment On Alt = <!-- "
          "Block Comment Off Alt = -->\n");
    Load();
    ASSERT_EQ(Languages().size(), 2u);
    EXPECT_EQ(Languages()[0].blockCommentOnLength, 0);
    EXPECT_EQ(Languages()[0].blockCommentOffLength, 0);
    EXPECT_EQ(Languages()[0].blockCommentOnAltLength, 0);
    EXPECT_EQ(Languages()[0].blockCommentOffAltLength, 0);
    EXPECT_EQ(Languages()[1].blockCommentOnLength, 2);
    EXPECT_EQ(Languages()[1].blockCommentOffLength, 2);
    EXPECT_EQ(Languages()[1].blockCommentOnAltLength, 4);
    EXPECT_EQ(Languages()[1].blockCommentOffAltLength, 3);
}

TEST_F(LoadFolderTest, ThemeNamesAreUtf8)
{
    Write("a.zvw", "/L1\"Caf\xe9\"\n/L2\n");
    Load();
    EXPECT_EQ(qrlThemes::ThemeLibrary::Get().GetLanguageNames(),
              (std::vector<std::string>{"Caf\xc3\xa9", "Language 2"}));
}

TEST_F(LoadFolderTest, ReloadReplacesTheTable)
{
    Write("a.zvw", "/L1\"Old\"\n");
    Load();
    zvtest::TempDir other;
    zvtest::WriteFile(other.file("z.zvw"), "/L1\"New\"\n/L2\"Newer\"\n");
    zvLangSyntax::LoadWordfiles(wxString::FromUTF8(other.path()));
    EXPECT_EQ(Names(), (std::vector<std::string>{"New", "Newer"}));
    EXPECT_EQ(zvLangSyntax::FindLanguage("Old"), -1);
}

TEST_F(LoadFolderTest, PinnedReaderKeepsTheOldTableDuringAReload)
{
    Write("a.zvw", "/L1\"Old\"\n");
    Load();

    std::mutex mutex;
    std::condition_variable changed;
    int step = 0;
    int32_t oldSeen = -2, newSeen = -2, oldAfter = -2;
    std::thread reader([&] {
        zvLangSyntax::TablePin pin;
        {
            std::unique_lock<std::mutex> lock(mutex);
            step = 1;
            changed.notify_all();
            changed.wait(lock, [&] { return step == 2; });
        }
        oldSeen = zvLangSyntax::FindLanguage("Old");
        newSeen = zvLangSyntax::FindLanguage("New");
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return step == 1; });
    }
    zvtest::TempDir other;
    zvtest::WriteFile(other.file("z.zvw"), "/L1\"New\"\n");
    zvLangSyntax::LoadWordfiles(wxString::FromUTF8(other.path()));
    oldAfter = zvLangSyntax::FindLanguage("Old");
    {
        std::lock_guard<std::mutex> lock(mutex);
        step = 2;
        changed.notify_all();
    }
    reader.join();
    EXPECT_EQ(oldSeen, 0);
    EXPECT_EQ(newSeen, -1);
    EXPECT_EQ(oldAfter, -1);
    EXPECT_EQ(zvLangSyntax::FindLanguage("New"), 0);
}

}  // namespace
