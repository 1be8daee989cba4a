// The view object: construction, state, the document window and the panes.
#include "zvView.h"

#include <wx/treebase.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/settings.h>

#include "Generated/zvConfig.h"
#include "main.h"
#include "zvDoc.h"
#include "zvTextCtrl.h"

wxIMPLEMENT_DYNAMIC_CLASS(zvView, wxView);

namespace {

// Set when the system reports a double-click distance; read by the mouse
// handling.
bool g_hasDoubleClickX = false;
bool g_hasDoubleClickY = false;

// Not wxTheApp: it downcasts to wxApp the console application object that
// tools and tests without a display run.
bool HasGui()
{
    const wxAppConsole* app = wxAppConsole::GetInstance();
    return app && app->IsGUI();
}

// The text cursor of the panes: an arrow pointing up and to the left with
// lines of text beside its lower half. '#' black, '.' white.
const char* const kCursorRows[19] = {
    ".                ",
    "..               ",
    ".#.              ",
    ".##.             ",
    ".###.            ",
    ".####.           ",
    ".#####.          ",
    ".######.         ",
    ".#######.        ",
    ".########.       ",
    ".#####....  #####",
    ".##.##.          ",
    ".#. .##.  #######",
    "..  .##.         ",
    ".    .##. ###### ",
    "     .##.        ",
    "      ..  #######",
    "                 ",
    "          ####   ",
};

wxCursor& SharedCursor()
{
    static wxCursor cursor;
    return cursor;
}

void BuildSharedCursor()
{
    if (SharedCursor().IsOk() || !HasGui())
        return;
    wxImage image(17, 19);
    image.InitAlpha();
    for (int y = 0; y < 19; ++y) {
        for (int x = 0; x < 17; ++x) {
            const char c = kCursorRows[y][x];
            const unsigned char v = c == '#' ? 0 : 255;
            image.SetRGB(x, y, v, v, v);
            image.SetAlpha(x, y, c == ' ' ? 0 : 255);
        }
    }
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, 1);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, 4);
    SharedCursor() = wxCursor(image);
}

} // namespace

void ResetPane(viewData& pane)
{
    pane.textCtrl = nullptr;
    pane.segmentStart = pane.segmentEnd = 0;
    pane.selectionStart = pane.selectionEnd = pane.anchor = pane.caretPos = 0;
    pane.updateHeld = pane.wordWrap = pane.hexViewState = pane.hexMode = 0;
    pane.columnMode = pane.columnModeState = 0;
    pane.hexFlags[0] = pane.hexFlags[1] = 0;
    pane.currentColumn = pane.columnSelStart = pane.columnSelEnd = pane.currentLine = -1;
    pane.paneText.clear();
    pane.segmentFirstLine = 0;
    pane.scrollThumb = 999;
    // The offset map describes text that is gone.
    pane.charOffsets.Clear();
    pane.hexBytes.clear();
    pane.bookmarks.clear();
    pane.foundRanges.clear();
    pane.selectionCommandState = pane.selectionFromFind = pane.hasSelection = pane.showsFound = 0;
    pane.foundDirty = 1;
    pane.activeCaret = 0;
    pane.caretCount = 1;
    pane.mouseCaretCount = 1;
    pane.matchStart = pane.matchEnd = -1;
    pane.matchInfo[0] = pane.matchInfo[1] = -1;
    pane.largeSegment = 0;
    pane.segmentLength = 410000;
    pane.segmentGrowLimit = 400000;
    pane.zoom = 0;
    pane.modified = false;
}

zvView::zvView()
{
    if (wxAppConsole::GetInstance())
        m_timer = std::make_unique<wxTimer>();
    InitState();
    BuildSharedCursor();
}

zvView::~zvView()
{
    if (m_timer)
        m_timer->Stop();
    // The preview window belongs to the preview code, which does not exist
    // yet; nothing else of the view is owned outside its members.
}

void zvView::InitState()
{
    ResetPane(m_panes[0]);
    ResetPane(m_panes[1]);
    m_previewScroll = 0;
    m_previewLoaded = 1;
    m_frame = nullptr;
    m_typingOffset = -1;
    m_eofCaret = -1;
    m_eofChangeCount = 0;
    m_splitMode = 0;
    m_activePane = 0;
    m_typingUndoGroup = 0;
    m_languageIndex = -1;
    m_incSearchActive = m_incSearchHeld = 0;
    m_previewMode = 0;
    m_xmlManagerShown = m_jsonManagerShown = 1;
    m_outsideCheckByte = 0;
    m_clearedByte = 0;
    m_mouseDrag[0] = 0;
    m_mouseSelection = -1;
    m_mouseState[2] = 0;
    m_mouseState[3] = 1;
    m_textFont = m_hexFont = m_columnFont = wxNullFont;
    if (HasGui()) {
        if (wxSystemSettings::GetMetric(wxSYS_DCLICK_X) != -1)
            g_hasDoubleClickX = true;
        if (wxSystemSettings::GetMetric(wxSYS_DCLICK_Y) != -1)
            g_hasDoubleClickY = true;
    }
    if (zvDocument* doc = GetZvDocument())
        doc->ResetUndo(true);
    long columns = 16;
    if (!zvConfig::Get()->ReadValue("Settings", "Hex Columns", "16", false).ToLong(&columns) || columns <= 0 ||
        columns > 1024)
        columns = 16;
    m_hexColumns = int32_t(columns);
    if (m_timer)
        m_timer->SetOwner(this, 20524);
}

