// The scanner's questions asked of a control with loaded text: block strings
// at the caret, brace matching within its window, keyword spelling, the
// characters around the caret, the language at a character, and the
// completion questions of a control without a view.
#include "scan_support.h"

#include "zvPaintCommands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using scantest::AddKindLanguage;
using scantest::CLike;

// Lays text out one visual line per logical line, each with its scanner
// state at the start and its own language regions, as the layout does.
void Load(zvTextCtrl& c, const std::wstring& text, int32_t language)
{
    c.m_language = language;
    c.m_text.assign(text.begin(), text.end());
    c.m_text.push_back(0);
    c.m_textLength = static_cast<int64_t>(text.size());
    c.m_lines.clear();
    LineState state = scantest::StartState(language);
    size_t start = 0;
    uint32_t number = 0;
    for (;;) {
        const size_t end = text.find(L'\n', start);
        const size_t length = (end == std::wstring::npos ? text.size() : end) - start;
        VisualLine line;
        line.start = static_cast<uint32_t>(start);
        line.precedingTerminator = start ? 1 : 0;
        line.lineNumber = number++;
        line.state = state;
        LineState scanned = state;
        zvTextCtrl::ScanLineLanguageRegions(text.c_str() + start, text.c_str() + start, scanned,
                                            static_cast<int64_t>(length), nullptr, c.m_tabStops, language, nullptr);
        line.state.hasRegions = scanned.hasRegions;
        std::copy(std::begin(scanned.regions), std::end(scanned.regions), std::begin(line.state.regions));
        state = scanned;
        state.hasRegions = 0;
        // A line comment ends with its line unless it is continued.
        if (!(state.stringFlags & 2))
            state.stringFlags &= ~3;
        for (LineRegion& r : state.regions)
            r = LineRegion();
        c.m_lines.push_back(std::move(line));
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    c.m_lineCount = static_cast<int64_t>(c.m_lines.size());
    c.m_carets.assign(1, Caret());
    c.m_renderer.m_topLine = 0;
    c.m_renderer.m_bottomLine = c.m_lineCount - 1;
    c.m_renderer.m_visibleRows = c.m_lineCount;
}

void PlaceCaret(zvTextCtrl& c, int64_t index)
{
    Caret& caret = c.m_carets[0];
    caret.index = caret.selStart = caret.selEnd = caret.anchor = static_cast<int32_t>(index);
}

class ScanControlTest : public langtest::LanguageTableTest {
protected:
    void SetUp() override
    {
        langtest::LanguageTableTest::SetUp();
        ctrl = std::make_unique<zvTextCtrl>();
        ctrl->m_tabStops = {4};
    }
    void TearDown() override
    {
        ctrl.reset();
        langtest::LanguageTableTest::TearDown();
    }
    std::unique_ptr<zvTextCtrl> ctrl;
};

TEST_F(ScanControlTest, BlockStringAtTheCaret)
{
    const int32_t c = AddKindLanguage(CLike(), 1);
    const std::wstring text = L"f(a) {\n  s = \"}\";\n}\n";
    Load(*ctrl, text, c);
    int64_t at = -1;
    wchar_t open[128];
    wchar_t close[128];
    // Touch mode: at the caret, or just before it.
    PlaceCaret(*ctrl, 5);
    EXPECT_EQ(ctrl->FindBlockString(at, open, close, true), 1);
    EXPECT_EQ(at, 5);
    EXPECT_EQ(std::wstring(open), L"{");
    EXPECT_EQ(std::wstring(close), L"}");
    // One character after ")" it is found just before the caret.
    PlaceCaret(*ctrl, 4);
    EXPECT_EQ(ctrl->FindBlockString(at, open, close, true), -1);
    EXPECT_EQ(at, 3);
    PlaceCaret(*ctrl, 1);  // "(" is just before
    EXPECT_EQ(ctrl->FindBlockString(at, open, close, true), 1);
    const int64_t last = static_cast<int64_t>(text.rfind(L'}'));
    PlaceCaret(*ctrl, last + 1);
    EXPECT_EQ(ctrl->FindBlockString(at, open, close, true), -1);
    EXPECT_EQ(at, last);
    // Two characters after it nothing is found.
    PlaceCaret(*ctrl, 9);
    EXPECT_EQ(ctrl->FindBlockString(at, open, close, true), 0);
    // Forward mode passes the brace inside the string and finds the later row.
    PlaceCaret(*ctrl, 7);
    EXPECT_EQ(ctrl->FindBlockString(at, open, close, false), -1);
    EXPECT_EQ(at, last);
    // A start inside a string finds nothing there.
    PlaceCaret(*ctrl, static_cast<int64_t>(text.find(L'}')));
    EXPECT_EQ(ctrl->FindBlockString(at, open, close, true), 0);
}

TEST_F(ScanControlTest, WordBracePairsMatchWholeWords)
{
    LanguageDefinition def = CLike(L"'", L"", L"");
    def.openBraceStrings = langtest::Chars(L"\"If\"");
    def.closeBraceStrings = langtest::Chars(L"\"End If\"");
    def.caseSensitive = 0;
    const int32_t vb = AddKindLanguage(def, 7);
    const std::wstring text = L"If a Then\n  EndIfx = 1\n  x = 2\nEnd If\n";
    Load(*ctrl, text, vb);
    const int64_t endIf = static_cast<int64_t>(text.find(L"End If"));
    int64_t at = -1;
    wchar_t open[128];
    wchar_t close[128];
    PlaceCaret(*ctrl, endIf);
    ASSERT_EQ(ctrl->FindBlockString(at, open, close, true), -1);
    EXPECT_EQ(at, endIf);
    EXPECT_EQ(std::wstring(open), L"if");
    int64_t match = -1;
    ASSERT_TRUE(ctrl->FindMatchingBrace(match, at, open, close, true));
    // The index of the last character of the matching string.
    EXPECT_EQ(match - 2 + 1, 0);

    PlaceCaret(*ctrl, 0);
    ASSERT_EQ(ctrl->FindBlockString(at, open, close, true), 1);
    ASSERT_TRUE(ctrl->FindMatchingBrace(match, 0, open, close, false));
    EXPECT_EQ(match - 6 + 1, endIf);
}

TEST_F(ScanControlTest, BraceMatchSkipsStringsAndComments)
{
    const int32_t c = AddKindLanguage(CLike(), 1);
    const std::wstring text = L"{\n  s = \"}\"; // }\n  /* } */\n}";
    Load(*ctrl, text, c);
    PlaceCaret(*ctrl, 0);
    ctrl->UpdateBraceMatch();
    EXPECT_EQ(ctrl->m_braceHighlight[0], 0);
    EXPECT_EQ(ctrl->m_braceHighlight[1], static_cast<int64_t>(text.size()) - 1);
    EXPECT_EQ(ctrl->m_braceHighlight[2], 1);
    EXPECT_EQ(ctrl->m_braceHighlight[3], 1);
    EXPECT_EQ(ctrl->m_braceMatch[2], 3);  // line of the close brace
    EXPECT_EQ(ctrl->m_braceMatch[3], 0);

    // From the close brace upwards.
    PlaceCaret(*ctrl, static_cast<int64_t>(text.size()));
    ctrl->UpdateBraceMatch();
    EXPECT_EQ(ctrl->m_braceHighlight[0], 0);
    EXPECT_EQ(ctrl->m_braceHighlight[1], static_cast<int64_t>(text.size()) - 1);

    // A selection shows no pair.
    Caret& caret = ctrl->m_carets[0];
    caret.index = caret.selEnd = 1;
    caret.selStart = 0;
    ctrl->UpdateBraceMatch();
    EXPECT_EQ(ctrl->m_braceHighlight[0], -1);
    EXPECT_EQ(ctrl->m_braceMatch[4], -1);
}

TEST_F(ScanControlTest, BraceMatchStaysInItsWindow)
{
    const int32_t c = AddKindLanguage(CLike(), 1);
    std::wstring text = L"{\n";
    for (int i = 0; i < 100; ++i)
        text += L"x;\n";
    text += L"}";
    Load(*ctrl, text, c);
    // Ten visible rows: the window reaches twenty rows below them.
    ctrl->m_renderer.m_topLine = 0;
    ctrl->m_renderer.m_bottomLine = 9;
    ctrl->m_renderer.m_visibleRows = 10;
    PlaceCaret(*ctrl, 0);
    int64_t match = -1;
    EXPECT_FALSE(ctrl->FindMatchingBrace(match, 0, L"{", L"}", false));
    ctrl->m_renderer.m_bottomLine = 80;
    EXPECT_FALSE(ctrl->FindMatchingBrace(match, 0, L"{", L"}", false));
    ctrl->m_renderer.m_bottomLine = 81;
    EXPECT_TRUE(ctrl->FindMatchingBrace(match, 0, L"{", L"}", false));
    EXPECT_EQ(match, static_cast<int64_t>(text.size()) - 1);
}

TEST_F(ScanControlTest, NestedBracesAndMultiCharacterStrings)
{
    const int32_t c = AddKindLanguage(CLike(), 1);
    int64_t counter = 1;
    int64_t column = 1;
    LineState state = scantest::StartState(c);
    const std::wstring line = L"({a}(b)) x)";
    ctrl->m_language = c;
    ASSERT_TRUE(ctrl->FindBraceInLine(line.c_str(), static_cast<int64_t>(line.size()), counter, column, L"(", L")",
                                      state, false));
    EXPECT_EQ(column, 7);
    // The count carries over lines.
    counter = 1;
    column = 0;
    EXPECT_FALSE(ctrl->FindBraceInLine(L"((", 2, counter, column, L"(", L")", state, false));
    EXPECT_EQ(counter, 3);
}

TEST_F(ScanControlTest, KeywordSpellingAtTheCaret)
{
    LanguageDefinition def = CLike(L"'", L"", L"");
    def.caseSensitive = 0;
    langtest::AddWordLine(def, 1, L"EndIf Select");
    const int32_t vb = AddKindLanguage(def, 7);
    const std::wstring text = L"x = 1 endif\n' endif\n";
    Load(*ctrl, text, vb);
    wchar_t out[64];
    int64_t position = 11;
    EXPECT_EQ(ctrl->KeywordAtCaret(vb, position, out, 64, false, true), 5);
    EXPECT_EQ(std::wstring(out), L"EndIf");
    EXPECT_EQ(position, 6);
    position = static_cast<int64_t>(text.size()) - 1;  // in the comment
    EXPECT_EQ(ctrl->KeywordAtCaret(vb, position, out, 64, false, true), 0);
    position = 3;
    EXPECT_EQ(ctrl->KeywordAtCaret(vb, position, out, 64, false, false), 0);
    EXPECT_EQ(ctrl->KeywordAtCaret(-1, position, out, 64, false, false), 0);
}

TEST_F(ScanControlTest, CharactersAroundTheCaret)
{
    Load(*ctrl, L"  ab  cd  \nnext line", -1);
    PlaceCaret(*ctrl, 5);
    int64_t offset = 0;
    EXPECT_EQ(ctrl->NonSpaceBefore(offset), L'b');
    EXPECT_EQ(offset, -1);
    offset = 0;
    EXPECT_EQ(ctrl->NonSpaceAfter(offset), L'c');
    EXPECT_EQ(offset, 1);
    offset = 4;
    EXPECT_EQ(ctrl->NonSpaceAfter(offset), 0);
    wchar_t buffer[8];
    EXPECT_EQ(ctrl->LeadingTextOfLine(0, buffer, 8), 7);
    EXPECT_EQ(std::wstring(buffer), L"ab  cd ");
    EXPECT_EQ(ctrl->LeadingTextOfLine(1, buffer, 5), 4);
    EXPECT_EQ(std::wstring(buffer), L"next");
    EXPECT_EQ(ctrl->LeadingTextOfLine(1, buffer, 1), 0);
    EXPECT_EQ(std::wstring(buffer), L"");
    EXPECT_EQ(ctrl->LeadingTextOfLine(5, buffer, 8), 0);
}

TEST_F(ScanControlTest, LanguageAtACharacter)
{
    const int32_t html = AddKindLanguage(scantest::Html(), 13);
    const int32_t js = AddKindLanguage(CLike(), 19);
    const std::wstring text = L"<p>\n<b><script>x();</script><i>\nz";
    Load(*ctrl, text, html);
    const int64_t second = 4;
    EXPECT_EQ(ctrl->GetLanguageAt(1), html);
    EXPECT_EQ(ctrl->GetLanguageAt(second + 2), html);
    EXPECT_EQ(ctrl->GetLanguageAt(second + 12), js);
    EXPECT_EQ(ctrl->GetLanguageAt(second + static_cast<int64_t>(std::wstring(L"<b><script>x();</script>").size())),
              html);
    PlaceCaret(*ctrl, second + 13);
    EXPECT_EQ(ctrl->GetLanguageAt(-1), js);
}

TEST_F(ScanControlTest, CompletionNeedsAView)
{
    const int32_t c = AddKindLanguage(CLike(), 1);
    Load(*ctrl, L"f( x", c);
    PlaceCaret(*ctrl, 2);
    wxString opening;
    wxString closing;
    EXPECT_FALSE(ctrl->CanAutoCloseHere(L'(', 0));
    EXPECT_FALSE(ctrl->GetAutoClosePair(L'(', 0, false, opening, closing));
    EXPECT_TRUE(opening.empty());
    EXPECT_FALSE(ctrl->IsBetweenAutoClosedPair(0, true));
    ctrl->m_hexMode = true;
    EXPECT_FALSE(ctrl->ShouldOvertypeClosing(L' ', 0));
}

TEST_F(ScanControlTest, LineRegionsForColouring)
{
    LanguageDefinition single = CLike();
    single.noMultiLineStrings = 1;
    const int32_t c = AddKindLanguage(single, 1);
    ctrl->m_language = c;
    LinePaintContext context;
    LineState state = scantest::StartState(c);
    state.stringFlags = 1 | 8;
    state.commentState = 0;
    const std::wstring line = L"a /* b";
    ctrl->UpdateLineRegions(line.c_str(), static_cast<int64_t>(line.size()), context, state);
    // The line comment and the string of the line before do not carry over.
    EXPECT_EQ(context.language, c);
    EXPECT_EQ(context.commentState, 0);
    EXPECT_GT(state.commentState, 0);
    EXPECT_EQ(state.stringFlags, 0);
}

}  // namespace
