// Tab rows that wrap: the layout of tabs into rows, a narrow frame whose
// tabs need several rows, every tab reachable by a click, and the clicks,
// double clicks and close buttons of wrapped rows.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/docview.h>
#include <wx/utils.h>

#include <vector>

#include "Generated/zvConfig.h"
#include "TestEnv.h"
#include "commands/zvCommandIds.h"
#include "zvMDIClientWindow.h"
#include "zvMDIParentFrame.h"

namespace {

TEST(TabRowLayout, TabsFillRowsLeftToRight)
{
    struct Case {
        std::vector<int> widths;
        int available;
        int rows;
        std::vector<wxRect> places;
    };
    const Case cases[] = {
        {{}, 100, 1, {}},
        {{40, 40}, 100, 1, {{0, 0, 40, 10}, {40, 0, 40, 10}}},
        {{40, 40, 40}, 100, 2, {{0, 0, 40, 10}, {40, 0, 40, 10}, {0, 10, 40, 10}}},
        // Exactly full, then a new row.
        {{50, 50, 1}, 100, 2, {{0, 0, 50, 10}, {50, 0, 50, 10}, {0, 10, 1, 10}}},
        // Too wide for any row: a row of its own, cut to the row's width.
        {{30, 250, 30}, 100, 3, {{0, 0, 30, 10}, {0, 10, 100, 10}, {0, 20, 30, 10}}},
        // No room at all still gives every tab a place.
        {{20, 20}, 0, 2, {{0, 0, 1, 10}, {0, 10, 1, 10}}},
    };
    for (const Case& c : cases) {
        int rows = 0;
        const std::vector<wxRect> places = zvMDIClientWindow::LayOutTabRows(c.widths, c.available, 10, &rows);
        EXPECT_EQ(rows, c.rows) << c.widths.size() << " tabs in " << c.available;
        EXPECT_EQ(places, c.places) << c.widths.size() << " tabs in " << c.available;
    }
}

class TabRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zvConfig::SetPathsForTesting(wxString::FromUTF8(dir_.file("zvx.conf")));
        zvConfig::Get()->WriteValue("Settings", "FileTabsRowState", "2", false);
        manager_ = new wxDocManager();
        frame_ = new zvMDIParentFrame();
        ASSERT_TRUE(frame_->Create(manager_, nullptr, wxID_ANY, "rows", wxDefaultPosition, wxSize(900, 500)));
        frame_->Show();
        Settle();
    }

    void TearDown() override
    {
        frame_->Destroy();
        Settle();
        delete manager_;
        zvConfig::DeleteInstance();
    }

    static void Settle() { zvtest::SettleWindows(); }

    zvMDIClientWindow* Notebook() const { return frame_->GetDocumentNotebook(); }

    void AddTabs(int count)
    {
        for (int i = 0; i < count; ++i)
            new wxAuiMDIChildFrame(frame_, wxID_ANY, wxString::Format("document-%02d.txt", i));
        Settle();
    }

    void Resize(int width)
    {
        frame_->SetSize(wxSize(width, 500));
        Settle();
    }

    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame_);
        frame_->ProcessEvent(event);
        Settle();
    }

    // A mouse event at the middle (or the close button) of a page's tab.
    bool Mouse(wxEventType type, size_t page, bool onClose = false)
    {
        wxAuiTabCtrl* row = nullptr;
        wxRect rect;
        if (!Notebook()->GetTabRect(page, &row, &rect))
            return false;
        wxPoint at(rect.x + rect.width / 2 - (onClose ? 0 : 8), rect.y + rect.height / 2);
        if (onClose)
            at = wxPoint(rect.GetRight() - 4 - 7, rect.y + rect.height / 2);
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetEventObject(row);
        event.SetId(row->GetId());
        row->GetEventHandler()->ProcessEvent(event);
        Settle();
        return true;
    }

    zvtest::TempDir dir_;
    wxDocManager* manager_ = nullptr;
    zvMDIParentFrame* frame_ = nullptr;
};

