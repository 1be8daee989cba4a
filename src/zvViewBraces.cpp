// Brace matching over the whole working file: the pane's control knows the
// brace at the caret and matches one line at a time (skipping strings and
// comments); this drives it segment by segment, forwards or backwards, far
// beyond the text loaded into the pane. Only one segment is held at a time.
#include "zvView.h"

#include <wx/intl.h>

#include <algorithm>
#include <cwchar>
#include <vector>

#include "commands/zvCommandIds.h"
#include "common/CharCase.h"
#include "util/zvCodePages.h"
#include "zvDoc.h"
#include "zvDocAsker.h"
#include "zvFile.h"
#include "zvLangSyntax.h"
#include "zvTextCtrl.h"
#include "zvx.h"

namespace {
namespace viewbraces {

// Lines longer than this are not matched.
constexpr int64_t kLineLimit = 20000;
// Characters read per step.
constexpr int64_t kStepChars = 1024000;
// How far back (in bytes) the opening of a block comment is looked for.
constexpr int64_t kCommentReach = 4 * 1024 * 1024;
constexpr int32_t kStringBits = 4 | 8 | 16 | 32;

// A decoded stretch of the working file with the byte offset of each
// character.
struct Chunk {
    int64_t from = 0;
    int64_t to = 0;
    std::vector<wchar_t> text;
    std::vector<int32_t> offsets;  // variable-width encodings only
    int64_t width = 1;
    bool variable = false;

    int64_t Size() const { return static_cast<int64_t>(text.size()); }
    int64_t OffsetOf(int64_t i) const
    {
        if (i >= Size())
            return to;
        return from + (variable ? static_cast<int64_t>(offsets[static_cast<size_t>(i)]) : i * width);
    }
};

// Reads the characters of [from, to); a window start inside a character
// moves forward to the next one, and characters reaching beyond to are
// dropped.
bool ReadChunk(zvDocument& doc, int64_t fixedWidth, int64_t from, int64_t to, Chunk& chunk)
{
    chunk.variable = fixedWidth == 0;
    chunk.width = std::max<int64_t>(1, fixedWidth);
    chunk.text.clear();
    chunk.offsets.clear();
    chunk.from = chunk.to = from;
    if (to <= from)
        return true;
    int64_t start = from;
    int64_t end = from;
    if (!doc.GetFile().ReadSegment(chunk.text, to - from, &start, &end, chunk.variable ? &chunk.offsets : nullptr))
        return false;
    chunk.from = start;
    chunk.to = end;
    if (chunk.variable && chunk.offsets.size() < chunk.text.size())
        return false;
    if (end > to) {
        int64_t keep = chunk.Size();
        while (keep > 0 && chunk.OffsetOf(keep) > to)
            --keep;
        chunk.to = chunk.OffsetOf(keep);
        chunk.text.resize(static_cast<size_t>(keep));
        if (chunk.variable)
            chunk.offsets.resize(static_cast<size_t>(keep));
    }
    return true;
}

bool IsBreak(wchar_t c) { return c == L'\n' || c == L'\r'; }

// Whether what occurs in text[0, n).
bool Contains(const wchar_t* text, int64_t n, const wchar_t* what, int64_t length)
{
    if (length <= 0 || length > n)
        return false;
    for (const wchar_t* p = text; (p = std::wmemchr(p, what[0], static_cast<size_t>(n - (p - text) - length + 1)));
         ++p) {
        if (std::wmemcmp(p, what, static_cast<size_t>(length)) == 0)
            return true;
        if (p - text >= n - length)
            break;
    }
    return false;
}

// The last occurrence of what in text[0, n), -1 none.
int64_t FindLast(const wchar_t* text, int64_t n, const wchar_t* what, int64_t length)
{
    for (int64_t i = n - length; i >= 0; --i)
        if (text[i] == what[0] && std::wmemcmp(text + i, what, static_cast<size_t>(length)) == 0)
            return i;
    return -1;
}

int64_t FindFirst(const wchar_t* text, int64_t n, const wchar_t* what, int64_t length)
{
    for (int64_t i = 0; i + length <= n; ++i)
        if (text[i] == what[0] && std::wmemcmp(text + i, what, static_cast<size_t>(length)) == 0)
            return i;
    return -1;
}

// The state at the start of the next line, from the state at the start of
// this one (as the control's layout carries it).
void AdvanceState(LineState& state, const wchar_t* text, int64_t length, int32_t language, bool multiLineStrings,
                  const std::vector<int64_t>& tabStops)
{
    zvTextCtrl::ScanLineLanguageRegions(text, text, state, length, nullptr, tabStops, language, nullptr);
    state.hasRegions = 0;
    for (LineRegion& r : state.regions)
        r = LineRegion();
    if (!multiLineStrings)
        state.stringFlags &= ~kStringBits;
    if (!(state.stringFlags & 2))
        state.stringFlags &= ~3;
}

// The block comments of one pair in a chunk read backwards: the opening
// nearest before a line and the first closing after it. Lines are asked in
// falling order, so each character is searched at most twice a chunk.
struct ChunkComments {
    const wchar_t* on = nullptr;
    const wchar_t* off = nullptr;
    int64_t onLength = 0;
    int64_t offLength = 0;
    int64_t opening = -2;  // chunk index; -1 none before the last asked line; -2 not searched yet
    int64_t closing = -1;  // first closing after the opening, below the line that found it; -1 none

