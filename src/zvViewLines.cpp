// What follows an edit outside the pane's control: the byte offset a text
// reaches in the document's encoding, the bookmarks (which store line
// numbers), the marks of carets and found ranges in other panes, and the
// document's line index after a pane's text or a hex pane's bytes were
// written back.
#include <algorithm>
#include <new>
#include <vector>

#include "Generated/zvConfig.h"
#include "common/Log.h"
#include "util/zvConverter.h"
#include "zvDoc.h"
#include "zvLineIndex.h"
#include "zvTextCtrl.h"
#include "zvView.h"

namespace {

// The pane whose list holds the bookmarks of a pane.
int BookmarkPane(int pane) { return zvConfig::Get()->m_IndepentdentBookmarks ? (pane & 1) : 0; }

// Longest stretch read backwards from the file's end to find where its last
// line starts; past it the index is dropped and built again when next asked.
constexpr int64_t kTailScanLimit = 16 * 1024 * 1024;

// Offset after the last line end of the working file (the start of its last
// line); the first text offset when it has none; -1 when that could not be
// found within the scan limit or the file could not be read.
int64_t FindLastLineStart(zvDocument& doc, const LineEndScanner& scanner)
{
    if (!doc.GetFile().IsOpened())
        return -1;
    const int64_t bom = doc.GetBOMSize();
    const int64_t length = doc.GetFileLength();
    const int64_t width = scanner.Width();
    if (length < 0)
        return -1;
    const int fd = doc.GetFile().Handle().fd();
    std::vector<char> block;
    try {
        block.resize(kLineScanBlock);
    } catch (const std::bad_alloc& e) {
        LogStream("zvViewLines", __LINE__, true) << e.what();
        return -1;
    }
    // Code units are aligned to the text start.
    int64_t pos = bom + ((length - bom) / width) * width;
    int64_t scanned = 0;
    while (pos > bom) {
        if (scanned >= kTailScanLimit)
            return -1;
        int64_t from = std::max<int64_t>(bom, pos - int64_t(kLineScanBlock));
        from = bom + ((from - bom + width - 1) / width) * width;
        if (from >= pos)
            from = std::max<int64_t>(bom, pos - width);
        const size_t want = size_t(pos - from);
        const ssize_t got = ReadLineBlock(fd, block.data(), want, from);
        if (got < 0 || size_t(got) != want)
            return -1;
        size_t last = want;
        for (size_t i = 0; i < want;) {
            const size_t f = scanner.Find(block.data() + i, want - i);
            if (f >= want - i)
                break;
            last = i + f;
            i = last + size_t(width);
        }
        if (last < want)
            return from + int64_t(last) + width;
        scanned += int64_t(want);
        pos = from;
    }
    return bom;
}

// Brings the document's line index up to date after [start, end) of the
// working file (end: after the write) was rewritten; newStarts are the line
// starts inside (start, end], ascending. The index describes the file as it
// was before the write, so the bytes it does not know of yet are the
// difference of the file length and the indexed length.
bool PatchLineIndex(zvDocument& doc, int64_t start, int64_t end, const std::vector<int64_t>& newStarts)
{
    const LineIndex* index = doc.GetLineIndex();
    if (!index || !index->IsValid()) {
        // Built again, from the file as it now is, when next asked.
        doc.ResetLineIndex();
        return true;
    }
    const int64_t fileLength = doc.GetFileLength();
    const int64_t delta = fileLength - index->indexedLength;
    const int64_t oldEnd = end - delta;
    const bool complete = index->step == 1 && int64_t(index->offsets.size()) == index->lineCount;
    if (!complete) {
        // A sampled index (or one whose samples behind an earlier edit were
        // dropped): found again from the last sample before the write.
        return doc.BuildLineIndex(start);
    }

    // A full index lists every line start: the ones inside the rewritten
    // range come from its new text, the ones behind it move by delta.
    LineIndex patched;
    try {
        const std::vector<int64_t>& old = index->offsets;
        const auto firstIn = std::upper_bound(old.begin(), old.end(), start);
        const auto firstAfter = std::upper_bound(firstIn, old.end(), oldEnd);
        patched.offsets.reserve(old.size() + newStarts.size());
        patched.offsets.insert(patched.offsets.end(), old.begin(), firstIn);
        for (int64_t s : newStarts)
            if (s > start && s <= end)
                patched.offsets.push_back(s);
        for (auto it = firstAfter; it != old.end(); ++it)
            patched.offsets.push_back(*it + delta);
    } catch (const std::bad_alloc& e) {
        LogStream("zvViewLines", __LINE__, true) << e.what();
        doc.ResetLineIndex();
        return true;
    }
    // The last line start is the index's tail, not one of its entries.
    const int64_t tail =
        FindLastLineStart(doc, LineEndScanner::ForTerminator(doc.GetEncoding(), doc.GetLineTerminator()));
    if (tail < 0) {
        doc.ResetLineIndex();
        return true;
    }
    while (!patched.offsets.empty() && patched.offsets.back() >= tail)
        patched.offsets.pop_back();
    if (patched.offsets.empty()) {
        // No line end left: nothing to index.
        doc.ResetLineIndex();
        return true;
    }
    patched.path = index->path;
    patched.indexedLength = fileLength;
    patched.lineCount = int64_t(patched.offsets.size());
    patched.step = 1;
    patched.tail = tail;
    doc.SetLineIndex(patched);
    return true;
}

} // namespace

