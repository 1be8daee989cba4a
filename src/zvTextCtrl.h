// The editing control of one pane: the loaded stretch of a document as UTF-32
// text, laid out in visual lines, coloured, painted through two renderers
// (text area and document map), with carets, selections and typing. The
// view loads the text and writes it back; the control edits only its copy.
//
// Methods are declared in the sections below, one per unit of the control;
// each unit's .cpp holds their bodies.
#pragma once

#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/control.h>
#include <wx/event.h>
#include <wx/font.h>
#include <wx/string.h>
#include <wx/thread.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "FindReplace/zvFindOptions.h"

class zvView;
class zvMain;
class zvTextCtrl;
class zvTextCtrlOverlay;
class zvQuickFindPanel;
class wxListBox;
class wxDC;
struct LineStyleRuns;   // style-run cache of one visual line (line records unit)
struct HighlightState;  // markdown highlighting state (line records unit)
// Deleters defined by the line records unit, so that the records can be
// released where their types are incomplete.
struct LineStyleRunsDeleter {
    void operator()(LineStyleRuns* runs) const;
};
struct HighlightStateDeleter {
    void operator()(HighlightState* state) const;
};

// ---- fold information of a document (filled by the code-folding worker) ----------

struct FoldRange {
    bool foldable = false;
    int64_t firstLine = 0;
    int32_t firstColumn = 0;
    bool hasStart = true;
    int64_t lastLine = 0;
    int32_t lastColumn = 0;
    bool hasEnd = true;
};

struct FoldInfo {
    std::vector<FoldRange> ranges;             // sorted by first line
    std::vector<const FoldRange*> byLastLine;  // the same records, sorted by last line
    bool showFolding = false;
    bool tagLanguage = false;                  // folds pair elements by name
    bool foldByIndent = false;
};

// ---- themed control base ------------------------------------------------------------
// The least themed-control base: the owning view, its main frame, the fold
// information, and the changed flags. Themes come with their own work.
class zvCtrl : public wxControl {
public:
    zvCtrl() = default;
    bool Create(zvView* view, FoldInfo* foldInfo, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                const wxSize& size, long style);
    zvView* GetView() const { return m_view; }
    zvMain* GetMainFrame() const { return m_mainFrame; }
    FoldInfo* GetFoldInfo() const { return m_foldInfo; }
    // Raises the update-pending flag only.
    void MarkForUpdate() { m_modifyPending = 1; }
    // The loaded text differs from the working file (true also raises the
    // update-pending flag, which the view reads and clears).
    void SetChanged(bool changed)
    {
        m_modified = changed ? 1 : 0;
        if (changed)
            m_modifyPending = 1;
    }
    bool IsModified() const { return m_modified != 0; }
    bool IsModifyPending() const { return m_modifyPending != 0; }
    void ClearModifyPending() { m_modifyPending = 0; }
    // Theme application; the control's own override follows the theme.
    virtual void ApplyTheme() {}

protected:
    zvView* m_view = nullptr;
    zvMain* m_mainFrame = nullptr;
    FoldInfo* m_foldInfo = nullptr;
    uint8_t m_modified = 0;
    uint8_t m_modifyPending = 0;
};

// ---- records ------------------------------------------------------------------------

// One caret with its selection. A value-initialised entry is a valid caret at
// the start of the text.
struct Caret {
    bool drawn = false;         // currently drawn
    bool visible = false;       // its drawing position lies inside the window
    bool thirdFlag = false;     // copied with the entry
    int64_t line = 0;           // visual line that holds the caret
    int32_t lineStart = 0;      // index where that visual line starts
    int32_t lineLength = 0;     // characters of that visual line without terminator
    int32_t x = 0;              // content pixels, left margin included
    int32_t preferredColumn = -1;  // pixel x kept across vertical moves, -1 none
    int32_t column = 0;         // index minus lineStart, plus virtual columns
    int32_t displayColumn = 0;  // tabs expanded
    int32_t anchor = 0;
    int32_t selStart = 0;  // inclusive
    int32_t index = 0;     // the caret's character index
    int32_t selEnd = 0;    // exclusive; == selStart without a selection
    int32_t colMode0 = 0;  // column-mode fields: colSelStart and colSelEnd are
    int32_t colSelStart = 0;  // the start and end columns of the block (in
    int32_t colSelEnd = 0;    // hex mode the mirrored selection)
    int32_t colMode3 = 0;
    int32_t screenX = -100;  // drawn position, -100 when not drawn
    int32_t screenY = -100;
    int32_t virtualColumns = 0;  // columns of virtual space past the line end
    int64_t offset = 0;          // document offset
    uint8_t redraw[2] = {0, 0};  // cleared when the caret shape changes
    wxColour colour;
};

// A byte edit the hex view prepared: the byte's two digits (upper case),
// its value, the character shown for it, the side it was typed on (true: the
// character part) and how the caret moves afterwards (0 none).
struct HexEdit {
    wchar_t digits[2] = {L'0', L'0'};
    uint8_t value = 0;
    wchar_t character = L'.';
    bool textSide = false;
    int moveKind = 0;
};

// One language region of a line: from column on, language applies; column
// 4097 ends the list.
struct LineRegion {
    int32_t language = -1;
    int32_t column = 4097;
};

constexpr int32_t kRegionEnd = 4097;
constexpr int kMaxLineRegions = 8;

// The scanner state where a visual line begins. Plain data, copied whole.
struct LineState {
    int32_t language = -1;
    int32_t commentState = 0;  // 0 outside; > 0 primary block comment; < 0 alternate
    int32_t stringFlags = 0;   // 4/8 inside a string, 16 triple, 32 prefixed, 1 line comment
    uint32_t commentNesting = 0;
    uint32_t altCommentNesting = 0;
    uint8_t hasRegions = 0;
    LineRegion regions[kMaxLineRegions];
    int32_t languageStackDepth = 0;
    int32_t languageStack[kMaxLineRegions] = {-1, -1, -1, -1, -1, -1, -1, -1};
};

// One line as laid out on screen; a wrapped logical line spans several. The
// markdown state and the two style-run caches are allocated only when used,
// so that plain lines cost no heap memory.
struct VisualLine {
    bool continuation = false;  // continues the previous logical line (wrap)
    bool hidden = false;        // in a collapsed range
    bool bookmark = false;
    bool foldStart = false;
    int32_t foldLength = 0;            // lines of the fold that starts here
    uint32_t lineNumber = 0;           // logical line number (fold ranges, bookmarks)
    uint32_t start = 0;                // index of the first character
    uint32_t precedingTerminator = 0;  // terminator characters ending the previous line; 0 for a continuation
    uint32_t hiddenBefore = 0;         // hidden visual lines before this one
    int32_t stepsForward = 1;          // to the next visible line
    int32_t stepsBack = 1;             // to the previous visible line
    int32_t wrapIndent = 0;            // pixel indent of continuations of this line
    int32_t isLineStart = 0;           // layout value (line records unit)
    int64_t layoutValue = 0;           // layout value (line records unit)
    LineState state;                   // scanner state at the line start
    std::unique_ptr<HighlightState, HighlightStateDeleter> markdownState;  // null: held in markdownPacked
    uint64_t markdownPacked = 0;  // small markdown states, packed (0: a fresh state)
    std::unique_ptr<LineStyleRuns, LineStyleRunsDeleter> textRuns;         // null: nothing cached
    std::unique_ptr<LineStyleRuns, LineStyleRunsDeleter> mapRuns;

    // Construction, deep copies and release live with the line records unit
    // (section T2).
    VisualLine();
    VisualLine(const VisualLine& other);
    VisualLine& operator=(const VisualLine& other);
    VisualLine(VisualLine&&) noexcept;
    VisualLine& operator=(VisualLine&&) noexcept;
    ~VisualLine();
};

// [start, end) character indices of the loaded text.
struct TextRange {
    int64_t start = 0;
    int64_t end = 0;
};

// Placeholders of the last template inserted into the control.
struct SegmentRange {
    int32_t mode = 0;  // 0 none; 1 active; 2 deferred
    int64_t base = 0;
    int64_t end = 0;
    std::vector<std::vector<std::pair<int64_t, int64_t>>> groups;  // (offset from base, length)
    int64_t finalOffset = 0;
    bool templateFlag = false;
    int64_t current = 0;
};

// Press position of a drag of the document map's visible-area frame.
struct DocMapClickPos {
    wxPoint pointer;
    wxRect frame;
    int64_t scrollPosition = 0;
};

// ---- renderer ---------------------------------------------------------------------------

// One text area of a control: the main text or the document map.
struct zvTextRenderer {
    zvTextCtrl* m_ctrl = nullptr;
    zvTextCtrlOverlay* m_rulerWindow = nullptr;   // kind 0, main renderer only
    zvTextCtrlOverlay* m_gutterWindow = nullptr;  // kind 1, both
    zvTextCtrlOverlay* m_mapWindow = nullptr;     // kind 2, map renderer only
    bool m_isMap = false;
    bool m_showRuler = false;
    bool m_showActiveLine = false;
    int64_t m_visibleRows = 0;
    wxFont m_fonts[6];  // 0 normal, 1 bold, 2 italic, 3 underlined, 4 kept, 5 gutter
    int64_t m_charWidth = 0;
    int64_t m_wideCharWidth = 0;
    int64_t m_charSpacing = 0;
    int64_t m_pitchWidth = 0;
    int64_t m_pitchChars = 1;
    int64_t m_pitchExtra = 0;
    int m_rulerHeight = 0;
    int64_t m_scrollWidth = 0;
    int64_t m_lineHeight = 0;
    int64_t m_caretHeightSource = 0;
    bool m_showLineNumbers = false;
    bool m_showBookmarks = false;
    bool m_showChangeBar = false;
    bool m_showColumnMarkers = false;
    bool m_showFolding = false;
    int64_t m_gutterWidth = 0;
    int64_t m_digitWidth = 0;
    int64_t m_gutterBase = 0;
    int64_t m_foldWidth = 0;
    int m_mapFontSize = 0;
    struct RowWidth {
        int64_t line = 0;
        int64_t width = -1;  // -1: measure again
    };
    std::vector<RowWidth> m_lineWidths;
    int64_t m_topLine = 0;
    int64_t m_bottomLine = 0;
    int64_t m_scrollX = 0;
    bool m_markerOn[12] = {};
    int64_t m_markerColumn[12] = {};
    int64_t m_markerX[12] = {};

