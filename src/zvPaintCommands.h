// Paint commands of the editing control: what the line painter records for
// one visual line (colours, text runs, font styles, fills, indents, rules),
// stored back to back in one byte buffer per renderer (the paint cache) and
// replayed when the row is drawn. Also the markdown scan state that travels
// from line to line, and the working record of one line's painting.
//
// The line painter and the colouring pass build commands here
// (zvTextPaintCache.cpp, zvTextColour.cpp); the replay reads them with
// PaintCommandReader (zvTextReplay.cpp).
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
// Command records. Every command starts with a PaintCommandHeader whose size
// counts the header, the record and any characters that follow it, so a
// reader can step over kinds it does not know. Records are plain data and
// copied with memcpy (the buffer gives no alignment).

enum class PaintCommandKind : uint8_t {
    Empty = 0,           // nothing to draw (a row below the text, or an empty line)
    Colours = 1,         // PaintColoursCommand: colours of the following text
    Text = 2,            // PaintTextCommand + count 32-bit characters
    FontStyle = 3,       // PaintFontStyleCommand: 0 normal, 1 bold, 2 italic, 3 underlined
    LineFill = 4,        // PaintLineFillCommand: fill from the end of the last run to the right edge
    Indent = 5,          // PaintIndentCommand: blank pixels before the next run
    HorizontalRule = 6,  // PaintRuleCommand: a horizontal line across the row
};

struct PaintCommandHeader {
    uint8_t kind;
    uint8_t reserved[3];
    uint32_t size;  // bytes of the whole command, header included
};

// Colours as 0xAARRGGBB.
struct PaintColoursCommand {
    uint32_t foreground;
    uint32_t background;
};

struct PaintTextCommand {
    int32_t column;  // display column of the first character
    int32_t x;       // pixel x of the run within the row (content coordinates)
    int32_t width;   // pixel width of the run as measured by the emitter
    int32_t count;   // characters that follow the record
};

struct PaintFontStyleCommand {
    int32_t style;
};

struct PaintLineFillCommand {
    uint32_t colour;
};

struct PaintIndentCommand {
    int32_t width;
};

struct PaintRuleCommand {
    int32_t xLimit;
    int32_t y;  // pixels below the row's top
    uint32_t colour;
};

inline uint32_t PackPaintColour(const wxColour& c)
{
    if (!c.IsOk())
        return 0;
    return (static_cast<uint32_t>(c.Alpha()) << 24) | (static_cast<uint32_t>(c.Red()) << 16) |
           (static_cast<uint32_t>(c.Green()) << 8) | static_cast<uint32_t>(c.Blue());
}

inline wxColour UnpackPaintColour(uint32_t v)
{
    return wxColour(static_cast<unsigned char>((v >> 16) & 0xff), static_cast<unsigned char>((v >> 8) & 0xff),
                    static_cast<unsigned char>(v & 0xff), static_cast<unsigned char>((v >> 24) & 0xff));
}

// A growable byte buffer of commands with its write offset. Growth can fail:
// Reserve answers false (after reporting) instead of throwing.
struct PaintCommandBuffer {
    std::vector<uint8_t> bytes;
    size_t used = 0;

    // Room for size more bytes after used; false when memory runs out.
    bool Reserve(size_t size);
    void Clear() { used = 0; }
    const uint8_t* Data() const { return bytes.data(); }
};

// One decoded command. Pointers point into the buffer read.
struct PaintCommand {
    PaintCommandKind kind = PaintCommandKind::Empty;
    PaintColoursCommand colours{};
    PaintTextCommand text{};
    const uint32_t* characters = nullptr;  // unaligned: read with CharacterAt
    PaintFontStyleCommand fontStyle{};
    PaintLineFillCommand fill{};
    PaintIndentCommand indent{};
    PaintRuleCommand rule{};

    wchar_t CharacterAt(int32_t i) const
    {
        uint32_t c = 0;
        std::memcpy(&c, reinterpret_cast<const uint8_t*>(characters) + static_cast<size_t>(i) * 4, 4);
        return static_cast<wchar_t>(c);
    }
};

// Walks the commands of [data, data + length). Next answers false at the end
// or at a malformed command (which ends the walk).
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
// The working record of one visual line's painting: filled by the line
// painter, advanced by the run emitters and the colouring pass.

struct LinePaintContext {
    wxDC* dc = nullptr;
    bool printing = false;
    wxRect clipRect;
    zvTextRenderer* renderer = nullptr;
    bool isMap = false;  // painting for the document map

    int32_t language = -1;
    int64_t x = 0;
    int64_t charsDone = 0;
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

    // Row flags taken by the paint cache: the line's commands reach its end
    // (a wider horizontal scroll needs no re-render), and two more.
    bool drawnWhole = false;
    bool rowFlag2 = false;
    bool rowFlag3 = false;
    bool rowFull = false;  // the row cannot take more commands

    // Clears the counters, flags and states for a new line (colours and
    // buffer stay).
    void ResetLine();
};

// The command-building operations of the painting subsystem. Each answers
// false when the command buffer cannot grow (reported by the buffer).
struct zvMLCtrl {
    static bool AppendEmptyCommand(zvTextCtrl* control, LinePaintContext& context);
    static bool AppendColours(zvTextCtrl* control, const wxColour& foreground, const wxColour& background,
                              LinePaintContext& context);
    // A text run of count characters at the context's column and x, width
    // pixels wide; the characters are stored as given.
    static bool AppendTextCommand(zvTextCtrl* control, const wchar_t* text, int64_t count, int64_t column,
                                  int64_t x, int64_t width, LinePaintContext& context);
    static bool AppendIndent(zvTextCtrl* control, int32_t width, LinePaintContext& context);
    static bool AppendHorizontalRule(zvTextCtrl* control, int32_t xLimit, int32_t y, const wxColour& colour,
                                     LinePaintContext& context);
    // Records a style change unless the style is already the context's.
    static bool AppendFontStyle(zvTextCtrl* control, int32_t style, LinePaintContext& context);
    static bool AppendLineFill(zvTextCtrl* control, const wxColour& colour, LinePaintContext& context);
    // Grows the context's buffer so that offset + size fits.
    static bool ReserveCommands(zvTextCtrl* control, size_t offset, size_t size, LinePaintContext& context);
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
