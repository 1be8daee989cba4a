// Language regions of a line: scripts, style sheets and server blocks in
// markup, the language stack, and the comment state at the line end.
#include "scan_support.h"

#include <gtest/gtest.h>

namespace {

using scantest::AddKindLanguage;
using scantest::CLike;
using scantest::Html;
using scantest::Regions;
using scantest::RegionList;
using scantest::StartState;
using Regs = std::vector<std::pair<int32_t, int32_t>>;

class ScanRegionsTest : public langtest::LanguageTableTest {
protected:
    void SetUp() override
    {
        langtest::LanguageTableTest::SetUp();
        html = AddKindLanguage(Html(), 13);
        js = AddKindLanguage(CLike(), 19);
    }
    int32_t html = -1;
    int32_t js = -1;
};

TEST_F(ScanRegionsTest, PlainLanguageOnlyCarriesCommentState)
{
    const int32_t c = AddKindLanguage(CLike(), 1);
    LineState s = StartState(c);
    EXPECT_FALSE(Regions(L"int a; /* open <script>", s, c));
    EXPECT_EQ(s.regions[0].column, kRegionEnd);
    EXPECT_GT(s.commentState, 0);
    EXPECT_EQ(s.language, c);
    EXPECT_FALSE(Regions(L"still */ \"str", s, c));
    EXPECT_EQ(s.commentState, 0);
    EXPECT_EQ(s.stringFlags, 8);
}

TEST_F(ScanRegionsTest, InvalidDocumentLanguageLeavesTheState)
{
    LineState s = StartState(js);
    s.commentState = 1;
    EXPECT_FALSE(Regions(L"*/ x", s, 42));
    EXPECT_EQ(s.commentState, 1);
    EXPECT_EQ(s.regions[0].column, kRegionEnd);
}

TEST_F(ScanRegionsTest, ScriptBlockOnOneLine)
{
    LineState s = StartState(html);
    const std::wstring line = L"<p><script type=\"text/javascript\">var a;</script><b>";
    EXPECT_TRUE(Regions(line, s, html));
    const int32_t body = static_cast<int32_t>(line.find(L"var"));
    const int32_t close = static_cast<int32_t>(line.find(L"</script"));
    EXPECT_EQ(RegionList(s), (Regs{{js, body}, {html, close}, {html, kRegionEnd}}));
    EXPECT_EQ(s.language, html);
    EXPECT_EQ(s.languageStackDepth, 0);
}

TEST_F(ScanRegionsTest, ScriptLanguageFromTheTypeAttribute)
{
    const int32_t asp = AddKindLanguage(CLike(L"'", L"", L""), 9);
    LineState s = StartState(html);
    const std::wstring line = L"<script type=\"text/vbscript\">x = 1</script>";
    EXPECT_TRUE(Regions(line, s, html));
    EXPECT_EQ(RegionList(s), (Regs{{asp, static_cast<int32_t>(line.find(L"x = "))},
                                   {html, static_cast<int32_t>(line.find(L"</"))},
                                   {html, kRegionEnd}}));

    // "js" names JSCRIPT, but "json" is no script language: the default stays.
    const int32_t css = AddKindLanguage(CLike(L"", L"/*", L"*/"), 11);
    s = StartState(html);
    EXPECT_TRUE(Regions(L"<script type=\"application/json\">{}", s, html));
    EXPECT_EQ(s.language, js);
    s = StartState(html);
    EXPECT_TRUE(Regions(L"<script language=\"CSS\">a{}", s, html));
    EXPECT_EQ(s.language, css);
}

TEST_F(ScanRegionsTest, SelfClosingScriptTags)
{
    LineState s = StartState(html);
    EXPECT_FALSE(Regions(L"<script src=\"a.js\"/> text", s, html));
    EXPECT_EQ(s.regions[0].column, kRegionEnd);
    EXPECT_EQ(s.language, html);

    s = StartState(html);
    const std::wstring line = L"<script type=\"text/javascript\" src=\"a.js\"/>x";
    EXPECT_TRUE(Regions(line, s, html));
    EXPECT_EQ(RegionList(s), (Regs{{js, static_cast<int32_t>(line.size()) - 1}, {js, kRegionEnd}}));
    EXPECT_EQ(s.language, js);
}

TEST_F(ScanRegionsTest, ServerBlocksAndXmlDeclarations)
{
    const int32_t php = AddKindLanguage(CLike(), 21);
    const int32_t xml = AddKindLanguage(Html(), 23);
    LineState s = StartState(html);
    EXPECT_TRUE(Regions(L"<?xml version=\"1.0\"?><a>", s, html));
    EXPECT_EQ(RegionList(s), (Regs{{xml, 5}, {html, 21}, {html, kRegionEnd}}));

    // "?>" ends PHP even inside a PHP line comment.
    s = StartState(html);
    EXPECT_TRUE(Regions(L"<?php // note ?> <b>", s, html));
    EXPECT_EQ(RegionList(s), (Regs{{php, 0}, {html, 16}, {html, kRegionEnd}}));
    EXPECT_EQ(s.stringFlags, 0);

    // A PHP block left open carries its language and comment to the next line.
    s = StartState(html);
    EXPECT_TRUE(Regions(L"<p><?php /* open", s, html));
    EXPECT_EQ(s.language, php);
    EXPECT_GT(s.commentState, 0);
    EXPECT_TRUE(Regions(L"?> still */ ?> <p>", s, html));
    EXPECT_EQ(s.language, html);
    EXPECT_EQ(s.commentState, 0);
}

TEST_F(ScanRegionsTest, ClosingScriptTagInLineComments)
{
    const int32_t php = AddKindLanguage(CLike(), 21);
    // In JScript a line comment does not hide the closing tag.
    LineState s = StartState(html);
    s.language = js;
    s.languageStackDepth = 1;
    s.languageStack[1] = js;
    EXPECT_TRUE(Regions(L"x(); // </script> <p>", s, html));
    EXPECT_EQ(s.language, html);

    // In PHP or ASP code it does.
    s = StartState(html);
    s.language = php;
    s.languageStackDepth = 1;
    s.languageStack[1] = php;
    Regions(L"x(); // </script> <p>", s, html);
    EXPECT_EQ(s.language, php);
    EXPECT_EQ(s.regions[0].column, kRegionEnd);
}

TEST_F(ScanRegionsTest, TagsInCommentsAndStringsAreNoSwitches)
{
    LineState s = StartState(html);
    EXPECT_FALSE(Regions(L"<!-- <script> --> text", s, html));
    EXPECT_EQ(s.language, html);
    EXPECT_EQ(s.regions[0].column, kRegionEnd);

    s = StartState(html);
    EXPECT_TRUE(Regions(L"<script>var s = \"</script>\";", s, html));
    EXPECT_EQ(s.language, js);
    EXPECT_EQ(s.stringFlags, 0);
}

TEST_F(ScanRegionsTest, StyleAndHtmlTags)
{
    const int32_t css = AddKindLanguage(CLike(L"", L"/*", L"*/"), 11);
    LineState s = StartState(html);
    const std::wstring line = L"<style>a{}</style><html>x</html>y";
    EXPECT_TRUE(Regions(line, s, html));
    // The closing html tag returns to HTML after itself; HTML was never left.
    EXPECT_EQ(RegionList(s), (Regs{{css, 7}, {html, 10}, {html, 24}, {html, 32}, {html, kRegionEnd}}));
    EXPECT_EQ(s.language, html);
}

TEST_F(ScanRegionsTest, ManyScriptsOnOneLineStayBounded)
{
    std::wstring line;
    for (int i = 0; i < 17; ++i)
        line += L"<script>a</script>";
    LineState s = StartState(html);
    EXPECT_TRUE(Regions(line, s, html));
    for (int k = 0; k < kMaxLineRegions; ++k)
        EXPECT_NE(s.regions[k].column, kRegionEnd);
    EXPECT_EQ(s.regions[7].language, html);
    EXPECT_EQ(s.language, html);
}

TEST_F(ScanRegionsTest, LineEndStateRegionByRegion)
{
    LineState s = StartState(html);
    EXPECT_TRUE(Regions(L"<script>/* open", s, html));
    EXPECT_EQ(s.language, js);
    EXPECT_GT(s.commentState, 0);
    EXPECT_FALSE(Regions(L"*/ var x;", s, html));
    EXPECT_EQ(s.commentState, 0);
    EXPECT_EQ(s.language, js);
    EXPECT_TRUE(Regions(L"x; </script> \"", s, html));
    EXPECT_EQ(s.language, html);
    // HTML has no strings here: the quote after the tag opens nothing.
    EXPECT_EQ(s.stringFlags, 0);

    // The last code position runs over every region.
    SyntaxInfo info;
    int32_t word = 0;
    int64_t last = -5;
    LineState r = StartState(html);
    const std::wstring line = L"<script>a; // c";
    Regions(line, r, html);
    LineState start = StartState(html);
    for (int k = 0; k < kMaxLineRegions; ++k)
        start.regions[k] = r.regions[k];
    EXPECT_EQ(zvTextCtrl::ScanLineEndState(line.c_str(), info, static_cast<int64_t>(line.size()), &word, &last, start,
                                           scantest::Tabs()),
              0);
    EXPECT_EQ(word, 1);
    EXPECT_EQ(last, 10);
}

TEST_F(ScanRegionsTest, LanguageStack)
{
    const int32_t php = AddKindLanguage(CLike(), 21);
    LineState s = StartState(html);
    EXPECT_EQ(zvTextCtrl::PushRegionLanguage(js, 0, 3, s), js);
    EXPECT_EQ(zvTextCtrl::PushRegionLanguage(php, 1, 5, s), php);
    // An invalid language repeats the top.
    EXPECT_EQ(zvTextCtrl::PushRegionLanguage(-7, 2, 6, s), php);
    EXPECT_EQ(s.languageStackDepth, 3);
    // The topmost occurrence goes; the ones above move down.
    EXPECT_EQ(zvTextCtrl::PopRegionLanguage(js, 3, 8, s), php);
    EXPECT_EQ(s.languageStackDepth, 2);
    EXPECT_EQ(s.languageStack[1], php);
    // A language not on the stack drops the top.
    EXPECT_EQ(zvTextCtrl::PopRegionLanguage(AddKindLanguage(CLike(), 11), 4, 9, s), php);
    EXPECT_EQ(zvTextCtrl::PopRegionLanguage(-1, 5, 10, s), html);
    EXPECT_EQ(s.regions[5].language, html);
    EXPECT_EQ(s.regions[5].column, 10);
    // The last entry stays, or gives way to the fallback.
    EXPECT_EQ(zvTextCtrl::PopRegionLanguage(html, 6, 11, s), html);
    EXPECT_EQ(zvTextCtrl::PopRegionLanguage(html, 7, 12, s, php), php);
    EXPECT_EQ(s.languageStackDepth, 0);

    // A full stack keeps its top.
    LineState f = StartState(html);
    for (int k = 0; k < kMaxLineRegions - 1; ++k)
        zvTextCtrl::PushRegionLanguage(js, 0, k, f);
    EXPECT_EQ(f.languageStackDepth, kMaxLineRegions - 1);
    EXPECT_EQ(zvTextCtrl::PushRegionLanguage(php, 1, 20, f), js);
    EXPECT_EQ(f.regions[1].language, js);
}

}  // namespace
