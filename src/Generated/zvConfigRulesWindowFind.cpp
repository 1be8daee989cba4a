// Value rules of the window state, find in files, search and spell checker
// settings: sizes and counts are brought into a usable range, and the search
// texts kept in the volatile file are bounded so one huge search cannot
// bloat the file that is read at every start.
#include <algorithm>

#include "Generated/zvConfig.h"

namespace {

// The found-lines list never stores a column narrower than 10; a hand-edited
// negative or absurd width would leave the column unusable.
const int32_t kMinListColumnWidth = 10;
const int32_t kMaxListColumnWidth = 32767;

// Start-up opens at most ten main windows and reads any count outside 0..10
// as ten; storing it as ten keeps that meaning with a value in range.
const int32_t kMaxMainWindows = 10;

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
    c.m_ListLinesLineColWidth = std::clamp(c.m_ListLinesLineColWidth, kMinListColumnWidth, kMaxListColumnWidth);
    c.m_ListLinesStringColWidth = std::clamp(c.m_ListLinesStringColWidth, kMinListColumnWidth, kMaxListColumnWidth);
    if (c.m_MainWndCount < 0 || c.m_MainWndCount > kMaxMainWindows)
        c.m_MainWndCount = kMaxMainWindows;
    // pages are indices; how many there are is the settings dialog's business
    c.m_LastConfigPage = std::max<int32_t>(c.m_LastConfigPage, 0);
    c.m_LastConfigSubPage = std::max<int32_t>(c.m_LastConfigSubPage, 0);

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
