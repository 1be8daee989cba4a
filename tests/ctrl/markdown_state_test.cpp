// The markdown highlighting state stepped over whole texts as the colouring
// pass steps it: one call per character with the rest of the text as the
// span. Each case gives the colour group of every character as a letter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zvPaintCommands.h"

namespace {

// One letter per colour group: '.' plain, 'h' HTML (no group of its own).
char Letter(const HighlightState& s)
{
    const wxString name = s.GetGroupName();
    if (name == wxS("Bold"))
        return 'B';
    if (name == wxS("Emphasized/italic"))
        return 'I';
    if (name == wxS("Strikethrough"))
        return 'S';
    if (name == wxS("Headings"))
        return 'H';
    if (name == wxS("Horizontal rules"))
        return 'R';
    if (name == wxS("Block quotes"))
        return 'Q';
    if (name == wxS("Link/image text"))
        return 'T';
    if (name == wxS("Link/image URL"))
        return 'U';
    if (name == wxS("Code spans"))
        return 'C';
    if (name == wxS("Code blocks"))
        return 'K';
    if (name == wxS("List items"))
        return 'L';
    if (!name.empty())
        return '?';
    return s.InHtml() ? 'h' : '.';
}

// Steps a fresh state over text; with perLine the span of each character
// stops after its own line's terminator (no look-ahead into the next line).
std::string Letters(const std::wstring& text, bool perLine = false, HighlightState* out = nullptr)
{
    HighlightState state;
    std::string letters;
    size_t lineEnd = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (perLine && i >= lineEnd) {
            lineEnd = text.find(L'\n', i);
            lineEnd = lineEnd == std::wstring::npos ? text.size() : lineEnd + 1;
        }
        const size_t end = perLine ? lineEnd : text.size();
        state.ScanLine(TextSpan(text.data() + i, end - i));
        letters += Letter(state);
    }
    if (out)
        *out = state;
    return letters;
}

HighlightState Scanned(const std::wstring& text)
{
    HighlightState state;
    Letters(text, false, &state);
    return state;
}

struct Case {
    const wchar_t* text;
    const char* letters;
};

void Check(const Case* cases, size_t count)
{
    for (size_t k = 0; k < count; ++k)
        EXPECT_EQ(Letters(cases[k].text), cases[k].letters) << wxString(cases[k].text);
}

TEST(MarkdownStateTest, Emphasis)
{
    const Case cases[] = {
        // The closing markers are still bold, the character after them not.
        {L"**bold** x", "BBBBBBBB.."},
        // White space after three asterisks: the first two open bold.
        {L"*** x", "BBBBB"},
        // Bold and italic open together; the innermost (italic) colours.
        {L"***x*** y", "IIIIIII.."},
        // The "**" closes bold while the italic opened inside stays open.
        {L"**a *b** c* d", "BBBBIIIIIII.."},
        {L"a *b* c", "..III.."},
        {L"__b__ x", "BBBBB.."},
        {L"_i_ x", "III.."},
        {L"~~s~~ x", "SSSSS.."},
        // A delimiter right after a letter opens nothing.
        {L"a_b_c", "....."},
        {L"a*b*c", "....."},
        // "|" may stand before an opening "*" but not before an opening "_".
        {L"|*b* ", ".III."},
        {L"|_b_ ", "....."},
        // An opener followed by white space opens nothing.
        {L"plain * x", "........."},
    };
    Check(cases, sizeof(cases) / sizeof(cases[0]));
}

TEST(MarkdownStateTest, ClosingBoldUnderAnItalicKeepsItsEntry)
{
    HighlightState s = Scanned(L"**a *b** c*");
    s.ScanLine(TextSpan());  // the character after the text
    EXPECT_EQ(s.Flags(), 0u);
    ASSERT_EQ(s.EmphasisDepth(), 1u);
    EXPECT_EQ(s.EmphasisAt(0), 1u);
    EXPECT_TRUE(s.InnermostIsBold());
    // A stale entry colours nothing: no emphasis is open.
    EXPECT_TRUE(s.GetGroupName().empty());

    HighlightState both = Scanned(L"***x***");
    both.ScanLine(TextSpan());
    EXPECT_EQ(both.Flags(), 0u);
    EXPECT_EQ(both.EmphasisDepth(), 0u);
}

