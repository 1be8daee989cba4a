// The caret status as the main frame's status bar shows it: a document
// opened in a real frame, its caret moved through the view, the frame's
// wanted texts and, after idle time, the bar's own position field.
#include <gtest/gtest.h>

#include "AppTestKit.h"

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/statusbr.h>

#include <string>

#include "Generated/zvConfig.h"
#include "TestEnv.h"
#include "main.h"
#include "zvDoc.h"
#include "zvDocAsker.h"
#include "zvDocManager.h"
#include "zvTextCtrl.h"
#include "zvView.h"
#include "zvx.h"

namespace {

class QuietAsker : public zvDocAsker {
public:
    int SaveChanges(const wxString& /*name*/, bool /*buttonFlag*/) override { return wxNO; }
    int Message(const wxString& /*text*/, const wxString& /*caption*/, long /*style*/) override { return wxOK; }
};

class StatusBarTest : public zvtest::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        previousAsker_ = zvDocument::SetAsker(&asker_);
    }
    void TearDown() override
    {
        manager_->CloseDocuments(true);
        zvDocument::SetAsker(previousAsker_);
        AppFixture::TearDown();
    }
    zvDocument* Open(const std::string& name, const std::string& bytes)
    {
        const std::string path = dir_.file(name);
        zvtest::WriteFile(path, bytes);
        return manager_->OpenDocumentEx(wxString::FromUTF8(path), 0, 0, wxDOC_SILENT, false, true);
    }
    // What the bar shows in its position field once idle time wrote it.
    wxString ShownPosition(zvMain* frame)
    {
        for (int i = 0; i < 5; ++i) {
            Idle();
            wxTheApp->Yield(true);
        }
        return frame->GetStatusBar()->GetStatusText(StatusTexts::Position);
    }

    QuietAsker asker_;
    zvDocAsker* previousAsker_ = nullptr;
};

TEST_F(StatusBarTest, PositionFieldFollowsTheCaretOfTextAndHexPanes)
{
    zvMain* frame = app_->CreateMainWindow(true);
    ASSERT_NE(nullptr, frame);
    frame->SetSize(0, 0, 1000, 700);
    zvDocument* doc = Open("status.txt", "alpha\nbeta\ngamma\n" + std::string(300, 'z'));
    ASSERT_NE(nullptr, doc);
    zvView* view = doc->GetViews().front();
    ASSERT_NE(nullptr, view);
    ASSERT_NE(nullptr, view->GetActiveTextCtrl());

    view->UpdateCaretStatus();
    EXPECT_EQ("Ln 1, Col 1, C0", frame->GetStatusTexts().text[StatusTexts::Position]);
    EXPECT_EQ("Ln 1, Col 1, C0", ShownPosition(frame));

    view->HandleKeyDown(WXK_DOWN, false, false, 0);
    view->HandleKeyDown(WXK_RIGHT, false, false, 0);
    view->HandleKeyDown(WXK_RIGHT, false, false, 0);
    EXPECT_EQ("Ln 2, Col 3, C0", frame->GetStatusTexts().text[StatusTexts::Position]);
    EXPECT_EQ("Ln 2, Col 3, C0", ShownPosition(frame));

    // The pane shown as hex with its caret on byte 255.
    view->GetPaneData(view->GetActivePane()).hexMode = 1;
    ASSERT_TRUE(view->SetCaretIndex(255));
    view->UpdateCaretStatus();
    EXPECT_EQ("Pos: ffH, 255, C0", frame->GetStatusTexts().text[StatusTexts::Position]);
    EXPECT_EQ("Pos: ffH, 255, C0", ShownPosition(frame));
    view->GetPaneData(view->GetActivePane()).hexMode = 0;
}

} // namespace
