// Scrolling, caret placement and go to line.
//
// A pane holds only a segment of the file, so showing an offset takes two
// decisions: which stretch of the file to load around it, and on which row
// of the window its line goes. The scroll keys and the scroll bar move
// through the loaded text and load the next stretch when the window nears
// its edge; the thumb maps to the whole file.
#include "zvView.h"

#include <wx/event.h>

#include <algorithm>
#include <limits>

#include "Generated/zvConfig.h"
#include "common/Log.h"
#include "main.h"
#include "util/zvCodePages.h"
#include "zvDoc.h"
#include "zvLineIndex.h"
#include "zvTextCtrl.h"

namespace {

// Most characters one placement reads.
constexpr int64_t kMostReadChars = 14400000;

int64_t MinCharWidth(const zvDocument* doc)
{
    return std::max<int32_t>(1, GetEncodingMinCharSize(doc->GetEncoding()));
}

int64_t EvenDown(int64_t v) { return v & ~int64_t(1); }

// Scrolls the control by a signed number of visual lines.
void ScrollCtrlBy(zvTextCtrl* ctrl, int64_t lines)
{
    if (ctrl && lines != 0)
        ctrl->ScrollVertically(zvTextCtrl::ScrollKind_Count, lines);
}

// Holds and releases a control's repainting around a segment change.
class RepaintHold {
public:
    explicit RepaintHold(zvTextCtrl* ctrl) : m_ctrl(ctrl)
    {
        if (m_ctrl) {
            m_wasHeld = m_ctrl->m_updateHold != 0;
            m_ctrl->m_updateHold = 1;
        }
    }
    ~RepaintHold()
    {
        if (m_ctrl && !m_wasHeld)
            m_ctrl->EndUpdate();
    }
    RepaintHold(const RepaintHold&) = delete;
    RepaintHold& operator=(const RepaintHold&) = delete;

private:
    zvTextCtrl* m_ctrl;
    bool m_wasHeld = false;
};

// The column after a tab that starts at column: the next stop of the list,
// whose last width repeats (8 without a list).
int64_t NextTabStop(const std::vector<int64_t>& stops, int64_t column)
{
    int64_t at = 0;
    for (size_t i = 0; i < stops.size(); ++i) {
        const int64_t width = std::max<int64_t>(1, stops[i]);
        at += width;
        if (at > column)
            return at;
        if (i + 1 == stops.size()) {
            // The last width repeats.
            return at + ((column - at) / width + 1) * width;
        }
    }
    return (column / 8 + 1) * 8;
}

bool ReadBoolSetting(const char* key, const char* def)
{
    const wxString value = zvConfig::Get()->ReadValue("Settings", key, def, false);
    return value.IsSameAs("true", false) || value == "1";
}

}  // namespace

// ---- the pane's window --------------------------------------------------------------------

int64_t zvView::GetPageRowsForPane(int pane, bool withMap)
{
    zvTextCtrl* ctrl = m_panes[pane & 1].textCtrl;
    if (!ctrl)
        return 1;
    return std::max<int64_t>(1, ctrl->VisibleRows(withMap));
}

int64_t zvView::GetWindowRowForPane(int pane, int64_t index)
{
    const viewData& data = m_panes[pane & 1];
    zvTextCtrl* ctrl = data.textCtrl;
    if (!ctrl)
        return 0;
    if (data.hexMode)
        index = ctrl->HexByteToPosition(index);
    wxMutexLocker lock(textCtrlMutex());
    return ctrl->VisibleLinesBetween(ctrl->LineOfIndex(index), -1);
}

int64_t zvView::GetLinesBeyondWindowForPane(int pane, bool downwards, bool page)
{
    zvTextCtrl* ctrl = m_panes[pane & 1].textCtrl;
    if (!ctrl)
        return 0;
    wxMutexLocker lock(textCtrlMutex());
    const int64_t used = std::max<int64_t>(1, std::min<int64_t>(ctrl->m_lineCount, int64_t(ctrl->m_lines.size())));
    if (!downwards)
        return std::max<int64_t>(0, -ctrl->VisibleLinesBetween(0, -1));
    int64_t below = ctrl->VisibleLinesBetween(used - 1, -1);
    if (page)
        below -= std::max<int64_t>(1, ctrl->VisibleRows(false)) - 1;
    return std::max<int64_t>(0, below);
}

// ---- placement ----------------------------------------------------------------------------

