// Fuzzes the view's text routines on document text of any kind: the word
// counter fed in two pieces must agree with one piece, and the line-break
// scans and string helpers stay inside their buffers and limits.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "fuzz_support.h"
#include "zvViewText.h"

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
    if (size < 1)
        return 0;
    // First byte: where the text is cut in two; the rest: characters of up
    // to three bytes each (so that every code point range is reached).
    const size_t cutByte = data[0];
    std::vector<wchar_t> text;
    for (size_t i = 1; i + 2 < size; i += 3)
        text.push_back(wchar_t((uint32_t(data[i]) << 16 | uint32_t(data[i + 1]) << 8 | data[i + 2]) % 0x110000));
    const size_t n = text.size();
    const size_t cut = n ? cutByte % (n + 1) : 0;

    for (wchar_t lineBreak : {L'\n', L'\r'}) {
        WordCounter whole(lineBreak);
        whole.Add(text.data(), n);
        WordCounter pieces(lineBreak);
        pieces.Add(text.data(), cut);
        pieces.Add(text.data() + cut, n - cut);
        int64_t a[4], b[4];
        whole.Result(a[0], a[1], a[2], a[3]);
        pieces.Result(b[0], b[1], b[2], b[3]);
        for (int k = 0; k < 4; ++k)
            if (a[k] != b[k])
                Fail("the word count depends on where the text was cut");
        if (a[2] != int64_t(n) || a[3] > a[2] || a[0] > a[3])
            Fail("word count out of range");
    }

    const int64_t len = int64_t(n);
    if (LengthUpToLineBreak(text.data(), len) > len || CountToTerminator(text.data(), len, true, 0) > len ||
        CountToTerminator(text.data(), len, false, L'\t') > len)
        Fail("forward scan past the length");
    if (n) {
        const wchar_t* last = text.data() + n - 1;
        if (CountBackToLineBreak(last, len) > len || CountBackToTerminator(last, len, true, 0) > len ||
            CountBackToTerminator(last, len, false, L' ') > len)
            Fail("backward scan past the limit");
    }

    wxString s;
    for (wchar_t c : text)
        if (c != 0 && (c < 0xD800 || c > 0xDFFF))
            s += wxUniChar(uint32_t(c));
    const size_t before = s.length();
    const int64_t carets = ReplaceAllInString(s, "^", "^^");
    if (s.length() != before + size_t(carets))
        Fail("replacement count does not match the growth");
    wxArrayString pairs;
    SplitIntoPairs(pairs, s);
    if (pairs.size() != s.length() / 2)
        Fail("wrong number of pairs");
    return 0;
}
