// Carets, selections and the line queries of the editing control: the line
// of an index over small and large tables, line starts, lengths and
// terminators, hidden lines and paging, kept selections and select mode,
// ordered selections, hit testing at pixel positions from measured font
// metrics, virtual space, placement outside the shown rows, caret and match
// range upkeep after edits, and column mode.
#include <gtest/gtest.h>

#include <wx/dcclient.h>
#include <wx/font.h>
#include <wx/frame.h>

#include <string>
#include <vector>

#include "TestEnv.h"
#include "zvTextCtrl.h"
#include "zvTextEditSupport.h"

namespace {

wxFont MonoFont()
{
    return wxFont(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE).FaceName("DejaVu Sans Mono"));
}

wxFont ProportionalFont()
{
    return wxFont(wxFontInfo(10).Family(wxFONTFAMILY_SWISS).FaceName("DejaVu Sans"));
}

std::vector<wxString> g_messages;
void CollectMessage(const wxString& message, long) { g_messages.push_back(message); }

class CaretTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zvTextCtrl::EditorSettings() = zvTextCtrl::EditorSettingsCache();
        g_messages.clear();
        previousShower_ = zvtextedit::SetMessageShower(&CollectMessage);
        frame_ = new wxFrame(nullptr, wxID_ANY, "carets");
        frame_->SetClientSize(800, 600);
        frame_->Show();
        ctrl_ = new zvTextCtrl();
        ASSERT_TRUE(ctrl_->Create(nullptr, nullptr, frame_, wxID_ANY, wxPoint(0, 0), wxSize(600, 400),
                                  wxVSCROLL | wxHSCROLL | wxBORDER_NONE | wxWANTS_CHARS));
        UseFont(MonoFont());
        ctrl_->m_tabStops = {8};
        ctrl_->m_clientWidth = 600;
        ctrl_->m_clientHeight = 400;
        ctrl_->m_renderer.m_visibleRows = 20;
        ctrl_->m_renderer.m_topLine = 0;
        if (ctrl_->m_carets.empty())
            ctrl_->m_carets.emplace_back();
    }

    void TearDown() override
    {
        frame_->Destroy();
        zvtextedit::SetMessageShower(previousShower_);
        zvTextCtrl::EditorSettings() = zvTextCtrl::EditorSettingsCache();
    }

    void UseFont(const wxFont& font)
    {
        ctrl_->m_renderer.SetFont(font);
        ctrl_->m_renderer.MeasureFont();
    }

    // Loads the text and lays it out with the control's own layout.
    void Load(const std::wstring& text)
    {
        ctrl_->m_text.assign(text.begin(), text.end());
        ctrl_->m_text.push_back(0);
        ctrl_->m_textLength = static_cast<int64_t>(text.size());
        ctrl_->RecalcLayout();
        ctrl_->m_renderer.m_visibleRows = 20;
        ctrl_->m_renderer.m_topLine = 0;
        ASSERT_TRUE(ctrl_->m_layoutReady);
    }

    // A table of rows of the given lengths, each ended by a one-character
    // terminator, set up by hand (text of 'x' and LF).
    void LoadRows(const std::vector<int64_t>& lengths)
    {
        std::wstring text;
        ctrl_->m_lines.assign(lengths.size() + 1, VisualLine());
        for (size_t i = 0; i < lengths.size(); ++i) {
            VisualLine& line = ctrl_->m_lines[i];
            line.start = static_cast<uint32_t>(text.size());
            line.precedingTerminator = i ? 1 : 0;
            line.lineNumber = static_cast<uint32_t>(i);
            text.append(static_cast<size_t>(lengths[i]), L'x');
            if (i + 1 < lengths.size())
                text.push_back(L'\n');
        }
        ctrl_->m_lines.back().start = static_cast<uint32_t>(text.size());
        ctrl_->m_lines.back().lineNumber = static_cast<uint32_t>(lengths.size());
        ctrl_->m_text.assign(text.begin(), text.end());
        ctrl_->m_text.push_back(0);
        ctrl_->m_textLength = static_cast<int64_t>(text.size());
        ctrl_->m_lineCount = static_cast<int64_t>(lengths.size());
        ctrl_->m_layoutReady = 1;
    }

    int64_t Width(const std::wstring& s)
    {
        wxClientDC dc(ctrl_);
        return ctrl_->TextWidth(dc, s.data(), static_cast<int64_t>(s.size()));
    }

    int64_t Margin() const { return ctrl_->m_renderer.m_gutterWidth + 2; }

    Caret& Main() { return ctrl_->m_carets.front(); }

    wxFrame* frame_ = nullptr;
    zvTextCtrl* ctrl_ = nullptr;
    zvtextedit::MessageShower previousShower_ = nullptr;
};

