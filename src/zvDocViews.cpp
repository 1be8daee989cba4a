// The document's views and panes: the working file on disk is the only
// shared truth, so pending pane edits are written back before whole-file
// work, and after one pane changed the file the others are shifted, patched
// or re-read. Also the display title and the tag lookups.
#include "zvDoc.h"

#include <wx/app.h>
#include <wx/utils.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <tuple>

#include "Generated/zvConfig.h"
#include "main.h"
#include "qrlNetManager.h"
#include "zvTextCtrl.h"

namespace {

// The busy cursor needs a display; tools and tests without one go without.
std::unique_ptr<wxBusyCursor> BusyCursorIfGui()
{
    if (const wxAppConsole* app = wxAppConsole::GetInstance(); app && app->IsGUI())
        return std::make_unique<wxBusyCursor>();
    return nullptr;
}

void AddFrame(std::vector<zvMain*>& frames, zvMain* frame)
{
    if (frame && std::find(frames.begin(), frames.end(), frame) == frames.end())
        frames.push_back(frame);
}

// Among candidate records, the one whose flagged column lies at or before
// column and closest to it; the first on a tie.
template <class It, class Get>
bool BestByColumn(It first, It last, int32_t column, Get get, zvTagRecord* record, const FoldRange* base)
{
    const FoldRange* best = nullptr;
    int64_t bestDistance = 0;
    for (It it = first; it != last; ++it) {
        const FoldRange& r = get(it);
        bool flag = false;
        int32_t col = 0;
        std::tie(flag, col) = get.Column(r);
        if (!flag || col > column)
            continue;
        const int64_t distance = int64_t(column) - col;
        if (!best || distance < bestDistance) {
            best = &r;
            bestDistance = distance;
        }
    }
    if (!best)
        return false;
    if (record) {
        *record = zvTagRecord();
        record->value = best - base;  // the record's place in the start order
        record->startLine = best->firstLine;
        record->startColumn = best->firstColumn;
        record->startFlag = best->hasStart ? 1 : 0;
        record->endLine = best->lastLine;
        record->endColumn = best->lastColumn;
        record->endFlag = best->hasEnd ? 1 : 0;
    }
    return true;
}

struct StartSide {
    template <class It>
    const FoldRange& operator()(It it) const { return *it; }
    std::pair<bool, int32_t> Column(const FoldRange& r) const { return {r.hasStart, r.firstColumn}; }
};

struct EndSide {
    template <class It>
    const FoldRange& operator()(It it) const { return **it; }
    std::pair<bool, int32_t> Column(const FoldRange& r) const { return {r.hasEnd, r.lastColumn}; }
};

} // namespace

// ---- views and panes --------------------------------------------------------

std::vector<zvView*> zvDocument::GetViews() const
{
    std::vector<zvView*> views;
    for (wxObject* object : wxDocument::GetViews()) {
        if (zvView* view = dynamic_cast<zvView*>(object))
            views.push_back(view);
    }
    return views;
}

std::vector<zvViewPane> zvDocument::GetPaneList(const zvViewPane& except) const
{
    std::vector<zvViewPane> panes;
    for (zvView* view : GetViews()) {
        for (int index : view->GetPaneIndices()) {
            const zvViewPane pane{view, index};
            if (pane != except)
                panes.push_back(pane);
        }
    }
    return panes;
}

zvView* zvDocument::GetFirstView() const
{
    const std::vector<zvViewPane> panes = GetPaneList();
    return panes.empty() ? nullptr : panes.front().view;
}

void zvDocument::SetViewsOption(bool flag)
{
    for (zvView* view : GetViews())
        view->ApplyDisplaySettingsToPanes(flag);
}

bool zvDocument::WritePanes(const zvViewPane& except, bool busyCursor)
{
    const std::vector<zvViewPane> panes = GetPaneList(except);
    bool pending = !except.IsNone() && except.IsModified();
    for (const zvViewPane& pane : panes)
        pending = pending || pane.IsModified();
    if (!pending)
        return true;

    std::unique_ptr<wxBusyCursor> busy;
    if (busyCursor)
        busy = BusyCursorIfGui();
    // A pane whose write-back fails keeps its edits and reports the failure
    // itself; the others are still written, but the caller learns that the
    // file does not hold everything.
    bool ok = true;
    for (const zvViewPane& pane : panes) {
        if (pane.IsModified() && !pane.WritePending())
            ok = false;
    }
    return ok;
}

