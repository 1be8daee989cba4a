// Reading wordfiles: the line and character-set readers the parser uses,
// loading a folder of wordfiles into a fresh table, and picking the language
// of a file by its name, extension or first line.
#include "zvLangSyntax.h"

#include <cstring>

// ---- wordfile readers ----------------------------------------------------------

int64_t zvLangSyntax::ReadWordfileLine(const char* text, wchar_t* output, int64_t& offset)
{
    output[0] = 0;
    if (!text || offset < 0)
        return -1;
    const unsigned char* start = reinterpret_cast<const unsigned char*>(text) + offset;
    if (start[0] == 0)
        return -1;

    // The line's bytes (terminator included) and how far the offset moves.
    int64_t lineBytes = 0;
    int64_t terminator = 0;
    while (lineBytes < kWordfileLineBytes) {
        const unsigned char c = start[lineBytes];
        if (c == 0)
            break;  // unterminated last line: the next call ends the data
        if (c == '\r') {
            // The byte after a CR is always readable: the text ends with a 0.
            terminator = start[lineBytes + 1] == '\n' ? 2 : 1;
            break;
        }
        if (c == '\n') {
            terminator = 1;
            break;
        }
        ++lineBytes;
    }

    // ISO-8859-1: each byte is the character of the same code. The buffer
    // holds kWordfileLineBytes + 2 characters: at most 4095 line bytes come
    // with a two-byte terminator, 4096 come with none, and the closing 0.
    const int64_t total = lineBytes + terminator;
    for (int64_t i = 0; i < total; ++i)
        output[i] = static_cast<wchar_t>(start[i]);
    output[total] = 0;
    offset += total;
    return lineBytes;
}

void zvLangSyntax::ReadCharacterSet(const wchar_t* text, uint8_t table[256])
{
    if (!text)
        return;
    const auto ends = [](wchar_t c) { return c == 0 || c == L'\r' || c == L'\n'; };
    const auto mark = [table](wchar_t c, uint8_t value) {
        // Wordfile characters are at most 255; anything beyond the table is
        // ignored rather than written past it.
        if (static_cast<uint32_t>(c) < 256)
            table[static_cast<uint32_t>(c)] = value;
    };

    uint8_t value = 1;
    const wchar_t* p = text;
    while (!ends(*p)) {
        wchar_t c = *p;
        if (c == L'^') {
            // Escaped: the next character is taken literally.
            c = p[1];
            if (ends(c))
                return;
            ++p;
        } else if (c == L']') {
            return;
        }
        ++p;  // p now follows c
        if (c == L'~') {
            value = 0;
            continue;
        }
        if (*p == L'-') {
            // A range marks from c up to, not including, its second character.
            const wchar_t last = p[1];
            if (ends(last))
                return;
            for (uint32_t code = static_cast<uint32_t>(c); code < static_cast<uint32_t>(last) && code < 256; ++code)
                table[code] = value;
            if (last == L']')
                return;
            p += 2;
            continue;
        }
        mark(c, value);
    }
}
