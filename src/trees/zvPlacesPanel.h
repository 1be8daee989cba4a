// The Places page of the File View.
// Least form until the places panel is built: an empty panel under the program's
// name, so the frame's pane exists and can be shown, hidden and laid out.
#pragma once

#include <wx/panel.h>

class wxTreeCtrl;

class zvPlacesPanel : public wxPanel {
public:
    zvPlacesPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxBORDER_NONE,
                  const wxString& name = wxPanelNameStr)
        : wxPanel(parent, id, pos, size, style, name)
    {
    }
    // The directory tree of the panel; none in this form.
    wxTreeCtrl* GetDirCtrl() const { return nullptr; }
};