    void Reset() { opening = -2; }
    // The opening before the line starting at s (-1 none in the chunk);
    // inside tells whether the line starts in its comment.
    int64_t Ask(const wchar_t* text, int64_t s, bool& inside)
    {
        inside = false;
        if (!on || !off || onLength <= 0 || offLength <= 0)
            return -1;
        if (opening == -2 || (opening >= 0 && s <= opening)) {
            opening = FindLast(text, s, on, onLength);
            closing = -1;
            if (opening >= 0) {
                const int64_t from = opening + onLength;
                const int64_t at = FindFirst(text + from, std::max<int64_t>(0, s - from), off, offLength);
                closing = at >= 0 ? from + at : -1;
            }
        }
        if (opening < 0)
            return -1;
        inside = closing < 0 || s < closing;
        return opening;
    }
};

void ReportReadError()
{
    zvDocument::GetAsker().Message(_("Error looking for brace match"), _("Zavrine"), wxOK | wxICON_ERROR);
}

}  // namespace viewbraces
}  // namespace

int32_t zvView::GetLanguageAtForPane(int pane, int64_t index)
{
    zvTextCtrl* ctrl = GetPaneCtrl(pane);
    return ctrl ? ctrl->GetLanguageAt(index) : -1;
}

int32_t zvView::FindBraceInText(int64_t& index, wchar_t* brace, wchar_t* partner, bool gotoFlag)
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    index = -1;
    if (!ctrl || !brace || !partner)
        return 0;
    brace[0] = partner[0] = 0;
    return ctrl->FindBraceAtCaret(index, brace, partner, !gotoFlag);
}

bool zvView::MatchBraceInText(const wchar_t* text, int64_t length, int64_t& depth, int64_t& position,
                              const wchar_t* brace, const wchar_t* partner, const LineState& state, bool backward)
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!ctrl || !text || length <= 0 || length > viewbraces::kLineLimit)
        return false;
    // Backwards the reversed closing string nests and the reversed opening one unnests.
    return ctrl->FindBraceInLine(text, length, depth, position, backward ? partner : brace,
                                 backward ? brace : partner, state, backward);
}

