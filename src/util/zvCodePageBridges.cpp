#include "util/zvCodePageBridges.h"

#include "common/CharCase.h"
#include "util/zvCharBuffer.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace qrl_util {

namespace {

const int32_t kUtf8 = 4;
const int32_t kAscii = 9;

// The text up to its first NUL: a NUL byte ends the text before decoding.
wxString DecodeUpToNul(const char* bytes, size_t length, int32_t id)
{
    if (!bytes || length == 0)
        return wxString();
    const void* nul = std::memchr(bytes, 0, length);
    if (nul)
        length = static_cast<const char*>(nul) - bytes;
    if (length == 0)
        return wxString();
    return CodePageStringToWide(std::string(bytes, length), id);
}

// Decodes into a vector of exactly the characters produced.
bool DecodeToVector(const char* bytes, size_t length, int32_t id, std::vector<wchar_t>& wide)
{
    wide.assign(length + 1, L'\0');
    ConversionState status = 0;
    uint64_t consumed = 0, produced = 0;
    if (!CodePageToWide(status, id, bytes, bytes + length, wide.data(), wide.data() + length + 1,
                        &consumed, &produced, nullptr, nullptr, true))
        produced = 0;
    wide.resize(produced);
    return produced != 0;
}

}  // namespace

wxString BytesToWide(const std::string& bytes, int64_t maxLength, bool utf8)
{
    size_t n = bytes.size();
    if (maxLength > 0 && static_cast<uint64_t>(maxLength) < n)
        n = static_cast<size_t>(maxLength);
    return DecodeUpToNul(bytes.data(), n, utf8 ? kUtf8 : kAscii);
}

wxString CStringToWide(const char* text, int64_t length, bool utf8)
{
    if (!text || !*text)
        return wxString();
    const size_t n = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
    return DecodeUpToNul(text, n, utf8 ? kUtf8 : kAscii);
}

wxString BufferToWide(const CharBuffer& buffer)
{
    return CStringToWide(buffer.Data(), buffer.Capacity(), false);
}

bool Utf8ToString(const char* text, wxString& out)
{
    out.clear();
    if (!text)
        return false;
    out = DecodeUpToNul(text, std::strlen(text), kUtf8);
    return true;
}

bool Utf8ToWideBuf(const char* bytes, int byteCount, wchar_t* dst, int dstCapacity, int* count)
{
    if (count)
        *count = 0;
    if (!bytes || byteCount <= 0 || !dst || dstCapacity <= 0)
        return false;
    std::vector<wchar_t> wide;
    DecodeToVector(bytes, static_cast<size_t>(byteCount), kUtf8, wide);
    const size_t n = std::min(wide.size(), static_cast<size_t>(dstCapacity - 1));
    std::copy(wide.begin(), wide.begin() + n, dst);
    dst[n] = 0;
    if (count)
        *count = static_cast<int>(n);
    return n != 0;
}

bool Utf8ToAscii(const char* bytes, int byteCount, char* dst, int dstCapacity, int* count,
                 wchar_t** block, int* blockSize)
{
    if (count)
        *count = 0;
    if (!bytes || byteCount <= 0)
        return false;
    wchar_t* wide = nullptr;
    std::vector<wchar_t> temp;
    const int room = byteCount + 1;
    if (block && blockSize) {
        // the caller's block, kept between calls, holds byteCount + 2
        // characters at least
        if (!*block) {
            *block = static_cast<wchar_t*>(std::calloc(size_t(byteCount) + 2, sizeof(wchar_t)));
            if (!*block)
                return false;
            *blockSize = byteCount + 2;
        } else if (*blockSize <= byteCount + 1) {
            void* grown = std::realloc(*block, (size_t(byteCount) + 2) * sizeof(wchar_t));
            if (!grown)
                return false;
            *block = static_cast<wchar_t*>(grown);
            std::fill(*block + *blockSize, *block + byteCount + 2, L'\0');
            *blockSize = byteCount + 2;
        }
        wide = *block;
    } else {
        temp.assign(size_t(room), L'\0');
        wide = temp.data();
    }
    const int chars = CodePageToWideChars(kUtf8, 0, bytes, byteCount, wide, room);
    if (chars <= 0)
        return false;
    int written = 0;
    if (dst && dstCapacity > 0) {
        // every wide character is one US-ASCII byte (substituted when it is
        // not ASCII), so a temporary of chars bytes is enough
        std::vector<char> ascii(size_t(chars) + 1, '\0');
        const int n = WideCharsToCodePage(kAscii, 0, wide, chars, ascii.data(), chars + 1, nullptr,
                                          nullptr, 0);
        written = std::min(n, dstCapacity - 1);
        std::memcpy(dst, ascii.data(), size_t(std::max(written, 0)));
        dst[std::max(written, 0)] = 0;
    }
    if (count)
        *count = std::max(written, 0);
    return true;
}

int CheckBytes(const char* text, bool utf8)
{
    if (!text)
        return -1;
    std::vector<wchar_t> wide;
    DecodeToVector(text, std::strlen(text), utf8 ? kUtf8 : kAscii, wide);
    return 0;
}

wchar_t* CopyToWideBufferChecked(const wxString& text, wchar_t* dst, int n)
{
    if (!dst || n <= 0)
        return nullptr;
    return CopyToWideBuffer(text, dst, n);
}

uint16_t* WideToUtf16Dup(const wchar_t* text)
{
    if (!text || !*text)
        return nullptr;
    return WideToUtf16Copy(text);
}

}  // namespace qrl_util
