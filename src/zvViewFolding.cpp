// The view's folding: collapsing and expanding a fold at the caret or from a
// click in the fold column, collapse all, expand all, hiding a run of lines
// by hand and unhiding it, and carrying the document's hidden line ranges
// onto every pane, also for folds that end beyond a pane's loaded text.
#include "zvView.h"

#include "Generated/zvConfig.h"
#include "zvDoc.h"
#include "zvDocAsker.h"
#include "zvLangSyntax.h"
#include "zvTextCtrl.h"

#include <wx/utils.h>

#include <algorithm>
#include <vector>

namespace {
namespace viewfolding {

using Ranges = std::vector<std::pair<int64_t, int64_t>>;

constexpr int64_t kFoldingSizeLimit = 51200000;
constexpr int64_t kFoldLineLimit = 4096;
constexpr int64_t kReadBytes = 1 << 20;  // bytes read from the working file at a time

bool KeepLastLine() { return zvConfig::Get()->m_ShowHideLastLine; }

// The lines a fold from s to e hides: s+1 to e-1 while its last line stays
// visible, else s+1 to e. Empty when first > last.
std::pair<int64_t, int64_t> FoldSpan(int64_t s, int64_t e)
{
    return {s + 1, KeepLastLine() ? e - 1 : e};
}

std::vector<zvView*> DocumentViews(zvDocument* doc)
{
    return doc ? doc->GetViews() : std::vector<zvView*>();
}

void AddRange(zvDocument* doc, int64_t first, int64_t last)
{
    if (first > last || first < 0)
        return;
    Ranges ranges = doc->GetHiddenRanges();
    if (std::find(ranges.begin(), ranges.end(), std::make_pair(first, last)) != ranges.end())
        return;
    ranges.emplace_back(first, last);
    doc->SetHiddenRanges(ranges);
}

// Removes the ranges that hold the whole span first..last.
void RemoveRangesHolding(zvDocument* doc, int64_t first, int64_t last)
{
    Ranges ranges = doc->GetHiddenRanges();
    ranges.erase(std::remove_if(ranges.begin(), ranges.end(),
                                [&](const std::pair<int64_t, int64_t>& r) {
                                    return r.first <= first && r.second >= last;
                                }),
                 ranges.end());
    doc->SetHiddenRanges(ranges);
}

bool IsTerminator(wchar_t c) { return c == L'\r' || c == L'\n'; }

// Reads the working file line by line from an offset (whole lines only,
// megabyte blocks), handing each line and the offset of its start to a
// visitor that answers false to stop. Lines longer than 4096 characters are
// handed over with a length of 0. False when a block could not be read.
template <typename Visitor>
bool WalkFileLines(zvView& view, int64_t offset, Visitor&& visit)
{
    zvDocument* doc = view.GetZvDocument();
    const int64_t fileLength = doc->GetFileLength();
    const int64_t width = view.GetFixedCharWidth();
    std::vector<wchar_t> text;
    std::vector<int32_t> starts;
    bool skipping = false;            // inside a line longer than a block
    bool pendingTerminator = false;   // the block begins with the last line's terminator
    while (offset < fileLength) {
        int64_t from = offset;
        int64_t to = offset;
        text.clear();
        starts.clear();
        const int64_t count = std::min(kReadBytes, fileLength - offset);
        if (!doc->GetFile().ReadSegment(text, count, &from, &to, width == 0 ? &starts : nullptr))
            return false;
        if (to <= from || text.empty())
            return true;
        const bool atEnd = to >= fileLength;
        const int64_t n = static_cast<int64_t>(text.size());
        auto byteOf = [&](int64_t index) -> int64_t {
            if (index >= n)
                return to;
            if (width != 0)
                return from + index * width;
            return index < static_cast<int64_t>(starts.size()) ? from + starts[static_cast<size_t>(index)] : to;
        };
        auto at = [&](int64_t index) { return text[static_cast<size_t>(index)]; };
        int64_t i = 0;
        if (skipping) {
            while (i < n && !IsTerminator(at(i)))
                ++i;
            if (i == n) {
                offset = to;
                continue;
            }
            skipping = false;
            pendingTerminator = true;
        }
        while (true) {
            if (pendingTerminator) {
                if (i == n)
                    break;
                if (at(i) == L'\r') {
                    if (i + 1 == n && !atEnd)
                        break;  // keep CR LF whole: the next block starts at the CR
                    ++i;
                    if (i < n && at(i) == L'\n')
                        ++i;
                } else if (at(i) == L'\n') {
                    ++i;
                }
                pendingTerminator = false;
                if (i == n) {
                    if (atEnd)
                        return true;
                    break;
                }
            }
            int64_t end = i;
            while (end < n && !IsTerminator(at(end)))
                ++end;
            if (end == n && !atEnd) {
                if (i == 0) {
                    // A line longer than the whole block: skipped unscanned.
                    if (!visit(byteOf(0), text.data(), 0))
                        return true;
                    skipping = true;
                    i = n;
                }
                break;
            }
            const int64_t length = end - i;
            if (!visit(byteOf(i), text.data() + i, length <= kFoldLineLimit ? length : 0))
                return true;
            if (end == n)
                return true;
            i = end;
            pendingTerminator = true;
        }
        const int64_t resume = byteOf(i);
        offset = resume > offset ? resume : to;  // always advance
    }
    return true;
}

}  // namespace viewfolding
}  // namespace