// ---- the line of an index ------------------------------------------------------------------

TEST_F(CaretTest, LineOfIndexFindsEveryRowOfSmallAndLargeTables)
{
    for (size_t rows : {size_t(1), size_t(5), size_t(61), size_t(2500), size_t(5000)}) {
        std::vector<int64_t> lengths(rows);
        for (size_t i = 0; i < rows; ++i)
            lengths[i] = static_cast<int64_t>(i % 7);  // empty rows too
        LoadRows(lengths);
        SCOPED_TRACE(rows);
        for (int64_t row = 0; row < ctrl_->m_lineCount; ++row) {
            const int64_t start = ctrl_->m_lines[static_cast<size_t>(row)].start;
            if (row == 0 || start > 0) {
                ASSERT_EQ(ctrl_->LineOfIndex(start), row);
                // The last character of the row and its terminator stay on it.
                const int64_t end = start + lengths[static_cast<size_t>(row)];
                if (end < ctrl_->m_textLength) {
                    ASSERT_EQ(ctrl_->LineOfIndex(end), row);
                }
            }
        }
        EXPECT_EQ(ctrl_->LineOfIndex(0), 0);
        EXPECT_EQ(ctrl_->LineOfIndex(-5), 0);
        EXPECT_EQ(ctrl_->LineOfIndex(ctrl_->m_textLength), ctrl_->m_lineCount - 1);
        EXPECT_EQ(ctrl_->LineOfIndex(ctrl_->m_textLength + 100), ctrl_->m_lineCount - 1);
    }
}

TEST_F(CaretTest, StartsLengthsAndTerminatorsOfLaidOutLines)
{
    ctrl_->m_terminatorChar = 10;
    Load(L"ab\r\ncde\nf\n");
    // Rows: "ab" + CR LF, "cde" + LF, "f" + LF, and the empty last line.
    ASSERT_EQ(ctrl_->m_lineCount, 4);
    struct Row {
        int64_t start, length, terminator;
    } rows[] = {{0, 2, 2}, {4, 3, 1}, {8, 1, 1}, {10, 0, 0}};
    for (int64_t r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(ctrl_->LineStart(r), rows[r].start);
        EXPECT_EQ(ctrl_->LineLength(r), rows[r].length);
        EXPECT_EQ(ctrl_->TerminatorLength(r), rows[r].terminator);
        EXPECT_EQ(ctrl_->DocumentLineOf(rows[r].start), r);
    }
    EXPECT_EQ(ctrl_->LineStart(-1), 0);
    EXPECT_EQ(ctrl_->LineStart(99), ctrl_->m_textLength);
    EXPECT_EQ(ctrl_->LineLength(99), 0);
    EXPECT_EQ(ctrl_->RowOfLineNumber(2), 2);
    EXPECT_EQ(ctrl_->LastLineNumber(), 3);
}

