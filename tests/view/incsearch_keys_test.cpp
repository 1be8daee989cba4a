// Incremental search driven by real keys through the display server: a
// document in a shown main frame, the search started by its command, then
// typed characters select the match at once and the status bar shows the
// text; Backspace shortens it and Return ends it without a line break.
#include <gtest/gtest.h>

#include "AppTestKit.h"

#include <wx/app.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <string>
#include <vector>

#include "ScreenShot.h"
#include "TestEnv.h"
#include "commands/zvCommandIds.h"
#include "main.h"
#include "zvDoc.h"
#include "zvDocAsker.h"
#include "zvTextCtrl.h"
#include "zvView.h"

namespace {

class QuietAsker : public zvDocAsker {
public:
    int SaveChanges(const wxString&, bool) override { return wxNO; }
    int Message(const wxString&, const wxString&, long) override { return wxOK; }
};

class IncSearchKeys : public zvtest::FrameFixture<QuietAsker> {
protected:
    void Pause(int rounds)
    {
        for (int i = 0; i < rounds; ++i) {
            Idle();
            wxTheApp->Yield(true);
            wxMilliSleep(20);
        }
    }
};

TEST_F(IncSearchKeys, TypedKeysSelectTheMatchAsTheyCome)
{
    std::string text = "first line\n";
    for (int i = 0; i < 40; ++i)
        text += "filler " + std::to_string(i) + "\n";
    text += "the needle here\nneedless\n";
    const std::string path = dir_.file("haystack.txt");
    zvtest::WriteFile(path, text);
    auto* doc = static_cast<zvDocument*>(
        manager_->OpenDocumentEx(wxString::FromUTF8(path), 0, 0, wxDOC_SILENT, false, true));
    ASSERT_NE(nullptr, doc);
    zvView* view = doc->GetViews().front();
    zvTextCtrl* ctrl = view->GetActiveTextCtrl();
    ASSERT_NE(nullptr, ctrl);
    frame_->Show();
    zvtest::SettleWindows();

    // Keys go to the window under the pointer (no window manager).
    wxUIActionSimulator sim;
    const wxRect area = ctrl->GetScreenRect();
    ASSERT_TRUE(sim.MouseMove(area.GetLeft() + area.GetWidth() / 2, area.GetTop() + 10));
    ASSERT_TRUE(sim.MouseClick());
    Pause(10);
    if (wxWindow::FindFocus() != ctrl)
        ctrl->SetFocus();
    Pause(5);
    view->SetSelection(0, 0, true, true, false, false, false);

    wxCommandEvent start(wxEVT_MENU, ID_INCREMENTAL_SEARCH);
    view->ProcessEvent(start);
    ASSERT_TRUE(view->IsIncrementalSearchActive());

    const int64_t needle = int64_t(text.find("needle"));
    for (char c : std::string("need")) {
        ASSERT_TRUE(sim.Char(c));
        Pause(3);
    }
    zvtest::PumpUntil([view] { return view->GetSelectionEnd(0) - view->GetSelectionStart(0) == 4; });
    EXPECT_EQ(needle, view->GetSelectionStart(0));
    EXPECT_EQ(needle + 4, view->GetSelectionEnd(0));
    EXPECT_EQ("Incremental Search: need", frame_->GetStatusTexts().text[StatusTexts::Message]);
    Pause(5);
    zvtest::SaveScreen("incremental_search_need");

    // "needles" first matches in "needless"; a "z" after it matches nowhere
    // and is dropped; Backspace searches "needle" again from the start.
    for (char c : std::string("lesz")) {
        ASSERT_TRUE(sim.Char(c));
        Pause(3);
    }
    Pause(5);
    const int64_t needless = int64_t(text.find("needless"));
    EXPECT_EQ(needless, view->GetSelectionStart(0));
    EXPECT_EQ(needless + 7, view->GetSelectionEnd(0));
    EXPECT_EQ("Incremental Search: needles", frame_->GetStatusTexts().text[StatusTexts::Message]);
    ASSERT_TRUE(sim.Char(WXK_BACK));
    Pause(5);
    EXPECT_EQ(needle, view->GetSelectionStart(0));
    EXPECT_EQ(needle + 6, view->GetSelectionEnd(0));

    // Return ends the search and types nothing.
    ASSERT_TRUE(sim.Char(WXK_RETURN));
    Pause(5);
    EXPECT_FALSE(view->IsIncrementalSearchActive());
    EXPECT_EQ("For Help, press F1", frame_->GetStatusTexts().text[StatusTexts::Message]);
    std::vector<wchar_t> now;
    view->GetTextRange(now, 0, view->GetDocumentLength());
    EXPECT_EQ(text, std::string(wxString(now.data(), now.size()).utf8_str()));
    EXPECT_FALSE(doc->IsModified());
}

}  // namespace
