// The wordfile line reader and the bracketed character-set reader.
#include "zvLangSyntax.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct ReadLine {
    int64_t result;
    std::wstring text;  // the buffer up to its closing 0
    int64_t offset;     // offset after the call
};

// Every line of text, until the reader reports the end (or 100 calls).
std::vector<ReadLine> ReadAll(const std::string& bytes)
{
    std::vector<char> text(bytes.begin(), bytes.end());
    text.push_back(0);
    std::vector<wchar_t> line(kWordfileLineBytes + 2 + 8, L'#');
    std::vector<ReadLine> lines;
    int64_t offset = 0;
    for (int i = 0; i < 100; ++i) {
        const int64_t result = zvLangSyntax::ReadWordfileLine(text.data(), line.data(), offset);
        // The reader never writes past the buffer it was promised.
        for (size_t k = kWordfileLineBytes + 2; k < line.size(); ++k)
            EXPECT_EQ(line[k], L'#');
        lines.push_back({result, std::wstring(line.data()), offset});
        if (result < 0)
            break;
    }
    return lines;
}

TEST(WordfileLineReader, LinesTerminatorsAndEnd)
{
    struct Case {
        const char* title;
        std::string bytes;
        std::vector<int64_t> results;
        std::vector<int64_t> offsets;
    };
    const std::vector<Case> cases = {
        {"CR LF then unterminated", "ab\r\nc", {2, 1, -1}, {4, 5, 5}},
        {"CR LF alone", "\r\n", {0, -1}, {2, 2}},
        {"LF lines", "x\ny\n", {1, 1, -1}, {2, 4, 4}},
        {"CR lines", "x\ry\r", {1, 1, -1}, {2, 4, 4}},
        {"LF CR is two ends", "x\n\ry", {1, 0, 1, -1}, {2, 3, 4, 4}},
        {"empty lines", "\n\n", {0, 0, -1}, {1, 2, 2}},
        {"empty text", "", {-1}, {0}},
        {"zero byte ends the text", std::string("ab\0cd\n", 6), {2, -1}, {2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const std::vector<ReadLine> lines = ReadAll(c.bytes);
        ASSERT_EQ(lines.size(), c.results.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].result, c.results[i]) << "line " << i;
            EXPECT_EQ(lines[i].offset, c.offsets[i]) << "line " << i;
        }
    }
}

TEST(WordfileLineReader, TerminatorIsKeptInTheBuffer)
{
    const std::vector<ReadLine> lines = ReadAll("ab\r\ncd\n");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, L"ab\r\n");
    EXPECT_EQ(lines[1].text, L"cd\n");
}

TEST(WordfileLineReader, BytesAreLatin1Characters)
{
    std::string bytes;
    for (int b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n')
            bytes += static_cast<char>(b);
    const std::vector<ReadLine> lines = ReadAll(bytes);
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[0].result, 253);
    size_t k = 0;
    for (int b = 1; b < 256; ++b) {
        if (b != '\r' && b != '\n') {
            EXPECT_EQ(static_cast<int>(lines[0].text[k++]), b);
        }
    }
}

TEST(WordfileLineReader, LongLinesComeInPiecesOf4096)
{
    const std::string longLine(kWordfileLineBytes * 2 + 10, 'w');
    const std::vector<ReadLine> lines = ReadAll(longLine + "\nz\n");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].result, kWordfileLineBytes);
    EXPECT_EQ(lines[1].result, kWordfileLineBytes);
    EXPECT_EQ(lines[2].result, 10);
    EXPECT_EQ(lines[3].result, 1);
    EXPECT_EQ(lines[3].text, L"z\n");
    EXPECT_EQ(lines[4].result, -1);
}

TEST(WordfileLineReader, CrLfAcrossThePieceBoundaryIsOneEnd)
{
    // 4095 bytes, then CR LF: the LF lies beyond the 4096 bytes taken but
    // still belongs to the same line end (no empty line follows).
    const std::vector<ReadLine> lines = ReadAll(std::string(kWordfileLineBytes - 1, 'q') + "\r\nz");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].result, kWordfileLineBytes - 1);
    EXPECT_EQ(lines[0].offset, kWordfileLineBytes + 1);
    EXPECT_EQ(lines[1].result, 1);
    EXPECT_EQ(lines[2].result, -1);
}

// ---- character sets -------------------------------------------------------------

std::vector<int> Marked(const wchar_t* set, uint8_t initial)
{
    uint8_t table[256];
    std::memset(table, initial, sizeof table);
    zvLangSyntax::ReadCharacterSet(set, table);
    std::vector<int> changed;
    for (int i = 0; i < 256; ++i)
        if (table[i] != initial)
            changed.push_back(i);
    return changed;
}

TEST(WordfileCharacterSet, MarksRangesTildesAndEscapes)
{
    struct Case {
        const char* title;
        const wchar_t* set;
        uint8_t initial;
        std::vector<int> changed;
    };
    const std::vector<Case> cases = {
        {"range excludes its end", L"a-d]", 0, {'a', 'b', 'c'}},
        {"tilde unmarks what follows", L"~ab]", 1, {'a', 'b'}},
        {"marks before the tilde stay", L"x~y]", 0, {'x'}},
        {"caret escapes the bracket", L"^]x]", 0, {']', 'x'}},
        {"caret escapes a caret", L"^^a]", 0, {'^', 'a'}},
        {"escaped tilde still switches", L"^~a]", 1, {'a'}},
        {"empty set", L"]abc", 0, {}},
        {"line end ends the set", L"ab\r\ncd]", 0, {'a', 'b'}},
        {"unclosed set runs to the end", L"pq", 0, {'p', 'q'}},
        {"trailing caret ends the set", L"ab^", 0, {'a', 'b'}},
        {"caret before a line end", L"a^\nb", 0, {'a'}},
        {"reversed range marks nothing", L"d-a]", 0, {}},
        {"range ending at the bracket ends the set", L"Z-]x]", 0, {'Z', '[', '\\'}},
        {"hyphen at the end ends the set", L"a-", 0, {}},
        {"reading goes on after a range", L"a-cx]", 0, {'a', 'b', 'x'}},
        {"Perl preceding chars", L"~[^]^^$/\\(]", 1, {'$', '(', '/', '[', '\\', ']', '^'}},
        {"characters beyond Latin-1 are ignored", L"\x4e2d\xff]", 0, {0xff}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(Marked(c.set, c.initial), c.changed);
    }
}

TEST(WordfileCharacterSet, EveryByteValueKeepsInsideTheTable)
{
    // Sets built of every character pair, ranges to 255 included.
    for (int a = 1; a < 256; ++a) {
        const wchar_t set[] = {static_cast<wchar_t>(a), L'-', static_cast<wchar_t>(255), L'^',
                               static_cast<wchar_t>(a), 0};
        uint8_t table[258];
        std::memset(table, 7, sizeof table);
        zvLangSyntax::ReadCharacterSet(set, table);
        EXPECT_EQ(table[256], 7);
        EXPECT_EQ(table[257], 7);
    }
}

}  // namespace
