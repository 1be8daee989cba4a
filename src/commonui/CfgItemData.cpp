#include "commonui/CfgItemData.h"

CfgItemData::CfgItemData(const wxString& idName, const wxString& label, const wxString& kindName,
                         const wxString& code, const wxString& extra)
    : m_idName(idName), m_label(label), m_kindName(kindName), m_code(code), m_extra(extra)
{
}
