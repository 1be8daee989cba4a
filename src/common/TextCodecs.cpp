#include "TextCodecs.h"

#include <cwchar>

namespace zvcodec {

namespace {

const wchar_t kHexDigits[] = L"0123456789ABCDEF";

void AppendHex2(std::wstring& out, unsigned value)
{
    out += kHexDigits[(value >> 4) & 15];
    out += kHexDigits[value & 15];
}

// "%02X": upper-case hexadecimal, at least two digits.
void AppendHexMin2(std::wstring& out, uint32_t value)
{
    wchar_t digits[8];
    int n = 0;
    do {
        digits[n++] = kHexDigits[value & 15];
        value >>= 4;
    } while (value != 0);
    if (n < 2)
        digits[n++] = L'0';
    while (n > 0)
        out += digits[--n];
}

bool IsAsciiAlnum(uint32_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsUnreserved(uint32_t c) { return IsAsciiAlnum(c) || c == '_' || c == '-' || c == '.'; }

bool IsTagNameChar(uint32_t c) { return IsAsciiAlnum(c) || c == '_' || c == '/'; }

int HexValue(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    return -1;
}

// What the C library's "%02X" scan reads from the (up to) two characters
// after a "%": 0 when it reads nothing.
uint32_t ScanEscape(const wchar_t* chars, int count)
{
    if (count == 2) {
        const int hi = HexValue(chars[0]);
        const int lo = HexValue(chars[1]);
        if (hi >= 0 && lo >= 0)
            return uint32_t(hi * 16 + lo);
    } else if (count == 1) {
        const int v = HexValue(chars[0]);
        if (v >= 0)
            return uint32_t(v);
    }
    // Blanks, signs and the like: as the scan itself reads them.
    wchar_t text[3] = {0, 0, 0};
    for (int i = 0; i < count; ++i)
        text[i] = chars[i];
    unsigned int value = 0;
    if (std::swscanf(text, L"%02X", &value) != 1)
        return 0;
    return uint32_t(value);
}

bool IsValidScalar(uint32_t c) { return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF); }

void AppendUtf8Unchecked(std::string& out, uint32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | ((c >> 18) & 0x07));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

} // namespace

// ---- percent escapes --------------------------------------------------------

void AppendPercentEscape(std::wstring& out, uint32_t c)
{
    if (c <= 0xFF) {
        out += L'%';
        AppendHex2(out, c);
        return;
    }
    // Lone surrogates and codes past Unicode have no UTF-8 form; their
    // code is written as it is, as the only form left.
    if (!IsValidScalar(c)) {
        out += L'%';
        AppendHexMin2(out, c);
        return;
    }
    std::string bytes;
    AppendUtf8Unchecked(bytes, c);
    for (unsigned char b : bytes) {
        out += L'%';
        AppendHex2(out, b);
    }
}

void PercentEncoder::Plain(wchar_t ch, std::wstring& out)
{
    const uint32_t c = uint32_t(ch);
    if (m_mode != EscapeMode::All && IsUnreserved(c)) {
        out += ch;
        return;
    }
    if (m_mode == EscapeMode::Url && c == ' ') {
        out += L'+';
        return;
    }
    AppendPercentEscape(out, c);
}

void PercentEncoder::Undecided(std::wstring& out)
{
    // No ">" closed it: the "<" is escaped and the characters after it are
    // walked again outside a tag (none of them can open another).
    AppendPercentEscape(out, '<');
    for (size_t i = 1; i < m_pending.size(); ++i)
        Plain(m_pending[i], out);
    m_pending.clear();
}

void PercentEncoder::Feed(const wchar_t* text, size_t count, std::wstring& out)
{
    if (m_mode != EscapeMode::RawKeepTags) {
        for (size_t i = 0; i < count; ++i)
            Plain(text[i], out);
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        const wchar_t c = text[i];
        if (!m_pending.empty()) {
            if (c == L'>') {
                out += m_pending;
                out += c;
                m_pending.clear();
                continue;
            }
            if (IsTagNameChar(uint32_t(c))) {
                m_pending += c;
                continue;
            }
            Undecided(out);
        }
        if (c == L'<')
            m_pending = L"<";
        else
            Plain(c, out);
    }
}

void PercentEncoder::Finish(std::wstring& out)
{
    if (!m_pending.empty())
        Undecided(out);
}

void PercentDecoder::FlushBytes(std::wstring& out)
{
    // An unfinished or invalid sequence: each byte is the character of its code.
    for (int i = 0; i < m_byteCount; ++i)
        out += wchar_t(m_bytes[i]);
    m_byteCount = 0;
    m_byteNeed = 0;
}

void PercentDecoder::TakeByte(unsigned value, std::wstring& out)
{
    if (m_byteCount > 0) {
        bool fits = value >= 0x80 && value <= 0xBF;
        if (fits && m_byteCount == 1) {
            // Second bytes that would make an overlong form, a surrogate or
            // a code past Unicode.
            const unsigned lead = m_bytes[0];
            if ((lead == 0xE0 && value < 0xA0) || (lead == 0xED && value > 0x9F) || (lead == 0xF0 && value < 0x90) ||
                (lead == 0xF4 && value > 0x8F))
                fits = false;
        }
        if (fits) {
            m_bytes[m_byteCount++] = (unsigned char)value;
            if (m_byteCount == m_byteNeed) {
                uint32_t code = 0;
                const unsigned lead = m_bytes[0];
                code = m_byteNeed == 2 ? (lead & 0x1F) : m_byteNeed == 3 ? (lead & 0x0F) : (lead & 0x07);
                for (int i = 1; i < m_byteNeed; ++i)
                    code = (code << 6) | (m_bytes[i] & 0x3F);
                out += wchar_t(code);
                m_byteCount = 0;
                m_byteNeed = 0;
            }
            return;
        }
        FlushBytes(out);
    }
    // Only leads of characters above U+00FF start a sequence: lower codes
    // come as one escape each, as the encoder writes them.
    if (value >= 0xC4 && value <= 0xF4) {
        m_bytes[0] = (unsigned char)value;
        m_byteCount = 1;
        m_byteNeed = value < 0xE0 ? 2 : value < 0xF0 ? 3 : 4;
        return;
    }
    out += wchar_t(value);
}

void PercentDecoder::Feed(const wchar_t* text, size_t count, std::wstring& out)
{
    for (size_t i = 0; i < count; ++i) {
        const wchar_t c = text[i];
        if (m_escapeChars >= 0) {
            m_escape[m_escapeChars++] = c;
            if (m_escapeChars < 2)
                continue;
            const uint32_t value = ScanEscape(m_escape, 2);
            m_escapeChars = -1;
            if (value >= 1 && value <= 0xFF)
                TakeByte(value, out);
            else
                FlushBytes(out);
            continue;
        }
        if (c == L'%') {
            m_escapeChars = 0;
            continue;
        }
        FlushBytes(out);
        out += (m_plus && c == L'+') ? L' ' : c;
    }
}

void PercentDecoder::Finish(std::wstring& out)
{
    if (m_escapeChars > 0) {
        const uint32_t value = ScanEscape(m_escape, m_escapeChars);
        if (value >= 1 && value <= 0xFF)
            TakeByte(value, out);
    }
    m_escapeChars = -1;
    FlushBytes(out);
}

// ---- HTML character references ------------------------------------------------

const wchar_t* EntityName(uint32_t c)
{
    static const wchar_t* const latin1[96] = {
        L"&nbsp;",   L"&iexcl;",  L"&cent;",   L"&pound;",  L"&curren;", L"&yen;",    L"&brvbar;", L"&sect;",
        L"&uml;",    L"&copy;",   L"&ordf;",   L"&laquo;",  L"&not;",    L"&shy;",    L"&reg;",    L"&macr;",
        L"&deg;",    L"&plusmn;", L"&sup2;",   L"&sup3;",   L"&acute;",  L"&micro;",  L"&para;",   L"&middot;",
        L"&cedil;",  L"&sup1;",   L"&ordm;",   L"&raquo;",  L"&frac14;", L"&frac12;", L"&frac34;", L"&iquest;",
        L"&Agrave;", L"&Aacute;", L"&Acirc;",  L"&Atilde;", L"&Auml;",   L"&Aring;",  L"&AElig;",  L"&Ccedil;",
        L"&Egrave;", L"&Eacute;", L"&Ecirc;",  L"&Euml;",   L"&Igrave;", L"&Iacute;", L"&Icirc;",  L"&Iuml;",
        L"&ETH;",    L"&Ntilde;", L"&Ograve;", L"&Oacute;", L"&Ocirc;",  L"&Otilde;", L"&Ouml;",   L"&times;",
        L"&Oslash;", L"&Ugrave;", L"&Uacute;", L"&Ucirc;",  L"&Uuml;",   L"&Yacute;", L"&THORN;",  L"&szlig;",
        L"&agrave;", L"&aacute;", L"&acirc;",  L"&atilde;", L"&auml;",   L"&aring;",  L"&aelig;",  L"&ccedil;",
        L"&egrave;", L"&eacute;", L"&ecirc;",  L"&euml;",   L"&igrave;", L"&iacute;", L"&icirc;",  L"&iuml;",
        L"&eth;",    L"&ntilde;", L"&ograve;", L"&oacute;", L"&ocirc;",  L"&otilde;", L"&ouml;",   L"&divide;",
        L"&oslash;", L"&ugrave;", L"&uacute;", L"&ucirc;",  L"&uuml;",   L"&yacute;", L"&thorn;",  L"&yuml;",
    };
    switch (c) {
    case '"': return L"&quot;";
    case '&': return L"&amp;";
    case '<': return L"&lt;";
    case '>': return L"&gt;";
    default: break;
    }
    if (c >= 0xA0 && c <= 0xFF)
        return latin1[c - 0xA0];
    return nullptr;
}

void EntityEncoder::Feed(const wchar_t* text, size_t count, std::wstring& out)
{
    for (size_t i = 0; i < count; ++i) {
        const wchar_t c = text[i];
        const wchar_t* name = EntityName(uint32_t(c));
        if (!name) {
            out += c;
            continue;
        }
        if (m_mode == EntityMode::NamedNoTags) {
            if (c == L'<')
                m_inTag = true;
            else if (c == L'>')
                m_inTag = false;
            if (c == L'<' || c == L'>' || m_inTag) {
                out += c;
                continue;
            }
            out += name;
        } else if (m_mode == EntityMode::Numbers) {
            out += L"&#";
            out += std::to_wstring(uint32_t(c));
            out += L';';
        } else {
            out += name;
        }
    }
}

// ---- the HTML protector's script lines -----------------------------------------

std::wstring ProtectorWriter::Header(const std::wstring& eol)
{
    std::wstring out;
    out += L"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">";
    out += eol;
    out += L"<NOSCRIPT>This page uses Javascript</NOSCRIPT>";
    out += eol;
    out += L"<SCRIPT LANGUAGE=\"javascript\" TYPE=\"text/javascript\">";
    out += eol;
    return out;
}

void ProtectorWriter::Feed(const wchar_t* text, size_t count, std::wstring& out)
{
    for (size_t i = 0; i < count; ++i) {
        if (m_inLine == 0)
            out += L"document.write(unescape(\"";
        const uint32_t c = uint32_t(text[i]);
        if (c <= 0xFF) {
            out += L'%';
            AppendHex2(out, c);
        } else {
            // The browser's unescape reads "%u" and four digits as one
            // UTF-16 unit.
            uint32_t units[2] = {c, 0};
            int n = 1;
            if (c > 0xFFFF && c <= 0x10FFFF) {
                units[0] = 0xD800 + ((c - 0x10000) >> 10);
                units[1] = 0xDC00 + ((c - 0x10000) & 0x3FF);
                n = 2;
            }
            for (int k = 0; k < n; ++k) {
                out += L"%u";
                const uint32_t u = units[k] & 0xFFFF;
                AppendHex2(out, u >> 8);
                AppendHex2(out, u & 0xFF);
            }
        }
        if (++m_inLine == kCharsPerLine) {
            out += L"\"));";
            out += m_eol;
            m_inLine = 0;
        }
    }
}

void ProtectorWriter::Finish(std::wstring& out)
{
    if (m_inLine > 0) {
        out += L"\"));";
        out += m_eol;
        m_inLine = 0;
    }
    out += L"</SCRIPT>";
    out += m_eol;
}

// ---- Base64 -----------------------------------------------------------------------

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(wchar_t c)
{
    if (c >= L'A' && c <= L'Z')
        return c - L'A';
    if (c >= L'a' && c <= L'z')
        return c - L'a' + 26;
    if (c >= L'0' && c <= L'9')
        return c - L'0' + 52;
    if (c == L'+')
        return 62;
    if (c == L'/')
        return 63;
    return -1;
}
} // namespace