zvDocument* zvView::GetZvDocument() const
{
    return dynamic_cast<zvDocument*>(GetDocument());
}

bool zvView::OnCreate(wxDocument* doc, long flags)
{
    if (flags & 0x8000)
        return true;
    if (!HasGui())
        return false;
    // The window is a tab of the current main frame (without the
    // application: of a tabbed top window); it makes the first pane through
    // CreatePaneControl.
    const wxString title = doc ? doc->GetUserReadableName() : wxString();
    wxWindow* parent = nullptr;
    if (ZvxApp* app = ZvxApp::Get())
        parent = app->GetMainFrame();
    else if (auto* gui = dynamic_cast<wxApp*>(wxAppConsole::GetInstance()))
        parent = dynamic_cast<wxAuiMDIParentFrame*>(gui->GetTopWindow());
    zvMDIChildFrame* frame = new zvMDIChildFrame(doc, this, parent, wxID_ANY, title);
    if (m_frame != frame || !m_panes[0].textCtrl) {
        SetFrame(nullptr);
        frame->Destroy();
        return false;
    }
    frame->Show();
    frame->Activate();
    if (zvMain* main = GetMainFrame())
        main->AddOpenDocumentItem(this);
    return true;
}

bool zvView::CreatePaneControl(int pane)
{
    viewData& data = m_panes[pane & 1];
    if (data.textCtrl || !m_frame)
        return data.textCtrl != nullptr;
    // Panes live in the window's splitter.
    wxWindow* parent = m_frame->GetPaneParent();
    zvTextCtrl* ctrl = new zvTextCtrl();
    // The control reads the document's fold ranges where they are kept.
    zvDocument* foldDoc = GetZvDocument();
    if (!ctrl->Create(this, foldDoc ? &foldDoc->GetFoldInfo() : nullptr, parent, wxID_ANY, wxDefaultPosition, m_frame->GetClientSize(),
                      wxWANTS_CHARS | wxBORDER_NONE | wxVSCROLL | wxHSCROLL)) {
        delete ctrl;
        return false;
    }
    data.textCtrl = ctrl;
    if ((pane & 1) == 0)
        m_frame->SetFirstPane(ctrl);
    BindPaneEvents(pane);
    if (zvDocument* doc = GetZvDocument())
        ReadSegmentForPane(pane, doc->GetBOMSize());
    return true;
}

bool zvView::OnClose(bool deleteWindow)
{
    if (zvDocument* doc = GetZvDocument()) {
        const std::vector<zvView*> views = doc->GetViews();
        if (views.size() < 2) {
            if (!doc->Close())
                return false;
        } else {
            // The other views go on showing the document: the file must hold
            // what this view's panes changed.
            doc->WritePendingPaneEdits();
        }
    }
    Activate(false);
    if (zvMain* main = GetMainFrame())
        main->OnViewClosed(this);
    RemovePane(nullptr);
    if (deleteWindow && m_frame) {
        zvMDIChildFrame* frame = m_frame;
        SetFrame(nullptr);
        frame->Destroy();
    }
    return true;
}

bool zvView::RemovePane(wxWindow* window)
{
    viewData& first = m_panes[0];
    viewData& second = m_panes[1];
    if (window == nullptr) {
        if (second.textCtrl)
            second.textCtrl->Destroy();
        if (first.textCtrl)
            first.textCtrl->Destroy();
        ResetPane(second);
        ResetPane(first);
        m_splitMode = 0;
        return true;
    }
    if (first.textCtrl && window == first.textCtrl) {
        zvTextCtrl* gone = first.textCtrl;
        if (!zvConfig::Get()->m_IndepentdentBookmarks)
            second.bookmarks = first.bookmarks;
        first = second;
        ResetPane(second);
        gone->Destroy();
        m_splitMode = 0;
        return true;
    }
    if (second.textCtrl && window == second.textCtrl) {
        zvTextCtrl* gone = second.textCtrl;
        ResetPane(second);
        gone->Destroy();
        m_splitMode = 0;
    }
    return true;
}

bool zvView::SetActivePane(int index)
{
    if (!IsSplit()) {
        m_activePane = 0;
        return false;
    }
    if ((index == 0 || index == 1) && m_panes[index].textCtrl) {
        m_activePane = index;
        return true;
    }
    return false;
}

wxWindow* zvView::GetActivePaneWindow() const
{
    return GetActiveTextCtrl();
}

int zvView::GetViewNumber() const
{
    const wxDocument* doc = GetDocument();
    if (!doc)
        return 0;
    const wxList& views = const_cast<wxDocument*>(doc)->GetViews();
    if (views.GetCount() < 2)
        return 0;
    int position = 0;
    for (const wxObject* view : views) {
        if (view == this)
            return position;
        ++position;
    }
    return 0;
}

void zvView::SetTitle(const wxString& name)
{
    wxString title = name;
    wxDocument* doc = GetDocument();
    if (doc) {
        if (doc->IsModified())
            title += "*";
        if (doc->GetViews().GetCount() > 1)
            title << ":" << (GetViewNumber() + 1);
    }
    if (m_frame) {
        m_frame->SetTitle(title);
        if (zvMain* main = GetMainFrame())
            main->OnDocumentTitleChanged(this, m_frame, title);
    }
}
