// Small text routines of the view: line-break scans in UTF-32 buffers,
// string helpers, the next paragraph, re-indenting a pasted block, counting
// words, key code classes and the orderings of a sort.
#include "zvViewText.h"

#include <wx/defs.h>

#include <algorithm>
#include <new>
#include <vector>

#include "FindReplace/zvFindOptions.h"
#include "FindReplace/zvLegacyREFind.h"
#include "Generated/zvConfig.h"
#include "common/Log.h"
#include "zvDoc.h"
#include "zvTextCtrl.h"
#include "zvView.h"

namespace {

bool IsBreak(wchar_t c) { return c == 13 || c == 10; }

// White space as the word count sees it: the ASCII blanks and controls
// and the Unicode space separators.
inline bool IsWhite(wchar_t c)
{
    if (c <= 32)
        return c == 32 || (c >= 9 && c <= 13);
    if (c < 0x85)
        return false;
    return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
           c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Lines longer than this are copied as they are, without an indent scan.
constexpr int64_t kIndentScanLimit = 19999;
constexpr int64_t kMaxIndent = 1024;

} // namespace

// ---- line-break scans -------------------------------------------------------------------

int64_t CountBackToLineBreak(const wchar_t* pos, int64_t n)
{
    if (!pos)
        return 0;
    for (int64_t i = 0; i < n; ++i)
        if (IsBreak(pos[-i]))
            return i;
    return std::max<int64_t>(n, 0);
}

int64_t CountBackToTerminator(const wchar_t* pos, int64_t n, bool crlf, wchar_t c)
{
    if (!pos)
        return 0;
    for (int64_t i = 0; i < n; ++i) {
        if (crlf) {
            // The LF of a pair whose CR lies within the limit too.
            if (pos[-i] == 10 && i + 1 < n && pos[-i - 1] == 13)
                return i;
        } else if (pos[-i] == c) {
            return i;
        }
    }
    return std::max<int64_t>(n, 0);
}

int64_t LengthUpToLineBreak(const wchar_t* text, int64_t length)
{
    for (int64_t i = 0; text && i < length; ++i)
        if (IsBreak(text[i]))
            return i;
    return std::max<int64_t>(length, 0);
}

int64_t CountToTerminator(const wchar_t* text, int64_t length, bool crlf, wchar_t c)
{
    for (int64_t i = 0; text && i < length; ++i) {
        if (crlf) {
            if (text[i] == 13 && i + 1 < length && text[i + 1] == 10)
                return i;
        } else if (text[i] == c) {
            return i;
        }
    }
    return std::max<int64_t>(length, 0);
}

// ---- strings ------------------------------------------------------------------------------

int64_t ReplaceAllInString(wxString& text, const wxString& search, const wxString& replacement)
{
    if (search.empty())
        return 0;
    const wxUniChar target = search[0];
    wxString out;
    out.reserve(text.length());
    int64_t count = 0;
    // Built anew: what a replacement inserts is never looked at again.
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        if (*it == target) {
            out += replacement;
            ++count;
        } else {
            out += *it;
        }
    }
    if (count)
        text.swap(out);
    return count;
}

void SplitIntoPairs(wxArrayString& out, const wxString& text)
{
    const size_t n = text.length();
    for (size_t i = 0; i + 1 < n; i += 2)
        out.Add(text.Mid(i, 2));
}

bool ZerosToSpaces(wchar_t* text, int64_t count)
{
    if (!text || !zvConfig::Get()->m_AllowZeros)
        return true;
    std::replace(text, text + std::max<int64_t>(count, 0), wchar_t(0), wchar_t(32));
    return true;
}

// ---- key codes ----------------------------------------------------------------------------

bool IsNavigationKey(int code, int* mapped)
{
    int m = -1;
    bool is = true;
    switch (code) {
    case WXK_LEFT: m = 0; break;
    case WXK_UP: m = 1; break;
    case WXK_RIGHT: m = 2; break;
    case WXK_DOWN: m = 3; break;
    case WXK_PAGEUP: m = 0; break;
    case WXK_PAGEDOWN: m = 1; break;
    case 31350:
    case 31352: break;  // the program's own key table
    default: is = false;
    }
    if (mapped)
        *mapped = m;
    return is;
}

bool IsEditingKey(int code)
{
    return code == WXK_BACK || code == WXK_TAB || code == WXK_DELETE || code == WXK_RETURN || code == WXK_INSERT ||
           code == WXK_ESCAPE;
}

