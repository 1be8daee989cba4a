// The control's text buffer and its whole-range edits: growing the buffer,
// repaint requests, the painted highlight ranges, line numbers and bookmark
// marks, reading text out (selection, ranges, lines, paragraphs, outdent),
// encoding the loaded text with its offset map, and replacing, inserting and
// loading text.
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "Generated/zvConfig.h"
#include "common/Log.h"
#include "util/zvCodePages.h"
#include "util/zvConverter.h"
#include "zvLangSyntax.h"
#include "zvTextCtrl.h"
#include "zvTextEditSupport.h"

// ---- settings and reports shared by the editing units -------------------------------------

namespace zvtextedit {
namespace {

// Removes `removed` characters at start, then inserts text there; the buffer
// already holds room for the result and stays 0-terminated.
void SpliceLoadedText(wchar_t* t, int64_t& textLength, int64_t start, int64_t removed, const wchar_t* text,
                      int64_t length)
{
    if (removed > 0) {
        std::memmove(t + start, t + start + removed, static_cast<size_t>(textLength - start - removed) * sizeof(wchar_t));
        textLength -= removed;
        t[textLength] = 0;
    }
    if (length > 0) {
        std::memmove(t + start + length, t + start, static_cast<size_t>(textLength - start) * sizeof(wchar_t));
        std::memcpy(t + start, text, static_cast<size_t>(length) * sizeof(wchar_t));
        textLength += length;
        t[textLength] = 0;
    }
}
MessageShower g_shower = nullptr;
int64_t g_bufferLimit = -1;

} // namespace

int64_t MaxVisualLineLength()
{
    return zvTextCtrl::EditorSettings().maxVisualLineLength;
}

wchar_t PageBreakChar()
{
    return zvTextCtrl::EditorSettings().pageBreakChar;
}

bool AllowLowAscii()
{
    zvConfig* config = zvConfig::Get();
    return config && config->m_AllowLowAscii;
}

MessageShower SetMessageShower(MessageShower shower)
{
    MessageShower previous = g_shower;
    g_shower = shower;
    return previous;
}

void ShowMessage(const wxString& message, long style, wxWindow* parent)
{
    if (g_shower) {
        g_shower(message, style);
        return;
    }
    wxMessageBox(message, "Zavrine", style, parent);
}

void ReportNoMemory(const char* file, int line, const char* what, wxWindow* parent)
{
    LogStream(file, line, true) << what << std::endl;
    ShowMessage(_("Cannot allocate memory for text expansion"), wxOK | wxICON_ERROR, parent);
}

void SetTextBufferLimit(int64_t chars)
{
    g_bufferLimit = chars;
}

int64_t TextBufferLimit()
{
    return g_bufferLimit;
}

} // namespace zvtextedit

using zvtextedit::MaxVisualLineLength;
using zvtextedit::PageBreakChar;

// ---- small helpers of the editing units ----------------------------------------------------

Caret& zvTextCtrl::EditCaret(int caret)
{
    if (m_carets.empty())
        m_carets.emplace_back();
    if (caret < 0 || static_cast<size_t>(caret) >= m_carets.size())
        caret = 0;
    return m_carets[static_cast<size_t>(caret)];
}

int zvTextCtrl::EditCaretNumber(int caret) const
{
    if (caret < 0 || static_cast<size_t>(caret) >= m_carets.size())
        return 0;
    return caret;
}

bool zvTextCtrl::EditHasSelection(const Caret& c) const
{
    return c.selStart >= 0 && c.selStart < c.selEnd && c.selEnd <= m_textLength;
}

int64_t zvTextCtrl::EditLinesInTable() const
{
    return std::min<int64_t>(std::max<int64_t>(m_lineCount, 1), static_cast<int64_t>(m_lines.size()));
}

int64_t zvTextCtrl::EditTerminatorBefore(int64_t line) const
{
    if (line < 0 || line >= static_cast<int64_t>(m_lines.size()))
        return 0;
    const VisualLine& record = m_lines[static_cast<size_t>(line)];
    return std::max<int64_t>(record.precedingTerminator, record.isLineStart);
}

int64_t zvTextCtrl::EditLineStart(int64_t line) const
{
    if (line < 0 || m_lines.empty())
        return 0;
    if (line >= EditLinesInTable())
        return m_textLength;
    return std::min<int64_t>(m_lines[static_cast<size_t>(line)].start, m_textLength);
}

