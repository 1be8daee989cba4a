// File lists, user tools, view switches, project slots, favourites, reopened
// files, the external sort's options, remote browsing and the colour picker,
// loaded and saved by the real store over real files.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <type_traits>

#include "Generated/zvConfig.h"
#include "TestEnv.h"
#include "common/HexCodec.h"

namespace {

wxString W(const std::string& utf8) { return wxString::FromUTF8(utf8.c_str()); }
wxString B(bool v) { return v ? "true" : "false"; }
wxString I(int32_t v) { return wxString::Format("%d", v); }
wxString L(const wxArrayString& v) { return wxString::Format("%zu:", v.size()) + wxJoin(v, '|', 0); }
std::string H(const char* text) { return qrl_util::HexEncodeUtf8(W(text)).ToStdString(); }

wxArrayString List(std::initializer_list<const char*> items)
{
    wxArrayString out;
    for (const char* item : items)
        out.Add(W(item));
    return out;
}

class ListsRemoteRows : public ::testing::Test {
protected:
    void SetUp() override { zvConfig::SetPathsForTesting(W(MainFile())); }
    void TearDown() override { zvConfig::DeleteInstance(); }

    std::string MainFile() const { return dir_.file("zvx.conf"); }
    std::string VolatileFile() const { return MainFile() + "_vol"; }
    void WriteMain(const std::string& body) { zvtest::WriteFile(MainFile(), "[Settings]\nConfig Version=5\n" + body); }
    void WriteVolatile(const std::string& body)
    {
        zvtest::WriteFile(VolatileFile(), "[Settings]\nConfig Version=5\n" + body);
    }
    zvConfig* Reopen()
    {
        zvConfig::DeleteInstance();
        return zvConfig::Get();
    }

