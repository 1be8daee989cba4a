// The view's side of mouse, key-up and drag events of its panes: the active
// pane, multi-click selection, Control+click carets, the X11 primary
// selection, the wheel, and drag and drop of text within and between panes.
// The control does the hit testing; the view keeps the selection as
// document offsets, so a mouse selection may reach beyond the loaded text.
#include "zvView.h"

#include <wx/dataobj.h>
#include <wx/dnd.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/time.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "Generated/zvConfig.h"
#include "zvDoc.h"
#include "zvTextCtrl.h"

namespace {

// The most text a drag of a selection carries (as the clipboard does).
constexpr int64_t kMostDragBytes = int64_t(128) << 20;
// A third press within this time at the double click's point selects the line.
constexpr int64_t kTripleClickMillis = 500;

int64_t NowMillis() { return wxGetLocalTimeMillis().GetValue(); }

bool ControlOnly(const wxMouseState& state)
{
    return state.ControlDown() && !state.ShiftDown() && !state.AltDown() && !state.MetaDown();
}

bool ReadSwitch(const char* key, bool def)
{
    zvConfig* config = zvConfig::Get();
    if (!config)
        return def;
    const wxString value = config->ReadValue("Settings", key, def ? "true" : "false", false).Lower();
    if (value == "true" || value == "1")
        return true;
    if (value == "false" || value == "0")
        return false;
    return def;
}

// The caret unit's line-end carets where it is built, else the plain form:
// one caret at the end of every shown line of [first, last], the main
// caret on the last.
template <class Ctrl>
auto LineEndCarets(Ctrl* ctrl, int64_t first, int64_t last, int) -> decltype(ctrl->SetLineEndCarets(first, last, true))
{
    return ctrl->SetLineEndCarets(first, last, true);
}
template <class Ctrl>
bool LineEndCarets(Ctrl* ctrl, int64_t first, int64_t last, long)
{
    wxMutexLocker lock(textCtrlMutex());
    std::vector<int64_t> ends;
    const int64_t count = ctrl->UsedLineCount();
    for (int64_t row = std::max<int64_t>(first, 0); row <= last && row < count; ++row) {
        const VisualLine& line = ctrl->m_lines[size_t(row)];
        if (line.continuation || line.hidden)
            continue;
        const int64_t next = ctrl->NextLineRow(row);
        ends.push_back(next - 1 >= row ? ctrl->LineStart(next - 1, false) + ctrl->LineLength(next - 1, false)
                                       : ctrl->LineStart(row, false) + ctrl->LineLength(row, false));
    }
    if (ends.empty())
        return false;
    ctrl->m_carets.resize(1);
    for (size_t i = 0; i < ends.size(); ++i) {
        if (i + 1 < ends.size() && !ctrl->AddCaret())
            return false;
        Caret& c = i + 1 < ends.size() ? ctrl->m_carets.back() : ctrl->m_carets.front();
        c.virtualColumns = 0;
        c.index = c.anchor = c.selStart = c.selEnd = int32_t(ends[i]);
        ctrl->PlaceCaret(ends[i], true, false, c, -1);
        c.displayColumn = int32_t(ctrl->CappedDisplayColumn(c.column, c.line));
    }
    ctrl->NotifyCaretMoved();
    ctrl->RefreshAll();
    return true;
}

// The least form of the view's drop target: drags over a pane go to the
// view, and a drop is always taken.
class zvDropTarget : public wxTextDropTarget {
public:
    zvDropTarget(zvView* view, zvTextCtrl* ctrl) : m_view(view), m_ctrl(ctrl) {}
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override
    {
        return m_view ? m_view->OnDragOver(m_ctrl, x, y, def) : wxDragNone;
    }
    bool OnDropText(wxCoord x, wxCoord y, const wxString& text) override
    {
        if (m_view)
            m_view->OnDropText(m_ctrl, x, y, m_view->IsTextDragRunning(), text);
        return true;
    }

private:
    zvView* m_view;
    zvTextCtrl* m_ctrl;
};

}  // namespace

