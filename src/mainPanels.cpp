// The main frame's open-documents panel and template list.
#include "main.h"

#include <wx/aui/framemanager.h>
#include <wx/docview.h>
#include <wx/toplevel.h>
#include <wx/treectrl.h>

#include "Generated/zvConfig.h"
#include "zvDoc.h"
#include "zvDocManager.h"
#include "zvLangSyntax.h"
#include "zvMDIChildFrame.h"
#include "zvOpenDocsPanel.h"
#include "zvTemplatePanel.h"
#include "zvView.h"
#include "zvx.h"

namespace {
const wchar_t* const kTemplatePane = L"Template List";
// Image of a document item in the file icon strip.
const int kPageImage = 2;

zvTemplateTreeItemData* TemplateItemData(wxTreeCtrl* tree, const wxTreeItemId& item)
{
    return tree && item.IsOk() ? dynamic_cast<zvTemplateTreeItemData*>(tree->GetItemData(item)) : nullptr;
}

// The view an open-documents item stands for.
wxView* ItemView(wxTreeCtrl* tree, const wxTreeItemId& item)
{
    auto* data = dynamic_cast<zvTopen*>(tree->GetItemData(item));
    return data ? data->GetView() : nullptr;
}
} // namespace

// ---- panes ---------------------------------------------------------------------------

wxWindow* zvMain::CreateOpenDocsPane(wxWindow* parent)
{
    m_openDocsPanel = new zvOpenDocCtrl(parent, 1001, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    ForgetOnDestroy(m_openDocsPanel, [this]() { m_openDocsPanel = nullptr; });
    BindActiveViewTracking();
    return m_openDocsPanel;
}

wxWindow* zvMain::CreateTemplatePane(wxWindow* parent)
{
    auto* tree = new zvTemplateTree(parent, 20496);
    m_templateTree = tree;
    tree->Bind(wxEVT_TREE_ITEM_ACTIVATED, [this](wxTreeEvent& event) { InsertTemplateFromTree(event.GetItem()); });
    auto expanded = [this](bool open) {
        return [this, open](wxTreeEvent& event) {
            zvTemplateTreeItemData* data = TemplateItemData(m_templateTree, event.GetItem());
            if (data && data->GetGroup())
                zvTemplateStore::SetExpanded(data->GetGroup(), open);
            event.Skip();
        };
    };
    tree->Bind(wxEVT_TREE_ITEM_EXPANDED, expanded(true));
    tree->Bind(wxEVT_TREE_ITEM_COLLAPSED, expanded(false));
    ForgetOnDestroy(tree, [this]() { m_templateTree = nullptr; });
    BindActiveViewTracking();
    return tree;
}

void zvMain::ForgetOnDestroy(wxWindow* window, std::function<void()> forget)
{
    std::shared_ptr<bool> alive = m_panelsAlive.flag;
    window->Bind(wxEVT_DESTROY, [window, alive, forget](wxWindowDestroyEvent& event) {
        if (*alive && event.GetWindow() == window)
            forget();
        event.Skip();
    });
}

// ---- open documents --------------------------------------------------------------

wxTreeCtrl* zvMain::GetOpenDocsTree() const { return m_openDocsPanel ? m_openDocsPanel->GetTreeCtrl() : nullptr; }

wxString zvMain::GetOpenDocumentLabel(wxView* view) const
{
    if (!view)
        return wxString();
    if (auto* doc = dynamic_cast<zvDocument*>(view->GetDocument())) {
        bool fullPath = false;
        if (zvConfig* config = zvConfig::Get())
            fullPath = config->m_OpenDocPath;
        wxString name = doc->GetFilename();
        if (!fullPath)
            name = name.AfterLast('/');
        // A document without a file yet is named by its window, not by a
        // lone modified mark.
        if (!name.empty())
            return doc->IsModified() ? name + "*" : name;
    }
    wxWindow* frame = view->GetFrame();
    if (auto* top = dynamic_cast<wxTopLevelWindow*>(frame))
        return top->GetTitle();
    if (auto* child = dynamic_cast<wxAuiMDIChildFrame*>(frame))
        return child->GetTitle();
    return wxString();
}

wxTreeItemId zvMain::AddOpenDocumentItem(wxView* view)
{
    wxTreeCtrl* tree = GetOpenDocsTree();
    if (!view || !tree)
        return wxTreeItemId();
    wxTreeItemId root = tree->GetRootItem();
    if (!root.IsOk()) {
        root = tree->AddRoot(_("Open Docs"));
        if (!root.IsOk())
            return wxTreeItemId();
    }
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(root, cookie); child.IsOk(); child = tree->GetNextChild(root, cookie))
        if (ItemView(tree, child) == view)
            return child;
    wxImageList* images = tree->GetImageList();
    const int image = images && images->GetImageCount() > kPageImage ? kPageImage : -1;
    const wxTreeItemId item =
        tree->AppendItem(root, GetOpenDocumentLabel(view), image, -1, new zvTopen(view, nullptr));
    tree->Expand(root);
    tree->SelectItem(item);
    tree->SortChildren(root);
    return item;
}

