// Text form of keystrokes and the key name table shared by reading and writing.
#include "commands/zvKeyStroke.h"

#include <cwctype>
#include <wx/defs.h>
#include <wx/intl.h>
#include <wx/translation.h>

static_assert(WXK_START == 300 && WXK_CONTROL == 308 && WXK_F1 == 340 && WXK_PAGEUP == 366 &&
                  WXK_NUMPAD_ADD == 388 && WXK_WINDOWS_LEFT == 393,
              "key codes are stored in key-mapping files and must keep their values");

// Order matters: reading takes the first name that matches, writing the first
// code that matches. Names after the numeric-keypad block are read-only aliases.
const KeyNameEntry KeyNameTable[kKeyNameCount] = {
    {L"KP_0", WXK_NUMPAD0},
    {L"KP_1", WXK_NUMPAD1},
    {L"KP_2", WXK_NUMPAD2},
    {L"KP_3", WXK_NUMPAD3},
    {L"KP_4", WXK_NUMPAD4},
    {L"KP_5", WXK_NUMPAD5},
    {L"KP_6", WXK_NUMPAD6},
    {L"KP_7", WXK_NUMPAD7},
    {L"KP_8", WXK_NUMPAD8},
    {L"KP_9", WXK_NUMPAD9},
    {L"KP_Space", WXK_NUMPAD_SPACE},
    {L"KP_Tab", WXK_NUMPAD_TAB},
    {L"KP_Enter", WXK_NUMPAD_ENTER},
    {L"KP_F1", WXK_NUMPAD_F1},
    {L"KP_F2", WXK_NUMPAD_F2},
    {L"KP_F3", WXK_NUMPAD_F3},
    {L"KP_F4", WXK_NUMPAD_F4},
    {L"KP_Home", WXK_NUMPAD_HOME},
    {L"KP_Left", WXK_NUMPAD_LEFT},
    {L"KP_Up", WXK_NUMPAD_UP},
    {L"KP_Right", WXK_NUMPAD_RIGHT},
    {L"KP_Down", WXK_NUMPAD_DOWN},
    {L"KP_Page_Up", WXK_NUMPAD_PAGEUP},
    {L"KP_Page_Down", WXK_NUMPAD_PAGEDOWN},
    {L"KP_End", WXK_NUMPAD_END},
    {L"KP_Begin", WXK_NUMPAD_BEGIN},
    {L"KP_Insert", WXK_NUMPAD_INSERT},
    {L"KP_Delete", WXK_NUMPAD_DELETE},
    {L"KP_Equal", WXK_NUMPAD_EQUAL},
    {L"KP_Multiply", WXK_NUMPAD_MULTIPLY},
    {L"+", WXK_NUMPAD_ADD},
    {L"KP_Add", WXK_NUMPAD_ADD},
    {L"KP_Separator", WXK_NUMPAD_SEPARATOR},
    {L"KP_Subtract", WXK_NUMPAD_SUBTRACT},
    {L"KP_Decimal", WXK_NUMPAD_DECIMAL},
    {L"KP_Divide", WXK_NUMPAD_DIVIDE},
    {L"NumLock", WXK_NUMLOCK},
    {L"CapsLock", WXK_CAPITAL},
    {L"ScrollLock", WXK_SCROLL},
    {L"BackSpace", WXK_BACK},
    {L"Tab", WXK_TAB},
    {L"Return", WXK_RETURN},
    {L"Esc", WXK_ESCAPE},
    {L"Space", WXK_SPACE},
    {L"Del", WXK_DELETE},
    {L"Start", WXK_START},
    {L"Cancel", WXK_CANCEL},
    {L"Shift", WXK_SHIFT},
    {L"Alt", WXK_ALT},
    {L"Ctrl", WXK_CONTROL},
    {L"Menu", WXK_MENU},
    {L"Pause", WXK_PAUSE},
    {L"PAGEUP", WXK_PAGEUP},
    {L"PGUP", WXK_PAGEUP},
    {L"PAGEDOWN", WXK_PAGEDOWN},
    {L"PGDN", WXK_PAGEDOWN},
    {L"END", WXK_END},
    {L"HOME", WXK_HOME},
    {L"LEFT", WXK_LEFT},
    {L"UP", WXK_UP},
    {L"RIGHT", WXK_RIGHT},
    {L"DOWN", WXK_DOWN},
    {L"Select", WXK_SELECT},
    {L"Print", WXK_PRINT},
    {L"Execute", WXK_EXECUTE},
    {L"SnapShot", WXK_SNAPSHOT},
    {L"Ins", WXK_INSERT},
    {L"Help", WXK_HELP},
    {L"Add", WXK_ADD},
    {L"Sep", WXK_SEPARATOR},
    {L"Subtract", WXK_SUBTRACT},
    {L"Multiply", WXK_MULTIPLY},
    {L"Divide", WXK_DIVIDE},
    {L"F1", WXK_F1},
    {L"F2", WXK_F2},
    {L"F3", WXK_F3},
    {L"F4", WXK_F4},
    {L"F5", WXK_F5},
    {L"F6", WXK_F6},
    {L"F7", WXK_F7},
    {L"F8", WXK_F8},
    {L"F9", WXK_F9},
    {L"F10", WXK_F10},
    {L"F11", WXK_F11},
    {L"F12", WXK_F12},
    {L"F13", WXK_F13},
    {L"F14", WXK_F14},
    {L"F15", WXK_F15},
    {L"F16", WXK_F16},
    {L"F17", WXK_F17},
    {L"F18", WXK_F18},
    {L"F19", WXK_F19},
    {L"F20", WXK_F20},
    {L"F21", WXK_F21},
    {L"F22", WXK_F22},
    {L"F23", WXK_F23},
    {L"F24", WXK_F24},
    {L"Start", WXK_WINDOWS_LEFT},
    {L"WinKey", WXK_WINDOWS_RIGHT},
    {L"WinPopup", WXK_WINDOWS_MENU},
    {L"LeftBtn", WXK_LBUTTON},
    {L"RightBtn", WXK_RBUTTON},
    {L"MidBtn", WXK_MBUTTON},
    {L"Enter", WXK_RETURN},
    {L"Insert", WXK_INSERT},
    {L"Prev", WXK_PAGEUP},
    {L"Next", WXK_PAGEDOWN},
    {L"PrtScn", WXK_SNAPSHOT},
    {L"Cmd", WXK_CONTROL},
    {L"Num0", WXK_NUMPAD0},
    {L"Num1", WXK_NUMPAD1},
    {L"Num2", WXK_NUMPAD2},
    {L"Num3", WXK_NUMPAD3},
    {L"Num4", WXK_NUMPAD4},
    {L"Num5", WXK_NUMPAD5},
    {L"Num6", WXK_NUMPAD6},
    {L"Num7", WXK_NUMPAD7},
    {L"Num8", WXK_NUMPAD8},
    {L"Num9", WXK_NUMPAD9},
    {L"Num*", WXK_NUMPAD_MULTIPLY},
    {L"NumSpace", WXK_NUMPAD_SPACE},
    {L"NumTab", WXK_NUMPAD_TAB},
    {L"NumEnter", WXK_NUMPAD_ENTER},
    {L"NumF1", WXK_NUMPAD_F1},
    {L"NumF2", WXK_NUMPAD_F2},
    {L"NumF3", WXK_NUMPAD_F3},
    {L"NumF4", WXK_NUMPAD_F4},
    {L"NumHome", WXK_NUMPAD_HOME},
    {L"NumLeft", WXK_NUMPAD_LEFT},
    {L"NumUp", WXK_NUMPAD_UP},
    {L"NumRight", WXK_NUMPAD_RIGHT},
    {L"NumDown", WXK_NUMPAD_DOWN},
    {L"NumPgUp", WXK_NUMPAD_PAGEUP},
    {L"NumPageUp", WXK_NUMPAD_PAGEUP},
    {L"NumPgDn", WXK_NUMPAD_PAGEDOWN},
    {L"NumPageDown", WXK_NUMPAD_PAGEDOWN},
    {L"NumEnd", WXK_NUMPAD_END},
    {L"NumBegin", WXK_NUMPAD_BEGIN},
    {L"NumIns", WXK_NUMPAD_INSERT},
    {L"NumDel", WXK_NUMPAD_DELETE},
    {L"Num=", WXK_NUMPAD_EQUAL},
    {L"NumMultiply", WXK_NUMPAD_MULTIPLY},
    {L"NumAdd", WXK_NUMPAD_ADD},
    {L"NumSep", WXK_NUMPAD_SEPARATOR},
    {L"NumSubtract", WXK_NUMPAD_SUBTRACT},
    {L"Num.", WXK_NUMPAD_DECIMAL},
    {L"Num/", WXK_NUMPAD_DIVIDE},
    {L"Num-", WXK_NUMPAD_SUBTRACT},
};

