// The matcher of highlight all and of searches in the loaded text, run on
// plain texts as the quick-find worker runs it on its copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FindReplace/zvFindOptions.h"
#include "FindReplace/zvLegacyREFind.h"
#include "zvTextCtrl.h"

namespace {

FindOptions Options(const std::wstring& pattern, uint64_t flags)
{
    FindOptions o;
    o.SetFindText(pattern.c_str());
    o.flags = flags | FindFlags::Unicode;
    if (flags & FindFlags::RegExp) {
        o.regexType = REGEX_UNIX;
        zvRegex::CompileOptions(o);
    }
    return o;
}

struct FirstCase {
    const wchar_t* pattern;
    uint64_t flags;
    const wchar_t* text;
    int64_t start;  // -1: none
    uint32_t length;
};

class FindFirstTable : public ::testing::TestWithParam<FirstCase> {};

TEST_P(FindFirstTable, FindsTheFirstMatch)
{
    const FirstCase& c = GetParam();
    FindOptions o = Options(c.pattern, c.flags);
    const std::wstring text = c.text;
    const int64_t at = zvTextCtrl::FindFirst(text.c_str(), int64_t(text.size()), -1, -1, 0, -1, 4, o, nullptr);
    EXPECT_EQ(at, c.start) << "pattern " << wxString(c.pattern) << " in " << wxString(c.text);
    if (c.start >= 0) {
        EXPECT_EQ(o.matchLength, c.length);
    }
}

const FirstCase kFirstCases[] = {
    {L"ab", FindFlags::MatchCase, L"xxabyy", 2, 2},
    // a partial match restarts one character after it began
    {L"aab", FindFlags::MatchCase, L"aaab", 1, 3},
    {L"AB", FindFlags::MatchCase, L"ab", -1, 0},
    {L"AB", 0, L"xab", 1, 2},
    // e with acute accent, either case
    {L"\u00e9t\u00e9", 0, L"L'\u00c9T\u00c9", 2, 3},
    {L"\u00c9", 0, L"caf\u00e9", 3, 1},
    // whole words: "_" belongs to a word, blanks do not
    {L"ab", FindFlags::MatchWord | FindFlags::MatchCase, L"ab_ cab ab ", 8, 2},
    {L"ab", FindFlags::MatchWord | FindFlags::MatchCase, L"xab ab", 4, 2},
    {L"ab", FindFlags::MatchWord | FindFlags::MatchCase, L"ab", 0, 2},
    {L"", FindFlags::MatchCase, L"abc", -1, 0},
    {L"a+b", FindFlags::RegExp | FindFlags::MatchCase, L"xxaab", 2, 3},
    {L"[0-9]+", FindFlags::RegExp | FindFlags::MatchCase, L"ab 123 c", 3, 3},
    {L"^b", FindFlags::RegExp | FindFlags::MatchCase, L"ab\nbc", 3, 1},
    {L"c$", FindFlags::RegExp | FindFlags::MatchCase, L"abc\nx", 2, 1},
    {L"B+", FindFlags::RegExp, L"abbc", 1, 2},
};

INSTANTIATE_TEST_SUITE_P(Matcher, FindFirstTable, ::testing::ValuesIn(kFirstCases));

TEST(Matcher, PlainTextNeedsTheWideFlag)
{
    FindOptions o;
    o.SetFindText(L"ab");
    o.flags = FindFlags::MatchCase;
    const std::wstring text = L"ab";
    EXPECT_EQ(zvTextCtrl::FindFirst(text.c_str(), 2, -1, -1, 0, -1, 4, o, nullptr), -1);
}

TEST(Matcher, StopOffsetEndsTheScan)
{
    FindOptions o = Options(L"b", FindFlags::MatchCase);
    const std::wstring text = L"aaab";
    EXPECT_EQ(zvTextCtrl::FindFirst(text.c_str(), 4, 3, -1, 0, -1, 4, o, nullptr), -1);
    EXPECT_EQ(zvTextCtrl::FindFirst(text.c_str(), 4, 4, -1, 0, -1, 4, o, nullptr), 3);
}

TEST(Matcher, PreviousCharacterDecidesWordStartAndLineStart)
{
    const std::wstring text = L"ab";
    FindOptions word = Options(L"ab", FindFlags::MatchWord | FindFlags::MatchCase);
    EXPECT_EQ(zvTextCtrl::FindFirst(text.c_str(), 2, -1, 'x', 0, -1, 4, word, nullptr), -1);
    EXPECT_EQ(zvTextCtrl::FindFirst(text.c_str(), 2, -1, ' ', 0, -1, 4, word, nullptr), 0);
    FindOptions line = Options(L"^a", FindFlags::RegExp | FindFlags::MatchCase);
    EXPECT_EQ(zvTextCtrl::FindFirst(text.c_str(), 2, -1, 'x', 0, -1, 4, line, nullptr), -1);
    EXPECT_EQ(zvTextCtrl::FindFirst(text.c_str(), 2, -1, '\n', 0, -1, 4, line, nullptr), 0);
}

TEST(Matcher, ColumnRangeNeverMatchesAcrossALineEnd)
{
    // columns 3 and 4 of each line (1-based): "cd" on both lines
    const std::wstring text = L"abcdef\nabcdef";
    FindOptions o = Options(L"cd", FindFlags::MatchCase);
    EXPECT_EQ(zvTextCtrl::FindFirst(text.c_str(), int64_t(text.size()), -1, -1, 2, 4, 4, o, nullptr), 2);
    FindOptions across = Options(L"f\na", FindFlags::MatchCase);
    EXPECT_EQ(zvTextCtrl::FindFirst(text.c_str(), int64_t(text.size()), -1, -1, 0, 100, 4, across, nullptr), -1);
    // outside the range nothing matches
    FindOptions outside = Options(L"ef", FindFlags::MatchCase);
    EXPECT_EQ(zvTextCtrl::FindFirst(text.c_str(), int64_t(text.size()), -1, -1, 2, 4, 4, outside, nullptr), -1);
}

TEST(Matcher, CancelEndsTheScan)
{
    class Cancelled : public Abortable {
    public:
        Cancelled() { Abort(); }
    } cancel;
    FindOptions o = Options(L"b", FindFlags::MatchCase);
    const std::wstring text = L"ab";
    EXPECT_EQ(zvTextCtrl::FindFirst(text.c_str(), 2, -1, -1, 0, -1, 4, o, &cancel), -1);
    std::vector<TextRange> ranges{{0, 1}};
    zvTextCtrl::FindAllMatches(ranges, text.c_str(), 2, o, &cancel);
    EXPECT_TRUE(ranges.empty());
}

TEST(Matcher, FindLastTakesTheNearestMatchBeforeThePosition)
{
    const std::wstring text = L"ab ab ab";
    FindOptions o = Options(L"ab", FindFlags::MatchCase);
    EXPECT_EQ(zvTextCtrl::FindLast(text.c_str(), 8, -1, o), 6);
    EXPECT_EQ(zvTextCtrl::FindLast(text.c_str(), 7, -1, o), 3);
    EXPECT_EQ(o.matchLength, 2u);
    // a match that begins before the lower bound is none
    EXPECT_EQ(zvTextCtrl::FindLast(text.c_str(), 5, 4, o), -1);
    FindOptions folded = Options(L"AB", 0);
    EXPECT_EQ(zvTextCtrl::FindLast(text.c_str(), 4, -1, folded), 0);
    FindOptions word = Options(L"ab", FindFlags::MatchWord | FindFlags::MatchCase);
    const std::wstring words = L"ab abx";
    EXPECT_EQ(zvTextCtrl::FindLast(words.c_str(), 6, -1, word), 0);
    FindOptions regex = Options(L"a+", FindFlags::RegExp | FindFlags::MatchCase);
    const std::wstring as = L"a aa aaa";
    EXPECT_EQ(zvTextCtrl::FindLast(as.c_str(), 5, -1, regex), 2);
    EXPECT_EQ(regex.matchLength, 2u);
}

TEST(Matcher, AllMatchesAscendWithoutOverlap)
{
    const std::wstring text = L"aaaa xaax aaa";
    for (const wchar_t* pattern : {L"aa", L"a+"}) {
        const bool regex = pattern[1] == L'+';
        FindOptions o = Options(pattern, FindFlags::MatchCase | (regex ? FindFlags::RegExp : 0));
        std::vector<TextRange> ranges;
        zvTextCtrl::FindAllMatches(ranges, text.c_str(), int64_t(text.size()), o, nullptr);
        ASSERT_FALSE(ranges.empty()) << wxString(pattern);
        for (size_t i = 0; i < ranges.size(); ++i) {
            EXPECT_LT(ranges[i].start, ranges[i].end);
            if (i > 0) {
                EXPECT_LE(ranges[i - 1].end, ranges[i].start);
            }
        }
    }
    FindOptions plain = Options(L"aa", FindFlags::MatchCase);
    std::vector<TextRange> ranges;
    zvTextCtrl::FindAllMatches(ranges, text.c_str(), int64_t(text.size()), plain, nullptr);
    ASSERT_EQ(ranges.size(), 4u);
    EXPECT_EQ(ranges[0].start, 0);
    EXPECT_EQ(ranges[1].start, 2);
    EXPECT_EQ(ranges[2].start, 6);
    EXPECT_EQ(ranges[3].start, 10);
}

TEST(Matcher, EmptyMatchesEndTheWork)
{
    // a pattern that matches nothing at all must not loop
    const std::wstring text = L"bbb";
    FindOptions o = Options(L"a*", FindFlags::RegExp | FindFlags::MatchCase);
    std::vector<TextRange> ranges;
    zvTextCtrl::FindAllMatches(ranges, text.c_str(), int64_t(text.size()), o, nullptr);
    for (const TextRange& r : ranges)
        EXPECT_LT(r.start, r.end);
}

TEST(Matcher, LongSearchTextsAreFound)
{
    std::wstring pattern(150, L'x');
    pattern += L"y";
    const std::wstring text = L"ab" + pattern + L"cd";
    FindOptions o = Options(pattern, FindFlags::MatchCase);
    EXPECT_EQ(zvTextCtrl::FindFirst(text.c_str(), int64_t(text.size()), -1, -1, 0, -1, 4, o, nullptr), 2);
    EXPECT_EQ(o.matchLength, pattern.size());
}

} // namespace
