// Full paths of installed programs, found with the system's `which`.
// Callable from any thread: the launcher needs no GUI thread.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <string>
#include <vector>

namespace qrl_util {

// Without a found list: the first line `which` prints (from the search path,
// else from the `which` at its fixed places), unchecked. With one: every
// printed path that is an existing file is added once, and the list's first
// entry is the result. Empty when nothing is found.
wxString LocateProgram(const wxString& name, std::vector<std::wstring>* found);
// "zvx" / "mrx" looked up as above; addSlash off drops one trailing '/', on
// adds one when missing.
wxString LocateEditorExecutable(bool addSlash);
wxString LocateCompareToolExecutable(bool addSlash);
// The folder of the first find ("/usr/bin" for /usr/bin/git); folders, when
// given, is refilled with the folder of every find in order.
wxString LocateProgramFolder(const wxString& name, wxArrayString* folders);

} // namespace qrl_util
