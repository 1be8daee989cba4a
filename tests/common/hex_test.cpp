#include "common/HexCodec.h"

#include <gtest/gtest.h>

using qrl_util::HexDecodeUtf8;
using qrl_util::HexEncodeUtf8;

namespace {

struct EncodeCase {
    const wchar_t* text;
    const char* hex;
};

TEST(HexCodec, EncodesUtf8BytesInUpperCase)
{
    const EncodeCase cases[] = {
        {L"", ""},
        {L"A", "41"},
        {L"\u00E9", "C3A9"},
        {L"\u20AC", "E282AC"},
        {L"a|b", "617C62"},
        {L"\U0001F600", "F09F9880"},
        {L"line\r\nend", "6C696E650D0A656E64"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HexEncodeUtf8(wxString(c.text)), wxString(c.hex)) << c.hex;
}

TEST(HexCodec, EncodingStopsAtNulCharacter)
{
    wxString text("ab");
    text += wxUniChar(0);
    text += "cd";
    ASSERT_EQ(text.length(), 5u);
    EXPECT_EQ(HexEncodeUtf8(text), "6162");
}

struct DecodeCase {
    const wchar_t* hex;
    const wchar_t* text;
};

TEST(HexCodec, DecodesLeniently)
{
    const DecodeCase cases[] = {
        {L"41", L"A"},
        {L"c3a9", L"\u00E9"},
        {L"C3A9", L"\u00E9"},
        {L"", L""},
        {L"4", L""},             // single digit dropped
        {L"414", L"A"},          // odd last digit dropped
        {L"4G", L"@"},           // non-digit counts as 0
        {L"4\u00E9", L"@"},      // non-ASCII counts as 0
        {L"4100", L"A"},         // decoded 0 ends the text
        {L"0041", L""},
        {L"C3", L""},            // lone lead byte is invalid
        {L"C328", L""},          // bad continuation byte
        {L"FF", L""},
        {L"E282AC", L"\u20AC"},
        // forms the encoder never writes are invalid, not read as text
        {L"E08080", L""},        // overlong U+0000
        {L"61E080AF62", L""},    // overlong "/"
        {L"C0AF", L""},
        {L"F0808080", L""},      // four-byte overlong U+0000
        {L"EDA080", L""},        // surrogate
        {L"F4908080", L""},      // above U+10FFFF
        {L"F48FBFBF", L"\U0010FFFF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HexDecodeUtf8(wxString(c.hex)), wxString(c.text)) << wxString(c.hex);
}

TEST(HexCodec, RoundTripsTextWithoutNul)
{
    const wchar_t* texts[] = {
        L"plain", L"sep|ara;tor=s\t\n", L"\u00C5ngstr\u00F6m \u65E5\u672C\u8A9E \U0001F600",
        L"\u007F\u0080\u07FF\u0800\uFFFD\U00010000\U0010FFFF",
    };
    for (const wchar_t* t : texts)
        EXPECT_EQ(HexDecodeUtf8(HexEncodeUtf8(wxString(t))), wxString(t));
}

TEST(HexCodec, LongTextRoundTrips)
{
    wxString text;
    for (int i = 0; i < 200000; ++i)
        text += wxUniChar(0x20 + (i * 7919) % 0x3000);
    wxString hex = HexEncodeUtf8(text);
    EXPECT_EQ(HexDecodeUtf8(hex), text);
}

} // namespace