    zvtest::ScopedHome home_;
    zvtest::TempDir dir_;
};

struct Expected {
    const char* what;
    std::function<wxString(const zvConfig&)> actual;
    wxString value;
};

TEST_F(ListsRemoteRows, FirstStartGetsTheStatedDefaultsAndSavesNoneOfThem)
{
    const std::vector<Expected> cases = {
        {"File Types", [](const zvConfig& c) { return L(c.m_FileTypes); },
         "1:Default::0:2:2:0:Monospace:12:90:76:0:80:0:0"},
        {"Custom Colors length", [](const zvConfig& c) { return I(int32_t(c.m_CustomColors.length())); }, "143"},
        {"Custom Colors end", [](const zvConfig& c) { return c.m_CustomColors.Right(17); }, "16777215,16777215"},
        {"Use Tabbed Interface", [](const zvConfig& c) { return B(c.m_UseTabbedInterface); }, "true"},
        {"ShowPostMacroRecordOption", [](const zvConfig& c) { return I(c.m_ShowPostMacroRecordOption); }, "1"},
        {"Max Recent Files Count", [](const zvConfig& c) { return I(c.m_MaxRecentFilesCount); }, "10"},
        {"Tools Name", [](const zvConfig& c) { return L(c.m_Tools_Name); }, "0:"},
        {"RecentRemoteFiles", [](const zvConfig& c) { return L(c.m_RecentRemoteFiles); }, "0:"},
        {"DisplayLineNumbers", [](const zvConfig& c) { return B(c.m_DisplayLineNumbers); }, "true"},
        {"DisplayRuler", [](const zvConfig& c) { return B(c.m_DisplayRuler); }, "true"},
        {"ShowSpacesTabs", [](const zvConfig& c) { return B(c.m_ShowSpacesTabs); }, "false"},
        {"InsertMode", [](const zvConfig& c) { return B(c.m_InsertMode); }, "true"},
        {"Sort Functions", [](const zvConfig& c) { return I(c.m_SortFunctions); }, "0"},
        {"FileManager", [](const zvConfig& c) { return c.m_FileManager; }, "nautilus"},
        {"Active Project9", [](const zvConfig& c) { return c.m_ActiveProject9; }, ""},
        {"BackupFormats", [](const zvConfig& c) { return c.m_BackupFormats; }, "$n($c)$e|$n$e.bak|$n.bak|$n~"},
        {"Remember Project", [](const zvConfig& c) { return B(c.m_RememberProject); }, "true"},
        {"Show OSX Toolbar", [](const zvConfig& c) { return B(c.m_ShowOSXToolbar); }, "true"},
        {"DialogCloseAfterTransfer", [](const zvConfig& c) { return B(c.m_DialogCloseAfterTransfer); }, "true"},
        {"CollapseRemoteTree", [](const zvConfig& c) { return B(c.m_CollapseRemoteTree); }, "true"},
        {"DecColourbutton", [](const zvConfig& c) { return B(c.m_DecColourbutton); }, "true"},
        {"Open/Save Show Hidden Files", [](const zvConfig& c) { return B(c.m_OpenSaveShowHiddenFiles); }, "false"},
        {"sort locale", [](const zvConfig& c) { return c.m_sortFileSettings.locale; }, "C"},
        {"sort whole line", [](const zvConfig& c) { return B(c.m_sortFileSettings.wholeLine); }, "true"},
    };
    zvConfig* cfg = zvConfig::Get();
    for (const auto& c : cases)
        EXPECT_EQ(c.actual(*cfg), c.value) << c.what;

    zvConfig::DeleteInstance();
    const std::string both = zvtest::ReadFile(MainFile()) + zvtest::ReadFile(VolatileFile());
    for (const char* key : {"File Types", "Custom Colors", "FileManager", "Sort Functions", "Sort File Settings",
                            "BackupFormats", "InsertMode", "DecColourbutton", "Tools", "Remote Settings"}) {
        std::string escaped;  // how the INI layer writes blanks in key names
        for (const char* p = key; *p; ++p)
            escaped += *p == ' ' ? std::string("\\ ") : std::string(1, *p);
        EXPECT_EQ(both.find(key), std::string::npos) << key;
        EXPECT_EQ(both.find(escaped), std::string::npos) << key;
    }
}

// Every row of this group at a value other than its default: saved, loaded
// and saved again it gives the same bytes and the same values.
void SetNonDefault(zvConfig& c)
{
    int n = 0;
    auto set = [&n](auto& member, const char* def) {
        using M = std::decay_t<decltype(member)>;
        ++n;
        if constexpr (std::is_same<M, bool>::value)
            member = std::strcmp(def, "true") != 0;
        else if constexpr (std::is_same<M, int32_t>::value)
            member = 2 + n % 2;  // inside every clamped range, never a default
        else if constexpr (std::is_same<M, wxString>::value)
            member = wxString::Format("v%d: a|b ", n) + W("\xC3\xA9");
        else
            member = List({"one", "", "t:w|o \xC3\xA9", "last"});
    };
#define ZV_SETTING(kind, member, section, key, def, aux1, aux2, file) set(c.member, def);
#include "Generated/rows/lists_remote.def"
#undef ZV_SETTING
    SortFileSettings& s = c.m_sortFileSettings;
    s.scope = 1;
    s.order = 3;
    s.reverseOrder = true;
    s.useDelimiter = true;
    s.delimiter = W("|:");
    s.locale = W("de_DE.UTF-8");
    s.wholeLine = false;
    s.keys[1].startField = W("2");
    s.keys[1].ignoreBlanks = true;
    s.keys[3].type = 5;
    s.outputToNewFile = true;
}

TEST_F(ListsRemoteRows, EveryRowRoundTripsByteForByte)
{
    zvConfig* cfg = zvConfig::Get();
    SetNonDefault(*cfg);
    zvConfig::DeleteInstance();
    const std::string main1 = zvtest::ReadFile(MainFile());
    const std::string vol1 = zvtest::ReadFile(VolatileFile());
    // The INI layer escapes blanks in key names.
    EXPECT_NE(vol1.find("Sort\\ File\\ Settings=1|"), std::string::npos);
    EXPECT_NE(main1.find("[Settings/Open]\nSave\\ Show\\ Hidden\\ Files=true"), std::string::npos);

    cfg = zvConfig::Get();
    // The values came back as they were set (tool texts keep their empty
    // item as the stored blank).
    EXPECT_EQ(L(cfg->m_FindFavorites), W("4:one||t:w|o \xC3\xA9|last"));
    EXPECT_EQ(L(cfg->m_Dir), W("4:one| |t:w|o \xC3\xA9|last"));
    EXPECT_EQ(cfg->m_sortFileSettings.delimiter, W("|:"));
    EXPECT_EQ(cfg->m_sortFileSettings.keys[3].type, 5);
    EXPECT_TRUE(cfg->m_sortFileSettings.keys[1].ignoreBlanks);
    EXPECT_FALSE(cfg->m_sortFileSettings.wholeLine);
    zvConfig::DeleteInstance();

    EXPECT_EQ(zvtest::ReadFile(MainFile()), main1);
    EXPECT_EQ(zvtest::ReadFile(VolatileFile()), vol1);
}

TEST_F(ListsRemoteRows, RowsGoToTheirOwnFile)
{
    zvConfig* cfg = zvConfig::Get();
    cfg->m_InsertMode = false;                 // volatile
    cfg->m_RecentRemoteFiles = List({"x"});    // volatile
    cfg->m_ActiveProject3 = W("/p/a.zvp");     // main
    cfg->m_HexColourbutton = true;             // main
    zvConfig::DeleteInstance();
    const std::string main = zvtest::ReadFile(MainFile());
    const std::string vol = zvtest::ReadFile(VolatileFile());
    EXPECT_NE(vol.find("InsertMode=false"), std::string::npos);
    EXPECT_NE(vol.find("RecentRemoteFiles=78"), std::string::npos);
    EXPECT_NE(main.find("Active\\ Project3=" + H("/p/a.zvp")), std::string::npos);
    EXPECT_NE(main.find("[ColorPicker]\nHexColourbutton=true"), std::string::npos);
    EXPECT_EQ(main.find("InsertMode"), std::string::npos);
    EXPECT_EQ(vol.find("Active Project"), std::string::npos);
}

TEST_F(ListsRemoteRows, SizesAndIndicesAreKeptInRange)
{
    struct Case {
        const char* stored;
        int32_t recent, keyMap, eol;
    };
    const Case cases[] = {
        // a text without a number is each row's default, never 0
        {"0", 1, 0, 0},     {"-5", 1, 0, 1},   {"40", 25, 0, 1}, {"abc", 10, 0, 1},
        {"3", 3, 3, 1},     {"25", 25, 0, 1},  {"2", 2, 2, 2},
    };
    for (const Case& c : cases) {
        zvConfig::DeleteInstance();
        const std::string v = c.stored;
        WriteMain("Max Recent Files Count=" + v + "\nMax Recent Remote Files Count=" + v +
                  "\nMax Recent Projects Count=" + v + "\nKeyMapMode=" + v + "\nDefault EOL=" + v + "\n");
        zvConfig* cfg = zvConfig::Get();
        EXPECT_EQ(cfg->m_MaxRecentFilesCount, c.recent) << c.stored;
        EXPECT_EQ(cfg->m_MaxRecentRemoteFilesCount, c.recent) << c.stored;
        EXPECT_EQ(cfg->m_MaxRecentProjectsCount, c.recent) << c.stored;
        EXPECT_EQ(cfg->m_KeyMapMode, c.keyMap) << c.stored;
        EXPECT_EQ(cfg->m_DefaultEOL, c.eol) << c.stored;
    }
}

TEST_F(ListsRemoteRows, SortFunctionsReadsOldAndNewForms)
{
    for (const auto& c : {std::make_pair("false", 0), std::make_pair("2", 2), std::make_pair("x", 0)}) {
        zvConfig::DeleteInstance();
        zvtest::WriteFile(VolatileFile(), std::string("[Settings]\nConfig Version=5\n[Function List Settings]\n"
                                                      "Sort Functions=") + c.first + "\n");
        EXPECT_EQ(zvConfig::Get()->m_SortFunctions, c.second) << c.first;
    }
}

// A favourite whose title or text is empty and last is still a favourite,
// and a hand-edited pair of unequal length never leaves one list short.
TEST_F(ListsRemoteRows, FavouritesStayParallel)
{
    zvConfig* cfg = zvConfig::Get();
    cfg->m_ReplaceFavoritesTitles = List({"strip", "blank out"});
    cfg->m_ReplaceFavorites = List({"x", ""});
    cfg->m_FindFavoritesTitles = List({"a", ""});
    cfg->m_FindFavorites = List({"t1", "t2"});
    cfg = Reopen();
    EXPECT_EQ(L(cfg->m_ReplaceFavorites), "2:x|");
    EXPECT_EQ(L(cfg->m_ReplaceFavoritesTitles), "2:strip|blank out");
    EXPECT_EQ(L(cfg->m_FindFavoritesTitles), "2:a|");

    zvConfig::DeleteInstance();
    WriteMain("FindFavoritesTitles=" + H("only") + "\nFindFavorites=" + H("a") + "|" + H("b") + "|" + H("c") +
              "\nReplaceFavoritesTitles=" + H("r1") + "|" + H("r2") + "\n");
    cfg = zvConfig::Get();
    EXPECT_EQ(L(cfg->m_FindFavoritesTitles), "3:only||");
    EXPECT_EQ(L(cfg->m_ReplaceFavorites), "2:|");
}

TEST_F(ListsRemoteRows, EmptyToolTextsKeepTheirPlace)
{
    zvConfig* cfg = zvConfig::Get();
    cfg->m_Tools_Name = List({"Build", "Lint"});
    cfg->m_Cmd = List({"make", "lint %f"});
    cfg->m_Dir = List({"/src", ""});
    cfg->m_SaveFiles = List({"0", "2"});
    cfg = Reopen();
    EXPECT_EQ(L(cfg->m_Dir), "2:/src| ");
    EXPECT_EQ(L(cfg->m_Tools_Name), "2:Build|Lint");
    EXPECT_EQ(L(cfg->m_SaveFiles), "2:0|2");
}

TEST_F(ListsRemoteRows, StoredAddressesLoseTheirPassword)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"sftp://bob:s3cret@host/home/bob/a.txt", "sftp://bob@host/home/bob/a.txt"},
        {"ftp://bob:p@ss:w@host:21/x", "ftp://bob@host:21/x"},
        {"ftp://bob@host/x", "ftp://bob@host/x"},
        {"sftp://host:22/x@y", "sftp://host:22/x@y"},
        {"/home/bob/a:b@c.txt", "/home/bob/a:b@c.txt"},
        {"C\xC3\xA9*", "C\xC3\xA9*"},
    };
    zvConfig* cfg = zvConfig::Get();
    for (const Case& c : cases) {
        cfg->m_RecentRemoteFiles.Add(W(c.in));
        cfg->m_FavoriteFiles.Add(W(c.in));
        cfg->m_FileList.Add(W(c.in));
        cfg->m_RecentFileList.Add(W(c.in));
    }
    cfg = Reopen();
    for (const wxArrayString* list :
         {&cfg->m_RecentRemoteFiles, &cfg->m_FavoriteFiles, &cfg->m_FileList, &cfg->m_RecentFileList}) {
        ASSERT_EQ(list->size(), std::size(cases));
        for (size_t i = 0; i < list->size(); ++i)
            EXPECT_EQ((*list)[i], W(cases[i].out)) << cases[i].in;
    }
    const std::string both = zvtest::ReadFile(MainFile()) + zvtest::ReadFile(VolatileFile());
    EXPECT_EQ(both.find(H("s3cret")), std::string::npos);
}