int64_t zvTextCtrl::EditLineEnd(int64_t line) const
{
    const int64_t count = EditLinesInTable();
    if (line + 1 >= count)
        return m_textLength;
    const int64_t end = EditLineStart(line + 1) - EditTerminatorBefore(line + 1);
    return std::max(EditLineStart(line), end);
}

int64_t zvTextCtrl::EditLogicalFirst(int64_t line) const
{
    const int64_t count = EditLinesInTable();
    if (line >= count)
        line = count - 1;
    while (line > 0 && m_lines[static_cast<size_t>(line)].continuation)
        --line;
    return std::max<int64_t>(line, 0);
}

int64_t zvTextCtrl::EditLogicalEnd(int64_t line, int64_t* nextLogical) const
{
    const int64_t count = EditLinesInTable();
    int64_t next = line + 1;
    while (next < count && m_lines[static_cast<size_t>(next)].continuation)
        ++next;
    if (nextLogical)
        *nextLogical = next;
    return EditLineEnd(next - 1);
}

int64_t zvTextCtrl::EditLineOf(int64_t index) const { return LayoutLineOfIndex(index); }

bool zvTextCtrl::EditIsTrigger(wchar_t ch, int32_t language) const
{
    if (!zvLangSyntax::IsValidLanguage(language))
        return false;
    const wchar_t* chars = zvLangSyntax::GetCommentStartChars(language);
    const int64_t count = zvLangSyntax::GetCommentStartCharCount(language);
    for (int64_t i = 0; chars && i < count; ++i) {
        if (chars[i] == ch)
            return true;
    }
    return false;
}

bool zvTextCtrl::EditHasTrigger(const wchar_t* text, int64_t count, int32_t language) const
{
    if (!text || count <= 0 || !zvLangSyntax::IsValidLanguage(language))
        return false;
    const wchar_t* chars = zvLangSyntax::GetCommentStartChars(language);
    const int64_t n = zvLangSyntax::GetCommentStartCharCount(language);
    if (!chars || n <= 0)
        return false;
    for (int64_t i = 0; i < count; ++i) {
        if (std::find(chars, chars + n, text[i]) != chars + n)
            return true;
    }
    return false;
}

int32_t zvTextCtrl::EditLanguageAtLine(int64_t line) const
{
    if (line >= 0 && line < EditLinesInTable()) {
        const int32_t language = m_lines[static_cast<size_t>(line)].state.language;
        if (zvLangSyntax::IsValidLanguage(language))
            return language;
    }
    return m_language;
}

bool zvTextCtrl::EditHasLineBreak(const wchar_t* text, int64_t count) const
{
    if (!text || count <= 0)
        return false;
    const wchar_t breakChar = m_showPageBreaks ? PageBreakChar() : 0;
    for (int64_t i = 0; i < count; ++i) {
        if (text[i] == static_cast<wchar_t>(m_terminatorChar) || (breakChar && text[i] == breakChar))
            return true;
    }
    return false;
}

bool zvTextCtrl::EditTouchesCrLf(int64_t pos, int64_t count) const
{
    // A CR and an LF that an edit brings together, or separates, change a
    // terminator's length: only the full layout follows that.
    if (m_terminatorChar != 10)
        return false;
    const wchar_t* t = m_text.data();
    const int64_t after = pos + std::max<int64_t>(count, 0);
    const bool crBefore = pos > 0 && pos - 1 < m_textLength && t[pos - 1] == 13;
    const bool lfAfter = after < m_textLength && t[after] == 10;
    if (crBefore && lfAfter)
        return true;
    if (count > 0) {
        if (crBefore && t[pos] == 10)
            return true;
        if (lfAfter && t[after - 1] == 13)
            return true;
    }
    return false;
}

bool zvTextCtrl::EditGrowBuffer(int64_t size)
{
    if (size <= static_cast<int64_t>(m_text.size()))
        return true;
    try {
        const int64_t limit = zvtextedit::TextBufferLimit();
        if (limit >= 0 && size > limit)
            throw std::bad_alloc();
        m_text.resize(static_cast<size_t>(size), 0);
        return true;
    } catch (const std::exception& e) {
        zvtextedit::ReportNoMemory(__FILE__, __LINE__, e.what(), this);
        return false;
    }
}

void zvTextCtrl::EditClampCarets()
{
    const int32_t length = static_cast<int32_t>(std::min<int64_t>(m_textLength, INT32_MAX));
    for (Caret& c : m_carets) {
        c.index = std::clamp(c.index, 0, length);
        c.anchor = std::clamp(c.anchor, 0, length);
        c.selStart = std::clamp(c.selStart, 0, length);
        c.selEnd = std::clamp(c.selEnd, 0, length);
    }
}

