// Fuzzes the fold and indent marker scanner over lines of document text with
// fold, ignore and comment fold strings from a wordfile, in every language
// kind: it stays inside the line, leaves its terminator in place, moves the
// depth by at most once per character and listed string, and reports a
// column on the line.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "zvLangSyntax.h"
#include "zvTextCtrl.h"

namespace {

void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// A wordfile list: one quoted string per input line.
LangCharVector List(const std::string& part)
{
    std::wstring out;
    std::wstring item;
    auto flush = [&]() {
        if (!item.empty())
            out += L"\"" + item + L"\" ";
        item.clear();
    };
    for (wchar_t c : zvx_fuzz::WideOf(part)) {
        if (c == L'\n')
            flush();
        else if (c != L'"' && item.size() < 127)
            item += c;
    }
    flush();
    LangCharVector v(out.begin(), out.end());
    v.push_back(0);
    return v;
}

void Copy(wchar_t* field, size_t size, const wchar_t* text)
{
    size_t i = 0;
    for (; text[i] && i + 1 < size; ++i)
        field[i] = text[i];
    for (; i < size; ++i)
        field[i] = 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zvx_fuzz::InitWx();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Parts at zero bytes: options (kind, flags, start depth, start column),
    // open strings, close strings, ignore strings, comment fold open and
    // close strings, then the text (several lines, scanned in turn).
    std::string parts[7];
    zvx_fuzz::SplitAtZeros(data, size, parts);
    const std::string& options = parts[0];
    auto option = [&](size_t i) { return i < options.size() ? uint8_t(options[i]) : uint8_t(0); };
    const int32_t kind = option(0) % 34;
    const uint8_t flags = option(1);
    const int64_t startDepth = int64_t(int8_t(option(2)));
    const int64_t startColumn = option(3) % 64;

    zvLangSyntax::ClearLanguages();
    LanguageDefinition def;
    Copy(def.lineComment, 6, (flags & 1) ? L"//" : L"#");
    Copy(def.blockCommentOn, 20, L"/*");
    Copy(def.blockCommentOff, 20, L"*/");
    def.blockCommentOnLength = 2;
    def.blockCommentOffLength = 2;
    def.caseSensitive = (flags & 2) ? 0 : 1;
    def.openFoldStrings = List(parts[1]);
    def.closeFoldStrings = List(parts[2]);
    def.ignoreFoldStrings = List(parts[3]);
    def.openCommentFoldStrings = List(parts[4]);
    def.closeCommentFoldStrings = List(parts[4]);
    def.indentStrings = List(parts[1]);
    def.unindentStrings = List(parts[2]);
    LanguageTable& table = zvLangSyntax::WritableTable();
    table.languages.push_back(def);
    table.languageKinds.push_back(kind);
    table.languageCount = static_cast<uint32_t>(table.languages.size());
    const int32_t language = static_cast<int32_t>(table.languageCount - 1);
    if (kind > 0 && kind < kLanguageKindCount)
        table.kindLanguage[kind] = language;

    int64_t listed = 1;
    for (const std::string* part : {&parts[1], &parts[2], &parts[4]})
        listed += static_cast<int64_t>(std::count(part->begin(), part->end(), '\n')) + 1;
    const std::vector<int64_t> tabs{4};
    const bool indent = (flags & 4) != 0;
    const bool strict = (flags & 8) != 0;
    const bool collect = (flags & 16) != 0;
    LineState state;
    state.language = language;
    state.languageStack[0] = language;
    const std::wstring text = zvx_fuzz::WideOf(parts[6]);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            end = text.size();
        std::vector<wchar_t> line(text.begin() + long(start), text.begin() + long(end));
        const int64_t length = static_cast<int64_t>(line.size());
        line.push_back(0);
        line.push_back(L'!');  // a guard past the terminator
        int64_t depth = startDepth;
        int64_t column = start == 0 ? startColumn : 0;
        bool opens = false;
        bool closes = false;
        std::vector<zvTextCtrl::FoldEvent> events;
        zvTextCtrl::ScanFoldMarkers(line.data(), length, depth, column, &opens, &closes, indent, state, strict,
                                    language, nullptr, false, tabs, collect ? &events : nullptr);
        if (line[size_t(length)] != 0 || line[size_t(length) + 1] != L'!')
            Fail("the scanner wrote past the line");
        const int64_t moved = depth > startDepth ? depth - startDepth : startDepth - depth;
        // Every occurrence of every listed string counts, so overlapping
        // strings ("ab" and "b") may count more than once at one character.
        if (length > 0 && moved > (length + 1) * listed && !(indent && moved <= length + 1 + std::abs(startDepth)))
            Fail("the depth moved more than once per character");
        if (length > 0 && (column < 0 || column > std::max<int64_t>(length + 1, startColumn + 1)))
            Fail("the column left the line");
        for (const zvTextCtrl::FoldEvent& e : events)
            if (e.column < -1 || e.column > length)
                Fail("an event outside the line");
        int64_t foldColumn = 0;
        LineState copy = state;
        std::vector<wchar_t> again(text.begin() + long(start), text.begin() + long(end));
        again.push_back(0);
        if (zvTextCtrl::ScanLineFolds(again.data(), length, foldColumn, copy, language, nullptr, false, tabs) &&
            (foldColumn < 0 || foldColumn > length))
            Fail("a fold column outside the line");
        start = end + 1;
    }
    zvLangSyntax::ClearLanguages();
    return 0;
}
