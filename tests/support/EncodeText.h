// Bytes of text given as code points, in an encoding kind of the program:
// 5 UTF-16 LE, 6 UTF-16 BE, 7 UTF-32 LE, 8 UTF-32 BE, anything else UTF-8.
#pragma once

#include <cstdint>
#include <string>

namespace zvtest {

inline std::string Encode(const std::u32string& text, int32_t kind)
{
    std::string out;
    auto put16 = [&](unsigned u) {
        if (kind == 5)
            out += char(u & 0xFF), out += char(u >> 8);
        else
            out += char(u >> 8), out += char(u & 0xFF);
    };
    for (char32_t c : text) {
        switch (kind) {
        case 5:
        case 6:
            if (c >= 0x10000) {
                put16(0xD800 + ((c - 0x10000) >> 10));
                put16(0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                put16(c);
            }
            break;
        case 7:
            for (int i = 0; i < 4; ++i)
                out += char((c >> (8 * i)) & 0xFF);
            break;
        case 8:
            for (int i = 3; i >= 0; --i)
                out += char((c >> (8 * i)) & 0xFF);
            break;
        default:
            if (c < 0x80) {
                out += char(c);
            } else if (c < 0x800) {
                out += char(0xC0 | (c >> 6)), out += char(0x80 | (c & 0x3F));
            } else if (c < 0x10000) {
                out += char(0xE0 | (c >> 12)), out += char(0x80 | ((c >> 6) & 0x3F));
                out += char(0x80 | (c & 0x3F));
            } else {
                out += char(0xF0 | (c >> 18)), out += char(0x80 | ((c >> 12) & 0x3F));
                out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
            }
            break;
        }
    }
    return out;
}

}  // namespace zvtest
