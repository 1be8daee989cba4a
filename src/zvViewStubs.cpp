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

// ---- bookmark commands ----
bool zvView::ToggleBookmark(int64_t /*line*/) { return false; }
bool zvView::GotoBookmark(bool /*forward*/, int /*index*/, bool /*select*/) { return false; }
bool zvView::DeleteAllBookmarkedLines() { return false; }
bool zvView::OnEditBookmarks() { return false; }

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

// ---- the "Convert to Hard Returns" dialog: the window's width ----
bool zvView::AskHardReturnsColumn(int& column)
{
    column = 0;
    return true;
}

// ---- smart templates ----
bool zvView::FindSmartTemplate(const wxString& /*word*/) { return false; }


// ---- hex mode ----
void zvView::OnHexEdit(wxCommandEvent& /*event*/) {}
void zvView::OnHexInsert(wxCommandEvent& /*event*/) {}
void zvView::OnHexCopy(wxCommandEvent& /*event*/) {}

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