void Base64Encoder::Put(wchar_t c, std::wstring& out)
{
    if (m_column >= m_width) {
        out += m_eol;
        m_column = 0;
    }
    out += c;
    ++m_column;
}

void Base64Encoder::FeedBytes(const unsigned char* bytes, size_t count, std::wstring& out)
{
    for (size_t i = 0; i < count; ++i) {
        m_carry[m_carried++] = bytes[i];
        if (m_carried < 3)
            continue;
        const uint32_t v = (uint32_t(m_carry[0]) << 16) | (uint32_t(m_carry[1]) << 8) | m_carry[2];
        Put(wchar_t(kAlphabet[(v >> 18) & 63]), out);
        Put(wchar_t(kAlphabet[(v >> 12) & 63]), out);
        Put(wchar_t(kAlphabet[(v >> 6) & 63]), out);
        Put(wchar_t(kAlphabet[v & 63]), out);
        m_carried = 0;
    }
}

bool Base64Encoder::FeedText(const wchar_t* text, size_t count, std::wstring& out)
{
    std::string bytes;
    bytes.reserve(count);
    if (!AppendUtf8(bytes, text, count))
        return false;
    FeedBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out);
    return true;
}

void Base64Encoder::Finish(std::wstring& out)
{
    if (m_carried == 0)
        return;
    const uint32_t v = (uint32_t(m_carry[0]) << 16) | (m_carried > 1 ? uint32_t(m_carry[1]) << 8 : 0);
    Put(wchar_t(kAlphabet[(v >> 18) & 63]), out);
    Put(wchar_t(kAlphabet[(v >> 12) & 63]), out);
    Put(m_carried > 1 ? wchar_t(kAlphabet[(v >> 6) & 63]) : L'=', out);
    Put(L'=', out);
    m_carried = 0;
}

