// Conversions between the program's wide text (32-bit code points, code page
// 7) and the bytes of any code page of the table, through ICU converters.
//
// Three layers: two core conversions over raw ranges sharing a status word;
// wrappers that size vectors and strings; adapters with a caller-buffer
// interface and an optional converter slot. Files can be gigabytes, so every
// layer works block by block with buffers sized to the real need.
//
// Block-wise decoding: a character split at the end of a block is not
// reported as consumed unless a converter slot holds it, so the caller feeds
// those bytes again with the next block. With a slot the converter keeps the
// partial character and the shift state of stateful code pages across calls;
// the last block of a stream is given with flush on.
//
// Offsets are one per output unit of the caller's type: per wide character
// produced (the index of the source byte where it began), or per byte written
// (the index of the source wide character). -1 marks output without a single
// source position (such as bytes closing a shift state).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <unicode/ucnv.h>
#include <unicode/utypes.h>
#include <wx/string.h>

// ICU's error code: 0 success, positive failure, negative a warning that
// counts as success.
using ConversionState = int32_t;

void ResetConversionState(ConversionState& status);
void ReleaseConversionState(ConversionState& status);
int32_t QueryConversionState(const ConversionState& status);

// ---- core conversions ------------------------------------------------------
// A status already holding a failure makes them do nothing and return false.
// `slot`: when it points at an open converter, that one is used and keeps its
// state; when it points at null, the converter opened for the id is stored
// there and the caller closes it with ucnv_close. Without a slot every call
// starts from the code page's initial state.

// Decodes [srcBegin, srcEnd) into [dstBegin, dstEnd). Offsets, when given,
// need room for dstEnd - dstBegin values. Without flush, a trailing partial
// character is held back (see above); with flush it decodes as the
// substitution character.
bool CodePageToWide(ConversionState& status, int32_t id,
                    const char* srcBegin, const char* srcEnd,
                    wchar_t* dstBegin, wchar_t* dstEnd,
                    uint64_t* bytesConsumed, uint64_t* charsProduced,
                    int32_t* offsets,
                    UConverter** slot = nullptr, bool flush = false);

// Encodes [srcBegin, srcEnd) into [dstBegin, dstEnd). Offsets, when given,
// need room for dstEnd - dstBegin values. `consumed` counts wide characters
// of the source. Flush (the default) ends the output in the code page's
// initial shift state; give false only with a slot, for all but the last
// block of a stream. A value that is no Unicode scalar value fails.
bool WideToCodePage(ConversionState& status, int32_t id,
                    const wchar_t* srcBegin, const wchar_t* srcEnd,
                    char* dstBegin, char* dstEnd,
                    int64_t* consumed, uint64_t* bytesWritten,
                    int32_t* offsets,
                    UConverter** slot = nullptr, bool flush = true);

// ---- wrappers ----------------------------------------------------------------
// The wide vector receives exactly the characters produced (its old content
// is replaced; its capacity is reused), the offsets one per character.
bool ConvertBufferToWide(int32_t id, const std::vector<char>& bytes,
                         std::vector<wchar_t>& wide,
                         uint64_t* bytesConsumed, uint64_t* charsProduced,
                         std::vector<int32_t>* offsets,
                         UConverter** slot = nullptr, bool flush = false);

// Encodes the first n characters; the byte vector holds exactly the bytes
// written, the offsets one per byte. An empty source gives false.
bool ConvertBufferEncoding(int32_t id, const std::vector<wchar_t>& wide, size_t n,
                           std::vector<char>& bytes,
                           int64_t* consumed, uint64_t* bytesWritten,
                           std::vector<int32_t>* offsets);
bool ConvertWholeBufferEncoding(int32_t id, const std::vector<wchar_t>& wide,
                                std::vector<char>& bytes,
                                int64_t* consumed, uint64_t* bytesWritten,
                                std::vector<int32_t>* offsets);

// Bytes the first n characters take in the code page; 0 for an empty vector,
// -1 when they cannot be encoded.
int64_t GetEncodedByteCount(int32_t id, const std::vector<wchar_t>& wide, size_t n);

// Whole texts; empty on failure. The results hold every byte or character
// produced, zeros included.
std::string WideToEncodedBytes(const wxString& text, int32_t id);
wxString CodePageStringToWide(const std::string& bytes, int32_t id);
wxString CodePageBytesToWide(const char* bytes, int32_t id);  // NUL-terminated

// For the script engine. An empty source leaves one 0 unit (character) in the
// output and succeeds.
bool WideToUtf16(const std::vector<wchar_t>& wide, std::vector<UChar>& utf16);
bool Utf16ToWide(const std::vector<UChar>& utf16, std::vector<wchar_t>& wide);

// ---- caller-buffer adapters ----------------------------------------------------
// The result is the count written, 0 on failure. The flags, default character
// and reserved values are accepted for callers' sake and ignored.
int CodePageToWideChars(int32_t id, uint32_t flags, const char* src, int srcLen,
                        wchar_t* dst, int dstCapacity, UConverter** slot = nullptr);
int WideCharsToCodePage(int32_t id, uint32_t flags, const wchar_t* src, int srcLen,
                        char* dst, int dstCapacity, const char* defaultChar,
                        bool* usedDefault, int reserved, UConverter** slot = nullptr,
                        int reserved2 = 0);

// ISO-8859-1 through the toolkit's own converter, whatever code page is
// passed. With a destination smaller than needed, the needed count is
// returned and nothing written. A character above U+00FF fails.
int Latin1ToWide(uint32_t codePage, uint32_t flags, const char* src, int srcLen,
                 wchar_t* dst, int dstCapacity);
int WideToLatin1(uint32_t codePage, uint32_t flags, const wchar_t* src, int srcLen,
                 char* dst, int dstCapacity);

// Converts bytes of one code page into another, block by block: a character
// split at the end of one block is completed by the next (the converters
// keep it), and the last block is given with flush on.
class CodePageConverter {
public:
    // Throws std::invalid_argument when a converter cannot be opened.
    CodePageConverter(int32_t sourceId, int32_t targetId);
    ~CodePageConverter();
    CodePageConverter(const CodePageConverter&) = delete;
    CodePageConverter& operator=(const CodePageConverter&) = delete;

    bool Convert(const char* srcBegin, const char* srcEnd, char* dstBegin, char* dstEnd,
                 bool flush, uint64_t* bytesConsumed, uint64_t* bytesWritten);
    ConversionState GetStatus() const { return m_status; }

private:
    UConverter* m_source = nullptr;
    UConverter* m_target = nullptr;
    ConversionState m_status = 0;
    // the UTF-16 between the two converters, kept from call to call so no
    // text is lost when a destination block fills up
    UChar m_pivot[4096];
    UChar* m_pivotSource = m_pivot;
    UChar* m_pivotTarget = m_pivot;
    bool m_reset = true;
};
