#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <unicode/ucnv.h>

#include "util/zvCodePages.h"
#include "util/zvConverter.h"

namespace {

std::vector<wchar_t> Wide(const std::wstring& s)
{
    return std::vector<wchar_t>(s.begin(), s.end());
}

std::vector<char> Bytes(const std::string& s)
{
    return std::vector<char>(s.begin(), s.end());
}

std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
        out += ' ';
    }
    return out;
}

// A text long enough that conversions cross their internal buffer loads,
// with emoji landing at odd and even unit positions along the way.
std::wstring LongMixed()
{
    std::wstring s;
    const std::wstring fragments[] = {L"ab", L"\U0001F600", L"\u00e9", L"\u4e2d", L"x", L"\U0001F680\U0001F680"};
    for (int i = 0; s.size() < 45000; ++i)
        s += fragments[(i * 7 + i / 3) % 6];
    return s;
}

struct RoundTrip {
    const char* label;
    int32_t id;
    std::wstring text;        // encodes and decodes back unchanged
    std::string bad;          // bytes with invalid sequences ...
    std::wstring badDecoded;  // ... what they decode to ...
    std::vector<int32_t> badOffsets;  // ... and where each character began
};

std::vector<RoundTrip> RoundTrips()
{
    const std::wstring uni = L"Az \u00e9\u20ac\u4e2d\U0001F600\U0001F600\U0001F600 \U00010348!";
    return {
        {"UTF-8", 4, uni, std::string("a\xFF" "b\xF0\x9F\x98\x80" "c", 8),
         L"a\ufffdb\U0001F600c", {0, 1, 2, 3, 7}},
        {"UTF-8 emoji only", 4, L"\U0001F600\U0001F601\U0001F602\U0001F603",
         std::string("\xF0\x9F\x98\x80" "a", 5), L"\U0001F600a", {0, 4}},
        {"UTF-8 long", 4, LongMixed(), std::string("\xC3\x28", 2), L"\ufffd(", {0, 1}},
        {"UTF-16LE", 5, uni, std::string("\x00\xD8\x41\x00\x3D\xD8\x00\xDE", 8),
         L"\ufffdA\U0001F600", {0, 2, 4}},
        {"UTF-16LE long", 5, LongMixed(), std::string("\x00\xDC\x42\x00", 4), L"\ufffdB", {0, 2}},
        {"UTF-16BE", 6, uni, std::string("\xDC\x00\x00\x42", 4), L"\ufffdB", {0, 2}},
        {"UTF-32LE", 7, uni, std::string("\x00\x00\x11\x00\x43\x00\x00\x00", 8), L"\ufffdC", {0, 4}},
        {"UTF-32BE", 8, uni, std::string("\x00\x00\xD8\x00\x00\x00\x00\x43", 8), L"\ufffdC", {0, 4}},
        {"ISO-8859-1", 10, L"Caf\u00e9 \u00ff\u00a0\x7f", std::string("\xFF\x00z", 3), std::wstring(L"\u00ff\0z", 3),
         {0, 1, 2}},
        {"GB18030", 24, uni + L"\u00e9\u6587\u5b57",
         std::string("a\xFF" "b\x81\x30\x81\x30", 7), L"a\ufffdb\u0080", {0, 1, 2, 3}},
        {"Shift-JIS", 25, L"\u65e5\u672c\u8a9e\u30c6\u30ad\u30b9\u30c8 abc",
         std::string("a\x88\x9f" "b", 4), L"a\u4e9cb", {0, 1, 3}},
    };
}

// Where each character starts in the encoding, found by encoding the
// characters one at a time.
std::vector<int32_t> CharStarts(int32_t id, const std::wstring& text)
{
    std::vector<int32_t> starts;
    int64_t pos = 0;
    for (wchar_t ch : text) {
        starts.push_back(int32_t(pos));
        const int64_t n = GetEncodedByteCount(id, std::vector<wchar_t>{ch}, 1);
        EXPECT_GT(n, 0);
        pos += n;
    }
    return starts;
}

