// Adding and removing indents over the selected lines, and the two
// operations under them that also serve line comments: a text put in front
// of every selected line, and a text or white space taken from their starts.
// Both run as one streaming rewrite of the lines, undone in one step.
#include <algorithm>
#include <string>

#include <wx/intl.h>

#include "Generated/zvConfig.h"
#include "util/zvCodePages.h"
#include "zvDoc.h"
#include "zvTextCtrl.h"
#include "zvTextRewrite.h"
#include "zvUndo.h"
#include "zvView.h"
#include "zvViewLineStarts.h"

namespace {

// The most cells an indent command adds at once.
constexpr int64_t kMostIndentWidth = 20000;

// Sets "Column Overstrike" for a while and puts it back.
class OverstrikeOff {
public:
    OverstrikeOff()
    {
        if (zvConfig* config = zvConfig::Get()) {
            m_saved = config->m_ColumnOverstrike;
            config->m_ColumnOverstrike = 0;
        }
    }
    ~OverstrikeOff()
    {
        if (zvConfig* config = zvConfig::Get())
            config->m_ColumnOverstrike = m_saved;
    }

private:
    decltype(zvConfig::m_ColumnOverstrike) m_saved{};
};

// The smallest number of bytes a character takes in the document.
int64_t LeastCharSize(const zvDocument& doc) { return std::max<int64_t>(1, GetEncodingMinCharSize(doc.GetEncoding())); }

} // namespace

bool zvView::GetSelectedLineBlock(int pane, int64_t& blockStart, int64_t& blockEnd)
{
    zvDocument* doc = GetZvDocument();
    if (!doc)
        return false;
    const int64_t s = GetSelectionStartForPane(pane, 0);
    const int64_t e = GetSelectionEndForPane(pane, 0);
    const int64_t length = GetDocumentLengthForPane(pane);
    const int64_t firstLine = GetLineFromOffsetForPane(pane, s);
    // A selection that ends at the start of a line leaves that line out.
    const int64_t lastOffset = e > s ? std::max(s, e - LeastCharSize(*doc)) : s;
    const int64_t lastLine = std::max(firstLine, GetLineFromOffsetForPane(pane, lastOffset));
    blockStart = GetLineOffsetForPane(pane, firstLine);
    if (blockStart < 0)
        blockStart = GetLineStartForOffsetForPane(pane, s);
    blockEnd = GetLineOffsetForPane(pane, lastLine + 1);
    if (blockEnd < 0 || blockEnd <= blockStart)
        blockEnd = length;
    return true;
}

bool zvView::AddIndent(int64_t width)
{
    zvDocument* doc = GetZvDocument();
    if (!doc || doc->IsReadOnly() || IsHexMode())
        return false;
    std::wstring text;
    if (width == -1) {
        if (m_useSpaces)
            text.assign(size_t(std::clamp<int64_t>(m_indentSpaces, 1, kMostIndentWidth)), L' ');
        else
            text = L"\t";
    } else {
        // A count of no cells (or fewer) adds nothing.
        if (width < 1)
            return false;
        text.assign(size_t(std::min(width, kMostIndentWidth)), L' ');
    }
    return InsertAtLineStarts(text.data(), int64_t(text.size()));
}