// ---- the external sort's options -------------------------------------------

TEST(SortFileSettingsText, ParsesByFixedRules)
{
    struct Case {
        const char* what;
        std::string text;
        std::function<bool(const SortFileSettings&)> check;
    };
    const std::string flags13 = "1|true|4|true|true|true|true|true|true|" + H(",") + "|true|" + H("en_US") + "|false";
    const Case cases[] = {
        {"empty text keeps the defaults", "", [](const SortFileSettings& s) { return s == SortFileSettings(); }},
        {"thirteen tokens set the global options only", flags13,
         [](const SortFileSettings& s) {
             return s.scope == 1 && s.order == 4 && s.ignoreLeadingBlanks && s.delimiter == "," &&
                    s.locale == "en_US" && !s.wholeLine && s.keys[0] == SortFileKey() && !s.outputToNewFile;
         }},
        {"FALSE in capitals is false, 0 is true", "0|FALSE|0|0",
         [](const SortFileSettings& s) { return !s.mergeResults && s.removeDuplicates; }},
        {"an empty flag token is true", "0||0", [](const SortFileSettings& s) { return s.mergeResults; }},
        {"choices out of range read as 0", "7|false|-1|" + std::string(10, '|') + "||||||9",
         [](const SortFileSettings& s) { return s.scope == 0 && s.order == 0 && s.keys[0].type == 0; }},
        {"a number with trailing text reads its digits", "1x|false|3abc",
         [](const SortFileSettings& s) { return s.scope == 1 && s.order == 3; }},
        {"malformed hex decodes by the hex rules", "0|false|0|false|false|false|false|false|true|6",
         [](const SortFileSettings& s) { return s.useDelimiter && s.delimiter.empty(); }},
    };
    for (const Case& c : cases) {
        SortFileSettings s;
        s.Parse(W(c.text));
        EXPECT_TRUE(c.check(s)) << c.what;
    }
}