// Decodes in small blocks through the core conversion, feeding back what a
// block did not consume, as a reader of a large file does.
std::wstring DecodeInBlocks(int32_t id, const std::string& bytes, size_t block, bool useSlot)
{
    std::wstring out;
    std::vector<wchar_t> dst(block * 4 + 8);
    UConverter* cnv = nullptr;
    std::string carry;
    size_t pos = 0;
    while (pos < bytes.size() || !carry.empty()) {
        const size_t take = std::min(block, bytes.size() - pos);
        std::string in = carry + bytes.substr(pos, take);
        pos += take;
        const bool last = pos == bytes.size();
        ConversionState st;
        ResetConversionState(st);
        uint64_t consumed = 0, produced = 0;
        const bool ok = CodePageToWide(st, id, in.data(), in.data() + in.size(), dst.data(),
                                       dst.data() + dst.size(), &consumed, &produced, nullptr,
                                       useSlot ? &cnv : nullptr, last);
        ReleaseConversionState(st);
        EXPECT_TRUE(ok) << u_errorName(UErrorCode(st));
        if (!ok)
            break;
        out.append(dst.data(), produced);
        carry = in.substr(consumed);
        if (last)
            break;
    }
    EXPECT_TRUE(carry.empty() || !useSlot);
    if (cnv)
        ucnv_close(cnv);
    return out;
}

TEST(Conversions, RoundTripTable)
{
    for (const RoundTrip& c : RoundTrips()) {
        SCOPED_TRACE(c.label);
        const std::vector<wchar_t> wide = Wide(c.text);

        // encode, with one offset per byte naming its source character
        std::vector<char> bytes;
        std::vector<int32_t> byteOffsets;
        int64_t consumed = -1;
        uint64_t written = 0;
        ASSERT_TRUE(ConvertWholeBufferEncoding(c.id, wide, bytes, &consumed, &written, &byteOffsets));
        EXPECT_EQ(consumed, int64_t(wide.size()));
        EXPECT_EQ(written, bytes.size());
        ASSERT_EQ(byteOffsets.size(), bytes.size());
        EXPECT_EQ(GetEncodedByteCount(c.id, wide, wide.size()), int64_t(bytes.size()));
        const std::string asString(bytes.begin(), bytes.end());
        EXPECT_EQ(WideToEncodedBytes(wxString(c.text), c.id), asString);

        const std::vector<int32_t> starts = CharStarts(c.id, c.text);
        for (size_t i = 0; i < starts.size(); ++i) {
            const size_t end = i + 1 < starts.size() ? size_t(starts[i + 1]) : bytes.size();
            for (size_t b = size_t(starts[i]); b < end; ++b)
                ASSERT_EQ(byteOffsets[b], int32_t(i)) << "byte " << b;
        }

        // decode, with one offset per character naming its first byte
        std::vector<wchar_t> back{L'x', L'y'};
        std::vector<int32_t> charOffsets;
        uint64_t used = 0, produced = 0;
        ASSERT_TRUE(ConvertBufferToWide(c.id, bytes, back, &used, &produced, &charOffsets));
        EXPECT_EQ(std::wstring(back.begin(), back.end()), c.text);
        EXPECT_EQ(used, bytes.size());
        EXPECT_EQ(produced, wide.size());
        EXPECT_EQ(charOffsets, starts);
        EXPECT_EQ(CodePageStringToWide(asString, c.id), wxString(c.text));

        // block by block, with and without a kept converter
        for (size_t block : {1u, 2u, 3u, 5u, 4096u}) {
            EXPECT_EQ(DecodeInBlocks(c.id, asString, block, false), c.text) << "block " << block;
            EXPECT_EQ(DecodeInBlocks(c.id, asString, block, true), c.text) << "slot block " << block;
        }

        // invalid bytes become substitution characters at the right offsets
        std::vector<wchar_t> bad;
        std::vector<int32_t> badOffsets;
        ASSERT_TRUE(ConvertBufferToWide(c.id, Bytes(c.bad), bad, &used, &produced, &badOffsets,
                                        nullptr, true)) << Hex(c.bad);
        EXPECT_EQ(std::wstring(bad.begin(), bad.end()), c.badDecoded) << Hex(c.bad);
        EXPECT_EQ(badOffsets, c.badOffsets) << Hex(c.bad);
        EXPECT_EQ(used, c.bad.size());
    }
}

