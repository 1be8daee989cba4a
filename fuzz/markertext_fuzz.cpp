// Fuzzes the template marker reader and the dash splitter: the input is a
// text, an opening and a closing marker (separated by zero bytes). Every
// marker pair found must lie inside the text, the position must only move
// forwards, and joining the dash pieces must give the text back up to
// trailing dashes.
#include "zvMarkerText.h"

#include "fuzz_support.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zvx_fuzz::InitWx();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string parts[3];
    zvx_fuzz::SplitAtZeros(data, size, parts);
    const wxString text = zvx_fuzz::TextOf(parts[0].data(), parts[0].size());
    const wxString open = zvx_fuzz::TextOf(parts[1].data(), parts[1].size());
    const wxString close = zvx_fuzz::TextOf(parts[2].data(), parts[2].size());

    for (size_t start = 0; start <= text.length(); ++start) {
        size_t position = start;
        wxString extracted;
        if (ExtractBetweenMarkers(text, position, open, close, extracted)) {
            if (position > text.length() || position < start + open.length() + close.length() ||
                extracted.length() + open.length() + close.length() != position - start)
                std::abort();
        } else if (position != start) {
            std::abort();
        }
    }
    size_t beyond = text.length() + 1;
    wxString unused;
    if (ExtractBetweenMarkers(text, beyond, open, close, unused))
        std::abort();

    const wxArrayString pieces = SplitAtDash(text);
    wxString joined;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i)
            joined += wxS("-");
        joined += pieces[i];
    }
    // What was left out at the end can only be dashes.
    if (!text.StartsWith(joined))
        std::abort();
    for (size_t i = joined.length(); i < text.length(); ++i)
        if (text[i] != '-')
            std::abort();
    return 0;
}
