// Range replacement: the road by which the view's own operations change
// text (paste, line and word editing, conversions, column mode, templates,
// scripts). The change is recorded in the document's undo history first,
// then made in the pane's loaded text or through the working file, and the
// document's other panes are kept in step.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/Log.h"
#include "zvDoc.h"
#include "zvLCI.h"
#include "zvTextCtrl.h"
#include "zvUndo.h"
#include "zvView.h"

namespace {

// A change whose undo record was made but which could not be carried out
// must not leave that record behind: undoing it would rewrite bytes the
// change never touched.
void DropUndoOfFailedEdit(zvDocument& doc, const UndoMark& mark)
{
    LogStream("zvViewReplace", __LINE__, true) << "an edit failed after it was recorded; its undo entry is dropped";
    doc.DropUndoSince(mark);
}

} // namespace

int64_t zvView::ReplaceTextForPane(int pane, const wchar_t* text, int64_t length, uint8_t undoFlagA,
                                   bool convertTerminators, uint8_t undoFlagB, int64_t from, int64_t to, bool group,
                                   int caret, bool ctrlFlag)
{
    if (pane < 0 || pane > 1) {
        ZV_LOG_ALWAYS << "pane index out of range: " << pane;
        std::abort();
    }
    zvDocument* doc = GetZvDocument();
    if (!doc)
        return 0;
    if (!text || length < 0)
        length = 0;
    const int32_t grouping = group ? 2 : 0;
    if (doc->IsReadOnly())
        return 0;

    // The other panes' pending edits reach the file first; when one of them
    // cannot be written, the change stops here (that pane keeps its edits).
    // The length is taken after that: before it, the file lacks their edits.
    const zvViewPane self(this, pane);
    if (!doc->WritePendingPaneEdits(self))
        return 0;
    const int64_t lengthBefore = GetDocumentLengthForPane(pane);

    // The range, in document offsets.
    if (from == -1 || to == -1) {
        from = GetSelectionStartForPane(pane, caret);
        to = GetSelectionEndForPane(pane, caret);
    } else {
        from = std::min(from, lengthBefore);
        to = std::min(to, lengthBefore);
    }
    const int64_t textStart = doc->GetBOMSize();
    from = std::max(from, textStart);
    to = std::max(to, textStart);
    if (from > to)
        std::swap(from, to);

    std::vector<wchar_t> converted;
    if (convertTerminators && length > 0) {
        const int64_t n = NormalizeLineTerminators(text, length, converted);
        if (n > 0) {
            text = converted.data();
            length = n;
        }
    }

    const zvEditRange range = doc->MakeEditRange(self, from, to);

    LCIEditRecord lineChange;
    MakeLCIEditRecord(lineChange, from, to);
    // Lines the change takes and brings. The other panes and the line index
    // need this count even when no line-bound state asks for it.
    const int64_t lineOfFrom = GetLineFromOffsetForPane(pane, from);
    const int64_t removedLines = from == to ? 0 : GetLineFromOffsetForPane(pane, to) - lineOfFrom;
    const int64_t lineDelta = doc->CountLineEndChars(text, length) - removedLines;

    // The undo entry is made before any text changes: it reads the text
    // that goes.
    const UndoMark undoMark = doc->GetUndoMark();
    if (!doc->Replace(this, UNDO_REPLACE, from, text, length, &lineChange, undoFlagA, undoFlagB, from, to, grouping,
                      caret))
        return 0;

    viewData& data = m_panes[pane];
    zvTextCtrl* ctrl = data.textCtrl;
    const bool inPlace = ctrl && !data.hexMode && IsRangeInLoadedTextForPane(pane, from, to) &&
                         GetLoadedCharCountForPane(pane) + length <= 2 * data.segmentGrowLimit;
    int64_t result = 0;
    if (inPlace) {
        const int64_t fromIndex = OffsetToCharIndexForPane(pane, from);
        const int64_t toIndex = OffsetToCharIndexForPane(pane, to);
        // Room first, so that nothing (bookmarks, folds) moves for a change
        // that then cannot be made.
        const int64_t growth = std::max<int64_t>(length - (toIndex - fromIndex), 0);
        if (length > 0 && ctrl->ReserveText(growth + 100, nullptr) < 0) {
            DropUndoOfFailedEdit(*doc, undoMark);
            return 0;
        }
        AdjustLinesForEdit(pane, from, to, text, length);
        result = ctrl->ReplaceText(text, length, caret, fromIndex, toIndex, ctrlFlag) ? 1 : 0;
        if (!result) {
            DropUndoOfFailedEdit(*doc, undoMark);
            return 0;
        }
        UpdateCaretStatusForPane(pane);
        ScrollToPositionForPane(pane, GetCaretPositionForPane(pane, caret), 5);
        if (!IsSegmentAtFileEndForPane(pane))
            EnsurePageLoadedForPane(pane);
    } else {
        // Panes wholly behind the range keep their text; their offsets move.
        std::vector<zvViewPane> behind;
        for (const zvViewPane& other : doc->GetPaneList(self))
            if (other.GetSegmentStart() > to)
                behind.push_back(other);

        if (WriteRangeForPane(pane, from, to, false, false, false, text, length) == -1) {
            // Reported by the write; the file is as it was.
            DropUndoOfFailedEdit(*doc, undoMark);
            return 0;
        }
        result = 1;
        const int64_t change = GetDocumentLengthForPane(pane) - lengthBefore;
        if (change != 0)
            NotifyTextChangedForPane(pane, true, from, change, caret);
        doc->AdjustOtherPanes(this, pane, from, to, change, lineDelta);
        for (const zvViewPane& other : behind) {
            other.SetSegmentStart(other.GetSegmentStart() + change);
            other.SetSegmentEnd(other.GetSegmentEnd() + change);
            other.MoveMarks(to, change);
        }
        return result;
    }

    const int64_t change = GetDocumentLengthForPane(pane) - lengthBefore;
    if (change != 0)
        NotifyTextChangedForPane(pane, true, from, change, caret);
    // The edit is in the pane's memory only: the line index keeps describing
    // the file (byte offsets unchanged) until the write-back brings the text
    // there; line counts and folds follow now.
    doc->ShiftLineIndex(from, 0, lineOfFrom, lineDelta);
    doc->MirrorEdit(range, text, length, change, lineDelta);
    return result;
}

bool zvView::InsertTextAtSelection(const wxString& text)
{
    if (text.empty())
        return true;
    const std::wstring wide = text.ToStdWstring();
    const int64_t start = GetSelectionStartForPane(m_activePane, 0);
    const int64_t end = GetSelectionEndForPane(m_activePane, 0);
    ReplaceTextForPane(m_activePane, wide.data(), int64_t(wide.size()), 0, false, 0, std::min(start, end),
                       std::max(start, end), false, 0, false);
    return true;
}
