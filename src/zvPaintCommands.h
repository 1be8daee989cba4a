// Paint commands of the editing control: what the line painter records for
// one visual line (colours, text runs, font styles, fills, indents, rules),
// stored back to back in one byte buffer per renderer (the paint cache) and
// replayed when the row is drawn. Also the markdown scan state that travels
// from line to line, and the working record of one line's painting.
//
// The line painter and the colouring pass build commands here
// (zvTextPaintCache.cpp, zvTextColour.cpp); painting replays them into line
// paint records (zvMLCtrl.cpp).
#pragma once

#include "zvLangSyntax.h"

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

class wxDC;
class zvTextCtrl;
struct zvTextRenderer;
struct LineState;
namespace qrlThemes {
class SyntaxColourSet;
}

// ---------------------------------------------------------------------------
// Display commands. Every command starts with an 8-byte header: its size in
// bytes up to the next command (int32) and its kind (one byte, three unused).
// The written commands of a buffer are always followed by an end marker
// (size 0, kind End) that the next command overwrites. Colours are packed
// red | green << 8 | blue << 16. Text is UTF-32, one int32 per character,
// closed by an int32 0. The format lives only in memory.

enum class PaintCommandKind : uint8_t {
    Empty = 0,           // nothing to draw (a row below the text, or an empty line)
    Colours = 1,         // colours of the following text
    FontStyle = 2,       // 0 normal, 1 bold, 2 italic, 3 underlined
    Reserved = 3,        // never written; a replay stops at it
    Text = 4,            // a run of characters at a start column
    Indent = 5,          // pixels before the next run (continuation rows)
    HorizontalRule = 6,  // a line across the row (page break)
    LineFill = 7,        // line background: colour behind the row after its text
    End = 8,             // end marker
};

struct PaintCommandHeader {
    int32_t size;  // bytes from this command to the next one; 0 in the end marker
    uint8_t kind;
    uint8_t unused[3];
};
static_assert(sizeof(PaintCommandHeader) == 8, "the header is 8 bytes");

// Byte size of each kind's command (text: without its characters and
// closing 0); index by kind, kinds 0..7.
constexpr int32_t kPaintCommandSizes[8] = {8, 20, 12, 40, 24, 12, 20, 12};

// Decoded fields (the reader fills them; the buffer holds them at the
// offsets of the format).
struct PaintColoursCommand {
    uint32_t foreground = 0;  // packed; meaningful when hasForeground
    uint32_t background = 0;  // packed; meaningful when hasBackground
    bool hasForeground = false;
    bool hasBackground = false;
};

struct PaintTextCommand {
    int32_t column = 0;  // start column
    int32_t x = 0;       // pixel x at which the layout placed the run
    int32_t width = 0;   // not stored: 0 (measured when drawn)
    int32_t count = 0;   // characters
};

struct PaintFontStyleCommand {
    int32_t style = 0;
};

struct PaintLineFillCommand {
    uint32_t colour = 0;
};

struct PaintIndentCommand {
    int32_t width = 0;
};

struct PaintRuleCommand {
    int32_t xLimit = 0;  // length in pixels
    int32_t y = 0;       // pixels below the top of the row's text
    uint32_t colour = 0;
};

// red | green << 8 | blue << 16; an invalid colour packs as 0.
inline uint32_t PackPaintColour(const wxColour& c)
{
    if (!c.IsOk())
        return 0;
    return static_cast<uint32_t>(c.Red()) | (static_cast<uint32_t>(c.Green()) << 8) |
           (static_cast<uint32_t>(c.Blue()) << 16);
}

inline wxColour UnpackPaintColour(uint32_t v)
{
    return wxColour(static_cast<unsigned char>(v & 0xff), static_cast<unsigned char>((v >> 8) & 0xff),
                    static_cast<unsigned char>((v >> 16) & 0xff), wxALPHA_OPAQUE);
}

