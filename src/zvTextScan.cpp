// The comment and string scanner of the editing control, and the language
// regions of a line (scripts, style sheets and server blocks embedded in
// markup). Everything here works on the caller's copy of a line and on the
// caller's syntax record, so the colouring, folding and brace-matching code
// (and their worker threads) can run it without the control.
#include "zvTextCtrl.h"

#include "common/CharCase.h"
#include "zvLangSyntax.h"
#include "zvPaintCommands.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <optional>

namespace {
namespace textscan {

// No line takes part beyond this many characters.
constexpr int64_t kScanLimit = 20001;

int64_t TabWidthAt(int64_t column, const std::vector<int64_t>& tabStops, int64_t& intervalStart)
{
    int64_t start = 0;
    for (size_t i = 0; i < tabStops.size(); ++i) {
        const int64_t w = tabStops[i] > 0 ? tabStops[i] : 1;
        if (i + 1 == tabStops.size() || column < start + w) {
            intervalStart = start;
            return w;
        }
        start += w;
    }
    intervalStart = 0;
    return 4;
}

// Column after a tab at column c: the end of the tab interval holding c.
int64_t NextTabColumn(int64_t column, const std::vector<int64_t>& tabStops)
{
    int64_t start = 0;
    const int64_t w = TabWidthAt(column, tabStops, start);
    return column + (w - ((column - start) % w));
}

bool MatchNoCase(const wchar_t* text, int64_t available, const wchar_t* what, int32_t length)
{
    if (length <= 0 || !what || available < length)
        return false;
    for (int32_t k = 0; k < length; ++k) {
        if (qrl_util::Latin1ToLowerChar(text[k]) != qrl_util::Latin1ToLowerChar(what[k]))
            return false;
    }
    return true;
}

int32_t ShortLength(const wchar_t* text, int32_t max)
{
    if (!text)
        return 0;
    int32_t n = 0;
    while (n < max && text[n])
        ++n;
    return n;
}

enum Category : uint8_t { kCode, kLineComment, kBlockComment, kString };

// Walks a line character by character (a comment marker or a string quote
// run is taken whole), so the category of each position is known as the
// walk passes it.
class CommentScanner {
public:
    CommentScanner(const wchar_t* text, int64_t count, SyntaxInfo& info, int32_t language,
                   const std::vector<int64_t>& tabStops)
        : m_text(text), m_count(std::min(count, kScanLimit)), m_info(info), m_tabStops(tabStops)
    {
        m_python = zvLangSyntax::GetLanguageKind(language) == 22;
        m_nest = zvLangSyntax::HasNestedBlockComments(language);
        if (info.strings && info.strings[0]) {
            m_quote1 = info.strings[1];
            m_quote2 = info.strings[2];
        }
        m_lineLength[0] = ShortLength(info.lineComment, 5);
        m_lineLength[1] = ShortLength(info.lineCommentAlt, 5);
    }

    // Starts at index from with the given entry state; the display column
    // and the previous character are those of the text before it.
    void Start(int32_t blockState, int32_t word, int64_t from = 0)
    {
        m_pos = 0;
        m_column = 0;
        m_prev = 0;
        from = std::min(std::max<int64_t>(from, 0), m_count);
        while (m_pos < from)
            Consume(1);
        m_lastCode = -1;
        m_escaped = false;
        m_block = blockState > 0 ? 1 : (blockState < 0 ? -1 : 0);
        m_inLine = m_block == 0 && (word & 1) != 0;
        m_string = 0;
        m_triple = m_literal = false;
        if (m_block == 0 && !m_inLine) {
            if (word & 4)
                m_string = 1;
            else if (word & 8)
                m_string = 2;
            m_triple = m_string != 0 && (word & 16) != 0;
            m_literal = m_string == 1 && (word & 32) != 0;
        }
    }

    int64_t Position() const { return m_pos; }
    int64_t Count() const { return m_count; }
    int64_t LastCode() const { return m_lastCode; }
    bool AtEnd() const { return m_pos >= m_count; }
    bool InString() const { return m_string != 0; }
    bool InLineComment() const { return m_inLine; }
    bool InBlockComment() const { return m_block != 0; }

    // Category of the character at index (index >= Position()); the walk
    // passes it. Past the end: the state there.
    Category CategoryAt(int64_t index)
    {
        Category c = Current();
        while (m_pos <= index && m_pos < m_count)
            c = Step();
        if (index >= m_count)
            return Current();
        return c;
    }

    void Finish()
    {
        while (m_pos < m_count)
            Step();
    }

    int32_t BlockResult() const
    {
        if (m_block > 0 && m_info.blockCommentOffLength > 0)
            return 1;
        if (m_block < 0 && m_info.blockCommentOffAltLength > 0)
            return -1;
        return 0;
    }

    int32_t WordResult() const
    {
        if (m_inLine) {
            int64_t k = m_count - 1;
            while (k >= 0 && (m_text[k] == L' ' || m_text[k] == L'\t' || m_text[k] == L'\r' || m_text[k] == L'\n'))
                --k;
            if (m_info.lineContinuationChar && k >= 0 && m_text[k] == m_info.lineContinuationChar)
                return 3;
            return 1;
        }
        if (m_string == 1)
            return 4 + (m_triple ? 16 : 0) + (m_literal ? 32 : 0);
        if (m_string == 2)
            return 8 + (m_triple ? 16 : 0);
        return 0;
    }

private:
    Category Current() const
    {
        if (m_inLine)
            return kLineComment;
        if (m_block)
            return kBlockComment;
        if (m_string)
            return kString;
        return kCode;
    }

