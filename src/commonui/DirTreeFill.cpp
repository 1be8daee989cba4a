#include "commonui/DirTreeFill.h"

#include "commonui/BuiltinListImages.h"
#include "commonui/GitStatusLink.h"
#include "threads/SendMessage.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/log.h>
#include <wx/thread.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>

namespace qrl_util {

const wxString kFolderStatusKey(wxUniChar(0x0008));

namespace {

// Marks a hand-over done when the last copy of the queued call is gone,
// whether the call ran or was dropped with its window.
class HandOverDone {
public:
    explicit HandOverDone(std::shared_ptr<std::atomic<bool>> done) : m_done(std::move(done)) {}
    HandOverDone(const HandOverDone&) = delete;
    HandOverDone& operator=(const HandOverDone&) = delete;
    ~HandOverDone() { m_done->store(true, std::memory_order_release); }

private:
    std::shared_ptr<std::atomic<bool>> m_done;
};

// Runs the work on the GUI thread: here when this is the GUI thread,
// otherwise as one call queued to the window, waiting for it.
void RunOnGuiThread(wxEvtHandler* window, const std::function<void()>& work)
{
    if (wxIsMainThread()) {
        work();
        return;
    }
    auto done = std::make_shared<std::atomic<bool>>(false);
    {
        auto marker = std::make_shared<HandOverDone>(done);
        window->CallAfter([marker, &work]() { work(); });
    }
    WaitLoop wait(L"tree control hand-over");
    while (!done->load(std::memory_order_acquire))
        wait.Step(true, true);
}

wxDirItemData* GetDirData(wxTreeCtrl* tree, const wxTreeItemId& item)
{
    return dynamic_cast<wxDirItemData*>(tree->GetItemData(item));
}

// Whether the folder holds anything, hidden entries included.
bool FolderHasEntries(const wxString& path)
{
    if (path.empty())
        return false;
    wxLogNull quiet;  // an unreadable folder simply has no children
    wxDir dir(path);
    if (!dir.IsOpened())
        return false;
    wxString name;
    return dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN) ||
           dir.GetFirst(&name, wxEmptyString, wxDIR_DIRS | wxDIR_HIDDEN);
}

int SizeClassOf(int width)
{
    if (width <= 24)
        return 0;
    return width <= 48 ? 1 : 2;
}

// Alpha-blends the overlay over the image from the top-left corner.
void DrawOver(wxImage& image, const wxImage& overlay)
{
    if (!image.HasAlpha())
        image.InitAlpha();
    const int width = std::min(image.GetWidth(), overlay.GetWidth());
    const int height = std::min(image.GetHeight(), overlay.GetHeight());
    const bool overlayAlpha = overlay.HasAlpha();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned a = overlayAlpha ? overlay.GetAlpha(x, y) : 255;
            if (overlay.HasMask() && overlay.IsTransparent(x, y))
                a = 0;
            if (a == 0)
                continue;
            const auto blend = [a](unsigned over, unsigned under) {
                return static_cast<unsigned char>((over * a + under * (255 - a)) / 255);
            };
            image.SetRGB(x, y, blend(overlay.GetRed(x, y), image.GetRed(x, y)),
                         blend(overlay.GetGreen(x, y), image.GetGreen(x, y)),
                         blend(overlay.GetBlue(x, y), image.GetBlue(x, y)));
            const unsigned under = image.GetAlpha(x, y);
            image.SetAlpha(x, y, static_cast<unsigned char>(a + under * (255 - a) / 255));
        }
}

wxString ExtensionOf(const wxString& name)
{
    const size_t dot = name.find_last_of(wxS('.'));
    if (dot == wxString::npos || dot + 1 >= name.length())
        return wxString();
    return name.substr(dot + 1);
}

