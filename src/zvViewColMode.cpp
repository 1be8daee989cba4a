// Column mode: the switch of a pane into a rectangle selection and back,
// the column selection the pane keeps, and the column rule that turns an
// offset into a column and back. Lines are found through the line index,
// so that nothing here reads the file from its start.
#include <algorithm>
#include <vector>

#include <wx/intl.h>

#include "Generated/zvConfig.h"
#include "commands/zvCommandIds.h"
#include "zvDoc.h"
#include "zvTextCtrl.h"
#include "zvView.h"
#include "zvViewCol.h"
#include "zvViewLineStarts.h"
#include "zvViewPane.h"

namespace {

// The widest column any column operation reaches.
constexpr int64_t kMostColumns = 20000;
// The farthest back a column is measured from an offset.
constexpr int64_t kMostColumnBytes = int64_t(10) << 20;

} // namespace

namespace zvcol {

// Selects [from, to) in a pane in column mode with the rectangle's columns:
// the control's column caret is placed first, as the control takes the
// caret's column from it when it places the selection.
void SelectRectangle(zvView& view, int pane, int64_t from, int64_t to, int64_t startColumn, int64_t endColumn,
                     bool noScroll)
{
    viewData& d = view.GetPaneData(pane);
    d.columnSelStart = startColumn;
    d.columnSelEnd = endColumn;
    view.SetCtrlColumnCaretForPane(pane, startColumn, endColumn);
    view.SetSelectionForPane(pane, from, to, true, noScroll);
    d.columnSelStart = startColumn;
    d.columnSelEnd = endColumn;
    view.SetCtrlColumnCaretForPane(pane, startColumn, endColumn);
}

} // namespace zvcol

bool zvView::SetColumnMode(int pane, bool on, bool automatic, const void* quiet)
{
    pane &= 1;
    viewData& d = m_panes[pane];
    wxString message;
    if (on && d.hexMode) {
        message = _("This operation not supported in HEX mode");
    } else if (on != (d.columnMode != 0)) {
        zvTextCtrl* ctrl = d.textCtrl;
        if (ctrl && on) {
            const wxFont& font = m_columnFont.IsOk() ? m_columnFont : m_textFont;
            if (font.IsOk())
                ctrl->SetFont(font);
            if (!ctrl->m_fixedPitch) {
                message = _("A fixed width font is required for Column Mode");
                if (m_textFont.IsOk())
                    ctrl->SetFont(m_textFont);
            }
        }
        if (message.empty()) {
            // Column mode and word wrap exclude each other.
            if (on && d.wordWrap)
                SetWordWrapForPane(pane, false);
            if (!ctrl) {
                d.columnMode = on ? 1 : 0;
                d.columnModeState = on && automatic ? 1 : 0;
            } else if (SetCtrlColumnModeForPane(pane, on)) {
                d.columnMode = on ? 1 : 0;
                d.columnModeState = on && automatic ? 1 : 0;
                const wxFont& font = on ? (m_columnFont.IsOk() ? m_columnFont : m_textFont) : m_textFont;
                if (font.IsOk())
                    ctrl->SetFont(font);
            } else if (on && m_textFont.IsOk()) {
                ctrl->SetFont(m_textFont);
            }
            if (!on) {
                d.columnSelStart = d.columnSelEnd = -1;
            }
            if (ctrl)
                ctrl->Refresh(false);
        }
    }
    if (!message.empty() && !quiet)
        ShowErrorMessage(message);
    return d.columnMode != 0;
}

void zvView::OnColumnMode(wxCommandEvent& /*event*/)
{
    const int pane = m_activePane;
    viewData& d = m_panes[pane];
    SetColumnMode(pane, d.columnMode == 0, false, nullptr);
    RecordMacroStep(ID_COLUMN_MODE, 0, 0, 0, false);
    RemoveExtraCaretsForPane(pane);
    ApplySelectionToCtrlForPane(pane, true, false, -1);
    if (d.textCtrl)
        d.textCtrl->SetFocus();
}

void zvView::LeaveAutoColumnModeForPane(int pane)
{
    pane &= 1;
    viewData& d = m_panes[pane];
    if (!d.columnModeState || !d.columnMode)
        return;
    if (d.selectionStart != d.selectionEnd || HasMultiLineSelectionForPane(pane, false))
        return;
    SetColumnMode(pane, false, false, nullptr);
}

bool zvView::SetCtrlColumnModeForPane(int pane, bool on)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    if (!ctrl)
        return false;
    if (ctrl->m_columnMode == on)
        return true;
    return ctrl->SetColumnMode(on);
}

bool zvView::HasMultiLineSelectionForPane(int pane, bool needWidth)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    return ctrl && ctrl->HasMultiLineSelection(needWidth);
}

bool zvView::SyncColumnSelectionForPane(int pane)
{
    viewData& d = m_panes[pane & 1];
    zvTextCtrl* ctrl = d.textCtrl;
    if (!ctrl)
        return false;
    const Caret& c = ctrl->CaretAt(0);
    d.columnSelStart = c.colSelStart;
    d.columnSelEnd = c.colSelEnd;
    return true;
}

bool zvView::SetCtrlColumnCaretForPane(int pane, int64_t startColumn, int64_t column)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    if (!ctrl)
        return false;
    ctrl->SetColumnCaret(startColumn, column);
    return true;
}

