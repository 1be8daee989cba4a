// Line numbers and offsets beyond the loaded text.
//
// A pane knows the lines of its loaded text only; for every other offset the
// answer comes from the document's sampled line index when it is ready, and
// only then from counting line ends in the working file, starting from the
// nearest line whose number is known.
#include "zvView.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/Log.h"
#include "util/zvCodePages.h"
#include "zvDoc.h"
#include "zvLCI.h"
#include "zvLineIndex.h"
#include "zvTextCtrl.h"

namespace {

// The document line of a visual line of a pane's control. The control keeps
// 32-bit line numbers; only the distance from its first line is used, so
// that line numbers past 4 Gi lines stay right.
int64_t DocLineOfRow(const viewData& data, zvTextCtrl* ctrl, int64_t row)
{
    wxMutexLocker lock(textCtrlMutex());
    const int64_t used = std::min<int64_t>(ctrl->m_lineCount, int64_t(ctrl->m_lines.size()));
    if (used <= 0)
        return data.segmentFirstLine;
    row = std::clamp<int64_t>(row, 0, used - 1);
    const uint32_t rel = uint32_t(ctrl->m_lines[size_t(row)].lineNumber - uint32_t(ctrl->m_firstLineNumber));
    return data.segmentFirstLine + int64_t(rel);
}

// The first visual line of a document line in the loaded text, -1 when the
// line is not loaded.
int64_t RowOfDocLine(const viewData& data, zvTextCtrl* ctrl, int64_t line)
{
    wxMutexLocker lock(textCtrlMutex());
    const int64_t used = std::min<int64_t>(ctrl->m_lineCount, int64_t(ctrl->m_lines.size()));
    const int64_t rel = line - data.segmentFirstLine;
    if (used <= 0 || rel < 0)
        return -1;
    const uint32_t first = uint32_t(ctrl->m_firstLineNumber);
    int64_t lo = 0;
    int64_t hi = used;
    while (lo < hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        if (int64_t(uint32_t(ctrl->m_lines[size_t(mid)].lineNumber - first)) < rel)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo >= used || int64_t(uint32_t(ctrl->m_lines[size_t(lo)].lineNumber - first)) != rel)
        return -1;
    return lo;
}

int64_t RowStart(zvTextCtrl* ctrl, int64_t row)
{
    wxMutexLocker lock(textCtrlMutex());
    if (row <= 0 || ctrl->m_lines.empty())
        return 0;
    row = std::min<int64_t>(row, std::min<int64_t>(ctrl->m_lineCount, int64_t(ctrl->m_lines.size())) - 1);
    return ctrl->m_lines[size_t(row)].start;
}

// The line index's line of an offset when the index is ready, else -1.
int64_t IndexedLine(zvDocument* doc, int64_t offset)
{
    if (!doc->GetLineIndex())
        return -1;
    return doc->GetLineOfOffset(offset);
}

LineEndScanner ScannerOf(const zvDocument* doc)
{
    return LineEndScanner::ForTerminator(doc->GetEncoding(), doc->GetLineTerminator());
}

// Moves hidden line ranges after `line` by delta lines; with a negative
// delta the ranges that touch one of the removed lines (line + 1 ..
// line - delta) are dropped.
void ShiftRanges(std::vector<std::pair<int64_t, int64_t>>& ranges, int64_t line, int64_t delta)
{
    if (ranges.empty() || delta == 0)
        return;
    std::vector<std::pair<int64_t, int64_t>> moved;
    moved.reserve(ranges.size());
    for (auto r : ranges) {
        if (delta < 0) {
            const int64_t removedFirst = line + 1;
            const int64_t removedLast = line - delta;
            if (r.second < removedFirst)
                moved.push_back(r);
            else if (r.first > removedLast)
                moved.emplace_back(r.first + delta, r.second + delta);
            // else: it touches a removed line and goes.
        } else if (r.first > line) {
            moved.emplace_back(r.first + delta, r.second + delta);
        } else if (r.second > line) {
            moved.emplace_back(r.first, r.second + delta);
        } else {
            moved.push_back(r);
        }
    }
    ranges.swap(moved);
}

}  // namespace