    // Construction belongs to the renderer unit (section T3).
    zvTextRenderer(zvTextCtrl* ctrl, bool isMap);

    // ==== SECTION T3: renderer operations (fonts, metrics, gutter, strips) ====
    // Metrics of the normal font beside those above (fields of this unit).
    int64_t m_textHeight = 0;       // raw text height
    int64_t m_descent = 0;
    int64_t m_externalLeading = 0;
    int64_t m_spaceWidth = 1;
    int64_t m_sampleWidth = 0;      // width of "iiiiiiiiii"

    // Style 0..3: a copy of that font; any other style: the null font.
    wxFont FontForStyle(int style) const;
    // Bold, italic and underlined copies of the font (the plain font where
    // a copy cannot be made); the normal slot is the caller's.
    void SetBaseFont(const wxFont& font);
    // Takes the font (in the map's size for the map) and measures it: line
    // height with the line spacing, widths, gutter font, ruler height,
    // column-marker positions, then the pitch (MeasureFont).
    void SetFont(const wxFont& font);
    // Fixed pitch or not, and the exact pitch fraction.
    void MeasureFont();
    int64_t ColumnToX(int64_t column, bool wide, int64_t n) const;
    int64_t XToColumn(int64_t x, bool wide, int64_t n) const;
    void SetGutterFont(wxDC& dc, const wxFont& font);
    // Rectangles in the control's client coordinates (the map's text
    // rectangle in map-body coordinates).
    wxRect TextRect() const;
    wxRect RulerRect() const;
    wxRect GutterRect() const;
    wxRect MapBodyRect() const;
    int RulerHeight() const;
    int64_t FoldColumnWidth() const;
    int GutterTextGap() const;
    // Width from the line-number digits; true (and strips laid out) when it changed.
    bool UpdateGutterWidth();
    void LayoutStrips();
    // Creates this renderer's strip windows (ruler or map body, and gutter).
    void CreateStrips();
    // Whole rows in the text rectangle; returns the leftover pixels.
    int64_t CountMapRows();
    void RefreshLines(int64_t first, int64_t count);
    void InvalidateLineWidths(int64_t first, int64_t count);
    void SetColumnMarkers(const int64_t values[12], const bool flags[12]);
    void ResetVisibleRange();
    // Background, the rows the update region touches, column markers.
    void Paint(wxDC& dc, const wxRect& area, const wxRegion& update);
    void DrawColumnMarkers(wxDC& dc);
    void DrawBookmarkMark(wxDC& dc, const wxRect& rect, const wxColour& colour);
    // The renderer's background and gutter background.
    void PaintBackground(wxDC& dc, const wxRect& area);
    // 3, 6 or 9.
    static int SnapMapFontSize(int size);
    static int64_t FoldColumnWidthFor(int64_t digitWidth);
    // The mark drawn for a visible space, chosen with the last text font.
    static wchar_t& VisibleSpaceGlyph();
    // ==== END SECTION T3 ====
};

// The ruler, gutter and map-body strips over a control.
class zvTextCtrlOverlay : public wxWindow {
public:
    enum OverlayKind { Ruler = 0, Gutter = 1, MapBody = 2 };

    bool m_hasDragPos = false;
    DocMapClickPos m_dragPos;
    bool m_buttonDown = false;
    zvTextRenderer* m_ownerRenderer = nullptr;
    int m_kind = 0;

    // ==== SECTION T3: overlay windows ====
    zvTextCtrlOverlay(zvTextRenderer* renderer, int kind, const wxRect& rect);
    ~zvTextCtrlOverlay() override;
    zvTextCtrl* GetCtrl() const { return m_ownerRenderer ? m_ownerRenderer->m_ctrl : nullptr; }
    void OnPaint(wxPaintEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);
    void EndMouseGesture();
    bool IsInFoldColumn(const wxPoint& point) const;
    void UpdateGutterCursor(wxMouseEvent& event);
    void OnGutterLeftDown(wxMouseEvent& event);
    void OnGutterRightDown(wxMouseEvent& event);
    void OnGutterRightUp(wxMouseEvent& event);
    void OnMapLeftDown(wxMouseEvent& event);
    void OnMapRightUp(wxMouseEvent& event);
    // The document map's own menu (zoom steps and display options): built,
    // then popped up at the mouse position (zvTextContextMenu.cpp).
    class wxMenu* BuildDocumentMapMenu();
    void ShowDocumentMapMenu(wxMouseEvent& event);
    void OnMapDrag(wxMouseEvent& event);
    int64_t LineAtGutterY(int y) const;
    int64_t BookmarkLineAtGutterPoint(const wxPoint& point) const;
    // True when a mouse event must be ignored: no control, or template
    // placeholders active after the deferred edit was committed.
    bool PlaceholderBlocks();
    // Paints the strip by its kind into dc, in the strip's own coordinates
    // (the paint handler, and the control painting itself into a bitmap).
    void PaintStrip(wxDC& dc, const wxRegion& update);

private:
    // Hands a key event to the control as if typed into it.
    void ForwardKey(wxKeyEvent& event);
    wxDECLARE_EVENT_TABLE();

public:
    // ==== END SECTION T3 ====
};

// Guards the loaded texts and visual-line tables of every control.
wxMutex& textCtrlMutex();

// Sent by a control after every full layout (window id, the control as client data).
wxDECLARE_EVENT(LAYOUT_DONE_EVENT, wxCommandEvent);

// ---- the control --------------------------------------------------------------------------

class zvTextCtrl : public zvCtrl {
public:
    zvTextCtrl();
    ~zvTextCtrl() override;

    // Creation: the base creation, then the control's initialisation.
    bool Create(zvView* view, FoldInfo* foldInfo, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                const wxSize& size, long style);
    bool SetFont(const wxFont& font) override;
    void ApplyTheme() override;
    // The control's set-up when it is placed in a pane (body in the set-up
    // unit, section T3).
    void Init();

    // ---- control object: small accessors ----
    int64_t GetTextLength() const { return m_textLength; }
    int32_t GetLanguage() const { return m_language; }
    std::vector<Caret>& GetCarets() { return m_carets; }
    Caret& GetMainCaret() { return m_carets.front(); }
    std::vector<int64_t>& GetTabStops() { return m_tabStops; }
    bool SetTabStops(const std::vector<int64_t>& stops)
    {
        m_tabStops = stops;
        return true;
    }
    zvTextRenderer& GetRenderer() { return m_renderer; }
    zvTextRenderer& GetMapRenderer() { return m_mapRenderer; }
    wxColour& GetSelectionColour() { return m_selColour; }
    bool IsMapShown() const { return m_mapShown; }
    bool IsCaretOnScreen() const { return m_caretOnScreen != 0; }
    bool IsHexTextSide() const { return m_hexTextSide; }
    bool IsPlaceholderActive() const { return m_placeholders.mode == 1; }
    bool IsCaretLineVisible() const;
    bool IsActive() const;
    bool IsFoldingShown() const { return m_renderer.m_showFolding; }
    // The control's identity (a UUID); not the window id.
    const wxString& GetControlUuid() const { return m_id; }
    // Copies the line's scanner state (negative: the main caret's line); returns its language.
    int32_t GetLineState(int64_t line, LineState& state);
    // Rebuilds both style-run caches of every visual line as empty.
    void ResetStyleRuns();
    // The view commits a deferred template edit (placeholder mode 2).
    bool CommitCheck();
    // Repaints the control with its ruler, gutter and, while shown, the map.
    void RefreshAll()
    {
        Refresh(false, nullptr);
        if (m_renderer.m_rulerWindow && m_renderer.m_showRuler)
            m_renderer.m_rulerWindow->Refresh(false, nullptr);
        if (m_renderer.m_gutterWindow)
            m_renderer.m_gutterWindow->Refresh(false, nullptr);
        if (m_mapShown) {
            if (m_mapRenderer.m_gutterWindow)
                m_mapRenderer.m_gutterWindow->Refresh(false, nullptr);
            if (m_mapRenderer.m_mapWindow)
                m_mapRenderer.m_mapWindow->Refresh(false, nullptr);
        }
    }
    bool HasHighlightAllPattern() const { return m_hasHighlightPattern; }
    // Three small values the pane layer hands through (see the fields below).
    void SetDisplayValue(int32_t value) { m_displayValue = value; }
    int32_t GetDisplayValue() const { return m_displayValue; }
    void SetScanContext(const wchar_t* text, const wchar_t* second, int64_t value, int64_t limit);
    static bool IsBelowFour(int64_t count) { return count < 4; }

