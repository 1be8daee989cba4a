// Conversions that change every line of a block at its start or at a
// column: inserting an indent, a comment marker or any text, and taking
// leading white space or a given text away. They run on the streaming
// rewrite, so that a block of any size is changed in one pass and one undo
// step without being held in memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zvTextRewrite.h"

namespace zvlines {

// The column a tab that starts at column ends at: tab stops are widths, the
// last one repeating; none (or a width below 1) counts 8.
int64_t NextTabColumn(int64_t column, const std::vector<int64_t>& tabStops);

// Hands the edits on in few, large pieces: consecutive kept characters as
// one Keep, and a replacement together with the lines after it as one
// Replace of at most kJoinChars characters, so that a change on every line
// makes a few thousand changes of a large range instead of one a line.
class EditWriter {
public:
    static constexpr size_t kJoinChars = size_t(1) << 16;
    EditWriter(zvTextEdits& edits, const wchar_t* source) : m_edits(edits), m_source(source) {}
    bool Keep(size_t count)
    {
        if (m_joining && m_text.size() + count <= kJoinChars) {
            m_text.append(m_source + m_pos, count);
            m_replaced += count;
        } else {
            if (!FlushReplace())
                m_failed = true;
            m_keep += count;
        }
        m_pos += count;
        return true;
    }
    bool Replace(size_t count, const wchar_t* text, size_t length)
    {
        if (!m_joining) {
            if (!FlushKeep())
                return false;
            m_joining = true;
        }
        m_text.append(text ? text : L"", text ? length : 0);
        m_replaced += count;
        m_pos += count;
        return true;
    }
    bool Flush() { return FlushReplace() && FlushKeep() && !m_failed; }

private:
    bool FlushKeep()
    {
        if (m_keep == 0)
            return true;
        const size_t n = m_keep;
        m_keep = 0;
        return m_edits.Keep(n);
    }
    bool FlushReplace()
    {
        if (!m_joining)
            return true;
        m_joining = false;
        const size_t n = m_replaced;
        m_replaced = 0;
        const bool ok = m_edits.Replace(n, m_text.data(), m_text.size());
        m_text.clear();
        return ok;
    }
    zvTextEdits& m_edits;
    const wchar_t* m_source;
    size_t m_pos = 0;
    size_t m_keep = 0;
    bool m_joining = false;
    size_t m_replaced = 0;
    bool m_failed = false;
    std::wstring m_text;
};

// Shared line walking: what is at a line start, the rest of the line, and
// its line end (CR, LF, CR LF; CR CR LF as one where asked).
class LineConversion : public zvTextConversion {
public:
    explicit LineConversion(bool crCrLf) : m_crCrLf(crCrLf) {}
    bool Convert(const wchar_t* text, size_t count, int64_t line, bool atEnd, bool mustConsume,
                 zvTextEdits& edits) override;
    // Lines whose start was changed.
    int64_t ChangedLines() const { return m_changedLines; }

protected:
    // At or inside a line's start: handles text[pos, count) and advances
    // pos. Answers 1 when the line's start is done (the rest of the line is
    // copied), 0 when more text is needed, -1 when an edit failed.
    virtual int AtLineStart(const wchar_t* text, size_t count, size_t& pos, bool final, EditWriter& out) = 0;
    // The text ended while its last line's start was not done.
    virtual bool TextEndedAtLineStart(EditWriter& out) = 0;
    // A new line begins.
    virtual void ResetLine() = 0;
    void NoteChange() { ++m_changedLines; }

private:
    enum class State { LineStart, Rest, AfterCR };
    State m_state = State::LineStart;
    bool m_crCrLf = false;
    int64_t m_changedLines = 0;
};

// Inserts a text at a column of every line: before the first character that
// begins at or after the column; a line that ends before it is padded with
// spaces first.
class ColumnInsert : public LineConversion {
public:
    ColumnInsert(std::wstring text, int64_t column, std::vector<int64_t> tabStops, bool crCrLf)
        : LineConversion(crCrLf), m_text(std::move(text)), m_column(column < 0 ? 0 : column),
          m_tabStops(std::move(tabStops))
    {
    }

protected:
    int AtLineStart(const wchar_t* text, size_t count, size_t& pos, bool final, EditWriter& out) override;
    bool TextEndedAtLineStart(EditWriter& out) override;
    void ResetLine() override
    {
        m_lineColumn = 0;
        m_lineChars = 0;
    }

private:
    bool InsertPadded(EditWriter& out);
    std::wstring m_text;
    int64_t m_column = 0;
    std::vector<int64_t> m_tabStops;
    int64_t m_lineColumn = 0;
    int64_t m_lineChars = 0;
    std::wstring m_padded;
};

// Takes from the start of every line either white space up to a width in
// cells (a tab counts the first tab stop's width and is taken whole), or a
// text where the line begins with it.
class LineStartRemove : public LineConversion {
public:
    // Indent mode: a null text.
    LineStartRemove(const wchar_t* text, int64_t count, int64_t tabWidth, bool crCrLf);

protected:
    int AtLineStart(const wchar_t* text, size_t count, size_t& pos, bool final, EditWriter& out) override;
    bool TextEndedAtLineStart(EditWriter&) override { return true; }
    void ResetLine() override
    {
        m_width = 0;
        m_taken = 0;
    }

private:
    bool m_indentMode = true;
    std::wstring m_text;
    int64_t m_count = 0;
    int64_t m_tabWidth = 8;
    int64_t m_width = 0;
    size_t m_taken = 0;  // characters taken from this line's start
};

} // namespace zvlines
