#include "util/zvConverter.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include <unicode/utf16.h>
#include <wx/strconv.h>

#include "common/Log.h"
#include "util/zvCodePages.h"

namespace {

// UTF-16 units converted per ICU call. Blocks of any size go through these
// fixed per-thread buffers, so memory stays flat however large the block.
constexpr int32_t kPivotUnits = 16384;
constexpr int32_t kOutBytes = 65536;
constexpr ptrdiff_t kMaxSlice = ptrdiff_t(1) << 30;

struct Scratch {
    UChar pivot[kPivotUnits];
    int32_t pivotOffsets[kPivotUnits];  // ICU's per-unit source offsets
    int32_t unitChar[kPivotUnits];      // source wide character of each unit
    char out[kOutBytes];
    int32_t outOffsets[kOutBytes];
};

Scratch& ThreadScratch()
{
    // allocated on first use only, so threads that never convert pay nothing
    static thread_local std::unique_ptr<Scratch> scratch;
    if (!scratch)
        scratch.reset(new Scratch);
    return *scratch;
}

// Converters for calls without a slot, opened once per thread and code page
// and reset before each use: every call starts from the initial state, as
// with a fresh converter, without paying for an open per block.
class ThreadConverters {
public:
    ~ThreadConverters()
    {
        for (auto& entry : m_list)
            ucnv_close(entry.second);
    }

    UConverter* Get(int32_t id, UErrorCode& err)
    {
        for (auto& entry : m_list) {
            if (entry.first == id) {
                ucnv_reset(entry.second);
                return entry.second;
            }
        }
        const std::string name = GetEncodingConverterNameBytes(id);
        if (name.empty()) {
            err = U_ILLEGAL_ARGUMENT_ERROR;
            return nullptr;
        }
        UConverter* cnv = ucnv_open(name.c_str(), &err);
        if (U_FAILURE(err) || cnv == nullptr) {
            if (cnv != nullptr)
                ucnv_close(cnv);
            if (U_SUCCESS(err))
                err = U_INTERNAL_PROGRAM_ERROR;
            return nullptr;
        }
        if (m_list.size() >= kMaxKept) {
            ucnv_close(m_list.front().second);
            m_list.erase(m_list.begin());
        }
        m_list.emplace_back(id, cnv);
        return cnv;
    }

private:
    static constexpr size_t kMaxKept = 16;
    std::vector<std::pair<int32_t, UConverter*>> m_list;
};

UConverter* Acquire(int32_t id, UConverter** slot, UErrorCode& err)
{
    if (slot != nullptr && *slot != nullptr)
        return *slot;
    if (slot == nullptr) {
        static thread_local ThreadConverters converters;
        return converters.Get(id, err);
    }
    const std::string name = GetEncodingConverterNameBytes(id);
    if (name.empty()) {
        err = U_ILLEGAL_ARGUMENT_ERROR;
        return nullptr;
    }
    UConverter* cnv = ucnv_open(name.c_str(), &err);
    if (U_FAILURE(err) || cnv == nullptr) {
        if (cnv != nullptr)
            ucnv_close(cnv);
        if (U_SUCCESS(err))
            err = U_INTERNAL_PROGRAM_ERROR;
        return nullptr;
    }
    *slot = cnv;
    return cnv;
}

// ---- decoding -----------------------------------------------------------------

// Sinks hand out a window of room for up to n characters (and offsets) and
// take back how far it was filled.

// Writes into a fixed caller range; when it is full the call fails.
struct RangeWideSink {
    wchar_t* cur;
    wchar_t* end;
    int32_t* offsets;
    wchar_t* begin;

    void Window(size_t n, wchar_t*& out, wchar_t*& limit, int32_t*& offOut)
    {
        out = cur;
        limit = size_t(end - cur) < n ? end : cur + n;
        offOut = offsets;
    }
    void Commit(wchar_t* out, int32_t* offOut)
    {
        cur = out;
        offsets = offOut;
    }
    size_t Count() const { return size_t(cur - begin); }
};

// Appends to a growing container (std::vector<wchar_t> or std::wstring).
template <class Text>
struct GrowWideSink {
    Text& text;
    std::vector<int32_t>* offsets;

