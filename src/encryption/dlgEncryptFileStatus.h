// The progress list of file encryption.
// Least form until file encryption is built: a hidden, empty dialog under the
// program's name.
#pragma once

#include <wx/dialog.h>

class dlgEncryptFileStatus : public wxDialog {
public:
    dlgEncryptFileStatus() = default;
    dlgEncryptFileStatus(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE)
        : wxDialog(parent, id, title, pos, size, style)
    {
    }
};
