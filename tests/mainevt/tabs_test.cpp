// The parent frame and its document tab notebook: command routing, the
// recently used document windows, tab layouts, sorting, the tab menu,
// double-click close, the tab after a close and replacing a tab's window.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/docview.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Generated/zvConfig.h"
#include "TestEnv.h"
#include "commands/zvCommandIds.h"
#include "zvMDIClientWindow.h"
#include "zvMDIParentFrame.h"
#include "zvTextCtrlWithUndo.h"

namespace {

const int kProbeId = 31999;

// A document and view that note the commands reaching them.
class ProbeDoc : public wxDocument {
public:
    wxDECLARE_DYNAMIC_CLASS(ProbeDoc);
};
wxIMPLEMENT_DYNAMIC_CLASS(ProbeDoc, wxDocument);

class ProbeView : public wxView {
public:
    ProbeView() { Bind(wxEVT_MENU, &ProbeView::OnProbe, this, kProbeId); }
    void OnDraw(wxDC*) override {}
    void OnProbe(wxCommandEvent&) { ++hits; }
    int hits = 0;
    wxDECLARE_DYNAMIC_CLASS(ProbeView);
};
wxIMPLEMENT_DYNAMIC_CLASS(ProbeView, wxView);

class TabsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zvConfig::SetPathsForTesting(wxString::FromUTF8(dir_.file("zvx.conf")));
        manager_ = new wxDocManager();
        frame_ = new zvMDIParentFrame();
        ASSERT_TRUE(frame_->Create(manager_, nullptr, wxID_ANY, "tabs", wxDefaultPosition, wxSize(800, 500)));
        frame_->Show();
        frame_->Bind(wxEVT_MENU, [this](wxCommandEvent&) { ++frameHits_; }, kProbeId);
        Settle();
    }

    void TearDown() override
    {
        frame_->Destroy();
        Settle();
        manager_->CloseDocuments(true);
        delete manager_;
        zvConfig::DeleteInstance();
    }

    static void Settle() { zvtest::SettleWindows(); }

    zvMDIClientWindow* Notebook() const { return frame_->GetDocumentNotebook(); }

    wxAuiMDIChildFrame* AddChild(const wxString& caption)
    {
        return new wxAuiMDIChildFrame(frame_, wxID_ANY, caption);
    }

    std::vector<wxString> Captions() const
    {
        std::vector<wxString> out;
        for (size_t i = 0; i < Notebook()->GetPageCount(); ++i)
            out.push_back(Notebook()->GetPageText(i));
        return out;
    }

    std::vector<wxAuiMDIChildFrame*> Recent() const
    {
        return {frame_->GetRecentChildList().begin(), frame_->GetRecentChildList().end()};
    }

    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame_);
        frame_->ProcessEvent(event);
    }

    static void Set(const wxString& key, const wxString& value)
    {
        zvConfig::Get()->WriteValue("Settings", key, value, false);
    }

    void Key(wxEventType type, int code, bool ctrl)
    {
        wxKeyEvent event(type);
        event.m_keyCode = code;
        event.SetControlDown(ctrl);
        frame_->TrackTabSwitchKeys(event);
    }

    zvtest::TempDir dir_;
    wxDocManager* manager_ = nullptr;
    zvMDIParentFrame* frame_ = nullptr;
    int frameHits_ = 0;
};

// ---- routing -----------------------------------------------------------------

TEST_F(TabsTest, CommandReachesTheCurrentViewBeforeTheFrameTable)
{
    auto* doc = new ProbeDoc();
    manager_->AddDocument(doc);
    auto* view = new ProbeView();
    view->SetDocument(doc);
    manager_->ActivateView(view, true);

    Command(kProbeId);
    EXPECT_EQ(view->hits, 1);
    EXPECT_EQ(frameHits_, 0);

    // Without a view that takes it the frame's own handler gets it.
    manager_->ActivateView(view, false);
    view->Unbind(wxEVT_MENU, &ProbeView::OnProbe, view, kProbeId);
    Command(kProbeId);
    EXPECT_EQ(frameHits_, 1);
}

