// Caret movement of a real control: arrows, Home and End, pages, word moves,
// the line-scroll commands, selection extension, hex-mode cells, scrolling
// that keeps the caret line shown, highlight all and the completion list.
#include <gtest/gtest.h>

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/listbox.h>

#include <string>
#include <vector>

#include "FindReplace/zvFindOptions.h"
#include "FindReplace/zvLegacyREFind.h"
#include "Generated/zvConfig.h"
#include "zvTextCtrl.h"

namespace {

class MoveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Setting("Absolute Home", "false");
        Setting("NoLeftCursorToPrevLine", "false");
        Setting("Cursor Beyound Line End", "false");
        Setting("Stop At Underscore", "false");
        Setting("Stop At Camel Case", "false");
        Setting("Cursor Off Selection", "false");
        // A control window has no native scroll bars on GTK: the toolkit's
        // complaint about setting one must not stop the run.
        wxSetAssertHandler(nullptr);
        frame_ = new wxFrame(nullptr, wxID_ANY, "move");
        ctrl_ = new zvTextCtrl();
        ASSERT_TRUE(ctrl_->Create(nullptr, nullptr, frame_, wxID_ANY, wxDefaultPosition, wxSize(640, 400),
                                  wxWANTS_CHARS | wxHSCROLL | wxVSCROLL));
    }
    void TearDown() override { frame_->Destroy(); }

    static void Setting(const char* key, const char* value)
    {
        zvConfig* config = zvConfig::Get();
        config->WriteValue("Settings", key, value, false);
        const bool on = wxString(value) == "true";
        if (wxString(key) == "Absolute Home")
            config->m_AbsoluteHome = on;
        else if (wxString(key) == "NoLeftCursorToPrevLine")
            config->m_NoLeftCursorToPrevLine = on;
        else if (wxString(key) == "Cursor Off Selection")
            config->m_CursorOffSelection = on;
        zvTextCtrl::LoadEditorSettings();
    }

    // Loads the text, one visual line per logical line, with `rows` visible rows.
    void Load(const std::wstring& text, int64_t rows = 10)
    {
        ASSERT_TRUE(ctrl_->SetText(text.c_str(), int64_t(text.size())));
        int64_t lines = 1;
        for (wchar_t c : text)
            lines += c == L'\n';
        ASSERT_EQ(ctrl_->m_lineCount, lines);
        ctrl_->m_renderer.m_visibleRows = rows;
        ctrl_->m_renderer.m_topLine = 0;
        ctrl_->m_renderer.m_bottomLine = std::min(rows, lines) - 1;
        Put(0);
    }

    Caret& C() { return ctrl_->m_carets[0]; }

    void Put(int64_t index)
    {
        Caret& c = C();
        c.index = c.anchor = c.selStart = c.selEnd = int32_t(index);
        c.preferredColumn = -1;
        c.virtualColumns = 0;
        ctrl_->PlaceCaretAt(index, true, false, 0, -1, -1);
    }

    void Select(int64_t anchor, int64_t index)
    {
        Caret& c = C();
        c.anchor = int32_t(anchor);
        c.index = int32_t(index);
        c.selStart = int32_t(std::min(anchor, index));
        c.selEnd = int32_t(std::max(anchor, index));
        c.preferredColumn = -1;
        ctrl_->PlaceCaretAt(index, true, false, 0, -1, -1);
    }

    // A key as the view passes it; the view applies the scroll it returns.
    int64_t Key(int key, bool extend = false)
    {
        const int64_t scroll = ctrl_->MoveByKey(key, extend, false, 0, true);
        if (scroll != 0)
            ctrl_->ScrollLines(int(scroll));
        return scroll;
    }

    int64_t Index() { return C().index; }
    int64_t Top() { return ctrl_->m_renderer.m_topLine; }

    wxFrame* frame_ = nullptr;
    zvTextCtrl* ctrl_ = nullptr;
};

