// Value rules of the display, interface and automation settings
// (rows/display.def): bounds of the numbers that code divides by or sizes
// with, lists that keep their empty last items, the script lists made
// equally long, and values written straight into the file since the load.
#include <algorithm>
#include <type_traits>

#include "Generated/zvConfig.h"

namespace {

inline wxString T(const char* text)
{
    return wxString::FromUTF8(text);
}

// Bytes per hex line: hex mode divides by it and sizes its lines with it.
const int32_t kHexColumnsDefault = 16;
const int32_t kHexColumnsMax = 1024;
// Columns before a line wraps; the editor caps large values itself.
const int32_t kMaxColumnsDefault = 4096;
// Line terminators of new documents: 0 CR LF, 1 LF, 2 CR.
const int32_t kDefaultEOL = 1;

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

void ReadInto(bool& member, const wxString& stored, const wxString&)
{
    SettingTextToBool(member, stored);
}

void ReadInto(int32_t& member, const wxString& stored, const wxString&)
{
    SettingTextToInt(member, stored);
}

void ReadInto(wxString& member, const wxString& stored, const wxString&)
{
    SettingTextToHexString(member, stored);
}

void ReadInto(wxArrayString& member, const wxString& stored, const wxString& fillCount)
{
    SettingTextToStringList(member, stored, fillCount);
    KeepTrailingEmptyItems(member, stored);
}

void ReadInto(SettingRect& member, const wxString& stored, const wxString&)
{
    SettingTextToRect(member, stored);
}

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
    wxArrayString* lists[] = {&c.m_Name, &c.m_HotKey, &c.m_Chord, &c.m_Desc, &c.m_Path, &c.m_UID};
    size_t longest = 0;
    for (const wxArrayString* list : lists)
        longest = std::max(longest, list->size());
    for (wxArrayString* list : lists)
        if (list->size() < longest)
            list->Add(wxString(), longest - list->size());
}

void ApplyBounds(zvConfig& c)
{
    if (c.m_HexColumns < 1 || c.m_HexColumns > kHexColumnsMax)
        c.m_HexColumns = kHexColumnsDefault;
    if (c.m_MaxColumns < 1)
        c.m_MaxColumns = kMaxColumnsDefault;
    // The clipboard history is built to hold at least one entry.
    if (c.m_MaxClipboardHistory < 1)
        c.m_MaxClipboardHistory = 1;
    // A terminator no scan or write knows would corrupt line ends.
    if (c.m_DefaultEOL < 0 || c.m_DefaultEOL > 2)
        c.m_DefaultEOL = kDefaultEOL;
    EqualiseScriptLists(c);
}

} // namespace

void zvConfig::ApplyLoadRulesDisplay()
{
    ForEachRow(*this, [this](auto& member, const RowInfo& row) {
        if constexpr (std::is_same<std::decay_t<decltype(member)>, wxArrayString>::value)
            KeepTrailingEmptyItems(member, ReadValue(T(row.section), T(row.key), T(row.def), row.isVolatile));
    });
    ApplyBounds(*this);

    m_displayRowsAtLoad.clear();
    ForEachRow(*this, [this](auto& member, const RowInfo& row) {
        m_displayRowsAtLoad.emplace_back(ReadValue(T(row.section), T(row.key), T(row.def), row.isVolatile),
                                         SettingMemberText(member));
    });
}

void zvConfig::PrepareSaveDisplay()
{
    // Code that wrote a key of this group straight into the file (the main
    // frame's colours, for one) must not have it overwritten by a member
    // nobody touched since the load.
    size_t index = 0;
    ForEachRow(*this, [&](auto& member, const RowInfo& row) {
        if (index >= m_displayRowsAtLoad.size())
            return;
        const auto& atLoad = m_displayRowsAtLoad[index++];
        const wxString stored = ReadValue(T(row.section), T(row.key), T(row.def), row.isVolatile);
        if (stored != atLoad.first && SettingMemberText(member) == atLoad.second)
            ReadInto(member, stored, T(row.aux1));
    });
    ApplyBounds(*this);

    // What this save leaves in the file is the base for the next one (the
    // store saves again while the program runs).
    m_displayRowsAtLoad.clear();
    ForEachRow(*this, [this](auto& member, const RowInfo&) {
        const wxString text = SettingMemberText(member);
        m_displayRowsAtLoad.emplace_back(text, text);
    });
}
