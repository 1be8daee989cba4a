// Free text stored as upper-case hexadecimal of its UTF-8 bytes.
#include "common/HexCodec.h"

#include <string>

#include "common/Utf8Text.h"

namespace qrl_util {

namespace {

const char kDigits[] = "0123456789ABCDEF";

void AppendByte(wxString& out, unsigned char byte)
{
    out += static_cast<wxChar>(kDigits[byte >> 4]);
    out += static_cast<wxChar>(kDigits[byte & 0x0F]);
}

int DigitValue(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return 0;
}

} // namespace

wxString HexEncodeUtf8(const wxString& text)
{
    wxString out;
    out.reserve(text.length() * 2);
    // Each code point by the UTF-8 bit pattern; done here rather than through
    // a converter so that no text is ever turned into nothing.
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        unsigned long cp = static_cast<unsigned long>((*it).GetValue());
        if (cp == 0)
            break;
        if (cp < 0x80) {
            AppendByte(out, static_cast<unsigned char>(cp));
        } else if (cp < 0x800) {
            AppendByte(out, static_cast<unsigned char>(0xC0 | (cp >> 6)));
            AppendByte(out, static_cast<unsigned char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            AppendByte(out, static_cast<unsigned char>(0xE0 | (cp >> 12)));
            AppendByte(out, static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F)));
            AppendByte(out, static_cast<unsigned char>(0x80 | (cp & 0x3F)));
        } else {
            AppendByte(out, static_cast<unsigned char>(0xF0 | ((cp >> 18) & 0x07)));
            AppendByte(out, static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F)));
            AppendByte(out, static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F)));
            AppendByte(out, static_cast<unsigned char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

wxString HexDecodeUtf8(const wxString& hex)
{
    // One byte per character; anything outside ASCII counts as a non-digit.
    std::string digits;
    digits.reserve(hex.length());
    for (wxString::const_iterator it = hex.begin(); it != hex.end(); ++it) {
        unsigned long c = static_cast<unsigned long>((*it).GetValue());
        if (c == 0)
            break;
        digits += c < 0x80 ? static_cast<char>(c) : '_';
    }

    std::string bytes;
    bytes.reserve(digits.size() / 2);
    for (size_t i = 0; i + 1 < digits.size(); i += 2) {
        int value = DigitValue(static_cast<unsigned char>(digits[i])) * 16 +
                    DigitValue(static_cast<unsigned char>(digits[i + 1]));
        if (value == 0)
            break;  // a decoded 0 byte ends the text
        bytes += static_cast<char>(value);
    }
    if (bytes.empty())
        return wxString();

    // Strictly: the toolkit's converter would take an overlong U+0000 or
    // "/", a surrogate or a value above U+10FFFF, which the encoder never
    // writes and which would not survive the next save.
    std::wstring text;
    if (!DecodeUtf8Strict(bytes.data(), bytes.size(), &text))
        return wxString();
    return wxString(text);
}

} // namespace qrl_util
