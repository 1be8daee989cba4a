// The line painter and the paint cache of a real control: the commands of
// each visible row, colours per character from the wordfile (also for a
// block comment carried from the previous line), rebuilds that render only
// dirty rows, background rows below the text, page-break rules, and the
// memory of the line records.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <malloc.h>

#include <string>
#include <vector>

#include "TestEnv.h"
#include "zvLangSyntax.h"
#include "zvPaintCommands.h"
#include "zvTextCtrl.h"

namespace {

const char kWordfile[] =
    "/L1\"Cee\" C_LANG Escape Char = \\ File Extensions = C\n"
    "/Delimiters = ~!@%^&*()-+=|\\/{}[]:;\"'<> ,\t.?\n"
    "/Line Comment = // Block Comment On = /* Block Comment Off = */\n"
    "/ColorNormal Colors = 0 Colors Back = 16777215 Colors Auto Back = 0\n"
    "/ColorComment Colors = 32768\n"
    "/ColorString Colors = 128\n"
    "/ColorNumber Colors = 16711680\n"
    "/C1\"Keywords\" Colors = 8421376 Font Style = 1\n"
    "int\n"
    "/L2\"Page\" HTML_LANG File Extensions = HTM\n"
    "/ColorNormal Colors = 9 Colors Back = 16777215 Colors Auto Back = 0\n"
    "/L3\"Notes\" MARKDOWN_LANG File Extensions = MD\n"
    "/Delimiters = ~!@%^&*()-+=|\\/{}[]:;\"'<> ,\t.?\n"
    "/ColorNormal Colors = 0 Colors Back = 16777215 Colors Auto Back = 0\n"
    "/C1\"Headings\" Colors = 255 Font Style = 1\n"
    "/C2\"Code blocks\" Colors = 8388608 Colors Back = 15790320 Colors Auto Back = 0\n"
    "/C3\"Code spans\" Colors = 8421376\n";

// One drawn character of a row with its colours and style.
struct Drawn {
    wchar_t c;
    wxColour foreground;
    int32_t style;
};

std::vector<Drawn> Decode(const uint8_t* data, size_t length)
{
    std::vector<Drawn> out;
    PaintCommandReader reader(data, length);
    PaintCommand command;
    wxColour foreground;
    int32_t style = 0;
    while (reader.Next(command)) {
        if (command.kind == PaintCommandKind::Colours)
            foreground = UnpackPaintColour(command.colours.foreground);
        else if (command.kind == PaintCommandKind::FontStyle)
            style = command.fontStyle.style;
        else if (command.kind == PaintCommandKind::Text)
            for (int32_t i = 0; i < command.text.count; ++i)
                out.push_back({command.CharacterAt(i), foreground, style});
    }
    return out;
}

class ColourCacheTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        zvLangSyntax::ClearLanguages();
        static zvtest::TempDir dir;
        zvtest::WriteFile(dir.file("c.zvw"), kWordfile);
        ASSERT_TRUE(zvLangSyntax::ParseWordfile(wxString::FromUTF8(dir.file("c.zvw"))));
    }
    static void TearDownTestSuite() { zvLangSyntax::ClearLanguages(); }

    void SetUp() override
    {
        frame_ = new wxFrame(nullptr, wxID_ANY, "colour", wxDefaultPosition, wxSize(660, 440));
        ctrl_ = new zvTextCtrl();
        ASSERT_TRUE(ctrl_->Create(nullptr, nullptr, frame_, wxID_ANY, wxDefaultPosition, wxSize(640, 400),
                                  wxVSCROLL | wxHSCROLL | wxBORDER_NONE | wxWANTS_CHARS));
        ctrl_->m_clientWidth = 600;
        ctrl_->m_clientHeight = 360;
    }

    void TearDown() override
    {
        frame_->Destroy();
        wxTheApp->ProcessPendingEvents();
    }

    void Load(const std::wstring& text, int32_t language)
    {
        ctrl_->m_language = language;
        ctrl_->m_startLanguage = language;
        ASSERT_TRUE(ctrl_->SetText(text.data(), static_cast<int64_t>(text.size())));
        ctrl_->m_renderer.m_topLine = 0;
        if (ctrl_->m_renderer.m_lineHeight <= 0)
            ctrl_->m_renderer.m_lineHeight = 16;
        ctrl_->m_renderer.m_visibleRows = 6;
    }

    void Build()
    {
        wxClientDC dc(ctrl_);
        ctrl_->EnsurePaintCache(dc, ctrl_->m_renderer);
    }

    std::vector<Drawn> Row(size_t row)
    {
        const zvTextCtrl::PaintCache& cache = ctrl_->m_textPaintCache;
        if (row >= cache.replay.size() || cache.replay[row].offset < 0)
            return {};
        const zvTextCtrl::PaintRow& entry = cache.replay[row];
        return Decode(cache.bytes.data() + entry.offset, static_cast<size_t>(entry.length));
    }

    static wxColour Group(int32_t group) { return zvLangSyntax::GetGroupForeground(nullptr, 0, group); }

    wxFrame* frame_ = nullptr;
    zvTextCtrl* ctrl_ = nullptr;
};

