// Fuzzes the hex listing of arbitrary file bytes: any bytes, line width,
// address width, byte-order mark and first offset give lines whose cells
// read back to the bytes, with ";" in its column and no character outside
// the listing's alphabet where digits stand.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "zvViewHex.h"

namespace {

void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    zvhex::FormatOptions o;
    o.columns = 1 + data[0] % 64;
    o.addressDigits = (data[1] & 1) ? 16 : 8;
    o.bomSize = data[1] >> 5;
    o.copyForm = (data[1] & 2) != 0;
    o.terminator = (data[1] & 4) ? L"\r\n" : L"\n";
    const int64_t first = (int64_t(data[2]) << ((data[3] & 31) + 8)) / o.columns * o.columns;
    const uint8_t* bytes = data + 4;
    const int64_t count = int64_t(size - 4);
    std::vector<wchar_t> out;
    const int64_t n = zvhex::FormatLines(bytes, count, first, o, out);
    if (n < 0 || out.size() != size_t(n) + 1 || out.back() != 0)
        Fail("length");
    const std::wstring text(out.data(), size_t(n));
    const int64_t F = zvhex::FirstHexColumn(o.addressDigits);
    const int64_t B = o.columns;
    const std::wstring term = o.terminator;
    // Walk the lines and read the cells back.
    size_t at = 0;
    int64_t k = 0;
    while (k < count) {
        if (text.size() < at + size_t(F + 3 * B + 2))
            Fail("short line");
        if (text[at + size_t(F - 3)] != L'h' || text[at + size_t(F + 3 * B)] != L';')
            Fail("columns");
        const int64_t m = std::min(B, count - k);
        for (int64_t i = 0; i < m; ++i) {
            const int hi = zvhex::DigitValue(uint32_t(text[at + size_t(F + 3 * i)]));
            const int lo = zvhex::DigitValue(uint32_t(text[at + size_t(F + 3 * i + 1)]));
            if (hi < 0 || lo < 0 || uint8_t(hi * 16 + lo) != bytes[k + i])
                Fail("cell");
        }
        at += size_t(F + 3 * B + 2 + m);
        k += m;
        if (m < B) {
            if (at != text.size())
                Fail("text after a short line");
            return 0;
        }
        if (text.compare(at, term.size(), term) != 0)
            Fail("terminator");
        at += term.size();
    }
    const size_t rest = text.size() - at;
    if (!(rest == 0 || rest == size_t(F)) || (count == 0 && rest != size_t(F)) ||
        (o.copyForm && count > 0 && rest != 0))
        Fail("address-only line");
    return 0;
}
