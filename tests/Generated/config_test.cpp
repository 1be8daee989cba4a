// The settings object over real files: single values, the write-only-changes
// rule, unchanged files staying byte for byte, version resets, failed
// writes, and the groups that remember per-file state.
#include <gtest/gtest.h>

#include <cctype>

#include <cstdlib>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/config.h>

#include "Generated/zvConfig.h"
#include "TestEnv.h"
#include "common/HexCodec.h"
#include "common/Process.h"

namespace {

wxString W(const std::string& utf8) { return wxString::FromUTF8(utf8.c_str()); }

std::vector<std::string> Lines(const std::string& bytes)
{
    std::vector<std::string> out;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// Lines of b that a does not have at the same place, after a common start
// and end: the lines a save changed or added.
std::vector<std::string> ChangedLines(const std::string& a, const std::string& b)
{
    const std::vector<std::string> la = Lines(a), lb = Lines(b);
    size_t head = 0;
    while (head < la.size() && head < lb.size() && la[head] == lb[head])
        ++head;
    size_t tail = 0;
    while (tail < la.size() - head && tail < lb.size() - head &&
           la[la.size() - 1 - tail] == lb[lb.size() - 1 - tail])
        ++tail;
    return std::vector<std::string>(lb.begin() + head, lb.end() - tail);
}

std::string Mode(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return "missing";
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    return buf;
}

bool RemoveTree(const std::string& path)
{
    return qrl_util::RunProcess({"rm", "-rf", "--", path}).exitCode == 0;
}

// One row of the settings table, seen from a test.
struct RowRef {
    std::string kind, section, key;
    bool isVolatile;
    void* member;
};

std::vector<RowRef> TableRows(zvConfig& c)
{
    std::vector<RowRef> rows;
#define ZV_SETTING(kind, member, section, key, def, aux1, aux2, file) \
    rows.push_back({#kind, section, key, std::strcmp(#file, "Volatile") == 0, &c.member});
#include "Generated/zvConfigRows.def"
#undef ZV_SETTING
    return rows;
}

// A row of the given kind whose key no other row shares and whose key holds
// no "/" (so it is one plain line of its file).
const RowRef* PlainRow(const std::vector<RowRef>& rows, const std::string& kind)
{
    for (const RowRef& r : rows) {
        // Histories have rules of their own (empty items are dropped).
        if (r.kind != kind || r.key.find('/') != std::string::npos || r.key.find("History") != std::string::npos)
            continue;
        int same = 0;
        for (const RowRef& o : rows)
            if (strcasecmp(o.section.c_str(), r.section.c_str()) == 0 &&
                strcasecmp(o.key.c_str(), r.key.c_str()) == 0)
                ++same;
        if (same == 1)
            return &r;
    }
    return nullptr;
}

class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override { UsePath(dir_.file("zvx.conf")); }
    void TearDown() override { zvConfig::DeleteInstance(); }

    void UsePath(const std::string& main)
    {
        main_ = main;
        zvConfig::SetPathsForTesting(W(main));
    }
    zvConfig* Open() { return zvConfig::Get(); }
    // The shutdown: save everything and write both files.
    void Close() { zvConfig::DeleteInstance(); }
    std::string MainBytes() const { return zvtest::ReadFile(main_); }
    std::string VolatileBytes() const { return zvtest::ReadFile(main_ + "_vol"); }

    zvtest::ScopedHome home_;
    zvtest::TempDir dir_;
    std::string main_;
};

// ---- single values --------------------------------------------------------

TEST_F(SettingsStore, SingleValuesKeepTheTwoFilesApart)
{
    zvConfig* c = Open();
    EXPECT_EQ("dflt", c->ReadValue("Probe", "Key", "dflt", false));
    EXPECT_TRUE(c->WriteValue("Probe", "Key", "main value", false));
    EXPECT_TRUE(c->WriteValue("Probe", "Key", "main value", false));  // same value again
    EXPECT_EQ("main value", c->ReadValue("Probe", "Key", "dflt", false));
    EXPECT_EQ("dflt", c->ReadValue("Probe", "Key", "dflt", true));

    // Groups are found whatever their letter case.
    EXPECT_EQ("main value", c->ReadValue("PROBE", "key", "dflt", false));
}

TEST_F(SettingsStore, ReadsExpandEnvironmentReferences)
{
    zvConfig* c = Open();
    c->WriteValue("Probe", "Path", "$HOME/x", true);
    c->WriteValue("Probe", "Plain", "AB|12:x", true);
    EXPECT_EQ(W(home_.path() + "/x"), c->ReadValue("Probe", "Path", "", true));
    EXPECT_EQ("AB|12:x", c->ReadValue("Probe", "Plain", "", true));
}

TEST_F(SettingsStore, DeletingTheLastEntryRemovesItsGroup)
{
    zvConfig* c = Open();
    c->WriteValue("Gone", "One", "1", true);
    c->WriteValue("Gone", "Two", "2", true);
    EXPECT_FALSE(c->DeleteValue("Gone", "Three", true));
    EXPECT_TRUE(c->DeleteValue("Gone", "One", true));
    EXPECT_TRUE(c->DeleteValue("Gone", "Two", true));
    ASSERT_TRUE(c->SaveToDisk());
    EXPECT_EQ(std::string::npos, VolatileBytes().find("[Gone]"));
}

TEST_F(SettingsStore, ListingAGroupGivesOnlyItsOwnEntries)
{
    zvConfig* c = Open();
    c->WriteValue("Outer", "a", "1", false);
    c->WriteValue("Outer", "b", "2", false);
    c->WriteValue("Outer/Inner", "c", "3", false);

    wxArrayString names;
    c->GetEntryNames("Outer", names, false);
    ASSERT_EQ(2u, names.size());
    EXPECT_EQ("a", names[0]);
    EXPECT_EQ("b", names[1]);

    // A group that does not exist lists nothing and is not created.
    names.clear();
    c->GetGroupEntries("Nowhere", names, false);
    EXPECT_TRUE(names.empty());
    ASSERT_TRUE(c->SaveToDisk());
    EXPECT_EQ(std::string::npos, MainBytes().find("Nowhere"));
}

// ---- typed writes ---------------------------------------------------------

TEST_F(SettingsStore, TypedWritesStoreOnlyWhatDiffers)
{
    zvConfig* c = Open();
    const wxString none;
    c->WriteInt(50, "Probe", "Width", "50", none, none, false);
    EXPECT_EQ("absent", c->ReadValue("Probe", "Width", "absent", false));

    c->WriteInt(60, "Probe", "Width", "50", none, none, false);
    EXPECT_EQ("60", c->ReadValue("Probe", "Width", "absent", false));

    // Back to the default: written again, and the key stays.
    c->WriteInt(50, "Probe", "Width", "50", none, none, false);
    EXPECT_EQ("50", c->ReadValue("Probe", "Width", "absent", false));

    // A default with hex letters compares in its stored (upper-case) form.
    c->WriteString("/", "Probe", "Char", "2F", none, none, false);
    c->WriteStringList(wxArrayString{}, "Probe", "List", "", none, none, false);
    c->WriteRect(SettingRect{-1, -1, -1, -1}, "Probe", "Rect", "-1|-1|-1|-1", none, none, false);
    c->WriteBool(true, "Probe", "Flag", "true", none, none, false);
    for (const char* key : {"Char", "List", "Rect", "Flag"})
        EXPECT_EQ("absent", c->ReadValue("Probe", key, "absent", false)) << key;

    // A string stored in lower case reads the same and is rewritten upper.
    c->WriteValue("Probe", "Name", "48656c6c6f", false);
    wxString name;
    c->ReadString(name, "Probe", "Name", "", none, none, false);
    EXPECT_EQ("Hello", name);
    c->WriteString(name, "Probe", "Name", "", none, none, false);
    EXPECT_EQ("48656C6C6F", c->ReadValue("Probe", "Name", "", false));
}

// Names are not case-sensitive in the files: a write by key in another
// letter case is still the row's, reaches its member and its file.
TEST_F(SettingsStore, AWriteByKeyInAnyLetterCaseReachesTheMember)
{
    zvConfig* c = Open();
    c->WriteValue("settings", "hex columns", "8", true);
    EXPECT_EQ(8, c->m_HexColumns);
    EXPECT_EQ("8", c->ReadValue("Settings", "Hex Columns", "16", false));
    c->DeleteValue("SETTINGS", "HEX COLUMNS", true);
    EXPECT_EQ(16, c->m_HexColumns);
    Close();
    EXPECT_EQ(std::string::npos, VolatileBytes().find("olumns"));
}

TEST_F(SettingsStore, TypedReadsFallBackToTheDefaultText)
{
    zvConfig* c = Open();
    const wxString none;
    c->WriteValue("Probe", "Empty", "", false);
    bool flag = false;
    c->ReadBool(flag, "Probe", "Empty", "false", none, none, false);
    EXPECT_TRUE(flag);  // an empty stored value is not the default
    c->ReadBool(flag, "Probe", "Missing", "false", none, none, false);
    EXPECT_FALSE(flag);

    wxArrayString colors;
    c->ReadStringList(colors, "Probe", "Missing", "414243", "20|1", none, false);
    ASSERT_EQ(20u, colors.size());
    EXPECT_EQ("ABC", colors[19]);

    SettingRect r;
    c->ReadRect(r, "Probe", "Missing", "-1|-1|-1|-1", none, none, true);
    EXPECT_EQ((SettingRect{-1, -1, -1, -1}), r);
}

// ---- whole files ----------------------------------------------------------

TEST_F(SettingsStore, FirstStartCreatesBothFilesPrivateAndCurrent)
{
    zvConfig* c = Open();
    EXPECT_FALSE(c->m_configReset);
    // The toolkit's own settings go to the volatile file while the store lives.
    ASSERT_NE(nullptr, wxConfigBase::Get(false));
    wxConfigBase::Get(false)->Write("/Toolkit/Probe", "kept");
    EXPECT_EQ("kept", c->ReadValue("Toolkit", "Probe", "", true));
    Close();
    EXPECT_EQ(nullptr, wxConfigBase::Get(false));
    for (const std::string& bytes : {MainBytes(), VolatileBytes()}) {
        EXPECT_NE(std::string::npos, bytes.find("[Settings]\n")) << bytes;
        EXPECT_NE(std::string::npos, bytes.find("=5\n")) << bytes;
        // Groups that were only looked into leave no empty header behind
        // (a parent header right before its nested group is the INI form).
        const std::vector<std::string> lines = Lines(bytes);
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].empty() || lines[i][0] != '[')
                continue;
            const std::string parent = lines[i].substr(0, lines[i].size() - 1) + "/";
            const bool hasEntry = i + 1 < lines.size() && !lines[i + 1].empty() && lines[i + 1][0] != '[';
            const bool hasChild = i + 1 < lines.size() && lines[i + 1].rfind(parent, 0) == 0;
            EXPECT_TRUE(hasEntry || hasChild) << "empty group " << lines[i];
        }
    }
    EXPECT_EQ("0600", Mode(main_));
    EXPECT_EQ("0600", Mode(main_ + "_vol"));
}

