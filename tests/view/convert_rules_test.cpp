// The rules of the whole-text conversions, run headless over texts in
// windows of several sizes, as the streaming rewrite hands a file to them.
#include <gtest/gtest.h>

#include <clocale>
#include <cwctype>
#include <memory>
#include <string>
#include <vector>

#include "zvViewConvertRules.h"

namespace {

using namespace zvconv;

std::wstring Convert(zvTextConversion& conversion, const std::wstring& in, size_t window = size_t(1) << 20,
                 int64_t* changes = nullptr)
{
    std::wstring out;
    EXPECT_TRUE(ApplyToText(in, conversion, window, out, changes));
    return out;
}

// A break function like the control's at a fixed column: after the last
// blank that fits, else at the column.
int64_t BreakAtColumn(const wchar_t* text, int64_t count, int64_t column)
{
    if (count <= column)
        return count;
    for (int64_t i = column; i > 0; --i)
        if (text[i] == L' ')
            return i + 1;
    return column;
}

// Indent strings "{" and "}": a line opens when it holds "{" and closes when
// it begins with "}".
void BraceScan(const wchar_t* text, int64_t length, bool& opens, bool& closes)
{
    const std::wstring line(text, size_t(length));
    opens = line.find(L'{') != std::wstring::npos && line.find(L'}') == std::wstring::npos;
    closes = !line.empty() && line[0] == L'}';
}

class ConvertRules : public ::testing::Test {
protected:
    void SetUp() override { std::setlocale(LC_CTYPE, "C.UTF-8"); }
};

TEST_F(ConvertRules, TabStopsRepeatTheLastWidth)
{
    const TabStops eight;
    EXPECT_EQ(8, eight.Next(0));
    EXPECT_EQ(16, eight.Next(8));
    const TabStops mixed({4, 2});
    const std::vector<std::pair<int64_t, int64_t>> cases = {{0, 4}, {3, 4}, {4, 6}, {5, 6}, {6, 8}, {9, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(c.second, mixed.Next(c.first)) << c.first;
    // Widths of 0 or below never stall the column.
    const TabStops broken({0, -3});
    EXPECT_GT(broken.Next(5), 5);
}

TEST_F(ConvertRules, TabsAndSpaces)
{
    struct Case {
        TabSpaceConversion::Mode mode;
        std::vector<int64_t> stops;
        std::wstring in;
        std::wstring out;
    };
    const Case cases[] = {
        {TabSpaceConversion::kTabsToSpaces, {4}, L"a\tb", L"a   b"},
        {TabSpaceConversion::kTabsToSpaces, {4}, L"abcd\tx\n", L"abcd    x\n"},
        {TabSpaceConversion::kTabsToSpaces, {4, 2}, L"abcde\tx\r\n\ty", L"abcde x\r\n    y"},
        {TabSpaceConversion::kSpacesToTabs, {4}, L"        x", L"\t\tx"},
        {TabSpaceConversion::kSpacesToTabs, {4}, L"     x\n", L"\t x\n"},
        {TabSpaceConversion::kSpacesToTabs, {4}, L"x       y", L"x       y"},
        {TabSpaceConversion::kSpacesToTabsAll, {4}, L"abc     def", L"abc\t\tdef"},
        {TabSpaceConversion::kSpacesToTabsAll, {4}, L"abcd  ", L"abcd  "},
        // A form feed is never folded into a tab.
        {TabSpaceConversion::kSpacesToTabsAll, {4}, L"ab \f", L"ab \f"},
    };
    for (const Case& c : cases) {
        TabSpaceConversion conversion(c.mode, TabStops(c.stops));
        EXPECT_EQ(c.out, Convert(conversion, c.in)) << int(c.mode) << " " << std::string(c.in.begin(), c.in.end());
    }
}

TEST_F(ConvertRules, NothingToChangeRecordsNoChange)
{
    int64_t changes = -1;
    TabSpaceConversion oneTab(TabSpaceConversion::kSpacesToTabsAll, TabStops({4}));
    EXPECT_EQ(L"ab\tcd\n", Convert(oneTab, L"ab\tcd\n", 1 << 20, &changes));
    EXPECT_EQ(0, changes);
    TrimConversion trim;
    EXPECT_EQ(L"a b\nc", Convert(trim, L"a b\nc", 1 << 20, &changes));
    EXPECT_EQ(0, changes);
}

// Changes close together merge into one, except on the lines around the
// followed line, where each stays apart so that the caret keeps its place.
TEST_F(ConvertRules, NearbyChangesMergeAwayFromTheFollowedLine)
{
    std::wstring in;
    for (int i = 0; i < 6; ++i)
        in += L"a\tb\tc\n";
    std::wstring expected;
    for (int i = 0; i < 6; ++i)
        expected += L"a   b   c\n";
    int64_t changes = 0;
    TabSpaceConversion merged(TabSpaceConversion::kTabsToSpaces, TabStops({4}));
    EXPECT_EQ(expected, Convert(merged, in, 1 << 20, &changes));
    EXPECT_EQ(6, changes);
    TabSpaceConversion followed(TabSpaceConversion::kTabsToSpaces, TabStops({4}));
    followed.SetFollowedLine(3);
    EXPECT_EQ(expected, Convert(followed, in, 1 << 20, &changes));
    EXPECT_EQ(3 + 3 * 2, changes);
    CaseConversion upper(CaseConversion::kUpper);
    EXPECT_EQ(L"AB-CD EF\nG", Convert(upper, L"ab-cd ef\ng", 1 << 20, &changes));
    EXPECT_EQ(1, changes);
}

TEST_F(ConvertRules, LinesBeyondTheLimitKeepTheirTabs)
{
    std::wstring line(5000, L'x');
    line[10] = L'\t';
    const std::wstring in = line + L"\n\ty";
    TabSpaceConversion conversion(TabSpaceConversion::kTabsToSpaces, TabStops({4}));
    EXPECT_EQ(line + L"\n    y", Convert(conversion, in));
}

TEST_F(ConvertRules, TheFirstLineBeforeTheSelectionCountsButStays)
{
    // The selection begins after "\tab": that tab stays, the columns count it.
    TabSpaceConversion conversion(TabSpaceConversion::kTabsToSpaces, TabStops({4}), 3);
    EXPECT_EQ(L"\tab  \n    c", Convert(conversion, L"\tab\t\n\tc"));
}

TEST_F(ConvertRules, Trim)
{
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"a  \nb\t\n  c  ", L"a\nb\n  c"},
        {L"a \t \r\nb \rc\t", L"a\r\nb\rc"},
        {L"x  y  \n\n   \n", L"x  y\n\n\n"},
    };
    for (const auto& c : cases) {
        TrimConversion trim;
        EXPECT_EQ(c.second, Convert(trim, c.first));
    }
}

TEST_F(ConvertRules, ReturnToWrap)
{
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"one\ntwo\n\nthree", L"one two\n\nthree"},
        {L"one \ntwo", L"one two"},
        {L"one\n\ttwo", L"one\ttwo"},
        {L"a\r\r\nb", L"a\r\r\nb"},
        {L"a\nb\n", L"a b\n"},
        {L"a\r\nb\r\nc\r\n\r\nd\r\ne", L"a b c\r\n\r\nd e"},
        {L"x\n  \ny", L"x  y"},
    };
    for (const auto& c : cases) {
        ReturnToWrapConversion join;
        EXPECT_EQ(c.second, Convert(join, c.first));
    }
}