void zvTextCtrl::EditRaiseLongestLine(const Caret& c)
{
    if (c.lineLength > m_longestLine) {
        m_longestLine = c.lineLength;
        LinkUpdateHorizontalScrollbar();
    }
}

void zvTextCtrl::EditRefreshHover()
{
    if (!GetHandle())
        return;
    LinkUpdateHover();
}

// ---- repaint requests ----------------------------------------------------------------------

void zvTextCtrl::FlushRepaint()
{
    RepaintRenderers(false, false);
    m_pendingRepaint = 0;
}

void zvTextCtrl::RequestRepaint(uint8_t flags)
{
    m_pendingRepaint |= flags;
    if (!m_updateHold)
        FlushRepaint();
}

void zvTextCtrl::RefreshGutters()
{
    if (m_pendingRepaint) {
        if (!m_updateHold)
            FlushRepaint();
        return;
    }
    if (m_renderer.m_gutterWindow)
        m_renderer.m_gutterWindow->Refresh(false);
    if (m_mapShown && m_mapRenderer.m_gutterWindow)
        m_mapRenderer.m_gutterWindow->Refresh(false);
}

bool zvTextCtrl::ShiftLineNumbers(int64_t delta)
{
    {
        wxMutexLocker lock(textCtrlMutex());
        // every line in use and the record after the last
        const size_t count = std::min(m_lines.size(), static_cast<size_t>(EditLinesInTable()) + 1);
        for (size_t i = 0; i < count; ++i)
            m_lines[i].lineNumber = static_cast<uint32_t>(static_cast<int64_t>(m_lines[i].lineNumber) + delta);
        m_firstLineNumber += delta;
    }
    RefreshGutters();
    return true;
}

bool zvTextCtrl::ClearLineBookmarks(bool refresh)
{
    {
        wxMutexLocker lock(textCtrlMutex());
        for (VisualLine& line : m_lines)
            line.bookmark = false;
    }
    if (refresh)
        RefreshGutters();
    return true;
}

void zvTextCtrl::SetHexTextSide(bool textSide)
{
    m_hexTextSide = textSide;
    if (!m_updateHold)
        FlushRepaint();
}

// ---- painted highlight ranges (kept sorted by end) ------------------------------------------

bool zvTextCtrl::ClearPaintedRanges()
{
    if (!m_paintedRanges.empty()) {
        m_paintedRanges.clear();
        RequestRepaint(1);
    }
    return true;
}

bool zvTextCtrl::RemovePaintedRangesIn(int64_t start, int64_t end)
{
    const auto overlaps = [start, end](const TextRange& r) {
        return (r.end > start && r.end <= end) || (r.start >= start && r.start < end);
    };
    const auto first = std::remove_if(m_paintedRanges.begin(), m_paintedRanges.end(), overlaps);
    if (first == m_paintedRanges.end())
        return false;
    m_paintedRanges.erase(first, m_paintedRanges.end());
    RequestRepaint(1);
    return true;
}

bool zvTextCtrl::AddPaintedRange(int64_t start, int64_t end)
{
    if (start >= end)
        return true;
    if (!m_paintedRanges.empty() && m_paintedRanges.back().end >= start) {
        RemovePaintedRangesIn(start, end);
        const auto at = std::lower_bound(m_paintedRanges.begin(), m_paintedRanges.end(), start,
                                         [](const TextRange& r, int64_t value) { return r.end < value; });
        m_paintedRanges.insert(at, TextRange{start, end});
    } else {
        m_paintedRanges.push_back(TextRange{start, end});
    }
    return true;
}

// ---- reading lines for the folding worker ----------------------------------------------------

bool zvTextCtrl::AppendLogicalLineText(std::vector<wchar_t>& out, int64_t& line, int64_t from, int64_t limit)
{
    wxMutexLocker lock(textCtrlMutex());
    const int64_t count = EditLinesInTable();
    if (m_lines.empty() || m_textLength <= 0 || line < 0 || line >= count)
        return false;
    int64_t next = 0;
    const int64_t start = EditLineStart(line);
    const int64_t end = EditLogicalEnd(line, &next);
    const int64_t begin = std::max(start, from);
    const int64_t room = std::max<int64_t>(0, limit - static_cast<int64_t>(out.size()));
    const int64_t n = std::min(std::max<int64_t>(0, end - begin), room);
    if (n > 0)
        out.insert(out.end(), m_text.begin() + begin, m_text.begin() + begin + n);
    line = next;
    return line < count;
}

// ---- the text buffer -------------------------------------------------------------------------

