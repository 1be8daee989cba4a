// The directory tree with Git status images: a fixture repository made with
// the real git, its porcelain status as the status source, and a tree
// control whose items are rebuilt with overlay images.
#include "CGitWrapper.h"
#include "common/Process.h"
#include "commonui/BuiltinListImages.h"
#include "commonui/DirTreeFill.h"
#include "commonui/GitStatusLink.h"
#include "TestEnv.h"

#include <gtest/gtest.h>
#include <wx/dirctrl.h>
#include <wx/frame.h>
#include <wx/imaglist.h>

#include <atomic>
#include <map>
#include <thread>

using namespace qrl_util;

namespace {

void Git(const std::string& repo, const std::vector<std::string>& args)
{
    std::vector<std::string> argv{"git", "-C", repo};
    argv.insert(argv.end(), args.begin(), args.end());
    ProcessOptions options;
    options.setEnv = {{"GIT_AUTHOR_NAME", "t"}, {"GIT_AUTHOR_EMAIL", "t@example.org"},
                      {"GIT_COMMITTER_NAME", "t"}, {"GIT_COMMITTER_EMAIL", "t@example.org"},
                      {"GIT_CONFIG_NOSYSTEM", "1"}};
    const ProcessResult result = RunProcess(argv, options);
    ASSERT_EQ(result.exitCode, 0) << args[0] << ": " << result.err << result.error;
}

// Status letters by path from `git status --porcelain -z`; tracked paths
// without an entry are unchanged.
std::map<wxString, wxString> ReadStatus(const std::string& repo)
{
    const ProcessResult result =
        RunProcess({"git", "-C", repo, "status", "--porcelain", "-z", "--untracked-files=all"});
    std::map<wxString, wxString> status;
    size_t at = 0;
    while (at < result.out.size()) {
        const size_t end = result.out.find('\0', at);
        const std::string record = result.out.substr(at, end - at);
        at = end == std::string::npos ? result.out.size() : end + 1;
        if (record.size() > 3)
            status[wxString::FromUTF8(repo + "/" + record.substr(3))] =
                wxString::FromUTF8(record.substr(0, 2));
    }
    return status;
}

struct Fixture {
    zvtest::TempDir dir;
    std::string repo;
    std::map<wxString, wxString> status;

    void Make()
    {
        repo = dir.file("repo");
        Git(dir.path(), {"init", "-q", repo});
        zvtest::WriteFile(repo + "/committed.txt", "same\n");
        zvtest::WriteFile(repo + "/modified.txt", "old\n");
        wxMkdir(wxString::FromUTF8(repo + "/sub"));
        zvtest::WriteFile(repo + "/sub/inner.c", "int x;\n");
        zvtest::WriteFile(repo + "/README", "read me\n");
        Git(repo, {"add", "."});
        Git(repo, {"commit", "-q", "-m", "first"});
        zvtest::WriteFile(repo + "/modified.txt", "new\n");
        zvtest::WriteFile(repo + "/untracked.txt", "new file\n");
        status = ReadStatus(repo);
        const std::string root = repo;
        const auto known = status;
        SetGitPathStatusSource([root, known](const wxString& path, bool, wxString& code) {
            if (!path.StartsWith(wxString::FromUTF8(root)))
                return false;
            const auto found = known.find(path);
            code = found == known.end() ? wxString("  ") : found->second;
            return true;
        });
    }
    ~Fixture() { SetGitPathStatusSource(nullptr); }
};

DirNode Entry(const wxString& path, const wxString& name, int icon, int expandedIcon = -1)
{
    DirNode node;
    node.path = path;
    node.name = name;
    node.icon = icon;
    node.expandedIcon = expandedIcon;
    return node;
}

class TreeWindow {
public:
    TreeWindow()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "tree");
        tree = new wxTreeCtrl(frame, wxID_ANY, wxDefaultPosition, wxSize(300, 300),
                              wxTR_HAS_BUTTONS | wxTR_MULTIPLE);
        // The directory control shares the file icon table's list.
        tree->SetImageList(wxTheFileIconsTable->GetSmallImageList());
    }
    ~TreeWindow() { frame->Destroy(); }

    // The repository as a directory control lists it: plain icons.
    wxTreeItemId Fill(const std::string& repo)
    {
        const wxString top = wxString::FromUTF8(repo);
        root = tree->AddRoot("repo", 0, 0, new wxDirItemData(top, "repo", true));
        DirNode node = Entry(top, "repo", 0, 1);
        DirNode sub = Entry(top + "/sub", "sub", 0, 1);
        sub.files.push_back(Entry(top + "/sub/inner.c", "inner.c", 7));
        node.folders.push_back(sub);
        for (const char* name : {"untracked.txt", "modified.txt", "committed.txt", "README"})
            node.files.push_back(Entry(top + "/" + name, name, 7));
        AddDirNodeToTree(tree, root, node, false, false, true, true);
        return root;
    }

    wxTreeItemId Child(const wxTreeItemId& parent, const wxString& name) const
    {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree->GetFirstChild(parent, cookie); child.IsOk();
             child = tree->GetNextChild(parent, cookie))
            if (tree->GetItemText(child) == name)
                return child;
        return wxTreeItemId();
    }
    int Image(const wxTreeItemId& parent, const wxString& name) const
    {
        const wxTreeItemId item = Child(parent, name);
        return item.IsOk() ? tree->GetItemImage(item) : -100;
    }

    wxFrame* frame;
    wxTreeCtrl* tree;
    wxTreeItemId root;
};

} // namespace

