// The view's document commands (rename, revert, reload after a download,
// read-only, changed-line moves), the document map's context menu, the
// smart-template suggestion timer and three notifications of a pane
// control (a chosen completion, a finished layout, a fold mark click).
#include "zvView.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "Generated/SettingValues.h"
#include "Generated/zvConfig.h"
#include "commands/zvCommandIds.h"
#include "main.h"
#include "zvDoc.h"
#include "zvDocFileOps.h"
#include "zvTextCtrl.h"

namespace {

// A name that stays inside the document's folder: no separator, no NUL,
// and not one of the folder entries "." and "..".
bool IsPlainFileName(const wxString& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (wxUniChar c : name)
        if (c == '/' || c == 0)
            return false;
    return true;
}

// Renames without ever replacing an existing file. A file system that has
// no no-replace rename gets a hard link and an unlink instead (a link never
// replaces either). errno tells why it failed.
bool RenameNoReplace(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return false;
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    if (::unlink(from.c_str()) != 0) {
        const int error = errno;
        ::unlink(to.c_str());
        errno = error;
        return false;
    }
    return true;
}

// The new path becomes the newest entry of both recent-file lists; of the
// old entries only the renamed file's own goes.
void MoveRecentFileEntry(const wxString& oldPath, const wxString& newPath)
{
    if (zvConfig* config = zvConfig::Get()) {
        wxArrayString files;
        SettingTextToStringList(files, config->ReadValue("Files", "Recent File List", "", false));
        for (size_t i = files.size(); i-- > 0;)
            if (files[i] == oldPath || files[i] == newPath)
                files.RemoveAt(i);
        files.Insert(newPath, 0);
        wxString text;
        SettingStringListToText(files, text);
        config->WriteValue("Files", "Recent File List", text, false);
    }
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    wxFileHistory* history = manager ? manager->GetFileHistory() : nullptr;
    if (!history)
        return;
    for (size_t i = history->GetCount(); i-- > 0;)
        if (history->GetHistoryFile(i) == oldPath)
            history->RemoveFileFromHistory(i);
    history->AddFileToHistory(newPath);
}

// Every pane control of every view of every open document.
void ForEachPaneCtrl(const std::function<void(zvTextCtrl*)>& apply)
{
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    if (!manager)
        return;
    for (wxList::compatibility_iterator node = manager->GetDocuments().GetFirst(); node; node = node->GetNext()) {
        auto* doc = dynamic_cast<zvDocument*>(node->GetData());
        if (!doc)
            continue;
        for (zvView* view : doc->GetViews())
            for (int pane : view->GetPaneIndices())
                if (zvTextCtrl* ctrl = view->GetTextCtrl(pane))
                    apply(ctrl);
    }
}

// Flips a boolean setting of section "Settings"; the new value.
bool FlipSetting(const char* key, bool def)
{
    zvConfig* config = zvConfig::Get();
    const wxString text = config->ReadValue("Settings", key, def ? "true" : "false", false).Lower();
    const bool now = !(text == "true" || text == "1");
    config->WriteValue("Settings", key, now ? "true" : "false", false);
    return now;
}

void RefreshViewsOf(zvDocument* doc)
{
    doc->UpdateViewTitles();
    for (zvView* view : doc->GetViews())
        for (int pane : view->GetPaneIndices())
            if (zvTextCtrl* ctrl = view->GetTextCtrl(pane))
                ctrl->RefreshAll();
}

}  // namespace

// ---- rename, revert, reload, read-only ------------------------------------------------------

int zvView::RenameDocumentFile(zvDocument* doc, const wxString& newName)
{
    if (!doc || newName.empty())
        return 0;
    const wxString oldPath = doc->GetFilename();
    const wxFileName oldName(oldPath);
    if (oldPath.empty() || oldName.GetFullName() == newName)
        return 0;
    if (!IsPlainFileName(newName)) {
        wxLogError(_("'%s' is not a file name: it may not hold '/' or be '.' or '..'."), newName);
        return 0;
    }
    wxFileName target(oldName);
    target.SetFullName(newName);
    const wxString newPath = target.GetFullPath();
    if (!RenameNoReplace(zvdocfs::ToFs(oldPath), zvdocfs::ToFs(newPath))) {
        const int error = errno;
        wxLogError(_("Failed to rename the file '%s' to '%s': %s"), oldPath, newPath,
                   wxString::FromUTF8(std::strerror(error)));
        return 0;
    }
    doc->SetFilePath(target);
    doc->UpdateViewTitles();
    MoveRecentFileEntry(oldPath, newPath);
    RefreshViewsOf(doc);
    return 1;
}

void zvView::OnRenameFile(wxCommandEvent& /*event*/)
{
    zvDocument* doc = GetZvDocument();
    if (!doc)
        return;
    wxString name = wxFileName(doc->GetFilename()).GetFullName();
    if (AskRenameFileName(name))
        RenameDocumentFile(doc, name);
    RefocusActivePane();
}

