// The key map: the user's bindings of keystrokes and two-keystroke chords to
// command ids, the filter that turns key-down events into menu commands, and
// the ".zvk" files in which each key-mapping scheme keeps its bindings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

#include <wx/buffer.h>
#include <wx/event.h>
#include <wx/object.h>
#include <wx/string.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include "common/zvList.h"

class wxKeyEvent;
class wxWindow;

// ---------------------------------------------------------------------------
// One keystroke: four modifier flags (0 or 1) and a wxWidgets key code
// (letters as upper-case ASCII); key code 0 means no keystroke. The layout is
// part of the key-mapping file format.
// ---------------------------------------------------------------------------
struct KeyStroke {
    uint8_t alt = 0;
    uint8_t ctrl = 0;
    uint8_t shift = 0;
    uint8_t meta = 0;
    int32_t keyCode = 0;

    bool operator==(const KeyStroke& o) const
    {
        return keyCode == o.keyCode && alt == o.alt && ctrl == o.ctrl && shift == o.shift &&
               meta == o.meta;
    }
    bool operator!=(const KeyStroke& o) const { return !(*this == o); }
};
static_assert(sizeof(KeyStroke) == 8, "a keystroke is 8 bytes of the key-mapping file");

// One binding; the same 20 bytes are a record of the key-mapping file.
// `second.keyCode` 0 makes it a single-keystroke binding.
struct _wxKeyCommand {
    KeyStroke first;
    KeyStroke second;
    int32_t command = 0;
};
static_assert(sizeof(_wxKeyCommand) == 20, "a binding is 20 bytes of the key-mapping file");

// Fixed command ids the key map relies on.
enum : int32_t {
    kKeyMapCmdFind = 30068,           // "ID_FIND"
    kKeyMapCmdFileNewWindow = 31319,  // "ID_FILE_NEW_WINDOW"
    kKeyMapCmdQuickFind = 31654,      // "ID_QUICK_FIND"
};

// ---------------------------------------------------------------------------
// Timer of a keystroke bound both alone and as the start of a chord: when the
// chord delay runs out without a second keystroke, the single-key command is
// sent to the window in which the keystroke was pressed.
// ---------------------------------------------------------------------------
class wxKeyTimer : public wxTimer {
public:
    wxKeyTimer() = default;

    void Stop() override;    // the timer's own stop, then fired = false
    void Notify() override;  // stop, set fired, send `command` to a live `window`

    bool fired = false;
    wxWeakRef<wxWindow> window;  // not owned; cleared when the window goes
    int32_t command = 0;
};

// ---------------------------------------------------------------------------
// The table of key bindings. One lives in the application object; only the
// GUI thread touches it.
// ---------------------------------------------------------------------------
class KeyMapTable {
public:
    typedef zvList<_wxKeyCommand> BindingList;
    typedef zvList<_wxKeyCommand*> BindingPtrList;

    KeyMapTable();
    ~KeyMapTable();
    KeyMapTable(const KeyMapTable&) = delete;
    KeyMapTable& operator=(const KeyMapTable&) = delete;

    // ---- lookups and edits ------------------------------------------------
    // First binding (list order) whose `first` equals `first` and, when
    // `second` is given, whose `second` equals it. With no `second`, a chord
    // starting with `first` matches too; an all-zero `second` matches only
    // single-keystroke bindings.
    _wxKeyCommand* FindByKeys(const KeyStroke& first, const KeyStroke* second = nullptr);
    // Without a list: the first binding of the command. With a list: the list
    // is emptied and receives every binding of the command in order; the
    // first of them is returned.
    _wxKeyCommand* FindByCommand(int32_t command, BindingPtrList* list = nullptr);
    // False without change for command 0. Same keys bound already: retarget
    // true gives them the record's command (true), false keeps them (false).
    // New keys: a copy is appended (true).
    bool Assign(const _wxKeyCommand& binding, bool retarget);
    // Removes the binding stored at that place (a pointer from a find).
    bool RemoveEntry(const _wxKeyCommand* binding);
    // Removes every binding matching the pattern, zero fields being
    // wildcards; a pattern of command 0 and first key code 0 removes nothing.
    bool Remove(const _wxKeyCommand& pattern);
    // Command bound to the keystroke texts (blanks are removed from both
    // strings), 0 when none.
    int32_t GetCommandForKeys(wxString& firstText, wxString& secondText);
    // Stops the timer and empties both lists; the chord delay stays.
    void Clear();

