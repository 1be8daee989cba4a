// A spill file: rewritten text from the first change of a streaming pass
// on, in an unnamed file in the working file's folder (or the temporary
// folder), gone when closed. Written through a buffer of a megabyte.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/filename.h>

#include "zvFile.h"

class zvSpillFile {
public:
    static constexpr size_t kBuffer = size_t(1) << 20;

    zvSpillFile() = default;
    zvSpillFile(const zvSpillFile&) = delete;
    zvSpillFile& operator=(const zvSpillFile&) = delete;
    ~zvSpillFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool Open(const wxString& besidePath)
    {
        wxString folder = wxFileName(besidePath).GetPath();
        if (!folder.empty() && TryFolder(folder))
            return true;
        return TryFolder(wxFileName::GetTempDir());
    }
    bool Append(const char* data, size_t count)
    {
        if (m_failed)
            return false;
        if (m_buffer.size() + count > kBuffer && !Flush())
            return false;
        if (count >= kBuffer)
            return WriteAll(data, count);
        m_buffer.insert(m_buffer.end(), data, data + count);
        return true;
    }
    bool Flush()
    {
        if (m_buffer.empty())
            return !m_failed;
        const bool ok = WriteAll(m_buffer.data(), m_buffer.size());
        m_buffer.clear();
        return ok;
    }
    int64_t Size() const { return m_size + int64_t(m_buffer.size()); }
    // Copies the whole content to the file at `offset`.
    bool CopyTo(zvFile& file, int64_t offset)
    {
        if (!Flush())
            return false;
        int64_t done = 0;
        // The kernel copies between the files without a round trip through
        // this process; where it cannot (other file systems), blocks do.
        const int to = file.Handle().fd();
        while (done < m_size) {
            loff_t in = loff_t(done), out = loff_t(offset + done);
            const ssize_t n = ::copy_file_range(m_fd, &in, to, &out, size_t(std::min<int64_t>(m_size - done, int64_t(1) << 30)), 0);
            if (n <= 0)
                break;
            done += n;
        }
        if (done > 0)
            file.DropLengthCache();
        std::vector<char> block(size_t(std::min<int64_t>(std::max<int64_t>(m_size - done, 1), int64_t(kBuffer))));
        while (done < m_size) {
            const size_t want = size_t(std::min<int64_t>(int64_t(block.size()), m_size - done));
            const ssize_t n = ::pread(m_fd, block.data(), want, off_t(done));
            if (n <= 0)
                return false;
            if (file.Handle().Seek(offset + done) != offset + done)
                return false;
            if (file.Write(block.data(), size_t(n)) != size_t(n))
                return false;
            done += n;
        }
        return true;
    }

private:
    bool TryFolder(const wxString& folder)
    {
        const wxScopedCharBuffer dir = folder.fn_str();
#ifdef O_TMPFILE
        m_fd = ::open(dir.data(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (m_fd >= 0)
            return true;
#endif
        std::string pattern = std::string(dir.data()) + "/.zvx-replace-XXXXXX";
        m_fd = ::mkostemp(&pattern[0], O_CLOEXEC);
        if (m_fd < 0)
            return false;
        ::unlink(pattern.c_str());
        return true;
    }
    bool WriteAll(const char* data, size_t count)
    {
        while (count > 0) {
            const ssize_t n = ::write(m_fd, data, count);
            if (n <= 0) {
                if (n < 0 && errno == EINTR)
                    continue;
                m_failed = true;
                return false;
            }
            data += n;
            count -= size_t(n);
            m_size += n;
        }
        return true;
    }

    int m_fd = -1;
    int64_t m_size = 0;
    bool m_failed = false;
    std::vector<char> m_buffer;
};