void Base64Decoder::Feed(const wchar_t* text, size_t count, std::string& bytes)
{
    for (size_t i = 0; i < count && !m_stopped; ++i) {
        const wchar_t c = text[i];
        if (c == L'\r' || c == L'\n')
            continue;
        const int v = Base64Value(c);
        if (v < 0) {
            m_stopped = true;
            break;
        }
        m_group = (m_group << 6) | uint32_t(v);
        if (++m_inGroup == 4) {
            bytes += char((m_group >> 16) & 0xFF);
            bytes += char((m_group >> 8) & 0xFF);
            bytes += char(m_group & 0xFF);
            m_group = 0;
            m_inGroup = 0;
        }
    }
}

void Base64Decoder::Finish(std::string& bytes)
{
    if (m_inGroup == 2) {
        bytes += char((m_group >> 4) & 0xFF);
    } else if (m_inGroup == 3) {
        bytes += char((m_group >> 10) & 0xFF);
        bytes += char((m_group >> 2) & 0xFF);
    }
    m_group = 0;
    m_inGroup = 0;
}

// ---- UTF-8 ------------------------------------------------------------------------

bool AppendUtf8(std::string& out, const wchar_t* text, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const uint32_t c = uint32_t(text[i]);
        if (!IsValidScalar(c))
            return false;
        AppendUtf8Unchecked(out, c);
    }
    return true;
}

