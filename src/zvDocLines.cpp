// The document's line index (line numbers to byte offsets and back over a
// sampled table of line starts) and its hidden-line ranges.
#include "zvDoc.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <unistd.h>

#include "common/Log.h"
#include "util/zvConverter.h"

// ---- reading ----------------------------------------------------------------------

namespace {

ssize_t ReadAt(int fd, char* buffer, size_t size, int64_t offset) { return ReadLineBlock(fd, buffer, size, offset); }

int64_t AlignUp(int64_t offset, int width)
{
    const int64_t rem = offset % width;
    return rem ? offset + (width - rem) : offset;
}

}  // namespace

// ---- the index ---------------------------------------------------------------------

void zvDocument::SetLineIndex(const LineIndex& index)
{
    m_lineIndex.path = index.path;
    m_lineIndex.indexedLength = index.indexedLength;
    m_lineIndex.lineCount = index.lineCount;
    m_lineIndex.step = index.step;
    m_lineIndex.offsets = index.offsets;
    m_lineIndex.tail = index.tail;
    m_lineIndexTail = index.tail >= 0 && index.IsValid() ? index.tail : -1;
    m_noLineEndLength = -1;
    m_lineIndexStale = false;
}

void zvDocument::ResetLineIndex()
{
    m_lineIndex.Clear();
    m_lineIndexTail = -1;
    m_noLineEndLength = -1;
    m_lineIndexStale = false;
    // The file changed under the index: a background build asked for before
    // this is out of date.
    ++m_lineIndexGeneration;
}

bool zvDocument::BuildLineIndex(int64_t start)
{
    if (!m_file.IsOpened())
        return false;
    const int64_t length = m_file.GetLength();
    if (length < 0)
        return false;
    LineScanControl control;
    control.logUnit = "zvDoc";
    const LineScanResult result =
        ScanLineIndex(m_file.Handle().fd(), length, LineEndScanner::ForTerminator(m_encoding, m_lineTerminator),
                      start, m_lineIndexCapacity, m_lineIndex, control);
    if (result == LineScanResult::NoMemory)
        return false;
    if (result != LineScanResult::Done) {
        ResetLineIndex();
        return false;
    }
    m_lineIndexTail = m_lineIndex.tail;
    m_noLineEndLength = m_lineIndex.lineCount == 0 ? m_lineIndex.indexedLength : -1;
    m_lineIndexStale = false;
    return true;
}

bool zvDocument::EnsureLineIndex()
{
    if (m_lineIndex.IsValid() && !m_lineIndexStale)
        return true;
    if (!m_file.IsOpened())
        return false;
    if (m_lineIndex.IsValid())  // samples behind an edit that added or removed lines were dropped
        return BuildLineIndex(m_lineIndex.offsets.back() + 1);
    if (m_noLineEndLength >= 0 && m_noLineEndLength == m_file.GetLength())
        return true;
    return BuildLineIndex(m_bomSize);
}

int64_t zvDocument::LineIndexTail()
{
    if (m_lineIndexTail < 0 && m_lineIndex.IsValid()) {
        const size_t last = m_lineIndex.offsets.size() - 1;
        const int64_t remaining = m_lineIndex.lineCount - static_cast<int64_t>(last) * m_lineIndex.step;
        const int64_t tail = remaining > 0 ? AdvanceLines(m_lineIndex.offsets[last], remaining) : -1;
        m_lineIndexTail = tail >= 0 ? tail : m_lineIndex.indexedLength;
    }
    return m_lineIndexTail;
}

int64_t zvDocument::GetLineOfOffset(int64_t offset)
{
    if (offset <= m_bomSize)
        return 0;
    if (!EnsureLineIndex())
        return -1;
    const LineIndex& index = m_lineIndex;
    if (!index.IsValid())  // no line end in the file
        return 0;
    if (offset >= index.indexedLength || offset >= LineIndexTail())
        return index.lineCount;
    const auto it = std::lower_bound(index.offsets.begin(), index.offsets.end(), offset);
    if (it != index.offsets.end() && *it == offset)
        return static_cast<int64_t>(it - index.offsets.begin()) * index.step;
    if (it == index.offsets.begin())  // before the first sample
        return 0;
    const size_t k = static_cast<size_t>(it - index.offsets.begin()) - 1;
    if (index.step == 1)
        return static_cast<int64_t>(k);
    return static_cast<int64_t>(k) * index.step + CountLinesBetween(index.offsets[k], offset);
}

