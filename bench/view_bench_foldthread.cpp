// Code folding: the folding thread's computation over 50 MB of generated C
// (nested blocks of depth 3 to 10) and over 1,000,000 lines of an unclosed
// "{", each beside `wc -l` over the same file; seconds, ratio and peak RSS.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "DocView/zvCodeFoldingThread.h"
#include "BenchKit.h"
#include "common/Process.h"
#include "zvBuiltInWordfiles.h"
#include "zvLangSyntax.h"

using namespace benchkit;

namespace {

bool Write(const std::string& path, const std::string& text)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

std::string NestedC(size_t bytes)
{
    std::string text;
    text.reserve(bytes + 4096);
    int n = 0;
    while (text.size() < bytes) {
        const int depth = 3 + (n++ % 8);
        text += "int function_" + std::to_string(n) + "(int a)\n{\n";
        for (int d = 1; d < depth; ++d)
            text += std::string(size_t(d) * 4, ' ') + "if (a > " + std::to_string(d) + ") {\n";
        text += std::string(size_t(depth) * 4, ' ') + "a = call(a, \"}\"); /* { */\n";
        for (int d = depth - 1; d >= 1; --d)
            text += std::string(size_t(d) * 4, ' ') + "}\n";
        text += "    return a;\n}\n\n";
    }
    return text;
}

void Measure(const char* title, const std::string& path, int64_t length, int32_t language)
{
    FoldRequest request;
    request.documentPath = wxString::FromUTF8(path).ToStdWstring();
    request.workingPath = request.documentPath;
    request.fileLength = length;
    request.encoding = 4;
    request.language = language;
    request.tabStops = {4};
    zvCodeFoldingThread thread(nullptr);
    const auto t0 = Clock::now();
    const bool ok = thread.ComputeFolds(request);
    const double seconds = Since(t0);
    FoldResult result;
    thread.TakeResult(result, thread.GetGeneration());
    qrl_util::RunProcess({"sync"});
    const auto w0 = Clock::now();
    qrl_util::RunProcess({"wc", "-l", path});
    const double wc = Since(w0);
    std::printf("folds of %s (%.1f MB): %s, %zu ranges in %.2f s; wc -l %.2f s; ratio %.1f; peak RSS %ld MiB\n", title,
                double(length) / 1e6, ok ? "computed" : "FAILED", result.ranges.size(), seconds, wc,
                wc > 0 ? seconds / wc : 0.0, PeakKiB() / 1024);
}

} // namespace

void BenchFoldThread(const std::string& folder, int64_t mib)
{
    // The built-in wordfiles, as the program writes them at the first start.
    const std::string words = folder + "/wordfiles";
    qrl_util::RunProcess({"mkdir", "-p", words});
    for (const EmbeddedFile& f : GetBuiltInWordfiles())
        Write(words + "/" + f.name, std::string(reinterpret_cast<const char*>(f.bytes), f.size));
    zvLangSyntax::LoadWordfiles(wxString::FromUTF8(words));
    const int32_t c = zvLangSyntax::FindLanguage("C/C++");

    // 50 MB at the full size, less for a small bench run.
    const size_t bytes = size_t(std::min<int64_t>(50, std::max<int64_t>(1, mib / 20))) * 1000000;
    const std::string nested = folder + "/nested.c";
    const std::string text = NestedC(bytes);
    Write(nested, text);
    Measure("nested C", nested, int64_t(text.size()), c);

    std::string open;
    const size_t lines = mib >= 1000 ? 1000000 : size_t(std::max<int64_t>(1, mib)) * 1000;
    open.reserve(lines * 2);
    for (size_t k = 0; k < lines; ++k)
        open += "{\n";
    const std::string unclosed = folder + "/unclosed.c";
    Write(unclosed, open);
    Measure("unclosed \"{\" lines", unclosed, int64_t(open.size()), c);
    zvLangSyntax::LoadWordfiles(wxString());
}
