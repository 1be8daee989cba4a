// Text encodings of the editor's HTML, URL and Base64 commands, as streaming
// coders: each takes its input in pieces of any size and gives the same
// output as if it had the whole text at once, so that a selection of any
// size converts in blocks. Text is UTF-32 (wchar_t), bytes are UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zvcodec {

// ---- percent escapes --------------------------------------------------------

enum class EscapeMode {
    All,         // every character escaped
    Raw,         // all but ASCII letters, digits, "_", "-" and "."
    RawKeepTags, // as Raw; simple tags ("<b>", "</p>", "<br/>") left as they are
    Url,         // as Raw, a space becomes "+"
};

// Appends the escape of one character: "%XX" for a code up to U+00FF, the
// "%XX" of each UTF-8 byte above it, so that decoding gives it back.
void AppendPercentEscape(std::wstring& out, uint32_t c);

class PercentEncoder {
public:
    explicit PercentEncoder(EscapeMode mode) : m_mode(mode) {}
    void Feed(const wchar_t* text, size_t count, std::wstring& out);
    // The end of the text: a pending "<" that found no ">" is escaped.
    void Finish(std::wstring& out);

private:
    void Plain(wchar_t c, std::wstring& out);
    void Undecided(std::wstring& out);
    EscapeMode m_mode;
    // "<" and the tag characters after it while it is not known whether a
    // ">" closes them.
    std::wstring m_pending;
};

// "%" and the two characters after it become the character of that
// hexadecimal code (upper or lower case, at most two digits; one that holds
// no digit gives nothing, as does code 0). A run of escapes that spells the
// UTF-8 bytes of a character above U+00FF gives that character. With plus,
// "+" becomes a space.
class PercentDecoder {
public:
    explicit PercentDecoder(bool plusIsSpace) : m_plus(plusIsSpace) {}
    void Feed(const wchar_t* text, size_t count, std::wstring& out);
    void Finish(std::wstring& out);

private:
    void TakeByte(unsigned value, std::wstring& out);
    void FlushBytes(std::wstring& out);
    bool m_plus;
    int m_escapeChars = -1;  // -1 outside an escape, else digits read after "%"
    wchar_t m_escape[2] = {0, 0};
    unsigned char m_bytes[4] = {0, 0, 0, 0};  // a UTF-8 sequence being collected
    int m_byteCount = 0;
    int m_byteNeed = 0;
};

// ---- HTML character references -------------------------------------------------

enum class EntityMode {
    Named,       // "&lt;", "&eacute;" ...
    NamedNoTags, // named, everything from "<" to ">" left as it is
    Numbers,     // "&#60;", "&#233;" ...
};

// The named reference of a character ("&amp;"), or null when it has none:
// the four markup characters and U+00A0 to U+00FF.
const wchar_t* EntityName(uint32_t c);

class EntityEncoder {
public:
    explicit EntityEncoder(EntityMode mode) : m_mode(mode) {}
    void Feed(const wchar_t* text, size_t count, std::wstring& out);

private:
    EntityMode m_mode;
    bool m_inTag = false;
};

// ---- the HTML protector's script lines -----------------------------------------

// Writes a block of HTML as lines document.write(unescape("...")); of 40
// characters each. Characters up to U+00FF are written "%XX", others
// "%uXXXX" (UTF-16 units), which the browser's unescape turns back.
class ProtectorWriter {
public:
    explicit ProtectorWriter(std::wstring terminator) : m_eol(std::move(terminator)) {}
    static std::wstring Header(const std::wstring& eol);
    void Feed(const wchar_t* text, size_t count, std::wstring& out);
    // Closes the last line and appends the closing script tag.
    void Finish(std::wstring& out);
    static constexpr size_t kCharsPerLine = 40;

private:
    std::wstring m_eol;
    size_t m_inLine = 0;
};

// ---- Base64 ---------------------------------------------------------------------

// Encodes bytes with the standard alphabet and "=" padding. Before each
// output character the terminator is written and the column reset when the
// column has reached the width (compared as unsigned 32-bit numbers: 0
// breaks before every character, a negative width never breaks).
class Base64Encoder {
public:
    Base64Encoder(std::wstring terminator, int32_t width) : m_eol(std::move(terminator)), m_width(uint32_t(width)) {}
    void FeedBytes(const unsigned char* bytes, size_t count, std::wstring& out);
    // Text goes in as its UTF-8 bytes; false (nothing written) when it holds
    // a character UTF-8 cannot carry (a surrogate or a code above U+10FFFF).
    bool FeedText(const wchar_t* text, size_t count, std::wstring& out);
    void Finish(std::wstring& out);

private:
    void Put(wchar_t c, std::wstring& out);
    std::wstring m_eol;
    uint32_t m_width;
    uint32_t m_column = 0;
    unsigned char m_carry[3] = {0, 0, 0};
    int m_carried = 0;
};

// Reads Base64 up to the first "=" or the first character that is no
// letter, digit, "+", "/", CR or LF; what follows is ignored. CR and LF are
// skipped. A last group of two or three characters gives one or two bytes,
// a single one nothing.
class Base64Decoder {
public:
    void Feed(const wchar_t* text, size_t count, std::string& bytes);
    void Finish(std::string& bytes);
    bool Stopped() const { return m_stopped; }

private:
    uint32_t m_group = 0;
    int m_inGroup = 0;
    bool m_stopped = false;
};

// ---- UTF-8 ------------------------------------------------------------------------

// Appends the UTF-8 bytes of a text; false at a character UTF-8 cannot
// carry (out then holds the bytes before it).
bool AppendUtf8(std::string& out, const wchar_t* text, size_t count);

// Decodes UTF-8 given in pieces; a sequence cut by a piece's end waits for
// the next. Overlong forms, surrogates and codes above U+10FFFF are invalid.
class Utf8Decoder {
public:
    // False at invalid bytes (out holds the text before them).
    bool Feed(const char* bytes, size_t count, std::wstring& out);
    // False when the bytes ended inside a sequence.
    bool Finish() const { return m_need == 0; }

private:
    uint32_t m_code = 0;
    uint32_t m_min = 0;
    int m_need = 0;
};

// ---- GUID declarations -------------------------------------------------------------

enum class GuidForm { ConstGuid, DefineGuid, ImplementOleCreate, Raw };

// The text a GUID command inserts for a UUID of five groups of hexadecimal
// digits (8-4-4-4-12, upper case); empty when the value has not that form.
std::wstring FormatGuid(const std::wstring& uuid, GuidForm form);

} // namespace zvcodec
