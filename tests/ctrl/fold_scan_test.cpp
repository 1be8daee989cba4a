// The fold and indent marker scanner over single lines of C, Visual Basic,
// HTML and XML: which lines open a fold and where, depths when a fold's end
// is searched, comments and strings, ignore and comment fold strings, and the
// element counting of tag languages.
#include "scan_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using scantest::AddKindLanguage;
using scantest::CLike;
using scantest::Html;
using scantest::StartState;
using scantest::Tabs;
using Event = zvTextCtrl::FoldEvent;

struct Scan {
    bool result = false;
    int64_t depth = 0;
    int64_t column = 0;
    bool open = false;
    bool close = false;
    LineState state;
    std::vector<Event> events;
};

Scan ScanLine(int32_t language, const std::wstring& line, int64_t depth = 0, int64_t column = 0, bool indent = false,
         bool strict = false, const LineState* entry = nullptr, bool collect = false)
{
    Scan s;
    s.depth = depth;
    s.column = column;
    s.state = entry ? *entry : StartState(language);
    std::vector<wchar_t> text(line.begin(), line.end());
    text.push_back(0);
    s.result = zvTextCtrl::ScanFoldMarkers(text.data(), static_cast<int64_t>(line.size()), s.depth, s.column,
                                           &s.open, &s.close, indent, s.state, strict, language, nullptr, false,
                                           Tabs(), collect ? &s.events : nullptr);
    return s;
}

bool LineFolds(int32_t language, const std::wstring& line, int64_t& column, LineState* state = nullptr)
{
    LineState local = StartState(language);
    LineState& st = state ? *state : local;
    std::vector<wchar_t> text(line.begin(), line.end());
    text.push_back(0);
    return zvTextCtrl::ScanLineFolds(text.data(), static_cast<int64_t>(line.size()), column, st, language, nullptr,
                                     false, Tabs());
}

class FoldScanTest : public langtest::LanguageTableTest {
protected:
    void SetUp() override
    {
        langtest::LanguageTableTest::SetUp();
        c = AddKindLanguage(CLike(), 1);
        LanguageDefinition vb;
        langtest::CopyTo(vb.lineComment, 6, L"'");
        vb.caseSensitive = 0;
        vb.stringChars[1] = L'"';
        vb.stringChars[2] = L'"';
        basic = AddKindLanguage(vb, 7);
        html = AddKindLanguage(Html(), 13);
        LanguageDefinition x = Html();
        xml = AddKindLanguage(x, 23);
    }
    int32_t c = -1;
    int32_t basic = -1;
    int32_t html = -1;
    int32_t xml = -1;
};

struct LineCase {
    const char* name;
    int which;  // 0 C, 1 VB, 2 HTML
    const wchar_t* line;
    bool folds;
    int64_t column;  // fold column when it folds
};

TEST_F(FoldScanTest, WhichLinesOpenAFoldAndWhere)
{
    const LineCase cases[] = {
        {"single brace", 0, L"int main() {", true, 11},
        {"close alone", 0, L"}", false, 0},
        {"close else open", 0, L"} else {", true, 7},
        {"open close open", 0, L"{ } {", true, 4},
        {"balanced", 0, L"if (a) { b(); }", false, 0},
        {"brace in string", 0, L"s = \"{\";", false, 0},
        {"brace in character", 0, L"c = '{';", false, 0},
        {"brace in line comment", 0, L"x; // {", false, 0},
        {"brace in block comment", 0, L"/* { */ x;", false, 0},
        {"open before comment", 0, L"f() { // }", true, 4},
        {"comment left open", 0, L"x; /* start", true, 11},
        {"two opens", 0, L"{ {", true, 0},
        {"vb one-line if", 1, L"If a Then b = 1", false, 0},
        {"vb if block", 1, L"If a Then", true, 1},
        {"vb if in comment", 1, L"' If a Then", false, 0},
        {"vb for", 1, L"For i = 1 To 3", true, 2},
        {"vb word inside word", 1, L"Notify x", false, 0},
        {"html element", 2, L"<div class=\"a\">", true, 0},
        {"html void element", 2, L"<br>", false, 0},
        {"html void then element", 2, L"<img src=\"a\"><p>", true, 13},
        {"html closed element", 2, L"<b>x</b>", false, 0},
        {"html doctype", 2, L"<!DOCTYPE html>", false, 0},
        {"html comment", 2, L"<!-- <div> -->", false, 0},
    };
    const int32_t languages[] = {c, basic, html};
    for (const LineCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        int64_t column = -7;
        EXPECT_EQ(tc.folds, LineFolds(languages[tc.which], tc.line, column));
        if (tc.folds)
            EXPECT_EQ(tc.column, column);
        else
            EXPECT_EQ(-1, column);
    }
}