    // ==== SECTION T1: scanner, word bounds, tags, braces, brace/quote assistance ====
    // ---- comment, string and language-region scanning (zvTextScan.cpp) ----
    // The markdown state at a line start and the length of the text after it.
    struct MarkdownSource {
        const HighlightState* state = nullptr;
        int64_t length = 0;
    };
    // Scans count characters with the syntax of language; info carries the
    // two block-comment depths in and out. stateWord (in/out, optional):
    // 1 line comment (2 more: continued), 4/8 string of quote 1/2, 16 triple,
    // 32 literal. lastCode (out, optional): last index outside comments and
    // strings, -1 none. Answers the block state (0 outside, >0 pair 1,
    // <0 pair 2).
    static int32_t ScanCommentState(const wchar_t* text, struct SyntaxInfo& info, int64_t count, int32_t blockState,
                                    int32_t* stateWord, int64_t* lastCode, int32_t language,
                                    const std::vector<int64_t>& tabStops);
    // The same over the language regions of a line, starting from the
    // state's language, comment state and nesting depths; answers the block
    // state at the end. stateWord starts from the caller's value.
    static int32_t ScanLineEndState(const wchar_t* text, struct SyntaxInfo& info, int64_t count, int32_t* stateWord,
                                    int64_t* lastCode, const LineState& state, const std::vector<int64_t>& tabStops);
    static int32_t ScanEmbeddedLine(const wchar_t* text, struct SyntaxInfo& info, int64_t count, int32_t* stateWord,
                                    int64_t* lastCode, const LineState& state, const std::vector<int64_t>& tabStops)
    {
        return ScanLineEndState(text, info, count, stateWord, lastCode, state, tabStops);
    }
    // Region slot k (0..7) becomes (language, column); the language is pushed
    // (an invalid one repeats the top; a full stack keeps its top). Answers
    // the language in force.
    static int32_t PushRegionLanguage(int32_t language, int32_t slot, int32_t column, LineState& state);
    // Removes the topmost occurrence of language (an invalid one: the top; one
    // not on the stack: the top) and writes slot k as (new top, column). The
    // last entry is never removed: it is replaced by fallback when valid.
    static int32_t PopRegionLanguage(int32_t language, int32_t slot, int32_t column, LineState& state,
                                     int32_t fallback = -1);
    // Advances state from the start of a line to its end; see the .cpp.
    static bool ScanLineLanguageRegions(const wchar_t* text, const wchar_t* textInPlace, LineState& state,
                                        int64_t length, struct SyntaxInfo* info, const std::vector<int64_t>& tabStops,
                                        int32_t documentLanguage, const MarkdownSource* markdown);
    // The two string quote characters of a language ((0, 0) when its strings
    // are off; apostrophe and quotation mark for -1).
    static void StringQuoteChars(int32_t language, wchar_t& quote1, wchar_t& quote2);
    // Display column c (0-based) against up to four 1-based ranges; a first
    // range of (0, 0) allows every column.
    static bool IsInColumnRanges(int64_t column, const struct ColumnRange* ranges);
    // The category of each of the first count characters of a line (at most
    // 20001) from its entry state, region by region: 0 code, 1 line comment,
    // 2 block comment, 3 string.
    static void ScanLineCategories(const wchar_t* text, int64_t count, const LineState& state,
                                   const std::vector<int64_t>& tabStops, uint8_t* categories);

    // ---- word bounds, keyword case and block strings (zvTextWords.cpp) ----
    enum WordBoundsMode { WordExpand = 0, WordCheck = 1 };
    // Word rules of a language (-1: the general ones) over [start, end) of
    // text. Expand: start and end move to the word around start (a start on
    // whitespace takes the word after it); true when a word results. Check:
    // true when [start, end) is one whole word. An invalid language other
    // than -1 gives false.
    static bool WordBounds(int32_t language, const wchar_t* text, int64_t length, int mode, int64_t& start,
                           int64_t& end);
    // The keyword at a position as the wordfile lists it, into output
    // (capacity characters with the ending 0); answers its length, 0 for none
    // (also, with replace, when the text already has that form; otherwise
    // position becomes the word's start).
    int64_t KeywordAtCaret(int32_t language, int64_t& position, wchar_t* output, int64_t capacity, bool lookahead,
                           bool replace);
    // Nearest non-whitespace character before (after) caret + offset on the
    // main caret's visual line; offset moves over the whitespace; 0 none.
    wchar_t NonSpaceBefore(int64_t& offset);
    wchar_t NonSpaceAfter(int64_t& offset);
    // Text of the visual line n lines below the caret's, after its leading
    // whitespace, into buffer (at most capacity - 1 characters and the 0).
    int64_t LeadingTextOfLine(int64_t lineDistance, wchar_t* buffer, int64_t capacity);
    // Nearest open (1) or close (-1) string of the language's block pairs at
    // or after the main caret (touch: only at the caret or just before it);
    // both strings of its pair go into the buffers (128 characters each);
    // position gets its start. 0 when none.
    int32_t FindBlockString(int64_t& position, wchar_t* openString, wchar_t* closeString, bool touch);

    // ---- markup tags (zvTextWords.cpp) ----
    struct TagRecord {
        wchar_t name[128] = {};  // lower case
        int32_t offset = 0;      // index of the "<" in the scanned buffer
        int32_t closing = 0;     // 1 for "</"
        bool valid = false;
    };
    // Whether "</" + name (lowered) is a void element's closing tag.
    static bool IsVoidClosingTag(const wchar_t* name, int64_t length);
    // ---- fold and indent marker scanner (zvTextFoldScan.cpp) ----
    // One marker the scanner met: kind 0 opens, 1 closes, 2 a void element;
    // column -1 for a comment fold; name is the tag's for tag languages.
    struct FoldEvent {
        int32_t kind = 0;
        int32_t column = -1;
        std::wstring name;
    };
    // Counts the open and close fold strings (indent mode: indent and
    // unindent strings) of one zero-terminated line, which it lower-cases in
    // place and restores. depth and column are in/out; state is the line-start
    // state on entry and the line-end state on return.
    static bool ScanFoldMarkers(wchar_t* text, int64_t length, int64_t& depth, int64_t& column, bool* openSeen,
                                bool* closeSeen, bool indentMode, LineState& state, bool strict,
                                int32_t documentLanguage, const MarkdownSource* markdown, bool embedXml,
                                const std::vector<int64_t>& tabStops, std::vector<FoldEvent>* events);
    // Whether a line leaves a fold open; foldColumn gets the last character
    // of its first open marker. ScanLineFolds answers false for an empty line.
    static bool ScanLineFoldsImpl(wchar_t* text, int64_t length, int64_t& foldColumn, LineState& state,
                                  int32_t documentLanguage, const MarkdownSource* markdown, bool embedXml,
                                  const std::vector<int64_t>& tabStops);
    static bool ScanLineFolds(wchar_t* text, int64_t length, int64_t& foldColumn, LineState& state,
                              int32_t documentLanguage, const MarkdownSource* markdown, bool embedXml,
                              const std::vector<int64_t>& tabStops);
    // ---- fold extents in the loaded text (zvTextFoldExtents.cpp) ----
    // Whether the line text from index opens a fold; foldPosition gets the
    // index of the last character of its first unmatched open marker.
    bool FindFoldOpenInLine(int64_t index, int64_t& foldPosition);
    // The last character of the marker that closes the fold opened at
    // openPosition (-1 none); nearOnly stops after the next logical line and
    // then answers true with -1 when the fold goes on.
    bool FindFoldEnd(int64_t openPosition, int64_t& endPosition, bool nearOnly);
    // Low byte: whether the visual line starts a foldable block; high 32
    // bits: a supplied fold end (0 otherwise).
    int64_t IsFoldStartLine(int64_t row, int64_t& position);
    // The same for the caret's line, or for the line under a point of the
    // gutter's fold column (lineNumber -1 when the point misses it).
    int64_t GetFoldStateAt(int64_t& lineNumber, int64_t& position, const wxPoint* point = nullptr);
    // IsFoldStartLine for lines of at most 4096 characters.
    int64_t LineStartsFold(int64_t row);
    // Hides or shows the loaded rows of document lines first..last; false
    // when the span misses the loaded lines. The caller recounts.
    bool SetLineNumbersHidden(int64_t first, int64_t last, bool hide);
    // Indent mode of a tag language without unindent strings: counts the
    // elements of a line; depth becomes their net count when it is not 0.
    static bool ScanTagDepth(wchar_t* text, int64_t length, int64_t& depth, int64_t& column, bool* openSeen,
                             bool* closeSeen, const LineState& lineStart, bool strict,
                             const std::vector<int64_t>& tabStops, std::vector<FoldEvent>* events);
    // The fold scanner's test for a line that opens no block (see the .cpp).
    static bool LineOpensNoFold(int32_t kind, const wchar_t* text, int64_t length, bool htmlCheck);
    static TagRecord MakeTagRecord(int32_t closing, const wchar_t* lt, const wchar_t* bufferStart,
                                   const wchar_t* bufferEnd, bool valid);
    // [start, end) of the tag whose "<" is at index ("> within 2048, no other
    // "<" before it); with constraint >= 0 it must lie in [index, end].
    static bool TagSpanAt(const wchar_t* text, int64_t length, int64_t index, int64_t constraint, int64_t& start,
                          int64_t& end);
    bool TagSpanAt(int64_t index, int64_t constraint, int64_t& start, int64_t& end);
    // Characters of text that stay on the line when XML is split into lines.
    static int64_t XmlLineBreak(const wchar_t* text, int64_t count);
    // Visual line holding a character index (binary search over the line
    // starts) and a visual line's length without its terminator; the callers
    // hold the text lock.
    int64_t ScanRowOfIndex(int64_t index) const;
    int64_t ScanRowLength(int64_t line) const;
    // A "Settings" switch read from the settings store.
    static bool ReadScanSetting(const wchar_t* key, bool def);
    // Categories (as ScanLineCategories) of a visual line of count
    // characters from its stored entry state, its language regions worked
    // out again; the caller holds the text lock.
    void RowCategories(const wchar_t* text, int64_t count, const LineState& entry, uint8_t* categories) const;

