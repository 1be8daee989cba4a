// Typing and keys in the control: the character, key-down and composition
// handlers, TypeChar, and the three primitive edits beneath them (insert or
// type over one character, delete one character, delete a selection). They
// change only the loaded text; the view records undo before it calls them
// and writes the pane back later.
#include <wx/utils.h>

#include <algorithm>
#include <cstring>

#include "common/Log.h"
#include "zvTextCtrl.h"
#include "zvTextEditSupport.h"
#include "zvTextIme.h"

using zvtextedit::MaxVisualLineLength;
using zvtextedit::PageBreakChar;

namespace {
constexpr int kIdNextLine = 31350;
constexpr int kIdPrevLine = 31352;
} // namespace

// ---- handlers ----------------------------------------------------------------------------------

void zvTextCtrl::OnChar(wxKeyEvent& event)
{
    const bool ctrl = event.ControlDown();
    const bool shift = event.ShiftDown();
    const bool alt = event.AltDown();
    const bool meta = event.MetaDown();
    // Alt alone with a key belongs to the menus
    if (alt && !ctrl && !shift && !meta) {
        event.Skip();
        return;
    }
    const int modifiers = (ctrl ? 1 : 0) | (shift ? 2 : 0) | (alt ? 4 : 0) | (meta ? 8 : 0);
    const wxChar ch = event.GetUnicodeKey();
    if (ch == WXK_NONE) {
        event.Skip();
        return;
    }
    TypeChar(static_cast<uint32_t>(ch), modifiers, 0);
}

void zvTextCtrl::OnKeyDown(wxKeyEvent& event)
{
    if (!HandleKeyDown(event.GetKeyCode(), event.ShiftDown(), event.ControlDown(), 0))
        event.Skip();
}

void zvTextCtrl::OnComposition(wxCommandEvent& event)
{
    SetCompositionText(event.GetString(), event.GetInt() ? 3 : 0);
}

bool zvTextCtrl::HandleKeyDown(int key, bool shift, bool ctrl, int caret)
{
    (void)ctrl;  // word moves come through the view's commands
    m_selectExtend = shift;
    const int number = EditCaretNumber(caret);
    switch (key) {
    case WXK_BACK: {
        Caret& c = EditCaret(number);
        c.preferredColumn = -1;
        if (EditHasSelection(c))
            DeleteSelection(number);
        else if (!(c.selStart == 0 && c.index == 0))
            DeleteCharAtCaret(false, number);
        DropKeptSelection();
        return true;
    }
    case WXK_ESCAPE:
        if (m_dragTextPending)
            LinkEndMouseSelection();
        return false;
    case WXK_DELETE:
        if (EditHasSelection(EditCaret(number)))
            DeleteSelection(number);
        else
            DeleteCharAtCaret(true, number);
        return true;
    case WXK_SHIFT: {
        if (!m_selectMode) {
            Caret& c = EditCaret(number);
            if (!EditHasSelection(c))
                c.anchor = c.selStart = c.selEnd = c.index;
        }
        m_selectExtend = true;
        return true;
    }
    case WXK_LEFT:
    case WXK_UP:
    case WXK_RIGHT:
    case WXK_DOWN:
    case WXK_PAGEUP:
    case WXK_PAGEDOWN:
    case kIdNextLine:
    case kIdPrevLine:
        MoveByKey(key, shift, false, number, false);
        return true;
    default:
        return false;
    }
}

// ---- typing ------------------------------------------------------------------------------------

