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

class ConvertBenchDoc : public zvDocument {
public:
    bool OpenFile(const std::string& path)
    {
        SetEncoding(4);
        m_lineTerminator = ZV_EOL_LF;
        return GetFile().Open(wxString::FromUTF8(path).wc_str(), wxFile::read_write);
    }
};

class ConvertBenchView : public zvView {
public:
    void Attach(wxDocument* doc)
    {
        m_viewDocument = doc;
        doc->GetViews().Append(this);
    }
    void Detach()
    {
        RemovePane(nullptr);
        if (m_frame) {
            m_frame->Destroy();
            m_frame = nullptr;
        }
        if (m_viewDocument)
            m_viewDocument->GetViews().DeleteObject(this);
        m_viewDocument = nullptr;
    }
    void SetTabs() { m_tabStops = {4}; }
};

bool GenerateTabbed(const std::string& path, int64_t bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::string block;
    int64_t written = 0;
    long long line = 0;
    char row[96];
    while (written < bytes) {
        block.clear();
        while (block.size() < 1048576 && written + int64_t(block.size()) < bytes) {
            std::snprintf(row, sizeof row, "%010lld\tthe quick\tbrown fox  \tjumps over %s\n", line,
                          line % 3 == 0 ? "it  \t " : "it");
            ++line;
            block += row;
        }
        if (std::fwrite(block.data(), 1, block.size(), f) != block.size()) {
            std::fclose(f);
            return false;
        }
        written += int64_t(block.size());
    }
    return std::fclose(f) == 0;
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
    auto* doc = new ConvertBenchDoc();
    auto* view = new ConvertBenchView();
    if (!doc->OpenFile(path)) {
        delete view;
        delete doc;
        return;
    }
    view->Attach(doc);
    view->SetFrame(new zvMDIChildFrame(nullptr, "convert bench"));
    view->GetFrame()->SetClientSize(1000, 700);
    view->GetFrame()->Show();
    if (view->CreatePaneControl(0)) {
        view->SetTabs();
        doc->BuildLineIndex(doc->GetBOMSize());
        view->LoadSegmentForPane(0, 0, view->GetPaneData(0).segmentLength);
        wxYield();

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
        doc->UndoOrRedo(view, true);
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
    view->Detach();
    delete view;
    doc->GetFile().Close();
    delete doc;
    qrl_util::RunProcess({"rm", "-f", path, source, expected});
}