TEST_F(CaretTest, WrappedRowsAnswerForTheirLogicalLine)
{
    ctrl_->m_wordWrap = true;
    ctrl_->m_wrapAtColumn = 1;
    ctrl_->m_wrapColumn = 10;
    Load(L"aaaa bbbb cccc dddd\nxy");
    ASSERT_GE(ctrl_->m_lineCount, 3);
    const int64_t second = 1;
    ASSERT_TRUE(ctrl_->m_lines[second].continuation);
    EXPECT_EQ(ctrl_->FirstRowOfLine(second), 0);
    EXPECT_EQ(ctrl_->LineStart(second, true), 0);
    EXPECT_EQ(ctrl_->LineLength(second, true), 19);
    EXPECT_EQ(ctrl_->TerminatorLength(0), 0);  // a continuation follows
    const int64_t last = ctrl_->NextLineRow(0);
    EXPECT_EQ(ctrl_->LineStart(last), 20);
    EXPECT_EQ(ctrl_->DocumentLineOf(21), 1);

    // The main caret's display column counts the earlier rows of its line.
    Main().line = second;
    Main().displayColumn = 2;
    const int64_t firstWidth = ctrl_->DisplayColumn(ctrl_->LineLength(0), 0);
    EXPECT_EQ(ctrl_->GetLogicalDisplayColumn(), firstWidth + 2);
}

// ---- hidden lines and paging ----------------------------------------------------------------

TEST_F(CaretTest, PagingStopsAtTheEnds)
{
    ctrl_->m_renderer.m_visibleRows = 10;
    LoadRows({1, 1, 1});
    int64_t row = 1;
    EXPECT_TRUE(ctrl_->PageVisibleLines(true, row));
    EXPECT_EQ(row, 2);
    EXPECT_FALSE(ctrl_->PageVisibleLines(true, row));

    LoadRows(std::vector<int64_t>(30, 2));
    row = 5;
    EXPECT_TRUE(ctrl_->PageVisibleLines(false, row));
    EXPECT_EQ(row, 0);
    row = 3;
    EXPECT_TRUE(ctrl_->PageVisibleLines(true, row));
    EXPECT_EQ(row, 13);
}

TEST_F(CaretTest, HiddenLinesAreSteppedOverAndCounted)
{
    LoadRows(std::vector<int64_t>(12, 3));  // rows start at 4k
    // Fold rows 3..6 under row 2.
    ctrl_->SetLinesHidden(ctrl_->LineStart(2), ctrl_->LineStart(6), true);
    ctrl_->RecountHiddenLines(false);
    for (int64_t r = 0; r < 12; ++r)
        EXPECT_EQ(ctrl_->IsLineHidden(r), r >= 3 && r <= 6) << r;
    EXPECT_EQ(ctrl_->VisibleLineCount(), 8);

    int64_t row = 2;
    EXPECT_TRUE(ctrl_->StepVisibleLine(true, row));
    EXPECT_EQ(row, 7);
    EXPECT_TRUE(ctrl_->StepVisibleLine(false, row));
    EXPECT_EQ(row, 2);
    row = 11;
    EXPECT_FALSE(ctrl_->StepVisibleLine(true, row));

    int64_t moved = 0;
    EXPECT_EQ(ctrl_->MoveVisibleLines(1, 3, &moved), 7);  // 1 -> 2 -> 7 -> 8
    EXPECT_EQ(moved, 3);
    ctrl_->m_renderer.m_topLine = 0;
    EXPECT_EQ(ctrl_->VisibleLinesBetween(8, -1), 4);
    EXPECT_EQ(ctrl_->VisibleLinesBetween(0, 8), -4);
    EXPECT_EQ(ctrl_->VisibleLineOf(ctrl_->LineStart(9)).first, 5);

    // Showing the range again makes every row visible with single steps.
    ctrl_->SetLinesHidden(ctrl_->LineStart(2), ctrl_->LineStart(6), false);
    ctrl_->RecountHiddenLines(false);
    EXPECT_EQ(ctrl_->VisibleLineCount(), 12);
    row = 2;
    EXPECT_TRUE(ctrl_->StepVisibleLine(true, row));
    EXPECT_EQ(row, 3);
    EXPECT_EQ(ctrl_->VisibleLinesBetween(8, -1), 8);
}

TEST_F(CaretTest, BookmarkMarksOnlyLoadedLines)
{
    LoadRows({2, 2, 2});
    EXPECT_TRUE(ctrl_->SetBookmarkMark(1, true));
    EXPECT_TRUE(ctrl_->m_lines[1].bookmark);
    EXPECT_FALSE(ctrl_->SetBookmarkMark(17, true));
}

// ---- selections -------------------------------------------------------------------------------