std::wstring Lines(int count, const std::wstring& body = L"line")
{
    std::wstring text;
    for (int i = 0; i < count; ++i) {
        if (i)
            text += L'\n';
        text += body + std::to_wstring(i);
    }
    return text;
}

// ---- arrows ---------------------------------------------------------------------------------------

TEST_F(MoveTest, LeftAndRightStepCharactersAndCrossLineEnds)
{
    Load(L"abc\ndef");
    Key(WXK_LEFT);
    EXPECT_EQ(Index(), 0) << "Left at the text start does nothing";
    Key(WXK_RIGHT);
    EXPECT_EQ(Index(), 1);
    Put(3);
    Key(WXK_RIGHT);
    EXPECT_EQ(Index(), 4) << "Right at a line end goes to the next line's start";
    Key(WXK_LEFT);
    EXPECT_EQ(Index(), 3) << "Left at a line start goes to the previous line's end";
    Put(7);
    Key(WXK_RIGHT);
    EXPECT_EQ(Index(), 7) << "Right at the end of the last line stays";
}

TEST_F(MoveTest, NoLeftCursorToPrevLineKeepsTheCaretAtColumnZero)
{
    Setting("NoLeftCursorToPrevLine", "true");
    Load(Lines(8));
    const int64_t start5 = ctrl_->LineStart(5, false);
    Put(start5);
    Key(WXK_LEFT);
    EXPECT_EQ(Index(), start5);
}

TEST_F(MoveTest, UpAndDownKeepTheColumnAndClampToShortLines)
{
    Load(L"abcdef\nab\nabcdef");
    Put(5);
    Key(WXK_DOWN);
    EXPECT_EQ(Index(), 9) << "the short line's end";
    Key(WXK_DOWN);
    EXPECT_EQ(Index(), 15) << "the first column again on a long line";
    Key(WXK_UP);
    Key(WXK_UP);
    EXPECT_EQ(Index(), 5);
}

TEST_F(MoveTest, UpOnTheFirstLineMovesOnlyWhenExtendingOrForPrevLine)
{
    Load(L"abcdefghij\nx");
    Put(7);
    Key(WXK_UP);
    EXPECT_EQ(Index(), 7);
    Key(31352);
    EXPECT_EQ(Index(), 0);
    Put(7);
    Key(WXK_UP, true);
    EXPECT_EQ(Index(), 0);
    EXPECT_EQ(C().selStart, 0);
    EXPECT_EQ(C().selEnd, 7);
}

TEST_F(MoveTest, DownOnTheLastLineGoesToItsEndOnlyForNextLine)
{
    Load(L"x\nabcdef");
    Put(3);
    Key(WXK_DOWN);
    EXPECT_EQ(Index(), 3);
    Key(31350);
    EXPECT_EQ(Index(), 8);
}

// ---- selections ---------------------------------------------------------------------------------------

TEST_F(MoveTest, ShiftExtendsTheSelectionFromTheAnchor)
{
    // the same letters on both lines: Down keeps the column in any font
    Load(L"abcdef\nabcdef");
    Put(2);
    Key(WXK_RIGHT, true);
    Key(WXK_RIGHT, true);
    EXPECT_EQ(C().selStart, 2);
    EXPECT_EQ(C().selEnd, 4);
    Key(WXK_DOWN, true);
    EXPECT_EQ(C().selStart, 2);
    EXPECT_EQ(C().selEnd, 11);
    Key(WXK_LEFT, true);
    EXPECT_EQ(C().selEnd, 10);
    // a plain move drops the selection
    Key(WXK_RIGHT);
    EXPECT_EQ(C().selStart, C().selEnd);
}

TEST_F(MoveTest, LeftCollapsesASelectionToItsStart)
{
    Load(L"0123456789abcdefghijklmnop\nx");
    Select(10, 20);
    Key(WXK_LEFT);
    EXPECT_EQ(Index(), 10);
    EXPECT_EQ(C().selStart, C().selEnd);
}

