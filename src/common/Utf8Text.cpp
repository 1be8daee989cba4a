#include "common/Utf8Text.h"

namespace qrl_util {

namespace {

// The code point that starts at p, and how many bytes it takes; 0 when the
// bytes there are not well-formed UTF-8 (p < end, *p >= 0x80).
size_t DecodeOne(const unsigned char* p, const unsigned char* end, unsigned& cp)
{
    const unsigned c = *p;
    int extra;
    unsigned min;
    if (c >= 0xC2 && c <= 0xDF) {
        extra = 1; cp = c & 0x1F; min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        extra = 2; cp = c & 0x0F; min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        extra = 3; cp = c & 0x07; min = 0x10000;
    } else {
        return 0;
    }
    if (end - p <= extra)
        return 0;
    for (int i = 1; i <= extra; ++i) {
        const unsigned cc = p[i];
        if ((cc & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (cc & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return size_t(extra) + 1;
}

}  // namespace

bool DecodeUtf8Strict(const char* data, size_t size, std::wstring* out)
{
    if (out)
        out->clear();
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
    const unsigned char* end = p + size;
    while (p < end) {
        unsigned cp = *p;
        size_t length = 1;
        if (cp >= 0x80 && (length = DecodeOne(p, end, cp)) == 0)
            return false;
        if (out)
            out->push_back(static_cast<wchar_t>(cp));
        p += length;
    }
    return true;
}

size_t AppendUtf8Lenient(const char* data, size_t size, std::wstring& out)
{
    size_t invalid = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
    const unsigned char* end = p + size;
    out.reserve(out.size() + size);
    while (p < end) {
        unsigned cp = *p;
        size_t length = 1;
        if (cp >= 0x80 && (length = DecodeOne(p, end, cp)) == 0) {
            cp = *p;
            length = 1;
            ++invalid;
        }
        out.push_back(static_cast<wchar_t>(cp));
        p += length;
    }
    return invalid;
}

void AppendUtf8(const wchar_t* text, size_t length, std::string& out)
{
    for (size_t i = 0; i < length; ++i) {
        unsigned cp = static_cast<unsigned>(text[i]);
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            cp = 0xFFFD;
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
}

}  // namespace qrl_util
