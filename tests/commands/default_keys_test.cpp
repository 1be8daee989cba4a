// Default key bindings of the five schemes: the table, its agreement with the
// command table, collisions, and the bindings they give a key map.
#include <gtest/gtest.h>

#include <cwchar>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include <wx/defs.h>

#include "Generated/zvConfig.h"
#include "TestEnv.h"
#include "commands/zvCommandIds.h"
#include "commands/zvCommandTable.h"
#include "commands/zvKeyMap.h"
#include "commands/zvKeyStroke.h"
#include "keymap_support.h"

using namespace kmtest;

namespace {

const char* const kSchemeNames[kKeyMapSchemeCount] = {"GNOME", "KDE", "Windows", "Emacs", "Mac"};

TEST(DefaultKeyBindings, RowsAndTheirEnds)
{
    int32_t id = -5;
    const wchar_t* text = L"kept";
    for (int32_t row : {964, -1, 1 << 30}) {
        EXPECT_FALSE(GetDefaultKeyBinding(row, id, text, 0)) << row;
        EXPECT_EQ(-5, id);
        EXPECT_STREQ(L"kept", text);
    }
    for (int32_t scheme = 0; scheme < kKeyMapSchemeCount; ++scheme) {
        ASSERT_TRUE(GetDefaultKeyBinding(0, id, text, scheme));
        EXPECT_EQ(29999, id);
        EXPECT_STREQ(L" ", text);
        ASSERT_TRUE(GetDefaultKeyBinding(963, id, text, scheme));
        EXPECT_EQ(33000, id);
        EXPECT_STREQ(L" ", text);
    }
    ASSERT_TRUE(GetDefaultKeyBinding(16, id, text, kSchemeEmacs));
    EXPECT_EQ(ID_APP_EXIT, id);
    EXPECT_STREQ(L"Ctrl+X,Ctrl+C", text);

    // A scheme outside the table never leaves the text unset.
    for (int32_t scheme : {-1, 5, 99}) {
        text = L"stale";
        ASSERT_TRUE(GetDefaultKeyBinding(16, id, text, scheme));
        EXPECT_EQ(ID_APP_EXIT, id);
        EXPECT_STREQ(L" ", text);
    }

    EXPECT_FALSE(GetResourceStringRow(964, 0, id, text));
    ASSERT_TRUE(GetResourceStringRow(16, kSchemeMac, id, text));
    EXPECT_STREQ(L"Cmd+Q", text);
    EXPECT_STREQ(L"File.Exit", ResourceStringTable[16].path);
}

// The three copies of the default keys come from one source; check anyway
// that they agree row by row, and that no text is null or empty.
TEST(DefaultKeyBindings, AgreeWithTheCommandTable)
{
    BuildCommandTable();
    const CommandTable& table = GetCommandTable();
    ASSERT_EQ(size_t(kCommandRowCount), table.size());
    for (int32_t row = 0; row < kCommandRowCount; ++row) {
        const CommandEntry& e = table[size_t(row)];
        for (int32_t s = 0; s < kKeyMapSchemeCount; ++s) {
            int32_t id = 0, rid = 0;
            const wchar_t* text = nullptr;
            const wchar_t* rtext = nullptr;
            ASSERT_TRUE(GetDefaultKeyBinding(row, id, text, s));
            ASSERT_TRUE(GetResourceStringRow(row, s, rid, rtext));
            ASSERT_NE(nullptr, text);
            EXPECT_NE(0, text[0]) << e.identifier;
            EXPECT_EQ(e.id, id) << e.identifier;
            EXPECT_EQ(e.id, rid) << e.identifier;
            EXPECT_EQ(e.shortcuts[s], wxString(text)) << e.identifier;
            EXPECT_STREQ(text, rtext) << e.identifier;
        }
    }
}

struct Keys {
    bool ok = false;
    KeyStroke first, second;
};

KeyStroke Stroke(const wchar_t* text, bool& ok)
{
    bool alt = false, ctrl = false, shift = false, meta = false;
    int32_t code = 0;
    ok = ParseKeyStroke(text, &alt, &ctrl, &shift, &meta, &code);
    return ok ? K((alt ? ALT : NONE) | (ctrl ? CTRL : NONE) | (shift ? SHIFT : NONE) | (meta ? META : NONE),
                  code)
              : KeyStroke();
}

// A text read the way the key-mapping loader reads it.
Keys Read(const wchar_t* text)
{
    Keys k;
    k.first = Stroke(text, k.ok);
    if (k.ok) {
        if (const wchar_t* comma = std::wcschr(text, L',')) {
            bool ok2 = false;
            k.second = Stroke(comma + 1, ok2);
        }
    }
    return k;
}

std::string Show(const KeyStroke& k)
{
    std::ostringstream os;
    os << k;
    return os.str();
}

using Chord = std::pair<std::string, std::string>;

// Every keystroke and chord of a scheme runs one command: no two rows of
// different commands share keys, and no single keystroke is also the first
// key of a chord (the chord could never be typed).
TEST(DefaultKeyBindings, NoSchemeBindsOneKeyToTwoCommands)
{
    BuildCommandTable();
    const CommandTable& table = GetCommandTable();
    for (int32_t s = 0; s < kKeyMapSchemeCount; ++s) {
        std::map<Chord, std::pair<int32_t, wxString>> bound;
        std::map<std::string, wxString> singles, chordStarts;
        for (const CommandEntry& e : table) {
            const Keys k = Read(e.shortcuts[s].wc_str());
            if (!k.ok)
                continue;
            const Chord c{Show(k.first), Show(k.second)};
            const auto it = bound.find(c);
            if (it != bound.end()) {
                EXPECT_EQ(it->second.first, e.id)
                    << kSchemeNames[s] << ": " << e.identifier << " \"" << e.shortcuts[s]
                    << "\" is already bound to " << it->second.second;
            } else {
                bound.emplace(c, std::make_pair(e.id, e.identifier));
            }
            (k.second.keyCode ? chordStarts : singles).emplace(c.first, e.identifier);
        }
        for (const auto& start : chordStarts) {
            const auto it = singles.find(start.first);
            EXPECT_TRUE(it == singles.end())
                << kSchemeNames[s] << ": chord of " << start.second << " begins with the key of "
                << it->second;
        }
    }
}

// The texts that bind nothing: blanks, the Mac scheme's "XCtrl" words (a
// longer word that names no key), "Ctrl+" and "Ctrl+,".
TEST(DefaultKeyBindings, TextsThatBindNothing)
{
    BuildCommandTable();
    int xctrl = 0;
    std::multiset<std::string> others;
    for (const CommandEntry& e : GetCommandTable()) {
        for (int32_t s = 0; s < kKeyMapSchemeCount; ++s) {
            const wxString& text = e.shortcuts[s];
            if (text == " " || Read(text.wc_str()).ok)
                continue;
            if (text.StartsWith("XCtrl+"))
                ++xctrl;
            else
                others.insert(std::string(kSchemeNames[s]) + " " + e.identifier.ToStdString() +
                              " " + text.ToStdString());
        }
    }
    EXPECT_EQ(55, xctrl);
    const std::multiset<std::string> expected = {
        "GNOME CG_ID_VIEW_XMLMANAGER Ctrl+", "KDE CG_ID_VIEW_XMLMANAGER Ctrl+",
        "Windows CG_ID_VIEW_XMLMANAGER Ctrl+", "Emacs CG_ID_VIEW_XMLMANAGER Ctrl+",
        "Mac ID_ZVXOPTIONS Ctrl+,"};
    EXPECT_EQ(expected, others);
}

class DefaultKeyMaps : public ::testing::Test {
protected:
    void SetUp() override { zvConfig::SetPathsForTesting(wxString(dir_.file("zvx.conf"))); }
    void TearDown() override { zvConfig::DeleteInstance(); }

