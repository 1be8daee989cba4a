// Segment loading and range writing of the view's panes.
//
// A pane never holds the whole document: it holds a segment of the working
// file, read on demand as the pane scrolls. Edits of the loaded text reach
// the file lazily (write-back); edits that reach beyond the segment go
// through the file in one gap change and the pane is read again.
#include "zvView.h"


#include <algorithm>
#include <cstdlib>
#include <limits>

#include "common/Log.h"
#include "util/zvCodePages.h"
#include "zvDoc.h"
#include "zvTextCtrl.h"

namespace {

constexpr int64_t kNarrowCap = 1440000;   // most characters of an ordinary segment
constexpr int64_t kWideCap = 14400000;    // most characters when hidden lines widen it
constexpr int64_t kMostSegmentSize = 720000;

void CheckPaneIndex(int pane)
{
    if (pane < 0 || pane > 1) {
        ZV_LOG_ALWAYS << "zvViewSegment: pane index " << pane << " out of range" << std::endl;
        std::abort();
    }
}

int64_t CharWidth(const zvDocument* doc)
{
    return std::max<int64_t>(1, GetEncodingMinCharSize(doc->GetEncoding()));
}

int64_t EvenDown(int64_t value) { return value & ~int64_t(1); }

// Character index of the window edge that a stretch loaded in the direction
// of travel continues from.
bool WindowEdgeIndex(zvView& view, int pane, bool forward, int64_t* index)
{
    zvTextCtrl* ctrl = view.GetTextCtrl(pane);
    if (!ctrl)
        return false;
    wxMutexLocker lock(textCtrlMutex());
    // The edge the stretch continues from is the one the travel leaves
    // behind, so that what the window shows stays loaded.
    *index = forward ? ctrl->GetFirstVisibleIndex() : ctrl->GetLastVisibleIndex();
    return true;
}

// Line number of an offset through the document's line index; 0 when it
// cannot be had.
int64_t LineOf(zvDocument* doc, int64_t offset) { return std::max<int64_t>(0, doc->GetLineOfOffset(offset)); }

// Offset of a line's start; the file length past the last line.
int64_t OffsetOfLine(zvDocument* doc, int64_t line)
{
    const int64_t offset = doc->GetOffsetOfLine(std::max<int64_t>(0, line));
    return offset < 0 ? doc->GetFileLength() : offset;
}

void ReportSegmentReadError(zvDocument* doc)
{
    const wxString message = _("Error reading file segment: ") + doc->GetFilename();
    LogStream("zvViewSegment", __LINE__, true) << message;
    doc->ShowError(message, false);
}

// Reads byteCount bytes from start into the pane's control. With stepBack
// the read began one character early to keep a CR LF pair whole; that
// character is dropped again unless it is the CR of such a pair. The pane
// keeps its text and segment on any failure; top is the document offset to
// show at the top again when it lies in the new text (-1: none).
bool ReadIntoPane(zvView& view, int pane, int64_t start, int64_t byteCount, bool stepBack, int64_t top)
{
    viewData& data = view.GetPaneData(pane);
    zvDocument* doc = view.GetZvDocument();
    if (!doc)
        return false;
    const int64_t bom = doc->GetBOMSize();
    const int64_t fileLength = doc->GetFileLength();
    start = std::max(start, bom);
    zvTextCtrl* ctrl = data.textCtrl;
    if (!ctrl || fileLength < 0) {
        // Nothing to load the text into: the pane keeps the range only.
        data.segmentStart = start;
        data.segmentEnd = std::max(start, std::min(start + std::max<int64_t>(byteCount, 0), fileLength));
        return fileLength >= 0;
    }
    byteCount = std::min(byteCount, fileLength - start);
    const bool variable = view.GetFixedCharWidth() == 0;
    std::vector<wchar_t> text;
    std::vector<int32_t> starts;
    int64_t from = start;
    int64_t to = start;
    if (byteCount > 0 && !doc->GetFile().ReadSegment(text, byteCount, &from, &to, variable ? &starts : nullptr)) {
        ReportSegmentReadError(doc);
        return false;
    }
    if (byteCount <= 0)
        to = from;
    if (stepBack && !text.empty() && !(text.size() >= 2 && text[0] == L'\r' && text[1] == L'\n')) {
        const int64_t next =
            variable ? (starts.size() > 1 ? starts[1] : to - from) : std::min(to - from, CharWidth(doc));
        text.erase(text.begin());
        if (variable && !starts.empty()) {
            starts.erase(starts.begin());
            for (int32_t& s : starts)
                s -= int32_t(next);
        }
        from += next;
    }
    const int64_t n = int64_t(text.size());
    if (n == 0 && from > bom) {
        // Nothing there (at or past the end of the file): the pane keeps its
        // text and its segment, which still describe each other.
        return true;
    }
    const int64_t firstLine = from <= bom ? 0 : LineOf(doc, from);
    const bool held = ctrl->m_updateHold != 0;
    ctrl->m_updateHold = 1;
    bool loaded = false;
    {
        wxMutexLocker lock(textCtrlMutex());
        const int64_t oldFirst = ctrl->m_firstLineNumber;
        const uint8_t oldAtStart = ctrl->m_segmentAtTextStart;
        const uint8_t oldAtEnd = ctrl->m_segmentAtDocumentEnd;
        // The colouring state at the segment start: block comments that
        // began before it are not looked for yet (state 0).
        if (doc->HasValidLanguage())
            ctrl->SetLanguages(doc->GetLanguage(), doc->GetLanguage());
        ctrl->m_firstLineNumber = firstLine;
        ctrl->m_segmentAtTextStart = from <= bom;
        ctrl->m_segmentAtDocumentEnd = to >= fileLength;
        ctrl->m_encoding = doc->GetEncoding();
        std::unique_ptr<FindOptions> pattern;
        if (ctrl->HasHighlightAllPattern() && ctrl->m_highlightPattern)
            pattern = std::make_unique<FindOptions>(*ctrl->m_highlightPattern);
        loaded = ctrl->SetText(text.data(), n);
        if (!loaded) {
            ctrl->m_firstLineNumber = oldFirst;
            ctrl->m_segmentAtTextStart = oldAtStart;
            ctrl->m_segmentAtDocumentEnd = oldAtEnd;
        } else {
            data.segmentStart = from;
            data.segmentEnd = to;
            data.segmentFirstLine = firstLine;
            data.charOffsets.Clear();
            if (variable && n > 0)
                data.charOffsets.Assign(std::move(starts), to - from);
            // The map was made from the text as read: it is current.
            if (data.charOffsets.IsValid() || !variable)
                ctrl->ClearModifyPending();
            if (pattern)
                ctrl->SetHighlightAllPattern(*pattern);
        }
    }
    if (loaded && top >= from && top <= to) {
        const int64_t index = view.OffsetToCharIndexForPane(pane, top);
        if (index >= 0) {
            wxMutexLocker lock(textCtrlMutex());
            ctrl->ScrollToLine(ctrl->LineOfIndex(index), true);
        }
    }
    if (!held)
        ctrl->EndUpdate();
    return loaded;
}

// Moves start and count so that the segment covers enough visible lines
// when hidden lines take up most of it. Returns false when the read is to
// go ahead without the size adaptation.
void WidenOverHiddenLines(zvView& view, int pane, int64_t pageLines, int64_t requested, int64_t& start,
                          int64_t& count)
{
    zvDocument* doc = view.GetZvDocument();
    viewData& data = view.GetPaneData(pane);
    const int64_t fileLength = doc->GetFileLength();
    const int64_t v = pageLines;
    const int64_t w = 2 * v;
    const int64_t t = v + 9;
    const int64_t l1 = LineOf(doc, start);
    const int64_t l2 = LineOf(doc, std::min(start + count, fileLength));

    bool moved = false;
    if (doc->CountVisibleLines(l1, l1 + w) <= t) {
        const int64_t visible = std::max<int64_t>(0, doc->SkipHiddenLines(l1, false));
        const int64_t newStart = OffsetOfLine(doc, std::max<int64_t>(0, visible - w));
        if (newStart < start) {
            count += start - newStart;
            start = newStart;
        }
        moved = true;
    }
    bool extended = false;
    if (doc->CountVisibleLines(std::max<int64_t>(0, l2 - w), l2) <= t || l2 - l1 < v) {
        int64_t x = doc->SkipHiddenLines(l2 + w, true);
        while (doc->CountVisibleLines(std::max<int64_t>(0, l2 - w), x) <= t) {
            const int64_t next = doc->SkipHiddenLines(x + w, true);
            if (next == x)
                break;
            x = next;
            if (OffsetOfLine(doc, x) >= fileLength)
                break;
        }
        const int64_t end = OffsetOfLine(doc, x);
        count = end < start ? count + 20000 : std::max(end - start, count);
        count = std::min(count, fileLength);
        extended = true;
    }
    if (!extended) {
        count = std::min(count, fileLength);
        if (!moved) {
            count = std::min(count, kNarrowCap);
            data.largeSegment = 0;
            return;
        }
    }
    if (count > kNarrowCap) {
        data.largeSegment = 1;
        count = std::min(count, kWideCap);
        if (count >= fileLength) {
            data.segmentLength = count;
            data.segmentGrowLimit = count;
            return;
        }
    } else {
        data.largeSegment = 0;
    }
    const int64_t s = EvenDown(std::min(count - requested + data.segmentLength, kMostSegmentSize));
    data.segmentLength = std::max<int64_t>(2, s);
    int64_t g = std::max(std::max(s + s / 4, count) / 2 + 3000, data.segmentGrowLimit);
    g = std::min(g, data.largeSegment ? kWideCap : kNarrowCap);
    data.segmentGrowLimit = EvenDown(g);
}

}  // namespace