int64_t zvDocument::GetOffsetOfLine(int64_t line, bool approximate)
{
    if (line < 1)
        return m_bomSize;
    if (!EnsureLineIndex())
        return -1;
    const LineIndex& index = m_lineIndex;
    if (!index.IsValid())
        return GetFileLength();
    if (line > index.lineCount)
        return index.indexedLength;
    if (line == index.lineCount)  // the text behind the last line end
        return LineIndexTail();
    const int64_t step = index.step;
    const int64_t samples = static_cast<int64_t>(index.offsets.size());
    const int64_t k = line / step;
    const int64_t r = line % step;
    if (k >= samples)
        return index.indexedLength;
    const int64_t base = index.offsets[static_cast<size_t>(k)];
    if (r == 0)
        return base;
    if (approximate) {
        const int64_t next = k + 1 < samples ? index.offsets[static_cast<size_t>(k + 1)] : index.indexedLength;
        int64_t guess = base + static_cast<int64_t>(static_cast<__int128>(r) * (next - base) / step);
        const int width = LineEndScanner::ForTerminator(m_encoding, m_lineTerminator).Width();
        guess -= guess % width;
        return guess;
    }
    const int64_t exact = AdvanceLines(base, r);
    return exact < 0 ? index.indexedLength : exact;
}

int64_t zvDocument::CountLinesBetween(int64_t start, int64_t end)
{
    if (!m_file.IsOpened())
        return 0;
    const LineEndScanner scanner = LineEndScanner::ForTerminator(m_encoding, m_lineTerminator);
    end = std::min(end, m_file.GetLength());
    start = AlignUp(std::max<int64_t>(start, 0), scanner.Width());
    if (start >= end)
        return 0;
    std::vector<char> block;
    try {
        block.resize(static_cast<size_t>(std::min<int64_t>(kLineScanBlock, end - start)));
    } catch (const std::exception& e) {
        LogStream("zvDoc", __LINE__, true) << e.what();
        return 0;
    }
    const int fd = m_file.Handle().fd();
    int64_t count = 0;
    for (int64_t at = start; at < end;) {
        const size_t want = static_cast<size_t>(std::min<int64_t>(block.size(), end - at));
        const ssize_t got = ReadAt(fd, block.data(), want, at);
        if (got <= 0)
            break;
        count += scanner.Count(block.data(), static_cast<size_t>(got));
        at += got;
    }
    return count;
}

int64_t zvDocument::AdvanceLines(int64_t start, int64_t count)
{
    if (!m_file.IsOpened())
        return -1;
    const LineEndScanner scanner = LineEndScanner::ForTerminator(m_encoding, m_lineTerminator);
    const int width = scanner.Width();
    const int64_t length = m_file.GetLength();
    start = AlignUp(std::max<int64_t>(start, 0), width);
    if (start >= length)
        return -1;
    int64_t remaining = count < 1 ? 1 : count;
    std::vector<char> block;
    try {
        block.resize(static_cast<size_t>(std::min<int64_t>(kLineScanBlock, length - start)));
    } catch (const std::exception& e) {
        LogStream("zvDoc", __LINE__, true) << e.what();
        return -1;
    }
    const int fd = m_file.Handle().fd();
    for (int64_t at = start; at < length;) {
        const size_t want = static_cast<size_t>(std::min<int64_t>(block.size(), length - at));
        const ssize_t got = ReadAt(fd, block.data(), want, at);
        if (got <= 0)
            return -1;
        const size_t n = static_cast<size_t>(got);
        size_t i = 0;
        for (;;) {
            const size_t f = scanner.Find(block.data() + i, n - i);
            if (f >= n - i)
                break;
            i += f + static_cast<size_t>(width);
            if (--remaining == 0)
                return at + static_cast<int64_t>(i);
        }
        at += got;
    }
    return -1;
}

bool zvDocument::ShiftLineIndex(int64_t offset, int64_t byteDelta, int64_t line, int64_t lineDelta)
{
    ++m_lineIndexGeneration;
    bool shifted = false;
    LineIndex& index = m_lineIndex;
    if (index.IsValid()) {
        if (lineDelta == 0) {
            // A line start at the edit offset stays where it is: the edit
            // made that line longer or shorter, not later.
            for (int64_t& o : index.offsets)
                if (o > offset)
                    o += byteDelta;
            if (m_lineIndexTail > offset)
                m_lineIndexTail += byteDelta;
        } else {
            // Samples behind the edit no longer start the lines they stood
            // for: drop them; the next query rescans from the last one kept.
            const auto it = std::upper_bound(index.offsets.begin(), index.offsets.end(), offset);
            index.offsets.erase(it == index.offsets.begin() ? it + 1 : it, index.offsets.end());
            index.lineCount += lineDelta;
            if (index.lineCount <= 0)
                index.lineCount = 1;
            m_lineIndexTail = -1;
            m_lineIndexStale = true;
        }
        index.indexedLength = GetFileLength();
        shifted = true;
    } else if (m_noLineEndLength >= 0) {
        m_noLineEndLength = lineDelta == 0 ? m_noLineEndLength + byteDelta : -1;
    }
    if (lineDelta == 0)
        return shifted;

    // Fold records move with the lines after the edit: ends from the edit
    // line on, starts after it (a fold that holds the edit keeps its start).
    // Lines an edit removed close up at the edit line, which keeps both
    // orders sorted until the next computation replaces them.
    auto moved = [&](int64_t at) { return std::max<int64_t>(line, at + lineDelta); };
    auto first = std::lower_bound(m_foldInfo.byLastLine.begin(), m_foldInfo.byLastLine.end(), line,
                                  [](const FoldRange* r, int64_t l) { return r->lastLine < l; });
    for (auto it = first; it != m_foldInfo.byLastLine.end(); ++it) {
        FoldRange* record = const_cast<FoldRange*>(*it);
        if (record->hasEnd)
            record->lastLine = moved(record->lastLine);
    }
    auto start = std::upper_bound(m_foldInfo.ranges.begin(), m_foldInfo.ranges.end(), line,
                                  [](int64_t l, const FoldRange& r) { return l < r.firstLine; });
    for (auto it = start; it != m_foldInfo.ranges.end(); ++it) {
        if (it->hasStart)
            it->firstLine = moved(it->firstLine);
    }
    for (const zvViewPane& pane : GetPaneList())
        pane.RefreshFolding();
    return shifted;
}

