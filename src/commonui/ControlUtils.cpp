#include "commonui/ControlUtils.h"

#include "commonui/BuiltinListImages.h"
#include "threads/AbortableWindow.h"

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dc.h>
#include <wx/dirctrl.h>
#include <wx/dirdlg.h>
#include <wx/listctrl.h>
#include <wx/window.h>

#include <cwchar>

namespace qrl_util {

namespace {

// The item's directory data path, or false when it has none.
bool ItemPath(wxTreeCtrl* tree, const wxTreeItemId& item, wxString& path)
{
    auto* data = dynamic_cast<wxDirItemData*>(tree->GetItemData(item));
    if (!data)
        return false;
    path = data->m_path;
    if (path.EndsWith(wxS("/")))
        path.RemoveLast();
    return true;
}

bool FindUnder(const wxString& path, wxTreeCtrl* tree, const wxTreeItemId& parent,
               bool caseSensitive, wxTreeItemId& found)
{
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(parent, cookie); child.IsOk();
         child = tree->GetNextChild(parent, cookie)) {
        wxString itemPath;
        if (!ItemPath(tree, child, itemPath))
            continue;
        const bool equal = caseSensitive ? itemPath == path : itemPath.IsSameAs(path, false);
        if (equal) {
            found = child;
            return true;
        }
        if (path.StartsWith(itemPath))
            return FindUnder(path, tree, child, caseSensitive, found);
    }
    return false;
}

} // namespace

void SetButtonImage(wxButton* button, bool enable)
{
    if (!button)
        return;
    const int variant = enable ? 0 : 1;
    wxBitmap bitmap;
    switch (button->GetId()) {
    case 10005:
    case 10010: bitmap = GetBuiltinBitmap(16, 0, variant); break;
    case 10006: bitmap = GetBuiltinBitmap(17, 0, variant); break;
    case 10007: bitmap = GetBuiltinBitmap(48, 0, variant); break;
    case 10011: bitmap = GetCommandBitmap(30107, 0, variant); break;
    case 10014: bitmap = GetBuiltinBitmap(29, 0, variant); break;
    case 10017: bitmap = GetBuiltinBitmap(28, 0, variant); break;
    default: break;
    }
    if (bitmap.IsOk()) {
        button->SetBitmapLabel(bitmap);
        button->SetBitmapPosition(wxLEFT);
    }
    button->Enable(enable);
}

bool RectContains(const wxRect& rect, const wxPoint& point)
{
    return point.x >= rect.x && point.x < rect.x + rect.width && point.y >= rect.y &&
           point.y < rect.y + rect.height;
}

long GetFirstSelected(wxListCtrl* list)
{
    if (!list)
        return -1;
    return list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

bool OpenClipboard() { return wxTheClipboard->Open(); }
void CloseClipboard() { wxTheClipboard->Close(); }
void ClearClipboard() { wxTheClipboard->Clear(); }

bool ChooseDirectory(CMRxAbortableWindow* owner, const wxString& prompt, const wxString& initial,
                     wxString& chosen)
{
    chosen.clear();
    if (!owner)
        return false;
    auto* frame = dynamic_cast<wxWindow*>(owner->GetMainFrame());
    if (!frame)
        return false;
    wxDirDialog dialog(frame, prompt, wxEmptyString, wxDD_DEFAULT_STYLE, wxDefaultPosition,
                       wxDefaultSize, wxS("wxDirCtrl"));
    dialog.SetPath(initial);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    chosen = dialog.GetPath();
    return true;
}

bool FindTreeItemByPath(const wchar_t* path, wxTreeCtrl* tree, const wxTreeItemId& parent,
                        bool caseSensitive, wxTreeItemId& found)
{
    if (!path || !*path || !tree || !parent.IsOk())
        return false;
    return FindUnder(wxString(path), tree, parent, caseSensitive, found);
}

void UnselectTreeChildren(wxTreeCtrl* tree, const wxTreeItemId& item)
{
    if (!tree || !item.IsOk())
        return;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
         child = tree->GetNextChild(item, cookie)) {
        tree->UnselectItem(child);
        if (tree->ItemHasChildren(child) || tree->GetChildrenCount(child, false) > 0)
            UnselectTreeChildren(tree, child);
    }
}

int MeasureTextPrefix(wxDC* dc, const wchar_t* text, int count, wxSize* extent)
{
    if (extent)
        *extent = wxSize(0, 0);
    if (!dc || !text || count <= 0)
        return 0;
    const size_t length = std::wcslen(text);
    const wxString prefix(text, std::min(length, static_cast<size_t>(count)));
    wxCoord width = 0;
    wxCoord height = 0;
    dc->GetTextExtent(prefix, &width, &height);
    if (width < 0)
        width = 0;
    if (extent)
        *extent = wxSize(width, height);
    return width;
}

bool GetTextExtents(wxWindow* window, const wchar_t* text1, wxSize* extent1, const wxFont* font,
                    const wchar_t* text2, wxSize* extent2)
{
    if (!window || !text1 || !*text1 || !extent1)
        return false;
    if (font)
        window->SetFont(*font);
    *extent1 = window->GetTextExtent(wxString(text1));
    if (text2 && *text2 && extent2)
        *extent2 = window->GetTextExtent(wxString(text2));
    return true;
}

} // namespace qrl_util
