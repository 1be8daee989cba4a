#include "common/FileWrite.h"

#include "common/FileSystem.h"
#include "common/Process.h"
#include "common/SafeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace qrl_util {

namespace {

bool WriteAll(int fd, const char* data, size_t count)
{
    while (count > 0) {
        const ssize_t n = ::write(fd, data, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        count -= size_t(n);
    }
    return true;
}

// Creates or empties a file for writing, mode 0666 less the umask.
bool CreateEmptyFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    return ::close(fd) == 0;
}

bool SameIgnoringCase(const std::wstring& a, const wxString& b)
{
    return wxString(a).IsSameAs(b, false);
}

bool IsKept(const std::vector<std::wstring>* keep, const wxString& full)
{
    if (!keep)
        return false;
    for (const std::wstring& entry : *keep)
        if (SameIgnoringCase(entry, full))
            return true;
    return false;
}

// Empties the folder open as dirFd (named path) without following any link:
// sub-folders are opened relative to their parent with O_NOFOLLOW, links and
// other entries are unlinked as themselves. Sets kept when it left anything.
void EmptyFolderAt(int dirFd, const wxString& path, const std::vector<std::wstring>* keep,
                   bool& kept)
{
    const int listFd = ::dup(dirFd);
    if (listFd < 0)
        return;
    DIR* dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return;
    }
    std::vector<std::string> folders;
    std::vector<std::string> others;
    while (struct dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        struct stat st{};
        if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        (S_ISDIR(st.st_mode) ? folders : others).push_back(name);
    }
    ::closedir(dir);

    const wxString prefix = path.EndsWith(wxS("/")) ? path : path + wxS("/");
    for (const std::string& name : folders) {
        const wxString full = prefix + wxString::FromUTF8(name.data(), name.size());
        const int sub = ::openat(dirFd, name.c_str(),
                                 O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sub < 0)
            continue;
        bool keptBelow = false;
        EmptyFolderAt(sub, full, keep, keptBelow);
        ::close(sub);
        if (keptBelow)
            kept = true;
        else
            ::unlinkat(dirFd, name.c_str(), AT_REMOVEDIR);
    }
    for (const std::string& name : others) {
        const wxString full = prefix + wxString::FromUTF8(name.data(), name.size());
        if (IsKept(keep, full)) {
            kept = true;
            continue;
        }
        ::unlinkat(dirFd, name.c_str(), 0);
    }
}

}  // namespace

mode_t GetProcessUmask()
{
    // umask() itself would change the mask for every thread for a moment.
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, 6, "Umask:") == 0) {
            unsigned value = 0;
            if (std::sscanf(line.c_str() + 6, "%o", &value) == 1)
                return mode_t(value & 0777);
        }
    }
    return 022;
}

bool CreateFolder(const wchar_t* path)
{
    if (!path || !*path)
        return false;
    return ::mkdir(ToFileSystemPath(path).c_str(), 0777) == 0;
}

void MakeFolders(wxString& built, const wxString& path)
{
    if (path.empty())
        return;
    std::vector<wxString> parts;
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find('/', start);
        if (slash == wxString::npos) {
            if (start < path.length())
                parts.push_back(path.Mid(start));
            break;
        }
        parts.push_back(path.Mid(start, slash - start));
        start = slash + 1;
    }
    size_t first = 0;
    if (!parts.empty() && parts[0].empty() && path[0] == '/') {
        if (parts.size() < 2 || parts[1].empty())
            return;
        first = 1;
        built += '/';
    }
    for (size_t i = first; i < parts.size() && !parts[i].empty(); ++i) {
        built += parts[i];
        const std::string fs = ToFileSystemPath(built);
        if (!IsFolderPath(built))
            ::mkdir(fs.c_str(), 0777);
        built += '/';
    }
}

void CreateFileTree(const wxString& base, const wxString& relative)
{
    wxString rest = relative;
    wxString prefix;
    while (!rest.empty()) {
        const wxString folderPrefix = prefix.empty() ? wxString() : prefix + wxS("/");
        const int slash = rest.Find('/');
        if (slash == wxNOT_FOUND) {
            CreateEmptyFile(ToFileSystemPath(base + folderPrefix + rest));
            return;
        }
        const wxString first = rest.Left(size_t(slash));
        const wxString folder = base + folderPrefix + first;
        if (!DirExists(folder.wc_str(), false) &&
            ::mkdir(ToFileSystemPath(folder).c_str(), 0777) != 0)
            return;
        rest = rest.Mid(size_t(slash) + 1);  // empty after a final '/': folders only
        prefix = folderPrefix + first;
    }
}

