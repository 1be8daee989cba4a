// Working file access: plain I/O, in-place edits by moving the tail,
// segments aligned to character boundaries and offsets of characters.
#include "zvFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <new>
#include <stdexcept>
#include <unordered_map>

#include <unicode/ucnv.h>

#include "common/Log.h"
#include "util/zvCodePages.h"
#include "util/zvConverter.h"

namespace {

// Tail moves copy in large blocks: the big ones serve document edits and
// replace runs that ask for them, the small ones everything else.
constexpr size_t kBigMoveBlock = size_t(4) << 20;
constexpr size_t kSmallMoveBlock = size_t(1) << 20;

// How far back a multi-byte code page is searched for a byte that can only
// stand alone, and the first step of that search.
constexpr int64_t kAnchorWindow = int64_t(1) << 20;
constexpr int64_t kAnchorStep = 4096;

enum class PageClass { Single, Utf8, Utf16, Utf32, MultiByte, Shifted, Stateful };

// The ICU converter type of a code page, looked up once per id.
PageClass ClassifyKind(int32_t kind)
{
    switch (kind) {
    case 4: return PageClass::Utf8;
    case 5: case 6: return PageClass::Utf16;
    case 7: case 8: return PageClass::Utf32;
    default: break;
    }
    if (kind < 9)
        return PageClass::Single;
    static std::mutex lock;
    static std::unordered_map<int32_t, PageClass> known;
    std::lock_guard<std::mutex> guard(lock);
    auto it = known.find(kind);
    if (it != known.end())
        return it->second;
    PageClass result = PageClass::Single;
    const std::string name = GetEncodingConverterNameBytes(kind);
    if (!name.empty()) {
        UErrorCode err = U_ZERO_ERROR;
        UConverter* cnv = ucnv_open(name.c_str(), &err);
        if (U_SUCCESS(err) && cnv != nullptr) {
            switch (ucnv_getType(cnv)) {
            case UCNV_SBCS: case UCNV_LATIN_1: case UCNV_US_ASCII:
                result = PageClass::Single;
                break;
            case UCNV_DBCS: case UCNV_MBCS:
                result = ucnv_getMaxCharSize(cnv) > 1 ? PageClass::MultiByte : PageClass::Single;
                break;
            case UCNV_EBCDIC_STATEFUL:
                result = PageClass::Shifted;
                break;
            case UCNV_UTF8: case UCNV_CESU8:
                result = PageClass::Utf8;
                break;
            default:
                result = ucnv_getMaxCharSize(cnv) > 1 ? PageClass::Stateful : PageClass::Single;
                break;
            }
        }
        if (cnv != nullptr)
            ucnv_close(cnv);
    }
    known.emplace(kind, result);
    return result;
}

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

} // namespace

zvFile::zvFile() = default;
zvFile::~zvFile() = default;

bool zvFile::IsStatefulKind(int32_t kind) { return ClassifyKind(kind) == PageClass::Stateful; }

// ---- plain access ----------------------------------------------------------------

bool zvFile::Create(const wchar_t* path, bool overwrite, int access)
{
    DropLengthCache();
    m_path = path ? path : L"";
    return m_file.Create(m_path, overwrite, access);
}

bool zvFile::Open(const wchar_t* path, wxFile::OpenMode mode, int access)
{
    DropLengthCache();
    m_path = path ? path : L"";
    return m_file.Open(m_path, mode, access);
}

bool zvFile::Close()
{
    DropLengthCache();
    return m_file.Close();
}

ssize_t zvFile::Read(void* buffer, size_t count)
{
    // a single read may return less than asked (signals, 2 GiB cap); keep
    // going until the end of the file so callers see short reads only there
    char* out = static_cast<char*>(buffer);
    size_t total = 0;
    while (total < count) {
        const ssize_t n = m_file.Read(out + total, count - total);
        if (n < 0 || n == ssize_t(wxInvalidOffset))
            return total > 0 ? ssize_t(total) : -1;
        if (n == 0)
            break;
        total += size_t(n);
    }
    return ssize_t(total);
}

size_t zvFile::Write(const void* buffer, size_t count)
{
    DropLengthCache();
    const char* in = static_cast<const char*>(buffer);
    size_t total = 0;
    while (total < count) {
        const size_t n = m_file.Write(in + total, count - total);
        if (n == 0)
            break;
        total += n;
    }
    return total;
}

