// Filling a directory tree control from a DirNode tree, and the rebuild of
// its items with Git status images.
//
// These functions touch the tree control, and a tree control may only be
// touched on the GUI thread: called from a worker, each of them hands its
// whole work to the GUI thread in one queued call and waits for it (a
// worker builds its DirNode tree on its own and lets the GUI thread add it).
// The GUI thread must not be blocked waiting for that worker meanwhile.
#pragma once

#include "common/ItemTree.h"

#include <wx/datetime.h>
#include <wx/dirctrl.h>
#include <wx/longlong.h>
#include <wx/treectrl.h>

class CGitWrapper;
class wxImageList;

namespace qrl_util {

// Key of the folder entries in the string-keyed status-image cache: no
// file extension can equal it.
extern const wxString kFolderStatusKey;

// The directory data record of a file added with its details.
class DirItemDetails : public wxDirItemData {
public:
    DirItemDetails(const wxString& path, const wxString& name);
    wxDateTime modified;
    wxULongLong size = 0;
};

// Adds the node under the parent item (or, with useParent, lets the parent
// item stand for it) with its sub-folders and, unless skipFiles, its files.
// Returns 0.
int AddDirNodeToTree(wxTreeCtrl* tree, const wxTreeItemId& parent, const DirNode& node,
                     bool skipFiles, bool fileDetails, bool useParent, bool setIcons);

// Deletes every item under the item with its data and clears its
// has-children mark.
void DeleteTreeChildren(wxTreeCtrl* tree, const wxTreeItemId& item);

// Makes the image of a base image with a status overlay (or, with a fixed
// choice of 0 or more, the fixed image in the base image's size) and adds it
// to the list; its index, or -1. The overlay index goes to overlayOut.
int AddOverlayIcon(int base, int statusFlags, int* overlayOut, wxImageList* list, int fixed);

// The status image of a combination of key, kind and status (or fixed
// choice), made once and then taken from the caches; the base index when
// there is no status or no list, or the image cannot be made.
int GetStatusImage(const wxString& key, int base, int kind, int statusFlags, wxImageList* list,
                   StatusImageCache& byKey, StatusImageIndex& byImage, int* overlayOut,
                   int fixed);

// Reads the items under the item back into the node, choosing fresh status
// images when Git marks are on (bit 0 of gitFlag with a wrapper).
bool CaptureDirNode(wxTreeCtrl* tree, CGitWrapper* git, const wxTreeItemId& item,
                    StatusImageCache& byKey, StatusImageIndex& byImage, DirNode& node,
                    bool isRoot, int gitFlag);

// Captures the item's subtree, deletes its items and adds them back with the
// chosen images. True when the tree was rebuilt.
bool RebuildDirTreeWithStatus(wxTreeCtrl* tree, CGitWrapper* git, const wxTreeItemId& item,
                              DirNode& node, StatusImageCache& byKey, StatusImageIndex& byImage,
                              bool skipFiles, bool fileDetails, int gitFlag, bool setIcons);

} // namespace qrl_util
