// The streaming rewrite of a range (see zvTextRewrite.h).
//
// Nothing is written until the first change; from there on the original
// bytes between changes and the encoded replacements stream into a spill
// file. At the end the range from the first change to the end of the last
// one is replaced by the spill's content in one tail move and one copy. A
// failed spill write leaves the working file untouched; a failed read keeps
// what was converted before it, as one undo step.
#include "zvTextRewrite.h"

#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/Log.h"
#include "util/zvCodePages.h"
#include "util/zvConverter.h"
#include "zvDoc.h"
#include "zvFile.h"
#include "zvSpillFile.h"
#include "zvUndo.h"
#include "zvView.h"

namespace {

constexpr uint32_t kNoUnit = 0xFFFFFFFFu;
// Adjacent replacements are recorded together up to this many characters.
constexpr size_t kMostPending = size_t(256) << 10;

bool IsTerminator(uint32_t u) { return u == '\n' || u == '\r'; }

uint64_t CountTerminators(const wchar_t* text, size_t count)
{
    uint64_t n = 0;
    for (size_t i = 0; i < count; ++i)
        if (IsTerminator(uint32_t(text[i])))
            ++n;
    return n;
}

class RewriteRun final : public zvTextEdits {
public:
    RewriteRun(zvDocument& doc, zvFile& file, zvView* view, const zvRewriteOptions& options, zvRewriteResult& result)
        : m_doc(doc), m_file(file), m_view(view), m_options(options), m_result(result)
    {
    }

    bool Run(int64_t start, int64_t end, zvTextConversion& conversion);

    // zvTextEdits
    bool Keep(size_t count) override;
    bool Replace(size_t count, const wchar_t* text, size_t length) override;
    size_t Consumed() const override { return m_pos - m_callStart; }

private:
    int64_t Off(size_t i) const { return i < m_units ? int64_t(m_offsets[i]) : int64_t(m_covered); }
    int64_t FileOff(size_t i) const { return m_winStart + Off(i); }
    uint32_t Before(size_t i) const { return i > 0 ? uint32_t(m_wide[i - 1]) : m_prevUnit; }
    bool Refill(bool more);
    bool Emit(int64_t upTo);
    bool FlushPending();
    void CountLines(size_t from, size_t to);
    uint32_t ReadUnitBefore(int64_t offset);
    bool Fail(const wxString& error)
    {
        m_failed = true;
        if (m_result.error.empty())
            m_result.error = error;
        return false;
    }

    // A read ends the run as the range's end would; the rest stays unread.
    bool ReadFailed()
    {
        m_readFailed = true;
        if (m_result.error.empty())
            m_result.error = _("File read/write error");
        return false;
    }

    zvDocument& m_doc;
    zvFile& m_file;
    zvView* m_view;
    const zvRewriteOptions& m_options;
    zvRewriteResult& m_result;
    int32_t m_kind = 0;
    bool m_wideRecord = false;
    bool m_failed = false;
    bool m_readFailed = false;

    // window: raw bytes from m_winStart, the decoded units and their offsets
    std::vector<char> m_raw;
    std::vector<char> m_scratch;
    std::vector<wchar_t> m_wide;
    std::vector<wchar_t> m_decoded;
    std::vector<int32_t> m_offsets;
    std::vector<int32_t> m_newOffsets;
    size_t m_units = 0;
    size_t m_covered = 0;  // raw bytes the units cover
    int64_t m_winStart = 0;
    int64_t m_readPos = 0;
    int64_t m_limit = 0;
    bool m_eof = false;
    uint32_t m_prevUnit = kNoUnit;
    size_t m_pos = 0;        // first unit not yet consumed
    size_t m_callStart = 0;  // m_pos when the conversion was called

    // lines
    int64_t m_line = 0;  // line of unit m_pos
    bool m_pendingCR = false;

    // a run of adjacent replacements not yet recorded
    size_t m_pendStart = 0;
    size_t m_pendEnd = 0;
    bool m_pending = false;
    std::vector<wchar_t> m_pendText;
    int64_t m_pendLine = 0;

