// Search over the working file in blocks: literal texts with a skip-table
// scan (memmem/memchr where no folding is needed), the own regular
// expressions fed one unit at a time, forwards and backwards.
//
// Two kinds of unit: raw bytes ("narrow": 8-bit pages, UTF-8, hex search)
// and decoded characters ("wide": UTF-16/UTF-32 files, and every search that
// must fold letters outside ASCII or must respect double-byte characters).
// Byte searches fold ASCII only: folding byte values above 127 would treat
// UTF-8 lead bytes as Latin-1 capitals and match inside other characters.
#include "zvFile.h"

#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <unicode/uchar.h>

#include "FindReplace/zvFindOptions.h"
#include "FindReplace/zvLegacyREFind.h"
#include "common/Log.h"
#include "util/zvCodePages.h"
#include "util/zvConverter.h"

namespace {

constexpr int64_t kBlockBytes = 1 << 20;
// An attempt of the regular-expression matcher that runs longer than this
// keeps no text behind it; should it fail, its start is read again.
constexpr size_t kMaxKeptUnits = size_t(8) << 20;
constexpr size_t npos = size_t(-1);
constexpr int64_t kNoLimit = std::numeric_limits<int64_t>::max();

template <typename T>
constexpr bool IsByteUnit() { return sizeof(T) == 1; }

enum FoldKind { kFoldNone, kFoldAscii, kFoldLatin };

inline uint32_t Fold(uint32_t c, int kind)
{
    if (kind == kFoldNone)
        return c;
    if (c - 'A' < 26u)
        return c | 0x20;
    if (kind == kFoldLatin && c - 0xC0u <= 0x1Eu)
        return c | 0x20;
    return c;
}

inline bool IsUtf8Continuation(uint32_t b) { return (b & 0xC0) == 0x80; }

bool HasNonAscii(const std::wstring& s)
{
    for (wchar_t c : s)
        if (static_cast<uint32_t>(c) > 0x7F)
            return true;
    return false;
}

int UnitBytes(int32_t enc)
{
    return (enc == 5 || enc == 6) ? 2 : (enc == 7 || enc == 8) ? 4 : 1;
}

// Decodes [p, p + n) into code points with the byte offset of each
// (relative to p). Returns the bytes consumed: a character cut by the end of
// the buffer is left for the next read unless `last`.
size_t DecodeUnits(int32_t enc, const char* p, size_t n, bool last, std::vector<uint32_t>& out,
                   std::vector<int64_t>& offs, int64_t base, std::vector<char>& scratch,
                   std::vector<wchar_t>& wide, std::vector<int32_t>& wideOffs, bool* failed)
{
    const unsigned char* b = reinterpret_cast<const unsigned char*>(p);
    if (enc == 5 || enc == 6) {
        // sized once and written in place: a call per unit would cost more than the decoding
        const bool be = enc == 6;
        const size_t o0 = out.size(), f0 = offs.size();
        out.resize(o0 + n / 2);
        offs.resize(f0 + n / 2);
        uint32_t* o = out.data() + o0;
        int64_t* f = offs.data() + f0;
        size_t k = 0;
        size_t i = 0;
        while (i + 2 <= n) {
            uint32_t u = be ? (b[i] << 8 | b[i + 1]) : (b[i + 1] << 8 | b[i]);
            if (u >= 0xD800 && u <= 0xDBFF) {
                if (i + 4 > n) {
                    if (!last)
                        break;
                } else {
                    uint32_t lo = be ? (b[i + 2] << 8 | b[i + 3]) : (b[i + 3] << 8 | b[i + 2]);
                    if (lo >= 0xDC00 && lo <= 0xDFFF) {
                        o[k] = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
                        f[k++] = base + int64_t(i);
                        i += 4;
                        continue;
                    }
                }
            }
            o[k] = u;
            f[k++] = base + int64_t(i);
            i += 2;
        }
        out.resize(o0 + k);
        offs.resize(f0 + k);
        return last ? n : i;
    }
    if (enc == 7 || enc == 8) {
        const size_t o0 = out.size(), f0 = offs.size();
        out.resize(o0 + n / 4);
        offs.resize(f0 + n / 4);
        size_t i = 0, k = 0;
        for (; i + 4 <= n; i += 4, ++k) {
            uint32_t u = enc == 8 ? (uint32_t(b[i]) << 24 | b[i + 1] << 16 | b[i + 2] << 8 | b[i + 3])
                                  : (uint32_t(b[i + 3]) << 24 | b[i + 2] << 16 | b[i + 1] << 8 | b[i]);
            out[o0 + k] = u;
            offs[f0 + k] = base + int64_t(i);
        }
        return last ? n : i;
    }
    scratch.assign(p, p + n);
    uint64_t consumed = 0, produced = 0;
    if (!ConvertBufferToWide(enc, scratch, wide, &consumed, &produced, &wideOffs, nullptr, last)) {
        *failed = true;
        return 0;
    }
    for (size_t k = 0; k < wide.size(); ++k) {
        out.push_back(static_cast<uint32_t>(wide[k]));
        offs.push_back(base + (k < wideOffs.size() && wideOffs[k] >= 0 ? wideOffs[k] : 0));
    }
    return last ? n : size_t(consumed);
}

// Column bookkeeping of a column-block search.
struct Columns {
    bool on = false;
    int64_t from = 0, to = 0;
    const std::vector<int64_t>* tabs = nullptr;
    int64_t scopeStart = -1;

    int64_t NextTab(int64_t column) const
    {
        if (!tabs || tabs->empty())
            return (column / 8 + 1) * 8;
        int64_t pos = 0;
        size_t n = tabs->size();
        for (size_t i = 0;; ++i) {
            int64_t w = static_cast<int64_t>(static_cast<uint32_t>((*tabs)[std::min(i, n - 1)]));
            if (w <= 0)
                w = 8;
            if (i >= n - 1)
                return pos + ((column - pos) / w + 1) * w;
            if (pos + w > column)
                return pos + w;
            pos += w;
        }
    }
};

// The units of a stretch of the file, with their offsets; appended block by
// block, dropping what is no longer needed at the front.
template <typename T>
class Window {
public:
    Window(zvFile& file, int32_t enc, bool decoded, int64_t fileLength, const Columns& columns,
           int64_t endLimit)
        : m_file(file), m_enc(enc), m_decoded(decoded), m_len(fileLength), m_cols(columns), m_endLimit(endLimit)
    {
        if (endLimit >= 0 && !columns.on)
            effectiveEnd = endLimit;
    }

    std::vector<T> u;
    bool haveBefore = false;  // `before` is the unit in front of index 0
    uint32_t before = 0;
    bool failed = false;
    int64_t effectiveEnd = kNoLimit;  // where an end limit takes effect (column mode may defer it)
    uint64_t dropped = 0;  // units dropped from the front since the last Load
    uint64_t loads = 0;    // Loads so far

    size_t Size() const { return u.size(); }
    int64_t Offset(size_t i) const { return m_decoded ? m_off[i] : m_base + int64_t(i); }
    int64_t End() const { return m_end; }
    int64_t Base() const { return m_base; }
    bool AtEof() const { return m_end >= m_len; }
    int64_t ColumnBefore(size_t i) const { return i == 0 ? m_colBefore : m_col[i - 1]; }

    bool Load(int64_t from, int64_t to, int64_t column)
    {
        u.clear();
        m_off.clear();
        m_col.clear();
        m_base = m_end = std::max<int64_t>(0, std::min(from, m_len));
        m_column = m_colBefore = column;
        haveBefore = false;
        dropped = 0;
        ++loads;
        if (m_decoded)
            m_off.push_back(m_base);
        return Append(to);
    }

