// The one way the program replaces a file: write a sibling temporary file,
// flush it to disk, then rename it over the target. A failure at any step
// leaves the old file whole and is reported.
#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>

namespace qrl_util {

class SafeFileWriter {
public:
    // mode: permission bits of a new file (before umask); an existing
    // target's mode (and owner, where allowed) is kept. Symbolic links are
    // followed so the link itself survives.
    explicit SafeFileWriter(const std::string& target, mode_t mode = 0600);
    ~SafeFileWriter();  // discards the temporary file unless Commit succeeded
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    bool Open();                                  // creates the temporary file
    bool Write(const void* data, size_t size);    // checks every write
    bool Write(const std::string& bytes) { return Write(bytes.data(), bytes.size()); }
    // Appends the bytes of another open file from `offset` to its end, in the
    // kernel where it can (copy_file_range), else through a 4 MiB buffer.
    bool WriteFromFile(int fd, int64_t offset = 0);
    bool Commit();                                // fsync, rename, fsync folder
    void Discard();

    const std::string& Error() const { return error_; }  // last failure, readable
    const std::string& TempPath() const { return tempPath_; }

private:
    bool Fail(const std::string& what);

    std::string target_;
    std::string realTarget_;
    std::string tempPath_;
    std::string error_;
    mode_t mode_;
    int fd_ = -1;
    bool failed_ = false;
};

// Whole-file form of the above; false with *error filled on failure.
bool ReplaceFileContents(const std::string& target, const std::string& bytes,
                         mode_t mode = 0600, std::string* error = nullptr);

// Copies a file into `to` through the writer above.
bool CopyFileSafely(const std::string& from, const std::string& to,
                    mode_t mode = 0600, std::string* error = nullptr);

// Closes a descriptor on a short-lived thread. For the last descriptor of a
// large deleted or replaced file, whose release can take a second.
void CloseInBackground(int fd);

// Rewrites `target` in place from the bytes of `source`, keeping its inode,
// owner and links, where a replacement by rename would break them (hard
// links, a folder without write access): the space is reserved first, every
// write is checked, the length is set last and the data flushed to disk.
bool CopyFileInPlace(const std::string& source, const std::string& target, std::string* error = nullptr);

// Creates a folder with its missing parents (each with `mode`, less the
// umask). Quiet: a failure is only returned, never shown by the toolkit.
// True when the folder exists afterwards.
bool MakeFolders(const std::string& folder, mode_t mode);

} // namespace qrl_util
