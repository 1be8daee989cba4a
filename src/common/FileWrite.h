// Operations that change the file system: folders along a path, a tree of
// empty files, writing and appending byte buffers, copying, permissions and
// removal of files and folder trees. Failures come back as results only.
// Every writer that replaces a file goes through SafeFileWriter, so a failed
// or short write leaves the old file whole and is reported as failure.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace qrl_util {

// The process's file-creation mask, read without changing it.
mode_t GetProcessUmask();

// One folder (its parent must exist), mode 0777 less the umask.
bool CreateFolder(const wchar_t* path);
// Creates every missing folder along path up to its first empty component,
// appending the path to built as it goes ("a//b" makes only "a").
void MakeFolders(wxString& built, const wxString& path);
// Creates base + relative as an empty file, making the folders on the way;
// a relative path ending in '/' makes only folders.
void CreateFileTree(const wxString& base, const wxString& relative);
// Appends the bytes to the file (created when missing); true when every
// byte was written (and flushed to disk when asked).
bool AppendToFile(const wchar_t* path, const void* data, size_t count, bool flush);
// Replaces the file with header + data. narrow: header unused; of the data
// every byte at an odd position that is 0x00 or 0xFF is dropped (16-bit text
// of 8-bit characters becomes 8-bit text).
bool WriteFile(const wchar_t* path, const void* data, size_t count, const char* header,
               bool narrow);
// rm -rf of one path; 0 when it went, -1 when it could not be run or failed.
int RemoveTree(const wchar_t* path);

// Removes an existing regular file (a folder is left alone).
bool RemovePath(const wchar_t* path);
// Removes a folder; recursive also removes its content, except the files
// whose full path equals (ignoring case) an entry of keep. kept is set when
// anything was left; the folder then stays and the result is true.
// Symbolic links inside are removed as links, never followed.
bool RemoveFolder(const wchar_t* folder, bool recursive,
                  const std::vector<std::wstring>* keep = nullptr, bool* kept = nullptr);
// WriteFile without header; a failed write leaves no new file behind (an
// existing file keeps its old content).
bool WriteFileOrRemove(const wchar_t* path, const void* data, size_t count, bool narrow);
// Copies a file; failIfExists refuses a destination that can be read.
bool CopyFile(const wchar_t* source, const wchar_t* destination, bool failIfExists);
// Replaces the file's content with data; false (old content whole) when any
// byte could not be written. written receives the byte count on success.
bool WriteFileSafely(const wxString& path, const std::string& data, uint64_t* written,
                     bool sync);
// A non-zero mode is applied as given; else attribute 0x80 applies 0666 and
// 0x01 applies 0444 (less the umask); else nothing changes. False when the
// change failed.
bool SetFilePermissions(const wchar_t* path, unsigned attributes, int mode);
// An existing regular file that refuses write access.
bool IsReadOnlyFile(const wchar_t* path);

}  // namespace qrl_util
