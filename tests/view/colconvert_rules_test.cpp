// The table conversions' rules run headless over texts handed to them in
// windows of several sizes, as the streaming rewrite hands a file over: the
// separator and widths texts, delimited text to fixed columns and back, and
// the measuring of the widest fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zvViewColConvertRules.h"
#include "zvViewConvertRules.h"

namespace {

using namespace zvcolconv;

const size_t kWindows[] = {1, 2, 3, 7, size_t(1) << 20};

zvcolconv::LineEnds Ends(int kind)
{
    zvcolconv::LineEnds ends;
    ends.kind = kind;
    ends.terminator = kind == 0 ? L"\r\n" : kind == 2 ? L"\r" : L"\n";
    return ends;
}

std::wstring ToFixed(const std::wstring& in, std::vector<int64_t> widths, bool keep, wchar_t sep = L',',
                     int kind = 1, QuoteRules quotes = {})
{
    std::wstring first;
    for (size_t window : kWindows) {
        ToFixedConversion conversion(sep, widths, keep, quotes, Ends(kind));
        std::wstring out;
        EXPECT_TRUE(zvconv::ApplyToText(in, conversion, window, out));
        if (window == kWindows[0])
            first = out;
        else
            EXPECT_EQ(first, out) << "window " << window;
    }
    return first;
}

std::wstring ToDelimited(const std::wstring& in, std::vector<int64_t> widths, wchar_t sep = L',', int kind = 1)
{
    std::wstring first;
    for (size_t window : kWindows) {
        ToDelimitedConversion conversion(sep, widths, Ends(kind));
        std::wstring out;
        EXPECT_TRUE(zvconv::ApplyToText(in, conversion, window, out));
        if (window == kWindows[0])
            first = out;
        else
            EXPECT_EQ(first, out) << "window " << window;
    }
    return first;
}

std::wstring Measure(const std::wstring& in, bool firstOnly, int kind = 1, QuoteRules quotes = {})
{
    // In pieces of three characters, as segments cut the text anywhere.
    FieldMeasure measure(L',', quotes, kind, firstOnly);
    for (size_t at = 0; at < in.size(); at += 3)
        if (!measure.Add(in.data() + at, std::min<size_t>(3, in.size() - at)))
            break;
    measure.Finish();
    return measure.Result();
}

TEST(ColConvertRules, SeparatorTexts)
{
    struct Case {
        std::wstring text;
        bool ok;
        wchar_t separator;
        std::wstring error;
    };
    const Case cases[] = {
        {L",", true, L',', L""},
        {L"^t", true, L'\t', L""},
        {L"^T", true, L'\t', L""},
        {L" ", true, L' ', L""},
        {L"", false, 0, kNoSeparator},
        {L"^x", false, 0, kInvalidSeparator},
        {L",,", false, 0, kInvalidSeparator},
        {L"^", true, L'^', L""},
    };
    for (const Case& c : cases) {
        wchar_t separator = 0;
        std::wstring error;
        EXPECT_EQ(c.ok, ParseSeparator(c.text, separator, error)) << c.text;
        if (c.ok)
            EXPECT_EQ(c.separator, separator) << c.text;
        else
            EXPECT_EQ(c.error, error) << c.text;
    }
    // Blanks around a separator go, unless only blanks are left.
    EXPECT_EQ(L";", TrimSeparatorText(L"  ;\t"));
    EXPECT_EQ(L" ", TrimSeparatorText(L" "));
}

TEST(ColConvertRules, WidthTexts)
{
    struct Case {
        std::wstring text;
        std::vector<int64_t> widths;  // empty: refused
    };
    const Case cases[] = {
        {L"5,3", {5, 3}},
        {L"5, 3, 12", {5, 3, 12}},
        {L"7abc,2", {7, 2}},
        {L"", {}},
        {L"-1", {}},
        {L"5,-5", {}},
        {L"5,,3", {}},  // an empty piece is a width of 0
        {L"0", {}},
        {L"x", {}},
        {L"99999999999999999999999", {}},
        {L"1000001", {}},
        {L"1000000", {1000000}},
    };
    for (const Case& c : cases) {
        std::vector<int64_t> widths;
        std::wstring error;
        const bool ok = ParseWidths(c.text, widths, error);
        EXPECT_EQ(!c.widths.empty(), ok) << c.text;
        if (ok)
            EXPECT_EQ(c.widths, widths) << c.text;
        else
            EXPECT_EQ(std::wstring(kInvalidWidths), error) << c.text;
    }
    // At most 501 widths are read.
    std::wstring many;
    for (int i = 0; i < 600; ++i)
        many += L"2,";
    std::vector<int64_t> widths;
    std::wstring error;
    ASSERT_TRUE(ParseWidths(many, widths, error));
    EXPECT_EQ(kMostWidths, widths.size());
}

TEST(ColConvertRules, ToFixedColumns)
{
    struct Case {
        std::wstring in;
        bool keep;
        std::wstring out;
    };
    const Case cases[] = {
        {L"a,b\n", false, L"a    b  \n"},
        {L"abcdefg,hi\n", false, L"abcdehi \n"},
        {L"a,b\n", true, L"a    ,b  ,\n"},
        // One field only: the missing field as spaces.
        {L"a\n", false, L"a       \n"},
        {L"a\n", true, L"a    ,   ,\n"},
        // A line ending just after a separator gets nothing more.
        {L"a,\n", false, L"a    \n"},
        // Fields past the last width use the last width.
        {L"a,b,c\n", false, L"a    b  c  \n"},
        // A last line without a terminator is completed, without one.
        {L"a,b\nc", false, L"a    b  \nc       "},
        {L"", false, L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.out, ToFixed(c.in, {5, 3}, c.keep)) << c.in;
}

TEST(ColConvertRules, ToFixedQuotesAndLineEnds)
{
    // Separators inside double quotes belong to the field, quotes included.
    EXPECT_EQ(L"\"x,y\"z  \n", ToFixed(L"\"x,y\",z\n", {5, 3}, false));
    QuoteRules none;
    none.singleQuotes = none.doubleQuotes = false;
    EXPECT_EQ(L"\"x  y\" z  \n", ToFixed(L"\"x,y\",z\n", {4, 3}, false, L',', 1, none));
    EXPECT_EQ(L"'a,b'c  \n", ToFixed(L"'a,b',c\n", {5, 3}, false));
    // CR LF: the LF after a CR is skipped, every line end written as CR LF.
    EXPECT_EQ(L"a  b \r\nc  d \r\n", ToFixed(L"a,b\r\nc,d\r\n", {3, 2}, false, L',', 0));
    // A CR document ends lines at CR only; a tab separator.
    EXPECT_EQ(L"a  b \rc  \n \r", ToFixed(L"a\tb\rc\t\n\r", {3, 2}, false, L'\t', 2));
}

TEST(ColConvertRules, ToDelimited)
{
    struct Case {
        std::wstring in;
        std::vector<int64_t> widths;
        std::wstring out;
    };
    const Case cases[] = {
        {L"ab cd\n", {3, 3}, L"ab,cd\n"},
        {L"a    b  \n", {5, 3}, L"a,b\n"},
        // Every line gets as many separators as there are widths less one.
        {L"ab\n", {3, 3, 3}, L"ab,,\n"},
        // Past the last width the field goes on, trimmed each time it fills.
        {L"abcdefgh  \n", {2, 3}, L"ab,cdefgh\n"},
        {L"ab\ncd", {1, 1}, L"a,b\nc,d"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.out, ToDelimited(c.in, c.widths)) << c.in;
    // Tabs are kept when the tab is the separator; spaces then go.
    EXPECT_EQ(L"a\tb\n", ToDelimited(L"a  b \n", {3, 2}, L'\t'));
    // With a space separator, spaces are kept and tabs trimmed.
    EXPECT_EQ(L"a\t  b\n", ToDelimited(L"a\t b\t\n", {3, 2}, L' '));
}

TEST(ColConvertRules, FixedWithDelimitersAndBackKeepsTheFields)
{
    const std::wstring text = L"name,age,city\nal,7,Rome\nbeatrice,102,\nx\n";
    const std::vector<int64_t> widths = {8, 3, 4};
    const std::wstring fixed = ToFixed(text, widths, true);
    EXPECT_EQ(L"name    ,age,city,\nal      ,7  ,Rome,\nbeatrice,102,\nx       ,   ,    ,\n", fixed);
    EXPECT_EQ(L"name,age,city\nal,7,Rome\nbeatrice,102,\nx,,\n", ToDelimited(fixed, widths));
}

TEST(ColConvertRules, MeasureWidestFields)
{
    EXPECT_EQ(L"5, 3, 1", Measure(L"a,bcd\nabcde,b,c\n", false));
    EXPECT_EQ(L"1, 3", Measure(L"a,bcd\nabcde,b,c\n", true));
    // The same text with CR LF line ends measures the same.
    EXPECT_EQ(Measure(L"ab,c\nabc,\"d,e\"\nx", false), Measure(L"ab,c\r\nabc,\"d,e\"\r\nx", false, 0));
    EXPECT_EQ(L"3, 5", Measure(L"ab,c\nabc,\"d,e\"\nx", false));
    // Empty fields still make valid widths.
    EXPECT_EQ(L"1, 1", Measure(L",\n", false));
    EXPECT_EQ(L"", Measure(L"", false));
}

}  // namespace
