// Pane set-up, display settings and word wrap: a pane's control is created
// and handed the display settings, word wrap is switched with its interplay
// with column and hex mode, the second pane of a split starts from the first
// or from a remembered pane state; and the view's small framework overrides.
#include "zvView.h"

#include <wx/event.h>

#include <algorithm>

#include "Generated/zvConfig.h"
#include "common/Log.h"
#include "zvDoc.h"
#include "zvTextCtrl.h"

namespace {

bool ReadBool(const char* key, const char* def)
{
    const wxString value = zvConfig::Get()->ReadValue("Settings", key, def, false);
    return value.IsSameAs("true", false) || value == "1";
}

// Holds a control's repainting; the release repaints unless an outer hold
// is still in force.
class PaneRepaintHold {
public:
    explicit PaneRepaintHold(zvTextCtrl* ctrl) : m_ctrl(ctrl)
    {
        if (m_ctrl) {
            m_wasHeld = m_ctrl->m_updateHold != 0;
            m_ctrl->m_updateHold = 1;
        }
    }
    ~PaneRepaintHold() { Release(); }
    bool Release()
    {
        zvTextCtrl* ctrl = m_ctrl;
        m_ctrl = nullptr;
        if (ctrl && !m_wasHeld)
            return ctrl->EndUpdate();
        return false;
    }
    PaneRepaintHold(const PaneRepaintHold&) = delete;
    PaneRepaintHold& operator=(const PaneRepaintHold&) = delete;

private:
    zvTextCtrl* m_ctrl;
    bool m_wasHeld = false;
};

}  // namespace

// ---- creating a pane ----------------------------------------------------------------------

zvTextCtrl* zvView::CreatePaneControl(wxWindow* parent, const wxString& name, const wxSize& size, int splitKind)
{
    if (IsSplit() || !parent)
        return nullptr;
    const int pane = m_panes[0].textCtrl ? 1 : 0;
    zvTextCtrl* ctrl = new zvTextCtrl();
    if (!ctrl->Create(this, nullptr, parent, wxID_ANY, wxDefaultPosition, size,
                      wxVSCROLL | wxHSCROLL | wxBORDER_NONE | wxWANTS_CHARS)) {
        delete ctrl;
        return nullptr;
    }
    if (!name.empty())
        ctrl->SetName(name);
    m_panes[pane].textCtrl = ctrl;
    m_splitMode = splitKind;
    m_activePane = splitKind != 0 && pane == 1 ? 1 : 0;

    BindPaneEvents(pane);

    SetUpNewPane(pane);
    ctrl->SetSize(size);
    ctrl->Refresh(false);
    return ctrl;
}

void zvView::SetUpNewPane(int pane)
{
    pane &= 1;
    viewData& data = m_panes[pane];
    zvTextCtrl* ctrl = data.textCtrl;
    zvDocument* doc = GetZvDocument();
    if (!ctrl)
        return;
    if (ctrl->m_textLoaded) {
        ScrollToPositionForPane(pane, data.caretPos, 4, 1);
        return;
    }
    ApplyDisplaySettingsToPanes(false);
    const bool docHex = doc && doc->IsBinary();
    if ((data.hexMode != 0) != docHex)
        SetPaneHexMode(pane, pane == 0 ? docHex : false);
    ScrollToPositionForPane(pane, data.segmentStart, 3, 1);
}

// ---- display settings ---------------------------------------------------------------------

void zvView::ApplyDisplaySettingsToPanes(bool reload)
{
    const bool lineNumbers = ReadBool("DisplayLineNumbers", "true");
    const bool changeBar = ReadBool("ShowLCI", "true");
    for (int pane : GetPaneIndices()) {
        zvTextCtrl* ctrl = m_panes[pane].textCtrl;
        if (!ctrl)
            continue;
        ctrl->SetGutterOptions(lineNumbers || changeBar, lineNumbers, changeBar);
        ApplyDisplaySettingsForPane(pane, reload);
    }
}

void zvView::ApplyDisplaySettingsForPane(int pane, bool reload)
{
    pane &= 1;
    viewData& data = m_panes[pane];
    zvTextCtrl* ctrl = data.textCtrl;
    zvDocument* doc = GetZvDocument();
    if (!ctrl)
        return;
    PaneRepaintHold hold(ctrl);
    if (doc) {
        ctrl->SetTerminatorKind(doc->GetLineTerminator());
        ctrl->m_encoding = doc->GetEncoding();
    }
    const bool hex = data.hexMode != 0;
    ctrl->SetInsertMode(ReadBool("InsertMode", "true"));
    // White space marks mean nothing over a hex dump.
    ctrl->SetWhitespaceDisplay(!hex && ReadBool("ShowSpacesTabs", "false"), !hex && ReadBool("ShowLineEndings", "false"),
                               !hex && ReadBool("ShowPageBreaks", "false"));
    ctrl->ShowLineNumbers(ReadBool("DisplayLineNumbers", "true"));
    const bool fixedMarkers = ReadBool("NoScrollColumnMarkers", "false");
    ctrl->ShowRuler(ReadBool("DisplayRuler", "false"), fixedMarkers);
    ctrl->m_fixedMarkerStrip = fixedMarkers;
    const bool markers = ReadBool("ShowColumnMarkers", "false");
    ctrl->ShowColumnMarkers(markers);
    if (!markers)
        ctrl->m_fixedMarkerStrip = false;
    ctrl->SetShowFolding(!hex && doc && doc->HasValidLanguage());
    ctrl->RefreshAll();
    if (reload)
        ScrollToPositionForPane(pane, GetFirstVisibleOffsetForPane(pane), 0, 1);
}