void zvView::OnRevert(wxCommandEvent& /*event*/)
{
    zvDocument* doc = GetZvDocument();
    if (!doc || !GetActiveTextCtrl())
        return;
    doc->WritePendingPaneEdits();
    const int64_t line = GetCurrentLineNumber();
    const int64_t column = GetCurrentColumnNumber();
    // Refused or cancelled: caret and undo history stay as they were.
    if (!doc->Revert())
        return;
    doc->ResetUndo(true);
    GetActivePaneRef().LeaveAutoColumnMode();
    UpdateFoundHighlights(true);
    GotoLine(std::max<int64_t>(0, line), std::max<int64_t>(0, column));
    if (IsSplit())
        ReloadOtherPaneAfterRevert(true, 0);
}

void zvView::ReloadKeepingPosition()
{
    zvDocument* doc = GetZvDocument();
    if (!doc)
        return;
    const int64_t line = GetCurrentLineNumber();
    const int64_t column = GetCurrentColumnNumber();
    GetActivePaneRef().LeaveAutoColumnMode();
    UpdateFoundHighlights(true);
    doc->ResetUndo(true);
    doc->ReopenFromWorkingCopy();
    if (GetActiveTextCtrl())
        GotoLine(std::max<int64_t>(0, line), std::max<int64_t>(0, column));
}

bool zvView::ToggleReadOnly()
{
    zvDocument* doc = GetZvDocument();
    if (!doc)
        return false;
    const bool wanted = !doc->IsReadOnly();
    doc->SetReadOnly(wanted, true);
    RefreshViewsOf(doc);
    return doc->IsReadOnly() == wanted;
}

// ---- changed lines --------------------------------------------------------------------------

void zvView::OnPrevChangedLine(wxCommandEvent& /*event*/)
{
    zvDocument* doc = GetZvDocument();
    if (!doc || !GetActiveTextCtrl())
        return;
    // The indicator counts lines from 1, the view from 0.
    int64_t found = 0;
    if (doc->PreviousChangedLine(GetCurrentLineNumber() + 1, &found) && found >= 1)
        GotoLine(found - 1, 0);
}

void zvView::OnNextChangedLine(wxCommandEvent& /*event*/)
{
    zvDocument* doc = GetZvDocument();
    if (!doc || !GetActiveTextCtrl())
        return;
    int64_t found = 0;
    if (doc->NextChangedLine(GetCurrentLineNumber() + 1, &found) && found >= 1)
        GotoLine(found - 1, 0);
}

// ---- the document map's context menu --------------------------------------------------------

namespace {

int SnapMapFontSize(int size)
{
    if (size < 4)
        return 3;
    if (size < 7)
        return 6;
    return 9;
}

}  // namespace

int zvView::StepDocumentMapFontSize(int current, bool zoomIn)
{
    return SnapMapFontSize(current + (zoomIn ? 3 : -3));
}

void zvView::SetDocumentMapFontSize(int size)
{
    // Only the three sizes the map knows are stored.
    size = SnapMapFontSize(size);
    zvConfig* config = zvConfig::Get();
    if (size == config->m_DocumentMapFontSize)
        return;
    config->WriteValue("Settings", "Document Map Font Size", wxString::Format("%d", size), false);
    ForEachPaneCtrl([size](zvTextCtrl* ctrl) { ctrl->SetMapFontSize(size); });
}

void zvView::OnDocumentMapCommand(wxCommandEvent& event)
{
    zvConfig* config = zvConfig::Get();
    switch (event.GetId()) {
    case ID_DOCMAP_ZOOM_IN:
    case ID_DOCMAP_ZOOM_OUT:
        SetDocumentMapFontSize(
            StepDocumentMapFontSize(config->m_DocumentMapFontSize, event.GetId() == ID_DOCMAP_ZOOM_IN));
        break;
    case ID_DOCMAP_CLOSE:
        if (zvMain* frame = GetMainFrame())
            frame->ShowDocumentMaps(0);
        break;
    case ID_DOCMAP_SHOW_ACTIVE_LINE: {
        const bool on = FlipSetting("Document Map Show Active Line", true);
        ForEachPaneCtrl([on](zvTextCtrl* ctrl) { ctrl->SetMapShowActiveLine(on); });
        break;
    }
    case ID_DOCMAP_SHOW_BOOKMARKS: {
        const bool on = FlipSetting("Document Map Show Bookmarks", true);
        ForEachPaneCtrl([on](zvTextCtrl* ctrl) { ctrl->SetMapShowBookmarks(on); });
        break;
    }
    case ID_DOCMAP_SHOW_CODE_FOLDING: {
        const bool on = FlipSetting("Document Map Show Code Folding", false);
        ForEachPaneCtrl([on](zvTextCtrl* ctrl) { ctrl->SetMapShowFolding(on); });
        break;
    }
    case ID_DOCMAP_REPOSITION_CARET:
        // The map reads it at each click.
        FlipSetting("Document Map Reposition Caret on Click", true);
        break;
    default: event.Skip(); break;
    }
}

