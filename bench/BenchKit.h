// Timing, peak memory and reference-tool helpers shared by the benchmarks.
#pragma once

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "common/Process.h"

namespace benchkit {

using Clock = std::chrono::steady_clock;

inline double Since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Peak resident size since the last ClearPeak, in KiB: VmHWM, which writing
// 5 to clear_refs resets (the rusage maximum also keeps what exited threads
// saw, so it cannot be reset).
inline long PeakKiB()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
        status.ignore(1 << 12, '\n');
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Flushes dirty pages first, so that a measurement does not pay for the
// writes of the one before it.
inline void ClearPeak()
{
    qrl_util::RunProcess({"sync"});
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Seconds a reference tool takes.
inline double Timed(const std::vector<std::string>& argv)
{
    qrl_util::RunProcess({"sync"});
    const auto t0 = Clock::now();
    qrl_util::RunProcess(argv);
    return Since(t0);
}

inline bool Same(const std::string& a, const std::string& b)
{
    return qrl_util::RunProcess({"cmp", "-s", a, b}).exitCode == 0;
}

inline void Report(const char* what, double seconds, double reference, const char* tool, bool same, long peak)
{
    std::printf("%s: %.2f s, %s %.2f s, ratio %.2f, %s, peak RSS %ld KiB\n", what, seconds, tool, reference,
                seconds / std::max(reference, 1e-9), same ? "same bytes" : "DIFFERENT BYTES", peak);
}

} // namespace benchkit
