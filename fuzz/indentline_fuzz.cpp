// Fuzzes the indentation scan of a line of document text against indent and
// unindent strings from a wordfile: it stays inside its buffers, trailing
// blanks never change its answer, and a line it says closes at its end does
// end with one of the unindent strings.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "zvIndentRules.h"

namespace {

void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

std::vector<std::wstring> Items(const std::string& part)
{
    std::vector<std::wstring> items;
    std::wstring item;
    for (wchar_t c : zvx_fuzz::WideOf(part)) {
        if (c == L'\n') {
            if (!item.empty())
                items.push_back(item);
            item.clear();
        } else if (item.size() < 127) {
            item += (c >= L'A' && c <= L'Z') ? wchar_t(c + 32) : c;
        }
    }
    if (!item.empty())
        items.push_back(item);
    return items;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zvx_fuzz::InitWx();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Parts at zero bytes: indent strings, unindent strings (one a line),
    // the line, and comment marks (one byte a character).
    std::string parts[4];
    zvx_fuzz::SplitAtZeros(data, size, parts);
    zvindent::Rules rules;
    rules.indents = Items(parts[0]);
    rules.unindents = Items(parts[1]);
    const std::wstring line = zvx_fuzz::WideOf(parts[2]);
    std::vector<uint8_t> marks(line.size(), 0);
    for (size_t i = 0; i < marks.size() && i < parts[3].size(); ++i)
        marks[i] = uint8_t(parts[3][i]);

    const zvindent::LineFacts plain = zvindent::ScanLine(line.data(), line.size(), rules);
    const zvindent::LineFacts marked = zvindent::ScanLine(line.data(), line.size(), rules, marks.data());
    (void)marked;
    const std::wstring padded = line + L" \t ";
    const zvindent::LineFacts again = zvindent::ScanLine(padded.data(), padded.size(), rules);
    if (padded.size() <= zvindent::kMostScannedChars && (again.opens != plain.opens || again.closesAtEnd != plain.closesAtEnd))
        Fail("trailing blanks changed the answer");
    if (plain.closesAtEnd) {
        std::wstring trimmed = line;
        while (!trimmed.empty() && (trimmed.back() == L' ' || trimmed.back() == L'\t' || trimmed.back() == L'\r' ||
                                    trimmed.back() == L'\n'))
            trimmed.pop_back();
        bool ends = false;
        for (const std::wstring& s : rules.unindents) {
            if (s.size() > trimmed.size())
                continue;
            bool same = true;
            for (size_t k = 0; k < s.size() && same; ++k) {
                wchar_t c = trimmed[trimmed.size() - s.size() + k];
                if (c >= L'A' && c <= L'Z')
                    c = wchar_t(c + 32);
                if (uint32_t(c) >= 0xC0 && uint32_t(c) <= 0xDE && c != 0xD7)
                    c = wchar_t(c + 32);
                same = c == s[k];
            }
            ends = ends || same;
        }
        if (!ends)
            Fail("a closing line that ends with no unindent string");
    }
    return 0;
}
