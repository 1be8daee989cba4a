// Line-end carets over 100,000 lines of the generated file: a segment
// holding those lines is loaded, caret 1 selects them, and a click at the end
// of the second line (inside that selection) turns the selection into one
// caret at the end of each line; then the view's overlap merge and the
// removal of the extra carets. Prints the times and peak RSS.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>

#include "zvDoc.h"
#include "zvTextCtrl.h"
#include "zvView.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

long PeakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void ResetPeakRss() { std::ofstream("/proc/self/clear_refs") << "5"; }

} // namespace

void BenchLineEndCarets(zvView& view, zvDocument& doc)
{
    const int64_t wanted = 100000;
    const LineIndex* index = doc.GetLineIndex();
    const int64_t fileLines = index ? index->lineCount : 0;
    const int64_t lines = std::min<int64_t>(wanted, fileLines);
    if (lines < 3) {
        std::printf("line-end carets: the file has too few lines\n");
        return;
    }
    // The segment: the lines and a little more (ASCII: a byte a character).
    const int64_t bytes = doc.GetOffsetOfLine(lines) + 1024;
    if (!view.LoadSegmentForPane(0, 0, bytes)) {
        std::printf("line-end carets: the segment of %lld bytes did not load\n", (long long)bytes);
        return;
    }
    zvTextCtrl* ctrl = view.GetTextCtrl(0);
    if (!ctrl || ctrl->m_lineCount < lines) {
        std::printf("line-end carets: %lld lines loaded, %lld wanted\n",
                    ctrl ? (long long)ctrl->m_lineCount : 0LL, (long long)lines);
        return;
    }
    const int64_t selectionEnd = ctrl->LineStart(lines - 1) + ctrl->LineLength(lines - 1);
    const int64_t click = ctrl->LineStart(1) + ctrl->LineLength(1);
    view.SetSelectionForPane(0, 0, 0, true, true, false, false, false);
    ctrl->SetCaretSelection(0, selectionEnd, 0, true, true, false);
    ctrl->AddCaret();
    ctrl->SetCaretSelection(click, click, 0, true, true, false);

    ResetPeakRss();
    auto t0 = Clock::now();
    const bool changed = view.MergeCaretsAfterClick(true);
    const double splitSeconds = SecondsSince(t0);
    const long splitPeak = PeakKiB();
    const int64_t carets = ctrl->CaretCount();
    const bool mainAtLast = ctrl->CaretIndex(0) == selectionEnd;

    t0 = Clock::now();
    view.MergeOverlappingCarets();
    const double mergeSeconds = SecondsSince(t0);
    const int64_t afterMerge = ctrl->CaretCount();

    t0 = Clock::now();
    view.RemoveExtraCarets();
    const double removeSeconds = SecondsSince(t0);

    std::printf("line-end carets over %lld lines: %s, %lld carets (main at the last line end: %s) in %.3f s, "
                "peak RSS %ld KiB; overlap merge %.3f s (%lld carets left); extra carets removed in %.3f s\n",
                (long long)lines, changed ? "made" : "NOT MADE", (long long)carets, mainAtLast ? "yes" : "NO",
                splitSeconds, splitPeak, mergeSeconds, (long long)afterMerge, removeSeconds);
}
