// Least bodies of start-up steps and services that later work fills in.
#include "zvx.h"

void ZvxApp::InitLanguageResources() {}
void ZvxApp::LoadPopupMenus() {}
void ZvxApp::LoadToolbars() {}
void ZvxApp::BuildToolToolbarDefinition(const wxString&, const wxArrayString&) {}
void ZvxApp::LoadMenuBar() {}
void ZvxApp::InitTemplates() {}
void ZvxApp::LoadConfigurationSettings(bool) {}
void ZvxApp::ComputeDisplayScale(wxWindow*) {}
void ZvxApp::RestorePreviousRun() {}
void ZvxApp::LoadStartupMacroFile() {}
void ZvxApp::CloseMainFrames(bool, bool) {}
void ZvxApp::OnSigTerm(int) {}
wxString ZvxApp::GetWordfilesDir() const { return wxString(); }
wxString ZvxApp::GetDefaultThemeDir() const { return wxString(); }
wxString ZvxApp::GetCustomThemeDir() const { return wxString(); }
wxString ZvxApp::GetTemplatesDir() const { return wxString(); }
