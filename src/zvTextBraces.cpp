// Brace matching of the editing control (the pair around the caret, searched
// within two pages of the visible lines) and the brace, quote and tag
// assistance that the typing code asks while the user types.
#include "zvTextCtrl.h"

#include "Generated/zvConfig.h"
#include "common/CharCase.h"
#include "zvDoc.h"
#include "zvLangSyntax.h"
#include "zvView.h"

#include <algorithm>
#include <cwchar>

namespace {
namespace textbraces {

constexpr int64_t kLineLimit = 20000;

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f';
}

bool IsAlnum(wchar_t c)
{
    if ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9'))
        return true;
    const uint32_t u = static_cast<uint32_t>(c);
    return u >= 0xC0 && u != 0xD7 && u != 0xF7;
}

bool IsPunct(wchar_t c) { return c > 32 && c < 127 && !IsAlnum(c); }

bool TagLike(int32_t language)
{
    const int32_t kind = zvLangSyntax::GetLanguageKind(language);
    return (kind >= 13 && kind <= 17) || kind == 23;
}

// One-character pairs of a language (or the built-in ones for -1), as
// (open, close); pairs opening with "<" are left out for tag-like languages.
struct Pair {
    wchar_t open = 0;
    wchar_t close = 0;
};

int PairsOf(int32_t language, Pair* pairs, int max)
{
    int n = 0;
    const bool tag = TagLike(language);
    wchar_t open[128];
    wchar_t close[128];
    for (int32_t i = 0; n < max && zvLangSyntax::GetBracePair(language, i, open, close); ++i) {
        if (open[0] == 0 || open[1] != 0 || close[0] == 0 || close[1] != 0)
            continue;
        if (tag && open[0] == L'<')
            continue;
        pairs[n++] = {open[0], close[0]};
    }
    return n;
}

void Reverse(wchar_t* text, int64_t n) { std::reverse(text, text + n); }

int64_t MaxColumns()
{
    long value = 4096;
    const wxString text = zvConfig::Get()->ReadValue(wxS("Settings"), wxS("Max Columns"), wxS("4096"), false);
    if (!text.ToLong(&value) || value < 1)
        value = 4096;
    return std::min<int64_t>(value, kLineLimit);
}

}  // namespace textbraces
}  // namespace

// ---- brace matching ---------------------------------------------------------------------

int32_t zvTextCtrl::FindBraceAtCaret(int64_t& position, wchar_t* openString, wchar_t* closeString, bool nearOnly)
{
    (void)nearOnly;  // the block-string search of the caret's row is near by nature
    return FindBlockString(position, openString, closeString, true);
}

void zvTextCtrl::UpdateBraceMatch()
{
    if (m_carets.empty())
        return;
    const Caret& caret = m_carets[0];
    if (caret.index == m_braceMatch[4])
        return;
    const int64_t before[4] = {m_braceHighlight[0], m_braceHighlight[1], m_braceHighlight[2], m_braceHighlight[3]};
    m_braceMatch[4] = caret.index;
    m_braceHighlight[0] = m_braceHighlight[1] = -1;
    m_braceHighlight[2] = m_braceHighlight[3] = 0;

    if (caret.selStart != caret.selEnd && !m_columnMode) {
        m_braceMatch[4] = -1;  // the next move matches again
    } else if (ReadScanSetting(L"Auto Brace Matching", true) && zvLangSyntax::IsValidLanguage(m_language)) {
        int64_t at = 0;
        wchar_t open[128];
        wchar_t close[128];
        const int32_t direction = FindBraceAtCaret(at, open, close, true);
        int64_t match = -1;
        if (direction != 0 && FindMatchingBrace(match, at, open, close, direction < 0)) {
            const int64_t openLength = static_cast<int64_t>(std::wcslen(open));
            const int64_t closeLength = static_cast<int64_t>(std::wcslen(close));
            m_braceHighlight[2] = openLength;
            m_braceHighlight[3] = closeLength;
            if (direction < 0) {
                m_braceHighlight[1] = at;
                m_braceHighlight[0] = match - openLength + 1;
            } else {
                m_braceHighlight[0] = at;
                m_braceHighlight[1] = match - closeLength + 1;
            }
        }
    }

    // Line and column of both braces for the painter.
    {
        wxMutexLocker lock(textCtrlMutex());
        for (int k = 0; k < 2; ++k) {
            const int64_t index = m_braceHighlight[k];
            if (index < 0 || m_lines.empty()) {
                m_braceMatch[2 * k] = -1;
                m_braceMatch[2 * k + 1] = -1;
                continue;
            }
            const int64_t row = ScanRowOfIndex(index);
            m_braceMatch[2 * k] = static_cast<int32_t>(row);
            m_braceMatch[2 * k + 1] = static_cast<int32_t>(index - m_lines[static_cast<size_t>(row)].start);
        }
    }
    if (std::equal(before, before + 4, m_braceHighlight))
        return;
    if (m_created)
        RefreshAll();
}

