#include "commonui/qrlDialog.h"

#include <wx/button.h>

#include <algorithm>
#include <vector>

wxIMPLEMENT_DYNAMIC_CLASS(qrlDialog, wxDialog);

wxBEGIN_EVENT_TABLE(qrlDialog, wxDialog)
    EVT_INIT_DIALOG(qrlDialog::OnInitDialog)
    EVT_WINDOW_CREATE(qrlDialog::OnCreate)
    EVT_CHAR_HOOK(qrlDialog::OnCharHook)
wxEND_EVENT_TABLE()

void qrlDialog::OnCharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (key == WXK_ESCAPE) {
        const int escapeId = GetEscapeId();
        if (escapeId == wxID_NONE) {
            event.Skip();
            return;
        }
        if (escapeId == wxID_ANY && EmulateButtonClickIfPresent(wxID_CANCEL))
            return;
        Close(false);
        return;
    }
    if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && !event.ShiftDown() && !event.ControlDown() &&
        !event.AltDown() && !event.MetaDown() && !event.RawControlDown()) {
        if (EmulateButtonClickIfPresent(GetAffirmativeId()))
            return;
    }
    event.Skip();
}

void qrlDialog::EqualizeButtons()
{
    struct Found {
        wxButton* button;
        wxPoint pos;
        wxSize size;
    };
    std::vector<Found> buttons;
    int width = 0;
    int height = 0;
    int top = 0;
    for (size_t i = 0; i < m_buttonIds.GetCount(); ++i) {
        wxButton* button = dynamic_cast<wxButton*>(FindWindow(m_buttonIds[i]));
        if (!button)
            continue;
        Found f{button, button->GetPosition(), button->GetSize()};
        width = std::max(width, f.size.x);
        height = std::max(height, f.size.y);
        if (m_buttonIds[i] == m_referenceButtonId)
            top = f.pos.y;
        buttons.push_back(f);
    }
    for (const Found& f : buttons) {
        f.button->SetSize(f.pos.x, top, width, height, wxSIZE_AUTO);
        f.button->SetMinSize(f.size);
    }
}