// ---- smart-template suggestion and the completion list's choice ------------------------------

std::vector<std::wstring>& zvView::CompletionCandidates()
{
    static std::vector<std::wstring> candidates;
    return candidates;
}

void zvView::OnTemplateTimer(wxTimerEvent& /*event*/)
{
    const wxString typed = m_templateWord;
    m_templateWord.clear();
    if (typed.empty() || !GetActiveTextCtrl())
        return;
    int64_t start = 0;
    const wxString word = GetWordAtCaret(start, false);
    TemplateData* found = nullptr;
    // Only the word still standing as it was typed, and only one longer
    // than a character, names a template.
    if (word.length() < 2 || word != typed || !FindSmartTemplate(word, &found) || !found)
        return;
    FinishCtrlInput();
    const int64_t from = CharIndexToOffset(start);
    const int64_t to = CharIndexToOffset(start + int64_t(typed.length()));
    InsertTemplateText(found, from, to, true);
}

void zvView::OnInsertTextEvent(wxCommandEvent& event)
{
    const wxString text = event.GetString();
    auto* data = static_cast<TemplateData*>(event.GetClientData());
    if (!text.empty() && data) {
        // A template replaces the word at the caret at once.
        int64_t start = 0;
        const wxString word = GetWordAtCaret(start, false);
        const int64_t from = CharIndexToOffset(start);
        const int64_t to = CharIndexToOffset(start + int64_t(word.length()));
        InsertTemplateText(data, from, to, false);
        CompletionCandidates().clear();
        return;
    }
    if (!text.empty())
        InsertTextAtSelection(text);
    const int key = event.GetInt();
    if (key == WXK_BACK || key == WXK_DELETE)
        DoKeyAction(key, 0);
    CompletionCandidates().clear();
}

// ---- layout and fold mark notifications ----------------------------------------------------

namespace {

// Marks the document's hidden ranges in the pane's freshly laid-out lines.
// A range's header line stays shown; a range that starts above the loaded
// text folds away what of it was loaded, below the first loaded line.
void MarkHiddenRanges(zvView& view, int pane, zvTextCtrl* ctrl)
{
    zvDocument* doc = view.GetZvDocument();
    if (!doc || view.IsHexModeForPane(pane) || doc->GetHiddenRanges().empty())
        return;
    zvConfig* config = zvConfig::Get();
    const bool allowed = doc->HasValidLanguage() ? bool(config->m_ShowHideFoldLines) : bool(config->m_ShowHideAllFiles);
    if (!allowed)
        return;
    const int64_t first = view.GetSegmentFirstLineForPane(pane);
    const int64_t last = view.GetSegmentLastLineForPane(pane);
    const int64_t textEnd = ctrl->m_textLength;
    bool marked = false;
    // The ranges are sorted and apart: start at the first that reaches the
    // loaded lines, stop past them.
    const auto& ranges = doc->GetHiddenRanges();
    auto it = std::lower_bound(ranges.begin(), ranges.end(), first,
                               [](const std::pair<int64_t, int64_t>& r, int64_t line) { return r.second < line; });
    for (; it != ranges.end() && it->first <= last; ++it) {
        const auto& range = *it;
        if (range.second < first || range.first > range.second)
            continue;
        const int64_t top = std::max(range.first, first + 1);
        if (top > range.second || top > last)
            continue;
        // From the end of the line above the range to the end of its last line.
        const int64_t from = std::max<int64_t>(0, ctrl->LineStartOfNumber(top) - 1);
        const int64_t to = range.second + 1 <= last ? ctrl->LineStartOfNumber(range.second + 1) - 1 : textEnd;
        if (to <= from)
            continue;
        ctrl->SetLinesHidden(from, to, true);
        marked = true;
    }
    if (marked)
        ctrl->RecountHiddenLines(false);
}

}  // namespace

void zvView::OnPaneLayoutChanged(wxCommandEvent& event)
{
    const int pane = PaneOfCtrl(static_cast<zvTextCtrl*>(event.GetClientData()));
    zvTextCtrl* ctrl = pane >= 0 ? GetTextCtrl(pane) : nullptr;
    if (!ctrl) {
        event.Skip();
        return;
    }
    MarkHiddenRanges(*this, pane, ctrl);
    RemarkBookmarksForPane(pane, false);
    ctrl->Refresh(false);
}

bool zvView::ToggleFoldAtPoint(const wxPoint& point)
{
    bool changed = false;
    {
        std::unique_ptr<wxBusyCursor> busy;
        if (!IsWholeFileLoaded())
            busy = std::make_unique<wxBusyCursor>();
        changed = ToggleFold(&point);
    }
    if (zvDocument* doc = GetZvDocument()) {
        for (const zvViewPane& other : doc->GetPaneList(GetActivePaneRef()))
            if (zvTextCtrl* ctrl = other.view->GetTextCtrl(other.pane))
                ctrl->ApplyFoldInfo(true);
    }
    return changed;
}
