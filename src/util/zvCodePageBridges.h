// Byte text (UTF-8 or US-ASCII) to the program's wide text and back, through
// the code-page conversions with fixed ids: 4 UTF-8, 9 US-ASCII. A converted
// text ends at its first NUL. Bytes that are not valid in the code page come
// out as substitution characters, never as nothing.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <string>

#include "util/zvConverter.h"

namespace qrl_util {

class CharBuffer;

// The first maxLength bytes (all for 0 or less, or more than there are).
wxString BytesToWide(const std::string& bytes, int64_t maxLength, bool utf8);
// length < 0: up to the NUL. Null or empty gives "".
wxString CStringToWide(const char* text, int64_t length, bool utf8);
// The buffer's data over its whole capacity, as US-ASCII.
wxString BufferToWide(const CharBuffer& buffer);
// out is emptied; false for a null text.
bool Utf8ToString(const char* text, wxString& out);
// Decodes byteCount bytes into dst, at most dstCapacity - 1 characters and a
// terminating zero; count receives the characters written. True when some.
bool Utf8ToWideBuf(const char* bytes, int byteCount, wchar_t* dst, int dstCapacity, int* count);
// UTF-8 to wide, then to US-ASCII bytes in dst (at most dstCapacity - 1 and a
// zero; count receives the bytes written). block/blockSize: an optional wide
// block (calloc) the caller keeps between calls and frees. False when the
// first step produced nothing.
bool Utf8ToAscii(const char* bytes, int byteCount, char* dst, int dstCapacity, int* count,
                 wchar_t** block = nullptr, int* blockSize = nullptr);
// Converts and discards: 0, or -1 for a null text.
int CheckBytes(const char* text, bool utf8);

inline int ToWideBuf(int32_t id, uint32_t flags, const char* src, int srcLen, wchar_t* dst,
                     int dstCapacity, UConverter** slot = nullptr)
{
    return CodePageToWideChars(id, flags, src, srcLen, dst, dstCapacity, slot);
}
inline int FromWideBuf(int32_t id, uint32_t flags, const wchar_t* src, int srcLen, char* dst,
                       int dstCapacity, const char* defaultChar, bool* usedDefault, int reserved,
                       UConverter** slot = nullptr, int reserved2 = 0)
{
    return WideCharsToCodePage(id, flags, src, srcLen, dst, dstCapacity, defaultChar, usedDefault,
                               reserved, slot, reserved2);
}

// CopyToWideBuffer for a present buffer of n > 0; else null.
wchar_t* CopyToWideBufferChecked(const wxString& text, wchar_t* dst, int n);
// Null for a null or empty text; else WideToUtf16Copy (delete[]).
uint16_t* WideToUtf16Dup(const wchar_t* text);

}  // namespace qrl_util
