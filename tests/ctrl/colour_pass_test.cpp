// The colouring pass over languages read from a written wordfile: the colour
// and font style of every character of a piece, with the carried comment,
// string and markdown states. Runs go to a recording sink, so no window is
// needed; run boundaries are not asserted, only per-character results.
#include <gtest/gtest.h>

#include "TestEnv.h"
#include "zvLangSyntax.h"
#include "zvPaintCommands.h"

#include <string>
#include <vector>

namespace {

const char kWordfile[] =
    "/L1\"Cee\" C_LANG Escape Char = \\ String Literal Prefix = r File Extensions = C\n"
    "/Delimiters = ~!@%^&*()-+=|\\/{}[]:;\"'<> ,\t.?#\n"
    "/Line Comment = // Block Comment On = /* Block Comment Off = */\n"
    "/Marker Characters = \"{}\"\n"
    "/ColorNormal Colors = 0 Colors Back = 16777215 Colors Auto Back = 0\n"
    "/ColorComment Colors = 32768 Font Style = 3\n"
    "/ColorAltComment Colors = 65280\n"
    "/ColorString Colors = 128\n"
    "/ColorNumber Colors = 16711680\n"
    "/C1\"Keywords\" Colors = 8421376 Font Style = 1\n"
    "int return\n"
    "#include\n"
    "/C2\"Operators\" Colors = 8388736\n"
    "+\n"
    "/C3\"Braces\" Colors = 33023\n"
    "{}\n"
    "/L2\"Nest\" C_LANG NestBlockComments File Extensions = N\n"
    "/Delimiters = ~!@%^&*()-+=|\\/{}[]:;\"'<> ,\t.?\n"
    "/Block Comment On = /* Block Comment Off = */\n"
    "/ColorNormal Colors = 0 Colors Back = 16777215 Colors Auto Back = 0\n"
    "/ColorComment Colors = 32768\n"
    "/L3\"Snake\" PYTHON_LANG File Extensions = PY\n"
    "/Delimiters = ~!@%^&*()-+=|\\/{}[]:;\"'<> ,\t.?\n"
    "/Line Comment = #\n"
    "/ColorNormal Colors = 0 Colors Back = 16777215 Colors Auto Back = 0\n"
    "/ColorString Colors = 128\n"
    "/L4\"Cols\" C_LANG Line Comment = ! Line Comment Valid Columns = [7] File Extensions = F\n"
    "/Delimiters = ~!@%^&*()-+=|\\/{}[]:;\"'<> ,\t.?\n"
    "/ColorNormal Colors = 0 Colors Back = 16777215 Colors Auto Back = 0\n"
    "/ColorComment Colors = 32768\n"
    "/L5\"Notes\" MARKDOWN_LANG File Extensions = MD\n"
    "/Delimiters = ~!@%^&*()-+=|\\/{}[]:;\"'<> ,\t.?\n"
    "/ColorNormal Colors = 0 Colors Back = 16777215 Colors Auto Back = 0\n"
    "/ColorComment Colors = 1\n"
    "/ColorAltComment Colors = 2\n"
    "/ColorString Colors = 3\n"
    "/ColorNumber Colors = 4\n"
    "/C1\"Headings\" Colors = 255 Font Style = 1\n"
    "/C2\"Code blocks\" Colors = 8388608 Colors Back = 15790320 Colors Auto Back = 0\n"
    "/C3\"Emphasized/italic\" Colors = 32768 Font Style = 2\n"
    "/C4\"Bold\" Colors = 16711680 Font Style = 1\n"
    "/C5\"Code spans\" Colors = 8421376\n"
    "/C6\"Block quotes\" Colors = 65280\n"
    "/C7\"Words\" Colors = 5\n"
    "TODO\n"
    "/L6\"Page\" HTML_LANG Nocase File Extensions = HTM\n"
    "/Delimiters = ~!@%^&*()-+=|\\/{}[]:;\"'<> ,\t.?\n"
    "/ColorNormal Colors = 0 Colors Back = 16777215 Colors Auto Back = 0\n"
    "/ColorString Colors = 8\n"
    "/C1\"Tags\" Colors = 6\n"
    "<A\n"
    "/C2\"Attributes\" Colors = 7\n"
    "HREF=\n";

enum Lang { kC = 0, kNest = 1, kPython = 2, kColumns = 3, kMarkdown = 4, kPage = 5 };

// One character as drawn.
struct Cell {
    wchar_t c;
    wxColour foreground;
    wxColour background;
    int32_t style;
};

class RecordingSink : public SyntaxRunSink {
public:
    std::vector<Cell> cells;
    std::vector<wxColour> fills;