// ---- helpers -----------------------------------------------------------------------------------

int zvView::PaneOfCtrl(const wxObject* source) const
{
    if (source && source == m_panes[0].textCtrl)
        return 0;
    if (source && source == m_panes[1].textCtrl)
        return 1;
    return -1;
}

bool zvView::IsCommandBlocked()
{
    if (WithdrawDeferredTemplate())
        return true;
    return IsFieldModeActive();
}

void zvView::SetPaneDropTarget(int pane)
{
    if (zvTextCtrl* ctrl = GetTextCtrl(pane))
        ctrl->SetDropTarget(new zvDropTarget(this, ctrl));
}

void zvView::SyncMouseSelection(int pane)
{
    viewData& d = m_panes[pane & 1];
    zvTextCtrl* ctrl = d.textCtrl;
    if (!ctrl)
        return;
    wxMutexLocker lock(textCtrlMutex());
    Caret& c = ctrl->CaretAt(0);
    const int64_t n = ctrl->GetTextLength();
    // A reload of the pane's text while the button was down leaves the
    // control's anchor behind: it comes back from the offset kept here.
    if (m_mouseSelection >= 0 && m_mouseSegmentStart != d.segmentStart) {
        int64_t anchorIndex;
        if (IsOffsetInLoadedTextForPane(pane, m_mouseSelection))
            anchorIndex = std::clamp<int64_t>(OffsetToCharIndexForPane(pane, m_mouseSelection), 0, n);
        else
            anchorIndex = m_mouseSelection < d.segmentStart ? 0 : n;
        c.anchor = int32_t(anchorIndex);
        c.selStart = int32_t(std::min<int64_t>(anchorIndex, c.index));
        c.selEnd = int32_t(std::max<int64_t>(anchorIndex, c.index));
        ctrl->MarkVisibleRowsDirty();
        ctrl->RequestRepaint(1);
    }
    m_mouseSegmentStart = d.segmentStart;
    const int64_t caret = CharIndexToOffsetForPane(pane, std::clamp<int64_t>(c.index, 0, n));
    int64_t anchor = CharIndexToOffsetForPane(pane, std::clamp<int64_t>(c.anchor, 0, n));
    // An anchor beyond the loaded text stands at the edge of the control's
    // text; the offset is the view's (the mouse's while the button is down).
    const int64_t outside = m_mouseSelection >= 0 ? m_mouseSelection : (d.hasSelection ? d.anchor : -1);
    if (outside >= 0 && !IsOffsetInLoadedTextForPane(pane, outside) && (c.anchor == 0 || c.anchor == n) &&
        c.anchor != c.index)
        anchor = outside;
    else if (m_mouseSelection >= 0)
        m_mouseSelection = anchor;
    if (caret < 0 || anchor < 0)
        return;
    d.caretPos = caret;
    d.anchor = anchor;
    d.selectionStart = std::min(caret, anchor);
    d.selectionEnd = std::max(caret, anchor);
    d.hasSelection = d.selectionStart != d.selectionEnd ? 1 : 0;
    if (d.caretCount != int32_t(std::max<int64_t>(1, ctrl->CaretCount())))
        SyncCaretListForPane(pane);
}

void zvView::OnPaneDragMoved(zvTextCtrl* ctrl)
{
    const int pane = PaneOfCtrl(ctrl);
    if (pane >= 0)
        SyncMouseSelection(pane);
}

