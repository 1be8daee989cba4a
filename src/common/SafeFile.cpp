// Replacing a file without ever leaving it half written.
#include "common/SafeFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <system_error>
#include <thread>
#include <vector>

namespace qrl_util {

namespace {

std::string ErrnoText(int err)
{
    return std::strerror(err);
}

std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The real path of the file a write to `target` lands in: the folder made
// canonical and symbolic links at the last component followed, also when the
// link points at a file that does not exist yet.
bool ResolveTarget(const std::string& target, std::string& real, std::string& error)
{
    std::string path = target;
    for (int depth = 0; depth < 40; ++depth) {
        std::string name = NameOf(path);
        if (name.empty() || name == "." || name == "..") {
            error = "\"" + target + "\" does not name a file";
            return false;
        }
        char buf[PATH_MAX];
        if (!::realpath(FolderOf(path).c_str(), buf)) {
            error = "Cannot reach the folder of \"" + target + "\": " + ErrnoText(errno);
            return false;
        }
        std::string folder = buf;
        std::string candidate = (folder == "/" ? "" : folder) + "/" + name;

        struct stat st{};
        if (::lstat(candidate.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            real = candidate;
            return true;
        }
        ssize_t n = ::readlink(candidate.c_str(), buf, sizeof(buf) - 1);
        if (n < 0) {
            error = "Cannot read the link \"" + candidate + "\": " + ErrnoText(errno);
            return false;
        }
        std::string link(buf, static_cast<size_t>(n));
        path = (!link.empty() && link[0] == '/') ? link : folder + "/" + link;
    }
    error = "Too many levels of symbolic links at \"" + target + "\"";
    return false;
}

std::string RandomSuffix()
{
    thread_local std::mt19937_64 rng{std::random_device{}()};
    static const char chars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string s;
    for (int i = 0; i < 10; ++i)
        s += chars[rng() % (sizeof(chars) - 1)];
    return s;
}

} // namespace

SafeFileWriter::SafeFileWriter(const std::string& target, mode_t mode)
    : target_(target), mode_(mode)
{
}

SafeFileWriter::~SafeFileWriter()
{
    Discard();
}

bool SafeFileWriter::Fail(const std::string& what)
{
    error_ = what;
    failed_ = true;
    Discard();
    return false;
}

bool SafeFileWriter::Open()
{
    if (failed_)
        return false;
    if (fd_ >= 0)
        return true;
    if (target_.empty())
        return Fail("No file name given");

    std::string err;
    if (!ResolveTarget(target_, realTarget_, err))
        return Fail(err);

    struct stat old{};
    bool exists = ::stat(realTarget_.c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        return Fail("Cannot examine \"" + target_ + "\": " + ErrnoText(errno));
    if (exists && !S_ISREG(old.st_mode))
        return Fail("\"" + target_ + "\" is not a regular file");

    const std::string folder = FolderOf(realTarget_);
    const std::string base = NameOf(realTarget_);
    int lastErr = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = folder + "/." + base + ".tmp-" + RandomSuffix();
        // A new file only: never an existing file or link planted under our name.
        int fd = ::open(candidate.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        exists ? 0600 : mode_);
        if (fd >= 0) {
            fd_ = fd;
            tempPath_ = candidate;
            break;
        }
        lastErr = errno;
        if (lastErr != EEXIST)
            break;
    }
    if (fd_ < 0)
        return Fail("Cannot create a temporary file beside \"" + target_ + "\": " +
                    ErrnoText(lastErr));

    if (exists) {
        // Owner first: a change of owner clears set-id bits that the mode
        // then puts back.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            if (::geteuid() == 0) {
                if (::fchown(fd_, old.st_uid, old.st_gid) != 0)
                    return Fail("Cannot give the new \"" + target_ + "\" its owner: " +
                                ErrnoText(errno));
            } else if (old.st_uid == ::geteuid()) {
                // The group can be kept where the user belongs to it.
                (void)::fchown(fd_, static_cast<uid_t>(-1), old.st_gid);
            }
        }
        if (::fchmod(fd_, old.st_mode & 07777) != 0)
            return Fail("Cannot give the new \"" + target_ + "\" its permissions: " +
                        ErrnoText(errno));
    }
    return true;
}

