// Layout of the loaded text into visual lines: the full layout of the whole
// text, and the relayout after a small edit that redoes only the lines the
// edit changed. Both walk the text with one step, so that a relayout always
// gives what a full layout of the same text would.
#include "zvTextCtrl.h"

#include "common/Log.h"
#include "zvLangSyntax.h"
#include "zvPaintCommands.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <limits>
#include <new>


namespace {

constexpr wchar_t kTab = 0x09;
constexpr wchar_t kSpace = 0x20;
// Logical lines longer than this are not rescanned by a relayout.
constexpr int64_t kRescanLineLimit = 4097;
// String flags that must not outlive a line when strings do not continue.
constexpr int32_t kStringBits = 4 | 8 | 16 | 32;

void ReportTableFailure(const char* file, int line, const char* what)
{
    LogStream(file, line, true) << "zvTextCtrl: " << what << std::endl;
    if (const wxAppConsole* app = wxAppConsole::GetInstance(); app && app->IsGUI())
        wxMessageBox(_("Cannot allocate memory for text expansion"), wxS("Zavrine"), wxOK | wxICON_WARNING);
}

// Grows the line table by at least `step` records. The capacity grows by an
// eighth at a time, not by doubling, so that a table of a million lines
// does not hold a second million of spare records.
void GrowLineTable(std::vector<VisualLine>& table, int64_t step)
{
    const size_t wanted = table.size() + static_cast<size_t>(std::max<int64_t>(1, step));
    if (wanted > table.capacity())
        table.reserve(std::max(wanted, table.size() + table.size() / 8));
    table.resize(wanted);
}

bool SameStartState(const VisualLine& x, const VisualLine& y)
{
    const LineState& a = x.state;
    const LineState& b = y.state;
    if (zvTextCtrl::LoadLineMarkdownState(x) != zvTextCtrl::LoadLineMarkdownState(y))
        return false;
    if (a.language != b.language || a.commentState != b.commentState || a.stringFlags != b.stringFlags ||
        a.commentNesting != b.commentNesting || a.altCommentNesting != b.altCommentNesting ||
        a.languageStackDepth != b.languageStackDepth)
        return false;
    for (int k = 0; k < kMaxLineRegions; ++k)
        if (a.languageStack[k] != b.languageStack[k])
            return false;
    return true;
}

// Copies the marks that belong to the text of a line (not to its layout).
void CopyLineMarks(VisualLine& to, const VisualLine& from)
{
    to.hidden = from.hidden;
    to.bookmark = from.bookmark;
    to.foldStart = from.foldStart;
    to.foldLength = from.foldLength;
    to.hiddenBefore = from.hiddenBefore;
    to.stepsForward = from.stepsForward;
    to.stepsBack = from.stepsBack;
}

}  // namespace

// One step of the layout walk: lays out the visual line that starts at a
// record and sets up the record of the line after it.
class zvTextLayoutWalk {
public:
    zvTextLayoutWalk(zvTextCtrl& ctrl, wxDC& dc) : c(ctrl), m_dc(dc)
    {
        const zvTextCtrl::EditorSettingsCache& s = zvTextCtrl::EditorSettings();
        text = c.m_text.data();
        length = std::min<int64_t>(c.m_textLength, static_cast<int64_t>(c.m_text.size()));
        wrap = c.m_wordWrap && !c.m_hexMode;
        wrapColumn = c.m_wrapAtColumn == 1 ? c.m_wrapColumn : -1;
        maxLength = std::max<int64_t>(2, s.maxVisualLineLength);
        // Columns per visual line. (The text length is no bound on columns:
        // tabs make a short text wider than it is long.)
        limit = maxLength;
        if (wrap)
            limit = std::max<int64_t>(1, std::min(limit, c.GetWrapWidth()));
        pageBreak = s.pageBreakChar;
        pageBreaks = c.m_showPageBreaks;
        autoIndent = wrap && s.autoIndentWrappedLines;
        eol = static_cast<wchar_t>(c.m_terminatorChar);
        eolLength = std::max<int64_t>(1, c.m_terminatorLength);
        scan = zvLangSyntax::IsValidLanguage(c.m_language);
        multiLineStrings = scan && zvLangSyntax::AllowsMultiLineStrings(c.m_language);
        markdown = scan && zvLangSyntax::IsMarkdownLanguage(c.m_language);
    }

