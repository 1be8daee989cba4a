// The list of lines that contain a find string.
// Least form until the found-lines list is built: a hidden, empty dialog under the
// program's name.
#pragma once

#include <wx/dialog.h>

class dlgFLst : public wxDialog {
public:
    dlgFLst() = default;
    dlgFLst(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
            const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE)
        : wxDialog(parent, id, title, pos, size, style)
    {
    }
};
