// Text ranges of the document, write-back of changed panes into the working
// file, and bringing inserted text to the document's line terminator.
#include "zvView.h"


#include <algorithm>
#include <limits>

#include "common/Log.h"
#include "zvDoc.h"
#include "zvTextCtrl.h"

namespace {

// Copies [from, to) of the control's text, clamped to it, under the text lock.
int64_t CopyCtrlText(zvTextCtrl* ctrl, std::vector<wchar_t>& out, int64_t from, int64_t to)
{
    wxMutexLocker lock(textCtrlMutex());
    const int64_t length = ctrl->m_textLength;
    from = std::clamp<int64_t>(from, 0, length);
    to = std::clamp<int64_t>(to, from, length);
    try {
        out.assign(ctrl->m_text.begin() + from, ctrl->m_text.begin() + to);
    } catch (const std::exception& e) {
        LogStream("zvViewWriteBack", __LINE__, true) << e.what();
        out.clear();
        return 0;
    }
    return to - from;
}

} // namespace

bool zvView::IsPaneModified(int pane) const
{
    const viewData& data = m_panes[pane & 1];
    return data.modified || (data.textCtrl && data.textCtrl->IsModified());
}

void zvView::ClearPaneModified(int pane)
{
    viewData& data = m_panes[pane & 1];
    data.modified = false;
    if (data.textCtrl)
        data.textCtrl->SetChanged(false);
}

int64_t zvView::GetLoadedTextForPane(int pane, std::vector<wchar_t>& out)
{
    zvTextCtrl* ctrl = m_panes[pane & 1].textCtrl;
    if (!ctrl) {
        out.clear();
        return 0;
    }
    return CopyCtrlText(ctrl, out, 0, std::numeric_limits<int64_t>::max());
}

int64_t zvView::GetTextRangeForPane(int pane, std::vector<wchar_t>& out, int64_t start, int64_t end)
{
    out.clear();
    viewData& data = m_panes[pane & 1];
    zvDocument* doc = GetZvDocument();
    const int64_t length = end - start;
    if (length <= 0)
        return 0;
    if (data.hexMode) {
        if (!doc || !doc->WritePendingPaneEdits())
            return 0;
        std::vector<unsigned char> bytes;
        try {
            bytes.resize(size_t(length));
            out.reserve(size_t(length) + 1);
        } catch (const std::exception& e) {
            LogStream("zvViewWriteBack", __LINE__, true) << e.what();
            doc->ShowError(_("HEX alloc error"), false);
            return 0;
        }
        if (doc->Seek(start) != start)
            return 0;
        const ssize_t got = doc->ReadBytes(bytes.data(), bytes.size());
        if (got <= 0)
            return 0;
        for (ssize_t i = 0; i < got; ++i)
            out.push_back(wchar_t(bytes[size_t(i)]));
        out.push_back(0);
        return int64_t(got);
    }
    if (!data.updateHeld && IsRangeInLoadedTextForPane(pane, start, end)) {
        if (!data.textCtrl)
            return 0;
        const int64_t from = OffsetToCharIndexForPane(pane, start);
        const int64_t to = OffsetToCharIndexForPane(pane, end);
        if (from < 0 || to < 0)
            return 0;
        return CopyCtrlText(data.textCtrl, out, from, to);
    }
    // From the working file, which must first hold every pane's edits.
    if (!doc || !doc->WritePendingPaneEdits())
        return 0;
    int64_t from = start;
    int64_t to = start;
    if (!doc->ReadSegment(out, length, &from, &to)) {
        out.clear();
        return 0;
    }
    return int64_t(out.size());
}

int64_t zvView::GetSelectedText(std::vector<wchar_t>& out, int caret)
{
    out.clear();
    if (!HasSelectionForPane(m_activePane))
        return 0;
    const int64_t start = GetSelectionStart(caret);
    const int64_t end = GetSelectionEnd(caret);
    return GetTextRangeForPane(m_activePane, out, std::min(start, end), std::max(start, end));
}

