// Files changed, deleted or replaced outside the program while their
// document is open in a real main frame: the check that runs when a pane
// takes the focus raises the document window's notification bar, its Yes
// reloads, and a document with unsaved edits is never reloaded without a
// question.
#include <gtest/gtest.h>

#include "AppTestKit.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/docview.h>
#include <wx/filename.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <utime.h>
#include <vector>

#include "Generated/zvConfig.h"
#include "ScreenShot.h"
#include "TestEnv.h"
#include "main.h"
#include "zvDoc.h"
#include "zvDocAsker.h"
#include "zvDocManager.h"
#include "zvMDIChildFrame.h"
#include "zvMDIChildNotification.h"
#include "zvTextCtrl.h"
#include "zvView.h"
#include "zvx.h"

namespace {

using CountingAsker = zvtest::RecordingAsker<wxNO>;

class OutsideChangesTest : public zvtest::FrameFixture<CountingAsker> {
protected:
    zvView* Open(const std::string& bytes)
    {
        path_ = dir_.file("watched.txt");
        zvtest::WriteFile(path_, bytes);
        doc_ = static_cast<zvDocument*>(
            manager_->OpenDocumentEx(wxString::FromUTF8(path_), 0, 0, wxDOC_SILENT, false, true));
        if (!doc_ || doc_->GetViews().empty())
            return nullptr;
        view_ = static_cast<zvView*>(doc_->GetViews().front());
        return view_;
    }
    // Another program writes the file: new bytes and a later time.
    void ChangeOnDisk(const std::string& bytes)
    {
        zvtest::WriteFile(path_, bytes);
        struct utimbuf times {};
        times.actime = times.modtime = time(nullptr) + 100 + ++changes_;
        ::utime(path_.c_str(), &times);
    }
    // The pane takes the keyboard focus, as a click or a window switch gives it.
    void FocusPane()
    {
        zvTextCtrl* ctrl = view_->GetActiveTextCtrl();
        wxFocusEvent focus(wxEVT_SET_FOCUS, ctrl->GetId());
        focus.SetEventObject(ctrl);
        ctrl->ProcessWindowEvent(focus);
        Idle();
    }
    zvMDIChildNotification* Bar() { return view_->GetChildFrame()->GetNotification(); }
    // Presses a button of the bar.
    void Press(int button)
    {
        ASSERT_NE(nullptr, Bar());
        wxWindow* window = Bar()->FindWindow(button);
        ASSERT_NE(nullptr, window);
        wxCommandEvent click(wxEVT_BUTTON, button);
        click.SetEventObject(window);
        window->ProcessWindowEvent(click);
        Idle();
    }
    std::string Text()
    {
        std::vector<wchar_t> text;
        view_->GetTextRange(text, 0, view_->GetDocumentLength());
        return wxString(text.data(), text.size()).utf8_str().data();
    }

    zvDocument* doc_ = nullptr;
    zvView* view_ = nullptr;
    std::string path_;
    int changes_ = 0;
};

TEST_F(OutsideChangesTest, ChangedFileShowsTheBarAndYesReloads)
{
    ASSERT_NE(nullptr, Open("first\n"));
    FocusPane();
    EXPECT_EQ(nullptr, Bar());

    ChangeOnDisk("second version\n");
    FocusPane();
    ASSERT_NE(nullptr, Bar());
    frame_->Show();
    zvtest::SettleWindows();
    zvtest::SaveScreen("outside_changes_bar");
    // A further change while the bar shows raises no second one.
    ChangeOnDisk("third version\n");
    FocusPane();
    Press(wxID_YES);
    EXPECT_EQ(nullptr, Bar());
    EXPECT_EQ("third version\n", Text());
    EXPECT_TRUE(asker_.messages.empty());

    // No keeps the text; the change is not asked about again.
    ChangeOnDisk("fourth\n");
    FocusPane();
    Press(wxID_NO);
    EXPECT_EQ(nullptr, Bar());
    EXPECT_EQ("third version\n", Text());
    FocusPane();
    EXPECT_EQ(nullptr, Bar());
}

// With "AutoFileChange" 2 an unmodified document reloads at once; one with
// unsaved edits is asked about in the bar, and its edits stay unless the
// user agrees to lose them.
TEST_F(OutsideChangesTest, ModifiedDocumentIsNeverReloadedSilently)
{
    zvConfig::Get()->m_AutoFileChange = 2;
    ASSERT_NE(nullptr, Open("original\n"));
    ChangeOnDisk("replaced\n");
    FocusPane();
    EXPECT_EQ(nullptr, Bar());
    EXPECT_EQ("replaced\n", Text());

    const std::wstring edit = L"my edit ";
    view_->SetSelection(0, 0, true, true, false, false, false);
    ASSERT_NE(0, view_->ReplaceText(edit.data(), int64_t(edit.size()), 0, false, 0, 0, 0, false, 0, false));
    ASSERT_TRUE(doc_->IsModified());
    ChangeOnDisk("replaced again\n");
    FocusPane();
    ASSERT_NE(nullptr, Bar());
    EXPECT_EQ("my edit replaced\n", Text());
    // Yes still asks before the edits go; No to that keeps them.
    asker_.answer = wxNO;
    Press(wxID_YES);
    EXPECT_EQ(1u, asker_.messages.size());
    EXPECT_EQ("my edit replaced\n", Text());
}

TEST_F(OutsideChangesTest, DeletedFileAskedOnceWhenKept)
{
    ASSERT_NE(nullptr, Open("soon gone\n"));
    ASSERT_EQ(0, std::remove(path_.c_str()));
    FocusPane();
    ASSERT_NE(nullptr, Bar());
    Press(wxID_YES);
    EXPECT_EQ(nullptr, Bar());
    EXPECT_TRUE(doc_->IsDeletedKept());
    FocusPane();
    EXPECT_EQ(nullptr, Bar());
    EXPECT_EQ("soon gone\n", Text());
}

TEST_F(OutsideChangesTest, NothingIsCheckedWhenSwitchedOff)
{
    zvConfig::Get()->m_AutoFileChange = 0;
    ASSERT_NE(nullptr, Open("kept\n"));
    ChangeOnDisk("changed\n");
    FocusPane();
    EXPECT_EQ(nullptr, Bar());
    ASSERT_EQ(0, std::remove(path_.c_str()));
    FocusPane();
    EXPECT_EQ(nullptr, Bar());
    EXPECT_EQ("kept\n", Text());
}

// The writability probe neither creates a missing file nor waits on a FIFO
// put where the file was.
TEST_F(OutsideChangesTest, ProbeNeverCreatesNorBlocks)
{
    ASSERT_NE(nullptr, Open("x\n"));
    ASSERT_EQ(0, std::remove(path_.c_str()));
    view_->CheckFileChangedOnDisk(false);
    EXPECT_FALSE(zvtest::Exists(path_));
    Press(wxID_YES);
    ASSERT_EQ(0, ::mkfifo(path_.c_str(), 0600));
    view_->CheckFileChangedOnDisk(true);
    // Here only because nothing waited for a writer.
    SUCCEED();
}

} // namespace