bool zvView::FindBlockCommentInFile(int pane, int32_t language, int64_t offset, int64_t& opening, int64_t& closing,
                                    bool* alternate)
{
    using namespace viewbraces;
    opening = closing = -1;
    if (alternate)
        *alternate = false;
    zvDocument* doc = GetZvDocument();
    if (!doc || !GetPaneCtrl(pane))
        return false;
    const int64_t bom = std::max<int64_t>(0, doc->GetBOMSize());
    if (offset <= bom)
        return false;
    const int64_t fixedWidth = GetFixedCharWidth();
    const int64_t unit = std::max<int32_t>(1, GetEncodingMinCharSize(doc->GetEncoding()));
    const int64_t step = kStepChars * unit;
    const int64_t lowest = std::max(bom, offset - kCommentReach);
    Chunk chunk;

    bool inside = false;
    for (int pair = 0; pair < 2; ++pair) {
        const wchar_t* on = nullptr;
        const wchar_t* off = nullptr;
        int32_t onLength = 0;
        int32_t offLength = 0;
        if (pair == 0)
            zvLangSyntax::GetBlockComments(language, &on, &onLength, &off, &offLength);
        else
            zvLangSyntax::GetBlockComments(language, nullptr, nullptr, nullptr, nullptr, &on, &onLength, &off,
                                           &offLength);
        if (!on || !off || onLength <= 0 || offLength <= 0)
            continue;
        // The opening nearest before offset, within reach.
        int64_t found = -1;
        int64_t foundEnd = -1;
        int64_t end = offset;
        // Small steps first: an opening is most often near.
        int64_t reach = std::min<int64_t>(step, 2048 * unit);
        while (end > lowest && found < 0) {
            const int64_t from = std::max(lowest, end - reach);
            reach = std::min(step, reach * 2);
            if (!ReadChunk(*doc, fixedWidth, from, end, chunk) || chunk.Size() == 0)
                break;
            const int64_t at = FindLast(chunk.text.data(), chunk.Size(), on, onLength);
            if (at >= 0) {
                found = chunk.OffsetOf(at);
                foundEnd = chunk.OffsetOf(at + onLength);
                break;
            }
            if (chunk.from <= lowest)
                break;
            // Overlap by the string's length less one so that none is cut in two.
            const int64_t next = chunk.OffsetOf(std::min<int64_t>(chunk.Size(), onLength - 1));
            end = next < end && next > chunk.from ? next : chunk.from;
        }
        if (found < 0 || found <= opening)
            continue;
        // Its closing, between it and offset.
        int64_t close = -1;
        int64_t from = foundEnd;
        int64_t ahead = std::min<int64_t>(step, 2048 * unit);
        while (from < offset && close < 0) {
            const int64_t to = std::min(offset, from + ahead);
            ahead = std::min(step, ahead * 2);
            if (!ReadChunk(*doc, fixedWidth, from, to, chunk) || chunk.Size() == 0)
                break;
            const int64_t at = FindFirst(chunk.text.data(), chunk.Size(), off, offLength);
            if (at >= 0) {
                close = chunk.OffsetOf(at);
                break;
            }
            if (chunk.to >= offset)
                break;
            const int64_t next = chunk.OffsetOf(std::max<int64_t>(1, chunk.Size() - offLength + 1));
            from = next > from ? next : chunk.to;
        }
        opening = found;
        closing = close;
        inside = close < 0;
        if (alternate)
            *alternate = pair == 1;
    }
    return inside;
}

