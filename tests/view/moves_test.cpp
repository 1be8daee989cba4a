// Caret movement and selection commands of a view over a real working file
// with a real pane control: a table of moves and selections, selections
// that reach beyond the loaded text, paragraphs, the word at the caret,
// the selection-extension mode, and positions across reloads.
#include <gtest/gtest.h>

#include <wx/app.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "Generated/zvConfig.h"
#include "TestEnv.h"
#include "ViewTestKit.h"
#include "commands/zvCommandIds.h"
#include "common/Process.h"
#include "zvDoc.h"
#include "zvTextCtrl.h"
#include "zvView.h"
#include "zvViewWordRules.h"

namespace {

constexpr int kModShift = 2;

// Turns the event loop (so that this process answers selection requests)
// until pred() holds; false after ten seconds.
bool Pump(const std::function<bool()>& pred)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        wxTheApp->Yield(true);
        if (pred())
            return true;
        wxMilliSleep(2);
    }
    return pred();
}

// What xclip reads from the primary selection, served by this process.
std::string ReadPrimarySelection()
{
    std::mutex lock;
    std::atomic<bool> ended{false};
    std::string out;
    qrl_util::ProcessOptions options;
    const long pid = qrl_util::StartProcess({"xclip", "-o", "-selection", "primary"}, options,
                                            [&](const qrl_util::ProcessResult& r) {
                                                std::lock_guard<std::mutex> guard(lock);
                                                out = r.out;
                                                ended = true;
                                            });
    if (pid == 0)
        return "(no xclip)";
    while (!Pump([&] { return ended.load(); }))
        ::kill(pid_t(pid), SIGKILL);
    std::lock_guard<std::mutex> guard(lock);
    return out;
}

class MoveView : public zvtest::TestView {
public:
    using zvView::m_incSearchActive;
    using zvView::m_incSearchHeld;
    bool Send(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        return ProcessEvent(event);
    }
};

class Moves : public zvtest::ViewTest<MoveView> {
protected:
    // A shown view over the bytes with the whole file loaded.
    MoveView& Open(const std::string& bytes, int32_t terminator = 1)
    {
        views_.clear();
        WriteAndOpen(bytes, 4, wxFile::read_write, terminator);
        MoveView& view = AddShownView("moves test");
        EXPECT_TRUE(view.ReadPaneSegment(0, 0, int64_t(bytes.size())));
        return view;
    }
    // The main caret on [from, to) of the document (caret at to).
    static void Select(zvView& view, int64_t from, int64_t to)
    {
        view.SetSelectionForPane(0, from, to, true, true);
    }
    static std::string Selected(zvView& view)
    {
        const viewData& d = view.GetPaneData(0);
        return std::to_string(d.selectionStart) + "-" + std::to_string(d.selectionEnd) + "@" +
               std::to_string(d.caretPos);
    }
};

