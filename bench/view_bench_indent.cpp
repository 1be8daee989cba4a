// Add Indents and Remove Indents over the whole generated file, each beside
// sed doing the same to a copy, and the undo of each beside cp; the results
// are compared with cmp. Prints seconds, ratios and peak RSS.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>

#include "BenchKit.h"
#include "common/Process.h"
#include "zvDoc.h"
#include "zvView.h"

using namespace benchkit;

namespace {

} // namespace

void BenchIndents(zvView& view, zvDocument& doc, const std::string& path)
{
    const std::string reference = path + ".sed";
    const std::string original = path + ".orig";
    if (!doc.WritePendingPaneEdits())
        return;
    qrl_util::RunProcess({"cp", path, original});
    const int64_t length = view.GetDocumentLength();

    // Add Indents of four spaces over every line.
    qrl_util::RunProcess({"cp", path, reference});
    const double sedAdd = Timed({"sed", "-i", "s/^/    /", reference});
    view.SetSelectionForPane(0, 0, length, true, true);
    ClearPeak();
    auto t0 = Clock::now();
    const bool added = view.AddIndent(4);
    const double addSeconds = Since(t0);
    const long addPeak = PeakKiB();
    doc.WritePendingPaneEdits();
    Report(added ? "Add Indents (4 spaces, all lines)" : "Add Indents FAILED", addSeconds, sedAdd, "sed", Same(path, reference),
           addPeak);

    // Its undo, beside cp of the file.
    const double cpSeconds = Timed({"cp", path, reference});
    ClearPeak();
    t0 = Clock::now();
    doc.UndoOrRedo(&view, true);
    const double undoSeconds = Since(t0);
    doc.WritePendingPaneEdits();
    Report("undo of Add Indents", undoSeconds, cpSeconds, "cp", Same(path, original), PeakKiB());

    // Remove Indents of two cells from every line of the indented text.
    view.SetSelectionForPane(0, 0, length, true, true);
    view.AddIndent(4);
    doc.WritePendingPaneEdits();
    qrl_util::RunProcess({"cp", path, reference});
    const double sedRemove = Timed({"sed", "-i", "s/^  //", reference});
    view.SetSelectionForPane(0, 0, view.GetDocumentLength(), true, true);
    ClearPeak();
    t0 = Clock::now();
    const bool removed = view.RemoveIndent(nullptr, 2, true);
    const double removeSeconds = Since(t0);
    const long removePeak = PeakKiB();
    doc.WritePendingPaneEdits();
    Report(removed ? "Remove Indents (2 cells, all lines)" : "Remove Indents FAILED", removeSeconds, sedRemove, "sed",
           Same(path, reference), removePeak);
    doc.UndoOrRedo(&view, true);
    doc.UndoOrRedo(&view, true);
    doc.WritePendingPaneEdits();
    std::printf("after both undos the file is %s\n", Same(path, original) ? "the original" : "NOT THE ORIGINAL");

    // Go To the last line (past it: the end), then its fifth column.
    auto t1 = Clock::now();
    view.GoTo(std::numeric_limits<int64_t>::max(), 1, 0, false, true);
    const int64_t end = view.GetCaretPosition(0);
    const int64_t lastLine = view.GetLineFromOffset(std::max<int64_t>(0, end - 1));
    view.GoTo(lastLine + 1, 5, 0, false, true);
    std::printf("Go To the last line (%lld) and column 5: %.3f s, caret %lld of %lld\n", (long long)lastLine + 1,
                Since(t1), (long long)view.GetCaretPosition(0), (long long)view.GetDocumentLength());
    qrl_util::RunProcess({"rm", "-f", reference, original});
}
