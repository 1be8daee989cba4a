// Line change indicator: for every line, whether it changed since the
// document was opened and whether that change has been saved.
#pragma once

#include <cstdint>
#include <vector>

struct LCIRun {
    uint32_t generation = uint32_t(-1);
    uint8_t saved = 0;
    int64_t gap = 0;
    int64_t count = 0;
};

struct LCIChangeItem {
    std::vector<LCIRun> removedRuns;
    int64_t firstLine = 0;
    int64_t lineCount = 0;
    uint8_t inserted = 0;
    int64_t firstMarkedLine = 0;
    std::vector<uint8_t> marks;

    void ClearMarks() { marks.assign(marks.size(), 0); }
};

struct LCIEditRecord {
    LCIEditRecord() {}
};

class LCIDocument {
public:
    LCIDocument() {}
    virtual int32_t NextSaveGeneration() = 0;
    virtual ~LCIDocument() {}
};
