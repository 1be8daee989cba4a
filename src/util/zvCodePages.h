// The table of code pages the program reads and writes. Documents, settings,
// dialogs and open requests carry a code page as a small integer id; the
// table turns it into the ICU converter name, the short name shown to the
// user, a description and the group the encoding menus list it under.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <wx/string.h>

// One row of the table. The texts are constant for the whole run; the
// description is the untranslated English text (translate when shown).
struct CodePageEntry {
    int32_t id;                    // 0 only in the closing row
    const wchar_t* converterName;  // ICU name, maybe with options after a comma
    const wchar_t* displayName;
    const wchar_t* description;
    const wchar_t* group;
};

// The first row. Rows run in ascending id order, 2 to 166; the closing row
// has id 0 (and null texts). Ids 2 and 3 are reserved rows with empty texts.
const CodePageEntry* GetEncodingTable();

// Exact, case-sensitive lookups; the first matching row wins; 0 or the empty
// text when nothing matches.
int32_t GetEncodingIdByConverterName(const wxString& converterName);
int32_t GetEncodingIdByDisplayName(const wxString& displayName);

// 4, UTF-8: the encoding of new files and the value that replaces an id 0.
int32_t GetDefaultEncodingId();
// 7, UTF-32LE: the encoding of the program's in-memory wide text.
int32_t GetInternalEncodingId();

// Appends the ids of the group's rows, in table order (no clearing first).
void GetEncodingsInGroup(const wxString& group, std::vector<int32_t>& ids);

wxString GetEncodingConverterName(int32_t id);
// The converter name in the C library's multibyte form, as ICU wants it;
// empty for an id without a row or a name that cannot be converted.
std::string GetEncodingConverterNameBytes(int32_t id);
wxString GetEncodingDisplayName(int32_t id);
wxString GetConverterNameByDisplayName(const wxString& displayName);
wxString GetDisplayNameByConverterName(const wxString& converterName);
// The description in the user's current language; empty when there is none.
wxString GetEncodingDescription(int32_t id);

// ICU's largest number of bytes written per UTF-16 unit, and smallest number
// of bytes per character; 1 when the converter cannot be opened. Each keeps
// the last answer so repeated questions for one id open nothing.
int32_t GetEncodingMaxCharSize(int32_t id);
int32_t GetEncodingMinCharSize(int32_t id);
