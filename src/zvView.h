// The view of one open document: one or two panes, each holding a loaded
// stretch (segment) of the document's working file as UTF-32 text inside its
// own zvTextCtrl. The view keeps per pane where the segment lies in the file,
// the carets and selections as document offsets, the mode flags, found
// ranges and bookmarks, and converts between document offsets and the
// control's character indices.
#pragma once

#include <wx/cursor.h>
#include <wx/dnd.h>
#include <wx/docview.h>
#include <wx/font.h>
#include <wx/frame.h>
#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FindReplace/zvFindOptions.h"
#include "Generated/zvFileState.h"
#include "zvx.h"

class zvTextCtrl;
struct LineState;
class zvMain;
class zvView;
class zvDocument;
class wxWebView;
class zvTextConversion;
class TemplateData;
struct zvRewriteOptions;
struct zvRewriteResult;

// The document window of a view.
#include "zvMDIChildFrame.h"

// The byte offset of every character of a loaded segment, counted from the
// segment's first byte: entry i is the first byte of character i, entry N
// (N characters) the segment's byte length. Indices are UTF-32 characters,
// so characters above U+FFFF count once. Built from the decoder's
// per-character offsets when a segment is read, and by encoding the loaded
// text again after it was edited.
class zvSegmentOffsets {
public:
    void Clear()
    {
        m_offsets.clear();
        m_valid = false;
    }
    bool IsValid() const { return m_valid; }
    int64_t CharCount() const { return m_valid ? int64_t(m_offsets.size()) - 1 : 0; }
    int64_t ByteCount() const { return m_valid ? int64_t(m_offsets.back()) : 0; }
    // Takes a decoder's per-character start bytes (N entries) of a segment
    // of byteCount bytes; the vector is taken over. False when the entries
    // do not rise or pass the byte count.
    bool Assign(std::vector<int32_t>&& starts, int64_t byteCount);
    // Encodes n characters in the code page, block by block, and records
    // where each one starts. False (the map then invalid) when a character
    // cannot be encoded or memory runs out.
    bool BuildByEncoding(int32_t encoding, const wchar_t* text, int64_t n);
    // Byte offset of a character index, clamped to [0, N].
    int64_t OffsetOf(int64_t index) const;
    // Index of the character that holds a byte offset (its first byte or
    // one inside it); N at or past the end, 0 at or before the start.
    int64_t IndexOf(int64_t byteOffset) const;

private:
    std::vector<int32_t> m_offsets;
    bool m_valid = false;
};

// One caret of a pane's multi-caret list, as document offsets.
struct CaretEntry {
    uint8_t fromFind = 0;
    int32_t number = 0;  // the caret's number in the control's caret list
    int64_t selectionStart = 0;
    int64_t selectionEnd = 0;
    int64_t anchor = 0;
    int64_t caretPos = 0;
};

// A found range of the document, start < end.
struct FoundRange {
    int64_t start = 0;
    int64_t end = 0;
};

// What a view keeps of one of its panes. Offsets are byte offsets in the
// document's working file.
struct viewData {
    // The pane's control; null when the pane does not exist. (`ctrl` is the
    // document model's name for it.)
    union {
        zvTextCtrl* textCtrl = nullptr;
        zvTextCtrl* ctrl;
    };
    int64_t segmentStart = 0;  // offset of the first loaded character
    int64_t segmentEnd = 0;    // offset after the loaded stretch as read
    int64_t selectionStart = 0;
    int64_t selectionEnd = 0;
    int64_t anchor = 0;
    union {
        int64_t caretPos = 0;  // main caret offset
        int64_t caretOffset;
    };
    uint8_t updateHeld = 0;
    uint8_t wordWrap = 0;
    uint8_t hexViewState = 0;
    uint8_t hexMode = 0;
    uint8_t columnMode = 0;
    uint8_t columnModeState = 0;
    uint8_t hexFlags[2] = {0, 0};
    int64_t currentColumn = -1;
    int64_t columnSelStart = -1;
    int64_t columnSelEnd = -1;
    int64_t currentLine = -1;
    wxString paneText;
    union {
        int64_t segmentFirstLine = 0;  // line number of the first loaded line
        int64_t firstLine;
    };
    int64_t scrollThumb = 999;
    // The one offset map between the loaded text and the working file
    // (variable-width encodings only).
    zvSegmentOffsets charOffsets;
    std::vector<uint8_t> hexBytes;
    uint8_t selectionCommandState = 0;
    uint8_t selectionFromFind = 0;
    uint8_t hasSelection = 0;
    uint8_t showsFound = 0;
    uint8_t foundDirty = 1;
    int32_t activeCaret = 0;
    int32_t caretCount = 1;
    int32_t mouseCaretCount = 1;
    std::vector<CaretEntry> carets;
    int64_t matchStart = -1;
    int64_t matchEnd = -1;
    int64_t matchInfo[2] = {-1, -1};
    std::vector<Bookmark> bookmarks;
    std::vector<FoundRange> foundRanges;
    uint8_t largeSegment = 0;
    int64_t segmentLength = 410000;
    union {
        int64_t segmentGrowLimit = 400000;
        int64_t nominalSize;
    };
    float zoom = 0;
    // Edits of a pane that has no control (kept for the document model);
    // a pane with a control reads its control's changed flag.
    bool modified = false;
};

// Gives a pane record its reset values; the offset map and the caret list
// keep their storage.
void ResetPane(viewData& pane);

class zvView : public wxView, public Findable {
public:
    zvView();
    ~zvView() override;

    void InitState();

    // ---- window overrides ----
    bool OnCreate(wxDocument* doc, long flags) override;
    bool OnClose(bool deleteWindow) override;
    void OnActivateView(bool, wxView*, wxView*) override {}
    void OnDraw(wxDC*) override {}
    // Findable: adds [start, end) to the active pane's found ranges.
    bool AddFoundRange(zvView* view, int64_t start, int64_t end) override;

    // ---- panes ----
    bool RemovePane(wxWindow* window);
    bool SetActivePane(int index);
    int GetActivePane() const { return m_activePane; }
    int GetOtherPaneIndex() const { return IsSplit() && m_activePane == 0 ? 1 : 0; }
    bool IsSplit() const { return m_splitMode != 0; }
    int GetSplitMode() const { return m_splitMode; }
    viewData& GetPaneData(int pane) { return m_panes[pane & 1]; }
    const viewData& GetPaneData(int pane) const { return m_panes[pane & 1]; }
    viewData& GetActivePaneData() { return m_panes[m_activePane & 1]; }
    const viewData& GetActivePaneData() const { return m_panes[m_activePane & 1]; }
    zvTextCtrl* GetTextCtrl(int pane) const { return m_panes[pane & 1].textCtrl; }
    zvTextCtrl* GetPaneCtrl(int pane) const { return m_panes[pane & 1].textCtrl; }
    zvTextCtrl* GetActiveTextCtrl() const { return m_panes[m_activePane & 1].textCtrl; }
    wxWindow* GetActivePaneWindow() const;
    bool IsSecondPaneCtrl(const zvTextCtrl* ctrl) const
    {
        return ctrl && ctrl == m_panes[1].textCtrl && ctrl != m_panes[0].textCtrl;
    }
    struct zvViewPane GetActivePaneRef();
    // Pane 0 always, pane 1 while it has a control.
    std::vector<int> GetPaneIndices() const
    {
        std::vector<int> panes{0};
        if (m_panes[1].textCtrl)
            panes.push_back(1);
        return panes;
    }
    // Creates the pane's control in the document window and loads its first
    // text.
    bool CreatePaneControl(int pane);
    // The document window's splitter dropped that control: the other pane
    // (if any) becomes the first, and the view is no longer split.
    bool OnPaneRemoved(zvTextCtrl* removed);
    // After a split: the second pane starts at the first pane's caret with
    // its display modes; true when that caret's line is visible in the
    // first pane.
    bool PrepareSecondPane();
    // The other pane becomes the active one (pane 0 when not split).
    bool ActivateNextPane();

    // ---- document and frames ----
    zvDocument* GetZvDocument() const;
    zvMDIChildFrame* GetFrame() const { return m_frame; }
    void SetFrame(zvMDIChildFrame* frame)
    {
        if (m_frame && m_frame != frame && m_frame->GetView() == this)
            m_frame->SetView(nullptr);
        m_frame = frame;
        if (frame)
            frame->SetView(this);
        wxView::SetFrame(frame);
    }
    zvMDIChildFrame* GetChildFrame() const { return m_frame; }
    zvMain* GetMainFrame() const
    {
        if (m_mainFrame)
            return m_mainFrame;
        return ZvxApp::Get() ? ZvxApp::Get()->GetMainFrame() : nullptr;
    }
    int GetViewNumber() const;
    void SetTitle(const wxString& name);
    void UpdateTitle(const wxString& title) { SetTitle(title); }
    int32_t GetLanguageIndex() const { return m_languageIndex; }
    const std::vector<int64_t>& GetTabStops() const { return m_tabStops; }

    // ---- offsets, character indices and loaded segments (zvViewOffsets.cpp) ----
    int64_t GetLoadedCharCountForPane(int pane) const;
    int64_t GetLoadedCharCount() const { return GetLoadedCharCountForPane(m_activePane); }
    int64_t CharIndexToOffsetForPane(int pane, int64_t index);
    int64_t CharIndexToOffset(int64_t index) { return CharIndexToOffsetForPane(m_activePane, index); }
    int64_t OffsetToCharIndexForPane(int pane, int64_t offset);
    int64_t OffsetToCharIndex(int64_t offset) { return OffsetToCharIndexForPane(m_activePane, offset); }
    int64_t GetDocumentLengthForPane(int pane);
    int64_t GetDocumentLength() { return GetDocumentLengthForPane(m_activePane); }
    int64_t GetSegmentByteLengthForPane(int pane) const
    {
        return m_panes[pane & 1].segmentEnd - m_panes[pane & 1].segmentStart;
    }
    int64_t GetSegmentByteLength() const { return GetSegmentByteLengthForPane(m_activePane); }
    int64_t GetSegmentFirstLineForPane(int pane) const { return m_panes[pane & 1].segmentFirstLine; }
    int64_t GetSegmentFirstLine() const { return GetSegmentFirstLineForPane(m_activePane); }
    int64_t GetSegmentLastLineForPane(int pane) const;
    int64_t GetSegmentLastLine() const { return GetSegmentLastLineForPane(m_activePane); }
    int64_t GetSegmentLineSpanForPane(int pane) const
    {
        return GetSegmentLastLineForPane(pane) - m_panes[pane & 1].segmentFirstLine;
    }
    int64_t GetSegmentLineSpan() const { return GetSegmentLineSpanForPane(m_activePane); }
    int64_t GetFirstVisibleOffsetForPane(int pane);
    int64_t GetFirstVisibleOffset() { return GetFirstVisibleOffsetForPane(m_activePane); }
    int64_t GetLastVisibleOffsetForPane(int pane);
    int64_t GetLastVisibleOffset() { return GetLastVisibleOffsetForPane(m_activePane); }
    bool IsWholeFileLoadedForPane(int pane);
    bool IsWholeFileLoaded() { return IsWholeFileLoadedForPane(m_activePane); }
    bool IsOffsetInLoadedTextForPane(int pane, int64_t offset);
    bool IsOffsetInLoadedText(int64_t offset) { return IsOffsetInLoadedTextForPane(m_activePane, offset); }
    bool IsRangeInLoadedTextForPane(int pane, int64_t from, int64_t to);
    bool IsRangeInLoadedText(int64_t from, int64_t to) { return IsRangeInLoadedTextForPane(m_activePane, from, to); }
    bool IsCaretInLoadedTextForPane(int pane);
    bool IsCaretInLoadedText() { return IsCaretInLoadedTextForPane(m_activePane); }
    bool UpdateCaretInTextFlagForPane(int pane);
    bool UpdateCaretInTextFlag() { return UpdateCaretInTextFlagForPane(m_activePane); }
    bool IsSelectionInLoadedText(int caret);
    int64_t GetIndexedLineOfOffsetForPane(int pane, int64_t offset);
    int64_t GetIndexedLineOfOffset(int64_t offset) { return GetIndexedLineOfOffsetForPane(m_activePane, offset); }
    bool ReplaceInLoadedTextForPane(int pane, const wchar_t* text, int64_t count, int64_t from, int64_t to,
                                    bool flag);
    bool GrowSegmentForLanguageForPane(int pane);
    bool GrowSegmentForLanguage() { return GrowSegmentForLanguageForPane(m_activePane); }
    void UpdateVerticalScrollbarForPane(int pane);
    void UpdateVerticalScrollbar() { UpdateVerticalScrollbarForPane(m_activePane); }
    void RefreshVerticalScrollbar();
    // The character width of the document's encoding when it is fixed, else
    // 0 (variable width).
    int64_t GetFixedCharWidth() const;
    // Reads [start, end) of the working file into the pane's control and
    // builds its offset map. (The segment reader with its limits comes with
    // large-file paging; this reads the whole range asked for.)
    bool ReadPaneSegment(int pane, int64_t start, int64_t end);
    bool ReadSegmentForPane(int pane, int64_t offset);

