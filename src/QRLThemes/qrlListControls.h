// Themed forms of the list and tree controls of the side panes. Least form
// until the theme library colours controls: the stock controls under the
// program's names, remembering which colour set of the theme they use.
#pragma once

#include <wx/listctrl.h>
#include <wx/treectrl.h>

namespace qrlThemes {

class qrlListCtrl : public wxListCtrl {
public:
    qrlListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxLC_ICON, int colourSet = 0)
        : wxListCtrl(parent, id, pos, size, style), m_colourSet(colourSet)
    {
    }
    int GetColourSet() const { return m_colourSet; }

private:
    int m_colourSet = 0;
};

class qrlTreeCtrl : public wxTreeCtrl {
public:
    qrlTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTR_HAS_BUTTONS, int colourSet = 0)
        : wxTreeCtrl(parent, id, pos, size, style), m_colourSet(colourSet)
    {
    }
    int GetColourSet() const { return m_colourSet; }

private:
    int m_colourSet = 0;
};

}  // namespace qrlThemes
