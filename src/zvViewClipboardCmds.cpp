// Copy, Cut and Paste of the view with their append and exchange forms, the
// paste of a given text, and the same at several carets. The commands decide
// what is copied and removed: the selected characters of the loaded text, or
// a range beyond it read from the working file block by block (and removed
// through the file, recorded for undo like every other removal). Putting
// text on a clipboard is the control's.
#include <wx/intl.h>

#include <algorithm>
#include <new>
#include <vector>

#include "Generated/zvConfig.h"
#include "common/Log.h"
#include "zvDoc.h"
#include "zvTextClipboard.h"
#include "zvTextCtrl.h"
#include "zvTextRewrite.h"
#include "zvUndo.h"
#include "zvView.h"
#include "zvViewLineBounds.h"
#include "zvViewPane.h"

namespace {

bool CopyNoSelect()
{
    const zvConfig* config = zvConfig::Get();
    return config && config->m_CopyNoSelect;
}

bool IsBreak(wchar_t c) { return c == L'\r' || c == L'\n'; }

std::vector<wchar_t> TerminatorOf(zvDocument& doc)
{
    std::vector<wchar_t> t;
    doc.GetLineTerminatorChars(t);
    while (!t.empty() && t.back() == 0)
        t.pop_back();
    if (t.empty())
        t.push_back(L'\n');
    return t;
}

// The whole line that holds offset: [its start, the next line's start).
void WholeLine(zvView& view, int pane, int64_t offset, int64_t& from, int64_t& to)
{
    from = view.GetLineStartForOffsetForPane(pane, offset);
    int64_t textEnd = 0;
    ViewLineEnds(view, pane, from, textEnd, to);
}

// Beyond this many characters in all (the text times the carets) a paste
// at several carets streams through the working file instead of building
// the changed stretch in memory.
constexpr int64_t kMostSplicedChars = int64_t(4) << 20;

// One caret of a streamed paste: its selection in characters from the
// rewritten range's start.
struct PasteTarget {
    int64_t start = 0;
    int64_t end = 0;
    int64_t offset = 0;  // its selection start as a document offset
    int64_t bytes = 0;   // its selection's bytes
    int32_t number = 0;
};

// The same text in place of every target's selection, in order.
class PasteAtTargets : public zvTextConversion {
public:
    PasteAtTargets(const std::vector<PasteTarget>& targets, const std::vector<wchar_t>& text)
        : m_targets(targets), m_text(text)
    {
    }
    bool Convert(const wchar_t*, size_t count, int64_t, bool, bool, zvTextEdits& edits) override
    {
        size_t used = 0;
        while (used < count || (m_next < m_targets.size() && !m_inserted && m_targets[m_next].start == m_pos)) {
            if (m_next >= m_targets.size()) {
                if (!edits.Keep(count - used))
                    return false;
                m_pos += int64_t(count - used);
                return true;
            }
            const PasteTarget& t = m_targets[m_next];
            if (m_pos < t.start) {
                const size_t n = size_t(std::min<int64_t>(t.start - m_pos, int64_t(count - used)));
                if (!edits.Keep(n))
                    return false;
                used += n;
                m_pos += int64_t(n);
                continue;
            }
            // At the target: the text once, then its old selection goes.
            const size_t n = size_t(std::min<int64_t>(t.end - m_pos, int64_t(count - used)));
            const bool ok = m_inserted ? edits.Replace(n, nullptr, 0) : edits.Replace(n, m_text.data(), m_text.size());
            if (!ok)
                return false;
            m_inserted = true;
            used += n;
            m_pos += int64_t(n);
            if (m_pos >= t.end) {
                ++m_next;
                m_inserted = false;
            }
        }
        return true;
    }

private:
    const std::vector<PasteTarget>& m_targets;
    const std::vector<wchar_t>& m_text;
    size_t m_next = 0;
    int64_t m_pos = 0;
    bool m_inserted = false;
};

} // namespace

