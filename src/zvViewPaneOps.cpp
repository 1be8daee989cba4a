// The view's pane operation layer and pane state accessors. Commands,
// scripts and macros work on the view; these route each editing, display and
// query operation to the control of the pane concerned, answering a fixed
// default for a pane that has no control, and read the view's own record of
// each pane (selections and carets as document offsets, mode flags).
#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>
#include <exception>

#include "Generated/zvConfig.h"
#include "common/Log.h"
#include "zvDoc.h"
#include "zvQuickFindPanel.h"
#include "zvTextCtrl.h"
#include "zvView.h"

namespace {

// The caret list entry a caret number names, or null for the main fields:
// numbers of 0 or less, past the list or not in it stand for the main caret.
const CaretEntry* FindCaretEntry(const viewData& pane, int caret)
{
    if (caret <= 0 || static_cast<size_t>(caret) >= pane.carets.size())
        return nullptr;
    for (const CaretEntry& entry : pane.carets) {
        if (entry.number == caret)
            return &entry;
    }
    return nullptr;
}

// A settings text; the default when the store cannot be opened.
wxString ReadSetting(const wxString& section, const wxString& key, const wxString& def)
{
    try {
        return zvConfig::Get()->ReadValue(section, key, def, false);
    } catch (const std::exception& e) {
        ZV_LOG << "zvView: settings unreadable: " << e.what() << std::endl;
    } catch (...) {
    }
    return def;
}

// A decimal number from a text setting, clamped; the default when the text
// holds no number.
int64_t ReadNumberSetting(const wxString& section, const wxString& key, int64_t def, int64_t low, int64_t high)
{
    long long value = 0;
    if (!ReadSetting(section, key, wxString::Format("%lld", static_cast<long long>(def))).Trim().Trim(false).ToLongLong(&value))
        value = def;
    return std::clamp<int64_t>(value, low, high);
}

bool ReadBoolSetting(const wxString& section, const wxString& key, bool def)
{
    const wxString text = ReadSetting(section, key, def ? wxS("true") : wxS("false")).Trim().Trim(false).Lower();
    if (text == wxS("true") || text == wxS("1") || text == wxS("yes"))
        return true;
    if (text == wxS("false") || text == wxS("0") || text == wxS("no"))
        return false;
    return def;
}

} // namespace

// ---- pane operation layer -----------------------------------------------------------------

int64_t zvView::SetCtrlTextForPane(int pane, const wchar_t* text, int64_t count)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    if (!ctrl)
        return 0;
    return ctrl->SetText(text, count) ? 1 : 0;
}

bool zvView::InvalidateLayoutForPane(int pane)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    if (!ctrl)
        return false;
    ctrl->InvalidateLayout();
    return true;
}

void zvView::RefreshAllPanes()
{
    for (int pane : GetPaneIndices()) {
        if (zvTextCtrl* ctrl = GetTextCtrl(pane))
            ctrl->RefreshAll();
    }
}

bool zvView::RefreshGuttersForPane(int pane)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    if (!ctrl)
        return false;
    ctrl->RefreshGutters();
    return true;
}

void zvView::RefreshMarks()
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!ctrl)
        return;
    ctrl->RefreshGutters();
    bool independent = false;
    try {
        independent = zvConfig::Get()->m_IndepentdentBookmarks;
    } catch (...) {
    }
    if (independent)
        return;
    zvTextCtrl* other = GetTextCtrl(m_activePane ^ 1);
    if (other && other != ctrl)
        other->RefreshGutters();
}

int64_t zvView::SetCompositionText(const wxString& text, int style)
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!ctrl)
        return 0;
    return ctrl->SetCompositionText(wxString(text), style) ? 1 : 0;
}

bool zvView::HasCompositionState() const
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    return ctrl && !ctrl->m_composition.empty();
}

int64_t zvView::GetCaretColumnForPane(int pane, int caret)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    return ctrl ? ctrl->CaretColumnInLine(caret) : 0;
}

int64_t zvView::GetLineOfIndexForPane(int pane, int64_t index)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    return ctrl ? ctrl->LineOfPosition(index) : 0;
}

int64_t zvView::GetVisualLineOfIndex(int64_t index)
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!ctrl)
        return 0;
    // The control resolves -1 itself; -2 is the main caret's selection start.
    return ctrl->VisibleIndexOf(index == -2 ? ctrl->ResolvePosition(index) : index);
}

