// Find dispatch of the main frame: the find commands, the one find dialog
// and hex find dialog of the program, search requests from commands,
// dialogs, scripts and macros, and the results of a ctags lookup.
#include "main.h"

#include <wx/docview.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <memory>

#include "Generated/zvConfig.h"
#include "commands/zvCommandIds.h"
#include "mainEventTypes.h"
#include "mainFind.h"
#include "zvCtagEvents.h"
#include "zvDoc.h"
#include "zvFindDialogs.h"
#include "zvFindReplace.h"
#include "zvTextCtrl.h"
#include "zvView.h"
#include "zvx.h"
#include "zvxSettings.h"

namespace {

constexpr long kFindDialogStyle = wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE;

dlgHexFindReplace* g_hexFindDialog = nullptr;
dlgFindandReplace* g_findDialog = nullptr;

// The frame that owns the dialogs now: the application's current main frame.
wxWindow* CurrentMainFrame()
{
    ZvxApp* app = ZvxApp::Get();
    return app ? app->GetMainFrame() : nullptr;
}

// A dialog that goes away (its own close or its parent's end) is forgotten,
// so the program never reaches a destroyed dialog through the pointer.
template <class Dialog>
void ForgetWhenDestroyed(Dialog* dialog, Dialog** slot)
{
    dialog->Bind(wxEVT_DESTROY, [dialog, slot](wxWindowDestroyEvent& event) {
        if (event.GetWindow() == dialog && *slot == dialog)
            *slot = nullptr;
        event.Skip();
    });
}

template <class Dialog>
void AdoptParent(Dialog* dialog)
{
    wxWindow* frame = CurrentMainFrame();
    if (frame && dialog->GetParent() != frame)
        dialog->SetParent(frame);
}

bool ReadFindFlag(const wxString& key, bool def)
{
    zvConfig* config = zvConfig::Get();
    return config ? zvx_settings::ReadBool(config, "Find/Replace", key, def) : def;
}

zvView* CurrentViewOf(wxDocManager* manager)
{
    if (!manager)
        manager = wxDocManager::GetDocumentManager();
    return manager ? dynamic_cast<zvView*>(manager->GetCurrentView()) : nullptr;
}

void ShowHexDialog(int mode)
{
    dlgHexFindReplace* dialog = GetHexFindDialog();
    if (!dialog)
        return;
    dialog->SetMode(mode == zvFIND_MODE_HEX_REPLACE ? zvFIND_MODE_HEX_REPLACE : zvFIND_MODE_HEX_FIND);
    dialog->SelectPage(mode == zvFIND_MODE_HEX_REPLACE ? 1 : 0);
    dialog->Show();
    dialog->Raise();
}

void ShowFindDialog(int mode)
{
    dlgFindandReplace* dialog = GetFindReplaceDialog();
    if (!dialog)
        return;
    dialog->SelectPage(mode);
    dialog->Show();
    dialog->Raise();
}

void HideHexDialogIfShown()
{
    if (IsHexFindDialogShown())
        g_hexFindDialog->Hide();
}

} // namespace

// ---- the two dialogs ----------------------------------------------------------------------------

dlgHexFindReplace* GetHexFindDialog()
{
    if (g_hexFindDialog) {
        AdoptParent(g_hexFindDialog);
        return g_hexFindDialog;
    }
    g_hexFindDialog = new dlgHexFindReplace(CurrentMainFrame(), 10593, _("Hex Find/Replace"), wxDefaultPosition,
                                            wxSize(300, -1), kFindDialogStyle);
    ForgetWhenDestroyed(g_hexFindDialog, &g_hexFindDialog);
    return g_hexFindDialog;
}

dlgFindandReplace* GetFindReplaceDialog()
{
    if (g_findDialog) {
        AdoptParent(g_findDialog);
        return g_findDialog;
    }
    g_findDialog = new dlgFindandReplace(CurrentMainFrame(), 10000, _("Find and Replace"), wxDefaultPosition,
                                         wxDefaultSize, kFindDialogStyle);
    ForgetWhenDestroyed(g_findDialog, &g_findDialog);
    return g_findDialog;
}

bool IsHexFindDialogShown() { return g_hexFindDialog && g_hexFindDialog->IsShown(); }
bool IsFindDialogShown() { return g_findDialog && g_findDialog->IsShown(); }
dlgHexFindReplace* PeekHexFindDialog() { return g_hexFindDialog; }
dlgFindandReplace* PeekFindReplaceDialog() { return g_findDialog; }

