// Mouse input on a real pane under the display server: clicks, double and
// triple clicks, the margin, Control+click carets, drag selection with
// auto-scroll past the loaded text, the primary selection, the wheel, and
// drag and drop of text within the view and from elsewhere.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <cstdio>
#include <algorithm>
#include <atomic>
#include <thread>
#include <functional>
#include <string>
#include <vector>

#include "TestEnv.h"
#include "ViewTestKit.h"
#include "zvDoc.h"
#include "zvTextCtrl.h"
#include "zvView.h"

namespace {

// A view whose text drag drops at a point the test chooses, through the
// view's own drop handling, instead of the toolkit's drag loop.
class MouseView : public zvtest::TestView {
public:
    wxDragResult RunDropSource(zvTextCtrl* ctrl, const wxString& text) override
    {
        ++drags;
        dragged = text;
        if (!dropAt)
            return wxDragNone;
        const wxPoint at = dropAt();
        OnDragOver(ctrl, at.x, at.y, wxDragMove);
        OnDropText(ctrl, at.x, at.y, true, text);
        return result;
    }
    std::function<wxPoint()> dropAt;
    wxDragResult result = wxDragMove;
    int drags = 0;
    wxString dragged;
};

std::string Lines(int count, const char* body = "alpha beta gamma")
{
    std::string text;
    char line[96];
    for (int k = 0; k < count; ++k) {
        std::snprintf(line, sizeof line, "%04d %s\n", k, body);
        text += line;
    }
    return text;
}

class Mouse : public zvtest::ViewTest<MouseView> {
protected:
    MouseView& Open(const std::string& bytes, bool lineNumbers = false)
    {
        WriteAndOpen(bytes);
        view_ = &AddShownView("mouse test");
        ctrl_ = view_->GetTextCtrl(0);
        if (lineNumbers)
            view_->ShowLineNumbersForPane(0, true);
        view_->GetFrame()->Raise();
        ctrl_->SetFocus();
        Settle();
        return *view_;
    }
    void Settle()
    {
        for (int i = 0; i < 4; ++i) {
            wxTheApp->Yield(true);
            wxMilliSleep(15);
        }
        zvtest::SettleWindows();
    }
    // The control point in the middle of the character at an index.
    wxPoint PointOf(int64_t index)
    {
        Caret a, b;
        ctrl_->PlaceCaret(index, true, false, a, -1);
        ctrl_->PlaceCaret(index + 1, true, false, b, -1);
        const int x = a.screenX + ctrl_->m_caretWidth / 2;
        const int xNext = b.screenY == a.screenY ? b.screenX + ctrl_->m_caretWidth / 2 : x + 6;
        const int y = a.screenY + ctrl_->m_caretHeight / 2;
        return wxPoint(x + std::max(1, (xNext - x) / 4), y);
    }
    // Just right of the end of the visual line that holds the index.
    wxPoint PointAfterLineEnd(int64_t index)
    {
        const int64_t row = ctrl_->LineOfIndex(index);
        Caret a;
        ctrl_->PlaceCaret(ctrl_->LineStart(row) + ctrl_->LineLength(row), true, false, a, -1);
        return wxPoint(a.screenX + ctrl_->m_caretWidth / 2 + 1, a.screenY + ctrl_->m_caretHeight / 2);
    }
    wxPoint Screen(const wxPoint& p) { return ctrl_->ClientToScreen(p); }
    void MoveTo(const wxPoint& p)
    {
        sim_.MouseMove(Screen(p));
        Settle();
    }
    void Click(const wxPoint& p, int modifiers = 0)
    {
        MoveTo(p);
        if (modifiers)
            sim_.KeyDown(WXK_CONTROL);
        Settle();
        sim_.MouseClick();
        Settle();
        if (modifiers)
            sim_.KeyUp(WXK_CONTROL);
        Settle();
    }
    std::string Loaded()
    {
        std::vector<wchar_t> text;
        view_->GetLoadedTextForPane(0, text);
        return std::string(text.begin(), text.end());
    }
    std::string Selected()
    {
        const viewData& d = view_->GetPaneData(0);
        return Loaded().substr(size_t(d.selectionStart), size_t(d.selectionEnd - d.selectionStart));
    }
    int64_t LineStartOffset(int line) { return int64_t(line) * 22; }  // "0000 alpha beta gamma\n"

