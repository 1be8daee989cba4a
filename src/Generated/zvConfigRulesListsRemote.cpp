// Value rules of the file lists, view switches, reopened files and remote
// browsing rows, and the stored form of the external sort's options.
#include <algorithm>

#include "Generated/SettingValues.h"
#include "Generated/zvConfig.h"
#include "common/HexCodec.h"

namespace {

const wxChar kSettings[] = wxS("Settings");
const wxChar kSortFileSettings[] = wxS("Sort File Settings");
const int kSortTokens = 42;

wxString Flag(bool value)
{
    return value ? wxS("true") : wxS("false");
}

bool ReadFlag(const wxString& token)
{
    return !token.IsSameAs(wxS("false"), false);
}

// A choice number outside first..last reads as 0.
int32_t ReadChoice(const wxString& token, int32_t last)
{
    const int32_t value = zv_settings::ParseLeadingInt32(token);
    return value >= 0 && value <= last ? value : 0;
}

// Two lists whose items belong together by position: the shorter one is
// filled with empty items. A stored list loses its empty last items, so
// this also brings back an empty title or text of the last entry.
void EqualizeParallel(wxArrayString& a, wxArrayString& b)
{
    while (a.size() < b.size())
        a.Add(wxString());
    while (b.size() < a.size())
        b.Add(wxString());
}

// "ftp://user:secret@host/path" loses ":secret": no password is written to
// the settings files in clear text.
void DropUrlPassword(wxString& item)
{
    const int scheme = item.Find(wxS("ftp://"));
    if (scheme == wxNOT_FOUND)
        return;
    const size_t start = size_t(scheme) + 6;
    size_t end = item.find(wxS('/'), start);
    if (end == wxString::npos)
        end = item.length();
    const size_t at = item.rfind(wxS('@'), end == 0 ? 0 : end - 1);
    if (at == wxString::npos || at < start)
        return;
    const size_t colon = item.find(wxS(':'), start);
    if (colon == wxString::npos || colon >= at)
        return;
    item.erase(colon, at - colon);
}

void DropUrlPasswords(wxArrayString& items)
{
    for (wxString& item : items)
        DropUrlPassword(item);
}

const wxChar kAbsent[] = wxS("\x01");

} // namespace

// ---- the external sort's options -----------------------------------------

bool SortFileKey::operator==(const SortFileKey& o) const
{
    return startField == o.startField && endField == o.endField && startChar == o.startChar &&
           endChar == o.endChar && ignoreCase == o.ignoreCase && ignoreBlanks == o.ignoreBlanks &&
           type == o.type;
}

bool SortFileSettings::operator==(const SortFileSettings& o) const
{
    return scope == o.scope && mergeResults == o.mergeResults && order == o.order &&
           removeDuplicates == o.removeDuplicates && ignoreCase == o.ignoreCase &&
           reverseOrder == o.reverseOrder && stableSort == o.stableSort &&
           ignoreLeadingBlanks == o.ignoreLeadingBlanks && useDelimiter == o.useDelimiter &&
           delimiter == o.delimiter && useLocale == o.useLocale && locale == o.locale &&
           wholeLine == o.wholeLine && std::equal(keys, keys + 4, o.keys) &&
           outputToNewFile == o.outputToNewFile;
}

void SortFileSettings::Parse(const wxString& text)
{
    const wxArrayString tokens = zv_settings::SplitStored(text, wxS('|'));
    const size_t count = std::min<size_t>(tokens.size(), kSortTokens);
    for (size_t i = 0; i < count; ++i) {
        const wxString& t = tokens[i];
        switch (i) {
        case 0: scope = ReadChoice(t, 1); break;
        case 1: mergeResults = ReadFlag(t); break;
        case 2: order = ReadChoice(t, 5); break;
        case 3: removeDuplicates = ReadFlag(t); break;
        case 4: ignoreCase = ReadFlag(t); break;
        case 5: reverseOrder = ReadFlag(t); break;
        case 6: stableSort = ReadFlag(t); break;
        case 7: ignoreLeadingBlanks = ReadFlag(t); break;
        case 8: useDelimiter = ReadFlag(t); break;
        case 9: delimiter = qrl_util::HexDecodeUtf8(t); break;
        case 10: useLocale = ReadFlag(t); break;
        case 11: locale = qrl_util::HexDecodeUtf8(t); break;
        case 12: wholeLine = ReadFlag(t); break;
        case 41: outputToNewFile = ReadFlag(t); break;
        default: {
            SortFileKey& key = keys[(i - 13) / 7];
            switch ((i - 13) % 7) {
            case 0: key.startField = qrl_util::HexDecodeUtf8(t); break;
            case 1: key.endField = qrl_util::HexDecodeUtf8(t); break;
            case 2: key.startChar = qrl_util::HexDecodeUtf8(t); break;
            case 3: key.endChar = qrl_util::HexDecodeUtf8(t); break;
            case 4: key.ignoreCase = ReadFlag(t); break;
            case 5: key.ignoreBlanks = ReadFlag(t); break;
            default: key.type = ReadChoice(t, 5); break;
            }
        }
        }
    }
}

