// The toolkit's file dialog, shown modally to pick an existing file or to
// name a file to save, starting where the caller's path points and keeping
// the main frame marked busy while it is up.
#pragma once

#include <wx/string.h>

#include <cstddef>

class CMRxAbortableWindow;

namespace qrl_util {

// Characters of the save dialog's name buffer, its terminating zero included.
constexpr size_t kSaveNameCapacity = 4096;

// Picks an existing file. path: in, where to start; out, the folder the
// dialog ended in. chosen receives the selected file's full path (empty when
// none), also when the dialog was cancelled; cancelled (may be null) is set
// when Cancel was pressed. Null or empty title and filter take the defaults.
bool ShowOpenFileDialog(CMRxAbortableWindow* owner, wxString& path, wxString& chosen,
                        bool* cancelled, const wchar_t* title, const wchar_t* filter);

// Names a file to save. name (may be null, kSaveNameCapacity characters):
// in, a name whose extension becomes the default one; out, the dialog's full
// path, with "." and the default extension in upper case appended when OK
// was pressed on a name without one. path: as in the open dialog.
bool ShowSaveFileDialog(CMRxAbortableWindow* owner, wxString& path, wchar_t* name);

// Where a dialog starts for a path: an existing file gives its folder and
// its name; an existing folder (when folders count) gives itself and no
// name; anything else, an FTP address included, gives neither.
void FileDialogStart(const wxString& path, bool foldersCount, wxString& folder, wxString& name);

// The save dialog's filter for a default extension (none: all files).
wxString SaveDialogFilter(const wxString& extension);

} // namespace qrl_util