// A growable byte buffer of commands with its write position. Growth can
// fail: Reserve answers false (after reporting) instead of throwing.
struct PaintCommandBuffer {
    std::vector<uint8_t> bytes;
    size_t used = 0;  // write position: where the end marker stands

    // Room for size more bytes after used; false when memory runs out.
    bool Reserve(size_t size);
    // Room for size bytes after position (the growth rule of the commands).
    bool ReserveAt(size_t position, size_t size);
    // Writes the end marker at the write position (room for it reserved).
    bool WriteEndMarker();
    void Clear() { used = 0; }
    const uint8_t* Data() const { return bytes.data(); }
};

// One decoded command. Pointers point into the buffer read.
struct PaintCommand {
    PaintCommandKind kind = PaintCommandKind::Empty;
    int32_t size = 0;
    PaintColoursCommand colours{};
    PaintTextCommand text{};
    const uint8_t* characters = nullptr;  // unaligned: read with CharacterAt
    PaintFontStyleCommand fontStyle{};
    PaintLineFillCommand fill{};
    PaintIndentCommand indent{};
    PaintRuleCommand rule{};

    wchar_t CharacterAt(int32_t i) const
    {
        uint32_t c = 0;
        std::memcpy(&c, characters + static_cast<size_t>(i) * 4, 4);
        return static_cast<wchar_t>(c);
    }
};

// Decodes the command at offset of [data, data + length). False at the end
// marker, at a reserved or unknown kind and at a malformed command (a size
// below 8 or past the end, a text longer than its command).
bool DecodePaintCommand(const uint8_t* data, size_t length, size_t offset, PaintCommand& out);

// Walks the commands of [data, data + length). Next answers false at the
// end or at any command that ends a row (see DecodePaintCommand).
class PaintCommandReader {
public:
    PaintCommandReader(const uint8_t* data, size_t length) : m_data(data), m_length(length) {}
    bool Next(PaintCommand& out);

private:
    const uint8_t* m_data;
    size_t m_length;
    size_t m_offset = 0;
};

// ---------------------------------------------------------------------------
// Markdown scan state carried from line to line. Small and inline: a line
// record holds one without any allocation. It is stepped character by
// character (ScanLine); the colouring pass compares states to cut runs.

struct HighlightState {
public:
    HighlightState() = default;

    // Same construct flags (what decides a run's colour group).
    bool Equals(const HighlightState& other) const { return m_flags == other.m_flags; }
    bool operator==(const HighlightState& other) const
    {
        return m_flags == other.m_flags && m_line == other.m_line && m_count == other.m_count;
    }
    bool operator!=(const HighlightState& other) const { return !(*this == other); }

    // Name of the markdown colour group for the state, empty for plain text.
    wxString GetGroupName() const;

    // Steps the state over text[0], looking ahead in text[1, length) (the
    // look-ahead stops at the line end and after a bounded stretch).
    void ScanLine(const wchar_t* text, int64_t length);