TEST_F(MoveTest, UpFromASelectionOnOneLineMovesFromTheCaret)
{
    std::wstring first(30, L'a');
    std::wstring second(30, L'b');
    Load(first + L"\n" + second);
    Select(31 + 10, 31 + 20);
    Key(WXK_UP);
    EXPECT_EQ(Index(), 20);
    // a selection that starts on the previous line: Up goes from its start
    Select(5, 31 + 20);
    Key(WXK_UP);
    EXPECT_EQ(Index(), 5) << "already on line 0: the caret stays at the selection start";
}

// ---- Home and End -------------------------------------------------------------------------------------

TEST_F(MoveTest, SmartHomeGoesToTheTextThenToTheLineStart)
{
    Load(L"x\n    abc");
    Put(7);  // on the b
    ctrl_->MoveHomeEnd(true, false, 0, false);
    EXPECT_EQ(Index(), 6);
    ctrl_->MoveHomeEnd(true, false, 0, false);
    EXPECT_EQ(Index(), 2);
    ctrl_->MoveHomeEnd(false, false, 0, false);
    EXPECT_EQ(Index(), 9);
}

TEST_F(MoveTest, AbsoluteHomeGoesToTheLineStart)
{
    Setting("Absolute Home", "true");
    Load(L"x\n    abc");
    Put(8);
    ctrl_->MoveHomeEnd(true, false, 0, false);
    EXPECT_EQ(Index(), 2);
    Setting("Absolute Home", "false");
    Put(8);
    ctrl_->MoveHomeEnd(true, false, 0, true);
    EXPECT_EQ(Index(), 2) << "the absolute argument";
}

TEST_F(MoveTest, ShiftEndSelectsToTheLineEnd)
{
    Load(L"abcdef\nx");
    Put(2);
    ctrl_->MoveHomeEnd(false, true, 0, false);
    EXPECT_EQ(C().selStart, 2);
    EXPECT_EQ(C().selEnd, 6);
}

// ---- pages and scrolling ------------------------------------------------------------------------------

TEST_F(MoveTest, PageDownAndUpMoveByTheVisibleRows)
{
    Load(Lines(50), 10);
    EXPECT_EQ(Key(WXK_PAGEDOWN), 10);
    EXPECT_EQ(C().line, 10);
    EXPECT_EQ(Top(), 10);
    EXPECT_EQ(Key(WXK_PAGEUP), -10);
    EXPECT_EQ(C().line, 0);
    EXPECT_EQ(Top(), 0);
}

TEST_F(MoveTest, PageDownAtTheDocumentEndInsideTheWindowScrollsNothing)
{
    Load(Lines(5), 10);
    ctrl_->m_segmentAtDocumentEnd = 1;
    EXPECT_EQ(Key(WXK_PAGEDOWN), 0);
    EXPECT_EQ(C().line, 4);
}

TEST_F(MoveTest, ArrowsKeepTheCaretLineVisible)
{
    Load(Lines(40), 8);
    for (int i = 0; i < 30; ++i) {
        Key(WXK_DOWN);
        const int64_t line = C().line;
        EXPECT_GE(line, Top());
        EXPECT_LT(line, Top() + 8) << "after " << i + 1 << " Down";
    }
    EXPECT_EQ(C().line, 30);
    for (int i = 0; i < 30; ++i) {
        Key(WXK_UP);
        EXPECT_GE(C().line, Top());
        EXPECT_LT(C().line, Top() + 8);
    }
    EXPECT_EQ(Top(), 0);
}