int64_t zvFile::GetLength()
{
    if (!m_lengthKnown) {
        m_cachedLength = IsOpened() ? int64_t(m_file.Length()) : -1;
        m_lengthKnown = true;
    }
    return m_cachedLength;
}

int64_t zvFile::Length() { return IsOpened() ? int64_t(m_file.Length()) : -1; }

bool zvFile::Truncate(int64_t length)
{
    DropLengthCache();
    if (!IsOpened() || length < 0 || ftruncate(m_file.fd(), off_t(length)) != 0)
        return false;
    m_cachedLength = length;
    m_lengthKnown = true;
    return true;
}

int32_t zvFile::DetectBOM()
{
    if (!IsOpened())
        return 0;
    const wxFileOffset saved = m_file.Tell();
    unsigned char b[4] = {0, 0, 0, 0};
    ssize_t n = -1;
    if (m_file.Seek(0) == 0)
        n = Read(b, 4);
    if (saved != wxInvalidOffset)
        m_file.Seek(saved);
    if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
        return 4;
    if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE)
        return 5;
    if (n >= 2 && b[0] == 0xFE && b[1] == 0xFF)
        return 6;
    if (n >= 4 && b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF)
        return 8;
    return 0;
}

// ---- editing in place ----------------------------------------------------------

bool zvFile::ReadAt(int64_t offset, char* buffer, size_t count, size_t* got)
{
    *got = 0;
    if (m_file.Seek(offset) != offset)
        return false;
    const ssize_t n = Read(buffer, count);
    if (n < 0)
        return false;
    *got = size_t(n);
    return true;
}

bool zvFile::CopyBlock(std::vector<char>& buffer, int64_t from, int64_t to, size_t count)
{
    if (count == 0)
        return true;
    size_t got = 0;
    if (!ReadAt(from, buffer.data(), count, &got) || got != count)
        return false;
    if (m_file.Seek(to) != to)
        return false;
    return Write(buffer.data(), count) == count;
}

bool zvFile::MoveTail(int64_t start, int64_t end, int64_t newLength, bool bigBlocks, bool* touched)
{
    DropLengthCache();
    const int64_t delta = newLength - (end - start);
    if (delta == 0)
        return true;
    if (!IsOpened() || start < 0 || end < start || newLength < 0)
        return false;
    if (touched != nullptr)
        *touched = true;
    const int64_t length = int64_t(m_file.Length());
    if (length < 0)
        return false;
    m_cachedLength = length;
    m_lengthKnown = true;

    const size_t blockSize = bigBlocks ? kBigMoveBlock : kSmallMoveBlock;
    const int64_t limit = std::min(end, length);
    const int64_t tail = std::max<int64_t>(0, length - (delta > 0 ? limit : end));
    std::vector<char> buffer;
    try {
        buffer.resize(size_t(std::min<int64_t>(int64_t(blockSize), std::max<int64_t>(tail, 1))));
    } catch (const std::exception& e) {
        ZV_LOG_ALWAYS << e.what() << std::endl;
        return false;
    }

    const int fd = m_file.fd();
    if (delta > 0) {
        // Reserve the space first: a full disk then fails here, before a
        // single byte has moved.
        int rc = posix_fallocate(fd, off_t(length), off_t(delta));
        if (rc == EOPNOTSUPP || rc == EINVAL || rc == ENOSYS) {
            if (ftruncate(fd, off_t(length + delta)) != 0)
                rc = errno;
            else
                rc = 0;
        }
        if (rc != 0) {
            if (ftruncate(fd, off_t(length)) != 0) {
                // the size may have changed; let the next query ask the file
                DropLengthCache();
            }
            return false;
        }
        m_cachedLength = length + delta;
        // from the back, so that nothing is overwritten before it is read
        int64_t readEnd = length;
        while (readEnd > limit) {
            const int64_t readPos = std::max(limit, readEnd - int64_t(buffer.size()));
            const size_t count = size_t(readEnd - readPos);
            if (!CopyBlock(buffer, readPos, readPos + delta, count)) {
                DropLengthCache();
                return false;
            }
            readEnd = readPos;
        }
        m_cachedLength = length + delta;
        m_lengthKnown = true;
        return true;
    }

    // shrinking: from the front, then cut
    int64_t readPos = end;
    while (readPos < length) {
        const size_t count = size_t(std::min<int64_t>(int64_t(buffer.size()), length - readPos));
        if (!CopyBlock(buffer, readPos, readPos + delta, count)) {
            DropLengthCache();
            return false;
        }
        readPos += int64_t(count);
    }
    const int64_t newSize = std::max<int64_t>(0, length + delta);
    if (ftruncate(fd, off_t(newSize)) != 0) {
        DropLengthCache();
        return false;
    }
    m_cachedLength = newSize;
    m_lengthKnown = true;
    return true;
}