    // ---- text ranges and write-back (zvViewWriteBack.cpp) ----
    int64_t GetTextRangeForPane(int pane, std::vector<wchar_t>& out, int64_t start, int64_t end);
    int64_t GetTextRange(std::vector<wchar_t>& out, int64_t start, int64_t end)
    {
        return GetTextRangeForPane(m_activePane, out, start, end);
    }
    int64_t GetTextRange(int64_t start, int64_t end, std::vector<wchar_t>& out)
    {
        return GetTextRange(out, start, end);
    }
    int64_t GetSelectedText(std::vector<wchar_t>& out, int caret);
    int64_t GetSelectedText(int caret, std::vector<wchar_t>& out) { return GetSelectedText(out, caret); }
    int64_t GetLoadedTextForPane(int pane, std::vector<wchar_t>& out);
    int64_t GetLoadedText(std::vector<wchar_t>& out) { return GetLoadedTextForPane(m_activePane, out); }
    // Writes the pane's changed text back into the working file; false when
    // that failed (the pane keeps its edits and the caller must stop).
    bool WriteBackPane(int pane);
    bool ReloadPane(int pane) { return WriteBackPane(pane); }
    bool IsPaneModified(int pane) const;
    void ClearPaneModified(int pane);
    int64_t ReplaceInLoadedText(const wchar_t* text, int64_t count, int64_t start, int64_t end, bool flag);
    int64_t NormalizeLineTerminators(const wchar_t* text, int64_t count, std::vector<wchar_t>& out);

    // ==== SECTION V1a: segment loading and write-back (zvViewSegment.cpp, zvViewOffsets.cpp, zvViewWriteBack.cpp) ====
    // Loads about `length` characters of the working file from `start` into
    // the pane, after every pane's pending edits reached the file. False
    // when nothing was loaded (no file, a read or write-back failure): the
    // pane then keeps its text and segment.
    bool LoadSegmentForPane(int pane, int64_t start, int64_t length);
    bool LoadSegment(int64_t start, int64_t length) { return LoadSegmentForPane(m_activePane, start, length); }
    // Loads the stretch that continues the loaded text past an offset.
    bool LoadAdjacentSegmentForPane(int pane, int64_t offset, bool forward);
    bool LoadAdjacentSegment(int64_t offset, bool forward)
    {
        return LoadAdjacentSegmentForPane(m_activePane, offset, forward);
    }
    // Reloads around an anchor when a scroll of lineDelta lines leaves the
    // loaded text; false when the document had no line index to go by.
    bool ScrollSegmentForPane(int pane, int64_t anchor, int64_t lineDelta);
    bool ScrollSegment(int64_t anchor, int64_t lineDelta) { return ScrollSegmentForPane(m_activePane, anchor, lineDelta); }
    // Replaces [from, to) of the working file by the text (cut and copy put
    // the old range on the clipboard first) and reloads the pane. The offset
    // after the change, or -1 when it failed (reported; nothing recorded).
    int64_t WriteRangeForPane(int pane, int64_t from, int64_t to, bool cut, bool copy, bool append,
                              const wchar_t* text, int64_t length);
    int64_t WriteRange(int64_t from, int64_t to, bool cut, bool copy, bool append, const wchar_t* text,
                       int64_t length)
    {
        return WriteRangeForPane(m_activePane, from, to, cut, copy, append, text, length);
    }
    // The undo history's form: a UTF-32 text over [from, to) of the active
    // pane; false on failure.
    bool WriteRange(int64_t from, int64_t to, const void* text, int64_t length);
    // ==== END V1a ====
    // ==== SECTION V1b: pane operation layer and pane state (zvView.cpp, zvViewPaneOps.cpp) ====
    // Pane operation layer: each pane form routes one operation to the
    // pane's control and answers the listed default when the pane has none;
    // the active form (no "ForPane") passes m_activePane.
    int64_t SetCtrlTextForPane(int pane, const wchar_t* text, int64_t count);
    int64_t SetCtrlText(const wchar_t* text, int64_t count) { return SetCtrlTextForPane(m_activePane, text, count); }
    bool InvalidateLayoutForPane(int pane);
    bool InvalidateLayout() { return InvalidateLayoutForPane(m_activePane); }
    void RefreshAllPanes();
    bool RefreshGuttersForPane(int pane);
    bool RefreshGutters() { return RefreshGuttersForPane(m_activePane); }
    void RefreshMarks();
    int64_t SetCompositionText(const wxString& text, int style);
    bool HasCompositionState() const;
    int64_t GetCaretColumnForPane(int pane, int caret);
    int64_t GetCaretColumn(int caret) { return GetCaretColumnForPane(m_activePane, caret); }
    // index: a character index, -1 the main caret, -2 its selection start.
    int64_t GetLineOfIndexForPane(int pane, int64_t index);
    int64_t GetLineOfIndex(int64_t index) { return GetLineOfIndexForPane(m_activePane, index); }
    int64_t GetVisualLineOfIndex(int64_t index);
    int64_t GetLineTextForCaret(std::vector<wchar_t>& out, int caret);
    int64_t GetLineLength(int64_t line);
    int64_t GetLineText(int64_t line, std::vector<wchar_t>& out);
    int64_t GetLineStartIndexForPane(int pane, int64_t line);
    int64_t GetLineStartIndex(int64_t line) { return GetLineStartIndexForPane(m_activePane, line); }
    // The character at a distance from a caret; false outside the text.
    bool GetCharNearCaret(int caret, int64_t distance, uint32_t* ch) const;
    int64_t CtrlMoveWordLeft(int caret, bool extend);
    int64_t CtrlMoveWordRight(int caret, bool extend);
    int64_t CtrlMoveWordEndLeft(int caret, bool extend);
    int64_t CtrlMoveWordEndRight(int caret, bool extend);
    int64_t CtrlMoveLineEnd(int caret, bool extend);
    int64_t CtrlMoveLineHome(int caret, bool extend);
    int32_t ScanIndentMarkers(int64_t line);
    int64_t ExpandIndentRun(const wchar_t* run, int64_t count, std::vector<wchar_t>& out);
    int64_t SetLanguageForPane(int pane, int32_t startLanguage, int32_t documentLanguage);
    int64_t SetLanguage(int32_t startLanguage, int32_t documentLanguage)
    {
        return SetLanguageForPane(m_activePane, startLanguage, documentLanguage);
    }
    int64_t SetCtrlSegmentValueForPane(int pane, int32_t value);
    int64_t SetCtrlSegmentValue(int32_t value) { return SetCtrlSegmentValueForPane(m_activePane, value); }
    bool SetLineMarkForPane(int pane, int64_t lineNumber, bool mark);
    int64_t ClearLineMarksForPane(int pane);
    void SetCtrlSize(int width, int height);
    int64_t GetClipboardString(wxString& out);
    int64_t GetClipboardBytes(std::vector<char>& out);
    int64_t GetClipboardText(std::vector<wchar_t>& out);
    int64_t CopyTextToClipboardForPane(int pane, const wchar_t* text, int64_t count, bool append);
    int64_t CopyTextToClipboard(const wchar_t* text, int64_t count, bool append)
    {
        return CopyTextToClipboardForPane(m_activePane, text, count, append);
    }
    int64_t CopyBytesToClipboardForPane(int pane, const char* bytes, int64_t count);
    int64_t CopyBytesToClipboard(const char* bytes, int64_t count)
    {
        return CopyBytesToClipboardForPane(m_activePane, bytes, count);
    }
    int64_t CopyCharsToClipboardForPane(int pane, const wchar_t* text, int64_t count);
    int64_t CopyCharsToClipboard(const wchar_t* text, int64_t count)
    {
        return CopyCharsToClipboardForPane(m_activePane, text, count);
    }
    int64_t SetUsePrimarySelection(bool use);
    int64_t GetUsePrimarySelection() const;
    int64_t GetLineNumberOfIndexForPane(int pane, int64_t index);
    int64_t GetLineNumberOfIndex(int64_t index) { return GetLineNumberOfIndexForPane(m_activePane, index); }
    int64_t GetLinesPerWindowForPane(int pane, bool withMap);
    int64_t GetLinesPerWindow(bool withMap = false) { return GetLinesPerWindowForPane(m_activePane, withMap); }
    bool IsCtrlPending() const;
    bool ShowLineNumbersForPane(int pane, bool show);
    bool ShowLineNumbers(bool show) { return ShowLineNumbersForPane(m_activePane, show); }
    bool ShowRulerForPane(int pane, bool show, bool fixedFirstMarker);
    bool ShowRuler(bool show, bool fixedFirstMarker) { return ShowRulerForPane(m_activePane, show, fixedFirstMarker); }
    bool ShowColumnMarkersForPane(int pane, bool show);
    bool ShowColumnMarkers(bool show) { return ShowColumnMarkersForPane(m_activePane, show); }
    bool SetFixedMarkerStripForPane(int pane, bool fixed);
    bool SetFixedMarkerStrip(bool fixed) { return SetFixedMarkerStripForPane(m_activePane, fixed); }
    bool SetBookmarkMarginOptions(bool showMargin, bool wide, bool narrow);
    int64_t SetShowWhitespaceForPane(int pane, bool spacesTabs, bool lineEndings, bool pageBreaks);
    int64_t SetShowWhitespace(bool spacesTabs, bool lineEndings, bool pageBreaks)
    {
        return SetShowWhitespaceForPane(m_activePane, spacesTabs, lineEndings, pageBreaks);
    }
    // kind: 0 CR LF, 1 LF, 2 CR.
    bool SetLineTerminatorForPane(int pane, int kind);
    bool SetLineTerminator(int kind) { return SetLineTerminatorForPane(m_activePane, kind); }
    bool SetInsertModeForPane(int pane, bool insert);
    bool SetInsertMode(bool insert) { return SetInsertModeForPane(m_activePane, insert); }
    bool IsInsertMode() const;
    bool HasKeptSelection() const;
    bool ReleaseKeptSelection();
    bool DropKeptSelection();
    int64_t GetSelectionLineSpan();
    int64_t GetFirstVisibleIndexForPane(int pane);
    int64_t GetFirstVisibleIndex() { return GetFirstVisibleIndexForPane(m_activePane); }
    int64_t GetLastVisibleIndexForPane(int pane);
    int64_t GetLastVisibleIndex() { return GetLastVisibleIndexForPane(m_activePane); }
    bool ScrollToIndexForPane(int pane, int64_t index);
    bool ScrollToIndex(int64_t index) { return ScrollToIndexForPane(m_activePane, index); }
    bool GetVisibleLineInfoForPane(int pane, int64_t index, int64_t& firstShown, int64_t& lineCount);
    bool GetVisibleLineInfo(int64_t index, int64_t& firstShown, int64_t& lineCount)
    {
        return GetVisibleLineInfoForPane(m_activePane, index, firstShown, lineCount);
    }
    bool GetScrollRoomForPane(int pane, bool below, int64_t& rows);
    bool GetScrollRoom(bool below, int64_t& rows) { return GetScrollRoomForPane(m_activePane, below, rows); }
    int64_t GetPageTargetForPane(int pane, bool page, bool down, int64_t& index);
    int64_t GetPageTarget(bool page, bool down, int64_t& index)
    {
        return GetPageTargetForPane(m_activePane, page, down, index);
    }
    bool GetPageStartIndexForPane(int pane, bool down, int64_t& index);
    bool GetPageStartIndex(bool down, int64_t& index) { return GetPageStartIndexForPane(m_activePane, down, index); }
    int64_t SetSelectExtend(bool on);
    int64_t GetSelectExtend() const;
    int64_t SetSelectModeHold(bool on);
    int64_t GetSelectModeHold() const;
    bool SetSegmentInfoForPane(int pane, int64_t firstLine, bool atFileStart, bool atFileEnd);
    bool SetSegmentInfo(int64_t firstLine, bool atFileStart, bool atFileEnd)
    {
        return SetSegmentInfoForPane(m_activePane, firstLine, atFileStart, atFileEnd);
    }
    bool ApplyWordWrapToCtrlForPane(int pane, bool on);
    bool ApplyWordWrapToCtrl(bool on) { return ApplyWordWrapToCtrlForPane(m_activePane, on); }
    int64_t GetWrapBreak(const wchar_t* text, int64_t count, int64_t column);
    bool SetTabStopsForPane(int pane, const std::vector<int64_t>& stops);
    bool SetTabStops(const std::vector<int64_t>& stops) { return SetTabStopsForPane(m_activePane, stops); }
    bool SetFontForPane(int pane, const wxFont& font);
    bool SetFont(const wxFont& font) { return SetFontForPane(m_activePane, font); }
    wxFont GetCurrentFont() const;
    bool IsProportionalFont() const;
    bool IsCaretOnScreenForPane(int pane) const;
    bool IsCaretOnScreen() const { return IsCaretOnScreenForPane(m_activePane); }
    int64_t GetCaretCountForPane(int pane) const;
    int64_t GetCaretCount() const { return GetCaretCountForPane(m_activePane); }
    void SuspendCaret();
    void ResumeCaret();
    bool IsCaretLineVisibleForPane(int pane) const;
    bool IsCaretLineVisible() const { return IsCaretLineVisibleForPane(m_activePane); }
    int64_t GetCtrlCaretOffset(int caret);
    bool SetCaretIndex(int64_t index);
    int64_t GetCaretIndex(int caret);
    bool HandleKeyDown(int key, bool shift, bool ctrl, int caret);
    bool ScrollLinesForPane(int pane, int lines);
    bool ScrollLines(int lines) { return ScrollLinesForPane(m_activePane, lines); }
    // Held updates: one end releases any number of begins.
    bool BeginUpdateForPane(int pane, bool hold);
    bool BeginUpdate(bool hold) { return BeginUpdateForPane(m_activePane, hold); }
    bool MarkCaretMoved();
    bool EndUpdateForPane(int pane);
    bool EndUpdate() { return EndUpdateForPane(m_activePane); }
    bool IsUpdateHeld() const;
    bool HasVirtualColumns(int caret);
    int64_t GetVirtualColumnPadding(int caret, std::vector<wchar_t>& out);
    bool IsPaneModifiedForPane(int pane) const { return IsPaneModified(pane); }
    // Active pane; with includeOther also the other pane's control.
    bool IsPaneModified(bool includeOther) const;
    void SetPaneModifiedForPane(int pane, bool modified);
    bool SetPaneModified(bool modified, bool alsoOther);
    bool IsSegmentAtFileEndForPane(int pane) const;
    bool IsSegmentAtFileEnd() const { return IsSegmentAtFileEndForPane(m_activePane); }
    int64_t MoveCaretToMarginLine(int64_t y);
    bool IsTextLoadedForPane(int pane) const;
    bool IsTextLoaded() const { return IsTextLoadedForPane(m_activePane); }
    bool SetCtrlEncodingForPane(int pane, int32_t encoding);
    bool SetCtrlEncoding(int32_t encoding) { return SetCtrlEncodingForPane(m_activePane, encoding); }
    int32_t GetCtrlEncoding() const;
    int64_t GetKeywordSpelling(int32_t language, int64_t& position, wchar_t* buffer, int64_t capacity,
                               bool onlyWhenDiffering);
    int64_t ShowCompletionList(const wxArrayString& words, const wxString& prefix);
    bool IsCompletionListShown() const;
    int64_t UpdateCompletionList(const wxString& prefix);
    int64_t FinishCtrlInput();
    int64_t GetHorizontalScrollOffset() const;
    void SetHorizontalScroll(int64_t position);
    bool ReleaseMouse();
    bool IsDragTextPending() const;
    bool IsMouseSelecting() const;
    bool HitTestLastPoint(wxPoint& point, int64_t& index);
    bool MoveCaretToPoint(const wxPoint& point, bool extend);
    bool GetParagraphRange(int64_t& start, int64_t& end);
    struct ReformatOptions {
        uint8_t hangingIndentOn = 0;
        uint8_t useSpecifiedMargin = 0;
        int32_t alignment = 0;
        int32_t hangingIndent = 4;
        int32_t leftMargin = 4;
        int32_t rightMargin = 80;
    };
    void GetReformatOptions(ReformatOptions& options) const;
    int64_t GetLineCount();
    bool IsDocumentMapShown() const;
    void ShowDocumentMap(bool show);
    void ClearStyleRuns();
    bool IsTemplateActive() const;
    int64_t GetTemplateRangeStart() const;
    bool IsSelectionInTemplateRange();
    bool HasQuickFindBar() const;
    void OpenQuickFindPanel();
    bool IsQuickFindFocused() const;
    wxWindow* GetQuickFindText() const;