int64_t zvView::OffsetAfterText(int64_t start, int64_t length, const wchar_t* text) const
{
    if (length < 0)
        return -1;
    if (length == 0)
        return start;
    if (const int64_t width = GetFixedCharWidth())
        return start + length * width;
    const zvDocument* doc = GetZvDocument();
    if (!doc || !text)
        return -1;
    try {
        const std::vector<wchar_t> wide(text, text + length);
        const int64_t bytes = GetEncodedByteCount(doc->GetEncoding(), wide, size_t(length));
        return bytes < 0 ? -1 : start + bytes;
    } catch (const std::bad_alloc& e) {
        LogStream("zvViewLines", __LINE__, true) << e.what();
        throw;
    }
}

void zvView::ShiftBookmarksForPane(int pane, int64_t line, bool atLineStart, int64_t delta)
{
    std::vector<Bookmark>& list = m_panes[BookmarkPane(pane)].bookmarks;
    if (list.empty() || delta == 0)
        return;
    if (delta < 0) {
        const int64_t removed = -delta;
        // The lines after `line` up to line + removed (excluded) are gone;
        // the edit's own line stays.
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const Bookmark& b) { return b.line > line && b.line < line + removed; }),
                   list.end());
        for (Bookmark& b : list)
            if (b.line >= line + removed)
                b.line -= removed;
    } else {
        for (Bookmark& b : list)
            if (b.line > line || (b.line == line && atLineStart))
                b.line += delta;
    }
}

bool zvView::RefreshAfterEditForPane(int pane, int64_t line, bool atLineStart, int64_t delta, bool skipBookmarks)
{
    pane &= 1;
    zvTextCtrl* ctrl = m_panes[pane].textCtrl;
    if (ctrl)
        ctrl->RefreshAll();
    ApplyHiddenLines();
    if (!skipBookmarks)
        ShiftBookmarksForPane(pane, line, atLineStart, delta);
    if (!ctrl)
        return false;
    ClearLineMarksForPane(pane);
    const int64_t first = m_panes[pane].segmentFirstLine;
    const int64_t last = GetSegmentLastLineForPane(pane);
    bool marked = false;
    for (const Bookmark& b : m_panes[BookmarkPane(pane)].bookmarks) {
        if (b.line >= first && b.line <= last) {
            SetLineMarkForPane(pane, b.line, true);
            marked = true;
        }
    }
    return marked;
}

