// The view's record of each pane's selection and carets, in document
// offsets, kept in step with the control, which knows its carets only as
// character indices of the loaded text.
#include <algorithm>
#include <new>

#include <wx/dcclient.h>

#include "common/Log.h"
#include "zvDoc.h"
#include "zvTextCtrl.h"
#include "zvView.h"

namespace {

// Control carets are 32-bit indices; a caret number outside the control's
// list stands for the main caret there, so the view checks before it asks.
bool IsCaretNumberOf(const zvTextCtrl* ctrl, int64_t number)
{
    return number >= 0 && number < int64_t(ctrl->m_carets.size());
}

// The caret list's order: by selection start; of equal starts the longer
// selection first, so that a caret inside or at the start of another's
// selection follows it and merges with it; then by number.
void SortCaretEntries(std::vector<CaretEntry>& carets)
{
    std::sort(carets.begin(), carets.end(), [](const CaretEntry& a, const CaretEntry& b) {
        if (a.selectionStart != b.selectionStart)
            return a.selectionStart < b.selectionStart;
        if (a.selectionEnd != b.selectionEnd)
            return a.selectionEnd > b.selectionEnd;
        return a.number < b.number;
    });
}

} // namespace

int64_t zvView::GetFirstTextOffset() const
{
    const zvDocument* doc = GetZvDocument();
    return doc ? std::max<int64_t>(0, doc->GetBOMSize()) : 0;
}

// ---- selection from offsets -------------------------------------------------------------------

void zvView::SetSelectionForPane(int pane, int64_t from, int64_t to, bool caretAtEnd, bool noScroll, bool fromFind,
                                 bool useColumns, bool clampToTextStart)
{
    viewData& d = m_panes[pane & 1];
    const int64_t length = std::max<int64_t>(0, GetDocumentLengthForPane(pane));
    const int64_t firstVisible = GetFirstVisibleOffsetForPane(pane);
    const int64_t lower = std::min(clampToTextStart ? GetFirstTextOffset() : 0, length);
    from = std::min(std::max(from, lower), length);
    to = std::min(std::max(to, lower), length);
    d.selectionFromFind = (fromFind && from != to) ? 1 : 0;

    if (d.columnMode && useColumns) {
        auto columnOf = [&](int64_t offset) -> int64_t {
            zvTextCtrl* ctrl = d.textCtrl;
            if (!ctrl || !IsOffsetInLoadedTextForPane(pane, offset))
                return std::max<int64_t>(0, d.columnSelEnd);
            const int64_t index = OffsetToCharIndexForPane(pane, offset);
            wxMutexLocker lock(textCtrlMutex());
            return ctrl->DisplayColumn(std::max<int64_t>(0, index), -1);
        };
        if (from == to)
            d.columnSelStart = d.columnSelEnd = columnOf(from);
        else
            d.columnSelEnd = columnOf(caretAtEnd ? to : from);
    }

    d.anchor = caretAtEnd ? from : to;
    d.caretPos = caretAtEnd ? to : from;
    // Provisionally (anchor, caret), which the control is handed.
    d.selectionStart = d.anchor;
    d.selectionEnd = d.caretPos;
    // The control's caret-moved notification reads the selection back from
    // character indices, which cannot tell the text start from offset 0 (nor
    // a segment's ends from beyond them); the offsets asked for stand.
    const int64_t anchor = d.anchor, caretPos = d.caretPos;
    const uint8_t fromFindByte = d.selectionFromFind;
    ApplySelectionToCtrlForPane(pane, noScroll, false, -1);
    d.anchor = anchor;
    d.caretPos = caretPos;
    d.selectionFromFind = fromFindByte;
    d.selectionStart = std::min(d.caretPos, d.anchor);
    d.selectionEnd = std::max(d.caretPos, d.anchor);
    if (GetFirstVisibleOffsetForPane(pane) != firstVisible)
        UpdateVerticalScrollbarForPane(pane);
}

bool zvView::JumpToTopOfWindow()
{
    const int64_t at = GetFirstVisibleOffsetForPane(m_activePane);
    SetSelectionForPane(m_activePane, at, at, true, true, false, true, true);
    return true;
}