bool zvFile::ReplaceBytes(const std::vector<char>* bytes, int64_t count, int64_t start, int64_t end,
                          bool* touched)
{
    if (touched != nullptr)
        *touched = true;
    if (count < 0 || (bytes != nullptr && count > int64_t(bytes->size())))
        return false;
    if (!MoveTail(start, end, count, true, nullptr))
        return false;
    if (m_file.Seek(start) != start)
        return false;
    if (bytes == nullptr || bytes->empty() || count == 0)
        return true;
    return Write(bytes->data(), size_t(count)) == size_t(count);
}

bool zvFile::WriteText(const std::vector<wchar_t>& text, int64_t charCount, int64_t start, int64_t* end,
                       bool* touched)
{
    charCount = std::min<int64_t>(std::max<int64_t>(charCount, 0), int64_t(text.size()));
    if (text.empty() || charCount == 0) {
        if (!ReplaceBytes(nullptr, 0, start, *end, touched))
            return false;
        *end = start;
        return true;
    }
    std::vector<char> bytes;
    int64_t consumed = 0;
    uint64_t written = 0;
    try {
        bytes.reserve(size_t(charCount) * size_t(std::max(1, GetEncodingMaxCharSize(m_encoding))) + 4);
        if (!ConvertBufferEncoding(m_encoding, text, size_t(charCount), bytes, &consumed, &written, nullptr)
            || consumed != charCount)
            return false;
    } catch (const std::exception& e) {
        ZV_LOG_ALWAYS << e.what() << std::endl;
        return false;
    }
    bytes.resize(size_t(written));
    bytes.shrink_to_fit();
    if (!ReplaceBytes(&bytes, int64_t(written), start, *end, touched))
        return false;
    *end = start + int64_t(written);
    return true;
}

bool zvFile::WriteWholeText(const std::vector<wchar_t>& text, int64_t start, int64_t* end, bool* touched)
{
    return WriteText(text, int64_t(text.size()), start, end, touched);
}

// ---- alignment -------------------------------------------------------------------

int64_t zvFile::AlignToCharBoundary(int64_t* position, bool backward)
{
    int64_t pos = *position;
    if (pos <= 0) {
        *position = 0;
        return 0;
    }
    switch (ClassifyKind(m_encoding)) {
    case PageClass::Utf16: {
        if (pos & 1)
            ++pos;
        // never between the two halves of a surrogate pair
        const wxFileOffset saved = m_file.Tell();
        unsigned char u[2];
        size_t got = 0;
        if (ReadAt(pos - 2, reinterpret_cast<char*>(u), 2, &got) && got == 2) {
            const unsigned unit = m_encoding == 5 ? (u[0] | (u[1] << 8)) : ((u[0] << 8) | u[1]);
            if (unit >= 0xD800 && unit <= 0xDBFF)
                pos += backward ? -2 : 2;
        }
        if (saved != wxInvalidOffset)
            m_file.Seek(saved);
        break;
    }
    case PageClass::Utf32:
        pos = (pos + 3) & ~int64_t(3);
        break;
    case PageClass::Utf8: {
        const wxFileOffset saved = m_file.Tell();
        unsigned char b[8];
        size_t got = 0;
        if (!backward) {
            if (ReadAt(pos, reinterpret_cast<char*>(b), sizeof b, &got)) {
                size_t i = 0;
                while (i < got && IsContinuation(b[i]))
                    ++i;
                pos += int64_t(i);
            }
        } else {
            const int64_t from = std::max<int64_t>(0, pos - 7);
            if (ReadAt(from, reinterpret_cast<char*>(b), size_t(pos - from) + 1, &got)) {
                int64_t i = pos - from;
                while (i > 0 && i < int64_t(got) && IsContinuation(b[i]))
                    --i;
                pos = from + i;
            }
        }
        if (saved != wxInvalidOffset)
            m_file.Seek(saved);
        break;
    }
    case PageClass::MultiByte:
        pos = AlignMultiByte(pos, backward);
        break;
    case PageClass::Shifted:
        pos = AlignShifted(pos);
        break;
    case PageClass::Stateful:
        pos = AlignAfterLineFeed(pos);
        break;
    case PageClass::Single:
        break;
    }
    *position = pos;
    return pos;
}

