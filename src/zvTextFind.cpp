// Highlight all and searches in the loaded text of a control, with the
// matcher that the quick-find worker also runs on its own copy of a text;
// the completion list and the quick-find panel link.
#include "zvTextCtrl.h"

#include <wx/listbox.h>

#include <algorithm>
#include <chrono>
#include <cwctype>
#include <new>

#include "common/CharCase.h"
#include "common/Log.h"
#include "zvFindReplace.h"
#include "zvQuickFindPanel.h"
#include "zvView.h"
#include "zvViewText.h"

namespace {

constexpr size_t kLocalPattern = 100;     // search texts up to this need no allocation
constexpr int64_t kMaxRegexAttempt = 30000;  // characters one regex attempt may take
// Window id of the quick-find box over the text.
constexpr int kQuickFindPanelId = 20525;

int64_t MonotonicNow()
{
    return std::chrono::steady_clock::now().time_since_epoch().count();
}

bool IsUpper(uint32_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 192 && c <= 222);
}

uint32_t FoldText(uint32_t c, bool fold)
{
    return fold && IsUpper(c) ? (c | 0x20) : c;
}

bool IsBreak(uint32_t c)
{
    return c == 10 || c == 13;
}

// Letters, digits and "_"; narrow text counts every character from 128 up.
bool IsWordChar(uint32_t c, bool wide)
{
    if (c == '_')
        return true;
    if (wide)
        return std::iswalnum(static_cast<wint_t>(c)) != 0;
    return c >= 128 || (c < 128 && std::isalnum(static_cast<int>(c)));
}

// Display column after a character; CR and LF start a new line.
int64_t ColumnAfter(int64_t column, uint32_t c, int64_t tabWidth)
{
    if (IsBreak(c))
        return 0;
    if (c == '\t' && tabWidth > 0)
        return (column / tabWidth + 1) * tabWidth;
    return column + 1;
}

// The search text in the form the scan compares: lowered when case is
// ignored. Short texts stay in the local buffer.
class PatternCopy {
public:
    bool Make(const std::wstring& text, bool fold)
    {
        length_ = text.size();
        wchar_t* dst = local_;
        if (length_ > kLocalPattern) {
            try {
                heap_.resize(length_ + 1);
            } catch (const std::exception& e) {
                ZV_LOG_ALWAYS << "zvTextCtrl: " << e.what() << std::endl;
                return false;
            }
            dst = heap_.data();
        }
        std::copy(text.begin(), text.end(), dst);
        dst[length_] = 0;
        if (fold)
            qrl_util::Latin1ToLowerWide(dst, static_cast<int64_t>(length_));
        data_ = dst;
        return true;
    }
    const wchar_t* data() const { return data_; }
    size_t size() const { return length_; }

private:
    wchar_t local_[kLocalPattern + 1] = {};
    std::vector<wchar_t> heap_;
    const wchar_t* data_ = local_;
    size_t length_ = 0;
};

// Compiles the options' regular expression for wide text when it has none.
void EnsureCompiled(FindOptions& options)
{
    if (options.HasCompiledPattern())
        return;
    options.SetFlag(FindFlags::Unicode);
    zvRegex::CompileOptions(options);
}

// What is left of the pattern at `element` may take nothing, so the end of
// the text ends the match.
bool RestMayBeEmpty(const RegexElement* e, int32_t element)
{
    for (int32_t i = element; i < int32_t(kRegexElementCount); ++i) {
        const int32_t k = e[i].kind;
        if (k == RE_END)
            return true;
        if (k == RE_PLUS || k == RE_STAR || k == RE_LINE_END || k == RE_ALT_END || k == RE_GROUP_START)
            continue;
        if (i + 1 < int32_t(kRegexElementCount) && e[i + 1].kind == RE_STAR) {
            ++i;
            continue;
        }
        return false;
    }
    return false;
}

} // namespace

// ---- the matcher ------------------------------------------------------------------------------