bool SafeFileWriter::Write(const void* data, size_t size)
{
    if (failed_)
        return false;
    if (fd_ < 0)
        return Fail("\"" + target_ + "\" is not open for replacing");
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        // Bounded chunks keep a huge buffer from meeting per-call size limits.
        size_t chunk = size < (size_t(64) << 20) ? size : (size_t(64) << 20);
        ssize_t n = ::write(fd_, p, chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Fail("Cannot write \"" + target_ + "\": " + ErrnoText(errno));
        }
        if (n == 0)
            return Fail("Cannot write \"" + target_ + "\": nothing was written");
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool SafeFileWriter::WriteFromFile(int fd, int64_t offset)
{
    if (failed_)
        return false;
    if (fd_ < 0)
        return Fail("\"" + target_ + "\" is not open for replacing");
    loff_t in = offset;
    bool kernelCopy = true;
    for (;;) {
        const ssize_t n = ::copy_file_range(fd, &in, fd_, nullptr, size_t(1) << 30, 0);
        if (n > 0)
            continue;
        if (n == 0)
            return true;
        if (errno == EINTR)
            continue;
        // Not offered between these files (other file systems, old kernels):
        // copy the rest by hand.
        if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EBADF) {
            kernelCopy = false;
            break;
        }
        return Fail("Cannot write \"" + target_ + "\": " + ErrnoText(errno));
    }
    if (!kernelCopy) {
        std::vector<char> buf(size_t(4) << 20);
        for (;;) {
            const ssize_t n = ::pread(fd, buf.data(), buf.size(), in);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return Fail("Cannot read the source of \"" + target_ + "\": " + ErrnoText(errno));
            if (n == 0)
                return true;
            in += n;
            if (!Write(buf.data(), size_t(n)))
                return false;
        }
    }
    return true;
}

void CloseInBackground(int fd)
{
    if (fd < 0)
        return;
    try {
        std::thread([fd] { ::close(fd); }).detach();
    } catch (const std::system_error&) {
        ::close(fd);
    }
}