TEST(Conversions, EmojiHeavyTextFitsTheOutput)
{
    // astral characters outnumber everything else: sizing per wide character
    // would overflow
    const std::wstring text = L"\U0001F600\U0001F600\U0001F600\U0001F600";
    for (int32_t id : {4, 5, 6, 7, 8, 24}) {
        SCOPED_TRACE(id);
        std::vector<char> bytes;
        ASSERT_TRUE(ConvertWholeBufferEncoding(id, Wide(text), bytes, nullptr, nullptr, nullptr));
        EXPECT_EQ(bytes.size(), 16u);
        EXPECT_EQ(GetEncodedByteCount(id, Wide(text), 2), 8);
        EXPECT_EQ(WideToEncodedBytes(text, id).size(), 16u);
    }
    // the fixed caller range of the adapter
    char out[8];
    EXPECT_EQ(WideCharsToCodePage(4, 0, text.data(), 2, out, sizeof out, nullptr, nullptr, 0), 8);
    EXPECT_EQ(std::string(out, 4), "\xF0\x9F\x98\x80");
    wchar_t wout[2];
    EXPECT_EQ(CodePageToWideChars(4, 0, out, 8, wout, 2), 2);
    EXPECT_EQ(wout[1], wchar_t(0x1F600));
}

TEST(Conversions, SplitLastCharacterIsNotConsumed)
{
    struct Case {
        int32_t id;
        std::string bytes;
        uint64_t consumed;
        std::wstring produced;
    };
    const Case cases[] = {
        {4, std::string("\xC3", 1), 0, L""},
        {4, std::string("a\xC3", 2), 1, L"a"},
        {4, std::string("ab\xF0\x9F\x98", 5), 2, L"ab"},
        {5, std::string("A\x00\x3D\xD8\x00", 5), 2, L"A"},
        {7, std::string("A\x00\x00\x00\x00\xF6", 6), 4, L"A"},
        {24, std::string("z\x81\x30", 3), 1, L"z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Hex(c.bytes));
        wchar_t dst[16];
        ConversionState st = 0;
        uint64_t consumed = 99, produced = 99;
        ASSERT_TRUE(CodePageToWide(st, c.id, c.bytes.data(), c.bytes.data() + c.bytes.size(), dst,
                                   dst + 16, &consumed, &produced, nullptr));
        EXPECT_EQ(consumed, c.consumed);
        EXPECT_EQ(std::wstring(dst, produced), c.produced);

        // at the end of the input the rest shows as a substitution character
        st = 0;
        ASSERT_TRUE(CodePageToWide(st, c.id, c.bytes.data(), c.bytes.data() + c.bytes.size(), dst,
                                   dst + 16, &consumed, &produced, nullptr, nullptr, true));
        EXPECT_EQ(consumed, c.bytes.size());
        EXPECT_EQ(std::wstring(dst, produced), c.produced + L"\ufffd");
    }
}

TEST(Conversions, StatefulCodePagesAcrossBlocks)
{
    // ISO-2022-JP: shift sequences must survive block ends with a kept
    // converter, and every encoded text ends back in ASCII
    const std::wstring text = L"ab\u65e5\u672c\u8a9e cd \u30c6\u30b9\u30c8 ef";
    const std::string bytes = WideToEncodedBytes(text, 149);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "ef");
    EXPECT_EQ(CodePageStringToWide(bytes, 149), wxString(text));
    for (size_t block : {1u, 2u, 3u, 7u})
        EXPECT_EQ(DecodeInBlocks(149, bytes, block, true), text) << block;

    // encoding in two parts with separate calls still decodes as a whole
    const std::string a = WideToEncodedBytes(L"\u65e5\u672c", 149);
    const std::string b = WideToEncodedBytes(L"x\u8a9e", 149);
    EXPECT_EQ(CodePageStringToWide(a + b, 149), wxString(L"\u65e5\u672cx\u8a9e"));

    // EBCDIC with shift-out / shift-in
    const std::wstring jp = L"AB\u65e5\u672cCD";
    const std::string ebcdic = WideToEncodedBytes(jp, 70);
    ASSERT_FALSE(ebcdic.empty());
    EXPECT_EQ(CodePageStringToWide(ebcdic, 70), wxString(jp));
    EXPECT_EQ(DecodeInBlocks(70, ebcdic, 3, true), jp);
}

