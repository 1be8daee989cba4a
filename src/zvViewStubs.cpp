// Least bodies of view operations and handlers whose units are not written
// yet. The command table and the pane wiring already call them by their
// final names; each does nothing, answers "not handled" or lets its event
// go on, grouped by the unit that will replace it.
#include "zvView.h"

#include <algorithm>
#include <vector>

#include "Generated/zvConfig.h"
#include "zvDoc.h"
#include "zvTextClipboard.h"
#include "zvTextCtrl.h"

// ---- column mode's caret and the hex pane's word (caret moves call them) ----
bool zvView::MoveColumnCaret(bool /*right*/) { return false; }
int64_t zvView::GetHexWordAtCaret(std::vector<wchar_t>& out, bool /*select*/)
{
    out.assign(1, 0);
    return 0;
}

// ---- line and word editing commands ----
bool zvView::DeleteLine() { return false; }
bool zvView::DeleteToStartOfLine() { return false; }
bool zvView::DeleteToEndOfLine() { return false; }
bool zvView::MoveLineUp() { return false; }
bool zvView::MoveLineDown() { return false; }
bool zvView::DuplicateLine() { return false; }
bool zvView::InsertLine() { return false; }
bool zvView::DeleteWord(bool /*right*/) { return false; }

// ---- the editing keys at one caret (the key dispatcher calls them) ----
// Least forms: Backspace and Delete remove the caret's selection or the one
// character beside it (a CR LF pair together) as one replacement; Tab and
// Return type their character.
int zvView::DeleteChar(bool backwards, bool several, int caret)
{
    const int pane = m_activePane;
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    zvDocument* doc = GetZvDocument();
    if (!ctrl || !doc || doc->IsReadOnly() || GetPaneData(pane).hexMode)
        return 0;
    int64_t a = 0;
    int64_t b = 0;
    ctrl->GetCaretSelection(a, b, caret, true);
    if (a > b)
        std::swap(a, b);
    // Backspace in virtual space takes one virtual column, no text.
    if (a == b && backwards && ctrl->CaretAt(caret).virtualColumns > 0) {
        ctrl->MoveByKey(WXK_LEFT, false, false, caret, true);
        UpdateCaretStatusForPane(pane, caret);
        return 1;
    }
    if (a == b) {
        wxMutexLocker lock(textCtrlMutex());
        const int64_t n = ctrl->m_textLength;
        if (backwards) {
            if (a <= 0)
                return 0;
            --a;
            if (a > 0 && ctrl->m_text[size_t(a)] == L'\n' && ctrl->m_text[size_t(a - 1)] == L'\r')
                --a;
        } else {
            if (b >= n)
                return 0;
            ++b;
            if (b < n && ctrl->m_text[size_t(b - 1)] == L'\r' && ctrl->m_text[size_t(b)] == L'\n')
                ++b;
        }
    }
    const int64_t from = CharIndexToOffsetForPane(pane, a);
    const int64_t to = CharIndexToOffsetForPane(pane, b);
    if (from < 0 || to <= from)
        return 0;
    BeginEdit(!several, false, !several);
    const bool done = ReplaceTextForPane(pane, nullptr, 0, 0, false, 0, from, to, several, caret, false) != 0;
    EndEdit(0);
    return done ? 1 : 0;
}

int zvView::TypeTab(bool shift, bool /*indentOnly*/, bool several, int caret)
{
    return TypeCharWithTags(9, shift, several, caret);
}

int zvView::TypeReturn(bool shift, bool several, int caret)
{
    return TypeCharWithTags(13, shift, several, caret);
}

// ---- clipboard commands ----
// Least forms over the main selection of the active pane: several carets,
// column selections, hex digits, "Copy No Select" and the clipboard history
// come with the full commands.
namespace {

// The active pane's main selection as ordered document offsets; false
// without one.
bool MainSelection(const zvView& view, int64_t& from, int64_t& to)
{
    if (!view.GetActiveTextCtrl() || !view.HasSelection(0))
        return false;
    from = view.GetSelectionStart(0);
    to = view.GetSelectionEnd(0);
    if (from > to)
        std::swap(from, to);
    return from < to;
}

} // namespace

