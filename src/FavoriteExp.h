// The favourites page ("Lists") of the File View.
// Least form until the favourites panel is built: an empty panel under the program's
// name, so the frame's pane exists and can be shown, hidden and laid out.
#pragma once

#include <wx/panel.h>

class FavoriteExp : public wxPanel {
public:
    FavoriteExp(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxBORDER_NONE,
                const wxString& name = wxPanelNameStr)
        : wxPanel(parent, id, pos, size, style, name)
    {
    }
};
