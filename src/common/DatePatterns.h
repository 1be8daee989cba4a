// User date and time patterns of templates: letter-count tokens ("dddd",
// "MMM", "yyyy", "HH", "h", "tt" ...) turned into text by the C library's
// strftime conversions in the process locale.
#pragma once

#include <ctime>
#include <string>

namespace zvcodec {

// The pattern with every token replaced by its field of `when`; quote
// characters are dropped, other characters copied. time: the time
// language (hours, minutes, seconds, AM/PM), else the date language.
std::wstring FormatDateTimePattern(const std::wstring& pattern, const std::tm& when, bool time);

} // namespace zvcodec
