// Key-mapping files: names per scheme, defaults, save and load, damaged
// files and a save that cannot write.
#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Generated/zvConfig.h"
#include "commands/zvCommandTable.h"
#include "commands/zvKeyMap.h"
#include "common/Process.h"
#include "keymap_support.h"
#include "TestEnv.h"

using namespace kmtest;

namespace {

const KeyStroke kNone;

wxString W(const std::string& s) { return wxString::FromUTF8(s.c_str()); }

class KeyMapFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        main_ = dir_.file("zvx.conf");
        zvConfig::SetPathsForTesting(W(main_));
    }
    void TearDown() override { zvConfig::DeleteInstance(); }

    std::string FileOf(const std::string& name) const { return dir_.file(name); }

    std::vector<Row> Defaults(int scheme)
    {
        KeyMapTable table;
        EXPECT_TRUE(LoadKeyMapping(table, false, true, scheme));
        return Rows(table);
    }

    zvtest::ScopedHome home_;
    zvtest::TempDir dir_;
    std::string main_;
};

TEST_F(KeyMapFiles, FileNamePerScheme)
{
    const struct {
        int scheme;
        const char* name;
    } cases[] = {{0, "Zavrine.zvk"},       {1, "Zavrine_KDE.zvk"}, {2, "Zavrine_WIN.zvk"},
                 {3, "Zavrine_EMACS.zvk"}, {4, "Zavrine_OSX.zvk"}, {7, "Zavrine.zvk"},
                 {-1, "Zavrine.zvk"}};
    for (const auto& c : cases)
        EXPECT_EQ(W(FileOf(c.name)), GetKeyMappingFileName(c.scheme)) << c.scheme;
}

TEST_F(KeyMapFiles, SchemeWithoutDefaultsLoadsNothing)
{
    // A scheme without shortcut texts loads nothing and says so.
    KeyMapTable table;
    table.Assign(B(K(CTRL, 'A'), 30090), false);
    EXPECT_FALSE(LoadKeyMapping(table, false, true, 7));
    EXPECT_EQ(0u, table.GetCount());
}

TEST_F(KeyMapFiles, MissingFileGivesTheDefaults)
{
    KeyMapTable table;
    ASSERT_TRUE(LoadKeyMapping(table, true, false, 3));
    EXPECT_EQ(Defaults(3), Rows(table));
    EXPECT_FALSE(zvtest::Exists(FileOf("Zavrine_EMACS.zvk")));  // loading writes nothing
}

TEST_F(KeyMapFiles, SavedTableLoadsBackIdentical)
{
    KeyMapTable table;
    ASSERT_TRUE(LoadKeyMapping(table, false, true, 3));  // Emacs: chords and single keys
    table.Assign(B(K(ALT | SHIFT, WXK_F7), 40002), false);   // a macro's key
    table.Assign(B(K(CTRL, 'X'), 40003, K(NONE, 'E')), false);

    const mode_t oldMask = ::umask(022);
    ASSERT_TRUE(SaveKeyMapping(table, 3));
    ::umask(oldMask);
    const std::string path = FileOf("Zavrine_EMACS.zvk");
    const std::string bytes = zvtest::ReadFile(path);
    EXPECT_EQ(20 * table.GetCount() + 8, bytes.size());
    struct stat st;
    ASSERT_EQ(0, ::stat(path.c_str(), &st));
    EXPECT_EQ(0644u, st.st_mode & 07777u);  // key bindings are not secret

    for (bool upgrade : {true, false}) {
        KeyMapTable back;
        ASSERT_TRUE(LoadKeyMapping(back, upgrade, false, 3));
        EXPECT_EQ(Rows(table), Rows(back));
    }

    // Saving again replaces the file; a scheme outside 0 to 4 uses the GNOME file.
    table.Clear();
    table.Assign(B(K(CTRL, 'S'), 30128), false);
    ASSERT_TRUE(SaveKeyMapping(table, 3));
    EXPECT_EQ(Image({B(K(CTRL, 'S'), 30128)}, 2), zvtest::ReadFile(path));
    ASSERT_TRUE(SaveKeyMapping(table, 7));
    EXPECT_EQ(Image({B(K(CTRL, 'S'), 30128)}, 2), zvtest::ReadFile(FileOf("Zavrine.zvk")));
}

TEST_F(KeyMapFiles, OlderVersionIsUpgradedOnLoad)
{
    const _wxKeyCommand save = B(K(CTRL, 'S'), 30128);
    zvtest::WriteFile(FileOf("Zavrine.zvk"), Image({save}, 1));
    KeyMapTable table;
    ASSERT_TRUE(LoadKeyMapping(table, true, false, 0));
    EXPECT_EQ((std::vector<Row>{Row{K(CTRL | SHIFT, 'N'), kNone, kKeyMapCmdFileNewWindow}, R(save)}),
              Rows(table));
    ASSERT_TRUE(LoadKeyMapping(table, false, false, 0));
    EXPECT_EQ((std::vector<Row>{R(save)}), Rows(table));
}

