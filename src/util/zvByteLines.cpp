#include "util/zvByteLines.h"

#include "common/FileSystem.h"
#include "common/SafeFile.h"
#include "common/StringUtil.h"
#include "util/zvByteStrings.h"
#include "util/zvCodePageBridges.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qrl_util {

namespace {

// Calls take(begin, length) for every line of the data.
template <class Take>
void ForEachLine(const char* data, size_t count, Take take)
{
    if (!data)
        return;
    size_t start = 0;
    for (size_t i = 0; i < count; ++i) {
        if (data[i] == '\n') {
            take(data + start, i - start);
            start = i + 1;
        } else if (data[i] == '\r' && (i + 1 >= count || data[i + 1] != '\n')) {
            take(data + start, i - start);
            start = i + 1;
        }
    }
    if (start < count)
        take(data + start, count - start);
}

template <class Sep>
int SplitStringAImpl(const std::string& text, std::vector<std::string>& out, const char* leftTrim,
                     const char* rightTrim, const Sep& separator, size_t separatorLength)
{
    out.clear();
    size_t start = 0;
    for (;;) {
        const size_t hit = text.find(separator, start);
        std::string piece = MidA(text, static_cast<int64_t>(start),
                                 hit == std::string::npos ? -1 : static_cast<int64_t>(hit - start));
        if (leftTrim)
            TrimLeftA(piece, leftTrim, false);
        if (rightTrim)
            TrimRightA(piece, rightTrim, false);
        out.push_back(std::move(piece));
        if (hit == std::string::npos)
            break;
        start = hit + separatorLength;
    }
    return static_cast<int>(out.size());
}

std::string FileName(const wchar_t* path)
{
    return std::string(wxString(path).fn_str());
}

// Reads what it can; -1 on a read error.
ssize_t ReadSome(int fd, char* buffer, size_t size)
{
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, buffer + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

const char kWideMark[4] = {'\xFF', '\xFE', '\0', '\0'};

// Appends each byte of an ASCII text as a 32-bit little-endian unit; false
// at the first byte that is not ASCII text.
bool WidenAscii(const char* bytes, size_t count, std::string& out)
{
    for (size_t i = 0; i < count; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == 0 || c > 0x7F)
            return false;
        out.push_back(static_cast<char>(c));
        out.append(3, '\0');
    }
    return true;
}

} // namespace

bool SplitLinesA(std::vector<std::string>& out, const char* data, size_t count)
{
    out.clear();
    ForEachLine(data, count, [&](const char* line, size_t length) { out.emplace_back(line, length); });
    return true;
}

bool SplitLinesUtf8(std::vector<std::wstring>& out, const char* data, size_t count)
{
    out.clear();
    ForEachLine(data, count, [&](const char* line, size_t length) {
        out.push_back(BytesToWide(std::string(line, length), 0, true).ToStdWstring());
    });
    return true;
}

size_t SplitAtByte(const std::vector<char>& buffer, std::vector<std::wstring>& out, char separator)
{
    if (buffer.empty())
        return out.size();
    const size_t size = buffer.size();
    size_t start = 0;
    while (start < size) {
        size_t end = start;
        while (end < size && buffer[end] != '\0')
            ++end;
        out.push_back(CStringToWide(buffer.data() + start, static_cast<int64_t>(end - start), false)
                          .ToStdWstring());
        // The next piece begins after the next separator at or after the end
        // of this one.
        size_t next = end;
        while (next < size && buffer[next] != separator)
            ++next;
        if (next >= size)
            break;
        start = next + 1;
    }
    return out.size();
}

int SplitStringA(const std::string& text, std::vector<std::string>& out, const char* leftTrim,
                 const char* rightTrim, const char* separator)
{
    if (!separator || !*separator)
        return 0;
    const std::string sep(separator);
    return SplitStringAImpl(text, out, leftTrim, rightTrim, sep, sep.size());
}

int SplitStringA(const std::string& text, std::vector<std::string>& out, const char* leftTrim,
                 const char* rightTrim, char separator)
{
    return SplitStringAImpl(text, out, leftTrim, rightTrim, separator, 1);
}

bool ConvertFileToWide(const wchar_t* source, const wchar_t* target, int, int)
{
    if (!source || !*source)
        return false;
    const wchar_t* to = (target && *target) ? target : source;
    SafeFileWriter writer(FileName(to), 0666);

    if (!DirExists(source, true))
        return writer.Open() && writer.Write(kWideMark, sizeof kWideMark) && writer.Commit();

    const int fd = ::open(FileName(source).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Read in blocks: the file may be large, and nothing is written until
    // every byte has been found to be ASCII text.
    constexpr size_t kBlock = 1 << 20;
    std::string block(kBlock, '\0');
    ssize_t got = ReadSome(fd, &block[0], 2);
    bool ok = got >= 0;
    if (ok && got == 2 && block[0] == '\xFF' && block[1] == '\xFE') {
        ::close(fd);
        return true;
    }
    std::string wide;
    wide.reserve(kBlock * 4 + 4);
    if (ok)
        ok = writer.Open() && writer.Write(kWideMark, sizeof kWideMark);
    size_t pending = ok ? static_cast<size_t>(got) : 0;
    while (ok && pending > 0) {
        wide.clear();
        ok = WidenAscii(block.data(), pending, wide) && writer.Write(wide);
        if (!ok)
            break;
        got = ReadSome(fd, &block[0], kBlock);
        ok = got >= 0;
        pending = ok ? static_cast<size_t>(got) : 0;
    }
    ::close(fd);
    return ok && writer.Commit();
}

bool ConvertFileToWide(const char* source, const char* target)
{
    if (!source || !*source || !target || !*target)
        return false;
    const wxString from = BytesToWide(source, 0, false);
    const wxString to = BytesToWide(target, 0, false);
    return ConvertFileToWide(from.wc_str(), to.wc_str());
}

} // namespace qrl_util
