// The view's key dispatcher over a real working file and pane control:
// several carets, the editing keys as one undo step, swallowed keys, insert
// mode, keypad keys through the pane's key-down handling, input-method
// composition posted as the program's composition event, Highlight All and
// the search after a tag jump.
#include <gtest/gtest.h>

#include <wx/app.h>

#include <string>
#include <vector>

#include "Generated/zvConfig.h"
#include "TestEnv.h"
#include "ViewTestKit.h"
#include "commands/zvCommandIds.h"
#include "zvDoc.h"
#include "zvTextCtrl.h"
#include "zvTextIme.h"
#include "zvView.h"

namespace {

constexpr int kModShift = 2;
constexpr int kModControl = 1;

class KeyView : public zvtest::TestView {
public:
    using zvView::m_composing;
    using zvView::m_incSearchActive;
    using zvView::m_incSearchHeld;
    bool Send(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        return ProcessEvent(event);
    }
};

class Keys : public zvtest::ViewTest<KeyView> {
protected:
    KeyView& Open(const std::string& bytes)
    {
        views_.clear();
        WriteAndOpen(bytes);
        KeyView& view = AddShownView("keys test");
        EXPECT_TRUE(view.ReadPaneSegment(0, 0, int64_t(bytes.size())));
        return view;
    }
    // Carets at these character indices, the first the main one.
    static void PlaceCarets(zvView& view, const std::vector<int64_t>& at)
    {
        zvTextCtrl* ctrl = view.GetTextCtrl(0);
        for (size_t k = 0; k < at.size(); ++k) {
            while (ctrl->CaretCount() <= int64_t(k))
                ctrl->AddCaret();
            ctrl->SetCaretSelection(at[k], at[k], int64_t(k), true, true, false);
        }
        view.SyncCaretListForPane(0);
        view.UpdateCaretStatusForPane(0);
    }
    std::string Saved(zvView& view)
    {
        view.WriteBackPane(0);
        return zvtest::ReadFile(path_);
    }
    static std::wstring Loaded(zvView& view)
    {
        std::vector<wchar_t> text;
        view.GetLoadedTextForPane(0, text);
        return std::wstring(text.begin(), text.end());
    }
    // A key as the pane's key-down handling gets it.
    static void PressKey(zvView& view, int code, int modifiers = 0)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.m_shiftDown = (modifiers & kModShift) != 0;
        event.m_controlDown = (modifiers & kModControl) != 0;
        event.SetEventObject(view.GetTextCtrl(0));
        view.OnPaneKeyDown(event);
    }
};

TEST_F(Keys, PageKeysLeaveOneCaretWhileArrowsMoveEvery)
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "line " + std::to_string(1000 + i) + "\n";  // 10 bytes each
    KeyView& view = Open(text);
    zvTextCtrl* ctrl = view.GetTextCtrl(0);

    PlaceCarets(view, {0, 10, 20});
    EXPECT_TRUE(view.DoKeyAction(WXK_DOWN, 0));
    ASSERT_EQ(3, ctrl->CaretCount());
    EXPECT_EQ(10, ctrl->CaretIndex(0));
    EXPECT_EQ(20, ctrl->CaretIndex(1));
    EXPECT_EQ(30, ctrl->CaretIndex(2));

    PlaceCarets(view, {0, 10, 20});
    EXPECT_TRUE(view.DoKeyAction(WXK_PAGEDOWN, 0));
    EXPECT_EQ(1, ctrl->CaretCount());
    EXPECT_GT(ctrl->CaretIndex(0), 10);
    EXPECT_EQ(text, Saved(view));
}

TEST_F(Keys, BackspaceAtThreeCaretsIsOneUndoStep)
{
    KeyView& view = Open("abc\ndef\nghi\n");
    PlaceCarets(view, {2, 6, 10});
    EXPECT_TRUE(view.DoKeyAction(WXK_BACK, 0));
    EXPECT_EQ("ac\ndf\ngi\n", Saved(view));
    doc_.UndoOrRedo(&view, true);
    EXPECT_EQ("abc\ndef\nghi\n", Saved(view));
}