TEST_F(TabsTest, FocusedFieldsKeepTheirCommands)
{
    auto* doc = new ProbeDoc();
    manager_->AddDocument(doc);
    auto* view = new ProbeView();
    view->SetDocument(doc);
    manager_->ActivateView(view, true);

    auto* child = AddChild("field");
    auto* field = new zvTextCtrlWithUndo(child, wxID_ANY);
    auto* plain = new wxTextCtrl(child, wxID_ANY, "", wxPoint(0, 40));
    Settle();
    field->SetFocus();
    Settle();
    if (wxWindow::FindFocus() != field)
        GTEST_SKIP() << "the display gives no keyboard focus";

    field->AppendText("ab");
    field->AppendText("c");
    ASSERT_EQ(field->GetValue(), "abc");
    Command(wxID_UNDO);
    EXPECT_EQ(field->GetValue(), "ab");
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(field->GetValue(), "");
    Command(ID_EDIT_REDO);
    EXPECT_EQ(field->GetValue(), "ab");

    // A text field: the document manager is not offered the command.
    plain->SetFocus();
    Settle();
    if (wxWindow::FindFocus() != plain)
        GTEST_SKIP() << "the display did not move the keyboard focus";
    Command(kProbeId);
    EXPECT_EQ(view->hits, 0);
    EXPECT_EQ(frameHits_, 1);
}

// ---- recently used documents -----------------------------------------------------

TEST_F(TabsTest, CyclingStepsBackWithoutReorderingUntilCtrlIsReleased)
{
    auto* a = AddChild("A");
    auto* b = AddChild("B");
    auto* c = AddChild("C");
    Settle();
    ASSERT_EQ(Notebook()->GetSelection(), 2);
    ASSERT_EQ(Recent(), (std::vector<wxAuiMDIChildFrame*>{a, b, c}));
    EXPECT_EQ(frame_->GetCycleCursor(), c);

    Key(wxEVT_KEY_DOWN, WXK_CONTROL, true);
    Command(ID_PREVACTIVEDOCUMENT);
    EXPECT_EQ(Notebook()->GetPage(Notebook()->GetSelection()), b);
    Command(ID_PREVACTIVEDOCUMENT);
    EXPECT_EQ(Notebook()->GetPage(Notebook()->GetSelection()), a);
    EXPECT_EQ(Recent(), (std::vector<wxAuiMDIChildFrame*>{a, b, c}));
    // A Tab release with Ctrl still down changes nothing.
    Key(wxEVT_KEY_UP, WXK_TAB, true);
    EXPECT_EQ(Recent(), (std::vector<wxAuiMDIChildFrame*>{a, b, c}));
    Command(ID_PREVACTIVEDOCUMENT);  // wraps around
    EXPECT_EQ(Notebook()->GetPage(Notebook()->GetSelection()), c);
    Command(ID_NEXTACTIVEDOCUMENT);
    EXPECT_EQ(Notebook()->GetPage(Notebook()->GetSelection()), a);

    Key(wxEVT_KEY_UP, WXK_CONTROL, false);
    EXPECT_EQ(Recent(), (std::vector<wxAuiMDIChildFrame*>{b, c, a}));
    EXPECT_EQ(frame_->GetCycleCursor(), a);

    // An ordinary tab change makes that document the newest.
    Notebook()->SetSelection(1);
    EXPECT_EQ(Recent(), (std::vector<wxAuiMDIChildFrame*>{c, a, b}));
}

