// Outside changes to the file: the file of a document changed, deleted or
// made (un)writable by another program is noticed when a pane takes the
// focus (and on the main frame's requests), and the document window asks in
// its notification bar. Unsaved edits are never reloaded away without a
// question: with "AutoFileChange" 2 only an unmodified document reloads at
// once, a modified one is asked about like in mode 1.
#include <wx/filename.h>

#include "Generated/zvConfig.h"
#include "zvDoc.h"
#include "zvDocFileOps.h"
#include "zvMDIChildFrame.h"
#include "zvMDIChildNotification.h"
#include "zvTextCtrl.h"
#include "zvView.h"

namespace {

constexpr int kNoteChangedOnDisk = 10000;
constexpr int kNoteDeleted = 10001;
constexpr int kNoteBecameWritable = 10003;
constexpr int kNoteBecameReadOnly = 10004;

// Raises the notification in every window of the document that shows none.
void NotifyAllWindows(zvDocument& doc, const wxString& prefix, const wxString& path, const wxString& suffix,
                      const wxString& question, int id)
{
    for (zvView* view : doc.GetViews()) {
        zvMDIChildFrame* frame = view->GetChildFrame();
        if (frame && !frame->HasNotificationBar())
            frame->ShowNotification(prefix, path, suffix, question, zvNOTE_BUTTONS_YES_NO, zvNOTE_ICON_WARNING, id,
                                    view);
    }
}

// Edits not yet saved, in the document or still in a pane.
bool HasUnsavedEdits(zvDocument& doc)
{
    if (doc.IsModified())
        return true;
    for (zvView* view : doc.GetViews())
        if (view->IsPaneModified(true))
            return true;
    return false;
}

} // namespace

void zvView::CheckFileChangedOnDisk(bool force)
{
    zvConfig* config = zvConfig::Get();
    zvDocument* doc = GetZvDocument();
    if (!config || config->m_AutoFileChange == 0 || !doc || !m_frame || doc->AreChangeChecksSuspended() ||
        doc->IsRemote())
        return;
    const int mode = config->m_AutoFileChange;
    const wxString path = doc->GetFilename();
    // A document without a file of its own has nothing on disk to compare.
    if (doc->IsNewDocument() || path.empty())
        return;
    const bool exists = wxFileName::FileExists(path);

    if (exists && (force || doc->CheckFileChanged())) {
        if (mode == 2 && !HasUnsavedEdits(*doc)) {
            doc->ReloadFromDisk(true, config->m_MakeChangedFilesActive);
        } else if (!m_frame->HasNotificationBar()) {
            if (config->m_MakeChangedFilesActive) {
                m_frame->Raise();
                m_frame->SetFocus();
            }
            NotifyAllWindows(*doc, _("The file, "), path, _(", has changed on disk."),
                             _("Do you want to reload the file?"), kNoteChangedOnDisk);
        }
    }

    if (!exists) {
        if (!doc->IsDeletedKept() && !config->m_IgnoreFileDelete && !m_frame->HasNotificationBar())
            NotifyAllWindows(*doc, _("The file, "), path, _(", has been deleted or is no longer available."),
                             _("Do you want to keep the file open?"), kNoteDeleted);
        return;
    }

    // Writability: a regular file opened both ways without creating or
    // waiting (see IsUtf8FileWritable).
    if (doc->CheckWritableChanged() && !m_frame->HasNotificationBar()) {
        const bool writable = !doc->IsNotWritable();
        NotifyAllWindows(*doc, _("The file, "), path, _(", has changed on disk."), _("Do you want to reload the file?"),
                         writable ? kNoteBecameWritable : kNoteBecameReadOnly);
    }
}

void zvView::CheckFileChanged(bool refresh)
{
    CheckFileChangedOnDisk(false);
    if (refresh) {
        if (zvTextCtrl* ctrl = GetActiveTextCtrl())
            ctrl->MarkFocused();
    }
}

void zvView::OnPaneSetFocus(wxFocusEvent& event)
{
    if (wxWindow* window = wxDynamicCast(event.GetEventObject(), wxWindow)) {
        if (window != GetActiveTextCtrl())
            ResetIncrementalSearch(true);
        ActivatePaneOfWindow(window, false);
    }
    CheckFileChanged(false);
    event.Skip();
}
