// Start-up lock and single-instance channel.
#include "zvx.h"

wxString ZvxApp::GetIPCSocketName() { return wxString(); }
bool ZvxApp::InitIPC(const wxString&) { return true; }
void ZvxApp::OnIPCEvent(wxCommandEvent&) {}
bool ZvxApp::RaiseMainFrame() { return false; }
