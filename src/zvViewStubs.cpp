// Least bodies of view operations and handlers whose units are not written
// yet. The command table and the pane wiring already call them by their
// final names; each does nothing, answers "not handled" or lets its event
// go on, grouped by the unit that will replace it.
#include "zvView.h"

#include <algorithm>
#include <vector>

#include "Generated/zvConfig.h"
#include "zvCtagsThread.h"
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

// ---- indent markers of a line (the control's fold and indent scanner) ----
int zvTextCtrl::ScanIndentMarkers(const wchar_t* /*text*/, int64_t /*length*/, bool& opens, bool& closes)
{
    opens = closes = false;
    return 0;
}

// ---- the fold marker scanner ----
bool zvTextCtrl::ScanFoldMarkers(wchar_t* /*text*/, int64_t /*length*/, int64_t& /*depth*/, int64_t& /*column*/,
                                 bool* openSeen, bool* closeSeen, bool /*indentMode*/, LineState& /*state*/,
                                 bool /*strict*/, int32_t /*documentLanguage*/, const MarkdownSource* /*markdown*/,
                                 bool /*embedXml*/, const std::vector<int64_t>& /*tabStops*/,
                                 std::vector<FoldEvent>* /*events*/)
{
    if (openSeen) *openSeen = false;
    if (closeSeen) *closeSeen = false;
    return false;
}
bool zvTextCtrl::ScanLineFoldsImpl(wchar_t* /*text*/, int64_t /*length*/, int64_t& foldColumn, LineState& /*state*/,
                                   int32_t /*documentLanguage*/, const MarkdownSource* /*markdown*/,
                                   bool /*embedXml*/, const std::vector<int64_t>& /*tabStops*/)
{
    foldColumn = -1;
    return false;
}
bool zvTextCtrl::ScanLineFolds(wchar_t* text, int64_t length, int64_t& foldColumn, LineState& state,
                               int32_t documentLanguage, const MarkdownSource* markdown, bool embedXml,
                               const std::vector<int64_t>& tabStops)
{
    return ScanLineFoldsImpl(text, length, foldColumn, state, documentLanguage, markdown, embedXml, tabStops);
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

// ---- the "Convert to Hard Returns" dialog: the window's width ----
bool zvView::AskHardReturnsColumn(int& column)
{
    column = 0;
    return true;
}

// ---- smart templates ----
bool zvView::FindSmartTemplate(const wxString& /*word*/, TemplateData** found)
{
    if (found)
        *found = nullptr;
    return false;
}

// ---- template insertion (the suggestion timer and the completion list call it) ----
bool zvView::InsertTemplateText(TemplateData* /*data*/, int64_t /*from*/, int64_t /*to*/, bool /*deferred*/)
{
    return false;
}

// ---- the ctags lookup thread: it finds nothing and ends at once ----
wxString GetCtagsListFile()
{
    const wxString stored = zvConfig::Get()->ReadValue("Ctag", "CtagFilePath", "", false);
    return stored.empty() ? zvConfig::GetConfigDir(true) + "tags.lst" : stored;
}
zvCtagsThread::zvCtagsThread(const wxString& tagFile, zvMain* receiver, const wxString& prefix)
    : m_tagFile(tagFile), m_receiver(receiver), m_prefix(prefix)
{
}
bool zvCtagsThread::Start()
{
    delete this;
    return true;
}


// ---- hex mode ----
void zvView::OnHexEdit(wxCommandEvent& /*event*/) {}
void zvView::OnHexInsert(wxCommandEvent& /*event*/) {}
void zvView::OnHexCopy(wxCommandEvent& /*event*/) {}

// ---- code folding and hidden lines ----
bool zvView::ToggleFold(const wxPoint* /*point*/) { return false; }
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



// ---- template field keys and the auto-complete command ----
void zvView::OnAutoComplete(wxCommandEvent& /*event*/) {}

// ---- live preview ----
void zvView::OnBrowserMode(wxCommandEvent& /*event*/) {}

// ---- dialog commands of the view ----
bool zvView::AskRenameFileName(wxString& /*name*/) { return false; }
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