    bool EmitRun(const wchar_t* text, int64_t count, LinePaintContext& context) override
    {
        for (int64_t i = 0; i < count; ++i)
            cells.push_back({text[i], context.foreground, context.background, context.fontStyle});
        context.charsDone += count;
        context.column += count;
        context.x += count;
        return true;
    }
    bool EmitFontStyle(int32_t style, LinePaintContext& context) override
    {
        context.fontStyle = style;
        return true;
    }
    bool EmitLineFill(const wxColour& colour, LinePaintContext&) override
    {
        fills.push_back(colour);
        return true;
    }
};

struct Carried {
    int32_t commentState = 0;
    int32_t stringFlags = 0;
    int32_t depth = 0;
};

class ColourPassTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        zvLangSyntax::ClearLanguages();
        static zvtest::TempDir dir;
        zvtest::WriteFile(dir.file("test.zvw"), kWordfile);
        ASSERT_TRUE(zvLangSyntax::ParseWordfile(wxString::FromUTF8(dir.file("test.zvw"))));
        ASSERT_EQ(zvLangSyntax::Table().languageCount, 6u);
    }
    static void TearDownTestSuite() { zvLangSyntax::ClearLanguages(); }

    // Colours text as one piece of language and answers what each character got.
    std::vector<Cell> Colour(int32_t language, const std::wstring& text, Carried carried = Carried(),
                             LinePaintContext* out = nullptr, HighlightState markdown = HighlightState())
    {
        LinePaintContext context;
        context.language = language;
        context.foreground = wxColour(1, 2, 3);
        context.background = wxColour(4, 5, 6);
        context.commentState = carried.commentState;
        context.stringFlags = carried.stringFlags;
        context.charsToTextEnd = static_cast<int64_t>(text.size());
        context.markdownState = markdown;
        zvLangSyntax::GetSyntaxInfo(language, context.syntax);
        context.syntax.scanState[0] = carried.depth;
        sink_ = RecordingSink();
        ColourSyntaxPieceWith(tabStops_, language, nullptr, text.c_str(), static_cast<int64_t>(text.size()), context,
                              sink_);
        EXPECT_EQ(context.foreground, wxColour(1, 2, 3)) << "entry colours restored";
        EXPECT_EQ(context.background, wxColour(4, 5, 6));
        if (out)
            *out = context;
        return sink_.cells;
    }

    // One letter per character: the colour group whose colours it got.
    static std::string Groups(int32_t language, const std::vector<Cell>& cells)
    {
        std::string out;
        for (const Cell& cell : cells) {
            char code = '?';
            for (int32_t g = 0; g < zvLangSyntax::GetGroupCount(language) && g < 12; ++g) {
                if (zvLangSyntax::GetGroupForeground(nullptr, language, g) == cell.foreground &&
                    zvLangSyntax::GetGroupBackground(nullptr, language, g) == cell.background) {
                    code = static_cast<char>('0' + g);
                    break;
                }
            }
            out.push_back(code);
        }
        return out;
    }

    static std::string Styles(const std::vector<Cell>& cells)
    {
        std::string out;
        for (const Cell& cell : cells)
            out.push_back(static_cast<char>('0' + cell.style));
        return out;
    }

    static std::wstring Text(const std::vector<Cell>& cells)
    {
        std::wstring out;
        for (const Cell& cell : cells)
            out.push_back(cell.c);
        return out;
    }

    std::vector<int64_t> tabStops_{4};
    RecordingSink sink_;
};