int64_t zvTextCtrl::ResizeTextBuffer(int64_t size)
{
    wxMutexLocker lock(textCtrlMutex());
    if (size < 1)
        size = 1;
    if (size > static_cast<int64_t>(m_text.size())) {
        if (!EditGrowBuffer(size))
            return -1;
    } else {
        m_text.resize(static_cast<size_t>(size));
        // the text never runs past its buffer: a shrink below it cuts it
        if (m_textLength >= size) {
            m_textLength = size - 1;
            EditClampCarets();
        }
        m_text[static_cast<size_t>(m_textLength)] = 0;
    }
    return static_cast<int64_t>(m_text.size());
}

int64_t zvTextCtrl::ReserveText(int64_t extra, wchar_t** buffer)
{
    wxMutexLocker lock(textCtrlMutex());
    const int64_t size = static_cast<int64_t>(m_text.size());
    if (m_textLength + extra >= size) {
        const int64_t wanted = std::max(size + MaxVisualLineLength(), m_textLength + extra + 4);
        if (!EditGrowBuffer(wanted))
            return -1;
    }
    if (buffer)
        *buffer = m_text.data();
    return static_cast<int64_t>(m_text.size());
}

// ---- encoding the loaded text ----------------------------------------------------------------

bool zvTextCtrl::EncodeLoadedText(int64_t count, int32_t codePage, std::vector<char>& bytes,
                                  std::vector<int32_t>& offsets)
{
    wxMutexLocker lock(textCtrlMutex());
    count = std::min(count, m_textLength);
    bytes.clear();
    offsets.clear();
    if (count <= 0)
        return true;

    // a character beyond the basic plane is two UTF-16 units to the converter
    const int64_t perChar = std::max<int64_t>(4, 2 * static_cast<int64_t>(GetEncodingMaxCharSize(codePage)));
    constexpr int64_t kChunk = 51200;
    std::vector<char> block;
    std::vector<int32_t> byteOwner;
    try {
        offsets.reserve(static_cast<size_t>(count) + 1);
        bytes.reserve(static_cast<size_t>(count));
        block.resize(static_cast<size_t>(kChunk * perChar));
        byteOwner.resize(block.size());
    } catch (const std::exception& e) {
        LogStream(__FILE__, __LINE__, true) << "zvTextCtrl: " << e.what() << std::endl;
        bytes.clear();
        offsets.clear();
        throw;
    }

    ConversionState status;
    ResetConversionState(status);
    UConverter* converter = nullptr;
    bool ok = true;
    int64_t done = 0;
    try {
        while (done < count) {
            const int64_t n = std::min(kChunk, count - done);
            const bool last = done + n >= count;
            int64_t consumed = 0;
            uint64_t written = 0;
            if (!WideToCodePage(status, codePage, m_text.data() + done, m_text.data() + done + n, block.data(),
                                block.data() + block.size(), &consumed, &written, byteOwner.data(), &converter,
                                last) ||
                consumed <= 0) {
                ok = false;
                break;
            }
            // the first byte of each character; a character that gave no
            // byte starts where the next one does
            const int64_t base = static_cast<int64_t>(bytes.size());
            int64_t nextChar = done;
            for (uint64_t j = 0; j < written; ++j) {
                const int32_t owner = byteOwner[j];
                if (owner < 0)
                    continue;
                const int64_t c = done + owner;
                while (nextChar <= c && nextChar < done + consumed) {
                    offsets.push_back(static_cast<int32_t>(base + static_cast<int64_t>(j)));
                    ++nextChar;
                }
            }
            bytes.insert(bytes.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(written));
            while (nextChar < done + consumed) {
                offsets.push_back(static_cast<int32_t>(bytes.size()));
                ++nextChar;
            }
            done += consumed;
        }
    } catch (const std::exception& e) {
        LogStream(__FILE__, __LINE__, true) << "zvTextCtrl: " << e.what() << std::endl;
        if (converter)
            ucnv_close(converter);
        ReleaseConversionState(status);
        bytes.clear();
        offsets.clear();
        throw;
    }
    if (converter)
        ucnv_close(converter);
    ReleaseConversionState(status);
    if (!ok || static_cast<int64_t>(offsets.size()) != count) {
        bytes.clear();
        offsets.clear();
        return false;
    }
    offsets.push_back(static_cast<int32_t>(bytes.size()));
    return true;
}

// ---- text extraction -------------------------------------------------------------------------