// A paste at every caret of the pane in one streamed pass over the stretch
// from the first caret to the last: one tail move, one undo step, and no
// copy of that stretch in memory. False when it failed (reported).
static bool StreamPasteAtCarets(zvView& view, int pane, const wchar_t* text, int64_t length)
{
    viewData& d = view.GetPaneData(pane);
    zvDocument* doc = view.GetZvDocument();
    std::vector<wchar_t> whole;
    const int64_t converted = view.NormalizeLineTerminators(text, length, whole);
    if (converted > 0 && converted <= int64_t(whole.size()))
        whole.resize(size_t(converted));
    else
        whole.assign(text, text + length);
    view.SyncCaretListForPane(pane);
    std::vector<PasteTarget> targets;
    const int64_t base = d.carets.empty() ? 0 : view.OffsetToCharIndexForPane(pane, d.carets.front().selectionStart);
    for (const CaretEntry& e : d.carets) {
        PasteTarget t;
        t.offset = std::min(e.selectionStart, e.selectionEnd);
        const int64_t to = std::max(e.selectionStart, e.selectionEnd);
        t.start = view.OffsetToCharIndexForPane(pane, t.offset) - base;
        t.end = view.OffsetToCharIndexForPane(pane, to) - base;
        t.bytes = to - t.offset;
        t.number = e.number;
        if (!targets.empty() && t.start < targets.back().end)
            continue;  // overlapping carets were merged before; never twice
        targets.push_back(t);
    }
    if (targets.empty() || base < 0)
        return false;
    const int64_t lo = targets.front().offset;
    const int64_t hi = targets.back().offset + targets.back().bytes;
    const int64_t pieceBytes = view.OffsetAfterText(0, int64_t(whole.size()), whole.data());
    if (pieceBytes < 0) {
        doc->ShowError(_("File read/write error"), false);
        return false;
    }
    PasteAtTargets conversion(targets, whole);
    zvRewriteOptions options;
    options.caret = d.caretPos;
    options.batchFlags = UNDO_FLAG_MULTI_CARET;
    zvRewriteResult result;
    const bool ok = view.RewriteRangeForPane(pane, lo, hi, conversion, options, result);
    if (!ok) {
        if (!result.error.empty())
            doc->ShowError(result.error, false);
        return false;
    }
    // Every caret stands after its text.
    int64_t shift = 0;
    for (const PasteTarget& t : targets) {
        const int64_t at = t.offset + shift + pieceBytes;
        shift += pieceBytes - t.bytes;
        for (CaretEntry& e : d.carets)
            if (e.number == t.number)
                e.selectionStart = e.selectionEnd = e.anchor = e.caretPos = at;
        if (t.number == 0)
            d.selectionStart = d.selectionEnd = d.anchor = d.caretPos = at;
    }
    // The main caret's text is shown; carets beyond what is then loaded go.
    if (!view.IsOffsetInLoadedTextForPane(pane, d.caretPos))
        view.ScrollToPositionForPane(pane, d.caretPos, 4);
    view.RestoreCaretsToCtrlForPane(pane);
    view.UpdateCaretStatusForPane(pane);
    return true;
}

// The same text at every caret of the pane (one undo step): spliced in
// memory while small, else streamed through the working file.
static bool PasteAtCarets(zvView& view, int pane, const wchar_t* text, int64_t count)
{
    zvTextCtrl* ctrl = view.GetTextCtrl(pane);
    if (!ctrl || !text || count <= 0)
        return false;
    if (count * std::max<int64_t>(1, ctrl->CaretCount()) > kMostSplicedChars) {
        view.BeginEdit(true, false, true);
        view.SetSelectExtend(false);
        const bool ok = StreamPasteAtCarets(view, pane, text, count);
        view.EndEdit(0);
        return ok;
    }
    view.InsertTextAtCarets(text, count, true, false);
    return true;
}

// ---- one caret ------------------------------------------------------------------------------