int64_t zvView::GetLineTextForCaret(std::vector<wchar_t>& out, int caret)
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!ctrl)
        return 0;
    return ctrl->GetLineText(ctrl->DocumentLineOf(ctrl->CaretIndex(caret)), out);
}

int64_t zvView::GetLineLength(int64_t line)
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    return ctrl ? ctrl->LineLengthAt(line) : 0;
}

int64_t zvView::GetLineText(int64_t line, std::vector<wchar_t>& out)
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    return ctrl ? ctrl->GetLineText(line, out) : 0;
}

int64_t zvView::GetLineStartIndexForPane(int pane, int64_t line)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    return ctrl ? ctrl->LineStartOfNumber(line) : 0;
}

bool zvView::GetCharNearCaret(int caret, int64_t distance, uint32_t* ch) const
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!ctrl)
        return false;
    wchar_t c = 0;
    if (!ctrl->CharAtCaret(distance, caret, c))
        return false;
    if (ch)
        *ch = static_cast<uint32_t>(c);
    return true;
}

int64_t zvView::CtrlMoveWordLeft(int caret, bool extend)
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    return ctrl ? (ctrl->MoveWord(false, extend, caret) ? 1 : 0) : 0;
}

int64_t zvView::CtrlMoveWordRight(int caret, bool extend)
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    return ctrl ? (ctrl->MoveWord(true, extend, caret) ? 1 : 0) : 0;
}

int64_t zvView::CtrlMoveWordEndLeft(int caret, bool extend)
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    return ctrl ? (ctrl->MoveWordEnd(false, extend, caret) ? 1 : 0) : 0;
}

int64_t zvView::CtrlMoveWordEndRight(int caret, bool extend)
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    return ctrl ? (ctrl->MoveWordEnd(true, extend, caret) ? 1 : 0) : 0;
}

int64_t zvView::CtrlMoveLineEnd(int caret, bool extend)
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    return ctrl ? (ctrl->MoveHomeEnd(false, extend, caret, false) ? 1 : 0) : 0;
}

int64_t zvView::CtrlMoveLineHome(int caret, bool extend)
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    return ctrl ? (ctrl->MoveHomeEnd(true, extend, caret, false) ? 1 : 0) : 0;
}

int32_t zvView::ScanIndentMarkers(int64_t /*line*/)
{
    // The control has no indent-marker scan yet: "neither opens nor closes".
    return -1;
}

int64_t zvView::ExpandIndentRun(const wchar_t* /*run*/, int64_t /*count*/, std::vector<wchar_t>& out)
{
    // The control has no indentation conversion yet.
    out.clear();
    return 0;
}

int64_t zvView::SetLanguageForPane(int pane, int32_t startLanguage, int32_t documentLanguage)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    if (!ctrl)
        return 0;
    // Hex listings are never coloured.
    if (m_panes[pane & 1].hexMode)
        startLanguage = documentLanguage = -1;
    return ctrl->SetLanguages(startLanguage, documentLanguage) ? 1 : 0;
}

int64_t zvView::SetCtrlSegmentValueForPane(int pane, int32_t value)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    if (!ctrl)
        return 0;
    ctrl->SetDisplayValue(value);
    return 1;
}

bool zvView::SetLineMarkForPane(int pane, int64_t lineNumber, bool mark)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    if (!ctrl)
        return false;
    ctrl->SetBookmarkMark(lineNumber, mark);
    return true;
}

int64_t zvView::ClearLineMarksForPane(int pane)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    if (!ctrl)
        return 0;
    return ctrl->ClearLineBookmarks(true) ? 1 : 0;
}

void zvView::SetCtrlSize(int width, int height)
{
    if (zvTextCtrl* ctrl = GetActiveTextCtrl())
        ctrl->SetSize(std::max(width, 0), std::max(height, 0));
}

// The clipboard operations of the control; without a control nothing is
// read or written.
int64_t zvView::GetClipboardString(wxString& out)
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!ctrl) {
        out.clear();
        return 0;
    }
    return ctrl->GetClipboardString(out);
}

int64_t zvView::GetClipboardBytes(std::vector<char>& out)
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!ctrl) {
        out.clear();
        return 0;
    }
    return ctrl->GetClipboardBytes(out);
}

