// The key filter on a real frame: bound keystrokes and chords reach the frame
// as menu commands, disabled commands do not, text fields keep their keys.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <vector>

#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/eventfilter.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "commands/zvKeyMap.h"

namespace
{

int64_t g_now = 1000000;
int64_t TestClock()
{
    return g_now;
}

enum : int32_t
{
    kCmdSingle = 31001,  // Ctrl+K
    kCmdChord = 31002,   // Ctrl+X, Ctrl+C
    kCmdChord2 = 31003,  // Ctrl+X, Ctrl+S
    kCmdBoth = 31004,    // Ctrl+X alone (also starts the chords)
    kCmdOther = 31005,   // F5
    kCmdChordOnly = 31006,  // Ctrl+Q, W (no single binding of Ctrl+Q)
};

KeyStroke Stroke(int32_t code, bool ctrl = false, bool shift = false, bool alt = false,
                 bool meta = false)
{
    KeyStroke k;
    k.alt = alt;
    k.ctrl = ctrl;
    k.shift = shift;
    k.meta = meta;
    k.keyCode = code;
    return k;
}

_wxKeyCommand Binding(KeyStroke first, KeyStroke second, int32_t command)
{
    _wxKeyCommand b;
    b.first = first;
    b.second = second;
    b.command = command;
    return b;
}

// A frame that records the menu commands reaching it and answers update-UI
// requests from a table: disabled ids come out disabled, enabled ids enabled,
// all others are left alone.
class RecordingFrame : public wxFrame
{
public:
    RecordingFrame() : wxFrame(nullptr, wxID_ANY, "keys")
    {
        panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(200, 100), wxWANTS_CHARS);
        other = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(200, 100));
        text = new wxTextCtrl(this, wxID_ANY);
        combo = new wxComboBox(this, wxID_ANY);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(panel, 1, wxEXPAND);
        sizer->Add(other, 1, wxEXPAND);
        sizer->Add(text, 0, wxEXPAND);
        sizer->Add(combo, 0, wxEXPAND);
        SetSizerAndFit(sizer);
        Bind(wxEVT_MENU, [this](wxCommandEvent& e) { commands.push_back(e.GetId()); });
        Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
            if (disabled.count(e.GetId()))
                e.Enable(false);
            else if (enabled.count(e.GetId()))
                e.Enable(true);
            else
                e.Skip();
        });
    }

    wxPanel* panel;
    wxPanel* other;
    wxTextCtrl* text;
    wxComboBox* combo;
    std::vector<int> commands;
    std::set<int> disabled;
    std::set<int> enabled;
};

class KeyFilterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KeyMapTable::SetClockForTesting(&TestClock);
        frame = new RecordingFrame;
        frame->Show();
        // Commands of chords run only when an update-UI handler enables them.
        frame->enabled = {kCmdChord, kCmdChord2, kCmdChordOnly};

        table.Assign(Binding(Stroke('K', true), KeyStroke(), kCmdSingle), true);
        table.Assign(Binding(Stroke('X', true), Stroke('C', true), kCmdChord), true);
        table.Assign(Binding(Stroke('X', true), Stroke('S', true), kCmdChord2), true);
        table.Assign(Binding(Stroke(WXK_F5), KeyStroke(), kCmdOther), true);
        table.Assign(Binding(Stroke('Q', true), Stroke('W'), kCmdChordOnly), true);
    }

    void TearDown() override
    {
        table.Clear();
        if (frame)
            frame->Destroy();
        frame = nullptr;
        wxTheApp->ProcessIdle();
        KeyMapTable::SetClockForTesting(nullptr);
    }

    // Feeds one key-down event from `from` through the filter the way the
    // application's event filter does: no window given.
    bool Press(wxWindow* from, int code, bool ctrl = false, bool shift = false, bool alt = false,
               bool meta = false, wxEventType type = wxEVT_KEY_DOWN)
    {
        wxKeyEvent event(type);
        event.m_keyCode = code;
        event.SetControlDown(ctrl);
        event.SetRawControlDown(ctrl);
        event.SetShiftDown(shift);
        event.SetAltDown(alt);
        event.SetMetaDown(meta);
        event.SetEventObject(from);
        return table.FilterKeyEvent(event);
    }
    bool Press(int code, bool ctrl = false) { return Press(frame->panel, code, ctrl); }

    std::vector<int> Commands() const { return frame->commands; }

    KeyMapTable table;
    RecordingFrame* frame = nullptr;
};

