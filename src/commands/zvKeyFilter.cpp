// The key filter: turns key-down events into menu commands, for single
// keystrokes and for chords of two keystrokes, and the timer that sends the
// single-key command of a keystroke that also starts a chord.
#include "commands/zvKeyMap.h"

#include <chrono>
#include <climits>

#include <wx/combobox.h>
#include <wx/textctrl.h>
#include <wx/window.h>

namespace
{

int64_t (*g_clock)() = nullptr;

int64_t SteadyMillis()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

int64_t KeyMapTable::NowMillis()
{
    return g_clock ? g_clock() : SteadyMillis();
}

void KeyMapTable::SetClockForTesting(int64_t (*now)())
{
    g_clock = now;
}

bool KeyMapTable::IsCommandEnabled(wxWindow* window, int32_t command, bool presetEnabled)
{
    if (window == nullptr)
        return false;
    wxUpdateUIEvent event(command);
    event.SetEventObject(window);
    if (presetEnabled)
        event.Enable(true);  // otherwise it starts disabled: only a handler enables it
    window->GetEventHandler()->ProcessEvent(event);
    return event.GetEnabled();
}

void KeyMapTable::SendCommand(wxWindow* window, int32_t command)
{
    if (window == nullptr)
        return;
    wxCommandEvent event(wxEVT_MENU, command);
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}

void wxKeyTimer::Stop()
{
    wxTimer::Stop();
    fired = false;
}

void wxKeyTimer::Notify()
{
    Stop();
    fired = true;
    wxWindow* target = window;  // null once the window is gone
    if (target == nullptr || target->IsBeingDeleted() || target->GetHandle() == nullptr ||
        command == 0)
        return;
    // The command may have been disabled while the chord delay ran.
    if (KeyMapTable::IsCommandEnabled(target, command, true))
        KeyMapTable::SendCommand(target, command);
}

bool KeyMapTable::FilterKeyEvent(wxKeyEvent& event, wxWindow* window)
{
    if (event.GetEventType() != wxEVT_KEY_DOWN)
        return false;

    // Text fields and combo boxes receive every key.
    wxObject* object = event.GetEventObject();
    if (dynamic_cast<wxTextCtrl*>(object) != nullptr || dynamic_cast<wxComboBox*>(object) != nullptr)
        return false;

    const int keyCode = event.GetKeyCode();
    if (keyCode == 0 || keyCode == WXK_SHIFT || keyCode == WXK_ALT || keyCode == WXK_CONTROL)
        return false;

    if (timer.IsRunning())
    {
        timer.Stop();  // any key drops the single-key command waiting behind a chord
    }
    else if (timer.fired)
    {
        // The single-key command already ran: the chord it waited behind is over.
        // The flag is consumed here, or a chord begun by this key would be
        // dropped again by the key after it.
        EmptyCandidates();
        timer.fired = false;
    }
    current.alt = event.AltDown() ? 1 : 0;
    current.ctrl = event.ControlDown() ? 1 : 0;
    current.shift = event.ShiftDown() ? 1 : 0;
    current.meta = event.MetaDown() ? 1 : 0;
    current.keyCode = keyCode;

    if (window == nullptr)
        window = dynamic_cast<wxWindow*>(object);
    if (window == nullptr)
        return false;

    // Second keystroke of a pending chord, in the same window and in time.
    if (!candidates.IsEmpty() && window == chordWindow.get())
    {
        const int64_t elapsed = NowMillis() - chordStart;
        if (elapsed < static_cast<int64_t>(chordDelay))
        {
            for (BindingPtrList::Node* n = candidates.GetFirst(); n; n = n->GetNext())
            {
                const _wxKeyCommand* binding = n->GetData();
                if (binding->second != current)
                    continue;
                // Handlers may change the table: keep only the id.
                const int32_t command = binding->command;
                EmptyCandidates();
                if (IsCommandEnabled(window, command, false))
                    SendCommand(window, command);
                return true;
            }
        }
    }

    // Judge the keystroke as a first keystroke.
    EmptyCandidates();
    int32_t single = 0;
    for (BindingList::Node* n = bindings.GetFirst(); n; n = n->GetNext())
    {
        _wxKeyCommand& binding = n->GetData();
        if (binding.first != current)
            continue;
        if (binding.second.keyCode != 0)
            candidates.Append(&binding);
        else
            single = binding.command;  // the last one in the table counts
    }

    if (candidates.IsEmpty())
    {
        if (single == 0)
            return false;
        if (!IsCommandEnabled(window, single, true))
            return false;
        SendCommand(window, single);
        return true;
    }

    // A chord has started; a single-key binding of the same keystroke runs
    // when no second keystroke comes in time.
    if (single != 0)
    {
        timer.Stop();
        timer.window = window;
        timer.command = single;
        timer.StartOnce(chordDelay > static_cast<uint32_t>(INT_MAX) ? INT_MAX
                                                                     : static_cast<int>(chordDelay));
    }
    chordWindow = window;
    chordStart = NowMillis();
    return true;
}
