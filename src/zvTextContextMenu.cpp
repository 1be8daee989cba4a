// Context menus of the editing control: the user's editor popup menu (with
// an "Open" entry for a file named at the caret) and the document map's own
// menu. Building and showing are apart, so that the menus can be checked
// without popping anything up.
#include <wx/filename.h>
#include <wx/imaglist.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "Generated/zvConfig.h"
#include "commands/zvCommandIcons.h"
#include "commands/zvCommandIds.h"
#include "commands/zvCommandTable.h"
#include "commands/zvMenuDefs.h"
#include "main.h"
#include "zvDoc.h"
#include "zvTextCtrl.h"
#include "zvView.h"
#include "zvx.h"

namespace {

constexpr int kCustomizeMenuId = 20495;
constexpr int kOpenPathId = 20546;
constexpr int kMapZoomIn = 20517;
constexpr int kMapZoomOut = 20518;
constexpr int kMapClose = 20519;
constexpr int kMapShowActiveLine = 20520;
constexpr int kMapShowBookmarks = 20521;
constexpr int kMapShowFolding = 20522;
constexpr int kMapRepositionCaret = 20523;
constexpr int64_t kPathScanLimit = 2000;
constexpr int64_t kLongestPath = 4096;  // PATH_MAX

bool IsRegularFile(const wxString& path)
{
    // A zero character would end the name early and name another file.
    if (path.empty() || path.find(wxUniChar(0)) != wxString::npos)
        return false;
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(std::string(path.fn_str())), error);
}

bool EndsPathWord(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\f' || c == L'"' || c == L'\'';
}

// Appends the children of a definition node to the menu.
void BuildPopupMenu(zvTextCtrl* ctrl, const MenuStruct* node, wxMenu* menu, wxImageList* images,
                    wxImageList* disabledImages)
{
    if (!node || !node->children)
        return;
    ZvxApp* app = ZvxApp::Get();
    const unsigned activeClipboard = app ? app->GetActiveClipboardIndex() : 0;
    zvConfig* config = zvConfig::Get();
    for (const MenuStruct* child : *node->children) {
        if (!child)
            continue;
        if (child->type == wxS("Menu")) {
            auto* submenu = new wxMenu;
            BuildPopupMenu(ctrl, child, submenu, images, disabledImages);
            menu->AppendSubMenu(submenu, wxGetTranslation(child->name));
        } else if (child->type == wxS("Item")) {
            if (child->name.empty())
                continue;
            const int32_t id = LookupCommandId(child->id);
            const wxItemKind kind = child->style == 'C'   ? wxITEM_CHECK
                                    : child->style == 'R' ? wxITEM_RADIO
                                                          : wxITEM_NORMAL;
            // An identifier the command table does not know gets a free id.
            auto* item = new wxMenuItem(menu, id != 0 ? id : int(wxID_ANY), wxGetTranslation(child->name), wxString(),
                                        kind);
            const int32_t bitmap = id != 0 ? GetCommandBitmapIndex(id) : -1;
            if (bitmap >= 0 && kind != wxITEM_CHECK && images && bitmap < images->GetImageCount()) {
                item->SetBitmap(images->GetBitmap(bitmap));
                // (GTK draws the disabled look itself; the disabled twin is
                // not used there.)
                (void)disabledImages;
            }
            menu->Append(item);
            if (child->id.StartsWith(wxS("ID_CLIPBOARD")) && item->IsCheckable() &&
                id == int32_t(ID_CLIPBOARD_NORMAL + activeClipboard))
                item->Check(true);
            if (id == ID_CHANGE_OPENFILEPATH_TOTHISFILEPATH)
                item->Enable(!config || config->m_DirectoryUsage != 1);
        } else if (child->type == wxS("Sep")) {
            menu->AppendSeparator();
        }
    }
}

} // namespace

