// Typing aids on the road of a typed character: Enter with automatic
// indentation (and re-indentation of a line whose closing text was just
// typed), Tab and Shift+Tab, and keyword case correction. Each makes its
// changes through the view's range replacement inside an undo group, so that
// one undo step takes back the aid together with the key that caused it.
#include <wx/app.h>

#include <algorithm>
#include <new>
#include <vector>

#include "Generated/zvConfig.h"
#include "common/Log.h"
#include "zvDoc.h"
#include "zvIndentRules.h"
#include "zvLangSyntax.h"
#include "zvTextCtrl.h"
#include "zvUndo.h"
#include "zvView.h"

namespace {

constexpr uint32_t kEnter = 13;
constexpr uint32_t kTab = 9;

// The delimiters a language without its own list uses for keyword case.
constexpr const wchar_t* kDefaultDelimiters = L".,;:(){}<>'=";

bool Setting(bool zvConfig::*member)
{
    const zvConfig* config = zvConfig::Get();
    return config && config->*member;
}

bool IsBreak(wchar_t c) { return c == L'\r' || c == L'\n'; }

// Where the logical line that holds index begins in the loaded text.
int64_t LineStartIndex(const zvTextCtrl& ctrl, int64_t index)
{
    int64_t start = std::clamp<int64_t>(index, 0, ctrl.m_textLength);
    while (start > 0 && !IsBreak(ctrl.m_text[size_t(start - 1)]))
        --start;
    return start;
}

// The caret's selection in character indices, ordered.
void CaretRange(zvTextCtrl& ctrl, int caret, int64_t& from, int64_t& to)
{
    ctrl.GetCaretSelection(from, to, caret, true);
    if (from > to)
        std::swap(from, to);
}

void OpenGroup(zvDocument& doc, zvView& view, int64_t at)
{
    doc.Replace(&view, UNDO_GROUP_OPEN, at, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
}

void CloseGroup(zvDocument& doc, zvView& view, int64_t at)
{
    doc.Replace(&view, UNDO_GROUP_CLOSE, at, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
}

// Comment and string marks of a line's characters (non-zero: inside), from
// the colouring state where the line's row begins.
std::vector<uint8_t> CodeMarks(zvTextCtrl& ctrl, int64_t start, int64_t count)
{
    std::vector<uint8_t> marks;
    if (count <= 0 || ctrl.m_lines.empty() || size_t(count) > zvindent::kMostScannedChars)
        return marks;
    marks.assign(size_t(count), 0);
    const int64_t row = ctrl.ScanRowOfIndex(start);
    if (row < 0 || size_t(row) >= ctrl.m_lines.size() || ctrl.m_lines[size_t(row)].start != uint32_t(start))
        return marks;
    ctrl.RowCategories(ctrl.m_text.data() + start, count, ctrl.m_lines[size_t(row)].state, marks.data());
    return marks;
}

} // namespace

// ---- Enter and re-indentation of closing text ------------------------------------------------

int zvView::TypeSmartKey(uint32_t c, bool several, int caret)
{
    const int pane = m_activePane;
    viewData& d = m_panes[pane & 1];
    zvTextCtrl* ctrl = d.textCtrl;
    zvDocument* doc = GetZvDocument();
    if (!ctrl || !doc || d.hexMode)
        return -1;
    const int number = (caret >= 0 && caret < int(ctrl->CaretCount())) ? caret : 0;
    const bool enter = c == kEnter;
    if (doc->IsReadOnly())
        return enter ? 0 : -1;

    int64_t from = 0;
    int64_t to = 0;
    CaretRange(*ctrl, number, from, to);
    const bool insertMode = IsInsertMode();
    const bool autoIndent = insertMode && Setting(&zvConfig::m_AutoIndent);
    const int32_t language = ctrl->GetLanguage();

    // What the language's indentation rules say about the line as it will
    // read: for Enter the part before the caret, else with c at the caret.
    bool indentDue = false;
    bool groupOpen = false;
    zvindent::Rules rules;
    if (autoIndent && zvLangSyntax::IsValidLanguage(language) && (enter || from == to)) {
        rules = zvindent::RulesOfLanguage(ctrl->GetLanguageAt(from));
        // A typed character matters only when it can end an unindent string.
        if (!enter) {
            const wchar_t lower = (c >= 'A' && c <= 'Z') ? wchar_t(c + 32) : wchar_t(c);
            bool ends = false;
            for (const std::wstring& s : rules.unindents)
                ends = ends || s.back() == lower;
            if (!ends)
                rules = zvindent::Rules();
        }
    }
    if (!rules.Empty()) {
        std::vector<wchar_t> line;
        std::vector<uint8_t> marks;
        int64_t lineStart = 0;
        {
            wxMutexLocker lock(textCtrlMutex());
            lineStart = LineStartIndex(*ctrl, from);
            if (from - lineStart <= int64_t(zvindent::kMostScannedChars)) {
                line.assign(ctrl->m_text.begin() + lineStart, ctrl->m_text.begin() + from);
                marks = CodeMarks(*ctrl, lineStart, from - lineStart);
            }
        }
        if (!enter && !line.empty() && !marks.empty())
            marks.push_back(marks.back());
        else if (!enter && !marks.empty())
            marks.push_back(0);
        if (!enter)
            line.push_back(wchar_t(c));
        const zvindent::LineFacts facts =
            zvindent::ScanLine(line.data(), line.size(), rules, marks.size() == line.size() ? marks.data() : nullptr);
        indentDue = enter && facts.opens;
        const int64_t column = from - lineStart;
        if (facts.closesAtEnd && column > 0 && (lineStart > 0 || d.segmentStart > GetFirstTextOffset())) {
            // The line goes one level out from the line above it.
            std::vector<wchar_t> previous;
            {
                wxMutexLocker lock(textCtrlMutex());
                if (lineStart > 0) {
                    int64_t end = lineStart - 1;
                    if (end > 0 && ctrl->m_text[size_t(end)] == L'\n' && ctrl->m_text[size_t(end - 1)] == L'\r')
                        --end;
                    const int64_t start = LineStartIndex(*ctrl, end);
                    previous.assign(ctrl->m_text.begin() + start, ctrl->m_text.begin() + end);
                }
            }
            // The line as it will read (with c) goes in whole: its text after
            // the blanks is never empty, so an answer of 0 means no change.
            std::vector<wchar_t> outdented;
            const int64_t n = ctrl->OutdentLine(previous.data(), int64_t(previous.size()), line.data(),
                                                int64_t(line.size()), std::max<int64_t>(1, m_indentWidth), outdented);
            if (n > 0 && size_t(n) <= outdented.size()) {
                outdented.resize(size_t(n));
                if (!several)
                    doc->CloseGroups(this);
                const int64_t a = CharIndexToOffsetForPane(pane, lineStart);
                const int64_t b = CharIndexToOffsetForPane(pane, from);
                OpenGroup(*doc, *this, a);
                groupOpen = true;
                const bool replaced = a >= 0 && b >= a &&
                                      ReplaceTextForPane(pane, outdented.data(), int64_t(outdented.size()), 0, false,
                                                         0, a, b, several, number, false) != 0;
                if (!enter) {
                    CloseGroup(*doc, *this, a);
                    UpdateCaretStatusForPane(pane);
                    return replaced ? 1 : 0;
                }
                CaretRange(*ctrl, number, from, to);
            }
        }
    }
    if (!enter) {
        if (groupOpen)
            CloseGroup(*doc, *this, d.caretPos);
        return -1;
    }

    // Enter: the word before the caret first, then the line break.
    const int64_t at = CharIndexToOffsetForPane(pane, from);
    m_pendingCorrectionOffset = at;
    if (CorrectKeywordCase(kEnter, -1, true, number))
        groupOpen = true;
    CheckSpellingAtCaret(number);
    int64_t virtualSpaces = 0;
    if (from == to) {
        const Caret& k = ctrl->CaretAt(number);
        virtualSpaces = std::max<int64_t>(k.virtualColumns, int64_t(k.column) - k.lineLength);
    }
    if ((indentDue || virtualSpaces > 0) && !groupOpen) {
        OpenGroup(*doc, *this, at);
        groupOpen = true;
    }
    bool ok = true;
    if (virtualSpaces > 0) {
        std::vector<wchar_t> padding;
        ctrl->TakeVirtualSpaces(number, true, padding);
        while (!padding.empty() && padding.back() == 0)
            padding.pop_back();
        if (padding.empty())
            padding.assign(size_t(virtualSpaces), L' ');
        ok = ReplaceTextForPane(pane, padding.data(), int64_t(padding.size()), 0, false, 0, at, at, several, number,
                                false) != 0;
        CaretRange(*ctrl, number, from, to);
    }

    // The new line's indentation: the caret line's leading blanks, up to
    // the caret.
    std::vector<wchar_t> text;
    doc->GetLineTerminatorChars(text);
    while (!text.empty() && text.back() == 0)
        text.pop_back();
    if (autoIndent) {
        wxMutexLocker lock(textCtrlMutex());
        for (int64_t i = LineStartIndex(*ctrl, from);
             i < from && (ctrl->m_text[size_t(i)] == L' ' || ctrl->m_text[size_t(i)] == L'\t'); ++i)
            text.push_back(ctrl->m_text[size_t(i)]);
    }
    if (ok) {
        const int64_t a = CharIndexToOffsetForPane(pane, from);
        const int64_t b = CharIndexToOffsetForPane(pane, to);
        ok = ReplaceTextForPane(pane, text.data(), int64_t(text.size()), from != to ? 1 : 0, false, 0, a, b, several,
                                number, false) != 0;
        if (ok) {
            ctrl->CaretAt(number).virtualColumns = 0;
            if (!several) {
                const int64_t now = CharIndexToOffsetForPane(pane, ctrl->CaretIndex(number));
                if (now >= 0)
                    d.selectionStart = d.selectionEnd = d.anchor = d.caretPos = now;
            }
        }
    }
    if (ok && indentDue)
        TypeTab(false, true, several, number);
    if (groupOpen)
        CloseGroup(*doc, *this, d.caretPos);
    UpdateCaretStatusForPane(pane);
    return ok ? 1 : 0;
}

// ---- Tab and Shift+Tab ------------------------------------------------------------------------

int zvView::TypeTab(bool shift, bool indentOnly, bool several, int caret)
{
    const int pane = m_activePane;
    viewData& d = m_panes[pane & 1];
    zvTextCtrl* ctrl = d.textCtrl;
    zvDocument* doc = GetZvDocument();
    if (!ctrl || !doc)
        return 0;
    if (d.hexMode) {
        // Tab moves between the hex digits and the character column.
        SetActivePaneHexTextSide(!IsActivePaneHexTextSide());
        return 1;
    }
    if (doc->IsReadOnly())
        return 0;
    const int number = (caret >= 0 && caret < int(ctrl->CaretCount())) ? caret : 0;
    int64_t from = 0;
    int64_t to = 0;
    CaretRange(*ctrl, number, from, to);

    if (!indentOnly && !d.columnMode) {
        bool spansLines = false;
        if (from != to) {
            wxMutexLocker lock(textCtrlMutex());
            for (int64_t i = from; i < to && !spansLines; ++i)
                spansLines = IsBreak(ctrl->m_text[size_t(i)]);
        }
        if (spansLines) {
            // A block of lines is indented or unindented as a whole.
            BeginEdit(true, false, true);
            if (shift)
                RemoveIndentOnce(std::max<int64_t>(1, m_indentWidth));
            else
                AddIndent(-1);
            EndEdit(0);
            return 1;
        }
        if (shift) {
            // Back to the last tab stop before the caret's column; no text changes.
            int64_t target = 0;
            {
                wxMutexLocker lock(textCtrlMutex());
                const int64_t lineStart = LineStartIndex(*ctrl, from);
                int64_t column = 0;
                std::vector<int64_t> columns;  // column where each character starts
                for (int64_t i = lineStart; i < from; ++i) {
                    columns.push_back(column);
                    column = ctrl->m_text[size_t(i)] == L'\t' ? ctrl->EditNextTabColumn(column) : column + 1;
                }
                int64_t stop = 0;
                for (int64_t next = ctrl->EditNextTabColumn(0); next < column; next = ctrl->EditNextTabColumn(next))
                    stop = next;
                target = from;
                while (target > lineStart && columns[size_t(target - 1 - lineStart)] >= stop)
                    --target;
            }
            ctrl->SetCaretSelection(target, target, number, false, true, false);
            UpdateCaretStatusForPane(pane);
            return 1;
        }
    }

    // The indentation text: spaces to the next multiple of the indent width,
    // or one tab.
    std::vector<wchar_t> text;
    try {
        if (m_useSpaces) {
            const int64_t width = std::max<int64_t>(1, m_indentWidth);
            int64_t column = 0;
            {
                wxMutexLocker lock(textCtrlMutex());
                const int64_t lineStart = LineStartIndex(*ctrl, from);
                for (int64_t i = lineStart; i < from; ++i)
                    column = ctrl->m_text[size_t(i)] == L'\t' ? ctrl->EditNextTabColumn(column) : column + 1;
                if (from == to)
                    column += ctrl->CaretAt(number).virtualColumns;
            }
            text.assign(size_t(width - column % width), L' ');
        } else {
            text.push_back(L'\t');
        }
    } catch (const std::bad_alloc& e) {
        LogStream("zvView", __LINE__, true) << e.what() << std::endl;
        doc->ShowError(_("Error processing line"), false);
        return 0;
    }

    if (!indentOnly)
        BeginEdit(!several, false, false);
    int result = 0;
    if (from != to) {
        const int64_t a = CharIndexToOffsetForPane(pane, from);
        const int64_t b = CharIndexToOffsetForPane(pane, to);
        result = ReplaceTextForPane(pane, text.data(), int64_t(text.size()), 1, false, 0, a, b, several, number,
                                    false) != 0
                     ? 1
                     : 0;
    } else {
        bool corrected = false;
        if (!indentOnly) {
            m_pendingCorrectionOffset = CharIndexToOffsetForPane(pane, from);
            corrected = CorrectKeywordCase(kTab, -1, true, number);
            if (!corrected && !several && (Setting(&zvConfig::m_GroupedUndo) || m_composing))
                doc->GroupTypedChar(this, int32_t(kTab));
            CheckSpellingAtCaret(number);
        }
        // A caret beyond the line end gets the spaces up to it first.
        std::vector<wchar_t> padding;
        if (ctrl->CaretAt(number).virtualColumns > 0) {
            ctrl->TakeVirtualSpaces(number, true, padding);
            while (!padding.empty() && padding.back() == 0)
                padding.pop_back();
        }
        padding.insert(padding.end(), text.begin(), text.end());
        const int64_t a = CharIndexToOffsetForPane(pane, from);
        result = ReplaceTextForPane(pane, padding.data(), int64_t(padding.size()), 0, false, 0, a, a, several,
                                    number, false) != 0
                     ? 1
                     : 0;
        if (corrected)
            CloseGroup(*doc, *this, a);
        else if (!indentOnly)
            ShowAutoComplete();
    }
    if (result && !several) {
        const int64_t now = CharIndexToOffsetForPane(pane, ctrl->CaretIndex(number));
        if (now >= 0)
            d.selectionStart = d.selectionEnd = d.anchor = d.caretPos = now;
    }
    UpdateCaretStatusForPane(pane);
    if (!indentOnly)
        EndEdit(0);
    return result;
}

// ---- keyword case -----------------------------------------------------------------------------

bool zvView::CorrectKeywordCase(uint32_t c, int64_t offset, bool leaveGroupOpen, int caret)
{
    const int pane = m_activePane;
    viewData& d = m_panes[pane & 1];
    zvTextCtrl* ctrl = d.textCtrl;
    zvDocument* doc = GetZvDocument();
    if (!ctrl || !doc || doc->IsReadOnly() || d.hexMode || !Setting(&zvConfig::m_CorrectSyntax))
        return false;
    const int number = (caret >= 0 && caret < int(ctrl->CaretCount())) ? caret : 0;
    int64_t selFrom = 0;
    int64_t selTo = 0;
    CaretRange(*ctrl, number, selFrom, selTo);
    if (selFrom != selTo || !zvLangSyntax::IsValidLanguage(ctrl->GetLanguage()))
        return false;

    // The word ends at the given offset when it is loaded, else at the caret.
    const bool given = offset >= 0 && IsOffsetInLoadedTextForPane(pane, offset);
    int64_t position = given ? OffsetToCharIndexForPane(pane, offset) : ctrl->CaretIndex(number);
    if (position < 0)
        return false;
    const int32_t language = ctrl->GetLanguageAt(position);
    if (!zvLangSyntax::IsValidLanguage(language))
        return false;
    const bool htmlClose = c == L'>' && zvLangSyntax::IsHTMLLanguage(language);
    if (c != 0 && c != L' ' && c != kTab && c != kEnter && !given) {
        const wchar_t* delimiters = zvLangSyntax::GetDelimiters(language);
        if (!delimiters || !*delimiters)
            delimiters = kDefaultDelimiters;
        bool isDelimiter = false;
        for (const wchar_t* p = delimiters; *p && !isDelimiter; ++p)
            isDelimiter = uint32_t(*p) == c;
        if (!isDelimiter)
            return false;
    }

    wchar_t spelling[256];
    const int64_t wordEnd = position;
    const int64_t n = GetKeywordSpelling(language, position, spelling, 256, true);
    if (n <= 0 || position < 0 || position >= wordEnd || n != wordEnd - position) {
        if (!htmlClose)
            m_pendingCorrectionOffset = -1;
        return false;
    }

    // One group: the caret's place, the word in its keyword spelling, the
    // caret back where it was.
    const int64_t keep = ctrl->CaretIndex(number);
    const int64_t a = CharIndexToOffsetForPane(pane, position);
    const int64_t b = CharIndexToOffsetForPane(pane, wordEnd);
    const int64_t caretAt = CharIndexToOffsetForPane(pane, ctrl->CaretIndex(number));
    // Open groups end here, except the one that makes a key at several
    // carets one undo step.
    if (ctrl->CaretCount() < 2)
        doc->CloseGroups(this);
    OpenGroup(*doc, *this, a);
    doc->Replace(this, UNDO_SELECTION, caretAt, nullptr, 0, nullptr, 0, 0, caretAt, caretAt, 0, number);
    const bool replaced =
        ReplaceTextForPane(pane, spelling, n, 0, false, 0, a, b, false, number, false) != 0;
    ctrl->SetCaretSelection(keep, keep, number, true, true, false);
    if (number == 0 || ctrl->CaretCount() < 2) {
        d.selectionStart = d.selectionEnd = d.anchor = d.caretPos = caretAt;
    }
    if (!leaveGroupOpen || !replaced)
        CloseGroup(*doc, *this, a);
    if (!htmlClose)
        m_pendingCorrectionOffset = -1;
    return replaced;
}