int zvView::ScrollToPositionForPane(int pane, int64_t offset, int placement, int reload, int refresh, int extra)
{
    pane &= 1;
    viewData& data = m_panes[pane];
    zvDocument* doc = GetZvDocument();
    zvTextCtrl* ctrl = data.textCtrl;
    if (!doc)
        return 1;
    const int64_t bom = doc->GetBOMSize();
    const int64_t docLength = std::max<int64_t>(bom, GetDocumentLengthForPane(pane));
    offset = std::clamp<int64_t>(offset, bom, docLength);
    const int64_t topBefore = GetFirstVisibleOffsetForPane(pane);
    const int64_t V = GetPageRowsForPane(pane, true);
    const int64_t Vs = GetPageRowsForPane(pane, false);
    const int64_t w = MinCharWidth(doc);
    extra = std::max(0, extra);

    GrowSegmentForLanguageForPane(pane);

    if (refresh) {
        // The working file changed under the index.
        doc->ResetLineIndex();
        if (!IsWholeFileLoadedForPane(pane))
            doc->StartContentParsing();
    }

    bool loaded = false;
    const bool outside = !IsOffsetInLoadedTextForPane(pane, offset);
    if (refresh || reload || outside) {
        WithdrawDeferredTemplate();
        if (ctrl && ctrl->m_placeholders.mode == 1)
            ctrl->m_placeholders.mode = 0;
        // Offsets below are file offsets: the file must hold every pane's
        // edits first. A pane that cannot write back keeps its text, and
        // the placement then works on the old text.
        const bool written = doc->WritePendingPaneEdits();
        const int64_t S = std::max<int64_t>(2, data.segmentLength);
        const int64_t r = EvenDown(S / 4);
        const int64_t fileLength = std::max<int64_t>(bom, doc->GetFileLength());
        int64_t start = 0;
        int64_t count = 0;
        const LineIndex* index = data.hexMode ? nullptr : doc->GetLineIndex();
        if (data.hexMode) {
            start = std::max<int64_t>(0, offset - int64_t(std::max(1, m_hexColumns)) * (V + 2));
            count = r + S;
        } else if (index && placement <= 6) {
            const int64_t L = std::max<int64_t>(0, doc->GetLineOfOffset(offset));
            int64_t a = 0;
            int64_t b = 0;
            switch (placement) {
            case 1:
            case 4:
                a = L - V / 2 - V - 3;
                b = L + V + V / 2 + 3;
                break;
            case 2:
            case 5:
                a = L - 2 * V - 2;
                b = L + V + 2;
                break;
            default:
                a = L - V - 2;
                b = L + 2 * V + 2;
                break;
            }
            a = std::max<int64_t>(0, a);
            b = std::min<int64_t>(b, index->lineCount);
            start = doc->GetOffsetOfLine(a, false);
            const int64_t end = doc->GetOffsetOfLine(b, false);
            if (start < 0 || end < 0) {
                start = offset - w * r;
                count = r + S;
            } else {
                count = std::max((end - start) / w, r + S);
            }
        } else if (index) {
            start = offset;
            count = S + r;
        } else {
            start = offset - w * r;
            count = r + S;
        }
        count = std::min(count, kMostReadChars);
        start = std::max(start, bom);
        if (start + w * count >= fileLength)
            start = std::max(bom, fileLength - w * count + w);
        if (w > 1)
            start -= (start - bom) % w;

        bool read = true;
        if (!reload && !refresh) {
            if (start == data.segmentStart && GetLoadedCharCountForPane(pane) >= count)
                read = false;
            else if (start >= data.segmentStart && data.segmentEnd >= fileLength && !outside)
                read = false;
        }
        if (read && written) {
            data.segmentLength = std::max<int64_t>(2, 4 * count / 5);
            loaded = LoadSegmentForPane(pane, start, count);
            if (loaded && !data.hexMode && AdjustSegmentLengthForPane(pane, start)) {
                const int64_t grown = data.segmentLength + EvenDown(data.segmentLength / 4);
                LoadSegmentForPane(pane, start, grown);
                if (ctrl && data.caretCount > ctrl->CaretCount() && data.segmentLength > 1439997)
                    RemoveCaretsForPane(pane, -1);
            }
            // The control's caret indices belonged to the old text; the
            // pane's offsets are what counts.
            if (loaded && ctrl)
                ApplySelectionToCtrlForPane(pane, true, false, -1);
        }
    }

    if (placement != 6 && ctrl) {
        const int64_t index = OffsetToCharIndexForPane(pane, offset);
        const int64_t row = index >= 0 ? GetWindowRowForPane(pane, index) : 0;
        const bool hiddenRow = row < 0 || row >= Vs;
        int64_t by = 0;
        switch (placement) {
        case 1: by = row - Vs / 2; break;
        case 2: by = row + 1 - Vs; break;
        case 3: by = hiddenRow ? row - extra : 0; break;
        case 4: by = hiddenRow ? row - Vs / 2 : 0; break;
        case 5: by = hiddenRow ? row + extra + 1 - Vs : 0; break;
        default: by = row; break;
        }
        ScrollCtrlBy(ctrl, by);
        UpdateVerticalScrollbarForPane(pane);
        if (loaded) {
            UpdateCaretStatusForPane(pane);
            return 1;
        }
    }
    if (GetFirstVisibleOffsetForPane(pane) == topBefore) {
        // Only the carets' places on screen may have changed.
        if (ctrl) {
            ctrl->PlaceCaretsAfterScroll(false);
            ctrl->Refresh(false);
        }
    } else {
        UpdateCaretStatusForPane(pane);
    }
    return 1;
}