TEST(StatusImages, MadeOnceAndOnlyWithStatus)
{
    wxImageList list(16, 16, true, 1);
    list.Add(GetBuiltinListBitmap(30, 0));
    list.Add(GetBuiltinListBitmap(31, 0));
    StatusImageCache byKey;
    StatusImageIndex byImage;
    int overlay = -7;

    EXPECT_EQ(GetStatusImage("txt", 1, 1, -1, &list, byKey, byImage, &overlay, -1), 1);
    EXPECT_EQ(GetStatusImage("txt", 1, 1, 8, nullptr, byKey, byImage, &overlay, -1), 1);
    EXPECT_EQ(list.GetImageCount(), 2);

    const int modified = GetStatusImage("txt", 1, 1, 8, &list, byKey, byImage, &overlay, -1);
    EXPECT_EQ(modified, 2);
    EXPECT_EQ(overlay, 3);
    EXPECT_EQ(GetStatusImage("txt", 1, 1, 8, &list, byKey, byImage, &overlay, -1), modified);
    EXPECT_EQ(list.GetImageCount(), 3);
    EXPECT_EQ(byImage.at(modified).overlay, 3);

    // Another extension or kind makes its own image; a status without an
    // overlay (deleted) makes none.
    EXPECT_EQ(GetStatusImage("c", 1, 1, 8, &list, byKey, byImage, &overlay, -1), 3);
    EXPECT_EQ(GetStatusImage("txt", 0, 2, 8, &list, byKey, byImage, &overlay, -1), 4);
    EXPECT_EQ(GetStatusImage("txt", 1, 1, 64, &list, byKey, byImage, &overlay, -1), 1);
    EXPECT_EQ(list.GetImageCount(), 5);

    // A fixed choice ignores the status and reports no overlay.
    const int fixed = GetStatusImage("txt", 1, 1, 1, &list, byKey, byImage, &overlay, 0);
    EXPECT_EQ(overlay, -1);
    EXPECT_EQ(GetStatusImage("txt", 1, 1, 4, &list, byKey, byImage, &overlay, 0), fixed);
    EXPECT_EQ(list.GetImageCount(), 6);
}

TEST(StatusImages, OverlayIsDrawnOverTheBase)
{
    wxImageList list(16, 16, true, 1);
    wxImage white(16, 16);
    white.SetRGB(wxRect(0, 0, 16, 16), 255, 255, 255);
    list.Add(wxBitmap(white));
    int overlay = -1;
    const int index = AddOverlayIcon(0, 1, &overlay, &list, -1);  // untracked
    ASSERT_EQ(index, 1);
    EXPECT_EQ(overlay, 2);
    const wxImage composite = list.GetBitmap(index).ConvertToImage();
    const wxImage mark = GetBuiltinListBitmap(2, 0).ConvertToImage();
    // The bottom-left corner carries the mark, the top-right the base.
    EXPECT_EQ(composite.GetRed(1, 14), mark.GetRed(1, 14));
    EXPECT_EQ(composite.GetBlue(1, 14), mark.GetBlue(1, 14));
    EXPECT_EQ(composite.GetRed(14, 1), 255);
    EXPECT_EQ(composite.GetGreen(14, 1), 255);
    EXPECT_EQ(AddOverlayIcon(0, 1, &overlay, nullptr, -1), -1);
}