bool zvView::JumpToBottomOfWindow()
{
    const int64_t at = GetLastVisibleOffsetForPane(m_activePane);
    SetSelectionForPane(m_activePane, at, at, true, true, false, true, true);
    return true;
}

bool zvView::ApplySelectionToCtrlForPane(int pane, bool noScroll, bool takeColumnsFromCtrl, int caret)
{
    viewData& d = m_panes[pane & 1];
    zvTextCtrl* ctrl = d.textCtrl;
    if (!ctrl)
        return false;
    // The control places its caret only when the caret lies in its text; a
    // caret outside leaves the control's carets as they are.
    if (IsOffsetInLoadedTextForPane(pane, d.caretPos)) {
        int64_t from = OffsetToCharIndexForPane(pane, d.selectionStart);
        int64_t to = OffsetToCharIndexForPane(pane, d.selectionEnd);
        if (d.hexMode && from >= 0 && to >= 0) {
            // A hex pane's control takes positions in its listing, not bytes.
            from = ctrl->HexByteToPosition(from);
            to = ctrl->HexByteToPosition(to);
        }
        const bool caretAtEnd = d.anchor == d.selectionStart ? true : d.anchor != d.selectionEnd;
        if (from >= 0 && to >= 0) {
            if (takeColumnsFromCtrl) {
                ctrl->SetSelection(from, to, noScroll, caretAtEnd, true, caret);
                const Caret& c = ctrl->CaretAt(caret < 0 ? 0 : caret);
                d.columnSelStart = c.colSelStart;
                d.columnSelEnd = c.colSelEnd;
            } else {
                if (d.columnMode && d.columnSelStart >= 0 && d.columnSelEnd >= 0) {
                    Caret& c = ctrl->CaretAt(caret < 0 ? 0 : caret);
                    c.colSelStart = int32_t(std::min<int64_t>(d.columnSelStart, INT32_MAX));
                    c.colSelEnd = int32_t(std::min<int64_t>(d.columnSelEnd, INT32_MAX));
                }
                ctrl->SetSelection(from, to, noScroll, caretAtEnd, false, caret);
            }
        }
    }
    if (d.caretCount != int32_t(ctrl->CaretCount()))
        return SyncCaretListForPane(pane);
    return false;
}

// ---- selection from character indices ---------------------------------------------------------

void zvView::SetSelectionByIndexForPane(int pane, int64_t fromIndex, int64_t toIndex, bool caretAtEnd, int caret)
{
    viewData& d = m_panes[pane & 1];
    zvDocument* doc = GetZvDocument();
    const int64_t textStart = GetFirstTextOffset();
    const int64_t fileLength = doc ? doc->GetFileLength() : d.segmentEnd;
    const int64_t n = GetLoadedCharCountForPane(pane);
    zvTextCtrl* ctrl = d.textCtrl;
    if (ctrl) {
        const int32_t count = int32_t(std::max<int64_t>(1, ctrl->CaretCount()));
        if (count != d.caretCount || (count >= 2 && int32_t(d.carets.size()) != count)) {
            d.caretCount = count;
            SyncCaretListForPane(pane);
        }
    }
    const bool outOfStep = d.caretCount >= 2 && int32_t(d.carets.size()) != d.caretCount;

    CaretEntry* entry = nullptr;
    if (caret > 0)
        for (CaretEntry& e : d.carets)
            if (e.number == caret) {
                entry = &e;
                break;
            }
    int64_t s = entry ? entry->selectionStart : d.selectionStart;
    int64_t e = entry ? entry->selectionEnd : d.selectionEnd;
    int64_t anchor = entry ? entry->anchor : d.anchor;
    int64_t caretPos = entry ? entry->caretPos : d.caretPos;
    const bool segmentAtStart = d.segmentStart <= textStart;
    const bool segmentAtEnd = d.segmentEnd >= fileLength;

    int64_t start = s;
    int64_t end = e;
    bool nothing = false;
    if (fromIndex != 0) {
        if (fromIndex < n || segmentAtEnd)
            start = CharIndexToOffsetForPane(pane, fromIndex);
        else if (toIndex == n)
            nothing = true;
    } else if (segmentAtStart) {
        start = textStart;
    }
    if (!nothing) {
        if (toIndex == n) {
            if (segmentAtEnd)
                end = GetDocumentLengthForPane(pane);
        } else if (toIndex > 0 || segmentAtStart) {
            end = CharIndexToOffsetForPane(pane, toIndex);
        }
        if (start < 0)
            start = s;
        if (end < 0)
            end = e;
        if (start != s || end != e) {
            anchor = caretAtEnd ? start : end;
            caretPos = caretAtEnd ? end : start;
        }
    } else {
        start = s;
        end = e;
    }

    if (d.updateHeld || outOfStep)
        return;
    const bool hasFound = !d.foundRanges.empty();
    const bool empty = std::min(start, end) == std::max(start, end);
    if (caret >= 0 && caret < d.caretCount) {
        for (CaretEntry& c : d.carets) {
            if (c.number != caret)
                continue;
            c.selectionStart = std::min(start, end);
            c.selectionEnd = std::max(start, end);
            c.anchor = anchor;
            c.caretPos = caretPos;
            const bool keepFind =
                d.caretCount == 1 && c.number == d.activeCaret && (fromIndex != toIndex || hasFound);
            if (!keepFind)
                c.fromFind = 0;
            break;
        }
    }
    if (!empty) {
        d.hasSelection = 1;
    } else if (d.caretCount <= 1) {
        d.hasSelection = caret <= 0 ? 0 : uint8_t(d.selectionStart != d.selectionEnd);
    } else {
        d.hasSelection = 0;
        for (const CaretEntry& c : d.carets)
            if (c.selectionStart != c.selectionEnd)
                d.hasSelection = 1;
    }
    if (caret > 0)
        return;
    if (fromIndex == toIndex && !hasFound)
        d.selectionFromFind = 0;
    d.selectionStart = std::min(start, end);
    d.selectionEnd = std::max(start, end);
    d.anchor = anchor;
    d.caretPos = caretPos;
}

