#include "common/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using qrl_util::AppendUtf8;
using qrl_util::AppendUtf8Lenient;
using qrl_util::DecodeUtf8Strict;

struct DecodeCase {
    std::string bytes;
    bool strict;            // well-formed UTF-8
    std::wstring lenient;   // what the lenient reading gives
    size_t latin1;          // bytes it read as ISO-8859-1
};

TEST(Utf8Text, StrictRefusesWhatLenientReadsAsLatin1)
{
    const DecodeCase cases[] = {
        {"", true, L"", 0},
        {"a\xC3\xA9z", true, L"a\u00E9z", 0},
        {"\xF0\x9F\x98\x80", true, L"\U0001F600", 0},
        {"\xE0\x80\xAF", false, L"\u00E0\u0080\u00AF", 3},    // overlong "/"
        {"\xC0\x80", false, L"\u00C0\u0080", 2},              // overlong NUL
        {"\xED\xA0\x80", false, L"\u00ED\u00A0\u0080", 3},    // surrogate
        {"\xF4\x90\x80\x80", false, L"\u00F4\u0090\u0080\u0080", 4},  // past U+10FFFF
        {"caf\xE9", false, L"caf\u00E9", 1},                  // Latin-1 text
        {"x\xC3", false, L"x\u00C3", 1},                      // cut short
        {"\xE2\x82\xAC\xFF", false, L"\u20AC\u00FF", 1},      // stray byte after a good one
    };
    for (const DecodeCase& c : cases) {
        std::wstring strict;
        EXPECT_EQ(DecodeUtf8Strict(c.bytes.data(), c.bytes.size(), &strict), c.strict) << c.bytes;
        EXPECT_EQ(DecodeUtf8Strict(c.bytes.data(), c.bytes.size(), nullptr), c.strict) << c.bytes;
        if (c.strict) {
            EXPECT_EQ(strict, c.lenient);
        }
        std::wstring lenient = L">";
        EXPECT_EQ(AppendUtf8Lenient(c.bytes.data(), c.bytes.size(), lenient), c.latin1) << c.bytes;
        EXPECT_EQ(lenient, L">" + c.lenient) << c.bytes;
    }
}

TEST(Utf8Text, EncodesAndWritesWhatUtf8CannotCarryAsReplacement)
{
    const std::wstring text = L"a\u00E9\u20AC\U0001F600";
    std::string bytes = "<";
    AppendUtf8(text.data(), text.size(), bytes);
    EXPECT_EQ(bytes, "<a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    std::wstring back;
    ASSERT_TRUE(DecodeUtf8Strict(bytes.data() + 1, bytes.size() - 1, &back));
    EXPECT_EQ(back, text);

    const wchar_t bad[] = {wchar_t(0xD800), wchar_t(0x110000), L'x'};
    std::string written;
    AppendUtf8(bad, 3, written);
    EXPECT_EQ(written, "\xEF\xBF\xBD\xEF\xBF\xBDx");
}

}  // namespace
