// Base64 of a 100 MiB selection (less on a smaller file) from the start of
// the file, streamed through the working file in one pass, then one undo:
// seconds, the ratio to the system's base64 of the same bytes plus cp of
// the file (the rewrite moves the file's tail once), and the peak RSS of
// each step against 160 MiB.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "common/Process.h"
#include "zvDoc.h"
#include "zvView.h"

namespace {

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

void ResetHighWater()
{
    qrl_util::RunProcess({"sync"});
    std::ofstream("/proc/self/clear_refs") << "5";
}

double Since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace

void BenchBase64(zvView& view, const std::string& path)
{
    using Clock = std::chrono::steady_clock;
    zvDocument* doc = view.GetZvDocument();
    if (!doc)
        return;
    const int64_t length = doc->GetFileLength();
    const int64_t bytes = std::min<int64_t>(int64_t(100) << 20, length);
    const std::string folder = path.substr(0, path.rfind('/'));
    const std::string part = folder + "/base64-part.txt";
    const std::string copy = folder + "/base64-copy.txt";

    // The references: base64 of the same bytes, and cp of the whole file.
    qrl_util::RunProcess({"sh", "-c", "head -c " + std::to_string(bytes) + " \"$0\" > \"$1\"", path, part});
    qrl_util::RunProcess({"sync"});
    auto t0 = Clock::now();
    const qrl_util::ProcessResult tool = qrl_util::RunProcess({"base64", "-w", "76", part});
    const double toolSeconds = Since(t0);
    t0 = Clock::now();
    qrl_util::RunProcess({"cp", path, copy});
    const double cpSeconds = Since(t0);
    qrl_util::RunProcess({"rm", "-f", part, copy});

    view.LoadSegmentForPane(0, 0, view.GetPaneData(0).segmentLength);
    view.SetSelectionForPane(0, 0, bytes);
    ResetHighWater();
    const long encodeBefore = HighWaterKiB();
    t0 = Clock::now();
    view.EncodeBase64();
    const double encodeSeconds = Since(t0);
    const long encodePeak = HighWaterKiB();
    const int64_t grown = doc->GetFileLength() - length;
    std::printf("Base64 of %lld bytes through the file: %.2f s, base64 %.2f s + cp %.2f s, ratio %.2f; "
                "file grew by %lld bytes (base64 wrote %zu); peak RSS %ld KiB (%ld before, budget %d more)\n",
                (long long)bytes, encodeSeconds, toolSeconds, cpSeconds,
                encodeSeconds / std::max(toolSeconds + cpSeconds, 1e-9), (long long)grown,
                tool.out.size() - (tool.out.empty() ? 0 : 1) - bytes, encodePeak, encodeBefore, 160 * 1024);

    ResetHighWater();
    const long undoBefore = HighWaterKiB();
    t0 = Clock::now();
    doc->UndoOrRedo(&view, true);
    const double undoSeconds = Since(t0);
    std::printf("undo of the Base64 encoding: %.2f s, cp %.2f s, ratio %.2f; length back: %s; peak RSS %ld KiB (%ld before)\n",
                undoSeconds, cpSeconds, undoSeconds / std::max(cpSeconds, 1e-9),
                doc->GetFileLength() == length ? "yes" : "NO", HighWaterKiB(), undoBefore);
    view.SetSelectionForPane(0, 0, 0);
}