    // ---- brace matching and brace, quote and tag assistance (zvTextBraces.cpp) ----
    // The block string at the main caret: 1 open (match forwards), -1 close
    // (backwards), 0 none; position gets its index.
    int32_t FindBraceAtCaret(int64_t& position, wchar_t* openString, wchar_t* closeString, bool nearOnly);
    // After a caret move: recomputes m_braceHighlight (and the line and
    // column pairs of m_braceMatch) and repaints when the pair changed.
    void UpdateBraceMatch();
    // The index of the last character of the matching brace string, searched
    // from start within two pages around the visible lines.
    bool FindMatchingBrace(int64_t& match, int64_t start, const wchar_t* openString, const wchar_t* closeString,
                           bool backward);
    // One line of that search; counter carries the nesting from line to line.
    bool FindBraceInLine(const wchar_t* text, int64_t length, int64_t& counter, int64_t& column,
                         const wchar_t* openString, const wchar_t* closeString, const LineState& state, bool backward);
    // Completion questions of the typing code (caret number; out pair texts).
    bool CanAutoCloseHere(wchar_t typed, int64_t caret);
    bool GetAutoClosePair(wchar_t typed, int64_t caret, bool outsideStringsOnly, wxString& opening, wxString& closing);
    bool ShouldOvertypeClosing(wchar_t typed, int64_t caret);
    bool IsBetweenAutoClosedPair(int64_t caret, bool withQuotes);
    bool DecideAutoPair(wchar_t typed, int64_t caret, wxString& opening, wxString& closing)
    {
        return GetAutoClosePair(typed, caret, false, opening, closing);
    }
    bool IsPendingCloseChar(wchar_t typed, int64_t caret) { return ShouldOvertypeClosing(typed, caret); }
    bool IsBetweenAutoPair(int64_t caret) { return IsBetweenAutoClosedPair(caret, true); }
    // Automatic closing: inserts the closing text of a pair typed at a caret
    // (check only: whether one applies); steps over or deletes pending
    // closing characters; closes an HTML or XML tag after ">".
    bool AutoCloseBrace(wchar_t typed, int64_t caret, bool checkOnly);
    bool CheckAutoClosedChar(wchar_t typed, int64_t unused, bool flag, int64_t caret);
    bool HandleAutoClosedChar(wchar_t typed, int64_t caret, bool flag);
    bool AutoCloseTag(wchar_t typed, int64_t caret, bool checkOnly);
    // The pane of the owning view that holds this control (0 without one).
    int PaneInView() const;
    // Puts the document's line terminator and text behind the caret through
    // the view (Enter between an automatic pair); the caret stays.
    bool InsertLineAfterCaret(int64_t caret, bool flag, const wxString& text);
    // Highlights the markup tag at the main caret and its partner.
    void UpdateTagHighlight(bool force);
    // The embedded language in force at a character (-1: the main caret).
    int32_t GetLanguageAt(int64_t index);
    // Advances a colouring line's state over the line (at most 20000
    // characters), recording its start language and comment state in the
    // context.
    void UpdateLineRegions(const wchar_t* text, int64_t length, struct LinePaintContext& context, LineState& state);
    // ==== END SECTION T1 ====

    // ==== SECTION T2: line records, colouring pass, markdown, line painter and paint cache ====
    // Line records (zvTextLineRecords.cpp). A line's markdown state is stored
    // only when it differs from the plain start state (null pointer = plain);
    // false when memory runs out.
    static bool StoreLineMarkdownState(VisualLine& line, const HighlightState& state);
    static HighlightState LoadLineMarkdownState(const VisualLine& line);

    // Colouring pass (zvTextColour.cpp): one language piece of a line into
    // coloured runs in the context's paint commands.
    void ColourSyntaxPiece(const wchar_t* text, int64_t count, struct LinePaintContext& context,
                           zvTextRenderer& renderer);
    // Run emitters: one colours command (the context's colours) and one text
    // command, tabs expanded to the tab stops, 0, 10 and 13 shown as spaces;
    // advance the context's charsDone, column and x. The second shows tabs and
    // spaces as marks in the whitespace colour, and the line end when asked.
    bool AppendTextRun(const wchar_t* text, int64_t count, struct LinePaintContext& context,
                       zvTextRenderer& renderer);
    bool AppendTextRunShowingWhitespace(const wchar_t* text, int64_t count, struct LinePaintContext& context,
                                        zvTextRenderer& renderer, bool withLineEnd);

    // Line painter and paint cache (zvTextPaintCache.cpp). Each renderer has
    // a cache: the paint commands of every visible row back to back.
    struct PaintRow {
        int64_t line = -1;             // visual line shown, -1 below the text
        int64_t offset = -1;           // of the row's commands in the cache; -1 dirty
        int64_t length = 0;            // bytes of the row's commands
        int64_t carried = -1;          // carried for clean rows
        uint8_t flags[3] = {0, 0, 0};  // drawn whole, two more painter flags
    };
    struct PaintCache {
        std::vector<PaintRow> rows;    // one per visible row
        std::vector<PaintRow> replay;  // read by the replay: line, offset, length, flags
        std::vector<uint8_t> bytes;    // the commands of all rows, in row order
        size_t used = 0;
        bool valid = false;
        int64_t renders = 0;           // rows rendered afresh since creation
    };
    PaintCache m_textPaintCache;
    PaintCache m_mapPaintCache;
    PaintCache& PaintCacheOf(const zvTextRenderer& renderer)
    {
        return renderer.m_isMap ? m_mapPaintCache : m_textPaintCache;
    }
    bool PaintVisualLine(int64_t line, const wchar_t* text, struct LinePaintContext& context,
                         zvTextRenderer& renderer);
    bool ColourTextRun(const wchar_t* text, int64_t count, struct LinePaintContext& context, zvTextRenderer& renderer);
    bool ColourTextWithBreaks(struct LinePaintContext& context, const wchar_t* text, int64_t count,
                              zvTextRenderer& renderer);
    void ColourLinePieces(const wchar_t* text, int64_t start, int64_t count, struct LinePaintContext& context,
                          zvTextRenderer& renderer);
    // The caller holds textCtrlMutex().
    void BuildPaintCache(wxDC& dc, const wchar_t* text, zvTextRenderer& renderer);
    // Under the lock: builds the cache when it is not valid and marks it
    // valid; the replay of the rows follows.
    void EnsurePaintCache(wxDC& dc, zvTextRenderer& renderer);
    // Points the row table at the lines now visible (from the renderer's
    // first visible line, hidden lines skipped); a row whose line changed
    // takes that line's cached commands when another row held them, else
    // becomes dirty.
    void SyncPaintRows(zvTextRenderer& renderer);
    void RepaintDirtyRows(zvTextRenderer& renderer, bool whole, bool singleLineHint);
    void RepaintRenderers(bool whole, bool singleLineHint);
    void RepaintVisibleLines();
    void InvalidateLayout();
    void RerenderClippedRows();
    bool EndUpdate();
    void ResumeCaret();
    void ShowDocumentMap(bool show);
    void MarkVisibleRowsDirty();
    void MarkRowsDirty(int64_t firstLine, int64_t count);
    // Pixel rectangle of a renderer's text area in the client area.
    wxRect PaintArea(const zvTextRenderer& renderer) const;
    // ==== END SECTION T2 ====

    // ==== SECTION T3: set-up, renderer fonts, overlays, event table, caret display, painting ====
    // -- renderer settings on both renderers (zvTextRenderer.cpp) --
    void SetColumnMarkers(const int64_t values[12], const bool flags[12]);
    void ShowColumnMarkers(bool on);
    void SetShowFolding(bool on);
    void SetGutterOptions(bool enabled, bool lineNumbers, bool changeBar);
    // Gutter widths of both renderers; moves the main caret by the change.
    void UpdateGutters();
    void PlaceQuickFind();
    void UpdateHorizontalExtent();
    std::pair<int64_t, int64_t> VisibleScrollWidth() const;
    int64_t HorizontalRangeColumns() const;
    int64_t VisibleRows(bool includeMap) const;
    // Map font size 3, 6 or 9; re-measures the map.
    void SetMapFontSize(int size);
    // -- overlays (zvTextOverlay.cpp) --
    // Line number of a bookmarked line under a point of the control, else -1.
    int64_t BookmarkLineAtGutterPoint(const wxPoint& point);
    // -- caret display (zvTextPaint.cpp) --
    void SetCaretPixelPos(int x, int y, size_t caret);
    // Draws the carets that are due in the current phase; true when one was due.
    bool DrawCarets(wxDC& dc);
    void RefreshCaretRects();
    void ShowCaretNow();
    void HideCaretNow();
    void ShowCaretIfFocused();
    void HideCarets();
    // (RecomputeCaretShape and OnSetFocus are declared with the carets.)
    // Caret width and height: a 1-pixel bar while inserting, a character
    // cell while overwriting, the main renderer's caret height tall.
    void ApplyCaretShape();
    void SuspendCaret();
    bool UpdateMouseCursor(const wxPoint& point);
    void UpdateCaretColours();
    // Milliseconds of the wall clock, the unit of m_caretToggleTime.
    static int64_t CaretClockNow();
    // The custom arrow cursor of the text area (built once).
    static wxCursor& TextCursor();
    // -- painting (zvTextPaint.cpp, zvTextReplay.cpp) --
    // Paints the whole control into dc as a paint event would (tests, printing of the screen).
    void PaintTo(wxDC& dc, const wxRegion& update);
    // The shown strip windows drawn into dc at their places (PaintTo into
    // anything but the control's own window).
    void PaintStripsInto(wxDC& dc, const wxRegion& update);
    // Under the lock: the paint cache, then the replay of rows first..last.
    void PaintLines(wxDC& dc, int64_t first, int64_t last, zvTextRenderer& renderer, const wxRegion* region);
    // Draws rows [first, first + count) from the renderer's replay table and cache.
    void ReplayRows(wxDC& dc, int64_t first, int64_t count, const wchar_t* text, zvTextRenderer& renderer,
                    const wxRegion* region);
    // Margin painters: line numbers and bookmark marks; the column ruler.
    void PaintGutter(wxDC& dc, zvTextCtrlOverlay* overlay);
    void PaintRuler(wxDC& dc, zvTextCtrlOverlay* overlay);
    // The map band of the rows visible in the text area (map-body coordinates).
    wxRect GetMapBand(zvTextCtrlOverlay* overlay);
    void DrawMapViewport(wxDC& dc, zvTextCtrlOverlay* overlay, bool leftEdge);
    // Colours of the gutter and ruler without a theme.
    static wxColour GutterBackground();
    static wxColour GutterTextColour();
    static wxColour BookmarkColour();
    // -- event handlers of the control's table --
    void OnPaint(wxPaintEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnCreate(wxWindowCreateEvent& event);
    void OnShow(wxShowEvent& event);
    void OnCaretBlinkTimer(wxTimerEvent& event);
    void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);
    void OnMouseCaptureChanged(wxMouseCaptureChangedEvent& event);
    void OnCompletionListKeyUp(wxKeyEvent& event);
    void OnCompletionListSetFocus(wxFocusEvent& event);
    // Auto-scroll tick (timer 3332) while a mouse selection is dragged.
    void OnScrollTimer(wxTimerEvent& event);
    // The editor's popup menu at the mouse position.
    void ShowContextMenu(wxMouseEvent& event);
    // -- context menus (zvTextContextMenu.cpp) --
    // The editor popup menu as ShowContextMenu shows it (the caller owns
    // it); stores the path of its "Open" entry in the main frame.
    class wxMenu* BuildContextMenu();
    // The existing file named by the selection or the word at the caret
    // (also after "~/" or next to the document), else empty.
    wxString GetPathUnderCaret();
    // -- clipboard (zvTextClipboard.cpp) --
    // Text onto the active clipboard (the primary selection while
    // m_usePrimarySelection is set), replacing or appending; false (after
    // "Error saving to clipboard.") when it did not arrive. A count of -1
    // takes the characters up to their terminating zero.
    bool CopyTextToClipboard(const wxString& text, bool append);
    bool CopyCharsToClipboard(const wchar_t* chars, int64_t count, bool append);
    // Raw bytes in the document's encoding, as "zvraw" (the system
    // clipboard's whole content) or a user clipboard of kind 32.
    bool CopyBytesToClipboard(const char* bytes, int64_t count, bool append);
    // The clipboard's content for a paste, "zvraw" preferred and decoded with
    // m_encoding; a terminating zero (four zero bytes) follows; the count
    // without it, 0 for nothing.
    int64_t GetClipboardText(std::vector<wchar_t>& out);
    int64_t GetClipboardBytes(std::vector<char>& out);
    int64_t GetClipboardString(wxString& out);
    // The clipboard's text over the caret's selection.
    void Paste(int caret = 0);
    // Caret 0's selection and the clipboard change places.
    void PasteExchange();
    // Mode 0 cut, 1 copy, 3 cut with append, 4 copy with append: the caret's
    // selection onto the clipboard; a cut then deletes it, only when the
    // copy arrived.
    void CopySelection(int mode, int caret, bool append);
    void CutToClipboard(int caret = 0, bool append = false) { CopySelection(append ? 3 : 0, caret, append); }
    void CopyToClipboard(int caret = 0, bool append = false) { CopySelection(append ? 4 : 1, caret, append); }
    // The quick-find panel asked to close (Escape in its text box).
    void OnCloseQuickFind(wxCommandEvent& event);
    // ==== END SECTION T3 ====