bool SafeFileWriter::Commit()
{
    if (failed_)
        return false;
    if (fd_ < 0)
        return Fail("\"" + target_ + "\" is not open for replacing");

    if (::fsync(fd_) != 0)
        return Fail("Cannot write \"" + target_ + "\" to disk: " + ErrnoText(errno));
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        return Fail("Cannot write \"" + target_ + "\": " + ErrnoText(errno));

    // Releasing a large replaced file's blocks takes long on some file
    // systems; holding it open moves that work off the caller's path.
    int replaced = ::open(realTarget_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat old{};
    if (replaced >= 0 && (::fstat(replaced, &old) != 0 || !S_ISREG(old.st_mode) || old.st_nlink > 1 ||
                          old.st_size < (off_t(64) << 20))) {
        ::close(replaced);
        replaced = -1;
    }
    if (::rename(tempPath_.c_str(), realTarget_.c_str()) != 0) {
        const int err = errno;
        if (replaced >= 0)
            ::close(replaced);
        return Fail("Cannot replace \"" + target_ + "\": " + ErrnoText(err));
    }
    tempPath_.clear();
    if (replaced >= 0)
        CloseInBackground(replaced);

    // Makes the rename itself durable. The file is already replaced, so a
    // folder that cannot be synced (some file systems refuse) is no failure.
    int dirFd = ::open(FolderOf(realTarget_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

void SafeFileWriter::Discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!tempPath_.empty()) {
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
    }
}

bool ReplaceFileContents(const std::string& target, const std::string& bytes, mode_t mode,
                         std::string* error)
{
    SafeFileWriter writer(target, mode);
    bool ok = writer.Open() && writer.Write(bytes) && writer.Commit();
    if (!ok && error)
        *error = writer.Error();
    return ok;
}

bool CopyFileSafely(const std::string& from, const std::string& to, mode_t mode,
                    std::string* error)
{
    std::string why;
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        if (error)
            *error = "cannot read " + from + ": " + ErrnoText(errno);
        return false;
    }
    SafeFileWriter out(to, mode);
    bool ok = out.Open() && out.WriteFromFile(in, 0);
    ::close(in);
    if (ok)
        ok = out.Commit();
    if (!ok && error)
        *error = why.empty() ? out.Error() : why;
    return ok;
}

bool CopyFileInPlace(const std::string& source, const std::string& target, std::string* error)
{
    int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        if (error)
            *error = "Cannot read \"" + source + "\": " + ErrnoText(errno);
        return false;
    }
    struct stat sst{};
    if (::fstat(in, &sst) != 0) {
        if (error)
            *error = ErrnoText(errno);
        ::close(in);
        return false;
    }
    int out = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (out < 0) {
        if (error)
            *error = "Cannot write \"" + target + "\": " + ErrnoText(errno);
        ::close(in);
        return false;
    }
    struct stat tst{};
    bool ok = ::fstat(out, &tst) == 0 && S_ISREG(tst.st_mode);
    std::string why = ok ? std::string() : "\"" + target + "\" is not a regular file";
    const off_t newSize = sst.st_size;
    if (ok && newSize > tst.st_size) {
        // Reserve first so a full disk stops the save before a byte changes.
        int rc = ::posix_fallocate(out, 0, newSize);
        if (rc == EOPNOTSUPP || rc == EINVAL || rc == ENOSYS) {
            struct statvfs vfs{};
            if (::fstatvfs(out, &vfs) == 0 &&
                uint64_t(vfs.f_bavail) * vfs.f_frsize < uint64_t(newSize - tst.st_size)) {
                rc = ENOSPC;
            } else {
                rc = 0;
            }
        }
        if (rc != 0) {
            ok = false;
            why = "Cannot reserve space for \"" + target + "\": " + ErrnoText(rc);
        }
    }
    if (ok) {
        std::vector<char> buf(size_t(4) << 20);
        int64_t offset = 0;
        for (;;) {
            ssize_t n = ::read(in, buf.data(), buf.size());
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                ok = false;
                why = "Cannot read \"" + source + "\": " + ErrnoText(errno);
                break;
            }
            if (n == 0)
                break;
            const char* p = buf.data();
            size_t left = size_t(n);
            while (ok && left > 0) {
                const ssize_t w = ::pwrite(out, p, left, off_t(offset));
                if (w < 0 && errno == EINTR)
                    continue;
                if (w <= 0) {
                    ok = false;
                    why = "Cannot write \"" + target + "\": " + (w < 0 ? ErrnoText(errno) : "nothing was written");
                    break;
                }
                p += w;
                left -= size_t(w);
                offset += w;
            }
            if (!ok)
                break;
        }
        if (ok && offset != newSize) {
            ok = false;
            why = "\"" + source + "\" changed while it was copied";
        }
    }
    if (ok && ::ftruncate(out, newSize) != 0) {
        ok = false;
        why = "Cannot set the length of \"" + target + "\": " + ErrnoText(errno);
    }
    if (ok && ::fsync(out) != 0) {
        ok = false;
        why = "Cannot write \"" + target + "\" to disk: " + ErrnoText(errno);
    }
    if (::close(out) != 0 && ok) {
        ok = false;
        why = "Cannot write \"" + target + "\": " + ErrnoText(errno);
    }
    ::close(in);
    if (!ok && error)
        *error = why;
    return ok;
}

bool MakeFolders(const std::string& folder, mode_t mode)
{
    if (folder.empty())
        return false;
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = folder.find('/', pos + 1);
        const std::string part = folder.substr(0, pos);
        if (::mkdir(part.c_str(), mode) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st{};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace qrl_util
