// The command line.
#include "zvx.h"
#include <wx/cmdline.h>

wxString FileOpenRequest::ToText() const { return wxString(); }
FileOpenRequest FileOpenRequest::FromText(const wxString&) { return FileOpenRequest(); }
void ZvxApp::OnInitCmdLine(wxCmdLineParser&) {}
bool ZvxApp::OnCmdLineParsed(wxCmdLineParser&) { return true; }