bool zvView::Copy(bool append)
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    zvDocument* doc = GetZvDocument();
    if (!ctrl || !doc)
        return false;
    ReleaseMultiCaret();
    if (ctrl->CaretCount() >= 2)
        return MultiCaretClipboard(false, true, false, append) >= 0;

    const int pane = m_activePane;
    viewData& d = m_panes[pane & 1];
    int64_t from = std::min(d.selectionStart, d.selectionEnd);
    int64_t to = std::max(d.selectionStart, d.selectionEnd);
    bool tookLine = false;
    const int64_t caret = d.caretPos;
    if (from == to) {
        // Without a selection only "Copy No Select" copies: the current line
        // with its terminator; the caret stays where it is.
        if (!CopyNoSelect())
            return false;
        WholeLine(*this, pane, caret, from, to);
        if (from == to)
            return false;
        tookLine = true;
    }

    // A column selection over several lines: the column engine copies it.
    if (d.columnMode && HasMultiLineSelectionForPane(pane, false)) {
        ColumnCommand(ColumnCopy, nullptr, 0, true);
        AddClipboardToHistory();
        return true;
    }

    bool copied = false;
    if (!d.hexMode && IsRangeInLoadedTextForPane(pane, from, to)) {
        std::vector<wchar_t> text;
        const int64_t count = GetTextRangeForPane(pane, text, from, to);
        copied = count > 0 && CopyTextToClipboard(text.data(), count, append) != 0;
    } else {
        // Beyond the loaded text (or the bytes of a hex pane): from the file.
        copied = CopyRangeToClipboardForPane(pane, from, to, append);
    }
    if (tookLine)
        SetSelectionForPane(pane, caret, caret, true, true);
    const zvConfig* config = zvConfig::Get();
    const bool toPrimary = ctrl->m_usePrimarySelection;
    if (copied && !(toPrimary && config && config->m_ShowPrimarySelection == 0))
        AddClipboardToHistory();
    return copied;
}

bool zvView::Cut(bool append)
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    zvDocument* doc = GetZvDocument();
    if (!ctrl || !doc || doc->IsReadOnly())
        return false;
    ReleaseMultiCaret();
    if (ctrl->CaretCount() >= 2)
        return MultiCaretClipboard(true, false, false, append) >= 0;

    const int pane = m_activePane;
    viewData& d = m_panes[pane & 1];
    int64_t from = std::min(d.selectionStart, d.selectionEnd);
    int64_t to = std::max(d.selectionStart, d.selectionEnd);
    const bool hadSelection = from != to;
    if (!hadSelection && CopyNoSelect())
        WholeLine(*this, pane, d.caretPos, from, to);
    if (from == to) {
        SetSelectExtend(false);
        return false;
    }
    BeginEdit(true, false, true);

    // A column selection over several lines: the column engine cuts it.
    if (d.columnMode && HasMultiLineSelectionForPane(pane, false)) {
        const bool cut = ColumnCommand(ColumnCut, nullptr, 0, true);
        EndEdit(0);
        AddClipboardToHistory();
        SetSelectExtend(false);
        return cut;
    }

    // Nothing is removed that did not reach the clipboard.
    bool copied = false;
    const bool inLoaded = !d.hexMode && IsRangeInLoadedTextForPane(pane, from, to);
    if (inLoaded) {
        std::vector<wchar_t> text;
        const int64_t count = GetTextRangeForPane(pane, text, from, to);
        copied = count > 0 && CopyTextToClipboard(text.data(), count, append) != 0;
    } else {
        copied = CopyRangeToClipboardForPane(pane, from, to, append);
    }
    bool removed = false;
    if (copied) {
        removed = ReplaceTextForPane(pane, nullptr, 0, hadSelection ? 1 : 0, false, 0, from, to, false, 0, false) != 0;
        if (removed && !inLoaded) {
            SetSelectionForPane(pane, from, from, true, true);
            ScrollToPositionForPane(pane, from, 4);
        }
    }
    EndEdit(0);
    if (copied)
        AddClipboardToHistory();
    SetSelectExtend(false);
    return removed;
}

bool zvView::Paste() { return PasteClipboard(false); }

bool zvView::PasteClipboard(bool exchange)
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!ctrl)
        return false;
    WithdrawDeferredTemplate();
    if (IsTemplateActive())
        return false;
    const viewData& d = GetActivePaneData();
    if (d.hexMode) {
        // A hex pane takes the clipboard's raw bytes.
        std::vector<char> bytes;
        const int64_t count = GetClipboardBytes(bytes);
        return count > 0 &&
               HexReplaceSelection(reinterpret_cast<const uint8_t*>(bytes.data()), std::min<int64_t>(count, int64_t(bytes.size())));
    }
    ReleaseMultiCaret();
    if (ctrl->CaretCount() >= 2 && !exchange)
        return MultiCaretClipboard(false, false, true, false) >= 0;
    // Read first, so that an exchange pastes what was there before its copy
    // (at several carets their selections go to the clipboard, one a line).
    if (ctrl->CaretCount() >= 2) {
        zvDocument* doc = GetZvDocument();
        if (!doc || doc->IsReadOnly())
            return false;
        std::vector<wchar_t> text;
        const int64_t count = GetClipboardText(text);
        if (MultiCaretClipboard(false, true, false, false) < 0)
            return false;
        return count > 0 && PasteAtCarets(*this, m_activePane, text.data(), count);
    }
    std::vector<wchar_t> text;
    const int64_t count = GetClipboardText(text);
    if (exchange)
        Copy(false);
    return count > 0 && PasteText(text.data(), count);
}