bool zvView::CtrlClickCarets(int pane, zvTextCtrl* ctrl, const wxPoint& at)
{
    (void)pane;
    const int64_t h = ctrl->IndexAtPoint(at);
    wxMutexLocker lock(textCtrlMutex());
    const Caret main = ctrl->CaretAt(0);
    if (ctrl->HasSelection(main) && h >= main.selStart && h <= main.selEnd) {
        const int64_t row = ctrl->LineOfIndex(h);
        const int64_t first = ctrl->LineOfIndex(main.selStart);
        int64_t last = ctrl->LineOfIndex(main.selEnd);
        if (last > first && main.selEnd == ctrl->LineStart(last, false))
            --last;
        const bool atLineEnd = h == ctrl->LineStart(row, false) + ctrl->LineLength(row, false);
        if (last > first && atLineEnd && LineEndCarets(ctrl, first, last, 0))
            return true;
    }
    // Control+click on an empty caret takes it away again.
    if (ctrl->CaretCount() >= 2) {
        for (size_t i = 0; i < ctrl->m_carets.size(); ++i) {
            const Caret& c = ctrl->m_carets[i];
            if (c.index == h && !ctrl->HasSelection(c)) {
                ctrl->RemoveCaret(int64_t(i));
                ctrl->PlaceAllCarets(true, true, false);
                ctrl->RefreshAll();
                return true;
            }
        }
    }
    // Otherwise the caret stays as an extra one and the press moves the main caret.
    ctrl->AddCaret();
    return false;
}

// ---- key up ----------------------------------------------------------------------------------------

void zvView::OnPaneKeyUp(wxKeyEvent& event)
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!ctrl) {
        event.Skip();
        return;
    }
    if (ctrl->m_placeholders.mode == 1 || IsCommandBlocked())
        return;
    if (event.GetKeyCode() == WXK_SHIFT) {
        const bool wasOn = ctrl->m_selectExtend;
        ctrl->m_selectExtend = false;
        if (wasOn && ctrl->HasSelection(int64_t(0))) {
            SyncMouseSelection(m_activePane);
            CopyToPrimarySelection();
        }
    }
    if (!ctrl->HasSelection(int64_t(0)))
        GetActivePaneRef().LeaveAutoColumnMode();
    UpdateCaretStatus();
    event.Skip();
}

// The pane control an input event came from; an event of no pane control
// goes on unhandled and answers null.
zvTextCtrl* zvView::PaneCtrlOfEvent(wxEvent& event, int& pane)
{
    pane = PaneOfCtrl(event.GetEventObject());
    zvTextCtrl* ctrl = pane >= 0 ? GetTextCtrl(pane) : nullptr;
    if (!ctrl)
        event.Skip();
    return ctrl;
}

// ---- left button --------------------------------------------------------------------------------

