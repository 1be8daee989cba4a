// Line change indicator: line states after edit sequences, undo, redo,
// saves and resets; navigation; the painter's cache; 64-bit line numbers;
// the serialised item form; and a randomised check of the run list and its
// cursor caches against a walk of the runs from the head.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "zvLCI.h"

namespace {

// A document of '\n'-separated text driving the indicator the way the undo
// history does: one item per edit, the save generation stamped on each
// entry and raised after each recorded edit and by each save.
class Editor : public LCIDocument {
public:
    struct Entry {
        LCIChangeItem item;
        int32_t generation = 0;
        size_t position = 0;
        std::string removed;
        std::string inserted;
    };

    std::string text;
    int32_t saveGeneration = 0;
    bool raiseGeneration = true;  // false: as inside a typed-word group
    std::vector<Entry> entries;
    size_t top = 0;

    explicit Editor(int lines = 10)
    {
        for (int i = 1; i <= lines; ++i) {
            char buf[16];
            snprintf(buf, sizeof buf, "l%02d", i);
            if (i > 1)
                text += '\n';
            text += buf;
        }
    }

    int32_t NextSaveGeneration() override
    {
        for (auto& entry : entries)
            entry.item.ClearMarks();
        return ++saveGeneration;
    }

    // 1-based line and column.
    size_t Offset(int64_t line, int64_t column) const
    {
        size_t pos = 0;
        for (int64_t l = 1; l < line; ++l)
            pos = text.find('\n', pos) + 1;
        return pos + size_t(column - 1);
    }
    int64_t LineIndexOf(size_t pos) const { return std::count(text.begin(), text.begin() + pos, '\n'); }
    bool IsLineStart(size_t pos) const { return pos == 0 || text[pos - 1] == '\n'; }
    int64_t LineCount() const { return std::count(text.begin(), text.end(), '\n') + 1; }

    void Replace(size_t a, size_t removeLength, const std::string& insert)
    {
        const size_t b = a + removeLength;
        LCIEditRecord record;
        record.atLineStart = IsLineStart(a);
        record.atLineEnd = a < text.size() && text[a] == '\n';
        record.reachesTextEnd = b >= text.size();
        record.removalEndsAtLineStart = IsLineStart(b);
        record.removalEndsAtLineEnd = b < text.size() && text[b] == '\n';
        record.line = LineIndexOf(b);

        Entry entry;
        entry.position = a;
        entry.removed = text.substr(a, removeLength);
        entry.inserted = insert;
        entry.generation = saveGeneration;
        const int64_t removedEnds = std::count(entry.removed.begin(), entry.removed.end(), '\n');
        const int64_t insertedEnds = std::count(insert.begin(), insert.end(), '\n');
        RecordEdit(entry.item, record.line - removedEnds, removedEnds, insertedEnds + 1, record,
                   insert == "\n" && entry.removed.empty(),
                   !entry.removed.empty() && entry.removed.back() == '\n', entry.removed.empty(), insert.empty(),
                   entry.generation);
        text.replace(a, removeLength, insert);
        entries.resize(top);
        entries.push_back(std::move(entry));
        ++top;
        if (raiseGeneration)
            ++saveGeneration;
    }
    void Edit(int64_t line, int64_t column, size_t removeLength, const std::string& insert)
    {
        Replace(Offset(line, column), removeLength, insert);
    }
    bool UndoStep()
    {
        if (top == 0)
            return false;
        Entry& entry = entries[--top];
        Undo(entry.item, entry.generation);
        text.replace(entry.position, entry.inserted.size(), entry.removed);
        return true;
    }
    bool RedoStep()
    {
        if (top == entries.size())
            return false;
        Entry& entry = entries[top++];
        Redo(entry.item, entry.generation);
        text.replace(entry.position, entry.removed.size(), entry.inserted);
        return true;
    }