    // Pane state accessors: read the view's record of a pane. A caret number
    // of 0 or less, past the caret list or not in it stands for the main
    // caret.
    int64_t GetSelectionStartForPane(int pane, int caret) const;
    int64_t GetSelectionStart(int caret) const { return GetSelectionStartForPane(m_activePane, caret); }
    int64_t GetSelectionEndForPane(int pane, int caret) const;
    int64_t GetSelectionEnd(int caret) const { return GetSelectionEndForPane(m_activePane, caret); }
    int64_t GetAnchorForPane(int pane, int caret) const;
    int64_t GetAnchor(int caret) const { return GetAnchorForPane(m_activePane, caret); }
    int64_t GetCaretPositionForPane(int pane, int caret) const;
    int64_t GetCaretPosition(int caret = 0) const { return GetCaretPositionForPane(m_activePane, caret); }
    void GetSelection(int64_t& start, int64_t& end) const;
    bool IsForwardSelectionForPane(int pane, int caret) const;
    bool IsForwardSelection(int caret) const { return IsForwardSelectionForPane(m_activePane, caret); }
    bool HasSelectionForPane(int pane, int caret = 0) const;
    bool HasSelection(int caret = 0) const { return HasSelectionForPane(m_activePane, caret); }
    bool HasAnySelectionForPane(int pane);
    bool HasAnySelection() { return HasAnySelectionForPane(m_activePane); }
    int64_t GetCtrlCaretIndicesForPane(int pane, int64_t& start, int64_t& end, int caret, bool whole,
                                       bool flag) const;
    int64_t GetCtrlCaretIndices(int64_t& start, int64_t& end, int caret, bool whole, bool flag) const
    {
        return GetCtrlCaretIndicesForPane(m_activePane, start, end, caret, whole, flag);
    }
    // Moves the stored offsets above an edit at offset by change; caret is
    // the number of the caret that made it (-1: none).
    void AdjustOffsetsForEdit(int pane, int64_t offset, int64_t change, int caret);
    void AdjustOffsetsForEditActive(int64_t offset, int64_t change, int caret)
    {
        AdjustOffsetsForEdit(m_activePane, offset, change, caret);
    }
    bool IsColumnModeForPane(int pane) const { return m_panes[pane & 1].columnMode != 0; }
    bool IsColumnMode() const { return IsColumnModeForPane(m_activePane); }
    uint8_t GetColumnModeStateForPane(int pane) const { return m_panes[pane & 1].columnModeState; }
    uint8_t GetColumnModeState() const { return GetColumnModeStateForPane(m_activePane); }
    bool GetHexFlagAForPane(int pane) const { return m_panes[pane & 1].hexFlags[0] != 0; }
    bool GetHexFlagBForPane(int pane) const { return m_panes[pane & 1].hexFlags[1] != 0; }
    bool GetHexFlagA() const { return GetHexFlagAForPane(m_activePane); }
    bool GetHexFlagB() const { return GetHexFlagBForPane(m_activePane); }
    int64_t GetColumnSelectionStartForPane(int pane) const { return m_panes[pane & 1].columnSelStart; }
    int64_t GetColumnSelectionStart() const { return GetColumnSelectionStartForPane(m_activePane); }
    int64_t GetColumnSelectionEndForPane(int pane) const { return m_panes[pane & 1].columnSelEnd; }
    int64_t GetColumnSelectionEnd() const { return GetColumnSelectionEndForPane(m_activePane); }
    int64_t GetSegmentStartForPane(int pane) const { return m_panes[pane & 1].segmentStart; }
    int64_t GetSegmentStart() const { return GetSegmentStartForPane(m_activePane); }
    int64_t GetSegmentEndForPane(int pane) const { return m_panes[pane & 1].segmentEnd; }
    int64_t GetSegmentEnd() const { return GetSegmentEndForPane(m_activePane); }
    bool IsHexModeForPane(int pane) const { return m_panes[pane & 1].hexMode != 0; }
    bool IsHexMode() const { return IsHexModeForPane(m_activePane); }
    bool IsWordWrapForPane(int pane) const { return m_panes[pane & 1].wordWrap != 0; }
    bool IsWordWrap() const { return IsWordWrapForPane(m_activePane); }
    int64_t GetCurrentColumnNumberForPane(int pane) const { return m_panes[pane & 1].currentColumn; }
    int64_t GetCurrentColumnNumber() const { return GetCurrentColumnNumberForPane(m_activePane); }
    int64_t GetCurrentLineNumberForPane(int pane) const { return m_panes[pane & 1].currentLine; }
    int64_t GetCurrentLineNumber() const { return GetCurrentLineNumberForPane(m_activePane); }
    int64_t GetCaretPositionRaw(int pane) const { return m_panes[pane & 1].caretPos; }
    wxString GetPaneText() const { return GetActivePaneData().paneText; }
    // The active pane's caret status text, as the main frame's status bar shows it.
    wxString GetPositionText() const { return GetPaneText(); }
    void SetUpdateHeldForPane(int pane) { m_panes[pane & 1].updateHeld = 1; }
    void SetUpdateHeld() { SetUpdateHeldForPane(m_activePane); }
    void ClearUpdateHeldForPane(int pane) { m_panes[pane & 1].updateHeld = 0; }
    void ClearUpdateHeld() { ClearUpdateHeldForPane(m_activePane); }
    bool IsUpdateHeldInViewForPane(int pane) const { return m_panes[pane & 1].updateHeld != 0; }
    bool IsUpdateHeldInView() const { return IsUpdateHeldInViewForPane(m_activePane); }
    bool HasDocumentChangeList(int pane) const;
    int32_t GetViewCaretCount() const { return GetActivePaneData().caretCount; }
    bool IsIncrementalSearchActive() const { return m_incSearchActive != 0; }
    void SetXmlManagerShown(bool shown) { m_xmlManagerShown = shown ? 1 : 0; }
    bool IsXmlManagerShown() const { return m_xmlManagerShown != 0; }
    void SetJsonManagerShown(bool shown) { m_jsonManagerShown = shown ? 1 : 0; }
    bool IsJsonManagerShown() const { return m_jsonManagerShown != 0; }
    int64_t GetIndentSpaces() const { return m_indentSpaces; }
    bool GetUseSpaces() const { return m_useSpaces != 0; }
    int GetPreviewMode() const { return m_previewMode; }
    // Edit notification, after every replacement of text in a pane.
    bool NotifyTextChangedForPane(int pane, bool notifyFrame, int64_t offset, int64_t change, int caret);
    bool NotifyPaneTextChanged(int pane, bool notifyFrame, int64_t offset, int64_t change, int caret);
    bool NotifyTextChanged(int64_t offset, int64_t change, int caret);
    bool IsAtEndOfFile();
    wxArrayString GetCaretCharInfo() const;
    // The control's commit check: a template inserted tentatively is taken
    // back (TakeBackTentativeTemplate); true then.
    bool CommitControlEdit();

    // -- caret status and position labels (zvViewStatus.cpp) --
    // Takes the caret's selection from the control into the pane's record,
    // rebuilds the status text and the virtual scroll bar; nothing while the
    // pane's updates are held. Always true.
    bool UpdateCaretStatusForPane(int pane, int caret = 0);
    bool UpdateCaretStatus(int caret = 0) { return UpdateCaretStatusForPane(m_activePane, caret); }
    // Line, column and "Ln N, Col M" (hex: "Pos: ffH, 255") of the pane's
    // main caret; the language at the caret; then the main frame's panels
    // and status bar follow.
    bool UpdateCaretStatusTextForPane(int pane);
    bool UpdateCaretStatusText() { return UpdateCaretStatusTextForPane(m_activePane); }
    // label, ", " when it is not empty, "Ln " and line + 1 in six places.
    static wxString FormatLinePosition(const wxString& label, int64_t line);
    // A bookmark's name and line (index < 0 or no bookmarks: the given
    // line), with "Bookmark Columns" the columns of the line's bookmarks.
    wxString GetBookmarkLabel(int index, int64_t line);

    // -- pane activation and resizing (zvViewChildFrame.cpp) --
    // The pane whose control is the window becomes active (with focus: it
    // also takes the keyboard focus); false when the window is no pane's
    // control or its pane is active already.
    bool ActivatePaneOfWindow(wxWindow* window, bool focus);