    // The line state of the first record of the loaded text.
    LineState FirstState() const
    {
        LineState state;
        state.language = c.m_startLanguage >= 0 ? c.m_startLanguage : c.m_language;
        state.languageStack[0] = state.language;
        return state;
    }

    // Starts a logical line at the record (not a continuation).
    void BeginLogicalLine(int64_t start)
    {
        logicalStart = start;
        indentCount = 0;
        indentPixels = -1;
    }

    // Lays out the visual line of `line` (its start, continuation flag and
    // start state set) and fills `next`; answers false when the text ends
    // with this line. `taken` gives the characters of the line.
    bool Step(VisualLine& line, VisualLine& next, int64_t& taken);

    bool scratchFailed = false;
    int64_t logicalStart = 0;
    int64_t indentCount = 0;

private:
    int64_t IndentPixels();
    void ScanState(VisualLine& line, VisualLine& next, int64_t count, bool afterTerminator);
    void StepMarkdown(const VisualLine& line, VisualLine& next, int64_t count, bool afterTerminator);

    zvTextCtrl& c;
    wxDC& m_dc;
    const wchar_t* text = nullptr;
    int64_t length = 0;
    bool wrap = false;
    int64_t wrapColumn = -1;
    int64_t maxLength = 4097;
    int64_t limit = 1;
    wchar_t pageBreak = 0x0c;
    bool pageBreaks = false;
    bool autoIndent = false;
    wchar_t eol = 10;
    int64_t eolLength = 1;
    bool scan = false;
    bool multiLineStrings = false;
    bool markdown = false;
    int64_t indentPixels = -1;
    std::vector<wchar_t> scratch;  // a continuation with its indent in front
};

int64_t zvTextLayoutWalk::IndentPixels()
{
    if (indentPixels >= 0)
        return indentPixels;
    if (indentCount <= 0) {
        indentPixels = 0;
    } else if (c.m_fixedPitch && !c.m_measureExactly) {
        int64_t columns = 0;
        for (int64_t i = 0; i < indentCount; ++i)
            columns += text[logicalStart + i] == kTab ? c.TabInterval(columns) : 1;
        indentPixels = c.ColumnsToPixels(columns);
    } else {
        indentPixels = c.TextWidth(m_dc, text + logicalStart, indentCount);
    }
    return indentPixels;
}

// The markdown state at the next record: this line's state stepped over
// each of its characters, as the colouring pass steps it; a terminator
// starts a new markdown line whatever its characters are.
void zvTextLayoutWalk::StepMarkdown(const VisualLine& line, VisualLine& next, int64_t count, bool afterTerminator)
{
    HighlightState md = zvTextCtrl::LoadLineMarkdownState(line);
    const int64_t start = line.start;
    for (int64_t i = start; i < start + count && i < length; ++i)
        md.ScanLine(text + i, length - i);
    if (afterTerminator) {
        static const wchar_t kNewLine = L'\n';
        md.ScanLine(&kNewLine, 1);
    }
    if (!zvTextCtrl::StoreLineMarkdownState(next, md))
        throw std::bad_alloc();
}

