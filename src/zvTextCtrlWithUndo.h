// A text field with an undo history of its own, for the find fields of
// dialogs and panels: Undo and Redo in it act on the field, not on the
// document behind it. Least form: the history holds whole field values.
#pragma once

#include <wx/textctrl.h>

#include <cstddef>
#include <vector>

class zvTextCtrlWithUndo : public wxTextCtrl {
public:
    zvTextCtrlWithUndo() { Bind(wxEVT_TEXT, &zvTextCtrlWithUndo::OnTextChanged, this); }
    zvTextCtrlWithUndo(wxWindow* parent, wxWindowID id, const wxString& value = wxString(),
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                       long style = 0)
        : wxTextCtrl(parent, id, value, pos, size, style), m_last(value)
    {
        Bind(wxEVT_TEXT, &zvTextCtrlWithUndo::OnTextChanged, this);
    }

    bool CanUndo() const override { return !m_undo.empty(); }
    bool CanRedo() const override { return !m_redo.empty(); }
    void Undo() override { Step(m_undo, m_redo); }
    void Redo() override { Step(m_redo, m_undo); }

    // The command handlers of Undo and Redo.
    void OnUndo(wxCommandEvent&) { Undo(); }
    void OnRedo(wxCommandEvent&) { Redo(); }

private:
    static constexpr size_t kMaxSteps = 100;

    void OnTextChanged(wxCommandEvent& event)
    {
        const wxString value = GetValue();
        if (value != m_last) {
            if (m_undo.size() == kMaxSteps)
                m_undo.erase(m_undo.begin());
            m_undo.push_back(m_last);
            m_redo.clear();
            m_last = value;
        }
        event.Skip();
    }
    void Step(std::vector<wxString>& from, std::vector<wxString>& to)
    {
        if (from.empty())
            return;
        to.push_back(m_last);
        m_last = from.back();
        from.pop_back();
        ChangeValue(m_last);  // sends no text event, so the history stays as it is
        SetInsertionPointEnd();
    }

    std::vector<wxString> m_undo;
    std::vector<wxString> m_redo;
    wxString m_last;
};