// Groups: 0 normal, 1 comment, 2 alternate comment, 3 string, 4 number,
// 5 keywords, 6 operators, 7 braces.
struct Case {
    const wchar_t* text;
    const char* groups;
    Carried carried;
};

TEST_F(ColourPassTest, CLikeLinesColourEveryCharacterByItsToken)
{
    const Case cases[] = {
        // keyword, number, line comment (which swallows a block opener)
        {L"int x = 42; // hi /* no", "55500000440011111111111", {}},
        // operator listed alone in a gap; "=" is not listed
        {L"a += b", "006000", {}},
        // escaped quote inside a string; an escaped backslash before the quote ends it
        {L"s = \"a\\\"b\" + 1", "00003333330604", {}},
        {L"\"a\\\\\"x", "333330", {}},
        // no comment starts inside a string
        {L"t='//';", "0033330", {}},
        // a block comment in the middle of the line
        {L"a /* b */ c", "00111111100", {}},
        // "/*/" opens no comment
        {L"x/*/y", "00000", {}},
        // numbers are whole words
        {L"12abc abc12", "44444000000", {}},
        // "#include" found whole although "#" is a delimiter
        {L"#include <x>", "555555550000", {}},
        // a marker span in the group that lists the pair
        {L"f{a b}g", "0777770", {}},
        // raw string: the backslash escapes nothing
        {L"r'a\\'b", "033330", {}},
    };
    for (const Case& c : cases) {
        const std::vector<Cell> cells = Colour(kC, c.text, c.carried);
        EXPECT_EQ(Text(cells), std::wstring(c.text)) << "every character is drawn once";
        EXPECT_EQ(Groups(kC, cells), c.groups) << wxString(c.text);
    }
}

TEST_F(ColourPassTest, FontStylesFollowTheGroupAndReturnToNormal)
{
    const std::vector<Cell> cells = Colour(kC, L"int a; // c");
    EXPECT_EQ(Styles(cells), "11100003333");
}

TEST_F(ColourPassTest, CarriedStatesColourTheStartOfTheLine)
{
    // A block comment carried in ends at its closer.
    EXPECT_EQ(Groups(kC, Colour(kC, L"still */ int", {1, 0, 0})), "111111110555");
    // A carried line comment colours the whole piece.
    EXPECT_EQ(Groups(kC, Colour(kC, L"int \"x\"", {0, 1, 0})), "1111111");
    // A carried string ends at its quote.
    EXPECT_EQ(Groups(kC, Colour(kC, L"abc\" int", {0, 8, 0})), "33330555");
    // Nested comments: a carried depth of 1 makes the first closer only un-nest.
    EXPECT_EQ(Groups(kNest, Colour(kNest, L"a */ b */ c", {1, 0, 1})), "11111111100");
    // Without nesting the first closer ends the comment.
    EXPECT_EQ(Groups(kC, Colour(kC, L"a */ b */ c", {1, 0, 1})), "11110000000");
}

TEST_F(ColourPassTest, TripleQuotedStringsEndOnlyAtThreeQuotes)
{
    EXPECT_EQ(Groups(kPython, Colour(kPython, L"\"\"\"a\"b\"\"\" x")), "33333333300");
    EXPECT_EQ(Groups(kPython, Colour(kPython, L"\"\" x")), "3300");
}

TEST_F(ColourPassTest, LineCommentValidColumnsCountTabsToTheirStop)
{
    EXPECT_EQ(Groups(kColumns, Colour(kColumns, L"abcdef! x")), "000000111");
    // The tab moves the marker to column 8: no comment.
    EXPECT_EQ(Groups(kColumns, Colour(kColumns, L"abcde\t! x")), "000000000");
}

TEST_F(ColourPassTest, TagWordsIncludeTheirOpenerAndAttributesTheirEquals)
{
    // "<a" as one word, "href" looked up with its "=" attached.
    EXPECT_EQ(Groups(kPage, Colour(kPage, L"<a href=\"x\">")), "550666603330");
}

