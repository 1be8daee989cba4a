// Document windows: a document opened through its template becomes a tab
// with one pane; the panes split both ways and unsplit keeping the active
// one; the notification bar shows, hides and answers; closing asks first.
#include <wx/defs.h>

#include <wx/artprov.h>
#include <wx/aui/tabmdi.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/button.h>
#include <wx/docview.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "../support/TestEnv.h"
#include "../support/ViewTestKit.h"
#include "Generated/zvConfig.h"
#include "zvDoc.h"
#include "zvDocManager.h"
#include "zvMDIChildFrame.h"
#include "zvMDIChildNotification.h"
#include "zvSplitterWindow.h"
#include "zvTextCtrl.h"
#include "zvView.h"

namespace {

wxString W(const std::string& s) { return wxString::FromUTF8(s); }

// Answers the save question as told and counts it.
class SaveAsker : public zvtest::RecordingAsker {
public:
    int SaveChanges(const wxString& name, bool) override
    {
        questions.push_back(name);
        return answer;
    }
    int answer = wxCANCEL;
    std::vector<wxString> questions;
};

// Receives the notification answers.
class AnswerSink : public wxEvtHandler {
public:
    AnswerSink() { Bind(zvEVT_NOTIFICATION_BUTTON, &AnswerSink::OnAnswer, this); }
    void OnAnswer(wxCommandEvent& event) { answers.emplace_back(event.GetId(), event.GetInt()); }
    std::vector<std::pair<int, int>> answers;
};

class ChildFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = zvtest::BeginViewTest(dir_.file("zvx.conf"), &asker_);
        parent_ = new wxAuiMDIParentFrame(nullptr, wxID_ANY, "documents", wxDefaultPosition, wxSize(800, 600));
        parent_->Show();
        wxTheApp->SetTopWindow(parent_);
        manager_ = new zvDocManager();
        new wxDocTemplate(manager_, "All Files", "*", "", "", "Text Document", "Text View", wxCLASSINFO(zvDocument),
                          wxCLASSINFO(zvView), wxTEMPLATE_VISIBLE);
    }

    void TearDown() override
    {
        asker_.answer = wxNO;
        manager_->CloseDocuments(true);
        Idle();
        parent_->Destroy();
        Idle();
        delete manager_;
        zvtest::EndViewTest(previous_);
    }

    void Idle()
    {
        for (int i = 0; i < 3; ++i) {
            wxTheApp->ProcessPendingEvents();
            wxTheApp->ProcessIdle();
            wxTheApp->Yield(true);
        }
    }

    zvDocument* Open(const std::string& name, const std::string& text)
    {
        const std::string path = dir_.file(name);
        zvtest::WriteFile(path, text);
        wxDocument* doc = manager_->OpenDocumentEx(W(path), 0, 0, wxDOC_SILENT, false, true);
        Idle();
        return dynamic_cast<zvDocument*>(doc);
    }

    static zvView* ViewOf(zvDocument* doc) { return doc->GetViews().empty() ? nullptr : doc->GetViews().front(); }

    static std::wstring Loaded(zvView* view, int pane)
    {
        std::vector<wchar_t> text;
        view->GetLoadedTextForPane(pane, text);
        return std::wstring(text.begin(), text.end());
    }

    zvtest::ScopedHome home_;
    zvtest::TempDir dir_;
    SaveAsker asker_;
    zvDocAsker* previous_ = nullptr;
    wxAuiMDIParentFrame* parent_ = nullptr;
    zvDocManager* manager_ = nullptr;
};