bool zvView::PasteString(const wxString& text)
{
    const std::wstring wide = text.ToStdWstring();
    return PasteText(wide.data(), int64_t(wide.size()));
}

bool zvView::PasteText(const wchar_t* text, int64_t length)
{
    zvDocument* doc = GetZvDocument();
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!text || length <= 0 || !doc || doc->IsReadOnly() || !ctrl)
        return false;
    const int pane = m_activePane;
    viewData& d = m_panes[pane & 1];
    BeginEdit(true, false, true);
    SetSelectExtend(false);
    if (d.columnMode) {
        const bool done = PasteColumnText(text, length);
        EndEdit(0);
        return done;
    }
    const bool hasSelection = d.selectionStart != d.selectionEnd;
    int64_t spaces = 0;
    if (!hasSelection) {
        const Caret& k = ctrl->CaretAt(0);
        spaces = std::max<int64_t>(k.virtualColumns, int64_t(k.column) - k.lineLength);
    }
    bool done = false;
    if (spaces > 0) {
        // Beyond the line end: the spaces up to the caret, then the text, as
        // one undo step.
        std::vector<wchar_t> padding;
        ctrl->TakeVirtualSpaces(0, true, padding);
        while (!padding.empty() && padding.back() == 0)
            padding.pop_back();
        if (padding.empty())
            padding.assign(size_t(spaces), L' ');
        doc->Replace(this, UNDO_GROUP_OPEN, d.caretPos, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
        done = ReplaceTextForPane(pane, padding.data(), int64_t(padding.size()), 0, false, 0, d.caretPos, d.caretPos,
                                  false, 0, false) != 0;
        if (done)
            done = ReplaceTextForPane(pane, text, length, 0, true, 0, d.caretPos, d.caretPos, false, 0, false) != 0;
        doc->Replace(this, UNDO_GROUP_CLOSE, d.caretPos, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
    } else {
        done = ReplaceTextForPane(pane, text, length, hasSelection ? 1 : 0, true, 0, -1, -1, false, 0, false) != 0;
    }
    EndEdit(0);
    return done;
}

bool zvView::CopyToPrimarySelection()
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!ctrl || !HasSelection(0))
        return false;
    const int64_t from = std::min(GetSelectionStart(0), GetSelectionEnd(0));
    const int64_t to = std::max(GetSelectionStart(0), GetSelectionEnd(0));
    // The primary selection follows every selection made: one too long for
    // a clipboard is passed over quietly rather than reported each time.
    if (from == to || to - from > zvclip::kMostClipboardBytes)
        return false;
    zvConfig* config = zvConfig::Get();
    if (config && config->m_AutoCopySelection)
        Copy(false);
    const bool previous = ctrl->m_usePrimarySelection;
    ctrl->m_usePrimarySelection = true;
    const bool copied = Copy(false);
    ctrl->m_usePrimarySelection = previous;
    return copied;
}

// ---- several carets -------------------------------------------------------------------------