    // Drops [0, keepFrom) and appends the next block (up to `to`, -1: one
    // block). Returns the units dropped; `grew` tells whether any came.
    size_t Extend(size_t keepFrom, int64_t to, bool* grew)
    {
        keepFrom = std::min(keepFrom, u.size());
        if (keepFrom > 0) {
            haveBefore = true;
            before = u[keepFrom - 1];
            if (m_cols.on)
                m_colBefore = m_col[keepFrom - 1];
            u.erase(u.begin(), u.begin() + keepFrom);
            dropped += keepFrom;
            if (m_decoded)
                m_off.erase(m_off.begin(), m_off.begin() + keepFrom);
            else
                m_base += int64_t(keepFrom);
            if (m_cols.on)
                m_col.erase(m_col.begin(), m_col.begin() + keepFrom);
        }
        size_t old = u.size();
        *grew = Append(to) && u.size() > old;
        return keepFrom;
    }

private:
    bool ReadRaw(int64_t from, size_t count, char* dest, size_t* got)
    {
        *got = 0;
        int fd = m_file.Handle().fd();
        if (fd < 0)
            return false;
        while (*got < count) {
            ssize_t r = pread(fd, dest + *got, count - *got, from + int64_t(*got));
            if (r < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            if (r == 0)
                break;
            *got += size_t(r);
        }
        return true;
    }

    bool Append(int64_t to)
    {
        int64_t stop = to < 0 ? m_end + kBlockBytes : to;
        stop = std::min(stop, m_len);
        if (stop <= m_end)
            return true;
        size_t want = size_t(stop - m_end);
        size_t old = u.size();
        size_t got = 0;
        if (!m_decoded) {
            u.resize(old + want);
            if (!ReadRaw(m_end, want, reinterpret_cast<char*>(u.data() + old), &got)) {
                u.resize(old);
                failed = true;
                return false;
            }
            u.resize(old + got);
            m_end += int64_t(got);
        } else {
            // a few bytes more so that a character cut by `stop` completes
            size_t extra = (stop < m_len) ? std::min<int64_t>(8, m_len - stop) : 0;
            m_raw.resize(want + extra);
            if (!ReadRaw(m_end, want + extra, m_raw.data(), &got)) {
                failed = true;
                return false;
            }
            bool last = m_end + int64_t(got) >= m_len;
            size_t limit = std::min(got, want);
            m_off.pop_back();  // the end entry
            if constexpr (sizeof(T) == 4) {
            std::vector<uint32_t>& out = u;
            bool bad = false;
            size_t used = DecodeUnits(m_enc, m_raw.data(), limit, last && limit == got, out, m_off, m_end,
                                      m_scratch, m_wide, m_wideOffs, &bad);
            if (!bad && used == 0 && got > 0) {
                // one character longer than what was asked: take the whole read
                used = DecodeUnits(m_enc, m_raw.data(), got, last, out, m_off, m_end, m_scratch, m_wide,
                                   m_wideOffs, &bad);
            }
            if (bad) {
                m_off.push_back(m_end);
                failed = true;
                return false;
            }
            m_end += int64_t(used);
            m_off.push_back(m_end);
            }
        }
        if (m_cols.on)
            Filter(old);
        return true;
    }

    // Column mode: units outside the column range (and line breaks) become 0.
    // Also finds where the end limit takes effect.
    void Filter(size_t from)
    {
        if (m_cols.on)
            m_col.resize(u.size());
        for (size_t i = from; i < u.size(); ++i) {
            if (m_cols.on) {
                uint32_t c = u[i];
                if (c == '\r' || c == '\n') {
                    m_column = 0;
                    u[i] = 0;
                } else {
                    m_column = (c == '\t') ? m_cols.NextTab(m_column) : m_column + 1;
                    if (!(m_cols.from < m_column && m_column <= m_cols.to))
                        u[i] = 0;
                    else if (m_cols.scopeStart >= 0 && Offset(i) < m_cols.scopeStart)
                        u[i] = 0;
                }
                m_col[i] = m_column;
            }
            // the end limit waits until the column leaves the range, so the
            // part of the last line inside it is searched whole
            if (m_endLimit >= 0 && effectiveEnd == kNoLimit && Offset(i + 1) >= m_endLimit
                && !(m_cols.from < m_column && m_column < m_cols.to))
                effectiveEnd = Offset(i + 1);
        }
    }

    zvFile& m_file;
    int32_t m_enc;
    bool m_decoded;
    int64_t m_len;
    const Columns& m_cols;
    int64_t m_endLimit;
    int64_t m_base = 0, m_end = 0;
    std::vector<int64_t> m_off;  // decoded: offset of every unit and the end
    std::vector<int64_t> m_col;  // column mode: column after every unit
    int64_t m_column = 0, m_colBefore = 0;
    std::vector<char> m_raw, m_scratch;
    std::vector<wchar_t> m_wide;
    std::vector<int32_t> m_wideOffs;
};

// Literal matching: a Horspool skip table over folded units (the table is
// indexed by the low byte, which keeps shifts safe for wide units).
template <typename T>
class Literal {
public:
    void Set(const std::vector<uint32_t>& pattern, int fold)
    {
        m_p = pattern;
        m_fold = fold;
        size_t m = m_p.size();
        m_bytes.assign(m_p.begin(), m_p.end());
        std::fill(std::begin(m_fwd), std::end(m_fwd), m);
        std::fill(std::begin(m_bwd), std::end(m_bwd), m);
        for (size_t j = 0; j + 1 < m; ++j)
            m_fwd[m_p[j] & 0xFF] = m - 1 - j;
        for (size_t j = m - 1; j >= 1 && m > 1; --j)
            m_bwd[m_p[j] & 0xFF] = j;
        SetPair();
        // a folded letter stands for both cases
        if (fold != kFoldNone) {
            for (int c = 0; c < 256; ++c) {
                uint32_t f = Fold(uint32_t(c), fold);
                if (f != uint32_t(c)) {
                    m_fwd[c] = m_fwd[f & 0xFF];
                    m_bwd[c] = m_bwd[f & 0xFF];
                }
            }
        }
    }
    size_t Length() const { return m_p.size(); }

    // First match starting in [from, to - m].
    size_t Forward(const T* t, size_t from, size_t to) const
    {
        const size_t m = m_p.size();
        if (m == 0 || to < from || to - from < m)
            return npos;
        if constexpr (sizeof(T) == 1) {
            if (m_fold == kFoldNone && m == 1) {
                const void* hit = memchr(t + from, int(m_bytes[0]), to - from);
                return hit ? size_t(static_cast<const T*>(hit) - t) : npos;
            }
#if defined(__SSE2__)
            if (m_fold == kFoldNone || m_fold == kFoldAscii)
                return PairScan(t, from, to);
#endif
            if (m_fold == kFoldNone) {
                const void* hit = memmem(t + from, to - from, m_bytes.data(), m);
                return hit ? size_t(static_cast<const T*>(hit) - t) : npos;
            }
        }
        const uint32_t lastP = m_p[m - 1];
        size_t i = from;
        while (i + m <= to) {
            uint32_t c = Fold(t[i + m - 1], m_fold);
            if (c == lastP) {
                size_t j = 0;
                while (j + 1 < m && Fold(t[i + j], m_fold) == m_p[j])
                    ++j;
                if (j + 1 >= m)
                    return i;
            }
            i += m_fwd[c & 0xFF];
        }
        return npos;
    }