    bool IsBold() const { return (m_flags & kBold) != 0; }
    bool IsEmphasized() const { return (m_flags & kEmphasis) != 0; }
    bool IsStrikethrough() const { return (m_flags & kStrike) != 0; }
    bool IsBlockQuote() const { return (m_flags & kBlockQuote) != 0; }
    bool IsHeading() const { return (m_flags & kHeading) != 0; }
    bool IsHorizontalRule() const { return (m_flags & kRule) != 0; }
    bool IsListItem() const { return (m_flags & kListItem) != 0; }
    bool IsCodeBlock() const { return (m_flags & kCodeBlock) != 0; }
    bool IsCodeSpan() const { return (m_flags & kCodeSpan) != 0; }
    bool InLinkText() const { return (m_flags & kLinkText) != 0; }
    bool InLinkTextAlt() const { return false; }
    bool InLinkUrl() const { return (m_flags & kLinkUrl) != 0; }
    bool InLinkUrlAlt() const { return false; }
    bool InHtmlBlock() const { return false; }
    // Any construct flag set.
    bool IsInConstruct() const { return m_flags != 0; }
    // None of the constructs the colouring pass colours as runs.
    bool IsPlain() const
    {
        return !(IsBold() || IsEmphasized() || IsStrikethrough() || IsBlockQuote() || IsCodeBlock() ||
                 InLinkUrl() || InLinkUrlAlt() || InLinkText() || InLinkTextAlt() || IsCodeSpan() ||
                 InHtmlBlock());
    }

private:
    enum : uint16_t {
        kBold = 1 << 0,
        kEmphasis = 1 << 1,
        kStrike = 1 << 2,
        kBlockQuote = 1 << 3,
        kHeading = 1 << 4,
        kRule = 1 << 5,
        kListItem = 1 << 6,
        kCodeBlock = 1 << 7,
        kCodeSpan = 1 << 8,
        kLinkText = 1 << 9,
        kLinkUrl = 1 << 10,
    };
    // Line bookkeeping (not compared by Equals).
    enum : uint16_t {
        kMidLine = 1 << 0,       // a character other than leading blanks was seen on the line
        kFenceClosing = 1 << 1,  // this line closes the code block at its end
        kBoldEnding = 1 << 2,    // the closing marker was stepped; the construct ends at the next character
        kEmphasisEnding = 1 << 3,
        kStrikeEnding = 1 << 4,
        kCodeSpanEnding = 1 << 5,
        kLinkTextEnding = 1 << 6,
        kLinkUrlEnding = 1 << 7,
        kInMarker = 1 << 8,      // inside a two-character marker whose second character is still to come
        kListMarker = 1 << 9,    // the list marker was stepped; the item flag ends at the next character
        kUrlNext = 1 << 10,      // a link text closed right before "(": the address follows
    };

    void StartLine();
    void ApplyEndings();

    uint16_t m_flags = 0;
    uint16_t m_line = 0;
    uint8_t m_count = 0;     // leading blanks of the line (capped), or backticks of an open span
    uint8_t m_fence = 0;     // character of the open code fence ('`' or '~'), 0 none
};

// ---------------------------------------------------------------------------
// Style-run cache of one visual line for one renderer. A line record holds
// one only while something is cached (a null pointer is an empty cache).
// Colours and fonts share their reference-counted data when copied.

struct LineStyleRuns {
    struct ColourRun {
        int64_t first = 0;
        int64_t last = 0;
        wxColour colour;
    };
    struct BackgroundRun {
        int64_t first = 0;
        int64_t last = 0;
        wxColour colour;
        int32_t x = 0;
        int32_t width = 0;
    };
    struct PlainRun {
        int64_t first = 0;
        int64_t last = 0;
        int64_t value = 0;
    };
    struct FontRun {
        int64_t first = 0;
        int64_t last = 0;
        wxFont font;
    };
    struct ListColour {
        wxColour colour;
        int32_t values[3] = {0, 0, 0};
    };

    wxFont baseFont;
    std::vector<ColourRun> colourRuns;
    std::vector<BackgroundRun> backgroundRuns;
    std::vector<PlainRun> plainRuns;
    std::vector<FontRun> fontRuns;
    std::wstring text;
    int32_t value = 0;
    std::vector<ListColour> colourList;
    uint8_t flag = 0;
    wxFont font;
    wxColour foreground;
    wxColour background;
    uint8_t bandFlag = 0;
    wxColour bandColour;
    uint8_t widthKnown = 0;
    int32_t width = 0;  // counts only while widthKnown
    bool hasFillColour = false;
    wxColour fillColour;  // copied only while hasFillColour
    std::vector<std::pair<int32_t, int32_t>> pairs;

    LineStyleRuns() = default;
    LineStyleRuns(const LineStyleRuns& other);
    LineStyleRuns& operator=(const LineStyleRuns& other);
    LineStyleRuns(LineStyleRuns&&) = default;
    LineStyleRuns& operator=(LineStyleRuns&&) = default;
    bool IsEmpty() const;
};

