// Fuzzes the fold computation over arbitrary file bytes in the built-in
// languages (fold strings, indentation, elements, markdown): it ends, and its
// result is well formed: ranges by start line, the end order holding every
// record once and sorted by end line, foldable ranges with both ends and
// lines inside the file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "DocView/zvCodeFoldingThread.h"
#include "fuzz_support.h"
#include "zvBuiltInWordfiles.h"
#include "zvLangSyntax.h"

namespace {

void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

std::string g_folder;
std::string g_file;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zvx_fuzz::InitWx();
    char folder[] = "/tmp/zvx-foldcompute-XXXXXX";
    if (!mkdtemp(folder))
        Fail("no temporary folder");
    g_folder = folder;
    for (const EmbeddedFile& f : GetBuiltInWordfiles()) {
        FILE* out = std::fopen((g_folder + "/" + f.name).c_str(), "wb");
        if (!out)
            Fail("cannot write a wordfile");
        std::fwrite(f.bytes, 1, f.size, out);
        std::fclose(out);
    }
    zvLangSyntax::LoadWordfiles(wxString::FromUTF8(g_folder));
    g_file = g_folder + "/input";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 200000)
        return 0;
    static const char* const kLanguages[] = {"C/C++", "Python", "HTML", "XML", "Markdown", "JSON", nullptr};
    const uint8_t pick = data[0];
    const char* name = kLanguages[pick % 7];
    FILE* out = std::fopen(g_file.c_str(), "wb");
    if (!out)
        Fail("cannot write the input");
    std::fwrite(data + 1, 1, size - 1, out);
    std::fclose(out);

    FoldRequest request;
    request.documentPath = L"input";
    request.workingPath = wxString::FromUTF8(g_file).ToStdWstring();
    request.fileLength = static_cast<int64_t>(size - 1);
    request.encoding = 4;
    request.terminator = (pick & 0x80) ? 13 : 10;
    request.language = name ? zvLangSyntax::FindLanguage(name) : -1;
    request.tabStops = {(pick >> 3) & 7 ? int64_t((pick >> 3) & 7) : 4};

    zvCodeFoldingThread thread(nullptr);
    if (!thread.ComputeFolds(request))
        return 0;  // a request may end without a result, never badly
    FoldResult result;
    thread.TakeResult(result, thread.GetGeneration());
    const int64_t lines = static_cast<int64_t>(size) + 1;
    if (result.byLastLine.size() != result.ranges.size())
        Fail("the end order misses records");
    std::set<const FoldRange*> seen;
    for (size_t k = 0; k < result.ranges.size(); ++k) {
        const FoldRange& r = result.ranges[k];
        if (k > 0 && result.ranges[k - 1].firstLine > r.firstLine)
            Fail("ranges out of start order");
        if (r.firstLine < 0 || r.firstLine > lines || r.lastLine < 0 || r.lastLine > lines)
            Fail("a line outside the file");
        if (r.foldable && (!r.hasStart || !r.hasEnd || r.lastLine <= r.firstLine))
            Fail("a foldable range without both ends");
    }
    for (size_t k = 0; k < result.byLastLine.size(); ++k) {
        const FoldRange* r = result.byLastLine[k];
        if (r < result.ranges.data() || r >= result.ranges.data() + result.ranges.size() || !seen.insert(r).second)
            Fail("the end order points outside the records");
        if (k > 0 && result.byLastLine[k - 1]->lastLine > r->lastLine)
            Fail("the end order is not sorted");
    }
    return 0;
}
