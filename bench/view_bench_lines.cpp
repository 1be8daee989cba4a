// Line and clipboard commands near the start of the generated file, each
// against cp of the whole file: a paste at 100 carets on the first 100
// lines and its undo, and a line moved down and written back. Prints the
// seconds, the ratio to cp and the peak RSS.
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

namespace {

using Clock = std::chrono::steady_clock;

double SecondsFrom(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

long PeakRss()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void ClearPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

double CopySeconds(const std::string& path)
{
    const std::string copy = path + ".lines-copy";
    qrl_util::RunProcess({"sync"});
    const auto t0 = Clock::now();
    qrl_util::RunProcess({"cp", path, copy});
    const double seconds = SecondsFrom(t0);
    qrl_util::RunProcess({"rm", "-f", copy});
    return seconds;
}

void Report(const char* what, bool ok, double seconds, double cp, long peak)
{
    std::printf("%s: %s in %.2f s, cp %.2f s, ratio %.2f, peak RSS %ld KiB\n", what, ok ? "ok" : "FAILED", seconds,
                cp, seconds / std::max(cp, 1e-9), peak);
}

} // namespace

void BenchLineCommands(zvView& view, zvDocument& doc, const std::string& path)
{
    zvTextCtrl* ctrl = view.GetTextCtrl(0);
    if (!ctrl || !view.LoadSegmentForPane(0, 0, view.GetPaneData(0).segmentLength) || ctrl->m_lineCount < 101) {
        std::printf("line commands: the first lines did not load\n");
        return;
    }
    const double cp = CopySeconds(path);
    const int64_t before = doc.GetFileLength();

    // A paste at the start of each of the first 100 lines.
    ctrl->CopyCharsToClipboard(L"PASTED ", 7, false);
    for (int64_t k = 0; k < 100; ++k) {
        while (ctrl->CaretCount() <= k)
            ctrl->AddCaret();
        const int64_t at = ctrl->LineStart(k);
        ctrl->SetCaretSelection(at, at, k, true, true, false);
    }
    view.SyncCaretListForPane(0);
    ClearPeak();
    auto t0 = Clock::now();
    view.Paste();
    doc.WritePendingPaneEdits();
    const double pasteSeconds = SecondsFrom(t0);
    const long pastePeak = PeakRss();
    Report("paste at 100 carets", doc.GetFileLength() == before + 700, pasteSeconds, cp, pastePeak);

    ClearPeak();
    t0 = Clock::now();
    doc.UndoOrRedo(&view, true);
    doc.WritePendingPaneEdits();
    const double undoSeconds = SecondsFrom(t0);
    Report("undo of that paste", doc.GetFileLength() == before, undoSeconds, cp, PeakRss());

    // 100 KiB at each of the 100 carets: past what is spliced in memory, so
    // it streams through the file.
    {
        const std::wstring big(102400, L'y');
        ctrl->CopyCharsToClipboard(big.data(), int64_t(big.size()), false);
        view.LoadSegmentForPane(0, 0, view.GetPaneData(0).segmentLength);
        for (int64_t k = 0; k < 100; ++k) {
            while (ctrl->CaretCount() <= k)
                ctrl->AddCaret();
            const int64_t at = ctrl->LineStart(k);
            ctrl->SetCaretSelection(at, at, k, true, true, false);
        }
        view.SyncCaretListForPane(0);
        ClearPeak();
        t0 = Clock::now();
        view.Paste();
        doc.WritePendingPaneEdits();
        const double seconds = SecondsFrom(t0);
        Report("paste of 100 KiB at 100 carets (streamed)", doc.GetFileLength() == before + 100 * 102400, seconds,
               cp, PeakRss());
        t0 = Clock::now();
        doc.UndoOrRedo(&view, true);
        doc.WritePendingPaneEdits();
        Report("undo of that paste", doc.GetFileLength() == before, SecondsFrom(t0), cp, PeakRss());
    }

    // The first line moved below the second, written back.
    view.RemoveExtraCarets();
    view.LoadSegmentForPane(0, 0, view.GetPaneData(0).segmentLength);
    view.SetSelectionForPane(0, 3, 3, true, true, false, false, false);
    ClearPeak();
    t0 = Clock::now();
    view.MoveLineDown();
    const bool written = doc.WritePendingPaneEdits();
    const double moveSeconds = SecondsFrom(t0);
    Report("move line down and write back", written && doc.GetFileLength() == before, moveSeconds, cp, PeakRss());
    doc.UndoOrRedo(&view, true);
    doc.WritePendingPaneEdits();
}
