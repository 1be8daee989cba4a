// Typing at the carets of a pane and inserting texts at them: the loaded
// text, the working file after write-back, the undo steps, refusals, and a
// failed write that leaves neither the file nor the history changed.
#include "type_support.h"

#include "zvUndo.h"

using namespace typetest;

namespace {

class Typing : public ViewFixture {
protected:
    std::string WrittenBack(zvView& view)
    {
        EXPECT_TRUE(view.WriteBackPane(0));
        return File();
    }
    static void TypeText(zvView& view, const std::wstring& text)
    {
        for (wchar_t c : text)
            view.TypeAtCarets(uint32_t(c), false);
    }
};

TEST_F(Typing, OneCaretTypesIntoTheLoadedTextAndUndoRemovesIt)
{
    TypeView& view = Open("abc\n");
    view.SetSelection(1, 1, true, true, false, false, false);
    EXPECT_EQ(1, view.TypeAtCarets('X', false));
    EXPECT_EQ(L"aXbc\n", Loaded(view));
    EXPECT_EQ("abc\n", File());  // typed characters stay in the pane
    EXPECT_EQ(2, view.GetPaneData(0).caretPos);
    EXPECT_EQ("aXbc\n", WrittenBack(view));
    doc_.UndoOrRedo(&view, true);
    view.WriteBackPane(0);
    EXPECT_EQ("abc\n", File());
}

TEST_F(Typing, MultiByteCharactersMoveTheCaretByTheirBytes)
{
    TypeView& view = Open("ab");
    view.SetSelection(1, 1, true, true, false, false, false);
    view.TypeAtCarets(0x20AC, false);  // three bytes in UTF-8
    view.TypeAtCarets(0x1F600, false);  // four bytes, one character
    EXPECT_EQ(8, view.GetPaneData(0).caretPos);
    EXPECT_EQ(zvtest::Encode(U"a\u20AC\U0001F600b", 4), WrittenBack(view));
}

TEST_F(Typing, OneLetterAtThreeCaretsIsOneUndoStep)
{
    TypeView& view = Open("aaa bbb ccc\n");
    PlaceCaret(view, 0, 0, 0);
    PlaceCaret(view, 1, 4, 4);
    PlaceCaret(view, 2, 8, 8);
    view.SyncCaretListForPane(0);
    EXPECT_EQ(1, view.TypeAtCarets('X', false));
    EXPECT_EQ(L"Xaaa Xbbb Xccc\n", Loaded(view));
    EXPECT_EQ(3, view.GetTextCtrl(0)->CaretCount());
    // The view's caret list follows the control, in offset order.
    const viewData& d = view.GetPaneData(0);
    ASSERT_EQ(3u, d.carets.size());
    EXPECT_EQ(1, d.carets[0].caretPos);
    EXPECT_EQ(6, d.carets[1].caretPos);
    EXPECT_EQ(11, d.carets[2].caretPos);
    EXPECT_EQ("Xaaa Xbbb Xccc\n", WrittenBack(view));
    doc_.UndoOrRedo(&view, true);
    view.WriteBackPane(0);
    EXPECT_EQ("aaa bbb ccc\n", File());
}

TEST_F(Typing, ACaretBeyondTheLineEndGetsSpacesBeforeTheCharacter)
{
    TypeView& view = Open("ab\ncd\n");
    view.SetSelection(2, 2, true, true, false, false, false);
    Caret& c = view.GetTextCtrl(0)->CaretAt(0);
    c.virtualColumns = 4;
    c.column = c.lineLength + 4;
    EXPECT_EQ(1, view.TypeAtCarets('X', false));
    EXPECT_EQ("ab    X\ncd\n", WrittenBack(view));
    EXPECT_EQ(7, view.GetPaneData(0).caretPos);
    doc_.UndoOrRedo(&view, true);
    view.WriteBackPane(0);
    EXPECT_EQ("ab\ncd\n", File());
}

TEST_F(Typing, RefusedCharactersLeaveTextAndHistoryAlone)
{
    struct Case {
        const char* name;
        bool readOnly;
        uint32_t c;
    };
    const Case cases[] = {
        {"read-only document", true, 'x'},
        {"control character", false, 1},
        {"escape", false, 27},
        {"nothing", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        views_.clear();
        TypeView& view = Open("abc");
        doc_.m_readOnly = c.readOnly;
        EXPECT_EQ(0, view.TypeAtCarets(c.c, false));
        EXPECT_EQ(L"abc", Loaded(view));
        EXPECT_FALSE(view.IsPaneModified(0));
        doc_.m_readOnly = false;
        doc_.UndoOrRedo(&view, true);  // nothing to undo
        EXPECT_EQ("abc", WrittenBack(view));
    }
}

TEST_F(Typing, TypingOverASelectionReplacesItInOneStep)
{
    TypeView& view = Open("hello world");
    view.SetSelection(0, 5, true, true, false, false, false);
    EXPECT_EQ(1, view.TypeAtCarets('J', false));
    EXPECT_EQ("J world", WrittenBack(view));
    doc_.UndoOrRedo(&view, true);
    view.WriteBackPane(0);
    EXPECT_EQ("hello world", File());
}

TEST_F(Typing, EachCaretsSelectionIsReplaced)
{
    TypeView& view = Open("one two three");
    PlaceCaret(view, 0, 0, 3);
    PlaceCaret(view, 1, 8, 13);
    view.SyncCaretListForPane(0);
    view.TypeAtCarets('#', false);
    EXPECT_EQ("# two #", WrittenBack(view));
}

TEST_F(Typing, GroupedUndoTakesBackOneWordAtATime)
{
    TypeView& view = Open("\n");
    zvConfig::Get()->m_GroupedUndo = true;
    view.SetSelection(0, 0, true, true, false, false, false);
    TypeText(view, L"ab cd");
    EXPECT_EQ("ab cd\n", WrittenBack(view));
    doc_.UndoOrRedo(&view, true);
    view.WriteBackPane(0);
    EXPECT_EQ("ab \n", File());
    doc_.UndoOrRedo(&view, true);
    view.WriteBackPane(0);
    EXPECT_EQ("\n", File());
}

TEST_F(Typing, OtherPaneOfTheDocumentFollowsTheTypedCharacter)
{
    TypeView& first = Open("abc\ndef\n");
    TypeView& second = AddView();
    first.SetSelection(5, 5, true, true, false, false, false);
    first.TypeAtCarets('Z', false);
    EXPECT_EQ(L"abc\ndZef\n", Loaded(second));
    EXPECT_FALSE(second.IsPaneModified(0));  // the character reaches the file from the first pane
    EXPECT_TRUE(first.WriteBackPane(0));
    EXPECT_EQ("abc\ndZef\n", File());
    EXPECT_EQ(9, second.GetDocumentLengthForPane(0));
    EXPECT_EQ(L"abc\ndZef\n", Loaded(second));
    EXPECT_EQ(6, second.CharIndexToOffsetForPane(0, 6));
}

TEST_F(Typing, InsertTextTypesOneCharacterAndReplacesWithALongerText)
{
    TypeView& view = Open("0123");
    view.SetSelection(2, 2, true, true, false, false, false);
    EXPECT_EQ(1, view.InsertText(L"x", 1));
    view.WriteBackPane(0);
    EXPECT_EQ("01x23", File());
    view.SetSelection(0, 1, true, true, false, false, false);
    EXPECT_NE(0, view.InsertText(L"abc", 3));
    view.WriteBackPane(0);
    EXPECT_EQ("abc1x23", File());
}

TEST_F(Typing, PasteAtCaretsSplitsLinesWhenTheyMatchTheCarets)
{
    struct Case {
        const char* name;
        std::wstring text;
        bool split;
        const char* file;
    };
    const Case cases[] = {
        {"two lines at two carets", L"A\nB\n", true, "Ax yB\n"},
        {"without the last terminator: whole text to both", L"A\nB", true, "A\nBx yA\nB\n"},
        {"no split asked", L"A\nB\n", false, "A\nB\nx yA\nB\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        views_.clear();
        TypeView& view = Open("x y\n");
        PlaceCaret(view, 0, 0, 0);
        PlaceCaret(view, 1, 3, 3);
        view.SyncCaretListForPane(0);
        EXPECT_EQ(-1, view.InsertTextAtCarets(c.text.data(), int64_t(c.text.size()), false, c.split));
        EXPECT_EQ(c.file, File());  // through the working file at once
        // The pane shows the file and is not left modified.
        EXPECT_FALSE(view.IsPaneModified(0));
        EXPECT_EQ(std::string(c.file), std::string(wxString(Loaded(view)).utf8_str().data()));
        doc_.UndoOrRedo(&view, true);
        view.WriteBackPane(0);
        EXPECT_EQ("x y\n", File());
    }
}

TEST_F(Typing, PasteAtCaretsReplacesSelectionsAndPutsCaretsAfterThePieces)
{
    TypeView& view = Open("aa bb cc");
    PlaceCaret(view, 0, 0, 2);
    PlaceCaret(view, 1, 6, 8);
    view.SyncCaretListForPane(0);
    const std::wstring text = L"\u00E9\u00E9\u00E9";  // two bytes each
    view.InsertTextAtCarets(text.data(), int64_t(text.size()), false, false);
    EXPECT_EQ(zvtest::Encode(U"\u00E9\u00E9\u00E9 bb \u00E9\u00E9\u00E9", 4), File());
    const viewData& d = view.GetPaneData(0);
    ASSERT_EQ(2u, d.carets.size());
    EXPECT_EQ(6, d.carets[0].caretPos);
    EXPECT_EQ(16, d.carets[1].caretPos);
}

TEST_F(Typing, FailedWriteOfAPasteLeavesFileAndHistoryAsTheyWere)
{
    TypeView& view = Open("x y\n", 4, wxFile::read);  // the working file refuses writes
    PlaceCaret(view, 0, 0, 0);
    PlaceCaret(view, 1, 3, 3);
    view.SyncCaretListForPane(0);
    view.InsertTextAtCarets(L"QQ", 2, false, false);
    EXPECT_EQ("x y\n", File());
    EXPECT_FALSE(asker_.messages.empty());
    // No undo entry of the failed write stays behind.
    EXPECT_EQ(-1, doc_.Undo(&view));
    EXPECT_EQ("x y\n", File());
    EXPECT_EQ(L"x y\n", Loaded(view));
}

TEST_F(Typing, SplitIntoCaretPiecesNeedsExactlyOneTerminatedPieceACaret)
{
    const std::vector<wchar_t> crlf{L'\r', L'\n'};
    struct Case {
        const wchar_t* text;
        size_t n;
        bool ok;
    };
    const Case cases[] = {
        {L"a\r\nb\r\n", 2, true},
        {L"a\r\nb", 2, false},
        {L"a\r\n\r\n", 2, false},  // an empty piece
        {L"a\r\nb\r\nc\r\n", 2, false},
        {L"a\nb\n", 2, false},  // other terminator
    };
    for (const Case& c : cases) {
        std::vector<std::vector<wchar_t>> pieces;
        EXPECT_EQ(c.ok, zvView::SplitIntoCaretPieces(c.text, int64_t(wcslen(c.text)), crlf, c.n, pieces))
            << wxString(c.text).utf8_str().data();
    }
}

} // namespace
