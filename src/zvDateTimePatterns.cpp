// User date and time patterns of templates, formatted from the local time
// of one reading of the clock.
#include <ctime>

#include "common/DatePatterns.h"
#include "zvView.h"

namespace {

wxString FormatNow(const wxString& pattern, bool time)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local))
        return wxString();
    return wxString(zvcodec::FormatDateTimePattern(pattern.ToStdWstring(), local, time));
}

} // namespace

wxString zvView::FormatUserDate(const wxString& pattern) { return FormatNow(pattern, false); }

wxString zvView::FormatUserTime(const wxString& pattern) { return FormatNow(pattern, true); }