bool zvView::SetSelectionRange(int64_t fromIndex, int64_t toIndex, bool noScroll, bool caretAtEnd, int caret)
{
    const int pane = m_activePane;
    SetSelectionByIndexForPane(pane, fromIndex, toIndex, caretAtEnd, caret);
    viewData& d = m_panes[pane & 1];
    // The control is handed (anchor, caret), as SetSelectionForPane does.
    const int64_t start = d.selectionStart, end = d.selectionEnd;
    d.selectionStart = d.anchor;
    d.selectionEnd = d.caretPos;
    ApplySelectionToCtrlForPane(pane, noScroll, d.columnMode != 0, caret);
    d.selectionStart = start;
    d.selectionEnd = end;
    return true;
}

// ---- the caret list ---------------------------------------------------------------------------

bool zvView::SyncCaretListForPane(int pane)
{
    viewData& d = m_panes[pane & 1];
    if (d.updateHeld)
        return false;
    d.hasSelection = 0;
    zvTextCtrl* ctrl = d.textCtrl;
    d.caretCount = ctrl ? int32_t(std::max<int64_t>(1, ctrl->CaretCount())) : 1;
    if (d.caretCount < 2) {
        if (d.carets.size() >= 2) {
            CaretEntry one;
            if (d.carets.front().number == d.activeCaret) {
                one = d.carets.front();
            } else {
                one.fromFind = d.selectionFromFind;
                one.selectionStart = d.selectionStart;
                one.selectionEnd = d.selectionEnd;
                one.anchor = d.anchor;
                one.caretPos = d.caretPos;
            }
            one.number = 0;
            d.carets.assign(1, one);
        }
        d.caretCount = 1;
        d.hasSelection = d.selectionStart != d.selectionEnd ? 1 : 0;
        return false;
    }
    d.carets.clear();
    try {
        d.carets.reserve(size_t(d.caretCount));
        for (int32_t k = 0; k < d.caretCount; ++k) {
            int64_t a = 0, b = 0;
            const bool anchorAtStart = ctrl->GetCaretSelection(a, b, k, true);
            CaretEntry e;
            e.number = k;
            e.selectionStart = CharIndexToOffsetForPane(pane, a);
            e.selectionEnd = CharIndexToOffsetForPane(pane, b);
            e.anchor = anchorAtStart ? e.selectionStart : e.selectionEnd;
            e.caretPos = anchorAtStart ? e.selectionEnd : e.selectionStart;
            if (e.selectionStart != e.selectionEnd)
                d.hasSelection = 1;
            d.carets.push_back(e);
        }
    } catch (const std::bad_alloc& e) {
        LogStream("zvView", __LINE__, true) << "caret list: " << e.what() << std::endl;
    }
    // Sorted once rather than inserted in place: many carets stay linear-ish.
    SortCaretEntries(d.carets);
    // The main fields describe the active caret.
    for (const CaretEntry& e : d.carets) {
        if (e.number != d.activeCaret)
            continue;
        d.selectionStart = e.selectionStart;
        d.selectionEnd = e.selectionEnd;
        d.anchor = e.anchor;
        d.caretPos = e.caretPos;
        break;
    }
    return d.carets.size() > 1;
}

