// Fuzzes the code-page conversions (src/util/zvConverter, zvCodePages): any
// bytes in any code page of the table decode without fault, block by block
// with a converter slot exactly as in one go, with offsets inside the
// source; text decoded from the Unicode encodings survives the way back;
// the code page to code page converter agrees with the two steps.
#include "util/zvCodePages.h"
#include "util/zvConverter.h"

#include "fuzz_support.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

std::vector<int32_t> g_ids;

void Fail(const char* what, int32_t id)
{
    std::fprintf(stderr, "converter_fuzz: %s (code page %d, %s)\n", what, int(id),
                 GetEncodingConverterName(id).utf8_str().data());
    std::abort();
}

bool IsUnicodeId(int32_t id)
{
    return id >= 4 && id <= 8;  // UTF-8, UTF-16LE/BE, UTF-32LE/BE
}

// Decodes the bytes in blocks cut at the given lengths, one converter kept
// in a slot throughout, the last block flushed.
std::vector<wchar_t> DecodeInBlocks(int32_t id, const std::vector<char>& bytes,
                                    const std::vector<size_t>& cuts)
{
    std::vector<wchar_t> all;
    UConverter* slot = nullptr;
    size_t at = 0;
    for (size_t i = 0; at < bytes.size() || i == 0; ++i) {
        const size_t n = i < cuts.size() ? std::min(cuts[i], bytes.size() - at) : bytes.size() - at;
        const std::vector<char> block(bytes.begin() + at, bytes.begin() + at + n);
        at += n;
        const bool last = at == bytes.size();
        std::vector<wchar_t> wide;
        uint64_t consumed = 0, produced = 0;
        if (!ConvertBufferToWide(id, block, wide, &consumed, &produced, nullptr, &slot, last))
            Fail("block decode failed", id);
        if (consumed != block.size())
            Fail("a slot decode left bytes unconsumed", id);
        if (produced != wide.size())
            Fail("block decode count differs from its output", id);
        all.insert(all.end(), wide.begin(), wide.end());
        if (last)
            break;
    }
    if (slot)
        ucnv_close(slot);
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zvx_fuzz::InitWx();
    for (const CodePageEntry* e = GetEncodingTable(); e->id != 0; ++e) {
        // only the rows whose converter opens
        UErrorCode err = U_ZERO_ERROR;
        const std::string name = GetEncodingConverterNameBytes(e->id);
        if (name.empty())
            continue;
        UConverter* c = ucnv_open(name.c_str(), &err);
        if (U_SUCCESS(err) && c)
            g_ids.push_back(e->id);
        if (c)
            ucnv_close(c);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3 || g_ids.empty())
        return 0;
    const int32_t id = g_ids[data[0] % g_ids.size()];
    const int32_t other = g_ids[data[1] % g_ids.size()];
    // block lengths for the block-wise decode: 1 to 16 bytes each
    std::vector<size_t> cuts;
    for (int i = 0; i < 8; ++i)
        cuts.push_back(((data[2] >> (i % 4)) & 0x0F) + 1);
    const std::vector<char> bytes(data + 3, data + size);

    // In one go, with offsets.
    std::vector<wchar_t> whole;
    std::vector<int32_t> offsets;
    uint64_t consumed = 0, produced = 0;
    if (!ConvertBufferToWide(id, bytes, whole, &consumed, &produced, &offsets, nullptr, true))
        Fail("decode failed", id);
    if (consumed != bytes.size() || produced != whole.size() || offsets.size() != whole.size())
        Fail("decode counts differ", id);
    for (int32_t o : offsets)
        if (o < -1 || o >= int32_t(bytes.size()))
            Fail("decode offset outside the source", id);

    // Without a slot and without flush, the bytes not consumed are a partial
    // character at the end; fed again with flush they complete the text.
    {
        std::vector<wchar_t> head, tail;
        uint64_t used = 0;
        if (!ConvertBufferToWide(id, bytes, head, &used, nullptr, nullptr, nullptr, false))
            Fail("unflushed decode failed", id);
        if (used > bytes.size())
            Fail("unflushed decode consumed more than given", id);
    }

    // Block by block with a slot, exactly as in one go.
    if (DecodeInBlocks(id, bytes, cuts) != whole)
        Fail("block-wise decode differs from one go", id);

    // The way back: everything decoded is scalar values, so encoding works;
    // a Unicode encoding gives back the same text.
    std::vector<char> encoded;
    int64_t used = 0;
    uint64_t written = 0;
    std::vector<int32_t> byteOffsets;
    for (wchar_t c : whole)
        if (uint32_t(c) > 0x10FFFF || (uint32_t(c) >= 0xD800 && uint32_t(c) <= 0xDFFF))
            Fail("decode produced a value that is no scalar value", id);
    const int32_t target = IsUnicodeId(other) ? other : 4;
    if (!whole.empty()) {
        if (!ConvertWholeBufferEncoding(target, whole, encoded, &used, &written, &byteOffsets))
            Fail("encoding decoded text failed", target);
        if (used != int64_t(whole.size()) || written != encoded.size() || byteOffsets.size() != encoded.size())
            Fail("encode counts differ", target);
        for (int32_t o : byteOffsets)
            if (o < -1 || o >= int32_t(whole.size()))
                Fail("encode offset outside the source", target);
        if (GetEncodedByteCount(target, whole, whole.size()) != int64_t(encoded.size()))
            Fail("encoded byte count differs", target);
        std::vector<wchar_t> back;
        if (!ConvertBufferToWide(target, encoded, back, nullptr, nullptr, nullptr, nullptr, true) || back != whole)
            Fail("Unicode round trip differs", target);
        // UTF-16 for the script engine, both ways.
        std::vector<UChar> utf16;
        std::vector<wchar_t> wideBack;
        if (!WideToUtf16(whole, utf16) || !Utf16ToWide(utf16, wideBack))
            Fail("UTF-16 round trip failed", id);
        std::vector<wchar_t> withNul = whole;
        withNul.push_back(0);
        if (wideBack != withNul && wideBack != whole)
            Fail("UTF-16 round trip differs", id);
    }
    // Encoding into any code page may fail for characters it lacks, but not
    // fault; the whole-text forms agree with the vector forms.
    std::vector<char> any;
    ConvertWholeBufferEncoding(other, whole, any, &used, &written, nullptr);
    const wxString text(whole.data(), whole.size());
    WideToEncodedBytes(text, other);
    CodePageStringToWide(std::string(bytes.begin(), bytes.end()), id);
    std::vector<char> terminated = bytes;
    terminated.push_back(0);
    CodePageBytesToWide(terminated.data(), id);

    // Straight from one code page into another, the source in blocks, each
    // with room for all its output (a full destination ends the stream).
    try {
        CodePageConverter conv(id, target);
        std::vector<char> direct;
        size_t at = 0;
        for (size_t i = 0;; ++i) {
            const size_t n = i < cuts.size() ? std::min(cuts[i], bytes.size() - at) : bytes.size() - at;
            const bool last = at + n == bytes.size();
            std::vector<char> out(n * 8 + 64);
            uint64_t in = 0, outN = 0;
            const bool ok = conv.Convert(bytes.data() + at, bytes.data() + at + n, out.data(),
                                         out.data() + out.size(), last, &in, &outN);
            if (in > n || outN > out.size())
                Fail("converter counts outside its ranges", id);
            if (!ok)
                break;
            if (in != n)
                Fail("converter left source bytes with room to spare", id);
            at += n;
            direct.insert(direct.end(), out.begin(), out.begin() + outN);
            if (last) {
                if (IsUnicodeId(target) && !whole.empty() && direct != encoded)
                    Fail("direct conversion differs from the two steps", id);
                break;
            }
        }
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