void zvTextLayoutWalk::ScanState(VisualLine& line, VisualLine& next, int64_t count, bool afterTerminator)
{
    if (markdown)
        StepMarkdown(line, next, count, afterTerminator);
    if (!scan) {
        next.state = line.state;
        return;
    }
    LineState state = line.state;
    zvTextCtrl::ScanLineLanguageRegions(text + line.start, text + line.start, state, count, nullptr, c.m_tabStops,
                                        c.m_language, nullptr);
    // The line keeps its start state with the regions found on it; the next
    // line starts in the state at this line's end.
    line.state.hasRegions = state.hasRegions;
    std::copy(std::begin(state.regions), std::end(state.regions), std::begin(line.state.regions));
    next.state = state;
    next.state.hasRegions = 0;
    for (LineRegion& r : next.state.regions)
        r = LineRegion();
    if (afterTerminator) {
        if (!multiLineStrings)
            next.state.stringFlags &= ~kStringBits;
        // A line comment ends with its line unless it continues it.
        if (!(next.state.stringFlags & 2))
            next.state.stringFlags &= ~3;
    }
}

bool zvTextLayoutWalk::Step(VisualLine& line, VisualLine& next, int64_t& taken)
{
    const int64_t g = line.start;
    const int64_t left = length - g;
    next = VisualLine();
    next.lineNumber = line.lineNumber;
    taken = 0;
    if (left <= 0) {
        ScanState(line, next, 0, false);
        return false;
    }
    // A last single character shorter than a CR LF terminator stays on the line.
    if (left < eolLength && text[g] != pageBreak) {
        taken = left;
        ScanState(line, next, taken, false);
        return false;
    }

    const wchar_t* rest = text + g;
    int kind = 0;
    const int64_t n = c.FitColumns(rest, left, limit, &kind);
    int64_t terminator = 0;
    if (kind == 2)
        terminator = 2;
    else if (kind == 1 && n < left && rest[n] == eol)
        terminator = 1;
    const bool pageStop = kind == 1 && terminator == 0;

    // A page-break character at the start of a line forms a line of its own;
    // a terminator right after it ends that line, so that the logical line
    // numbers stay those of the document.
    if (pageBreaks && n == 0 && rest[0] == pageBreak) {
        taken = 1;
        int64_t after = 0;
        if (left > 1 && rest[1] == eol)
            after = 1;
        else if (eol == 10 && left > 2 && rest[1] == 13 && rest[2] == 10)
            after = 2;
        next.start = static_cast<uint32_t>(g + 1 + after);
        if (after > 0) {
            next.precedingTerminator = static_cast<uint32_t>(after);
            next.lineNumber = line.lineNumber + 1;
        }
        ScanState(line, next, taken, after > 0);
        return g + 1 + after < length || after > 0;
    }

    int64_t fit = n;  // characters before a wrap point
    if (wrap && n > 0) {
        if (!line.continuation || !autoIndent || indentCount <= 0) {
            int64_t indent = 0;
            const bool first = !line.continuation;
            fit = c.FindWrapPoint(m_dc, rest, n, wrapColumn, first && autoIndent ? &indent : nullptr);
            if (first && autoIndent)
                indentCount = std::max<int64_t>(0, indent);
        } else {
            // Continuations wrap earlier by the indent of their logical line.
            const int64_t total = indentCount + n;
            if (static_cast<int64_t>(scratch.size()) < total) {
                try {
                    scratch.resize(static_cast<size_t>(std::max<int64_t>(total, 20001)));
                } catch (const std::exception& e) {
                    LogStream(__FILE__, __LINE__, true) << "zvTextCtrl: " << e.what() << std::endl;
                    scratchFailed = true;
                    throw;
                }
            }
            std::copy(text + logicalStart, text + logicalStart + indentCount, scratch.begin());
            std::copy(rest, rest + n, scratch.begin() + static_cast<std::ptrdiff_t>(indentCount));
            int64_t indent = indentCount;
            fit = c.FindWrapPoint(m_dc, scratch.data(), total, wrapColumn, &indent) - indentCount;
        }
        fit = std::max<int64_t>(1, std::min(fit, n));
    }

    if (wrap && fit < n) {
        taken = fit;
        next.start = static_cast<uint32_t>(g + fit);
        next.continuation = true;
        if (autoIndent)
            next.wrapIndent = static_cast<int32_t>(IndentPixels());
        ScanState(line, next, taken, false);
        return true;
    }

    taken = std::min(n, maxLength - 1);
    if (taken < n || (terminator == 0 && !pageStop && n < left)) {
        // Cut at the column limit: the logical line goes on.
        if (taken == 0)
            taken = 1;
        next.start = static_cast<uint32_t>(g + taken);
        next.continuation = true;
        if (wrap && autoIndent)
            next.wrapIndent = static_cast<int32_t>(IndentPixels());
        ScanState(line, next, taken, false);
        return true;
    }
    if (terminator > 0) {
        next.start = static_cast<uint32_t>(g + n + terminator);
        next.precedingTerminator = static_cast<uint32_t>(terminator);
        next.lineNumber = line.lineNumber + 1;
        ScanState(line, next, taken, true);
        return true;
    }
    if (pageStop) {
        // The page-break character after text starts the next visual line.
        next.start = static_cast<uint32_t>(g + n);
        ScanState(line, next, taken, false);
        return true;
    }
    ScanState(line, next, taken, false);
    return false;
}