// ---- loading -----------------------------------------------------------------------------

bool zvView::LoadSegmentForPane(int pane, int64_t start, int64_t length)
{
    CheckPaneIndex(pane);
    zvDocument* doc = GetZvDocument();
    if (!doc)
        return false;
    const int64_t fileLength = doc->GetFileLength();
    if (fileLength < 0)
        return false;
    viewData& data = m_panes[pane];
    if (data.hexMode)
        return LoadHexSegmentForPane(pane, start, length);
    // The file must hold every pane's edits before a new stretch is read;
    // a pane that could not write back keeps its text, and so does this one.
    if (!doc->WritePendingPaneEdits())
        return false;
    const int64_t top = data.textCtrl ? GetFirstVisibleOffsetForPane(pane) : -1;
    const int64_t pageLines = GetPageRowsForPane(pane, false);
    const int64_t width = CharWidth(doc);
    length = std::max<int64_t>(0, length);
    int64_t count = length > std::numeric_limits<int64_t>::max() / width ? fileLength : length * width;
    if (count < fileLength && !doc->GetHiddenRanges().empty() && (data.largeSegment || data.segmentLength < kNarrowCap))
        WidenOverHiddenLines(*this, pane, pageLines, length * width, start, count);
    const int64_t bom = doc->GetBOMSize();
    bool stepBack = false;
    if (start < bom) {
        start = bom;
    } else if (start > bom && doc->GetLineTerminator() == ZV_EOL_CRLF) {
        start -= width;
        count += width;
        stepBack = true;
    }
    const bool loaded = ReadIntoPane(*this, pane, start, count, stepBack, top);
    // The new text shows the document's hidden lines again.
    if (loaded && !doc->GetHiddenRanges().empty())
        RefreshFoldDisplay(pane);
    return loaded;
}

