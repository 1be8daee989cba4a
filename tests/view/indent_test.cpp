// Indents, line and block comments, surrounding the selection and Go To
// through a view with a real pane on a real working file; each edit is
// undone in one step.
#include <gtest/gtest.h>

#include <wx/app.h>

#include <string>
#include <vector>

#include "../lang/queries_support.h"
#include "EncodeText.h"
#include "Generated/zvConfig.h"
#include "TestEnv.h"
#include "ViewTestKit.h"
#include "zvDoc.h"
#include "zvLangSyntax.h"
#include "zvTextCtrl.h"
#include "zvView.h"

namespace {

class IndentView : public zvtest::TestView {
public:
    // The pane's language; the view takes its index from the pane's caret.
    void SetLanguage(int32_t language)
    {
        if (zvDocument* doc = GetZvDocument())
            doc->SetLanguage(language);
        SetLanguageForPane(0, language, language);
        UpdateCaretStatusTextForPane(0);
    }
    void SetIndentStyle(bool spaces, int64_t indent, std::vector<int64_t> stops)
    {
        m_useSpaces = spaces ? 1 : 0;
        m_indentSpaces = indent;
        m_tabStops = std::move(stops);
    }
    // The dialogs answer as scripted.
    bool ShowGoToDialog(GoToDialogData& data) override
    {
        ++goToShown;
        lastDialogMode = data.mode;
        if (!dialogOk)
            return false;
        data.text = dialogText;
        data.mode = dialogMode;
        data.shiftOnly = dialogShift;
        return true;
    }
    bool ShowHexGoToDialog(wxString& text) override
    {
        lastHexText = text;
        text = dialogText;
        return dialogOk;
    }
    void SetHex(bool on) { m_panes[0].hexMode = on ? 1 : 0; }
    wxString lastHexText;
    bool ShowIndentsDialog(bool remove, int64_t& count, bool& all) override
    {
        lastIndentsDefault = count;
        lastIndentsRemove = remove;
        count = indentsCount;
        all = indentsAll;
        return true;
    }
    bool dialogOk = true;
    wxString dialogText;
    int dialogMode = 0;
    bool dialogShift = false;
    int goToShown = 0;
    int lastDialogMode = -1;
    int64_t indentsCount = 4;
    bool indentsAll = false;
    int64_t lastIndentsDefault = -1;
    bool lastIndentsRemove = false;
};

class Indent : public zvtest::ViewTest<IndentView> {
protected:
    void SetUp() override
    {
        zvtest::ViewTest<IndentView>::SetUp();
        zvLangSyntax::ClearLanguages();
    }
    void TearDown() override
    {
        zvtest::ViewTest<IndentView>::TearDown();
        zvLangSyntax::ClearLanguages();
    }
    IndentView& Open(const std::string& bytes, int32_t terminator = 1)
    {
        WriteAndOpen(bytes, 4, wxFile::read_write, terminator);
        IndentView& view = AddView("indent test");
        view.SetIndentStyle(false, 4, {8});
        return view;
    }
    // The working file once the pane's edits reached it.
    std::string File(IndentView& view)
    {
        EXPECT_TRUE(view.WriteBackPane(0));
        return zvtest::ReadFile(path_);
    }
    void Undo(IndentView& view) { doc_.UndoOrRedo(&view, true); }
    // A C-like language: "//", "/*" and "*/", strings in double quotes.
    int32_t AddCLanguage(bool nest)
    {
        LanguageDefinition def;
        langtest::CopyTo(def.lineComment, 6, L"//");
        langtest::CopyTo(def.blockCommentOn, 20, L"/*");
        langtest::CopyTo(def.blockCommentOff, 20, L"*/");
        def.blockCommentOnLength = 2;
        def.blockCommentOffLength = 2;
        def.escapeChar = L'\\';
        def.nestBlockComments = nest ? 1 : 0;
        return langtest::AddLanguage(def, 0);
    }
};

TEST_F(Indent, AddIndentCoversTheSelectedLinesOnly)
{
    const std::string original = "a\nb\nc\nd\n";
    IndentView& view = Open(original);
    // A selection that ends at the start of a line leaves that line out.
    view.SetSelectionForPane(0, 0, 6, true, true);
    ASSERT_TRUE(view.AddIndent(-1));
    EXPECT_EQ("\ta\n\tb\n\tc\nd\n", File(view));
    EXPECT_EQ(0, view.GetSelectionStart(0));
    EXPECT_EQ(9, view.GetSelectionEnd(0));
    Undo(view);
    EXPECT_EQ(original, File(view));
    EXPECT_TRUE(asker_.messages.empty());
}

TEST_F(Indent, IndentTextFollowsTheViewAndTheWidth)
{
    IndentView& view = Open("a\nb\n");
    view.SetIndentStyle(true, 2, {8});
    view.SetSelectionForPane(0, 0, 4, true, true);
    ASSERT_TRUE(view.AddIndent(-1));
    EXPECT_EQ("  a\n  b\n", File(view));
    // A width of its own is spaces even in a view that indents with tabs.
    view.SetIndentStyle(false, 4, {8});
    view.SetSelectionForPane(0, 0, 8, true, true);
    ASSERT_TRUE(view.AddIndent(3));
    EXPECT_EQ("     a\n     b\n", File(view));
    EXPECT_FALSE(view.AddIndent(0));
    EXPECT_FALSE(view.AddIndent(-5));
}

TEST_F(Indent, WithoutSelectionTheCaretLineIsIndentedAndTheCaretMoves)
{
    IndentView& view = Open("a\nbb\nc\n");
    view.SetSelectionForPane(0, 3, 3, true, true);
    ASSERT_TRUE(view.AddIndent(-1));
    EXPECT_EQ("a\n\tbb\nc\n", File(view));
    EXPECT_EQ(4, view.GetCaretPosition(0));
    Undo(view);
    EXPECT_EQ("a\nbb\nc\n", File(view));
}

TEST_F(Indent, TheEmptyLastLineGetsTheTextToo)
{
    IndentView& view = Open("a\n");
    view.SetSelectionForPane(0, 2, 2, true, true);
    ASSERT_TRUE(view.AddIndent(2));
    EXPECT_EQ("a\n  ", File(view));
    Undo(view);
    EXPECT_EQ("a\n", File(view));
}

TEST_F(Indent, RemoveIndentsByCount)
{
    const std::string original = "\tx\n   y\n z\nw\n";
    IndentView& view = Open(original);
    view.SetSelectionForPane(0, 0, int64_t(original.size()), true, true);
    // A tab is taken whole even past the count; three spaces lose two.
    ASSERT_TRUE(view.RemoveIndent(nullptr, 2, true));
    EXPECT_EQ("x\n y\nz\nw\n", File(view));
    Undo(view);
    EXPECT_EQ(original, File(view));
    EXPECT_FALSE(view.RemoveIndent(nullptr, 0, true));
    EXPECT_FALSE(view.RemoveIndent(nullptr, -3, true));
}

TEST_F(Indent, RemoveAllIndentsThroughTheCommand)
{
    const std::string original = " \t  a\n\t\t\tb\nc\n";
    IndentView& view = Open(original);
    view.SetSelectionForPane(0, 0, int64_t(original.size()), true, true);
    view.indentsAll = true;
    wxCommandEvent event(wxEVT_MENU, 30452);
    view.OnRemoveIndents(event);
    EXPECT_TRUE(view.lastIndentsRemove);
    EXPECT_EQ(8, view.lastIndentsDefault);  // the first tab stop
    EXPECT_EQ("a\nb\nc\n", File(view));
    Undo(view);
    EXPECT_EQ(original, File(view));
}

TEST_F(Indent, ReadOnlyDocumentIsLeftAlone)
{
    IndentView& view = Open("a\nb\n");
    AddCLanguage(false);
    view.SetLanguage(0);
    doc_.m_readOnly = true;
    view.SetSelectionForPane(0, 0, 4, true, true);
    EXPECT_FALSE(view.AddIndent(-1));
    EXPECT_FALSE(view.RemoveIndent(nullptr, 4, true));
    EXPECT_FALSE(view.AddLineComment());
    view.AddBlockComment();
    doc_.m_readOnly = false;
    EXPECT_EQ("a\nb\n", File(view));
}

TEST_F(Indent, LineCommentsGoOnAndComeOff)
{
    const std::string original = "int a;\n  b();\n// c\nd\n";
    IndentView& view = Open(original);
    view.SetLanguage(AddCLanguage(false));
    view.SetSelectionForPane(0, 0, 14, true, true);  // the first two lines
    ASSERT_TRUE(view.AddLineComment());
    EXPECT_EQ("//int a;\n//  b();\n// c\nd\n", File(view));
    Undo(view);
    EXPECT_EQ(original, File(view));
    // Lines that do not start with the marker stay as they are.
    view.SetSelectionForPane(0, 0, int64_t(original.size()), true, true);
    ASSERT_TRUE(view.RemoveLineComment());
    EXPECT_EQ("int a;\n  b();\n c\nd\n", File(view));
    Undo(view);
    EXPECT_EQ(original, File(view));
}

// The menu commands reach the operations through the view's command table.
TEST_F(Indent, MenuCommandsCommentAndIndent)
{
    const std::string original = "a\nb\n";
    IndentView& view = Open(original);
    view.SetLanguage(AddCLanguage(false));
    const auto run = [&](int id) {
        view.SetSelectionForPane(0, 0, view.GetDocumentLength(), true, true);
        wxCommandEvent event(wxEVT_MENU, id);
        view.ProcessEvent(event);
    };
    run(30058);  // ID_ADD_COMMENT
    EXPECT_EQ("//a\n//b\n", File(view));
    run(30059);  // ID_REMOVE_COMMENT
    EXPECT_EQ(original, File(view));
    view.indentsCount = 2;
    run(30009);  // ID_ADD_INDENTS
    EXPECT_FALSE(view.lastIndentsRemove);
    EXPECT_EQ(8, view.lastIndentsDefault);
    EXPECT_EQ("  a\n  b\n", File(view));
    view.indentsCount = 1;
    run(30452);  // ID_REMOVE_INDENTS
    EXPECT_EQ(" a\n b\n", File(view));
}

TEST_F(Indent, CommentsNeedALanguageWithMarkers)
{
    IndentView& view = Open("a\n");
    view.SetSelectionForPane(0, 0, 1, true, true);
    EXPECT_FALSE(view.AddLineComment());
    view.AddBlockComment();
    view.RemoveBlockComment();
    EXPECT_EQ("a\n", File(view));
}

struct BlockCase {
    const char* name;
    std::string text;
    bool nest;
    bool wrapped;  // else line comments
};

class BlockComment : public Indent, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BlockComment, WrapsOrFallsBackToLineComments)
{
    const BlockCase& c = GetParam();
    IndentView& view = Open(c.text + "tail\n");
    view.SetLanguage(AddCLanguage(c.nest));
    view.SetSelectionForPane(0, 0, int64_t(c.text.size()), true, true);
    view.AddBlockComment();
    std::string expected;
    if (c.wrapped) {
        expected = "/*" + c.text + "*/";
    } else {
        size_t start = 0;
        while (start < c.text.size()) {
            const size_t end = c.text.find('\n', start);
            expected += "//" + c.text.substr(start, end - start + 1);
            start = end + 1;
        }
    }
    EXPECT_EQ(expected + "tail\n", File(view));
    Undo(view);
    EXPECT_EQ(c.text + "tail\n", File(view));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlockComment,
    ::testing::Values(BlockCase{"free_lines", "a;\nb;\nc;\n", false, true},
                      BlockCase{"live_opening_marker", "a;\n/* b */\nc;\n", false, false},
                      BlockCase{"marker_inside_a_string", "a;\ns = \"/*\";\nc;\n", false, true},
                      BlockCase{"marker_in_a_line_comment", "a; // /* x\nc;\n", false, true},
                      BlockCase{"nesting_language_wraps_anyway", "a;\n/* b */\nc;\n", true, true}),
    [](const ::testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

TEST_F(Indent, BlockCommentWithoutSelectionCommentsTheCaretLine)
{
    IndentView& view = Open("a;\nb;\n");
    view.SetLanguage(AddCLanguage(false));
    view.SetSelectionForPane(0, 4, 4, true, true);
    view.AddBlockComment();
    EXPECT_EQ("a;\n//b;\n", File(view));
}

TEST_F(Indent, RemoveBlockCommentTakesOnlyTheMarkersAtTheEnds)
{
    const std::string original = "x /* a\nb */ y\n";
    IndentView& view = Open(original);
    view.SetLanguage(AddCLanguage(false));
    view.SetSelectionForPane(0, 2, 11, true, true);  // "/* a\nb */"
    view.RemoveBlockComment();
    EXPECT_EQ("x  a\nb  y\n", File(view));
    EXPECT_EQ(2, view.GetCaretPosition(0));
    EXPECT_EQ(2, view.GetSelectionEnd(0));
    Undo(view);
    EXPECT_EQ(original, File(view));

    // Any other selection loses its line comments instead.
    const std::string commented = "//a\n//b\n";
    IndentView& other = Open(commented);
    other.SetLanguage(0);
    other.SetSelectionForPane(0, 0, 8, true, true);
    other.RemoveBlockComment();
    EXPECT_EQ("a\nb\n", File(other));
}

TEST_F(Indent, BlockCommentRoundTripsThroughTheCommands)
{
    const std::string original = "a;\nb;\n";
    IndentView& view = Open(original);
    view.SetLanguage(AddCLanguage(false));
    view.SetSelectionForPane(0, 0, 5, true, true);  // "a;\nb;"
    wxCommandEvent add(wxEVT_MENU, 31578);
    view.OnAddBlockComment(add);
    EXPECT_EQ("/*a;\nb;*/\n", File(view));
    // The wrapped text stays selected with its markers.
    EXPECT_EQ(0, view.GetSelectionStart(0));
    EXPECT_EQ(9, view.GetSelectionEnd(0));
    wxCommandEvent remove(wxEVT_MENU, 31579);
    view.OnRemoveBlockComment(remove);
    EXPECT_EQ(original, File(view));
}

TEST_F(Indent, SurroundingIsOneUndoStep)
{
    const std::string original = "a word b\n";
    IndentView& view = Open(original);
    view.SetSelectionForPane(0, 2, 6, true, true);
    ASSERT_TRUE(view.SurroundSelection(L"<b>", L"</b>"));
    EXPECT_EQ("a <b>word</b> b\n", File(view));
    Undo(view);
    EXPECT_EQ(original, File(view));
    EXPECT_EQ(2, view.GetSelectionStart(0));
    EXPECT_EQ(6, view.GetSelectionEnd(0));
}

TEST_F(Indent, TextTestsAtAndBeforeAnOffset)
{
    IndentView& view = Open("x\xC3\xA9/*ab*/\n");  // a two-byte character first
    int64_t found = -1;
    EXPECT_TRUE(view.MatchTextAt(3, L"/*", found));
    EXPECT_EQ(3, found);
    EXPECT_FALSE(view.MatchTextAt(4, L"/*", found));
    EXPECT_TRUE(view.MatchTextAt(-5, L"x\u00e9", found));
    EXPECT_EQ(0, found);
    EXPECT_TRUE(view.MatchTextBefore(9, L"*/", found));
    EXPECT_EQ(7, found);
    EXPECT_FALSE(view.MatchTextBefore(8, L"*/", found));
    EXPECT_FALSE(view.MatchTextBefore(1, L"*/", found));
    EXPECT_FALSE(view.MatchTextAt(100, L"*/", found));
}

// ---- Go To ----

// Large texts compared without a diff of their lines: the first difference.
::testing::AssertionResult SameText(const std::string& expected, const std::string& actual)
{
    if (expected == actual)
        return ::testing::AssertionSuccess();
    size_t i = 0;
    while (i < expected.size() && i < actual.size() && expected[i] == actual[i])
        ++i;
    const size_t from = i < 40 ? 0 : i - 40;
    return ::testing::AssertionFailure() << "sizes " << expected.size() << " and " << actual.size()
                                         << ", first difference at " << i << ": expected \""
                                         << expected.substr(from, 80) << "\" got \"" << actual.substr(from, 80) << "\"";
}

std::string NumberedLines(int count)
{
    std::string s;
    for (int i = 1; i <= count; ++i)
        s += "line " + std::to_string(i) + " ......\n";
    return s;
}

TEST_F(Indent, GoToFromARequest)
{
    const std::string text = NumberedLines(40);
    IndentView& view = Open(text);
    ASSERT_TRUE(view.GoTo(12, 3, 0, false, true));
    EXPECT_EQ(0, view.goToShown);
    EXPECT_EQ(int64_t(text.find("line 12 ")) + 2, view.GetCaretPosition(0));
    // A line past the last goes to the end of the document.
    ASSERT_TRUE(view.GoTo(1000, 1, 0, false, true));
    EXPECT_EQ(int64_t(text.size()), view.GetCaretPosition(0));
    // A character of the loaded text, counted from 1.
    ASSERT_TRUE(view.GoTo(5, 0, 4, false, true));
    EXPECT_EQ(4, view.GetCaretPosition(0));
    EXPECT_EQ(4, zvView::GetLastGoToMode());
}

TEST_F(Indent, GoToFromTheDialog)
{
    const std::string text = NumberedLines(40);
    IndentView& view = Open(text);
    const auto lineStart = [&](int line) { return int64_t(text.find("line " + std::to_string(line) + " ")); };
    view.SetSelectionForPane(0, lineStart(5) + 6, lineStart(5) + 6, true, true);
    struct Step {
        const char* text;
        int line;
        int column;
    };
    // Each step starts where the last one ended.
    for (const Step& step : {Step{"25", 25, 6}, Step{"-3", 22, 6}, Step{"+2,-4", 24, 2}, Step{",7", 24, 6},
                             Step{"010", 8, 6}, Step{"1\\1", 1, 0}, Step{"", 1, 0}}) {
        view.dialogText = step.text;
        ASSERT_TRUE(view.GoTo(1, 1, zvView::GetLastGoToMode(), false, false)) << step.text;
        EXPECT_EQ(lineStart(step.line) + step.column, view.GetCaretPosition(0)) << step.text;
        EXPECT_FALSE(view.HasSelection(0)) << step.text;
    }
    // OK with Shift selects from the caret to the target.
    view.dialogText = "3";
    view.dialogShift = true;
    ASSERT_TRUE(view.GoTo(1, 1, 0, false, false));
    EXPECT_EQ(lineStart(1), view.GetSelectionStart(0));
    EXPECT_EQ(lineStart(3), view.GetSelectionEnd(0));
    // A cancelled dialog moves nothing and still answers true.
    view.dialogOk = false;
    view.dialogShift = false;
    ASSERT_TRUE(view.GoTo(1, 1, 0, false, false));
    EXPECT_EQ(lineStart(3), view.GetCaretPosition(0));
}

TEST_F(Indent, GoToPageBreaks)
{
    const std::string text = "page1\n\fpage2\n\fpage3\n";
    IndentView& view = Open(text);
    view.dialogMode = 2;
    view.dialogText = "2";
    ASSERT_TRUE(view.GoTo(1, 1, 2, false, false));
    EXPECT_EQ(int64_t(text.rfind('\f')), view.GetCaretPosition(0));
    EXPECT_EQ(2, zvView::GetLastGoToMode());
    // From after the second break, -1 goes to the first.
    view.SetSelectionForPane(0, int64_t(text.size()), int64_t(text.size()), true, true);
    view.dialogText = "-1";
    ASSERT_TRUE(view.GoTo(1, 1, 2, false, false));
    EXPECT_EQ(int64_t(text.find('\f')), view.GetCaretPosition(0));
    // Page break 0 is the start of the text.
    ASSERT_TRUE(view.GoTo(0, 0, 2, false, true));
    EXPECT_EQ(0, view.GetCaretPosition(0));
    // A page break that does not exist: the message, false, nothing moves.
    view.SetSelectionForPane(0, 3, 3, true, true);
    EXPECT_FALSE(view.GoTo(3, 0, 2, false, true));
    ASSERT_EQ(1u, asker_.messages.size());
    EXPECT_EQ("Page break 3 not found ", asker_.messages[0]);
    EXPECT_EQ(3, view.GetCaretPosition(0));
}

TEST_F(Indent, GoToInHexModeTakesAnOffset)
{
    const std::string text(1000, 'h');
    IndentView& view = Open(text);
    view.SetHex(true);
    view.dialogText = "0x100";
    ASSERT_TRUE(view.GoTo(1, 1, 0, false, false));
    EXPECT_EQ(256, view.GetCaretPosition(0));
    view.dialogText = "100";
    ASSERT_TRUE(view.GoTo(1, 1, 0, false, false));
    EXPECT_EQ(100, view.GetCaretPosition(0));
    EXPECT_EQ("0x100", view.lastHexText);  // the last text is offered again
    // Past the end, and a number too large to hold, go to the end.
    view.dialogText = "99999999999999999999999";
    ASSERT_TRUE(view.GoTo(1, 1, 0, false, false));
    EXPECT_EQ(1000, view.GetCaretPosition(0));
    ASSERT_TRUE(view.GoTo(12, 0, 3, false, true));
    EXPECT_EQ(12, view.GetCaretPosition(0));
    ASSERT_TRUE(view.GoTo(-5, 0, 3, false, true));
    EXPECT_EQ(0, view.GetCaretPosition(0));
    view.SetHex(false);
}

TEST_F(Indent, CrLfLinesKeepTheirEnds)
{
    const std::string original = "a\r\nb\r\n\r\nc";
    IndentView& view = Open(original, 0);
    view.SetLanguage(AddCLanguage(false));
    view.SetSelectionForPane(0, 0, int64_t(original.size()), true, true);
    ASSERT_TRUE(view.AddLineComment());
    EXPECT_EQ("//a\r\n//b\r\n//\r\n//c", File(view));
    Undo(view);
    EXPECT_EQ(original, File(view));
}

// In a two-byte encoding the block still ends before a line that the
// selection ends at the start of, and the markers go in as two-byte text.
TEST_F(Indent, Utf16LinesAreIndentedAndCommented)
{
    const std::string original = zvtest::Encode(U"a\u00e9\nb\nc\n", 5);
    WriteAndOpen(original, 5, wxFile::read_write, 1);
    IndentView& view = AddView("utf-16");
    view.SetIndentStyle(false, 4, {8});
    view.SetLanguage(AddCLanguage(false));
    view.SetSelectionForPane(0, 0, 10, true, true);  // the first two lines, up to the start of the third
    ASSERT_TRUE(view.AddLineComment());
    EXPECT_EQ(zvtest::Encode(U"//a\u00e9\n//b\nc\n", 5), File(view));
    Undo(view);
    EXPECT_EQ(original, File(view));
}

// Larger than any segment the pane loads: the lines far below the loaded
// text are indented, commented and reached like the near ones.
TEST_F(Indent, LargeFileIndentsCommentsAndGoTo)
{
    const int kLines = 120000;  // about 3 MB
    std::string text;
    std::string indented;
    text.reserve(size_t(kLines) * 26);
    for (int i = 0; i < kLines; ++i) {
        const std::string line = "row " + std::to_string(i) + " abcdefghijklmnop\n";
        text += line;
        indented += "    " + line;
    }
    IndentView& view = Open(text);
    view.SetLanguage(AddCLanguage(false));
    view.SetSelectionForPane(0, 0, int64_t(text.size()), true, true);
    ASSERT_TRUE(view.AddIndent(4));
    EXPECT_TRUE(SameText(indented, File(view)));
    Undo(view);
    EXPECT_TRUE(SameText(text, File(view)));

    view.SetSelectionForPane(0, 0, int64_t(text.size()), true, true);
    ASSERT_TRUE(view.AddLineComment());
    ASSERT_TRUE(view.RemoveLineComment());
    EXPECT_TRUE(SameText(text, File(view)));

    // The last line, at its fifth column.
    const int64_t lastLine = int64_t(text.rfind('\n', text.size() - 2)) + 1;
    ASSERT_TRUE(view.GoTo(kLines, 5, 0, false, true));
    EXPECT_EQ(lastLine + 4, view.GetCaretPosition(0));
    EXPECT_TRUE(asker_.messages.empty());
}

} // namespace
