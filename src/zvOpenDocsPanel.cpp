// The open-documents panel.
#include "zvOpenDocsPanel.h"

#include <wx/docview.h>
#include <wx/sizer.h>

#include "zvDoc.h"

zvTopen::zvTopen(wxView* view, zvDocument* document)
    : m_document(document), m_view(view)
{
    if (!m_document && view)
        m_document = dynamic_cast<zvDocument*>(view->GetDocument());
}

wxIMPLEMENT_DYNAMIC_CLASS(zvOpenDocTree, wxTreeCtrl);

zvOpenDocTree::zvOpenDocTree(wxWindow* parent, wxWindowID id)
    : wxTreeCtrl(parent, id, wxDefaultPosition, wxDefaultSize,
                 wxTR_HAS_BUTTONS | wxTR_SINGLE | wxBORDER_NONE)
{
}

int zvOpenDocTree::OnCompareItems(const wxTreeItemId& first, const wxTreeItemId& second)
{
    const int order = GetItemText(first).CmpNoCase(GetItemText(second));
    return order != 0 ? order : GetItemText(first).Cmp(GetItemText(second));
}

zvOpenDocCtrl::zvOpenDocCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxPanel(parent, id, pos, size, style)
{
    m_tree = new zvOpenDocTree(this, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_tree, 1, wxEXPAND);
    SetSizer(sizer);
}
