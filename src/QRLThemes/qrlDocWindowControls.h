// Themed forms of the stock controls that the document windows use: the
// splitter of the editing panes and the panel, text and buttons of the
// notification bar. Least forms until the themed controls exist: each is the
// stock control and only remembers its colour set (0 window colours, 1 the
// editor's colours).
#pragma once

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/splitter.h>
#include <wx/stattext.h>

namespace qrlThemes {

class qrlSplitterWindow : public wxSplitterWindow {
public:
    qrlSplitterWindow() = default;
    qrlSplitterWindow(int colourSet, wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                      long style, const wxString& name)
        : wxSplitterWindow(parent, id, pos, size, style, name), m_colourSet(colourSet)
    {
    }
    bool Create(int colourSet, wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                const wxString& name)
    {
        m_colourSet = colourSet;
        return wxSplitterWindow::Create(parent, id, pos, size, style, name);
    }
    int GetColourSet() const { return m_colourSet; }

private:
    int m_colourSet = 0;
};

class qrlPanel : public wxPanel {
public:
    qrlPanel() = default;
    qrlPanel(int colourSet, wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxNO_BORDER)
        : wxPanel(parent, id, pos, size, style), m_colourSet(colourSet)
    {
    }
    bool Create(int colourSet, wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxNO_BORDER)
    {
        m_colourSet = colourSet;
        return wxPanel::Create(parent, id, pos, size, style);
    }
    int GetColourSet() const { return m_colourSet; }

private:
    int m_colourSet = 0;
};

class qrlStaticText : public wxStaticText {
public:
    qrlStaticText(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = 0)
        : wxStaticText(parent, id, label, pos, size, style)
    {
    }
};

class qrlButton : public wxButton {
public:
    qrlButton(wxWindow* parent, int colourSet, wxWindowID id, const wxString& label,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0)
        : wxButton(parent, id, label, pos, size, style), m_colourSet(colourSet)
    {
    }
    int GetColourSet() const { return m_colourSet; }

private:
    int m_colourSet = 0;
};

}  // namespace qrlThemes
