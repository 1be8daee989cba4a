// Themed forms of the docking library's notebook classes. Least form until
// the theme library colours controls: the stock art and frame under the
// program's names, so the frame code already installs and calls them.
#pragma once

#include <wx/aui/dockart.h>
#include <wx/aui/tabart.h>
#include <wx/aui/tabmdi.h>

namespace qrlThemes {

// Tab art for one colour set of the current theme (0 the window colours).
class qrlTabArt : public wxAuiDefaultTabArt {
public:
    explicit qrlTabArt(int colourSet = 0) : m_colourSet(colourSet) {}
    wxAuiTabArt* Clone() override { return new qrlTabArt(*this); }
    int GetColourSet() const { return m_colourSet; }

private:
    int m_colourSet;
};

// Dock art of the notebooks' internal docking managers.
class qrlDockArt : public wxAuiDefaultDockArt {
public:
    qrlDockArt() = default;
};

// The themed MDI parent frame. The theme registration comes with the theme
// library; until then ApplyTheme has nothing to colour.
class qrlAuiMDIParentFrame : public wxAuiMDIParentFrame {
public:
    qrlAuiMDIParentFrame() = default;
    // The document windows go before the notebook: the library's child
    // frame asks the notebook for its tab when it is destroyed.
    ~qrlAuiMDIParentFrame() override { DestroyDocumentWindows(); }
    virtual void ApplyTheme() {}
    bool Destroy() override { return wxAuiMDIParentFrame::Destroy(); }

protected:
    // Deletes every document window of the notebook, with or without a tab.
    void DestroyDocumentWindows()
    {
        if (!m_pClientWindow)
            return;
        const wxWindowList children = m_pClientWindow->GetChildren();
        for (wxWindow* child : children)
            if (dynamic_cast<wxAuiMDIChildFrame*>(child))
                delete child;
    }
};

}  // namespace qrlThemes
