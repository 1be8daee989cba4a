// Caret movement and selection commands of the view: cursor and page keys
// at every caret, document and line edges, words, paragraphs, select line,
// word and all, the scroll commands, Escape, the selection-extension mode a
// held Shift (or a script) turns on, and the bookkeeping after each command
// (primary selection, found highlights, automatic column mode). Also the
// fields of an inserted template and keeping a pane's place across reloads.
#include <wx/utils.h>

#include <algorithm>
#include <cwctype>
#include <new>

#include "FindReplace/zvLegacyREFind.h"
#include "Generated/zvConfig.h"
#include "commands/zvCommandIds.h"
#include "common/Log.h"
#include "util/zvCodePages.h"
#include "zvDoc.h"
#include "zvFile.h"
#include "zvTextCtrl.h"
#include "zvUndo.h"
#include "zvView.h"
#include "zvViewWordRules.h"

namespace {

constexpr int kKeyLeft = 314;
constexpr int kKeyUp = 315;
constexpr int kKeyRight = 316;
constexpr int kKeyDown = 317;
constexpr int kKeyPageUp = 366;
constexpr int kKeyPageDown = 367;
constexpr int kIdNextLine = 31350;
constexpr int kIdPrevLine = 31352;

bool IsNavigationKey(int key)
{
    switch (key) {
    case kKeyLeft:
    case kKeyUp:
    case kKeyRight:
    case kKeyDown:
    case kKeyPageUp:
    case kKeyPageDown:
    case kIdNextLine:
    case kIdPrevLine: return true;
    default: return false;
    }
}

bool ConfigFlag(bool zvConfig::*member, bool fallback)
{
    const zvConfig* config = zvConfig::Get();
    return config ? config->*member : fallback;
}

std::wstring ReadDelimiters(const char* key)
{
    static const char* const kDefault = "205c222c7b7d3c3e";
    zvConfig* config = zvConfig::Get();
    const wxString stored = config ? config->ReadValue("Settings", key, kDefault, false) : wxString(kDefault);
    return zvwordrules::DelimitersFromHex(stored);
}

} // namespace

// ---- selection-extension mode and after-command bookkeeping ----------------------------------------

bool zvView::SetSelectMode(bool on, bool force)
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!ctrl || ctrl->m_selectExtend == on)
        return true;
    if (on) {
        ctrl->m_selectExtend = true;
        return true;
    }
    // A Shift key held down keeps the mode, unless a script drives the view.
    if (!force && !ctrl->m_selectModeSticky && IsShiftKeyDown())
        return true;
    CopyToPrimarySelection();
    ctrl->m_selectExtend = false;
    return true;
}

int zvView::EndEdit(int caret)
{
    const int pane = m_activePane;
    viewData& d = m_panes[pane & 1];
    UpdateCaretStatusForPane(pane, caret);
    if (!d.textCtrl)
        return 1;
    const bool selected = HasSelectionForPane(pane, 0);
    if (!d.selectionCommandState) {
        if (!selected)
            return 1;
        CopyToPrimarySelection();
        UpdateFoundHighlightsForPane(pane, false);
        d.selectionCommandState = 1;
        return 1;
    }
    if (!selected) {
        UpdateFoundHighlightsForPane(pane, false);
        GetActivePaneRef().LeaveAutoColumnMode();
        d.selectionCommandState = 0;
    }
    return 1;
}

bool zvView::BeginAutomatedInput()
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    SetInsertMode(ConfigFlag(&zvConfig::m_InsertMode, true));
    if (!ctrl)
        return false;
    ctrl->m_selectModeSticky = true;
    ctrl->m_selectExtend = false;
    return true;
}

bool zvView::EndAutomatedInput()
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    SetInsertMode(ConfigFlag(&zvConfig::m_InsertMode, true));
    if (!ctrl)
        return false;
    ctrl->m_selectModeSticky = false;
    if (ctrl->m_selectExtend) {
        CopyToPrimarySelection();
        ctrl->m_selectExtend = false;
    }
    return true;
}

// ---- keys ---------------------------------------------------------------------------------------

