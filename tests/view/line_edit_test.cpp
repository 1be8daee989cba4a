// Line and word editing on a real pane over a real working file: each
// command on a table of texts and carets gives the expected text and caret,
// and one undo step brings back the text as it was; Backspace, Delete and
// Return at one caret and at several.
#include "type_support.h"

#include <functional>

#include "zvUndo.h"

using namespace typetest;

namespace {

class LineEdit : public ViewFixture {
protected:
    void TearDown() override
    {
        if (zvConfig* config = zvConfig::Get())
            config->m_AutoIndent = true;
        ViewFixture::TearDown();
    }
    std::string WrittenBack(zvView& view)
    {
        EXPECT_TRUE(view.WriteBackPane(0));
        return File();
    }
    static void SetCaret(zvView& view, int64_t from, int64_t to)
    {
        view.SetSelection(from, to, true, true, false, false, false);
    }
};

struct Case {
    const char* name;
    const char* text;
    int64_t from;  // selection, as document offsets
    int64_t to;
    std::function<void(zvView&)> run;
    const char* expected;
    int64_t caret;  // -1: not checked
};

const Case kCases[] = {
    {"delete line in the middle", "a\nbb\nc\n", 3, 3, [](zvView& v) { v.DeleteLine(); }, "a\nc\n", 2},
    {"delete line of a selection start", "a\nbb\nc\n", 3, 6, [](zvView& v) { v.DeleteLine(); }, "a\nc\n", 2},
    {"delete the empty last line takes the final terminator", "a\nb\n", 4, 4,
     [](zvView& v) { v.DeleteLine(); }, "a\nb", 3},
    {"delete line of an empty document", "", 0, 0, [](zvView& v) { v.DeleteLine(); }, "", 0},
    {"delete a last line without terminator", "a\nb", 3, 3, [](zvView& v) { v.DeleteLine(); }, "a\n", 2},
    {"delete a CR LF line", "a\r\nb\r\nc", 3, 3, [](zvView& v) { v.DeleteLine(); }, "a\r\nc", 3},
    {"delete to line start", "abc def\n", 4, 4, [](zvView& v) { v.DeleteToStartOfLine(); }, "def\n", 0},
    {"delete to line start at the start", "abc\nd\n", 4, 4, [](zvView& v) { v.DeleteToStartOfLine(); },
     "abc\nd\n", 4},
    {"delete to line end keeps the terminator", "abc def\r\nx", 3, 3, [](zvView& v) { v.DeleteToEndOfLine(); },
     "abc\r\nx", 3},
    {"delete to line end of the last line", "x\nabc", 3, 3, [](zvView& v) { v.DeleteToEndOfLine(); }, "x\na",
     3},
    {"move line up", "a\nbc\nd\n", 3, 3, [](zvView& v) { v.MoveLineUp(); }, "bc\na\nd\n", 1},
    {"move the first line up does nothing", "a\nb\n", 0, 0, [](zvView& v) { v.MoveLineUp(); }, "a\nb\n", 0},
    {"move a last line without terminator up", "a\nb\nc", 4, 4, [](zvView& v) { v.MoveLineUp(); }, "a\nc\nb",
     2},
    {"move the empty last line up does nothing", "a\n", 2, 2, [](zvView& v) { v.MoveLineUp(); }, "a\n", 2},
    {"move line down", "aa\nb\nc\n", 1, 1, [](zvView& v) { v.MoveLineDown(); }, "b\naa\nc\n", 3},
    {"move down above a last line without terminator", "a\nb\nc", 2, 2, [](zvView& v) { v.MoveLineDown(); },
     "a\nc\nb\n", 4},
    {"move the last line down does nothing", "a\nb", 2, 2, [](zvView& v) { v.MoveLineDown(); }, "a\nb", 2},
    {"move a CR LF line down", "ab\r\ncd\r\nef\r\n", 1, 1, [](zvView& v) { v.MoveLineDown(); },
     "cd\r\nab\r\nef\r\n", 5},
    {"duplicate line", "ab\ncd\n", 4, 4, [](zvView& v) { v.DuplicateLine(); }, "ab\ncd\ncd\n", 7},
    {"duplicate a last line without terminator", "ab\ncd", 4, 4, [](zvView& v) { v.DuplicateLine(); },
     "ab\ncd\ncd", 7},
    {"duplicate the empty last line does nothing", "ab\n", 3, 3, [](zvView& v) { v.DuplicateLine(); }, "ab\n",
     3},
    {"delete word right", "one two three\n", 4, 4, [](zvView& v) { v.DeleteWord(true); }, "one three\n", 4},
    {"delete word left", "one two three\n", 7, 7, [](zvView& v) { v.DeleteWord(false); }, "one  three\n", 4},
    {"delete word with a selection deletes it", "one two\n", 1, 3, [](zvView& v) { v.DeleteWord(true); },
     "o two\n", 1},
    {"backspace after CR LF deletes both", "ab\r\ncd", 4, 4, [](zvView& v) { v.DeleteChar(true, false, 0); },
     "abcd", 2},
    {"delete before CR LF joins the lines", "ab\r\ncd", 2, 2, [](zvView& v) { v.DeleteChar(false, false, 0); },
     "abcd", 2},
    {"backspace at the very start", "ab", 0, 0, [](zvView& v) { v.DeleteChar(true, false, 0); }, "ab", 0},
    {"delete at the very end", "ab", 2, 2, [](zvView& v) { v.DeleteChar(false, false, 0); }, "ab", 2},
    {"backspace of a lone CR", "a\rb", 2, 2, [](zvView& v) { v.DeleteChar(true, false, 0); }, "ab", 1},
    {"backspace over a selection", "abcdef", 1, 4, [](zvView& v) { v.DeleteChar(true, false, 0); }, "aef", 1},
    {"return copies the indentation", "  abc\n", 5, 5, [](zvView& v) { v.TypeReturn(false, false, 0); },
     "  abc\n  \n", 8},
    {"return inside the indentation copies what is before the caret", "    x\n", 2, 2,
     [](zvView& v) { v.TypeReturn(false, false, 0); }, "  \n    x\n", 5},
    {"return over a selection replaces it", "ab cd\n", 2, 3, [](zvView& v) { v.TypeReturn(false, false, 0); },
     "ab\ncd\n", 3},
    {"return in a CR LF document", "a\r\n", 1, 1, [](zvView& v) { v.TypeReturn(false, false, 0); },
     "a\r\n\r\n", 3},
};

TEST_F(LineEdit, EachCommandGivesItsTextAndOneUndoBringsTheTextBack)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        views_.clear();
        TypeView& view = Open(c.text);
        const bool crlf = std::string(c.text).find("\r\n") != std::string::npos;
        doc_.m_lineTerminator = crlf ? 0 : 1;
        SetCaret(view, c.from, c.to);
        c.run(view);
        EXPECT_EQ(W(c.expected).ToStdWstring(), Loaded(view));
        if (c.caret >= 0)
            EXPECT_EQ(c.caret, view.GetPaneData(0).caretPos);
        EXPECT_EQ(c.expected, WrittenBack(view));
        doc_.UndoOrRedo(&view, true);
        EXPECT_EQ(W(c.text).ToStdWstring(), Loaded(view));
        EXPECT_EQ(c.text, WrittenBack(view));
        EXPECT_TRUE(asker_.messages.empty());
    }
}