TEST_F(KeyFilterTest, BoundKeystrokeSendsItsCommandToTheFrame)
{
    EXPECT_TRUE(Press('K', true));
    EXPECT_EQ(std::vector<int>{kCmdSingle}, Commands());
    EXPECT_TRUE(Press(WXK_F5));
    EXPECT_EQ((std::vector<int>{kCmdSingle, kCmdOther}), Commands());
    EXPECT_EQ(WXK_F5, table.GetCurrentKeyStroke().keyCode);
}

TEST_F(KeyFilterTest, UnboundAndNonKeyDownEventsPassOn)
{
    EXPECT_FALSE(Press('K'));                              // no Ctrl
    EXPECT_FALSE(Press(frame->panel, 'K', true, true));    // Ctrl+Shift+K is another keystroke
    EXPECT_FALSE(Press(frame->panel, 'K', true, false, false, false, wxEVT_KEY_UP));
    EXPECT_FALSE(Press(frame->panel, 'K', true, false, false, false, wxEVT_CHAR));
    EXPECT_TRUE(Commands().empty());
}

TEST_F(KeyFilterTest, EventWithoutWindowPassesOn)
{
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = 'K';
    event.SetControlDown(true);
    EXPECT_FALSE(table.FilterKeyEvent(event));
    // A window given by the caller is used instead.
    EXPECT_TRUE(table.FilterKeyEvent(event, frame->panel));
    EXPECT_EQ(std::vector<int>{kCmdSingle}, Commands());
}

TEST_F(KeyFilterTest, ChordFiresAfterItsSecondKeystrokeOnly)
{
    EXPECT_TRUE(Press('Q', true));
    EXPECT_TRUE(Commands().empty());
    EXPECT_TRUE(table.IsChordPending());
    EXPECT_FALSE(table.IsTimerRunning());  // no single binding of Ctrl+Q waits

    g_now += 400;
    EXPECT_TRUE(Press('W'));
    EXPECT_EQ(std::vector<int>{kCmdChordOnly}, Commands());
    EXPECT_FALSE(table.IsChordPending());

    // The chord is over: W alone is unbound.
    EXPECT_FALSE(Press('W'));
    EXPECT_EQ(std::vector<int>{kCmdChordOnly}, Commands());
}

TEST_F(KeyFilterTest, WrongSecondKeystrokeIsJudgedAsAFirstOne)
{
    // Unbound second key: the chord is dropped and the key passes on.
    EXPECT_TRUE(Press('Q', true));
    EXPECT_FALSE(Press('E'));
    EXPECT_FALSE(table.IsChordPending());
    EXPECT_FALSE(Press('W'));
    EXPECT_TRUE(Commands().empty());

    // A second key with a binding of its own runs that binding.
    EXPECT_TRUE(Press('Q', true));
    EXPECT_TRUE(Press('K', true));
    EXPECT_EQ(std::vector<int>{kCmdSingle}, Commands());
    EXPECT_FALSE(table.IsChordPending());
}

TEST_F(KeyFilterTest, SecondKeystrokeTooLateIsAFirstOne)
{
    EXPECT_TRUE(Press('Q', true));
    g_now += 600;
    EXPECT_FALSE(Press('W'));
    EXPECT_TRUE(Commands().empty());

    table.SetChordDelay(1000);
    EXPECT_TRUE(Press('Q', true));
    g_now += 999;
    EXPECT_TRUE(Press('W'));
    EXPECT_EQ(std::vector<int>{kCmdChordOnly}, Commands());
}

TEST_F(KeyFilterTest, ChordsSharingAFirstKeystroke)
{
    // Ctrl+X starts two chords here and has no single binding yet.
    EXPECT_TRUE(Press('X', true));
    EXPECT_TRUE(Press('S', true));
    EXPECT_TRUE(Press('X', true));
    EXPECT_TRUE(Press('C', true));
    EXPECT_EQ((std::vector<int>{kCmdChord2, kCmdChord}), Commands());
}

TEST_F(KeyFilterTest, ChordBegunInAnotherWindowIsNotCompleted)
{
    EXPECT_TRUE(Press(frame->panel, 'Q', true));
    EXPECT_FALSE(Press(frame->other, 'W'));
    EXPECT_TRUE(Commands().empty());
    EXPECT_FALSE(table.IsChordPending());
}

