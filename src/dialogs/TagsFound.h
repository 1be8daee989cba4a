// The list of tags found by a tag lookup.
// Least form until the tags window is built: a hidden, empty dialog under the
// program's name.
#pragma once

#include <wx/dialog.h>

class TagsFound : public wxDialog {
public:
    TagsFound() = default;
    TagsFound(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE)
        : wxDialog(parent, id, title, pos, size, style)
    {
    }
};