int zvView::LineToTopOfWindow()
{
    ScrollToPosition(GetActivePaneData().caretPos, 0);
    return 1;
}

int zvView::LineToCenterOfWindow()
{
    ScrollToPosition(GetActivePaneData().caretPos, 1);
    return 1;
}

int zvView::LineToBottomOfWindow()
{
    ScrollToPosition(GetActivePaneData().caretPos, 2);
    return 1;
}

int64_t zvView::ShowCaret()
{
    const int64_t offset = GetActivePaneData().caretPos;
    ScrollToPosition(offset, 4);
    return offset;
}

int64_t zvView::ShowSelectionStart()
{
    const int64_t offset = GetActivePaneData().selectionStart;
    ScrollToPosition(offset, 4);
    return offset;
}

int zvView::EnsurePageLoadedForPane(int pane)
{
    pane &= 1;
    const viewData& data = m_panes[pane];
    zvTextCtrl* ctrl = data.textCtrl;
    if (!ctrl || data.hexMode || ctrl->m_segmentAtDocumentEnd)
        return 1;
    const int64_t V = GetPageRowsForPane(pane, true);
    if (GetLinesBeyondWindowForPane(pane, true, false) + 1 < V)
        ScrollToPositionForPane(pane, GetFirstVisibleOffsetForPane(pane), 0, 1);
    return 1;
}

// ---- scrolling by lines -------------------------------------------------------------------

int zvView::ScrollByLinesForPane(int pane, int kind, int64_t count)
{
    pane &= 1;
    viewData& data = m_panes[pane];
    zvTextCtrl* ctrl = data.textCtrl;
    zvDocument* doc = GetZvDocument();
    if (!ctrl || !doc)
        return 1;
    const int64_t P = GetPageRowsForPane(pane, false);
    int64_t n = 0;
    bool page = false;
    switch (kind) {
    case zvTextCtrl::ScrollKind_LineUp: n = -1; break;
    case zvTextCtrl::ScrollKind_LineDown: n = 1; break;
    case zvTextCtrl::ScrollKind_PageUp:
        n = -P;
        page = true;
        break;
    case zvTextCtrl::ScrollKind_PageDown:
        n = P;
        page = true;
        break;
    case zvTextCtrl::ScrollKind_Top:
        ScrollToPositionForPane(pane, 0, 0);
        return 1;
    case zvTextCtrl::ScrollKind_Bottom:
        ScrollToPositionForPane(pane, GetDocumentLengthForPane(m_activePane), 2);
        return 1;
    case zvTextCtrl::ScrollKind_Count:
    case zvTextCtrl::ScrollKind_Lines: n = count; break;
    default: return 1;
    }
    if (n == 0)
        return 1;
    const int64_t A = GetLinesBeyondWindowForPane(pane, n > 0, page);
    const int64_t T = (n == 1 || n == -1) ? P + 2 : 2 * P + 1;
    const bool whole = IsWholeFileLoadedForPane(pane);
    if (n < 0) {
        if (T >= n + A && !whole && data.segmentStart > doc->GetBOMSize()) {
            RepaintHold hold(ctrl);
            const int64_t top = GetFirstVisibleOffsetForPane(pane);
            ScrollCtrlBy(ctrl, n);
            UpdateCaretStatusForPane(pane);
            ScrollSegmentForPane(pane, top, n);
        } else {
            ScrollCtrlBy(ctrl, std::max(n, -A));
        }
    } else {
        if (T >= A - n && !whole && !ctrl->m_segmentAtDocumentEnd) {
            RepaintHold hold(ctrl);
            const int64_t bottom = GetLastVisibleOffsetForPane(pane);
            ScrollCtrlBy(ctrl, n);
            UpdateCaretStatusForPane(pane);
            ScrollSegmentForPane(pane, bottom, n);
        } else {
            ScrollCtrlBy(ctrl, std::min(n, A));
        }
    }
    UpdateVerticalScrollbarForPane(pane);
    return 1;
}

