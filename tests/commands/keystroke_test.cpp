// Keystroke texts: reading, writing and the round trip between the two.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include <wx/defs.h>
#include <wx/filename.h>
#include <wx/translation.h>

#include "TestEnv.h"

#include "commands/zvKeyStroke.h"
#include "mo_support.h"

namespace
{

struct Stroke
{
    bool ok = false;
    bool alt = false, ctrl = false, shift = false, meta = false;
    int32_t key = 0;
};

Stroke Parse(const wchar_t* text)
{
    Stroke s;
    // Outputs hold garbage on entry: the parser must clear them itself.
    s.alt = s.ctrl = s.shift = s.meta = true;
    s.key = -77;
    s.ok = ParseKeyStroke(text, &s.alt, &s.ctrl, &s.shift, &s.meta, &s.key);
    return s;
}

// How callers read a chord: the whole text gives the first keystroke; only
// when it parses, the text after the first comma gives the second.
bool ParseChord(const wxString& text, Stroke& first, Stroke& second)
{
    first = Parse(text.wc_str());
    if (!first.ok)
        return false;
    const int comma = text.Find(',');
    second = Parse(comma == wxNOT_FOUND ? nullptr : text.wc_str() + comma + 1);
    return true;
}

wxString Format(const Stroke& s)
{
    return FormatKeyStroke(s.alt, s.ctrl, s.shift, s.meta, s.key);
}

std::string Describe(const Stroke& s)
{
    return std::string(s.ok ? "ok" : "fail") + (s.alt ? " alt" : "") + (s.ctrl ? " ctrl" : "") +
           (s.shift ? " shift" : "") + (s.meta ? " meta" : "") + " key=" + std::to_string(s.key);
}

struct ParseCase
{
    const wchar_t* text;
    bool ok;
    bool alt, ctrl, shift, meta;
    int32_t key;
};

// alt ctrl shift meta, key
const ParseCase kParseCases[] = {
    {L"Ctrl+Shift+F3", true, 0, 1, 1, 0, WXK_F3},
    {L"ctrl+shift+f3", true, 0, 1, 1, 0, WXK_F3},
    {L"Shift + Ctrl + F3", true, 0, 1, 1, 0, WXK_F3},
    {L"Ctrl+A", true, 0, 1, 0, 0, 'A'},
    {L"Ctrl+a", false, 0, 1, 0, 0, 0},
    {L"Cmd+Q", true, 0, 1, 0, 0, 'Q'},
    {L"Alt+Shift+D", true, 1, 0, 1, 0, 'D'},
    {L"Alt+B", true, 1, 0, 0, 0, 'B'},
    {L"Ctrl+Shift+Right", true, 0, 1, 1, 0, WXK_RIGHT},
    {L"Ctrl + Shift + RIGHT ARROW", true, 0, 1, 1, 0, WXK_RIGHT},
    {L"LEFT ARROW", true, 0, 0, 0, 0, WXK_LEFT},
    {L"Alt+UP ARROW", true, 1, 0, 0, 0, WXK_UP},
    {L"DOWN ARROW", true, 0, 0, 0, 0, WXK_DOWN},
    // The replacement is case-sensitive: the words run together and name no key.
    {L"Ctrl+Right Arrow", false, 0, 1, 0, 0, 0},
    {L"Ctrl++", true, 0, 1, 0, 0, '+'},
    {L"+", true, 0, 0, 0, 0, '+'},
    {L"Ctrl +", false, 0, 1, 0, 0, 0},
    {L"Ctrl+,,", true, 0, 1, 0, 0, ','},
    {L",,", true, 0, 0, 0, 0, ','},
    // A lone comma ends the keystroke, so nothing follows the "+".
    {L"Ctrl+,", false, 0, 1, 0, 0, 0},
    {L",", false, 0, 0, 0, 0, 0},
    {L"Ctrl+,X", false, 0, 1, 0, 0, 0},
    {L"Ctrl+", false, 0, 1, 0, 0, 0},
    {L"Ctrl", false, 0, 1, 0, 0, 0},
    {L"Ctrl+Alt", false, 1, 1, 0, 0, 0},
    {L"", false, 0, 0, 0, 0, 0},
    {L"   ", false, 0, 0, 0, 0, 0},
    {L"\t\n", false, 0, 0, 0, 0, 0},
    {L"\tAlt+B", true, 1, 0, 0, 0, 'B'},
    {L"Ctrl+X,Ctrl+C", true, 0, 1, 0, 0, 'X'},
    {L"Ctrl+X,K", true, 0, 1, 0, 0, 'X'},
    {L"Ctrl+X,", true, 0, 1, 0, 0, 'X'},
    // Reading stops at the first key name.
    {L"F1+Ctrl", true, 0, 0, 0, 0, WXK_F1},
    {L"Start", true, 0, 0, 0, 0, WXK_START},
    {L"KP_Add", true, 0, 0, 0, 0, WXK_NUMPAD_ADD},
    {L"NumAdd", true, 0, 0, 0, 0, WXK_NUMPAD_ADD},
    {L"Prev", true, 0, 0, 0, 0, WXK_PAGEUP},
    {L"PGUP", true, 0, 0, 0, 0, WXK_PAGEUP},
    {L"Next", true, 0, 0, 0, 0, WXK_PAGEDOWN},
    {L"Esc", true, 0, 0, 0, 0, WXK_ESCAPE},
    {L"Enter", true, 0, 0, 0, 0, WXK_RETURN},
    {L"Ctrl+Space", true, 0, 1, 0, 0, ' '},
    {L"Shift+Del", true, 0, 0, 1, 0, WXK_DELETE},
    {L"Num-", true, 0, 0, 0, 0, WXK_NUMPAD_SUBTRACT},
    {L"Ctrl+F24", true, 0, 1, 0, 0, WXK_F24},
    {L"Ctrl+F25", false, 0, 1, 0, 0, 0},
    // Reading never sets the fourth modifier: "Cmd" is "Ctrl", and twice is once.
    {L"Ctrl+Ctrl+X", true, 0, 1, 0, 0, 'X'},
    {L"Ctrl+Cmd+Up", true, 0, 1, 0, 0, WXK_UP},
    {L"Cmd++", true, 0, 1, 0, 0, '+'},
    {L"Alt+\\", true, 1, 0, 0, 0, '\\'},
    // A longer word that names no key binds nothing (the Mac scheme's "XCtrl").
    {L"XCtrl+X", false, 0, 0, 0, 0, 0},
    {L"Ctrl+Foo", false, 0, 1, 0, 0, 0},
    // A single character that cannot be keyed is no key; the next token decides.
    {L"\u00e9+B", true, 0, 0, 0, 0, 'B'},
    {L"Ctrl+\u00e9", false, 0, 1, 0, 0, 0},
    {L"Ctrl+\U0001F600", false, 0, 1, 0, 0, 0},
    {L"Ctrl+\u00e9,", false, 0, 1, 0, 0, 0},
};

TEST(KeyStrokeParse, CaseTable)
{
    for (const ParseCase& c : kParseCases)
    {
        const Stroke got = Parse(c.text);
        Stroke want;
        want.ok = c.ok;
        want.alt = c.alt;
        want.ctrl = c.ctrl;
        want.shift = c.shift;
        want.meta = c.meta;
        want.key = c.key;
        EXPECT_EQ(Describe(want), Describe(got)) << "text \"" << wxString(c.text) << "\"";
    }
}

TEST(KeyStrokeParse, NullTextAndNullOutputs)
{
    EXPECT_EQ("fail key=0", Describe(Parse(nullptr)));
    // Outputs the caller does not want may be left out.
    int32_t key = 0;
    EXPECT_TRUE(ParseKeyStroke(L"Ctrl+K", nullptr, nullptr, nullptr, nullptr, &key));
    EXPECT_EQ('K', key);
    EXPECT_TRUE(ParseKeyStroke(L"Ctrl+K", nullptr, nullptr, nullptr, nullptr, nullptr));
}

TEST(KeyStrokeParse, ChordsReadBothKeystrokes)
{
    Stroke first, second;
    ASSERT_TRUE(ParseChord("Ctrl+X,Ctrl+C", first, second));
    EXPECT_EQ("ok ctrl key=88", Describe(first));
    EXPECT_EQ("ok ctrl key=67", Describe(second));

    ASSERT_TRUE(ParseChord("Ctrl+X,K", first, second));
    EXPECT_EQ("ok key=75", Describe(second));

    ASSERT_TRUE(ParseChord("Ctrl+X", first, second));
    EXPECT_EQ("fail key=0", Describe(second));  // no second keystroke

    EXPECT_FALSE(ParseChord("Ctrl+,X", first, second));
}

TEST(KeyStrokeParse, HostileTextsNeverCrash)
{
    const wxString pluses(wxUniChar('+'), 10000);
    const wxString commas(wxUniChar(','), 10000);
    wxString words, mixed;
    for (int i = 0; i < 5000; ++i)
        words += "Ctrl+";
    for (int i = 0; i < 3000; ++i)
        mixed += "+,\t ,+";
    const wxString blanks = wxString(' ', 5000) + "RIGHT ARROW" + wxString(' ', 5000);
    for (const wxString& t : {pluses, commas, words, blanks, mixed})
    {
        Stroke s = Parse(t.wc_str());
        (void)s;
    }
    EXPECT_EQ("ok key=43", Describe(Parse(pluses.wc_str())));
    EXPECT_EQ("ok key=44", Describe(Parse(commas.wc_str())));
    EXPECT_EQ("fail ctrl key=0", Describe(Parse(words.wc_str())));
    EXPECT_EQ("ok key=316", Describe(Parse(blanks.wc_str())));

    // Every single character, alone and after a modifier.
    for (int32_t ch = 1; ch < 0x3000; ++ch)
    {
        const wxString one(static_cast<wxChar>(ch));
        Stroke a = Parse(one.wc_str());
        Stroke b = Parse(("Alt+" + one).wc_str());
        if (IsKeyableCharacter(ch) && ch != ' ' && ch != ',')
        {
            EXPECT_TRUE(a.ok) << ch;
            EXPECT_TRUE(b.ok && b.alt && b.key == ch) << ch;
        }
        if (ch >= 'a' && ch <= 'z')
        {
            EXPECT_FALSE(b.ok) << ch;
        }
    }
}

struct FormatCase
{
    bool alt, ctrl, shift, meta;
    int32_t key;
    const char* text;
};

const FormatCase kFormatCases[] = {
    {1, 1, 1, 0, WXK_F3, "Ctrl+Shift+Alt+F3"},
    {1, 0, 1, 0, 'D', "Shift+Alt+D"},
    {0, 1, 0, 0, 'X', "Ctrl+X"},
    {0, 1, 0, 1, 'X', "Ctrl+Ctrl+X"},
    {0, 0, 0, 0, '{', "{"},
    // Keys whose plain character would not read back are written so they do.
    {0, 1, 0, 0, '+', "Ctrl++"},
    {0, 0, 0, 0, '+', "+"},
    {0, 1, 0, 0, WXK_NUMPAD_ADD, "Ctrl+KP_Add"},
    {0, 1, 0, 0, ' ', "Ctrl+Space"},
    {0, 1, 0, 0, ',', "Ctrl+,,"},
    {0, 0, 0, 0, ',', ",,"},
    {0, 0, 0, 0, WXK_PAGEUP, "PAGEUP"},
    {0, 0, 0, 0, WXK_PAGEDOWN, "PAGEDOWN"},
    {0, 0, 0, 0, WXK_INSERT, "Ins"},
    {0, 0, 0, 0, WXK_RETURN, "Return"},
    {0, 0, 0, 0, WXK_NUMPAD5, "KP_5"},
    {0, 0, 0, 0, WXK_NUMPAD_SUBTRACT, "KP_Subtract"},
    {0, 0, 0, 0, WXK_SNAPSHOT, "SnapShot"},
    {0, 0, 0, 0, WXK_WINDOWS_LEFT, "Start"},
    {0, 0, 1, 0, WXK_RIGHT, "Shift+RIGHT"},
    // No text: lower-case codes, codes without an entry, no key.
    {0, 1, 0, 0, 'a', ""},
    {0, 1, 0, 0, WXK_CLEAR, ""},
    {0, 1, 0, 0, WXK_DECIMAL, ""},
    {0, 1, 0, 0, 0, ""},
    {0, 1, 0, 0, -5, ""},
    {0, 0, 0, 0, 0x2000, ""},
};

TEST(KeyStrokeFormat, CaseTable)
{
    for (const FormatCase& c : kFormatCases)
    {
        EXPECT_EQ(wxString(c.text), FormatKeyStroke(c.alt, c.ctrl, c.shift, c.meta, c.key))
            << "key " << c.key;
    }
}

// Every key that has a text reads back as the same keystroke, with every
// combination of modifiers.
TEST(KeyStrokeRoundTrip, EveryKeyWithEveryModifierSet)
{
    std::set<int32_t> codes;
    for (const KeyNameEntry& e : KeyNameTable)
        codes.insert(e.keyCode);
    for (int32_t ch = 0x20; ch <= 0x7E; ++ch)
        if (IsKeyableCharacter(ch))
            codes.insert(ch);
    // Written "Start" like the start key, whose name comes first: this one
    // key cannot come back from its text.
    codes.erase(WXK_WINDOWS_LEFT);
    // The modifier keys read as modifiers; the filter never binds them alone.
    codes.erase(WXK_SHIFT);
    codes.erase(WXK_ALT);
    codes.erase(WXK_CONTROL);

    int checked = 0;
    for (int32_t code : codes)
    {
        for (int mods = 0; mods < 16; ++mods)
        {
            Stroke s;
            s.ok = true;
            s.alt = mods & 1;
            s.ctrl = mods & 2;
            s.shift = mods & 4;
            s.meta = mods & 8;
            s.key = code;
            if (s.meta)
                continue;  // written as a second control word, which reads as one
            const wxString text = Format(s);
            ASSERT_FALSE(text.empty()) << code;
            const Stroke back = Parse(text.wc_str());
            EXPECT_EQ(Describe(s), Describe(back)) << "text \"" << text << "\"";
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

TEST(KeyStrokeRoundTrip, ChordsJoinedWithCommaAndBlank)
{
    const Stroke chords[][2] = {
        {{true, false, true, false, false, 'X'}, {true, false, true, false, false, 'C'}},
        {{true, false, true, false, false, 'X'}, {true, false, false, false, false, 'K'}},
        {{true, false, true, false, false, 'X'}, {true, false, true, false, false, ','}},
        {{true, true, false, true, false, WXK_F5}, {true, false, false, false, false, WXK_HOME}},
        {{true, false, true, false, false, 'X'}, {true, false, false, false, false, '+'}},
        {{true, false, true, false, false, 'X'}, {true, false, true, false, false, ' '}},
    };
    for (const auto& c : chords)
    {
        const wxString text = Format(c[0]) + ", " + Format(c[1]);
        Stroke first, second;
        ASSERT_TRUE(ParseChord(text, first, second)) << text;
        EXPECT_EQ(Describe(c[0]), Describe(first)) << text;
        EXPECT_EQ(Describe(c[1]), Describe(second)) << text;
    }
    EXPECT_EQ(wxString("Ctrl+X, Ctrl+C"), Format(chords[0][0]) + ", " + Format(chords[0][1]));
}

TEST(KeyNameTable, Shape)
{
    EXPECT_EQ(148u, kKeyNameCount);
    EXPECT_STREQ(L"KP_0", KeyNameTable[0].name);
    EXPECT_STREQ(L"Num-", KeyNameTable[kKeyNameCount - 1].name);
    for (const KeyNameEntry& e : KeyNameTable)
    {
        ASSERT_NE(nullptr, e.name);
        EXPECT_GT(e.keyCode, 0) << wxString(e.name);
    }
}

class TranslatedKeyNames : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wxFileName::Mkdir(wxString(dir.path() + "/de/LC_MESSAGES"), wxS_DIR_DEFAULT,
                          wxPATH_MKDIR_FULL);
        zvtest::WriteFile(dir.path() + "/de/LC_MESSAGES/zvxkeys.mo",
                          MoFile({{"Ctrl", "Strg"},
                                  {"Shift", "Umschalt"},
                                  {"RIGHT ARROW", "PFEIL RECHTS"},
                                  {"RIGHT", "RECHTS"}}));
        auto* translations = new wxTranslations;
        wxTranslations::Set(translations);
        translations->SetLanguage("de");
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(wxString(dir.path()));
        ASSERT_TRUE(translations->AddCatalog("zvxkeys"));
        ASSERT_EQ(wxString("Strg"), wxGetTranslation("Ctrl"));
    }
    void TearDown() override { wxTranslations::Set(nullptr); }

    zvtest::TempDir dir;
};

TEST_F(TranslatedKeyNames, ReadInTheLanguageAndInEnglish)
{
    EXPECT_EQ("ok ctrl shift key=316", Describe(Parse(L"Strg + Umschalt + PFEIL RECHTS")));
    EXPECT_EQ("ok ctrl shift key=316", Describe(Parse(L"strg+umschalt+rechts")));
    EXPECT_EQ("ok ctrl key=88", Describe(Parse(L"Strg+X")));
    // The default shortcuts are English texts, and so is what formatting writes.
    EXPECT_EQ("ok ctrl shift key=316", Describe(Parse(L"Ctrl+Shift+RIGHT ARROW")));
    const Stroke s{true, false, true, true, false, WXK_F3};
    EXPECT_EQ(wxString("Ctrl+Shift+F3"), Format(s));
    EXPECT_EQ(Describe(s), Describe(Parse(Format(s).wc_str())));
}

} // namespace
