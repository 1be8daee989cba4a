// Sampled line index of a working file: the byte offset of every step-th
// line start, so that lines and offsets convert without a full scan.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <vector>

struct LineIndex {
    wxString path;
    int64_t indexedLength = 0;
    int64_t lineCount = 0;
    int64_t step = 1;
    std::vector<int64_t> offsets;

    bool IsValid() const { return !offsets.empty() && lineCount != 0 && step != 0; }
};
