// A reference to one pane of one view, by which the document reaches every
// pane that shows it without touching the view's insides. It owns nothing
// and is copied by value; no view stands for none. Included at the end of
// zvView.h.
#pragma once

#include <cstdint>

#include "zvView.h"

struct zvViewPane {
    zvView* view = nullptr;
    int pane = 0;

    zvViewPane() = default;
    zvViewPane(zvView* v, int index) : view(v), pane(index) {}

    bool IsNone() const { return view == nullptr; }
    bool operator==(const zvViewPane& o) const { return view == o.view && pane == o.pane; }
    bool operator!=(const zvViewPane& o) const { return !(*this == o); }

    // The operations below need a view; those marked "safe" answer 0, false
    // or null for none or a pane without a control.
    int64_t GetSegmentStart() const;
    int64_t GetSegmentEnd() const;
    void SetSegmentStart(int64_t offset) const;
    void SetSegmentEnd(int64_t offset) const;
    int64_t GetSegmentFirstLine() const;
    int64_t GetSegmentLastLine() const;
    bool IsModified() const;  // safe
    void SetModified(bool modified) const;
    void ClearModified() const { SetModified(false); }
    // Writes the pane's pending edits into the working file; false when that
    // failed (the pane keeps them).
    bool WriteBack() const;
    bool WritePending() const { return WriteBack(); }
    int64_t GetLoadedCharCount() const;
    // Offset after the loaded text, counting its unsaved edits.
    int64_t GetLoadedEndOffset() const;
    int64_t GetDocumentLength() const;
    int64_t OffsetToCharIndex(int64_t offset) const;
    // A range (either order) that meets the loaded text without lying in it.
    bool CrossesLoadedEdge(int64_t a, int64_t b) const;
    bool IsOffsetInLoadedText(int64_t offset) const;
    bool IsHexMode() const;
    int64_t GetLineFromOffset(int64_t offset, bool exact = false) const;
    int64_t GetLineStartForOffset(int64_t offset) const;
    int64_t GetFirstVisibleOffset() const;
    int64_t GetCaretLine() const;
    int64_t GetCaretColumn() const;
    int64_t GetCaretOffset() const;
    void SetCaretOffset(int64_t offset) const;
    bool HasSelection() const;

    // Shows the pane's own segment start again, read afresh.
    void Reload() const;
    // Reads [start, end) of the working file into the pane.
    bool ReadSegment(int64_t start, int64_t end) const;
    // Reloads with a changed length, keeping the caret's line and column.
    void ReloadKeepingPosition() const;
    void ScrollToPosition(int64_t offset, int placement, int reload = 0, int refresh = 0) const;
    void GotoLine(int64_t line, int64_t column = 0) const;
    // Tells the main frame and the control of a length change (nothing for 0).
    void NotifyTextChanged(int64_t offset, int64_t difference, int caret) const;
    void UpdateCaretStatus() const;
    void UpdateAllCaretsStatus() const;

    // Line-bound state after an edit that changed the line count by delta at
    // line: repaint, folding, bookmarks (unless skipped).
    void ShiftLineMarks(int64_t line, bool atLineStart, int64_t delta, bool skipBookmarks = false) const;
    bool RefreshRange(int64_t firstLine, int64_t lastLine) const;
    void RefreshFoldDisplay() const;
    // Moves the segment's first line number (the document also moves the
    // control's laid-out line numbers where it needs to).
    void ShiftFirstLine(int64_t delta) const;
    void ShiftLineNumbers(int64_t delta) const { ShiftFirstLine(delta); }
    // The line numbers of the control's laid-out lines (safe).
    void ShiftCtrlLineNumbers(int64_t delta) const;
    void ShiftBookmarks(int64_t fromLine, int64_t delta) const;
    // Carets, selections and marks at or behind an offset.
    void MoveMarks(int64_t from, int64_t delta) const;
    void LeaveAutoColumnMode() const;
    bool UpdateFoundHighlights() const;
    void CheckFileChanged() const;

    zvTextCtrl* GetTextCtrl() const;  // safe
    zvTextCtrl* GetCtrl() const { return GetTextCtrl(); }
    // The control's pending-update flag (safe).
    int GetCtrlFlag() const;
    void RefreshFolding() const;  // safe
    viewData* GetPaneData() const;
};

inline zvViewPane zvView::GetActivePaneRef() { return zvViewPane(this, m_activePane & 1); }
