// The main frame's idle work: files changed outside the program, the
// template list on a language change, the status bar, and the debounced
// code folding and live preview after typing.
#include "main.h"

#include <wx/docview.h>
#include <wx/intl.h>

#include <algorithm>
#include <chrono>
#include <set>

#include "Generated/SettingValues.h"
#include "Generated/zvConfig.h"
#include "mainEventTypes.h"
#include "zvDoc.h"
#include "zvDocAsker.h"
#include "zvTextCtrl.h"
#include "zvView.h"

namespace {

int64_t MonotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool ReadBoolSetting(const char* key, const char* def)
{
    bool value = wxString(def) == "true";
    if (zvConfig* config = zvConfig::Get())
        SettingTextToBool(value, config->ReadValue("Settings", key, def, false));
    return value;
}

std::vector<zvDocument*> OpenDocuments(wxDocManager* manager)
{
    std::vector<zvDocument*> docs;
    if (manager)
        for (wxObject* object : manager->GetDocuments())
            if (zvDocument* doc = dynamic_cast<zvDocument*>(object))
                docs.push_back(doc);
    return docs;
}

// A question's event loop may have closed the document.
bool IsStillOpen(wxDocManager* manager, const zvDocument* doc)
{
    if (!manager)
        return false;
    for (wxObject* object : manager->GetDocuments())
        if (object == doc)
            return true;
    return false;
}

zvTextCtrl* ActiveControl(const zvView* view) { return view->GetTextCtrl(view->GetActivePane()); }

// The user works in the control: it has the keyboard focus or shows its
// completion list. Such a view is not interrupted by a question.
bool IsEngaged(zvTextCtrl* ctrl) { return ctrl && (ctrl->HasFocus() || ctrl->IsCompletionListShown()); }

} // namespace

void zvMain::OnIdle(wxIdleEvent& event)
{
    CheckOutsideChanges();

    zvConfig* config = zvConfig::Get();
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    zvView* view = manager ? dynamic_cast<zvView*>(manager->GetCurrentView()) : nullptr;

    // The template list follows the language of the status bar; the shown
    // record is brought up to date by the status step right after.
    const wxString& wantedLanguage = m_statusTexts.text[StatusTexts::Language];
    const wxString& shownLanguage = m_shownStatusTexts.text[StatusTexts::Language];
    if (view && (wantedLanguage.length() != shownLanguage.length() || wantedLanguage != shownLanguage) &&
        !(config && config->m_TemplatesShowAllLanguageTemplatesInList))
        FillTemplateTree(view);

    // The status bar is written only when something in it changed.
    if (m_statusTexts != m_shownStatusTexts) {
        m_shownStatusTexts = m_statusTexts;
        ApplyStatusTexts(m_shownStatusTexts);
    }

    if (manager && !m_isClosing && view)
        RunDebounce(view);

    // The Git engine's poll of its running processes joins here once the
    // engine exists.
    event.Skip();
}

// ---- files changed outside the program ------------------------------------------

void zvMain::CheckOutsideChanges()
{
    if (m_inOutsideCheck)
        return;
    zvConfig* config = zvConfig::Get();
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    if (!config || !config->m_MakeChangedFilesActive || config->m_AutoFileChange == 0 || !manager ||
        manager->GetDocuments().empty())
        return;
    const int64_t now = MonotonicNs();
    if (m_lastOutsideCheckNs != 0 && now - m_lastOutsideCheckNs < m_outsideCheckIntervalNs)
        return;
    m_lastOutsideCheckNs = now;
    m_inOutsideCheck = true;
    DropGoneIdleState();

    const bool ask = config->m_AutoFileChange == 1;
    for (zvDocument* doc : OpenDocuments(manager)) {
        if (!IsStillOpen(manager, doc))
            continue;
        if (!ask) {
            if (doc->CheckFileChanged())
                ReactToOutsideChange(doc, false);
            continue;
        }
        // Views whose editor is in use are passed over, and so are those
        // asked about already until their editor has had the focus again.
        // When no view is free the change stays unread for a later check:
        // reading it here would lose it, or reload without a question.
        std::vector<zvTextCtrl*> freeCtrls;
        bool anyFree = doc->GetViews().empty();
        for (zvView* view : doc->GetViews()) {
            zvTextCtrl* ctrl = ActiveControl(view);
            // Weak references: a new control at a closed one's address is
            // never taken for it.
            auto asked = std::find_if(m_idleAskedCtrls.begin(), m_idleAskedCtrls.end(),
                                      [ctrl](const wxWeakRef<wxWindow>& c) { return ctrl && c.get() == static_cast<wxWindow*>(ctrl); });
            if (IsEngaged(ctrl)) {
                if (asked != m_idleAskedCtrls.end())
                    m_idleAskedCtrls.erase(asked);
                continue;
            }
            if (ctrl && asked != m_idleAskedCtrls.end())
                continue;
            anyFree = true;
            if (ctrl)
                freeCtrls.push_back(ctrl);
        }
        if (!anyFree)
            continue;
        for (zvTextCtrl* ctrl : freeCtrls)
            m_idleAskedCtrls.emplace_back(ctrl);
        if (doc->CheckFileChanged())
            ReactToOutsideChange(doc, true);
    }
    m_inOutsideCheck = false;
}

