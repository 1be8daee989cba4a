// Display, interface and automation settings over real files: what a first
// start loads and saves, every row surviving a save and a load byte for
// byte, the bounds of values used as sizes, lists that keep empty last
// items, the script lists, and values written straight into the file.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Generated/SettingValues.h"
#include "Generated/zvConfig.h"
#include "Generated/zvWebSearch.h"
#include "TestEnv.h"

namespace {

wxString W(const std::string& utf8) { return wxString::FromUTF8(utf8.c_str()); }

wxArrayString Items(std::initializer_list<const char*> items)
{
    wxArrayString out;
    for (const char* item : items)
        out.Add(wxString::FromUTF8(item));
    return out;
}

wxString HexOf(const char* text)
{
    wxString hex;
    SettingStringToHexText(wxString::FromUTF8(text), hex);
    return hex;
}

wxString ListText(const wxArrayString& list)
{
    wxString text;
    SettingStringListToText(list, text);
    return text;
}

// A row of this group as the tests see it: its place in the file and a
// way to set its member to a value other than its default.
struct DisplayRow {
    std::string kind, section, key, def;
    bool isVolatile;
    std::function<void(zvConfig&, int)> setOther;
    std::function<wxString(const zvConfig&)> text;
};

void SetOther(bool& m, int) { m = !m; }
void SetOther(int32_t& m, int n) { m = m + 3 + n % 5; }
void SetOther(wxString& m, int n) { m = wxString::Format(wxS("value %d: a|b \u00e4"), n); }
void SetOther(wxArrayString& m, int n)
{
    // three items, the last one empty: the form that loses its end
    m.clear();
    m.Add(wxString::Format(wxS("item %d"), n));
    m.Add(wxS("x|y"));
    m.Add(wxString());
}
void SetOther(SettingRect& m, int n) { m = SettingRect{n, 2, 300, 400}; }

wxString TextOf(bool m) { wxString t; SettingBoolToText(m, t); return t; }
wxString TextOf(int32_t m) { wxString t; SettingIntToText(m, t); return t; }
wxString TextOf(const wxString& m) { wxString t; SettingStringToHexText(m, t); return t; }
wxString TextOf(const wxArrayString& m) { return wxString::Format("%zu:", m.size()) + ListText(m); }
wxString TextOf(const SettingRect& m) { wxString t; SettingRectToText(m, t); return t; }

std::vector<DisplayRow> Rows()
{
    std::vector<DisplayRow> rows;
#define ZV_SETTING(kind, member, section, key, def, aux1, aux2, file)                          \
    rows.push_back({#kind, section, key, def, std::strcmp(#file, "Volatile") == 0,             \
                    [](zvConfig& c, int n) { SetOther(c.member, n); },                        \
                    [](const zvConfig& c) { return TextOf(c.member); }});
#include "Generated/rows/display.def"
#undef ZV_SETTING
    return rows;
}

class DisplaySettings : public ::testing::Test {
protected:
    void SetUp() override { zvConfig::SetPathsForTesting(W(MainFile())); }
    void TearDown() override { zvConfig::DeleteInstance(); }

    std::string MainFile() const { return dir_.file("zvx.conf"); }
    std::string VolatileFile() const { return MainFile() + "_vol"; }
    zvConfig* Open() { return zvConfig::Get(); }
    // The shutdown: save everything and write both files.
    void Close() { zvConfig::DeleteInstance(); }
    // Writes a main file of a known version holding just these entries, as
    // a hand edit or an older version leaves it; no store is open then.
    void Store(const std::vector<std::pair<const char*, wxString>>& entries, const char* section = "Settings")
    {
        Close();
        std::string text = "[Settings]\nConfig Version=5\n";
        if (std::strcmp(section, "Settings") != 0)
            text += std::string("[") + section + "]\n";
        for (const auto& e : entries)
            text += std::string(e.first) + "=" + std::string(e.second.utf8_str()) + "\n";
        zvtest::WriteFile(MainFile(), text);
    }
    // Writes what the store holds and loads both files again, as the next
    // start does.
    void Reopen()
    {
        ASSERT_TRUE(zvConfig::Get()->SaveToDisk());
        Close();
    }

