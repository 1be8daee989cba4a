// The document's access to the text of its working file: bounded segments,
// single characters, raw bytes, searches, and the whole-file line-terminator
// operations.
#include "zvDoc.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "Generated/zvConfig.h"
#include "common/Log.h"
#include "common/SafeFile.h"
#include "util/zvCodePages.h"
#include "util/zvConverter.h"

namespace {

constexpr size_t kBlock = 1048576;  // a multiple of every code-unit width

std::string ToPath(const wxString& path) { return std::string(path.fn_str()); }

// The converted text of a working file: written into a sibling temporary
// file that replaces the working file. Where a rename would break the file's
// identity (more than one hard link) or the folder takes no new files, the
// text goes to the private temporary folder first and is copied back in
// place after the space is reserved.
class RewrittenFile {
public:
    explicit RewrittenFile(zvFile& file) : m_file(file) {}

    bool Open()
    {
        const std::string path = ToPath(m_file.GetPath());
        struct stat st;
        if (fstat(m_file.Handle().fd(), &st) != 0)
            return Fail("cannot read the working file's status");
        const wxString folder = wxFileName(m_file.GetPath()).GetPath();
        m_inPlace = st.st_nlink > 1 || access(folder.empty() ? "." : ToPath(folder).c_str(), W_OK) != 0;
        if (m_inPlace) {
            static std::atomic<unsigned> counter{0};
            const wxString temp = zvConfig::GetTempDir(true) +
                                  wxString::Format("zvx-eol-%d-%u", int(getpid()), counter.fetch_add(1));
            m_writer.reset(new qrl_util::SafeFileWriter(ToPath(temp), 0600));
            m_tempPath = ToPath(temp);
        } else {
            m_writer.reset(new qrl_util::SafeFileWriter(path, 0600));
        }
        if (!m_writer->Open())
            return Fail(m_writer->Error());
        m_buffer.reserve(kBlock);
        return true;
    }

    bool Write(const char* data, size_t size)
    {
        if (m_failed)
            return false;
        if (m_buffer.size() + size > kBlock && !Flush())
            return false;
        if (size >= kBlock) {
            m_written += static_cast<int64_t>(size);
            return m_writer->Write(data, size) || Fail(m_writer->Error());
        }
        m_buffer.insert(m_buffer.end(), data, data + size);
        return true;
    }

    // Puts the new text in place of the working file and reopens it.
    bool Finish()
    {
        if (!Flush())
            return false;
        if (!m_writer->Commit())
            return Fail(m_writer->Error());
        if (m_inPlace)
            return CopyBack();
        const wxString path = m_file.GetPath();
        m_file.Close();
        if (!m_file.Open(path.wc_str(), wxFile::read_write) && !m_file.Open(path.wc_str(), wxFile::read))
            return Fail("cannot reopen the working file");
        m_file.DropLengthCache();
        return true;
    }

    const std::string& Error() const { return m_error; }

private:
    bool Flush()
    {
        if (m_failed)
            return false;
        if (!m_buffer.empty()) {
            m_written += static_cast<int64_t>(m_buffer.size());
            if (!m_writer->Write(m_buffer.data(), m_buffer.size()))
                return Fail(m_writer->Error());
            m_buffer.clear();
        }
        return true;
    }

    bool CopyBack()
    {
        std::string error;
        const bool ok = qrl_util::CopyFileInPlace(m_tempPath, ToPath(m_file.GetPath()), &error);
        unlink(m_tempPath.c_str());
        m_file.DropLengthCache();
        return ok || Fail(error);
    }

    bool Fail(const std::string& what)
    {
        if (!m_failed)
            m_error = what;
        m_failed = true;
        return false;
    }