TEST_F(SettingsStore, UnchangedLoadAndSaveLeavesBothFilesByteIdentical)
{
    // A fresh home and the program's own folders, as at a real first start.
    zvConfig::SetupPaths(wxEmptyString, wxEmptyString);
    main_ = std::string(zvConfig::GetConfigFilePath().fn_str());
    ASSERT_EQ(home_.path() + "/.qrl/zvx/zvx.conf", main_);
    ASSERT_EQ(W(main_ + "_vol"), zvConfig::GetVolatileFilePath());

    Open();
    Close();
    const std::string main1 = MainBytes(), vol1 = VolatileBytes();
    ASSERT_FALSE(main1.empty());
    ASSERT_FALSE(vol1.empty());

    for (int run = 0; run < 2; ++run) {
        Open();
        Close();
        EXPECT_EQ(main1, MainBytes()) << "run " << run;
        EXPECT_EQ(vol1, VolatileBytes()) << "run " << run;
    }
}

TEST_F(SettingsStore, OneChangedValueChangesExactlyItsLine)
{
    zvConfig* c = Open();
    std::vector<RowRef> rows = TableRows(*c);
    const RowRef* intRow = PlainRow(rows, "Int");
    const RowRef* textRow = PlainRow(rows, "String");
    const RowRef* listRow = PlainRow(rows, "List");
    if (!intRow || !textRow || !listRow)
        GTEST_SKIP() << "the settings table has no plain int, string and list rows";
    const std::string intKey = intRow->key, textKey = textRow->key, listKey = listRow->key;

    // Give the three rows values of their own so each key has a line.
    *static_cast<int32_t*>(intRow->member) = 7001;
    *static_cast<wxString*>(textRow->member) = W("Zä|");
    *static_cast<wxArrayString*>(listRow->member) = wxArrayString{};
    static_cast<wxArrayString*>(listRow->member)->Add("a");
    static_cast<wxArrayString*>(listRow->member)->Add(wxString());
    static_cast<wxArrayString*>(listRow->member)->Add(W("ü"));
    const bool intVolatile = intRow->isVolatile;
    const bool textVolatile = textRow->isVolatile;
    const bool listVolatile = listRow->isVolatile;
    Close();
    auto bytesOf = [this](bool isVolatile) { return isVolatile ? VolatileBytes() : MainBytes(); };
    // Strings as upper-case hex of UTF-8, lists joined by "|".
    EXPECT_NE(std::string::npos, bytesOf(textVolatile).find("=5AC3A47C\n")) << textKey;
    EXPECT_NE(std::string::npos, bytesOf(listVolatile).find("=61||C3BC\n")) << listKey;
    const std::string before = bytesOf(intVolatile);
    const std::string otherBefore = bytesOf(!intVolatile);

    c = Open();
    rows = TableRows(*c);
    for (const RowRef& r : rows)
        if (r.key == intKey && r.kind == "Int")
            *static_cast<int32_t*>(r.member) = 7002;
    Close();
    const std::vector<std::string> changed = ChangedLines(before, bytesOf(intVolatile));
    ASSERT_EQ(1u, changed.size());
    EXPECT_NE(std::string::npos, changed[0].find("=7002")) << changed[0];
    EXPECT_EQ(before.size(), bytesOf(intVolatile).size());
    EXPECT_EQ(otherBefore, bytesOf(!intVolatile));
}

