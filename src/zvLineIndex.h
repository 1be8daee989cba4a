// Sampled line index of a working file: the byte offset of every step-th
// line start, so that lines and offsets convert without a full scan; and the
// scanner that finds line ends in the raw bytes of any encoding, shared by
// the document and the background builder of the index.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <vector>

struct LineIndex {
    wxString path;
    int64_t indexedLength = 0;
    int64_t lineCount = 0;
    int64_t step = 1;
    std::vector<int64_t> offsets;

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