    zvFile& m_file;
    std::unique_ptr<qrl_util::SafeFileWriter> m_writer;
    std::vector<char> m_buffer;
    std::string m_tempPath;
    std::string m_error;
    int64_t m_written = 0;
    bool m_inPlace = false;
    bool m_failed = false;
};

// The byte form of one terminator kind in the file's encoding, built from
// the single CR and LF units.
std::string TerminatorBytes(const LineEndScanner& cr, const LineEndScanner& lf, int32_t kind)
{
    const size_t w = static_cast<size_t>(cr.Width());
    std::string bytes;
    if (kind == ZV_EOL_CRLF || kind == ZV_EOL_CR)
        bytes.append(cr.Unit(), w);
    if (kind != ZV_EOL_CR)
        bytes.append(lf.Unit(), w);
    return bytes;
}

}  // namespace

// ---- segments and bytes ----------------------------------------------------------

zvDocument::SegmentClamp zvDocument::ClampSegment(int64_t start, int64_t end)
{
    const int64_t length = m_file.IsOpened() ? m_file.GetLength() : -1;
    const int64_t width = std::max<int32_t>(1, GetEncodingMinCharSize(m_encoding));
    SegmentClamp clamp;
    clamp.size = std::min({end - start, kSegmentChars * width, std::min(end, length) - start});
    clamp.bytesLeft = length - start;
    return clamp;
}

bool zvDocument::ReadSegment(std::vector<wchar_t>& text, int64_t byteCount, int64_t* start, int64_t* end)
{
    if (!m_file.IsOpened())
        return false;
    return m_file.ReadSegment(text, byteCount, start, end);
}

int64_t zvDocument::AdvanceByChars(int64_t count, int64_t segmentStart, const std::vector<wchar_t>& text,
                                   int64_t hint)
{
    if (count <= 0)
        return segmentStart;
    return m_file.CharIndexToByteOffset(count, segmentStart, text, hint);
}

bool zvDocument::WriteText(const std::vector<wchar_t>& text, int64_t charCount, int64_t start, int64_t* end,
                           bool* touched)
{
    if (!m_file.IsOpened())
        return true;
    return m_file.WriteText(text, charCount, start, end, touched);
}

bool zvDocument::WriteAllText(const std::vector<wchar_t>& text, int64_t start, int64_t* end, bool* touched)
{
    return WriteText(text, static_cast<int64_t>(text.size()), start, end, touched);
}

wxFileOffset zvDocument::Seek(wxFileOffset offset, wxSeekMode mode)
{
    if (!m_file.IsOpened())
        return wxInvalidOffset;
    return m_file.Handle().Seek(offset, mode);
}

ssize_t zvDocument::ReadBytes(void* buffer, size_t size)
{
    if (!m_file.IsOpened())
        return -1;
    return m_file.Read(buffer, size);
}

bool zvDocument::ReadTextBytes(std::vector<char>& bytes, bool appendZeros, bool swap, int64_t maxBytes)
{
    if (m_encoding == 7 || m_encoding == 8 || !m_file.IsOpened())
        return false;
    const int64_t length = m_file.GetLength();
    if (length < 0)
        return false;
    const int64_t textLength = std::max<int64_t>(0, length - m_bomSize);
    if (maxBytes >= 0 && textLength > maxBytes)
        return false;
    std::vector<char> text;
    try {
        text.resize(static_cast<size_t>(textLength));
        text.reserve(static_cast<size_t>(textLength) + 2);
    } catch (const std::exception& e) {
        LogStream("zvDoc", __LINE__, true) << e.what();
        return false;
    }
    const int fd = m_file.Handle().fd();
    for (int64_t at = 0; at < textLength;) {
        const size_t want = static_cast<size_t>(std::min<int64_t>(kBlock, textLength - at));
        const ssize_t got = ReadLineBlock(fd, text.data() + at, want, m_bomSize + at);
        if (got < 0)
            return false;
        if (got == 0) {  // the file became shorter meanwhile
            text.resize(static_cast<size_t>(at));
            break;
        }
        at += got;
    }
    if (swap && m_encoding == 6)
        SwapBytePairs(text.data(), static_cast<int64_t>(text.size()));
    if (appendZeros)
        text.insert(text.end(), 2, '\0');
    bytes.swap(text);
    return true;
}

