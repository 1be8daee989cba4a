// A real split view: the pane operation layer routing to each pane's
// control, activation of the pane of a window and switching panes, a
// resized pane laid out while the active pane stays, the caret status texts
// of text and hex panes, bookmark labels, and the per-file-type display
// settings read from "File Types" records, malformed ones included.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/font.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Generated/zvConfig.h"
#include "Generated/zvFileTypeSettings.h"
#include "TestEnv.h"
#include "ViewTestKit.h"
#include "zvDoc.h"
#include "zvTextCtrl.h"
#include "zvView.h"

namespace {

class StatusView : public zvtest::TestView {
public:
    void SetSplitMode(int32_t mode) { m_splitMode = mode; }
};

std::string NumberedLines(int count)
{
    std::string text;
    char line[32];
    for (int k = 0; k < count; ++k) {
        std::snprintf(line, sizeof line, "line %04d\n", k);
        text += line;
    }
    return text;
}

class PaneStatus : public zvtest::ViewTest<StatusView> {
protected:
    StatusView& Open(const std::string& bytes)
    {
        WriteAndOpen(bytes);
        StatusView& view = AddShownView("pane status test");
        view.ScrollToPositionForPane(0, 0, 7, 1);
        return view;
    }
    // The view split as the document window's splitter splits it: the new
    // second pane is the active one.
    static zvTextCtrl* Split(StatusView& view)
    {
        zvTextCtrl* second = view.CreatePaneControl(view.GetFrame(), "second", wxSize(640, 240), 2);
        EXPECT_NE(nullptr, second);
        wxTheApp->Yield(true);
        view.InitSecondPane();
        return second;
    }
    // Stores the records as the "File Types" setting.
    static void StoreFileTypes(const std::vector<wxString>& lines)
    {
        wxArrayString stored;
        for (const wxString& line : lines)
            stored.Add(line);
        zvConfig::Get()->SetFileTypeLines(stored);
    }
};

// ---- the pane operation layer on a split view ----

TEST_F(PaneStatus, PaneFormsReachTheirOwnPaneAndActiveFormsTheActivePane)
{
    StatusView& view = Open("aa\nbbbb\ncc\n");
    zvTextCtrl* first = view.GetTextCtrl(0);
    zvTextCtrl* second = Split(view);
    ASSERT_NE(first, second);
    ASSERT_EQ(1, view.GetActivePane());

    struct Case {
        const char* name;
        // Acts on a pane through the view; checks what that pane's control
        // shows afterwards.
        std::function<bool(zvView&, int)> act;
        std::function<bool(zvTextCtrl&)> done;
        std::function<bool(zvTextCtrl&)> untouched;
    };
    const Case cases[] = {
        {"insert mode", [](zvView& v, int p) { return v.SetInsertModeForPane(p, false); },
         [](zvTextCtrl& c) { return !c.m_insertMode; }, [](zvTextCtrl& c) { return c.m_insertMode; }},
        {"line terminator", [](zvView& v, int p) { return v.SetLineTerminatorForPane(p, 2); },
         [](zvTextCtrl& c) { return c.m_terminatorChar == 13; },
         [](zvTextCtrl& c) { return c.m_terminatorChar == 10; }},
        {"encoding", [](zvView& v, int p) { return v.SetCtrlEncodingForPane(p, 77); },
         [](zvTextCtrl& c) { return c.m_encoding == 77; }, [](zvTextCtrl& c) { return c.m_encoding != 77; }},
        {"tab stops", [](zvView& v, int p) { return v.SetTabStopsForPane(p, {3, 5}); },
         [](zvTextCtrl& c) { return c.GetTabStops() == std::vector<int64_t>{3, 5}; },
         [](zvTextCtrl& c) { return c.GetTabStops() != std::vector<int64_t>{3, 5}; }},
        {"fixed marker strip", [](zvView& v, int p) { return v.SetFixedMarkerStripForPane(p, true); },
         [](zvTextCtrl& c) { return c.m_fixedMarkerStrip; }, [](zvTextCtrl& c) { return !c.m_fixedMarkerStrip; }},
    };
    for (const Case& c : cases) {
        for (int pane : {0, 1}) {
            // Both back to the state the untouched check expects.
            view.SetInsertModeForPane(0, true);
            view.SetInsertModeForPane(1, true);
            view.SetLineTerminatorForPane(0, 1);
            view.SetLineTerminatorForPane(1, 1);
            view.SetCtrlEncodingForPane(0, 4);
            view.SetCtrlEncodingForPane(1, 4);
            view.SetTabStopsForPane(0, {8});
            view.SetTabStopsForPane(1, {8});
            view.SetFixedMarkerStripForPane(0, false);
            view.SetFixedMarkerStripForPane(1, false);

            EXPECT_TRUE(c.act(view, pane)) << c.name << " pane " << pane;
            zvTextCtrl& target = *view.GetTextCtrl(pane);
            zvTextCtrl& other = *view.GetTextCtrl(pane ^ 1);
            EXPECT_TRUE(c.done(target)) << c.name << " pane " << pane;
            EXPECT_TRUE(c.untouched(other)) << c.name << " pane " << pane;
        }
    }

    // Queries read the pane asked for; the active forms read the active one.
    EXPECT_EQ(3, view.GetLineStartIndexForPane(0, 1));
    EXPECT_EQ(1, view.GetLineNumberOfIndexForPane(1, 4));
    EXPECT_TRUE(view.IsTextLoadedForPane(1));
    view.SetInsertModeForPane(0, false);
    view.SetInsertModeForPane(1, true);
    EXPECT_TRUE(view.IsInsertMode());  // pane 1 is active
    view.SetActive(0);
    EXPECT_FALSE(view.IsInsertMode());
    EXPECT_TRUE(view.SetInsertMode(true));
    EXPECT_TRUE(first->m_insertMode);
}

TEST_F(PaneStatus, ASecondPaneWithoutControlAnswersTheDefaultsOfThePaneForms)
{
    StatusView& view = Open("abc\n");
    ASSERT_EQ(nullptr, view.GetTextCtrl(1));
    EXPECT_EQ(0, view.SetCtrlTextForPane(1, L"x", 1));
    EXPECT_FALSE(view.InvalidateLayoutForPane(1));
    EXPECT_FALSE(view.ShowLineNumbersForPane(1, true));
    EXPECT_FALSE(view.SetTabStopsForPane(1, {4}));
    EXPECT_EQ(1, view.GetCaretCountForPane(1));
    EXPECT_TRUE(view.IsSegmentAtFileEndForPane(1));
    EXPECT_FALSE(view.IsTextLoadedForPane(1));
    EXPECT_EQ(0, view.GetLineStartIndexForPane(1, 0));
    int64_t rows = 5;
    EXPECT_FALSE(view.GetScrollRoomForPane(1, false, rows));
    EXPECT_EQ(5, rows);
    // The first pane is untouched by all of it.
    std::vector<wchar_t> text;
    view.GetLoadedTextForPane(0, text);
    EXPECT_EQ(4u, text.size());
}

// ---- activation and switching ----

TEST_F(PaneStatus, ActivationTakesThePaneOfTheWindowOnceAndSwitchingAlternates)
{
    StatusView& view = Open(NumberedLines(40));
    zvTextCtrl* first = view.GetTextCtrl(0);
    EXPECT_FALSE(view.SwitchPane());  // one pane
    EXPECT_EQ(0, view.GetActivePane());
    EXPECT_FALSE(view.ActivatePaneOfWindow(first, false));  // already active
    EXPECT_FALSE(view.ActivatePaneOfWindow(view.GetFrame(), false));  // no pane's control

    zvTextCtrl* second = Split(view);
    ASSERT_EQ(1, view.GetActivePane());
    EXPECT_FALSE(view.ActivatePaneOfWindow(second, false));
    EXPECT_EQ(1, view.GetActivePane());
    EXPECT_TRUE(view.ActivatePaneOfWindow(first, false));
    EXPECT_EQ(0, view.GetActivePane());
    EXPECT_TRUE(view.ActivatePaneOfWindow(second, true));
    EXPECT_EQ(1, view.GetActivePane());

    EXPECT_TRUE(view.SwitchPane());
    EXPECT_EQ(0, view.GetActivePane());
    EXPECT_TRUE(view.SwitchPane());
    EXPECT_EQ(1, view.GetActivePane());

    // The second pane's control while the view is not split: every
    // activation ends on pane 0.
    view.SetActive(0);
    const int32_t splitMode = view.GetSplitMode();
    ASSERT_NE(0, splitMode);
    view.SetSplitMode(0);
    EXPECT_TRUE(view.ActivatePaneOfWindow(second, false));
    EXPECT_EQ(0, view.GetActivePane());
    EXPECT_TRUE(view.ActivatePaneOfWindow(second, true));
    EXPECT_EQ(0, view.GetActivePane());
    EXPECT_TRUE(view.SwitchPane());  // two panes in use, not split
    EXPECT_EQ(0, view.GetActivePane());
    view.SetSplitMode(splitMode);
}

TEST_F(PaneStatus, ResizingTheInactivePaneLaysItOutAndLeavesTheActivePane)
{
    StatusView& view = Open(NumberedLines(200));
    zvTextCtrl* second = Split(view);
    zvTextCtrl* first = view.GetTextCtrl(0);
    first->SetSize(0, 0, 640, 240);
    second->SetSize(0, 240, 640, 240);
    wxTheApp->Yield(true);
    // The caret of the second pane on line 3, near its top.
    view.SetActive(1);
    view.GotoLineForPane(1, 3);
    view.SetActive(0);
    ASSERT_TRUE(view.IsCaretLineVisibleForPane(1));
    const int64_t rowsBefore = second->GetRenderer().m_visibleRows;

    second->SetSize(0, 240, 640, 120);
    wxSizeEvent event(second->GetSize(), second->GetId());
    event.SetEventObject(second);
    second->GetEventHandler()->ProcessEvent(event);
    wxTheApp->Yield(true);

    EXPECT_EQ(0, view.GetActivePane());
    EXPECT_LT(second->GetRenderer().m_visibleRows, rowsBefore);
    EXPECT_GT(second->GetRenderer().m_visibleRows, 0);
    EXPECT_TRUE(view.IsCaretLineVisibleForPane(1));
    EXPECT_EQ(3, view.GetLineNumberOfIndexForPane(1, -1));
}

// ---- caret status ----

TEST_F(PaneStatus, StatusTextFollowsTheCaretOfTheTextPane)
{
    StatusView& view = Open("first line\n\tsecond\nthird\n");
    ASSERT_TRUE(view.UpdateCaretStatus());
    EXPECT_EQ("Ln 1, Col 1", view.GetPaneText());
    EXPECT_EQ(0, view.GetCurrentLineNumber());
    EXPECT_EQ(0, view.GetCurrentColumnNumber());

    struct Move {
        int key;
        const char* text;
    };
    // The tab counts as one column of its line.
    const Move moves[] = {{WXK_DOWN, "Ln 2, Col 1"}, {WXK_RIGHT, "Ln 2, Col 2"}, {WXK_RIGHT, "Ln 2, Col 3"},
                          {WXK_END, "Ln 2, Col 8"}, {WXK_LEFT, "Ln 2, Col 7"}};
    for (const Move& m : moves) {
        view.HandleKeyDown(m.key, false, false, 0);
        EXPECT_EQ(m.text, view.GetPaneText()) << m.key;
        EXPECT_EQ(m.text, view.GetPositionText());
    }
    EXPECT_EQ(1, view.GetCurrentLineNumber());
    EXPECT_EQ(6, view.GetCurrentColumnNumber());
    // The caret's offset reached the pane's record: line 2 starts at 11.
    EXPECT_EQ(17, view.GetCaretPosition(0));
}

TEST_F(PaneStatus, HexPaneStatusIsTheOffsetInHexAndDecimal)
{
    StatusView& view = Open(std::string(300, 'h'));
    viewData& pane = view.GetPaneData(0);
    ASSERT_TRUE(view.SetCaretIndex(255));
    pane.hexMode = 1;
    ASSERT_TRUE(view.UpdateCaretStatusForPane(0));
    EXPECT_EQ(255, pane.caretPos);
    EXPECT_EQ("Pos: ffH, 255", pane.paneText);
    ASSERT_TRUE(view.SetCaretIndex(0));
    view.UpdateCaretStatusForPane(0);
    EXPECT_EQ("Pos: 0H, 0", pane.paneText);
    pane.hexMode = 0;
}

TEST_F(PaneStatus, HeldUpdatesLeaveTheStatusAlone)
{
    StatusView& view = Open("one\ntwo\n");
    view.UpdateCaretStatus();
    ASSERT_EQ("Ln 1, Col 1", view.GetPaneText());
    view.SetUpdateHeld();
    ASSERT_TRUE(view.SetCaretIndex(5));
    EXPECT_TRUE(view.UpdateCaretStatus());
    EXPECT_EQ("Ln 1, Col 1", view.GetPaneText());
    EXPECT_EQ(0, view.GetCaretPosition(0));
    view.ClearUpdateHeld();
    view.UpdateCaretStatus();
    EXPECT_EQ("Ln 2, Col 2", view.GetPaneText());
    EXPECT_EQ(5, view.GetCaretPosition(0));
}

TEST_F(PaneStatus, BookmarkLabelsAlignTheLineAndListTheColumnsOfItsBookmarks)
{
    struct Case {
        const char* label;
        int64_t line;
        const char* expected;
    };
    const Case cases[] = {{"main", 41, "main, Ln     42"},
                          {"", 0, "Ln      1"},
                          {"", 1234566, "Ln 1234567"},
                          {"x", 999998, "x, Ln 999999"}};
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, zvView::FormatLinePosition(c.label, c.line)) << c.expected;

