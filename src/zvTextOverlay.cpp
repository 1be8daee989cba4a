// The strip windows over a control: the column ruler, the gutters of the
// text and of the document map, and the map body. They paint their strip,
// turn mouse input in it into control actions and hand keys on as if they
// had been typed into the text.
#include "zvTextCtrl.h"

#include <wx/dcclient.h>

#include <algorithm>

#include "Generated/zvConfig.h"
#include "zvView.h"

wxBEGIN_EVENT_TABLE(zvTextCtrlOverlay, wxWindow)
    EVT_PAINT(zvTextCtrlOverlay::OnPaint)
    EVT_LEFT_DCLICK(zvTextCtrlOverlay::OnLeftDClick)
    EVT_LEFT_DOWN(zvTextCtrlOverlay::OnLeftDown)
    EVT_LEFT_UP(zvTextCtrlOverlay::OnLeftUp)
    EVT_RIGHT_DOWN(zvTextCtrlOverlay::OnRightDown)
    EVT_RIGHT_UP(zvTextCtrlOverlay::OnRightUp)
    EVT_MOTION(zvTextCtrlOverlay::OnMotion)
    EVT_KEY_DOWN(zvTextCtrlOverlay::OnKeyDown)
    EVT_KEY_UP(zvTextCtrlOverlay::OnKeyUp)
    EVT_CHAR(zvTextCtrlOverlay::OnChar)
    EVT_KILL_FOCUS(zvTextCtrlOverlay::OnKillFocus)
    EVT_MOUSE_CAPTURE_LOST(zvTextCtrlOverlay::OnMouseCaptureLost)
wxEND_EVENT_TABLE()

zvTextCtrlOverlay::zvTextCtrlOverlay(zvTextRenderer* renderer, int kind, const wxRect& rect)
    : m_ownerRenderer(renderer), m_kind(kind)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    wxWindow* parent = renderer ? static_cast<wxWindow*>(renderer->m_ctrl) : nullptr;
    Create(parent, wxID_ANY, rect.GetPosition(), wxSize(std::max(1, rect.width), std::max(1, rect.height)),
           wxBORDER_NONE | wxWANTS_CHARS, "panel");
    Show();
}

zvTextCtrlOverlay::~zvTextCtrlOverlay()
{
    // The strips die with the control, after its renderers: nothing of the
    // renderer is touched here.
    if (HasCapture())
        ReleaseMouse();
}

// ---- painting -----------------------------------------------------------------------------

void zvTextCtrlOverlay::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    PaintStrip(dc, GetUpdateRegion());
}

void zvTextCtrlOverlay::PaintStrip(wxDC& dc, const wxRegion& update)
{
    zvTextCtrl* ctrl = GetCtrl();
    if (!ctrl)
        return;
    switch (m_kind) {
    case Ruler:
        ctrl->PaintRuler(dc, this);
        break;
    case Gutter:
        ctrl->PaintGutter(dc, this);
        if (m_ownerRenderer->m_isMap)
            ctrl->DrawMapViewport(dc, this, true);
        break;
    case MapBody:
        if (ctrl->m_mapShown) {
            m_ownerRenderer->Paint(dc, m_ownerRenderer->TextRect(), update);
            ctrl->DrawMapViewport(dc, this, false);
        }
        break;
    default:
        break;
    }
}

// ---- mouse ----------------------------------------------------------------------------------

bool zvTextCtrlOverlay::PlaceholderBlocks()
{
    zvTextCtrl* ctrl = GetCtrl();
    if (!ctrl)
        return true;
    if (ctrl->m_placeholders.mode == 2)
        ctrl->CommitCheck();
    return ctrl->m_placeholders.mode == 1;
}

void zvTextCtrlOverlay::EndMouseGesture()
{
    m_hasDragPos = false;
    m_dragPos = DocMapClickPos();
    m_buttonDown = false;
    if (HasCapture())
        ReleaseMouse();
}

void zvTextCtrlOverlay::OnLeftDClick(wxMouseEvent& event)
{
    if (PlaceholderBlocks())
        return;
    if (m_kind == Gutter)
        OnGutterLeftDown(event);
}

void zvTextCtrlOverlay::OnLeftDown(wxMouseEvent& event)
{
    zvTextCtrl* ctrl = GetCtrl();
    if (!ctrl)
        return;
    ctrl->SetFocus();
    m_buttonDown = true;
    if (m_kind == Gutter)
        OnGutterLeftDown(event);
    else if (m_kind == MapBody)
        OnMapLeftDown(event);
}

void zvTextCtrlOverlay::OnLeftUp(wxMouseEvent&)
{
    if (GetCtrl())
        EndMouseGesture();
}

void zvTextCtrlOverlay::OnRightDown(wxMouseEvent& event)
{
    if (PlaceholderBlocks())
        return;
    if (m_kind == Gutter)
        OnGutterRightDown(event);
}