bool zvView::RefreshAfterLineChange(int pane, int64_t line, bool atLineStart, int64_t delta, bool skipBookmarks)
{
    if (delta == 0)
        return false;
    return RefreshAfterEditForPane(pane, line, atLineStart, delta, skipBookmarks);
}

int64_t zvView::AdjustLinesForEdit(int pane, int64_t from, int64_t to, const wchar_t* text, int64_t length)
{
    zvDocument* doc = GetZvDocument();
    if (!doc)
        return 0;
    // Only the number of line ends the text brings matters here: hand them
    // over as that many line-end units of the document's encoding.
    const int64_t ends = doc->CountLineEndChars(text, length);
    std::vector<char> bytes;
    if (ends > 0) {
        const LineEndScanner scanner = LineEndScanner::ForTerminator(doc->GetEncoding(), doc->GetLineTerminator());
        bytes.reserve(size_t(ends * scanner.Width()));
        for (int64_t i = 0; i < ends; ++i)
            bytes.insert(bytes.end(), scanner.Unit(), scanner.Unit() + scanner.Width());
    }
    return ShiftLineDataForPane(pane, from, to, bytes.data(), int64_t(bytes.size()));
}

void zvView::MoveMarksForPane(int pane, int64_t from, int64_t delta)
{
    if (delta == 0)
        return;
    AdjustOffsetsForEdit(pane, from, delta, -1);
    AdjustFoundRangesForEdit(pane, from, delta);
}

bool zvView::UpdateLineIndexAfterWrite(const uint8_t* bytes, int64_t count, int64_t start, int64_t end)
{
    zvDocument* doc = GetZvDocument();
    if (!doc)
        return true;
    bool whole = true;
    for (int pane : GetPaneIndices())
        whole = whole && IsWholeFileLoadedForPane(pane);
    if (whole) {
        // The panes' line tables serve instead.
        doc->ResetLineIndex();
        return true;
    }
    std::vector<int64_t> starts;
    if (bytes && count > 0) {
        const LineEndScanner scanner = LineEndScanner::ForTerminator(doc->GetEncoding(), doc->GetLineTerminator());
        const char* data = reinterpret_cast<const char*>(bytes);
        for (size_t i = 0; i < size_t(count);) {
            const size_t f = scanner.Find(data + i, size_t(count) - i);
            if (f >= size_t(count) - i)
                break;
            i += f + size_t(scanner.Width());
            starts.push_back(start + int64_t(i));
        }
    }
    return PatchLineIndex(*doc, start, end, starts);
}

bool zvView::UpdateLineIndexFromPaneText(int pane, const wchar_t* text, int64_t count, int64_t start, int64_t end)
{
    zvDocument* doc = GetZvDocument();
    if (!doc)
        return true;
    bool whole = true;
    for (int p : GetPaneIndices())
        whole = whole && IsWholeFileLoadedForPane(p);
    if (whole) {
        doc->ResetLineIndex();
        return true;
    }
    const wchar_t lineEnd = doc->GetLineTerminator() == ZV_EOL_CR ? L'\r' : L'\n';
    std::vector<int64_t> starts;
    for (int64_t i = 0; text && i < count; ++i) {
        if (text[i] != lineEnd)
            continue;
        const int64_t offset = CharIndexToOffsetForPane(pane, i + 1);
        if (offset < 0) {
            doc->ResetLineIndex();
            return true;
        }
        starts.push_back(offset);
    }
    return PatchLineIndex(*doc, start, end, starts);
}

bool zvView::UpdateLineIndexFromPaneText(int pane)
{
    std::vector<wchar_t> text;
    const int64_t count = GetLoadedTextForPane(pane, text);
    const viewData& data = m_panes[pane & 1];
    return UpdateLineIndexFromPaneText(pane, text.data(), count, data.segmentStart, data.segmentEnd);
}
