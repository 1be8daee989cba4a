// Fills a directory tree control with a folder of N files and refreshes it
// with Git status images from the GUI thread and from a worker, and prints
// the seconds of each next to `ls -f` over the same folder.
//
//   xvfb-run -a zvx-bench-trees [files, default 10000]
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include <unistd.h>
#include <wx/app.h>
#include <wx/dirctrl.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/treectrl.h>

#include "CGitWrapper.h"
#include "common/Process.h"
#include "commonui/DirTreeFill.h"
#include "commonui/GitStatusLink.h"

namespace {

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

void Time(const char* label, const std::function<bool()>& step)
{
    const auto start = std::chrono::steady_clock::now();
    const bool ok = step();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-36s %8.3f s%s\n", label, s, ok ? "" : "  (failed)");
}

} // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv)
{
    const long files = argc > 1 ? std::atol(argv[1]) : 10000;
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "no display (run under xvfb-run -a)\n");
        return 2;
    }
    char folder[] = "/tmp/zvx-trees-bench-XXXXXX";
    if (!mkdtemp(folder))
        return 2;
    const wxString top(folder);
    qrl_util::DirNode node;
    node.path = top;
    node.name = "bench";
    static const char* const exts[] = {".txt", ".c", ".h", ".md", ""};
    for (long i = 0; i < files; ++i) {
        const wxString name = wxString::Format("file%06ld%s", i, exts[i % 5]);
        if (FILE* f = std::fopen((top + "/" + name).utf8_str(), "wb"))
            std::fclose(f);
        qrl_util::DirNode file;
        file.path = top + "/" + name;
        file.name = name;
        file.icon = 7;
        node.files.push_back(file);
    }
    static const char* const codes[] = {"  ", " M", "??", "A ", "!!"};
    SetGitPathStatusSource([](const wxString& path, bool, wxString& code) {
        code = codes[path.length() % 5];
        return true;
    });

    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(600, 700));
    auto* tree = new wxTreeCtrl(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxTR_HAS_BUTTONS | wxTR_MULTIPLE);
    tree->SetImageList(wxTheFileIconsTable->GetSmallImageList());
    frame->Show();
    const wxTreeItemId root = tree->AddRoot("bench", 0, 0, new wxDirItemData(top, "bench", true));

    std::printf("%ld files\n", files);
    Time("ls -f", [&] {
        const auto r = qrl_util::RunProcess({"ls", "-f", folder});
        return r.exitCode == 0;
    });
    Time("fill", [&] {
        qrl_util::AddDirNodeToTree(tree, root, node, false, false, true, true);
        return tree->GetChildrenCount(root, false) == static_cast<size_t>(files);
    });
    CGitWrapper git;
    qrl_util::StatusImageCache byKey;
    qrl_util::StatusImageIndex byImage;
    qrl_util::DirNode captured;
    Time("refresh with status (first)", [&] {
        return qrl_util::RebuildDirTreeWithStatus(tree, &git, root, captured, byKey, byImage,
                                                  false, false, 1, true);
    });
    Time("refresh with status (again)", [&] {
        return qrl_util::RebuildDirTreeWithStatus(tree, &git, root, captured, byKey, byImage,
                                                  false, false, 1, true);
    });
    Time("refresh from a worker", [&] {
        std::atomic<bool> done{false};
        std::atomic<bool> ok{false};
        std::thread worker([&] {
            ok = qrl_util::RebuildDirTreeWithStatus(tree, &git, root, captured, byKey, byImage,
                                                    false, false, 1, true);
            done = true;
        });
        while (!done)
            wxTheApp->ProcessPendingEvents();
        worker.join();
        return ok.load();
    });
    std::printf("images in the list: %d\n", tree->GetImageList()->GetImageCount());

    frame->Destroy();
    qrl_util::RunProcess({"rm", "-rf", folder});
    wxEntryCleanup();
    return 0;
}