void zvTextCtrlOverlay::OnRightUp(wxMouseEvent& event)
{
    if (PlaceholderBlocks())
        return;
    EndMouseGesture();
    if (m_kind == Gutter)
        OnGutterRightUp(event);
    else if (m_kind == MapBody)
        OnMapRightUp(event);
}

void zvTextCtrlOverlay::OnMotion(wxMouseEvent& event)
{
    if (m_kind == Gutter)
        UpdateGutterCursor(event);
    else if (m_kind == MapBody)
        OnMapDrag(event);
}

void zvTextCtrlOverlay::OnKillFocus(wxFocusEvent& event)
{
    EndMouseGesture();
    event.Skip();
}

void zvTextCtrlOverlay::OnMouseCaptureLost(wxMouseCaptureLostEvent&)
{
    // The capture is already gone: only the gesture state is cleared.
    m_hasDragPos = false;
    m_dragPos = DocMapClickPos();
    m_buttonDown = false;
}

bool zvTextCtrlOverlay::IsInFoldColumn(const wxPoint& point) const
{
    const zvTextCtrl* ctrl = m_ownerRenderer ? m_ownerRenderer->m_ctrl : nullptr;
    if (!ctrl || m_kind != Gutter || m_ownerRenderer->m_isMap || ctrl->m_hexMode || !m_ownerRenderer->m_showFolding)
        return false;
    const int64_t gutter = m_ownerRenderer->m_gutterWidth;
    return gutter - m_ownerRenderer->FoldColumnWidth() < point.x && point.x < gutter + 2;
}

void zvTextCtrlOverlay::UpdateGutterCursor(wxMouseEvent& event)
{
    const zvTextCtrl* ctrl = GetCtrl();
    if (!ctrl || m_kind != Gutter || m_ownerRenderer->m_isMap || ctrl->m_hexMode || !m_ownerRenderer->m_showFolding)
        return;
    SetCursor(wxCursor(IsInFoldColumn(event.GetPosition()) ? wxCURSOR_HAND : wxCURSOR_ARROW));
}

namespace {
bool ReadRepositionSetting()
{
    zvConfig* config = zvConfig::Get();
    if (!config)
        return true;
    const wxString text =
        config->ReadValue("Settings", "Document Map Reposition Caret on Click", "true", false).Lower();
    return !(text == "false" || text == "0");
}

// Sends a mouse event of the gutter to the control, in its coordinates, so
// that the view's handlers bound on the control see it.
void SendToControl(zvTextCtrl* ctrl, wxMouseEvent& event, int dy)
{
    wxMouseEvent moved(event);
    moved.SetPosition(wxPoint(event.GetX(), event.GetY() + dy));
    moved.SetEventObject(ctrl);
    moved.SetId(ctrl->GetId());
    ctrl->GetEventHandler()->ProcessEvent(moved);
}
}  // namespace

void zvTextCtrlOverlay::OnGutterRightDown(wxMouseEvent& event)
{
    if (PlaceholderBlocks() || IsInFoldColumn(event.GetPosition()))
        return;
    zvTextCtrl* ctrl = GetCtrl();
    if (!ctrl->GetView())
        return;
    SendToControl(ctrl, event, m_ownerRenderer->TextRect().y);
}

void zvTextCtrlOverlay::OnGutterRightUp(wxMouseEvent& event)
{
    if (PlaceholderBlocks() || IsInFoldColumn(event.GetPosition()))
        return;
    zvTextCtrl* ctrl = GetCtrl();
    if (!ctrl->GetView())
        return;
    SendToControl(ctrl, event, m_ownerRenderer->TextRect().y);
}

void zvTextCtrlOverlay::OnMapLeftDown(wxMouseEvent& event)
{
    zvTextCtrl* ctrl = GetCtrl();
    if (!ctrl || PlaceholderBlocks())
        return;
    const wxRect frame = ctrl->GetMapBand(this);
    const wxPoint at = event.GetPosition();
    if (frame.height > 0 && at.y >= frame.y && at.y < frame.y + frame.height) {
        m_hasDragPos = true;
        m_dragPos.pointer = at;
        m_dragPos.frame = frame;
        m_dragPos.scrollPosition = ctrl->GetScrollPos(wxVERTICAL);
        if (!HasCapture())
            CaptureMouse();
        return;
    }
    // Beside the frame: a page towards the click.
    wxScrollWinEvent page(at.y < frame.y ? wxEVT_SCROLLWIN_PAGEUP : wxEVT_SCROLLWIN_PAGEDOWN, 0, wxVERTICAL);
    page.SetEventObject(ctrl);
    ctrl->GetEventHandler()->ProcessEvent(page);
    if (ReadRepositionSetting()) {
        // The caret follows to the line in the middle of the text area.
        const wxRect area = ctrl->m_renderer.TextRect();
        const int64_t line = ctrl->GetLineAtY(area.y + area.height / 2, true);
        if (line >= 0) {
            const int64_t index = ctrl->GetLineStart(line, false);
            Caret& caret = ctrl->GetMainCaret();
            caret.anchor = caret.selStart = caret.selEnd = static_cast<int32_t>(index);
            ctrl->SetCaretIndex(index);
            ctrl->Refresh(false, nullptr);
        }
    }
    ctrl->SetFocus();
    EndMouseGesture();
}

