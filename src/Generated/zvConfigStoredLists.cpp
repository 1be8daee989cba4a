// Lists of the main settings file that the settings table does not hold as
// rows yet (file types, web search, favourite files), read and written by
// section and key, and their upgrade after the load.
#include "Generated/SettingValues.h"
#include "Generated/zvConfig.h"
#include "Generated/zvFileTypeSettings.h"
#include "Generated/zvWebSearch.h"
#include "zvxSettings.h"

namespace {

const wxChar kSettingsSection[] = wxS("Settings");
const wxChar kFileTypesKey[] = wxS("File Types");
const wxChar kWebSearchSection[] = wxS("Web Search");
const wxChar kWebSearchKey[] = wxS("887");
const wxChar kFilesSection[] = wxS("Files");
const wxChar kFavoritesKey[] = wxS("FavoriteFiles");

wxString StoredListText(const wxArrayString& items)
{
    wxString text;
    SettingStringListToText(items, text);
    return text;
}

wxString FileTypesDefault()
{
    wxArrayString lines;
    lines.Add(DefaultFileTypeLine());
    return StoredListText(lines);
}

wxString WebSearchDefault()
{
    return StoredListText(GetBuiltInWebSearchEntries());
}

// A list of the main file: the member of its settings row when there is
// one (the store's save writes it), else the value in the file itself.
wxArrayString ReadMainList(zvConfig& config, const wxString& section, const wxString& key,
                           const wxString& def)
{
    if (const wxArrayString* member = zvx_settings::RowMember<wxArrayString>(&config, section, key))
        return *member;
    wxArrayString value;
    config.ReadStringList(value, section, key, def, wxString(), wxString(), false);
    return value;
}

void WriteMainList(zvConfig& config, const wxString& section, const wxString& key, const wxString& def,
                   const wxArrayString& value)
{
    if (wxArrayString* member = zvx_settings::RowMember<wxArrayString>(&config, section, key)) {
        *member = value;
        return;
    }
    config.WriteStringList(value, section, key, def, wxString(), wxString(), false);
}

// An entry that starts with the broken scheme gets every occurrence of it
// replaced.
bool RepairScheme(wxString& entry, const wxString& broken, const wxString& fixed)
{
    if (!entry.StartsWith(broken) || entry.StartsWith(fixed))
        return false;
    entry.Replace(broken, fixed, true);
    return true;
}

} // namespace

wxArrayString zvConfig::GetFileTypeLines()
{
    return ReadMainList(*this, kSettingsSection, kFileTypesKey, FileTypesDefault());
}

void zvConfig::SetFileTypeLines(const wxArrayString& lines)
{
    WriteMainList(*this, kSettingsSection, kFileTypesKey, FileTypesDefault(), lines);
}

wxArrayString zvConfig::GetWebSearchList()
{
    return ReadMainList(*this, kWebSearchSection, kWebSearchKey, WebSearchDefault());
}

void zvConfig::UpgradeStoredLists()
{
    // Older versions stored ten services; a list of any other length is the
    // user's own and stays as it is.
    wxArrayString web = GetWebSearchList();
    if (web.size() == 10) {
        const wxArrayString builtIn = GetBuiltInWebSearchEntries();
        web.Add(builtIn[10]);
        web.Add(builtIn[11]);
        WriteMainList(*this, kWebSearchSection, kWebSearchKey, WebSearchDefault(), web);
    }

    wxArrayString favorites = ReadMainList(*this, kFilesSection, kFavoritesKey, wxString());
    bool changed = false;
    for (wxString& entry : favorites) {
        changed |= RepairScheme(entry, wxS("ftp:/"), wxS("ftp://"));
        changed |= RepairScheme(entry, wxS("sftp:/"), wxS("sftp://"));
    }
    if (changed)
        WriteMainList(*this, kFilesSection, kFavoritesKey, wxString(), favorites);
}