// ---- scroll bar events --------------------------------------------------------------------

void zvView::OnScrollForPane(int pane, wxScrollWinEvent& event)
{
    pane &= 1;
    viewData& data = m_panes[pane];
    zvTextCtrl* ctrl = data.textCtrl;
    zvDocument* doc = GetZvDocument();
    if (!ctrl || !doc)
        return;
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_SCROLLWIN_THUMBRELEASE && event.GetPosition() == ctrl->GetScrollPos(wxVERTICAL))
        return;
    if (type != wxEVT_SCROLLWIN_THUMBTRACK && type != wxEVT_SCROLLWIN_THUMBRELEASE) {
        ScrollByLinesForPane(pane, zvTextCtrl::ScrollKindOf(type), 0);
        return;
    }
    const int64_t thumb = std::clamp<int64_t>(data.scrollThumb, 1, 999);
    const double x = std::clamp(double(event.GetPosition()) / double(1000 - thumb), 0.0, 1.0);
    const int64_t length = std::max<int64_t>(0, GetDocumentLengthForPane(pane));
    const int64_t top = GetFirstVisibleOffsetForPane(pane);
    int64_t target = -1;
    bool reload = false;
    if (IsWholeFileLoadedForPane(pane)) {
        int64_t lines = 1;
        int64_t topLine = 0;
        {
            wxMutexLocker lock(textCtrlMutex());
            lines = std::max<int64_t>(1, ctrl->m_lineCount);
            topLine = ctrl->GetRenderer().m_topLine;
        }
        ScrollCtrlBy(ctrl, int64_t(double(lines - 1) * x) - topLine);
        UpdateVerticalScrollbarForPane(pane);
        return;
    }
    if (data.hexMode) {
        const int64_t columns = std::max(1, m_hexColumns);
        target = int64_t(double(length) * x) / columns * columns;
    } else if (const LineIndex* index = doc->GetLineIndex()) {
        const int64_t t = int64_t(double(std::max<int64_t>(0, index->lineCount - 1)) * x);
        target = doc->GetOffsetOfLine(t, true);
        const int64_t P = GetPageRowsForPane(pane, false);
        const int64_t above = doc->StepVisibleLines(t, -P);
        const int64_t below = doc->StepVisibleLines(t, P);
        const int64_t first = data.segmentFirstLine;
        const int64_t last = GetSegmentLastLineForPane(pane);
        reload = !(above >= first && below <= last);
    } else {
        target = int64_t(double(length) * x);
    }
    if (target >= 0 && target != top)
        ScrollToPositionForPane(pane, target, 0, reload ? 1 : 0);
}

void zvView::OnScrollEvent(wxScrollWinEvent& event)
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (event.GetEventType() == wxEVT_SCROLLWIN_THUMBRELEASE && ctrl &&
        event.GetPosition() == ctrl->GetScrollPos(wxVERTICAL))
        return;
    // The main frame's navigation history and synchronised scrolling of the
    // views belong to the main frame, which does not take them yet.
    OnScrollForPane(m_activePane, event);
}

void zvView::OnPaneScrollWin(wxScrollWinEvent& event)
{
    const int before = m_activePane;
    wxObject* source = event.GetEventObject();
    if (source == m_panes[1].textCtrl && m_panes[1].textCtrl)
        m_activePane = 1;
    else if (source == m_panes[0].textCtrl && m_panes[0].textCtrl)
        m_activePane = 0;
    if (event.GetOrientation() == wxHORIZONTAL)
        event.Skip();
    else
        OnScrollEvent(event);
    m_activePane = before;
}

