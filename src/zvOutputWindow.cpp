// The output window's lists and notebook.
#include "zvOutputWindow.h"

#include <wx/aui/dockart.h>
#include <wx/docview.h>

#include <algorithm>
#include <limits>

#include "Generated/SettingValues.h"
#include "Generated/zvConfig.h"
#include "main.h"
#include "mainPayloads.h"
#include "zvDoc.h"
#include "zvDocManager.h"
#include "zvView.h"
#include "zvx.h"

namespace {

// Longest line shown while "ActiveOut" is on, and the last character shown
// as itself.
const size_t kMaxShownChars = 256;
const wxUniChar::value_type kLastShownChar = 0x2492;

bool ActiveOutSetting()
{
    bool on = true;
    if (zvConfig* config = zvConfig::Get())
        SettingTextToBool(on, config->ReadValue("Settings", "ActiveOut", "true", false));
    return on;
}

// The page remembered as the active output page (0 or 1).
int g_rememberedPage = 0;

zvDocManager* DocManager()
{
    if (ZvxApp* app = ZvxApp::Get())
        if (app->GetDocManager())
            return app->GetDocManager();
    return dynamic_cast<zvDocManager*>(wxDocManager::GetDocumentManager());
}

} // namespace

// ---- zvListBox --------------------------------------------------------------------

zvListBox::zvListBox(wxWindow* parent, wxWindowID id, zvMain* owner, int colourSet)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize,
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_NO_HEADER | wxBORDER_NONE),
      m_owner(owner),
      m_colourSet(colourSet)
{
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &zvListBox::OnItemActivated, this);
    Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &zvListBox::OnItemRightClick, this);
}

zvListBox::~zvListBox() = default;

wxString zvListBox::ShapeLine(const wxString& piece, bool activeOut)
{
    if (!activeOut)
        return piece;
    wxString shown;
    shown.reserve(std::min(piece.length(), kMaxShownChars));
    size_t count = 0;
    for (wxString::const_iterator it = piece.begin(); it != piece.end() && count < kMaxShownChars; ++it, ++count) {
        const wxUniChar c = *it;
        shown += c.GetValue() > kLastShownChar ? wxUniChar('?') : c;
    }
    return shown;
}

void zvListBox::AddLine(const wxString& text, int32_t record)
{
    m_offsets.push_back(m_text.size());
    const wxScopedCharBuffer utf8 = text.utf8_str();
    m_text.append(utf8.data(), utf8.length());
    m_lineRecords.push_back(record);
}

long zvListBox::AppendText(const wxString& text, OUTWINSTRUCT* record)
{
    std::unique_ptr<OUTWINSTRUCT> owned(record);
    const bool keep = record && (record->flags & OUTWIN_LINK) != 0;
    int32_t recordIndex = -1;
    const bool activeOut = ActiveOutSetting();
    long last = -1;
    size_t start = 0;
    const size_t length = text.length();
    while (start <= length) {
        size_t end = text.find_first_of(wxS("\r\n"), start);
        if (end == wxString::npos)
            end = length;
        if (end > start) {
            if (keep && recordIndex < 0) {
                recordIndex = int32_t(m_records.size());
                m_records.push_back(std::move(owned));
            }
            AddLine(ShapeLine(text.substr(start, end - start), activeOut), keep ? recordIndex : -1);
            last = long(m_offsets.size()) - 1;
        }
        start = end + 1;
    }
    if (last >= 0)
        SetItemCount(long(m_offsets.size()));
    // A record no line refers to goes with `owned`.
    return last;
}

void zvListBox::ClearLines()
{
    SetItemCount(0);
    m_text.clear();
    m_text.shrink_to_fit();
    m_offsets.clear();
    m_offsets.shrink_to_fit();
    m_lineRecords.clear();
    m_lineRecords.shrink_to_fit();
    m_records.clear();
    Refresh();
}

wxString zvListBox::GetLineText(size_t index) const
{
    if (index >= m_offsets.size())
        return wxString();
    const uint64_t begin = m_offsets[index];
    const uint64_t end = index + 1 < m_offsets.size() ? m_offsets[index + 1] : m_text.size();
    return wxString::FromUTF8(m_text.data() + begin, size_t(end - begin));
}

const OUTWINSTRUCT* zvListBox::GetLineRecord(size_t index) const
{
    if (index >= m_lineRecords.size() || m_lineRecords[index] < 0)
        return nullptr;
    return m_records[size_t(m_lineRecords[index])].get();
}

std::vector<size_t> zvListBox::GetSelectedLines() const
{
    std::vector<size_t> lines;
    const long count = GetSelectedItemCount();
    if (count <= 0)
        return lines;
    lines.reserve(size_t(count));
    for (long item = NextSelected(-1); item >= 0; item = NextSelected(item))
        lines.push_back(size_t(item));
    return lines;
}

