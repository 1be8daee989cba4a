// The editing control of a pane. Only the least that the document model
// calls exists yet.
#pragma once

#include <cstdint>

class zvTextCtrl {
public:
    void RefreshAll() {}
    bool IsModified() const { return false; }
};
