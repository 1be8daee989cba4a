// Value rules of the external tool, printing, open-files, editing-aid and Git
// settings: counts kept within their lists, and parallel lists kept the same
// length. The ranges of its numbers are in rows/ranges.def.
#include <algorithm>

#include "Generated/zvConfig.h"
#include "common/Log.h"

namespace {

// The formatter dialog writes seven items; its choice items may be empty
// (no selection).
constexpr size_t kFormattingItems = 7;

// Brings the bookmark panel's column lists (title, width, shown flag of
// each column) to the length of the longest with empty items. The stored
// list form drops empty items at the end, so lists written with equal
// lengths can come back shorter; padding restores them and lets readers
// index all of them by one count.
void EqualizeBookmarkColumns(zvConfig& c)
{
    struct Column {
        wxArrayString* list;
        const char* key;
    };
    const Column lists[] = {{&c.m_BookmarkString, "Bookmark string"},
                            {&c.m_BookmarkWidth, "Bookmark width"},
                            {&c.m_BookmarkShow, "Bookmark show"}};
    size_t longest = 0;
    for (const Column& column : lists) {
        zv_settings::BoundParallelList(*column.list, "BookMarks", column.key, true);
        longest = std::max(longest, column.list->size());
    }
    for (const Column& column : lists) {
        while (column.list->size() < longest)
            column.list->Add(wxString());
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
    EqualizeBookmarkColumns(*this);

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
    EqualizeBookmarkColumns(*this);
}
