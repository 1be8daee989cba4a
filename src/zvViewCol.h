// The column engine's line pass: one conversion that applies a column
// operation to every line of a block as it streams through the rewrite
// (zvTextRewrite.h), and the column rule it measures by.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zvTextRewrite.h"
#include "zvViewLineStarts.h"

class zvView;

namespace zvcol {

// Cell bounds of the characters of one line by the column rule: a tab ends
// at the next tab stop, every other character takes one cell.
struct Cells {
    std::vector<int64_t> start;  // the column each character begins at
    int64_t end = 0;             // the column after the last character
    void Measure(const wchar_t* line, size_t count, const std::vector<int64_t>& tabStops, int64_t from = 0);
    // The first character that begins at or after column (count: none).
    size_t FirstAtOrAfter(int64_t column, size_t from = 0) const;
};

// Width in cells of a text (up to its first line end) from a column.
int64_t TextWidth(const wchar_t* text, size_t count, int64_t fromColumn, const std::vector<int64_t>& tabStops);

// Splits a text into its lines at CR LF, CR or LF.
std::vector<std::wstring> SplitLines(const wchar_t* text, size_t count);

// Formats one number of InsertNumber: "%lld" or "%llX", right-aligned in
// width, the gap "0" or spaces, a minus sign before the gap.
void FormatNumber(int64_t value, bool decimal, bool leadingZeros, int64_t width, std::wstring& out);
// Length of the bare number text.
int64_t NumberLength(int64_t value, bool decimal);

enum Op : int {
    Cut = 0,
    Copy = 1,
    Paste = 2,
    Delete = 3,
    Backspace = 4,
    Insert = 5,
    InsertNumber = 6,
    JustifyLeft = 7,
    JustifyCenter = 8,
    JustifyRight = 9,
};

struct PassSettings {
    int op = Copy;
    int64_t startColumn = 0;
    int64_t endColumn = 0;
    bool overstrike = false;
    bool crCrLf = false;           // CR LF document: CR CR LF is one line end
    std::wstring terminator = L"\n";  // the document's line terminator
    std::vector<int64_t> tabStops;
    std::wstring text;             // Insert
    std::vector<std::wstring> lines;  // Paste
    int64_t pasteWidth = 0;        // widest pasted line
    int64_t numberStart = 0;       // InsertNumber
    int64_t numberIncrement = 1;
    bool leadingZeros = true;
    bool decimal = true;
    int64_t numberWidth = 1;
    bool rangeEndsAtFileEnd = false;
    bool blockStartsAtLineStart = true;  // the block's end is the file's end after a line end
};

// The pass: every complete line of the text handed to it is transformed;
// a line longer than the greatest window stops the run.
class LinePass : public zvTextConversion {
public:
    explicit LinePass(PassSettings settings);
    bool Convert(const wchar_t* text, size_t count, int64_t line, bool atEnd, bool mustConsume,
                 zvTextEdits& edits) override;
    // Cut and Copy: the cells of every line, each followed by the
    // terminator when the block has more than one line.
    std::wstring TakeClipboardText();
    int64_t Lines() const { return m_lines; }
    int64_t ChangedLines() const { return m_changed; }
    bool LineTooLong() const { return m_lineTooLong; }
    // The last line of the block (counted from the block's first line).
    int64_t LastLineIndex() const { return m_lines > 0 ? m_lines - 1 : 0; }

private:
    bool Line(const wchar_t* line, size_t count, const wchar_t* term, size_t termLength, zvlines::EditWriter& out);
    bool AppendNewLines(zvlines::EditWriter& out);
    void Pad(int64_t columns) { m_out.append(size_t(columns > 0 ? columns : 0), L' '); }
    PassSettings m_s;
    Cells m_cells;
    std::wstring m_out;
    std::wstring m_segment;
    std::wstring m_clip;
    std::wstring m_number;
    int64_t m_lines = 0;
    int64_t m_changed = 0;
    bool m_lineTooLong = false;
    bool m_lastHadTerminator = true;
    bool m_pendingTerminator = false;  // the last line's end is still to come
    bool m_keepTerminator = false;     // the last line was left as it was
};

// Drives a conversion over [start, end) of the view's document as it is
// read in pieces of at most a segment, writing nothing. False when a read
// failed; stopped: the conversion ended the run itself.
bool ReadThrough(::zvView& view, int64_t start, int64_t end, zvTextConversion& conversion, bool* stopped);

// Selects [from, to) of a pane in column mode with the rectangle's columns.
void SelectRectangle(::zvView& view, int pane, int64_t from, int64_t to, int64_t startColumn, int64_t endColumn,
                     bool noScroll);

// Greatest window of characters handed to the pass (tests lower it).
size_t MaxWindow();
void SetMaxWindowForTesting(size_t chars);

} // namespace zvcol