wxString zvTextCtrl::GetPathUnderCaret()
{
    if (m_carets.size() != 1 || m_hexMode || m_columnMode)
        return wxString();
    wxString candidate;
    {
        wxMutexLocker lock(textCtrlMutex());
        const Caret& c = m_carets.front();
        const int64_t length = std::min<int64_t>(m_textLength, int64_t(m_text.size()));
        if (c.selStart < c.selEnd && c.selEnd <= length) {
            // No longer selection names a file.
            if (c.selEnd - c.selStart > kLongestPath)
                return wxString();
            candidate.assign(m_text.data() + c.selStart, size_t(c.selEnd - c.selStart));
        } else {
            const int64_t caret = std::clamp<int64_t>(c.index, 0, length);
            int64_t start = caret;
            while (start > 0 && caret - start < kPathScanLimit && !EndsPathWord(m_text[size_t(start - 1)]))
                --start;
            int64_t end = caret;
            while (end < length && end - caret < kPathScanLimit && !EndsPathWord(m_text[size_t(end)]))
                ++end;
            if (end > start)
                candidate.assign(m_text.data() + start, size_t(end - start));
        }
    }
    if (candidate.empty())
        return wxString();
    if (IsRegularFile(candidate))
        return candidate;
    if (candidate.StartsWith(wxS("~"))) {
        wxString home = wxGetHomeDir();
        if (home.empty())
            return wxString();
        if (home.EndsWith(wxS("/")) || home.EndsWith(wxS("\\")))
            home.RemoveLast();
        home += candidate.Mid(1);
        return IsRegularFile(home) ? home : wxString();
    }
    if (m_view) {
        if (zvDocument* doc = m_view->GetZvDocument()) {
            const wxString documentPath = doc->GetFilename();
            const size_t slash = documentPath.find_last_of(wxS("/\\"));
            if (!documentPath.empty() && slash != wxString::npos) {
                const wxString beside = documentPath.Left(slash + 1) + candidate;
                if (IsRegularFile(beside))
                    return beside;
            }
        }
    }
    return wxString();
}

wxMenu* zvTextCtrl::BuildContextMenu()
{
    auto* menu = new wxMenu;
    ZvxApp* app = ZvxApp::Get();
    if (app) {
        app->SetContextMenuName(wxString());
        BuildPopupMenu(this, app->GetPopupMenus(), menu, GetCommandImageListFor(0, 0), GetCommandImageListFor(1, 0));
    }
    menu->AppendSeparator();
    menu->Append(kCustomizeMenuId, _("Customize Menu..."));
    const wxString path = GetPathUnderCaret();
    if (!path.empty() && m_mainFrame) {
        m_mainFrame->SetPopupOpenPath(path);
        menu->Insert(0, kOpenPathId, _("Open") + wxS(" \"") + path + wxS("\""));
        menu->InsertSeparator(1);
    }
    return menu;
}

void zvTextCtrl::ShowContextMenu(wxMouseEvent& event)
{
    if (m_placeholders.mode == 2 && m_view)
        m_view->WithdrawDeferredTemplate();
    if (m_placeholders.mode == 1)
        return;
    m_contextMenuOpen = true;
    if (HasCapture())
        ReleaseMouse();
    m_mouseCaptured = false;
    m_dragging = false;
    UpdateMouseCursor(event.GetPosition());
    wxMenu* menu = BuildContextMenu();
    PopupMenu(menu, event.GetPosition());
    delete menu;
    m_contextMenuOpen = false;
}

wxMenu* zvTextCtrlOverlay::BuildDocumentMapMenu()
{
    zvConfig* config = zvConfig::Get();
    const int fontSize = config ? int(config->m_DocumentMapFontSize) : 3;
    auto* show = new wxMenu;
    show->AppendCheckItem(kMapShowActiveLine, _("Active line"))
        ->Check(config ? bool(config->m_DocumentMapShowActiveLine) : true);
    show->AppendCheckItem(kMapShowBookmarks, _("Bookmarks"))
        ->Check(config ? bool(config->m_DocumentMapShowBookmarks) : true);
    show->AppendCheckItem(kMapShowFolding, _("Code folding"))
        ->Check(config ? bool(config->m_DocumentMapShowCodeFolding) : false);

    auto* menu = new wxMenu;
    menu->Append(kMapZoomIn, _("Zoom in (show less)"))->Enable(fontSize < 9);
    menu->Append(kMapZoomOut, _("Zoom out (show more)"))->Enable(fontSize > 3);
    menu->AppendSeparator();
    menu->AppendSubMenu(show, _("Show"));
    menu->AppendSeparator();
    menu->AppendCheckItem(kMapRepositionCaret, _("Reposition caret on click"))
        ->Check(config ? bool(config->m_DocumentMapRepositionCaretOnClick) : true);
    menu->Append(kMapClose, _("Close document map"));
    return menu;
}

void zvTextCtrlOverlay::ShowDocumentMapMenu(wxMouseEvent& event)
{
    if (!GetCtrl())
        return;
    wxMenu* menu = BuildDocumentMapMenu();
    PopupMenu(menu, event.GetPosition());
    delete menu;
}