bool zvView::RemoveCaretsForPane(int pane, int caret)
{
    viewData& d = m_panes[pane & 1];
    zvTextCtrl* ctrl = d.textCtrl;
    if (!ctrl || ctrl->CaretCount() < 2) {
        d.caretCount = 1;
        return false;
    }
    ctrl->RemoveCaret(caret);
    return SyncCaretListForPane(pane);
}

bool zvView::ReleaseMultiCaret()
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!ctrl || ctrl->CaretCount() < 2 || IsMultiCaretAllowed())
        return false;
    RemoveCaretsForPane(m_activePane, -1);
    return true;
}

bool zvView::MergeCaretsAfterClick(bool afterClick)
{
    const int pane = m_activePane;
    viewData& d = m_panes[pane & 1];
    zvTextCtrl* ctrl = d.textCtrl;
    if (!ctrl)
        return false;
    d.caretCount = int32_t(std::max<int64_t>(1, ctrl->CaretCount()));
    if (d.caretCount < 2)
        return false;
    const int64_t before = ctrl->CaretCount();
    const bool mainInLoadedText = IsOffsetInLoadedTextForPane(pane, d.selectionStart) &&
                                  IsOffsetInLoadedTextForPane(pane, d.selectionEnd);
    ctrl->MergeCarets(afterClick, mainInLoadedText);
    const bool changed = ctrl->CaretCount() != before;
    if (afterClick || changed)
        SyncCaretListForPane(pane);
    return changed;
}

