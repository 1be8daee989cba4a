// Fuzzes the column engine's line pass on document text of any kind: every
// operation fed in windows of any size gives the same text as fed whole
// (unless a line is longer than the greatest window, which stops the pass
// and is reported), never edits past its window, always consumes when it
// must, and a copy leaves the text as it was.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "../tests/view/line_starts_support.h"
#include "zvViewCol.h"

namespace {

void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// The converted text; false when the pass stopped on a line too long.
bool RunPass(zvcol::LinePass& pass, const std::wstring& text, size_t block, size_t maxWindow, std::wstring& out)
{
    try {
        out = linetest::Run(pass, text, block, maxWindow);
        return true;
    } catch (const std::logic_error& e) {
        if (!pass.LineTooLong())
            Fail(e.what());
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5)
        return 0;
    // Bytes 0-4: operation, start and end column, options, window sizes;
    // the rest the text, with line ends and tabs frequent.
    zvcol::PassSettings settings;
    settings.op = data[0] % 10;
    settings.startColumn = data[1] % 14;
    settings.endColumn = data[2] % 14;
    settings.overstrike = data[3] & 1;
    settings.crCrLf = data[3] & 2;
    settings.terminator = settings.crCrLf ? L"\r\n" : ((data[3] & 4) ? L"\r" : L"\n");
    settings.tabStops = {int64_t(data[3] >> 4) % 5 + 1, 3};
    settings.text = L"X\tY";
    settings.lines = {L"1", L"\t22", L""};
    settings.pasteWidth = 12;
    settings.numberStart = int64_t(int8_t(data[1]));
    settings.numberIncrement = int64_t(int8_t(data[2]));
    settings.decimal = data[3] & 8;
    settings.numberWidth = 4;
    settings.rangeEndsAtFileEnd = data[4] & 1;
    const size_t block = size_t(data[4] >> 1) % 9 + 1;
    const size_t maxWindow = block + 24 + size_t(data[4] % 7);
    std::wstring text;
    for (size_t i = 5; i < size; ++i) {
        const uint8_t b = data[i];
        text.push_back(b < 16 ? L"\r\n\t 1.-\r\n\t\f5a\n,"[b] : wchar_t(b));
    }

    zvcol::LinePass whole(settings);
    std::wstring wholeText;
    if (!RunPass(whole, text, 1 << 20, 16 << 20, wholeText))
        Fail("a pass over a short text stopped");
    zvcol::LinePass cut(settings);
    std::wstring cutText;
    if (RunPass(cut, text, block, maxWindow, cutText)) {
        if (cutText != wholeText)
            Fail("the pass depends on the windows");
        if (cut.TakeClipboardText() != whole.TakeClipboardText())
            Fail("the copied cells depend on the windows");
    }
    if (settings.op == zvcol::Copy && wholeText != text)
        Fail("a copy changed the text");
    return 0;
}
