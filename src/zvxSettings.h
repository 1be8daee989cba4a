// Reads and writes of single settings by section and key for the start-up
// code. A key that has a row in the settings table is read and written
// through its member of zvConfig (so the store's own save at exit writes
// it); a key without a row goes straight to the in-memory settings file,
// which the same save writes out.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <type_traits>

#include "Generated/zvConfig.h"

namespace zvx_settings {

template <class Wanted, class Member>
Wanted* MemberIf(Member& member)
{
    if constexpr (std::is_same<Wanted, Member>::value)
        return &member;
    else
        return nullptr;
}

// The member of the row with this section and key, of type T; null when no
// row of that type has them (every key has one row).
template <class T>
T* RowMember(zvConfig* config, const wxString& section, const wxString& key)
{
    T* found = nullptr;
#define ZV_SETTING(kind, member, rowSection, rowKey, def, aux1, aux2, file) \
    if (key == wxS(rowKey) && section == wxS(rowSection))                  \
        if (T* p = MemberIf<T>(config->member))                             \
            found = p;
#include "Generated/zvConfigRows.def"
#undef ZV_SETTING
    return found;
}

inline wxArrayString ReadList(zvConfig* config, const wxString& section, const wxString& key)
{
    if (const wxArrayString* member = RowMember<wxArrayString>(config, section, key))
        return *member;
    wxArrayString value;
    config->ReadStringList(value, section, key, wxString(), wxString(), wxString(), false);
    return value;
}

inline void WriteList(zvConfig* config, const wxString& section, const wxString& key, const wxArrayString& value)
{
    if (wxArrayString* member = RowMember<wxArrayString>(config, section, key)) {
        *member = value;
        return;
    }
    config->WriteStringList(value, section, key, wxString(), wxString(), wxString(), false);
}

inline wxString ReadString(zvConfig* config, const wxString& section, const wxString& key)
{
    if (const wxString* member = RowMember<wxString>(config, section, key))
        return *member;
    wxString value;
    config->ReadString(value, section, key, wxString(), wxString(), wxString(), false);
    return value;
}

inline void WriteString(zvConfig* config, const wxString& section, const wxString& key, const wxString& value)
{
    if (wxString* member = RowMember<wxString>(config, section, key)) {
        *member = value;
        return;
    }
    config->WriteString(value, section, key, wxString(), wxString(), wxString(), false);
}

inline int32_t ReadInt(zvConfig* config, const wxString& section, const wxString& key, int32_t def)
{
    if (const int32_t* member = RowMember<int32_t>(config, section, key))
        return *member;
    int32_t value = def;
    config->ReadInt(value, section, key, wxString::Format("%d", def), wxString(), wxString(), false);
    return value;
}

inline bool ReadBool(zvConfig* config, const wxString& section, const wxString& key, bool def)
{
    if (const bool* member = RowMember<bool>(config, section, key))
        return *member;
    bool value = def;
    config->ReadBool(value, section, key, def ? wxS("true") : wxS("false"), wxString(), wxString(), false);
    return value;
}

inline void WriteBool(zvConfig* config, const wxString& section, const wxString& key, bool value)
{
    if (bool* member = RowMember<bool>(config, section, key)) {
        // Into the file too, so a read of the file sees it; the store
        // brings the member from there.
        *member = value;
        config->WriteValue(section, key, value ? wxS("true") : wxS("false"), false);
        return;
    }
    config->WriteBool(value, section, key, wxS("false"), wxString(), wxString(), false);
}

inline void WriteInt(zvConfig* config, const wxString& section, const wxString& key, int32_t value)
{
    if (int32_t* member = RowMember<int32_t>(config, section, key)) {
        *member = value;
        config->WriteValue(section, key, wxString::Format("%d", int(value)), false);
        return;
    }
    config->WriteInt(value, section, key, wxS("0"), wxString(), wxString(), false);
}

}  // namespace zvx_settings