    void Consume(int64_t n)
    {
        for (int64_t k = 0; k < n && m_pos < m_count; ++k) {
            const wchar_t c = m_text[m_pos++];
            if (c == L'\t') {
                m_column = NextTabColumn(m_column, m_tabStops);
            } else if (c == L'\n') {
                m_column = 0;
                m_prev = 0;
                continue;
            } else {
                ++m_column;
            }
            m_prev = c;
        }
    }

    bool MatchAt(const wchar_t* what, int32_t length) const
    {
        return MatchNoCase(m_text + m_pos, m_count - m_pos, what, length);
    }

    int32_t LineCommentAt(int which) const
    {
        const int32_t length = m_lineLength[which];
        if (length == 0 || m_count - m_pos < length)
            return 0;
        const wchar_t* marker = which == 0 ? m_info.lineComment : m_info.lineCommentAlt;
        for (int32_t k = 0; k < length; ++k) {
            if (m_text[m_pos + k] != marker[k])
                return 0;
        }
        const uint8_t* allowed = which == 0 ? m_info.lineCommentPrecedingChars : m_info.lineCommentPrecedingCharsAlt;
        if (allowed && !allowed[static_cast<uint32_t>(m_prev) & 0xFF])
            return 0;
        const ColumnRange* ranges = which == 0 ? m_info.lineCommentColumns : m_info.lineCommentColumnsAlt;
        if (ranges && !zvTextCtrl::IsInColumnRanges(m_column, ranges))
            return 0;
        return length;
    }

    bool NextTwoAre(wchar_t q) const
    {
        return m_pos + 2 < m_count && m_text[m_pos + 1] == q && m_text[m_pos + 2] == q;
    }

    bool PrefixedQuote() const
    {
        if (!m_info.stringLiteralPrefix)
            return false;
        int64_t k = m_pos - 1;
        while (k >= 0 && (m_text[k] == L' ' || m_text[k] == L'\t'))
            --k;
        return k >= 0 && m_text[k] == m_info.stringLiteralPrefix;
    }

    Category Step()
    {
        const wchar_t c = m_text[m_pos];
        if ((c == L'\r' && m_pos + 1 < m_count && m_text[m_pos + 1] == L'\n') || c == L'\n') {
            // An inner line end closes a line comment and whatever string it held.
            const Category cat = Current();
            if (m_inLine) {
                m_inLine = false;
                m_string = 0;
                m_triple = m_literal = false;
            }
            m_escaped = false;
            Consume(c == L'\r' ? 2 : 1);
            m_column = 0;
            m_prev = 0;
            return cat;
        }
        if (m_inLine) {
            Consume(1);
            return kLineComment;
        }
        if (m_block != 0)
            return StepInComment();
        if (m_string != 0)
            return StepInString(c);

        if (m_escaped) {
            m_escaped = false;
            m_lastCode = m_pos;
            Consume(1);
            return kCode;
        }
        int32_t lineLength = LineCommentAt(0);
        if (lineLength == 0)
            lineLength = LineCommentAt(1);
        int32_t openLength = 0;
        int32_t openPair = 0;
        if (MatchAt(m_info.blockCommentOn, m_info.blockCommentOnLength)) {
            openLength = m_info.blockCommentOnLength;
            openPair = 1;
        } else if (MatchAt(m_info.blockCommentOnAlt, m_info.blockCommentOnAltLength)) {
            openLength = m_info.blockCommentOnAltLength;
            openPair = -1;
        }
        // The longer marker wins ("--" against "--[[").
        if (openLength > 0 && openLength >= lineLength) {
            m_block = openPair;
            Consume(openLength);
            return kBlockComment;
        }
        if (lineLength > 0) {
            m_inLine = true;
            Consume(1);
            return kLineComment;
        }
        if (m_info.escapeChar && c == m_info.escapeChar) {
            m_escaped = true;
            m_lastCode = m_pos;
            Consume(1);
            return kCode;
        }
        if ((m_quote1 && c == m_quote1) || (m_quote2 && c == m_quote2)) {
            m_string = (m_quote1 && c == m_quote1) ? 1 : 2;
            m_literal = m_string == 1 && PrefixedQuote();
            m_triple = m_python && NextTwoAre(c);
            Consume(m_triple ? 3 : 1);
            return kString;
        }
        if (m_nest) {
            // Stray closers outside a comment only lower their pair's depth.
            if (MatchAt(m_info.blockCommentOff, m_info.blockCommentOffLength) && m_info.scanState[0] > 0)
                --m_info.scanState[0];
            else if (MatchAt(m_info.blockCommentOffAlt, m_info.blockCommentOffAltLength) && m_info.scanState[1] > 0)
                --m_info.scanState[1];
        }
        m_lastCode = m_pos;
        Consume(1);
        return kCode;
    }