    // Last match starting in [from, to - m].
    size_t Backward(const T* t, size_t from, size_t to) const
    {
        const size_t m = m_p.size();
        if (m == 0 || to < from || to - from < m)
            return npos;
        if constexpr (sizeof(T) == 1) if (m_fold == kFoldNone && m == 1) {
            const void* hit = memrchr(t + from, int(m_bytes[0]), to - from);
            return hit ? size_t(static_cast<const T*>(hit) - t) : npos;
        }
        const uint32_t firstP = m_p[0];
        size_t i = to - m;
        for (;;) {
            uint32_t c = Fold(t[i], m_fold);
            if (c == firstP) {
                size_t j = 1;
                while (j < m && Fold(t[i + j], m_fold) == m_p[j])
                    ++j;
                if (j >= m)
                    return i;
            }
            size_t shift = m_bwd[c & 0xFF];
            if (i < from + shift)
                return npos;
            i -= shift;
        }
    }

private:
    // Two bytes of the pattern that sieve candidates 16 at a time: the first
    // and the last one unlike it and not zero (UTF-16 and UTF-32 text is
    // full of zero bytes). A folded ASCII letter is compared with 0x20 set.
    void SetPair()
    {
        const size_t m = m_p.size();
        m_k = m > 0 ? m - 1 : 0;
        for (size_t j = m; j-- > 1;) {
            if (m_p[j] != 0 && m_p[j] != m_p[0]) {
                m_k = j;
                break;
            }
        }
        auto orBits = [this](uint32_t c) -> unsigned char {
            return m_fold != kFoldNone && (c | 0x20) - 'a' < 26u ? 0x20 : 0;
        };
        m_c0 = m > 0 ? (unsigned char)(m_p[0] | orBits(m_p[0])) : 0;
        m_o0 = m > 0 ? orBits(m_p[0]) : 0;
        m_ck = m > 0 ? (unsigned char)(m_p[m_k] | orBits(m_p[m_k])) : 0;
        m_ok = m > 0 ? orBits(m_p[m_k]) : 0;
    }

    bool SameAt(const T* t, size_t i) const
    {
        const size_t m = m_p.size();
        if (m_fold == kFoldNone)
            return std::memcmp(t + i, m_bytes.data(), m) == 0;
        for (size_t j = 0; j < m; ++j)
            if (Fold(t[i + j], m_fold) != m_p[j])
                return false;
        return true;
    }

#if defined(__SSE2__)
    size_t PairScan(const T* t, size_t from, size_t to) const
    {
        const size_t m = m_p.size();
        const unsigned char* b = reinterpret_cast<const unsigned char*>(t);
        const __m128i c0 = _mm_set1_epi8(char(m_c0)), o0 = _mm_set1_epi8(char(m_o0));
        const __m128i ck = _mm_set1_epi8(char(m_ck)), ok = _mm_set1_epi8(char(m_ok));
        size_t i = from;
        const size_t last = to - m;  // the last start that fits
        while (i + m_k + 16 <= to) {
            const __m128i a = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i)), o0);
            const __m128i z = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i + m_k)), ok);
            unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, c0), _mm_cmpeq_epi8(z, ck))));
            while (mask) {
                const size_t j = i + size_t(__builtin_ctz(mask));
                if (j > last)
                    return npos;
                if (SameAt(t, j))
                    return j;
                mask &= mask - 1;
            }
            i += 16;
        }
        for (; i <= last; ++i)
            if (SameAt(t, i))
                return i;
        return npos;
    }
#endif

    std::vector<uint32_t> m_p;
    std::vector<unsigned char> m_bytes;
    size_t m_k = 0;
    unsigned char m_c0 = 0, m_o0 = 0, m_ck = 0, m_ok = 0;
    int m_fold = kFoldNone;
    size_t m_fwd[256];
    size_t m_bwd[256];
};

// What both directions share: the options, the pattern, the tests on a match
// and the collection of matched texts.
struct Setup {
    FindOptions* options = nullptr;
    std::unique_ptr<FindOptions> localCompile;  // compiled here when the caller's pattern does not fit
    bool regex = false;
    bool words = false;
    bool hex = false;
    bool decoded = false;
    bool utf8Bytes = false;     // narrow UTF-8: matches only at character boundaries
    bool charBytes = false;     // narrow with byte values that are code points (ASCII, Latin-1)
    int rawUnit = 1;            // narrow over UTF-16/UTF-32 bytes: matches begin on whole units
    int fold = kFoldNone;
    int32_t enc = 4;
    std::vector<uint32_t> pattern;
    RegexElement* elements = nullptr;
    uint32_t elementCount = 0;
    RegexMatchState* state = nullptr;
    bool lineStartFirst = false;  // the pattern begins with a beginning of line
    int32_t firstLiteral = -1;    // the pattern's first element is this literal
    std::vector<uint32_t> lead;   // the literals every match begins with (folded)
    std::vector<uint32_t> required;  // literals every match holds past its start, on one line (folded)
    int32_t lastKind = 0;
    bool expand = false;
    wchar_t* out = nullptr;
    int32_t outSize = 0;
    size_t outIndex = 0;
    bool failed = false;

    uint32_t ElementKind(int32_t e) const
    {
        return (elements && e >= 0 && uint32_t(e) < elementCount) ? uint32_t(elements[e].kind) : 0;
    }
    bool IsBreak(uint32_t c) const
    {
        return state && state->terminatorKind == 2 ? c == '\r' : c == '\n';
    }
};

bool ByteIsWord(const Setup& s, uint32_t b)
{
    if (b < 0x80)
        return zvFile::IsWordUnit(b);
    return s.charBytes ? zvFile::IsWordUnit(b) : true;
}

// Word test of the character that ends just before index i of a byte
// window (UTF-8 characters are decoded back to their code point).
template <typename T>
bool WordBefore(const Setup& s, const Window<T>& w, size_t i, bool haveOutside, uint32_t outside)
{
    if (s.decoded)
        return i > 0 ? zvFile::IsWordUnit(w.u[i - 1]) : (haveOutside && zvFile::IsWordUnit(outside));
    if (i == 0)
        return haveOutside && ByteIsWord(s, outside);
    uint32_t b = w.u[i - 1];
    if (!s.utf8Bytes || b < 0x80)
        return ByteIsWord(s, b);
    size_t k = i - 1;
    int n = 0;
    while (k > 0 && IsUtf8Continuation(w.u[k]) && n < 3) {
        --k;
        ++n;
    }
    uint32_t lead = w.u[k];
    uint32_t cp = 0;
    int len = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (len != n + 1)
        return true;
    cp = lead & (0x7F >> len);
    for (size_t j = k + 1; j < i; ++j)
        cp = (cp << 6) | (w.u[j] & 0x3F);
    return zvFile::IsWordUnit(cp);
}

// Word test of the character that starts at index i (i < size).
template <typename T>
bool WordAt(const Setup& s, const Window<T>& w, size_t i)
{
    uint32_t b = w.u[i];
    if (s.decoded)
        return zvFile::IsWordUnit(b);
    if (!s.utf8Bytes || b < 0x80)
        return ByteIsWord(s, b);
    int len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    if (len == 1 || i + size_t(len) > w.Size())
        return true;
    uint32_t cp = b & (0x7F >> len);
    for (int j = 1; j < len; ++j)
        cp = (cp << 6) | (w.u[i + j] & 0x3F);
    return zvFile::IsWordUnit(cp);
}

template <typename T>
void Collect(Setup& s, const Window<T>& w, size_t from, size_t to)
{
    if (!s.out || s.outSize <= 0 || to < from || to > w.Size())
        return;
    std::vector<wchar_t> text;
    size_t units = to - from;
    if (s.decoded) {
        text.assign(w.u.begin() + from, w.u.begin() + to);
    } else {
        std::vector<char> bytes(reinterpret_cast<const char*>(w.u.data()) + from,
                                reinterpret_cast<const char*>(w.u.data()) + to);
        if (!bytes.empty()) {
            uint64_t consumed = 0, produced = 0;
            if (!ConvertBufferToWide(s.hex ? 9 : s.enc, bytes, text, &consumed, &produced, nullptr, nullptr, true))
                return;
        }
    }
    if (s.expand) {
        std::vector<wchar_t> rep(text.size() + 8193);
        size_t n = ExpandReplacement(text.data(), text.size(), rep.data(), rep.size(), true, *s.options);
        rep.resize(std::min(n, rep.size()));
        text.swap(rep);
    }
    size_t room = size_t(s.outSize);
    if (!(s.outIndex + units + 2 < room) || !(s.outIndex + text.size() + 2 < room))
        return;
    std::copy(text.begin(), text.end(), s.out + s.outIndex);
    s.out[s.outIndex + text.size()] = 0;
    s.out[s.outIndex + text.size() + 1] = 0;
    s.outIndex += text.size() + 1;
}

