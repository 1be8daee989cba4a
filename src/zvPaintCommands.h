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
// Markdown highlighting state: the context that carries markdown colouring
// from one character to the next and from line to line. ScanLine steps it
// over the first character of a span, looking ahead in the rest of the span;
// the queries then say what that character belongs to. Every nesting record
// is held inline with a fixed cap (deeper nesting drops the outermost entry
// or is not recorded), so copying a state never allocates and a line of any
// length steps in linear time. Each user scans its own copy (no locking).

// A read-only view of wide text; never owns it.
struct TextSpan {
    const wchar_t* data = nullptr;
    uint64_t len = 0;

    TextSpan() = default;
    TextSpan(const wchar_t* text, uint64_t length) : data(text), len(text ? length : 0) {}
    // The character at index, 0 past the end.
    uint32_t At(uint64_t index) const { return index < len ? static_cast<uint32_t>(data[index]) : 0; }
};

// Character classes of the markdown step (and of the colouring pass).
bool IsBlankChar(uint32_t c);            // LF, FF, space
bool IsWhiteChar(uint32_t c);            // tab, CR or IsBlankChar
bool IsEmphasisPunctuation(uint32_t c);  // the punctuation that may flank emphasis
bool IsSpaceOrPunctuation(uint32_t c);   // IsWhiteChar or IsEmphasisPunctuation
bool IsFlankingChar(uint32_t c);         // 0, IsSpaceOrPunctuation, '|', '~', '_'

struct HighlightState {
public:
    // Bits of Flags().
    enum : uint32_t {
        kBoldStars = 0x01,         // "**"
        kBoldUnderscores = 0x02,   // "__"
        kStrikethrough = 0x04,     // "~~"
        kItalicStar = 0x08,        // "*"
        kItalicUnderscore = 0x10,  // "_"
        kBlockQuote = 0x20,        // a block-quote line
        kHeading = 0x40,           // a heading line
        kListItem = 0x80,          // a list-item line
    };
    // Caps of the nesting records (see above).
    static constexpr int kMaxCodes = 24;
    static constexpr int kMaxEmphasis = 16;
    static constexpr int kMaxTags = 8;
    static constexpr int kMaxListLevels = 8;
    static constexpr uint32_t kEscapeChar = 92;

    struct ListLevel {
        uint32_t indent = 0;   // spaces before the level's marker
        uint32_t content = 0;  // column of the last space after the marker
    };

    HighlightState();

    // Steps the state over span.At(0); the rest of the span (at least the
    // rest of the line with its terminator) is look-ahead. An empty span
    // scans the character 0.
    void ScanLine(TextSpan span);
    void ScanLine(const wchar_t* text, int64_t length)
    {
        ScanLine(TextSpan(text, length > 0 ? static_cast<uint64_t>(length) : 0));
    }

    // ---- queries: what the character just scanned belongs to ----
    bool InBold() const { return (m_flags & 0x03) != 0; }
    bool InItalic() const { return (m_flags & 0x18) != 0; }
    bool InStrikethrough() const { return (m_flags & 0x04) != 0; }
    bool InnermostIsBold() const { return m_emphasisCount > 0 && (m_emphasis[m_emphasisCount - 1] & 0x03) != 0; }
    bool InnermostIsItalic() const { return m_emphasisCount > 0 && (m_emphasis[m_emphasisCount - 1] & 0x18) != 0; }
    bool InnermostIsStrikethrough() const
    {
        return m_emphasisCount > 0 && (m_emphasis[m_emphasisCount - 1] & 0x04) != 0;
    }
    bool InHeading() const { return (m_flags & kHeading) != 0; }
    bool InBlockQuote() const { return (m_flags & kBlockQuote) != 0; }
    bool InListItem() const { return (m_flags & kListItem) != 0; }
    bool AtListMarker() const { return TopCode() == 36 || TopCode() == 37; }
    bool InCodeBlock() const { return TopCode() == 33 || TopCode() == 34; }
    bool InCodeSpan() const { return TopCode() >= 38 && TopCode() <= 40; }
    bool InThematicBreak() const { return HasCodeIn(41, 41); }
    bool InHtml() const { return HasCodeIn(8, 11); }
    bool InQuotedText() const { return HasCodeIn(2, 7); }
    bool InLinkText() const { return NearestLinkCode() == 44 || NearestLinkCode() == 45; }
    bool InImageText() const { return NearestLinkCode() == 52 || NearestLinkCode() == 54; }
    bool InLinkUrl() const { return NearestLinkCode() == 48; }
    bool InImageUrl() const { return NearestLinkCode() == 57; }
    bool InLinkLabel() const { return NearestLinkCode() == 50; }
    bool InImageLabel() const { return NearestLinkCode() == 59; }
    bool InDefinitionUrl() const { return NearestLinkCode() == 61; }
    bool InDefinitionTitle() const { return NearestLinkCode() == 63; }
    uint32_t TopCode() const { return m_codes[m_codeCount - 1]; }