TEST(SortFileSettingsText, WritesFortyTwoTokensThatReadBack)
{
    SortFileSettings s;
    const wxString key = "|||||false|false|0";
    EXPECT_EQ(s.ToText(), "0|false|0|false|false|false|false|false|false||false|43|true" + key + key + key + key +
                              "|false");
    s.keys[2].endChar = W("12");
    s.keys[2].type = 2;
    s.locale = W("fr|FR:x");
    SortFileSettings back;
    back.Parse(s.ToText() + "|extra|tokens");
    EXPECT_EQ(back, s);
    EXPECT_EQ(zv_settings::SplitStored(s.ToText(), '|').size(), 42u);
}

TEST_F(ListsRemoteRows, UnchangedSortOptionsKeepTheirStoredText)
{
    // A short, older form reads as a full record and is left as stored.
    const std::string shortForm = "Sort File Settings=1|true|2\n";
    WriteVolatile(shortForm);
    zvConfig* cfg = zvConfig::Get();
    EXPECT_EQ(cfg->m_sortFileSettings.order, 2);
    zvConfig::DeleteInstance();
    EXPECT_NE(zvtest::ReadFile(VolatileFile()).find(shortForm), std::string::npos);

    cfg = zvConfig::Get();
    cfg->m_sortFileSettings.order = 1;
    cfg = Reopen();
    EXPECT_EQ(cfg->m_sortFileSettings.order, 1);
    EXPECT_EQ(cfg->m_sortFileSettings.scope, 1);
    EXPECT_TRUE(cfg->m_sortFileSettings.mergeResults);

    // Back to the defaults while the file holds a value: the defaults are
    // written, as for any typed setting.
    cfg->m_sortFileSettings = SortFileSettings();
    cfg = Reopen();
    EXPECT_EQ(cfg->m_sortFileSettings, SortFileSettings());
}