    Category StepInComment()
    {
        const int own = m_block > 0 ? 0 : 1;
        const wchar_t* close = own == 0 ? m_info.blockCommentOff : m_info.blockCommentOffAlt;
        const int32_t closeLength = own == 0 ? m_info.blockCommentOffLength : m_info.blockCommentOffAltLength;
        if (MatchAt(close, closeLength)) {
            if (m_nest && m_info.scanState[own] > 0)
                --m_info.scanState[own];
            else
                m_block = 0;
            Consume(closeLength);
            return kBlockComment;
        }
        if (m_nest) {
            if (MatchAt(m_info.blockCommentOn, m_info.blockCommentOnLength)) {
                ++m_info.scanState[0];
                Consume(m_info.blockCommentOnLength);
                return kBlockComment;
            }
            if (MatchAt(m_info.blockCommentOnAlt, m_info.blockCommentOnAltLength)) {
                ++m_info.scanState[1];
                Consume(m_info.blockCommentOnAltLength);
                return kBlockComment;
            }
            const int other = 1 - own;
            const wchar_t* otherClose = other == 0 ? m_info.blockCommentOff : m_info.blockCommentOffAlt;
            const int32_t otherLength = other == 0 ? m_info.blockCommentOffLength : m_info.blockCommentOffAltLength;
            if (MatchAt(otherClose, otherLength)) {
                if (m_info.scanState[other] > 0)
                    --m_info.scanState[other];
                Consume(otherLength);
                return kBlockComment;
            }
        }
        Consume(1);
        return kBlockComment;
    }

    Category StepInString(wchar_t c)
    {
        const wchar_t quote = m_string == 1 ? m_quote1 : m_quote2;
        if (m_literal) {
            if (c == quote) {
                if (m_pos + 1 < m_count && m_text[m_pos + 1] == quote) {
                    Consume(2);  // a doubled quote stands for one quote
                    return kString;
                }
                m_string = 0;
                m_literal = false;
            }
            Consume(1);
            return kString;
        }
        if (m_escaped) {
            m_escaped = false;
            Consume(1);
            return kString;
        }
        if (m_info.escapeChar && c == m_info.escapeChar) {
            m_escaped = true;
            Consume(1);
            return kString;
        }
        if (c == quote) {
            if (m_triple) {
                if (NextTwoAre(quote)) {
                    m_string = 0;
                    m_triple = false;
                    Consume(3);
                    return kString;
                }
            } else {
                m_string = 0;
            }
        }
        Consume(1);
        return kString;
    }

    const wchar_t* m_text;
    int64_t m_count;
    SyntaxInfo& m_info;
    const std::vector<int64_t>& m_tabStops;
    bool m_python = false;
    bool m_nest = false;
    wchar_t m_quote1 = 0;
    wchar_t m_quote2 = 0;
    int32_t m_lineLength[2] = {0, 0};

    int64_t m_pos = 0;
    int64_t m_column = 0;
    wchar_t m_prev = 0;
    int64_t m_lastCode = -1;
    int32_t m_block = 0;
    int m_string = 0;
    bool m_triple = false;
    bool m_literal = false;
    bool m_escaped = false;
    bool m_inLine = false;
};

void LoadSyntax(int32_t language, SyntaxInfo& info)
{
    info = SyntaxInfo();
    zvLangSyntax::GetSyntaxInfo(language, info);
}

// ---- language regions --------------------------------------------------------

int32_t LanguageOfKind(int32_t kind)
{
    if (kind <= 0 || kind >= kLanguageKindCount)
        return -1;
    const int32_t language = zvLangSyntax::Table().kindLanguage[kind];
    return zvLangSyntax::IsValidLanguage(language) ? language : -1;
}

int32_t FirstLanguageOfKinds(std::initializer_list<int32_t> kinds)
{
    for (int32_t kind : kinds) {
        const int32_t language = LanguageOfKind(kind);
        if (language >= 0)
            return language;
    }
    return -1;
}

bool EmbedsLanguages(int32_t kind)
{
    if (kind <= 0 || kind >= kLanguageKindCount)
        return false;
    return zvLangSyntax::Table().hostsEmbeddedLanguages[kind] != 0;
}

// Up to max characters from index, letters lower-cased, into out (ended).
void TakeLower(const wchar_t* text, int64_t length, int64_t index, int max, wchar_t* out)
{
    int k = 0;
    for (; k < max && index + k < length; ++k)
        out[k] = qrl_util::Latin1ToLowerChar(text[index + k]);
    out[k] = 0;
}

bool StartsWith(const wchar_t* text, const wchar_t* prefix)
{
    return std::wcsncmp(text, prefix, std::wcslen(prefix)) == 0;
}

int64_t FindText(const wchar_t* text, int64_t from, int64_t to, const wchar_t* what)
{
    const int64_t n = static_cast<int64_t>(std::wcslen(what));
    for (int64_t i = from; i + n <= to; ++i) {
        if (text[i] == what[0] && std::wcsncmp(text + i, what, static_cast<size_t>(n)) == 0)
            return i;
    }
    return -1;
}

// The ">" that closes the tag opened at lt, further "<" nesting; -1 none.
int64_t TagEnd(const wchar_t* text, int64_t length, int64_t lt)
{
    int64_t depth = 0;
    for (int64_t i = lt + 1; i < length; ++i) {
        if (text[i] == L'<') {
            ++depth;
        } else if (text[i] == L'>') {
            if (depth == 0)
                return i;
            --depth;
        }
    }
    return -1;
}

// Category of every position of a line under the language in force, filled
// as far as asked. A switch restarts the walk with the new language from its
// column; positions before it keep what they were given.
class LineCategories {
public:
    LineCategories(const wchar_t* text, int64_t length, const std::vector<int64_t>& tabStops)
        : m_text(text), m_length(std::min(length, kScanLimit)), m_tabStops(tabStops)
    {
        std::fill(m_categories, m_categories + m_length, static_cast<uint8_t>(kCode));
    }