void zvView::OnPaneLeftDown(wxMouseEvent& event)
{
    int pane = -1;
    zvTextCtrl* ctrl = PaneCtrlOfEvent(event, pane);
    if (!ctrl)
        return;
    if (CommitControlEdit())
        return;
    if (ctrl->m_placeholders.mode == 1)
        return;
    if (IsSplit())
        SetActivePane(pane);
    ctrl->SetFocus();
    const wxPoint at = event.GetPosition();
    const bool controlOnly = ControlOnly(event);
    viewData& d = m_panes[pane & 1];

    if (m_clickTime > 0 && at.x == m_clickX && at.y == m_clickY && NowMillis() - m_clickTime < kTripleClickMillis) {
        SelectLineByClick(controlOnly);
        m_pressesSinceDoubleClick = 1;
        SyncMouseSelection(pane);
        UpdateCaretStatus();
        event.Skip();
        return;
    }

    UpdateFoundHighlights(false);
    GetActivePaneRef().LeaveAutoColumnMode();
    const bool multi = IsMultiCaretAllowed();
    bool handled = false;
    if (multi) {
        d.mouseCaretCount = int32_t(ctrl->CaretCount());
        if (controlOnly)
            handled = CtrlClickCarets(pane, ctrl, at);
        else if (ctrl->CaretCount() > 1)
            RemoveExtraCaretsForPane(pane);
    }
    if (ctrl->m_selectMode)
        ctrl->SetSelectMode(false);
    // Shift extends from where the caret is, which may lie beyond the loaded text.
    const int64_t viewCaret = d.caretPos;
    const bool shiftFromOutside = event.ShiftDown() && !IsOffsetInLoadedTextForPane(pane, viewCaret);
    if (!handled) {
        ctrl->HandleLeftDown(event);
        if (multi && controlOnly)
            MergeCaretsAfterClick(true);
    }
    m_mouseSegmentStart = d.segmentStart;
    m_mouseSelection = -1;
    {
        wxMutexLocker lock(textCtrlMutex());
        const Caret& c = ctrl->CaretAt(0);
        m_mouseSelection = CharIndexToOffsetForPane(pane, std::clamp<int64_t>(c.anchor, 0, ctrl->GetTextLength()));
        if (shiftFromOutside)
            m_mouseSelection = event.ShiftDown() && d.hasSelection ? d.anchor : viewCaret;
    }
    if (shiftFromOutside) {
        // The control's anchor sits at the edge of its text nearest the caret.
        wxMutexLocker lock(textCtrlMutex());
        Caret& c = ctrl->CaretAt(0);
        const int32_t edge = m_mouseSelection < d.segmentStart ? 0 : int32_t(ctrl->GetTextLength());
        c.anchor = edge;
        c.selStart = std::min(edge, c.index);
        c.selEnd = std::max(edge, c.index);
        ctrl->MarkVisibleRowsDirty();
        ctrl->RequestRepaint(1);
    }
    if (!ctrl->m_dragTextPending) {
        SyncMouseSelection(pane);
    } else {
        // The selection a drag would carry, as it is now.
        m_dragPress = at;
        m_dragSource[0] = std::min(d.selectionStart, d.selectionEnd);
        m_dragSource[1] = std::max(d.selectionStart, d.selectionEnd);
        wxMutexLocker lock(textCtrlMutex());
        const Caret& c = ctrl->CaretAt(0);
        const int64_t from = CharIndexToOffsetForPane(pane, c.selStart);
        const int64_t to = CharIndexToOffsetForPane(pane, c.selEnd);
        if (IsRangeInLoadedTextForPane(pane, m_dragSource[0], m_dragSource[1]) && from >= 0 && to > from) {
            m_dragSource[0] = from;
            m_dragSource[1] = to;
        }
    }
    m_pressesSinceDoubleClick = 1;
    m_clickTime = 0;
    m_clickX = m_clickY = 0;
    UpdateCaretStatus();
    event.Skip();
}

void zvView::OnPaneLeftUp(wxMouseEvent& event)
{
    int pane = -1;
    zvTextCtrl* ctrl = PaneCtrlOfEvent(event, pane);
    if (!ctrl)
        return;
    if (IsCommandBlocked())
        return;
    const wxPoint up = event.GetPosition();
    // The toolkit passes on no press of a triple click: its second release
    // after the double click, at the same point and in time, stands for it.
    if (m_pressesSinceDoubleClick == 0 && m_releasesSinceDoubleClick++ == 1 && m_clickTime > 0 &&
        up.x == m_clickX && up.y == m_clickY && NowMillis() - m_clickTime < kTripleClickMillis) {
        ctrl->HandleButtonRelease(event);
        SelectLineByClick(ControlOnly(event));
        m_mouseSelection = -1;
        SyncMouseSelection(pane);
        UpdateCaretStatus();
        event.Skip();
        return;
    }
    ctrl->HandleButtonRelease(event);
    SyncMouseSelection(pane);
    m_mouseSelection = -1;
    m_dragSource[0] = m_dragSource[1] = -1;
    UpdateCaretStatus();
    const wxPoint at = event.GetPosition();
    if ((at.x != m_clickX || at.y != m_clickY) && m_panes[pane & 1].hasSelection && !event.ShiftDown())
        CopyToPrimarySelection();
    event.Skip();
}