bool zvView::MoveByKey(int key, bool select, bool controlKey)
{
    const int pane = m_activePane;
    viewData& d = m_panes[pane & 1];
    if (IsNavigationKey(key)) {
        SetSelectMode(select, false);
        if (!select) {
            if (HasSelectionForPane(pane, 0)) {
                int64_t target = d.caretPos;
                if (!ConfigFlag(&zvConfig::m_CursorOffSelection, false)) {
                    if (key == kKeyLeft || key == kKeyUp || key == kIdPrevLine)
                        target = std::min(d.selectionStart, d.selectionEnd);
                    else if (key == kKeyRight || key == kKeyDown || key == kIdNextLine)
                        target = std::max(d.selectionStart, d.selectionEnd);
                }
                // The control can collapse only what it holds; a selection
                // end beyond the loaded text is reached by the view.
                if (d.textCtrl && !IsOffsetInLoadedTextForPane(pane, target)) {
                    SetSelectionForPane(pane, target, target, true, true);
                    ScrollToPositionForPane(pane, target, 4);
                    if (key == kKeyLeft || key == kKeyRight) {
                        EndEdit(0);
                        return true;
                    }
                }
            } else if ((key == kKeyLeft || key == kKeyRight) && MoveColumnCaret(key == kKeyRight)) {
                return true;
            }
        }
    }
    zvTextCtrl* ctrl = d.textCtrl;
    if (!ctrl)
        return false;
    BeginEdit(true, true, true);
    const bool wasHeld = BeginUpdateForPane(pane, true);
    const int count = int(std::max<int64_t>(1, ctrl->CaretCount()));
    int64_t scroll = 0;
    for (int k = 0; k < count && k < int(ctrl->CaretCount()); ++k) {
        const int64_t lines = ctrl->MoveByKey(key, select, controlKey, k, true);
        if (k == 0)
            scroll = lines;
    }
    if (!wasHeld)
        EndUpdateForPane(pane);
    // The view's record follows the carets before a scroll may reload the
    // segment around them.
    for (int k = int(ctrl->CaretCount()) - 1; k >= 0; --k)
        UpdateCaretStatusForPane(pane, k);
    if (scroll != 0)
        ScrollByLinesForPane(pane, zvTextCtrl::ScrollKind_Count, scroll);
    MergeOverlappingCarets();
    EndEdit(0);
    return true;
}

bool zvView::NextLine(bool select) { return MoveByKey(kIdNextLine, select, false); }
bool zvView::PrevLine(bool select) { return MoveByKey(kIdPrevLine, select, false); }

bool zvView::Scroll(int commandId)
{
    switch (commandId) {
    case ID_SCROLL_UP_LINE:
    case ID_SCROLL_DOWN_LINE: return MoveByKey(commandId, false, false);
    case ID_SCROLL_TOP_OF_FILE: ScrollByLines(zvTextCtrl::ScrollKind_Top, 0); return true;
    case ID_SCROLL_END_OF_FILE: ScrollByLines(zvTextCtrl::ScrollKind_Bottom, 0); return true;
    case ID_SCROLL_UP_PAGE: ScrollByLines(zvTextCtrl::ScrollKind_PageUp, 0); return true;
    case ID_SCROLL_DOWN_PAGE: ScrollByLines(zvTextCtrl::ScrollKind_PageDown, 0); return true;
    default: return false;
    }
}

bool zvView::OnEscape()
{
    if (m_incSearchActive && !m_incSearchHeld) {
        EndIncrementalSearch();
        return true;
    }
    const int pane = m_activePane;
    viewData& d = m_panes[pane & 1];
    if (d.hexMode)
        return TypeHexChar(27, 0) != 0;
    if (!d.textCtrl)
        return false;
    BeginEdit(true, true, true);
    if (!IsCompletionListShown()) {
        SetSelectMode(false, true);
        SetSelectionForPane(pane, d.caretPos, d.caretPos, true, true);
        ScrollToPositionForPane(pane, d.caretPos, 4);
    }
    EndEdit(0);
    return true;
}

// ---- document start and end -------------------------------------------------------------------

bool zvView::MoveToTop(bool select, bool all)
{
    const int pane = m_activePane;
    viewData& d = m_panes[pane & 1];
    zvDocument* doc = GetZvDocument();
    if (!d.textCtrl || !doc)
        return false;
    BeginEdit(false, true, true);
    SetSelectMode(select, false);
    doc->WritePendingPaneEdits(zvViewPane{this, pane});
    const int64_t first = GetFirstTextOffset();
    if (select && all) {
        SetSelectionForPane(pane, GetDocumentLengthForPane(pane), first, true, true, false, false, true);
    } else if (select) {
        const bool anchored = HasSelectionForPane(pane, 0) || (d.columnMode && GetSelectionLineSpan() > 0);
        const int64_t from = anchored ? d.anchor : d.caretPos;
        SetSelectionForPane(pane, from, first, true, true, false, false, true);
    } else {
        SetSelectionForPane(pane, first, first, true, true, false, false, true);
    }
    ScrollToPositionForPane(pane, first, 0, 1);
    EndEdit(0);
    return true;
}