bool zvView::LoadAdjacentSegmentForPane(int pane, int64_t offset, bool forward)
{
    CheckPaneIndex(pane);
    zvDocument* doc = GetZvDocument();
    if (!doc || doc->GetFileLength() < 0)
        return false;
    const viewData& data = m_panes[pane];
    const int64_t c = GetLoadedCharCountForPane(pane);
    const int64_t s = std::max<int64_t>(2, data.segmentLength);
    const int64_t p = std::max<int64_t>(1, data.segmentGrowLimit);
    const int64_t w = CharWidth(doc);
    const int64_t d = forward ? data.segmentEnd - offset : offset - data.segmentStart;
    int64_t edge = 0;
    int64_t h = offset;
    if (WindowEdgeIndex(*this, pane, forward, &edge)) {
        const int64_t converted = CharIndexToOffsetForPane(pane, edge);
        if (converted >= 0)
            h = converted;
    }
    const int64_t f = std::min(std::max(s / 4, d), c);
    const int64_t g = c + f < 2 * p - 1 ? f : 2 * p - c;
    const int64_t gp = std::max<int64_t>(g, 0);
    const int64_t m = w * (gp / 2 + s);
    const int64_t fileLength = doc->GetFileLength();
    const int64_t start = forward ? std::max<int64_t>(0, std::min(h, fileLength - m)) : std::max<int64_t>(0, h - m);
    LoadSegmentForPane(pane, start, EvenDown(gp) + s);
    return true;
}

