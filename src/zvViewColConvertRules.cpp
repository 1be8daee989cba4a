// The table conversions' rules (see zvViewColConvertRules.h).
#include "zvViewColConvertRules.h"

#include <algorithm>
#include <utility>

namespace zvcolconv {

const wchar_t* const kNoSeparator = L"No separator character";
const wchar_t* const kInvalidSeparator = L"Invalid Separator Character";
const wchar_t* const kInvalidWidths = L"Invalid field lengths";

namespace {

// Output is handed to the rewrite in pieces of about this many characters,
// so that wide padding never piles up in memory.
constexpr size_t kOutPiece = 64 * 1024;

bool IsBlankChar(wchar_t c) { return c == L' ' || c == L'\t'; }

// What a character is to the line walk.
enum class LineChar { kText, kEnd, kSkip };

// Classifies c under the line-end rules; `skipLf` carries a CR of a CR LF
// document over to the next character.
LineChar Classify(wchar_t c, int kind, bool& skipLf)
{
    const bool afterCr = skipLf;
    skipLf = false;
    switch (kind) {
    case 0:
        if (c == L'\r') {
            skipLf = true;
            return LineChar::kEnd;
        }
        if (c == L'\n' && afterCr)
            return LineChar::kSkip;
        return LineChar::kText;
    case 2:
        return c == L'\r' ? LineChar::kEnd : LineChar::kText;
    default:
        return c == L'\n' ? LineChar::kEnd : LineChar::kText;
    }
}

}  // namespace

bool ParseSeparator(const std::wstring& text, wchar_t& separator, std::wstring& error)
{
    if (text.empty()) {
        error = kNoSeparator;
        return false;
    }
    if (text.size() == 1) {
        separator = text[0];
        return true;
    }
    if (text.size() == 2 && text[0] == L'^' && (text[1] == L't' || text[1] == L'T')) {
        separator = L'\t';
        return true;
    }
    error = kInvalidSeparator;
    return false;
}

bool ParseWidths(const std::wstring& text, std::vector<int64_t>& widths, std::wstring& error)
{
    std::vector<int64_t> read;
    size_t at = 0;
    bool refused = text.empty();
    while (!refused && read.size() < kMostWidths) {
        const size_t comma = text.find(L',', at);
        const size_t end = comma == std::wstring::npos ? text.size() : comma;
        size_t i = at;
        while (i < end && IsBlankChar(text[i]))
            ++i;
        if (i < end && (text[i] == L'-' || text[i] == L'+')) {
            // A sign: negative widths have no meaning; refuse rather than guess.
            refused = true;
            break;
        }
        int64_t value = 0;
        while (i < end && text[i] >= L'0' && text[i] <= L'9') {
            value = value * 10 + (text[i] - L'0');
            if (value > kWidestField) {
                refused = true;
                break;
            }
            ++i;
        }
        // A field of no width could never fill, and would stall the walk.
        if (value < 1)
            refused = true;
        read.push_back(value);
        if (comma == std::wstring::npos)
            break;
        at = comma + 1;
    }
    if (refused || read.empty()) {
        error = kInvalidWidths;
        return false;
    }
    widths = std::move(read);
    return true;
}

std::wstring TrimSeparatorText(const std::wstring& text)
{
    const size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos)
        return text;
    const size_t last = text.find_last_not_of(L" \t");
    return text.substr(first, last - first + 1);
}

// ---- to fixed columns ----------------------------------------------------------------------

ToFixedConversion::ToFixedConversion(wchar_t separator, std::vector<int64_t> widths, bool keepDelimiter,
                                     QuoteRules quotes, LineEnds ends)
    : m_sep(separator), m_widths(std::move(widths)), m_keep(keepDelimiter), m_quotes(quotes), m_ends(std::move(ends))
{
    if (m_widths.empty())
        m_widths.push_back(1);
}

void ToFixedConversion::Pad(int64_t count)
{
    if (count > 0)
        m_out.append(size_t(count), L' ');
}

// Pads the field to its width (its characters past the width were never
// written) and writes the separator when it is kept.
void ToFixedConversion::EndField()
{
    Pad(m_widths[std::min(m_field, m_widths.size() - 1)] - m_length);
    if (m_keep)
        m_out.push_back(m_sep);
}

void ToFixedConversion::EndLine(bool terminate)
{
    if (!m_afterSeparator) {
        EndField();
        // The fields the line did not reach, as spaces.
        for (size_t k = m_field + 1; k < m_widths.size() && k < kMostFields; ++k) {
            Pad(m_widths[k]);
            if (m_keep)
                m_out.push_back(m_sep);
        }
    }
    if (terminate)
        m_out += m_ends.terminator;
    m_field = 0;
    m_length = 0;
    m_inSingle = m_inDouble = false;
    m_afterSeparator = false;
    m_lineStarted = false;
}

bool RewrittenRun::Flush(zvTextEdits& edits)
{
    if (m_source == 0 && m_out.empty())
        return true;
    const bool ok = edits.Replace(m_source, m_out.data(), m_out.size());
    m_source = 0;
    m_out.clear();
    return ok;
}

