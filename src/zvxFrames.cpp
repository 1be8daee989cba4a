// The list of main frames and the application's services.
#include "zvx.h"

zvMain* ZvxApp::GetMainFrame() const { return nullptr; }
wxWindow* ZvxApp::GetTopWindow() const { return nullptr; }
void ZvxApp::SetCurrentMainFrame(zvMain*) {}
void ZvxApp::RemoveMainFrame(zvMain*) {}
std::list<zvMain*>::iterator ZvxApp::AppendMainFrame(zvMain* f) { return m_mainFrames.insert(m_mainFrames.end(), f); }
void ZvxApp::EraseMainFrame(std::list<zvMain*>::iterator e) { m_mainFrames.erase(e); }
long ZvxApp::GetMainFrameIndex(const zvMain*) const { return -1; }
void ZvxApp::NumberMainFrames() {}
void ZvxApp::ResetMainFrameNumbers() {}
zvMain* ZvxApp::CreateMainWindow(bool) { return nullptr; }
wxRect ZvxApp::FitWindowToDisplays(const wxRect& r) { return r; }
void ZvxApp::LoadRecentFiles() {}
bool ZvxApp::OpenRemoteFile(const wxString&) { return false; }
void ZvxApp::ShowHelp(const wxString&, wxWindow*) {}
bool ZvxApp::OpenWithDefaultApplication(const wxString&, bool) { return false; }
void ZvxApp::RunGitShellPaneCommand(CMRxAbortableWindow*, int) {}
void ZvxApp::OnFileNew(wxCommandEvent&) {}
void ZvxApp::OnFileNewCustom(wxCommandEvent&) {}
void ZvxApp::OnFileOpen(wxCommandEvent&) {}
void ZvxApp::OnPreferences(wxCommandEvent&) {}
void ZvxApp::OnRecentFile(wxCommandEvent&) {}
void ZvxApp::OnRecentRemoteFile(wxCommandEvent&) {}
void ZvxApp::OnNetAccountManager(wxCommandEvent&) {}
void ZvxApp::OnNetBrowse(wxCommandEvent&) {}
void ZvxApp::OnNetOpen(wxCommandEvent&) {}
void ZvxApp::OnUpdatePreferences(wxUpdateUIEvent&) {}
void ZvxApp::OnCloseAllExcept(wxCommandEvent&) {}
void ZvxApp::OnUpdateCloseAllExcept(wxUpdateUIEvent&) {}
void ZvxApp::OnActivateApp(wxActivateEvent&) {}
void ZvxApp::OnViewRequest(wxCommandEvent&) {}
void ZvxApp::OnUpdateViewTitles(wxCommandEvent&) {}
void ZvxApp::OnExecuteRequest(wxCommandEvent&) {}
void ZvxApp::OnFindProgramRequest(wxCommandEvent&) {}
