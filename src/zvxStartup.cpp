// Start-up and exit of the application object.
#include "zvx.h"

ZvxApp* ZvxApp::Get()
{
    return wxDynamicCast(wxApp::GetInstance(), ZvxApp);
}

wxDEFINE_EVENT(zvEVT_IPC, wxCommandEvent);
wxDEFINE_EVENT(zvEVT_VIEW_REQUEST, wxCommandEvent);
wxDEFINE_EVENT(zvEVT_UPDATE_VIEW_TITLES, wxCommandEvent);

wxBEGIN_EVENT_TABLE(ZvxApp, wxApp)
wxEND_EVENT_TABLE()

ZvxApp::ZvxApp() {}
ZvxApp::~ZvxApp() {}
bool ZvxApp::OnInit() { return false; }
int ZvxApp::OnExit() { return 0; }
int ZvxApp::FilterEvent(wxEvent& event) { return wxApp::FilterEvent(event); }
void ZvxApp::OnAbout(wxCommandEvent&) {}
void ZvxApp::InitBaseApplication() {}
void ZvxApp::LoadUserTools() {}