bool Utf8Decoder::Feed(const char* bytes, size_t count, std::wstring& out)
{
    for (size_t i = 0; i < count; ++i) {
        const unsigned b = static_cast<unsigned char>(bytes[i]);
        if (m_need == 0) {
            if (b < 0x80) {
                out += wchar_t(b);
            } else if (b >= 0xC2 && b <= 0xDF) {
                m_code = b & 0x1F;
                m_need = 1;
                m_min = 0x80;
            } else if (b >= 0xE0 && b <= 0xEF) {
                m_code = b & 0x0F;
                m_need = 2;
                m_min = 0x800;
            } else if (b >= 0xF0 && b <= 0xF4) {
                m_code = b & 0x07;
                m_need = 3;
                m_min = 0x10000;
            } else {
                return false;
            }
            continue;
        }
        if ((b & 0xC0) != 0x80)
            return false;
        m_code = (m_code << 6) | (b & 0x3F);
        if (--m_need == 0) {
            if (m_code < m_min || !IsValidScalar(m_code))
                return false;
            out += wchar_t(m_code);
        }
    }
    return true;
}

// ---- GUID declarations -------------------------------------------------------------

std::wstring FormatGuid(const std::wstring& uuid, GuidForm form)
{
    static const size_t groupLengths[5] = {8, 4, 4, 4, 12};
    std::wstring groups[5];
    size_t at = 0;
    for (int g = 0; g < 5; ++g) {
        if (g > 0) {
            if (at >= uuid.size() || uuid[at] != L'-')
                return std::wstring();
            ++at;
        }
        for (size_t k = 0; k < groupLengths[g]; ++k, ++at) {
            if (at >= uuid.size() || HexValue(uuid[at]) < 0)
                return std::wstring();
            groups[g] += wchar_t(kHexDigits[HexValue(uuid[at])]);
        }
    }
    if (at != uuid.size())
        return std::wstring();
    if (form == GuidForm::Raw)
        return groups[0] + L"-" + groups[1] + L"-" + groups[2] + L"-" + groups[3] + L"-" + groups[4];

    // G4 and G5 as eight two-digit pairs.
    const std::wstring tail = groups[3] + groups[4];
    std::wstring pairs;
    for (size_t i = 0; i < 16; i += 2) {
        pairs += L"0x";
        pairs += tail.substr(i, 2);
        if (i + 2 < 16)
            pairs += L", ";
    }
    const std::wstring head = L"0x" + groups[0] + L", 0x" + groups[1] + L", 0x" + groups[2] + L", ";
    switch (form) {
    case GuidForm::ConstGuid: return L"static const GUID = {" + head + L"{" + pairs + L"}};";
    case GuidForm::DefineGuid: return L"DEFINE_GUID(, " + head + pairs + L");";
    case GuidForm::ImplementOleCreate: return L"IMPLEMENT_OLECREATE(,, " + head + pairs + L");";
    case GuidForm::Raw: break;
    }
    return std::wstring();
}

} // namespace zvcodec