int64_t zvView::GetClipboardText(std::vector<wchar_t>& out)
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!ctrl) {
        out.clear();
        return 0;
    }
    return ctrl->GetClipboardText(out);
}

int64_t zvView::CopyTextToClipboardForPane(int pane, const wchar_t* text, int64_t count, bool append)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    return ctrl && ctrl->CopyCharsToClipboard(text, count, append) ? 1 : 0;
}

int64_t zvView::CopyBytesToClipboardForPane(int pane, const char* bytes, int64_t count)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    return ctrl && ctrl->CopyBytesToClipboard(bytes, count, false) ? 1 : 0;
}

int64_t zvView::CopyCharsToClipboardForPane(int pane, const wchar_t* text, int64_t count)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    return ctrl && ctrl->CopyCharsToClipboard(text, count, false) ? 1 : 0;
}

int64_t zvView::SetUsePrimarySelection(bool use)
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!ctrl)
        return 0;
    ctrl->m_usePrimarySelection = use;
    return 1;
}

int64_t zvView::GetUsePrimarySelection() const
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    return ctrl && ctrl->m_usePrimarySelection ? 1 : 0;
}

int64_t zvView::GetLineNumberOfIndexForPane(int pane, int64_t index)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    return ctrl ? ctrl->DocumentLineOf(index) : 0;
}

int64_t zvView::GetLinesPerWindowForPane(int pane, bool withMap)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    return ctrl ? ctrl->VisibleRows(withMap) : 0;
}

bool zvView::IsCtrlPending() const
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    return ctrl && ctrl->IsActive();
}

bool zvView::ShowLineNumbersForPane(int pane, bool show)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    if (!ctrl)
        return false;
    ctrl->ShowLineNumbers(show);
    return true;
}

bool zvView::ShowRulerForPane(int pane, bool show, bool fixedFirstMarker)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    if (!ctrl)
        return false;
    ctrl->ShowRuler(show, fixedFirstMarker);
    return true;
}

bool zvView::ShowColumnMarkersForPane(int pane, bool show)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    if (!ctrl)
        return false;
    ctrl->ShowColumnMarkers(show);
    // A fixed first marker means nothing without markers.
    if (!show)
        ctrl->m_fixedMarkerStrip = false;
    return true;
}

bool zvView::SetFixedMarkerStripForPane(int pane, bool fixed)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    if (!ctrl)
        return false;
    ctrl->m_fixedMarkerStrip = fixed;
    return true;
}

bool zvView::SetBookmarkMarginOptions(bool showMargin, bool wide, bool narrow)
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!ctrl)
        return false;
    // The renderer knows the margin only as shown or not; a hex listing has none.
    ctrl->GetRenderer().m_showBookmarks = showMargin && (wide || narrow) && !IsHexMode();
    ctrl->UpdateGutters();
    RemarkBookmarksForPane(m_activePane, true);
    return true;
}

int64_t zvView::SetShowWhitespaceForPane(int pane, bool spacesTabs, bool lineEndings, bool pageBreaks)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    if (!ctrl)
        return 0;
    const bool hex = m_panes[pane & 1].hexMode != 0;
    if (hex) {
        ctrl->SetWhitespaceDisplay(false, false, false);
        // The control keeps its line-end flag in hex mode; the view wants all off.
        ctrl->m_showLineEnds = false;
        return 0;
    }
    ctrl->SetWhitespaceDisplay(spacesTabs, lineEndings, pageBreaks);
    return 1;
}

bool zvView::SetLineTerminatorForPane(int pane, int kind)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    if (!ctrl)
        return false;
    ctrl->SetTerminatorKind(kind);
    return true;
}

bool zvView::SetInsertModeForPane(int pane, bool insert)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    if (!ctrl)
        return false;
    ctrl->SetInsertMode(insert);
    return true;
}

bool zvView::IsInsertMode() const
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    return ctrl && ctrl->m_insertMode;
}

bool zvView::HasKeptSelection() const
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    return ctrl && ctrl->KeptSelection();
}

bool zvView::ReleaseKeptSelection()
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!ctrl)
        return false;
    ctrl->ReleaseKeptSelection();
    return true;
}

bool zvView::DropKeptSelection()
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!ctrl)
        return false;
    ctrl->DropKeptSelection();
    return true;
}

int64_t zvView::GetSelectionLineSpan()
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    return ctrl ? ctrl->SelectionLineSpan(0) : 0;
}

