// The main frame's output window: making the pane, writing, clearing and
// copying lines, its context menu and the output-line events of workers.
#include "main.h"

#include <wx/aui/framemanager.h>
#include <wx/clipbrd.h>
#include <wx/menu.h>

#include <memory>

#include "mainPayloads.h"
#include "zvOutputWindow.h"
#include "zvx.h"

namespace {
const wchar_t* const kOutputPane = L"Output Window";

// Ids of the output window's context menu.
enum { kCopyAllId = 10001, kCopySelectedId = 10002, kClearId = 10003 };

bool PutOnClipboard(const wxString& text)
{
    if (ZvxApp* app = ZvxApp::Get())
        return app->SetClipboardText(text);
    wxClipboardLocker lock;
    return !!lock && wxTheClipboard->SetData(new wxTextDataObject(text));
}
} // namespace

wxWindow* zvMain::CreateOutputPane(wxWindow* parent)
{
    m_outputNotebook = new zvOutputNotebook(parent, wxID_ANY, wxPoint(0, 0), wxSize(600, 200),
                                            wxAUI_NB_BOTTOM | wxAUI_NB_TAB_MOVE | wxBORDER_NONE);
    ForgetOnDestroy(m_outputNotebook, [this]() { m_outputNotebook = nullptr; });
    BindActiveViewTracking();
    return m_outputNotebook;
}

void zvMain::WriteOutput(const wxString& text, OUTWINSTRUCT* record)
{
    std::unique_ptr<OUTWINSTRUCT> owned(record);
    if (GetHandle()) {
        wxAuiPaneInfo& pane = GetAuiManager().GetPane(kOutputPane);
        if (pane.IsOk() && pane.window && !pane.IsShown())
            ShowOutputWindow(true);
    }
    if (m_outputNotebook)
        m_outputNotebook->AppendText(text, owned.release());
}

bool zvMain::ClearOutputWindow()
{
    if (!m_outputNotebook)
        return false;
    m_outputNotebook->Clear();
    return m_outputNotebook->GetLineCount() != 0;
}

wxString zvMain::GetOutputText() const
{
    wxString text;
    if (!m_outputNotebook)
        return text;
    const size_t count = m_outputNotebook->GetLineCount();
    for (size_t i = 0; i < count; ++i)
        text << m_outputNotebook->GetLineText(i) << "\r\n";
    return text;
}

wxString zvMain::GetSelectedOutputText() const
{
    wxString text;
    zvListBox* list = m_outputNotebook ? m_outputNotebook->GetActiveList() : nullptr;
    if (!list)
        return text;
    bool first = true;
    for (size_t line : list->GetSelectedLines()) {
        if (!first)
            text << "\n";
        text << list->GetLineText(line);
        first = false;
    }
    return text;
}

bool zvMain::CopyOutputToClipboard()
{
    const wxString text = GetOutputText();
    PutOnClipboard(text);
    return text.empty();
}

bool zvMain::CopySelectedOutputToClipboard()
{
    const wxString text = GetSelectedOutputText();
    PutOnClipboard(text);
    return text.empty();
}

wxMenu* zvMain::CreateOutputContextMenu() const
{
    if (!m_outputNotebook || m_outputNotebook->GetLineCount() == 0)
        return nullptr;
    auto* menu = new wxMenu();
    menu->Append(kCopyAllId, _("Copy To Clipboard"));
    if (!m_outputNotebook->GetSelectedLineText().empty())
        menu->Append(kCopySelectedId, _("Copy Selected Line To Clipboard"));
    menu->Append(kClearId, _("Clear Output"));
    return menu;
}

bool zvMain::RunOutputMenuCommand(int id)
{
    switch (id) {
    case kCopyAllId:
        CopyOutputToClipboard();
        return true;
    case kCopySelectedId:
        CopySelectedOutputToClipboard();
        return true;
    case kClearId:
        ClearOutputWindow();
        return true;
    default:
        return false;
    }
}

void zvMain::ShowOutputContextMenu()
{
    std::unique_ptr<wxMenu> menu(CreateOutputContextMenu());
    if (!menu)
        return;
    // The choice is served here: the frame's catch-all menu handler lets
    // every id go on, so a posted command would reach nobody.
    const int id = GetPopupMenuSelectionFromUser(*menu, ScreenToClient(wxGetMousePosition()));
    RunOutputMenuCommand(id);
}

void zvMain::OnOutputRightUp(wxMouseEvent& event)
{
    ShowOutputContextMenu();
    event.Skip();
}

void zvMain::HandleOutputBatch(OUTWINBATCH* batchRecord)
{
    std::unique_ptr<OUTWINBATCH> batch(batchRecord);
    const uint32_t flags = batch->flags;
    auto writeLines = [this, &batch]() {
        while (!batch->lines.empty()) {
            auto* copy = new OUTWINSTRUCT(batch->lines.front());
            const wxString text = copy->text;
            batch->lines.pop_front();
            WriteOutput(text, copy);
        }
    };
    if (flags & OUTWIN_OUTPUT) {
        if (flags & OUTWIN_CLEAR)
            ClearOutputWindow();
        else if (flags & OUTWIN_REPLACE_OUTPUT) {
            // Both bits: the page is cleared once and keeps the new lines
            // (clearing after writing would lose them).
            ClearOutputWindow();
            writeLines();
        } else
            writeLines();
    } else if (flags & OUTWIN_REPLACE_OUTPUT) {
        ClearOutputWindow();
        writeLines();
    }
    // The tags-found window and the found-lines list come with the find
    // dialogs; until then their batches end here.
    if (flags & (OUTWIN_TAGS | OUTWIN_FOUND_LINES))
        return;
    if (flags & OUTWIN_STATUS) {
        // The find dialog's status line comes with the dialog; the first
        // field of the status bar takes the text meanwhile.
        if (flags & OUTWIN_CLEAR)
            ShowStatusText(0, wxString(), false);
        else if (!batch->lines.empty())
            ShowStatusText(0, batch->lines.front().text, false);
    }
}

void zvMain::OnOutputLineEvent(wxCommandEvent& event)
{
    // A batch travels as client data, a single line as client object; the
    // handler owns whichever came.
    auto* batch = static_cast<OUTWINBATCH*>(event.GetClientData());
    event.SetClientData(nullptr);
    std::unique_ptr<wxClientData> object(event.GetClientObject());
    event.SetClientObject(nullptr);
    if (batch)
        HandleOutputBatch(batch);
    if (auto* line = dynamic_cast<OUTWINSTRUCT*>(object.get())) {
        object.release();
        const wxString text = line->text;
        WriteOutput(text, line);
    }
}

void zvMain::OnViewOutputWindow(wxCommandEvent& /*event*/)
{
    TogglePane(kOutputPane, false);
    FocusActiveEditor();
}

void zvMain::OnUpdateViewOutputWindow(wxUpdateUIEvent& event) { UpdatePaneCheck(event, kOutputPane); }
