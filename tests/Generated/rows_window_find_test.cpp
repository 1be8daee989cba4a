// Window state, find in files, search behaviour and output, and spell checker
// settings, loaded and saved by the real store over real files: defaults of a
// first start, which file each key is read from, the one-byte caret
// character, the ranges that sizes and counts are kept in, the bounds on
// search texts, and that every row survives a save and a load unchanged.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Generated/zvConfig.h"
#include "SettingsTestKit.h"
#include "TestEnv.h"

namespace {

class WindowFindSettings : public zvtest::SettingsFilesTest {
protected:
    // Fresh object over the given file contents ("" leaves a file absent).
    zvConfig* LoadFrom(const std::string& mainText, const std::string& volatileText)
    {
        zvConfig::DeleteInstance();
        if (!mainText.empty())
            zvtest::WriteFile(MainFile(), "[Settings]\nConfig Version=5\n" + mainText);
        if (!volatileText.empty())
            zvtest::WriteFile(VolatileFile(), "[Settings]\nConfig Version=5\n" + volatileText);
        return zvConfig::Get();
    }
};

wxString B(bool v) { return v ? "true" : "false"; }
wxString I(int64_t v) { return wxString::Format("%lld", static_cast<long long>(v)); }
wxString R(const SettingRect& r) { return wxString::Format("%d|%d|%d|%d", r.x, r.y, r.width, r.height); }

std::string Hex(const std::string& text)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// A key as the INI file writes it: blanks escaped.
std::string Key(const std::string& key)
{
    std::string out;
    for (char c : key)
        out += c == ' ' ? std::string("\\ ") : std::string(1, c);
    return out;
}

struct Expected {
    const char* what;
    std::function<wxString(const zvConfig&)> actual;
    wxString value;
};

TEST_F(WindowFindSettings, FirstStartGetsTheStatedDefaults)
{
    const wxString header = wxString(wxS('-'), 40) + "\\nFind '$F' in '$P':";
    const std::vector<Expected> cases = {
        {"ListLinesLineColWidth", [](const zvConfig& c) { return I(c.m_ListLinesLineColWidth); }, "50"},
        {"ListLinesStringColWidth", [](const zvConfig& c) { return I(c.m_ListLinesStringColWidth); }, "300"},
        {"Detect UTF-8 String", [](const zvConfig& c) { return B(c.m_DetectUTF8String); }, "true"},
        {"nOutWindows", [](const zvConfig& c) { return I(c.m_NOutWindows); }, "1"},
        {"ActiveOut", [](const zvConfig& c) { return B(c.m_ActiveOut); }, "true"},
        {"MainWndCount", [](const zvConfig& c) { return I(c.m_MainWndCount); }, "1"},
        {"State", [](const zvConfig& c) { return R(c.m_State); }, "-1|-1|-1|-1"},
        {"State9", [](const zvConfig& c) { return R(c.m_State9); }, "-1|-1|-1|-1"},
        {"StartMaximized", [](const zvConfig& c) { return B(c.m_StartMaximized); }, "false"},
        {"FIF Options Collapsed", [](const zvConfig& c) { return B(c.m_FIFOptionsCollapsed); }, "true"},
        {"FIF Regex Type", [](const zvConfig& c) { return I(c.m_FIFRegexType); }, "1"},
        {"FIF Where", [](const zvConfig& c) { return I(c.m_FIFWhere); }, "0"},
        {"FIF Recursive", [](const zvConfig& c) { return B(c.m_FIFRecursive); }, "false"},
        {"FIF File Encoding", [](const zvConfig& c) { return I(c.m_FIFFileEncoding); }, "120"},
        {"RIF Recursive", [](const zvConfig& c) { return B(c.m_RIFRecursive); }, "true"},
        {"RIF List Changed Files", [](const zvConfig& c) { return B(c.m_RIFListChangedFiles); }, "true"},
        {"RIF File Encoding", [](const zvConfig& c) { return I(c.m_RIFFileEncoding); }, "120"},
        {"AllowRewind", [](const zvConfig& c) { return B(c.m_AllowRewind); }, "true"},
        {"ResetHighlightAll", [](const zvConfig& c) { return B(c.m_ResetHighlightAll); }, "true"},
        {"ResetMode", [](const zvConfig& c) { return B(c.m_ResetMode); }, "false"},
        {"Caret Char", [](const zvConfig& c) { return I(c.m_CaretChar); }, "94"},
        {"Header", [](const zvConfig& c) { return B(c.m_Header); }, "true"},
        {"Header String", [](const zvConfig& c) { return c.m_HeaderString; }, header},
        {"Found String", [](const zvConfig& c) { return c.m_FoundString; }, "$P($L): $S"},
        {"Summary String", [](const zvConfig& c) { return c.m_SummaryString; }, "Found '$F' $C time(s)."},
        {"TotalSum String", [](const zvConfig& c) { return c.m_TotalSumString; },
         "Search complete, found '$F' $C time(s). ($N file(s))."},
        {"Dictionary", [](const zvConfig& c) { return c.m_Dictionary; }, ""},
        {"SuggestionMode", [](const zvConfig& c) { return c.m_SuggestionMode; }, "normal"},
        {"Encoding", [](const zvConfig& c) { return c.m_Encoding; }, "iso8859-1"},
        {"Ignore", [](const zvConfig& c) { return I(c.m_Ignore); }, "1"},
        {"SuggestionsMaxCount", [](const zvConfig& c) { return I(c.m_SuggestionsMaxCount); }, "-1"},
    };
    zvConfig* cfg = zvConfig::Get();
    ASSERT_NE(cfg, nullptr);
    for (const auto& c : cases)
        EXPECT_EQ(c.actual(*cfg), c.value) << c.what;
}

// The header template holds a backslash and an "n", not a line break, and a
// first start writes none of the defaults.
TEST_F(WindowFindSettings, DefaultsAreNotWrittenBack)
{
    zvConfig* cfg = zvConfig::Get();
    ASSERT_TRUE(cfg->SaveToDisk());
    const std::string mainText = zvtest::ReadFile(MainFile());
    const std::string volText = zvtest::ReadFile(VolatileFile());
    for (const char* key : {"Header String", "Caret Char", "ListLinesLineColWidth", "SuggestionMode", "Ignore"})
        EXPECT_EQ(mainText.find(Key(key)), std::string::npos) << key;
    for (const char* key : {"MainWndCount", "State", "FIF ", "RIF "})
        EXPECT_EQ(volText.find(Key(key)), std::string::npos) << key;
}

TEST_F(WindowFindSettings, EachKeyIsReadFromItsOwnFileAndSection)
{
    // find-in-files keys and window state only from the volatile file; the
    // dictionary name only from "Settings"
    zvConfig* cfg = LoadFrom("MainWndCount=4\n"
                             "[Find/Replace]\nFIF Recursive=true\nFIF Where=3\n"
                             "[SpellChecker]\nDictionary=6465\n",
                             "[Find/Replace]\nRIF Where=4\n");
    EXPECT_EQ(cfg->m_MainWndCount, 1);
    EXPECT_FALSE(cfg->m_FIFRecursive);
    EXPECT_EQ(cfg->m_FIFWhere, 0);
    EXPECT_EQ(cfg->m_RIFWhere, 4);
    EXPECT_EQ(cfg->m_Dictionary, "");

    cfg = LoadFrom("Dictionary=64655F4445\n[Find/Replace]\nAllowRewind=false\n[Find Out Format]\nSummary=false\n",
                   "MainWndCount=3\nState2=10|20|300\n");
    EXPECT_EQ(cfg->m_Dictionary, "de_DE");
    EXPECT_FALSE(cfg->m_AllowRewind);
    EXPECT_FALSE(cfg->m_Summary);
    EXPECT_EQ(cfg->m_MainWndCount, 3);
    EXPECT_EQ(R(cfg->m_State2), "10|20|300|0") << "a missing part reads as 0";
}

TEST_F(WindowFindSettings, CaretCharIsOneByteFromHexText)
{
    struct Case { const char* stored; int expected; };
    const Case cases[] = {
        {"0x5e", 94}, {"5e", 94}, {"  5E", 94}, {"0X5E", 94}, {"5eZZ", 94},
        // no hexadecimal number, or none within a byte: the default
        {"0x15e", 94}, {"", 94}, {"zz", 94}, {"-1", 94}, {"0x7c", 124}, {"0", 0},
    };
    for (const Case& c : cases) {
        zvConfig* cfg = LoadFrom(std::string("[Find/Replace]\nCaret Char=") + c.stored + "\n", "");
        EXPECT_EQ(cfg->m_CaretChar, c.expected) << "stored \"" << c.stored << "\"";
    }

    zvConfig* cfg = LoadFrom("\n", "");  // a file without the key
    cfg->m_CaretChar = '|';
    ASSERT_TRUE(cfg->SaveToDisk());
    EXPECT_NE(zvtest::ReadFile(MainFile()).find(Key("Caret Char") + "=0x7c"), std::string::npos);
}

TEST_F(WindowFindSettings, SizesAndCountsAreKeptInRange)
{
    struct Case {
        const char* key;
        const char* stored;
        int32_t expected;
        bool isVolatile;
        std::function<int32_t(const zvConfig&)> member;
    };
    auto lineCol = [](const zvConfig& c) { return c.m_ListLinesLineColWidth; };
    auto textCol = [](const zvConfig& c) { return c.m_ListLinesStringColWidth; };
    auto windows = [](const zvConfig& c) { return c.m_MainWndCount; };
    auto page = [](const zvConfig& c) { return c.m_LastConfigPage; };
    auto subPage = [](const zvConfig& c) { return c.m_LastConfigSubPage; };
    const std::vector<Case> cases = {
        {"ListLinesLineColWidth", "-5", 10, false, lineCol},
        {"ListLinesLineColWidth", "3", 10, false, lineCol},
        {"ListLinesLineColWidth", "10", 10, false, lineCol},
        {"ListLinesLineColWidth", "120", 120, false, lineCol},
        {"ListLinesLineColWidth", "2000000000", 32767, false, lineCol},
        {"ListLinesStringColWidth", "0", 10, false, textCol},
        {"ListLinesStringColWidth", "640", 640, false, textCol},
        // start-up reads every count outside 0..10 as ten windows
        {"MainWndCount", "25", 10, true, windows},
        {"MainWndCount", "-1", 10, true, windows},
        {"MainWndCount", "10", 10, true, windows},
        {"MainWndCount", "0", 0, true, windows},
        {"MainWndCount", "3", 3, true, windows},
        {"LastConfigPage", "-2", 0, true, page},
        {"LastConfigPage", "7", 7, true, page},
        {"LastConfigSubPage", "-1", 0, true, subPage},
    };
    for (const Case& c : cases) {
        const std::string line = std::string(c.key) + "=" + c.stored + "\n";
        zvConfig* cfg = c.isVolatile ? LoadFrom("", line) : LoadFrom(line, "");
        EXPECT_EQ(c.member(*cfg), c.expected) << c.key << " stored " << c.stored;
    }

    // a value set out of range while the program runs is stored in range
    zvConfig* cfg = LoadFrom("", "");
    cfg->m_ListLinesLineColWidth = -40;
    cfg->m_MainWndCount = 12;
    ASSERT_TRUE(cfg->SaveToDisk());
    EXPECT_NE(zvtest::ReadFile(MainFile()).find("ListLinesLineColWidth=10\n"), std::string::npos);
    EXPECT_NE(zvtest::ReadFile(VolatileFile()).find("MainWndCount=10\n"), std::string::npos);
}

// Spell checker values that its own code limits are loaded as stored.
TEST_F(WindowFindSettings, SpellCheckerNumbersLoadAsStored)
{
    zvConfig* cfg = LoadFrom("[SpellChecker]\nIgnore=25\nFilter=9\nSuggestionsMaxCount=-7\n", "");
    EXPECT_EQ(cfg->m_Ignore, 25);
    EXPECT_EQ(cfg->m_Filter, 9);
    EXPECT_EQ(cfg->m_SuggestionsMaxCount, -7);
}

std::string StoredList(const std::vector<std::string>& items)
{
    std::string text;
    for (size_t i = 0; i < items.size(); ++i)
        text += (i ? "|" : "") + Hex(items[i]);
    return text;
}

TEST_F(WindowFindSettings, SearchHistoriesAreBoundedWhenLoaded)
{
    const std::string huge(5000, 'x');
    std::vector<std::string> sixty, many;
    for (int i = 0; i < 60; ++i)
        sixty.push_back("s" + std::to_string(i));
    for (int i = 0; i < 150; ++i)
        many.push_back(i == 1 ? huge : "m" + std::to_string(i));

    zvConfig* cfg = LoadFrom("", "[Find/Replace]\nFind What History=" + StoredList(sixty) +
                                     "\nQuick Find History=" + StoredList(many) +
                                     "\nFIF Directory History=" + StoredList({"/a", huge, "/b"}) +
                                     "\nFind What=" + Hex(huge) + "\nReplace With=" + Hex("short") + "\n");
    // a list longer than the dialog keeps loads whole
    ASSERT_EQ(cfg->m_FindWhatHistory.size(), 60u);
    EXPECT_EQ(cfg->m_FindWhatHistory[59], "s59");
    // over-long items go, and a history is cut after a hundred items
    ASSERT_EQ(cfg->m_QuickFindHistory.size(), 100u);
    EXPECT_EQ(cfg->m_QuickFindHistory[0], "m0");
    EXPECT_EQ(cfg->m_QuickFindHistory[1], "m2");
    EXPECT_EQ(cfg->m_QuickFindHistory[99], "m100");
    EXPECT_EQ(wxJoin(cfg->m_FIFDirectoryHistory, ','), "/a,/b");
    EXPECT_TRUE(cfg->m_FindWhat.empty());
    EXPECT_EQ(cfg->m_ReplaceWith, "short");
}

TEST_F(WindowFindSettings, HugeSearchTextsNeverReachTheVolatileFile)
{
    zvConfig* cfg = LoadFrom("", "");
    const wxString huge(wxS('y'), 1000000);
    cfg->m_FindWhat = huge;
    cfg->m_HexReplaceWith = huge;
    cfg->m_ReplaceWithHistory.Add("keep");
    cfg->m_ReplaceWithHistory.Add(huge);
    cfg->m_HexFindWhatHistory.Add(huge);
    cfg->m_FIFFileTypeHistory.Add("*.txt");
    cfg->m_FIFFileTypeHistory.Add("");
    ASSERT_TRUE(cfg->SaveToDisk());
    const std::string volText = zvtest::ReadFile(VolatileFile());
    EXPECT_LT(volText.size(), 10000u);
    EXPECT_NE(volText.find(Key("Replace With History") + "=" + Hex("keep") + "\n"), std::string::npos);
    // an empty last item would not come back from the stored list form
    EXPECT_NE(volText.find(Key("FIF File Type History") + "=" + Hex("*.txt") + "\n"), std::string::npos);

    cfg = LoadFrom("", "");
    EXPECT_EQ(wxJoin(cfg->m_ReplaceWithHistory, ','), "keep");
    EXPECT_TRUE(cfg->m_HexFindWhatHistory.empty());
}

// Every row of this group, set to a value other than its default, is stored,
// loaded back as set, and stored again byte for byte the same.
struct NonDefault {
    static void Set(bool& m, bool def) { m = !def; }
    static void Set(int32_t& m, int32_t def) { m = def + 7; }
    static void Set(uint8_t& m, uint8_t) { m = '~'; }
    static void Set(wxString& m, const wxString& def) { m = def + wxString::FromUTF8(" \xC3\xA9|:x"); }
    static void Set(wxArrayString& m, const wxArrayString&)
    {
        m.clear();
        m.Add(wxString::FromUTF8("\xC3\xA9 one"));
        m.Add("two|three");
    }
    static void Set(SettingRect& m, const SettingRect&) { m = SettingRect{-3, 20, 640, 480}; }
};

bool Same(const SettingRect& a, const SettingRect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
template <class T>
bool Same(const T& a, const T& b)
{
    return a == b;
}
bool Same(const wxArrayString& a, const wxArrayString& b)
{
    return wxJoin(a, '\n', 0) == wxJoin(b, '\n', 0) && a.size() == b.size();
}

// The members of this group's rows, to hold the values set.
struct WindowFindValues {
#define ZV_SETTING(kind, member, section, key, def, aux1, aux2, file) ZV_SETTING_TYPE_##kind member{};
#include "Generated/rows/window_find.def"
#undef ZV_SETTING
};

TEST_F(WindowFindSettings, EveryRowRoundTripsAtANonDefaultValue)
{
    zvConfig* cfg = LoadFrom("", "");
    WindowFindValues want;
    // each member starts at its default from a first start
#define ZV_SETTING(kind, member, section, key, def, aux1, aux2, file) \
    NonDefault::Set(cfg->member, cfg->member);                        \
    want.member = cfg->member;
#include "Generated/rows/window_find.def"
#undef ZV_SETTING
    ASSERT_TRUE(cfg->SaveToDisk());
    const std::string mainFirst = zvtest::ReadFile(MainFile());
    const std::string volFirst = zvtest::ReadFile(VolatileFile());

    zvConfig::DeleteInstance();
    zvConfig* again = zvConfig::Get();
#define ZV_SETTING(kind, member, section, key, def, aux1, aux2, file) \
    EXPECT_TRUE(Same(again->member, want.member)) << section << "/" << key;
#include "Generated/rows/window_find.def"
#undef ZV_SETTING
    ASSERT_TRUE(again->SaveToDisk());
    EXPECT_EQ(zvtest::ReadFile(MainFile()), mainFirst);
    EXPECT_EQ(zvtest::ReadFile(VolatileFile()), volFirst);
}

} // namespace