// Callers that still write a key straight into the file are not undone by
// the save, unless the member changed as well.
TEST_F(ListsRemoteRows, ValuesWrittenStraightIntoTheFileSurviveTheSave)
{
    zvConfig* cfg = zvConfig::Get();
    cfg->WriteValue("Settings", "Active Project2", H("/w/two.zvp"), false);
    cfg->WriteValue("Settings", "Sort File Settings", "1", true);
    cfg->WriteValue("Settings", "Active Project4", H("/w/file.zvp"), false);
    cfg->m_ActiveProject4 = W("/w/member.zvp");
    ASSERT_TRUE(cfg->SaveToDisk());
    // A second save in the same run must not bring the old values back.
    cfg->m_ActiveProject2 = wxString();
    ASSERT_TRUE(cfg->SaveToDisk());
    cfg = Reopen();
    EXPECT_EQ(cfg->m_ActiveProject2, "");
    EXPECT_EQ(cfg->m_sortFileSettings.scope, 1);
    EXPECT_EQ(cfg->m_ActiveProject4, "/w/member.zvp");
}

TEST_F(ListsRemoteRows, MissingVolatileFileStillReadsTheMainFile)
{
    WriteMain("RecentRemoteFiles=" + H("r") + "\nFileManager=" + H("Custom...") + "\nFileManagerCmd=" +
              H("thunar") + "\n[Tools]\nName=" + H("T") + "\n");
    zvConfig* cfg = zvConfig::Get();
    EXPECT_EQ(L(cfg->m_RecentRemoteFiles), "0:");  // lives in the volatile file
    EXPECT_EQ(cfg->m_FileManager, "Custom...");
    EXPECT_EQ(cfg->m_FileManagerCmd, "thunar");
    EXPECT_EQ(L(cfg->m_Tools_Name), "1:T");
    EXPECT_TRUE(cfg->m_DisplayLineNumbers);
}

} // namespace
