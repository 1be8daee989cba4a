// The syntax colouring pass: one piece of a visual line (a stretch written in
// one wordfile language) cut into runs of comments, strings, marker spans,
// words and gap characters, each with its colour group's colours and font
// style; markdown pieces follow the markdown scan state first. The pass
// reads the state at the piece start and never writes a line's scanner
// state; only the context's markdown state moves on.
#include "zvPaintCommands.h"
#include "zvTextCtrl.h"

#include "common/CharCase.h"
#include "zvLangSyntax.h"

#include <wx/dc.h>

#include <algorithm>

namespace {

constexpr int kGroups = kColourGroupCount;
// Longest word handed to the word lookup (it keeps 252 characters).
constexpr int64_t kWordChars = 252;

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

bool IsWhitespace(wchar_t c)
{
    // Fixed set, whatever the locale: ASCII blanks, no-break and ideographic space.
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f' || c == L'\v' || c == 0xA0 ||
           c == 0x3000;
}

bool IsAsciiLetter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

bool IsAsciiDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

bool Contains(const wchar_t* set, wchar_t c)
{
    if (!set || c == 0)
        return false;
    for (; *set; ++set)
        if (*set == c)
            return true;
    return false;
}

struct GroupStyle {
    bool loaded = false;
    wxColour foreground;
    wxColour background;
    int32_t style = 0;
};

class PieceColourer {
public:
    PieceColourer(const std::vector<int64_t>& tabStops, const qrlThemes::SyntaxColourSet* theme, const wchar_t* text,
                  int64_t count, LinePaintContext& context, SyntaxRunSink& sink)
        : m_tabStops(tabStops), m_theme(theme), m_text(text), m_count(count), m_ctx(context), m_sink(sink)
    {
    }

    void Run();

private:
    enum class Token { None, LineComment, BlockComment, AltBlockComment, String, Marker, Word };

    const GroupStyle& Group(int32_t group);
    bool MapFull(int64_t margin) const;
    void AdvanceColumnTo(int64_t pos);
    int64_t ColumnAt(int64_t pos)
    {
        AdvanceColumnTo(pos);
        return m_column;
    }
    bool MatchesFolded(int64_t pos, const wchar_t* s, int64_t length) const;
    bool MatchesRestFolded(int64_t pos, const wchar_t* s, int64_t length) const;

    void Emit(int64_t from, int64_t to, const wxColour& fg, const wxColour& bg, int32_t style);
    void EmitGroup(int64_t from, int64_t to, int32_t group);
    void EmitGap(int64_t from, int64_t to, bool lookUp);
    bool LookUp(int64_t from, int64_t length, GroupStyle& out) const;

    int64_t ContinueBlockComment();
    int64_t CompleteBlockComment(int64_t pos, bool alternate);
    int64_t CompleteString(int64_t from, int32_t which, bool triple, bool raw, bool& jsonKey);
    int64_t CompleteWord(int64_t pos) const;
    bool IsLineCommentAt(int64_t pos, const wchar_t* marker, const uint8_t* preceding,
                         const ColumnRange* columns);
    bool IsBlockOpenerAt(int64_t pos, const wchar_t* on, int32_t onLength, const wchar_t* off,
                         int32_t offLength) const;
    bool StartsWord(wchar_t c) const;
    int64_t MarkerEnd(int64_t pos) const;
    void Bookkeep(int64_t pos, bool startsToken);

    // Markdown runs (markdown pieces only): -1 when none was made at s, else
    // the end of the run emitted.
    int64_t TryMarkdownRun(int64_t s, int64_t gapStart);
    void StepMarkdown(HighlightState& state, int64_t pos) const;
    int64_t EmitMarkdownRun(int64_t s, int64_t e, const wxString& name, int64_t gapStart);

    const std::vector<int64_t>& m_tabStops;
    const qrlThemes::SyntaxColourSet* m_theme;
    const wchar_t* m_text;
    int64_t m_count;
    LinePaintContext& m_ctx;
    SyntaxRunSink& m_sink;