bool AppendToFile(const wchar_t* path, const void* data, size_t count, bool flush)
{
    if (!path || !*path)
        return false;
    const int fd = ::open(ToFileSystemPath(path).c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool ok = count == 0 || (data && WriteAll(fd, static_cast<const char*>(data), count));
    if (ok && flush)
        ok = ::fsync(fd) == 0;
    if (::close(fd) != 0)
        ok = false;
    return ok;
}

bool WriteFile(const wchar_t* path, const void* data, size_t count, const char* header,
               bool narrow)
{
    if (!path || !*path)
        return false;
    std::string bytes;
    const char* in = static_cast<const char*>(data);
    if (!narrow) {
        if (header)
            bytes = header;
        if (in && count > 0)
            bytes.append(in, count);
    } else if (in) {
        bytes.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            const unsigned char c = static_cast<unsigned char>(in[i]);
            if ((i & 1) && (c == 0x00 || c == 0xFF))
                continue;
            bytes.push_back(char(c));
        }
    }
    return ReplaceFileContents(ToFileSystemPath(path), bytes, 0666);
}

int RemoveTree(const wchar_t* path)
{
    if (!path || !*path)
        return -1;
    // "--" keeps a path that starts with '-' from being read as an option.
    const ProcessResult result =
        RunProcess({"rm", "-rf", "--", ToFileSystemPath(path)});
    return result.started && result.exitCode == 0 ? 0 : -1;
}

bool RemovePath(const wchar_t* path)
{
    if (!path || !*path || !DirExists(path, true))
        return false;
    return ::unlink(ToFileSystemPath(path).c_str()) == 0;
}

bool RemoveFolder(const wchar_t* folder, bool recursive, const std::vector<std::wstring>* keep,
                  bool* kept)
{
    if (!folder || !*folder)
        return false;
    const wxString path(folder);
    const std::string fs = ToFileSystemPath(path);
    if (!recursive)
        return ::rmdir(fs.c_str()) == 0;
    bool keptHere = false;
    // A link given as the folder is never entered: it points out of the tree.
    const int dirFd = ::open(fs.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd >= 0) {
        EmptyFolderAt(dirFd, path, keep, keptHere);
        ::close(dirFd);
    }
    if (kept && keptHere)
        *kept = true;
    if (keptHere)
        return true;
    return ::rmdir(fs.c_str()) == 0;
}

bool WriteFileOrRemove(const wchar_t* path, const void* data, size_t count, bool narrow)
{
    if (!path || !*path)
        return false;
    const bool existed = PathExists(path);
    const bool ok = WriteFile(path, data, count, nullptr, narrow);
    // The writer never leaves a fragment; only a file this call created
    // would be left behind, and an existing file keeps its whole content.
    if (!ok && !existed)
        RemovePath(path);
    return ok;
}

bool CopyFile(const wchar_t* source, const wchar_t* destination, bool failIfExists)
{
    if (!source || !*source || !destination || !*destination)
        return false;
    const std::string to = ToFileSystemPath(destination);
    if (failIfExists && ::access(to.c_str(), R_OK) == 0)
        return false;
    const std::string from = ToFileSystemPath(source);
    struct stat st{};
    if (::stat(from.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    return CopyFileSafely(from, to, 0666);
}

bool WriteFileSafely(const wxString& path, const std::string& data, uint64_t* written,
                     bool /*sync*/)
{
    // The writer always flushes to disk before the rename: a replaced file is
    // either the old one or the whole new one, whatever the sync flag says.
    if (path.empty())
        return false;
    if (!ReplaceFileContents(ToFileSystemPath(path), data, 0666))
        return false;
    if (written)
        *written = data.size();
    return true;
}

bool SetFilePermissions(const wchar_t* path, unsigned attributes, int mode)
{
    if (!path || !*path)
        return false;
    mode_t target;
    if (mode != 0)
        target = mode_t(mode);
    else if (attributes & 0x80)
        target = 0666 & ~GetProcessUmask();
    else if (attributes & 0x01)
        target = 0444 & ~GetProcessUmask();
    else
        return true;
    return ::chmod(ToFileSystemPath(path).c_str(), target) == 0;
}

bool IsReadOnlyFile(const wchar_t* path)
{
    if (!path || !DirExists(path, true))
        return false;
    return ::access(ToFileSystemPath(path).c_str(), W_OK) != 0;
}

}  // namespace qrl_util