TEST_F(ConvertRules, Case)
{
    struct Case {
        CaseConversion::Mode mode;
        std::wstring in;
        std::wstring out;
    };
    const Case cases[] = {
        {CaseConversion::kCapitalize, L"hello wORLD don't 3rd", L"Hello World Don't 3Rd"},
        {CaseConversion::kInvert, L"aBc", L"AbC"},
        {CaseConversion::kUpper, L"abc 1\n\u00e9x", L"ABC 1\n\u00c9X"},
        {CaseConversion::kLower, L"ABC \u00c9\u0414", L"abc \u00e9\u0434"},
    };
    for (const Case& c : cases) {
        CaseConversion conversion(c.mode);
        EXPECT_EQ(c.out, Convert(conversion, c.in)) << int(c.mode);
    }
}

TEST_F(ConvertRules, WrapToReturn)
{
    auto at = [](int64_t column) {
        return [column](const wchar_t* text, int64_t count) { return BreakAtColumn(text, count, column); };
    };
    struct Case {
        int64_t column;
        std::wstring terminator;
        std::wstring in;
        std::wstring out;
    };
    const Case cases[] = {
        {10, L"\n", L"aaaa bbbb cccc", L"aaaa bbbb\ncccc"},
        {10, L"\r", L"aaaa bbbb cccc\rx", L"aaaa bbbb\rcccc\rx"},
        {4, L"\n", L"abcdefghij", L"abcd\nefgh\nij"},
        {20, L"\n", L"short\nlines\n", L"short\nlines\n"},
    };
    for (const Case& c : cases) {
        WrapConversion wrap(at(c.column), c.terminator);
        EXPECT_EQ(c.out, Convert(wrap, c.in)) << c.column;
    }
    int64_t changes = -1;
    WrapConversion fits(at(20), L"\n");
    Convert(fits, L"a b c\nd e f\n", 1 << 20, &changes);
    EXPECT_EQ(0, changes);
}

