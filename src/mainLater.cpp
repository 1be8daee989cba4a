// Handlers that the frame's event table names and whose work comes with
// later parts of the program: commands pass on (so the document, the base
// frame and the application still see them), update-UI queries leave the
// item as it is, and worker notifications free what they carry.
#include "main.h"
#include "threads/MessageBoxes.h"

#include <wx/listctrl.h>
#include <wx/process.h>

#include <memory>

#include "Generated/zvConfig.h"
#include "threads/SendMessage.h"
#include "zvDoc.h"
#include "zvDocManager.h"
#include "zvView.h"
#include "zvx.h"

namespace {
// The handler owns a notification's record; nothing reads it yet.
void DropRecord(wxCommandEvent& event)
{
    std::unique_ptr<wxClientData> record(event.GetClientObject());
    event.SetClientObject(nullptr);
}
} // namespace

// ---- the back and forward history comes with the frame's navigation ----
void zvMain::RecordNavigationPosition(zvView* /*view*/, int64_t /*offset*/, bool /*mayUpdate*/, bool /*keep*/,
                                      int /*kind*/, bool /*alwaysUpdate*/)
{
}

// ---- projects: no project names a tag file yet ----
bool zvMain::GetProjectTagFile(wxString& path)
{
    path.clear();
    return false;
}

// ---- the document maps of the frame's editors (until the frame's map command is built) ----
void zvMain::ShowDocumentMaps(int show)
{
    if (zvConfig* config = zvConfig::Get())
        config->m_DisplayDocMap = show != 0;
    ZvxApp* app = ZvxApp::Get();
    wxDocManager* manager = app ? app->GetDocManager() : nullptr;
    if (!manager)
        return;
    for (wxList::compatibility_iterator node = manager->GetDocuments().GetFirst(); node; node = node->GetNext()) {
        if (auto* doc = dynamic_cast<zvDocument*>(node->GetData()))
            for (zvView* view : doc->GetViews())
                view->ApplyDocumentMapSetting();
    }
}

