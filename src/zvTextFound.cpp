// The found ranges and the current match that the view hands to a pane's
// control: character indices of the loaded text, painted as found text.
#include <algorithm>

#include "common/Log.h"
#include "zvTextCtrl.h"

void zvTextCtrl::ClearFoundHighlights()
{
    const bool had = !m_foundRanges.empty() || m_foundMatch.start != m_foundMatch.end;
    m_foundRanges.clear();
    m_foundMatch = TextRange{-1, -1};
    m_foundMatchInfo[0] = m_foundMatchInfo[1] = -1;
    if (!had)
        return;
    m_foundRangesChanged = true;
    ResetStyleRuns();
    RefreshAll();
}

bool zvTextCtrl::AddFoundHighlight(int64_t start, int64_t end)
{
    if (start < 0 || start >= end || start > m_textLength)
        return false;
    end = std::min(end, m_textLength);
    if (start >= end)
        return false;
    try {
        // The painter walks the list in order: a range that starts earlier
        // than the last one goes to its place.
        if (!m_foundRanges.empty() && m_foundRanges.back().start > start) {
            auto at = std::upper_bound(m_foundRanges.begin(), m_foundRanges.end(), start,
                                       [](int64_t s, const TextRange& r) { return s < r.start; });
            m_foundRanges.insert(at, TextRange{start, end});
        } else {
            m_foundRanges.push_back(TextRange{start, end});
        }
    } catch (const std::exception& e) {
        LogStream("zvTextFound", __LINE__, true) << e.what();
        return false;
    }
    m_foundRangesChanged = true;
    return true;
}

void zvTextCtrl::SetFoundMatch(int64_t start, int64_t end, int64_t info0, int64_t info1)
{
    m_foundMatch = TextRange{start, end};
    m_foundMatchInfo[0] = info0;
    m_foundMatchInfo[1] = info1;
    m_foundRangesChanged = true;
}

bool zvTextCtrl::GetFoundMatch(int64_t& start, int64_t& end) const
{
    start = m_foundMatch.start;
    end = m_foundMatch.end;
    return start >= 0 && start != end;
}