bool zvView::WriteBackPane(int pane)
{
    viewData& data = m_panes[pane & 1];
    zvTextCtrl* ctrl = data.textCtrl;
    if (!ctrl) {
        // Nothing loaded: nothing to write.
        data.modified = false;
        return true;
    }
    if (!ctrl->IsModified()) {
        data.modified = false;
        return true;
    }
    zvDocument* doc = GetZvDocument();
    if (!doc)
        return false;
    if (data.hexMode) {
        // Changed bytes go over their own range; a pane whose buffer no longer
        // describes its segment keeps its edits and reports the failure.
        if (WriteHexSegmentForPane(pane))
            return true;
        return !ctrl->IsModified();
    }
    std::vector<wchar_t> text;
    const int64_t count = GetLoadedTextForPane(pane, text);
    if (count != GetLoadedCharCountForPane(pane)) {
        // The copy did not get the whole text: writing it would lose the rest.
        const wxString message = _("Error writing the changed text back to the file.");
        LogStream("zvViewWriteBack", __LINE__, true) << message << " " << doc->GetTempFilePath();
        doc->ShowError(message, false);
        return false;
    }
    int64_t end = data.segmentEnd;
    bool touched = false;
    if (!doc->WriteText(text, count, data.segmentStart, &end, &touched)) {
        // The pane keeps its edits; the caller (save, search, conversion)
        // must stop rather than go on with a file that lacks them.
        // A message box only where a GUI runs (the document's asker); the log
        // always. When part of the file changed the undo history no longer
        // describes it, which ShowError settles.
        const wxString message = _("Error writing the changed text back to the file.");
        LogStream("zvViewWriteBack", __LINE__, true) << message << " " << doc->GetTempFilePath();
        doc->ShowError(message, touched);
        return false;
    }
    data.segmentEnd = end;
    // The file now holds the text as it is: the offset map stays as built
    // (it follows the control's text), the line index is brought up to date.
    UpdateLineIndexFromPaneText(pane);
    ctrl->SetChanged(false);
    data.modified = false;
    return true;
}

int64_t zvView::ReplaceInLoadedText(const wchar_t* text, int64_t count, int64_t start, int64_t end, bool flag)
{
    viewData& data = GetActivePaneData();
    if (data.hexMode || !data.textCtrl || !IsRangeInLoadedText(start, end))
        return 0;
    if (!ReplaceInLoadedTextForPane(m_activePane, text, count, start, end, flag))
        return 0;
    UpdateCaretStatusForPane(m_activePane);
    return count > 0 ? count : 1;
}

int64_t zvView::NormalizeLineTerminators(const wchar_t* text, int64_t count, std::vector<wchar_t>& out)
{
    zvDocument* doc = GetZvDocument();
    if (!doc || !text || count <= 0)
        return 0;
    std::vector<wchar_t> eol;
    doc->GetLineTerminatorChars(eol);
    const wchar_t t0 = eol.size() > 0 ? eol[0] : L'\n';
    const wchar_t t1 = eol.size() > 2 ? eol[1] : 0;
    const bool pair = t1 != 0;

    bool converting = false;
    int64_t used = 0;
    auto ensure = [&](int64_t need, int64_t readPos) {
        if (used + need + 9 >= int64_t(out.size()))
            out.resize(out.size() + size_t(std::max<int64_t>(10000, count - readPos)));
    };
    try {
        for (int64_t i = 0; i < count; ++i) {
            const wchar_t c = text[i];
            if (c != 13 && c != 10) {
                if (converting) {
                    ensure(1, i);
                    out[size_t(used++)] = c;
                }
                continue;
            }
            const bool crlf = c == 13 && i + 1 < count && text[i + 1] == 10;
            const bool correct = pair ? (crlf && t0 == 13 && t1 == 10) : (!crlf && c == t0);
            if (!converting && !correct) {
                // The first terminator that must change: copy what came
                // before and convert from here on.
                converting = true;
                out.clear();
                out.resize(size_t(pair ? count + (3 * count) / 10 : count + 10));
                std::copy(text, text + i, out.begin());
                used = i;
            }
            if (converting) {
                ensure(2, i);
                out[size_t(used++)] = t0;
                if (pair)
                    out[size_t(used++)] = t1;
            }
            if (crlf)
                ++i;
        }
    } catch (const std::exception& e) {
        LogStream("zvViewWriteBack", __LINE__, true) << e.what();
        doc->ShowError(_("Error converting line endings"), false);
        out.clear();
        return 0;
    }
    if (!converting)
        return 0;
    out.resize(size_t(used));
    return used;
}
