// The document view. Only the least that the document model calls exists
// yet; the view and its panes are filled in with the editing control.
#pragma once

#include <wx/docview.h>

#include <cstdint>

class zvTextCtrl;
class zvMain;

class zvView : public wxView {
public:
    zvView() = default;

    bool OnCreate(wxDocument*, long) override { return true; }
    void OnDraw(wxDC*) override {}

    zvMain* GetMainFrame() const { return nullptr; }
    // Pane 0 always, pane 1 while the window is split.
    zvTextCtrl* GetPaneCtrl(int /*pane*/) const { return nullptr; }

    wxDECLARE_DYNAMIC_CLASS(zvView);
};

// A reference to one pane of a view; no view stands for none.
struct zvViewPane {
    zvView* view = nullptr;
    int pane = 0;

    bool IsNone() const { return view == nullptr; }
    bool operator==(const zvViewPane& o) const { return view == o.view && pane == o.pane; }
    bool operator!=(const zvViewPane& o) const { return !(*this == o); }
    void RefreshFolding() const {}
};