    void Window(size_t n, wchar_t*& out, wchar_t*& limit, int32_t*& offOut)
    {
        const size_t old = text.size();
        text.resize(old + n);
        out = &text[old];
        limit = out + n;
        offOut = nullptr;
        if (offsets != nullptr) {
            offsets->resize(old + n);
            offOut = offsets->data() + old;
        }
    }
    void Commit(wchar_t* out, int32_t*)
    {
        const size_t size = size_t(out - &text[0]);
        text.resize(size);
        if (offsets != nullptr)
            offsets->resize(size);
    }
    size_t Count() const { return text.size(); }
};

// Turns one load of UTF-16 units into code points in the sink's window.
// A lead surrogate at the end of the load waits for the next one. Returns
// false when the window is full.
template <bool kOffsets>
bool PivotToWide(const UChar* units, const int32_t* offs, int32_t base, int32_t n,
                 bool& haveLead, UChar& lead, int32_t& leadOff,
                 wchar_t*& out, wchar_t* limit, int32_t*& offOut)
{
    for (int32_t i = 0; i < n; ++i) {
        const UChar u = units[i];
        int32_t off = -1;
        if (kOffsets)
            off = offs[i] >= 0 ? offs[i] + base : -1;
        if (!U16_IS_SURROGATE(u) && !haveLead) {
            if (out == limit)
                return false;
            *out++ = wchar_t(u);
            if (kOffsets)
                *offOut++ = off;
            continue;
        }
        if (haveLead) {
            haveLead = false;
            if (out == limit)
                return false;
            if (U16_IS_TRAIL(u)) {
                *out++ = wchar_t(U16_GET_SUPPLEMENTARY(lead, u));
                if (kOffsets)
                    *offOut++ = leadOff;
                continue;
            }
            *out++ = wchar_t(0xFFFD);
            if (kOffsets)
                *offOut++ = leadOff;
        }
        if (U16_IS_LEAD(u)) {
            haveLead = true;
            lead = u;
            leadOff = off;
            continue;
        }
        if (out == limit)
            return false;
        *out++ = U16_IS_TRAIL(u) ? wchar_t(0xFFFD) : wchar_t(u);
        if (kOffsets)
            *offOut++ = off;
    }
    return true;
}

// Decodes through the UTF-16 pivot and hands whole code points to the sink,
// each with the offset of the byte where it began. Returns where ICU stopped
// reading the source.
template <class Sink>
const char* DecodeRun(UConverter* cnv, const char* src, const char* srcEnd, bool flush,
                      Sink& sink, bool wantOffsets, UErrorCode& err)
{
    Scratch& s = ThreadScratch();
    const char* p = src;
    bool haveLead = false;
    UChar lead = 0;
    int32_t leadOff = -1;
    for (;;) {
        UChar* t = s.pivot;
        int32_t* offs = wantOffsets ? s.pivotOffsets : nullptr;
        const int32_t base = int32_t(p - src);
        // ICU takes at most 2 GiB per call
        const char* limit = (srcEnd - p > kMaxSlice) ? p + kMaxSlice : srcEnd;
        const bool lastSlice = limit == srcEnd;
        ucnv_toUnicode(cnv, &t, s.pivot + kPivotUnits, &p, limit, offs, flush && lastSlice, &err);
        bool more = err == U_BUFFER_OVERFLOW_ERROR;
        if (more)
            err = U_ZERO_ERROR;
        else if (U_FAILURE(err))
            return p;
        else if (!lastSlice)
            more = true;
        const int32_t n = int32_t(t - s.pivot);
        const bool last = !more;
        // room for every unit, plus a lead surrogate left from the last load
        const size_t room = size_t(n) + 1;
        wchar_t* out = nullptr;
        wchar_t* outLimit = nullptr;
        int32_t* offOut = nullptr;
        sink.Window(room, out, outLimit, offOut);
        bool fits = wantOffsets
            ? PivotToWide<true>(s.pivot, offs, base, n, haveLead, lead, leadOff, out, outLimit, offOut)
            : PivotToWide<false>(s.pivot, offs, base, n, haveLead, lead, leadOff, out, outLimit, offOut);
        if (fits && last && haveLead) {
            // a lone lead surrogate at the very end
            haveLead = false;
            if (out == outLimit) {
                fits = false;
            } else {
                *out++ = wchar_t(0xFFFD);
                if (wantOffsets)
                    *offOut++ = leadOff;
            }
        }
        sink.Commit(out, offOut);
        if (!fits) {
            err = U_BUFFER_OVERFLOW_ERROR;
            return p;
        }
        if (last)
            break;
    }
    return p;
}

// Runs one decode with the converter of the id or the slot's, and works out
// the bytes honestly consumed: without a slot, a trailing partial character
// that the converter swallowed is not counted, so the caller can feed it again.
template <class Sink>
bool Decode(UErrorCode& err, int32_t id, const char* src, const char* srcEnd, Sink& sink,
            bool wantOffsets, UConverter** slot, bool flush, uint64_t& consumed)
{
    consumed = 0;
    UConverter* cnv = Acquire(id, slot, err);
    if (cnv == nullptr)
        return false;
    const char* stop = DecodeRun(cnv, src, srcEnd, flush, sink, wantOffsets, err);
    uint64_t used = uint64_t(stop - src);
    if (slot == nullptr && !flush && U_SUCCESS(err)) {
        UErrorCode pendErr = U_ZERO_ERROR;
        const int32_t pending = ucnv_toUCountPending(cnv, &pendErr);
        if (U_SUCCESS(pendErr) && pending > 0)
            used -= std::min<uint64_t>(used, uint64_t(pending));
    }
    consumed = used;
    return U_SUCCESS(err);
}

// ---- encoding -----------------------------------------------------------------

bool IsScalarValue(wchar_t ch)
{
    const uint32_t c = uint32_t(ch);
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

// Writes into a fixed caller range; full means failure.
struct RangeByteSink {
    char* cur;
    char* end;
    int32_t* offsets;  // caller's array, in step with cur
    char* begin;

    char* Target() { return cur; }
    // ICU takes at most 2 GiB of target per call
    char* Limit() { return end - cur > kMaxSlice ? cur + kMaxSlice : end; }
    int32_t* Offsets() { return offsets; }
    void Commit(char* t)
    {
        if (offsets != nullptr)
            offsets += t - cur;
        cur = t;
    }
    // an overflow is real only when the caller's range is full
    bool Drain() { return cur != end; }
    uint64_t Count() const { return uint64_t(cur - begin); }
};

// Goes through the scratch buffer and appends to a growing container, or
// only counts when there is none.
template <class Bytes>
struct GrowByteSink {
    Bytes* bytes;
    std::vector<int32_t>* offsets;
    Scratch& s;
    uint64_t count = 0;

    char* Target() { return s.out; }
    char* Limit() { return s.out + kOutBytes; }
    int32_t* Offsets() { return offsets != nullptr ? s.outOffsets : nullptr; }
    void Commit(char* t)
    {
        const size_t n = size_t(t - s.out);
        if (bytes != nullptr)
            bytes->insert(bytes->end(), s.out, t);
        if (offsets != nullptr)
            offsets->insert(offsets->end(), s.outOffsets, s.outOffsets + n);
        count += n;
    }
    bool Drain() { return true; }  // the scratch was emptied by Commit
    uint64_t Count() const { return count; }
};

// Encodes the wide characters through the UTF-16 pivot. Offsets written by
// ICU name pivot units; they are turned into indexes of source characters.
// Returns the number of source characters consumed.
template <class Sink>
size_t EncodeRun(UConverter* cnv, const wchar_t* src, const wchar_t* srcEnd, bool flush,
                 Sink& sink, UErrorCode& err)
{
    Scratch& s = ThreadScratch();
    const wchar_t* p = src;
    for (;;) {
        int32_t units = 0;
        while (p < srcEnd && units < kPivotUnits - 1) {
            const wchar_t ch = *p;
            if (!IsScalarValue(ch)) {
                err = U_INVALID_CHAR_FOUND;
                return size_t(p - src);
            }
            const int32_t index = int32_t(p - src);
            const uint32_t c = uint32_t(ch);
            if (c < 0x10000) {
                s.unitChar[units] = index;
                s.pivot[units++] = UChar(c);
            } else {
                s.unitChar[units] = index;
                s.pivot[units++] = U16_LEAD(c);
                s.unitChar[units] = index;
                s.pivot[units++] = U16_TRAIL(c);
            }
            ++p;
        }
        const bool last = p == srcEnd;
        const UChar* u = s.pivot;
        const UChar* uEnd = s.pivot + units;
        for (;;) {
            char* t = sink.Target();
            char* const t0 = t;
            int32_t* offs = sink.Offsets();
            const int32_t base = int32_t(u - s.pivot);
            ucnv_fromUnicode(cnv, &t, sink.Limit(), &u, uEnd, offs, flush && last, &err);
            if (offs != nullptr) {
                for (char* b = t0; b < t; ++b, ++offs) {
                    const int32_t o = *offs;
                    *offs = (o >= 0 && base + o < units) ? s.unitChar[base + o] : -1;
                }
            }
            sink.Commit(t);
            if (err == U_BUFFER_OVERFLOW_ERROR) {
                if (!sink.Drain())
                    return size_t(p - src);
                err = U_ZERO_ERROR;
                continue;
            }
            break;
        }
        if (U_FAILURE(err) || last)
            break;
    }
    return size_t(p - src);
}

template <class Sink>
bool Encode(UErrorCode& err, int32_t id, const wchar_t* src, const wchar_t* srcEnd,
            Sink& sink, UConverter** slot, bool flush, size_t& consumed)
{
    consumed = 0;
    UConverter* cnv = Acquire(id, slot, err);
    if (cnv == nullptr)
        return false;
    consumed = EncodeRun(cnv, src, srcEnd, flush, sink, err);
    return U_SUCCESS(err);
}

void LogFailure(const char* where, const std::exception& e)
{
    ZV_LOG_ALWAYS << where << ": " << e.what() << std::endl;
}

} // namespace

// ---- status word --------------------------------------------------------------

void ResetConversionState(ConversionState& status)
{
    status = 0;
}

void ReleaseConversionState(ConversionState&)
{
}

int32_t QueryConversionState(const ConversionState&)
{
    return 0;
}

// ---- core -----------------------------------------------------------------------

bool CodePageToWide(ConversionState& status, int32_t id, const char* srcBegin,
                    const char* srcEnd, wchar_t* dstBegin, wchar_t* dstEnd,
                    uint64_t* bytesConsumed, uint64_t* charsProduced, int32_t* offsets,
                    UConverter** slot, bool flush)
{
    if (U_FAILURE(UErrorCode(status)))
        return false;
    if (srcBegin == nullptr || srcEnd < srcBegin) {
        srcBegin = srcEnd = nullptr;
    }
    if (dstBegin == nullptr || dstEnd < dstBegin)
        dstBegin = dstEnd = nullptr;
    UErrorCode err = UErrorCode(status);
    RangeWideSink sink{dstBegin, dstEnd, offsets, dstBegin};
    uint64_t consumed = 0;
    try {
        Decode(err, id, srcBegin, srcEnd, sink, offsets != nullptr, slot, flush, consumed);
    } catch (const std::bad_alloc& e) {
        LogFailure("CodePageToWide", e);
        err = U_MEMORY_ALLOCATION_ERROR;
    }
    if (bytesConsumed != nullptr)
        *bytesConsumed = consumed;
    if (charsProduced != nullptr)
        *charsProduced = sink.Count();
    status = err;
    return U_SUCCESS(err);
}

bool WideToCodePage(ConversionState& status, int32_t id, const wchar_t* srcBegin,
                    const wchar_t* srcEnd, char* dstBegin, char* dstEnd, int64_t* consumed,
                    uint64_t* bytesWritten, int32_t* offsets, UConverter** slot, bool flush)
{
    if (U_FAILURE(UErrorCode(status)))
        return false;
    if (srcBegin == nullptr || srcEnd < srcBegin)
        srcBegin = srcEnd = nullptr;
    if (dstBegin == nullptr || dstEnd < dstBegin)
        dstBegin = dstEnd = nullptr;
    UErrorCode err = UErrorCode(status);
    RangeByteSink sink{dstBegin, dstEnd, offsets, dstBegin};
    size_t used = 0;
    try {
        Encode(err, id, srcBegin, srcEnd, sink, slot, flush, used);
    } catch (const std::bad_alloc& e) {
        LogFailure("WideToCodePage", e);
        err = U_MEMORY_ALLOCATION_ERROR;
    }
    if (bytesWritten != nullptr)
        *bytesWritten = sink.Count();
    if (consumed != nullptr)
        *consumed = int64_t(used);
    status = err;
    return U_SUCCESS(err);
}

// ---- wrappers -------------------------------------------------------------------

bool ConvertBufferToWide(int32_t id, const std::vector<char>& bytes, std::vector<wchar_t>& wide,
                         uint64_t* bytesConsumed, uint64_t* charsProduced,
                         std::vector<int32_t>* offsets, UConverter** slot, bool flush)
{
    if (bytesConsumed != nullptr)
        *bytesConsumed = 0;
    if (charsProduced != nullptr)
        *charsProduced = 0;
    try {
        // at most about one character per smallest byte sequence; the
        // reserve is a hint, the sink grows when a code page needs more
        const size_t estimate = bytes.size() / size_t(std::max(1, GetEncodingMinCharSize(id))) + 16;
        wide.clear();
        wide.reserve(estimate);
        if (offsets != nullptr) {
            offsets->clear();
            offsets->reserve(estimate);
        }
        GrowWideSink<std::vector<wchar_t>> sink{wide, offsets};
        UErrorCode err = U_ZERO_ERROR;
        uint64_t consumed = 0;
        const char* data = bytes.empty() ? nullptr : bytes.data();
        const bool ok = Decode(err, id, data, data + bytes.size(), sink, offsets != nullptr,
                               slot, flush, consumed);
        if (!ok) {
            wide.clear();
            if (offsets != nullptr)
                offsets->clear();
            return false;
        }
        if (bytesConsumed != nullptr)
            *bytesConsumed = consumed;
        if (charsProduced != nullptr)
            *charsProduced = wide.size();
        return true;
    } catch (const std::bad_alloc& e) {
        LogFailure("ConvertBufferToWide", e);
    } catch (const std::length_error& e) {
        LogFailure("ConvertBufferToWide", e);
    }
    return false;
}

bool ConvertBufferEncoding(int32_t id, const std::vector<wchar_t>& wide, size_t n,
                           std::vector<char>& bytes, int64_t* consumed,
                           uint64_t* bytesWritten, std::vector<int32_t>* offsets)
{
    if (wide.empty())
        return false;
    n = std::min(n, wide.size());
    try {
        bytes.clear();
        bytes.reserve(n + 16);
        if (offsets != nullptr) {
            offsets->clear();
            offsets->reserve(n + 16);
        }
        GrowByteSink<std::vector<char>> sink{&bytes, offsets, ThreadScratch()};
        UErrorCode err = U_ZERO_ERROR;
        size_t used = 0;
        const bool ok = Encode(err, id, wide.data(), wide.data() + n, sink, nullptr, true, used);
        if (consumed != nullptr)
            *consumed = int64_t(used);
        if (bytesWritten != nullptr)
            *bytesWritten = sink.Count();
        if (!ok)
            return false;
        bytes.shrink_to_fit();
        if (offsets != nullptr)
            offsets->shrink_to_fit();
        return true;
    } catch (const std::bad_alloc& e) {
        LogFailure("ConvertBufferEncoding", e);
    }
    return false;
}

bool ConvertWholeBufferEncoding(int32_t id, const std::vector<wchar_t>& wide,
                                std::vector<char>& bytes, int64_t* consumed,
                                uint64_t* bytesWritten, std::vector<int32_t>* offsets)
{
    return ConvertBufferEncoding(id, wide, wide.size(), bytes, consumed, bytesWritten, offsets);
}

int64_t GetEncodedByteCount(int32_t id, const std::vector<wchar_t>& wide, size_t n)
{
    if (wide.empty())
        return 0;
    n = std::min(n, wide.size());
    try {
        GrowByteSink<std::vector<char>> sink{nullptr, nullptr, ThreadScratch()};
        UErrorCode err = U_ZERO_ERROR;
        size_t used = 0;
        if (!Encode(err, id, wide.data(), wide.data() + n, sink, nullptr, true, used))
            return -1;
        return int64_t(sink.Count());
    } catch (const std::bad_alloc& e) {
        LogFailure("GetEncodedByteCount", e);
    }
    return -1;
}

std::string WideToEncodedBytes(const wxString& text, int32_t id)
{
    if (text.empty())
        return std::string();
    try {
        const wchar_t* src = text.wc_str();
        const size_t len = text.length();
        std::string out;
        out.reserve(len + 16);
        GrowByteSink<std::string> sink{&out, nullptr, ThreadScratch()};
        UErrorCode err = U_ZERO_ERROR;
        size_t used = 0;
        if (!Encode(err, id, src, src + len, sink, nullptr, true, used))
            return std::string();
        return out;
    } catch (const std::bad_alloc& e) {
        LogFailure("WideToEncodedBytes", e);
    }
    return std::string();
}

namespace {

wxString DecodeWhole(const char* bytes, size_t len, int32_t id, const char* where)
{
    if (len == 0)
        return wxString();
    try {
        std::wstring out;
        out.reserve(len / size_t(std::max(1, GetEncodingMinCharSize(id))) + 16);
        GrowWideSink<std::wstring> sink{out, nullptr};
        UErrorCode err = U_ZERO_ERROR;
        uint64_t consumed = 0;
        // a whole text: a character cut off at its end shows as the
        // substitution character instead of vanishing
        if (!Decode(err, id, bytes, bytes + len, sink, false, nullptr, true, consumed))
            return wxString();
        return wxString(out.data(), out.size());
    } catch (const std::bad_alloc& e) {
        LogFailure(where, e);
    }
    return wxString();
}

} // namespace

wxString CodePageStringToWide(const std::string& bytes, int32_t id)
{
    return DecodeWhole(bytes.data(), bytes.size(), id, "CodePageStringToWide");
}

wxString CodePageBytesToWide(const char* bytes, int32_t id)
{
    if (bytes == nullptr)
        return wxString();
    return DecodeWhole(bytes, std::strlen(bytes), id, "CodePageBytesToWide");
}

bool WideToUtf16(const std::vector<wchar_t>& wide, std::vector<UChar>& utf16)
{
    try {
        if (wide.empty()) {
            utf16.push_back(0);
            return true;
        }
        size_t units = wide.size();
        for (wchar_t ch : wide) {
            if (!IsScalarValue(ch))
                return false;
            if (uint32_t(ch) >= 0x10000)
                ++units;
        }
        utf16.resize(units);
        size_t k = 0;
        for (wchar_t ch : wide) {
            const uint32_t c = uint32_t(ch);
            if (c < 0x10000) {
                utf16[k++] = UChar(c);
            } else {
                utf16[k++] = U16_LEAD(c);
                utf16[k++] = U16_TRAIL(c);
            }
        }
        return true;
    } catch (const std::bad_alloc& e) {
        LogFailure("WideToUtf16", e);
    }
    return false;
}

bool Utf16ToWide(const std::vector<UChar>& utf16, std::vector<wchar_t>& wide)
{
    try {
        if (utf16.empty()) {
            wide.push_back(0);
            return true;
        }
        std::vector<wchar_t> out;
        out.reserve(utf16.size());
        for (size_t i = 0; i < utf16.size(); ++i) {
            const UChar u = utf16[i];
            if (U16_IS_LEAD(u)) {
                if (i + 1 >= utf16.size() || !U16_IS_TRAIL(utf16[i + 1]))
                    return false;
                out.push_back(wchar_t(U16_GET_SUPPLEMENTARY(u, utf16[i + 1])));
                ++i;
            } else if (U16_IS_TRAIL(u)) {
                return false;
            } else {
                out.push_back(wchar_t(u));
            }
        }
        wide.swap(out);
        return true;
    } catch (const std::bad_alloc& e) {
        LogFailure("Utf16ToWide", e);
    }
    return false;
}

// ---- adapters -------------------------------------------------------------------

int CodePageToWideChars(int32_t id, uint32_t, const char* src, int srcLen, wchar_t* dst,
                        int dstCapacity, UConverter** slot)
{
    if (src == nullptr || srcLen <= 0 || dst == nullptr || dstCapacity <= 0)
        return 0;
    ConversionState status = 0;
    uint64_t consumed = 0, produced = 0;
    // with a slot the converter carries a split character to the next call;
    // without one the text is complete, so its end is flushed
    if (!CodePageToWide(status, id, src, src + srcLen, dst, dst + dstCapacity, &consumed,
                        &produced, nullptr, slot, slot == nullptr))
        return 0;
    return int(produced);
}

int WideCharsToCodePage(int32_t id, uint32_t, const wchar_t* src, int srcLen, char* dst,
                        int dstCapacity, const char*, bool*, int, UConverter** slot, int)
{
    if (src == nullptr || srcLen <= 0 || dst == nullptr || dstCapacity <= 0)
        return 0;
    ConversionState status = 0;
    int64_t consumed = 0;
    uint64_t written = 0;
    if (!WideToCodePage(status, id, src, src + srcLen, dst, dst + dstCapacity, &consumed,
                        &written, nullptr, slot, true))
        return 0;
    return int(written);
}

int Latin1ToWide(uint32_t, uint32_t, const char* src, int srcLen, wchar_t* dst, int dstCapacity)
{
    if (src == nullptr)
        return 0;
    wxCSConv conv(wxFONTENCODING_ISO8859_1);
    const size_t len = srcLen < 0 ? wxNO_LEN : size_t(srcLen);
    const size_t need = conv.ToWChar(nullptr, 0, src, len);
    if (need == wxCONV_FAILED)
        return 0;
    if (need > size_t(INT_MAX))
        return 0;
    if (dst == nullptr || dstCapacity < 0 || size_t(dstCapacity) < need)
        return int(need);
    const size_t n = conv.ToWChar(dst, size_t(dstCapacity), src, len);
    return n == wxCONV_FAILED ? 0 : int(n);
}

int WideToLatin1(uint32_t, uint32_t, const wchar_t* src, int srcLen, char* dst, int dstCapacity)
{
    if (src == nullptr)
        return 0;
    wxCSConv conv(wxFONTENCODING_ISO8859_1);
    const size_t len = srcLen < 0 ? wxNO_LEN : size_t(srcLen);
    const size_t need = conv.FromWChar(nullptr, 0, src, len);
    if (need == wxCONV_FAILED)
        return 0;
    if (need > size_t(INT_MAX))
        return 0;
    if (dst == nullptr || dstCapacity < 0 || size_t(dstCapacity) < need)
        return int(need);
    const size_t n = conv.FromWChar(dst, size_t(dstCapacity), src, len);
    return n == wxCONV_FAILED ? 0 : int(n);
}

// ---- CodePageConverter ------------------------------------------------------------

namespace {

UConverter* OpenOrThrow(int32_t id, const char* what)
{
    const std::string name = GetEncodingConverterNameBytes(id);
    UErrorCode err = U_ZERO_ERROR;
    UConverter* cnv = name.empty() ? nullptr : ucnv_open(name.c_str(), &err);
    if (cnv == nullptr || U_FAILURE(err)) {
        if (cnv != nullptr)
            ucnv_close(cnv);
        const wxCharBuffer shown = wxConvLibc.cWC2MB(GetEncodingConverterName(id).wc_str());
        throw std::invalid_argument(std::string(what) + (shown.data() ? shown.data() : ""));
    }
    return cnv;
}

} // namespace

CodePageConverter::CodePageConverter(int32_t sourceId, int32_t targetId)
{
    m_status = 0;
    m_source = OpenOrThrow(sourceId, "Invalid source encoding: ");
    try {
        m_target = OpenOrThrow(targetId, "Invalid target encoding: ");
    } catch (...) {
        ucnv_close(m_source);
        throw;
    }
}

CodePageConverter::~CodePageConverter()
{
    ucnv_close(m_source);
    ucnv_close(m_target);
}

bool CodePageConverter::Convert(const char* srcBegin, const char* srcEnd, char* dstBegin,
                                char* dstEnd, bool flush, uint64_t* bytesConsumed,
                                uint64_t* bytesWritten)
{
    if (U_FAILURE(UErrorCode(m_status)))
        return false;
    if (srcBegin == nullptr || srcEnd < srcBegin)
        srcBegin = srcEnd = nullptr;
    if (dstBegin == nullptr || dstEnd < dstBegin)
        dstBegin = dstEnd = nullptr;
    UErrorCode err = UErrorCode(m_status);
    const char* s = srcBegin;
    char* t = dstBegin;
    // reset only at the start of a stream: between blocks the converters
    // keep split characters and shift states
    ucnv_convertEx(m_target, m_source, &t, dstEnd, &s, srcEnd, m_pivot, &m_pivotSource,
                   &m_pivotTarget, m_pivot + sizeof(m_pivot) / sizeof(m_pivot[0]), m_reset,
                   flush, &err);
    m_reset = flush;
    if (bytesConsumed != nullptr)
        *bytesConsumed = uint64_t(s - srcBegin);
    if (bytesWritten != nullptr)
        *bytesWritten = uint64_t(t - dstBegin);
    m_status = err;
    return U_SUCCESS(err);
}
