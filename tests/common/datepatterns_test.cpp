// User date and time patterns: longest tokens, quotes dropped, numbers
// without leading zeros, in the C locale and in the process's UTF-8 locale.
#include <gtest/gtest.h>

#include <clocale>
#include <ctime>
#include <string>

#include "common/DatePatterns.h"

using zvcodec::FormatDateTimePattern;

namespace {

// 5 March 2026, 09:05:07, a Thursday.
std::tm When(int hour = 9)
{
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = hour;
    t.tm_min = 5;
    t.tm_sec = 7;
    t.tm_wday = 4;
    t.tm_yday = 63;
    return t;
}

} // namespace

TEST(DatePatterns, Tokens)
{
    std::setlocale(LC_ALL, "C");
    struct Case {
        bool time;
        std::wstring pattern, out;
    };
    const Case cases[] = {
        {false, L"dddd, d MMMM yyyy", L"Thursday,  5 March 2026"},
        {false, L"ddd dd MMM MM M", L"Thu 05 Mar 03 3"},
        {false, L"yy y yyyyy yyy", L"26 26 202626 2626"},
        {false, L"'dd'/\"MM\"", L"05/03"},
        {false, L"hmst H", L"hmst H"},
        {false, L"\u00e9t\u00e9 d", L"\u00e9t\u00e9  5"},
        {true, L"h:mm tt", L"9:05 AM"},
        {true, L"HH:mm:ss", L"09:05:07"},
        {true, L"H|hh|m|s|t", L" 9|09|5|7|A"},
        {true, L"'HH'", L"09"},
        {true, L"HHH", L"09 9"},
        {true, L"dMy", L"dMy"},
        {true, L"a, b 'c' \"e\"", L"a, b c e"},
        {false, L"no 'tokens'", L"no tokens"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern.begin(), c.pattern.end()));
        EXPECT_EQ(c.out, FormatDateTimePattern(c.pattern, When(), c.time));
    }
    EXPECT_EQ(L"1 PM P 13 13", FormatDateTimePattern(L"h tt t H HH", When(13), true));
}
