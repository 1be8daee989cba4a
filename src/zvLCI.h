// Line change indicator: for every line, whether it changed since the
// document was opened (or the indicator was reset) and whether that change
// has been saved. It never looks at text; the undo history drives it.
//
// Line numbers are 1-based and 64-bit throughout: a file of a few GiB can
// hold more than 2^32 lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

// One stretch of consecutive changed lines sharing one state.
struct LCIRun {
    uint32_t generation = uint32_t(-1);  // save generation of the change that first marked the lines
    uint8_t saved = 0;                   // 1 once the change has been saved
    int64_t gap = 0;    // first run: its first line; later runs: first line - previous run's last line
    int64_t count = 0;  // number of lines, at least 1

    bool SameState(const LCIRun& other) const { return generation == other.generation && saved == other.saved; }
};

using LCIRunList = std::list<LCIRun>;

// What the indicator keeps of one edit so that it can be undone and redone.
struct LCIChangeItem {
    // Runs of the lines the edit (or its undo) deleted, clipped to those
    // lines. The first element's gap is its absolute first line; later
    // elements carry the gap to the previous element's last line.
    std::vector<LCIRun> removedRuns;
    int64_t firstLine = 0;        // first inserted or deleted line
    int64_t lineCount = 0;        // inserted or deleted lines; 0: the line count did not change
    uint8_t inserted = 0;         // 1: lines were inserted; 0: deleted
    int64_t firstMarkedLine = 0;  // first line the edit marked as changed
    // One byte per marked line: 0 nothing to restore; 1 the line was saved
    // before this edit marked it unsaved; 2 it was saved before an undo of
    // this edit marked it unsaved.
    std::vector<uint8_t> marks;

    void Clear();
    // After a save nothing stored here describes a saved state any more.
    void ClearMarks();

    // The in-memory form used inside an undo batch (never written to disk).
    // All numbers little-endian; line numbers and counts are 8 bytes:
    //   0          8   number of removed runs n
    //   8          21  each run: generation (4), saved (1), gap (8), count (8)
    //   8 + 21n    8   first line
    //   16 + 21n   8   line count
    //   24 + 21n   1   inserted
    //   25 + 21n   8   first marked line
    //   33 + 21n   8   number of marks m
    //   41 + 21n   m   marks
    void Serialize(std::vector<uint8_t>& out) const;  // appends to out
    size_t SerializedSize() const;
    // Reads one item from the start of data. False (item left cleared) when
    // the bytes are too short or describe impossible runs or lines; on
    // success *consumed (if given) receives the bytes read.
    bool Deserialize(const uint8_t* data, size_t length, size_t* consumed = nullptr);
    bool Deserialize(const std::vector<uint8_t>& data) { return Deserialize(data.data(), data.size()); }
};

// The description of one edit, made by the editing code and completed by
// the undo history. A default-constructed record has every field zero and
// every optional fact absent.
struct LCIEditRecord {
    // Position flags.
    uint8_t atLineStart = 0;             // the edit starts at the text start or right after a terminator
    uint8_t atLineEnd = 0;               // the first removed (or the next) character is a terminator
    uint8_t reachesTextEnd = 0;          // the removed range reaches the end of the text
    uint8_t removalEndsAtLineStart = 0;  // the last removed character is a terminator
    uint8_t removalEndsAtLineEnd = 0;    // the character after the removed text is a terminator
    int64_t line = 0;                    // 0-based line on which the removed text ends

    // Optional facts: a "has" byte, then the value.
    uint8_t hasRemovedTerminators = 0;
    uint64_t removedTerminators = 0;
    uint8_t hasInsertedTerminators = 0;
    uint64_t insertedTerminators = 0;
    uint8_t hasInsertedIsOneTerminator = 0;
    bool insertedIsOneTerminator = false;  // inserted exactly one terminator, removed nothing
    uint8_t hasRemovedEndsWithTerminator = 0;
    bool removedEndsWithTerminator = false;
    uint8_t hasNothingRemoved = 0;
    bool nothingRemoved = false;
    uint8_t hasNothingInserted = 0;
    bool nothingInserted = false;

    LCIEditRecord() = default;
};

// A painter's cached states of the lines it shows.
struct LCILineStates {
    uint64_t changeCounter = 0;
    int64_t firstLine = 0;
    std::vector<int32_t> states;  // 0 unchanged, 1 changed and unsaved, 2 changed and saved

    void Clear()
    {
        changeCounter = 0;
        firstLine = 0;
        states.clear();
    }
    int32_t GetState(int64_t line) const
    {
        if (line < firstLine || line - firstLine >= int64_t(states.size()))
            return 0;
        return states[size_t(line - firstLine)];
    }
};

// A position in the run list: the current run (or the end) and the
// absolute first line of that run, so it never has to be recomputed from
// the head. At the end, first is the last run's last line + 1 (the end
// behaves as a run with gap 1 and no lines).
struct LCICursor {
    LCIRunList* runs = nullptr;
    LCIRunList::iterator run;
    int64_t first = 0;