// ---------------------------------------------------------------------------
// The working state of one visual line: while the layout builds its display
// commands (builder state: buffer, font style, the colour pair of the last
// colours command) and while painting replays them into a line paint record
// (clip rectangle, x position, text top and origin, characters appended, the
// start column of the last text command, current and override colours).

struct LinePaintRecord;

struct LinePaintContext {
    wxDC* dc = nullptr;
    bool printing = false;
    wxRect clipRect;
    zvTextRenderer* renderer = nullptr;
    bool isMap = false;  // painting for the document map

    int32_t language = -1;
    int64_t x = 0;
    int64_t charsDone = 0;  // painting: characters appended to the record
    int64_t column = 0;
    int64_t charsToTextEnd = 0;
    int32_t commentState = 0;
    int32_t stringFlags = 0;
    bool showWhitespace = false;
    bool showLineEnds = false;
    bool showPageBreaks = false;
    bool tabDrawn = false;
    bool fixedPosition = false;
    SyntaxInfo syntax;  // scanState[0], [1]: the two block-comment nesting depths
    const LineState* lineState = nullptr;  // the line's state at its start (language regions)

    wxColour foreground;
    wxColour background;
    int32_t fontStyle = 0;  // style last recorded in the commands

    PaintCommandBuffer* commands = nullptr;
    HighlightState markdownState;

    // Colour pair of the last colours command of the row (packed; -1 none
    // yet, so a row's first colours command is always written).
    int64_t commandForeground = -1;
    int64_t commandBackground = -1;

    // Row flags taken by the paint cache: the line's commands reach its end
    // (a wider horizontal scroll needs no re-render), and two more.
    bool drawnWhole = false;
    bool rowFlag2 = false;
    bool rowFlag3 = false;
    bool rowFull = false;  // the row cannot take more commands

    // Painting.
    LinePaintRecord* record = nullptr;
    int64_t textTop = 0;         // top of the row's text (window pixels)
    int64_t textOrigin = 0;      // x of the first character after indents and rules
    int64_t lastTextColumn = 0;  // start column of the last text command replayed
    wxColour rowForeground;      // the row's own colours (before any override)
    wxColour rowBackground;
    wxColour overrideForeground;  // set by a highlight; invalid: none
    wxColour overrideBackground;

    // Clears the counters, flags and states for a new line (colours and
    // buffer stay).
    void ResetLine();
};

// ---------------------------------------------------------------------------
// Builders of display commands. Each answers true when the command was
// written, false when memory could not be reserved (the command is then
// missing and the buffer as it was). The builder state is the context.
struct LineCommands {
    static bool Reserve(zvTextCtrl* control, LinePaintContext& state, size_t position, size_t bytes);
    // Header of a command of kind with extra bytes beyond its fixed size at
    // the write position (size 0 until End); kind 0 is ended at once.
    static bool Begin(zvTextCtrl* control, LinePaintContext& state, int kind, size_t extra);
    // Sets the command's size, advances the write position by it and writes
    // the end marker there.
    static bool End(zvTextCtrl* control, LinePaintContext& state, size_t size);
    static bool AddText(zvTextCtrl* control, LinePaintContext& state, const wchar_t* characters, int64_t length,
                        int64_t startColumn, int64_t x);
    static bool AddColours(zvTextCtrl* control, LinePaintContext& state, const wxColour& foreground,
                           const wxColour& background);
    static bool AddFontStyle(zvTextCtrl* control, LinePaintContext& state, int32_t style);
    static bool AddLineBackground(zvTextCtrl* control, LinePaintContext& state, const wxColour& colour);
    static bool AddIndent(zvTextCtrl* control, LinePaintContext& state, int32_t pixels);
    static bool AddRule(zvTextCtrl* control, LinePaintContext& state, int32_t length, int32_t offset,
                        const wxColour& colour);
};

