// The bookmark list of the "Bookmark Viwer" pane.
// Least form until the bookmark panel is built: an empty panel under the
// program's name, so the frame's pane exists and can be shown, hidden and
// laid out; it lists nothing, so there is nothing to select or refill.
#pragma once

#include <wx/panel.h>

#include <cstdint>

class zvDocument;
class wxView;

class BkMrkList : public wxPanel {
public:
    BkMrkList(int colourSet, wxWindow* parent, wxWindowID id = wxID_ANY)
        : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE),
          m_colourSet(colourSet)
    {
    }
    int GetColourSet() const { return m_colourSet; }
    // Selects the row of that document's bookmark on that line; false when
    // there is none.
    bool SelectBookmark(zvDocument* /*doc*/, int64_t /*line*/) { return false; }
    // Refills the list from the view's bookmarks; empties it without a view.
    void UpdateList(int /*flag*/, wxView* /*view*/) {}

private:
    int m_colourSet = 0;
};