// Outcome of one attempt of the matcher.
struct Attempt {
    enum { kFail, kMatch, kNoData } result = kFail;
    size_t begin = 0, end = 0;  // window indices of the match (valid unless `lost`)
    int64_t beginOffset = 0, endOffset = 0;
    bool lost = false;          // the window no longer holds the attempt's start
    uint32_t beforeUnit = 0;    // (lost) the unit in front of the match
    bool haveBefore = false;
    int64_t reloadOffset = 0;   // (lost) offset of the attempt's first unit
    int64_t reloadColumn = 0;
};

// Feeds the matcher from window index i (element `startElement`) until it
// refuses, completes, or the data (or `limit`) ends. `mayExtend`: more units
// may be appended to the window; `dropFront`: units before the attempt may
// be dropped meanwhile (forward search). Indices i is updated on drops.
template <typename T>
Attempt RunAttempt(Setup& s, Window<T>& w, size_t& i, int32_t startElement, int64_t limit, bool dropFront)
{
    Attempt a;
    RegexMatchState& st = *s.state;
    int32_t element = startElement;
    int32_t position = startElement > 0 ? 1 : 0;
    bool complete = false;
    st.gaveBack = false;
    size_t q = i;
    int32_t repElement = -1;
    size_t repCount = 0, repEnd = 0;
    bool lost = false;
    // the last repeat gives its newest unit back and matching resumes after it
    auto giveBack = [&] {
        const size_t newEnd = repEnd - 1;
        position -= int32_t(q - newEnd);
        st.gaveBack = true;
        element = repElement + 1;
        --repCount;
        repEnd = newEnd;
        q = newEnd;
    };
    const bool breakFirst = s.lineStartFirst && startElement == 0;
    int64_t startOffset = w.Offset(i);
    if (s.ElementKind(element) == 0) {
        // nothing left to match (a lone beginning of line at the text start)
        a.result = Attempt::kMatch;
        a.end = q;
        a.begin = q;
        a.beginOffset = a.endOffset = w.Offset(q);
        return a;
    }
    for (;;) {
        bool atEnd = false;
        if (q >= w.Size() || w.Offset(q) >= limit) {
            if (q >= w.Size() && w.Offset(q) < limit && !w.AtEof()) {
                size_t keep = (!lost && i > 0) ? i - 1 : 0;
                if (dropFront && !lost && w.Size() - keep > kMaxKeptUnits) {
                    // too long to keep: remember how to start again
                    lost = true;
                    a.lost = true;
                    a.reloadOffset = startOffset;
                    a.reloadColumn = w.ColumnBefore(i);
                    size_t b = breakFirst ? i + 1 : i;
                    a.haveBefore = b > 0 || w.haveBefore;
                    a.beforeUnit = b > 0 ? w.u[b - 1] : w.before;
                    repCount = 0;
                }
                if (lost || !dropFront)
                    keep = lost ? (q > 0 ? q - 1 : 0) : 0;
                bool grew = false;
                size_t dropped = w.Extend(keep, -1, &grew);
                if (!lost)
                    i -= dropped;
                q -= dropped;
                repEnd = repEnd >= dropped ? repEnd - dropped : 0;
                if (grew)
                    continue;
                if (w.failed) {
                    a.result = Attempt::kNoData;
                    return a;
                }
            }
            atEnd = true;
        }
        if (atEnd) {
            // the text ends inside the attempt: a tail that may be empty completes it
            int32_t e = element;
            bool canEnd = true;
            for (int guard = 0; guard < 2000; ++guard) {
                uint32_t k = s.ElementKind(e);
                if (k == 0)
                    break;
                if (k == 6 || k == 13 || k == 8 || k == 12 || k == 1) {
                    ++e;
                    continue;
                }
                if (k == 4 && s.ElementKind(e + 1) == 8) {
                    ++e;
                    continue;
                }
                canEnd = false;
                break;
            }
            if (canEnd && q > i) {
                a.result = Attempt::kMatch;
                a.end = q;
                break;
            }
            if (repCount > 0 && repEnd > 0 && !lost) {
                giveBack();
                continue;
            }
            a.result = Attempt::kFail;
            break;
        }
        uint32_t c = Fold(w.u[q], s.fold);
        int32_t before = element;
        complete = false;
        int r = zvRegex::Match(c, element, position, complete, st);
        if (r == 0) {
            if (repCount > 0 && repEnd > 0 && q >= repEnd - 1 && !lost) {
                giveBack();
                continue;
            }
            a.result = Attempt::kFail;
            break;
        }
        // units a repeat may give back: those it took after the first, and
        // for a star also the first (taken by the element it repeats)
        uint32_t kind = s.ElementKind(element);
        if (kind == 6 || kind == 13) {
            if (element == before && repElement == element) {
                ++repCount;
            } else {
                repElement = element;
                repCount = (element == before || kind == 13) ? 1 : 0;
            }
            repEnd = q + 1;
        }
        ++q;
        if (complete || s.ElementKind(element) == 0) {
            // the break an end of line took is not part of the match
            bool outside = complete || (element > 0 && s.ElementKind(element - 1) == 8);
            a.result = Attempt::kMatch;
            a.end = outside ? q - 1 : q;
            break;
        }
    }
    if (a.result != Attempt::kMatch)
        return a;
    a.begin = breakFirst ? i + 1 : i;
    if (lost) {
        a.beginOffset = breakFirst ? -1 : startOffset;
        if (breakFirst) {
            // the break is one unit; its width is known from the encoding
            a.beginOffset = startOffset + (s.decoded ? UnitBytes(s.enc) : 1);
        }
    } else {
        if (a.end < a.begin)
            a.end = a.begin;
        a.beginOffset = w.Offset(a.begin);
    }
    if (a.end < a.begin && !lost)
        a.end = a.begin;
    a.endOffset = w.Offset(a.end);
    if (a.endOffset < a.beginOffset)
        a.endOffset = a.beginOffset;
    return a;
}

// The unit that decides a whole-word or boundary test after a match ending at
// index e: reads ahead when needed. Returns false at the end of the data.
template <typename T>
bool UnitAfter(Window<T>& w, size_t e, size_t keepFrom, size_t* shift, bool mayDrop)
{
    *shift = 0;
    while (e >= w.Size()) {
        if (w.AtEof())
            return false;
        bool grew = false;
        size_t d = w.Extend(mayDrop ? keepFrom : 0, -1, &grew);
        *shift += d;
        e -= d;
        keepFrom -= d;
        if (!grew)
            return false;
    }
    return true;
}

class ForwardSearch {
public:
    int64_t start, endLimit, maxCount;
    bool firstMode;
    Columns columns;
    Abortable* abortable = nullptr;
    Findable* receiver = nullptr;
    bool pollBlocks = false;
    int64_t count = 0;
    int64_t length = 0;

