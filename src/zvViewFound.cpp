// The view's found ranges (every match of a search that lists or highlights
// all matches, as document offsets), the current match of a search, and the
// bookmark store with the marks it places in the panes' controls.
#include <algorithm>

#include "Generated/zvConfig.h"
#include "common/Log.h"
#include "main.h"
#include "zvDoc.h"
#include "zvTextCtrl.h"
#include "zvView.h"

namespace {

// Found ranges kept per pane: 200,000 ranges of 16 bytes.
constexpr size_t kMaxFoundRanges = 200000;

bool SharedBookmarks() { return !zvConfig::Get()->m_IndepentdentBookmarks; }

// Joins the ranges after `at` that the range at `at` now reaches or touches.
void MergeFollowing(std::vector<FoundRange>& ranges, std::vector<FoundRange>::iterator at)
{
    auto next = at + 1;
    auto last = next;
    while (last != ranges.end() && last->start <= at->end) {
        at->end = std::max(at->end, last->end);
        ++last;
    }
    ranges.erase(next, last);
}

} // namespace

// ---- found ranges ---------------------------------------------------------------------

bool zvView::AddFoundRange(zvView* /*view*/, int64_t start, int64_t end)
{
    std::vector<FoundRange>& ranges = GetActivePaneData().foundRanges;
    if (ranges.size() >= kMaxFoundRanges || start >= end)
        return false;
    try {
        if (!ranges.empty() && ranges.back().start <= start) {
            FoundRange& last = ranges.back();
            if (start <= last.end)
                last.end = std::max(last.end, end);
            else
                ranges.push_back(FoundRange{start, end});
        } else if (ranges.empty()) {
            ranges.push_back(FoundRange{start, end});
        } else {
            // A range that starts before the last one: the list stays
            // ascending, as showing and shifting it rely on. It joins the
            // range before it when it starts inside or at its end, and takes
            // in the ranges after it that it reaches.
            auto at = std::upper_bound(ranges.begin(), ranges.end(), start,
                                       [](int64_t s, const FoundRange& r) { return s < r.start; });
            if (at != ranges.begin() && start <= (at - 1)->end) {
                --at;
                at->end = std::max(at->end, end);
            } else {
                at = ranges.insert(at, FoundRange{start, end});
            }
            MergeFollowing(ranges, at);
        }
    } catch (const std::exception& e) {
        LogStream("zvViewFound", __LINE__, true) << e.what();
        return false;
    }
    GetActivePaneData().foundDirty = 1;
    return true;
}

bool zvView::AddFound(int64_t start, int64_t end)
{
    Findable& findable = *this;
    return findable.AddFoundRange(this, start, end);
}

bool zvView::AdjustFoundRangesForEdit(int pane, int64_t offset, int64_t change)
{
    std::vector<FoundRange>& ranges = m_panes[pane & 1].foundRanges;
    // Ranges neither overlap nor touch, so their ends ascend too: those that
    // end before the edit stay without being looked at.
    auto first = std::lower_bound(ranges.begin(), ranges.end(), offset,
                                  [](const FoundRange& r, int64_t p) { return r.end < p; });
    // A deletion takes the ranges that began inside the removed bytes with
    // it; moved back by the change they would land before the edit.
    const int64_t removedEnd = change < 0 ? offset - change : offset;
    auto kept = first;
    for (auto it = first; it != ranges.end(); ++it) {
        FoundRange range = *it;
        if (range.start <= offset || range.start < removedEnd)
            continue;
        range.start += change;
        range.end += change;
        *kept++ = range;
    }
    ranges.erase(kept, ranges.end());
    return true;
}

bool zvView::ShowFoundHighlightsForPane(int pane, bool refresh)
{
    pane &= 1;
    viewData& data = m_panes[pane];
    data.showsFound = 0;
    zvTextCtrl* ctrl = data.textCtrl;
    if (!ctrl)
        return false;
    ctrl->ClearFoundHighlights();
    if (!data.foundRanges.empty()) {
        data.showsFound = 1;
        // Ascending: the first range at or after the segment is found by
        // halving, and the walk ends behind the segment.
        auto it = std::lower_bound(data.foundRanges.begin(), data.foundRanges.end(), data.segmentStart,
                                   [](const FoundRange& r, int64_t s) { return r.start < s; });
        for (; it != data.foundRanges.end() && it->start <= data.segmentEnd; ++it) {
            const int64_t from = OffsetToCharIndexForPane(pane, it->start);
            const int64_t to = OffsetToCharIndexForPane(pane, it->end);
            if (from >= 0 && to >= 0)
                ctrl->AddFoundHighlight(from, to);
            if (it->start == data.segmentEnd)
                break;
        }
    }
    if (data.matchStart != data.matchEnd) {
        ctrl->SetFoundMatch(OffsetToCharIndexForPane(pane, data.matchStart),
                            OffsetToCharIndexForPane(pane, data.matchEnd), data.matchInfo[0], data.matchInfo[1]);
    }
    if (refresh)
        InvalidateLayoutForPane(pane);
    return data.showsFound != 0;
}

