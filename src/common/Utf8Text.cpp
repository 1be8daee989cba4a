#include "common/Utf8Text.h"

namespace qrl_util {

bool DecodeUtf8Strict(const char* data, size_t size, std::wstring* out)
{
    if (out)
        out->clear();
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
    const unsigned char* end = p + size;
    while (p < end) {
        const unsigned c = *p;
        if (c < 0x80) {
            if (out)
                out->push_back(static_cast<wchar_t>(c));
            ++p;
            continue;
        }
        int extra;
        unsigned cp;
        unsigned min;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1; cp = c & 0x1F; min = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2; cp = c & 0x0F; min = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3; cp = c & 0x07; min = 0x10000;
        } else {
            return false;
        }
        if (end - p <= extra)
            return false;
        for (int i = 1; i <= extra; ++i) {
            const unsigned cc = p[i];
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        if (out)
            out->push_back(static_cast<wchar_t>(cp));
        p += extra + 1;
    }
    return true;
}

}  // namespace qrl_util
