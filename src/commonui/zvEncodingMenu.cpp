#include "commonui/zvEncodingMenu.h"

#include <wx/intl.h>
#include <wx/menu.h>

#include "util/zvCodePages.h"
#include "util/zvEncodingChoices.h"

void BuildEncodingMenu(wxMenu* menu, int baseId)
{
    if (!menu)
        return;
    for (const wxString& group : GetEncodingMenuGroups()) {
        std::vector<int32_t> ids;
        GetEncodingsInGroup(group, ids);
        if (ids.empty())
            continue;
        wxMenu* sub = new wxMenu;
        for (int32_t id : ids)
            sub->Append(baseId + id, GetEncodingMenuItemText(id), wxEmptyString, wxITEM_NORMAL);
        menu->Append(0, wxGetTranslation(group), sub, wxEmptyString);
    }
}
