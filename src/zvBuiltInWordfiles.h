// The wordfiles the program carries: written into the user's wordfiles
// folder at the first start, and again when an upgrade asks for them.
#pragma once

#include <cstddef>
#include <vector>

struct EmbeddedFile {
    const char* name;             // file name, e.g. "c_cplusplus.zvw"
    const unsigned char* bytes;   // the file's exact bytes
    size_t size;
};

// Sorted by file name.
const std::vector<EmbeddedFile>& GetBuiltInWordfiles();