    wxUIActionSimulator sim_;
    MouseView* view_ = nullptr;
    zvTextCtrl* ctrl_ = nullptr;
};

// ---- clicks, double and triple clicks, the margin ---------------------------------------------------

TEST_F(Mouse, ClicksSelectWordsLinesAndMarginLines)
{
    MouseView& view = Open(Lines(10), true);
    const viewData& d = view.GetPaneData(0);
    ASSERT_GT(ctrl_->GetRenderer().m_gutterWidth, 0);

    // A plain click puts the caret at the character and selects nothing.
    Click(PointOf(LineStartOffset(1) + 3));
    EXPECT_EQ(LineStartOffset(1) + 3, d.caretPos);
    EXPECT_EQ(d.selectionStart, d.selectionEnd);

    // A double click selects the word.
    MoveTo(PointOf(LineStartOffset(2) + 12));  // inside "beta"
    sim_.MouseDblClick();
    Settle();
    EXPECT_EQ(LineStartOffset(2) + 11, d.selectionStart);
    EXPECT_EQ(LineStartOffset(2) + 15, d.selectionEnd);
    EXPECT_EQ("beta", Selected());

    // A third press at once at the same point selects the whole line.
    sim_.MouseClick();
    Settle();
    EXPECT_EQ(LineStartOffset(2), d.selectionStart);
    EXPECT_EQ(LineStartOffset(3), d.selectionEnd);
    // A fourth one does not start another line selection: it is a plain click.
    sim_.MouseClick();
    Settle();
    EXPECT_EQ(d.selectionStart, d.selectionEnd);

    // A press in the left margin selects the line; a drag there takes lines.
    const int marginX = int(ctrl_->GetRenderer().m_gutterWidth / 2);
    const wxPoint line4 = PointOf(LineStartOffset(4));
    Click(wxPoint(marginX, line4.y));
    EXPECT_EQ(LineStartOffset(4), d.selectionStart);
    EXPECT_EQ(LineStartOffset(5), d.selectionEnd);

    MoveTo(wxPoint(marginX, PointOf(LineStartOffset(5)).y));
    sim_.MouseDown();
    Settle();
    MoveTo(wxPoint(marginX, PointOf(LineStartOffset(6)).y + 2));
    MoveTo(wxPoint(marginX, PointOf(LineStartOffset(7)).y));
    sim_.MouseUp();
    Settle();
    EXPECT_EQ(LineStartOffset(5), d.selectionStart);
    EXPECT_EQ(LineStartOffset(8), d.selectionEnd);
    EXPECT_TRUE(asker_.messages.empty());
}

TEST_F(Mouse, ControlClickAddsAndRemovesCaretsAndMakesLineEndCarets)
{
    MouseView& view = Open(Lines(10));
    struct Row {
        const char* name;
        std::function<void()> act;
        std::vector<int64_t> carets;  // indices, main caret first
    };
    const Row rows[] = {
        {"Control+click adds a caret",
         [&] {
             Click(PointOf(LineStartOffset(1) + 2));
             Click(PointOf(LineStartOffset(3) + 5), wxMOD_CONTROL);
         },
         {LineStartOffset(3) + 5, LineStartOffset(1) + 2}},
        {"Control+click on it takes it away",
         [&] {
             wxMilliSleep(600);  // not a double click
             Click(PointOf(LineStartOffset(3) + 5), wxMOD_CONTROL);
         },
         {LineStartOffset(1) + 2}},
        {"Control+click at a line end in a three-line selection",
         [&] {
             view.SetSelectionForPane(0, LineStartOffset(4) + 2, LineStartOffset(6) + 8);
             Settle();
             Click(PointAfterLineEnd(LineStartOffset(5)), wxMOD_CONTROL);
         },
         {LineStartOffset(6) + 21, LineStartOffset(4) + 21, LineStartOffset(5) + 21}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.act();
        ASSERT_EQ(row.carets.size(), size_t(ctrl_->CaretCount()));
        std::vector<int64_t> indices;
        for (const Caret& c : ctrl_->GetCarets())
            indices.push_back(c.index);
        EXPECT_EQ(row.carets.front(), indices.front());
        std::sort(indices.begin() + 1, indices.end());
        std::vector<int64_t> expected(row.carets.begin(), row.carets.end());
        std::sort(expected.begin() + 1, expected.end());
        EXPECT_EQ(expected, indices);
    }
}

// ---- drag selection and auto-scroll ------------------------------------------------------------------

TEST_F(Mouse, DragBelowTheWindowScrollsFromTheThirdTickAndLoadsMoreText)
{
    MouseView& view = Open(Lines(3000));
    viewData& d = view.GetPaneData(0);
    // A small segment, so that the drag runs past the loaded text.
    d.segmentLength = 3000;
    d.segmentGrowLimit = 3000;
    view.ScrollToPositionForPane(0, 0, 7, 1);
    Settle();
    ASSERT_LT(d.segmentEnd, int64_t(Lines(3000).size()));
    const int64_t firstEnd = d.segmentEnd;

    const int64_t from = LineStartOffset(2) + 4;
    MoveTo(PointOf(from));
    sim_.MouseDown();
    Settle();
    // The ticks come from the test: the timer stays running but silent.
    ctrl_->m_scrollTimer.Stop();
    ctrl_->m_scrollTicks = 0;
    ctrl_->m_scrollTimer.Start(1000000);
    const wxRect area = ctrl_->GetRenderer().TextRect();
    MoveTo(wxPoint(area.x + 40, area.GetBottom() + 30));
    const int64_t top = ctrl_->GetRenderer().m_topLine;
    wxTimerEvent tick(ctrl_->m_scrollTimer);
    // The first two ticks wait; from the third on each scrolls a line.
    ctrl_->OnScrollTimer(tick);
    ctrl_->OnScrollTimer(tick);
    EXPECT_EQ(top, ctrl_->GetRenderer().m_topLine);
    ctrl_->OnScrollTimer(tick);
    EXPECT_EQ(top + 1, ctrl_->GetRenderer().m_topLine);
    const int64_t afterThree = d.caretPos;
    for (int i = 0; i < 200; ++i)
        ctrl_->OnScrollTimer(tick);
    sim_.MouseUp();
    Settle();
    // The segment moved on; the selection still starts at the press.
    EXPECT_GT(d.segmentEnd, firstEnd);
    EXPECT_EQ(from, d.selectionStart);
    EXPECT_GT(d.selectionEnd, afterThree);
    EXPECT_GT(d.selectionEnd, firstEnd);
    EXPECT_EQ(d.selectionEnd, d.caretPos);
    EXPECT_TRUE(asker_.messages.empty());
}

TEST_F(Mouse, WheelWithoutDeltaScrollsNothingAndThirdsAddUp)
{
    MouseView& view = Open(Lines(200));
    (void)view;
    auto wheel = [&](int rotation, int delta) {
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.SetEventObject(ctrl_);
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = delta;
        event.m_linesPerAction = 1;
        event.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
        ctrl_->GetEventHandler()->ProcessEvent(event);
    };
    const int64_t top = ctrl_->GetRenderer().m_topLine;
    wheel(-120, 0);
    EXPECT_EQ(top, ctrl_->GetRenderer().m_topLine);
    wheel(-40, 120);
    wheel(-40, 120);
    EXPECT_EQ(top, ctrl_->GetRenderer().m_topLine);
    wheel(-40, 120);
    EXPECT_EQ(top + 1, ctrl_->GetRenderer().m_topLine);
}

// ---- the primary selection -----------------------------------------------------------------------------

std::string RunOutput(const std::string& command)
{
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[256];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0)
            out.append(buffer, n);
        ::pclose(p);
    }
    return out;
}

