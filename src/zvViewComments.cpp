// Line and block comments with the comment syntax of the document's
// language. Line comments go in front of (or come off) every selected line
// through the line-start operations; a block comment wraps the selection
// unless that cannot be done safely, when line comments are used instead.
#include <algorithm>
#include <cwchar>
#include <vector>

#include "commands/zvCommandIds.h"
#include "zvDoc.h"
#include "zvLangSyntax.h"
#include "zvTextCtrl.h"
#include "zvUndo.h"
#include "zvView.h"

namespace {

// Longest line read whole to tell whether a marker in it is live.
constexpr int64_t kMostMarkerLine = 1 << 20;

int32_t LanguageOf(const zvView& view)
{
    const int32_t own = view.GetLanguageIndex();
    if (own >= 0)
        return own;
    const zvDocument* doc = view.GetZvDocument();
    return doc ? doc->GetLanguage() : -1;
}

} // namespace

int zvView::IsLiveCommentMarker(const wchar_t* line, int64_t length, int64_t column, int32_t startState,
                                int32_t& lexerFlags, int32_t (&depths)[2])
{
    const int32_t language = LanguageOf(*this);
    if (!line || length <= 0 || !zvLangSyntax::IsValidLanguage(language))
        return 0;
    column = std::clamp<int64_t>(column, 0, length);
    SyntaxInfo info;
    zvLangSyntax::GetSyntaxInfo(language, info);
    info.scanState[0] = depths[0];
    info.scanState[1] = depths[1];
    int32_t word = lexerFlags;
    const int32_t block =
        zvTextCtrl::ScanCommentState(line, info, column, startState, &word, nullptr, language, m_tabStops);
    lexerFlags = word;
    depths[0] = info.scanState[0];
    depths[1] = info.scanState[1];
    return block > 0 ? 1 : block < 0 ? -1 : 0;
}

bool zvView::AddLineComment()
{
    zvDocument* doc = GetZvDocument();
    if (!doc || doc->IsReadOnly() || IsHexMode())
        return false;
    RemoveExtraCarets();
    const wchar_t* comment = zvLangSyntax::GetLineComment(LanguageOf(*this));
    if (!comment || !*comment)
        return false;
    return InsertAtLineStarts(comment, int64_t(std::wcslen(comment)));
}

bool zvView::RemoveLineComment()
{
    zvDocument* doc = GetZvDocument();
    if (!doc || doc->IsReadOnly() || IsHexMode())
        return false;
    RemoveExtraCarets();
    const wchar_t* comment = zvLangSyntax::GetLineComment(LanguageOf(*this));
    if (!comment || !*comment)
        return false;
    const int64_t length = int64_t(std::wcslen(comment));
    return RemoveIndent(comment, length, false);
}

void zvView::AddBlockComment()
{
    zvDocument* doc = GetZvDocument();
    const int32_t language = LanguageOf(*this);
    if (!doc || doc->IsReadOnly() || IsHexMode() || !zvLangSyntax::IsValidLanguage(language))
        return;
    RemoveExtraCarets();
    const int64_t s = GetSelectionStart(0);
    const int64_t e = GetSelectionEnd(0);
    const wchar_t* on = nullptr;
    const wchar_t* off = nullptr;
    int32_t onLength = 0;
    int32_t offLength = 0;
    zvLangSyntax::GetBlockComments(language, &on, &onLength, &off, &offLength);
    // Without a block comment pair, or a selection, or with one beyond the
    // loaded text, line comments are the safe form.
    if (!on || !off || onLength <= 0 || offLength <= 0 || e <= s ||
        (!IsWholeFileLoaded() && !IsRangeInLoadedText(s, e))) {
        AddLineComment();
        return;
    }
    if (zvLangSyntax::HasNestedBlockComments(language)) {
        SurroundSelection(on, off);
        return;
    }
    std::vector<wchar_t> selected;
    const int64_t count = GetTextRange(selected, s, e);
    if (count <= 0) {
        AddLineComment();
        return;
    }
    const auto begin = selected.begin();
    const auto end = begin + count;
    // Whether the marker at index i of the selection is live on its line:
    // scanned from the line start to the column `extra` characters on.
    int32_t closeFlags = 0;
    auto liveAt = [&](int64_t i, int64_t extra, bool closing) {
        const int64_t at = OffsetAfterText(s, i, selected.data());
        if (at < 0)
            return false;
        const int64_t lineStart = GetLineStartForOffset(at);
        if (at - lineStart > kMostMarkerLine)
            return false;
        const int64_t line = GetLineFromOffset(at);
        int64_t lineEnd = GetLineOffset(line + 1);
        if (lineEnd < 0 || lineEnd < at)
            lineEnd = GetDocumentLength();
        lineEnd = std::min(lineEnd, at + kMostMarkerLine);
        std::vector<wchar_t> text;
        const int64_t lineChars = GetTextRange(text, lineStart, lineEnd);
        std::vector<wchar_t> before;
        const int64_t column = at > lineStart ? GetTextRange(before, lineStart, at) : 0;
        if (lineChars <= 0)
            return false;
        int32_t flags = closing ? closeFlags : 0;
        int32_t depths[2] = {0, 0};
        const int state = IsLiveCommentMarker(text.data(), lineChars, column + extra, 0, flags, depths);
        if (closing)
            closeFlags = flags;
        return state == 1;
    };
    bool live = false;
    auto pos = begin;
    while (pos < end) {
        const auto o = std::search(pos, end, on, on + onLength);
        const auto c = std::search(pos, end, off, off + offLength);
        if (o == end && c == end)
            break;
        if (o != end && o <= c) {
            if (liveAt(int64_t(o - begin), onLength, false)) {
                live = true;
                break;
            }
            pos = o + onLength;
        } else {
            if (liveAt(int64_t(c - begin), 0, true)) {
                live = true;
                break;
            }
            pos = c + offLength;
        }
    }
    if (live)
        AddLineComment();
    else
        SurroundSelection(on, off);
}

