// Word bounds under each language's word rules, and the markup helpers:
// void elements, lines that open no fold, tag records and spans, XML line
// breaks.
#include "scan_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using scantest::AddKindLanguage;
using scantest::CLike;

class ScanWordsTest : public langtest::LanguageTableTest {};

std::wstring Expand(int32_t language, const std::wstring& text, int64_t at, bool* ok = nullptr)
{
    int64_t s = at;
    int64_t e = at;
    const bool found = zvTextCtrl::WordBounds(language, text.c_str(), static_cast<int64_t>(text.size()),
                                              zvTextCtrl::WordExpand, s, e);
    if (ok)
        *ok = found;
    return found ? text.substr(static_cast<size_t>(s), static_cast<size_t>(e - s)) : std::wstring();
}

bool Check(int32_t language, const std::wstring& text, int64_t s, int64_t e)
{
    return zvTextCtrl::WordBounds(language, text.c_str(), static_cast<int64_t>(text.size()), zvTextCtrl::WordCheck,
                                  s, e);
}

TEST_F(ScanWordsTest, ExpandByLanguage)
{
    const int32_t c = AddKindLanguage(CLike(), 1);
    LanguageDefinition withDelims = CLike();
    withDelims.delimiters = langtest::Chars(L" \t(),;=<>");
    const int32_t delimited = AddKindLanguage(withDelims, 0);
    LanguageDefinition tex;
    const int32_t latex = AddKindLanguage(tex, 12);
    LanguageDefinition markup = scantest::Html();
    markup.delimiters = langtest::Chars(L" \t=\"<>/");
    const int32_t html = AddKindLanguage(markup, 13);
    const int32_t xmlNoDelims = AddKindLanguage(scantest::Html(), 23);

    struct Case {
        int32_t language;
        const wchar_t* text;
        int64_t at;
        const wchar_t* word;
    };
    const Case cases[] = {
        // A dot joins names both ways.
        {c, L"x = obj.member + 1", 9, L"obj.member"},
        {c, L"x = obj.member + 1", 4, L"obj.member"},
        // Whitespace at the start takes the word after it.
        {c, L"a   bc", 2, L"bc"},
        // Digits count forwards only without a delimiter string.
        {c, L"x1y2 z", 0, L"x1y2"},
        {c, L"ab12", 3, L"2"},
        {-1, L"#define X", 4, L"#define"},
        {delimited, L"f(a1b, c)", 3, L"a1b"},
        {delimited, L"a\nb", 0, L"a"},
        // At "=" the attribute name before it counts.
        {html, L"<a href=\"x\">", 7, L"href"},
        // "<" stays in the word of a tag language even as a delimiter.
        {html, L"x <div>", 4, L"<div"},
        {xmlNoDelims, L"<a/b> c", 1, L"<a/b>"},
        // In LATEX the backslash belongs to the word before the caret.
        {latex, L"text \\section{x}", 9, L"\\section"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "text: " << wxString(k.text) << " at " << k.at);
        EXPECT_EQ(Expand(k.language, k.text, k.at), std::wstring(k.word));
    }
    bool ok = true;
    EXPECT_EQ(Expand(c, L"a + b", 2, &ok), L"");
    EXPECT_FALSE(ok);
    EXPECT_EQ(Expand(99, L"abc", 1, &ok), L"");
    EXPECT_FALSE(ok);
}

TEST_F(ScanWordsTest, WholeWordCheck)
{
    const int32_t c = AddKindLanguage(CLike(), 1);
    const std::wstring text = L"End If x; EndIf; {";
    EXPECT_TRUE(Check(c, text, 0, 6));
    EXPECT_TRUE(Check(c, text, 4, 6));
    EXPECT_FALSE(Check(c, text, 10, 13));  // "End" inside "EndIf"
    EXPECT_FALSE(Check(c, text, 13, 15));  // "If" at the end of "EndIf"
    EXPECT_TRUE(Check(c, text, 17, 18));   // punctuation always counts
    EXPECT_FALSE(Check(99, text, 0, 3));
}

TEST_F(ScanWordsTest, VoidElements)
{
    for (const wchar_t* name : {L"br", L"BR", L"img", L"wbr", L"Source", L"command"})
        EXPECT_TRUE(zvTextCtrl::IsVoidClosingTag(name, static_cast<int64_t>(std::wcslen(name)))) << wxString(name);
    for (const wchar_t* name : {L"div", L"b", L"colgroup", L"brx", L""})
        EXPECT_FALSE(zvTextCtrl::IsVoidClosingTag(name, static_cast<int64_t>(std::wcslen(name)))) << wxString(name);
}