TEST_F(Keys, DeleteAtThreeCaretsIsOneUndoStep)
{
    KeyView& view = Open("abc\ndef\nghi\n");
    PlaceCarets(view, {0, 4, 8});
    EXPECT_TRUE(view.DoKeyAction(WXK_DELETE, 0));
    EXPECT_EQ("bc\nef\nhi\n", Saved(view));
    doc_.UndoOrRedo(&view, true);
    EXPECT_EQ("abc\ndef\nghi\n", Saved(view));
}

TEST_F(Keys, SwallowedKeysChangeNothing)
{
    KeyView& view = Open("abc\ndef\n");
    PlaceCarets(view, {5});
    std::vector<int> keys{WXK_HOME, WXK_END, WXK_PAUSE, WXK_NUMPAD_BEGIN};
    for (int f = WXK_F1; f <= WXK_F12; ++f)
        keys.push_back(f);
    for (int key : keys) {
        EXPECT_TRUE(view.DoKeyAction(key, 0)) << key;
        EXPECT_EQ(5, view.GetPaneData(0).caretPos) << key;
    }
    // Control+Insert too, and Control alone.
    EXPECT_TRUE(view.DoKeyAction(WXK_INSERT, kModControl));
    EXPECT_TRUE(view.DoKeyAction(WXK_CONTROL, kModControl));
    // Keys the dispatcher does not know go on to the control.
    EXPECT_FALSE(view.DoKeyAction('A', 0));
    EXPECT_EQ("abc\ndef\n", Saved(view));
}

TEST_F(Keys, InsertTogglesUnlessLocked)
{
    KeyView& view = Open("abc\n");
    zvConfig::Get()->m_LockInsertMode = false;
    const bool before = view.IsInsertMode();
    EXPECT_TRUE(view.DoKeyAction(WXK_INSERT, 0));
    EXPECT_NE(before, view.IsInsertMode());
    EXPECT_TRUE(view.DoKeyAction(WXK_INSERT, 0));
    EXPECT_EQ(before, view.IsInsertMode());

    zvConfig::Get()->m_LockInsertMode = true;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(view.DoKeyAction(WXK_INSERT, 0));
        EXPECT_TRUE(view.IsInsertMode());
    }
}

TEST_F(Keys, KeypadEnterAndDeleteActAsTheMainKeys)
{
    KeyView& view = Open("abcd\n");
    PlaceCarets(view, {2});
    PressKey(view, WXK_NUMPAD_DELETE);
    EXPECT_EQ("abd\n", Saved(view));
    PressKey(view, WXK_NUMPAD_ENTER);
    EXPECT_EQ("ab\nd\n", Saved(view));
    // Each is one undo step.
    doc_.UndoOrRedo(&view, true);
    EXPECT_EQ("abd\n", Saved(view));
    doc_.UndoOrRedo(&view, true);
    EXPECT_EQ("abcd\n", Saved(view));
}

TEST_F(Keys, EditingKeysDoNothingOnAReadOnlyDocument)
{
    KeyView& view = Open("abc\n");
    PlaceCarets(view, {1});
    doc_.m_readOnly = true;
    for (int key : {WXK_BACK, WXK_DELETE, WXK_RETURN, WXK_TAB})
        EXPECT_TRUE(view.DoKeyAction(key, 0)) << key;  // taken, not passed to the control
    doc_.m_readOnly = false;
    EXPECT_EQ(L"abc\n", Loaded(view));
}