void zvView::RemoveBlockComment()
{
    zvDocument* doc = GetZvDocument();
    if (!doc || doc->IsReadOnly() || IsHexMode())
        return;
    const int pane = m_activePane;
    RemoveExtraCarets();
    if (!doc->WritePendingPaneEdits())
        return;
    const int64_t s = GetSelectionStart(0);
    const int64_t e = GetSelectionEnd(0);
    const int64_t top = GetFirstVisibleOffsetForPane(pane);
    const int32_t language = LanguageOf(*this);
    if (!zvLangSyntax::IsValidLanguage(language))
        return;
    const wchar_t* on = nullptr;
    const wchar_t* off = nullptr;
    int32_t onLength = 0;
    int32_t offLength = 0;
    zvLangSyntax::GetBlockComments(language, &on, &onLength, &off, &offLength);
    if (on && off && onLength > 0 && offLength > 0 && e > s) {
        const int64_t onBytes = OffsetAfterText(s, onLength, on) - s;
        const int64_t offBytes = OffsetAfterText(s, offLength, off) - s;
        int64_t openAt = -1;
        int64_t closeAt = -1;
        if (onBytes > 0 && offBytes > 0 && e - s >= onBytes + offBytes && MatchTextAt(s, on, openAt) && openAt == s &&
            MatchTextBefore(e, off, closeAt) && closeAt == e - offBytes) {
            const UndoMark mark = doc->GetUndoMark();
            doc->Replace(this, UNDO_GROUP_OPEN, s, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
            doc->Replace(this, UNDO_SELECTION, s, nullptr, 0, nullptr, 0, 0, s, e, 0, 0);
            const bool closed = ReplaceTextForPane(pane, nullptr, 0, 0, false, 0, closeAt, e, false, 0, false) != 0;
            const bool opened =
                closed && ReplaceTextForPane(pane, nullptr, 0, 0, false, 0, s, s + onBytes, false, 0, false) != 0;
            doc->Replace(this, UNDO_GROUP_CLOSE, s, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
            if (!closed && !opened)
                doc->DropUndoSince(mark);
            SetSelectionForPane(pane, s, s, true, true);
            ScrollToPositionForPane(pane, top, 0);
            return;
        }
    }
    SetSelectionForPane(pane, s, e, true, true);
    RemoveLineComment();
}

void zvView::OnAddBlockComment(wxCommandEvent& /*event*/)
{
    zvDocument* doc = GetZvDocument();
    if (doc && !doc->IsReadOnly() && !IsHexMode() && !IsCommandBlocked()) {
        RecordMacroStep(ID_ADD_BLOCK_COMMENT, 0, 0, 0, false);
        AddBlockComment();
    }
    RefocusActivePane();
}

void zvView::OnRemoveBlockComment(wxCommandEvent& /*event*/)
{
    zvDocument* doc = GetZvDocument();
    if (doc && !doc->IsReadOnly() && !IsHexMode() && !IsCommandBlocked()) {
        RecordMacroStep(ID_REMOVE_BLOCK_COMMENT, 0, 0, 0, false);
        RemoveBlockComment();
    }
    RefocusActivePane();
}