TEST_F(TabsTest, ClosedWindowsLeaveTheListAndANullCursorStartsAgain)
{
    auto* a = AddChild("A");
    auto* b = AddChild("B");
    auto* c = AddChild("C");
    Settle();
    ASSERT_EQ(frame_->GetCycleCursor(), c);
    frame_->RemoveFromRecentList(c);
    EXPECT_EQ(frame_->GetCycleCursor(), nullptr);
    // From a null cursor "next" starts at the first entry and goes on to b.
    Command(ID_NEXTACTIVEDOCUMENT);
    EXPECT_EQ(Notebook()->GetPage(Notebook()->GetSelection()), b);
    EXPECT_EQ(Recent(), (std::vector<wxAuiMDIChildFrame*>{a, b}));

    // A destroyed window leaves the list by itself.
    frame_->AddToRecentList(c);
    a->Destroy();
    Settle();
    const auto recent = Recent();
    EXPECT_EQ(recent.size(), 2u);
    EXPECT_EQ(std::count(recent.begin(), recent.end(), a), 0);
}

TEST_F(TabsTest, OneDocumentCyclesToItselfAndTheCommandsAreDisabled)
{
    auto* a = AddChild("A");
    Settle();
    Command(ID_NEXTACTIVEDOCUMENT);
    Command(ID_PREVACTIVEDOCUMENT);
    EXPECT_EQ(Notebook()->GetPage(Notebook()->GetSelection()), a);

    auto enabled = [this](int id) {
        wxUpdateUIEvent event(id);
        event.SetEventObject(frame_);
        frame_->ProcessEvent(event);
        return event.GetEnabled();
    };
    manager_->AddDocument(new ProbeDoc());
    EXPECT_FALSE(enabled(ID_NEXTACTIVEDOCUMENT));
    manager_->AddDocument(new ProbeDoc());
    for (int id : {ID_NEXTACTIVEDOCUMENT, ID_PREVACTIVEDOCUMENT, ID_NEXTWINDOW, ID_PREVWINDOW})
        EXPECT_TRUE(enabled(id)) << id;
}

// ---- layout ------------------------------------------------------------------

TEST(TabStyleWord, LayoutsAndPlacement)
{
    const struct {
        int rowState, orientation;
        long word;
    } cases[] = {
        {0, 0, 0xB131}, {1, 0, 0xB371}, {2, 0, 0xF031}, {7, 0, 0xB131},
        {-1, 0, 0xB131}, {0, 1, 0xB138}, {2, 1, 0xF038}, {0, 5, 0xB131},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zvMDIParentFrame::ComputeTabStyleWord(c.rowState, c.orientation), c.word)
            << c.rowState << "/" << c.orientation;
}

TEST_F(TabsTest, LayoutCommandsStoreTheSettingAndRestyleTheNotebook)
{
    EXPECT_EQ(Notebook()->GetTabStyleWord(), 0xB131);

    Command(ID_FILETABS_MULTIPLE_LINE);
    EXPECT_EQ(zvConfig::Get()->ReadValue("Settings", "FileTabsRowState", "", false), "2");
    EXPECT_EQ(Notebook()->GetTabStyleWord(), 0xF031);
    // The library's notebook gets neither this notebook's options nor the
    // buttons that wrapping rows drop.
    const long effective = Notebook()->GetWindowStyleFlag();
    EXPECT_EQ(effective & (0x4000 | 0x8000 | wxAUI_NB_SCROLL_BUTTONS | wxAUI_NB_WINDOWLIST_BUTTON), 0);
    EXPECT_TRUE(effective & wxAUI_NB_TAB_MOVE);

    Command(ID_FILETABS_SINGLE_DROPDOWN_LINE);
    EXPECT_TRUE(Notebook()->GetWindowStyleFlag() & wxAUI_NB_WINDOWLIST_BUTTON);

    Set("FileTabsOrientation", "5");
    Command(ID_FILETABS_TOPBOTTOMTOGGLE);
    EXPECT_EQ(zvConfig::Get()->ReadValue("Settings", "FileTabsOrientation", "", false), "1");
    EXPECT_TRUE(Notebook()->GetWindowStyleFlag() & wxAUI_NB_BOTTOM);
    Command(ID_FILETABS_TOPBOTTOMTOGGLE);
    EXPECT_EQ(zvConfig::Get()->ReadValue("Settings", "FileTabsOrientation", "", false), "0");
    EXPECT_TRUE(Notebook()->GetWindowStyleFlag() & wxAUI_NB_TOP);
}