bool zvView::Copy(bool append)
{
    int64_t from = 0;
    int64_t to = 0;
    if (!MainSelection(*this, from, to))
        return false;
    if (!GetActivePaneData().hexMode && IsRangeInLoadedText(from, to)) {
        std::vector<wchar_t> text;
        const int64_t count = GetTextRange(text, from, to);
        return count > 0 && CopyTextToClipboard(text.data(), count, append) != 0;
    }
    // Beyond the loaded text (or hex bytes): read from the file in blocks.
    return CopyRangeToClipboardForPane(m_activePane, from, to, append);
}

bool zvView::Cut(bool append)
{
    zvDocument* doc = GetZvDocument();
    int64_t from = 0;
    int64_t to = 0;
    if (!doc || doc->IsReadOnly() || !MainSelection(*this, from, to))
        return false;
    BeginEdit(true, false, true);
    // Nothing goes that did not reach the clipboard.
    if (!Copy(append)) {
        EndEdit(0);
        return false;
    }
    const bool removed = ReplaceTextForPane(m_activePane, nullptr, 0, 0, false, 0, from, to, false, 0, false) != 0;
    EndEdit(0);
    return removed;
}

bool zvView::Paste() { return PasteClipboard(false); }

bool zvView::PasteClipboard(bool exchange)
{
    if (!GetActiveTextCtrl() || IsTemplateActive())
        return false;
    // Read first, so that an exchange pastes what was there before its copy.
    std::vector<wchar_t> text;
    const int64_t count = GetClipboardText(text);
    if (exchange)
        Copy(false);
    return count > 0 && PasteText(text.data(), count);
}

// ---- handed between the mouse, caret and clipboard units ----
bool zvView::PasteText(const wchar_t* text, int64_t length)
{
    zvDocument* doc = GetZvDocument();
    if (!text || length <= 0 || !doc || doc->IsReadOnly() || !GetActiveTextCtrl())
        return false;
    BeginEdit(true, false, true);
    const bool done = ReplaceTextForPane(m_activePane, text, length, 0, true, 0, -1, -1, false, 0, false) != 0;
    EndEdit(0);
    return done;
}

bool zvView::CopyToPrimarySelection()
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    int64_t from = 0;
    int64_t to = 0;
    if (!MainSelection(*this, from, to))
        return false;
    // The primary selection follows every selection made: one too long for
    // a clipboard is passed over quietly rather than reported each time.
    if (to - from > zvclip::kMostClipboardBytes)
        return false;
    zvConfig* config = zvConfig::Get();
    if (config && config->m_AutoCopySelection)
        Copy(false);
    const bool previous = ctrl->m_usePrimarySelection;
    ctrl->m_usePrimarySelection = true;
    const bool copied = Copy(false);
    ctrl->m_usePrimarySelection = previous;
    return copied;
}

// ---- bookmark commands ----
bool zvView::ToggleBookmark(int64_t /*line*/) { return false; }
bool zvView::GotoBookmark(bool /*forward*/, int /*index*/, bool /*select*/) { return false; }
bool zvView::DeleteAllBookmarkedLines() { return false; }
bool zvView::OnEditBookmarks() { return false; }

// ---- indent markers of a line (the control's fold and indent scanner) ----
int zvTextCtrl::ScanIndentMarkers(const wchar_t* /*text*/, int64_t /*length*/, bool& opens, bool& closes)
{
    opens = closes = false;
    return 0;
}

// ---- the Go To and HEX Goto dialogs ----
bool zvView::ShowGoToDialog(GoToDialogData& /*data*/) { return false; }
bool zvView::ShowHexGoToDialog(wxString& /*text*/) { return false; }

// ---- the Add Indents and Remove Indents dialogs ----
bool zvView::ShowIndentsDialog(bool /*remove*/, int64_t& /*count*/, bool& /*all*/) { return false; }

// ---- column engine operations other than Insert ----
bool zvView::RunOtherColumnOperation(int /*operation*/, int64_t /*start*/, int64_t /*end*/, int64_t /*startColumn*/,
                                     int64_t /*endColumn*/, const wchar_t* /*text*/, int64_t /*textLength*/,
                                     bool /*multiLine*/)
{
    return false;
}

// ---- text conversions of the view (tabs, spaces, case, wrapping,
// reformatting, reindenting, XML lines) ----
bool zvView::TabsToSpaces() { return false; }
bool zvView::SpacesToTabs() { return false; }
bool zvView::SpacesToTabsAll() { return false; }
bool zvView::ToUpper() { return false; }
bool zvView::ToLower() { return false; }
bool zvView::Capitalize() { return false; }
bool zvView::InvertCase() { return false; }
bool zvView::ReturnToWrap() { return false; }
bool zvView::ReformatParagraphs() { return false; }
bool zvView::ReindentSelection(bool /*wholeFile*/) { return false; }
bool zvView::ConvertXmlToLines() { return false; }