TEST_F(ColourCacheTest, RowsCarryPerCharacterColoursAcrossLines)
{
    Load(L"int a; /* one\ntwo */ 7\nint\n", 0);
    ASSERT_GE(ctrl_->m_lineCount, 3);
    Build();

    const std::vector<Drawn> first = Row(0);
    ASSERT_EQ(first.size(), 13u);
    for (size_t i = 0; i < first.size(); ++i) {
        const wxColour expected = i < 3 ? Group(5) : i < 7 ? Group(0) : Group(1);
        EXPECT_EQ(first[i].foreground, expected) << "row 0, character " << i;
    }
    EXPECT_EQ(first[0].style, 1);
    EXPECT_EQ(first[4].style, 0);

    // The block comment carried in from the first line ends at "*/".
    const std::vector<Drawn> second = Row(1);
    ASSERT_EQ(second.size(), 8u);
    for (size_t i = 0; i < second.size(); ++i) {
        const wxColour expected = i < 6 ? Group(1) : i == 6 ? Group(0) : Group(4);
        EXPECT_EQ(second[i].foreground, expected) << "row 1, character " << i;
    }
    const std::vector<Drawn> third = Row(2);
    ASSERT_EQ(third.size(), 3u);
    EXPECT_EQ(third[0].foreground, Group(5));
}

TEST_F(ColourCacheTest, LanguageRegionsColourEachPieceWithItsLanguage)
{
    // A markup line whose script region (language 0) starts at column 10.
    Load(L"x", 1);
    LineState state;
    state.language = 1;
    state.hasRegions = 1;
    state.regions[0].language = 0;
    state.regions[0].column = 10;
    PaintCommandBuffer buffer;
    LinePaintContext context;
    context.commands = &buffer;
    context.language = 1;
    context.lineState = &state;
    zvLangSyntax::GetSyntaxInfo(1, context.syntax);
    const std::wstring text = L"<p> int = int x";
    ctrl_->ColourLinePieces(text.c_str(), 0, static_cast<int64_t>(text.size()), context, ctrl_->m_renderer);
    const std::vector<Drawn> drawn = Decode(buffer.Data(), buffer.used);
    ASSERT_EQ(drawn.size(), text.size());
    const wxColour markup = zvLangSyntax::GetGroupForeground(nullptr, 1, 0);
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(drawn[i].foreground, markup) << "character " << i;
    for (size_t i = 10; i < 13; ++i)
        EXPECT_EQ(drawn[i].foreground, Group(5)) << "character " << i;
    EXPECT_EQ(drawn[14].foreground, Group(0));
}