TEST_F(FoldScanTest, DepthsOfWholeLines)
{
    EXPECT_EQ(-1, ScanLine(c, L"}").depth);
    EXPECT_EQ(1, ScanLine(c, L"{ } {").depth);
    EXPECT_EQ(2, ScanLine(c, L"{ {").depth);
    EXPECT_EQ(0, ScanLine(c, L"} else {").depth);
    int64_t column = 0;
    EXPECT_FALSE(LineFolds(c, L"", column));
}

TEST_F(FoldScanTest, SearchingAFoldsEndStopsAtTheClosingMarker)
{
    // From the column after "{" with depth 1 the first "}" ends the fold.
    Scan s = ScanLine(c, L"{ x; } y; }", 1, 1);
    EXPECT_EQ(0, s.depth);
    EXPECT_EQ(6, s.column);
    // A nested pair on a later line leaves the depth where it was.
    s = ScanLine(c, L"  if (a) { b(); }", 1, 0);
    EXPECT_EQ(1, s.depth);
    s = ScanLine(c, L"  } // end", 1, 0);
    EXPECT_EQ(0, s.depth);
    EXPECT_EQ(3, s.column);
}

TEST_F(FoldScanTest, BlockCommentSpanningLinesIsAFold)
{
    LineState st = StartState(c);
    int64_t column = 0;
    ASSERT_TRUE(LineFolds(c, L"/* a comment", column, &st));
    EXPECT_NE(0, st.commentState);
    // The lines inside keep the fold open; the line that ends the comment closes it.
    Scan inside = ScanLine(c, L"   more { text", 1, 0, false, false, &st);
    EXPECT_EQ(1, inside.depth);
    Scan last = ScanLine(c, L" end */ x;", 1, 0, false, false, &inside.state);
    EXPECT_EQ(0, last.depth);
    EXPECT_EQ(0, last.state.commentState);
}

TEST_F(FoldScanTest, IgnoreStringSuppressesTheLine)
{
    LanguageDefinition def = CLike();
    def.ignoreFoldStrings = langtest::Chars(L"\"{}\"");
    const int32_t lang = AddKindLanguage(def, 1);
    int64_t column = 0;
    EXPECT_FALSE(LineFolds(lang, L"x = {}; if (a) {", column));
    EXPECT_TRUE(LineFolds(lang, L"if (a) {", column));
    // In a string the ignore string does not count.
    EXPECT_TRUE(LineFolds(lang, L"s = \"{}\"; {", column));
}

TEST_F(FoldScanTest, AStringListedTwiceCountsOnce)
{
    LanguageDefinition def = CLike();
    def.openFoldStrings = langtest::Chars(L"\"{\" \"{\"");
    def.closeFoldStrings = langtest::Chars(L"\"}\" \"}\"");
    const int32_t lang = AddKindLanguage(def, 1);
    EXPECT_EQ(1, ScanLine(lang, L"if (a) {").depth);
    EXPECT_EQ(-1, ScanLine(lang, L"}").depth);
}

