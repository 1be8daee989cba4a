#include "common/FileSystem.h"

#include "common/PathString.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qrl_util {

namespace {

wxString FromC(const wchar_t* path) { return path ? wxString(path) : wxString(); }

bool StatPath(const wxString& path, struct stat& st)
{
    const std::string p = ToFileSystemPath(path);
    return !p.empty() && ::stat(p.c_str(), &st) == 0;
}

// Text after the last '.' of a full name, the whole name without one.
wxString LastExtension(const wxString& fullName)
{
    const int dot = fullName.Find('.', true);
    return dot == wxNOT_FOUND ? fullName : fullName.Mid(dot + 1);
}

}  // namespace

std::string ToFileSystemPath(const wxString& path)
{
    const wxScopedCharBuffer buf = path.utf8_str();
    return std::string(buf.data(), buf.length());
}

bool IsRegularFilePath(const wxString& path)
{
    struct stat st{};
    return StatPath(path, st) && S_ISREG(st.st_mode);
}

bool IsFolderPath(const wxString& path)
{
    struct stat st{};
    return StatPath(path, st) && S_ISDIR(st.st_mode);
}

bool DirExists(const wchar_t* path, bool asFile)
{
    if (!path || !*path)
        return false;
    const wxString text(path);
    if (asFile)
        return IsRegularFilePath(NormalizeSlashes(text, false, false));
    if (IsFolderPath(NormalizeSlashes(text, true, false)))
        return true;
    wxString trimmed = NormalizeSlashes(text, false, false);
    const PathParts parts = SplitPathParts(trimmed);
    if (parts.name.empty() && parts.extension.empty() && !parts.folder.empty() &&
        IsFolderPath(parts.folder))
        return true;
    return (GetArchiveKind(trimmed) & kArchiveFolderMask) != 0;
}

bool FolderExists(const wchar_t* path)
{
    wxString text = FromC(path);
    while (!text.empty() && wxStrchr(L" \t\n\v\f\r", wchar_t(text.Last())))
        text.RemoveLast();
    if (text.length() == 2 && text[1] == ':')
        text += '\\';
    if (IsFolderPath(text))
        return true;
    if (text.length() > 2 && text.StartsWith(wxS("\\\\")))
        return IsFolderPath(text + '\\');
    return false;
}

bool PathExists(const wchar_t* path)
{
    if (!path)
        return false;
    struct stat st{};
    return StatPath(path, st) && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode));
}

bool GetPathAttributes(const wchar_t* path, int* error, bool* isFolder)
{
    if (error)
        *error = 0;
    const wxString text = FromC(path);
    struct stat st{};
    const bool found = StatPath(text, st);
    if (found && S_ISREG(st.st_mode)) {
        if (isFolder)
            *isFolder = false;
        return true;
    }
    if (found && S_ISDIR(st.st_mode)) {
        if (isFolder)
            *isFolder = true;
        return true;
    }
    if (isFolder)
        *isFolder = false;
    if (error)
        *error = kPathMissing;
    return false;
}

bool IsExistingFile(const wchar_t* path, int* error)
{
    int code = 0;
    bool folder = false;
    if (GetPathAttributes(path, &code, &folder))
        return !folder;
    if (error)
        *error = code;
    return false;
}

uint32_t GetFileMode(const wchar_t* path, bool useStat)
{
    if (!path || !*path || !useStat)
        return 0;
    struct stat st{};
    return StatPath(path, st) ? uint32_t(st.st_mode) : 0;
}

int64_t GetFileLength(const wchar_t* path)
{
    if (!path || !*path)
        return 0;
    const std::string p = ToFileSystemPath(path);
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return 0;
    struct stat st{};
    const int64_t length = ::fstat(fd, &st) == 0 ? int64_t(st.st_size) : 0;
    ::close(fd);
    return length;
}

void GetArchiveExtension(const wxString& path, wxString& extension)
{
    const int slash = path.Find('/', true);
    const wxString fullName = slash == wxNOT_FOUND ? path : path.Mid(slash + 1);
    const wxString last = LastExtension(fullName);
    // The containment tests are case-sensitive; only rar and jar compare
    // their last extension without case.
    if (fullName.Contains(wxS(".gz"))) {
        if (fullName.Contains(wxS(".tar.gz")))
            extension = wxS("tar.gz");
        else if (last == wxS("gz"))
            extension = wxS("gz");
    } else if (fullName.Contains(wxS(".bz2"))) {
        if (fullName.Contains(wxS(".tar.bz2")))
            extension = wxS("tar.bz2");
        else if (last == wxS("bz2"))
            extension = wxS("bz2");
    } else if (fullName.Contains(wxS(".tar"))) {
        if (last == wxS("tar"))
            extension = wxS("tar");
    } else if (fullName.Contains(wxS(".tgz"))) {
        if (last == wxS("tgz"))
            extension = wxS("tgz");
    } else if (fullName.Contains(wxS(".zip"))) {
        if (last == wxS("zip"))
            extension = wxS("zip");
    } else if (fullName.Contains(wxS(".rar"))) {
        if (last.IsSameAs(wxS("rar"), false))
            extension = wxS("rar");
    } else if (fullName.Contains(wxS(".jar"))) {
        if (last.IsSameAs(wxS("jar"), false))
            extension = wxS("jar");
    }
}

int GetArchiveKind(wxString& path)
{
    if (path.empty())
        return kArchiveNone;
    if (IsFolderPath(path))
        return kArchiveFolder;
    path = NormalizeSlashes(path, false, false);
    const PathParts parts = SplitPathParts(path);
    wxString candidate;
    if (!parts.extension.empty()) {
        const int dot = parts.fullName.Find('.');
        if (dot != wxNOT_FOUND)
            candidate = parts.fullName.Mid(dot + 1);
    }
    GetArchiveExtension(path, candidate);
    static const struct {
        const wchar_t* name;
        int kind;
    } kRows[] = {
        {L"zip", kArchiveZip},     {L"rar", kArchiveRar},        {L"JAR", kArchiveJar},
        {L"tar", kArchiveTar},     {L"gz", kArchiveTar},         {L"bz2", kArchiveTar},
        {L"tar.gz", kArchiveTar},  {L"tgz", kArchiveTar},        {L"tar.bz2", kArchiveTarBz2},
        {L"tbz", kArchiveTarBz2},  {L"tb2", kArchiveTarBz2},
    };
    for (const auto& row : kRows)
        if (candidate.IsSameAs(row.name, false))
            return row.kind;
    return kArchiveNone;
}

bool FindGitFolder(const wxString& path, wxString& workFolder, wxString& relative)
{
    const wxString trimmed = NormalizeSlashes(path, false, false);
    workFolder = trimmed;
    relative = trimmed;
    long pos = DirExists(trimmed.wc_str(), false) ? long(trimmed.length())
                                                  : long(trimmed.Find('/', true));
    while (pos > 0) {
        const wxString cut = trimmed.Left(size_t(pos));
        if (DirExists((cut + wxS("/.git")).wc_str(), false)) {
            workFolder = cut;
            if (trimmed.length() > cut.length() + 1) {
                relative = trimmed.Mid(cut.length() + 1);
            } else {
                const int slash = cut.Find('/', true);
                if (slash != wxNOT_FOUND)
                    relative = cut.Mid(size_t(slash) + 1);
            }
            return true;
        }
        pos = cut.Find('/', true);
    }
    return false;
}

}  // namespace qrl_util