void zvView::OnPaneLeftDClick(wxMouseEvent& event)
{
    int pane = -1;
    zvTextCtrl* ctrl = PaneCtrlOfEvent(event, pane);
    if (!ctrl)
        return;
    if (IsCommandBlocked())
        return;
    const wxPoint at = event.GetPosition();
    if (m_clickTime == -1) {
        // The press after a triple click is a single click.
        EndIncrementalSearch();
        if (ctrl->m_selectMode)
        ctrl->SetSelectMode(false);
        ctrl->HandleLeftDown(event);
        ctrl->HandleButtonRelease(event);
        SyncMouseSelection(pane);
        UpdateCaretStatus();
        m_incSearchText.clear();
        m_clickTime = 0;
        return;
    }
    m_clickX = at.x;
    m_clickY = at.y;
    m_clickTime = NowMillis();
    m_pressesSinceDoubleClick = 0;
    m_releasesSinceDoubleClick = 0;
    if (ReadSwitch("Double Click Highlight All", false) && event.ShiftDown() && !event.ControlDown() &&
        !event.AltDown() && !event.MetaDown()) {
        ctrl->HandleDoubleClick(at);
        SyncMouseSelection(pane);
        HighlightAll(true);
        const int64_t caret = m_panes[pane & 1].caretPos;
        SetSelectionForPane(pane, caret, caret);
        ctrl->LinkEndMouseSelection();
        return;
    }
    // The word under the pointer; the control selects it and drags by words.
    ctrl->HandleDoubleClick(at);
    m_mouseSelection = -1;
    SyncMouseSelection(pane);
    UpdateCaretStatus();
}

bool zvView::SelectLineByClick(bool controlOnly)
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!ctrl)
        return false;
    const bool multi = IsMultiCaretAllowed();
    if (multi && controlOnly && ctrl->CaretCount() >= GetActivePaneData().mouseCaretCount)
        ctrl->AddCaret();
    ctrl->LinkEndMouseSelection();
    if (!SelectLine())
        ctrl->SelectLineAtCaret();
    if (multi && controlOnly)
        MergeCaretsAfterClick(true);
    m_clickTime = -1;
    return true;
}

// ---- motion -------------------------------------------------------------------------------------

void zvView::OnPaneMotion(wxMouseEvent& event)
{
    int pane = -1;
    zvTextCtrl* ctrl = PaneCtrlOfEvent(event, pane);
    if (!ctrl)
        return;
    if (ctrl->m_placeholders.mode != 0)
        return;
    const wxPoint at = event.GetPosition();
    if (at.x == m_clickX && at.y == m_clickY) {
        event.Skip();
        return;
    }
    const viewData& d = m_panes[pane & 1];
    if (!d.columnMode && !d.columnModeState && event.LeftIsDown() && event.ControlDown() && event.ShiftDown() &&
        d.wordWrap) {
        ctrl->HandleButtonRelease(event);
        wxMessageBox(_("This operation not supported with Word Wrap"), "Zavrine", wxOK | wxICON_ERROR);
        return;
    }
    if (ctrl->m_dragTextPending && event.LeftIsDown() && !m_dragRunning) {
        // The text drag starts once the pointer has left the press point.
        const int dx = std::max(2, wxSystemSettings::GetMetric(wxSYS_DRAG_X));
        const int dy = std::max(2, wxSystemSettings::GetMetric(wxSYS_DRAG_Y));
        if (std::abs(at.x - m_dragPress.x) >= dx || std::abs(at.y - m_dragPress.y) >= dy)
            RunTextDrag(pane, m_dragPress);
        return;
    }
    ctrl->DragTo(at);
    if (event.LeftIsDown() && !ctrl->m_dragTextPending)
        UpdateCaretStatus();
    event.Skip();
}

// ---- middle and right buttons ----------------------------------------------------------------------

// A middle or right press moves the caret to the point, like a plain click
// that starts no selection.
void zvView::PlaceCaretAtPress(zvTextCtrl* ctrl, int pane, wxMouseEvent& event)
{
    ctrl->SetFocus();
    ctrl->MoveCaretToPoint(event.GetPosition());
    ctrl->NotifyCaretMoved();
    m_mouseSelection = -1;
    SyncMouseSelection(pane);
    UpdateFoundHighlights(false);
    GetActivePaneRef().LeaveAutoColumnMode();
    UpdateCaretStatus();
    event.Skip();
}

