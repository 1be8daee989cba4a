// Fuzzes the small wide-character regular-expression engine
// (src/common/wxRESearch): any pattern compiles or is refused with a
// message, a search over any subject stays bounded, group positions lie in
// the searched range, and template expansion stays inside its buffer.
//
// Input: one byte of options, then pattern, subject and template separated
// by 0 bytes (UTF-8 where valid, else one character per byte).
#include "common/wxRESearch.h"

#include "fuzz_support.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Fail(const char* what)
{
    std::fprintf(stderr, "research_fuzz: %s\n", what);
    std::abort();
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
    const bool caseSensitive = opts & 1;
    const bool posix = opts & 2;
    const size_t capacity = (opts >> 3) * 2;  // 0 to 62 characters of output
    std::string parts[3];
    zvx_fuzz::SplitAtZeros(data + 1, size - 1, parts);
    const std::wstring pattern = zvx_fuzz::WideOf(parts[0]);
    const std::wstring subject = zvx_fuzz::WideOf(parts[1]);
    const std::wstring templ = zvx_fuzz::WideOf(parts[2]);

    wxRESearch re;
    const int length = (opts & 4) ? -1 : int(pattern.size());
    if (re.Compile(pattern.c_str(), length, caseSensitive, posix) != nullptr || !re.IsCompiled())
        return 0;

    const wxCharIndex text(subject.c_str(), subject.size());
    const int n = int(subject.size());
    const int start = n ? int(parts[1].size() % (n + 1)) : 0;
    const int found = re.Search(text, start, n);
    if (!found)
        return 0;
    for (int g = 0; g < wxRESearch::kGroups; ++g) {
        const int b = re.GetGroupStart(g), e = re.GetGroupEnd(g);
        if (b == -1 && e == -1)
            continue;
        if (g == 0 && (b < start || e > n || e < b))
            Fail("match outside the searched range");
        if (b < -1 || e < -1 || b > n || e > n)
            Fail("group outside the subject");
    }
    re.CopyGroups(text);
    std::vector<wchar_t> out(capacity ? capacity : 1, L'#');
    const int written = re.ExpandTemplate(text, templ.c_str(), capacity ? out.data() : nullptr, capacity);
    if (written < 0 || (capacity && size_t(written) >= capacity))
        Fail("expansion outside its buffer");
    return 0;
}