bool zvDocument::GetCharAt(int64_t offset, CharRecord* record)
{
    if (!m_file.IsOpened() || !record)
        return false;
    if (offset < m_bomSize || offset >= m_file.GetLength())
        return false;
    record->previous = record->start = record->end = offset;
    record->codePoint = 0;

    // Read enough bytes for the widest character and take the first one; its
    // end is where the second decoded character begins.
    std::vector<wchar_t> text;
    std::vector<int32_t> offsets;
    int64_t start = offset;
    int64_t end = offset;
    const int64_t widest = std::max<int32_t>(1, std::min<int32_t>(8, GetEncodingMaxCharSize(m_encoding)));
    if (!m_file.ReadSegment(text, widest, &start, &end, &offsets) || text.empty())
        return false;
    record->start = start;
    record->end = text.size() > 1 && offsets.size() > 1 ? start + offsets[1] : end;
    record->codePoint = static_cast<int32_t>(text[0]);

    if (offset <= m_bomSize || start <= m_bomSize) {
        record->previous = -1;
        return true;
    }
    const int32_t width = GetEncodingMinCharSize(m_encoding);
    if (m_encoding == 7 || m_encoding == 8) {
        record->previous = start - 4 >= m_bomSize ? start - 4 : -1;
    } else if (m_encoding == 5 || m_encoding == 6) {
        // one unit back, or two when that unit closes a surrogate pair
        int64_t previous = start - 2;
        unsigned char units[4] = {0, 0, 0, 0};
        if (previous - 2 >= m_bomSize && ReadLineBlock(m_file.Handle().fd(), reinterpret_cast<char*>(units), 4,
                                                 previous - 2) == 4) {
            const bool le = m_encoding == 5;
            const unsigned high = le ? units[0] | (units[1] << 8) : (units[0] << 8) | units[1];
            const unsigned low = le ? units[2] | (units[3] << 8) : (units[2] << 8) | units[3];
            if (low >= 0xDC00 && low <= 0xDFFF && high >= 0xD800 && high <= 0xDBFF)
                previous -= 2;
        }
        record->previous = previous;
    } else {
        // Step back byte by byte until alignment gives a start below ours.
        int64_t previous = start - 1;
        for (int64_t p = start - 1; p >= m_bomSize && p >= start - 8; --p) {
            int64_t aligned = p;
            m_file.AlignToCharBoundary(&aligned, true);
            if (aligned < start && aligned >= m_bomSize) {
                previous = aligned;
                break;
            }
        }
        record->previous = width > 0 ? previous : -1;
    }
    return true;
}

// ---- terminators ------------------------------------------------------------------

void zvDocument::GetLineTerminatorChars(std::vector<wchar_t>& buffer) const
{
    if (m_lineTerminator == ZV_EOL_CRLF)
        buffer.assign({L'\r', L'\n', 0});
    else if (m_lineTerminator == ZV_EOL_CR)
        buffer.assign({L'\r', 0});
    else
        buffer.assign({L'\n', 0});
}

void zvDocument::GetLineEndChar(std::vector<wchar_t>& buffer) const
{
    buffer.assign({m_lineTerminator == ZV_EOL_CR ? L'\r' : L'\n', 0});
}

wxString zvDocument::GetLineTerminatorString() const
{
    if (m_lineTerminator == ZV_EOL_CRLF)
        return "\r\n";
    return m_lineTerminator == ZV_EOL_CR ? "\r" : "\n";
}

int64_t zvDocument::CountLineEndChars(const wchar_t* text, int64_t length) const
{
    if (!text || length <= 0)
        return 0;
    const wchar_t end = m_lineTerminator == ZV_EOL_CR ? L'\r' : L'\n';
    return std::count(text, text + length, end);
}

int64_t zvDocument::CountLineTerminators(const char* bytes, int64_t length) const
{
    if (!bytes || length <= 0)
        return 0;
    return LineEndScanner::ForTerminator(m_encoding, m_lineTerminator).Count(bytes, static_cast<size_t>(length));
}