// ---- smart templates ----
bool zvView::FindSmartTemplate(const wxString& /*word*/) { return false; }


// ---- hex mode ----
void zvView::OnHexEdit(wxCommandEvent& /*event*/) {}
void zvView::OnHexInsert(wxCommandEvent& /*event*/) {}
void zvView::OnHexCopy(wxCommandEvent& /*event*/) {}

// ---- code folding and hidden lines ----
bool zvView::OnHideLines() { return false; }
bool zvView::CollapseAll() { return false; }
bool zvView::ExpandAll() { return false; }

// ---- brace matching ----
void zvView::OnMatchBrace(wxCommandEvent& /*event*/) {}
void zvView::OnGotoBrace(wxCommandEvent& /*event*/) {}

// ---- column mode and its commands ----
void zvView::OnColumnMode(wxCommandEvent& /*event*/) {}
void zvView::OnColumnInsert(wxCommandEvent& /*event*/) {}
void zvView::OnColumnDelete(wxCommandEvent& /*event*/) {}
void zvView::OnColumnCut(wxCommandEvent& /*event*/) {}
void zvView::OnColumnNumber(wxCommandEvent& /*event*/) {}
void zvView::OnSumColumns(wxCommandEvent& /*event*/) {}
void zvView::OnColumnRightJustify(wxCommandEvent& /*event*/) {}
void zvView::OnColumnCenterJustify(wxCommandEvent& /*event*/) {}
void zvView::OnColumnLeftJustify(wxCommandEvent& /*event*/) {}
void zvView::OnConvertToFixedColumn(wxCommandEvent& /*event*/) {}
void zvView::OnConvertFromFixedColumn(wxCommandEvent& /*event*/) {}

// ---- bookmark name dialog (opened by a right click on a bookmark mark) ----
bool zvView::EditBookmarkName(int64_t /*offset*/) { return false; }

// ---- view document commands, document map and pane notifications ----
bool zvView::ToggleReadOnly() { return false; }
void zvView::OnRevert(wxCommandEvent& /*event*/) {}
void zvView::OnPrevChangedLine(wxCommandEvent& /*event*/) {}
void zvView::OnNextChangedLine(wxCommandEvent& /*event*/) {}
void zvView::OnDocumentMapCommand(wxCommandEvent& /*event*/) {}
void zvView::OnTemplateTimer(wxTimerEvent& /*event*/) { m_templateWord.clear(); }
void zvView::OnInsertTextEvent(wxCommandEvent& /*event*/) {}
void zvView::OnPaneLayoutChanged(wxCommandEvent& event) { event.Skip(); }

// ---- incremental search ----
void zvView::OnIncrementalSearch(wxCommandEvent& /*event*/) {}

// ---- tag lookup ----
void zvView::OnFindTag(wxCommandEvent& /*event*/) {}



// ---- template field keys and the auto-complete command ----
void zvView::OnAutoComplete(wxCommandEvent& /*event*/) {}

// ---- live preview ----
void zvView::OnBrowserMode(wxCommandEvent& /*event*/) {}

// ---- dialog commands of the view ----
void zvView::OnRenameFile(wxCommandEvent& /*event*/) {}
void zvView::OnSetSelection(wxCommandEvent& /*event*/) {}
void zvView::OnWrapToReturn(wxCommandEvent& /*event*/) {}
void zvView::OnWordCount(wxCommandEvent& /*event*/) {}
void zvView::OnColorPicker(wxCommandEvent& /*event*/) {}
void zvView::OnHtmlCommand(wxCommandEvent& /*event*/) {}
void zvView::OnReformattingOptions(wxCommandEvent& /*event*/) {}

// ---- external tools, spell check ----
void zvView::OnStyleBuilder(wxCommandEvent& /*event*/) {}
void zvView::OnHtmlTidy(wxCommandEvent& /*event*/) {}
void zvView::OnConvertNumber(wxCommandEvent& /*event*/) {}
void zvView::OnArtisticStyle(wxCommandEvent& /*event*/) {}
void zvView::OnXmlLint(wxCommandEvent& /*event*/) {}
void zvView::OnSpellCheck(wxCommandEvent& /*event*/) {}
