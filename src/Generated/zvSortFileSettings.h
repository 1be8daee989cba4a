// The options of the last run of the external sort, as the settings store
// keeps them ("Settings" / "Sort File Settings" of the volatile file): 42
// texts joined by "|", numbers decimal, flags "true"/"false", texts as
// upper-case hex of their UTF-8 bytes.
#pragma once

#include <cstdint>

#include <wx/string.h>

struct SortFileKey {
    // Field and character bounds are decimal numbers kept as typed; a bound
    // of 0 or no number is unused.
    wxString startField;
    wxString endField;
    wxString startChar;
    wxString endChar;
    bool ignoreCase = false;
    bool ignoreBlanks = false;
    // 0 dictionary, 1 numeric, 2 month, 3 version, 4 random, 5 the global order.
    int32_t type = 0;

    bool operator==(const SortFileKey& o) const;
    bool operator!=(const SortFileKey& o) const { return !(*this == o); }
};

struct SortFileSettings {
    int32_t scope = 0;          // 0 the active document, 1 all open documents
    bool mergeResults = false;
    int32_t order = 0;          // 0 dictionary .. 4 random, 5 no order option
    bool removeDuplicates = false;
    bool ignoreCase = false;
    bool reverseOrder = false;
    bool stableSort = false;
    bool ignoreLeadingBlanks = false;
    bool useDelimiter = false;
    wxString delimiter;
    bool useLocale = false;
    wxString locale = wxS("C");
    bool wholeLine = true;
    SortFileKey keys[4];
    bool outputToNewFile = false;

    // Takes the tokens in order; a field without a token keeps its value,
    // tokens after the 42nd are ignored. Choice numbers outside their range
    // read as 0, so the dialog and the sort never index past a list.
    void Parse(const wxString& text);
    wxString ToText() const;

    bool operator==(const SortFileSettings& o) const;
    bool operator!=(const SortFileSettings& o) const { return !(*this == o); }
};
