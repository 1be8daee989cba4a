// The column engine's line pass: cuts, copies, pastes, deletes, inserts,
// numbers and justifies the cells of every line of a block while the block
// streams through the rewrite once.
#include "zvViewCol.h"

#include <algorithm>
#include <cwchar>

#include "zvView.h"

namespace zvcol {

namespace {

size_t g_maxWindow = size_t(16) << 20;

bool IsLineEnd(wchar_t c) { return c == L'\r' || c == L'\n'; }

} // namespace

size_t MaxWindow() { return g_maxWindow; }
void SetMaxWindowForTesting(size_t chars) { g_maxWindow = chars > 0 ? chars : size_t(16) << 20; }

void Cells::Measure(const wchar_t* line, size_t count, const std::vector<int64_t>& tabStops, int64_t from)
{
    start.resize(count);
    int64_t column = from;
    for (size_t i = 0; i < count; ++i) {
        start[i] = column;
        column = line[i] == L'\t' ? zvlines::NextTabColumn(column, tabStops) : column + 1;
    }
    end = column;
}

size_t Cells::FirstAtOrAfter(int64_t column, size_t from) const
{
    // Columns grow along the line: a binary search.
    const auto it = std::lower_bound(start.begin() + std::ptrdiff_t(std::min(from, start.size())), start.end(), column);
    return size_t(it - start.begin());
}

int64_t TextWidth(const wchar_t* text, size_t count, int64_t fromColumn, const std::vector<int64_t>& tabStops)
{
    int64_t column = fromColumn;
    for (size_t i = 0; i < count && !IsLineEnd(text[i]); ++i)
        column = text[i] == L'\t' ? zvlines::NextTabColumn(column, tabStops) : column + 1;
    return column - fromColumn;
}

std::vector<std::wstring> SplitLines(const wchar_t* text, size_t count)
{
    std::vector<std::wstring> lines;
    size_t from = 0;
    size_t i = 0;
    while (i < count) {
        if (IsLineEnd(text[i])) {
            lines.emplace_back(text + from, i - from);
            i += (text[i] == L'\r' && i + 1 < count && text[i + 1] == L'\n') ? 2 : 1;
            from = i;
        } else {
            ++i;
        }
    }
    if (from < count)
        lines.emplace_back(text + from, count - from);
    return lines;
}

int64_t NumberLength(int64_t value, bool decimal)
{
    std::wstring text;
    FormatNumber(value, decimal, false, 0, text);
    return int64_t(text.size());
}

void FormatNumber(int64_t value, bool decimal, bool leadingZeros, int64_t width, std::wstring& out)
{
    wchar_t digits[24];
    size_t n = 0;
    bool negative = false;
    if (decimal) {
        uint64_t v = uint64_t(value);
        if (value < 0) {
            negative = true;
            v = 0 - v;
        }
        do {
            digits[n++] = wchar_t(L'0' + v % 10);
            v /= 10;
        } while (v != 0);
    } else {
        // "%llX": the two's complement bits of a negative value.
        uint64_t v = uint64_t(value);
        do {
            digits[n++] = L"0123456789ABCDEF"[v & 15];
            v >>= 4;
        } while (v != 0);
    }
    const int64_t length = int64_t(n) + (negative ? 1 : 0);
    const int64_t gap = std::max<int64_t>(0, width - length);
    out.clear();
    if (leadingZeros) {
        if (negative)
            out += L'-';
        out.append(size_t(gap), L'0');
    } else {
        out.append(size_t(gap), L' ');
        if (negative)
            out += L'-';
    }
    while (n > 0)
        out += digits[--n];
}

LinePass::LinePass(PassSettings settings) : m_s(std::move(settings))
{
    if (m_s.endColumn < m_s.startColumn)
        std::swap(m_s.startColumn, m_s.endColumn);
    if (m_s.terminator.empty())
        m_s.terminator = L"\n";
}

std::wstring LinePass::TakeClipboardText()
{
    // A one-line block adds no line terminator.
    if (m_lines == 1 && m_clip.size() >= m_s.terminator.size())
        m_clip.resize(m_clip.size() - m_s.terminator.size());
    return std::move(m_clip);
}

bool LinePass::Convert(const wchar_t* text, size_t count, int64_t /*line*/, bool atEnd, bool mustConsume,
                       zvTextEdits& edits)
{
    zvlines::EditWriter out(edits, text);
    size_t pos = 0;
    auto terminatorAt = [&](size_t i) -> size_t {
        // The length of the line end at i (0: the next window decides).
        if (text[i] == L'\n')
            return 1;
        if (i + 1 >= count)
            return atEnd ? 1 : 0;
        if (text[i + 1] == L'\n')
            return 2;
        if (m_s.crCrLf && text[i + 1] == L'\r') {
            if (i + 2 >= count)
                return atEnd ? 1 : 0;
            if (text[i + 2] == L'\n')
                return 3;
        }
        return 1;
    };
    if (m_pendingTerminator) {
        // The line end of the line handed on at the end of the last window.
        size_t termLength = terminatorAt(0);
        if (termLength == 0) {
            if (!mustConsume)
                return true;
            termLength = 1;
        }
        m_pendingTerminator = false;
        m_lastHadTerminator = true;
        const bool same = m_keepTerminator || (termLength == m_s.terminator.size() &&
                                             std::wmemcmp(text, m_s.terminator.data(), termLength) == 0);
        if (!(same ? out.Keep(termLength) : out.Replace(termLength, m_s.terminator.data(), m_s.terminator.size())))
            return false;
        pos = termLength;
    }
    while (pos < count) {
        size_t i = pos;
        while (i < count && !IsLineEnd(text[i]))
            ++i;
        const size_t termLength = i < count ? terminatorAt(i) : 0;
        if (termLength == 0 && !atEnd) {
            if (pos > 0 || !mustConsume)
                break;  // more text completes the line
            if (i >= count) {
                // Not one line of the window ends inside it.
                m_lineTooLong = true;
                out.Flush();
                return false;
            }
            // A CR at the window's very end: the line now, its end with
            // the next window.
            if (!Line(text + pos, i - pos, text + i, 0, out))
                return false;
            m_pendingTerminator = true;
            pos = i;
            break;
        }
        if (!Line(text + pos, i - pos, text + i, termLength, out))
            return false;
        pos = i + termLength;
    }
    if (atEnd && pos == count && !AppendNewLines(out))
        return false;
    return out.Flush();
}

bool LinePass::AppendNewLines(zvlines::EditWriter& out)
{
    // Paste past the last line of the file adds lines.
    if (m_s.op != Paste || !m_s.rangeEndsAtFileEnd || size_t(m_lines) >= m_s.lines.size())
        return true;
    m_out.clear();
    bool first = true;
    while (size_t(m_lines) < m_s.lines.size()) {
        if (!first || !m_lastHadTerminator)
            m_out += m_s.terminator;
        first = false;
        Pad(m_s.startColumn);
        m_out += m_s.lines[size_t(m_lines)];
        ++m_lines;
    }
    ++m_changed;
    return out.Replace(0, m_out.data(), m_out.size());
}

bool LinePass::Line(const wchar_t* line, size_t count, const wchar_t* term, size_t termLength,
                    zvlines::EditWriter& out)
{
    const int64_t k = m_lines++;
    m_lastHadTerminator = termLength > 0;
    // Lines copied or left as they are keep their line ends too.
    m_keepTerminator = m_s.op == Copy || (m_s.op == Paste && size_t(k) >= m_s.lines.size()) || m_s.op < Cut ||
                       m_s.op > JustifyRight;
    const int op = m_s.op;
    int64_t S = m_s.startColumn;
    int64_t E = m_s.endColumn;
    m_cells.Measure(line, count, m_s.tabStops);
    const int64_t lineEnd = m_cells.end;

    if (op == Copy || op == Cut) {
        const size_t a = m_cells.FirstAtOrAfter(S);
        const size_t b = m_cells.FirstAtOrAfter(E, a);
        m_clip.append(line + a, b - a);
        if (lineEnd < E)
            m_clip.append(size_t(E - std::max(lineEnd, S)), L' ');
        m_clip += m_s.terminator;
        if (op == Copy)
            return out.Keep(count + termLength);
    }
    if (op == Paste && size_t(k) >= m_s.lines.size())
        return out.Keep(count + termLength);  // the text ran out: the rest stays

    m_out.clear();
    bool changed = false;
    switch (op) {
    case Cut:
    case Delete:
    case Backspace: {
        const size_t a = m_cells.FirstAtOrAfter(S);
        const size_t b = m_cells.FirstAtOrAfter(E, a);
        m_out.append(line, a);
        if (m_s.overstrike) {
            for (size_t i = a; i < b; ++i)
                m_out += line[i] == L'\t' ? L'\t' : L' ';
        }
        m_out.append(line + b, count - b);
        changed = b > a && (!m_s.overstrike || m_out.compare(0, count, line, count) != 0);
        break;
    }
    case Insert:
    case InsertNumber:
    case Paste: {
        const std::wstring* text = &m_s.text;
        int64_t width = 0;
        if (op == InsertNumber) {
            FormatNumber(m_s.numberStart + k * m_s.numberIncrement, m_s.decimal, m_s.leadingZeros,
                         m_s.numberWidth, m_number);
            text = &m_number;
            width = int64_t(m_number.size());
        } else if (op == Paste) {
            text = &m_s.lines[size_t(k)];
        }
        if (op != InsertNumber)
            width = TextWidth(text->data(), text->size(), S, m_s.tabStops);
        if (m_s.overstrike)
            E = std::max(E, S + (op == Paste && !m_s.lines.empty()
                                     ? TextWidth(m_s.lines[0].data(), m_s.lines[0].size(), S, m_s.tabStops)
                                     : width));
        if (op == Paste && !m_s.overstrike)
            E = S;
        const size_t a = m_cells.FirstAtOrAfter(S);
        const size_t b = m_cells.FirstAtOrAfter(E, a);
        m_out.append(line, a);
        if (a == count && lineEnd < S)
            Pad(S - lineEnd);
        m_out += *text;
        if (op == Paste)
            Pad(m_s.pasteWidth - width);
        m_out.append(line + b, count - b);
        changed = true;
        break;
    }
    case JustifyLeft:
    case JustifyCenter:
    case JustifyRight: {
        const size_t a = m_cells.FirstAtOrAfter(S);
        const size_t b = m_cells.FirstAtOrAfter(E, a);
        if (b == a) {
            changed = false;
            break;
        }
        m_segment.assign(line + a, b - a);
        zvView::JustifyColumnText(op, m_segment, m_cells.start[a], E, m_s.tabStops);
        m_out.append(line, a);
        m_out += m_segment;
        m_out.append(line + b, count - b);
        changed = m_out.size() != count || std::wmemcmp(m_out.data(), line, count) != 0;
        break;
    }
    default:
        return out.Keep(count + termLength);
    }
    // Every line end passed is written as the document's terminator.
    const bool termDiffers = termLength > 0 && (termLength != m_s.terminator.size() ||
                                                std::wmemcmp(term, m_s.terminator.data(), termLength) != 0);
    if (!changed && !termDiffers)
        return out.Keep(count + termLength);
    if (!changed)
        m_out.assign(line, count);
    if (termLength > 0)
        m_out += m_s.terminator;
    ++m_changed;
    return out.Replace(count + termLength, m_out.data(), m_out.size());
}

} // namespace zvcol