TEST_F(KeyFilterTest, ModifierKeysAloneChangeNothing)
{
    EXPECT_TRUE(Press('Q', true));
    for (int code : {int(WXK_SHIFT), int(WXK_ALT), int(WXK_CONTROL), 0})
        EXPECT_FALSE(Press(frame->panel, code, true, code == WXK_SHIFT));
    EXPECT_TRUE(table.IsChordPending());
    EXPECT_EQ('Q', table.GetCurrentKeyStroke().keyCode);
    EXPECT_TRUE(Press('W'));
    EXPECT_EQ(std::vector<int>{kCmdChordOnly}, Commands());
}

TEST_F(KeyFilterTest, TextFieldsAndComboBoxesKeepEveryKey)
{
    EXPECT_FALSE(Press(frame->text, 'K', true));
    EXPECT_FALSE(Press(frame->combo, 'K', true));
    EXPECT_FALSE(Press(frame->text, 'Q', true));
    EXPECT_FALSE(table.IsChordPending());
    EXPECT_TRUE(Commands().empty());
}

TEST_F(KeyFilterTest, DisabledCommandsDoNotFire)
{
    // A single keystroke whose command is disabled passes on like an unbound key.
    frame->disabled.insert(kCmdSingle);
    EXPECT_FALSE(Press('K', true));
    EXPECT_TRUE(Commands().empty());

    // A disabled chord command is not sent, but its second keystroke is consumed.
    frame->enabled.erase(kCmdChordOnly);
    frame->disabled.insert(kCmdChordOnly);
    EXPECT_TRUE(Press('Q', true));
    EXPECT_TRUE(Press('W'));
    EXPECT_TRUE(Commands().empty());
    EXPECT_FALSE(table.IsChordPending());

    // A chord command that no handler looks at counts as disabled.
    frame->disabled.erase(kCmdChordOnly);
    EXPECT_TRUE(Press('Q', true));
    EXPECT_TRUE(Press('W'));
    EXPECT_TRUE(Commands().empty());
}

TEST_F(KeyFilterTest, LaterOfTwoSingleBindingsOfOneKeystrokeRuns)
{
    // Only a file image can hold two bindings of the same keys.
    const _wxKeyCommand records[2] = {Binding(Stroke(WXK_F7), KeyStroke(), kCmdSingle),
                                      Binding(Stroke(WXK_F7), KeyStroke(), kCmdOther)};
    const unsigned char end[8] = {0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0};
    wxMemoryBuffer buffer;
    unsigned char bytes[48];
    for (int i = 0; i < 2; ++i)
    {
        unsigned char* p = bytes + 20 * i;
        const _wxKeyCommand& r = records[i];
        p[0] = r.first.alt;
        p[1] = r.first.ctrl;
        p[2] = r.first.shift;
        p[3] = r.first.meta;
        for (int b = 0; b < 4; ++b)
            p[4 + b] = uint8_t(uint32_t(r.first.keyCode) >> (8 * b));
        std::memset(p + 8, 0, 8);
        for (int b = 0; b < 4; ++b)
            p[16 + b] = uint8_t(uint32_t(r.command) >> (8 * b));
    }
    std::memcpy(bytes + 40, end, 8);
    buffer.AppendData(bytes, sizeof bytes);
    ASSERT_EQ(2u, table.ReadFromBuffer(buffer, false));

    EXPECT_TRUE(Press(WXK_F7));
    EXPECT_EQ(std::vector<int>{kCmdOther}, Commands());
}

class KeyFilterTimerTest : public KeyFilterTest
{
protected:
    void SetUp() override
    {
        KeyFilterTest::SetUp();
        // Ctrl+X alone, besides starting the chords Ctrl+X,Ctrl+C and Ctrl+X,Ctrl+S.
        table.Assign(Binding(Stroke('X', true), KeyStroke(), kCmdBoth), true);
    }
    // The chord delay runs out, without waiting for it.
    void Expire() { table.GetChordTimer().Notify(); }
};

TEST_F(KeyFilterTimerTest, SingleCommandRunsWhenNoSecondKeystrokeComes)
{
    EXPECT_TRUE(Press('X', true));
    EXPECT_TRUE(table.IsTimerRunning());
    EXPECT_TRUE(Commands().empty());
    Expire();
    EXPECT_FALSE(table.IsTimerRunning());
    EXPECT_TRUE(table.GetChordTimer().fired);
    EXPECT_EQ(std::vector<int>{kCmdBoth}, Commands());

    // The chord is over once the single command ran: Ctrl+C now is a first key.
    EXPECT_FALSE(Press('C', true));
    EXPECT_EQ(std::vector<int>{kCmdBoth}, Commands());
}

