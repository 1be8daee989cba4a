// Hex mode over the generated file: entering it, deleting byte 0 (the whole
// file moves down by one byte) beside cp of the file, and the undo of it;
// the result is compared with dd's copy that skips the first byte. Prints
// seconds, ratios and peak RSS.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "BenchKit.h"
#include "common/Process.h"
#include "zvDoc.h"
#include "zvTextCtrl.h"
#include "zvView.h"

using namespace benchkit;

namespace {

} // namespace

void BenchHex(zvView& view, zvDocument& doc, const std::string& path)
{
    if (!doc.WritePendingPaneEdits())
        return;
    const std::string original = path + ".hexorig";
    const std::string reference = path + ".hexref";
    const double cpSeconds = Timed({"cp", path, original});
    qrl_util::RunProcess({"dd", "if=" + original, "of=" + reference, "bs=1M", "skip=1", "iflag=skip_bytes",
                          "status=none"});

    ClearPeak();
    auto t0 = Clock::now();
    const bool entered = view.SetPaneHexMode(0, true);
    const double enterSeconds = Since(t0);
    std::wstring head;
    if (zvTextCtrl* ctrl = view.GetTextCtrl(0)) {
        wxMutexLocker lock(textCtrlMutex());
        head.assign(ctrl->m_text.data(), size_t(std::min<int64_t>(11, ctrl->m_textLength)));
    }
    std::printf("hex mode entered: %s in %.3f s, first line starts \"%ls\", %lld bytes loaded, peak RSS %ld KiB\n",
                entered ? "ok" : "FAILED", enterSeconds, head.c_str(), (long long)view.GetLoadedCharCount(), PeakKiB());

    view.SetSelectionForPane(0, 0, 0, true, true);
    ClearPeak();
    t0 = Clock::now();
    const bool deleted = view.HexInsertDelete(1, true);
    const double deleteSeconds = Since(t0);
    const long deletePeak = PeakKiB();
    std::printf("hex delete of byte 0: %s in %.2f s, cp %.2f s, ratio %.2f, %s, peak RSS %ld KiB\n",
                deleted ? "ok" : "FAILED", deleteSeconds, cpSeconds, deleteSeconds / std::max(cpSeconds, 1e-9),
                Same(path, reference) ? "same bytes as dd" : "DIFFERENT BYTES", deletePeak);

    ClearPeak();
    t0 = Clock::now();
    doc.UndoOrRedo(&view, true);
    const double undoSeconds = Since(t0);
    const long undoPeak = PeakKiB();
    doc.WritePendingPaneEdits();
    std::printf("its undo: %.2f s, cp %.2f s, ratio %.2f, %s, peak RSS %ld KiB\n", undoSeconds, cpSeconds,
                undoSeconds / std::max(cpSeconds, 1e-9), Same(path, original) ? "file restored" : "DIFFERENT BYTES",
                undoPeak);
    view.SetPaneHexMode(0, false);
    std::remove(original.c_str());
    std::remove(reference.c_str());
}
