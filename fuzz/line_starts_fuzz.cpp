// Fuzzes the line-start conversions of indents and comments on document text
// of any kind: fed in windows of any size they give the same text as fed
// whole, never edit past their window, always consume when they must, and a
// marker added to every line and removed again gives the text back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "../tests/view/line_starts_support.h"
#include "zvViewLineStarts.h"

namespace {

void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

std::wstring RunOrFail(zvTextConversion& conversion, const std::wstring& text, size_t block, size_t maxWindow)
{
    try {
        return linetest::Run(conversion, text, block, maxWindow);
    } catch (const std::logic_error& e) {
        Fail(e.what());
    }
    return std::wstring();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    // Bytes 0-3: window block, greatest window, column, options; the rest
    // the text, with line ends and tabs frequent.
    const size_t block = size_t(data[0] % 9) + 1;
    // The real windows are megabytes: never smaller than a marker and a line end.
    const size_t maxWindow = block + 24 + size_t(data[1] % 17);
    const int64_t column = data[2] % 12;
    const bool crCrLf = data[3] & 1;
    const int64_t count = (data[3] >> 1) % 20 + 1;
    std::wstring text;
    for (size_t i = 4; i < size; ++i) {
        const uint8_t b = data[i];
        text.push_back(b < 16 ? L"\r\n\t / #ab\r\n\t\f\v\n"[b] : wchar_t(b));
    }
    const std::vector<int64_t> stops{int64_t(data[2] % 5) + 1, 3};

    zvlines::ColumnInsert insertWhole(L"//", column, stops, crCrLf);
    const std::wstring whole = RunOrFail(insertWhole, text, 1 << 20, 16 << 20);
    zvlines::ColumnInsert insertCut(L"//", column, stops, crCrLf);
    if (RunOrFail(insertCut, text, block, maxWindow) != whole)
        Fail("the insertion depends on the windows");

    for (const wchar_t* remove : {static_cast<const wchar_t*>(nullptr), L"//"}) {
        zvlines::LineStartRemove removeWhole(remove, count, int64_t(data[1] % 9), crCrLf);
        const std::wstring removed = RunOrFail(removeWhole, text, 1 << 20, 16 << 20);
        zvlines::LineStartRemove removeCut(remove, count, int64_t(data[1] % 9), crCrLf);
        if (RunOrFail(removeCut, text, block, maxWindow) != removed)
            Fail("the removal depends on the windows");
        if (removed.size() > text.size())
            Fail("a removal grew the text");
    }

    if (column == 0) {
        zvlines::LineStartRemove back(L"//", 2, 4, crCrLf);
        if (RunOrFail(back, whole, block, maxWindow) != text)
            Fail("a line comment added and removed did not give the text back");
    }
    return 0;
}