bool zvView::SelectAll() { return MoveToTop(true, true); }

bool zvView::MoveToBottom(bool select)
{
    const int pane = m_activePane;
    viewData& d = m_panes[pane & 1];
    zvDocument* doc = GetZvDocument();
    if (!d.textCtrl || !doc)
        return false;
    BeginEdit(false, true, true);
    SetSelectMode(select, false);
    doc->WritePendingPaneEdits(zvViewPane{this, pane});
    // Unsaved edits of the loaded text count in the length.
    const int64_t end = GetDocumentLengthForPane(pane);
    if (select) {
        const bool anchored = HasSelectionForPane(pane, 0) || (d.columnMode && GetSelectionLineSpan() > 0);
        const int64_t from = anchored ? d.anchor : d.caretPos;
        SetSelectionForPane(pane, from, end, true, true);
    } else {
        SetSelectionForPane(pane, end, end, true, true);
    }
    ScrollToPositionForPane(pane, end, 5, 1);
    EndEdit(0);
    return true;
}

// ---- line edges and words ---------------------------------------------------------------------

namespace {

// One caret move of the control, for every caret of the active pane.
using CaretMove = bool (*)(zvTextCtrl& ctrl, bool extend, int caret);

// The frame the line-edge and word commands share: the control moves every
// caret; the line commands take every caret's status, the word commands
// the main caret's.
bool MoveEveryCaret(zvView& view, bool select, bool lineCommand, CaretMove move)
{
    const int pane = view.GetActivePane();
    zvTextCtrl* ctrl = view.GetTextCtrl(pane);
    if (!ctrl)
        return false;
    view.BeginEdit(true, true, true);
    view.SetSelectMode(select, false);
    const bool wasHeld = view.BeginUpdateForPane(pane, true);
    for (int k = 0; k < int(ctrl->CaretCount()); ++k)
        move(*ctrl, select, k);
    if (!wasHeld)
        view.EndUpdateForPane(pane);
    for (int k = int(ctrl->CaretCount()) - 1; k >= 0; --k)
        if (lineCommand || k == 0)
            view.UpdateCaretStatusForPane(pane, k);
    view.MergeOverlappingCarets();
    view.EndEdit(0);
    return true;
}

} // namespace

bool zvView::MoveToLineStart(bool select)
{
    return MoveEveryCaret(*this, select, true,
                          [](zvTextCtrl& c, bool extend, int k) { return c.MoveHomeEnd(true, extend, k, false); });
}

bool zvView::MoveToLineEnd(bool select)
{
    return MoveEveryCaret(*this, select, true,
                          [](zvTextCtrl& c, bool extend, int k) { return c.MoveHomeEnd(false, extend, k, false); });
}

bool zvView::MoveWordRight(bool select)
{
    return MoveEveryCaret(*this, select, false,
                          [](zvTextCtrl& c, bool extend, int k) { return c.MoveWord(true, extend, k); });
}

bool zvView::MoveWordLeft(bool select)
{
    return MoveEveryCaret(*this, select, false,
                          [](zvTextCtrl& c, bool extend, int k) { return c.MoveWord(false, extend, k); });
}

bool zvView::MoveToNextWordEnd(bool select)
{
    return MoveEveryCaret(*this, select, false,
                          [](zvTextCtrl& c, bool extend, int k) { return c.MoveWordEnd(true, extend, k); });
}

bool zvView::MoveToPrevWordEnd(bool select)
{
    return MoveEveryCaret(*this, select, false,
                          [](zvTextCtrl& c, bool extend, int k) { return c.MoveWordEnd(false, extend, k); });
}

// ---- paragraphs ----------------------------------------------------------------------------------