TEST_F(MoveTest, EnsureCaretLineVisibleCountsRowsToScroll)
{
    Load(Lines(40), 8);
    ctrl_->ScrollLines(10);
    EXPECT_EQ(Top(), 10);
    Put(ctrl_->LineStart(18, false));
    EXPECT_EQ(ctrl_->EnsureCaretLineVisible(true), 1) << "the row just below the window";
    Put(ctrl_->LineStart(8, false));
    EXPECT_EQ(ctrl_->EnsureCaretLineVisible(true), -2) << "two rows above the window";
    EXPECT_EQ(ctrl_->EnsureCaretLineVisible(false), -2);
    EXPECT_EQ(Top(), 8);
}

TEST_F(MoveTest, ScrollLinesStopsAtTheLastLineAndSkipsHiddenLines)
{
    Load(Lines(20), 5);
    ctrl_->ScrollLines(100);
    EXPECT_EQ(Top(), 19);
    ctrl_->ScrollLines(-100);
    EXPECT_EQ(Top(), 0);
    // fold lines 2 to 4 away
    ctrl_->SetLinesHidden(ctrl_->LineStart(2, false), ctrl_->LineStart(4, false), true);
    ctrl_->RecountHiddenLines(false);
    ASSERT_TRUE(ctrl_->IsLineHidden(3));
    ctrl_->ScrollLines(5);
    EXPECT_EQ(ctrl_->VisibleLinesBetween(Top(), 0), 5);
    EXPECT_GT(Top(), 5);
}

TEST_F(MoveTest, LineScrollCommandsKeepTheCaretInsideTheWindow)
{
    Load(Lines(30), 5);
    EXPECT_EQ(Key(31331), 0) << "the first line is shown: nothing moves";
    EXPECT_EQ(Top(), 0);
    Put(0);
    EXPECT_EQ(Key(31332), 1);
    EXPECT_EQ(Top(), 1);
    EXPECT_EQ(C().line, 1) << "the caret on the top row moves down with it";
    ctrl_->ScrollLines(5);
    Put(ctrl_->LineStart(10, false));  // on the last visible row of 6..10
    EXPECT_EQ(Key(31331), -1);
    EXPECT_EQ(Top(), 5);
    EXPECT_EQ(C().line, 9) << "the row above the last visible one";
}

// ---- placement by measured text ------------------------------------------------------------------------

TEST_F(MoveTest, VerticalMovesLandAtTheMeasuredXOfAProportionalFont)
{
    ctrl_->m_renderer.SetFont(wxFont(wxFontInfo(10).Family(wxFONTFAMILY_SWISS).FaceName("DejaVu Sans")));
    ctrl_->m_renderer.MeasureFont();
    const std::wstring wide = L"WWWWWW";
    const std::wstring narrow(40, L'i');
    Load(wide + L"\n" + narrow);
    Put(4);
    wxClientDC dc(ctrl_);
    auto width = [&](const std::wstring& s, int64_t n) { return ctrl_->TextWidth(dc, s.data(), n); };
    const int64_t target = width(wide, 4);
    ASSERT_GT(target, width(narrow, 8)) << "the font must be proportional for this test";
    EXPECT_EQ(C().x, ctrl_->MoveTextLeft() + target);
    Key(WXK_DOWN);
    ASSERT_EQ(C().line, 1);
    const int64_t landed = Index() - 7;
    EXPECT_LE(std::abs(width(narrow, landed) - target), width(narrow, 1))
        << "the caret lands where the measured x of the line above is, not by counting columns";
    EXPECT_EQ(C().x, ctrl_->MoveTextLeft() + width(narrow, landed));
    Key(WXK_UP);
    EXPECT_EQ(Index(), 4) << "the kept x brings it back";
}