TEST_F(ColourPassTest, EmptyPieceEmitsNothing)
{
    EXPECT_TRUE(Colour(kC, L"").empty());
}

TEST_F(ColourPassTest, DocumentMapStopsAtItsRightEdge)
{
    LinePaintContext context;
    context.language = kC;
    context.isMap = true;
    context.clipRect = wxRect(0, 0, 10, 10);
    context.x = 10;
    zvLangSyntax::GetSyntaxInfo(kC, context.syntax);
    RecordingSink sink;
    ColourSyntaxPieceWith(tabStops_, kC, nullptr, L"int x", 5, context, sink);
    EXPECT_TRUE(sink.cells.empty());
}

// ---- markdown ------------------------------------------------------------------------

// Markdown groups: 0 normal, 5 headings, 6 code blocks, 7 emphasis, 8 bold,
// 9 code spans, 10 (':') block quotes.
TEST_F(ColourPassTest, MarkdownConstructsTakeTheirGroups)
{
    const Case cases[] = {
        {L"# Title *x*", "55555555555"},
        {L"a *b* c", "0077700"},
        {L"a **b** c", "008888800"},
        {L"use `x` TODO", "00009990;;;;"},
        {L"> quoted", "::::::::"},
        {L"plain * x", "000000000"},
    };
    for (const Case& c : cases) {
        const std::vector<Cell> cells = Colour(kMarkdown, c.text, c.carried);
        EXPECT_EQ(Text(cells), std::wstring(c.text));
        std::string groups = Groups(kMarkdown, cells);
        EXPECT_EQ(groups, c.groups) << wxString(c.text);
    }
}

TEST_F(ColourPassTest, MarkdownCodeBlockLinesFillTheRow)
{
    // Four spaces at the start of the text (which counts as after a blank
    // line) open an indented code block; the line is coloured from there.
    const std::wstring text = L"    code *x*\n    more\nafter\n";
    HighlightState state;
    for (size_t i = 0; i < 4; ++i)
        state.ScanLine(text.c_str() + i, static_cast<int64_t>(text.size() - i));
    ASSERT_TRUE(state.IsCodeBlock());
    const std::vector<Cell> cells = Colour(kMarkdown, L"code *x*", Carried(), nullptr, state);
    EXPECT_EQ(Groups(kMarkdown, cells), "66666666");
    ASSERT_EQ(sink_.fills.size(), 1u);
    EXPECT_EQ(sink_.fills[0], zvLangSyntax::GetGroupBackground(nullptr, kMarkdown, 6));
    // The next indented line is still code; the line after it is not.
    const size_t more = text.find(L"more");
    for (size_t i = 4; i < more; ++i)
        state.ScanLine(text.c_str() + i, static_cast<int64_t>(text.size() - i));
    EXPECT_TRUE(state.IsCodeBlock());
    const size_t after = text.find(L"after");
    for (size_t i = more; i <= after; ++i)
        state.ScanLine(text.c_str() + i, static_cast<int64_t>(text.size() - i));
    EXPECT_FALSE(state.IsCodeBlock());
}

TEST_F(ColourPassTest, MarkdownStateOfAPlainLinePacksSmall)
{
    // A fresh state is plain and packs to 0; so do the states that plain
    // lines leave (line records hold them without allocating).
    HighlightState state;
    EXPECT_TRUE(state.IsPlain());
    EXPECT_FALSE(state.IsInConstruct());
    EXPECT_TRUE(state.GetGroupName().empty());
    uint64_t word = 1;
    ASSERT_TRUE(state.Pack(word));
    EXPECT_EQ(word, 0u);
    const std::wstring text = L"plain text\n\nmore words\n";
    for (size_t i = 0; i < text.size(); ++i) {
        state.ScanLine(text.c_str() + i, static_cast<int64_t>(text.size() - i));
        ASSERT_TRUE(state.Pack(word)) << i;
        EXPECT_TRUE(HighlightState::Unpack(word) == state) << i;
    }
}

}  // namespace