bool ToFixedConversion::Convert(const wchar_t* text, size_t count, int64_t /*line*/, bool atEnd,
                                bool /*mustConsume*/, zvTextEdits& edits)
{
    for (size_t i = 0; i < count; ++i) {
        const wchar_t c = text[i];
        ++m_source;
        switch (Classify(c, m_ends.kind, m_skipLf)) {
        case LineChar::kSkip:
            break;
        case LineChar::kEnd:
            EndLine(true);
            break;
        case LineChar::kText:
            m_lineStarted = true;
            if (c == m_sep && !m_inSingle && !m_inDouble) {
                EndField();
                if (m_field + 1 < m_widths.size() && m_field + 1 < kMostFields)
                    ++m_field;
                m_length = 0;
                m_inSingle = m_inDouble = false;
                m_afterSeparator = true;
                break;
            }
            if (c == L'\'' && m_quotes.singleQuotes)
                m_inSingle = !m_inSingle;
            else if (c == L'"' && m_quotes.doubleQuotes)
                m_inDouble = !m_inDouble;
            // Characters past the field's width are dropped.
            if (m_length < m_widths[m_field])
                m_out.push_back(c);
            ++m_length;
            m_afterSeparator = false;
            break;
        }
        if (m_out.size() >= kOutPiece && !Flush(edits))
            return false;
    }
    if (atEnd && m_lineStarted)
        EndLine(false);  // a last line without a terminator gets its fields, and no terminator
    return Flush(edits);
}

// ---- to delimited text ---------------------------------------------------------------------

ToDelimitedConversion::ToDelimitedConversion(wchar_t separator, std::vector<int64_t> widths, LineEnds ends)
    : m_sep(separator), m_widths(std::move(widths)), m_ends(std::move(ends))
{
    if (m_widths.empty())
        m_widths.push_back(1);
}

bool ToDelimitedConversion::IsBlank(wchar_t c) const
{
    return (c == L' ' && m_sep != L' ') || (c == L'\t' && m_sep != L'\t');
}

void ToDelimitedConversion::EndLine(bool terminate)
{
    m_blanks.clear();
    // As many separators in every line as there are widths less one.
    const size_t fields = std::min(m_widths.size(), kMostFields);
    for (size_t k = m_field + 1; k < fields; ++k)
        m_out.push_back(m_sep);
    if (terminate)
        m_out += m_ends.terminator;
    m_field = 0;
    m_length = 0;
    m_fieldStart = true;
    m_lineStarted = false;
}

bool ToDelimitedConversion::Convert(const wchar_t* text, size_t count, int64_t /*line*/, bool atEnd,
                                    bool /*mustConsume*/, zvTextEdits& edits)
{
    const size_t fields = std::min(m_widths.size(), kMostFields);
    for (size_t i = 0; i < count; ++i) {
        const wchar_t c = text[i];
        ++m_source;
        const LineChar kind = Classify(c, m_ends.kind, m_skipLf);
        if (kind == LineChar::kEnd) {
            EndLine(true);
        } else if (kind == LineChar::kText) {
            m_lineStarted = true;
            if (m_fieldStart && c == m_sep) {
                // The kept delimiter of a fixed-column text.
                m_fieldStart = false;
            } else {
                m_fieldStart = false;
                if (IsBlank(c)) {
                    m_blanks.push_back(c);
                } else {
                    m_out += m_blanks;
                    m_blanks.clear();
                    m_out.push_back(c);
                }
                if (++m_length >= m_widths[m_field]) {
                    // The field is full: its trailing blanks go.
                    m_blanks.clear();
                    m_length = 0;
                    m_fieldStart = true;
                    if (m_field + 1 < fields) {
                        m_out.push_back(m_sep);
                        ++m_field;
                    }
                }
            }
        }
        if (m_out.size() >= kOutPiece && !Flush(edits))
            return false;
    }
    if (atEnd && m_lineStarted)
        EndLine(false);
    return Flush(edits);
}

// ---- measuring -----------------------------------------------------------------------------

FieldMeasure::FieldMeasure(wchar_t separator, QuoteRules quotes, int lineEndKind, bool firstLineOnly)
    : m_sep(separator), m_quotes(quotes), m_kind(lineEndKind), m_firstOnly(firstLineOnly)
{
}

void FieldMeasure::EndField()
{
    if (m_widest.size() <= m_field)
        m_widest.resize(m_field + 1, 0);
    m_widest[m_field] = std::max(m_widest[m_field], m_length);
}

void FieldMeasure::EndLine()
{
    EndField();
    m_mostFields = std::max(m_mostFields, m_field + 1);
    m_field = 0;
    m_length = 0;
    m_inSingle = m_inDouble = false;
    m_lineStarted = false;
    if (m_firstOnly)
        m_done = true;
}

bool FieldMeasure::Add(const wchar_t* text, size_t count)
{
    for (size_t i = 0; i < count && !m_done; ++i) {
        const wchar_t c = text[i];
        switch (Classify(c, m_kind, m_skipLf)) {
        case LineChar::kSkip:
            break;
        case LineChar::kEnd:
            EndLine();
            break;
        case LineChar::kText:
            m_lineStarted = true;
            if (c == m_sep && !m_inSingle && !m_inDouble) {
                EndField();
                if (m_field + 1 < kMostFields)
                    ++m_field;
                m_length = 0;
                m_inSingle = m_inDouble = false;
                break;
            }
            if (c == L'\'' && m_quotes.singleQuotes)
                m_inSingle = !m_inSingle;
            else if (c == L'"' && m_quotes.doubleQuotes)
                m_inDouble = !m_inDouble;
            ++m_length;
            break;
        }
    }
    return !m_done;
}

void FieldMeasure::Finish()
{
    if (m_lineStarted && !m_done)
        EndLine();
    m_done = true;
}

std::wstring FieldMeasure::Result() const
{
    std::wstring text;
    for (size_t k = 0; k < m_mostFields && k < m_widest.size(); ++k) {
        if (k)
            text += L", ";
        text += std::to_wstring(std::max<int64_t>(1, m_widest[k]));
    }
    return text;
}

}  // namespace zvcolconv