void zvMain::RefreshOpenDocumentsPanel()
{
    wxTreeCtrl* tree = GetOpenDocsTree();
    const wxTreeItemId root = tree ? tree->GetRootItem() : wxTreeItemId();
    if (!root.IsOk())
        return;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(root, cookie); child.IsOk(); child = tree->GetNextChild(root, cookie))
        if (wxView* view = ItemView(tree, child))
            tree->SetItemText(child, GetOpenDocumentLabel(view));
    tree->SortChildren(root);
}

wxTreeItemId zvMain::SelectOpenDocumentItem(wxView* view)
{
    wxTreeCtrl* tree = GetOpenDocsTree();
    const wxTreeItemId root = tree ? tree->GetRootItem() : wxTreeItemId();
    if (!view || !root.IsOk())
        return wxTreeItemId();
    wxTreeItemId found;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(root, cookie); child.IsOk(); child = tree->GetNextChild(root, cookie))
        if (!found.IsOk() && ItemView(tree, child) == view)
            found = child;
    if (found.IsOk())
        tree->SelectItem(found);
    else
        tree->UnselectAll();
    return found;
}

void zvMain::RemoveOpenDocumentItem(wxView* view)
{
    wxTreeCtrl* tree = GetOpenDocsTree();
    const wxTreeItemId root = tree ? tree->GetRootItem() : wxTreeItemId();
    if (!view || !root.IsOk())
        return;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(root, cookie); child.IsOk(); child = tree->GetNextChild(root, cookie))
        if (ItemView(tree, child) == view) {
            tree->Delete(child);
            return;
        }
}

// ---- template list -----------------------------------------------------------------

wxTreeItemId zvMain::AddTemplateNode(const wxTreeItemId& parent, TemplateGroup* group)
{
    if (!group || !m_templateTree)
        return wxTreeItemId();
    const wxTreeItemId item = m_templateTree->AppendItem(parent, group->name, -1, -1, new zvTemplateTreeItemData(group));
    for (TemplateData* data : zvTemplateStore::GetTemplates(group))
        AddTemplateNode(item, data);
    if (zvTemplateStore::IsExpanded(group))
        m_templateTree->Expand(item);
    return item;
}

wxTreeItemId zvMain::AddTemplateNode(const wxTreeItemId& parent, TemplateData* data)
{
    if (!data || !m_templateTree)
        return wxTreeItemId();
    return m_templateTree->AppendItem(parent, data->name, -1, -1, new zvTemplateTreeItemData(data));
}

void zvMain::FillTemplateTree(zvView* view)
{
    ZvxApp* app = ZvxApp::Get();
    TemplateManager* manager = app ? app->GetTemplateManager() : nullptr;
    if (!manager || !m_templateTree)
        return;
    wxString language;
    if (view && view->GetLanguageIndex() >= 0)
        language = zvLangSyntax::GetLanguageName(view->GetLanguageIndex());
    bool showAll = false;
    if (zvConfig* config = zvConfig::Get())
        showAll = config->m_TemplatesShowAllLanguageTemplatesInList;

    m_templateTree->DeleteAllItems();
    const wxTreeItemId root = m_templateTree->AddRoot("Root");
    AddTemplateNode(root, zvTemplateStore::GetGlobalGroup(manager));
    wxTreeItemId active;
    for (TemplateGroup* group : zvTemplateStore::GetLanguageGroups(manager)) {
        if (!language.empty() && group->name == language)
            active = AddTemplateNode(root, group);
        else if (showAll)
            AddTemplateNode(root, group);
    }
    if (active.IsOk())
        m_templateTree->EnsureVisible(active);
}

void zvMain::InsertTemplateFromTree(const wxTreeItemId& item)
{
    zvTemplateTreeItemData* data = TemplateItemData(m_templateTree, item);
    if (!data || !data->GetTemplate())
        return;
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    zvView* view = manager ? dynamic_cast<zvView*>(manager->GetCurrentView()) : nullptr;
    if (!view)
        return;
    zvTemplateStore::InsertTemplateText(view, data->GetTemplate(), view->GetSelectionStart(0),
                                        view->GetSelectionEnd(0), 0);
}

void zvMain::OnTemplateInsert(wxCommandEvent& /*event*/)
{
    if (m_templateTree)
        InsertTemplateFromTree(m_templateTree->GetSelection());
}

void zvMain::OnViewTemplateList(wxCommandEvent& /*event*/)
{
    TogglePane(kTemplatePane, false);
    FocusActiveEditor();
}

void zvMain::OnUpdateViewTemplateList(wxUpdateUIEvent& event) { UpdatePaneCheck(event, kTemplatePane); }
