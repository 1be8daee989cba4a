// Layout of the editing control: measuring by tab stops and columns, wrap
// points, the full layout's line records (terminators, cuts, page breaks,
// word wrap at a column and at the window edge, wide characters), and the
// relayout after edits, checked against a full layout of the same text.
#include <gtest/gtest.h>

#include <wx/dcclient.h>
#include <wx/font.h>
#include <wx/frame.h>

#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "Generated/zvConfig.h"
#include "TestEnv.h"
#include "scan_support.h"
#include "zvTextCtrl.h"

namespace {

wxFont MonoFont()
{
    return wxFont(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE).FaceName("DejaVu Sans Mono"));
}

wxFont ProportionalFont()
{
    return wxFont(wxFontInfo(10).Family(wxFONTFAMILY_SWISS).FaceName("DejaVu Sans"));
}

// A control on a frame, with its renderer measured from a real font.
class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zvTextCtrl::EditorSettingsCache& s = zvTextCtrl::EditorSettings();
        s = zvTextCtrl::EditorSettingsCache();
        frame_ = new wxFrame(nullptr, wxID_ANY, "layout");
        frame_->SetClientSize(800, 600);
        frame_->Show();
        ctrl_ = MakeCtrl();
    }

    void TearDown() override
    {
        frame_->Destroy();
        zvTextCtrl::EditorSettings() = zvTextCtrl::EditorSettingsCache();
    }

    zvTextCtrl* MakeCtrl(const wxFont& font = MonoFont())
    {
        auto* c = new zvTextCtrl();
        EXPECT_TRUE(c->Create(nullptr, nullptr, frame_, wxID_ANY, wxPoint(0, 0), wxSize(600, 400),
                              wxVSCROLL | wxHSCROLL | wxBORDER_NONE | wxWANTS_CHARS));
        UseFont(c, font);
        c->m_tabStops = {8};
        return c;
    }

    static void UseFont(zvTextCtrl* c, const wxFont& font)
    {
        c->m_renderer.SetFont(font);
        c->m_renderer.MeasureFont();
        c->m_renderer.m_gutterWidth = 0;
        c->m_mapShown = false;
    }

    // The text area holds exactly this many pixels.
    static void SetAreaWidth(zvTextCtrl* c, int64_t pixels)
    {
        // Without line numbers the gutter keeps its width across layouts.
        c->m_renderer.m_showLineNumbers = false;
        c->UpdateGutters();
        c->m_clientWidth = static_cast<int32_t>(pixels + c->m_renderer.m_gutterWidth + 3);
        c->m_clientHeight = 400;
        ASSERT_EQ(c->TextAreaWidth(), pixels);
    }

    static void Load(zvTextCtrl* c, const std::wstring& text)
    {
        c->m_text.assign(text.begin(), text.end());
        c->m_text.push_back(0);
        c->m_textLength = static_cast<int64_t>(text.size());
    }

    static std::vector<int64_t> Starts(zvTextCtrl* c)
    {
        std::vector<int64_t> out;
        for (int64_t i = 0; i < c->m_lineCount; ++i)
            out.push_back(c->m_lines[static_cast<size_t>(i)].start);
        return out;
    }

    static std::vector<int> Continuations(zvTextCtrl* c)
    {
        std::vector<int> out;
        for (int64_t i = 0; i < c->m_lineCount; ++i)
            out.push_back(c->m_lines[static_cast<size_t>(i)].continuation ? 1 : 0);
        return out;
    }

    wxFrame* frame_ = nullptr;
    zvTextCtrl* ctrl_ = nullptr;
};

// ---- tab stops and columns -----------------------------------------------------------------

TEST_F(LayoutTest, TabStopsRepeatTheLastWidth)
{
    struct Case {
        std::vector<int64_t> stops;
        int64_t column;
        int64_t cells;
    } cases[] = {
        {{4, 8}, 2, 2}, {{4, 8}, 5, 7}, {{4, 8}, 12, 8}, {{4, 8}, 0, 4}, {{4, 8}, 4, 8},
        {{}, 3, 5},        // no stops: eight columns
        {{0}, 7, 1},       // a stop of no width counts as one column
        {{3}, 7, 2},
    };
    for (const Case& c : cases) {
        ctrl_->m_tabStops = c.stops;
        EXPECT_EQ(ctrl_->TabInterval(c.column), c.cells) << "column " << c.column;
    }
}

TEST_F(LayoutTest, FitColumnsStopsAtTerminatorsPageBreaksAndTheLimit)
{
    struct Case {
        const wchar_t* text;
        int32_t terminator;
        bool pageBreaks;
        int64_t limit;
        int64_t count;
        int kind;
    } cases[] = {
        {L"ab\r\n", 10, false, 100, 2, 2},  // CR before the LF is left off
        {L"abc\nd", 10, false, 100, 3, 1},
        {L"ab\rcd", 10, false, 100, 5, 0},  // a lone CR is text in LF mode
        {L"ab\rcd", 13, false, 100, 2, 1},
        {L"abcdef", 10, false, 4, 4, 0},
        {L"ab\fcd", 10, true, 100, 2, 1},
        {L"ab\fcd", 10, false, 100, 5, 0},
        {L"\tx", 10, false, 4, 1, 0},  // a tab wider than the limit still fits alone
        {L"abcdef", 10, false, 100, 6, 0},
    };
    ctrl_->m_tabStops = {8};
    for (const Case& c : cases) {
        ctrl_->m_terminatorChar = c.terminator;
        ctrl_->m_showPageBreaks = c.pageBreaks;
        int kind = -1;
        const int64_t n = ctrl_->FitColumns(c.text, static_cast<int64_t>(wcslen(c.text)), c.limit, &kind);
        EXPECT_EQ(n, c.count) << c.text;
        EXPECT_EQ(kind, c.kind) << c.text;
    }
}