TEST(MarkdownStateTest, EscapesAndCodeSpans)
{
    const Case cases[] = {
        // An escaped backtick is literal; the next one opens a span that
        // stays open to the end.
        {L"\\`x`", "...C"},
        // Two backslashes: the second is literal, the backtick active.
        {L"\\\\`x`", "..CCC"},
        {L"\\*a* ", "....."},
        // A span opened by two backticks survives a single one.
        {L"``a`b`` x", "CCCCCCC.."},
        // An unclosed backtick keeps the rest of the text, across lines.
        {L"`abc\nnext", "CCCCCCCCC"},
    };
    Check(cases, sizeof(cases) / sizeof(cases[0]));
}

TEST(MarkdownStateTest, HeadingsRulesAndQuotes)
{
    const Case cases[] = {
        {L"# Title *x*\nplain", "HHHHHHHHHHH......"},
        // Setext: the text line and its underline are both headings.
        {L"Title\n=====\n", "HHHHH.HHHHH."},
        {L"a\n---\n", "H.HHH."},
        // After a blank line "---" is a thematic break.
        {L"\n---\n", ".RRR."},
        {L"***\nx", "RRR.."},
        {L"* * *\n", "RRRRR."},
        // A quote goes on (lazily) until a quoted line holds only spaces.
        {L"> quote\nlazy\n>\nafter", "QQQQQQQQQQQQQQ......"},
        {L"> quote\n\nafter", "QQQQQQQQ......"},
        // Indented code after a blank line (the start of the text counts).
        {L"    code\n\tmore\nafter", "KKKKKKKKKKKKKKK....."},
        {L"para\n    not code", "................."},
    };
    Check(cases, sizeof(cases) / sizeof(cases[0]));

    // A setext underline is only seen when the span reaches into its line.
    EXPECT_EQ(Letters(L"Title\n=====\n", true), "............");
}

TEST(MarkdownStateTest, ListsAndTheirLevels)
{
    const Case cases[] = {
        {L"- item\n", "L......"},
        {L"1. x", "LL.."},
        {L"12) x", "....."},
        // Five spaces after the marker: the item holds indented code.
        {L"-     code", "LKKKKKKKKK"},
        {L"-x", ".."},
    };
    Check(cases, sizeof(cases) / sizeof(cases[0]));

    HighlightState s = Scanned(L"- a\n  - b\n");
    EXPECT_TRUE(s.InListItem());
    ASSERT_EQ(s.ListLevelCount(), 2u);
    EXPECT_EQ(s.ListLevelAt(0).indent, 0u);
    EXPECT_EQ(s.ListLevelAt(0).content, 1u);
    EXPECT_EQ(s.ListLevelAt(1).indent, 2u);
    EXPECT_EQ(s.ListLevelAt(1).content, 3u);
    // A sibling at the outer level drops the inner one.
    HighlightState sibling = Scanned(L"- a\n  - b\n- c\n");
    EXPECT_EQ(sibling.ListLevelCount(), 1u);
    // Two blank lines end the list.
    HighlightState ended = Scanned(L"- a\n\n\n");
    EXPECT_FALSE(ended.InListItem());
    EXPECT_EQ(ended.ListLevelCount(), 0u);
}

TEST(MarkdownStateTest, LinksImagesAndDefinitions)
{
    const Case cases[] = {
        {L"[a](u) x", ".T..U..."},
        {L"![i](p)", "..T..U."},
        {L"[a][r] x", ".T..U..."},
        {L"[r]: http://x \"t\"\n", ".T...UUUUUUUU.TTT."},
        // A title inside a link's parentheses is text.
        {L"[a](u 't')", ".T..UUTTT."},
        // Brackets without a target fall back to plain text.
        {L"[a] x", ".T..."},
    };
    Check(cases, sizeof(cases) / sizeof(cases[0]));
}