int64_t zvTextCtrl::GetSelectedText(std::vector<wchar_t>& out, int caret)
{
    wxMutexLocker lock(textCtrlMutex());
    const Caret& c = EditCaret(caret);
    if (!EditHasSelection(c))
        return 0;
    try {
        out.assign(m_text.begin() + c.selStart, m_text.begin() + c.selEnd);
        out.push_back(0);
    } catch (const std::exception& e) {
        LogStream("zvTextCtrl", 13178, true) << e.what() << std::endl;
        return 0;
    }
    return c.selEnd - c.selStart;
}

int64_t zvTextCtrl::CopyText(std::vector<wchar_t>& out)
{
    wxMutexLocker lock(textCtrlMutex());
    try {
        out.assign(m_text.begin(), m_text.begin() + m_textLength);
    } catch (const std::exception& e) {
        LogStream("zvTextCtrl", 16234, true) << e.what() << std::endl;
        throw;
    }
    return m_textLength;
}

int64_t zvTextCtrl::CopyTextRange(std::vector<wchar_t>& out, int64_t from, int64_t to)
{
    wxMutexLocker lock(textCtrlMutex());
    from = std::clamp<int64_t>(from, 0, m_textLength);
    to = std::clamp<int64_t>(to, 0, m_textLength);
    if (to <= from) {
        out.clear();
        return 0;
    }
    try {
        out.assign(m_text.begin() + from, m_text.begin() + to);
    } catch (const std::exception& e) {
        LogStream("zvTextCtrl", 16257, true) << e.what() << std::endl;
        throw;
    }
    return to - from;
}

std::vector<wchar_t> zvTextCtrl::GetTextCopy()
{
    wxMutexLocker lock(textCtrlMutex());
    return std::vector<wchar_t>(m_text.begin(), m_text.begin() + m_textLength);
}

int64_t zvTextCtrl::GetCaretIndentation(std::vector<wchar_t>& out, int caret)
{
    wxMutexLocker lock(textCtrlMutex());
    const Caret& c = EditCaret(caret);
    int64_t i = EditLineStart(EditLogicalFirst(c.line));
    const int64_t begin = i;
    while (i < m_textLength && (m_text[i] == L' ' || m_text[i] == L'\t'))
        ++i;
    try {
        out.assign(m_text.begin() + begin, m_text.begin() + i);
        out.push_back(0);
    } catch (const std::exception& e) {
        LogStream("zvTextCtrl", 13130, true) << e.what() << std::endl;
        return 0;
    }
    return i - begin;
}

int64_t zvTextCtrl::GetLineText(int64_t lineNumber, std::vector<wchar_t>& out)
{
    wxMutexLocker lock(textCtrlMutex());
    const int64_t count = EditLinesInTable();
    if (lineNumber < 0 || lineNumber > UINT32_MAX || count <= 0)
        return 0;
    const uint32_t wanted = static_cast<uint32_t>(lineNumber);
    // line numbers never fall along the table: the first record of the number
    const auto begin = m_lines.begin();
    const auto at = std::lower_bound(begin, begin + count, wanted,
                                     [](const VisualLine& v, uint32_t value) { return v.lineNumber < value; });
    if (at == begin + count || at->lineNumber != wanted)
        return 0;
    const int64_t line = at - begin;
    const int64_t start = EditLineStart(line);
    const int64_t end = EditLogicalEnd(line, nullptr);
    try {
        out.assign(m_text.begin() + start, m_text.begin() + std::max(start, end));
        out.push_back(0);
    } catch (const std::exception& e) {
        LogStream("zvTextCtrl", 17476, true) << e.what() << std::endl;
        return 0;
    }
    return std::max<int64_t>(0, end - start);
}

bool zvTextCtrl::EditLineIsBlank(int64_t line) const
{
    const int64_t start = EditLineStart(line);
    const int64_t end = EditLineEnd(line);
    for (int64_t i = start; i < end; ++i) {
        const wchar_t ch = m_text[static_cast<size_t>(i)];
        if (ch != L' ' && ch != L'\t' && ch != 13 && ch != 10 && ch != 12 && ch != 11)
            return false;
    }
    return true;
}

bool zvTextCtrl::GetParagraphRange(int64_t& start, int64_t& end)
{
    wxMutexLocker lock(textCtrlMutex());
    const int64_t count = EditLinesInTable();
    const Caret& c = EditCaret(0);
    int64_t first = 0;
    int64_t last = 0;
    if (EditHasSelection(c)) {
        first = EditLineOf(c.selStart);
        last = EditLineOf(c.selEnd);
    } else {
        const int64_t line = std::clamp<int64_t>(c.line, 0, count - 1);
        first = line;
        while (first > 0 && !EditLineIsBlank(first - 1))
            --first;
        last = line;
        while (last < count && !EditLineIsBlank(last))
            ++last;
    }
    start = EditLineStart(EditLogicalFirst(first));
    end = last >= count ? m_textLength : EditLineStart(EditLogicalFirst(last));
    return true;
}

