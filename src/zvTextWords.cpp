// Language-aware text queries of the editing control (word bounds, keyword
// spelling, block strings around the caret) and its small knowledge of
// markup tags (void elements, fold-free lines, tag spans, XML line breaks).
#include "zvTextCtrl.h"

#include "Generated/zvConfig.h"
#include "common/CharCase.h"
#include "zvLangSyntax.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace {
namespace textwords {

constexpr int64_t kRowLimit = 20000;

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f';
}

bool IsAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Letters and digits in the wide sense of the word rules (ASCII and Latin-1
// letters; wider characters count as letters).
bool IsAlnum(wchar_t c)
{
    if (IsAsciiLetter(c) || IsDigit(c))
        return true;
    const uint32_t u = static_cast<uint32_t>(c);
    return (u >= 0xC0 && u != 0xD7 && u != 0xF7);
}

// Lowering of tag names: ASCII letters and U+00C0..U+00DE gain 0x20.
wchar_t LowerTagChar(wchar_t c)
{
    const uint32_t u = static_cast<uint32_t>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE))
        return static_cast<wchar_t>(u + 0x20);
    return c;
}

struct WordRules {
    const wchar_t* delimiters = nullptr;
    bool tag = false;
    bool latex = false;

    bool Delimiter(wchar_t c) const { return c != 0 && std::wcschr(delimiters, c) != nullptr; }

    bool Backward(wchar_t c) const
    {
        if (IsAsciiLetter(c))
            return true;
        if (delimiters) {
            if (c == L'\r' || c == L'\n')
                return false;
            if ((tag && c == L'<') || (latex && c == L'\\'))
                return true;
            return !Delimiter(c);
        }
        if (tag)
            return c && std::wcschr(L"#$./<\\_", c);
        if (latex)
            return c && std::wcschr(L"#.\\_", c);
        return c && std::wcschr(L"#$.\\_", c);
    }

    bool Forward(wchar_t c) const
    {
        if (IsAsciiLetter(c))
            return true;
        if (delimiters) {
            if (c == L'\r' || c == L'\n')
                return false;
            if ((tag && c == L'<') || (latex && c == L'\\'))
                return true;
            return !Delimiter(c);
        }
        if (IsDigit(c))
            return true;
        if (tag)
            return c && std::wcschr(L"_#$./\\>", c);
        if (latex)
            return c && std::wcschr(L"#._", c);
        return c && std::wcschr(L"#$.\\_", c);
    }

    // ">" ends a tag word after itself when no delimiters are given.
    bool EndsAfter(wchar_t c) const { return !delimiters && tag && c == L'>'; }
};

bool RulesOf(int32_t language, WordRules& rules)
{
    if (language == -1)
        return true;
    if (!zvLangSyntax::IsValidLanguage(language))
        return false;
    rules.delimiters = zvLangSyntax::GetDelimiters(language);
    rules.tag = zvLangSyntax::IsTagLanguage(language);
    rules.latex = zvLangSyntax::IsLatexLanguage(language);
    return true;
}

// The spelling the wordfile gives a word, ended by its separator.
int64_t SpellingLength(const wchar_t* spelling)
{
    int64_t n = 0;
    while (spelling[n] && spelling[n] != L' ')
        ++n;
    return n;
}

// A keyword of a language that ignores case, compared without case in the
// listed (not lowered) word lists.
const wchar_t* FindSpellingNoCase(const wchar_t* word, int64_t length, int32_t language)
{
    const int32_t groups = zvLangSyntax::GetGroupCount(language);
    wchar_t first = word[0];
    int64_t keyAt = 0;
    if (zvLangSyntax::IsTagLanguage(language) && word[0] == L'<')
        keyAt = (length > 1 && word[1] == L'/') ? 2 : 1;
    else if (zvLangSyntax::IsLatexLanguage(language) && word[0] == L'\\')
        keyAt = 1;
    if (keyAt >= length)
        return nullptr;
    first = word[keyAt];
    const wchar_t keys[2] = {qrl_util::Latin1ToLowerChar(first), qrl_util::Latin1ToUpperChar(first)};
    for (int32_t g = 5; g < groups; ++g) {
        for (int k = 0; k < 2; ++k) {
            if (k == 1 && keys[1] == keys[0])
                break;
            const wchar_t* list = zvLangSyntax::GetWordList(language, g, static_cast<uint32_t>(keys[k]), false);
            if (!list)
                continue;
            // Blank-framed words, one after another.
            for (const wchar_t* p = list; *p; ++p) {
                if (*p != L' ')
                    continue;
                const wchar_t* w = p + 1;
                const int64_t n = SpellingLength(w);
                if (n == length) {
                    int64_t i = 0;
                    while (i < n && qrl_util::Latin1ToLowerChar(w[i]) == qrl_util::Latin1ToLowerChar(word[i]))
                        ++i;
                    if (i == n)
                        return w;
                }
            }
        }
    }
    return nullptr;
}

