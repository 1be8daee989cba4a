// Column mode and the column commands through a view with a real pane on a
// real working file: the mode switch, the column rule, cut through the real
// clipboard (read back by xclip), delete, insert, paste, numbers, justify
// and sum, each undone in one step; Insert Number and Delete over a file far
// larger than the pane compared with awk and cut.
#include <gtest/gtest.h>

#include <clocale>
#include <sys/stat.h>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/font.h>
#include <wx/numformatter.h>

#include "Generated/zvConfig.h"
#include "ViewTestKit.h"
#include "XclipKit.h"
#include "common/Process.h"
#include "commands/zvCommandIds.h"
#include "zvDoc.h"
#include "zvTextCtrl.h"
#include "zvView.h"
#include "zvViewCol.h"

namespace {

class ColumnView : public zvtest::TestView {
public:
    void UseFonts(const wxString& columnFace)
    {
        m_textFont = wxFont(wxFontInfo(10).FaceName("DejaVu Sans Mono"));
        m_columnFont = wxFont(wxFontInfo(10).FaceName(columnFace));
        SetFontForPane(0, m_textFont);
    }
    void SetTabs(std::vector<int64_t> stops) { m_tabStops = std::move(stops); }
    void SetHex(bool on) { m_panes[0].hexMode = on ? 1 : 0; }
    void SetColumns(int64_t s, int64_t e)
    {
        m_panes[0].columnSelStart = s;
        m_panes[0].columnSelEnd = e;
    }
    bool ShowColumnCountDialog(bool cut, wxString& count) override
    {
        lastCut = cut;
        lastCount = count;
        count = countAnswer;
        return answer;
    }
    bool ShowColumnFillDialog(wxString& text) override
    {
        offeredFill = text;
        text = fillAnswer;
        return answer;
    }
    bool ShowColumnNumberDialog(wxString& first, wxString& increment, bool& leadingZeros, bool& decimal) override
    {
        first = firstAnswer;
        increment = incrementAnswer;
        leadingZeros = zerosAnswer;
        decimal = decimalAnswer;
        return answer;
    }
    bool answer = true;
    bool lastCut = false;
    wxString lastCount;
    wxString countAnswer = "0";
    wxString fillAnswer;
    wxString offeredFill;
    wxString firstAnswer = "1";
    wxString incrementAnswer = "1";
    bool zerosAnswer = true;
    bool decimalAnswer = true;
};

class Column : public zvtest::ViewTest<ColumnView> {
protected:
    void TearDown() override
    {
        zvcol::SetMaxWindowForTesting(0);
        zvConfig::Get()->m_ColumnOverstrike = 0;
        zvConfig::Get()->m_MultiCaretMode = true;
        ViewTest::TearDown();
    }
    ColumnView& Open(const std::string& bytes, int32_t terminator = 1)
    {
        WriteAndOpen(bytes, 4, wxFile::read_write, terminator);
        ColumnView& view = AddShownView("column test");
        view.UseFonts("DejaVu Sans Mono");
        view.SetTabs({8});
        return view;
    }
    std::string File(ColumnView& view)
    {
        EXPECT_TRUE(view.WriteBackPane(0));
        return zvtest::ReadFile(path_);
    }
    void Undo(ColumnView& view) { doc_.UndoOrRedo(&view, true); }
    // A rectangle from (line a, column s) to (line b, column e) of a file
    // whose lines are all `width` bytes long with LF ends.
    static void Rectangle(ColumnView& view, int64_t width, int64_t a, int64_t s, int64_t b, int64_t e)
    {
        ASSERT_TRUE(view.SetColumnMode(0, true));
        view.SetColumnSelectionByOffsets(a * (width + 1) + s, b * (width + 1) + e, false, false);
    }
    std::string Tool(const std::vector<std::string>& argv)
    {
        const qrl_util::ProcessResult r = qrl_util::RunProcess(argv);
        EXPECT_EQ(0, r.exitCode) << r.err << r.error;
        return r.out;
    }
};

TEST_F(Column, SwitchingRefusesHexModeAndLeavesWordWrap)
{
    ColumnView& view = Open("abc\n");
    view.SetHex(true);
    EXPECT_FALSE(view.SetColumnMode(0, true));
    ASSERT_EQ(1u, asker_.messages.size());
    EXPECT_EQ("This operation not supported in HEX mode", asker_.messages[0]);
    static const int quiet = 1;
    EXPECT_FALSE(view.SetColumnMode(0, true, false, &quiet));
    EXPECT_EQ(1u, asker_.messages.size());
    view.SetHex(false);

    view.SetWordWrapForPane(0, true);
    ASSERT_TRUE(view.IsWordWrapForPane(0));
    EXPECT_TRUE(view.SetColumnMode(0, true));
    EXPECT_FALSE(view.IsWordWrapForPane(0));
    EXPECT_TRUE(view.GetTextCtrl(0)->m_columnMode);
    EXPECT_EQ(0, view.GetColumnModeStateForPane(0));
    EXPECT_FALSE(view.SetColumnMode(0, false));
    EXPECT_FALSE(view.GetTextCtrl(0)->m_columnMode);
    EXPECT_EQ(1u, asker_.messages.size());
}

TEST_F(Column, AProportionalColumnFontIsRefused)
{
    ColumnView& view = Open("abc\n");
    view.UseFonts("DejaVu Sans");
    EXPECT_FALSE(view.SetColumnMode(0, true));
    ASSERT_EQ(1u, asker_.messages.size());
    EXPECT_EQ("A fixed width font is required for Column Mode", asker_.messages[0]);
    EXPECT_FALSE(view.IsColumnModeForPane(0));
    EXPECT_TRUE(view.GetTextCtrl(0)->m_fixedPitch);  // the normal font is back
}

TEST_F(Column, TheColumnRule)
{
    // "a", a tab, "b"; tab stops 8, then 4 and 8; UTF-8 letters of two bytes.
    ColumnView& view = Open("a\tb\n\t\t\tx\n\xc3\xa4\xc3\xb6z\n");
    EXPECT_EQ(0, view.OffsetToColumn(0));
    EXPECT_EQ(1, view.OffsetToColumn(1));
    EXPECT_EQ(8, view.OffsetToColumn(2));
    EXPECT_EQ(2, view.ColumnToOffsetDistance(0, 8, false));
    EXPECT_EQ(2, view.ColumnToOffsetDistance(0, 2, true));  // a tab counts one
    EXPECT_EQ(3, view.ColumnToOffsetDistance(0, 50, false));  // stops at the line end
    EXPECT_EQ(-1, view.ColumnToOffsetDistance(1, 0, false));
    view.SetTabs({4, 8});
    EXPECT_EQ(4, view.OffsetToColumn(5));
    EXPECT_EQ(12, view.OffsetToColumn(6));
    EXPECT_EQ(20, view.OffsetToColumn(7));
    // Columns count characters; distances count bytes.
    EXPECT_EQ(2, view.OffsetToColumn(13));
    EXPECT_EQ(4, view.ColumnToOffsetDistance(9, 2, false));

    int64_t first = -1, last = -1;
    view.GetLineNumbersOfRange(1, 10, first, last);
    EXPECT_EQ(0, first);
    EXPECT_EQ(2, last);
    int64_t s = -1, e = -1;
    EXPECT_TRUE(view.GetColumnSelection(s, e));
    EXPECT_EQ(0, s);
    EXPECT_EQ(0, e);
}

TEST_F(Column, MovingAZeroWidthColumnCaret)
{
    ColumnView& view = Open("abcd\nabcd\nabcd\n");
    Rectangle(view, 4, 0, 2, 2, 2);
    ASSERT_TRUE(view.ActivePaneHasMultiLineSelection(false));
    EXPECT_TRUE(view.MoveColumnCaret(true));
    EXPECT_EQ(3, view.GetColumnSelectionStart());
    EXPECT_EQ(3, view.GetColumnSelectionEnd());
    EXPECT_TRUE(view.MoveColumnCaret(false));
    EXPECT_TRUE(view.MoveColumnCaret(false));
    EXPECT_TRUE(view.MoveColumnCaret(false));
    EXPECT_EQ(0, view.GetColumnSelectionStart());
    EXPECT_TRUE(view.MoveColumnCaret(false));  // at column 0 the key is still taken
    EXPECT_EQ(0, view.GetColumnSelectionStart());
    zvConfig::Get()->m_MultiCaretMode = false;
    EXPECT_FALSE(view.MoveColumnCaret(true));
}

TEST_F(Column, CutGoesToTheClipboardAndOneUndoRestores)
{
    const std::string original = "abcdefg\nabcdefg\nab\n";
    ColumnView& view = Open(original);
    ASSERT_TRUE(view.SetColumnMode(0, true));
    view.SetColumnSelectionByOffsets(2, 8 + 5, false, false);
    ASSERT_EQ(2, view.GetColumnSelectionStart());
    ASSERT_EQ(5, view.GetColumnSelectionEnd());
    // A column copy of a line past its end gives spaces.
    view.SetColumnSelectionByOffsets(2, 16 + 2, false, false);
    view.SetColumns(2, 5);
    ASSERT_TRUE(view.ColumnCommand(zvView::ColumnCut, nullptr, 0, true));
    EXPECT_EQ("cde\ncde\n   \n", zvtest::XclipRead("clipboard"));
    EXPECT_EQ("abfg\nabfg\nab\n", File(view));
    EXPECT_EQ(2, view.GetColumnSelectionStart());
    EXPECT_EQ(2, view.GetColumnSelectionEnd());
    Undo(view);
    EXPECT_EQ(original, File(view));
}

TEST_F(Column, TypingDeletingAndPastingInAColumnBlock)
{
    const std::string original = "abcd\nabcd\nabcd\n";
    ColumnView& view = Open(original);
    ASSERT_TRUE(view.SetColumnMode(0, true));
    view.OnTextReplaced(0, 2, 1, 1, false, false);
    ASSERT_TRUE(view.ActivePaneHasMultiLineSelection(false));
    EXPECT_EQ(1, view.TypeCharForPane(0, 'X', false, false, false, 0));
    EXPECT_EQ("aXbcd\naXbcd\naXbcd\n", File(view));
    EXPECT_EQ(2, view.GetColumnSelectionStart());
    EXPECT_EQ(2, view.GetColumnSelectionEnd());
    EXPECT_EQ(1, view.DeleteChar(true, false, 0));  // Backspace
    EXPECT_EQ(original, File(view));
    EXPECT_EQ(1, view.DeleteChar(false, false, 0));  // Delete
    EXPECT_EQ("acd\nacd\nacd\n", File(view));
    const std::wstring lines = L"1\n2\n3";
    EXPECT_TRUE(view.PasteText(lines.data(), int64_t(lines.size())));
    EXPECT_EQ("a1cd\na2cd\na3cd\n", File(view));
    Undo(view);
    EXPECT_EQ("acd\nacd\nacd\n", File(view));
    Undo(view);
    EXPECT_EQ(original, File(view));

    // Typing over a block with width replaces its cells on every line.
    view.OnTextReplaced(0, 1, 1, 3, false, false);
    EXPECT_EQ(1, view.TypeCharForPane(0, 'Z', false, false, false, 0));
    EXPECT_EQ("aZZd\naZZd\nabcd\n", File(view));
    // Copy of a rectangle through the real clipboard.
    view.OnTextReplaced(0, 2, 0, 2, false, false);
    EXPECT_TRUE(view.Copy(false));
    EXPECT_EQ("aZ\naZ\nab\n", zvtest::XclipRead("clipboard"));
}

TEST_F(Column, ACutOfNoWidthChangesNothing)
{
    ColumnView& view = Open("abc\nabc\n");
    Rectangle(view, 3, 0, 1, 1, 1);
    EXPECT_FALSE(view.ColumnCommand(zvView::ColumnCut, nullptr, 0, true));
    EXPECT_EQ("abc\nabc\n", File(view));
}

TEST_F(Column, DeleteWithACountFromACaretRunsToTheLastLine)
{
    const std::string original = "x\nabcdef\nabcdef\nab\n";
    ColumnView& view = Open(original);
    ASSERT_TRUE(view.SetColumnMode(0, true));
    view.SetSelectionForPane(0, 3, 3, true, true, false, true);  // line 1, column 1
    view.countAnswer = "3";
    view.OnColumnDialogCommand(ID_COLUMN_DELETE);
    EXPECT_FALSE(view.lastCut);
    EXPECT_EQ("0", view.lastCount);
    EXPECT_EQ("x\naef\naef\na\n", File(view));
    Undo(view);
    EXPECT_EQ(original, File(view));

    // A count below zero is refused; Cancel changes nothing.
    view.countAnswer = "-2";
    view.OnColumnDialogCommand(ID_COLUMN_DELETE);
    view.countAnswer = "2";
    view.answer = false;
    view.OnColumnDialogCommand(ID_COLUMN_DELETE);
    EXPECT_EQ(original, File(view));
}

TEST_F(Column, DeleteOverstrikesWhenAsked)
{
    ColumnView& view = Open("abcdef\nabcdef\n");
    zvConfig::Get()->m_ColumnOverstrike = 2;
    Rectangle(view, 6, 0, 2, 1, 4);
    ASSERT_TRUE(view.ColumnCommand(zvView::ColumnDelete, nullptr, 0, true));
    EXPECT_EQ("ab  ef\nab  ef\n", File(view));
}

TEST_F(Column, BackspaceAtAZeroWidthCaretTakesTheCellToTheLeft)
{
    ColumnView& view = Open("abcd\nabcd\n");
    Rectangle(view, 4, 0, 2, 1, 2);
    ASSERT_TRUE(view.ColumnCommand(zvView::ColumnBackspace, nullptr, 0, true));
    EXPECT_EQ("acd\nacd\n", File(view));
    EXPECT_EQ(1, view.GetColumnSelectionStart());
    EXPECT_EQ(1, view.GetColumnSelectionEnd());
}

TEST_F(Column, FillInsertsAndIsOfferedAgain)
{
    const std::string original = "abc\nabc\na\n";
    ColumnView& view = Open(original);
    ASSERT_TRUE(view.SetColumnMode(0, true));
    view.OnTextReplaced(0, 2, 2, 2, false, false);  // a zero-width caret on three lines
    ASSERT_EQ(2, view.GetColumnSelectionStart());
    ASSERT_EQ(2, view.GetColumnSelectionEnd());
    view.fillAnswer = "XY";
    view.OnColumnDialogCommand(ID_COLUMN_INSERT);
    EXPECT_EQ("abXYc\nabXYc\na XY\n", File(view));
    Undo(view);
    EXPECT_EQ(original, File(view));
    view.fillAnswer = "";
    view.OnColumnDialogCommand(ID_COLUMN_INSERT);
    EXPECT_EQ("XY", view.offeredFill);  // the first fill text is offered
    EXPECT_EQ(original, File(view));      // an empty text changes nothing
}

TEST_F(Column, InsertOverAWideRectangleReplacesIt)
{
    ColumnView& view = Open("abcdef\nabcdef\n");
    Rectangle(view, 6, 0, 1, 1, 4);
    const std::wstring text = L"Z";
    ASSERT_TRUE(view.ColumnCommand(zvView::ColumnInsert, text.data(), 1, true));
    EXPECT_EQ("aZef\naZef\n", File(view));
    EXPECT_EQ(1, view.GetColumnSelectionStart());
    EXPECT_EQ(2, view.GetColumnSelectionEnd());
}

TEST_F(Column, NumbersReadHexadecimalStartsAndDecimalIncrements)
{
    ColumnView& view = Open("a\nb\nc\n");
    view.SetSelectionForPane(0, 0, 0);
    view.firstAnswer = "ff";
    view.incrementAnswer = "10";
    view.decimalAnswer = false;
    view.zerosAnswer = true;
    view.OnColumnDialogCommand(ID_COLUMN_NUMBER);
    EXPECT_EQ("0FFa\n109b\n113c\n", File(view));
    Undo(view);
    EXPECT_EQ("a\nb\nc\n", File(view));
}

TEST_F(Column, PasteRunsPastTheLastLine)
{
    ColumnView& view = Open("ab\r\ncd", 0);
    view.SetSelectionForPane(0, 5, 5);  // line 1, column 1
    const std::wstring text = L"1\r\n2\r\n3";
    ASSERT_TRUE(view.ColumnCommand(zvView::ColumnPaste, text.data(), int64_t(text.size()), false));
    EXPECT_EQ("ab\r\nc1d\r\n 2\r\n 3", File(view));
    Undo(view);
    EXPECT_EQ("ab\r\ncd", File(view));
}

TEST_F(Column, JustifyRightKeepsTheRectangleSelected)
{
    ColumnView& view = Open("ab   |\nabc  |\n");
    Rectangle(view, 6, 0, 0, 1, 5);
    wxCommandEvent event(wxEVT_MENU, ID_COLUMN_RIGHTJUSTIFY);
    view.OnColumnRightJustify(event);
    EXPECT_EQ("   ab|\n  abc|\n", File(view));
    EXPECT_EQ(0, view.GetColumnSelectionStart());
    EXPECT_EQ(5, view.GetColumnSelectionEnd());
    Undo(view);
    EXPECT_EQ("ab   |\nabc  |\n", File(view));
}

TEST_F(Column, ReadOnlyAndHexPanesAreLeftAlone)
{
    ColumnView& view = Open("abc\nabc\n");
    Rectangle(view, 3, 0, 0, 1, 2);
    doc_.m_readOnly = true;
    view.countAnswer = "1";
    view.OnColumnDialogCommand(ID_COLUMN_DELETE);
    EXPECT_FALSE(view.RunColumnCommand(zvView::ColumnDelete, nullptr, 1));
    doc_.m_readOnly = false;
    view.SetHex(true);
    EXPECT_FALSE(view.RunColumnCommand(zvView::ColumnDelete, nullptr, 1));
    EXPECT_EQ(wxString(), view.SumSelectedNumbers(L','));
    view.SetHex(false);
    EXPECT_EQ("abc\nabc\n", File(view));
}

TEST_F(Column, ALineTooLongStopsAndKeepsTheLinesBeforeAsOneUndoStep)
{
    // The line is longer than the text the rewrite reads at once.
    const std::string line(size_t(2) << 20, 'x');
    std::string original = "ab\ncd\n" + line + "\nef\n";
    ColumnView& view = Open(original);
    zvcol::SetMaxWindowForTesting(64);
    view.SetSelectionForPane(0, 0, 0);
    view.countAnswer = "1";
    view.OnColumnDialogCommand(ID_COLUMN_DELETE);
    ASSERT_EQ(1u, asker_.messages.size());
    EXPECT_EQ("Error line ending not found", asker_.messages[0]);
    EXPECT_TRUE("b\nd\n" + line + "\nef\n" == File(view));
    Undo(view);
    EXPECT_TRUE(original == File(view));
}

TEST_F(Column, SumsByTheTable)
{
    struct Case {
        const char* text;
        wchar_t ignore;
        const char* total;  // "." stands for the locale's decimal separator
    };
    const Case cases[] = {
        {"1.5\n2.25\n10\n", L',', "13.75"},
        {"1.50\n1.50", L',', "3"},
        {"1,000", L',', "1000"},
        {"1,000", 0, "1"},
        {"a -2 b 3.5.9 c", L',', "1.5"},
        {"7\f3", L',', "10"},
    };
    const wxString point = wxString(wxNumberFormatter::GetDecimalSeparator());
    // Every case in one file, each selected on its own.
    std::string all;
    std::vector<std::pair<int64_t, int64_t>> ranges;
    for (const Case& c : cases) {
        const int64_t from = int64_t(all.size());
        all += c.text;
        ranges.emplace_back(from, int64_t(all.size()));
        all += "\n#\n";
    }
    ColumnView& view = Open(all);
    for (size_t k = 0; k < std::size(cases); ++k) {
        view.SetSelectionForPane(0, ranges[k].first, ranges[k].second);
        wxString expected = cases[k].total;
        expected.Replace(".", point);
        EXPECT_EQ(expected, view.SumSelectedNumbers(cases[k].ignore)) << cases[k].text;
    }
}

TEST_F(Column, SumCountsOnlyTheColumnsOfTheRectangle)
{
    ColumnView& view = Open("1 20 300\n4 50 600\n");
    Rectangle(view, 8, 0, 2, 1, 4);
    EXPECT_EQ("70", view.SumSelectedNumbers(L','));
}

TEST_F(Column, SumReadsAPointWhateverTheLocale)
{
    // A locale with a decimal comma, built from the system's locale sources.
    const std::string locales = dir_.file("locales");
    ::mkdir(locales.c_str(), 0700);
    const qrl_util::ProcessResult built =
        qrl_util::RunProcess({"localedef", "-i", "de_DE", "-f", "UTF-8", locales + "/de_DE.UTF-8"});
    if (built.exitCode != 0)
        GTEST_SKIP() << "no de_DE locale could be built: " << built.err;
    const zvtest::ScopedEnv locpath("LOCPATH", locales.c_str());
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(nullptr, std::setlocale(LC_NUMERIC, "de_DE.UTF-8"));
    ColumnView& view = Open("1.5 2.25 10\n");
    view.SetSelectionForPane(0, 0, 11);
    const wxString total = view.SumSelectedNumbers(L',');
    std::setlocale(LC_NUMERIC, previous.c_str());
    wxString normal = total;
    normal.Replace(",", ".");
    EXPECT_EQ("13.75", normal);
}

// A file of a quarter of a million lines, some with tabs.
std::string LargeText()
{
    std::string text;
    const int lines = 250000;
    text.reserve(size_t(lines) * 24);
    for (int k = 0; k < lines; ++k) {
        text += "line ";
        text += std::to_string(k * 7919 % 100003);
        text += k % 5 == 0 ? "\t tab\n" : " text\n";
    }
    return text;
}

TEST_F(Column, InsertNumberOverAFileFarLargerThanThePaneEqualsAwk)
{
    const std::string original = LargeText();
    const std::string copy = dir_.file("original.txt");
    zvtest::WriteFile(copy, original);
    ColumnView& view = Open(original);
    ASSERT_LT(view.GetPaneData(0).segmentEnd, int64_t(original.size()));
    view.SetSelectionForPane(0, 0, 0);
    zvView::ColumnNumberSpec spec;
    spec.start = 1;
    spec.increment = 1;
    ASSERT_TRUE(view.ColumnCommand(zvView::ColumnInsertNumber, reinterpret_cast<const wchar_t*>(&spec), 0, false));
    EXPECT_TRUE(asker_.messages.empty());
    const std::string awk = Tool({"awk", "{printf \"%06d%s\\n\", NR, $0}", copy});
    ASSERT_EQ(awk.size(), File(view).size());
    EXPECT_TRUE(awk == File(view));
    Undo(view);
    EXPECT_TRUE(original == File(view));
}

TEST_F(Column, DeletingTheFirstFourColumnsOfALargeFileEqualsCut)
{
    const std::string original = LargeText();
    const std::string copy = dir_.file("original.txt");
    zvtest::WriteFile(copy, original);
    ColumnView& view = Open(original);
    view.SetSelectionForPane(0, 0, 0);
    // The tabs are past column 4 on every line: bytes and columns agree.
    ASSERT_TRUE(view.ColumnCommand(zvView::ColumnDelete, nullptr, 4, false));
    const std::string cut = Tool({"cut", "-c5-", copy});
    EXPECT_TRUE(cut == File(view));
    Undo(view);
    EXPECT_TRUE(original == File(view));
}

} // namespace