// ---- availability and panes ---------------------------------------------------------------------

bool zvView::IsFoldingEnabled(int /*pane*/)
{
    zvDocument* doc = GetZvDocument();
    const zvConfig* config = zvConfig::Get();
    if (!doc || !config->m_ShowHideFoldLines)
        return false;
    if (doc->HasValidLanguage()) {
        const int64_t limit =
            std::max<int64_t>(viewfolding::kFoldingSizeLimit, static_cast<int64_t>(config->m_NoTempThreshold));
        return doc->GetFileLength() < limit;
    }
    return config->m_ShowHideAllFiles;
}

bool zvView::SetFoldingShownForPane(int pane, bool on)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    if (ctrl && !GetPaneData(pane).hexMode)
        ctrl->SetShowFolding(on);
    return true;
}

bool zvView::RefreshPaneRange(int pane, int64_t firstLine, int64_t lastLine, bool hidden)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    if (!ctrl)
        return false;
    return ctrl->SetLineNumbersHidden(firstLine, lastLine, hidden);
}

void zvView::RelayoutPane(int pane, bool repaint)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    if (!ctrl)
        return;
    ctrl->RecountHiddenLines(true);
    if (repaint) {
        UpdateVerticalScrollbarForPane(pane);
        ctrl->RefreshAll();
    }
}

void zvView::RefreshFoldDisplay(int pane)
{
    zvDocument* doc = GetZvDocument();
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    if (!doc || !ctrl)
        return;
    const zvConfig* config = zvConfig::Get();
    const bool offered = doc->HasValidLanguage() ? config->m_ShowHideFoldLines
                                                 : (doc->GetLanguage() < 0 && config->m_ShowHideAllFiles);
    if (offered && !GetPaneData(pane).hexMode && !doc->GetHiddenRanges().empty()) {
        RefreshPaneRange(pane, 0, INT64_MAX, false);
        for (const auto& r : doc->GetHiddenRanges())
            RefreshPaneRange(pane, r.first, r.second, true);
    } else if (ctrl->HiddenLineTotal() > 0) {
        RefreshPaneRange(pane, 0, INT64_MAX, false);
    }
    RelayoutPane(pane, true);
}

void zvView::RefreshFoldDisplayAll()
{
    for (int pane : GetPaneIndices())
        RefreshFoldDisplay(pane);
}