bool IsKeyableCharacter(int32_t code)
{
    return (code >= 0x20 && code <= 0x60) || (code >= 0x7B && code <= 0x7E);
}

namespace
{

// Name written for a key code: the first entry with that code. The "+"
// entry of the keypad plus is skipped because "Ctrl++" reads back as the
// plus character key; "KP_Add" reads back as the keypad key.
const wchar_t* NameForCode(int32_t code)
{
    for (const KeyNameEntry& e : KeyNameTable)
    {
        if (e.keyCode == code && !(e.name[0] == L'+' && e.name[1] == 0))
            return e.name;
    }
    return nullptr;
}

// Names are read in the user-interface language; the English names are
// read too, since the default shortcuts and FormatKeyStroke write them.
const KeyNameEntry* EntryForToken(const wxString& token)
{
    for (const KeyNameEntry& e : KeyNameTable)
    {
        if (token.IsSameAs(wxGetTranslation(e.name), false))
            return &e;
    }
    for (const KeyNameEntry& e : KeyNameTable)
    {
        if (token.IsSameAs(e.name, false))
            return &e;
    }
    return nullptr;
}

void ReplaceTranslated(wxString& text, const wchar_t* longName, const wchar_t* shortName)
{
    const wxString from = wxGetTranslation(longName);
    if (!from.empty())
        text.Replace(from, wxGetTranslation(shortName), true);
    if (from != longName)
        text.Replace(longName, shortName, true);
}

bool IsWide(wchar_t c)
{
    return std::iswspace(static_cast<wint_t>(c)) != 0;
}

} // namespace