    // -- found ranges, current match and bookmark store (zvViewFound.cpp) --
    // After an edit of change bytes at offset: ranges that start after it
    // move, ranges that hold it go, earlier ones stay. True.
    bool AdjustFoundRangesForEdit(int pane, int64_t offset, int64_t change);
    bool AdjustFoundRanges(int64_t offset, int64_t change)
    {
        return AdjustFoundRangesForEdit(m_activePane, offset, change);
    }
    // The document's file search reports a match through the Findable side.
    bool AddFound(int64_t start, int64_t end);
    // Hands the found ranges of the loaded text and the current match to the
    // pane's control; showsFound after the call.
    bool ShowFoundHighlightsForPane(int pane, bool refresh);
    bool ShowFoundHighlights(bool refresh) { return ShowFoundHighlightsForPane(m_activePane, refresh); }
    // Drops the current match and (unless highlights persist and nothing
    // was matched) the found ranges; true when the control's state was cleared.
    bool UpdateFoundHighlightsForPane(int pane, bool force);
    bool UpdateFoundHighlights(bool force) { return UpdateFoundHighlightsForPane(m_activePane, force); }
    bool ClearFoundHighlights();
    // The match the find engine selected; false for an empty one.
    bool SetFoundMatch(int64_t start, int64_t end, int64_t info0, int64_t info1);
    bool TakeFoundDirty();
    bool HasFoundHighlights() const { return GetActivePaneData().showsFound != 0; }
    // Marks a line in the active pane, or in every pane with shared bookmarks.
    bool SetLineMark(int64_t line, bool on);
    // Marks the bookmarks of the loaded lines again (nothing for an empty list).
    bool RestoreBookmarkMarksForPane(int pane, bool refresh);
    bool RestoreBookmarkMarks(bool refresh) { return RestoreBookmarkMarksForPane(m_activePane, refresh); }
    // The pane record whose bookmarks serve a pane: its own with
    // independent bookmarks, else pane 0's.
    viewData& GetBookmarkStoreForPane(int pane);
    viewData& GetBookmarkStore() { return GetBookmarkStoreForPane(m_activePane); }
    std::vector<Bookmark> GetBookmarksForPane(int pane) const { return m_panes[pane & 1].bookmarks; }
    std::vector<Bookmark> GetActiveBookmarks() const { return GetActivePaneData().bookmarks; }
    void SetBookmarksForPane(int pane, const std::vector<Bookmark>& bookmarks);
    // Name of bookmark n of the active pane's store; false (empty) when none.
    bool GetBookmarkName(int64_t n, wxString& name);
    // Whether an edit must shift line-bound data: hidden lines, a language,
    // the function list shown, or bookmarks.
    bool HasLineBoundDataForPane(int pane);
    bool HasLineBoundData() { return HasLineBoundDataForPane(m_activePane); }
    // -- text routines of the view (zvViewText.cpp) --
    // Moves offset to the first character of the next paragraph (after an
    // empty line); false, unchanged, when there is none.
    bool FindNextParagraph(int64_t& offset);
    // A pasted block re-indented line by line by the language's indent
    // strings, from the indentation 0.
    wxString ReindentText(const wxString& text);
    // The active control's indent-marker scan of one line (lines of more
    // than 19,999 characters are not scanned); the OfText form sets opens
    // only when allowed and closes only for caret -1 or the scan's depth.
    void ScanIndentMarkersForLine(const wchar_t* text, int64_t length, bool& opens, bool& closes);
    void ScanIndentMarkersOfText(const wchar_t* text, int64_t length, bool& opens, bool& closes, bool allowOpen,
                                 int caret);
    // Words, lines, characters and non-white characters of [start, end),
    // into the selection's or the document's fields of counts.
    bool CountWordsInRange(int64_t start, int64_t end, bool forSelection, struct WordCounts& counts);
    // fields
    // Edits seen by the edit notification, standing in for the document's
    // undo change counter in the end-of-file test.
    int32_t m_editNotifyCount = 0;
    // ==== END V1b ====
    // ==== SECTION V2: range replacement and edits' bookkeeping (zvViewReplace.cpp, zvViewLines.cpp) ====
    // -- range replacement (zvViewReplace.cpp) --
    // The one road of the view's own edits: the change is recorded in the
    // document's undo history, then made in the pane's loaded text when the
    // range lies in it and the text stays within twice the edit window, else
    // through the working file; the document's other panes follow. from and
    // to -1: the selection of the caret. 0 on a read-only document or when
    // the change could not be made (no undo record of it stays behind);
    // non-zero when it was made.
    int64_t ReplaceTextForPane(int pane, const wchar_t* text, int64_t length, uint8_t undoFlagA,
                               bool convertTerminators, uint8_t undoFlagB, int64_t from, int64_t to, bool group,
                               int caret, bool ctrlFlag);
    int64_t ReplaceText(const wchar_t* text, int64_t length, uint8_t undoFlagA, bool convertTerminators,
                        uint8_t undoFlagB, int64_t from, int64_t to, bool group, int caret, bool ctrlFlag)
    {
        return ReplaceTextForPane(m_activePane, text, length, undoFlagA, convertTerminators, undoFlagB, from, to,
                                  group, caret, ctrlFlag);
    }
    // Replaces the active pane's main selection (or inserts at its caret).
    bool InsertTextAtSelection(const wxString& text);
    // Streams [start, end) of the document through a conversion in one pass
    // and one undo batch (zvTextRewrite.h): every pane's pending edits go to
    // the file first; afterwards the line index, this pane (keeping its
    // first visible line) and every other pane of the document follow, and
    // the document is marked modified. Caret and selection are the caller's
    // (result.mappedOffset follows options.follow). False when it failed or
    // changed nothing usable; result.error and result.fileTouched say what
    // to report.
    bool RewriteRangeForPane(int pane, int64_t start, int64_t end, zvTextConversion& conversion,
                             const zvRewriteOptions& options, zvRewriteResult& result);
    bool RewriteRange(int64_t start, int64_t end, zvTextConversion& conversion, const zvRewriteOptions& options,
                      zvRewriteResult& result)
    {
        return RewriteRangeForPane(m_activePane, start, end, conversion, options, result);
    }

    // -- offsets, bookmarks and the line index after edits (zvViewLines.cpp) --
    // The document offset just after length characters of text written at
    // start in the document's encoding; -1 on a negative length or when the
    // text cannot be encoded.
    int64_t OffsetAfterText(int64_t start, int64_t length, const wchar_t* text) const;
    int64_t OffsetAfterText(int64_t start, const wchar_t* text, int64_t length) const
    {
        return OffsetAfterText(start, length, text);
    }
    // Bookmarks after lines were removed (delta < 0: the |delta| lines after
    // line) or inserted at line; the pane's own list with independent
    // bookmarks, else the shared list of pane 0.
    void ShiftBookmarksForPane(int pane, int64_t line, bool atLineStart, int64_t delta);
    void ShiftBookmarksForPane(int pane, int64_t line, int64_t delta)
    {
        ShiftBookmarksForPane(pane, line, false, delta);
    }
    // Repaints the loaded lines, refreshes folding, shifts the bookmarks
    // (unless skipped) and marks those of the loaded lines; true when one was
    // marked.
    bool RefreshAfterEditForPane(int pane, int64_t line, bool atLineStart, int64_t delta, bool skipBookmarks);
    // The same; false at once for a delta of 0.
    bool RefreshAfterLineChange(int pane, int64_t line, bool atLineStart, int64_t delta, bool skipBookmarks);
    // The document's line index after [start, end) of the working file was
    // rewritten (end: the range's end after the write) with these bytes (a
    // hex pane) or a pane's characters. A full index is patched in place;
    // a sampled one is brought up to date from start. False when a needed
    // rebuild failed.
    bool UpdateLineIndexAfterWrite(const uint8_t* bytes, int64_t count, int64_t start, int64_t end);
    bool UpdateLineIndexFromPaneText(int pane, const wchar_t* text, int64_t count, int64_t start, int64_t end);
    // The same after the pane's whole loaded text was written over its
    // segment (the segment fields already updated).
    bool UpdateLineIndexFromPaneText(int pane);
    // Line-bound state (hidden lines, folds, bookmarks, the function list)
    // for [from, to) being replaced by text; inserted minus removed lines.
    int64_t AdjustLinesForEdit(int pane, int64_t from, int64_t to, const wchar_t* text, int64_t length);
    int64_t UpdateLinesForReplace(int64_t from, int64_t to, const wchar_t* text, int64_t length)
    {
        return AdjustLinesForEdit(m_activePane, from, to, text, length);
    }
    // Carets, selections and found ranges at or behind from move by delta
    // (never before from); used for a pane that received another pane's edit.
    void MoveMarksForPane(int pane, int64_t from, int64_t delta);
    // ==== END V2 ====
    // ==== SECTION V3: scrolling, placement, go to line, pane set-up, line numbers (zvViewScroll.cpp, zvViewSetup.cpp, zvViewLineNumbers.cpp) ====
    // -- scrolling, caret placement and go to line (zvViewScroll.cpp) --
    // Placements: 0 top, 1 centre, 2 bottom, 3/4/5 the same only when the
    // line is not visible (3 and 5 with `extra` lines of margin), 6 load the
    // segment only, above 6 top with the segment read from the offset on.
    // reload forces a segment read; refresh (the working file was changed
    // through the document) also drops the line index. Answers 1.
    int ScrollToPositionForPane(int pane, int64_t offset, int placement, int reload = 0, int refresh = 0,
                                int extra = 0);
    int ScrollToPosition(int64_t offset, int placement, int reload = 0, int refresh = 0, int extra = 0)
    {
        return ScrollToPositionForPane(m_activePane, offset, placement, reload, refresh, extra);
    }
    int LineToTopOfWindow();
    int LineToCenterOfWindow();
    int LineToBottomOfWindow();
    int64_t ShowCaret();
    int64_t ShowSelectionStart();
    int EnsurePageLoadedForPane(int pane);
    int EnsurePageLoaded() { return EnsurePageLoadedForPane(m_activePane); }
    // kind: a zvTextCtrl::ScrollKind (top, bottom, line and page up/down) or
    // -2 with a signed line count.
    int ScrollByLinesForPane(int pane, int kind, int64_t count);
    int ScrollByLines(int kind, int64_t count) { return ScrollByLinesForPane(m_activePane, kind, count); }
    void OnScrollForPane(int pane, wxScrollWinEvent& event);
    void OnScroll(wxScrollWinEvent& event) { OnScrollForPane(m_activePane, event); }
    void OnScrollEvent(wxScrollWinEvent& event);
    void OnPaneScrollWin(wxScrollWinEvent& event);
    void OnScrollAllPanes(wxScrollWinEvent& event);
    // line counts from 0; count > 0 moves that many characters (or columns)
    // into the line, stopping at its end; a line past the last goes to the
    // document end.
    void GotoLineForPane(int pane, int64_t line, int64_t count = 0, bool inColumns = false, bool extend = false,
                         bool makeVisible = true);
    void GotoLine(int64_t line, int64_t count = 0, bool inColumns = false, bool extend = false,
                  bool makeVisible = true)
    {
        GotoLineForPane(m_activePane, line, count, inColumns, extend, makeVisible);
    }
    // Rows of the pane's window (with the document map when asked and shown).
    int64_t GetPageRowsForPane(int pane, bool withMap);
    // Window row of the line of a character index (negative above the top).
    int64_t GetWindowRowForPane(int pane, int64_t index);
    // Loaded visual lines beyond the window: above the top row, or below
    // the bottom row (page: counted from the far edge of the window).
    int64_t GetLinesBeyondWindowForPane(int pane, bool downwards, bool page);
    // Character index of the offset in the loaded text when it holds it, or
    // the nearest index (the segment's first line) otherwise.
    int64_t ColumnToOffsetForPane(int pane, int64_t lineOffset, int64_t count, bool inColumns);

    // -- pane set-up, display settings and word wrap (zvViewSetup.cpp) --
    // A pane as the document window remembers it when it splits.
    struct PaneState {
        bool hexMode = false;
        int32_t viewKind = 0;  // 2: with the live preview beside it
        int64_t hexOffset = 0;
        int64_t column = 1;  // from 1
        int64_t line = 1;    // from 1
        bool columnMode = false;
        bool wordWrap = false;
    };
    // A new pane's control in parent (null when a split exists already).
    zvTextCtrl* CreatePaneControl(wxWindow* parent, const wxString& name, const wxSize& size, int splitKind);
    void SetUpNewPane(int pane);
    void ApplyDisplaySettingsForPane(int pane, bool reload);
    void ApplyDisplaySettingsToPanes(bool reload = false);
    void ApplyAllDisplaySettings() { ApplyDisplaySettingsToPanes(true); }
    void SetWordWrapForPane(int pane, bool on);
    void SetWordWrap(bool on) { SetWordWrapForPane(m_activePane, on); }
    // Per-file-type display settings ("File Types" records). The record's
    // values made safe to use: at most 12 tab stops in 1..kMaxTabStop (8
    // when none is usable), sizes and columns within bounds, font family and
    // weight known to the toolkit.
    struct FileTypeDisplay {
        std::vector<int64_t> tabStops;
        bool useSpaces = false;
        int64_t indentSpaces = 2;
        int64_t indentWidth = 2;
        int pointSize = 12;
        int family = 76;   // a wxFontFamily
        int weight = 400;  // a numeric font weight
        wxString face;
        wxString hexFont;     // native font descriptions, empty: none
        wxString columnFont;
        bool wordWrap = false;
        int32_t wrapMode = 0;
        int64_t wrapColumnSetting = 80;
    };
    static constexpr int64_t kMaxTabStop = 1000;
    static constexpr int64_t kMaxTabStops = 12;
    // Items split at ",", each a C-notation integer (decimal, 0x hex,
    // leading-0 octal); items that are no number or not positive are
    // skipped, large ones clamped; 8 alone when nothing is left.
    static std::vector<int64_t> ParseTabStops(const wxString& text);
    static FileTypeDisplay ReadFileTypeDisplay(const struct FileTypeSettings& record);
    void ApplyFileTypeSettingsForPane(int pane, size_t index);
    void ApplyFileTypeSettings(size_t index) { ApplyFileTypeSettingsForPane(m_activePane, index); }
    // The record whose extension list holds the file name's extension
    // ("Default" for none); nothing when no record matches.
    void ApplyFileTypeForFileForPane(int pane, const wxString& fileName);
    void ApplyFileTypeForFile(const wxString& fileName) { ApplyFileTypeForFileForPane(m_activePane, fileName); }
    bool RestorePaneState(const PaneState& state, const std::vector<Bookmark>& bookmarks);
    int64_t InitSecondPane();
    bool SetSelectionInLoadedText(int64_t from, int64_t to, bool force);
    bool TryBefore(wxEvent& event) override;
    void OnClosingDocument() override {}
#if wxUSE_PRINTING_ARCHITECTURE
    // Printing goes through the program's own printing.
    wxPrintout* OnCreatePrintout() override { return nullptr; }
#endif