bool zvDocument::WritePendingPaneEdits(const zvViewPane& except)
{
    return WritePanes(except, true);
}

zvEditRange zvDocument::MakeEditRange(const zvViewPane& pane, int64_t a, int64_t b)
{
    zvEditRange range;
    range.start = std::min(a, b);
    range.end = std::max(a, b);
    range.view = pane.view;
    range.pane = pane.pane;
    WritePanes(pane, false);
    return range;
}

// Bookmarks of a pane that shares them with the editing pane (same view,
// "Indepentdent Bookmarks" off) were moved with the editing pane already;
// moving them again would move them twice.
static bool SharesBookmarks(const zvViewPane& pane, const zvView* editingView)
{
    return pane.view == editingView && !zvConfig::Get()->m_IndepentdentBookmarks;
}

void zvDocument::AdjustOtherPanes(zvView* view, int paneIndex, int64_t start, int64_t end, int64_t byteDelta,
                                  int64_t lineDelta)
{
    for (const zvViewPane& pane : GetPaneList(zvViewPane{view, paneIndex})) {
        const int64_t segStart = pane.GetSegmentStart();
        const int64_t segEnd = pane.GetSegmentEnd();
        if (segEnd < start)
            continue;
        if (segStart > end) {
            // Same bytes, further down the file: only the line numbers move.
            pane.ShiftLineNumbers(lineDelta);
            if (zvTextCtrl* ctrl = pane.GetCtrl())
                ctrl->ShiftLineNumbers(lineDelta);
            continue;
        }
        if (lineDelta != 0 && !SharesBookmarks(pane, view))
            pane.ShiftBookmarks(pane.GetLineFromOffset(start), lineDelta);
        // A caret before the rewritten range keeps its place; one at or
        // behind it follows the change, never landing before start.
        const int64_t caret = pane.GetCaretOffset();
        const int64_t newCaret = caret < start ? caret : std::max(start, caret + byteDelta);
        // The segment's end moves with the change only when the change ends
        // inside it; a change running past it (a whole-file rewrite) leaves the
        // segment its size instead of growing it by the whole difference.
        const int64_t newEnd = end <= segEnd ? segEnd + byteDelta : segEnd;
        pane.ReadSegment(segStart, std::max(segStart, newEnd));
        pane.SetCaretOffset(newCaret);
    }
}

void zvDocument::MirrorEdit(const zvEditRange& range, const wchar_t* text, int64_t length, int64_t byteDelta,
                            int64_t lineDelta)
{
    const zvViewPane editing{range.view, range.pane};
    const std::vector<zvViewPane> panes = GetPaneList(editing);

    std::vector<zvMain*> frames;
    zvMain* editingFrame = range.view ? range.view->GetMainFrame() : nullptr;
    AddFrame(frames, editingFrame);
    for (const zvViewPane& pane : panes)
        AddFrame(frames, pane.view->GetMainFrame());

    for (const zvViewPane& pane : panes) {
        const int64_t segStart = pane.GetSegmentStart();
        const int64_t segEnd = pane.GetSegmentEnd();
        if (range.end < segStart) {
            // Wholly after the edit: same text, shifted.
            pane.SetSegmentStart(segStart + byteDelta);
            pane.SetSegmentEnd(segEnd + byteDelta);
            pane.ShiftLineNumbers(lineDelta);
            if (zvTextCtrl* ctrl = pane.GetCtrl())
                ctrl->ShiftLineNumbers(lineDelta);
        } else if (segStart <= range.start && range.end <= segEnd) {
            // Holds the whole edit: patch the loaded text in memory.
            const int64_t from = pane.OffsetToCharIndex(range.start);
            const int64_t to = pane.OffsetToCharIndex(range.end);
            pane.UpdateCaretStatus();
            zvTextCtrl* ctrl = pane.GetCtrl();
            if (ctrl)
                ctrl->InsertText(text, length, from, to, false, false);
            pane.ClearModified();
            pane.SetSegmentEnd(segEnd + byteDelta);
            pane.MoveMarks(range.start, byteDelta);
            if (lineDelta != 0 && !SharesBookmarks(pane, range.view))
                pane.ShiftBookmarks(pane.GetLineFromOffset(range.start), lineDelta);
            if (ctrl)
                ctrl->RefreshAll();
        } else if (segEnd <= range.start) {
            // Wholly before the edit.
        } else {
            // Partly overlapped: show the old start again, read afresh.
            pane.view->ScrollToPosition(segStart, 3, 0);
        }
    }

    for (zvMain* frame : frames) {
        if (lineDelta != 0)
            frame->RequestCodeFolding(this, true);
        else
            frame->NoteFoldingChange(range.view);
    }
    if (editingFrame)
        editingFrame->NotePreviewChange(range.view);
}