void zvView::StoreHiddenRanges()
{
    zvDocument* doc = GetZvDocument();
    zvConfig* config = zvConfig::Get();
    if (!doc || !config->m_SaveFolding)
        return;
    const wxString path = doc->GetFilename();
    if (path.empty())
        return;
    const auto& ranges = doc->GetHiddenRanges();
    if (ranges.empty()) {
        config->m_codeFoldingNew.erase(path);
    } else {
        HiddenRangeList list;
        list.reserve(ranges.size());
        for (const auto& r : ranges)
            list.push_back(HiddenRange{r.first, r.second});
        config->m_codeFoldingNew[path] = std::move(list);
    }
    // The ranges belong to this length of the file.
    auto state = config->m_fileStates.find(path);
    if (state != config->m_fileStates.end())
        state->second.fileLength = doc->GetFileLength();
}

// ---- hiding and unhiding ------------------------------------------------------------------------

bool zvView::HideLines(int64_t header, int64_t end, bool force)
{
    zvDocument* doc = GetZvDocument();
    if (!doc || header + 1 >= end)
        return false;
    const int pane = m_activePane;
    viewfolding::AddRange(doc, header + 1, end - 1);
    StoreHiddenRanges();
    RefreshPaneRange(pane, header + 1, end - 1, true);

    bool moved = false;
    int64_t selStart = 0, selEnd = 0;
    const bool selection = GetSelectedRange(selStart, selEnd);
    const int64_t caretLine = doc->GetLineOfOffset(GetCaretPosition(0));
    auto inside = [&](int64_t offset) {
        const int64_t line = doc->GetLineOfOffset(offset);
        return line > header && line < end;
    };
    if (force || (caretLine > header && caretLine < end) || (selection && (inside(selStart) || inside(selEnd)))) {
        GotoLine(header, 0, false, false, false);
        moved = true;
    }
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    const int64_t visibleRows = GetPageRowsForPane(pane, false);
    const viewData& data = GetPaneData(pane);
    if (ctrl && end + 2 * visibleRows >= GetSegmentLastLineForPane(pane) && !IsWholeFileLoadedForPane(pane) &&
        data.segmentEnd < doc->GetFileLength()) {
        // Hidden lines took up the loaded text: a new segment fills the window.
        const int64_t top = GetFirstVisibleOffsetForPane(pane);
        LoadSegmentForPane(pane, top, data.segmentLength);
        RefreshFoldDisplay(pane);
        ScrollToPosition(GetCaretPosition(0), 4);
        return true;
    }
    if (moved)
        ScrollToPosition(GetCaretPosition(0), 4);
    RelayoutPane(pane, true);
    return true;
}

bool zvView::ShowHiddenLines(int pane, int64_t first, int64_t last, bool keepNested, bool repaint)
{
    zvDocument* doc = GetZvDocument();
    if (!doc || !doc->IsRangeHidden(first, last))
        return false;
    const int64_t header = doc->SkipHiddenLines(first, false);
    const int64_t lastHidden = doc->SkipHiddenLines(first, true) - 1;
    const viewfolding::Ranges before = doc->GetHiddenRanges();
    viewfolding::RemoveRangesHolding(doc, header + 1, lastHidden);
    RefreshPaneRange(pane, header + 1, lastHidden, false);
    if (keepNested) {
        // Ranges nested in the block stay hidden (they are kept apart from
        // the outer range in the pane only when they were apart before).
        for (const auto& r : before) {
            if (r.first > first && r.second <= lastHidden && !(r.first <= header + 1 && r.second >= lastHidden)) {
                viewfolding::AddRange(doc, r.first, r.second);
                RefreshPaneRange(pane, r.first, r.second, true);
            }
        }
    }
    StoreHiddenRanges();
    RelayoutPane(pane, repaint);
    return true;
}

// ---- toggling, collapse all, expand all --------------------------------------------------------