bool zvTextCtrl::TypeChar(uint32_t ch, int modifiers, int caret)
{
    (void)modifiers;
    const bool typed = ch >= 32 || ch == 13 || ch == 9 ||
                       (ch > 0 && ch != 27 && zvtextedit::AllowLowAscii());
    if (!typed || ch > 0x10FFFF)
        return true;
    const int number = EditCaretNumber(caret);
    const wchar_t character = static_cast<wchar_t>(ch);
    const bool pageBreak = m_showPageBreaks && character == PageBreakChar();
    {
        Caret& c = EditCaret(number);
        c.preferredColumn = -1;
        if (!m_selectionKept && EditHasSelection(c)) {
            // a character typed over a selection replaces it and never types
            // over the character after it
            DeleteSelection(number);
            const bool insert = m_insertMode;
            m_insertMode = true;
            InsertCharAtCaret(character, number);
            m_insertMode = insert;
        } else {
            c.colSelStart = c.colSelEnd = c.displayColumn;
            InsertCharAtCaret(character, number);
        }
    }
    Caret& c = EditCaret(number);
    c.anchor = c.index;
    if (!(m_selectionKept && EditHasSelection(EditCaret(0))))
        c.selStart = c.selEnd = c.index;
    if (pageBreak) {
        RecalcLayout();
        RefreshAll();
    }
    Caret& placed = EditCaret(number);
    placed.displayColumn = static_cast<int32_t>(GetDisplayColumn(placed.column, placed.line));
    EditRefreshHover();
    return true;
}

bool zvTextCtrl::EditFillVirtualSpace(int caret)
{
    Caret& c = EditCaret(caret);
    const int64_t spaces = static_cast<int64_t>(c.column) - c.lineLength;
    if (spaces <= 0)
        return true;
    if (ReserveText(spaces + 2, nullptr) < 0)
        return false;
    const int64_t at = std::clamp<int64_t>(c.index, 0, m_textLength);
    wchar_t* t = m_text.data();
    std::memmove(t + at + spaces, t + at, static_cast<size_t>(m_textLength - at) * sizeof(wchar_t));
    std::fill(t + at, t + at + spaces, L' ');
    m_textLength += spaces;
    t[m_textLength] = 0;
    c.index = static_cast<int32_t>(at + spaces);
    c.selStart = c.selEnd = c.index;
    c.virtualColumns = 0;
    RelayoutAfterInsert(at, spaces, 0, false, caret);
    Caret& after = EditCaret(caret);
    after.lineLength = static_cast<int32_t>(after.lineLength + spaces);
    after.column = after.index - after.lineStart;
    return true;
}

void zvTextCtrl::EditFinishTyping(int caret, int64_t pos, int64_t removedBefore, int64_t delta, bool linesChanged,
                                   bool repaintAll)
{
    Caret* c = &EditCaret(caret);
    SetTopLine(m_renderer.m_topLine, true);
    AdjustAfterEdit(pos, pos + removedBefore, delta, caret);
    EditClampCarets();
    c = &EditCaret(caret);
    PlaceCaret(c->index, true, true, *c, -1, -1);
    if (linesChanged) {
        RepaintVisibleLines();
    } else if (EnsureCaretLineVisible(false) == 0) {
        if (repaintAll)
            RepaintVisibleLines();
        else
            RepaintRenderers(false, true);
    }
    EditRaiseLongestLine(EditCaret(caret));
}

