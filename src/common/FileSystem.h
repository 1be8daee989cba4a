// Questions about the file system: does a path name a file or a folder, its
// attributes and length, the archive kind a file name denotes, and the Git
// working folder that holds a path. Nothing here changes the file system.
// A file is a regular file and a folder a directory, both reached through
// symbolic links; a null path counts as empty.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <string>

namespace qrl_util {

// Archive kinds of GetArchiveKind.
enum ArchiveKind : int {
    kArchiveNone = 0,
    kArchiveFolder = 2,
    kArchiveZip = 4,
    kArchiveRar = 8,
    kArchiveJar = 16,
    kArchiveTar = 32,      // tar, gz, bz2, tar.gz, tgz
    kArchiveTarBz2 = 128,  // tar.bz2, tbz, tb2
};
// The kinds that make a path count as a folder in DirExists.
constexpr int kArchiveFolderMask = 62;

// Path error code: the path is neither a file nor a folder.
constexpr int kPathMissing = -3;

// The path as the file system's bytes (UTF-8).
std::string ToFileSystemPath(const wxString& path);
// Plain tests through links, without the archive rule of DirExists.
bool IsRegularFilePath(const wxString& path);
bool IsFolderPath(const wxString& path);

// asFile: the path (one trailing '/' dropped) is an existing file. Else an
// existing folder, or a name that denotes a zip, rar, jar or tar/gz archive
// (by name only: the archive need not exist).
bool DirExists(const wchar_t* path, bool asFile);
// An existing folder; trailing white space is ignored.
bool FolderExists(const wchar_t* path);
// An existing file or folder.
bool PathExists(const wchar_t* path);
// True for a file or a folder (isFolder tells which); else error = -3.
bool GetPathAttributes(const wchar_t* path, int* error, bool* isFolder = nullptr);
// True for an existing file; a missing path sets error to -3, a folder
// leaves it alone.
bool IsExistingFile(const wchar_t* path, int* error = nullptr);
// st_mode of the path with useStat, else 0; 0 when stat fails.
uint32_t GetFileMode(const wchar_t* path, bool useStat);
// Length in bytes of a file that opens for reading, else 0.
int64_t GetFileLength(const wchar_t* path);
// Sets extension to the archive extension of the path's name ("tar.gz",
// "gz", "tar.bz2", "bz2", "tar", "tgz", "zip", "rar", "jar") where one of the
// name rules matches; otherwise leaves it alone.
void GetArchiveExtension(const wxString& path, wxString& extension);
// One of ArchiveKind; drops one trailing '/' from path.
int GetArchiveKind(wxString& path);
// Looks upward from path for a folder holding ".git". workFolder receives
// that folder, relative the rest of the path below it.
bool FindGitFolder(const wxString& path, wxString& workFolder, wxString& relative);

}  // namespace qrl_util
