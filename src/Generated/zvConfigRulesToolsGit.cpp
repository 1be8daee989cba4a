// Value rules of the external tool, printing, open-files, editing-aid and Git
// settings: values that code uses as sizes or divisors are brought into a
// usable range, and parallel lists are kept the same length.
#include <algorithm>
#include <initializer_list>

#include "Generated/zvConfig.h"

namespace {

// The formatter dialog writes seven items; its choice items may be empty
// (no selection).
constexpr size_t kFormattingItems = 7;

// Base64 output breaks its lines every this many characters.
constexpr int32_t kDefaultBase64Width = 76;

// Brings every list to the length of the longest with empty items. The
// stored list form drops empty items at the end, so parallel lists written
// with equal lengths can come back shorter; padding restores them and lets
// readers index all of them by one count.
void EqualizeLengths(std::initializer_list<wxArrayString*> lists)
{
    size_t longest = 0;
    for (const wxArrayString* list : lists)
        longest = std::max(longest, list->size());
    for (wxArrayString* list : lists) {
        while (list->size() < longest)
            list->Add(wxString());
    }
}

// A count kept beside its list never claims more items than the list has.
void ClampCount(int32_t& count, const wxArrayString& list)
{
    const int32_t size = static_cast<int32_t>(std::min<size_t>(list.size(), INT32_MAX));
    count = std::clamp(count, int32_t{0}, size);
}

} // namespace

void zvConfig::ApplyLoadRulesToolsGit()
{
    EqualizeLengths({&m_BookmarkString, &m_BookmarkWidth, &m_BookmarkShow});

    // Empty choice items at the end vanish from the stored list; give them
    // back so the dialog always finds its seven items.
    if (!m_FormattingOptions.empty()) {
        while (m_FormattingOptions.size() < kFormattingItems)
            m_FormattingOptions.Add(wxString());
    }

    // The line width is a divisor: zero or less would never break a line or
    // divide by zero.
    if (m_Base64EncodeWidth < 1)
        m_Base64EncodeWidth = kDefaultBase64Width;

    // The same rule the settings dialog applies to what the user types:
    // nothing below zero, zero meaning no limit.
    if (m_JsonAutoParseThreshold < 0)
        m_JsonAutoParseThreshold = 0;

    ClampCount(m_GitExcludePathsCount, m_GitExcludePaths);
    ClampCount(m_GitMainPathsCount, m_GitMainPaths);
}

void zvConfig::PrepareSaveToolsGit()
{
    // Whoever changed one column list may have left the others shorter; the
    // stored lists stay parallel.
    EqualizeLengths({&m_BookmarkString, &m_BookmarkWidth, &m_BookmarkShow});
}
