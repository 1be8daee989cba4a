// The document view. Only the least that the document model calls exists
// yet; the view and its panes are filled in with the editing control.
#pragma once

#include <wx/docview.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

#include "Generated/zvFileState.h"
#include "zvx.h"

class zvTextCtrl;
class zvMain;
class zvView;

// The document window of a view. Only what the document asks of it.
class zvMDIChildFrame {
public:
    bool HasNotificationBar() const { return false; }
    void ShowNotificationBar(const wxString& /*message*/, const wxString& /*details*/, int /*value1*/,
                             int /*value2*/, int /*id*/, zvView* /*view*/) {}
    void ShowNotificationBarEx(const wxString& /*message*/, const wxString& /*details*/,
                               const wxString& /*choice*/, int /*value1*/, int /*value2*/, int /*id*/,
                               zvView* /*view*/, int /*value3*/, int /*value4*/) {}
    void HideNotificationBar() {}
};

// What a view keeps of one of its panes.
struct viewData {
    int64_t segmentStart = 0;   // first byte of the loaded segment
    int64_t segmentEnd = 0;     // byte after the loaded segment
    int64_t firstLine = 0;      // line of segmentStart, counted from 0
    int64_t caretOffset = 0;    // document offset of the main caret
    int64_t nominalSize = 400000;
    bool modified = false;      // the control holds edits not yet written back
    zvTextCtrl* ctrl = nullptr;
};

class zvView : public wxView {
public:
    zvView() = default;

    bool OnCreate(wxDocument*, long) override { return true; }
    void OnDraw(wxDC*) override {}

    // The frame that holds the view's window, else the application's.
    // Commits a control's deferred template edit; least body until the
    // view's typing aids are built.
    bool CommitControlEdit() { return false; }
    // Applies the view's display settings to its panes (least body).
    void ApplyDisplaySettingsToPanes() {}
    zvMain* GetMainFrame() const
    {
        if (m_mainFrame)
            return m_mainFrame;
        return ZvxApp::Get() ? ZvxApp::Get()->GetMainFrame() : nullptr;
    }
    zvMDIChildFrame* GetChildFrame() const { return m_childFrame; }
    // Pane 0 always, pane 1 while the window is split.
    zvTextCtrl* GetPaneCtrl(int pane) const { return m_panes[pane & 1].ctrl; }
    std::vector<int> GetPaneIndices() const
    {
        std::vector<int> panes{0};
        if (m_panes[1].ctrl)
            panes.push_back(1);
        return panes;
    }
    viewData& GetPaneData(int pane) { return m_panes[pane & 1]; }
    const viewData& GetPaneData(int pane) const { return m_panes[pane & 1]; }

