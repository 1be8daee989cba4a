// Small control helpers of the file lists and trees: tool button images,
// list selection, rectangle test, the clipboard object, the folder chooser,
// tree searches by path and text measuring. GUI thread only.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/treectrl.h>

class CMRxAbortableWindow;
class wxButton;
class wxDC;
class wxFont;
class wxListCtrl;
class wxWindow;

namespace qrl_util {

// Sets the image of a Git branch manager tool button by its window id
// (disabled look when not enabled) and enables or disables it.
void SetButtonImage(wxButton* button, bool enable);

// True when the point lies in the rectangle (right and bottom edges out).
bool RectContains(const wxRect& rect, const wxPoint& point);

// The first selected item of a list control, -1 when none.
long GetFirstSelected(wxListCtrl* list);

// The program's clipboard object.
bool OpenClipboard();
void CloseClipboard();
void ClearClipboard();

// Asks for a folder in a modal chooser over the owner's main frame; false,
// with an empty out folder, when cancelled or without a main frame.
bool ChooseDirectory(CMRxAbortableWindow* owner, const wxString& prompt, const wxString& initial,
                     wxString& chosen);

// Looks under the parent for the item whose directory data path (less one
// trailing '/') equals the path, descending into items whose path is a
// case-sensitive prefix of it.
bool FindTreeItemByPath(const wchar_t* path, wxTreeCtrl* tree, const wxTreeItemId& parent,
                        bool caseSensitive, wxTreeItemId& found);

// Unselects every item under the item, depth first.
void UnselectTreeChildren(wxTreeCtrl* tree, const wxTreeItemId& item);

// Width of the first count characters of the text in the context's font;
// 0 for a null text or context or a count of 0 or less.
int MeasureTextPrefix(wxDC* dc, const wchar_t* text, int count, wxSize* extent = nullptr);

// Sizes of one or two texts in the window's font (the font, when given,
// becomes the window's font first).
bool GetTextExtents(wxWindow* window, const wchar_t* text1, wxSize* extent1,
                    const wxFont* font, const wchar_t* text2, wxSize* extent2);

} // namespace qrl_util