// One pass over the working file that rewrites its line ends into a new
// file. mode 0: every line end (CR LF, CR, LF) becomes `kind`; mode 1: every
// CR becomes CR LF; mode 2: every CR LF becomes CR. Nothing is written when
// no line end changes. Changes go to the recorder's open batch.
bool zvDocument::RewriteLineEnds(int mode, int32_t kind, Undoable* recorder, wxView* view, int64_t* changes)
{
    *changes = 0;
    if (!m_file.IsOpened())
        return false;
    const int64_t length = m_file.GetLength();
    if (length < 0)
        return false;
    const LineEndScanner cr(m_encoding, L'\r');
    const LineEndScanner lf(m_encoding, L'\n');
    const size_t w = static_cast<size_t>(cr.Width());
    const std::string crBytes(cr.Unit(), w);
    const std::string lfBytes(lf.Unit(), w);
    const std::string crlfBytes = crBytes + lfBytes;
    const std::string target = TerminatorBytes(cr, lf, kind);

    std::vector<char> block;
    try {
        block.resize(kBlock);
    } catch (const std::exception& e) {
        LogStream("zvDoc", __LINE__, true) << e.what();
        return false;
    }
    const int fd = m_file.Handle().fd();
    RewrittenFile out(m_file);
    bool started = false;
    bool recording = recorder != nullptr;
    int64_t copied = 0;  // original bytes before this offset are in the output
    bool pendingCR = false;
    int64_t pendingOffset = 0;

    // One line end at offset `at` of the original file, `original` its
    // bytes; the block holds the original bytes from blockStart on.
    auto handle = [&](int64_t at, const std::string& original, const char* blockData, int64_t blockStart) -> bool {
        std::string replacement = original;
        if (mode == 0)
            replacement = target;
        else if (mode == 1 && original == crBytes)
            replacement = crlfBytes;
        else if (mode == 1 && original == crlfBytes)
            replacement = crlfBytes + lfBytes;  // the CR is expanded, its LF stays
        else if (mode == 2 && original == crlfBytes)
            replacement = crBytes;
        const bool changed = replacement != original;
        if (!changed) {
            if (started && at < blockStart) {  // a CR held over from the previous block
                if (!out.Write(original.data(), original.size()))
                    return false;
                copied = at + static_cast<int64_t>(original.size());
            }
            return true;
        }
        if (!started) {
            if (!out.Open())
                return false;
            started = true;
            // the unchanged text before the first change
            std::vector<char> prefix(std::min<size_t>(kBlock, static_cast<size_t>(std::max<int64_t>(at, 1))));
            for (int64_t p = 0; p < at;) {
                const size_t want = static_cast<size_t>(std::min<int64_t>(prefix.size(), at - p));
                if (ReadLineBlock(fd, prefix.data(), want, p) != static_cast<ssize_t>(want) ||
                    !out.Write(prefix.data(), want))
                    return false;
                p += static_cast<int64_t>(want);
            }
            copied = at;
        } else if (at > copied) {
            if (!out.Write(blockData + (copied - blockStart), static_cast<size_t>(at - copied)))
                return false;
        }
        if (!out.Write(replacement.data(), replacement.size()))
            return false;
        copied = at + static_cast<int64_t>(original.size());
        ++*changes;
        if (recording)
            recording = recorder->RecordChange(view, at, static_cast<int64_t>(original.size()),
                                               static_cast<int64_t>(replacement.size()), original.data(),
                                               replacement.data(), false, nullptr);
        return true;
    };

    int64_t blockStart = 0;
    bool ok = true;
    while (ok && blockStart < length) {
        const size_t want = static_cast<size_t>(std::min<int64_t>(kBlock, length - blockStart));
        const ssize_t got = ReadLineBlock(fd, block.data(), want, blockStart);
        if (got != static_cast<ssize_t>(want)) {
            LogStream("zvDoc", __LINE__) << "line ends: read failed at " << blockStart;
            ok = false;
            break;
        }
        const size_t n = want;
        const size_t usable = n - n % w;
        const bool last = blockStart + static_cast<int64_t>(n) >= length;
        const char* data = block.data();
        size_t i = 0;
        if (pendingCR) {
            pendingCR = false;
            if (usable >= w && lf.IsLineEnd(data)) {
                ok = handle(pendingOffset, crlfBytes, data, blockStart);
                i = w;
            } else {
                ok = handle(pendingOffset, crBytes, data, blockStart);
            }
        }
        // next CR and next LF in the block, found lazily
        size_t nextCR = i + cr.Find(data + i, usable - i);
        size_t nextLF = i + lf.Find(data + i, usable - i);
        while (ok) {
            if (nextCR < i)
                nextCR = i + cr.Find(data + i, usable - i);
            if (nextLF < i)
                nextLF = i + lf.Find(data + i, usable - i);
            const size_t p = std::min(nextCR, nextLF);
            if (p >= usable)
                break;
            const int64_t at = blockStart + static_cast<int64_t>(p);
            if (p == nextLF) {
                ok = handle(at, lfBytes, data, blockStart);
                i = p + w;
            } else if (p + w < usable) {
                if (nextLF == p + w) {
                    ok = handle(at, crlfBytes, data, blockStart);
                    i = p + 2 * w;
                } else {
                    ok = handle(at, crBytes, data, blockStart);
                    i = p + w;
                }
            } else if (last) {
                ok = handle(at, crBytes, data, blockStart);
                i = p + w;
            } else {
                pendingCR = true;  // decided by the next block's first unit
                pendingOffset = at;
                i = p + w;
            }
        }
        if (ok && started) {
            const int64_t upTo = pendingCR ? pendingOffset : blockStart + static_cast<int64_t>(n);
            if (upTo > copied) {
                ok = out.Write(data + (copied - blockStart), static_cast<size_t>(upTo - copied));
                copied = upTo;
            }
        }
        blockStart += static_cast<int64_t>(n);
    }
    if (ok && pendingCR)  // only when the file ended right behind it
        ok = handle(pendingOffset, crBytes, block.data(), blockStart);
    if (!ok) {
        if (!out.Error().empty())
            LogStream("zvDoc", __LINE__, true) << "line ends: " << out.Error();
        return false;
    }
    if (!started)
        return true;
    if (!out.Finish()) {
        LogStream("zvDoc", __LINE__, true) << "line ends: " << out.Error();
        // In place: the working file may be partly rewritten; it is still
        // consistent only when the copy back never began.
        return false;
    }
    ResetLineIndex();
    return true;
}