TEST_F(MoveTest, EndAndHomeOnALongLineScrollTheAreaSideways)
{
    ctrl_->m_clientWidth = 640;
    const std::wstring line(400, L'a');
    Load(line + L"\nb");
    wxClientDC dc(ctrl_);
    const int64_t lineWidth = ctrl_->TextWidth(dc, line.data(), int64_t(line.size()));
    ASSERT_GT(lineWidth, ctrl_->TextAreaWidth());
    ctrl_->MoveHomeEnd(false, false, 0, false);
    EXPECT_EQ(Index(), 400);
    EXPECT_EQ(C().x, ctrl_->MoveTextLeft() + lineWidth);
    const int64_t scroll = ctrl_->m_renderer.m_scrollX;
    EXPECT_GT(scroll, 0) << "the line end is scrolled into the area";
    EXPECT_LT(C().x - scroll, ctrl_->MoveTextLeft() + ctrl_->TextAreaWidth());
    ctrl_->MoveHomeEnd(true, false, 0, true);
    EXPECT_EQ(Index(), 0);
    EXPECT_EQ(ctrl_->m_renderer.m_scrollX, 0);
}

// ---- word moves ---------------------------------------------------------------------------------------

TEST_F(MoveTest, WordRightStopsAfterBlanksOrAtUnderscores)
{
    Load(L"foo_bar baz");
    ctrl_->MoveWord(true, false, 0);
    EXPECT_EQ(Index(), 8);
    Setting("Stop At Underscore", "true");
    Put(0);
    ctrl_->MoveWord(true, false, 0);
    EXPECT_EQ(Index(), 3);
}

TEST_F(MoveTest, WordLeftLandsOnWordStarts)
{
    Load(L"alpha, beta gamma");
    Put(17);
    ctrl_->MoveWord(false, false, 0);
    EXPECT_EQ(Index(), 12);
    ctrl_->MoveWord(false, false, 0);
    EXPECT_EQ(Index(), 7);
    ctrl_->MoveWord(false, false, 0);
    EXPECT_EQ(Index(), 5) << "the comma is a run of its own";
    ctrl_->MoveWord(false, false, 0);
    EXPECT_EQ(Index(), 0);
}

TEST_F(MoveTest, CamelCaseStopsAtCapitals)
{
    Setting("Stop At Camel Case", "true");
    Load(L"fooBarBaz");
    ctrl_->MoveWord(true, false, 0);
    EXPECT_EQ(Index(), 3);
    ctrl_->MoveWord(true, false, 0);
    EXPECT_EQ(Index(), 6);
    Put(9);
    ctrl_->MoveWord(false, false, 0);
    EXPECT_EQ(Index(), 6);
    ctrl_->MoveWord(false, false, 0);
    EXPECT_EQ(Index(), 3);
}

TEST_F(MoveTest, WordEndMoves)
{
    Load(L" foo, x ,,y");
    ctrl_->MoveWordEnd(true, false, 0);
    EXPECT_EQ(Index(), 4) << "between foo and the comma";
    Put(8);
    ctrl_->MoveWordEnd(true, false, 0);
    EXPECT_EQ(Index(), 10) << "after both commas";
    Put(7);
    ctrl_->MoveWordEnd(false, false, 0);
    EXPECT_EQ(Index(), 5) << "just after the previous run";
}

TEST_F(MoveTest, WordMovesCrossLineEnds)
{
    Load(L"ab\ncd");
    Put(2);
    ctrl_->MoveWord(true, false, 0);
    EXPECT_EQ(Index(), 3);
    ctrl_->MoveWord(false, false, 0);
    EXPECT_EQ(Index(), 0) << "from a line start, the line end is passed";
}

// ---- template fields ------------------------------------------------------------------------------------

TEST_F(MoveTest, TemplateFieldsRefuseVerticalMoves)
{
    Load(L"abc\ndef\nghi");
    Put(5);
    ctrl_->m_placeholders.mode = 1;
    ctrl_->m_placeholders.base = 4;
    ctrl_->m_placeholders.groups = {{{0, 3}}};
    ctrl_->m_placeholders.current = 0;
    EXPECT_EQ(Key(WXK_UP), 0);
    EXPECT_EQ(Index(), 5);
    Key(WXK_RIGHT);
    EXPECT_EQ(Index(), 6);
    Key(WXK_RIGHT);
    Key(WXK_RIGHT);
    EXPECT_EQ(Index(), 7) << "never out of the field";
    ctrl_->m_placeholders.mode = 0;
}

