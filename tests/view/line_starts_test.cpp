// The line-start conversions under indents and line comments, fed as the
// streaming rewrite feeds them: every case must give the same text however
// the text is cut into windows, down to one character at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "line_starts_support.h"
#include "zvViewLineStarts.h"

namespace {

struct InsertCase {
    const char* name;
    std::wstring text;
    std::wstring insert;
    int64_t column;
    bool crCrLf;
    std::wstring expected;
};

const std::vector<int64_t> kTabs4{4};

class LineStartsInsert : public ::testing::TestWithParam<InsertCase> {};

TEST_P(LineStartsInsert, GivesTheSameTextForEveryWindow)
{
    const InsertCase& c = GetParam();
    for (size_t block : {size_t(1), size_t(2), size_t(3), size_t(7), size_t(1) << 20}) {
        zvlines::ColumnInsert conversion(c.insert, c.column, kTabs4, c.crCrLf);
        EXPECT_EQ(c.expected, linetest::Run(conversion, c.text, block)) << "block " << block;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineStartsInsert,
    ::testing::Values(
        InsertCase{"tab_each_line", L"a\nb\n", L"\t", 0, false, L"\ta\n\tb\n"},
        InsertCase{"last_line_unterminated", L"a\nb", L"//", 0, false, L"//a\n//b"},
        InsertCase{"empty_lines_too", L"a\n\nb\n", L"  ", 0, false, L"  a\n  \n  b\n"},
        InsertCase{"crlf", L"a\r\nb\r\n", L"\t", 0, true, L"\ta\r\n\tb\r\n"},
        InsertCase{"cr_only", L"a\rb\r", L"#", 0, false, L"#a\r#b\r"},
        InsertCase{"cr_cr_lf_one_end", L"a\r\r\nb", L"#", 0, true, L"#a\r\r\n#b"},
        InsertCase{"cr_cr_lf_two_ends", L"a\r\r\nb", L"#", 0, false, L"#a\r#\r\n#b"},
        InsertCase{"pads_a_short_line", L"abc", L"xy", 5, false, L"abc  xy"},
        InsertCase{"pads_each_short_line", L"abcdef\nab\n\nabc", L"|", 3, false, L"abc|def\nab |\n   |\nabc|"},
        InsertCase{"tab_covering_column_stays_left", L"\tx\n", L"|", 2, false, L"\t|x\n"},
        InsertCase{"line_start_at_range_end_is_no_line", L"a\n", L"|", 3, false, L"a  |\n"}),
    [](const ::testing::TestParamInfo<InsertCase>& info) { return std::string(info.param.name); });

struct RemoveCase {
    const char* name;
    std::wstring text;
    const wchar_t* remove;  // null: indent mode
    int64_t count;
    int64_t tabWidth;
    std::wstring expected;
};

class LineStartsRemove : public ::testing::TestWithParam<RemoveCase> {};

TEST_P(LineStartsRemove, GivesTheSameTextForEveryWindow)
{
    const RemoveCase& c = GetParam();
    for (size_t block : {size_t(1), size_t(2), size_t(3), size_t(7), size_t(1) << 20}) {
        zvlines::LineStartRemove conversion(c.remove, c.count, c.tabWidth, true);
        EXPECT_EQ(c.expected, linetest::Run(conversion, c.text, block)) << "block " << block;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineStartsRemove,
    ::testing::Values(
        RemoveCase{"tab_taken_whole", L"\tx\n", nullptr, 4, 8, L"x\n"},
        RemoveCase{"two_of_three_spaces", L"   x\n", nullptr, 2, 8, L" x\n"},
        RemoveCase{"all_leading_space", L" \t  x\n\t\ty\n", nullptr, 32767, 4, L"x\ny\n"},
        RemoveCase{"stops_at_text_and_line_end", L"  a  b\n\n  \n", nullptr, 4, 4, L"a  b\n\n\n"},
        RemoveCase{"each_line_own_run", L"    a\r\n  b\r\nc", nullptr, 4, 4, L"a\r\nb\r\nc"},
        RemoveCase{"comment_text_only_where_it_starts", L"//a\nb\n  //c\n//", L"//", 2, 4, L"a\nb\n  //c\n"},
        RemoveCase{"comment_prefix_count", L"#!a\n#b\n", L"#!", 1, 4, L"!a\nb\n"},
        RemoveCase{"short_last_line_kept", L"//a\n/", L"//", 2, 4, L"a\n/"}),
    [](const ::testing::TestParamInfo<RemoveCase>& info) { return std::string(info.param.name); });

// Adding and then removing the same marker gives the text back.
TEST(LineStarts, AddThenRemoveRoundTrips)
{
    const std::wstring text = L"int a;\r\n\r\n  b();\r\n\tc;\r\r\nlast";
    zvlines::ColumnInsert add(L"//", 0, kTabs4, true);
    const std::wstring commented = linetest::Run(add, text, 3);
    zvlines::LineStartRemove remove(L"//", 2, 4, true);
    EXPECT_EQ(text, linetest::Run(remove, commented, 2));
    EXPECT_EQ(5, remove.ChangedLines());
}

// A change on every line reaches the rewrite as a few large replacements,
// not one a line (each is an undo record).
TEST(LineStarts, ChangesOfManyLinesArriveJoined)
{
    class Counting : public zvTextEdits {
    public:
        bool Keep(size_t count) override { return consumed += count, true; }
        bool Replace(size_t count, const wchar_t*, size_t) override { return ++replaces, consumed += count, true; }
        size_t Consumed() const override { return consumed; }
        size_t consumed = 0;
        int replaces = 0;
    };
    std::wstring text;
    for (int i = 0; i < 20000; ++i)
        text += L"line of text\n";
    zvlines::ColumnInsert conversion(L"\t", 0, kTabs4, false);
    Counting edits;
    ASSERT_TRUE(conversion.Convert(text.data(), text.size(), 0, true, true, edits));
    EXPECT_EQ(text.size(), edits.consumed);
    EXPECT_LE(edits.replaces, 10);
    EXPECT_EQ(20000, conversion.ChangedLines());
}

TEST(LineStarts, TabColumnsRepeatTheLastStop)
{
    const std::vector<int64_t> stops{2, 3};
    EXPECT_EQ(2, zvlines::NextTabColumn(0, stops));
    EXPECT_EQ(5, zvlines::NextTabColumn(2, stops));
    EXPECT_EQ(8, zvlines::NextTabColumn(5, stops));
    EXPECT_EQ(8, zvlines::NextTabColumn(0, {}));
    EXPECT_EQ(16, zvlines::NextTabColumn(8, {}));
}

} // namespace
