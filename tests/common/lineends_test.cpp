#include "common/LineEnds.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace qrl_util;

namespace {

std::string Narrow(const LineEndConverter& c)
{
    return std::string(c.NarrowOutput().data(), c.Length() - 1);
}

TEST(LineEnds, EveryDirection)
{
    struct Case {
        const char* in;
        int mode;
        const char* out;
    } cases[] = {
        {"a\rb\nc\r\n", kLineEndCrLf, "a\r\nb\r\nc\r\n"},
        {"a\rb\nc\r\n", kLineEndLf, "a\nb\nc\n"},
        {"a\rb\nc\r\n", kLineEndCr, "a\rb\rc\r"},
        {"\r\n\r\n", kLineEndLf, "\n\n"},
        {"\n\r", kLineEndCrLf, "\r\n\r\n"},  // LF then CR: two line ends
        {"end\r", kLineEndCrLf, "end\r\n"},   // a last CR stands alone
        {"no ends", kLineEndCr, "no ends"},
        {"", kLineEndCrLf, ""},
    };
    for (const Case& c : cases) {
        LineEndConverter conv;
        conv.Convert(c.in, uint32_t(std::strlen(c.in)), false, c.mode);
        EXPECT_TRUE(conv.IsConverted()) << c.in;
        EXPECT_EQ(std::string(c.out), Narrow(conv)) << c.in << " mode " << c.mode;
        EXPECT_EQ(std::strlen(c.out) + 1, conv.Length());
    }
    LineEndConverter crlf("a\rb\nc\r\n", 7, false, kLineEndCrLf);
    EXPECT_EQ(10u, crlf.Length());
}

TEST(LineEnds, WideTextAndLimits)
{
    const uint32_t in[] = {'x', '\r', 0x1F600, '\n', 'y', 0};
    LineEndConverter conv(in, sizeof in, true, kLineEndCrLf);
    const std::vector<uint32_t> expect = {'x', '\r', '\n', 0x1F600, '\r', '\n', 'y', 0};
    EXPECT_TRUE(conv.IsWide());
    EXPECT_EQ(expect, conv.WideOutput());
    EXPECT_EQ(8u, conv.Length());

    // The maximum cuts the input; a CR LF pair cut by it converts as a CR.
    LineEndConverter cut;
    cut.ToLf("ab\r\ncd", 3, false);
    EXPECT_EQ("ab\n", Narrow(cut));
    cut.ToCr("ab\0cd", 5, false);
    EXPECT_EQ("ab", Narrow(cut));
}

TEST(LineEnds, UnknownModeWritesOnlyTheEnd)
{
    LineEndConverter conv;
    EXPECT_FALSE(conv.IsConverted());
    EXPECT_EQ(0u, conv.Length());
    conv.Convert("a\nb", 3, false, 3);
    EXPECT_FALSE(conv.IsConverted());
    EXPECT_EQ(1u, conv.Length());
    EXPECT_EQ(0, conv.NarrowOutput()[0]);
}

TEST(LineEnds, InnerNulAndBoundedLengths)
{
    LineEndConverter conv("abc", 3, false, kLineEndLf);  // Length() 4
    EXPECT_TRUE(conv.HasNoInnerNul("abc"));
    EXPECT_FALSE(conv.HasNoInnerNulNarrow("a\0c"));
    EXPECT_EQ(3u, BoundedLengthNarrow("abc", 10));
    EXPECT_EQ(2u, BoundedLengthNarrow("abc", 2));
    EXPECT_EQ(0u, BoundedLengthNarrow("abc", 0));
    EXPECT_EQ(0u, BoundedLengthNarrow(nullptr, 5));
    const uint32_t wide[] = {1, 2, 0, 4};
    EXPECT_EQ(2u, BoundedLengthWide(wide, 4));
}

TEST(HtmlFragment, Offsets)
{
    const std::string pad(120, '.');
    struct Case {
        std::string text;
        bool result;
        bool stored;
        uint32_t start, end;
    } cases[] = {
        {"StartFragment:10\nEndFragment:50\n" + pad, true, true, 10, 50},
        {"StartFragment:100\nEndFragment:50\n" + pad, false, true, 100, 50},
        {"StartFragment:0\nEndFragment:50\n" + pad, false, false, 0, 0},
        {"StartFragment:10\nEndFragment:999\n" + pad, false, false, 0, 0},
        {"StartFragment:10\n" + pad, false, false, 0, 0},
        {"EndFragment:10\n" + pad, false, false, 0, 0},
        {"StartFragment:30\nEndFragment:30\n" + pad, false, true, 30, 30},
    };
    for (const Case& c : cases) {
        uint32_t start = 7, end = 7;
        EXPECT_EQ(c.result, ParseHtmlFragmentOffsets(c.text.c_str(), &start, &end)) << c.text;
        EXPECT_EQ(c.stored ? c.start : 7u, start) << c.text;
        EXPECT_EQ(c.stored ? c.end : 7u, end) << c.text;
    }
    EXPECT_FALSE(ParseHtmlFragmentOffsets(nullptr, nullptr, nullptr));
}

TEST(HtmlFragment, ExtractBytes)
{
    std::vector<char> out = {'z'};
    EXPECT_TRUE(ExtractFragmentBytes("0123456789", 2, 5, false, out));
    EXPECT_EQ((std::vector<char>{'2', '3', '4', '\0'}), out);
    EXPECT_FALSE(ExtractFragmentBytes("0123456789", 5, 5, false, out));
    EXPECT_FALSE(ExtractFragmentBytes("0123456789", 1, 5, true, out));
    EXPECT_FALSE(ExtractFragmentBytes(nullptr, 1, 5, false, out));
    EXPECT_EQ(4u, out.size());
}

TEST(SafeFileNamePart, ReplacesTheFileNameCharacters)
{
    EXPECT_EQ(wxString(wxS("host_name_user_x_y")),
              MakeSafeFileNamePart(L"host.name/user:x|y", L'_'));
    EXPECT_EQ(wxString(wxS("---------------ok")),
              MakeSafeFileNamePart(L"\"+,./:;<=>[\\]|\tok", L'-'));
    EXPECT_EQ(wxString(wxS("J\u00f6rg")), MakeSafeFileNamePart(L"J\u00f6rg", L'_'));
    EXPECT_TRUE(MakeSafeFileNamePart(nullptr, L'_').empty());
}

}  // namespace