int64_t zvView::FindFoldEndInFile(int64_t lineOffset, int64_t column, const LineState& state)
{
    zvDocument* doc = GetZvDocument();
    if (!doc || lineOffset < 0)
        return -1;
    LineState lineState = state;
    int64_t depth = 1;
    int64_t startColumn = std::max<int64_t>(column, 0);
    int64_t found = -1;
    std::vector<wchar_t> buffer(viewfolding::kFoldLineLimit + 1);
    const int32_t language = doc->GetLanguage();
    const std::vector<int64_t>& tabs = GetTabStops();
    const bool read = viewfolding::WalkFileLines(*this, lineOffset, [&](int64_t offset, const wchar_t* text,
                                                                        int64_t length) {
        if (length > 0 && startColumn < length) {
            std::copy(text, text + length, buffer.begin());
            buffer[static_cast<size_t>(length)] = 0;
            int64_t col = startColumn;
            zvTextCtrl::ScanFoldMarkers(buffer.data(), length, depth, col, nullptr, nullptr, false, lineState, false,
                                        language, nullptr, false, tabs, nullptr);
            if (depth <= 0) {
                found = offset;
                return false;
            }
        } else {
            // An empty line or one too long to scan: the state starts afresh
            // in the language of the line before.
            lineState.regions[0].column = kRegionEnd;
        }
        startColumn = 0;
        return true;
    });
    if (!read) {
        zvDocument::GetAsker().Message(_("Error folding file"), _("Zavrine"), wxOK | wxICON_ERROR);
        return -1;
    }
    return found;
}

bool zvView::ToggleFold(const wxPoint* point)
{
    zvDocument* doc = GetZvDocument();
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!doc || !ctrl)
        return false;
    const int pane = m_activePane;
    int64_t s = -1;
    int64_t position = 0;
    const int64_t answer = ctrl->GetFoldStateAt(s, position, point);
    bool changed = false;
    if (answer & 0xff) {
        doc->WritePendingPaneEdits(GetActivePaneRef());
        int64_t e = -1;
        const int64_t length = answer >> 32;
        int64_t endPosition = -1;
        if (length > 0) {
            e = s + length - 1;
        } else if (ctrl->FindFoldEnd(position, endPosition, false) && endPosition >= 0) {
            wxMutexLocker lock(textCtrlMutex());
            const int64_t row = ctrl->LineOfIndex(endPosition);
            e = ctrl->m_lines[static_cast<size_t>(row)].lineNumber;
        } else {
            // The fold ends beyond the loaded text: search the working file
            // from the opening line with its stored scanner state.
            LineState state;
            int64_t column = 0;
            int64_t lineIndex = 0;
            {
                wxMutexLocker lock(textCtrlMutex());
                const int64_t row = ctrl->FirstRowOfLine(ctrl->LineOfIndex(position));
                state = ctrl->m_lines[static_cast<size_t>(row)].state;
                lineIndex = ctrl->m_lines[static_cast<size_t>(row)].start;
                column = position - lineIndex + 1;
            }
            const int64_t lineOffset = CharIndexToOffsetForPane(pane, lineIndex);
            const int64_t found = lineOffset >= 0 ? FindFoldEndInFile(lineOffset, column, state) : -1;
            if (found >= 0)
                e = doc->GetLineOfOffset(found);
        }
        if (e > s) {
            const auto span = viewfolding::FoldSpan(s, e);
            if (span.first <= span.second)
                changed = HideLines(s, span.second + 1, false);
        }
    } else if (s >= 0) {
        changed = ShowHiddenLines(pane, s + 1, s + 1, true, true);
    }
    if (changed) {
        for (zvView* view : viewfolding::DocumentViews(doc)) {
            for (int p : view->GetPaneIndices()) {
                view->RefreshFoldDisplay(p);
                view->InvalidateLayoutForPane(p);
            }
        }
        ctrl->InvalidateLayout();
    }
    return changed;
}

bool zvView::OnHideLines()
{
    zvDocument* doc = GetZvDocument();
    if (!doc)
        return false;
    ScrollToPosition(GetCaretPosition(0), 4);
    int64_t start = 0, end = 0;
    if (GetSelectedRange(start, end)) {
        const int64_t first = doc->GetLineOfOffset(start);
        const int64_t last = doc->GetLineOfOffset(end);
        if (first != last)
            return HideLines(first, last, true);
    }
    return ToggleFold(nullptr);
}

