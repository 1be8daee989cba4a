// Change batches: many small changes recorded into one buffer and stored as
// one undo entry, and the pass that applies such a batch to the working file.
//
// The pass writes the rewritten part of the file (from the first change on)
// into a file of the private temporary folder in one streaming pass, then
// puts it back over the working file after reserving the room it needs. A
// failure before that point leaves the working file exactly as it was.
#include "zvDoc.h"

#include "common/SafeFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <stdio.h>
#include <sys/uio.h>
#include <unistd.h>

#include <wx/intl.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "Generated/zvConfig.h"
#include "common/Log.h"
#include "util/zvConverter.h"

namespace {

constexpr int64_t kBatchHeader = int64_t(sizeof(UndoBatchHeader));
constexpr size_t kBlock = size_t(2) << 20;
constexpr size_t kPieces = 1024;  // pieces of one gathering write (IOV_MAX)
constexpr int64_t kKeptTexts = 64 << 10;  // texts of the last change kept for sharing

UndoBatchHeader ReadBatchHeader(const uint8_t* at)
{
    UndoBatchHeader h;
    std::memcpy(&h, at, sizeof h);
    return h;
}

bool WriteAll(int fd, const char* data, size_t count, int64_t offset, int* err)
{
    while (count > 0) {
        const ssize_t n = ::pwrite(fd, data, count, off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            *err = n < 0 ? errno : EIO;
            return false;
        }
        data += n;
        count -= size_t(n);
        offset += n;
    }
    return true;
}

bool ReadAll(int fd, char* data, size_t count, int64_t offset, int* err)
{
    while (count > 0) {
        const ssize_t n = ::pread(fd, data, count, off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            *err = n < 0 ? errno : EIO;
            return false;
        }
        data += n;
        count -= size_t(n);
        offset += n;
    }
    return true;
}

// Writes the pieces in order at offset, however many calls it takes.
bool WriteVector(int fd, iovec* pieces, size_t count, int64_t offset, int* err)
{
    while (count > 0) {
        const ssize_t n = ::pwritev(fd, pieces, int(count), off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            *err = n < 0 ? errno : EIO;
            return false;
        }
        offset += n;
        size_t left = size_t(n);
        while (count > 0 && left >= pieces->iov_len) {
            left -= pieces->iov_len;
            ++pieces;
            --count;
        }
        if (count > 0) {
            pieces->iov_base = static_cast<char*>(pieces->iov_base) + left;
            pieces->iov_len -= left;
        }
    }
    return true;
}

// Copies [inOffset, inOffset + count) of one file to outOffset of another,
// in the kernel where the two files allow it, else through the buffer.
bool CopyRange(int in, int64_t inOffset, int out, int64_t outOffset, int64_t count, std::vector<char>& buffer,
               int* err)
{
    while (count > 0) {
        loff_t from = inOffset, to = outOffset;
        const ssize_t n = ::copy_file_range(in, &from, out, &to, size_t(std::min<int64_t>(count, int64_t(1) << 30)), 0);
        if (n > 0) {
            inOffset += n;
            outOffset += n;
            count -= n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)
            break;
        *err = errno;
        return false;
    }
    while (count > 0) {
        const size_t n = size_t(std::min<int64_t>(count, int64_t(buffer.size())));
        if (!ReadAll(in, buffer.data(), n, inOffset, err) || !WriteAll(out, buffer.data(), n, outOffset, err))
            return false;
        inOffset += int64_t(n);
        outOffset += int64_t(n);
        count -= int64_t(n);
    }
    return true;
}

} // namespace

namespace {

int64_t g_spillThreshold = int64_t(8) << 20;

// A spill file that cannot be written ends the recording like a lack of
// memory does.
struct BatchSpillFailure : std::bad_alloc {
    const char* what() const noexcept override { return "the batch could not be kept in its spill file"; }
};

[[noreturn]] void SpillFailed(int err)
{
    LogStream("zvUndo", __LINE__, true) << "Undo: batch spill file: " << std::strerror(err) << std::endl;
    throw BatchSpillFailure();
}

} // namespace

int64_t UndoBatchStore::SpillThreshold() { return g_spillThreshold; }

void UndoBatchStore::SetSpillThreshold(int64_t bytes) { g_spillThreshold = std::max<int64_t>(bytes, 0); }

UndoBatchStore::~UndoBatchStore()
{
    // The spill list may be gone already; it removes its files itself.
    Release();
}

void UndoBatchStore::Release()
{
    for (uint8_t* chunk : m_chunks)
        if (chunk)
            ::munmap(chunk, size_t(kChunk));
    m_chunks.clear();
    m_chunks.shrink_to_fit();
    if (m_spare)
        ::munmap(m_spare, size_t(kChunk));
    m_spare = nullptr;
    m_lowestMapped = 0;
    m_mapped = 0;
    if (m_spillFd >= 0)
        ::close(m_spillFd);
    m_spillFd = -1;
}