int64_t zvView::GetFirstVisibleIndexForPane(int pane)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    return ctrl ? ctrl->GetFirstVisibleIndex() : 0;
}

int64_t zvView::GetLastVisibleIndexForPane(int pane)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    return ctrl ? ctrl->GetLastVisibleIndex() : 0;
}

bool zvView::ScrollToIndexForPane(int pane, int64_t index)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    if (!ctrl)
        return false;
    ctrl->ScrollToIndex(index);
    return true;
}

bool zvView::GetVisibleLineInfoForPane(int pane, int64_t index, int64_t& firstShown, int64_t& lineCount)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    if (!ctrl)
        return false;
    const std::pair<int64_t, int64_t> info = ctrl->VisibleLineOf(index);
    firstShown = info.first;
    lineCount = info.second;
    return true;
}

bool zvView::GetScrollRoomForPane(int pane, bool below, int64_t& rows)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    if (!ctrl)
        return false;
    // Counted from the start of the logical line that holds the top row, so
    // that a wrapped line is never split between a load and a scroll.
    const int64_t count = ctrl->UsedLineCount();
    const int64_t top = std::clamp<int64_t>(ctrl->GetRenderer().m_topLine, 0, std::max<int64_t>(count - 1, 0));
    const int64_t first = ctrl->FirstRowOfLine(top);
    const int64_t above = std::max<int64_t>(ctrl->VisibleLinesBetween(first, 0), 0);
    rows = below ? std::max<int64_t>(ctrl->VisibleLineCount() - above, 0) : above;
    return true;
}

int64_t zvView::GetPageTargetForPane(int pane, bool page, bool down, int64_t& index)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    if (!ctrl)
        return 0;
    return ctrl->NextTopRowStart(down, page, index) ? 1 : 0;
}

bool zvView::GetPageStartIndexForPane(int pane, bool down, int64_t& index)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    if (!ctrl)
        return false;
    index = ctrl->RowStartAfterPage(down);
    return true;
}

int64_t zvView::SetSelectExtend(bool on)
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!ctrl)
        return 0;
    ctrl->m_selectExtend = on;
    return 1;
}

int64_t zvView::GetSelectExtend() const
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    return ctrl && ctrl->m_selectExtend ? 1 : 0;
}

int64_t zvView::SetSelectModeHold(bool on)
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!ctrl)
        return 0;
    ctrl->m_selectModeSticky = on;
    return 1;
}

int64_t zvView::GetSelectModeHold() const
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    return ctrl && ctrl->m_selectModeSticky ? 1 : 0;
}

bool zvView::SetSegmentInfoForPane(int pane, int64_t firstLine, bool atFileStart, bool atFileEnd)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    if (!ctrl)
        return false;
    ctrl->SetLineNumbering(firstLine, atFileStart, atFileEnd);
    ctrl->m_segmentAtTextStart = atFileStart ? 1 : 0;
    ctrl->m_segmentAtDocumentEnd = atFileEnd ? 1 : 0;
    return true;
}

bool zvView::ApplyWordWrapToCtrlForPane(int pane, bool on)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    if (!ctrl)
        return false;
    ctrl->SetWordWrap(on, m_wrapMode, m_wrapColumn);
    return true;
}

int64_t zvView::GetWrapBreak(const wchar_t* text, int64_t count, int64_t column)
{
    if (zvTextCtrl* ctrl = GetActiveTextCtrl())
        return ctrl->GetWrapBreak(text, count, column);
    // The line limit the layout itself uses; a broken setting never gives 0.
    return ReadNumberSetting(wxS("Settings"), wxS("Max Columns"), 4096, 1, 20000);
}

bool zvView::SetTabStopsForPane(int pane, const std::vector<int64_t>& stops)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    if (!ctrl)
        return false;
    ctrl->SetTabStops(stops);
    return true;
}

bool zvView::SetFontForPane(int pane, const wxFont& font)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    if (!ctrl)
        return false;
    ctrl->SetFont(font);
    return true;
}

wxFont zvView::GetCurrentFont() const
{
    const viewData& pane = GetActivePaneData();
    if (pane.hexMode)
        return m_hexFont;
    if (pane.columnMode)
        return m_columnFont;
    return m_textFont;
}

bool zvView::IsProportionalFont() const
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!ctrl)
        return false;
    const wxFont font = ctrl->GetFont();
    return font.IsOk() && !font.IsFixedWidth();
}