bool zvView::ScrollSegmentForPane(int pane, int64_t anchor, int64_t lineDelta)
{
    CheckPaneIndex(pane);
    zvDocument* doc = GetZvDocument();
    if (!doc)
        return false;
    viewData& data = m_panes[pane];
    if (data.hexMode)
        return EnsureHexSegmentForPane(pane, anchor, lineDelta);
    const LineIndex* index = doc->GetLineIndex();
    if (!index) {
        LoadAdjacentSegmentForPane(pane, anchor, lineDelta >= 0);
        return false;
    }
    const int64_t fileLength = doc->GetFileLength();
    const int64_t bom = doc->GetBOMSize();
    const int64_t w = CharWidth(doc);
    const int64_t v = GetPageRowsForPane(pane, false);
    const int64_t s = std::max<int64_t>(2, data.segmentLength);
    const int64_t h = LineOf(doc, std::max<int64_t>(anchor, bom));
    const int64_t k = EvenDown(s / 3);
    const int64_t lastLine = index->lineCount;  // lines 0 .. lineCount
    int64_t start = 0;
    int64_t count = 0;
    if (lineDelta < 0) {
        const int64_t top = OffsetOfLine(doc, std::clamp<int64_t>(lineDelta + h + v + 2, 0, lastLine));
        const int64_t a = OffsetOfLine(doc, std::max<int64_t>(0, lineDelta + h - 2 * v - 2));
        start = std::min(a, top - (k + s) * w);
        start = std::max(start, bom);
        count = (top - start) / w;
    } else {
        start = OffsetOfLine(doc, std::clamp<int64_t>(lineDelta + h - v - 2, 0, lastLine));
        const int64_t end = OffsetOfLine(doc, std::min(lastLine, h + 2 * v + 2));
        count = (end - start) / w;
    }
    count = std::min(std::max(k + s, count), kWideCap);
    start = std::max(start, bom);
    if (start + w * count >= fileLength)
        start = std::max(bom, fileLength - w * count);
    if (start == data.segmentStart && GetLoadedCharCountForPane(pane) >= count)
        return true;
    if (start < data.segmentStart || data.segmentEnd < fileLength)
        LoadSegmentForPane(pane, start, count);
    return true;
}

// ---- the byte-range reads of the document model ------------------------------------------

bool zvView::ReadPaneSegment(int pane, int64_t start, int64_t end)
{
    CheckPaneIndex(pane);
    viewData& data = m_panes[pane];
    zvDocument* doc = GetZvDocument();
    if (!doc || !doc->GetFile().IsOpened() || data.hexMode) {
        // Hex panes read their own bytes: the pane keeps the range only.
        data.segmentStart = start;
        data.segmentEnd = end;
        return true;
    }
    return ReadIntoPane(*this, pane, start, std::max<int64_t>(0, end - std::max<int64_t>(start, doc->GetBOMSize())),
                        false, -1);
}

bool zvView::ReadSegmentForPane(int pane, int64_t offset)
{
    CheckPaneIndex(pane);
    zvDocument* doc = GetZvDocument();
    if (!doc || doc->GetFileLength() < 0)
        return false;
    return LoadSegmentForPane(pane, std::max<int64_t>(offset, doc->GetBOMSize()), m_panes[pane].segmentLength);
}

// ---- writing a range through the file ----------------------------------------------------

