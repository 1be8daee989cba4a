// Rules of the view's whole-text conversions; see zvViewConvertRules.h.
#include "zvViewConvertRules.h"

#include <algorithm>
#include <cwctype>

namespace zvconv {

namespace {

bool IsTerminatorChar(wchar_t c) { return c == L'\r' || c == L'\n'; }

// Space or tab: the blanks trimming, reindentation and reformatting see.
bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// The library's whitespace test without the form feed, which marks a page
// and is never folded into a tab.
bool IsSpaceNotFormFeed(wchar_t c) { return c != L'\f' && std::iswspace(wint_t(c)); }

const wchar_t* Spaces(size_t n)
{
    static std::wstring spaces;
    if (spaces.size() < n)
        spaces.assign(std::max<size_t>(n, 1024), L' ');
    return spaces.data();
}

size_t FindLineEnd(const wchar_t* text, size_t count, size_t from)
{
    while (from < count && !IsTerminatorChar(text[from]))
        ++from;
    return from;
}

}  // namespace

// ---- tab stops -------------------------------------------------------------------------------

TabStops::TabStops(const std::vector<int64_t>& widths)
{
    for (int64_t w : widths) {
        if (m_widths.size() >= 12)
            break;
        m_widths.push_back(std::max<int64_t>(1, w));
    }
    if (m_widths.empty())
        m_widths.push_back(8);
    for (int64_t w : m_widths)
        m_lastStop += w;
}

int64_t TabStops::Next(int64_t col) const
{
    if (col < 0)
        col = 0;
    if (col >= m_lastStop) {
        const int64_t last = m_widths.back();
        return m_lastStop + ((col - m_lastStop) / last + 1) * last;
    }
    int64_t stop = 0;
    for (int64_t w : m_widths) {
        stop += w;
        if (stop > col)
            return stop;
    }
    return stop;
}

// ---- emitter and the line base ---------------------------------------------------------------

void Emitter::SetMerging(bool on)
{
    if (!on)
        FlushMerged();
    m_merging = on && m_source;
}

void Emitter::Keep(size_t count)
{
    m_pos += count;
    if (!m_open) {
        m_keep += count;
        return;
    }
    m_gap += count;
    if (m_gap > kLongestGap)
        FlushMerged();
}

bool Emitter::FlushMerged()
{
    if (!m_open)
        return true;
    m_open = false;
    const bool ok = m_edits.Replace(m_removed, m_merged.data(), m_merged.size());
    m_keep += m_gap;
    m_gap = 0;
    m_merged.clear();
    m_removed = 0;
    return ok;
}

bool Emitter::Replace(size_t count, const wchar_t* text, size_t length)
{
    if (!m_merging) {
        m_pos += count;
        if (!Flush())
            return false;
        return m_edits.Replace(count, text, length);
    }
    if (!m_open) {
        if (m_keep > 0) {
            const size_t n = m_keep;
            m_keep = 0;
            if (!m_edits.Keep(n))
                return false;
        }
        m_open = true;
    } else if (m_gap > 0) {
        m_merged.append(m_source + m_pos - m_gap, m_gap);
        m_removed += m_gap;
        m_gap = 0;
    }
    if (length > 0)
        m_merged.append(text, length);
    m_removed += count;
    m_pos += count;
    return m_merged.size() < kLongestMerge || FlushMerged();
}

bool Emitter::Flush()
{
    if (!FlushMerged())
        return false;
    if (m_keep == 0)
        return true;
    const size_t n = m_keep;
    m_keep = 0;
    return m_edits.Keep(n);
}

size_t TerminatorLength(const wchar_t* text, size_t count, size_t i)
{
    if (i >= count)
        return 0;
    if (text[i] == L'\n')
        return 1;
    if (text[i] != L'\r')
        return 0;
    return i + 1 < count && text[i + 1] == L'\n' ? 2 : 1;
}

bool LineConversion::LongLine(const wchar_t* /*text*/, size_t count, Emitter& out)
{
    out.Keep(count);
    m_copyRest = true;
    return true;
}

bool LineConversion::Convert(const wchar_t* text, size_t count, int64_t line, bool atEnd, bool mustConsume,
                             zvTextEdits& edits)
{
    Emitter out(edits, text);
    m_line = line;
    size_t pos = 0;
    while (pos < count) {
        const size_t end = FindLineEnd(text, count, pos);
        if (m_copyRest) {
            if (end == count) {
                out.Keep(count - pos);
                pos = count;
                break;
            }
            const size_t t = TerminatorLength(text, count, end);
            out.Keep(end + t - pos);
            pos = end + t;
            m_copyRest = false;
            ++m_line;
            continue;
        }
        if (end == count) {
            if (atEnd) {
                if (!Line(text + pos, end - pos, 0, out))
                    return false;
                pos = count;
            } else if (pos == 0 && mustConsume) {
                // The line outgrows every window: its own rule moves it on.
                if (!LongLine(text, count, out))
                    return false;
                pos = count;
            }
            break;
        }
        // A CR at the window's end may be the first half of CR LF.
        if (text[end] == L'\r' && end + 1 == count && !atEnd && !(pos == 0 && mustConsume))
            break;
        const size_t t = TerminatorLength(text, count, end);
        if (!Line(text + pos, end - pos, t, out))
            return false;
        pos = end + t;
        ++m_line;
    }
    return out.Flush();
}

// ---- tabs and spaces -------------------------------------------------------------------------

bool TabSpaceConversion::Line(const wchar_t* text, size_t length, size_t termLength, Emitter& out)
{
    const size_t skip = std::min(m_skip, length);
    m_skip = 0;
    if (length > kLongestLine) {
        out.Keep(length + termLength);
        return true;
    }
    out.SetMerging(m_followed < 0 || m_line < m_followed - 1 || m_line > m_followed + 1);
    const bool ok = m_mode == kTabsToSpaces ? TabsToSpaces(text, length, skip, out)
                                            : SpacesToTabs(text, length, skip, out);
    out.SetMerging(false);
    out.Keep(termLength);
    return ok;
}

bool TabSpaceConversion::TabsToSpaces(const wchar_t* text, size_t length, size_t skip, Emitter& out)
{
    int64_t col = 0;
    for (size_t i = 0; i < length; ++i) {
        if (text[i] != L'\t') {
            out.Keep(1);
            ++col;
            continue;
        }
        const int64_t next = m_stops.Next(col);
        if (i >= skip && col < m_right) {
            if (!out.Replace(1, Spaces(size_t(next - col)), size_t(next - col)))
                return false;
        } else {
            out.Keep(1);
        }
        col = next;
    }
    return true;
}

bool TabSpaceConversion::SpacesToTabs(const wchar_t* text, size_t length, size_t skip, Emitter& out)
{
    int64_t col = 0;
    size_t cellStart = 0;
    int64_t cellStop = m_stops.Next(0);
    for (size_t i = 0; i < length; ++i) {
        const wchar_t c = text[i];
        const bool white = IsSpaceNotFormFeed(c);
        if ((m_mode == kSpacesToTabs && !white) || col >= m_right)
            break;
        col = c == L'\t' ? m_stops.Next(col) : col + 1;
        if (col < cellStop)
            continue;
        // The cell ends with this character: fold its trailing whitespace.
        size_t run = i + 1;
        while (run > cellStart && IsSpaceNotFormFeed(text[run - 1]))
            --run;
        const size_t runLength = i + 1 - run;
        if (cellStart < skip || runLength == 0 || (runLength == 1 && text[run] == L'\t')) {
            out.Keep(i + 1 - cellStart);
        } else {
            out.Keep(run - cellStart);
            if (!out.Replace(runLength, L"\t", 1))
                return false;
        }
        cellStart = i + 1;
        cellStop = m_stops.Next(col);
    }
    out.Keep(length - cellStart);
    return true;
}

// ---- trailing blanks -------------------------------------------------------------------------

bool TrimConversion::Convert(const wchar_t* text, size_t count, int64_t /*line*/, bool atEnd, bool mustConsume,
                             zvTextEdits& edits)
{
    Emitter out(edits);
    size_t i = 0;
    while (i < count) {
        if (!IsBlank(text[i])) {
            size_t j = i + 1;
            while (j < count && !IsBlank(text[j]))
                ++j;
            out.Keep(j - i);
            i = j;
            continue;
        }
        size_t j = i + 1;
        while (j < count && IsBlank(text[j]))
            ++j;
        if (j == count && !atEnd) {
            // What follows the run decides; a run filling the largest
            // window is kept so that the pass moves on.
            if (i == 0 && mustConsume) {
                out.Keep(j);
                i = j;
            }
            break;
        }
        if (j == count || IsTerminatorChar(text[j])) {
            if (!out.Replace(j - i, nullptr, 0))
                return false;
        } else {
            out.Keep(j - i);
        }
        i = j;
    }
    return out.Flush();
}

// ---- return to wrap --------------------------------------------------------------------------

bool ReturnToWrapConversion::Convert(const wchar_t* text, size_t count, int64_t /*line*/, bool atEnd,
                                     bool mustConsume, zvTextEdits& edits)
{
    Emitter out(edits);
    size_t i = 0;
    while (i < count) {
        const wchar_t c = text[i];
        if (m_inBoundary) {
            if (IsTerminatorChar(c)) {
                out.Keep(1);
                ++i;
                continue;
            }
            m_inBoundary = false;
        }
        if (!IsTerminatorChar(c)) {
            const size_t j = FindLineEnd(text, count, i);
            out.Keep(j - i);
            i = j;
            continue;
        }
        const size_t t = TerminatorLength(text, count, i);
        const size_t next = i + t;
        // The terminator is judged with the character after it.
        if (next >= count || (c == L'\r' && t == 1 && next == count)) {
            if (atEnd) {
                out.Keep(t);
                i = next;
                continue;
            }
            if (i == 0 && mustConsume) {
                out.Keep(t);
                i = next;
                m_inBoundary = true;
            }
            break;
        }
        const wchar_t after = text[next];
        if (IsTerminatorChar(after)) {
            out.Keep(t);
            i = next;
            m_inBoundary = true;
            continue;
        }
        const wchar_t before = i > 0 ? text[i - 1] : (m_hasPrevious ? m_previous : L' ');
        const bool joinBare = std::iswspace(wint_t(before)) || std::iswspace(wint_t(after));
        if (!out.Replace(t, joinBare ? nullptr : L" ", joinBare ? 0 : 1))
            return false;
        i = next;
    }
    if (i > 0) {
        m_previous = text[i - 1];
        m_hasPrevious = true;
    }
    return out.Flush();
}

// ---- case ------------------------------------------------------------------------------------

wchar_t CaseConversion::ConvertChar(Mode mode, wchar_t c, bool afterLetter)
{
    const wint_t w = wint_t(c);
    switch (mode) {
    case kUpper: return std::iswalpha(w) ? wchar_t(std::towupper(w)) : c;
    case kLower: return std::iswupper(w) ? wchar_t(std::towlower(w)) : c;
    case kInvert:
        if (std::iswlower(w))
            return wchar_t(std::towupper(w));
        return std::iswupper(w) ? wchar_t(std::towlower(w)) : c;
    case kCapitalize:
        if (!std::iswalpha(w))
            return c;
        if (afterLetter)
            return std::iswupper(w) ? wchar_t(std::towlower(w)) : c;
        return std::iswlower(w) ? wchar_t(std::towupper(w)) : c;
    }
    return c;
}

bool CaseConversion::Convert(const wchar_t* text, size_t count, int64_t /*line*/, bool /*atEnd*/,
                             bool /*mustConsume*/, zvTextEdits& edits)
{
    // The caret of a case conversion goes back to its own offset, and the
    // changed characters lie close together: changes near each other merge.
    Emitter out(edits, text);
    out.SetMerging(true);
    std::wstring run;
    constexpr size_t kLongestRun = 65536;
    auto flushRun = [&]() {
        if (run.empty())
            return true;
        const bool ok = out.Replace(run.size(), run.data(), run.size());
        run.clear();
        return ok;
    };
    for (size_t i = 0; i < count; ++i) {
        const wchar_t c = text[i];
        const wchar_t d = ConvertChar(m_mode, c, m_afterLetter);
        m_afterLetter = std::iswalpha(wint_t(c)) || c == L'\'';
        if (d == c) {
            if (!flushRun())
                return false;
            out.Keep(1);
            continue;
        }
        run.push_back(d);
        if (run.size() >= kLongestRun && !flushRun())
            return false;
    }
    return flushRun() && out.Flush();
}

// ---- hard returns ----------------------------------------------------------------------------

bool WrapConversion::BreakLine(const wchar_t* text, size_t length, Emitter& out)
{
    size_t pos = 0;
    while (pos < length) {
        const size_t rest = length - pos;
        const size_t measured = std::min(rest, m_mostMeasured);
        const int64_t n = m_breakAt(text + pos, int64_t(measured));
        if (n < 1 || size_t(n) >= rest) {
            out.Keep(rest);
            return true;
        }
        if (size_t(n) >= measured) {
            out.Keep(measured);
            pos += measured;
            continue;
        }
        const size_t keep = size_t(n);
        if (std::iswspace(wint_t(text[pos + keep - 1]))) {
            out.Keep(keep - 1);
            if (!out.Replace(1, m_terminator.data(), m_terminator.size()))
                return false;
        } else {
            out.Keep(keep);
            if (!out.Replace(0, m_terminator.data(), m_terminator.size()))
                return false;
        }
        ++m_breaks;
        pos += keep;
    }
    return true;
}

bool WrapConversion::Line(const wchar_t* text, size_t length, size_t termLength, Emitter& out)
{
    if (!BreakLine(text, length, out))
        return false;
    out.Keep(termLength);
    return true;
}

bool WrapConversion::LongLine(const wchar_t* text, size_t count, Emitter& out)
{
    // Broken in pieces at the window's end: the rest goes on as a line.
    return BreakLine(text, count, out);
}

// ---- reindentation ---------------------------------------------------------------------------

bool ReindentConversion::Line(const wchar_t* text, size_t length, size_t termLength, Emitter& out)
{
    if (length == 0 || length >= kLongestLine) {
        out.Keep(length + termLength);
        return true;
    }
    size_t blanks = 0;
    while (blanks < length && IsBlank(text[blanks]))
        ++blanks;
    if (blanks == length) {
        if (!out.Replace(blanks, nullptr, 0))
            return false;
        out.Keep(termLength);
        return true;
    }
    bool opens = false;
    bool closes = false;
    m_scan(text + blanks, int64_t(length - blanks), opens, closes);
    int64_t level = m_level;
    if (closes && m_level - m_width < 0) {
        level = 0;
        m_level = opens ? m_width : 0;
    } else {
        if (closes)
            m_level -= m_width;
        level = m_level;
        if (opens && m_level <= kDeepestLevel)
            m_level += m_width;
    }
    if (m_spaces)
        m_indent.assign(size_t(level), L' ');
    else
        m_indent.assign(size_t(level / m_width), L'\t');
    if (m_indent.size() == blanks && std::equal(m_indent.begin(), m_indent.end(), text)) {
        out.Keep(blanks);
    } else if (!out.Replace(blanks, m_indent.data(), m_indent.size())) {
        return false;
    }
    out.Keep(length - blanks + termLength);
    return true;
}

// ---- XML lines -------------------------------------------------------------------------------

int64_t FindXmlSplit(const wchar_t* text, int64_t count)
{
    int64_t i = 0;
    while (i < count) {
        int64_t open = i;
        while (open < count && text[open] != L'<')
            ++open;
        if (open >= count)
            return count;
        // The tag up to its matching '>', nested '<' counted.
        int64_t depth = 0;
        int64_t close = open;
        for (; close < count; ++close) {
            if (text[close] == L'<') {
                ++depth;
            } else if (text[close] == L'>' && --depth == 0) {
                break;
            }
        }
        if (close >= count)
            return count;
        const int64_t after = close + 1;
        const wchar_t kind = open + 1 < count ? text[open + 1] : 0;
        const bool opening = kind != L'/' && kind != L'?' && kind != L'!' && text[close - 1] != L'/';
        int64_t next = after;
        while (next < count && std::iswspace(wint_t(text[next])))
            ++next;
        if (next >= count)
            return count;  // only whitespace follows
        if (text[next] != L'<') {
            i = after;  // text follows: it stays with the tag
            continue;
        }
        if (opening && next + 1 < count && text[next + 1] == L'/') {
            i = after;  // an empty element stays on one line
            continue;
        }
        return after;
    }
    return count;
}

bool XmlSplitConversion::SplitLine(const wchar_t* text, size_t length, Emitter& out)
{
    size_t pos = 0;
    while (pos < length) {
        const size_t rest = length - pos;
        const int64_t n = m_split(text + pos, int64_t(rest));
        if (n < 1 || size_t(n) >= rest) {
            out.Keep(rest);
            return true;
        }
        out.Keep(size_t(n));
        if (!out.Replace(0, m_terminator.data(), m_terminator.size()))
            return false;
        pos += size_t(n);
    }
    return true;
}

bool XmlSplitConversion::Line(const wchar_t* text, size_t length, size_t termLength, Emitter& out)
{
    if (!SplitLine(text, length, out))
        return false;
    out.Keep(termLength);
    return true;
}

bool XmlSplitConversion::LongLine(const wchar_t* text, size_t count, Emitter& out)
{
    return SplitLine(text, count, out);
}

// ---- paragraph reformatting ------------------------------------------------------------------

ReformatConversion::ReformatConversion(const ReformatSettings& settings, const TabStops& stops,
                                       std::wstring terminator)
    : m_settings(settings), m_stops(stops), m_terminator(std::move(terminator))
{
    m_settings.rightMargin = std::max<int64_t>(1, m_settings.rightMargin);
    m_settings.leftMargin = std::clamp<int64_t>(m_settings.leftMargin, 0, 100);
    m_settings.hangingIndent = std::clamp<int64_t>(m_settings.hangingIndent, 0, 100);
}

int64_t ReformatConversion::Width(const std::wstring& s) const
{
    int64_t col = 0;
    for (wchar_t c : s)
        col = c == L'\t' ? m_stops.Next(col) : col + 1;
    return col;
}

std::wstring ReformatConversion::FirstIndent(const std::wstring& ownBlanks) const
{
    if (m_settings.specifiedMargins)
        return std::wstring(size_t(m_settings.leftMargin), L' ');
    return ownBlanks;
}

std::wstring ReformatConversion::FollowingIndent(const State& state) const
{
    if (m_settings.specifiedMargins) {
        const bool hanging = m_settings.hangingIndentOn && m_settings.alignment == 0;
        return std::wstring(size_t(hanging ? m_settings.hangingIndent : m_settings.leftMargin), L' ');
    }
    std::wstring blanks = m_settings.hangingIndentOn && state.secondSeen ? state.secondBlanks : state.firstBlanks;
    if (blanks.size() > 99)
        blanks.resize(99);
    if (Width(blanks) >= m_settings.rightMargin)
        blanks.clear();
    return blanks;
}

std::wstring ReformatConversion::Align(const std::wstring& line, size_t indentLength, bool broken) const
{
    std::wstring text = line;
    while (text.size() > indentLength && IsBlank(text.back()))
        text.pop_back();
    const int64_t margin = m_settings.rightMargin;
    const int64_t width = Width(text);
    if (width >= margin)
        return text;
    const int64_t room = margin - width;
    switch (m_settings.alignment) {
    case 1: return std::wstring(size_t(room / 2), L' ') + text;
    case 2: return std::wstring(size_t(room), L' ') + text;
    case 3: break;
    default: return text;
    }
    if (!broken)
        return text;
    // The gaps between words, as the index where each blank run ends.
    std::vector<size_t> gaps;
    for (size_t i = indentLength + 1; i < text.size(); ++i)
        if (!IsBlank(text[i]) && IsBlank(text[i - 1]))
            gaps.push_back(i);
    if (gaps.empty())
        return text;
    const int64_t g = int64_t(gaps.size());
    std::vector<int64_t> extra(gaps.size(), room / g);
    int64_t remainder = room % g;
    if (remainder > 0) {
        const int64_t k = g / remainder;
        if (k > 1) {
            for (int64_t i = 1; i <= g && remainder > 0; ++i)
                if (i % k == 0) {
                    ++extra[size_t(i - 1)];
                    --remainder;
                }
        } else {
            const int64_t m = g / (g - remainder);
            for (int64_t i = 1; i <= g && remainder > 0; ++i)
                if (m > 1 && i % m != 0) {
                    ++extra[size_t(i - 1)];
                    --remainder;
                }
        }
        for (int64_t i = g; i >= 1 && remainder > 0; --i) {
            ++extra[size_t(i - 1)];
            --remainder;
        }
    }
    std::wstring filled;
    filled.reserve(size_t(margin) + text.size());
    size_t from = 0;
    for (size_t k = 0; k < gaps.size(); ++k) {
        filled.append(text, from, gaps[k] - from);
        filled.append(size_t(extra[k]), L' ');
        from = gaps[k];
    }
    filled.append(text, from, std::wstring::npos);
    return filled;
}

bool ReformatConversion::Emit(const wchar_t* text, size_t upTo, const std::wstring& output, Emitter& out)
{
    const size_t count = upTo - m_emitted;
    const bool same = count == output.size() && std::equal(output.begin(), output.end(), text + m_emitted);
    m_emitted = upTo;
    if (same) {
        out.Keep(count);
        return true;
    }
    return out.Replace(count, output.data(), output.size());
}

bool ReformatConversion::Convert(const wchar_t* text, size_t count, int64_t /*line*/, bool atEnd,
                                 bool mustConsume, zvTextEdits& edits)
{
    Emitter out(edits);
    m_emitted = 0;
    State st = m_state;
    const int64_t margin = m_settings.rightMargin;
    std::wstring cur;          // the output line being built
    std::vector<size_t> from;  // source index of each character of cur past the indentation
    size_t indentLength = 0;
    int64_t col = 0;
    bool lastHadTerminator = false;

    size_t lastBlank = 0;   // index in cur of the last blank of the text, 0 none
    size_t lastHyphen = 0;  // index in cur just after the last hyphen, 0 none
    auto startLine = [&](const std::wstring& indent) {
        cur = indent;
        indentLength = cur.size();
        from.clear();
        col = Width(cur);
        lastBlank = lastHyphen = 0;
    };
    if (st.inParagraph)
        startLine(FollowingIndent(st));

    // Hands on the line built so far, broken before cur[restAt]; processing
    // resumes at source index `resume`.
    auto breakLine = [&](size_t lineEnd, size_t resume) {
        std::wstring line = Align(cur.substr(0, lineEnd), indentLength, true) + m_terminator;
        if (!Emit(text, resume, line, out))
            return false;
        st.atLineStart = false;
        m_state = st;
        startLine(FollowingIndent(st));
        return true;
    };
    auto endParagraph = [&](size_t upTo, bool withTerminator) {
        std::wstring line = Align(cur, indentLength, false);
        if (withTerminator)
            line += m_terminator;
        if (!Emit(text, upTo, line, out))
            return false;
        st = State();
        m_state = st;
        cur.clear();
        from.clear();
        indentLength = 0;
        col = 0;
        return true;
    };

    size_t i = 0;
    while (i < count) {
        const size_t end = FindLineEnd(text, count, i);
        size_t t = TerminatorLength(text, count, end);
        const bool crPending = end < count && text[end] == L'\r' && end + 1 == count && !atEnd;
        if ((end == count && !atEnd) || crPending)
            break;  // the line is not complete in this window
        if (st.atLineStart) {
            size_t b = i;
            while (b < end && IsBlank(text[b]))
                ++b;
            if (b == end) {
                // A blank line ends the paragraph and stays as it is.
                if (st.inParagraph && !endParagraph(i, true))
                    return false;
                out.Keep(end + t - i);
                m_emitted = end + t;
                i = end + t;
                continue;
            }
            if (!st.inParagraph) {
                st = State();
                st.inParagraph = true;
                st.sourceLines = 1;
                st.firstBlanks.assign(text + i, std::min<size_t>(b - i, 100));
                startLine(FirstIndent(st.firstBlanks));
            } else {
                ++st.sourceLines;
                if (st.sourceLines == 2) {
                    st.secondBlanks.assign(text + i, std::min<size_t>(b - i, 100));
                    st.secondSeen = true;
                }
                // The joined line's terminator stands as one space.
                if (cur.size() > indentLength && !IsBlank(cur.back())) {
                    if (col > margin) {
                        if (!breakLine(cur.size(), b))
                            return false;
                    } else {
                        lastBlank = cur.size();
                        cur.push_back(L' ');
                        from.push_back(b);
                        ++col;
                    }
                }
            }
            st.atLineStart = false;
            i = b;
        }
        while (i < end) {
            const wchar_t c = text[i];
            if (IsBlank(c)) {
                if (cur.size() == indentLength) {
                    ++i;  // no blanks at the start of a line's text
                    continue;
                }
                if (col > margin) {
                    // The line is one word longer than the margin.
                    if (!breakLine(cur.size(), i + 1))
                        return false;
                    i = i + 1;
                    continue;
                }
                lastBlank = cur.size();
                cur.push_back(c);
                from.push_back(i);
                col = c == L'\t' ? m_stops.Next(col) : col + 1;
                ++i;
                continue;
            }
            cur.push_back(c);
            from.push_back(i);
            ++col;
            if (col > margin) {
                const size_t blank = lastBlank;
                const size_t hyphen = m_settings.breakHyphens && lastHyphen < cur.size() ? lastHyphen : 0;
                if (blank > 0 && blank + 1 >= hyphen) {
                    size_t rest = blank;
                    while (rest < cur.size() && IsBlank(cur[rest]))
                        ++rest;
                    const size_t resume = from[rest - indentLength];
                    if (!breakLine(blank, resume))
                        return false;
                    i = resume;
                    continue;
                }
                if (hyphen > indentLength && hyphen < cur.size()) {
                    const size_t resume = from[hyphen - indentLength];
                    if (!breakLine(hyphen, resume))
                        return false;
                    i = resume;
                    continue;
                }
            }
            if (c == L'-')
                lastHyphen = cur.size();
            if (cur.size() >= kLongestLine) {
                if (!breakLine(cur.size(), i + 1))
                    return false;
            }
            ++i;
        }
        // The terminator joins the pending text.
        lastHadTerminator = t > 0;
        i = end + t;
        st.atLineStart = true;
    }
    if (atEnd && i >= count) {
        if (st.inParagraph && !endParagraph(count, lastHadTerminator))
            return false;
        if (m_emitted < count) {
            out.Keep(count - m_emitted);
            m_emitted = count;
        }
        return out.Flush();
    }
    if (m_emitted == 0 && mustConsume) {
        // Nothing could be handed on within the largest window: leave the
        // window as it stands and start afresh after it.
        out.Keep(count);
        m_state = State();
        return out.Flush();
    }
    return out.Flush();
}

// ---- the in-memory driver --------------------------------------------------------------------

namespace {

class StringEdits : public zvTextEdits {
public:
    StringEdits(const wchar_t* source, size_t count, std::wstring& out) : m_source(source), m_count(count), m_out(out)
    {
    }
    bool Keep(size_t count) override
    {
        if (count > m_count - m_consumed)
            return false;
        m_out.append(m_source + m_consumed, count);
        m_consumed += count;
        return true;
    }
    bool Replace(size_t count, const wchar_t* text, size_t length) override
    {
        if (count > m_count - m_consumed || (length > 0 && !text))
            return false;
        if (!(count == length && std::equal(text, text + length, m_source + m_consumed)))
            ++changes;
        m_out.append(text ? text : L"", length);
        m_consumed += count;
        return true;
    }
    size_t Consumed() const override { return m_consumed; }
    int64_t changes = 0;

private:
    const wchar_t* m_source;
    size_t m_count;
    std::wstring& m_out;
    size_t m_consumed = 0;
};

}  // namespace

bool ApplyToText(const std::wstring& in, zvTextConversion& conversion, size_t window, std::wstring& out,
                 int64_t* changes)
{
    out.clear();
    if (changes)
        *changes = 0;
    window = std::max<size_t>(window, 1);
    size_t pos = 0;
    size_t size = std::max<size_t>(1, window / 4);
    while (pos < in.size()) {
        const size_t rest = in.size() - pos;
        const size_t n = std::min(size, rest);
        const bool atEnd = n == rest;
        const bool must = atEnd || n >= window;
        StringEdits edits(in.data() + pos, n, out);
        if (!conversion.Convert(in.data() + pos, n, 0, atEnd, must, edits))
            return false;
        if (changes)
            *changes += edits.changes;
        if (edits.Consumed() == 0) {
            if (must)
                return false;
            size = std::min(window, size * 2);
            continue;
        }
        pos += edits.Consumed();
        size = std::max<size_t>(1, window / 4);
    }
    return true;
}

}  // namespace zvconv