bool zvView::MoveParagraph(bool forward)
{
    const int pane = m_activePane;
    viewData& d = m_panes[pane & 1];
    zvDocument* doc = GetZvDocument();
    if (!doc || !d.textCtrl || d.hexMode)
        return false;
    if (!doc->WritePendingPaneEdits())
        return false;
    BeginEdit(true, true, true);
    SetSelectMode(false, false);
    const int64_t first = GetFirstTextOffset();
    int64_t result = -1;
    if (forward) {
        FindOptions options;
        if (BuildParagraphPattern(options)) {
            const std::vector<int64_t> noTabs;
            const int64_t found = doc->FindForward(std::max(first, d.caretPos), -1, -1, nullptr, 0, -1, 0, noTabs,
                                                   true, -1, false, options, nullptr, nullptr);
            if (found >= 0)
                result = found > first ? found + int64_t(options.matchLength) - 1 : found;
        }
    } else {
        int64_t start = d.caretPos;
        // A caret standing after the leading blanks of a line: the
        // paragraph that line heads is skipped.
        const int64_t lineStart = GetLineStartForOffsetForPane(pane, start);
        if (lineStart >= 0 && lineStart < start && lineStart > first) {
            std::vector<wchar_t> lead;
            GetTextRangeForPane(pane, lead, lineStart, start);
            const bool blank = !lead.empty() && std::all_of(lead.begin(), lead.end(), [](wchar_t c) {
                return std::iswspace(wint_t(c)) != 0;
            });
            if (blank) {
                // Two characters before the line start: before its terminator.
                const int64_t index = OffsetToCharIndexForPane(pane, lineStart);
                start = std::max(first, index >= 2 ? CharIndexToOffsetForPane(pane, index - 2) : first);
            }
        }
        result = first;
        if (first < start) {
            FindOptions options;
            if (BuildParagraphPattern(options)) {
                const int64_t found = doc->FindBackward(start, -1, nullptr, 0, -1, true, false, options);
                if (found > first)
                    result = found + int64_t(options.matchLength) - 1;
            }
        }
    }
    if (result >= 0) {
        SetSelectionForPane(pane, result, result, true, false);
        ScrollToPositionForPane(pane, result, 4);
    }
    EndEdit(0);
    return true;
}

bool zvView::BuildParagraphPattern(FindOptions& options)
{
    zvDocument* doc = GetZvDocument();
    if (!doc)
        return false;
    // An empty line (blanks allowed) followed by blanks and a character that
    // is no line break, or by a character that is neither.
    wxString pattern = "%[ ^t]++^p^{[ ^t]++[~^p]^}^{[~ ^t^p]^}";
    switch (doc->GetLineTerminator()) {
    case ZV_EOL_LF: pattern.Replace("^p", "\n"); break;
    case ZV_EOL_CRLF: break;
    default: pattern.Replace("^p", "\r"); break;
    }
    const zvConfig* config = zvConfig::Get();
    const uint8_t special = config && config->m_CaretChar ? config->m_CaretChar : uint8_t('^');
    if (special != '^')
        pattern.Replace("^", wxString(wxUniChar(special)));
    options.regexType = REGEX_LEGACY;
    options.SetFlag(FindFlags::RegExp);
    options.SetFlag(FindFlags::MatchCase);
    // Compiled in the width the file search compares in, so that the search
    // keeps this compilation and its line-start rule.
    const int32_t encoding = doc->GetEncoding();
    options.SetFlag(FindFlags::Unicode,
                    zvFile::IsWideKind(encoding) || (encoding != 4 && GetEncodingMaxCharSize(encoding) > 1));
    options.SetEncoding(encoding);
    options.SetFindString(pattern);
    if (!zvRegex::CompileOptions(options, special))
        return false;
    // A line starts after the document's own break character.
    options.matchState.terminatorKind = doc->GetLineTerminator() == ZV_EOL_CR ? 2 : 1;
    return true;
}

// ---- select line, word and all ----------------------------------------------------------------

bool zvView::SelectLine(int caretSelector)
{
    const int pane = m_activePane;
    viewData& d = m_panes[pane & 1];
    zvTextCtrl* ctrl = d.textCtrl;
    if (!ctrl)
        return false;
    BeginEdit(true, true, true);
    SetSelectMode(false, false);
    int64_t start = 0;
    int64_t end = 0;
    {
        wxMutexLocker lock(textCtrlMutex());
        const int64_t index = ctrl->CaretIndex(0);
        const int64_t line = ctrl->DocumentLineOf(index);
        start = ctrl->LineStartOfNumber(line);
        const int64_t next = ctrl->LineStartOfNumber(line + 1);
        end = next > start ? next : ctrl->m_textLength;
        if (d.columnMode) {
            // The line's last character, without its terminator.
            while (end > start && (ctrl->m_text[size_t(end - 1)] == L'\n' || ctrl->m_text[size_t(end - 1)] == L'\r'))
                --end;
        }
    }
    SetSelectionRange(start, end, true, true, caretSelector == 1 ? -1 : caretSelector);
    EndEdit(0);
    return true;
}