int64_t zvTextCtrl::EditNextTabColumn(int64_t column) const
{
    // tab stops are widths; the last one repeats; none gives 8
    int64_t position = 0;
    for (size_t i = 0; i < m_tabStops.size(); ++i) {
        const int64_t width = m_tabStops[i] > 0 ? m_tabStops[i] : 8;
        if (position + width > column)
            return position + width;
        position += width;
        if (i + 1 == m_tabStops.size()) {
            const int64_t steps = (column - position) / width + 1;
            return position + steps * width;
        }
    }
    return (column / 8 + 1) * 8;
}

int64_t zvTextCtrl::OutdentLine(const wchar_t* reference, int64_t referenceLength, const wchar_t* line,
                                int64_t lineLength, int64_t indentWidth, std::vector<wchar_t>& out)
{
    const auto measure = [this](const wchar_t* text, int64_t length, int64_t* chars) {
        int64_t column = 0;
        int64_t i = 0;
        const int64_t limit = std::min<int64_t>(length, 499);
        for (; text && i < limit; ++i) {
            if (text[i] == L' ')
                ++column;
            else if (text[i] == L'\t')
                column = EditNextTabColumn(column);
            else
                break;
        }
        if (chars)
            *chars = i;
        return column;
    };
    int64_t j = 0;
    const int64_t n = measure(line, lineLength, &j);
    if (j == 0)
        return 0;
    const int64_t m = measure(reference, referenceLength, nullptr);
    int64_t target = n;
    if (n >= m) {
        if (indentWidth == -1) {
            // the tab stop before n
            int64_t previous = 0;
            for (int64_t stop = EditNextTabColumn(0); stop < n; stop = EditNextTabColumn(stop))
                previous = stop;
            target = previous;
        } else if (indentWidth > 0) {
            const int64_t rest = n % indentWidth;
            target = rest ? n - rest : n - indentWidth;
        } else {
            target = 0;
        }
        target = std::max<int64_t>(target, 0);
    }
    int64_t a = 0;
    int64_t column = 0;
    while (a < j && column < target) {
        column = line[a] == L'\t' ? EditNextTabColumn(column) : column + 1;
        ++a;
    }
    if (a >= j)
        return 0;
    try {
        out.assign(line, line + a);
        out.insert(out.end(), line + j, line + lineLength);
        out.push_back(0);
    } catch (const std::exception& e) {
        LogStream("zvTextCtrl", 14232, true) << e.what() << std::endl;
        return 0;
    }
    return lineLength - (j - a);
}

bool zvTextCtrl::ByteOffsetToIndex(int32_t encoding, int64_t startOffset, int64_t offset, int64_t& index)
{
    index = 0;
    if (offset == startOffset)
        return true;
    if (offset < startOffset)
        return false;
    const int32_t minSize = GetEncodingMinCharSize(encoding);
    const int32_t maxSize = GetEncodingMaxCharSize(encoding);
    // Fixed width only where every character has that width: UTF-16 has two
    // bytes per unit but four for a character beyond the basic plane.
    if (minSize == maxSize && minSize > 0 && minSize != 2) {
        const int64_t distance = offset - startOffset;
        if (distance % minSize != 0)
            return false;
        index = distance / minSize;
        return true;
    }

    constexpr int64_t kChunk = 51200;
    const int64_t perChar = std::max<int64_t>(4, 2 * static_cast<int64_t>(maxSize));
    std::vector<char> block;
    std::vector<int32_t> byteOwner;
    try {
        block.resize(static_cast<size_t>(kChunk * perChar));
        byteOwner.resize(block.size());
    } catch (const std::exception& e) {
        LogStream(__FILE__, __LINE__, true) << "zvTextCtrl: " << e.what() << std::endl;
        return false;
    }
    const wchar_t* address = nullptr;
    size_t size = 0;
    {
        wxMutexLocker lock(textCtrlMutex());
        if (m_textLength <= 0)
            return true;
        address = m_text.data();
        size = m_text.size();
    }
    ConversionState status;
    ResetConversionState(status);
    UConverter* converter = nullptr;
    int64_t done = 0;
    int64_t byteBase = startOffset;  // document offset of the chunk's first byte
    bool exact = false;
    bool finished = false;
    while (!finished) {
        wxMutexLocker lock(textCtrlMutex());
        // the GUI thread may have moved or resized the text meanwhile
        if (m_text.data() != address || m_text.size() != size || done > m_textLength)
            break;
        if (done >= m_textLength) {
            // the end of the text is a place too
            if (byteBase == offset) {
                index = m_textLength;
                exact = true;
            }
            break;
        }
        const int64_t n = std::min(kChunk, m_textLength - done);
        const bool last = done + n >= m_textLength;
        int64_t consumed = 0;
        uint64_t written = 0;
        if (!WideToCodePage(status, encoding, address + done, address + done + n, block.data(),
                            block.data() + block.size(), &consumed, &written, byteOwner.data(), &converter, last) ||
            consumed <= 0)
            break;
        int64_t previousOwner = -1;
        for (uint64_t j = 0; j < written; ++j) {
            const int32_t owner = byteOwner[j];
            if (owner < 0 || owner == previousOwner)
                continue;
            previousOwner = owner;
            const int64_t at = byteBase + static_cast<int64_t>(j);
            if (at == offset) {
                index = done + owner;
                exact = true;
                finished = true;
                break;
            }
            if (at > offset) {
                finished = true;
                break;
            }
        }
        done += consumed;
        byteBase += static_cast<int64_t>(written);
        if (!finished && byteBase > offset)
            finished = true;  // the offset fell inside the chunk's last character
    }
    if (converter)
        ucnv_close(converter);
    ReleaseConversionState(status);
    if (!exact)
        index = 0;
    return exact;
}