void zvView::OnPaneMiddleDown(wxMouseEvent& event)
{
    int pane = -1;
    zvTextCtrl* ctrl = PaneCtrlOfEvent(event, pane);
    if (!ctrl)
        return;
    if (WithdrawDeferredTemplate())
        return;
    if (IsSplit())
        SetActivePane(pane);
    PlaceCaretAtPress(ctrl, pane, event);
}

void zvView::OnPaneMiddleUp(wxMouseEvent& event)
{
    int pane = -1;
    zvTextCtrl* ctrl = PaneCtrlOfEvent(event, pane);
    if (!ctrl)
        return;
    if (IsCommandBlocked())
        return;
    ctrl->EndTextPress(event);
    // The X11 middle-click paste: the primary selection, not the clipboard.
    SetUsePrimarySelection(true);
    wxString text;
    GetClipboardString(text);
    SetUsePrimarySelection(false);
    if (!text.empty()) {
        const std::wstring wide = text.ToStdWstring();
        PasteText(wide.c_str(), int64_t(wide.size()));
    }
}

void zvView::OnPaneRightDown(wxMouseEvent& event)
{
    int pane = -1;
    zvTextCtrl* ctrl = PaneCtrlOfEvent(event, pane);
    if (!ctrl)
        return;
    if (WithdrawDeferredTemplate())
        return;
    if (IsSplit())
        SetActivePane(pane);
    if (ctrl->HasSelection(int64_t(0))) {
        event.Skip();
        return;
    }
    const int64_t line = ctrl->BookmarkLineAtGutterPoint(event.GetPosition());
    if (line >= 0) {
        EditBookmarkName(GetLineOffsetForPane(pane, line));
        return;
    }
    PlaceCaretAtPress(ctrl, pane, event);
}

void zvView::OnPaneRightUp(wxMouseEvent& event)
{
    int pane = -1;
    zvTextCtrl* ctrl = PaneCtrlOfEvent(event, pane);
    if (!ctrl)
        return;
    if (IsCommandBlocked())
        return;
    ctrl->EndTextPress(event);
    ctrl->ShowContextMenu(event);
}

// ---- wheel ------------------------------------------------------------------------------------------

void zvView::OnPaneMouseWheel(wxMouseEvent& event)
{
    const int pane = PaneOfCtrl(event.GetEventObject());
    if (pane < 0 || event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL) {
        event.Skip();
        return;
    }
    const int before = m_activePane;
    if (IsSplit())
        SetActivePane(pane);
    const int perAction = event.GetLinesPerAction();
    const int rotation = event.GetWheelRotation();
    const int delta = event.GetWheelDelta();
    // A delta of 0 (some devices send one) scrolls nothing.
    if (perAction != 0 && !event.ControlDown() && rotation != 0 && delta != 0) {
        const int64_t rows = std::max<int64_t>(1, GetPageRowsForPane(pane, false));
        int64_t perNotch = perAction == -1 ? rows : std::min<int64_t>(perAction, rows - 1);
        if (perNotch <= 0)
            perNotch = 1;
        float& remainder = m_wheelRemainder[pane & 1];
        remainder += float(perNotch) * (float(rotation) / float(delta));
        // Thirds of a notch add up to a whole line despite the rounding of floats.
        float whole = std::trunc(remainder);
        if (std::fabs(remainder - std::round(remainder)) < 1e-4f)
            whole = std::round(remainder);
        remainder -= whole;
        const int64_t step = int64_t(whole);
        if (step != 0)
            ScrollByLinesForPane(pane, zvTextCtrl::ScrollKind_Count, -step);
    }
    if (IsSplit())
        SetActivePane(before);
}