void zvView::OnScrollAllPanes(wxScrollWinEvent& event)
{
    for (int pane : GetPaneIndices())
        OnScrollForPane(pane, event);
}

// ---- go to line ---------------------------------------------------------------------------

int64_t zvView::ColumnToOffsetForPane(int pane, int64_t lineOffset, int64_t count, bool inColumns)
{
    zvDocument* doc = GetZvDocument();
    if (!doc || count <= 0 || lineOffset < 0)
        return lineOffset;
    const int64_t end = std::max<int64_t>(lineOffset, GetDocumentLengthForPane(pane));
    // At most count characters of the line are needed (a tab can cover
    // several columns, never fewer than one).
    const int64_t most = std::max<int32_t>(1, GetEncodingMaxCharSize(doc->GetEncoding()));
    const int64_t wanted = std::min<int64_t>(count + 1, zvDocument::kSegmentChars);
    std::vector<wchar_t> text;
    int64_t from = lineOffset;
    int64_t to = lineOffset;
    if (IsRangeInLoadedTextForPane(pane, lineOffset, std::min(end, lineOffset + 1)) && m_panes[pane & 1].textCtrl &&
        !m_panes[pane & 1].hexMode) {
        const int64_t first = OffsetToCharIndexForPane(pane, lineOffset);
        zvTextCtrl* ctrl = m_panes[pane & 1].textCtrl;
        int64_t k = 0;
        int64_t column = 0;
        {
            wxMutexLocker lock(textCtrlMutex());
            const int64_t n = ctrl->m_textLength;
            for (int64_t i = first; i < n && k < count && i - first < wanted; ++i) {
                const wchar_t c = ctrl->m_text[size_t(i)];
                if (c == L'\r' || c == L'\n')
                    break;
                column = inColumns && c == L'\t' ? NextTabStop(m_tabStops, column) : column + 1;
                ++k;
                if (inColumns && column >= count)
                    break;
            }
        }
        const int64_t at = CharIndexToOffsetForPane(pane, first + k);
        return at < 0 ? lineOffset : std::min(at, end);
    }
    if (!doc->ReadSegment(text, std::min<int64_t>(wanted * most, 64 * 1024 * 1024), &from, &to))
        return lineOffset;
    int64_t k = 0;
    int64_t column = 0;
    for (size_t i = 0; i < text.size() && k < count; ++i) {
        const wchar_t c = text[i];
        if (c == L'\r' || c == L'\n')
            break;
        column = inColumns && c == L'\t' ? NextTabStop(m_tabStops, column) : column + 1;
        ++k;
        if (inColumns && column >= count)
            break;
    }
    const int64_t at = doc->AdvanceByChars(k, from, text);
    return at < 0 ? lineOffset : std::min(at, end);
}

void zvView::GotoLineForPane(int pane, int64_t line, int64_t count, bool inColumns, bool extend, bool makeVisible)
{
    pane &= 1;
    zvDocument* doc = GetZvDocument();
    if (!doc)
        return;
    doc->WritePendingPaneEdits();
    const int64_t length = std::max<int64_t>(0, GetDocumentLengthForPane(pane));
    const int64_t caret = m_panes[pane].caretPos;
    const int64_t lineOffset = GetLineOffsetForPane(pane, std::max<int64_t>(0, line));
    int64_t target = length;
    if (lineOffset >= 0) {
        target = count <= 0 ? lineOffset : ColumnToOffsetForPane(pane, lineOffset, count, inColumns);
        target = std::min(target, length);
    }
    SetSelectionForPane(pane, extend ? caret : target, target, true, true);
    if (makeVisible && ReadBoolSetting("Show Auto Unhide", "true") && !doc->GetHiddenRanges().empty()) {
        // Unhide the range that hides the target's line.
        const int64_t targetLine = GetLineFromOffsetForPane(pane, target, false);
        std::vector<std::pair<int64_t, int64_t>> ranges = doc->GetHiddenRanges();
        const size_t before = ranges.size();
        ranges.erase(std::remove_if(ranges.begin(), ranges.end(),
                                    [&](const std::pair<int64_t, int64_t>& r) {
                                        return targetLine >= r.first && targetLine <= r.second;
                                    }),
                     ranges.end());
        if (ranges.size() != before)
            doc->SetHiddenRanges(ranges);
    }
    ScrollToPositionForPane(pane, target, makeVisible ? 4 : 6);
}
