// Undo history of a document: recording entries, groups, the save point,
// trimming and resetting.
#include "zvDoc.h"

#include <fcntl.h>
#include <unistd.h>

#include <wx/intl.h>

#include <cerrno>
#include <cstring>
#include <cwctype>
#include <new>

#include "Generated/zvConfig.h"
#include "common/Log.h"
#include "util/zvConverter.h"
#include "zvTextCtrl.h"

static_assert(sizeof(wchar_t) == 4, "wide characters are UTF-32 code points");

namespace {

constexpr int64_t kHeader = int64_t(sizeof(UndoEntryHeader));
constexpr int64_t kSelectionRecord = int64_t(sizeof(UndoSelectionRecord));
constexpr int64_t kStackSlack = 20001;
constexpr int64_t kBufferLimit = 819200;
constexpr int64_t kDropBelow = 204800;

} // namespace

// ---- spill files --------------------------------------------------------------

uint64_t UndoSpillFiles::Create(const std::string& folder, int* fd)
{
    *fd = -1;
    if (folder.empty()) {
        errno = ENOENT;
        return 0;
    }
    // The name only has to be unique in the instance's own folder.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const uint64_t id = m_nextId++;
        std::string path = folder;
        if (path.back() != '/')
            path += '/';
        path += "undo-" + std::to_string(uintptr_t(this)) + "-" + std::to_string(id);
        const int f = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (f >= 0) {
            try {
                m_files.push_back({id, path});
            } catch (...) {
                ::close(f);
                ::unlink(path.c_str());
                throw;
            }
            *fd = f;
            return id;
        }
        if (errno != EEXIST)
            return 0;
    }
    return 0;
}

std::string UndoSpillFiles::PathOf(uint64_t id) const
{
    for (const auto& f : m_files)
        if (f.id == id)
            return f.path;
    return std::string();
}

void UndoSpillFiles::Remove(uint64_t id)
{
    for (size_t i = 0; i < m_files.size(); ++i) {
        if (m_files[i].id == id) {
            ::unlink(m_files[i].path.c_str());
            m_files.erase(m_files.begin() + i);
            return;
        }
    }
}

void UndoSpillFiles::Clear()
{
    ClearExcept(0);
}

void UndoSpillFiles::ClearExcept(uint64_t keep)
{
    std::vector<File> kept;
    for (const auto& f : m_files) {
        if (keep != 0 && f.id == keep)
            kept.push_back(f);
        else
            ::unlink(f.path.c_str());
    }
    m_files.swap(kept);
}

// ---- small helpers --------------------------------------------------------------

bool zvDocument::UndoSetting(bool zvConfig::*member)
{
    try {
        zvConfig* config = zvConfig::Get();
        return config && config->*member;
    } catch (...) {
        return false;
    }
}

UndoEntryHeader zvDocument::ReadUndoHeader(int64_t offset) const
{
    UndoEntryHeader header;
    std::memcpy(&header, m_undo.undoBuffer.data() + offset, sizeof header);
    return header;
}

void zvDocument::WriteUndoHeader(int64_t offset, const UndoEntryHeader& header)
{
    std::memcpy(m_undo.undoBuffer.data() + offset, &header, sizeof header);
}

int32_t zvDocument::ReadUndoBackLink(int64_t offset) const
{
    int32_t link = 0;
    if (offset + 20 <= int64_t(m_undo.undoBuffer.size()))
        std::memcpy(&link, m_undo.undoBuffer.data() + offset + 16, sizeof link);
    return link;
}

void zvDocument::UndoMemoryFailure(int line, const char* what)
{
    LogStream("zvUndo", line, true) << what << std::endl;
    ShowError(wxGetTranslation(ZV_UNDO_MEMORY_MESSAGE), true);
}

bool zvDocument::PushUndoItem(std::vector<uint32_t>& stack, int64_t& top, const void* data, int64_t bytes,
                              int64_t words)
{
    const int64_t need = top + words;
    if (need > int64_t(stack.size()))
        stack.resize(size_t(need + kStackSlack));
    uint32_t* at = stack.data() + top;
    std::memset(at, 0, size_t(words) * 4);
    if (bytes > 0)
        std::memcpy(at, data, size_t(bytes));
    top = need;
    return true;
}