    StatusView& view = Open("abc\n");
    Bookmark a;
    a.line = 41;
    a.column = 3;
    a.name = "main";
    Bookmark b;
    b.line = 41;
    b.column = 12;
    view.GetPaneData(0).bookmarks = {a, b};
    EXPECT_EQ("main, Ln     42", view.GetBookmarkLabel(0, 7));
    EXPECT_EQ("Ln      1", view.GetBookmarkLabel(5, 7));  // past the list: line 0
    EXPECT_EQ("Ln      8", view.GetBookmarkLabel(-1, 7));
    zvConfig::Get()->m_BookmarkColumns = true;
    EXPECT_EQ("main, Ln     42, Col     3, Col    12", view.GetBookmarkLabel(0, 0));
    zvConfig::Get()->m_BookmarkColumns = false;
    view.GetPaneData(0).bookmarks.clear();
    EXPECT_EQ("Ln      1", view.GetBookmarkLabel(0, -4));  // negative lines count as 0
}

// ---- per-file-type display settings ----

TEST_F(PaneStatus, TabStopTextsInCNotationAreReadSafely)
{
    struct Case {
        const char* text;
        std::vector<int64_t> stops;
    };
    const Case cases[] = {
        {"4,8,12", {4, 8, 12}},
        {"", {8}},
        {"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"0x10,010, 7 ", {16, 8, 7}},
        {"abc,-3,0,5", {5}},
        {"0,-1,x", {8}},
        {"99999999999999999999999,3", {zvView::kMaxTabStop, 3}},
        {"4abc,0x,2", {4, 2}},
        {",,,,", {8}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.stops, zvView::ParseTabStops(c.text)) << c.text;
}

TEST_F(PaneStatus, FileTypeRecordSetsTheTabStopsIndentFontAndWrapOfThePane)
{
    StatusView& view = Open("int main() {}\n");
    StoreFileTypes({DefaultFileTypeLine(), "c cpp h::1:4,8,12:3:1:DejaVu Sans Mono:15:92:76:1:60:0:0"});
    view.ApplyFileTypeForFile("/tmp/x.CPP");
    zvTextCtrl* ctrl = view.GetActiveTextCtrl();
    EXPECT_EQ((std::vector<int64_t>{4, 8, 12}), view.GetTabStops());
    EXPECT_EQ((std::vector<int64_t>{4, 8, 12}), ctrl->GetTabStops());
    EXPECT_TRUE(view.GetUseSpaces());
    EXPECT_EQ(3, view.GetIndentSpaces());
    const wxFont font = view.GetCurrentFont();
    ASSERT_TRUE(font.IsOk());
    EXPECT_EQ(15, font.GetPointSize());
    EXPECT_EQ(wxFONTWEIGHT_BOLD, font.GetWeight());
    EXPECT_EQ(15, ctrl->GetRenderer().m_fonts[0].GetPointSize());
    EXPECT_TRUE(view.IsWordWrap());
    EXPECT_TRUE(ctrl->m_wordWrap);
    EXPECT_EQ(60, ctrl->m_wrapColumn);

    // A file of no listed extension takes "Default", which never switches
    // word wrap off; without any matching record the pane keeps all.
    view.ApplyFileTypeForFile("/tmp/readme.txt");
    EXPECT_EQ(std::vector<int64_t>{2}, view.GetTabStops());
    EXPECT_EQ(12, view.GetCurrentFont().GetPointSize());
    EXPECT_TRUE(view.IsWordWrap());
    EXPECT_EQ(-1, ctrl->m_wrapColumn);
    StoreFileTypes({"c cpp h::1:4,8,12:3:1:DejaVu Sans Mono:15:92:76:1:60:0:0"});
    view.ApplyFileTypeForFile("/tmp/readme.txt");
    EXPECT_EQ(std::vector<int64_t>{2}, view.GetTabStops());
}

TEST_F(PaneStatus, HexPaneWithoutASecondFontGetsTheTextFont)
{
    StatusView& view = Open("0123\n");
    StoreFileTypes({"Default::0:8:2:0:DejaVu Sans Mono:11:90:76:0:80:0:0::DejaVu Serif 17"});
    view.GetPaneData(0).hexMode = 1;
    view.ApplyFileTypeSettings(0);
    zvTextCtrl* ctrl = view.GetActiveTextCtrl();
    EXPECT_EQ(11, ctrl->GetRenderer().m_fonts[0].GetPointSize());
    EXPECT_EQ(11, view.GetCurrentFont().GetPointSize());
    // In column mode the third font is the pane's.
    view.GetPaneData(0).hexMode = 0;
    view.GetPaneData(0).columnMode = 1;
    view.ApplyFileTypeSettings(0);
    EXPECT_EQ(17, ctrl->GetRenderer().m_fonts[0].GetPointSize());
    view.GetPaneData(0).columnMode = 0;
    // An index past the list changes nothing.
    view.ApplyFileTypeSettings(5);
    EXPECT_EQ(11, view.GetCurrentFont().GetPointSize());
}

TEST_F(PaneStatus, MalformedFileTypeRecordsAreClampedOrIgnored)
{
    StatusView& view = Open("text\n");
    struct Case {
        const char* record;
        std::vector<int64_t> stops;
        int64_t indent;
        int pointSize;
        int64_t wrapColumnSetting;
    };
    const Case cases[] = {
        {"Default", {2}, 2, 12, 80},    // only a name: the fresh record
        {"Default::0:", {8}, 2, 12, 80},  // empty tab stops
        {"Default::0:1,2,3,4,5,6,7,8,9,10,11,12,13,14:2", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 2, 12, 80},
        {"Default::0:-4,0,zz:-9:0:Mono:-3:7:3:9:-5", {8}, 2, 12, 80},  // nothing positive
        {"Default::1:5:99999:0:Mono:2147483647:4294967295:4294967295:1:2147483647", {5}, 1000, 512, 20000},
        {"Default::0:3:4:0:::::::::::", {3}, 4, 12, 80},  // empty fields
        {"Default::0:3:4:0:Mono:12:90:76:0:80:0:0:not a font:@@@:extra:fields", {3}, 4, 12, 80},
    };
    for (const Case& c : cases) {
        StoreFileTypes({c.record});
        const FileTypeSettingsList list = FileTypeSettingsList::LoadFromStored(zvConfig::Get()->GetFileTypeLines());
        FileTypeSettings record;
        ASSERT_TRUE(list.GetAt(record, 0)) << c.record;
        const zvView::FileTypeDisplay display = zvView::ReadFileTypeDisplay(record);
        EXPECT_EQ(c.stops, display.tabStops) << c.record;
        EXPECT_EQ(c.indent, display.indentSpaces) << c.record;
        EXPECT_EQ(c.pointSize, display.pointSize) << c.record;
        EXPECT_EQ(c.wrapColumnSetting, display.wrapColumnSetting) << c.record;
        EXPECT_GE(display.family, int(wxFONTFAMILY_DEFAULT)) << c.record;
        EXPECT_LE(display.family, int(wxFONTFAMILY_TELETYPE)) << c.record;
        EXPECT_GE(display.weight, 1) << c.record;
        EXPECT_LE(display.weight, 1000) << c.record;

        // Applied to the real pane: fonts stay usable and the text lays out.
        view.ApplyFileTypeSettings(0);
        zvTextCtrl* ctrl = view.GetActiveTextCtrl();
        EXPECT_EQ(c.stops, ctrl->GetTabStops()) << c.record;
        EXPECT_TRUE(view.GetCurrentFont().IsOk()) << c.record;
        EXPECT_GT(ctrl->GetRenderer().m_lineHeight, 0) << c.record;
        EXPECT_EQ(5, ctrl->GetTextLength()) << c.record;
        wxTheApp->Yield(true);
    }
}

} // namespace