// ---- hex mode --------------------------------------------------------------------------------------------

// A dump of n bytes as the hex view lays it out: address, digit cells,
// two blanks, characters; a short last row padded in the digit area.
std::wstring Dump(int n, int columns = 16)
{
    std::wstring text;
    for (int row = 0; row * columns < n; ++row) {
        if (row)
            text += L'\n';
        wchar_t address[16];
        swprintf(address, 16, L"%08X:  ", row * columns);
        text += address;
        std::wstring chars;
        for (int k = 0; k < columns; ++k) {
            const int b = row * columns + k;
            if (b < n) {
                wchar_t cell[8];
                swprintf(cell, 8, L"%02X ", b & 0xFF);
                text += cell;
                chars += wchar_t(L'a' + b % 26);
            } else {
                text += L"   ";
            }
        }
        text += L"  " + chars;
    }
    return text;
}

class HexTest : public MoveTest {
protected:
    void LoadDump(int bytes)
    {
        Load(Dump(bytes));
        ctrl_->m_hexMode = true;
        ctrl_->m_hexTextSide = false;
        ctrl_->UpdateColoursAndHexLayout();
    }
    int64_t Row(int64_t line) { return ctrl_->LineStart(line, false); }
};

TEST_F(HexTest, LayoutValues)
{
    LoadDump(40);
    EXPECT_EQ(ctrl_->m_hexTextColumn, 59);
    EXPECT_EQ(ctrl_->m_hexLastIndex, Row(2) + 11 + 3 * 8);
    ctrl_->m_hexTextSide = true;
    EXPECT_EQ(ctrl_->HexByteToPosition(0), 61) << "the character area starts at column 61";
    ctrl_->m_hexTextSide = false;
    EXPECT_EQ(ctrl_->HexByteToPosition(17), Row(1) + 14);
}

TEST_F(HexTest, PositionsMapToBytes)
{
    LoadDump(40);
    struct Case {
        int64_t column;
        bool next;
        int64_t byte;
    } cases[] = {
        {0, false, 0},  {11, false, 0}, {12, false, 0}, {13, false, 0}, {13, true, 1},
        {14, false, 1}, {58, true, 16}, {61, false, 0}, {63, false, 2}, {76, false, 15},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ctrl_->HexPositionToByte(c.column, c.next), c.byte) << "column " << c.column;
    EXPECT_EQ(ctrl_->HexPositionToByte(Row(1) + 14, false), 17);
    // a selection starting on a separator starts at the following byte
    int64_t from = 13, to = Row(1) + 11;
    ctrl_->HexRangeToBytes(from, to);
    EXPECT_EQ(from, 1);
    EXPECT_EQ(to, 16);
}

TEST_F(HexTest, ArrowsStepByDigitsAndSkipSeparators)
{
    LoadDump(40);
    Put(11);
    Key(WXK_LEFT);
    EXPECT_EQ(Index(), 11) << "column 11 of line 0 does not move";
    Key(WXK_RIGHT);
    EXPECT_EQ(Index(), 12);
    Key(WXK_RIGHT);
    EXPECT_EQ(Index(), 14) << "the separator is skipped";
    Key(WXK_LEFT);
    EXPECT_EQ(Index(), 12);
    Put(57);  // low digit of the last byte of line 0
    Key(WXK_RIGHT);
    EXPECT_EQ(Index(), Row(1) + 11);
    Key(WXK_LEFT);
    EXPECT_EQ(Index(), 57) << "back to the low digit of the previous line's last byte";
    Put(ctrl_->m_hexLastIndex - 2);
    Key(WXK_RIGHT);
    Key(WXK_RIGHT);
    Key(WXK_RIGHT);
    EXPECT_LE(Index(), ctrl_->m_hexLastIndex) << "the last line stays within the data";
}