    int32_t m_language = -1;
    int32_t m_kind = 0;
    bool m_tag = false;
    bool m_latex = false;
    bool m_markdown = false;
    bool m_nested = false;
    const wchar_t* m_delimiters = nullptr;
    const wchar_t* m_markerOpen = nullptr;
    const wchar_t* m_markerClose = nullptr;
    bool m_strings = false;
    wchar_t m_quote[2] = {0, 0};
    GroupStyle m_groups[kGroups];

    int64_t m_columnPos = 0;  // position whose column m_column is
    int64_t m_column = 0;
    wchar_t m_previous = 0;
    bool m_escapePending = false;
    bool m_prefixSeen = false;
    int64_t m_pieceOffset = 0;  // characters of the line before the piece
    int64_t m_mdStepped = 0;  // first position the context's markdown state has not been stepped over
    bool m_finished = false;  // a markdown run reached the end of the piece
};

const GroupStyle& PieceColourer::Group(int32_t group)
{
    if (group < 0 || group >= kGroups)
        group = 0;
    GroupStyle& g = m_groups[group];
    if (!g.loaded) {
        g.foreground = zvLangSyntax::GetGroupForeground(m_theme, m_language, group);
        g.background = zvLangSyntax::GetGroupBackground(m_theme, m_language, group);
        const int64_t style = zvLangSyntax::GetGroupFontStyle(m_theme, m_language, group);
        g.style = style >= 0 && style <= 3 ? static_cast<int32_t>(style) : 0;
        g.loaded = true;
    }
    return g;
}

bool PieceColourer::MapFull(int64_t margin) const
{
    return m_ctx.isMap && m_ctx.x >= static_cast<int64_t>(m_ctx.clipRect.x) + m_ctx.clipRect.width - margin;
}

void PieceColourer::AdvanceColumnTo(int64_t pos)
{
    for (; m_columnPos < pos && m_columnPos < m_count; ++m_columnPos)
        m_column += m_text[m_columnPos] == L'\t' ? TabStopAdvance(m_tabStops, m_column) : 1;
}

bool PieceColourer::MatchesFolded(int64_t pos, const wchar_t* s, int64_t length) const
{
    if (!s || length <= 0 || pos + length > m_count)
        return false;
    for (int64_t k = 0; k < length; ++k)
        if (qrl_util::Latin1ToLowerChar(m_text[pos + k]) != qrl_util::Latin1ToLowerChar(s[k]))
            return false;
    return true;
}

// First character exact, the rest without regard to case.
bool PieceColourer::MatchesRestFolded(int64_t pos, const wchar_t* s, int64_t length) const
{
    return s && length > 0 && pos < m_count && m_text[pos] == s[0] && MatchesFolded(pos, s, length);
}

void PieceColourer::Emit(int64_t from, int64_t to, const wxColour& fg, const wxColour& bg, int32_t style)
{
    if (to <= from)
        return;
    if (style != m_ctx.fontStyle)
        m_sink.EmitFontStyle(style, m_ctx);
    m_ctx.foreground = fg;
    m_ctx.background = bg;
    m_sink.EmitRun(m_text + from, to - from, m_ctx);
}

void PieceColourer::EmitGroup(int64_t from, int64_t to, int32_t group)
{
    const GroupStyle& g = Group(group);
    Emit(from, to, g.foreground, g.background, g.style);
}

bool PieceColourer::LookUp(int64_t from, int64_t length, GroupStyle& out) const
{
    if (length <= 0)
        return false;
    if (length > kWordChars)
        length = kWordChars;
    // A copy with the character that follows (the lookup reads it for "=")
    // and a terminator, so the lookup never reads past the piece.
    wchar_t word[kWordChars + 2];
    for (int64_t k = 0; k < length; ++k)
        word[k] = m_text[from + k];
    word[length] = from + length < m_count ? m_text[from + length] : 0;
    word[length + 1] = 0;
    int64_t style = 0;
    const bool found =
        zvLangSyntax::GetWordStyle(m_theme, word, length, m_language, out.foreground, out.background, style);
    out.style = style >= 0 && style <= 3 ? static_cast<int32_t>(style) : 0;
    out.loaded = found;
    return found;
}

void PieceColourer::EmitGap(int64_t from, int64_t to, bool lookUp)
{
    const GroupStyle& normal = Group(0);
    if (!lookUp) {
        Emit(from, to, normal.foreground, normal.background, m_ctx.fontStyle);
        return;
    }
    int64_t runStart = from;
    for (int64_t i = from; i < to; ++i) {
        const wchar_t c = m_text[i];
        if (IsWhitespace(c))
            continue;
        GroupStyle found;
        if (!LookUp(i, 1, found))
            continue;
        Emit(runStart, i, normal.foreground, normal.background, 0);
        Emit(i, i + 1, found.foreground, found.background, found.style);
        runStart = i + 1;
    }
    Emit(runStart, to, normal.foreground, normal.background, 0);
}

// The opening and closing strings of a language's block comment, or of its
// alternate block comment.
struct BlockCommentPair {
    BlockCommentPair(const SyntaxInfo& syn, bool alternate)
        : on(alternate ? syn.blockCommentOnAlt : syn.blockCommentOn),
          off(alternate ? syn.blockCommentOffAlt : syn.blockCommentOff),
          onLength(alternate ? syn.blockCommentOnAltLength : syn.blockCommentOnLength),
          offLength(alternate ? syn.blockCommentOffAltLength : syn.blockCommentOffLength)
    {
    }
    const wchar_t* on;
    const wchar_t* off;
    int32_t onLength;
    int32_t offLength;
};

int64_t PieceColourer::ContinueBlockComment()
{
    const bool alternate = m_ctx.commentState < 0;
    const BlockCommentPair pair(m_ctx.syntax, alternate);
    const wchar_t* on = pair.on;
    const wchar_t* off = pair.off;
    const int32_t onLength = pair.onLength;
    const int32_t offLength = pair.offLength;
    int32_t& depth = m_ctx.syntax.scanState[alternate ? 1 : 0];
    int64_t end = m_count;
    int64_t p = 0;
    while (p < m_count) {
        if (MatchesFolded(p, on, onLength)) {
            ++depth;
            p += onLength;
            continue;
        }
        if (MatchesFolded(p, off, offLength)) {
            if (m_nested && depth > 0) {
                --depth;
                p += offLength;
                continue;
            }
            end = std::min<int64_t>(p + offLength, m_count);
            m_ctx.commentState = 0;
            break;
        }
        ++p;
    }
    EmitGroup(0, end, alternate ? 2 : 1);
    if (m_ctx.fontStyle != 0)
        m_sink.EmitFontStyle(0, m_ctx);
    return end;
}

int64_t PieceColourer::CompleteBlockComment(int64_t pos, bool alternate)
{
    const BlockCommentPair pair(m_ctx.syntax, alternate);
    const wchar_t* on = pair.on;
    const wchar_t* off = pair.off;
    const int32_t onLength = pair.onLength;
    const int32_t offLength = pair.offLength;
    int32_t& depth = m_ctx.syntax.scanState[alternate ? 1 : 0];
    int64_t p = pos + onLength;
    m_ctx.commentState = alternate ? -1 : 1;
    while (p < m_count) {
        if (m_nested && MatchesRestFolded(p, on, onLength)) {
            ++depth;
            p += onLength;
            continue;
        }
        if (MatchesRestFolded(p, off, offLength)) {
            if (m_nested && depth > 0) {
                --depth;
                p += offLength;
                continue;
            }
            m_ctx.commentState = 0;
            return std::min<int64_t>(p + offLength, m_count);
        }
        ++p;
    }
    return m_count;
}

int64_t PieceColourer::CompleteString(int64_t from, int32_t which, bool triple, bool raw, bool& jsonKey)
{
    const wchar_t quote = m_quote[which];
    const wchar_t escape = m_ctx.syntax.escapeChar;
    bool escaped = false;
    int64_t end = -1;
    int64_t i = from;
    while (i < m_count) {
        const wchar_t c = m_text[i];
        if (!raw && escaped) {
            escaped = false;
            ++i;
            continue;
        }
        if (!raw && escape && c == escape) {
            escaped = true;
            ++i;
            continue;
        }
        if (c == quote) {
            if (triple) {
                if (i + 2 < m_count && m_text[i + 1] == quote && m_text[i + 2] == quote) {
                    end = i + 3;
                    break;
                }
                ++i;
                continue;
            }
            if (raw && i + 1 < m_count && m_text[i + 1] == quote) {
                i += 2;
                continue;
            }
            end = i + 1;
            break;
        }
        ++i;
    }
    jsonKey = false;
    if (end < 0)
        return m_count;
    if (m_kind == 32) {
        int64_t k = end;
        while (k < m_count && IsBlank(m_text[k]))
            ++k;
        jsonKey = k < m_count && m_text[k] == L':';
    }
    return end;
}

bool PieceColourer::StartsWord(wchar_t c) const
{
    if (m_delimiters && *m_delimiters) {
        if (!Contains(m_delimiters, c))
            return true;
        return (m_tag && c == L'<') || (m_latex && c == L'\\');
    }
    if (m_latex)
        return IsAsciiLetter(c) || c == L'_' || c == L'#';
    return IsAsciiLetter(c) || c == L'$' || c == L'_';
}

int64_t PieceColourer::CompleteWord(int64_t pos) const
{
    const bool delimited = m_delimiters && *m_delimiters;
    int64_t p = pos;
    if (m_tag) {
        if (m_text[p] == L'>')
            return p + 1;
        ++p;
        while (p < m_count) {
            const wchar_t c = m_text[p];
            if (c == L'>')
                return p + 1;
            if (delimited) {
                if (c == L'<' || Contains(m_delimiters, c))
                    break;
            } else if (!(IsAsciiLetter(c) || IsAsciiDigit(c) || Contains(L"#$./\\_", c))) {
                break;
            }
            ++p;
        }
        return p;
    }
    if (m_latex) {
        ++p;
        while (p < m_count) {
            const wchar_t c = m_text[p];
            if (delimited ? Contains(m_delimiters, c) : !(IsAsciiLetter(c) || IsAsciiDigit(c) || Contains(L"#._", c)))
                break;
            ++p;
        }
        return p;
    }
    ++p;
    while (p < m_count) {
        const wchar_t c = m_text[p];
        if (delimited ? Contains(m_delimiters, c) : !(IsAsciiLetter(c) || IsAsciiDigit(c) || Contains(L"#$.\\_", c)))
            break;
        ++p;
    }
    return p;
}

bool PieceColourer::IsLineCommentAt(int64_t pos, const wchar_t* marker, const uint8_t* preceding,
                                    const ColumnRange* columns)
{
    if (!marker || !marker[0] || m_text[pos] != marker[0])
        return false;
    if (preceding && !preceding[static_cast<uint32_t>(m_previous) & 0xff])
        return false;
    if (columns && !zvTextCtrl::IsInColumnRanges(ColumnAt(pos), columns))
        return false;
    for (int k = 1; k < 5 && marker[k]; ++k)
        if (pos + k >= m_count || m_text[pos + k] != marker[k])
            return false;
    return true;
}

bool PieceColourer::IsBlockOpenerAt(int64_t pos, const wchar_t* on, int32_t onLength, const wchar_t* off,
                                    int32_t offLength) const
{
    if (!on || onLength <= 0 || m_text[pos] != on[0] || !MatchesFolded(pos, on, onLength))
        return false;
    // "/*/" opens nothing: the closer starts right after the opener's first character.
    if (off && offLength >= 2 && pos + 2 < m_count && m_text[pos + 1] == off[0] && m_text[pos + 2] == off[1] &&
        pos + onLength < m_count)
        return false;
    return true;
}

int64_t PieceColourer::MarkerEnd(int64_t pos) const
{
    if (!m_markerOpen)
        return -1;
    const wchar_t c = m_text[pos];
    for (int k = 0; k < 4 && m_markerOpen[k]; ++k) {
        if (m_markerOpen[k] != c)
            continue;
        if (!m_markerClose || !m_markerClose[0])
            return pos + 1;
        const wchar_t close = m_markerClose[k];
        if (!close)
            return pos + 1;
        for (int64_t p = pos; p < m_count; ++p)
            if (m_text[p] == close && (p > pos || close == c))
                return p + 1;
        return -1;
    }
    return -1;
}

void PieceColourer::Bookkeep(int64_t pos, bool startsToken)
{
    const wchar_t c = m_text[pos];
    const wchar_t escape = m_ctx.syntax.escapeChar;
    m_escapePending = escape && c == escape && !m_escapePending;
    const wchar_t prefix = m_ctx.syntax.stringLiteralPrefix;
    if (prefix && c == prefix)
        m_prefixSeen = startsToken;
    else if (!IsBlank(c))
        m_prefixSeen = false;
}

void PieceColourer::StepMarkdown(HighlightState& state, int64_t pos) const
{
    // The look-ahead may run to the end of the loaded text (charsToTextEnd
    // counts from the line start), and always covers the rest of the piece.
    int64_t rest = m_ctx.charsToTextEnd - (m_pieceOffset + pos);
    if (rest < m_count - pos)
        rest = m_count - pos;
    state.ScanLine(m_text + pos, rest);
}

int64_t PieceColourer::EmitMarkdownRun(int64_t s, int64_t e, const wxString& name, int64_t gapStart)
{
    const int32_t group = zvLangSyntax::FindGroupByName(m_theme, m_language, name.wc_str());
    const GroupStyle& g = Group(group);
    if (g.style != m_ctx.fontStyle)
        m_sink.EmitFontStyle(g.style, m_ctx);
    // The gap before the run, in the normal colours, drawn with that style.
    EmitGap(gapStart, s, false);
    Emit(s, e, g.foreground, g.background, g.style);
    if (e > s)
        m_previous = m_text[e - 1];
    if (e >= m_count) {
        if (m_ctx.markdownState.IsCodeBlock()) {
            const int32_t code = zvLangSyntax::FindGroupByName(m_theme, m_language, L"Code blocks");
            m_sink.EmitLineFill(Group(code).background, m_ctx);
        }
        m_finished = true;
    }
    return e;
}

int64_t PieceColourer::TryMarkdownRun(int64_t s, int64_t gapStart)
{
    HighlightState& md = m_ctx.markdownState;
    const bool sStepped = s < m_mdStepped;
    HighlightState work = md;
    HighlightState snapshot = md;
    bool haveRun = false;
    int64_t runLength = 0;
    wxString name;

    if (work.IsPlain()) {
        if (s == 0 && !sStepped) {
            HighlightState copy = md;
            StepMarkdown(copy, 0);
            if (copy.IsCodeBlock() || copy.IsHeading()) {
                md = copy;
                m_mdStepped = 1;
                return EmitMarkdownRun(0, m_count, copy.GetGroupName(), gapStart);
            }
        }
        if (sStepped)
            return -1;
    } else {
        haveRun = true;
        name = work.GetGroupName();
        if (s == 0 && !sStepped) {
            HighlightState quote = work;
            for (int64_t q = 0; q < 4 && q < m_count; ++q) {
                const wchar_t c = m_text[q];
                if (IsBlank(c)) {
                    StepMarkdown(quote, q);
                    continue;
                }
                if (c == L'>') {
                    StepMarkdown(quote, q);
                    md = quote;
                    m_mdStepped = q + 1;
                    return EmitMarkdownRun(0, q + 1, wxS("Block quotes"), gapStart);
                }
                break;
            }
        }
    }

    int64_t p = s;
    if (sStepped) {
        // s ended the previous run: it opens this one as it is.
        runLength = 1;
        if (s + 1 >= m_count)
            return EmitMarkdownRun(s, m_count, name, gapStart);
        p = s + 1;
    }
    while (p < m_count) {
        StepMarkdown(work, p);
        const bool changed = !work.Equals(snapshot);
        if (!changed) {
            if (!haveRun) {
                md = work;
                m_mdStepped = p + 1;
                return -1;
            }
            ++runLength;
            if (p + 1 < m_count) {
                snapshot = work;
                ++p;
                continue;
            }
            md = work;
            m_mdStepped = p + 1;
            return EmitMarkdownRun(s, m_count, name, gapStart);
        }
        if (haveRun && runLength > 0) {
            md = work;
            m_mdStepped = p + 1;
            return EmitMarkdownRun(s, p, name, gapStart);
        }
        snapshot = work;
        name = work.GetGroupName();
        if (work.IsPlain()) {
            md = work;
            m_mdStepped = p + 1;
            return -1;
        }
        haveRun = true;
        ++runLength;
        if (p + 1 >= m_count) {
            md = work;
            m_mdStepped = p + 1;
            return EmitMarkdownRun(s, m_count, name, gapStart);
        }
        ++p;
    }
    return -1;
}

void PieceColourer::Run()
{
    if (!m_text || m_count <= 0)
        return;
    if (MapFull(0))
        return;
    m_language = m_ctx.language;
    m_kind = zvLangSyntax::GetLanguageKind(m_language);
    m_tag = zvLangSyntax::IsTagLanguage(m_language);
    m_latex = zvLangSyntax::IsLatexLanguage(m_language);
    m_markdown = zvLangSyntax::IsMarkdownLanguage(m_language);
    m_nested = zvLangSyntax::HasNestedBlockComments(m_language);
    m_delimiters = zvLangSyntax::GetDelimiters(m_language);
    m_markerOpen = zvLangSyntax::GetMarkerOpenChars(m_language);
    m_markerClose = zvLangSyntax::GetMarkerCloseChars(m_language);
    const wchar_t* strings = m_ctx.syntax.strings;
    m_strings = strings && strings[0] != 0;
    if (m_strings) {
        m_quote[0] = strings[1];
        m_quote[1] = strings[2];
    }
    m_column = m_ctx.column;
    m_pieceOffset = m_ctx.charsDone;

    const wxColour entryForeground = m_ctx.foreground;
    const wxColour entryBackground = m_ctx.background;
    const SyntaxInfo& syn = m_ctx.syntax;

    int64_t pos = 0;
    const bool lineCommentCarried = (m_ctx.stringFlags & 1) != 0;
    if (m_ctx.commentState != 0 && !lineCommentCarried) {
        pos = ContinueBlockComment();
    } else if (lineCommentCarried) {
        EmitGroup(0, m_count, 1);
        if (m_ctx.fontStyle != 0)
            m_sink.EmitFontStyle(0, m_ctx);
        pos = m_count;
    } else if (m_strings && (m_ctx.stringFlags & (4 | 8))) {
        // A string carried in from the previous line comes first.
        const int32_t which = (m_ctx.stringFlags & 4) ? 0 : 1;
        bool jsonKey = false;
        const int64_t end =
            CompleteString(0, which, (m_ctx.stringFlags & 16) != 0, (m_ctx.stringFlags & 32) != 0, jsonKey);
        const int32_t group = zvLangSyntax::IsStringCharListed(which, m_language)
                                  ? zvLangSyntax::GetStringCharGroup(which, m_language)
                                  : 3;
        const GroupStyle& g = Group(group);
        Emit(0, end, g.foreground, g.background, Group(3).style);
        if (m_ctx.fontStyle != 0)
            m_sink.EmitFontStyle(0, m_ctx);
        if (end > 0)
            m_previous = m_text[end - 1];
        pos = end;
    }

    while (pos < m_count && !m_finished) {
        if (MapFull(1))
            break;
        const int64_t gapStart = pos;
        const GroupStyle& normal = Group(0);
        m_ctx.foreground = normal.foreground;
        m_ctx.background = normal.background;

        Token token = Token::None;
        int64_t markdownEnd = -1;
        int64_t markerEnd = -1;
        int32_t stringWhich = 0;
        bool triple = false;
        bool raw = false;
        int64_t p = pos;
        for (; p < m_count; ++p) {
            if (m_markdown) {
                markdownEnd = TryMarkdownRun(p, gapStart);
                if (markdownEnd >= 0)
                    break;
            }
            const wchar_t c = m_text[p];
            if (p == 0 && ((m_kind == 3 && (c == L'C' || c == L'c' || c == L'*')) ||
                           (m_kind == 6 && (c == L'*' || c == L'+' || c == L'.')))) {
                token = Token::LineComment;
                break;
            }
            if (IsLineCommentAt(p, syn.lineComment, syn.lineCommentPrecedingChars, syn.lineCommentColumns) ||
                IsLineCommentAt(p, syn.lineCommentAlt, syn.lineCommentPrecedingCharsAlt, syn.lineCommentColumnsAlt)) {
                token = Token::LineComment;
                break;
            }
            if (IsBlockOpenerAt(p, syn.blockCommentOn, syn.blockCommentOnLength, syn.blockCommentOff,
                                syn.blockCommentOffLength)) {
                token = Token::BlockComment;
                break;
            }
            if (IsBlockOpenerAt(p, syn.blockCommentOnAlt, syn.blockCommentOnAltLength, syn.blockCommentOffAlt,
                                syn.blockCommentOffAltLength)) {
                token = Token::AltBlockComment;
                break;
            }
            if (m_strings && !m_escapePending && c != 0 && (c == m_quote[0] || c == m_quote[1])) {
                token = Token::String;
                stringWhich = c == m_quote[0] ? 0 : 1;
                triple = m_kind == 22 && p + 2 < m_count && m_text[p + 1] == c && m_text[p + 2] == c;
                raw = m_prefixSeen;
                Bookkeep(p, true);
                break;
            }
            markerEnd = MarkerEnd(p);
            if (markerEnd > p) {
                token = Token::Marker;
                Bookkeep(p, true);
                break;
            }
            if (StartsWord(c)) {
                token = Token::Word;
                Bookkeep(p, true);
                break;
            }
            Bookkeep(p, false);
            m_previous = c;
        }

        if (markdownEnd >= 0) {
            // Markdown runs go on while the state stays in a construct.
            pos = markdownEnd;
            while (!m_finished && pos < m_count && m_ctx.markdownState.IsInConstruct()) {
                const int64_t e = TryMarkdownRun(pos, pos);
                if (e < 0)
                    break;
                pos = e;
            }
            continue;
        }
        if (token == Token::None) {
            EmitGap(gapStart, m_count, true);
            pos = m_count;
            break;
        }

        int64_t start = p;
        int64_t end = m_count;
        GroupStyle style = Group(0);
        switch (token) {
        case Token::LineComment:
            style = Group(1);
            break;
        case Token::BlockComment:
        case Token::AltBlockComment: {
            const bool alternate = token == Token::AltBlockComment;
            end = CompleteBlockComment(p, alternate);
            style = Group(alternate ? 2 : 1);
            break;
        }
        case Token::String: {
            bool jsonKey = false;
            end = CompleteString(p + (triple ? 3 : 1), stringWhich, triple, raw, jsonKey);
            const int32_t group = zvLangSyntax::IsStringCharListed(stringWhich, m_language)
                                      ? zvLangSyntax::GetStringCharGroup(stringWhich, m_language)
                                      : (jsonKey ? 5 : 3);
            style = Group(group);
            style.style = Group(jsonKey ? 5 : 3).style;
            break;
        }
        case Token::Marker: {
            end = markerEnd;
            wchar_t pair[3] = {m_text[p], 0, 0};
            int64_t length = 1;
            if (end - p > 1) {
                pair[1] = m_text[end - 1];
                length = 2;
            }
            int64_t found = 0;
            GroupStyle g;
            if (zvLangSyntax::GetWordStyle(m_theme, pair, length, m_language, g.foreground, g.background, found))
                style = GroupStyle{true, g.foreground, g.background, found >= 0 && found <= 3 ? int32_t(found) : 0};
            break;
        }
        case Token::Word: {
            end = CompleteWord(p);
            GroupStyle g;
            if (LookUp(p, end - p, g)) {
                style = g;
            } else if (p > 0 && !IsAsciiDigit(m_text[p - 1]) && LookUp(p - 1, end - p + 1, g)) {
                // "#include" listed whole although "#" is a delimiter.
                style = g;
                if (p - 1 >= gapStart)
                    start = p - 1;
            } else {
                style.style = 0;
            }
            break;
        }
        case Token::None:
            break;
        }
        EmitGap(gapStart, start, true);
        Emit(start, end, style.foreground, style.background, style.style);
        if (m_ctx.fontStyle != 0)
            m_sink.EmitFontStyle(0, m_ctx);
        if (end > p)
            m_previous = m_text[end - 1];
        pos = end;
    }
    m_ctx.foreground = entryForeground;
    m_ctx.background = entryBackground;
}

}  // namespace