int64_t zvView::FindBraceMatchInFile(int64_t start, const wchar_t* braceText, int64_t braceLength,
                                     const wchar_t* partnerText, int64_t partnerLength, bool backward,
                                     int64_t* matchStart)
{
    using namespace viewbraces;
    const int pane = m_activePane;
    zvTextCtrl* ctrl = GetPaneCtrl(pane);
    zvDocument* doc = GetZvDocument();
    if (matchStart)
        *matchStart = -1;
    if (!ctrl || !doc || !braceText || !partnerText || braceLength <= 0 || partnerLength <= 0)
        return -1;
    wchar_t brace[128];
    wchar_t partner[128];
    braceLength = std::min<int64_t>(braceLength, 127);
    partnerLength = std::min<int64_t>(partnerLength, 127);
    std::wmemcpy(brace, braceText, static_cast<size_t>(braceLength));
    brace[braceLength] = 0;
    std::wmemcpy(partner, partnerText, static_cast<size_t>(partnerLength));
    partner[partnerLength] = 0;
    // The plain strings find candidate lines; the matcher reads the reversed ones backwards.
    wchar_t plainBrace[128];
    wchar_t plainPartner[128];
    std::wmemcpy(plainBrace, brace, 128);
    std::wmemcpy(plainPartner, partner, 128);
    if (backward) {
        std::reverse(brace, brace + braceLength);
        std::reverse(partner, partner + partnerLength);
    }

    const int64_t bom = std::max<int64_t>(0, doc->GetBOMSize());
    const int64_t fileLength = doc->GetFileLength();
    if (fileLength < 0 || start < bom || start > fileLength)
        return -1;
    const int64_t fixedWidth = GetFixedCharWidth();
    const int64_t unit = std::max<int32_t>(1, GetEncodingMinCharSize(doc->GetEncoding()));
    const int64_t step = kStepChars * unit;
    const int32_t language = ctrl->GetLanguage();
    const bool caseless = zvLangSyntax::IsValidLanguage(language) && !zvLangSyntax::IsCaseSensitive(language);
    const bool multiLineStrings = zvLangSyntax::AllowsMultiLineStrings(language);
    const std::vector<int64_t> tabStops = ctrl->GetTabStops();
    const int64_t segmentStart = GetSegmentStartForPane(pane);
    const int64_t segmentEnd = GetSegmentEndForPane(pane);

    // The brace's line: its start and state, from the control.
    int64_t lineStart = start;
    int64_t firstColumn = 0;
    LineState state;
    state.language = language;
    const int64_t braceIndex = OffsetToCharIndexForPane(pane, start);
    int64_t lineIndex = -1;
    if (braceIndex >= 0) {
        wxMutexLocker lock(textCtrlMutex());
        const int64_t rows = std::min<int64_t>(ctrl->m_lineCount, static_cast<int64_t>(ctrl->m_lines.size()));
        if (rows > 0) {
            int64_t row = ctrl->LayoutLineOfIndex(braceIndex);
            while (row > 0 && ctrl->m_lines[static_cast<size_t>(row)].continuation)
                --row;
            state = ctrl->m_lines[static_cast<size_t>(row)].state;
            lineIndex = ctrl->m_lines[static_cast<size_t>(row)].start;
        }
    }
    if (lineIndex >= 0) {
        const int64_t offset = CharIndexToOffsetForPane(pane, lineIndex);
        if (offset >= 0 && offset <= start) {
            lineStart = offset;
            firstColumn = braceIndex - lineIndex;
        }
    }
    // The found string's first character in the chunk, whose last is at last.
    auto report = [&](const Chunk& chunk, int64_t last) {
        if (matchStart)
            *matchStart = chunk.OffsetOf(std::max<int64_t>(0, last + 1 - (backward ? braceLength : partnerLength)));
        return chunk.OffsetOf(last + 1);
    };

    auto candidate = [&](const wchar_t* text, int64_t length, std::vector<wchar_t>& lowered) {
        if (caseless) {
            lowered.assign(text, text + length);
            qrl_util::Latin1ToLowerWide(lowered.data(), length);
            text = lowered.data();
        }
        return Contains(text, length, plainBrace, braceLength) || Contains(text, length, plainPartner, partnerLength);
    };

    Chunk chunk;
    std::vector<wchar_t> lowered;
    int64_t depth = 1;

    if (!backward) {
        // Forwards from the brace's line start, one whole line after another.
        int64_t from = lineStart;
        bool first = true;
        bool skipping = false;  // inside a line longer than a step
        while (from < fileLength) {
            if (!ReadChunk(*doc, fixedWidth, from, std::min(fileLength, from + step), chunk)) {
                ReportReadError();
                return -1;
            }
            if (chunk.Size() == 0 || chunk.to <= from)
                break;
            const bool atEnd = chunk.to >= fileLength;
            const wchar_t* text = chunk.text.data();
            const int64_t n = chunk.Size();
            int64_t i = 0;
            while (i < n) {
                int64_t e = i;
                while (e < n && !IsBreak(text[e]))
                    ++e;
                if (e == n && !atEnd)
                    break;  // the line goes on in the next step
                const int64_t length = e - i;
                if (skipping) {
                    skipping = false;
                } else if (length > 0 && length <= kLineLimit) {
                    const int64_t column = first ? std::min(firstColumn + 1, length) : 0;
                    if (candidate(text + i, length, lowered)) {
                        int64_t position = column;
                        if (ctrl->FindBraceInLine(text + i, length, depth, position, brace, partner, state, false))
                            return report(chunk, i + position);
                    }
                    AdvanceState(state, text + i, length, language, multiLineStrings, tabStops);
                } else {
                    AdvanceState(state, nullptr, 0, language, multiLineStrings, tabStops);
                }
                first = false;
                if (e < n && text[e] == L'\r' && e + 1 < n && text[e + 1] == L'\n')
                    ++e;
                i = e + 1;
            }
            if (atEnd)
                break;
            if (i == 0) {
                // No line end in a whole step: a line far too long to match.
                skipping = true;
                first = false;
                from = chunk.to;
            } else {
                from = chunk.OffsetOf(i);
            }
        }
        return -1;
    }

    // Backwards from the brace: each step ends where the line cut at the
    // previous step's start ends.
    int64_t end = start;
    bool first = true;
    bool skipping = false;
    int64_t commentOpening = -1;
    int64_t commentClosing = -1;
    bool commentAlternate = false;
    int64_t searchedDownTo = INT64_MAX;  // no opening between this and the last search's offset
    ChunkComments comments[2];
    {
        const wchar_t* on = nullptr;
        const wchar_t* off = nullptr;
        const wchar_t* onAlt = nullptr;
        const wchar_t* offAlt = nullptr;
        int32_t lengths[4] = {0, 0, 0, 0};
        zvLangSyntax::GetBlockComments(language, &on, &lengths[0], &off, &lengths[1], &onAlt, &lengths[2], &offAlt,
                                       &lengths[3]);
        comments[0] = {on, off, lengths[0], lengths[1]};
        comments[1] = {onAlt, offAlt, lengths[2], lengths[3]};
    }
    while (end > bom) {
        if (!ReadChunk(*doc, fixedWidth, std::max(bom, end - step), end, chunk)) {
            ReportReadError();
            return -1;
        }
        if (chunk.Size() == 0 || chunk.to <= chunk.from)
            break;
        const wchar_t* text = chunk.text.data();
        const int64_t n = chunk.Size();
        const bool atStart = chunk.from <= bom;
        comments[0].Reset();
        comments[1].Reset();
        int64_t e = n;  // end of the current line
        while (e >= 0) {
            int64_t s = e;
            while (s > 0 && !IsBreak(text[s - 1]))
                --s;
            if (s == 0 && !atStart)
                break;  // its start lies in the next step
            const int64_t length = e - s;
            if (skipping) {
                skipping = false;
            } else if (length > 0 && length <= kLineLimit && candidate(text + s, length, lowered)) {
                const int64_t lineOffset = chunk.OffsetOf(s);
                LineState lineState;
                bool known = false;
                if (lineOffset >= segmentStart && lineOffset < segmentEnd) {
                    const int64_t index = OffsetToCharIndexForPane(pane, lineOffset);
                    wxMutexLocker lock(textCtrlMutex());
                    const int64_t rows =
                        std::min<int64_t>(ctrl->m_lineCount, static_cast<int64_t>(ctrl->m_lines.size()));
                    if (index >= 0 && rows > 0) {
                        const int64_t row = ctrl->LayoutLineOfIndex(index);
                        const VisualLine& line = ctrl->m_lines[static_cast<size_t>(row)];
                        if (static_cast<int64_t>(line.start) == index && !line.continuation) {
                            lineState = line.state;
                            known = true;
                        }
                    }
                }
                if (!known) {
                    // Openings within this step first; the file is searched only past its start.
                    bool inMain = false;
                    bool inAlt = false;
                    const int64_t mainOpening = comments[0].Ask(text, s, inMain);
                    const int64_t altOpening = comments[1].Ask(text, s, inAlt);
                    if (mainOpening >= 0 || altOpening >= 0) {
                        lineState.language = language;
                        lineState.languageStack[0] = language;
                        const bool alt = altOpening > mainOpening;
                        lineState.commentState = (alt ? inAlt : inMain) ? (alt ? -1 : 1) : 0;
                        known = true;
                    }
                }
                if (!known) {
                    if (lineOffset < searchedDownTo) {
                        FindBlockCommentInFile(pane, language, lineOffset, commentOpening, commentClosing,
                                               &commentAlternate);
                        searchedDownTo = commentOpening >= 0 ? commentOpening
                                                             : std::max(bom, lineOffset - kCommentReach);
                    }
                    lineState.language = language;
                    lineState.languageStack[0] = language;
                    const bool inside = commentOpening >= 0 && lineOffset >= commentOpening &&
                                        (commentClosing < 0 || lineOffset < commentClosing);
                    lineState.commentState = inside ? (commentAlternate ? -1 : 1) : 0;
                }
                int64_t position = 0;
                // Backwards the reversed partner nests and the reversed brace unnests.
                if (ctrl->FindBraceInLine(text + s, length, depth, position, partner, brace, lineState, true))
                    return report(chunk, s + position);
            }
            first = false;
            if (s == 0)
                break;
            // Step over the terminator before the line (CR LF as one).
            e = s - 1;
            if (text[e] == L'\n' && e > 0 && text[e - 1] == L'\r')
                --e;
        }
        (void)first;
        if (atStart)
            break;
        // Find where the cut line ends: the first terminator of this step.
        int64_t cut = 0;
        while (cut < n && !IsBreak(text[cut]))
            ++cut;
        if (cut == n) {
            // No line end in a whole step: that line is too long to match.
            skipping = true;
            end = chunk.from;
        } else {
            end = chunk.OffsetOf(cut);
        }
    }
    return -1;
}

