// The view's command table: every editing, navigation, selection and
// conversion command of a document window ends in one of these handlers.
// Most rows only apply their guards, record a macro step and call one view
// operation; those rows are described by the row list below and share one
// handler.
#include "zvView.h"

#include <wx/filename.h>
#include <wx/utils.h>

#include <algorithm>

#include "Generated/zvConfig.h"
#include "commands/zvCommandIds.h"
#include "zvDoc.h"
#include "zvTextCtrl.h"

namespace {

constexpr unsigned C = zvView::kGuardPending;
constexpr unsigned F = zvView::kGuardFocus;
constexpr unsigned R = zvView::kGuardReadOnly;
constexpr unsigned H = zvView::kGuardHex;
constexpr unsigned K = zvView::kGuardRefocus;

// Macro column: none, the row's own id, or a named id.
constexpr int kNoStep = 0;
constexpr int kSameId = -1;

// Key codes of the toolkit that the key rows hand to the key dispatcher.
constexpr int kKeyBackspace = 8;
constexpr int kKeyDelete = 127;
constexpr int kKeyLeft = 314;
constexpr int kKeyUp = 315;
constexpr int kKeyRight = 316;
constexpr int kKeyDown = 317;
constexpr int kKeyPageUp = 366;
constexpr int kKeyPageDown = 367;
// The key dispatcher's modifier bit for Shift (Control 1, Shift 2, Alt 4).
constexpr int kModShift = 2;

struct CommandRow {
    int id;
    unsigned guards;
    int macroId;
    int64_t p1;
    int64_t p2;
    void (*run)(zvView& view);
};

void CopyPathToClipboard(zvView& view)
{
    zvDocument* doc = view.GetZvDocument();
    if (!doc)
        return;
    const wxString path = doc->GetFilename();
    if (path.empty())
        return;
    const std::wstring text = path.ToStdWstring();
    view.CopyTextToClipboard(text.data(), int64_t(text.size()), false);
}

void UndoStep(zvView& view, bool undo)
{
    if (zvDocument* doc = view.GetZvDocument())
        doc->UndoOrRedo(&view, undo);
}

void RemoveLastCaret(zvView& view)
{
    zvTextCtrl* ctrl = view.GetActiveTextCtrl();
    if (!ctrl || ctrl->CaretCount() < 2)
        return;
    // The control keeps its carets in the order they were added.
    view.RemoveCaret(int(ctrl->CaretCount() - 1));
}

// The rows that only guard, record and call one operation, by id.
const CommandRow kRows[] = {
    {ID_SELECT_WORD, K, kSameId, 0, 0, [](zvView& v) { v.SelectWord(); }},
    {ID_SELECT_ALL, F | K, ID_SELECT_ALL, 0, 0, [](zvView& v) { v.SelectAll(); }},
    {wxID_SELECTALL, F | K, ID_SELECT_ALL, 0, 0, [](zvView& v) { v.SelectAll(); }},
    {ID_SELECT_LINE, K, kSameId, 0, 0, [](zvView& v) { v.SelectLine(); }},
    {wxID_COPY, F | K, ID_EDIT_COPY, 0, 0, [](zvView& v) { v.Copy(false); }},
    {wxID_PASTE, C | F | R | K, ID_EDIT_PASTE, 0, 0, [](zvView& v) { v.Paste(); }},
    {wxID_CUT, F | R | K, ID_EDIT_CUT, 0, 0, [](zvView& v) { v.Cut(false); }},
    {ID_PATH_TO_CLIPBOARD, K, kSameId, 0, 0, CopyPathToClipboard},
    {ID_EDIT_COPYAPPEND, F | K, kSameId, 0, 0, [](zvView& v) { v.Copy(true); }},
    {ID_EDIT_CUTAPPEND, F | R | K, kSameId, 0, 0, [](zvView& v) { v.Cut(true); }},
    {ID_EDIT_PASTECOPY, F | R | K, kSameId, 0, 0, [](zvView& v) { v.PasteClipboard(true); }},
    {ID_EDIT_UNDO, C | F | K, kNoStep, 0, 0, [](zvView& v) { UndoStep(v, true); }},
    {ID_EDIT_REDO, C | F | K, kNoStep, 0, 0, [](zvView& v) { UndoStep(v, false); }},
    {ID_GOTO, 0, kNoStep, 0, 0, [](zvView& v) { v.GoTo(1, 1, zvView::GetLastGoToMode(), false, false); }},
    {ID_SET_BOOKMARK, K, kSameId, 0, 0,
     [](zvView& v) {
         v.ToggleBookmark(-1);
         v.RefreshBookmarkPanel();
     }},
    {ID_GOTO_BOOKMARK, K, ID_GOTO_BOOKMARK, 1, 0, [](zvView& v) { v.GotoBookmark(true, -1, false); }},
    {ID_GOTO_BOOKMARK_SELECT, K, ID_GOTO_BOOKMARK, 1, 1, [](zvView& v) { v.GotoBookmark(true, -1, true); }},
    {ID_GOTO_PREVBOOKMARK, K, ID_GOTO_BOOKMARK, 0, 0, [](zvView& v) { v.GotoBookmark(false, -1, false); }},
    {ID_GOTO_PREVBOOKMARK_SELECT, K, ID_GOTO_BOOKMARK, 0, 1, [](zvView& v) { v.GotoBookmark(false, -1, true); }},
    {ID_RESET_BOOKMARK, K, kSameId, 0, 0,
     [](zvView& v) {
         v.ClearBookmarks();
         v.RefreshBookmarkPanel();
     }},
    {ID_COLLAPSE_ALL, K, kSameId, 0, 0, [](zvView& v) { v.CollapseAll(); }},
    {ID_EXPAND_ALL, K, kSameId, 0, 0, [](zvView& v) { v.ExpandAll(); }},
    {ID_WORD_WRAP, K, kSameId, 0, 0, [](zvView& v) { v.SetWordWrap(!v.IsWordWrap()); }},
    {ID_DELETE_LINE, R | H | K, kSameId, 0, 0, [](zvView& v) { v.DeleteLine(); }},
    {ID_DELETE_TO_STARTOFLINE, R | H | K, kSameId, 0, 0, [](zvView& v) { v.DeleteToStartOfLine(); }},
    {ID_DELETE_TO_ENDOFLINE, R | H | K, kSameId, 0, 0, [](zvView& v) { v.DeleteToEndOfLine(); }},
    {ID_MOVE_LINE_UP, R | H | K, kSameId, 0, 0, [](zvView& v) { v.MoveLineUp(); }},
    {ID_MOVE_LINE_DOWN, R | H | K, kSameId, 0, 0, [](zvView& v) { v.MoveLineDown(); }},
    {ID_DUPLICATE_LINE, R | H | K, kSameId, 0, 0, [](zvView& v) { v.DuplicateLine(); }},
    {ID_INSERTLINE, R | H, kSameId, 0, 0, [](zvView& v) { v.InsertLine(); }},
    {ID_TABS_TO_SPACES, R | H | K, kSameId, 0, 0, [](zvView& v) { v.TabsToSpaces(); }},
    {ID_SPACES_TO_TABS, R | H | K, kSameId, 0, 0, [](zvView& v) { v.SpacesToTabs(); }},
    {ID_SPACES_TO_TABS_ALL, R | H | K, kSameId, 0, 0, [](zvView& v) { v.SpacesToTabsAll(); }},
    {ID_TRIM_SPACES, R | H | K, kSameId, 0, 0, [](zvView& v) { v.TrimTrailingSpaces(); }},
    {ID_TOUPPER, R | H | K, kSameId, 0, 0, [](zvView& v) { v.ToUpper(); }},
    {ID_TOLOWER, R | H | K, kSameId, 0, 0, [](zvView& v) { v.ToLower(); }},
    {ID_CAPITALIZE, R | H | K, kSameId, 0, 0, [](zvView& v) { v.Capitalize(); }},
    {ID_INVERTCASE, R | H | K, kSameId, 0, 0, [](zvView& v) { v.InvertCase(); }},
    {ID_TOP_OF_FILE, 0, kSameId, 0, 0, [](zvView& v) { v.MoveToTop(false); }},
    {ID_TOP_OF_FILE_SELECT, 0, kSameId, 0, 0, [](zvView& v) { v.MoveToTop(true); }},
    {ID_END_OF_FILE, 0, kSameId, 0, 0, [](zvView& v) { v.MoveToBottom(false); }},
    {ID_END_OF_FILE_SELECT, 0, kSameId, 0, 0, [](zvView& v) { v.MoveToBottom(true); }},
    {ID_START_OF_LINE, 0, kSameId, 0, 0, [](zvView& v) { v.MoveToLineStart(false); }},
    {ID_START_OF_LINE_SELECT, 0, kSameId, 0, 0, [](zvView& v) { v.MoveToLineStart(true); }},
    {ID_END_OF_LINE, 0, kSameId, 0, 0, [](zvView& v) { v.MoveToLineEnd(false); }},
    {ID_END_OF_LINE_SELECT, 0, kSameId, 0, 0, [](zvView& v) { v.MoveToLineEnd(true); }},
    {ID_WORD_RIGHT, 0, kSameId, 0, 0, [](zvView& v) { v.MoveWordRight(false); }},
    {ID_WORD_RIGHT_SELECT, 0, kSameId, 0, 0, [](zvView& v) { v.MoveWordRight(true); }},
    {ID_WORD_LEFT, 0, kSameId, 0, 0, [](zvView& v) { v.MoveWordLeft(false); }},
    {ID_WORD_LEFT_SELECT, 0, kSameId, 0, 0, [](zvView& v) { v.MoveWordLeft(true); }},
    {ID_PREV_WORD_END, 0, kSameId, 0, 0, [](zvView& v) { v.MoveToPrevWordEnd(false); }},
    {ID_PREV_WORD_END_SELECT, 0, kSameId, 0, 0, [](zvView& v) { v.MoveToPrevWordEnd(true); }},
    {ID_NEXT_WORD_END, 0, kSameId, 0, 0, [](zvView& v) { v.MoveToNextWordEnd(false); }},
    {ID_NEXT_WORD_END_SELECT, 0, kSameId, 0, 0, [](zvView& v) { v.MoveToNextWordEnd(true); }},
    {ID_LINE_TO_TOP, 0, kSameId, 0, 0, [](zvView& v) { v.LineToTopOfWindow(); }},
    {ID_LINE_TO_CENTER, 0, kSameId, 0, 0, [](zvView& v) { v.LineToCenterOfWindow(); }},
    {ID_LINE_TO_BOTTOM, 0, kSameId, 0, 0, [](zvView& v) { v.LineToBottomOfWindow(); }},
    {ID_TOP_OF_WINDOW, 0, kSameId, 0, 0, [](zvView& v) { v.JumpToTopOfWindow(); }},
    {ID_BOTTOM_OF_WINDOW, 0, kSameId, 0, 0, [](zvView& v) { v.JumpToBottomOfWindow(); }},
    {ID_SCROLL_TOP_OF_FILE, 0, kSameId, 0, 0, [](zvView& v) { v.Scroll(ID_SCROLL_TOP_OF_FILE); }},
    {ID_SCROLL_END_OF_FILE, 0, kSameId, 0, 0, [](zvView& v) { v.Scroll(ID_SCROLL_END_OF_FILE); }},
    {ID_SCROLL_UP_LINE, 0, kSameId, 0, 0, [](zvView& v) { v.Scroll(ID_SCROLL_UP_LINE); }},
    {ID_SCROLL_DOWN_LINE, 0, kSameId, 0, 0, [](zvView& v) { v.Scroll(ID_SCROLL_DOWN_LINE); }},
    {ID_SCROLL_UP_PAGE, 0, kSameId, 0, 0, [](zvView& v) { v.Scroll(ID_SCROLL_UP_PAGE); }},
    {ID_SCROLL_DOWN_PAGE, 0, kSameId, 0, 0, [](zvView& v) { v.Scroll(ID_SCROLL_DOWN_PAGE); }},
    {ID_DEL_WORD_RIGHT, R | H, kSameId, 0, 0, [](zvView& v) { v.DeleteWord(true); }},
    {ID_DEL_WORD_LEFT, R | H, kSameId, 0, 0, [](zvView& v) { v.DeleteWord(false); }},
    {ID_NEXT_PARAGRAPH, 0, kSameId, 0, 0, [](zvView& v) { v.MoveParagraph(true); }},
    {ID_PREVIOUS_PARAGRAPH, 0, kSameId, 0, 0, [](zvView& v) { v.MoveParagraph(false); }},
    {ID_ADD_COMMENT, R | H | K, kSameId, 0, 0, [](zvView& v) { v.AddLineComment(); }},
    {ID_REMOVE_COMMENT, R | H | K, kSameId, 0, 0, [](zvView& v) { v.RemoveLineComment(); }},
    {ID_NEXT_LINE, 0, kSameId, 0, 0, [](zvView& v) { v.NextLine(false); }},
    {ID_NEXT_LINE_SELECT, 0, kSameId, 0, 0, [](zvView& v) { v.NextLine(true); }},
    {ID_PREV_LINE, 0, kSameId, 0, 0, [](zvView& v) { v.PrevLine(false); }},
    {ID_PREV_LINE_SELECT, 0, kSameId, 0, 0, [](zvView& v) { v.PrevLine(true); }},
    {ID_RETURN_TO_WRAP, R | H | K, kSameId, 0, 0, [](zvView& v) { v.ReturnToWrap(); }},
    {ID_HIGHLIGHT_ALL, K, kNoStep, 0, 0,
     [](zvView& v) {
         // A second Highlight All takes the marks away again.
         if (v.GetActivePaneData().showsFound)
             v.UpdateFoundHighlights(true);
         else
             v.HighlightAll(false);
     }},
    {ID_DELETEALL_BOOKMARK, R | H, kSameId, 0, 0,
     [](zvView& v) {
         v.DeleteAllBookmarkedLines();
         v.RefreshBookmarkPanel();
     }},
    {ID_EDIT_BOOKMARK, 0, kNoStep, 0, 0,
     [](zvView& v) {
         v.OnEditBookmarks();
         v.RemarkBookmarksForPane(v.GetActivePane(), true);
         v.RefreshBookmarkPanel();
     }},
    {ID_EDIT_REINDENTFILE, K, kSameId, 0, 0, [](zvView& v) { v.ReindentSelection(true); }},
    {ID_XML_CONVERTTOLINES, K, kNoStep, 0, 0, [](zvView& v) { v.ConvertXmlToLines(); }},
    {ID_REMOVE_LAST_CARET, 0, kNoStep, 0, 0, RemoveLastCaret},
    {ID_REMOVE_ALL_CARETS, 0, kNoStep, 0, 0, [](zvView& v) { v.RemoveExtraCarets(); }},
};

const CommandRow* FindRow(int id)
{
    for (const CommandRow& row : kRows)
        if (row.id == id)
            return &row;
    return nullptr;
}

// Commands that work on the document alone and run without a pane control.
bool NeedsControl(int id) { return id != ID_EDIT_UNDO && id != ID_EDIT_REDO; }

bool ReadSettingFlag(const char* key, const char* def)
{
    const wxString value = zvConfig::Get()->ReadValue("Settings", key, def, false);
    return value.IsSameAs("true", false) || value == "1";
}

// The event types of the pane controls' and the document window's own
// events, as references the static table can hold before they are made.
const wxEventType& InsertTextEventType()
{
    static const wxEventType type = zvTextCtrl::GetInsertTextEventType();
    return type;
}

}  // namespace

