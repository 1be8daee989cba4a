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
    bool foldable = true;
    int64_t firstLine = 0;
    int64_t lastLine = 0;
};

struct FoldInfo {
    std::vector<FoldRange> ranges;  // sorted by first line
    bool showFolding = false;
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
    std::unique_ptr<HighlightState, HighlightStateDeleter> markdownState;  // null: plain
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
    const wxString& GetId() const { return m_id; }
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
    // ==== END SECTION T1 ====

    // ==== SECTION T2: line records, colouring pass, markdown, line painter and paint cache ====
    // ==== END SECTION T2 ====

    // ==== SECTION T3: set-up, renderer fonts, overlays, event table, caret display, painting ====
    // ==== END SECTION T3 ====

    // ==== SECTION T4: measuring, wrap points, full layout, relayout ====
    // ==== END SECTION T4 ====

    // ==== SECTION T5: carets, selections, caret placement, line and position queries ====
    // ==== END SECTION T5 ====

    // ==== SECTION T6: movement, hex positions, scrolling, focus, highlight all, completion ====
    // ==== END SECTION T6 ====

    // ==== SECTION T7: text buffer, repaint requests, extraction, replace/insert/load, typing, settings, input method ====
    // Kept for the document model, with least inline bodies until this unit
    // gives them real ones (then move the bodies into the unit's .cpp):
    // replaces [from, to) of the loaded text.
    void InsertText(const wchar_t* /*text*/, int64_t /*length*/, int64_t /*from*/, int64_t /*to*/,
                    bool /*flag1*/, bool /*flag2*/) {}
    void ReplaceText(int64_t /*from*/, int64_t /*to*/, const wchar_t* /*text*/, int64_t /*length*/) {}
    // Adds delta to every visual line's line number.
    void ShiftLineNumbers(int64_t /*delta*/) {}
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
    bool m_extendMode = false;
    bool m_keptSelection = false;
    int32_t m_keptAnchor = 0;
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
