#include "zvLegacyREFind.h"

#include "zvFindOptions.h"

void RegexElement::Clear()
{
    kind = 0;
    group = -1;
    last = 0;
    first = -1;
    ch = 0;
    elementFlags = 0;
    members.clear();
    excluded.clear();
    classBits = 0;
}

namespace zvRegex {

bool Compile(const void*, bool, int32_t, bool, RegexElement* elements, uint32_t elementCount,
             bool, uint8_t)
{
    for (uint32_t i = 0; elements && i < elementCount; ++i)
        elements[i].Clear();
    return true;
}

void CompileReplacement(const void*, bool, RegexElement*, uint32_t, ReplacementItem* items,
                        uint32_t itemCount, bool, uint8_t)
{
    for (uint32_t i = 0; items && i < itemCount; ++i)
        items[i] = ReplacementItem();
}

bool CompileOptions(FindOptions& options, uint8_t, bool)
{
    options.AllocateCompiled();
    return true;
}

void ResetGroups(RegexMatchState& state, RegexElement* elements, uint32_t elementCount, bool)
{
    state.elements = elements;
    state.elementCount = elementCount;
}

int Match(uint32_t, int32_t& element, int32_t&, bool& complete, RegexMatchState&)
{
    complete = false;
    element = 0;
    return 0;
}

bool GroupClosureFlag(const FindOptions&, uint32_t)
{
    return false;
}

bool GroupSpan(const RegexElement*, uint32_t, uint32_t, int32_t& begin, int32_t& end)
{
    begin = end = 0;
    return false;
}

} // namespace zvRegex

size_t BuildReplacement(const void*, size_t, void* out, size_t capacity, bool wide,
                        const FindOptions&)
{
    if (out && capacity > 0) {
        if (wide)
            static_cast<wchar_t*>(out)[0] = 0;
        else
            static_cast<char*>(out)[0] = 0;
    }
    return 0;
}

size_t ExpandReplacement(const void* matched, size_t matchedLength, void* out, size_t capacity,
                         bool wide, const FindOptions& options)
{
    return BuildReplacement(matched, matchedLength, out, capacity, wide, options);
}

std::wstring BuildReplacementString(const wchar_t*, size_t, const FindOptions&)
{
    return std::wstring();
}

void ExpandCaretEscapes(zvView*, wxString&, wchar_t, bool, wchar_t)
{
}