    zvtest::ScopedHome home_;
    zvtest::TempDir dir_;
};

TEST_F(DefaultKeyMaps, EachSchemeBindsItsIntendedCommands)
{
    const KeyStroke none;
    const KeyStroke ctrlX = K(CTRL, 'X');
    struct Expect {
        KeyStroke first, second;
        int32_t command;  // 0: nothing is bound
    };
    const struct {
        int32_t scheme;
        std::vector<Expect> keys;
    } cases[] = {
        {kSchemeGnome,
         {{K(CTRL, 'N'), none, ID_FILE_NEW},
          {K(CTRL, 'O'), none, ID_FILE_OPEN},
          {K(CTRL, 'S'), none, ID_FILE_SAVE},
          {K(ALT, WXK_F3), none, ID_FIND},
          {K(CTRL, 'F'), none, ID_QUICK_FIND},
          {ctrlX, K(CTRL, 'S'), 0},
          {K(CTRL, 'C'), none, ID_EDIT_COPY},
          {K(CTRL, WXK_INSERT), none, ID_EDIT_COPY},
          {K(SHIFT, WXK_DELETE), none, ID_EDIT_CUT},
          {K(CTRL | SHIFT, 'H'), none, ID_HEX_EDIT},
          {K(CTRL | SHIFT, 'B'), none, ID_MATCHBRACE},
          {K(CTRL | SHIFT, 'N'), none, ID_FILE_NEW_WINDOW},
          {K(CTRL | ALT, WXK_UP), none, ID_TBGIT_PUSH},
          {K(CTRL | SHIFT, WXK_NUMPAD_ADD), none, ID_COLLAPSE_ALL},
          {K(ALT, '\\'), none, ID_SPLIT_VERTICAL},
          {K(CTRL, 'Q'), none, ID_APP_EXIT}}},
        {kSchemeKde,
         {{K(CTRL, WXK_INSERT), none, ID_EDIT_COPY},
          {K(CTRL | SHIFT, 'H'), none, ID_HEX_EDIT},
          {K(CTRL | SHIFT, 'B'), none, ID_MATCHBRACE},
          {K(CTRL, 'R'), none, ID_REPLACE}}},
        {kSchemeWindows,
         {{K(CTRL, 'Q'), none, ID_APP_EXIT},
          {K(CTRL, WXK_F4), none, ID_FILE_CLOSE},
          {K(CTRL, 'S'), none, ID_FILE_SAVE},
          {K(CTRL | SHIFT, 'O'), none, 0},
          {K(CTRL, 'H'), none, ID_HEX_EDIT},
          {K(CTRL | SHIFT, 'H'), none, ID_VIEW_GITBRANCHMANAGER},
          {K(CTRL | SHIFT, 'N'), none, ID_FILE_NEW_WINDOW},
          {K(CTRL, WXK_INSERT), none, 0},
          {K(ALT, '\\'), none, ID_SPLIT_VERTICAL}}},
        {kSchemeEmacs,
         {{ctrlX, K(CTRL, 'C'), ID_APP_EXIT},
          {ctrlX, K(NONE, 'K'), ID_FILE_CLOSE},
          {ctrlX, K(CTRL, 'S'), ID_FILE_SAVE},
          {ctrlX, K(CTRL, 'F'), ID_FILE_OPEN},
          {K(CTRL, 'S'), none, ID_INCREMENTAL_SEARCH},  // not save
          {K(CTRL, 'N'), none, ID_FILE_NEW},
          {ctrlX, none, 0},
          {K(CTRL, 'W'), none, ID_EDIT_CUT},
          {K(ALT | SHIFT, 'C'), none, ID_COLUMN_MODE},
          {K(CTRL | SHIFT, 'H'), none, ID_HEX_EDIT},
          {K(CTRL | SHIFT, 'N'), none, ID_FILE_NEW_WINDOW}}},
        {kSchemeMac,
         {{K(CTRL, 'Q'), none, ID_APP_EXIT},  // "Cmd" is the Ctrl key here
          {K(CTRL | SHIFT, 'G'), none, ID_FIND_PREV},
          {K(CTRL, WXK_F3), none, ID_FIND},
          {K(CTRL | SHIFT, 'H'), none, ID_HEX_EDIT},
          {K(CTRL | SHIFT, 'M'), none, ID_MACRO_PLAY},
          {K(CTRL | SHIFT, 'N'), none, ID_FILE_NEW_WINDOW},
          {K(CTRL, WXK_UP), none, ID_TOP_OF_FILE},
          {K(CTRL, WXK_DOWN), none, ID_END_OF_FILE},
          {K(CTRL, '+'), none, ID_COLLAPSE_ALL},
          {K(CTRL, '|'), none, ID_COLUMN_CENTERJUSTIFY},
          {K(CTRL, ','), none, 0},
          {K(NONE, 'X'), none, 0},  // no "XCtrl" text takes the plain X key
          {K(CTRL, 'V'), none, ID_EDIT_PASTE},
          {K(ALT, '\\'), none, ID_SPLIT_VERTICAL}}},
    };
    for (const auto& c : cases) {
        KeyMapTable table;
        ASSERT_TRUE(LoadKeyMapping(table, false, true, c.scheme)) << c.scheme;
        for (const Expect& e : c.keys) {
            const _wxKeyCommand* b = table.FindByKeys(e.first, &e.second);
            EXPECT_EQ(e.command, b ? b->command : 0)
                << kSchemeNames[c.scheme] << " keys " << e.first << e.second;
        }
        for (const Row& r : Rows(table)) {
            EXPECT_NE(0, r.command);
            EXPECT_NE(0, r.first.keyCode);
            EXPECT_EQ(0, r.first.meta);  // defaults never use the fourth modifier
        }
    }
}

} // namespace