class SettingsVersion : public SettingsStore, public ::testing::WithParamInterface<const char*> {};

TEST_P(SettingsVersion, OtherVersionsResetTheFileAndKeepACopy)
{
    const std::string old = std::string("[Settings]\n") + GetParam() + "Probe=keep me\n";
    const std::string vol = "[Settings]\nConfig Version=5\n[Probe]\nKept=yes\n";
    zvtest::WriteFile(main_, old);
    zvtest::WriteFile(main_ + "_vol", vol);

    zvConfig* c = Open();
    EXPECT_TRUE(c->m_configReset);
    EXPECT_EQ("", MainBytes());                      // emptied on disk
    EXPECT_EQ(old, zvtest::ReadFile(main_ + ".bak"));  // the old file kept
    EXPECT_EQ("0600", Mode(main_ + ".bak"));
    EXPECT_EQ("5", c->ReadValue("Settings", "Config Version", "0", false));
    EXPECT_EQ("none", c->ReadValue("Settings", "Probe", "none", false));
    EXPECT_EQ("yes", c->ReadValue("Probe", "Kept", "no", true));  // the other file keeps its contents
    Close();
    EXPECT_NE(std::string::npos, MainBytes().find("=5"));
    EXPECT_EQ(std::string::npos, MainBytes().find("keep me"));
}