void zvDocument::ShowNotification(const wxString& message, const wxString& details, int id, int value1,
                                  int value2)
{
    for (zvView* view : GetViews()) {
        zvMDIChildFrame* frame = view->GetChildFrame();
        if (frame && !frame->HasNotificationBar())
            frame->ShowNotificationBar(message, details, value1, value2, id, view);
    }
}

void zvDocument::ShowNotificationWithChoice(const wxString& message, const wxString& details, int id,
                                            int value1, int value2, const wxString& choice, int value3,
                                            int value4)
{
    for (zvView* view : GetViews()) {
        zvMDIChildFrame* frame = view->GetChildFrame();
        if (frame && !frame->HasNotificationBar())
            frame->ShowNotificationBarEx(message, details, choice, value1, value2, id, view, value3, value4);
    }
}

void zvDocument::HideNotifications()
{
    for (zvView* view : GetViews()) {
        if (zvMDIChildFrame* frame = view->GetChildFrame())
            frame->HideNotificationBar();
    }
}

// ---- titles and names -------------------------------------------------------

wxString zvDocument::GetDisplayTitle() const
{
    const wxString title = GetTitle();
    if (title.empty())
        return title;
    if (m_remote && m_remoteHub) {
        wxString name;
        wxString remoteTitle;
        m_remoteHub->GetRemoteTitle(m_remoteAccount, m_remotePath, name, remoteTitle);
        // An account the hub no longer knows builds nothing; the tab then
        // shows the local title rather than none.
        if (!remoteTitle.empty())
            return remoteTitle;
    }
    // "|" separates an account from a remote path; it counts only after the
    // last "/".
    const size_t slash = title.find_last_of('/');
    const size_t bar = title.find_last_of('|');
    size_t cut = slash;
    if (bar != wxString::npos && (slash == wxString::npos || bar > slash))
        cut = bar;
    return cut == wxString::npos ? title : title.Mid(cut + 1);
}

void zvDocument::UpdateViewTitles()
{
    const wxString title = GetDisplayTitle();
    for (zvView* view : GetViews())
        view->UpdateTitle(title);
}

wxString zvDocument::GetFileTypeName() const
{
    const wxString ext = wxFileName(GetFilename()).GetExt();
    return ext.empty() ? wxString("Default") : ext;
}

// ---- tag lookups ------------------------------------------------------------

bool zvDocument::FindTagByStart(int64_t& line, int32_t column, zvTagRecord* record) const
{
    const std::vector<FoldRange>& ranges = m_foldInfo.ranges;
    auto byStart = [](const FoldRange& r, int64_t l) { return r.firstLine < l; };
    auto it = std::lower_bound(ranges.begin(), ranges.end(), line, byStart);
    if (it == ranges.end() || it->firstLine != line) {
        if (it == ranges.begin())
            return false;
        line = std::prev(it)->firstLine;
        it = std::lower_bound(ranges.begin(), it, line, byStart);
    }
    auto last = it;
    while (last != ranges.end() && last->firstLine == line)
        ++last;
    return BestByColumn(it, last, column, StartSide(), record, ranges.data());
}

bool zvDocument::FindTagByEnd(int64_t& line, int32_t column, zvTagRecord* record) const
{
    const std::vector<const FoldRange*>& byEnd = m_foldInfo.byLastLine;
    auto first = std::lower_bound(byEnd.begin(), byEnd.end(), line,
                                  [](const FoldRange* r, int64_t l) { return r->lastLine < l; });
    auto last = std::upper_bound(first, byEnd.end(), line,
                                 [](int64_t l, const FoldRange* r) { return l < r->lastLine; });
    return BestByColumn(first, last, column, EndSide(), record, m_foldInfo.ranges.data());
}

void zvDocument::SetFoldData(FoldInfo&& info)
{
    m_foldInfo.tagLanguage = info.tagLanguage;
    m_foldInfo.foldByIndent = info.foldByIndent;
    // Moved vectors keep their buffers: the end order stays valid.
    m_foldInfo.ranges = std::move(info.ranges);
    m_foldInfo.byLastLine = std::move(info.byLastLine);
    for (const zvViewPane& pane : GetPaneList())
        pane.RefreshFolding();
}
