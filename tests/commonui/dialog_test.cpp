#include "commonui/qrlDialog.h"
#include "commonui/qrlImageList.h"

#include <wx/button.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A dialog with an optional Cancel button and an OK button, recording the
// clicks and close requests it receives (the closes are vetoed).
class TestDialog : public qrlDialog {
public:
    explicit TestDialog(bool withCancel)
    {
        Create(nullptr, wxID_ANY, "test");
        ok = new wxButton(this, wxID_OK, "OK", wxPoint(10, 40), wxSize(60, 25));
        if (withCancel)
            cancel = new wxButton(this, wxID_CANCEL, "Cancel", wxPoint(100, 50), wxSize(90, 30));
        Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { lastClick = e.GetId(); });
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
            ++closes;
            forcedClose = !e.CanVeto();
            e.Veto();
        });
    }
    void SetIds(std::initializer_list<int> ids, int reference)
    {
        m_buttonIds.Clear();
        for (int id : ids)
            m_buttonIds.Add(id);
        m_referenceButtonId = reference;
    }
    wxButton* ok = nullptr;
    wxButton* cancel = nullptr;
    int lastClick = 0;
    int closes = 0;
    bool forcedClose = false;
};

wxKeyEvent Key(int code, bool shift = false, bool ctrl = false)
{
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = code;
    event.SetShiftDown(shift);
    event.SetControlDown(ctrl);
    return event;
}

struct Destroyer {
    void operator()(wxWindow* w) const { w->Destroy(); }
};

TEST(QrlDialog, KeyRules)
{
    struct Case {
        const char* what;
        bool withCancel;
        int escapeId;
        int affirmativeId;
        int key;
        bool shift;
        bool ctrl;
        bool skipped;
        int click;
        int closes;
    } cases[] = {
        {"escape id none passes Escape on", true, wxID_NONE, wxID_OK, WXK_ESCAPE, false, false, true, 0, 0},
        {"Escape clicks Cancel", true, wxID_ANY, wxID_OK, WXK_ESCAPE, false, false, false, wxID_CANCEL, 0},
        {"Escape without Cancel closes", false, wxID_ANY, wxID_OK, WXK_ESCAPE, false, false, false, 0, 1},
        {"another escape id closes", true, wxID_OK, wxID_OK, WXK_ESCAPE, false, false, false, 0, 1},
        {"Enter clicks the affirmative button", true, wxID_ANY, wxID_OK, WXK_RETURN, false, false, false, wxID_OK, 0},
        {"Shift+Enter passes on", true, wxID_ANY, wxID_OK, WXK_RETURN, true, false, true, 0, 0},
        {"Ctrl+Enter passes on", true, wxID_ANY, wxID_OK, WXK_RETURN, false, true, true, 0, 0},
        {"Enter without that button passes on", true, wxID_ANY, wxID_APPLY, WXK_RETURN, false, false, true, 0, 0},
        {"other keys pass on", true, wxID_ANY, wxID_OK, 'A', false, false, true, 0, 0},
    };
    for (const auto& c : cases) {
        std::unique_ptr<TestDialog, Destroyer> dlg(new TestDialog(c.withCancel));
        dlg->SetEscapeId(c.escapeId);
        dlg->SetAffirmativeId(c.affirmativeId);
        wxKeyEvent event = Key(c.key, c.shift, c.ctrl);
        dlg->OnCharHook(event);
        EXPECT_EQ(event.GetSkipped(), c.skipped) << c.what;
        EXPECT_EQ(dlg->lastClick, c.click) << c.what;
        EXPECT_EQ(dlg->closes, c.closes) << c.what;
        EXPECT_FALSE(dlg->forcedClose) << c.what;
    }
}

TEST(QrlDialog, KeyReachesHookThroughTheEventTable)
{
    std::unique_ptr<TestDialog, Destroyer> dlg(new TestDialog(false));
    wxKeyEvent event = Key(WXK_ESCAPE);
    event.SetEventObject(dlg.get());
    dlg->ProcessWindowEvent(event);
    EXPECT_EQ(dlg->closes, 1);
}

TEST(QrlDialog, CreatableByName)
{
    wxObject* made = wxCreateDynamicObject("qrlDialog");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<qrlDialog*>(made), nullptr);
    delete made;
}

TEST(QrlDialog, EqualizeButtons)
{
    std::unique_ptr<TestDialog, Destroyer> dlg(new TestDialog(true));
    auto* text = new wxTextCtrl(dlg.get(), 5000, "", wxPoint(0, 200), wxSize(300, 80));

    dlg->SetIds({}, 0);
    dlg->EqualizeButtons();
    EXPECT_EQ(dlg->ok->GetRect(), wxRect(10, 40, 60, 25));

    // a control that is no button, and a missing id, are passed over
    dlg->SetIds({wxID_OK, 5000, 4242, wxID_CANCEL}, wxID_CANCEL);
    dlg->EqualizeButtons();
    EXPECT_EQ(dlg->ok->GetRect(), wxRect(10, 50, 90, 30));
    EXPECT_EQ(dlg->cancel->GetRect(), wxRect(100, 50, 90, 30));
    EXPECT_EQ(dlg->ok->GetMinSize(), wxSize(60, 25));
    EXPECT_EQ(text->GetRect(), wxRect(0, 200, 300, 80));

    // without the reference button among them, the row goes to the top
    dlg->SetIds({wxID_OK}, wxID_APPLY);
    dlg->EqualizeButtons();
    EXPECT_EQ(dlg->ok->GetPosition(), wxPoint(10, 0));
}

TEST(QrlImageList, GetBitmapOnlyForValidIndexes)
{
    qrlImageList images(16, 16, true, 2);
    wxBitmap red(16, 16);
    {
        wxImage img(16, 16);
        img.SetRGB(wxRect(0, 0, 16, 16), 255, 0, 0);
        red = wxBitmap(img);
    }
    ASSERT_EQ(images.Add(red), 0);
    ASSERT_EQ(images.Add(red), 1);
    for (int bad : {-1, 2, 100}) {
        EXPECT_FALSE(images.GetBitmap(bad).IsOk()) << bad;
    }
    const wxBitmap got = images.GetBitmap(1);
    ASSERT_TRUE(got.IsOk());
    EXPECT_EQ(got.GetSize(), wxSize(16, 16));
    const wxImage back = got.ConvertToImage();
    EXPECT_EQ(back.GetRed(3, 3), 255);
    EXPECT_EQ(back.GetGreen(3, 3), 0);
}

}  // namespace