void zvTextCtrlOverlay::OnMapRightUp(wxMouseEvent& event)
{
    ShowDocumentMapMenu(event);
}

void zvTextCtrlOverlay::OnMapDrag(wxMouseEvent& event)
{
    zvTextCtrl* ctrl = GetCtrl();
    if (!m_hasDragPos || !ctrl || !m_ownerRenderer->m_isMap || !m_buttonDown) {
        if (m_hasDragPos || m_buttonDown)
            EndMouseGesture();
        return;
    }
    const int64_t H = m_ownerRenderer->TextRect().height;
    const int64_t h0 = m_dragPos.frame.height;
    if (h0 >= H)
        return;
    const int64_t range = ctrl->GetScrollRange(wxVERTICAL);
    int64_t position = range * (event.GetY() - m_dragPos.pointer.y) / (H - h0) + m_dragPos.scrollPosition;
    position = std::clamp<int64_t>(position, 0, range);
    wxScrollWinEvent track(wxEVT_SCROLLWIN_THUMBTRACK, static_cast<int>(position), wxVERTICAL);
    track.SetEventObject(ctrl);
    ctrl->GetEventHandler()->ProcessEvent(track);
}

int64_t zvTextCtrlOverlay::LineAtGutterY(int y) const
{
    const zvTextCtrl* ctrl = m_ownerRenderer ? m_ownerRenderer->m_ctrl : nullptr;
    if (!ctrl || m_kind != Gutter || m_ownerRenderer->m_isMap)
        return -1;
    const zvTextRenderer& r = *m_ownerRenderer;
    if (r.m_lineHeight <= 0)
        return -1;
    // Rows count visible lines from the first shown one; hidden lines are stepped over.
    int64_t row = y / r.m_lineHeight;
    row = std::clamp<int64_t>(row, 0, std::max<int64_t>(0, r.m_visibleRows - 1));
    const int64_t count = std::min<int64_t>(ctrl->m_lineCount, static_cast<int64_t>(ctrl->m_lines.size()));
    if (count <= 0)
        return -1;
    int64_t line = std::clamp<int64_t>(r.m_topLine, 0, count - 1);
    for (int64_t i = 0; i < row; ++i) {
        const int64_t step = std::max<int32_t>(1, ctrl->m_lines[static_cast<size_t>(line)].stepsForward);
        if (line + step >= count)
            break;
        line += step;
    }
    return line;
}

int64_t zvTextCtrlOverlay::BookmarkLineAtGutterPoint(const wxPoint& point) const
{
    const zvTextCtrl* ctrl = m_ownerRenderer ? m_ownerRenderer->m_ctrl : nullptr;
    if (!ctrl || m_kind != Gutter || m_ownerRenderer->m_isMap || !m_ownerRenderer->m_showBookmarks)
        return -1;
    wxMutexLocker lock(textCtrlMutex());
    const int64_t limit = m_ownerRenderer->m_gutterWidth - m_ownerRenderer->FoldColumnWidth();
    if (point.x < 0 || point.x >= limit)
        return -1;
    const int64_t line = LineAtGutterY(point.y);
    if (line < 0 || line >= ctrl->m_lineCount || line >= static_cast<int64_t>(ctrl->m_lines.size()))
        return -1;
    const VisualLine& record = ctrl->m_lines[static_cast<size_t>(line)];
    return record.bookmark ? static_cast<int64_t>(record.lineNumber) : -1;
}

int64_t zvTextCtrl::BookmarkLineAtGutterPoint(const wxPoint& point)
{
    if (!m_renderer.m_gutterWindow)
        return -1;
    return m_renderer.m_gutterWindow->BookmarkLineAtGutterPoint(wxPoint(point.x, point.y - m_renderer.TextRect().y));
}

// ---- keys -----------------------------------------------------------------------------------

void zvTextCtrlOverlay::ForwardKey(wxKeyEvent& event)
{
    zvTextCtrl* ctrl = GetCtrl();
    if (!ctrl)
        return;
    ctrl->SetFocus();
    if (!ctrl->GetView())
        return;
    // The view's pane handlers are bound on the control and run before its
    // own table: processing the event there is typing into the text.
    wxKeyEvent forwarded(event);
    forwarded.SetEventObject(ctrl);
    forwarded.SetId(ctrl->GetId());
    ctrl->GetEventHandler()->ProcessEvent(forwarded);
}

void zvTextCtrlOverlay::OnKeyDown(wxKeyEvent& event)
{
    ForwardKey(event);
}

void zvTextCtrlOverlay::OnKeyUp(wxKeyEvent& event)
{
    ForwardKey(event);
}

void zvTextCtrlOverlay::OnChar(wxKeyEvent& event)
{
    ForwardKey(event);
}