int64_t zvTextCtrl::FindFirst(const wchar_t* text, int64_t length, int64_t stop, int32_t previousChar,
                              int64_t columnFirst, int64_t columnLast, int64_t tabWidth, FindOptions& options,
                              const Abortable* cancel)
{
    if (!text || length <= 0)
        return -1;
    const bool regex = options.HasFlag(FindFlags::RegExp);
    const bool matchCase = options.HasFlag(FindFlags::MatchCase);
    const bool wide = options.HasFlag(FindFlags::Unicode);
    const bool wholeWord = options.HasFlag(FindFlags::MatchWord);
    const bool columns = columnLast >= 0;
    const int64_t limit = stop >= 0 ? std::min(stop, length) : length;

    // Whether the character at i may take part in a match under the column
    // rule, given the column before it; updates the column.
    auto columnOk = [&](uint32_t c, int64_t& column) {
        if (!columns)
            return true;
        column = ColumnAfter(column, c, tabWidth);
        return !IsBreak(c) && column > columnFirst && column <= columnLast;
    };
    auto wordBefore = [&](int64_t i) {
        if (i == 0)
            return previousChar >= 0 && IsWordChar(uint32_t(previousChar), wide);
        return IsWordChar(uint32_t(text[i - 1]), wide);
    };

    if (!regex) {
        // Plain text is searched in its wide form only.
        if (!wide)
            return -1;
        PatternCopy pattern;
        if (!pattern.Make(options.GetFindString(), !matchCase))
            return -1;
        const size_t m = pattern.size();
        if (m == 0)
            return -1;
        const wchar_t* p = pattern.data();
        int64_t column = 0;  // column before text[i]
        for (int64_t i = 0; i < limit;) {
            if (cancel && cancel->IsAborted())
                return -1;
            bool candidate = !wholeWord || !wordBefore(i);
            size_t k = 0;
            if (candidate) {
                int64_t c = column;
                while (k < m && i + int64_t(k) < length) {
                    const uint32_t ch = uint32_t(text[i + int64_t(k)]);
                    if (!columnOk(ch, c))
                        break;
                    if (FoldText(ch, !matchCase) != uint32_t(p[k]))
                        break;
                    ++k;
                }
            }
            if (k == m) {
                const int64_t end = i + int64_t(m);
                if (!wholeWord || end >= length || !IsWordChar(uint32_t(text[end]), wide)) {
                    options.matchLength = uint32_t(m);
                    return i;
                }
                // not a whole word: go on after its last character
                for (; i < end; ++i)
                    column = ColumnAfter(column, uint32_t(text[i]), tabWidth);
                continue;
            }
            column = ColumnAfter(column, uint32_t(text[i]), tabWidth);
            ++i;
        }
        return -1;
    }

    EnsureCompiled(options);
    RegexElement* e = options.elements.get();
    if (!e)
        return -1;
    RegexMatchState& state = options.matchState;
    state.terminatorKind = 1;
    zvRegex::ResetGroups(state, e, options.elementCount, true);
    const bool lineStartFirst = e[0].kind == RE_LINE_START;
    int64_t column = 0;
    for (int64_t s = 0; s < limit; column = ColumnAfter(column, uint32_t(text[s]), tabWidth), ++s) {
        if (cancel && cancel->IsAborted())
            return -1;
        int32_t element = 0;
        int32_t position = 0;
        if (lineStartFirst) {
            const bool atLineStart =
                s == 0 ? (previousChar < 0 || previousChar == 10) : text[s - 1] == 10;
            if (!atLineStart)
                continue;
            element = 1;
            position = 1;
        }
        if (wholeWord && wordBefore(s))
            continue;
        const int32_t startPosition = position;
        zvRegex::ResetGroups(state, e, options.elementCount, false);
        bool complete = false;
        bool done = e[element].kind == RE_END;
        bool refused = false;
        int64_t c = column;
        int64_t i = s;
        while (!done) {
            if (i >= length) {
                done = i > s && RestMayBeEmpty(e, element);
                break;
            }
            if (i - s > kMaxRegexAttempt) {
                refused = true;
                break;
            }
            const uint32_t ch = uint32_t(text[i]);
            if (!columnOk(ch, c)) {
                // a line end may close the match; any other refused column ends it
                if (IsBreak(ch) && RestMayBeEmpty(e, element) && i > s)
                    done = true;
                else
                    refused = true;
                break;
            }
            const int r = zvRegex::Match(FoldText(ch, !matchCase), element, position, complete, state);
            if (r == 0) {
                refused = true;
                break;
            }
            ++i;
            if (complete || e[element].kind == RE_END)
                done = true;
        }
        if (refused || !done)
            continue;
        int64_t length32 = position - startPosition;
        if (i >= length && !complete && e[element].kind != RE_END)
            length32 = i - s;  // ended by the end of the text
        else if (complete)
            --length32;
        else if (element > 0 && e[element - 1].kind == RE_LINE_END)
            --length32;  // the break an end of line took is not part of the match
        if (length32 < 0)
            length32 = 0;
        const int64_t end = s + length32;
        if (wholeWord && end < length && length32 > 0 && IsWordChar(uint32_t(text[end]), wide))
            continue;
        options.matchLength = uint32_t(length32);
        return s;
    }
    return -1;
}

