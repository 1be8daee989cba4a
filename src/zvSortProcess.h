// The external sort of the tools menu. Only the least that the document
// asks exists yet.
#pragma once

#include <wx/string.h>

// The settings one sort runs with.
struct zvGNUSortData {
    bool allOpenFiles = false;
};

class zvSortProcess {
public:
    long GetPid() const { return 0; }
    const zvGNUSortData& GetSortData() const { return m_data; }

private:
    zvGNUSortData m_data;
};
