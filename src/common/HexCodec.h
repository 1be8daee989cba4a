// Stored free text as upper-case hexadecimal of its UTF-8 bytes, so that
// separators, line ends and non-ASCII characters cannot break a format.
#pragma once

#include <wx/string.h>

namespace qrl_util {
// Two upper-case digits per UTF-8 byte; a U+0000 ends the text.
wxString HexEncodeUtf8(const wxString& text);
// Pairs of digits in either case; a non-digit counts as 0, an odd last digit
// is dropped, a decoded 0 byte ends the text, invalid UTF-8 gives "".
wxString HexDecodeUtf8(const wxString& hex);
} // namespace qrl_util
