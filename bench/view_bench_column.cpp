// Column commands over every line of the generated file: Insert Number beside
// awk printing the line number in front of each line, and a delete of the
// columns 0 to 3 beside cut -c5-; the results are compared with cmp, then
// each is undone. Prints seconds, ratios and peak RSS.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "BenchKit.h"
#include "common/Process.h"
#include "zvDoc.h"
#include "zvView.h"

using namespace benchkit;

namespace {

// Runs a tool with its output to a file; its seconds.
double TimedTo(const std::vector<std::string>& argv, const std::string& output)
{
    qrl_util::RunProcess({"sync"});
    const std::string line = [&] {
        std::string s;
        for (const std::string& a : argv)
            s += "'" + a + "' ";
        return s;
    }();
    const auto t0 = Clock::now();
    qrl_util::RunProcess({"sh", "-c", line + "> '" + output + "'"});
    return Since(t0);
}

} // namespace

void BenchColumns(zvView& view, zvDocument& doc, const std::string& path)
{
    const std::string reference = path + ".col";
    const std::string original = path + ".orig";
    if (!doc.WritePendingPaneEdits())
        return;
    qrl_util::RunProcess({"cp", path, original});
    const int64_t lines = doc.GetLineIndex() ? doc.GetLineIndex()->lineCount : 0;
    const int width = int(std::to_string(std::max<int64_t>(1, lines)).size());

    // Insert Number from 1 over every line.
    const std::string format = "{printf \"%0" + std::to_string(width) + "d%s\\n\", NR, $0}";
    const double awk = TimedTo({"awk", format, original}, reference);
    view.SetSelectionForPane(0, 0, 0, true, true);
    zvView::ColumnNumberSpec spec;
    spec.start = 1;
    spec.increment = 1;
    ClearPeak();
    auto t0 = Clock::now();
    const bool numbered =
        view.ColumnCommand(zvView::ColumnInsertNumber, reinterpret_cast<const wchar_t*>(&spec), 0, false);
    const double numberSeconds = Since(t0);
    const long numberPeak = PeakKiB();
    doc.WritePendingPaneEdits();
    Report(numbered ? "Insert Number (all lines)" : "Insert Number FAILED", numberSeconds, awk, "awk",
           Same(path, reference), numberPeak);
    ClearPeak();
    t0 = Clock::now();
    doc.UndoOrRedo(&view, true);
    const double numberUndo = Since(t0);
    doc.WritePendingPaneEdits();
    std::printf("undo of Insert Number: %.2f s, file is %s, peak RSS %ld KiB\n", numberUndo,
                Same(path, original) ? "the original" : "NOT THE ORIGINAL", PeakKiB());

    // Delete of the columns 0 to 3 over every line.
    const double cut = TimedTo({"cut", "-c5-", original}, reference);
    view.SetSelectionForPane(0, 0, 0, true, true);
    ClearPeak();
    t0 = Clock::now();
    const bool deleted = view.ColumnCommand(zvView::ColumnDelete, nullptr, 4, false);
    const double deleteSeconds = Since(t0);
    const long deletePeak = PeakKiB();
    doc.WritePendingPaneEdits();
    Report(deleted ? "Delete columns 0-3 (all lines)" : "Delete columns FAILED", deleteSeconds, cut, "cut -c5-",
           Same(path, reference), deletePeak);
    ClearPeak();
    t0 = Clock::now();
    doc.UndoOrRedo(&view, true);
    const double undoSeconds = Since(t0);
    doc.WritePendingPaneEdits();
    std::printf("undo of the delete: %.2f s, file is %s, peak RSS %ld KiB\n", undoSeconds,
                Same(path, original) ? "the original" : "NOT THE ORIGINAL", PeakKiB());
    qrl_util::RunProcess({"rm", "-f", reference, original});
}
