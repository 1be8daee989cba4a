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

// ---- the column dialogs (Cut/Delete Columns, Insert/Fill, Insert Number, Sum) ----
bool zvView::ShowColumnCountDialog(bool /*cut*/, wxString& /*count*/) { return false; }
bool zvView::ShowColumnFillDialog(wxString& /*text*/) { return false; }
bool zvView::ShowColumnNumberDialog(wxString& /*first*/, wxString& /*increment*/, bool& /*leadingZeros*/,
                                    bool& /*decimal*/)
{
    return false;
}
void zvView::ShowSumDialog(wchar_t& /*ignore*/) {}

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


// ---- the Hex Insert/Delete dialog ----
bool zvView::ShowHexInsertDeleteDialog(int& /*choice*/, wxString& /*count*/) { return false; }

// ---- the fixed-column conversion dialogs ----
bool zvView::ShowConvertToFixedDialog(ColumnConvertValues& /*values*/) { return false; }
bool zvView::ShowConvertToDelimitedDialog(ColumnConvertValues& /*values*/) { return false; }

// ---- the XML manager's tree (node location asks it about siblings) ----
bool zvView::CountXmlSiblingsOnLine(int64_t /*line*/, int64_t& /*count*/) { return false; }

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