int64_t zvTextCtrl::FindLast(const wchar_t* text, int64_t lastPosition, int64_t lowerBound, FindOptions& options)
{
    if (!text || lastPosition <= 0)
        return -1;
    const bool wide = options.HasFlag(FindFlags::Unicode);
    const bool wholeWord = options.HasFlag(FindFlags::MatchWord);
    if (options.HasFlag(FindFlags::RegExp)) {
        // Forward runs from the start, each after the previous match, while
        // matches end by the position; the last of them is the answer.
        int64_t pos = 0;
        int64_t last = -1;
        uint32_t lastLength = 0;
        while (pos < lastPosition) {
            const int32_t before = pos > 0 ? int32_t(text[pos - 1]) : -1;
            const int64_t c = FindFirst(text + pos, lastPosition - pos, -1, before, 0, -1, 4, options, nullptr);
            if (c < 0)
                break;
            const int64_t start = pos + c;
            if (start + int64_t(options.matchLength) > lastPosition)
                break;
            last = start;
            lastLength = options.matchLength;
            if (options.matchLength == 0)
                break;
            pos = start + options.matchLength;
        }
        if (last >= 0 && lowerBound >= 0 && last < lowerBound)
            last = -1;
        options.matchLength = lastLength;
        return last;
    }
    const bool matchCase = options.HasFlag(FindFlags::MatchCase);
    PatternCopy pattern;
    if (!pattern.Make(options.GetFindString(), !matchCase))
        return -1;
    const int64_t m = int64_t(pattern.size());
    if (m == 0)
        return -1;
    const wchar_t* p = pattern.data();
    // candidates end at `end`, from the last position leftwards
    for (int64_t end = lastPosition; end >= m; --end) {
        int64_t k = 0;
        while (k < m && FoldText(uint32_t(text[end - 1 - k]), !matchCase) == uint32_t(p[m - 1 - k]))
            ++k;
        if (k < m)
            continue;
        const int64_t start = end - m;
        if (wholeWord) {
            if (start > 0 && IsWordChar(uint32_t(text[start - 1]), wide))
                continue;
            if (end < lastPosition && IsWordChar(uint32_t(text[end]), wide))
                continue;
        }
        if (lowerBound >= 0 && start < lowerBound)
            return -1;
        options.matchLength = uint32_t(m);
        return start;
    }
    return -1;
}

void zvTextCtrl::FindAllMatches(std::vector<TextRange>& ranges, const wchar_t* text, int64_t length,
                                FindOptions& options, const Abortable* cancel)
{
    ranges.clear();
    int64_t pos = 0;
    while (pos < length) {
        if (cancel && cancel->IsAborted()) {
            ranges.clear();
            return;
        }
        const int32_t before = pos > 0 ? int32_t(text[pos - 1]) : -1;
        const int64_t c = FindFirst(text + pos, length - pos, -1, before, 0, -1, 4, options, cancel);
        if (c < 0 || options.matchLength == 0)
            return;
        const int64_t start = pos + c;
        const int64_t end = start + options.matchLength;
        try {
            ranges.push_back(TextRange{start, end});
        } catch (const std::exception& e) {
            ZV_LOG_ALWAYS << "zvTextCtrl: " << e.what() << std::endl;
            return;
        }
        pos = end;
    }
}