const wchar_t* LookUpKeyword(const wchar_t* word, int64_t length, int32_t language)
{
    const wchar_t* spelling = zvLangSyntax::FindWordSpelling(word, length, language);
    if (!spelling && !zvLangSyntax::IsCaseSensitive(language))
        spelling = FindSpellingNoCase(word, length, language);
    return spelling;
}

}  // namespace textwords
}  // namespace

// ---- rows ---------------------------------------------------------------------------

bool zvTextCtrl::ReadScanSetting(const wchar_t* key, bool def)
{
    const wxString v = zvConfig::Get()->ReadValue(wxS("Settings"), key, def ? wxS("true") : wxS("false"), false);
    return v.IsSameAs(wxS("true"), false) || v == wxS("1");
}

void zvTextCtrl::RowCategories(const wchar_t* text, int64_t count, const LineState& entry, uint8_t* categories) const
{
    LineState scanned = entry;
    ScanLineLanguageRegions(text, text, scanned, count, nullptr, m_tabStops, m_language, nullptr);
    LineState start = entry;
    start.hasRegions = scanned.hasRegions;
    std::copy(std::begin(scanned.regions), std::end(scanned.regions), std::begin(start.regions));
    if (!zvLangSyntax::IsValidLanguage(m_language)) {
        start.regions[0].column = kRegionEnd;
        start.regions[0].language = entry.language;
    }
    ScanLineCategories(text, count, start, m_tabStops, categories);
}

int64_t zvTextCtrl::ScanRowOfIndex(int64_t index) const { return LayoutLineOfIndex(index); }

int64_t zvTextCtrl::ScanRowLength(int64_t line) const
{
    const int64_t count = std::min<int64_t>(m_lineCount, static_cast<int64_t>(m_lines.size()));
    if (line < 0 || line >= count)
        return 0;
    const int64_t start = m_lines[static_cast<size_t>(line)].start;
    int64_t end = m_textLength;
    if (line + 1 < count) {
        const VisualLine& next = m_lines[static_cast<size_t>(line + 1)];
        end = static_cast<int64_t>(next.start) - static_cast<int64_t>(next.precedingTerminator);
    }
    end = std::min<int64_t>(end, m_textLength);
    return std::max<int64_t>(end - start, 0);
}

// ---- word bounds --------------------------------------------------------------------

bool zvTextCtrl::WordBounds(int32_t language, const wchar_t* text, int64_t length, int mode, int64_t& start,
                            int64_t& end)
{
    textwords::WordRules rules;
    if (!text || length < 0 || !textwords::RulesOf(language, rules))
        return false;
    if (mode == WordCheck) {
        if (start < 0 || end > length || start >= end)
            return false;
        if (textwords::IsAlnum(text[start]) && start > 0 && rules.Backward(text[start - 1]))
            return false;
        if (textwords::IsAlnum(text[end - 1]) && end < length && rules.Forward(text[end]))
            return false;
        return true;
    }
    int64_t s = std::min(std::max<int64_t>(start, 0), length);
    if (rules.tag && s < length && s > 0 && (text[s] == L'=' || text[s] == L'>'))
        --s;  // at "=" or ">" the attribute or tag name before it counts
    int64_t e = s;
    if (s < length && textwords::IsBlank(text[s])) {
        while (s < length && textwords::IsBlank(text[s]))
            ++s;
        e = s;
    } else {
        // The end runs on from the position itself: the backward rules may
        // take characters ("<", "\\") that the forward rules do not.
        e = std::min(std::max<int64_t>(start, s), length);
        while (s > 0 && rules.Backward(text[s - 1]))
            --s;
    }
    while (e < length && rules.Forward(text[e])) {
        ++e;
        if (rules.EndsAfter(text[e - 1]))
            break;
    }
    start = s;
    end = e;
    return e > s;
}

