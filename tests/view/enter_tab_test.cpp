// Enter with automatic indentation, re-indentation of a line whose closing
// text is typed, Tab and Shift+Tab, and keyword case correction, on a real
// pane over a real working file with a language loaded from a wordfile.
#include "type_support.h"

#include "zvIndentRules.h"
#include "zvLangSyntax.h"
#include "zvUndo.h"

using namespace typetest;

namespace {

const char kWordfile[] =
    "/L1\"Braces\" Nocase Line Comment = // Escape Char = \\ String Chars = \"' File Extensions = BRC\n"
    "/Delimiters = ~!@%^&*()-+=|\\/{}[]:;\"'<> ,\t.?\n"
    "/Indent Strings = \"{\"\n"
    "/Unindent Strings = \"}\"\n"
    "/C1\"Keywords\"\n"
    "WriteLine\n";

class EnterView : public zvtest::TestView {
public:
    using zvView::m_indentSpaces;
    using zvView::m_indentWidth;
    using zvView::m_useSpaces;
};

class EnterTab : public zvtest::ViewTest<EnterView> {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        zvtest::WriteFile(words_.file("braces.zvw"), kWordfile);
        zvLangSyntax::LoadWordfiles(W(words_.path()));
        language_ = zvLangSyntax::FindLanguage("Braces");
    }
    void TearDown() override
    {
        views_.clear();
        zvLangSyntax::LoadWordfiles(wxString());
        ViewTest::TearDown();
    }
    // A view over the bytes with the language, indentation by `width`
    // spaces (or tabs), tab stops every 8 columns.
    EnterView& Open(const std::string& bytes, bool spaces = true, int64_t width = 4)
    {
        WriteAndOpen(bytes);
        EnterView& view = AddView("enter test");
        EXPECT_TRUE(view.ReadPaneSegment(0, 0, int64_t(bytes.size())));
        if (language_ >= 0) {
            doc_.SetLanguage(language_);
            view.SetLanguageForPane(0, language_, language_);
            view.GetTextCtrl(0)->RecalcLayout();
        }
        view.m_useSpaces = spaces ? 1 : 0;
        view.m_indentWidth = width;
        view.m_indentSpaces = width;
        return view;
    }
    static void SetCaret(zvView& view, int64_t offset)
    {
        view.SetSelection(offset, offset, true, true, false, false, false);
    }
    static void Type(zvView& view, const std::wstring& text)
    {
        for (wchar_t c : text)
            view.TypeAtCarets(uint32_t(c), false);
    }
    std::string WrittenBack(zvView& view)
    {
        EXPECT_TRUE(view.WriteBackPane(0));
        return zvtest::ReadFile(path_);
    }

    zvtest::TempDir words_;
    int32_t language_ = -1;
};

TEST_F(EnterTab, TheLanguageIsLoaded)
{
    ASSERT_GE(language_, 0);
    const zvindent::Rules rules = zvindent::RulesOfLanguage(language_);
    ASSERT_EQ(1u, rules.indents.size());
    EXPECT_EQ(L"{", rules.indents[0]);
    EXPECT_EQ(L"}", rules.unindents[0]);
}

TEST_F(EnterTab, EnterAfterAnOpeningBraceIndentsTheNewLineOneLevelMore)
{
    EnterView& view = Open("  if (a) {\n");
    SetCaret(view, 10);
    view.TypeReturn(false, false, 0);
    EXPECT_EQ(L"  if (a) {\n    \n", Loaded(view));
    EXPECT_EQ(15, view.GetPaneData(0).caretPos);
    // One undo step takes the line break and its indentation back.
    doc_.UndoOrRedo(&view, true);
    EXPECT_EQ(L"  if (a) {\n", Loaded(view));
}

TEST_F(EnterTab, TypedClosingBraceMovesItsLineOneLevelOut)
{
    EnterView& view = Open("if (a) {\n    x;\n    ");
    SetCaret(view, 20);
    Type(view, L"}");
    EXPECT_EQ(L"if (a) {\n    x;\n}", Loaded(view));
    EXPECT_EQ("if (a) {\n    x;\n}", WrittenBack(view));
    doc_.UndoOrRedo(&view, true);
    EXPECT_EQ(L"if (a) {\n    x;\n    ", Loaded(view));
}

