// The Go To texts read without a view (zvViewGoTo.h).
#include "zvViewGoTo.h"

#include <limits>

namespace zvgoto {

namespace {

constexpr int64_t kMost = std::numeric_limits<int64_t>::max();

int DigitValue(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return 99;
}

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f'; }

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

size_t SkipBlanks(const std::wstring& text, size_t pos)
{
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
    return pos;
}

} // namespace

int64_t ReadNumber(const std::wstring& text, size_t pos, size_t* end)
{
    int base = 10;
    if (pos < text.size() && text[pos] == L'0') {
        if (pos + 2 < text.size() + 0 && (text[pos + 1] == L'x' || text[pos + 1] == L'X') &&
            DigitValue(text[pos + 2]) < 16) {
            base = 16;
            pos += 2;
        } else {
            base = 8;
        }
    }
    int64_t value = 0;
    while (pos < text.size()) {
        const int digit = DigitValue(text[pos]);
        if (digit >= base)
            break;
        value = value > (kMost - digit) / base ? kMost : value * base + digit;
        ++pos;
    }
    if (end)
        *end = pos;
    return value;
}

SignedText SplitSign(const std::wstring& text)
{
    SignedText result;
    size_t first = SkipBlanks(text, 0);
    size_t last = text.size();
    while (last > first && IsBlank(text[last - 1]))
        --last;
    if (first < last && (text[first] == L'+' || text[first] == L'-')) {
        result.relative = true;
        result.forward = text[first] == L'+';
        ++first;
    }
    result.text = text.substr(first, last - first);
    return result;
}

int64_t AddClamped(int64_t a, int64_t b)
{
    if (b > 0 && a > kMost - b)
        return kMost;
    if (b < 0 && a < std::numeric_limits<int64_t>::min() - b)
        return std::numeric_limits<int64_t>::min();
    return a + b;
}

int64_t SubClamped(int64_t a, int64_t b)
{
    if (b == std::numeric_limits<int64_t>::min())
        return AddClamped(AddClamped(a, kMost), 1);
    return AddClamped(a, -b);
}

LineColumn ParseLineColumn(const SignedText& input, int64_t currentLine, int64_t currentColumn)
{
    const std::wstring& text = input.text;
    LineColumn result;
    size_t pos = SkipBlanks(text, 0);
    int64_t line = currentLine;
    if (pos < text.size() && IsDigit(text[pos])) {
        const int64_t number = ReadNumber(text, pos, &pos);
        if (!input.relative)
            line = number;
        else
            line = input.forward ? AddClamped(currentLine, number) : SubClamped(currentLine, number);
    }
    result.line = std::max<int64_t>(line, 1);

    // The column part: from the first "+", "-" or digit on.
    while (pos < text.size() && text[pos] != L'+' && text[pos] != L'-' && !IsDigit(text[pos]))
        ++pos;
    if (pos >= text.size()) {
        result.column = std::max<int64_t>(currentColumn, 0);
        return result;
    }
    bool relative = false;
    bool forward = true;
    if (text[pos] == L'+' || text[pos] == L'-') {
        relative = true;
        forward = text[pos] == L'+';
        pos = SkipBlanks(text, pos + 1);
    }
    const int64_t number = ReadNumber(text, pos);
    int64_t column = 0;
    if (relative)
        column = forward ? AddClamped(currentColumn, number) : SubClamped(currentColumn, number);
    else
        column = number - 1;
    result.column = std::max<int64_t>(column, 0);
    return result;
}

} // namespace zvgoto