    // One character per line: '0' unchanged, '1' unsaved, '2' saved.
    std::string States()
    {
        LCILineStates cache;
        GetLineStates(1, LineCount(), cache);
        std::string out;
        for (int32_t s : cache.states)
            out += char('0' + s);
        return out;
    }
};

// A bare indicator whose building blocks can be called directly.
class BareLCI : public LCIDocument {
public:
    int32_t generation = 0;
    int32_t NextSaveGeneration() override { return ++generation; }
    using LCIDocument::ClearLine;
    using LCIDocument::DeleteLines;
    using LCIDocument::InsertLines;
    using LCIDocument::SetLineState;
};

struct Step {
    enum Kind { EDIT, SAVE, UNDO, REDO, RESET } kind;
    int64_t line = 0;
    int64_t column = 0;
    size_t removeLength = 0;
    const char* insert = "";
};

Step Edit(int64_t line, int64_t column, size_t removeLength, const char* insert)
{
    return {Step::EDIT, line, column, removeLength, insert};
}
const Step kSave{Step::SAVE};
const Step kUndo{Step::UNDO};
const Step kRedo{Step::REDO};
const Step kReset{Step::RESET};

struct Scenario {
    const char* name;
    int lines;
    std::vector<Step> steps;
    const char* states;
};

void RunSteps(Editor& editor, const std::vector<Step>& steps)
{
    for (const Step& step : steps) {
        switch (step.kind) {
        case Step::EDIT: editor.Edit(step.line, step.column, step.removeLength, step.insert); break;
        case Step::SAVE: editor.MarkSaved(); break;
        case Step::UNDO: ASSERT_TRUE(editor.UndoStep()); break;
        case Step::REDO: ASSERT_TRUE(editor.RedoStep()); break;
        case Step::RESET:
            editor.Reset();
            editor.entries.clear();
            editor.top = 0;
            editor.saveGeneration = 0;
            break;
        }
    }
}

TEST(LineChangeIndicator, EditSequencesGiveLineStates)
{
    const std::vector<Scenario> scenarios = {
        {"new document", 10, {}, "0000000000"},
        {"typing in line 5", 10, {Edit(5, 2, 0, "x")}, "0000100000"},
        {"deleting inside line 5", 10, {Edit(5, 2, 1, "")}, "0000100000"},
        {"a save marks it saved", 10, {Edit(5, 2, 0, "x"), kSave}, "0000200000"},
        {"undo after a save of an earlier edit", 10, {Edit(5, 2, 0, "x"), kSave, kUndo}, "0000100000"},
        {"redo turns it back to saved", 10, {Edit(5, 2, 0, "x"), kSave, kUndo, kRedo}, "0000200000"},
        {"undo of an edit after the save", 10, {Edit(5, 2, 0, "x"), kSave, Edit(7, 2, 0, "y"), kUndo}, "0000200000"},
        {"undo of the only edit", 10, {Edit(5, 2, 0, "x"), kUndo}, "0000000000"},
        {"earlier change of the line survives", 10, {Edit(5, 2, 0, "x"), Edit(5, 3, 0, "y"), kUndo}, "0000100000"},
        {"both undone", 10, {Edit(5, 2, 0, "x"), Edit(5, 3, 0, "y"), kUndo, kUndo}, "0000000000"},
        {"enter at the start of line 3", 10, {Edit(3, 1, 0, "\n")}, "00100000000"},
        {"enter at the start keeps the old line's state", 10, {Edit(3, 2, 0, "x"), Edit(3, 1, 0, "\n")}, "00110000000"},
        {"enter at the end of line 3", 10, {Edit(3, 4, 0, "\n")}, "00010000000"},
        {"enter in the middle of line 3", 10, {Edit(3, 2, 0, "\n")}, "00110000000"},
        {"enter at the end of the text", 10, {Edit(10, 4, 0, "\n")}, "00000000011"},
        {"enter undone", 10, {Edit(3, 2, 0, "x"), Edit(3, 1, 0, "\n"), kUndo}, "0010000000"},
        {"paste of three lines at a line start", 10, {Edit(4, 1, 0, "a\nb\nc\n")}, "0001111000000"},
        {"deleting lines 10 to 12 whole", 15,
         {Edit(9, 2, 0, "a"), Edit(11, 2, 0, "b"), Edit(14, 2, 0, "c"), Edit(10, 1, 13, "")}, "000000001010"},
        {"undo brings their runs back", 15,
         {Edit(9, 2, 0, "a"), Edit(11, 2, 0, "b"), Edit(14, 2, 0, "c"), Edit(10, 1, 13, ""), kUndo},
         "000000001010010"},
        {"redo deletes them again", 15,
         {Edit(9, 2, 0, "a"), Edit(11, 2, 0, "b"), Edit(14, 2, 0, "c"), Edit(10, 1, 13, ""), kUndo, kRedo},
         "000000001010"},
        {"joining line 5 onto line 4", 10, {Edit(5, 2, 0, "x"), Edit(4, 4, 1, "")}, "000100000"},
        {"join undone", 10, {Edit(5, 2, 0, "x"), Edit(4, 4, 1, ""), kUndo}, "0000100000"},
        {"removal across lines 3 to 5", 10, {Edit(4, 2, 0, "x"), Edit(3, 2, 10, "")}, "00100000"},
        {"undo of a deletion made after the save", 15, {Edit(9, 2, 0, "a"), kSave, Edit(10, 1, 12, ""), kUndo},
         "000000002000000"},
        {"lines restored across a save differ from the saved file", 15,
         {Edit(9, 2, 0, "a"), Edit(10, 1, 12, ""), kSave, kUndo}, "000000002111000"},
        {"saved lines deleted and restored stay saved", 15,
         {Edit(11, 2, 0, "b"), kSave, Edit(10, 1, 13, ""), kUndo}, "000000000020000"},
        {"reset forgets everything", 10, {Edit(5, 2, 0, "x"), kSave, Edit(6, 2, 0, "x"), kReset}, "0000000000"},
    };
    for (const auto& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        Editor editor(scenario.lines);
        RunSteps(editor, scenario.steps);
        EXPECT_EQ(editor.States(), scenario.states);
    }
}

TEST(LineChangeIndicator, NewDocumentHasNothingToFind)
{
    Editor editor;
    int64_t found = -1;
    EXPECT_FALSE(editor.NextChangedLine(0, &found));
    EXPECT_FALSE(editor.PreviousChangedLine(100, &found));
    EXPECT_TRUE(editor.GetRuns().empty());
}

TEST(LineChangeIndicator, NavigationSkipsSavedRuns)
{
    Editor editor(20);
    editor.Edit(12, 2, 0, "x");
    editor.MarkSaved();
    editor.Edit(3, 2, 0, "x");
    editor.Edit(7, 2, 0, "x");
    editor.Edit(15, 1, 0, "a\nb\nc\n");  // lines 15 to 18 in one run

    struct Case {
        bool next;
        int64_t from;
        bool found;
        int64_t line;
    };
    const Case cases[] = {
        {true, 0, true, 3},   {true, 2, true, 3},   {true, 3, true, 7},    {true, 7, true, 15},
        {true, 12, true, 15}, {true, 15, true, 16}, {true, 18, false, 0},  {false, 30, true, 18},
        {false, 18, true, 17}, {false, 15, true, 7}, {false, 8, true, 7},  {false, 7, true, 3},
        {false, 3, false, 0}, {false, 1, false, 0}, {false, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.next ? "next from " : "previous from ") + std::to_string(c.from));
        int64_t found = -1;
        const bool ok = c.next ? editor.NextChangedLine(c.from, &found) : editor.PreviousChangedLine(c.from, &found);
        EXPECT_EQ(ok, c.found);
        if (c.found) {
            EXPECT_EQ(found, c.line);
        }
    }

