// Markdown colouring: the highlighting step over generated markdown (a
// tenth of the bench's size, 4 to 100 MiB), stepped once per character as
// the colouring pass steps it, a MiB of text at a time with the state
// carried across; beside `wc -m` over the same text written to a file. Then
// lines built to be hard for it (a line of ">" markers, of "[", of "<div>",
// of "*") at two sizes, to show that the time grows linearly.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "common/Process.h"
#include "zvPaintCommands.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

long PeakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// About a MiB of mixed markdown.
std::wstring MarkdownBlock()
{
    static const wchar_t* const kLines[] = {
        L"# A heading with *emphasis* inside\n",
        L"\n",
        L"Plain prose with **bold**, _italic_, ~~struck~~ and `code spans` in it, and a [link](http://x.org/a \"t\").\n",
        L"> a quoted line with ![an image](pic.png) and <b>inline</b> HTML\n",
        L"- a list item\n",
        L"  1. a nested item with ***both*** kinds\n",
        L"\n",
        L"    indented code *not emphasis*\n",
        L"\n",
        L"[ref]: http://example.org/ref 'Title'\n",
        L"Setext heading\n",
        L"==============\n",
        L"***\n",
    };
    std::wstring block;
    while (block.size() < (1u << 20))
        for (const wchar_t* line : kLines)
            block += line;
    return block;
}

double StepAll(const std::wstring& text)
{
    HighlightState state;
    const auto t0 = Clock::now();
    for (size_t i = 0; i < text.size(); ++i)
        state.ScanLine(TextSpan(text.data() + i, text.size() - i));
    const double seconds = SecondsSince(t0);
    if (state.CodeDepth() == 0)
        std::printf("(impossible state)\n");
    return seconds;
}

}  // namespace

void BenchMarkdown(int64_t mib)
{
    const int64_t size = std::min<int64_t>(100, std::max<int64_t>(4, mib / 10));
    const std::wstring block = MarkdownBlock();
    const int64_t rounds = std::max<int64_t>(1, size * (1 << 20) / static_cast<int64_t>(block.size()));

    HighlightState state;
    int64_t characters = 0;
    const auto t0 = Clock::now();
    for (int64_t r = 0; r < rounds; ++r) {
        for (size_t i = 0; i < block.size(); ++i)
            state.ScanLine(TextSpan(block.data() + i, block.size() - i));
        characters += static_cast<int64_t>(block.size());
    }
    const double seconds = SecondsSince(t0);

    // The same text for wc -m.
    char folder[] = "/tmp/zvx-md-bench-XXXXXX";
    double wcSeconds = 0;
    if (mkdtemp(folder)) {
        const std::string path = std::string(folder) + "/text.md";
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            const std::string bytes(block.begin(), block.end());  // ASCII
            for (int64_t r = 0; r < rounds; ++r)
                std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
            qrl_util::RunProcess({"sync"});
            const auto w0 = Clock::now();
            qrl_util::RunProcess({"wc", "-m", path});
            wcSeconds = SecondsSince(w0);
            std::remove(path.c_str());
        }
        rmdir(folder);
    }
    std::printf("markdown colouring: %lld characters stepped in %.2f s, %.1f M characters/s; wc -m %.2f s, "
                "ratio %.2f; peak RSS %ld KiB\n",
                (long long)characters, seconds, double(characters) / std::max(seconds, 1e-9) / 1e6, wcSeconds,
                seconds / std::max(wcSeconds, 1e-9), PeakKiB());

    struct Hard {
        const char* name;
        const wchar_t* unit;
    };
    const Hard hard[] = {{"\">\" markers", L">"}, {"\"> \" markers", L"> "}, {"\"[\"", L"["}, {"\"<div>\"", L"<div>"},
                         {"\"*a \"", L"*a "}};
    for (const Hard& h : hard) {
        double perChar[2] = {0, 0};
        const size_t sizes[2] = {1u << 20, 4u << 20};
        for (int k = 0; k < 2; ++k) {
            std::wstring line;
            while (line.size() < sizes[k])
                line += h.unit;
            line += L"\n=\n";
            perChar[k] = StepAll(line) / double(line.size()) * 1e9;
        }
        std::printf("markdown line of %s: %.1f ns a character at 1 M, %.1f at 4 M (ratio %.2f; linear near 1)\n",
                    h.name, perChar[0], perChar[1], perChar[1] / std::max(perChar[0], 1e-9));
    }
}