TEST_F(TabRowsTest, NarrowFrameWrapsTheTabsAndEveryTabStaysClickable)
{
    ASSERT_TRUE(Notebook()->IsMultiLine());
    AddTabs(3);
    EXPECT_EQ(Notebook()->GetTabRowCount(), 1) << "three tabs fit one row";
    const int oneRowHeight = Notebook()->GetTabCtrlHeight();

    AddTabs(17);
    Resize(400);
    const int rows = Notebook()->GetTabRowCount();
    EXPECT_GT(rows, 1);
    // The strip is as high as its rows.
    EXPECT_GT(Notebook()->GetTabCtrlHeight(), oneRowHeight);
    const std::vector<wxAuiTabCtrl*> rowWindows = Notebook()->GetTabRowWindows();
    ASSERT_EQ(rowWindows.size(), 1u);
    EXPECT_GE(rowWindows.front()->GetClientSize().GetHeight(), Notebook()->GetTabCtrlHeight() - 1);

    const size_t count = Notebook()->GetPageCount();
    ASSERT_EQ(count, 20u);
    const wxRect visible(wxPoint(0, 0), rowWindows.front()->GetClientSize());
    // Clicks on every tab, back to front, select it.
    for (size_t n = count; n-- > 0;) {
        wxAuiTabCtrl* row = nullptr;
        wxRect rect;
        ASSERT_TRUE(Notebook()->GetTabRect(n, &row, &rect)) << n;
        EXPECT_TRUE(visible.Contains(rect)) << "tab " << n << " lies inside its strip";
        EXPECT_EQ(Notebook()->TabRowHitTest(row, rect.GetTopLeft() + wxPoint(3, 3)), int(n));
        ASSERT_TRUE(Mouse(wxEVT_LEFT_DOWN, n));
        EXPECT_EQ(Notebook()->GetSelection(), int(n));
    }

    // Few enough tabs again: one row and the strip's height of one row.
    Resize(900);
    while (Notebook()->GetPageCount() > 3)
        Notebook()->GetPage(0)->Close(true);
    Settle();
    EXPECT_EQ(Notebook()->GetTabRowCount(), 1);
    EXPECT_EQ(Notebook()->GetTabCtrlHeight(), oneRowHeight);
}

TEST_F(TabRowsTest, SingleLineLayoutsLeaveTheLibrarysRow)
{
    AddTabs(20);
    Resize(400);
    ASSERT_GT(Notebook()->GetTabRowCount(), 1);
    Command(ID_FILETABS_SINGLE_SCROLLABLE_LINE);
    EXPECT_FALSE(Notebook()->IsMultiLine());
    EXPECT_EQ(Notebook()->GetTabRowCount(), 1);
    wxAuiTabCtrl* row = nullptr;
    EXPECT_FALSE(Notebook()->GetTabRect(0, &row, nullptr));
    const int single = Notebook()->GetTabCtrlHeight();

    Command(ID_FILETABS_MULTIPLE_LINE);
    EXPECT_GT(Notebook()->GetTabRowCount(), 1);
    EXPECT_GT(Notebook()->GetTabCtrlHeight(), single);
}

TEST_F(TabRowsTest, DoubleClickOnAWrappedTabCarriesItsIndex)
{
    AddTabs(20);
    Resize(400);
    std::vector<int> tabs;
    int background = 0;
    Notebook()->Bind(zvEVT_AUINOTEBOOK_TAB_DCLICK, [&](wxAuiNotebookEvent& e) { tabs.push_back(e.GetSelection()); });
    Notebook()->Bind(wxEVT_AUINOTEBOOK_BG_DCLICK, [&](wxAuiNotebookEvent&) { ++background; });
    ASSERT_TRUE(Mouse(wxEVT_LEFT_DCLICK, 17));
    ASSERT_TRUE(Mouse(wxEVT_LEFT_DCLICK, 2));
    EXPECT_EQ(tabs, (std::vector<int>{17, 2}));

    // Past the last tab of the last row: the background.
    wxAuiTabCtrl* row = Notebook()->GetTabRowWindows().front();
    wxMouseEvent event(wxEVT_LEFT_DCLICK);
    event.SetPosition(wxPoint(row->GetClientSize().GetWidth() - 3, row->GetClientSize().GetHeight() - 4));
    event.SetEventObject(row);
    row->GetEventHandler()->ProcessEvent(event);
    EXPECT_EQ(background, 1);
    EXPECT_EQ(tabs.size(), 2u);
}

TEST_F(TabRowsTest, CloseButtonAndMiddleClickCloseTheirTab)
{
    AddTabs(20);
    Resize(400);
    const wxString fifth = Notebook()->GetPageText(5);
    ASSERT_TRUE(Mouse(wxEVT_LEFT_DOWN, 5, true));
    EXPECT_EQ(Notebook()->GetPageCount(), 20u) << "the close acts when the button is released";
    ASSERT_TRUE(Mouse(wxEVT_LEFT_UP, 5, true));
    EXPECT_EQ(Notebook()->GetPageCount(), 19u);
    for (size_t i = 0; i < Notebook()->GetPageCount(); ++i)
        EXPECT_NE(Notebook()->GetPageText(i), fifth);

    const wxString last = Notebook()->GetPageText(18);
    ASSERT_TRUE(Mouse(wxEVT_MIDDLE_UP, 18));
    EXPECT_EQ(Notebook()->GetPageCount(), 18u);
    EXPECT_NE(Notebook()->GetPageText(17), last);
}

} // namespace
