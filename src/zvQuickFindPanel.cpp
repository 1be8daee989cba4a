#include "zvQuickFindPanel.h"

#include <wx/sizer.h>

#include "zvTextCtrl.h"

zvQuickFindPanel::zvQuickFindPanel(zvTextCtrl* control, wxWindow* parent, const wxString& initialText,
                                   wxWindowID id, const wxPoint& position, const wxSize& size, long style)
    : wxPanel(parent, id, position, size, style), m_control(control)
{
    m_text = new wxTextCtrl(this, wxID_ANY, initialText, wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_text, 1, wxEXPAND | wxALL, 2);
    SetSizer(sizer);
    m_text->Bind(wxEVT_KEY_DOWN, &zvQuickFindPanel::OnKeyDown, this);
    Bind(wxEVT_KEY_DOWN, &zvQuickFindPanel::OnKeyDown, this);
}

wxString zvQuickFindPanel::GetSearchText() const
{
    return m_text ? m_text->GetValue() : wxString();
}

int zvQuickFindPanel::GetPreferredHeight() const
{
    return GetBestSize().GetHeight();
}

void zvQuickFindPanel::OnKeyDown(wxKeyEvent& event)
{
    if (event.GetKeyCode() != WXK_ESCAPE || !m_control) {
        event.Skip();
        return;
    }
    // Posted, not sent: the control destroys this box when it handles it.
    wxCommandEvent* close = new wxCommandEvent(EVT_CLOSE_QUICK_FIND, GetId());
    close->SetEventObject(this);
    m_control->GetEventHandler()->QueueEvent(close);
}
