// Found ranges and the word count over the view bench's generated file:
// 200,000 found ranges handed to a pane (time, peak RSS), and a word count
// of the whole file beside `wc -lwm` of the same file.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "common/Process.h"
#include "zvDoc.h"
#include "zvTextCtrl.h"
#include "zvView.h"
#include "zvViewText.h"

namespace {

using FoundClock = std::chrono::steady_clock;

double FoundSeconds(FoundClock::time_point t0)
{
    return std::chrono::duration<double>(FoundClock::now() - t0).count();
}

long FoundPeakRssKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void FoundResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

} // namespace

void BenchFoundRanges(zvView& view, zvDocument& doc, const std::string& path)
{
    // The whole loaded text covered by ranges of one character, two apart.
    view.LoadSegmentForPane(0, doc.GetBOMSize(), 410000);
    viewData& data = view.GetActivePaneData();
    const int64_t count = 200000;
    FoundResetPeak();
    auto t0 = FoundClock::now();
    data.foundRanges.clear();
    for (int64_t i = 0; i < count; ++i)
        view.AddFound(data.segmentStart + 2 * i, data.segmentStart + 2 * i + 1);
    const double addSeconds = FoundSeconds(t0);
    t0 = FoundClock::now();
    view.ShowFoundHighlightsForPane(view.GetActivePane(), true);
    const double showSeconds = FoundSeconds(t0);
    std::printf("found ranges: %lld added in %.3f s, %zu shown in the loaded text in %.3f s; peak RSS %ld KiB\n",
                (long long)count, addSeconds, view.GetTextCtrl(0)->m_foundRanges.size(), showSeconds,
                FoundPeakRssKiB());
    // Spread over the whole file: most lie beyond the loaded text.
    data.foundRanges.clear();
    const int64_t length = doc.GetFileLength();
    const int64_t gap = std::max<int64_t>(2, length / count);
    t0 = FoundClock::now();
    for (int64_t i = 0; i < count; ++i)
        view.AddFound(i * gap, i * gap + 1);
    view.ShowFoundHighlightsForPane(view.GetActivePane(), true);
    std::printf("found ranges spread over the file: %zu stored, %zu shown, %.3f s\n", data.foundRanges.size(),
                view.GetTextCtrl(0)->m_foundRanges.size(), FoundSeconds(t0));
    view.UpdateFoundHighlightsForPane(view.GetActivePane(), true);

    // The word count of the whole file, read from the working file in blocks.
    FoundResetPeak();
    t0 = FoundClock::now();
    WordCounts counts;
    const bool ok = view.CountWordsInRange(doc.GetBOMSize(), length, false, counts);
    const double countSeconds = FoundSeconds(t0);
    const long countPeak = FoundPeakRssKiB();
    qrl_util::ProcessOptions options;
    options.setEnv["LC_ALL"] = "C.UTF-8";
    t0 = FoundClock::now();
    const qrl_util::ProcessResult wc = qrl_util::RunProcess({"wc", "-lwm", path}, options);
    const double wcSeconds = FoundSeconds(t0);
    std::string wcText = wc.out.substr(0, wc.out.find('\n'));
    if (wcText.empty())
        wcText = "no output";
    std::printf("word count: %s, %lld lines %lld words %lld characters (%lld not white) in %.2f s, peak RSS %ld "
                "KiB; wc -lwm %.2f s (%s); ratio %.2f\n",
                ok ? "ok" : "FAILED", (long long)counts.lines, (long long)counts.words, (long long)counts.chars,
                (long long)counts.nonWhite, countSeconds, countPeak, wcSeconds,
                wcText.c_str(),
                countSeconds / std::max(wcSeconds, 1e-9));
}
