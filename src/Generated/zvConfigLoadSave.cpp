// Loading and saving every setting. Both walk the one table of settings
// (zvConfigRows.def) with the same section, key, default, extra texts and
// file for each row, so a field always takes back what the save stored.
#include <algorithm>
#include <climits>
#include <cstring>
#include <set>

#include "Generated/zvConfig.h"
#include "common/HexCodec.h"
#include "common/Log.h"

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

// ---- numbers a hand-edited file may hold -----------------------------------
//
// A stored number is never used as given when it cannot be: a text without
// a number, or one beyond what the row's type holds, gives the row's
// default; a number outside the row's range (rows/ranges.def) is brought
// back by the row's rule. Each repair is one log record, and the member then
// differs from the file's text, so the next save stores the repaired value.

namespace {

using zv_settings::RowNumber;

enum class OutOfRange { Clamp, Default, Max };

struct IntRange {
    int32_t zvConfig::*member;
    int32_t min;
    int32_t max;
    OutOfRange rule;
};

const IntRange kIntRanges[] = {
#define ZV_RANGE(member, min, max, rule) {&zvConfig::member, min, max, OutOfRange::rule},
#include "rows/ranges.def"
#undef ZV_RANGE
};

const IntRange* RangeOf(int32_t zvConfig::*member)
{
    for (const IntRange& range : kIntRanges)
        if (range.member == member)
            return &range;
    return nullptr;
}

wxString Decimal(int32_t value)
{
    return wxString::Format(wxS("%d"), static_cast<int>(value));
}

void LogRepair(const wxString& section, const wxString& key, bool isVolatile, const wxString& found,
               const wxString& why, const wxString& used)
{
    ZV_LOG_ALWAYS << "Setting \"" << section << "/" << key << "\" in "
                  << (isVolatile ? "zvx.conf_vol" : "zvx.conf") << ": \"" << found << "\" " << why << "; "
                  << used << " is used instead." << std::endl;
}

const char* WhyNot(RowNumber read)
{
    return read == RowNumber::NotANumber ? "is not a number" : "is too large a number";
}

// The value the range allows: the value itself when it lies inside.
int32_t Fit(int32_t value, const IntRange& range, int32_t def)
{
    if (value >= range.min && value <= range.max)
        return value;
    switch (range.rule) {
    case OutOfRange::Clamp:
        return value < range.min ? range.min : range.max;
    case OutOfRange::Max:
        return range.max;
    case OutOfRange::Default:
        break;
    }
    return def;
}

wxString Outside(const IntRange& range)
{
    return wxString::Format(wxS("is outside %d..%d"), static_cast<int>(range.min), static_cast<int>(range.max));
}

int32_t IntDefault(const wxString& def)
{
    int32_t value = 0;
    zv_settings::ReadRowInt32(def, value);
    return value;
}

// Brings the member into its row's range; true (and logged) when it had to.
bool FitInt(zvConfig& c, int32_t zvConfig::*member, const wxString& found, const wxString& section,
            const wxString& key, const wxString& def, bool isVolatile)
{
    const IntRange* range = RangeOf(member);
    if (!range)
        return false;
    const int32_t value = c.*member;
    const int32_t fitted = Fit(value, *range, IntDefault(def));
    if (fitted == value)
        return false;
    LogRepair(section, key, isVolatile, found, Outside(*range), Decimal(fitted));
    c.*member = fitted;
    return true;
}

void LoadInt(zvConfig& c, int32_t zvConfig::*member, const wxString& section, const wxString& key,
             const wxString& def, bool isVolatile)
{
    const wxString text = c.ReadValue(section, key, def, isVolatile);
    int32_t value = 0;
    const RowNumber read = zv_settings::ReadRowInt32(text, value);
    if (read != RowNumber::Read) {
        value = IntDefault(def);
        LogRepair(section, key, isVolatile, text, WhyNot(read), Decimal(value));
    }
    c.*member = value;
    if (read == RowNumber::Read)
        FitInt(c, member, text, section, key, def, isVolatile);
}

void LoadByte(zvConfig& c, uint8_t& member, const wxString& section, const wxString& key, const wxString& def,
              bool isVolatile)
{
    const wxString text = c.ReadValue(section, key, def, isVolatile);
    uint8_t value = 0;
    const RowNumber read = zv_settings::ReadRowByte(text, value);
    if (read != RowNumber::Read) {
        value = 0;
        zv_settings::ReadRowByte(def, value);
        wxString used;
        SettingByteToText(value, used);
        LogRepair(section, key, isVolatile, text,
                  read == RowNumber::NotANumber ? "is not a hexadecimal number" : "is outside 0x00..0xff", used);
    }
    member = value;
}

// 0 keeps its old meaning, the default encoding; any other 32-bit number is
// an encoding id (one without a code page reads as single bytes).
void LoadEncodingId(zvConfig& c, uint32_t& member, const wxString& section, const wxString& key,
                    const wxString& def, bool isVolatile)
{
    const wxString text = c.ReadValue(section, key, def, isVolatile);
    int32_t value = 0;
    const RowNumber read = zv_settings::ReadRowInt32(text, value);
    SettingTextToEncodingId(member, read == RowNumber::Read ? text : def);
    if (read != RowNumber::Read)
        LogRepair(section, key, isVolatile, text, WhyNot(read), Decimal(static_cast<int32_t>(member)));
}

// Every Rect row is a window rectangle. Positions and sizes stay within the
// X protocol's 16-bit coordinates, sizes from -1 ("none"); anything else
// gives the row's default, with which the window is placed afresh.
const int32_t kCoordinateMin = -32768;
const int32_t kCoordinateMax = 32767;
const int32_t kSizeMin = -1;

bool RectFits(const SettingRect& r)
{
    auto in = [](int32_t v, int32_t lo) { return v >= lo && v <= kCoordinateMax; };
    return in(r.x, kCoordinateMin) && in(r.y, kCoordinateMin) && in(r.width, kSizeMin) && in(r.height, kSizeMin);
}

wxString RectText(const SettingRect& r)
{
    wxString text;
    SettingRectToText(r, text);
    return text;
}

const char kRectBounds[] = "is outside the window coordinates (positions -32768..32767, sizes -1..32767)";

void LoadRect(zvConfig& c, SettingRect& member, const wxString& section, const wxString& key, const wxString& def,
              bool isVolatile)
{
    const wxString text = c.ReadValue(section, key, def, isVolatile);
    SettingRect defRect;
    SettingTextToRect(defRect, def);
    // Missing parts after the first read as 0, as they always have.
    const wxArrayString parts = zv_settings::SplitStored(text, wxS('|'));
    SettingRect value;
    int32_t* fields[4] = {&value.x, &value.y, &value.width, &value.height};
    bool numbers = !parts.empty();
    for (size_t i = 0; numbers && i < parts.size() && i < 4; ++i)
        numbers = zv_settings::ReadRowInt32(parts[i], *fields[i]) == RowNumber::Read;
    if (!numbers) {
        LogRepair(section, key, isVolatile, text, "is not four numbers", RectText(defRect));
        member = defRect;
        return;
    }
    if (!RectFits(value)) {
        LogRepair(section, key, isVolatile, text, kRectBounds, RectText(defRect));
        value = defRect;
    }
    member = value;
}

// Before a save: a value code set out of range is stored in range.
void FitRect(SettingRect& member, const wxString& section, const wxString& key, const wxString& def,
             bool isVolatile)
{
    if (RectFits(member))
        return;
    SettingRect defRect;
    SettingTextToRect(defRect, def);
    LogRepair(section, key, isVolatile, RectText(member), kRectBounds, RectText(defRect));
    member = defRect;
}

} // namespace

