#include "util/zvByteStrings.h"
#include "util/zvCharBuffer.h"
#include "util/zvCodePageBridges.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <memory>

using namespace qrl_util;

namespace {

const wchar_t kSub = 0xFFFD;

TEST(CodePageBridges, BytesToWideByCodePage)
{
    EXPECT_EQ(BytesToWide("\xC3\xA9", 0, true), wxString(wxUniChar(0xE9)));
    const wxString ascii = BytesToWide("\xC3\xA9", 0, false);
    EXPECT_EQ(ascii.length(), 2u);  // two bytes, neither of them ASCII
    EXPECT_NE(ascii[0], wxUniChar(0xE9));
    EXPECT_EQ(BytesToWide("abc", 1, true), "a");
    EXPECT_EQ(BytesToWide("abc", 10, true), "abc");
    EXPECT_EQ(BytesToWide(std::string("ab\0cd", 5), 0, true), "ab");
    EXPECT_EQ(CStringToWide("abc", 2, false), "ab");
    EXPECT_EQ(CStringToWide(nullptr, -1, true), "");
    EXPECT_EQ(CStringToWide("", -1, true), "");
}

TEST(CodePageBridges, InvalidUtf8BecomesSubstitutionNotNothing)
{
    struct Case {
        std::string bytes;
        std::wstring want;
    } cases[] = {
        {"a\xFF" "b", {L'a', kSub, L'b'}},
        {"\xC3", {kSub}},                    // cut short at the end
        {"\xC0\xAF", {kSub, kSub}},          // over-long form
        {"\xED\xA0\x80", {kSub, kSub, kSub}},  // a surrogate's bytes
        {"ok\xE2\x82\xAC", {L'o', L'k', 0x20AC}},
    };
    for (const auto& c : cases) {
        const wxString got = BytesToWide(c.bytes, 0, true);
        EXPECT_EQ(got.ToStdWstring(), c.want);
        wxString viaString;
        EXPECT_TRUE(Utf8ToString(c.bytes.c_str(), viaString));
        EXPECT_EQ(viaString, got);
    }
    wxString out = "old";
    EXPECT_FALSE(Utf8ToString(nullptr, out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(Utf8ToString("", out));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(CheckBytes("\xFF\xFE", true), 0);
    EXPECT_EQ(CheckBytes(nullptr, true), -1);
}

TEST(CodePageBridges, CallerBuffersGetCapacityLessOneAndAZero)
{
    wchar_t dst[4];
    int count = -1;
    EXPECT_TRUE(Utf8ToWideBuf("caf\xC3\xA9", 5, dst, 4, &count));
    EXPECT_EQ(count, 3);
    EXPECT_STREQ(dst, L"caf");
    EXPECT_TRUE(Utf8ToWideBuf("\xC3\xA9", 2, dst, 4, &count));
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(Utf8ToWideBuf("abc", 3, nullptr, 4, &count));
    EXPECT_FALSE(Utf8ToWideBuf("abc", 0, dst, 4, &count));

    char ascii[8];
    EXPECT_TRUE(Utf8ToAscii("ab\xC3\xA9z", 5, ascii, 8, &count));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(ascii[0], 'a');
    EXPECT_EQ(ascii[3], 'z');
    EXPECT_EQ(ascii[4], 0);
    wchar_t* block = nullptr;
    int blockSize = 0;
    EXPECT_TRUE(Utf8ToAscii("abc", 3, ascii, 3, &count, &block, &blockSize));
    EXPECT_EQ(count, 2);
    EXPECT_STREQ(ascii, "ab");
    EXPECT_EQ(blockSize, 5);
    EXPECT_TRUE(Utf8ToAscii("abcdefgh", 8, ascii, 8, &count, &block, &blockSize));
    EXPECT_EQ(blockSize, 10);  // enlarged for the longer text
    std::free(block);

    wchar_t small[3];
    EXPECT_EQ(CopyToWideBufferChecked("abc", small, 3), small);
    EXPECT_STREQ(small, L"ab");
    EXPECT_EQ(CopyToWideBufferChecked("abc", small, 0), nullptr);
    std::unique_ptr<uint16_t[]> u(WideToUtf16Dup(L"\U00010437"));
    EXPECT_EQ(u[0], 0x0437);
    EXPECT_EQ(WideToUtf16Dup(L""), nullptr);

    CharBuffer b;
    ASSERT_TRUE(b.Reserve(8, true));
    b.Assign("hi", 2);
    EXPECT_EQ(BufferToWide(b), "hi");
}

TEST(ByteStrings, WideToBytesByFlagAndLocale)
{
    EXPECT_EQ(WideToBytes(L"\u00E9", true), "\xC3\xA9");
    EXPECT_EQ(WideToBytes(nullptr, true), "");
    EXPECT_EQ(StringToBytes(wxString::FromUTF8("\xF0\x9F\x98\x80" "a"), true),
              StringToUtf8(wxString::FromUTF8("\xF0\x9F\x98\x80" "a")));
    EXPECT_EQ(StringToUtf8(wxString::FromUTF8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80")).size(), 8u);
    const std::string saved = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "C");
    EXPECT_EQ(WideToBytes(L"\u00E9", false), "");  // the C locale has no é
    EXPECT_EQ(WideToBytes(L"plain", false), "plain");
    if (std::setlocale(LC_CTYPE, "C.UTF-8"))
        EXPECT_EQ(WideToBytes(L"\u00E9", false), "\xC3\xA9");
    std::setlocale(LC_CTYPE, saved.c_str());
}

TEST(ByteStrings, Utf8AndByteCharacterRepair)
{
    EXPECT_EQ(Utf8ToWide("caf\xC3\xA9"), wxString::FromUTF8("caf\xC3\xA9"));
    EXPECT_EQ(Utf8ToWide(nullptr), "");
    EXPECT_EQ(DecodeByteCharsAsUtf8(L"\u00C3\u00A9"), wxString(wxUniChar(0xE9)));
    EXPECT_EQ(DecodeByteCharsAsUtf8(L"a\u0100b"), "a");  // its low byte is 0
    EXPECT_EQ(DecodeByteCharsAsUtf8(nullptr), "");
}

TEST(ByteStrings, NumbersSubstringsAndHex)
{
    EXPECT_EQ(Int64ToBytesString(255, 16), "ff");
    EXPECT_EQ(Int64ToBytesString(UINT64_MAX, 10), "-1");
    std::string out = "old";
    EXPECT_TRUE(Int64ToBytes(42, out, 10));
    EXPECT_EQ(out, "42");

    struct Mid {
        int64_t start, count;
        const char* want;
    } mids[] = {{2, 10, "cdef"}, {6, 1, ""}, {-1, 2, ""}, {1, -1, "bcdef"}, {1, -7, "bcdef"}, {0, 0, ""}};
    for (const auto& m : mids)
        EXPECT_EQ(MidA("abcdef", m.start, m.count), m.want) << m.start << "," << m.count;

    EXPECT_EQ(BytesToHex(std::string("\x00\x1F\xAB", 3)), "001FAB");
    EXPECT_EQ(HexToBytes("1fAbZ"), "\x1F\xAB");
    EXPECT_EQ(HexToBytes("G1"), std::string("\x01", 1));
    EXPECT_EQ(HexToBytes(""), "");
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    EXPECT_EQ(HexToBytes(BytesToHex(all)), all);
}

TEST(ByteStrings, OutputLinesSkipEmptyOnesAndKeepCarriageReturns)
{
    std::vector<std::wstring> lines{L"before"};
    const std::string text = "a\n\nb\r\n\n";
    EXPECT_EQ(SplitBytesIntoLines(std::vector<char>(text.begin(), text.end()), lines), 3u);
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"before", L"a", L"b\r"}));
    EXPECT_EQ(SplitBytesIntoLines({}, lines), 3u);
    const std::string tail = "x\ny";
    EXPECT_EQ(SplitBytesIntoLines(std::vector<char>(tail.begin(), tail.end()), lines), 5u);
    EXPECT_EQ(lines.back(), L"y");
}

}  // namespace