    // output
    zvSpillFile m_spill;
    int64_t m_firstChange = -1;
    int64_t m_copyFrom = -1;
    int64_t m_delta = 0;
    std::vector<char> m_encoded;
    std::vector<char> m_removedBytes;
};

uint32_t RewriteRun::ReadUnitBefore(int64_t offset)
{
    int64_t p = offset - 1;
    m_file.AlignToCharBoundary(&p, true);
    if (p < 0 || p >= offset)
        return kNoUnit;
    std::vector<char> bytes(size_t(offset - p));
    if (m_file.Handle().Seek(p) != p || m_file.Read(bytes.data(), bytes.size()) != ssize_t(bytes.size()))
        return kNoUnit;
    std::vector<wchar_t> wide;
    uint64_t consumed = 0, produced = 0;
    if (!ConvertBufferToWide(m_kind, bytes, wide, &consumed, &produced, nullptr, nullptr, true) || wide.empty())
        return kNoUnit;
    return uint32_t(wide.back());
}

// Drops the consumed units (their bytes go to the spill once the output has
// started) and, when `more` or the window runs short, reads the next block.
bool RewriteRun::Refill(bool more)
{
    if (!FlushPending())
        return false;
    const size_t keep = std::min(m_pos, m_units);
    const int64_t keepByte = Off(keep);
    if (m_firstChange >= 0 && !Emit(m_winStart + keepByte))
        return false;
    if (keep > 0) {
        m_prevUnit = uint32_t(m_wide[keep - 1]);
        m_wide.erase(m_wide.begin(), m_wide.begin() + keep);
        m_offsets.erase(m_offsets.begin(), m_offsets.begin() + keep);
        for (int32_t& o : m_offsets)
            o -= int32_t(keepByte);
        m_raw.erase(m_raw.begin(), m_raw.begin() + keepByte);
        m_winStart += keepByte;
        m_covered -= size_t(keepByte);
        m_units -= keep;
        m_pos -= keep;
    }
    if (m_eof || (!more && m_units - m_pos >= m_options.block))
        return true;

    const int64_t minChar = std::max<int32_t>(1, GetEncodingMinCharSize(m_kind));
    const int64_t want = std::min<int64_t>(int64_t(m_options.block) * minChar, m_limit - m_readPos);
    const size_t old = m_raw.size();
    if (want > 0) {
        m_raw.resize(old + size_t(want));
        const ssize_t n = m_file.Handle().Seek(m_readPos) == m_readPos ? m_file.Read(m_raw.data() + old, size_t(want)) : -1;
        if (n < 0) {
            m_raw.resize(old);
            return ReadFailed();
        }
        m_raw.resize(old + size_t(n));
        m_readPos += n;
        if (n < want)
            m_eof = true;
    }
    if (want <= 0 || m_readPos >= m_limit)
        m_eof = true;

    // Decode what the units do not cover yet and append it.
    m_scratch.assign(m_raw.begin() + m_covered, m_raw.end());
    uint64_t consumed = 0, produced = 0;
    if (!m_scratch.empty()) {
        if (!ConvertBufferToWide(m_kind, m_scratch, m_decoded, &consumed, &produced, &m_newOffsets, nullptr, m_eof))
            return ReadFailed();
        const int32_t base = int32_t(m_covered);
        m_wide.insert(m_wide.end(), m_decoded.begin(), m_decoded.end());
        for (size_t i = 0; i < m_decoded.size(); ++i)
            m_offsets.push_back(base + m_newOffsets[i]);
        m_covered += m_eof ? m_scratch.size() : size_t(consumed);
    }
    m_units = m_wide.size();
    return true;
}

bool RewriteRun::Emit(int64_t upTo)
{
    if (upTo <= m_copyFrom)
        return true;
    const size_t a = size_t(m_copyFrom - m_winStart);
    const size_t b = size_t(upTo - m_winStart);
    if (!m_spill.Append(m_raw.data() + a, b - a))
        return Fail(_("File read/write error"));
    m_copyFrom = upTo;
    return true;
}

void RewriteRun::CountLines(size_t from, size_t to)
{
    for (size_t i = from; i < to; ++i) {
        const wchar_t c = m_wide[i];
        if (c == L'\n') {
            ++m_line;
            m_pendingCR = false;
        } else {
            if (m_pendingCR)
                ++m_line;
            m_pendingCR = c == L'\r';
        }
    }
}

bool RewriteRun::Keep(size_t count)
{
    if (m_failed || count > m_units - m_pos)
        return false;
    if (count == 0)
        return true;
    if (!FlushPending())
        return false;
    CountLines(m_pos, m_pos + count);
    m_pos += count;
    return true;
}

bool RewriteRun::Replace(size_t count, const wchar_t* text, size_t length)
{
    if (m_failed || count > m_units - m_pos || (length > 0 && !text))
        return false;
    if (count == 0 && length == 0)
        return true;
    // The same text again is no change.
    if (count == length && std::equal(text, text + length, m_wide.data() + m_pos))
        return Keep(count);
    if (m_pending && (m_pendEnd != m_pos || m_pendText.size() + length > kMostPending || m_pendEnd - m_pendStart > kMostPending))
        if (!FlushPending())
            return false;
    if (!m_pending) {
        m_pending = true;
        m_pendStart = m_pendEnd = m_pos;
        m_pendText.clear();
        m_pendLine = m_line + (m_pendingCR ? 1 : 0);
    }
    m_pendText.insert(m_pendText.end(), text, text + length);
    CountLines(m_pos, m_pos + count);
    m_pos += count;
    m_pendEnd = m_pos;
    return true;
}

// Writes the pending replacement to the spill and records it.
bool RewriteRun::FlushPending()
{
    if (!m_pending)
        return !m_failed;
    m_pending = false;
    const size_t ms = m_pendStart, me = m_pendEnd;
    const int64_t bs = FileOff(ms), be = FileOff(me);
    // An unchanged run (several calls that together restored the text).
    if (me - ms == m_pendText.size() && std::equal(m_pendText.begin(), m_pendText.end(), m_wide.begin() + ms))
        return true;
    m_encoded.clear();
    if (!m_pendText.empty()) {
        int64_t consumed = 0;
        uint64_t written = 0;
        if (!ConvertBufferEncoding(m_kind, m_pendText, m_pendText.size(), m_encoded, &consumed, &written, nullptr) ||
            consumed != int64_t(m_pendText.size()))
            return Fail(_("The text cannot be written in the file's encoding."));
    }
    if (m_firstChange < 0) {
        if (!m_spill.Open(m_file.GetPath()))
            return Fail(_("File read/write error"));
        m_firstChange = m_copyFrom = bs;
    }
    if (!Emit(bs) || !m_spill.Append(m_encoded.data(), m_encoded.size()))
        return Fail(_("File read/write error"));
    m_copyFrom = be;

    // Where the followed offset goes.
    const int64_t follow = m_options.follow;
    if (follow >= 0 && m_result.mappedOffset < 0) {
        if (follow < bs)
            m_result.mappedOffset = follow + m_delta;
        else if (follow < be)
            m_result.mappedOffset = bs + m_delta;
    }

    // The undo record, in the offsets of the file as it was.
    LCIEditRecord rec;
    const int64_t bom = m_doc.GetBOMSize();
    const uint32_t before = Before(ms);
    rec.atLineStart = bs <= bom || IsTerminator(before);
    rec.atLineEnd = ms < m_units && IsTerminator(uint32_t(m_wide[ms]));
    if (me > ms) {
        rec.removalEndsAtLineStart = IsTerminator(uint32_t(m_wide[me - 1]));
        rec.removalEndsAtLineEnd = me < m_units && IsTerminator(uint32_t(m_wide[me]));
    } else {
        rec.removalEndsAtLineStart = rec.atLineStart;
        rec.removalEndsAtLineEnd = rec.atLineEnd;
    }
    rec.line = m_pendLine;
    rec.hasRemovedTerminators = 1;
    rec.removedTerminators = CountTerminators(m_wide.data() + ms, me - ms);
    rec.hasInsertedTerminators = 1;
    rec.insertedTerminators = CountTerminators(m_pendText.data(), m_pendText.size());
    bool recorded;
    if (m_wideRecord) {
        recorded = m_doc.RecordChange(m_view, bs, int64_t(me - ms) * 4, int64_t(m_pendText.size()) * 4,
                                      reinterpret_cast<const char*>(m_wide.data() + ms),
                                      reinterpret_cast<const char*>(m_pendText.data()), true, &rec);
    } else {
        recorded = m_doc.RecordChange(m_view, bs, be - bs, int64_t(m_encoded.size()),
                                      m_raw.data() + Off(ms), m_encoded.data(), false, &rec);
    }
    if (!recorded)
        return Fail(_("Not enough memory for the undo history."));
    m_delta += int64_t(m_encoded.size()) - (be - bs);
    m_result.lineDelta += int64_t(rec.insertedTerminators) - int64_t(rec.removedTerminators);
    ++m_result.changes;
    return true;
}

bool RewriteRun::Run(int64_t start, int64_t end, zvTextConversion& conversion)
{
    m_kind = m_file.GetEncodingKind();
    m_wideRecord = zvFile::IsWideKind(m_kind);
    const int64_t length = m_file.GetLength();
    if (length < 0)
        return Fail(_("File read/write error"));
    start = std::clamp<int64_t>(start, m_doc.GetBOMSize(), length);
    end = std::clamp<int64_t>(end, start, length);
    m_file.AlignToCharBoundary(&start, false);
    m_limit = end;
    m_winStart = m_readPos = start;
    m_result.newEnd = end;
    if (m_options.follow >= 0 && m_options.follow < start)
        m_result.mappedOffset = m_options.follow;
    if (start >= end)
        return true;
    m_prevUnit = start > m_doc.GetBOMSize() ? ReadUnitBefore(start) : kNoUnit;
    m_pendingCR = m_prevUnit == '\r';
    m_line = std::max<int64_t>(0, m_doc.GetLineOfOffset(start)) - (m_pendingCR ? 1 : 0);

    const int64_t caret = m_options.caret >= 0 ? m_options.caret : start;
    m_doc.BatchChanges(m_view, caret, true, -1, 0, 0);

    bool more = true;
    while (!m_failed) {
        if (!Refill(more))
            break;
        const size_t available = m_units - m_pos;
        const bool atEnd = m_eof && m_covered == m_raw.size();
        if (available == 0) {
            if (atEnd)
                break;
            more = true;
            continue;
        }
        const bool mustConsume = atEnd || available >= m_options.maxWindow;
        m_callStart = m_pos;
        const bool ok = conversion.Convert(m_wide.data() + m_pos, available, m_line + (m_pendingCR ? 1 : 0), atEnd,
                                           mustConsume, *this);
        if (m_failed)
            break;
        if (!ok) {
            m_result.stopped = true;
            break;
        }
        if (m_pos == m_callStart) {
            if (mustConsume) {
                // Every pass advances: what the rules would not take stays as it is.
                Keep(available);
            } else {
                more = true;
                continue;
            }
        }
        more = false;
        if (atEnd && m_pos == m_units)
            break;
    }

    // A read failure ends the run like the range's end: what was converted
    // before it stays (and is reported). A failed spill write or record
    // leaves the file as it was.
    if (!m_failed)
        FlushPending();
    if (m_failed || m_firstChange < 0) {
        m_doc.DiscardBatch(false);
        m_result.failed = m_failed || m_readFailed;
        if (m_options.follow >= start && m_result.mappedOffset < 0)
            m_result.mappedOffset = m_options.follow;
        return !m_result.failed;
    }
    const int64_t lastEnd = m_copyFrom;
    bool touched = false;
    if (!m_spill.Flush() || !m_file.MoveTail(m_firstChange, lastEnd, m_spill.Size(), true, &touched) ||
        !m_spill.CopyTo(m_file, m_firstChange)) {
        m_result.failed = true;
        m_result.fileTouched = touched;
        if (m_result.error.empty())
            m_result.error = _("File read/write error");
        // Once bytes moved the history no longer describes the file.
        m_doc.DiscardBatch(touched);
        ZV_LOG_ALWAYS << "Rewrite of " << m_file.GetPath() << " failed while writing" << std::endl;
        return false;
    }
    m_result.fileTouched = true;
    m_doc.BatchChanges(m_view, caret, false, -1, 0, m_options.batchFlags);
    m_result.byteDelta = m_delta;
    m_result.newEnd = end + m_delta;
    if (m_options.follow >= start && m_result.mappedOffset < 0)
        m_result.mappedOffset = m_options.follow + m_delta;
    m_result.failed = m_readFailed;
    return !m_readFailed;
}

} // namespace

