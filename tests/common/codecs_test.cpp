// The streaming coders of the HTML, URL and Base64 commands: the table cases
// of each command, the same output whatever the pieces the input comes in,
// round trips of every character range, and Base64 byte for byte against the
// system's base64 tool.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/Process.h"
#include "common/TextCodecs.h"

using namespace zvcodec;

namespace {

std::wstring Encode(EscapeMode mode, const std::wstring& text, size_t piece = 0)
{
    PercentEncoder encoder(mode);
    std::wstring out;
    if (piece == 0)
        piece = text.size() + 1;
    for (size_t at = 0; at < text.size(); at += piece)
        encoder.Feed(text.data() + at, std::min(piece, text.size() - at), out);
    encoder.Finish(out);
    return out;
}

std::wstring Decode(bool plus, const std::wstring& text, size_t piece = 0)
{
    PercentDecoder decoder(plus);
    std::wstring out;
    if (piece == 0)
        piece = text.size() + 1;
    for (size_t at = 0; at < text.size(); at += piece)
        decoder.Feed(text.data() + at, std::min(piece, text.size() - at), out);
    decoder.Finish(out);
    return out;
}

std::wstring Entities(EntityMode mode, const std::wstring& text)
{
    EntityEncoder encoder(mode);
    std::wstring out;
    encoder.Feed(text.data(), text.size(), out);
    return out;
}

std::wstring Base64Text(const std::wstring& text, const std::wstring& eol, int32_t width, size_t piece = 0)
{
    Base64Encoder encoder(eol, width);
    std::wstring out;
    if (piece == 0)
        piece = text.size() + 1;
    for (size_t at = 0; at < text.size(); at += piece)
        EXPECT_TRUE(encoder.FeedText(text.data() + at, std::min(piece, text.size() - at), out));
    encoder.Finish(out);
    return out;
}

std::string Unbase64(const std::wstring& text, size_t piece = 0)
{
    Base64Decoder decoder;
    std::string bytes;
    if (piece == 0)
        piece = text.size() + 1;
    for (size_t at = 0; at < text.size(); at += piece)
        decoder.Feed(text.data() + at, std::min(piece, text.size() - at), bytes);
    decoder.Finish(bytes);
    return bytes;
}

std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

} // namespace

TEST(PercentEscapes, CommandTable)
{
    struct Case {
        EscapeMode mode;
        std::wstring in, out;
    };
    const Case cases[] = {
        {EscapeMode::Raw, L"a b.c~", L"a%20b.c%7E"},
        {EscapeMode::Url, L"a b.c~", L"a+b.c%7E"},
        {EscapeMode::All, L"a b.c~", L"%61%20%62%2E%63%7E"},
        {EscapeMode::Raw, L"A-_.z09\n", L"A-_.z09%0A"},
        {EscapeMode::Raw, L"\u00e9", L"%E9"},
        {EscapeMode::RawKeepTags, L"x<b>y z</b>", L"x<b>y%20z</b>"},
        {EscapeMode::RawKeepTags, L"<a href=1>", L"%3Ca%20href%3D1%3E"},
        {EscapeMode::RawKeepTags, L"a<", L"a%3C"},
        {EscapeMode::RawKeepTags, L"<br/><>", L"<br/><>"},
        {EscapeMode::RawKeepTags, L"<a/b", L"%3Ca%2Fb"},
        {EscapeMode::RawKeepTags, L"<<b>", L"%3C<b>"},
        {EscapeMode::Raw, L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.in.begin(), c.in.end()));
        EXPECT_EQ(c.out, Encode(c.mode, c.in));
        // One character at a time gives the same.
        EXPECT_EQ(c.out, Encode(c.mode, c.in, 1));
    }
}