// ---- keyword spelling ---------------------------------------------------------------

int64_t zvTextCtrl::KeywordAtCaret(int32_t language, int64_t& position, wchar_t* output, int64_t capacity,
                                   bool lookahead, bool replace)
{
    if (!zvLangSyntax::IsValidLanguage(language) || !output || capacity <= 1)
        return 0;
    output[0] = 0;
    wxMutexLocker lock(textCtrlMutex());
    if (position < 0 || position > m_textLength)
        return 0;
    const int64_t row = ScanRowOfIndex(position);
    const int64_t rowStart = m_lines[static_cast<size_t>(row)].start;
    const int64_t rowLength = std::min(ScanRowLength(row), textwords::kRowLimit);
    const wchar_t* rowText = m_text.data() + rowStart;
    const int64_t column = std::min(position - rowStart, rowLength);
    const int64_t limit = lookahead ? rowLength : column;
    int64_t s = column;
    int64_t e = column;
    if (!WordBounds(language, rowText, limit, WordExpand, s, e) || e <= s)
        return 0;

    std::vector<uint8_t> categories(static_cast<size_t>(e), 0);
    RowCategories(rowText, e, m_lines[static_cast<size_t>(row)].state, categories.data());
    if (categories[static_cast<size_t>(s)] != 0)
        return 0;  // in a comment or a string

    const wchar_t* spelling = textwords::LookUpKeyword(rowText + s, e - s, language);
    if (!spelling && s > 0) {
        // Once more with the character before it ("#if", "<div").
        spelling = textwords::LookUpKeyword(rowText + s - 1, e - s + 1, language);
        if (spelling)
            --s;
    }
    if (!spelling)
        return 0;
    const int64_t n = std::min(textwords::SpellingLength(spelling), capacity - 1);
    std::copy(spelling, spelling + n, output);
    output[n] = 0;
    if (replace) {
        if (n == e - s && std::equal(output, output + n, rowText + s))
            return 0;
        position = rowStart + s;
    }
    return n;
}

// ---- characters around the caret ------------------------------------------------------

wchar_t zvTextCtrl::NonSpaceBefore(int64_t& offset)
{
    wxMutexLocker lock(textCtrlMutex());
    if (m_carets.empty())
        return 0;
    const int64_t caret = m_carets[0].index;
    const int64_t row = ScanRowOfIndex(caret);
    const int64_t rowStart = m_lines[static_cast<size_t>(row)].start;
    int64_t i = caret + offset - 1;
    if (i >= m_textLength)
        return 0;
    while (i >= rowStart && textwords::IsBlank(m_text[static_cast<size_t>(i)])) {
        --i;
        --offset;
    }
    return i >= rowStart ? m_text[static_cast<size_t>(i)] : 0;
}

wchar_t zvTextCtrl::NonSpaceAfter(int64_t& offset)
{
    wxMutexLocker lock(textCtrlMutex());
    if (m_carets.empty())
        return 0;
    const int64_t caret = m_carets[0].index;
    const int64_t row = ScanRowOfIndex(caret);
    const int64_t rowEnd = m_lines[static_cast<size_t>(row)].start + ScanRowLength(row);
    int64_t i = caret + offset;
    if (i < 0)
        return 0;
    while (i < rowEnd && textwords::IsBlank(m_text[static_cast<size_t>(i)])) {
        ++i;
        ++offset;
    }
    return i < rowEnd ? m_text[static_cast<size_t>(i)] : 0;
}

int64_t zvTextCtrl::LeadingTextOfLine(int64_t lineDistance, wchar_t* buffer, int64_t capacity)
{
    if (!buffer || capacity <= 0)
        return 0;
    buffer[0] = 0;
    wxMutexLocker lock(textCtrlMutex());
    if (m_carets.empty())
        return 0;
    const int64_t row = ScanRowOfIndex(m_carets[0].index) + lineDistance;
    if (row < 0 || row >= m_lineCount || row >= static_cast<int64_t>(m_lines.size()))
        return 0;
    const int64_t start = m_lines[static_cast<size_t>(row)].start;
    const int64_t end = start + ScanRowLength(row);
    int64_t i = start;
    while (i < end && textwords::IsBlank(m_text[static_cast<size_t>(i)]))
        ++i;
    const int64_t n = std::min(end - i, capacity - 1);
    std::copy(m_text.begin() + i, m_text.begin() + i + n, buffer);
    buffer[n] = 0;
    return n;
}

