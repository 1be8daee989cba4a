// Texts that name code pages in choice controls and menus, the way back
// from a chosen text to its code-page id, and the names of line terminators.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

// Appends "(name)" or "(name) - description" for every code page from
// UTF-8 (id 4) to the end of the table, in table order; descriptions in the
// user's language. The target is not cleared.
void FillEncodingChoiceVector(std::vector<wxString>& entries);
void FillEncodingChoiceList(wxArrayString& entries);

// The id of the name between the leading character and the first ")" (the
// rest of the text when there is none); 0 when no row has that name.
int32_t ParseEncodingChoiceText(const wxString& entry);

// "name" or "name - description": the menu item text of a code page.
wxString GetEncodingMenuItemText(int32_t id);

// The encoding menus' groups in menu order (untranslated).
const std::vector<wxString>& GetEncodingMenuGroups();

// Line terminators: 0 CR LF, 1 LF, 2 CR; any other value reads as LF.
wxString GetLineTerminatorName(int32_t type);       // "Windows (CRLF)", "Unix (LF)", "Classic Mac (CR)"
wxString GetLineTerminatorShortName(int32_t type);  // "CRLF", "LF", "CR"
// Exact names only; anything else gives 1 (LF).
int32_t LineTerminatorFromName(const wxString& name);