    // Writes a modified pane's text back in place of its segment; false when
    // that write failed (the pane then stays modified).
    bool ReloadPane(int pane)
    {
        m_panes[pane & 1].modified = false;
        return true;
    }
    // Re-reads a pane's segment [start, end) from the document.
    bool ReadPaneSegment(int pane, int64_t start, int64_t end)
    {
        m_panes[pane & 1].segmentStart = start;
        m_panes[pane & 1].segmentEnd = end;
        return true;
    }
    void ScrollToPosition(int64_t /*offset*/, int /*placement*/, int /*flags*/) {}
    int64_t OffsetToCharIndexForPane(int pane, int64_t offset) const
    {
        return offset - m_panes[pane & 1].segmentStart;
    }
    int64_t GetLineFromOffsetForPane(int /*pane*/, int64_t /*offset*/) const { return 0; }
    void ShiftBookmarksForPane(int /*pane*/, int64_t /*fromLine*/, int64_t /*delta*/) {}
    void MoveMarksForPane(int /*pane*/, int64_t /*from*/, int64_t /*delta*/) {}
    void UpdateCaretStatusForPane(int /*pane*/) {}
    void ApplyDisplaySettingsToPanes(bool /*flag*/) {}
    void UpdateTitle(const wxString& /*title*/) {}
    // Asked by the document's reload, restore, undo and save code.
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
    int64_t GetCaretPosition(int /*caret*/ = 0) const { return m_panes[0].caretOffset; }
    void TrimTrailingSpaces() {}
    void UpdatePreview() {}
    int GetPreviewMode() const { return 0; }
    void ApplyAllDisplaySettings() {}
    // Asked by the undo history (least bodies: no active pane yet).
    zvTextCtrl* GetActiveTextCtrl() const { return m_panes[0].ctrl; }
    viewData& GetActivePaneData() { return m_panes[0]; }
    struct zvViewPane GetActivePaneRef();
    void CancelIncrementalSearch() {}
    int64_t GetSelectionStart(int /*caret*/) const { return m_panes[0].caretOffset; }
    int64_t GetSelectionEnd(int /*caret*/) const { return m_panes[0].caretOffset; }
    bool IsForwardSelection(int /*caret*/) const { return true; }
    bool IsInsertMode() const { return false; }
    bool IsHexMode() const { return false; }
    bool IsColumnMode() const { return false; }
    uint8_t GetColumnModeState() const { return 0; }
    bool IsActivePaneHexTextSide() const { return false; }
    bool GetCharNearCaret(int /*caret*/, int64_t /*distance*/, uint32_t* ch) const
    {
        *ch = 0;
        return false;
    }
    int64_t GetSelectedText(int /*caret*/, std::vector<wchar_t>& text) const
    {
        text.clear();
        return 0;
    }
    int64_t GetTextRange(int64_t /*from*/, int64_t /*to*/, std::vector<wchar_t>& text) const
    {
        text.clear();
        return 0;
    }
    void RemoveExtraCarets() {}
    void SetSelection(int64_t /*from*/, int64_t /*to*/, int /*f1*/, int /*f2*/, int /*f3*/, int /*f4*/,
                      int /*f5*/) {}
    void SetSelectionInLoadedText(int64_t /*from*/, int64_t /*to*/, bool /*final*/) {}
    void ScrollToPosition(int64_t /*offset*/, int /*placement*/, int /*f1*/, int /*f2*/, int /*f3*/) {}
    bool IsOffsetInLoadedText(int64_t /*offset*/) const { return false; }
    bool IsRangeInLoadedText(int64_t /*from*/, int64_t /*to*/) const { return false; }
    int64_t OffsetAfterText(int64_t start, const wchar_t* /*text*/, int64_t length) const
    {
        return length < 0 ? -1 : start + length;
    }
    void BeginUpdate(bool /*flag*/) {}
    void EndUpdate() {}
    int64_t GetDocumentLength() const { return -1; }
    int64_t GetLoadedCharCount() const { return 0; }
    int64_t UpdateLinesForReplace(int64_t /*from*/, int64_t /*to*/, const wchar_t* /*text*/,
                                  int64_t /*length*/) { return 0; }
    int64_t OffsetToCharIndex(int64_t offset) const { return offset - m_panes[0].segmentStart; }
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

protected:
    zvMDIChildFrame* m_childFrame = nullptr;
    zvMain* m_mainFrame = nullptr;
    viewData m_panes[2];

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
    bool IsModified() const { return view->GetPaneData(pane).modified; }
    void ClearModified() const { view->GetPaneData(pane).modified = false; }
    bool WritePending() const { return view->ReloadPane(pane); }
    zvTextCtrl* GetCtrl() const { return view->GetPaneCtrl(pane); }
    int64_t OffsetToCharIndex(int64_t offset) const { return view->OffsetToCharIndexForPane(pane, offset); }
    int64_t GetLineFromOffset(int64_t offset) const { return view->GetLineFromOffsetForPane(pane, offset); }
    int64_t GetCaretOffset() const { return view->GetPaneData(pane).caretOffset; }
    void SetCaretOffset(int64_t offset) const { view->GetPaneData(pane).caretOffset = offset; }
    // Moves the pane's line numbers (and its control's display lines).
    void ShiftLineNumbers(int64_t delta) const { view->GetPaneData(pane).firstLine += delta; }
    void ShiftBookmarks(int64_t fromLine, int64_t delta) const
    {
        view->ShiftBookmarksForPane(pane, fromLine, delta);
    }
    // Moves carets, selections and marks at or behind an offset.
    void MoveMarks(int64_t from, int64_t delta) const { view->MoveMarksForPane(pane, from, delta); }
    bool ReadSegment(int64_t start, int64_t end) const { return view->ReadPaneSegment(pane, start, end); }
    void UpdateCaretStatus() const { view->UpdateCaretStatusForPane(pane); }
};

inline zvViewPane zvView::GetActivePaneRef() { return zvViewPane{this, 0}; }
