// Encoding, byte-order mark and line-terminator detection of a document,
// and writing byte-order marks.
#include "text_fixture.h"

#include <unistd.h>

using namespace texttest;

namespace {

std::vector<char> Block(const std::string& bytes)
{
    std::vector<char> block(bytes.begin(), bytes.end());
    block.insert(block.end(), 4, '\0');
    return block;
}

std::string Repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

struct EncodingCase {
    const char* name;
    std::string bytes;
    int32_t kind;  // expected kind
    int32_t bom;   // BOM size set by the detection (-1: not checked)
};

class DetectTest : public TextTest {};

TEST_F(DetectTest, EncodingTable)
{
    const std::vector<EncodingCase> cases = {
        {"utf8 bom", "\xEF\xBB\xBFhello", 4, 3},
        {"utf8 bom only", "\xEF\xBB\xBF", 4, 3},
        {"utf8 no bom", "h\xC3\xA9llo w\xC3\xB6rld \xE4\xB8\x8A\n", 4, 0},
        {"utf8 one bad among sixteen", Repeat("\xC3\xA9", 16) + "\xC3x", 4, 0},
        {"utf16le bom", "\xFF\xFE" + Encode(U"ab\n", 5), 5, 2},
        {"utf16le bom only", "\xFF\xFE", 5, 2},
        {"utf16be bom", "\xFE\xFF" + Encode(U"ab\n", 6), 6, 2},
        {"utf16le ascii", std::string("A\0B\0C\0", 6), 5, 0},
        {"utf16be ascii", std::string("\0A\0B\0C", 6), 6, 0},
        {"utf16le cjk", Encode(U"\u4E2D\u6587\u4E0A\u6D77\n", 5), 5, 0},
        {"utf16be cjk", Encode(U"\u4E2D\u6587\u4E0A\u6D77\n", 6), 6, 0},
        {"utf32le bom", "\xFF\xFE" + std::string("\0\0", 2) + Encode(U"ab", 7), 7, -1},
        {"utf32le bom only", std::string("\xFF\xFE\0\0", 4), 7, -1},
        {"utf32be bom", std::string("\0\0\xFE\xFF", 4) + Encode(U"ab", 8), 8, -1},
        {"utf32le ascii", Encode(U"abc\n", 7), 7, 0},
        {"utf32be ascii", Encode(U"abc\n", 8), 8, 0},
        {"utf32le cjk", Encode(U"\u4E2D\u6587\u4E0A", 7), 7, 0},
        {"binary four zeros", std::string("ab\0cd\0ef\0gh\0i", 14), 2, 0},
        {"utf8 two bytes", "\xC3\xA9", 4, 0},
    };
    for (const auto& c : cases) {
        TextDoc doc;
        EXPECT_EQ(doc.DetectEncoding(Block(c.bytes)), c.kind) << c.name;
        if (c.bom >= 0) {
            EXPECT_EQ(doc.GetBOMSize(), c.bom) << c.name;
        }
    }
}

TEST_F(DetectTest, LatinTextGoesToTheCharsetDetector)
{
    const std::string latin1 =
        "Le caf\xE9 cr\xE8me br\xFBl\xE9 de la fen\xEAtre, voil\xE0 une tr\xE8s longue phrase en "
        "fran\xE7" "ais pour le d\xE9tecteur de jeux de caract\xE8res, \xE0 l'\xE9t\xE9 et \xE0 "
        "l'automne. Les \xE9l\xE8ves \xE9tudient le fran\xE7" "ais \xE0 l'\xE9" "cole.\n";
    TextDoc doc;
    const int32_t kind = doc.DetectEncoding(Block(latin1));
    EXPECT_NE(kind, 4);
    EXPECT_NE(kind, 2);
    EXPECT_FALSE(kind >= 5 && kind <= 8);
    EXPECT_GT(kind, 8);
}

TEST_F(DetectTest, ThreeZeroBytesAreNotBinary)
{
    TextDoc doc;
    // three zero bytes are not binary yet
    const int32_t three = doc.DetectEncoding(Block(std::string("abc\0def\0ghi\0jkl", 15)));
    EXPECT_NE(three, 2);
}

TEST_F(DetectTest, AsciiWithStrayZeroBytesIsNotWideText)
{
    static const char raw[] = "Hello world, this is plain text\0 with a stray zero byte in it.";
    std::string text(raw, sizeof(raw) - 1);
    if (text.size() % 2)
        text += '!';
    TextDoc doc;
    const int32_t kind = doc.DetectEncoding(Block(text));
    EXPECT_FALSE(kind >= 5 && kind <= 8) << kind;
}

TEST_F(DetectTest, EmptyAndTinyFilesUseTheSetting)
{
    {
        TextDoc doc;
        EXPECT_EQ(doc.DetectEncoding(Block("")), 4);
    }
    WriteSettings("[Settings]\nConfig Version=5\nDefault Open File Encoding=10\n");
    TextDoc doc;
    EXPECT_EQ(doc.DetectEncoding(Block("")), 10);
    // one to four bytes of ASCII: no test recognises them
    for (const std::string bytes : {"a", "ab", "abc", "abcd"}) {
        const int32_t kind = doc.DetectEncoding(Block(bytes));
        EXPECT_GT(kind, 2) << bytes;
        EXPECT_FALSE(kind >= 5 && kind <= 8) << bytes;
    }
}

TEST_F(DetectTest, LongUtf16BlockCutInsideASurrogatePair)
{
    // 65,536 bytes of a longer file: the last unit opens a surrogate pair
    std::u32string text;
    while (text.size() < 32767)
        text += U"\u4E2D\u6587\u00E9 ";
    text.resize(32767);
    std::string bytes = Encode(text, 5);
    bytes += Encode(U"\U0001F600", 5).substr(0, 2);
    ASSERT_EQ(bytes.size(), 65536u);
    TextDoc doc;
    EXPECT_EQ(doc.DetectEncoding(Block(bytes)), 5);
}

TEST_F(DetectTest, BomSizeForKind)
{
    struct Case {
        std::string bytes;
        int32_t kind;
        int32_t size;
    };
    const std::vector<Case> cases = {
        {"\xFF\xFE\x41", 6, 0},          {std::string("\xFF\xFE\x41\0", 4), 6, 0},
        {std::string("\xFF\xFE\0\0", 4), 5, 2}, {std::string("\xFF\xFE\0\0", 4), 7, 4},
        {std::string("\xFF\xFE\0\0", 4), 6, 4}, {"\xEF\xBB\xBFx", 4, 3},
        {"\xEF\xBB\xBFx", 5, 0},          {std::string("\0\0\xFE\xFF", 4), 8, 4},
        {std::string("\0\0\xFE\xFF", 4), 5, 4}, {"\xFE\xFFxy", 6, 2},
        {"\xFE\xFFxy", 7, 0},            {"plain", 4, 0},
        {"\xEF\xBB\xBF", 10, 0},
        // a file of only FF FE: the zero bytes behind it are no part of a mark
        {"\xFF\xFE", 7, 0},               {"\xFF\xFE", 5, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zvDocument::BomSizeForKind(c.kind, Block(c.bytes)), c.size)
            << "kind " << c.kind << " bytes " << c.bytes.size();
}

TEST_F(DetectTest, WriteBOM)
{
    const std::vector<std::pair<int32_t, std::string>> marks = {
        {4, "\xEF\xBB\xBF"},
        {5, "\xFF\xFE"},
        {6, "\xFE\xFF"},
        {7, std::string("\xFF\xFE\0\0", 4)},
        {8, std::string("\0\0\xFE\xFF", 4)},
        {9, ""},
        {10, ""},
    };
    for (const auto& m : marks) {
        const std::string path = dir_.file("bom" + std::to_string(m.first));
        zvFile file;
        ASSERT_TRUE(file.Create(W(path).wc_str(), true));
        EXPECT_TRUE(zvDocument::WriteBOM(file, m.first));
        file.Close();
        EXPECT_EQ(zvtest::ReadFile(path), m.second) << m.first;
    }
    zvFile closed;
    EXPECT_FALSE(zvDocument::WriteBOM(closed, 5));
    EXPECT_TRUE(zvDocument::WriteBOM(closed, 9));
}

TEST_F(DetectTest, DetectLineTerminator)
{
    struct Case {
        std::wstring text;
        int32_t kind;
    };
    const std::vector<Case> cases = {
        {std::wstring(L"a\r\nb\nc\r\n\0", 9), 0},
        {L"a\nb\rc\n", 1},
        {L"a\rb\rc\n", 2},
        {L"a\r\nb\r\nc", 0},
        {L"a\nb\nc\r\nd", 1},
        {L"a\n", 4},     // the only line end is the last character
        {L"abc", 4},
        {L"\n", 4},
        {L"", 4},
        {L"\r\r\nx", 0},  // one CR alone and one CR LF: CR LF wins ties with the rest
    };
    for (const auto& c : cases)
        EXPECT_EQ(zvDocument::DetectLineTerminator(c.text.data(), static_cast<int64_t>(c.text.size())), c.kind)
            << c.text.size();
    EXPECT_EQ(zvDocument::DetectLineTerminator(nullptr, 5), 4);
}

TEST_F(DetectTest, RedetectLineTerminatorReadsTheWorkingFile)
{
    struct Case {
        std::string bytes;
        int32_t encoding;
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {"a\r\nb\r\nc", 4, 0},
        {"\xEF\xBB\xBFx\ry\rz", 4, 2},
        {"\xFF\xFE" + Encode(U"a\r\nb\r\nc", 5), 5, 0},
        {Encode(U"\u4E0A\r\u4E0A\r\u4E0A", 6), 6, 2},
        {Encode(U"a\nb\nc", 8), 8, 1},
        {"no line end", 4, 1},
    };
    for (const auto& c : cases) {
        TextDoc doc;
        Make(doc, c.bytes, c.encoding, 0);
        doc.RedetectLineTerminator();
        EXPECT_EQ(doc.GetLineTerminator(), c.expected) << c.bytes;
    }
    WriteSettings("[Settings]\nConfig Version=5\nDefault EOL=2\n");
    TextDoc doc;
    Make(doc, "no line end", 4, 0);
    doc.RedetectLineTerminator();
    EXPECT_EQ(doc.GetLineTerminator(), 2);
}

TEST_F(DetectTest, SwapWholeUnitsOnly)
{
    std::string pairs = "abcde";
    zvDocument::SwapBytePairs(&pairs[0], 5);
    EXPECT_EQ(pairs, "badce");
    std::string quads = "abcdefg";
    zvDocument::SwapByteQuads(&quads[0], 7);
    EXPECT_EQ(quads, "dcbaefg");
}

}  // namespace