    // ==== SECTION T4: measuring, wrap points, full layout, relayout ====
    // Unit-wide copies of the editor settings that measuring, layout, caret
    // movement and brace matching read; LoadEditorSettings fills them.
    struct EditorSettingsCache {
        wchar_t pageBreakChar = 0x0c;  // "Page Break Char" (section "Print Settings")
        bool countWrappedLineNumbers = false;
        bool cursorBeyondLineEnd = false;
        bool stopAtUnderscore = false;
        bool stopAtCamelCase = false;
        bool reformatBreakHyphens = true;
        bool autoIndent = true;
        bool autoIndentWrappedLines = true;
        bool noDragDrop = false;
        bool cursorOffSelection = false;
        bool noLeftCursorToPrevLine = false;
        bool absoluteHome = false;
        bool allowLineSelect = true;
        bool oneBasedRuler = true;
        bool showHideLastLine = true;
        bool braceMatchInComments = false;
        bool autoBraceMatching = true;
        int64_t maxColumns = 4096;           // "Max Columns", at least 1
        int64_t maxVisualLineLength = 4097;  // min("Max Columns", 20000) + 1: the scan limit per line
    };
    static EditorSettingsCache& EditorSettings();
    static void LoadEditorSettings();

    // Columns a tab at the column takes by m_tabStops (no stops: 8); the
    // width of the tab interval that holds the column is given when asked.
    int64_t TabInterval(int64_t column, int64_t* intervalWidth = nullptr) const;
    // Pixel width of n columns in the main renderer's font (fixed pitch by
    // the pitch fraction, else by the average character width).
    int64_t ColumnsToPixels(int64_t columns) const;
    // Width of the main text rectangle in pixels (at least 1).
    int64_t TextAreaWidth() const;
    // A context to measure text with: the control's client context, or a
    // memory context while the control has no window yet.
    std::unique_ptr<wxDC> MakeMeasuringDC();
    // Appends the display text of the characters (tabs to the tab stops,
    // NUL, CR, LF and the page-break character as spaces; visible marks for
    // spaces and tabs when asked).
    void AppendDisplayText(std::wstring& out, const wchar_t* chars, int64_t count, int64_t startColumn,
                           bool visibleWhitespace) const;
    // Pixel width of the run as shown in the main renderer's normal font.
    int64_t TextWidth(wxDC& dc, const wchar_t* chars, int64_t count);
    int64_t MeasureText(wxDC& dc, const wchar_t* chars, int64_t count) { return TextWidth(dc, chars, count); }
    // Characters of the run that fit into the column limit, stopping before
    // the terminator (and a shown page break); stop kind 1 at a terminator or
    // page break, 2 when a CR before the stopping LF was left off, else 0.
    int64_t FitColumns(const wchar_t* chars, int64_t count, int64_t columnLimit, int* stopKind) const;
    // The same, giving the terminator length that follows (2 for CR LF, 1, or 0).
    int64_t MeasureLineLength(const wchar_t* chars, int64_t count, int64_t columnLimit,
                              int64_t* terminatorLength) const;
    // Line -1: display column of the index within its visual line; else the
    // position is a column count on that line. Under the text lock.
    int64_t DisplayColumn(int64_t position, int64_t line);
    int64_t GetDisplayColumn(int64_t position, int64_t line) { return DisplayColumn(position, line); }
    // How many characters (tabs expanded) fit into width pixels; gives their
    // columns, their width and the width of the next character.
    int64_t FitChars(wxDC& dc, const wchar_t* chars, int64_t count, int64_t width, int64_t* columns,
                     int64_t* pixels, int64_t* nextWidth);
    // How many characters fit into the text area (a space that does not fit stays).
    int64_t FitCharsInTextArea(wxDC& dc, const wchar_t* chars, int64_t count);
    // Characters of the visual line that starts the run: the wrap column
    // (0 or less: the text area) and the break back to a space, hyphen, "<"
    // of tag languages, or comma or semicolon. indentation in/out may be null.
    int64_t FindWrapPoint(wxDC& dc, const wchar_t* chars, int64_t count, int64_t wrapColumn, int64_t* indentation);
    // FindWrapPoint with a client context of the control; hex mode or an
    // empty run: the count.
    int64_t GetWrapPoint(const wchar_t* chars, int64_t count, int64_t wrapColumn);
    int64_t GetWrapBreak(const wchar_t* chars, int64_t count, int64_t wrapColumn)
    {
        return GetWrapPoint(chars, count, wrapColumn);
    }
    // Wrap width in characters: the wrap column, or the text area in average
    // characters, plus a slack.
    int64_t GetWrapWidth();
    // Moves count records from `from` to `to`; the records the move frees are new records.
    static void MoveLineRecords(std::vector<VisualLine>& table, int64_t to, int64_t from, int64_t count);
    // Fold flags and lengths of the line records from the document's fold ranges.
    void ApplyFoldInfo(bool repaint);
    // Visual line whose start is the last at or before the index (caller holds the lock).
    int64_t LayoutLineOfIndex(int64_t index) const;
    // Characters of a visual line without its terminator (caller holds the lock).
    int64_t LayoutLineLength(int64_t line) const;
    // Lays the whole loaded text out into visual lines, then sends LAYOUT_DONE_EVENT.
    void RecalcLayout();
    // After an edit at pos of charDelta characters (negative: removed; 0: one
    // character typed over), lays out again only the lines the edit changed;
    // true when word wrap is on and the number of visual lines changed. A
    // replacement passes the count of characters it removed (then charDelta
    // is inserted minus removed). lineDelta is not needed: terminators are
    // counted by the layout itself.
    bool RelayoutAfterInsert(int64_t pos, int64_t charDelta, int64_t lineDelta, bool atLineStart, int64_t caret,
                             int64_t removed = -1);
    // ==== END SECTION T4 ====