int AddDirNodeHere(wxTreeCtrl* tree, const wxTreeItemId& parent, const DirNode& node,
                   bool skipFiles, bool fileDetails, bool useParent, bool setIcons)
{
    const bool hasChildren =
        (node.files.empty() && node.folders.empty()) ? FolderHasEntries(node.path) : true;

    wxTreeItemId item;
    bool iconsWanted = true;
    if (useParent) {
        item = parent;
        iconsWanted = setIcons;
        if (setIcons && node.icon >= 0) {
            tree->SetItemImage(item, node.icon, wxTreeItemIcon_Normal);
            tree->SetItemImage(item, node.icon, wxTreeItemIcon_Selected);
        }
    } else {
        auto* data = new wxDirItemData(node.path, node.name, true);
        data->m_isExpanded = node.expand;
        item = tree->AppendItem(parent, node.name, node.icon, node.icon, data);
    }
    if (iconsWanted && node.expandedIcon >= 0) {
        tree->SetItemImage(item, node.expandedIcon, wxTreeItemIcon_Expanded);
        tree->SetItemImage(item, node.expandedIcon, wxTreeItemIcon_SelectedExpanded);
    }
    tree->SetItemHasChildren(item, hasChildren);

    if (hasChildren) {
        for (const DirNode& folder : node.folders)
            AddDirNodeHere(tree, item, folder, skipFiles, fileDetails, false, false);
        if (!skipFiles)
            for (const DirNode& file : node.files) {
                wxDirItemData* data;
                if (fileDetails) {
                    auto* details = new DirItemDetails(file.path, file.name);
                    wxLogNull quiet;  // a file gone since the listing keeps no details
                    wxFileName name(file.path);
                    if (name.FileExists()) {
                        details->modified = name.GetModificationTime();
                        details->size = name.GetSize();
                    }
                    data = details;
                } else {
                    data = new wxDirItemData(file.path, file.name, false);
                }
                tree->AppendItem(item, file.name, file.icon, -1, data);
            }
    } else if (node.hasChildren) {
        tree->SetItemHasChildren(item, true);
    }

    if (node.expand && !useParent)
        tree->Expand(item);
    return 0;
}

bool CaptureHere(wxTreeCtrl* tree, CGitWrapper* git, const wxTreeItemId& item,
                 StatusImageCache& byKey, StatusImageIndex& byImage, DirNode& node, bool isRoot,
                 int gitFlag)
{
    if (!item.IsOk())
        return false;
    wxDirItemData* data = GetDirData(tree, item);
    if (!data)
        return false;
    wxImageList* list = tree->GetImageList();

    node.path = data->m_path;
    node.name = data->m_name;
    bool childMarks;
    if (isRoot) {
        node.expand = true;
        node.hasChildren = true;
        childMarks = (gitFlag & 1) != 0;
    } else {
        node.expand = tree->IsExpanded(item);
        node.hasChildren = tree->ItemHasChildren(item);
        node.third = 1;
        wxString code;
        const bool underGit = git && (gitFlag & 1) && IsPathGitControlled(git, node.path, code, 1);
        if (underGit) {
            const int flags = GitStatusCodeToFlags(code, 0);
            if (flags >= 0 && list) {
                node.icon = GetStatusImage(kFolderStatusKey, 0, 2, flags, list, byKey, byImage,
                                           &node.extra1, -1);
                int ignored = -1;
                node.expandedIcon = GetStatusImage(kFolderStatusKey, 1, 3, flags, list, byKey,
                                                   byImage, &ignored, -1);
            } else {
                node.icon = 0;
                node.expandedIcon = 1;
            }
        } else {
            node.icon = tree->GetItemImage(item, wxTreeItemIcon_Normal);
            node.expandedIcon = tree->GetItemImage(item, wxTreeItemIcon_Expanded);
        }
        childMarks = underGit;
    }

    StatusImageEntry record;
    if (LookupFiveIntRecord(node.icon, record, byImage))
        node.extra1 = record.overlay;

    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
         child = tree->GetNextChild(item, cookie)) {
        wxDirItemData* childData = GetDirData(tree, child);
        if (!childData)
            continue;
        DirNode scratch;
        if (childData->m_isDir) {
            CaptureHere(tree, git, child, byKey, byImage, scratch, false, gitFlag);
            node.folders.push_back(std::move(scratch));
            continue;
        }
        scratch.path = childData->m_path;
        scratch.name = childData->m_name;
        scratch.icon = tree->GetItemImage(child, wxTreeItemIcon_Normal);
        wxString code;
        if (childMarks && IsPathGitControlled(git, scratch.path, code, 0)) {
            const wxString ext = ExtensionOf(scratch.name);
            const int base = ext.empty() ? 7 : wxTheFileIconsTable->GetIconID(ext);
            const int flags = GitStatusCodeToFlags(code, 0);
            scratch.icon = (flags >= 0 && list) ? GetStatusImage(ext, base, 1, flags, list, byKey,
                                                                 byImage, &scratch.extra1, -1)
                                                : base;
        } else if (LookupFiveIntRecord(scratch.icon, record, byImage)) {
            scratch.extra1 = record.overlay;
        }
        node.files.push_back(std::move(scratch));
    }

    if (!isRoot) {
        const auto less = [](const DirNode& a, const DirNode& b) { return ListItemLess(0, a, b); };
        std::stable_sort(node.folders.begin(), node.folders.end(), less);
        std::stable_sort(node.files.begin(), node.files.end(), less);
    }
    return true;
}

} // namespace

DirItemDetails::DirItemDetails(const wxString& path, const wxString& name)
    : wxDirItemData(path, name, false)
{
}

int AddDirNodeToTree(wxTreeCtrl* tree, const wxTreeItemId& parent, const DirNode& node,
                     bool skipFiles, bool fileDetails, bool useParent, bool setIcons)
{
    if (!tree || !parent.IsOk())
        return 0;
    RunOnGuiThread(tree, [&]() {
        AddDirNodeHere(tree, parent, node, skipFiles, fileDetails, useParent, setIcons);
    });
    return 0;
}

