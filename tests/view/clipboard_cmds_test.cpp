// The clipboard commands against the real GTK clipboard of the test's own
// display, read back and served by xclip: Copy, Cut, Paste and Paste and
// Copy with one caret and with three, the append forms, "Copy No Select",
// a cut that reaches beyond the pane's loaded text, and undo of each.
#include <gtest/gtest.h>

#include "Generated/zvConfig.h"
#include "ViewTestKit.h"
#include "XclipKit.h"
#include "zvDoc.h"
#include "zvTextCtrl.h"
#include "zvView.h"

namespace {

using zvtest::XclipRead;

class ClipCmdView : public zvtest::TestView {};

class ClipboardCommands : public zvtest::ViewTest<ClipCmdView> {
protected:
    void TearDown() override
    {
        zvConfig::Get()->m_CopyNoSelect = false;
        ViewTest::TearDown();
    }
    ClipCmdView& Open(const std::string& bytes)
    {
        WriteAndOpen(bytes);
        return AddShownView("clipboard commands");
    }
    static std::wstring Loaded(zvView& view)
    {
        std::vector<wchar_t> text;
        const int64_t n = view.GetLoadedTextForPane(0, text);
        return std::wstring(text.begin(), text.begin() + std::max<int64_t>(0, n));
    }
    std::string WrittenBack(zvView& view)
    {
        EXPECT_TRUE(view.WriteBackPane(0));
        return zvtest::ReadFile(path_);
    }
    // Text that xclip serves on the clipboard, seen by the view.
    static void Serve(zvtest::XclipRun& server, zvView& view, const std::string& utf8)
    {
        ASSERT_TRUE(server.Start({"-quiet", "-selection", "clipboard", "-i"}, utf8));
        ASSERT_TRUE(zvtest::WaitForXclipOwner("clipboard", utf8));
        const wxString wanted = wxString::FromUTF8(utf8);
        ASSERT_TRUE(zvtest::PumpUntil([&] {
            wxString s;
            view.GetClipboardString(s);
            return s == wanted;
        }));
    }
    // Carets (character indices) with selections; the first is the main one.
    static void Carets(zvView& view, const std::vector<std::pair<int64_t, int64_t>>& ranges)
    {
        zvTextCtrl* ctrl = view.GetTextCtrl(0);
        for (size_t k = 0; k < ranges.size(); ++k) {
            while (ctrl->CaretCount() <= int64_t(k))
                ctrl->AddCaret();
            ctrl->SetCaretSelection(ranges[k].first, ranges[k].second, int64_t(k), true, true, false);
        }
        view.SyncCaretListForPane(0);
    }
};

TEST_F(ClipboardCommands, CopyAndCopyAppendOfOneSelection)
{
    ClipCmdView& view = Open("alpha beta gamma\n");
    view.SetSelectionForPane(0, 6, 10);
    ASSERT_TRUE(view.Copy(false));
    EXPECT_EQ("beta", XclipRead("clipboard"));
    view.SetSelectionForPane(0, 10, 16);
    ASSERT_TRUE(view.Copy(true));
    EXPECT_EQ("beta gamma", XclipRead("clipboard"));
}

TEST_F(ClipboardCommands, CopyWithoutSelectionTakesTheLineOnlyWithCopyNoSelect)
{
    ClipCmdView& view = Open("one\ntwo\nthree\n");
    view.SetSelectionForPane(0, 0, 3);
    ASSERT_TRUE(view.Copy(false));
    view.SetSelectionForPane(0, 5, 5);
    EXPECT_FALSE(view.Copy(false));
    EXPECT_EQ("one", XclipRead("clipboard"));

    zvConfig::Get()->m_CopyNoSelect = true;
    ASSERT_TRUE(view.Copy(false));
    EXPECT_EQ("two\n", XclipRead("clipboard"));
    // The caret stays where it was, without a selection.
    EXPECT_EQ(5, view.GetPaneData(0).caretPos);
    EXPECT_FALSE(view.HasSelection(0));
}

TEST_F(ClipboardCommands, CutWithCopyNoSelectRemovesTheWholeLineAndUndoBringsItBack)
{
    zvConfig::Get()->m_CopyNoSelect = true;
    ClipCmdView& view = Open("one\ntwo\nthree\n");
    view.SetSelectionForPane(0, 5, 5);
    ASSERT_TRUE(view.Cut(false));
    EXPECT_EQ(L"one\nthree\n", Loaded(view));
    EXPECT_EQ("two\n", XclipRead("clipboard"));
    doc_.UndoOrRedo(&view, true);
    EXPECT_EQ(L"one\ntwo\nthree\n", Loaded(view));
}

TEST_F(ClipboardCommands, CutPasteAndOneUndoEach)
{
    ClipCmdView& view = Open("abc def ghi\n");
    view.SetSelectionForPane(0, 4, 8);
    ASSERT_TRUE(view.Cut(false));
    EXPECT_EQ(L"abc ghi\n", Loaded(view));
    EXPECT_EQ("def ", XclipRead("clipboard"));
    view.SetSelectionForPane(0, 0, 0);
    ASSERT_TRUE(view.Paste());
    EXPECT_EQ(L"def abc ghi\n", Loaded(view));
    EXPECT_EQ(4, view.GetPaneData(0).caretPos);
    EXPECT_EQ("def abc ghi\n", WrittenBack(view));
    doc_.UndoOrRedo(&view, true);
    EXPECT_EQ(L"abc ghi\n", Loaded(view));
    doc_.UndoOrRedo(&view, true);
    EXPECT_EQ(L"abc def ghi\n", Loaded(view));
}

TEST_F(ClipboardCommands, PasteAndCopyExchangesTheSelectionAndTheClipboard)
{
    ClipCmdView& view = Open("left right\n");
    zvtest::XclipRun server;
    Serve(server, view, "NEW");
    view.SetSelectionForPane(0, 0, 4);
    ASSERT_TRUE(view.PasteClipboard(true));
    server.Stop();
    EXPECT_EQ(L"NEW right\n", Loaded(view));
    EXPECT_EQ("left", XclipRead("clipboard"));
}

TEST_F(ClipboardCommands, PasteConvertsLineTerminatorsToTheDocuments)
{
    ClipCmdView& view = Open("x\r\n");
    doc_.m_lineTerminator = 0;
    zvtest::XclipRun server;
    Serve(server, view, "a\nb");
    view.SetSelectionForPane(0, 1, 1);
    ASSERT_TRUE(view.Paste());
    server.Stop();
    EXPECT_EQ(L"xa\r\nb\r\n", Loaded(view));
}

TEST_F(ClipboardCommands, ThreeCaretsCopyTheirSelectionsEachEndedByATerminator)
{
    ClipCmdView& view = Open("aa bb cc\n");
    Carets(view, {{0, 2}, {3, 5}, {6, 8}});
    ASSERT_TRUE(view.Copy(false));
    EXPECT_EQ("aa\nbb\ncc\n", XclipRead("clipboard"));
    // Appending ends the old text with a terminator first.
    view.CopyTextToClipboard(L"old", 3, false);
    Carets(view, {{0, 2}, {3, 5}, {6, 8}});
    ASSERT_TRUE(view.Copy(true));
    EXPECT_EQ("old\naa\nbb\ncc\n", XclipRead("clipboard"));
}

TEST_F(ClipboardCommands, ThreeCaretsCutAndPasteAreOneUndoStepEach)
{
    ClipCmdView& view = Open("aa bb cc\n");
    Carets(view, {{0, 2}, {3, 5}, {6, 8}});
    ASSERT_TRUE(view.Cut(false));
    EXPECT_EQ(L"  \n", Loaded(view));
    EXPECT_EQ("aa\nbb\ncc\n", XclipRead("clipboard"));
    doc_.UndoOrRedo(&view, true);
    EXPECT_EQ(L"aa bb cc\n", Loaded(view));

    zvtest::XclipRun server;
    Serve(server, view, "X");
    Carets(view, {{0, 0}, {3, 3}, {6, 6}});
    ASSERT_TRUE(view.Paste());
    server.Stop();
    EXPECT_EQ(L"Xaa Xbb Xcc\n", Loaded(view));
    EXPECT_EQ("Xaa Xbb Xcc\n", WrittenBack(view));
    doc_.UndoOrRedo(&view, true);
    EXPECT_EQ(L"aa bb cc\n", Loaded(view));
}

TEST_F(ClipboardCommands, PasteAndCopyAtThreeCaretsExchangesTheirSelectionsWithTheClipboard)
{
    ClipCmdView& view = Open("aa bb cc\n");
    zvtest::XclipRun server;
    Serve(server, view, "Z");
    Carets(view, {{0, 2}, {3, 5}, {6, 8}});
    ASSERT_TRUE(view.PasteClipboard(true));
    server.Stop();
    EXPECT_EQ(L"Z Z Z\n", Loaded(view));
    EXPECT_EQ("aa\nbb\ncc\n", XclipRead("clipboard"));
    doc_.UndoOrRedo(&view, true);
    EXPECT_EQ(L"aa bb cc\n", Loaded(view));
}

TEST_F(ClipboardCommands, TwoCaretsOnOneLineWithCopyNoSelectCopyThatLineOnce)
{
    zvConfig::Get()->m_CopyNoSelect = true;
    ClipCmdView& view = Open("one\ntwo\nthree\n");
    Carets(view, {{5, 5}, {6, 6}, {9, 9}});
    ASSERT_TRUE(view.Copy(false));
    EXPECT_EQ("two\nthree\n", XclipRead("clipboard"));
    // The cut takes both lines and leaves one caret on each place.
    Carets(view, {{5, 5}, {6, 6}, {9, 9}});
    ASSERT_TRUE(view.Cut(false));
    EXPECT_EQ(L"one\n", Loaded(view));
    doc_.UndoOrRedo(&view, true);
    EXPECT_EQ(L"one\ntwo\nthree\n", Loaded(view));
}

TEST_F(ClipboardCommands, CutBeyondTheLoadedTextGoesThroughTheFileAndUndoRestoresIt)
{
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "line " + std::to_string(i) + "\n";
    ClipCmdView& view = Open(text);
    ASSERT_TRUE(view.LoadSegmentForPane(0, 0, 2000));
    ASSERT_LT(view.GetSegmentEndForPane(0), int64_t(text.size()));
    const int64_t from = 7;  // "line 1\n" ends at 7
    const int64_t to = int64_t(text.size()) - 11;
    view.SetSelectionForPane(0, from, to);
    ASSERT_TRUE(view.Cut(false));
    EXPECT_EQ(text.substr(0, size_t(from)) + text.substr(size_t(to)), WrittenBack(view));
    const std::string cut = XclipRead("clipboard");
    EXPECT_EQ(text.substr(size_t(from), size_t(to - from)), cut);
    EXPECT_EQ(from, view.GetPaneData(0).caretPos);
    doc_.UndoOrRedo(&view, true);
    EXPECT_EQ(text, WrittenBack(view));
}

TEST_F(ClipboardCommands, ReadOnlyDocumentsRefuseCutAndPaste)
{
    ClipCmdView& view = Open("abc\n");
    doc_.m_readOnly = true;
    view.SetSelectionForPane(0, 0, 3);
    EXPECT_FALSE(view.Cut(false));
    EXPECT_FALSE(view.PasteString("x"));
    EXPECT_EQ(L"abc\n", Loaded(view));
    // Copy still works.
    EXPECT_TRUE(view.Copy(false));
    EXPECT_EQ("abc", XclipRead("clipboard"));
    doc_.m_readOnly = false;
}

} // namespace

namespace {

TEST_F(ClipboardCommands, ALargePasteAtThreeCaretsStreamsThroughTheFileAsOneUndoStep)
{
    ClipCmdView& view = Open("aa bb cc\nrest\n");
    // Three carets times this text pass the size that is spliced in memory.
    std::wstring big(1500000, L'x');
    big += L"END";
    ASSERT_TRUE(view.CopyTextToClipboard(big.data(), int64_t(big.size()), false));
    Carets(view, {{0, 0}, {3, 5}, {8, 8}});
    ASSERT_TRUE(view.Paste());
    const std::string piece(big.begin(), big.end());
    const std::string expected = piece + "aa " + piece + " cc" + piece + "\nrest\n";
    EXPECT_EQ(expected, WrittenBack(view));
    // The main caret stands after its text (the others, now beyond the
    // loaded text, are not kept by the pane).
    EXPECT_EQ(int64_t(piece.size()), view.GetPaneData(0).caretPos);
    doc_.UndoOrRedo(&view, true);
    EXPECT_EQ("aa bb cc\nrest\n", WrittenBack(view));
}

} // namespace
