// The line-end scanner and the one scan that builds a sampled line index from
// a file, shared by the document and the background content parser so that
// both give the same index for the same file.
#include "zvLineIndex.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <ostream>
#include <string>
#include <unistd.h>

#include "common/Log.h"
#include "util/zvConverter.h"

// ---- line-end scanner ----------------------------------------------------------

LineEndScanner::LineEndScanner(int32_t encoding, wchar_t lineEnd)
{
    const unsigned char c = static_cast<unsigned char>(lineEnd);
    switch (encoding) {
    case 5:  // UTF-16 LE
        m_width = 2, m_keyIndex = 0, m_unit[0] = c, m_unit[1] = 0;
        break;
    case 6:  // UTF-16 BE
        m_width = 2, m_keyIndex = 1, m_unit[0] = 0, m_unit[1] = c;
        break;
    case 7:  // UTF-32 LE
        m_width = 4, m_keyIndex = 0, m_unit[0] = c, m_unit[1] = m_unit[2] = m_unit[3] = 0;
        break;
    case 8:  // UTF-32 BE
        m_width = 4, m_keyIndex = 3, m_unit[0] = m_unit[1] = m_unit[2] = 0, m_unit[3] = c;
        break;
    default:
        m_width = 1, m_keyIndex = 0, m_unit[0] = c;
        // Code pages beyond the ASCII-based ones may place CR and LF
        // elsewhere (EBCDIC): take the byte the code page gives them.
        if (encoding > 10) {
            const std::string bytes = WideToEncodedBytes(wxString(lineEnd), encoding);
            if (bytes.size() == 1)
                m_unit[0] = static_cast<unsigned char>(bytes[0]);
        }
        break;
    }
}

size_t LineEndScanner::Find(const char* data, size_t n) const
{
    if (m_width == 1) {
        const void* hit = memchr(data, m_unit[0], n);
        return hit ? static_cast<size_t>(static_cast<const char*>(hit) - data) : n;
    }
    const size_t w = static_cast<size_t>(m_width);
    const size_t key = static_cast<size_t>(m_keyIndex);
    const size_t limit = n - n % w;
    size_t pos = key;
    while (pos < limit) {
        const void* hit = memchr(data + pos, m_unit[key], limit - pos);
        if (!hit)
            return n;
        const size_t at = static_cast<size_t>(static_cast<const char*>(hit) - data);
        const size_t rem = (at - key) % w;
        if (rem == 0 && memcmp(data + at - key, m_unit, w) == 0)
            return at - key;
        // the key byte of the next whole unit
        pos = at - rem + w;
    }
    return n;
}

int64_t LineEndScanner::Count(const char* data, size_t n) const
{
    int64_t count = 0;
    const size_t w = static_cast<size_t>(m_width);
    size_t i = 0;
    while (i < n) {
        const size_t f = Find(data + i, n - i);
        if (f >= n - i)
            break;
        ++count;
        i += f + w;
    }
    return count;
}

bool LineEndScanner::IsLineEnd(const char* data) const { return memcmp(data, m_unit, m_width) == 0; }

// ---- reading ----------------------------------------------------------------------

ssize_t ReadLineBlock(int fd, char* buffer, size_t size, int64_t offset)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = pread(fd, buffer + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

// ---- the scan -----------------------------------------------------------------------

namespace {

int64_t RoundUp(int64_t value, int64_t multiple)
{
    const int64_t rem = value % multiple;
    return rem ? value + (multiple - rem) : value;
}

} // namespace

LineScanResult ScanLineIndex(int fd, int64_t length, const LineEndScanner& scanner, int64_t start,
                             int64_t capacity, LineIndex& index, const LineScanControl& control)
{
    const size_t width = static_cast<size_t>(scanner.Width());
    // Decimation keeps every tenth sample, so fewer than ten could not shrink.
    const size_t cap = static_cast<size_t>(std::max<int64_t>(capacity, 10));

    int64_t position;
    int64_t line;
    int64_t step;
    size_t kept;
    if (index.IsValid() && index.offsets[0] < start) {
        // resume from the last sample below start
        const auto it = std::lower_bound(index.offsets.begin(), index.offsets.end(), start);
        kept = static_cast<size_t>(it - index.offsets.begin()) - 1;
        position = index.offsets[kept];
        step = index.step;
        line = static_cast<int64_t>(kept) * step;
    } else {
        position = RoundUp(std::max<int64_t>(start, 0), static_cast<int64_t>(width));
        line = 0;
        step = 1;
        kept = 0;
    }

    std::unique_ptr<char[]> block;
    try {
        if (index.offsets.capacity() < cap)
            index.offsets.reserve(cap);
        block.reset(new char[kLineScanBlock]);
    } catch (const std::exception& e) {
        LogStream(control.logUnit, __LINE__, true) << e.what() << std::endl;
        return LineScanResult::NoMemory;
    }
    std::vector<int64_t>& offsets = index.offsets;
    offsets.resize(kept);

    // The next line whose start is a sample: counting down to it spares a
    // division per line.
    int64_t nextSample = RoundUp(line, step);
    int64_t lineStart = position;
    int64_t at = position;
    char* const data = block.get();
    while (at < length) {
        if (control.stop && control.stop->load(std::memory_order_relaxed)) {
            index.Clear();
            return LineScanResult::Stopped;
        }
        const size_t want = static_cast<size_t>(std::min<int64_t>(kLineScanBlock, length - at));
        const ssize_t got = ReadLineBlock(fd, data, want, at);
        if (got < 0) {
            const int error = errno;
            LogStream(control.logUnit, __LINE__) << "line index: read failed at " << at << ": " << strerror(error) << std::endl;
            index.Clear();
            return LineScanResult::ReadFailed;
        }
        const size_t n = static_cast<size_t>(got);
        size_t i = 0;
        for (;;) {
            size_t end;
            if (width == 1) {
                const void* hit = memchr(data + i, static_cast<unsigned char>(*scanner.Unit()), n - i);
                if (!hit)
                    break;
                end = static_cast<size_t>(static_cast<const char*>(hit) - data) + 1;
            } else {
                const size_t f = scanner.Find(data + i, n - i);
                if (f >= n - i)
                    break;
                end = i + f + width;
            }
            if (line == nextSample) {
                while (offsets.size() >= cap) {
                    // keep every tenth sample: entry k again holds line k * step
                    step *= 10;
                    size_t j = 0;
                    for (size_t e = 0; e < offsets.size(); e += 10)
                        offsets[j++] = offsets[e];
                    offsets.resize(j);
                }
                nextSample = RoundUp(line, step);
                if (line == nextSample) {
                    offsets.push_back(lineStart);
                    nextSample += step;
                }
            }
            ++line;
            lineStart = at + static_cast<int64_t>(end);
            i = end;
        }
        at += static_cast<int64_t>(n);
        if (control.progress)
            control.progress(at, length);
        if (n < want)  // the file got shorter while it was read
            break;
    }

    index.indexedLength = std::min(at, length);
    index.lineCount = line;
    index.step = step;
    index.tail = std::min(lineStart, index.indexedLength);
    if (offsets.capacity() > offsets.size() * 2 + 1024)
        offsets.shrink_to_fit();
    return LineScanResult::Done;
}
