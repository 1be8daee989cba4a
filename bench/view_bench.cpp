// A view over a generated file (1 GiB unless a size in MiB is given):
// pages from the first line to the last, each page shown by a segment load
// at its first line (every k-th page when a page limit is given; the last
// page always), printing pages per second and peak RSS; then one character
// typed near the start of the loaded text and written back into the working
// file, beside cp of the same file. Needs a display (xvfb-run -a).
//
//   zvx-bench-view [size-MiB [most-pages]]
//   ZVX_BENCH=Indents,Base64 zvx-bench-view 256   (only those measurements)
#include <wx/app.h>
#include <wx/init.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "BenchKit.h"
#include "BenchView.h"
#include "Generated/zvConfig.h"
#include "common/Process.h"
#include "zvDoc.h"
#include "zvTextCtrl.h"
#include "zvView.h"

using namespace benchkit;

namespace {


// ZVX_BENCH=Name,Name... runs only those measurements (Paging among them).
bool Wanted(const char* name)
{
    const char* only = std::getenv("ZVX_BENCH");
    if (!only || !*only)
        return true;
    const std::string list = std::string(",") + only + ",";
    return list.find(std::string(",") + name + ",") != std::string::npos;
}

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// Lines of 40 characters with their line number, written a MiB at a time.
bool Generate(const std::string& path, int64_t bytes)
{
    return WriteLines(path, bytes, [](long long line, std::string& block) {
        char row[64];
        std::snprintf(row, sizeof row, "%012lld the quick brown fox jumps\n", line);
        block += row;
    });
}

} // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv)
{
    const int64_t mib = argc > 1 ? std::max(1LL, std::atoll(argv[1])) : 1024;
    const int64_t mostPages = argc > 2 ? std::max(2LL, std::atoll(argv[2])) : 20000;
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "no display (run under xvfb-run -a)\n");
        return 2;
    }
    char folder[] = "/tmp/zvx-view-bench-XXXXXX";
    if (!mkdtemp(folder))
        return 2;
    const std::string path = std::string(folder) + "/big.txt";
    const std::string copy = std::string(folder) + "/copy.txt";
    zvConfig::SetPathsForTesting(wxString(folder) + "/zvx.conf");
    if (!Generate(path, mib * 1048576)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 2;
    }

    auto* doc = new BenchDoc();
    if (!doc->OpenFile(path)) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        return 2;
    }
    auto* view = new BenchView();
    view->Attach(doc);
    view->SetFrame(new zvMDIChildFrame(nullptr, "view bench"));
    view->GetFrame()->SetClientSize(1000, 700);
    view->GetFrame()->Show();
    if (!view->CreatePaneControl(0)) {
        std::fprintf(stderr, "no pane\n");
        return 2;
    }
    zvTextCtrl* ctrl = view->GetTextCtrl(0);
    ctrl->SetSize(view->GetFrame()->GetClientSize());
    wxYield();

    ClearPeak();
    auto t0 = Clock::now();
    doc->BuildLineIndex(doc->GetBOMSize());
    const double indexSeconds = Since(t0);
    const int64_t lines = doc->GetLineIndex() ? doc->GetLineIndex()->lineCount + 1 : 1;
    const int64_t pageLines = std::max<int64_t>(1, ctrl->GetRenderer().m_visibleRows);
    const int64_t pages = (lines + pageLines - 1) / pageLines;
    const int64_t stride = std::max<int64_t>(1, (pages + mostPages - 1) / mostPages);
    std::printf("file %lld MiB, %lld lines, %lld lines a page, %lld pages; line index built in %.2f s\n",
                (long long)mib, (long long)lines, (long long)pageLines, (long long)pages, indexSeconds);

    if (Wanted("Paging")) {
        ClearPeak();
        int64_t shown = 0;
        int64_t failed = 0;
        int64_t mostLoaded = 0;
        t0 = Clock::now();
        for (int64_t page = 0;; page += stride) {
            const bool last = page >= pages - 1;
            if (last)
                page = pages - 1;
            const int64_t offset = doc->GetOffsetOfLine(page * pageLines);
            if (!view->LoadSegmentForPane(0, offset, view->GetPaneData(0).segmentLength))
                ++failed;
            mostLoaded = std::max(mostLoaded, view->GetLoadedCharCount());
            ++shown;
            if (last)
                break;
        }
        const double pageSeconds = Since(t0);
        std::printf("paging: %lld pages shown (every %lld. page, the last included) in %.2f s, %.0f pages/s, "
                    "%lld failed; most characters loaded %lld; last segment [%lld, %lld) of %lld; peak RSS %ld KiB\n",
                    (long long)shown, (long long)stride, pageSeconds, double(shown) / std::max(pageSeconds, 1e-9),
                    (long long)failed, (long long)mostLoaded, (long long)view->GetPaneData(0).segmentStart,
                    (long long)view->GetPaneData(0).segmentEnd, (long long)doc->GetFileLength(), PeakKiB());

    }
    if (Wanted("PaneOps")) { void BenchPaneOps(zvView*, zvTextCtrl*); BenchPaneOps(view, ctrl); }
    // One character typed near the start, then written back.
    view->LoadSegmentForPane(0, 0, view->GetPaneData(0).segmentLength);
    const wchar_t typed = L'#';
    ctrl->InsertText(&typed, 1, 5, 5, false, 0);
    ctrl->SetChanged(true);
    ClearPeak();
    t0 = Clock::now();
    const bool written = doc->WritePendingPaneEdits();
    const double writeSeconds = Since(t0);
    const long writePeak = PeakKiB();
    qrl_util::RunProcess({"sync"});
    t0 = Clock::now();
    qrl_util::RunProcess({"cp", path, copy});
    const double cpSeconds = Since(t0);
    char head[8] = {0};
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fread(head, 1, 6, f);
        std::fclose(f);
    }
    std::printf("typed one character at offset 5 and wrote it back: %s in %.2f s, cp %.2f s, ratio %.2f; "
                "file starts \"%s\"; peak RSS %ld KiB\n",
                written ? "ok" : "FAILED", writeSeconds, cpSeconds, writeSeconds / std::max(cpSeconds, 1e-9), head,
                writePeak);

    if (Wanted("FoundRanges")) { void BenchFoundRanges(zvView&, zvDocument&, const std::string&); BenchFoundRanges(*view, *doc, path); }
    if (Wanted("TypingAids")) { void BenchTypingAids(zvView*); BenchTypingAids(view); }
    if (Wanted("LineEndCarets")) { void BenchLineEndCarets(zvView&, zvDocument&); BenchLineEndCarets(*view, *doc); }
    if (Wanted("ClipboardCopy")) { void BenchClipboardCopy(zvView&, const std::string&); BenchClipboardCopy(*view, path); }
    if (Wanted("Mouse")) { void BenchMouse(zvView*, zvTextCtrl*); BenchMouse(view, ctrl); }
    if (Wanted("Conversions")) { void BenchConversions(const std::string&, int64_t); BenchConversions(folder, mib * 1048576); }
    if (Wanted("FixedColumns")) { void BenchFixedColumns(const std::string&, int64_t); BenchFixedColumns(folder, mib * 524288); }
    if (Wanted("Moves")) { void BenchMoves(zvView&, zvDocument&, const std::string&); BenchMoves(*view, *doc, path); }
    if (Wanted("Markdown")) { void BenchMarkdown(int64_t); BenchMarkdown(mib); }
    if (Wanted("Base64")) { void BenchBase64(zvView&, const std::string&); BenchBase64(*view, path); }
    if (Wanted("Indents")) { void BenchIndents(zvView&, zvDocument&, const std::string&); BenchIndents(*view, *doc, path); }
    if (Wanted("Braces")) { void BenchBraces(const std::string&, int64_t); BenchBraces(folder, mib * 1048576); }
    if (Wanted("FoldThread")) { void BenchFoldThread(const std::string&, int64_t); BenchFoldThread(folder, mib); }
    if (Wanted("LineCommands")) { void BenchLineCommands(zvView&, zvDocument&, const std::string&); BenchLineCommands(*view, *doc, path); }
    if (Wanted("Hex")) { void BenchHex(zvView&, zvDocument&, const std::string&); BenchHex(*view, *doc, path); }
    if (Wanted("Columns")) { void BenchColumns(zvView&, zvDocument&, const std::string&); BenchColumns(*view, *doc, path); }
    view->Detach();
    delete view;
    doc->GetFile().Close();
    delete doc;
    qrl_util::RunProcess({"rm", "-rf", folder});
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
