// Cutting program output into lines and pieces, and the single-byte file
// turned into 32-bit characters, on real files.
#include "util/zvByteLines.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

TEST(SplitLinesA, LineEndsOfEveryKind)
{
    struct Case {
        std::string data;
        Lines lines;
    };
    const Case cases[] = {
        {"a\r\nb", {"a\r", "b"}},       // CR stays before LF
        {"a\rb", {"a", "b"}},           // a lone CR ends a line
        {"a\n\nb", {"a", "", "b"}},     // empty line of its own
        {"abc", {"abc"}},               // no line end
        {"abc\n", {"abc"}},             // no empty last line
        {"x\r", {"x"}},
        {"\n", {""}},
        {"", {}},
        {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},  // bytes kept as they are
    };
    for (const Case& c : cases) {
        Lines out{"stale"};
        EXPECT_TRUE(qrl_util::SplitLinesA(out, c.data.data(), c.data.size()));
        EXPECT_EQ(out, c.lines) << "data: " << c.data;
    }
    Lines out{"stale"};
    EXPECT_TRUE(qrl_util::SplitLinesA(out, nullptr, 5));
    EXPECT_TRUE(out.empty());
}

TEST(SplitLinesUtf8, LinesAreDecoded)
{
    const std::string data = "gr\xC3\xBC\xC3\x9F\r\n\xF0\x9F\x98\x80 x\n";
    std::vector<std::wstring> out{L"stale"};
    EXPECT_TRUE(qrl_util::SplitLinesUtf8(out, data.data(), data.size()));
    EXPECT_EQ(out, (std::vector<std::wstring>{L"gr\u00FC\u00DF\r", L"\U0001F600 x"}));
}

TEST(SplitAtByte, NulSeparatedStatusPieces)
{
    struct Case {
        std::string data;
        std::vector<std::wstring> pieces;
    };
    const Case cases[] = {
        {std::string("M x\0A y\0", 8), {L"M x", L"A y"}},
        {std::string("M x\0A y", 7), {L"M x", L"A y"}},     // no final separator
        {std::string("a\0\0b\0", 5), {L"a", L"", L"b"}},  // empty piece between
        {std::string("\0", 1), {L""}},
    };
    for (const Case& c : cases) {
        std::vector<char> buffer(c.data.begin(), c.data.end());
        std::vector<std::wstring> out{L"kept"};
        std::vector<std::wstring> expected{L"kept"};
        expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(qrl_util::SplitAtByte(buffer, out, '\0'), expected.size());
        EXPECT_EQ(out, expected);
    }
    std::vector<std::wstring> out{L"kept"};
    EXPECT_EQ(qrl_util::SplitAtByte({}, out, '\0'), 1u);
}

TEST(SplitAtByte, NonAsciiBytesAreSubstitutedNotDropped)
{
    const std::string data("\xC3\xA9t\0", 4);
    std::vector<std::wstring> out;
    qrl_util::SplitAtByte(std::vector<char>(data.begin(), data.end()), out, '\0');
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].size(), 3u);
    EXPECT_EQ(out[0].back(), L't');
}

TEST(SplitStringA, SeparatorsAndTrims)
{
    Lines out;
    EXPECT_EQ(qrl_util::SplitStringA(" a , b ,, c", out, " ", " ", ","), 4);
    EXPECT_EQ(out, (Lines{"a", "b", "", "c"}));
    EXPECT_EQ(qrl_util::SplitStringA("k=>v=>", out, nullptr, nullptr, "=>"), 3);
    EXPECT_EQ(out, (Lines{"k", "v", ""}));
    EXPECT_EQ(qrl_util::SplitStringA("x| y", out, nullptr, nullptr, '|'), 2);
    EXPECT_EQ(out, (Lines{"x", " y"}));
    EXPECT_EQ(qrl_util::SplitStringA("", out, nullptr, nullptr, '|'), 1);
    EXPECT_EQ(out, (Lines{""}));

    // No separator: nothing done, the output kept.
    out = {"keep"};
    EXPECT_EQ(qrl_util::SplitStringA("a,b", out, nullptr, nullptr, ""), 0);
    EXPECT_EQ(qrl_util::SplitStringA("a,b", out, nullptr, nullptr, static_cast<const char*>(nullptr)), 0);
    EXPECT_EQ(out, (Lines{"keep"}));
}