TEST_F(TabsTest, TabMenuChecksTheStoredLayout)
{
    const struct {
        const char* rowState;
        const char* orientation;
        int checked;
        bool bottom;
    } cases[] = {
        {"7", "0", ID_FILETABS_SINGLE_SCROLLABLE_LINE, false},
        {"1", "1", ID_FILETABS_SINGLE_DROPDOWN_LINE, true},
        {"2", "5", ID_FILETABS_MULTIPLE_LINE, false},
    };
    for (const auto& c : cases) {
        Set("FileTabsRowState", c.rowState);
        Set("FileTabsOrientation", c.orientation);
        std::unique_ptr<wxMenu> menu(frame_->CreateTabMenu(-1));
        EXPECT_TRUE(menu->IsChecked(c.checked)) << c.rowState;
        EXPECT_EQ(menu->IsChecked(ID_FILETABS_TOPBOTTOMTOGGLE), c.bottom) << c.orientation;
        EXPECT_NE(menu->FindItem(ID_FILETABS_SORT_FILE_TABS), nullptr);
        EXPECT_NE(menu->FindItem(20495), nullptr);
    }
}

TEST_F(TabsTest, RightClickedTabBecomesCurrentBeforeItsMenu)
{
    auto* a = AddChild("A");
    AddChild("B");
    Settle();
    std::unique_ptr<wxMenu> menu(frame_->CreateTabMenu(0));
    EXPECT_EQ(Notebook()->GetPage(Notebook()->GetSelection()), a);
}

// ---- sorting ------------------------------------------------------------------

TEST_F(TabsTest, SortingOrdersByCaptionKeepsEqualOnesAndTheCurrentTab)
{
    AddChild("b.txt");
    auto* upper = AddChild("A.txt");
    AddChild("a.TXT");
    Settle();
    Notebook()->SetSelection(1);
    const auto recentBefore = Recent();

    Command(ID_FILETABS_SORT_FILE_TABS);
    EXPECT_EQ(Captions(), (std::vector<wxString>{"A.txt", "a.TXT", "b.txt"}));
    EXPECT_EQ(Notebook()->GetPage(Notebook()->GetSelection()), upper);
    EXPECT_EQ(Recent(), recentBefore);
}

// ---- double click --------------------------------------------------------------

TEST_F(TabsTest, DoubleClickOnATabClosesItOnlyWhenTheSettingIsOn)
{
    AddChild("A");
    AddChild("B");
    AddChild("C");
    Settle();
    wxAuiTabCtrl* row = nullptr;
    int tab = -1;
    ASSERT_TRUE(Notebook()->FindTab(Notebook()->GetPage(1), &row, &tab));
    ASSERT_EQ(tab, 1);
    // A point on the second tab, found the way the row finds it. The row
    // places its tabs when it paints, which a loaded display may delay.
    const int middle = row->GetClientSize().y / 2;
    wxPoint onTab(-1, middle);
    for (int attempt = 0; attempt < 200 && onTab.x < 0; ++attempt) {
        row->Refresh();
        row->Update();
        Settle();
        for (int x = 0; x < row->GetClientSize().x && onTab.x < 0; ++x) {
            wxWindow* hit = nullptr;
            if (row->TabHitTest(x, middle, &hit) && hit == Notebook()->GetPage(1))
                onTab.x = x + 5;
        }
        if (onTab.x < 0)
            wxMilliSleep(10);
    }
    ASSERT_GE(onTab.x, 0) << "the tab row was not laid out";

    std::vector<int> reported;
    Notebook()->Bind(zvEVT_AUINOTEBOOK_TAB_DCLICK, [&](wxAuiNotebookEvent& e) {
        reported.push_back(e.GetSelection());
        e.Skip();
    });
    bool background = false;
    Notebook()->Bind(wxEVT_AUINOTEBOOK_BG_DCLICK, [&](wxAuiNotebookEvent& e) {
        background = true;
        e.Skip();
    });
    auto doubleClick = [&](wxPoint at) {
        wxMouseEvent event(wxEVT_LEFT_DCLICK);
        event.m_x = at.x;
        event.m_y = at.y;
        event.SetEventObject(row);
        row->GetEventHandler()->ProcessEvent(event);
        Settle();
    };

    doubleClick(onTab);
    EXPECT_EQ(reported, std::vector<int>{1});
    EXPECT_EQ(Captions(), (std::vector<wxString>{"A", "B", "C"}));

    Set("DblClick Close Tab", "true");
    doubleClick(onTab);
    EXPECT_EQ(Captions(), (std::vector<wxString>{"A", "C"}));

    // The empty part of the row stays the library's background double click.
    doubleClick(wxPoint(row->GetClientSize().x - 2, middle));
    EXPECT_TRUE(background);
    EXPECT_EQ(Captions(), (std::vector<wxString>{"A", "C"}));
}

