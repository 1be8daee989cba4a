// The editing control of a pane. Only the least that the document model
// calls exists yet.
#pragma once

#include <cstdint>

class zvTextCtrl {
public:
    void RefreshAll() {}
    bool IsModified() const { return false; }
    // Replaces the characters [from, to) of the loaded text by text.
    void InsertText(const wchar_t* /*text*/, int64_t /*length*/, int64_t /*from*/, int64_t /*to*/,
                    bool /*flag1*/, bool /*flag2*/) {}
    // Adds delta to every display line's line number.
    void ShiftLineNumbers(int64_t /*delta*/) {}
    // Asked by the undo history.
    bool HasHighlightAllPattern() const { return false; }
    void ReplaceText(int64_t /*from*/, int64_t /*to*/, const wchar_t* /*text*/, int64_t /*length*/) {}
};