TEST_F(FoldScanTest, CommentFoldStringsCountOnlyInComments)
{
    LanguageDefinition def = CLike();
    def.openCommentFoldStrings = langtest::Chars(L"\"region\"");
    def.closeCommentFoldStrings = langtest::Chars(L"\"endregion\"");
    def.openFoldStrings = langtest::Chars(L"\"begin\"");
    def.closeFoldStrings = langtest::Chars(L"\"end\"");
    const int32_t lang = AddKindLanguage(def, 0);
    int64_t column = 0;
    EXPECT_TRUE(LineFolds(lang, L"// region setup", column));
    EXPECT_FALSE(LineFolds(lang, L"region = 1;", column));
    EXPECT_TRUE(LineFolds(lang, L"begin", column));
    EXPECT_FALSE(LineFolds(lang, L"// begin", column));
    EXPECT_EQ(-1, ScanLine(lang, L"// endregion").depth);
}

TEST_F(FoldScanTest, IndentModeForReindentation)
{
    // Typing mode: "} else {" only opens; strict mode reports the close too.
    Scan typing = ScanLine(c, L"} else {", -1, 0, true, false);
    EXPECT_TRUE(typing.open);
    EXPECT_FALSE(typing.close);
    Scan strict = ScanLine(c, L"} else {", -1, 0, true, true);
    EXPECT_TRUE(strict.open);
    EXPECT_TRUE(strict.close);
    Scan close = ScanLine(c, L"}", -1, 0, true, true);
    EXPECT_FALSE(close.open);
    EXPECT_TRUE(close.close);
    Scan open = ScanLine(c, L"while (x) {", -1, 0, true, true);
    EXPECT_TRUE(open.result);
    EXPECT_TRUE(open.open);
    EXPECT_FALSE(open.close);
}

struct TagCase {
    const char* name;
    const wchar_t* line;
    bool result;
    int64_t depth;
};

TEST_F(FoldScanTest, XmlIndentCountsElements)
{
    const TagCase cases[] = {
        {"two opens", L"<a><b x=\"1\">", true, 2},
        {"two closes", L"</b></a>", true, -2},
        {"balanced", L"<a>text</a>", false, 5000},
        {"self-closing", L"<a x=\"/\"/>", false, 5000},
        {"declaration", L"<?xml version=\"1.0\"?>", false, 5000},
        {"tag without end", L"<a href=\"x\"", true, 1},
        {"end of a tag begun above", L"  y=\"2\"/>", true, -1},
        {"in a comment", L"<!-- <a> -->", false, 5000},
    };
    for (const TagCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        Scan s = ScanLine(xml, tc.line, 5000, 0, true, true);
        EXPECT_EQ(tc.result, s.result);
        EXPECT_EQ(tc.depth, s.depth);
    }
}

TEST_F(FoldScanTest, TagUseReportsElementsOfXmlAndHtml)
{
    Scan x = ScanLine(xml, L"<root><item/></root>", 5000, 0, true, false, nullptr, true);
    ASSERT_EQ(3u, x.events.size());
    EXPECT_EQ(0, x.events[0].kind);
    EXPECT_EQ(L"root", x.events[0].name);
    EXPECT_EQ(2, x.events[1].kind);
    EXPECT_EQ(1, x.events[2].kind);
    EXPECT_EQ(L"root", x.events[2].name);
    EXPECT_EQ(13, x.events[2].column);

    Scan h = ScanLine(html, L"<DIV><br><p>", 5000, 0, true, false, nullptr, true);
    ASSERT_EQ(3u, h.events.size());
    EXPECT_EQ(0, h.events[0].kind);
    EXPECT_EQ(L"div", h.events[0].name);
    EXPECT_EQ(2, h.events[1].kind);
    EXPECT_EQ(0, h.events[2].kind);
    EXPECT_EQ(L"p", h.events[2].name);
    EXPECT_EQ(2, h.depth);
}

TEST_F(FoldScanTest, LongAndOddLinesNeverCrash)
{
    std::wstring line(30000, L'{');
    Scan s = ScanLine(c, line);
    EXPECT_TRUE(s.result);
    EXPECT_EQ(20000, s.depth);
    std::wstring tags;
    for (int i = 0; i < 3000; ++i)
        tags += L"<a";
    Scan t = ScanLine(xml, tags, 0, 0, true, true);
    EXPECT_EQ(3000, t.depth);
    Scan empty = ScanLine(c, L"", 3);
    EXPECT_FALSE(empty.result);
    EXPECT_EQ(3, empty.depth);
}

}  // namespace