bool zvView::FindCaretBrace(bool gotoFlag, CaretBrace& found)
{
    const int pane = m_activePane;
    zvDocument* doc = GetZvDocument();
    zvTextCtrl* ctrl = GetPaneCtrl(pane);
    if (!doc || !ctrl)
        return false;
    if (!doc->WritePendingPaneEdits())
        return false;
    if (gotoFlag && ctrl->GetMainCaret().virtualColumns > 0)
        return false;
    found.direction = FindBraceInText(found.index, found.brace, found.partner, gotoFlag);
    if (found.direction == 0 || found.index < 0)
        return false;
    found.braceLength = static_cast<int64_t>(std::wcslen(found.brace));
    found.partnerLength = static_cast<int64_t>(std::wcslen(found.partner));
    found.offset = CharIndexToOffsetForPane(pane, found.index);
    return found.offset >= 0;
}

bool zvView::MatchBrace()
{
    const int pane = m_activePane;
    CaretBrace b;
    if (!FindCaretBrace(false, b))
        return false;
    if (b.direction < 0) {
        int64_t from = -1;
        const int64_t found =
            FindBraceMatchInFile(b.offset, b.brace, b.braceLength, b.partner, b.partnerLength, true, &from);
        if (found < 0 || from < 0)
            return false;
        const int64_t to = CharIndexToOffsetForPane(pane, b.index + b.partnerLength);
        BeginEdit(false, true, true);
        SetSelectionForPane(pane, to, from, true, true);
        ScrollToPositionForPane(pane, from, 3, 1);
        EndEdit(0);
        return true;
    }
    const int64_t found = FindBraceMatchInFile(b.offset, b.brace, b.braceLength, b.partner, b.partnerLength, false);
    if (found < 0)
        return false;
    BeginEdit(false, true, true);
    SetSelectionForPane(pane, b.offset, found, true, true);
    ScrollToPositionForPane(pane, found, 5, 1);
    EndEdit(0);
    return true;
}