TEST_F(KeyMapFiles, DamagedFilesFallBackToTheDefaults)
{
    const _wxKeyCommand save = B(K(CTRL, 'S'), 30128);
    const _wxKeyCommand open = B(K(CTRL, 'O'), 30116);
    std::string junk(20 * 3 + 8, '\0');
    for (size_t i = 0; i < junk.size(); ++i)
        junk[i] = char(i * 37 + 11);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", std::string()},
        {"end record cut short", Image({save, open}, 2).substr(0, 44)},
        {"records without end record", Image({save, open})},
        {"odd length", Image({save}, 2) + "x"},
        {"junk bytes", junk},
        {"end record alone cut", std::string("\xFF\xFF\xFF", 3)},
    };
    const std::string path = FileOf("Zavrine_KDE.zvk");
    for (const auto& c : cases) {
        zvtest::WriteFile(path, c.bytes);
        KeyMapTable table;
        table.Assign(B(K(CTRL, 'A'), 30090), false);
        EXPECT_TRUE(LoadKeyMapping(table, true, false, 1)) << c.name;
        EXPECT_EQ(Defaults(1), Rows(table)) << c.name;
        EXPECT_EQ(c.bytes, zvtest::ReadFile(path)) << c.name << ": the file is left alone";
    }
}

TEST_F(KeyMapFiles, HugeFileIsNotRead)
{
    // Shaped like a key map (20n + 8 bytes) but past the size cap; sparse.
    const std::string path = FileOf("Zavrine.zvk");
    zvtest::WriteFile(path, "");
    const off_t size = off_t(20) * (kMaxKeyMappingFileSize / 20 + 1000) + 8;
    ASSERT_EQ(0, ::truncate(path.c_str(), size));
    KeyMapTable table;
    EXPECT_TRUE(LoadKeyMapping(table, true, false, 0));
    EXPECT_EQ(Defaults(0), Rows(table));
}

TEST_F(KeyMapFiles, DamagedRecordsInAWellShapedFileAreSkipped)
{
    _wxKeyCommand badFlag = B(K(CTRL, 'Q'), 30015);
    badFlag.first.ctrl = 3;
    const _wxKeyCommand noCommand = B(K(CTRL, 'Z'), 0);
    const _wxKeyCommand save = B(K(CTRL, 'S'), 30128);
    zvtest::WriteFile(FileOf("Zavrine.zvk"), Image({badFlag, save, noCommand}, 2));
    KeyMapTable table;
    ASSERT_TRUE(LoadKeyMapping(table, true, false, 0));
    EXPECT_EQ((std::vector<Row>{R(save)}), Rows(table));
}

TEST_F(KeyMapFiles, StartUpReadsTheSchemeSetting)
{
    zvConfig::DeleteInstance();
    zvtest::WriteFile(main_, "[Settings]\nConfig Version=5\nKeyMapMode=3\n");
    zvConfig::SetPathsForTesting(W(main_));
    ASSERT_EQ(3, zvConfig::Get()->m_KeyMapMode);

    KeyMapTable table;
    ASSERT_TRUE(InitKeyMapping(table));
    EXPECT_EQ(Defaults(3), Rows(table));

    // An older file of the scheme is read with the upgrade.
    const _wxKeyCommand save = B(K(CTRL, 'S'), 30128);
    zvtest::WriteFile(FileOf("Zavrine_EMACS.zvk"), Image({save}, 1));
    ASSERT_TRUE(InitKeyMapping(table));
    EXPECT_EQ((std::vector<Row>{Row{K(CTRL | SHIFT, 'N'), kNone, kKeyMapCmdFileNewWindow}, R(save)}),
              Rows(table));
}

// ---- a save that cannot write ----------------------------------------------

// Runs in a child process as an unprivileged user (see below).
TEST(KeyMapFilesChild, SaveIntoReadOnlyFolder)
{
    const char* conf = std::getenv("ZVX_KEYMAP_CHILD_CONF");
    if (!conf)
        GTEST_SKIP() << "run by KeyMapFiles.FailedSaveKeepsTheOldFile";
    zvConfig::SetPathsForTesting(W(conf));
    KeyMapTable table;
    table.Assign(B(K(CTRL, 'N'), 30115), false);
    EXPECT_FALSE(SaveKeyMapping(table, 0));
}

TEST_F(KeyMapFiles, FailedSaveKeepsTheOldFile)
{
    struct passwd* nobody = ::getpwnam("nobody");
    struct group* nogroup = ::getgrnam("nogroup");
    if (::geteuid() == 0 && (!nobody || !nogroup))
        GTEST_SKIP() << "no unprivileged user";
    ASSERT_EQ(0, ::chmod(dir_.path().c_str(), 0755));
    const std::string folder = dir_.file("conf");
    ASSERT_EQ(0, ::mkdir(folder.c_str(), 0755));
    const std::string path = folder + "/Zavrine.zvk";
    const std::string old = Image({B(K(CTRL, 'S'), 30128)}, 2);
    zvtest::WriteFile(path, old);
    ::chmod(path.c_str(), 0644);
    ASSERT_EQ(0, ::chmod(folder.c_str(), 0555));

    const std::vector<std::string> argv =
        zvtest::UnprivilegedSelf(dir_, "KeyMapFilesChild.SaveIntoReadOnlyFolder");
    qrl_util::ProcessOptions options;
    options.setEnv["ZVX_KEYMAP_CHILD_CONF"] = folder + "/zvx.conf";
    options.setEnv["HOME"] = "/nonexistent";
    const qrl_util::ProcessResult result = qrl_util::RunProcess(argv, options);
    ::chmod(folder.c_str(), 0755);

    ASSERT_TRUE(result.started) << result.error;
    EXPECT_EQ(0, result.exitCode) << result.out << result.err;
    EXPECT_NE(std::string::npos, result.out.find("Cannot save key-mapping file")) << result.out;
    EXPECT_EQ(old, zvtest::ReadFile(path));
    // Nothing but the old file is left in the folder.
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d))
            if (e->d_name[0] != '.')
                names.push_back(e->d_name);
        ::closedir(d);
    }
    EXPECT_EQ(std::vector<std::string>{"Zavrine.zvk"}, names);
}

} // namespace
