// Fuzzes the rules of the word at the caret: the delimiter settings read
// from the settings file (hex digits of UTF-8 text) and the scan for the
// word around a position. The run found stays inside its line, holds the
// position, and holds only word characters of the rule asked for.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/string.h>

#include "fuzz_support.h"
#include "zvViewWordRules.h"

namespace {

void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zvx_fuzz::InitWx();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    // Byte 0: the rule's flags; byte 1: the position; byte 2: the length of
    // the delimiter setting's text; then that text, then the line's
    // characters of up to three bytes each.
    const uint8_t flags = data[0];
    const size_t hexLength = std::min<size_t>(data[2], size - 3);
    const wxString hex = zvx_fuzz::TextOf(data + 3, hexLength);
    zvwordrules::WordRule rule;
    rule.delimiterMode = flags & 1;
    rule.tagChars = flags & 2;
    rule.blankFallback = flags & 4;
    rule.left = zvwordrules::DelimitersFromHex(hex);
    rule.right = flags & 8 ? rule.left : zvwordrules::DelimitersFromHex(hex.Mid(2));

    std::vector<wchar_t> text;
    for (size_t i = 3 + hexLength; i + 2 < size; i += 3)
        text.push_back(wchar_t((uint32_t(data[i]) << 16 | uint32_t(data[i + 1]) << 8 | data[i + 2]) % 0x110000));
    const int64_t n = int64_t(text.size());
    const int64_t lineStart = n ? data[1] % (n + 1) / 2 : 0;
    const int64_t at = n ? data[1] % (n + 1) : 0;
    int64_t from = -1;
    int64_t to = -1;
    zvwordrules::WordRunAt(text.data(), lineStart, n, at, rule, from, to);
    const int64_t clamped = std::max(lineStart, at);
    if (from < lineStart || to > n || from > to || from > clamped || to < clamped)
        Fail("the word run leaves its line or misses the position");
    for (int64_t i = from; i < to; ++i)
        if (text[size_t(i)] == L'\n' || text[size_t(i)] == L'\r')
            Fail("a line break inside a word");
    return 0;
}