// ---- searches of the working file ---------------------------------------------------------

int64_t zvView::CountLineEndsBetween(int64_t a, int64_t b)
{
    zvDocument* doc = GetZvDocument();
    if (!doc || a >= b)
        return 0;
    return doc->CountLinesBetween(a, b);
}

int64_t zvView::FindLineEndForward(int64_t from, int64_t n)
{
    zvDocument* doc = GetZvDocument();
    if (!doc || !doc->GetFile().IsOpened() || n < 1)
        return -1;
    // AdvanceLines answers the offset just after the n-th line end.
    const int64_t after = doc->AdvanceLines(std::max<int64_t>(from, 0), n);
    if (after < 0)
        return -1;
    return after - ScannerOf(doc).Width();
}

int64_t zvView::FindLineEndBackward(int64_t from)
{
    zvDocument* doc = GetZvDocument();
    if (!doc || !doc->GetFile().IsOpened())
        return -1;
    const LineEndScanner scanner = ScannerOf(doc);
    const int64_t width = scanner.Width();
    const int64_t low = doc->GetBOMSize();
    from = std::min<int64_t>(from, doc->GetFileLength());
    from -= from % width;
    if (from <= low)
        return -1;
    std::vector<char> block;
    try {
        block.resize(size_t(std::min<int64_t>(int64_t(kLineScanBlock), from - low)));
    } catch (const std::exception& e) {
        LogStream("zvView", __LINE__, true) << e.what();
        return -1;
    }
    const int fd = doc->GetFile().Handle().fd();
    int64_t end = from;
    while (end > low) {
        int64_t start = std::max<int64_t>(low, end - int64_t(block.size()));
        start += (width - start % width) % width;  // whole units only
        if (start >= end)
            break;
        const ssize_t got = ReadLineBlock(fd, block.data(), size_t(end - start), start);
        if (got < end - start)
            return -1;
        // The last line end of the block: Find walks forwards, so keep the
        // last hit.
        int64_t last = -1;
        size_t i = 0;
        const size_t n = size_t(got);
        for (;;) {
            const size_t f = scanner.Find(block.data() + i, n - i);
            if (f >= n - i)
                break;
            last = int64_t(i + f);
            i += f + size_t(width);
        }
        if (last >= 0)
            return start + last;
        end = start;
    }
    return -1;
}

// ---- line numbers --------------------------------------------------------------------------

int64_t zvView::GetLineFromOffsetForPane(int pane, int64_t offset, bool exact)
{
    pane &= 1;
    zvDocument* doc = GetZvDocument();
    if (!doc)
        return 0;
    const int64_t textStart = doc->GetBOMSize();
    // Nothing of the text lies before its start: line 0 without a lookup.
    if (offset <= textStart)
        return 0;
    viewData& data = m_panes[pane];
    zvTextCtrl* ctrl = data.textCtrl;
    bool fromFileStart = exact;
    if (data.hexMode) {
        if (!IsWholeFileLoadedForPane(pane)) {
            const int64_t line = IndexedLine(doc, offset);
            if (line >= 0)
                return line;
        }
        // A hex pane keeps no line table to count from.
        fromFileStart = true;
    } else if (!exact) {
        int64_t line = -1;
        if (ctrl && IsOffsetInLoadedTextForPane(pane, offset)) {
            const int64_t index = OffsetToCharIndexForPane(pane, offset);
            if (index >= 0)
                line = DocLineOfRow(data, ctrl, ctrl->LineOfIndex(index));
        } else {
            line = IndexedLine(doc, offset);
        }
        if (line >= 0)
            return line;
    } else {
        const int64_t line = IndexedLine(doc, offset);
        if (line >= 0)
            return line;
    }
    // Counting in the working file: it must hold what the panes show.
    doc->WritePendingPaneEdits();

    int64_t base = textStart;
    int64_t baseLine = 0;
    if (!fromFileStart) {
        const int64_t first = data.segmentFirstLine;
        const int64_t last = ctrl ? GetSegmentLastLineForPane(pane) : first;
        const int64_t span = last - first;
        if (offset > data.segmentEnd) {
            if (last == first || span < 3 || !ctrl) {
                base = data.segmentStart;
                baseLine = first;
            } else {
                const int64_t row = RowOfDocLine(data, ctrl, last - 1);
                const int64_t at = row >= 0 ? CharIndexToOffsetForPane(pane, RowStart(ctrl, row)) : -1;
                if (at >= 0) {
                    base = at;
                    baseLine = last - 1;
                } else {
                    base = data.segmentStart;
                    baseLine = first;
                }
            }
        } else if (offset < data.segmentStart / 2) {
            base = textStart;
            baseLine = 0;
        } else if (span > 1 && ctrl) {
            const int64_t row = RowOfDocLine(data, ctrl, first + 1);
            const int64_t at = row >= 0 ? CharIndexToOffsetForPane(pane, RowStart(ctrl, row)) : -1;
            if (at >= 0) {
                base = at;
                baseLine = first + 1;
            } else {
                base = data.segmentStart;
                baseLine = first;
            }
        } else {
            base = data.segmentStart;
            baseLine = first;
        }
    }
    if (base < offset)
        return baseLine + CountLineEndsBetween(base, offset);
    if (base > offset)
        return std::max<int64_t>(0, baseLine - CountLineEndsBetween(offset, base));
    return baseLine;
}

