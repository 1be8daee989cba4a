// The Go To dialog's texts: line and column moves, relative moves, the
// automatic number base and numbers too large to hold.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "zvViewGoTo.h"

namespace {

struct LineCase {
    const wchar_t* text;
    int64_t line;    // from 1
    int64_t column;  // from 0
};

// The caret stands on line 5 at column 6 (from 0).
constexpr int64_t kLine = 5;
constexpr int64_t kColumn = 6;

class GoToText : public ::testing::TestWithParam<LineCase> {};

TEST_P(GoToText, ReadsLineAndColumn)
{
    const LineCase& c = GetParam();
    const zvgoto::LineColumn target = zvgoto::ParseLineColumn(zvgoto::SplitSign(c.text), kLine, kColumn);
    EXPECT_EQ(c.line, target.line) << std::wstring(c.text).size();
    EXPECT_EQ(c.column, target.column);
}

INSTANTIATE_TEST_SUITE_P(Cases, GoToText,
                         ::testing::Values(LineCase{L"25", 25, kColumn},        // keeps the column
                                           LineCase{L"25,10", 25, 9},           //
                                           LineCase{L"25:10", 25, 9},           //
                                           LineCase{L"25 10", 25, 9},           //
                                           LineCase{L"  25 , 10  ", 25, 9},     //
                                           LineCase{L"+3", 8, kColumn},         // relative lines
                                           LineCase{L"-3", 2, kColumn},         //
                                           LineCase{L"-100", 1, kColumn},       // never above line 1
                                           LineCase{L",7", kLine, 6},           // column only
                                           LineCase{L"10,+4", 10, kColumn + 4}, // relative column
                                           LineCase{L"+2,-4", 7, kColumn - 4},  //
                                           LineCase{L"3,-100", 3, 0},           // never left of the line
                                           LineCase{L"1\\1", 1, 0},             // the dialog's proposal
                                           LineCase{L"010", 8, kColumn},        // octal
                                           LineCase{L"0x1A", 26, kColumn},      // hexadecimal
                                           LineCase{L"0x", 1, kColumn},         // "0", then no column
                                           LineCase{L"0", 1, kColumn},          //
                                           LineCase{L"", kLine, kColumn},       // stays where it is
                                           LineCase{L"abc", kLine, kColumn},    // no number: no move
                                           LineCase{L"x,4", kLine, 3}));

TEST(GoToNumbers, AutomaticBase)
{
    size_t end = 0;
    EXPECT_EQ(256, zvgoto::ReadNumber(L"0x100", 0, &end));
    EXPECT_EQ(5u, end);
    EXPECT_EQ(100, zvgoto::ReadNumber(L"100", 0));
    EXPECT_EQ(8, zvgoto::ReadNumber(L"010", 0));
    EXPECT_EQ(0, zvgoto::ReadNumber(L"08", 0, &end));
    EXPECT_EQ(1u, end);
    EXPECT_EQ(0, zvgoto::ReadNumber(L"", 0));
    EXPECT_EQ(0, zvgoto::ReadNumber(L"z", 0));
    EXPECT_EQ(0xabc, zvgoto::ReadNumber(L"0XaBcg", 0, &end));
    EXPECT_EQ(5u, end);
}

// Numbers too large, and moves past the ends, are held at the limits
// instead of wrapping round to a negative line.
TEST(GoToNumbers, OverflowIsClamped)
{
    const int64_t most = std::numeric_limits<int64_t>::max();
    EXPECT_EQ(most, zvgoto::ReadNumber(L"99999999999999999999999999", 0));
    EXPECT_EQ(most, zvgoto::ReadNumber(L"0xFFFFFFFFFFFFFFFFFFFF", 0));
    EXPECT_EQ(most, zvgoto::ParseLineColumn(zvgoto::SplitSign(L"+99999999999999999999"), kLine, kColumn).line);
    EXPECT_EQ(1, zvgoto::ParseLineColumn(zvgoto::SplitSign(L"-99999999999999999999"), kLine, kColumn).line);
    const zvgoto::LineColumn far = zvgoto::ParseLineColumn(zvgoto::SplitSign(L"1,+99999999999999999999"), kLine, most);
    EXPECT_EQ(most, far.column);
    EXPECT_EQ(0, zvgoto::ParseLineColumn(zvgoto::SplitSign(L"1,-99999999999999999999"), kLine, kColumn).column);
}

TEST(GoToNumbers, SignIsSplitOff)
{
    const zvgoto::SignedText back = zvgoto::SplitSign(L"  -12 ");
    EXPECT_TRUE(back.relative);
    EXPECT_FALSE(back.forward);
    EXPECT_EQ(L"12", back.text);
    const zvgoto::SignedText plain = zvgoto::SplitSign(L"12");
    EXPECT_FALSE(plain.relative);
}

} // namespace
