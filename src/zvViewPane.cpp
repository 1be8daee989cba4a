// Pane references: each operation forwards to the view's per-pane form with
// the reference's pane index.
#include "zvViewPane.h"

#include <algorithm>

#include "zvDoc.h"
#include "zvTextCtrl.h"

int64_t zvViewPane::GetSegmentStart() const { return view->GetPaneData(pane).segmentStart; }
int64_t zvViewPane::GetSegmentEnd() const { return view->GetPaneData(pane).segmentEnd; }
void zvViewPane::SetSegmentStart(int64_t offset) const { view->GetPaneData(pane).segmentStart = offset; }
void zvViewPane::SetSegmentEnd(int64_t offset) const { view->GetPaneData(pane).segmentEnd = offset; }
int64_t zvViewPane::GetSegmentFirstLine() const { return view->GetSegmentFirstLineForPane(pane); }
int64_t zvViewPane::GetSegmentLastLine() const { return view->GetSegmentLastLineForPane(pane); }

bool zvViewPane::IsModified() const { return view && view->IsPaneModified(pane); }

void zvViewPane::SetModified(bool modified) const
{
    if (modified) {
        if (zvTextCtrl* ctrl = view->GetTextCtrl(pane))
            ctrl->SetChanged(true);
        view->GetPaneData(pane).modified = true;
    } else {
        view->ClearPaneModified(pane);
    }
}

bool zvViewPane::WriteBack() const { return view->WriteBackPane(pane); }
int64_t zvViewPane::GetLoadedCharCount() const { return view->GetLoadedCharCountForPane(pane); }

int64_t zvViewPane::GetLoadedEndOffset() const
{
    return view->CharIndexToOffsetForPane(pane, view->GetLoadedCharCountForPane(pane));
}

int64_t zvViewPane::GetDocumentLength() const { return view->GetDocumentLengthForPane(pane); }
int64_t zvViewPane::OffsetToCharIndex(int64_t offset) const { return view->OffsetToCharIndexForPane(pane, offset); }

bool zvViewPane::CrossesLoadedEdge(int64_t a, int64_t b) const
{
    const int64_t lo = std::min(a, b);
    const int64_t hi = std::max(a, b);
    const int64_t start = GetSegmentStart();
    const int64_t end = GetLoadedEndOffset();
    const bool meets = hi >= start && lo <= end;
    const bool inside = lo >= start && hi <= end;
    return meets && !inside;
}

bool zvViewPane::IsOffsetInLoadedText(int64_t offset) const { return view->IsOffsetInLoadedTextForPane(pane, offset); }
bool zvViewPane::IsHexMode() const { return view->IsHexModeForPane(pane); }

int64_t zvViewPane::GetLineFromOffset(int64_t offset, bool exact) const
{
    return view->GetLineFromOffsetForPane(pane, offset, exact);
}

int64_t zvViewPane::GetLineStartForOffset(int64_t offset) const
{
    return view->GetLineStartForOffsetForPane(pane, offset);
}

int64_t zvViewPane::GetFirstVisibleOffset() const { return view->GetFirstVisibleOffsetForPane(pane); }
int64_t zvViewPane::GetCaretLine() const { return view->GetPaneData(pane).currentLine; }
int64_t zvViewPane::GetCaretColumn() const { return view->GetPaneData(pane).currentColumn; }
int64_t zvViewPane::GetCaretOffset() const { return view->GetPaneData(pane).caretPos; }
void zvViewPane::SetCaretOffset(int64_t offset) const { view->GetPaneData(pane).caretPos = offset; }
bool zvViewPane::HasSelection() const { return view->HasSelectionForPane(pane, 0); }

void zvViewPane::Reload() const { view->ScrollToPositionForPane(pane, GetSegmentStart(), 3, 1); }

bool zvViewPane::ReadSegment(int64_t start, int64_t end) const { return view->ReadPaneSegment(pane, start, end); }

void zvViewPane::ReloadKeepingPosition() const
{
    // Reloading that restores line and column comes with the caret
    // commands; meanwhile the segment is read again and the caret's line
    // gone to.
    const int64_t line = GetCaretLine();
    const int64_t column = GetCaretColumn();
    Reload();
    if (line >= 0)
        view->GotoLineForPane(pane, line, std::max<int64_t>(0, column));
}

void zvViewPane::ScrollToPosition(int64_t offset, int placement, int reload, int refresh) const
{
    view->ScrollToPositionForPane(pane, offset, placement, reload, refresh);
}

void zvViewPane::GotoLine(int64_t line, int64_t column) const { view->GotoLineForPane(pane, line, column); }

void zvViewPane::NotifyTextChanged(int64_t offset, int64_t difference, int caret) const
{
    if (difference != 0)
        view->NotifyTextChangedForPane(pane, true, offset, difference, caret);
}

void zvViewPane::UpdateCaretStatus() const { view->UpdateCaretStatusForPane(pane); }

void zvViewPane::UpdateAllCaretsStatus() const
{
    // The status of every caret follows from the pane's own update.
    view->UpdateCaretStatusForPane(pane);
}

void zvViewPane::ShiftLineMarks(int64_t line, bool atLineStart, int64_t delta, bool skipBookmarks) const
{
    view->RefreshAfterLineChange(pane, line, atLineStart, delta, skipBookmarks);
}

bool zvViewPane::RefreshRange(int64_t firstLine, int64_t lastLine) const
{
    zvTextCtrl* ctrl = view->GetTextCtrl(pane);
    if (!ctrl || lastLine < firstLine)
        return false;
    view->InvalidateLayoutForPane(pane);
    ctrl->RefreshAll();
    return true;
}

void zvViewPane::RefreshFoldDisplay() const { view->ApplyHiddenLines(); }

void zvViewPane::ShiftFirstLine(int64_t delta) const { view->GetPaneData(pane).segmentFirstLine += delta; }

void zvViewPane::ShiftCtrlLineNumbers(int64_t delta) const
{
    if (view && delta != 0)
        if (zvTextCtrl* ctrl = view->GetTextCtrl(pane))
            ctrl->ShiftLineNumbers(delta);
}

void zvViewPane::ShiftBookmarks(int64_t fromLine, int64_t delta) const
{
    view->ShiftBookmarksForPane(pane, fromLine, delta);
}

void zvViewPane::MoveMarks(int64_t from, int64_t delta) const { view->MoveMarksForPane(pane, from, delta); }

bool zvViewPane::UpdateFoundHighlights() const
{
    if (!view->GetTextCtrl(pane))
        return false;
    return !view->GetPaneData(pane).foundRanges.empty();
}

void zvViewPane::CheckFileChanged() const
{
    // Through the view's check, so that a change is asked about rather
    // than read and forgotten.
    view->CheckFileChanged(true);
    if (zvTextCtrl* ctrl = view->GetTextCtrl(pane))
        ctrl->RefreshAll();
}

zvTextCtrl* zvViewPane::GetTextCtrl() const { return view ? view->GetTextCtrl(pane) : nullptr; }

int zvViewPane::GetCtrlFlag() const
{
    zvTextCtrl* ctrl = GetTextCtrl();
    return ctrl && ctrl->IsModifyPending() ? 1 : 0;
}

void zvViewPane::RefreshFolding() const
{
    // The line records take the document's fold ranges again, then repaint.
    if (zvTextCtrl* ctrl = GetTextCtrl()) {
        ctrl->ApplyFoldInfo(false);
        ctrl->RefreshAll();
    }
}

viewData* zvViewPane::GetPaneData() const { return &view->GetPaneData(pane); }