    void Begin(int32_t language, int64_t at, int32_t block, int32_t word, uint32_t depth1, uint32_t depth2)
    {
        m_scanner.reset();
        LoadSyntax(language, m_info);
        m_info.scanState[0] = static_cast<int32_t>(std::min<uint32_t>(depth1, 0x7fffffff));
        m_info.scanState[1] = static_cast<int32_t>(std::min<uint32_t>(depth2, 0x7fffffff));
        m_scanner.emplace(m_text, m_length, m_info, language, m_tabStops);
        m_scanner->Start(block, word, at);
        m_filled = std::min(std::max<int64_t>(at, 0), m_length);
    }

    Category At(int64_t index)
    {
        if (index < 0 || index >= m_length)
            return kCode;
        while (m_filled <= index && m_scanner && !m_scanner->AtEnd()) {
            const int64_t from = m_scanner->Position();
            const Category c = m_scanner->CategoryAt(from);
            const int64_t to = std::min(m_scanner->Position(), m_length);
            for (int64_t k = from; k < to; ++k)
                m_categories[k] = static_cast<uint8_t>(c);
            m_filled = to;
        }
        return static_cast<Category>(m_categories[index]);
    }

private:
    const wchar_t* m_text;
    int64_t m_length;
    const std::vector<int64_t>& m_tabStops;
    SyntaxInfo m_info;
    std::optional<CommentScanner> m_scanner;
    int64_t m_filled = 0;
    uint8_t m_categories[kScanLimit];
};

// A language switch found on the line.
struct RegionEvent {
    int32_t language = -1;       // entered, or left (-1: the innermost)
    int64_t column = 0;          // where the entered or the outer language applies
    int64_t marker = 0;          // where the tag or the exit string begins
    bool lineCommentOk = false;  // exits: may stand in a line comment
    bool inStringOk = false;
};

constexpr int kMaxEvents = 16;

struct EventTable {
    RegionEvent events[kMaxEvents];
    int count = 0;
    // Further ones overwrite the last.
    void Add(const RegionEvent& e)
    {
        events[count < kMaxEvents ? count : kMaxEvents - 1] = e;
        if (count < kMaxEvents)
            ++count;
    }
    bool Full() const { return count >= kMaxEvents; }
};

// The language a script tag's type or language attribute names, or the
// fallback when it names nothing known.
int32_t ScriptLanguage(const wchar_t* text, int64_t lt, int64_t tagEnd, int64_t length, int32_t fallback,
                       LineCategories& categories)
{
    static const wchar_t* const kAttributes[] = {L"ype=\"", L"YPE=\"", L"age=\"", L"AGE=\""};
    int64_t at = -1;
    for (const wchar_t* attribute : kAttributes) {
        at = FindText(text, lt, length, attribute);
        if (at >= 0)
            break;
    }
    if (at < 0 || at >= tagEnd || categories.At(at) != kCode)
        return fallback;
    wchar_t value[21];
    TakeLower(text, std::min(length, tagEnd), at + 5, 19, value);
    // The value ends after its closing quote when that comes within it.
    if (wchar_t* quote = std::wcschr(value, L'"'))
        quote[1] = 0;
    struct Key {
        const wchar_t* text;
        int which;
    };
    static const Key kKeys[] = {
        {L"javascript\"", 0}, {L"js\"", 0},  {L"jscript\"", 0}, {L"java\"", 1},         {L"ecma\"", 2},
        {L"c#\"", 3},         {L"cs\"", 3},  {L"csharp\"", 3},  {L"php\"", 4},          {L"python\"", 5},
        {L"vbscript\"", 6},   {L"vbs\"", 6}, {L"visual basic\"", 7}, {L"vb\"", 7},      {L"xml\"", 8},
        {L"asp\"", 9},        {L"css\"", 10},
    };
    for (const Key& key : kKeys) {
        if (!std::wcsstr(value, key.text))
            continue;
        switch (key.which) {
        case 0: return LanguageOfKind(19);
        case 1: return LanguageOfKind(18);
        case 2: return LanguageOfKind(20);
        case 3: return LanguageOfKind(10);
        case 4: return LanguageOfKind(21);
        case 5: return LanguageOfKind(22);
        case 6: return FirstLanguageOfKinds({8, 9, 7});
        case 7: return LanguageOfKind(7);
        case 8: return LanguageOfKind(23);
        case 9: return FirstLanguageOfKinds({9, 8, 7});
        default: return LanguageOfKind(11);
        }
    }
    return fallback;
}

// The earliest exit from the resume column: "</script", "</html", "</style"
// outside strings and block comments (and outside line comments when the
// line started in PHP or ASP), "?>" and "%>" outside strings and block
// comments. kind: 1 script, 2 html, 3 style, 4 server block.
bool FindExit(const wchar_t* text, int64_t length, int64_t from, int32_t startKind, LineCategories& categories,
              RegionEvent& exit, int& kind, int64_t& resume)
{
    const bool serverStart = startKind == 21 || startKind == 9;
    for (int64_t i = from; i + 1 < length; ++i) {
        const wchar_t c = text[i];
        if (c == L'<' && text[i + 1] == L'/') {
            wchar_t name[8];
            TakeLower(text, length, i + 2, 7, name);
            int which = 0;
            if (StartsWith(name, L"script"))
                which = 1;
            else if (StartsWith(name, L"html"))
                which = 2;
            else if (StartsWith(name, L"style"))
                which = 3;
            if (!which)
                continue;
            const Category cat = categories.At(i);
            if (cat == kString || cat == kBlockComment || (cat == kLineComment && serverStart))
                continue;
            exit = RegionEvent();
            exit.marker = i;
            exit.lineCommentOk = !serverStart;
            kind = which;
            if (which == 1) {
                exit.language = -1;
                exit.column = i;
                resume = i + 8;
            } else if (which == 2) {
                exit.language = LanguageOfKind(13);
                exit.column = i + 7;
                resume = i + 6;
            } else {
                exit.language = LanguageOfKind(11);
                exit.column = i;
                resume = i + 7;
            }
            exit.column = std::min(exit.column, length);
            return true;
        }
        if ((c == L'?' || c == L'%') && text[i + 1] == L'>') {
            const Category cat = categories.At(i);
            if (cat == kString || cat == kBlockComment)
                continue;
            exit = RegionEvent();
            exit.marker = i;
            exit.lineCommentOk = true;
            exit.language = c == L'?' ? LanguageOfKind(21) : FirstLanguageOfKinds({9, 8, 7});
            exit.column = i + 2;
            kind = 4;
            resume = i + 2;
            return true;
        }
    }
    return false;
}

// The earliest "<" in [from, to) outside comments and strings that opens an
// embedded language of a loaded kind.
bool FindEntry(const wchar_t* text, int64_t length, int64_t from, int64_t to, int32_t documentKind,
               LineCategories& categories, RegionEvent& entry, int64_t& resume)
{
    for (int64_t i = from; i < to && i < length; ++i) {
        if (text[i] != L'<')
            continue;
        wchar_t name[8];
        TakeLower(text, length, i + 1, 7, name);
        int which = 0;
        if (StartsWith(name, L"script"))
            which = 1;
        else if (name[0] == L'%')
            which = 2;
        else if (name[0] == L'?')
            which = 3;
        else if (StartsWith(name, L"html"))
            which = 4;
        else if (StartsWith(name, L"style"))
            which = 5;
        if (!which || categories.At(i) != kCode)
            continue;
        const int64_t end = (which == 2 || which == 3) ? -1 : TagEnd(text, length, i);
        const bool selfClosing = end > 0 && text[end - 1] == L'/';
        int32_t language = -1;
        int64_t column = i;
        switch (which) {
        case 1:
            if (end < 0)
                continue;
            language = ScriptLanguage(text, i, end, length, selfClosing ? -1 : LanguageOfKind(19), categories);
            column = end + 1;
            break;
        case 2:
            language = FirstLanguageOfKinds({9, 8, 7});
            break;
        case 3:
            if (name[1] == L'x' && name[2] == L'm' && name[3] == L'l') {
                language = LanguageOfKind(23);
                column = i + 5;
            } else {
                language = LanguageOfKind(21);
            }
            break;
        case 4:
            if (end < 0 || selfClosing)
                continue;
            language = (documentKind >= 14 && documentKind <= 17) ? LanguageOfKind(documentKind) : LanguageOfKind(13);
            column = end + 1;
            break;
        default:
            if (end < 0 || selfClosing)
                continue;
            language = LanguageOfKind(11);
            column = std::max(end + 1, i + 6);
            break;
        }
        if (language < 0)
            continue;
        entry = RegionEvent();
        entry.language = language;
        entry.column = std::min(column, length);
        entry.marker = i;
        resume = std::max(entry.column, i + 1);
        return true;
    }
    return false;
}

// Brings a stack that does not end in the state's language back to it.
void SettleStack(LineState& state)
{
    const int32_t depth = state.languageStackDepth;
    if (depth < 0 || depth >= kMaxLineRegions || state.languageStack[depth] != state.language) {
        state.languageStackDepth = 0;
        state.languageStack[0] = state.language;
    }
}

int32_t TopOf(const LineState& state)
{
    const int32_t depth = std::min(std::max(state.languageStackDepth, 0), kMaxLineRegions - 1);
    return state.languageStack[depth];
}

}  // namespace textscan
}  // namespace

