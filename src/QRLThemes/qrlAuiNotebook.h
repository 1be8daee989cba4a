// The themed form of the docking library's notebook. Least form until the
// theme library colours controls: the stock notebook under the program's
// name, remembering which colour set of the theme it is drawn with.
#pragma once

#include <wx/aui/auibook.h>

namespace qrlThemes {

class qrlAuiNotebook : public wxAuiNotebook {
public:
    qrlAuiNotebook() = default;
    qrlAuiNotebook(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = wxAUI_NB_DEFAULT_STYLE, int colourSet = 0)
        : wxAuiNotebook(parent, id, pos, size, style), m_colourSet(colourSet)
    {
    }
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxAUI_NB_DEFAULT_STYLE, int colourSet = 0)
    {
        m_colourSet = colourSet;
        return wxAuiNotebook::Create(parent, id, pos, size, style);
    }
    int GetColourSet() const { return m_colourSet; }
    virtual void ApplyTheme() {}

private:
    int m_colourSet = 0;
};

}  // namespace qrlThemes