// Characters above U+00FF are written as their UTF-8 bytes, which decoding
// gives back; codes up to U+00FF keep their one escape.
TEST(PercentEscapes, AboveLatin1RoundTrips)
{
    EXPECT_EQ(L"%E2%82%AC", Encode(EscapeMode::Raw, L"\u20ac"));
    EXPECT_EQ(L"%F0%9F%98%80", Encode(EscapeMode::Url, L"\U0001F600"));
    EXPECT_EQ(L"\u20ac", Decode(false, L"%E2%82%AC"));
    EXPECT_EQ(L"\u20ac", Decode(false, L"%e2%82%ac"));

    std::wstring all;
    for (uint32_t c = 1; c < 0x3000; ++c)
        all += wchar_t(c);
    all += L"\U0001F600 \U0010FFFF";
    for (EscapeMode mode : {EscapeMode::All, EscapeMode::Raw, EscapeMode::Url, EscapeMode::RawKeepTags}) {
        const std::wstring encoded = Encode(mode, all);
        const bool plus = mode == EscapeMode::Url;
        EXPECT_EQ(all, Decode(plus, encoded));
        EXPECT_EQ(all, Decode(plus, encoded, 7));
    }
}

TEST(PercentEscapes, DecodeTable)
{
    struct Case {
        bool plus;
        std::wstring in, out;
    };
    const Case cases[] = {
        {false, L"%41", L"A"},
        {false, L"%e9", L"\u00e9"},
        {false, L"%4G", L"\u0004"},
        {false, L"%ZZ", L""},
        {false, L"%C3%A9", L"\u00c3\u00a9"},
        {false, L"%20AC", L" AC"},
        {false, L"100%", L"100"},
        {false, L"%2", L"\u0002"},
        {true, L"1+1%3D2", L"1 1=2"},
        {false, L"1+1%3D2", L"1+1=2"},
        {false, L"%00x", L"x"},
        {false, L"% 4", L"\u0004"},
        {false, L"%-1x", L"x"},
        // A UTF-8 sequence cut short keeps its bytes as characters.
        {false, L"%E2%82x", L"\u00e2\u0082x"},
        {false, L"%E2%E2%82%AC", L"\u00e2\u20ac"},
        // Overlong forms and surrogates are no characters.
        {false, L"%E0%80%80", L"\u00e0\u0080\u0080"},
        {false, L"%ED%A0%80", L"\u00ed\u00a0\u0080"},
        {false, L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.in.begin(), c.in.end()));
        EXPECT_EQ(c.out, Decode(c.plus, c.in));
        EXPECT_EQ(c.out, Decode(c.plus, c.in, 1));
    }
}

TEST(HtmlEntities, CommandTable)
{
    EXPECT_EQ(L"a&lt;b &amp; &quot;c&quot;", Entities(EntityMode::Named, L"a<b & \"c\""));
    EXPECT_EQ(L"a&#60;b &#38; &#34;c&#34;", Entities(EntityMode::Numbers, L"a<b & \"c\""));
    EXPECT_EQ(L"<p class=\"x\">caf&eacute;</p>", Entities(EntityMode::NamedNoTags, L"<p class=\"x\">caf\u00e9</p>"));
    EXPECT_EQ(L"&lt;p class=&quot;x&quot;&gt;caf&eacute;&lt;/p&gt;",
              Entities(EntityMode::Named, L"<p class=\"x\">caf\u00e9</p>"));
    EXPECT_EQ(L"1 < 2 & 3 > 0", Entities(EntityMode::NamedNoTags, L"1 < 2 & 3 > 0"));
    EXPECT_EQ(L"&nbsp;\u20ac'", Entities(EntityMode::Named, L"\u00a0\u20ac'"));
    EXPECT_EQ(L"&#160;\u20ac'", Entities(EntityMode::Numbers, L"\u00a0\u20ac'"));
    EXPECT_EQ(L"&yuml;&iexcl;&szlig;&THORN;", Entities(EntityMode::Named, L"\u00ff\u00a1\u00df\u00de"));
    // A ">" outside a tag ends nothing and is kept.
    EXPECT_EQ(L"a>&amp;", Entities(EntityMode::NamedNoTags, L"a>&"));
}