TEST(MarkdownStateTest, HtmlTagsAndElements)
{
    const Case cases[] = {
        {L"<b>x</b> y", "hhhhhhhh.."},
        // Self-closing and line-break tags leave no element open.
        {L"<br>x", "hhhh."},
        {L"<img/>x", "hhhhhh."},
        // A heading line takes no tags.
        {L"# <b>", "HHHHH"},
    };
    Check(cases, sizeof(cases) / sizeof(cases[0]));

    bool closing = true;
    const std::wstring open = L"<Div class=x>";
    EXPECT_EQ(HighlightState::ReadTagName(TextSpan(open.data(), open.size()), closing), L"DIV");
    EXPECT_FALSE(closing);
    const std::wstring close = L"</ span>";
    EXPECT_EQ(HighlightState::ReadTagName(TextSpan(close.data(), close.size()), closing), L"SPAN");
    EXPECT_TRUE(closing);
    const std::wstring address = L"<http://x>";
    EXPECT_EQ(HighlightState::ReadTagName(TextSpan(address.data(), address.size()), closing), L"HTTP://");
    // A name that runs to the end of the span, or starts with a digit, is none.
    const std::wstring cut = L"<abc";
    EXPECT_EQ(HighlightState::ReadTagName(TextSpan(cut.data(), cut.size()), closing), L"");
    const std::wstring digit = L"<1a>";
    EXPECT_EQ(HighlightState::ReadTagName(TextSpan(digit.data(), digit.size()), closing), L"");
}

TEST(MarkdownStateTest, FreshStateAndQueries)
{
    HighlightState fresh;
    EXPECT_TRUE(fresh.IsEquivalent(HighlightState()));
    EXPECT_FALSE(fresh.IsActive());
    ASSERT_EQ(fresh.CodeDepth(), 1u);
    EXPECT_EQ(fresh.TopCode(), 0u);
    EXPECT_FALSE(fresh.InnermostIsBold());
    EXPECT_TRUE(fresh.PreviousLineBlank());

    // A list marker alone makes the record equivalent-different but not active.
    HighlightState marker = Scanned(L"- ");
    HighlightState atMarker;
    const std::wstring dash = L"- x";
    atMarker.ScanLine(TextSpan(dash.data(), dash.size()));
    EXPECT_TRUE(atMarker.AtListMarker());
    EXPECT_FALSE(atMarker.IsEquivalent(marker));

    // Records that differ only in nesting records are equivalent.
    HighlightState a = Scanned(L"- a\n  - b\n<p>x</p> ");
    HighlightState b = Scanned(L"- a\n<q>y</q> ");
    EXPECT_NE(a.ListLevelCount(), b.ListLevelCount());
    EXPECT_TRUE(a.IsEquivalent(b));

    // The nearest link code decides: an image text inside a link text.
    HighlightState nested = Scanned(L"[ ![");
    nested.ScanLine(TextSpan());
    EXPECT_TRUE(nested.InImageText());
    EXPECT_FALSE(nested.InLinkText());
    nested.ScanLine(TextSpan());
    EXPECT_TRUE(nested.InImageText());

    // Scanning a copy leaves the original as it was.
    HighlightState original = Scanned(L"**a");
    HighlightState copy = original;
    const std::wstring more = L"** b";
    for (size_t i = 0; i < more.size(); ++i)
        copy.ScanLine(TextSpan(more.data() + i, more.size() - i));
    EXPECT_TRUE(original.InBold());
    EXPECT_FALSE(copy.InBold());
}