TEST_F(CaretTest, SelectionsAreOrderedAndClamped)
{
    Load(L"hello world\nsecond line");
    struct Case {
        int64_t from, to;
        bool caretAtEnd;
        int32_t start, end, index, anchor;
    } cases[] = {
        {2, 7, true, 2, 7, 7, 2},
        {7, 2, true, 2, 7, 2, 7},
        {2, 7, false, 2, 7, 2, 7},
        {-4, 500, true, 0, 23, 23, 0},
        {5, 5, true, 5, 5, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        ctrl_->SetCaretSelection(c.from, c.to, 0, true, c.caretAtEnd, false);
        EXPECT_EQ(Main().selStart, c.start);
        EXPECT_EQ(Main().selEnd, c.end);
        EXPECT_EQ(Main().index, c.index);
        EXPECT_EQ(Main().anchor, c.anchor);
        int64_t s = 0, e = 0;
        const bool forward = ctrl_->GetCaretSelection(s, e, 7 /* past the carets: the main one */, false);
        EXPECT_EQ(s, c.start);
        EXPECT_EQ(e, c.end);
        EXPECT_EQ(forward, c.start == c.anchor);
    }
    ctrl_->SetCaretSelection(12, 15, 0, true, true, false);
    EXPECT_EQ(Main().line, 1);
    EXPECT_EQ(Main().lineStart, 12);
    EXPECT_EQ(Main().column, 3);
}

TEST_F(CaretTest, SelectModeKeepsTheSelectionAndResumesFromItsAnchor)
{
    Load(L"abcdefghij");
    ctrl_->SetCaretSelection(2, 6, 0, true, true, false);
    ctrl_->SetSelectMode(false);
    EXPECT_TRUE(ctrl_->m_selectionKept);
    EXPECT_TRUE(ctrl_->KeptSelection());
    EXPECT_FALSE(ctrl_->HasSelectionUnlessKept(0));

    int64_t s = -1, e = -1;
    ctrl_->GetCaretSelection(s, e, 0, false);
    EXPECT_EQ(s, 6);
    EXPECT_EQ(e, 6);
    ctrl_->GetCaretSelection(s, e, 0, true);
    EXPECT_EQ(s, 2);
    EXPECT_EQ(e, 6);

    // An edit before the kept selection moves it with its anchor.
    ctrl_->ShiftKeptSelection(0, 3);
    EXPECT_EQ(Main().selStart, 5);
    EXPECT_EQ(Main().selEnd, 9);
    EXPECT_EQ(Main().anchor, 5);

    ctrl_->SetSelectMode(true);
    EXPECT_FALSE(ctrl_->m_selectionKept);
    EXPECT_EQ(Main().anchor, 5);
    EXPECT_TRUE(ctrl_->m_selectMode);
}

TEST_F(CaretTest, FinishedMovesCollapseOrExtendTheSelection)
{
    Load(L"one two\tthree\nfour");
    struct Case {
        const char* what;
        bool extend;
        int32_t index, anchor;
        int32_t start, end, displayColumn;
    } cases[] = {
        {"a plain move collapses", false, 9, 2, 9, 9, 9},
        {"an extending move orders the ends", true, 1, 6, 1, 6, 1},
        {"past the text it is clamped", false, 400, 0, 18, 18, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ctrl_->m_selectMode = c.extend;
        Main().index = c.index;
        Main().anchor = c.anchor;
        EXPECT_TRUE(ctrl_->FinishCaretMove(0, 0, 0, true, 0, false));
        EXPECT_EQ(Main().selStart, c.start);
        EXPECT_EQ(Main().selEnd, c.end);
        EXPECT_EQ(Main().displayColumn, c.displayColumn);
        EXPECT_EQ(Main().colSelEnd, c.displayColumn);
    }
    ctrl_->m_selectMode = false;

    // SetCaretIndex moves the main caret without touching the selection.
    ctrl_->SetCaretSelection(0, 3, 0, true, true, false);
    ctrl_->SetCaretIndex(16);
    EXPECT_EQ(Main().index, 16);
    EXPECT_EQ(Main().line, 1);
    EXPECT_EQ(Main().column, 2);
    EXPECT_EQ(Main().selEnd, 3);

    // A kept selection is released in place while the caret is at one of its
    // ends, and dropped otherwise.
    ctrl_->SetCaretSelection(2, 6, 0, true, true, false);
    ctrl_->SetSelectMode(false);
    ctrl_->ReleaseKeptSelection();
    EXPECT_FALSE(ctrl_->m_selectionKept);
    EXPECT_EQ(Main().selStart, 2);
    EXPECT_EQ(Main().selEnd, 6);
    ctrl_->SetSelectMode(false);
    Main().index = 4;
    ctrl_->ReleaseKeptSelection();
    EXPECT_FALSE(ctrl_->m_selectionKept);
    EXPECT_EQ(Main().selStart, 4);
    EXPECT_EQ(Main().selEnd, 4);
}

TEST_F(CaretTest, HighlightRangesFollowEdits)
{
    ctrl_->m_highlightRanges = {{2, 4}, {10, 14}, {20, 22}, {30, 33}};
    ctrl_->m_foundRangesChanged = false;
    ctrl_->ShiftHighlightRanges(12, 5);  // inside the second range
    ASSERT_EQ(ctrl_->m_highlightRanges.size(), 3u);
    EXPECT_EQ(ctrl_->m_highlightRanges[0].start, 2);
    EXPECT_EQ(ctrl_->m_highlightRanges[1].start, 25);
    EXPECT_EQ(ctrl_->m_highlightRanges[2].end, 38);
    EXPECT_TRUE(ctrl_->m_foundRangesChanged);

    // A deletion reaching into a range removes it instead of moving it
    // before the deleted stretch.
    ctrl_->ShiftHighlightRanges(24, -3);
    ASSERT_EQ(ctrl_->m_highlightRanges.size(), 2u);
    EXPECT_EQ(ctrl_->m_highlightRanges[1].start, 32);
}

TEST_F(CaretTest, MatchRangesAndCaretsFollowEdits)
{
    struct Case {
        const char* what;
        int64_t a, b, change;
        int32_t start, end;  // expected pair after the edit, starting from (10, 14)
    } cases[] = {
        {"insert at the end extends", 14, 14, 3, 10, 17},
        {"insert at the start moves the end", 10, 10, 3, 10, 17},
        {"insert before moves both", 2, 2, 3, 13, 17},
        {"insert after changes nothing", 20, 20, 3, 10, 14},
        {"deletion swallowing it resets", 8, 16, -8, -1, -1},
        {"deletion of its tail shortens it", 12, 16, -4, 10, 12},
    };
    Load(std::wstring(40, L'x'));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ctrl_->m_tagOpen[0] = 10;
        ctrl_->m_tagOpen[1] = 14;
        ctrl_->AdjustAfterEdit(c.a, c.b, c.change, -1);
        EXPECT_EQ(ctrl_->m_tagOpen[0], c.start);
        EXPECT_EQ(ctrl_->m_tagOpen[1], c.end);
    }

    // Two carets: an edit made by caret 1 at p leaves caret 0 at p alone;
    // an edit with no caret moves it.
    ASSERT_TRUE(ctrl_->AddCaret());
    ASSERT_EQ(ctrl_->CaretCount(), 2);
    Main().index = Main().anchor = Main().selStart = Main().selEnd = 5;
    ctrl_->ShiftCaretsIfMulti(5, 2, 1);
    EXPECT_EQ(Main().index, 5);
    ctrl_->ShiftCaretsIfMulti(5, 2, -1);
    EXPECT_EQ(Main().index, 7);
    // A deletion around a caret puts it at the deletion's start.
    ctrl_->ShiftCaretsIfMulti(4, -6, -1);
    EXPECT_EQ(Main().index, 4);
    EXPECT_EQ(Main().line, 0);
}

// ---- hit testing and placement ----------------------------------------------------------------------

TEST_F(CaretTest, HitTestingFollowsTheMeasuredCharacters)
{
    for (const wxFont& font : {MonoFont(), ProportionalFont()}) {
        UseFont(font);
        Load(L"Wide iii\tmm\nnext");
        SCOPED_TRACE(font.GetFaceName().ToStdString());
        const std::wstring line = L"Wide iii\tmm";
        // A click one pixel into a character stays before it; one pixel
        // short of its right edge goes after it.
        struct Case {
            size_t before;   // characters before the one hit
            bool nearEnd;    // near the character's right edge, else its left
            int32_t column;  // expected char column
        } cases[] = {{0, false, 0}, {0, true, 1}, {3, false, 3}, {3, true, 4}, {6, true, 7}, {9, false, 9}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.before);
            const int64_t left = Width(line.substr(0, c.before));
            const int64_t full = Width(line.substr(0, c.before + 1));
            const int64_t x = Margin() + (c.nearEnd ? full - 1 : left + 1);
            Main().line = 0;
            Main().preferredColumn = -1;
            ctrl_->PlaceCaretAtX(x, 0);
            EXPECT_EQ(Main().column, c.column);
            EXPECT_EQ(Main().virtualColumns, 0);
            // Kerning may shift a prefix's width by a pixel against the
            // per-character extents.
            EXPECT_NEAR(Main().x, Margin() + Width(line.substr(0, static_cast<size_t>(c.column))), 1);
            EXPECT_EQ(Main().displayColumn, ctrl_->DisplayColumn(c.column, 0));
        }
        // A click left of the text: the margin and the line start.
        Main().preferredColumn = -1;
        ctrl_->PlaceCaretAtX(0, 0);
        EXPECT_EQ(Main().column, 0);
        EXPECT_EQ(Main().x, Margin());
    }
}