int64_t zvView::GetWordAtCaret(std::vector<wchar_t>& out, bool select, bool delimiterMode, bool tagChars,
                               bool blankFallback, bool primaryCopy, int caretSelector)
{
    const int pane = m_activePane;
    viewData& d = m_panes[pane & 1];
    zvTextCtrl* ctrl = d.textCtrl;
    if (!ctrl)
        return 0;
    if (d.hexMode)
        return GetHexWordAtCaret(out, delimiterMode, tagChars, blankFallback, primaryCopy);
    zvwordrules::WordRule rule;
    rule.delimiterMode = delimiterMode;
    rule.tagChars = tagChars;
    rule.blankFallback = blankFallback;
    if (delimiterMode) {
        rule.left = ReadDelimiters("Left Delims");
        rule.right = ReadDelimiters("Right Delims");
    }
    int64_t from = 0;
    int64_t to = 0;
    {
        wxMutexLocker lock(textCtrlMutex());
        const int64_t length = ctrl->m_textLength;
        int64_t selStart = 0;
        int64_t selEnd = 0;
        ctrl->GetCaretSelection(selStart, selEnd, 0, true);
        const int64_t caret = std::clamp<int64_t>(ctrl->CaretIndex(0), 0, length);
        // The line of the selection start bounds the scan.
        const int64_t line = ctrl->DocumentLineOf(std::min(selStart, selEnd));
        const int64_t lineStart = std::clamp<int64_t>(ctrl->LineStartOfNumber(line), 0, length);
        int64_t lineEnd = ctrl->LineStartOfNumber(line + 1);
        if (lineEnd <= lineStart || lineEnd > length)
            lineEnd = length;
        const wchar_t* text = ctrl->m_text.data();
        zvwordrules::WordRunAt(text, lineStart, lineEnd, caret, rule, from, to);
        try {
            out.assign(text + from, text + to);
            out.push_back(0);
        } catch (const std::bad_alloc& e) {
            LogStream("zvView", __LINE__, true) << e.what() << std::endl;
            out.clear();
            return 0;
        }
    }
    if (from == to)
        return 0;
    if (select)
        SetSelectionRange(from, to, true, true, caretSelector == 1 ? -1 : caretSelector);
    if (primaryCopy)
        CopyToPrimarySelection();
    return to - from;
}

bool zvView::SelectWord(bool select, bool delimiterMode, bool tagChars, bool blankFallback, bool primaryCopy,
                        int caretSelector)
{
    std::vector<wchar_t> word;
    return GetWordAtCaret(word, select, delimiterMode, tagChars, blankFallback, primaryCopy, caretSelector) > 0;
}

bool zvView::SelectWord()
{
    if (!GetActiveTextCtrl())
        return false;
    BeginEdit(true, true, true);
    const bool found = SelectWord(true, false, false, true, true, 1);
    EndEdit(0);
    return found;
}

// ---- template fields ----------------------------------------------------------------------------

bool zvView::StartTemplateFields(int64_t base, int64_t end, const TemplateExpansion& fields, bool defer)
{
    const int pane = m_activePane;
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    if (!ctrl)
        return false;
    SegmentRange& record = ctrl->m_placeholders;
    record.base = base;
    record.end = end;
    record.groups = fields.groups;
    record.finalOffset = fields.caretOffset;
    record.templateFlag = fields.caretMark;
    record.current = 0;
    const bool hasFields = !record.groups.empty() && !record.groups.front().empty();
    if (defer) {
        ctrl->SetSelection(base, base, true, true, false, 0);
        record.mode = 2;
    } else if (!hasFields) {
        record.mode = 0;
        const int64_t mark = base + record.finalOffset;
        ctrl->SetSelection(mark, mark, true, true, false, 0);
        UpdateCaretStatusForPane(pane);
        if (record.templateFlag)
            DeleteTemplateMark(pane, mark);
    } else {
        record.mode = 1;
        SelectTemplateField(pane);
    }
    UpdateCaretStatusForPane(pane);
    InvalidateLayoutForPane(pane);
    ctrl->Refresh(false);
    return true;
}

