#include "util/zvCharBuffer.h"

#include "util/zvConverter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <vector>

namespace qrl_util {

namespace {

// The one body of the four bounded copies. nulRun is the number of NULs in a
// row that end a multi-line copy after a line end (0: none ends it).
template <typename Ch>
int CopyBounded(Ch* dst, int64_t dstSize, int64_t start, const Ch* src, int64_t count,
                bool multiLine, int64_t* copied, int nulRun)
{
    if (copied)
        *copied = 0;
    if (!dst || dstSize <= 0 || !src || start < 0 || start >= dstSize || count < 0 ||
        count >= dstSize - start)
        return -1;
    Ch* out = dst + start;
    if (count == 0) {
        std::fill(out, dst + dstSize, Ch(0));
        return 0;
    }
    int64_t i = 0;
    if (!multiLine) {
        while (i < count) {
            const Ch c = src[i];
            out[i++] = c;
            if (c == 0)
                break;
        }
    } else {
        bool lineEnd = false;
        int nuls = 0;
        while (i < count) {
            const Ch c = src[i];
            out[i++] = c;
            if (c == Ch('\r') || c == Ch('\n'))
                lineEnd = true;
            nuls = c == 0 ? nuls + 1 : 0;
            if (lineEnd && nulRun > 0 && nuls >= nulRun)
                break;
        }
    }
    out[i] = 0;  // i <= count < dstSize - start
    if (copied)
        *copied = i;
    return 0;
}

template <typename Ch>
void TrimLineEndsImpl(Ch* data, uint32_t& length)
{
    if (!data)
        return;
    for (int64_t i = length; i >= 0; --i) {
        const Ch c = data[i];
        if (c == 0)
            continue;
        if (c != Ch('\r') && c != Ch('\n'))
            break;
        data[i] = 0;
        if (length > 0)
            --length;
    }
}

}  // namespace

int CopyTextA(char* dst, int64_t dstSize, const char* src, int64_t srcLen, bool multiLine,
              int64_t* copied, bool keepNul)
{
    return CopyBounded(dst, dstSize, 0, src, srcLen, multiLine, copied, keepNul ? 0 : 2);
}

int CopyTextAtA(char* dst, int64_t dstSize, int64_t start, const char* src, int64_t count,
                bool multiLine, int64_t* copied)
{
    return CopyBounded(dst, dstSize, start, src, count, multiLine, copied, 2);
}

int CopyText(wchar_t* dst, int64_t dstSize, const wchar_t* src, int64_t srcLen, bool multiLine,
             int64_t* copied)
{
    return CopyBounded(dst, dstSize, 0, src, srcLen, multiLine, copied, 1);
}

int CopyTextAt(wchar_t* dst, int64_t dstSize, int64_t start, const wchar_t* src, int64_t count,
               bool multiLine, int64_t* copied)
{
    return CopyBounded(dst, dstSize, start, src, count, multiLine, copied, 1);
}

// ---- CharBuffer ------------------------------------------------------------------

void CharBuffer::Init()
{
    m_data = nullptr;
    m_capacity = 0;
    m_length = 0;
}

void CharBuffer::Reset()
{
    std::free(m_data);
    Init();
}

char* CharBuffer::Detach()
{
    char* data = m_data;
    Init();
    return data;
}

void CharBuffer::SetLength(uint32_t n)
{
    if (n < m_capacity || n < m_length)
        m_length = n;
}

bool CharBuffer::Reserve(uint32_t n, bool zero)
{
    if (m_capacity < n) {
        if (m_data) {
            // a tenth more, so that a run of growing reservations is not
            // quadratic
            const uint64_t grown = std::min<uint64_t>(uint64_t(n) + n / 10, UINT32_MAX - 1);
            char* block = static_cast<char*>(std::realloc(m_data, grown + 1));
            if (!block)
                return false;
            m_data = block;
            m_capacity = static_cast<uint32_t>(grown);
        } else {
            if (n == UINT32_MAX)
                return false;
            m_data = static_cast<char*>(std::malloc(size_t(n) + 1));
            if (!m_data)
                return false;
            m_capacity = n;
        }
    } else if (!m_data) {
        m_data = static_cast<char*>(std::malloc(size_t(n) + 1));
        if (!m_data) {
            m_capacity = 0;
            return false;
        }
        m_capacity = n;
    }
    m_length = 0;
    if (zero)
        std::memset(m_data, 0, size_t(m_capacity) + 1);
    return true;
}

void CharBuffer::ZeroFill()
{
    if (m_data && m_capacity)
        std::memset(m_data, 0, m_capacity);
}

void CharBuffer::TrimLineEnds()
{
    TrimLineEndsImpl(m_data, m_length);
}

bool CharBuffer::Assign(const char* src, uint32_t n, bool terminate, bool keepNul)
{
    if (!m_data || (!src && n > 0))
        return false;
    n = std::min(n, m_capacity);
    if (src)
        CopyTextA(m_data, int64_t(m_capacity) + 1, src, n, true, nullptr, keepNul);
    if (terminate)
        m_data[n] = 0;
    m_length = n;
    return true;
}

bool CharBuffer::Append(const char* src, uint32_t n, bool terminate)
{
    n = std::min(n, m_capacity);
    if (!m_data || !src || uint64_t(m_length) + n >= m_capacity)
        return false;
    CopyTextAtA(m_data, int64_t(m_capacity) + 1, m_length, src, n, true);
    m_length += n;
    if (terminate)
        m_data[m_length] = 0;
    return true;
}

void CharBuffer::SetAt(char c, uint32_t pos)
{
    if (m_data && pos < m_capacity)
        m_data[pos] = c;
}

void CharBuffer::WriteAt(const char* src, uint32_t n, uint32_t& pos)
{
    if (!m_data || !src)
        return;
    for (uint32_t i = 0; i < n && pos < m_capacity; ++i)
        m_data[pos++] = src[i];
}

char CharBuffer::At(uint32_t pos) const
{
    if (!m_data)
        return 0;
    return pos < m_capacity ? m_data[pos] : m_data[m_capacity];
}

bool CharBuffer::ReadFrom(FILE* file, uint32_t n, bool rewind)
{
    if (!file || !m_data)
        return false;
    n = std::min(n, m_capacity);
    // the length counts the bytes really read, so a short or failed read
    // never passes old bytes off as file content
    if (!rewind) {
        const size_t got = std::fread(m_data, 1, n, file);
        m_length = static_cast<uint32_t>(got);
        return got == n;
    }
    if (fseeko(file, 0, SEEK_SET) != 0)
        return false;
    const size_t got = std::fread(m_data, 1, n, file);
    const bool back = fseeko(file, 0, SEEK_SET) == 0;
    if (back)
        m_length = static_cast<uint32_t>(got);
    return back && got == n;
}

// ---- WideBuffer ------------------------------------------------------------------

void WideBuffer::Init()
{
    m_data = nullptr;
    m_capacity = 0;
    m_length = 0;
}

void WideBuffer::Reset()
{
    std::free(m_data);
    Init();
}

wchar_t* WideBuffer::Detach()
{
    wchar_t* data = m_data;
    Init();
    return data;
}

void WideBuffer::SetLength(uint32_t n)
{
    if (n < m_capacity || n < m_length)
        m_length = n;
}

bool WideBuffer::Reserve(uint32_t n, bool zero)
{
    if (n >= (SIZE_MAX / sizeof(wchar_t)) - 1 || n == UINT32_MAX)
        return false;
    if (m_capacity < n || !m_data) {
        void* block = std::realloc(m_data, (size_t(n) + 1) * sizeof(wchar_t));
        if (!block)
            return false;
        m_data = static_cast<wchar_t*>(block);
        m_capacity = n;
    }
    m_length = 0;
    if (zero)
        std::fill(m_data, m_data + m_capacity + 1, L'\0');
    return true;
}

void WideBuffer::ZeroFill()
{
    if (m_data && m_capacity)
        std::fill(m_data, m_data + m_capacity, L'\0');
}

void WideBuffer::TrimLineEnds()
{
    TrimLineEndsImpl(m_data, m_length);
}

bool WideBuffer::Assign(const wchar_t* src, uint32_t n, bool terminate)
{
    if (!m_data || (!src && n > 0))
        return false;
    n = std::min(n, m_capacity);
    if (n)
        std::memcpy(m_data, src, n * sizeof(wchar_t));
    if (terminate)
        m_data[n] = 0;
    m_length = n;
    return true;
}

bool WideBuffer::Append(const wchar_t* src, uint32_t n, bool terminate)
{
    n = std::min(n, m_capacity);
    if (!m_data || !src || uint64_t(m_length) + n >= m_capacity)
        return false;
    CopyTextAt(m_data, int64_t(m_capacity) + 1, m_length, src, n, true);
    m_length += n;
    if (terminate)
        m_data[m_length] = 0;
    return true;
}

bool WideBuffer::AppendBytes(const char* src, uint32_t n, bool terminate)
{
    if (!src || n == 0)
        return false;
    std::vector<wchar_t> wide(size_t(n) + 1, L'\0');
    ConversionState status = 0;
    uint64_t consumed = 0, produced = 0;
    if (!CodePageToWide(status, 4, src, src + n, wide.data(), wide.data() + n, &consumed, &produced,
                        nullptr, nullptr, true) ||
        produced == 0)
        return false;
    const size_t len = std::wcslen(wide.data());
    return Append(wide.data(), static_cast<uint32_t>(std::min<size_t>(len, m_capacity)), terminate);
}

// ---- WideTextStore ---------------------------------------------------------------

void WideTextStore::Reset(int32_t capacity)
{
    delete[] m_start;
    m_start = nullptr;
    if (capacity < 0)
        capacity = 0;
    m_start = new wchar_t[size_t(capacity) + 2]();
    m_cursor = m_start;
    m_capacity = capacity;
    m_count = 0;
}

int WideTextStore::Store(const wchar_t* values, int32_t n, bool lineEndSeen)
{
    for (int32_t i = 0; i < n && m_count < m_capacity - 1; ++i) {
        const wchar_t v = values[i];
        if (v == 0 && lineEndSeen)
            break;
        *m_cursor++ = v;
        ++m_count;
        if (v == L'\r' || v == L'\n')
            lineEndSeen = true;
    }
    m_cursor = m_start;
    return 0;
}

int WideTextStore::Assign(const wchar_t* values, int32_t n)
{
    if (!values || n < 0 || n > INT32_MAX - 2)
        return -1;
    if (!m_start)
        Reset(n + 2);
    if (n >= m_capacity)
        return -1;
    // a replacement: nothing of an older, longer text stays behind it
    std::fill(m_start, m_start + m_capacity + 2, L'\0');
    m_count = 0;
    m_cursor = m_start;
    return Store(values, n, false);
}

int WideTextStore::Append(const wchar_t* values, int32_t n)
{
    if (!values || n < 0 || m_count < 0 || !m_start || m_capacity <= 0 ||
        std::max(m_count, n) >= m_capacity)
        return -1;
    bool lineEnd = false;
    for (int32_t i = 0; i < m_count; ++i)
        if (m_start[i] == L'\r' || m_start[i] == L'\n')
            lineEnd = true;
    m_cursor = m_start + m_count;
    return Store(values, n, lineEnd);
}

// ---- wide copies -----------------------------------------------------------------

void ConcatAlloc(wchar_t** dst, const wchar_t* a, const wchar_t* b, const wchar_t* c, bool allowEmpty)
{
    if (!dst)
        return;
    std::free(*dst);
    *dst = nullptr;
    const size_t total = (a ? std::wcslen(a) : 0) + (b ? std::wcslen(b) : 0) + (c ? std::wcslen(c) : 0);
    if (total == 0 && !allowEmpty && (a || b || c))
        return;
    wchar_t* block = static_cast<wchar_t*>(std::calloc(total + 6, sizeof(wchar_t)));
    if (!block)
        return;
    for (const wchar_t* part : {a, b, c})
        if (part)
            std::wcscat(block, part);
    *dst = block;
}

void DupBufferText(wchar_t** dst, const WideBuffer& buffer, bool allowEmpty)
{
    if (!dst)
        return;
    std::free(*dst);
    *dst = nullptr;
    if (buffer.Capacity() == 0 && !allowEmpty)
        return;
    wchar_t* block = static_cast<wchar_t*>(std::calloc(size_t(buffer.Capacity()) + 2, sizeof(wchar_t)));
    if (!block)
        return;
    if (buffer.Data())
        std::memcpy(block, buffer.Data(), size_t(buffer.Length()) * sizeof(wchar_t));
    *dst = block;
}

void DupString(wchar_t** dst, const wxString& text, bool allowEmpty)
{
    if (!dst)
        return;
    delete[] *dst;
    *dst = nullptr;
    if (text.empty() && !allowEmpty)
        return;
    wchar_t* block = new wchar_t[text.length() + 2]();
    for (size_t i = 0; i < text.length(); ++i)
        block[i] = static_cast<wchar_t>(text[i].GetValue());
    *dst = block;
}

void DupWide(wchar_t** dst, const wchar_t* text, bool allowEmpty)
{
    if (!dst)
        return;
    delete[] *dst;
    *dst = nullptr;
    if (!text) {
        *dst = new wchar_t[1]();
        return;
    }
    const size_t n = std::wcslen(text);
    if (n == 0 && !allowEmpty)
        return;
    wchar_t* block = new wchar_t[n + 2]();
    std::wmemcpy(block, text, n);
    *dst = block;
}

void DupWideDoubleNul(wchar_t** dst, const wchar_t* text)
{
    if (!dst || !text || !*text)
        return;
    const size_t n = std::wcslen(text);
    wchar_t* block = new wchar_t[n + 2]();
    std::wmemcpy(block, text, n);
    delete[] *dst;
    *dst = block;
}

void AppendAlloc(wchar_t** dst, const wchar_t* addition)
{
    if (!dst || !addition)
        return;
    const size_t old = *dst ? std::wcslen(*dst) : 0;
    const size_t add = std::wcslen(addition);
    wchar_t* block = new wchar_t[old + add + 4]();
    if (old)
        std::wmemcpy(block, *dst, old);
    std::wmemcpy(block + old, addition, add);
    delete[] *dst;
    *dst = block;
}

void FreeByteArray(ByteArray* array)
{
    if (!array)
        return;
    delete[] array->data;
    array->data = nullptr;
    array->size = 0;
    array->capacity = 0;
}

}  // namespace qrl_util
