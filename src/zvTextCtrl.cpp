// The editing control object: construction, destruction, creation and the
// small operations of the control itself.
#include "zvTextCtrl.h"

#include <wx/listbox.h>
#include <wx/settings.h>

#include <chrono>

#include "common/Log.h"
#include "common/SystemLookup.h"
#include "main.h"
#include "zvView.h"

wxDEFINE_EVENT(LAYOUT_DONE_EVENT, wxCommandEvent);

wxMutex& textCtrlMutex()
{
    // Recursive: the control's operations call one another under it.
    static wxMutex mutex(wxMUTEX_RECURSIVE);
    return mutex;
}

// ---- themed base --------------------------------------------------------------------------

bool zvCtrl::Create(zvView* view, FoldInfo* foldInfo, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                    const wxSize& size, long style)
{
    if (!wxControl::Create(parent, id, pos, size, style, wxDefaultValidator, "zvTextCtrl"))
        return false;
    m_view = view;
    m_foldInfo = foldInfo;
    m_mainFrame = view ? view->GetMainFrame() : nullptr;
    return true;
}

// ---- the control ----------------------------------------------------------------------------

zvTextCtrl::zvTextCtrl()
    : m_lines(20),
      m_text(1024, 0),
      m_renderer(this, false),
      m_mapRenderer(this, true),
      m_scrollTimer(this, 3332),
      m_blinkTimer(this, 3331),
      m_id(qrl_util::GenerateUuid())
{
    m_highlightStamp = std::chrono::steady_clock::now().time_since_epoch().count();
}

zvTextCtrl::~zvTextCtrl()
{
    // The folding worker must let go of this control's text before it goes.
    if (zvMain* frame = GetMainFrame())
        frame->ForgetFoldingControl(this);
    // The strips and the completion list go before the renderers they point at.
    DestroyChildren();
    m_scrollTimer.Stop();
    m_blinkTimer.Stop();
}

int32_t zvTextCtrl::GetLineState(int64_t line, LineState& state)
{
    wxMutexLocker lock(textCtrlMutex());
    if (line < 0)
        line = m_carets.empty() ? 0 : m_carets.front().line;
    if (m_lineCount <= 0 || m_lines.empty())
        return -1;
    const int64_t last = std::min<int64_t>(m_lineCount, static_cast<int64_t>(m_lines.size())) - 1;
    if (line > last)
        line = last;
    state = m_lines[static_cast<size_t>(line)].state;
    return state.language;
}

void zvTextCtrl::ResetStyleRuns()
{
    wxMutexLocker lock(textCtrlMutex());
    for (VisualLine& line : m_lines) {
        line.textRuns.reset();
        line.mapRuns.reset();
    }
}

bool zvTextCtrl::CommitCheck()
{
    if (m_placeholders.mode == 2 && m_view)
        return m_view->CommitControlEdit();
    return false;
}

bool zvTextCtrl::IsActive() const
{
    return m_hasFocus || m_contextMenuOpen || (m_completionList && m_completionList->IsShown());
}

bool zvTextCtrl::IsCaretLineVisible() const
{
    if (m_carets.empty())
        return false;
    const int64_t line = m_carets.front().line;
    return line >= m_renderer.m_topLine && line <= m_renderer.m_bottomLine;
}

void zvTextCtrl::SetScanContext(const wchar_t* text, const wchar_t* second, int64_t value, int64_t limit)
{
    m_scanText = text;
    m_scanSecond = second;
    m_scanValue = value;
    // A unit-wide maximum: the scan never reads past 32-bit indices.
    m_scanLimit = std::min<int64_t>(limit, std::numeric_limits<int32_t>::max());
}

bool zvTextCtrl::Create(zvView* view, FoldInfo* foldInfo, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                        const wxSize& size, long style)
{
    // Both scroll bars always: GTK asserts when a window made without them
    // is given a scroll bar, and the layout sets or hides them as it needs.
    const bool created = zvCtrl::Create(view, foldInfo, parent, id, pos, size, style | wxHSCROLL | wxVSCROLL);
    if (created) {
        m_created = true;
        Init();
        InstallInputMethod();
    }
    return created;
}

namespace {
// The theme library comes with its own work; until then there is no current theme.
bool HasCurrentTheme() { return false; }
}  // namespace

bool zvTextCtrl::SetFont(const wxFont& font)
{
    if (!font.IsOk() || !m_created)
        return false;
    m_renderer.SetFont(font);
    m_mapRenderer.SetFont(font);
    ResetStyleRuns();
    RecalcLayout();
    ApplyCaretShape();
    if (m_hasFocus)
        PlaceAllCarets(false, true, false);
    return true;
}

void zvTextCtrl::ApplyTheme()
{
    zvCtrl::ApplyTheme();
    // Only a current theme changes the control; none exists until the theme
    // library is loaded, and then its selection colours come from it.
    if (!m_created || !HasCurrentTheme())
        return;
    ResetStyleRuns();
    if (m_view)
        m_view->ApplyDisplaySettingsToPanes();
    RefreshAll();
}