bool zvView::GetColumnSelection(int64_t& startColumn, int64_t& endColumn)
{
    const viewData& d = m_panes[m_activePane & 1];
    if (d.columnSelStart < 0 && d.columnSelEnd < 0) {
        startColumn = endColumn = 0;
        return true;
    }
    startColumn = std::max<int64_t>(0, d.columnSelStart);
    endColumn = std::max<int64_t>(0, d.columnSelEnd);
    return true;
}

int64_t zvView::ColumnToOffsetDistanceForPane(int pane, int64_t offset, int64_t column, bool tabsAsOne)
{
    pane &= 1;
    if (offset < 0)
        return 0;
    const int64_t lineStart = GetLineStartForOffsetForPane(pane, offset);
    if (column <= 0)
        return lineStart - offset;
    // The walk stops at the line's end or once the column is reached, so it
    // reads only as much of the line as the column needs.
    const int64_t at = ColumnToOffsetForPane(pane, lineStart, std::min(column, kMostColumnBytes), !tabsAsOne);
    return at - offset;
}

int64_t zvView::OffsetToColumnForPane(int pane, int64_t offset)
{
    pane &= 1;
    if (offset <= 0)
        return 0;
    int64_t lineStart = GetLineStartForOffsetForPane(pane, offset);
    if (lineStart >= offset)
        return 0;
    // A line of megabytes is measured over its last part only.
    lineStart = std::max(lineStart, offset - kMostColumnBytes);
    std::vector<wchar_t> text;
    if (GetTextRangeForPane(pane, text, lineStart, offset) <= 0)
        return 0;
    int64_t column = 0;
    for (wchar_t c : text) {
        if (c == L'\r' || c == L'\n')
            break;
        column = c == L'\t' ? zvlines::NextTabColumn(column, m_tabStops) : column + 1;
    }
    return column;
}

void zvView::GetLineNumbersOfRange(int64_t from, int64_t to, int64_t& firstLine, int64_t& lastLine)
{
    const int pane = m_activePane;
    firstLine = GetLineFromOffsetForPane(pane, from);
    lastLine = from == to ? firstLine : GetLineFromOffsetForPane(pane, to);
    if (lastLine < firstLine)
        lastLine = firstLine;
}

void zvView::OnTextReplaced(int64_t firstLine, int64_t lastLine, int32_t startColumn, int32_t endColumn,
                            bool allowAutomatic, bool scroll)
{
    const int pane = m_activePane;
    viewData& d = m_panes[pane];
    if (allowAutomatic && !d.columnMode && !d.columnModeState && startColumn != endColumn)
        SetColumnMode(pane, true, true, nullptr);
    const int64_t length = GetDocumentLengthForPane(pane);
    auto lineStart = [&](int64_t line) {
        if (line < 0)
            return length;
        const int64_t at = GetLineOffsetForPane(pane, line);
        return at < 0 ? length : std::min(at, length);
    };
    int64_t from = lineStart(firstLine);
    int64_t to = lastLine == firstLine ? from : lineStart(lastLine);
    if (d.columnMode) {
        from += std::max<int64_t>(0, ColumnToOffsetDistanceForPane(pane, from, startColumn, false));
        to += std::max<int64_t>(0, ColumnToOffsetDistanceForPane(pane, to, endColumn, false));
        zvcol::SelectRectangle(*this, pane, from, std::min(to, length), startColumn, endColumn, !scroll);
        return;
    }
    to += std::max<int64_t>(0, ColumnToOffsetDistanceForPane(pane, to, kMostColumns, false));
    SetSelectionForPane(pane, from, std::min(to, length), true, !scroll);
}

void zvView::SetColumnSelectionByOffsets(int64_t from, int64_t to, bool allowAutomatic, bool scroll)
{
    const int pane = m_activePane;
    viewData& d = m_panes[pane];
    const int64_t fromColumn = OffsetToColumnForPane(pane, from);
    const int64_t toColumn = from == to ? fromColumn : OffsetToColumnForPane(pane, to);
    if (allowAutomatic && !d.columnMode && !d.columnModeState && fromColumn != toColumn)
        SetColumnMode(pane, true, true, nullptr);
    if (d.columnMode) {
        zvcol::SelectRectangle(*this, pane, from, to, std::min(fromColumn, toColumn), std::max(fromColumn, toColumn),
                        !scroll);
        return;
    }
    SetSelectionForPane(pane, from, to, true, !scroll);
}

bool zvView::MoveColumnCaret(bool right)
{
    const zvConfig* config = zvConfig::Get();
    if (!config || !config->m_MultiCaretMode)
        return false;
    const int pane = m_activePane;
    viewData& d = m_panes[pane];
    if (!d.columnMode || !HasMultiLineSelectionForPane(pane, false) || d.columnSelStart != d.columnSelEnd)
        return false;
    const int64_t most = std::min<int64_t>(std::max<int32_t>(1, config->m_MaxColumns), kMostColumns) - 1;
    int64_t column = std::max<int64_t>(0, d.columnSelStart);
    if (right && column < most)
        ++column;
    else if (!right && column > 0)
        --column;
    else
        return true;  // at the edge the key is still taken
    int64_t firstLine = 0;
    int64_t lastLine = 0;
    GetLineNumbersOfRange(d.selectionStart, d.selectionEnd, firstLine, lastLine);
    OnTextReplaced(firstLine, lastLine, int32_t(column), int32_t(column), false, false);
    return true;
}

void zvViewPane::LeaveAutoColumnMode() const { view->LeaveAutoColumnModeForPane(pane); }
