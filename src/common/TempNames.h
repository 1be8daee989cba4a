// Unique temporary files (optionally registered with the application, which
// removes them later), creation of the folders along a path, and a few
// file-system shortcuts.
#pragma once

#include <wx/string.h>

namespace qrl_util {

// Capacity of the block MakeTempFileName hands out, the NUL included.
constexpr int kTempNameCapacity = 262;

// Receives the names of temporary files made with a key of 0 or more. The
// application sets it at start-up; without one nothing is registered.
using TempFileRegistrar = void (*)(const wxString& name, int key);
void SetTempFileRegistrar(TempFileRegistrar registrar);

// Creates a new empty file from prefix (default: the system temporary
// folder and "/ZVX-") plus six random characters, and returns its name in a
// new[] block of kTempNameCapacity characters, also stored in *buffer (the
// caller delete[]s it). Null, with *buffer null, when no file was made (a
// name that does not fit the block is not made either).
wchar_t* MakeTempFileName(wchar_t** buffer, int key, const wchar_t* prefix);
bool MakeTempFileNameString(wxString& name, int key, const wchar_t* prefix);

// Creates every folder named by the path up to its last '/', mode 0777
// (less the umask); existing files and folders are passed over. 0, or -1 at
// the first folder that cannot be made.
int MakeDirs(const wchar_t* path);
// Creates the folder of a file path with every missing level (0755).
void CreateFolderOfPath(const wxString& path);
// 0 when a file matches the wildcard pattern, -4 when none does, -1 for a
// missing pattern.
int FileMatchExists(const wchar_t* pattern);
// Copies source over destination: 0, or -1 when the copy failed.
int CopyFileOver(const wchar_t* source, const wchar_t* destination);
// The settings folder with a trailing separator (needs the settings store).
wxString GetConfigDirWithSeparator(wxString& dir);

}  // namespace qrl_util