bool zvView::IsCaretOnScreenForPane(int pane) const
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    return ctrl && ctrl->IsCaretOnScreen();
}

int64_t zvView::GetCaretCountForPane(int pane) const
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    return ctrl ? ctrl->CaretCount() : 1;
}

void zvView::SuspendCaret()
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!ctrl)
        return;
    // Several carets are redrawn once, when the caret comes back.
    if (ctrl->CaretCount() > 1)
        ctrl->m_updateHold = 1;
    ctrl->SuspendCaret();
}

void zvView::ResumeCaret()
{
    if (zvTextCtrl* ctrl = GetActiveTextCtrl())
        ctrl->ResumeCaret();
}

bool zvView::IsCaretLineVisibleForPane(int pane) const
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    return ctrl && ctrl->IsCaretLineVisible();
}

int64_t zvView::GetCtrlCaretOffset(int caret)
{
    // The control has no caret-offset query of its own yet; its caret index
    // is the nearest it knows.
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    return ctrl ? ctrl->CaretIndex(caret) : 0;
}

bool zvView::SetCaretIndex(int64_t index)
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!ctrl)
        return false;
    ctrl->SetCaretIndex(index);
    return true;
}

int64_t zvView::GetCaretIndex(int caret)
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    return ctrl ? ctrl->CaretIndex(caret) : -1;
}

bool zvView::HandleKeyDown(int key, bool shift, bool ctrlKey, int caret)
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!ctrl)
        return false;
    const bool handled = ctrl->HandleKeyDown(key, shift, ctrlKey, caret);
    UpdateCaretStatus();
    return handled;
}

bool zvView::ScrollLinesForPane(int pane, int lines)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    if (!ctrl)
        return false;
    ctrl->ScrollLines(lines);
    return true;
}

bool zvView::BeginUpdateForPane(int pane, bool hold)
{
    viewData& data = m_panes[pane & 1];
    if (hold)
        data.updateHeld = 1;
    if (!data.textCtrl)
        return false;
    const bool wasHeld = data.textCtrl->m_updateHold != 0;
    data.textCtrl->m_updateHold = 1;
    return wasHeld;
}

bool zvView::MarkCaretMoved()
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!ctrl)
        return false;
    const bool wasClear = ctrl->m_caretMoved == 0;
    ctrl->m_caretMoved = 1;
    return wasClear;
}

bool zvView::EndUpdateForPane(int pane)
{
    viewData& data = m_panes[pane & 1];
    // Holds do not nest: one end releases them all.
    data.updateHeld = 0;
    if (!data.textCtrl)
        return false;
    return data.textCtrl->EndUpdate();
}

bool zvView::IsUpdateHeld() const
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    return ctrl && ctrl->m_updateHold != 0;
}

bool zvView::HasVirtualColumns(int caret)
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    return ctrl && ctrl->HasVirtualSpaces(caret);
}

int64_t zvView::GetVirtualColumnPadding(int caret, std::vector<wchar_t>& out)
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!ctrl)
        return 0;
    try {
        return ctrl->TakeVirtualSpaces(caret, false, out);
    } catch (const std::exception&) {
        // Logged by the control; the caller gets no padding.
        out.clear();
        return 0;
    }
}

bool zvView::IsPaneModified(bool includeOther) const
{
    if (IsPaneModified(m_activePane))
        return true;
    const int other = GetOtherPaneIndex();
    return includeOther && other != m_activePane && IsPaneModified(other);
}

void zvView::SetPaneModifiedForPane(int pane, bool modified)
{
    viewData& data = m_panes[pane & 1];
    if (!data.textCtrl) {
        data.modified = modified;
        return;
    }
    data.textCtrl->SetChanged(modified);
}

bool zvView::SetPaneModified(bool modified, bool alsoOther)
{
    if (!GetActiveTextCtrl())
        return false;
    SetPaneModifiedForPane(m_activePane, modified);
    const int other = GetOtherPaneIndex();
    if (alsoOther && other != m_activePane && GetTextCtrl(other))
        SetPaneModifiedForPane(other, modified);
    return true;
}

bool zvView::IsSegmentAtFileEndForPane(int pane) const
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    return !ctrl || ctrl->m_segmentAtDocumentEnd != 0;
}