// ---- guards ---------------------------------------------------------------------------------

bool zvView::IsCommandFocusWindow(const wxWindow* window)
{
    if (!window)
        return false;
    if (dynamic_cast<const zvTextCtrl*>(window) || dynamic_cast<const zvTextCtrlOverlay*>(window))
        return true;
    // Looked up by name: the editing core does not link the docking library.
    static const wxClassInfo* toolBar = wxClassInfo::FindClass("wxAuiToolBar");
    return toolBar && window->IsKindOf(toolBar);
}

bool zvView::IsShiftKeyDown() { return wxGetKeyState(WXK_SHIFT); }

void zvView::RefocusActivePane()
{
    if (zvTextCtrl* ctrl = GetActiveTextCtrl())
        ctrl->SetFocus();
}

bool zvView::PassCommandGuards(wxCommandEvent& event, unsigned guards)
{
    if (guards & kGuardPending) {
        if (WithdrawDeferredTemplate() || IsFieldModeActive())
            return false;
    }
    if (guards & kGuardFocus) {
        if (!IsCommandFocusWindow(wxWindow::FindFocus())) {
            // The focused window (a field of a panel or dialog) or the main
            // frame gets the command instead.
            event.Skip();
            return false;
        }
    }
    if (guards & kGuardReadOnly) {
        zvDocument* doc = GetZvDocument();
        if (!doc || doc->IsReadOnly()) {
            if (guards & kGuardRefocus)
                RefocusActivePane();
            return false;
        }
    }
    if ((guards & kGuardHex) && IsHexMode()) {
        if (guards & kGuardRefocus)
            RefocusActivePane();
        return false;
    }
    return true;
}

