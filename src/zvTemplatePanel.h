// The Template List pane: a tree of the global templates and the templates
// of the active document's language (or of every language).
#pragma once

#include <wx/treectrl.h>

#include <cstdint>
#include <vector>

#include "templates/TemplateManager.h"

class zvView;

// Item data of a group or template item; it points to the store's node
// and never owns it.
class zvTemplateTreeItemData : public wxTreeItemData {
public:
    explicit zvTemplateTreeItemData(TemplateGroup* group) : m_group(group) {}
    explicit zvTemplateTreeItemData(TemplateData* data) : m_data(data) {}
    // The template, none for a group.
    TemplateData* GetTemplate() const { return m_data; }
    // The group of a group item, none for a template.
    TemplateGroup* GetGroup() const { return m_group; }

private:
    TemplateGroup* m_group = nullptr;
    TemplateData* m_data = nullptr;
};

// What the tree reads of the template store. The store keeps only its map
// of language groups yet: no global group, no templates in a group; the
// expanded flags are kept here by group until the store has them.
namespace zvTemplateStore {
TemplateGroup* GetGlobalGroup(TemplateManager* manager);
// The language groups in the store's order (the map's).
std::vector<TemplateGroup*> GetLanguageGroups(TemplateManager* manager);
std::vector<TemplateData*> GetTemplates(TemplateGroup* group);
bool IsExpanded(const TemplateGroup* group);
void SetExpanded(const TemplateGroup* group, bool expanded);
// Inserts the template's text into the view's active pane over start..end
// (the view's insertion comes with the store's template texts: nothing yet).
void InsertTemplateText(zvView* view, TemplateData* data, int64_t start, int64_t end, int flags);
// Tests only: sees each insertion request.
extern void (*g_insertRecorder)(zvView*, TemplateData*, int64_t, int64_t);
}  // namespace zvTemplateStore

// The tree: hidden root, expand buttons, no lines, single selection.
class zvTemplateTree : public wxTreeCtrl {
public:
    zvTemplateTree(wxWindow* parent, wxWindowID id);

private:
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(zvTemplateTree);
    zvTemplateTree() = default;
};
