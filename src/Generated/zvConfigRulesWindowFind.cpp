// Value rules of the window state, find in files, search and spell checker
// settings: the search texts kept in the volatile file are bounded so one
// huge search cannot bloat the file that is read at every start.
#include <algorithm>

#include "Generated/zvConfig.h"

namespace {

// Longest search text or history item that is remembered, in characters, and
// most items per history. The dialogs keep 50 (quick find 30), so every list
// they write fits whole; anything longer came from elsewhere.
const size_t kMaxSearchTextChars = 2048;
const size_t kMaxHistoryItems = 100;

// An over-long item is dropped rather than cut: a cut search text would find
// something else when picked again. Empty items are dropped too: nobody
// searches for nothing, and an empty last item would not survive the stored
// list form.
void BoundHistory(wxArrayString& items)
{
    for (size_t i = items.size(); i-- > 0;)
        if (items[i].empty() || items[i].length() > kMaxSearchTextChars)
            items.RemoveAt(i);
    if (items.size() > kMaxHistoryItems)
        items.RemoveAt(kMaxHistoryItems, items.size() - kMaxHistoryItems);
}

void BoundSearchText(wxString& text)
{
    if (text.length() > kMaxSearchTextChars)
        text.clear();
}

} // namespace

// The same rules run after the load and before the save, so a value the load
// has brought into range is saved unchanged, and one set out of range while
// the program ran is stored in range.
static void ApplyWindowFindRules(zvConfig& c)
{
    // Column widths, the window count and the settings pages have their
    // ranges in rows/ranges.def.
    for (wxArrayString* history : {&c.m_FindWhatHistory, &c.m_ReplaceWithHistory, &c.m_QuickFindHistory,
                                   &c.m_HexFindWhatHistory, &c.m_HexReplaceWithHistory,
                                   &c.m_FIFFileTypeHistory, &c.m_FIFDirectoryHistory})
        BoundHistory(*history);
    for (wxString* text : {&c.m_FindWhat, &c.m_ReplaceWith, &c.m_HexFindWhat, &c.m_HexReplaceWith})
        BoundSearchText(*text);
}

void zvConfig::ApplyLoadRulesWindowFind()
{
    ApplyWindowFindRules(*this);
}

void zvConfig::PrepareSaveWindowFind()
{
    ApplyWindowFindRules(*this);
}
