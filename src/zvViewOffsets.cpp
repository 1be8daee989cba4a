// Offsets, character indices and loaded segments of the view's panes.
//
// A pane's control holds UTF-32 characters; the rest of the program speaks of
// byte offsets into the working file. Fixed-width encodings convert by one
// multiplication; variable-width ones (UTF-8, UTF-16 with its surrogate
// pairs, multi-byte code pages) through one offset map per loaded segment.
#include "zvView.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <limits>

#include "common/Log.h"
#include "util/zvCodePages.h"
#include "util/zvConverter.h"
#include "zvDoc.h"
#include "zvTextCtrl.h"

namespace {

constexpr int32_t kUtf8 = 4;
constexpr int32_t kUtf16LE = 5;
constexpr int32_t kUtf16BE = 6;

bool IsScalar(uint32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

int64_t LoadedLength(zvTextCtrl* ctrl)
{
    wxMutexLocker lock(textCtrlMutex());
    return ctrl->m_textLength;
}

} // namespace

// ---- the offset map ---------------------------------------------------------------------

bool zvSegmentOffsets::Assign(std::vector<int32_t>&& starts, int64_t byteCount)
{
    Clear();
    if (byteCount < 0 || byteCount > std::numeric_limits<int32_t>::max())
        return false;
    m_offsets = std::move(starts);
    int32_t previous = 0;
    for (int32_t& o : m_offsets) {
        // A character without a source byte of its own starts where the one
        // before it does; the map must rise.
        if (o < previous)
            o = previous;
        if (o > byteCount) {
            m_offsets.clear();
            return false;
        }
        previous = o;
    }
    try {
        m_offsets.push_back(int32_t(byteCount));
    } catch (const std::exception& e) {
        LogStream("zvViewOffsets", __LINE__, true) << e.what();
        m_offsets.clear();
        return false;
    }
    m_valid = true;
    return true;
}

bool zvSegmentOffsets::BuildByEncoding(int32_t encoding, const wchar_t* text, int64_t n)
{
    Clear();
    if (n < 0)
        return false;
    const int64_t limit = std::numeric_limits<int32_t>::max();
    try {
        m_offsets.resize(size_t(n) + 1);
        int64_t total = 0;
        if (encoding == kUtf8 || encoding == kUtf16LE || encoding == kUtf16BE) {
            // The Unicode forms by their rules: no converter needed.
            const bool utf8 = encoding == kUtf8;
            for (int64_t i = 0; i < n; ++i) {
                const uint32_t c = uint32_t(text[i]);
                if (!IsScalar(c)) {
                    m_offsets.clear();
                    return false;
                }
                m_offsets[size_t(i)] = int32_t(total);
                if (utf8)
                    total += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
                else
                    total += c < 0x10000 ? 2 : 4;
                if (total > limit) {
                    m_offsets.clear();
                    return false;
                }
            }
        } else {
            std::fill(m_offsets.begin(), m_offsets.end(), -1);
            // Block by block through the converter, which keeps the shift
            // state of stateful code pages between blocks.
            const int64_t block = 65536;
            const int64_t perUnit = std::max<int32_t>(1, GetEncodingMaxCharSize(encoding));
            const size_t room = size_t(block * 2 * perUnit + 64);
            std::vector<char> bytes(room);
            std::vector<int32_t> owners(room);
            UConverter* slot = nullptr;
            ConversionState status = 0;
            bool ok = true;
            for (int64_t at = 0; ok && at < n;) {
                const int64_t count = std::min(block, n - at);
                const bool last = at + count >= n;
                int64_t consumed = 0;
                uint64_t written = 0;
                ok = WideToCodePage(status, encoding, text + at, text + at + count, bytes.data(),
                                    bytes.data() + room, &consumed, &written, owners.data(), &slot, last) &&
                     consumed == count;
                if (!ok)
                    break;
                for (uint64_t b = 0; b < written; ++b) {
                    const int32_t o = owners[b];
                    if (o >= 0 && o < count && m_offsets[size_t(at + o)] < 0)
                        m_offsets[size_t(at + o)] = int32_t(total + int64_t(b));
                }
                total += int64_t(written);
                ok = total <= limit;
                at += count;
            }
            if (slot)
                ucnv_close(slot);
            if (!ok) {
                m_offsets.clear();
                return false;
            }
            // A character that wrote no byte of its own starts where the next
            // one does.
            int32_t next = int32_t(total);
            for (int64_t i = n - 1; i >= 0; --i) {
                int32_t& o = m_offsets[size_t(i)];
                if (o < 0 || o > next)
                    o = next;
                next = o;
            }
        }
        m_offsets[size_t(n)] = int32_t(total);
    } catch (const std::exception& e) {
        LogStream("zvViewOffsets", __LINE__, true) << e.what();
        m_offsets.clear();
        return false;
    }
    m_valid = true;
    return true;
}

int64_t zvSegmentOffsets::OffsetOf(int64_t index) const
{
    if (!m_valid || index <= 0)
        return 0;
    const int64_t n = int64_t(m_offsets.size()) - 1;
    return m_offsets[size_t(std::min(index, n))];
}

int64_t zvSegmentOffsets::IndexOf(int64_t byteOffset) const
{
    if (!m_valid || byteOffset <= 0)
        return 0;
    const int64_t n = int64_t(m_offsets.size()) - 1;
    if (byteOffset >= m_offsets.back())
        return n;
    // The last character that starts at or before the byte.
    const auto it = std::upper_bound(m_offsets.begin(), m_offsets.end() - 1, byteOffset);
    return int64_t(it - m_offsets.begin()) - 1;
}

// ---- the view's conversions -------------------------------------------------------------

int64_t zvView::GetFixedCharWidth() const
{
    const zvDocument* doc = GetZvDocument();
    if (!doc)
        return 1;
    const int32_t encoding = doc->GetEncoding();
    // UTF-16 has surrogate pairs: a character takes two or four bytes.
    if (encoding == kUtf16LE || encoding == kUtf16BE)
        return 0;
    const int32_t least = GetEncodingMinCharSize(encoding);
    const int32_t most = GetEncodingMaxCharSize(encoding);
    return least == most ? std::max<int32_t>(1, least) : 0;
}

int64_t zvView::GetLoadedCharCountForPane(int pane) const
{
    const viewData& data = m_panes[pane & 1];
    if (data.hexMode)
        return data.segmentEnd - data.segmentStart;
    return data.textCtrl ? LoadedLength(data.textCtrl) : 0;
}

bool zvView::EnsureOffsetMap(int pane)
{
    viewData& data = m_panes[pane & 1];
    zvTextCtrl* ctrl = data.textCtrl;
    if (!ctrl)
        return false;
    wxMutexLocker lock(textCtrlMutex());
    if (data.charOffsets.IsValid() && !ctrl->IsModifyPending() &&
        data.charOffsets.CharCount() == ctrl->m_textLength)
        return true;
    const zvDocument* doc = GetZvDocument();
    const int32_t encoding = doc ? doc->GetEncoding() : kUtf8;
    ctrl->ClearModifyPending();
    if (!data.charOffsets.BuildByEncoding(encoding, ctrl->m_text.data(), ctrl->m_textLength)) {
        LogStream("zvViewOffsets", __LINE__, true) << "the offset map of a pane cannot be built";
        return false;
    }
    return true;
}

int64_t zvView::CharIndexToOffsetForPane(int pane, int64_t index)
{
    viewData& data = m_panes[pane & 1];
    const int64_t n = GetLoadedCharCountForPane(pane);
    if (index <= 0 || n <= 0)
        return data.segmentStart;
    if (data.hexMode)
        return data.segmentStart + index;
    const bool modified = data.textCtrl && data.textCtrl->IsModified();
    if (index >= n && !modified)
        return data.segmentEnd;
    index = std::min(index, n);
    if (const int64_t width = GetFixedCharWidth())
        return data.segmentStart + index * width;
    if (!EnsureOffsetMap(pane))
        return -1;
    return data.segmentStart + data.charOffsets.OffsetOf(index);
}

int64_t zvView::LoadedEndOffset(int pane)
{
    const viewData& data = m_panes[pane & 1];
    if (!data.textCtrl && !data.hexMode)
        return data.segmentEnd;
    return CharIndexToOffsetForPane(pane, std::max<int64_t>(GetLoadedCharCountForPane(pane), 0));
}

int64_t zvView::OffsetToCharIndexForPane(int pane, int64_t offset)
{
    viewData& data = m_panes[pane & 1];
    if (offset <= data.segmentStart)
        return 0;
    const int64_t n = GetLoadedCharCountForPane(pane);
    const int64_t end = LoadedEndOffset(pane);
    if (end < 0)
        return -1;
    if (offset >= end)
        return n;
    if (data.hexMode)
        return offset - data.segmentStart;
    if (const int64_t width = GetFixedCharWidth())
        return (offset - data.segmentStart) / width;
    if (!EnsureOffsetMap(pane))
        return -1;
    return std::min(n, data.charOffsets.IndexOf(offset - data.segmentStart));
}

int64_t zvView::GetDocumentLengthForPane(int pane)
{
    zvDocument* doc = GetZvDocument();
    if (!doc)
        return -1;
    const int64_t length = doc->GetFileLength();
    if (length < 0)
        return -1;
    const viewData& data = m_panes[pane & 1];
    if (data.hexMode)
        return length;
    const int64_t end = LoadedEndOffset(pane);
    if (end < 0)
        return -1;
    return std::max<int64_t>(0, length + end - data.segmentEnd);
}

int64_t zvView::GetSegmentLastLineForPane(int pane) const
{
    const viewData& data = m_panes[pane & 1];
    zvTextCtrl* ctrl = data.textCtrl;
    if (!ctrl)
        return 0;
    wxMutexLocker lock(textCtrlMutex());
    if (ctrl->m_lineCount <= 0 || ctrl->m_lines.empty())
        return data.segmentFirstLine;
    const size_t last = size_t(std::min<int64_t>(ctrl->m_lineCount, int64_t(ctrl->m_lines.size())) - 1);
    return data.segmentFirstLine + int64_t(ctrl->m_lines[last].lineNumber) - ctrl->m_firstLineNumber;
}

namespace {
// Start index of a visual line, clamped to the lines in use.
int64_t VisibleLineStart(zvTextCtrl* ctrl, int64_t line)
{
    wxMutexLocker lock(textCtrlMutex());
    line = std::clamp<int64_t>(line, 0, std::max<int64_t>(0, ctrl->m_lineCount - 1));
    return line < int64_t(ctrl->m_lines.size()) ? int64_t(ctrl->m_lines[size_t(line)].start) : 0;
}
}  // namespace

int64_t zvView::GetFirstVisibleOffsetForPane(int pane)
{
    zvTextCtrl* ctrl = m_panes[pane & 1].textCtrl;
    if (!ctrl)
        return m_panes[pane & 1].segmentStart;
    if (m_panes[pane & 1].hexMode)
        return CharIndexToOffsetForPane(pane, ctrl->HexPositionToByte(VisibleLineStart(ctrl, ctrl->GetRenderer().m_topLine), false));
    return CharIndexToOffsetForPane(pane, VisibleLineStart(ctrl, ctrl->GetRenderer().m_topLine));
}

int64_t zvView::GetLastVisibleOffsetForPane(int pane)
{
    zvTextCtrl* ctrl = m_panes[pane & 1].textCtrl;
    if (!ctrl)
        return m_panes[pane & 1].segmentStart;
    if (m_panes[pane & 1].hexMode)
        return CharIndexToOffsetForPane(pane, ctrl->HexPositionToByte(VisibleLineStart(ctrl, ctrl->GetRenderer().m_bottomLine), false));
    return CharIndexToOffsetForPane(pane, VisibleLineStart(ctrl, ctrl->GetRenderer().m_bottomLine));
}

bool zvView::IsWholeFileLoadedForPane(int pane)
{
    zvDocument* doc = GetZvDocument();
    if (!doc)
        return false;
    return GetSegmentByteLengthForPane(pane) >= doc->GetFileLength() - doc->GetBOMSize();
}

bool zvView::IsOffsetInLoadedTextForPane(int pane, int64_t offset)
{
    if (offset < m_panes[pane & 1].segmentStart)
        return false;
    const int64_t end = LoadedEndOffset(pane);
    return end >= 0 && offset <= end;
}

bool zvView::IsRangeInLoadedTextForPane(int pane, int64_t from, int64_t to)
{
    if (std::min(from, to) < m_panes[pane & 1].segmentStart)
        return false;
    const int64_t end = LoadedEndOffset(pane);
    return end >= 0 && std::max(from, to) <= end;
}

bool zvView::IsCaretInLoadedTextForPane(int pane)
{
    return IsOffsetInLoadedTextForPane(pane, m_panes[pane & 1].caretPos);
}

bool zvView::UpdateCaretInTextFlagForPane(int pane)
{
    // The control keeps no flag of its own for this yet: the answer is the
    // whole of it.
    if (!m_panes[pane & 1].textCtrl)
        return false;
    return IsCaretInLoadedTextForPane(pane);
}

bool zvView::IsSelectionInLoadedText(int caret)
{
    return IsOffsetInLoadedText(GetSelectionStart(caret)) && IsOffsetInLoadedText(GetSelectionEnd(caret));
}

int64_t zvView::GetIndexedLineOfOffsetForPane(int pane, int64_t offset)
{
    if (IsWholeFileLoadedForPane(pane))
        return -1;
    zvDocument* doc = GetZvDocument();
    return doc ? doc->GetLineOfOffset(offset) : -1;
}

bool zvView::ReplaceInLoadedTextForPane(int pane, const wchar_t* text, int64_t count, int64_t from, int64_t to,
                                        bool flag)
{
    viewData& data = m_panes[pane & 1];
    if (data.hexMode || !data.textCtrl || !IsRangeInLoadedTextForPane(pane, from, to))
        return false;
    const int64_t first = OffsetToCharIndexForPane(pane, std::min(from, to));
    const int64_t last = OffsetToCharIndexForPane(pane, std::max(from, to));
    if (first < 0 || last < 0)
        return false;
    data.textCtrl->InsertText(text, count, first, last, flag, false);
    return true;
}

bool zvView::GrowSegmentForLanguageForPane(int pane)
{
    zvDocument* doc = GetZvDocument();
    if (!doc || !doc->HasValidLanguage())
        return false;
    const int64_t length = doc->GetFileLength();
    if (length <= 0)
        return false;
    viewData& data = m_panes[pane & 1];
    const int64_t d = std::min<int64_t>(length, 1000000);
    data.segmentLength = std::max(data.segmentLength, d) & ~int64_t(1);
    int64_t g = std::max(data.segmentLength + data.segmentLength / 4, d) / 2 + 3000;
    g = std::max(g, data.segmentGrowLimit);
    data.segmentGrowLimit = std::min<int64_t>(g, 1440000) & ~int64_t(1);
    return true;
}

void zvView::UpdateVerticalScrollbarForPane(int pane)
{
    viewData& data = m_panes[pane & 1];
    zvTextCtrl* ctrl = data.textCtrl;
    if (!ctrl || !ctrl->HasScrollbar(wxVERTICAL))
        return;
    const int64_t length = GetDocumentLengthForPane(pane);
    if (length == 0) {
        data.scrollThumb = 999;
        ctrl->SetScrollbar(wxVERTICAL, 0, int(data.scrollThumb), 1000, true);
        return;
    }
    int64_t a = 0;
    int64_t b = 1;
    int64_t v = 1;
    int64_t i = 0;
    {
        wxMutexLocker lock(textCtrlMutex());
        const zvTextRenderer& renderer = ctrl->GetRenderer();
        b = std::max<int64_t>(1, ctrl->m_lineCount);
        a = std::clamp<int64_t>(renderer.m_topLine, 0, b - 1);
        v = std::max<int64_t>(1, renderer.m_visibleRows);
        if (a < int64_t(ctrl->m_lines.size()))
            i = ctrl->m_lines[size_t(a)].start;
    }
    const int64_t n = GetLoadedCharCountForPane(pane);
    double first = 0;
    double last = 0;
    double total = 1;
    zvDocument* doc = GetZvDocument();
    const LineIndex* index = doc ? doc->GetLineIndex() : nullptr;
    if (IsWholeFileLoadedForPane(pane)) {
        first = double(a);
        last = double(a + v - 1);
        total = double(b);
    } else if (!data.hexMode && index && !data.wordWrap) {
        first = double(data.segmentFirstLine + a);
        last = first + double(v - 1);
        total = double(index->lineCount);
    } else {
        const int64_t perLine =
            data.hexMode ? m_hexColumns : std::max<int64_t>(1, n / std::max<int64_t>(v / 2 + b, 1));
        first = double(CharIndexToOffsetForPane(pane, i));
        last = double(CharIndexToOffsetForPane(pane, i + perLine * v / 2));
        total = double(length);
    }
    const double span = last - first + total;
    int64_t position = span > 0 ? int64_t(first / span * 1000) : 0;
    const int64_t end = span > 0 ? int64_t(last / span * 1000) : 0;
    data.scrollThumb = end - position > 2 ? end - position : 2;
    if (v > a) {
        if (position <= 0 && a > 0)
            position = 1;
    } else if (position < 2) {
        position = 2;
    }
    if (b - a <= 1)
        position = 1000;
    else
        position = std::min<int64_t>(position, 996);
    ctrl->SetScrollbar(wxVERTICAL, int(position), int(data.scrollThumb), 1000, true);
}

void zvView::RefreshVerticalScrollbar()
{
    viewData& data = GetActivePaneData();
    if (!data.textCtrl || !data.textCtrl->HasScrollbar(wxVERTICAL))
        return;
    data.textCtrl->SetScrollbar(wxVERTICAL, data.textCtrl->GetScrollPos(wxVERTICAL), int(data.scrollThumb), 1000,
                                true);
}
