// The main frame's dockable windows and the layout of their panes.
#include "main.h"

#include <wx/panel.h>

// ---- panes whose panels come from their own units ------------------------------

wxWindow* zvMain::CreateOutputPane(wxWindow* parent)
{
    return new wxPanel(parent, wxID_ANY, wxPoint(0, 0), wxSize(600, 200), wxBORDER_NONE);
}

wxWindow* zvMain::CreateOpenDocsPane(wxWindow* parent)
{
    return new wxPanel(parent, 1001, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
}

wxWindow* zvMain::CreateTemplatePane(wxWindow* parent)
{
    return new wxPanel(parent, 20496, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
}