INSTANTIATE_TEST_SUITE_P(Versions, SettingsVersion,
                         ::testing::Values("Config Version=4\n", "Config Version=\" 5\"\n", ""));

TEST_F(SettingsStore, WithoutPathsTheToolkitFilesAreUsed)
{
    UsePath("");
    zvConfig* c = Open();
    c->WriteValue("Probe", "Key", "1", false);
    c->WriteValue("Probe", "Key", "2", true);
    Close();
    EXPECT_NE(std::string::npos, zvtest::ReadFile(home_.path() + "/.zvx").find("Key=1"));
    EXPECT_NE(std::string::npos, zvtest::ReadFile(home_.path() + "/.zvx_vol").find("Key=2"));
}

TEST_F(SettingsStore, MissingVolatileFileIsCreatedWithoutAReset)
{
    zvtest::WriteFile(main_, "[Settings]\nConfig Version=5\n");
    zvConfig* c = Open();
    EXPECT_FALSE(c->m_configReset);
    EXPECT_TRUE(zvtest::Exists(main_ + "_vol"));
    EXPECT_EQ("5", c->ReadValue("Settings", "Config Version", "0", true));
}

TEST_F(SettingsStore, MissingConfiguredFolderFallsBackToTheDefault)
{
    UsePath(dir_.file("missing/zvx.conf"));
    Open();
    EXPECT_EQ(W(home_.path() + "/.qrl/zvx/zvx.conf"), zvConfig::GetConfigFilePath());
    Close();
    EXPECT_TRUE(zvtest::Exists(home_.path() + "/.qrl/zvx/zvx.conf_vol"));
    EXPECT_FALSE(zvtest::Exists(dir_.file("missing")));
}