// ---- public operations ------------------------------------------------------------

bool zvTextCtrl::IsInColumnRanges(int64_t column, const ColumnRange* ranges)
{
    if (!ranges || (ranges[0].first == 0 && ranges[0].last == 0))
        return true;
    for (int k = 0; k < 4; ++k) {
        if (ranges[k].first == 0 && ranges[k].last == 0)
            continue;
        if (static_cast<int64_t>(ranges[k].first) - 1 <= column && column < ranges[k].last)
            return true;
    }
    return false;
}

int32_t zvTextCtrl::ScanCommentState(const wchar_t* text, SyntaxInfo& info, int64_t count, int32_t blockState,
                                     int32_t* stateWord, int64_t* lastCode, int32_t language,
                                     const std::vector<int64_t>& tabStops)
{
    if (!zvLangSyntax::IsValidLanguage(language) || !text || count < 0) {
        if (stateWord)
            *stateWord = 0;
        if (lastCode)
            *lastCode = std::max<int64_t>(count, 0);
        return 0;
    }
    textscan::CommentScanner scan(text, count, info, language, tabStops);
    scan.Start(blockState, stateWord ? *stateWord : 0);
    scan.Finish();
    if (stateWord)
        *stateWord = scan.WordResult();
    if (lastCode)
        *lastCode = scan.LastCode();
    return scan.BlockResult();
}

