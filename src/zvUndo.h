// The undo interface of a document and the storage of its history.
// Recording never changes the working file or a pane: callers record first,
// then make the change themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "zvLCI.h"

class wxView;
class zvConfig;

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
    // Lengths are byte counts; 64-bit so that no caller has to cut a change.
    virtual bool RecordChange(wxView* view, int64_t position, int64_t removedLength, int64_t insertedLength,
                              const char* removedBytes, const char* insertedBytes, bool convert,
                              LCIEditRecord* lineChange) = 0;
};

// Entry types of the history.
enum : int32_t {
    UNDO_TYPED_CHAR = 1,
    UNDO_REPLACE_2 = 2,
    UNDO_REPLACE_3 = 3,
    UNDO_REPLACE = 4,
    UNDO_SELECTION = 5,
    UNDO_GROUP_OPEN = 6,
    UNDO_GROUP_CLOSE = 7,
    UNDO_BATCH = 8,
};

// Caller flags of an entry.
enum : int32_t {
    UNDO_FLAG_WHOLE_DOCUMENT = 0x1,
    UNDO_FLAG_MULTI_CARET = 0x2,
    // Set by the history itself: the removed text lies in a spill file (its
    // item on the removed stack names the file), as raw bytes of the file.
    UNDO_FLAG_REMOVED_SPILLED = 0x40000000,
    // Set by the history itself: the batch's bytes lie in a spill file; the
    // entry's item is an UndoBatchSpillRef.
    UNDO_FLAG_BATCH_SPILLED = 0x20000000,
};

// Header of one entry in the entry buffer. The layout is the natural one, so
// the back-link sits at offset 16 and the hex character column at 51.
struct UndoEntryHeader {
    int32_t type = 0;
    int32_t saveGeneration = 0;
    uint8_t ownsLineChange = 0;
    int32_t length = 0;
    int32_t previousLength = 0;
    int64_t position = 0;
    int64_t selectionEnd = 0;
    int32_t removedSize = 0;
    int32_t insertedSize = 0;
    uint8_t restoreSelection = 0;
    uint8_t forward = 1;
    uint8_t hexMode = 0;
    uint8_t hexCharColumn = 0;
    uint8_t columnMode = 0;
    uint8_t columnModeState = 0;
    int32_t flags = 0;
    int32_t caret = 0;
};
static_assert(offsetof(UndoEntryHeader, previousLength) == 16, "back-link offset");
static_assert(offsetof(UndoEntryHeader, hexCharColumn) == 51, "hex column offset");
static_assert(sizeof(UndoEntryHeader) == 64, "entry header size");

// The data of a selection entry.
struct UndoSelectionRecord {
    uint8_t rangeForm = 0;
    uint8_t blockReplacement = 0;
    uint8_t forward = 1;
    int32_t value1 = 0;
    int32_t value2 = 0;
    int64_t offset1 = 0;
    int64_t offset2 = 0;
    int64_t start = 0;
    int64_t end = 0;
};
static_assert(sizeof(UndoSelectionRecord) == 48, "selection record size");

// Header of a change batch and of each of its changes.
struct UndoBatchHeader {
    int32_t length = 0;
    int64_t position = 0;
    int64_t dataOffset = -1;
    int32_t saveGeneration = 0;
    int32_t removedLength = 0;
    int32_t insertedLength = 0;
    int32_t lineChangeLength = 0;
};
static_assert(sizeof(UndoBatchHeader) == 40, "batch header size");

// The item of a batch kept in a spill file. ApplyBatch is handed it with
// itemBytes == kUndoBatchSpillRefBytes (a negative count).
struct UndoBatchSpillRef {
    uint64_t id = 0;     // in UndoHistory::spillFiles
    uint64_t bytes = 0;  // of the batch item, as it would be held in memory
};
constexpr int64_t kUndoBatchSpillRefBytes = -int64_t(sizeof(UndoBatchSpillRef));

// Removed texts too large to keep in memory live in files of the instance's
// private temporary folder; this list owns them and removes them with itself.
class UndoSpillFiles {
public:
    UndoSpillFiles() = default;
    ~UndoSpillFiles() { Clear(); }
    UndoSpillFiles(const UndoSpillFiles&) = delete;
    UndoSpillFiles& operator=(const UndoSpillFiles&) = delete;

    // A new empty file (mode 0600) in the folder; its id, or 0 on failure
    // (errno tells why).
    uint64_t Create(const std::string& folder, int* fd);
    std::string PathOf(uint64_t id) const;
    void Remove(uint64_t id);
    void Clear();
    // Clear, but the file `keep` (0: none) stays.
    void ClearExcept(uint64_t keep);
    size_t Count() const { return m_files.size(); }

private:
    struct File {
        uint64_t id;
        std::string path;
    };
    std::vector<File> m_files;
    uint64_t m_nextId = 1;
};