TEST_F(ColourCacheTest, RebuildRendersOnlyDirtyRows)
{
    Load(L"int a;\nint b;\nint c;\n", 0);
    Build();
    zvTextCtrl::PaintCache& cache = ctrl_->m_textPaintCache;
    ASSERT_TRUE(cache.valid);
    const int64_t rendered = cache.renders;
    EXPECT_EQ(rendered, static_cast<int64_t>(cache.rows.size()));
    const std::vector<uint8_t> before(cache.bytes.begin(), cache.bytes.begin() + cache.used);

    // Nothing dirty: the same commands, nothing rendered again.
    Build();
    EXPECT_EQ(cache.renders, rendered);
    EXPECT_EQ(std::vector<uint8_t>(cache.bytes.begin(), cache.bytes.begin() + cache.used), before);

    // One line dirty: one row rendered again, the others copied.
    ctrl_->MarkRowsDirty(1, 1);
    {
        wxClientDC dc(ctrl_);
        wxMutexLocker lock(textCtrlMutex());
        ctrl_->BuildPaintCache(dc, ctrl_->m_text.data(), ctrl_->m_renderer);
    }
    EXPECT_EQ(cache.renders, rendered + 1);
    EXPECT_EQ(std::vector<uint8_t>(cache.bytes.begin(), cache.bytes.begin() + cache.used), before);

    // Scrolling by one line reuses the rows of the lines still visible.
    ctrl_->m_renderer.m_topLine = 1;
    Build();
    EXPECT_LE(cache.renders, rendered + 1 + 1);
    EXPECT_EQ(Row(0).size(), 6u);
    EXPECT_EQ(Row(0)[4].c, L'b');
}

TEST_F(ColourCacheTest, RowsBelowTheTextGetAnEmptyCommand)
{
    Load(L"x", -1);
    Build();
    const zvTextCtrl::PaintCache& cache = ctrl_->m_textPaintCache;
    ASSERT_GE(cache.replay.size(), 2u);
    EXPECT_EQ(cache.replay[1].line, -1);
    PaintCommandReader reader(cache.bytes.data() + cache.replay[1].offset,
                              static_cast<size_t>(cache.replay[1].length));
    PaintCommand command;
    ASSERT_TRUE(reader.Next(command));
    EXPECT_EQ(command.kind, PaintCommandKind::Empty);
    EXPECT_FALSE(reader.Next(command));
}

TEST_F(ColourCacheTest, PageBreakRuleOnlyWithATerminator)
{
    Load(L"\f\n\f", -1);
    ASSERT_GE(ctrl_->m_lineCount, 2);
    ctrl_->m_showPageBreaks = true;
    Build();
    auto hasRule = [&](size_t row) {
        const zvTextCtrl::PaintRow& entry = ctrl_->m_textPaintCache.replay[row];
        PaintCommandReader reader(ctrl_->m_textPaintCache.bytes.data() + entry.offset,
                                  static_cast<size_t>(entry.length));
        PaintCommand command;
        while (reader.Next(command))
            if (command.kind == PaintCommandKind::HorizontalRule)
                return true;
        return false;
    };
    EXPECT_TRUE(hasRule(0));
    EXPECT_FALSE(hasRule(1));
}

TEST_F(ColourCacheTest, VisibleWhitespaceAndLineEndMarks)
{
    Load(L"a\tb c\nd", -1);
    ctrl_->m_tabStops = {4};
    ctrl_->m_showSpaces = true;
    ctrl_->m_showLineEnds = true;
    Build();
    std::wstring first;
    for (const Drawn& d : Row(0))
        first.push_back(d.c);
    // The tab from column 1 takes three cells: its mark and two spaces.
    EXPECT_EQ(first, std::wstring(L"a\u00BB  b\u00B7c\u00AC"));
    std::wstring second;
    for (const Drawn& d : Row(1))
        second.push_back(d.c);
    EXPECT_EQ(second, L"d") << "the last line has no terminator";
}

TEST_F(ColourCacheTest, ShowingTheMapTwiceChangesNothingTheSecondTime)
{
    Load(L"a\n", -1);
    ctrl_->ShowDocumentMap(true);
    EXPECT_TRUE(ctrl_->m_mapShown);
    const int64_t rows = ctrl_->m_mapRenderer.m_visibleRows;
    ctrl_->ShowDocumentMap(true);
    EXPECT_EQ(ctrl_->m_mapRenderer.m_visibleRows, rows);
    ctrl_->ShowDocumentMap(false);
    EXPECT_FALSE(ctrl_->m_mapShown);
}