bool zvTextCtrl::FindMatchingBrace(int64_t& match, int64_t start, const wchar_t* openString,
                                   const wchar_t* closeString, bool backward)
{
    match = -1;
    if (!openString || !closeString || !openString[0] || !closeString[0])
        return false;
    wchar_t open[128];
    wchar_t close[128];
    std::wcsncpy(open, openString, 127);
    open[127] = 0;
    std::wcsncpy(close, closeString, 127);
    close[127] = 0;
    if (backward) {
        textbraces::Reverse(open, static_cast<int64_t>(std::wcslen(open)));
        textbraces::Reverse(close, static_cast<int64_t>(std::wcslen(close)));
    }
    wxMutexLocker lock(textCtrlMutex());
    const int64_t rows = std::min<int64_t>(m_lineCount, static_cast<int64_t>(m_lines.size()));
    if (rows <= 0 || start < 0 || start > m_textLength)
        return false;

    // The window: two pages above the first and below the last visible line.
    const int64_t page = std::max<int64_t>(m_renderer.m_visibleRows, 1);
    int64_t firstRow = std::max<int64_t>(m_renderer.m_topLine - 2 * page, 0);
    int64_t lastRow = std::min<int64_t>(std::max(m_renderer.m_bottomLine, m_renderer.m_topLine) + 2 * page, rows - 1);
    firstRow = std::min(firstRow, rows - 1);
    while (firstRow > 0 && m_lines[static_cast<size_t>(firstRow)].continuation)
        --firstRow;
    int64_t upperRow = lastRow + 1;
    while (upperRow < rows && m_lines[static_cast<size_t>(upperRow)].continuation)
        ++upperRow;
    const int64_t lowerBound = m_lines[static_cast<size_t>(firstRow)].start;
    const int64_t upperBound = upperRow < rows ? static_cast<int64_t>(m_lines[static_cast<size_t>(upperRow)].start)
                                               : m_textLength;

    const int64_t maxColumns = textbraces::MaxColumns();
    // First visual line of the logical line holding the start.
    int64_t row = ScanRowOfIndex(backward ? std::max<int64_t>(start, 0) : std::min(start + 1, m_textLength));
    while (row > 0 && m_lines[static_cast<size_t>(row)].continuation)
        --row;
    // The brace's own line always takes part.
    const int64_t lowest = std::min<int64_t>(lowerBound, m_lines[static_cast<size_t>(row)].start);
    const int64_t highest = std::max<int64_t>(upperBound, start + 1);
    if (!backward)
        start = std::min(start + 1, m_textLength);

    std::vector<wchar_t> line;
    int64_t counter = 1;
    bool first = true;
    while (row >= 0 && row < rows) {
        const int64_t lineStart = m_lines[static_cast<size_t>(row)].start;
        if (backward ? lineStart < lowest : lineStart >= highest)
            break;
        int64_t next = row + 1;
        while (next < rows && m_lines[static_cast<size_t>(next)].continuation)
            ++next;
        int64_t lineEnd = m_textLength;
        if (next < rows) {
            const VisualLine& n = m_lines[static_cast<size_t>(next)];
            lineEnd = static_cast<int64_t>(n.start) - static_cast<int64_t>(n.precedingTerminator);
        }
        int64_t length = std::min(std::max<int64_t>(lineEnd - lineStart, 0), maxColumns);
        if (first && backward)
            length = std::min(length, std::max<int64_t>(start - lineStart, 0));
        line.assign(m_text.begin() + lineStart, m_text.begin() + lineStart + length);
        int64_t column = (first && !backward) ? std::max<int64_t>(start - lineStart, 0) : 0;
        // Backwards the reversed close string nests and the reversed open string unnests.
        if (FindBraceInLine(line.data(), length, counter, column, backward ? close : open, backward ? open : close,
                            m_lines[static_cast<size_t>(row)].state, backward)) {
            match = lineStart + column;
            return true;
        }
        first = false;
        if (backward) {
            if (row == 0 || lineStart <= lowest)
                break;
            row = row - 1;
            while (row > 0 && m_lines[static_cast<size_t>(row)].continuation)
                --row;
        } else {
            row = next;
        }
    }
    return false;
}

bool zvTextCtrl::FindBraceInLine(const wchar_t* text, int64_t length, int64_t& counter, int64_t& column,
                                 const wchar_t* openString, const wchar_t* closeString, const LineState& state,
                                 bool backward)
{
    length = std::min(std::max<int64_t>(length, 0), textbraces::kLineLimit);
    if (!text || length == 0)
        return false;
    const bool inComments = EditorSettings().braceMatchInComments;
    std::vector<uint8_t> categories(static_cast<size_t>(length) + 1, 0);
    RowCategories(text, length, state, categories.data());
    int64_t usable = length;
    if (!inComments) {
        // Cut just after the last position before a line comment.
        for (int64_t i = 0; i < length; ++i) {
            if (categories[static_cast<size_t>(i)] == 1) {
                usable = i;
                break;
            }
        }
    }
    std::vector<wchar_t> work(text, text + usable);
    std::vector<uint8_t> cats(categories.begin(), categories.begin() + usable);
    if (backward) {
        std::reverse(work.begin(), work.end());
        std::reverse(cats.begin(), cats.end());
    }
    if (!zvLangSyntax::IsCaseSensitive(m_language))
        qrl_util::Latin1ToLowerWide(work.data(), static_cast<int64_t>(work.size()));
    const int64_t n = static_cast<int64_t>(work.size());
    const int64_t openLength = static_cast<int64_t>(std::wcslen(openString));
    const int64_t closeLength = static_cast<int64_t>(std::wcslen(closeString));
    const bool sameText = std::wcscmp(openString, closeString) == 0;
    auto find = [&](int64_t from, const wchar_t* what, int64_t whatLength) -> int64_t {
        for (int64_t i = std::max<int64_t>(from, 0); i + whatLength <= n; ++i) {
            if (std::wmemcmp(work.data() + i, what, static_cast<size_t>(whatLength)) != 0)
                continue;
            bool code = true;
            for (int64_t k = 0; k < whatLength && code && !inComments; ++k)
                code = cats[static_cast<size_t>(i + k)] == 0;
            if (!code)
                continue;
            int64_t s = i;
            int64_t e = i + whatLength;
            if (WordBounds(m_language, work.data(), n, WordCheck, s, e))
                return i;
        }
        return -1;
    };
    int64_t from = backward ? 0 : column;
    while (from <= n) {
        const int64_t c = find(from, closeString, closeLength);
        int64_t o = find(from, openString, openLength);
        // An open string inside the close string just found does not count.
        while (!sameText && o >= 0 && c >= 0 && o >= c && o + openLength <= c + closeLength)
            o = find(o + 1, openString, openLength);
        if (c < 0 && o < 0)
            return false;
        const int64_t closeEnd = c >= 0 ? c + closeLength : INT64_MAX;
        const int64_t openEnd = o >= 0 ? o + openLength : INT64_MAX;
        if (c >= 0 && closeEnd <= openEnd) {
            if (--counter == 0) {
                // The string's last character in the line's own order.
                column = backward ? usable - 1 - c : closeEnd - 1;
                return true;
            }
            from = closeEnd;
        } else {
            ++counter;
            from = openEnd;
        }
    }
    return false;
}