TEST_F(ConvertRules, Reindent)
{
    struct Case {
        int64_t width;
        bool spaces;
        std::wstring in;
        std::wstring out;
    };
    const Case cases[] = {
        {4, true, L"f() {\nx;\n  }\n", L"f() {\n    x;\n}\n"},
        {4, true, L"}\nx\n", L"}\nx\n"},
        {4, true, L"a\n   \t\nb", L"a\n\nb"},
        {8, false, L"{\n{\nx\n", L"{\n\t{\n\t\tx\n"},
        {2, true, L"  a {\n b {\n c\n }\n}\n", L"a {\n  b {\n    c\n  }\n}\n"},
    };
    for (const Case& c : cases) {
        ReindentConversion reindent(BraceScan, c.width, c.spaces);
        EXPECT_EQ(c.out, Convert(reindent, c.in));
    }
}

TEST_F(ConvertRules, XmlSplitPoints)
{
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"<a><b>text</b></a>", L"<a>\n<b>text</b>\n</a>"},
        {L"<a></a>", L"<a></a>"},
        {L"<?xml version=\"1.0\"?><r><e/><e/></r>", L"<?xml version=\"1.0\"?>\n<r>\n<e/>\n<e/>\n</r>"},
        {L"<a>  \n<b>", L"<a>  \n<b>"},
        {L"text only", L"text only"},
        {L"<a <b>>", L"<a <b>>"},
    };
    for (const auto& c : cases) {
        XmlSplitConversion split(FindXmlSplit, L"\n");
        EXPECT_EQ(c.second, Convert(split, c.first));
    }
}

// Window sizes never change a result while every line fits in the window.
TEST_F(ConvertRules, WindowsDoNotChangeTheResult)
{
    const std::wstring in = L"a\tb  \r\nCD e\r\r\n\t x'y\n\nz <a><b/></a>   \n q\r";
    for (int kind = 0; kind < 8; ++kind) {
        auto make = [kind]() -> std::unique_ptr<zvTextConversion> {
            switch (kind) {
            case 0: return std::make_unique<TabSpaceConversion>(TabSpaceConversion::kTabsToSpaces, TabStops({3}));
            case 1:
                return std::make_unique<TabSpaceConversion>(TabSpaceConversion::kSpacesToTabsAll, TabStops({2}));
            case 2: return std::make_unique<TrimConversion>();
            case 3: return std::make_unique<ReturnToWrapConversion>();
            case 4: return std::make_unique<CaseConversion>(CaseConversion::kCapitalize);
            case 5:
                return std::make_unique<WrapConversion>(
                    [](const wchar_t* t, int64_t n) { return BreakAtColumn(t, n, 3); }, L"\n");
            case 6: return std::make_unique<ReindentConversion>(BraceScan, 2, true);
            default: {
                ReformatSettings s;
                s.rightMargin = 6;
                return std::make_unique<ReformatConversion>(s, TabStops({4}), L"\n");
            }
            }
        };
        auto whole = make();
        const std::wstring expected = Convert(*whole, in);
        for (size_t window : {24, 31, 40, 64}) {
            auto piece = make();
            EXPECT_EQ(expected, Convert(*piece, in, window)) << "kind " << kind << " window " << window;
        }
    }
}

// A line longer than the largest window still moves every pass on.
TEST_F(ConvertRules, LinesLongerThanTheWindowAdvance)
{
    std::wstring line;
    for (int i = 0; i < 3000; ++i)
        line += L"word\t  ";
    const std::wstring in = line + L"\n<a><b/>" + std::wstring(5000, L'x') + L"</a>\n";
    const size_t window = 4096;
    std::vector<std::unique_ptr<zvTextConversion>> all;
    all.push_back(std::make_unique<TabSpaceConversion>(TabSpaceConversion::kTabsToSpaces, TabStops({4})));
    all.push_back(std::make_unique<TrimConversion>());
    all.push_back(std::make_unique<ReturnToWrapConversion>());
    all.push_back(std::make_unique<WrapConversion>(
        [](const wchar_t* t, int64_t n) { return BreakAtColumn(t, n, 80); }, L"\n"));
    all.push_back(std::make_unique<ReindentConversion>(BraceScan, 4, true));
    all.push_back(std::make_unique<XmlSplitConversion>(FindXmlSplit, L"\n"));
    all.push_back(std::make_unique<ReformatConversion>(ReformatSettings(), TabStops({4}), L"\n"));
    for (auto& conversion : all) {
        std::wstring out;
        EXPECT_TRUE(ApplyToText(in, *conversion, window, out));
        EXPECT_FALSE(out.empty());
    }
    // Wrapping keeps every character and breaks every piece at the column.
    WrapConversion wrap([](const wchar_t* t, int64_t n) { return BreakAtColumn(t, n, 80); }, L"\n");
    const std::wstring one(20000, L'y');
    std::wstring out;
    ASSERT_TRUE(ApplyToText(one, wrap, window, out));
    EXPECT_EQ(20000 + 20000 / 80 - 1, int64_t(out.size()));
}