int64_t TabStopAdvance(const std::vector<int64_t>& tabStops, int64_t column)
{
    if (column < 0)
        column = 0;
    int64_t start = 0;
    const size_t n = tabStops.size();
    for (size_t k = 0; k + 1 < n; ++k) {
        const int64_t w = std::max<int64_t>(1, tabStops[k]);
        if (column < start + w)
            return start + w - column;
        start += w;
    }
    const int64_t w = n ? std::max<int64_t>(1, tabStops.back()) : 8;
    if (column < start)
        return start - column;
    return w - ((column - start) % w);
}

void ColourSyntaxPieceWith(const std::vector<int64_t>& tabStops, int32_t /*documentLanguage*/,
                           const qrlThemes::SyntaxColourSet* theme, const wchar_t* text, int64_t count,
                           LinePaintContext& context, SyntaxRunSink& sink)
{
    PieceColourer(tabStops, theme, text, count, context, sink).Run();
}

// ---- the control's pass ---------------------------------------------------------------

namespace {

// Emits through the control's run emitters and the command builders.
class ControlRunSink : public SyntaxRunSink {
public:
    ControlRunSink(zvTextCtrl& control, zvTextRenderer& renderer) : m_control(control), m_renderer(renderer) {}
    bool EmitRun(const wchar_t* text, int64_t count, LinePaintContext& context) override
    {
        if (context.showWhitespace)
            return m_control.AppendTextRunShowingWhitespace(text, count, context, m_renderer, false);
        return m_control.AppendTextRun(text, count, context, m_renderer);
    }
    bool EmitFontStyle(int32_t style, LinePaintContext& context) override
    {
        return zvMLCtrl::AppendFontStyle(&m_control, style, context);
    }
    bool EmitLineFill(const wxColour& colour, LinePaintContext& context) override
    {
        return zvMLCtrl::AppendLineFill(&m_control, colour, context);
    }

private:
    zvTextCtrl& m_control;
    zvTextRenderer& m_renderer;
};

}  // namespace

void zvTextCtrl::ColourSyntaxPiece(const wchar_t* text, int64_t count, LinePaintContext& context,
                                   zvTextRenderer& renderer)
{
    // No theme library yet: each colour group takes the wordfile's colours.
    ControlRunSink sink(*this, renderer);
    ColourSyntaxPieceWith(m_tabStops, m_language, nullptr, text, count, context, sink);
}