    void SetChordDelay(uint32_t milliseconds) { chordDelay = milliseconds; }
    uint32_t GetChordDelay() const { return chordDelay; }

    const BindingList& GetBindings() const { return bindings; }
    size_t GetCount() const { return bindings.GetCount(); }

    // ---- the key-mapping file image -----------------------------------------
    // n records of 20 bytes and the end record FF FF FF FF 02 00 00 00. The
    // buffer grows to 20n + 1032 bytes when smaller than 20n + 8. Returns the
    // image's length (the caller sets the data length), 0 when the buffer
    // cannot grow.
    size_t WriteToBuffer(wxMemoryBuffer& buffer) const;
    // Replaces every binding with the buffer's records (data length ÷ 20
    // whole records; the version is read from an end record when the length
    // is 20n + 8); `upgrade` adds the bindings of newer commands to older
    // versions. Returns the number of bindings.
    size_t ReadFromBuffer(const wxMemoryBuffer& buffer, bool upgrade);

    // ---- key filter ---------------------------------------------------------
    // True when the key-down event was consumed (a bound command was sent or
    // a chord started or completed). With no window, the event's object.
    bool FilterKeyEvent(wxKeyEvent& event, wxWindow* window = nullptr);

    // State of the chord machine, for callers and tests.
    bool IsChordPending() const { return !candidates.IsEmpty(); }
    const KeyStroke& GetCurrentKeyStroke() const { return current; }
    bool IsTimerRunning() const { return timer.IsRunning(); }
    // The chord timer itself, so that tests can run its expiry at once.
    wxKeyTimer& GetChordTimer() { return timer; }

    // Milliseconds of a steady clock; tests may put a clock of their own in
    // place (null restores the real one).
    static int64_t NowMillis();
    static void SetClockForTesting(int64_t (*now)());

    // Update-UI check of a command in a window: with presetEnabled the event
    // starts enabled (a command no handler looks at counts as enabled),
    // without it the event starts disabled.
    static bool IsCommandEnabled(wxWindow* window, int32_t command, bool presetEnabled);
    // Sends a wxEVT_MENU command event with the id to the window's handler.
    static void SendCommand(wxWindow* window, int32_t command);

private:
    void EmptyCandidates() { candidates.Clear(); }

    wxWeakRef<wxWindow> chordWindow;  // where the pending chord began; not owned
    BindingPtrList candidates;        // bindings of `bindings` whose first matched; not owned
    BindingList bindings;             // owned, in insertion order
    wxKeyTimer timer;
    KeyStroke current;                // the last key-down the filter took
    int64_t chordStart = 0;           // NowMillis() when the pending chord began
    uint32_t chordDelay = 500;
};

// ---------------------------------------------------------------------------
// Key-mapping files of the five schemes (0 GNOME, 1 KDE, 2 Windows, 3 Emacs,
// 4 Mac): "Zavrine" + suffix + ".zvk" in the settings folder. The
// application object calls these for its one table.
// ---------------------------------------------------------------------------

// Full path of the scheme's key-mapping file; a scheme outside 1 to 4 gets
// the name without a suffix ("Zavrine.zvk").
wxString GetKeyMappingFileName(int scheme);

// Loads the scheme into the table. With useDefaults, or when the scheme has
// no file: the default shortcuts of the scheme, true when any was assigned.
// Otherwise the file's bindings, true when it could be opened; a file that is
// empty, truncated, damaged or too large is reported in the log and the
// scheme's defaults are loaded instead.
bool LoadKeyMapping(KeyMapTable& table, bool upgrade, bool useDefaults, int scheme);

// Writes the table to the scheme's file through a sibling temporary file and
// a rename; on failure the old file stays and the result is false.
bool SaveKeyMapping(const KeyMapTable& table, int scheme);

// Start-up step: loads the scheme of the setting "KeyMapMode" with upgrade
// set and, when that fails, with the defaults.
bool InitKeyMapping(KeyMapTable& table);

// The largest key-mapping file that is read (the whole file is read into
// memory): larger files count as damaged.
constexpr size_t kMaxKeyMappingFileSize = 4u * 1024u * 1024u;