TEST_F(SettingsStore, NoUsableTempFolderFailsTheOpeningAndWritesNothing)
{
    // "TempPath" names a folder below a plain file: no temporary folder can
    // be made there, whoever runs the test.
    const std::string mainText = "[Settings]\nConfig Version=5\nTempPath=2F6465762F6E756C6C2F78\n";
    zvtest::WriteFile(main_, mainText);
    zvtest::WriteFile(main_ + "_vol", "[Settings]\nConfig Version=5\n");
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            Open();
            ADD_FAILURE() << "the opening should fail";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ("Unable to determine a valid temp directory.", e.what());
        }
    }
    Close();  // no object: nothing to save
    EXPECT_EQ(mainText, MainBytes());
    EXPECT_EQ("[Settings]\nConfig Version=5\n", VolatileBytes());
}

TEST_F(SettingsStore, MalformedFilesReadAsWhatTheyHold)
{
    static const char mainText[] = "[Settings]\r\nConfig Version=5\r\n[broken\r\nno equals sign\r\n"
                                   "[settings]\r\nX=1\r\n\x01\xff\xfe=junk\r\n\0tail";
    static const char volText[] = "\0\0\0garbage";
    zvtest::WriteFile(main_, std::string(mainText, sizeof mainText - 1));
    zvtest::WriteFile(main_ + "_vol", std::string(volText, sizeof volText - 1));
    zvConfig* c = Open();
    EXPECT_FALSE(c->ReadValue("Settings", "Config Version", "0", false).empty());
    EXPECT_TRUE(c->SaveToDisk());
}

TEST_F(SettingsStore, ShutdownRecreatesAMissingFolder)
{
    UsePath(dir_.file("conf/zvx.conf"));
    ASSERT_EQ(0, ::mkdir(dir_.file("conf").c_str(), 0700));
    Open();
    ASSERT_TRUE(RemoveTree(dir_.file("conf")));
    Close();
    EXPECT_NE(std::string::npos, MainBytes().find("Config\\ Version=5"));
    EXPECT_EQ("0700", Mode(dir_.file("conf")));
}

TEST_F(SettingsStore, FailedWriteIsReported)
{
    // The folder is replaced by a plain file while the program runs: the
    // save cannot write and says so.
    UsePath(dir_.file("conf/zvx.conf"));
    ASSERT_EQ(0, ::mkdir(dir_.file("conf").c_str(), 0700));
    zvConfig* c = Open();
    ASSERT_TRUE(RemoveTree(dir_.file("conf")));
    zvtest::WriteFile(dir_.file("conf"), "not a folder");
    EXPECT_FALSE(c->SaveToDisk());
    EXPECT_EQ("not a folder", zvtest::ReadFile(dir_.file("conf")));
}

// The subjects of the next two tests, run in a child as an unprivileged
// user so that access rights hold even when the tests run as root.
TEST(SettingsStoreChild, SaveWithoutRights)
{
    const char* main = std::getenv("ZVX_TEST_CHILD_MAIN");
    const char* scenario = std::getenv("ZVX_TEST_CHILD_SCENARIO");
    if (!main || !scenario)
        GTEST_SKIP() << "runs only as the child of the tests below";
    zvConfig::SetPathsForTesting(wxString::FromUTF8(main));
    zvConfig* c = zvConfig::Get();
    if (std::string(scenario) == "read-only folder") {
        EXPECT_EQ("yes", c->ReadValue("Probe", "Old", "no", false));
        c->WriteValue("Probe", "Old", "changed", false);
        c->WriteValue("Probe", "New", "value", true);
    } else {
        EXPECT_TRUE(c->m_configReset);  // the volatile file could not be read
    }
    EXPECT_FALSE(c->SaveToDisk());
    zvConfig::DeleteInstance();  // fails the same way, logged
}