int32_t zvTextCtrl::ScanLineEndState(const wchar_t* text, SyntaxInfo& info, int64_t count, int32_t* stateWord,
                                     int64_t* lastCode, const LineState& state, const std::vector<int64_t>& tabStops)
{
    int32_t word = stateWord ? *stateWord : state.stringFlags;
    int32_t block = state.commentState;
    int64_t last = -1;
    int32_t language = state.language;
    count = std::min(std::max<int64_t>(count, 0), textscan::kScanLimit);
    int64_t from = 0;
    info = SyntaxInfo();
    zvLangSyntax::GetSyntaxInfo(language, info);
    info.scanState[0] = static_cast<int32_t>(std::min<uint32_t>(state.commentNesting, 0x7fffffff));
    info.scanState[1] = static_cast<int32_t>(std::min<uint32_t>(state.altCommentNesting, 0x7fffffff));
    for (int k = 0; k <= kMaxLineRegions; ++k) {
        const bool isSwitch = k < kMaxLineRegions && state.regions[k].column != kRegionEnd;
        const int64_t to = isSwitch ? std::min(std::max<int64_t>(state.regions[k].column, from), count) : count;
        if (zvLangSyntax::IsValidLanguage(language) && text) {
            textscan::CommentScanner scan(text, to, info, language, tabStops);
            scan.Start(block, word, from);
            scan.Finish();
            word = scan.WordResult();
            block = scan.BlockResult();
            if (scan.LastCode() >= 0)
                last = scan.LastCode();
        } else {
            // Without a language everything is code.
            word = 0;
            block = 0;
            if (to > from)
                last = to - 1;
        }
        if (!isSwitch)
            break;
        // A switch starts the next language afresh.
        from = to;
        language = state.regions[k].language;
        word = 0;
        block = 0;
        info = SyntaxInfo();
        zvLangSyntax::GetSyntaxInfo(language, info);
    }
    if (stateWord)
        *stateWord = word;
    if (lastCode)
        *lastCode = last;
    return block;
}

void zvTextCtrl::ScanLineCategories(const wchar_t* text, int64_t count, const LineState& state,
                                    const std::vector<int64_t>& tabStops, uint8_t* categories)
{
    count = std::min(std::max<int64_t>(count, 0), textscan::kScanLimit);
    if (!text || !categories || count == 0)
        return;
    int32_t word = state.stringFlags;
    int32_t block = state.commentState;
    int32_t language = state.language;
    int64_t from = 0;
    SyntaxInfo info;
    zvLangSyntax::GetSyntaxInfo(language, info);
    info.scanState[0] = static_cast<int32_t>(std::min<uint32_t>(state.commentNesting, 0x7fffffff));
    info.scanState[1] = static_cast<int32_t>(std::min<uint32_t>(state.altCommentNesting, 0x7fffffff));
    for (int k = 0; k <= kMaxLineRegions; ++k) {
        const bool isSwitch = k < kMaxLineRegions && state.regions[k].column != kRegionEnd;
        const int64_t to = isSwitch ? std::min(std::max<int64_t>(state.regions[k].column, from), count) : count;
        if (zvLangSyntax::IsValidLanguage(language)) {
            textscan::CommentScanner scan(text, to, info, language, tabStops);
            scan.Start(block, word, from);
            while (!scan.AtEnd()) {
                const int64_t at = scan.Position();
                const textscan::Category c = scan.CategoryAt(at);
                for (int64_t i = at; i < scan.Position(); ++i)
                    categories[i] = static_cast<uint8_t>(c);
            }
        } else {
            std::fill(categories + from, categories + to, static_cast<uint8_t>(textscan::kCode));
        }
        if (!isSwitch)
            break;
        from = to;
        language = state.regions[k].language;
        word = 0;
        block = 0;
        info = SyntaxInfo();
        zvLangSyntax::GetSyntaxInfo(language, info);
    }
}

int32_t zvTextCtrl::PushRegionLanguage(int32_t language, int32_t slot, int32_t column, LineState& state)
{
    wxASSERT_MSG(slot >= 0 && slot < kMaxLineRegions, "region slot out of range");
    if (slot < 0 || slot >= kMaxLineRegions)
        return textscan::TopOf(state);
    if (!zvLangSyntax::IsValidLanguage(language))
        language = textscan::TopOf(state);
    if (state.languageStackDepth < 0)
        state.languageStackDepth = 0;
    if (state.languageStackDepth + 1 < kMaxLineRegions)
        state.languageStack[++state.languageStackDepth] = language;
    else
        language = textscan::TopOf(state);  // a full stack keeps its top
    state.regions[slot].language = language;
    state.regions[slot].column = column;
    return language;
}