TEST_F(HexTest, CharacterSideSteps)
{
    LoadDump(40);
    ctrl_->m_hexTextSide = true;
    Put(ctrl_->m_textLength);
    Key(WXK_LEFT);
    EXPECT_EQ(Index(), ctrl_->m_textLength - 1) << "after the last character: onto it";
    Put(Row(1) + 61);
    Key(WXK_LEFT);
    EXPECT_EQ(Index(), Row(0) + 76) << "to the previous line's last character";
    Key(WXK_RIGHT);
    EXPECT_EQ(Index(), Row(1) + 61);
}

TEST_F(HexTest, HomeEndAndByteGroups)
{
    LoadDump(40);
    Put(Row(1) + 30);
    ctrl_->MoveHomeEnd(true, false, 0, false);
    EXPECT_EQ(Index(), Row(1) + 11);
    ctrl_->MoveHomeEnd(false, false, 0, false);
    EXPECT_EQ(Index(), Row(1) + 11 + 3 * 15);
    Put(12);
    ctrl_->MoveWord(true, false, 0);
    EXPECT_EQ(Index(), 14) << "the next byte's first digit";
    ctrl_->MoveWord(false, false, 0);
    EXPECT_EQ(Index(), 11);
}

// ---- highlight all ------------------------------------------------------------------------------------------

FindOptions Pattern(const wchar_t* text, uint64_t flags)
{
    FindOptions o;
    o.SetFindText(text);
    o.flags = flags;
    if (flags & FindFlags::RegExp)
        o.regexType = REGEX_UNIX;
    return o;
}

void ExpectAscending(const std::vector<TextRange>& ranges, int64_t length)
{
    for (size_t i = 0; i < ranges.size(); ++i) {
        EXPECT_GE(ranges[i].start, 0);
        EXPECT_LT(ranges[i].start, ranges[i].end);
        EXPECT_LE(ranges[i].end, length);
        if (i) {
            EXPECT_LE(ranges[i - 1].end, ranges[i].start);
        }
    }
}

TEST_F(MoveTest, HighlightAllMarksEveryMatchInTheLoadedText)
{
    Load(L"Abc abc\nxabcabc ABC");
    ctrl_->SetHighlightAllPattern(Pattern(L"abc", 0));
    EXPECT_TRUE(ctrl_->HasHighlightAllPattern());
    ASSERT_EQ(ctrl_->m_highlightRanges.size(), 5u);
    ExpectAscending(ctrl_->m_highlightRanges, ctrl_->m_textLength);
    ctrl_->SetHighlightAllPattern(Pattern(L"[a-c]+", FindFlags::RegExp | FindFlags::MatchCase));
    ExpectAscending(ctrl_->m_highlightRanges, ctrl_->m_textLength);
    EXPECT_EQ(ctrl_->m_highlightRanges.size(), 3u);
    ctrl_->ClearHighlightAll();
    EXPECT_TRUE(ctrl_->m_highlightRanges.empty());
    EXPECT_FALSE(ctrl_->HasHighlightAllPattern());
}

TEST_F(MoveTest, AddedHighlightRangesMergeAndOlderResultsAreDropped)
{
    Load(L"0123456789abcdef");
    ctrl_->AddHighlightRange(3, 6);
    ctrl_->AddHighlightRange(5, 9);
    ctrl_->AddHighlightRange(10, 12);
    ctrl_->AddHighlightRange(12, 40);  // beyond the text: ignored
    ASSERT_EQ(ctrl_->m_highlightRanges.size(), 2u);
    EXPECT_EQ(ctrl_->m_highlightRanges[0].start, 3);
    EXPECT_EQ(ctrl_->m_highlightRanges[0].end, 9);
    EXPECT_EQ(ctrl_->m_highlightRanges[1].start, 10);
    zvTextCtrl::QuickFindResult old;
    old.stamp = ctrl_->m_highlightStamp - 1;
    old.ranges = {{0, 1}};
    ctrl_->ApplyHighlightResults(old);
    EXPECT_EQ(ctrl_->m_highlightRanges.size(), 2u);
    zvTextCtrl::QuickFindResult fresh;
    fresh.stamp = ctrl_->m_highlightStamp + 1;
    fresh.ranges = {{0, 1}};
    ctrl_->ApplyHighlightResults(fresh);
    ASSERT_EQ(ctrl_->m_highlightRanges.size(), 1u);
    EXPECT_TRUE(ctrl_->HasHighlightAllPattern());
}

