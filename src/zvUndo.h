// The undo interface of a document and the storage of its history.
// Recording never changes the working file or a pane: callers record first,
// then make the change themselves.
#pragma once

#include <cstdint>
#include <vector>

#include "zvLCI.h"

class wxView;

class Undoable {
public:
    virtual ~Undoable() = default;

    virtual bool AddStep(wxView* view, int32_t type, int64_t position, uint8_t restoreSelection,
                         uint8_t keepHighlights, int64_t rangeFrom, int64_t rangeTo, int32_t flags,
                         int32_t caret) = 0;
    virtual bool Replace(wxView* view, int32_t type, int64_t position, const void* text, int64_t length,
                         LCIEditRecord* lineChange, uint8_t restoreSelection, uint8_t keepHighlights,
                         int64_t rangeFrom, int64_t rangeTo, int32_t flags, int32_t caret) = 0;
    virtual bool ReplaceEncoded(wxView* view, int32_t type, int64_t position, const void* text,
                                int64_t length, LCIEditRecord* lineChange, uint8_t restoreSelection,
                                uint8_t keepHighlights, int64_t rangeFrom, int64_t rangeTo, int32_t flags,
                                int32_t caret) = 0;
    virtual void CloseGroups(wxView* view) = 0;
    virtual int64_t Undo(wxView* view) = 0;
    virtual int64_t Redo(wxView* view) = 0;
    virtual void ResetUndo(bool full) = 0;
    virtual void SetSavePoint() = 0;
    virtual bool BatchChanges(wxView* view, int64_t caretPosition, bool begin, int64_t position,
                              uint8_t keepHighlights, int32_t flags) = 0;
    virtual void DiscardBatch(bool resetHistory) = 0;
    virtual bool RecordChange(wxView* view, int64_t position, int64_t removedLength, int64_t insertedLength,
                              const char* removedBytes, const char* insertedBytes, bool convert,
                              LCIEditRecord* lineChange) = 0;
};

// The history record kept inside a document.
struct UndoHistory {
    bool groupOpen = false;
    bool wordGroupActive = false;
    bool groupOpenPending = false;
    int64_t undoEnd = 0;
    int64_t undoPosition = 0;
    bool trimPending = false;
    bool trimLocked = false;
    int64_t groupDepth = 0;
    int32_t lastTypedChar = 0;
    int64_t savePoint = 0;
    std::vector<uint8_t> undoBuffer = std::vector<uint8_t>(1);
    int64_t batchUsed = 0;
    std::vector<uint8_t> batchBuffer;
    int64_t insertedTop = 0;
    int64_t removedTop = 0;
    std::vector<uint32_t> insertedTexts = std::vector<uint32_t>(20);
    std::vector<uint32_t> removedTexts = std::vector<uint32_t>(20);
    int64_t lineChangeTop = 0;
    std::vector<LCIChangeItem> lineChangeItems;
};
