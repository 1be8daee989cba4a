// The markdown highlighting state and its step over one character: emphasis
// with "*", "_" and "~~", ATX and setext headings, block quotes, list
// markers with their nesting, indented code blocks, code spans, thematic
// breaks, inline HTML tags and elements, links, images, reference labels and
// link definitions with their titles. It builds no tree and never fails:
// any text leads to some state.
//
// Linear time: the look-ahead that a line start may need (its end, the next
// line's quote markers, a setext underline) is remembered while the caller
// steps through the same line, so that a line of many block-quote markers,
// each of which restarts the column, is not rescanned per marker.
#include "zvPaintCommands.h"

#include <algorithm>
#include <cwctype>
#include <limits>
#include <vector>

namespace {

constexpr uint32_t kTab = 9;
constexpr uint32_t kLf = 10;
constexpr uint32_t kFf = 12;
constexpr uint32_t kCr = 13;
constexpr uint32_t kSpace = 32;
constexpr uint32_t kBacktick = 96;

bool IsCrOrLf(uint32_t c)
{
    return c == kCr || c == kLf;
}

bool IsDigit(uint32_t c)
{
    return c >= '0' && c <= '9';
}

bool IsAsciiLetter(uint32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The C library's wide white space; the character 0 is not white space.
bool IsWhiteSpace(uint32_t c)
{
    return c != 0 && c <= 0x10FFFF && std::iswspace(static_cast<wint_t>(c)) != 0;
}

uint32_t Saturate32(uint64_t value)
{
    return value > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                        : static_cast<uint32_t>(value);
}

// Where a tag name lies in a span: [start, start + length), "//" appended
// when it ended in ":" before "//".
struct TagNameAt {
    bool found = false;
    bool closing = false;
    uint64_t start = 0;
    uint64_t length = 0;
    bool slashes = false;
};

bool IsTagNameStart(uint32_t c)
{
    return c == '_' || c == ':' || IsAsciiLetter(c);
}

bool IsTagNameChar(uint32_t c)
{
    return IsTagNameStart(c) || IsDigit(c) || c == '-' || c == '.';
}

TagNameAt FindTagName(TextSpan span)
{
    TagNameAt at;
    const uint64_t n = span.len;
    if (n < 2 || span.At(0) != '<' || IsWhiteChar(span.At(1)))
        return at;
    uint64_t i = 1;
    if (span.At(1) == '/') {
        at.closing = true;
        i = 2;
        while (i < n && IsWhiteChar(span.At(i)))
            ++i;
        if (i >= n)
            return at;
    }
    if (!IsTagNameStart(span.At(i)))
        return at;
    uint64_t e = i + 1;
    while (e < n && IsTagNameChar(span.At(e)))
        ++e;
    if (e >= n)
        return at;  // the name runs to the end of the span
    at.found = true;
    at.start = i;
    at.length = e - i;
    at.slashes = span.At(e - 1) == ':' && span.At(e) == '/' && span.At(e + 1) == '/';
    return at;
}

uint32_t UpperAscii(uint32_t c)
{
    return c >= 'a' && c <= 'z' ? c - 32 : c;
}

// FNV-1a over the upper-cased name; the low two bits carry what closing a
// tag asks of its name.
uint64_t TagKey(TextSpan span, const TagNameAt& at)
{
    uint64_t hash = 14695981039346656037ull;
    auto add = [&hash](uint32_t c) {
        for (int k = 0; k < 4; ++k) {
            hash ^= (c >> (8 * k)) & 0xFF;
            hash *= 1099511628211ull;
        }
    };
    static const char* const kSelfEnding[] = {"BR", "DETAILS", "SUMMARY"};
    bool selfEnding = false;
    for (const char* word : kSelfEnding) {
        const uint64_t length = std::char_traits<char>::length(word);
        if (at.length != length)
            continue;
        bool same = true;
        for (uint64_t k = 0; k < length && same; ++k)
            same = UpperAscii(span.At(at.start + k)) == static_cast<uint32_t>(word[k]);
        selfEnding = selfEnding || same;
    }
    for (uint64_t k = 0; k < at.length; ++k)
        add(UpperAscii(span.At(at.start + k)));
    if (at.slashes) {
        add('/');
        add('/');
    }
    return (hash & ~uint64_t(3)) | (at.slashes ? 1u : 0u) | (selfEnding ? 2u : 0u);
}

}  // namespace

// ---- character classes ----------------------------------------------------------------

bool IsBlankChar(uint32_t c)
{
    return c == kLf || c == kFf || c == kSpace;
}

bool IsWhiteChar(uint32_t c)
{
    return c == kTab || c == kCr || IsBlankChar(c);
}

bool IsEmphasisPunctuation(uint32_t c)
{
    switch (c) {
    case 0x21: case 0x22: case 0x27: case 0x28: case 0x29: case 0x2C: case 0x2D: case 0x2E: case 0x2F:
    case 0x3A: case 0x3B: case 0x3F: case 0x5B: case 0x5D: case 0x7B: case 0x7D:
        return true;
    default:
        break;
    }
    if (c < 0x80)
        return false;
    // The wider set, built once on first use (a thread-safe local static).
    static const std::vector<uint32_t> wide = {
        0x00AB, 0x00B7, 0x00BB, 0x060C, 0x0E2F, 0x1801, 0x2010, 0x2012, 0x2013, 0x2014, 0x2015, 0x2018,
        0x2019, 0x201C, 0x201D, 0x2026, 0x2039, 0x203A, 0x2044, 0x22EF, 0x27E8, 0x27E9, 0x29F8, 0x3001,
    };
    return std::binary_search(wide.begin(), wide.end(), c);
}

bool IsSpaceOrPunctuation(uint32_t c)
{
    return c != 0 && (IsWhiteChar(c) || IsEmphasisPunctuation(c));
}

bool IsFlankingChar(uint32_t c)
{
    return c == 0 || IsSpaceOrPunctuation(c) || c == '|' || c == '~' || c == '_';
}

// ---- the record -----------------------------------------------------------------------

HighlightState::HighlightState()
{
    m_codes[0] = 0;
}

bool HighlightState::HasCodeIn(uint32_t low, uint32_t high) const
{
    for (size_t i = 0; i < m_codeCount; ++i)
        if (m_codes[i] >= low && m_codes[i] <= high)
            return true;
    return false;
}

uint32_t HighlightState::NearestLinkCode() const
{
    for (size_t i = m_codeCount; i-- > 0;)
        if (m_codes[i] >= 42 && m_codes[i] <= 63)
            return m_codes[i];
    return 0;
}

void HighlightState::Push(uint32_t code)
{
    // Deeper nesting than the cap is not recorded: the character stays in
    // the construct it is in.
    if (m_codeCount < kMaxCodes)
        m_codes[m_codeCount++] = static_cast<uint8_t>(code);
}

void HighlightState::Pop()
{
    if (m_codeCount > 1)
        m_codes[--m_codeCount] = 0;
}

void HighlightState::PushEmphasis(uint32_t kind)
{
    if (m_emphasisCount == kMaxEmphasis) {
        // Drop the outermost entry; the innermost ones decide the colour.
        std::memmove(m_emphasis, m_emphasis + 1, kMaxEmphasis - 1);
        --m_emphasisCount;
    }
    m_emphasis[m_emphasisCount++] = static_cast<uint8_t>(kind);
}

void HighlightState::ClearEmphasis(uint32_t bit)
{
    m_flags &= ~bit;
    SetTop(0);
    if (m_emphasisCount > 0 && m_emphasis[m_emphasisCount - 1] == bit)
        m_emphasis[--m_emphasisCount] = 0;
}

void HighlightState::ClearEmphasisPair(uint32_t a, uint32_t b)
{
    m_flags &= ~(a | b);
    SetTop(0);
    if (m_emphasisCount == 0)
        return;
    const uint32_t last = m_emphasis[m_emphasisCount - 1];
    if (last != a && last != b)
        return;
    m_emphasis[--m_emphasisCount] = 0;
    const uint32_t other = last == a ? b : a;
    if (m_emphasisCount > 0 && m_emphasis[m_emphasisCount - 1] == other)
        m_emphasis[--m_emphasisCount] = 0;
}

bool HighlightState::PrevFlanking() const
{
    switch (m_prevClass) {
    case kPrevStar:
    case kPrevOther:
        return false;
    default:
        return true;  // no previous character counts as 0, which flanks
    }
}

bool HighlightState::PrevSpaceOrPunct() const
{
    return m_prevClass == kPrevSpace || m_prevClass == kPrevSlash || m_prevClass == kPrevPunct;
}

uint32_t HighlightState::ColouringEmphasis() const
{
    const uint32_t open = m_flags & 0x1F;
    if (!open)
        return 0;
    for (size_t i = m_emphasisCount; i-- > 0;)
        if (m_emphasis[i] & open)
            return m_emphasis[i];
    // Entries dropped at the cap: the flags alone decide.
    if (open & 0x18)
        return open & 0x18;
    return open & 0x07;
}

bool HighlightState::IsEquivalent(const HighlightState& other) const
{
    if (m_flags != other.m_flags)
        return false;
    if (AtListMarker() != other.AtListMarker())
        return false;
    if (InQuotedText() != other.InQuotedText())
        return false;
    if (InCodeBlock() != other.InCodeBlock())
        return false;
    if (InCodeSpan() != other.InCodeSpan())
        return false;
    if (InThematicBreak() != other.InThematicBreak())
        return false;
    if (InHtml() != other.InHtml())
        return false;
    // The link queries all read the nearest link code.
    const uint32_t a = NearestLinkCode();
    const uint32_t b = other.NearestLinkCode();
    auto linkPart = [](uint32_t code) -> int {
        switch (code) {
        case 44:
        case 45:
            return 1;
        case 52:
        case 54:
            return 2;
        case 48:
            return 3;
        case 57:
            return 4;
        case 50:
            return 5;
        case 59:
            return 6;
        case 61:
            return 7;
        case 63:
            return 8;
        default:
            return 0;
        }
    };
    return linkPart(a) == linkPart(b);
}

bool HighlightState::IsActive() const
{
    if (m_flags != 0 || InQuotedText() || InCodeBlock() || InCodeSpan() || InThematicBreak() || InHtml())
        return true;
    switch (NearestLinkCode()) {
    case 44:
    case 45:
    case 52:
    case 54:
    case 48:
    case 57:
    case 50:
    case 59:
    case 61:
    case 63:
        return true;
    default:
        return false;
    }
}

bool HighlightState::IsPlain() const
{
    // A list-item line by itself is plain: only its marker is coloured.
    if ((m_flags & ~kListItem) != 0)
        return false;
    return !(IsActive() || AtListMarker());
}

bool HighlightState::operator==(const HighlightState& o) const
{
    if (m_flags != o.m_flags || m_codeCount != o.m_codeCount || m_emphasisCount != o.m_emphasisCount ||
        m_tagCount != o.m_tagCount || m_listCount != o.m_listCount)
        return false;
    if (!std::equal(m_codes, m_codes + m_codeCount, o.m_codes) ||
        !std::equal(m_emphasis, m_emphasis + m_emphasisCount, o.m_emphasis) ||
        !std::equal(m_tags, m_tags + m_tagCount, o.m_tags))
        return false;
    for (size_t i = 0; i < m_listCount; ++i)
        if (m_levels[i].indent != o.m_levels[i].indent || m_levels[i].content != o.m_levels[i].content)
            return false;
    return m_openTicks == o.m_openTicks && m_closeTicks == o.m_closeTicks && m_column == o.m_column &&
           m_quoteDepth == o.m_quoteDepth && m_setextPending == o.m_setextPending &&
           m_afterRule == o.m_afterRule && m_afterHeading == o.m_afterHeading &&
           m_leadingEngaged == o.m_leadingEngaged && m_previousBlank == o.m_previousBlank &&
           m_definitionBreaks == o.m_definitionBreaks && m_leadingSpaces == o.m_leadingSpaces &&
           m_codeIndent == o.m_codeIndent && m_prevClass == o.m_prevClass && m_recentCount == o.m_recentCount &&
           m_trailingSpaces == o.m_trailingSpaces;
}

wxString HighlightState::GetGroupName() const
{
    // Later checks replace earlier ones; link text returns at once.
    wxString name;
    if (InBlockQuote())
        name = wxS("Block quotes");
    const uint32_t emphasis = ColouringEmphasis();
    if (emphasis & 0x03)
        name = wxS("Bold");
    else if (emphasis & 0x18)
        name = wxS("Emphasized/italic");
    else if (emphasis & 0x04)
        name = wxS("Strikethrough");
    if (InHeading())
        name = wxS("Headings");
    if (InThematicBreak())
        name = wxS("Horizontal rules");
    // A title inside a link's parentheses is text, like a definition's title.
    if (InLinkText() || InImageText() || InDefinitionTitle() || ((InLinkUrl() || InImageUrl()) && InQuotedText()))
        return wxS("Link/image text");
    if (InLinkUrl() || InImageUrl() || InDefinitionUrl() || InLinkLabel() || InImageLabel())
        name = wxS("Link/image URL");
    if (InCodeSpan())
        name = wxS("Code spans");
    if (InCodeBlock())
        name = wxS("Code blocks");
    if (AtListMarker())
        name = wxS("List items");
    return name;
}

// ---- compact form ---------------------------------------------------------------------

namespace {

// Field layout of the packed word: (shift, width).
struct PackField {
    int shift;
    int width;
};
constexpr PackField kPFlags{0, 8};
constexpr PackField kPTop{8, 6};
constexpr PackField kPHasLevel{14, 1};
constexpr PackField kPLevelIndent{15, 2};
constexpr PackField kPLevelContent{17, 5};
constexpr PackField kPColumn{22, 8};
constexpr PackField kPOpenTicks{30, 3};
constexpr PackField kPCloseTicks{33, 3};
constexpr PackField kPQuoteDepth{36, 3};
constexpr PackField kPSetext{39, 1};
constexpr PackField kPAfterRule{40, 1};
constexpr PackField kPAfterHeading{41, 1};
constexpr PackField kPBreaks{42, 2};
constexpr PackField kPLeadingOff{44, 1};
constexpr PackField kPLeading{45, 5};
constexpr PackField kPPrevNotBlank{50, 1};
constexpr PackField kPCodeIndent{51, 3};
constexpr PackField kPPrevClass{54, 4};
constexpr PackField kPRecent{58, 3};
constexpr PackField kPTrailing{61, 3};

bool Fits(uint64_t value, PackField f)
{
    return value < (uint64_t(1) << f.width);
}

void Put(uint64_t& word, uint64_t value, PackField f)
{
    word |= value << f.shift;
}

uint64_t Get(uint64_t word, PackField f)
{
    return (word >> f.shift) & ((uint64_t(1) << f.width) - 1);
}

}  // namespace

bool HighlightState::Pack(uint64_t& word) const
{
    word = 0;
    if (m_codeCount != 1 || m_emphasisCount != 0 || m_tagCount != 0 || m_listCount > 1)
        return false;
    if (m_listCount == 1 && (!Fits(m_levels[0].indent, kPLevelIndent) || !Fits(m_levels[0].content, kPLevelContent)))
        return false;
    if (m_openTicks < 0 || m_closeTicks < 0 || !Fits(m_flags, kPFlags) || !Fits(m_codes[0], kPTop) ||
        !Fits(m_column, kPColumn) || !Fits(static_cast<uint64_t>(m_openTicks), kPOpenTicks) ||
        !Fits(static_cast<uint64_t>(m_closeTicks), kPCloseTicks) || !Fits(m_quoteDepth, kPQuoteDepth) ||
        !Fits(m_definitionBreaks, kPBreaks) || !Fits(m_leadingSpaces, kPLeading) ||
        !Fits(m_codeIndent, kPCodeIndent) || !Fits(m_prevClass, kPPrevClass) || !Fits(m_recentCount, kPRecent) ||
        !Fits(m_trailingSpaces, kPTrailing))
        return false;
    if (!m_leadingEngaged && m_leadingSpaces != 0)
        return false;
    Put(word, m_flags, kPFlags);
    Put(word, m_codes[0], kPTop);
    if (m_listCount == 1) {
        Put(word, 1, kPHasLevel);
        Put(word, m_levels[0].indent, kPLevelIndent);
        Put(word, m_levels[0].content, kPLevelContent);
    }
    Put(word, m_column, kPColumn);
    Put(word, static_cast<uint64_t>(m_openTicks), kPOpenTicks);
    Put(word, static_cast<uint64_t>(m_closeTicks), kPCloseTicks);
    Put(word, m_quoteDepth, kPQuoteDepth);
    Put(word, m_setextPending, kPSetext);
    Put(word, m_afterRule, kPAfterRule);
    Put(word, m_afterHeading, kPAfterHeading);
    Put(word, m_definitionBreaks, kPBreaks);
    Put(word, m_leadingEngaged ? 0 : 1, kPLeadingOff);
    Put(word, m_leadingSpaces, kPLeading);
    Put(word, m_previousBlank ? 0 : 1, kPPrevNotBlank);
    Put(word, m_codeIndent, kPCodeIndent);
    Put(word, m_prevClass, kPPrevClass);
    Put(word, m_recentCount, kPRecent);
    Put(word, m_trailingSpaces, kPTrailing);
    return true;
}

HighlightState HighlightState::Unpack(uint64_t word)
{
    HighlightState s;
    s.m_flags = static_cast<uint32_t>(Get(word, kPFlags));
    s.m_codes[0] = static_cast<uint8_t>(Get(word, kPTop));
    if (Get(word, kPHasLevel)) {
        s.m_listCount = 1;
        s.m_levels[0].indent = static_cast<uint32_t>(Get(word, kPLevelIndent));
        s.m_levels[0].content = static_cast<uint32_t>(Get(word, kPLevelContent));
    }
    s.m_column = Get(word, kPColumn);
    s.m_openTicks = static_cast<int32_t>(Get(word, kPOpenTicks));
    s.m_closeTicks = static_cast<int32_t>(Get(word, kPCloseTicks));
    s.m_quoteDepth = static_cast<uint32_t>(Get(word, kPQuoteDepth));
    s.m_setextPending = Get(word, kPSetext) != 0;
    s.m_afterRule = Get(word, kPAfterRule) != 0;
    s.m_afterHeading = Get(word, kPAfterHeading) != 0;
    s.m_definitionBreaks = static_cast<uint32_t>(Get(word, kPBreaks));
    s.m_leadingEngaged = Get(word, kPLeadingOff) == 0;
    s.m_leadingSpaces = Get(word, kPLeading);
    s.m_previousBlank = Get(word, kPPrevNotBlank) == 0;
    s.m_codeIndent = Get(word, kPCodeIndent);
    s.m_prevClass = static_cast<uint8_t>(std::min<uint64_t>(Get(word, kPPrevClass), kPrevOther));
    s.m_recentCount = static_cast<uint8_t>(std::min<uint64_t>(Get(word, kPRecent), 4));
    s.m_trailingSpaces = static_cast<uint8_t>(std::min<uint64_t>(Get(word, kPTrailing), s.m_recentCount));
    // A list-item line always has a level (a damaged word must not break that).
    if (s.m_listCount == 0)
        s.m_flags &= ~kListItem;
    return s;
}

// ---- pieces of the step ---------------------------------------------------------------

bool HighlightState::ParseListMarker(TextSpan span, bool checkOnly)
{
    if ((m_flags & kHeading) || (!checkOnly && (m_flags & kListItem)))
        return false;
    const uint32_t top = TopCode();
    if (InThematicBreak() || top == 33 || top == 34 || top == 38 || top == 39 || top == 40)
        return false;
    if (!m_leadingEngaged)
        return false;
    const uint32_t k = Saturate32(m_leadingSpaces);

    // Levels: a nested list, a sibling item, or a new list.
    if (m_listCount == 0) {
        if (k > 3)
            return false;
        if (!checkOnly)
            m_levels[m_listCount++] = ListLevel{k, k};
    } else {
        bool matched = false;
        for (size_t i = m_listCount; i-- > 0 && !matched;) {
            const ListLevel level = m_levels[i];
            if (uint64_t(level.content) + 1 <= k && k <= uint64_t(level.content) + 4) {
                matched = true;
                if (!checkOnly) {
                    if (m_listCount == kMaxListLevels)
                        --m_listCount;  // too deep: the innermost level is replaced
                    m_levels[m_listCount++] = ListLevel{k, k};
                }
            } else if (level.indent <= k && k <= level.content) {
                matched = true;
                if (!checkOnly)
                    m_listCount = static_cast<uint8_t>(i + 1);
            }
        }
        if (!matched) {
            if (!checkOnly)
                m_listCount = 0;
            if (k > 3)
                return false;
            if (!checkOnly)
                m_levels[m_listCount++] = ListLevel{k, k};
        }
    }

    // The marker itself.
    const uint32_t c = span.At(0);
    uint64_t markerLength = 0;
    if (c == '-' || c == '*' || c == '+') {
        if (span.At(1) != kSpace)
            return false;
        markerLength = 1;
    } else {
        uint64_t i = 0;
        while (i < span.len && IsDigit(span.At(i)))
            ++i;
        if (i == 0 || span.At(i) != '.' || span.At(i + 1) != kSpace)
            return false;
        markerLength = i + 1;
    }
    if (checkOnly)
        return true;
    ListLevel& level = m_levels[m_listCount - 1];
    uint64_t spaces = 0;
    while (spaces < 4 && span.At(markerLength + spaces) == kSpace) {
        level.content = Saturate32(uint64_t(level.indent) + markerLength + spaces);
        ++spaces;
    }
    const bool code = spaces == 4 && markerLength + 4 < span.len && span.At(markerLength + 4) == kSpace;
    SetTop(code ? 37 : 36);
    m_flags |= kListItem;
    return true;
}

bool HighlightState::IsThematicBreak(TextSpan span) const
{
    const uint64_t n = span.len;
    const uint32_t c = span.At(0);
    if (n == 0 || IsCrOrLf(c))
        return false;
    if (n < 3)
        return false;
    for (uint64_t i = 0; i < 3; ++i) {
        const uint32_t x = span.At(i);
        if (x != kSpace && x != '*' && x != '-' && x != '_')
            return false;
    }
    uint64_t stars = 0, dashes = 0, underscores = 0;
    for (uint64_t i = 0; i < n; ++i) {
        const uint32_t x = span.At(i);
        if (IsCrOrLf(x))
            break;
        if (x == '*')
            ++stars;
        else if (x == '-')
            ++dashes;
        else if (x == '_')
            ++underscores;
        else if (x != kTab && x != kSpace)
            return false;
        if (i >= 3 && stars + dashes + underscores == 0)
            return false;
        if ((dashes && (stars || underscores)) || (stars && underscores))
            return false;
    }
    if (stars + dashes + underscores == 0)
        return false;
    if (!dashes)
        return true;
    // "---" under a text line is its setext underline, not a break.
    return m_afterRule || m_previousBlank;
}

bool HighlightState::IsSetextUnderline(TextSpan span, uint64_t position) const
{
    if (m_column != 0 || position >= span.len)
        return false;
    const uint32_t first = span.At(position);
    if (first != '-' && first != '=')
        return false;
    bool dash = false, equals = false;
    for (uint64_t i = position; i < span.len; ++i) {
        const uint32_t x = span.At(i);
        if (IsCrOrLf(x))
            return true;
        if (x == '-')
            dash = true;
        else if (x == '=')
            equals = true;
        else if (x != kSpace && x != kTab)
            return false;
        if (dash && equals)
            return false;
    }
    return true;
}

bool HighlightState::IsSetextHeadingText(TextSpan span)
{
    const uint64_t n = span.len;
    if (m_column != 0 || n < 2 || IsCrOrLf(span.At(0)))
        return false;
    const uintptr_t base = reinterpret_cast<uintptr_t>(span.data);
    const uintptr_t end = base + n * sizeof(wchar_t);
    auto indexOf = [base](uintptr_t address) { return static_cast<uint64_t>((address - base) / sizeof(wchar_t)); };

    // The line end, found once per line while the caller steps through it.
    bool known = m_look.end == end && m_look.from <= base && base <= m_look.lineEnd && m_look.lineEnd <= end;
    if (known && m_look.lineEnd < end && !IsCrOrLf(span.At(indexOf(m_look.lineEnd))))
        known = false;
    if (!known) {
        m_look = LookAhead();
        uint64_t i = 0;
        while (i < n && !IsCrOrLf(span.At(i)))
            ++i;
        m_look.end = end;
        m_look.from = base;
        m_look.lineEnd = base + i * sizeof(wchar_t);
    }
    const uint64_t e = indexOf(m_look.lineEnd);
    if (e >= n)
        return false;
    const uint64_t next = (span.At(e) == kCr && span.At(e + 1) == kLf) ? e + 2 : e + 1;
    if (next >= n)
        return false;

    // The next line's quote markers, taken up to this line's depth; the
    // depth only grows along a line, so the walk goes on where it stopped.
    if (m_look.walk == 0 || m_look.walkTaken > m_quoteDepth || m_look.walk < base || m_look.walk > end) {
        uint64_t p = next;
        for (int k = 0; k < 3 && p < n && span.At(p) == kSpace; ++k)
            ++p;
        m_look.walkTaken = 0;
        m_look.walkFailed = p >= n;
        m_look.walk = base + p * sizeof(wchar_t);
        m_look.underlineAt = 0;
    }
    uint64_t pos = indexOf(m_look.walk);
    while (!m_look.walkFailed && m_look.walkTaken < m_quoteDepth && span.At(pos) == '>') {
        ++m_look.walkTaken;
        ++pos;
        for (int k = 0; k < 3 && pos < n && span.At(pos) == kSpace; ++k)
            ++pos;
        m_look.walkFailed = pos >= n;
        m_look.walk = base + pos * sizeof(wchar_t);
    }
    if (m_look.walkFailed)
        return false;

    // The text line must hold more than "<", tabs, spaces and form feeds.
    uint64_t i = 0;
    while (i < e) {
        const uint32_t x = span.At(i);
        if (x != '<' && x != kTab && x != kSpace && x != kFf)
            break;
        ++i;
    }
    if (i >= e)
        return false;
    if (m_look.walkTaken > 0 && m_look.walkTaken < m_quoteDepth)
        return false;
    if (m_look.underlineAt != m_look.walk) {
        m_look.underline = IsSetextUnderline(span, pos);
        m_look.underlineAt = m_look.walk;
    }
    return m_look.underline;
}

std::wstring HighlightState::ReadTagName(TextSpan span, bool& closing)
{
    const TagNameAt at = FindTagName(span);
    closing = at.closing;
    std::wstring name;
    if (!at.found)
        return name;
    name.reserve(at.length + 2);
    for (uint64_t k = 0; k < at.length; ++k)
        name.push_back(static_cast<wchar_t>(std::towupper(static_cast<wint_t>(span.At(at.start + k)))));
    if (at.slashes)
        name += L"//";
    return name;
}

void HighlightState::OnTagStart(TextSpan span)
{
    const TagNameAt at = FindTagName(span);
    if (!at.found)
        return;
    const uint64_t key = TagKey(span, at);
    if (at.closing) {
        SetTop(9);
        for (size_t i = m_tagCount; i-- > 0;) {
            if (m_tags[i] == key) {
                std::fill(m_tags + i, m_tags + m_tagCount, 0);
                m_tagCount = static_cast<uint8_t>(i);
                break;
            }
        }
        return;
    }
    if (m_tagCount == kMaxTags) {
        // Too deep: the outermost element is forgotten.
        std::memmove(m_tags, m_tags + 1, (kMaxTags - 1) * sizeof(m_tags[0]));
        --m_tagCount;
    }
    m_tags[m_tagCount++] = key;
    SetTop(8);
}

void HighlightState::CloseTag()
{
    if (m_tagCount > 0) {
        const uint64_t last = m_tags[m_tagCount - 1];
        if (m_prevClass == kPrevSlash || (last & 3) != 0)
            m_tags[--m_tagCount] = 0;
    }
    SetTop(10);
}

// ---- the step -------------------------------------------------------------------------

void HighlightState::StageA(TextSpan span)
{
    const uint64_t n = span.len;
    const uint32_t c = span.At(0);
    const uint32_t s1 = span.At(1), s2 = span.At(2), s3 = span.At(3);
    switch (TopCode()) {
    case 0: {
        if (!(m_flags & kHeading) && IsSetextHeadingText(span)) {
            m_flags |= kHeading;
            m_setextPending = true;
            break;
        }
        bool testBreak = true;
        if (m_setextPending) {
            testBreak = false;
            if (m_column == 0) {
                if (c != '>' && s1 != '>' && s2 != '>' && s3 != '>') {
                    m_setextPending = false;
                    m_flags |= kHeading;
                } else {
                    testBreak = true;
                }
            }
        }
        if (testBreak && m_column == 0 && IsThematicBreak(span))
            SetTop(41);
        break;
    }
    case 3:
    case 5:
    case 7:
    case 42:
        Pop();
        break;
    case 10:
        SetTop(m_tagCount > 0 ? 11 : 0);
        break;
    case 14:
        ClearEmphasis(0x01);
        break;
    case 17:
        ClearEmphasis(0x02);
        break;
    case 30:
        ClearEmphasis(0x04);
        break;
    case 31:
        ClearEmphasis(0x08);
        break;
    case 32:
        ClearEmphasis(0x10);
        break;
    case 22:
        ClearEmphasisPair(0x01, 0x08);
        break;
    case 27:
        ClearEmphasisPair(0x02, 0x10);
        break;
    case 34:
        SetTop(35);
        [[fallthrough]];
    case 35: {
        if (m_codeIndent > m_column)
            break;
        if (c == kTab || (c == kSpace && s1 == kSpace && s2 == kSpace && s3 == kSpace)) {
            if (m_column == m_codeIndent)
                SetTop(33);
            break;
        }
        // A quote marker followed by its own indented code keeps the block.
        const uint32_t four[4] = {c, s1, s2, s3};
        for (uint64_t i = 0; i < 4 && i < n; ++i) {
            if (four[i] != '>')
                continue;
            const bool tab = span.At(i + 1) == kTab;
            bool spaces = i + 4 < n;
            for (uint64_t k = 1; k <= 4 && spaces; ++k)
                spaces = span.At(i + k) == kSpace;
            if (tab || spaces)
                return;
            break;
        }
        SetTop(0);
        m_codeIndent = 0;
        break;
    }
    case 36:
        if (n > 0 && c == kSpace)
            SetTop(0);
        break;
    case 37:
        if (n > 0 && c == kSpace) {
            SetTop(33);
            m_codeIndent = m_column;
        }
        break;
    case 40:
        SetTop(0);
        break;
    case 43:
        SetTop(44);
        break;
    case 47:
        SetTop(48);
        break;
    case 49:
        SetTop(50);
        break;
    case 53:
        SetTop(52);
        break;
    case 56:
        SetTop(57);
        break;
    case 58:
        SetTop(59);
        break;
    case 46:
    case 55:
        if (n == 0)
            Pop();
        else if (!(c == kTab || c == kCr || IsBlankChar(c) || c == '(' || c == ':' || c == '['))
            Pop();  // the brackets were not a link or image
        break;
    case 62:
        if (n > 0 && c == '[')
            SetTop(0);
        break;
    default:
        break;
    }
}

void HighlightState::AsteriskRules(TextSpan span)
{
    const uint32_t s1 = span.At(1), s2 = span.At(2);
    const bool opener = PrevFlanking();
    const bool closer = m_prevClass == kPrevNone || (m_prevClass != kPrevSpace && m_prevClass != kPrevStar);
    const bool bold = (m_flags & 0x01) != 0;
    const bool italic = (m_flags & 0x08) != 0;
    if (!bold && !italic && s1 == '*' && s2 == '*' && !IsWhiteSpace(span.At(3)) && opener) {
        SetTop(18);
        m_flags |= 0x01 | 0x08;
        PushEmphasis(0x01);
        PushEmphasis(0x08);
    } else if (bold && italic && s1 == '*' && s2 == '*' && IsFlankingChar(span.At(3)) && closer) {
        SetTop(20);
    } else if (!bold && s1 == '*' && !IsWhiteSpace(s2) && opener) {
        SetTop(12);
        m_flags |= 0x01;
        PushEmphasis(0x01);
    } else if (bold && s1 == '*' && IsFlankingChar(s2) && closer) {
        SetTop(13);
    } else if (!italic) {
        if (!IsWhiteSpace(s1) && opener) {
            m_flags |= 0x08;
            PushEmphasis(0x08);
        }
    } else if (IsFlankingChar(s1) && closer) {
        SetTop(31);
    }
}

void HighlightState::UnderscoreRules(TextSpan span)
{
    const uint32_t s1 = span.At(1), s2 = span.At(2);
    const bool opener = m_prevClass == kPrevNone || PrevSpaceOrPunct();
    const bool closer = m_prevClass == kPrevNone || (m_prevClass != kPrevSpace && m_prevClass != kPrevUnderscore);
    const bool bold = (m_flags & 0x02) != 0;
    const bool italic = (m_flags & 0x10) != 0;
    if (!bold && !italic && s1 == '_' && s2 == '_' && !IsWhiteSpace(span.At(3)) && opener) {
        SetTop(23);
        m_flags |= 0x02 | 0x10;
        PushEmphasis(0x02);
        PushEmphasis(0x10);
    } else if (bold && italic && s1 == '_' && s2 == '_' && IsSpaceOrPunctuation(span.At(3)) && closer) {
        SetTop(25);
    } else if (!bold && s1 == '_' && !IsWhiteSpace(s2) && opener) {
        SetTop(15);
        m_flags |= 0x02;
        PushEmphasis(0x02);
    } else if (bold && s1 == '_' && IsSpaceOrPunctuation(s2) && closer) {
        SetTop(16);
    } else if (italic) {
        if (IsSpaceOrPunctuation(s1) && closer)
            SetTop(32);
    } else if (s1 != '_' && !IsWhiteSpace(s1) && opener) {
        m_flags |= 0x10;
        PushEmphasis(0x10);
    }
}

void HighlightState::TildeRules(TextSpan span)
{
    const uint32_t s1 = span.At(1), s2 = span.At(2);
    if (m_flags & 0x04) {
        if (s1 == '~' && s2 != '~' &&
            (m_prevClass == kPrevNone || (m_prevClass != kPrevSpace && m_prevClass != kPrevTilde)))
            SetTop(29);
    } else if (s1 == '~' && !IsWhiteSpace(s2) && s2 != '~' && m_prevClass != kPrevTilde) {
        SetTop(28);
        m_flags |= 0x04;
        PushEmphasis(0x04);
    }
}

void HighlightState::StageTopZero(TextSpan span, bool& quoteMarkerTaken)
{
    if (span.len == 0)
        return;
    const uint32_t c = span.At(0);
    const uint32_t s1 = span.At(1);
    switch (c) {
    case kTab:
        if (!(m_flags & kListItem) && m_column == 0 && m_previousBlank) {
            m_codeIndent = 0;
            SetTop(33);
        }
        break;
    case kSpace:
        if (s1 != kSpace || span.At(2) != kSpace || span.At(3) != kSpace)
            break;
        if (m_flags & kListItem) {
            if (m_leadingEngaged && m_listCount > 0 && m_levels[m_listCount - 1].content < m_leadingSpaces &&
                m_previousBlank) {
                SetTop(33);
                m_codeIndent = m_column;
            }
        } else if (m_column == 0 && (m_previousBlank || m_afterRule || m_afterHeading)) {
            m_codeIndent = 0;
            SetTop(33);
        }
        break;
    case '!':
        if (s1 == '[')
            Push(51);
        break;
    case '#':
        if (m_trailingSpaces >= std::min<uint64_t>(m_recentCount, m_column))
            m_flags |= kHeading;
        break;
    case '*':
        if (!ParseListMarker(span, false))
            AsteriskRules(span);
        break;
    case '+':
    case '-':
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
        ParseListMarker(span, false);
        break;
    case '<':
        if (!(m_flags & kHeading))
            OnTagStart(span);
        break;
    case '>':
        if (m_column <= 3 && m_recentCount >= m_column && m_trailingSpaces >= m_column) {
            m_flags |= kBlockQuote;
            m_quoteDepth = m_quoteDepth < std::numeric_limits<uint32_t>::max() ? m_quoteDepth + 1 : m_quoteDepth;
            m_column = 0;
            m_leadingEngaged = true;
            m_leadingSpaces = 0;
            quoteMarkerTaken = true;
        }
        break;
    case '[':
        Push(43);
        break;
    case '_':
        UnderscoreRules(span);
        break;
    case kBacktick:
        SetTop(38);
        m_openTicks = 1;
        break;
    case '~':
        TildeRules(span);
        break;
    default:
        break;
    }
}

void HighlightState::Remember(uint32_t c)
{
    if (m_recentCount < 4)
        ++m_recentCount;
    if (c == kSpace)
        m_trailingSpaces = static_cast<uint8_t>(std::min<int>(m_trailingSpaces + 1, m_recentCount));
    else
        m_trailingSpaces = 0;
    switch (c) {
    case kSpace:
        m_prevClass = kPrevSpace;
        break;
    case '*':
        m_prevClass = kPrevStar;
        break;
    case '_':
        m_prevClass = kPrevUnderscore;
        break;
    case '~':
        m_prevClass = kPrevTilde;
        break;
    case '/':
        m_prevClass = kPrevSlash;
        break;
    case 0:
    case '|':
        m_prevClass = kPrevFlanking;
        break;
    default:
        m_prevClass = IsSpaceOrPunctuation(c) ? kPrevPunct : kPrevOther;
        break;
    }
}

void HighlightState::EndLine(bool keepAfterRule, bool keepAfterHeading)
{
    if (TopCode() == 33)
        SetTop(34);
    if ((m_flags & kListItem) && m_previousBlank && m_leadingEngaged) {
        // Two blank lines end the list.
        m_flags &= ~kListItem;
        m_listCount = 0;
    }
    if (!keepAfterHeading)
        m_afterHeading = false;
    m_column = 0;
    m_quoteDepth = 0;
    m_previousBlank = m_leadingEngaged;
    m_leadingEngaged = true;
    m_leadingSpaces = 0;
    if (!keepAfterRule)
        m_afterRule = false;

    // Values that nothing reads any more are cleared, so that equal states
    // compare equal and line records stay small.
    if (!(m_flags & 0x1F))
        m_emphasisCount = 0;
    if (!HasCodeIn(33, 35))
        m_codeIndent = 0;
    if (!HasCodeIn(62, 62))
        m_definitionBreaks = 0;
    if (!HasCodeIn(38, 40)) {
        m_openTicks = 0;
        m_closeTicks = 0;
    }
    for (size_t i = m_listCount; i < kMaxListLevels; ++i)
        m_levels[i] = ListLevel();
    std::fill(m_emphasis + m_emphasisCount, m_emphasis + kMaxEmphasis, 0);
    m_look = LookAhead();
}

void HighlightState::ScanLine(TextSpan span)
{
    const uint64_t n = span.len;
    const uint32_t c = span.At(0);
    const uint32_t s1 = span.At(1);
    const bool lineEnd = n > 0 && (c == kLf || (c == kCr && s1 != kLf));
    bool quoteMarkerTaken = false;
    bool keepAfterRule = false;
    bool keepAfterHeading = false;

    // Stage A: block transitions.
    if (TopCode() <= 62)
        StageA(span);

    // Stage B: line kinds.
    if ((m_flags & kListItem) && !(n > 0 && (c == kTab || c == kCr))) {
        if (!IsBlankChar(c) && m_leadingEngaged) {
            const bool markerChar = c == '*' || c == '+' || c == '-' || IsDigit(c);
            if (n > 0 && markerChar && ParseListMarker(span, true)) {
                m_flags &= ~kListItem;  // parsed again below
            } else if (m_previousBlank && m_listCount > 0 && m_levels[m_listCount - 1].content >= m_leadingSpaces) {
                m_flags &= ~kListItem;
                m_listCount = 0;
            }
        }
    }
    if ((m_flags & kBlockQuote) && n > 0 && IsCrOrLf(c) && m_leadingEngaged)
        m_flags &= ~kBlockQuote;
    if ((m_flags & kHeading) && lineEnd) {
        m_flags &= ~kHeading;
        m_afterHeading = true;
        keepAfterHeading = true;
    }

    // Stage C: the escape character takes the next one literally.
    if (n > 0 && c == kEscapeChar && TopCode() != 1) {
        Push(1);
    } else {
        // Stage D: inline transitions.
        switch (TopCode()) {
        case 0:
            StageTopZero(span, quoteMarkerTaken);
            break;
        case 1:
            Pop();
            break;
        case 2:
            if (c == '\'')
                SetTop(3);
            break;
        case 4:
            if (c == '"')
                SetTop(5);
            break;
        case 6:
            if (c == ')')
                SetTop(7);
            break;
        case 8:
        case 9:
            if (c == '>')
                CloseTag();
            else if (c == '\'')
                Push(2);
            else if (c == '"')
                Push(4);
            break;
        case 11:
            if (c == '<')
                OnTagStart(span);
            break;
        case 12:
        case 15:
        case 19:
        case 24:
        case 28:
            SetTop(0);
            break;
        case 13:
            SetTop(14);
            break;
        case 16:
            SetTop(17);
            break;
        case 18:
            SetTop(19);
            break;
        case 20:
            SetTop(21);
            break;
        case 21:
            SetTop(22);
            break;
        case 23:
            SetTop(24);
            break;
        case 25:
            SetTop(26);
            break;
        case 26:
            SetTop(27);
            break;
        case 29:
            SetTop(30);
            break;
        case 38:
            if (c == kBacktick) {
                if (m_openTicks < std::numeric_limits<int32_t>::max())
                    ++m_openTicks;
            } else {
                SetTop(39);
            }
            break;
        case 39:
            if (c == kBacktick) {
                if (m_closeTicks < std::numeric_limits<int32_t>::max())
                    ++m_closeTicks;
                if (m_closeTicks == m_openTicks) {
                    m_openTicks = 0;
                    m_closeTicks = 0;
                    SetTop(40);
                }
            } else {
                m_closeTicks = 0;
            }
            break;
        case 41:
            if (lineEnd) {
                SetTop(0);
                m_afterRule = true;
                keepAfterRule = true;
            }
            break;
        case 44:
        case 52: {
            const bool link = TopCode() == 44;
            if (n == 0) {
                SetTop(link ? 45 : 54);
            } else if (c == '!' && s1 == '[') {
                Push(51);
            } else if (c == '[') {
                Push(43);
            } else if (c == kTab || c == kCr) {
            } else if (!IsBlankChar(c)) {
                SetTop(link ? 45 : 54);
                if (c == ']')
                    SetTop(link ? 46 : 55);
            }
            break;
        }
        case 45:
            if (c == ']')
                SetTop(46);
            break;
        case 54:
            if (c == ']')
                SetTop(55);
            break;
        case 46:
        case 55: {
            const bool link = TopCode() == 46;
            if (c == '(')
                SetTop(link ? 47 : 56);
            else if (c == '[')
                SetTop(link ? 49 : 58);
            else if (c == ':')
                SetTop(60);
            break;
        }
        case 48:
        case 57:
            if (c == ')')
                SetTop(42);
            else if (c == '\'')
                Push(2);
            else if (c == '"')
                Push(4);
            break;
        case 50:
        case 59:
            if (c == ']')
                SetTop(42);
            break;
        case 51:
            SetTop(53);
            break;
        case 60:
            if (!IsWhiteChar(c))
                SetTop(61);
            break;
        case 61:
            if (IsWhiteChar(c)) {
                SetTop(62);
                m_definitionBreaks = 0;
            }
            break;
        case 62:
            if (!IsWhiteChar(c)) {
                SetTop(63);
                if (c == '\'')
                    Push(2);
                else if (c == '"')
                    Push(4);
                else if (c == '(')
                    Push(6);
                else
                    Pop();
            } else if (lineEnd) {
                if (m_definitionBreaks < 2)
                    ++m_definitionBreaks;
                if (m_definitionBreaks >= 2)
                    SetTop(0);
            }
            break;
        case 63:
            if (IsWhiteChar(c))
                SetTop(42);
            break;
        default:
            break;
        }
    }

    // Stage E: recent characters, line end, column.
    Remember(n > 0 ? c : 0);
    if (n > 0 && c == kCr && s1 == kLf)
        return;
    if (lineEnd) {
        EndLine(keepAfterRule, keepAfterHeading);
        return;
    }
    if (!quoteMarkerTaken) {
        ++m_column;
        if (n == 0 || c != kSpace) {
            m_leadingEngaged = false;
            m_leadingSpaces = 0;
        } else if (m_leadingEngaged) {
            ++m_leadingSpaces;
        }
    }
}