    // Both records colour the same way (nesting records, counters and the
    // recent characters are not compared).
    bool IsEquivalent(const HighlightState& other) const;
    // Something in the record colours text (a list marker alone does not).
    bool IsActive() const;

    // Every field that can change later scanning is equal (the look-ahead
    // memo is not part of the state).
    bool operator==(const HighlightState& other) const;
    bool operator!=(const HighlightState& other) const { return !(*this == other); }

    // ---- the colouring pass's view ----
    bool Equals(const HighlightState& other) const { return IsEquivalent(other); }
    // Name of the markdown colour group of the state, empty for plain text.
    wxString GetGroupName() const;
    bool IsBold() const { return InBold(); }
    bool IsEmphasized() const { return InItalic(); }
    bool IsStrikethrough() const { return InStrikethrough(); }
    bool IsBlockQuote() const { return InBlockQuote(); }
    bool IsHeading() const { return InHeading(); }
    bool IsHorizontalRule() const { return InThematicBreak(); }
    bool IsListItem() const { return InListItem(); }
    bool IsCodeBlock() const { return InCodeBlock(); }
    bool IsCodeSpan() const { return InCodeSpan(); }
    bool InLinkTextAlt() const { return InImageText(); }
    bool InLinkUrlAlt() const { return InImageUrl(); }
    bool InHtmlBlock() const { return InHtml(); }
    // Any construct open (the colouring pass keeps making markdown runs).
    bool IsInConstruct() const { return IsActive() || AtListMarker(); }
    // None of the constructs that the colouring pass colours as runs.
    bool IsPlain() const;

    // ---- inspection ----
    uint32_t Flags() const { return m_flags; }
    size_t CodeDepth() const { return m_codeCount; }
    uint32_t CodeAt(size_t index) const { return index < m_codeCount ? m_codes[index] : 0; }  // 0: bottom
    size_t EmphasisDepth() const { return m_emphasisCount; }
    uint32_t EmphasisAt(size_t index) const { return index < m_emphasisCount ? m_emphasis[index] : 0; }
    size_t OpenTagCount() const { return m_tagCount; }
    size_t ListLevelCount() const { return m_listCount; }
    ListLevel ListLevelAt(size_t index) const { return index < m_listCount ? m_levels[index] : ListLevel(); }
    uint64_t Column() const { return m_column; }
    uint32_t QuoteDepth() const { return m_quoteDepth; }
    bool SetextPending() const { return m_setextPending; }
    bool AfterRule() const { return m_afterRule; }
    bool AfterHeading() const { return m_afterHeading; }
    bool LeadingSpacesEngaged() const { return m_leadingEngaged; }
    uint64_t LeadingSpaces() const { return m_leadingSpaces; }
    bool PreviousLineBlank() const { return m_previousBlank; }
    uint64_t CodeIndent() const { return m_codeIndent; }
    int32_t OpenTicks() const { return m_openTicks; }

