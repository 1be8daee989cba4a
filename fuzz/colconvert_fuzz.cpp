// Fuzzes the table conversions: the separator and widths texts as typed
// into their dialogs, and both conversions and the scan over any text in
// windows of any size. Refusals must come with their message, every pass
// must advance, line ends must survive, and a scan's result must be a
// widths text that the conversion accepts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "zvViewColConvertRules.h"
#include "zvViewConvertRules.h"

namespace {

void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

size_t CountLineEnds(const std::wstring& text, int kind)
{
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (kind == 1 ? text[i] == L'\n' : text[i] == L'\r')
            ++count;
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zvx_fuzz::InitWx();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t window = 1 + data[0] % 61;
    const uint8_t flags = data[1];
    std::string parts[3];
    zvx_fuzz::SplitAtZeros(data + 2, size - 2, parts);
    const std::wstring separatorText = zvx_fuzz::WideOf(parts[0]);
    const std::wstring widthsText = zvx_fuzz::WideOf(parts[1]);
    const std::wstring text = zvx_fuzz::WideOf(parts[2]);

    using namespace zvcolconv;
    wchar_t separator = 0;
    std::wstring error;
    const bool separatorOk = ParseSeparator(separatorText, separator, error);
    if (!separatorOk && error != kNoSeparator && error != kInvalidSeparator)
        Fail("a separator refusal without its message");
    std::vector<int64_t> widths;
    error.clear();
    const bool widthsOk = ParseWidths(widthsText, widths, error);
    if (!widthsOk && error != kInvalidWidths)
        Fail("a widths refusal without its message");
    if (widthsOk) {
        if (widths.empty() || widths.size() > kMostWidths)
            Fail("a widths list out of bounds");
        for (int64_t w : widths)
            if (w < 1 || w > kWidestField)
                Fail("a width out of bounds");
    }
    if (!separatorOk)
        return 0;

    const int kind = flags % 3;
    QuoteRules quotes;
    quotes.singleQuotes = (flags & 4) != 0;
    quotes.doubleQuotes = (flags & 8) != 0;
    FieldMeasure measure(separator, quotes, kind, (flags & 16) != 0);
    measure.Add(text.data(), text.size());
    measure.Finish();
    const std::wstring measured = measure.Result();
    if (!measured.empty()) {
        std::vector<int64_t> again;
        if (!ParseWidths(measured, again, error))
            Fail("a scan's result is refused");
    }
    if (!widthsOk)
        return 0;

    // Keep the padded output of a fuzz run small.
    int64_t lineWidth = 0;
    for (int64_t w : widths)
        lineWidth += w + 1;
    if (lineWidth * int64_t(text.size() + 1) > (int64_t(1) << 22))
        return 0;
    LineEnds ends;
    ends.kind = kind;
    ends.terminator = kind == 0 ? L"\r\n" : kind == 2 ? L"\r" : L"\n";
    const int counted = kind == 1 ? 1 : 2;
    {
        ToFixedConversion conversion(separator, widths, (flags & 32) != 0, quotes, ends);
        std::wstring out;
        if (!zvconv::ApplyToText(text, conversion, window, out))
            Fail("to fixed stopped or did not advance");
        if (separator != L'\r' && separator != L'\n' && CountLineEnds(out, counted) != CountLineEnds(text, counted) &&
            kind != 0)
            Fail("to fixed changed the number of lines");
    }
    {
        ToDelimitedConversion conversion(separator, widths, ends);
        std::wstring out;
        if (!zvconv::ApplyToText(text, conversion, window, out))
            Fail("to delimited stopped or did not advance");
    }
    return 0;
}