// ---- block strings ----------------------------------------------------------------------

namespace {
namespace textwords {

struct BlockFind {
    int64_t column = -1;
    int32_t kind = 0;  // 1 open, -1 close
    int32_t pair = -1;
};

bool MatchAt(const wchar_t* text, int64_t length, int64_t at, const wchar_t* what, int64_t n)
{
    return n > 0 && at + n <= length && std::wmemcmp(text + at, what, static_cast<size_t>(n)) == 0;
}

// Nearest counted occurrence of an open or close string of any pair at or
// after from, within [0, limit) of the row; on a tie the close string and
// the earlier pair win.
BlockFind SearchRow(int32_t language, const wchar_t* row, int64_t limit, int64_t from, const uint8_t* categories,
                    bool inComments)
{
    BlockFind best;
    wchar_t open[128];
    wchar_t close[128];
    auto counts = [&](int64_t i, const wchar_t* what, int64_t n) {
        if (!(inComments || categories[i] == 0) || !MatchAt(row, limit, i, what, n))
            return false;
        int64_t s = i;
        int64_t e = i + n;
        return zvTextCtrl::WordBounds(language, row, limit, zvTextCtrl::WordCheck, s, e);
    };
    for (int32_t pair = 0; zvLangSyntax::GetBracePair(language, pair, open, close); ++pair) {
        const int64_t openLength = static_cast<int64_t>(std::wcslen(open));
        const int64_t closeLength = static_cast<int64_t>(std::wcslen(close));
        const bool sameText = std::wcscmp(open, close) == 0;
        const int64_t stop = best.column >= 0 ? std::min(limit, best.column + 1) : limit;
        int64_t c = -1;
        for (int64_t i = std::max<int64_t>(from, 0); i < stop; ++i) {
            if (counts(i, close, closeLength)) {
                c = i;
                break;
            }
        }
        int64_t o = -1;
        const int64_t openStop = c >= 0 ? std::min(stop, c + 1) : stop;
        for (int64_t i = std::max<int64_t>(from, 0); i < openStop; ++i) {
            if (!counts(i, open, openLength))
                continue;
            // An open string inside the close string of its pair ("If" in
            // "End If") does not count.
            if (!sameText && closeLength > 1 && c >= 0 && i >= c && i + openLength <= c + closeLength)
                continue;
            o = i;
            break;
        }
        BlockFind candidate;
        if (c >= 0 && (o < 0 || c <= o))
            candidate = {c, -1, pair};
        else if (o >= 0)
            candidate = {o, 1, pair};
        if (candidate.column >= 0 && (best.column < 0 || candidate.column < best.column))
            best = candidate;
    }
    return best;
}

}  // namespace textwords
}  // namespace

