// The main frame's title and what follows the active document: the frame
// brings the title, status bar and panels up to date in one place when the
// user switches document windows, and applies changed settings.
#include "main.h"

#include <wx/aui/auibook.h>
#include <wx/aui/framemanager.h>
#include <wx/docview.h>
#include <wx/filehistory.h>
#include <wx/treebase.h>

#include <algorithm>

#include "Generated/zvConfig.h"
#include "zvDoc.h"
#include "zvDocManager.h"
#include "zvMDIChildFrame.h"
#include "zvView.h"
#include "zvx.h"
#include "zvxSettings.h"

namespace {
// The program's name as every title ends.
const char* const kProgramName = "Zavrine";

bool SettingOn(const wxString& key)
{
    bool on = false;
    if (zvConfig* config = zvConfig::Get())
        SettingTextToBool(on, config->ReadValue("Settings", key, "false", false));
    return on;
}

size_t MaxCount(zvConfig* config, const wxString& key)
{
    return size_t(std::max<int32_t>(0, zvx_settings::ReadInt(config, "Settings", key, 10)));
}
} // namespace

wxString zvMain::ComposeTitle(const wxString& documentName, const wxString& projectName)
{
    wxString title = kProgramName;
    if (!documentName.empty())
        title = "[" + documentName + "] - " + title;
    if (!projectName.empty())
        title = projectName + " - " + title;
    return title;
}

wxString zvMain::MakeWindowTitle(const wxString& title) const
{
    if (!IsRunningAsRoot())
        return title;
    return _("*** ") + _("Admin") + _(" Instance") + _(" ***   ") + title;
}

void zvMain::UpdateTitle(zvView* view)
{
    zvDocument* doc = view ? view->GetZvDocument() : nullptr;
    if (!doc)
        doc = GetActiveDocument();
    wxString name;
    if (doc) {
        name = SettingOn("TitleNameOnly") ? doc->GetDisplayTitle() : doc->GetFilename();
        if (doc->IsModified())
            name += "*";
    }
    SetTitle(ComposeTitle(name, GetProjectTitleName()));
}

void zvMain::OnDocumentTitleChanged(zvView* /*view*/, wxWindow* window, const wxString& /*title*/)
{
    if (window)
        UpdateTitle(nullptr);
    RefreshOpenDocumentsPanel();
}

void zvMain::UpdateAllSettings()
{
    UpdateTitle(nullptr);
    ZvxApp* app = ZvxApp::Get();
    zvDocManager* manager = app ? app->GetDocManager() : nullptr;
    if (!manager)
        return;
    if (zvConfig* config = zvConfig::Get()) {
        // The toolkit's history keeps its maximum from its creation: the
        // entries beyond the setting go, newest kept.
        if (wxFileHistory* history = manager->GetFileHistory()) {
            const size_t max = MaxCount(config, "Max Recent Files Count");
            while (history->GetCount() > max)
                history->RemoveFileFromHistory(history->GetCount() - 1);
        }
        manager->SetMaxRecentRemoteFiles(MaxCount(config, "Max Recent Remote Files Count"));
        // The recent-projects list comes with the projects.
    }
    for (wxDocument* document : manager->GetDocumentsVector())
        if (auto* doc = dynamic_cast<zvDocument*>(document))
            doc->SetViewsOption(true);
    if (auto* view = dynamic_cast<zvView*>(manager->GetCurrentView()))
        RequestCodeFolding(view->GetZvDocument(), true);
}

void zvMain::OnActiveViewChanged(zvView* view, zvMDIChildFrame* window)
{
    if (view && window)
        UpdateTitle(view);
    UpdateStatusBar(view);
    SelectOpenDocumentItem(view);
    // The function list and the bookmark list come with their panels.
    auto shown = [this](const wchar_t* name) {
        if (!GetHandle())
            return false;
        wxAuiPaneInfo& pane = GetAuiManager().GetPane(name);
        return pane.IsOk() && pane.window && pane.IsShown();
    };
    if (view) {
        zvDocument* doc = view->GetZvDocument();
        if (shown(L"XML Manager")) {
            UpdateXmlView(doc, true, view->IsXmlManagerShown());
            if (view->IsXmlManagerShown())
                view->SetXmlManagerShown(false);
        }
        if (shown(L"JSON Manager")) {
            UpdateJsonView(doc, true, view->IsJsonManagerShown());
            if (view->IsJsonManagerShown())
                view->SetJsonManagerShown(false);
        }
    }
    FillTemplateTree(view);
    if (view)
        RequestCodeFolding(view->GetZvDocument(), true);
    UpdatePreviewStyleMenu(view);
}

void zvMain::OnNotebookPageChanged(wxAuiNotebookEvent& event)
{
    event.Skip();
    if (IsCloseHandlerRunning() || IsClosing() || m_restoringOpenFiles)
        return;
    zvMDIClientWindow* notebook = GetDocumentNotebook();
    const int page = event.GetSelection();
    if (!notebook || page < 0 || size_t(page) >= notebook->GetPageCount())
        return;
    if (auto* window = dynamic_cast<zvMDIChildFrame*>(notebook->GetPage(size_t(page))))
        OnActiveViewChanged(window->GetView(), window);
}

void zvMain::BindActiveViewTracking()
{
    zvMDIClientWindow* notebook = GetDocumentNotebook();
    if (m_activeViewTracking || !notebook)
        return;
    m_activeViewTracking = true;
    std::shared_ptr<bool> alive = m_panelsAlive.flag;
    notebook->Bind(
        wxEVT_AUINOTEBOOK_PAGE_CHANGED,
        [this, alive](wxAuiNotebookEvent& event) {
            if (*alive)
                OnNotebookPageChanged(event);
            else
                event.Skip();
        },
        notebook->GetId());
}

void zvMain::OnViewClosed(zvView* view, bool /*flag*/)
{
    if (view && view == m_lastActiveView)
        m_lastActiveView = nullptr;
    // No debounced refresh may reach a view that is gone.
    for (size_t i = m_idleViews.size(); i-- > 0;)
        if (m_idleViews[i].view == view)
            m_idleViews.erase(m_idleViews.begin() + i);
    UpdateTitle(nullptr);
    UpdateStatusBar(nullptr);
    if (view)
        RemoveOpenDocumentItem(view);
    ClearFunctionListIfShown();
    // Emptying the bookmark list comes with the bookmark panel.
}
