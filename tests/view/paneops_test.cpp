// The view's pane operation layer and pane state accessors: defaults of a
// pane without a control, held updates, display settings handed to a real
// control, the caret-number rule, offsets moved after an edit, the
// selection test and the end-of-file test of scripts and macros.
#include <gtest/gtest.h>

#include <wx/app.h>

#include <memory>
#include <string>
#include <vector>

#include "Generated/zvConfig.h"
#include "ViewTestKit.h"
#include "TestEnv.h"
#include "zvDoc.h"
#include "zvDocAsker.h"
#include "zvTextCtrl.h"
#include "zvView.h"

namespace {

using RecordingAsker = zvtest::RecordingAsker;

class OpsView : public zvtest::TestView {
public:
    int64_t EofCaret() const { return m_eofCaret; }
};

class PaneOps : public zvtest::ViewTest<OpsView> {
protected:
    // A document on a file of the bytes and one view with pane 0.
    OpsView& Open(const std::string& bytes)
    {
        WriteAndOpen(bytes);
        return AddView("pane ops test");
    }
    // A second pane's control in the view's window.
    static zvTextCtrl* AddSecondPane(OpsView& view)
    {
        auto* ctrl = new zvTextCtrl();
        EXPECT_TRUE(ctrl->Create(&view, nullptr, view.GetFrame(), wxID_ANY, wxDefaultPosition, wxSize(200, 100),
                                 wxWANTS_CHARS | wxVSCROLL | wxHSCROLL));
        view.Split();
        view.GetPaneData(1).textCtrl = ctrl;
        return ctrl;
    }

};

// ---- a pane without a control ----

TEST_F(PaneOps, OperationsOnAPaneWithoutControlAnswerTheirDefaultsAndChangeNothing)
{
    zvView view;
    ASSERT_EQ(nullptr, view.GetActiveTextCtrl());
    std::vector<wchar_t> chars{L'q'};
    int64_t out = 77;
    uint32_t ch = 5;

    EXPECT_EQ(1, view.GetCaretCount());
    EXPECT_TRUE(view.IsSegmentAtFileEnd());
    EXPECT_EQ(-1, view.GetCaretIndex(0));
    EXPECT_EQ(-1, view.ScanIndentMarkers(0));
    int64_t position = 3;
    EXPECT_EQ(-1, view.GetKeywordSpelling(0, position, nullptr, 0, false));
    EXPECT_TRUE(view.IsSelectionInTemplateRange());
    EXPECT_EQ(0, view.SetCtrlText(L"abc", 3));
    EXPECT_FALSE(view.InvalidateLayout());
    EXPECT_FALSE(view.RefreshGutters());
    EXPECT_EQ(0, view.GetLineOfIndex(-1));
    EXPECT_EQ(0, view.GetLineText(0, chars));
    EXPECT_EQ(std::vector<wchar_t>{L'q'}, chars);
    EXPECT_FALSE(view.GetCharNearCaret(0, 0, &ch));
    EXPECT_EQ(5u, ch);
    EXPECT_FALSE(view.SetLineTerminator(0));
    EXPECT_FALSE(view.SetInsertMode(true));
    EXPECT_FALSE(view.IsInsertMode());
    EXPECT_FALSE(view.ScrollToIndex(10));
    EXPECT_FALSE(view.GetScrollRoom(true, out));
    EXPECT_EQ(77, out);  // untouched
    EXPECT_FALSE(view.GetPageStartIndex(true, out));
    EXPECT_EQ(0, view.GetPageTarget(true, true, out));
    EXPECT_FALSE(view.SetSegmentInfo(10, false, false));
    EXPECT_FALSE(view.ShowColumnMarkers(true));
    EXPECT_FALSE(view.SetPaneModified(true, true));
    EXPECT_FALSE(view.IsPaneModified(true));
    EXPECT_FALSE(view.ReleaseMouse());
    EXPECT_FALSE(view.HasCompositionState());
    EXPECT_EQ(0, view.GetLinesPerWindow(true));
    EXPECT_EQ(0, view.FinishCtrlInput());
    wxPoint point;
    int64_t index = 0;
    EXPECT_FALSE(view.HitTestLastPoint(point, index));
    EXPECT_EQ(wxPoint(0, 0), point);
    EXPECT_FALSE(view.IsDocumentMapShown());
    view.RefreshAllPanes();
    view.ShowDocumentMap(true);
    view.ClearStyleRuns();
}

TEST_F(PaneOps, WrapBreakWithoutControlIsTheMaxColumnsSettingKeptSane)
{
    struct Case {
        const char* stored;  // null: the key is absent
        int64_t expected;
    };
    const Case cases[] = {{nullptr, 4096}, {"100", 100}, {"0", 1}, {"-7", 1}, {"many", 4096}, {"99999999", 20000}};
    for (const Case& c : cases) {
        zvConfig::DeleteInstance();
        zvtest::WriteFile(dir_.file("zvx.conf"), "");
        if (c.stored) {
            ASSERT_TRUE(zvConfig::Get()->WriteValue("Settings", "Max Columns", c.stored, false));
        }
        zvView view;
        EXPECT_EQ(c.expected, view.GetWrapBreak(L"abc", 3, 2)) << (c.stored ? c.stored : "absent");
    }
}

TEST_F(PaneOps, HeldUpdatesDoNotNestWithoutControl)
{
    zvView view;
    EXPECT_FALSE(view.BeginUpdate(true));
    EXPECT_TRUE(view.IsUpdateHeldInView());
    EXPECT_FALSE(view.BeginUpdate(true));
    EXPECT_FALSE(view.EndUpdate());
    EXPECT_FALSE(view.IsUpdateHeldInView());
    // Without the hold flag the view's record is left alone.
    view.BeginUpdate(false);
    EXPECT_FALSE(view.IsUpdateHeldInView());
}

// ---- a pane with a control ----

TEST_F(PaneOps, OneEndReleasesTwoBeginsInViewAndControl)
{
    OpsView& view = Open("one\ntwo\n");
    zvTextCtrl* ctrl = view.GetActiveTextCtrl();
    ASSERT_NE(nullptr, ctrl);
    ctrl->m_updateHold = 0;
    EXPECT_FALSE(view.BeginUpdate(true));  // not held before
    EXPECT_TRUE(view.BeginUpdate(true));   // already held
    EXPECT_TRUE(view.IsUpdateHeld());
    EXPECT_TRUE(view.IsUpdateHeldInView());
    EXPECT_TRUE(view.EndUpdate());
    EXPECT_FALSE(view.IsUpdateHeld());
    EXPECT_FALSE(view.IsUpdateHeldInView());
}

TEST_F(PaneOps, HidingTheCaretHoldsTheUpdateOnlyWithSeveralCarets)
{
    OpsView& view = Open("one\ntwo\n");
    zvTextCtrl* ctrl = view.GetActiveTextCtrl();
    ctrl->m_updateHold = 0;
    view.SuspendCaret();
    EXPECT_FALSE(view.IsUpdateHeld());
    view.ResumeCaret();

    ctrl->GetCarets().push_back(ctrl->GetMainCaret());
    ASSERT_EQ(2, view.GetCaretCount());
    view.SuspendCaret();
    EXPECT_TRUE(view.IsUpdateHeld());
    view.ResumeCaret();
    EXPECT_FALSE(view.IsUpdateHeld());
}

TEST_F(PaneOps, LineTerminatorKindsGiveTheControlCharacterAndLength)
{
    OpsView& view = Open("x");
    zvTextCtrl* ctrl = view.GetActiveTextCtrl();
    struct Case {
        int kind;
        int32_t ch;
        int64_t length;
    };
    for (const Case& c : {Case{0, 10, 2}, Case{1, 10, 1}, Case{2, 13, 1}}) {
        EXPECT_TRUE(view.SetLineTerminator(c.kind));
        EXPECT_EQ(c.ch, ctrl->m_terminatorChar) << c.kind;
        EXPECT_EQ(c.length, ctrl->m_terminatorLength) << c.kind;
    }
}

TEST_F(PaneOps, DisplayFlagsReachTheControlAndHexPanesShowNoWhitespace)
{
    OpsView& view = Open("a b\n");
    zvTextCtrl* ctrl = view.GetActiveTextCtrl();
    EXPECT_EQ(1, view.SetShowWhitespace(true, true, true));
    EXPECT_TRUE(ctrl->m_showSpaces);
    EXPECT_TRUE(ctrl->m_showLineEnds);
    EXPECT_TRUE(ctrl->m_showPageBreaks);

    view.GetPaneData(0).hexMode = 1;
    EXPECT_EQ(0, view.SetShowWhitespace(true, true, true));
    EXPECT_FALSE(ctrl->m_showSpaces);
    EXPECT_FALSE(ctrl->m_showLineEnds);
    EXPECT_FALSE(ctrl->m_showPageBreaks);
    view.GetPaneData(0).hexMode = 0;

    // Column markers off also drop the fixed first marker.
    EXPECT_TRUE(view.SetFixedMarkerStrip(true));
    EXPECT_TRUE(view.ShowColumnMarkers(true));
    EXPECT_TRUE(ctrl->m_fixedMarkerStrip);
    EXPECT_TRUE(view.ShowColumnMarkers(false));
    EXPECT_FALSE(ctrl->m_fixedMarkerStrip);

    EXPECT_TRUE(view.SetInsertMode(false));
    EXPECT_FALSE(view.IsInsertMode());
    EXPECT_TRUE(view.SetInsertMode(true));
    EXPECT_TRUE(view.IsInsertMode());

    EXPECT_TRUE(view.SetSegmentInfo(41, false, true));
    EXPECT_EQ(41, ctrl->m_firstLineNumber);
    EXPECT_TRUE(view.IsSegmentAtFileEnd());
    EXPECT_TRUE(view.SetSegmentInfo(41, true, false));
    EXPECT_FALSE(view.IsSegmentAtFileEnd());

    EXPECT_TRUE(view.SetCtrlEncoding(24));
    EXPECT_EQ(24, view.GetCtrlEncoding());
}

TEST_F(PaneOps, ModifiedFlagOfTheActivePaneAndWithTheFlagOfTheOther)
{
    OpsView& view = Open("abc");
    zvTextCtrl* second = AddSecondPane(view);
    ASSERT_EQ(1, view.GetOtherPaneIndex());
    view.SetPaneModifiedForPane(0, false);
    view.SetPaneModifiedForPane(1, false);

    view.SetPaneModifiedForPane(1, true);
    EXPECT_TRUE(second->IsModified());
    EXPECT_FALSE(view.IsPaneModified(false));
    EXPECT_TRUE(view.IsPaneModified(true));
    view.SetPaneModifiedForPane(1, false);

    EXPECT_TRUE(view.SetPaneModified(true, false));
    EXPECT_TRUE(view.IsPaneModifiedForPane(0));
    EXPECT_FALSE(view.IsPaneModifiedForPane(1));
    EXPECT_TRUE(view.SetPaneModified(true, true));
    EXPECT_TRUE(view.IsPaneModifiedForPane(1));
    EXPECT_TRUE(view.SetPaneModified(false, true));
    EXPECT_FALSE(view.IsPaneModified(true));
}

TEST_F(PaneOps, CaretQueriesComeFromTheControl)
{
    OpsView& view = Open("hello\nworld\n");
    zvTextCtrl* ctrl = view.GetActiveTextCtrl();
    ASSERT_EQ(12, ctrl->GetTextLength());
    EXPECT_EQ(1, view.GetCaretCount());
    EXPECT_EQ(0, view.GetCaretIndex(0));
    uint32_t ch = 0;
    ASSERT_TRUE(view.GetCharNearCaret(0, 0, &ch));
    EXPECT_EQ(uint32_t('h'), ch);
    ASSERT_TRUE(view.GetCharNearCaret(0, 6, &ch));
    EXPECT_EQ(uint32_t('w'), ch);
    EXPECT_FALSE(view.GetCharNearCaret(0, 12, &ch));
    EXPECT_FALSE(view.GetCharNearCaret(0, -1, &ch));

    std::vector<wchar_t> line;
    EXPECT_EQ(5, view.GetLineText(1, line));
    EXPECT_EQ(L'w', line[0]);
    EXPECT_EQ(6, view.GetLineStartIndex(1));
    EXPECT_EQ(1, view.GetLineNumberOfIndex(7));
    EXPECT_EQ(5, view.GetLineLength(0));
}

// ---- pane state ----

TEST_F(PaneOps, CaretNumberRuleFallsBackToTheMainFields)
{
    zvView view;
    viewData& pane = view.GetActivePaneData();
    pane.selectionStart = 10;
    pane.selectionEnd = 20;
    pane.anchor = 10;
    pane.caretPos = 20;
    // With a single caret every number reads the main fields.
    for (int n : {-1, 0, 1, 3})
        EXPECT_EQ(10, view.GetSelectionStart(n)) << n;

    pane.caretCount = 3;
    pane.carets = {{0, 0, 10, 20, 10, 20}, {0, 2, 30, 40, 40, 30}, {0, 1, 50, 60, 50, 60}};
    EXPECT_EQ(30, view.GetSelectionStart(2));
    EXPECT_EQ(40, view.GetSelectionEnd(2));
    EXPECT_EQ(40, view.GetAnchor(2));
    EXPECT_EQ(30, view.GetCaretPosition(2));
    EXPECT_FALSE(view.IsForwardSelection(2));
    EXPECT_EQ(50, view.GetSelectionStart(1));
    EXPECT_TRUE(view.IsForwardSelection(1));
    EXPECT_EQ(10, view.GetSelectionStart(3));   // not smaller than the list's length
    EXPECT_EQ(10, view.GetSelectionStart(-1));  // not a caret number
}

TEST_F(PaneOps, OffsetsAboveAnEditMoveExceptThoseOfTheCaretThatMadeIt)
{
    zvView view;
    viewData& pane = view.GetActivePaneData();
    pane.caretCount = 3;
    pane.carets = {{0, 0, 100, 150, 100, 150}, {0, 1, 90, 100, 90, 100}, {0, 2, 100, 120, 100, 120}};
    pane.anchor = pane.selectionStart = 100;
    pane.caretPos = pane.selectionEnd = 150;

    view.NotifyTextChanged(100, 5, 2);
    const CaretEntry& zero = pane.carets[0];
    EXPECT_EQ(100, zero.selectionStart);  // equal to the offset: stays
    EXPECT_EQ(155, zero.selectionEnd);
    const CaretEntry& one = pane.carets[1];
    EXPECT_EQ(90, one.selectionStart);
    EXPECT_EQ(100, one.selectionEnd);
    const CaretEntry& two = pane.carets[2];  // made the edit
    EXPECT_EQ(100, two.selectionStart);
    EXPECT_EQ(120, two.selectionEnd);
    EXPECT_EQ(100, pane.anchor);
    EXPECT_EQ(155, pane.caretPos);
    EXPECT_EQ(155, pane.selectionEnd);

    // The main caret placed itself: its fields stay; the others move.
    view.NotifyTextChanged(100, -5, 0);
    EXPECT_EQ(155, pane.selectionEnd);
    EXPECT_EQ(155, pane.carets[0].selectionEnd);  // the main caret's entry
    EXPECT_EQ(115, pane.carets[2].selectionEnd);

    // A change of nothing is no edit.
    EXPECT_FALSE(view.NotifyTextChanged(100, 0, 2));
    EXPECT_EQ(155, pane.selectionEnd);
}

TEST_F(PaneOps, FoundRangesMoveWithAnEditAndThoseHoldingItGo)
{
    zvView view;
    viewData& pane = view.GetActivePaneData();
    pane.foundRanges = {{0, 5}, {8, 12}, {10, 14}, {20, 25}};
    EXPECT_TRUE(view.NotifyTextChanged(10, 3, -1));
    ASSERT_EQ(2u, pane.foundRanges.size());
    EXPECT_EQ(0, pane.foundRanges[0].start);
    EXPECT_EQ(5, pane.foundRanges[0].end);
    EXPECT_EQ(23, pane.foundRanges[1].start);
    EXPECT_EQ(28, pane.foundRanges[1].end);
}

TEST_F(PaneOps, SelectionTestUsesColumnsInColumnModeAndTheCacheForAnyCaret)
{
    zvView view;
    viewData& pane = view.GetActivePaneData();
    pane.selectionStart = pane.selectionEnd = 40;
    EXPECT_FALSE(view.HasSelection(0));
    pane.columnMode = 1;
    pane.columnSelStart = 2;
    pane.columnSelEnd = 6;
    EXPECT_TRUE(view.HasSelection(0));
    pane.columnSelEnd = 2;
    pane.selectionEnd = 44;
    EXPECT_FALSE(view.HasSelection(0));
    pane.columnMode = 0;
    EXPECT_TRUE(view.HasSelection(0));

    pane.caretCount = 2;
    pane.carets = {{0, 0, 40, 44, 40, 44}, {0, 1, 50, 50, 50, 50}};
    pane.hasSelection = 0;
    EXPECT_FALSE(view.HasSelection(-1));  // the cached answer
    EXPECT_TRUE(view.HasAnySelection());
    EXPECT_TRUE(view.HasSelection(-1));
    pane.carets[0].selectionEnd = 40;
    EXPECT_FALSE(view.HasAnySelection());
    EXPECT_FALSE(view.HasSelection(-1));
}

TEST_F(PaneOps, EndOfFileAnswersTrueAtTheEndAndOnARepeatWithoutProgress)
{
    OpsView& view = Open("0123456789");
    ASSERT_EQ(10, view.GetDocumentLength());
    viewData& pane = view.GetActivePaneData();
    pane.caretPos = 10;
    EXPECT_TRUE(view.IsAtEndOfFile());
    EXPECT_EQ(-1, view.EofCaret());

    pane.caretPos = 4;
    EXPECT_FALSE(view.IsAtEndOfFile());
    EXPECT_TRUE(view.IsAtEndOfFile());  // no move, no edit
    EXPECT_FALSE(view.IsAtEndOfFile());  // reset: seen as a move again
    pane.caretPos = 5;
    EXPECT_FALSE(view.IsAtEndOfFile());
    // An edit in between is progress too.
    view.NotifyTextChanged(0, 1, -1);
    pane.caretPos = 5;
    EXPECT_FALSE(view.IsAtEndOfFile());
    EXPECT_TRUE(view.IsAtEndOfFile());
}

TEST_F(PaneOps, CaretCharInfoGivesTheCharacterAndTheOffsetInDecimalAndHex)
{
    OpsView& view = Open("xyz");
    view.GetActivePaneData().caretPos = 255;
    const wxArrayString info = view.GetCaretCharInfo();
    ASSERT_EQ(3u, info.size());
    EXPECT_EQ("x", info[0]);
    EXPECT_EQ("255", info[1]);
    EXPECT_EQ("0xff", info[2]);
    // Offsets past 4 GiB are written whole.
    view.GetActivePaneData().caretPos = (int64_t(1) << 32) + 16;
    const wxArrayString big = view.GetCaretCharInfo();
    EXPECT_EQ("4294967312", big[1]);
    EXPECT_EQ("0x100000010", big[2]);
}

TEST_F(PaneOps, ReformatOptionsComeFromTheSettingsClampedToSaneValues)
{
    zvView view;
    zvView::ReformatOptions options;
    view.GetReformatOptions(options);
    EXPECT_EQ(0, options.hangingIndentOn);
    EXPECT_EQ(0, options.useSpecifiedMargin);
    EXPECT_EQ(0, options.alignment);
    EXPECT_EQ(4, options.hangingIndent);
    EXPECT_EQ(4, options.leftMargin);
    EXPECT_EQ(80, options.rightMargin);

    zvConfig* config = zvConfig::Get();
    ASSERT_TRUE(config->WriteValue("ReformattingOptions", "ChkBoxHangingIndent", "true", false));
    ASSERT_TRUE(config->WriteValue("ReformattingOptions", "RdbLeftMargin", "false", false));
    ASSERT_TRUE(config->WriteValue("ReformattingOptions", "AlignmentValue", "9", false));
    ASSERT_TRUE(config->WriteValue("ReformattingOptions", "HangingIndent", " 12 ", false));
    ASSERT_TRUE(config->WriteValue("ReformattingOptions", "SpecifyMargin", "x", false));
    ASSERT_TRUE(config->WriteValue("ReformattingOptions", "RightMarginValue", "0", false));
    view.GetReformatOptions(options);
    EXPECT_EQ(1, options.hangingIndentOn);
    EXPECT_EQ(1, options.useSpecifiedMargin);
    EXPECT_EQ(3, options.alignment);
    EXPECT_EQ(12, options.hangingIndent);
    EXPECT_EQ(4, options.leftMargin);
    EXPECT_EQ(1, options.rightMargin);
}

} // namespace
