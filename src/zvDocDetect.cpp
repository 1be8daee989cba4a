// Detection of a file's encoding, byte-order mark and line terminators from
// its first block, and writing byte-order marks.
#include "zvDoc.h"

#include <algorithm>
#include <cstring>

#include <unicode/ucnv.h>
#include <unicode/ucsdet.h>

#include "Generated/zvConfig.h"
#include "util/zvCodePages.h"
#include "util/zvConverter.h"

namespace {

constexpr int64_t kDetectBlock = 65536;
constexpr int kPadding = 4;  // zero bytes behind the file's bytes in a block

int32_t SettingAsInt(const wxString& key, int32_t def)
{
    long value = def;
    const wxString text = zvConfig::Get()->ReadValue("Settings", key, wxString::Format("%d", def), false);
    if (!text.ToLong(&value))
        value = def;
    return static_cast<int32_t>(value);
}

int32_t DefaultOpenEncoding()
{
    const int32_t id = SettingAsInt("Default Open File Encoding", 4);
    return id == 0 ? 4 : id;
}

bool StartsWith(const unsigned char* p, int64_t n, std::initializer_list<unsigned char> bytes)
{
    if (n < static_cast<int64_t>(bytes.size()))
        return false;
    return std::equal(bytes.begin(), bytes.end(), p);
}

// Whether ICU reads the bytes as valid text of the converter: a pre-flight
// that stops at the first illegal or truncated sequence.
bool IcuAccepts(const char* converterName, const char* data, int64_t n)
{
    if (n <= 0)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    UConverter* conv = ucnv_open(converterName, &status);
    if (U_FAILURE(status))
        return false;
    ucnv_setToUCallBack(conv, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status)) {
        ucnv_close(conv);
        return false;
    }
    ucnv_toUChars(conv, nullptr, 0, data, static_cast<int32_t>(n), &status);
    ucnv_close(conv);
    return status == U_BUFFER_OVERFLOW_ERROR || status == U_STRING_NOT_TERMINATED_WARNING;
}

bool AllBelow80(const unsigned char* p, int64_t n)
{
    for (int64_t i = 0; i < n; ++i)
        if (p[i] >= 0x80)
            return false;
    return true;
}

bool Utf8CountAccepts(const unsigned char* p, int64_t n, int64_t blockLength)
{
    if (n <= 0)
        return false;
    int64_t good = 0;
    int64_t bad = 0;
    int64_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
        } else if (c < 0xC0) {
            ++bad;
            ++i;
        } else {
            const int length = c < 0xE0 ? 2 : c < 0xF0 ? 3 : c < 0xF8 ? 4 : c < 0xFC ? 5 : 6;
            int j = 1;
            for (; j < length; ++j) {
                const int64_t at = i + j;
                if (at >= blockLength || (p[at] & 0xC0) != 0x80)
                    break;
            }
            if (j == length) {
                ++good;
                i += length;
            } else {
                ++bad;
                i += j + 1;  // behind the offending byte
            }
        }
    }
    return good >= 1 && (bad == 0 || good / 8 > bad);
}

int32_t Utf8Test(const unsigned char* p, int64_t blockLength, int32_t* bomSize)
{
    if (StartsWith(p, blockLength - kPadding, {0xEF, 0xBB, 0xBF})) {
        *bomSize = 3;
        return 4;
    }
    return Utf8CountAccepts(p, blockLength - kPadding, blockLength) ? 4 : 0;
}

int32_t Utf32Test(const unsigned char* p, int64_t blockLength)
{
    if (blockLength < 4 || blockLength % 4 != 0)
        return 0;
    const int64_t n = blockLength - kPadding;
    if (StartsWith(p, n, {0xFF, 0xFE, 0x00, 0x00}))
        return 7;
    if (StartsWith(p, n, {0x00, 0x00, 0xFE, 0xFF}))
        return 8;
    bool zeroHalf = false;
    for (int64_t i = 0; i + 4 <= n; i += 4) {
        const uint32_t unit = p[i] | (p[i + 1] << 8) | (p[i + 2] << 16) | (uint32_t(p[i + 3]) << 24);
        if (unit == 0)
            return 0;
        if ((unit & 0xFFFF0000u) == 0 || (unit & 0xFFFFu) == 0)
            zeroHalf = true;
    }
    bool le = true;
    bool be = true;
    for (int64_t i = 0; i < blockLength; i += 4) {
        le = le && p[i] < 0x80 && p[i + 1] == 0 && p[i + 2] == 0 && p[i + 3] == 0;
        be = be && p[i] == 0 && p[i + 1] == 0 && p[i + 2] == 0 && p[i + 3] < 0x80;
    }
    if (le)
        return 7;
    if (be)
        return 8;
    // Bytes that are all ASCII but not in the ASCII pattern are text with
    // stray zero bytes, not UTF-32.
    if (!zeroHalf || AllBelow80(p, n))
        return 0;
    if (IcuAccepts("UTF-32LE", reinterpret_cast<const char*>(p), n))
        return 7;
    std::vector<char> swapped(p, p + n);
    zvDocument::SwapByteQuads(swapped.data(), n);
    return IcuAccepts("UTF-32LE", swapped.data(), n) ? 8 : 0;
}

