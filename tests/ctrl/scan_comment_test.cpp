// The comment and string scanner over single lines: line and block comments,
// nesting, strings with escapes, literal and triple-quoted strings, comment
// columns and preceding characters, line continuation.
#include "scan_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using scantest::AddKindLanguage;
using scantest::CLike;
using scantest::Scan;

class ScanCommentTest : public langtest::LanguageTableTest {};

struct Case {
    const wchar_t* text;
    int32_t blockIn;
    int32_t wordIn;
    int32_t block;
    int32_t word;
    int64_t lastCode;
};

TEST_F(ScanCommentTest, CLikeLines)
{
    const int32_t c = AddKindLanguage(CLike(), 1);
    const Case cases[] = {
        {L"int a; // x", 0, 0, 0, 1, 6},
        {L"a = \"x // y\";", 0, 0, 0, 0, 12},
        {L"s = \"a\\\"b // c\"; d", 0, 0, 0, 0, 17},
        {L"x = '\\\\'; // c", 0, 0, 0, 1, 9},
        {L"/* open", 0, 0, 1, 0, -1},
        {L"still */ x", 1, 0, 0, 0, 9},
        {L"x /*/ y", 0, 0, 1, 0, 1},
        {L"a */ b", 0, 0, 0, 0, 5},
        {L"\"open string", 0, 0, 0, 8, -1},
        {L"'open", 0, 0, 0, 4, -1},
        {L"", 0, 8, 0, 8, -1},
        {L"", 1, 0, 1, 0, -1},
        {L"closed\" x", 0, 8, 0, 0, 8},
        {L"\\\"x", 0, 0, 0, 0, 2},
        {L"a // b\r\nc \"d", 0, 0, 0, 8, 9},
        {L"a \"b\r\nc\" d", 0, 0, 0, 0, 9},
        {L"/* a */ b /* c */", 0, 0, 0, 0, 9},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "line: " << wxString(k.text));
        const auto r = Scan(c, k.text, k.blockIn, k.wordIn);
        EXPECT_EQ(r.block, k.block);
        EXPECT_EQ(r.word, k.word);
        EXPECT_EQ(r.lastCode, k.lastCode);
    }
}

TEST_F(ScanCommentTest, InvalidLanguageIsAllCode)
{
    SyntaxInfo info;
    int32_t word = 4;
    int64_t last = 0;
    const std::wstring text = L"/* // \"";
    EXPECT_EQ(zvTextCtrl::ScanCommentState(text.c_str(), info, 7, 1, &word, &last, 5, scantest::Tabs()), 0);
    EXPECT_EQ(word, 0);
    EXPECT_EQ(last, 7);
}

TEST_F(ScanCommentTest, NestedBlockComments)
{
    LanguageDefinition nesting = CLike();
    nesting.nestBlockComments = 1;
    const int32_t nested = AddKindLanguage(nesting, 0);
    const int32_t flat = AddKindLanguage(CLike(), 0);

    // The inner comment closes first; the outer one goes on.
    SyntaxInfo info;
    zvLangSyntax::GetSyntaxInfo(nested, info);
    auto r = Scan(nested, L"/* a /* b */ c", 0, 0, &info);
    EXPECT_EQ(r.block, 1);
    EXPECT_EQ(info.scanState[0], 0);
    r = Scan(nested, L"/* a /* b */ c */ d", 0, 0);
    EXPECT_EQ(r.block, 0);
    EXPECT_EQ(r.lastCode, 18);

    // The depth carries to the next line.
    zvLangSyntax::GetSyntaxInfo(nested, info);
    r = Scan(nested, L"/* a /* b", 0, 0, &info);
    EXPECT_EQ(r.block, 1);
    EXPECT_EQ(info.scanState[0], 1);
    r = Scan(nested, L"*/ still */ out", r.block, 0, &info);
    EXPECT_EQ(r.block, 0);
    EXPECT_EQ(r.lastCode, 14);

    // Without nesting the first close string ends the comment.
    r = Scan(flat, L"/* a /* b */ c", 0, 0);
    EXPECT_EQ(r.block, 0);
    EXPECT_EQ(r.lastCode, 13);
}

TEST_F(ScanCommentTest, AlternatePairAndCase)
{
    LanguageDefinition def = CLike(L"--", L"--[[", L"]]");
    langtest::CopyTo(def.blockCommentOnAlt, 20, L"#IF0");
    langtest::CopyTo(def.blockCommentOffAlt, 20, L"#ENDIF");
    def.blockCommentOnAltLength = 4;
    def.blockCommentOffAltLength = 6;
    const int32_t lang = AddKindLanguage(def, 0);
    // The longer marker wins over the line comment it begins with.
    EXPECT_EQ(Scan(lang, L"x --[[ c").block, 1);
    EXPECT_EQ(Scan(lang, L"x -- c").word, 1);
    // Markers compare without regard to case; the pair-2 state is negative.
    EXPECT_EQ(Scan(lang, L"a #if0 b").block, -1);
    const auto r = Scan(lang, L"b #endif c", -1, 0);
    EXPECT_EQ(r.block, 0);
    EXPECT_EQ(r.lastCode, 9);
    // A pair-1 close does not end a pair-2 comment.
    EXPECT_EQ(Scan(lang, L"]] c", -1, 0).block, -1);
}

