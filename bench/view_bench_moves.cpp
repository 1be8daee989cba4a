// Caret moves and the view's word searches over the view bench's generated
// file: document end and start, select all, the next paragraph (the file
// has no empty line, so the search reads it to the end), and Highlight All
// of a rare and of a frequent word, beside grep over the same file; each
// with its time and peak RSS.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "common/Process.h"
#include "zvDoc.h"
#include "zvTextCtrl.h"
#include "zvView.h"

namespace {

using MovesClock = std::chrono::steady_clock;

double MovesSeconds(MovesClock::time_point t0)
{
    return std::chrono::duration<double>(MovesClock::now() - t0).count();
}

// The peak since the last reset (VmHWM; the process's lifetime maximum of
// getrusage cannot be reset).
long MovesPeakRssKiB()
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

void MovesResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

double GrepSeconds(const std::string& pattern, const std::string& path, std::string& count)
{
    qrl_util::ProcessOptions options;
    options.setEnv["LC_ALL"] = "C.UTF-8";
    const auto t0 = MovesClock::now();
    const qrl_util::ProcessResult r = qrl_util::RunProcess({"grep", "-c", "-F", "-e", pattern, path}, options);
    const double s = MovesSeconds(t0);
    count = r.out.substr(0, r.out.find('\n'));
    return s;
}

} // namespace

void BenchMoves(zvView& view, zvDocument& doc, const std::string& path)
{
    view.LoadSegmentForPane(0, doc.GetBOMSize(), 410000);
    view.SetSelectionForPane(0, 0, 0, true, true);
    const int64_t length = doc.GetFileLength();

    MovesResetPeak();
    auto t0 = MovesClock::now();
    view.MoveToBottom(false);
    const double bottom = MovesSeconds(t0);
    const bool atEnd = view.GetPaneData(0).caretPos == length;
    t0 = MovesClock::now();
    view.MoveToTop(false);
    const double top = MovesSeconds(t0);
    t0 = MovesClock::now();
    view.SelectAll();
    const double all = MovesSeconds(t0);
    const bool allSelected = view.GetPaneData(0).selectionEnd == length;
    view.MoveByKey(316, false, false);  // Right: collapses at the far end
    std::printf("moves: document end %.3f s (%s), start %.3f s, select all %.3f s (%s); peak RSS %ld KiB\n", bottom,
                atEnd ? "ok" : "WRONG", top, all, allSelected ? "ok" : "WRONG", MovesPeakRssKiB());

    view.MoveToTop(false);
    MovesResetPeak();
    t0 = MovesClock::now();
    view.MoveParagraph(true);
    const double paragraph = MovesSeconds(t0);
    std::printf("next paragraph through %lld bytes without one: %.2f s, caret %lld; peak RSS %ld KiB\n",
                (long long)length, paragraph, (long long)view.GetPaneData(0).caretPos, MovesPeakRssKiB());

    // A rare word (one line number) and a frequent one, selected first.
    for (const char* word : {"000000054321", "fox"}) {
        view.MoveToTop(false);
        std::vector<wchar_t> text;
        view.LoadSegmentForPane(0, doc.GetBOMSize(), 410000);
        const wxString w(word);
        const std::wstring wide = w.ToStdWstring();
        int64_t at = -1;
        {
            std::vector<wchar_t> loaded;
            view.GetLoadedTextForPane(0, loaded);
            const auto it = std::search(loaded.begin(), loaded.end(), wide.begin(), wide.end());
            if (it != loaded.end())
                at = view.CharIndexToOffsetForPane(0, it - loaded.begin());
        }
        if (at < 0)
            at = 0;
        view.SetSelectionForPane(0, at, at + int64_t(wide.size()), true, true);
        MovesResetPeak();
        t0 = MovesClock::now();
        view.HighlightAll(true);
        const double seconds = MovesSeconds(t0);
        const long peak = MovesPeakRssKiB();
        std::string grepCount;
        const double grep = GrepSeconds(word, path, grepCount);
        std::printf("highlight all \"%s\": %zu ranges in %.2f s, grep -c %s lines in %.2f s, ratio %.2f; "
                    "peak RSS %ld KiB\n",
                    word, view.GetPaneData(0).foundRanges.size(), seconds, grepCount.c_str(), grep,
                    seconds / std::max(grep, 1e-9), peak);
        view.UpdateFoundHighlightsForPane(0, true);
    }
}