// ---- handlers -------------------------------------------------------------------------------

void zvView::OnViewCommand(wxCommandEvent& event)
{
    const int id = event.GetId();
    const CommandRow* row = FindRow(id);
    if (!row) {
        event.Skip();
        return;
    }
    if (NeedsControl(id) && !GetActiveTextCtrl()) {
        // Without a control there is nothing to act on; a focus-guarded
        // command still belongs to whoever has the focus.
        if (row->guards & kGuardFocus)
            event.Skip();
        return;
    }
    if (!PassCommandGuards(event, row->guards))
        return;
    if (row->macroId != kNoStep)
        RecordMacroStep(row->macroId == kSameId ? id : row->macroId, row->p1, row->p2, 0, false);
    row->run(*this);
    if (row->guards & kGuardRefocus)
        RefocusActivePane();
}

void zvView::OnKeyCommand(wxCommandEvent& event)
{
    int key = 0;
    bool liveShift = true;
    switch (event.GetId()) {
    case ID_UP_ARROW: key = kKeyUp; break;
    case ID_DOWN_ARROW: key = kKeyDown; break;
    case ID_LEFT_ARROW: key = kKeyLeft; break;
    case ID_RIGHT_ARROW: key = kKeyRight; break;
    case ID_PAGE_UP: key = kKeyPageUp; break;
    case ID_PAGE_DOWN: key = kKeyPageDown; break;
    case ID_BACKSPACE:
        key = kKeyBackspace;
        liveShift = false;
        break;
    case ID_DELETE:
        key = kKeyDelete;
        liveShift = false;
        break;
    default: event.Skip(); return;
    }
    if (!GetActiveTextCtrl())
        return;
    // Shift as held now, not as the event says: a key binding of Shift+Up
    // to this command then extends the selection. The dispatcher records
    // the key itself.
    DoKeyAction(key, liveShift && IsShiftKeyDown() ? kModShift : 0);
}

