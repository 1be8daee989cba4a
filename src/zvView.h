// The view of one open document: one or two panes, each holding a loaded
// stretch (segment) of the document's working file as UTF-32 text inside its
// own zvTextCtrl. The view keeps per pane where the segment lies in the file,
// the carets and selections as document offsets, the mode flags, found
// ranges and bookmarks, and converts between document offsets and the
// control's character indices.
#pragma once

#include <wx/cursor.h>
#include <wx/docview.h>
#include <wx/font.h>
#include <wx/frame.h>
#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "FindReplace/zvFindOptions.h"
#include "Generated/zvFileState.h"
#include "zvx.h"

class zvTextCtrl;
class zvMain;
class zvView;
class zvDocument;
class wxWebView;

// The document window of a view. Only the least of it exists yet: a plain
// top-level frame that parents the panes, and the notification bar calls
// the document makes.
class zvMDIChildFrame : public wxFrame {
public:
    zvMDIChildFrame() = default;
    zvMDIChildFrame(wxWindow* parent, const wxString& title)
        : wxFrame(parent, wxID_ANY, title, wxDefaultPosition, wxSize(800, 600))
    {
    }
    bool HasNotificationBar() const { return false; }
    void ShowNotificationBar(const wxString& /*message*/, const wxString& /*details*/, int /*value1*/,
                             int /*value2*/, int /*id*/, zvView* /*view*/) {}
    void ShowNotificationBarEx(const wxString& /*message*/, const wxString& /*details*/,
                               const wxString& /*choice*/, int /*value1*/, int /*value2*/, int /*id*/,
                               zvView* /*view*/, int /*value3*/, int /*value4*/) {}
    void HideNotificationBar() {}
};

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

    // ---- document and frames ----
    zvDocument* GetZvDocument() const;
    zvMDIChildFrame* GetFrame() const { return m_frame; }
    void SetFrame(zvMDIChildFrame* frame)
    {
        m_frame = frame;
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
    // ==== END V1a ====
    // ==== SECTION V1b: pane operation layer and pane state (zvView.cpp, zvViewPaneOps.cpp) ====
    // ==== END V1b ====
    // ==== SECTION V2: range replacement and edits' bookkeeping (zvViewReplace.cpp, zvViewLines.cpp) ====
    // ==== END V2 ====
    // ==== SECTION V3: scrolling, placement, go to line, pane set-up, line numbers (zvViewScroll.cpp, zvViewSetup.cpp, zvViewLineNumbers.cpp) ====
    // ==== END V3 ====
    // ==== SECTION V4: typing, insertion at carets, the pane's caret list (zvViewType.cpp, zvViewCarets.cpp) ====
    // ==== END V4 ====
    // ==== SECTION V5: line painting (zvMLCtrl*.cpp) ====
    // ==== END V5 ====
    // ==== SECTION V6: command table, view events and pane event wiring (zvViewCommands.cpp, zvViewEvents.cpp) ====
    // ==== END V6 ====

    // ---- least bodies of the pane operation layer and other parts of the
    // view, which the document model calls ----
    bool CommitControlEdit() { return false; }
    void ApplyDisplaySettingsToPanes() {}
    void ApplyDisplaySettingsToPanes(bool /*flag*/) {}
    void ScrollToPosition(int64_t /*offset*/, int /*placement*/, int /*flags*/) {}
    int64_t GetLineFromOffsetForPane(int /*pane*/, int64_t /*offset*/) const { return 0; }
    void ShiftBookmarksForPane(int /*pane*/, int64_t /*fromLine*/, int64_t /*delta*/) {}
    void MoveMarksForPane(int /*pane*/, int64_t /*from*/, int64_t /*delta*/) {}
    void UpdateCaretStatusForPane(int /*pane*/) {}
    int64_t GetCurrentLineNumberForPane(int /*pane*/) const { return 0; }
    int64_t GetCurrentColumnNumberForPane(int /*pane*/) const { return 0; }
    bool HasSelectionForPane(int /*pane*/) const { return false; }
    void SetColumnMode(int /*pane*/, bool /*state*/) {}
    void SetPaneHexMode(int /*pane*/, bool /*state*/) {}
    void SetWordWrapForPane(int /*pane*/, bool /*state*/) {}
    void UpdateFoundHighlights(bool /*keep*/) {}
    void GotoLineForPane(int /*pane*/, int64_t /*line*/, int64_t /*column*/) {}
    void SetSelectionForPane(int /*pane*/, int64_t /*from*/, int64_t /*to*/) {}
    void SetBookmarksForPane(int /*pane*/, const std::vector<Bookmark>& /*bookmarks*/) {}
    void ApplyHiddenLines() {}
    void ToggleLivePreview(int /*pane*/) {}
    void FinishCtrlInput() {}
    int64_t GetCaretPosition(int /*caret*/ = 0) const { return GetActivePaneData().caretPos; }
    void TrimTrailingSpaces() {}
    void UpdatePreview() {}
    int GetPreviewMode() const { return m_previewMode; }
    void ApplyAllDisplaySettings() {}
    void CancelIncrementalSearch() {}
    int64_t GetSelectionStart(int /*caret*/) const { return GetActivePaneData().selectionStart; }
    int64_t GetSelectionEnd(int /*caret*/) const { return GetActivePaneData().selectionEnd; }
    bool IsForwardSelection(int /*caret*/) const { return true; }
    bool IsInsertMode() const { return false; }
    bool IsHexMode() const { return GetActivePaneData().hexMode != 0; }
    bool IsColumnMode() const { return GetActivePaneData().columnMode != 0; }
    uint8_t GetColumnModeState() const { return GetActivePaneData().columnModeState; }
    bool IsActivePaneHexTextSide() const { return false; }
    bool GetCharNearCaret(int /*caret*/, int64_t /*distance*/, uint32_t* ch) const
    {
        *ch = 0;
        return false;
    }
    void RemoveExtraCarets() {}
    void SetSelection(int64_t /*from*/, int64_t /*to*/, int /*f1*/, int /*f2*/, int /*f3*/, int /*f4*/,
                      int /*f5*/) {}
    void SetSelectionInLoadedText(int64_t /*from*/, int64_t /*to*/, bool /*final*/) {}
    void ScrollToPosition(int64_t /*offset*/, int /*placement*/, int /*f1*/, int /*f2*/, int /*f3*/) {}
    int64_t OffsetAfterText(int64_t start, const wchar_t* /*text*/, int64_t length) const
    {
        return length < 0 ? -1 : start + length;
    }
    void BeginUpdate(bool /*flag*/) {}
    void EndUpdate() {}
    int64_t UpdateLinesForReplace(int64_t /*from*/, int64_t /*to*/, const wchar_t* /*text*/,
                                  int64_t /*length*/) { return 0; }
    void UpdateCaretStatus() {}
    void NotifyTextChanged(int64_t /*offset*/, int64_t /*change*/, int /*caret*/) {}
    // Writes [from, to) replaced by a UTF-32 text (hex mode: bytes); false on failure.
    bool WriteRange(int64_t /*from*/, int64_t /*to*/, const void* /*text*/, int64_t /*length*/) { return false; }
    void SetActivePaneHexMode(bool /*state*/) {}
    void SetActivePaneHexTextSide(bool /*textSide*/) {}
    void SetActivePaneColumnMode(bool /*state*/, uint8_t /*columnState*/, bool /*flag*/) {}
    void OnTextReplaced(int64_t /*offset1*/, int64_t /*offset2*/, int32_t /*value1*/, int32_t /*value2*/,
                        bool /*flag1*/, bool /*flag2*/) {}
    bool RestoreHexEdit(const uint8_t* /*state*/, int64_t /*size*/) { return false; }
    // The line index after a pane's write-back (the line index update comes
    // with the edits' bookkeeping; least body).
    void UpdateLineIndexFromPaneText(int /*pane*/) {}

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
    uint8_t m_mouseState[4] = {0, 0, 0, 1};
    uint8_t m_incSearchActive = 0;
    uint8_t m_incSearchHeld = 0;
    wxString m_incSearchText;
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

// A reference to one pane of a view; no view stands for none.
struct zvViewPane {
    zvView* view = nullptr;
    int pane = 0;

    bool IsNone() const { return view == nullptr; }
    bool operator==(const zvViewPane& o) const { return view == o.view && pane == o.pane; }
    bool operator!=(const zvViewPane& o) const { return !(*this == o); }
    void RefreshFolding() const {}

    // Forwarders to the view, for a pane that is not none.
    int64_t GetSegmentStart() const { return view->GetPaneData(pane).segmentStart; }
    int64_t GetSegmentEnd() const { return view->GetPaneData(pane).segmentEnd; }
    void SetSegmentStart(int64_t offset) const { view->GetPaneData(pane).segmentStart = offset; }
    void SetSegmentEnd(int64_t offset) const { view->GetPaneData(pane).segmentEnd = offset; }
    bool IsModified() const { return view->IsPaneModified(pane); }
    void ClearModified() const { view->ClearPaneModified(pane); }
    bool WritePending() const { return view->WriteBackPane(pane); }
    zvTextCtrl* GetCtrl() const { return view->GetPaneCtrl(pane); }
    int64_t OffsetToCharIndex(int64_t offset) const { return view->OffsetToCharIndexForPane(pane, offset); }
    int64_t GetLineFromOffset(int64_t offset) const { return view->GetLineFromOffsetForPane(pane, offset); }
    int64_t GetCaretOffset() const { return view->GetPaneData(pane).caretPos; }
    void SetCaretOffset(int64_t offset) const { view->GetPaneData(pane).caretPos = offset; }
    // Moves the pane's line numbers (and its control's display lines).
    void ShiftLineNumbers(int64_t delta) const { view->GetPaneData(pane).segmentFirstLine += delta; }
    void ShiftBookmarks(int64_t fromLine, int64_t delta) const
    {
        view->ShiftBookmarksForPane(pane, fromLine, delta);
    }
    // Moves carets, selections and marks at or behind an offset.
    void MoveMarks(int64_t from, int64_t delta) const { view->MoveMarksForPane(pane, from, delta); }
    bool ReadSegment(int64_t start, int64_t end) const { return view->ReadPaneSegment(pane, start, end); }
    void UpdateCaretStatus() const { view->UpdateCaretStatusForPane(pane); }
};

inline zvViewPane zvView::GetActivePaneRef() { return zvViewPane{this, m_activePane & 1}; }