// ---- hidden lines --------------------------------------------------------------------

void zvDocument::SetHiddenRanges(const std::vector<std::pair<int64_t, int64_t>>& ranges)
{
    std::vector<std::pair<int64_t, int64_t>> sorted;
    sorted.reserve(ranges.size());
    for (const auto& r : ranges)
        if (r.first <= r.second)
            sorted.push_back(r);
    std::sort(sorted.begin(), sorted.end());
    m_hiddenRanges.clear();
    for (const auto& r : sorted) {
        if (!m_hiddenRanges.empty() && r.first <= m_hiddenRanges.back().second + 1)
            m_hiddenRanges.back().second = std::max(m_hiddenRanges.back().second, r.second);
        else
            m_hiddenRanges.push_back(r);
    }
}

int64_t zvDocument::SkipHiddenLines(int64_t line, bool forward) const
{
    if (line <= 0)
        return line;
    const auto& ranges = m_hiddenRanges;
    // Ranges are ascending and apart, so one pass in the walking direction
    // visits every range the line can be moved into.
    if (forward) {
        auto it = std::lower_bound(ranges.begin(), ranges.end(), line,
                                   [](const std::pair<int64_t, int64_t>& r, int64_t l) { return r.second < l; });
        for (; it != ranges.end() && it->first <= line; ++it)
            line = it->second + 1;
    } else {
        auto it = std::upper_bound(ranges.begin(), ranges.end(), line,
                                   [](int64_t l, const std::pair<int64_t, int64_t>& r) { return l < r.first; });
        while (it != ranges.begin()) {
            --it;
            if (it->second < line)
                break;
            line = it->first - 1;
        }
    }
    return line;
}

bool zvDocument::IsRangeHidden(int64_t first, int64_t last) const
{
    for (const auto& r : m_hiddenRanges)
        if (r.first <= first && r.second >= last)
            return true;
    return false;
}

int64_t zvDocument::CountVisibleLines(int64_t first, int64_t last) const
{
    int64_t count = last - first + 1;
    for (const auto& r : m_hiddenRanges) {
        if (count <= 0)
            break;
        if (r.second < first || r.first > last)
            continue;
        count -= std::min(last, r.second) - std::max(first, r.first) + 1;
    }
    return count < 0 ? 0 : count;
}

int64_t zvDocument::StepVisibleLines(int64_t line, int64_t count) const
{
    const auto& ranges = m_hiddenRanges;
    if (ranges.empty())
        return std::max<int64_t>(0, line + count);
    if (count >= 0) {
        int64_t remaining = count;
        auto it = std::lower_bound(ranges.begin(), ranges.end(), line + 1,
                                   [](const std::pair<int64_t, int64_t>& r, int64_t l) { return r.second < l; });
        while (remaining > 0) {
            if (it == ranges.end())
                return line + remaining;
            if (it->first <= line + 1) {  // the next step enters this range
                line = it->second + 1;
                --remaining;
                ++it;
                continue;
            }
            const int64_t gap = it->first - (line + 1);
            if (remaining <= gap)
                return line + remaining;
            line += gap;
            remaining -= gap;
        }
        return line;
    }
    int64_t remaining = -count;
    auto it = std::upper_bound(ranges.begin(), ranges.end(), line - 1,
                               [](int64_t l, const std::pair<int64_t, int64_t>& r) { return l < r.first; });
    // it - 1 is the last range starting at or before line - 1
    while (remaining > 0 && line > 0) {
        if (it == ranges.begin())
            return std::max<int64_t>(0, line - remaining);
        const auto& r = *(it - 1);
        if (r.second >= line - 1) {  // the next step enters this range
            if (r.first <= 1)
                return 0;
            line = r.first - 1;
            --remaining;
            --it;
            continue;
        }
        const int64_t gap = (line - 1) - r.second;
        if (remaining <= gap)
            return line - remaining;
        line -= gap;
        remaining -= gap;
    }
    return std::max<int64_t>(0, line);
}