// Double-byte and multi-byte pages: a byte below 0x30 is never part of a
// longer character in any of them (trail bytes start at 0x30 in GB18030 and
// at 0x40 elsewhere), so the place after it is a boundary. From the nearest
// such place the text is decoded up to the position to find where its
// characters begin.
int64_t zvFile::AlignMultiByte(int64_t pos, bool backward)
{
    const wxFileOffset saved = m_file.Tell();
    const int32_t maxChar = std::max(1, GetEncodingMaxCharSize(m_encoding));
    int64_t anchor = -1;
    std::vector<char> window;
    int64_t step = kAnchorStep;
    int64_t from = pos;
    while (anchor < 0 && from > 0 && pos - from < kAnchorWindow) {
        const int64_t lower = std::max<int64_t>(0, from - step);
        window.resize(size_t(from - lower));
        size_t got = 0;
        if (!ReadAt(lower, window.data(), window.size(), &got) || got != window.size())
            break;
        for (int64_t i = int64_t(got) - 1; i >= 0; --i) {
            if (static_cast<unsigned char>(window[size_t(i)]) < 0x30) {
                anchor = lower + i + 1;
                break;
            }
        }
        if (anchor < 0 && lower == 0)
            anchor = 0;
        from = lower;
        step = std::min<int64_t>(step * 2, kAnchorWindow);
    }
    int64_t result = pos;
    if (anchor >= 0 && anchor < pos) {
        std::vector<char> bytes(size_t(pos - anchor + maxChar));
        size_t got = 0;
        if (ReadAt(anchor, bytes.data(), bytes.size(), &got) && got > 0) {
            bytes.resize(got);
            std::vector<wchar_t> wide;
            std::vector<int32_t> starts;
            uint64_t consumed = 0;
            uint64_t produced = 0;
            if (ConvertBufferToWide(m_encoding, bytes, wide, &consumed, &produced, &starts, nullptr, true)) {
                int64_t before = anchor;  // the anchor itself is a boundary
                int64_t after = -1;
                for (int32_t s : starts) {
                    const int64_t at = anchor + s;
                    if (s < 0)
                        continue;
                    if (at <= pos)
                        before = std::max(before, at);
                    if (at >= pos && (after < 0 || at < after))
                        after = at;
                }
                if (anchor + int64_t(got) <= pos)
                    result = pos;  // at or past the end of the file
                else if (backward)
                    result = before;
                else if (after >= 0)
                    result = after;
                else if (pos < anchor + int64_t(got))
                    result = anchor + int64_t(got);  // inside the file's last character
            }
        }
    }
    if (saved != wxInvalidOffset)
        m_file.Seek(saved);
    return result;
}

// Offset of the nearest byte before pos for which match holds, looking back
// in growing windows up to kAnchorWindow bytes; kBackScanStart when the start
// of the file was reached without one, -1 when the window ran out or a read
// failed. The file position is left as it was.
template <class Match>
int64_t zvFile::ScanBack(int64_t pos, Match match)
{
    const wxFileOffset saved = m_file.Tell();
    int64_t result = -1;
    std::vector<char> window;
    int64_t from = pos;
    int64_t step = kAnchorStep;
    while (result == -1 && from > 0 && pos - from < kAnchorWindow) {
        const int64_t lower = std::max<int64_t>(0, from - step);
        window.resize(size_t(from - lower));
        size_t got = 0;
        if (!ReadAt(lower, window.data(), window.size(), &got) || got != window.size())
            break;
        for (int64_t i = int64_t(got) - 1; i >= 0; --i) {
            if (match(static_cast<unsigned char>(window[size_t(i)]))) {
                result = lower + i;
                break;
            }
        }
        if (result == -1 && lower == 0)
            result = kBackScanStart;
        from = lower;
        step = std::min<int64_t>(step * 2, kAnchorWindow);
    }
    if (saved != wxInvalidOffset)
        m_file.Seek(saved);
    return result;
}