    // After a save nothing is left to find; line 12 stays saved.
    editor.MarkSaved();
    int64_t found = -1;
    EXPECT_FALSE(editor.NextChangedLine(0, &found));
    EXPECT_FALSE(editor.PreviousChangedLine(1000, &found));
    EXPECT_EQ(editor.GetLineState(12), 2);
}

TEST(LineChangeIndicator, ResetLeavesNoSavedGeneration)
{
    Editor editor;
    editor.Edit(5, 2, 0, "x");
    editor.MarkSaved();
    EXPECT_NE(editor.GetSavedGeneration(), -1);
    editor.Reset();
    EXPECT_TRUE(editor.GetRuns().empty());
    EXPECT_EQ(editor.GetSavedGeneration(), -1);

    // With no saved generation even a saved run counts for navigation.
    BareLCI bare;
    ASSERT_TRUE(bare.SetLineState(4, 0, true));
    int64_t found = 0;
    ASSERT_TRUE(bare.NextChangedLine(0, &found));
    EXPECT_EQ(found, 4);
}

TEST(LineChangeIndicator, AdjoiningEqualRunsMerge)
{
    Editor editor;
    editor.raiseGeneration = false;  // one typed-word group: one generation
    editor.Edit(4, 2, 0, "x");
    editor.Edit(5, 2, 0, "x");
    editor.Edit(6, 2, 0, "x");
    EXPECT_EQ(editor.States(), "0001110000");
    EXPECT_EQ(editor.GetRuns().size(), 1u);

    editor.UndoStep();  // takes line 6 back out of the run
    EXPECT_EQ(editor.States(), "0001100000");
    EXPECT_EQ(editor.GetRuns().size(), 1u);

    BareLCI bare;
    // Filling the line between two equal runs joins them.
    bare.SetLineState(3, 7, false);
    bare.SetLineState(5, 7, false);
    EXPECT_EQ(bare.GetRuns().size(), 2u);
    bare.SetLineState(4, 7, false);
    ASSERT_EQ(bare.GetRuns().size(), 1u);
    EXPECT_EQ(bare.GetRuns().front().gap, 3);
    EXPECT_EQ(bare.GetRuns().front().count, 3);
    // A different state in the middle splits it into three.
    bare.SetLineState(4, 8, false);
    EXPECT_EQ(bare.GetRuns().size(), 3u);
    // Different generations stay apart after a save; equal ones merge.
    bare.MarkSaved();
    EXPECT_EQ(bare.GetRuns().size(), 3u);
    bare.SetLineState(4, 7, true);
    EXPECT_EQ(bare.GetRuns().size(), 1u);
    // Clearing the middle line leaves two runs with the right gaps.
    EXPECT_TRUE(bare.ClearLine(4));
    EXPECT_FALSE(bare.ClearLine(4));
    ASSERT_EQ(bare.GetRuns().size(), 2u);
    EXPECT_EQ(bare.GetRuns().back().gap, 2);
}