TEST(DirTree, GitStatusOverlaysAndStableImageList)
{
    Fixture fx;
    ASSERT_NO_FATAL_FAILURE(fx.Make());
    ASSERT_EQ(fx.status[wxString::FromUTF8(fx.repo + "/modified.txt")], " M");
    ASSERT_EQ(fx.status[wxString::FromUTF8(fx.repo + "/untracked.txt")], "??");

    TreeWindow window;
    const wxTreeItemId root = window.Fill(fx.repo);
    wxImageList* list = window.tree->GetImageList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(window.tree->GetChildrenCount(root, false), 5u);

    CGitWrapper git;
    StatusImageCache byKey;
    StatusImageIndex byImage;
    DirNode node;
    ASSERT_TRUE(RebuildDirTreeWithStatus(window.tree, &git, root, node, byKey, byImage, false,
                                         false, 1, true));
    const int countAfterFirst = list->GetImageCount();

    struct Expect { const char* name; int overlay; };
    const Expect files[] = {
        {"committed.txt", 0}, {"modified.txt", 3}, {"untracked.txt", 2}, {"README", 0},
    };
    std::map<wxString, int> first;
    for (const Expect& e : files) {
        const int image = window.Image(root, e.name);
        ASSERT_TRUE(byImage.count(image)) << e.name;
        EXPECT_EQ(byImage[image].overlay, e.overlay) << e.name;
        EXPECT_EQ(byImage[image].kind, 1);
        first[e.name] = image;
    }
    // Same extension, different status: two images; README sits on the
    // plain file icon.
    EXPECT_NE(first["committed.txt"], first["modified.txt"]);
    EXPECT_EQ(byKey.at(wxString()).front().image, first["README"]);

    const wxTreeItemId sub = window.Child(root, "sub");
    ASSERT_TRUE(sub.IsOk());
    EXPECT_EQ(byImage.at(window.tree->GetItemImage(sub)).kind, 2);
    EXPECT_EQ(byImage.at(window.tree->GetItemImage(sub, wxTreeItemIcon_Expanded)).kind, 3);
    const int inner = window.Image(sub, "inner.c");
    ASSERT_TRUE(byImage.count(inner));
    EXPECT_EQ(byImage[inner].overlay, 0);

    // Folders come before files, each sorted by name.
    wxTreeItemIdValue cookie;
    EXPECT_EQ(window.tree->GetItemText(window.tree->GetFirstChild(root, cookie)), "sub");

    ASSERT_TRUE(RebuildDirTreeWithStatus(window.tree, &git, root, node, byKey, byImage, false,
                                         false, 1, true));
    EXPECT_EQ(list->GetImageCount(), countAfterFirst);
    for (const Expect& e : files)
        EXPECT_EQ(window.Image(root, e.name), first[e.name]) << e.name;
    EXPECT_EQ(window.tree->GetChildrenCount(root, false), 5u);
}

TEST(DirTree, WithoutGitTheItemsKeepTheirImages)
{
    Fixture fx;
    ASSERT_NO_FATAL_FAILURE(fx.Make());
    TreeWindow window;
    const wxTreeItemId root = window.Fill(fx.repo);
    const int before = window.tree->GetImageList()->GetImageCount();
    StatusImageCache byKey;
    StatusImageIndex byImage;
    DirNode node;
    ASSERT_TRUE(RebuildDirTreeWithStatus(window.tree, nullptr, root, node, byKey, byImage, false,
                                         false, 1, true));
    EXPECT_EQ(window.Image(root, "modified.txt"), 7);
    EXPECT_EQ(window.tree->GetImageList()->GetImageCount(), before);
    EXPECT_TRUE(byKey.empty());

    // skip-files leaves only the folder.
    ASSERT_TRUE(RebuildDirTreeWithStatus(window.tree, nullptr, root, node, byKey, byImage, true,
                                         false, 0, true));
    EXPECT_EQ(window.tree->GetChildrenCount(root, false), 1u);
    EXPECT_FALSE(RebuildDirTreeWithStatus(nullptr, nullptr, root, node, byKey, byImage, false,
                                          false, 0, true));
}