bool zvView::MergeOverlappingCarets()
{
    const int pane = m_activePane;
    viewData& d = m_panes[pane & 1];
    zvTextCtrl* ctrl = d.textCtrl;
    if (d.caretCount < 2 || d.carets.size() < 2)
        return true;
    // One sweep over the list in order: each entry either joins the last
    // kept one or becomes the new last kept one. The control's carets are
    // changed afterwards, all at once, by their numbers before the merge.
    SortCaretEntries(d.carets);
    const size_t n = d.carets.size();
    std::vector<uint8_t> gone(n, 0);
    std::vector<uint8_t> widened(n, 0);
    std::vector<uint8_t> anchorAtStart(n, 0);
    size_t last = 0;  // the kept entry the next one is compared with
    for (size_t i = 1; i < n; ++i) {
        CaretEntry& p = d.carets[last];
        CaretEntry& q = d.carets[i];
        const bool equal = p.selectionStart == q.selectionStart && p.selectionEnd == q.selectionEnd;
        const bool joins = p.selectionStart != p.selectionEnd && q.selectionStart <= p.selectionEnd;
        if (!equal && !joins) {
            last = i;
            continue;
        }
        // The smaller number survives, in p's place (its start is p's).
        const bool keepP = p.number < q.number;
        if (!equal) {
            const bool pForward = widened[last] ? anchorAtStart[last] != 0 : p.anchor == p.selectionStart;
            const int64_t start = p.selectionStart;
            const int64_t end = std::max(p.selectionEnd, q.selectionEnd);
            CaretEntry& keep = keepP ? p : q;
            keep.selectionStart = start;
            keep.selectionEnd = end;
            keep.anchor = start;
            keep.caretPos = end;
            widened[last] = widened[i] = 1;
            anchorAtStart[last] = anchorAtStart[i] = pForward ? 1 : 0;
        }
        // Equal ranges: the survivor's control caret already has the range.
        if (keepP) {
            gone[i] = 1;
        } else {
            gone[last] = 1;
            last = i;
        }
    }

    // The control: merged selections first, then the merged-away carets.
    std::vector<uint8_t> dropFromCtrl(ctrl ? size_t(ctrl->CaretCount()) : 0, 0);
    bool anyDropped = false;
    for (size_t i = 0; i < n; ++i) {
        const CaretEntry& e = d.carets[i];
        if (!ctrl || !IsCaretNumberOf(ctrl, e.number) ||
            !IsRangeInLoadedTextForPane(pane, e.selectionStart, e.selectionEnd))
            continue;
        if (gone[i]) {
            if (e.number > 0) {
                dropFromCtrl[size_t(e.number)] = 1;
                anyDropped = true;
            }
        } else if (widened[i]) {
            const int64_t a = OffsetToCharIndexForPane(pane, e.selectionStart);
            const int64_t b = OffsetToCharIndexForPane(pane, e.selectionEnd);
            const bool forward = anchorAtStart[i] != 0;
            ctrl->SetCaretSelection(forward ? a : b, forward ? b : a, e.number, false, true, false);
        }
    }
    if (anyDropped) {
        std::vector<Caret>& carets = ctrl->m_carets;
        size_t kept = 0;
        for (size_t k = 0; k < carets.size(); ++k) {
            if (k < dropFromCtrl.size() && dropFromCtrl[k])
                continue;
            if (kept != k)
                carets[kept] = carets[k];
            ++kept;
        }
        carets.erase(carets.begin() + std::ptrdiff_t(kept), carets.end());
        ctrl->Refresh(false, nullptr);
    }

    // The view's list: the merged-away entries leave and the numbers above
    // each close the gap.
    std::vector<int32_t> removedNumbers;
    for (size_t i = 0; i < n; ++i)
        if (gone[i])
            removedNumbers.push_back(d.carets[i].number);
    std::sort(removedNumbers.begin(), removedNumbers.end());
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
        if (gone[i])
            continue;
        CaretEntry e = d.carets[i];
        e.number -= int32_t(std::lower_bound(removedNumbers.begin(), removedNumbers.end(), e.number) -
                            removedNumbers.begin());
        d.carets[kept++] = e;
    }
    d.carets.erase(d.carets.begin() + std::ptrdiff_t(kept), d.carets.end());
    d.caretCount -= int32_t(removedNumbers.size());

    if (d.caretCount < 2) {
        d.caretCount = 1;
        if (!d.carets.empty()) {
            const CaretEntry& e = d.carets.front();
            d.selectionStart = e.selectionStart;
            d.selectionEnd = e.selectionEnd;
            d.anchor = e.anchor;
            d.caretPos = e.caretPos;
            d.carets.resize(1);
            d.carets.front().number = 0;
        }
    }
    return true;
}