TEST_F(EnterTab, ABraceThatClosesOneOpenedOnItsLineMovesNothing)
{
    EnterView& view = Open("{\n    v = {1");
    SetCaret(view, 12);
    Type(view, L"}");
    EXPECT_EQ(L"{\n    v = {1}", Loaded(view));
}

TEST_F(EnterTab, BracesInACommentSayNothing)
{
    EnterView& view = Open("  x; // {\n");
    SetCaret(view, 9);
    view.TypeReturn(false, false, 0);
    EXPECT_EQ(L"  x; // {\n  \n", Loaded(view));
}

TEST_F(EnterTab, ABlockTypedLineByLineIsIndentedAndClosed)
{
    // The closing brace that brace completion puts behind "{" goes to a
    // line of its own, one level out.
    EnterView& view = Open("");
    Type(view, L"f() {\rx;");
    EXPECT_EQ(L"f() {\n    x;\n}", Loaded(view));
    EXPECT_EQ(12, view.GetPaneData(0).caretPos);
    views_.clear();
    // Without completion the brace typed on its own line moves out.
    zvConfig::Get()->WriteValue("Settings", "Brace Auto Complete", "false", false);
    zvConfig::Get()->m_BraceAutoComplete = false;
    EnterView& plain = Open("");
    Type(plain, L"f() {\rx;\r}");
    EXPECT_EQ(L"f() {\n    x;\n}", Loaded(plain));
}

TEST_F(EnterTab, TabInsertsSpacesToTheNextMultipleOfTheIndentWidth)
{
    EnterView& view = Open("abcdef\n");
    SetCaret(view, 6);
    view.TypeTab(false, false, false, 0);
    EXPECT_EQ(L"abcdef  \n", Loaded(view));
    SetCaret(view, 0);
    view.TypeTab(false, false, false, 0);
    EXPECT_EQ(L"    abcdef  \n", Loaded(view));
}

TEST_F(EnterTab, TabWithoutSpacesInsertsATabAndReplacesASelection)
{
    EnterView& view = Open("abcdef\n", false);
    view.SetSelection(1, 3, true, true, false, false, false);
    view.TypeTab(false, false, false, 0);
    EXPECT_EQ(L"a\tdef\n", Loaded(view));
    doc_.UndoOrRedo(&view, true);
    EXPECT_EQ(L"abcdef\n", Loaded(view));
}

TEST_F(EnterTab, ShiftTabOnOneLineMovesTheCaretBackToTheLastTabStop)
{
    EnterView& view = Open("abcdefghijk\n");
    SetCaret(view, 11);
    view.TypeTab(true, false, false, 0);
    EXPECT_EQ(L"abcdefghijk\n", Loaded(view));
    EXPECT_EQ(8, view.GetTextCtrl(0)->CaretIndex(0));
    view.TypeTab(true, false, false, 0);
    EXPECT_EQ(0, view.GetTextCtrl(0)->CaretIndex(0));
}

TEST_F(EnterTab, TabAndShiftTabOverABlockIndentAndUnindentItsLines)
{
    EnterView& view = Open("one\ntwo\nthree\nfour\n");
    view.SetSelection(1, 10, true, true, false, false, false);
    view.TypeTab(false, false, false, 0);
    EXPECT_EQ("    one\n    two\n    three\nfour\n", WrittenBack(view));
    doc_.UndoOrRedo(&view, true);
    EXPECT_EQ("one\ntwo\nthree\nfour\n", WrittenBack(view));

    views_.clear();
    EnterView& indented = Open("    one\n    two\n  three\nfour\n");
    indented.SetSelection(0, 20, true, true, false, false, false);
    indented.TypeTab(true, false, false, 0);
    EXPECT_EQ("one\ntwo\nthree\nfour\n", WrittenBack(indented));
    doc_.UndoOrRedo(&indented, true);
    EXPECT_EQ("    one\n    two\n  three\nfour\n", WrittenBack(indented));
}

TEST_F(EnterTab, TabTypedAsACharacterGoesToTheTabHandler)
{
    EnterView& view = Open("ab\n");
    SetCaret(view, 2);
    view.TypeAtCarets(9, false);
    EXPECT_EQ(L"ab  \n", Loaded(view));
}

