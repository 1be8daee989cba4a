// Go To: the caret of the active pane moves to a line and column, a page
// break, a bookmark, a character of the loaded text or, in hex mode, a byte
// offset; from the Go To dialogs or from a script's request.
#include "zvViewGoTo.h"

#include <algorithm>
#include <cwctype>
#include <limits>
#include <vector>

#include <wx/intl.h>

#include "FindReplace/zvFindOptions.h"
#include "Generated/zvConfig.h"
#include "commands/zvCommandIds.h"
#include "zvDoc.h"
#include "zvDocAsker.h"
#include "zvTextCtrl.h"
#include "zvView.h"


namespace {

// Kept for the whole run, shared by all views.
struct GoToState {
    wxString lastHexText;
    int lastMode = 0;
    std::vector<wxString> lineHistory;
    std::vector<wxString> pageBreakHistory;
};

GoToState& State()
{
    static GoToState state;
    return state;
}

// The offset of the n-th page-break character from `from` on (n >= 1), or
// -1 when there are fewer.
int64_t FindNthChar(zvDocument& doc, wchar_t ch, int64_t from, int64_t n)
{
    FindOptions options;
    options.SetFindString(wxString(wxUniChar(ch)));
    options.SetEncoding(doc.GetEncoding());
    options.SetFlag(FindFlags::MatchCase);
    const std::vector<int64_t> noTabs;
    int64_t at = from;
    for (int64_t k = 0; k < n; ++k) {
        const int64_t found = doc.FindForward(at, -1, -1, nullptr, 0, -1, 0, noTabs, true, -1, false, options,
                                              nullptr, nullptr);
        if (found < 0)
            return -1;
        if (k + 1 == n)
            return found;
        at = found + 1;
    }
    return -1;
}

// Page-break characters in [from, to).
int64_t CountCharsBefore(zvDocument& doc, wchar_t ch, int64_t from, int64_t to)
{
    FindOptions options;
    options.SetFindString(wxString(wxUniChar(ch)));
    options.SetEncoding(doc.GetEncoding());
    options.SetFlag(FindFlags::MatchCase);
    const std::vector<int64_t> noTabs;
    int64_t count = 0;
    int64_t at = from;
    while (at < to) {
        const int64_t found = doc.FindForward(at, to, -1, nullptr, 0, -1, 0, noTabs, true, -1, false, options,
                                              nullptr, nullptr);
        if (found < 0 || found >= to)
            break;
        ++count;
        at = found + 1;
    }
    return count;
}

void Remember(std::vector<wxString>& history, const wxString& text)
{
    if (text.empty())
        return;
    history.erase(std::remove(history.begin(), history.end(), text), history.end());
    history.insert(history.begin(), text);
    if (history.size() > 20)
        history.resize(20);
}

} // namespace

int zvView::GetLastGoToMode() { return State().lastMode; }