bool zvView::NextTemplateField()
{
    const int pane = m_activePane;
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    if (!ctrl || ctrl->m_placeholders.mode != 2)
        return false;
    SegmentRange& record = ctrl->m_placeholders;
    const bool hasFields = !record.groups.empty() && !record.groups.front().empty();
    if (!hasFields) {
        record.mode = 0;
        const int64_t mark = record.base + record.finalOffset;
        ctrl->SetSelection(mark, mark, true, true, false, 0);
        UpdateCaretStatusForPane(pane);
        if (record.templateFlag)
            DeleteTemplateMark(pane, mark);
    } else {
        record.mode = 1;
        record.current = 0;
        SelectTemplateField(pane);
    }
    UpdateCaretStatusForPane(pane);
    InvalidateLayoutForPane(pane);
    ctrl->Refresh(false);
    return true;
}

void zvView::SelectTemplateField(int pane)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    const SegmentRange& record = ctrl->m_placeholders;
    const size_t current = size_t(std::max<int64_t>(0, record.current));
    if (current >= record.groups.size() || record.groups[current].empty())
        return;
    const auto& field = record.groups[current].front();
    const int64_t from = record.base + field.first;
    ctrl->SetSelection(from, from + field.second, true, true, false, 0);
}

bool zvView::DeleteTemplateMark(int pane, int64_t mark)
{
    // The one character the expansion left at the caret mark goes, as one
    // replacement of the view (undoable).
    const int64_t from = CharIndexToOffsetForPane(pane, mark);
    const int64_t to = CharIndexToOffsetForPane(pane, mark + 1);
    if (from < 0 || to <= from)
        return false;
    return ReplaceTextForPane(pane, nullptr, 0, 0, false, 0, from, to, false, 0, false) != 0;
}

// ---- positions across reloads ----------------------------------------------------------------------

bool zvView::ReloadOtherPaneAfterRevert(bool restoreLine, int64_t shift)
{
    if (!IsSplit())
        return false;
    const int first = m_activePane;
    const int other = first ^ 1;
    if (!GetTextCtrl(other))
        return false;
    m_activePane = other;
    viewData& d = m_panes[other];
    const int64_t line = d.currentLine;
    const int64_t column = d.currentColumn;
    const int64_t top = GetFirstVisibleOffsetForPane(other);
    const int64_t count = GetLoadedCharCountForPane(other);
    GetActivePaneRef().LeaveAutoColumnMode();
    UpdateFoundHighlightsForPane(other, true);
    LoadSegmentForPane(other, std::max<int64_t>(0, d.segmentStart + shift), count);
    if (restoreLine && line >= 0)
        GotoLineForPane(other, line, std::max<int64_t>(0, column), false);
    else
        ScrollToPositionForPane(other, std::max<int64_t>(0, top + shift), 0);
    m_activePane = first;
    return true;
}

bool zvView::ReloadPaneKeepingPosition(int pane, bool restoreLine, int64_t count)
{
    pane &= 1;
    if (!GetTextCtrl(pane))
        return false;
    viewData& d = m_panes[pane];
    const int64_t line = d.currentLine;
    const int64_t column = d.currentColumn;
    const int64_t top = GetFirstVisibleOffsetForPane(pane);
    const int active = m_activePane;
    m_activePane = pane;
    GetActivePaneRef().LeaveAutoColumnMode();
    UpdateFoundHighlightsForPane(pane, true);
    LoadSegmentForPane(pane, d.segmentStart, GetLoadedCharCountForPane(pane) + std::max<int64_t>(0, count));
    if (restoreLine && line >= 0)
        GotoLineForPane(pane, line, std::max<int64_t>(0, column), false);
    else
        ScrollToPositionForPane(pane, std::max<int64_t>(0, top + count), 0);
    m_activePane = active;
    return true;
}

void zvView::OnUpdate(wxView* sender, wxObject* /*hint*/)
{
    for (int pane : GetPaneIndices()) {
        if (!GetTextCtrl(pane))
            continue;
        if (sender)
            ScrollToPositionForPane(pane, m_panes[pane].segmentStart, 3, 1);
        else
            SetUpNewPane(pane);
    }
}

