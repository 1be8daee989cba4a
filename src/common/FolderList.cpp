#include "common/FolderList.h"

#include "common/FileSystem.h"
#include "common/SafeFile.h"
#include "common/TempNames.h"

#include <wx/log.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qrl_util {

namespace {

void CopyName(FindData& record, const wxString& name)
{
    const size_t n = std::min(name.length(), sizeof(record.name) / sizeof(wchar_t) - 1);
    std::wmemcpy(record.name, name.wc_str(), n);
    record.name[n] = L'\0';
}

wxString LastComponent(const wxString& path)
{
    const int slash = path.Find('/', true);
    return slash == wxNOT_FOUND ? path : path.Mid(size_t(slash) + 1);
}

// Attributes, time and size of an existing path; false for a path that is
// neither a folder nor a file.
bool FillFromPath(FindData& record, const wxString& path)
{
    struct stat st{};
    if (::stat(ToFileSystemPath(path).c_str(), &st) != 0)
        return false;
    if (S_ISDIR(st.st_mode)) {
        record.attributes = kFindFolder;
        record.modificationTime = int64_t(st.st_mtime) * 1000;
        return true;
    }
    if (!S_ISREG(st.st_mode))
        return false;
    record.attributes = kFindFile;
    record.sizeLow = uint64_t(st.st_size);
    record.modificationTime = int64_t(st.st_mtime) * 1000;
    return true;
}

wxString WithSlash(const wxString& folder)
{
    return folder.EndsWith(wxS("/")) ? folder : folder + wxS("/");
}

// Whether the folder holds anything besides "." and "..".
bool HasEntries(const wxString& folder)
{
    DIR* dir = ::opendir(ToFileSystemPath(folder).c_str());
    if (!dir)
        return false;
    bool found = false;
    while (struct dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

bool MoveFile(const std::string& from, const std::string& to)
{
    if (::rename(from.c_str(), to.c_str()) == 0)
        return true;
    if (errno != EXDEV)
        return false;
    struct stat st{};
    if (::lstat(from.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;  // a link or device across file systems stays
    // A copy that failed leaves the source where it was.
    return CopyFileSafely(from, to, st.st_mode & 07777) && ::unlink(from.c_str()) == 0;
}

}  // namespace

bool FindFirst(const wchar_t* pattern, wxString& name, wxDir& handle, FindData* record)
{
    if (!pattern || !*pattern)
        return false;
    wxString path(pattern);
    const bool listing = path.Last() == '*';
    if (listing) {
        const int slash = path.Find('/', true);
        path = slash == wxNOT_FOUND ? wxString() : path.Left(size_t(slash));
    }
    name.clear();
    const bool folder = IsFolderPath(path);
    if (!folder && !IsRegularFilePath(path))
        return false;
    while (!path.empty() && wxStrchr(L" \t\n\v\f\r", wchar_t(path.Last())))
        path.RemoveLast();
    name = path;
    if (folder) {
        wxLogNull quiet;
        handle.Open(path);
    }
    FindData local;
    FindData& rec = record ? *record : local;
    std::memset(&rec, 0, sizeof rec);
    if (listing && folder) {
        // An empty folder lists nothing, though its dot entries are listed
        // along with any others.
        wxString entry;
        if (!handle.IsOpened() || !HasEntries(path) ||
            !handle.GetFirst(&entry, wxEmptyString, wxDIR_DEFAULT | wxDIR_DOTDOT))
            return false;
        name = entry;
        path = WithSlash(handle.GetName()) + entry;
    }
    CopyName(rec, LastComponent(path));
    return FillFromPath(rec, path);
}

bool FindNext(wxString& name, wxDir& handle, FindData* record)
{
    if (!record || !handle.IsOpened())
        return false;
    wxString entry;
    const bool found = handle.GetNext(&entry);
    if (found)
        name = entry;
    std::memset(record, 0, sizeof *record);
    CopyName(*record, name);
    if (name != wxS(".") && name != wxS("..")) {
        const wxString full = WithSlash(handle.GetName()) + name;
        if (!FillFromPath(*record, full)) {
            record->attributes = kFindFile;
            record->modificationTime = kInvalidFindTime;
        }
    }
    return found;
}

bool IsArchivePath(const wchar_t* path, bool& archive)
{
    if (!path)
        return false;
    wxString name;
    wxDir handle;
    FindData record;
    if (!FindFirst(path, name, handle, &record))
        return false;
    if (record.attributes == kFindFolder)
        return true;
    const wxString full(path);
    const int dot = full.Find('.', true);
    const int slash = full.Find('/', true);
    if (dot != wxNOT_FOUND && dot > slash) {
        const wxString extension = full.Mid(size_t(dot) + 1);
        if (extension.IsSameAs(wxS("zip"), false) || extension.IsSameAs(wxS("rar"), false) ||
            extension.IsSameAs(wxS("jar"), false))
            archive = true;
    }
    return false;
}

void MoveFolderContent(const wxString& sourceRoot, const wxString& destinationRoot,
                       const wchar_t* relative)
{
    if (sourceRoot.empty() || destinationRoot.empty())
        return;
    const wxString source = WithSlash(sourceRoot);
    const wxString destination = WithSlash(destinationRoot);
    const wxString rel = relative ? wxString(relative) : wxString();

    // Names first: moving entries while the folder is read could skip some.
    std::vector<wxString> names;
    {
        wxString name;
        wxDir handle;
        FindData record;
        bool more = FindFirst((source + rel + wxS("*")).wc_str(), name, handle, &record);
        while (more) {
            if (!name.IsSameAs(wxS("."), false) && !name.IsSameAs(wxS(".."), false))
                names.push_back(name);
            more = FindNext(name, handle, &record);
        }
    }
    for (const wxString& name : names) {
        wxString entryRel = rel + name;
        const std::string from = ToFileSystemPath(source + entryRel);
        struct stat st{};
        if (::lstat(from.c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            entryRel += '/';
            if (MakeDirs((destination + entryRel).wc_str()) == -1)
                continue;
            MoveFolderContent(source, destination, entryRel.wc_str());
            // Only an emptied folder goes: what could not move stays in it.
            ::rmdir(from.c_str());
        } else {
            MoveFile(from, ToFileSystemPath(destination + entryRel));
        }
    }
}

}  // namespace qrl_util