bool zvView::GoTo(int64_t value, int64_t column, int mode, bool select, bool fromRequest)
{
    GoToState& state = State();
    const int pane = m_activePane;
    zvDocument* doc = GetZvDocument();
    if (!doc || !GetTextCtrl(pane))
        return true;

    if (IsHexModeForPane(pane)) {
        int64_t offset = 0;
        if (fromRequest && mode == 3) {
            offset = value;
        } else {
            wxString text = state.lastHexText;
            if (!ShowHexGoToDialog(text)) {
                RefocusActivePane();
                return true;
            }
            state.lastHexText = text;
            if (fromRequest)
                offset = value;
            else
                offset = zvgoto::ReadNumber(zvgoto::SplitSign(text.ToStdWstring()).text, 0);
        }
        offset = std::max<int64_t>(offset, 0);
        RecordMacroStep(ID_GOTO, 3, offset, 0, false);
        offset = std::min(offset, GetDocumentLengthForPane(pane));
        SetSelectionForPane(pane, offset, offset, true, true);
        ScrollToPositionForPane(pane, offset, 3);
        RefocusActivePane();
        return true;
    }

    // Where the caret is: its line (of the anchor) and its column in characters.
    const int64_t anchor = GetAnchorForPane(pane, 0);
    const int64_t selStart = GetSelectionStartForPane(pane, 0);
    const int64_t caretLine = GetLineFromOffsetForPane(pane, anchor);
    const int64_t lineStart = std::max<int64_t>(GetLineOffsetForPane(pane, caretLine), doc->GetBOMSize());
    int64_t currentColumn = 0;
    if (selStart > lineStart) {
        if (IsRangeInLoadedTextForPane(pane, lineStart, selStart)) {
            currentColumn = OffsetToCharIndexForPane(pane, selStart) - OffsetToCharIndexForPane(pane, lineStart);
        } else if (const int64_t width = GetFixedCharWidth()) {
            currentColumn = (selStart - lineStart) / width;
        } else {
            std::vector<wchar_t> text;
            currentColumn = GetTextRangeForPane(pane, text, lineStart, std::min(selStart, lineStart + (int64_t(1) << 22)));
        }
    }
    currentColumn = std::max<int64_t>(currentColumn, 0);

    zvgoto::SignedText input;
    if (!fromRequest) {
        GoToDialogData data;
        data.mode = state.lastMode;
        data.lineHistory = &state.lineHistory;
        data.pageBreakHistory = &state.pageBreakHistory;
        const std::vector<Bookmark>& bookmarks = GetBookmarkStoreForPane(pane).bookmarks;
        for (size_t i = 0; i < bookmarks.size(); ++i)
            data.bookmarkLabels.push_back(GetBookmarkLabel(int(i), bookmarks[i].line));
        if (!ShowGoToDialog(data)) {
            RefocusActivePane();
            return true;
        }
        select = data.shiftOnly;
        input = zvgoto::SplitSign(data.text.ToStdWstring());
        mode = data.mode;
        state.lastMode = mode;
        if (mode == 2)
            Remember(state.pageBreakHistory, data.text);
        else if (mode == 0)
            Remember(state.lineHistory, data.text);
        if (mode == 1) {
            // The label chosen, compared exactly.
            int index = -1;
            for (size_t i = 0; i < data.bookmarkLabels.size(); ++i)
                if (data.bookmarkLabels[i] == data.text) {
                    index = int(i);
                    break;
                }
            if (index >= 0) {
                RecordMacroStep(ID_GOTO_BOOKMARK, 1, index, 0, select);
                GotoBookmark(true, index, select);
            }
            RefocusActivePane();
            return true;
        }
    } else {
        state.lastMode = mode;
    }

    if (mode == 2) {
        const int64_t n = fromRequest ? value : zvgoto::ReadNumber(input.text, 0);
        if (!doc->WritePendingPaneEdits()) {
            RefocusActivePane();
            return true;
        }
        const zvConfig* config = zvConfig::Get();
        const wchar_t breakChar = config ? wchar_t(config->m_PageBreakChar) : wchar_t(0x0c);
        const int64_t caret = GetCaretPositionForPane(pane, 0);
        int64_t w = n;
        if (!fromRequest && input.relative) {
            const int64_t k = CountCharsBefore(*doc, breakChar, doc->GetBOMSize(), caret);
            w = std::max<int64_t>(0, input.forward ? zvgoto::AddClamped(k, n) : zvgoto::SubClamped(k, n));
        }
        w = std::max<int64_t>(w, 0);
        RecordMacroStep(ID_GOTO, 2, n, 0, select);
        const int64_t target = w > 0 ? FindNthChar(*doc, breakChar, doc->GetBOMSize(), w) : doc->GetBOMSize();
        if (target < 0) {
            zvDocument::GetAsker().Message(wxGetTranslation("Page break ") + wxString::Format("%lld", (long long)n) +
                                               wxGetTranslation(" not found "),
                                           _("Zavrine"), wxOK | wxICON_ERROR);
            return false;
        }
        SetSelectionForPane(pane, select ? caret : target, target, true, true);
        ScrollToPositionForPane(pane, target, 3);
        RefocusActivePane();
        return true;
    }

    if (mode == 1) {
        if (value >= 0 && value <= std::numeric_limits<int>::max()) {
            RecordMacroStep(ID_GOTO_BOOKMARK, 1, value, 0, select);
            GotoBookmark(true, int(value), select);
        }
        RefocusActivePane();
        return true;
    }

    if (mode == 4) {
        // A character of the loaded text, counted from 1.
        const int64_t loaded = GetLoadedCharCountForPane(pane);
        const int64_t index = std::clamp<int64_t>(zvgoto::SubClamped(value, 1), 0, loaded);
        const int64_t offset = CharIndexToOffsetForPane(pane, index);
        if (offset >= 0) {
            SetSelectionForPane(pane, offset, offset, true, true);
            ScrollToPositionForPane(pane, offset, 3);
        }
        RefocusActivePane();
        return true;
    }

    int64_t line = 1;
    int64_t targetColumn = 0;
    if (fromRequest) {
        line = std::max<int64_t>(value, 1);
        targetColumn = std::max<int64_t>(zvgoto::SubClamped(column, 1), 0);
    } else {
        const zvgoto::LineColumn target = zvgoto::ParseLineColumn(input, caretLine + 1, currentColumn);
        line = target.line;
        targetColumn = target.column;
    }
    RecordMacroStep(ID_GOTO, state.lastMode, line, targetColumn, select);
    GotoLineForPane(pane, line - 1, targetColumn, false, select, true);
    RefocusActivePane();
    return true;
}