// ---- dispatch -----------------------------------------------------------------------------------

void zvMain::RunFind(int mode, bool useText, const wxString& text)
{
    if (mode == zvFIND_MODE_HIDE) {
        if (g_hexFindDialog)
            g_hexFindDialog->Hide();
        if (g_findDialog)
            g_findDialog->Hide();
        return;
    }
    zvView* view = CurrentViewOf(GetDocManagerPointer());
    if (!view) {
        HideHexDialogIfShown();
        ShowFindDialog(mode);
        return;
    }
    if (mode == zvFIND_MODE_HEX_FIND || mode == zvFIND_MODE_HEX_REPLACE) {
        ShowHexDialog(mode);
        return;
    }
    if ((mode == zvFIND_MODE_FIND || mode == zvFIND_MODE_REPLACE) && view->IsHexMode()) {
        ShowHexDialog(mode == zvFIND_MODE_FIND ? zvFIND_MODE_HEX_FIND : zvFIND_MODE_HEX_REPLACE);
        return;
    }
    zvDocument* doc = view->GetZvDocument();
    if (useText) {
        zvFindReplace::GetInitialFindText(view, false, text, mode);
        if (doc && ReadFindFlag("FIFUseActiveFilePath", false)) {
            const wxString folder = wxFileName(doc->GetFilename()).GetPath(wxPATH_GET_VOLUME);
            if (!folder.empty() && wxDirExists(folder)) {
                if (zvConfig* config = zvConfig::Get()) {
                    zvx_settings::WriteString(config, "Find/Replace", "FIF Directory", folder);
                    zvx_settings::WriteString(config, "Find/Replace", "RIF Directory", folder);
                }
            }
        }
    }
    HideHexDialogIfShown();
    ShowFindDialog(mode);
    if (doc && g_findDialog) {
        const int32_t encoding = doc->GetEncoding();
        g_findDialog->AdaptRegexChoices(encoding >= 5 && encoding <= 8);
    }
}

zvFindReplace* zvMain::GetFindEngine()
{
    if (!m_findState.engine)
        m_findState.engine = new zvFindReplace();
    return m_findState.engine;
}

void zvMain::EndFindInFilesJob()
{
    zvThreadedFindReplace* job = m_findState.job;
    if (!job)
        return;
    job->Wait();
    m_findState.job = nullptr;
    delete job;
}

zvMain::FindStateHolder::~FindStateHolder()
{
    if (job) {
        job->Abort();
        job->Wait();
    }
    delete job;
    delete engine;
}

void zvMain::SendFindRequest(int32_t scope, bool select)
{
    // The event owns the record: the handler frees it. Should no handler
    // take it, it is freed here.
    auto* request = new FIND_REQUEST;
    request->operation = 0;
    request->scope = scope;
    request->select = select;
    request->flags = 1;
    wxCommandEvent event(EVT_START_FIND, GetId());
    event.SetEventObject(this);
    event.SetClientObject(request);
    GetEventHandler()->ProcessEvent(event);
    delete event.GetClientObject();
    event.SetClientObject(nullptr);
}

void zvMain::OnStartFindEvent(wxCommandEvent& event)
{
    std::unique_ptr<wxClientData> owned(event.GetClientObject());
    event.SetClientObject(nullptr);
    auto* request = dynamic_cast<FIND_REQUEST*>(owned.get());
    if (request) {
        if (request->operation == 1 || request->operation == 3) {
            if (m_findState.job) {
                // A running search in files: this request only stops it.
                m_findState.job->Abort();
            } else {
                if (request->operation == 3)
                    if (ZvxApp* app = ZvxApp::Get())
                        app->SaveAllModifiedDocuments();
                auto* job = new zvThreadedFindReplace(this);
                m_findState.job = job;
                if (!job->Start(request->operation, request->scope, request->flags, false, request->files)) {
                    // Nothing runs, so no end notification will come.
                    m_findState.job = nullptr;
                    delete job;
                }
            }
        } else if (zvFindReplace* engine = GetFindEngine()) {
            engine->Execute(request->operation, request->scope, request->flags, request->select, request->files);
        }
    }
    if (zvView* view = CurrentViewOf(GetDocManagerPointer()))
        if (zvTextCtrl* ctrl = view->GetActiveTextCtrl())
            ctrl->SetFocus();
}