int32_t zvTextCtrl::FindBlockString(int64_t& position, wchar_t* openString, wchar_t* closeString, bool touch)
{
    if (openString)
        openString[0] = 0;
    if (closeString)
        closeString[0] = 0;
    const int32_t language = m_language;
    const bool inComments = ReadScanSetting(L"Brace Match In Comments", false);
    wxMutexLocker lock(textCtrlMutex());
    if (m_carets.empty() || m_lineCount <= 0 || m_lines.empty()) {
        position = 0;
        return 0;
    }
    const int64_t caret = std::min<int64_t>(std::max<int64_t>(m_carets[0].index, 0), m_textLength);
    int64_t row = ScanRowOfIndex(caret);
    const int64_t rows = std::min<int64_t>(m_lineCount, static_cast<int64_t>(m_lines.size()));
    std::vector<wchar_t> lowered;
    std::vector<uint8_t> categories;
    const bool nocase = !zvLangSyntax::IsCaseSensitive(language);

    // Searches one row from column from; fills found and answers whether one counts.
    auto searchRow = [&](int64_t r, int64_t from, textwords::BlockFind& found, int64_t& searchedEnd) {
        const VisualLine& line = m_lines[static_cast<size_t>(r)];
        const int64_t start = line.start;
        const int64_t length = std::min(ScanRowLength(r), textwords::kRowLimit);
        const wchar_t* text = m_text.data() + start;
        categories.assign(static_cast<size_t>(length) + 1, 0);
        RowCategories(text, length, line.state, categories.data());
        int64_t limit = length;
        if (!inComments) {
            int64_t last = -1;
            for (int64_t i = 0; i < length; ++i) {
                if (categories[static_cast<size_t>(i)] == 0)
                    last = i;
            }
            limit = last + 1;
        }
        searchedEnd = start + limit;
        if (from > 0 && from < length && !inComments) {
            const uint8_t c = categories[static_cast<size_t>(from)];
            if (c == 1 || c == 3)
                return false;  // a start inside a string or a line comment
        }
        if (nocase) {
            lowered.assign(text, text + length);
            qrl_util::Latin1ToLowerWide(lowered.data(), length);
            text = lowered.data();
        }
        found = textwords::SearchRow(language, text, limit, from, categories.data(), inComments);
        return found.column >= 0;
    };
    auto report = [&](int64_t r, const textwords::BlockFind& found) {
        position = m_lines[static_cast<size_t>(r)].start + found.column;
        wchar_t open[128];
        wchar_t close[128];
        zvLangSyntax::GetBracePair(language, found.pair, open, close);
        if (openString)
            std::wcscpy(openString, open);
        if (closeString)
            std::wcscpy(closeString, close);
        return found.kind;
    };

    textwords::BlockFind found;
    int64_t searchedEnd = 0;
    const int64_t column = caret - m_lines[static_cast<size_t>(row)].start;
    if (touch) {
        if (searchRow(row, column, found, searchedEnd) && found.column == column)
            return report(row, found);
        if (column > 0 && searchRow(row, column - 1, found, searchedEnd) &&
            (found.column == column - 1 || found.column == column))
            return report(row, found);
        position = searchedEnd;
        return 0;
    }
    int64_t from = column;
    for (; row < rows; ++row) {
        if (searchRow(row, from, found, searchedEnd))
            return report(row, found);
        from = 0;
    }
    position = searchedEnd;
    return 0;
}

// ---- markup tags ------------------------------------------------------------------------

bool zvTextCtrl::IsVoidClosingTag(const wchar_t* name, int64_t length)
{
    static const wchar_t* const kVoidClosing[15] = {L"</area",  L"</base",  L"</br",    L"</col",   L"</command",
                                                    L"</embed", L"</hr",    L"</img",   L"</input", L"</keygen",
                                                    L"</link",  L"</meta",  L"</param", L"</source", L"</wbr"};
    if (!name || length <= 0 || length > 125)
        return false;
    wchar_t tag[128] = {L'<', L'/'};
    for (int64_t i = 0; i < length; ++i)
        tag[i + 2] = textwords::LowerTagChar(name[i]);
    tag[length + 2] = 0;
    for (const wchar_t* v : kVoidClosing) {
        if (std::wcscmp(tag, v) == 0)
            return true;
    }
    return false;
}

bool zvTextCtrl::LineOpensNoFold(int32_t kind, const wchar_t* text, int64_t length, bool htmlCheck)
{
    if (!text || length <= 0)
        return false;
    const bool htmlFamily = kind >= 13 && kind <= 17;
    auto startsWith = [&](const wchar_t* prefix) {
        const int64_t n = static_cast<int64_t>(std::wcslen(prefix));
        return n <= length && std::wmemcmp(text, prefix, static_cast<size_t>(n)) == 0;
    };
    if (kind == 23 || (htmlCheck && htmlFamily))
        return startsWith(L"<?") || startsWith(L"<!");
    if (kind == 7 || kind == 8 || kind == 9) {
        if (!textwords::IsAsciiLetter(text[0]) && !textwords::IsDigit(text[0]))
            return false;
        wchar_t head[11] = {};
        for (int64_t i = 0; i < 10 && i < length && text[i] != L'>'; ++i)
            head[i] = static_cast<wchar_t>(text[i] | 0x20);
        if (head[0] != L'i' || head[1] != L'f')
            return false;
        // A single-line If: a statement follows its Then.
        const wchar_t* rest = text + std::min<int64_t>(2, length);
        const int64_t restLength = length - (rest - text);
        for (const wchar_t* then : {L"then", L"Then"}) {
            for (int64_t i = 0; i + 4 <= restLength; ++i) {
                if (std::wmemcmp(rest + i, then, 4) != 0)
                    continue;
                for (int64_t k = i + 4; k < restLength; ++k) {
                    if (!textwords::IsBlank(rest[k]))
                        return true;
                }
                return false;
            }
        }
        return false;
    }
    if (htmlFamily) {
        if (text[0] != L'<' || length < 2)
            return false;
        const wchar_t second = text[1];
        if (textwords::IsDigit(second))
            return true;
        if (!textwords::IsAsciiLetter(second) && !textwords::IsAlnum(second))
            return !std::wcschr(L"#$./\\_", second);
        wchar_t name[11] = {};
        for (int64_t i = 0; i < 10 && i + 1 < length && text[i + 1] != L'>'; ++i)
            name[i] = textwords::LowerTagChar(text[i + 1]);
        auto is = [&](const wchar_t* p) { return std::wcsncmp(name, p, std::wcslen(p)) == 0; };
        if (is(L"col"))
            return !is(L"colg");
        if (is(L"frame"))
            return !is(L"frames");
        for (const wchar_t* v : {L"area", L"base", L"br", L"embed", L"hr", L"img", L"input", L"isindex", L"link",
                                 L"meta", L"param", L"source", L"wbr"}) {
            if (is(v))
                return true;
        }
        return false;
    }
    return false;
}

