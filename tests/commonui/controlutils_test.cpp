// Control helpers on real controls: tree searches by path, unselection,
// text measuring, list selection, tool buttons and the folder chooser.
#include "commonui/ControlUtils.h"
#include "threads/AbortableWindow.h"

#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/clipbrd.h>
#include <wx/dcclient.h>
#include <wx/dirctrl.h>
#include <wx/frame.h>
#include <wx/listctrl.h>

using namespace qrl_util;

namespace {

class Window {
public:
    Window() { frame = new wxFrame(nullptr, wxID_ANY, "utils"); }
    ~Window() { frame->Destroy(); }
    wxFrame* frame;
};

wxTreeItemId AddPath(wxTreeCtrl* tree, const wxTreeItemId& parent, const wxString& path)
{
    return tree->AppendItem(parent, path.AfterLast('/'), -1, -1,
                            new wxDirItemData(path, path.AfterLast('/'), true));
}

} // namespace

TEST(TreeSearch, FindsByPathWithTrailingSlashAndCase)
{
    Window w;
    auto* tree = new wxTreeCtrl(w.frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxTR_HAS_BUTTONS | wxTR_MULTIPLE | wxTR_HIDE_ROOT);
    const wxTreeItemId root = tree->AddRoot("root");
    tree->AppendItem(root, "no data");
    const wxTreeItemId a = AddPath(tree, root, "/a");
    const wxTreeItemId ab = AddPath(tree, a, "/a/b/");
    const wxTreeItemId upper = AddPath(tree, root, "/A");
    const wxTreeItemId upperB = AddPath(tree, upper, "/A/B");

    wxTreeItemId found;
    ASSERT_TRUE(FindTreeItemByPath(L"/a/b", tree, root, true, found));
    EXPECT_EQ(found, ab);
    ASSERT_TRUE(FindTreeItemByPath(L"/A/B", tree, root, true, found));
    EXPECT_EQ(found, upperB);
    // Ignoring case, "/a/b" meets "/a" first and finds "/a/b/" under it; the
    // prefix test into "/A" stays case-sensitive.
    found = wxTreeItemId();
    EXPECT_TRUE(FindTreeItemByPath(L"/A/b", tree, root, false, found));
    EXPECT_EQ(found, upperB);

    wxTreeItemId untouched = root;
    EXPECT_FALSE(FindTreeItemByPath(L"/zzz", tree, root, true, untouched));
    EXPECT_EQ(untouched, root);
    EXPECT_FALSE(FindTreeItemByPath(L"", tree, root, true, untouched));
    EXPECT_FALSE(FindTreeItemByPath(nullptr, tree, root, true, untouched));
    EXPECT_FALSE(FindTreeItemByPath(L"/a", nullptr, root, true, untouched));
    EXPECT_FALSE(FindTreeItemByPath(L"/a", tree, wxTreeItemId(), true, untouched));

    tree->SelectItem(a);
    tree->SelectItem(ab);
    tree->SelectItem(upperB);
    UnselectTreeChildren(tree, root);
    EXPECT_FALSE(tree->IsSelected(a));
    EXPECT_FALSE(tree->IsSelected(ab));
    EXPECT_FALSE(tree->IsSelected(upperB));
    UnselectTreeChildren(nullptr, root);
}

TEST(TextMeasure, PrefixAndExtents)
{
    Window w;
    wxClientDC dc(w.frame);
    dc.SetFont(*wxNORMAL_FONT);
    wxSize extent(-1, -1);
    const int whole = MeasureTextPrefix(&dc, L"abcdef", 100, &extent);
    EXPECT_GT(whole, 0);
    EXPECT_EQ(extent.x, whole);
    EXPECT_GT(extent.y, 0);
    EXPECT_EQ(MeasureTextPrefix(&dc, L"abcdef", 6), whole);
    EXPECT_LT(MeasureTextPrefix(&dc, L"abcdef", 2), whole);
    EXPECT_EQ(MeasureTextPrefix(&dc, L"abc", 0, &extent), 0);
    EXPECT_EQ(extent, wxSize(0, 0));
    EXPECT_EQ(MeasureTextPrefix(nullptr, L"abc", 3), 0);
    EXPECT_EQ(MeasureTextPrefix(&dc, nullptr, 3), 0);

    wxSize first;
    wxSize second;
    EXPECT_TRUE(GetTextExtents(w.frame, L"wide text", &first, nullptr, L"w", &second));
    EXPECT_GT(first.x, second.x);
    EXPECT_GT(second.x, 0);
    EXPECT_FALSE(GetTextExtents(w.frame, L"", &first, nullptr, nullptr, nullptr));
    EXPECT_FALSE(GetTextExtents(w.frame, L"x", nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(GetTextExtents(nullptr, L"x", &first, nullptr, nullptr, nullptr));
    const wxFont big = wxNORMAL_FONT->Scaled(3.0f);
    wxSize bigger;
    EXPECT_TRUE(GetTextExtents(w.frame, L"wide text", &bigger, &big, nullptr, nullptr));
    EXPECT_GT(bigger.x, first.x);
}

TEST(SmallControls, RectListAndButtons)
{
    struct Case { int x, y; bool inside; };
    const wxRect rect(10, 20, 5, 4);
    const Case cases[] = {{10, 20, true}, {14, 23, true}, {15, 20, false}, {10, 24, false},
                          {9, 21, false}, {12, 19, false}};
    for (const Case& c : cases)
        EXPECT_EQ(RectContains(rect, wxPoint(c.x, c.y)), c.inside) << c.x << "," << c.y;

    Window w;
    auto* list = new wxListCtrl(w.frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
    list->InsertColumn(0, "c");
    for (int i = 0; i < 4; ++i)
        list->InsertItem(i, wxString::Format("%d", i));
    EXPECT_EQ(GetFirstSelected(list), -1);
    list->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    list->SetItemState(3, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    EXPECT_EQ(GetFirstSelected(list), 2);
    EXPECT_EQ(GetFirstSelected(nullptr), -1);

    auto* known = new wxBitmapButton(w.frame, 10006, wxBitmap(16, 16));
    SetButtonImage(known, false);
    EXPECT_FALSE(known->IsEnabled());
    EXPECT_TRUE(known->GetBitmapLabel().IsOk());
    SetButtonImage(known, true);
    EXPECT_TRUE(known->IsEnabled());
    auto* other = new wxBitmapButton(w.frame, 12345, wxBitmap(16, 16));
    SetButtonImage(other, false);
    EXPECT_FALSE(other->IsEnabled());
    SetButtonImage(nullptr, true);
}

TEST(SmallControls, ClipboardOpensOnce)
{
    ASSERT_TRUE(OpenClipboard());
    ClearClipboard();
    CloseClipboard();
    EXPECT_FALSE(wxTheClipboard->IsOpened());
}

TEST(FolderChooser, NeedsAMainFrame)
{
    wxString chosen = "stale";
    EXPECT_FALSE(ChooseDirectory(nullptr, "Select Git directory...", "/tmp", chosen));
    EXPECT_TRUE(chosen.empty());
    CMRxAbortableWindow noFrame;
    chosen = "stale";
    EXPECT_FALSE(ChooseDirectory(&noFrame, "Select Git directory...", "/tmp", chosen));
    EXPECT_TRUE(chosen.empty());
}
