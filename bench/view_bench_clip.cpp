// Copy of a 100 MiB selection (less on a smaller file) from the start of the
// file onto the system clipboard through the view, read from the working
// file in blocks: seconds, the ratio to `head -c` of the same bytes, and the
// peak RSS of the copy against its budget of 160 MiB plus five times the
// copied bytes.
#include <fstream>
#include <sstream>
#include <string>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "common/Process.h"
#include "zvDoc.h"
#include "zvView.h"

namespace {

// The process's high-water mark of resident memory since the last reset.
long HighWaterKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            std::istringstream fields(line.substr(6));
            long kib = 0;
            fields >> kib;
            return kib;
        }
    }
    return -1;
}

} // namespace

void BenchClipboardCopy(zvView& view, const std::string& path)
{
    using Clock = std::chrono::steady_clock;
    zvDocument* doc = view.GetZvDocument();
    if (!doc)
        return;
    const int64_t bytes = std::min<int64_t>(int64_t(100) << 20, doc->GetFileLength());
    view.LoadSegmentForPane(0, 0, view.GetPaneData(0).segmentLength);
    view.SetSelectionForPane(0, 0, bytes);
    qrl_util::RunProcess({"sync"});
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = HighWaterKiB();
    auto t0 = Clock::now();
    const bool copied = view.Copy(false);
    const double copySeconds = std::chrono::duration<double>(Clock::now() - t0).count();
    const long peak = HighWaterKiB();
    view.SetSelectionForPane(0, 0, 0);

    t0 = Clock::now();
    const qrl_util::ProcessResult head = qrl_util::RunProcess({"head", "-c", std::to_string(bytes), path});
    const double headSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
    const long budget = 160 * 1024 + long(5 * bytes / 1024);
    std::printf("clipboard copy of %lld bytes through the file: %s in %.2f s, head -c %.2f s (%zu bytes), ratio "
                "%.2f; peak RSS %ld KiB (%ld before), budget %ld KiB: %s\n",
                (long long)bytes, copied ? "ok" : "FAILED", copySeconds, headSeconds, head.out.size(),
                copySeconds / std::max(headSeconds, 1e-9), peak, before, budget, peak <= budget ? "within" : "OVER");
}