    template <typename T>
    int64_t Run(zvFile& file, Setup& s)
    {
        length = file.GetLength();
        if (!file.IsOpened() || length < 0)
            length = 0;
        if (start < 0)
            start = 0;
        Window<T> w(file, s.enc, s.decoded, length, columns, endLimit);
        if (!s.regex && s.pattern.empty())
            return EndOfData();
        int64_t from = start;
        const int unit = s.decoded ? UnitBytes(s.enc) : 1;
        from += (unit - from % unit) % unit;
        // a pattern that begins a line needs to see the break in front of start
        if (s.regex && s.lineStartFirst && from > 0)
            from -= unit;
        w.Load(from, -1, 0);
        if (w.failed)
            return EndOfData();
        Literal<T> lit;
        if (!s.regex)
            lit.Set(s.pattern, s.fold);
        Literal<T> leadLit;
        if (s.regex && !s.lead.empty())
            leadLit.Set(s.lead, s.fold);
        // a column block hides line ends: there lines tell nothing
        Literal<T> reqLit;
        if (s.regex && !s.required.empty() && !columns.on)
            reqLit.Set(s.required, s.fold);
        if (s.regex)
            zvRegex::ResetGroups(*s.state, s.elements, s.elementCount, true);
        size_t pos = 0;
        bool textStartPending = s.regex && s.lineStartFirst && start == 0;
        for (;;) {
            if (s.regex) {
                int64_t r;
                if (RegexStep(w, s, leadLit, reqLit, pos, textStartPending, &r))
                    return r;
            } else {
                int64_t r;
                if (LiteralStep(w, s, lit, pos, &r))
                    return r;
            }
        }
    }

private:
    int64_t EndOfData() const
    {
        if (firstMode || maxCount != -1)
            return -1;
        return count;
    }
    int64_t EndLimitResult() const { return firstMode ? -1 : count; }

    // Block end: the abort source may be asked.
    bool StopAtBlockEnd() const
    {
        return pollBlocks && abortable && abortable->IsStopRequested();
    }

    // Accepts a match; true when the search ends with *result.
    template <typename T>
    bool Accept(Setup& s, Window<T>& w, int64_t b, int64_t e, size_t bi, size_t ei, bool inWindow,
                int64_t* result)
    {
        s.options->matchLength = uint32_t(e - b);
        if (inWindow)
            Collect(s, w, bi, ei);
        if (firstMode) {
            *result = b;
            return true;
        }
        ++count;
        if (receiver)
            receiver->AddFoundRange(nullptr, b, e);
        if (abortable && abortable->IsStopRequested()) {
            *result = count;
            return true;
        }
        if (maxCount != -1 && count >= maxCount) {
            if (e >= length && e > b) {
                bool pastLimit = columns.on && endLimit >= 0 && e > endLimit;
                if (!pastLimit)
                    s.options->matchLength = 0;
                *result = length;
            } else {
                *result = b;
            }
            return true;
        }
        return false;
    }

    // Tests of a complete candidate [bi, ei): whole words and character
    // boundaries. May read ahead (indices shift by *shift).
    template <typename T>
    bool Passes(Setup& s, Window<T>& w, size_t& bi, size_t& ei, size_t keepFrom, bool haveOutside,
                uint32_t outside, bool dropFront)
    {
        if (s.rawUnit > 1 && w.Offset(bi) % s.rawUnit != 0)
            return false;
        if (s.words && WordBefore(s, w, bi, haveOutside, outside))
            return false;
        if (s.utf8Bytes && bi < w.Size() && ei > bi && IsUtf8Continuation(w.u[bi]))
            return false;
        if (!s.words && !s.utf8Bytes)
            return true;
        size_t shift = 0;
        bool have = UnitAfter(w, ei, keepFrom, &shift, dropFront);
        bi -= shift;
        ei -= shift;
        if (!have)
            return true;
        if (s.utf8Bytes && IsUtf8Continuation(w.u[ei]))
            return false;
        if (s.words && WordAt(s, w, ei))
            return false;
        return true;
    }

    template <typename T>
    bool LiteralStep(Window<T>& w, Setup& s, Literal<T>& lit, size_t& pos, int64_t* result)
    {
        const size_t m = lit.Length();
        size_t i = lit.Forward(w.u.data(), pos, w.Size());
        if (i == npos) {
            if (w.AtEof()) {
                *result = EndOfData();
                return true;
            }
            if (w.End() >= w.effectiveEnd) {
                *result = EndLimitResult();
                return true;
            }
            if (StopAtBlockEnd()) {
                *result = EndOfData();
                return true;
            }
            size_t next = std::max(pos, w.Size() >= m ? w.Size() - m + 1 : 0);
            size_t keep = next > 0 ? next - 1 : 0;
            bool grew = false;
            size_t d = w.Extend(keep, -1, &grew);
            pos = next - d;
            if (!grew) {
                *result = EndOfData();
                return true;
            }
            return false;
        }
        size_t e = i + m;
        if (w.Offset(e) > w.effectiveEnd) {
            *result = EndLimitResult();
            return true;
        }
        size_t bi = i, ei = e;
        bool ok = Passes(s, w, bi, ei, bi > 0 ? bi - 1 : 0, w.haveBefore, w.before, true);
        if (!ok) {
            pos = bi + 1;
            return false;
        }
        if (w.Offset(ei) > w.effectiveEnd) {
            *result = EndLimitResult();
            return true;
        }
        if (Accept(s, w, w.Offset(bi), w.Offset(ei), bi, ei, true, result))
            return true;
        pos = ei;
        return false;
    }

    // Where the required literals were last looked for, in units counted
    // from the window's last Load (window index + dropped).
    struct RequiredScan {
        uint64_t loads = 0;     // the window's Load count then; another: look again
        bool found = false;
        uint64_t hit = 0;       // found: where the run begins
        uint64_t lineStart = 0; // where the line of `hit` (or, not found, the last line seen) begins
        uint64_t searched = 0;  // not found: the window's end then; no run begins before searched - m + 1
    } m_req;

    static bool IsLineBreak(uint32_t c) { return c == '\r' || c == '\n'; }

    // Candidates on lines without the required literals at or after them
    // cannot match: moves `pos` to the start of the next line holding them.
    template <typename T>
    void SkipToRequired(Window<T>& w, const Literal<T>& req, size_t& pos)
    {
        const size_t n = w.Size();
        const uint64_t base = w.dropped;
        const uint64_t at = base + pos;
        RequiredScan& r = m_req;
        bool valid = r.loads == w.loads && r.lineStart >= base;
        if (valid && r.found && r.hit < at)
            valid = false;  // passed it: look for the next one
        if (valid && !r.found && base + n > r.searched)
            valid = false;  // the window grew
        if (!valid) {
            const size_t m = req.Length();
            size_t from = pos;
            if (r.loads == w.loads && !r.found && r.searched >= base + m) {
                // the part already searched holds no run
                from = std::max<size_t>(from, size_t(r.searched - base) + 1 - m);
            }
            const size_t hit = req.Forward(w.u.data(), from, n);
            r.loads = w.loads;
            r.found = hit != npos;
            const size_t scanTop = r.found ? hit : n;
            // the line of the hit (or the last line) begins after the last break before it
            size_t k = scanTop;
            while (k > pos && !IsLineBreak(w.u[k - 1]))
                --k;
            r.lineStart = base + k;
            r.hit = base + (r.found ? hit : 0);
            r.searched = base + n;
        }
        if (r.lineStart > at)
            pos = size_t(r.lineStart - base);
    }