TEST(LineChangeIndicator, PainterCacheRecomputesOnlyAfterChanges)
{
    Editor editor(30);
    editor.Edit(5, 2, 0, "x");
    LCILineStates cache;
    EXPECT_TRUE(editor.GetLineStates(1, 20, cache));
    EXPECT_FALSE(editor.GetLineStates(1, 20, cache));
    EXPECT_EQ(cache.GetState(5), 1);
    EXPECT_EQ(cache.GetState(25), 0);  // outside the cached lines
    EXPECT_TRUE(editor.GetLineStates(2, 20, cache));
    EXPECT_TRUE(editor.GetLineStates(2, 19, cache));
    EXPECT_FALSE(editor.GetLineStates(2, 19, cache));
    editor.MarkSaved();
    EXPECT_TRUE(editor.GetLineStates(2, 19, cache));
    EXPECT_EQ(cache.GetState(5), 2);
    cache.Clear();
    EXPECT_EQ(cache.GetState(5), 0);
    EXPECT_TRUE(cache.states.empty());
}

TEST(LineChangeIndicator, CachesFollowShiftedRuns)
{
    Editor editor(400);
    for (int line : {100, 200, 300})
        editor.Edit(line, 2, 0, "x");
    LCILineStates cache;
    int64_t found = 0;
    // Leave cursors on the runs at 200 and 300 in the paint and navigation caches.
    editor.GetLineStates(195, 10, cache);
    ASSERT_TRUE(editor.NextChangedLine(250, &found));
    EXPECT_EQ(found, 300);

    editor.Edit(10, 1, 40, "");  // deletes lines 10 to 19 whole
    EXPECT_TRUE(editor.GetLineStates(185, 10, cache));
    EXPECT_EQ(cache.GetState(190), 1);
    EXPECT_EQ(cache.GetState(200), 0);
    ASSERT_TRUE(editor.NextChangedLine(250, &found));
    EXPECT_EQ(found, 290);
    ASSERT_TRUE(editor.PreviousChangedLine(250, &found));
    EXPECT_EQ(found, 190);

    editor.Edit(1, 1, 0, "a\nb\nc\nd\ne\n");  // five lines before all runs
    ASSERT_TRUE(editor.NextChangedLine(250, &found));
    EXPECT_EQ(found, 295);
    ASSERT_TRUE(editor.PreviousChangedLine(250, &found));
    EXPECT_EQ(found, 195);
    EXPECT_TRUE(editor.GetLineStates(185, 20, cache));
    EXPECT_EQ(cache.GetState(195), 1);

    editor.UndoStep();
    editor.UndoStep();
    ASSERT_TRUE(editor.PreviousChangedLine(250, &found));
    EXPECT_EQ(found, 200);
    EXPECT_TRUE(editor.GetLineStates(195, 10, cache));
    EXPECT_EQ(cache.GetState(200), 1);
}