TEST_F(Moves, CommandsMoveAndSelectAsATableSays)
{
    // Three lines; offsets: "alpha beta" 0..10, '\n' 10, "  gamma_1 x" 11..22,
    // '\n' 22, "last" 23..27.
    const std::string text = "alpha beta\n  gamma_1 x\nlast";
    struct Case {
        const char* name;
        int64_t from, to;  // the selection before (caret at to)
        std::function<bool(MoveView&)> run;
        const char* expected;  // start-end@caret
    };
    const Case cases[] = {
        {"right", 2, 2, [](MoveView& v) { return v.DoKeyAction(WXK_RIGHT, 0); }, "3-3@3"},
        {"left at a line start goes to the line before", 11, 11,
         [](MoveView& v) { return v.DoKeyAction(WXK_LEFT, 0); }, "10-10@10"},
        {"down", 0, 0, [](MoveView& v) { return v.DoKeyAction(WXK_DOWN, 0); }, "11-11@11"},
        {"up", 23, 23, [](MoveView& v) { return v.DoKeyAction(WXK_UP, 0); }, "11-11@11"},
        {"shift right selects", 2, 2, [](MoveView& v) { return v.DoKeyAction(WXK_RIGHT, kModShift); }, "2-3@3"},
        {"shift down selects a line on", 0, 0, [](MoveView& v) { return v.DoKeyAction(WXK_DOWN, kModShift); },
         "0-11@11"},
        {"left collapses a selection at its start", 2, 6, [](MoveView& v) { return v.DoKeyAction(WXK_LEFT, 0); },
         "2-2@2"},
        {"next line command", 0, 0, [](MoveView& v) { return v.NextLine(false); }, "11-11@11"},
        {"select all leaves the caret at the start", 5, 5, [](MoveView& v) { return v.SelectAll(); }, "0-27@0"},
        {"document end", 5, 5, [](MoveView& v) { return v.MoveToBottom(false); }, "27-27@27"},
        {"document end selecting", 5, 5, [](MoveView& v) { return v.MoveToBottom(true); }, "5-27@27"},
        {"document start selecting", 14, 14, [](MoveView& v) { return v.MoveToTop(true); }, "0-14@0"},
        {"line end", 12, 12, [](MoveView& v) { return v.MoveToLineEnd(false); }, "22-22@22"},
        {"smart home goes to the first non-blank", 18, 18, [](MoveView& v) { return v.MoveToLineStart(false); },
         "13-13@13"},
        {"smart home from there to the line start", 13, 13, [](MoveView& v) { return v.MoveToLineStart(false); },
         "11-11@11"},
        {"line start selecting", 18, 18, [](MoveView& v) { return v.MoveToLineStart(true); }, "13-18@13"},
        {"word right", 0, 0, [](MoveView& v) { return v.MoveWordRight(false); }, "6-6@6"},
        {"word left", 9, 9, [](MoveView& v) { return v.MoveWordLeft(false); }, "6-6@6"},
        {"select line takes its terminator", 15, 15, [](MoveView& v) { return v.SelectLine(); }, "11-23@23"},
        {"select word by the built-in rule", 15, 15, [](MoveView& v) { return v.Send(ID_SELECT_WORD); },
         "13-20@20"},
        {"escape collapses at the caret", 2, 6, [](MoveView& v) { return v.OnEscape(); }, "6-6@6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoveView& view = Open(text);
        Select(view, c.from, c.to);
        EXPECT_TRUE(c.run(view));
        EXPECT_EQ(c.expected, Selected(view));
        // The control shows what the view records.
        int64_t a = -1, b = -1;
        view.GetTextCtrl(0)->GetCaretSelection(a, b, 0, true);
        const viewData& d = view.GetPaneData(0);
        EXPECT_EQ(view.OffsetToCharIndexForPane(0, d.selectionStart), std::min(a, b));
        EXPECT_EQ(view.OffsetToCharIndexForPane(0, d.selectionEnd), std::max(a, b));
        // Moves change no text.
        view.WriteBackPane(0);
        EXPECT_EQ(text, zvtest::ReadFile(path_));
    }
}

TEST_F(Moves, SelectionsBeyondTheLoadedTextCollapseWhereTheKeySays)
{
    // 400 lines of 10 bytes; only lines 100 to 199 are loaded.
    std::string text;
    for (int i = 0; i < 400; ++i) {
        char line[16];
        std::snprintf(line, sizeof line, "line %04d\n", i);
        text += line;
    }
    struct Case {
        const char* name;
        int key;
        bool offSelection;
        int64_t from, to;  // caret at to
        int64_t caret;     // expected, no selection
    };
    const Case cases[] = {
        {"left goes to the start outside", WXK_LEFT, false, 500, 2500, 500},
        {"left with the cursor off the selection stays at the caret", WXK_LEFT, true, 500, 2500, 2500},
        {"right goes to the end outside and no further", WXK_RIGHT, false, 1503, 2500, 2500},
        {"down collapses at the end and moves a line on", WXK_DOWN, false, 1503, 2504, 2514},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoveView& view = Open(text);
        zvConfig::Get()->m_CursorOffSelection = c.offSelection;
        ASSERT_TRUE(view.ReadPaneSegment(0, 1000, 2000));
        Select(view, c.from, c.to);
        ASSERT_TRUE(view.HasSelection(0));
        EXPECT_TRUE(view.DoKeyAction(c.key, 0));
        const viewData& d = view.GetPaneData(0);
        EXPECT_EQ(c.caret, d.caretPos);
        EXPECT_EQ(d.selectionStart, d.selectionEnd);
        // The caret's text is loaded now.
        EXPECT_TRUE(view.IsOffsetInLoadedTextForPane(0, d.caretPos));
        zvConfig::Get()->m_CursorOffSelection = false;
    }
}

TEST_F(Moves, ParagraphsAreFoundByTheirEmptyLines)
{
    // Offsets: "one\ntwo\n" 0..8, "\n" 8, "  three\n" 9..17, "\n" 17, "four" 18..22.
    const std::string text = "one\ntwo\n\n  three\n\nfour";
    struct Case {
        const char* name;
        int64_t caret;
        bool forward;
        int64_t expected;
    };
    const Case cases[] = {
        {"next from the first", 1, true, 11},
        {"next from the second", 12, true, 18},
        {"next in the last stays", 19, true, 19},
        {"previous from inside goes to its head", 14, false, 11},
        {"previous right after the leading blanks skips its own", 11, false, 0},
        {"previous in the first goes to the text start", 2, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoveView& view = Open(text);
        Select(view, c.caret, c.caret);
        EXPECT_TRUE(view.MoveParagraph(c.forward));
        EXPECT_EQ(c.expected, view.GetPaneData(0).caretPos);
        EXPECT_FALSE(view.HasSelection(0));
    }
}

TEST_F(Moves, ParagraphsFollowTheDocumentsLineTerminator)
{
    // The same paragraphs with CR LF (0) and CR (2) terminators.
    const struct {
        int32_t terminator;
        const char* text;
        int64_t second;  // the first character of "two"
    } cases[] = {
        {0, "one\r\n\r\ntwo\r\n", 7},
        {2, "one\r\rtwo\r", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.terminator);
        MoveView& view = Open(c.text, c.terminator);
        Select(view, 1, 1);
        EXPECT_TRUE(view.MoveParagraph(true));
        EXPECT_EQ(c.second, view.GetPaneData(0).caretPos);
        EXPECT_TRUE(view.MoveParagraph(false));
        EXPECT_EQ(0, view.GetPaneData(0).caretPos);
    }
}

TEST_F(Moves, PreviousParagraphInTheFirstStopsAfterTheByteOrderMark)
{
    MoveView& view = Open("\xEF\xBB\xBFone\ntwo\n");
    doc_.m_bomSize = 3;
    Select(view, 6, 6);
    EXPECT_TRUE(view.MoveParagraph(false));
    EXPECT_EQ(3, view.GetPaneData(0).caretPos);
}

TEST_F(Moves, TheWordAtTheCaretFollowsItsRule)
{
    struct Case {
        const char* name;
        const char* text;
        int64_t caret;
        bool delimiters, tags, blanks;
        const wchar_t* word;
    };
    const Case cases[] = {
        {"built-in rule stops at a full stop", "ab.cd x", 1, false, false, false, L"ab"},
        {"delimiters take letter, stop, letter as one", "ab.cd x", 1, true, false, false, L"ab.cd"},
        {"tag characters only with the tag flag", "x </ y", 3, false, false, false, L""},
        {"tag characters with the tag flag", "x </ y", 3, false, true, false, L"</"},
        {"blanks when asked", "a   b", 2, false, false, true, L"   "},
        {"no blanks unless asked", "a   b", 2, false, false, false, L""},
        {"characters above 127 belong to words", "caf\xC3\xA9s!", 2, false, false, false, L"caf\u00e9s"},
        {"the word ends at the line", "ab\ncd", 2, false, false, false, L"ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoveView& view = Open(c.text);
        view.GetTextCtrl(0)->SetCaretSelection(c.caret, c.caret, 0, true, true, false);
        view.UpdateCaretStatusForPane(0);
        std::vector<wchar_t> out;
        const int64_t n = view.GetWordAtCaret(out, true, c.delimiters, c.tags, c.blanks, false, 1);
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(0, out.back());
        EXPECT_EQ(std::wstring(c.word), std::wstring(out.data(), size_t(n)));
        // Selected when found.
        EXPECT_EQ(n > 0, view.HasSelection(0));
    }
}

TEST(WordRules, DelimiterSettingsAreHexOfUtf8)
{
    const struct {
        const char* hex;
        const wchar_t* chars;
    } cases[] = {
        {"205c222c7b7d3c3e", L" \\\",{}<>"},
        {" 2e2d ", L".-"},
        {"c3a9", L"\u00e9"},
        {"2", L""},      // odd: no pairs
        {"zz41", L""},   // no hex digits
        {"ff", L""},     // no UTF-8
        {"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::wstring(c.chars), zvwordrules::DelimitersFromHex(c.hex)) << c.hex;
}

TEST_F(Moves, ShiftKeepsExtendingUntilAMoveWithoutIt)
{
    MoveView& view = Open("abc\ndef\nghi\n");
    Select(view, 1, 1);
    zvTextCtrl* ctrl = view.GetTextCtrl(0);
    // Shift alone switches the mode on; Shift+Down extends.
    EXPECT_TRUE(view.DoKeyAction(WXK_SHIFT, kModShift));
    EXPECT_TRUE(ctrl->m_selectExtend);
    EXPECT_TRUE(view.DoKeyAction(WXK_DOWN, kModShift));
    EXPECT_EQ("1-5@5", Selected(view));
    // Released: the mode stays until the next move without Shift, which
    // ends it and moves from the caret.
    EXPECT_TRUE(ctrl->m_selectExtend);
    EXPECT_TRUE(view.DoKeyAction(WXK_DOWN, 0));
    EXPECT_FALSE(ctrl->m_selectExtend);
    EXPECT_FALSE(view.HasSelection(0));
    EXPECT_EQ(9, view.GetPaneData(0).caretPos);
}

TEST_F(Moves, AutomatedInputHoldsTheModeAgainstTheShiftKey)
{
    MoveView& view = Open("abc\n");
    zvTextCtrl* ctrl = view.GetTextCtrl(0);
    ctrl->m_selectExtend = true;
    EXPECT_TRUE(view.BeginAutomatedInput());
    EXPECT_FALSE(ctrl->m_selectExtend);
    EXPECT_TRUE(ctrl->m_selectModeSticky);
    EXPECT_TRUE(view.SetSelectMode(true, false));
    EXPECT_TRUE(view.EndAutomatedInput());
    EXPECT_FALSE(ctrl->m_selectExtend);
    EXPECT_FALSE(ctrl->m_selectModeSticky);
}

TEST_F(Moves, ScrollCommandsAnswerOnlyTheirIds)
{
    MoveView& view = Open("a\nb\nc\n");
    for (int id : {int(ID_SCROLL_UP_LINE), int(ID_SCROLL_DOWN_LINE), int(ID_SCROLL_TOP_OF_FILE),
                   int(ID_SCROLL_END_OF_FILE), int(ID_SCROLL_UP_PAGE), int(ID_SCROLL_DOWN_PAGE)})
        EXPECT_TRUE(view.Scroll(id)) << id;
    EXPECT_FALSE(view.Scroll(ID_SELECT_WORD));

    // A line down moves the window by a line.
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "line " + std::to_string(1000 + i) + "\n";  // 10 bytes each
    MoveView& longer = Open(text);
    Select(longer, 0, 0);
    ASSERT_EQ(0, longer.GetFirstVisibleOffsetForPane(0));
    EXPECT_TRUE(longer.Scroll(ID_SCROLL_DOWN_LINE));
    EXPECT_EQ(10, longer.GetFirstVisibleOffsetForPane(0));
    EXPECT_TRUE(longer.Scroll(ID_SCROLL_UP_LINE));
    EXPECT_EQ(0, longer.GetFirstVisibleOffsetForPane(0));
}

TEST_F(Moves, DocumentEndsReachALargeFileThroughItsSegments)
{
    // Far more than a segment holds.
    std::string text;
    text.reserve(3u << 20);
    for (int i = 0; text.size() < (3u << 20); ++i)
        text += "row " + std::to_string(i) + " of the large file\n";
    text += "end";
    views_.clear();
    WriteAndOpen(text);
    MoveView& big = AddShownView("large");
    ASSERT_TRUE(big.LoadSegmentForPane(0, 0, 1000));
    ASSERT_FALSE(big.IsWholeFileLoadedForPane(0));
    const int64_t length = int64_t(text.size());

    EXPECT_TRUE(big.MoveToBottom(false));
    EXPECT_EQ(length, big.GetPaneData(0).caretPos);
    EXPECT_TRUE(big.IsOffsetInLoadedTextForPane(0, length));
    EXPECT_TRUE(big.MoveToTop(true));
    EXPECT_EQ(0, big.GetPaneData(0).caretPos);
    EXPECT_EQ(length, big.GetPaneData(0).selectionEnd);
    // Right collapses at the far end, outside the loaded text.
    EXPECT_TRUE(big.DoKeyAction(WXK_RIGHT, 0));
    EXPECT_EQ(length, big.GetPaneData(0).caretPos);
    EXPECT_FALSE(big.HasSelection(0));
    EXPECT_TRUE(big.SelectAll());
    EXPECT_EQ(0, big.GetPaneData(0).selectionStart);
    EXPECT_EQ(length, big.GetPaneData(0).selectionEnd);
    EXPECT_EQ(0, big.GetPaneData(0).caretPos);
}

TEST_F(Moves, EndEditFollowsTheSelectionShownState)
{
    MoveView& view = Open("alpha beta\n");
    viewData& d = view.GetPaneData(0);
    Select(view, 0, 0);
    view.EndEdit(0);
    EXPECT_EQ(0, d.selectionCommandState);
    Select(view, 0, 5);
    view.EndEdit(0);
    EXPECT_EQ(1, d.selectionCommandState);
    // Automatic column mode ends with the selection.
    d.columnMode = 1;
    d.columnModeState = 1;
    Select(view, 3, 3);
    view.EndEdit(0);
    EXPECT_EQ(0, d.selectionCommandState);
    EXPECT_EQ(0, d.columnMode);
}

TEST_F(Moves, TemplateFieldsStartAndTheFirstTabTakesThem)
{
    // A deferred template without fields: Tab removes the one character
    // the expansion left at its caret mark, as one undo step.
    MoveView& view = Open("ab^cd\n");
    zvTextCtrl* ctrl = view.GetTextCtrl(0);
    zvView::TemplateExpansion plain;
    plain.caretOffset = 2;
    plain.caretMark = true;
    EXPECT_TRUE(view.StartTemplateFields(0, 5, plain, true));
    EXPECT_EQ(2, ctrl->m_placeholders.mode);
    EXPECT_EQ(0, ctrl->CaretIndex(0));
    EXPECT_TRUE(view.NextTemplateField());
    EXPECT_EQ(0, ctrl->m_placeholders.mode);
    view.WriteBackPane(0);
    EXPECT_EQ("abcd\n", zvtest::ReadFile(path_));
    EXPECT_EQ(2, view.GetPaneData(0).caretPos);
    doc_.UndoOrRedo(&view, true);
    view.WriteBackPane(0);
    EXPECT_EQ("ab^cd\n", zvtest::ReadFile(path_));
    // Only a waiting template takes Tab.
    EXPECT_FALSE(view.NextTemplateField());

    // With fields: the first occurrence of the first field is selected.
    MoveView& second = Open("int name = value;\n");
    zvView::TemplateExpansion fields;
    fields.groups = {{{4, 4}}, {{11, 5}}};
    EXPECT_TRUE(second.StartTemplateFields(0, 17, fields, false));
    EXPECT_EQ(1, second.GetTextCtrl(0)->m_placeholders.mode);
    EXPECT_EQ("4-8@8", Selected(second));
}

TEST_F(Moves, ASelectionMadeByACommandGoesToThePrimarySelection)
{
    MoveView& view = Open("alpha beta gamma\n");
    Select(view, 8, 8);
    ASSERT_TRUE(view.Send(ID_SELECT_WORD));
    EXPECT_EQ("6-10@10", Selected(view));
    EXPECT_EQ("beta", ReadPrimarySelection());
    // Shift+End extends; the end of the extension mode copies it again.
    EXPECT_TRUE(view.DoKeyAction(WXK_RIGHT, kModShift));
    EXPECT_TRUE(view.SetSelectMode(false, true));
    EXPECT_EQ("beta ", ReadPrimarySelection());
}

TEST_F(Moves, ReloadKeepsThePaneAtItsLine)
{
    MoveView& view = Open("one\ntwo\n\tthree\nfour\n");
    Select(view, 10, 10);  // line 2, after the tab and "t"
    ASSERT_EQ(2, view.GetPaneData(0).currentLine);
    EXPECT_TRUE(view.ReloadPaneKeepingPosition(0, true, 0));
    EXPECT_EQ(10, view.GetPaneData(0).caretPos);
    // Not split: nothing to do for the other pane.
    EXPECT_FALSE(view.ReloadOtherPaneAfterRevert(true, 0));

    // Split: the other pane returns to its line and column; the first
    // stays the active one.
    view.Split();
    ASSERT_TRUE(view.CreatePaneControl(1));
    ASSERT_TRUE(view.ReadPaneSegment(1, 0, 21));
    view.SetActive(1);
    view.SetSelectionForPane(1, 16, 16, true, true);  // line 3, column 1
    view.UpdateCaretStatusForPane(1);
    view.SetActive(0);
    EXPECT_TRUE(view.ReloadOtherPaneAfterRevert(true, 0));
    EXPECT_EQ(0, view.GetActivePane());
    EXPECT_EQ(16, view.GetPaneData(1).caretPos);
    EXPECT_EQ(10, view.GetPaneData(0).caretPos);
}

} // namespace