TEST_F(KeyFilterTimerTest, SecondKeystrokeInTimeRunsOnlyTheChord)
{
    EXPECT_TRUE(Press('X', true));
    g_now += 400;
    EXPECT_TRUE(Press('C', true));
    EXPECT_FALSE(table.IsTimerRunning());
    EXPECT_EQ(std::vector<int>{kCmdChord}, Commands());
}

TEST_F(KeyFilterTimerTest, AnyOtherKeyDropsTheSingleCommand)
{
    EXPECT_TRUE(Press('X', true));
    EXPECT_FALSE(Press('E'));
    EXPECT_FALSE(table.IsTimerRunning());
    EXPECT_TRUE(Commands().empty());
}

TEST_F(KeyFilterTimerTest, DisabledSingleCommandDoesNotRunOnExpiry)
{
    frame->disabled.insert(kCmdBoth);
    EXPECT_TRUE(Press('X', true));
    Expire();
    EXPECT_TRUE(Commands().empty());
    EXPECT_TRUE(table.GetChordTimer().fired);
}

TEST_F(KeyFilterTimerTest, ChordAfterAnExpiryStillCompletes)
{
    EXPECT_TRUE(Press('X', true));
    Expire();
    ASSERT_EQ(std::vector<int>{kCmdBoth}, Commands());
    // A chord begun by the next key is not dropped by the key after it.
    EXPECT_TRUE(Press('Q', true));
    EXPECT_TRUE(Press('W'));
    EXPECT_EQ((std::vector<int>{kCmdBoth, kCmdChordOnly}), Commands());
}

TEST_F(KeyFilterTimerTest, WindowDestroyedWhileTheTimerRunsGetsNothing)
{
    wxPanel* doomed = new wxPanel(frame);
    EXPECT_TRUE(Press(doomed, 'X', true));
    ASSERT_TRUE(table.IsTimerRunning());
    delete doomed;
    Expire();
    EXPECT_TRUE(Commands().empty());
}

TEST_F(KeyFilterTimerTest, ClearStopsTheTimer)
{
    EXPECT_TRUE(Press('X', true));
    table.Clear();
    EXPECT_FALSE(table.IsTimerRunning());
    EXPECT_FALSE(table.IsChordPending());
    EXPECT_FALSE(Press('C', true));
}

// Real keys from the X server, through an application-wide event filter as
// the application installs it.
class TableHook : public wxEventFilter
{
public:
    explicit TableHook(KeyMapTable& t) : table(t) { wxEvtHandler::AddFilter(this); }
    ~TableHook() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_KEY_DOWN &&
            table.FilterKeyEvent(static_cast<wxKeyEvent&>(event)))
            return Event_Processed;
        return Event_Skip;
    }

private:
    KeyMapTable& table;
};

void Pump(int rounds)
{
    for (int i = 0; i < rounds; ++i)
    {
        wxYield();
        wxMilliSleep(10);
    }
}

TEST_F(KeyFilterTest, SimulatedKeysReachTheFilter)
{
    TableHook hook(table);
    int typed = 0;
    frame->panel->Bind(wxEVT_CHAR, [&typed](wxKeyEvent&) { ++typed; });
    frame->Raise();
    frame->panel->SetFocus();
    Pump(30);
    if (wxWindow::FindFocus() != frame->panel)
        GTEST_SKIP() << "the display gives no keyboard focus to the test frame";

    wxUIActionSimulator sim;
    sim.Char('K', wxMOD_CONTROL);
    Pump(30);
    EXPECT_EQ(std::vector<int>{kCmdSingle}, Commands());

    sim.Char('Q', wxMOD_CONTROL);
    Pump(10);
    EXPECT_EQ(std::vector<int>{kCmdSingle}, Commands());
    sim.Char('w');
    Pump(30);
    EXPECT_EQ((std::vector<int>{kCmdSingle, kCmdChordOnly}), Commands());
    EXPECT_EQ(0, typed);  // consumed keys are not typed

    // A key the filter declines goes on to the window.
    sim.Char('z');
    Pump(30);
    EXPECT_EQ(1, typed);
}

} // namespace