TEST_F(LineEdit, UndoOfAMovedLinePutsTheCaretBack)
{
    TypeView& view = Open("one\ntwo\nthree\n");
    SetCaret(view, 6, 6);  // "tw|o"
    view.MoveLineDown();
    EXPECT_EQ(L"one\nthree\ntwo\n", Loaded(view));
    EXPECT_EQ(12, view.GetPaneData(0).caretPos);
    doc_.UndoOrRedo(&view, true);
    EXPECT_EQ(L"one\ntwo\nthree\n", Loaded(view));
    EXPECT_EQ(6, view.GetPaneData(0).caretPos);
    doc_.UndoOrRedo(&view, false);
    EXPECT_EQ(L"one\nthree\ntwo\n", Loaded(view));
}

TEST_F(LineEdit, ReturnWithoutAutoIndentOrInOverstrikeInsertsTheBareTerminator)
{
    for (int mode = 0; mode < 2; ++mode) {
        SCOPED_TRACE(mode);
        views_.clear();
        TypeView& view = Open("  ab\n");
        zvConfig::Get()->m_AutoIndent = mode != 0;
        view.SetInsertMode(mode == 0);
        SetCaret(view, 4, 4);
        view.TypeReturn(false, false, 0);
        EXPECT_EQ(L"  ab\n\n", Loaded(view));
        view.SetInsertMode(true);
    }
}