void zvTextCtrl::InsertCharAtCaret(wchar_t ch, int caret)
{
    wxMutexLocker lock(textCtrlMutex());
    const int number = EditCaretNumber(caret);
    // room for the virtual space and a terminator pair before anything changes
    {
        const Caret& c = EditCaret(number);
        const int64_t spaces = std::max<int64_t>(0, static_cast<int64_t>(c.column) - c.lineLength);
        if (ReserveText(spaces + 2, nullptr) < 0)
            return;
    }
    SetChanged(true);
    if (!EditFillVirtualSpace(number))
        return;

    Caret& c = EditCaret(number);
    const int64_t pos = std::clamp<int64_t>(c.index, 0, m_textLength);
    const int64_t maxLine = MaxVisualLineLength();
    const wchar_t breakChar = PageBreakChar();
    wchar_t* t = m_text.data();
    bool full = false;
    bool linesChanged = false;
    int64_t delta = 0;
    int64_t overwritten = 0;

    if (ch == 13) {
        const bool onPageBreak = m_showPageBreaks && pos < m_textLength && t[pos] == breakChar;
        const int64_t n = m_terminatorLength == 2 ? 2 : 1;
        std::memmove(t + pos + n, t + pos, static_cast<size_t>(m_textLength - pos) * sizeof(wchar_t));
        if (n == 2) {
            t[pos] = 13;
            t[pos + 1] = 10;
        } else {
            t[pos] = static_cast<wchar_t>(m_terminatorChar);
        }
        m_textLength += n;
        t[m_textLength] = 0;
        c.index = static_cast<int32_t>(pos + n);
        delta = n;
        full = onPageBreak || EditTouchesCrLf(pos, n);
        if (full)
            RecalcLayout();
        else
            linesChanged = RelayoutAfterInsert(pos, n, 1, pos == c.lineStart, number);
    } else {
        const bool atTerminator =
            pos < m_textLength &&
            (m_terminatorLength == 2 ? (t[pos] == 13 && pos + 1 < m_textLength && t[pos + 1] == 10)
                                     : t[pos] == static_cast<wchar_t>(m_terminatorChar));
        if (m_insertMode || atTerminator || pos >= m_textLength) {
            std::memmove(t + pos + 1, t + pos, static_cast<size_t>(m_textLength - pos) * sizeof(wchar_t));
            t[pos] = ch;
            m_textLength += 1;
            t[m_textLength] = 0;
            c.index = static_cast<int32_t>(pos + 1);
            delta = 1;
            full = !(c.lineLength + 1 < std::min<int64_t>(m_textLength, maxLine)) || EditTouchesCrLf(pos, 1) ||
                   (m_showPageBreaks && ch == breakChar);
            if (full)
                RecalcLayout();
            else
                linesChanged = RelayoutAfterInsert(pos, 1, 0, pos == c.lineStart, number);
        } else {
            const wchar_t old = t[pos];
            t[pos] = ch;
            c.index = static_cast<int32_t>(pos + 1);
            overwritten = 1;
            // typing over a CR or LF, or a page break, changes lines
            full = old == 13 || old == 10 || (m_showPageBreaks && old == breakChar) || EditTouchesCrLf(pos, 1);
            if (full)
                RecalcLayout();
            else
                linesChanged = RelayoutAfterInsert(pos, 0, 0, false, number);
        }
    }
    const int32_t language = EditLanguageAtLine(EditCaret(number).line);
    EditFinishTyping(number, pos, overwritten, delta, linesChanged, full || EditIsTrigger(ch, language));
}