class SettingsStoreRights : public SettingsStore {
protected:
    void SetUp() override
    {
        SettingsStore::SetUp();
        nobody_ = ::getpwnam("nobody");
        nogroup_ = ::getgrnam("nogroup");
        if (!nobody_ || !nogroup_)
            GTEST_SKIP() << "no unprivileged user";
        folder_ = dir_.file("conf");
        ASSERT_EQ(0, ::mkdir(folder_.c_str(), 0700));
        ASSERT_EQ(0, ::chmod(dir_.path().c_str(), 0755));
    }
    void TearDown() override
    {
        ::chmod(folder_.c_str(), 0700);
        SettingsStore::TearDown();
    }
    void GiveToNobody(const std::string& path)
    {
        ASSERT_EQ(0, ::chown(path.c_str(), nobody_->pw_uid, nogroup_->gr_gid));
    }
    qrl_util::ProcessResult RunChild(const std::string& scenario)
    {
        const std::vector<std::string> argv =
            zvtest::UnprivilegedSelf(dir_, "SettingsStoreChild.SaveWithoutRights");
        qrl_util::ProcessOptions options;
        options.setEnv["ZVX_TEST_CHILD_MAIN"] = folder_ + "/zvx.conf";
        options.setEnv["ZVX_TEST_CHILD_SCENARIO"] = scenario;
        options.setEnv["HOME"] = "/nonexistent";
        return qrl_util::RunProcess(argv, options);
    }

    struct passwd* nobody_ = nullptr;
    struct group* nogroup_ = nullptr;
    std::string folder_;
};

TEST_F(SettingsStoreRights, FailedWriteKeepsTheOldFiles)
{
    // A folder the user can read but not write, holding its two files.
    const std::string main = folder_ + "/zvx.conf";
    const std::string oldMain = "[Settings]\nConfig Version=5\n[Probe]\nOld=yes\n";
    const std::string oldVol = "[Settings]\nConfig Version=5\n";
    zvtest::WriteFile(main, oldMain);
    zvtest::WriteFile(main + "_vol", oldVol);
    for (const std::string& p : {folder_, main, main + "_vol"})
        GiveToNobody(p);
    ASSERT_EQ(0, ::chmod(folder_.c_str(), 0500));

    const qrl_util::ProcessResult result = RunChild("read-only folder");
    ASSERT_TRUE(result.started) << result.error;
    EXPECT_EQ(0, result.exitCode) << result.out << result.err;
    EXPECT_NE(std::string::npos, result.out.find("Unable to write settings file")) << result.out;
    EXPECT_EQ(oldMain, zvtest::ReadFile(main));
    EXPECT_EQ(oldVol, zvtest::ReadFile(main + "_vol"));
}

TEST_F(SettingsStoreRights, AFileThatCannotBeCopiedAsideIsNeverReplaced)
{
    // The volatile file belongs to someone else and cannot be read: the
    // reset cannot keep a copy, so the save must not replace it, although
    // the folder would allow it.
    const std::string main = folder_ + "/zvx.conf";
    const std::string foreign = "[Settings]\nConfig Version=5\n[Probe]\nKept=yes\n";
    zvtest::WriteFile(main, "[Settings]\nConfig Version=5\n");
    zvtest::WriteFile(main + "_vol", foreign);
    ASSERT_EQ(0, ::chmod((main + "_vol").c_str(), 0600));
    GiveToNobody(folder_);
    GiveToNobody(main);

    const qrl_util::ProcessResult result = RunChild("unreadable volatile file");
    ASSERT_TRUE(result.started) << result.error;
    EXPECT_EQ(0, result.exitCode) << result.out << result.err;
    EXPECT_EQ(foreign, zvtest::ReadFile(main + "_vol"));
    EXPECT_NE(std::string::npos, zvtest::ReadFile(main).find("Version=5"));
    EXPECT_FALSE(zvtest::Exists(main + "_vol.bak"));
}