TEST_F(ChildFrameTest, OpenedDocumentIsATabWithOnePaneInTheSplitter)
{
    zvDocument* doc = Open("a.txt", "alpha\nbeta\n");
    ASSERT_NE(doc, nullptr);
    zvView* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    zvMDIChildFrame* window = view->GetFrame();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetView(), view);
    EXPECT_EQ(window->GetDocument(), doc);
    EXPECT_EQ(window->GetMDIParentFrame(), parent_);
    ASSERT_EQ(parent_->GetClientWindow()->GetPageCount(), 1u);
    EXPECT_EQ(parent_->GetClientWindow()->GetPage(0), window);
    EXPECT_EQ(parent_->GetActiveChild(), window);

    zvSplitterWindow* splitter = window->GetSplitter();
    ASSERT_NE(splitter, nullptr);
    EXPECT_FALSE(splitter->IsSplit());
    EXPECT_EQ(splitter->GetWindow1(), view->GetTextCtrl(0));
    EXPECT_EQ(view->GetTextCtrl(1), nullptr);

    // A second document is a second tab and the current one.
    zvDocument* other = Open("b.txt", "second\n");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(parent_->GetClientWindow()->GetPageCount(), 2u);
    EXPECT_EQ(parent_->GetActiveChild(), ViewOf(other)->GetFrame());
}

TEST_F(ChildFrameTest, SplitBothWaysShowsOneDocumentAndUnsplitKeepsTheActivePane)
{
    zvDocument* doc = Open("s.txt", "one\ntwo\nthree\n");
    ASSERT_NE(doc, nullptr);
    zvView* view = ViewOf(doc);
    zvMDIChildFrame* window = view->GetFrame();
    zvSplitterWindow* splitter = window->GetSplitter();

    struct Case {
        int mode;
        wxSplitMode expected;
    };
    for (const Case& c : {Case{1, wxSPLIT_HORIZONTAL}, Case{2, wxSPLIT_VERTICAL}}) {
        SCOPED_TRACE(c.mode);
        window->Split(c.mode);
        ASSERT_TRUE(splitter->IsSplit());
        EXPECT_EQ(splitter->GetSplitMode(), c.expected);
        EXPECT_EQ(view->GetSplitMode(), c.mode);
        zvTextCtrl* first = view->GetTextCtrl(0);
        zvTextCtrl* second = view->GetTextCtrl(1);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(splitter->GetWindow1(), first);
        EXPECT_EQ(splitter->GetWindow2(), second);
        EXPECT_EQ(Loaded(view, 1), L"one\ntwo\nthree\n");

        // The same command again: back to one pane, the active one kept.
        zvTextCtrl* active = view->GetActiveTextCtrl();
        window->Split(c.mode);
        EXPECT_FALSE(splitter->IsSplit());
        EXPECT_FALSE(view->IsSplit());
        EXPECT_EQ(view->GetTextCtrl(0), active);
        EXPECT_EQ(splitter->GetWindow1(), active);
        EXPECT_EQ(view->GetTextCtrl(1), nullptr);
        EXPECT_EQ(view->GetActivePane(), 0);
    }
}

TEST_F(ChildFrameTest, EditInOnePaneShowsInTheOtherAfterWriteBack)
{
    zvDocument* doc = Open("e.txt", "first line\nsecond line\n");
    ASSERT_NE(doc, nullptr);
    zvView* view = ViewOf(doc);
    zvMDIChildFrame* window = view->GetFrame();
    window->Split(1);
    ASSERT_TRUE(view->IsSplit());

    ASSERT_TRUE(view->SetActivePane(0));
    view->GotoLineForPane(0, 0);
    EXPECT_EQ(1, view->TypeAtCarets('X', false));
    ASSERT_TRUE(view->WriteBackPane(0));
    // The other pane reads the working file again.
    view->ScrollToPositionForPane(1, 0, 0, 1);
    EXPECT_EQ(Loaded(view, 1).substr(0, 11), L"Xfirst line");
}