    zvtest::ScopedHome home_;
    zvtest::TempDir dir_;
};

TEST_F(DisplaySettings, FirstStartLoadsDefaultsAndSavesNoneOfThem)
{
    zvConfig* c = Open();
    EXPECT_EQ(16, c->m_HexColumns);
    EXPECT_EQ(4096, c->m_MaxColumns);
    EXPECT_EQ(20, c->m_MaxClipboardHistory);
    EXPECT_EQ(500, c->m_MultiKeyMapDelay);
    EXPECT_TRUE(c->m_LargeIconsOnTheMainToolbar);
    EXPECT_TRUE(c->m_HelpOnTop);
    EXPECT_FALSE(c->m_MultipleInstances);
    EXPECT_EQ(1, c->m_SortOrder);
    EXPECT_EQ(0, c->m_ShowTooltips);
    EXPECT_EQ((SettingRect{-1, -1, -1, -1}), c->m_ThemeManagerDialogPosition);
    EXPECT_EQ(wxS("0,16777215,0,16776960,0,0,0,16777215,0,12937777,0,15461613,0,0,0,16711680,0,16640196,")
                  wxS("0,0,0,14474460,0,16119285,0,0,0,16777215,0,13882323,0,0,0,16777062"),
              c->m_Colors);
    // the four language colour lists: twenty equal items each
    const struct {
        const wxArrayString& list;
        const char* item;
    } colours[] = {
        {c->m_LanguageColors_Colors,
         "0,8421376,8421376,8421504,255,16711680,255,33023,32768,4210816,16711680,16711680,16711680"},
        {c->m_ColorsAutoBack, "1,1,1,1,1,1,1,1,1,1,1,1,1"},
        {c->m_ColorsBack, "16777215,16777215,16777215,16777215,16777215,16777215,16777215,16777215,"
                          "16777215,16777215,16777215,16777215,16777215"},
        {c->m_FontStyle, "0,0,0,0,0,0,0,0,0,0,0,0,0"},
    };
    for (const auto& list : colours) {
        ASSERT_EQ(20u, list.list.size()) << list.item;
        for (const wxString& item : list.list)
            EXPECT_EQ(wxString::FromUTF8(list.item), item);
    }
    // the web search list is the built-in twelve
    EXPECT_EQ(GetBuiltInWebSearchEntries(), c->m_887);
    EXPECT_EQ(GetBuiltInWebSearchEntries(), c->GetWebSearchList());
    // no scripts
    EXPECT_TRUE(c->m_Name.empty() && c->m_UID.empty() && c->m_Chord.empty());

    Close();
    // Nothing of this group reached either file.
    c = Open();
    for (const DisplayRow& row : Rows())
        EXPECT_EQ(wxS("absent"), c->ReadValue(W(row.section), W(row.key), wxS("absent"), row.isVolatile))
            << row.section << "/" << row.key;
}

TEST_F(DisplaySettings, EveryRowSurvivesASaveAndALoadByteForByte)
{
    const std::vector<DisplayRow> rows = Rows();
    zvConfig* c = Open();
    std::vector<wxString> expected;
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].setOther(*c, static_cast<int>(i));
        expected.push_back(rows[i].text(*c));
    }
    Close();
    const std::string mainBytes = zvtest::ReadFile(MainFile());
    const std::string volatileBytes = zvtest::ReadFile(VolatileFile());

    c = Open();
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(expected[i], rows[i].text(*c)) << rows[i].section << "/" << rows[i].key;
        // each value reached its own file and not the other one (the store
        // reads a row's key from its own file whichever file is named, so
        // the files' bytes are looked at; the INI layer writes a blank in a
        // name as "\ ")
        std::string line = "\n";
        for (const char ch : rows[i].key)
            line += ch == ' ' ? std::string("\\ ") : std::string(1, ch);
        line += "=";
        const std::string& own = rows[i].isVolatile ? volatileBytes : mainBytes;
        const std::string& other = rows[i].isVolatile ? mainBytes : volatileBytes;
        EXPECT_NE(std::string::npos, own.find(line)) << rows[i].key;
        EXPECT_EQ(std::string::npos, other.find(line)) << rows[i].key;
    }
    Close();
    EXPECT_EQ(mainBytes, zvtest::ReadFile(MainFile()));
    EXPECT_EQ(volatileBytes, zvtest::ReadFile(VolatileFile()));
}