TEST_F(CaretTest, ClicksBeyondTheLineEndUseVirtualSpaceOnlyWhenAllowed)
{
    Load(L"abc\nlonger line");
    const int64_t cell = ctrl_->ColumnsToPixels(1);
    const int64_t x = Margin() + Width(L"abc") + cell * 5 + cell / 4;

    Main().line = 0;
    Main().preferredColumn = -1;
    ctrl_->PlaceCaretAtX(x, 0);
    EXPECT_EQ(Main().column, 3);
    EXPECT_EQ(Main().virtualColumns, 0);
    EXPECT_EQ(Main().x, Margin() + Width(L"abc"));

    zvTextCtrl::EditorSettings().cursorBeyondLineEnd = true;
    Main().preferredColumn = -1;
    ctrl_->PlaceCaretAtX(x, 0);
    EXPECT_EQ(Main().virtualColumns, 5);
    EXPECT_EQ(Main().column, 8);
    EXPECT_EQ(Main().displayColumn, 8);

    std::vector<wchar_t> spaces{L'q'};
    EXPECT_EQ(ctrl_->TakeVirtualSpaces(0, true, spaces), 5);
    EXPECT_EQ(std::wstring(spaces.begin(), spaces.end()), L"q    ");
    EXPECT_EQ(Main().virtualColumns, 0);
    EXPECT_EQ(Main().column, 3);

    // Never past the column limit.
    zvTextCtrl::EditorSettings().maxVisualLineLength = 6;
    Main().preferredColumn = -1;
    ctrl_->PlaceCaretAtX(Margin() + cell * 400, 0);
    EXPECT_LE(Main().displayColumn, 6);
    EXPECT_EQ(Main().virtualColumns, 3);
}