    template <typename T>
    bool RegexStep(Window<T>& w, Setup& s, const Literal<T>& lead, const Literal<T>& req, size_t& pos,
                   bool& textStartPending, int64_t* result)
    {
        int32_t startElement = 0;
        const bool atTextStart = textStartPending;
        if (textStartPending) {
            textStartPending = false;
            startElement = 1;
        } else {
            // skip to the next unit that can begin an attempt
            size_t n = w.Size();
            size_t tail = npos;  // where a cut run of the leading literals may begin
            if (req.Length() > 0)
                SkipToRequired(w, req, pos);
            if (s.lineStartFirst) {
                while (pos < n && !s.IsBreak(w.u[pos]))
                    ++pos;
            } else if (!s.lead.empty()) {
                // only where the leading literals stand can an attempt succeed;
                // a run cut by the window's end is looked at again after it grows
                size_t hit = lead.Forward(w.u.data(), pos, n);
                if (hit != npos) {
                    pos = hit;
                } else {
                    const size_t m = lead.Length();
                    tail = std::max(pos, n >= m ? n - m + 1 : size_t(0));
                    pos = n;
                }
            }
            if (pos >= n) {
                if (w.AtEof()) {
                    *result = EndOfData();
                    return true;
                }
                if (w.End() >= w.effectiveEnd) {
                    *result = EndLimitResult();
                    return true;
                }
                if (StopAtBlockEnd()) {
                    *result = EndOfData();
                    return true;
                }
                if (tail != npos)
                    pos = tail;
                bool grew = false;
                size_t d = w.Extend(pos > 0 ? pos - 1 : 0, -1, &grew);
                pos -= d;
                if (!grew) {
                    *result = EndOfData();
                    return true;
                }
                return false;
            }
        }
        if (pos >= w.Size()) {
            bool grew = false;
            size_t d = w.Extend(pos > 0 ? pos - 1 : 0, -1, &grew);
            pos -= d;
            if (!grew) {
                *result = EndOfData();
                return true;
            }
        }
        if (w.Offset(pos) >= w.effectiveEnd) {
            *result = EndLimitResult();
            return true;
        }
        size_t i = pos;
        Attempt a = RunAttempt(s, w, i, startElement, w.effectiveEnd, true);
        if (a.result == Attempt::kNoData) {
            *result = EndOfData();
            return true;
        }
        if (a.result == Attempt::kFail) {
            if (a.lost) {
                w.Load(a.reloadOffset, -1, a.reloadColumn);
                pos = 1;
            } else {
                // after the text-start attempt, the first unit may still be a break
                pos = atTextStart ? i : i + 1;
            }
            return false;
        }
        if (a.endOffset > w.effectiveEnd) {
            *result = EndLimitResult();
            return true;
        }
        bool ok = true;
        size_t bi = a.begin, ei = a.end;
        if (!a.lost) {
            bool haveOutside = w.haveBefore;
            uint32_t outside = w.before;
            ok = Passes(s, w, bi, ei, i > 0 ? i - 1 : 0, haveOutside, outside, true);
            size_t shift = a.begin - bi;
            i -= shift;
        } else if (s.words) {
            ok = !(a.haveBefore && (s.decoded ? zvFile::IsWordUnit(a.beforeUnit) : ByteIsWord(s, a.beforeUnit)));
            if (ok) {
                size_t shift = 0;
                if (UnitAfter(w, ei, ei > 0 ? ei - 1 : 0, &shift, true)) {
                    ei -= shift;
                    ok = !WordAt(s, w, ei);
                } else {
                    ei -= shift;
                }
            }
        }
        if (!ok) {
            if (a.lost) {
                w.Load(a.reloadOffset, -1, a.reloadColumn);
                pos = 1;
            } else {
                pos = atTextStart ? i : i + 1;
            }
            return false;
        }
        if (Accept(s, w, a.beginOffset, a.endOffset, bi, ei, !a.lost, result))
            return true;
        // behind the match; an empty match moves on by one unit
        pos = a.lost ? ei : std::max(ei, atTextStart ? i : i + 1);
        return false;
    }
};

class BackwardSearch {
public:
    int64_t start, lowerLimit, maxCount;
    bool firstMode;
    int64_t count = 0;

    template <typename T>
    int64_t Run(zvFile& file, Setup& s)
    {
        int64_t length = file.GetLength();
        if (!file.IsOpened() || length < 0)
            length = 0;
        if (start < 0 || start > length)
            start = length;
        const int64_t floor = std::max<int64_t>(0, lowerLimit);
        if (start <= floor || (!s.regex && s.pattern.empty()))
            return EndOfData();
        Columns noColumns;
        Window<T> w(file, s.enc, s.decoded, length, noColumns, -1);
        Literal<T> lit;
        if (!s.regex)
            lit.Set(s.pattern, s.fold);
        else
            zvRegex::ResetGroups(*s.state, s.elements, s.elementCount, true);
        const size_t m = s.regex ? 0 : lit.Length();
        int64_t limit = start;   // matches end at or before this
        int64_t top = start;     // window top
        int64_t candTop = -1;    // highest candidate start not yet examined
        for (;;) {
            int64_t lo = std::max(floor, top - kBlockBytes);
            if (lo > floor) {
                int ub = s.decoded ? UnitBytes(s.enc) : 1;
                if (ub > 1)
                    lo -= lo % ub;
                else
                    file.AlignToCharBoundary(&lo, false);
                if (lo <= floor)
                    lo = floor;
            }
            if (!w.Load(lo, top, 0) || w.failed || w.Size() == 0)
                return EndOfData();
            const bool bottom = lo <= floor;
            const size_t sLo = bottom ? 0 : 1;  // unit 0 of an inner window is context only
            size_t sHi = w.Size() - 1;
            while (candTop >= 0 && sHi > 0 && w.Offset(sHi) > candTop)
                --sHi;
            int64_t r;
            if (sHi >= sLo) {
                if (s.regex ? ScanRegex(w, s, sLo, sHi, limit, &r) : ScanLiteral(w, s, lit, sLo, sHi, limit, &r))
                    return r;
            }
            if (bottom)
                return lowerLimit > 0 ? EndLimitResult() : EndOfData();
            // the next window reaches a little into this one, so that a match
            // starting at this one's lowest unit has its units and the one above
            size_t k = std::min(w.Size(), s.regex ? size_t(2) : m + 1);
            candTop = w.Offset(0);
            top = w.Offset(k);
        }
    }

private:
    int64_t EndOfData() const
    {
        if (firstMode || maxCount != -1)
            return -1;
        return count;
    }
    int64_t EndLimitResult() const { return firstMode ? -1 : count; }

    template <typename T>
    bool Accept(Setup& s, Window<T>& w, size_t bi, size_t ei, int64_t* limit, int64_t* result)
    {
        int64_t b = w.Offset(bi), e = w.Offset(ei);
        s.options->matchLength = uint32_t(e - b);
        Collect(s, w, bi, ei);
        if (firstMode) {
            *result = b;
            return true;
        }
        ++count;
        if (maxCount != -1 && count >= maxCount) {
            if (b == 0)
                s.options->matchLength = 0;
            *result = b;
            return true;
        }
        *limit = b;
        return false;
    }

    template <typename T>
    bool Passes(Setup& s, Window<T>& w, size_t bi, size_t ei)
    {
        if (s.rawUnit > 1 && w.Offset(bi) % s.rawUnit != 0)
            return false;
        if (s.words && WordBefore(s, w, bi, w.haveBefore, w.before))
            return false;
        if (s.utf8Bytes && ei > bi && IsUtf8Continuation(w.u[bi]))
            return false;
        if (!s.words && !s.utf8Bytes)
            return true;
        if (w.Offset(std::min(ei, w.Size())) >= start)
            return true;  // the unit at the search start is never read
        size_t shift = 0;
        if (!UnitAfter(w, ei, 0, &shift, false))
            return true;
        if (s.utf8Bytes && IsUtf8Continuation(w.u[ei]))
            return false;
        if (s.words && WordAt(s, w, ei))
            return false;
        return true;
    }

    template <typename T>
    bool ScanLiteral(Window<T>& w, Setup& s, Literal<T>& lit, size_t sLo, size_t sHi, int64_t limit,
                     int64_t* result)
    {
        const size_t m = lit.Length();
        size_t hiEnd = sHi + m;  // exclusive end of the region for the matcher
        while (hiEnd > w.Size() || (hiEnd > 0 && w.Offset(hiEnd) > limit)) {
            if (hiEnd == 0)
                return false;
            --hiEnd;
        }
        for (;;) {
            if (hiEnd < sLo + m)
                return false;
            size_t i = lit.Backward(w.u.data(), sLo, hiEnd);
            if (i == npos)
                return false;
            if (Passes(s, w, i, i + m)) {
                if (Accept(s, w, i, i + m, &limit, result))
                    return true;
                hiEnd = i;  // next matches end at or before this one's start
            } else {
                hiEnd = i + m - 1;
            }
        }
    }