TEST_F(DisplaySettings, NumbersUsedAsSizesAreBoundedAtLoad)
{
    const struct {
        const char* key;
        const char* stored;
        int32_t loaded;
    } cases[] = {
        {"Hex Columns", "0", 16},          {"Hex Columns", "-8", 16},
        {"Hex Columns", "1", 1},           {"Hex Columns", "1024", 1024},
        {"Hex Columns", "1025", 16},       {"Hex Columns", "abc", 16},
        {"Hex Columns", "32", 32},         {"Max Columns", "0", 4096},
        {"Max Columns", "-1", 4096},       {"Max Columns", "1", 1},
        {"Max Columns", "50000", 50000},   {"Max Clipboard History", "0", 1},
        {"Max Clipboard History", "-3", 1}, {"Max Clipboard History", "5", 5},
        {"Default EOL", "3", 1},           {"Default EOL", "-1", 1},
        {"Default EOL", "0", 0},           {"Default EOL", "2", 2},
    };
    for (const auto& t : cases) {
        Store({{t.key, t.stored}});
        zvConfig* c = Open();
        const int32_t loaded = std::strcmp(t.key, "Hex Columns") == 0   ? c->m_HexColumns
                               : std::strcmp(t.key, "Max Columns") == 0 ? c->m_MaxColumns
                               : std::strcmp(t.key, "Default EOL") == 0 ? c->m_DefaultEOL
                                                                        : c->m_MaxClipboardHistory;
        EXPECT_EQ(t.loaded, loaded) << t.key << " stored as " << t.stored;
        Close();
        // the bounded value is what the file holds from then on
        c = Open();
        wxString text = c->ReadValue("Settings", t.key, "absent", false);
        int32_t now = 0;
        SettingTextToInt(now, text);
        EXPECT_EQ(t.loaded, now) << t.key << " stored as " << t.stored << " saved as " << text;
        Close();
    }
}

TEST_F(DisplaySettings, ListsKeepTheirEmptyLastItems)
{
    // 23 HTML snippets whose last one is empty stay 23, so start-up does
    // not replace them by the built-in set.
    wxArrayString html;
    for (int i = 0; i < 22; ++i)
        html.Add(wxString::Format("<t%d>|</t%d>", i, i));
    html.Add(wxString());
    zvConfig* c = Open();
    c->m_HTMLCommands = html;
    c->m_887 = Items({"https://a.example/?q=$K", "", ""});
    Close();

    c = Open();
    EXPECT_EQ(html, c->m_HTMLCommands);
    EXPECT_EQ(Items({"https://a.example/?q=$K", "", ""}), c->m_887);
    Close();

    // a list of separators only is that many empty items
    Store({{"HTML Commands Tip", "||"}}, "HTML Toolbar");
    c = Open();
    EXPECT_EQ(Items({"", "", ""}), c->m_HTMLCommandsTip);
}

TEST_F(DisplaySettings, ScriptListsAreMadeEquallyLong)
{
    // Hand-edited lists of unequal length: every script index is valid in
    // every list, and what was stored keeps its place.
    Store({{"Name", ListText(Items({"one", "two", "three"}))},
           {"HotKey", ListText(Items({"Ctrl + A"}))},
           {"UID", ListText(Items({"31500", "60001", "31502", "31503"}))},
           {"Path", "|"}},
          "Scripting");
    zvConfig* c = Open();
    EXPECT_EQ(Items({"one", "two", "three", ""}), c->m_Name);
    EXPECT_EQ(Items({"Ctrl + A", "", "", ""}), c->m_HotKey);
    EXPECT_EQ(Items({"", "", "", ""}), c->m_Chord);
    EXPECT_EQ(Items({"", "", "", ""}), c->m_Desc);
    EXPECT_EQ(Items({"", "", "", ""}), c->m_Path);
    // old script ids move into the script command range
    EXPECT_EQ(Items({"31500", "31501", "31502", "31503"}), c->m_UID);
    // "Num of Entries" neither cuts nor pads
    EXPECT_EQ(0, c->m_NumOfEntries);
}