bool zvView::CollapseAll()
{
    zvDocument* doc = GetZvDocument();
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!doc || !ctrl || !doc->HasValidLanguage())
        return false;
    doc->WritePendingPaneEdits(GetActivePaneRef());
    const int32_t language = doc->GetLanguage();
    int64_t rangeStart = doc->GetBOMSize();
    int64_t rangeEnd = doc->GetFileLength();
    int64_t selStart = 0, selEnd = 0;
    const bool selection = GetSelectedRange(selStart, selEnd);
    LineState startState;
    startState.language = language;
    startState.languageStack[0] = language;
    if (selection) {
        ScrollToPosition(GetCaretPosition(0), 3);
        rangeStart = doc->GetOffsetOfLine(doc->GetLineOfOffset(selStart));
        rangeEnd = selEnd;
        const int64_t index = OffsetToCharIndexForPane(m_activePane, rangeStart);
        if (index >= 0) {
            wxMutexLocker lock(textCtrlMutex());
            startState = ctrl->m_lines[static_cast<size_t>(ctrl->FirstRowOfLine(ctrl->LineOfIndex(index)))].state;
        }
    }
    const int64_t firstLine = doc->GetLineOfOffset(rangeStart);
    const int64_t lastLine = doc->GetLineOfOffset(rangeEnd);
    const int64_t caretLine = doc->GetLineOfOffset(GetCaretPosition(0));
    int64_t caretTarget = -1;

    std::vector<std::pair<zvView*, std::vector<int64_t>>> tops;
    for (zvView* view : viewfolding::DocumentViews(doc)) {
        std::vector<int64_t> offsets;
        for (int p : view->GetPaneIndices())
            offsets.push_back(view->GetFirstVisibleOffsetForPane(p));
        tops.emplace_back(view, std::move(offsets));
    }
    wxBusyCursor busy;
    viewfolding::Ranges ranges = doc->GetHiddenRanges();
    auto fold = [&](int64_t s, int64_t e) {
        const auto span = viewfolding::FoldSpan(s, e);
        if (span.first > span.second)
            return;
        ranges.emplace_back(span.first, span.second);
        if (!selection && caretLine > s && caretLine < e)
            caretTarget = viewfolding::KeepLastLine() ? e : s;
    };

    const bool byIndent = zvLangSyntax::IsPythonLanguage(language) || zvLangSyntax::IsFoldByIndent(language);
    if (byIndent) {
        // The folding thread's ranges; nested folds go with their parent.
        const FoldInfo* info = ctrl->GetFoldInfo();
        int64_t reached = firstLine;
        if (info) {
            for (const FoldRange& r : info->ranges) {
                if (!r.foldable || !r.hasStart || !r.hasEnd || r.lastLine <= r.firstLine)
                    continue;
                if (r.firstLine < reached || r.firstLine > lastLine)
                    continue;
                fold(r.firstLine, r.lastLine);
                const auto span = viewfolding::FoldSpan(r.firstLine, r.lastLine);
                reached = std::max(reached, span.second + 1);
            }
        }
    } else {
        // One pass with a stack of open folds: each close ends the fold
        // opened last, so every fold, nested or not, costs one visit.
        struct Open {
            int64_t line;
        };
        std::vector<Open> open;
        std::vector<zvTextCtrl::FoldEvent> events;
        std::vector<wchar_t> buffer(viewfolding::kFoldLineLimit + 1);
        LineState state = startState;
        int64_t line = firstLine;
        const std::vector<int64_t>& tabs = GetTabStops();
        const bool read =
            viewfolding::WalkFileLines(*this, rangeStart, [&](int64_t offset, const wchar_t* text, int64_t length) {
                if (offset > rangeEnd && line > lastLine)
                    return false;
                if (length > 0) {
                    std::copy(text, text + length, buffer.begin());
                    buffer[static_cast<size_t>(length)] = 0;
                    const int32_t commentBefore = state.commentState;
                    const LineState entry = state;
                    events.clear();
                    int64_t depth = 0;
                    int64_t column = 0;
                    zvTextCtrl::ScanFoldMarkers(buffer.data(), length, depth, column, nullptr, nullptr, false, state,
                                                false, language, nullptr, false, tabs, &events);
                    // A block comment that began above and ends here closes
                    // the comment fold.
                    if (commentBefore != 0) {
                        SyntaxInfo info;
                        zvLangSyntax::GetSyntaxInfo(entry.language, info);
                        info.scanState[0] = static_cast<int32_t>(std::min<uint32_t>(entry.commentNesting, 0x7fffffff));
                        info.scanState[1] =
                            static_cast<int32_t>(std::min<uint32_t>(entry.altCommentNesting, 0x7fffffff));
                        int32_t word = 0;
                        std::copy(text, text + length, buffer.begin());
                        const int32_t after = zvTextCtrl::ScanCommentState(buffer.data(), info, length, commentBefore,
                                                                           &word, nullptr, entry.language, tabs);
                        if (after != commentBefore && !open.empty()) {
                            fold(open.back().line, line);
                            open.pop_back();
                        }
                    }
                    for (const zvTextCtrl::FoldEvent& ev : events) {
                        if (ev.kind == 0) {
                            if (line <= lastLine)
                                open.push_back({line});
                        } else if (ev.kind == 1 && !open.empty()) {
                            fold(open.back().line, line);
                            open.pop_back();
                        }
                    }
                } else {
                    state.regions[0].column = kRegionEnd;
                }
                ++line;
                return !(line > lastLine && open.empty());
            });
        if (!read) {
            zvDocument::GetAsker().Message(_("Error collapsing file"), _("Zavrine"), wxOK | wxICON_ERROR);
            doc->SetHiddenRanges(ranges);
            StoreHiddenRanges();
            RefreshFoldDisplayAll();
            return false;
        }
    }
    doc->SetHiddenRanges(ranges);
    StoreHiddenRanges();
    if (caretTarget >= 0)
        GotoLine(caretTarget, 0, false, false, false);
    for (auto& entry : tops) {
        zvView* view = entry.first;
        const std::vector<int> panes = view->GetPaneIndices();
        for (size_t k = 0; k < panes.size(); ++k) {
            view->RefreshFoldDisplay(panes[k]);
            if (k < entry.second.size() && entry.second[k] >= 0)
                view->ScrollToPositionForPane(panes[k], entry.second[k], 1);
            view->RelayoutPane(panes[k], true);
        }
    }
    return true;
}

