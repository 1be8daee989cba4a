#include "common/LineEnds.h"

#include "common/Log.h"

#include <cstring>
#include <new>

namespace qrl_util {

namespace {

template <typename Char>
uint32_t Bounded(const Char* data, uint32_t maximum)
{
    if (!data)
        return 0;
    uint32_t n = 0;
    while (n < maximum && data[n] != 0)
        ++n;
    return n;
}

template <typename Char>
void Rewrite(const Char* in, uint32_t length, int mode, std::vector<Char>& out)
{
    const Char cr = Char('\r');
    const Char lf = Char('\n');
    for (uint32_t i = 0; i < length; ++i) {
        const Char c = in[i];
        if (c != cr && c != lf) {
            out.push_back(c);
            continue;
        }
        // A CR LF pair counts as one line end.
        if (c == cr && i + 1 < length && in[i + 1] == lf)
            ++i;
        if (mode == kLineEndCrLf) {
            out.push_back(cr);
            out.push_back(lf);
        } else {
            out.push_back(mode == kLineEndLf ? lf : cr);
        }
    }
}

template <typename Char>
bool NoInnerNul(const Char* data, uint32_t length)
{
    if (length <= 1)
        return true;
    if (!data)
        return false;
    for (uint32_t i = 0; i + 1 < length; ++i)
        if (data[i] == 0)
            return false;
    return true;
}

// Unsigned 32-bit decimal number at text (wrapping as the field does).
uint32_t ReadDecimal(const char* text)
{
    uint32_t value = 0;
    while (*text >= '0' && *text <= '9')
        value = value * 10u + uint32_t(*text++ - '0');
    return value;
}

}  // namespace

LineEndConverter::LineEndConverter() : wideOut_(1, 0), narrowOut_(1, 0) {}

LineEndConverter::LineEndConverter(const void* data, uint32_t size, bool wide, int mode)
    : LineEndConverter()
{
    wide_ = wide;
    Convert(data, wide ? size / 4 : size, wide, mode);
}

uint32_t LineEndConverter::MeasureLength(const void* data, uint32_t maximum) const
{
    return wide_ ? Bounded(static_cast<const uint32_t*>(data), maximum)
                 : Bounded(static_cast<const char*>(data), maximum);
}

void LineEndConverter::Convert(const void* data, uint32_t maxLength, bool wide, int mode)
{
    wide_ = wide;
    length_ = MeasureLength(data, maxLength);
    converted_ = false;
    const bool valid = mode == kLineEndCrLf || mode == kLineEndLf || mode == kLineEndCr;
    if (wide_) {
        wideOut_.clear();
        wideOut_.reserve(size_t(length_) + length_ / 3);
        if (length_ && valid)
            Rewrite(static_cast<const uint32_t*>(data), length_, mode, wideOut_);
        wideOut_.push_back(0);
        length_ = uint32_t(wideOut_.size());
    } else {
        narrowOut_.clear();
        narrowOut_.reserve(size_t(length_) + length_ / 3);
        if (length_ && valid)
            Rewrite(static_cast<const char*>(data), length_, mode, narrowOut_);
        narrowOut_.push_back(0);
        length_ = uint32_t(narrowOut_.size());
    }
    converted_ = valid;
}

bool LineEndConverter::HasNoInnerNul(const void* data) const
{
    return wide_ ? HasNoInnerNulWide(static_cast<const uint32_t*>(data))
                 : HasNoInnerNulNarrow(static_cast<const char*>(data));
}

bool LineEndConverter::HasNoInnerNulWide(const uint32_t* data) const
{
    return NoInnerNul(data, length_);
}

bool LineEndConverter::HasNoInnerNulNarrow(const char* data) const
{
    return NoInnerNul(data, length_);
}

uint32_t BoundedLengthWide(const uint32_t* data, uint32_t maximum)
{
    return Bounded(data, maximum);
}

uint32_t BoundedLengthNarrow(const char* data, uint32_t maximum)
{
    return Bounded(data, maximum);
}

bool ParseHtmlFragmentOffsets(const char* text, uint32_t* start, uint32_t* end)
{
    if (!text)
        return false;
    static const char kStart[] = "StartFragment:";
    static const char kEnd[] = "EndFragment:";
    const char* s = std::strstr(text, kStart);
    if (!s)
        return false;
    const size_t length = std::strlen(text);
    const uint32_t first = ReadDecimal(s + sizeof kStart - 1);
    if (first == 0 || first >= length)
        return false;
    const char* e = std::strstr(text, kEnd);
    if (!e)
        return false;
    const uint32_t last = ReadDecimal(e + sizeof kEnd - 1);
    if (last == 0 || last >= length)
        return false;
    if (start)
        *start = first;
    if (end)
        *end = last;
    return first < last;
}

bool ExtractFragmentBytes(const char* data, uint32_t start, uint32_t end, bool skip,
                          std::vector<char>& out)
{
    if (skip || !data || start >= end)
        return false;
    try {
        out.resize(size_t(end - start) + 1);
    } catch (const std::bad_alloc& e) {
        LogStream("../convutil", 125, true) << e.what() << std::endl;
        return false;
    }
    std::memcpy(out.data(), data + start, end - start);
    out.back() = 0;
    return true;
}

wxString MakeSafeFileNamePart(const wchar_t* text, wchar_t replacement)
{
    wxString out;
    if (!text)
        return out;
    static const wchar_t kUnsafe[] = L"\"+,./:;<=>[\\]|";
    for (const wchar_t* p = text; *p; ++p) {
        const bool unsafe = (*p >= 1 && *p <= 31) || std::wcschr(kUnsafe, *p);
        out += unsafe ? replacement : *p;
    }
    return out;
}

}  // namespace qrl_util
