// The "Open" page of the File View: one tree item per document view of the
// frame under a single root, labelled with the document's name.
#pragma once

#include <wx/panel.h>
#include <wx/treectrl.h>

class wxView;
class zvDocument;

// Item data of an open-document item: the view it stands for and its
// document (neither owned).
class zvTopen : public wxTreeItemData {
public:
    // Without a document the view's own is taken when it is a zvDocument.
    zvTopen(wxView* view, zvDocument* document);
    zvDocument* GetDocument() const { return m_document; }
    wxView* GetView() const { return m_view; }

private:
    zvDocument* m_document;
    wxView* m_view;
};

// The panel's tree: children are sorted by label, ignoring case.
class zvOpenDocTree : public wxTreeCtrl {
public:
    zvOpenDocTree(wxWindow* parent, wxWindowID id);

protected:
    int OnCompareItems(const wxTreeItemId& first, const wxTreeItemId& second) override;

private:
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(zvOpenDocTree);
    zvOpenDocTree() = default;
};

class zvOpenDocCtrl : public wxPanel {
public:
    zvOpenDocCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = wxBORDER_NONE);
    wxTreeCtrl* GetTreeCtrl() const { return m_tree; }

private:
    zvOpenDocTree* m_tree;
};
