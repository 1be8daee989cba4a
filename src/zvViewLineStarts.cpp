// Line-start and column insertion and removal as streaming conversions.
#include "zvViewLineStarts.h"

#include <cwchar>

namespace zvlines {

namespace {

bool IsLineEnd(wchar_t c) { return c == L'\r' || c == L'\n'; }

// The white space an indent is made of (line ends excepted).
bool IsIndentSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\v' || c == L'\f'; }

} // namespace

int64_t NextTabColumn(int64_t column, const std::vector<int64_t>& tabStops)
{
    int64_t position = 0;
    for (size_t i = 0; i < tabStops.size(); ++i) {
        const int64_t width = tabStops[i] > 0 ? tabStops[i] : 8;
        if (position + width > column)
            return position + width;
        position += width;
        if (i + 1 == tabStops.size())
            return position + ((column - position) / width + 1) * width;
    }
    return (column / 8 + 1) * 8;
}

bool LineConversion::Convert(const wchar_t* text, size_t count, int64_t /*line*/, bool atEnd, bool mustConsume,
                             zvTextEdits& edits)
{
    EditWriter out(edits, text);
    const bool final = atEnd || mustConsume;
    size_t pos = 0;
    while (pos < count) {
        if (m_state == State::LineStart) {
            const int done = AtLineStart(text, count, pos, final, out);
            if (done < 0)
                return false;
            if (done == 0) {
                if (pos < count)
                    return out.Flush();  // more text decides this line's start
                break;
            }
            m_state = State::Rest;
        } else if (m_state == State::Rest) {
            size_t i = pos;
            while (i < count && !IsLineEnd(text[i]))
                ++i;
            out.Keep(i - pos);
            pos = i;
            if (i < count) {
                out.Keep(1);
                ++pos;
                if (text[i] == L'\n') {
                    m_state = State::LineStart;
                    ResetLine();
                } else {
                    m_state = State::AfterCR;
                }
            }
        } else {
            // After a CR: an LF belongs to it, and CR CR LF counts as one
            // line end where the document's terminator is CR LF.
            if (text[pos] == L'\n') {
                out.Keep(1);
                ++pos;
            } else if (text[pos] == L'\r' && m_crCrLf) {
                if (pos + 1 < count) {
                    if (text[pos + 1] == L'\n') {
                        out.Keep(2);
                        pos += 2;
                    }
                } else if (!final) {
                    return out.Flush();
                }
            }
            m_state = State::LineStart;
            ResetLine();
        }
    }
    if (atEnd && pos == count && m_state == State::LineStart && !TextEndedAtLineStart(out))
        return false;
    return out.Flush();
}

// ---- insertion at a column ----

bool ColumnInsert::InsertPadded(EditWriter& out)
{
    const int64_t pad = m_column > m_lineColumn ? m_column - m_lineColumn : 0;
    if (pad == 0) {
        if (!out.Replace(0, m_text.data(), m_text.size()))
            return false;
    } else {
        m_padded.assign(size_t(pad), L' ');
        m_padded += m_text;
        if (!out.Replace(0, m_padded.data(), m_padded.size()))
            return false;
    }
    NoteChange();
    return true;
}

int ColumnInsert::AtLineStart(const wchar_t* text, size_t count, size_t& pos, bool /*final*/, EditWriter& out)
{
    while (pos < count) {
        const wchar_t c = text[pos];
        // A line that ends before the column is padded up to it; otherwise
        // the text goes before the first character at or after the column
        // (a tab that covers the column stays left of it).
        if (IsLineEnd(c) || m_lineColumn >= m_column)
            return InsertPadded(out) ? 1 : -1;
        m_lineColumn = c == L'\t' ? NextTabColumn(m_lineColumn, m_tabStops) : m_lineColumn + 1;
        ++m_lineChars;
        out.Keep(1);
        ++pos;
    }
    return 0;
}

bool ColumnInsert::TextEndedAtLineStart(EditWriter& out)
{
    // The last line ends with the text: it gets the insertion when it has
    // characters of its own (a line start at the text's end is not a line
    // of the block).
    if (m_lineChars == 0)
        return true;
    return InsertPadded(out);
}

// ---- removal at line starts ----

LineStartRemove::LineStartRemove(const wchar_t* text, int64_t count, int64_t tabWidth, bool crCrLf)
    : LineConversion(crCrLf), m_indentMode(text == nullptr), m_count(count < 0 ? 0 : count),
      m_tabWidth(tabWidth > 0 ? tabWidth : 8)
{
    if (text) {
        size_t n = 0;
        while (int64_t(n) < m_count && text[n])
            ++n;
        m_text.assign(text, n);
    }
}

int LineStartRemove::AtLineStart(const wchar_t* text, size_t count, size_t& pos, bool final, EditWriter& out)
{
    if (!m_indentMode) {
        const size_t n = m_text.size();
        if (n == 0)
            return 1;
        if (count - pos < n && !final)
            return 0;
        if (count - pos >= n && std::wmemcmp(text + pos, m_text.data(), n) == 0) {
            if (!out.Replace(n, nullptr, 0))
                return -1;
            NoteChange();
            pos += n;
        }
        return 1;
    }
    // Indent mode: white space while the width taken is below the count; a
    // tab is taken whole even when it passes the count.
    size_t run = 0;
    while (pos + run < count && m_width < m_count && IsIndentSpace(text[pos + run])) {
        m_width += text[pos + run] == L'\t' ? m_tabWidth : 1;
        ++run;
    }
    if (run > 0) {
        if (!out.Replace(run, nullptr, 0))
            return -1;
        if (m_taken == 0)
            NoteChange();
        m_taken += run;
        pos += run;
    }
    if (pos < count)
        return 1;
    return m_width >= m_count ? 1 : 0;
}

} // namespace zvlines