TEST_F(ColourCacheTest, LineRecordsCopyTheirOwnedStates)
{
    VisualLine line;
    EXPECT_EQ(line.stepsForward, 1);
    EXPECT_EQ(line.stepsBack, 1);
    EXPECT_FALSE(line.markdownState);
    EXPECT_FALSE(line.textRuns);

    // A small state is packed into the record (a heading line's too); one
    // with open elements is stored on its own and deep-copied.
    EXPECT_TRUE(zvTextCtrl::StoreLineMarkdownState(line, HighlightState()));
    EXPECT_FALSE(line.markdownState);
    HighlightState heading;
    heading.ScanLine(L"# x", 3);
    ASSERT_TRUE(heading.IsHeading());
    EXPECT_TRUE(zvTextCtrl::StoreLineMarkdownState(line, heading));
    EXPECT_FALSE(line.markdownState);
    EXPECT_TRUE(zvTextCtrl::LoadLineMarkdownState(line) == heading);
    HighlightState element;
    const std::wstring div = L"<div>x";
    for (size_t i = 0; i < div.size(); ++i)
        element.ScanLine(div.c_str() + i, static_cast<int64_t>(div.size() - i));
    ASSERT_TRUE(element.InHtml());
    EXPECT_TRUE(zvTextCtrl::StoreLineMarkdownState(line, element));
    ASSERT_TRUE(line.markdownState);
    line.textRuns.reset(new LineStyleRuns());
    line.textRuns->colourRuns.push_back({0, 3, *wxRED});
    line.state.commentState = 2;

    const VisualLine copy(line);
    ASSERT_TRUE(copy.markdownState);
    EXPECT_NE(copy.markdownState.get(), line.markdownState.get());
    EXPECT_TRUE(zvTextCtrl::LoadLineMarkdownState(copy).InHtml());
    ASSERT_TRUE(copy.textRuns);
    EXPECT_EQ(copy.textRuns->colourRuns.size(), 1u);
    EXPECT_FALSE(copy.textRuns->hasFillColour);
    EXPECT_FALSE(copy.mapRuns);
    EXPECT_EQ(copy.state.commentState, 2);

    // Growing a table keeps every record as it was.
    std::vector<VisualLine> table(3);
    table[1] = line;
    table.resize(table.capacity() + 500);
    EXPECT_TRUE(zvTextCtrl::LoadLineMarkdownState(table[1]).InHtml());
    EXPECT_EQ(table[1].state.commentState, 2);
    EXPECT_EQ(table[2].stepsForward, 1);
}

TEST_F(ColourCacheTest, MarkdownLinesStartFromTheStateTheLayoutStored)
{
    constexpr int32_t kNotes = 2;
    ASSERT_TRUE(zvLangSyntax::IsMarkdownLanguage(kNotes));
    const wxColour code =
        zvLangSyntax::GetGroupForeground(nullptr, kNotes, zvLangSyntax::FindGroupByName(nullptr, kNotes, L"Code blocks"));
    const wxColour normal = zvLangSyntax::GetGroupForeground(nullptr, kNotes, 0);
    ASSERT_NE(code, normal);
    const auto allIn = [&](size_t row, const wxColour& colour) {
        const std::vector<Drawn> drawn = Row(row);
        if (drawn.empty())
            return false;
        for (const Drawn& d : drawn)
            if (d.foreground != colour)
                return false;
        return true;
    };

    Load(L"# Title\n\n    int *x*\n    more\nafter\nend", kNotes);
    ASSERT_EQ(ctrl_->m_lineCount, 6);
    // The indented block opens on line 2, so lines 3 and 4 start inside it
    // ("after" leaves it at its first character); no line holds a state of
    // its own on the heap (they are all small).
    EXPECT_FALSE(zvTextCtrl::LoadLineMarkdownState(ctrl_->m_lines[2]).IsCodeBlock());
    for (size_t line : {3u, 4u})
        EXPECT_TRUE(zvTextCtrl::LoadLineMarkdownState(ctrl_->m_lines[line]).IsCodeBlock()) << line;
    EXPECT_FALSE(zvTextCtrl::LoadLineMarkdownState(ctrl_->m_lines[5]).IsCodeBlock());
    for (size_t line = 0; line < 6; ++line)
        EXPECT_FALSE(ctrl_->m_lines[line].markdownState) << line;
    Build();
    EXPECT_TRUE(allIn(2, code));
    EXPECT_TRUE(allIn(4, normal));

    // An unclosed backtick typed above "after" opens a code span the
    // relayout carries down to the end of the text; the painted rows follow.
    const wxColour span =
        zvLangSyntax::GetGroupForeground(nullptr, kNotes, zvLangSyntax::FindGroupByName(nullptr, kNotes, L"Code spans"));
    ASSERT_NE(span, normal);
    int layouts = 0;
    ctrl_->Bind(LAYOUT_DONE_EVENT, [&](wxCommandEvent&) { ++layouts; });
    const std::wstring tick = L"`\n";
    ASSERT_TRUE(ctrl_->ReplaceText(tick.data(), 2, 0, ctrl_->m_lines[4].start, ctrl_->m_lines[4].start, false));
    EXPECT_EQ(layouts, 0);
    ASSERT_EQ(ctrl_->m_lineCount, 7);
    for (size_t line : {5u, 6u})
        EXPECT_TRUE(zvTextCtrl::LoadLineMarkdownState(ctrl_->m_lines[line]).IsCodeSpan()) << line;
    ctrl_->m_renderer.m_topLine = 0;
    ctrl_->MarkVisibleRowsDirty();
    Build();
    EXPECT_TRUE(allIn(5, span));
}

