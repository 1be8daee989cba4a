// Plain text on the desktop's clipboard (the CLIPBOARD selection), in the
// Unicode text format only. GUI thread only: the toolkit's one clipboard
// object is not locked.
#pragma once

#include <wx/string.h>

#include <string>
#include <vector>

class CMRxAbortableWindow;

namespace qrl_util {

// Opens the clipboard and reads its text; false (text empty) when it cannot
// be opened or holds no text.
bool GetClipboardText(wxString& text);
// Reads the text of the clipboard the caller opened, and closes it. False
// leaves the text as it was.
bool ReadClipboardText(wxString& text);
// Opens and clears the clipboard, puts the text and closes it. A failed put
// is reported in a message box; a clipboard that cannot be opened is not.
bool SetClipboardText(CMRxAbortableWindow* owner, const wxString& text);
// Puts the text on the clipboard the caller opened and leaves it open; the
// text stays available after the program ends where the desktop keeps it.
bool PutClipboardText(CMRxAbortableWindow* owner, const wxString& text);

// The clipboard's text as UTF-8 bytes (up to a first NUL); false when the
// clipboard cannot be opened or its text is empty.
bool GetClipboardUtf8(std::string& out);
// The clipboard's text as UTF-8 lines, cut at CR LF, CR or LF; empty lines
// are left out.
bool GetClipboardLinesUtf8(std::vector<std::string>& out);

} // namespace qrl_util
