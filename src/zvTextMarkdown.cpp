// The markdown scan state stepped character by character: headings, block
// quotes, rules, list markers and fenced code blocks at line starts; bold,
// emphasis, strikethrough, code spans and links inside a line. Inline
// constructs open only when their closing marker follows on the same line,
// and every look-ahead stops at the line end (and after a bounded stretch),
// so stepping a whole text stays linear in its length.
#include "zvPaintCommands.h"

namespace {

constexpr int64_t kLookAhead = 4096;

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

bool IsLineEnd(wchar_t c)
{
    return c == L'\n' || c == L'\r';
}

// Length of the run of c at text[0].
int64_t RunOf(const wchar_t* text, int64_t length, wchar_t c)
{
    int64_t n = 0;
    while (n < length && n < kLookAhead && text[n] == c)
        ++n;
    return n;
}

// Index of the first occurrence of marker (of markerLength characters) in
// text[from, length) before the line end, -1 when none.
int64_t FindOnLine(const wchar_t* text, int64_t length, int64_t from, const wchar_t* marker, int64_t markerLength)
{
    const int64_t end = length < kLookAhead ? length : kLookAhead;
    for (int64_t i = from; i + markerLength <= end; ++i) {
        if (IsLineEnd(text[i]))
            return -1;
        int64_t k = 0;
        while (k < markerLength && text[i + k] == marker[k])
            ++k;
        if (k == markerLength)
            return i;
    }
    return -1;
}

// The rest of the line holds only c and blanks, with at least three c.
bool IsRuleLine(const wchar_t* text, int64_t length, wchar_t c)
{
    int64_t marks = 0;
    for (int64_t i = 0; i < length && i < kLookAhead && !IsLineEnd(text[i]); ++i) {
        if (text[i] == c)
            ++marks;
        else if (!IsBlank(text[i]))
            return false;
    }
    return marks >= 3;
}

}  // namespace

wxString HighlightState::GetGroupName() const
{
    // Later tests replace earlier ones, link text wins outright.
    wxString name;
    if (IsBlockQuote())
        name = wxS("Block quotes");
    if (IsBold())
        name = wxS("Bold");
    if (IsEmphasized())
        name = wxS("Emphasized/italic");
    if (IsStrikethrough())
        name = wxS("Strikethrough");
    if (IsHeading())
        name = wxS("Headings");
    if (IsHorizontalRule())
        name = wxS("Horizontal rules");
    if (InLinkText() || InLinkTextAlt())
        return wxS("Link/image text");
    if (InLinkUrl() || InLinkUrlAlt())
        name = wxS("Link/image URL");
    if (IsCodeSpan())
        name = wxS("Code spans");
    if (IsCodeBlock())
        name = wxS("Code blocks");
    if (IsListItem())
        name = wxS("List items");
    return name;
}

void HighlightState::StartLine()
{
    if (m_line & kFenceClosing) {
        m_flags &= static_cast<uint16_t>(~kCodeBlock);
        m_fence = 0;
    }
    // Inline constructs and line kinds end with the line; a code block goes on.
    m_flags &= kCodeBlock;
    m_line = 0;
    m_count = 0;
}

void HighlightState::ApplyEndings()
{
    struct Pair {
        uint16_t ending;
        uint16_t flag;
    };
    static const Pair pairs[] = {
        {kBoldEnding, kBold},         {kEmphasisEnding, kEmphasis}, {kStrikeEnding, kStrike},
        {kCodeSpanEnding, kCodeSpan}, {kLinkTextEnding, kLinkText}, {kLinkUrlEnding, kLinkUrl},
        {kListMarker, kListItem},
    };
    for (const Pair& p : pairs) {
        if (m_line & p.ending) {
            m_line &= static_cast<uint16_t>(~p.ending);
            m_flags &= static_cast<uint16_t>(~p.flag);
        }
    }
}