bool zvDocument::RewriteRange(zvView* view, int64_t start, int64_t end, zvTextConversion& conversion,
                              const zvRewriteOptions& options, zvRewriteResult& result)
{
    result = zvRewriteResult();
    bool ok = false;
    bool large = false;
    try {
        RewriteRun run(*this, m_file, view, options, result);
        ok = run.Run(start, end, conversion);
        large = end - start >= (int64_t(64) << 20);
    } catch (const std::exception& e) {
        // Out of memory for a window or a record: nothing was written.
        ZV_LOG_ALWAYS << "zvTextRewrite: " << e.what() << std::endl;
        DiscardBatch(false);
        result.failed = true;
        if (result.error.empty())
            result.error = _("Not enough memory");
        ok = false;
    }
    // Megabyte windows and buffers go back to the system after a large run.
    if (large)
        ::malloc_trim(0);
    return ok;
}

bool zvView::RewriteRangeForPane(int pane, int64_t start, int64_t end, zvTextConversion& conversion,
                                 const zvRewriteOptions& options, zvRewriteResult& result)
{
    result = zvRewriteResult();
    zvDocument* doc = GetZvDocument();
    if (!doc || doc->IsReadOnly() || GetPaneData(pane).hexMode) {
        result.failed = true;
        return false;
    }
    // The file must hold every pane's text before it is read.
    if (!doc->WritePendingPaneEdits()) {
        result.failed = true;
        result.error = _("File read/write error");
        return false;
    }
    if (start > end)
        std::swap(start, end);
    const viewData& data = GetPaneData(pane);
    const int64_t top = data.textCtrl ? GetFirstVisibleOffsetForPane(pane) : data.segmentStart;
    const int64_t segmentStart = data.segmentStart;
    const int64_t segmentChars = std::max<int64_t>(data.segmentEnd - data.segmentStart, data.segmentLength);
    const int64_t line = std::max<int64_t>(0, doc->GetLineOfOffset(start));
    const int64_t oldEnd = end;
    const bool ok = doc->RewriteRange(this, start, end, conversion, options, result);
    if (result.changes == 0 || !result.fileTouched)
        return ok && result.changes > 0;

    // Line starts inside the range moved by different amounts: the samples
    // behind its start are dropped and found again from there.
    if (result.lineDelta != 0) {
        doc->ShiftLineIndex(start, result.byteDelta, line, result.lineDelta);
    } else {
        doc->ShiftLineIndex(start, result.byteDelta, line, 1);
        doc->ShiftLineIndex(start, 0, line, -1);
    }
    doc->Modify(true);
    auto follow = [&](int64_t offset) {
        if (offset <= start)
            return offset;
        return offset >= oldEnd ? offset + result.byteDelta : std::min(offset, oldEnd + result.byteDelta);
    };
    int64_t newSegment = follow(segmentStart);
    if (newSegment != segmentStart)
        newSegment = std::max<int64_t>(0, doc->GetOffsetOfLine(std::max<int64_t>(0, doc->GetLineOfOffset(newSegment))));
    LoadSegmentForPane(pane, newSegment, segmentChars);
    const int64_t newTop = follow(top);
    ScrollToPositionForPane(pane, std::max<int64_t>(0, doc->GetOffsetOfLine(std::max<int64_t>(0, doc->GetLineOfOffset(newTop)))), 0);
    doc->AdjustOtherPanes(this, pane, start, oldEnd, result.byteDelta, result.lineDelta);
    return ok;
}
