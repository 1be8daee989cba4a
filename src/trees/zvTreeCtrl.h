// The project tree of the File View.
// Least form until the file trees are built: the stock tree control under
// the program's name.
#pragma once

#include <wx/treectrl.h>

class zvTreeCtrl : public wxTreeCtrl {
public:
    zvTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = wxTR_HAS_BUTTONS)
        : wxTreeCtrl(parent, id, pos, size, style)
    {
    }
};