TEST_F(CaretTest, LineEdgesPutTheCaretAtTheMeasuredEnds)
{
    Load(L"one\ttwo\nx");
    Main().line = 0;
    ctrl_->MoveCaretToLineEdge(false, 0);
    EXPECT_EQ(Main().index, 7);
    EXPECT_EQ(Main().column, 7);
    EXPECT_EQ(Main().x, Margin() + Width(L"one\ttwo"));
    EXPECT_EQ(Main().displayColumn, 11);
    ctrl_->MoveCaretToLineEdge(true, 0);
    EXPECT_EQ(Main().index, 0);
    EXPECT_EQ(Main().x, Margin());
}

TEST_F(CaretTest, CaretsOutsideTheShownRowsAreNotDrawnAndDoNotScroll)
{
    std::wstring text;
    for (int i = 0; i < 40; ++i)
        text += L"line\n";
    Load(text);
    ctrl_->m_renderer.m_visibleRows = 10;
    ctrl_->m_renderer.m_topLine = 15;
    ctrl_->PlaceCaret(ctrl_->LineStart(3), true, true, Main());
    EXPECT_EQ(Main().screenX, -100);
    EXPECT_EQ(Main().screenY, -100);
    EXPECT_FALSE(Main().visible);
    EXPECT_EQ(ctrl_->m_renderer.m_topLine, 15);

    ctrl_->m_caretHeight = 12;
    ctrl_->PlaceCaret(ctrl_->LineStart(17) + 2, true, true, Main());
    EXPECT_TRUE(Main().visible);
    const int64_t top = ctrl_->m_renderer.m_showRuler ? ctrl_->m_renderer.m_rulerHeight : 0;
    EXPECT_EQ(Main().screenY, top + ctrl_->m_renderer.m_lineHeight * 3 - 12);
    EXPECT_EQ(Main().x, Margin() + Width(L"li"));
}