// ---- commands -----------------------------------------------------------------------------------

namespace {

// The text of the active control's quick-find box, which taking closes;
// empty without a box or a view.
wxString TakeBoxText(zvView* view)
{
    return view && view->HasQuickFindBar() ? view->TakeQuickFindText() : wxString();
}

// Shift pressed in the active control and not yet released.
bool ShiftHeldInActiveControl(zvView* view)
{
    zvTextCtrl* ctrl = view ? view->GetActiveTextCtrl() : nullptr;
    return ctrl && wxWindow::FindFocus() == ctrl && wxGetKeyState(WXK_SHIFT);
}

} // namespace

void zvMain::OnQuickFind(wxCommandEvent& /*event*/)
{
    zvView* view = CurrentViewOf(GetDocManagerPointer());
    if (!view)
        return;
    if (!view->HasQuickFindBar()) {
        view->OpenQuickFindPanel();
    } else if (view->IsQuickFindFocused()) {
        const wxString text = view->TakeQuickFindText();
        RunFind(zvFIND_MODE_FIND, true, text);
    } else if (zvTextCtrl* ctrl = view->GetActiveTextCtrl()) {
        ctrl->FocusQuickFind();
    }
}

void zvMain::OnFind(wxCommandEvent& /*event*/)
{
    RunFind(zvFIND_MODE_FIND, true, TakeBoxText(CurrentViewOf(GetDocManagerPointer())));
}

void zvMain::OnReplace(wxCommandEvent& /*event*/)
{
    RunFind(zvFIND_MODE_REPLACE, true, TakeBoxText(CurrentViewOf(GetDocManagerPointer())));
}

void zvMain::OnFindInFiles(wxCommandEvent& /*event*/)
{
    RunFind(zvFIND_MODE_FIND_IN_FILES, true, TakeBoxText(CurrentViewOf(GetDocManagerPointer())));
}

void zvMain::OnReplaceInFiles(wxCommandEvent& /*event*/)
{
    RunFind(zvFIND_MODE_REPLACE_IN_FILES, true, TakeBoxText(CurrentViewOf(GetDocManagerPointer())));
}

void zvMain::OnFindNext(wxCommandEvent& /*event*/)
{
    const bool backward = ShiftHeldInActiveControl(CurrentViewOf(GetDocManagerPointer()));
    SendFindRequest(backward ? 0 : 1, false);
    FocusActiveEditor();
}

void zvMain::OnFindPrev(wxCommandEvent& /*event*/)
{
    SendFindRequest(0, false);
    FocusActiveEditor();
}

void zvMain::OnFindNextSelect(wxCommandEvent& /*event*/)
{
    SendFindRequest(1, true);
    FocusActiveEditor();
}

void zvMain::OnFindPrevSelect(wxCommandEvent& /*event*/)
{
    SendFindRequest(0, true);
    FocusActiveEditor();
}

void zvMain::OnUpdateFind(wxUpdateUIEvent& event)
{
    event.Enable(CurrentViewOf(GetDocManagerPointer()) != nullptr);
}

void zvMain::OnUpdateFindTag(wxUpdateUIEvent& event)
{
    zvConfig* config = zvConfig::Get();
    const wxString tagFile = config ? zvx_settings::ReadString(config, "Ctag", "CtagFilePath") : wxString();
    event.Enable(!tagFile.empty() && CurrentViewOf(GetDocManagerPointer()) != nullptr);
}

// ---- tags ---------------------------------------------------------------------------------------

void zvMain::OnCtagEvent(wxCommandEvent& event)
{
    std::unique_ptr<wxClientData> owned(event.GetClientObject());
    event.SetClientObject(nullptr);
    const auto* result = dynamic_cast<const CTAG_EVENT*>(owned.get());
    if (!result)
        return;
    wxString text;
    switch (result->status) {
    case 0: text = _("Could not find TAG"); break;
    case 1: text = _("CTAG File does not exist,check CTAG Options"); break;
    case 2: text = _("Not opened tag file"); break;
    default: return;
    }
    wxMessageBox(text, "Zavrine", wxOK | wxICON_WARNING, this);
}

void zvMain::OnTagOptions(wxCommandEvent& /*event*/)
{
    dlgTagOpt dialog(this, wxID_ANY, _("Tag File Options"), wxDefaultPosition, wxSize(400, 300),
                     wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    dialog.ShowModal();
}
