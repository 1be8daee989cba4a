// The splitter of a document window: one editing pane, or two above each
// other or side by side. The view owns the panes' data and makes their
// controls; the splitter arranges them and tells the view when one goes.
#pragma once

#include <wx/docview.h>

#include "QRLThemes/qrlDocWindowControls.h"

class zvView;

class zvSplitterWindow : public qrlThemes::qrlSplitterWindow {
public:
    zvSplitterWindow() = default;
    zvSplitterWindow(wxDocument* document, wxView* view, wxWindow* parent, wxWindowID id = wxID_ANY,
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                     long style = wxSP_3DSASH | wxBORDER_NONE);

    // Splits a single pane: mode 1 (wxSPLIT_HORIZONTAL) puts a new pane
    // below the active one, any other mode beside it on the right.
    void SplitPanes(int mode);
    // Removes the pane that is not active and tells the view; false without
    // a view or split.
    bool UnsplitKeepActive();

    void OnSashDoubleClick(wxSplitterEvent& event);
    void OnUnsplit(wxSplitterEvent& event);
    using qrlThemes::qrlSplitterWindow::OnUnsplit;

    // A window made before its view (the view is attached afterwards).
    void SetView(wxView* view, wxDocument* document)
    {
        m_view = view;
        m_document = document;
    }
    wxView* GetView() const { return m_view; }
    wxDocument* GetDocument() const { return m_document; }
    zvView* GetZvView() const;
    // A pane control destroyed elsewhere (by its view) leaves the layout.
    void RemoveChild(wxWindowBase* child) override;

private:
    wxWindow* m_frame = nullptr;
    wxDocument* m_document = nullptr;
    wxView* m_view = nullptr;

    wxDECLARE_DYNAMIC_CLASS(zvSplitterWindow);
    wxDECLARE_EVENT_TABLE();
};
