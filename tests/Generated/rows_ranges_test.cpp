// Numbers a hand-edited settings file may hold: a text without a number, a
// number beyond 32 bits or outside its row's range is never used as given.
// The row gets its default or a bound, one log record says which key, what
// was found and what is used, and the next save stores the repaired value.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Generated/zvConfig.h"
#include "SettingsTestKit.h"
#include "TestEnv.h"
#include "common/Log.h"

namespace {

class SettingsRanges : public zvtest::SettingsFilesTest {
protected:
    void SetUp() override
    {
        SettingsFilesTest::SetUp();
        logs_ = dir_.file("logs");
    }
    void TearDown() override
    {
        SettingsFilesTest::TearDown();
        qrl_util::LogReset();
    }

    // A fresh store over these file bodies, with an empty log.
    zvConfig* Load(const std::string& mainBody, const std::string& volatileBody = std::string())
    {
        zvConfig::DeleteInstance();
        zvtest::WriteFile(MainFile(), "[Settings]\nConfig Version=5\n" + mainBody);
        zvtest::WriteFile(VolatileFile(), "[Settings]\nConfig Version=5\n" + volatileBody);
        EXPECT_TRUE(qrl_util::LogSetUpIn(wxString::FromUTF8(logs_.c_str())));
        return zvConfig::Get();
    }

    // The log records about one key.
    std::vector<std::string> Records(const std::string& section, const std::string& key) const
    {
        std::vector<std::string> found;
        std::istringstream in(zvtest::ReadFile(logs_ + "/application.log"));
        const std::string name = "Setting \"" + section + "/" + key + "\"";
        for (std::string line; std::getline(in, line);)
            if (line.find(name) != std::string::npos)
                found.push_back(line);
        return found;
    }

