// Brace matching through a view on a real working file: the partner is
// found within a line, across lines past strings and comments, and megabytes
// beyond the text loaded into the pane, forwards and backwards.
#include <gtest/gtest.h>

#include <wx/app.h>

#include <string>

#include "../lang/queries_support.h"
#include "TestEnv.h"
#include "ViewTestKit.h"
#include "zvDoc.h"
#include "zvLangSyntax.h"
#include "zvTextCtrl.h"
#include "zvView.h"

namespace {

class BraceView : public zvtest::TestView {
public:
    void SetLanguage(int32_t language)
    {
        if (zvDocument* doc = GetZvDocument())
            doc->SetLanguage(language);
        SetLanguageForPane(0, language, language);
    }
};

class Braces : public zvtest::ViewTest<BraceView> {
protected:
    void SetUp() override
    {
        zvtest::ViewTest<BraceView>::SetUp();
        zvLangSyntax::ClearLanguages();
    }
    void TearDown() override
    {
        zvtest::ViewTest<BraceView>::TearDown();
        zvLangSyntax::ClearLanguages();
    }
    // A C-like language of the given kind: "//", "/*" and "*/".
    static int32_t AddC(int32_t kind = 1)
    {
        LanguageDefinition def;
        langtest::CopyTo(def.lineComment, 6, L"//");
        langtest::CopyTo(def.blockCommentOn, 20, L"/*");
        langtest::CopyTo(def.blockCommentOff, 20, L"*/");
        def.blockCommentOnLength = 2;
        def.blockCommentOffLength = 2;
        def.escapeChar = L'\\';
        return langtest::AddLanguage(def, kind);
    }
    BraceView& Open(const std::string& bytes, int32_t language, int64_t loadFrom = 0, int64_t loadBytes = 200000)
    {
        WriteAndOpen(bytes);
        BraceView& view = AddView("brace test");
        view.SetLanguage(language);
        EXPECT_TRUE(view.LoadSegmentForPane(0, loadFrom, loadBytes));
        return view;
    }
    static void Caret(BraceView& view, int64_t offset) { view.SetSelectionForPane(0, offset, offset, true, true); }
    static std::pair<int64_t, int64_t> Selection(BraceView& view)
    {
        return {view.GetSelectionStart(0), view.GetSelectionEnd(0)};
    }
};

using Range = std::pair<int64_t, int64_t>;

TEST_F(Braces, CurlyBlockAroundParenthesesOnOneLine)
{
    const std::string text = "int f() { g(a, (b)); return 0; } // end\n";
    const int64_t open = static_cast<int64_t>(text.find('{'));
    const int64_t close = static_cast<int64_t>(text.find('}'));
    BraceView& view = Open(text, AddC());

    Caret(view, open);
    ASSERT_TRUE(view.MatchBrace());
    EXPECT_EQ(Selection(view), Range(open, close + 1));
    EXPECT_EQ(view.GetCaretPosition(0), close + 1);

    Caret(view, open);
    ASSERT_TRUE(view.GotoBrace(false));
    EXPECT_EQ(view.GetCaretPosition(0), close);
    EXPECT_EQ(Selection(view), Range(close, close));

    // From the closing brace the same block, the caret at its start.
    Caret(view, close);
    ASSERT_TRUE(view.MatchBrace());
    EXPECT_EQ(Selection(view), Range(open, close + 1));
    EXPECT_EQ(view.GetCaretPosition(0), open);

    Caret(view, open);
    ASSERT_TRUE(view.GotoBrace(true));
    EXPECT_EQ(Selection(view), Range(open, close + 1));
}

TEST_F(Braces, StringsAndCommentsAreSkippedAcrossLines)
{
    const std::string text = "void f() {\n"
                             "  s = \"}\"; // }\n"
                             "  /* }\n"
                             "     } still a comment */\n"
                             "  if (x) { y(); }\n"
                             "}\n"
                             "tail }\n";
    const int64_t open = static_cast<int64_t>(text.find('{'));
    const int64_t close = static_cast<int64_t>(text.find("}\ntail"));
    BraceView& view = Open(text, AddC());

    Caret(view, open);
    ASSERT_TRUE(view.MatchBrace());
    EXPECT_EQ(Selection(view), Range(open, close + 1));

    Caret(view, close);
    ASSERT_TRUE(view.MatchBrace());
    EXPECT_EQ(Selection(view), Range(open, close + 1));
}

TEST_F(Braces, NoPartnerOrNoBraceChangesNothing)
{
    const std::string text = "a { b ( c\nplain words\n";
    BraceView& view = Open(text, AddC());
    const int64_t open = static_cast<int64_t>(text.find('{'));
    Caret(view, open);
    EXPECT_FALSE(view.MatchBrace());
    EXPECT_FALSE(view.GotoBrace(false));
    EXPECT_EQ(Selection(view), Range(open, open));
    Caret(view, static_cast<int64_t>(text.find("words")));
    EXPECT_FALSE(view.MatchBrace());
}

TEST_F(Braces, LanguageWithoutBracesHasNone)
{
    // Kind 6 has no built-in pairs and the wordfile gives none.
    const std::string text = "{ }\n";
    BraceView& view = Open(text, AddC(6));
    Caret(view, 0);
    EXPECT_FALSE(view.MatchBrace());
    EXPECT_FALSE(view.GotoBrace(false));
}

// "{" on the first line, then megabytes of lines holding braces only in
// strings and comments, then the partner.
std::string FarPartnerFile(int64_t lines, int64_t& close)
{
    std::string text = "int main() {\n";
    const std::string body[] = {"  x = 1; /* } */ y = \"}\";\n", "  call(a[1], b); // } ignored\n",
                                "  if (a) { b(); } else { c(); }\n", "  plain text line without anything\n"};
    text.reserve(static_cast<size_t>(lines) * 34 + 64);
    for (int64_t i = 0; i < lines; ++i)
        text += body[i % 4];
    close = static_cast<int64_t>(text.size());
    text += "}\nafter }\n";
    return text;
}

TEST_F(Braces, PartnerMegabytesBeyondTheLoadedText)
{
    int64_t close = 0;
    const std::string text = FarPartnerFile(200000, close);  // about 6 MB
    ASSERT_GT(close, 5 * 1024 * 1024);
    BraceView& view = Open(text, AddC());
    ASSERT_LT(view.GetSegmentEndForPane(0), close);
    const int64_t open = static_cast<int64_t>(text.find('{'));

    Caret(view, open);
    ASSERT_TRUE(view.MatchBrace());
    EXPECT_EQ(Selection(view), Range(open, close + 1));

    // Backwards from the partner, loaded near the end of the file.
    ASSERT_TRUE(view.LoadSegmentForPane(0, close - 100000, 200000));
    ASSERT_GT(view.GetSegmentStartForPane(0), open);
    Caret(view, close);
    ASSERT_TRUE(view.MatchBrace());
    EXPECT_EQ(Selection(view), Range(open, close + 1));
    EXPECT_EQ(view.GetCaretPosition(0), open);

    ASSERT_TRUE(view.LoadSegmentForPane(0, close - 100000, 200000));
    Caret(view, close);
    ASSERT_TRUE(view.GotoBrace(false));
    EXPECT_EQ(view.GetCaretPosition(0), open);
}

TEST_F(Braces, BackwardsSkipsBlockCommentsBeforeTheLoadedText)
{
    // A block comment full of "{" well before the loaded text; the search
    // back for its opening finds it and its lines are skipped.
    std::string text = "start {\n/*\n";
    for (int i = 0; i < 40000; ++i)
        text += "{ { comment line {\n";
    text += "*/\n";
    for (int i = 0; i < 100000; ++i)
        text += "plain line of code;\n";
    const int64_t close = static_cast<int64_t>(text.size());
    text += "}\n";
    BraceView& view = Open(text, AddC(), close - 50000, 100000);
    ASSERT_GT(view.GetSegmentStartForPane(0), static_cast<int64_t>(text.find("*/")));
    Caret(view, close);
    ASSERT_TRUE(view.MatchBrace());
    EXPECT_EQ(Selection(view), Range(static_cast<int64_t>(text.find('{')), close + 1));

    int64_t opening = -1;
    int64_t closing = -1;
    const int64_t inside = static_cast<int64_t>(text.find("comment line", 500000));
    EXPECT_TRUE(view.FindBlockCommentInFile(0, view.GetZvDocument()->GetLanguage(), inside, opening, closing));
    EXPECT_EQ(opening, static_cast<int64_t>(text.find("/*")));
    EXPECT_EQ(closing, -1);
    EXPECT_FALSE(view.FindBlockCommentInFile(0, view.GetZvDocument()->GetLanguage(), close, opening, closing));
    EXPECT_EQ(closing, static_cast<int64_t>(text.find("*/")));
}

TEST_F(Braces, CrLfLinesAndMultiByteText)
{
    // Offsets stay right with two-byte terminators and UTF-8 text before the partner.
    std::string text = "f() {\r\n";
    for (int i = 0; i < 30000; ++i)
        text += "  \xC3\xA4\xC3\xB6 = \"}\"; /* } */\r\n";
    const int64_t close = static_cast<int64_t>(text.size()) + 2;
    text += "  }\r\n";
    WriteAndOpen(text, 4, wxFile::read_write, 0);
    BraceView& view = AddView("brace test");
    view.SetLanguage(AddC());
    ASSERT_TRUE(view.LoadSegmentForPane(0, 0, 100000));
    Caret(view, 4);
    ASSERT_TRUE(view.MatchBrace());
    EXPECT_EQ(Selection(view), Range(4, close + 1));
    ASSERT_TRUE(view.LoadSegmentForPane(0, close - 50000, 100000));
    Caret(view, close);
    ASSERT_TRUE(view.MatchBrace());
    EXPECT_EQ(Selection(view), Range(4, close + 1));
}

}  // namespace