TEST_F(LineEdit, BackspaceBeyondTheLineEndTakesBackOneVirtualColumn)
{
    TypeView& view = Open("ab\ncd\n");
    SetCaret(view, 2, 2);
    zvTextCtrl* ctrl = view.GetTextCtrl(0);
    Caret& k = ctrl->CaretAt(0);
    k.virtualColumns = 4;
    k.column += 4;
    EXPECT_EQ(1, view.DeleteChar(true, false, 0));
    // The text stays, terminator and all; the caret stands one column less
    // beyond the end.
    EXPECT_EQ(L"ab\ncd\n", Loaded(view));
    EXPECT_EQ(3, ctrl->CaretAt(0).virtualColumns);
    EXPECT_EQ(2, ctrl->CaretIndex(0));
    EXPECT_EQ("ab\ncd\n", WrittenBack(view));
}

TEST_F(LineEdit, DeleteBeyondTheLineEndJoinsTheNextLineAtTheCaretsColumn)
{
    TypeView& view = Open("ab\ncd\n");
    SetCaret(view, 2, 2);
    Caret& k = view.GetTextCtrl(0)->CaretAt(0);
    k.virtualColumns = 3;
    k.column += 3;
    view.DeleteChar(false, false, 0);
    EXPECT_EQ(L"ab   cd\n", Loaded(view));
    doc_.UndoOrRedo(&view, true);
    EXPECT_EQ(L"ab\ncd\n", Loaded(view));
}

TEST_F(LineEdit, ReturnBeyondTheLineEndFirstInsertsTheSpacesUpToTheCaret)
{
    TypeView& view = Open("ab\n");
    SetCaret(view, 2, 2);
    Caret& k = view.GetTextCtrl(0)->CaretAt(0);
    k.virtualColumns = 4;
    k.column += 4;
    view.TypeReturn(false, false, 0);
    EXPECT_EQ(L"ab    \n\n", Loaded(view));
    doc_.UndoOrRedo(&view, true);
    EXPECT_EQ(L"ab\n", Loaded(view));
}

TEST_F(LineEdit, ReadOnlyDocumentsRefuseEveryCommand)
{
    TypeView& view = Open("a\nb\n");
    doc_.m_readOnly = true;
    SetCaret(view, 2, 2);
    const std::vector<std::function<void()>> commands = {
        [&] { view.DeleteLine(); },          [&] { view.DeleteToStartOfLine(); },
        [&] { view.DeleteToEndOfLine(); },   [&] { view.MoveLineUp(); },
        [&] { view.MoveLineDown(); },        [&] { view.DuplicateLine(); },
        [&] { view.DeleteWord(true); },      [&] { view.DeleteChar(true, false, 0); },
        [&] { view.DeleteChar(false, false, 0); }, [&] { view.TypeReturn(false, false, 0); },
    };
    for (const auto& command : commands)
        command();
    EXPECT_EQ(L"a\nb\n", Loaded(view));
    doc_.m_readOnly = false;
}