TEST(LineChangeIndicator, LineNumbersBeyond32Bits)
{
    BareLCI lci;
    const int64_t far = int64_t(5) << 30;  // beyond 2^32
    LCIEditRecord record;
    record.line = far - 1;
    LCIChangeItem typed;
    lci.RecordEdit(typed, far - 1, 0, 1, record, false, false, true, false, 0);
    EXPECT_EQ(typed.firstMarkedLine, far);
    EXPECT_EQ(lci.GetLineState(far), 1);

    // Inserting 2^33 lines at the top touches one run, not every line.
    const int64_t many = int64_t(1) << 33;
    LCIChangeItem insert;
    insert.firstLine = 1;
    insert.lineCount = many;
    insert.inserted = 1;
    lci.Redo(insert, 1);
    EXPECT_EQ(lci.GetLineState(far), 0);
    EXPECT_EQ(lci.GetLineState(far + many), 1);
    int64_t found = 0;
    ASSERT_TRUE(lci.NextChangedLine(0, &found));
    EXPECT_EQ(found, far + many);
    ASSERT_TRUE(lci.PreviousChangedLine(far + many + 10, &found));
    EXPECT_EQ(found, far + many);

    LCILineStates cache;
    lci.GetLineStates(far + many - 1, 3, cache);
    EXPECT_EQ(cache.states, (std::vector<int32_t>{0, 1, 0}));

    // The item survives the in-memory form with its 64-bit numbers.
    std::vector<uint8_t> bytes;
    insert.Serialize(bytes);
    LCIChangeItem copy;
    ASSERT_TRUE(copy.Deserialize(bytes));
    EXPECT_EQ(copy.lineCount, many);
    lci.Undo(copy, 1);
    EXPECT_EQ(lci.GetLineState(far), 1);
    EXPECT_EQ(lci.GetRuns().size(), 1u);
    EXPECT_EQ(lci.GetRuns().front().gap, far);
}

LCIChangeItem SampleItem()
{
    LCIChangeItem item;
    LCIRun a;
    a.generation = 3;
    a.saved = 1;
    a.gap = 10;
    a.count = 2;
    LCIRun b;
    b.generation = 0xfffffffe;
    b.saved = 0;
    b.gap = int64_t(1) << 35;
    b.count = 7;
    item.removedRuns = {a, b};
    item.firstLine = 10;
    item.lineCount = (int64_t(1) << 35) + 20;
    item.inserted = 0;
    item.firstMarkedLine = int64_t(1) << 33;
    item.marks = {0, 1, 2, 0};
    return item;
}

