// Fuzzes the reading of Go To texts: any text gives a line of at least 1 and
// a column of at least 0, numbers stop inside the text, and nothing wraps
// round however large the numbers are.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "zvViewGoTo.h"

namespace {

void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first bytes pick the caret's line and column; the rest is the text,
    // one character a byte (the dialog's texts are short).
    if (size < 2)
        return 0;
    const int64_t most = std::numeric_limits<int64_t>::max();
    const int64_t currentLine = data[0] == 255 ? most : int64_t(data[0]) + 1;
    const int64_t currentColumn = data[1] == 255 ? most : int64_t(data[1]);
    std::wstring text;
    for (size_t i = 2; i < size; ++i)
        text.push_back(wchar_t(data[i]));

    size_t end = 0;
    const int64_t number = zvgoto::ReadNumber(text, 0, &end);
    if (number < 0 || end > text.size())
        Fail("a number out of range");
    zvgoto::ReadNumber(text, text.size(), &end);
    if (end != text.size())
        Fail("a number read past the text");

    const zvgoto::SignedText input = zvgoto::SplitSign(text);
    if (input.text.size() > text.size())
        Fail("the sign split grew the text");
    const zvgoto::LineColumn target = zvgoto::ParseLineColumn(input, currentLine, currentColumn);
    if (target.line < 1 || target.column < 0)
        Fail("a target before the text start");
    return 0;
}
