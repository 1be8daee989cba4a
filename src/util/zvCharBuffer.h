// A small C-style layer for raw text passed between the Git code, file
// readers and the code-page conversions: growable byte and wide buffers, a
// multi-line wide store, bounded copies, and NUL-terminated wide copies.
//
// Bounded copies never write past the destination: at most size - 1
// characters (from the start position) and a terminating zero. In
// multi-line mode NUL characters are copied like others until a line end
// has been copied; after that they end the copy (bytes: two in a row, wide:
// the first), so NUL-separated lines pass while a text ending in NUL stops.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <cstdio>

namespace qrl_util {

// ---- bounded copies: 0 on success, -1 refused ---------------------------------
// Refused for a null destination or source, a size of 0 or less, a start
// outside the destination, or a count that does not fit below the room left.
// A count of 0 fills the destination (from start) with NUL.
int CopyTextA(char* dst, int64_t dstSize, const char* src, int64_t srcLen, bool multiLine,
              int64_t* copied = nullptr, bool keepNul = false);
int CopyTextAtA(char* dst, int64_t dstSize, int64_t start, const char* src, int64_t count,
                bool multiLine, int64_t* copied = nullptr);
int CopyText(wchar_t* dst, int64_t dstSize, const wchar_t* src, int64_t srcLen, bool multiLine,
             int64_t* copied = nullptr);
int CopyTextAt(wchar_t* dst, int64_t dstSize, int64_t start, const wchar_t* src, int64_t count,
               bool multiLine, int64_t* copied = nullptr);

// Growable byte buffer: a malloc'ed block of capacity + 1 bytes (the extra
// one for a terminating NUL), length valid bytes.
class CharBuffer {
public:
    CharBuffer() { Init(); }
    ~CharBuffer() { Reset(); }
    CharBuffer(const CharBuffer&) = delete;
    CharBuffer& operator=(const CharBuffer&) = delete;

    void Init();
    // Releases the block and forgets it (a kept pointer to freed memory
    // would be used again by every later call).
    void Free() { Reset(); }
    void Reset();
    char* Detach();  // the caller frees the block
    char* Data() const { return m_data; }
    uint32_t Length() const { return m_length; }
    uint32_t Capacity() const { return m_capacity; }
    void SetLength(uint32_t n);
    // Grows to n + n/10 when below n; the length becomes 0; zero fills the
    // whole block. False when memory runs out (the buffer stays as it was).
    bool Reserve(uint32_t n, bool zero = false);
    void ZeroFill();
    // Trailing CR and LF become NUL and leave the length; NULs among them
    // are passed over.
    void TrimLineEnds();
    bool Assign(const char* src, uint32_t n, bool terminate = true, bool keepNul = false);
    // False when length + n would not stay below the capacity.
    bool Append(const char* src, uint32_t n, bool terminate = true);
    void SetAt(char c, uint32_t pos);
    // Writes up to n bytes from pos on while pos is below the capacity,
    // advancing pos; the length stays.
    void WriteAt(const char* src, uint32_t n, uint32_t& pos);
    char At(uint32_t pos) const;
    // Reads n bytes (at most the capacity) at the file's position, or from
    // its start when rewind is set (seeking back to the start afterwards).
    bool ReadFrom(FILE* file, uint32_t n, bool rewind);

private:
    char* m_data;
    uint32_t m_capacity;
    uint32_t m_length;
};

// Growable wide buffer: the same with exact growth.
class WideBuffer {
public:
    WideBuffer() { Init(); }
    ~WideBuffer() { Reset(); }
    WideBuffer(const WideBuffer&) = delete;
    WideBuffer& operator=(const WideBuffer&) = delete;

    void Init();
    void Free() { Reset(); }
    void Reset();
    wchar_t* Detach();  // the caller frees the block
    wchar_t* Data() const { return m_data; }
    uint32_t Length() const { return m_length; }
    uint32_t Capacity() const { return m_capacity; }
    void SetLength(uint32_t n);
    bool Reserve(uint32_t n, bool zero = false);
    void ZeroFill();
    void TrimLineEnds();
    bool Assign(const wchar_t* src, uint32_t n, bool terminate = true);
    bool Append(const wchar_t* src, uint32_t n, bool terminate = true);
    // Decodes n UTF-8 bytes and appends the text up to its first NUL.
    bool AppendBytes(const char* src, uint32_t n, bool terminate = true);

private:
    wchar_t* m_data;
    uint32_t m_capacity;
    uint32_t m_length;
};

// Multi-line wide store: a zeroed block of capacity + 2 characters.
class WideTextStore {
public:
    WideTextStore() = default;
    ~WideTextStore() { delete[] m_start; }
    WideTextStore(const WideTextStore&) = delete;
    WideTextStore& operator=(const WideTextStore&) = delete;

    void Reset(int32_t capacity);
    // Replaces the content with at most n values (fewer than the capacity);
    // after a line end a NUL value ends them. 0, or -1 refused.
    int Assign(const wchar_t* values, int32_t n);
    // Adds values after the stored ones, up to capacity - 1 in all.
    int Append(const wchar_t* values, int32_t n);
    const wchar_t* Data() const { return m_start; }
    int32_t Count() const { return m_count; }
    int32_t Capacity() const { return m_capacity; }

private:
    int Store(const wchar_t* values, int32_t n, bool lineEndSeen);

    wchar_t* m_start = nullptr;
    wchar_t* m_cursor = nullptr;
    int32_t m_capacity = 0;
    int32_t m_count = 0;
};

// ---- NUL-terminated wide copies; each releases the destination's old block
// first (ConcatAlloc and DupBufferText: calloc/free; the rest new[]/delete[])
// a, b and c joined (null ones skipped); all null gives a lone NUL; a total of
// 0 without allowEmpty leaves null.
void ConcatAlloc(wchar_t** dst, const wchar_t* a, const wchar_t* b, const wchar_t* c, bool allowEmpty);
void DupBufferText(wchar_t** dst, const WideBuffer& buffer, bool allowEmpty);
void DupString(wchar_t** dst, const wxString& text, bool allowEmpty);
// A null source gives a lone NUL.
void DupWide(wchar_t** dst, const wchar_t* text, bool allowEmpty);
// Ends in two NULs; a null or empty source leaves the destination as it is.
void DupWideDoubleNul(wchar_t** dst, const wchar_t* text);
// The old text followed by the addition, in a new block; null adds nothing.
void AppendAlloc(wchar_t** dst, const wchar_t* addition);

// A byte array from new[] with its size and capacity.
struct ByteArray {
    uint8_t* data = nullptr;
    uint32_t size = 0;
    uint32_t capacity = 0;
};
// Releases the data and zeroes the fields; null is ignored.
void FreeByteArray(ByteArray* array);

}  // namespace qrl_util
