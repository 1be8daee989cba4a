// The fixed-column conversion of a generated CSV half the size of the main
// bench file (512 MiB by default) beside awk printing the same widths, then
// back to delimited text beside cp of the original; seconds, the ratio to
// the reference tool and the peak resident memory.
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

// Lines of four fields: a number, a word, an amount and a code.
bool GenerateCsv(const std::string& path, int64_t bytes)
{
    const char* words[] = {"alpha", "beta", "gamma delta", "x", "quick brown fox"};
    return WriteLines(path, bytes, [&](long long line, std::string& block) {
        char row[128];
        std::snprintf(row, sizeof row, "%lld,%s,%lld.%02lld,C%04lld\n", line, words[line % 5], line % 99991,
                      line % 100, line % 7919);
        block += row;
    });
}

void Report(const char* what, double seconds, double reference, const char* tool, bool same)
{
    std::printf("columns: %s in %.2f s, %s %.2f s, ratio %.2f, %s; peak RSS %ld KiB\n", what, seconds, tool,
                reference, seconds / std::max(reference, 1e-9), same ? "same bytes" : "DIFFERENT", PeakKiB());
}

}  // namespace

void BenchFixedColumns(const std::string& folder, int64_t bytes)
{
    const std::string path = folder + "/table.csv";
    const std::string source = folder + "/table-source.csv";
    const std::string expected = folder + "/table-expected.txt";
    if (!GenerateCsv(path, bytes)) {
        std::printf("columns: cannot write %s\n", path.c_str());
        return;
    }
    qrl_util::RunProcess({"cp", path, source});
    OpenedFile opened;
    if (opened.Open(path, "columns bench")) {
        BenchView* view = opened.view;
        ClearPeak();
        std::printf("columns: %lld bytes of CSV; resident before the conversions %ld KiB\n", (long long)bytes,
                    PeakKiB());
        ClearPeak();
        auto t0 = Clock::now();
        view->ConvertToFixedColumns(",", "10,16,9,6", false, true, true);
        const double seconds = Since(t0);
        qrl_util::RunProcess({"sync"});
        t0 = Clock::now();
        qrl_util::RunProcess({"sh", "-c",
                              "LC_ALL=C awk -F, '{printf \"%-10.10s%-16.16s%-9.9s%-6.6s\\n\",$1,$2,$3,$4}' "
                              "< \"$1\" > \"$2\"",
                              "sh", source, expected});
        const double reference = Since(t0);
        Report("to fixed columns", seconds, reference, "awk", Same(path, expected));

        ClearPeak();
        t0 = Clock::now();
        view->ConvertToCharDelimited(",", "10,16,9,6");
        const double back = Since(t0);
        qrl_util::RunProcess({"sync"});
        t0 = Clock::now();
        qrl_util::RunProcess({"cp", source, expected});
        Report("back to delimited", back, Since(t0), "cp", Same(path, source));
    }
    opened.Close();
    qrl_util::RunProcess({"rm", "-f", path, source, expected});
}