int64_t zvView::LinesBetweenForPane(int pane, int64_t a, int64_t b)
{
    return GetLineFromOffsetForPane(pane, b, false) - GetLineFromOffsetForPane(pane, a, false);
}

int64_t zvView::GetLastLineNumber()
{
    const int64_t end = GetDocumentLengthForPane(m_activePane);
    if (end <= 0)
        return 0;
    return GetLineFromOffsetForPane(m_activePane, end, false);
}

int64_t zvView::GetLineStartForOffsetForPane(int pane, int64_t offset)
{
    pane &= 1;
    zvDocument* doc = GetZvDocument();
    if (!doc)
        return 0;
    const int64_t textStart = doc->GetBOMSize();
    if (offset <= textStart)
        return textStart;
    viewData& data = m_panes[pane];
    zvTextCtrl* ctrl = data.textCtrl;
    if (ctrl && !data.hexMode && IsOffsetInLoadedTextForPane(pane, offset)) {
        const int64_t index = OffsetToCharIndexForPane(pane, offset);
        if (index >= 0) {
            const int64_t row = ctrl->FirstRowOfLine(ctrl->LineOfIndex(index));
            const int64_t at = CharIndexToOffsetForPane(pane, RowStart(ctrl, row));
            if (at >= 0)
                return at;
        }
    }
    const int64_t line = IndexedLine(doc, offset);
    if (line >= 0) {
        const int64_t at = doc->GetOffsetOfLine(line, false);
        if (at >= 0)
            return at;
    }
    doc->WritePendingPaneEdits();
    const int64_t end = FindLineEndBackward(offset);
    if (end < 0)
        return textStart;
    return end + ScannerOf(doc).Width();
}

bool zvView::IsLineStart(int64_t offset)
{
    return GetLineStartForOffsetForPane(m_activePane, offset) == offset;
}

bool zvView::IsAtLineTerminator(int64_t offset)
{
    zvDocument* doc = GetZvDocument();
    if (!doc)
        return false;
    if (offset >= GetDocumentLengthForPane(m_activePane))
        return false;
    const int64_t w = std::max<int32_t>(1, GetEncodingMinCharSize(doc->GetEncoding()));
    int64_t length = 0;
    switch (doc->GetLineTerminator()) {
    case 0: length = 2 * w; break;
    case 1:
    case 2: length = w; break;
    default: return false;
    }
    return IsLineStart(offset + length);
}