int64_t zvView::MoveCaretToMarginLine(int64_t y)
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    return ctrl && ctrl->MoveCaretToMarginLine(wxPoint(0, int(y))) ? 1 : 0;
}

bool zvView::IsTextLoadedForPane(int pane) const
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    return ctrl && ctrl->m_textLoaded;
}

bool zvView::SetCtrlEncodingForPane(int pane, int32_t encoding)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    if (!ctrl)
        return false;
    ctrl->m_encoding = encoding;
    return true;
}

int32_t zvView::GetCtrlEncoding() const
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    return ctrl ? ctrl->m_encoding : 0;
}

int64_t zvView::GetKeywordSpelling(int32_t language, int64_t& position, wchar_t* buffer, int64_t capacity,
                                   bool onlyWhenDiffering)
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!ctrl)
        return -1;
    return ctrl->KeywordAtCaret(language, position, buffer, capacity, false, onlyWhenDiffering);
}

int64_t zvView::ShowCompletionList(const wxArrayString& words, const wxString& prefix)
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!ctrl)
        return 0;
    std::vector<zvTextCtrl::CompletionEntry> entries;
    entries.reserve(words.size());
    for (const wxString& word : words)
        entries.push_back({word, nullptr});
    return ctrl->ShowCompletionList(entries, prefix) ? 1 : 0;
}

bool zvView::IsCompletionListShown() const
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    return ctrl && ctrl->IsCompletionListShown();
}

int64_t zvView::UpdateCompletionList(const wxString& prefix)
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    return ctrl && ctrl->UpdateCompletionList(prefix) ? 1 : 0;
}

int64_t zvView::FinishCtrlInput()
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!ctrl)
        return 0;
    if (ctrl->IsCompletionListShown()) {
        ctrl->FinishCompletion();
        ctrl->Refresh(false);
    }
    return 1;
}

int64_t zvView::GetHorizontalScrollOffset() const
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    return ctrl ? ctrl->GetRenderer().m_scrollX : 0;
}

void zvView::SetHorizontalScroll(int64_t position)
{
    if (zvTextCtrl* ctrl = GetActiveTextCtrl())
        ctrl->SetHorizontalScroll(position);
}

bool zvView::ReleaseMouse()
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!ctrl)
        return false;
    ctrl->LinkEndMouseSelection();
    ctrl->UpdatePointerShape(ctrl->ScreenToClient(wxGetMousePosition()));
    ctrl->m_dragging = false;
    if (ctrl->HasCapture())
        ctrl->ReleaseMouse();
    ctrl->m_mouseCaptured = false;
    return true;
}

bool zvView::IsDragTextPending() const
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    return ctrl && ctrl->m_dragTextPending;
}

bool zvView::IsMouseSelecting() const
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    return ctrl && ctrl->m_dragging;
}

bool zvView::HitTestLastPoint(wxPoint& point, int64_t& index)
{
    point = m_lastPoint;
    index = -1;
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!ctrl)
        return false;
    index = ctrl->HitTestForView(m_lastPoint);
    return true;
}

bool zvView::MoveCaretToPoint(const wxPoint& point, bool /*extend*/)
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!ctrl)
        return false;
    m_lastPoint = point;
    ctrl->MoveCaretToPoint(point);
    return true;
}

bool zvView::GetParagraphRange(int64_t& start, int64_t& end)
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!ctrl)
        return false;
    return ctrl->GetParagraphRange(start, end);
}

void zvView::GetReformatOptions(ReformatOptions& options) const
{
    const wxString section = wxS("ReformattingOptions");
    options.hangingIndentOn = ReadBoolSetting(section, wxS("ChkBoxHangingIndent"), false) ? 1 : 0;
    options.useSpecifiedMargin = ReadBoolSetting(section, wxS("RdbLeftMargin"), true) ? 0 : 1;
    // Sizes the reformatter fills and divides by: kept within sane ranges.
    options.alignment = static_cast<int32_t>(ReadNumberSetting(section, wxS("AlignmentValue"), 0, 0, 3));
    options.hangingIndent = static_cast<int32_t>(ReadNumberSetting(section, wxS("HangingIndent"), 4, 0, 100));
    options.leftMargin = static_cast<int32_t>(ReadNumberSetting(section, wxS("SpecifyMargin"), 4, 0, 100));
    options.rightMargin = static_cast<int32_t>(ReadNumberSetting(section, wxS("RightMarginValue"), 80, 1, 20000));
}