    // -- line numbers and offsets beyond the loaded text (zvViewLineNumbers.cpp) --
    // Lines count from 0 at the text start (after the byte-order mark).
    int64_t GetLineFromOffsetForPane(int pane, int64_t offset, bool exact = false);
    int64_t GetLineFromOffset(int64_t offset, bool exact = false)
    {
        return GetLineFromOffsetForPane(m_activePane, offset, exact);
    }
    int64_t LinesBetweenForPane(int pane, int64_t a, int64_t b);
    int64_t LineSpanForPane(int pane, int64_t a, int64_t b) { return a == b ? 0 : LinesBetweenForPane(pane, a, b); }
    int64_t LineSpan(int64_t a, int64_t b) { return LineSpanForPane(m_activePane, a, b); }
    int64_t GetLastLineNumber();
    int64_t GetLineStartForOffsetForPane(int pane, int64_t offset);
    int64_t GetLineStartForOffset(int64_t offset) { return GetLineStartForOffsetForPane(m_activePane, offset); }
    bool IsLineStart(int64_t offset);
    bool IsAtLineTerminator(int64_t offset);
    bool IsAtLineEnd(int64_t offset) { return IsAtLineTerminator(offset); }
    // -1 when there is no such line.
    int64_t GetLineOffsetForPane(int pane, int64_t line);
    int64_t GetLineOffset(int64_t line) { return GetLineOffsetForPane(m_activePane, line); }
    void MakeLCIEditRecord(struct LCIEditRecord& record, int64_t start, int64_t end);
    // bytes: the inserted text in the document's encoding (count bytes).
    int64_t ShiftLineDataForPane(int pane, int64_t start, int64_t end, const char* bytes, int64_t count);
    int64_t ShiftLineData(int64_t start, int64_t end, const char* bytes, int64_t count)
    {
        return ShiftLineDataForPane(m_activePane, start, end, bytes, count);
    }
    bool AdjustSegmentLengthForPane(int pane, int64_t target);
    bool AdjustSegmentLength(int64_t target) { return AdjustSegmentLengthForPane(m_activePane, target); }
    wxString GetLinePreviewForPane(int pane, int64_t line, int64_t column);
    // Searches the working file for the document's line-end character:
    // forwards from `from` for the n-th one, backwards from `from` for the
    // nearest one before it; the offset of its first byte, or -1.
    int64_t FindLineEndForward(int64_t from, int64_t n);
    int64_t FindLineEndBackward(int64_t from);
    // Line ends in [a, b) of the working file.
    int64_t CountLineEndsBetween(int64_t a, int64_t b);
    // ==== END V3 ====
    // ==== SECTION V4: typing, insertion at carets, the pane's caret list (zvViewType.cpp, zvViewCarets.cpp) ====
    // -- typing and insertion at carets (zvViewType.cpp) --
    void OnPaneKeyDown(wxKeyEvent& event);
    void OnPaneChar(wxKeyEvent& event);
    // Result of typing c at a caret; 0 when refused.
    int TypeCharWithTags(uint32_t c, bool shift, bool several, int caret);
    // 1 when typed, 0 when refused.
    int TypeCharForPane(int pane, uint32_t c, bool correction, bool grouping, bool several, int caret);
    int TypeChar(uint32_t c, bool correction, bool grouping, bool several, int caret)
    {
        return TypeCharForPane(m_activePane, c, correction, grouping, several, caret);
    }
    int BeginEdit(bool scroll, bool runCorrection, bool closeGroups);
    // 0 when refused.
    int InsertText(const wchar_t* text, int64_t length);
    // Writes the text (or its pieces, one a caret) at every caret through the
    // working file in one splice; -1 always.
    int InsertTextAtCarets(const wchar_t* text, int64_t length, bool convert, bool split);
    void OnTemplateFieldTyped(int64_t offset, int64_t lengthDifference);
    // Types c once at every caret of the active pane (one undo step for
    // several carets); the result of the last caret's typing.
    int TypeAtCarets(uint32_t c, bool shift);
    // The word characters just before the caret (the smart-template word).
    wxString WordBeforeCaret(int pane, int caret);
    // The typed-over and virtual-space text a caret's typing replaces its
    // selection with (spaces up to the caret's column, then c).
    static std::vector<wchar_t> VirtualSpaceText(int64_t spaces, uint32_t c);
    // Splits text into n pieces, each ended by the terminator; false when it
    // is not exactly n non-empty terminated pieces.
    static bool SplitIntoCaretPieces(const wchar_t* text, int64_t length, const std::vector<wchar_t>& terminator,
                                     size_t n, std::vector<std::vector<wchar_t>>& pieces);
    // -- least bodies of operations of other parts of the view that typing
    // calls (key dispatch, templates, keyword case, completion, hex typing,
    // macros, spelling); each does nothing or answers "not handled" --
    int EndEdit(int caret);  // after a command (zvViewMove.cpp): status, primary selection, highlights
    bool WithdrawDeferredTemplate();
    bool IsFieldModeActive() const;
    bool IsSelectionInField() const;
    bool FilterFieldKey(wxKeyEvent& event);
    void CommitOrStopSuggestion();
    void CommitComposition();  // zvViewTypingAids.cpp
    bool DoKeyAction(int key, int modifiers);  // zvViewKeys.cpp; modifiers: Control 1, Shift 2, Alt 4
    // -1: not for the aid (typing goes on); else fully handled (1 done, 0 refused).
    int TypeSmartKey(uint32_t c, bool several, int caret);
    bool CorrectKeywordCase(uint32_t c, int64_t offset, bool leaveGroupOpen, int caret);
    void ShowAutoComplete();
    int TypeHexChar(uint32_t c, int caret);
    void CheckSpellingAtCaret(int caret);
    void RecordMacroStep(int id, int64_t p1, int64_t p2, int64_t p3, bool flag, const wxString& text = wxString());
    wxString TakeQuickFindText();
    // -- selection and caret list (zvViewCarets.cpp) --
    void SetSelectionForPane(int pane, int64_t from, int64_t to, bool caretAtEnd = true, bool noScroll = true,
                             bool fromFind = false, bool useColumns = false, bool clampToTextStart = false);
    void SetSelection(int64_t from, int64_t to, bool caretAtEnd, bool noScroll, bool fromFind, bool useColumns,
                      bool clampToTextStart)
    {
        SetSelectionForPane(m_activePane, from, to, caretAtEnd, noScroll, fromFind, useColumns, clampToTextStart);
    }
    bool JumpToTopOfWindow();
    bool JumpToBottomOfWindow();
    bool ApplySelectionToCtrlForPane(int pane, bool noScroll, bool takeColumnsFromCtrl, int caret);
    bool ApplySelectionToCtrl(bool noScroll, bool takeColumnsFromCtrl, int caret)
    {
        return ApplySelectionToCtrlForPane(m_activePane, noScroll, takeColumnsFromCtrl, caret);
    }
    void SetSelectionByIndexForPane(int pane, int64_t fromIndex, int64_t toIndex, bool caretAtEnd, int caret);
    void SetSelectionByIndex(int64_t fromIndex, int64_t toIndex, bool caretAtEnd, int caret)
    {
        SetSelectionByIndexForPane(m_activePane, fromIndex, toIndex, caretAtEnd, caret);
    }
    bool SetSelectionRange(int64_t fromIndex, int64_t toIndex, bool noScroll, bool caretAtEnd, int caret);
    bool SyncCaretListForPane(int pane);
    bool SyncCaretList() { return SyncCaretListForPane(m_activePane); }
    bool RemoveCaretsForPane(int pane, int caret);
    bool RemoveCaret(int caret) { return RemoveCaretsForPane(m_activePane, caret); }
    bool RemoveExtraCaretsForPane(int pane) { return RemoveCaretsForPane(pane, -1); }
    bool RemoveExtraCarets() { return RemoveCaretsForPane(m_activePane, -1); }
    bool ReleaseMultiCaret();
    bool MergeCaretsAfterClick(bool afterClick);
    bool MergeOverlappingCarets();
    bool RestoreCaretsToCtrlForPane(int pane);
    bool RestoreCaretsToCtrl() { return RestoreCaretsToCtrlForPane(m_activePane); }
    bool ReplaceLoadedTextForPane(int pane, const wchar_t* chars, int64_t count, int64_t showOffset);
    bool ReplaceLoadedText(const wchar_t* chars, int64_t count, int64_t showOffset)
    {
        return ReplaceLoadedTextForPane(m_activePane, chars, count, showOffset);
    }
    // The first offset of text (after a byte-order mark).
    int64_t GetFirstTextOffset() const;
    // fields
    int64_t m_pendingCorrectionOffset = -1;  // keyword case correction still due there, -1 none
    uint8_t m_composing = 0;                 // an input-method composition runs
    std::vector<int64_t> m_typingOffsets;    // per caret, while typing at several carets
    // ==== END V4 ====
    // ==== SECTION V5: line painting (zvMLCtrl*.cpp) ====
    // ==== END V5 ====
    // ==== SECTION V6: command table, view events and pane event wiring (zvViewCommands.cpp, zvViewEvents.cpp) ====
    // -- the command table (zvViewCommands.cpp) --
    // Guards a command handler applies before its operation, in this order.
    enum CommandGuard : unsigned {
        kGuardPending = 1,   // C: a deferred template is withdrawn, active fields refuse
        kGuardFocus = 2,     // F: only with the focus in a pane, its map or a toolbar
        kGuardReadOnly = 4,  // R: refused on a read-only document
        kGuardHex = 8,       // H: refused in hex mode
        kGuardRefocus = 16,  // K: the active pane takes the focus afterwards
    };
    // True when the operation may run. A focus refusal skips the event on;
    // read-only and hex refusals refocus (with K) before answering false.
    bool PassCommandGuards(wxCommandEvent& event, unsigned guards);
    // The active pane's control takes the keyboard focus.
    void RefocusActivePane();
    // Windows whose focus lets the focus-guarded commands run: a pane
    // control, a document map, or a toolbar whose button was pressed.
    static bool IsCommandFocusWindow(const wxWindow* window);
    // Shift as the keyboard holds it now (the key rows read it live).
    static bool IsShiftKeyDown();
    // The rows that only guard, record and call one operation.
    void OnViewCommand(wxCommandEvent& event);
    // The six cursor and page key rows and the Backspace and Delete rows.
    void OnKeyCommand(wxCommandEvent& event);
    void OnHideLinesCommand(wxCommandEvent& event);
    void OnReformatCommand(wxCommandEvent& event);
    void OnReadOnlyCommand(wxCommandEvent& event);
    // Rows whose handler belongs to the operation's own unit.
    void OnRenameFile(wxCommandEvent& event);
    void OnSetSelection(wxCommandEvent& event);
    void OnAddIndents(wxCommandEvent& event);
    void OnRemoveIndents(wxCommandEvent& event);
    void OnHexEdit(wxCommandEvent& event);
    void OnHexInsert(wxCommandEvent& event);
    void OnHexCopy(wxCommandEvent& event);
    void OnColumnMode(wxCommandEvent& event);
    void OnColumnInsert(wxCommandEvent& event);
    void OnColumnDelete(wxCommandEvent& event);
    void OnColumnCut(wxCommandEvent& event);
    void OnColumnNumber(wxCommandEvent& event);
    void OnSumColumns(wxCommandEvent& event);
    void OnConvertToFixedColumn(wxCommandEvent& event);
    void OnConvertFromFixedColumn(wxCommandEvent& event);
    void OnColumnRightJustify(wxCommandEvent& event);
    void OnColumnCenterJustify(wxCommandEvent& event);
    void OnColumnLeftJustify(wxCommandEvent& event);
    void OnMatchBrace(wxCommandEvent& event);
    void OnGotoBrace(wxCommandEvent& event);
    // -- brace matching through the working file (zvViewBraces.cpp) --
    // The brace at the active pane's caret: 0 none, -1 a closing brace, else
    // an opening one; index gets its character index. brace and partner
    // (128 characters each) get the pair's opening and closing strings.
    int32_t FindBraceInText(int64_t& index, wchar_t* brace, wchar_t* partner, bool gotoFlag);
    // One line through the active control's matcher (strings reversed when
    // backward); depth is in/out, position gets the partner's column.
    bool MatchBraceInText(const wchar_t* text, int64_t length, int64_t& depth, int64_t& position,
                          const wchar_t* brace, const wchar_t* partner, const struct LineState& state, bool backward);
    // The offset one character after the partner's found character, scanning
    // the working file segment by segment from start; -1 when not found.
    // matchStart (optional) gets the offset where the found string begins.
    int64_t FindBraceMatchInFile(int64_t start, const wchar_t* brace, int64_t braceLength, const wchar_t* partner,
                                 int64_t partnerLength, bool backward, int64_t* matchStart = nullptr);
    // Whether the text from offset on begins inside a block comment (the
    // search back is bounded); opening and closing get the offsets, -1 none.
    bool FindBlockCommentInFile(int pane, int32_t language, int64_t offset, int64_t& opening, int64_t& closing,
                                bool* alternate = nullptr);
    // The brace string at (or next to) the active pane's caret, with its
    // partner, after the pane's edits reached the file.
    struct CaretBrace {
        int32_t direction = 0;  // -1 a closing brace (search back), 1 an opening one
        int64_t index = -1;     // character index in the loaded text
        int64_t offset = -1;    // its file offset
        wchar_t brace[128] = {};
        wchar_t partner[128] = {};
        int64_t braceLength = 0;
        int64_t partnerLength = 0;
    };
    bool FindCaretBrace(bool gotoFlag, CaretBrace& found);
    bool MatchBrace();
    bool GotoBrace(bool select);
    // The language in effect at a character index (-1: the caret); -1
    // without a control.
    int32_t GetLanguageAtForPane(int pane, int64_t index);
    int32_t GetLanguageAt(int64_t index) { return GetLanguageAtForPane(m_activePane, index); }
    void OnRevert(wxCommandEvent& event);
    void OnAddBlockComment(wxCommandEvent& event);
    void OnRemoveBlockComment(wxCommandEvent& event);
    void OnSpellCheck(wxCommandEvent& event);
    void OnWrapToReturn(wxCommandEvent& event);
    void OnAutoComplete(wxCommandEvent& event);
    void OnIncrementalSearch(wxCommandEvent& event);
    void OnWordCount(wxCommandEvent& event);
    void OnColorPicker(wxCommandEvent& event);
    void OnStyleBuilder(wxCommandEvent& event);
    void OnHtmlTidy(wxCommandEvent& event);
    void OnConvertNumber(wxCommandEvent& event);
    void OnArtisticStyle(wxCommandEvent& event);
    void OnXmlLint(wxCommandEvent& event);
    void OnInsertTextEvent(wxCommandEvent& event);
    void OnPaneLayoutChanged(wxCommandEvent& event);
    void OnGuidConstGuid(wxCommandEvent& event);
    void OnGuidDefineGuid(wxCommandEvent& event);
    void OnGuidImplementOleCreate(wxCommandEvent& event);
    void OnGuidRawValue(wxCommandEvent& event);
    void OnHtmlCommand(wxCommandEvent& event);
    void OnHtmlProtector(wxCommandEvent& event);
    void OnHtmlEntities(wxCommandEvent& event);
    void OnHtmlEncodeDecode(wxCommandEvent& event);
    void OnFindTag(wxCommandEvent& event);
    void OnBrowserMode(wxCommandEvent& event);
    void OnReformattingOptions(wxCommandEvent& event);
    void OnEncodeBase64(wxCommandEvent& event);
    void OnDecodeBase64(wxCommandEvent& event);
    // The active pane's selection replaced by its Base64 form (lines of
    // "Base64 Encode Width"), or Base64 text by the UTF-8 text it holds;
    // 1 always (zvViewBase64.cpp).
    int EncodeBase64();
    int DecodeBase64();
    void OnPrevChangedLine(wxCommandEvent& event);
    void OnNextChangedLine(wxCommandEvent& event);
    void OnDocumentMapCommand(wxCommandEvent& event);
    void OnTemplateTimer(wxTimerEvent& event);
    // -- document commands, document map and pane notifications (zvViewDocCmds.cpp) --
    // Renames the document's file within its folder, never over another
    // file; 1 on success, else 0 (nothing changed).
    static int RenameDocumentFile(zvDocument* doc, const wxString& newName);
    // The "Rename File" dialog: name in, the typed name out; false when
    // closed other than by OK.
    virtual bool AskRenameFileName(wxString& name);
    // After the document's remote file was downloaded again.
    void ReloadKeepingPosition();
    // The document map's font size in every pane of every document.
    static void SetDocumentMapFontSize(int size);
    // Zoom in (+3) or out (-3) from current, snapped to 3, 6 or 9.
    static int StepDocumentMapFontSize(int current, bool zoomIn);
    // A fold mark of a pane's margin was clicked.
    bool ToggleFoldAtPoint(const wxPoint& point);
    // The application-wide completion candidates; emptied after a choice.
    static std::vector<std::wstring>& CompletionCandidates();
    // -- incremental search (zvViewIncSearch.cpp) --
    // A typed character (8: Backspace) while the search runs; true when
    // the search took it.
    bool IncrementalSearchKey(uint32_t c);
    // -- tag lookup (zvViewTags.cpp) --
    // Starts the ctags lookup of prefix in the tag file; false when the
    // lookup thread could not start.
    virtual bool StartTagLookup(const wxString& tagFile, const wxString& prefix);
    // -- operations of later units these call (least bodies in zvViewStubs.cpp) --
    // The template in place of [from, to); deferred: as a suggestion that Tab accepts.
    bool InsertTemplateText(class TemplateData* data, int64_t from, int64_t to, bool deferred);

