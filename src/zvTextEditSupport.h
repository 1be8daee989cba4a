// Small helpers shared by the editing units of the control (buffer, typing,
// range replacement, display settings): the settings they read on every
// edit and the one way an edit reports that it could not get memory.
#pragma once

#include <wx/string.h>

#include <cstdint>

class wxWindow;

namespace zvtextedit {

// "Max Columns" capped at 20000, plus 1: a visual line holds fewer
// characters than this (from the control's settings cache).
int64_t MaxVisualLineLength();

// "Page Break Char" (section "Print Settings", default the form feed).
wchar_t PageBreakChar();

// "AllowLowAscii": control characters other than Escape may be typed.
bool AllowLowAscii();

// An edit that could not get memory: one always-written log line naming
// where, and the message "Cannot allocate memory for text expansion" in a
// message box captioned "Zavrine" (through the shower below when one is set).
void ReportNoMemory(const char* file, int line, const char* what, wxWindow* parent);

// Where the control's messages go; by default a message box. Tests install a
// collector so that no modal box waits for a click. Returns the previous one.
using MessageShower = void (*)(const wxString& message, long style);
MessageShower SetMessageShower(MessageShower shower);
void ShowMessage(const wxString& message, long style, wxWindow* parent);

// Largest text buffer (in characters) the control may hold; growing past it
// fails as if memory ran out. Negative (the default): no limit. Tests use it
// to make a growth fail on purpose.
void SetTextBufferLimit(int64_t chars);
int64_t TextBufferLimit();

} // namespace zvtextedit