int32_t Utf16Test(const unsigned char* p, int64_t blockLength, int32_t* bomSize)
{
    if (blockLength < 2 || blockLength % 2 != 0)
        return 0;
    const int64_t n = blockLength - kPadding;
    if (StartsWith(p, n, {0xFF, 0xFE})) {
        *bomSize = 2;
        return 5;
    }
    if (StartsWith(p, n, {0xFE, 0xFF})) {
        *bomSize = 2;
        return 6;
    }
    bool zeroHalf = false;
    for (int64_t i = 0; i + 2 <= n; i += 2) {
        if (p[i] == 0 && p[i + 1] == 0)
            return 0;
        if (p[i] == 0 || p[i + 1] == 0)
            zeroHalf = true;
    }
    bool asciiLe = true;
    bool asciiBe = true;
    for (int64_t i = 0; i < blockLength; i += 2) {
        asciiLe = asciiLe && p[i] < 0x80 && p[i + 1] == 0;
        asciiBe = asciiBe && p[i] == 0 && p[i + 1] < 0x80;
    }
    if (asciiLe)
        return 5;
    if (asciiBe)
        return 6;
    // ASCII text with a few stray zero bytes would otherwise read as CJK:
    // real UTF-16 outside the ASCII pattern has bytes of 0x80 and above.
    if (!zeroHalf || n < 2 || AllBelow80(p, n))
        return 0;
    // A block cut from a longer file may end inside a surrogate pair.
    const int64_t m = n;
    const unsigned lastLe = p[m - 2] | (p[m - 1] << 8);
    const unsigned lastBe = (p[m - 2] << 8) | p[m - 1];
    const bool cutLe = lastLe >= 0xD800 && lastLe <= 0xDBFF;
    const bool cutBe = lastBe >= 0xD800 && lastBe <= 0xDBFF;
    std::vector<char> swapped(p, p + m);
    zvDocument::SwapBytePairs(swapped.data(), m);
    const bool le = IcuAccepts("UTF-16LE", reinterpret_cast<const char*>(p), cutLe ? m - 2 : m);
    const bool be = IcuAccepts("UTF-16LE", swapped.data(), cutBe ? m - 2 : m);
    if (le && be) {
        // Both orders are valid without surrogates: ASCII characters have
        // their zero byte second in little endian, first in big endian.
        int64_t zeroSecond = 0;
        int64_t zeroFirst = 0;
        for (int64_t i = 0; i + 2 <= m; i += 2) {
            zeroSecond += p[i + 1] == 0;
            zeroFirst += p[i] == 0;
        }
        return zeroFirst > zeroSecond ? 6 : 5;
    }
    return le ? 5 : be ? 6 : 0;
}

int32_t CharsetDetectorTest(const unsigned char* p, int64_t n)
{
    if (n <= 0)
        return 0;
    UErrorCode status = U_ZERO_ERROR;
    UCharsetDetector* detector = ucsdet_open(&status);
    if (U_FAILURE(status))
        return 0;
    int32_t result = 0;
    ucsdet_setText(detector, reinterpret_cast<const char*>(p), static_cast<int32_t>(n), &status);
    const UCharsetMatch* match = U_SUCCESS(status) ? ucsdet_detect(detector, &status) : nullptr;
    if (match && U_SUCCESS(status)) {
        const int32_t confidence = ucsdet_getConfidence(match, &status);
        const char* name = ucsdet_getName(match, &status);
        if (U_SUCCESS(status) && confidence >= 30 && name) {
            UConverter* conv = ucnv_open(name, &status);
            if (U_SUCCESS(status)) {
                const char* canonical = ucnv_getName(conv, &status);
                if (U_SUCCESS(status) && canonical)
                    result = GetEncodingIdByConverterName(wxString::FromUTF8(canonical));
                ucnv_close(conv);
            }
        }
    }
    ucsdet_close(detector);
    return result > 0 ? result : 0;
}

}  // namespace

int32_t zvDocument::DetectEncoding(const std::vector<char>& block)
{
    const int64_t length = static_cast<int64_t>(block.size());
    if (length <= kPadding)
        return DefaultOpenEncoding();
    const unsigned char* p = reinterpret_cast<const unsigned char*>(block.data());
    const int64_t n = length - kPadding;
    int32_t kind = Utf8Test(p, length, &m_bomSize);
    if (kind == 0)
        kind = Utf32Test(p, length);
    if (kind == 0)
        kind = Utf16Test(p, length, &m_bomSize);
    if (kind == 0) {
        int64_t zeros = 0;
        for (int64_t i = 0; i < n && zeros <= 3; ++i)
            zeros += p[i] == 0;
        if (zeros > 3)
            kind = ZV_ENCODING_BINARY;
    }
    if (kind == 0)
        kind = CharsetDetectorTest(p, n);
    if (kind == 0)
        kind = DefaultOpenEncoding();
    return kind;
}