// Exactly the four markup characters and the 96 of U+00A0 to U+00FF.
TEST(HtmlEntities, TableHasOneHundredEntries)
{
    int named = 0;
    for (uint32_t c = 0; c < 0x3000; ++c) {
        if (const wchar_t* name = EntityName(c)) {
            ++named;
            std::wstring text(name);
            EXPECT_EQ(L'&', text.front());
            EXPECT_EQ(L';', text.back());
        }
    }
    EXPECT_EQ(100, named);
    EXPECT_EQ(nullptr, EntityName('\''));
}

TEST(Protector, ScriptLines)
{
    std::wstring out = ProtectorWriter::Header(L"\n");
    ProtectorWriter writer(L"\n");
    const std::wstring block = L"<html></html>";
    writer.Feed(block.data(), block.size(), out);
    writer.Finish(out);
    EXPECT_EQ(L"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n"
              L"<NOSCRIPT>This page uses Javascript</NOSCRIPT>\n"
              L"<SCRIPT LANGUAGE=\"javascript\" TYPE=\"text/javascript\">\n"
              L"document.write(unescape(\"%3C%68%74%6D%6C%3E%3C%2F%68%74%6D%6C%3E\"));\n"
              L"</SCRIPT>\n",
              out);

    // 41 characters: two lines, the second with one escape; a line break
    // inside is escaped, the lines end with the terminator given.
    std::wstring lines;
    ProtectorWriter crlf(L"\r\n");
    const std::wstring text = std::wstring(39, L'a') + L"\n\u20ac";
    for (wchar_t c : text)
        crlf.Feed(&c, 1, lines);
    crlf.Finish(lines);
    std::wstring first = L"document.write(unescape(\"";
    for (int i = 0; i < 39; ++i)
        first += L"%61";
    first += L"%0A\"));\r\n";
    EXPECT_EQ(first + L"document.write(unescape(\"%u20AC\"));\r\n</SCRIPT>\r\n", lines);

    std::wstring astral;
    ProtectorWriter w(L"\n");
    const wchar_t smile = L'\U0001F600';
    w.Feed(&smile, 1, astral);
    EXPECT_EQ(L"document.write(unescape(\"%uD83D%uDE00", astral);
}

TEST(Base64, CommandTable)
{
    EXPECT_EQ(L"TWFu", Base64Text(L"Man", L"\n", 76));
    EXPECT_EQ(L"TWE=", Base64Text(L"Ma", L"\n", 76));
    EXPECT_EQ(L"TQ==", Base64Text(L"M", L"\n", 76));
    EXPECT_EQ(L"", Base64Text(L"", L"\n", 76));
    EXPECT_EQ(L"w6k=", Base64Text(L"\u00e9", L"\n", 76));
    EXPECT_EQ("Man", Unbase64(L"TWFu"));
    EXPECT_EQ("Ma", Unbase64(L"TWE="));
    EXPECT_EQ("M", Unbase64(L"TQ=="));
    EXPECT_EQ("Man", Unbase64(L"TWFu TWFu"));
    EXPECT_EQ("Man", Unbase64(L"TW\r\nFu"));
    EXPECT_EQ("Man", Unbase64(L"TWFu=TWFu"));
    EXPECT_EQ("Man", Unbase64(L"TWFuT"));
    EXPECT_EQ("", Unbase64(L"*TWFu"));

    // 57 bytes: one line of 76 and no terminator; 58: the terminator and a
    // second line of four ending in "==".
    const std::wstring line57 = Base64Text(std::wstring(57, L'x'), L"\r\n", 76);
    EXPECT_EQ(76u, line57.size());
    const std::wstring line58 = Base64Text(std::wstring(58, L'x'), L"\r\n", 76);
    ASSERT_EQ(82u, line58.size());
    EXPECT_EQ(L"\r\n", line58.substr(76, 2));
    EXPECT_EQ(L"==", line58.substr(80, 2));
    EXPECT_EQ(std::string(58, 'x'), Unbase64(line58));

    // Width 0 breaks before every character, a negative width never.
    EXPECT_EQ(L"\nT\nW\nF\nu", Base64Text(L"Man", L"\n", 0));
    EXPECT_EQ(std::wstring::npos, Base64Text(std::wstring(300, L'x'), L"\n", -1).find(L'\n'));
}