TEST_F(CaretTest, PlacementScrollsSidewaysOnlyWithoutWindowWrap)
{
    const std::wstring line(300, L'm');
    Load(line + L"\nshort");
    const int64_t width = ctrl_->TextAreaWidth();
    ASSERT_GT(Width(line.substr(0, 200)), width);

    // Past the right edge: the caret lands at nine tenths of the area.
    ctrl_->PlaceCaret(200, true, true, Main());
    const int64_t scroll = ctrl_->m_renderer.m_scrollX;
    EXPECT_GT(scroll, 0);
    EXPECT_EQ(Main().x - scroll, width / 10 * 9);
    EXPECT_EQ(Main().x, Margin() + Width(line.substr(0, 200)));

    // Back at the line start the area scrolls home.
    ctrl_->PlaceCaret(0, true, true, Main());
    EXPECT_EQ(ctrl_->m_renderer.m_scrollX, 0);
    EXPECT_EQ(Main().x, Margin());

    // Without keep-visible nothing scrolls and the caret is not drawn.
    ctrl_->PlaceCaret(200, true, false, Main());
    EXPECT_EQ(ctrl_->m_renderer.m_scrollX, 0);
    EXPECT_FALSE(Main().visible);

    // Wrapping at the window edge never scrolls; the caret is drawn at the edge.
    ctrl_->m_wordWrap = true;
    ctrl_->m_wrapAtColumn = 0;
    ctrl_->m_caretWidth = 2;
    ctrl_->PlaceCaret(200, true, true, Main());
    EXPECT_EQ(ctrl_->m_renderer.m_scrollX, 0);
    EXPECT_EQ(Main().screenX, Margin() + width - 2 - 1);
}

TEST_F(CaretTest, CaretShapeFollowsTheModeAndFontAndShowsOnlyWithFocus)
{
    Load(L"abc\ndef");
    ASSERT_TRUE(ctrl_->AddCaret());
    const zvTextRenderer& r = ctrl_->m_renderer;
    const int32_t height = static_cast<int32_t>(std::max<int64_t>(1, r.m_caretHeightSource));
    struct Case {
        bool insert;
        bool focus;
        int32_t width;
        int caretOn;
    } cases[] = {
        {true, false, 1, 0},
        {true, true, 1, 1},
        {false, true, static_cast<int32_t>(std::max<int64_t>(1, r.m_charWidth - r.m_charSpacing)), 1},
        {false, false, static_cast<int32_t>(std::max<int64_t>(1, r.m_charWidth - r.m_charSpacing)), 0},
    };
    for (const Case& c : cases) {
        for (Caret& caret : ctrl_->m_carets) {
            caret.drawn = false;
            caret.visible = true;
            caret.redraw[0] = caret.redraw[1] = 1;
        }
        ctrl_->m_insertMode = c.insert;
        ctrl_->m_hasFocus = c.focus;
        ctrl_->m_caretOn = c.focus ? 0 : 1;
        ctrl_->RecomputeCaretShape();
        SCOPED_TRACE(testing::Message() << "insert " << c.insert << " focus " << c.focus);
        EXPECT_EQ(ctrl_->m_caretWidth, c.width);
        EXPECT_EQ(ctrl_->m_caretHeight, height);
        EXPECT_EQ(ctrl_->m_caretOn, c.caretOn);
        for (const Caret& caret : ctrl_->m_carets) {
            EXPECT_TRUE(caret.drawn) << "every caret is drawn again in its new shape";
            EXPECT_FALSE(caret.visible) << "positions wait for the next placement";
            EXPECT_EQ(caret.redraw[0], 0);
            EXPECT_EQ(caret.redraw[1], 0);
        }
    }
}

