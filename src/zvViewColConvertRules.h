// The rules of the table conversions: character-delimited text to fixed
// columns and back, and the measuring of the widest field of every column.
// They read and write text only, character by character, so that the
// streaming rewrite can hand them a document of any size in windows, and so
// that they run headless in tests and fuzz targets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "zvTextRewrite.h"

namespace zvcolconv {

// Widths read from a widths text at most, and fields told apart in a line.
constexpr size_t kMostWidths = 501;
constexpr size_t kMostFields = 500;
// The widest field accepted: wider asks are refused as overflow, so that a
// line's padding stays within reason.
constexpr int64_t kWidestField = 1000000;

// Refusal texts (also the user's messages).
extern const wchar_t* const kNoSeparator;       // "No separator character"
extern const wchar_t* const kInvalidSeparator;  // "Invalid Separator Character"
extern const wchar_t* const kInvalidWidths;     // "Invalid field lengths"

// The separator of a separator text: one character is itself; "^t" or "^T"
// is the tab. False with the refusal text in `error`.
bool ParseSeparator(const std::wstring& text, wchar_t& separator, std::wstring& error);

// The widths of a widths text cut at every ",": each piece's leading
// decimal digits (after blanks; no digits give 0), at most kMostWidths.
// Empty texts, widths below 1, signs and widths above kWidestField are
// refused with kInvalidWidths.
bool ParseWidths(const std::wstring& text, std::vector<int64_t>& widths, std::wstring& error);

// Blanks removed from both ends, unless nothing else is left.
std::wstring TrimSeparatorText(const std::wstring& text);

// How lines end: 0 CR LF (a CR ends the line, an LF right after it is
// skipped), 1 LF, 2 CR. Every line end is written as `terminator`.
struct LineEnds {
    int kind = 1;
    std::wstring terminator = L"\n";
};

// Shared walk of delimited fields: quotes and separators.
struct QuoteRules {
    bool singleQuotes = true;
    bool doubleQuotes = true;
};

// A conversion that rewrites all it consumes: the output of the source
// characters consumed so far, handed over as one replacement by Flush.
class RewrittenRun : public zvTextConversion {
protected:
    bool Flush(zvTextEdits& edits);
    size_t m_source = 0;  // source characters consumed, not yet handed over
    std::wstring m_out;
};

// Delimited text to fixed columns.
class ToFixedConversion : public RewrittenRun {
public:
    ToFixedConversion(wchar_t separator, std::vector<int64_t> widths, bool keepDelimiter, QuoteRules quotes,
                      LineEnds ends);
    bool Convert(const wchar_t* text, size_t count, int64_t line, bool atEnd, bool mustConsume,
                 zvTextEdits& edits) override;

private:
    void EndField();
    void EndLine(bool terminate);
    void Pad(int64_t count);
    wchar_t m_sep;
    std::vector<int64_t> m_widths;
    bool m_keep;
    QuoteRules m_quotes;
    LineEnds m_ends;
    size_t m_field = 0;
    int64_t m_length = 0;       // characters of the current field seen
    bool m_inSingle = false;
    bool m_inDouble = false;
    bool m_afterSeparator = false;
    bool m_lineStarted = false;  // characters of the line seen (its end not yet)
    bool m_skipLf = false;       // a CR of a CR LF document was the last character
};

// Fixed columns to delimited text.
class ToDelimitedConversion : public RewrittenRun {
public:
    ToDelimitedConversion(wchar_t separator, std::vector<int64_t> widths, LineEnds ends);
    bool Convert(const wchar_t* text, size_t count, int64_t line, bool atEnd, bool mustConsume,
                 zvTextEdits& edits) override;

private:
    void EndLine(bool terminate);
    bool IsBlank(wchar_t c) const;
    wchar_t m_sep;
    std::vector<int64_t> m_widths;
    LineEnds m_ends;
    size_t m_field = 0;
    int64_t m_length = 0;
    bool m_fieldStart = true;
    bool m_lineStarted = false;
    bool m_skipLf = false;
    std::wstring m_blanks;  // trailing blanks of the field, written once a non-blank follows
};

// The widest field of every column of delimited text.
class FieldMeasure {
public:
    FieldMeasure(wchar_t separator, QuoteRules quotes, int lineEndKind, bool firstLineOnly);
    // Walks the characters; false once the first line ended (first line only).
    bool Add(const wchar_t* text, size_t count);
    // Ends the text (a last line without a terminator counts).
    void Finish();
    // The widths as "%d" numbers joined by ", " (each at least 1, so that
    // the result is a valid widths text).
    std::wstring Result() const;
    const std::vector<int64_t>& Widths() const { return m_widest; }

private:
    void EndField();
    void EndLine();
    wchar_t m_sep;
    QuoteRules m_quotes;
    int m_kind;
    bool m_firstOnly;
    bool m_done = false;
    size_t m_field = 0;
    int64_t m_length = 0;
    bool m_inSingle = false;
    bool m_inDouble = false;
    bool m_lineStarted = false;
    bool m_skipLf = false;
    size_t m_mostFields = 0;
    std::vector<int64_t> m_widest;
};

}  // namespace zvcolconv