// ---- replacing, inserting and loading --------------------------------------------------------

bool zvTextCtrl::ReplaceText(const wchar_t* text, int64_t length, int caret, int64_t start, int64_t end, bool repaint)
{
    if (!text || length < 0)
        length = 0;
    const int caretNumber = EditCaretNumber(caret);
    wxMutexLocker lock(textCtrlMutex());
    {
        const Caret& c = EditCaret(caretNumber);
        if (start == -1 || end == -1) {
            if (EditHasSelection(c)) {
                start = c.selStart;
                end = c.selEnd;
            } else {
                start = end = c.index;
            }
        } else {
            end = std::min(end, m_textLength);
        }
    }
    if (start > end)
        std::swap(start, end);
    if (start < 0 || start > m_textLength)
        return false;
    end = std::clamp(end, start, m_textLength);
    const int64_t removed = end - start;
    const int64_t delta = length - removed;

    // the buffer must hold the result before anything changes
    if (length > 0 && ReserveText(std::max<int64_t>(delta, 0) + 100, nullptr) < 0)
        return false;

    Caret* c = &EditCaret(caretNumber);
    zvtextedit::SpliceLoadedText(m_text.data(), m_textLength, start, removed, text, length);
    if (length > 0) {
        c->selStart = c->selEnd = c->anchor = c->index = static_cast<int32_t>(start + length);
        c->preferredColumn = -1;
    } else {
        c->selStart = c->selEnd = c->anchor = c->index = static_cast<int32_t>(start);
        if (removed == 0) {
            LinkCaretMoved();
            return true;
        }
    }

    // The relayout redoes the lines from the edited one until the layout
    // lines up with the old records again, whatever the edit spans; given
    // the removed count it also follows terminators, page breaks, wrapping
    // and line states (it lays out in full itself when it cannot).
    const int64_t linesBefore = m_lineCount;
    const bool linesChanged =
        RelayoutAfterInsert(start, delta, 0, c->lineStart == start, caretNumber, removed) ||
        m_lineCount != linesBefore;

    c = &EditCaret(caretNumber);
    PlaceCaret(c->index, true, false, *c, -1, -1);
    EditRaiseLongestLine(*c);
    c->displayColumn = static_cast<int32_t>(GetDisplayColumn(c->column, c->line));
    SetTopLine(m_renderer.m_topLine, true);
    AdjustAfterEdit(start, end, delta, caretNumber);
    EditClampCarets();
    EditRefreshHover();

    if (linesChanged) {
        RepaintVisibleLines();
    } else if (EnsureCaretLineVisible(false) == 0) {
        RepaintRenderers(false, repaint);
    }
    SetChanged(true);
    LinkCaretMoved();
    return true;
}

void zvTextCtrl::ReplaceText(int64_t from, int64_t to, const wchar_t* text, int64_t length)
{
    ReplaceText(text, length, 0, from, to, true);
}