TEST_F(CaretTest, AddedCaretsCopyTheMainCaret)
{
    Load(L"abc def");
    ctrl_->SetCaretSelection(1, 3, 0, true, true, false);
    ASSERT_TRUE(ctrl_->AddCaret());
    ASSERT_EQ(ctrl_->CaretCount(), 2);
    EXPECT_EQ(ctrl_->m_carets[1].selStart, 1);
    EXPECT_EQ(ctrl_->m_carets[1].selEnd, 3);
    EXPECT_EQ(ctrl_->CaretIndex(1), 3);
    wchar_t ch = 0;
    ASSERT_TRUE(ctrl_->CharAtCaret(0, 1, ch));
    EXPECT_EQ(ch, L' ');
    EXPECT_FALSE(ctrl_->CharAtCaret(10, 1, ch));

    // Setting the view's selection drops the extra carets.
    ctrl_->SetSelection(4, 6, true, true, false, -1);
    EXPECT_EQ(ctrl_->CaretCount(), 1);
    EXPECT_EQ(Main().selStart, 4);
}

// ---- column mode ---------------------------------------------------------------------------------

TEST_F(CaretTest, ColumnModeRefusalsLeaveTheModeOff)
{
    Load(L"abc\ndef");
    ctrl_->m_fixedPitch = true;
    ctrl_->m_hexMode = true;
    EXPECT_FALSE(ctrl_->SetColumnMode(true));
    ctrl_->m_hexMode = false;
    ctrl_->m_wordWrap = true;
    EXPECT_FALSE(ctrl_->SetColumnMode(true));
    ctrl_->m_wordWrap = false;
    ctrl_->m_fixedPitch = false;
    EXPECT_FALSE(ctrl_->SetColumnMode(true));
    EXPECT_FALSE(ctrl_->m_columnMode);
    ASSERT_EQ(g_messages.size(), 3u);
    EXPECT_EQ(g_messages[0], "This operation not supported in HEX mode");
    EXPECT_EQ(g_messages[1], "This operation not supported with Word Wrap");
    EXPECT_EQ(g_messages[2], "A fixed width font is required for Column Mode");

    ctrl_->m_fixedPitch = true;
    EXPECT_TRUE(ctrl_->SetColumnMode(true));
    EXPECT_FALSE(ctrl_->SetColumnMode(true));
    // Switching off never asks for the font.
    ctrl_->m_fixedPitch = false;
    EXPECT_TRUE(ctrl_->SetColumnMode(false));
}

TEST_F(CaretTest, MultiLineBlockSelectionsOnlyInColumnMode)
{
    Load(L"abcdef\nabcdef\nabcdef");
    ctrl_->SetCaretSelection(2, 11, 0, true, true, false);
    EXPECT_FALSE(ctrl_->HasMultiLineSelection(false));

    ctrl_->m_fixedPitch = true;
    ASSERT_TRUE(ctrl_->SetColumnMode(true));
    ctrl_->SetCaretSelection(2, 11, 0, true, true, true);
    EXPECT_EQ(Main().colSelStart, 2);
    EXPECT_EQ(Main().colSelEnd, 4);
    EXPECT_TRUE(ctrl_->HasMultiLineSelection(true));
    int64_t first = 0, last = 0;
    ctrl_->GetBlockColumns(first, last);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 4);

    // The same column on both lines: a block of no width.
    ctrl_->SetCaretSelection(2, 9, 0, true, true, true);
    EXPECT_TRUE(ctrl_->HasMultiLineSelection(false));
    EXPECT_FALSE(ctrl_->HasMultiLineSelection(true));
}

} // namespace