// ---- full layout ---------------------------------------------------------------------------

int64_t zvTextCtrl::GetWrapWidth()
{
    const int64_t slack = 2 + (m_fixedPitch ? 0 : 500);
    if (m_wrapAtColumn == 1 && m_wrapColumn > 0)
        return m_wrapColumn + slack;
    return TextAreaWidth() / std::max<int64_t>(1, m_renderer.m_charWidth) + slack;
}

void zvTextCtrl::RecalcLayout()
{
    ResetStyleRuns();
    std::unique_ptr<wxDC> measuring = MakeMeasuringDC();
    wxDC& dc = *measuring;
    wxMutexLocker lock(textCtrlMutex());

    const int64_t length = std::min<int64_t>(m_textLength, static_cast<int64_t>(m_text.size()));
    m_measureExactly = false;
    if (m_wordWrap && !(m_wrapAtColumn == 1 && m_wrapColumn > 0) && m_fixedPitch) {
        const wchar_t* text = m_text.data();
        for (int64_t i = 0; i < length; ++i)
            if (static_cast<uint32_t>(text[i]) > 511) {
                m_measureExactly = true;
                break;
            }
    }
    m_hasWideChars = m_measureExactly;
    m_braceMatch[4] = -1;
    if (m_wordWrap && m_renderer.m_fonts[0].IsOk())
        dc.SetFont(m_renderer.m_fonts[0]);

    zvTextLayoutWalk walk(*this, dc);
    try {
        if (m_lines.size() < 2)
            m_lines.resize(20);
    } catch (const std::exception& e) {
        ReportTableFailure(__FILE__, __LINE__, e.what());
        return;
    }

    VisualLine first;
    first.lineNumber = static_cast<uint32_t>(m_firstLineNumber);
    first.state = walk.FirstState();
    m_lines[0] = std::move(first);
    walk.BeginLogicalLine(0);

    int64_t count = 0;  // visual lines done
    int64_t longest = 1;
    for (;;) {
        if (static_cast<int64_t>(m_lines.size()) - (count + 1) < 2) {
            try {
                GrowLineTable(m_lines, 500);
            } catch (const std::exception& e) {
                // The lines done so far stay; the rest of the text gets none.
                ReportTableFailure(__FILE__, __LINE__, e.what());
                break;
            }
        }
        VisualLine& line = m_lines[static_cast<size_t>(count)];
        VisualLine& next = m_lines[static_cast<size_t>(count + 1)];
        int64_t taken = 0;
        bool more = false;
        try {
            more = walk.Step(line, next, taken);
        } catch (const std::bad_alloc& e) {
            if (walk.scratchFailed)
                throw;
            // A line state that cannot be stored ends the walk like a full table.
            ReportTableFailure(__FILE__, __LINE__, e.what());
            next = VisualLine();
            next.start = line.start;
            break;
        }
        longest = std::max(longest, taken);
        ++count;
        if (!more) {
            next = VisualLine();
            next.start = static_cast<uint32_t>(line.start + taken);
            break;
        }
        if (!next.continuation)
            walk.BeginLogicalLine(next.start);
    }
    // Records past the end record stay fresh: nothing of an earlier layout lingers.
    for (size_t k = static_cast<size_t>(count + 2); k < m_lines.size(); ++k)
        m_lines[k] = VisualLine();
    m_lineCount = std::max<int64_t>(1, count);
    m_longestLine = longest;
    m_layoutReady = 1;

    ApplyFoldInfo(true);

    wxCommandEvent event(LAYOUT_DONE_EVENT, GetId());
    event.SetEventObject(this);
    event.SetClientData(this);
    event.ResumePropagation(wxEVENT_PROPAGATE_MAX);
    GetEventHandler()->ProcessEvent(event);

    // Without a window yet there is nothing on screen to bring up to date.
    if (!GetHandle())
        return;
    MarkVisibleRowsDirty();
    UpdateGutters();
    UpdateHorizontalExtent();
    RefreshAll();
}

