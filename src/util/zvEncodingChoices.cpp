#include "util/zvEncodingChoices.h"

#include "util/zvCodePages.h"

namespace {

// Calls fn with the choice entry of every listed code page: the rows from
// UTF-8 on, so the reserved rows before it never show.
template <class Fn>
void ForEachChoiceEntry(Fn fn)
{
    const CodePageEntry* row = GetEncodingTable();
    while (row->id != 0 && row->id != GetDefaultEncodingId())
        ++row;
    for (; row->id != 0; ++row) {
        wxString entry = wxS("(") + wxString(row->displayName) + wxS(")");
        const wxString description = GetEncodingDescription(row->id);
        if (!description.empty())
            entry << wxS(" - ") << description;
        fn(entry);
    }
}

} // namespace

void FillEncodingChoiceVector(std::vector<wxString>& entries)
{
    ForEachChoiceEntry([&entries](const wxString& entry) { entries.push_back(entry); });
}

void FillEncodingChoiceList(wxArrayString& entries)
{
    ForEachChoiceEntry([&entries](const wxString& entry) { entries.Add(entry); });
}

int32_t ParseEncodingChoiceText(const wxString& entry)
{
    const size_t close = entry.find(wxS(')'));
    wxString name;
    if (close == wxString::npos)
        name = entry.Mid(1);
    else if (close > 1)
        name = entry.Mid(1, close - 1);
    return GetEncodingIdByDisplayName(name);
}

wxString GetEncodingMenuItemText(int32_t id)
{
    wxString text = GetEncodingDisplayName(id);
    const wxString description = GetEncodingDescription(id);
    if (!description.empty())
        text << wxS(" - ") << description;
    return text;
}

const std::vector<wxString>& GetEncodingMenuGroups()
{
    static const std::vector<wxString> groups = {
        wxS("Unicode"),    wxS("Western"),     wxS("East/Central European"),
        wxS("East Asian"), wxS("South Asian"), wxS("Middle Eastern"),
    };
    return groups;
}

wxString GetLineTerminatorName(int32_t type)
{
    switch (type) {
    case 0: return wxS("Windows (CRLF)");
    case 2: return wxS("Classic Mac (CR)");
    default: return wxS("Unix (LF)");
    }
}

wxString GetLineTerminatorShortName(int32_t type)
{
    switch (type) {
    case 0: return wxS("CRLF");
    case 2: return wxS("CR");
    default: return wxS("LF");
    }
}

int32_t LineTerminatorFromName(const wxString& name)
{
    if (name == wxS("Windows (CRLF)"))
        return 0;
    if (name == wxS("Classic Mac (CR)"))
        return 2;
    return 1;
}