#define ZV_LOAD_Bool(m, s, k, d, a1, a2, f) ReadBool(m, T(s), T(k), T(d), T(a1), T(a2), f)
#define ZV_LOAD_Int(m, s, k, d, a1, a2, f) LoadInt(*this, &zvConfig::m, T(s), T(k), T(d), f)
#define ZV_LOAD_String(m, s, k, d, a1, a2, f) ReadString(m, T(s), T(k), T(d), T(a1), T(a2), f)
#define ZV_LOAD_List(m, s, k, d, a1, a2, f) ReadStringList(m, T(s), T(k), T(d), T(a1), T(a2), f)
#define ZV_LOAD_Rect(m, s, k, d, a1, a2, f) LoadRect(*this, m, T(s), T(k), T(d), f)
#define ZV_LOAD_Byte(m, s, k, d, a1, a2, f) LoadByte(*this, m, T(s), T(k), T(d), f)
#define ZV_LOAD_EncodingId(m, s, k, d, a1, a2, f) LoadEncodingId(*this, m, T(s), T(k), T(d), f)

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
    // Values set out of range while the program ran are stored in range.
#define ZV_FIT_Bool(m, s, k, d, f)
#define ZV_FIT_Int(m, s, k, d, f) FitInt(*this, &zvConfig::m, Decimal(m), T(s), T(k), T(d), f);
#define ZV_FIT_String(m, s, k, d, f)
#define ZV_FIT_List(m, s, k, d, f)
#define ZV_FIT_Rect(m, s, k, d, f) FitRect(m, T(s), T(k), T(d), f);
#define ZV_FIT_Byte(m, s, k, d, f)
#define ZV_FIT_EncodingId(m, s, k, d, f)
#define ZV_SETTING(kind, member, section, key, def, aux1, aux2, file) \
    ZV_FIT_##kind(member, section, key, def, ZV_FILE_##file)
#include "zvConfigRows.def"
#undef ZV_SETTING
#undef ZV_FIT_Bool
#undef ZV_FIT_Int
#undef ZV_FIT_String
#undef ZV_FIT_List
#undef ZV_FIT_Rect
#undef ZV_FIT_Byte
#undef ZV_FIT_EncodingId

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