TEST_F(LayoutTest, DisplayColumnExpandsTabsAndCountsBeyondTheText)
{
    ctrl_->m_tabStops = {4};
    Load(ctrl_, L"\tab\tc\nxy");
    ctrl_->RecalcLayout();
    EXPECT_EQ(ctrl_->DisplayColumn(1, -1), 4);
    EXPECT_EQ(ctrl_->DisplayColumn(3, -1), 6);
    EXPECT_EQ(ctrl_->DisplayColumn(4, -1), 8);
    EXPECT_EQ(ctrl_->DisplayColumn(8, -1), 2);   // second line: "xy"
    EXPECT_EQ(ctrl_->DisplayColumn(10, -1), 4);  // two cells past the text
    // With a line: a column count, the excess over the line added as columns.
    EXPECT_EQ(ctrl_->DisplayColumn(4, 0), 8);
    EXPECT_EQ(ctrl_->DisplayColumn(9, 0), 13);
}

TEST_F(LayoutTest, TextWidthMeasuresTheDisplayText)
{
    wxClientDC dc(ctrl_);
    const wxFont font = MonoFont();
    dc.SetFont(font);
    const int64_t one = dc.GetTextExtent("x").GetWidth();
    ctrl_->m_tabStops = {4};
    EXPECT_EQ(ctrl_->TextWidth(dc, L"\tab", 3), 6 * one);
    EXPECT_EQ(ctrl_->TextWidth(dc, L"a\rb", 3), 3 * one);
    EXPECT_EQ(ctrl_->TextWidth(dc, L"", 0), 0);
}

// ---- fitting and wrap points -------------------------------------------------------------------