struct zvPaintTheme;
struct HighlightSegment;
struct RowSegmentState;

// The painting unit: command building as the control's layout calls it, and
// the painting of lines (zvMLCtrl.cpp). The control is passed in.
struct zvMLCtrl {
    static bool AppendEmptyCommand(zvTextCtrl* control, LinePaintContext& context);
    static bool AppendColours(zvTextCtrl* control, const wxColour& foreground, const wxColour& background,
                              LinePaintContext& context);
    // A text run of count characters at a column and x; the width is not
    // stored (the paint measures). Nothing to write for count 0.
    static bool AppendTextCommand(zvTextCtrl* control, const wchar_t* text, int64_t count, int64_t column,
                                  int64_t x, int64_t width, LinePaintContext& context);
    static bool AppendIndent(zvTextCtrl* control, int32_t width, LinePaintContext& context);
    static bool AppendHorizontalRule(zvTextCtrl* control, int32_t xLimit, int32_t y, const wxColour& colour,
                                     LinePaintContext& context);
    // Records a style change unless the style is already the context's.
    static bool AppendFontStyle(zvTextCtrl* control, int32_t style, LinePaintContext& context);
    // A line-background command.
    static bool AppendLineFill(zvTextCtrl* control, const wxColour& colour, LinePaintContext& context);
    // Grows the context's buffer so that offset + size fits.
    static bool ReserveCommands(zvTextCtrl* control, size_t offset, size_t size, LinePaintContext& context);

    // ---- painting (zvMLCtrl.cpp) ----
    static int32_t PackColour(const wxColour& colour) { return static_cast<int32_t>(PackPaintColour(colour)); }
    static void FillRect(wxDC& dc, const wxRect& rect, const wxColour& colour);
    static void PrepareTextDC(zvTextCtrl& control, wxDC& dc, zvTextRenderer& renderer);
    // Replays the commands [cursor, end) of data into the context's record
    // for the columns [fromColumn, toColumn); cursor is advanced.
    static bool ReplayLineCommands(zvTextCtrl& control, const uint8_t* data, int64_t& cursor, int64_t end,
                                   LinePaintContext& context, int64_t fromColumn, int64_t toColumn);
    static bool NextHighlightSegment(zvTextCtrl& control, int64_t lineStart, int64_t column, int64_t& cursor,
                                     size_t& foundIndex, RowSegmentState& state);
    // Builds and draws the visible rows first .. first + count - 1 of the
    // renderer (its replay table) inside area.
    static void PaintLines(zvTextCtrl& control, wxDC& dc, int64_t first, int64_t count, const wchar_t* text,
                           zvTextRenderer& renderer, const wxRect& area);
};

// ---------------------------------------------------------------------------
// The colouring pass of one piece of a line, apart from the control: the
// run emission goes through a sink, so the pass runs (and is tested) without
// a window. zvTextCtrl::ColourSyntaxPiece runs it with the control's
// emitters.

class SyntaxRunSink {
public:
    virtual ~SyntaxRunSink() = default;
    // Emits count characters in the context's foreground and background;
    // advances charsDone, column and x.
    virtual bool EmitRun(const wchar_t* text, int64_t count, LinePaintContext& context) = 0;
    virtual bool EmitFontStyle(int32_t style, LinePaintContext& context) = 0;
    virtual bool EmitLineFill(const wxColour& colour, LinePaintContext& context) = 0;
};

// Columns a tab at column takes with the tab stops (the last width repeats).
int64_t TabStopAdvance(const std::vector<int64_t>& tabStops, int64_t column);

// Colours text[0, count) of one language piece (the context's language and
// syntax) into runs. isMap: painting the document map (cut at the clip edge).
void ColourSyntaxPieceWith(const std::vector<int64_t>& tabStops, int32_t documentLanguage,
                           const qrlThemes::SyntaxColourSet* theme, const wchar_t* text, int64_t count,
                           LinePaintContext& context, SyntaxRunSink& sink);