bool zvTextCtrl::InsertText(const wchar_t* text, int64_t length, int64_t start, int64_t end, bool moveCaret, int caret)
{
    const int64_t firstVisible = GetFirstVisibleIndex();
    if (start < 0 || start > m_textLength)
        return false;
    const int caretNumber = EditCaretNumber(caret);
    wxMutexLocker lock(textCtrlMutex());
    end = std::clamp(end, start, m_textLength);
    if (length < 0)
        length = 0;
    if (start == end && length == 0)
        return true;

    const int64_t removed = end - start;
    const int64_t delta = length - removed;
    const bool alreadyIn = !text && length > 0;  // the caller put the characters in the buffer
    if (!alreadyIn && length > 0 && ReserveText(std::max<int64_t>(delta, 0) + 100, nullptr) < 0)
        return false;

    Caret* c = &EditCaret(caretNumber);
    if (!alreadyIn)
        zvtextedit::SpliceLoadedText(m_text.data(), m_textLength, start, removed, text, length);

    if (moveCaret) {
        // the selection's ends at or after the edit move; the anchor and the
        // index go with the end they were equal to
        const int32_t oldStart = c->selStart;
        const int32_t oldEnd = c->selEnd;
        const bool moveStart = oldStart >= start;
        const bool moveEnd = oldEnd >= start;
        if (moveStart)
            c->selStart = static_cast<int32_t>(oldStart + delta);
        if (moveEnd)
            c->selEnd = static_cast<int32_t>(oldEnd + delta);
        const auto follow = [&](int32_t& value) {
            if (moveStart && value == oldStart)
                value = c->selStart;
            else if (moveEnd && value == oldEnd)
                value = c->selEnd;
        };
        follow(c->anchor);
        follow(c->index);
        if (moveStart || moveEnd)
            c->preferredColumn = -1;
    }

    // Relaid out as a replacement (see ReplaceText).
    const int64_t linesBefore = m_lineCount;
    const bool linesChanged =
        RelayoutAfterInsert(start, delta, 0, c->lineStart == start, caretNumber, removed) ||
        m_lineCount != linesBefore;

    if (start < firstVisible && delta != 0)
        ScrollToIndex(firstVisible + delta);

    EditClampCarets();
    c = &EditCaret(caretNumber);
    if (moveCaret) {
        PlaceCaret(c->index, true, false, *c, -1, -1);
        c->displayColumn = static_cast<int32_t>(GetDisplayColumn(c->column, c->line));
    }
    SetTopLine(m_renderer.m_topLine, true);
    AdjustAfterEdit(start, end, delta, caretNumber);
    EditClampCarets();
    EditRaiseLongestLine(EditCaret(caretNumber));
    if (linesChanged)
        RepaintVisibleLines();
    else
        RepaintRenderers(false, false);
    SetChanged(true);
    return true;
}

bool zvTextCtrl::SetText(const wchar_t* text, int64_t count)
{
    if (!text || count < 0)
        count = 0;
    {
        wxMutexLocker lock(textCtrlMutex());
        // the buffer first: a load that cannot get memory keeps the old text
        const int64_t wanted = count + 1024;
        const int64_t size = static_cast<int64_t>(m_text.size());
        if (size < wanted || size > 2 * wanted + 4 * 1024 * 1024) {
            try {
                const int64_t limit = zvtextedit::TextBufferLimit();
                if (limit >= 0 && wanted > limit)
                    throw std::bad_alloc();
                std::vector<wchar_t> fresh(static_cast<size_t>(wanted), 0);
                m_text.swap(fresh);
            } catch (const std::exception& e) {
                zvtextedit::ReportNoMemory(__FILE__, __LINE__, e.what(), this);
                return false;
            }
        }
        m_renderer.ResetVisibleRange();
        m_mapRenderer.ResetVisibleRange();
        m_lineCount = 1;
        m_braceHighlight[0] = m_braceHighlight[1] = -1;
        m_braceHighlight[2] = m_braceHighlight[3] = 0;

        if (count > 0)
            std::memcpy(m_text.data(), text, static_cast<size_t>(count) * sizeof(wchar_t));
        m_text[static_cast<size_t>(count)] = 0;
        m_textLength = count;
        m_textLoaded = true;
        // carets of the text before stay inside this one
        EditClampCarets();

        RecalcLayout();
        EditCaret(0).lineLength = static_cast<int32_t>(GetLineLength(0, false));
        SetTopLine(m_renderer.m_topLine, true);
    }
    LinkApplyThemeColours();
    MarkForUpdate();
    if (!m_updateHold)
        InvalidateLayout();
    return true;
}
