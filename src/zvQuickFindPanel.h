// The quick-find box that opens over a pane: a text field for the search
// text. Escape asks the control it belongs to to close it. (The least form
// the pane needs; the find engine gives it its search behaviour.)
#pragma once

#include <wx/panel.h>
#include <wx/textctrl.h>

class zvTextCtrl;

// Posted to the control when the box asks to be closed.
extern const wxEventType EVT_CLOSE_QUICK_FIND;

class zvQuickFindPanel : public wxPanel {
public:
    zvQuickFindPanel(zvTextCtrl* control, wxWindow* parent, const wxString& initialText, wxWindowID id,
                     const wxPoint& position, const wxSize& size, long style);
    wxString GetSearchText() const;
    wxTextCtrl* GetTextField() const { return m_text; }
    // The height the box wants at its width.
    int GetPreferredHeight() const;

private:
    void OnKeyDown(wxKeyEvent& event);

    zvTextCtrl* m_control = nullptr;
    wxTextCtrl* m_text = nullptr;
};
