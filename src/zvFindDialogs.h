// Least forms of the find dialogs and the tag options dialog: plain dialogs
// that remember the page and mode they were asked to show, until the dialogs
// themselves are built.
#pragma once

#include <wx/dialog.h>

class dlgFindandReplace : public wxDialog {
public:
    dlgFindandReplace(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                      const wxSize& size, long style)
        : wxDialog(parent, id, title, pos, size, style)
    {
    }
    // The page of a find mode (0 find, 1 find in files, 2 replace, 3 replace
    // in files).
    void SelectPage(int mode) { m_page = mode; }
    int GetSelectedPage() const { return m_page; }
    // Regular-expression choices for UTF-16/UTF-32 documents (true) or others.
    void AdaptRegexChoices(bool wideDocument) { m_wideChoices = wideDocument; }
    bool HasWideRegexChoices() const { return m_wideChoices; }
    // A search in files ended: the dialog gives its two buttons back their
    // labels (with the dialog itself).
    void OnSearchEnded() {}

private:
    int m_page = 0;
    bool m_wideChoices = false;
};

class dlgHexFindReplace : public wxDialog {
public:
    dlgHexFindReplace(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                      const wxSize& size, long style)
        : wxDialog(parent, id, title, pos, size, style)
    {
    }
    // 4 find, 5 replace.
    void SetMode(int mode) { m_mode = mode; }
    int GetMode() const { return m_mode; }
    // Notebook page: 0 find, 1 replace.
    void SelectPage(int page) { m_page = page; }
    int GetSelectedPage() const { return m_page; }

private:
    int m_mode = 4;
    int m_page = 0;
};

class dlgTagOpt : public wxDialog {
public:
    dlgTagOpt(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
              long style)
        : wxDialog(parent, id, title, pos, size, style)
    {
    }
};
