// Typing at the carets of a pane and inserting whole texts at them. A typed
// character is recorded in the undo history and then typed into the pane's
// loaded text only (written back later); a text inserted at several carets
// goes through the working file at once, in one splice.
#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <new>

#include "Generated/zvConfig.h"
#include "commands/zvCommandIds.h"
#include "common/Log.h"
#include "zvDoc.h"
#include "zvLCI.h"
#include "zvTextCtrl.h"
#include "zvUndo.h"
#include "zvView.h"

namespace {

constexpr int kKeyShift = 306;
constexpr int kKeyCapital = 309;

// A multi-caret insertion is spliced in memory while its span stays below
// this many characters; a larger one goes caret by caret.
constexpr int64_t kSpliceLimitChars = int64_t(16) << 20;

bool ConfigFlag(bool zvConfig::*member)
{
    const zvConfig* config = zvConfig::Get();
    return config && config->*member;
}

int64_t ConfigInt(int32_t zvConfig::*member, int64_t fallback)
{
    const zvConfig* config = zvConfig::Get();
    return config ? config->*member : fallback;
}

bool IsWordChar(wchar_t c)
{
    return c == L'_' || (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') ||
           uint32_t(c) >= 128;
}

bool IsWhiteSpace(uint32_t c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

int MapKeypadKey(int key)
{
    switch (key) {
    case WXK_NUMPAD_UP: return WXK_UP;
    case WXK_NUMPAD_DOWN: return WXK_DOWN;
    case WXK_NUMPAD_LEFT: return WXK_LEFT;
    case WXK_NUMPAD_RIGHT: return WXK_RIGHT;
    case WXK_NUMPAD_HOME: return WXK_HOME;
    case WXK_NUMPAD_END: return WXK_END;
    case WXK_NUMPAD_PAGEUP: return WXK_PAGEUP;
    case WXK_NUMPAD_PAGEDOWN: return WXK_PAGEDOWN;
    case WXK_NUMPAD_INSERT: return WXK_INSERT;
    case WXK_NUMPAD_DELETE: return WXK_DELETE;
    case WXK_NUMPAD_ENTER: return WXK_RETURN;
    case WXK_NUMPAD_TAB: return WXK_TAB;
    default: return key;
    }
}

// One caret of an insertion at carets: its selection [a, b) and the piece
// it receives.
struct CaretTarget {
    int64_t a = 0;
    int64_t b = 0;
    int number = 0;
    const std::vector<wchar_t>* piece = nullptr;
};

void ReportError(zvDocument* doc, const wxString& message)
{
    LogStream("zvView", __LINE__, true) << message.utf8_str().data() << std::endl;
    if (doc)
        doc->ShowError(message, false);
    else if (const wxAppConsole* app = wxAppConsole::GetInstance(); app && app->IsGUI())
        wxMessageBox(message, _("Zavrine"), wxOK | wxICON_ERROR);
}

// Writes every caret's piece over its selection in one splice of the span
// [lo, hi) of the working file, and records the changes as one batch once
// the write succeeded; false (reported, nothing recorded, the file as it
// was) when it failed.
bool SpliceAtCarets(zvView& view, int pane, const std::vector<CaretTarget>& targets, int64_t lo, int64_t hi)
{
    viewData& d = view.GetPaneData(pane);
    zvDocument* doc = view.GetZvDocument();
    const size_t count = targets.size();

    // The span's old characters, and the new ones with every caret's piece
    // in place of its selection.
    std::vector<wchar_t> old;
    view.GetTextRangeForPane(pane, old, lo, hi);
    const int64_t base = view.OffsetToCharIndexForPane(pane, lo);
    std::vector<wchar_t> spliced;
    std::vector<int64_t> pieceBytes(count, 0);
    spliced.reserve(old.size());
    int64_t at = 0;  // in old
    doc->BatchChanges(&view, d.caretPos, true, lo, 0, 0);
    for (size_t i = 0; i < count; ++i) {
        const CaretTarget& t = targets[i];
        const int64_t ia = std::clamp<int64_t>(view.OffsetToCharIndexForPane(pane, t.a) - base, at, int64_t(old.size()));
        const int64_t ib = std::clamp<int64_t>(view.OffsetToCharIndexForPane(pane, t.b) - base, ia, int64_t(old.size()));
        spliced.insert(spliced.end(), old.begin() + at, old.begin() + ia);
        spliced.insert(spliced.end(), t.piece->begin(), t.piece->end());
        at = ib;
        pieceBytes[i] = t.piece->empty() ? 0 : view.OffsetAfterText(t.a, int64_t(t.piece->size()), t.piece->data()) - t.a;
        if (pieceBytes[i] < 0) {
            doc->DiscardBatch(false);
            ReportError(doc, _("File read/write error"));
            return false;
        }
        if (ib > ia || !t.piece->empty())
            doc->RecordChange(&view, t.a, (ib - ia) * 4, int64_t(t.piece->size()) * 4,
                              reinterpret_cast<const char*>(old.data() + ia),
                              reinterpret_cast<const char*>(t.piece->data()), true, nullptr);
    }
    spliced.insert(spliced.end(), old.begin() + at, old.end());

    // Line-bound state (hidden lines, folds, bookmarks) from the last caret
    // to the first, while the old text is still there to count.
    int64_t lineDelta = 0;
    for (size_t i = count; i-- > 0;) {
        const CaretTarget& t = targets[i];
        lineDelta += view.AdjustLinesForEdit(pane, t.a, t.b, t.piece->data(), int64_t(t.piece->size()));
    }

    int64_t end = hi;
    if (!doc->WriteText(spliced, int64_t(spliced.size()), lo, &end)) {
        doc->DiscardBatch(false);
        ReportError(doc, _("File read/write error"));
        return false;
    }
    // Written: now the batch is recorded, as one undo step.
    doc->BatchChanges(&view, d.caretPos, false, lo, 0, 0);
    const int64_t byteDelta = end - hi;
    view.UpdateLineIndexFromPaneText(pane, spliced.data(), int64_t(spliced.size()), lo, end);
    d.segmentEnd += byteDelta;
    doc->AdjustOtherPanes(&view, pane, lo, hi, byteDelta, lineDelta);

    // Every caret stands after its piece.
    int64_t shift = 0;
    for (size_t i = 0; i < count; ++i) {
        const CaretTarget& t = targets[i];
        const int64_t pos = t.a + shift + pieceBytes[i];
        shift += pieceBytes[i] - (t.b - t.a);
        for (CaretEntry& e : d.carets)
            if (e.number == t.number)
                e.selectionStart = e.selectionEnd = e.anchor = e.caretPos = pos;
        if (t.number == d.activeCaret || count == 1) {
            d.selectionStart = d.selectionEnd = d.anchor = d.caretPos = pos;
        }
    }
    return true;
}

} // namespace

// ---- helpers ----------------------------------------------------------------------------------

std::vector<wchar_t> zvView::VirtualSpaceText(int64_t spaces, uint32_t c)
{
    std::vector<wchar_t> text(size_t(std::max<int64_t>(0, spaces)), L' ');
    text.push_back(wchar_t(c));
    return text;
}

bool zvView::SplitIntoCaretPieces(const wchar_t* text, int64_t length, const std::vector<wchar_t>& terminator,
                                  size_t n, std::vector<std::vector<wchar_t>>& pieces)
{
    pieces.clear();
    const int64_t t = int64_t(terminator.size());
    if (!text || length <= 0 || t <= 0 || n == 0)
        return false;
    int64_t start = 0;
    for (int64_t i = 0; i + t <= length;) {
        if (std::equal(terminator.begin(), terminator.end(), text + i)) {
            if (i == start)  // an empty piece
                return false;
            pieces.emplace_back(text + start, text + i);
            i += t;
            start = i;
            if (pieces.size() > n)
                return false;
        } else {
            ++i;
        }
    }
    if (start != length || pieces.size() != n) {
        pieces.clear();
        return false;
    }
    return true;
}

// ---- least bodies of other parts of the view ----------------------------------------------------

bool zvView::IsFieldModeActive() const { return false; }
bool zvView::IsSelectionInField() const { return true; }
bool zvView::FilterFieldKey(wxKeyEvent& /*event*/) { return false; }

void zvView::CommitOrStopSuggestion()
{
    if (m_timer)
        m_timer->Stop();
}

void zvView::ShowAutoComplete() {}
void zvView::CheckSpellingAtCaret(int /*caret*/) {}

// ---- key and character events -----------------------------------------------------------------

void zvView::OnPaneKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (key == WXK_ESCAPE && ctrl && HasQuickFindBar())
        TakeQuickFindText();
    if (!IsFieldModeActive())
        CommitOrStopSuggestion();
    if (FilterFieldKey(event))
        return;
    if (!(m_composing && (key == kKeyShift || key == kKeyCapital))) {
        CommitComposition();
        const int modifiers = (event.ControlDown() ? 1 : 0) | (event.ShiftDown() ? 2 : 0) |
                              (event.AltDown() ? 4 : 0) | (event.MetaDown() ? 8 : 0);
        if (DoKeyAction(MapKeypadKey(key), modifiers))
            return;
    }
    event.Skip();
}

void zvView::OnPaneChar(wxKeyEvent& event)
{
    const bool ctrlDown = event.ControlDown();
    const bool shift = event.ShiftDown();
    const bool alt = event.AltDown();
    const bool meta = event.MetaDown();
    if (alt && !ctrlDown && !shift && !meta) {
        event.Skip();
        return;
    }
    WithdrawDeferredTemplate();
    const int pane = m_activePane;
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    const int64_t lengthBefore = ctrl ? ctrl->m_textLength : 0;
    const int64_t fieldAt = m_panes[pane & 1].caretPos;
    const bool fieldMode = IsFieldModeActive();
    if (fieldMode && (m_panes[pane & 1].caretCount > 1 || !IsSelectionInField()))
        return;
    if (meta || (alt != ctrlDown)) {
        wxBell();
        return;
    }
    const wxChar unicode = event.GetUnicodeKey();
    const uint32_t c = unicode != WXK_NONE ? uint32_t(unicode) : uint32_t(event.GetKeyCode());
    if (c == 0 || c > 0x10FFFF) {
        event.Skip();
        return;
    }
    TypeAtCarets(c, shift);

    m_composing = 0;
    if (fieldMode && ctrl)
        OnTemplateFieldTyped(fieldAt, ctrl->m_textLength - lengthBefore);
    if (ctrl)
        ctrl->Refresh(false);
}

int zvView::TypeAtCarets(uint32_t c, bool shift)
{
    const int pane = m_activePane;
    viewData& d = m_panes[pane & 1];
    zvTextCtrl* ctrl = d.textCtrl;
    zvDocument* doc = GetZvDocument();
    ReleaseMultiCaret();
    const int64_t count = ctrl ? ctrl->CaretCount() : 1;
    if (count <= 1 || !doc)
        return TypeCharWithTags(c, shift, false, 0);

    CancelIncrementalSearch();
    FinishCtrlInput();
    CommitOrStopSuggestion();
    doc->CloseGroups(this);
    doc->Replace(this, UNDO_GROUP_OPEN, d.caretPos, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
    const bool wasHeld = BeginUpdateForPane(pane, true);
    SyncCaretListForPane(pane);

    // From the last caret to the first: typing at a caret moves only the
    // carets behind it, so the offsets of the carets still to be served stay
    // true (taken once, here), and the undo entries replay in their order.
    std::vector<std::pair<int64_t, int>> order;
    order.reserve(size_t(count));
    m_typingOffsets.assign(size_t(count), -1);
    for (int k = 0; k < int(count); ++k) {
        int64_t a = 0, b = 0;
        ctrl->GetCaretSelection(a, b, k, true);
        order.emplace_back(a, k);
        m_typingOffsets[size_t(k)] = CharIndexToOffsetForPane(pane, ctrl->CaretIndex(k));
    }
    std::sort(order.begin(), order.end(), [](const auto& x, const auto& y) {
        return x.first != y.first ? x.first > y.first : x.second > y.second;
    });
    int result = 0;
    for (const auto& entry : order) {
        result = TypeCharWithTags(c, shift, true, entry.second);
        if (result == 0)
            break;
    }
    m_typingOffsets.clear();

    doc->Replace(this, UNDO_GROUP_CLOSE, d.caretPos, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
    SyncCaretListForPane(pane);
    MergeOverlappingCarets();
    if (!wasHeld)
        EndUpdateForPane(pane);
    return result;
}

int zvView::TypeCharWithTags(uint32_t c, bool shift, bool several, int caret)
{
    // A running incremental search takes the printable characters (Return
    // and Escape end it elsewhere); nothing is typed then.
    if (c >= 32 && c != 127 && IncrementalSearchKey(c))
        return 1;
    zvDocument* doc = GetZvDocument();
    if (c == 0 || !doc || doc->IsReadOnly())
        return 0;
    // Below 32 only with "AllowLowAscii", except Tab and Return, which the
    // control types as a tab and the document's line terminator.
    if (c < 32 && c != 9 && c != 13 && !ConfigFlag(&zvConfig::m_AllowLowAscii))
        return 0;
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (ctrl && ctrl->IsCompletionListShown()) {
        if (!IsWhiteSpace(c))
            return 0;
        ctrl->CloseCompletionList();
    }
    const int64_t mostRecent = ctrl ? ctrl->CaretCount() - 1 : 0;
    if (!several || caret == mostRecent)
        RecordMacroStep(ID_PROCESS_CHAR, int64_t(c), shift ? 1 : 0, 0, false);
    // Return and Tab that arrive as characters (a script's or macro's, or a
    // key the dispatcher left) get their own handlers: the line break with
    // its indentation rules, and the tab as spaces, an indent or a block
    // indent.
    if (c == 13)
        return TypeReturn(shift, several, caret);
    if (c == 9)
        return TypeTab(shift, false, several, caret);
    const bool grouped = ConfigFlag(&zvConfig::m_GroupedUndo) || m_composing;
    const viewData& d = m_panes[m_activePane & 1];
    if (!ctrl || c > 255 || d.hexMode)
        return TypeCharForPane(m_activePane, c, true, grouped, several, caret);
    // Closing tags after ">", then pairs: a pending closing character is
    // stepped over, an opening one gets its partner behind the caret.
    const wchar_t w = wchar_t(c);
    if (ctrl->AutoCloseTag(w, caret, true)) {
        const int typed = TypeCharForPane(m_activePane, c, true, grouped, several, caret);
        if (typed)
            ctrl->AutoCloseTag(w, caret, false);
        return typed;
    }
    if (ctrl->CheckAutoClosedChar(w, 0, several, caret)) {
        UpdateCaretStatusForPane(m_activePane);
        return 1;
    }
    const bool pair = ctrl->AutoCloseBrace(w, caret, true);
    const int typed = TypeCharForPane(m_activePane, c, true, grouped, several, caret);
    if (typed && pair)
        ctrl->AutoCloseBrace(w, caret, false);
    return typed;
}

int zvView::BeginEdit(bool scroll, bool runCorrection, bool closeGroups)
{
    const int pane = m_activePane;
    viewData& d = m_panes[pane & 1];
    if (m_incSearchActive && !m_incSearchHeld)
        CancelIncrementalSearch();
    FinishCtrlInput();
    if (m_timer)
        m_timer->Stop();
    zvDocument* doc = GetZvDocument();
    if (closeGroups && doc && !(m_composing && HasCompositionState()))
        doc->CloseGroups(this);
    if (scroll && d.textCtrl) {
        const int64_t top = GetFirstVisibleOffsetForPane(pane);
        int placement = 4;
        if (d.caretPos < top)
            placement = 3;
        else if (IsOffsetInLoadedTextForPane(pane, d.caretPos))
            placement = 5;
        ScrollToPositionForPane(pane, d.caretPos, placement);
    }
    if (runCorrection && m_pendingCorrectionOffset >= 0)
        CorrectKeywordCase(0, m_pendingCorrectionOffset, false, 0);
    CheckSpellingAtCaret(0);
    return 1;
}

int zvView::TypeCharForPane(int pane, uint32_t c, bool correction, bool grouping, bool several, int caret)
{
    pane &= 1;
    viewData& d = m_panes[pane];
    zvDocument* doc = GetZvDocument();
    zvTextCtrl* ctrl = d.textCtrl;
    if (!doc || doc->IsReadOnly() || !ctrl)
        return 0;
    if (d.hexMode)
        return TypeHexChar(c, caret);
    SetSelectExtend(false);
    if (d.columnMode && HasMultiLineSelectionForPane(pane, false)) {
        // Typing into a column block: the character, as many times as the
        // block is wide, goes into every line of it.
        BeginEdit(true, false, true);
        int done = 0;
        try {
            const int64_t width = std::abs(d.columnSelEnd - d.columnSelStart);
            std::wstring text(size_t(std::max<int64_t>(1, std::min<int64_t>(width, 20000))), wchar_t(c));
            done = ColumnCommand(ColumnInsert, text.data(), int64_t(text.size()), true) ? 1 : 0;
        } catch (const std::exception& e) {
            LogStream("zvViewType", __LINE__, true) << e.what();
            doc->ShowError(_("Error processing character"), false);
        }
        EndEdit(0);
        return done;
    }
    const int smart = TypeSmartKey(c, several, caret);
    if (smart >= 0)
        return smart;

    const int number = (caret >= 0 && caret < int(ctrl->CaretCount())) ? caret : 0;
    int64_t ia = 0, ib = 0;
    ctrl->GetCaretSelection(ia, ib, number, true);
    const bool hasSelection = ia != ib;
    int64_t spaces = 0;
    {
        const Caret& k = ctrl->CaretAt(number);
        spaces = std::max<int64_t>(k.virtualColumns, int64_t(k.column) - k.lineLength);
    }
    const int64_t mostRecent = ctrl->CaretCount() - 1;
    const bool close = several ? false : (hasSelection || !grouping || spaces > 0);
    BeginEdit(!several || number == mostRecent, false, close);

    if (hasSelection || spaces > 0) {
        // Typed over a selection, or beyond the line end: a replacement of
        // the caret's selection (spaces up to the caret's column, then c).
        const std::vector<wchar_t> text = VirtualSpaceText(hasSelection ? 0 : spaces, c);
        // One caret: its selection as the control has it; several: the
        // caret list, brought in step before the first caret was served.
        int64_t from = -1, to = -1;
        if (!several) {
            from = CharIndexToOffsetForPane(pane, ia);
            to = CharIndexToOffsetForPane(pane, ib);
        }
        const int64_t done = ReplaceTextForPane(pane, text.data(), int64_t(text.size()), hasSelection ? 1 : 0, false,
                                                0, from, to, several, number, false);
        if (done != 0) {
            ctrl->CaretAt(number).virtualColumns = 0;
            // One caret: the view's record follows the control's caret,
            // which stands after the new text (several: the list is rebuilt
            // after the last caret).
            if (!several) {
                const int64_t at = CharIndexToOffsetForPane(pane, ctrl->CaretIndex(number));
                if (at >= 0)
                    d.selectionStart = d.selectionEnd = d.anchor = d.caretPos = at;
            }
        }
        EndEdit(0);
        return done != 0 ? 1 : 0;
    }

    // Plain insertion (or typing over) at the caret.
    const int64_t index = ctrl->CaretIndex(number);
    int64_t p = size_t(number) < m_typingOffsets.size() ? m_typingOffsets[size_t(number)] : -1;
    if (p < 0)
        p = CharIndexToOffsetForPane(pane, index);
    if (p < 0)
        return 0;
    bool corrected = false;
    if (correction) {
        m_pendingCorrectionOffset = p;
        corrected = CorrectKeywordCase(c, -1, true, number);
    } else {
        m_pendingCorrectionOffset = -1;
    }
    if (!corrected && !several && grouping)
        doc->GroupTypedChar(this, int32_t(c));
    CheckSpellingAtCaret(number);
    // Other panes' edits reach the file first; one that cannot be written
    // back stops the typing (it was reported and keeps its text).
    if (!doc->WritePendingPaneEdits(zvViewPane{this, pane}))
        return 0;
    // The view's record of this caret is where the control's caret is.
    if (several) {
        for (CaretEntry& e : d.carets)
            if (e.number == number)
                e.selectionStart = e.selectionEnd = e.anchor = e.caretPos = p;
    } else {
        d.selectionStart = d.selectionEnd = d.anchor = d.caretPos = p;
    }
    LCIEditRecord record;
    MakeLCIEditRecord(record, p, p);
    const wchar_t typed = wchar_t(c);
    // The record first; a character typed without it could not be undone.
    if (!doc->Replace(this, UNDO_TYPED_CHAR, p, &typed, 1, &record, 0, 0, -1, -1,
                      several ? UNDO_FLAG_MULTI_CARET : 0, number))
        return 0;

    // What the control's typing changes, from its text before and after:
    // the characters it put in and those it typed over.
    const int64_t lengthBefore = ctrl->m_textLength;
    std::vector<wchar_t> under;
    for (int64_t i = index; i < std::min<int64_t>(lengthBefore, index + 4); ++i)
        under.push_back(ctrl->m_text[size_t(i)]);
    ctrl->TypeChar(c, 0, number);
    const int64_t after = ctrl->CaretIndex(number);
    const int64_t insertedChars = std::max<int64_t>(0, after - index);
    const int64_t removedChars =
        std::clamp<int64_t>(insertedChars - (ctrl->m_textLength - lengthBefore), 0, int64_t(under.size()));
    std::vector<wchar_t> inserted;
    if (insertedChars > 0 && after <= ctrl->m_textLength)
        inserted.assign(ctrl->m_text.begin() + index, ctrl->m_text.begin() + after);
    const int64_t insertedBytes = inserted.empty() ? 0 : OffsetAfterText(p, int64_t(inserted.size()), inserted.data()) - p;
    const int64_t removedBytes = removedChars > 0 ? OffsetAfterText(p, removedChars, under.data()) - p : 0;
    const int64_t change = insertedBytes - removedBytes;
    const int64_t caretAfter = p + std::max<int64_t>(0, insertedBytes);
    if (several) {
        for (CaretEntry& e : d.carets)
            if (e.number == number)
                e.selectionStart = e.selectionEnd = e.anchor = e.caretPos = caretAfter;
    } else {
        d.selectionStart = d.selectionEnd = d.anchor = d.caretPos = caretAfter;
    }
    if (change != 0) {
        NotifyTextChangedForPane(pane, true, p, change, number);
        // Pending automatic closing characters behind the caret move with it.
        for (int64_t& slot : ctrl->m_autoClosePos)
            if (slot >= p)
                slot += change;
    }

    if (corrected) {
        doc->Replace(this, UNDO_GROUP_CLOSE, p, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
    } else if (correction) {
        ShowAutoComplete();
        if (ConfigFlag(&zvConfig::m_TemplatesAutoSuggestSmartTemplates) && !IsFieldModeActive()) {
            m_templateWord = WordBeforeCaret(pane, number);
            if (m_timer) {
                m_timer->Stop();
                if (!m_templateWord.empty()) {
                    const int64_t ms = std::clamp<int64_t>(
                        ConfigInt(&zvConfig::m_TemplatesAutoSuggestSmartTemplatesTime, 1000), 10, 60000);
                    m_timer->StartOnce(int(ms));
                }
            }
        }
    }
    UpdateCaretStatusForPane(pane);

    // The other panes of the document take the same change.
    if (insertedBytes >= 0 && removedBytes >= 0 && (!inserted.empty() || removedBytes > 0)) {
        const zvEditRange range = doc->MakeEditRange(zvViewPane{this, pane}, p, p + removedBytes);
        doc->MirrorEdit(range, inserted.data(), int64_t(inserted.size()), change, 0);
    }
    EndEdit(0);
    return 1;
}

wxString zvView::WordBeforeCaret(int pane, int caret)
{
    zvTextCtrl* ctrl = m_panes[pane & 1].textCtrl;
    if (!ctrl)
        return wxString();
    wxMutexLocker lock(textCtrlMutex());
    const int64_t end = std::clamp<int64_t>(ctrl->CaretIndex(caret), 0, ctrl->m_textLength);
    int64_t start = end;
    // Words are short; a run of 1,024 characters ends the look back.
    while (start > 0 && end - start < 1024 && IsWordChar(ctrl->m_text[size_t(start - 1)]))
        --start;
    if (start == end || end - start >= 1024)
        return wxString();
    return wxString(ctrl->m_text.data() + start, size_t(end - start));
}

void zvView::OnTemplateFieldTyped(int64_t /*offset*/, int64_t /*lengthDifference*/)
{
    // Template fields are followed by the template field unit; nothing to
    // grow while no field is active.
}

// ---- whole texts ------------------------------------------------------------------------------

int zvView::InsertText(const wchar_t* text, int64_t length)
{
    ReleaseMultiCaret();
    zvDocument* doc = GetZvDocument();
    if (!doc || doc->IsReadOnly() || !text || length <= 0)
        return 0;
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (ctrl && ctrl->CaretCount() > 1) {
        InsertTextAtCarets(text, length, false, false);
        return 1;
    }
    if (length > 1) {
        const uint8_t hasSelection = HasSelection(0) ? 1 : 0;
        return ReplaceTextForPane(m_activePane, text, length, hasSelection, false, 0, -1, -1, false, 0, false) != 0
                   ? 1
                   : 0;
    }
    return TypeCharForPane(m_activePane, uint32_t(text[0]), false, false, false, 0);
}

int zvView::InsertTextAtCarets(const wchar_t* text, int64_t length, bool convert, bool split)
{
    const int pane = m_activePane;
    viewData& d = m_panes[pane & 1];
    zvDocument* doc = GetZvDocument();
    zvTextCtrl* ctrl = d.textCtrl;
    if (!doc || !ctrl || doc->IsReadOnly())
        return -1;
    // Every pane's edits reach the file first; one that cannot be written
    // back stops the insertion (it was reported and keeps its text).
    if (!doc->WritePendingPaneEdits())
        return -1;
    SyncCaretListForPane(pane);
    const int64_t top = GetFirstVisibleOffsetForPane(pane);

    BeginEdit(true, false, true);
    SetSelectExtend(false);
    doc->Replace(this, UNDO_GROUP_OPEN, d.caretPos, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
    const bool wasHeld = BeginUpdateForPane(pane, true);

    std::vector<wchar_t> terminator;
    doc->GetLineTerminatorChars(terminator);
    while (!terminator.empty() && terminator.back() == 0)
        terminator.pop_back();

    std::vector<wchar_t> whole;
    if (text && length > 0) {
        // The conversion answers 0 when the text needs none: then it goes
        // in as it is.
        const int64_t converted = convert ? NormalizeLineTerminators(text, length, whole) : 0;
        if (converted > 0 && converted <= int64_t(whole.size()))
            whole.resize(size_t(converted));
        else
            whole.assign(text, text + length);
    }

    // The carets in list order (ascending), without overlaps.
    std::vector<CaretTarget> targets;
    if (d.caretCount >= 2 && int32_t(d.carets.size()) == d.caretCount) {
        for (const CaretEntry& e : d.carets)
            targets.push_back({e.selectionStart, e.selectionEnd, e.number, &whole});
    } else {
        targets.push_back({d.selectionStart, d.selectionEnd, 0, &whole});
    }
    for (size_t i = 1; i < targets.size(); ++i)
        targets[i].a = std::max(targets[i].a, targets[i - 1].b), targets[i].b = std::max(targets[i].b, targets[i].a);

    std::vector<std::vector<wchar_t>> pieces;
    if (split && SplitIntoCaretPieces(whole.data(), int64_t(whole.size()), terminator, targets.size(), pieces))
        for (size_t i = 0; i < targets.size(); ++i)
            targets[i].piece = &pieces[i];

    const int64_t lo = targets.front().a;
    const int64_t hi = targets.back().b;
    bool ok = true;
    const bool splice = IsRangeInLoadedTextForPane(pane, lo, hi) &&
                        OffsetToCharIndexForPane(pane, hi) - OffsetToCharIndexForPane(pane, lo) < kSpliceLimitChars;
    try {
        if (splice) {
            ok = SpliceAtCarets(*this, pane, targets, lo, hi);
        } else {
            // One replacement a caret, from the last to the first, so that
            // no caret's offsets move before it is served.
            for (size_t i = targets.size(); i-- > 0 && ok;) {
                const CaretTarget& t = targets[i];
                if (t.piece->empty() && t.a == t.b)
                    continue;
                ok = ReplaceTextForPane(pane, t.piece->data(), int64_t(t.piece->size()), t.a != t.b ? 1 : 0, false,
                                        0, t.a, t.b, true, t.number, false) != 0;
            }
        }
    } catch (const std::bad_alloc& e) {
        LogStream("zvView", __LINE__, true) << e.what() << std::endl;
        doc->DiscardBatch(false);
        doc->ShowError(_("Unable to allocate memory!"), false);
        ok = false;
    }

    EndEdit(0);
    doc->Replace(this, UNDO_GROUP_CLOSE, d.caretPos, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
    ScrollToPositionForPane(pane, top, 0, 1);
    RestoreCaretsToCtrlForPane(pane);
    if (!wasHeld)
        EndUpdateForPane(pane);
    UpdateCaretStatusForPane(pane);
    return -1;
}

