// The dialogs a document shows. Only the least that the document asks of
// them exists yet; the dialogs themselves come with the other dialogs.
#pragma once

#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/string.h>
#include <wx/window.h>

struct zvFileDialogOptions;

// The hint shown before a large file gets a working copy.
class dlgTemporaryFileHandling {
public:
    dlgTemporaryFileHandling(wxWindow* /*parent*/, const wxString& /*size*/, const wxString& /*title*/,
                             int /*id*/, int /*width*/, int /*height*/)
    {
    }
    int ShowModal() { return wxID_CANCEL; }
    bool GetDisableTempFiles() const { return false; }
};

// The question asked before a modified document closes.
class dlgSaveChangesQuestion {
public:
    dlgSaveChangesQuestion(wxWindow* parent, const wxString& name, bool /*buttonFlag*/, int /*id*/,
                           const wxString& title, int /*width*/, int /*height*/)
        : m_parent(parent), m_name(name), m_title(title)
    {
    }
    int ShowModal()
    {
        return wxMessageBox(m_name, m_title, wxYES_NO | wxCANCEL | wxICON_QUESTION, m_parent);
    }

private:
    wxWindow* m_parent;
    wxString m_name;
    wxString m_title;
};

// The program's file dialog; the empty text when cancelled.
inline wxString ShowOpenFileDialog(const wxString& title, const wxString& folder, const wxString& name,
                                   const wxString& defaultExtension, const wxString& filter, long style,
                                   wxWindow* parent, const wxPoint& /*position*/,
                                   zvFileDialogOptions* /*format*/)
{
    return wxFileSelector(title, folder, name, defaultExtension, filter.empty() ? wxString("*") : filter,
                          style, parent);
}