std::string Wide(const std::string& ascii)
{
    std::string out("\xFF\xFE\0\0", 4);
    for (char c : ascii) {
        out.push_back(c);
        out.append(3, '\0');
    }
    return out;
}

TEST(ConvertFileToWide, AsciiFileGetsMarkAndFourByteUnits)
{
    zvtest::TempDir dir;
    const std::string source = dir.file("a b;'c.txt");
    zvtest::WriteFile(source, "abc");
    const wxString path = wxString::FromUTF8(source);
    EXPECT_TRUE(qrl_util::ConvertFileToWide(path.wc_str(), nullptr));
    EXPECT_EQ(zvtest::ReadFile(source),
              std::string("\xFF\xFE\0\0a\0\0\0b\0\0\0c\0\0\0", 16));

    // Already converted: left alone.
    EXPECT_TRUE(qrl_util::ConvertFileToWide(path.wc_str(), nullptr));
    EXPECT_EQ(zvtest::ReadFile(source), Wide("abc"));
}

TEST(ConvertFileToWide, SeparateTargetAndMissingSource)
{
    zvtest::TempDir dir;
    zvtest::WriteFile(dir.file("src"), "x\r\ny");
    EXPECT_TRUE(qrl_util::ConvertFileToWide(dir.file("src").c_str(), dir.file("dst").c_str()));
    EXPECT_EQ(zvtest::ReadFile(dir.file("src")), "x\r\ny");
    EXPECT_EQ(zvtest::ReadFile(dir.file("dst")), Wide("x\r\ny"));

    // A source that is not there: the target holds only the mark.
    EXPECT_TRUE(qrl_util::ConvertFileToWide(dir.file("none").c_str(), dir.file("dst2").c_str()));
    EXPECT_EQ(zvtest::ReadFile(dir.file("dst2")), Wide(""));

    // An empty and a one-byte file keep what they hold.
    zvtest::WriteFile(dir.file("empty"), "");
    zvtest::WriteFile(dir.file("one"), "z");
    EXPECT_TRUE(qrl_util::ConvertFileToWide(dir.file("empty").c_str(), dir.file("empty").c_str()));
    EXPECT_TRUE(qrl_util::ConvertFileToWide(dir.file("one").c_str(), dir.file("one").c_str()));
    EXPECT_EQ(zvtest::ReadFile(dir.file("empty")), Wide(""));
    EXPECT_EQ(zvtest::ReadFile(dir.file("one")), Wide("z"));

    EXPECT_FALSE(qrl_util::ConvertFileToWide(nullptr, dir.file("x").c_str()));
    EXPECT_FALSE(qrl_util::ConvertFileToWide("", dir.file("x").c_str()));
    EXPECT_FALSE(qrl_util::ConvertFileToWide(dir.file("src").c_str(), static_cast<const char*>(nullptr)));
    EXPECT_FALSE(qrl_util::ConvertFileToWide(dir.file("src").c_str(), ""));
    EXPECT_FALSE(zvtest::Exists(dir.file("x")));
}

TEST(ConvertFileToWide, FilesThatAreNotAsciiTextAreLeftWhole)
{
    zvtest::TempDir dir;
    const std::string cases[] = {
        std::string("a\0b\0", 4),      // UTF-16 without a mark
        std::string("\0\0ab", 4),      // NUL in the first two bytes
        "caf\xC3\xA9",                  // UTF-8
    };
    for (const std::string& bytes : cases) {
        zvtest::WriteFile(dir.file("f"), bytes);
        EXPECT_FALSE(qrl_util::ConvertFileToWide(dir.file("f").c_str(), dir.file("f").c_str()));
        EXPECT_EQ(zvtest::ReadFile(dir.file("f")), bytes);
    }
}

TEST(ConvertFileToWide, LargeFileIsConvertedAcrossBlocks)
{
    zvtest::TempDir dir;
    std::string text;
    for (int i = 0; text.size() < (3u << 20); ++i)
        text += "line " + std::to_string(i) + "\n";
    zvtest::WriteFile(dir.file("big"), text);
    EXPECT_TRUE(qrl_util::ConvertFileToWide(dir.file("big").c_str(), dir.file("big.w").c_str()));
    EXPECT_EQ(zvtest::ReadFile(dir.file("big.w")), Wide(text));
}

} // namespace