TEST_F(Mouse, MouseSelectionGoesToPrimaryAndMiddleClickPastesIt)
{
    MouseView& view = Open(Lines(10));
    const viewData& d = view.GetPaneData(0);
    MoveTo(PointOf(LineStartOffset(1) + 5));
    sim_.MouseDown();
    Settle();
    MoveTo(PointOf(LineStartOffset(1) + 8));
    MoveTo(PointOf(LineStartOffset(1) + 10));
    sim_.MouseUp();
    Settle();
    ASSERT_EQ(LineStartOffset(1) + 5, d.selectionStart);
    ASSERT_EQ(LineStartOffset(1) + 10, d.selectionEnd);
    // xclip asks this process for the selection: it runs on a thread while
    // the display's events are handled here.
    std::string primary;
    for (int attempt = 0; attempt < 20 && primary != "alpha"; ++attempt) {
        std::atomic<bool> done{false};
        std::thread reader([&] {
            primary = RunOutput("xclip -o -selection primary 2>/dev/null");
            done = true;
        });
        while (!done)
            Settle();
        reader.join();
    }
    EXPECT_EQ("alpha", primary);

    // A middle click pastes the primary selection at the point, not the clipboard.
    if (wxTheClipboard->Open()) {
        wxTheClipboard->UsePrimarySelection(false);
        wxTheClipboard->SetData(new wxTextDataObject("CLIPBOARD"));
        wxTheClipboard->Close();
    }
    MoveTo(PointOf(LineStartOffset(4)));
    sim_.MouseClick(wxMOUSE_BTN_MIDDLE);
    Settle();
    zvtest::PumpUntil([&] { return Loaded().find("alpha0004") != std::string::npos; });
    EXPECT_NE(std::string::npos, Loaded().find("\nalpha0004 alpha"));
    EXPECT_EQ(std::string::npos, Loaded().find("CLIPBOARD"));
}