bool zvTextCtrl::FindInText(int64_t start, int64_t end, FindOptions& options, int64_t& matchStart,
                            int64_t& matchEnd)
{
    options.SetFlag(FindFlags::Unicode);
    if (options.HasFlag(FindFlags::RegExp) && !options.HasCompiledPattern())
        zvRegex::CompileOptions(options);
    if (!m_carets.empty())
        m_carets.front().preferredColumn = -1;
    wxMutexLocker lock(textCtrlMutex());
    const wchar_t* text = m_text.data();
    if (!options.HasFlag(FindFlags::Up)) {
        if (start < 0)
            start = 0;
        if (start >= std::min(end, m_textLength))
            return false;
        const int32_t before = start > 0 ? int32_t(text[start - 1]) : -1;
        const int64_t c =
            FindFirst(text + start, m_textLength - start, end - start, before, 0, -1, 4, options, nullptr);
        if (c < 0)
            return false;
        matchStart = start + c;
        matchEnd = matchStart + options.matchLength;
        return true;
    }
    if (start <= 0)
        return false;
    start = std::min(start, m_textLength);
    const int64_t m = FindLast(text, start, end, options);
    if (m < 0)
        return false;
    matchStart = m;
    matchEnd = m + options.matchLength;
    return true;
}

// ---- highlight all ------------------------------------------------------------------------------

void zvTextCtrl::SetHighlightAllPattern(const FindOptions& options)
{
    wxMutexLocker lock(textCtrlMutex());
    if (m_highlightPattern)
        *m_highlightPattern = options;
    else
        m_highlightPattern = std::make_unique<FindOptions>(options);
    m_hasHighlightPattern = true;
    // The loaded text is UTF-32 whatever the document's encoding: search it wide.
    FindOptions& pattern = *m_highlightPattern;
    pattern.SetFlag(FindFlags::Unicode);
    if (pattern.HasFlag(FindFlags::RegExp)) {
        pattern.elements.reset();
        zvRegex::CompileOptions(pattern);
    }
    FindAllMatches(m_highlightRanges, m_text.data(), m_textLength, pattern, nullptr);
    ResetStyleRuns();
}

void zvTextCtrl::ApplyHighlightResults(QuickFindResult& result)
{
    if (result.stamp < m_highlightStamp)
        return;
    m_highlightStamp = result.stamp;
    m_highlightRanges = std::move(result.ranges);
    result.ranges.clear();
    if (m_highlightPattern)
        *m_highlightPattern = result.options;
    else
        m_highlightPattern = std::make_unique<FindOptions>(result.options);
    m_hasHighlightPattern = true;
    ResetStyleRuns();
    RefreshAll();
}

void zvTextCtrl::ClearHighlightAll()
{
    if (m_highlightRanges.empty() && !m_hasHighlightPattern)
        return;
    m_highlightRanges.clear();
    m_highlightPattern.reset();
    m_hasHighlightPattern = false;
    ResetStyleRuns();
    RefreshAll();
}

bool zvTextCtrl::AddHighlightRange(int64_t start, int64_t end)
{
    m_highlightPattern.reset();
    m_hasHighlightPattern = false;
    m_highlightStamp = MonotonicNow();
    if (start < 0 || start >= end || end > m_textLength)
        return true;
    if (!m_highlightRanges.empty()) {
        TextRange& last = m_highlightRanges.back();
        if (start >= last.start && start <= last.end) {
            last.end = std::max(last.end, end);
            return true;
        }
    }
    try {
        m_highlightRanges.push_back(TextRange{start, end});
    } catch (const std::exception& e) {
        ZV_LOG_ALWAYS << "zvTextCtrl: " << e.what() << std::endl;
    }
    return true;
}

void zvTextCtrl::ShiftFoundRanges(int64_t index, int64_t delta)
{
    // A deletion also takes away the ranges that began inside the deleted span.
    const int64_t spanEnd = delta < 0 ? index - delta : index;
    size_t out = 0;
    for (size_t i = 0; i < m_foundRanges.size(); ++i) {
        TextRange r = m_foundRanges[i];
        const int64_t lo = std::min(r.start, r.end);
        const int64_t hi = std::max(r.start, r.end);
        if (hi <= index) {
            // before the edit: stays
        } else if (lo > index && lo >= spanEnd) {
            r.start += delta;
            r.end += delta;
        } else {
            continue;  // holds the edited place
        }
        m_foundRanges[out++] = r;
    }
    m_foundRanges.resize(out);
    m_foundRangesChanged = true;
}