void zvTextCtrl::DeleteCharAtCaret(bool forward, int caret)
{
    wxMutexLocker lock(textCtrlMutex());
    const int number = EditCaretNumber(caret);
    {
        const Caret& c = EditCaret(number);
        const int64_t spaces = std::max<int64_t>(0, static_cast<int64_t>(c.column) - c.lineLength);
        if (spaces > 0 && ReserveText(spaces + 2, nullptr) < 0)
            return;
    }
    if (!EditFillVirtualSpace(number))
        return;

    Caret& c = EditCaret(number);
    const wchar_t* t = m_text.data();
    int64_t pos = std::clamp<int64_t>(c.index, 0, m_textLength);
    if (forward) {
        if (pos + 1 < m_textLength && t[pos] == 13 && t[pos + 1] == 10)
            pos += 2;
        else if (pos < m_textLength)
            pos += 1;
        else
            return;
    } else if (pos <= 0) {
        return;
    }
    const int64_t deletionStart = c.index;

    SetChanged(true);
    const wchar_t breakChar = PageBreakChar();
    const wchar_t before = t[pos - 1];
    int64_t n = 1;
    bool joined = false;
    bool pageLine = false;
    if (before != static_cast<wchar_t>(m_terminatorChar)) {
        pageLine = m_showPageBreaks && (before == breakChar || (pos < m_textLength && t[pos] == breakChar));
    } else {
        joined = true;
        if (before == 10 && pos >= 2 && t[pos - 2] == 13)
            n = 2;
    }

    wchar_t* w = m_text.data();
    const int64_t at = pos - n;
    std::memmove(w + at, w + pos, static_cast<size_t>(m_textLength - pos) * sizeof(wchar_t));
    m_textLength = std::max<int64_t>(0, m_textLength - n);
    w[m_textLength] = 0;
    c.index = static_cast<int32_t>(at);

    bool linesChanged = false;
    const bool crlf = EditTouchesCrLf(at, 0);
    if (pageLine || crlf)
        RecalcLayout();
    else if (!joined)
        linesChanged = RelayoutAfterInsert(at, -n, 0, false, number);
    else
        linesChanged = RelayoutAfterInsert(at, -n, -1, at == deletionStart, number);

    Caret* placed = &EditCaret(number);
    SetTopLine(m_renderer.m_topLine, true);
    AdjustAfterEdit(at, pos, -n, number);
    EditClampCarets();
    placed = &EditCaret(number);
    PlaceCaret(placed->index, true, false, *placed, -1, -1);
    placed->anchor = placed->selStart = placed->selEnd = placed->index;
    placed->displayColumn = static_cast<int32_t>(GetDisplayColumn(placed->column, placed->line));
    LinkCaretMoved();
    if (linesChanged || pageLine || crlf) {
        RepaintVisibleLines();
    } else if (EnsureCaretLineVisible(false) == 0) {
        RepaintRenderers(false, true);
    }
    EditRaiseLongestLine(EditCaret(number));
}

void zvTextCtrl::DeleteSelection(int caret)
{
    wxMutexLocker lock(textCtrlMutex());
    const int number = EditCaretNumber(caret);
    Caret& c = EditCaret(number);
    if (!EditHasSelection(c))
        return;
    const int64_t start = c.selStart;
    const int64_t end = c.selEnd;
    wchar_t* t = m_text.data();
    std::memmove(t + start, t + end, static_cast<size_t>(m_textLength - end) * sizeof(wchar_t));
    m_textLength -= end - start;
    t[m_textLength] = 0;
    c.anchor = c.index = c.selEnd = c.selStart;
    RecalcLayout();

    SetTopLine(m_renderer.m_topLine, true);
    AdjustAfterEdit(start, end, start - end, number);
    EditClampCarets();
    Caret& placed = EditCaret(number);
    PlaceCaret(placed.index, true, false, placed, -1, -1);
    placed.displayColumn = static_cast<int32_t>(GetDisplayColumn(placed.column, placed.line));
    LinkCaretMoved();
    if (EnsureCaretLineVisible(false) == 0)
        RepaintVisibleLines();
    SetChanged(true);
}

// ---- input-method composition --------------------------------------------------------------

bool zvTextCtrl::SetCompositionText(const wxString& text, int style)
{
    const bool hold = !m_composition.empty() || !text.empty();
    if (hold)
        m_updateHold = 1;
    if (!m_composition.empty()) {
        const size_t count = m_composition.length();
        for (size_t i = 0; i < count; ++i)
            DeleteCharAtCaret(false, 0);
        m_composition.clear();
    }
    if (!text.empty()) {
        m_compositionStyle = style;
        const bool insert = m_insertMode;
        m_insertMode = true;
        for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
            TypeChar(static_cast<uint32_t>((*it).GetValue()), 0, 0);
        m_insertMode = insert;
        m_composition = text;
    }
    // the backspaces and the retyping show as one change
    m_updateHold = 0;
    InvalidateLayout();
    if (GetHandle())
        Update();
    if (m_hasFocus && !m_caretHidden)
        LinkShowCaret();
    UpdateInputMethodCursor();
    return true;
}