TEST_F(LayoutTest, FitCharsAgreesWithTheMeasuredExtents)
{
    zvTextCtrl* c = MakeCtrl(ProportionalFont());
    ASSERT_FALSE(c->m_fixedPitch);
    wxClientDC dc(c);
    dc.SetFont(c->m_renderer.m_fonts[0]);
    const std::wstring text = L"iiiiiiiiWWWWWWWWiiii llll MMMM mmmm  iiWWiiWW tail of the run";
    wxArrayInt extents;
    ASSERT_TRUE(dc.GetPartialTextExtents(wxString(text.data(), text.size()), extents));
    for (int64_t width : {1, 7, 40, 95, 160, 230, 100000}) {
        size_t expected = 0;
        while (expected < extents.size() && extents[expected] <= width)
            ++expected;
        int64_t columns = 0, pixels = 0, next = 0;
        const int64_t n = c->FitChars(dc, text.data(), static_cast<int64_t>(text.size()), width, &columns, &pixels, &next);
        EXPECT_EQ(n, static_cast<int64_t>(expected)) << "width " << width;
        EXPECT_EQ(columns, n);
        EXPECT_LE(pixels, width);
        if (expected > 0 && expected < extents.size())
            EXPECT_EQ(next, extents[expected] - extents[expected - 1]);
    }
    EXPECT_EQ(c->FitChars(dc, text.data(), 0, 100, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(c->FitChars(dc, text.data(), 5, 0, nullptr, nullptr, nullptr), 0);
}

TEST_F(LayoutTest, WrapPointsAtAColumn)
{
    struct Case {
        const wchar_t* text;
        int64_t column;
        bool hyphens;
        int64_t expected;
    } cases[] = {
        {L"aaaa bbbb cccc dddd eeee ffff", 20, true, 20},   // after the last space that fits
        {L"aaaa bbbb cccc dddd     eeee", 20, true, 24},    // spaces beyond the column stay
        {L"aaaaaaaaaa-bbbbbbbbbbbb", 15, true, 11},         // after the hyphen
        {L"aaaaaaaaaa-bbbbbbbbbbbb", 15, false, 15},        // no hyphen breaks: at the column
        {L"aaaaaaa,bbbbbbbbbbbbbbbbb", 12, true, 8},        // after the last comma
        {L"short line", 20, true, 10},                      // a line that fits is whole
        {L"xxxxxxxxxxxxxxxxxxxxxxxxx", 10, true, 10},       // no candidate: at the column
    };
    wxClientDC dc(ctrl_);
    for (const Case& c : cases) {
        zvTextCtrl::EditorSettings().reformatBreakHyphens = c.hyphens;
        EXPECT_EQ(ctrl_->FindWrapPoint(dc, c.text, static_cast<int64_t>(wcslen(c.text)), c.column, nullptr), c.expected)
            << c.text;
    }
}

TEST_F(LayoutTest, WrapPointGivesTheIndentAndNeverBreaksInsideIt)
{
    wxClientDC dc(ctrl_);
    const wchar_t* text = L"      xxxxxxxxxxxxxxxxxxxxxxxxx";
    int64_t indent = 0;
    // The only spaces lie in the indentation: the fitted count stands.
    EXPECT_EQ(ctrl_->FindWrapPoint(dc, text, static_cast<int64_t>(wcslen(text)), 10, &indent), 10);
    EXPECT_EQ(indent, 6);
}

TEST_F(LayoutTest, WindowEdgeWrapFitsTheTextArea)
{
    SetAreaWidth(ctrl_, ctrl_->ColumnsToPixels(20));
    wxClientDC dc(ctrl_);
    dc.SetFont(ctrl_->m_renderer.m_fonts[0]);
    EXPECT_EQ(ctrl_->FitCharsInTextArea(dc, L"abcdefghijklmnopqrstuvwxyz", 26), 20);
    // A space that does not fit stays on the line.
    EXPECT_EQ(ctrl_->FitCharsInTextArea(dc, L"aaaa bbbb cccc ddddd eeee", 25), 21);
    // An area narrower than six characters counts as eight.
    SetAreaWidth(ctrl_, ctrl_->ColumnsToPixels(5));
    EXPECT_EQ(ctrl_->FitCharsInTextArea(dc, L"abcdefghijklmnopqrstuvwxyz", 26), 8);
}

// ---- full layout ------------------------------------------------------------------------------

struct LayoutCase {
    const char* name;
    std::wstring text;
    int32_t terminator;
    int64_t terminatorLength;
    bool pageBreaks;
    std::vector<int64_t> starts;
    std::vector<int> continuations;
    std::vector<int64_t> lineNumbers;
};

TEST_F(LayoutTest, LineStartsWithoutWrap)
{
    zvTextCtrl::EditorSettings().maxVisualLineLength = 4097;
    const std::wstring longLine(10000, L'x');
    const LayoutCase cases[] = {
        {"empty", L"", 10, 1, false, {0}, {0}, {0}},
        {"one char and LF", L"a\n", 10, 1, false, {0, 2}, {0, 0}, {0, 1}},
        {"LF lines", L"ab\ncd\n\nef", 10, 1, false, {0, 3, 6, 7}, {0, 0, 0, 0}, {0, 1, 2, 3}},
        {"CR LF", L"ab\r\ncd", 10, 2, false, {0, 4}, {0, 0}, {0, 1}},
        {"CR", L"ab\rcd\r", 13, 1, false, {0, 3, 6}, {0, 0, 0}, {0, 1, 2}},
        {"lone CR in LF text", L"a\rb\nc", 10, 1, false, {0, 4}, {0, 0}, {0, 1}},
        {"CR LF text ending in CR", L"ab\r\ncd\r", 10, 2, false, {0, 4}, {0, 0}, {0, 1}},
        {"cut at Max Columns", longLine, 10, 1, false, {0, 4096, 8192}, {0, 1, 1}, {0, 0, 0}},
        {"page break alone", L"ab\n\f\ncd", 10, 1, true, {0, 3, 5}, {0, 0, 0}, {0, 1, 2}},
        {"page break after text", L"ab\fcd", 10, 1, true, {0, 2, 3}, {0, 0, 0}, {0, 0, 0}},
        {"page break as text", L"ab\n\f\ncd", 10, 1, false, {0, 3, 5}, {0, 0, 0}, {0, 1, 2}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        ctrl_->m_terminatorChar = c.terminator;
        ctrl_->m_terminatorLength = c.terminatorLength;
        ctrl_->m_showPageBreaks = c.pageBreaks;
        Load(ctrl_, c.text);
        ctrl_->RecalcLayout();
        EXPECT_EQ(Starts(ctrl_), c.starts);
        EXPECT_EQ(Continuations(ctrl_), c.continuations);
        std::vector<int64_t> numbers;
        for (int64_t i = 0; i < ctrl_->m_lineCount; ++i)
            numbers.push_back(ctrl_->m_lines[static_cast<size_t>(i)].lineNumber);
        EXPECT_EQ(numbers, c.lineNumbers);
        // The record after the last line holds the end of the text.
        EXPECT_EQ(static_cast<int64_t>(ctrl_->m_lines[static_cast<size_t>(ctrl_->m_lineCount)].start),
                  static_cast<int64_t>(c.text.size()));
    }
    // Terminators before each line.
    ctrl_->m_terminatorChar = 10;
    ctrl_->m_terminatorLength = 2;
    ctrl_->m_showPageBreaks = false;
    Load(ctrl_, L"ab\r\ncd\nef");
    ctrl_->RecalcLayout();
    ASSERT_EQ(ctrl_->m_lineCount, 3);
    EXPECT_EQ(ctrl_->m_lines[1].precedingTerminator, 2u);
    EXPECT_EQ(ctrl_->m_lines[2].precedingTerminator, 1u);
    EXPECT_EQ(ctrl_->LayoutLineLength(0), 2);
}

TEST_F(LayoutTest, FirstLineNumberCountsFromTheSegment)
{
    ctrl_->m_firstLineNumber = 41;
    Load(ctrl_, L"a\nb\nc");
    ctrl_->RecalcLayout();
    ASSERT_EQ(ctrl_->m_lineCount, 3);
    EXPECT_EQ(ctrl_->m_lines[0].lineNumber, 41u);
    EXPECT_EQ(ctrl_->m_lines[2].lineNumber, 43u);
}

TEST_F(LayoutTest, WordWrapAtAColumnWithAndWithoutIndent)
{
    ctrl_->m_wordWrap = true;
    ctrl_->m_wrapAtColumn = 1;
    ctrl_->m_wrapColumn = 20;

    zvTextCtrl::EditorSettings().autoIndentWrappedLines = true;
    Load(ctrl_, L"aaaa bbbb cccc dddd eeee ffff\nnext");
    ctrl_->RecalcLayout();
    EXPECT_EQ(Starts(ctrl_), (std::vector<int64_t>{0, 20, 30}));
    EXPECT_EQ(Continuations(ctrl_), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(ctrl_->m_lines[1].precedingTerminator, 0u);
    EXPECT_EQ(ctrl_->m_lines[2].lineNumber, 1u);

    // An indented line wraps its continuations earlier by its indent and
    // paints them indented.
    Load(ctrl_, L"    aaaa bbbb cccc dddd eeee ffff gggg");
    ctrl_->RecalcLayout();
    EXPECT_EQ(Starts(ctrl_), (std::vector<int64_t>{0, 19, 34}));
    EXPECT_EQ(ctrl_->m_lines[1].wrapIndent, ctrl_->ColumnsToPixels(4));
    EXPECT_EQ(ctrl_->m_lines[0].wrapIndent, 0);

    zvTextCtrl::EditorSettings().autoIndentWrappedLines = false;
    ctrl_->RecalcLayout();
    EXPECT_EQ(Starts(ctrl_), (std::vector<int64_t>{0, 19}));
    EXPECT_EQ(ctrl_->m_lines[1].wrapIndent, 0);
}

TEST_F(LayoutTest, WordWrapAtTheWindowEdge)
{
    ctrl_->m_wordWrap = true;
    ctrl_->m_wrapAtColumn = 0;
    SetAreaWidth(ctrl_, ctrl_->ColumnsToPixels(20));
    Load(ctrl_, L"aaaa bbbb cccc dddd eeee ffff");
    ctrl_->RecalcLayout();
    EXPECT_EQ(Starts(ctrl_), (std::vector<int64_t>{0, 20}));
    EXPECT_EQ(Continuations(ctrl_), (std::vector<int>{0, 1}));
    EXPECT_FALSE(ctrl_->m_measureExactly);

    // A wider area takes the whole line.
    SetAreaWidth(ctrl_, ctrl_->ColumnsToPixels(40));
    ctrl_->RecalcLayout();
    EXPECT_EQ(ctrl_->m_lineCount, 1);
}

TEST_F(LayoutTest, WideCharactersAreMeasuredAtTheWindowEdge)
{
    ASSERT_TRUE(ctrl_->m_fixedPitch);
    ctrl_->m_wordWrap = true;
    ctrl_->m_wrapAtColumn = 0;
    const int64_t width = ctrl_->ColumnsToPixels(30);
    SetAreaWidth(ctrl_, width);
    std::wstring text;
    for (int i = 0; i < 40; ++i)
        text += static_cast<wchar_t>(i % 3 == 2 ? 0x1F600 : 0x65E5 + i);  // CJK and emoji
    Load(ctrl_, text);
    ctrl_->RecalcLayout();
    EXPECT_TRUE(ctrl_->m_measureExactly);

    wxClientDC dc(ctrl_);
    dc.SetFont(ctrl_->m_renderer.m_fonts[0]);
    wxArrayInt extents;
    ASSERT_TRUE(dc.GetPartialTextExtents(wxString(text.data(), text.size()), extents));
    size_t fits = 0;
    while (fits < extents.size() && extents[fits] <= width)
        ++fits;
    ASSERT_GT(fits, 0u);
    ASSERT_LT(fits, text.size());
    ASSERT_GE(ctrl_->m_lineCount, 2);
    EXPECT_EQ(static_cast<size_t>(ctrl_->m_lines[1].start), fits);

    // At a column every character is one column, whatever its width.
    ctrl_->m_wrapAtColumn = 1;
    ctrl_->m_wrapColumn = 15;
    ctrl_->RecalcLayout();
    EXPECT_FALSE(ctrl_->m_measureExactly);
    EXPECT_EQ(Starts(ctrl_), (std::vector<int64_t>{0, 15, 30}));
}

TEST_F(LayoutTest, EveryFullLayoutSendsLayoutDone)
{
    int seen = 0;
    ctrl_->Bind(LAYOUT_DONE_EVENT, [&](wxCommandEvent& e) {
        EXPECT_EQ(e.GetClientData(), ctrl_);
        ++seen;
    });
    Load(ctrl_, L"x\ny");
    ctrl_->RecalcLayout();
    ctrl_->RecalcLayout();
    EXPECT_EQ(seen, 2);
}

TEST_F(LayoutTest, ControlWithoutWindowStillLaysOut)
{
    zvTextCtrl c;  // constructed, never created
    c.m_text.assign({L'a', L'b', L'\n', L'c', 0});
    c.m_textLength = 4;
    c.RecalcLayout();
    EXPECT_EQ(c.m_lineCount, 2);
    EXPECT_EQ(c.GetWrapPoint(L"abc def", 7, 4), 4);
}

TEST_F(LayoutTest, MoveLineRecordsLeavesFreshRecordsBehind)
{
    std::vector<VisualLine> table(10);
    for (size_t i = 0; i < table.size(); ++i) {
        table[i].start = static_cast<uint32_t>(100 + i);
        table[i].bookmark = true;
    }
    zvTextCtrl::MoveLineRecords(table, 5, 3, 4);  // towards the end
    EXPECT_EQ(table[5].start, 103u);
    EXPECT_EQ(table[8].start, 106u);
    EXPECT_EQ(table[3].start, 0u);
    EXPECT_FALSE(table[4].bookmark);
    EXPECT_EQ(table[4].stepsForward, 1);
    EXPECT_EQ(table[9].start, 109u);

    zvTextCtrl::MoveLineRecords(table, 1, 5, 4);  // back towards the start
    EXPECT_EQ(table[1].start, 103u);
    EXPECT_EQ(table[4].start, 106u);
    for (size_t i = 5; i < 9; ++i)
        EXPECT_EQ(table[i].start, 0u) << i;
    EXPECT_EQ(table[9].start, 109u);
}

TEST_F(LayoutTest, FoldRangesMarkTheirFirstLines)
{
    FoldInfo info;
    info.showFolding = true;
    info.ranges = {{true, 1, 0, true, 3}, {false, 4, 0, true, 6}};
    auto* c = new zvTextCtrl();
    ASSERT_TRUE(c->Create(nullptr, &info, frame_, wxID_ANY, wxPoint(0, 0), wxSize(300, 200),
                          wxVSCROLL | wxHSCROLL | wxBORDER_NONE | wxWANTS_CHARS));
    UseFont(c, MonoFont());
    Load(c, L"a\nb\nc\nd\ne\nf\ng");
    c->RecalcLayout();
    EXPECT_TRUE(c->m_lines[1].foldStart);
    EXPECT_EQ(c->m_lines[1].foldLength, 3);
    EXPECT_FALSE(c->m_lines[4].foldStart);  // not foldable
    EXPECT_FALSE(c->m_lines[0].foldStart);
    c->Destroy();
}

TEST_F(LayoutTest, MaxColumnsSettingIsCappedAndKeptPositive)
{
    struct Case {
        const char* value;
        int64_t expected;
    } cases[] = {{"100000", 20001}, {"4096", 4097}, {"0", 2}, {"-5", 2}, {"junk", 4097}};
    zvConfig* config = zvConfig::Get();
    ASSERT_NE(config, nullptr);
    for (const Case& c : cases) {
        config->WriteValue("Settings", "Max Columns", c.value, false);
        zvTextCtrl::LoadEditorSettings();
        EXPECT_EQ(zvTextCtrl::EditorSettings().maxVisualLineLength, c.expected) << c.value;
    }
    config->DeleteValue("Settings", "Max Columns", false);
}

// ---- relayout after edits ------------------------------------------------------------------------

struct EditMode {
    const char* name;
    bool wrap;
    int64_t wrapColumn;  // 0: the window edge
    bool autoIndent;
    int32_t terminator;
    int64_t terminatorLength;
    int64_t maxVisualLineLength;
    bool pageBreaks;
};

void ExpectSameLayout(zvTextCtrl* edited, zvTextCtrl* fresh, const std::string& what)
{
    ASSERT_EQ(edited->m_lineCount, fresh->m_lineCount) << what;
    for (int64_t i = 0; i <= fresh->m_lineCount; ++i) {
        const VisualLine& a = edited->m_lines[static_cast<size_t>(i)];
        const VisualLine& b = fresh->m_lines[static_cast<size_t>(i)];
        ASSERT_EQ(a.start, b.start) << what << " line " << i;
        if (i == fresh->m_lineCount)
            break;
        ASSERT_EQ(a.continuation, b.continuation) << what << " line " << i;
        ASSERT_EQ(a.precedingTerminator, b.precedingTerminator) << what << " line " << i;
        ASSERT_EQ(a.lineNumber, b.lineNumber) << what << " line " << i;
        ASSERT_EQ(a.wrapIndent, b.wrapIndent) << what << " line " << i;
        ASSERT_EQ(a.state.language, b.state.language) << what << " line " << i;
        ASSERT_EQ(a.state.commentState, b.state.commentState) << what << " line " << i;
        ASSERT_EQ(a.state.stringFlags, b.state.stringFlags) << what << " line " << i;
    }
}

TEST_F(LayoutTest, RelayoutAfterRandomEditsEqualsAFullLayout)
{
    const EditMode modes[] = {
        {"no wrap", false, 0, false, 10, 1, 4097, false},
        {"no wrap, short Max Columns", false, 0, false, 10, 1, 9, false},
        {"CR LF", false, 0, false, 10, 2, 4097, false},
        {"CR", false, 0, false, 13, 1, 4097, false},
        {"wrap at column", true, 12, false, 10, 1, 4097, false},
        {"wrap at column, indent", true, 12, true, 10, 1, 4097, false},
        {"wrap at edge, indent", true, 0, true, 10, 1, 4097, false},
        {"page breaks", false, 0, false, 10, 1, 4097, true},
        {"page breaks, wrap", true, 10, true, 10, 1, 4097, true},
    };
    const wchar_t alphabet[] = L"aaaabbbb   \t\n\n-,\r\f";
    const size_t alphabetSize = wcslen(alphabet);
    std::mt19937 random(20261217);
    zvTextCtrl* fresh = MakeCtrl();
    for (const EditMode& mode : modes) {
        SCOPED_TRACE(mode.name);
        zvTextCtrl::EditorSettings().maxVisualLineLength = mode.maxVisualLineLength;
        zvTextCtrl::EditorSettings().autoIndentWrappedLines = mode.autoIndent;
        for (zvTextCtrl* c : {ctrl_, fresh}) {
            c->m_wordWrap = mode.wrap;
            c->m_wrapAtColumn = mode.wrapColumn > 0 ? 1 : 0;
            c->m_wrapColumn = mode.wrapColumn > 0 ? mode.wrapColumn : -1;
            c->m_terminatorChar = mode.terminator;
            c->m_terminatorLength = mode.terminatorLength;
            c->m_showPageBreaks = mode.pageBreaks;
            c->m_tabStops = {4};
            SetAreaWidth(c, c->ColumnsToPixels(14));
        }
        std::wstring text;
        for (int i = 0; i < 120; ++i)
            text += alphabet[random() % alphabetSize];
        Load(ctrl_, text);
        ctrl_->RecalcLayout();
        for (int step = 0; step < 400; ++step) {
            const int64_t pos = static_cast<int64_t>(random() % (text.size() + 1));
            std::wstring inserted;
            int64_t removed = 0;
            // Insertions, deletions, replacements and characters typed over.
            const unsigned kind = random() % 6;
            if (kind < 2 || text.empty()) {
                const int n = 1 + static_cast<int>(random() % 3);
                for (int k = 0; k < n; ++k)
                    inserted += alphabet[random() % alphabetSize];
            } else {
                removed = std::min<int64_t>(kind == 5 ? 1 : 1 + static_cast<int64_t>(random() % 3),
                                            static_cast<int64_t>(text.size()) - pos);
                if (removed == 0)
                    continue;
                if (kind >= 4) {
                    const int n = kind == 5 ? 1 : 1 + static_cast<int>(random() % 3);
                    for (int k = 0; k < n; ++k)
                        inserted += alphabet[random() % alphabetSize];
                }
            }
            const wchar_t eol = static_cast<wchar_t>(mode.terminator);
            int64_t lineDelta = 0;
            for (wchar_t ch : inserted)
                lineDelta += ch == eol;
            for (int64_t k = 0; k < removed; ++k)
                lineDelta -= text[static_cast<size_t>(pos + k)] == eol;
            const int64_t line = ctrl_->LayoutLineOfIndex(pos);
            const bool atLineStart = static_cast<int64_t>(ctrl_->m_lines[static_cast<size_t>(line)].start) == pos;

            std::string oldStarts;
            for (int64_t i = 0; i <= ctrl_->m_lineCount; ++i)
                oldStarts += std::to_string(ctrl_->m_lines[static_cast<size_t>(i)].start) + (ctrl_->m_lines[static_cast<size_t>(i)].continuation ? "c " : " ");
            text.replace(static_cast<size_t>(pos), static_cast<size_t>(removed), inserted);
            Load(ctrl_, text);
            const int64_t delta = static_cast<int64_t>(inserted.size()) - removed;
            if (kind == 5)  // typed over: a delta of 0 says so
                ctrl_->RelayoutAfterInsert(pos, 0, lineDelta, atLineStart, 0);
            else
                ctrl_->RelayoutAfterInsert(pos, delta, lineDelta, atLineStart, 0, removed);
            Load(fresh, text);
            fresh->RecalcLayout();
            ExpectSameLayout(ctrl_, fresh, std::string(mode.name) + " step " + std::to_string(step));
            if (::testing::Test::HasFatalFailure()) {
                std::string shown;
                for (wchar_t ch : text)
                    shown += ch == L'\n' ? std::string("\\n") : ch == L'\r' ? std::string("\\r") : ch == L'\t' ? std::string("\\t") : ch == L'\f' ? std::string("\\f") : std::string(1, static_cast<char>(ch));
                ADD_FAILURE() << "old: " << oldStarts;
                ADD_FAILURE() << "edit at " << pos << " +" << inserted.size() << " -" << removed << " text: " << shown;
                for (zvTextCtrl* c : {ctrl_, fresh}) {
                    std::string starts;
                    for (int64_t i = 0; i <= c->m_lineCount; ++i)
                        starts += std::to_string(c->m_lines[static_cast<size_t>(i)].start) + (c->m_lines[static_cast<size_t>(i)].continuation ? "c " : " ");
                    ADD_FAILURE() << starts;
                }
                return;
            }
        }
    }
}

TEST_F(LayoutTest, TypingInALongLineTouchesOnlyThatLine)
{
    std::wstring text;
    for (int i = 0; i < 50; ++i)
        text += std::wstring(200, static_cast<wchar_t>(L'a' + i % 26)) + L"\n";
    Load(ctrl_, text);
    ctrl_->RecalcLayout();
    ASSERT_EQ(ctrl_->m_lineCount, 51);
    std::vector<int64_t> before = Starts(ctrl_);
    for (VisualLine& record : ctrl_->m_lines)
        record.bookmark = true;  // marks of the lines survive the relayout

    const int64_t pos = before[10] + 100;
    text.insert(static_cast<size_t>(pos), 1, L'X');
    Load(ctrl_, text);
    EXPECT_FALSE(ctrl_->RelayoutAfterInsert(pos, 1, 0, false, 0));
    ASSERT_EQ(ctrl_->m_lineCount, 51);
    for (int64_t i = 0; i < 51; ++i) {
        EXPECT_EQ(static_cast<int64_t>(ctrl_->m_lines[static_cast<size_t>(i)].start), before[static_cast<size_t>(i)] + (i > 10))
            << i;
        EXPECT_TRUE(ctrl_->m_lines[static_cast<size_t>(i)].bookmark) << i;
    }

    // Enter at the start of a line: an empty line above the text, later
    // line numbers one more.
    const int64_t start = ctrl_->m_lines[20].start;
    text.insert(static_cast<size_t>(start), 1, L'\n');
    Load(ctrl_, text);
    ctrl_->RelayoutAfterInsert(start, 1, 1, true, 0);
    ASSERT_EQ(ctrl_->m_lineCount, 52);
    EXPECT_EQ(ctrl_->LayoutLineLength(20), 0);
    EXPECT_EQ(ctrl_->LayoutLineLength(21), 200);
    EXPECT_EQ(ctrl_->m_lines[21].lineNumber, 21u);
    EXPECT_EQ(ctrl_->m_lines[51].lineNumber, 51u);
    EXPECT_FALSE(ctrl_->m_lines[20].bookmark);  // the new empty line
    EXPECT_TRUE(ctrl_->m_lines[21].bookmark);   // the line's own mark moved with it
}

TEST_F(LayoutTest, WrappedParagraphReportsChangedLineCount)
{
    ctrl_->m_wordWrap = true;
    ctrl_->m_wrapAtColumn = 1;
    ctrl_->m_wrapColumn = 10;
    std::wstring text = L"aaa bbb ccc ddd eee\nnext";
    Load(ctrl_, text);
    ctrl_->RecalcLayout();
    const int64_t lines = ctrl_->m_lineCount;
    // One more character in the first word pushes nothing to a new line...
    text.insert(0, 1, L'a');
    Load(ctrl_, text);
    EXPECT_FALSE(ctrl_->RelayoutAfterInsert(0, 1, 0, true, 0));
    EXPECT_EQ(ctrl_->m_lineCount, lines);
    // ...a whole word does.
    text.insert(0, L"zzzzzzzz ");
    Load(ctrl_, text);
    EXPECT_TRUE(ctrl_->RelayoutAfterInsert(0, 9, 0, true, 0));
    EXPECT_GT(ctrl_->m_lineCount, lines);
}

// ---- relayout with a language: line states carried down -------------------------------------------

class LanguageLayoutTest : public LayoutTest {
protected:
    void SetUp() override
    {
        zvLangSyntax::ClearLanguages();
        LayoutTest::SetUp();
    }
    void TearDown() override
    {
        LayoutTest::TearDown();
        zvLangSyntax::ClearLanguages();
    }

    // Types text at pos in the control's text and relays out after it.
    static void Type(zvTextCtrl* c, std::wstring& text, int64_t pos, const std::wstring& typed)
    {
        text.insert(static_cast<size_t>(pos), typed);
        Load(c, text);
        int64_t lines = 0;
        for (wchar_t ch : typed)
            lines += ch == L'\n';
        const int64_t line = c->LayoutLineOfIndex(pos);
        c->RelayoutAfterInsert(pos, static_cast<int64_t>(typed.size()), lines,
                               static_cast<int64_t>(c->m_lines[static_cast<size_t>(line)].start) == pos, 0);
    }
};

TEST_F(LanguageLayoutTest, BlockCommentMarkersRecolourTheFollowingLines)
{
    ctrl_->m_language = scantest::AddKindLanguage(scantest::CLike(), 1);
    std::wstring text = L"int a;\nint b;\nint c;\nint d;";
    Load(ctrl_, text);
    ctrl_->RecalcLayout();
    ASSERT_EQ(ctrl_->m_lineCount, 4);
    for (int64_t i = 0; i < 4; ++i)
        EXPECT_EQ(ctrl_->m_lines[static_cast<size_t>(i)].state.commentState, 0) << i;

    Type(ctrl_, text, 0, L"/*");
    for (int64_t i = 1; i < 4; ++i)
        EXPECT_NE(ctrl_->m_lines[static_cast<size_t>(i)].state.commentState, 0) << i;

    // Closing it at the end of the second line: that line still starts
    // inside, the lines after it are code again.
    const int64_t end = ctrl_->m_lines[2].start - 1;
    Type(ctrl_, text, end, L"*/");
    EXPECT_NE(ctrl_->m_lines[1].state.commentState, 0);
    EXPECT_EQ(ctrl_->m_lines[2].state.commentState, 0);
    EXPECT_EQ(ctrl_->m_lines[3].state.commentState, 0);
}

TEST_F(LanguageLayoutTest, OverlongLineFallsBackToTheFullLayout)
{
    ctrl_->m_language = scantest::AddKindLanguage(scantest::CLike(), 1);
    int layouts = 0;
    ctrl_->Bind(LAYOUT_DONE_EVENT, [&](wxCommandEvent&) { ++layouts; });
    std::wstring text = L"short line\n" + std::wstring(5000, L'x') + L"\nend";
    Load(ctrl_, text);
    ctrl_->RecalcLayout();
    layouts = 0;
    Type(ctrl_, text, 3, L"y");
    EXPECT_EQ(layouts, 0);
    Type(ctrl_, text, 2000, L"y");
    EXPECT_EQ(layouts, 1);
}

TEST_F(LanguageLayoutTest, RelayoutWithLanguagesEqualsAFullLayout)
{
    const int32_t html = scantest::AddKindLanguage(scantest::Html(), 13);
    scantest::AddKindLanguage(scantest::CLike(), 19);
    const int32_t c = scantest::AddKindLanguage(scantest::CLike(), 1);
    const wchar_t* pieces[] = {L"a", L"b ", L"\n", L"\n", L"/*", L"*/", L"//", L"\"", L"'", L"\\",
                               L"<script>", L"</script>", L"<!--", L"-->", L"\t", L"x = 1;"};
    const size_t pieceCount = sizeof pieces / sizeof pieces[0];
    std::mt19937 random(17);
    zvTextCtrl* fresh = MakeCtrl();
    for (int32_t language : {c, html}) {
        SCOPED_TRACE(language == c ? "C" : "HTML");
        for (zvTextCtrl* ctl : {ctrl_, fresh})
            ctl->m_language = language;
        std::wstring text;
        for (int i = 0; i < 60; ++i)
            text += pieces[random() % pieceCount];
        Load(ctrl_, text);
        ctrl_->RecalcLayout();
        for (int step = 0; step < 200; ++step) {
            const int64_t pos = static_cast<int64_t>(random() % (text.size() + 1));
            if (random() % 3 == 0 && pos < static_cast<int64_t>(text.size())) {
                const int64_t removed = std::min<int64_t>(1 + static_cast<int64_t>(random() % 4),
                                                          static_cast<int64_t>(text.size()) - pos);
                int64_t lines = 0;
                for (int64_t k = 0; k < removed; ++k)
                    lines -= text[static_cast<size_t>(pos + k)] == L'\n';
                const int64_t line = ctrl_->LayoutLineOfIndex(pos);
                const bool atStart = static_cast<int64_t>(ctrl_->m_lines[static_cast<size_t>(line)].start) == pos;
                text.erase(static_cast<size_t>(pos), static_cast<size_t>(removed));
                Load(ctrl_, text);
                ctrl_->RelayoutAfterInsert(pos, -removed, lines, atStart, 0);
            } else {
                Type(ctrl_, text, pos, pieces[random() % pieceCount]);
            }
            Load(fresh, text);
            fresh->RecalcLayout();
            ExpectSameLayout(ctrl_, fresh, "step " + std::to_string(step));
            if (::testing::Test::HasFatalFailure())
                return;
            for (int64_t i = 0; i < fresh->m_lineCount; ++i) {
                const LineState& a = ctrl_->m_lines[static_cast<size_t>(i)].state;
                const LineState& b = fresh->m_lines[static_cast<size_t>(i)].state;
                ASSERT_EQ(a.hasRegions, b.hasRegions) << "step " << step << " line " << i;
                ASSERT_EQ(a.languageStackDepth, b.languageStackDepth) << "step " << step << " line " << i;
                ASSERT_EQ(a.regions[0].column, b.regions[0].column) << "step " << step << " line " << i;
            }
        }
    }
}

// ---- a segment of the usual size -------------------------------------------------------------

TEST_F(LayoutTest, SegmentOf410000CharactersOfShortLines)
{
    std::wstring text;
    text.reserve(410000);
    while (text.size() + 10 <= 410000)
        text += L"line text\n";
    ASSERT_EQ(text.size(), 410000u);
    Load(ctrl_, text);
    ctrl_->RecalcLayout();
    EXPECT_EQ(ctrl_->m_lineCount, 41001);
    EXPECT_EQ(ctrl_->m_lines[41000].lineNumber, 41000u);
    EXPECT_EQ(ctrl_->m_lines[41000].start, 410000u);
    size_t heapPerLine = 0;
    for (int64_t i = 0; i < ctrl_->m_lineCount; ++i) {
        const VisualLine& line = ctrl_->m_lines[static_cast<size_t>(i)];
        // Plain lines carry no allocations of their own.
        heapPerLine += (line.markdownState ? 1 : 0) + (line.textRuns ? 1 : 0) + (line.mapRuns ? 1 : 0);
    }
    EXPECT_EQ(heapPerLine, 0u);
    const size_t tableBytes = ctrl_->m_lines.capacity() * sizeof(VisualLine);
    std::cout << "line record: " << sizeof(VisualLine) << " bytes; table of " << ctrl_->m_lines.size()
              << " records for " << ctrl_->m_lineCount << " lines: " << tableBytes << " bytes ("
              << tableBytes / static_cast<size_t>(ctrl_->m_lineCount) << " per line)" << std::endl;
    EXPECT_LT(tableBytes + text.size() * sizeof(wchar_t), 32u * 1024 * 1024);
}

}  // namespace