TEST_F(EnterTab, KeywordCaseIsCorrectedBeforeADelimiterAndOneUndoTakesBoth)
{
    zvConfig::Get()->m_CorrectSyntax = true;
    EnterView& view = Open("");
    Type(view, L"writeline;");
    EXPECT_EQ(L"WriteLine;", Loaded(view));
    EXPECT_EQ(10, view.GetPaneData(0).caretPos);
    doc_.UndoOrRedo(&view, true);
    EXPECT_EQ(L"writeline", Loaded(view));
    zvConfig::Get()->m_CorrectSyntax = false;
}

TEST_F(EnterTab, KeywordCaseLeavesOtherWordsAndNonDelimitersAlone)
{
    zvConfig::Get()->m_CorrectSyntax = true;
    EnterView& view = Open("");
    Type(view, L"writeln; writelineX");
    EXPECT_EQ(L"writeln; writelineX", Loaded(view));
    zvConfig::Get()->m_CorrectSyntax = false;
    views_.clear();
    // With the setting off nothing changes.
    EnterView& off = Open("");
    Type(off, L"writeline ");
    EXPECT_EQ(L"writeline ", Loaded(off));
}

TEST_F(EnterTab, KeywordCaseAtThreeCaretsIsOneUndoStepWithTheDelimiter)
{
    zvConfig::Get()->m_CorrectSyntax = true;
    EnterView& view = Open("writeline\nwriteline\nwriteline\n");
    zvTextCtrl* ctrl = view.GetTextCtrl(0);
    for (int k = 0; k < 3; ++k) {
        while (ctrl->CaretCount() <= k)
            ctrl->AddCaret();
        ctrl->SetCaretSelection(9 + 10 * k, 9 + 10 * k, k, true, true, false);
    }
    view.SyncCaretListForPane(0);
    view.TypeAtCarets(';', false);
    EXPECT_EQ(L"WriteLine;\nWriteLine;\nWriteLine;\n", Loaded(view));
    doc_.UndoOrRedo(&view, true);
    EXPECT_EQ(L"writeline\nwriteline\nwriteline\n", Loaded(view));
    zvConfig::Get()->m_CorrectSyntax = false;
}

TEST_F(EnterTab, EnterCorrectsTheWordBeforeItInTheSameUndoStep)
{
    zvConfig::Get()->m_CorrectSyntax = true;
    EnterView& view = Open("writeline");
    SetCaret(view, 9);
    view.TypeReturn(false, false, 0);
    EXPECT_EQ(L"WriteLine\n", Loaded(view));
    doc_.UndoOrRedo(&view, true);
    EXPECT_EQ(L"writeline", Loaded(view));
    zvConfig::Get()->m_CorrectSyntax = false;
}

// ---- the line scan on its own ----

TEST(IndentRules, LineFactsFollowTheMarkersInOrder)
{
    zvindent::Rules rules;
    rules.indents = {L"{", L"begin"};
    rules.unindents = {L"}", L"end"};
    struct Row {
        const wchar_t* line;
        bool opens;
        bool closes;
    };
    const Row rows[] = {
        {L"if (a) {", true, false},   {L"} else {", true, false},  {L"x = {1, 2}", false, false},
        {L"    }", false, true},      {L"};  ", false, false},     {L"BEGIN", true, false},
        {L"  End", false, true},      {L"append", false, false},   {L"beginning", false, false},
        {L"", false, false},          {L"{ }{", true, false},      {L"} }", false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(r.line)));
        const zvindent::LineFacts f = zvindent::ScanLine(r.line, wcslen(r.line), rules);
        EXPECT_EQ(r.opens, f.opens);
        EXPECT_EQ(r.closes, f.closesAtEnd);
    }
}

TEST(IndentRules, MarkedCharactersAndOverlongLinesCountForNothing)
{
    zvindent::Rules rules;
    rules.indents = {L"{"};
    rules.unindents = {L"}"};
    const std::wstring line = L"a // {";
    std::vector<uint8_t> marks(line.size(), 0);
    marks[5] = 1;
    EXPECT_FALSE(zvindent::ScanLine(line.data(), line.size(), rules, marks.data()).opens);
    EXPECT_TRUE(zvindent::ScanLine(line.data(), line.size(), rules).opens);
    const std::wstring longLine(zvindent::kMostScannedChars + 1, L'{');
    EXPECT_FALSE(zvindent::ScanLine(longLine.data(), longLine.size(), rules).opens);
}

} // namespace