TEST_F(LineEdit, BackspaceAtThreeCaretsInTheirDispatcherGroupIsOneUndoStep)
{
    TypeView& view = Open("ab cd ef\n");
    PlaceCaret(view, 0, 2, 2);
    PlaceCaret(view, 1, 5, 5);
    PlaceCaret(view, 2, 8, 8);
    view.SyncCaretListForPane(0);
    // The dispatcher's bracket: one group around the carets, last first,
    // with the pane held against repainting.
    doc_.Replace(&view, UNDO_GROUP_OPEN, 0, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
    const bool wasHeld = view.BeginUpdateForPane(0, true);
    for (int k = 2; k >= 0; --k)
        view.DeleteChar(true, true, k);
    doc_.Replace(&view, UNDO_GROUP_CLOSE, 0, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
    if (!wasHeld)
        view.EndUpdateForPane(0);
    EXPECT_EQ(L"a c e\n", Loaded(view));
    doc_.UndoOrRedo(&view, true);
    EXPECT_EQ(L"ab cd ef\n", Loaded(view));
}

TEST_F(LineEdit, DeleteLineOfALineLongerThanTheLoadedTextTakesAllOfIt)
{
    // One line far longer than the pane loads, then a short one.
    std::string text(3000000, 'x');
    text += "\nend\n";
    WriteAndOpen(text);
    TypeView& view = ViewTest::AddView("long line");
    ASSERT_TRUE(view.LoadSegmentForPane(0, 0, 1000));
    ASSERT_LT(view.GetSegmentEndForPane(0), int64_t(text.size()));
    SetCaret(view, 10, 10);
    view.DeleteLine();
    EXPECT_EQ("end\n", WrittenBack(view));
    doc_.UndoOrRedo(&view, true);
    view.WriteBackPane(0);
    EXPECT_EQ(text.size(), File().size());
    EXPECT_EQ(text, File());
}

TEST_F(LineEdit, ReturnOverASelectionBeyondTheLoadedTextRemovesItAsOneUndoStep)
{
    std::string text;
    for (int i = 0; i < 150000; ++i)
        text += "row " + std::to_string(i) + "\n";
    WriteAndOpen(text);
    TypeView& view = ViewTest::AddView("long selection");
    ASSERT_TRUE(view.LoadSegmentForPane(0, 0, 2000));
    const int64_t to = int64_t(text.size()) - 9;
    ASSERT_GT(to, view.GetSegmentEndForPane(0));
    SetCaret(view, 6, to);
    ASSERT_FALSE(view.IsRangeInLoadedTextForPane(0, 6, to));
    view.TypeReturn(false, false, 0);
    // Only removed: no line break is typed.
    EXPECT_EQ(text.substr(0, 6) + text.substr(size_t(to)), WrittenBack(view));
    doc_.UndoOrRedo(&view, true);
    EXPECT_EQ(text, WrittenBack(view));
}

TEST_F(LineEdit, LineCommandsInAUtf16DocumentMoveWholeCharacters)
{
    const std::u32string text = U"\u00e9a\r\nbc\r\nd\r\n";
    TypeView& view = Open(zvtest::Encode(text, 5), 5);
    doc_.m_lineTerminator = 0;
    // "bc" starts at character 4, byte 8.
    SetCaret(view, 10, 10);
    view.MoveLineUp();
    EXPECT_EQ(zvtest::Encode(U"bc\r\n\u00e9a\r\nd\r\n", 5), WrittenBack(view));
    EXPECT_EQ(2, view.GetPaneData(0).caretPos);
    view.DuplicateLine();
    EXPECT_EQ(zvtest::Encode(U"bc\r\nbc\r\n\u00e9a\r\nd\r\n", 5), WrittenBack(view));
    EXPECT_EQ(10, view.GetPaneData(0).caretPos);
    view.DeleteChar(true, false, 0);  // "b|c": the b
    EXPECT_EQ(zvtest::Encode(U"bc\r\nc\r\n\u00e9a\r\nd\r\n", 5), WrittenBack(view));
    doc_.UndoOrRedo(&view, true);
    doc_.UndoOrRedo(&view, true);
    doc_.UndoOrRedo(&view, true);
    EXPECT_EQ(zvtest::Encode(text, 5), WrittenBack(view));
}

} // namespace