    template <typename T>
    bool ScanRegex(Window<T>& w, Setup& s, size_t sLo, size_t sHi, int64_t limit, int64_t* result)
    {
        // candidates from the top down; each attempt is fed forwards
        for (size_t p = sHi + 1; p-- > sLo;) {
            if (w.Offset(p) >= limit)
                continue;
            int32_t startElement = 0;
            size_t attemptAt = p;
            if (s.lineStartFirst) {
                // a line begins at p after a break, or at the start of the file
                if (p == 0) {
                    if (w.Offset(0) != 0)
                        continue;
                    startElement = 1;
                } else if (!s.IsBreak(w.u[p - 1])) {
                    continue;
                } else {
                    attemptAt = p - 1;
                }
            } else if (s.firstLiteral >= 0 && Fold(w.u[p], s.fold) != uint32_t(s.firstLiteral)) {
                continue;
            }
            size_t i = attemptAt;
            Attempt a = RunAttempt(s, w, i, startElement, limit, false);
            if (a.result != Attempt::kMatch || a.begin != p || a.endOffset > limit)
                continue;
            if (!Passes(s, w, a.begin, a.end))
                continue;
            if (Accept(s, w, a.begin, a.end, &limit, result))
                return true;
        }
        return false;
    }
};

// The longest run of literals outside alternations that every match holds,
// other than the leading run (already looked for). Only for patterns whose
// matches cannot hold a line break: a line without the run holds no match.
void FindRequired(Setup& s, int32_t first)
{
    std::vector<uint32_t> run, best;
    int32_t runStart = -1;
    int depth = 0;
    auto endRun = [&] {
        if (!(runStart == first && !s.lead.empty()) && run.size() > best.size())
            best = run;
        run.clear();
        runStart = -1;
    };
    for (uint32_t e = 0; e < s.elementCount; ++e) {
        const uint32_t kind = s.ElementKind(int32_t(e));
        if (kind == RE_END)
            break;
        if (kind == RE_GROUP_START)
            continue;
        if (kind == RE_LITERAL && depth == 0) {
            const uint32_t next = s.ElementKind(int32_t(e) + 1);
            if (next == RE_STAR) {
                endRun();
                continue;
            }
            if (run.empty())
                runStart = int32_t(e);
            run.push_back(Fold(uint32_t(s.elements[e].ch), s.fold));
            if (next == RE_PLUS)
                endRun();
            continue;
        }
        endRun();
        if (kind == RE_ALT_START) {
            ++depth;
        } else if (kind == RE_ALT_END) {
            if (--depth < 0)
                return;  // not a shape the compiler makes: look for nothing
        } else if ((kind == RE_ALT_END_FIRST || kind == RE_ALT_SECOND) && depth == 0) {
            return;
        }
    }
    endRun();
    if (depth == 0)
        s.required = best;
}

std::string EncodeWide(const std::wstring& text, int32_t enc);

bool BuildSetup(zvFile& file, Setup& s, FindOptions& options, bool decoded, bool expand, wchar_t* out,
                int32_t outSize)
{
    s.options = &options;
    s.enc = file.GetEncodingKind();
    s.hex = options.hex != 0;
    s.regex = !s.hex && options.HasFlag(FindFlags::RegExp);
    s.words = options.HasFlag(FindFlags::MatchWord);
    s.decoded = decoded && !s.hex;
    s.expand = expand;
    s.out = out;
    s.outSize = outSize;
    const bool matchCase = s.hex || options.HasFlag(FindFlags::MatchCase);
    s.utf8Bytes = !s.decoded && !s.hex && s.enc == 4;
    s.charBytes = !s.decoded && (s.enc == 9 || s.enc == 10);
    if (!s.decoded && !s.hex && zvFile::IsWideKind(s.enc))
        s.rawUnit = UnitBytes(s.enc);
    if (s.decoded)
        s.fold = matchCase ? kFoldNone : kFoldLatin;
    else
        s.fold = matchCase ? kFoldNone : kFoldAscii;
    try {
        if (s.regex) {
            // the compiled pattern must hold units of the kind compared here
            const bool compiledWide = options.HasFlag(FindFlags::Unicode);
            FindOptions* source = &options;
            if (!options.HasCompiledPattern() || compiledWide != s.decoded) {
                s.localCompile = std::make_unique<FindOptions>(options);
                s.localCompile->SetFlag(FindFlags::Unicode, s.decoded);
                s.localCompile->SetEncoding(s.enc);
                zvRegex::CompileOptions(*s.localCompile);
                source = s.localCompile.get();
            }
            s.elements = source->elements.get();
            s.elementCount = source->elementCount;
            s.state = &source->matchState;
            s.state->elements = s.elements;
            if (!s.elements)
                return false;
            int32_t first = 0;
            while (s.ElementKind(first) == 1)
                ++first;
            s.lineStartFirst = s.ElementKind(0) == 7;
            if (!s.lineStartFirst && s.ElementKind(first) == 2) {
                int32_t next = first + 1;
                uint32_t k = s.ElementKind(next);
                // a literal that a following repeat may make optional is no anchor
                if (k != 13)
                    s.firstLiteral = s.elements[first].ch;
            }
            if (s.fold == kFoldAscii && s.firstLiteral >= 0)
                s.firstLiteral = int32_t(Fold(uint32_t(s.firstLiteral), kFoldAscii));
            if (s.fold == kFoldLatin && s.firstLiteral >= 0)
                s.firstLiteral = int32_t(Fold(uint32_t(s.firstLiteral), kFoldLatin));
            if (s.firstLiteral >= 0) {
                // the run of plain literals from the first: a repeat that may
                // drop one ends the run before it, one that repeats it after it
                int32_t e = first;
                while (s.ElementKind(e) == RE_LITERAL) {
                    const uint32_t next = s.ElementKind(e + 1);
                    if (next == RE_STAR)
                        break;
                    s.lead.push_back(Fold(uint32_t(s.elements[e].ch), s.fold));
                    if (next == RE_PLUS)
                        break;
                    ++e;
                    while (s.ElementKind(e) == RE_GROUP_START)
                        ++e;
                }
            }
            if (!zvRegex::TakesLineBreak(s.elements, s.elementCount))
                FindRequired(s, first);
            return true;
        }
        if (s.hex) {
            std::vector<uint8_t> bytes = options.GetHexBytes();
            s.pattern.assign(bytes.begin(), bytes.end());
        } else if (s.decoded) {
            std::wstring text = options.GetFindString();
            for (wchar_t c : text)
                s.pattern.push_back(Fold(static_cast<uint32_t>(c), s.fold));
        } else {
            std::string bytes = s.rawUnit > 1 ? EncodeWide(options.GetFindString(), s.enc)
                                              : options.GetFindBytesIn(s.enc);
            for (char c : bytes)
                s.pattern.push_back(Fold(static_cast<unsigned char>(c), s.fold));
        }
    } catch (const std::exception& e) {
        ZV_LOG_ALWAYS << "zvFile search: " << e.what() << std::endl;
        return false;
    }
    return true;
}

// A text in UTF-16 or UTF-32 bytes (no byte-order mark), one unit or pair
// per character.
std::string EncodeWide(const std::wstring& text, int32_t enc)
{
    const bool be = enc == 6 || enc == 8;
    std::string out;
    auto put = [&](uint32_t v, int bytes) {
        for (int k = 0; k < bytes; ++k) {
            const int shift = be ? 8 * (bytes - 1 - k) : 8 * k;
            out.push_back(char((v >> shift) & 0xFF));
        }
    };
    for (wchar_t wc : text) {
        const uint32_t c = static_cast<uint32_t>(wc);
        if (enc == 7 || enc == 8) {
            put(c, 4);
        } else if (c > 0xFFFF) {
            put(0xD800 + ((c - 0x10000) >> 10), 2);
            put(0xDC00 + ((c - 0x10000) & 0x3FF), 2);
        } else {
            put(c, 2);
        }
    }
    return out;
}