bool zvView::RestoreCaretsToCtrlForPane(int pane)
{
    viewData& d = m_panes[pane & 1];
    zvTextCtrl* ctrl = d.textCtrl;
    if (!ctrl)
        return true;
    const bool outOfStep = d.caretCount >= 2 && int32_t(d.carets.size()) != d.caretCount;
    if (outOfStep || d.caretCount < 2) {
        const int64_t start = d.selectionStart, end = d.selectionEnd;
        d.selectionStart = d.anchor;
        d.selectionEnd = d.caretPos;
        ApplySelectionToCtrlForPane(pane, true, false, -1);
        d.selectionStart = start;
        d.selectionEnd = end;
        if (outOfStep) {
            ctrl->RemoveCaret(-1);
            d.caretCount = 1;
            SyncCaretListForPane(pane);
        }
        return true;
    }
    ctrl->RemoveCaret(-1);
    // Entries other than 0 first, entry 0 last so that it ends as the main
    // caret; each earlier replay survives as a copy in a new extra caret.
    std::vector<const CaretEntry*> order;
    for (const CaretEntry& e : d.carets)
        if (e.number != 0)
            order.push_back(&e);
    for (const CaretEntry& e : d.carets)
        if (e.number == 0)
            order.push_back(&e);
    // Only selections inside the loaded text come back.
    order.erase(std::remove_if(order.begin(), order.end(),
                               [&](const CaretEntry* e) {
                                   return !IsRangeInLoadedTextForPane(pane, e->selectionStart, e->selectionEnd);
                               }),
                order.end());
    auto indicesOf = [&](const CaretEntry& e, int64_t& anchor, int64_t& caret) {
        const int64_t a = OffsetToCharIndexForPane(pane, e.selectionStart);
        const int64_t b = OffsetToCharIndexForPane(pane, e.selectionEnd);
        const bool anchorAtStart = e.anchor == e.selectionStart;
        anchor = anchorAtStart ? a : b;
        caret = anchorAtStart ? b : a;
    };
    if (!order.empty()) {
        // All but the last come back as copies of the main caret holding
        // their selections, the state the main caret would leave in a copy
        // after replaying each in turn; placed here as copies, they cost no
        // caret-moved notification and no blink refresh of every caret each.
        wxClientDC dc(ctrl);
        ctrl->PrepareCaretDC(dc);
        wxMutexLocker lock(textCtrlMutex());
        const Caret proto = ctrl->CaretAt(0);
        for (size_t i = 0; i + 1 < order.size(); ++i) {
            int64_t anchor = 0, index = 0;
            indicesOf(*order[i], anchor, index);
            Caret c = proto;
            c.anchor = int32_t(std::max<int64_t>(0, std::min(anchor, ctrl->m_textLength)));
            c.index = int32_t(std::max<int64_t>(0, std::min(index, ctrl->m_textLength)));
            c.selStart = std::min(c.anchor, c.index);
            c.selEnd = std::max(c.anchor, c.index);
            ctrl->PlaceCaretWithDC(&dc, c.index, true, false, c, -1, c.selStart);
            c.displayColumn = int32_t(ctrl->CappedDisplayColumn(c.column, c.line));
            try {
                ctrl->m_carets.push_back(c);
            } catch (const std::bad_alloc& e) {
                LogStream("zvView", __LINE__, true) << "caret list: " << e.what() << std::endl;
                break;
            }
        }
    }
    if (!order.empty()) {
        // The last one (entry 0 when it is in the text) is the main caret,
        // shown with scrolling.
        const CaretEntry& e = *order.back();
        int64_t anchor = 0, index = 0;
        indicesOf(e, anchor, index);
        ctrl->SetCaretSelection(anchor, index, 0, e.number != 0, true, false);
    }
    // The replayed carets carry new numbers in the control.
    SyncCaretListForPane(pane);
    return true;
}

bool zvView::ReplaceLoadedTextForPane(int pane, const wchar_t* chars, int64_t count, int64_t showOffset)
{
    viewData& d = m_panes[pane & 1];
    zvTextCtrl* ctrl = d.textCtrl;
    if (!ctrl)
        return true;
    const uint8_t wasHeld = ctrl->m_updateHold;
    ctrl->m_updateHold = 1;
    std::unique_ptr<FindOptions> pattern;
    if (ctrl->HasHighlightAllPattern() && ctrl->m_highlightPattern)
        pattern = std::make_unique<FindOptions>(*ctrl->m_highlightPattern);
    {
        wxMutexLocker lock(textCtrlMutex());
        ctrl->SetText(chars, std::max<int64_t>(0, count));
        // The offset map was built with the text by the loader.
        if (GetFixedCharWidth() != 0 || (d.charOffsets.IsValid() && d.charOffsets.CharCount() == count))
            ctrl->ClearModifyPending();
    }
    if (pattern)
        ctrl->SetHighlightAllPattern(*pattern);
    // The pane's found ranges come back with the new text.
    ShowFoundHighlightsForPane(pane, false);
    if (IsOffsetInLoadedTextForPane(pane, showOffset)) {
        const int64_t index = OffsetToCharIndexForPane(pane, showOffset);
        wxMutexLocker lock(textCtrlMutex());
        ctrl->SetTopLine(ctrl->LineOfIndex(std::max<int64_t>(0, index)), false);
    } else {
        wxMutexLocker lock(textCtrlMutex());
        ctrl->SetTopLine(0, false);
    }
    RestoreCaretsToCtrlForPane(pane);
    ctrl->m_updateHold = wasHeld;
    if (!wasHeld) {
        ctrl->FlushRepaint();
        ctrl->Refresh(false);
    }
    return true;
}