// ---- drag and drop of text -------------------------------------------------------------------------

wxDragResult zvView::OnDragOver(zvTextCtrl* ctrl, wxCoord x, wxCoord y, wxDragResult /*def*/)
{
    m_dragPoint = wxPoint(x, y);
    if (ctrl) {
        if (ctrl->m_dragTextPending)
            ctrl->DragTo(m_dragPoint);
        else if (!m_dragRunning)
            ctrl->MoveCaretToPoint(m_dragPoint);
    }
    const bool copy = wxGetKeyState(WXK_CONTROL) && !wxGetKeyState(WXK_ALT) && !wxGetKeyState(WXK_SHIFT);
    return copy ? wxDragCopy : wxDragMove;
}

bool zvView::OnDropText(zvTextCtrl* ctrl, wxCoord x, wxCoord y, bool fromSameView, const wxString& text)
{
    int pane = PaneOfCtrl(ctrl);
    if (pane < 0) {
        pane = m_activePane;
        ctrl = GetTextCtrl(pane);
    }
    if (!ctrl)
        return false;
    m_dragPoint = wxPoint(x, y);
    const int64_t index = ctrl->IndexAtPoint(m_dragPoint);
    m_dropOffset = CharIndexToOffsetForPane(pane, index);
    if (!fromSameView) {
        // Text from elsewhere: what was dropped goes in at the drop point.
        zvDocument* doc = GetZvDocument();
        if (text.empty() || !doc || doc->IsReadOnly() || m_dropOffset < 0)
            return false;
        if (IsSplit())
            SetActivePane(pane);
        const std::wstring wide = text.ToStdWstring();
        if (ReplaceTextForPane(pane, wide.data(), int64_t(wide.size()), 0, false, 0, m_dropOffset, m_dropOffset,
                               false, 0, false) == 0)
            return false;
        const int64_t end = OffsetAfterText(m_dropOffset, int64_t(wide.size()), wide.data());
        SetSelectionForPane(pane, end, end);
        return true;
    }
    m_droppedInSameView = 1;
    const int64_t s = m_dragSource[0] >= 0 ? m_dragSource[0] : m_panes[pane & 1].selectionStart;
    const int64_t e = m_dragSource[0] >= 0 ? m_dragSource[1] : m_panes[pane & 1].selectionEnd;
    if (m_dropOffset <= s || m_dropOffset >= e)
        return true;
    m_dropInsideSelection = 1;
    return false;
}

wxDragResult zvView::RunDropSource(zvTextCtrl* ctrl, const wxString& text)
{
    wxTextDataObject data(text);
    wxDropSource source(data, ctrl);
    return source.DoDragDrop(wxDrag_AllowMove);
}

void zvView::RunTextDrag(int pane, const wxPoint& press)
{
    viewData& d = m_panes[pane & 1];
    zvTextCtrl* ctrl = d.textCtrl;
    zvDocument* doc = GetZvDocument();
    if (!ctrl || !doc)
        return;
    auto endPending = [&] {
        ctrl->m_dragTextPending = false;
        ctrl->m_dragDropActive = false;
        ctrl->EndMouseDrag();
        ctrl->RefreshAll();
    };
    RemoveExtraCaretsForPane(pane);
    // The selection as the press found it (offsets: it may reach beyond
    // the loaded text), else the view's.
    int64_t s = std::min(d.selectionStart, d.selectionEnd);
    int64_t e = std::max(d.selectionStart, d.selectionEnd);
    if (m_dragSource[0] >= 0 && m_dragSource[1] > m_dragSource[0]) {
        s = m_dragSource[0];
        e = m_dragSource[1];
    }
    if (e <= s) {
        endPending();
        return;
    }
    // The dragged text is read whole (through the file where it is not
    // loaded); more than the clipboard takes is refused before anything moves.
    std::vector<wchar_t> text;
    if (e - s > kMostDragBytes || GetTextRangeForPane(pane, text, s, e) <= 0) {
        endPending();
        doc->ShowError(_("Error saving to clipboard."), false);
        return;
    }
    if (!text.empty() && text.back() == 0 && d.hexMode)
        text.pop_back();
    const wxString dragged(text.data(), text.size());

    m_dropOffset = -1;
    m_dropInsideSelection = 0;
    m_droppedInSameView = 0;
    m_dragSource[0] = s;
    m_dragSource[1] = e;
    m_dragRunning = 1;
    const wxDragResult result = RunDropSource(ctrl, dragged);
    m_dragDone = 1;
    endPending();
    FinishTextDrag(pane, result, press, s, e, text);
    m_dropInsideSelection = 0;
    m_droppedInSameView = 0;
    m_dragRunning = 0;
    m_dragSource[0] = m_dragSource[1] = -1;
    m_mouseSelection = -1;
    UpdateCaretStatus();
}