// ---- reformatting ----

struct Lines {
    std::vector<std::wstring> items;
    explicit Lines(const std::wstring& text)
    {
        size_t from = 0;
        for (size_t i = 0; i <= text.size(); ++i)
            if (i == text.size() || text[i] == L'\n') {
                if (i > from || i < text.size())
                    items.push_back(text.substr(from, i - from));
                from = i + 1;
            }
    }
};

std::wstring Reformat(const ReformatSettings& s, const std::wstring& in, size_t window = 1 << 20)
{
    ReformatConversion conversion(s, TabStops({8}), L"\n");
    return Convert(conversion, in, window);
}

const std::wstring kParagraph = L"The quick brown fox\njumps over the lazy\ndog and runs far away.\n";

TEST_F(ConvertRules, ReformatLeftBreaksAtBlanks)
{
    ReformatSettings s;
    s.specifiedMargins = true;
    s.leftMargin = 0;
    s.rightMargin = 20;
    const std::wstring out = Reformat(s, kParagraph);
    EXPECT_EQ(L"The quick brown fox\njumps over the lazy\ndog and runs far\naway.\n", out);
    s.rightMargin = 12;
    for (const std::wstring& line : Lines(Reformat(s, kParagraph)).items)
        EXPECT_LE(line.size(), 12u) << std::string(line.begin(), line.end());
}

TEST_F(ConvertRules, ReformatIndents)
{
    ReformatSettings s;
    s.specifiedMargins = true;
    s.leftMargin = 0;
    s.hangingIndentOn = true;
    s.hangingIndent = 4;
    s.rightMargin = 20;
    const Lines lines(Reformat(s, kParagraph));
    ASSERT_GT(lines.items.size(), 2u);
    EXPECT_NE(L' ', lines.items[0][0]);
    for (size_t i = 1; i < lines.items.size(); ++i)
        EXPECT_EQ(L"    ", lines.items[i].substr(0, 4));
    // Without specified margins the paragraph keeps its own indentation.
    ReformatSettings own;
    own.rightMargin = 20;
    const Lines kept(Reformat(own, L"  aaa bbb ccc ddd eee fff ggg\n"));
    for (const std::wstring& line : kept.items)
        EXPECT_EQ(L"  ", line.substr(0, 2));
}

TEST_F(ConvertRules, ReformatAlignments)
{
    ReformatSettings s;
    s.specifiedMargins = true;
    s.leftMargin = 0;
    s.rightMargin = 20;
    s.alignment = 2;
    for (const std::wstring& line : Lines(Reformat(s, kParagraph)).items)
        EXPECT_EQ(20u, line.size());
    s.alignment = 1;
    const Lines centred(Reformat(s, L"ab cd\n"));
    EXPECT_EQ(L"       ab cd", centred.items[0]);
    s.alignment = 3;
    const Lines filled(Reformat(s, kParagraph));
    for (size_t i = 0; i + 1 < filled.items.size(); ++i) {
        EXPECT_EQ(20u, filled.items[i].size());
        EXPECT_NE(L' ', filled.items[i].back());
    }
    EXPECT_EQ(L"away.", filled.items.back());
}

TEST_F(ConvertRules, ReformatHyphensAndParagraphs)
{
    ReformatSettings s;
    s.specifiedMargins = true;
    s.leftMargin = 0;
    s.rightMargin = 12;
    const std::wstring in = L"aaaa well-known\n";
    EXPECT_EQ(L"aaaa\nwell-known\n", Reformat(s, in));
    s.breakHyphens = true;
    EXPECT_EQ(L"aaaa well-\nknown\n", Reformat(s, in));
    s.breakHyphens = false;
    s.leftMargin = 2;
    EXPECT_EQ(L"  one two\n\n  three\n", Reformat(s, L"one\ntwo\n\nthree\n"));
    // A word longer than the margin stands whole on its own line.
    s.leftMargin = 0;
    EXPECT_EQ(L"a\nbbbbbbbbbbbbbbbbbb\nc\n", Reformat(s, L"a bbbbbbbbbbbbbbbbbb c\n"));
}

}  // namespace