// ---- word wrap ----------------------------------------------------------------------------

void zvView::SetWordWrapForPane(int pane, bool on)
{
    pane &= 1;
    viewData& data = m_panes[pane];
    zvTextCtrl* ctrl = data.textCtrl;
    const bool old = data.wordWrap != 0;
    if (!data.hexMode) {
        // Column mode refuses word wrap: it is left first.
        if (on && data.columnMode)
            SetColumnMode(pane, false);
        if (ctrl) {
            ctrl->SetWordWrap(on, m_wrapMode, m_wrapColumn);
            if (ctrl->m_wordWrap == on)
                data.wordWrap = on ? 1 : 0;
        } else {
            data.wordWrap = on ? 1 : 0;
        }
        UpdateVerticalScrollbarForPane(pane);
    } else if (!on) {
        if (ctrl) {
            ctrl->SetWordWrap(false, m_wrapMode, m_wrapColumn);
            if (!ctrl->m_wordWrap)
                data.wordWrap = 0;
        } else {
            data.wordWrap = 0;
        }
        UpdateVerticalScrollbarForPane(pane);
    }
    if (on != old && ctrl)
        ScrollToPositionForPane(pane, data.caretPos, 3, 1);
}

// ---- the second pane ----------------------------------------------------------------------

bool zvView::RestorePaneState(const PaneState& state, const std::vector<Bookmark>& bookmarks)
{
    zvTextCtrl* ctrl = m_panes[1].textCtrl;
    if (!ctrl)
        return false;
    PaneRepaintHold hold(ctrl);
    const zvConfig* config = zvConfig::Get();
    if (config->m_SaveBookmarks && config->m_IndepentdentBookmarks)
        SetBookmarksForPane(1, bookmarks);
    ApplyHiddenLines();
    SetWordWrapForPane(1, state.wordWrap);
    SetColumnMode(1, state.columnMode);
    SetPaneHexMode(1, state.hexMode);
    if (state.viewKind == 2)
        ToggleLivePreview(1);
    if (state.hexMode) {
        SetSelectionForPane(1, state.hexOffset, state.hexOffset, true, true);
        ScrollToPositionForPane(1, state.hexOffset, 4);
    } else {
        GotoLineForPane(1, std::max<int64_t>(0, state.line - 1), std::max<int64_t>(0, state.column - 1), false,
                        false, true);
    }
    return hold.Release();
}

int64_t zvView::InitSecondPane()
{
    if (!m_splitMode || !m_panes[1].textCtrl)
        return 0;
    // The first pane's top line; the split position's own line would need
    // the control to report it, which it does not.
    const int64_t start = GetFirstVisibleOffsetForPane(0);
    viewData& second = m_panes[1];
    second.anchor = second.selectionStart = second.selectionEnd = second.caretPos = start;
    ScrollToPositionForPane(1, start, 0, 1);
    UpdateVerticalScrollbarForPane(1);
    const viewData& first = m_panes[0];
    SetWordWrapForPane(1, first.wordWrap != 0);
    SetColumnMode(1, first.columnMode != 0);
    SetPaneHexMode(1, first.hexMode != 0);
    // The state value of the first pane's control.
    return m_panes[0].textCtrl ? 1 : 0;
}

// ---- carets rebuilt from offsets ----------------------------------------------------------

bool zvView::SetSelectionInLoadedText(int64_t from, int64_t to, bool force)
{
    viewData& data = GetActivePaneData();
    zvTextCtrl* ctrl = data.textCtrl;
    if (!ctrl)
        return false;
    if (from == -1 || to == -1)
        return ctrl->AddCaret();
    const bool inText = IsOffsetInLoadedText(from) && IsOffsetInLoadedText(to);
    bool added = false;
    if (inText) {
        added = ctrl->AddCaret();
        if (added)
            data.activeCaret = int32_t(ctrl->CaretCount() - 1);
    }
    if (!added && !force)
        return false;
    data.anchor = data.selectionStart = from;
    data.caretPos = data.selectionEnd = to;
    if (inText) {
        const int64_t a = OffsetToCharIndex(from);
        const int64_t b = OffsetToCharIndex(to);
        if (a >= 0 && b >= 0)
            ctrl->SetCaretSelection(a, b, data.activeCaret, true, true, data.columnMode != 0 && !force);
    }
    UpdateCaretStatus();
    return added;
}

// ---- framework overrides ------------------------------------------------------------------

bool zvView::TryBefore(wxEvent& event)
{
    // The document sees each event first.
    if (wxDocument* doc = GetDocument()) {
        if (doc->ProcessEventLocally(event))
            return true;
    }
    // (not wxView's own, which would offer it to the document again)
    return wxEvtHandler::TryBefore(event);
}
