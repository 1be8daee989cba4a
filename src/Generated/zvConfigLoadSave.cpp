// Loading and saving every setting. Both walk the one table of settings
// (zvConfigRows.def) with the same section, key, default, extra texts and
// file for each row, so a field always takes back what the save stored.
#include <algorithm>
#include <climits>
#include <cstring>
#include <set>

#include "Generated/zvConfig.h"
#include "common/HexCodec.h"

#define ZV_FILE_Main false
#define ZV_FILE_Volatile true

namespace {

inline wxString T(const char* text)
{
    return wxString::FromUTF8(text);
}

const wxChar kBookmarks[] = wxS("Bookmarks");
const wxChar kFileState[] = wxS("File State");
const wxChar kCodeFolding[] = wxS("Code Folding");
const wxChar kCodeFoldingNew[] = wxS("Code Folding New");
const wxChar kBookmarksAlt[] = wxS("Bookmarks Alt");
const wxChar kFileStateAlt[] = wxS("File State Alt");
const wxChar kJsonIdKeys[] = wxS("JsonIdKeys");
const wxChar kFileFilters[] = wxS("File Filters");

// Only the list member of "Scripting"/"UID" takes the id repair; every other
// row passes through untouched.
template <class Member>
void FixIfScriptIds(const char*, const char*, Member&)
{
}

void FixIfScriptIds(const char* section, const char* key, wxArrayString& member)
{
    if (std::strcmp(section, "Scripting") == 0 && std::strcmp(key, "UID") == 0)
        zvConfig::FixScriptCommandIds(member);
}

// Every entry of a group of the volatile file, parsed into a map keyed by
// the hex-decoded entry name. A later entry with the same decoded key wins.
template <class Map, class Parse>
void LoadMapGroup(zvConfig& config, const wxString& group, Map& map, Parse parse)
{
    map.clear();
    wxArrayString names;
    config.GetGroupEntries(group, names, true);
    for (const wxString& name : names) {
        // Group names are not case-sensitive in the file, so "BookMarks"
        // (the bookmark panel's columns) shares this group: only names that
        // are the hex form of a path are entries of the map.
        const wxString decoded = qrl_util::HexDecodeUtf8(name);
        if (decoded.empty() || qrl_util::HexEncodeUtf8(decoded) != name.Upper())
            continue;
        typename Map::mapped_type value{};
        parse(value, config.ReadValue(group, name, wxEmptyString, true));
        map[decoded] = value;
    }
}

// Every map entry back into its group: an empty text deletes the entry, an
// empty key is skipped. Entries the map no longer holds are the business of
// whoever removed them.
template <class Map, class ToText>
void SaveMapGroup(zvConfig& config, const wxString& group, const Map& map, ToText toText)
{
    for (const auto& entry : map) {
        const wxString key = qrl_util::HexEncodeUtf8(entry.first);
        if (key.empty())
            continue;
        const wxString text = toText(entry.second);
        if (text.empty())
            config.DeleteValue(group, key, true);
        else
            config.WriteValue(group, key, text, true);
    }
}

// Index of a numbered entry ("30" is 0, "3131" is 11); -1 when the name is
// not hex of a plain decimal number.
long EntryIndex(const wxString& name)
{
    const wxString decoded = qrl_util::HexDecodeUtf8(name);
    if (decoded.empty() || decoded.length() > 9)
        return -1;
    long value = 0;
    for (wxUniChar c : decoded) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c.GetValue() - '0');
    }
    return value;
}

} // namespace

