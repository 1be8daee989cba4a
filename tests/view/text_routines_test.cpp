// The view's small text routines as tables: line-break scans of UTF-32
// buffers, string helpers, key code classes, the orderings of a sort and
// the word counter fed in pieces.
#include <gtest/gtest.h>

#include <wx/defs.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Generated/zvConfig.h"
#include "TestEnv.h"
#include "zvViewText.h"

namespace {

TEST(TextRoutines, BackwardScans)
{
    const std::wstring text = L"ab\ncd\r\nef";
    struct Case {
        size_t pos;
        int64_t n;
        int64_t toBreak;
    };
    const Case cases[] = {
        {1, 2, 2},  // nothing within the limit
        {4, 5, 2},  // back over 'd' and 'c' to the LF
        {2, 3, 0},  // the position holds the LF
        {8, 0, 0},  // a limit of 0
        {8, 9, 2},  // 'f', 'e', then the LF of the pair
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.toBreak, CountBackToLineBreak(text.data() + c.pos, c.n)) << c.pos;
    // Back to the LF of a CR LF pair; a lone LF does not count.
    EXPECT_EQ(2, CountBackToTerminator(text.data() + 8, 9, true, 0));
    EXPECT_EQ(5, CountBackToTerminator(text.data() + 4, 5, true, 0));  // none: the limit
    EXPECT_EQ(3, CountBackToTerminator(text.data() + 5, 4, false, L'\n'));
    EXPECT_EQ(0, CountBackToTerminator(text.data() + 2, 3, false, L'\n'));
    // The CR of a pair must lie within the limit too.
    EXPECT_EQ(1, CountBackToTerminator(text.data() + 6, 1, true, 0));
}

TEST(TextRoutines, ForwardScans)
{
    const std::wstring text = L"ab\ncd\r\nef";
    EXPECT_EQ(2, LengthUpToLineBreak(text.data(), int64_t(text.size())));
    EXPECT_EQ(3, LengthUpToLineBreak(L"abc", 3));
    EXPECT_EQ(0, LengthUpToLineBreak(L"\rx", 2));
    EXPECT_EQ(5, CountToTerminator(text.data(), int64_t(text.size()), true, 0));
    EXPECT_EQ(2, CountToTerminator(text.data(), int64_t(text.size()), false, L'\n'));
    EXPECT_EQ(4, CountToTerminator(L"abc\r", 4, true, 0));  // a CR at the end is no pair
    EXPECT_EQ(3, CountToTerminator(L"abc", 3, false, L'x'));
}

TEST(TextRoutines, ReplaceAllNeverSearchesTheInsertedText)
{
    struct Case {
        const char* text;
        const char* search;
        const char* replacement;
        const char* result;
        int64_t count;
    };
    const Case cases[] = {
        {"a^b^", "^", "^^", "a^^b^^", 2},
        {"%[ ^t]++^p", "^", "~", "%[ ~t]++~p", 2},
        {"none", "^", "~", "none", 0},
        {"x", "", "~", "x", 0},
    };
    for (const Case& c : cases) {
        wxString s = c.text;
        EXPECT_EQ(c.count, ReplaceAllInString(s, c.search, c.replacement)) << c.text;
        EXPECT_EQ(c.result, s);
    }
}

TEST(TextRoutines, SplitIntoPairsDropsAnOddLastCharacter)
{
    struct Case {
        const char* text;
        std::vector<std::string> pairs;
    };
    const Case cases[] = {{"ABCDE", {"AB", "CD"}}, {"ABCD", {"AB", "CD"}}, {"A", {}}, {"", {}}};
    for (const Case& c : cases) {
        wxArrayString out;
        SplitIntoPairs(out, c.text);
        std::vector<std::string> got;
        for (const wxString& s : out)
            got.push_back(s.ToStdString());
        EXPECT_EQ(c.pairs, got) << c.text;
    }
}

TEST(TextRoutines, ZerosBecomeSpacesOnlyWhenAllowed)
{
    zvtest::ScopedHome home;
    zvtest::TempDir dir;
    zvConfig::SetPathsForTesting(wxString::FromUTF8(dir.file("zvx.conf")));
    std::wstring text(L"a\0b\0", 4);
    zvConfig::Get()->m_AllowZeros = false;
    EXPECT_TRUE(ZerosToSpaces(text.data(), 4));
    EXPECT_EQ(std::wstring(L"a\0b\0", 4), text);
    zvConfig::Get()->m_AllowZeros = true;
    EXPECT_TRUE(ZerosToSpaces(text.data(), 3));
    EXPECT_EQ(std::wstring(L"a b\0", 4), text);
    zvConfig::DeleteInstance();
}

TEST(TextRoutines, KeyClasses)
{
    struct Nav {
        int code;
        bool is;
        int mapped;
    };
    const Nav nav[] = {{WXK_LEFT, true, 0},     {WXK_UP, true, 1},       {WXK_RIGHT, true, 2},
                       {WXK_DOWN, true, 3},     {WXK_PAGEUP, true, 0},   {WXK_PAGEDOWN, true, 1},
                       {31350, true, -1},       {31352, true, -1},       {31351, false, -1},
                       {WXK_HOME, false, -1},   {'a', false, -1}};
    for (const Nav& n : nav) {
        int mapped = 99;
        EXPECT_EQ(n.is, IsNavigationKey(n.code, &mapped)) << n.code;
        EXPECT_EQ(n.mapped, mapped) << n.code;
    }
    for (int code : {WXK_BACK, WXK_TAB, WXK_DELETE, WXK_RETURN, WXK_INSERT, WXK_ESCAPE})
        EXPECT_TRUE(IsEditingKey(code)) << code;
    EXPECT_FALSE(IsEditingKey(WXK_SPACE));
    for (int code : {WXK_SHIFT, WXK_ALT, WXK_CONTROL})
        EXPECT_TRUE(IsModifierKey(code)) << code;
    EXPECT_FALSE(IsModifierKey(WXK_TAB));
    for (int code : {WXK_END, WXK_HOME, WXK_F1, WXK_F7, WXK_F12})
        EXPECT_TRUE(IsHomeEndOrFunctionKey(code)) << code;
    EXPECT_FALSE(IsHomeEndOrFunctionKey(WXK_F13));
    EXPECT_TRUE(IsInsertBeginOrPauseKey(WXK_INSERT, true));
    EXPECT_FALSE(IsInsertBeginOrPauseKey(WXK_INSERT, false));
    EXPECT_TRUE(IsInsertBeginOrPauseKey(WXK_NUMPAD_BEGIN, false));
    EXPECT_TRUE(IsInsertBeginOrPauseKey(WXK_PAUSE, false));
    const std::pair<int, int> pad[] = {{WXK_NUMPAD_ENTER, WXK_RETURN},   {WXK_NUMPAD_INSERT, WXK_INSERT},
                                       {WXK_NUMPAD_DELETE, WXK_DELETE},  {WXK_NUMPAD_LEFT, WXK_LEFT},
                                       {WXK_NUMPAD_UP, WXK_UP},          {WXK_NUMPAD_RIGHT, WXK_RIGHT},
                                       {WXK_NUMPAD_DOWN, WXK_DOWN},      {WXK_NUMPAD_PAGEUP, WXK_PAGEUP},
                                       {WXK_NUMPAD_PAGEDOWN, WXK_PAGEDOWN}, {WXK_NUMPAD5, WXK_NUMPAD5},
                                       {'x', 'x'}};
    for (const auto& p : pad)
        EXPECT_EQ(p.second, MapNumpadKey(p.first)) << p.first;
}

TEST(TextRoutines, SortOrders)
{
    int object = 0;
    std::vector<SortEntry> entries = {{"b", nullptr}, {"B", nullptr}, {"z", &object}, {"a", nullptr},
                                      {L"\u00e9", nullptr}, {"A", &object}};
    std::vector<SortEntry> exact = entries;
    std::stable_sort(exact.begin(), exact.end(), CompareEntries);
    std::vector<wxString> got;
    for (const SortEntry& e : exact)
        got.push_back(e.text);
    EXPECT_EQ((std::vector<wxString>{"A", "z", "B", "a", "b", L"\u00e9"}), got);
    std::vector<SortEntry> noCase = entries;
    std::stable_sort(noCase.begin(), noCase.end(), CompareEntriesNoCase);
    got.clear();
    for (const SortEntry& e : noCase)
        got.push_back(e.text);
    EXPECT_EQ((std::vector<wxString>{"A", "z", "a", "b", "B", L"\u00e9"}), got);
}

TEST(TextRoutines, WordCounterCarriesItsStateAcrossPieces)
{
    const std::wstring text = L"one  two\nthree";
    for (size_t cut = 0; cut <= text.size(); ++cut) {
        WordCounter counter(L'\n');
        counter.Add(text.data(), cut);
        counter.Add(text.data() + cut, text.size() - cut);
        int64_t words = 0, lines = 0, chars = 0, nonWhite = 0;
        counter.Result(words, lines, chars, nonWhite);
        EXPECT_EQ(3, words) << cut;
        EXPECT_EQ(2, lines) << cut;
        EXPECT_EQ(14, chars) << cut;
        EXPECT_EQ(11, nonWhite) << cut;
    }
    // CR files count CR as the line break.
    WordCounter cr(L'\r');
    cr.Add(L"a\rb\n", 4);
    int64_t words = 0, lines = 0, chars = 0, nonWhite = 0;
    cr.Result(words, lines, chars, nonWhite);
    EXPECT_EQ(2, words);
    EXPECT_EQ(1, lines);
}

} // namespace