// ---- completion list ------------------------------------------------------------------------------

wxEventType zvTextCtrl::GetInsertTextEventType()
{
    static const wxEventType type = wxNewEventType();
    return type;
}

bool zvTextCtrl::IsCompletionListShown() const
{
    return m_completionList && m_completionList->IsShown();
}

bool zvTextCtrl::CloseCompletionList()
{
    if (IsCompletionListShown()) {
        m_completionList->Hide();
        m_completionList->Clear();
        RefreshAll();
    }
    return true;
}

bool zvTextCtrl::FinishCompletion()
{
    CloseCompletionList();
    SetFocus();
    return true;
}

wxString zvTextCtrl::GetCompletionChoice(void** clientData) const
{
    if (clientData)
        *clientData = nullptr;
    if (!m_completionList)
        return wxString();
    const int sel = m_completionList->GetSelection();
    if (sel < 0 || unsigned(sel) >= m_completionList->GetCount())
        return wxString();
    if (clientData && m_completionList->HasClientUntypedData())
        *clientData = m_completionList->GetClientData(unsigned(sel));
    return m_completionList->GetString(unsigned(sel));
}

bool zvTextCtrl::UpdateCompletionList(const wxString& prefix)
{
    if (!m_completionList)
        return false;
    std::wstring lowered;
    for (wxUniChar c : prefix)
        lowered += wchar_t(std::towlower(wint_t(wchar_t(c.GetValue()))));
    unsigned i = 0;
    while (i < m_completionList->GetCount()) {
        const wxString entry = m_completionList->GetString(i);
        if (entry.length() < lowered.size() || entry == prefix) {
            m_completionList->Delete(i);
            continue;
        }
        bool begins = true;
        for (size_t k = 0; k < lowered.size(); ++k) {
            if (wchar_t(std::towlower(wint_t(wchar_t(entry[k].GetValue())))) != lowered[k]) {
                begins = false;
                break;
            }
        }
        if (begins) {
            m_completionList->SetSelection(int(i));
            m_completionList->SetFirstItem(int(i));
            return true;
        }
        ++i;
    }
    return false;
}

void zvTextCtrl::SendCompletionChoice()
{
    void* data = nullptr;
    const wxString text = GetCompletionChoice(&data);
    wxCommandEvent event(GetInsertTextEventType(), GetId());
    event.SetString(text);
    event.SetInt(0);
    event.SetClientData(data);
    event.SetEventObject(this);
    FinishCompletion();
    GetEventHandler()->ProcessEvent(event);
}

void zvTextCtrl::OnCompletionKeyDown(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_ESCAPE:
        FinishCompletion();
        return;
    case WXK_TAB:
    case WXK_RETURN:
        SendCompletionChoice();
        return;
    case WXK_UP:
    case WXK_DOWN:
    case WXK_PAGEUP:
    case WXK_PAGEDOWN:
        event.Skip();
        return;
    case WXK_BACK:
    case WXK_DELETE:
    case WXK_LEFT:
    case WXK_RIGHT:
        FinishCompletion();
        GetEventHandler()->ProcessEvent(event);
        return;
    default:
        GetEventHandler()->ProcessEvent(event);
        return;
    }
}

int zvTextCtrl::MapKeypadKey(int code)
{
    return MapNumpadKey(code);
}

void zvTextCtrl::OnCompletionChar(wxKeyEvent& event)
{
    const int code = MapKeypadKey(event.GetKeyCode());
    switch (code) {
    case WXK_LEFT:
    case WXK_UP:
    case WXK_RIGHT:
    case WXK_DOWN:
    case 31350:
    case 31352:
    case WXK_BACK:
    case WXK_TAB:
    case WXK_RETURN:
    case WXK_ESCAPE:
    case WXK_DELETE:
    case WXK_SHIFT:
    case WXK_ALT:
    case WXK_CONTROL:
    case WXK_END:
    case WXK_HOME:
    case WXK_INSERT:
    case WXK_PAUSE:
    case WXK_PAGEUP:
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_BEGIN:
        event.Skip();
        return;
    default:
        if (code >= WXK_F1 && code <= WXK_F12) {
            event.Skip();
            return;
        }
        GetEventHandler()->ProcessEvent(event);
        return;
    }
}