// ---- drag and drop of text -------------------------------------------------------------------------------

TEST_F(Mouse, DragMoveIsOneUndoStepAndADropFromElsewhereInsertsItsOwnText)
{
    const std::string original = Lines(10);
    MouseView& view = Open(original);
    const viewData& d = view.GetPaneData(0);

    // "beta" of line 1 dragged to the start of line 5.
    view.SetSelectionForPane(0, LineStartOffset(1) + 11, LineStartOffset(1) + 15);
    Settle();
    view.dropAt = [&] { return PointOf(LineStartOffset(5)); };
    MoveTo(PointOf(LineStartOffset(1) + 12));
    sim_.MouseDown();
    Settle();
    MoveTo(PointOf(LineStartOffset(3) + 12));
    sim_.MouseUp();
    Settle();
    EXPECT_EQ(1, view.drags);
    EXPECT_EQ("beta", view.dragged);
    std::string moved = original;
    moved.erase(size_t(LineStartOffset(1) + 11), 4);
    moved.insert(size_t(LineStartOffset(5) - 4), "beta");
    EXPECT_EQ(moved, Loaded());
    EXPECT_EQ(LineStartOffset(5) - 4, d.selectionStart);

    // One undo puts it back.
    doc_.UndoOrRedo(&view, true);
    EXPECT_EQ(original, Loaded());

    // Dropped inside the dragged selection: nothing moves.
    view.SetSelectionForPane(0, LineStartOffset(1) + 11, LineStartOffset(1) + 15);
    Settle();
    view.dropAt = [&] { return PointOf(LineStartOffset(1) + 13); };
    view.RunTextDrag(0, PointOf(LineStartOffset(1) + 12));
    EXPECT_EQ(original, Loaded());

    // A drop from another program inserts what was dropped, not the clipboard.
    if (wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxTextDataObject("FROM-CLIPBOARD"));
        wxTheClipboard->Close();
    }
    const wxPoint at = PointOf(LineStartOffset(7));
    EXPECT_TRUE(view.OnDropText(ctrl_, at.x, at.y, false, "DROPPED"));
    std::string dropped = original;
    dropped.insert(size_t(LineStartOffset(7)), "DROPPED");
    EXPECT_EQ(dropped, Loaded());
    EXPECT_TRUE(asker_.messages.empty());
}