TEST_F(MoveTest, FindInTextSearchesBothWays)
{
    Load(L"one two one two");
    FindOptions o = Pattern(L"two", FindFlags::MatchCase);
    int64_t s = 0, e = 0;
    ASSERT_TRUE(ctrl_->FindInText(5, ctrl_->m_textLength, o, s, e));
    EXPECT_EQ(s, 12);
    EXPECT_EQ(e, 15);
    EXPECT_FALSE(ctrl_->FindInText(5, 12, o, s, e)) << "nothing begins before the end";
    o.SetFlag(FindFlags::Up);
    ASSERT_TRUE(ctrl_->FindInText(12, -1, o, s, e));
    EXPECT_EQ(s, 4);
}

TEST_F(MoveTest, EditsMoveOrDropFoundRanges)
{
    Load(L"0123456789abcdefghij");
    ctrl_->m_foundRanges = {{2, 4}, {6, 9}, {12, 15}};
    ctrl_->ShiftFoundRanges(7, 3);  // inserted inside the second range
    ASSERT_EQ(ctrl_->m_foundRanges.size(), 2u);
    EXPECT_EQ(ctrl_->m_foundRanges[0].start, 2);
    EXPECT_EQ(ctrl_->m_foundRanges[1].start, 15);
    EXPECT_TRUE(ctrl_->m_foundRangesChanged);
    ctrl_->ShiftFoundRanges(5, -12);  // a deletion that swallows the last range
    ASSERT_EQ(ctrl_->m_foundRanges.size(), 1u);
    EXPECT_EQ(ctrl_->m_foundRanges[0].end, 4);
}

// ---- completion list --------------------------------------------------------------------------------------

TEST_F(MoveTest, CompletionListNarrowsAndInsertsTheChoice)
{
    ASSERT_NE(ctrl_->m_completionList, nullptr);
    wxListBox* list = ctrl_->m_completionList;
    list->Append("alp");
    list->Append("alpha");
    list->Append("beta");
    list->Show();
    EXPECT_TRUE(ctrl_->UpdateCompletionList("alp"));
    EXPECT_EQ(list->GetCount(), 2u) << "the entry equal to the typed word goes";
    EXPECT_EQ(list->GetStringSelection(), "alpha");

    wxString inserted = "<none>";
    ctrl_->Bind(wxEventTypeTag<wxCommandEvent>(zvTextCtrl::GetInsertTextEventType()), [&](wxCommandEvent& e) { inserted = e.GetString(); });
    wxKeyEvent escape(wxEVT_KEY_DOWN);
    escape.m_keyCode = WXK_ESCAPE;
    ctrl_->OnCompletionKeyDown(escape);
    EXPECT_EQ(inserted, "<none>");
    EXPECT_FALSE(ctrl_->IsCompletionListShown());
    EXPECT_EQ(list->GetCount(), 0u);

    list->Append("gamma");
    list->Show();
    list->SetSelection(0);
    wxKeyEvent tab(wxEVT_KEY_DOWN);
    tab.m_keyCode = WXK_TAB;
    ctrl_->OnCompletionKeyDown(tab);
    EXPECT_EQ(inserted, "gamma");
    EXPECT_FALSE(ctrl_->IsCompletionListShown());
}

} // namespace
