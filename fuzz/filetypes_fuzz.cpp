// Fuzzes the per-file-type display settings a view reads from one stored
// "File Types" record (the record's fields, then the tab-stop text in C
// notation and the bounds of sizes, weights and columns): any record gives
// one to twelve tab stops within bounds, usable font numbers and wrap
// columns, and parsing the tab-stop text alone gives the same stops.
#include "Generated/zvFileTypeSettings.h"
#include "zvView.h"

#include "fuzz_support.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Fail(const char* what, const wxString& text)
{
    std::fprintf(stderr, "filetypes_fuzz: %s (record \"%s\")\n", what, text.utf8_str().data());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zvx_fuzz::InitWx();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const wxString line = zvx_fuzz::TextOf(data, size);
    const FileTypeSettings record = FileTypeSettings::ParseStoredLine(line);
    const zvView::FileTypeDisplay d = zvView::ReadFileTypeDisplay(record);
    if (d.tabStops.empty() || int64_t(d.tabStops.size()) > zvView::kMaxTabStops)
        Fail("tab stop count", line);
    for (int64_t stop : d.tabStops)
        if (stop < 1 || stop > zvView::kMaxTabStop)
            Fail("tab stop out of bounds", line);
    if (d.tabStops != zvView::ParseTabStops(record.tabStops))
        Fail("tab stops differ from the text's", line);
    if (d.indentSpaces < 1 || d.indentSpaces > 1000 || d.indentWidth < 1 || d.indentWidth > zvView::kMaxTabStop)
        Fail("indent", line);
    if (d.pointSize < 1 || d.pointSize > 512)
        Fail("point size", line);
    if (d.family < int(wxFONTFAMILY_DEFAULT) || d.family > int(wxFONTFAMILY_TELETYPE))
        Fail("font family", line);
    if (d.weight < 1 || d.weight > 1000)
        Fail("font weight", line);
    if (d.wrapMode != 0 && d.wrapMode != 1)
        Fail("wrap mode", line);
    if (d.wrapColumnSetting < 1 || d.wrapColumnSetting > 20000)
        Fail("wrap column", line);
    return 0;
}
