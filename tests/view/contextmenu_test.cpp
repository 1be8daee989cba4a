// The editor popup menu of a pane in a real main frame, built as the right
// button would show it: the user's popup definition, the check mark of the
// active clipboard, "Customize Menu..." and the "Open" entry for a regular
// file named at the caret.
#include <gtest/gtest.h>

#include <wx/menu.h>

#include <memory>
#include <string>

#include "AppTestKit.h"
#include "TestEnv.h"
#include "commands/zvCommandIds.h"
#include "commands/zvCommandTable.h"
#include "commands/zvKeyMap.h"
#include "main.h"
#include "zvDoc.h"
#include "zvDocAsker.h"
#include "zvOpenFileEvent.h"
#include "zvTextCtrl.h"
#include "zvView.h"

namespace {

wxString W(const std::string& s) { return wxString::FromUTF8(s); }

class QuietAsker : public zvDocAsker {
public:
    int Message(const wxString&, const wxString&, long) override { return wxOK; }
};

class ContextMenu : public zvtest::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        previousAsker_ = zvDocument::SetAsker(&asker_);
        BuildCommandTable();
        InitKeyMapping(app_->GetKeyMapTable());
        app_->LoadMenuBar();
        app_->LoadPopupMenus();
        for (int i = 0; i < 9; ++i)
            app_->GetUserClipboards().push_back(new zvUserClipboard());
    }
    void TearDown() override
    {
        manager_->CloseDocuments(true);
        zvDocument::SetAsker(previousAsker_);
        AppFixture::TearDown();
    }

    zvTextCtrl* OpenText(zvMain* frame, const std::string& text)
    {
        const std::string path = dir_.file("menu.txt");
        zvtest::WriteFile(path, text);
        auto* record = new OPENFILE_EVENT;
        record->path = W(path);
        auto* event = new wxCommandEvent(zvEVT_OPEN_FILE, frame->GetId());
        event->SetClientObject(record);
        frame->GetEventHandler()->QueueEvent(event);
        zvtest::PumpUntil([&] { return frame->GetActiveView() && frame->GetActiveView()->GetActiveTextCtrl(); });
        zvView* view = frame->GetActiveView();
        return view ? view->GetActiveTextCtrl() : nullptr;
    }

    static void PutCaret(zvTextCtrl* ctrl, int32_t index)
    {
        Caret& caret = ctrl->GetMainCaret();
        caret.index = index;
        caret.selStart = caret.selEnd = caret.anchor = index;
    }

    QuietAsker asker_;
    zvDocAsker* previousAsker_ = nullptr;
};

TEST_F(ContextMenu, OpenEntryForARegularFileAtTheCaretOnly)
{
    zvMain* frame = app_->CreateMainWindow(true);
    ASSERT_NE(frame, nullptr);
    frame->SetSize(0, 0, 900, 600);
    frame->Show();
    //                       0         1         2         3
    //                       0123456789012345678901234567890123
    zvTextCtrl* ctrl = OpenText(frame, "/etc/hosts\n/etc\n/no/such/path.txt\n");
    ASSERT_NE(ctrl, nullptr);

    PutCaret(ctrl, 4);
    std::unique_ptr<wxMenu> menu(ctrl->BuildContextMenu());
    ASSERT_GT(menu->GetMenuItemCount(), 3u);
    wxMenuItem* first = menu->FindItemByPosition(0);
    EXPECT_EQ(20546, first->GetId());
    EXPECT_EQ("Open \"/etc/hosts\"", first->GetItemLabelText());
    EXPECT_TRUE(menu->FindItemByPosition(1)->IsSeparator());
    EXPECT_EQ("/etc/hosts", frame->GetPopupOpenPath());
    wxMenuItem* last = menu->FindItemByPosition(menu->GetMenuItemCount() - 1);
    EXPECT_EQ(20495, last->GetId());
    EXPECT_EQ("Customize Menu...", last->GetItemLabelText());

    // A folder and a missing path: no entry.
    for (int32_t caret : {13, 20}) {
        PutCaret(ctrl, caret);
        menu.reset(ctrl->BuildContextMenu());
        EXPECT_EQ(nullptr, menu->FindItem(20546)) << caret;
    }
}

TEST_F(ContextMenu, ActiveClipboardCarriesTheCheckMark)
{
    zvMain* frame = app_->CreateMainWindow(true);
    ASSERT_NE(frame, nullptr);
    frame->Show();
    zvTextCtrl* ctrl = OpenText(frame, "text\n");
    ASSERT_NE(ctrl, nullptr);
    app_->SetActiveClipboard(2);
    std::unique_ptr<wxMenu> menu(ctrl->BuildContextMenu());
    wxMenuItem* two = menu->FindItem(ID_CLIPBOARD_2);
    ASSERT_NE(two, nullptr);
    EXPECT_TRUE(two->IsChecked());
    for (int id = ID_CLIPBOARD_NORMAL; id <= ID_CLIPBOARD_NORMAL + 9; ++id) {
        if (id == ID_CLIPBOARD_2)
            continue;
        if (wxMenuItem* item = menu->FindItem(id))
            EXPECT_FALSE(item->IsChecked()) << id;
    }
    app_->SetActiveClipboard(0);
}

} // namespace
