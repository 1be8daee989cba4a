// The JSON viewer pane.
// Least form until the JSON viewer is built: an empty panel under the program's
// name, so the frame's pane exists and can be shown, hidden and laid out.
#pragma once

#include <wx/panel.h>

#include <cstdint>

class JSONManager : public wxPanel {
public:
    JSONManager(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxBORDER_NONE,
                const wxString& name = wxPanelNameStr)
        : wxPanel(parent, id, pos, size, style, name)
    {
    }
    // Busy while it parses a document; then it follows no caret.
    bool IsBusy() const { return false; }
    // Selects the node at an offset of the document it shows (another
    // document's offset is ignored).
    void SelectNodeAtOffset(class zvDocument* /*doc*/, int64_t /*offset*/) {}
};
