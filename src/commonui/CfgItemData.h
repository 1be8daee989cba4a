// The record behind a row of the command lists in the menu and toolbar
// customisation dialogs: five texts set together and read back one by one.
#pragma once

#include <wx/string.h>

class CfgItemData {
public:
    CfgItemData() = default;
    CfgItemData(const wxString& idName, const wxString& label, const wxString& kindName, const wxString& code,
                const wxString& extra);

    // Command identifier name; "ID_SEPARATOR" on separator rows.
    wxString GetIdName() const { return m_idName; }
    // Text shown for the row; the translated "Separator" on separator rows.
    wxString GetLabel() const { return m_label; }
    // "Sep", "Item", or the toolbar control kind ("Button", "Check", "Combo" ...).
    wxString GetKindName() const { return m_kindName; }
    // Short code whose first character the menu dialogs keep; "M" on separators.
    wxString GetCode() const { return m_code; }
    // Third text of a toolbar item definition; empty on separators.
    wxString GetExtra() const { return m_extra; }

private:
    wxString m_idName;
    wxString m_label;
    wxString m_kindName;
    wxString m_code;
    wxString m_extra;
};