    // ==== SECTION T5: carets, selections, caret placement, line and position queries ====
    // -- line table lookups (all under textCtrlMutex) --
    // Visual line that holds the index: 0 for an index of 0 or less or a
    // table of one line, the last line at or past the text end; a binary
    // search over the line starts.
    int64_t LineOfIndex(int64_t index);
    int64_t GetLineOfIndex(int64_t index) { return LineOfIndex(index); }
    // First visual line of a document line number.
    int64_t RowOfLineNumber(int64_t lineNumber);
    // With logical set and word wrap on: of the whole document line.
    int64_t LineStart(int64_t row, bool logical = false);
    int64_t GetLineStart(int64_t row, bool logical = false) { return LineStart(row, logical); }
    int64_t LineLength(int64_t row, bool logical = false);  // without the terminator
    int64_t GetLineLength(int64_t row, bool logical = false) { return LineLength(row, logical); }
    int64_t LineLengthAt(int64_t lineNumber);       // -1: the main caret's line
    int64_t LineStartOfNumber(int64_t lineNumber);  // -1: the main caret's line
    int64_t TerminatorLength(int64_t row);          // 0 before a continuation
    int64_t GetTerminatorLengthAfter(int64_t row);  // also 0 before a hidden line
    // The row's wrap indent in pixels while word wrap and "Auto Indent
    // Wrapped Lines" are on; GetWrapIndent only for continuation rows.
    int64_t WrapIndent(int64_t row);
    int64_t GetWrapIndent(int64_t row);
    // Positions: an index, -1 the main caret, -2 its selection start.
    int64_t DocumentLineOf(int64_t position);
    int64_t SelectionLineSpan(int64_t caret);
    int64_t LineOfPosition(int64_t position);
    int64_t CaretColumnInLine(int64_t caret);
    int64_t GetColumnInLogicalLine(int64_t caret) { return CaretColumnInLine(caret); }
    int64_t LastLineNumber();
    int64_t FirstRowOfLine(int64_t row);
    int64_t GetLogicalLineFirst(int64_t row) { return FirstRowOfLine(row); }
    int64_t NextLineRow(int64_t row);
    int64_t GetNextLogicalLine(int64_t row) { return NextLineRow(row); }
    int64_t LineAtY(int64_t y, bool clamp);
    int64_t GetLineAtY(int64_t y, bool clamp) { return LineAtY(y, clamp); }
    // -- hidden lines and paging --
    bool IsLineHidden(int64_t row);
    bool StepVisibleLine(bool down, int64_t& row);
    bool PageVisibleLines(bool down, int64_t& row);
    bool StepPage(bool down, int64_t& row) { return PageVisibleLines(down, row); }
    // Moves n visible rows (negative: up); answers the row delta, moved gets
    // the visible rows passed.
    int64_t MoveVisibleLines(int64_t row, int64_t n, int64_t* moved);
    int64_t SkipVisibleLines(int64_t from, int64_t count);
    int64_t VisibleLineCount();
    // Visible rows from the top row (or resetRow when >= 0) to the row.
    int64_t VisibleLinesBetween(int64_t row, int64_t resetRow = -1);
    int64_t GetRowOfLine(int64_t row) { return VisibleLinesBetween(row, -1); }
    int64_t VisibleIndexOf(int64_t index);                 // -1: the main caret
    std::pair<int64_t, int64_t> VisibleLineOf(int64_t index);  // (number, visible rows)
    int64_t TopVisibleIndex(bool fromEnd);
    bool NextTopRowStart(bool down, bool page, int64_t& index);
    int64_t RowStartAfterPage(bool down);
    // Hides or shows the rows after the one of from up to the one starting
    // beyond to; the caller recounts (RecountHiddenLines).
    void SetLinesHidden(int64_t from, int64_t to, bool hide);
    bool SetBookmarkMark(int64_t lineNumber, bool mark);
    // -- hex mode positions --
    int64_t HexPosition(int64_t position);
    void HexSelection(int64_t& start, int64_t& end, bool forward);
    // -- caret and selection queries (caret numbers out of range: the main caret) --
    Caret& CaretAt(int64_t caret);
    bool HasSelection(const Caret& caret) const;
    bool HasSelection(int64_t caret);
    bool HasSelectionUnlessKept(int64_t caret);
    bool KeptSelection();
    void ShiftKeptSelection(int64_t index, int64_t delta);
    void SetSelectMode(bool on);
    bool CharAtCaret(int64_t offset, int64_t caret, wchar_t& ch);
    int64_t CaretIndex(int64_t caret);
    bool HasVirtualSpaces(int64_t caret);
    int64_t CaretCount() const;
    void SetColumnCaret(int64_t startColumn, int64_t column);
    // The byte under the main caret's selection start, for the hex view.
    struct HexCharacterInfo {
        bool valid = false;
        wchar_t digits[2] = {0, 0};
        wchar_t character = 0;
        bool textSide = false;
        int positionCode = 0;  // digit side: 3 selection, 2 first digit, 1 second
    };
    HexCharacterInfo CharacterInfoAtCaret();
    // -- display state setters --
    bool SetWhitespaceDisplay(bool spaces, bool lineEnds, bool pageBreaks);
    void SetTerminatorKind(int kind);  // 0 CR LF, 1 LF, 2 CR
    void SetLineNumbering(int64_t firstLineNumber, bool flag1, bool flag2);
    bool MarkRepaintPending();
    bool MarkRelayoutPending();
    // -- range upkeep after edits --
    void ShiftHighlightRanges(int64_t index, int64_t delta);
    bool FoundRangeAt(int64_t index, TextRange& range) const;
    // -- carets and selections --
    // Answers forward (selection start at the anchor); byte indices in hex mode.
    bool GetCaretSelection(int64_t& start, int64_t& end, int64_t caret = 0, bool whole = false);
    bool AddCaret();
    wxPoint GetCaretPoint(int64_t caret);
    int64_t GetLogicalDisplayColumn();
    void GetBlockColumns(int64_t& first, int64_t& last);
    bool HasMultiLineSelection(bool needWidth);
    void MoveCaretToLineEdge(bool toStart, int64_t caret);
    void MoveToLineBoundary(bool toStart, int64_t caret) { MoveCaretToLineEdge(toStart, caret); }
    // Hit test at content x on the caret's line; the caller sets the index
    // from the caret's column.
    void PlaceCaretAtX(int64_t x, int64_t caret);
    int64_t TakeVirtualSpaces(int64_t caret, bool consume, std::vector<wchar_t>& out);
    // -- placement; x -1: from the index; otherEnd -1: none --
    void PlaceCaret(int64_t index, bool recompute, bool keepVisible, Caret& caret, int64_t x = -1,
                    int64_t otherEnd = -1);
    void PlaceCaretAt(int64_t index, bool recompute, bool keepVisible, int64_t caret, int64_t x = -1,
                      int64_t otherEnd = -1);
    // PlaceCaret measuring on a device context the caller prepared
    // (PrepareCaretDC), for walks that place many carets; null: one is made
    // when the placement measures text.
    void PlaceCaretWithDC(wxDC* dc, int64_t index, bool recompute, bool keepVisible, Caret& caret, int64_t x,
                          int64_t otherEnd);
    void PlaceAllCarets(bool keepX, bool recompute, bool keepVisible);
    void SetCaretIndex(int64_t index);
    bool FinishCaretMove(int64_t unused1, int64_t unused2, int64_t unused3, bool recompute, int64_t caret,
                         bool ensureVisible);
    void SetCaretSelection(int64_t from, int64_t to, int64_t caret, bool noScroll, bool caretAtEnd,
                           bool columnSelection);
    // caret -1: the main caret after dropping the extra carets.
    void SetSelection(int64_t from, int64_t to, bool noScroll, bool caretAtEnd, bool columnSelection,
                      int64_t caret = -1);
    bool NormalizeSelection(int64_t caret);
    void EndKeptSelection();
    void EndKeptSelectionIfAny();
    bool DropKeptSelection();
    void ReleaseKeptSelection();
    // skip -1: values at or after the position move; else strictly after.
    void ShiftCarets(int64_t position, int64_t length, int64_t skip);
    void ShiftCaretsIfMulti(int64_t position, int64_t length, int64_t skip);
    void AdjustAfterEdit(int64_t editStart, int64_t editEnd, int64_t change, int64_t skip);
    bool SetColumnMode(bool on);
    void SetInsertMode(bool insert);
    void ResetCarets();
    void OnSetFocus(wxFocusEvent& event);
    void MarkFocused();
    void RecountHiddenLines(bool refresh);
    // Multiple carets: -1 removes every extra caret.
    bool RemoveCaret(int64_t caret);
    // After a left click: extra carets overlapping the main selection join
    // it; a click on a caret removes it; a click at a line end inside another
    // caret's selection turns that selection into line-end carets. True when
    // the number of carets changed.
    bool MergeCarets(bool afterClick, bool mainInLoadedText);
    // One caret at the end of each shown logical line from firstLine to
    // lastLine (visual lines); the main caret ends on the last one.
    bool SetLineEndCarets(int64_t firstLine, int64_t lastLine, bool reuseMain);
    // Hex caret unit: selection ends aligned to the dump's cells.
    void AlignHexSelection();
    void FitToHexLayout(int64_t& from, int64_t& to);
    void AlignHexSelectionIfHex();
    // Collapses the main caret at index (fitted to the hex cells in hex
    // mode); index comes back as the caret's anchor.
    void PlaceMainCaretAtIndex(int64_t& index);
    // Writes a byte edit into both parts of the caret's row and moves the caret.
    void ApplyHexEdit(const HexEdit& edit);
    // helpers of the caret units
    int64_t UsedLineCount() const;
    int64_t ResolvePosition(int64_t position);
    int64_t HiddenLineTotal();
    void RelinkVisibleSteps(int64_t first, int64_t last);
    bool IsSelectionKept() const;
    void SetSelectionKept(bool kept);
    int64_t CappedDisplayColumn(int64_t column, int64_t line);
    int64_t RowPixels(wxDC& dc, int64_t from, int64_t to);
    void PrepareCaretDC(wxDC& dc);
    void NotifyCaretMoved();
    void SetCaretPhase(bool show);
    void RecomputeCaretShape();
    void EndMouseSelectionForRefusal();
    void UpdateColumnLayoutForMode();
    // fields of this unit
    bool m_numberingFlags[2] = {false, false};  // gutter numbering flags
    bool m_repaintMarked = false;
    bool m_relayoutMarked = false;
    // ==== END SECTION T5 ====