bool zvView::ExpandAll()
{
    zvDocument* doc = GetZvDocument();
    if (!doc)
        return false;
    doc->WritePendingPaneEdits(GetActivePaneRef());
    int64_t start = 0, end = 0;
    if (GetSelectedRange(start, end)) {
        const int64_t first = doc->GetLineOfOffset(start);
        int64_t last = doc->GetLineOfOffset(end);
        if (doc->IsRangeHidden(last, last))
            last = doc->SkipHiddenLines(last, true) - 1;
        // Ranges that overlap the span are cut back to what lies outside it,
        // so that the kept list agrees with what the panes show.
        viewfolding::Ranges kept;
        for (const auto& r : doc->GetHiddenRanges()) {
            if (r.second < first || r.first > last) {
                kept.push_back(r);
                continue;
            }
            if (r.first < first)
                kept.emplace_back(r.first, first - 1);
            if (r.second > last)
                kept.emplace_back(last + 1, r.second);
        }
        doc->SetHiddenRanges(kept);
        for (zvView* view : viewfolding::DocumentViews(doc))
            for (int p : view->GetPaneIndices())
                view->RefreshPaneRange(p, first, last, false);
    } else {
        doc->SetHiddenRanges({});
        for (zvView* view : viewfolding::DocumentViews(doc))
            for (int p : view->GetPaneIndices())
                view->RefreshPaneRange(p, 0, INT64_MAX, false);
    }
    StoreHiddenRanges();
    for (zvView* view : viewfolding::DocumentViews(doc))
        for (int p : view->GetPaneIndices())
            view->RelayoutPane(p, true);
    return true;
}