bool zvDocument::ReadWorkingBytes(int64_t offset, void* buffer, int64_t count)
{
    if (!m_file.IsOpened() || offset < 0 || count < 0)
        return false;
    char* out = static_cast<char*>(buffer);
    const int fd = m_file.Handle().fd();
    while (count > 0) {
        const ssize_t got = ::pread(fd, out, size_t(std::min<int64_t>(count, 1 << 22)), off_t(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        out += got;
        offset += got;
        count -= got;
    }
    return true;
}

bool zvDocument::ReadWorkingText(int64_t from, int64_t to, std::vector<wchar_t>& text)
{
    text.clear();
    if (to <= from)
        return true;
    std::vector<char> bytes(size_t(to - from));
    if (!ReadWorkingBytes(from, bytes.data(), to - from))
        return false;
    uint64_t taken = 0, produced = 0;
    if (!ConvertBufferToWide(m_encoding, bytes, text, &taken, &produced, nullptr, nullptr, true))
        return false;
    return !text.empty();
}

// Line-end facts of a text, counted on whole code units: UTF-32 characters,
// or bytes of the document's encoding.
zvDocument::UndoTextFacts zvDocument::FactsOfWide(const uint32_t* text, int64_t count) const
{
    UndoTextFacts facts;
    facts.empty = count <= 0;
    if (facts.empty)
        return facts;
    const uint32_t end = m_lineTerminator == ZV_EOL_CR ? 13 : 10;
    for (int64_t i = 0; i < count; ++i)
        if (text[i] == end)
            ++facts.lineEnds;
    std::vector<uint32_t> term;
    if (m_lineTerminator == ZV_EOL_CRLF)
        term = {13, 10};
    else
        term = {end};
    const int64_t t = int64_t(term.size());
    facts.endsWithTerminator = count >= t && std::equal(term.begin(), term.end(), text + count - t);
    facts.isOneTerminator = count == t && facts.endsWithTerminator;
    return facts;
}

namespace {

// Reads the code units of bytes in an encoding one after the other.
struct UnitReader {
    int width = 1;
    bool bigEndian = false;

    explicit UnitReader(int32_t encoding)
    {
        if (encoding == 5 || encoding == 6)
            width = 2;
        else if (encoding == 7 || encoding == 8)
            width = 4;
        bigEndian = encoding == 6 || encoding == 8;
    }
    uint32_t At(const uint8_t* p) const
    {
        uint32_t v = 0;
        for (int i = 0; i < width; ++i) {
            const int shift = bigEndian ? 8 * (width - 1 - i) : 8 * i;
            v |= uint32_t(p[i]) << shift;
        }
        return v;
    }
};

} // namespace

void zvDocument::AddByteFacts(UndoTextFacts& facts, const uint8_t* bytes, int64_t count, uint32_t* lastUnits,
                              int64_t* unitsSeen) const
{
    if (count <= 0)
        return;
    facts.empty = false;
    const UnitReader reader(m_encoding);
    const uint32_t end = m_lineTerminator == ZV_EOL_CR ? 13 : 10;
    for (int64_t i = 0; i + reader.width <= count; i += reader.width) {
        const uint32_t unit = reader.At(bytes + i);
        if (unit == end)
            ++facts.lineEnds;
        lastUnits[0] = lastUnits[1];
        lastUnits[1] = unit;
        ++*unitsSeen;
    }
    if (m_lineTerminator == ZV_EOL_CRLF)
        facts.endsWithTerminator = *unitsSeen >= 2 && lastUnits[0] == 13 && lastUnits[1] == 10;
    else
        facts.endsWithTerminator = *unitsSeen >= 1 && lastUnits[1] == end;
    facts.isOneTerminator = facts.endsWithTerminator && *unitsSeen == (m_lineTerminator == ZV_EOL_CRLF ? 2 : 1);
}

zvDocument::UndoTextFacts zvDocument::FactsOfBytes(const uint8_t* bytes, int64_t count) const
{
    UndoTextFacts facts;
    uint32_t last[2] = {0, 0};
    int64_t seen = 0;
    AddByteFacts(facts, bytes, count, last, &seen);
    return facts;
}

// Copies [from, to) of the working file into a new spill file; 0 on failure.
uint64_t zvDocument::SpillWorkingRange(int64_t from, int64_t to, UndoTextFacts* facts)
{
    wxString folder = zvConfig::GetTempDir(true);
    if (zvConfig::GetTempDir(false).empty())
        folder.clear();
    int out = -1;
    const uint64_t id = m_undo.spillFiles.Create(std::string(folder.utf8_str()), &out);
    if (id == 0) {
        ZV_LOG_ALWAYS << "Undo: cannot create a file for the removed text: " << std::strerror(errno) << std::endl;
        return 0;
    }
    std::vector<uint8_t> buffer(size_t(std::min<int64_t>(to - from, 4 << 20)));
    uint32_t last[2] = {0, 0};
    int64_t seen = 0;
    bool ok = true;
    for (int64_t at = from; at < to && ok;) {
        const int64_t n = std::min<int64_t>(to - at, int64_t(buffer.size()));
        ok = ReadWorkingBytes(at, buffer.data(), n);
        for (int64_t done = 0; ok && done < n;) {
            const ssize_t w = ::pwrite(out, buffer.data() + done, size_t(n - done), off_t(at - from + done));
            if (w < 0 && errno == EINTR)
                continue;
            ok = w > 0;
            if (ok)
                done += w;
        }
        if (ok)
            AddByteFacts(*facts, buffer.data(), n, last, &seen);
        at += n;
    }
    const int saved = errno;
    ::close(out);
    if (!ok) {
        ZV_LOG_ALWAYS << "Undo: cannot keep the removed text: " << std::strerror(saved) << std::endl;
        m_undo.spillFiles.Remove(id);
        return 0;
    }
    return id;
}

// ---- the interface --------------------------------------------------------------

bool zvDocument::AddStep(wxView* view, int32_t type, int64_t position, uint8_t restoreSelection,
                         uint8_t keepHighlights, int64_t rangeFrom, int64_t rangeTo, int32_t flags, int32_t caret)
{
    return Replace(view, type, position, nullptr, 0, nullptr, restoreSelection, keepHighlights, rangeFrom, rangeTo,
                   flags, caret);
}

bool zvDocument::Replace(wxView* view, int32_t type, int64_t position, const void* text, int64_t length,
                         LCIEditRecord* lineChange, uint8_t restoreSelection, uint8_t keepHighlights,
                         int64_t rangeFrom, int64_t rangeTo, int32_t flags, int32_t caret)
{
    UndoHistory& h = m_undo;
    if (h.wordGroupActive && UndoSetting(&zvConfig::m_GroupedUndo)) {
        if (type == UNDO_GROUP_OPEN || type == UNDO_GROUP_CLOSE)
            return true;
        if (type != UNDO_TYPED_CHAR)
            CloseGroups(view);
        return RecordUndoEntry(view, type, position, text, length, lineChange, restoreSelection, keepHighlights,
                               rangeFrom, rangeTo, flags, caret);
    }
    if (type == UNDO_GROUP_OPEN) {
        if (h.groupOpenPending)
            RecordUndoEntry(view, UNDO_GROUP_OPEN, position, nullptr, 0, lineChange, 0, keepHighlights, -1, -1, 0, 0);
        h.groupOpenPending = true;
        return true;
    }
    if (type == UNDO_GROUP_CLOSE) {
        if (h.groupOpenPending) {
            h.groupOpenPending = false;
            return true;
        }
        if (!h.groupOpen)
            return true;
    }
    if (h.groupOpenPending)
        RecordUndoEntry(view, UNDO_GROUP_OPEN, position, nullptr, 0, nullptr, 0, keepHighlights, -1, -1, 0, 0);
    return RecordUndoEntry(view, type, position, text, length, lineChange, restoreSelection, keepHighlights,
                           rangeFrom, rangeTo, flags, caret);
}

bool zvDocument::ReplaceEncoded(wxView* view, int32_t type, int64_t position, const void* text, int64_t length,
                                LCIEditRecord* lineChange, uint8_t restoreSelection, uint8_t keepHighlights,
                                int64_t rangeFrom, int64_t rangeTo, int32_t flags, int32_t caret)
{
    zvView* v = dynamic_cast<zvView*>(view);
    const bool hex = v && v->IsHexMode();
    if (hex || !text || length <= 0)
        return Replace(view, type, position, text, length, lineChange, restoreSelection, keepHighlights, rangeFrom,
                       rangeTo, flags, caret);
    std::vector<wchar_t> wide;
    try {
        const char* bytes = static_cast<const char*>(text);
        const std::vector<char> source(bytes, bytes + length);
        uint64_t taken = 0, produced = 0;
        if (!ConvertBufferToWide(m_encoding, source, wide, &taken, &produced, nullptr, nullptr, true) ||
            wide.empty()) {
            UndoMemoryFailure(__LINE__, "Undo: the replacement text cannot be decoded.");
            return false;
        }
        wide.push_back(0);
    } catch (const std::bad_alloc& e) {
        UndoMemoryFailure(__LINE__, e.what());
        return false;
    }
    return Replace(view, type, position, wide.data(), int64_t(wide.size()) - 1, lineChange, restoreSelection,
                   keepHighlights, rangeFrom, rangeTo, flags, caret);
}

// Makes room for one more entry with its data and the back-link behind it.
bool zvDocument::MakeUndoRoom()
{
    UndoHistory& h = m_undo;
    int64_t need = h.undoEnd + 2 * kHeader + kSelectionRecord;
    if (need <= int64_t(h.undoBuffer.size()))
        return true;
    if (int64_t(h.undoBuffer.size()) >= kBufferLimit && h.undoPosition == h.undoEnd) {
        DropOldestUndoEntries();
        need = h.undoEnd + 2 * kHeader + kSelectionRecord;
        if (need <= int64_t(h.undoBuffer.size()))
            return true;
    }
    int64_t size = need;
    for (int64_t step : {int64_t(102400), int64_t(204800), int64_t(409600), kBufferLimit})
        if (need <= step) {
            size = step;
            break;
        }
    h.undoBuffer.resize(size_t(size));
    return true;
}

bool zvDocument::RecordUndoEntry(wxView* view, int32_t type, int64_t position, const void* text, int64_t length,
                                 LCIEditRecord* lineChange, uint8_t restoreSelection, uint8_t keepHighlights,
                                 int64_t rangeFrom, int64_t rangeTo, int32_t flags, int32_t caret)
{
    UndoHistory& h = m_undo;
    zvView* v = dynamic_cast<zvView*>(view);
    h.groupOpenPending = false;
    if (v) {
        zvTextCtrl* ctrl = v->GetActiveTextCtrl();
        if (!keepHighlights && !(ctrl && ctrl->HasHighlightAllPattern()))
            v->UpdateFoundHighlights(false);
        v->CancelIncrementalSearch();
    }
    if (h.undoPosition != h.undoEnd)
        TrimUndoTo(h.undoPosition);

    try {
        if (!MakeUndoRoom())
            return false;

        UndoEntryHeader e;
        e.type = type;
        e.saveGeneration = m_saveGeneration;
        e.previousLength = h.undoEnd == 0 ? 0 : ReadUndoBackLink(h.undoEnd);
        e.position = position;
        e.selectionEnd = v ? v->GetSelectionEnd(caret) : position;
        e.hexMode = v && v->IsHexMode();
        e.hexCharColumn = e.hexMode && v->IsActivePaneHexTextSide();
        e.columnMode = v && v->IsColumnMode();
        e.columnModeState = v ? v->GetColumnModeState() : 0;
        e.flags = flags & ~(UNDO_FLAG_REMOVED_SPILLED | UNDO_FLAG_BATCH_SPILLED);
        e.caret = caret;
        const int64_t selectionLength = v ? e.selectionEnd - v->GetSelectionStart(caret) : 0;

        // What the entry removes, for the line change indicator.
        UndoTextFacts removedFacts;
        const uint32_t* insertedText = nullptr;
        int64_t insertedCount = 0;
        uint8_t* data = nullptr;  // selection record behind the header

        auto pushRemovedWide = [&](const std::vector<wchar_t>& chars) {
            const int64_t n = int64_t(chars.size());
            PushUndoItem(h.removedTexts, h.removedTop, chars.data(), n * 4, n + 1);
            e.removedSize = int32_t(n);
            removedFacts = FactsOfWide(h.removedTexts.data() + h.removedTop - n - 1, n);
        };
        // A large removal is kept as the file's own bytes in a spill file
        // instead of in memory; false (reported) when it cannot be.
        auto spillRemoved = [&](int64_t from, int64_t to, const char* failure) {
            WriteAllPendingPaneEdits();
            const uint64_t id = SpillWorkingRange(from, to, &removedFacts);
            if (id == 0) {
                UndoMemoryFailure(__LINE__, failure);
                return false;
            }
            const uint64_t bytes = uint64_t(to - from);
            const uint32_t item[4] = {uint32_t(id), uint32_t(id >> 32), uint32_t(bytes), uint32_t(bytes >> 32)};
            PushUndoItem(h.removedTexts, h.removedTop, item, sizeof item, 5);
            e.removedSize = 4;
            e.flags |= UNDO_FLAG_REMOVED_SPILLED;
            return true;
        };
        auto pushHex = [&](std::vector<uint32_t>& stack, int64_t& top, const void* bytes, int64_t count) {
            const int64_t words = (count + 4) / 4 + 2;
            std::vector<uint8_t> item(size_t(words) * 4, 0);
            const uint32_t n = uint32_t(count);
            std::memcpy(item.data(), &n, 4);
            std::memcpy(item.data() + 4, bytes, size_t(count));
            PushUndoItem(stack, top, item.data(), int64_t(item.size()), words);
            return int32_t(words - 1);
        };

        int32_t kind = type;
        if (type == UNDO_TYPED_CHAR && e.hexMode) {
            if (text && length > 0) {
                PushUndoItem(h.removedTexts, h.removedTop, text, length, length + 1);
                e.removedSize = int32_t(length);
            }
            e.length = int32_t(kHeader);
        } else if (type == UNDO_TYPED_CHAR || type == UNDO_REPLACE_2 || type == UNDO_REPLACE_3 ||
                   type == UNDO_REPLACE) {
            bool removedDone = false;
            if (type == UNDO_TYPED_CHAR && !e.hexMode) {
                const uint32_t typed = (text && length > 0) ? static_cast<const uint32_t*>(text)[0] : 0;
                if (!UndoSetting(&zvConfig::m_AllowLowAscii) && typed < 32 && typed != 9 && typed != 10 &&
                    typed != 13)
                    return true;
                const bool insertMode = v ? v->IsInsertMode() : true;
                if (!insertMode && selectionLength == 0 && typed != 10 && typed != 13) {
                    uint32_t under = 0;
                    std::vector<wchar_t> term;
                    GetUndoTerminatorChars(term);
                    if (v && v->GetCharNearCaret(caret, 0, &under) && under != 0 && under != uint32_t(term[0])) {
                        pushRemovedWide(std::vector<wchar_t>{wchar_t(under)});
                        e.restoreSelection = restoreSelection;
                        e.forward = v->IsForwardSelection(caret);
                        removedDone = true;
                    }
                }
            }
            if (!e.hexMode && !removedDone) {
                int64_t from = -1, to = -1;
                if (rangeFrom >= 0 && rangeTo >= 0) {
                    from = rangeFrom;
                    to = rangeTo;
                } else if (v && selectionLength != 0) {
                    from = v->GetSelectionStart(caret);
                    to = v->GetSelectionEnd(caret);
                    if (from > to)
                        std::swap(from, to);
                }
                if (to > from) {
                    if (to - from >= kUndoSpillBytes) {
                        if (!spillRemoved(from, to, "Undo: the removed text could not be kept."))
                            return false;
                    } else {
                        std::vector<wchar_t> removed;
                        int64_t got = 0;
                        if (v)
                            got = (rangeFrom >= 0 && rangeTo >= 0) ? v->GetTextRange(from, to, removed)
                                                                  : v->GetSelectedText(caret, removed);
                        else
                            got = ReadWorkingText(from, to, removed) ? int64_t(removed.size()) : 0;
                        if (got <= 0) {
                            UndoMemoryFailure(__LINE__, "Undo: the text to be removed could not be read.");
                            return false;
                        }
                        removed.resize(size_t(std::min<int64_t>(got, int64_t(removed.size()))));
                        pushRemovedWide(removed);
                    }
                    e.restoreSelection = restoreSelection;
                    e.forward = v ? v->IsForwardSelection(caret) : 1;
                }
            } else if (e.hexMode && !removedDone) {
                int64_t from = -1, to = -1;
                if (rangeFrom >= 0 && rangeTo >= 0) {
                    from = rangeFrom;
                    to = rangeTo;
                } else if (selectionLength != 0) {
                    from = v->GetSelectionStart(0);
                    to = v->GetSelectionEnd(0);
                    if (from > to)
                        std::swap(from, to);
                }
                if (to > from && to - from >= kUndoSpillBytes) {
                    if (!spillRemoved(from, to, "Undo: the removed bytes could not be kept."))
                        return false;
                    e.restoreSelection = restoreSelection;
                    e.forward = v->IsForwardSelection(0);
                } else if (to > from) {
                    std::vector<char> bytes(size_t(to - from));
                    if (ReadWorkingBytes(from, bytes.data(), to - from)) {
                        e.removedSize = pushHex(h.removedTexts, h.removedTop, bytes.data(), to - from);
                        removedFacts = FactsOfBytes(reinterpret_cast<const uint8_t*>(bytes.data()), to - from);
                    }
                    e.restoreSelection = restoreSelection;
                    e.forward = v->IsForwardSelection(0);
                }
            }
            if (text && length > 0) {
                if (e.hexMode) {
                    e.insertedSize = pushHex(h.insertedTexts, h.insertedTop, text, length);
                } else {
                    PushUndoItem(h.insertedTexts, h.insertedTop, text, length * 4, length + 1);
                    e.insertedSize = int32_t(length);
                    insertedText = h.insertedTexts.data() + h.insertedTop - length - 1;
                    insertedCount = length;
                }
            }
            kind = UNDO_REPLACE;
            e.length = int32_t(kHeader);
        } else if (type == UNDO_SELECTION) {
            UndoSelectionRecord record;
            if (text && length > 0) {
                std::memcpy(&record, text, size_t(std::min<int64_t>(length, kSelectionRecord)));
                e.restoreSelection = restoreSelection;
                e.forward = v ? v->IsForwardSelection(caret) : 1;
            } else if (rangeFrom >= 0 && rangeTo >= 0) {
                record.rangeForm = 1;
                record.blockReplacement = 0;
                record.forward = 1;
                record.start = rangeFrom;
                record.end = rangeTo;
            } else {
                return true;
            }
            data = h.undoBuffer.data() + h.undoEnd + kHeader;
            std::memcpy(data, &record, sizeof record);
            e.length = int32_t(kHeader + kSelectionRecord);
        } else if (type == UNDO_GROUP_OPEN) {
            ++h.groupDepth;
            h.groupOpen = h.groupDepth > 0;
            e.length = int32_t(kHeader);
        } else if (type == UNDO_GROUP_CLOSE) {
            h.groupDepth = std::max<int64_t>(0, h.groupDepth - 1);
            h.groupOpen = h.groupDepth > 0;
            e.length = int32_t(kHeader);
        } else if (type == UNDO_BATCH) {
            if (text == &h.batchBuffer && length > 0 && h.batchBuffer.Spilled()) {
                // A batch past the memory threshold stays in its spill file.
                UndoBatchSpillRef ref;
                ref.bytes = uint64_t(length) * 4;
                ref.id = h.batchBuffer.FinishSpill(length);
                try {
                    PushUndoItem(h.insertedTexts, h.insertedTop, &ref, sizeof ref,
                                 int64_t(sizeof ref / 4) + 1);
                } catch (...) {
                    h.spillFiles.Remove(ref.id);
                    throw;
                }
                e.insertedSize = int32_t(sizeof ref / 4);
                e.flags |= UNDO_FLAG_BATCH_SPILLED;
            } else if (text == &h.batchBuffer && length > 0) {
                // The batch being ended: streamed from its store.
                h.batchBuffer.MoveTo(h.insertedTexts, h.insertedTop, length, 1 + kStackSlack);
                h.insertedTop += length + 1;
                e.insertedSize = int32_t(length);
            } else if (text && length > 0) {
                PushUndoItem(h.insertedTexts, h.insertedTop, text, length * 4, length + 1);
                e.insertedSize = int32_t(length);
            }
            e.length = int32_t(kHeader);
        } else {
            e.length = int32_t(kHeader);
        }
        e.type = kind;

        if (lineChange) {
            e.ownsLineChange = 1;
            UndoTextFacts insertedFacts = FactsOfWide(insertedText, insertedCount);
            StoreLineChangeItem(*lineChange, removedFacts, insertedFacts);
        }
        WriteUndoHeader(h.undoEnd, e);
        if (e.length != 0) {
            h.undoEnd += e.length;
            std::memcpy(h.undoBuffer.data() + h.undoEnd + 16, &e.length, 4);
            if (kind != UNDO_GROUP_OPEN && kind != UNDO_GROUP_CLOSE)
                Modify(true);
        }
        h.undoPosition = h.undoEnd;
        if (lineChange && !h.wordGroupActive)
            ++m_saveGeneration;
        return true;
    } catch (const std::bad_alloc& e) {
        UndoMemoryFailure(__LINE__, e.what());
        return false;
    }
}

void zvDocument::GetUndoTerminatorChars(std::vector<wchar_t>& chars) const
{
    if (m_lineTerminator == ZV_EOL_CRLF)
        chars = {13, 10, 0};
    else if (m_lineTerminator == ZV_EOL_CR)
        chars = {13, 0};
    else
        chars = {10, 0};
}

void zvDocument::StoreLineChangeItem(LCIEditRecord& record, const UndoTextFacts& removed,
                                     const UndoTextFacts& inserted)
{
    UndoHistory& h = m_undo;
    if (h.lineChangeTop < int64_t(h.lineChangeItems.size())) {
        h.lineChangeItems.resize(size_t(h.lineChangeTop + 1));
        h.lineChangeItems[size_t(h.lineChangeTop)].Clear();
    } else {
        h.lineChangeItems.emplace_back();
    }
    LCIChangeItem& item = h.lineChangeItems[size_t(h.lineChangeTop)];
    ++h.lineChangeTop;
    FillAndRecordLineChange(item, record, removed, inserted);
}

void zvDocument::FillAndRecordLineChange(LCIChangeItem& item, LCIEditRecord& record, const UndoTextFacts& removed,
                                         const UndoTextFacts& inserted)
{
    if (!record.hasRemovedTerminators) {
        record.hasRemovedTerminators = 1;
        record.removedTerminators = removed.lineEnds;
    }
    if (!record.hasInsertedTerminators) {
        record.hasInsertedTerminators = 1;
        record.insertedTerminators = inserted.lineEnds;
    }
    if (!record.hasInsertedIsOneTerminator) {
        record.hasInsertedIsOneTerminator = 1;
        record.insertedIsOneTerminator = inserted.isOneTerminator && removed.empty;
    }
    if (!record.hasRemovedEndsWithTerminator) {
        record.hasRemovedEndsWithTerminator = 1;
        record.removedEndsWithTerminator = removed.endsWithTerminator;
    }
    if (!record.hasNothingRemoved) {
        record.hasNothingRemoved = 1;
        record.nothingRemoved = removed.empty;
    }
    if (!record.hasNothingInserted) {
        record.hasNothingInserted = 1;
        record.nothingInserted = inserted.empty;
    }
    RecordEdit(item, record.line - int64_t(record.removedTerminators), int64_t(record.removedTerminators),
               int64_t(record.insertedTerminators) + 1, record, record.insertedIsOneTerminator,
               record.removedEndsWithTerminator, record.nothingRemoved, record.nothingInserted, m_saveGeneration);
}

void zvDocument::CloseGroups(wxView* view)
{
    UndoHistory& h = m_undo;
    const bool anyOpen = h.groupOpen;
    while (h.groupOpen) {
        if (!RecordUndoEntry(view, UNDO_GROUP_CLOSE, 0, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0))
            break;
    }
    if (anyOpen)
        ++m_saveGeneration;
    h.wordGroupActive = false;
    h.groupOpenPending = false;
    h.lastTypedChar = 0;
}

void zvDocument::GroupTypedChar(wxView* view, int32_t c)
{
    if (!UndoSetting(&zvConfig::m_GroupedUndo))
        return;
    UndoHistory& h = m_undo;
    auto isWord = [](int32_t ch) { return ch > 127 || ch == '_' || std::iswalnum(wint_t(ch)); };
    auto openGroup = [&]() {
        zvView* v = dynamic_cast<zvView*>(view);
        const int64_t at = v ? v->GetCaretPosition(0) : 0;
        RecordUndoEntry(view, UNDO_GROUP_OPEN, at, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
        h.wordGroupActive = true;
        h.lastTypedChar = c;
    };
    if (std::iswcntrl(wint_t(c))) {
        CloseGroups(view);
        return;
    }
    if (h.wordGroupActive) {
        if (isWord(h.lastTypedChar)) {
            if (std::iswspace(wint_t(c)))
                h.lastTypedChar = c;
        } else if (isWord(c)) {
            CloseGroups(view);
            openGroup();
        }
        return;
    }
    if (isWord(c) || std::iswspace(wint_t(c)))
        openGroup();
    else
        CloseGroups(view);
}

UndoMark zvDocument::GetUndoMark() const
{
    UndoMark mark;
    mark.position = m_undo.undoPosition;
    mark.layoutGeneration = m_undo.layoutGeneration;
    mark.groupOpen = m_undo.groupOpen;
    mark.groupDepth = m_undo.groupDepth;
    return mark;
}

bool zvDocument::DropUndoSince(const UndoMark& mark)
{
    UndoHistory& h = m_undo;
    if (h.layoutGeneration != mark.layoutGeneration || h.trimLocked || mark.position > h.undoEnd) {
        LogStream("zvUndo", __LINE__, true) << "a failed change could not be taken back alone; undo is reset"
                                            << std::endl;
        ResetUndo(false);
        return false;
    }
    if (h.undoEnd > mark.position)
        TrimUndoTo(mark.position);
    h.groupOpen = mark.groupOpen;
    h.groupDepth = mark.groupDepth;
    h.wordGroupActive = false;
    h.lastTypedChar = 0;
    return true;
}

void zvDocument::ResetUndo(bool full)
{
    UndoHistory& h = m_undo;
    ++h.layoutGeneration;
    h.groupOpen = false;
    h.wordGroupActive = false;
    h.groupOpenPending = false;
    h.groupDepth = 0;
    h.lastTypedChar = 0;
    h.undoEnd = 0;
    h.undoPosition = 0;
    h.trimPending = false;
    h.trimLocked = false;
    h.insertedTop = 0;
    h.removedTop = 0;
    h.lineChangeTop = 0;
    // A batch still being recorded keeps its spill file: it is not in the
    // history yet (a new entry after an undo of everything resets first).
    h.spillFiles.ClearExcept(h.batchBuffer.SpillId());
    try {
        std::vector<uint32_t>(20).swap(h.insertedTexts);
        std::vector<uint32_t>(20).swap(h.removedTexts);
        std::vector<uint8_t>(1).swap(h.undoBuffer);
        std::vector<LCIChangeItem>().swap(h.lineChangeItems);
    } catch (const std::bad_alloc& e) {
        LogStream("zvUndo", __LINE__, true) << e.what() << std::endl;
        throw;
    }
    h.savePoint = IsModified() ? -1 : 0;
    if (full) {
        m_saveGeneration = 0;
        LCIDocument::Reset();
    }
}

void zvDocument::SetSavePoint() { m_undo.savePoint = m_undo.undoPosition; }

// Removes the spill files of the entries in [from, to) whose removed items
// start at word `cursor` of the removed stack.
void zvDocument::DropSpillFiles(int64_t from, int64_t to, int64_t cursor)
{
    UndoHistory& h = m_undo;
    for (int64_t p = from; p < to;) {
        const UndoEntryHeader e = ReadUndoHeader(p);
        if (e.length <= 0)
            break;
        if (e.removedSize > 0) {
            if ((e.flags & UNDO_FLAG_REMOVED_SPILLED) && cursor + 2 <= int64_t(h.removedTexts.size()))
                h.spillFiles.Remove(uint64_t(h.removedTexts[size_t(cursor)]) |
                                    uint64_t(h.removedTexts[size_t(cursor + 1)]) << 32);
            cursor += int64_t(e.removedSize) + 1;
        }
        p += e.length;
    }
}

namespace {

// Removes the spill files of the batch entries in [from, to) whose inserted
// items start at word `cursor` of the inserted stack.
void DropBatchSpillFiles(UndoHistory& h, int64_t from, int64_t to, int64_t cursor)
{
    for (int64_t p = from; p + kHeader <= to;) {
        UndoEntryHeader e;
        std::memcpy(&e, h.undoBuffer.data() + p, sizeof e);
        if (e.length <= 0)
            break;
        if (e.insertedSize > 0) {
            if (e.type == UNDO_BATCH && (e.flags & UNDO_FLAG_BATCH_SPILLED) &&
                cursor + 2 <= int64_t(h.insertedTexts.size()))
                h.spillFiles.Remove(uint64_t(h.insertedTexts[size_t(cursor)]) |
                                    uint64_t(h.insertedTexts[size_t(cursor + 1)]) << 32);
            cursor += int64_t(e.insertedSize) + 1;
        }
        p += e.length;
    }
}

} // namespace

void zvDocument::ShrinkUndoStacks()
{
    UndoHistory& h = m_undo;
    try {
        if (int64_t(h.insertedTexts.size()) > h.insertedTop + kStackSlack) {
            h.insertedTexts.resize(size_t(h.insertedTop + kStackSlack));
            h.insertedTexts.shrink_to_fit();
        }
        if (int64_t(h.removedTexts.size()) > h.removedTop + kStackSlack) {
            h.removedTexts.resize(size_t(h.removedTop + kStackSlack));
            h.removedTexts.shrink_to_fit();
        }
    } catch (const std::bad_alloc&) {
        // Keeping the larger stacks is harmless.
    }
}

void zvDocument::TrimUndoTo(int64_t offset)
{
    UndoHistory& h = m_undo;
    if (h.trimLocked) {
        h.trimPending = true;
        return;
    }
    if (h.undoEnd == 0)
        return;
    if (offset <= 0) {
        ResetUndo(false);
        return;
    }
    // Entries before the position own items below the tops: take them off.
    for (int64_t p = h.undoEnd; p > offset;) {
        const int32_t back = ReadUndoBackLink(p);
        if (back <= 0 || back > p)
            break;
        p -= back;
        if (p < h.undoPosition) {
            const UndoEntryHeader e = ReadUndoHeader(p);
            if (e.insertedSize > 0)
                h.insertedTop -= int64_t(e.insertedSize) + 1;
            if (e.removedSize > 0)
                h.removedTop -= int64_t(e.removedSize) + 1;
            if (e.ownsLineChange && h.lineChangeTop > 0)
                --h.lineChangeTop;
        }
    }
    DropSpillFiles(offset, h.undoEnd, h.removedTop);
    DropBatchSpillFiles(h, offset, h.undoEnd, h.insertedTop);
    h.undoEnd = offset;
    h.undoPosition = offset;
    if (h.savePoint > offset)
        h.savePoint = -1;
    ShrinkUndoStacks();
}

void zvDocument::DropOldestUndoEntries()
{
    UndoHistory& h = m_undo;
    int64_t keep = 0;
    for (int64_t p = 0; p < h.undoEnd;) {
        const UndoEntryHeader e = ReadUndoHeader(p);
        if (e.length <= 0)
            break;
        if (p <= kDropBelow)
            keep = p;
        p += e.length;
    }
    if (keep <= 0)
        return;
    ++h.layoutGeneration;
    int64_t removedWords = 0, insertedWords = 0, lineItems = 0;
    for (int64_t p = 0; p < keep;) {
        const UndoEntryHeader e = ReadUndoHeader(p);
        if (e.removedSize > 0)
            removedWords += int64_t(e.removedSize) + 1;
        if (e.insertedSize > 0)
            insertedWords += int64_t(e.insertedSize) + 1;
        if (e.ownsLineChange)
            ++lineItems;
        p += e.length;
    }
    DropSpillFiles(0, keep, 0);
    DropBatchSpillFiles(h, 0, keep, 0);
    const int64_t moved = h.undoEnd - keep;
    std::memmove(h.undoBuffer.data(), h.undoBuffer.data() + keep, size_t(moved + kHeader));
    const int32_t zero = 0;
    std::memcpy(h.undoBuffer.data() + 16, &zero, 4);
    h.undoEnd = moved;
    h.undoPosition = moved;
    removedWords = std::min(removedWords, h.removedTop);
    insertedWords = std::min(insertedWords, h.insertedTop);
    h.removedTexts.erase(h.removedTexts.begin(), h.removedTexts.begin() + removedWords);
    h.insertedTexts.erase(h.insertedTexts.begin(), h.insertedTexts.begin() + insertedWords);
    h.removedTop -= removedWords;
    h.insertedTop -= insertedWords;
    // The dropped entries' line-change items go too, so that they do not
    // pile up for the life of the document.
    lineItems = std::min<int64_t>(lineItems, h.lineChangeTop);
    h.lineChangeItems.erase(h.lineChangeItems.begin(), h.lineChangeItems.begin() + lineItems);
    h.lineChangeTop -= lineItems;
    h.savePoint = -1;
    ShrinkUndoStacks();
}