int32_t zvTextCtrl::PopRegionLanguage(int32_t language, int32_t slot, int32_t column, LineState& state,
                                      int32_t fallback)
{
    wxASSERT_MSG(slot >= 0 && slot < kMaxLineRegions, "region slot out of range");
    if (slot < 0 || slot >= kMaxLineRegions)
        return textscan::TopOf(state);
    int32_t depth = std::min(std::max(state.languageStackDepth, 0), kMaxLineRegions - 1);
    if (!zvLangSyntax::IsValidLanguage(language))
        language = state.languageStack[depth];
    int32_t at = depth;
    while (at >= 0 && state.languageStack[at] != language)
        --at;
    if (at < 0)
        at = depth;  // not on the stack: the top goes
    if (depth == 0) {
        // The last entry is never removed; leaving it returns to the fallback.
        if (zvLangSyntax::IsValidLanguage(fallback))
            state.languageStack[0] = fallback;
    } else {
        for (int32_t k = at; k < depth; ++k)
            state.languageStack[k] = state.languageStack[k + 1];
        state.languageStack[depth] = -1;
        --depth;
    }
    state.languageStackDepth = depth;
    const int32_t top = state.languageStack[depth];
    state.regions[slot].language = top;
    state.regions[slot].column = column;
    return top;
}

void zvTextCtrl::StringQuoteChars(int32_t language, wchar_t& quote1, wchar_t& quote2)
{
    if (language == -1) {
        quote1 = L'\'';
        quote2 = L'"';
        return;
    }
    quote1 = 0;
    quote2 = 0;
    SyntaxInfo info;
    zvLangSyntax::GetSyntaxInfo(language, info);
    if (info.strings && info.strings[0]) {
        quote1 = info.strings[1];
        quote2 = info.strings[2];
    }
}