void zvTextCtrl::OnCompletionChoice(wxCommandEvent& /*event*/)
{
    CommitCheck();
    if (m_placeholders.mode == 1)
        return;
    SendCompletionChoice();
}

void zvTextCtrl::OnCompletionKillFocus(wxFocusEvent& event)
{
    CloseCompletionList();
    event.Skip();
}

// ---- completion list at the caret ----------------------------------------------------------------

bool zvTextCtrl::ShowCompletionList(const std::vector<CompletionEntry>& entries, const wxString& prefix)
{
    if (!m_completionList || m_carets.empty())
        return true;
    static const wxString templateMark = wxS("[T] ");
    const wxString lowered = prefix.Lower();
    size_t chosen = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].text.Lower().StartsWith(lowered)) {
            chosen = i;
            break;
        }
    }
    // Below the caret's line when 100 pixels of text area remain there,
    // else 100 pixels above it.
    const Caret& caret = m_carets.front();
    wxPoint at = GetCaretPoint(0);
    at.x = std::max(at.x, 0);  // not drawn yet: -100
    at.y = std::max(at.y, 0);
    const int lineHeight = int(std::max<int64_t>(1, m_renderer.m_lineHeight));
    const int64_t caretRow = caret.line - m_renderer.m_topLine;
    const int64_t rowsBelow = int64_t(m_renderer.m_visibleRows) - caretRow;
    const int y = rowsBelow * lineHeight > 99 ? at.y + lineHeight : at.y - 100;
    m_completionList->Move(at.x, y);
    m_completionList->Show();

    m_completionList->Clear();
    for (const CompletionEntry& entry : entries)
        m_completionList->Append(entry.data ? templateMark + entry.text : entry.text, entry.data);
    if (!entries.empty()) {
        m_completionList->SetSelection(int(chosen));
        m_completionList->SetFirstItem(int(chosen > 0 ? chosen - 1 : 0));
    }
    m_completionList->SetFocus();
    return true;
}

// ---- quick-find panel link --------------------------------------------------------------------------

void zvTextCtrl::OpenQuickFindPanel()
{
    if (m_quickFind) {
        m_quickFind->Destroy();
        m_quickFind = nullptr;
    }
    const wxString initial = zvFindReplace::GetInitialFindText(m_view, false, wxString(), 0);
    m_quickFind = new zvQuickFindPanel(this, this, initial, kQuickFindPanelId, wxDefaultPosition, wxSize(400, 300),
                                       wxTAB_TRAVERSAL | wxBORDER_SIMPLE);
    const wxRect area = m_renderer.TextRect();
    const int width = std::max(1, std::min(area.width, 300));
    const int height = m_quickFind->GetPreferredHeight();
    m_quickFind->SetSize(area.GetRight() + 1 - width, area.y, width, height);
    m_quickFind->Show();
}

wxString zvTextCtrl::CloseQuickFindPanel()
{
    if (!m_quickFind)
        return wxString();
    const wxString text = m_quickFind->GetSearchText();
    m_quickFind->Destroy();
    m_quickFind = nullptr;
    return text;
}

bool zvTextCtrl::IsQuickFindShown() const
{
    return m_quickFind != nullptr;
}

bool zvTextCtrl::QuickFindHasFocus() const
{
    if (!m_quickFind)
        return false;
    const wxWindow* focus = wxWindow::FindFocus();
    return focus && (focus == m_quickFind || focus->GetParent() == m_quickFind);
}

wxWindow* zvTextCtrl::FocusQuickFind()
{
    if (!m_quickFind)
        return nullptr;
    wxTextCtrl* field = m_quickFind->GetTextField();
    if (field) {
        field->SetFocus();
        field->SelectAll();
    }
    return field;
}

void zvTextCtrl::NotifyQuickFindPanel(bool /*notFound*/)
{
    // How the box shows a failed search belongs to the find engine.
}