void HighlightState::ScanLine(const wchar_t* text, int64_t length)
{
    if (!text || length <= 0)
        return;
    const wchar_t c = text[0];
    if (c == L'\n') {
        StartLine();
        return;
    }
    if (c == L'\r')
        return;
    if (m_line & kInMarker) {
        // Second character of a two-character marker: it belongs to the
        // marker, and a closing marker ends its construct only after it.
        m_line &= static_cast<uint16_t>(~kInMarker);
        return;
    }
    const bool urlNext = (m_line & kUrlNext) != 0;
    m_line &= static_cast<uint16_t>(~kUrlNext);
    ApplyEndings();

    if (!(m_line & kMidLine)) {
        if (IsBlank(c)) {
            const int add = c == L'\t' ? 4 : 1;
            m_count = static_cast<uint8_t>(m_count + add > 8 ? 8 : m_count + add);
            return;
        }
        m_line |= kMidLine;
        const bool indented = m_count >= 4;
        if (IsCodeBlock()) {
            if (!indented && c == m_fence && RunOf(text, length, c) >= 3)
                m_line |= kFenceClosing;
            return;
        }
        if (!indented) {
            if ((c == L'`' || c == L'~') && RunOf(text, length, c) >= 3) {
                m_flags |= kCodeBlock;
                m_fence = static_cast<uint8_t>(c);
                return;
            }
            if (c == L'#') {
                const int64_t n = RunOf(text, length, c);
                if (n <= 6 && (n == length || IsBlank(text[n]) || IsLineEnd(text[n]))) {
                    m_flags |= kHeading;
                    return;
                }
            }
            if (c == L'>') {
                m_flags |= kBlockQuote;
                return;
            }
            if ((c == L'-' || c == L'*' || c == L'_') && IsRuleLine(text, length, c)) {
                m_flags |= kRule;
                return;
            }
            if ((c == L'-' || c == L'*' || c == L'+') && length > 1 && IsBlank(text[1])) {
                m_flags |= kListItem;
                m_line |= kListMarker;
                return;
            }
        }
    }
    if (IsCodeBlock())
        return;

    // Inside a code span only its closing backtick counts.
    if (IsCodeSpan()) {
        if (c == L'`')
            m_line |= kCodeSpanEnding;
        return;
    }
    if (c == L'`') {
        if (FindOnLine(text, length, 1, L"`", 1) > 0)
            m_flags |= kCodeSpan;
        return;
    }
    if ((c == L'*' || c == L'_') && length > 1 && text[1] == c) {
        const wchar_t marker[2] = {c, c};
        if (IsBold()) {
            m_line |= kBoldEnding | kInMarker;
        } else if (length > 2 && !IsBlank(text[2]) && FindOnLine(text, length, 2, marker, 2) > 2) {
            m_flags |= kBold;
            m_line |= kInMarker;
        }
        return;
    }
    if (c == L'*' || c == L'_') {
        if (IsEmphasized()) {
            m_line |= kEmphasisEnding;
        } else if (length > 1 && !IsBlank(text[1]) && FindOnLine(text, length, 1, &c, 1) > 1) {
            m_flags |= kEmphasis;
        }
        return;
    }
    if (c == L'~' && length > 1 && text[1] == L'~') {
        if (IsStrikethrough()) {
            m_line |= kStrikeEnding | kInMarker;
        } else if (FindOnLine(text, length, 2, L"~~", 2) > 2) {
            m_flags |= kStrike;
            m_line |= kInMarker;
        }
        return;
    }
    if (InLinkUrl()) {
        if (c == L')')
            m_line |= kLinkUrlEnding;
        return;
    }
    if (InLinkText()) {
        if (c == L']') {
            m_line |= kLinkTextEnding;
            if (length > 1 && text[1] == L'(' && FindOnLine(text, length, 2, L")", 1) > 1)
                m_line |= kUrlNext;
        }
        return;
    }
    if (c == L'(' && urlNext) {
        m_flags |= kLinkUrl;
        return;
    }
    if (c == L'[' && FindOnLine(text, length, 1, L"]", 1) > 0)
        m_flags |= kLinkText;
}