    // -- operations the table calls whose units are not built yet (least
    // bodies in zvViewStubs.cpp) --
    bool SelectWord();
    bool SelectAll();
    // caretSelector: 1 the main caret (its stored selection), 0 caret 0.
    bool SelectLine(int caretSelector = 1);
    // With select and all: select all, the caret at the start.
    bool MoveToTop(bool select, bool all = false);
    bool MoveToBottom(bool select);
    bool MoveToLineStart(bool select);
    bool MoveToLineEnd(bool select);
    bool MoveWordRight(bool select);
    bool MoveWordLeft(bool select);
    bool MoveToPrevWordEnd(bool select);
    bool MoveToNextWordEnd(bool select);
    bool NextLine(bool select);
    bool PrevLine(bool select);
    bool Scroll(int commandId);
    bool MoveParagraph(bool forward);
    // -- caret movement and selection (zvViewMove.cpp) --
    // The control's selection-extension mode; switching it off copies the
    // selection to the primary selection, and unless forced (or a script
    // drives the view) a held Shift key keeps it on.
    bool SetSelectMode(bool on, bool force);
    // A script or macro starts or ends driving the view.
    bool BeginAutomatedInput();
    bool EndAutomatedInput();
    // Moves every caret of the active pane by a navigation key (or scrolls
    // by a line for the scroll-line command ids); false without a control.
    bool MoveByKey(int key, bool select, bool controlKey);
    bool OnEscape();
    // The legacy-syntax search for a paragraph start by the document's
    // line terminator, compiled; false when it cannot be.
    bool BuildParagraphPattern(FindOptions& options);
    // The word around the main caret (into out, ended by a 0): word
    // characters by the delimiter settings or by the built-in rule (tag
    // characters "<" and "/" when asked); blanks when no word and asked.
    // Selects it and copies it to the primary selection when asked. Its
    // length, 0 when none.
    int64_t GetWordAtCaret(std::vector<wchar_t>& out, bool select, bool delimiterMode, bool tagChars,
                           bool blankFallback, bool primaryCopy, int caretSelector);
    bool SelectWord(bool select, bool delimiterMode, bool tagChars, bool blankFallback, bool primaryCopy,
                    int caretSelector);
    // The fields of a template just inserted at base (character indices of
    // the loaded text): deferred, they wait for Tab (NextTemplateField).
    struct TemplateExpansion {
        std::vector<std::vector<std::pair<int64_t, int64_t>>> groups;  // (offset from base, length)
        int64_t caretOffset = 0;  // the caret mark, from base
        bool caretMark = false;   // a placeholder character stands at the caret mark
    };
    bool StartTemplateFields(int64_t base, int64_t end, const TemplateExpansion& fields, bool defer);
    bool NextTemplateField();
    void SelectTemplateField(int pane);
    bool DeleteTemplateMark(int pane, int64_t mark);
    // Reloads after File Revert and after a pane's text grew, keeping the
    // line and column (or the top of the window) of the pane.
    bool ReloadOtherPaneAfterRevert(bool restoreLine, int64_t shift);
    bool ReloadPaneKeepingPosition(int pane, bool restoreLine, int64_t count);
    void OnUpdate(wxView* sender, wxObject* hint = nullptr) override;
    // Column mode's one-column move of a zero-width column caret (least
    // body until column mode is built); true when it moved the column.
    bool MoveColumnCaret(bool right);
    // The hex pane's word at the caret: one character per byte of the run
    // (zvViewHex.cpp).
    int64_t GetHexWordAtCaret(std::vector<wchar_t>& out, bool delimiterMode, bool tagChars, bool skipBlanks,
                              bool primaryCopy);
    // ---- hex mode display (zvViewHex.cpp) ----
    bool ToggleHexModeForPane(int pane);
    bool ToggleHexMode() { return ToggleHexModeForPane(m_activePane); }
    bool SyncCtrlHexModeForPane(int pane);
    bool LoadHexSegmentForPane(int pane, int64_t start, int64_t length);
    bool EnsureHexSegmentForPane(int pane, int64_t offset, int64_t lineDelta);
    bool ShowHexTextForPane(int pane, const uint8_t* bytes, int64_t count, int64_t top);
    // Writes a pane's changed bytes back; true when the working file changed.
    bool WriteHexSegmentForPane(int pane);
    bool WriteHexSegment() { return WriteHexSegmentForPane(m_activePane); }
    int64_t FormatHexLines(int pane, const uint8_t* bytes, int64_t count, int64_t first, std::vector<wchar_t>& out,
                           bool copyForm);
    int64_t DecodeHexBytes(int32_t kind, const uint8_t* bytes, int64_t count, std::vector<wchar_t>& out, bool raw,
                           std::vector<int64_t>* map);
    int64_t EncodeHexText(int32_t kind, const wchar_t* text, int64_t count, std::vector<char>& out);
    int64_t HexLineOfOffset(int64_t offset) const { return offset / HexBytesPerLine(); }
    void HexLineAndColumnOfOffset(int64_t offset, int64_t& line, int64_t& column) const
    {
        line = offset / HexBytesPerLine();
        column = offset % HexBytesPerLine();
    }
    int64_t HexLineOffset(int64_t line) const { return line * HexBytesPerLine(); }
    int32_t HexBytesPerLine() const { return m_hexColumns > 0 ? m_hexColumns : 16; }
    // 8 address digits, or 16 for a document of 4 GiB or more.
    int HexAddressDigits();
    // ---- hex editing (zvViewHexEdit.cpp) ----
    bool GetHexCell(struct HexCell& cell);
    bool SetHexCell(const struct HexCell& cell);
    bool ComposeHexCell(struct HexCell& cell);
    bool HexReplace(const uint8_t* bytes, int64_t count, bool selection, int64_t from, int64_t to);
    bool HexReplaceSelection(const uint8_t* bytes, int64_t count);
    int64_t WriteHexRangeForPane(int pane, int64_t from, int64_t to, bool cut, bool copy, bool append,
                                 const uint8_t* bytes, int64_t count);
    int64_t WriteHexRange(int64_t from, int64_t to, bool cut, bool copy, bool append, const uint8_t* bytes,
                          int64_t count)
    {
        return WriteHexRangeForPane(m_activePane, from, to, cut, copy, append, bytes, count);
    }
    bool HexInsertDelete(int64_t count, bool deleteBytes);
    // The hex copy command's work: the selection as a hex listing on the
    // clipboard; false when nothing was copied.
    bool HexCopy();
    // The Hex Insert/Delete dialog: false when cancelled.
    virtual bool ShowHexInsertDeleteDialog(int& choice, wxString& count);
    // -- action keys (zvViewKeys.cpp) --
    // Backspace, Tab, Return or Delete at every caret (one undo step for
    // several); true when any caret changed.
    bool EditKeyAtCarets(int key, bool shift, bool alt);
    // A key of a script or macro: an action key, or a typed character.
    bool PlayKey(bool actionKey, int code, bool shift, bool control, bool alt);
    // -- word search (zvViewWordSearch.cpp) --
    // After a tag jump: the next occurrence of the tag's search text.
    bool FindTagPattern(const wxString& text);
    // -- the editing keys at one caret (least bodies in zvViewStubs.cpp
    // until the line editing and Enter units land) --
    int DeleteChar(bool backwards, bool several, int caret);
    int TypeTab(bool shift, bool indentOnly, bool several, int caret);
    int TypeReturn(bool shift, bool several, int caret);
    bool DeleteLine();
    bool DeleteToStartOfLine();
    bool DeleteToEndOfLine();
    bool MoveLineUp();
    bool MoveLineDown();
    bool DuplicateLine();
    bool InsertLine();
    bool DeleteWord(bool right);
    bool Copy(bool append);
    bool Cut(bool append);
    bool Paste();
    bool PasteClipboard(bool exchange);
    // Handed between the mouse and clipboard units (least bodies in
    // zvViewStubs.cpp until each is built).
    bool PasteText(const wchar_t* text, int64_t length);
    bool CopyToPrimarySelection();
    // -- clipboard commands (zvViewClipboardCmds.cpp) --
    bool PasteString(const wxString& text);
    // Copy, cut or paste at every caret of the active pane; -1 on failure.
    int MultiCaretClipboard(bool cut, bool copy, bool paste, bool append);
    // [from, to) of the document onto the pane's clipboard, read from the
    // working file in blocks (zvViewClipboard.cpp); above 128 MiB it is
    // refused with "Error saving to clipboard.". False when the text did not
    // arrive (the message was shown).
    bool CopyRangeToClipboardForPane(int pane, int64_t from, int64_t to, bool append);
    bool ToggleBookmark(int64_t line);
    bool GotoBookmark(bool forward, int index, bool select);
    bool DeleteAllBookmarkedLines();
    bool OnEditBookmarks();
    bool ClearBookmarks();
    bool RemarkBookmarksForPane(int pane, bool repaint);
    bool HighlightAll(bool matchCase);
    bool GoTo(int64_t value, int64_t column, int mode, bool select, bool fromRequest);
    static int GetLastGoToMode();
    // What the Go To dialog is given and gives back (zvViewGoTo.cpp).
    struct GoToDialogData {
        wxString text;                 // in: empty; out: the text typed
        int mode = 0;                  // in: preselected; out: chosen (0 line, 1 bookmark, 2 page break)
        std::vector<wxString> bookmarkLabels;
        std::vector<wxString>* lineHistory = nullptr;
        std::vector<wxString>* pageBreakHistory = nullptr;
        bool shiftOnly = false;        // out: OK pressed with Shift alone held
    };
    // The Go To and HEX Goto dialogs, shown modally; false when closed other
    // than by OK (least bodies until the dialogs are built).
    virtual bool ShowGoToDialog(GoToDialogData& data);
    virtual bool ShowHexGoToDialog(wxString& text);
    // -- indents and the column engine's insertion (zvViewIndent.cpp, zvViewColumnEngine.cpp) --
    enum ColumnOperation : int {
        ColumnCut = 0,
        ColumnCopy = 1,
        ColumnPaste = 2,
        ColumnDelete = 3,
        ColumnBackspace = 4,
        ColumnInsert = 5,
        ColumnInsertNumber = 6,
        ColumnJustifyLeft = 7,
        ColumnJustifyCenter = 8,
        ColumnJustifyRight = 9,
    };
    // One column operation over the whole lines of [start, end] between the
    // columns; true when the file was changed.
    bool RunColumnOperation(int operation, int64_t start, int64_t end, int64_t startColumn, int64_t endColumn,
                            const wchar_t* text, int64_t textLength, bool multiLine);
    // The engine's operations other than a plain Insert (zvViewColEngine.cpp).
    bool RunOtherColumnOperation(int operation, int64_t start, int64_t end, int64_t startColumn, int64_t endColumn,
                                 const wchar_t* text, int64_t textLength, bool multiLine);
    // The number form of InsertNumber, handed as the engine's text argument.
    struct ColumnNumberSpec {
        int64_t start = 0;
        int64_t increment = 1;
        uint8_t leadingZeros = 1;
        uint8_t decimal = 1;
        const wchar_t* fill = nullptr;  // begins with "0" for leading zeros
    };
    // Runs an operation over the active pane's selection (for InsertNumber,
    // text points to a ColumnNumberSpec).
    bool ColumnCommand(int operation, const wchar_t* text, int64_t length, bool multiLine);
    bool RunColumnCommand(int operation, const wchar_t* text, int64_t length);
    // A paste in column mode: a rectangle of width is emptied first, then the
    // text's lines go into the lines from its left column.
    bool PasteColumnText(const wchar_t* text, int64_t length);
    // The column at which a Backspace at column over the block starts.
    int64_t FindCellStartColumn(int64_t blockStart, int64_t blockEnd, int64_t column);
    // Column mode and column selection (zvViewColMode.cpp).
    void LeaveAutoColumnModeForPane(int pane);
    void LeaveAutoColumnMode() { LeaveAutoColumnModeForPane(m_activePane); }
    void SetColumnSelectionByOffsets(int64_t from, int64_t to, bool allowAutomatic, bool scroll);
    // Signed byte distance from offset to the character of its line at
    // which column is reached (tabsAsOne: a tab counts one column).
    int64_t ColumnToOffsetDistanceForPane(int pane, int64_t offset, int64_t column, bool tabsAsOne);
    int64_t ColumnToOffsetDistance(int64_t offset, int64_t column, bool tabsAsOne)
    {
        return ColumnToOffsetDistanceForPane(m_activePane, offset, column, tabsAsOne);
    }
    int64_t OffsetToColumnForPane(int pane, int64_t offset);
    int64_t OffsetToColumn(int64_t offset) { return OffsetToColumnForPane(m_activePane, offset); }
    void GetLineNumbersOfRange(int64_t from, int64_t to, int64_t& firstLine, int64_t& lastLine);
    bool GetColumnSelection(int64_t& startColumn, int64_t& endColumn);
    bool HasMultiLineSelectionForPane(int pane, bool needWidth);
    bool ActivePaneHasMultiLineSelection(bool needWidth) { return HasMultiLineSelectionForPane(m_activePane, needWidth); }
    bool SetCtrlColumnModeForPane(int pane, bool on);
    bool SetCtrlColumnMode(bool on) { return SetCtrlColumnModeForPane(m_activePane, on); }
    bool SyncColumnSelectionForPane(int pane);
    bool SyncColumnSelection() { return SyncColumnSelectionForPane(m_activePane); }
    bool SetCtrlColumnCaretForPane(int pane, int64_t startColumn, int64_t column);
    bool SetCtrlColumnCaret(int64_t startColumn, int64_t column)
    {
        return SetCtrlColumnCaretForPane(m_activePane, startColumn, column);
    }
    // Column commands, justify and sum (zvViewColCommands.cpp).
    void OnColumnDialogCommand(int id);
    // The column dialogs, shown modally; false when closed other than by OK
    // (least bodies until the dialogs are built).
    virtual bool ShowColumnCountDialog(bool cut, wxString& count);
    virtual bool ShowColumnFillDialog(wxString& text);
    virtual bool ShowColumnNumberDialog(wxString& first, wxString& increment, bool& leadingZeros, bool& decimal);
    virtual void ShowSumDialog(wchar_t& ignore);
    // Justifies the cells [startColumn, endColumn) of one line in place
    // (tabs expanded first); its new length.
    static int64_t JustifyColumnText(int operation, std::wstring& segment, int64_t startColumn, int64_t endColumn,
                                     const std::vector<int64_t>& tabStops);
    static int64_t JustifyColumnTextChecked(int operation, std::wstring& segment, int64_t startColumn,
                                            int64_t endColumn, const std::vector<int64_t>& tabStops)
    {
        return segment.empty() ? 0 : JustifyColumnText(operation, segment, startColumn, endColumn, tabStops);
    }
    wxString SumSelectedNumbers(wchar_t ignore);
    wxString SumNumbersInRange(int64_t from, int64_t to, wchar_t lineBreak, wchar_t ignore);
    // The "Add Indents" and "Remove Indents" dialogs (remove: with "Remove
    // all indents"); false when closed other than by OK.
    virtual bool ShowIndentsDialog(bool remove, int64_t& count, bool& all);
    void RunIndentsCommand(bool remove);
    // width -1: the view's own indent (a tab, or its indent in spaces).
    bool AddIndent(int64_t width);
    bool InsertAtLineStarts(const wchar_t* text, int64_t length);
    // Indent mode: white space up to count cells; text mode: the text's
    // first count characters where a line begins with them.
    bool RemoveIndent(const wchar_t* text, int64_t count, bool indentMode);
    bool RemoveIndentOnce(int64_t width) { return RemoveIndent(nullptr, width, true); }
    // The first and the after-last offsets of the whole lines a command
    // over the selection (or the caret's line) works on.
    bool GetSelectedLineBlock(int pane, int64_t& blockStart, int64_t& blockEnd);
    // -- tag and text operations of the comment commands (zvViewXmlText.cpp) --
    bool SurroundSelection(const wchar_t* opening, const wchar_t* closing);
    bool MatchTextAt(int64_t offset, const wchar_t* text, int64_t& found);
    bool MatchTextBefore(int64_t offset, const wchar_t* text, int64_t& found);
    // -- XML node location and label edits (zvViewXmlNodes.cpp) --
    // Plain searches of the document's file; each writes its results only
    // on success.
    bool FindTextForward(int64_t offset, const wxString& text, int64_t& found);
    bool FindTextRange(const wxString& text, int64_t offset, int64_t& start, int64_t& end);
    bool FindElementContent(const wxString& name, int64_t offset, int64_t& start, int64_t& end);
    bool FindQuotedValueEnd(int64_t offset, int64_t& end);
    bool FindTagEnd(int64_t offset, bool acceptAny, int64_t& end);
    // line counts from 1; on success it is the found line's, selected whole.
    bool FindLineUpwards(const wxString& text, int64_t& line, int64_t& start, int64_t& end);
    bool FindNodeTextOnLine(const wxString& text, int64_t lineStart, int64_t line, int64_t& found);
    // nodeType: the XML parser's node type (7 processing instruction, 8
    // comment, others elements); line counts from 1. attributeAt: the
    // attribute name's offset, or -1.
    bool LocateXmlNode(const wxString& name, int64_t line, int nodeType, const wxString& attribute,
                       bool attributeFlag, int64_t& start, int64_t& end, int64_t& attributeAt);
    bool RenameXmlElement(int64_t start, int64_t end, const wxString& oldName, const wxString& newName,
                          bool fromTree);
    bool ReplaceXmlLabel(int64_t start, int64_t end, const wxString& oldText, const wxString& newText);
    bool ReplaceXmlComment(int64_t start, int64_t end, const wxString& oldText, const wxString& newText);
    // The XML manager's tree: how many previous siblings of its selected
    // item were read from the same line (least body until the tree is
    // built); false when no item is selected.
    virtual bool CountXmlSiblingsOnLine(int64_t line, int64_t& count);
    // -- fixed and character-delimited columns (zvViewColConvert.cpp) --
    // The values both dialogs keep while the program runs.
    struct ColumnConvertValues {
        wxString separator;
        wxString widths;
        bool firstLineOnly = false;
        bool keepDelimiter = true;
        bool ignoreQuotes = true;
        bool ignoreDoubleQuotes = true;
    };
    static ColumnConvertValues& GetColumnConvertValues();
    bool ConvertToFixedColumns(const wxString& separator, const wxString& widths, bool keepDelimiter,
                               bool ignoreQuotes, bool ignoreDoubleQuotes);
    bool ConvertToCharDelimited(const wxString& separator, const wxString& widths);
    // True with the widths in `widths`; false with the refusal there.
    bool MeasureDelimitedFields(const wxString& separator, wxString& widths, bool firstLineOnly, bool ignoreQuotes,
                                bool ignoreDoubleQuotes);
    // "Convert To Fixed Columns" and "Convert to Character Delimited Text";
    // true when ended with Apply (least bodies until built).
    virtual bool ShowConvertToFixedDialog(ColumnConvertValues& values);
    virtual bool ShowConvertToDelimitedDialog(ColumnConvertValues& values);
    // -- line and block comments (zvViewComments.cpp) --
    void AddBlockComment();
    void RemoveBlockComment();
    // 1 inside a block comment of the main pair at column, -1 inside one of
    // the alternate pair, 0 outside; the states carry over between calls.
    int IsLiveCommentMarker(const wchar_t* line, int64_t length, int64_t column, int32_t startState,
                            int32_t& lexerFlags, int32_t (&depths)[2]);
    bool TabsToSpaces();
    bool SpacesToTabs();
    bool SpacesToTabsAll();
    bool ToUpper();
    bool ToLower();
    bool Capitalize();
    bool InvertCase();
    bool ReturnToWrap();
    bool ReformatParagraphs();
    bool ReindentSelection(bool wholeFile);
    bool ConvertXmlToLines();
    // -- whole-text conversions and their small operations (zvViewConvert.cpp) --
    bool WrapToReturn(int column);
    // The shared routines; id: the command's id.
    bool ConvertTabsAndSpaces(int id);
    bool ConvertLines(int id);
    bool ConvertCase(int id);
    // The column of the "Convert to Hard Returns" dialog (0: the window's
    // width); false when cancelled.
    bool AskHardReturnsColumn(int& column);
    static void ShowErrorMessage(const wxString& message);
    void RecordCommandStep(int id, int64_t p1, int64_t p2, int64_t p3, bool flag, const wxString& text);
    // Makes [start, end) the active pane's only found range.
    bool SetFoundRange(int64_t start, int64_t end);
    wxString GetPendingInputText() const;
    // Column markers of group `index` of "ColumnMarkerGroups"; false without a control.
    static void ParseColumnMarkerGroup(const wxString& group, int64_t columns[12], bool flags[12]);
    bool ApplyColumnMarkerGroupForPane(int pane, int index, const wxArrayString& groups);
    bool ApplyColumnMarkerGroup(int index, const wxArrayString& groups)
    {
        return ApplyColumnMarkerGroupForPane(m_activePane, index, groups);
    }
    // How one conversion run ends.
    struct ConversionFrame {
        wxString message;          // shown when a read or write fails
        bool reselect = false;     // select the converted range again
        bool bracket = false;      // record the selection around the change
        int64_t restoreCaret = -1; // the caret goes back here (-1: it follows its character)
        int64_t follow = -1;       // the offset to follow (-1: the caret)
        int64_t selectFrom = -1;   // start of the reselected range (-1: the range's start)
    };
    bool CanConvertText() const;
    // The selection of caret 0, or the whole text after the byte-order mark.
    bool GetConversionRange(int64_t& start, int64_t& end, bool& selection);
    // The main selection as ordered offsets; false when there is none.
    bool GetSelectedRange(int64_t& start, int64_t& end);
    // Streams [start, end) through the conversion as one undo step and
    // places caret or selection; false when nothing changed.
    bool RunConversion(zvTextConversion& conversion, int64_t start, int64_t end, const ConversionFrame& frame);
    bool OnHideLines();
    bool CollapseAll();
    bool ExpandAll();
    // ---- folding and hidden lines (zvViewFolding.cpp) ----
    bool IsFoldingEnabled(int pane);
    bool SetFoldingShownForPane(int pane, bool on);
    // Marks document lines first..last hidden or shown in the pane's control.
    bool RefreshPaneRange(int pane, int64_t firstLine, int64_t lastLine, bool hidden);
    void RelayoutPane(int pane, bool repaint);
    // Re-applies the document's hidden ranges to a pane (to every pane of
    // the view).
    void RefreshFoldDisplay(int pane);
    void RefreshFoldDisplayAll();
    bool HideLines(int64_t header, int64_t end, bool force);
    bool ShowHiddenLines(int pane, int64_t first, int64_t last, bool keepNested, bool repaint);
    bool ShowHiddenLinesActive(int64_t first, int64_t last, bool keepNested, bool repaint)
    {
        return ShowHiddenLines(m_activePane, first, last, keepNested, repaint);
    }
    bool ToggleFold(const wxPoint* point = nullptr);
    // Scans the working file from the start of a fold's opening line (the
    // scan of that line begins at column with the fold's depth of 1); the
    // offset of the line that closes the fold, -1 when none or on failure.
    int64_t FindFoldEndInFile(int64_t lineOffset, int64_t column, const LineState& state);
    // Stores the document's hidden ranges with the file's state ("Save
    // Folding").
    void StoreHiddenRanges();
    bool AddLineComment();
    bool RemoveLineComment();
    bool ToggleReadOnly();
    bool SwitchPane();
    // Pane events whose handlers belong to units not built yet: each lets
    // the event go on to the control.
    void OnPaneKeyUp(wxKeyEvent& event);
    void OnPaneSize(wxSizeEvent& event);
    void OnPaneSetFocus(wxFocusEvent& event);
    // -- outside changes to the file (zvViewOutsideChanges.cpp) --
    // Compares the file on disk with the document and raises the document
    // window's notification (changed, deleted, writable again, no longer
    // writable), or reloads an unmodified document when "AutoFileChange"
    // is 2; force asks without comparing.
    void CheckFileChangedOnDisk(bool force);
    // The check after focus moves (refresh: the control is marked focused
    // and its carets placed again).
    void CheckFileChanged(bool refresh);
    // -- user date and time patterns of templates (zvDateTimePatterns.cpp) --
    static wxString FormatUserDate(const wxString& pattern);
    static wxString FormatUserTime(const wxString& pattern);
    void OnPaneLeftDown(wxMouseEvent& event);
    void OnPaneLeftUp(wxMouseEvent& event);
    void OnPaneMiddleDown(wxMouseEvent& event);
    void OnPaneMiddleUp(wxMouseEvent& event);
    void OnPaneRightDown(wxMouseEvent& event);
    void OnPaneRightUp(wxMouseEvent& event);
    void OnPaneMotion(wxMouseEvent& event);
    void OnPaneLeftDClick(wxMouseEvent& event);
    void OnPaneMouseWheel(wxMouseEvent& event);
    // -- pane mouse and drag events (zvViewMouse.cpp) --
    // The pane whose control is the source, -1 none.
    int PaneOfCtrl(const wxObject* source) const;
    zvTextCtrl* PaneCtrlOfEvent(wxEvent& event, int& pane);
    // True when a deferred template was withdrawn or template fields are active.
    bool IsCommandBlocked();
    // The triple click: the line at the caret (with Control alone, as a caret).
    bool SelectLineByClick(bool controlOnly);
    // While text is dragged over a pane: the drop caret; copy or move.
    wxDragResult OnDragOver(zvTextCtrl* ctrl, wxCoord x, wxCoord y, wxDragResult def);
    // A drop on a pane: text from elsewhere goes in at the point; a drop
    // from this view's own drag only records where (false: inside the
    // dragged selection, nothing moves).
    bool OnDropText(zvTextCtrl* ctrl, wxCoord x, wxCoord y, bool fromSameView, const wxString& text);
    bool IsTextDragRunning() const { return m_dragRunning != 0; }
    void SetPaneDropTarget(int pane);
    // The view's record of the selection follows the control's mouse selection.
    void SyncMouseSelection(int pane);
    void PlaceCaretAtPress(zvTextCtrl* ctrl, int pane, wxMouseEvent& event);
    void OnPaneDragMoved(zvTextCtrl* ctrl);
    bool CtrlClickCarets(int pane, zvTextCtrl* ctrl, const wxPoint& at);
    // Drags the pane's selection from the press point; then moves or copies it.
    void RunTextDrag(int pane, const wxPoint& press);
    bool FinishTextDrag(int pane, wxDragResult result, const wxPoint& press, int64_t s, int64_t e,
                        const std::vector<wchar_t>& text);
    // The toolkit's drag of the text; its result.
    virtual wxDragResult RunDropSource(zvTextCtrl* ctrl, const wxString& text);
    bool EditBookmarkName(int64_t offset);