TEST(DirTree, CaptureSkipsItemsWithoutData)
{
    Fixture fx;
    ASSERT_NO_FATAL_FAILURE(fx.Make());
    TreeWindow window;
    const wxTreeItemId root = window.Fill(fx.repo);
    window.tree->AppendItem(root, "no data");
    StatusImageCache byKey;
    StatusImageIndex byImage;
    DirNode node;
    ASSERT_TRUE(CaptureDirNode(window.tree, nullptr, root, byKey, byImage, node, true, 0));
    EXPECT_EQ(node.folders.size(), 1u);
    EXPECT_EQ(node.files.size(), 4u);
    for (const DirNode& file : node.files)
        EXPECT_NE(file.name, "no data");
    EXPECT_EQ(node.folders[0].files.size(), 1u);

    const wxTreeItemId bare = window.tree->AppendItem(root, "bare");
    DirNode other;
    EXPECT_FALSE(CaptureDirNode(window.tree, nullptr, bare, byKey, byImage, other, false, 0));
}

TEST(DirTree, HiddenFilesCountAsChildren)
{
    zvtest::TempDir dir;
    wxMkdir(wxString::FromUTF8(dir.file("hidden")));
    zvtest::WriteFile(dir.file("hidden/.secret"), "x");
    wxMkdir(wxString::FromUTF8(dir.file("empty")));

    TreeWindow window;
    const wxTreeItemId root = window.tree->AddRoot("top");
    AddDirNodeToTree(window.tree, root, Entry(wxString::FromUTF8(dir.file("hidden")), "hidden", 0),
                     false, true, false, false);
    AddDirNodeToTree(window.tree, root, Entry(wxString::FromUTF8(dir.file("empty")), "empty", 0),
                     false, true, false, false);
    EXPECT_TRUE(window.tree->ItemHasChildren(window.Child(root, "hidden")));
    EXPECT_FALSE(window.tree->ItemHasChildren(window.Child(root, "empty")));

    // File details come from the disk.
    DirNode withFile = Entry(wxString::FromUTF8(dir.file("hidden")), "again", 0);
    withFile.files.push_back(Entry(wxString::FromUTF8(dir.file("hidden/.secret")), ".secret", 7));
    AddDirNodeToTree(window.tree, root, withFile, false, true, false, false);
    const wxTreeItemId file = window.Child(window.Child(root, "again"), ".secret");
    ASSERT_TRUE(file.IsOk());
    auto* details = dynamic_cast<DirItemDetails*>(window.tree->GetItemData(file));
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->size, 1u);
    EXPECT_TRUE(details->modified.IsValid());

    DeleteTreeChildren(window.tree, root);
    EXPECT_EQ(window.tree->GetChildrenCount(root), 0u);
    EXPECT_FALSE(window.tree->ItemHasChildren(root));
}

TEST(DirTree, RefreshFromAWorkerRunsOnTheGuiThread)
{
    Fixture fx;
    ASSERT_NO_FATAL_FAILURE(fx.Make());
    TreeWindow window;
    const wxTreeItemId root = window.Fill(fx.repo);
    CGitWrapper git;
    StatusImageCache byKey;
    StatusImageIndex byImage;
    DirNode node;
    std::atomic<bool> finished{false};
    std::atomic<bool> result{false};
    std::thread worker([&]() {
        result = RebuildDirTreeWithStatus(window.tree, &git, root, node, byKey, byImage, false,
                                          false, 1, true);
        finished = true;
    });
    EXPECT_TRUE(zvtest::PumpUntil([&]() { return finished.load(); }));
    worker.join();
    EXPECT_TRUE(result.load());
    const int image = window.Image(root, "modified.txt");
    ASSERT_TRUE(byImage.count(image));
    EXPECT_EQ(byImage[image].overlay, 3);
}
