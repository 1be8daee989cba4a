// Fuzzes the program's own regular expressions (src/FindReplace/
// zvLegacyREFind): any pattern compiles in the Unix and the legacy syntax,
// wide and 8-bit; a search over any subject, fed a character at a time as
// the working file does, keeps its element cursor inside the pattern; the
// replacement of a match is built into a buffer of any size without
// writing past it; caret escapes expand in any text.
//
// Input: one byte of options, then pattern, subject and replacement
// separated by 0 bytes (UTF-8 where valid, else one character per byte).
#include "FindReplace/zvFindOptions.h"
#include "FindReplace/zvLegacyREFind.h"

#include "fuzz_support.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Fail(const char* what)
{
    std::fprintf(stderr, "legacyregex_fuzz: %s\n", what);
    std::abort();
}


struct Found {
    bool found = false;
    int start = -1;
    int length = 0;
};

// A search at every start position in turn, one character at a time, with
// the caller's share of the end-of-match rules (as the working file does).
template <typename Char>
Found Search(FindOptions& options, RegexMatchState& state, const std::basic_string<Char>& text,
             bool fold, bool wide)
{
    RegexElement* E = options.elements.get();
    const int32_t count = int32_t(options.elementCount);
    zvRegex::ResetGroups(state, E, options.elementCount, true);
    const int n = int(text.size());
    for (int s = 0; s <= n; ++s) {
        int32_t element = 0, position = 0;
        int from = s;
        if (E[0].kind == RE_LINE_START) {
            if (s == 0) {
                element = 1;
                position = 1;
            } else {
                from = s - 1;
            }
        }
        const int32_t startPosition = position;
        bool complete = false;
        int answer = -1;
        for (int i = from; i < n; ++i) {
            if (E[element].kind == RE_END)
                break;
            uint32_t c = uint32_t(text[i]);
            if (!wide)
                c &= 0xFF;
            if (fold)
                c = wide ? zvRegex::FoldChar(c) : zvRegex::FoldByte(c);
            answer = zvRegex::Match(c, element, position, complete, state);
            if (element < 0 || element >= count)
                Fail("element cursor left the pattern");
            if (answer == 0 || complete || E[element].kind == RE_END)
                break;
        }
        if (answer == 0)
            continue;
        const bool done = complete || E[element].kind == RE_END;
        if (done) {
            int length = position - startPosition;
            if (E[0].kind == RE_LINE_START && s > 0)
                --length;
            if (complete)
                --length;
            return Found{true, s, length};
        }
    }
    return Found{};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zvx_fuzz::InitWx();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t opts = data[0];
    const bool unixSyntax = opts & 1;
    const bool matchCase = opts & 2;
    const bool wide = opts & 4;
    const uint8_t caret = (opts & 8) ? '\\' : '^';
    const size_t capacity = (opts >> 4) * 3;  // 0 to 45 units of replacement room
    std::string parts[3];
    zvx_fuzz::SplitAtZeros(data + 1, size - 1, parts);
    const std::wstring pattern = zvx_fuzz::WideOf(parts[0]);
    const std::wstring subject = zvx_fuzz::WideOf(parts[1]);
    const std::wstring replacement = zvx_fuzz::WideOf(parts[2]);

    FindOptions options;
    options.AllocateCompiled();
    options.regexType = unixSyntax ? REGEX_UNIX : REGEX_LEGACY;
    options.flags = FindFlags::RegExp | (wide ? FindFlags::Unicode : 0) | (matchCase ? FindFlags::MatchCase : 0);
    options.AssignFindString(pattern);
    options.AssignReplaceString(replacement);
    zvRegex::CompileOptions(options, caret, true);
    if (options.elementCount == 0 || options.elementCount > kRegexElementCount)
        Fail("element count outside the arrays");
    zvRegex::TakesLineBreak(options.elements.get(), options.elementCount);
    for (uint32_t e = 1; e < options.elementCount && options.elements[e - 1].kind != RE_END; ++e)
        if (options.elements[e].kind != RE_CLOSURE)
            zvRegex::GroupClosureFlag(options, e);

    RegexMatchState state;
    state.terminatorKind = (opts & 0x10) ? 2 : 1;
    Found f;
    std::string subjectBytes;
    if (wide) {
        f = Search(options, state, subject, !matchCase, true);
    } else {
        for (wchar_t c : subject) {
            const wxString one(c);
            const wxScopedCharBuffer utf8 = one.utf8_str();
            subjectBytes.append(utf8.data(), utf8.length());
        }
        f = Search(options, state, subjectBytes, !matchCase, false);
    }
    const size_t subjectLength = wide ? subject.size() : subjectBytes.size();
    if (!f.found)
        return 0;
    if (f.start < 0 || size_t(f.start) > subjectLength || f.length < 0
        || size_t(f.start) + size_t(f.length) > subjectLength + 1)
        Fail("match outside the subject");
    for (uint32_t g = 0; g < 10; ++g) {
        int32_t begin = 0, end = 0;
        if (zvRegex::GroupSpan(options.elements.get(), options.elementCount, g, begin, end)
            && (begin < 0 || end < begin))
            Fail("group span reversed");
    }

    // The replacement, into exactly `capacity` units: the builder must stay
    // inside them whatever the groups say.
    const size_t matchedLength = subjectLength - size_t(f.start);
    if (wide) {
        std::vector<wchar_t> out(capacity ? capacity : 1);
        const size_t n = BuildReplacement(subject.data() + f.start, matchedLength, capacity ? out.data() : nullptr,
                                          capacity, true, options);
        if (capacity && (n >= capacity || out[n] != 0))
            Fail("replacement not inside its buffer or not terminated");
        BuildReplacementString(subject.data() + f.start, matchedLength, options);
    } else {
        std::vector<char> out(capacity ? capacity : 1);
        const size_t n = BuildReplacement(subjectBytes.data() + f.start, matchedLength,
                                          capacity ? out.data() : nullptr, capacity, false, options);
        if (capacity && (n >= capacity || out[n] != 0))
            Fail("replacement not inside its buffer or not terminated");
    }

    wxString text(pattern);
    ExpandCaretEscapes(nullptr, text, wchar_t(caret), opts & 0x20);
    return 0;
}