TEST_F(ChildFrameTest, UnsplitKeepsTheActivePaneWhicheverItIs)
{
    zvDocument* doc = Open("k.txt", "keep\n");
    ASSERT_NE(doc, nullptr);
    zvView* view = ViewOf(doc);
    zvMDIChildFrame* window = view->GetFrame();
    zvSplitterWindow* splitter = window->GetSplitter();
    window->Split(1);
    ASSERT_TRUE(view->IsSplit());
    zvTextCtrl* second = view->GetTextCtrl(1);
    ASSERT_TRUE(view->SetActivePane(1));

    // A double click on the sash removes the pane that is not active.
    EXPECT_TRUE(splitter->UnsplitKeepActive());
    EXPECT_FALSE(view->IsSplit());
    EXPECT_EQ(view->GetTextCtrl(0), second);
    EXPECT_EQ(view->GetActiveTextCtrl(), second);
    EXPECT_EQ(splitter->GetWindow1(), second);

    // The other command while split re-splits with the active pane first.
    window->Split(2);
    ASSERT_TRUE(view->IsSplit());
    ASSERT_TRUE(view->SetActivePane(1));
    zvTextCtrl* nowActive = view->GetTextCtrl(1);
    window->Split(1);
    ASSERT_TRUE(splitter->IsSplit());
    EXPECT_EQ(splitter->GetSplitMode(), wxSPLIT_HORIZONTAL);
    EXPECT_EQ(splitter->GetWindow1(), nowActive);
}

TEST_F(ChildFrameTest, NotificationBarShowsHidesAndAnswersWithTheButton)
{
    zvDocument* doc = Open("n.txt", "note\n");
    ASSERT_NE(doc, nullptr);
    zvMDIChildFrame* window = ViewOf(doc)->GetFrame();
    AnswerSink sink;

    window->ShowNotification("The file, ", "/some/path", ", has been deleted.", "Keep it?", zvNOTE_BUTTONS_YES_NO,
                             zvNOTE_ICON_ERROR, 10001, &sink);
    zvMDIChildNotification* bar = window->GetNotification();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(window->HasNotificationBar());
    EXPECT_TRUE(parent_->GetClientWindow()->GetPageBitmap(0).IsOk()) << "the error icon on the tab";
    // Above the splitter.
    EXPECT_EQ(window->GetSizer()->GetItem(size_t(0))->GetWindow(), bar);

    // A second request while one is shown changes nothing.
    window->ShowNotification("other", "", zvNOTE_BUTTONS_CANCEL, zvNOTE_ICON_NONE, 10002, &sink);
    EXPECT_EQ(window->GetNotification(), bar);

    // The bar's No button answers with the bar's id.
    wxButton* no = dynamic_cast<wxButton*>(bar->FindWindow(wxID_NO));
    ASSERT_NE(no, nullptr);
    wxButton* yes = dynamic_cast<wxButton*>(bar->FindWindow(wxID_YES));
    ASSERT_NE(yes, nullptr);
    EXPECT_EQ(no->GetSize().x, yes->GetSize().x);
    wxCommandEvent click(wxEVT_BUTTON, wxID_NO);
    click.SetEventObject(no);
    no->GetEventHandler()->ProcessEvent(click);
    Idle();
    ASSERT_EQ(sink.answers.size(), 1u);
    EXPECT_EQ(sink.answers[0], std::make_pair(10001, int(wxID_NO)));

    // A button outside the bar passes by.
    wxButton* outside = new wxButton(window, wxID_YES, "outside");
    wxCommandEvent other(wxEVT_BUTTON, wxID_YES);
    other.SetEventObject(outside);
    outside->GetEventHandler()->ProcessEvent(other);
    Idle();
    EXPECT_EQ(sink.answers.size(), 1u);
    outside->Destroy();

    EXPECT_TRUE(window->HideNotification());
    EXPECT_EQ(window->GetNotification(), nullptr);
    EXPECT_FALSE(parent_->GetClientWindow()->GetPageBitmap(0).IsOk());
    EXPECT_FALSE(window->HideNotification());
}