void zvMain::ReactToOutsideChange(zvDocument* doc, bool ask)
{
    if (!doc)
        return;
    // Unsaved edits are never dropped without the user's yes.
    if (ask || doc->IsModified()) {
        wxString text = doc->GetFilename() + "\n\n" + _("This file has been changed outside of the editor.");
        if (doc->IsModified())
            text += "\n" + wxString(_("Reloading it loses the changes made here."));
        text += "\n\n" + wxString(_("Do you want to reload the file?"));
        const bool inCheck = m_inOutsideCheck;
        m_inOutsideCheck = true;
        const int answer = zvDocument::GetAsker().Message(text, _("Zavrine"), wxYES_NO | wxICON_QUESTION);
        m_inOutsideCheck = inCheck;
        if (answer != wxYES || !IsStillOpen(wxDocManager::GetDocumentManager(), doc))
            return;
    }
    // A modified document is asked once more by its revert before its
    // edits go.
    doc->ReloadFromDisk(true, true);
}

void zvMain::OnCheckFileChanged(wxCommandEvent& event)
{
    // A file that the program itself changed on disk (replace in files).
    delete event.GetClientObject();
    event.SetClientObject(nullptr);
    const wxString path = event.GetString();
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    if (path.empty() || !manager)
        return;
    for (zvDocument* doc : OpenDocuments(manager))
        if (IsStillOpen(manager, doc) && doc->GetFilename() == path && doc->CheckFileChanged())
            ReactToOutsideChange(doc, true);
}

// ---- debounced folding and preview ----------------------------------------------

zvMain::IdleViewState* zvMain::FindIdleViewState(const zvView* view, bool create)
{
    for (IdleViewState& state : m_idleViews)
        if (state.view == view)
            return &state;
    if (!create)
        return nullptr;
    IdleViewState state;
    state.view = const_cast<zvView*>(view);
    m_idleViews.push_back(state);
    return &m_idleViews.back();
}

void zvMain::NoteViewChanged(zvView* view)
{
    if (!view || m_isClosing)
        return;
    IdleViewState* state = FindIdleViewState(view, true);
    state->folding = true;
    state->foldingTime = MonotonicNs();
}

void zvMain::NotePreviewChanged(zvView* view)
{
    if (!view || m_isClosing || view->GetPreviewMode() != 2)
        return;
    IdleViewState* state = FindIdleViewState(view, true);
    state->preview = true;
    state->previewTime = MonotonicNs();
}

bool zvMain::IsFoldingPending(const zvView* view) const
{
    for (const IdleViewState& state : m_idleViews)
        if (state.view == view)
            return state.folding;
    return false;
}

bool zvMain::IsPreviewPending(const zvView* view) const
{
    for (const IdleViewState& state : m_idleViews)
        if (state.view == view)
            return state.preview;
    return false;
}

void zvMain::RunDebounce(zvView* view)
{
    IdleViewState* state = FindIdleViewState(view, false);
    if (!state)
        return;
    const int64_t now = MonotonicNs();
    const bool fold = state->folding && now - state->foldingTime > kDebounceIntervalNs;
    const bool preview = state->preview && now - state->previewTime > kDebounceIntervalNs;
    if (fold)
        state->folding = false;
    if (preview)
        state->preview = false;
    if (!state->folding && !state->preview)
        m_idleViews.erase(m_idleViews.begin() + (state - m_idleViews.data()));
    if (fold)
        RequestCodeFolding(view->GetZvDocument(), true);
    // Out of live preview meanwhile: the pending refresh is dropped.
    if (preview && view->GetPreviewMode() == 2 && ReadBoolSetting("HTML Update Preview As You Type", "true"))
        view->UpdatePreview();
}

void zvMain::DropGoneIdleState()
{
    std::set<const void*> views;
    std::set<const void*> ctrls;
    for (zvDocument* doc : OpenDocuments(wxDocManager::GetDocumentManager()))
        for (zvView* view : doc->GetViews()) {
            views.insert(view);
            for (int pane = 0; pane < 2; ++pane)
                if (zvTextCtrl* ctrl = view->GetTextCtrl(pane))
                    ctrls.insert(ctrl);
        }
    m_idleViews.erase(std::remove_if(m_idleViews.begin(), m_idleViews.end(),
                                     [&](const IdleViewState& s) { return !views.count(s.view); }),
                      m_idleViews.end());
    m_idleAskedCtrls.erase(std::remove_if(m_idleAskedCtrls.begin(), m_idleAskedCtrls.end(),
                                          [&](const wxWeakRef<wxWindow>& c) { return !c || !ctrls.count(static_cast<zvTextCtrl*>(c.get())); }),
                           m_idleAskedCtrls.end());
}