// ---- groups ---------------------------------------------------------------

TEST_F(SettingsStore, PerFileGroupsSurviveARestart)
{
    zvConfig* c = Open();
    Bookmark b;
    b.name = "start";
    b.text = W("int x = 1; // ä");
    b.line = 10;
    c->m_bookmarks[W("/home/u/ä file.txt")] = {b};
    c->m_bookmarks[W("/home/u/ä file.txt:2")] = {b, b};
    c->m_bookmarksAlt["/b"] = {b};
    FileState s;
    s.caretLine = 99;
    s.language = "C++";
    s.previewMode = 2;
    c->m_fileStates["/a"] = s;
    s.splitMode = 1;
    c->m_fileStatesAlt["/a"] = s;
    c->m_codeFolding["/a"] = {{1, 5}};
    c->m_codeFoldingNew["/a"] = {{1, 5}, {8, 9}};
    c->m_jsonIdKeys["/a.json"] = "`id`";
    c->m_bookmarks[wxString()] = {b};  // an empty key is neither written nor deleted

    const auto bookmarks = c->m_bookmarks;
    const auto states = c->m_fileStates;
    const auto statesAlt = c->m_fileStatesAlt;
    const auto folds = c->m_codeFolding;
    const auto foldsNew = c->m_codeFoldingNew;
    const auto alt = c->m_bookmarksAlt;
    const auto json = c->m_jsonIdKeys;
    Close();
    EXPECT_EQ("0600", Mode(main_ + "_vol"));

    c = Open();
    auto expectedBookmarks = bookmarks;
    expectedBookmarks.erase(wxString());
    EXPECT_EQ(expectedBookmarks, c->m_bookmarks);
    EXPECT_EQ(states, c->m_fileStates);
    EXPECT_EQ(statesAlt, c->m_fileStatesAlt);
    EXPECT_EQ(folds, c->m_codeFolding);
    EXPECT_EQ(foldsNew, c->m_codeFoldingNew);
    EXPECT_EQ(alt, c->m_bookmarksAlt);
    EXPECT_EQ(json, c->m_jsonIdKeys);

    // An emptied bookmark list deletes its entry, and the group with it.
    c->m_bookmarksAlt["/b"].clear();
    Close();
    // (the INI layer writes a blank in a name as "\ ")
    EXPECT_EQ(std::string::npos, VolatileBytes().find("[Bookmarks\\ Alt]"));
    EXPECT_NE(std::string::npos, VolatileBytes().find("[File\\ State\\ Alt]"));
    // Group names are not case-sensitive in the file: the bookmark panel's
    // "BookMarks" rows share the group and may give it their spelling.
    std::string lower = VolatileBytes();
    for (char& ch : lower)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_NE(std::string::npos, lower.find("[bookmarks]\n2f686f6d65"));
}

TEST_F(SettingsStore, PerFileGroupsParseWhatTheFileHolds)
{
    // Names decoding to the same key: the later one wins; odd values parse.
    zvtest::WriteFile(main_ + "_vol",
                      "[Settings]\nConfig Version=5\n"
                      "[File State]\n2F61=true|true|true\n2f61=false|false|false|0|\n2F62=\n"
                      "[Code Folding New]\n2F61=3\n");
    zvConfig* c = Open();
    ASSERT_EQ(2u, c->m_fileStates.size());
    EXPECT_EQ(4, c->m_fileStates["/a"].encoding);
    EXPECT_EQ(FileState(), c->m_fileStates["/b"]);
    ASSERT_EQ(1u, c->m_codeFoldingNew["/a"].size());
    EXPECT_EQ((HiddenRange{3, 0}), c->m_codeFoldingNew["/a"][0]);
}

