// Themed dockable tool bar. Least form until the theme library colours
// controls: the stock tool bar under the program's name, so the frame code
// already builds and calls it.
#pragma once

#include <wx/aui/auibar.h>

namespace qrlThemes {

class qrlAuiToolBar : public wxAuiToolBar {
public:
    qrlAuiToolBar(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = wxAUI_TB_DEFAULT_STYLE)
        : wxAuiToolBar(parent, id, pos, size, style)
    {
    }
    virtual void ApplyTheme() {}
};

}  // namespace qrlThemes
