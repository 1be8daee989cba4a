// Text measurement and clipped drawing over the toolkit's device context,
// and the small string and file helpers the editing control, the text and
// hex views, printing, find and the document model share.
#pragma once

#include <cstddef>
#include <cstdint>

#include <wx/string.h>

class wxColour;
class wxDC;
class wxRect;

// Font metrics in a fixed record. `reserved0` is left as the caller had it;
// `reserved1` is set to 0.
struct TextMetrics {
    int32_t height = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t internalLeading = 0;
    int32_t externalLeading = 0;
    int32_t averageWidth = 0;
    int32_t charWidth = 0;
    int32_t reserved0 = 0;
    int32_t reserved1 = 0;
};

// ---- measurement ---------------------------------------------------------------
int GetTextWidthOfChars(wxDC& dc, wchar_t ch);
// Writes the width of every character from first to last (inclusive).
bool GetCharWidths(wxDC& dc, wchar_t first, wchar_t last, int* widths);
// The largest of those widths; 0 when last is below first.
int GetMaxCharWidth(wxDC& dc, wchar_t first, wchar_t last);
// Extent of the first n characters; n of -1 means the whole text, n of 0
// gives 0 by 0 without asking the context.
bool GetTextExtentOfPrefix(wxDC& dc, const wchar_t* text, int n, int* width, int* height);
// Narrow texts go through the C library's locale conversion; a text that
// cannot be converted counts as empty.
int GetNarrowCharWidth(wxDC& dc, char byte);
bool GetNarrowTextExtent(wxDC& dc, const char* text, int* width, int* height);
bool GetDCTextMetrics(wxDC& dc, TextMetrics& metrics);

// ---- drawing -----------------------------------------------------------------
// Draws the text only when it reaches into the clip range's columns
// (x + width > clip.x and x < clip.x + clip.width - 1); a width of 0 means
// measure it. With a colour equal to the context's text background while the
// background mode is opaque, the background is not painted again. Returns
// the text's width, drawn or not.
int DrawTextClipped(wxDC& dc, int x, int y, const wxString& text, const wxRect* clip,
                    int width, const wxColour* colour);
int DrawWideTextClipped(wxDC& dc, int x, int y, const wchar_t* chars, int length,
                        const wxRect* clip, int width);
int DrawNarrowTextClipped(wxDC& dc, int x, int y, const char* text, int length,
                          const wxRect* clip, int width);
// Each byte shows as the character with the same code (0-255).
int DrawByteTextClipped(wxDC& dc, int x, int y, const unsigned char* bytes, int length,
                        const wxRect* clip, int width);
// Draws without any test; null draws the empty text.
bool DrawTextAt(wxDC& dc, int x, int y, const wchar_t* text);
// The narrow text through the C library's locale conversion, then DrawTextAt.
bool DrawTextNarrow(wxDC& dc, int x, int y, const char* text);

// ---- strings and files -----------------------------------------------------------
int WcsNCaseCmp(const wchar_t* a, const wchar_t* b, size_t n);
int NarrowNCaseCmp(const char* a, const char* b, size_t n);
// First occurrence of part ignoring case, or null.
const char* NarrowCaseFind(const char* text, const char* part);
char* LowerCaseNarrow(char* text);
char* ReverseNarrow(char* text);
wchar_t* ReverseWide(wchar_t* text);

namespace qrl_util {
// Writes value into a buffer of ten wide characters: base 10 the whole
// value, base 16 the low 32 bits in lower-case hexadecimal, base 8 the low
// 32 bits in octal, other bases the empty text. A text that would not fit
// the buffer (more than nine characters) is written as the empty text.
wchar_t* FormatUnsigned(uint64_t value, wchar_t* buffer, int base);
} // namespace qrl_util

// The same texts in bytes; the buffer must hold the text and its 0 (21 bytes
// for base 10).
char* FormatUnsignedNarrow(uint64_t value, char* buffer, int base);
// The whole 64-bit value in decimal, lower-case hexadecimal or octal; any
// other base gives the empty text.
void FormatUnsigned64(wxString& out, uint64_t value, int base);

// True when the file-name part of the path begins with ".".
bool IsHiddenName(const wxString& path);
// The file's status mode word (type and permission bits).
bool GetFileMode(const wxString& path, uint32_t& mode);
// Sets the file's permission bits.
bool SetFileMode(const wxString& path, uint32_t mode);

wxString DefaultCharsetName();