TEST_F(Mouse, DragOfASelectionBeyondTheLoadedTextReadsItThroughTheFile)
{
    std::string original = Lines(40000);  // 880 000 bytes, several segments
    MouseView& view = Open(original);
    const viewData& d = view.GetPaneData(0);
    ASSERT_LT(d.segmentEnd, int64_t(original.size()));
    const int64_t s = LineStartOffset(6);
    const int64_t e = int64_t(original.size()) - 22;
    view.SetSelectionForPane(0, s, e);
    Settle();
    ASSERT_EQ(s, d.selectionStart);
    ASSERT_EQ(e, d.selectionEnd);
    view.dropAt = [&] { return PointOf(LineStartOffset(2)); };
    ctrl_->m_dragTextPending = true;
    view.RunTextDrag(0, PointOf(LineStartOffset(7)));
    ASSERT_EQ(1, view.drags);
    EXPECT_EQ(size_t(e - s), view.dragged.size());
    ASSERT_TRUE(view.WriteBackPane(0));
    std::string moved = original.substr(0, size_t(LineStartOffset(2))) + original.substr(size_t(s), size_t(e - s)) +
                        original.substr(size_t(LineStartOffset(2)), size_t(s - LineStartOffset(2))) +
                        original.substr(size_t(e));
    EXPECT_EQ(moved, zvtest::ReadFile(path_));
    doc_.UndoOrRedo(&view, true);
    ASSERT_TRUE(view.WriteBackPane(0));
    EXPECT_EQ(original, zvtest::ReadFile(path_));
    EXPECT_TRUE(asker_.messages.empty());
}

TEST_F(Mouse, DragOfMoreThanTheClipboardTakesIsRefusedAndMovesNothing)
{
    // 130 MiB of lines: more than a drag carries.
    const std::string line = "0000 alpha beta gamma\n";
    path_ = dir_.file("work.txt");
    {
        FILE* f = std::fopen(path_.c_str(), "wb");
        ASSERT_NE(nullptr, f);
        std::string block;
        for (int i = 0; i < 4096 * 4; ++i)
            block += line;
        const int64_t want = int64_t(130) << 20;
        for (int64_t done = 0; done < want; done += int64_t(block.size()))
            ASSERT_EQ(block.size(), std::fwrite(block.data(), 1, block.size(), f));
        std::fclose(f);
    }
    ASSERT_TRUE(doc_.OpenFile(path_));
    view_ = &AddShownView("mouse test");
    ctrl_ = view_->GetTextCtrl(0);
    Settle();
    MouseView& view = *view_;
    const int64_t size = doc_.GetFileLength();
    view.SetSelectionForPane(0, 22, size - 22);
    view.dropAt = [&] { return PointOf(0); };
    ctrl_->m_dragTextPending = true;
    view.RunTextDrag(0, PointOf(30));
    EXPECT_EQ(0, view.drags);
    ASSERT_EQ(1u, asker_.messages.size());
    EXPECT_EQ("Error saving to clipboard.", asker_.messages[0]);
    EXPECT_EQ(size, doc_.GetFileLength());
    EXPECT_FALSE(ctrl_->m_dragTextPending);
}

}  // namespace
