// File-system helpers of opening and saving documents.
#include "zvDocFileOps.h"

#include "common/FileRead.h"
#include "common/FileWrite.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <mntent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace zvdocfs {

namespace {

constexpr size_t kCopyBlock = size_t(4) << 20;

std::string ErrnoText(int err) { return std::strerror(err); }

bool WriteAll(int fd, const char* p, size_t n, int64_t* offset, std::string* error)
{
    while (n > 0) {
        ssize_t w = offset ? ::pwrite(fd, p, n, *offset) : ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            if (error)
                *error = ErrnoText(errno);
            return false;
        }
        if (w == 0) {
            if (error)
                *error = "nothing was written";
            return false;
        }
        p += w;
        n -= size_t(w);
        if (offset)
            *offset += w;
    }
    return true;
}

} // namespace

std::string ToFs(const wxString& path)
{
    const wxScopedCharBuffer buf = path.utf8_str();
    return std::string(buf.data(), buf.length());
}

wxString FromFs(const std::string& path) { return wxString::FromUTF8(path.data(), path.size()); }

mode_t CurrentUmask() { return qrl_util::GetProcessUmask(); }

bool IsUtf8FileWritable(const wxString& path) { return qrl_util::IsUtf8FileWritable(path); }

bool IsFileReadable(const wxString& path)
{
    const std::string p = ToFs(path);
    int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool IsSpecialFile(const wxString& path)
{
    struct stat st{};
    const std::string p = ToFs(path);
    return !p.empty() && ::stat(p.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

bool CreatePrivateFile(const wxString& prefix, wxString* path, int* fd, std::string* error)
{
    std::string templ = ToFs(prefix) + "XXXXXX";
    int f = ::mkostemp(&templ[0], O_CLOEXEC);
    if (f < 0) {
        if (error)
            *error = "Cannot create a working file in the temporary folder: " + ErrnoText(errno);
        return false;
    }
    // mkostemp already gives 0600; said again so no umask or library default widens it.
    ::fchmod(f, 0600);
    *path = FromFs(templ);
    *fd = f;
    return true;
}

bool CopyDescriptor(int in, int out, std::string* error)
{
    bool useRange = true;
    for (;;) {
        if (useRange) {
            ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, kCopyBlock * 16, 0);
            if (n > 0)
                continue;
            if (n == 0)
                return true;
            if (errno == EINTR)
                continue;
            if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP ||
                errno == EBADF || errno == EPERM) {
                useRange = false;
                continue;
            }
            if (error)
                *error = ErrnoText(errno);
            return false;
        }
        std::vector<char> buf(kCopyBlock);
        for (;;) {
            ssize_t n = ::read(in, buf.data(), buf.size());
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                if (error)
                    *error = ErrnoText(errno);
                return false;
            }
            if (n == 0)
                return true;
            if (!WriteAll(out, buf.data(), size_t(n), nullptr, error))
                return false;
        }
    }
}

std::string MountTypeOf(const std::string& path, const std::string& table)
{
    FILE* f = ::setmntent(table.c_str(), "r");
    if (!f)
        return std::string();
    std::string best;
    size_t bestLen = 0;
    bool found = false;
    while (struct mntent* m = ::getmntent(f)) {
        std::string dir = m->mnt_dir ? m->mnt_dir : "";
        if (dir.empty())
            continue;
        bool holds = false;
        if (dir == "/")
            holds = !path.empty() && path[0] == '/';
        else if (path == dir)
            holds = true;
        else if (path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0 &&
                 path[dir.size()] == '/')
            holds = true;
        if (holds && (!found || dir.size() >= bestLen)) {
            best = m->mnt_type ? m->mnt_type : "";
            bestLen = dir.size();
            found = true;
        }
    }
    ::endmntent(f);
    return best;
}

bool ChangeWriteBits(const std::string& path, int kind)
{
    if (kind != 1 && kind != 2)
        return false;
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    mode_t mode = st.st_mode & 07777;
    if (kind == 2) {
        mode &= ~mode_t(0222);
    } else {
        // Write only where reading is already allowed: never widens who sees the file.
        mode_t readers = (mode & 0444) >> 1;
        mode |= S_IWUSR | (readers & 0022 & ~CurrentUmask());
    }
    if (mode == (st.st_mode & 07777))
        return true;
    return ::chmod(path.c_str(), mode) == 0;
}

} // namespace zvdocfs