bool IsModifierKey(int code) { return code == WXK_SHIFT || code == WXK_ALT || code == WXK_CONTROL; }

bool IsHomeEndOrFunctionKey(int code)
{
    return code == WXK_END || code == WXK_HOME || (code >= WXK_F1 && code <= WXK_F12);
}

bool IsInsertBeginOrPauseKey(int code, bool withInsert)
{
    return (withInsert && code == WXK_INSERT) || code == WXK_NUMPAD_BEGIN || code == WXK_PAUSE;
}

int MapNumpadKey(int code)
{
    switch (code) {
    case WXK_NUMPAD_ENTER: return WXK_RETURN;
    case WXK_NUMPAD_INSERT: return WXK_INSERT;
    case WXK_NUMPAD_DELETE: return WXK_DELETE;
    case WXK_NUMPAD_LEFT: return WXK_LEFT;
    case WXK_NUMPAD_UP: return WXK_UP;
    case WXK_NUMPAD_RIGHT: return WXK_RIGHT;
    case WXK_NUMPAD_DOWN: return WXK_DOWN;
    case WXK_NUMPAD_PAGEUP: return WXK_PAGEUP;
    case WXK_NUMPAD_PAGEDOWN: return WXK_PAGEDOWN;
    default: return code;
    }
}

// ---- sorting ------------------------------------------------------------------------------

bool CompareEntries(const SortEntry& a, const SortEntry& b)
{
    if ((a.object != nullptr) != (b.object != nullptr))
        return a.object != nullptr;
    return a.text.compare(b.text) < 0;
}

bool CompareEntriesNoCase(const SortEntry& a, const SortEntry& b)
{
    if ((a.object != nullptr) != (b.object != nullptr))
        return a.object != nullptr;
    return a.text.CmpNoCase(b.text) < 0;
}

// ---- counting words -----------------------------------------------------------------------

void WordCounter::Add(const wchar_t* text, size_t n)
{
    bool inWord = m_inWord;
    int64_t words = 0;
    int64_t breaks = 0;
    int64_t white = 0;
    const wchar_t lineBreak = m_lineBreak;
    for (size_t i = 0; i < n; ++i) {
        const wchar_t c = text[i];
        if (IsWhite(c)) {
            ++white;
            breaks += c == lineBreak;
            inWord = false;
        } else {
            words += !inWord;
            inWord = true;
        }
    }
    if (n) {
        m_any = true;
        m_inWord = inWord;
    }
    m_words += words;
    m_breaks += breaks;
    m_chars += int64_t(n);
    m_nonWhite += int64_t(n) - white;
}

void WordCounter::Result(int64_t& words, int64_t& lines, int64_t& chars, int64_t& nonWhite) const
{
    words = m_words;
    // The text after the last line break is a line when it ends in a word.
    lines = m_breaks + (m_any && m_inWord ? 1 : 0);
    chars = m_chars;
    nonWhite = m_nonWhite;
}

bool zvView::CountWordsInRange(int64_t start, int64_t end, bool forSelection, WordCounts& counts)
{
    int64_t words = 0, lines = 0, chars = 0, nonWhite = 0;
    zvDocument* doc = GetZvDocument();
    bool ok = true;
    if (start < end && doc) {
        WordCounter counter(doc->GetLineTerminator() == ZV_EOL_CR ? L'\r' : L'\n');
        const int pane = m_activePane;
        try {
            std::vector<wchar_t> text;
            if (IsWholeFileLoadedForPane(pane) || IsRangeInLoadedTextForPane(pane, start, end)) {
                const int64_t n = GetTextRangeForPane(pane, text, start, end);
                counter.Add(text.data(), size_t(std::clamp<int64_t>(n, 0, int64_t(text.size()))));
            } else {
                // The working file in blocks of about a megabyte, after the
                // panes' edits reached it.
                doc->WritePendingPaneEdits();
                int64_t at = start;
                while (at < end) {
                    const zvDocument::SegmentClamp clamp = doc->ClampSegment(at, end);
                    if (clamp.size < 1)
                        break;
                    int64_t from = at;
                    int64_t to = at;
                    if (!doc->ReadSegment(text, clamp.size, &from, &to) || to <= at) {
                        ok = to > at;
                        break;
                    }
                    counter.Add(text.data(), text.size());
                    at = to;
                }
            }
        } catch (const std::bad_alloc& e) {
            LogStream("zvViewText", __LINE__, true) << e.what();
            ok = false;
        }
        counter.Result(words, lines, chars, nonWhite);
    }
    if (forSelection) {
        counts.selectionWords = words;
        counts.selectionLines = lines;
        counts.selectionChars = chars;
        counts.selectionNonWhite = nonWhite;
    } else {
        counts.words = words;
        counts.lines = lines;
        counts.chars = chars;
        counts.nonWhite = nonWhite;
    }
    return ok;
}