    // ==== SECTION T6: movement, hex positions, scrolling, focus, highlight all, completion ====
    // -- what the moves share; placement itself is PlaceCaret / PlaceCaretAtX / FinishCaretMove
    int64_t MoveTextLeft() const;
    int64_t MovePixels(int64_t columns) const;
    Caret& BeginMove(int caret);
    void MoveToLineAtX(int caret, int64_t line);
    void EndMove(int caret, bool recompute, bool ensureVisible, const Caret& before);
    bool StepVirtualLeft(Caret& caret);
    bool MoveWordOrEnd(bool right, bool extend, int caret, bool wordEnd);
    // word scans: true when the index changed (false after a virtual-space step)
    bool StepWord(Caret& caret, bool right);
    bool StepWordEnd(Caret& caret, bool right);
    bool IsExtendingSelection() const;
    bool IsInsideTemplateField(int64_t index) const;
    void SendLineScroll(bool down);
    // -- keyboard caret movement; MoveByKey answers the visual lines to scroll
    int64_t MoveByKey(int key, bool extend, bool wrapToNextLine, int caret, bool viewDrivesScroll);
    bool MoveHomeEnd(bool home, bool extend, int caret, bool absolute);
    bool MoveWord(bool right, bool extend, int caret);
    bool MoveWordEnd(bool right, bool extend, int caret);
    void CollapseSelectionForKey(int key, int caret);
    // -- hex mode positions and caret movement
    int64_t HexLineOf(int64_t index);
    int64_t HexPositionToByte(int64_t position, bool nextByte);
    int64_t HexByteToPosition(int64_t byteIndex);
    void HexRangeToBytes(int64_t& start, int64_t& end);
    void UpdateColoursAndHexLayout();
    int64_t HexStepFrom(int64_t index, int n);
    int64_t HexStep(int n);
    bool HexArrowKey(int keyCode);
    int64_t HexBytesOnLine(int64_t line);
    bool HexLineEdge(bool toStart, bool past);
    bool HexWordMove(bool forward);
    // -- scrolling; kinds are the window scroll-event kinds, or -1 (lines,
    //    carets' lines recomputed) and -2 (a line count)
    enum ScrollKind {
        ScrollKind_Count = -2,
        ScrollKind_Lines = -1,
        ScrollKind_Top = 0,
        ScrollKind_Bottom,
        ScrollKind_LineUp,
        ScrollKind_LineDown,
        ScrollKind_PageUp,
        ScrollKind_PageDown,
        ScrollKind_ThumbTrack,
        ScrollKind_ThumbRelease,
    };
    void SetTopLine(zvTextRenderer& renderer, int64_t line);
    void SetTopLine(int64_t line, bool keepCount);
    void ScrollToLine(int64_t line, bool force);
    void ScrollToIndex(int64_t index);
    int64_t GetFirstVisibleIndex();
    int64_t GetLastVisibleIndex();
    void PlaceCaretsAfterScroll(bool recompute);
    bool ScrollVertically(int kind, int64_t count);
    bool ScrollLines(int lines) override;
    int64_t EnsureCaretLineVisible(bool computeOnly);
    int64_t EnsureCaretLineVisibleIfAllowed(bool computeOnly);
    int64_t MaxHorizontalScroll() const;
    void ScrollHorizontally(int kind, int64_t position);
    void SetHorizontalScroll(int64_t position);
    static int ScrollKindOf(wxEventType type);
    void OnScrollWin(wxScrollWinEvent& event);
    void OnScrollVertical(wxScrollWinEvent& event);
    void OnScrollHorizontal(wxScrollWinEvent& event);
    // -- mouse gestures, focus, document map options
    void StartScrollTimer();
    void StopScrollTimer();
    bool UpdatePointerShape(const wxPoint& point);
    void BeginTextPress(wxMouseEvent& event);
    void EndMouseDrag();
    void EndTextPress(wxMouseEvent& event);
    bool EndPointerGesture(wxMouseEvent& event);
    bool CancelMouseGesture();
    // -- mouse hit testing, clicks and drag selection (zvTextMouse.cpp)
    // x below which a press counts as a press in the left margin.
    int64_t MarginLimit() const;
    // The character index under a point of the control for caret k, whose
    // x and columns it sets; with scrolling allowed a point above or below
    // the visible rows scrolls one line (loading more text through the view).
    int64_t HitTest(const wxPoint& point, bool allowScroll, int64_t caret);
    int64_t HitTestPoint(const wxPoint& point, bool allow);
    int64_t HitTestForView(const wxPoint& point);
    // The index under a point; no caret changes.
    int64_t IndexAtPoint(const wxPoint& point);
    void ScrollOneLineForMouse(bool down);
    void MoveCaretToPoint(const wxPoint& point);
    bool MoveCaretToMarginLine(const wxPoint& point);
    void ClickAt(const wxPoint& point, bool startSelection, bool dragDropAllowed);
    void HandleLeftDown(wxMouseEvent& event);
    bool HandleButtonRelease(wxMouseEvent& event);
    bool HandleButtonReleaseForView(wxMouseEvent& event) { return HandleButtonRelease(event); }
    // Selects the word under the point (unless the view did) and starts a
    // word drag.
    bool HandleDoubleClick(const wxPoint& point);
    bool SelectLineAtCaret();
    void DragTo(const wxPoint& point);
    void OnMouseDrag(wxMouseEvent& event);
    int64_t WordStartBefore(int64_t index) const;
    int64_t WordEndAfter(int64_t index) const;
    int64_t NextLineStartAfter(int64_t index);
    int64_t m_lineDragFirst = -1;  // the line a margin press selected
    int64_t m_lineDragEnd = -1;
    void OnKillFocus(wxFocusEvent& event);
    void OnDestroy(wxWindowDestroyEvent& event);
    void RefreshMapWindows();
    void SetMapShowFolding(bool show);
    void SetMapShowActiveLine(bool show);
    void SetMapShowBookmarks(bool show);
    bool SetLanguages(int32_t startLanguage, int32_t documentLanguage);
    // -- highlight all and search in the loaded text
    // A result of the quick-find worker (monotonic stamp, its options, ranges).
    struct QuickFindResult {
        int64_t stamp = 0;
        FindOptions options;
        std::vector<TextRange> ranges;
    };
    // The matcher: offset of the first match in text (or -1), its length in
    // options.matchLength. previousChar -1 none; columnLast -1: no column range.
    static int64_t FindFirst(const wchar_t* text, int64_t length, int64_t stop, int32_t previousChar,
                             int64_t columnFirst, int64_t columnLast, int64_t tabWidth, FindOptions& options,
                             const Abortable* cancel);
    static int64_t FindLast(const wchar_t* text, int64_t lastPosition, int64_t lowerBound, FindOptions& options);
    static void FindAllMatches(std::vector<TextRange>& ranges, const wchar_t* text, int64_t length,
                               FindOptions& options, const Abortable* cancel);
    bool FindInText(int64_t start, int64_t end, FindOptions& options, int64_t& matchStart, int64_t& matchEnd);
    void SetHighlightAllPattern(const FindOptions& options);
    void ApplyHighlightResults(QuickFindResult& result);
    void ClearHighlightAll();
    bool AddHighlightRange(int64_t start, int64_t end);
    void ShiftFoundRanges(int64_t index, int64_t delta);
    // The view's found ranges in the loaded text (character indices, handed
    // over in ascending order) and its current match (zvTextFound.cpp).
    void ClearFoundHighlights();
    bool AddFoundHighlight(int64_t start, int64_t end);
    void SetFoundMatch(int64_t start, int64_t end, int64_t info0, int64_t info1);
    bool GetFoundMatch(int64_t& start, int64_t& end) const;
    // The language's indent and unindent strings in one line: whether it
    // opens or closes an indent; the depth the scan ends at.
    // Strict (re-indentation) also reports a close followed by an open.
    int64_t ScanIndentMarkers(const wchar_t* text, int64_t length, bool& opens, bool& closes, bool strict = false,
                              LineState* lineState = nullptr, int64_t* column = nullptr,
                              const MarkdownSource* markdown = nullptr);
    // -- completion list and quick-find link
    static wxEventType GetInsertTextEventType();
    bool IsCompletionListShown() const;
    bool CloseCompletionList();
    bool FinishCompletion();
    wxString GetCompletionChoice(void** clientData) const;
    bool UpdateCompletionList(const wxString& prefix);
    void SendCompletionChoice();
    static int MapKeypadKey(int code);
    void OnCompletionKeyDown(wxKeyEvent& event);
    void OnCompletionChar(wxKeyEvent& event);
    void OnCompletionChoice(wxCommandEvent& event);
    void OnCompletionKillFocus(wxFocusEvent& event);
    bool IsQuickFindShown() const;
    // Opens a new quick-find box over the pane (an open one is replaced).
    void OpenQuickFindPanel();
    // Closes the box and answers its search text; empty without a box.
    wxString CloseQuickFindPanel();
    // Shows the completion list at the caret with the entries (an entry with
    // data is a template, shown with "[T] "), preselecting the first one
    // that begins with the prefix; true.
    struct CompletionEntry {
        wxString text;
        void* data = nullptr;
    };
    bool ShowCompletionList(const std::vector<CompletionEntry>& entries, const wxString& prefix);
    bool QuickFindHasFocus() const;
    // Asks the view to take back a template inserted tentatively; 0 when
    // there was none (or no view).
    int TakeBackTentativeTemplate();
    wxWindow* FocusQuickFind();
    void NotifyQuickFindPanel(bool notFound);
    // ==== END SECTION T6 ====

