// Fuzzes the keystroke texts (commands/zvKeyStroke): reading any text, the
// text -> keystroke -> text round trip, a chord's second keystroke read as
// the callers read it, and the key map's lookup by texts.
#include "commands/zvKeyMap.h"
#include "commands/zvKeyStroke.h"
#include "fuzz_support.h"

#include <wx/defs.h>
#include <wx/log.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

void Fail(const char* what, const wxString& text)
{
    std::fprintf(stderr, "keystroke_fuzz: %s: \"%s\"\n", what, static_cast<const char*>(text.utf8_str()));
    std::abort();
}

struct Stroke {
    bool ok = false;
    bool alt = false, ctrl = false, shift = false, meta = false;
    int32_t code = 0;
    bool operator==(const Stroke& o) const
    {
        return ok == o.ok && alt == o.alt && ctrl == o.ctrl && shift == o.shift && meta == o.meta &&
               code == o.code;
    }
};

Stroke Read(const wchar_t* text)
{
    Stroke s;
    s.ok = ParseKeyStroke(text, &s.alt, &s.ctrl, &s.shift, &s.meta, &s.code);
    return s;
}

// A keystroke that was read is one that FormatKeyStroke writes and that reads
// back the same, and writing it again gives the same text.
void CheckReadStroke(const Stroke& s, const wxString& source)
{
    if (!s.ok)
        return;  // callers drop the outputs of a text that reads as nothing
    if (s.meta)
        Fail("the fourth modifier was read", source);
    if (s.code <= 0)
        Fail("a keystroke without a key", source);
    const wxString written = FormatKeyStroke(s.alt, s.ctrl, s.shift, false, s.code);
    if (written.empty())
        Fail("a keystroke that was read has no text", source);
    const Stroke again = Read(written.wc_str());
    if (!(again == s))
        Fail("written text does not read back", written);
    if (FormatKeyStroke(again.alt, again.ctrl, again.shift, false, again.code) != written)
        Fail("the text changes when written twice", written);
}

bool IsModifierKey(int32_t code)
{
    return code == WXK_SHIFT || code == WXK_ALT || code == WXK_CONTROL;
}

// The left Windows key is written "Start", which reads as WXK_START: a
// read-only alias of the table that is left as it is.
bool WritesAnotherKeysName(int32_t code)
{
    return code == WXK_WINDOWS_LEFT;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zvx_fuzz::InitWx();
    wxLog::EnableLogging(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return -1;
    const wxString text = zvx_fuzz::TextOf(data, size);
    const wxWCharBuffer wide = text.wc_str();
    const wchar_t* chars = wide.data() ? wide.data() : L"";

    // Null outputs are allowed and change nothing.
    ParseKeyStroke(chars, nullptr, nullptr, nullptr, nullptr, nullptr);
    const Stroke first = Read(chars);
    CheckReadStroke(first, text);
    // A chord: the callers read the second keystroke after the first comma.
    if (const wchar_t* comma = std::wcschr(chars, L',')) {
        const Stroke second = Read(comma + 1);
        CheckReadStroke(second, text);
    }

    // The table's lookup by texts takes the same texts, split at a tab.
    {
        static KeyMapTable* table = [] {
            KeyMapTable* t = new KeyMapTable;
            _wxKeyCommand b;
            b.first.ctrl = 1;
            b.first.keyCode = 'S';
            b.command = 30090;
            t->Assign(b, true);
            b.second.keyCode = 'K';
            b.command = 30091;
            t->Assign(b, true);
            return t;
        }();
        const int tab = text.Find('\t');
        wxString firstText = tab == wxNOT_FOUND ? text : text.Left(static_cast<size_t>(tab));
        wxString secondText = tab == wxNOT_FOUND ? wxString() : text.Mid(static_cast<size_t>(tab) + 1);
        const int32_t command = table->GetCommandForKeys(firstText, secondText);
        if (command != 0 && command != 30090 && command != 30091)
            Fail("the lookup found a command that was never bound", text);
    }

    // The other direction: any keystroke record, written and read back.
    if (size >= 5) {
        const bool alt = data[0] & 1, ctrl = data[0] & 2, shift = data[0] & 4, meta = data[0] & 8;
        int32_t code = 0;
        std::memcpy(&code, data + 1, 4);
        if (data[0] & 16)
            code &= 0x1FF;  // mostly keys of the table and characters
        const wxString written = FormatKeyStroke(alt, ctrl, shift, meta, code);
        if (code <= 0 && !written.empty())
            Fail("a key code of 0 or less has a text", written);
        if (!written.empty() && !IsModifierKey(code) && !WritesAnotherKeysName(code)) {
            const Stroke back = Read(written.wc_str());
            // The fourth modifier is written as a second Ctrl.
            if (!back.ok || back.alt != alt || back.ctrl != (ctrl || meta) || back.shift != shift ||
                back.meta || back.code != code)
                Fail("a written keystroke reads back as another", written);
        }
    }
    return 0;
}