// ---- relayout after an edit ----------------------------------------------------------------

bool zvTextCtrl::RelayoutAfterInsert(int64_t pos, int64_t charDelta, int64_t lineDelta, bool atLineStart,
                                     int64_t /*caret*/, int64_t removed)
{
    wxMutexLocker lock(textCtrlMutex());
    std::unique_ptr<wxDC> measuring = MakeMeasuringDC();
    wxDC& dc = *measuring;
    const int64_t entryCount = m_lineCount;
    const int64_t entryLongest = m_longestLine;
    int64_t longestTaken = 0;
    (void)lineDelta;  // the walk counts the terminators itself

    // Positions kept across the edit move with the text after it.
    if (m_selectionKept && !m_carets.empty()) {
        Caret& c0 = m_carets.front();
        if (c0.selStart < c0.selEnd) {
            const bool anchorAtStart = c0.anchor == c0.selStart;
            const bool anchorAtEnd = c0.anchor == c0.selEnd;
            if (c0.selStart >= pos)
                c0.selStart = static_cast<int32_t>(c0.selStart + charDelta);
            if (c0.selEnd >= pos)
                c0.selEnd = static_cast<int32_t>(c0.selEnd + charDelta);
            if (anchorAtStart)
                c0.anchor = c0.selStart;
            else if (anchorAtEnd)
                c0.anchor = c0.selEnd;
        }
    }
    for (int k = 0; k < 2; ++k)
        if (m_braceHighlight[k] >= pos)
            m_braceHighlight[k] += charDelta;

    // Painted highlights after the edit move with it; one that holds it goes.
    auto shiftPainted = [&]() {
        std::vector<TextRange> kept;
        kept.reserve(m_paintedRanges.size());
        for (TextRange r : m_paintedRanges) {
            if (r.start < pos && r.end > pos)
                continue;
            if (r.start >= pos) {
                r.start += charDelta;
                r.end += charDelta;
            }
            kept.push_back(r);
        }
        m_paintedRanges.swap(kept);
    };
    auto fullLayout = [&]() {
        shiftPainted();
        RecalcLayout();
        return m_wordWrap && m_lineCount != entryCount;
    };

    if (m_lines.size() < 2 || m_lineCount < 1 || !m_layoutReady)
        return fullLayout();
    const int64_t length = std::min<int64_t>(m_textLength, static_cast<int64_t>(m_text.size()));
    const wchar_t* text = m_text.data();
    // Characters the edit removed and inserted at pos: a delta of 0 is one
    // character typed over.
    if (removed < 0)
        removed = charDelta < 0 ? -charDelta : (charDelta == 0 ? 1 : 0);
    const int64_t inserted = std::max<int64_t>(0, removed + charDelta);
    // Old index where the text that the edit left alone resumes.
    const int64_t oldResume = pos + removed;
    if (pos < 0 || pos > length)
        return fullLayout();

    // The window edge measure counts columns only while no wide character
    // is in the text; the first one typed needs the measuring full layout.
    if (m_wordWrap && !(m_wrapAtColumn == 1 && m_wrapColumn > 0) && m_fixedPitch && !m_measureExactly)
        for (int64_t i = pos; i < pos + inserted && i < length; ++i)
            if (static_cast<uint32_t>(text[i]) > 511)
                return fullLayout();

    // Start at the first visual line of the logical line that holds the
    // edit; an edit at a line's very start also redoes the line before.
    int64_t a = LayoutLineOfIndex(pos);
    while (a > 0 && m_lines[static_cast<size_t>(a)].continuation)
        --a;
    if (a > 0 && static_cast<int64_t>(m_lines[static_cast<size_t>(a)].start) >= pos) {
        --a;
        while (a > 0 && m_lines[static_cast<size_t>(a)].continuation)
            --a;
    }

    const bool scan = zvLangSyntax::IsValidLanguage(m_language);
    if (scan) {
        // Overlong lines are not rescanned piecemeal.
        const wchar_t eol = static_cast<wchar_t>(m_terminatorChar);
        int64_t i = pos;
        while (i > 0 && text[i - 1] != eol && pos - i <= kRescanLineLimit)
            --i;
        int64_t e = pos;
        while (e < length && text[e] != eol && e - i <= kRescanLineLimit)
            ++e;
        if (e - i > kRescanLineLimit)
            return fullLayout();
    }

    if (m_wordWrap && m_renderer.m_fonts[0].IsOk())
        dc.SetFont(m_renderer.m_fonts[0]);
    zvTextLayoutWalk walk(*this, dc);

    // Old record k's start in the new text, or -1 when the edit removed it.
    auto newStartOf = [&](int64_t k) -> int64_t {
        const int64_t s = m_lines[static_cast<size_t>(k)].start;
        if (s >= oldResume)
            return s + charDelta;
        return s < pos ? s : -1;
    };
    std::vector<VisualLine> fresh;
    int64_t syncAt = -1;    // old record where the old layout is right again
    int64_t lineShift = 0;  // logical line numbers gained after the edit
    int64_t endIndex = 0;
    try {
        VisualLine line;
        {
            const VisualLine& old = m_lines[static_cast<size_t>(a)];
            line.start = old.start;
            line.continuation = old.continuation;
            line.precedingTerminator = old.precedingTerminator;
            line.lineNumber = old.lineNumber;
            line.wrapIndent = old.wrapIndent;
            line.state = old.state;
        }
        walk.BeginLogicalLine(line.start);
        int64_t j = a + 1;
        for (;;) {
            VisualLine next;
            int64_t taken = 0;
            const bool more = walk.Step(line, next, taken);
            longestTaken = std::max(longestTaken, taken);
            m_longestLine = std::max(m_longestLine, taken);
            fresh.push_back(std::move(line));
            if (!more) {
                endIndex = fresh.back().start + taken;
                break;
            }
            if (!next.continuation)
                walk.BeginLogicalLine(next.start);
            const int64_t s = next.start;
            while (j < m_lineCount && (newStartOf(j) < 0 || newStartOf(j) < s))
                ++j;
            if (j < m_lineCount && newStartOf(j) == s && static_cast<int64_t>(m_lines[static_cast<size_t>(j)].start) >= oldResume &&
                s >= pos + inserted) {
                const VisualLine& old = m_lines[static_cast<size_t>(j)];
                bool same = old.continuation == next.continuation &&
                            old.precedingTerminator == next.precedingTerminator &&
                            old.wrapIndent == next.wrapIndent && SameStartState(old, next);
                // A continuation depends on its logical line's indent: only
                // an indent the edit cannot have touched lets it line up.
                if (same && next.continuation && m_wordWrap &&
                    !(walk.logicalStart + walk.indentCount < pos || walk.logicalStart >= pos + inserted))
                    same = false;
                if (same) {
                    syncAt = j;
                    lineShift = static_cast<int64_t>(next.lineNumber) - static_cast<int64_t>(old.lineNumber);
                    break;
                }
            }
            line = std::move(next);
        }
    } catch (const std::exception& e) {
        ReportTableFailure(__FILE__, __LINE__, e.what());
        return false;
    }

    // The new records take the marks of the old records that showed the
    // same text; both run in ascending order, so one pass pairs them.
    const int64_t oldEnd = syncAt >= 0 ? syncAt : m_lineCount;
    {
        int64_t k = a;
        for (VisualLine& record : fresh) {
            const int64_t s = record.start;
            int64_t oldStart = -1;
            if (s >= pos + inserted && !(s == pos && atLineStart && inserted > 0))
                oldStart = s - charDelta;
            else if (s < pos || (s == pos && !atLineStart))
                oldStart = s;
            if (oldStart < 0)
                continue;
            while (k < oldEnd && static_cast<int64_t>(m_lines[static_cast<size_t>(k)].start) < oldStart)
                ++k;
            if (k < oldEnd && static_cast<int64_t>(m_lines[static_cast<size_t>(k)].start) == oldStart)
                CopyLineMarks(record, m_lines[static_cast<size_t>(k)]);
        }
    }

    const int64_t oldSpan = oldEnd - a;
    const int64_t newSpan = static_cast<int64_t>(fresh.size());
    const int64_t delta = newSpan - oldSpan;
    const int64_t newCount = m_lineCount + delta;
    // Room for the lines, the end record and a spare; grown in steps.
    if (newCount + 2 + 10 > static_cast<int64_t>(m_lines.size())) {
        try {
            GrowLineTable(m_lines, newCount + 2 + 50 - static_cast<int64_t>(m_lines.size()));
        } catch (const std::exception& e) {
            ReportTableFailure(__FILE__, __LINE__, e.what());
            return false;
        }
    }
    if (syncAt >= 0) {
        // Records after the window only move: start and line number.
        MoveLineRecords(m_lines, syncAt + delta, syncAt, m_lineCount + 1 - syncAt);
        for (int64_t k = syncAt + delta; k <= newCount; ++k) {
            VisualLine& r = m_lines[static_cast<size_t>(k)];
            r.start = static_cast<uint32_t>(static_cast<int64_t>(r.start) + charDelta);
            r.lineNumber = static_cast<uint32_t>(static_cast<int64_t>(r.lineNumber) + lineShift);
        }
    } else {
        for (int64_t k = a + newSpan; k <= std::max(m_lineCount, newCount); ++k)
            m_lines[static_cast<size_t>(k)] = VisualLine();
        m_lines[static_cast<size_t>(newCount)].start = static_cast<uint32_t>(endIndex);
    }
    for (int64_t k = 0; k < newSpan; ++k)
        m_lines[static_cast<size_t>(a + k)] = std::move(fresh[static_cast<size_t>(k)]);
    m_lineCount = std::max<int64_t>(1, newCount);

    shiftPainted();
    // Only the rows of the redone lines change; when lines came or went, the
    // rows below them show other lines now.
    if (!GetHandle())
        return m_wordWrap && m_lineCount != entryCount;
    const int64_t firstRow = std::max<int64_t>(0, a - m_renderer.m_topLine);
    if (delta != 0) {
        MarkRowsDirty(a, std::numeric_limits<int32_t>::max());
        UpdateGutters();
        m_renderer.RefreshLines(firstRow, std::max<int64_t>(1, m_renderer.m_visibleRows + 1 - firstRow));
    } else {
        MarkRowsDirty(a, newSpan);
        m_renderer.RefreshLines(firstRow, newSpan);
    }
    if (m_mapShown)
        m_mapRenderer.RefreshLines(-1, 0);
    if (longestTaken > entryLongest)
        UpdateHorizontalExtent();
    return m_wordWrap && m_lineCount != entryCount;
}