// EBCDIC pages with shift bytes: after a shift-in (or with none before) the
// bytes are single characters; after a shift-out the text must be decoded
// from that byte, which is the boundary in both directions.
int64_t zvFile::AlignShifted(int64_t pos)
{
    unsigned char shift = 0;
    const int64_t at = ScanBack(pos, [&shift](unsigned char b) {
        if (b != 0x0E && b != 0x0F)
            return false;
        shift = b;
        return true;
    });
    return at >= 0 && shift == 0x0E ? at : pos;
}

// Other shift-state pages are only read from the start of a line, where
// their texts return to the initial state.
int64_t zvFile::AlignAfterLineFeed(int64_t pos)
{
    const int64_t at = ScanBack(pos, [](unsigned char b) { return b == '\n'; });
    if (at == kBackScanStart)
        return 0;
    return at < 0 ? pos : at + 1;
}

// ---- segments --------------------------------------------------------------------

bool zvFile::ReadSegment(std::vector<wchar_t>& text, int64_t byteCount, int64_t* start, int64_t* end,
                         std::vector<int32_t>* offsets)
{
    if (byteCount <= 0) {
        text.clear();
        if (offsets != nullptr)
            offsets->clear();
        return true;
    }
    try {
        AlignToCharBoundary(start, false);
        int64_t stop = *start + byteCount;
        // the end goes back to a boundary, so that no character is cut in two
        AlignToCharBoundary(&stop, true);
        if (stop <= *start) {
            stop = *start + byteCount;
            AlignToCharBoundary(&stop, false);
        }
        if (m_file.Seek(*start) != *start)
            return false;
        const size_t want = size_t(stop - *start);
        if (m_readBuffer.capacity() < want)
            m_readBuffer.reserve(want * 2);
        m_readBuffer.resize(want);
        const ssize_t n = Read(m_readBuffer.data(), want);
        if (n < 0)
            return false;
        if (n == 0) {
            *end = *start;
            return true;
        }
        m_readBuffer.resize(size_t(n));
        const bool atEnd = size_t(n) < want || *start + n >= GetLength();
        uint64_t consumed = 0;
        uint64_t produced = 0;
        if (!ConvertBufferToWide(m_encoding, m_readBuffer, text, &consumed, &produced, offsets, nullptr, atEnd))
            return false;
        if (!atEnd && consumed == 0) {
            // a lone piece of a character: decode it as it is
            if (!ConvertBufferToWide(m_encoding, m_readBuffer, text, &consumed, &produced, offsets, nullptr, true))
                return false;
            consumed = uint64_t(n);
        }
        *end = *start + (atEnd ? n : int64_t(consumed));
        if (m_file.Seek(*end) != *end)
            return false;
        return true;
    } catch (const std::exception& e) {
        ZV_LOG_ALWAYS << e.what() << std::endl;
        text.clear();
        return false;
    }
}

bool zvFile::ReadByteSegment(std::vector<char>& bytes, int64_t byteCount, int64_t* start, int64_t* end,
                             std::vector<int32_t>* offsets)
{
    if (byteCount <= 0) {
        bytes.clear();
        return true;
    }
    try {
        AlignToCharBoundary(start, false);
        if (m_file.Seek(*start) != *start)
            return false;
        if (bytes.capacity() < size_t(byteCount))
            bytes.reserve(size_t(byteCount) * 2);
        bytes.resize(size_t(byteCount));
        const ssize_t n = Read(bytes.data(), size_t(byteCount));
        if (n < 0)
            return false;
        if (n == 0) {
            bytes.clear();
            *end = *start;
            return true;
        }
        int64_t stop = *start + n;
        if (n == byteCount) {
            AlignToCharBoundary(&stop, true);
            if (stop <= *start)
                stop = *start + n;
        }
        bytes.resize(size_t(stop - *start), 0);
        *end = stop;
        if (offsets != nullptr) {
            offsets->resize(size_t(stop - *start) + 1);
            for (size_t i = 0; i < offsets->size(); ++i)
                (*offsets)[i] = int32_t(i);
        }
        m_file.Seek(*start + n);
        return true;
    } catch (const std::exception& e) {
        ZV_LOG_ALWAYS << e.what() << std::endl;
        bytes.clear();
        return false;
    }
}