TEST_F(DisplaySettings, OldScriptIdsMoveOnlyWithinTheirRange)
{
    Store({{"UID", ListText(Items({"60000", "60050", "60051", "90000", "59999", "abc", "60000x"}))}},
          "Scripting");
    zvConfig* c = Open();
    EXPECT_EQ(Items({"31500", "31550", "60051", "90000", "59999", "abc", "31500"}), c->m_UID);
    Close();
    // a second load after the save changes nothing more
    c = Open();
    EXPECT_EQ(Items({"31500", "31550", "60051", "90000", "59999", "abc", "31500"}), c->m_UID);
}

TEST_F(DisplaySettings, StoredListFormsOfOlderVersions)
{
    // one stored language colour item fills twenty; two stay two
    Store({{"Font Style", HexOf("1,2,3")}, {"Colors Back", HexOf("4") + "|" + HexOf("5")}}, "Language Colors");
    zvConfig* c = Open();
    ASSERT_EQ(20u, c->m_FontStyle.size());
    EXPECT_EQ(wxS("1,2,3"), c->m_FontStyle[19]);
    EXPECT_EQ(Items({"4", "5"}), c->m_ColorsBack);
    Close();

    // ten web searches are completed with the two newer built-in ones
    wxArrayString ten = GetBuiltInWebSearchEntries();
    ten.RemoveAt(10, 2);
    ten[0] = wxS("https://mine.example/?q=$K");
    Store({{"887", ListText(ten)}}, "Web Search");
    c = Open();
    ASSERT_EQ(12u, c->m_887.size());
    EXPECT_EQ(wxS("https://mine.example/?q=$K"), c->m_887[0]);
    EXPECT_EQ(GetBuiltInWebSearchEntries()[11], c->m_887[11]);
    Close();

    // an empty stored list stays empty
    Store({{"887", ""}}, "Web Search");
    c = Open();
    EXPECT_TRUE(c->m_887.empty());
}

TEST_F(DisplaySettings, OnlyTheTextFalseMakesTheToolbarIconsSmall)
{
    const struct {
        const char* stored;
        bool large;
    } cases[] = {{"FALSE", false}, {"false", false}, {"0", true}, {"no", true}, {"", true}};
    for (const auto& t : cases) {
        Store({{"Large Icons on the Main Toolbar", t.stored}});
        EXPECT_EQ(t.large, Open()->m_LargeIconsOnTheMainToolbar) << t.stored;
        Close();
    }
}

TEST_F(DisplaySettings, ThemeManagerRectangleLivesInTheVolatileFileOnly)
{
    zvConfig* c = Open();
    // A write that names the main file still lands in the row's own file.
    c->WriteValue("Settings", "Theme Manager Dialog Position", "5|6|7|8", false);
    EXPECT_EQ((SettingRect{5, 6, 7, 8}), c->m_ThemeManagerDialogPosition);
    Reopen();
    c = Open();
    EXPECT_EQ((SettingRect{5, 6, 7, 8}), c->m_ThemeManagerDialogPosition);
    EXPECT_EQ(std::string::npos, zvtest::ReadFile(dir_.file("zvx.conf")).find("Theme\\ Manager"));
    c->m_ThemeManagerDialogPosition = SettingRect{10, 20, 300, 200};
    Close();
    c = Open();
    EXPECT_EQ(wxS("10|20|300|200"), c->ReadValue("Settings", "Theme Manager Dialog Position", "", true));
    EXPECT_EQ((SettingRect{10, 20, 300, 200}), c->m_ThemeManagerDialogPosition);
}

TEST_F(DisplaySettings, AValueWrittenStraightIntoTheFileIsKeptBySave)
{
    // The main frame writes its colours into the file, not the member.
    zvConfig* c = Open();
    c->WriteString(wxS("1,2,3"), "Settings", "Colors", wxEmptyString, wxEmptyString, wxEmptyString, false);
    Close();
    c = Open();
    EXPECT_EQ(wxS("1,2,3"), c->m_Colors);

    // Again after a save while the program runs.
    ASSERT_TRUE(c->SaveToDisk());
    c->WriteString(wxS("4,5"), "Settings", "Colors", wxEmptyString, wxEmptyString, wxEmptyString, false);
    Close();
    c = Open();
    EXPECT_EQ(wxS("4,5"), c->m_Colors);

    // When the member changed as well, the member wins.
    c->WriteValue("Settings", "Hex Columns", "8", false);
    c->m_HexColumns = 24;
    Close();
    EXPECT_EQ(24, Open()->m_HexColumns);
}

} // namespace