    std::string logs_;
};

std::string Body(const std::string& section, const std::string& key, const std::string& text)
{
    return (section == "Settings" ? std::string() : "[" + section + "]\n") + key + "=" + text + "\n";
}

std::string R(const SettingRect& r)
{
    return std::to_string(r.x) + "|" + std::to_string(r.y) + "|" + std::to_string(r.width) + "|" +
           std::to_string(r.height);
}

struct Damaged {
    const char* section;
    const char* key;
    bool isVolatile;
    const char* stored;
    std::string expected;  // the member after the load, as text
    bool logged;
    std::function<std::string(const zvConfig&)> member;
};

std::string I(int64_t v) { return std::to_string(v); }

TEST_F(SettingsRanges, DamagedNumbersGiveTheDefaultOrABoundWithOneRecord)
{
    auto hex = [](const zvConfig& c) { return I(c.m_HexColumns); };
    auto maxCols = [](const zvConfig& c) { return I(c.m_MaxColumns); };
    auto base64 = [](const zvConfig& c) { return I(c.m_Base64EncodeWidth); };
    auto pageHeight = [](const zvConfig& c) { return I(c.m_PageHeight); };
    auto autoSave = [](const zvConfig& c) { return I(c.m_AutoSaveTime); };
    auto recent = [](const zvConfig& c) { return I(c.m_MaxRecentFilesCount); };
    auto eol = [](const zvConfig& c) { return I(c.m_DefaultEOL); };
    auto tempMode = [](const zvConfig& c) { return I(c.m_TempFileForEdit); };
    auto json = [](const zvConfig& c) { return I(c.m_JsonAutoParseThreshold); };
    auto cursor = [](const zvConfig& c) { return I(c.m_CursorType); };
    auto mapFont = [](const zvConfig& c) { return I(c.m_DocumentMapFontSize); };
    auto windows = [](const zvConfig& c) { return I(c.m_MainWndCount); };
    auto delay = [](const zvConfig& c) { return I(c.m_MultiKeyMapDelay); };
    auto findX = [](const zvConfig& c) { return I(c.m_FindDialogPositionX); };
    auto caret = [](const zvConfig& c) { return I(c.m_CaretChar); };
    auto pageBreak = [](const zvConfig& c) { return I(c.m_PageBreakChar); };
    auto encoding = [](const zvConfig& c) { return I(c.m_DefaultFileEncoding); };
    auto state = [](const zvConfig& c) { return R(c.m_State); };
    auto theme = [](const zvConfig& c) { return R(c.m_ThemeManagerDialogPosition); };

    const std::vector<Damaged> cases = {
        // not a number, empty, beyond 32 bits: the default
        {"Settings", "Hex Columns", false, "abc", "16", true, hex},
        {"Settings", "Hex Columns", false, "", "16", true, hex},
        {"Settings", "Hex Columns", false, "-", "16", true, hex},
        {"Settings", "Hex Columns", false, "4294967312", "16", true, hex},  // 2^32 + 16: no cut-off bits
        {"Settings", "Hex Columns", false, "99999999999999999999999", "16", true, hex},
        {"Settings", "Json AutoParse Threshold", false, "abc", "200", true, json},
        {"Settings", "Default EOL", false, "LF", "1", true, eol},
        // a row without a range still never reads a non-number as 0
        {"Settings", "Cursor Type", false, "block", "0", true, cursor},
        {"Settings", "Cursor Type", false, "12", "12", false, cursor},
        // huge, negative, zero where zero divides: the row's rule
        {"Settings", "Hex Columns", false, "99999999", "16", true, hex},
        {"Settings", "Hex Columns", false, "0", "16", true, hex},
        {"Settings", "Hex Columns", false, "-8", "16", true, hex},
        {"Settings", "Hex Columns", false, " +32", "32", false, hex},
        {"Settings", "Max Columns", false, "0", "4096", true, maxCols},
        {"Settings", "Max Columns", false, "2147483647", "2147483647", false, maxCols},
        {"Settings", "Base64 Encode Width", false, "0", "76", true, base64},
        {"Print Settings", "Page Height", false, "0", "1", true, pageHeight},
        {"Settings", "AutoSaveTime", false, "100000", "1440", true, autoSave},
        {"Settings", "AutoSaveTime", false, "-5", "1", true, autoSave},
        {"Settings", "Max Recent Files Count", false, "999", "25", true, recent},
        {"Settings", "Default EOL", false, "3", "1", true, eol},
        {"Settings", "Temp File For Edit", false, "7", "0", true, tempMode},
        {"Settings", "Temp File For Edit", false, "2", "2", false, tempMode},
        {"Settings", "Json AutoParse Threshold", false, "-1", "0", true, json},
        {"Settings", "Document Map Font Size", false, "100000", "100", true, mapFont},
        {"Settings", "MultiKeyMapDelay", false, "-500", "0", true, delay},
        {"Settings", "MainWndCount", true, "-1", "10", true, windows},
        {"Settings", "MainWndCount", true, "x", "1", true, windows},
        {"Find/Replace", "Find Dialog Position X", true, "2000000", "32767", true, findX},
        // bytes: hexadecimal within 0..255
        {"Find/Replace", "Caret Char", false, "zz", "94", true, caret},
        {"Find/Replace", "Caret Char", false, "100", "94", true, caret},
        {"Find/Replace", "Caret Char", false, "-1", "94", true, caret},
        {"Find/Replace", "Caret Char", false, "7c", "124", false, caret},
        {"Print Settings", "Page Break Char", false, "", "12", true, pageBreak},
        // encoding ids: 0 keeps meaning the default, any 32-bit number is kept
        {"Settings", "Default File Encoding", false, "utf8", "4", true, encoding},
        {"Settings", "Default File Encoding", false, "99999999999", "4", true, encoding},
        {"Settings", "Default File Encoding", false, "0", "4", false, encoding},
        {"Settings", "Default File Encoding", false, "-1", "4294967295", false, encoding},
        // window rectangles: numbers within the window coordinates
        {"Settings", "State", true, "1|2|-50|300", "-1|-1|-1|-1", true, state},
        {"Settings", "State", true, "1|2|99999|300", "-1|-1|-1|-1", true, state},
        {"Settings", "State", true, "-2147483648|2|300|300", "-1|-1|-1|-1", true, state},
        {"Settings", "State", true, "1|2|wide|300", "-1|-1|-1|-1", true, state},
        {"Settings", "State", true, "", "-1|-1|-1|-1", true, state},
        {"Settings", "State", true, "10|20|300", "10|20|300|0", false, state},
        {"Settings", "State", true, "-40|-20|-1|-1", "-40|-20|-1|-1", false, state},
        {"Settings", "Theme Manager Dialog Position", true, "5|6|70000|8", "-1|-1|-1|-1", true, theme},
    };
    for (const Damaged& c : cases) {
        const std::string body = Body(c.section, c.key, c.stored);
        zvConfig* cfg = c.isVolatile ? Load("", body) : Load(body);
        const std::string what = std::string(c.key) + "=\"" + c.stored + "\"";
        EXPECT_EQ(c.member(*cfg), c.expected) << what;
        EXPECT_EQ(Records(c.section, c.key).size(), c.logged ? 1u : 0u) << what;
    }
}

TEST_F(SettingsRanges, TheRecordNamesTheKeyWhatWasFoundAndWhatIsUsed)
{
    Load("Hex Columns=99999999\nTab Stop Value=abc\nMax Columns=seven\n");
    const std::vector<std::string> hex = Records("Settings", "Hex Columns");
    ASSERT_EQ(hex.size(), 1u);
    EXPECT_NE(hex[0].find("\"Settings/Hex Columns\" in zvx.conf: \"99999999\" is outside 1..1024; 16 is used"),
              std::string::npos)
        << hex[0];
    const std::vector<std::string> cols = Records("Settings", "Max Columns");
    ASSERT_EQ(cols.size(), 1u);
    EXPECT_NE(cols[0].find("\"seven\" is not a number; 4096 is used"), std::string::npos) << cols[0];
    // a key without a row is nobody's number
    EXPECT_TRUE(Records("Settings", "Tab Stop Value").empty());
}

// The save stores the repaired value in place of the damaged one; every
// other line stays as it was.
TEST_F(SettingsRanges, TheSaveStoresTheRepairedValueAndNothingElse)
{
    const std::string head = "[Settings]\nConfig Version=5\n";
    const std::string before = head +
                               "Hex Columns=99999999\n"
                               "Max Columns=2000\n"
                               "Some Key Of Another Version=abc\n"
                               "Base64 Encode Width=0\n"
                               "AutoSaveTime=5\n";
    zvtest::WriteFile(MainFile(), before);
    zvtest::WriteFile(VolatileFile(), head + "MainWndCount=-3\nState=1|2|-50|300\nState1=10|20|300|400\n");
    zvConfig::Get();
    zvConfig::DeleteInstance();  // saves

    // A rewritten line takes the form the store writes: blanks escaped.
    const std::string after = zvtest::ReadFile(MainFile());
    EXPECT_EQ(after, head +
                         "Hex\\ Columns=16\n"
                         "Max Columns=2000\n"
                         "Some Key Of Another Version=abc\n"
                         "Base64\\ Encode\\ Width=76\n"
                         "AutoSaveTime=5\n");
    EXPECT_EQ(zvtest::ReadFile(VolatileFile()),
              head + "MainWndCount=10\nState=-1|-1|-1|-1\nState1=10|20|300|400\n");

    // The repaired file loads as it is and saves unchanged.
    zvConfig::Get();
    zvConfig::DeleteInstance();
    EXPECT_EQ(zvtest::ReadFile(MainFile()), after);
}

// Values set out of range while the program runs are stored in range, with
// a record each.
TEST_F(SettingsRanges, ValuesSetOutOfRangeAreStoredInRange)
{
    zvConfig* cfg = Load("");
    cfg->m_HexColumns = 5000;
    cfg->m_AutoSaveTime = 0;
    cfg->m_ThemeManagerDialogPosition = SettingRect{0, 0, -7, 100};
    ASSERT_TRUE(cfg->SaveToDisk());
    EXPECT_EQ(cfg->m_HexColumns, 16);
    EXPECT_EQ(cfg->m_AutoSaveTime, 1);
    EXPECT_EQ(cfg->m_ThemeManagerDialogPosition, (SettingRect{-1, -1, -1, -1}));
    const std::string text = zvtest::ReadFile(MainFile());
    EXPECT_EQ(text.find("Hex\\ Columns"), std::string::npos) << "the default is not written";
    EXPECT_NE(text.find("AutoSaveTime=1\n"), std::string::npos);
    EXPECT_EQ(Records("Settings", "Hex Columns").size(), 1u);
    EXPECT_EQ(Records("Settings", "AutoSaveTime").size(), 1u);
    EXPECT_EQ(Records("Settings", "Theme Manager Dialog Position").size(), 1u);
}

// A write by section and key reaches the member through the same rule.
TEST_F(SettingsRanges, AWriteByKeyIsRepairedLikeTheLoad)
{
    zvConfig* cfg = Load("");
    ASSERT_TRUE(cfg->WriteValue("Settings", "Hex Columns", "0", false));
    EXPECT_EQ(cfg->m_HexColumns, 16);
    ASSERT_TRUE(cfg->WriteValue("Settings", "Hex Columns", "64", false));
    EXPECT_EQ(cfg->m_HexColumns, 64);
    EXPECT_EQ(Records("Settings", "Hex Columns").size(), 1u);
}

// Parallel lists are padded to the longest: one absurdly long list must not
// make every other one as long.
TEST_F(SettingsRanges, ParallelListsOfAbsurdLengthAreCut)
{
    std::string items = "61";
    for (int i = 1; i < 200000; ++i)
        items += "|61";
    zvConfig* cfg = Load("[Scripting]\nName=" + items + "\nPath=62|62\n",
                         "[BookMarks]\nBookmark width=" + items + "\nBookmark show=74727565\n");
    for (const wxArrayString* list : {&cfg->m_Name, &cfg->m_HotKey, &cfg->m_Chord, &cfg->m_Desc, &cfg->m_Path,
                                      &cfg->m_UID, &cfg->m_BookmarkString, &cfg->m_BookmarkWidth,
                                      &cfg->m_BookmarkShow})
        EXPECT_EQ(list->size(), 1000u);
    EXPECT_EQ(cfg->m_Name.Last(), "a");
    EXPECT_EQ(cfg->m_Path[1], "b");
    EXPECT_EQ(cfg->m_BookmarkShow[0], "true");
    EXPECT_EQ(Records("Scripting", "Name").size(), 1u);
    EXPECT_EQ(Records("BookMarks", "Bookmark width").size(), 1u);
    EXPECT_TRUE(Records("Scripting", "Path").empty());

    // lists within the bound stay whole
    cfg = Load("[Scripting]\nName=61|62|63\n");
    EXPECT_EQ(cfg->m_Name.size(), 3u);
    EXPECT_EQ(cfg->m_UID.size(), 3u);
    EXPECT_TRUE(Records("Scripting", "Name").empty());
}

// ---- every row of the table of ranges ----------------------------------------

struct RowInfo {
    std::string kind, section, key, def;
    bool isVolatile;
};

std::map<std::string, RowInfo> RowsByMember()
{
    std::map<std::string, RowInfo> rows;
#define ZV_SETTING(kind, member, section, key, def, aux1, aux2, file) \
    rows[#member] = RowInfo{#kind, section, key, def, std::string(#file) == "Volatile"};
#include "Generated/zvConfigRows.def"
#undef ZV_SETTING
    return rows;
}

struct RangeRow {
    std::string member;
    int32_t min, max;
    std::string rule;
    std::function<int32_t(const zvConfig&)> value;
};

std::vector<RangeRow> Ranges()
{
    return {
#define ZV_RANGE(member, min, max, rule) {#member, min, max, #rule, [](const zvConfig& c) { return c.member; }},
#include "Generated/rows/ranges.def"
#undef ZV_RANGE
    };
}

TEST_F(SettingsRanges, EveryRangeHoldsItsDefaultAndKeepsItsBounds)
{
    const std::map<std::string, RowInfo> rows = RowsByMember();
    std::set<std::string> seen;
    for (const RangeRow& range : Ranges()) {
        EXPECT_TRUE(seen.insert(range.member).second) << range.member << " has two ranges; only the first counts";
        const auto it = rows.find(range.member);
        ASSERT_NE(it, rows.end()) << range.member;
        const RowInfo& row = it->second;
        ASSERT_EQ(row.kind, "Int") << range.member;
        const int32_t def = std::stoi(row.def);
        EXPECT_LE(range.min, def) << range.member;
        EXPECT_GE(range.max, def) << range.member;

        struct Probe {
            int64_t stored;
            int32_t expected;
        };
        std::vector<Probe> probes = {{range.min, range.min}, {range.max, range.max}};
        const int32_t below = range.rule == "Clamp" ? range.min : range.rule == "Max" ? range.max : def;
        const int32_t above = range.rule == "Clamp" ? range.max : range.rule == "Max" ? range.max : def;
        if (range.min > INT32_MIN)
            probes.push_back({int64_t(range.min) - 1, below});
        if (range.max < INT32_MAX)
            probes.push_back({int64_t(range.max) + 1, above});
        for (const Probe& p : probes) {
            const std::string body = Body(row.section, row.key, std::to_string(p.stored));
            const zvConfig* cfg = row.isVolatile ? Load("", body) : Load(body);
            const bool inside = p.stored >= range.min && p.stored <= range.max;
            EXPECT_EQ(range.value(*cfg), p.expected) << range.member << " stored " << p.stored;
            EXPECT_EQ(Records(row.section, row.key).size(), inside ? 0u : 1u) << range.member << " " << p.stored;
        }
    }
}

} // namespace
