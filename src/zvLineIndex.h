// Sampled line index of a working file: the byte offset of every step-th
// line start, so that lines and offsets convert without a full scan; and the
// scanner that finds line ends in the raw bytes of any encoding, shared by
// the document and the background builder of the index.
#pragma once

#include <wx/string.h>

#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// Line numbers start at 0 with the line that begins at the start offset (the
// byte-order mark's size); lineCount is the number of line ends, so the text
// behind the last line end, if any, is line lineCount.
struct LineIndex {
    wxString path;
    int64_t indexedLength = 0;
    int64_t lineCount = 0;
    int64_t step = 1;
    std::vector<int64_t> offsets;
    // Where the text behind the last line end starts (indexedLength when the
    // file ends with a line end); -1 when not known.
    int64_t tail = -1;
    // A background build's stamp: the document's edit generation when it
    // asked, and the working file's modification time (ns) when the scan
    // began. A result whose stamp no longer matches is not applied.
    uint64_t generation = 0;
    int64_t modifiedNs = -1;

    bool IsValid() const { return !offsets.empty() && lineCount != 0 && step != 0; }
    // No offsets, no lines, step 1; the path stays.
    void Clear()
    {
        offsets.clear();
        lineCount = 0;
        step = 1;
    }
};

// Most samples an index keeps (16 MiB of offsets); past it the step grows
// tenfold and every tenth sample stays.
constexpr int64_t kLineIndexCapacity = 2097152;
// Bytes read at a time by the line scans; a multiple of every code-unit
// width, so that blocks read from a unit boundary end on one.
constexpr size_t kLineScanBlock = 1048576;

// Finds one line-end character (LF, or CR for CR-terminated files) in raw
// bytes of an encoding. Only whole code units aligned to the start of the
// buffer count: in UTF-16 and UTF-32 of either byte order the bytes of other
// characters (such as 0A 4E of U+4E0A in UTF-16 LE) never match.
class LineEndScanner {
public:
    // The character is 13 (CR) or 10 (LF); kinds 5 to 8 compare 2- or 4-byte
    // units in their byte order; every other encoding compares single bytes,
    // the character's byte in that code page.
    LineEndScanner(int32_t encoding, wchar_t lineEnd);

    // Scanner of a document's line ends: CR for terminator kind 2, else LF.
    static LineEndScanner ForTerminator(int32_t encoding, int32_t terminatorKind)
    {
        return LineEndScanner(encoding, terminatorKind == 2 ? L'\r' : L'\n');
    }

    int Width() const { return m_width; }
    // The line-end unit itself, Width() bytes.
    const char* Unit() const { return reinterpret_cast<const char*>(m_unit); }

    // Index of the first byte of the first line-end unit in [data, data + n),
    // or n when there is none. A partial unit at the end never matches.
    size_t Find(const char* data, size_t n) const;
    // Number of line-end units in [data, data + n).
    int64_t Count(const char* data, size_t n) const;
    // Whether the unit starting at data (Width() bytes) is a line end.
    bool IsLineEnd(const char* data) const;

private:
    int m_width = 1;
    int m_keyIndex = 0;  // the one byte of the unit that memchr looks for
    unsigned char m_unit[4] = {10, 0, 0, 0};
};

// Reads up to size bytes at offset, retrying short reads; fewer only at the
// end of the file, -1 on an error.
ssize_t ReadLineBlock(int fd, char* buffer, size_t size, int64_t offset);

// What a line-index scan may be told and may tell while it runs.
struct LineScanControl {
    // Set from another thread to end the scan; looked at once per block.
    const std::atomic<bool>* stop = nullptr;
    // Called after each block with the bytes scanned so far and the total.
    std::function<void(int64_t scanned, int64_t total)> progress;
    // Source unit of the log records (allocation and read failures).
    const char* logUnit = "zvLineIndex";
};

enum class LineScanResult { Done, Stopped, ReadFailed, NoMemory };

// The one scan that builds a line index, for the document and for the
// background parser alike. Reads the file `fd` of `length` bytes in blocks
// of kLineScanBlock and records the start of every step-th line, counting
// only line ends of `scanner` (whole code units aligned to the start).
// When `index` is valid and its first sample lies below `start`, the scan
// resumes at the last sample below start with the index's step; otherwise it
// starts afresh at `start` (rounded up to the unit width) as line 0, step 1.
// At most `capacity` samples are kept: when one more is due, the step grows
// tenfold and every tenth sample stays. Done fills indexedLength,
// lineCount, step, offsets and tail. Stopped and ReadFailed leave the index
// empty (Clear); NoMemory leaves it as it was.
LineScanResult ScanLineIndex(int fd, int64_t length, const LineEndScanner& scanner, int64_t start,
                             int64_t capacity, LineIndex& index, const LineScanControl& control = {});

// What the content parser is asked to index: a copy of what it needs from
// the document, so that it never reaches into the document from its thread.
struct ContentParseRequest {
    int32_t bomSize = 0;       // the start offset: line 0 begins here
    wxString path;             // the working file
    int32_t terminator = 4;    // 0 CR LF, 1 LF, 2 CR (4: not set, LF)
    int32_t encoding = 0;      // the document's encoding kind
    int32_t language = -1;     // carried, not used by the scan
    // The document's edit generation when it asked (see LineIndex).
    uint64_t generation = 0;
};
