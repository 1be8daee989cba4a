#include "common/wxRESearch.h"
#include "common/zvList.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>

namespace {

struct Found {
    int ok;
    int start;
    int end;
};

Found SearchIn(wxRESearch& re, const std::wstring& text, int start = 0, int end = -1)
{
    wxCharIndex index(text.c_str(), text.size());
    if (end < 0)
        end = static_cast<int>(text.size());
    const int ok = re.Search(index, start, end);
    return {ok, re.GetGroupStart(0), re.GetGroupEnd(0)};
}

std::wstring Compile(wxRESearch& re, const std::wstring& pattern, bool cs, bool posix = false)
{
    const wchar_t* err = re.Compile(pattern.c_str(), static_cast<int>(pattern.size()), cs, posix);
    return err ? err : L"";
}

// The project scan's form of a wildcard: anchored, "*" any run, "?" one character.
std::wstring WildcardToExpression(const std::wstring& wild)
{
    std::wstring out = L"^";
    for (wchar_t c : wild) {
        switch (c) {
        case L'*': out += L".*"; break;
        case L'?': out += L"."; break;
        case L'.': case L'[': case L']': case L'\\': case L'^': case L'$': case L'+':
            out += L'\\';
            out += c;
            break;
        default: out += c;
        }
    }
    return out + L"$";
}

TEST(RegexSearch, PatternTable)
{
    struct Case {
        const wchar_t* pattern;
        bool cs;
        bool posix;
        const wchar_t* text;
        int ok, start, end;
    } cases[] = {
        {L"abc", false, false, L"xxABC", 1, 2, 5},
        {L"abc", true, false, L"xxABC", 0, -1, -1},
        {L"\\A", false, false, L"aA", 1, 1, 2},
        {L"\\A", true, false, L"a", 0, -1, -1},
        {L"^a", true, false, L"ba", 0, -1, -1},
        {L"^b", true, false, L"ba", 1, 0, 1},
        {L"a^", true, false, L"xa^", 1, 1, 3},
        {L"a$", true, false, L"aab", 0, -1, -1},
        {L"a$", true, false, L"baa", 1, 2, 3},
        {L"$a", true, false, L"x$a", 1, 1, 3},
        {L"[]a]", true, false, L"x]", 1, 1, 2},
        {L"[]a]", true, false, L"xa", 1, 1, 2},
        {L"[^-]", true, false, L"--q", 1, 2, 3},
        {L"[^-]", true, false, L"---", 0, -1, -1},
        {L"[a-]", true, false, L"x-", 1, 1, 2},
        {L"[z-a]", true, false, L"abcz", 1, 3, 4},
        {L"[z-a]", true, false, L"abc", 0, -1, -1},
        {L"[a-c]+", false, false, L"xAbCd", 1, 1, 4},
        {L"[\\t]", true, false, L"a\tb", 1, 1, 2},
        {L"x+", true, false, L"xxx", 1, 0, 3},
        {L"a**", true, false, L"baa", 1, 0, 0},
        {L"ba*", true, false, L"baaac", 1, 0, 4},
        {L".*c", true, false, L"abcabc", 1, 0, 6},
        {L"\\(a\\)\\1", true, false, L"xaa", 1, 1, 3},
        {L"(a)\\1", true, true, L"xaa", 1, 1, 3},
        {L"(a)", true, false, L"(a)", 1, 0, 3},
        {L"\\(a\\)", true, true, L"(a)", 1, 0, 3},
        {L"$", true, false, L"abc", 1, 3, 3},
        {L"\\<a", true, false, L"ba a", 1, 3, 4},
        {L"\\<a", true, false, L"ab", 1, 0, 1},
        {L"\\<-", true, false, L"a - b", 0, -1, -1},
        {L"b\\>", true, false, L"bb b", 1, 1, 2},
        {L"\\n", true, false, L"a\nb", 1, 1, 2},
        // characters above 255 are told apart from those sharing their low byte
        {L"\u0141", true, false, L"A\u0141", 1, 1, 2},
        {L"[\u0141]", true, false, L"A", 0, -1, -1},
        {L"[\u0141]", false, false, L"xA\u0141", 1, 2, 3},
        {L"[\u0100-\u01ff]", true, false, L"A\u0150", 1, 1, 2},
        {L"[^\u0150]", true, false, L"\u0150P", 1, 1, 2},
        {L"[^a]", true, false, L"a\u4e2d", 1, 1, 2},
        {L"[^\u4e2d]", true, false, L"\u4e2d-", 1, 1, 2},
        {L"\u4e2d*x", true, false, L"\u4e2d\u4e2d-x", 1, 3, 4},
        {L"[\U0001F600-\U0001F64F]+", true, false, L"ok\U0001F600\U0001F601!", 1, 2, 4},
        {L"[A]", true, false, L"\u0141", 0, -1, -1},
        // nothing matches past the end of the range
        {L"^.*[^~]$", true, false, L"ab~", 0, -1, -1},
        {L"a\\", true, false, L"a", 0, -1, -1},
    };
    for (const auto& c : cases) {
        wxRESearch re;
        ASSERT_EQ(Compile(re, c.pattern, c.cs, c.posix), L"") << c.pattern;
        const Found f = SearchIn(re, c.text);
        EXPECT_EQ(f.ok, c.ok) << c.pattern << " / " << c.text;
        EXPECT_EQ(f.start, c.start) << c.pattern << " / " << c.text;
        EXPECT_EQ(f.end, c.end) << c.pattern << " / " << c.text;
    }
}

TEST(RegexSearch, CompileErrors)
{
    struct Case {
        const wchar_t* pattern;
        bool posix;
        const wchar_t* message;
    } cases[] = {
        {L"[abc", false, L"Missing ]"},
        {L"*a", false, L"Empty closure"},
        {L"^*", false, L"Illegal closure"},
        {L"\\(a\\)*", false, L"Illegal closure"},
        {L"\\(a\\1\\)", false, L"Cyclical reference"},
        {L"\\2\\(a\\)", false, L"Undetermined reference"},
        {L"\\<\\>", false, L"Null pattern inside \\<\\>"},
        {L"\\(\\)", false, L"Null pattern inside \\(\\)"},
        {L"a\\)", false, L"Unmatched \\)"},
        {L"\\(a", false, L"Unmatched \\("},
        {L"()", true, L"Null pattern inside ()"},
        {L"a)", true, L"Unmatched )"},
        {L"(a", true, L"Unmatched ("},
        {L"\\(a\\)\\(b\\)\\(c\\)\\(d\\)\\(e\\)\\(f\\)\\(g\\)\\(h\\)\\(i\\)\\(j\\)", false,
         L"Too many \\(\\) pairs"},
        {L"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)", true, L"Too many () pairs"},
        {L"(a)(b)(c)(d)(e)(f)(g)(h)(i)", true, L""},
    };
    for (const auto& c : cases) {
        wxRESearch re;
        EXPECT_EQ(Compile(re, c.pattern, true, c.posix), c.message) << c.pattern;
        if (*c.message) {
            EXPECT_FALSE(re.IsCompiled());
            EXPECT_EQ(SearchIn(re, L"aaaa()").ok, 0) << "a failed compile never matches";
        }
    }
}

TEST(RegexSearch, EmptyPatternKeepsProgramOrFails)
{
    wxRESearch re;
    EXPECT_EQ(Compile(re, L"", true), L"No previous regular expression");
    EXPECT_EQ(re.Compile(nullptr, 5, true, false), std::wstring(L"No previous regular expression"));
    ASSERT_EQ(Compile(re, L"b", true), L"");
    EXPECT_EQ(re.Compile(nullptr, 0, true, false), nullptr);
    EXPECT_EQ(SearchIn(re, L"ab").start, 1);
    EXPECT_EQ(Compile(re, L"[x", true), L"Missing ]");
    EXPECT_EQ(Compile(re, L"", true), L"No previous regular expression");
}

TEST(RegexSearch, PatternTooLongIsRefused)
{
    wxRESearch re;
    std::wstring many(700, L'a');  // a set each without case sensitivity
    EXPECT_EQ(Compile(re, many, false), L"Pattern too long");
    EXPECT_EQ(Compile(re, std::wstring(1000, L'a'), true), L"");
    EXPECT_EQ(Compile(re, std::wstring(1200, L'a'), true), L"Pattern too long");
    // a set followed by "+" just under the limit still fits the program
    std::wstring edge(1003, L'a');
    edge += L"[bc]+";
    EXPECT_EQ(Compile(re, edge, true), L"Pattern too long");
}

TEST(RegexSearch, EmptyRange)
{
    struct Case {
        const wchar_t* pattern;
        int ok;
    } cases[] = {{L"$", 1}, {L"^", 1}, {L"^$", 1}, {L"a*", 0}, {L".", 0}};
    for (const auto& c : cases) {
        wxRESearch re;
        ASSERT_EQ(Compile(re, c.pattern, true), L"");
        EXPECT_EQ(SearchIn(re, L"", 0, 0).ok, c.ok) << c.pattern;
    }
}

TEST(RegexSearch, StartAndWordTestsFollowSearchStart)
{
    wxRESearch re;
    ASSERT_EQ(Compile(re, L"^b", true), L"");
    EXPECT_EQ(SearchIn(re, L"abc", 1).ok, 1);
    EXPECT_EQ(SearchIn(re, L"abc", 0, 1).ok, 0);
    ASSERT_EQ(Compile(re, L"bc", true), L"");
    EXPECT_EQ(SearchIn(re, L"abc", 0, 2).ok, 0) << "a match may not run past the end";
    ASSERT_EQ(Compile(re, L"\\<b", true), L"");
    EXPECT_EQ(SearchIn(re, L"abc", 1).start, 1);
    ASSERT_EQ(Compile(re, L"\\>", true), L"");
    EXPECT_EQ(SearchIn(re, L"", 0, 0).ok, 0);
}

TEST(RegexSearch, WordCharsCanBeWidened)
{
    wxRESearch re;
    ASSERT_EQ(Compile(re, L"\\<x", true), L"");
    EXPECT_EQ(SearchIn(re, L"\u00e9x").start, 1);
    EXPECT_EQ(SearchIn(re, L"\u4e2dx").start, 1);
    wxRESearch::SetWordChars(L"\u00e9\u4e2d");
    EXPECT_EQ(SearchIn(re, L"\u00e9x").ok, 0);
    EXPECT_EQ(SearchIn(re, L"\u4e2dx").ok, 0);
    // a character sharing the low bits of a marked one stays a non-word character
    EXPECT_EQ(SearchIn(re, L"\u01e9x").start, 1);
    wxRESearch::SetWordChars(nullptr);
    EXPECT_EQ(SearchIn(re, L"\u00e9x").start, 1);
    EXPECT_TRUE(wxRESearch::IsWordChar(L'_'));
}

TEST(RegexSearch, GroupsCopyAndExpand)
{
    wxRESearch re;
    ASSERT_EQ(Compile(re, L"\\([a-z]*\\)=\\([0-9]+\\)", true), L"");
    const std::wstring text = L"  key=42;";
    wxCharIndex index(text.c_str(), text.size());
    ASSERT_EQ(re.Search(index, 0, static_cast<int>(text.size())), 1);
    re.CopyGroups(index);
    EXPECT_STREQ(re.GetGroupText(0), L"key=42");
    EXPECT_STREQ(re.GetGroupText(1), L"key");
    EXPECT_STREQ(re.GetGroupText(2), L"42");
    EXPECT_EQ(re.GetGroupText(3), nullptr);

    wchar_t out[64];
    ASSERT_EQ(re.ExpandTemplate(index, L"\\2:\\1 [&] \\\\\\x\\3", out, 64), 1);
    EXPECT_STREQ(out, L"42:key [key=42] \\x");
    EXPECT_EQ(re.ExpandTemplate(index, L"", out, 64), 0);
    // too small a buffer is refused, never overrun
    wchar_t small[5];
    EXPECT_EQ(re.ExpandTemplate(index, L"&", small, 5), 0);
    EXPECT_EQ(small[4], 0);

    ASSERT_EQ(Compile(re, L"zzz", true), L"");
    EXPECT_EQ(re.Search(index, 0, static_cast<int>(text.size())), 0);
    EXPECT_EQ(re.ExpandTemplate(index, L"&", out, 64), 0);
}

TEST(RegexSearch, WildcardTable)
{
    struct Case {
        const wchar_t* wild;
        const wchar_t* name;
        bool match;
    } cases[] = {
        {L"*.cpp", L"main.cpp", true},
        {L"*.cpp", L"MAIN.CPP", true},
        {L"*.cpp", L"main.cpp.bak", false},
        {L"*.cpp", L"maincpp", false},
        {L"*.c?", L"x.cc", true},
        {L"*.c?", L"x.c", false},
        {L"Makefile*", L"makefile.am", true},
        {L"a[1].txt", L"a[1].txt", true},
        {L"a[1].txt", L"a1.txt", false},
        {L"*", L"", true},
        {L"\u00e4*.txt", L"\u00e4bc.txt", true},
        {L"\u0441*.txt", L"Abc.txt", false},
        {L"*\u4e2d*", L"x\u4e2dy", true},
        {L"*\u4e2d*", L"x\u4e2ey", false},
    };
    zvList<wxRESearch> filters;
    for (const auto& c : cases) {
        wxRESearch re;
        const std::wstring expr = WildcardToExpression(c.wild);
        ASSERT_EQ(Compile(re, expr, false), L"") << expr;
        EXPECT_EQ(SearchIn(re, c.name).ok == 1, c.match) << c.wild << " / " << c.name;
        filters.Append(re);
    }
    // compiled objects keep working after being copied into the list
    EXPECT_EQ(SearchIn(filters.GetFirst()->GetData(), L"x.cpp").ok, 1);
}

TEST(RegexSearch, PathologicalPatternsEndAtOnce)
{
    // Each "*" is a repeat to try at every position: a plain backtracker
    // needs about n^k steps here and would never finish.
    const std::wstring name(20000, L'a');
    std::wstring wild;
    for (int i = 0; i < 12; ++i)
        wild += L"*a";
    wild += L"*b";
    wxRESearch re;
    ASSERT_EQ(Compile(re, WildcardToExpression(wild), false), L"");
    EXPECT_EQ(SearchIn(re, name).ok, 0);
    EXPECT_FALSE(re.HasFailed());
    EXPECT_EQ(SearchIn(re, name + L"b").ok, 1);

    // unanchored, a run of repeats of the same character
    ASSERT_EQ(Compile(re, L"a*a*a*a*a*a*a*a*a*a*c", true), L"");
    EXPECT_EQ(SearchIn(re, name).ok, 0);
    ASSERT_EQ(Compile(re, L"[a-z]*[a-z]*[a-z]*[a-z]*[a-z]*[a-z]*[a-z]*$", true), L"");
    EXPECT_EQ(SearchIn(re, name).end, 20000);

    // with a back-reference the work is bounded: the search gives up cleanly
    ASSERT_EQ(Compile(re, L"\\(a*\\)\\1a*a*a*a*a*a*a*b", true), L"");
    EXPECT_EQ(SearchIn(re, name).ok, 0);
    EXPECT_TRUE(re.HasFailed());
    // and a small one still matches in full
    EXPECT_EQ(SearchIn(re, L"aaaab").ok, 1);
    EXPECT_FALSE(re.HasFailed());
}

TEST(RegexSearch, AgreesWithAPlainBacktracker)
{
    // Remembering failed repeat states must not change any result: compare
    // with the standard library on random patterns of the shared grammar.
    std::mt19937 rng(1234);
    const wchar_t atoms[] = {L'a', L'b', L'.', L'x'};
    const wchar_t* sets[] = {L"[ab]", L"[^a]", L"[b-x]"};
    for (int round = 0; round < 3000; ++round) {
        std::wstring pattern;
        if (rng() % 4 == 0)
            pattern += L'^';
        const int items = 1 + rng() % 6;
        for (int i = 0; i < items; ++i) {
            if (rng() % 4 == 0)
                pattern += sets[rng() % 3];
            else
                pattern += atoms[rng() % 4];
            const unsigned q = rng() % 3;
            if (q == 1)
                pattern += L'*';
            else if (q == 2)
                pattern += L'+';
        }
        if (rng() % 4 == 0)
            pattern += L'$';
        std::wstring text;
        const int length = 1 + rng() % 12;
        for (int i = 0; i < length; ++i)
            text += L"abx"[rng() % 3];

        wxRESearch re;
        ASSERT_EQ(Compile(re, pattern, true), L"") << pattern;
        const Found f = SearchIn(re, text);

        std::wsmatch m;
        const bool found = std::regex_search(text, m, std::wregex(pattern));
        // the engine tries no position at the end of the range itself
        const bool expected = found && static_cast<size_t>(m.position(0)) < text.size();
        ASSERT_EQ(f.ok == 1, expected) << pattern << " / " << text;
        if (expected) {
            EXPECT_EQ(f.start, m.position(0)) << pattern << " / " << text;
            EXPECT_EQ(f.end, m.position(0) + m.length(0)) << pattern << " / " << text;
        }
    }
}

}  // namespace