TEST_F(ColourCacheTest, ShortLinesOfASegmentStayWithinTheMemoryBudget)
{
    // 410,000 characters of one-character lines: line records allocate
    // nothing per line, so the loaded pane stays under 32 MiB.
    std::wstring text;
    for (int i = 0; i < 205000; ++i)
        text += L"a\n";
    const size_t before = mallinfo2().uordblks;
    Load(text, 0);
    Build();
    const size_t after = mallinfo2().uordblks;
    EXPECT_GE(ctrl_->m_lineCount, 205000);
    EXPECT_LT(after > before ? after - before : 0, 32u * 1024 * 1024) << "sizeof(VisualLine) = " << sizeof(VisualLine);
}

TEST_F(ColourCacheTest, LongLinesOfQuoteMarkersLayOutAndPaint)
{
    // Lines of 100,000 ">" (each one a marker that restarts the column)
    // above a setext underline: laid out and painted like any other text.
    constexpr int32_t kNotes = 2;
    std::wstring text(100000, L'>');
    text += L"\n";
    text += std::wstring(100000, L'>');
    text += L" x\n===\nend\n";
    Load(text, kNotes);
    Build();
    ASSERT_GE(ctrl_->m_lineCount, 4);
    EXPECT_FALSE(Row(0).empty());
    EXPECT_TRUE(zvTextCtrl::LoadLineMarkdownState(ctrl_->m_lines[static_cast<size_t>(ctrl_->m_lineCount - 1)])
                    .IsBlockQuote());
}

TEST_F(ColourCacheTest, ShortMarkdownLinesHoldTheirStatesInTheRecords)
{
    // The same in a markdown document, with paragraphs, headings, list
    // items and quotes: every line's state packs into its record.
    constexpr int32_t kNotes = 2;
    const wchar_t* const kinds[] = {L"a\n", L"# b\n", L"- c\n", L"> d\n", L"\n"};
    std::wstring text;
    for (int i = 0; text.size() < 410000; ++i)
        text += kinds[i % 5];
    const size_t before = mallinfo2().uordblks;
    Load(text, kNotes);
    Build();
    const size_t after = mallinfo2().uordblks;
    EXPECT_GE(ctrl_->m_lineCount, 100000);
    int64_t owned = 0;
    for (int64_t i = 0; i < ctrl_->m_lineCount; ++i)
        owned += ctrl_->m_lines[static_cast<size_t>(i)].markdownState ? 1 : 0;
    EXPECT_EQ(owned, 0);
    EXPECT_LT(after > before ? after - before : 0, 32u * 1024 * 1024);
}

}  // namespace
