// Rewriting every line end of a byte or 32-bit text into one terminator,
// the fragment offsets of an HTML clipboard text, bounded lengths, and a
// text made fit for use inside a file name.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <vector>

namespace qrl_util {

// Line-terminator types.
enum LineEndMode : int { kLineEndCrLf = 0, kLineEndLf = 1, kLineEndCr = 2 };

class LineEndConverter {
public:
    LineEndConverter();
    // size in bytes; wide data holds 32-bit characters.
    LineEndConverter(const void* data, uint32_t size, bool wide, int mode);

    // Converts the text up to its first 0 (at most maxLength characters).
    // The output ends with a 0 element; Length() counts it.
    void Convert(const void* data, uint32_t maxLength, bool wide, int mode);
    void ToCrLf(const void* data, uint32_t maxLength, bool wide) { Convert(data, maxLength, wide, kLineEndCrLf); }
    void ToLf(const void* data, uint32_t maxLength, bool wide) { Convert(data, maxLength, wide, kLineEndLf); }
    void ToCr(const void* data, uint32_t maxLength, bool wide) { Convert(data, maxLength, wide, kLineEndCr); }

    // Characters of the current width before the first 0, at most maximum.
    uint32_t MeasureLength(const void* data, uint32_t maximum) const;
    // No 0 among the first Length() - 1 characters of data.
    bool HasNoInnerNul(const void* data) const;
    bool HasNoInnerNulWide(const uint32_t* data) const;
    bool HasNoInnerNulNarrow(const char* data) const;

    const std::vector<uint32_t>& WideOutput() const { return wideOut_; }
    const std::vector<char>& NarrowOutput() const { return narrowOut_; }
    uint32_t Length() const { return length_; }
    bool IsWide() const { return wide_; }
    bool IsConverted() const { return converted_; }

private:
    std::vector<uint32_t> wideOut_;
    std::vector<char> narrowOut_;
    uint32_t length_ = 0;
    bool wide_ = false;
    bool converted_ = false;
};

uint32_t BoundedLengthWide(const uint32_t* data, uint32_t maximum);
uint32_t BoundedLengthNarrow(const char* data, uint32_t maximum);

// Reads "StartFragment:" and "EndFragment:" of an HTML clipboard text. The
// values are stored when both lie inside the text and are not 0; the result
// is whether start is below end.
bool ParseHtmlFragmentOffsets(const char* text, uint32_t* start, uint32_t* end);
// out becomes bytes [start, end) of data and a 0. False, out untouched, when
// skip is set, data is null or start is not below end.
bool ExtractFragmentBytes(const char* data, uint32_t start, uint32_t end, bool skip,
                          std::vector<char>& out);
// Characters 1-31 and "+,./:;<=>[\]| replaced by replacement.
wxString MakeSafeFileNamePart(const wchar_t* text, wchar_t replacement);

}  // namespace qrl_util
