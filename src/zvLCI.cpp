// Line change indicator: runs of changed lines, their cursor caches, and
// how recorded edits, undo, redo and saves change them.
#include "zvLCI.h"

#include <algorithm>
#include <limits>

namespace {

// Far above any real line number, far below overflow of the sums below.
constexpr int64_t kMaxLine = int64_t(1) << 62;
constexpr size_t kRunBytes = 4 + 1 + 8 + 8;
constexpr size_t kHeadBytes = 8;
constexpr size_t kTailBytes = 8 + 8 + 1 + 8 + 8;

void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

void PutU64(std::vector<uint8_t>& out, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

uint32_t GetU32(const uint8_t* p)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

uint64_t GetU64(const uint8_t* p)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

}  // namespace

// ---------------------------------------------------------------------------
// Change items

void LCIChangeItem::Clear()
{
    removedRuns.clear();
    firstLine = 0;
    lineCount = 0;
    inserted = 0;
    firstMarkedLine = 0;
    marks.clear();
}

void LCIChangeItem::ClearMarks()
{
    std::fill(marks.begin(), marks.end(), uint8_t(0));
    for (auto& run : removedRuns)
        run.saved = 0;
}

size_t LCIChangeItem::SerializedSize() const
{
    return kHeadBytes + removedRuns.size() * kRunBytes + kTailBytes + marks.size();
}

void LCIChangeItem::Serialize(std::vector<uint8_t>& out) const
{
    out.reserve(out.size() + SerializedSize());
    PutU64(out, removedRuns.size());
    for (const auto& run : removedRuns) {
        PutU32(out, run.generation);
        out.push_back(run.saved);
        PutU64(out, uint64_t(run.gap));
        PutU64(out, uint64_t(run.count));
    }
    PutU64(out, uint64_t(firstLine));
    PutU64(out, uint64_t(lineCount));
    out.push_back(inserted);
    PutU64(out, uint64_t(firstMarkedLine));
    PutU64(out, marks.size());
    out.insert(out.end(), marks.begin(), marks.end());
}

bool LCIChangeItem::Deserialize(const uint8_t* data, size_t length, size_t* consumed)
{
    Clear();
    if (!data || length < kHeadBytes)
        return false;
    const uint64_t runCount = GetU64(data);
    if (runCount > (length - kHeadBytes) / kRunBytes)
        return false;
    size_t pos = kHeadBytes;
    LCIChangeItem item;
    item.removedRuns.reserve(size_t(runCount));
    int64_t lastLine = 0;
    for (uint64_t i = 0; i < runCount; ++i, pos += kRunBytes) {
        LCIRun run;
        run.generation = GetU32(data + pos);
        run.saved = data[pos + 4] == 1 ? 1 : 0;
        const uint64_t gap = GetU64(data + pos + 5);
        const uint64_t count = GetU64(data + pos + 13);
        // Runs lie in ascending order without overlap, all on real lines.
        if (gap < 1 || count < 1 || gap > uint64_t(kMaxLine) || count > uint64_t(kMaxLine) ||
            lastLine + int64_t(gap) + int64_t(count) - 1 > kMaxLine)
            return false;
        run.gap = int64_t(gap);
        run.count = int64_t(count);
        lastLine += run.gap + run.count - 1;
        item.removedRuns.push_back(run);
    }
    if (length - pos < kTailBytes)
        return false;
    const uint64_t firstLine = GetU64(data + pos);
    const uint64_t lineCount = GetU64(data + pos + 8);
    const uint8_t inserted = data[pos + 16] == 1 ? 1 : 0;
    const uint64_t firstMarked = GetU64(data + pos + 17);
    const uint64_t markCount = GetU64(data + pos + 25);
    pos += kTailBytes;
    if (firstLine > uint64_t(kMaxLine) || lineCount > uint64_t(kMaxLine) || firstMarked > uint64_t(kMaxLine))
        return false;
    if (lineCount > 0 && (firstLine < 1 || firstLine + lineCount > uint64_t(kMaxLine)))
        return false;
    if (markCount > length - pos)
        return false;
    if (markCount > 0 && (firstMarked < 1 || firstMarked + markCount > uint64_t(kMaxLine)))
        return false;
    for (size_t i = 0; i < size_t(markCount); ++i)
        if (data[pos + i] > 2)
            return false;
    item.firstLine = int64_t(firstLine);
    item.lineCount = int64_t(lineCount);
    item.inserted = inserted;
    item.firstMarkedLine = int64_t(firstMarked);
    item.marks.assign(data + pos, data + pos + markCount);
    pos += size_t(markCount);
    *this = std::move(item);
    if (consumed)
        *consumed = pos;
    return true;
}

// ---------------------------------------------------------------------------
// Cursors

bool LCICursor::Next()
{
    if (AtEnd())
        return false;
    const int64_t last = Last();
    ++run;
    first = AtEnd() ? last + 1 : last + run->gap;
    return true;
}

bool LCICursor::Prev()
{
    if (!HasPrev())
        return false;
    const int64_t gap = AtEnd() ? 1 : run->gap;
    --run;
    first = first - gap - run->count + 1;
    return true;
}

int64_t LCICursor::Distance(int64_t line) const
{
    if (AtEnd())
        return std::numeric_limits<int64_t>::max();
    if (line < first)
        return first - line;
    const int64_t last = Last();
    return line > last ? line - last : 0;
}

bool LCICursor::Seek(int64_t line)
{
    if (runs->empty())
        return false;
    if (AtEnd())
        Prev();
    for (;;) {
        if (line < first) {
            if (!HasPrev())
                break;
            LCICursor prev = *this;
            prev.Prev();
            if (line <= prev.Last()) {
                *this = prev;
                continue;
            }
            if (prev.Distance(line) < Distance(line))
                *this = prev;
            break;
        }
        if (line > Last()) {
            LCICursor next = *this;
            next.Next();
            if (next.AtEnd())
                break;
            if (line >= next.first) {
                *this = next;
                continue;
            }
            if (next.Distance(line) < Distance(line))
                *this = next;
            break;
        }
        break;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Cursor caches

LCICursor LCICursorCache::Pick(int64_t line) const
{
    if (m_cursors.empty()) {
        LCICursor cursor;
        cursor.runs = m_runs;
        cursor.run = m_runs->begin();
        cursor.first = m_runs->empty() ? 1 : m_runs->front().gap;
        return cursor;
    }
    size_t best = 0;
    int64_t bestDistance = m_cursors[0].Distance(line);
    for (size_t i = 1; i < m_cursors.size(); ++i) {
        const int64_t distance = m_cursors[i].Distance(line);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return m_cursors[best];
}

void LCICursorCache::Remember(const LCICursor& cursor)
{
    if (cursor.AtEnd())
        return;
    for (size_t i = 0; i < m_cursors.size(); ++i) {
        if (m_cursors[i].run == cursor.run) {
            m_cursors.erase(m_cursors.begin() + i);
            break;
        }
    }
    m_cursors.insert(m_cursors.begin(), cursor);
    if (m_cursors.size() > kMaxCursors)
        m_cursors.resize(kMaxCursors);
}

void LCICursorCache::LinesShifted(int64_t fromLine, int64_t by)
{
    for (auto& cursor : m_cursors)
        if (cursor.first >= fromLine)
            cursor.first += by;
}

void LCICursorCache::FirstLineChanged(LCIRunList::iterator run, int64_t newFirst)
{
    for (auto& cursor : m_cursors)
        if (cursor.run == run)
            cursor.first = newFirst;
}

void LCICursorCache::RunReplaced(LCIRunList::iterator run, LCIRunList::iterator target, int64_t targetFirst)
{
    bool targetHeld = false;
    for (size_t i = 0; i < m_cursors.size();) {
        LCICursor& cursor = m_cursors[i];
        if (cursor.run == run) {
            // A cursor already on the target makes this one redundant.
            if (target == m_runs->end() || targetHeld) {
                m_cursors.erase(m_cursors.begin() + i);
                continue;
            }
            cursor.run = target;
            cursor.first = targetFirst;
        }
        if (cursor.run == target) {
            if (targetHeld) {
                m_cursors.erase(m_cursors.begin() + i);
                continue;
            }
            targetHeld = true;
        }
        ++i;
    }
}

// ---------------------------------------------------------------------------
// The document's indicator

LCIDocument::LCIDocument()
    : m_editCache(&m_runs), m_paintCache(&m_runs), m_navigationCache(&m_runs)
{
    m_caches = {&m_editCache, &m_paintCache, &m_navigationCache};
}

LCIDocument::~LCIDocument() = default;

bool LCIDocument::BelowSaved(uint32_t generation) const
{
    return m_savedGeneration != -1 && generation < uint32_t(m_savedGeneration);
}

bool LCIDocument::IsUnsavedChange(const LCIRun& run) const
{
    return !run.saved || !BelowSaved(run.generation);
}

void LCIDocument::ShiftCaches(int64_t fromLine, int64_t by)
{
    for (auto* cache : m_caches)
        cache->LinesShifted(fromLine, by);
}

void LCIDocument::RememberEdit(const LCICursor& cursor)
{
    m_editCache.Remember(cursor);
}

LCICursor LCIDocument::EditCursorAt(int64_t line)
{
    LCICursor cursor = m_editCache.Pick(line);
    if (!cursor.Seek(line))
        return cursor;
    // Seek gives the nearest run; the run before a gap is left for the one
    // after it.
    if (cursor.Last() < line)
        cursor.Next();
    return cursor;
}

void LCIDocument::EraseRun(const LCICursor& cursor)
{
    LCICursor target = cursor;
    if (cursor.HasPrev())
        target.Prev();
    else
        target.Next();
    for (auto* cache : m_caches)
        cache->RunReplaced(cursor.run, target.run, target.first);
    auto next = std::next(cursor.run);
    if (next != m_runs.end())
        next->gap += cursor.run->gap + cursor.run->count - 1;
    m_runs.erase(cursor.run);
}

void LCIDocument::MergeAround(LCICursor& cursor)
{
    if (cursor.AtEnd())
        return;
    if (cursor.HasPrev() && cursor.run->gap == 1) {
        LCICursor prev = cursor;
        prev.Prev();
        if (prev.run->SameState(*cursor.run)) {
            prev.run->count += cursor.run->count;
            for (auto* cache : m_caches)
                cache->RunReplaced(cursor.run, prev.run, prev.first);
            m_runs.erase(cursor.run);
            cursor = prev;
        }
    }
    auto next = std::next(cursor.run);
    if (next != m_runs.end() && next->gap == 1 && next->SameState(*cursor.run)) {
        cursor.run->count += next->count;
        for (auto* cache : m_caches)
            cache->RunReplaced(next, cursor.run, cursor.first);
        m_runs.erase(next);
    }
}

LCICursor LCIDocument::InsertRun(int64_t first, int64_t last, const LCIRun& state)
{
    LCICursor cursor = EditCursorAt(first);
    const int64_t prevLast = cursor.first - (cursor.AtEnd() ? 1 : cursor.run->gap);
    LCIRun run = state;
    run.gap = first - prevLast;
    run.count = last - first + 1;
    if (!cursor.AtEnd())
        cursor.run->gap = cursor.first - last;
    LCICursor inserted;
    inserted.runs = &m_runs;
    inserted.run = m_runs.insert(cursor.run, run);
    inserted.first = first;
    MergeAround(inserted);
    return inserted;
}

bool LCIDocument::ClearRange(int64_t first, int64_t last)
{
    first = std::max<int64_t>(first, 1);
    if (last < first || m_runs.empty())
        return false;
    LCICursor cursor = EditCursorAt(first);
    bool removed = false;
    while (!cursor.AtEnd() && cursor.first <= last) {
        removed = true;
        const int64_t runFirst = cursor.first;
        const int64_t runLast = cursor.Last();
        if (runFirst < first && runLast > last) {
            // Split around the range.
            LCIRun after = *cursor.run;
            after.gap = last + 1 - (first - 1);
            after.count = runLast - last;
            cursor.run->count = first - runFirst;
            m_runs.insert(std::next(cursor.run), after);
            break;
        }
        if (runFirst < first) {
            cursor.run->count = first - runFirst;
            auto next = std::next(cursor.run);
            if (next != m_runs.end())
                next->gap += runLast - (first - 1);
            cursor.Next();
            continue;
        }
        if (runLast > last) {
            cursor.run->gap += last + 1 - runFirst;
            cursor.run->count = runLast - last;
            cursor.first = last + 1;
            for (auto* cache : m_caches)
                cache->FirstLineChanged(cursor.run, cursor.first);
            break;
        }
        LCICursor next = cursor;
        next.Next();
        EraseRun(cursor);
        cursor = next;
    }
    if (!cursor.AtEnd())
        RememberEdit(cursor);
    return removed;
}

bool LCIDocument::SetRangeState(int64_t first, int64_t last, uint32_t generation, bool saved)
{
    first = std::max<int64_t>(first, 1);
    if (last < first)
        return false;
    LCIRun state;
    state.generation = generation;
    state.saved = saved ? 1 : 0;

    // Nothing to do when runs of this state already cover the range.
    LCICursor cursor = EditCursorAt(first);
    bool covered = true;
    int64_t expected = first;
    for (LCICursor walk = cursor; expected <= last; walk.Next()) {
        if (walk.AtEnd() || walk.first > expected || !walk.run->SameState(state)) {
            covered = false;
            break;
        }
        expected = walk.Last() + 1;
    }
    if (covered) {
        RememberEdit(cursor);
        return false;
    }
    ClearRange(first, last);
    RememberEdit(InsertRun(first, last, state));
    return true;
}

void LCIDocument::SnapshotRuns(int64_t first, int64_t count, std::vector<LCIRun>& out)
{
    out.clear();
    if (count <= 0 || m_runs.empty())
        return;
    const int64_t last = first + count - 1;
    LCICursor cursor = EditCursorAt(first);
    if (!cursor.AtEnd())
        RememberEdit(cursor);
    int64_t prevEnd = 0;
    for (; !cursor.AtEnd() && cursor.first <= last; cursor.Next()) {
        const int64_t from = std::max(cursor.first, first);
        const int64_t to = std::min(cursor.Last(), last);
        LCIRun run = *cursor.run;
        run.gap = out.empty() ? from : from - prevEnd;
        run.count = to - from + 1;
        prevEnd = to;
        out.push_back(run);
    }
}

void LCIDocument::DeleteLines(LCIChangeItem& item)
{
    const int64_t first = item.firstLine;
    const int64_t count = item.lineCount;
    if (first < 1 || count <= 0 || first > kMaxLine || count > kMaxLine)
        return;
    const int64_t last = first + count - 1;
    SnapshotRuns(first, count, item.removedRuns);
    const bool removed = ClearRange(first, last);
    LCICursor cursor = EditCursorAt(first);
    if (!cursor.AtEnd()) {
        // No run is left inside the range: this is the first one after it.
        cursor.run->gap -= count;
        ShiftCaches(first + count, -count);
        cursor.first -= count;
        MergeAround(cursor);
        RememberEdit(cursor);
        ++m_changeCounter;
    } else if (removed) {
        ++m_changeCounter;
    }
}

void LCIDocument::InsertLines(uint32_t generation, LCIChangeItem& item)
{
    const int64_t first = item.firstLine;
    const int64_t count = item.lineCount;
    if (first < 1 || count <= 0 || first > kMaxLine || count > kMaxLine)
        return;
    const int64_t last = first + count - 1;

    LCICursor cursor = EditCursorAt(first);
    if (cursor.AtEnd()) {
        if (!item.removedRuns.empty() || BelowSaved(generation))
            ++m_changeCounter;
    } else {
        ++m_changeCounter;
        if (cursor.first < first) {
            LCIRun after = *cursor.run;
            after.gap = 1 + count;
            after.count = cursor.Last() - first + 1;
            cursor.run->count = first - cursor.first;
            m_runs.insert(std::next(cursor.run), after);
            ShiftCaches(first, count);
        } else {
            cursor.run->gap += count;
            ShiftCaches(first, count);
            cursor.first += count;
        }
        RememberEdit(cursor);
    }

    // Lines that an earlier deletion took away get their states back.
    int64_t prevEnd = 0;
    for (size_t i = 0; i < item.removedRuns.size(); ++i) {
        const LCIRun& run = item.removedRuns[i];
        if (run.gap < 1 || run.count < 1)
            break;
        const int64_t from = (i == 0 ? 0 : prevEnd) + run.gap;
        const int64_t to = from + run.count - 1;
        if (to > kMaxLine)
            break;
        SetRangeState(from, to, run.generation, run.saved != 0);
        prevEnd = to;
    }

    // Lines inserted again by an undo or redo across a save differ from the
    // saved file.
    if (BelowSaved(generation)) {
        std::vector<std::pair<int64_t, int64_t>> holes;
        int64_t pos = first;
        for (LCICursor walk = EditCursorAt(first); pos <= last; walk.Next()) {
            if (walk.AtEnd() || walk.first > last) {
                holes.emplace_back(pos, last);
                break;
            }
            if (walk.first > pos)
                holes.emplace_back(pos, walk.first - 1);
            pos = std::max(pos, walk.Last() + 1);
        }
        for (const auto& hole : holes)
            SetRangeState(hole.first, hole.second, generation, false);
    }
}

namespace {

// One change planned while scanning marks, applied after the scan.
struct LineRangeOp {
    int64_t first;
    int64_t last;
    bool clear;
    uint32_t generation;
    bool saved;
};

}  // namespace

// Scans the item's marked lines in stretches that share one mark value and
// one run (or one gap between runs), and calls decide for each stretch.
// decide may rewrite the stretch's marks and plan a change of its lines.
template <typename Decide>
static void ScanMarks(LCICursor cursor, LCIChangeItem& item, Decide decide)
{
    const int64_t first = item.firstMarkedLine;
    const size_t count = item.marks.size();
    size_t i = 0;
    while (i < count) {
        const int64_t line = first + int64_t(i);
        while (!cursor.AtEnd() && cursor.Last() < line)
            cursor.Next();
        const bool inRun = !cursor.AtEnd() && cursor.first <= line;
        int64_t segmentLast = std::numeric_limits<int64_t>::max();
        if (inRun)
            segmentLast = cursor.Last();
        else if (!cursor.AtEnd())
            segmentLast = cursor.first - 1;
        const size_t segmentEnd =
            size_t(std::min<int64_t>(int64_t(count), std::min<int64_t>(segmentLast - first + 1, kMaxLine)));
        const uint8_t mark = item.marks[i];
        size_t j = i + 1;
        while (j < segmentEnd && item.marks[j] == mark)
            ++j;
        decide(i, j, line, line + int64_t(j - i) - 1, mark, inRun ? &*cursor.run : nullptr);
        i = j;
    }
}

void LCIDocument::MarkLines(uint32_t generation, LCIChangeItem& item)
{
    if (item.marks.empty() || item.firstMarkedLine < 1 ||
        item.firstMarkedLine > kMaxLine - int64_t(item.marks.size()))
        return;
    std::vector<LineRangeOp> ops;
    ScanMarks(EditCursorAt(item.firstMarkedLine), item,
              [&](size_t from, size_t to, int64_t a, int64_t b, uint8_t mark, const LCIRun* run) {
                  if (mark == 0) {
                      if (run && run->saved) {
                          std::fill(item.marks.begin() + from, item.marks.begin() + to, uint8_t(1));
                          ops.push_back({a, b, false, run->generation, false});
                      } else if (!run) {
                          ops.push_back({a, b, false, generation, false});
                      }
                  } else if (mark == 2) {
                      std::fill(item.marks.begin() + from, item.marks.begin() + to, uint8_t(0));
                      ops.push_back({a, b, false, run ? run->generation : generation, true});
                  }
              });
    bool changed = false;
    for (const auto& op : ops)
        changed |= SetRangeState(op.first, op.last, op.generation, op.saved);
    if (changed)
        ++m_changeCounter;
}

void LCIDocument::UnmarkLines(uint32_t generation, LCIChangeItem& item)
{
    if (item.marks.empty() || item.firstMarkedLine < 1 ||
        item.firstMarkedLine > kMaxLine - int64_t(item.marks.size()))
        return;
    std::vector<LineRangeOp> ops;
    ScanMarks(EditCursorAt(item.firstMarkedLine), item,
              [&](size_t from, size_t to, int64_t a, int64_t b, uint8_t mark, const LCIRun* run) {
                  if (mark == 0 && run) {
                      if (run->saved) {
                          std::fill(item.marks.begin() + from, item.marks.begin() + to, uint8_t(2));
                          ops.push_back({a, b, false, run->generation, false});
                      } else if (!BelowSaved(run->generation) && run->generation == generation) {
                          ops.push_back({a, b, true, 0, false});
                      }
                      // Otherwise an earlier change of these lines remains.
                  } else if (mark == 1) {
                      std::fill(item.marks.begin() + from, item.marks.begin() + to, uint8_t(0));
                      ops.push_back({a, b, false, run ? run->generation : generation, true});
                  }
              });
    bool changed = false;
    for (const auto& op : ops)
        changed |= op.clear ? ClearRange(op.first, op.last) : SetRangeState(op.first, op.last, op.generation, op.saved);
    if (changed)
        ++m_changeCounter;
}

void LCIDocument::Undo(LCIChangeItem& item, int32_t generation)
{
    UnmarkLines(uint32_t(generation), item);
    if (item.lineCount != 0) {
        if (item.inserted)
            DeleteLines(item);
        else
            InsertLines(uint32_t(generation), item);
    }
}

void LCIDocument::Redo(LCIChangeItem& item, int32_t generation)
{
    if (item.lineCount != 0) {
        if (item.inserted)
            InsertLines(uint32_t(generation), item);
        else
            DeleteLines(item);
    }
    MarkLines(uint32_t(generation), item);
}

void LCIDocument::RecordEdit(LCIChangeItem& item, int64_t startLine, int64_t removedTerminators,
                             int64_t insertedLines, const LCIEditRecord& record, bool insertedIsOneTerminator,
                             bool removedEndsWithTerminator, bool /*nothingRemoved*/, bool nothingInserted,
                             int32_t generation)
{
    item.Clear();
    const uint32_t g = uint32_t(generation);
    const int64_t L = std::min(std::max<int64_t>(startLine, 0), kMaxLine);
    const int64_t R = std::min(std::max<int64_t>(removedTerminators, 0), kMaxLine);
    const int64_t N = std::min(std::max<int64_t>(insertedLines, 0), kMaxLine);
    const bool B = record.atLineStart != 0;
    const bool C = record.atLineEnd != 0;
    const bool Z = record.reachesTextEnd != 0;
    const bool X = record.removalEndsAtLineStart != 0;
    const bool A = record.removalEndsAtLineEnd != 0;
    const bool T = insertedIsOneTerminator;
    const bool E = removedEndsWithTerminator;
    const bool I = nothingInserted;

    const int64_t S = L + 1;
    int64_t o = 0, adj = 0, r = 0, M = N, m0 = S;

    auto changeLineCount = [&]() {
        const int64_t t = (M == 0 ? 1 : M) - adj;
        if (t > o) {
            item.inserted = 1;
            item.firstLine = L + r + o;
            item.lineCount = t - o;
            InsertLines(g, item);
        } else if (t < o) {
            item.inserted = 0;
            item.firstLine = L + r + t;
            item.lineCount = o - t;
            DeleteLines(item);
        }
    };
    auto mark = [&](int64_t from, int64_t count) {
        item.firstMarkedLine = from;
        item.marks.assign(size_t(count), 0);
        MarkLines(g, item);
    };

    if (R == 0 && N <= 1) {
        mark(S, 1);
        return;
    }
    if (R == 0) {
        o = 0;
        adj = 1;
        r = B ? 1 : 2;
    } else if (B) {
        r = 1;
        if (A && !E) {
            o = R + 1;
            adj = 0;
        } else {
            o = R;
            adj = 1;
        }
    } else {
        o = R;
        adj = 1;
        r = 2;
    }

    if (N > 1) {
        if (!T) {
            if (o != N - adj)
                changeLineCount();
            mark(S, N);
            return;
        }
        if (B) {
            M = N - 1;
            adj = 0;
        } else if (C && !Z) {
            M = N - 1;
            adj = 0;
            m0 = S + 1;
        }
        if (o != M - adj)
            changeLineCount();
        mark(m0, M);
        return;
    }

    if (o != N - adj)
        changeLineCount();
    if (!B)
        mark(m0, 1);
    else if (A || (X && !Z)) {
        if (!I)
            mark(m0, 1);
    } else {
        mark(m0, 1);
    }
}

void LCIDocument::MarkSaved()
{
    m_savedGeneration = NextSaveGeneration();
    for (auto& run : m_runs)
        run.saved = 1;
    if (!m_runs.empty()) {
        LCICursor cursor;
        cursor.runs = &m_runs;
        cursor.run = m_runs.begin();
        cursor.first = cursor.run->gap;
        for (;;) {
            auto next = std::next(cursor.run);
            if (next == m_runs.end())
                break;
            if (next->gap == 1 && next->SameState(*cursor.run)) {
                cursor.run->count += next->count;
                for (auto* cache : m_caches)
                    cache->RunReplaced(next, cursor.run, cursor.first);
                m_runs.erase(next);
            } else {
                cursor.Next();
            }
        }
    }
    ++m_changeCounter;
}

void LCIDocument::Reset()
{
    for (auto* cache : m_caches)
        cache->Clear();
    m_runs.clear();
    ++m_changeCounter;
    m_savedGeneration = -1;
}

bool LCIDocument::NextChangedLine(int64_t line, int64_t* found)
{
    if (m_runs.empty())
        return false;
    const int64_t target = line + 1;
    LCICursor cursor = m_navigationCache.Pick(target);
    cursor.Seek(target);
    m_navigationCache.Remember(cursor);
    for (; !cursor.AtEnd(); cursor.Next()) {
        if (!IsUnsavedChange(*cursor.run))
            continue;
        if (cursor.first <= target && target <= cursor.Last()) {
            if (found)
                *found = target;
            return true;
        }
        if (cursor.first > line) {
            if (found)
                *found = cursor.first;
            return true;
        }
    }
    return false;
}

bool LCIDocument::PreviousChangedLine(int64_t line, int64_t* found)
{
    if (m_runs.empty())
        return false;
    const int64_t target = line - 1;
    LCICursor cursor = m_navigationCache.Pick(target);
    cursor.Seek(target);
    m_navigationCache.Remember(cursor);
    for (;;) {
        if (IsUnsavedChange(*cursor.run)) {
            if (cursor.first <= target && target <= cursor.Last()) {
                if (found)
                    *found = target;
                return true;
            }
            if (cursor.Last() < line) {
                if (found)
                    *found = cursor.Last();
                return true;
            }
        }
        if (!cursor.Prev())
            return false;
    }
}

bool LCIDocument::GetLineStates(int64_t first, int64_t count, LCILineStates& cache)
{
    count = std::max<int64_t>(count, 0);
    if (cache.changeCounter == m_changeCounter && cache.firstLine == first && int64_t(cache.states.size()) == count)
        return false;
    cache.changeCounter = m_changeCounter;
    cache.firstLine = first;
    cache.states.assign(size_t(count), 0);
    if (m_runs.empty() || count == 0)
        return true;
    const int64_t last = first + count - 1;
    LCICursor cursor = m_paintCache.Pick(first);
    cursor.Seek(first);
    m_paintCache.Remember(cursor);
    if (cursor.Last() < first)
        cursor.Next();
    for (; !cursor.AtEnd() && cursor.first <= last; cursor.Next()) {
        const int64_t from = std::max(cursor.first, first);
        const int64_t to = std::min(cursor.Last(), last);
        std::fill(cache.states.begin() + (from - first), cache.states.begin() + (to - first + 1),
                  cursor.run->saved ? 2 : 1);
    }
    return true;
}

int32_t LCIDocument::GetLineState(int64_t line)
{
    LCICursor cursor = m_paintCache.Pick(line);
    if (!cursor.Seek(line) || cursor.Distance(line) != 0)
        return 0;
    return cursor.run->saved ? 2 : 1;
}
