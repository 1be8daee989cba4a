#include "common/FileRead.h"

#include "common/FileSystem.h"
#include "common/SafeFile.h"

#include <wx/file.h>
#include <wx/stream.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace qrl_util {

namespace {

bool ReadAll(int fd, char* buffer, size_t count, size_t& got)
{
    got = 0;
    while (got < count) {
        const ssize_t n = ::read(fd, buffer + got, count - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        got += size_t(n);
    }
    return true;
}

}  // namespace

bool WriteBytes(FILE* stream, const void* data, size_t count)
{
    if (!stream || (!data && count))
        return false;
    return std::fwrite(data, 1, count, stream) == count;
}

bool ReadBytes(FILE* stream, void* buffer, const size_t* count)
{
    if (!stream || !count || (!buffer && *count))
        return false;
    return std::fread(buffer, 1, *count, stream) == *count;
}

bool WriteToFile(wxFile* file, const void* data, size_t count)
{
    if (!file)
        return false;
    if (count == 0)
        return true;
    if (!data)
        return false;
    return file->Write(data, count) == count;
}

bool WriteToFileStrict(wxFile* file, const void* data, size_t count)
{
    if (!file || !data || count == 0)
        return false;
    return file->Write(data, count) == count;
}

bool ReadFromFileN(wxFile* file, void* buffer, size_t count, bool rewind)
{
    if (!file || !file->IsOpened() || (!buffer && count))
        return false;
    if (rewind && file->Seek(0) == wxInvalidOffset)
        return false;
    const ssize_t got = file->Read(buffer, count);
    bool ok = got != wxInvalidOffset && size_t(got) == count;
    if (rewind && file->Seek(0) == wxInvalidOffset)
        ok = false;
    return ok;
}

bool ReadFromFile(wxFile* file, void* buffer, const size_t* count, bool rewind)
{
    if (!count)
        return false;
    return ReadFromFileN(file, buffer, *count, rewind);
}

bool ReadFileToString(const wxString& path, std::string& out, size_t cap)
{
    if (!IsRegularFilePath(path))
        return false;
    const int fd = ::open(ToFileSystemPath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st{};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return false;
    }
    size_t want = size_t(st.st_size);
    if (cap != 0 && cap < want)
        want = cap;
    std::string block(want, '\0');
    size_t got = 0;
    const bool ok = ReadAll(fd, &block[0], want, got);
    ::close(fd);
    if (!ok)
        return false;
    block.resize(got);  // a file that shrank meanwhile gives what it still has
    const size_t nul = block.find('\0');
    if (nul != std::string::npos)
        block.resize(nul);
    out.swap(block);
    return true;
}

bool ReadFileToStringA(const std::string& path, std::string& out, size_t cap)
{
    wxString wide;
    wide.reserve(path.size());
    for (unsigned char c : path)
        wide += c < 0x80 ? wchar_t(c) : wchar_t(0xFFFD);
    return ReadFileToString(wide, out, cap);
}

bool NextLine(const wchar_t** cursor, wxString& out)
{
    if (!cursor || !*cursor)
        return false;
    out.clear();
    const wchar_t* p = *cursor;
    while (*p == L'\r' || *p == L'\n')
        ++p;
    const wchar_t* start = p;
    while (*p && *p != L'\r' && *p != L'\n')
        ++p;
    out.append(start, size_t(p - start));
    *cursor = p;
    return !out.empty();
}

bool NextLineA(const char** cursor, std::string& out)
{
    if (!cursor || !*cursor)
        return false;
    const char* p = *cursor;
    while (*p == '\r' || *p == '\n')
        ++p;
    const char* start = p;
    while (*p && *p != '\r' && *p != '\n')
        ++p;
    out.append(start, size_t(p - start));
    *cursor = p;
    return !out.empty();
}

bool FileCanBeRead(const wxString& path)
{
    FILE* f = std::fopen(ToFileSystemPath(path).c_str(), "r");
    if (!f)
        return false;
    std::fclose(f);
    return true;
}

bool IsUtf8FileWritable(const wxString& path)
{
    // A regular file that opens both ways; non-blocking, so a FIFO or a
    // device named like a file never holds the caller.
    const std::string p = ToFileSystemPath(path);
    struct stat st {};
    if (p.empty() || ::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    for (const int flags : {O_RDONLY, O_WRONLY | O_APPEND}) {
        const int fd = ::open(p.c_str(), flags | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            return false;
        ::close(fd);
    }
    return true;
}

bool CopyFileContents(const wxString& source, const wxString& target)
{
    const std::string from = ToFileSystemPath(source);
    const std::string to = ToFileSystemPath(target);
    if (from.empty() || to.empty())
        return false;
    // In place where the target exists, so links and owner survive; a
    // missing target is made whole by the safe writer.
    struct stat st{};
    if (::stat(to.c_str(), &st) == 0)
        return CopyFileInPlace(from, to);
    return CopyFileSafely(from, to, 0666);
}

wxString FormatLocalDateTime(const wxDateTime& when)
{
    if (!when.IsValid())
        return wxString();
    return when.Format(wxS("%x")) + wxS(" ") + when.Format(wxS("%X"));
}

ByteInputStream::ByteInputStream(wxInputStream& stream, const wxString& separators,
                                 const wxMBConv& conv)
    : wxTextInputStream(stream, separators, conv)
{
}

unsigned char ByteInputStream::ReadByte()
{
    // Bytes [m_validBegin, m_validEnd) were read by the text stream but not
    // yet handed out: they come before anything new from the stream.
    if (m_validBegin < m_validEnd) {
        const char c = m_lastBytes[m_validBegin];
        const size_t rest = m_validEnd - m_validBegin - 1;
        std::memmove(m_lastBytes + 1, m_lastBytes + m_validBegin + 1, rest);
        m_lastBytes[0] = c;
        m_validBegin = 1;
        m_validEnd = 1 + rest;
        return static_cast<unsigned char>(c);
    }
    const int c = m_input.GetC();
    if (c == wxEOF || m_input.LastRead() == 0) {
        m_validBegin = m_validEnd = 0;
        return 0;
    }
    m_lastBytes[0] = char(c);
    m_validBegin = m_validEnd = 1;
    return static_cast<unsigned char>(c);
}

bool ByteInputStream::ReadAllBytes(std::vector<unsigned char>& bytes)
{
    bytes.clear();
    // Bytes a text read pushed back come first.
    for (size_t i = m_validBegin; i < m_validEnd; ++i)
        bytes.push_back(static_cast<unsigned char>(m_lastBytes[i]));
    m_validBegin = m_validEnd;
    unsigned char buffer[64 * 1024];
    for (;;) {
        m_input.Read(buffer, sizeof buffer);
        const size_t got = m_input.LastRead();
        bytes.insert(bytes.end(), buffer, buffer + got);
        if (got == 0 || !m_input.IsOk())
            break;
    }
    return m_input.GetLastError() == wxSTREAM_NO_ERROR || m_input.GetLastError() == wxSTREAM_EOF;
}

}  // namespace qrl_util