namespace {
// Marks the store as walking its rows for the time of a load or save.
class RowWalk {
public:
    explicit RowWalk(bool& flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~RowWalk() { m_flag = m_old; }

private:
    bool& m_flag;
    bool m_old;
};
} // namespace

#define ZV_LOAD_Bool(m, s, k, d, a1, a2, f) ReadBool(m, T(s), T(k), T(d), T(a1), T(a2), f)
#define ZV_LOAD_Int(m, s, k, d, a1, a2, f) ReadInt(m, T(s), T(k), T(d), T(a1), T(a2), f)
#define ZV_LOAD_String(m, s, k, d, a1, a2, f) ReadString(m, T(s), T(k), T(d), T(a1), T(a2), f)
#define ZV_LOAD_List(m, s, k, d, a1, a2, f) ReadStringList(m, T(s), T(k), T(d), T(a1), T(a2), f)
#define ZV_LOAD_Rect(m, s, k, d, a1, a2, f) ReadRect(m, T(s), T(k), T(d), T(a1), T(a2), f)
#define ZV_LOAD_Byte(m, s, k, d, a1, a2, f) SettingHexTextToByte(m, ReadValue(T(s), T(k), T(d), f))
#define ZV_LOAD_EncodingId(m, s, k, d, a1, a2, f) SettingTextToEncodingId(m, ReadValue(T(s), T(k), T(d), f))

void zvConfig::LoadRow(size_t index)
{
    RowWalk walk(m_walkingRows);
    size_t i = 0;
#define ZV_SETTING(kind, member, section, key, def, aux1, aux2, file) \
    if (i++ == index) {                                                \
        ZV_LOAD_##kind(member, section, key, def, aux1, aux2, ZV_FILE_##file); \
        return;                                                        \
    }
#include "zvConfigRows.def"
#undef ZV_SETTING
}

void zvConfig::LoadAll()
{
    RowWalk walk(m_walkingRows);
#define ZV_SETTING(kind, member, section, key, def, aux1, aux2, file) \
    ZV_LOAD_##kind(member, section, key, def, aux1, aux2, ZV_FILE_##file);
#include "zvConfigRows.def"
#undef ZV_SETTING
#undef ZV_LOAD_Bool
#undef ZV_LOAD_Int
#undef ZV_LOAD_String
#undef ZV_LOAD_List
#undef ZV_LOAD_Rect
#undef ZV_LOAD_Byte
#undef ZV_LOAD_EncodingId

    LoadGroups();
    LoadFileFilters();
    FixScriptCommandIds();
    ApplyLoadRulesWindowFind();
    ApplyLoadRulesDisplay();
    ApplyLoadRulesListsRemote();
    ApplyLoadRulesToolsGit();
}

void zvConfig::SaveAll()
{
    RowWalk walk(m_walkingRows);
    PrepareSaveWindowFind();
    PrepareSaveDisplay();
    PrepareSaveListsRemote();
    PrepareSaveToolsGit();

#define ZV_SAVE_Bool(m, s, k, d, a1, a2, f) WriteBool(m, T(s), T(k), T(d), T(a1), T(a2), f)
#define ZV_SAVE_Int(m, s, k, d, a1, a2, f) WriteInt(m, T(s), T(k), T(d), T(a1), T(a2), f)
#define ZV_SAVE_String(m, s, k, d, a1, a2, f) WriteString(m, T(s), T(k), T(d), T(a1), T(a2), f)
#define ZV_SAVE_List(m, s, k, d, a1, a2, f) WriteStringList(m, T(s), T(k), T(d), T(a1), T(a2), f)
#define ZV_SAVE_Rect(m, s, k, d, a1, a2, f) WriteRect(m, T(s), T(k), T(d), T(a1), T(a2), f)
#define ZV_SAVE_Byte(m, s, k, d, a1, a2, f) WriteByte(m, T(s), T(k), T(d), f)
#define ZV_SAVE_EncodingId(m, s, k, d, a1, a2, f) WriteEncodingId(m, T(s), T(k), T(d), f)
#define ZV_SETTING(kind, member, section, key, def, aux1, aux2, file) \
    ZV_SAVE_##kind(member, section, key, def, aux1, aux2, ZV_FILE_##file);
#include "zvConfigRows.def"
#undef ZV_SETTING
#undef ZV_SAVE_Bool
#undef ZV_SAVE_Int
#undef ZV_SAVE_String
#undef ZV_SAVE_List
#undef ZV_SAVE_Rect
#undef ZV_SAVE_Byte
#undef ZV_SAVE_EncodingId

    SaveGroups();
    SaveFileFilters();
}

void zvConfig::FixScriptCommandIds()
{
#define ZV_SETTING(kind, member, section, key, def, aux1, aux2, file) FixIfScriptIds(section, key, member);
#include "zvConfigRows.def"
#undef ZV_SETTING
}

// ---- per-file groups of the volatile file ------------------------------

void zvConfig::LoadGroups()
{
    auto bookmarks = [](BookmarkList& v, const wxString& t) { ParseBookmarkList(v, t); };
    auto state = [](FileState& v, const wxString& t) { v.Parse(t); };
    auto folds = [](HiddenRangeList& v, const wxString& t) { ParseHiddenRangeList(v, t); };
    auto hexText = [](wxString& v, const wxString& t) { v = qrl_util::HexDecodeUtf8(t); };

    LoadMapGroup(*this, kBookmarks, m_bookmarks, bookmarks);
    LoadMapGroup(*this, kFileState, m_fileStates, state);
    LoadMapGroup(*this, kCodeFolding, m_codeFolding, folds);
    LoadMapGroup(*this, kCodeFoldingNew, m_codeFoldingNew, folds);
    LoadMapGroup(*this, kBookmarksAlt, m_bookmarksAlt, bookmarks);
    LoadMapGroup(*this, kFileStateAlt, m_fileStatesAlt, state);
    LoadMapGroup(*this, kJsonIdKeys, m_jsonIdKeys, hexText);
}

void zvConfig::SaveGroups()
{
    auto bookmarks = [](const BookmarkList& v) { return BookmarkListToText(v); };
    auto state = [](const FileState& v) { return FileStateToText(v); };
    auto folds = [](const HiddenRangeList& v) { return FoldRangesToText(v); };
    auto hexText = [](const wxString& v) { return qrl_util::HexEncodeUtf8(v); };

    SaveMapGroup(*this, kBookmarks, m_bookmarks, bookmarks);
    SaveMapGroup(*this, kFileState, m_fileStates, state);
    SaveMapGroup(*this, kCodeFolding, m_codeFolding, folds);
    SaveMapGroup(*this, kCodeFoldingNew, m_codeFoldingNew, folds);
    SaveMapGroup(*this, kBookmarksAlt, m_bookmarksAlt, bookmarks);
    SaveMapGroup(*this, kFileStateAlt, m_fileStatesAlt, state);
    SaveMapGroup(*this, kJsonIdKeys, m_jsonIdKeys, hexText);
}

// ---- numbered groups of the main file ----------------------------------

void zvConfig::LoadFileFilters()
{
    m_fileFilters.clear();
    wxArrayString names;
    GetGroupEntries(kFileFilters, names, false);

    // The INI layer lists entries by name, not as they stand in the file
    // ("3130" before "32"): order them by the number the name encodes.
    // Names that are no number keep their listed order after the others.
    std::vector<std::pair<long, size_t>> order;
    order.reserve(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        const long index = EntryIndex(names[i]);
        order.emplace_back(index < 0 ? LONG_MAX : index, i);
    }
    std::stable_sort(order.begin(), order.end());

    m_fileFilters.reserve(names.size());
    for (const auto& entry : order) {
        FileDialogFilter filter;
        filter.Parse(ReadValue(kFileFilters, names[entry.second], wxEmptyString, false));
        m_fileFilters.push_back(filter);
    }
}

void zvConfig::SaveFileFilters()
{
    std::set<wxString> written;
    for (size_t i = 0; i < m_fileFilters.size(); ++i) {
        const wxString key = qrl_util::HexEncodeUtf8(wxString::Format(wxS("%d"), static_cast<int>(i)));
        WriteValue(kFileFilters, key, FileFilterToText(m_fileFilters[i]), false);
        written.insert(key.Upper());
    }
    // The group holds exactly the filters of the list: entries left from a
    // longer list (or anything else) go.
    wxArrayString names;
    GetGroupEntries(kFileFilters, names, false);
    for (const wxString& name : names) {
        if (written.count(name.Upper()) == 0)
            DeleteValue(kFileFilters, name, false);
    }
}