void UndoBatchStore::SpillChunk(size_t index)
{
    if (m_spillId == 0) {
        const wxString folder = zvConfig::GetTempDir(false).empty() ? wxString() : zvConfig::GetTempDir(true);
        if (!m_files)
            SpillFailed(ENOENT);
        m_spillId = m_files->Create(std::string(folder.utf8_str()), &m_spillFd);
        if (m_spillId == 0)
            SpillFailed(errno);
    }
    int err = 0;
    if (!WriteAll(m_spillFd, reinterpret_cast<const char*>(m_chunks[index]), size_t(kChunk), int64_t(index) * kChunk,
                  &err))
        SpillFailed(err);
    // The chunk is kept for the next one the recording reaches: cleaning
    // it costs less than mapping fresh pages.
    if (m_spare)
        ::munmap(m_spare, size_t(kChunk));
    m_spare = m_chunks[index];
    m_chunks[index] = nullptr;
    --m_mapped;
}

void UndoBatchStore::ReadSpilled(int64_t at, void* data, int64_t count) const
{
    int err = 0;
    if (m_spillFd < 0 || !ReadAll(m_spillFd, static_cast<char*>(data), size_t(count), at, &err))
        SpillFailed(m_spillFd < 0 ? EBADF : err);
}

void UndoBatchStore::WriteSpilled(int64_t at, const void* data, int64_t count)
{
    int err = 0;
    if (m_spillFd < 0 || !WriteAll(m_spillFd, static_cast<const char*>(data), size_t(count), at, &err))
        SpillFailed(m_spillFd < 0 ? EBADF : err);
}