bool zvView::GotoBrace(bool select)
{
    const int pane = m_activePane;
    CaretBrace b;
    if (!FindCaretBrace(true, b))
        return false;
    const bool backward = b.direction < 0;
    int64_t target = -1;
    const int64_t found =
        FindBraceMatchInFile(b.offset, b.brace, b.braceLength, b.partner, b.partnerLength, backward, &target);
    if (found < 0 || target < 0)
        return false;
    BeginEdit(false, true, true);
    SetSelectMode(select, false);
    if (backward) {
        if (select)
            SetSelectionForPane(pane, CharIndexToOffsetForPane(pane, b.index + b.partnerLength), target, true, true);
        else
            SetSelectionForPane(pane, target, target, true, true);
        ScrollToPositionForPane(pane, target, 3, 1);
    } else {
        if (select) {
            SetSelectionForPane(pane, b.offset, found, true, true);
        } else {
            SetSelectionForPane(pane, target, target, true, true);
        }
        ScrollToPositionForPane(pane, found, 5, 1);
    }
    EndEdit(0);
    return true;
}

void zvView::OnMatchBrace(wxCommandEvent& event)
{
    if (!GetActiveTextCtrl())
        return;
    RecordMacroStep(event.GetId(), 0, 0, 0, false);
    MatchBrace();
    RefocusActivePane();
}

void zvView::OnGotoBrace(wxCommandEvent& event)
{
    if (!GetActiveTextCtrl())
        return;
    RecordMacroStep(event.GetId(), 0, 0, 0, false);
    GotoBrace(event.GetId() == ID_GOTO_BRACE_SELECT);
}