zvTextCtrl::TagRecord zvTextCtrl::MakeTagRecord(int32_t closing, const wchar_t* lt, const wchar_t* bufferStart,
                                                const wchar_t* bufferEnd, bool valid)
{
    TagRecord record;
    record.closing = closing == 1 ? 1 : 0;
    record.offset = (lt && bufferStart) ? static_cast<int32_t>(lt - bufferStart) : 0;
    record.valid = valid;
    if (!valid || !lt)
        return record;
    const wchar_t* p = lt + (record.closing ? 2 : 1);
    int n = 0;
    while (n < 127 && p < bufferEnd && *p) {
        const wchar_t c = *p;
        if (textwords::IsBlank(c) || c == 0xA0 || c == L'"' || c == L'\'' || c == L'/' || c == L'>')
            break;
        record.name[n++] = textwords::LowerTagChar(c);
        ++p;
    }
    record.name[n] = 0;
    return record;
}

bool zvTextCtrl::TagSpanAt(const wchar_t* text, int64_t length, int64_t index, int64_t constraint, int64_t& start,
                           int64_t& end)
{
    if (!text || index < 0 || index >= length || text[index] != L'<')
        return false;
    const int64_t last = std::min(length, index + 2049);
    for (int64_t i = index + 1; i < last; ++i) {
        if (text[i] == L'<')
            return false;
        if (text[i] == L'>') {
            if (constraint >= 0 && (constraint < index || constraint > i + 1))
                return false;
            start = index;
            end = i + 1;
            return true;
        }
    }
    return false;
}

bool zvTextCtrl::TagSpanAt(int64_t index, int64_t constraint, int64_t& start, int64_t& end)
{
    wxMutexLocker lock(textCtrlMutex());
    return TagSpanAt(m_text.data(), std::min<int64_t>(m_textLength, static_cast<int64_t>(m_text.size())), index,
                     constraint, start, end);
}

int64_t zvTextCtrl::XmlLineBreak(const wchar_t* text, int64_t count)
{
    if (!text || count <= 0)
        return std::max<int64_t>(count, 0);
    int64_t pos = 0;
    while (pos < count && text[pos] != L'<')
        ++pos;
    if (pos >= count)
        return count;
    if (pos > 0 && text[pos - 1] == L'>')
        return pos;
    for (;;) {
        // The tag at pos, to its matching ">".
        int64_t depth = 0;
        int64_t end = -1;
        for (int64_t i = pos + 1; i < count; ++i) {
            if (text[i] == L'<') {
                ++depth;
            } else if (text[i] == L'>') {
                if (depth == 0) {
                    end = i;
                    break;
                }
                --depth;
            }
        }
        if (end < 0)
            return count;
        const wchar_t second = pos + 1 < count ? text[pos + 1] : 0;
        const bool complete = second == L'?' || second == L'!' || second == L'/' || text[end - 1] == L'/';
        const int64_t after = end + 1;
        int64_t q = after;
        while (q < count && textwords::IsBlank(text[q]))
            ++q;
        if (q >= count)
            return count;
        if (text[q] == L'<') {
            if (!complete && q + 1 < count && text[q + 1] == L'/') {
                pos = q;  // the closing tag joins the line
                continue;
            }
            return after;
        }
        // Text follows: it joins the line, up to the next tag.
        while (q < count && text[q] != L'<')
            ++q;
        if (q >= count)
            return count;
        pos = q;
    }
}