void zvView::OnHideLinesCommand(wxCommandEvent& event)
{
    if (!GetActiveTextCtrl())
        return;
    if (!PassCommandGuards(event, K))
        return;
    zvDocument* doc = GetZvDocument();
    const bool allowed = doc && (doc->HasValidLanguage() ? ReadSettingFlag("Show Hide Fold Lines", "true")
                                                         : ReadSettingFlag("Show Hide All Files", "true"));
    if (allowed) {
        RecordMacroStep(ID_HIDE_LINES, 0, 0, 0, false);
        OnHideLines();
    }
    RefocusActivePane();
}

void zvView::OnReformatCommand(wxCommandEvent& event)
{
    int alignment = -1;
    switch (event.GetId()) {
    case ID_EDIT_REFORMAT_LEFT: alignment = 0; break;
    case ID_EDIT_REFORMAT_RIGHT: alignment = 2; break;
    case ID_EDIT_REFORMAT_CENTER: alignment = 1; break;
    case ID_EDIT_REFORMAT_FILL: alignment = 3; break;
    case ID_EDIT_REFORMAT: break;
    default: event.Skip(); return;
    }
    if (!GetActiveTextCtrl())
        return;
    if (alignment >= 0)
        zvConfig::Get()->WriteValue("ReformattingOptions", "AlignmentValue", wxString::Format("%d", alignment),
                                    false);
    ReformatParagraphs();
    if (event.GetId() == ID_EDIT_REFORMAT)
        RefocusActivePane();
}

