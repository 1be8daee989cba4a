// Fuzzes the markdown highlighting step over any text: stepped once per
// character with the rest of the text (and again with spans cut at each
// line end), the state keeps its invariants, a copy stepped further leaves
// the original alone, and packed states come back equal.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "zvPaintCommands.h"

namespace {

void Fail(const char* what)
{
    std::fprintf(stderr, "markdown_fuzz: %s\n", what);
    std::abort();
}

void CheckInvariants(const HighlightState& s)
{
    if (s.CodeDepth() < 1 || s.CodeDepth() > static_cast<size_t>(HighlightState::kMaxCodes))
        Fail("the code stack is empty or past its cap");
    if (s.TopCode() > 63)
        Fail("a code outside the table");
    if (s.InListItem() && s.ListLevelCount() == 0)
        Fail("a list-item line without a level");
    if (s.EmphasisDepth() > static_cast<size_t>(HighlightState::kMaxEmphasis) ||
        s.OpenTagCount() > static_cast<size_t>(HighlightState::kMaxTags) ||
        s.ListLevelCount() > static_cast<size_t>(HighlightState::kMaxListLevels))
        Fail("a nesting record past its cap");
    uint64_t word = 0;
    if (s.Pack(word) && !(HighlightState::Unpack(word) == s))
        Fail("a packed state came back different");
    if (!s.IsEquivalent(s))
        Fail("a state is not equivalent to itself");
    (void)s.GetGroupName();
}

void Scan(const std::wstring& text, bool perLine)
{
    HighlightState state;
    HighlightState midway;
    size_t lineEnd = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (perLine && i >= lineEnd) {
            const size_t lf = text.find_first_of(L"\r\n", i);
            lineEnd = lf == std::wstring::npos ? text.size() : lf + 1;
        }
        const size_t end = perLine ? lineEnd : text.size();
        state.ScanLine(TextSpan(text.data() + i, end - i));
        CheckInvariants(state);
        if (i == text.size() / 2)
            midway = state;
    }
    state.ScanLine(TextSpan());
    CheckInvariants(state);

    // Stepping a copy further leaves its original as it was.
    const HighlightState before = midway;
    HighlightState copy = midway;
    for (size_t i = text.size() / 2 + 1; i < text.size(); ++i)
        copy.ScanLine(TextSpan(text.data() + i, text.size() - i));
    if (!(before == midway))
        Fail("stepping a copy changed its original");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zvx_fuzz::InitWx();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    const std::wstring text = zvx_fuzz::WideOf(std::string(reinterpret_cast<const char*>(data), size));
    Scan(text, false);
    Scan(text, true);
    return 0;
}