    // -- view events, pane event wiring and typing aids (zvViewEvents.cpp) --
    void OnNextPane(wxCommandEvent& event);
    // The document window's notification bar: id the notification, int the
    // button pressed.
    void OnNotificationAnswer(wxCommandEvent& event);
    // Binds the pane control's input events to the view (nothing without a
    // control); run once for each control as it is created.
    void BindPaneEvents(int pane);
    void ConnectPaneEvents(int pane) { BindPaneEvents(pane); }
    void OnPaneKillFocus(wxFocusEvent& event);
    // The word around the main caret of the active pane and its start index
    // in the loaded text; empty when none.
    wxString GetWordAtCaret(int64_t& start, bool noTagChars);
    // The word at the caret when it names a smart template of the language
    // at the caret, else empty.
    wxString GetTemplateWordAtCaret(int64_t& start);
    // The word around position pos of a text: word characters are those
    // not in the delimiters ('{' and '}' always end a word), or without
    // delimiters ASCII letters, digits, '_' and characters above 127; with
    // tagChars '<' and '/' belong to words; CR and LF always end one.
    static wxString WordAroundIndex(const std::wstring& text, int64_t pos, const wchar_t* delimiters,
                                    bool tagChars, int64_t& start);
    // Whether a smart template of the language at the caret has this name.
    bool FindSmartTemplate(const wxString& word, class TemplateData** found = nullptr);
    int OnTypedCharAutoComplete(uint32_t c);
    bool IsMultiCaretAllowed() const;
    bool ToggleInsertMode();
    bool ApplyInsertModeSetting();
    bool EndIncrementalSearch();
    void CancelIncrementalSearch();
    void ResetIncrementalSearch(bool resetCtrl);
    void GoBack();
    void GoForward();
    void RefreshBookmarkPanel();
    void OnPaneHorzScroll(wxScrollWinEvent& event);
    bool AddClipboardToHistory();
    // -- composition, quick find, document map, tentative templates and word
    // completion (zvViewTypingAids.cpp) --
    // The control's composition so far (empty: the composition ended).
    void OnPaneComposition(wxCommandEvent& event);
    // Opens the composition's undo group; false on a read-only document or
    // in hex mode.
    bool BeginComposition();
    bool ClearCompositionText();
    void EndComposition();
    bool EndCompositionIfActive();
    bool ApplyDocumentMapSetting();
    // Undoes a template the active control holds only tentatively; true
    // when there was one.
    bool TakeBackTentativeTemplate();
    // Words of the 100,000 bytes before the caret that begin with prefix,
    // into the match buffer (each ended by 0, an empty word last).
    bool CollectWordCompletions(std::vector<wchar_t>& matches, const wxString& prefix);
    // The legacy-syntax pattern for words beginning with prefix, escaped
    // with the escape character; wordClassWithDash adds "-" to the class.
    static std::wstring BuildCompletionPattern(const wxString& prefix, wchar_t escape, bool wordClassWithDash);
    // True when word was seen already; else records it (unless refused).
    static bool AddUniqueCompletionWord(std::vector<wchar_t>& seen, int64_t& used, const wxString& word);
    static bool AddCompletionCandidate(std::vector<wxString>& priority, std::vector<wxString>& normal,
                                       const wxString& candidate, const wxString& prefix);
    // The event type of the document window's notification-bar buttons.
    static const wxEventType& NotificationButtonEventType();
    wxDECLARE_EVENT_TABLE();

public:
    // ==== END V6 ====