TEST_F(SettingsStore, BookmarkPanelColumnsAreNoBookmarksOfAFile)
{
    // "BookMarks" and "Bookmarks" are one group in the file: the panel's
    // column lists must not be read as bookmarks of a path, nor rewritten.
    zvtest::WriteFile(main_ + "_vol",
                      "[Settings]\nConfig Version=5\n"
                      "[BookMarks]\nBookmark\\ string=41|42\n2F61=6E:74:3:0\n");
    zvConfig* c = Open();
    ASSERT_EQ(1u, c->m_bookmarks.size());
    EXPECT_EQ(3, c->m_bookmarks["/a"].at(0).line);
    EXPECT_EQ(2u, c->m_BookmarkString.size());
    Close();
    c = Open();
    EXPECT_EQ(1u, c->m_bookmarks.size());
    EXPECT_EQ(2u, c->m_BookmarkString.size());
}

TEST_F(SettingsStore, TensOfThousandsOfRememberedFilesSurviveARestart)
{
    zvConfig* c = Open();
    for (int i = 0; i < 9999; ++i) {
        const wxString path = wxString::Format("/home/u/project%03d/file %05d.cpp", i % 101, i);
        FileState st;
        st.caretLine = i;
        c->m_fileStates[path] = st;
        c->m_fileStatesAlt[path] = st;
        c->m_bookmarks[path] = {Bookmark{}};
        c->m_bookmarksAlt[path] = {Bookmark{}};
        c->m_codeFolding[path] = {HiddenRange{i, i + 3}};
        c->m_codeFoldingNew[path] = {HiddenRange{i, i + 3}};
    }
    c->m_BookmarkWidth.Add("120");  // a panel row in the bookmarks group
    const auto states = c->m_fileStates;
    const auto folds = c->m_codeFoldingNew;
    Close();
    const std::string saved = VolatileBytes();

    c = Open();
    EXPECT_EQ(states, c->m_fileStates);
    EXPECT_EQ(states, c->m_fileStatesAlt);
    EXPECT_EQ(folds, c->m_codeFoldingNew);
    EXPECT_EQ(9999u, c->m_bookmarks.size());
    ASSERT_FALSE(c->m_BookmarkWidth.IsEmpty());
    EXPECT_EQ("120", c->m_BookmarkWidth[0]);
    Close();
    EXPECT_EQ(saved, VolatileBytes());

    // Forgetting one file removes its lines and nothing else.
    c = Open();
    const wxString gone = "/home/u/project000/file 00000.cpp";
    for (auto* group : {&c->m_fileStates, &c->m_fileStatesAlt})
        group->erase(gone);
    c->DeleteValue("File State", qrl_util::HexEncodeUtf8(gone), true);
    Close();
    c = Open();
    EXPECT_EQ(9998u, c->m_fileStates.size());
    EXPECT_EQ(9999u, c->m_fileStatesAlt.size());
}

TEST_F(SettingsStore, NumberedFiltersKeepTheirOrderAcrossRestarts)
{
    zvConfig* c = Open();
    for (int i = 0; i < 12; ++i) {
        FileDialogFilter f;
        f.description = wxString::Format("Filter %d", i);
        f.patterns = wxString::Format("*.x%d", i);
        c->m_fileFilters.push_back(f);
    }
    const auto twelve = c->m_fileFilters;
    Close();

    for (int run = 0; run < 2; ++run) {
        c = Open();
        EXPECT_EQ(twelve, c->m_fileFilters) << "run " << run;
        Close();
    }

    // Shrinking the list leaves exactly the remaining entries.
    c = Open();
    c->m_fileFilters.resize(3);
    Close();
    c = Open();
    ASSERT_EQ(3u, c->m_fileFilters.size());
    EXPECT_EQ("Filter 2", c->m_fileFilters[2].description);
    wxArrayString names;
    c->GetGroupEntries("File Filters", names, false);
    names.Sort();
    EXPECT_EQ((std::vector<wxString>{"30", "31", "32"}), std::vector<wxString>(names.begin(), names.end()));
}

TEST(ScriptCommandIds, OnlyTheOldBandMoves)
{
    wxArrayString ids;
    for (const char* s : {"60000", "59999", "abc", "60050", "60051", "61500", "70001", ""})
        ids.Add(s);
    zvConfig::FixScriptCommandIds(ids);
    const std::vector<wxString> expected{"31500", "59999", "abc", "31550", "60051", "61500", "70001", ""};
    EXPECT_EQ(expected, std::vector<wxString>(ids.begin(), ids.end()));
}

} // namespace
