// Pure string operations on file paths ('/' separated; several also take
// '\'): leading and trailing separators, splitting into folder, name and
// extension, joining, parent folder and last component, a canonical form
// resolving "." and "..", and telling a web address from a path. Nothing
// here touches the file system.
//
// Caller buffers receive at most capacity - 1 characters and a terminating
// zero; a null buffer or a capacity of 0 or less means the part is unwanted.
#pragma once

#include <wx/string.h>

namespace qrl_util {

// One '/' added to or removed from the front (leading) or the end; an empty
// path stays empty.
wxString NormalizeSlashes(const wxString& path, bool add, bool leading);
// Drops one trailing '/', then cuts the path at its last '\' (not the first
// character); name, when given, receives the text after it.
void CutAtLastBackslash(wxString& path, wxString* name = nullptr);
// "/" + each non-empty component + "/"; texts holding "ftp://" stay.
void NormalizeFolderPath(wxString& path);
// Resolves "." and ".." and turns '\' into '/'; quotes are removed. Remote
// paths ("FTP::") and web addresses come back unchanged; at most 4096
// characters are kept.
wxString CanonicalizePath(const wxString& path);
// "http://", "https://" (any case), or "www." followed by a host name with a
// further dot that ends the text or is followed by '/', ':', '?' or '#'.
bool IsUrl(const wchar_t* text);
// Folder of a file path with a trailing '/' ("/a/b.txt" -> "/a/"); for a
// folder path ending in '/', its parent ("/a/b/" -> "/a/"); "" at the top.
wxString GetParentFolder(const wxString& path);
// "/a/b.txt" -> "b.txt", "/a/b/" -> "b", "/" -> "".
wxString GetLastComponent(const wxString& path);
// folder gets the folder with a trailing '/' ("" for a bare name), name the
// full name. False for a null or empty path or when neither is wanted.
bool SplitFolderAndName(const wchar_t* path, wxString* folder, wxString* name);
// -1 for a null path, else 0. drive is always empty; folder has no trailing
// '/' except the root; extension starts with '.' (or is empty).
int SplitPath(const wchar_t* path, wchar_t* drive, int driveCapacity,
              wchar_t* folder, int folderCapacity, wchar_t* name, int nameCapacity,
              wchar_t* extension, int extensionCapacity);
// Buffers of 3, 260, 256 and 256 characters.
int SplitPath(const wchar_t* path, wchar_t* drive, wchar_t* folder, wchar_t* name, wchar_t* extension);
// folder + '/' + name + '.' + extension (a leading '.' of the extension is
// not doubled); volume is ignored. False for a null buffer or capacity <= 0.
bool MakePath(wchar_t* out, int capacity, const wchar_t* volume, const wchar_t* folder,
              const wchar_t* name, const wchar_t* extension);
bool MakePath(wchar_t* out, const wchar_t* volume, const wchar_t* folder,
              const wchar_t* name, const wchar_t* extension);  // 4096 characters

// ---- the split rules the operations above share ------------------------------
struct PathParts {
    wxString folder;     // before the last '/', "/" directly under the root
    wxString fullName;   // after the last '/'
    wxString name;       // fullName without ".extension"
    wxString extension;  // after the last '.' that is not the first character
};
PathParts SplitPathParts(const wxString& path);
// The folder with one '/' after it, empty components dropped; "" stays "".
wxString JoinFolder(const wxString& folder);

}  // namespace qrl_util
