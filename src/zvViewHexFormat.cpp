// The hex listing of a block of bytes (see zvViewHex.h). Kept apart from the
// view so that tests and the fuzz target use it without a window.
#include "zvViewHex.h"

#include <algorithm>
#include <cwchar>

namespace zvhex {

int64_t FormatLines(const uint8_t* bytes, int64_t count, int64_t first, const FormatOptions& options,
                    std::vector<wchar_t>& out)
{
    const int64_t B = std::max<int32_t>(1, options.columns);
    const int digits = options.addressDigits > 8 ? 16 : 8;
    const int64_t F = FirstHexColumn(digits);
    const wchar_t* term = options.terminator ? options.terminator : L"\n";
    const int64_t termLength = int64_t(std::wcslen(term));
    count = std::max<int64_t>(0, bytes ? count : 0);
    const int64_t lines = count / B + 1;
    // One full line: address, cells, ";", space, characters, terminator.
    const int64_t lineChars = F + 4 * B + 2 + termLength;
    out.clear();
    out.reserve(size_t(lines * lineChars + 1));
    auto address = [&](int64_t offset) {
        wchar_t buffer[20];
        uint64_t v = uint64_t(offset);
        if (digits == 8)
            v &= 0xffffffffu;
        for (int i = digits - 1; i >= 0; --i) {
            buffer[i] = L"0123456789abcdef"[v & 15];
            v >>= 4;
        }
        out.insert(out.end(), buffer, buffer + digits);
        out.push_back(L'h');
        out.push_back(L':');
        out.push_back(L' ');
    };
    auto begins = [&](int64_t k) {
        const std::vector<int64_t>* map = options.charStarts;
        return !map || std::binary_search(map->begin(), map->end(), k);
    };
    int64_t k = 0;
    while (k < count) {
        const int64_t n = std::min(B, count - k);
        address(first + k);
        for (int64_t i = 0; i < B; ++i) {
            if (i < n) {
                const uint8_t b = bytes[k + i];
                out.push_back(UpperDigit(b >> 4));
                out.push_back(UpperDigit(b & 15));
            } else {
                out.push_back(L' ');
                out.push_back(L' ');
            }
            out.push_back(L' ');
        }
        out.push_back(L';');
        out.push_back(L' ');
        for (int64_t i = 0; i < n; ++i) {
            const int64_t at = k + i;
            const bool bom = first == 0 && at < options.bomSize;
            out.push_back(bom || !begins(at) ? L'.' : ShownChar(bytes[at]));
        }
        k += n;
        if (n < B)
            break;  // a short last line has no terminator
        out.insert(out.end(), term, term + termLength);
        if (k >= count && !options.copyForm)
            address(first + k);  // where bytes are appended
    }
    if (count == 0)
        address(first);
    const int64_t written = int64_t(out.size());
    out.push_back(0);
    return written;
}

}  // namespace zvhex