int64_t zvView::GetLineOffsetForPane(int pane, int64_t line)
{
    pane &= 1;
    zvDocument* doc = GetZvDocument();
    if (!doc)
        return -1;
    const int64_t textStart = doc->GetBOMSize();
    if (line <= 0)
        return textStart;
    viewData& data = m_panes[pane];
    zvTextCtrl* ctrl = data.textCtrl;
    int64_t last = data.segmentFirstLine;
    if (ctrl && !data.hexMode) {
        last = GetSegmentLastLineForPane(pane);
        if (line >= data.segmentFirstLine && line <= last) {
            const int64_t row = RowOfDocLine(data, ctrl, line);
            if (row >= 0) {
                const int64_t at = CharIndexToOffsetForPane(pane, RowStart(ctrl, row));
                if (at >= 0)
                    return at;
            }
        }
    }
    if (const LineIndex* index = doc->GetLineIndex()) {
        if (line > index->lineCount)
            return -1;
        const int64_t at = doc->GetOffsetOfLine(line, false);
        if (at >= 0)
            return at;
    }
    doc->WritePendingPaneEdits();
    const int64_t width = ScannerOf(doc).Width();
    // Count on from the last loaded line when the line lies past it: the
    // same answer as from the file start, without reading what lies before.
    if (ctrl && !data.hexMode && line > last && last > 0) {
        const int64_t row = RowOfDocLine(data, ctrl, last);
        const int64_t base = row >= 0 ? CharIndexToOffsetForPane(pane, RowStart(ctrl, row)) : -1;
        if (base >= 0) {
            const int64_t end = FindLineEndForward(base, line - last);
            return end < 0 ? -1 : end + width;
        }
    }
    const int64_t end = FindLineEndForward(textStart, line);
    return end < 0 ? -1 : end + width;
}

void zvView::MakeLCIEditRecord(LCIEditRecord& record, int64_t start, int64_t end)
{
    record = LCIEditRecord();
    const int64_t startLine = GetLineFromOffsetForPane(m_activePane, start, false);
    const int64_t endLine = GetLineFromOffsetForPane(m_activePane, end, false);
    record.line = endLine;
    record.hasRemovedTerminators = 1;
    record.removedTerminators = uint64_t(std::max<int64_t>(0, endLine - startLine));
    record.atLineStart = IsLineStart(start) ? 1 : 0;
    record.atLineEnd = IsAtLineTerminator(start) ? 1 : 0;
    record.reachesTextEnd = end >= GetDocumentLengthForPane(m_activePane) ? 1 : 0;
    record.removalEndsAtLineStart = IsLineStart(end) ? 1 : 0;
    record.removalEndsAtLineEnd = IsAtLineTerminator(end) ? 1 : 0;
}

int64_t zvView::ShiftLineDataForPane(int pane, int64_t start, int64_t end, const char* bytes, int64_t count)
{
    pane &= 1;
    zvDocument* doc = GetZvDocument();
    if (!doc)
        return 0;
    viewData& data = m_panes[pane];
    // The pane's bookmark store decides, not its own list: with shared
    // bookmarks pane 1's list stays empty while pane 0's serves both.
    if (!HasLineBoundDataForPane(pane))
        return 0;
    const bool hasHidden = !data.hexMode && !doc->GetHiddenRanges().empty();
    const int64_t line = GetLineFromOffsetForPane(pane, start, false);
    const int64_t removed = start != end ? GetLineFromOffsetForPane(pane, end, false) - line : 0;
    // Whether the edit began at the start of its line (the bookmark of that
    // line then moves with the text).
    bool atLineStart = false;
    if (data.textCtrl && !data.hexMode && IsOffsetInLoadedTextForPane(pane, start))
        atLineStart = data.textCtrl->CaretColumnInLine(0) == 0;
    else
        atLineStart = GetLineStartForOffsetForPane(pane, start) == start;
    int64_t added = 0;
    if (bytes && count > 0) {
        if (data.hexMode) {
            // Raw bytes: count the line-end unit of the document's kind.
            added = ScannerOf(doc).Count(bytes, size_t(count));
        } else {
            added = doc->CountLineTerminators(bytes, count);
        }
    }
    if (hasHidden && (removed > 0 || added > 0)) {
        // Both shifts before the document sees the list: it merges ranges
        // that touch, which the removal alone may make them do.
        std::vector<std::pair<int64_t, int64_t>> ranges = doc->GetHiddenRanges();
        ShiftRanges(ranges, line, -removed);
        ShiftRanges(ranges, line, added);
        doc->SetHiddenRanges(ranges);
    }
    // The pane follows each change: repaint, folding, bookmarks shifted and
    // marked again in its loaded lines.
    if (removed > 0)
        RefreshAfterEditForPane(pane, line, atLineStart, -removed, false);
    if (added > 0)
        RefreshAfterEditForPane(pane, line, atLineStart, added, false);
    return added - removed;
}