TEST_F(Keys, ACompositionIsCommittedByTheNextKeyAsOneUndoStep)
{
    KeyView& view = Open("xy\n");
    PlaceCarets(view, {1});
    zvTextCtrl* ctrl = view.GetTextCtrl(0);
    // The input method shows what it composes.
    wxCommandEvent composing(TEXT_COMPOSITION_EVENT);
    composing.SetString(wxString::FromUTF8("\xE3\x81\x82\xE3\x81\x84"));
    composing.SetInt(1);
    composing.SetEventObject(ctrl);
    ctrl->GetEventHandler()->ProcessEvent(composing);
    EXPECT_TRUE(view.m_composing);
    EXPECT_EQ(std::wstring(L"x\u3042\u3044y\n"), Loaded(view));

    // A key commits it as typed text first, then acts.
    PressKey(view, WXK_RIGHT);
    EXPECT_FALSE(view.m_composing);
    EXPECT_TRUE(ctrl->m_composition.empty());
    EXPECT_EQ("x\xE3\x81\x82\xE3\x81\x84y\n", Saved(view));
    doc_.UndoOrRedo(&view, true);
    EXPECT_EQ("xy\n", Saved(view));
}

TEST_F(Keys, ACompositionReplacesTheSelectionAndIsRefusedWhenReadOnly)
{
    KeyView& view = Open("one two\n");
    zvTextCtrl* ctrl = view.GetTextCtrl(0);
    auto compose = [&](const wxString& text) {
        wxCommandEvent event(TEXT_COMPOSITION_EVENT);
        event.SetString(text);
        event.SetInt(text.empty() ? 0 : 1);
        event.SetEventObject(ctrl);
        ctrl->GetEventHandler()->ProcessEvent(event);
    };
    // Read-only: nothing is shown, nothing starts.
    doc_.m_readOnly = true;
    compose("x");
    EXPECT_FALSE(view.m_composing);
    EXPECT_EQ(L"one two\n", Loaded(view));
    doc_.m_readOnly = false;

    // Over a selection: the selection goes, the composed text is typed in
    // its place, and one undo brings the selection's text back.
    view.SetSelectionForPane(0, 4, 7, true, true);
    compose("ab");
    EXPECT_TRUE(view.m_composing);
    view.CommitComposition();
    EXPECT_FALSE(view.m_composing);
    EXPECT_EQ("one ab\n", Saved(view));
    doc_.UndoOrRedo(&view, true);
    EXPECT_EQ("one two\n", Saved(view));
}

TEST_F(Keys, HighlightAllMarksTheWordAtTheCaretOrTheSelection)
{
    KeyView& view = Open("foo bar foo\nFoo foo.\n");
    PlaceCarets(view, {9});  // inside the second "foo"
    EXPECT_TRUE(view.HighlightAll(false));
    const viewData& d = view.GetPaneData(0);
    // The word is matched by case: three of the four.
    ASSERT_EQ(3u, d.foundRanges.size());
    EXPECT_EQ(0, d.foundRanges[0].start);
    EXPECT_EQ(8, d.foundRanges[1].start);
    EXPECT_EQ(16, d.foundRanges[2].start);
    // The caret went to the word's start, with nothing selected.
    EXPECT_EQ(8, d.caretPos);
    EXPECT_FALSE(view.HasSelection(0));

    // A selection is the search text, by case as asked.
    view.SetSelectionForPane(0, 4, 7, true, true);
    EXPECT_TRUE(view.HighlightAll(true));
    EXPECT_EQ(1u, d.foundRanges.size());
    view.SetSelectionForPane(0, 0, 3, true, true);
    EXPECT_TRUE(view.HighlightAll(false));
    EXPECT_EQ(4u, d.foundRanges.size());

    // The command takes the marks away again.
    EXPECT_TRUE(view.Send(ID_HIGHLIGHT_ALL));
    EXPECT_TRUE(d.foundRanges.empty());
}

TEST_F(Keys, HighlightAllTakesASelectionOfUpTo9999Characters)
{
    // "w " and 9,998 letters: the first 9,999 characters are a search text,
    // the first 10,000 are not (then the word at the caret, "w", is).
    KeyView& view = Open("w " + std::string(9998, 'a') + " w\n");
    const viewData& d = view.GetPaneData(0);
    view.SetSelectionForPane(0, 0, 9999, true, true);
    EXPECT_TRUE(view.HighlightAll(false));
    ASSERT_EQ(1u, d.foundRanges.size());
    EXPECT_EQ(0, d.foundRanges[0].start);
    EXPECT_EQ(9999, d.foundRanges[0].end);

    view.UpdateFoundHighlightsForPane(0, true);
    view.SetSelectionForPane(0, 0, 10000, false, true);
    EXPECT_TRUE(view.HighlightAll(false));
    ASSERT_EQ(2u, d.foundRanges.size());
    EXPECT_EQ(0, d.foundRanges[0].start);
    EXPECT_EQ(1, d.foundRanges[0].end);
    EXPECT_EQ(10001, d.foundRanges[1].start);
}