// ---- paragraphs and indentation -----------------------------------------------------------

bool zvView::FindNextParagraph(int64_t& offset)
{
    zvDocument* doc = GetZvDocument();
    if (!doc)
        return false;
    // An empty line (blanks allowed) followed by blanks and a character
    // that is no line break, or by a character that is neither.
    wxString pattern = "%[ ^t]++^p^{[ ^t]++[~^p]^}^{[~ ^t^p]^}";
    switch (doc->GetLineTerminator()) {
    case ZV_EOL_LF: pattern.Replace("^p", "\n"); break;
    case ZV_EOL_CR: pattern.Replace("^p", "\r"); break;
    default: break;
    }
    const uint8_t special = zvConfig::Get()->m_CaretChar;
    if (special != '^')
        ReplaceAllInString(pattern, "^", wxString(wxUniChar(special)));

    FindOptions options;
    options.regexType = REGEX_LEGACY;
    options.SetFlag(FindFlags::RegExp);
    options.SetFlag(FindFlags::MatchCase);
    options.SetFlag(FindFlags::Unicode);
    options.SetEncoding(doc->GetEncoding());
    options.SetFindString(pattern);
    if (!zvRegex::CompileOptions(options, special))
        return false;
    doc->WritePendingPaneEdits();
    const std::vector<int64_t> noTabs;
    const int64_t found = doc->FindForward(std::max<int64_t>(offset, 0), -1, -1, nullptr, 0, -1, 0, noTabs, true,
                                           -1, false, options, nullptr, nullptr);
    if (found < 0)
        return false;
    if (found >= doc->GetBOMSize())
        offset = found + int64_t(options.matchLength) - 1;
    else
        offset = found;
    return true;
}

void zvView::ScanIndentMarkersForLine(const wchar_t* text, int64_t length, bool& opens, bool& closes)
{
    opens = closes = false;
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!ctrl || !text || length <= 0 || length > kIndentScanLimit)
        return;
    ctrl->ScanIndentMarkers(text, length, opens, closes, true);
}

void zvView::ScanIndentMarkersOfText(const wchar_t* text, int64_t length, bool& opens, bool& closes, bool allowOpen,
                                     int caret)
{
    opens = closes = false;
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!ctrl || !text || length <= 0 || length > kIndentScanLimit)
        return;
    bool o = false;
    bool c = false;
    const int depth = ctrl->ScanIndentMarkers(text, length, o, c);
    opens = allowOpen && o;
    closes = c && (caret == -1 || caret == depth);
}

wxString zvView::ReindentText(const wxString& text)
{
    const int64_t width = std::max<int64_t>(m_indentWidth, 1);
    const bool spaces = m_useSpaces != 0;
    int64_t indent = 0;
    wxString out;
    out.reserve(text.length());
    const std::wstring source = text.ToStdWstring();
    const size_t n = source.size();
    size_t i = 0;
    while (i < n) {
        // One line: its content up to the run of CR and LF that ends it.
        size_t contentStart = i;
        while (contentStart < n && (source[contentStart] == L' ' || source[contentStart] == L'\t'))
            ++contentStart;
        size_t contentEnd = contentStart;
        while (contentEnd < n && !IsBreak(source[contentEnd]))
            ++contentEnd;
        size_t lineEnd = contentEnd;
        while (lineEnd < n && IsBreak(source[lineEnd]))
            ++lineEnd;
        const wxString content(source.data() + contentStart, contentEnd - contentStart);
        const wxString terminator(source.data() + contentEnd, lineEnd - contentEnd);
        if (content.empty()) {
            out += terminator;
        } else {
            bool opens = false;
            bool closes = false;
            if (int64_t(content.length()) <= kIndentScanLimit)
                ScanIndentMarkersForLine(source.data() + contentStart, int64_t(contentEnd - contentStart), opens,
                                         closes);
            if (closes)
                indent = std::max<int64_t>(0, indent - width);
            if (spaces)
                out.append(size_t(indent), wxUniChar(' '));
            else
                out.append(size_t(indent / width), wxUniChar('\t'));
            out += content;
            out += terminator;
            if (opens)
                indent = std::min<int64_t>(indent + width, kMaxIndent);
        }
        i = lineEnd;
    }
    return out;
}