bool zvTextCtrl::ScanLineLanguageRegions(const wchar_t* text, const wchar_t* textInPlace, LineState& state,
                                         int64_t length, SyntaxInfo* info, const std::vector<int64_t>& tabStops,
                                         int32_t documentLanguage, const MarkdownSource* markdown)
{
    using namespace textscan;
    state.regions[0].column = kRegionEnd;
    state.hasRegions = 0;
    if (!zvLangSyntax::IsValidLanguage(documentLanguage))
        return false;
    length = std::min(std::max<int64_t>(length, 0), kScanLimit);
    if (!text)
        length = 0;
    SettleStack(state);

    const int32_t documentKind = zvLangSyntax::GetLanguageKind(documentLanguage);
    const int32_t startLanguage = state.language;
    const int32_t startKind = zvLangSyntax::GetLanguageKind(startLanguage);
    EventTable entries;
    EventTable exits;
    // Categories are wanted only on the embedding path (20 kB of the call's
    // own storage).
    std::optional<LineCategories> categories;

    const bool markdownDocument = documentKind == 31;
    const bool markdownText = markdownDocument && markdown && markdown->state && markdown->length > 0;
    const bool tooShort = markdownText ? length <= 0 : length <= 1;
    (void)textInPlace;
    if (EmbedsLanguages(documentKind) && !tooShort && !markdownDocument) {
        categories.emplace(text, length, tabStops);
        categories->Begin(startLanguage, 0, state.commentState, state.stringFlags, state.commentNesting,
                          state.altCommentNesting);
        // The step search follows the language in force on a scratch stack.
        LineState scratch = state;
        int64_t resume = 0;
        while (resume < length && !entries.Full() && !exits.Full()) {
            RegionEvent exit;
            int exitKind = 0;
            int64_t exitResume = 0;
            const bool hasExit = FindExit(text, length, resume, startKind, *categories, exit, exitKind, exitResume);
            RegionEvent entry;
            int64_t entryResume = 0;
            const bool hasEntry =
                FindEntry(text, length, resume, hasExit ? exit.marker : length, documentKind, *categories, entry,
                          entryResume);
            if (!hasExit && !hasEntry)
                break;
            int64_t next = resume + 1;
            int64_t restart = 0;
            if (hasEntry) {
                entries.Add(entry);
                PushRegionLanguage(entry.language, 0, static_cast<int32_t>(entry.column), scratch);
                next = std::max(next, entryResume);
                restart = entry.column;
            }
            if (hasExit) {
                exits.Add(exit);
                PopRegionLanguage(exit.language, 0, static_cast<int32_t>(exit.column), scratch, documentLanguage);
                next = std::max(next, exitResume);
                restart = std::max(restart, exit.column);
            }
            categories->Begin(TopOf(scratch), restart, 0, 0, 0, 0);
            resume = next;
        }
    }
    if (markdownDocument && markdownText && textInPlace && !tooShort && EmbedsLanguages(documentKind)) {
        // A markdown document switches to HTML inside HTML blocks: the
        // markdown state is stepped over the line and its terminator.
        const int32_t htmlLanguage = LanguageOfKind(13);
        const int32_t markdownLanguage = documentLanguage;
        int64_t span = length;
        if (markdown->length > length) {
            if (textInPlace[length] == L'\r')
                span += (markdown->length > length + 1 && textInPlace[length + 1] == L'\n') ? 2 : 1;
            else if (textInPlace[length] == L'\n')
                span += 1;
        }
        HighlightState walk = *markdown->state;
        bool inHtml = walk.InHtmlBlock();
        for (int64_t i = 0; i < span; ++i) {
            walk.ScanLine(textInPlace + i, markdown->length - i);
            const bool now = walk.InHtmlBlock();
            if (now == inHtml)
                continue;
            inHtml = now;
            RegionEvent e;
            e.column = std::min(i, length);
            e.marker = e.column;
            if (now) {
                e.language = htmlLanguage;
                if (e.language >= 0)
                    entries.Add(e);
            } else {
                e.language = markdownLanguage;
                exits.Add(e);
            }
        }
        if (entries.count || exits.count)
            categories.emplace(text, length, tabStops);
    }

    // Merge in column order, each event checked against the language then in force.
    int32_t current = startLanguage;
    int slot = 0;
    if (entries.count || exits.count) {
        LineCategories& check = *categories;
        check.Begin(startLanguage, 0, state.commentState, state.stringFlags, state.commentNesting,
                    state.altCommentNesting);
        int ie = 0;
        int ix = 0;
        auto exitValid = [&](const RegionEvent& e) {
            const Category cat = check.At(e.marker);
            return cat == kCode || (cat == kLineComment && e.lineCommentOk);
        };
        auto entryValid = [&](const RegionEvent& e) { return check.At(e.marker) == kCode; };
        while (slot < kMaxLineRegions && (ie < entries.count || ix < exits.count)) {
            const int64_t ce = ie < entries.count ? entries.events[ie].column : INT64_MAX;
            const int64_t cx = ix < exits.count ? exits.events[ix].column : INT64_MAX;
            if (ce > 4096 && cx > 4096)
                break;
            bool applied = false;
            int64_t column = 0;
            if (ce == cx) {
                const RegionEvent& en = entries.events[ie++];
                const RegionEvent& ex = exits.events[ix++];
                const bool okEntry = entryValid(en);
                const bool okExit = exitValid(ex);
                column = ce;
                if (ex.marker < ce) {
                    if (okExit)
                        current = PopRegionLanguage(ex.language, slot, static_cast<int32_t>(column), state,
                                                    documentLanguage);
                    if (okEntry)
                        current = PushRegionLanguage(en.language, slot, static_cast<int32_t>(column), state);
                } else {
                    if (okEntry)
                        current = PushRegionLanguage(en.language, slot, static_cast<int32_t>(column), state);
                    if (okExit)
                        current = PopRegionLanguage(ex.language, slot, static_cast<int32_t>(column), state,
                                                    documentLanguage);
                }
                applied = okEntry || okExit;
            } else if (ce < cx) {
                const RegionEvent& en = entries.events[ie++];
                column = ce;
                if (entryValid(en)) {
                    current = PushRegionLanguage(en.language, slot, static_cast<int32_t>(column), state);
                    applied = true;
                }
            } else {
                const RegionEvent& ex = exits.events[ix++];
                column = cx;
                if (exitValid(ex)) {
                    current = PopRegionLanguage(ex.language, slot, static_cast<int32_t>(column), state,
                                                documentLanguage);
                    applied = true;
                }
            }
            if (!applied)
                continue;
            ++slot;
            if (current != startLanguage)
                state.hasRegions = 1;
            check.Begin(current, column, 0, 0, 0, 0);
        }
    }
    if (slot < kMaxLineRegions) {
        state.regions[slot].column = kRegionEnd;
        state.regions[slot].language = current;
    }

    // The comment and string state at the line end, region by region.
    SyntaxInfo local;
    SyntaxInfo& record = info ? *info : local;
    int32_t word = state.stringFlags;
    const int32_t block = ScanLineEndState(text, record, length, &word, nullptr, state, tabStops);
    state.commentState = block;
    state.stringFlags = word;
    state.commentNesting = static_cast<uint32_t>(std::max(record.scanState[0], 0));
    state.altCommentNesting = static_cast<uint32_t>(std::max(record.scanState[1], 0));
    state.language = current;
    SettleStack(state);
    return state.hasRegions != 0;
}

void zvTextCtrl::UpdateLineRegions(const wchar_t* text, int64_t length, LinePaintContext& context, LineState& state)
{
    length = std::min(std::max<int64_t>(length, 0), textscan::kScanLimit - 1);
    // The scan works on its own copy, ended by a zero character.
    std::vector<wchar_t> copy;
    if (text && length > 0)
        copy.assign(text, text + length);
    copy.push_back(0);
    state.stringFlags &= ~3;
    if (!zvLangSyntax::IsValidLanguage(state.language) || !zvLangSyntax::AllowsMultiLineStrings(state.language))
        state.stringFlags &= ~(4 | 8 | 32);
    context.language = state.language;
    context.commentState = state.commentState;
    ScanLineLanguageRegions(copy.data(), text, state, length, nullptr, m_tabStops, m_language, nullptr);
}
