// Fuzzes the line-end rewriter and the HTML clipboard fragment reader of
// src/common/LineEnds against a plain reference written here.
#include "common/LineEnds.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Every CR LF pair, lone CR and lone LF becomes the mode's terminator; the
// text ends at its first 0.
template <typename Char>
std::vector<Char> Reference(const std::vector<Char>& in, int mode)
{
    std::vector<Char> out;
    size_t n = 0;
    while (n < in.size() && in[n] != 0)
        ++n;
    for (size_t i = 0; i < n; ++i) {
        if (in[i] != '\r' && in[i] != '\n') {
            out.push_back(in[i]);
            continue;
        }
        if (in[i] == '\r' && i + 1 < n && in[i + 1] == '\n')
            ++i;
        if (mode == qrl_util::kLineEndCrLf) {
            out.push_back('\r');
            out.push_back('\n');
        } else {
            out.push_back(mode == qrl_util::kLineEndLf ? '\n' : '\r');
        }
    }
    out.push_back(0);
    return out;
}

void Fail(const char* what)
{
    std::fprintf(stderr, "lineends_fuzz: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int mode = data[0] % 3;
    const bool wide = data[0] & 0x10;
    ++data;
    --size;

    qrl_util::LineEndConverter conv;
    if (wide) {
        // Each input byte is a character, except 0x80-0xff, which widen to
        // large code units so that values beyond 16 bits are seen.
        std::vector<uint32_t> text;
        for (size_t i = 0; i < size; ++i)
            text.push_back(data[i] < 0x80 ? data[i] : 0x10000u * data[i] + data[i]);
        text.push_back(0);
        const std::vector<uint32_t> want = Reference(text, mode);
        conv.Convert(text.data(), uint32_t(text.size()), true, mode);
        if (conv.WideOutput() != want || conv.Length() != want.size() || !conv.IsConverted())
            Fail("wide output differs from the reference");
        if (!conv.HasNoInnerNulWide(conv.WideOutput().data()))
            Fail("wide output has an inner 0");
    } else {
        std::vector<char> text(data, data + size);
        // No terminating 0: the converter must stop at maxLength by itself.
        const std::vector<char> want = Reference(text, mode);
        conv.Convert(text.data(), uint32_t(text.size()), false, mode);
        if (conv.NarrowOutput() != want || conv.Length() != want.size() || !conv.IsConverted())
            Fail("narrow output differs from the reference");
        if (!conv.HasNoInnerNulNarrow(conv.NarrowOutput().data()))
            Fail("narrow output has an inner 0");

        // The same bytes read as an HTML clipboard text.
        text.push_back(0);
        uint32_t start = 0, end = 0;
        if (qrl_util::ParseHtmlFragmentOffsets(text.data(), &start, &end)) {
            const size_t length = std::strlen(text.data());
            if (!(start < end && end < length))
                Fail("fragment offsets outside the text");
            std::vector<char> fragment;
            if (!qrl_util::ExtractFragmentBytes(text.data(), start, end, false, fragment)
                || fragment.size() != size_t(end - start) + 1
                || std::memcmp(fragment.data(), text.data() + start, end - start) != 0)
                Fail("fragment bytes differ");
        }
    }
    return 0;
}