// ---- menu commands of the frame's later work ----
void zvMain::OnViewStatusBar(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnFileDelete(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnHelpOnline(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnHelpForums(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnConvertLineEnds(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnShowRemoteQueue(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnNetAccountManager(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnNetBrowse(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnNetOpen(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnNetSaveAs(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnFileQuickOpen(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnFavoriteFiles(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnProjectFiles(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnProjectOpenProject(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnProjectNewProject(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnProjectCloseProject(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnProjectBackup(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnProjectRestore(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnProjectAddToProjectFiles(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnProjectAddToProjectNewFolder(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnProjectAddToProjectNewGroupFolder(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnScripts(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnMacroLoad(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnMacroLoadAppend(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnMacroSave(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnEditMacro(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnMacroRecord(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnMacroStopRecording(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnFileNewCustom(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnProjectCreateTags(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnEncryptFile(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnDecryptFile(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnBrowserRefresh(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnTemplateSortAlphabetically(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnTemplateMoveUp(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnTemplateMoveDown(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnTemplateDelete(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnTemplateRename(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnDispTemplate(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnTemplateOpenFile(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnCharUnderCursor(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnFontPlus(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnFontMinus(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnChooseFont(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnChooseHexFont(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnChooseColumnFont(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnChoosePrintFont(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnViewThemesManageThemes(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnJsonReformat(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnLayoutTheme(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnInsertGlobalTemplate(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnViewLivePreviewStyleLight(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnViewLivePreviewStyleDark(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnViewLivePreviewStyleHighContrast(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnViewLivePreviewStyleDillinger(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnPreviewCustomStyle(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnRemovePreviewCustomStyle(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnViewLivePreviewAddCustomStyle(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnLivePreviewRightClick(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnViewAlwaysOnTop(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnFileSaveAll(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnMacroPlay(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnMacroPlayMultipleTimes(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnMacroModify(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnMacroDeleteAll(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnMacroSetAuto(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnMacroSetOsLoad(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnMacroShowPostRecord(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnMacroWarnNotSave(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnMacroQuickRecord(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnFilePrintPreview(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnFilePrint(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnFilePrintAll(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnPageSetup(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnPrintSetup(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnPlayActiveScript(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnConfigurePopupMenus(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnPopupOpenPath(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnCfgProjTools(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnHelpContents(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnHelpShowWelcomePage(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnRecentFile(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnCfgTools(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnDisplayRuler(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnDisplayLineNum(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnDisplayDocumentMap(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnShowLineChangeIndicator(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnViewAs(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnViewAsLanguage(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnViewSpacingNormal(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnViewSpacingOneHalf(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnViewSpacingDouble(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnShowSpaces(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnShowLineEnds(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnShowPageBreaks(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnColumnMarkersSet(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnColumnMarkersShow(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnColumnMarkersNoScroll(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnBack(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnForward(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnEditTimeDate(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnFileNewWindow(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnIndicatorOvr(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnRecentProject(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnConvertEncoding(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnViewEncoding(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnSortFile(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnSortAllFiles(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnSortAndMergeAllFiles(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnSortOptions(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnWindowNew(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnChangePlacesToThisFilePath(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnChangeOpenFilePathToThisFilePath(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnWebSearch(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnToolsGuidGen(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnFileCompareFiles(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnHtmlText2Html(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnHtmlEncodeDecode(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnSyncWindows(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnMirrorDisplayFont(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnGitAdd(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnGitAddAll(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnGitBlame(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnGitCommitAll(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnGitCommit(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnGitPull(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnGitPush(wxCommandEvent& event) { event.Skip(); }
void zvMain::OnGitStash(wxCommandEvent& event) { event.Skip(); }

// ---- enabling rules of later work: the item keeps its state ----
void zvMain::OnUpdateRemoveCarets(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateNextPane(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateIncrementalSearch(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateSelectAll(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateFileDelete(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateConvertLineEnds(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateNeedsView(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateNetSaveAs(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateFileRename(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateHighlightAll(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateBrowserRefresh(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateCloseProject(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateProjectFiles(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateProjectBackup(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateProjectRestore(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateRecentProject(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateAddProjectFolder(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateAddProjectGroupFolder(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateAddProjectFiles(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateClipboardCommand(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateTextNotHex(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateNeedsText(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateIndents(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateUndo(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateRedo(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateHexEdit(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateHexInsert(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateHexCopy(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateColumnMode(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateColumnCommand(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateSumColumns(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateEditableText(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateFoldAll(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateHideLines(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateWordWrap(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateWordCount(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateChooseFont(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateJsonReformat(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateLayoutTheme(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateMacroLoad(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateMacroLoadAppend(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateMacroSave(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateMacroQuickRecord(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateEditMacro(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateMacroRecord(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateMacroStopRecording(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateMacroShowPostRecord(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateMacroWarnNotSaved(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateClipboardSelect(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdatePreviewStyleLight(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdatePreviewStyleDark(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdatePreviewStyleHighContrast(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdatePreviewStyleDillinger(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdatePreviewCustomStyle(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateAddPreviewStyle(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateLivePreview(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateAlwaysOnTop(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateSaveAll(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdatePrint(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdatePrintAll(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateQuickOpen(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdatePlayActiveScript(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateShowWelcomePage(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateConfigProjectTools(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateDisplayRuler(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateDisplayLineNumbers(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateDocumentMap(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateLineChangeIndicator(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateViewAsLanguage(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateSpacingNormal(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateSpacingOneHalf(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateSpacingDouble(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateDeleteCommand(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateLineComment(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateBlockComment(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateSpellCheck(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateShowSpaces(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateShowLineEnds(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateShowPageBreaks(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateShowColumnMarkers(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateColumnMarkersNoScroll(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateBack(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateForward(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateReadOnly(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateInsertTimeDate(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateNewMainWindow(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateConvertEncoding(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateViewEncoding(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateSort(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateWindowNew(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateWebSearch(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateAStyle(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateToolsHtmlTidy(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateXmlLint(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateBrowserMode(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdatePrevChangedLine(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateNextChangedLine(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateViewStatusBar(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateEncodeBase64(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateDecodeBase64(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateSyncWindows(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateMirrorDisplayFont(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateReindentFile(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateGitAdd(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateGitAddAll(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateGitBlame(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateGitCommitAll(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateGitCommit(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateGitPull(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateGitPush(wxUpdateUIEvent& /*event*/) {}
void zvMain::OnUpdateGitStash(wxUpdateUIEvent& /*event*/) {}

// ---- worker and panel notifications: the record is freed ----
void zvMain::OnStartupComplete(wxCommandEvent& event) { DropRecord(event); }
void zvMain::ShowStatusEncodingMenu(wxCommandEvent& event) { DropRecord(event); }
void zvMain::OnStatusBarSyntax(wxCommandEvent& event) { DropRecord(event); }
void zvMain::OnStatusBarReadOnly(wxCommandEvent& event) { DropRecord(event); }
void zvMain::OnStatusBarInsert(wxCommandEvent& event) { DropRecord(event); }
void zvMain::OnQuickFindResult(wxCommandEvent& event) { DropRecord(event); }
void zvMain::OnActivateViewFrame(wxCommandEvent& event) { DropRecord(event); }
void zvMain::OnPreferencesEvent(wxCommandEvent& event) { DropRecord(event); }
void zvMain::OnUpdateAllSettingsEvent(wxCommandEvent& event) { DropRecord(event); }
void zvMain::OnFavoritesEvent(wxCommandEvent& event) { DropRecord(event); }
void zvMain::OnSetClipboardEvent(wxCommandEvent& event) { DropRecord(event); }
void zvMain::OnCtagOpenFile(wxCommandEvent& event) { DropRecord(event); }
void zvMain::OnCompareFiles(wxCommandEvent& event) { DropRecord(event); }
void zvMain::OnCompareAction(wxCommandEvent& event) { DropRecord(event); }
void zvMain::OnPlacesLayoutEvent(wxCommandEvent& event) { DropRecord(event); }
void zvMain::OnViewerRequest(wxCommandEvent& event) { DropRecord(event); }
void zvMain::OnXmlEditLabel(wxCommandEvent& event) { DropRecord(event); }
void zvMain::OnExecuteRequest(wxCommandEvent& event) { DropRecord(event); }
void zvMain::OnGitRunCommand(wxCommandEvent& event) { DropRecord(event); }
void zvMain::OnGitOutput(wxCommandEvent& event) { DropRecord(event); }
void zvMain::OnGitStatusText(wxCommandEvent& event) { DropRecord(event); }
void zvMain::OnGitStartup(wxCommandEvent& event) { DropRecord(event); }
void zvMain::StartJobThreadById(wxCommandEvent& event) { DropRecord(event); }
void zvMain::OnGitRepositoryFound(wxCommandEvent& event) { DropRecord(event); }
void zvMain::OnGitShellUpdate(wxCommandEvent& event) { DropRecord(event); }
void zvMain::OnGitRepositoryRecord(wxCommandEvent& event) { DropRecord(event); }
void zvMain::OnToggleGitFileOrder(wxCommandEvent& event) { DropRecord(event); }
void zvMain::OnGitShellAddRepository(wxCommandEvent& event) { DropRecord(event); }
void zvMain::OnGitOpenFile(wxCommandEvent& event) { DropRecord(event); }

// ---- numbered messages: a sent one is answered 0, a posted one freed ----
void zvMain::OnGitRepositoryStore(wxCommandEvent& event) { qrl_util::FinishMessage(qrl_util::GetMessageData(event)); }
void zvMain::OnGitDialogRequest(wxCommandEvent& event)
{
    // Message boxes that workers ask for are shown here; the Git dialogs
    // come with the Git work.
    qrl_util::ShowRequestedMessageBox(event, &m_jobOwner);
    qrl_util::FinishMessage(qrl_util::GetMessageData(event));
}
void zvMain::OnMsg60046(wxCommandEvent& event) { qrl_util::FinishMessage(qrl_util::GetMessageData(event)); }
void zvMain::OnMsg60047(wxCommandEvent& event) { qrl_util::FinishMessage(qrl_util::GetMessageData(event)); }

// ---- panel and process events of later work ----
void zvMain::OnScriptListRightClick(wxListEvent& /*event*/) {}
void zvMain::OnMacroListRightClick(wxListEvent& /*event*/) {}
void zvMain::OnEndProcess(wxProcessEvent& event) { event.Skip(); }
#if defined(_WX_FRAMEMANAGER_H_) && defined(_WX_AUIBAR_H_)
void zvMain::OnLivePreviewRightClick(wxAuiToolBarEvent& /*event*/) {}
#endif