bool zvView::FinishTextDrag(int pane, wxDragResult result, const wxPoint& press, int64_t s, int64_t e,
                            const std::vector<wchar_t>& text)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    zvDocument* doc = GetZvDocument();
    if (!ctrl || !doc)
        return false;
    auto caretAtPress = [&] {
        ctrl->MoveCaretToPoint(press);
        ctrl->NotifyCaretMoved();
        m_mouseSelection = -1;
        SyncMouseSelection(pane);
    };
    if (m_dropInsideSelection) {
        if (m_dropOffset >= 0)
            SetSelectionForPane(pane, m_dropOffset, m_dropOffset);
        else
            caretAtPress();
        return false;
    }
    if (m_dropOffset < 0 && m_droppedInSameView) {
        caretAtPress();
        return false;
    }
    const int64_t count = int64_t(text.size());
    const int64_t drop = m_dropOffset;
    if (result == wxDragCopy && m_droppedInSameView) {
        if (doc->IsReadOnly() ||
            ReplaceTextForPane(pane, text.data(), count, 0, false, 0, drop, drop, false, 0, false) == 0)
            return false;
        SetSelectionForPane(pane, drop, drop + (e - s));
        return true;
    }
    if (result == wxDragMove && m_droppedInSameView) {
        if (doc->IsReadOnly())
            return false;
        // One replacement of the span from the selection to the drop point
        // by the span with the text moved: one undo step takes it back.
        std::vector<wchar_t> between;
        const int64_t from = std::min(s, drop);
        const int64_t to = std::max(e, drop);
        const int64_t got = drop > e ? GetTextRangeForPane(pane, between, e, drop)
                                     : GetTextRangeForPane(pane, between, drop, s);
        if (got < 0 || (got == 0 && drop != e && drop != s)) {
            doc->ShowError(_("Error saving to clipboard."), false);
            return false;
        }
        between.resize(size_t(got));
        std::vector<wchar_t> span;
        span.reserve(between.size() + text.size());
        if (drop > e) {
            span.insert(span.end(), between.begin(), between.end());
            span.insert(span.end(), text.begin(), text.end());
        } else {
            span.insert(span.end(), text.begin(), text.end());
            span.insert(span.end(), between.begin(), between.end());
        }
        if (ReplaceTextForPane(pane, span.data(), int64_t(span.size()), 1, false, 0, from, to, false, 0, false) == 0)
            return false;
        const int64_t movedStart = drop > e ? drop - (e - s) : drop;
        SetSelectionForPane(pane, movedStart, movedStart + (e - s));
        return true;
    }
    if (result == wxDragMove && !m_droppedInSameView) {
        // Moved into another window: the text that went there leaves here.
        if (doc->IsReadOnly() || count <= 0)
            return false;
        if (ReplaceTextForPane(pane, L"", 0, 1, false, 0, s, e, false, 0, false) == 0)
            return false;
        SetSelectionForPane(pane, s, s);
        return true;
    }
    if (result == wxDragNone || result == wxDragCancel || result == wxDragError)
        caretAtPress();
    return false;
}
