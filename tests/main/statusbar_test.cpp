// The status bar's controls of a frame squeezed to a few pixels, as a window
// manager's first placement briefly does: they keep their place instead of
// taking a negative size, which GTK reports as a critical fault.
#include <gtest/gtest.h>

#include <glib.h>
#include <wx/statusbr.h>
#include <wx/tglbtn.h>

#include <string>
#include <utility>
#include <vector>

#include "AppTestKit.h"
#include "TestEnv.h"
#include "main.h"

namespace {

// GTK's criticals and warnings while the object lives.
class GtkMessages {
public:
    GtkMessages()
    {
        id_ = g_log_set_handler("Gtk", GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING), &Note, this);
    }
    ~GtkMessages() { g_log_remove_handler("Gtk", id_); }
    std::string Text() const
    {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        return text;
    }
    std::vector<std::string> lines;

private:
    static void Note(const gchar*, GLogLevelFlags, const gchar* message, gpointer self)
    {
        static_cast<GtkMessages*>(self)->lines.push_back(message ? message : "");
    }
    guint id_ = 0;
};

class StatusBarTest : public zvtest::AppFixture {
protected:
    // A main frame of 900 x 600 with its status bar laid out.
    void ShowFrame(zvMain*& frame, wxStatusBar*& bar)
    {
        frame = app_->CreateMainWindow(true);
        ASSERT_NE(frame, nullptr);
        frame->SetSize(0, 0, 900, 600);
        Idle();
        bar = frame->GetZvStatusBar();
        ASSERT_NE(bar, nullptr);
        frame->LayoutStatusBar(true);
    }
};

TEST_F(StatusBarTest, ControlsOfABarWithoutHeightKeepTheirPlace)
{
    zvMain* frame = nullptr;
    wxStatusBar* bar = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowFrame(frame, bar));
    const wxRect barRect = bar->GetRect();
    std::vector<std::pair<wxWindow*, wxRect>> placed;
    for (wxWindow* control : bar->GetChildren())
        placed.emplace_back(control, control->GetRect());
    ASSERT_EQ(placed.size(), 4u) << "encoding, syntax, read-only and insert buttons";
    for (const auto& [control, rect] : placed)
        EXPECT_FALSE(rect.IsEmpty()) << control->GetClassInfo()->GetClassName();

    for (const wxSize squeezed : {wxSize(4, 1), wxSize(2, 0)}) {
        SCOPED_TRACE(squeezed.y);
        GtkMessages messages;
        // The bar's own size handler lays its fields out again.
        bar->SetSize(wxRect(wxPoint(0, 0), squeezed));
        frame->LayoutStatusBar(true);
        for (const auto& [control, rect] : placed)
            EXPECT_EQ(control->GetRect(), rect) << control->GetClassInfo()->GetClassName();
        EXPECT_TRUE(messages.lines.empty()) << messages.Text();
    }

    // Room again: the controls are where the fields put them before.
    bar->SetSize(barRect);
    frame->LayoutStatusBar(true);
    for (const auto& [control, rect] : placed)
        EXPECT_EQ(control->GetRect(), rect) << control->GetClassInfo()->GetClassName();
}

// A toggle narrower than its own minimum makes GTK report a negative content
// width and draw outside it; a text put into a field squeezed to nothing
// redraws a negative rectangle (pixman reports it on standard error).
TEST_F(StatusBarTest, TogglesFitTheirFieldsAndTextsWaitForRoom)
{
    zvMain* frame = nullptr;
    wxStatusBar* bar = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowFrame(frame, bar));
    int toggles = 0;
    for (wxWindow* control : bar->GetChildren()) {
        if (!control->IsKindOf(wxCLASSINFO(wxToggleButton)))
            continue;
        ++toggles;
        EXPECT_GE(control->GetSize().GetWidth(), control->GetBestSize().GetWidth()) << control->GetLabel();
    }
    EXPECT_EQ(toggles, 2);

    StatusTexts texts;
    texts.text[StatusTexts::Message] = wxS("Squeezed message");
    texts.text[StatusTexts::Caps] = wxS("CAP");
    const wxRect barRect = bar->GetRect();
    {
        GtkMessages messages;
        bar->SetSize(wxRect(barRect.GetPosition(), wxSize(60, barRect.GetHeight())));
        frame->LayoutStatusBar(true);
        frame->ApplyStatusTexts(texts);
        EXPECT_NE(bar->GetStatusText(StatusTexts::Message), texts.text[StatusTexts::Message]);
        EXPECT_TRUE(frame->GetShownStatusTexts() != texts) << "texts of a squeezed bar count as not shown";
        EXPECT_TRUE(messages.lines.empty()) << messages.Text();
    }
    bar->SetSize(barRect);
    frame->LayoutStatusBar(true);
    frame->ApplyStatusTexts(texts);
    EXPECT_EQ(bar->GetStatusText(StatusTexts::Message), texts.text[StatusTexts::Message]);
    EXPECT_EQ(bar->GetStatusText(StatusTexts::Caps), wxS("CAP"));
}

}  // namespace