int zvView::MultiCaretClipboard(bool cut, bool copy, bool paste, bool append)
{
    const int pane = m_activePane;
    viewData& d = m_panes[pane & 1];
    zvTextCtrl* ctrl = d.textCtrl;
    zvDocument* doc = GetZvDocument();
    if (!ctrl || !doc)
        return -1;
    if ((cut || paste) && doc->IsReadOnly())
        return -1;
    // The other panes' edits reach the file first.
    if (!doc->WritePendingPaneEdits(zvViewPane{this, pane}))
        return -1;

    if (paste) {
        std::vector<wchar_t> text;
        const int64_t count = GetClipboardText(text);
        if (count <= 0)
            return 0;
        return PasteAtCarets(*this, pane, text.data(), count) ? 0 : -1;
    }
    if (!cut && !copy)
        return 0;

    SyncCaretListForPane(pane);
    std::vector<CaretEntry> list;
    try {
        list = d.carets;
    } catch (const std::bad_alloc& e) {
        LogStream("zvViewClipboardCmds", __LINE__, true) << e.what() << std::endl;
        return -1;
    }
    if (list.empty())
        return -1;

    if (CopyNoSelect()) {
        try {
            // A caret without a selection takes its whole line.
            for (CaretEntry& e : list) {
                if (e.selectionStart != e.selectionEnd)
                    continue;
                int64_t from = 0;
                int64_t to = 0;
                WholeLine(*this, pane, e.caretPos, from, to);
                e.selectionStart = e.anchor = from;
                e.selectionEnd = e.caretPos = to;
            }
            std::stable_sort(list.begin(), list.end(), [](const CaretEntry& a, const CaretEntry& b) {
                return a.selectionStart < b.selectionStart;
            });
            // Identical or overlapping neighbours become one entry, kept
            // with the lower caret number; the numbers above a removed
            // entry close up.
            for (size_t i = 1; i < list.size();) {
                CaretEntry& p = list[i - 1];
                CaretEntry& q = list[i];
                const bool same = p.selectionStart == q.selectionStart && p.selectionEnd == q.selectionEnd;
                const bool overlap = q.selectionStart < p.selectionEnd;
                if (!same && !overlap) {
                    ++i;
                    continue;
                }
                CaretEntry merged = p.number <= q.number ? p : q;
                merged.selectionStart = merged.anchor = std::min(p.selectionStart, q.selectionStart);
                merged.selectionEnd = merged.caretPos = std::max(p.selectionEnd, q.selectionEnd);
                const int32_t removed = p.number <= q.number ? q.number : p.number;
                p = merged;
                list.erase(list.begin() + std::ptrdiff_t(i));
                for (CaretEntry& e : list)
                    if (e.number > removed)
                        --e.number;
            }
        } catch (const std::bad_alloc& e) {
            LogStream("zvViewClipboardCmds", __LINE__, true) << e.what() << std::endl;
            doc->ShowError(_("Unable to allocate memory!"), false);
            return -1;
        }
    }

    // The pieces, each ended by a line terminator, after the old clipboard
    // text when appending.
    const std::vector<wchar_t> terminator = TerminatorOf(*doc);
    zvclip::TextSink sink(*ctrl, false);
    auto fail = [&] {
        LogStream("zvViewClipboardCmds", __LINE__, true) << "a multi-caret copy failed" << std::endl;
        sink.Fail();
        return -1;
    };
    if (append) {
        std::vector<wchar_t> old;
        const int64_t count = GetClipboardText(old);
        if (count > 0) {
            if (!sink.Add(old.data(), size_t(count)))
                return fail();
            if (!IsBreak(old[size_t(count - 1)]) && !sink.Add(terminator.data(), terminator.size()))
                return fail();
        }
    }
    for (const CaretEntry& e : list) {
        const int64_t from = std::min(e.selectionStart, e.selectionEnd);
        const int64_t to = std::max(e.selectionStart, e.selectionEnd);
        if (from == to)
            continue;
        if (to - from > zvclip::kMostClipboardBytes)
            return fail();
        std::vector<wchar_t> piece;
        const int64_t count = GetTextRangeForPane(pane, piece, from, to);
        if (count <= 0)
            return fail();
        if (!sink.Add(piece.data(), size_t(count)))
            return fail();
        if (!IsBreak(piece[size_t(count - 1)]) && !sink.Add(terminator.data(), terminator.size()))
            return fail();
    }
    if (!sink.Commit())
        return -1;

    if (cut) {
        if (CopyNoSelect()) {
            // The merged list is the pane's caret list from now on.
            d.carets = list;
            d.caretCount = int32_t(list.size());
            for (const CaretEntry& e : list) {
                if (e.number != 0)
                    continue;
                d.selectionStart = e.selectionStart;
                d.selectionEnd = e.selectionEnd;
                d.anchor = e.anchor;
                d.caretPos = e.caretPos;
            }
            RestoreCaretsToCtrlForPane(pane);
        }
        InsertTextAtCarets(nullptr, 0, false, false);
    }
    const zvConfig* config = zvConfig::Get();
    if (!(ctrl->m_usePrimarySelection && config && config->m_ShowPrimarySelection == 0))
        AddClipboardToHistory();
    return 0;
}
