// Fuzzes the rules of the whole-text conversions on document text of any
// kind, in windows of a size the input chooses: every pass must advance,
// and what each conversion promises must hold (case keeps the length, trim
// leaves no blank before a terminator, return-to-wrap and reindentation
// keep the other characters, the conversions that only break lines keep
// every character when the breaks are taken out).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <clocale>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "zvViewConvertRules.h"

namespace {

void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

std::wstring Run(zvTextConversion& conversion, const std::wstring& in, size_t window)
{
    std::wstring out;
    if (!zvconv::ApplyToText(in, conversion, window, out))
        Fail("a conversion stopped or did not advance");
    return out;
}

std::wstring Without(const std::wstring& text, const wchar_t* drop)
{
    std::wstring kept;
    for (wchar_t c : text)
        if (!std::wcschr(drop, c))
            kept.push_back(c);
    return kept;
}

// The text without what the library counts as whitespace.
std::wstring WithoutSpace(const std::wstring& text)
{
    std::wstring kept;
    for (wchar_t c : text)
        if (!std::iswspace(wint_t(c)))
            kept.push_back(c);
    return kept;
}

int64_t BreakAt(const wchar_t* text, int64_t count, int64_t column)
{
    if (count <= column)
        return count;
    for (int64_t i = column; i > 0; --i)
        if (text[i] == L' ')
            return i + 1;
    return column;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zvx_fuzz::InitWx();
    std::setlocale(LC_CTYPE, "C.UTF-8");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    // First bytes: the window and a column; then characters, mostly from a
    // small alphabet of the characters the rules look at.
    const size_t window = 1 + data[0] % 97;
    const int64_t column = 1 + data[1] % 30;
    static const wchar_t kAlphabet[] = L" \t\r\n\fab-<>/?!'{}xY\u00e9\u00df\u0130";
    std::wstring text;
    for (size_t i = 2; i < size; ++i) {
        const uint8_t b = data[i];
        if (b < 0xC0)
            text.push_back(kAlphabet[b % (sizeof kAlphabet / sizeof kAlphabet[0] - 1)]);
        else if (i + 2 < size) {
            text.push_back(wchar_t((uint32_t(b & 0x1F) << 16 | uint32_t(data[i + 1]) << 8 | data[i + 2]) % 0x110000));
            i += 2;
        }
    }

    using namespace zvconv;
    {
        for (auto mode : {CaseConversion::kUpper, CaseConversion::kLower, CaseConversion::kInvert,
                          CaseConversion::kCapitalize}) {
            CaseConversion conversion(mode);
            if (Run(conversion, text, window).size() != text.size())
                Fail("case changed the length");
        }
    }
    {
        TrimConversion trim;
        const std::wstring out = Run(trim, text, window);
        // Runs of blanks that fill a whole window are kept so that the pass
        // moves on; shorter ones never stay before a terminator.
        size_t longest = 0;
        for (size_t i = 0, run = 0; i < text.size(); ++i) {
            run = text[i] == L' ' || text[i] == L'\t' ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        for (size_t i = 0; longest + 1 < window && i + 1 < out.size(); ++i)
            if ((out[i] == L' ' || out[i] == L'\t') && (out[i + 1] == L'\r' || out[i + 1] == L'\n'))
                Fail("a blank stayed before a terminator");
        if (Without(out, L" \t") != Without(text, L" \t"))
            Fail("trim removed more than blanks");
    }
    {
        ReturnToWrapConversion join;
        if (WithoutSpace(Run(join, text, window)) != WithoutSpace(text))
            Fail("return to wrap changed other characters");
    }
    for (auto mode : {TabSpaceConversion::kTabsToSpaces, TabSpaceConversion::kSpacesToTabs,
                      TabSpaceConversion::kSpacesToTabsAll}) {
        TabSpaceConversion conversion(mode, TabStops({column % 9, 3}), size_t(data[1] % 5));
        if (WithoutSpace(Run(conversion, text, window)) != WithoutSpace(text))
            Fail("tabs and spaces changed other characters");
    }
    {
        WrapConversion wrap([column](const wchar_t* t, int64_t n) { return BreakAt(t, n, column); }, L"\r\n");
        if (WithoutSpace(Run(wrap, text, window)) != WithoutSpace(text))
            Fail("wrapping changed other characters");
    }
    {
        XmlSplitConversion split(FindXmlSplit, L"\n");
        if (Without(Run(split, text, window), L"\n") != Without(text, L"\n"))
            Fail("the XML split changed other characters");
    }
    {
        ReindentConversion reindent(
            [](const wchar_t* t, int64_t n, bool& opens, bool& closes) {
                opens = std::wstring(t, size_t(n)).find(L'{') != std::wstring::npos;
                closes = n > 0 && t[0] == L'}';
            },
            1 + column % 8, (column & 1) != 0);
        if (Without(Run(reindent, text, window), L" \t") != Without(text, L" \t"))
            Fail("reindentation changed other characters");
    }
    {
        ReformatSettings s;
        s.rightMargin = column;
        s.leftMargin = data[1] % 7;
        s.specifiedMargins = (data[0] & 1) != 0;
        s.hangingIndentOn = (data[0] & 2) != 0;
        s.alignment = (data[0] >> 2) % 4;
        s.breakHyphens = (data[0] & 16) != 0;
        ReformatConversion reformat(s, TabStops({4}), L"\n");
        if (Without(Run(reformat, text, window), L" \t\r\n") != Without(text, L" \t\r\n"))
            Fail("reformatting changed other characters");
    }
    return 0;
}