bool zvDocument::ConvertLineTerminators(wxView* view, int32_t kind, bool recordUndo)
{
    if (!m_file.IsOpened())
        return false;
    if (!WritePendingPaneEdits(zvViewPane()))
        return false;
    Undoable* recorder = recordUndo ? static_cast<Undoable*>(this) : nullptr;
    if (recorder) {
        recorder->AddStep(view, 6, 0, 0, 0, -1, -1, 0, 0);
        recorder->BatchChanges(view, 0, true, -1, 0, 0);
    }
    int64_t changes = 0;
    const bool ok = RewriteLineEnds(0, kind == ZV_EOL_CRLF || kind == ZV_EOL_CR ? kind : ZV_EOL_LF, recorder,
                                    view, &changes);
    if (recorder) {
        if (ok)
            recorder->BatchChanges(view, 0, false, -1, 0, 1);
        else
            recorder->DiscardBatch(false);
        recorder->AddStep(view, 7, 0, 0, 0, -1, -1, 0, 0);
    }
    if (!ok) {
        ShowError(_("The line terminators could not be converted."), false);
        return false;
    }
    if (kind == ZV_EOL_CRLF || kind == ZV_EOL_LF || kind == ZV_EOL_CR)
        m_lineTerminator = kind;
    return true;
}