// ---- brace, quote and tag assistance ----------------------------------------------------

namespace {
namespace textbraces {

// Where the caret stands: the line's language and whether a comment or a
// string is open just before the caret.
struct CaretContext {
    bool valid = false;
    int32_t language = -1;
    bool inLineComment = false;
    bool inBlockComment = false;
    bool inString = false;
    bool InComment() const { return inLineComment || inBlockComment; }
};

bool KindIn(int32_t kind, std::initializer_list<int32_t> kinds)
{
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

}  // namespace textbraces
}  // namespace

namespace {

// Settings read at each question.
struct AutoCloseSwitches {
    bool braces = false;
    bool quotes = false;
    bool braceComments = false;
    bool braceInStrings = false;
    bool quoteComments = false;
};

AutoCloseSwitches ReadSwitches(bool hasLanguage)
{
    AutoCloseSwitches s;
    s.braces = zvTextCtrl::ReadScanSetting(L"Brace Auto Complete", true) &&
               (hasLanguage || zvTextCtrl::ReadScanSetting(L"Brace Auto Complete Non Syntax", true));
    s.quotes = zvTextCtrl::ReadScanSetting(L"String Auto Complete", true) &&
               (hasLanguage || zvTextCtrl::ReadScanSetting(L"String Auto Complete Non Syntax", true));
    s.braceComments = zvTextCtrl::ReadScanSetting(L"Brace Auto Complete Comments", false);
    s.braceInStrings = zvTextCtrl::ReadScanSetting(L"Brace Auto Completion Quotes", false);
    s.quoteComments = zvTextCtrl::ReadScanSetting(L"String Auto Complete Comments", false);
    return s;
}

}  // namespace

namespace {
// The document's language, -1 without a view or document; valid reports
// whether both exist.
int32_t DocumentLanguage(zvView* view, bool& valid)
{
    valid = false;
    if (!view)
        return -1;
    zvDocument* doc = view->GetZvDocument();
    if (!doc)
        return -1;
    valid = true;
    return doc->GetLanguage();
}

textbraces::CaretContext ContextAt(zvTextCtrl& ctrl, int64_t index)
{
    textbraces::CaretContext context;
    if (ctrl.m_lines.empty() || index < 0 || index > ctrl.m_textLength)
        return context;
    const int64_t row = ctrl.ScanRowOfIndex(index);
    if (row >= ctrl.m_lineCount)
        return context;
    const VisualLine& line = ctrl.m_lines[static_cast<size_t>(row)];
    context.valid = true;
    context.language = line.state.language;
    const int64_t column = std::min<int64_t>(index - line.start, textbraces::kLineLimit);
    if (column <= 0) {
        context.inBlockComment = line.state.commentState != 0;
        context.inString = (line.state.stringFlags & 12) != 0;
        context.inLineComment = (line.state.stringFlags & 1) != 0;
        return context;
    }
    const wchar_t* text = ctrl.m_text.data() + line.start;
    LineState scanned = line.state;
    zvTextCtrl::ScanLineLanguageRegions(text, text, scanned, column, nullptr, ctrl.m_tabStops, ctrl.m_language,
                                        nullptr);
    LineState start = line.state;
    std::copy(std::begin(scanned.regions), std::end(scanned.regions), std::begin(start.regions));
    SyntaxInfo info;
    int32_t word = line.state.stringFlags;
    const int32_t block = zvTextCtrl::ScanLineEndState(text, info, column, &word, nullptr, start, ctrl.m_tabStops);
    context.inBlockComment = block != 0;
    context.inLineComment = (word & 3) != 0;
    context.inString = (word & 12) != 0;
    return context;
}

bool CaretHasSelection(const zvTextCtrl& ctrl, const Caret& caret)
{
    return !ctrl.m_selectionKept && caret.selStart != caret.selEnd;
}

}  // namespace

bool zvTextCtrl::CanAutoCloseHere(wchar_t typed, int64_t caretNumber)
{
    bool hasDocument = false;
    const int32_t docLanguage = DocumentLanguage(m_view, hasDocument);
    if (!hasDocument || m_carets.empty())
        return false;
    const Caret& caret = m_carets[caretNumber >= 0 && caretNumber < static_cast<int64_t>(m_carets.size())
                                      ? static_cast<size_t>(caretNumber)
                                      : 0];
    wxMutexLocker lock(textCtrlMutex());
    const int64_t index = caret.index;
    const bool hasNext = index >= 0 && index < m_textLength;
    const bool hasPrev = index > 0 && index <= m_textLength;
    const wchar_t next = hasNext ? m_text[static_cast<size_t>(index)] : 0;
    const wchar_t prev = hasPrev ? m_text[static_cast<size_t>(index - 1)] : 0;
    if (hasNext && textbraces::IsAlnum(next))
        return false;
    textbraces::Pair pairs[32];
    if (docLanguage == -1) {
        if (typed == L'\'' || typed == L'"') {
            if (hasNext && (next == typed || !(textbraces::IsBlank(next) || textbraces::IsPunct(next))))
                return false;
            return !hasPrev || !textbraces::IsAlnum(prev);
        }
        if (!hasNext || textbraces::IsBlank(next))
            return true;
        const int n = textbraces::PairsOf(-1, pairs, 32);
        return std::any_of(pairs, pairs + n, [&](const textbraces::Pair& p) { return p.close == next; });
    }
    const textbraces::CaretContext context = ContextAt(*this, index);
    if (!context.valid)
        return false;
    wchar_t q1 = 0;
    wchar_t q2 = 0;
    StringQuoteChars(context.language, q1, q2);
    if (typed != 0 && (typed == q1 || typed == q2)) {
        const bool nextOk = !hasNext || ((textbraces::IsBlank(next) || textbraces::IsPunct(next)) && next != typed);
        return nextOk && (!hasPrev || !textbraces::IsAlnum(prev));
    }
    if (!hasNext || textbraces::IsBlank(next))
        return true;
    const int32_t kind = zvLangSyntax::GetLanguageKind(docLanguage);
    if (next == L';' && textbraces::KindIn(kind, {1, 4, 5, 10, 11, 18, 19, 21, 30, 32}))
        return true;
    // Pairs of the document's language; "<" pairs never in a tag-like line.
    const bool tagLine = textbraces::TagLike(context.language);
    wchar_t open[128];
    wchar_t close[128];
    for (int32_t i = 0; zvLangSyntax::GetBracePair(docLanguage, i, open, close); ++i) {
        if (open[1] != 0 || close[1] != 0 || !open[0] || !close[0])
            continue;
        if (tagLine && open[0] == L'<')
            continue;
        if (close[0] == next)
            return true;
    }
    return false;
}

bool zvTextCtrl::GetAutoClosePair(wchar_t typed, int64_t caretNumber, bool outsideStringsOnly, wxString& opening,
                                  wxString& closing)
{
    opening.clear();
    closing.clear();
    bool hasDocument = false;
    const int32_t docLanguage = DocumentLanguage(m_view, hasDocument);
    const bool hasLanguage = docLanguage != -1;
    const AutoCloseSwitches on = ReadSwitches(hasLanguage);
    if (!on.braces && !on.quotes)
        return false;
    if (static_cast<uint32_t>(typed) > 254 || textbraces::IsAlnum(typed) || textbraces::IsBlank(typed))
        return false;
    if (m_hexMode || m_placeholders.mode != 0 || !CanAutoCloseHere(typed, caretNumber))
        return false;
    const Caret& caret = m_carets[caretNumber >= 0 && caretNumber < static_cast<int64_t>(m_carets.size())
                                      ? static_cast<size_t>(caretNumber)
                                      : 0];
    textbraces::Pair pairs[32];
    if (hasLanguage) {
        wxMutexLocker lock(textCtrlMutex());
        const textbraces::CaretContext context = ContextAt(*this, caret.index);
        if (!context.valid)
            return false;
        wchar_t q1 = 0;
        wchar_t q2 = 0;
        StringQuoteChars(context.language, q1, q2);
        if (on.quotes && typed != 0 && (typed == q1 || typed == q2) && !(outsideStringsOnly && context.inString) &&
            (on.quoteComments || !context.InComment())) {
            opening = wxString(typed);
            closing = wxString(typed);
            return true;
        }
        if (!on.braces)
            return false;
        const int n = textbraces::PairsOf(context.language, pairs, 32);
        for (int i = 0; i < n; ++i) {
            if (pairs[i].open != typed)
                continue;
            if (context.inString && !on.braceInStrings)
                return false;
            if (!on.braceComments && context.InComment())
                return false;
            opening = wxString(pairs[i].open);
            closing = wxString(pairs[i].close);
            return true;
        }
        return false;
    }
    if ((typed == L'\'' || typed == L'"') && on.quotes) {
        opening = wxString(typed);
        closing = wxString(typed);
        return true;
    }
    if (on.braces) {
        const int n = textbraces::PairsOf(-1, pairs, 32);
        for (int i = 0; i < n; ++i) {
            if (pairs[i].open == typed) {
                opening = wxString(pairs[i].open);
                closing = wxString(pairs[i].close);
                return true;
            }
        }
    }
    return false;
}

bool zvTextCtrl::ShouldOvertypeClosing(wchar_t typed, int64_t caretNumber)
{
    bool hasDocument = false;
    const int32_t docLanguage = DocumentLanguage(m_view, hasDocument);
    const bool hasLanguage = docLanguage != -1;
    const AutoCloseSwitches on = ReadSwitches(hasLanguage);
    if ((!on.braces && !on.quotes) || m_hexMode || m_placeholders.mode != 0 || m_carets.empty())
        return false;
    const bool main = caretNumber <= 0 || caretNumber >= static_cast<int64_t>(m_carets.size());
    const Caret& caret = m_carets[main ? 0 : static_cast<size_t>(caretNumber)];
    wxMutexLocker lock(textCtrlMutex());
    if (caret.index < 0 || caret.index >= m_textLength)
        return false;
    const wchar_t next = m_text[static_cast<size_t>(caret.index)];
    if (main) {
        int64_t remembered = -1;
        for (int k = 2; k >= 0; --k) {
            if (m_autoClosePos[k] > 0) {
                remembered = m_autoClosePos[k];
                break;
            }
        }
        // Only a closing character that was put in automatically is
        // stepped over; one the user typed or moved to stays typed.
        if (remembered <= 0 || !m_view || m_view->OffsetToCharIndexForPane(PaneInView(), remembered) != caret.index)
            return false;
    }
    if (CaretHasSelection(*this, caret) || typed != next)
        return false;
    auto forget = [&]() {
        if (main)
            m_autoClosePos[0] = m_autoClosePos[1] = m_autoClosePos[2] = -1;
        return false;
    };
    textbraces::Pair pairs[32];
    if (!hasLanguage) {
        if (on.quotes && (typed == L'\'' || typed == L'"'))
            return true;
        if (on.braces) {
            const int n = textbraces::PairsOf(-1, pairs, 32);
            if (std::any_of(pairs, pairs + n, [&](const textbraces::Pair& p) { return p.close == typed; }))
                return true;
        }
        return forget();
    }
    const textbraces::CaretContext context = ContextAt(*this, caret.index);
    wchar_t q1 = 0;
    wchar_t q2 = 0;
    StringQuoteChars(context.language, q1, q2);
    if (on.quotes && next != 0 && (next == q1 || next == q2) && (on.quoteComments || !context.InComment()))
        return true;
    const int n = textbraces::PairsOf(context.language, pairs, 32);
    for (int i = 0; i < n; ++i) {
        if (pairs[i].close != typed)
            continue;
        if (!on.braces)
            break;
        if (context.inString && !on.braceInStrings)
            return false;
        return on.braceComments || !context.InComment();
    }
    return forget();
}

bool zvTextCtrl::IsBetweenAutoClosedPair(int64_t caretNumber, bool withQuotes)
{
    bool hasDocument = false;
    const int32_t docLanguage = DocumentLanguage(m_view, hasDocument);
    const bool hasLanguage = docLanguage != -1;
    const AutoCloseSwitches on = ReadSwitches(hasLanguage);
    const bool quotes = withQuotes && on.quotes;
    if ((!on.braces && !quotes) || m_hexMode || m_placeholders.mode != 0 || m_autoCloseChar[0] == 0 ||
        m_carets.empty())
        return false;
    const Caret& caret = m_carets[caretNumber >= 0 && caretNumber < static_cast<int64_t>(m_carets.size())
                                      ? static_cast<size_t>(caretNumber)
                                      : 0];
    wxMutexLocker lock(textCtrlMutex());
    const int64_t index = caret.index;
    if (index <= 0 || index >= m_textLength || CaretHasSelection(*this, caret))
        return false;
    const wchar_t prev = m_text[static_cast<size_t>(index - 1)];
    const wchar_t next = m_text[static_cast<size_t>(index)];
    textbraces::CaretContext context;
    int32_t pairLanguage = -1;
    if (hasLanguage) {
        context = ContextAt(*this, index);
        pairLanguage = context.language;
    }
    bool isPair = false;
    if (quotes && prev == next && (prev == L'\'' || prev == L'"' || hasLanguage)) {
        if (hasLanguage) {
            wchar_t q1 = 0;
            wchar_t q2 = 0;
            StringQuoteChars(context.language, q1, q2);
            isPair = prev != 0 && (prev == q1 || prev == q2) && (on.quoteComments || !context.InComment());
        } else {
            isPair = true;
        }
    }
    if (!isPair && on.braces) {
        textbraces::Pair pairs[32];
        const int n = textbraces::PairsOf(pairLanguage, pairs, 32);
        for (int i = 0; i < n && !isPair; ++i) {
            if (pairs[i].open != prev || pairs[i].close != next)
                continue;
            if (hasLanguage && context.inString && !on.braceInStrings)
                break;
            isPair = !hasLanguage || on.braceComments || !context.InComment();
        }
    }
    return isPair && (next == m_autoCloseChar[0] || next == m_autoCloseChar[1] || next == m_autoCloseChar[2]);
}

void zvTextCtrl::UpdateTagHighlight(bool force)
{
    const int32_t before[5] = {m_tagOpen[0], m_tagOpen[1], m_tagClose[0], m_tagClose[1], 0};
    zvDocument* doc = m_view ? m_view->GetZvDocument() : nullptr;
    const bool active = m_carets.size() <= 1 && ReadScanSetting(L"HTML Tag Highlighting", true) &&
                        zvLangSyntax::IsTagLanguage(m_language) && doc && !m_hexMode && !m_carets.empty();
    if (!active) {
        m_tagOpen[0] = m_tagOpen[1] = m_tagClose[0] = m_tagClose[1] = -1;
    } else {
        const int64_t index = m_carets[0].index;
        if (index < 0 || (!force && index == m_tagCaretIndex))
            return;
        m_tagOpen[0] = m_tagOpen[1] = m_tagClose[0] = m_tagClose[1] = -1;
        m_tagCaretIndex = static_cast<int32_t>(index);
        wxMutexLocker lock(textCtrlMutex());
        if (!m_lines.empty()) {
            int64_t first = ScanRowOfIndex(index);
            while (first > 0 && m_lines[static_cast<size_t>(first)].continuation)
                --first;
            const int64_t column = index - m_lines[static_cast<size_t>(first)].start;
            const int64_t rows = std::min<int64_t>(m_lineCount, static_cast<int64_t>(m_lines.size()));
            // Index of the start of a document line in the loaded text, -1
            // when that line is not loaded.
            auto lineStart = [&](int64_t number) -> int64_t {
                int64_t lo = 0;
                int64_t hi = rows - 1;
                while (lo < hi) {
                    const int64_t mid = lo + (hi - lo) / 2;
                    if (static_cast<int64_t>(m_lines[static_cast<size_t>(mid)].lineNumber) < number)
                        lo = mid + 1;
                    else
                        hi = mid;
                }
                if (rows <= 0 || static_cast<int64_t>(m_lines[static_cast<size_t>(lo)].lineNumber) != number)
                    return -1;
                return m_lines[static_cast<size_t>(lo)].start;
            };
            auto span = [&](int64_t lineNumber, int32_t tagColumn, int64_t constraint, int32_t* out) {
                const int64_t start = lineStart(lineNumber);
                int64_t s = 0;
                int64_t e = 0;
                if (start < 0 || !TagSpanAt(start + tagColumn, constraint, s, e))
                    return false;
                out[0] = static_cast<int32_t>(s);
                out[1] = static_cast<int32_t>(e);
                return true;
            };
            const int64_t number = m_lines[static_cast<size_t>(first)].lineNumber;
            int64_t line = number;
            zvTagRecord tag;
            if (doc->FindTagByStart(line, static_cast<int32_t>(column), &tag) && line == number) {
                if (span(tag.startLine, tag.startColumn, index, m_tagOpen) && tag.endFlag)
                    span(tag.endLine, tag.endColumn, -1, m_tagClose);
            } else {
                line = number;
                if (doc->FindTagByEnd(line, static_cast<int32_t>(column), &tag)) {
                    if (span(tag.endLine, tag.endColumn, index, m_tagClose) && tag.startFlag)
                        span(tag.startLine, tag.startColumn, -1, m_tagOpen);
                }
            }
        }
    }
    if (before[0] != m_tagOpen[0] || before[1] != m_tagOpen[1] || before[2] != m_tagClose[0] ||
        before[3] != m_tagClose[1]) {
        if (m_created)
            RefreshAll();
    }
}

int32_t zvTextCtrl::GetLanguageAt(int64_t index)
{
    wxMutexLocker lock(textCtrlMutex());
    if (m_lines.empty())
        return m_language;
    if (index < 0)
        index = m_carets.empty() ? 0 : m_carets[0].index;
    const int64_t row = ScanRowOfIndex(index);
    const LineState& state = m_lines[static_cast<size_t>(row)].state;
    if (state.language == -1 || !state.hasRegions)
        return state.language;
    int64_t first = row;
    while (first > 0 && m_lines[static_cast<size_t>(first)].continuation)
        --first;
    int64_t logicalLength = 0;
    {
        int64_t next = row + 1;
        const int64_t rows = std::min<int64_t>(m_lineCount, static_cast<int64_t>(m_lines.size()));
        while (next < rows && m_lines[static_cast<size_t>(next)].continuation)
            ++next;
        const int64_t end = next < rows ? static_cast<int64_t>(m_lines[static_cast<size_t>(next)].start) -
                                              static_cast<int64_t>(m_lines[static_cast<size_t>(next)].precedingTerminator)
                                        : m_textLength;
        logicalLength = std::max<int64_t>(end - m_lines[static_cast<size_t>(first)].start, 0);
    }
    const int64_t column = std::min<int64_t>(index - m_lines[static_cast<size_t>(first)].start, logicalLength);
    if (column < state.regions[0].column || state.regions[0].column == kRegionEnd)
        return state.language;
    int32_t language = state.language;
    for (int k = 0; k < kMaxLineRegions; ++k) {
        if (state.regions[k].column == kRegionEnd || state.regions[k].column >= column)
            break;
        language = state.regions[k].language;
    }
    return language;
}

// ---- automatic closing of pairs and tags ------------------------------------------------

namespace {
namespace textbraces {

// Void elements of HTML: never given a closing tag.
const wchar_t* const kVoidElements[] = {L"</area", L"</base", L"</br",    L"</col",   L"</command",
                                        L"</embed", L"</hr", L"</img",   L"</input", L"</keygen",
                                        L"</link",  L"</meta", L"</param", L"</source", L"</wbr"};

// A tag search looks this far back at most.
constexpr int64_t kTagSearchLimit = 65536;

wchar_t LowerLatin1(wchar_t c)
{
    if ((c >= L'A' && c <= L'Z') || (c >= 192 && c <= 222 && c != 215))
        return wchar_t(c + 32);
    return c;
}

// Pending closing characters at or after an edit's offset move with it.
void ShiftSlots(int64_t (&slots)[3], int64_t offset, int64_t change)
{
    for (int64_t& slot : slots)
        if (slot >= offset)
            slot += change;
}

bool IsVoidElement(const std::wstring& name)
{
    std::wstring closing = L"</";
    for (wchar_t c : name)
        closing.push_back(LowerLatin1(c));
    for (const wchar_t* v : kVoidElements)
        if (closing == v)
            return true;
    return false;
}

}  // namespace textbraces
}  // namespace

int zvTextCtrl::PaneInView() const
{
    return m_view && m_view->GetTextCtrl(1) == this && m_view->GetTextCtrl(0) != this ? 1 : 0;
}

bool zvTextCtrl::AutoCloseBrace(wchar_t typed, int64_t caretNumber, bool checkOnly)
{
    wxString opening;
    wxString closing;
    if (!DecideAutoPair(typed, caretNumber, opening, closing))
        return false;
    if (checkOnly || closing.empty() || !m_view)
        return true;
    const int number = EditCaretNumber(int(caretNumber));
    const int pane = PaneInView();
    const bool several = m_carets.size() > 1;
    const std::wstring text = closing.ToStdWstring();
    const int64_t at = CaretIndex(number);
    const int64_t offset = m_view->CharIndexToOffsetForPane(pane, at);
    if (offset < 0)
        return false;
    const int64_t lengthBefore = m_view->GetDocumentLengthForPane(pane);
    if (m_view->ReplaceTextForPane(pane, text.data(), int64_t(text.size()), 0, false, 0, offset, offset, several,
                                   number, false) == 0)
        return false;
    textbraces::ShiftSlots(m_autoClosePos, offset, m_view->GetDocumentLengthForPane(pane) - lengthBefore);
    // The caret goes back before the closing text.
    const int64_t back = std::max<int64_t>(0, CaretIndex(number) - int64_t(text.size()));
    SetCaretSelection(back, back, number, true, true, false);
    m_view->SetSelectionByIndexForPane(pane, back, back, true, number);
    m_view->UpdateCaretStatusForPane(pane);
    if (number == 0) {
        // Remember the closing character; one inserted directly before a
        // pending one nests inside it.
        const int64_t e = back;
        auto indexOf = [&](int k) {
            return m_autoClosePos[k] > 0 ? m_view->OffsetToCharIndexForPane(pane, m_autoClosePos[k]) : -2;
        };
        const int64_t eOffset = m_view->CharIndexToOffsetForPane(pane, e);
        if (m_autoClosePos[1] > 0 && indexOf(1) == e + 1) {
            m_autoCloseChar[2] = text[0];
            m_autoClosePos[2] = eOffset;
        } else if (m_autoClosePos[0] > 0 && indexOf(0) == e + 1) {
            m_autoCloseChar[1] = text[0];
            m_autoClosePos[1] = eOffset;
            m_autoCloseChar[2] = 0;
            m_autoClosePos[2] = -1;
        } else {
            m_autoCloseChar[0] = text[0];
            m_autoClosePos[0] = eOffset;
            m_autoCloseChar[1] = m_autoCloseChar[2] = 0;
            m_autoClosePos[1] = m_autoClosePos[2] = -1;
        }
    }
    return true;
}

bool zvTextCtrl::CheckAutoClosedChar(wchar_t typed, int64_t /*unused*/, bool flag, int64_t caretNumber)
{
    if (!m_view || m_hexMode || m_placeholders.mode != 0)
        return false;
    bool hasDocument = false;
    const bool hasLanguage = DocumentLanguage(m_view, hasDocument) != -1;
    if (!hasDocument)
        return false;
    const bool braces = ReadScanSetting(L"Brace Auto Complete", true) &&
                        (hasLanguage || ReadScanSetting(L"Brace Auto Complete Non Syntax", true));
    const bool quotes = ReadScanSetting(L"String Auto Complete", true) &&
                        (hasLanguage || ReadScanSetting(L"String Auto Complete Non Syntax", true));
    if (!braces && !quotes)
        return false;
    return HandleAutoClosedChar(typed, caretNumber, flag);
}

bool zvTextCtrl::HandleAutoClosedChar(wchar_t typed, int64_t caretNumber, bool flag)
{
    if (!m_view || m_carets.empty())
        return false;
    const int number = EditCaretNumber(int(caretNumber));
    const int pane = PaneInView();
    bool done = false;
    if (typed == 8 && IsBetweenAutoPair(number)) {
        // The pair goes as one: its slot is used up.
        for (int k = 2; k >= 0; --k) {
            if (m_autoClosePos[k] > 0) {
                m_autoClosePos[k] = -1;
                m_autoCloseChar[k] = 0;
                break;
            }
        }
        const int64_t s = CaretAt(number).selStart;
        const int64_t from = m_view->CharIndexToOffsetForPane(pane, s - 1);
        const int64_t to = m_view->CharIndexToOffsetForPane(pane, s + 1);
        SetCaretSelection(s - 1, s + 1, number, true, true, false);
        m_view->SetSelectionByIndexForPane(pane, s - 1, s + 1, true, number);
        m_view->UpdateCaretStatusForPane(pane);
        if (m_view->ReplaceTextForPane(pane, nullptr, 0, 1, false, 0, from, to, flag, number, false) != 0)
            textbraces::ShiftSlots(m_autoClosePos, to, from - to);
        return true;
    }
    if (IsPendingCloseChar(typed, number)) {
        const int64_t next = CaretAt(number).selStart + 1;
        SetCaretSelection(next, next, number, true, true, false);
        m_view->SetSelectionByIndexForPane(pane, next, next, true, number);
        m_view->UpdateCaretStatusForPane(pane);
        int k = 1;
        if (m_autoClosePos[2] > 0)
            k = 2;
        else if (m_autoClosePos[1] <= 0)
            k = 0;
        m_autoClosePos[k] = -1;
        m_autoCloseChar[k] = 0;
        done = true;
    }
    // Slots the caret has passed are done with.
    const int64_t caretOffset = m_view->CharIndexToOffsetForPane(pane, CaretAt(number).selStart);
    for (int k = 0; k < 3; ++k) {
        if (m_autoClosePos[k] >= 0 && m_autoClosePos[k] < caretOffset) {
            m_autoClosePos[k] = -1;
            m_autoCloseChar[k] = 0;
        }
    }
    return done;
}

bool zvTextCtrl::AutoCloseTag(wchar_t typed, int64_t caretNumber, bool checkOnly)
{
    if (typed != L'>' || !ReadScanSetting(L"HTML Autoclose Tags", true) || m_carets.empty() || m_hexMode)
        return false;
    const int number = EditCaretNumber(int(caretNumber));
    if (HasSelection(CaretAt(number)))
        return false;
    std::wstring name;
    int64_t g = 0;
    {
        wxMutexLocker lock(textCtrlMutex());
        const int64_t i = CaretAt(number).index;
        // Where the ">" stands: typed already, or about to be typed at i.
        const int64_t gt = checkOnly ? i : i - 1;
        if (i < 0 || i > m_textLength || gt < 1)
            return false;
        if (!checkOnly && (gt >= m_textLength || m_text[size_t(gt)] != L'>'))
            return false;
        if (i < m_textLength) {
            const wchar_t next = m_text[size_t(i)];
            if ((next >= L'0' && next <= L'9') || (next >= L'a' && next <= L'z') || (next >= L'A' && next <= L'Z') ||
                textbraces::IsAlnum(next))
                return false;
        }
        if (m_text[size_t(gt - 1)] == L'/')
            return false;
        // Only markup closes tags (asked before typing too, so that a ">"
        // elsewhere stays an ordinary character).
        const int32_t language = GetLanguageAt(i);
        const int32_t kind = zvLangSyntax::GetLanguageKind(language);
        const bool tagLanguage = zvLangSyntax::IsTagLanguage(language);
        if (!tagLanguage && kind != 23 && kind != 31)
            return false;
        if (checkOnly)
            return true;

        const bool afterDashes = gt >= 2 && m_text[size_t(gt - 1)] == L'-' && m_text[size_t(gt - 2)] == L'-';
        if (ContextAt(*this, afterDashes ? std::max<int64_t>(0, i - 4) : i).InComment())
            return false;

        int64_t start = -1;
        const int64_t lowest = std::max<int64_t>(0, gt - textbraces::kTagSearchLimit);
        for (int64_t p = gt - 1; p >= lowest; --p) {
            const wchar_t c = m_text[size_t(p)];
            if (c != L'<' && c != L'>')
                continue;
            if (ContextAt(*this, p).InComment())
                return false;
            if (c == L'<') {
                const wchar_t after = p + 1 < m_textLength ? m_text[size_t(p + 1)] : 0;
                if (after == L'!' || after == L'/' || after == L'>' || after == L'?')
                    continue;
                start = p;
                break;
            }
            if (p > 0 && m_text[size_t(p - 1)] == L'-')
                continue;
            return false;
        }
        if (start < 0)
            return false;
        for (int64_t p = start + 1; p < m_textLength; ++p) {
            const wchar_t c = m_text[size_t(p)];
            if (c == L'>' || textbraces::IsBlank(c) || c == 0)
                break;
            name.push_back(c);
        }
        if (name.empty())
            return false;
        if ((tagLanguage || kind == 31) && textbraces::IsVoidElement(name))
            return false;
        g = i;
    }
    if (!m_view)
        return false;
    const int pane = PaneInView();
    const bool several = m_carets.size() > 1;
    auto insertAtCaret = [&](const std::wstring& text) {
        const int64_t offset = m_view->CharIndexToOffsetForPane(pane, CaretIndex(number));
        return offset >= 0 && m_view->ReplaceTextForPane(pane, text.data(), int64_t(text.size()), 0, false, 0, offset,
                                                         offset, several, number, false) != 0;
    };
    auto placeCaret = [&](int64_t index) {
        SetCaretSelection(index, index, number, true, true, false);
        m_view->SetSelectionByIndexForPane(pane, index, index, true, number);
        m_view->UpdateCaretStatusForPane(pane);
    };
    if (!ReadScanSetting(L"HTML Close Tag on New Line", false)) {
        if (!insertAtCaret(L"</" + name + L">"))
            return false;
        placeCaret(g);
        return true;
    }
    // The closing tag on a line of its own, an empty line between the two.
    m_view->TypeCharForPane(pane, 13, false, false, several, number);
    m_view->UpdateCaretStatusForPane(pane);
    g = CaretIndex(number);
    m_view->TypeCharForPane(pane, 13, false, false, several, number);
    m_view->UpdateCaretStatusForPane(pane);
    const int64_t open = CaretIndex(number);
    if (!insertAtCaret(L"<" + name + L">"))
        return false;
    placeCaret(open + 1);
    m_view->TypeCharForPane(pane, L'/', false, false, several, number);
    placeCaret(g);
    return true;
}