    // ==== SECTION T7: text buffer, repaint requests, extraction, replace/insert/load, typing, settings, input method ====
    // -- repaint requests, line numbers and bookmark marks --
    // Repaints what the renderers report as changed; clears the requests.
    void FlushRepaint();
    // ORs flags into the request byte; flushes unless repainting is held.
    void RequestRepaint(uint8_t flags);
    void RefreshGutters();
    // Adds delta to every visual line's line number and the segment's base.
    bool ShiftLineNumbers(int64_t delta);
    bool ClearLineBookmarks(bool refresh);
    void SetHexTextSide(bool textSide);
    // -- painted highlight ranges, kept sorted by end --
    bool ClearPaintedRanges();
    bool RemovePaintedRangesIn(int64_t start, int64_t end);
    bool AddPaintedRange(int64_t start, int64_t end);
    // -- the text buffer --
    // Appends the logical line at visual line `line` (from `from`, -1 its
    // start) so that out holds at most limit characters; line moves to the
    // next logical line. False when there is nothing to read.
    bool AppendLogicalLineText(std::vector<wchar_t>& out, int64_t& line, int64_t from, int64_t limit);
    // The first count characters in the code page: the bytes, and one offset
    // per character (its first byte) plus the total length at the end.
    bool EncodeLoadedText(int64_t count, int32_t codePage, std::vector<char>& bytes, std::vector<int32_t>& offsets);
    // New buffer size, or -1 when memory ran out (logged and shown).
    int64_t ResizeTextBuffer(int64_t size);
    // Makes room for extra more characters; the buffer size, or -1 when
    // memory ran out (logged and shown): the caller then changes nothing.
    int64_t ReserveText(int64_t extra, wchar_t** buffer);
    // -- text extraction (copies; a terminating 0 where noted) --
    int64_t GetSelectedText(std::vector<wchar_t>& out, int caret);  // + 0
    int64_t CopyText(std::vector<wchar_t>& out);
    int64_t CopyTextRange(std::vector<wchar_t>& out, int64_t from, int64_t to);
    std::vector<wchar_t> GetTextCopy();
    int64_t GetCaretIndentation(std::vector<wchar_t>& out, int caret);  // + 0
    int64_t GetLineText(int64_t lineNumber, std::vector<wchar_t>& out);  // + 0
    bool GetParagraphRange(int64_t& start, int64_t& end);
    int64_t OutdentLine(const wchar_t* reference, int64_t referenceLength, const wchar_t* line, int64_t lineLength,
                        int64_t indentWidth, std::vector<wchar_t>& out);  // + 0
    // Index of the character starting at a document byte offset when the
    // loaded text starts at startOffset; true when exact (index 0 when not).
    bool ByteOffsetToIndex(int32_t encoding, int64_t startOffset, int64_t offset, int64_t& index);
    // -- replacing, inserting and loading --
    // Replaces [start, end) (either -1: the caret's selection) and puts the
    // caret after the new text; false for a range outside the text or when
    // memory ran out (nothing changed then).
    bool ReplaceText(const wchar_t* text, int64_t length, int caret, int64_t start, int64_t end, bool repaint);
    // The document model's form: replaces [from, to) at the main caret.
    void ReplaceText(int64_t from, int64_t to, const wchar_t* text, int64_t length);
    // Applies a replacement made elsewhere; moves the caret only when asked.
    bool InsertText(const wchar_t* text, int64_t length, int64_t start, int64_t end, bool moveCaret, int caret);
    // Loads the pane's text; the changed flag stays as it was.
    bool SetText(const wchar_t* text, int64_t count);
    // -- typing and keys --
    void OnChar(wxKeyEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnComposition(wxCommandEvent& event);
    bool TypeChar(uint32_t ch, int modifiers, int caret);
    bool HandleKeyDown(int key, bool shift, bool ctrl, int caret);
    bool SetCompositionText(const wxString& text, int style);
    void InsertCharAtCaret(wchar_t ch, int caret);
    void DeleteCharAtCaret(bool forward, int caret);
    void DeleteSelection(int caret);
    // -- display settings and size --
    void SetWordWrap(bool on, int mode, int64_t column);
    void SetHexMode(bool on);
    void ShowRuler(bool show, bool fixedFirstMarker);
    void ShowLineNumbers(bool show);
    void UpdatePageSize(bool noRelayout);
    void ApplyClientSize(int width, int height);
    void UpdateClientSize();
    void OnSize(wxSizeEvent& event);
    // -- input method (GTK) --
    // Takes the composition signals of the window's input-method context;
    // done once, when the window is realised (UpdateClientSize).
    void InstallInputMethod();
    void RemoveInputMethod();
    void OnInputMethodDestroy(wxWindowDestroyEvent& event);
    // Tells the input method where the main caret is drawn.
    void UpdateInputMethodCursor();
    bool m_imeBridgeInstalled = false;  // field of this unit: composition signals are ours

    // helpers of the editing units
    Caret& EditCaret(int caret);  // out of range: the main caret
    int EditCaretNumber(int caret) const;
    bool EditHasSelection(const Caret& c) const;
    int64_t EditLinesInTable() const;
    int64_t EditTerminatorBefore(int64_t line) const;
    int64_t EditLineStart(int64_t line) const;
    int64_t EditLineEnd(int64_t line) const;  // without its terminator
    int64_t EditLogicalFirst(int64_t line) const;
    int64_t EditLogicalEnd(int64_t line, int64_t* nextLogical) const;
    int64_t EditLineOf(int64_t index) const;
    bool EditLineIsBlank(int64_t line) const;
    int64_t EditNextTabColumn(int64_t column) const;
    bool EditIsTrigger(wchar_t ch, int32_t language) const;
    bool EditHasTrigger(const wchar_t* text, int64_t count, int32_t language) const;
    int32_t EditLanguageAtLine(int64_t line) const;
    bool EditHasLineBreak(const wchar_t* text, int64_t count) const;
    bool EditTouchesCrLf(int64_t pos, int64_t count) const;
    bool EditGrowBuffer(int64_t size);
    void EditClampCarets();
    void EditRaiseLongestLine(const Caret& c);
    void EditRefreshHover();
    bool EditFillVirtualSpace(int caret);
    void EditFinishTyping(int caret, int64_t pos, int64_t removedBefore, int64_t delta, bool linesChanged,
                          bool repaintAll);
    int64_t EditCaretRow();
    void EditKeepCaretRow(int64_t row);
    // services of other units, called from one place each (zvTextEditLinks.cpp)
    void LinkCaretMoved();
    void LinkUpdateHover();
    void LinkUpdateCaretShape();
    void LinkScrollLines(int64_t count);
    void LinkUpdateHorizontalScrollbar();
    void LinkEndMouseSelection();
    void LinkClearFoundRanges();
    void LinkPlaceQuickFindPanel();
    void LinkApplyThemeColours();
    void LinkUpdateColumnLayout();
    void LinkShowCaret();
    wxRect LinkRulerRect();
    wxRect LinkTextArea(zvTextRenderer& renderer);
    void LinkLayoutOverlays(zvTextRenderer& renderer);
    // ==== END SECTION T7 ====

    // ---- fields, in the order of the control object --------------------------------------
    int64_t m_highlightStamp = 0;
    bool m_hasHighlightPattern = false;
    std::unique_ptr<FindOptions> m_highlightPattern;  // only while m_hasHighlightPattern
    std::vector<VisualLine> m_lines;                  // first m_lineCount in use
    std::vector<wchar_t> m_text;                      // first m_textLength are text
    zvTextRenderer m_renderer;
    zvTextRenderer m_mapRenderer;
    int32_t m_clientWidth = 0;
    int32_t m_clientHeight = 0;
    int32_t m_mapWidth = 120;
    bool m_mapShown = false;
    bool m_caretHidden = false;
    int32_t m_caretWidth = 0;
    int32_t m_caretHeight = 0;
    int32_t m_caretOn = 1;          // blink phase
    int64_t m_caretToggleTime = 0;  // wall clock of the last toggle
    std::vector<Caret> m_carets;    // entry 0 the main caret; never empty after Create
    bool m_insertMode = true;
    bool m_hexMode = false;
    bool m_hexTextSide = false;
    bool m_columnMode = false;
    bool m_wordWrap = false;
    int32_t m_terminatorChar = 10;
    int64_t m_terminatorLength = 1;
    int64_t m_textLength = 0;
    int32_t m_language = -1;
    int64_t m_hexColumns = 16;
    int64_t m_hexTextColumn = 59;  // 3 * m_hexColumns + 11
    int64_t m_hexLastIndex = 0;
    int32_t m_tagOpen[2] = {-1, -1};
    int32_t m_tagClose[2] = {-1, -1};
    int32_t m_tagCaretIndex = -1;
    std::vector<int64_t> m_tabStops;
    int64_t m_firstLineNumber = 0;
    int32_t m_startLanguage = -1;
    int64_t m_lineCount = 1;
    bool m_showSpaces = false;
    bool m_showLineEnds = false;
    bool m_showPageBreaks = false;
    bool m_fixedPitch = false;
    wchar_t m_autoCloseChar[3] = {0, 0, 0};
    int64_t m_autoClosePos[3] = {-1, -1, -1};
    wxTimer m_scrollTimer;  // id 3332, 100 ms repeating
    wxTimer m_blinkTimer;   // id 3331
    int32_t m_scrollTicks = 0;
    bool m_hasFocus = false;
    bool m_shiftHeld = false;
    bool m_contextMenuOpen = false;
    bool m_mouseInText = false;
    bool m_dragging = false;
    bool m_lineSelecting = false;
    bool m_dragDropActive = false;
    bool m_mouseCaptured = false;
    bool m_created = false;
    wxString m_composition;
    int32_t m_compositionStyle = 0;
    wxColour m_selColour;
    wxColour m_selTextColour;
    wxBrush m_selBrush;
    bool m_foundRangesChanged = false;
    std::vector<TextRange> m_highlightRanges;  // ascending, not overlapping
    std::vector<TextRange> m_foundRanges;      // ascending
    TextRange m_foundMatch{-1, -1};            // the find engine's current match, -1 none
    int64_t m_foundMatchInfo[2] = {-1, -1};
    std::vector<TextRange> m_paintedRanges;    // highlighted at the last paint
    bool m_selectMode = false;
    bool m_selectionKept = false;
    int32_t m_savedAnchor = 0;
    wxListBox* m_completionList = nullptr;
    zvQuickFindPanel* m_quickFind = nullptr;
    wxString m_id;
    SegmentRange m_placeholders;
    bool m_hasWideChars = false;

    // Further fields the layout, painting and typing units use.
    int64_t m_wrapAtColumn = 0;  // 1: wrap at m_wrapColumn; else at the window edge
    int64_t m_wrapColumn = -1;
    int32_t m_encoding = 0;        // code page of the document ("zvraw" clipboard bytes)
    int64_t m_longestLine = 1;     // characters of the longest visual line
    uint8_t m_segmentAtTextStart = 0;
    uint8_t m_segmentAtDocumentEnd = 0;
    uint8_t m_layoutReady = 0;     // caret placement does nothing while clear
    uint8_t m_caretOnScreen = 0;
    uint8_t m_caretMoved = 0;
    uint8_t m_updateHold = 0;      // repaints held; requests collect in m_pendingRepaint
    uint8_t m_pendingRepaint = 0;
    int32_t m_braceMatch[5] = {-1, -1, -1, -1, -1};  // line/column of both braces, caret index
    int64_t m_braceHighlight[4] = {-1, -1, 0, 0};    // open/close index, lengths
    bool m_selectExtend = false;
    bool m_selectModeSticky = false;
    bool m_wordDrag = false;
    bool m_lineDrag = false;
    bool m_dragTextPending = false;
    bool m_noAutoScroll = false;
    bool m_fixedMarkerStrip = false;
    bool m_usePrimarySelection = false;
    bool m_docMapSettingPending = false;
    bool m_textLoaded = false;
    bool m_measureExactly = false;
    wxColour m_backgroundColour{255, 255, 255};
    wxColour m_textColour{0, 0, 0};
    int32_t m_displayValue = 0;  // read only by the painting code
    const wchar_t* m_scanText = nullptr;
    const wchar_t* m_scanSecond = nullptr;
    int64_t m_scanValue = 0;
    int64_t m_scanLimit = 0;

private:
    wxDECLARE_EVENT_TABLE();
};
