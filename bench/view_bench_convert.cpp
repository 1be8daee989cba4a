// Whole-file conversions of the view on a generated file as large as the
// main bench file, with tabs and trailing blanks: tabs to spaces beside
// expand -t4, its undo beside cp, trimming beside sed, upper case of the
// whole text beside tr, and wrapping to hard returns; seconds, the ratio to
// the reference tool and the peak resident memory of each.
#include <wx/app.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "BenchKit.h"
#include "BenchView.h"
#include "common/Process.h"
#include "zvDoc.h"
#include "zvTextCtrl.h"
#include "zvView.h"

using namespace benchkit;

namespace {

double Shell(const std::string& command, const std::string& in, const std::string& out)
{
    qrl_util::RunProcess({"sync"});
    const auto t0 = Clock::now();
    qrl_util::RunProcess({"sh", "-c", command + " < \"$1\" > \"$2\"", "sh", in, out});
    return Since(t0);
}

bool GenerateTabbed(const std::string& path, int64_t bytes)
{
    return WriteLines(path, bytes, [](long long line, std::string& block) {
        char row[96];
        std::snprintf(row, sizeof row, "%010lld\tthe quick\tbrown fox  \tjumps over %s\n", line,
                      line % 3 == 0 ? "it  \t " : "it");
        block += row;
    });
}

void Report(const char* what, double seconds, double reference, const char* tool, bool same)
{
    std::printf("convert: %s in %.2f s, %s %.2f s, ratio %.2f, %s; peak RSS %ld KiB\n", what, seconds, tool,
                reference, seconds / std::max(reference, 1e-9), same ? "same bytes" : "DIFFERENT", PeakKiB());
}

}  // namespace

void BenchConversions(const std::string& folder, int64_t bytes)
{
    const std::string path = folder + "/tabbed.txt";
    const std::string source = folder + "/tabbed-source.txt";
    const std::string expected = folder + "/tabbed-expected.txt";
    if (!GenerateTabbed(path, bytes)) {
        std::printf("convert: cannot write %s\n", path.c_str());
        return;
    }
    qrl_util::RunProcess({"cp", path, source});
    OpenedFile opened;
    if (opened.Open(path, "convert bench", true)) {
        BenchView* view = opened.view;

        ClearPeak();
        std::printf("convert: %lld bytes with tabs and trailing blanks; resident before the conversions %ld KiB\n",
                    (long long)bytes, PeakKiB());
        ClearPeak();
        auto t0 = Clock::now();
        view->TabsToSpaces();
        double seconds = Since(t0);
        double reference = Shell("expand -t4", source, expected);
        Report("tabs to spaces", seconds, reference, "expand -t4", Same(path, expected));

        ClearPeak();
        t0 = Clock::now();
        opened.doc->UndoOrRedo(view, true);
        seconds = Since(t0);
        qrl_util::RunProcess({"sync"});
        t0 = Clock::now();
        qrl_util::RunProcess({"cp", source, expected});
        reference = Since(t0);
        Report("undo of tabs to spaces", seconds, reference, "cp", Same(path, source));

        ClearPeak();
        t0 = Clock::now();
        view->TrimTrailingSpaces();
        seconds = Since(t0);
        reference = Shell("sed 's/[ \t]*$//'", source, expected);
        Report("trim trailing spaces", seconds, reference, "sed", Same(path, expected));
        qrl_util::RunProcess({"cp", expected, source});

        ClearPeak();
        view->SetSelectionForPane(0, 0, view->GetDocumentLength());
        t0 = Clock::now();
        view->ToUpper();
        seconds = Since(t0);
        reference = Shell("LC_ALL=C tr a-z A-Z", source, expected);
        Report("upper case of all", seconds, reference, "tr", Same(path, expected));

        ClearPeak();
        view->SetSelectionForPane(0, 0, 0);
        t0 = Clock::now();
        view->WrapToReturn(30);
        seconds = Since(t0);
        std::printf("convert: wrap to return at column 30 in %.2f s, %lld bytes after; peak RSS %ld KiB\n",
                    seconds, (long long)view->GetDocumentLength(), PeakKiB());
    }
    opened.Close();
    qrl_util::RunProcess({"rm", "-f", path, source, expected});
}