TEST(MarkdownStateTest, CharacterClasses)
{
    EXPECT_TRUE(IsFlankingChar(0));
    EXPECT_FALSE(IsSpaceOrPunctuation(0));
    EXPECT_FALSE(IsBlankChar('\t'));
    EXPECT_FALSE(IsBlankChar('\r'));
    EXPECT_TRUE(IsBlankChar('\f'));
    EXPECT_TRUE(IsWhiteChar('\r'));
    EXPECT_TRUE(IsEmphasisPunctuation(0x2014));
    EXPECT_TRUE(IsEmphasisPunctuation(0x3001));
    EXPECT_FALSE(IsEmphasisPunctuation('*'));
    EXPECT_TRUE(IsFlankingChar('|'));
    EXPECT_TRUE(IsFlankingChar('~'));
    EXPECT_FALSE(IsFlankingChar('a'));
}

TEST(MarkdownStateTest, LineEndsOfEveryKind)
{
    // CR LF and a lone CR end lines like LF.
    EXPECT_EQ(Letters(L"# a\r\nb"), "HHHH..");
    EXPECT_EQ(Letters(L"# a\rb"), "HHH..");
    EXPECT_EQ(Letters(L"Title\r\n===\r\n"), "HHHHHH.HHHH.");
}

TEST(MarkdownStateTest, NestingIsCappedAndStaysSound)
{
    // Unclosed elements, brackets and emphasis far beyond the caps.
    std::wstring text;
    for (int i = 0; i < 5000; ++i)
        text += L"<div>[![**a *b** c* ";
    HighlightState s = Scanned(text);
    EXPECT_LE(s.OpenTagCount(), static_cast<size_t>(HighlightState::kMaxTags));
    EXPECT_LE(s.CodeDepth(), static_cast<size_t>(HighlightState::kMaxCodes));
    EXPECT_GE(s.CodeDepth(), 1u);
    EXPECT_LE(s.EmphasisDepth(), static_cast<size_t>(HighlightState::kMaxEmphasis));
    // Deep list nesting keeps at most the cap of levels.
    std::wstring list;
    for (int i = 0; i < 40; ++i)
        list += std::wstring(static_cast<size_t>(2 * i), L' ') + L"- x\n";
    HighlightState deep = Scanned(list);
    EXPECT_LE(deep.ListLevelCount(), static_cast<size_t>(HighlightState::kMaxListLevels));
    EXPECT_TRUE(deep.InListItem());
}

TEST(MarkdownStateTest, LongLinesOfQuoteMarkersScanThrough)
{
    // A line of many ">" restarts the column at each marker; the look-ahead
    // of the line start is remembered, so this finishes promptly.
    std::wstring text(100000, L'>');
    text += L"\n";
    text += std::wstring(100000, L'>');
    text += L"\n=\n";
    HighlightState s;
    for (size_t i = 0; i < text.size(); ++i)
        s.ScanLine(TextSpan(text.data() + i, text.size() - i));
    EXPECT_EQ(s.QuoteDepth(), 0u);
    // The same with the underline straight after a line of markers.
    std::wstring under(100000, L'>');
    under += L"x\n====\n";
    const std::string letters = Letters(under);
    EXPECT_EQ(letters.substr(0, 3), "HHH");
    EXPECT_EQ(letters.size(), under.size());
    EXPECT_EQ(letters.back(), 'Q');  // the quote goes on (lazily)
}

TEST(MarkdownStateTest, PackedFormRoundTrips)
{
    const std::wstring texts[] = {
        L"# Title\n\n- item\n  more\n\n    code\n> quote\n`span\n",
        L"Title\n===\n[r]: http://x\n***\n",
    };
    for (const std::wstring& text : texts) {
        HighlightState s;
        for (size_t i = 0; i < text.size(); ++i) {
            s.ScanLine(TextSpan(text.data() + i, text.size() - i));
            uint64_t word = 0;
            if (s.Pack(word)) {
                const HighlightState back = HighlightState::Unpack(word);
                EXPECT_TRUE(back == s) << i;
                EXPECT_TRUE(back.IsEquivalent(s)) << i;
            }
        }
    }
    // An open element does not pack.
    uint64_t word = 0;
    EXPECT_FALSE(Scanned(L"<div>x").Pack(word));
}

}  // namespace
