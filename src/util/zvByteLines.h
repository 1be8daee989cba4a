// Byte data from programs (git's line output, its NUL-separated status) cut
// into lines or pieces, and the single-byte text file turned into 32-bit
// characters behind a byte-order mark.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <string>
#include <vector>

namespace qrl_util {

// Lines end at '\n' or at a '\r' not followed by '\n' (a '\r' before '\n'
// stays at the end of its line). Bytes after the last line end form a last
// line; data ending with a line end gives no empty last line. out is
// emptied first. Always true.
bool SplitLinesA(std::vector<std::string>& out, const char* data, size_t count);
// The same lines, each decoded from UTF-8.
bool SplitLinesUtf8(std::vector<std::wstring>& out, const char* data, size_t count);

// Pieces that begin at the buffer's start and after every separator byte,
// each running to the next NUL (or the end), decoded as US-ASCII and
// appended to out (not emptied). A final piece after the last separator is
// taken only when bytes follow it. Returns out's size.
size_t SplitAtByte(const std::vector<char>& buffer, std::vector<std::wstring>& out,
                   char separator);

// Cuts the text at every separator; pieces between, before and after them
// are kept, empty ones too. A present trim set trims that end of each piece
// (white space and the set). An empty or null separator returns 0 and leaves
// out alone; otherwise out is replaced and its size returned.
int SplitStringA(const std::string& text, std::vector<std::string>& out, const char* leftTrim,
                 const char* rightTrim, const char* separator);
int SplitStringA(const std::string& text, std::vector<std::string>& out, const char* leftTrim,
                 const char* rightTrim, char separator);

// Rewrites a single-byte (US-ASCII) text file as 32-bit little-endian
// characters behind the mark FF FE 00 00, into target (the source itself
// when target is null or empty). A file that already starts with FF FE is
// left as it is (true). A missing source gives a target holding only the
// mark. A file holding a NUL or a byte above 0x7F is not single-byte ASCII
// text: false, and nothing is written. The target is replaced safely.
bool ConvertFileToWide(const wchar_t* source, const wchar_t* target, int unused1 = 0,
                       int unused2 = 0);
// Paths as US-ASCII bytes; null or empty paths give false.
bool ConvertFileToWide(const char* source, const char* target);

} // namespace qrl_util