wxString zvListBox::OnGetItemText(long item, long /*column*/) const
{
    return item >= 0 ? GetLineText(size_t(item)) : wxString();
}

bool zvListBox::ActivateLine(size_t index)
{
    const OUTWINSTRUCT* record = GetLineRecord(index);
    if (!record || record->path.empty())
        return false;
    zvDocManager* manager = DocManager();
    if (!manager)
        return false;
    // The record counts lines from 1; the document from 0.
    const int64_t line = record->line > 0 ? record->line - 1 : 0;
    return manager->OpenDocumentEx(record->path, line, 0, wxDOC_SILENT, false, true) != nullptr;
}

void zvListBox::OnItemActivated(wxListEvent& /*event*/)
{
    const long first = NextSelected(-1);
    if (first >= 0)
        ActivateLine(size_t(first));
}

void zvListBox::OnItemRightClick(wxListEvent& /*event*/)
{
    if (m_owner)
        m_owner->ShowOutputContextMenu();
}

// ---- zvOutputNotebook -------------------------------------------------------------

wxIMPLEMENT_DYNAMIC_CLASS(zvOutputNotebook, qrlThemes::qrlAuiNotebook);

wxBEGIN_EVENT_TABLE(zvOutputNotebook, qrlThemes::qrlAuiNotebook)
wxEND_EVENT_TABLE()

zvOutputNotebook::zvOutputNotebook() = default;

zvOutputNotebook::zvOutputNotebook(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                   long style)
    : qrlThemes::qrlAuiNotebook(parent, id, pos, size, style, 1)
{
    zvMain* frame = dynamic_cast<zvMain*>(parent ? wxGetTopLevelParent(parent) : nullptr);
    const int ids[2] = {kFirstListId, kSecondListId};
    const char* captions[2] = {"1", "2"};
    for (int i = 0; i < 2; ++i) {
        auto* list = new zvListBox(this, ids[i], frame, 1);
        list->SetMinSize(wxSize(1, 1));
        list->AppendColumn(" ", wxLIST_FORMAT_LEFT, 5000);
        if (frame)
            list->Bind(wxEVT_RIGHT_UP, &zvMain::OnOutputRightUp, frame);
        AddPage(list, captions[i], false);
    }
    SetSelection(0);
}

int zvOutputNotebook::GetRememberedPage() { return g_rememberedPage; }

void zvOutputNotebook::SetRememberedPage(int page)
{
    if (page == 0 || page == 1)
        g_rememberedPage = page;
}

zvListBox* zvOutputNotebook::ListAt(size_t page) const
{
    return page < GetPageCount() ? dynamic_cast<zvListBox*>(GetPage(page)) : nullptr;
}

zvListBox* zvOutputNotebook::GetActiveList() const
{
    const int selected = GetSelection();
    if (selected == 0 || selected == 1)
        g_rememberedPage = selected;
    return ListAt(size_t(g_rememberedPage));
}

long zvOutputNotebook::AppendText(const wxString& text, OUTWINSTRUCT* record)
{
    zvListBox* list = GetActiveList();
    if (!list) {
        delete record;
        return -1;
    }
    return list->AppendText(text, record);
}

bool zvOutputNotebook::Clear()
{
    if (zvListBox* list = GetActiveList())
        list->ClearLines();
    return true;
}

size_t zvOutputNotebook::GetLineCount() const
{
    zvListBox* list = GetActiveList();
    return list ? list->GetLineCount() : 0;
}

wxString zvOutputNotebook::GetLineText(size_t index) const
{
    zvListBox* list = GetActiveList();
    return list ? list->GetLineText(index) : wxString();
}

wxString zvOutputNotebook::GetSelectedLineText() const
{
    zvListBox* list = GetActiveList();
    if (!list)
        return wxString();
    const long first = list->NextSelected(-1);
    return first >= 0 ? list->GetLineText(size_t(first)) : wxString();
}

bool zvOutputNotebook::SetBackgroundColour(const wxColour& colour)
{
    for (size_t page = 0; page < 2; ++page)
        if (zvListBox* list = ListAt(page))
            list->SetBackgroundColour(colour);
    if (wxAuiDockArt* art = GetAuiManager().GetArtProvider())
        art->SetColour(wxAUI_DOCKART_BACKGROUND_COLOUR, colour);
    return true;
}

bool zvOutputNotebook::SetForegroundColour(const wxColour& colour)
{
    for (size_t page = 0; page < 2; ++page)
        if (zvListBox* list = ListAt(page))
            list->SetForegroundColour(colour);
    return true;
}
