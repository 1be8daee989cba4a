// Value rules of the display, interface and automation settings
// (rows/display.def): lists that keep their empty last items and the script
// lists made equally long. The ranges of its numbers are in rows/ranges.def.
#include <algorithm>
#include <type_traits>

#include "Generated/zvConfig.h"

namespace {

inline wxString T(const char* text)
{
    return wxString::FromUTF8(text);
}

// The stored list form drops empty items after the last non-empty one; the
// separators still tell how many items were written, so a list whose last
// items are empty gets them back.
void KeepTrailingEmptyItems(wxArrayString& list, const wxString& stored)
{
    if (stored.empty())
        return;
    const size_t written = 1 + static_cast<size_t>(std::count(stored.begin(), stored.end(), wxUniChar('|')));
    if (list.size() < written)
        list.Add(wxString(), written - list.size());
}

// ---- each row of this group, whatever its kind ----------------------------

struct RowInfo {
    const char* section;
    const char* key;
    const char* def;
    const char* aux1;
    bool isVolatile;
};

// Calls fn(member, row) for every row of this group, in table order.
template <class Fn>
void ForEachRow(zvConfig& c, Fn fn)
{
#define ZV_DISPLAY_FILE_Main false
#define ZV_DISPLAY_FILE_Volatile true
#define ZV_SETTING(kind, member, section, key, def, aux1, aux2, file) \
    fn(c.member, RowInfo{section, key, def, aux1, ZV_DISPLAY_FILE_##file});
#include "rows/display.def"
#undef ZV_SETTING
#undef ZV_DISPLAY_FILE_Main
#undef ZV_DISPLAY_FILE_Volatile
}

// The script lists describe one script per index: every one of them gets as
// many items as the longest, so no reader indexes past the end of another.
void EqualiseScriptLists(zvConfig& c)
{
    struct ScriptList {
        wxArrayString* list;
        const char* key;
    };
    const ScriptList lists[] = {{&c.m_Name, "Name"}, {&c.m_HotKey, "HotKey"}, {&c.m_Chord, "Chord"},
                                {&c.m_Desc, "Desc"}, {&c.m_Path, "Path"},     {&c.m_UID, "UID"}};
    size_t longest = 0;
    for (const ScriptList& s : lists) {
        zv_settings::BoundParallelList(*s.list, "Scripting", s.key, false);
        longest = std::max(longest, s.list->size());
    }
    for (const ScriptList& s : lists)
        if (s.list->size() < longest)
            s.list->Add(wxString(), longest - s.list->size());
}

} // namespace

void zvConfig::ApplyLoadRulesDisplay()
{
    ForEachRow(*this, [this](auto& member, const RowInfo& row) {
        if constexpr (std::is_same<std::decay_t<decltype(member)>, wxArrayString>::value)
            KeepTrailingEmptyItems(member, ReadValue(T(row.section), T(row.key), T(row.def), row.isVolatile));
    });
    EqualiseScriptLists(*this);
}

void zvConfig::PrepareSaveDisplay()
{
    // Values written straight into the file by section and key already
    // reached their members (WriteValue); the script lists may have grown
    // apart since.
    EqualiseScriptLists(*this);
}
