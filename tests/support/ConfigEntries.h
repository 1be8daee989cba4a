// Every entry of a configuration as "/group/key" -> value, to compare what
// two readings of a settings file hold.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <wx/confbase.h>

namespace zvtest {

// With fold, names are lower-cased, as the configuration classes find
// entries and groups letter case aside.
inline std::map<std::string, std::string> ConfigEntries(wxConfigBase& config, bool fold = false)
{
    std::map<std::string, std::string> entries;
    std::vector<wxString> groups{wxS("/")};
    while (!groups.empty()) {
        const wxString group = groups.back();
        groups.pop_back();
        config.SetPath(group);
        wxString name;
        long index = 0;
        for (bool more = config.GetFirstEntry(name, index); more; more = config.GetNextEntry(name, index)) {
            const wxString key = config.GetPath() + wxS("/") + name;
            entries[(fold ? key.Lower() : key).utf8_string()] = config.Read(name, wxString()).utf8_string();
        }
        for (bool more = config.GetFirstGroup(name, index); more; more = config.GetNextGroup(name, index))
            groups.push_back(config.GetPath() + wxS("/") + name);
    }
    config.SetPath(wxS("/"));
    return entries;
}

} // namespace zvtest
