// The dialog base of the remote-file windows, with its own rule for Escape
// and Enter and a helper that gives a row of buttons one size and one line.
#pragma once

#include <wx/dialog.h>
#include <wx/dynarray.h>

class qrlDialog : public wxDialog {
public:
    qrlDialog() = default;
    ~qrlDialog() override = default;

    // Escape: wxID_NONE passes the key on; wxID_ANY clicks an enabled Cancel
    // button when there is one; otherwise the dialog is asked to close (a
    // close that may be vetoed). Enter without modifiers clicks the
    // affirmative button when it can; every other key is passed on.
    void OnCharHook(wxKeyEvent& event);
    // The buttons whose ids are in the button id array get the largest width
    // and height among them and the vertical position of the reference
    // button (0 when it is not among them).
    void EqualizeButtons();

protected:
    wxArrayInt m_buttonIds;
    int m_referenceButtonId = 0;

private:
    void OnInitDialog(wxInitDialogEvent& event) { event.Skip(); }
    void OnCreate(wxWindowCreateEvent& event) { event.Skip(); }

    wxDECLARE_DYNAMIC_CLASS(qrlDialog);
    wxDECLARE_EVENT_TABLE();
};
