// Value rules of the external tool, printing, open-files, editing-aid and Git
// settings: values that code uses as sizes or divisors are brought into a
// usable range, and parallel lists are kept the same length.
#include <algorithm>
#include <initializer_list>

#include "Generated/zvConfig.h"
#include "common/Log.h"

namespace {

// The formatter dialog writes seven items; its choice items may be empty
// (no selection).
constexpr size_t kFormattingItems = 7;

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
void ClampCount(int32_t& count, const wxArrayString& list, const char* key)
{
    const int32_t size = static_cast<int32_t>(std::min<size_t>(list.size(), INT32_MAX));
    const int32_t fitted = std::clamp(count, int32_t{0}, size);
    if (fitted == count)
        return;
    ZV_LOG_ALWAYS << "Setting \"GITSettings/" << key << "\" in zvx.conf: \"" << count << "\" is outside 0.."
                  << size << " (the items of its list); " << fitted << " is used instead." << std::endl;
    count = fitted;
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

    // The Base64 width and the JSON threshold have their ranges in
    // rows/ranges.def.

    ClampCount(m_GitExcludePathsCount, m_GitExcludePaths, "Git Exclude paths count");
    ClampCount(m_GitMainPathsCount, m_GitMainPaths, "Git Main paths count");
}

void zvConfig::PrepareSaveToolsGit()
{
    // Whoever changed one column list may have left the others shorter; the
    // stored lists stay parallel.
    EqualizeLengths({&m_BookmarkString, &m_BookmarkWidth, &m_BookmarkShow});
}