void DeleteTreeChildren(wxTreeCtrl* tree, const wxTreeItemId& item)
{
    if (!tree || !item.IsOk())
        return;
    RunOnGuiThread(tree, [&]() {
        // The control deletes each item's data with the item.
        tree->DeleteChildren(item);
        tree->SetItemHasChildren(item, false);
    });
}

int AddOverlayIcon(int base, int statusFlags, int* overlayOut, wxImageList* list, int fixed)
{
    if (!list)
        return -1;
    const wxBitmap baseBitmap = list->GetBitmap(base);
    int width = 0;
    int height = 0;
    if (baseBitmap.IsOk()) {
        width = baseBitmap.GetWidth();
        height = baseBitmap.GetHeight();
    } else if (!list->GetSize(0, width, height)) {
        return -1;
    }
    const int sizeClass = SizeClassOf(width);

    if (fixed >= 0) {
        static const int fixedImages[3] = {20, 19, 21};
        const wxBitmap image = GetBuiltinListBitmap(fixed <= 2 ? fixedImages[fixed] : 55, sizeClass);
        if (!image.IsOk())
            return -1;
        wxImage scaled = image.ConvertToImage();
        if (scaled.GetWidth() != width || scaled.GetHeight() != height)
            scaled.Rescale(width, height);
        return list->Add(wxBitmap(scaled));
    }

    const int overlay = IconToOverlay(GitStatusToIconIndex(statusFlags, 0, 0));
    if (overlay < 0 || !baseBitmap.IsOk())
        return -1;
    const wxBitmap overlayBitmap = GetBuiltinListBitmap(overlay, sizeClass);
    if (!overlayBitmap.IsOk())
        return -1;
    wxImage composite = baseBitmap.ConvertToImage();
    DrawOver(composite, overlayBitmap.ConvertToImage());
    if (overlayOut)
        *overlayOut = overlay;
    return list->Add(wxBitmap(composite));
}

int GetStatusImage(const wxString& key, int base, int kind, int statusFlags, wxImageList* list,
                   StatusImageCache& byKey, StatusImageIndex& byImage, int* overlayOut, int fixed)
{
    if (statusFlags < 0 || !list)
        return base;
    const auto found = byKey.find(key);
    if (found != byKey.end())
        for (const StatusImageEntry& entry : found->second) {
            if (fixed < 0 && entry.fixed < 0 && entry.status == statusFlags && entry.kind == kind) {
                if (overlayOut)
                    *overlayOut = entry.overlay;
                return entry.image;
            }
            if (fixed >= 0 && entry.fixed == fixed) {
                if (overlayOut)
                    *overlayOut = -1;
                return entry.image;
            }
        }

    int overlay = -1;
    const int image = AddOverlayIcon(base, statusFlags, &overlay, list, fixed);
    if (image < 0)
        return base;
    const StatusImageEntry entry{kind, statusFlags, image, overlay, fixed >= 0 ? fixed : -1};
    byKey[key].push_back(entry);
    byImage[image] = entry;
    if (overlayOut)
        *overlayOut = overlay;
    return image;
}

bool CaptureDirNode(wxTreeCtrl* tree, CGitWrapper* git, const wxTreeItemId& item,
                    StatusImageCache& byKey, StatusImageIndex& byImage, DirNode& node,
                    bool isRoot, int gitFlag)
{
    if (!tree || !item.IsOk())
        return false;
    bool ok = false;
    RunOnGuiThread(tree, [&]() {
        ok = CaptureHere(tree, git, item, byKey, byImage, node, isRoot, gitFlag);
    });
    return ok;
}

bool RebuildDirTreeWithStatus(wxTreeCtrl* tree, CGitWrapper* git, const wxTreeItemId& item,
                              DirNode& node, StatusImageCache& byKey, StatusImageIndex& byImage,
                              bool skipFiles, bool fileDetails, int gitFlag, bool setIcons)
{
    if (!tree)
        return false;
    bool ok = false;
    // One hand-over for the whole capture and rebuild.
    RunOnGuiThread(tree, [&]() {
        if (!item.IsOk())
            return;
        const int marks = git ? gitFlag : 0;
        const bool isRoot = item == tree->GetRootItem();
        node.Init();  // a node kept from an earlier refresh starts empty
        if (!CaptureHere(tree, git, item, byKey, byImage, node, isRoot, marks))
            return;
        tree->DeleteChildren(item);
        tree->SetItemHasChildren(item, false);
        AddDirNodeHere(tree, item, node, skipFiles, fileDetails, true, setIcons);
        ok = true;
    });
    return ok;
}

} // namespace qrl_util
