// The column engine's line pass without a display: every operation over a
// table of lines, with the text handed over in windows as small as one
// line so that lines cross windows as they do in a large file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zvView.h"
#include "zvViewCol.h"

namespace {

// Applies what the pass asks for to the text it was handed.
class Collect : public zvTextEdits {
public:
    Collect(const std::wstring& source, size_t at) : m_source(source), m_at(at) {}
    bool Keep(size_t count) override
    {
        out.append(m_source, m_at + m_consumed, count);
        m_consumed += count;
        return true;
    }
    bool Replace(size_t count, const wchar_t* text, size_t length) override
    {
        out.append(text, length);
        m_consumed += count;
        return true;
    }
    size_t Consumed() const override { return m_consumed; }
    std::wstring out;

private:
    const std::wstring& m_source;
    size_t m_at;
    size_t m_consumed = 0;
};

// Runs the pass as the rewrite does: each call sees the text from the first
// unconsumed character; when nothing was taken, `step` more characters are
// offered, and once `maxWindow` are offered the pass must take something.
// Returns the rewritten text; stopped tells whether the pass ended the run.
std::wstring Drive(zvcol::LinePass& pass, const std::wstring& text, size_t step, bool* stopped = nullptr,
                 size_t maxWindow = size_t(1) << 20)
{
    std::wstring result;
    size_t pos = 0;
    size_t offered = std::min(step, text.size());
    if (stopped)
        *stopped = false;
    for (int guard = 0; guard < 100000; ++guard) {
        const size_t available = offered - pos;
        const bool atEnd = offered == text.size();
        if (available == 0 && atEnd)
            break;
        const bool mustConsume = atEnd || available >= maxWindow;
        Collect edits(text, pos);
        const std::wstring piece = text.substr(pos, available);
        const bool ok = pass.Convert(piece.data(), available, 0, atEnd, mustConsume, edits);
        result += edits.out;
        pos += edits.Consumed();
        if (!ok) {
            if (stopped)
                *stopped = true;
            result += text.substr(pos);  // the rest stays as it was
            return result;
        }
        if (edits.Consumed() == 0 || pos == offered) {
            if (atEnd)
                break;
            offered = std::min(text.size(), offered + step);
        }
    }
    return result;
}

zvcol::PassSettings Settings(int op, int64_t s, int64_t e, const std::wstring& terminator = L"\n")
{
    zvcol::PassSettings settings;
    settings.op = op;
    settings.startColumn = s;
    settings.endColumn = e;
    settings.terminator = terminator;
    settings.crCrLf = terminator == L"\r\n";
    settings.tabStops = {8};
    return settings;
}

struct PassCase {
    const char* name;
    int op;
    int64_t s, e;
    bool overstrike;
    std::wstring text;  // Insert's text, or the pasted lines joined by LF
    std::wstring input;
    std::wstring expected;
};

class PassTable : public ::testing::TestWithParam<PassCase> {};

TEST_P(PassTable, EveryWindowSizeGivesTheSameLines)
{
    const PassCase& c = GetParam();
    for (size_t step : {size_t(1) << 20, size_t(1), size_t(3)}) {
        zvcol::PassSettings settings = Settings(c.op, c.s, c.e);
        settings.overstrike = c.overstrike;
        if (c.op == zvcol::Insert)
            settings.text = c.text;
        if (c.op == zvcol::Paste) {
            settings.lines = zvcol::SplitLines(c.text.data(), c.text.size());
            for (const std::wstring& line : settings.lines)
                settings.pasteWidth = std::max(settings.pasteWidth,
                                               zvcol::TextWidth(line.data(), line.size(), c.s, settings.tabStops));
            settings.rangeEndsAtFileEnd = true;
        }
        zvcol::LinePass pass(settings);
        bool stopped = true;
        const std::wstring got = Drive(pass, c.input, step, &stopped);
        EXPECT_FALSE(stopped) << c.name;
        EXPECT_EQ(c.expected, got) << c.name << " step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Column, PassTable,
    ::testing::Values(
        PassCase{"delete 2-4", zvcol::Delete, 2, 4, false, L"", L"abcdef\n", L"abef\n"},
        PassCase{"delete 2-4 overstrike", zvcol::Delete, 2, 4, true, L"", L"abcdef\n", L"ab  ef\n"},
        PassCase{"delete leaves short lines", zvcol::Delete, 2, 4, false, L"", L"a\nabcdef\nab", L"a\nabef\nab"},
        PassCase{"delete 0-4 like cut -c5-", zvcol::Delete, 0, 4, false, L"", L"123456\n12\n\n12345\n",
                 L"56\n\n\n5\n"},
        PassCase{"delete a tab that covers the start", zvcol::Delete, 3, 9, false, L"", L"a\tbcd\n", L"a\tcd\n"},
        PassCase{"delete the tab that covers the end", zvcol::Delete, 0, 3, false, L"", L"a\tbcd\n", L"bcd\n"},
        PassCase{"insert past the line end pads", zvcol::Insert, 5, 5, false, L"xy", L"abc\n", L"abc  xy\n"},
        PassCase{"insert over a range replaces it", zvcol::Insert, 1, 3, false, L"XY", L"abcde\nab\n",
                 L"aXYde\naXY\n"},
        PassCase{"insert overstrikes", zvcol::Insert, 1, 1, true, L"XY", L"abcde\n", L"aXYde\n"},
        PassCase{"paste pads to the widest line", zvcol::Paste, 1, 1, false, L"x\nyyy", L"abc\nabc\nabc\n",
                 L"ax  bc\nayyybc\nabc\n"},
        PassCase{"paste past the last line adds lines", zvcol::Paste, 2, 2, false, L"1\n2\n3", L"ab\ncd",
                 L"ab1\ncd2\n  3"},
        PassCase{"paste after a final line end", zvcol::Paste, 0, 0, false, L"1\n2\n3", L"ab\n", L"1ab\n2\n3"},
        PassCase{"justify right", zvcol::JustifyRight, 0, 5, false, L"", L"ab   |\n", L"   ab|\n"},
        PassCase{"justify centre, even", zvcol::JustifyCenter, 0, 6, false, L"", L"ab    |\n", L"  ab  |\n"},
        PassCase{"justify centre, odd", zvcol::JustifyCenter, 0, 7, false, L"", L"ab     |\n", L"  ab   |\n"},
        PassCase{"justify left", zvcol::JustifyLeft, 1, 6, false, L"", L"x   ab|\n", L"xab   |\n"},
        PassCase{"justify a tab as its spaces", zvcol::JustifyLeft, 0, 10, false, L"", L"\tab  |\n",
                 L"ab          |\n"},
        PassCase{"justify leaves blank cells", zvcol::JustifyRight, 0, 4, false, L"", L"    |\n", L"    |\n"}),
    [](const ::testing::TestParamInfo<PassCase>& info) {
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(ColumnPass, CopyPadsShortLinesAndEndsEveryLineInAMultiLineBlock)
{
    zvcol::LinePass pass(Settings(zvcol::Copy, 2, 5, L"\r\n"));
    const std::wstring input = L"abcdefg\r\nab\r\n\r\n";
    EXPECT_EQ(input, Drive(pass, input, 1 << 20));
    EXPECT_EQ(L"cde\r\n   \r\n   \r\n", pass.TakeClipboardText());

    zvcol::LinePass one(Settings(zvcol::Copy, 1, 3));
    Drive(one, L"abcd", 1 << 20);
    EXPECT_EQ(L"bc", one.TakeClipboardText());  // a one-line block has no terminator
}

TEST(ColumnPass, CopyTakesTabsByWhereTheyStart)
{
    // The tab at column 1 covers 1..8: it starts before S = 4, so it stays
    // out; the tab at 9 starts before E = 12 and is copied whole.
    zvcol::LinePass pass(Settings(zvcol::Copy, 4, 12));
    Drive(pass, L"a\tb\tc", 1 << 20);
    EXPECT_EQ(L"b\t", pass.TakeClipboardText());
}

TEST(ColumnPass, LineEndsBecomeTheDocumentsTerminator)
{
    zvcol::LinePass pass(Settings(zvcol::Delete, 0, 1, L"\r\n"));
    EXPECT_EQ(L"b\r\nd\r\nf", Drive(pass, L"ab\ncd\r\nef", 1 << 20));
    // Copy changes nothing.
    zvcol::LinePass copy(Settings(zvcol::Copy, 0, 1, L"\r\n"));
    EXPECT_EQ(L"ab\ncd", Drive(copy, L"ab\ncd", 1 << 20));
}

TEST(ColumnPass, CrCrLfIsOneLineEndInACrLfDocument)
{
    zvcol::LinePass pass(Settings(zvcol::Delete, 0, 1, L"\r\n"));
    EXPECT_EQ(L"b\r\nd\r\n", Drive(pass, L"ab\r\r\ncd\r\n", 1));
}

TEST(ColumnPass, ACrAtTheEndOfAFullWindowStaysOneLineEnd)
{
    // Windows of three characters end right after each CR: the LF that
    // follows in the next window belongs to the same line end.
    for (int op : {zvcol::Delete, zvcol::Copy}) {
        zvcol::LinePass pass(Settings(op, 0, 1, L"\r\n"));
        bool stopped = true;
        const std::wstring got = Drive(pass, L"ab\r\ncd\r\nef", 3, &stopped, 3);
        EXPECT_FALSE(stopped);
        EXPECT_EQ(op == zvcol::Delete ? L"b\r\nd\r\nf" : L"ab\r\ncd\r\nef", got);
        if (op == zvcol::Copy)
            EXPECT_EQ(L"a\r\nc\r\ne\r\n", pass.TakeClipboardText());
    }
}

TEST(ColumnPass, NumbersByTheTable)
{
    struct Case {
        int64_t start, increment;
        bool zeros, decimal;
        std::vector<std::wstring> expected;
    };
    const Case cases[] = {
        {8, 1, true, true, {L"08", L"09", L"10"}},
        {14, 1, true, false, {L"0E", L"0F", L"10"}},
        {-5, 5, false, true, {L"-5", L" 0", L" 5"}},
        {-5, 5, true, true, {L"-5", L"00", L"05"}},
        {255, -100, false, true, {L"255", L"155", L" 55"}},
    };
    for (const Case& c : cases) {
        zvcol::PassSettings settings = Settings(zvcol::InsertNumber, 0, 0);
        settings.numberStart = c.start;
        settings.numberIncrement = c.increment;
        settings.leadingZeros = c.zeros;
        settings.decimal = c.decimal;
        settings.numberWidth = std::max(zvcol::NumberLength(c.start, c.decimal),
                                        zvcol::NumberLength(c.start + 2 * c.increment, c.decimal));
        zvcol::LinePass pass(settings);
        std::wstring expected;
        for (const std::wstring& number : c.expected)
            expected += number + L"x\n";
        EXPECT_EQ(expected, Drive(pass, L"x\nx\nx\n", 4)) << c.start;
    }
}

TEST(ColumnPass, ALineLongerThanTheWindowStopsThePass)
{
    zvcol::LinePass pass(Settings(zvcol::Delete, 0, 1));
    bool stopped = false;
    // The first two lines are changed before the long one is met; what
    // follows stays as it was.
    const std::wstring got = Drive(pass, L"ab\ncd\nefghijklmnop\nqr\n", 2, &stopped, 6);
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(pass.LineTooLong());
    EXPECT_EQ(L"b\nd\nefghijklmnop\nqr\n", got);
}

TEST(ColumnPass, NumberFormatting)
{
    std::wstring out;
    zvcol::FormatNumber(255, false, false, 0, out);
    EXPECT_EQ(L"FF", out);
    zvcol::FormatNumber(-1, false, false, 0, out);
    EXPECT_EQ(L"FFFFFFFFFFFFFFFF", out);
    zvcol::FormatNumber(INT64_MIN, true, false, 0, out);
    EXPECT_EQ(L"-9223372036854775808", out);
    zvcol::FormatNumber(-7, true, true, 4, out);
    EXPECT_EQ(L"-007", out);
    zvcol::FormatNumber(-7, true, false, 4, out);
    EXPECT_EQ(L"  -7", out);
}

TEST(ColumnPass, JustifyKeepsTheSegmentsWidth)
{
    std::wstring segment = L"ab   ";
    EXPECT_EQ(5, zvView::JustifyColumnText(zvView::ColumnJustifyRight, segment, 0, 5, {8}));
    EXPECT_EQ(L"   ab", segment);
    segment = L"ab";
    // Right of a short line the text still reaches the range's end.
    zvView::JustifyColumnText(zvView::ColumnJustifyRight, segment, 0, 5, {8});
    EXPECT_EQ(L"   ab", segment);
    segment = L"";
    EXPECT_EQ(0, zvView::JustifyColumnTextChecked(zvView::ColumnJustifyLeft, segment, 0, 5, {8}));
    segment = L"\tx";
    // Tab stops 4 and 8: the tab at column 2 ends at 4.
    zvView::JustifyColumnText(zvView::ColumnJustifyLeft, segment, 2, 5, {4, 8});
    EXPECT_EQ(L"x  ", segment);
}

TEST(ColumnPass, TabStopsAndWidths)
{
    const std::vector<int64_t> stops{4, 8};
    zvcol::Cells cells;
    const std::wstring line = L"\t\t\tx";
    cells.Measure(line.data(), line.size(), stops);
    EXPECT_EQ((std::vector<int64_t>{0, 4, 12, 20}), cells.start);
    EXPECT_EQ(21, cells.end);
    EXPECT_EQ(9, zvcol::TextWidth(L"a\tb", 3, 0, {8}));
    // Two ideographs are two columns, one per character.
    EXPECT_EQ(2, zvcol::TextWidth(L"\u4e2d\u6587", 2, 0, {8}));
}

} // namespace
