// Pane set-up, display settings and word wrap: a pane's control is created
// and handed the display settings, word wrap is switched with its interplay
// with column and hex mode, the second pane of a split starts from the first
// or from a remembered pane state; and the view's small framework overrides.
#include "zvView.h"

#include <wx/event.h>
#include <wx/filename.h>

#include <algorithm>
#include <limits>

#include "Generated/zvConfig.h"
#include "Generated/zvFileTypeSettings.h"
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
    // The control reads the document's fold ranges where they are kept.
    zvDocument* foldDoc = GetZvDocument();
    if (!ctrl->Create(this, foldDoc ? &foldDoc->GetFoldInfo() : nullptr, parent, wxID_ANY, wxDefaultPosition, size,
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
    ctrl->SetShowFolding(!hex && doc && IsFoldingEnabled(pane));
    if (doc)
        ApplyFileTypeForFileForPane(pane, doc->GetFilename());
    ctrl->RefreshAll();
    if (reload)
        ScrollToPositionForPane(pane, GetFirstVisibleOffsetForPane(pane), 0, 1);
}

// ---- per-file-type display settings -------------------------------------------------------

namespace {

// Bounds of a record's numbers: a value below its bound is no setting and
// the fresh record's default stands; one above is clamped.
constexpr int kMinPointSize = 1;
constexpr int kMaxPointSize = 512;
constexpr int kDefaultPointSize = 12;
constexpr int64_t kMaxIndentSpaces = 1000;
constexpr int64_t kDefaultIndentSpaces = 2;
// The layout's own line limit: no wrap column can be wider.
constexpr int64_t kMaxWrapColumn = 20000;
constexpr int64_t kDefaultWrapColumn = 80;

int64_t Bounded(int64_t value, int64_t low, int64_t high, int64_t fallback)
{
    return value < low ? fallback : std::min(value, high);
}

bool IsAsciiSpace(wxUniChar ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\v' || ch == '\f';
}

int DigitValue(wxUniChar ch)
{
    if (ch >= '0' && ch <= '9')
        return int(ch.GetValue() - '0');
    if (ch >= 'a' && ch <= 'f')
        return int(ch.GetValue() - 'a') + 10;
    if (ch >= 'A' && ch <= 'F')
        return int(ch.GetValue() - 'A') + 10;
    return 99;
}

// The leading integer of [from, to) in C notation (decimal, 0x hex,
// leading-0 octal), saturated at a bound far above any tab stop; false
// when the item starts with no number.
bool ParseCInteger(const wxString& text, size_t from, size_t to, int64_t& value)
{
    const int64_t kSaturate = int64_t(1) << 40;
    size_t i = from;
    while (i < to && IsAsciiSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < to && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < to && text[i] == '0') {
        if (i + 2 < to && (text[i + 1] == 'x' || text[i + 1] == 'X') && DigitValue(text[i + 2]) < 16) {
            base = 16;
            i += 2;
        } else {
            base = 8;
        }
    }
    const size_t digitsStart = i;
    int64_t result = 0;
    while (i < to) {
        const int digit = DigitValue(text[i]);
        if (digit >= base)
            break;
        result = std::min(kSaturate, result * base + digit);
        ++i;
    }
    if (i == digitsStart)
        return false;
    value = negative ? -result : result;
    return true;
}

} // namespace

std::vector<int64_t> zvView::ParseTabStops(const wxString& text)
{
    std::vector<int64_t> stops;
    stops.reserve(kMaxTabStops);
    const size_t n = text.length();
    size_t start = 0;
    while (start <= n && int64_t(stops.size()) < kMaxTabStops) {
        size_t end = text.find(',', start);
        if (end == wxString::npos)
            end = n;
        int64_t value = 0;
        // Items that are no number or not positive would make no tab stop;
        // a huge one would expand a tab into millions of blanks.
        if (ParseCInteger(text, start, end, value) && value > 0)
            stops.push_back(std::min(value, kMaxTabStop));
        start = end + 1;
    }
    if (stops.empty())
        stops.push_back(8);
    return stops;
}

zvView::FileTypeDisplay zvView::ReadFileTypeDisplay(const FileTypeSettings& record)
{
    FileTypeDisplay d;
    d.tabStops = ParseTabStops(record.tabStops);
    d.useSpaces = record.useSpaces;
    d.indentSpaces = Bounded(record.indentSpaces, 1, kMaxIndentSpaces, kDefaultIndentSpaces);
    d.indentWidth = d.useSpaces ? d.indentSpaces : d.tabStops.front();
    d.pointSize = int(Bounded(record.fontSize, kMinPointSize, kMaxPointSize, kDefaultPointSize));
    // Families and weights the toolkit knows; its older weight codes
    // (normal, light, bold) stand for their numeric weights.
    const uint32_t family = record.fontFamily;
    d.family = family >= uint32_t(wxFONTFAMILY_DEFAULT) && family <= uint32_t(wxFONTFAMILY_TELETYPE)
                   ? int(family)
                   : int(wxFONTFAMILY_DEFAULT);
    const uint32_t weight = record.fontWeight;
    if (weight == 90)
        d.weight = wxFONTWEIGHT_NORMAL;
    else if (weight == 91)
        d.weight = wxFONTWEIGHT_LIGHT;
    else if (weight == 92)
        d.weight = wxFONTWEIGHT_BOLD;
    else if (weight >= 1 && weight <= 1000)
        d.weight = int(weight);
    else
        d.weight = wxFONTWEIGHT_NORMAL;
    d.face = record.fontFace;
    d.hexFont = record.hexFont;
    d.columnFont = record.columnFont;
    d.wordWrap = record.wordWrapOn;
    d.wrapMode = record.wrapMethod != 0 ? 1 : 0;
    d.wrapColumnSetting = Bounded(record.wrapColumn, 1, kMaxWrapColumn, kDefaultWrapColumn);
    return d;
}

namespace {

// A stored font description as a font, or null when there is none, the
// toolkit cannot read it or its size is unusable.
wxFont FontFromDescription(const wxString& description)
{
    if (description.empty())
        return wxNullFont;
    wxFont font;
    if (!font.SetNativeFontInfo(description) || !font.IsOk())
        return wxNullFont;
    const double size = font.GetFractionalPointSize();
    if (!(size >= kMinPointSize && size <= kMaxPointSize))
        return wxNullFont;
    return font;
}

} // namespace

void zvView::ApplyFileTypeSettingsForPane(int pane, size_t index)
{
    pane &= 1;
    zvConfig* config = zvConfig::Get();
    if (!config)
        return;
    const FileTypeSettingsList list = FileTypeSettingsList::LoadFromStored(config->GetFileTypeLines());
    FileTypeSettings record;
    if (!list.GetAt(record, index))
        return;
    const FileTypeDisplay d = ReadFileTypeDisplay(record);
    viewData& data = m_panes[pane];

    m_tabStops = d.tabStops;
    m_useSpaces = d.useSpaces ? 1 : 0;
    m_indentSpaces = d.indentSpaces;
    m_indentWidth = d.indentWidth;

    wxFontInfo info(d.pointSize);
    info.Family(static_cast<wxFontFamily>(d.family)).Style(wxFONTSTYLE_NORMAL).Weight(d.weight);
    if (!d.face.empty())
        info.FaceName(d.face);
    const wxFont textFont(info);
    if (textFont.IsOk())
        m_textFont = textFont;
    const wxFont hexFont = FontFromDescription(d.hexFont);
    if (hexFont.IsOk())
        m_hexFont = hexFont;
    else if (m_textFont.IsOk())
        m_hexFont = m_textFont;
    const wxFont columnFont = FontFromDescription(d.columnFont);
    if (columnFont.IsOk())
        m_columnFont = columnFont;
    else if (m_textFont.IsOk())
        m_columnFont = m_textFont;

    const wxFont& paneFont = data.hexMode ? m_hexFont : data.columnMode ? m_columnFont : m_textFont;
    if (paneFont.IsOk())
        SetFontForPane(pane, paneFont);

    // The record switches word wrap on, never off.
    if (d.wordWrap)
        data.wordWrap = 1;
    m_wrapColumnSetting = d.wrapColumnSetting;
    m_wrapMode = d.wrapMode;
    m_wrapColumn = d.wrapMode != 0 ? d.wrapColumnSetting : -1;
    ApplyWordWrapToCtrlForPane(pane, data.wordWrap != 0);
    SetTabStopsForPane(pane, m_tabStops);
}

void zvView::ApplyFileTypeForFileForPane(int pane, const wxString& fileName)
{
    zvConfig* config = zvConfig::Get();
    if (!config)
        return;
    wxString extension = wxFileName(fileName).GetExt();
    if (extension.empty())
        extension = wxS("Default");
    const FileTypeSettingsList list = FileTypeSettingsList::LoadFromStored(config->GetFileTypeLines());
    const int index = list.FindByExtension(extension);
    if (index >= 0)
        ApplyFileTypeSettingsForPane(pane, size_t(index));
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