bool zvView::AdjustSegmentLengthForPane(int pane, int64_t target)
{
    pane &= 1;
    zvDocument* doc = GetZvDocument();
    viewData& data = m_panes[pane];
    if (!doc || data.hexMode || IsWholeFileLoadedForPane(pane))
        return false;
    const int64_t before = data.segmentLength;
    const int64_t rows = GetPageRowsForPane(pane, true);
    const int64_t span = GetSegmentLineSpanForPane(pane);
    if (span > 0 && span <= 3 * rows + 1) {
        if (!doc->GetLineIndex())
            doc->BuildLineIndex(doc->GetBOMSize());
        if (const LineIndex* index = doc->GetLineIndex()) {
            const int64_t goal = std::min<int64_t>(doc->GetLineOfOffset(target) + 3 * rows + 2, index->lineCount);
            const int64_t goalOffset = doc->GetOffsetOfLine(goal, false);
            const int64_t width = std::max<int32_t>(1, GetEncodingMinCharSize(doc->GetEncoding()));
            if (goalOffset > target) {
                int64_t length = (goalOffset - target) / width;
                length = std::min<int64_t>({length, doc->GetFileLength(), 14400000});
                if (length > 0)
                    data.segmentLength = data.segmentGrowLimit = length;
            }
        }
    }
    if (data.textCtrl && data.textCtrl->CaretCount() < data.caretCount && data.segmentLength <= 1439999)
        data.segmentLength = data.segmentGrowLimit = 1440000;
    return data.segmentLength != before;
}

wxString zvView::GetLinePreviewForPane(int pane, int64_t line, int64_t column)
{
    zvDocument* doc = GetZvDocument();
    if (!doc)
        return wxString();
    doc->WritePendingPaneEdits();
    int64_t offset = GetLineOffsetForPane(pane, line);
    if (offset < 0 || !doc->GetFile().IsOpened())
        return wxString();
    const int64_t length = doc->GetFileLength();
    if (offset >= length)
        return wxString();
    // Skipping column - 1 characters needs up to that many characters more.
    const int64_t skip = std::clamp<int64_t>(column - 1, 0, 1000000);
    const int64_t most = std::max<int32_t>(1, GetEncodingMaxCharSize(doc->GetEncoding()));
    std::vector<wchar_t> text;
    int64_t from = offset;
    int64_t to = offset;
    if (!doc->ReadSegment(text, 20000 + skip * most, &from, &to))
        return wxString();
    size_t i = 0;
    for (int64_t k = 0; k < skip && i < text.size() && text[i] != L'\r' && text[i] != L'\n'; ++k)
        ++i;
    // At most 20,000 bytes' worth of the line from there on.
    size_t stop = i;
    const size_t limit = std::min(text.size(), i + size_t(20000));
    while (stop < limit && text[stop] != L'\r' && text[stop] != L'\n')
        ++stop;
    while (i < stop && (text[i] == L' ' || text[i] == L'\t' || text[i] == L'\v' || text[i] == L'\f'))
        ++i;
    wxString out;
    for (; i < stop && out.length() < 40; ++i)
        out += text[i] == L'\t' ? wxUniChar(L' ') : wxUniChar(text[i]);
    return out;
}