TEST_F(Keys, HighlightAllOnWhiteSpaceDoesNothing)
{
    KeyView& view = Open("a    b\n");
    PlaceCarets(view, {3});
    EXPECT_FALSE(view.HighlightAll(false));
    EXPECT_TRUE(view.GetPaneData(0).foundRanges.empty());
    EXPECT_EQ(3, view.GetPaneData(0).caretPos);
}

TEST_F(Keys, TagSearchGoesToTheNextOccurrenceAndReleasesTheHold)
{
    KeyView& view = Open("int f();\nint g();\nvoid f() {}\n");
    PlaceCarets(view, {2});
    EXPECT_TRUE(view.FindTagPattern("f() {"));
    EXPECT_EQ(23, view.GetPaneData(0).caretPos);
    EXPECT_FALSE(view.HasSelection(0));
    EXPECT_EQ(0, view.m_incSearchHeld);
    // Nothing further: the caret stays.
    EXPECT_FALSE(view.FindTagPattern("missing"));
    EXPECT_EQ(23, view.GetPaneData(0).caretPos);
}

TEST_F(Keys, EscapeAndMovesEndAnIncrementalSearchUnlessHeld)
{
    KeyView& view = Open("abc def abc\n");
    PlaceCarets(view, {1});
    // Escape ends the search and does nothing else.
    view.SetSelectionForPane(0, 0, 3, true, true);
    view.m_incSearchActive = 1;
    EXPECT_TRUE(view.DoKeyAction(WXK_ESCAPE, 0));
    EXPECT_EQ(0, view.m_incSearchActive);
    EXPECT_TRUE(view.HasSelection(0));
    // The next Escape collapses the selection at the caret.
    EXPECT_TRUE(view.DoKeyAction(WXK_ESCAPE, 0));
    EXPECT_FALSE(view.HasSelection(0));
    EXPECT_EQ(3, view.GetPaneData(0).caretPos);

    // A held search outlives a move; after a tag search the hold is gone,
    // so that a move ends a search started meanwhile.
    view.m_incSearchActive = 1;
    view.m_incSearchHeld = 1;
    EXPECT_TRUE(view.DoKeyAction(WXK_RIGHT, 0));
    EXPECT_EQ(1, view.m_incSearchActive);
    view.m_incSearchHeld = 0;
    EXPECT_TRUE(view.FindTagPattern("abc"));
    EXPECT_EQ(0, view.m_incSearchHeld);
    view.m_incSearchActive = 1;
    EXPECT_TRUE(view.DoKeyAction(WXK_RIGHT, 0));
    EXPECT_EQ(0, view.m_incSearchActive);
}

TEST_F(Keys, ScriptKeysAreActionKeysOrTypedCharacters)
{
    KeyView& view = Open("ab\n");
    PlaceCarets(view, {1});
    EXPECT_TRUE(view.PlayKey(true, WXK_RIGHT, false, false, false));
    EXPECT_EQ(2, view.GetPaneData(0).caretPos);
    // Keypad keys as their main keys.
    EXPECT_TRUE(view.PlayKey(true, WXK_NUMPAD_LEFT, false, false, false));
    EXPECT_TRUE(view.PlayKey(true, WXK_NUMPAD_RIGHT, false, false, false));
    EXPECT_EQ(2, view.GetPaneData(0).caretPos);
    EXPECT_TRUE(view.PlayKey(false, 'Z', false, false, false));
    EXPECT_EQ("abZ\n", Saved(view));
    EXPECT_FALSE(view.PlayKey(false, 0x110000, false, false, false));
}

} // namespace