wxString SortFileSettings::ToText() const
{
    wxArrayString tokens;
    tokens.reserve(kSortTokens);
    tokens.Add(wxString::Format(wxS("%d"), scope));
    tokens.Add(Flag(mergeResults));
    tokens.Add(wxString::Format(wxS("%d"), order));
    tokens.Add(Flag(removeDuplicates));
    tokens.Add(Flag(ignoreCase));
    tokens.Add(Flag(reverseOrder));
    tokens.Add(Flag(stableSort));
    tokens.Add(Flag(ignoreLeadingBlanks));
    tokens.Add(Flag(useDelimiter));
    tokens.Add(qrl_util::HexEncodeUtf8(delimiter));
    tokens.Add(Flag(useLocale));
    tokens.Add(qrl_util::HexEncodeUtf8(locale));
    tokens.Add(Flag(wholeLine));
    for (const SortFileKey& key : keys) {
        tokens.Add(qrl_util::HexEncodeUtf8(key.startField));
        tokens.Add(qrl_util::HexEncodeUtf8(key.endField));
        tokens.Add(qrl_util::HexEncodeUtf8(key.startChar));
        tokens.Add(qrl_util::HexEncodeUtf8(key.endChar));
        tokens.Add(Flag(key.ignoreCase));
        tokens.Add(Flag(key.ignoreBlanks));
        tokens.Add(wxString::Format(wxS("%d"), key.type));
    }
    tokens.Add(Flag(outputToNewFile));
    return wxJoin(tokens, wxS('|'), 0);
}

// ---- the rules ------------------------------------------------------------

namespace {

void ApplyValueRules(zvConfig& c)
{
    // The recent counts and the key scheme have their ranges in rows/ranges.def.
    EqualizeParallel(c.m_FindFavoritesTitles, c.m_FindFavorites);
    EqualizeParallel(c.m_ReplaceFavoritesTitles, c.m_ReplaceFavorites);
}

} // namespace

void zvConfig::ApplyLoadRulesListsRemote()
{
    ApplyValueRules(*this);
    LoadRecordWritten(kSettings, kSortFileSettings);
}

void zvConfig::LoadRecordWritten(const wxString& section, const wxString& key)
{
    if (section != kSettings || key != kSortFileSettings)
        return;
    m_sortFileSettings = SortFileSettings();
    const wxString sortText = ReadValue(kSettings, kSortFileSettings, kAbsent, true);
    if (sortText != kAbsent)
        m_sortFileSettings.Parse(sortText);
}

void zvConfig::PrepareSaveListsRemote()
{
    // Every text of a user tool keeps its place: an empty one is stored as
    // one blank, which the list form cannot lose at its end.
    for (wxArrayString* list : {&m_Tools_Name, &m_Terminal, &m_TerminalCmd, &m_Cmd, &m_Dir, &m_BMPPath}) {
        for (wxString& item : *list)
            if (item.empty())
                item = wxS(" ");
    }

    DropUrlPasswords(m_FavoriteFiles);
    DropUrlPasswords(m_FileList);
    DropUrlPasswords(m_RecentFileList);
    DropUrlPasswords(m_RecentRemoteFiles);

    // The record is written like a typed value: only when it differs from
    // what the file holds, or from the defaults when the file lacks it. A
    // stored text that reads as the same record stays as it is.
    const wxString stored = ReadValue(kSettings, kSortFileSettings, kAbsent, true);
    SortFileSettings current;
    if (stored != kAbsent)
        current.Parse(stored);
    if (current != m_sortFileSettings)
        WriteValue(kSettings, kSortFileSettings, m_sortFileSettings.ToText(), true);

}