    bool AtEnd() const { return run == runs->end(); }
    int64_t Last() const { return first + run->count - 1; }
    bool HasPrev() const { return run != runs->begin(); }
    bool Next();
    bool Prev();
    // 0 inside the run, else the number of lines between the run and line.
    int64_t Distance(int64_t line) const;
    // Moves to the run containing line, or else to the run nearest to it.
    // False only when there are no runs.
    bool Seek(int64_t line);
};

// Up to four remembered cursors, most recently used first.
class LCICursorCache {
public:
    static constexpr size_t kMaxCursors = 4;

    explicit LCICursorCache(LCIRunList* runs) : m_runs(runs) {}

    // A copy of the remembered cursor nearest to line, or a cursor on the
    // first run when none is remembered.
    LCICursor Pick(int64_t line) const;
    void Remember(const LCICursor& cursor);

    // Notifications of changes to the runs.
    void LinesShifted(int64_t fromLine, int64_t by);
    void FirstLineChanged(LCIRunList::iterator run, int64_t newFirst);
    // Cursors on run move to target (with its first line), or are dropped
    // when target is the end.
    void RunReplaced(LCIRunList::iterator run, LCIRunList::iterator target, int64_t targetFirst);
    void Clear() { m_cursors.clear(); }

    size_t Size() const { return m_cursors.size(); }
    const LCICursor& At(size_t i) const { return m_cursors[i]; }

private:
    LCIRunList* m_runs;
    std::vector<LCICursor> m_cursors;
};

class LCIDocument {
public:
    LCIDocument();
    LCIDocument(const LCIDocument&) = delete;
    LCIDocument& operator=(const LCIDocument&) = delete;

    // The save generation the document has after a save.
    virtual int32_t NextSaveGeneration() = 0;
    virtual ~LCIDocument();

    // Every unsaved run becomes saved.
    void MarkSaved();
    // Back to no changed lines and no saved generation.
    void Reset();

    // The first unsaved change after line, or the last one before it.
    bool NextChangedLine(int64_t line, int64_t* found);
    bool PreviousChangedLine(int64_t line, int64_t* found);

    // Fills cache with the states of count lines from first; false when the
    // cache was still current.
    bool GetLineStates(int64_t first, int64_t count, LCILineStates& cache);

    // Builds the item of a new edit and applies it. startLine is the 0-based
    // line where the edit starts, insertedLines the inserted terminators + 1.
    void RecordEdit(LCIChangeItem& item, int64_t startLine, int64_t removedTerminators, int64_t insertedLines,
                    const LCIEditRecord& record, bool insertedIsOneTerminator, bool removedEndsWithTerminator,
                    bool nothingRemoved, bool nothingInserted, int32_t generation);
    void Undo(LCIChangeItem& item, int32_t generation);
    void Redo(LCIChangeItem& item, int32_t generation);

    // 0 unchanged, 1 changed and unsaved, 2 changed and saved.
    int32_t GetLineState(int64_t line);

    uint64_t GetChangeCounter() const { return m_changeCounter; }
    int32_t GetSavedGeneration() const { return m_savedGeneration; }
    const LCIRunList& GetRuns() const { return m_runs; }

protected:
    // The building blocks of the operations above.
    bool SetLineState(int64_t line, uint32_t generation, bool saved) { return SetRangeState(line, line, generation, saved); }
    bool SetRangeState(int64_t first, int64_t last, uint32_t generation, bool saved);
    bool ClearLine(int64_t line) { return ClearRange(line, line); }
    bool ClearRange(int64_t first, int64_t last);
    void SnapshotRuns(int64_t first, int64_t count, std::vector<LCIRun>& out);
    void DeleteLines(LCIChangeItem& item);
    void InsertLines(uint32_t generation, LCIChangeItem& item);
    void MarkLines(uint32_t generation, LCIChangeItem& item);
    void UnmarkLines(uint32_t generation, LCIChangeItem& item);

private:
    // The run containing line, or the first run after it (or the end),
    // starting from the edit cache.
    LCICursor EditCursorAt(int64_t line);
    // A run of state over [first, last], where no run lies.
    LCICursor InsertRun(int64_t first, int64_t last, const LCIRun& state);
    // Merges the cursor's run with adjoining runs of equal state; the cursor
    // ends on the surviving run.
    void MergeAround(LCICursor& cursor);
    // Erases the cursor's run; its lines become unchanged.
    void EraseRun(const LCICursor& cursor);
    void ShiftCaches(int64_t fromLine, int64_t by);
    void RememberEdit(const LCICursor& cursor);
    // Whether a line in run counts as an unsaved change for navigation.
    bool IsUnsavedChange(const LCIRun& run) const;
    bool BelowSaved(uint32_t generation) const;

    uint64_t m_changeCounter = 0;
    int32_t m_savedGeneration = -1;
    LCIRunList m_runs;
    LCICursorCache m_editCache;
    LCICursorCache m_paintCache;
    LCICursorCache m_navigationCache;
    std::vector<LCICursorCache*> m_caches;
};