// The bytes of the batch being recorded, as one run of offsets kept in
// chunks that are mapped as they are reached (and read as zeros until
// written): the batch never moves while it grows, and at its end it is
// streamed into the history chunk by chunk, each chunk released once copied.
// Once the mapped chunks pass the spill threshold, the older ones are written
// to a spill file and released, so that a batch of any size keeps only a few
// megabytes in memory; the history then refers to that file.
class UndoBatchStore {
public:
    static constexpr int64_t kChunk = int64_t(1) << 20;

    UndoBatchStore() = default;
    ~UndoBatchStore();
    UndoBatchStore(const UndoBatchStore&) = delete;
    UndoBatchStore& operator=(const UndoBatchStore&) = delete;

    // Where the spill file goes, once one is needed (not owned).
    void SetSpillFiles(UndoSpillFiles* files) { m_files = files; }
    // Makes [0, end) usable; chunks wholly below keepFrom may go to the spill
    // file. Throws std::bad_alloc when memory runs out or the spill file
    // cannot be written.
    void Reserve(int64_t end, int64_t keepFrom = -1);
    // Reads and writes within the reserved range (throw as Reserve).
    void Write(int64_t at, const void* data, int64_t count);
    void Read(int64_t at, void* data, int64_t count) const;
    bool Equals(int64_t at, const void* data, int64_t count) const;
    // Appends the first `words` words to stack[top...] (the stack's words
    // from top on are dropped first), then `spare` zero words; the store
    // ends empty. Throws std::bad_alloc with the store and stack unchanged
    // in their words below top.
    void MoveTo(std::vector<uint32_t>& stack, int64_t top, int64_t words, int64_t spare);
    // Whether the batch went to a spill file.
    bool Spilled() const { return m_spillId != 0; }
    uint64_t SpillId() const { return m_spillId; }
    // Completes the spill file with the first `words` words and hands it to
    // the caller (its id in the spill list); the store ends empty. Throws
    // std::bad_alloc on failure (the store keeps the file until Clear).
    uint64_t FinishSpill(int64_t words);
    // Releases the memory and removes a spill file not handed over.
    void Clear();

    // Bytes kept in memory before the batch spills (tests lower it).
    static int64_t SpillThreshold();
    static void SetSpillThreshold(int64_t bytes);

private:
    void SpillChunk(size_t index);
    void ReadSpilled(int64_t at, void* data, int64_t count) const;
    void WriteSpilled(int64_t at, const void* data, int64_t count);
    void Release();

    std::vector<uint8_t*> m_chunks;  // null where spilled (or after MoveTo)
    uint8_t* m_spare = nullptr;      // a spilled chunk's memory, for reuse
    size_t m_lowestMapped = 0;       // no chunk below is mapped
    size_t m_mapped = 0;
    UndoSpillFiles* m_files = nullptr;
    uint64_t m_spillId = 0;
    int m_spillFd = -1;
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
    UndoBatchStore batchBuffer;
    std::vector<uint8_t> batchScratch;  // one change's line-change block
    int64_t insertedTop = 0;
    int64_t removedTop = 0;
    std::vector<uint32_t> insertedTexts = std::vector<uint32_t>(20);
    std::vector<uint32_t> removedTexts = std::vector<uint32_t>(20);
    int64_t lineChangeTop = 0;
    std::vector<LCIChangeItem> lineChangeItems;
    // Spill files of the removed texts of large deletions.
    UndoSpillFiles spillFiles;
    // Offset in batchBuffer of the last change's header, -1 before the first.
    int64_t batchLastChange = -1;
    // A copy of the texts at batchLastTextsAt of batchBuffer (the last texts
    // stored), so that a change sharing them is checked without reading back
    // a part of the batch that went to its spill file; -1 when not kept.
    std::vector<char> batchLastTexts;
    int64_t batchLastTextsAt = -1;
    // Moves on whenever entries move or vanish from below (reset, oldest
    // entries dropped), so that a mark taken earlier is known to be stale.
    uint64_t layoutGeneration = 0;
};

// Where the history stood before a change was recorded; see
// zvDocument::DropUndoSince.
struct UndoMark {
    int64_t position = 0;
    uint64_t layoutGeneration = 0;
    bool groupOpen = false;
    int64_t groupDepth = 0;
};

// Removed texts of at least this many bytes are kept in a spill file.
constexpr int64_t kUndoSpillBytes = int64_t(1) << 20;

// The memory message of the history.
#define ZV_UNDO_MEMORY_MESSAGE \
    "Could not allocate enough memory for the undo operation.  The undo chain will be reset for this document."