TEST(Conversions, WholeTextHelpers)
{
    EXPECT_EQ(CodePageBytesToWide("\xC3\xA9", 4), wxString(L"\u00e9"));
    EXPECT_EQ(CodePageBytesToWide("\xC3\xA9", 10), wxString(L"\u00c3\u00a9"));
    EXPECT_EQ(CodePageBytesToWide("\xFF", 4), wxString(L"\ufffd"));
    EXPECT_EQ(CodePageBytesToWide("", 4), wxString());
    EXPECT_EQ(CodePageBytesToWide(nullptr, 4), wxString());
    EXPECT_EQ(CodePageBytesToWide("abc", 0), wxString());
    EXPECT_EQ(WideToEncodedBytes(L"\u20ac", 10), "\x1A");
    EXPECT_EQ(WideToEncodedBytes(L"", 4), "");
    EXPECT_EQ(WideToEncodedBytes(L"abc", 3), "");
    // every byte is kept, zeros included
    EXPECT_EQ(WideToEncodedBytes(L"AB", 5), std::string("A\0B\0", 4));
    EXPECT_EQ(CodePageStringToWide(std::string("A\0B\0", 4), 5), wxString(L"AB"));
    // unmappable characters are substituted and later offsets stay right
    std::vector<char> bytes;
    std::vector<int32_t> offsets;
    ASSERT_TRUE(ConvertWholeBufferEncoding(10, Wide(L"\U0001F600x"), bytes, nullptr, nullptr, &offsets));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "\x1Ax");
    EXPECT_EQ(offsets, (std::vector<int32_t>{0, 1}));
    // a value that is no Unicode scalar value cannot be encoded
    EXPECT_EQ(WideToEncodedBytes(wxString(L"a") + wxString(wchar_t(0xD800)), 4), "");
    EXPECT_EQ(GetEncodedByteCount(4, std::vector<wchar_t>{L'a', wchar_t(0x110000)}, 2), -1);
    EXPECT_EQ(GetEncodedByteCount(4, std::vector<wchar_t>{L'a', wchar_t(0x110000)}, 1), 1);
    EXPECT_EQ(GetEncodedByteCount(4, std::vector<wchar_t>{}, 5), 0);
}

TEST(Conversions, StatusWordAndEmptyInputs)
{
    wchar_t dst[4] = {L'q', L'q', L'q', L'q'};
    ConversionState st = U_ILLEGAL_ARGUMENT_ERROR;
    uint64_t consumed = 7, produced = 7;
    EXPECT_FALSE(CodePageToWide(st, 4, "ab", "ab" + 2, dst, dst + 4, &consumed, &produced, nullptr));
    EXPECT_EQ(dst[0], L'q');
    EXPECT_EQ(consumed, 7u);

    char out[4] = {'q', 'q', 'q', 'q'};
    int64_t used = 7;
    uint64_t written = 7;
    EXPECT_FALSE(WideToCodePage(st, 4, L"ab", L"ab" + 2, out, out + 4, &used, &written, nullptr));
    EXPECT_EQ(out[0], 'q');
    EXPECT_EQ(QueryConversionState(st), 0);

    // a warning counts as success
    st = U_AMBIGUOUS_ALIAS_WARNING;
    EXPECT_TRUE(CodePageToWide(st, 4, "ab", "ab" + 2, dst, dst + 4, &consumed, &produced, nullptr));
    EXPECT_EQ(produced, 2u);

    // a full destination fails the call
    st = 0;
    EXPECT_FALSE(CodePageToWide(st, 4, "abcdef", "abcdef" + 6, dst, dst + 4, &consumed, &produced, nullptr));
    EXPECT_EQ(st, U_BUFFER_OVERFLOW_ERROR);
    st = 0;
    EXPECT_FALSE(WideToCodePage(st, 4, L"\u00e9\u00e9\u00e9", L"\u00e9\u00e9\u00e9" + 3, out, out + 4,
                                &used, &written, nullptr));

    // unknown code pages fail without touching anything
    st = 0;
    EXPECT_FALSE(CodePageToWide(st, 0, "ab", "ab" + 2, dst, dst + 4, &consumed, &produced, nullptr));
    EXPECT_EQ(CodePageToWideChars(0, 0, "ab", 2, dst, 4), 0);
    EXPECT_EQ(WideCharsToCodePage(2, 0, L"ab", 2, out, 4, nullptr, nullptr, 0), 0);

    std::vector<char> bytes{'k'};
    EXPECT_FALSE(ConvertWholeBufferEncoding(4, {}, bytes, nullptr, nullptr, nullptr));
    EXPECT_EQ(bytes, std::vector<char>{'k'});

    std::vector<UChar> u16{7};
    EXPECT_TRUE(WideToUtf16({}, u16));
    EXPECT_EQ(u16, (std::vector<UChar>{7, 0}));
    std::vector<wchar_t> w32;
    EXPECT_TRUE(Utf16ToWide({}, w32));
    EXPECT_EQ(w32, std::vector<wchar_t>{0});
}