TEST(NotificationBar, ButtonSetsAndIcons)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bar");
    struct Case {
        int buttons;
        std::vector<int> ids;
        int icon;
        bool hasIcon;
    };
    const std::vector<Case> cases = {
        {1, {wxID_OK, wxID_CANCEL}, 0, false},
        {2, {wxID_YES, wxID_NO}, 64, true},
        {4, {wxID_YES, wxID_NO, wxID_CANCEL}, 8, true},
        {8, {wxID_CANCEL}, 128, true},
        {0, {}, 16, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttons);
        zvMDIChildNotification* bar = new zvMDIChildNotification(frame);
        bar->CreateControls("p", "m", "s", "message", c.buttons, c.icon);
        std::vector<int> ids;
        for (wxWindow* child : bar->GetChildren()) {
            if (dynamic_cast<wxButton*>(child))
                ids.push_back(child->GetId());
        }
        std::sort(ids.begin(), ids.end());
        std::vector<int> expected = c.ids;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(ids, expected);
        EXPECT_EQ(bar->FindWindow(wxID_STATIC) != nullptr, c.hasIcon);
        bar->Destroy();
    }
    EXPECT_EQ(zvNotificationArtId(8), wxString(wxART_INFORMATION));
    EXPECT_EQ(zvNotificationArtId(32), wxString(wxART_ERROR));
    EXPECT_TRUE(zvNotificationArtId(0).empty());
    frame->Destroy();
}

TEST(ThreeTextPanel, ShortensOnlyTheMiddle)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "line");
    zvThreeTextPanel* line =
        new zvThreeTextPanel(frame, "The file, ", "/a/rather/long/path/to/some/file.txt", ", changed.", frame->GetFont());
    wxClientDC dc(line->GetText());
    dc.SetFont(line->GetText()->GetFont());
    const auto width = [&](const wxString& s) { return dc.GetTextExtent(s).x; };
    const int whole = width("The file, ") + width("/a/rather/long/path/to/some/file.txt") + width(", changed.") +
                      width("X");
    EXPECT_EQ(line->ComposeLine(whole), "The file, /a/rather/long/path/to/some/file.txt, changed.");
    const wxString shorter = line->ComposeLine(whole - 1);
    EXPECT_NE(shorter, "The file, /a/rather/long/path/to/some/file.txt, changed.");
    EXPECT_TRUE(shorter.StartsWith("The file, "));
    EXPECT_TRUE(shorter.EndsWith(", changed."));
    EXPECT_NE(shorter.Find("..."), wxNOT_FOUND);
    // No room for more than the ellipsis: prefix, "..." and suffix.
    EXPECT_EQ(line->ComposeLine(width("The file, ") + width(", changed.") + width("X") + width("...")),
              "The file, ..., changed.");
    EXPECT_EQ(line->ComposeLine(10), "The file, ..., changed.");
    frame->Destroy();
}

TEST_F(ChildFrameTest, ClosingAModifiedDocumentAsksAndCancelKeepsTheWindow)
{
    zvDocument* doc = Open("c.txt", "close me\n");
    ASSERT_NE(doc, nullptr);
    zvView* view = ViewOf(doc);
    zvMDIChildFrame* window = view->GetFrame();
    EXPECT_EQ(1, view->TypeAtCarets('Y', false));
    ASSERT_TRUE(view->WriteBackPane(0));
    doc->Modify(true);

    asker_.answer = wxCANCEL;
    EXPECT_FALSE(window->Close(false));
    Idle();
    EXPECT_EQ(asker_.questions.size(), 1u);
    EXPECT_EQ(view->GetFrame(), window);
    EXPECT_EQ(parent_->GetClientWindow()->GetPageCount(), 1u);

    asker_.answer = wxNO;
    EXPECT_TRUE(window->Close(false));
    Idle();
    EXPECT_EQ(asker_.questions.size(), 2u);
    EXPECT_TRUE(manager_->GetDocuments().empty());
    EXPECT_EQ(parent_->GetClientWindow()->GetPageCount(), 0u);
    EXPECT_EQ(zvtest::ReadFile(dir_.file("c.txt")), "close me\n");
}

}  // namespace
