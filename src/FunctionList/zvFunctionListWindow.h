// The function list pane.
// Least form until the function list is built: an empty panel under the
// program's name, so the frame's pane exists and can be shown, hidden and
// laid out; it holds no results.
#pragma once

#include <wx/panel.h>

#include <cstdint>

class zvFunctionListWindow : public wxPanel {
public:
    zvFunctionListWindow(int colourSet, wxEvtHandler* handler, wxWindow* parent, wxWindowID id,
                         const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                         long style = wxTAB_TRAVERSAL | wxBORDER_NONE, const wxString& name = "panel")
        : wxPanel(parent, id, pos, size, style, name), m_colourSet(colourSet), m_handler(handler)
    {
    }
    int GetColourSet() const { return m_colourSet; }
    wxEvtHandler* GetHandler() const { return m_handler; }
    // Frees the results held per file and empties the panel.
    void ClearResults() {}
    // Marks the entry that holds the caret's line of the view's document.
    void UpdateCurrentEntry(class zvView* /*view*/, int64_t /*line*/) {}

private:
    int m_colourSet = 0;
    wxEvtHandler* m_handler = nullptr;
};