int32_t zvDocument::BomSizeForKind(int32_t kind, const std::vector<char>& block)
{
    // Marks are looked for among the file's own bytes only, never in the
    // zero bytes behind them.
    const int64_t n = static_cast<int64_t>(block.size()) - kPadding;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(block.data());
    enum { EF, FFFE0000, FFFE, FEFF, BE32, OTHER } mark = OTHER;
    if (StartsWith(p, n, {0xEF, 0xBB, 0xBF}))
        mark = EF;
    else if (StartsWith(p, n, {0xFF, 0xFE, 0x00, 0x00}))
        mark = FFFE0000;
    else if (StartsWith(p, n, {0xFF, 0xFE}))
        mark = FFFE;
    else if (StartsWith(p, n, {0xFE, 0xFF}))
        mark = FEFF;
    else if (StartsWith(p, n, {0x00, 0x00, 0xFE, 0xFF}))
        mark = BE32;
    static const int32_t table[5][6] = {
        // EF BB BF, FF FE 00 00, FF FE, FE FF, 00 00 FE FF, other
        {3, 2, 2, 2, 4, 0},  // 4 UTF-8
        {0, 2, 2, 2, 4, 0},  // 5 UTF-16 LE
        {0, 4, 0, 2, 4, 0},  // 6 UTF-16 BE
        {0, 4, 0, 0, 4, 0},  // 7 UTF-32 LE
        {0, 0, 0, 0, 4, 0},  // 8 UTF-32 BE
    };
    if (kind < 4 || kind > 8)
        return 0;
    return table[kind - 4][mark];
}

bool zvDocument::WriteBOM(zvFile& file, int32_t kind)
{
    static const unsigned char marks[5][4] = {
        {0xEF, 0xBB, 0xBF, 0}, {0xFF, 0xFE, 0, 0}, {0xFE, 0xFF, 0, 0}, {0xFF, 0xFE, 0, 0}, {0, 0, 0xFE, 0xFF}};
    static const size_t lengths[5] = {3, 2, 2, 4, 4};
    if (kind < 4 || kind > 8)
        return true;
    if (!file.IsOpened())
        return false;
    if (file.Handle().Seek(0) != 0)
        return false;
    const size_t length = lengths[kind - 4];
    return file.Write(marks[kind - 4], length) == length;
}

int32_t zvDocument::DetectLineTerminator(const wchar_t* text, int64_t count)
{
    if (!text || count <= 1)
        return ZV_EOL_DEFAULT;
    int64_t crlf = 0;
    int64_t lf = 0;
    int64_t cr = 0;
    wchar_t previous = 0;
    for (int64_t i = 0; i <= count - 2; ++i) {
        const wchar_t c = text[i];
        if (c == L'\n') {
            if (i > 0 && previous == L'\r')
                ++crlf;
            else
                ++lf;
        } else if (i > 0 && previous == L'\r') {
            ++cr;
        }
        previous = c;
    }
    if (crlf == 0 && lf == 0 && cr == 0)
        return ZV_EOL_DEFAULT;
    if (crlf >= lf + cr)
        return ZV_EOL_CRLF;
    return cr > lf ? ZV_EOL_CR : ZV_EOL_LF;
}

void zvDocument::RedetectLineTerminator()
{
    if (!m_file.IsOpened())
        return;
    const int64_t length = m_file.GetLength();
    if (length <= 0)
        return;
    const int64_t want = std::min(length, kDetectBlock);
    std::vector<char> block(static_cast<size_t>(want) + kPadding, 0);
    if (m_file.Handle().Seek(0) != 0)
        return;
    const ssize_t got = m_file.Read(block.data(), static_cast<size_t>(want));
    if (got < 1)
        return;
    block.resize(static_cast<size_t>(got) + kPadding);
    std::vector<wchar_t> text;
    uint64_t consumed = 0;
    uint64_t produced = 0;
    if (!ConvertBufferToWide(m_encoding, block, text, &consumed, &produced, nullptr))
        return;
    const int32_t kind = DetectLineTerminator(text.data(), static_cast<int64_t>(text.size()));
    m_lineTerminator = kind == ZV_EOL_DEFAULT ? SettingAsInt("Default EOL", ZV_EOL_LF) : kind;
}

void zvDocument::SwapBytePairs(char* buffer, int64_t length)
{
    for (int64_t i = 0; i + 2 <= length; i += 2)
        std::swap(buffer[i], buffer[i + 1]);
}

void zvDocument::SwapByteQuads(char* buffer, int64_t length)
{
    for (int64_t i = 0; i + 4 <= length; i += 4) {
        std::swap(buffer[i], buffer[i + 3]);
        std::swap(buffer[i + 1], buffer[i + 2]);
    }
}
