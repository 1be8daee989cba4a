// The template list's tree and what it reads of the template store.
#include "zvTemplatePanel.h"

#include <set>

namespace {
std::set<const TemplateGroup*>& ExpandedGroups()
{
    static std::set<const TemplateGroup*> groups;
    return groups;
}
} // namespace

namespace zvTemplateStore {

TemplateGroup* GetGlobalGroup(TemplateManager* /*manager*/) { return nullptr; }

std::vector<TemplateGroup*> GetLanguageGroups(TemplateManager* manager)
{
    std::vector<TemplateGroup*> groups;
    if (!manager)
        return groups;
    for (auto& entry : manager->GetGroupMap())
        if (entry.second)
            groups.push_back(entry.second);
    return groups;
}

std::vector<TemplateData*> GetTemplates(TemplateGroup* /*group*/) { return {}; }

bool IsExpanded(const TemplateGroup* group) { return group && ExpandedGroups().count(group) != 0; }

void SetExpanded(const TemplateGroup* group, bool expanded)
{
    if (!group)
        return;
    if (expanded)
        ExpandedGroups().insert(group);
    else
        ExpandedGroups().erase(group);
}

void (*g_insertRecorder)(zvView*, TemplateData*, int64_t, int64_t) = nullptr;

void InsertTemplateText(zvView* view, TemplateData* data, int64_t start, int64_t end, int /*flags*/)
{
    if (g_insertRecorder && view && data)
        g_insertRecorder(view, data, start, end);
}

}  // namespace zvTemplateStore

wxIMPLEMENT_DYNAMIC_CLASS(zvTemplateTree, wxTreeCtrl);

zvTemplateTree::zvTemplateTree(wxWindow* parent, wxWindowID id)
    : wxTreeCtrl(parent, id, wxDefaultPosition, wxDefaultSize,
                 wxTR_HAS_BUTTONS | wxTR_NO_LINES | wxTR_HIDE_ROOT | wxTR_SINGLE | wxBORDER_NONE)
{
}
