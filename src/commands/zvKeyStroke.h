// Text form of keystrokes: "Ctrl+Shift+F3", "Alt+B", chords "Ctrl+X,Ctrl+C".
// Both operations share one table of key names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <wx/string.h>

// One named key. Reading takes the first entry whose name matches, writing
// the first entry whose code matches, so the order of the table matters.
struct KeyNameEntry
{
    const wchar_t* name;
    int32_t keyCode;
};

constexpr std::size_t kKeyNameCount = 148;
extern const KeyNameEntry KeyNameTable[kKeyNameCount];

// True for the character codes that are written as themselves:
// U+0020..U+0060 and U+007B..U+007E (lower-case letters are not keyable).
bool IsKeyableCharacter(int32_t code);

// The text of one keystroke, in the fixed order Ctrl, (meta) Ctrl, Shift,
// Alt, then the key. Empty when the key code is 0 or less or has no text.
// Keys whose bare character would not read back are written so they do:
// "Space", "+" as the last character, ",," for the comma, "KP_Add" for the
// keypad plus. The fourth modifier is written as a second "Ctrl" and is not
// read back. A chord is two results joined with ", " by the caller.
wxString FormatKeyStroke(bool alt, bool ctrl, bool shift, bool meta, int32_t keyCode);

// Reads the first keystroke of `text` (null counts as empty). All five
// outputs are cleared first; the result is true when a complete keystroke
// was read. For a chord, call again on the text after the first comma.
// "Cmd" reads as Ctrl; the fourth modifier is never set. A word of two or
// more characters that names no key (the Mac defaults' "XCtrl") gives false.
bool ParseKeyStroke(const wchar_t* text, bool* alt, bool* ctrl, bool* shift, bool* meta,
                    int32_t* keyCode);