// ---- the tab after a close ------------------------------------------------------

TEST_F(TabsTest, LeftAfterCloseSelectsTheTabLeftOfTheClosedOne)
{
    const struct {
        bool left;
        int current, closed;
        wxString expected;
    } cases[] = {
        {true, 2, 2, "1"},   // the current tab: its left neighbour
        {true, 1, 3, "2"},   // another tab: still the one left of it
        {true, 2, 0, "2"},   // the first tab: the library's choice
        {false, 2, 2, "3"},  // off: the tab that took its place
    };
    for (const auto& c : cases) {
        Set("LeftAfterClose", c.left ? "true" : "false");
        std::vector<wxAuiMDIChildFrame*> children;
        for (const char* caption : {"0", "1", "2", "3"})
            children.push_back(AddChild(caption));
        Settle();
        Notebook()->SetSelection(c.current);
        children[c.closed]->Destroy();
        Settle();
        EXPECT_EQ(Notebook()->GetPageText(Notebook()->GetSelection()), c.expected)
            << c.left << " " << c.current << " " << c.closed;
        EXPECT_EQ(Notebook()->GetRemovedPageIndex(), -1);
        while (Notebook()->GetPageCount())
            static_cast<wxAuiMDIChildFrame*>(Notebook()->GetPage(0))->Destroy();
        Settle();
    }
}

// ---- another window in a tab ------------------------------------------------------

TEST_F(TabsTest, ReplacedWindowTakesTheTabsPlaceAndCaption)
{
    Set("LeftAfterClose", "true");
    AddChild("x.txt");
    auto* old = AddChild("remote.txt");
    AddChild("z.txt");
    Settle();
    Notebook()->SetSelection(1);

    auto* replacement = new wxAuiMDIChildFrame(frame_, wxID_ANY, "new", wxDefaultPosition, wxDefaultSize,
                                               wxMINIMIZE);
    ASSERT_TRUE(Notebook()->DetachPageWindow(replacement));
    EXPECT_EQ(Notebook()->GetPageCount(), 3u);
    EXPECT_EQ(replacement->GetParent(), Notebook());
    EXPECT_FALSE(replacement->IsShown());

    ASSERT_TRUE(frame_->ReplaceDocumentWindow(old, replacement));
    EXPECT_EQ(Captions(), (std::vector<wxString>{"x.txt", "remote.txt", "z.txt"}));
    EXPECT_EQ(Notebook()->GetPage(1), replacement);
    EXPECT_EQ(Notebook()->FindPage(old), wxNOT_FOUND);
    EXPECT_EQ(Notebook()->GetSelection(), 1);
    EXPECT_FALSE(frame_->ReplaceDocumentWindow(old, replacement));
    old->Destroy();
    Settle();
    EXPECT_EQ(Notebook()->GetPageCount(), 3u);
}

}  // namespace
