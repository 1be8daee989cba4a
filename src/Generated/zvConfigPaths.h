// Helpers around the settings folders and the instance's temporary folder
// that zvConfig itself does not declare.
#pragma once

#include <functional>

#include <wx/string.h>

// Receives the temporary folder's permissions error (a title and a message,
// both already translated). The settings store runs without a display, so
// the GUI installs a reporter that shows a message box; until then the error
// is written to the log and to standard error.
using zvDirectoryErrorReporter =
    std::function<void(const wxString& title, const wxString& message)>;

// Installs the reporter; an empty function restores the default one.
void zvSetDirectoryErrorReporter(zvDirectoryErrorReporter reporter);

// The session id: the UUID, the process id in decimal and the login name
// with every "\" and "/" removed, joined without separators.
wxString zvMakeSessionId(const wxString& uuid, long long pid, const wxString& login);

enum class zvPrivateDirResult {
    Created,   // a new folder, a real one owned by this user, mode 0700
    Taken,     // something already stood there, or the new folder is not
               // private to this user: try another name
    Failed     // the folder cannot be made (missing parent, no rights...)
};

// Makes the folder at path exclusively, private to this user. An existing
// folder or link at path is never accepted.
zvPrivateDirResult zvCreatePrivateDir(const wxString& path);

// Removes the instance's temporary folder with everything in it. Symbolic
// links inside are removed as links, never followed; a link in place of the
// folder itself is removed as a link. False when anything was left behind.
bool zvRemoveTempDir(const wxString& dir);