int64_t zvView::WriteRangeForPane(int pane, int64_t from, int64_t to, bool cut, bool copy, bool append,
                                  const wchar_t* text, int64_t length)
{
    CheckPaneIndex(pane);
    zvDocument* doc = GetZvDocument();
    if (!doc || doc->GetFileLength() < 0)
        return -1;
    viewData& data = m_panes[pane];
    if (data.hexMode) {
        // A hex pane's characters stand for bytes (one each).
        std::vector<uint8_t> bytes;
        if (text && length > 0)
            for (int64_t i = 0; i < length; ++i)
                bytes.push_back(uint8_t(uint32_t(text[i]) & 0xff));
        return WriteHexRangeForPane(pane, from, to, cut, copy, append, bytes.empty() ? nullptr : bytes.data(),
                                    int64_t(bytes.size()));
    }
    // Every pane's edits first: the range is cut out of the file as it is.
    if (!doc->WritePendingPaneEdits())
        return -1;
    const int64_t top = data.textCtrl ? GetFirstVisibleOffsetForPane(pane) : data.segmentStart;
    const int64_t documentLength = GetDocumentLengthForPane(pane);
    if (documentLength < 0)
        return -1;
    from = std::clamp<int64_t>(from, 0, documentLength);
    to = std::clamp<int64_t>(to, 0, documentLength);
    if (to < from)
        std::swap(from, to);
    const bool inserting = text && length > 0;
    const bool removing = to > from;

    if (removing && (cut || copy)) {
        // Read block by block onto the clipboard; a cut whose text did not
        // arrive there removes nothing.
        if (!CopyRangeToClipboardForPane(pane, from, to, append))
            return -1;
        if (copy && !cut && !inserting)
            return from;
    }
    if (!removing && !inserting) {
        if (!cut)
            return from;
    }

    int64_t result = from;
    int64_t byteDelta = 0;
    if (removing || inserting) {
        // The line count of the change, for the line index (the old range is
        // counted before it goes).
        const int64_t line = LineOf(doc, from);
        const int64_t removedLines = removing ? doc->CountLinesBetween(from, to) : 0;
        const int64_t insertedLines = inserting ? doc->CountLineEndChars(text, length) : 0;
        const int64_t before = doc->GetFileLength();
        // Hidden lines, folds and bookmarks follow the lines the range holds
        // and the text brings (also for a plain insertion, which moves the
        // lines below it just the same).
        AdjustLinesForEdit(pane, from, to, text, inserting ? length : 0);
        std::vector<wchar_t> buffer;
        bool allocated = true;
        try {
            if (inserting)
                buffer.assign(text, text + length);
        } catch (const std::exception& e) {
            LogStream("zvViewSegment", __LINE__, true) << e.what();
            doc->ShowError(_("File read/write error") + doc->GetFilename(), false);
            allocated = false;
        }
        if (!allocated) {
            result = -1;
        } else {
            // One gap change: the new text is encoded before a byte of the
            // file moves, and the tail moves once for removal and insertion.
            int64_t end = to;
            bool touched = false;
            if (!doc->WriteText(buffer, int64_t(buffer.size()), from, &end, &touched)) {
                const wxString message = _("File read/write error") + doc->GetFilename();
                LogStream("zvViewSegment", __LINE__, true) << message;
                // When bytes moved, the undo history no longer describes the
                // file; the document settles that.
                doc->ShowError(message, touched);
                result = -1;
            } else {
                byteDelta = doc->GetFileLength() - before;
                result = inserting ? end : from;
                const int64_t lineDelta = insertedLines - removedLines;
                if (lineDelta != 0) {
                    doc->ShiftLineIndex(from, byteDelta, line, lineDelta);
                } else if (removedLines > 0) {
                    // As many line ends came as went, but not in the same
                    // places: the samples behind the edit are dropped (and
                    // found again from there), the count stays.
                    doc->ShiftLineIndex(from, byteDelta, line, 1);
                    doc->ShiftLineIndex(from, 0, line, -1);
                } else {
                    doc->ShiftLineIndex(from, byteDelta, line, 0);
                }
            }
        }
    }

    // Show the file as it now is, with the same text at the top.
    zvTextCtrl* ctrl = data.textCtrl;
    const bool held = ctrl && ctrl->m_updateHold;
    if (ctrl)
        ctrl->m_updateHold = 1;
    auto follow = [&](int64_t offset) {
        if (offset <= from)
            return offset;
        return offset >= to ? offset + byteDelta : from;
    };
    int64_t segmentStart = follow(data.segmentStart);
    if (segmentStart != data.segmentStart && segmentStart > doc->GetBOMSize())
        segmentStart = OffsetOfLine(doc, LineOf(doc, segmentStart));
    const int64_t newTop = follow(top);
    const int64_t width = CharWidth(doc);
    const int64_t chars = std::max(data.segmentLength, (newTop - segmentStart) / width + data.segmentLength / 2);
    data.charOffsets.Clear();
    ReadIntoPane(*this, pane, segmentStart, chars * width, false, newTop);
    if (removing || inserting)
        doc->Modify(true);
    const int64_t caret = result >= 0 ? result : from;
    data.selectionStart = data.selectionEnd = data.anchor = data.caretPos = caret;
    if (ctrl) {
        const int64_t index = IsOffsetInLoadedTextForPane(pane, caret) ? OffsetToCharIndexForPane(pane, caret) : -1;
        if (index >= 0) {
            {
                wxMutexLocker lock(textCtrlMutex());
                ctrl->SetSelection(index, index, true, true, false);
            }
            const int64_t first = ctrl->GetFirstVisibleIndex();
            const int64_t last = ctrl->GetLastVisibleIndex();
            if (index < first || index > last)
                ctrl->ScrollToIndex(index);
        }
        if (!held)
            ctrl->EndUpdate();
    }
    return result;
}

bool zvView::WriteRange(int64_t from, int64_t to, const void* text, int64_t length)
{
    // The history hands a hex pane its raw bytes.
    if (IsHexModeForPane(m_activePane))
        return WriteHexRangeForPane(m_activePane, from, to, false, false, false, static_cast<const uint8_t*>(text),
                                    text ? length : 0) >= 0;
    return WriteRangeForPane(m_activePane, from, to, false, false, false, static_cast<const wchar_t*>(text),
                             length) >= 0;
}
