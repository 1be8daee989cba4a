// The caret status of a pane: after every caret move or edit the view takes
// the caret's selection from the control, works out the line, the column and
// the status text ("Ln 1, Col 1"; "Pos: ffH, 255" in hex mode), the language
// in force at the caret, and lets the main frame's panels and status bar
// follow. Also the position labels of bookmarks.
#include "zvView.h"

#include <wx/intl.h>

#include <algorithm>

#include "FunctionList/zvFunctionListWindow.h"
#include "Generated/zvConfig.h"
#include "main.h"
#include "viewers/JSONManager.h"
#include "zvDoc.h"
#include "zvTextCtrl.h"

bool zvView::UpdateCaretStatusForPane(int pane, int caret)
{
    pane &= 1;
    viewData& data = m_panes[pane];
    if (data.updateHeld)
        return true;
    if (data.textCtrl) {
        int64_t start = 0;
        int64_t end = 0;
        // The control answers whether the caret stands at the selection's end.
        const bool caretAtEnd = GetCtrlCaretIndicesForPane(pane, start, end, caret, false, false) != 0;
        SetSelectionByIndexForPane(pane, start, end, caretAtEnd, caret);
    }
    UpdateCaretStatusTextForPane(pane);
    UpdateVerticalScrollbarForPane(pane);
    return true;
}

bool zvView::UpdateCaretStatusTextForPane(int pane)
{
    pane &= 1;
    viewData& data = m_panes[pane];
    zvTextCtrl* ctrl = data.textCtrl;
    zvMain* frame = GetMainFrame();
    zvDocument* doc = GetZvDocument();
    const bool hex = data.hexMode != 0;
    if (ctrl) {
        const int64_t line = ctrl->DocumentLineOf(-1);
        const int64_t oldLine = data.currentLine;
        data.currentLine = line;
        const Caret& main = ctrl->GetMainCaret();
        data.columnSelStart = main.colSelStart;
        data.columnSelEnd = main.colSelEnd;
        // Counted in the logical line, virtual space beyond its end included.
        data.currentColumn = ctrl->CaretColumnInLine(0) + std::max<int32_t>(main.virtualColumns, 0);
        if (hex) {
            const long long offset = static_cast<long long>(std::max<int64_t>(data.caretPos, 0));
            data.paneText = _("Pos: ") + wxString::Format("%llx", static_cast<unsigned long long>(offset)) +
                            _("H, ") + wxString::Format("%lld", offset);
        } else {
            data.paneText = _("Ln ") + wxString::Format("%lld", static_cast<long long>(line + 1)) + ", " +
                            _("Col ") + wxString::Format("%lld", static_cast<long long>(data.currentColumn + 1));
        }
        if (frame && !hex) {
            if (line != oldLine) {
                if (zvFunctionListWindow* list = frame->GetFunctionListWindow())
                    list->UpdateCurrentEntry(this, line);
            }
            frame->SelectBookmarkInList(doc, line + 1);
        }
    }
    if (ctrl && IsOffsetInLoadedTextForPane(pane, data.caretPos))
        m_languageIndex = ctrl->GetLanguageAt(-1);
    if (frame) {
        JSONManager* json = frame->GetJsonManager();
        if (json && doc && frame->IsJsonManagerShown() && !json->IsBusy())
            json->SelectNodeAtOffset(doc, data.caretPos);
        frame->UpdateStatusBar(this);
    }
    return true;
}

wxString zvView::FormatLinePosition(const wxString& label, int64_t line)
{
    wxString text = label;
    if (!text.empty())
        text += ", ";
    // Wider numbers are written whole.
    text += _("Ln ") + wxString::Format("%6lld", static_cast<long long>(line + 1));
    return text;
}

wxString zvView::GetBookmarkLabel(int index, int64_t line)
{
    bool independent = false;
    bool columns = false;
    if (const zvConfig* config = zvConfig::Get()) {
        independent = config->m_IndepentdentBookmarks;
        columns = config->m_BookmarkColumns;
    }
    // The bookmarks serving the active pane: its own with independent
    // bookmarks, else the first pane's, which both panes share.
    const std::vector<Bookmark>& bookmarks = m_panes[independent ? (m_activePane & 1) : 0].bookmarks;
    const bool named = index >= 0 && static_cast<size_t>(index) < bookmarks.size();
    const wxString name = named ? bookmarks[static_cast<size_t>(index)].name : wxString();
    if (index >= 0 && !bookmarks.empty())
        line = named ? bookmarks[static_cast<size_t>(index)].line : 0;
    line = std::max<int64_t>(line, 0);
    wxString label = FormatLinePosition(name, line);
    if (columns) {
        for (const Bookmark& mark : bookmarks) {
            if (mark.line == line)
                label += ", " + _("Col ") + wxString::Format("%5d", static_cast<int>(mark.column));
        }
    }
    return label;
}