    // ---- least bodies of the pane operation layer and other parts of the
    // view, which the document model calls ----
    // Column mode of a pane (zvViewColMode.cpp): on, automatic (switched on
    // by a column range), quiet (non-null: no message box); the pane's
    // column-mode flag afterwards.
    bool SetColumnMode(int pane, bool on, bool automatic = false, const void* quiet = nullptr);
    bool SetPaneHexMode(int pane, bool state);
    void ApplyHiddenLines() { RefreshFoldDisplayAll(); }
    void ToggleLivePreview(int /*pane*/) {}
    void TrimTrailingSpaces();
    void UpdatePreview() {}
    bool IsActivePaneHexTextSide() const;
    void SetActivePaneHexMode(bool state);
    bool SetActivePaneHexTextSide(bool textSide);
    bool SetActivePaneColumnMode(bool on, uint8_t automatic, bool quiet)
    {
        static const int kQuiet = 1;
        return SetColumnMode(m_activePane, on, automatic != 0, quiet ? &kQuiet : nullptr);
    }
    // Selects the lines firstLine..lastLine (-1: the file's end) again after
    // a column operation, between the two columns in column mode.
    void OnTextReplaced(int64_t firstLine, int64_t lastLine, int32_t startColumn, int32_t endColumn,
                        bool allowAutomatic, bool scroll);
    bool RestoreHexEdit(const uint8_t* state, int64_t size);

protected:
    // Rebuilds the pane's offset map when its control's text changed since
    // the last build; false when the map cannot be built.
    bool EnsureOffsetMap(int pane);
    // The end of the loaded text as a document offset.
    int64_t LoadedEndOffset(int pane);

    wxString m_templateWord;
    int32_t m_previewScroll = 0;
    uint8_t m_previewLoaded = 1;
    uint8_t m_unusedByte = 0;
    uint8_t m_previewPending = 0;
    zvMDIChildFrame* m_frame = nullptr;
    std::array<viewData, 2> m_panes;
    int32_t m_splitMode = 0;
    int32_t m_activePane = 0;
    uint8_t m_typingUndoGroup = 0;
    wxString m_statusText;
    int64_t m_typingOffset = -1;
    wxFont m_textFont;
    wxFont m_hexFont;
    wxFont m_columnFont;
    uint8_t m_useSpaces = 0;
    uint8_t m_outsideCheckByte = 0;
    int32_t m_hexColumns = 16;
    int32_t m_languageIndex = -1;
    int64_t m_indentWidth = 0;
    int64_t m_indentSpaces = 0;
    int32_t m_wrapMode = 0;
    int64_t m_wrapColumn = -1;
    int64_t m_wrapColumnSetting = 0;
    std::vector<int64_t> m_tabStops;
    int64_t m_mouseDrag[2] = {0, 0};
    std::vector<int64_t> m_unusedList;
    std::unique_ptr<wxTimer> m_timer;  // smart-template timer, id 20524
    int64_t m_mouseSelection = -1;
    wxPoint m_lastPoint{0, 0};
    // Mouse state of the panes (zvViewMouse.cpp): the last double click,
    // the drop of a text drag and the wheel's leftover fractions.
    int32_t m_clickX = 0;
    int32_t m_clickY = 0;
    int64_t m_clickTime = 0;  // -1 right after a triple click
    int64_t m_dropOffset = -1;
    uint8_t m_dropInsideSelection = 0;
    uint8_t m_droppedInSameView = 0;
    uint8_t m_dragRunning = 0;
    uint8_t m_dragDone = 0;
    int64_t m_dragSource[2] = {-1, -1};
    wxPoint m_dragPoint{0, 0};
    wxPoint m_dragPress{0, 0};
    int64_t m_mouseSegmentStart = 0;
    float m_wheelRemainder[2] = {0, 0};
    int32_t m_pressesSinceDoubleClick = 1;
    int32_t m_releasesSinceDoubleClick = 0;
    uint8_t m_mouseState[4] = {0, 0, 0, 1};
    uint8_t m_incSearchActive = 0;
    uint8_t m_incSearchHeld = 0;
    wxString m_incSearchText;
    int64_t m_incSearchStart = 0;  // selection start when the search began
    int32_t m_previewMode = 0;
    wxWebView* m_previewWindow = nullptr;
    uint8_t m_xmlManagerShown = 1;
    uint8_t m_jsonManagerShown = 1;
    uint8_t m_clearedByte = 0;
    int64_t m_eofCaret = -1;
    int32_t m_eofChangeCount = 0;
    // The main frame the view reports to; null: the application's.
    zvMain* m_mainFrame = nullptr;

    wxDECLARE_DYNAMIC_CLASS(zvView);
};

// The pane references the document works through.
#include "zvViewPane.h"
