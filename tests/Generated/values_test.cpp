// Stored text forms of setting values: what each reader makes of well-formed
// and malformed text, and what each writer produces.
#include <gtest/gtest.h>

#include <climits>

#include "Generated/SettingValues.h"

namespace {

wxString W(const char* utf8) { return wxString::FromUTF8(utf8); }

wxString Joined(const wxArrayString& items)
{
    wxString out = wxString::Format("%zu:", items.size());
    for (size_t i = 0; i < items.size(); ++i)
        out += (i ? "," : "") + items[i];
    return out;
}

TEST(SettingValues, BoolReadsFalseOnlyForFalseInAnyCase)
{
    const struct { const char* text; bool expected; } cases[] = {
        {"false", false}, {"FALSE", false}, {"False", false}, {"true", true},
        {"0", true}, {"no", true}, {"", true}, {" false", true},
    };
    for (const auto& c : cases) {
        bool v = !c.expected;
        SettingTextToBool(v, W(c.text));
        EXPECT_EQ(c.expected, v) << '"' << c.text << '"';
    }
    wxString t;
    SettingBoolToText(true, t);
    EXPECT_EQ("true", t);
    SettingBoolToText(false, t);
    EXPECT_EQ("false", t);
}

TEST(SettingValues, IntReadsTheLeadingNumberAndKeepsItsLow32Bits)
{
    const struct { const char* text; int32_t expected; } cases[] = {
        {"12abc", 12}, {"abc", 0}, {"", 0}, {"-5", -5}, {"+7", 7}, {"  42", 42},
        {"4294967297", 1}, {"0x1F", 0}, {"2147483648", INT32_MIN},
        {"99999999999999999999", 0}, {"-99999999999999999999", 0},
    };
    for (const auto& c : cases) {
        int32_t v = 77;
        SettingTextToInt(v, W(c.text));
        EXPECT_EQ(c.expected, v) << '"' << c.text << '"';
    }
    wxString t;
    SettingIntToText(-12, t);
    EXPECT_EQ("-12", t);
}

TEST(SettingValues, Int64ClampsInsteadOfGivingZero)
{
    const struct { const char* text; int64_t expected; } cases[] = {
        {"99999999999999999999", LLONG_MAX}, {"-99999999999999999999", LLONG_MIN},
        {"  -17x", -17}, {"", 0}, {"x1", 0}, {"5000000000", 5000000000LL},
    };
    for (const auto& c : cases) {
        int64_t v = 3;
        SettingTextToInt64(v, W(c.text));
        EXPECT_EQ(c.expected, v) << '"' << c.text << '"';
    }
    wxString t;
    SettingInt64ToText(-5000000000LL, t);
    EXPECT_EQ("-5000000000", t);
}

TEST(SettingValues, EncodingIdOfZeroOrNoNumberIsUtf8)
{
    const struct { const char* text; uint32_t expected; } cases[] = {
        {"0", 4}, {"", 4}, {"abc", 4}, {"120", 120}, {"-1", 0xFFFFFFFFu},
    };
    for (const auto& c : cases) {
        uint32_t v = 9;
        SettingTextToEncodingId(v, W(c.text));
        EXPECT_EQ(c.expected, v) << '"' << c.text << '"';
    }
    // Ids above 2^31 are written signed and read back to the same bits.
    wxString t;
    SettingUIntToText(0xFFFFFFFEu, t);
    EXPECT_EQ("-2", t);
    uint32_t back = 0;
    SettingTextToEncodingId(back, t);
    EXPECT_EQ(0xFFFFFFFEu, back);
}

TEST(SettingValues, ByteReadsHexWithOrWithoutPrefix)
{
    const struct { const char* text; uint8_t expected; } cases[] = {
        {"", 0}, {"0x5e", 94}, {"5e", 94}, {"0X5E", 94}, {"5E", 94},
        {"0x17c", 0x7c}, {"zz", 0}, {"0x", 0}, {"FFFFFFFFFFFFFFFFFF", 0},
    };
    for (const auto& c : cases) {
        uint8_t v = 1;
        SettingHexTextToByte(v, W(c.text));
        EXPECT_EQ(c.expected, v) << '"' << c.text << '"';
    }
    const struct { uint8_t value; const char* text; } writes[] = {{12, "0x0c"}, {255, "0xff"}, {0x5e, "0x5e"}};
    for (const auto& w : writes) {
        wxString t;
        SettingByteToText(w.value, t);
        EXPECT_EQ(W(w.text), t);
    }
}

TEST(SettingValues, StringIsUpperCaseHexOfUtf8)
{
    wxString t;
    SettingStringToHexText(W("Héllo|"), t);
    EXPECT_EQ("48C3A96C6C6F7C", t);
    SettingStringToHexText(wxString(), t);
    EXPECT_EQ("", t);

    const struct { const char* text; const char* expected; } cases[] = {
        {"48656C6C6F", "Hello"}, {"48656c6c6f", "Hello"}, {"48656C6C6F4", "Hello"},
        {"4865006C6C", "He"}, {"C3", ""}, {"ZZ41", ""},
    };
    for (const auto& c : cases) {
        wxString v = "old";
        SettingTextToHexString(v, W(c.text));
        EXPECT_EQ(W(c.expected), v) << '"' << c.text << '"';
    }
}

TEST(SettingValues, ListSplitsLikeTheStoredFormsAreWritten)
{
    const struct { const char* text; const char* expected; } cases[] = {
        {"41||42", "3:A,,B"}, {"41|42||", "2:A,B"}, {"|", "1:"}, {"||", "1:"},
        {"", "0:"}, {"|41", "2:,A"}, {"41", "1:A"},
    };
    for (const auto& c : cases) {
        wxArrayString v;
        v.Add("stale");
        SettingTextToStringList(v, W(c.text));
        EXPECT_EQ(W(c.expected), Joined(v)) << '"' << c.text << '"';
    }
}

TEST(SettingValues, ListRoundTripKeepsInnerEmptyItemsOnly)
{
    const struct { std::vector<const char*> items; const char* expected; } cases[] = {
        {{"a", "", "c"}, "3:a,,c"},      // middle empty item survives
        {{"a", "b", ""}, "2:a,b"},       // last empty item is lost
        {{""}, "0:"},                    // one empty item reads as none
        {{"x|y", "z"}, "2:x|y,z"},       // "|" inside an item cannot split it
    };
    for (const auto& c : cases) {
        wxArrayString in;
        for (const char* s : c.items)
            in.Add(W(s));
        wxString text;
        SettingStringListToText(in, text);
        EXPECT_EQ(wxString::npos, text.find_first_not_of("0123456789ABCDEF|")) << text;
        wxArrayString out;
        SettingTextToStringList(out, text);
        EXPECT_EQ(W(c.expected), Joined(out));
    }
}

TEST(SettingValues, ListFillCountRepeatsASingleItem)
{
    const struct { const char* text; const char* aux; size_t size; } cases[] = {
        {"41", "20|1", 20}, {"41|42", "20|1", 2}, {"", "20|1", 0},
        {"41", "20|0", 1}, {"41", "100", 1}, {"41", "20|", 1}, {"41", "1|1", 1},
        {"41", "", 1},
    };
    for (const auto& c : cases) {
        wxArrayString v;
        SettingTextToStringList(v, W(c.text), W(c.aux));
        EXPECT_EQ(c.size, v.size()) << '"' << c.text << "\" with \"" << c.aux << '"';
        for (const wxString& item : v) {
            if (c.size == 20) {
                EXPECT_EQ("A", item);
            }
        }
    }
}

TEST(SettingValues, RectReadsUpToFourNumbers)
{
    const struct { const char* text; SettingRect expected; } cases[] = {
        {"10|20", {10, 20, 0, 0}}, {"1|x|3|4|5", {1, 0, 3, 4}}, {"", {0, 0, 0, 0}},
        {"1||3|4", {1, 0, 3, 4}}, {"-1|-1|-1|-1", {-1, -1, -1, -1}},
    };
    for (const auto& c : cases) {
        SettingRect r{9, 9, 9, 9};
        SettingTextToRect(r, W(c.text));
        EXPECT_EQ(c.expected, r) << '"' << c.text << '"';
    }
    wxString t;
    SettingRectToText(SettingRect{-1, 2, 300, 4}, t);
    EXPECT_EQ("-1|2|300|4", t);
}

} // namespace