// A literal search in a UTF-16 or UTF-32 file may compare the file's bytes
// with the pattern's: with match case, or folding a pattern of ASCII only
// (an ASCII unit then matches only an ASCII unit). Matches are taken only
// at whole units; a pattern without lone surrogates begins and ends its
// units where the text's characters do, so it never splits a pair.
bool RawWideLiteral(const zvFile& file, FindOptions& options)
{
    if (options.hex || options.HasFlag(FindFlags::RegExp) || options.HasFlag(FindFlags::MatchWord))
        return false;
    if (!zvFile::IsWideKind(file.GetEncodingKind()))
        return false;
    const std::wstring text = options.GetFindString();
    const bool matchCase = options.HasFlag(FindFlags::MatchCase);
    for (wchar_t wc : text) {
        const uint32_t c = static_cast<uint32_t>(wc);
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF || (!matchCase && c > 0x7F))
            return false;
    }
    return !text.empty();
}

// Whether a narrow search must compare decoded characters instead: letters
// beyond ASCII to fold, or a page whose bytes may sit inside characters.
bool NeedsDecoding(const zvFile& file, FindOptions& options)
{
    if (options.hex)
        return false;
    int32_t enc = file.GetEncodingKind();
    if (zvFile::IsWideKind(enc))
        return true;
    if (enc != 4 && GetEncodingMaxCharSize(enc) > 1)
        return true;  // double-byte pages: trail bytes look like ASCII
    if (!options.HasFlag(FindFlags::MatchCase) && HasNonAscii(options.GetFindString()))
        return true;
    return false;
}

} // namespace

bool zvFile::IsWordUnit(uint32_t unit)
{
    if (unit < 0x80)
        return unit == '_' || (unit - '0' < 10u) || ((unit | 0x20) - 'a' < 26u);
    if (unit > 0x10FFFF)
        return false;
    return u_isalnum(static_cast<UChar32>(unit)) != 0;
}

int64_t zvFile::FindForward(int64_t start, int64_t endLimit, int64_t maxCount, wchar_t* outBuffer, int32_t outSize,
                            int64_t columnStart, int64_t columnEnd, const std::vector<int64_t>& tabStops,
                            bool firstOnly, int64_t scopeStart, bool expand, FindOptions& options,
                            Abortable* abortable, Findable* receiver)
{
    const bool wide = options.hex == 0 && IsWideKind(m_encoding);
    // the wide flag is set only afterwards: until then it tells how the
    // caller compiled its pattern
    if (NeedsDecoding(*this, options) && !(columnStart == -1 && RawWideLiteral(*this, options))) {
        int64_t r = FindForwardWide(start, endLimit, maxCount, outBuffer, outSize, columnStart, columnEnd,
                                    tabStops, firstOnly, scopeStart, expand, options, abortable, receiver);
        options.SetFlag(FindFlags::Unicode, wide);
        return r;
    }
    int64_t r = FindForwardNarrow(start, endLimit, maxCount, outBuffer, outSize, columnStart, columnEnd, tabStops,
                                  firstOnly, scopeStart, expand, options, abortable, receiver);
    options.SetFlag(FindFlags::Unicode, wide);
    return r;
}

int64_t zvFile::FindBackward(int64_t start, int64_t lowerLimit, wchar_t* outBuffer, int32_t outSize,
                             int64_t maxCount, bool firstOnly, bool expand, FindOptions& options)
{
    const bool wide = options.hex == 0 && IsWideKind(m_encoding);
    int64_t r = NeedsDecoding(*this, options) && !RawWideLiteral(*this, options)
                    ? FindBackwardWide(start, lowerLimit, outBuffer, outSize, maxCount, firstOnly, expand, options)
                    : FindBackwardNarrow(start, lowerLimit, outBuffer, outSize, maxCount, firstOnly, expand,
                                         options);
    options.SetFlag(FindFlags::Unicode, wide);
    return r;
}

namespace {

int64_t RunForward(zvFile& file, bool decoded, int64_t start, int64_t endLimit, int64_t maxCount,
                   wchar_t* outBuffer, int32_t outSize, int64_t columnStart, int64_t columnEnd,
                   const std::vector<int64_t>& tabStops, bool firstOnly, int64_t scopeStart, bool expand,
                   FindOptions& options, Abortable* abortable, Findable* receiver)
{
    Setup s;
    if (!BuildSetup(file, s, options, decoded, expand, outBuffer, outSize))
        return -1;
    ForwardSearch f;
    f.start = start;
    f.endLimit = endLimit;
    f.maxCount = maxCount;
    f.firstMode = firstOnly || (endLimit == -1 && maxCount == -1);
    f.columns.on = columnStart != -1;
    f.columns.from = columnStart;
    f.columns.to = columnEnd;
    f.columns.tabs = &tabStops;
    f.columns.scopeStart = scopeStart;
    f.abortable = abortable;
    f.receiver = receiver;
    f.pollBlocks = options.HasFlag(FindFlags::PollAbort);
    try {
        if (s.decoded)
            return f.Run<uint32_t>(file, s);
        return f.Run<unsigned char>(file, s);
    } catch (const std::bad_alloc& e) {
        ZV_LOG_ALWAYS << "zvFile search: " << e.what() << std::endl;
        return -1;
    }
}

int64_t RunBackward(zvFile& file, bool decoded, int64_t start, int64_t lowerLimit, wchar_t* outBuffer,
                    int32_t outSize, int64_t maxCount, bool firstOnly, bool expand, FindOptions& options)
{
    Setup s;
    if (!BuildSetup(file, s, options, decoded, expand, outBuffer, outSize))
        return 0;
    BackwardSearch b;
    b.start = start;
    b.lowerLimit = lowerLimit;
    b.maxCount = maxCount;
    b.firstMode = firstOnly || (lowerLimit == -1 && maxCount == -1);
    try {
        if (s.decoded)
            return b.Run<uint32_t>(file, s);
        return b.Run<unsigned char>(file, s);
    } catch (const std::bad_alloc& e) {
        ZV_LOG_ALWAYS << "zvFile search: " << e.what() << std::endl;
        return 0;
    }
}

} // namespace

int64_t zvFile::FindForwardWide(int64_t start, int64_t endLimit, int64_t maxCount, wchar_t* outBuffer,
                                int32_t outSize, int64_t columnStart, int64_t columnEnd,
                                const std::vector<int64_t>& tabStops, bool firstOnly, int64_t scopeStart,
                                bool expand, FindOptions& options, Abortable* abortable, Findable* receiver)
{
    return RunForward(*this, true, start, endLimit, maxCount, outBuffer, outSize, columnStart, columnEnd, tabStops,
                      firstOnly, scopeStart, expand, options, abortable, receiver);
}

int64_t zvFile::FindForwardNarrow(int64_t start, int64_t endLimit, int64_t maxCount, wchar_t* outBuffer,
                                  int32_t outSize, int64_t columnStart, int64_t columnEnd,
                                  const std::vector<int64_t>& tabStops, bool firstOnly, int64_t scopeStart,
                                  bool expand, FindOptions& options, Abortable* abortable, Findable* receiver)
{
    return RunForward(*this, false, start, endLimit, maxCount, outBuffer, outSize, columnStart, columnEnd,
                      tabStops, firstOnly, scopeStart, expand, options, abortable, receiver);
}

int64_t zvFile::FindBackwardWide(int64_t start, int64_t lowerLimit, wchar_t* outBuffer, int32_t outSize,
                                 int64_t maxCount, bool firstOnly, bool expand, FindOptions& options)
{
    return RunBackward(*this, true, start, lowerLimit, outBuffer, outSize, maxCount, firstOnly, expand, options);
}

int64_t zvFile::FindBackwardNarrow(int64_t start, int64_t lowerLimit, wchar_t* outBuffer, int32_t outSize,
                                   int64_t maxCount, bool firstOnly, bool expand, FindOptions& options)
{
    return RunBackward(*this, false, start, lowerLimit, outBuffer, outSize, maxCount, firstOnly, expand, options);
}