TEST(Base64, RefusesWhatUtf8CannotCarry)
{
    Base64Encoder encoder(L"\n", 76);
    std::wstring out;
    const wchar_t surrogate = wchar_t(0xD800);
    EXPECT_FALSE(encoder.FeedText(&surrogate, 1, out));
    EXPECT_TRUE(out.empty());

    Utf8Decoder decoder;
    std::wstring text;
    EXPECT_FALSE(decoder.Feed("\xff", 1, text));
    Utf8Decoder cut;
    EXPECT_TRUE(cut.Feed("\xc3", 1, text));
    EXPECT_FALSE(cut.Finish());
    Utf8Decoder overlong;
    EXPECT_FALSE(overlong.Feed("\xc0\x80", 2, text));
}

// The same output whatever pieces the input comes in, and the same bytes
// and lines as the system's base64 tool.
TEST(Base64, MatchesTheSystemTool)
{
    std::mt19937 random(7);
    std::string bytes(100000, '\0');
    for (char& b : bytes)
        b = char(random() & 0xFF);
    const qrl_util::ProcessResult tool = [&] {
        qrl_util::ProcessOptions options;
        options.stdinData = bytes;
        return qrl_util::RunProcess({"base64", "-w", "76"}, options);
    }();
    ASSERT_EQ(0, tool.exitCode) << tool.error;
    std::string expected = tool.out;
    while (!expected.empty() && expected.back() == '\n')
        expected.pop_back();

    for (size_t piece : {size_t(1), size_t(2), size_t(5), size_t(4096), bytes.size()}) {
        SCOPED_TRACE(piece);
        Base64Encoder encoder(L"\n", 76);
        std::wstring out;
        for (size_t at = 0; at < bytes.size(); at += piece)
            encoder.FeedBytes(reinterpret_cast<const unsigned char*>(bytes.data()) + at,
                              std::min(piece, bytes.size() - at), out);
        encoder.Finish(out);
        ASSERT_EQ(Wide(expected), out);
        EXPECT_EQ(bytes, Unbase64(out, piece));
    }
}

TEST(Guid, FourForms)
{
    const std::wstring uuid = L"0f8fad5b-d9cb-469f-a165-70867728950e";
    EXPECT_EQ(L"0F8FAD5B-D9CB-469F-A165-70867728950E", FormatGuid(uuid, GuidForm::Raw));
    EXPECT_EQ(L"static const GUID = {0x0F8FAD5B, 0xD9CB, 0x469F, {0xA1, 0x65, 0x70, 0x86, 0x77, 0x28, 0x95, 0x0E}};",
              FormatGuid(uuid, GuidForm::ConstGuid));
    EXPECT_EQ(L"DEFINE_GUID(, 0x0F8FAD5B, 0xD9CB, 0x469F, 0xA1, 0x65, 0x70, 0x86, 0x77, 0x28, 0x95, 0x0E);",
              FormatGuid(uuid, GuidForm::DefineGuid));
    EXPECT_EQ(L"IMPLEMENT_OLECREATE(,, 0x0F8FAD5B, 0xD9CB, 0x469F, 0xA1, 0x65, 0x70, 0x86, 0x77, 0x28, 0x95, 0x0E);",
              FormatGuid(uuid, GuidForm::ImplementOleCreate));
    for (const wchar_t* bad : {L"", L"0f8fad5b-d9cb-469f-a165", L"0f8fad5bxd9cb-469f-a165-70867728950e",
                               L"0f8fad5b-d9cb-469f-a165-70867728950e0", L"0f8fad5g-d9cb-469f-a165-70867728950e"})
        EXPECT_EQ(L"", FormatGuid(bad, GuidForm::ConstGuid));
}
