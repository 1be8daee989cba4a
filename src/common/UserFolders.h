// The user's home folder, the per-user folders of this editor and its sibling
// tools, and the environment as this program and its children see it.
#pragma once

#include <wx/string.h>

#include <cstddef>

namespace qrl_util {

// HOME without one trailing '/', followed by the tool's folder: kind 0
// ".qrl/mrx", 2 ".qrl/krx", 3 ".qrl/vlx", 1 and above 3 ".qrl/zvx"; below 0
// the home folder itself. Empty while HOME is unset or empty.
wxString GetUserFolder(int kind);
// The home folder (one trailing '/' dropped), with '/' added again when
// separator is set and the folder is not empty. kind and flag do not matter.
wxString GetHomeFolder(int kind, bool flag, bool separator);
// HOME + "/.qrl/mrx" with empty components dropped.
wxString GetCompareToolFolder(bool separator);

// A variable as children will get it: one set through SetEnv first, else
// this program's own. Empty for a null or empty name or an unset variable.
wxString GetEnv(const wchar_t* name);
// GetEnv into a caller's buffer: at most capacity - 1 characters and a
// terminating zero; the count copied. 0 (buffer untouched) when there is
// nothing to copy.
size_t GetEnvInto(const wchar_t* name, wchar_t* buffer, size_t capacity);
// Sets a variable for every child started afterwards. This program's own
// environment stays as it is: other threads may be reading it.
bool SetEnv(const wchar_t* name, const wchar_t* value);

} // namespace qrl_util
