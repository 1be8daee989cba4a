// Services of the control's other units that the editing units call, each
// in one place, under the names the editing code uses.
#include <wx/utils.h>

#include <algorithm>

#include "zvTextCtrl.h"

void zvTextCtrl::LinkCaretMoved()
{
    NotifyCaretMoved();
}

void zvTextCtrl::LinkUpdateHover()
{
    if (GetHandle())
        UpdateMouseCursor(ScreenToClient(wxGetMousePosition()));
}

void zvTextCtrl::LinkUpdateCaretShape()
{
    RecomputeCaretShape();
}

void zvTextCtrl::LinkScrollLines(int64_t count)
{
    ScrollVertically(ScrollKind_Count, count);
}

void zvTextCtrl::LinkUpdateHorizontalScrollbar()
{
    UpdateHorizontalExtent();
}

void zvTextCtrl::LinkEndMouseSelection()
{
    EndMouseDrag();
    m_scrollTicks = 0;
    m_dragTextPending = false;
    m_wordDrag = false;
    m_lineDrag = false;
}

void zvTextCtrl::LinkClearFoundRanges()
{
    ClearHighlightAll();
    m_foundRanges.clear();
    ResetStyleRuns();
    RefreshAll();
}

void zvTextCtrl::LinkPlaceQuickFindPanel()
{
    PlaceQuickFind();
}

void zvTextCtrl::LinkApplyThemeColours()
{
    // the stock colours; a theme's editor colours come with the themes
    m_backgroundColour = wxColour(255, 255, 255);
    m_textColour = wxColour(0, 0, 0);
}

void zvTextCtrl::LinkUpdateColumnLayout()
{
    UpdateGutters();
}

void zvTextCtrl::LinkShowCaret()
{
    ShowCaretNow();
}

wxRect zvTextCtrl::LinkRulerRect()
{
    return m_renderer.RulerRect();
}

wxRect zvTextCtrl::LinkTextArea(zvTextRenderer& renderer)
{
    return renderer.TextRect();
}

void zvTextCtrl::LinkLayoutOverlays(zvTextRenderer& renderer)
{
    renderer.LayoutStrips();
}