int64_t zvView::GetLineCount()
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    return ctrl ? ctrl->UsedLineCount() : 0;
}

bool zvView::IsDocumentMapShown() const
{
    if (zvTextCtrl* ctrl = GetTextCtrl(0))
        return ctrl->IsMapShown();
    zvTextCtrl* ctrl = GetTextCtrl(1);
    return ctrl && ctrl->IsMapShown();
}

void zvView::ShowDocumentMap(bool show)
{
    zvTextCtrl* first = GetTextCtrl(0);
    if (first)
        first->ShowDocumentMap(show);
    zvTextCtrl* second = GetTextCtrl(1);
    if (second && second != first)
        second->ShowDocumentMap(show);
}

void zvView::ClearStyleRuns()
{
    zvTextCtrl* first = GetTextCtrl(0);
    if (first)
        first->ResetStyleRuns();
    zvTextCtrl* second = GetTextCtrl(1);
    if (second && second != first)
        second->ResetStyleRuns();
}

bool zvView::IsTemplateActive() const
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    return ctrl && ctrl->IsPlaceholderActive();
}

int64_t zvView::GetTemplateRangeStart() const
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    return ctrl ? ctrl->m_placeholders.base : 0;
}

bool zvView::IsSelectionInTemplateRange()
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!ctrl)
        return true;
    if (ctrl->CaretCount() > 1)
        return false;
    int64_t start = 0;
    int64_t end = 0;
    ctrl->GetCaretSelection(start, end, 0, false);
    const int64_t first = ctrl->m_placeholders.base;
    const int64_t last = ctrl->m_placeholders.end;
    return start >= first && start <= last && end >= first && end <= last;
}

bool zvView::HasQuickFindBar() const
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    return ctrl && ctrl->IsQuickFindShown();
}

void zvView::OpenQuickFindPanel()
{
    if (zvTextCtrl* ctrl = GetActiveTextCtrl())
        ctrl->OpenQuickFindPanel();
}

bool zvView::IsQuickFindFocused() const
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    return ctrl && ctrl->QuickFindHasFocus();
}

wxWindow* zvView::GetQuickFindText() const
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    return ctrl && ctrl->m_quickFind ? ctrl->m_quickFind->GetTextField() : nullptr;
}

// ---- pane state accessors -------------------------------------------------------------------

int64_t zvView::GetSelectionStartForPane(int pane, int caret) const
{
    const viewData& data = m_panes[pane & 1];
    const CaretEntry* entry = FindCaretEntry(data, caret);
    return entry ? entry->selectionStart : data.selectionStart;
}

int64_t zvView::GetSelectionEndForPane(int pane, int caret) const
{
    const viewData& data = m_panes[pane & 1];
    const CaretEntry* entry = FindCaretEntry(data, caret);
    return entry ? entry->selectionEnd : data.selectionEnd;
}

int64_t zvView::GetAnchorForPane(int pane, int caret) const
{
    const viewData& data = m_panes[pane & 1];
    const CaretEntry* entry = FindCaretEntry(data, caret);
    return entry ? entry->anchor : data.anchor;
}

int64_t zvView::GetCaretPositionForPane(int pane, int caret) const
{
    const viewData& data = m_panes[pane & 1];
    const CaretEntry* entry = FindCaretEntry(data, caret);
    return entry ? entry->caretPos : data.caretPos;
}

void zvView::GetSelection(int64_t& start, int64_t& end) const
{
    const viewData& data = GetActivePaneData();
    start = data.selectionStart;
    end = data.selectionEnd;
}

bool zvView::IsForwardSelectionForPane(int pane, int caret) const
{
    const int64_t anchor = GetAnchorForPane(pane, caret);
    return !(anchor != GetSelectionStartForPane(pane, caret) && anchor == GetSelectionEndForPane(pane, caret));
}

bool zvView::HasSelectionForPane(int pane, int caret) const
{
    const viewData& data = m_panes[pane & 1];
    int asked = caret;
    if (data.caretCount < 2 || caret == data.activeCaret) {
        asked = caret <= 0 ? data.activeCaret : caret;
        if (asked == 0) {
            if (data.columnMode)
                return data.columnSelStart != data.columnSelEnd;
            return data.selectionStart != data.selectionEnd;
        }
    } else if (caret == -1) {
        return data.hasSelection != 0;
    }
    int64_t start = 0;
    int64_t end = 0;
    GetCtrlCaretIndicesForPane(pane, start, end, asked, false, false);
    return start != end;
}