    // A 64-bit form of the small states that line records hold without
    // allocating (false when the state does not fit); 0 is a fresh state.
    bool Pack(uint64_t& word) const;
    static HighlightState Unpack(uint64_t word);

    // ---- the step's pieces (public for tests) ----
    bool ParseListMarker(TextSpan span, bool checkOnly);
    bool IsThematicBreak(TextSpan span) const;
    bool IsSetextHeadingText(TextSpan span);  // memoises its look-ahead on the line
    bool IsSetextUnderline(TextSpan span, uint64_t position) const;
    static std::wstring ReadTagName(TextSpan span, bool& closing);
    void OnTagStart(TextSpan span);

private:
    // What the rules read of the previous character.
    enum PrevClass : uint8_t {
        kPrevNone = 0,    // nothing scanned yet
        kPrevSpace,       // U+0020
        kPrevStar,        // "*"
        kPrevUnderscore,  // "_"
        kPrevTilde,       // "~"
        kPrevSlash,       // "/"
        kPrevFlanking,    // 0 or "|": flanking, not space or punctuation
        kPrevPunct,       // other white space or punctuation
        kPrevOther,
    };
    // Look-ahead found on the current line, reused while the caller steps
    // through the same text (addresses only compared, never dereferenced
    // outside the span at hand).
    struct LookAhead {
        uintptr_t end = 0;      // end of the span it was found in
        uintptr_t from = 0;     // no terminator in [from, lineEnd)
        uintptr_t lineEnd = 0;  // the first CR or LF, or end
        uintptr_t walk = 0;     // the next line after walkTaken quote markers; 0 not started
        uint32_t walkTaken = 0;
        bool walkFailed = false;
        uintptr_t underlineAt = 0;
        bool underline = false;
    };

    bool HasCodeIn(uint32_t low, uint32_t high) const;
    uint32_t NearestLinkCode() const;
    void SetTop(uint32_t code) { m_codes[m_codeCount - 1] = static_cast<uint8_t>(code); }
    void Push(uint32_t code);
    void Pop();
    void PushEmphasis(uint32_t kind);
    void ClearEmphasis(uint32_t bit);
    void ClearEmphasisPair(uint32_t a, uint32_t b);
    void StageA(TextSpan span);
    void StageTopZero(TextSpan span, bool& quoteMarkerTaken);
    void AsteriskRules(TextSpan span);
    void UnderscoreRules(TextSpan span);
    void TildeRules(TextSpan span);
    void CloseTag();
    void Remember(uint32_t c);
    void EndLine(bool keepAfterRule, bool keepAfterHeading);
    bool PrevFlanking() const;
    bool PrevSpaceOrPunct() const;
    // The emphasis kind that colours (the innermost open one), 0 none.
    uint32_t ColouringEmphasis() const;

    uint32_t m_flags = 0;
    uint8_t m_codeCount = 1;
    uint8_t m_emphasisCount = 0;
    uint8_t m_tagCount = 0;
    uint8_t m_listCount = 0;
    uint8_t m_codes[kMaxCodes] = {};
    uint8_t m_emphasis[kMaxEmphasis] = {};
    uint64_t m_tags[kMaxTags] = {};  // name hashes; bit 0: ends "://", bit 1: BR, DETAILS or SUMMARY
    ListLevel m_levels[kMaxListLevels];
    int32_t m_openTicks = 0;
    int32_t m_closeTicks = 0;
    uint64_t m_column = 0;
    uint32_t m_quoteDepth = 0;
    bool m_setextPending = false;
    bool m_afterRule = false;
    bool m_afterHeading = false;
    bool m_leadingEngaged = true;
    bool m_previousBlank = true;  // the start of the text counts as after a blank line
    uint32_t m_definitionBreaks = 0;
    uint64_t m_leadingSpaces = 0;
    uint64_t m_codeIndent = 0;
    uint8_t m_prevClass = kPrevNone;
    uint8_t m_recentCount = 0;     // characters scanned, up to 4
    uint8_t m_trailingSpaces = 0;  // spaces ending the recent characters, up to 4
    LookAhead m_look;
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
