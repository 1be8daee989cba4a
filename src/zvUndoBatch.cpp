// Change batches: many small changes recorded into one buffer and stored as
// one undo entry, and the pass that applies such a batch to the working file.
//
// The pass writes the rewritten part of the file (from the first change on)
// into a file of the private temporary folder in one streaming pass, then
// puts it back over the working file after reserving the room it needs. A
// failure before that point leaves the working file exactly as it was.
#include "zvDoc.h"

#include <fcntl.h>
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
constexpr size_t kBlock = size_t(4) << 20;

UndoBatchHeader ReadBatchHeader(const uint8_t* at)
{
    UndoBatchHeader h;
    std::memcpy(&h, at, sizeof h);
    return h;
}

void WriteBatchHeader(uint8_t* at, const UndoBatchHeader& h) { std::memcpy(at, &h, sizeof h); }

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

bool zvDocument::BatchChanges(wxView* view, int64_t caretPosition, bool begin, int64_t position,
                              uint8_t keepHighlights, int32_t flags)
{
    UndoHistory& h = m_undo;
    if (begin) {
        ++m_saveGeneration;
        h.batchUsed = 0;
        h.batchLastChange = -1;
        try {
            std::vector<uint8_t>(20001).swap(h.batchBuffer);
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
        std::memcpy(h.batchBuffer.data() + 4 + 4, &caretPosition, sizeof caretPosition);
        const int64_t words = (h.batchUsed + 45) / 4 + 1;
        try {
            if (int64_t(h.batchBuffer.size()) < words * 4)
                h.batchBuffer.resize(size_t(words * 4));
        } catch (const std::bad_alloc& e) {
            UndoMemoryFailure(__LINE__, e.what());
            h.batchUsed = 0;
            h.batchBuffer.clear();
            return false;
        }
        ok = Replace(view, UNDO_BATCH, position, h.batchBuffer.data(), words, nullptr, 0, keepHighlights, -1, -1,
                     flags, 0);
        h.batchUsed = 0;
    }
    h.batchBuffer.clear();
    h.batchLastChange = -1;
    return ok;
}

void zvDocument::DiscardBatch(bool resetHistory)
{
    m_undo.batchUsed = 0;
    m_undo.batchBuffer.clear();
    m_undo.batchLastChange = -1;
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
    zvView* v = wxDynamicCast(view, zvView);
    try {
        // Line-change facts are counted on the texts' own units: UTF-32
        // characters when they are to be converted, else the document's bytes.
        std::vector<uint8_t> block;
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

        if (h.batchUsed + size + 97 > int64_t(h.batchBuffer.size()))
            h.batchBuffer.resize(size_t(h.batchUsed + size + 24000));
        uint8_t* buffer = h.batchBuffer.data();
        const bool newBatch = h.batchUsed == 0;
        if (newBatch) {
            UndoBatchHeader header;
            header.length = int32_t(kBatchHeader);
            header.saveGeneration = m_saveGeneration;
            WriteBatchHeader(buffer, header);
            h.batchUsed = kBatchHeader;
            h.batchLastChange = -1;
        }
        if (v)
            v->NotifyTextChanged(position, insertedLength - removedLength, -1);

        const int64_t at = h.batchUsed;
        const int64_t previousData = newBatch ? -1 : ReadBatchHeader(buffer + at).dataOffset;
        UndoBatchHeader change;
        change.position = position;
        change.removedLength = int32_t(removedLength);
        change.insertedLength = int32_t(insertedLength);
        change.lineChangeLength = int32_t(blockLength);
        change.saveGeneration = m_saveGeneration;
        uint8_t* data = buffer + at + kBatchHeader;
        if (blockLength > 0)
            std::memcpy(data, block.data(), size_t(blockLength));
        if (removedLength > 0)
            std::memcpy(data + blockLength, removedBytes, size_t(removedLength));
        if (insertedLength > 0)
            std::memcpy(data + blockLength + removedLength, insertedBytes, size_t(insertedLength));

        // An identical change keeps only its line-change block and shares the
        // bytes of the one before.
        bool shared = false;
        if (!newBatch && previousData >= 0 && h.batchLastChange >= 0) {
            const UndoBatchHeader last = ReadBatchHeader(buffer + h.batchLastChange);
            shared = last.removedLength == change.removedLength && last.insertedLength == change.insertedLength &&
                     last.lineChangeLength == change.lineChangeLength && previousData + size <= at &&
                     std::memcmp(buffer + previousData, data, size_t(size)) == 0;
        }
        int64_t stored;
        if (shared) {
            change.dataOffset = previousData;
            stored = blockLength;
        } else {
            change.dataOffset = at + kBatchHeader;
            stored = size;
        }
        change.length = int32_t(kBatchHeader + stored);
        WriteBatchHeader(buffer + at, change);
        h.batchLastChange = at;
        h.batchUsed += change.length;

        UndoBatchHeader end;
        end.length = 0;
        end.position = position;
        end.dataOffset = change.dataOffset;
        end.saveGeneration = m_saveGeneration;
        WriteBatchHeader(buffer + h.batchUsed, end);
        return true;
    } catch (const std::bad_alloc& e) {
        LogStream("zvUndo", __LINE__, true) << e.what() << std::endl;
        ShowError(wxGetTranslation(ZV_UNDO_MEMORY_MESSAGE), true);
        h.batchUsed = -1;
        h.batchBuffer.clear();
        return false;
    }
}

int64_t zvDocument::ApplyBatch(zvView* view, bool undo, const uint8_t* item, int64_t itemBytes, int64_t position,
                               bool* failed)
{
    *failed = false;
    if (itemBytes < kBatchHeader)
        return -1;
    const UndoBatchHeader batch = ReadBatchHeader(item);
    const int64_t caretPosition = batch.position;

    // The changes, each with the range it replaces in the file as it is now
    // and the bytes that go in its place.
    struct Change {
        int64_t at;        // start in the current file
        int64_t fromLength;
        const char* to;
        int64_t toLength;
        const uint8_t* block;
        int64_t blockLength;
        int32_t generation;
    };
    std::vector<Change> changes;
    int64_t shift = 0;
    auto corrupt = [&]() {
        ShowError(_("The undo information does not match the document."), true);
        *failed = true;
        return caretPosition;
    };
    try {
        for (int64_t off = batch.length; off + kBatchHeader <= itemBytes;) {
            const UndoBatchHeader c = ReadBatchHeader(item + off);
            if (c.length == 0)
                break;
            if (c.length < kBatchHeader || c.removedLength < 0 || c.insertedLength < 0 || c.lineChangeLength < 0 ||
                c.dataOffset < 0 ||
                c.dataOffset + int64_t(c.lineChangeLength) + c.removedLength + c.insertedLength > itemBytes)
                return corrupt();
            const char* bytes = reinterpret_cast<const char*>(item + c.dataOffset + c.lineChangeLength);
            Change ch;
            ch.at = undo ? c.position + shift : c.position;
            ch.fromLength = undo ? c.insertedLength : c.removedLength;
            ch.to = undo ? bytes : bytes + c.removedLength;
            ch.toLength = undo ? c.removedLength : c.insertedLength;
            ch.block = item + off + kBatchHeader;
            ch.blockLength = c.lineChangeLength;
            ch.generation = c.saveGeneration;
            changes.push_back(ch);
            shift += int64_t(c.insertedLength) - c.removedLength;
            off += c.length;
        }
    } catch (const std::bad_alloc& e) {
        UndoMemoryFailure(__LINE__, e.what());
        *failed = true;
        return caretPosition;
    }
    if (changes.empty())
        return caretPosition;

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
    int64_t delta = 0;
    int64_t previousEnd = 0;
    for (const Change& c : changes) {
        if (c.at < previousEnd || c.at + c.fromLength > L0)
            return corrupt();
        previousEnd = c.at + c.fromLength;
        delta += c.toLength - c.fromLength;
    }
    const int64_t first = changes.front().at;
    const int64_t regionEnd = delta == 0 ? changes.back().at + changes.back().fromLength : L0;

    // Pass 1: the new content of [first, regionEnd) into a spill file.
    wxString folder = zvConfig::GetTempDir(false).empty() ? wxString() : zvConfig::GetTempDir(true);
    int out = -1;
    const uint64_t spill = m_undo.spillFiles.Create(std::string(folder.utf8_str()), &out);
    int err = spill == 0 ? errno : 0;
    const int fd = m_file.Handle().fd();
    // A working copy in the same private folder as the spill file is simply
    // replaced by it: the spill then holds the whole new file, and nothing
    // is copied back.
    const wxString workingPath = m_workingFileName.GetFullPath();
    const bool swapFiles = m_tempWorkingCopy && !folder.empty() && workingPath.StartsWith(folder) &&
                           workingPath.find('/', folder.length()) == wxString::npos;
    const int64_t spillBase = swapFiles ? first : 0;
    std::vector<char> buffer;
    bool ok = spill != 0;
    int64_t written = 0;
    std::vector<int64_t> outputAt;  // each change's start in the new file
    if (ok) {
        try {
            buffer.resize(kBlock);
            outputAt.reserve(changes.size());
        } catch (const std::bad_alloc&) {
            ok = false;
            err = ENOMEM;
        }
    }
    // Small pieces are gathered in the buffer and written in large blocks;
    // long unchanged stretches are copied file to file.
    size_t staged = 0;  // buffered bytes, due at spill offset written - staged
    auto flush = [&]() {
        if (ok && staged > 0)
            ok = WriteAll(out, buffer.data(), staged, spillBase + written - int64_t(staged), &err);
        staged = 0;
    };
    auto emit = [&](const char* p, int64_t n) {
        if (!ok || n <= 0)
            return;
        if (n >= int64_t(kBlock / 2)) {
            flush();
            if (ok)
                ok = WriteAll(out, p, size_t(n), spillBase + written, &err);
            written += n;
            return;
        }
        if (staged + size_t(n) > buffer.size())
            flush();
        std::memcpy(buffer.data() + staged, p, size_t(n));
        staged += size_t(n);
        written += n;
    };
    auto copyFromFile = [&](int64_t from, int64_t to) {
        if (!ok || from >= to)
            return;
        if (to - from >= int64_t(kBlock)) {
            flush();
            if (ok)
                ok = CopyRange(fd, from, out, spillBase + written, to - from, buffer, &err);
            written += to - from;
            return;
        }
        while (ok && from < to) {
            if (staged == buffer.size())
                flush();
            const size_t k = size_t(std::min<int64_t>(to - from, int64_t(buffer.size() - staged)));
            ok = ReadAll(fd, buffer.data() + staged, k, from, &err);
            staged += k;
            written += int64_t(k);
            from += int64_t(k);
        }
    };
    int64_t in = first;
    for (const Change& c : changes) {
        if (!ok)
            break;
        copyFromFile(in, c.at);
        outputAt.push_back(first + written);
        emit(c.to, c.toLength);
        in = c.at + c.fromLength;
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
        if (::rename(spillPath.c_str(), (const char*)workingPath.utf8_str()) != 0) {
            err = errno;
            m_undo.spillFiles.Remove(spill);
            ShowError(wxString::Format(_("The change could not be applied; the document was left as it was: %s"),
                                       wxString(std::strerror(err))),
                      false);
            *failed = true;
            return caretPosition;
        }
        m_undo.spillFiles.Remove(spill);  // the name is gone; only the entry goes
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
    for (size_t i = 0; i < changes.size(); ++i) {
        const size_t k = undo ? changes.size() - 1 - i : i;
        const Change& c = changes[k];
        if (view)
            view->NotifyTextChanged(outputAt[k], c.toLength - c.fromLength, -1);
        if (c.blockLength > 0) {
            LCIChangeItem lineItem;
            if (lineItem.Deserialize(c.block, size_t(c.blockLength))) {
                if (undo)
                    LCIDocument::Undo(lineItem, c.generation);
                else
                    LCIDocument::Redo(lineItem, c.generation);
            }
        }
    }
    if (view)
        AdjustOtherPanes(nullptr, 0, caretPosition, first + written, delta, 0);

    int64_t result;
    if (undo) {
        result = position != -1 ? position : first;
    } else if (position == -1) {
        result = outputAt.back() + changes.back().toLength;
    } else if (position <= first) {
        result = position;
    } else {
        // The pre-batch offset moved by the changes before it.
        int64_t moved = 0;
        result = -1;
        for (const Change& c : changes) {
            if (position < c.at + c.fromLength) {
                result = position <= c.at ? position + moved : c.at + moved;
                break;
            }
            moved += c.toLength - c.fromLength;
        }
        if (result == -1)
            result = position + moved;
    }
    return result == -1 ? caretPosition : result;
}