void zvView::OnReadOnlyCommand(wxCommandEvent& /*event*/)
{
    ToggleReadOnly();
    RefocusActivePane();
}

// ---- the table ------------------------------------------------------------------------------

// clang-format off
wxBEGIN_EVENT_TABLE(zvView, wxView)
    EVT_MENU(ID_READONLY, zvView::OnReadOnlyCommand)
    EVT_MENU(ID_FILE_RENAME, zvView::OnRenameFile)
    EVT_MENU(ID_SET_SELECTION, zvView::OnSetSelection)
    EVT_MENU(ID_SELECT_WORD, zvView::OnViewCommand)
    EVT_MENU(ID_SELECT_ALL, zvView::OnViewCommand)
    EVT_MENU(wxID_SELECTALL, zvView::OnViewCommand)
    EVT_MENU(ID_SELECT_LINE, zvView::OnViewCommand)
    EVT_MENU(ID_ADD_INDENTS, zvView::OnAddIndents)
    EVT_MENU(ID_REMOVE_INDENTS, zvView::OnRemoveIndents)
    EVT_MENU(wxID_COPY, zvView::OnViewCommand)
    EVT_MENU(wxID_PASTE, zvView::OnViewCommand)
    EVT_MENU(wxID_CUT, zvView::OnViewCommand)
    EVT_MENU(ID_PATH_TO_CLIPBOARD, zvView::OnViewCommand)
    EVT_MENU(ID_EDIT_COPYAPPEND, zvView::OnViewCommand)
    EVT_MENU(ID_EDIT_CUTAPPEND, zvView::OnViewCommand)
    EVT_MENU(ID_EDIT_PASTECOPY, zvView::OnViewCommand)
    EVT_MENU(ID_EDIT_UNDO, zvView::OnViewCommand)
    EVT_MENU(ID_EDIT_REDO, zvView::OnViewCommand)
    EVT_MENU(ID_HEX_EDIT, zvView::OnHexEdit)
    EVT_MENU(ID_HEX_INSERT, zvView::OnHexInsert)
    EVT_MENU(ID_HEX_COPY, zvView::OnHexCopy)
    EVT_MENU(ID_COLUMN_MODE, zvView::OnColumnMode)
    EVT_MENU(ID_COLUMN_INSERT, zvView::OnColumnInsert)
    EVT_MENU(ID_COLUMN_DELETE, zvView::OnColumnDelete)
    EVT_MENU(ID_COLUMN_CUT, zvView::OnColumnCut)
    EVT_MENU(ID_COLUMN_NUMBER, zvView::OnColumnNumber)
    EVT_MENU(ID_SUMCOLUMNS, zvView::OnSumColumns)
    EVT_MENU(ID_CONVERT_TO_FIXEDCOLUMN, zvView::OnConvertToFixedColumn)
    EVT_MENU(ID_CONVERT_FROM_FIXEDCOLUMN, zvView::OnConvertFromFixedColumn)
    EVT_MENU(ID_COLUMN_RIGHTJUSTIFY, zvView::OnColumnRightJustify)
    EVT_MENU(ID_COLUMN_CENTERJUSTIFY, zvView::OnColumnCenterJustify)
    EVT_MENU(ID_COLUMN_LEFTJUSTIFY, zvView::OnColumnLeftJustify)
    EVT_MENU(ID_GOTO, zvView::OnViewCommand)
    EVT_MENU(ID_SET_BOOKMARK, zvView::OnViewCommand)
    EVT_MENU(ID_GOTO_BOOKMARK, zvView::OnViewCommand)
    EVT_MENU(ID_GOTO_BOOKMARK_SELECT, zvView::OnViewCommand)
    EVT_MENU(ID_GOTO_PREVBOOKMARK, zvView::OnViewCommand)
    EVT_MENU(ID_GOTO_PREVBOOKMARK_SELECT, zvView::OnViewCommand)
    EVT_MENU(ID_RESET_BOOKMARK, zvView::OnViewCommand)
    EVT_MENU(ID_HIDE_LINES, zvView::OnHideLinesCommand)
    EVT_MENU(ID_COLLAPSE_ALL, zvView::OnViewCommand)
    EVT_MENU(ID_EXPAND_ALL, zvView::OnViewCommand)
    EVT_MENU(ID_MATCHBRACE, zvView::OnMatchBrace)
    EVT_MENU(ID_GOTO_BRACE, zvView::OnGotoBrace)
    EVT_MENU(ID_GOTO_BRACE_SELECT, zvView::OnGotoBrace)
    EVT_MENU(ID_WORD_WRAP, zvView::OnViewCommand)
    EVT_MENU(wxID_REVERT, zvView::OnRevert)
    EVT_MENU(ID_DELETE, zvView::OnKeyCommand)
    EVT_MENU(ID_DELETE_LINE, zvView::OnViewCommand)
    EVT_MENU(ID_DELETE_TO_STARTOFLINE, zvView::OnViewCommand)
    EVT_MENU(ID_DELETE_TO_ENDOFLINE, zvView::OnViewCommand)
    EVT_MENU(ID_MOVE_LINE_UP, zvView::OnViewCommand)
    EVT_MENU(ID_MOVE_LINE_DOWN, zvView::OnViewCommand)
    EVT_MENU(ID_DUPLICATE_LINE, zvView::OnViewCommand)
    EVT_MENU(ID_INSERTLINE, zvView::OnViewCommand)
    EVT_MENU(ID_TABS_TO_SPACES, zvView::OnViewCommand)
    EVT_MENU(ID_SPACES_TO_TABS, zvView::OnViewCommand)
    EVT_MENU(ID_SPACES_TO_TABS_ALL, zvView::OnViewCommand)
    EVT_MENU(ID_TRIM_SPACES, zvView::OnViewCommand)
    EVT_MENU(ID_TOUPPER, zvView::OnViewCommand)
    EVT_MENU(ID_TOLOWER, zvView::OnViewCommand)
    EVT_MENU(ID_CAPITALIZE, zvView::OnViewCommand)
    EVT_MENU(ID_INVERTCASE, zvView::OnViewCommand)
    EVT_MENU(ID_TOP_OF_FILE, zvView::OnViewCommand)
    EVT_MENU(ID_TOP_OF_FILE_SELECT, zvView::OnViewCommand)
    EVT_MENU(ID_END_OF_FILE, zvView::OnViewCommand)
    EVT_MENU(ID_END_OF_FILE_SELECT, zvView::OnViewCommand)
    EVT_MENU(ID_START_OF_LINE, zvView::OnViewCommand)
    EVT_MENU(ID_START_OF_LINE_SELECT, zvView::OnViewCommand)
    EVT_MENU(ID_END_OF_LINE, zvView::OnViewCommand)
    EVT_MENU(ID_END_OF_LINE_SELECT, zvView::OnViewCommand)
    EVT_MENU(ID_WORD_RIGHT, zvView::OnViewCommand)
    EVT_MENU(ID_WORD_RIGHT_SELECT, zvView::OnViewCommand)
    EVT_MENU(ID_WORD_LEFT, zvView::OnViewCommand)
    EVT_MENU(ID_WORD_LEFT_SELECT, zvView::OnViewCommand)
    EVT_MENU(ID_PREV_WORD_END, zvView::OnViewCommand)
    EVT_MENU(ID_PREV_WORD_END_SELECT, zvView::OnViewCommand)
    EVT_MENU(ID_NEXT_WORD_END, zvView::OnViewCommand)
    EVT_MENU(ID_NEXT_WORD_END_SELECT, zvView::OnViewCommand)
    EVT_MENU(ID_LINE_TO_TOP, zvView::OnViewCommand)
    EVT_MENU(ID_LINE_TO_CENTER, zvView::OnViewCommand)
    EVT_MENU(ID_LINE_TO_BOTTOM, zvView::OnViewCommand)
    EVT_MENU(ID_TOP_OF_WINDOW, zvView::OnViewCommand)
    EVT_MENU(ID_BOTTOM_OF_WINDOW, zvView::OnViewCommand)
    EVT_MENU(ID_NEXT_PANE, zvView::OnNextPane)
    EVT_MENU(ID_SCROLL_TOP_OF_FILE, zvView::OnViewCommand)
    EVT_MENU(ID_SCROLL_END_OF_FILE, zvView::OnViewCommand)
    EVT_MENU(ID_SCROLL_UP_LINE, zvView::OnViewCommand)
    EVT_MENU(ID_SCROLL_DOWN_LINE, zvView::OnViewCommand)
    EVT_MENU(ID_SCROLL_UP_PAGE, zvView::OnViewCommand)
    EVT_MENU(ID_SCROLL_DOWN_PAGE, zvView::OnViewCommand)
    EVT_MENU(ID_DEL_WORD_RIGHT, zvView::OnViewCommand)
    EVT_MENU(ID_DEL_WORD_LEFT, zvView::OnViewCommand)
    EVT_MENU(ID_NEXT_PARAGRAPH, zvView::OnViewCommand)
    EVT_MENU(ID_PREVIOUS_PARAGRAPH, zvView::OnViewCommand)
    EVT_MENU(ID_ADD_COMMENT, zvView::OnViewCommand)
    EVT_MENU(ID_REMOVE_COMMENT, zvView::OnViewCommand)
    EVT_MENU(ID_ADD_BLOCK_COMMENT, zvView::OnAddBlockComment)
    EVT_MENU(ID_REMOVE_BLOCK_COMMENT, zvView::OnRemoveBlockComment)
    EVT_MENU(ID_SPELLCHECK, zvView::OnSpellCheck)
    EVT_MENU(ID_BACKSPACE, zvView::OnKeyCommand)
    EVT_MENU(ID_UP_ARROW, zvView::OnKeyCommand)
    EVT_MENU(ID_DOWN_ARROW, zvView::OnKeyCommand)
    EVT_MENU(ID_LEFT_ARROW, zvView::OnKeyCommand)
    EVT_MENU(ID_RIGHT_ARROW, zvView::OnKeyCommand)
    EVT_MENU(ID_NEXT_LINE, zvView::OnViewCommand)
    EVT_MENU(ID_NEXT_LINE_SELECT, zvView::OnViewCommand)
    EVT_MENU(ID_PREV_LINE, zvView::OnViewCommand)
    EVT_MENU(ID_PREV_LINE_SELECT, zvView::OnViewCommand)
    EVT_MENU(ID_PAGE_UP, zvView::OnKeyCommand)
    EVT_MENU(ID_PAGE_DOWN, zvView::OnKeyCommand)
    EVT_MENU(ID_WRAP_TO_RETURN, zvView::OnWrapToReturn)
    EVT_MENU(ID_RETURN_TO_WRAP, zvView::OnViewCommand)
    EVT_MENU(ID_AUTOCOMPLETE, zvView::OnAutoComplete)
    EVT_MENU(ID_HIGHLIGHT_ALL, zvView::OnViewCommand)
    EVT_MENU(ID_INCREMENTAL_SEARCH, zvView::OnIncrementalSearch)
    EVT_MENU(ID_WORDCOUNT, zvView::OnWordCount)
    EVT_MENU(ID_TOOLS_COLORPICKER, zvView::OnColorPicker)
    EVT_MENU(ID_TOOLS_STYLEBUILDER, zvView::OnStyleBuilder)
    EVT_MENU(ID_TOOLS_HTMLTIDY, zvView::OnHtmlTidy)
    EVT_MENU(ID_TOOLS_CONVERTNUMBER, zvView::OnConvertNumber)
    EVT_MENU(ID_TOOLS_ASTYLE, zvView::OnArtisticStyle)
    EVT_MENU(ID_TOOLS_XMLLINT, zvView::OnXmlLint)
    wx__DECLARE_EVT1(InsertTextEventType(), wxID_ANY, wxCommandEventHandler(zvView::OnInsertTextEvent))
    wx__DECLARE_EVT1(LAYOUT_DONE_EVENT, wxID_ANY, wxCommandEventHandler(zvView::OnPaneLayoutChanged))
    wx__DECLARE_EVT1(zvView::NotificationButtonEventType(), wxID_ANY,
                     wxCommandEventHandler(zvView::OnNotificationAnswer))
    EVT_MENU(ID_GUIDGEN_CONSTGUID, zvView::OnGuidConstGuid)
    EVT_MENU(ID_GUIDGEN_DEFINEGUID, zvView::OnGuidDefineGuid)
    EVT_MENU(ID_GUIDGEN_IMPLEMENTOLECREATE, zvView::OnGuidImplementOleCreate)
    EVT_MENU(ID_GUIDGEN_RAWVALUE, zvView::OnGuidRawValue)
    EVT_MENU_RANGE(ID_HTML_CMD01, ID_HTML_CMDEND, zvView::OnHtmlCommand)
    EVT_MENU(ID_HTML_PROTECTOR, zvView::OnHtmlProtector)
    EVT_MENU(ID_HTML_NORMAL, zvView::OnHtmlEntities)
    EVT_MENU(ID_HTML_IGNORETAG, zvView::OnHtmlEntities)
    EVT_MENU(ID_HTML_ENTITYNUMBER, zvView::OnHtmlEntities)
    EVT_MENU(ID_HTML_ENCODE, zvView::OnHtmlEncodeDecode)
    EVT_MENU(ID_HTML_DECODE, zvView::OnHtmlEncodeDecode)
    EVT_MENU(ID_HTML_RAWENCODE, zvView::OnHtmlEncodeDecode)
    EVT_MENU(ID_HTML_RAWENCODE_IGNORETAG, zvView::OnHtmlEncodeDecode)
    EVT_MENU(ID_HTML_URLENCODE, zvView::OnHtmlEncodeDecode)
    EVT_MENU(ID_HTML_URLDECODE, zvView::OnHtmlEncodeDecode)
    EVT_MENU(ID_FIND_TAG, zvView::OnFindTag)
    EVT_MENU(ID_BROWSER_MODE, zvView::OnBrowserMode)
    EVT_MENU(ID_EDIT_REFORMAT_ADV, zvView::OnReformattingOptions)
    EVT_MENU(ID_EDIT_REFORMAT_LEFT, zvView::OnReformatCommand)
    EVT_MENU(ID_EDIT_REFORMAT_RIGHT, zvView::OnReformatCommand)
    EVT_MENU(ID_EDIT_REFORMAT_CENTER, zvView::OnReformatCommand)
    EVT_MENU(ID_EDIT_REFORMAT_FILL, zvView::OnReformatCommand)
    EVT_MENU(ID_EDIT_REFORMAT, zvView::OnReformatCommand)
    EVT_MENU(ID_DELETEALL_BOOKMARK, zvView::OnViewCommand)
    EVT_MENU(ID_EDIT_BOOKMARK, zvView::OnViewCommand)
    EVT_MENU(ID_EDIT_ENCODE64, zvView::OnEncodeBase64)
    EVT_MENU(ID_EDIT_DECODE64, zvView::OnDecodeBase64)
    EVT_MENU(ID_EDIT_REINDENTFILE, zvView::OnViewCommand)
    EVT_MENU(ID_XML_CONVERTTOLINES, zvView::OnViewCommand)
    EVT_MENU(ID_REMOVE_LAST_CARET, zvView::OnViewCommand)
    EVT_MENU(ID_REMOVE_ALL_CARETS, zvView::OnViewCommand)
    EVT_MENU(ID_PREV_CHANGED_LINE, zvView::OnPrevChangedLine)
    EVT_MENU(ID_NEXT_CHANGED_LINE, zvView::OnNextChangedLine)
    EVT_MENU(ID_DOCMAP_ZOOM_IN, zvView::OnDocumentMapCommand)
    EVT_MENU(ID_DOCMAP_ZOOM_OUT, zvView::OnDocumentMapCommand)
    EVT_MENU(ID_DOCMAP_CLOSE, zvView::OnDocumentMapCommand)
    EVT_MENU(ID_DOCMAP_SHOW_ACTIVE_LINE, zvView::OnDocumentMapCommand)
    EVT_MENU(ID_DOCMAP_SHOW_BOOKMARKS, zvView::OnDocumentMapCommand)
    EVT_MENU(ID_DOCMAP_SHOW_CODE_FOLDING, zvView::OnDocumentMapCommand)
    EVT_MENU(ID_DOCMAP_REPOSITION_CARET, zvView::OnDocumentMapCommand)
    EVT_TIMER(ID_VIEW_TEMPLATE_TIMER, zvView::OnTemplateTimer)
wxEND_EVENT_TABLE()
// clang-format on
