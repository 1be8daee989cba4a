// Services of the control's other units that the editing units call, each
// in one place: the least behaviour until the owning unit provides it.
#include <algorithm>

#include "zvTextCtrl.h"

void zvTextCtrl::LinkCaretMoved() {}

void zvTextCtrl::LinkUpdateHover() {}

void zvTextCtrl::LinkUpdateCaretShape() {}

void zvTextCtrl::LinkScrollLines(int64_t count)
{
    SetTopLine(std::max<int64_t>(0, m_renderer.m_topLine + count), true);
}

void zvTextCtrl::LinkUpdateHorizontalScrollbar() {}

void zvTextCtrl::LinkEndMouseSelection()
{
    if (HasCapture())
        ReleaseMouse();
    m_scrollTimer.Stop();
    m_scrollTicks = 0;
    m_dragTextPending = false;
    m_wordDrag = false;
    m_lineDrag = false;
}

void zvTextCtrl::LinkClearFoundRanges()
{
    m_foundRanges.clear();
    m_hasHighlightPattern = false;
    m_highlightPattern.reset();
    ResetStyleRuns();
    RefreshAll();
}

void zvTextCtrl::LinkPlaceQuickFindPanel() {}

void zvTextCtrl::LinkApplyThemeColours()
{
    m_backgroundColour = wxColour(255, 255, 255);
    m_textColour = wxColour(0, 0, 0);
}

void zvTextCtrl::LinkUpdateColumnLayout() {}

void zvTextCtrl::LinkShowCaret()
{
    m_caretOn = 1;
}

wxRect zvTextCtrl::LinkRulerRect()
{
    return wxRect(0, 0, std::max(1, m_clientWidth), std::max(1, m_renderer.m_rulerHeight));
}

wxRect zvTextCtrl::LinkTextArea(zvTextRenderer& renderer)
{
    const int top = renderer.m_showRuler ? renderer.m_rulerHeight : 0;
    const int left = static_cast<int>(renderer.m_gutterWidth) + 2;
    return wxRect(left, top, std::max(1, m_clientWidth - 1 - left), std::max(1, m_clientHeight - top));
}

void zvTextCtrl::LinkLayoutOverlays(zvTextRenderer& /*renderer*/) {}