void ExpectSameItem(const LCIChangeItem& a, const LCIChangeItem& b)
{
    ASSERT_EQ(a.removedRuns.size(), b.removedRuns.size());
    for (size_t i = 0; i < a.removedRuns.size(); ++i) {
        EXPECT_EQ(a.removedRuns[i].generation, b.removedRuns[i].generation);
        EXPECT_EQ(a.removedRuns[i].saved, b.removedRuns[i].saved);
        EXPECT_EQ(a.removedRuns[i].gap, b.removedRuns[i].gap);
        EXPECT_EQ(a.removedRuns[i].count, b.removedRuns[i].count);
    }
    EXPECT_EQ(a.firstLine, b.firstLine);
    EXPECT_EQ(a.lineCount, b.lineCount);
    EXPECT_EQ(a.inserted, b.inserted);
    EXPECT_EQ(a.firstMarkedLine, b.firstMarkedLine);
    EXPECT_EQ(a.marks, b.marks);
}

TEST(LineChangeItem, SerialisedLayout)
{
    LCIChangeItem item;
    LCIRun run;
    run.generation = 0x04030201;
    run.saved = 1;
    run.gap = 0x0102;
    run.count = 3;
    item.removedRuns = {run};
    item.firstLine = 5;
    item.lineCount = 0x100000000;  // 2^32 lines
    item.inserted = 1;
    item.firstMarkedLine = 6;
    item.marks = {2, 1};
    std::vector<uint8_t> bytes = {0xAA};  // appended behind what is there
    item.Serialize(bytes);
    const std::vector<uint8_t> expected = {
        0xAA,
        1, 0, 0, 0, 0, 0, 0, 0,              // run count
        1, 2, 3, 4, 1,                       // generation, saved
        2, 1, 0, 0, 0, 0, 0, 0,              // gap
        3, 0, 0, 0, 0, 0, 0, 0,              // count
        5, 0, 0, 0, 0, 0, 0, 0,              // first line
        0, 0, 0, 0, 1, 0, 0, 0,              // line count
        1,                                   // inserted
        6, 0, 0, 0, 0, 0, 0, 0,              // first marked line
        2, 0, 0, 0, 0, 0, 0, 0,              // mark count
        2, 1,                                // marks
    };
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(item.SerializedSize(), expected.size() - 1);
}