TEST_F(ScanCommentTest, PairWithoutCloseStringReportsOutside)
{
    LanguageDefinition def = CLike(L"", L"{", L"");
    const int32_t lang = AddKindLanguage(def, 0);
    const auto r = Scan(lang, L"a { b");
    EXPECT_EQ(r.block, 0);
    EXPECT_EQ(r.lastCode, 1);
}

TEST_F(ScanCommentTest, PythonTripleQuotes)
{
    LanguageDefinition def = CLike(L"#", L"", L"");
    const int32_t py = AddKindLanguage(def, 22);
    auto r = Scan(py, L"x = \"\"\"a \"b\" \"\"c");
    EXPECT_EQ(r.word, 8 + 16);
    EXPECT_EQ(r.lastCode, 3);
    r = Scan(py, L"still \" and \"\" # here \"\"\" y # c", 0, r.word);
    EXPECT_EQ(r.word, 1);
    EXPECT_EQ(r.lastCode, 27);
    EXPECT_EQ(Scan(py, L"s = ''' x").word, 4 + 16);
    // Two quotes alone are an empty string.
    EXPECT_EQ(Scan(py, L"s = \"\" # c").word, 1);
    // Outside the PYTHON kind three quotes are an empty string and an open one.
    const int32_t c = AddKindLanguage(CLike(), 1);
    EXPECT_EQ(Scan(c, L"\"\"\"a").word, 8);
}

TEST_F(ScanCommentTest, LiteralStrings)
{
    LanguageDefinition def = CLike();
    def.stringLiteralPrefix = L'@';
    // The first quote character opens literal strings.
    def.stringChars[1] = L'"';
    def.stringChars[2] = L'\'';
    const int32_t cs = AddKindLanguage(def, 10);
    auto r = Scan(cs, L"s = @\"a\"\"b // c\"; // d");
    EXPECT_EQ(r.word, 1);
    EXPECT_EQ(r.lastCode, 17);
    // The escape character does nothing in a literal string.
    r = Scan(cs, L"p = @ \"c:\\\"; x");
    EXPECT_EQ(r.word, 0);
    EXPECT_EQ(r.lastCode, 13);
    EXPECT_EQ(Scan(cs, L"p = @\"open").word, 4 + 32);
    EXPECT_EQ(Scan(cs, L"p = \"open").word, 4);
}

TEST_F(ScanCommentTest, CommentColumnsAndPrecedingCharacters)
{
    LanguageDefinition def = CLike(L"!", L"", L"");
    def.lineCommentColumns[0].first = 7;
    def.lineCommentColumns[0].last = 7;
    langtest::CopyTo(def.lineCommentAlt, 6, L"#");
    std::memset(def.lineCommentPrecedingCharsAlt, 0, sizeof def.lineCommentPrecedingCharsAlt);
    def.lineCommentPrecedingCharsAlt[0] = 1;
    def.lineCommentPrecedingCharsAlt[static_cast<int>(L' ')] = 1;
    const int32_t lang = AddKindLanguage(def, 0);
    EXPECT_EQ(Scan(lang, L"      ! x").word, 1);
    EXPECT_EQ(Scan(lang, L"       ! x").word, 0);
    EXPECT_EQ(Scan(lang, L"! x").word, 0);
    // A tab runs to the next tab stop (4): column 4, then two more.
    EXPECT_EQ(Scan(lang, L"\t  ! x").word, 1);
    EXPECT_EQ(Scan(lang, L"a#b").word, 0);
    EXPECT_EQ(Scan(lang, L"a #b").word, 1);
    EXPECT_EQ(Scan(lang, L"#b").word, 1);
}

TEST_F(ScanCommentTest, ContinuedLineComment)
{
    LanguageDefinition def = CLike(L"'", L"", L"");
    def.stringChars[1] = L'"';
    def.stringChars[2] = 0;
    const int32_t vb = AddKindLanguage(def, 7);
    EXPECT_EQ(Scan(vb, L"x = 1 ' note _  ").word, 3);
    EXPECT_EQ(Scan(vb, L"x = 1 ' note").word, 1);
    // A continued comment goes on through the next line.
    EXPECT_EQ(Scan(vb, L"more \"text", 0, 3).word, 1);
    const int32_t c = AddKindLanguage(CLike(), 1);
    EXPECT_EQ(Scan(c, L"// note _").word, 1);
}

TEST_F(ScanCommentTest, StringsOffAndQuoteCharacters)
{
    LanguageDefinition def = CLike();
    def.stringChars[0] = 0;
    const int32_t plain = AddKindLanguage(def, 0);
    EXPECT_EQ(Scan(plain, L"\"a // b").word, 1);
    wchar_t q1 = 1;
    wchar_t q2 = 1;
    zvTextCtrl::StringQuoteChars(plain, q1, q2);
    EXPECT_EQ(q1, 0);
    EXPECT_EQ(q2, 0);
    zvTextCtrl::StringQuoteChars(-1, q1, q2);
    EXPECT_EQ(q1, L'\'');
    EXPECT_EQ(q2, L'"');
    const int32_t c = AddKindLanguage(CLike(), 1);
    zvTextCtrl::StringQuoteChars(c, q1, q2);
    EXPECT_EQ(q1, L'\'');
    EXPECT_EQ(q2, L'"');
}

TEST_F(ScanCommentTest, LongLinesAreCut)
{
    const int32_t c = AddKindLanguage(CLike(), 1);
    std::wstring text(30000, L'x');
    text[25000] = L'"';
    const auto r = Scan(c, text);
    EXPECT_EQ(r.word, 0);
    EXPECT_EQ(r.lastCode, 20000);
}

}  // namespace