void UndoBatchStore::Reserve(int64_t end, int64_t keepFrom)
{
    while (int64_t(m_chunks.size()) * kChunk < end) {
        m_chunks.reserve(m_chunks.size() + 1);
        void* chunk = m_spare;
        if (chunk) {
            std::memset(chunk, 0, size_t(kChunk));
            m_spare = nullptr;
        } else {
            chunk = ::mmap(nullptr, size_t(kChunk), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (chunk == MAP_FAILED)
                throw std::bad_alloc();
        }
        m_chunks.push_back(static_cast<uint8_t*>(chunk));
        ++m_mapped;
        if (keepFrom < 0 || int64_t(m_mapped) * kChunk <= g_spillThreshold)
            continue;
        // Past the threshold: the chunks the recording no longer writes go
        // to the spill file, oldest first.
        const size_t keep = size_t(keepFrom / kChunk);
        for (; m_lowestMapped < keep; ++m_lowestMapped)
            if (m_chunks[m_lowestMapped])
                SpillChunk(m_lowestMapped);
    }
}

void UndoBatchStore::Write(int64_t at, const void* data, int64_t count)
{
    const uint8_t* from = static_cast<const uint8_t*>(data);
    while (count > 0) {
        const int64_t inChunk = at % kChunk;
        const int64_t n = std::min(count, kChunk - inChunk);
        uint8_t* chunk = m_chunks[size_t(at / kChunk)];
        if (chunk)
            std::memcpy(chunk + inChunk, from, size_t(n));
        else
            WriteSpilled(at, from, n);
        from += n;
        at += n;
        count -= n;
    }
}

void UndoBatchStore::Read(int64_t at, void* data, int64_t count) const
{
    uint8_t* to = static_cast<uint8_t*>(data);
    while (count > 0) {
        const int64_t inChunk = at % kChunk;
        const int64_t n = std::min(count, kChunk - inChunk);
        const uint8_t* chunk = m_chunks[size_t(at / kChunk)];
        if (chunk)
            std::memcpy(to, chunk + inChunk, size_t(n));
        else
            ReadSpilled(at, to, n);
        to += n;
        at += n;
        count -= n;
    }
}

bool UndoBatchStore::Equals(int64_t at, const void* data, int64_t count) const
{
    const uint8_t* with = static_cast<const uint8_t*>(data);
    std::vector<uint8_t> spilled;
    while (count > 0) {
        const int64_t inChunk = at % kChunk;
        const int64_t n = std::min(count, kChunk - inChunk);
        const uint8_t* chunk = m_chunks[size_t(at / kChunk)];
        if (!chunk) {
            spilled.resize(size_t(n));
            ReadSpilled(at, spilled.data(), n);
        }
        if (std::memcmp(chunk ? chunk + inChunk : spilled.data(), with, size_t(n)) != 0)
            return false;
        with += n;
        at += n;
        count -= n;
    }
    return true;
}

void UndoBatchStore::MoveTo(std::vector<uint32_t>& stack, int64_t top, int64_t words, int64_t spare)
{
    const size_t need = size_t(top + words + spare);
    if (stack.capacity() < need) {
        // Only the words below top move; the new room is not touched yet.
        std::vector<uint32_t> grown;
        grown.reserve(need);
        grown.assign(stack.begin(), stack.begin() + std::min<int64_t>(top, int64_t(stack.size())));
        stack.swap(grown);
    }
    stack.resize(size_t(top));
    constexpr int64_t kChunkWords = kChunk / 4;
    for (size_t i = 0; words > 0; ++i) {
        const int64_t n = std::min(words, kChunkWords);
        if (i < m_chunks.size() && m_chunks[i]) {
            const uint32_t* from = reinterpret_cast<const uint32_t*>(m_chunks[i]);
            stack.insert(stack.end(), from, from + n);
            ::munmap(m_chunks[i], size_t(kChunk));
            m_chunks[i] = nullptr;
            --m_mapped;
        } else {
            stack.resize(stack.size() + size_t(n));
        }
        words -= n;
    }
    stack.resize(need);
    Clear();
}

uint64_t UndoBatchStore::FinishSpill(int64_t words)
{
    const int64_t bytes = words * 4;
    for (size_t i = m_lowestMapped; i < m_chunks.size(); ++i) {
        if (!m_chunks[i] || int64_t(i) * kChunk >= bytes)
            continue;
        const int64_t n = std::min(kChunk, bytes - int64_t(i) * kChunk);
        WriteSpilled(int64_t(i) * kChunk, m_chunks[i], n);
        ::munmap(m_chunks[i], size_t(kChunk));
        m_chunks[i] = nullptr;
        --m_mapped;
    }
    if (::ftruncate(m_spillFd, off_t(bytes)) != 0)
        SpillFailed(errno);
    // A history reset during the batch took the file away.
    if (!m_files || m_files->PathOf(m_spillId).empty())
        SpillFailed(ENOENT);
    const uint64_t id = m_spillId;
    m_spillId = 0;
    Release();
    return id;
}

void UndoBatchStore::Clear()
{
    Release();
    if (m_spillId != 0 && m_files)
        m_files->Remove(m_spillId);
    m_spillId = 0;
}

bool zvDocument::BatchChanges(wxView* view, int64_t caretPosition, bool begin, int64_t position,
                              uint8_t keepHighlights, int32_t flags)
{
    UndoHistory& h = m_undo;
    if (begin) {
        ++m_saveGeneration;
        h.batchUsed = 0;
        h.batchLastChange = -1;
        h.batchLastTextsAt = -1;
        h.batchBuffer.Clear();
        h.batchBuffer.SetSpillFiles(&h.spillFiles);
        try {
            h.batchBuffer.Reserve(20001);
        } catch (const std::bad_alloc& e) {
            LogStream("zvUndo", __LINE__, true) << e.what() << std::endl;
            ShowError(wxGetTranslation(ZV_UNDO_MEMORY_MESSAGE), false);
            h.batchUsed = -1;
            return false;
        }
        return true;
    }
    bool ok = true;
    if (h.batchUsed > 0) {
        const int64_t words = (h.batchUsed + 45) / 4 + 1;
        try {
            h.batchBuffer.Reserve(words * 4);
            h.batchBuffer.Write(4 + 4, &caretPosition, sizeof caretPosition);
        } catch (const std::bad_alloc& e) {
            UndoMemoryFailure(__LINE__, e.what());
            h.batchUsed = 0;
            h.batchBuffer.Clear();
            return false;
        }
        // The history takes the words straight from the store (see
        // RecordUndoEntry), so the batch is never held twice.
        ok = Replace(view, UNDO_BATCH, position, &h.batchBuffer, words, nullptr, 0, keepHighlights, -1, -1, flags, 0);
        h.batchUsed = 0;
    }
    h.batchBuffer.Clear();
    h.batchLastChange = -1;
    h.batchLastTextsAt = -1;
    std::vector<char>().swap(h.batchLastTexts);
    return ok;
}

void zvDocument::DiscardBatch(bool resetHistory)
{
    m_undo.batchUsed = 0;
    m_undo.batchBuffer.Clear();
    m_undo.batchLastChange = -1;
    m_undo.batchLastTextsAt = -1;
    if (resetHistory) {
        Modify(true);
        ResetUndo(true);
    }
}

bool zvDocument::RecordChange(wxView* view, int64_t position, int64_t removedLength, int64_t insertedLength,
                              const char* removedBytes, const char* insertedBytes, bool convert,
                              LCIEditRecord* lineChange)
{
    UndoHistory& h = m_undo;
    if (h.batchUsed < 0)
        return true;
    if (removedLength < 0 || insertedLength < 0 || (removedLength > 0 && !removedBytes) ||
        (insertedLength > 0 && !insertedBytes))
        return false;
    zvView* v = dynamic_cast<zvView*>(view);
    try {
        // Line-change facts are counted on the texts' own units: UTF-32
        // characters when they are to be converted, else the document's bytes.
        std::vector<uint8_t>& block = h.batchScratch;
        block.clear();
        if (lineChange) {
            UndoTextFacts removed, inserted;
            if (convert) {
                removed = FactsOfWide(reinterpret_cast<const uint32_t*>(removedBytes), removedLength / 4);
                inserted = FactsOfWide(reinterpret_cast<const uint32_t*>(insertedBytes), insertedLength / 4);
            } else {
                removed = FactsOfBytes(reinterpret_cast<const uint8_t*>(removedBytes), removedLength);
                inserted = FactsOfBytes(reinterpret_cast<const uint8_t*>(insertedBytes), insertedLength);
            }
            LCIChangeItem item;
            FillAndRecordLineChange(item, *lineChange, removed, inserted);
            item.Serialize(block);
        }
        std::vector<char> removedConverted, insertedConverted;
        if (convert) {
            auto encode = [&](const char*& bytes, int64_t& length, std::vector<char>& out) {
                if (length < 4)
                    return true;
                const wchar_t* wide = reinterpret_cast<const wchar_t*>(bytes);
                const std::vector<wchar_t> source(wide, wide + length / 4);
                int64_t consumed = 0;
                uint64_t written = 0;
                if (!ConvertBufferEncoding(m_encoding, source, source.size(), out, &consumed, &written, nullptr)) {
                    ZV_LOG_ALWAYS << "Undo: a batch change cannot be converted to the document's encoding."
                                  << std::endl;
                    return false;
                }
                bytes = out.data();
                length = int64_t(out.size());
                return true;
            };
            if (!encode(removedBytes, removedLength, removedConverted) ||
                !encode(insertedBytes, insertedLength, insertedConverted))
                return false;
        }
        const int64_t blockLength = int64_t(block.size());
        const int64_t size = removedLength + insertedLength + blockLength;
        if (size <= 0)
            return true;
        if (removedLength > INT32_MAX || insertedLength > INT32_MAX || blockLength > INT32_MAX)
            throw std::bad_alloc();

        const bool newBatch = h.batchUsed == 0;
        const int64_t at = newBatch ? kBatchHeader : h.batchUsed;
        // this change, then the end mark behind it
        h.batchBuffer.Reserve(at + kBatchHeader + size + kBatchHeader, h.batchLastChange >= 0 ? h.batchLastChange : 0);
        if (newBatch) {
            UndoBatchHeader header;
            header.length = int32_t(kBatchHeader);
            header.saveGeneration = m_saveGeneration;
            h.batchBuffer.Write(0, &header, kBatchHeader);
            h.batchUsed = kBatchHeader;
            h.batchLastChange = -1;
        }
        if (v)
            v->NotifyTextChanged(position, insertedLength - removedLength, -1);

        int64_t previousData = -1;
        if (!newBatch) {
            UndoBatchHeader end;
            h.batchBuffer.Read(at, &end, kBatchHeader);
            previousData = end.dataOffset;
        }
        UndoBatchHeader change;
        change.position = position;
        change.removedLength = int32_t(removedLength);
        change.insertedLength = int32_t(insertedLength);
        change.lineChangeLength = int32_t(blockLength);
        change.saveGeneration = m_saveGeneration;
        const int64_t data = at + kBatchHeader;

        // A change with the same texts as the one before keeps only its own
        // line-change block and reads its texts from the earlier change's
        // bytes (behind a block of the same length).
        bool shared = false;
        if (!newBatch && previousData >= 0 && h.batchLastChange >= 0) {
            UndoBatchHeader last;
            h.batchBuffer.Read(h.batchLastChange, &last, kBatchHeader);
            const int64_t texts = previousData + blockLength;
            shared = last.removedLength == change.removedLength && last.insertedLength == change.insertedLength &&
                     last.lineChangeLength == change.lineChangeLength && previousData + size <= at;
            if (shared && texts == h.batchLastTextsAt &&
                int64_t(h.batchLastTexts.size()) == removedLength + insertedLength) {
                const char* kept = h.batchLastTexts.data();
                shared = (removedLength == 0 || std::memcmp(kept, removedBytes, size_t(removedLength)) == 0) &&
                         (insertedLength == 0 ||
                          std::memcmp(kept + removedLength, insertedBytes, size_t(insertedLength)) == 0);
            } else if (shared) {
                shared = h.batchBuffer.Equals(texts, removedBytes, removedLength) &&
                         h.batchBuffer.Equals(texts + removedLength, insertedBytes, insertedLength);
            }
        }
        if (blockLength > 0)
            h.batchBuffer.Write(data, block.data(), blockLength);
        int64_t stored;
        if (shared) {
            change.dataOffset = previousData;
            stored = blockLength;
        } else {
            if (removedLength > 0)
                h.batchBuffer.Write(data + blockLength, removedBytes, removedLength);
            if (insertedLength > 0)
                h.batchBuffer.Write(data + blockLength + removedLength, insertedBytes, insertedLength);
            change.dataOffset = data;
            stored = size;
            h.batchLastTextsAt = -1;
            if (removedLength + insertedLength <= kKeptTexts) {
                h.batchLastTexts.assign(removedBytes, removedBytes + removedLength);
                h.batchLastTexts.insert(h.batchLastTexts.end(), insertedBytes, insertedBytes + insertedLength);
                h.batchLastTextsAt = data + blockLength;
            }
        }
        change.length = int32_t(kBatchHeader + stored);
        h.batchBuffer.Write(at, &change, kBatchHeader);
        h.batchLastChange = at;
        h.batchUsed = at + change.length;

        UndoBatchHeader end;
        end.length = 0;
        end.position = position;
        end.dataOffset = change.dataOffset;
        end.saveGeneration = m_saveGeneration;
        h.batchBuffer.Write(h.batchUsed, &end, kBatchHeader);
        return true;
    } catch (const std::bad_alloc& e) {
        LogStream("zvUndo", __LINE__, true) << e.what() << std::endl;
        ShowError(wxGetTranslation(ZV_UNDO_MEMORY_MESSAGE), true);
        h.batchUsed = -1;
        h.batchBuffer.Clear();
        h.batchLastTextsAt = -1;
        return false;
    }
}

namespace {

// Reads a batch item held in memory or kept in its spill file. Get hands out
// [at, at + count) through a window of the file, read ahead in the direction
// the caller walks, so that walking the item takes a read per megabyte.
class BatchReader {
public:
    static constexpr int64_t kWindow = int64_t(1) << 20;

    BatchReader(const uint8_t* item, int64_t size) : m_item(item), m_size(size) {}
    BatchReader(int fd, int64_t size) : m_fd(fd), m_size(size) {}

    bool InMemory() const { return m_item != nullptr; }
    int Fd() const { return m_fd; }

    // Null when the range lies outside the item or cannot be read.
    const uint8_t* Get(int64_t at, int64_t count, bool backward, int* err)
    {
        if (at < 0 || count < 0 || at + count > m_size) {
            *err = EINVAL;
            return nullptr;
        }
        if (m_item)
            return m_item + at;
        if (at >= m_start && at + count <= m_start + int64_t(m_window.size()))
            return m_window.data() + (at - m_start);
        const int64_t span = std::max(count, kWindow);
        const int64_t start = backward ? std::max<int64_t>(0, at + count - span) : at;
        const int64_t end = std::min(m_size, start + span);
        m_window.resize(size_t(end - start));
        if (!ReadAll(m_fd, reinterpret_cast<char*>(m_window.data()), size_t(end - start), start, err)) {
            m_window.clear();
            return nullptr;
        }
        m_start = start;
        return m_window.data() + (at - start);
    }

private:
    const uint8_t* m_item = nullptr;
    int m_fd = -1;
    int64_t m_size = 0;
    int64_t m_start = 0;
    std::vector<uint8_t> m_window;
};

// Undo walks the changes back to front; a change's offset is kept for every
// this many, and the changes between two are found again walking forward.
constexpr int64_t kMarkEvery = 4096;

} // namespace

int64_t zvDocument::ApplyBatch(zvView* view, bool undo, const uint8_t* item, int64_t itemBytes, int64_t position,
                               bool* failed)
{
    *failed = false;
    // A batch in a spill file is read from it; its reference is the item.
    int batchFd = -1;
    struct CloseBatch {
        int& fd;
        ~CloseBatch()
        {
            if (fd >= 0)
                ::close(fd);
        }
    } closeBatch{batchFd};
    if (itemBytes == kUndoBatchSpillRefBytes) {
        UndoBatchSpillRef ref;
        std::memcpy(&ref, item, sizeof ref);
        const std::string spillPath = m_undo.spillFiles.PathOf(ref.id);
        if (!spillPath.empty())
            batchFd = ::open(spillPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (batchFd < 0) {
            const int e = spillPath.empty() ? ENOENT : errno;
            LogStream("zvUndo", __LINE__, true) << "Undo: batch spill file: " << std::strerror(e) << std::endl;
            ShowError(wxString::Format(_("The change could not be applied; the document was left as it was: %s"),
                                       wxString(std::strerror(e))),
                      false);
            *failed = true;
            return -1;
        }
        itemBytes = int64_t(ref.bytes);
        item = nullptr;
    }
    if (itemBytes < kBatchHeader)
        return -1;
    BatchReader reader = batchFd >= 0 ? BatchReader(batchFd, itemBytes) : BatchReader(item, itemBytes);
    int err = 0;
    auto readFailed = [&]() {
        LogStream("zvUndo", __LINE__, true) << "Undo: reading the batch failed: " << std::strerror(err) << std::endl;
        ShowError(wxString::Format(_("The change could not be applied; the document was left as it was: %s"),
                                   wxString(std::strerror(err))),
                  false);
        *failed = true;
    };
    UndoBatchHeader batch;
    {
        const uint8_t* p = reader.Get(0, kBatchHeader, false, &err);
        if (!p) {
            readFailed();
            return -1;
        }
        batch = ReadBatchHeader(p);
    }
    const int64_t caretPosition = batch.position;

    // Changes are read from the item one at a time: nothing is kept per
    // change, so that a batch of any length is applied in bounded memory.
    struct Change {
        int64_t at;        // start in the current file
        int64_t fromLength;
        int64_t to;        // offset in the item of the text put in
        int64_t toLength;
        bool sharedTexts;  // the texts lie with an earlier change
        int64_t blockLength;
        int32_t generation;
        int64_t position;  // recorded position (before the batch)
        int64_t length;    // of the change's record
    };
    auto readChange = [&](int64_t off, int64_t shift, bool backward, Change& ch) {
        const uint8_t* p = reader.Get(off, kBatchHeader, backward, &err);
        if (!p)
            return false;
        const UndoBatchHeader c = ReadBatchHeader(p);
        const int64_t bytes = c.dataOffset + c.lineChangeLength;
        ch.at = undo ? c.position + shift : c.position;
        ch.fromLength = undo ? c.insertedLength : c.removedLength;
        ch.to = undo ? bytes : bytes + c.removedLength;
        ch.toLength = undo ? c.removedLength : c.insertedLength;
        ch.sharedTexts = c.dataOffset != off + kBatchHeader;
        ch.blockLength = c.lineChangeLength;
        ch.generation = c.saveGeneration;
        ch.position = c.position;
        ch.length = c.length;
        return true;
    };
    auto corrupt = [&]() {
        ShowError(_("The undo information does not match the document."), true);
        *failed = true;
        return caretPosition;
    };
    std::vector<int64_t> marks;  // offset of every kMarkEvery-th change
    int64_t count = 0;
    try {
        for (int64_t off = batch.length; off + kBatchHeader <= itemBytes;) {
            const uint8_t* p = reader.Get(off, kBatchHeader, false, &err);
            if (!p) {
                readFailed();
                return caretPosition;
            }
            const UndoBatchHeader c = ReadBatchHeader(p);
            if (c.length == 0)
                break;
            if (c.length < kBatchHeader || c.removedLength < 0 || c.insertedLength < 0 || c.lineChangeLength < 0 ||
                c.dataOffset < 0 ||
                c.dataOffset + int64_t(c.lineChangeLength) + c.removedLength + c.insertedLength > itemBytes ||
                off + kBatchHeader + c.lineChangeLength > itemBytes)
                return corrupt();
            if (count % kMarkEvery == 0)
                marks.push_back(off);
            ++count;
            off += c.length;
        }
    } catch (const std::bad_alloc& e) {
        UndoMemoryFailure(__LINE__, e.what());
        *failed = true;
        return caretPosition;
    }
    if (count == 0)
        return caretPosition;
    // Walks the changes front to back; false when one cannot be read.
    auto forEachChange = [&](auto&& visit) {
        int64_t off = marks.front();
        for (int64_t i = 0; i < count; ++i) {
            Change c;
            if (!readChange(off, 0, false, c))
                return false;
            if (!visit(off, c))
                return true;
            off += c.length;
        }
        return true;
    };

    if (!WritePendingPaneEdits(zvViewPane())) {
        *failed = true;
        return caretPosition;
    }
    m_file.DropLengthCache();
    const int64_t L0 = m_file.IsOpened() ? m_file.GetLength() : -1;
    if (L0 < 0) {
        *failed = true;
        ShowError(_("The working file cannot be read."), false);
        return caretPosition;
    }
    // shift: what the changes before one moved it by in the current file
    // (undo only: redone changes are recorded where they go).
    auto shifted = [&](int64_t shift, const Change& c) { return undo ? shift + c.fromLength - c.toLength : 0; };
    int64_t delta = 0;
    int64_t previousEnd = 0;
    Change lastChange{};
    int64_t first = -1;
    int64_t shift = 0;
    bool matches = true;
    const bool readOk = forEachChange([&](int64_t, Change c) {
        c.at += undo ? shift : 0;
        if (c.at < previousEnd || c.at + c.fromLength > L0)
            return matches = false;
        if (first < 0)
            first = c.at;
        previousEnd = c.at + c.fromLength;
        delta += c.toLength - c.fromLength;
        shift = shifted(shift, c);
        lastChange = c;
        return true;
    });
    if (!readOk) {
        readFailed();
        return caretPosition;
    }
    if (!matches)
        return corrupt();
    const int64_t regionEnd = delta == 0 ? lastChange.at + lastChange.fromLength : L0;

    // Pass 1: the new content of [first, regionEnd) into a spill file.
    wxString folder = zvConfig::GetTempDir(false).empty() ? wxString() : zvConfig::GetTempDir(true);
    int out = -1;
    const uint64_t spill = m_undo.spillFiles.Create(std::string(folder.utf8_str()), &out);
    err = spill == 0 ? errno : 0;
    const int fd = m_file.Handle().fd();
    // A working copy in the same private folder as the spill file is simply
    // replaced by it: the spill then holds the whole new file, and nothing
    // is copied back.
    const wxString workingPath = m_workingFileName.GetFullPath();
    const bool swapFiles = m_tempWorkingCopy && !folder.empty() && workingPath.StartsWith(folder) &&
                           workingPath.find('/', folder.length()) == wxString::npos;
    const int64_t spillBase = swapFiles ? first : 0;
    std::vector<char> buffer;
    std::vector<iovec> pieces;
    // Texts of a batch read from its spill file are gathered here, and the
    // texts shared by many changes are read once into textCache.
    std::vector<char> staging, textCache;
    size_t stagingUsed = 0;
    int64_t textCacheAt = -1;
    bool ok = spill != 0;
    int64_t written = 0;
    if (ok) {
        try {
            buffer.resize(kBlock);
            pieces.reserve(kPieces);
            if (!reader.InMemory())
                staging.resize(kBlock);
        } catch (const std::bad_alloc&) {
            ok = false;
            err = ENOMEM;
        }
    }
    // The unchanged stretches between changes are read a block at a time
    // and written, together with the changes' texts, by gathering writes:
    // nothing is copied in memory. Long stretches go file to file.
    int64_t windowStart = 0, windowEnd = 0;  // file range held in the buffer
    int64_t pending = 0;                     // bytes in pieces, due at spill offset written - pending
    auto flush = [&]() {
        if (ok && !pieces.empty())
            ok = WriteVector(out, pieces.data(), pieces.size(), spillBase + written - pending, &err);
        pieces.clear();
        pending = 0;
        stagingUsed = 0;
    };
    auto add = [&](const char* p, int64_t n) {
        if (pieces.size() == kPieces)
            flush();
        pieces.push_back(iovec{const_cast<char*>(p), size_t(n)});
        pending += n;
        written += n;
    };
    auto emit = [&](const Change& c) {
        if (!ok || c.toLength <= 0)
            return;
        if (reader.InMemory()) {
            add(reinterpret_cast<const char*>(item + c.to), c.toLength);
            return;
        }
        if (c.toLength > int64_t(kBlock) / 2) {
            flush();
            if (ok)
                ok = CopyRange(reader.Fd(), c.to, out, spillBase + written, c.toLength, buffer, &err);
            written += c.toLength;
            windowStart = windowEnd = 0;  // the copy may have used the buffer
            return;
        }
        const char* from;
        if (c.sharedTexts) {
            if (textCacheAt != c.to || int64_t(textCache.size()) != c.toLength) {
                textCacheAt = -1;
                try {
                    textCache.resize(size_t(c.toLength));
                } catch (const std::bad_alloc&) {
                    ok = false;
                    err = ENOMEM;
                    return;
                }
                ok = ReadAll(reader.Fd(), textCache.data(), size_t(c.toLength), c.to, &err);
                if (!ok)
                    return;
                textCacheAt = c.to;
            }
            from = textCache.data();
        } else {
            const uint8_t* p = reader.Get(c.to, c.toLength, false, &err);
            if (!p) {
                ok = false;
                return;
            }
            from = reinterpret_cast<const char*>(p);
        }
        if (pieces.size() == kPieces || stagingUsed + size_t(c.toLength) > staging.size())
            flush();
        if (!ok)
            return;
        char* at = staging.data() + stagingUsed;
        std::memcpy(at, from, size_t(c.toLength));
        stagingUsed += size_t(c.toLength);
        add(at, c.toLength);
    };
    auto copyFromFile = [&](int64_t from, int64_t to) {
        if (!ok || from >= to)
            return;
        if (to - from >= int64_t(kBlock)) {
            flush();
            if (ok)
                ok = CopyRange(fd, from, out, spillBase + written, to - from, buffer, &err);
            written += to - from;
            windowStart = windowEnd = 0;  // the copy may have used the buffer
            return;
        }
        while (ok && from < to) {
            if (from < windowStart || from >= windowEnd) {
                // the pieces still point into the buffer: write them first
                flush();
                windowStart = from;
                windowEnd = std::min<int64_t>(from + int64_t(buffer.size()), regionEnd);
                if (ok)
                    ok = ReadAll(fd, buffer.data(), size_t(windowEnd - windowStart), windowStart, &err);
                if (!ok)
                    break;
            }
            const int64_t k = std::min(to, windowEnd) - from;
            add(buffer.data() + (from - windowStart), k);
            from += k;
        }
    };
    int64_t in = first;
    shift = 0;
    if (ok) {
        const bool walked = forEachChange([&](int64_t, Change c) {
            c.at += undo ? shift : 0;
            copyFromFile(in, c.at);
            emit(c);
            in = c.at + c.fromLength;
            shift = shifted(shift, c);
            return ok;
        });
        if (!walked)
            ok = false;
    }
    copyFromFile(in, regionEnd);
    flush();
    if (swapFiles && ok) {
        ok = CopyRange(fd, 0, out, 0, first, buffer, &err);
        if (ok && regionEnd < L0)
            ok = CopyRange(fd, regionEnd, out, first + written, L0 - regionEnd, buffer, &err);
    }
    if (out >= 0)
        ::close(out);
    if (!ok) {
        if (spill)
            m_undo.spillFiles.Remove(spill);
        LogStream("zvUndo", __LINE__, true) << "Undo: batch pass failed: " << std::strerror(err) << std::endl;
        ShowError(wxString::Format(_("The change could not be applied; the document was left as it was: %s"),
                                   wxString(std::strerror(err))),
                  false);
        *failed = true;
        return caretPosition;
    }

    // Pass 2: reserve the room, then put the new content in place.
    const int64_t L1 = L0 + delta;
    if (swapFiles) {
        const std::string spillPath = m_undo.spillFiles.PathOf(spill);
        const wxScopedCharBuffer target = workingPath.utf8_str();
        // Exchanging the two names spares the file system the flush it makes
        // when a rename replaces a file; the spill's name then leads to the
        // old copy and goes with the spill entry.
        int r = ::renameat2(AT_FDCWD, spillPath.c_str(), AT_FDCWD, target.data(), RENAME_EXCHANGE);
        if (r != 0 && (errno == EINVAL || errno == ENOSYS || errno == ENOENT))
            r = ::rename(spillPath.c_str(), target.data());
        if (r != 0) {
            err = errno;
            m_undo.spillFiles.Remove(spill);
            ShowError(wxString::Format(_("The change could not be applied; the document was left as it was: %s"),
                                       wxString(std::strerror(err))),
                      false);
            *failed = true;
            return caretPosition;
        }
        m_undo.spillFiles.Remove(spill);
        // The old copy's blocks are freed when its last descriptor closes,
        // which takes long on a large file: that is left to a thread.
        qrl_util::CloseInBackground(::dup(fd));
        m_file.Close();
        if (!m_file.Open(workingPath.wc_str(), wxFile::read_write)) {
            ShowError(wxString::Format(_("The working file \"%s\" could not be opened again."), workingPath), true);
            *failed = true;
            return caretPosition;
        }
        m_file.DropLengthCache();
    } else if (delta > 0) {
        int r = ::posix_fallocate(fd, off_t(L0), off_t(delta));
        if (r == EOPNOTSUPP || r == ENOSYS || r == EINVAL)
            r = ::ftruncate(fd, off_t(L1)) == 0 ? 0 : errno;
        if (r != 0) {
            (void)!::ftruncate(fd, off_t(L0));
            m_file.DropLengthCache();
            m_undo.spillFiles.Remove(spill);
            ShowError(wxString::Format(_("The change could not be applied; the document was left as it was: %s"),
                                       wxString(std::strerror(r))),
                      false);
            *failed = true;
            return caretPosition;
        }
    }
    if (!swapFiles) {
        const std::string spillPath = m_undo.spillFiles.PathOf(spill);
        const int back = ::open(spillPath.c_str(), O_RDONLY | O_CLOEXEC);
        ok = back >= 0;
        if (!ok)
            err = errno;
        if (ok)
            ok = CopyRange(back, 0, fd, first, written, buffer, &err);
        if (back >= 0)
            ::close(back);
        if (ok && delta < 0 && ::ftruncate(fd, off_t(L1)) != 0) {
            ok = false;
            err = errno;
        }
        m_undo.spillFiles.Remove(spill);
        m_file.DropLengthCache();
        if (!ok) {
            // Part of the new content reached the file: the history no longer
            // matches it.
            LogStream("zvUndo", __LINE__, true) << "Undo: writing the batch back failed: " << std::strerror(err)
                                                << std::endl;
            ShowError(wxString::Format(_("The change could not be written to the working file: %s"),
                                       wxString(std::strerror(err))),
                      true);
            *failed = true;
            return caretPosition;
        }
    }

    // The line change indicator and the panes follow the file.
    {
        // Where each change starts in the new file: undoing puts it back
        // at its recorded position; redoing moves it by the changes before.
        // Undoing walks the changes back to front, a stretch between two
        // marks at a time.
        bool readable = true;
        int64_t moved = 0;
        auto follow = [&](int64_t off, bool backward) {
            Change c;
            if (!readChange(off, 0, backward, c)) {
                readable = false;
                return;
            }
            const int64_t outAt = undo ? c.position : c.at + moved;
            if (!undo)
                moved += c.toLength - c.fromLength;
            if (view)
                view->NotifyTextChanged(outAt, c.toLength - c.fromLength, -1);
            if (c.blockLength > 0) {
                const uint8_t* block = reader.Get(off + kBatchHeader, c.blockLength, backward, &err);
                LCIChangeItem lineItem;
                if (!block)
                    readable = false;
                else if (lineItem.Deserialize(block, size_t(c.blockLength))) {
                    if (undo)
                        LCIDocument::Undo(lineItem, c.generation);
                    else
                        LCIDocument::Redo(lineItem, c.generation);
                }
            }
        };
        if (undo) {
            std::vector<int64_t> stretch;
            try {
                stretch.reserve(size_t(kMarkEvery));
            } catch (const std::bad_alloc&) {
                readable = false;
            }
            for (size_t m = marks.size(); readable && m-- > 0;) {
                stretch.clear();
                int64_t off = marks[m];
                for (int64_t i = int64_t(m) * kMarkEvery; i < count && int64_t(stretch.size()) < kMarkEvery; ++i) {
                    Change c;
                    if (!readChange(off, 0, false, c)) {
                        readable = false;
                        break;
                    }
                    stretch.push_back(off);
                    off += c.length;
                }
                for (size_t i = stretch.size(); readable && i-- > 0;)
                    follow(stretch[i], true);
            }
        } else {
            readable = forEachChange([&](int64_t off, const Change&) {
                follow(off, false);
                return readable;
            }) && readable;
        }
        if (!readable)
            LogStream("zvUndo", __LINE__, true) << "Undo: the batch's line changes could not be read: "
                                                << std::strerror(err) << std::endl;
    }
    if (view)
        AdjustOtherPanes(nullptr, 0, caretPosition, first + written, delta, 0);

    int64_t result;
    if (undo) {
        result = position != -1 ? position : first;
    } else if (position == -1) {
        result = lastChange.at + (delta - (lastChange.toLength - lastChange.fromLength)) + lastChange.toLength;
    } else if (position <= first) {
        result = position;
    } else {
        // The pre-batch offset moved by the changes before it.
        int64_t moved = 0;
        result = -1;
        forEachChange([&](int64_t, const Change& c) {
            if (position < c.at + c.fromLength) {
                result = position <= c.at ? position + moved : c.at + moved;
                return false;
            }
            moved += c.toLength - c.fromLength;
            return true;
        });
        if (result == -1)
            result = position + moved;
    }
    return result == -1 ? caretPosition : result;
}