bool zvView::UpdateFoundHighlightsForPane(int pane, bool force)
{
    pane &= 1;
    viewData& data = m_panes[pane];
    const bool hadMatch = data.matchStart != data.matchEnd;
    data.matchStart = data.matchEnd = -1;
    data.matchInfo[0] = data.matchInfo[1] = -1;
    // With persistent highlights only a match or a forced update ends them.
    const bool keep = !hadMatch && !force && zvConfig::Get()->m_PersistentHighlightAll;
    zvTextCtrl* ctrl = data.textCtrl;
    bool answer = false;
    if (ctrl) {
        if (keep) {
            // The ranges stay shown; only the match (already gone) is cleared.
            ctrl->SetFoundMatch(-1, -1, -1, -1);
            return false;
        }
        ctrl->ClearFoundHighlights();
        if (hadMatch || !data.foundRanges.empty())
            InvalidateLayoutForPane(pane);
        answer = true;
    } else if (keep) {
        return false;
    }
    data.foundRanges.clear();
    data.selectionFromFind = 0;
    data.showsFound = 0;
    data.foundDirty = 1;
    return answer;
}

bool zvView::ClearFoundHighlights()
{
    UpdateFoundHighlights(true);
    return true;
}

bool zvView::SetFoundMatch(int64_t start, int64_t end, int64_t info0, int64_t info1)
{
    const int pane = m_activePane & 1;
    if (start == end) {
        UpdateFoundHighlightsForPane(pane, true);
        return false;
    }
    viewData& data = m_panes[pane];
    data.matchStart = start;
    data.matchEnd = end;
    data.matchInfo[0] = info0;
    data.matchInfo[1] = info1;
    if (data.foundRanges.empty()) {
        if (zvTextCtrl* ctrl = data.textCtrl)
            ctrl->SetFoundMatch(OffsetToCharIndexForPane(pane, start), OffsetToCharIndexForPane(pane, end), info0,
                                info1);
    } else {
        ShowFoundHighlightsForPane(pane, true);
        data.foundDirty = 0;
    }
    return true;
}

bool zvView::TakeFoundDirty()
{
    viewData& data = GetActivePaneData();
    const bool dirty = data.foundDirty != 0;
    data.foundDirty = 0;
    return dirty;
}

// ---- bookmark store -------------------------------------------------------------------

viewData& zvView::GetBookmarkStoreForPane(int pane)
{
    return SharedBookmarks() ? m_panes[0] : m_panes[pane & 1];
}

void zvView::SetBookmarksForPane(int pane, const std::vector<Bookmark>& bookmarks)
{
    m_panes[pane & 1].bookmarks = bookmarks;
}

bool zvView::GetBookmarkName(int64_t n, wxString& name)
{
    const std::vector<Bookmark>& list = GetBookmarkStore().bookmarks;
    name.clear();
    if (n < 0 || n >= int64_t(list.size()))
        return false;
    name = list[size_t(n)].name;
    return true;
}

bool zvView::SetLineMark(int64_t line, bool on)
{
    if (!SharedBookmarks())
        return SetLineMarkForPane(m_activePane, line, on);
    bool any = false;
    for (int pane : GetPaneIndices())
        any = SetLineMarkForPane(pane, line, on) || any;
    return any;
}

bool zvView::RestoreBookmarkMarksForPane(int pane, bool refresh)
{
    pane &= 1;
    const std::vector<Bookmark>& list = GetBookmarkStoreForPane(pane).bookmarks;
    bool result = false;
    if (!list.empty()) {
        ClearLineMarksForPane(pane);
        const int64_t first = m_panes[pane].segmentFirstLine;
        const int64_t last = GetSegmentLastLineForPane(pane);
        for (const Bookmark& b : list)
            if (b.line >= first && b.line <= last)
                result = SetLineMarkForPane(pane, b.line, true);
    }
    if (refresh)
        RefreshGuttersForPane(pane);
    return result;
}

bool zvView::RemarkBookmarksForPane(int pane, bool repaint)
{
    pane &= 1;
    ClearLineMarksForPane(pane);
    const int64_t first = m_panes[pane].segmentFirstLine;
    const int64_t last = GetSegmentLastLineForPane(pane);
    bool marked = false;
    for (const Bookmark& b : GetBookmarkStoreForPane(pane).bookmarks)
        if (b.line >= first && b.line <= last)
            marked = SetLineMarkForPane(pane, b.line, true) || marked;
    if (repaint)
        RefreshGuttersForPane(pane);
    return marked;
}

bool zvView::ClearBookmarks()
{
    m_panes[0].bookmarks.clear();
    m_panes[1].bookmarks.clear();
    for (int pane : GetPaneIndices()) {
        ClearLineMarksForPane(pane);
        RefreshGuttersForPane(pane);
    }
    // The stored bookmarks of the file follow, as when it is closed: only
    // when they are kept at all and the file is as saved.
    zvDocument* doc = GetZvDocument();
    zvConfig* config = zvConfig::Get();
    if (doc && config->m_SaveBookmarks && !doc->IsModified() && !doc->GetFilename().empty()) {
        const int number = GetViewNumber();
        const wxString key =
            number <= 0 ? doc->GetFilename() : doc->GetFilename() + ":" + wxString::Format("%d", number + 1);
        config->m_bookmarks.erase(key);
        if (!SharedBookmarks())
            config->m_bookmarksAlt.erase(key);
    }
    return true;
}

bool zvView::HasLineBoundDataForPane(int pane)
{
    if (zvDocument* doc = GetZvDocument()) {
        if (!doc->GetHiddenRanges().empty() || doc->GetLanguage() != -1)
            return true;
    }
    if (zvMain* main = GetMainFrame())
        if (main->IsFunctionListShown())
            return true;
    return !GetBookmarkStoreForPane(pane).bookmarks.empty();
}