bool zvView::InsertAtLineStarts(const wchar_t* text, int64_t length)
{
    zvDocument* doc = GetZvDocument();
    const int pane = m_activePane;
    if (!text || length <= 0 || !doc || doc->IsReadOnly() || IsHexModeForPane(pane) || !GetTextCtrl(pane))
        return false;
    if (!doc->WritePendingPaneEdits())
        return false;
    const viewData& d = m_panes[pane & 1];
    const int64_t s = GetSelectionStartForPane(pane, 0);
    const int64_t e = GetSelectionEndForPane(pane, 0);
    const bool selection = e > s;
    const bool caretAtEnd = d.caretPos >= d.anchor;
    const int64_t caret = d.caretPos;
    ScrollToPositionForPane(pane, s, 4);
    const int64_t top = GetFirstVisibleOffsetForPane(pane);
    const int64_t lengthBefore = GetDocumentLengthForPane(pane);
    const int64_t lastOffset = selection ? std::max(s, e - LeastCharSize(*doc)) : s;

    const UndoMark mark = doc->GetUndoMark();
    doc->Replace(this, UNDO_GROUP_OPEN, caret, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
    doc->Replace(this, UNDO_SELECTION, s, nullptr, 0, nullptr, 0, 0, caretAtEnd ? s : e, caretAtEnd ? e : s, 0, 0);
    bool changed = false;
    {
        const OverstrikeOff overstrike;
        changed = RunColumnOperation(ColumnInsert, s, lastOffset, 0, 0, text, length, selection);
    }
    if (!changed) {
        doc->Replace(this, UNDO_GROUP_CLOSE, caret, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
        doc->DropUndoSince(mark);
        return false;
    }
    const int64_t growth = GetDocumentLengthForPane(pane) - lengthBefore;
    if (IsColumnModeForPane(pane) && selection) {
        // The column selection moved right with the text (column engine).
    } else if (selection) {
        if (caretAtEnd)
            SetSelectionForPane(pane, s, e + growth, true, true);
        else
            SetSelectionForPane(pane, s, e + growth, false, true);
    } else {
        const int64_t after = OffsetAfterText(caret, length, text);
        SetSelectionForPane(pane, after, after, true, true);
    }
    const int64_t ns = GetSelectionStartForPane(pane, 0);
    const int64_t ne = GetSelectionEndForPane(pane, 0);
    doc->Replace(this, UNDO_SELECTION, ns, nullptr, 0, nullptr, 0, 0, caretAtEnd ? ns : ne, caretAtEnd ? ne : ns, 0,
                 0);
    doc->Replace(this, UNDO_GROUP_CLOSE, caret, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
    ScrollToPositionForPane(pane, top, 0);
    return true;
}

bool zvView::RemoveIndent(const wchar_t* text, int64_t count, bool indentMode)
{
    zvDocument* doc = GetZvDocument();
    const int pane = m_activePane;
    if (!doc || doc->IsReadOnly() || IsHexModeForPane(pane) || count < 1 || (!indentMode && (!text || !*text)) ||
        !GetTextCtrl(pane))
        return false;
    if (!doc->WritePendingPaneEdits())
        return false;
    const viewData& d = m_panes[pane & 1];
    const int64_t s = GetSelectionStartForPane(pane, 0);
    const int64_t e = GetSelectionEndForPane(pane, 0);
    const bool selection = e > s;
    const bool caretAtEnd = d.caretPos >= d.anchor;
    const int64_t caret = d.caretPos;
    const int64_t top = GetFirstVisibleOffsetForPane(pane);
    int64_t blockStart = 0;
    int64_t blockEnd = 0;
    if (!GetSelectedLineBlock(pane, blockStart, blockEnd))
        return false;
    if (blockEnd <= blockStart)
        return false;
    const int64_t lengthBefore = GetDocumentLengthForPane(pane);

    const int64_t tabWidth = m_tabStops.empty() ? 8 : std::max<int64_t>(1, m_tabStops.front());
    zvlines::LineStartRemove conversion(indentMode ? nullptr : text, count, tabWidth, doc->GetLineTerminator() == 0);
    zvRewriteOptions options;
    options.follow = caret;
    options.caret = caret;
    zvRewriteResult result;

    const UndoMark mark = doc->GetUndoMark();
    doc->Replace(this, UNDO_GROUP_OPEN, caret, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
    doc->Replace(this, UNDO_SELECTION, s, nullptr, 0, nullptr, 0, 0, caretAtEnd ? s : e, caretAtEnd ? e : s, 0, 0);
    const bool ok = RewriteRangeForPane(pane, blockStart, blockEnd, conversion, options, result);
    if (result.failed || (!ok && !result.error.empty())) {
        // What was written stays written, as one undo step.
        wxString message = indentMode ? _("Error removing indents from file") : _("Error removing characters from file");
        if (!result.error.empty())
            message << "\n" << result.error;
        doc->ShowError(message, false);
    }
    if (result.changes <= 0) {
        doc->Replace(this, UNDO_GROUP_CLOSE, caret, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
        doc->DropUndoSince(mark);
        ScrollToPositionForPane(pane, top, 0);
        return false;
    }
    const int64_t change = GetDocumentLengthForPane(pane) - lengthBefore;
    if (selection) {
        if (!IsColumnModeForPane(pane)) {
            const int64_t newEnd = std::max(blockStart, e + change);
            SetSelectionForPane(pane, blockStart, newEnd, caretAtEnd, true);
        }
    } else {
        SetSelectionForPane(pane, blockStart, blockStart, true, true);
    }
    const int64_t ns = GetSelectionStartForPane(pane, 0);
    const int64_t ne = GetSelectionEndForPane(pane, 0);
    doc->Replace(this, UNDO_SELECTION, ns, nullptr, 0, nullptr, 0, 0, caretAtEnd ? ns : ne, caretAtEnd ? ne : ns, 0,
                 0);
    doc->Replace(this, UNDO_GROUP_CLOSE, caret, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
    ScrollToPositionForPane(pane, top, 0);
    return true;
}

// The Add Indents and Remove Indents commands: the dialog, then the edit.
void zvView::RunIndentsCommand(bool remove)
{
    zvDocument* doc = GetZvDocument();
    int64_t count = m_tabStops.empty() ? 8 : m_tabStops.front();
    bool all = false;
    if (doc && !doc->IsReadOnly() && !IsHexMode() && !IsCommandBlocked() && ShowIndentsDialog(remove, count, all)) {
        if (remove)
            RemoveIndent(nullptr, all ? 32767 : count, true);
        else
            AddIndent(count);
    }
    RefocusActivePane();
}

void zvView::OnAddIndents(wxCommandEvent& /*event*/) { RunIndentsCommand(false); }

void zvView::OnRemoveIndents(wxCommandEvent& /*event*/) { RunIndentsCommand(true); }