TEST(Conversions, Utf16ForScripts)
{
    std::vector<UChar> u16;
    ASSERT_TRUE(WideToUtf16(Wide(L"a\U0001F600b"), u16));
    EXPECT_EQ(u16, (std::vector<UChar>{u'a', 0xD83D, 0xDE00, u'b'}));
    std::vector<wchar_t> back;
    ASSERT_TRUE(Utf16ToWide(u16, back));
    EXPECT_EQ(back, Wide(L"a\U0001F600b"));
    EXPECT_FALSE(Utf16ToWide(std::vector<UChar>{u'a', 0xD83D}, back));
    EXPECT_FALSE(WideToUtf16(std::vector<wchar_t>{wchar_t(0xDC00)}, u16));
}

TEST(Conversions, AdaptersWithAKeptConverter)
{
    // a character split between two calls is completed by the kept converter
    UConverter* slot = nullptr;
    wchar_t dst[8];
    EXPECT_EQ(CodePageToWideChars(4, 0, "a\xE4\xB8", 3, dst, 8, &slot), 1);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(CodePageToWideChars(4, 0, "\xAD" "b", 2, dst, 8, &slot), 2);
    EXPECT_EQ(dst[0], wchar_t(0x4E2D));
    EXPECT_EQ(dst[1], L'b');
    ucnv_close(slot);

    slot = nullptr;
    char out[16];
    EXPECT_EQ(WideCharsToCodePage(24, 0, L"\u4e2dA", 2, out, 16, nullptr, nullptr, 0, &slot), 3);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(WideCharsToCodePage(24, 0, L"\U0001F600", 1, out, 16, nullptr, nullptr, 0, &slot), 4);
    ucnv_close(slot);
}

TEST(Conversions, Latin1Adapters)
{
    wchar_t w[8];
    EXPECT_EQ(Latin1ToWide(0, 0, "ab\xE9", 3, nullptr, 0), 3);
    EXPECT_EQ(Latin1ToWide(0, 0, "ab\xE9", 3, w, 2), 3);  // too small: the need, nothing written
    EXPECT_EQ(Latin1ToWide(0, 0, "ab\xE9", 3, w, 8), 3);
    EXPECT_EQ(w[2], wchar_t(0xE9));
    char b[8];
    EXPECT_EQ(WideToLatin1(0, 0, L"a\u00ff", 2, b, 8), 2);
    EXPECT_EQ(b[1], '\xFF');
    EXPECT_EQ(WideToLatin1(0, 0, L"a\u20ac", 2, b, 8), 0);
}

TEST(Conversions, PairConverter)
{
    struct Bad {
        int32_t from, to;
        const char* prefix;
    };
    const Bad bad[] = {{0, 4, "Invalid source encoding: "}, {4, 3, "Invalid target encoding: "},
                       {999, 4, "Invalid source encoding: "}};
    for (const Bad& c : bad) {
        try {
            CodePageConverter conv(c.from, c.to);
            ADD_FAILURE() << "no exception for " << c.from << " -> " << c.to;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.prefix, 0), 0u) << e.what();
        }
    }

    // UTF-8 to GB18030 block by block: a character split at a block end is
    // kept by the converter and completed by the next block
    const std::string utf8 = "a\xE4\xB8\xAD\xF0\x9F\x98\x80z";
    const std::string want = WideToEncodedBytes(L"a\u4e2d\U0001F600z", 24);
    CodePageConverter conv(4, 24);
    std::string got;
    char out[32];
    for (size_t pos = 0; pos < utf8.size(); pos += 3) {
        const std::string part = utf8.substr(pos, 3);
        const bool last = pos + 3 >= utf8.size();
        uint64_t consumed = 0, written = 0;
        ASSERT_TRUE(conv.Convert(part.data(), part.data() + part.size(), out, out + sizeof out, last,
                                 &consumed, &written));
        EXPECT_EQ(consumed, part.size());
        got.append(out, written);
    }
    EXPECT_EQ(Hex(got), Hex(want));
    EXPECT_EQ(conv.GetStatus(), 0);
}

TEST(Conversions, ThreadsConvertIndependently)
{
    const std::wstring text = LongMixed();
    const int32_t ids[] = {4, 5, 24, 8};
    std::vector<std::thread> threads;
    std::vector<int> ok(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            int good = 1;
            for (int round = 0; round < 20; ++round) {
                const int32_t id = ids[(t + round) % 4];
                const std::string bytes = WideToEncodedBytes(text, id);
                if (CodePageStringToWide(bytes, id) != wxString(text))
                    good = 0;
            }
            ok[t] = good;
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(ok, std::vector<int>(4, 1));
}

} // namespace