TEST_F(ScanWordsTest, LinesThatOpenNoFold)
{
    struct Case {
        int32_t kind;
        const wchar_t* text;
        bool flag;
        bool answer;
    };
    const Case cases[] = {
        {13, L"<br>", false, true},
        {13, L"<BR/>", false, true},
        {13, L"<col span=2>", false, true},
        {13, L"<colgroup>", false, false},
        {13, L"<frame src=x>", false, true},
        {13, L"<frameset>", false, false},
        {13, L"<div>", false, false},
        {13, L"<basefont>", false, true},
        {13, L"<1>", false, true},
        {13, L"< x>", false, true},
        {13, L"</div>", false, false},
        {13, L"<_x>", false, false},
        {13, L"text", false, false},
        {13, L"<!DOCTYPE html>", true, true},
        {13, L"<!DOCTYPE html>", false, true},
        {23, L"<?xml version=\"1.0\"?>", false, true},
        {23, L"<!DOCTYPE x>", false, true},
        {23, L"<br>", false, false},
        {7, L"If a > 1 Then b = 2", false, true},
        {7, L"If a > 1 Then   ", false, false},
        {8, L"if a then x", false, true},
        {9, L"IF a THEN x", false, false},
        {7, L" If a Then b", false, false},
        {1, L"<br>", false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << k.kind << ": " << wxString(k.text));
        EXPECT_EQ(zvTextCtrl::LineOpensNoFold(k.kind, k.text, static_cast<int64_t>(std::wcslen(k.text)), k.flag),
                  k.answer);
    }
}

TEST_F(ScanWordsTest, TagRecords)
{
    const std::wstring text = L"x <DIV class=a></Span> <";
    auto r = zvTextCtrl::MakeTagRecord(0, text.c_str() + 2, text.c_str(), text.c_str() + text.size(), true);
    EXPECT_EQ(std::wstring(r.name), L"div");
    EXPECT_EQ(r.offset, 2);
    EXPECT_EQ(r.closing, 0);
    EXPECT_TRUE(r.valid);
    r = zvTextCtrl::MakeTagRecord(1, text.c_str() + 15, text.c_str(), text.c_str() + text.size(), true);
    EXPECT_EQ(std::wstring(r.name), L"span");
    EXPECT_EQ(r.closing, 1);
    r = zvTextCtrl::MakeTagRecord(0, text.c_str() + 23, text.c_str(), text.c_str() + text.size(), true);
    EXPECT_EQ(std::wstring(r.name), L"");
    r = zvTextCtrl::MakeTagRecord(0, text.c_str() + 2, text.c_str(), text.c_str() + text.size(), false);
    EXPECT_FALSE(r.valid);
    EXPECT_EQ(std::wstring(r.name), L"");
    // Names are cut at 127 characters.
    const std::wstring longName = L"<" + std::wstring(300, L'a') + L">";
    r = zvTextCtrl::MakeTagRecord(0, longName.c_str(), longName.c_str(), longName.c_str() + longName.size(), true);
    EXPECT_EQ(std::wcslen(r.name), 127u);
}

TEST_F(ScanWordsTest, TagSpans)
{
    const std::wstring text = L"a <b x=1> <c <d>";
    int64_t s = -1;
    int64_t e = -1;
    const int64_t n = static_cast<int64_t>(text.size());
    EXPECT_TRUE(zvTextCtrl::TagSpanAt(text.c_str(), n, 2, -1, s, e));
    EXPECT_EQ(s, 2);
    EXPECT_EQ(e, 9);
    EXPECT_TRUE(zvTextCtrl::TagSpanAt(text.c_str(), n, 2, 9, s, e));
    EXPECT_FALSE(zvTextCtrl::TagSpanAt(text.c_str(), n, 2, 10, s, e));
    EXPECT_FALSE(zvTextCtrl::TagSpanAt(text.c_str(), n, 10, -1, s, e));  // another "<" first
    EXPECT_FALSE(zvTextCtrl::TagSpanAt(text.c_str(), n, 0, -1, s, e));
    EXPECT_FALSE(zvTextCtrl::TagSpanAt(text.c_str(), n, 99, -1, s, e));
    // The ">" must come within 2,048 characters.
    const std::wstring near = L"<" + std::wstring(2047, L'x') + L">";
    EXPECT_TRUE(zvTextCtrl::TagSpanAt(near.c_str(), static_cast<int64_t>(near.size()), 0, -1, s, e));
    const std::wstring far = L"<" + std::wstring(2100, L'x') + L">";
    EXPECT_FALSE(zvTextCtrl::TagSpanAt(far.c_str(), static_cast<int64_t>(far.size()), 0, -1, s, e));
}

TEST_F(ScanWordsTest, XmlLineBreaks)
{
    struct Case {
        const wchar_t* text;
        int64_t stays;
    };
    const Case cases[] = {
        {L"<a><b>x</b></a>", 3},
        {L"<b>x</b><c/>", 8},
        {L"<b>x</b>   <c/>", 8},
        {L"<a>  </a><b>", 9},
        {L"<?xml version=\"1.0\"?><root>", 21},
        {L"<c/><d>", 4},
        {L"<a>text", 7},
        {L"<a> ", 4},
        {L"no tags here", 12},
        {L"x><y>", 2},
        {L"<a x=\"<b>\">t</a><c>", 16},
        {L"<a", 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << wxString(k.text));
        EXPECT_EQ(zvTextCtrl::XmlLineBreak(k.text, static_cast<int64_t>(std::wcslen(k.text))), k.stays);
    }
    EXPECT_EQ(zvTextCtrl::XmlLineBreak(L"<a><b>", 2), 2);
}

}  // namespace