// ---- positions -------------------------------------------------------------------

int64_t zvFile::CharIndexToByteOffset(int64_t charIndex, int64_t baseOffset, const std::vector<wchar_t>& text,
                                      int64_t sameUpTo)
{
    if (!IsOpened() || charIndex < 0)
        return -1;
    const int32_t minSize = GetEncodingMinCharSize(m_encoding);
    const int32_t maxSize = GetEncodingMaxCharSize(m_encoding);
    const PageClass cls = ClassifyKind(m_encoding);
    if (cls == PageClass::Utf16) {
        // two bytes a character, four for those outside the first plane
        const size_t n = size_t(std::min<int64_t>(charIndex, int64_t(text.size())));
        int64_t pairs = 0;
        for (size_t i = 0; i < n; ++i)
            pairs += uint32_t(text[i]) > 0xFFFF ? 1 : 0;
        return baseOffset + 2 * (charIndex + pairs);
    }
    if (cls != PageClass::Utf8 && minSize == maxSize)
        return baseOffset + int64_t(minSize) * charIndex;
    if (text.empty())
        return charIndex == 0 ? baseOffset : -1;
    if (charIndex > int64_t(text.size()))
        return -1;
    try {
        // the cached conversion serves when the text is unchanged from sameUpTo
        // on (the caller vouches for the characters before it)
        bool cached = m_convertedText.size() == text.size() && !m_convertedBytes.empty();
        if (cached) {
            const size_t from = size_t(std::max<int64_t>(0, std::min<int64_t>(sameUpTo, int64_t(text.size()))));
            cached = std::equal(text.begin() + from, text.end(), m_convertedText.begin() + from);
        }
        if (!cached) {
            m_convertedText = text;
            m_convertedBytes.clear();
            m_byteMap.clear();
            const size_t worst = text.size() * size_t(std::max(1, maxSize)) + 8;
            if (m_convertedBytes.capacity() < worst)
                m_convertedBytes.reserve(worst);
            if (m_byteMap.capacity() < worst)
                m_byteMap.reserve(worst);
            int64_t consumed = 0;
            uint64_t written = 0;
            if (!ConvertWholeBufferEncoding(m_encoding, m_convertedText, m_convertedBytes, &consumed, &written,
                                            &m_byteMap)) {
                m_convertedText.clear();
                m_convertedBytes.clear();
                return -1;
            }
        }
    } catch (const std::exception& e) {
        ZV_LOG_ALWAYS << e.what() << std::endl;
        m_convertedText.clear();
        m_convertedBytes.clear();
        return -1;
    }
    if (charIndex == int64_t(text.size()))
        return baseOffset + int64_t(m_convertedBytes.size());
    for (size_t i = size_t(charIndex); i < m_byteMap.size(); ++i) {
        if (m_byteMap[i] == charIndex)
            return baseOffset + int64_t(i);
    }
    // characters never give fewer bytes than one each, except shift bytes
    // that carry no character; look from the start then
    for (size_t i = 0; i < m_byteMap.size() && i < size_t(charIndex); ++i) {
        if (m_byteMap[i] == charIndex)
            return baseOffset + int64_t(i);
    }
    return -1;
}

// ---- replace buffers ---------------------------------------------------------------

template <class T>
static bool GrowBuffer(std::vector<T>& buffer, T** data, int64_t position, int64_t length, int64_t capacity)
{
    if (position + length <= capacity)
        return false;
    try {
        buffer.resize(size_t(capacity + 999999), T(0));
    } catch (const std::exception& e) {
        ZV_LOG_ALWAYS << e.what() << std::endl;
        return false;
    }
    if (data != nullptr)
        *data = buffer.data();
    return true;
}

bool GrowReplaceBuffer(std::vector<char>& buffer, char** data, int64_t position, int64_t length, int64_t capacity)
{
    return GrowBuffer(buffer, data, position, length, capacity);
}

bool GrowReplaceBuffer(std::vector<wchar_t>& buffer, wchar_t** data, int64_t position, int64_t length,
                       int64_t capacity)
{
    return GrowBuffer(buffer, data, position, length, capacity);
}
