// Fuzzes the document's detection of a file's encoding, byte-order mark and
// line terminators from its first block (src/zvDocDetect.cpp): any block
// gives a code page of the table, a mark size that fits the block, and the
// terminator a plain count written here gives.
#include "Generated/zvConfig.h"
#include "util/zvCodePages.h"
#include "zvDoc.h"

#include "fuzz_support.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class DetectDoc : public zvDocument {
public:
    using zvDocument::m_bomSize;
};

void Fail(const char* what, int32_t kind)
{
    std::fprintf(stderr, "detect_fuzz: %s (kind %d)\n", what, int(kind));
    std::abort();
}

bool InTable(int32_t id)
{
    for (const CodePageEntry* e = GetEncodingTable(); e->id != 0; ++e)
        if (e->id == id)
            return true;
    return false;
}

// Counts CR LF pairs, lone LF and lone CR among the first count - 1
// characters (the last is the block's end, unseen) and picks the most common
// the way the document does.
int32_t ReferenceTerminator(const std::vector<wchar_t>& text)
{
    const int64_t count = int64_t(text.size());
    if (count <= 1)
        return ZV_EOL_DEFAULT;
    int64_t crlf = 0, lf = 0, cr = 0;
    for (int64_t i = 0; i + 1 < count; ++i) {
        if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r'))
            ++lf;
        else if (text[i] == L'\n')
            ++crlf;
        else if (i > 0 && text[i - 1] == L'\r')
            ++cr;
    }
    if (crlf == 0 && lf == 0 && cr == 0)
        return ZV_EOL_DEFAULT;
    if (crlf >= lf + cr)
        return ZV_EOL_CRLF;
    return cr > lf ? ZV_EOL_CR : ZV_EOL_LF;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zvx_fuzz::InitWx();
    // A settings store of its own, so the default code page is the built-in one.
    char dir[] = "/tmp/zvx-detect-fuzz.XXXXXX";
    if (!mkdtemp(dir))
        std::abort();
    zvConfig::SetPathsForTesting(wxString(dir) + "/zvx.conf");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The block as the document reads it: the file's bytes and 4 zero bytes.
    std::vector<char> block(data, data + size);
    block.insert(block.end(), 4, '\0');
    DetectDoc doc;
    doc.m_bomSize = 0;
    const int32_t kind = doc.DetectEncoding(block);
    if (kind != ZV_ENCODING_BINARY && !InTable(kind))
        Fail("detected a code page outside the table", kind);
    if (doc.m_bomSize < 0 || size_t(doc.m_bomSize) > size)
        Fail("mark size beyond the block", kind);
    for (int32_t k = 0; k < 10; ++k) {
        const int32_t bom = zvDocument::BomSizeForKind(k, block);
        if (bom < 0 || size_t(bom) > size)
            Fail("mark size for a kind beyond the block", k);
    }

    // Line terminators of the bytes read as wide characters (each byte one).
    std::vector<wchar_t> text(data, data + size);
    const int32_t eol = zvDocument::DetectLineTerminator(text.data(), int64_t(text.size()));
    if (eol != ReferenceTerminator(text))
        Fail("terminator differs from a plain count", eol);
    return 0;
}