bool zvView::HasAnySelectionForPane(int pane)
{
    viewData& data = m_panes[pane & 1];
    data.hasSelection = 0;
    bool any = false;
    if (data.caretCount < 2) {
        any = HasSelectionForPane(pane, data.activeCaret);
    } else {
        any = std::any_of(data.carets.begin(), data.carets.end(),
                          [](const CaretEntry& entry) { return entry.selectionEnd != entry.selectionStart; });
    }
    data.hasSelection = any ? 1 : 0;
    return any;
}

int64_t zvView::GetCtrlCaretIndicesForPane(int pane, int64_t& start, int64_t& end, int caret, bool whole,
                                           bool /*flag*/) const
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    if (!ctrl)
        return 0;
    return ctrl->GetCaretSelection(start, end, caret, whole) ? 1 : 0;
}

void zvView::AdjustOffsetsForEdit(int pane, int64_t offset, int64_t change, int caret)
{
    viewData& data = m_panes[pane & 1];
    auto shift = [offset, change](int64_t& value) {
        if (value > offset)
            value += change;
    };
    // The other carets of a multi-caret edit; the one that made it placed itself.
    if (change != 0 && caret != -1 && data.caretCount > 1 &&
        data.carets.size() == static_cast<size_t>(data.caretCount)) {
        for (CaretEntry& entry : data.carets) {
            if (entry.number == caret)
                continue;
            shift(entry.anchor);
            shift(entry.selectionStart);
            shift(entry.caretPos);
            shift(entry.selectionEnd);
        }
    }
    // Number 0 is the main caret, which placed itself.
    if (caret != 0) {
        shift(data.anchor);
        shift(data.selectionStart);
        shift(data.caretPos);
        shift(data.selectionEnd);
    }
}

bool zvView::HasDocumentChangeList(int pane) const
{
    if (m_panes[pane & 1].hexMode)
        return false;
    const zvDocument* doc = GetZvDocument();
    return doc && !doc->GetHiddenRanges().empty();
}

bool zvView::NotifyTextChangedForPane(int pane, bool notifyFrame, int64_t offset, int64_t change, int caret)
{
    // The main frame's position history does not exist yet; nothing to shift.
    (void)notifyFrame;
    ++m_editNotifyCount;
    AdjustOffsetsForEdit(pane, offset, change, caret);
    return AdjustFoundRangesForEdit(pane, offset, change);
}

bool zvView::NotifyPaneTextChanged(int pane, bool notifyFrame, int64_t offset, int64_t change, int caret)
{
    if (change == 0)
        return false;
    return NotifyTextChangedForPane(pane, notifyFrame, offset, change, caret);
}

bool zvView::NotifyTextChanged(int64_t offset, int64_t change, int caret)
{
    if (change == 0)
        return false;
    return NotifyTextChangedForPane(m_activePane, true, offset, change, caret);
}

bool zvView::IsAtEndOfFile()
{
    const int64_t caret = GetActivePaneData().caretPos;
    if (caret != GetDocumentLength()) {
        if (caret != m_eofCaret) {
            m_eofCaret = caret;
            return false;
        }
        if (m_editNotifyCount != m_eofChangeCount) {
            m_eofChangeCount = m_editNotifyCount;
            return false;
        }
        // Asked again with no caret move and no edit: a loop that makes no
        // progress ends here.
    }
    m_eofCaret = -1;
    m_eofChangeCount = 0;
    return true;
}

wxArrayString zvView::GetCaretCharInfo() const
{
    wxArrayString info;
    uint32_t ch = 0;
    wxString character;
    if (GetCharNearCaret(GetActivePaneData().activeCaret, 0, &ch) && ch != 0)
        character = wxString(wxUniChar(ch));
    info.Add(character);
    const long long offset = static_cast<long long>(GetActivePaneData().caretPos);
    info.Add(wxString::Format("%lld", offset));
    info.Add(wxString::Format("0x%llx", static_cast<unsigned long long>(offset)));
    return info;
}

bool zvView::CommitControlEdit()
{
    // The control's name for taking back a template inserted only
    // tentatively, as soon as the user does anything but accept it.
    return TakeBackTentativeTemplate();
}
