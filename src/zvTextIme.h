// The program's own text-composition event. wxWidgets 3.2 reports only the
// committed text of an input method to a window it draws itself; the control
// asks GTK's input-method context for the text being composed and sends it
// as this command event: the string is the composition so far (empty when
// it ended), the integer 1 while composing.
#pragma once

#include <wx/event.h>

wxDECLARE_EVENT(TEXT_COMPOSITION_EVENT, wxCommandEvent);