wxString FormatKeyStroke(bool alt, bool ctrl, bool shift, bool meta, int32_t keyCode)
{
    if (keyCode <= 0)
        return wxString();

    wxString text;
    const wxString plus = wxS("+");
    if (ctrl)
        text << NameForCode(WXK_CONTROL) << plus;
    if (meta)
        text << NameForCode(WXK_CONTROL) << plus;
    if (shift)
        text << NameForCode(WXK_SHIFT) << plus;
    if (alt)
        text << NameForCode(WXK_ALT) << plus;

    // The blank is written by its name: a bare blank would vanish when the
    // text is read back, since reading drops every blank.
    // A lone comma would end the keystroke when read back; doubled it is the key.
    if (keyCode == L',')
    {
        text << wxS(",,");
        return text;
    }
    if (IsKeyableCharacter(keyCode) && keyCode != WXK_SPACE)
    {
        text << static_cast<wxChar>(keyCode);
        return text;
    }
    const wchar_t* name = NameForCode(keyCode);
    if (name == nullptr)
        return wxString();
    text << name;
    return text;
}

bool ParseKeyStroke(const wchar_t* text, bool* alt, bool* ctrl, bool* shift, bool* meta,
                    int32_t* keyCode)
{
    bool dummyFlags[4];
    int32_t dummyCode;
    if (alt == nullptr)
        alt = &dummyFlags[0];
    if (ctrl == nullptr)
        ctrl = &dummyFlags[1];
    if (shift == nullptr)
        shift = &dummyFlags[2];
    if (meta == nullptr)
        meta = &dummyFlags[3];
    if (keyCode == nullptr)
        keyCode = &dummyCode;

    *alt = *ctrl = *shift = *meta = false;
    *keyCode = 0;
    if (text == nullptr || *text == 0)
        return false;

    // Accept the settings page's wide form: long arrow names, blanks around "+".
    wxString s(text);
    ReplaceTranslated(s, L"RIGHT ARROW", L"RIGHT");
    ReplaceTranslated(s, L"LEFT ARROW", L"LEFT");
    ReplaceTranslated(s, L"UP ARROW", L"UP");
    ReplaceTranslated(s, L"DOWN ARROW", L"DOWN");
    s.Replace(wxS(" "), wxString(), true);

    const std::wstring w = s.ToStdWstring();
    const size_t len = w.size();
    size_t pos = 0;
    while (pos < len && IsWide(w[pos]))
        ++pos;
    if (pos >= len)
        return false;

    // Where the first keystroke ends: at the first comma, unless the next
    // non-blank character is another comma (then the first comma is the
    // key). A lone trailing comma ends the keystroke, so "Ctrl+," names no
    // key while "Ctrl+,," is Ctrl with the comma key.
    size_t end = len;
    const size_t comma = w.find(L',', pos);
    if (comma != std::wstring::npos)
    {
        size_t next = comma + 1;
        while (next < len && IsWide(w[next]))
            ++next;
        if (next < len && w[next] == L',')
            end = next;
        else
            end = comma;
    }
    if (end <= pos)
        return false;

    for (;;)
    {
        const size_t delim = w.find_first_of(L"+,", pos);
        wxString token;
        if (delim != std::wstring::npos)
        {
            token = wxString(w.substr(pos, delim - pos));
            pos = delim;
        }
        else
        {
            token = wxString(w.substr(pos));
        }

        const KeyNameEntry* entry = EntryForToken(token);
        if (entry != nullptr)
        {
            switch (entry->keyCode)
            {
            case WXK_ALT:
                *alt = true;
                break;
            case WXK_CONTROL:
                // "Ctrl" and "Cmd" alike; the fourth modifier is never read.
                *ctrl = true;
                break;
            case WXK_SHIFT:
                *shift = true;
                break;
            default:
                *keyCode = entry->keyCode;
                return true;
            }
        }
        else
        {
            wxChar ch;
            if (token.empty())
                ch = w[pos]; // the delimiter itself is the key: "Ctrl++", "Ctrl+,,"
            else if (token.length() == 1)
                ch = token[0];
            else
                return false; // a longer word that names no key binds nothing
            if (IsKeyableCharacter(static_cast<int32_t>(ch)))
            {
                *keyCode = static_cast<int32_t>(ch);
                return true;
            }
            *keyCode = 0;
        }

        if (pos >= len || w[pos] != L'+')
            return false;
        ++pos;
        if (pos >= end || pos >= len)
            return false;
        while (pos < len && IsWide(w[pos]))
            ++pos;
        if (pos >= end)
            return false;
    }
}
