#include "common/Scrambler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace qrl_util;

namespace {

std::string Scramble(const std::string& text, const ScramblerKey* key = nullptr, int* result = nullptr)
{
    char out[257];
    std::memset(out, '#', sizeof out);
    const int r = ScrambleText(text.c_str(), "phrase", out, key);
    if (result)
        *result = r;
    return r == 0 ? std::string(out) : std::string();
}

std::string Unscramble(const std::string& digits, const ScramblerKey* key = nullptr, int* result = nullptr)
{
    char out[256];
    const int r = UnscrambleText(out, "phrase", digits.c_str(), key);
    if (result)
        *result = r;
    return r == 0 ? std::string(out, strnlen(out, sizeof out)) : std::string();
}

TEST(Scrambler, RoundTripsEveryLengthWithTheBuiltInKey)
{
    for (size_t len : {0, 1, 15, 16, 17, 121, 122, 127, 128}) {
        std::string text;
        for (size_t i = 0; i < len; ++i)
            text += static_cast<char>('!' + (i * 7) % 90);
        int r = -2;
        const std::string digits = Scramble(text, nullptr, &r);
        ASSERT_EQ(r, 0) << len;
        ASSERT_EQ(digits.size(), 256u);
        EXPECT_EQ(digits.find_first_not_of("0123456789ABCDEF"), std::string::npos);
        EXPECT_EQ(Unscramble(digits), text) << len;
    }
}

TEST(Scrambler, TooLongTextIsRefusedAndTheBufferUntouched)
{
    char out[257];
    std::memset(out, '#', sizeof out);
    EXPECT_EQ(ScrambleText(std::string(129, 'x').c_str(), nullptr, out), -1);
    EXPECT_EQ(out[0], '#');
    EXPECT_EQ(out[256], '#');
}

TEST(Scrambler, SameTextSameDigitsAndThePassPhraseTakesNoPart)
{
    char a[257], b[257];
    ASSERT_EQ(ScrambleText("secret", "one", a), 0);
    ASSERT_EQ(ScrambleText("secret", nullptr, b), 0);
    EXPECT_STREQ(a, b);
    EXPECT_NE(Scramble("secret"), Scramble("secreT"));
    // each 16-byte block is enciphered on its own
    const std::string x = Scramble(std::string(16, 'k') + "one");
    const std::string y = Scramble(std::string(16, 'k') + "two");
    EXPECT_EQ(x.substr(0, 32), y.substr(0, 32));
    EXPECT_NE(x.substr(32, 32), y.substr(32, 32));
}

TEST(Scrambler, ACustomKeyGivesOtherDigitsAndOnlyItUnscrambles)
{
    ScramblerKey custom{};
    ASSERT_TRUE(ScramblerKeyFromHex("00112233445566778899aabbccddeeff", custom));
    const std::string mine = Scramble("hunter2", &custom);
    const std::string builtIn = Scramble("hunter2");
    ASSERT_EQ(mine.size(), 256u);
    EXPECT_NE(mine, builtIn);
    EXPECT_EQ(Unscramble(mine, &custom), "hunter2");
    EXPECT_NE(Unscramble(mine), "hunter2");
    const ScramblerKey& def = DefaultScramblerKey();
    EXPECT_EQ(Scramble("hunter2", &def), builtIn);
}

TEST(Scrambler, KeyText)
{
    ScramblerKey key{};
    const wxString hex = ScramblerKeyToHex(DefaultScramblerKey());
    EXPECT_EQ(hex.length(), 32u);
    ASSERT_TRUE(ScramblerKeyFromHex(" " + hex.Lower() + " ", key));
    EXPECT_EQ(std::memcmp(key.bytes, DefaultScramblerKey().bytes, 16), 0);
    ScramblerKey untouched{};
    untouched.bytes[0] = 7;
    for (const char* bad : {"", "0011", "00112233445566778899aabbccddeefg", "00112233445566778899aabbccddeeff00"})
        EXPECT_FALSE(ScramblerKeyFromHex(bad, untouched)) << bad;
    EXPECT_EQ(untouched.bytes[0], 7);
}

TEST(Scrambler, MalformedDigitsNeverOverrun)
{
    const std::string good = Scramble("pw");
    int r = -2;
    // short input deciphers 64 bytes; the text is still found
    Unscramble(good.substr(0, 200), nullptr, &r);
    EXPECT_EQ(r, 0);
    Unscramble("zz", nullptr, &r);
    EXPECT_EQ(r, 0);
    Unscramble("", nullptr, &r);
    EXPECT_EQ(r, 0);
    Unscramble(good + "A", nullptr, &r);  // odd length
    EXPECT_EQ(r, 0);
    Unscramble(std::string(512, 'F'), nullptr, &r);
    EXPECT_EQ(r, 0);
    Unscramble(std::string(513, 'F'), nullptr, &r);  // more than the buffer holds
    EXPECT_EQ(r, -1);
    char out[256];
    EXPECT_EQ(UnscrambleText(out, nullptr, nullptr), -1);
}

}  // namespace