TEST(LineChangeItem, RoundTripsAndCopies)
{
    const LCIChangeItem item = SampleItem();
    std::vector<uint8_t> bytes;
    item.Serialize(bytes);
    const size_t size = bytes.size();
    bytes.push_back(0x55);  // a following change's bytes are left alone
    LCIChangeItem read;
    size_t consumed = 0;
    ASSERT_TRUE(read.Deserialize(bytes.data(), bytes.size(), &consumed));
    EXPECT_EQ(consumed, size);
    ExpectSameItem(item, read);

    LCIChangeItem copy = item;
    copy.marks[0] = 9;
    copy.removedRuns[0].count = 99;
    EXPECT_EQ(item.marks[0], 0);  // deep copy
    EXPECT_EQ(item.removedRuns[0].count, 2);
    LCIChangeItem moved = std::move(copy);
    EXPECT_EQ(moved.marks[0], 9);

    read.ClearMarks();
    EXPECT_EQ(read.marks, (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(read.removedRuns[0].saved, 0);
    read.Clear();
    EXPECT_TRUE(read.removedRuns.empty());
    EXPECT_TRUE(read.marks.empty());
    EXPECT_EQ(read.lineCount, 0);
}

TEST(LineChangeItem, FlagBytesCountOnlyWhenExactlyOne)
{
    LCIChangeItem item = SampleItem();
    std::vector<uint8_t> bytes;
    item.Serialize(bytes);
    bytes[8 + 4] = 2;                  // first run's saved byte
    bytes[8 + 2 * 21 + 16] = 0xFF;     // inserted
    LCIChangeItem read;
    ASSERT_TRUE(read.Deserialize(bytes));
    EXPECT_EQ(read.removedRuns[0].saved, 0);
    EXPECT_EQ(read.inserted, 0);
}

TEST(LineChangeItem, BadBuffersAreRefused)
{
    const LCIChangeItem item = SampleItem();
    std::vector<uint8_t> good;
    item.Serialize(good);

    // Every truncation fails and leaves the item empty.
    for (size_t length = 0; length < good.size(); ++length) {
        SCOPED_TRACE(length);
        LCIChangeItem read = SampleItem();
        EXPECT_FALSE(read.Deserialize(good.data(), length));
        EXPECT_TRUE(read.marks.empty());
        EXPECT_TRUE(read.removedRuns.empty());
    }
    LCIChangeItem read;
    EXPECT_FALSE(read.Deserialize(nullptr, 100));

    const size_t tail = 8 + 2 * 21;
    auto patch64 = [&](size_t offset, uint64_t value) {
        std::vector<uint8_t> bytes = good;
        for (int i = 0; i < 8; ++i)
            bytes[offset + i] = uint8_t(value >> (8 * i));
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    ASSERT_EQ(good.size(), tail + 33 + 4);
    std::vector<uint8_t> badMark = good;
    badMark[tail + 33 + 3] = 3;  // the last mark
    const Case cases[] = {
        {"run count beyond the buffer", patch64(0, 3)},
        {"run count near 2^64", patch64(0, ~uint64_t(0))},
        {"run gap 0", patch64(8 + 5, 0)},
        {"run count 0", patch64(8 + 13, 0)},
        {"run beyond any line", patch64(8 + 21 + 5, uint64_t(1) << 63)},
        {"mark count beyond the buffer", patch64(tail + 25, 5)},
        {"mark count near 2^64", patch64(tail + 25, ~uint64_t(0) - 2)},
        {"line count without a first line", patch64(tail, 0)},
        {"negative first line", patch64(tail, ~uint64_t(0))},
        {"marks from line 0", patch64(tail + 17, 0)},
        {"unknown mark value", badMark},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(read.Deserialize(c.bytes));
    }
}

// --- Randomised check -------------------------------------------------------

struct FlatRun {
    int64_t first, last;
    uint32_t generation;
    bool saved;
};

// The runs walked from the head, checking their shape.
std::vector<FlatRun> Flatten(const LCIDocument& lci)
{
    std::vector<FlatRun> out;
    int64_t previousLast = 0;
    for (const LCIRun& run : lci.GetRuns()) {
        EXPECT_GE(run.gap, 1);
        EXPECT_GE(run.count, 1);
        const int64_t first = previousLast + run.gap;
        out.push_back({first, first + run.count - 1, run.generation, run.saved != 0});
        previousLast = first + run.count - 1;
    }
    return out;
}

int32_t FlatState(const std::vector<FlatRun>& runs, int64_t line)
{
    for (const auto& run : runs)
        if (run.first <= line && line <= run.last)
            return run.saved ? 2 : 1;
    return 0;
}

bool Unsaved(const LCIDocument& lci, const FlatRun& run)
{
    const int32_t saved = lci.GetSavedGeneration();
    return !run.saved || saved == -1 || run.generation >= uint32_t(saved);
}

void CheckAgainstRuns(Editor& editor, std::mt19937& random, LCILineStates& persistent)
{
    const auto runs = Flatten(editor);
    const int64_t lines = editor.LineCount() + 3;
    // The persistent cache catches a change that forgot the change counter.
    editor.GetLineStates(1, lines, persistent);
    for (int64_t line = 1; line <= lines; ++line)
        ASSERT_EQ(persistent.GetState(line), FlatState(runs, line)) << "line " << line;
    for (int probe = 0; probe < 4; ++probe) {
        const int64_t first = std::uniform_int_distribution<int64_t>(1, lines)(random);
        const int64_t count = std::uniform_int_distribution<int64_t>(1, 8)(random);
        LCILineStates window;
        editor.GetLineStates(first, count, window);
        for (int64_t i = 0; i < count; ++i)
            ASSERT_EQ(window.states[size_t(i)], FlatState(runs, first + i)) << "window line " << first + i;

        const int64_t n = std::uniform_int_distribution<int64_t>(0, lines + 1)(random);
        int64_t expectNext = -1, expectPrevious = -1;
        for (const auto& run : runs) {
            if (!Unsaved(editor, run))
                continue;
            if (expectNext == -1 && run.last >= n + 1)
                expectNext = std::max(run.first, n + 1);
            if (run.first <= n - 1)
                expectPrevious = std::min(run.last, n - 1);
        }
        int64_t found = -1;
        ASSERT_EQ(editor.NextChangedLine(n, &found), expectNext != -1) << "next from " << n;
        if (expectNext != -1) {
            ASSERT_EQ(found, expectNext) << "next from " << n;
        }
        ASSERT_EQ(editor.PreviousChangedLine(n, &found), expectPrevious != -1) << "previous from " << n;
        if (expectPrevious != -1) {
            ASSERT_EQ(found, expectPrevious) << "previous from " << n;
        }
    }
}

void RandomEdit(Editor& editor, std::mt19937& random)
{
    static const char* const inserts[] = {"", "x", "yz", "\n", "\n\n", "a\n", "\nb", "a\nb\nc", "\n\n\n\n"};
    const size_t size = editor.text.size();
    const size_t position = std::uniform_int_distribution<size_t>(0, size)(random);
    const size_t maxRemove = std::min<size_t>(size - position, 12);
    const size_t remove = std::uniform_int_distribution<size_t>(0, maxRemove)(random);
    const char* insert = inserts[std::uniform_int_distribution<size_t>(0, 8)(random)];
    if (remove == 0 && !*insert)
        insert = "x";
    editor.Replace(position, remove, insert);
}

TEST(LineChangeIndicator, RandomEditsUndoneLeaveNoRuns)
{
    for (unsigned seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        Editor editor(30);
        const std::string original = editor.text;
        LCILineStates persistent;
        for (int step = 0; step < 150; ++step) {
            const int kind = std::uniform_int_distribution<int>(0, 9)(random);
            if (kind < 7)
                RandomEdit(editor, random);
            else if (kind < 9)
                editor.UndoStep();
            else
                editor.RedoStep();
            CheckAgainstRuns(editor, random, persistent);
            if (HasFatalFailure())
                return;
        }
        while (editor.RedoStep()) {
        }
        const std::string statesBefore = editor.States();
        while (editor.UndoStep())
            CheckAgainstRuns(editor, random, persistent);
        EXPECT_EQ(editor.text, original);
        EXPECT_TRUE(editor.GetRuns().empty());
        while (editor.RedoStep())
            CheckAgainstRuns(editor, random, persistent);
        EXPECT_EQ(editor.States(), statesBefore);
    }
}

TEST(LineChangeIndicator, RandomEditsWithSavesKeepCachesRight)
{
    for (unsigned seed = 100; seed < 130; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        Editor editor(30);
        LCILineStates persistent;
        for (int step = 0; step < 150; ++step) {
            const int kind = std::uniform_int_distribution<int>(0, 19)(random);
            if (kind < 12)
                RandomEdit(editor, random);
            else if (kind < 16)
                editor.UndoStep();
            else if (kind < 19)
                editor.RedoStep();
            else
                editor.MarkSaved();
            CheckAgainstRuns(editor, random, persistent);
            if (HasFatalFailure())
                return;
        }
    }
}

// Undo and redo from serialised copies, as a batch does, behave like the
// items themselves.
TEST(LineChangeIndicator, SerialisedItemsUndoLikeTheOriginals)
{
    std::mt19937 random(7);
    Editor direct(30);
    Editor viaBytes(30);
    for (int step = 0; step < 60; ++step) {
        const std::string before = direct.text;
        RandomEdit(direct, random);
        viaBytes.text = before;
        const Editor::Entry& last = direct.entries.back();
        viaBytes.Replace(last.position, last.removed.size(), last.inserted);
    }
    ASSERT_EQ(direct.States(), viaBytes.States());
    while (direct.top > 0) {
        direct.UndoStep();
        Editor::Entry& entry = viaBytes.entries[--viaBytes.top];
        std::vector<uint8_t> bytes;
        entry.item.Serialize(bytes);
        LCIChangeItem copy;
        ASSERT_TRUE(copy.Deserialize(bytes));
        viaBytes.Undo(copy, entry.generation);
        viaBytes.text.replace(entry.position, entry.inserted.size(), entry.removed);
        ASSERT_EQ(direct.States(), viaBytes.States());
    }
    EXPECT_TRUE(viaBytes.GetRuns().empty());
}

}  // namespace