bool zvDocument::ExpandCRToCRLF()
{
    if (m_lineTerminator != ZV_EOL_CR || !m_file.IsOpened())
        return false;
    if (zvView* first = GetFirstView())
        for (int pane : first->GetPaneIndices())
            if (first->HasSelectionForPane(pane))
                return false;
    int64_t changes = 0;
    return RewriteLineEnds(1, ZV_EOL_CRLF, nullptr, nullptr, &changes);
}

bool zvDocument::CollapseCRLFToCR()
{
    zvView* first = GetFirstView();
    if (!first || m_lineTerminator != ZV_EOL_CR || !m_file.IsOpened())
        return false;
    for (int pane : first->GetPaneIndices())
        if (first->HasSelectionForPane(pane))
            return false;
    int64_t changes = 0;
    return RewriteLineEnds(2, ZV_EOL_CR, nullptr, nullptr, &changes);
}

// Whether the file ends in the document's terminator; `terminator` receives
// its bytes. False also when the text is shorter than the terminator.
bool zvDocument::EndsWithTerminator(std::string* terminator)
{
    const LineEndScanner cr(m_encoding, L'\r');
    const LineEndScanner lf(m_encoding, L'\n');
    *terminator = TerminatorBytes(cr, lf, m_lineTerminator);
    const int64_t length = m_file.GetLength();
    const int64_t size = static_cast<int64_t>(terminator->size());
    if (length - m_bomSize < size)
        return false;
    std::string tail(static_cast<size_t>(size), '\0');
    if (ReadLineBlock(m_file.Handle().fd(), &tail[0], tail.size(), length - size) != size)
        return false;
    return tail == *terminator;
}

bool zvDocument::AnyPaneHasSelection() const
{
    for (const zvViewPane& pane : GetPaneList())
        if (pane.view->HasSelectionForPane(pane.pane))
            return true;
    return false;
}

bool zvDocument::RemoveTrailingTerminator()
{
    if (!m_file.IsOpened() || AnyPaneHasSelection())
        return false;
    std::string terminator;
    if (!EndsWithTerminator(&terminator))
        return false;
    const int64_t length = m_file.GetLength();
    if (!m_file.Truncate(length - static_cast<int64_t>(terminator.size())))
        return false;
    ResetLineIndex();
    return true;
}

bool zvDocument::EnsureTrailingTerminator()
{
    if (!m_file.IsOpened() || AnyPaneHasSelection())
        return false;
    std::string terminator;
    if (EndsWithTerminator(&terminator))
        return false;
    const int64_t length = m_file.GetLength();
    if (length - m_bomSize < static_cast<int64_t>(terminator.size()))  // too short to end in one
        return false;
    // Appended as bytes: the text before it is not re-encoded.
    if (m_file.Handle().Seek(length) != length ||
        m_file.Write(terminator.data(), terminator.size()) != terminator.size())
        return false;
    ResetLineIndex();
    return true;
}

// ---- searches ------------------------------------------------------------------------

int64_t zvDocument::FindForward(int64_t start, int64_t endLimit, int64_t maxCount, wchar_t* outBuffer,
                                int32_t outSize, int64_t columnStart, int64_t columnEnd,
                                const std::vector<int64_t>& tabStops, bool firstOnly, int64_t scopeStart,
                                bool expand, FindOptions& options, Abortable* abortable, Findable* receiver)
{
    if (!m_file.IsOpened())
        return -1;
    return m_file.FindForward(start, endLimit, maxCount, outBuffer, outSize, columnStart, columnEnd, tabStops,
                              firstOnly, scopeStart, expand, options, abortable, receiver);
}

int64_t zvDocument::FindBackward(int64_t start, int64_t lowerLimit, wchar_t* outBuffer, int32_t outSize,
                                 int64_t maxCount, bool firstOnly, bool expand, FindOptions& options)
{
    if (!m_file.IsOpened())
        return -1;
    return m_file.FindBackward(start, lowerLimit, outBuffer, outSize, maxCount, firstOnly, expand, options);
}
