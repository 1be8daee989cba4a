// Templates: only the least that the language table asks exists yet.
#pragma once

#include <wx/string.h>

#include <map>

class TemplateGroup {
public:
    wxString name;
};

class TemplateManager {
public:
    // Template file of a wordfile: the text before the first ".zvw" with
    // "-tpl.xml" appended, or the whole name with it when there is no ".zvw".
    static wxString TemplateFileName(const wxString& wordfileName)
    {
        const size_t at = wordfileName.find(".zvw");
        return (at == wxString::npos ? wordfileName : wordfileName.substr(0, at)) + "-tpl.xml";
    }
    std::map<wxString, TemplateGroup*>& GetGroupMap() { return m_groups; }

private:
    std::map<wxString, TemplateGroup*> m_groups;
};

// ---- least forms the template list panel asks of the store ----------------

// One template: its name and the group that holds it (none for a template
// outside every group). Its text and the group's list come with the store.
class TemplateData {
public:
    wxString name;
    TemplateGroup* group = nullptr;
    TemplateGroup* GetGroup() const { return group; }
};
