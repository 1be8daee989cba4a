// The main frame's status bar: eleven fields that show the active
// document's state and four buttons inside it. The texts are computed into
// a record whenever the view changes; idle time writes them when they differ
// from what the bar shows.
#include "main.h"

#include <sys/stat.h>
#include <gdk/gdk.h>

#include <wx/bmpbuttn.h>
#include <wx/datetime.h>
#include <wx/docview.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/tglbtn.h>
#include <wx/utils.h>

#include "Generated/SettingValues.h"
#include "Generated/zvConfig.h"
#include "commands/zvCommandIds.h"
#include "util/zvCodePages.h"
#include "zvDoc.h"
#include "zvLangSyntax.h"
#include "zvView.h"
#include "zvx.h"

namespace {

const int kDefaultWidths[StatusTexts::FieldCount] = {-1, -1, -1, 40, -1, -1, -1, -1, 28, 60, 28};

// The small up-and-down arrow of the encoding and syntax buttons: 11 x 10,
// black on transparent.
wxBitmap MakeUpDownArrow()
{
    wxImage image(11, 10);
    image.InitAlpha();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 11; ++x) {
            image.SetRGB(x, y, 0, 0, 0);
            image.SetAlpha(x, y, 0);
        }
    for (int row = 0; row < 4; ++row)
        for (int x = 5 - row; x <= 5 + row; ++x) {
            image.SetAlpha(x, row, 255);      // upward triangle
            image.SetAlpha(x, 9 - row, 255);  // downward triangle
        }
    return wxBitmap(image);
}

wxString LineTerminatorText(int32_t kind)
{
    if (kind == 0)
        return "CRLF";
    if (kind == 2)
        return "CR";
    return "LF";
}

// The view's position text: "Ln ", "Col " with one-based numbers, or the
// offset in hex and decimal in hex mode. The view keeps it for its active
// pane after every caret move; worked out here only before the first one.
wxString PositionText(zvView* view)
{
    const wxString kept = view->GetPositionText();
    if (!kept.empty())
        return kept;
    if (view->IsHexMode()) {
        const long long offset = std::max<int64_t>(view->GetCaretPosition(0), 0);
        return wxString::Format("%s%llx%s%lld", _("Pos: "), offset, _("H, "), offset);
    }
    const long long line = std::max<int64_t>(view->GetCurrentLineNumber(), 0) + 1;
    const long long column = std::max<int64_t>(view->GetCurrentColumnNumber(), 0) + 1;
    return wxString::Format("%s%lld, %s%lld", _("Ln "), line, _("Col "), column);
}

bool IsRegularFile(const wxString& path)
{
    struct stat st {};
    const wxScopedCharBuffer name = path.fn_str();
    return name.data() && ::stat(name.data(), &st) == 0 && S_ISREG(st.st_mode);
}

// "Mod: " with the file's local modification date and time; empty when the
// time cannot be read. stat, not wxFileName: a missing file must not log.
wxString ModificationText(const wxString& path)
{
    struct stat st {};
    const wxScopedCharBuffer name = path.fn_str();
    if (!name.data() || ::stat(name.data(), &st) != 0)
        return wxString();
    const wxDateTime when(static_cast<time_t>(st.st_mtime));
    if (!when.IsValid())
        return wxString();
    return _("Mod: ") + when.Format("%x") + _(" ") + when.Format("%X");
}

wxString CapsText()
{
    // Without a display server there is no keyboard to ask, and the toolkit's
    // key-state query would crash.
    if (!gdk_display_get_default())
        return wxString();
    return wxGetKeyState(WXK_CAPITAL) ? wxString(_("CAP")) : wxString();
}

} // namespace

void zvMain::CreateStatusBarControls()
{
    if (m_statusBar)
        return;
    m_statusBar = CreateStatusBar(StatusTexts::FieldCount, wxSTB_DEFAULT_STYLE);
    if (!m_statusBar)
        return;
    m_statusBar->SetMinHeight(30);
    m_statusBar->SetStatusWidths(StatusTexts::FieldCount, kDefaultWidths);
    const wxBitmap arrow = MakeUpDownArrow();
    m_sbEncoding = new wxBitmapButton(m_statusBar, ID_SB_ENCODING, arrow);
    m_sbSyntax = new wxBitmapButton(m_statusBar, ID_SB_SYNTAX, arrow);
    // Exact fit: a toggle's best width is then what its text needs, not the
    // toolkit's default button width.
    auto* readOnly = new wxToggleButton(m_statusBar, ID_SB_READONLY, _("R/W"), wxDefaultPosition,
                                        wxDefaultSize, wxBU_EXACTFIT);
    wxFont font = readOnly->GetFont();
    if (font.IsOk()) {
        font.SetFractionalPointSize(font.GetFractionalPointSize() * 5 / 6);
        readOnly->SetFont(font);
    }
    m_sbReadOnly = readOnly;
    m_sbInsert = new wxToggleButton(m_statusBar, ID_SB_INSERT, _("INS"), wxDefaultPosition, wxDefaultSize,
                                    wxBU_EXACTFIT);
    // The bar's own resizing relays its fields out (the frame's size handler
    // tells the two apart by the id).
    m_statusBar->Bind(wxEVT_SIZE, &zvMain::OnSize, this);
    bool show = true;
    if (zvConfig* config = zvConfig::Get())
        SettingTextToBool(show, config->ReadValue("Settings", "Show Status Bar", "true", false));
    m_statusBar->Show(show);
    LayoutStatusBar(false);
}

void zvMain::UpdateStatusBar(zvView* view)
{
    StatusTexts& texts = m_statusTexts;
    texts.document = false;
    zvDocument* doc = view ? view->GetZvDocument() : nullptr;
    if (view && !doc)
        return;
    if (!view) {
        wxDocManager* manager = wxDocManager::GetDocumentManager();
        if (manager && manager->GetCurrentView())
            return;
        for (int i = 0; i < StatusTexts::FieldCount; ++i)
            texts.text[i].clear();
        texts.text[StatusTexts::Message] = _("For Help, press F1");
        texts.text[StatusTexts::Caps] = CapsText();
        ApplyStatusTexts(texts);
        return;
    }
    m_lastActiveView = view;
    texts.document = true;
    const int64_t carets = view->GetCaretCount();
    texts.text[StatusTexts::Carets] =
        carets < 2 ? wxString() : wxString::Format("%d", int(carets)) + _(" active carets");
    // The view follows its document's language unless it was given one of
    // its own.
    wxString language = view->GetLanguageIndex() >= 0 ? zvLangSyntax::GetLanguageName(view->GetLanguageIndex())
                                                      : doc->GetLanguageName();
    texts.text[StatusTexts::Language] = language.empty() ? wxString(_("No Highlighting")) : language;
    texts.text[StatusTexts::ReadOnly] = doc->IsReadOnly() ? _("R/O") : _("R/W");
    texts.text[StatusTexts::Insert] = view->IsInsertMode() ? _("INS") : _("OVR");
    texts.text[StatusTexts::Terminator] = LineTerminatorText(doc->GetLineTerminator());
    texts.text[StatusTexts::Encoding] = GetEncodingDisplayName(doc->GetEncoding());
    ZvxApp* app = ZvxApp::Get();
    texts.text[StatusTexts::Position] =
        PositionText(view) + wxString::Format(", C%d", app ? int(app->GetActiveClipboardIndex()) : 0);
    const long long length = view->GetDocumentLength();
    const long long selection = view->GetSelectionEnd(0) - view->GetSelectionStart(0);
    wxString size = _("Size: ") + wxString::Format("%lld", length);
    if (selection > 0)
        size += _("   Sel: ") + wxString::Format("%lld", selection);
    texts.text[StatusTexts::Size] = size;

    zvConfig* config = zvConfig::Get();
    const bool checkFile = !doc->IsRemote() && (!config || config->m_AutoFileChange != 0);
    wxString path = doc->GetTempFilePath();
    if (checkFile && IsRegularFile(doc->GetFilename()))
        path = doc->GetFilename();
    if (!path.empty())
        texts.text[StatusTexts::Modified] = ModificationText(path);
    if (texts.text[StatusTexts::Message].empty())
        texts.text[StatusTexts::Message] = _("For Help, press F1");
    texts.text[StatusTexts::Caps] = CapsText();
}

void zvMain::ApplyStatusTexts(const StatusTexts& texts)
{
    if (!m_statusBar)
        return;
    // A field squeezed to nothing (the frame far narrower than the fixed
    // fields, as at a window manager's first placement) would be redrawn
    // with a negative rectangle: the texts wait until the bar has room, and
    // the idle handler, finding them not shown, applies them again.
    wxRect rect;
    for (int field = 0; field < StatusTexts::FieldCount; ++field) {
        if (!texts.text[field].empty() && m_statusBar->GetFieldRect(field, rect) && rect.GetWidth() <= 0) {
            m_shownStatusTexts = StatusTexts();
            return;
        }
    }
    for (int field : {3, 4, 5, 6, 7, 9})
        m_statusBar->SetStatusText(texts.text[field], field);
    if (auto* button = dynamic_cast<wxToggleButton*>(m_sbReadOnly)) {
        button->SetLabel(texts.text[StatusTexts::ReadOnly]);
        button->SetValue(texts.text[StatusTexts::ReadOnly] == _("R/O"));
    }
    for (int field : {1, 2, 8})
        m_statusBar->SetStatusText(texts.text[field], field);
    if (auto* button = dynamic_cast<wxToggleButton*>(m_sbInsert)) {
        button->SetLabel(texts.text[StatusTexts::Insert]);
        button->SetValue(texts.text[StatusTexts::Insert] == _("OVR"));
    }
    for (int field : {10, 0})
        m_statusBar->SetStatusText(texts.text[field], field);
    LayoutStatusBar(texts.document);
}

std::vector<int> zvMain::ComputeStatusWidths(const StatusTexts& texts,
                                             const std::function<int(const wxString&)>& measure, int buttonWidth)
{
    std::vector<int> widths(kDefaultWidths, kDefaultWidths + StatusTexts::FieldCount);
    for (int field = 1; field < StatusTexts::FieldCount; ++field) {
        const wxString& text = texts.text[field];
        if (!text.empty()) {
            const int w = measure(text);
            if (field == 4 || field == 5)
                widths[field] = w + 20 + buttonWidth;
            else if (field == 8 || field == 9)
                widths[field] = w + 25;
            else
                widths[field] = w + 20;
        }
        if (field != 8 && field != 9 && widths[field] <= 59)
            widths[field] = field == 2 ? 0 : 60;
    }
    return widths;
}

void zvMain::LayoutStatusBar(bool show)
{
    if (!m_statusBar)
        return;
    StatusTexts shown;
    for (int i = 0; i < StatusTexts::FieldCount; ++i)
        shown.text[i] = m_statusBar->GetStatusText(i);
    const int buttonWidth = m_sbEncoding ? m_sbEncoding->GetBestSize().GetWidth() : 0;
    wxStatusBar* bar = m_statusBar;
    std::vector<int> widths =
        ComputeStatusWidths(shown, [bar](const wxString& text) { return bar->GetTextExtent(text).GetWidth(); },
                            buttonWidth);
    // A toggle given less than its own minimum width makes GTK report a
    // negative content width and draw outside its field: its field is at
    // least as wide as the toggle and the field's border.
    wxRect field;
    for (auto [window, index] : {std::pair<wxWindow*, int>{m_sbInsert, 8}, {m_sbReadOnly, 9}}) {
        if (!window || !m_statusBar->GetFieldRect(index, field))
            continue;
        const int border = std::max(0, m_statusBar->GetStatusWidth(index) - field.GetWidth());
        widths[index] = std::max(widths[index], window->GetBestSize().GetWidth() + border);
    }
    m_statusBar->SetStatusWidths(StatusTexts::FieldCount, widths.data());

    // While the frame is squeezed to almost nothing (as a window manager's
    // first placement may briefly do) the fields have no height: the
    // controls keep their place rather than take a negative size.
    wxRect rect;
    for (auto [window, field] : {std::pair<wxWindow*, int>{m_sbEncoding, 4}, {m_sbSyntax, 5}}) {
        if (!window || !m_statusBar->GetFieldRect(field, rect))
            continue;
        const wxSize best = window->GetBestSize();
        const int height = std::min(best.GetHeight(), rect.GetHeight());
        if (height > 0)
            window->SetSize(rect.GetRight() - best.GetWidth(), rect.GetTop() + (rect.GetHeight() - height) / 2,
                            best.GetWidth(), height);
        window->Show(show);
    }
    for (auto [window, field] : {std::pair<wxWindow*, int>{m_sbInsert, 8}, {m_sbReadOnly, 9}}) {
        if (!window || !m_statusBar->GetFieldRect(field, rect))
            continue;
        if (!rect.IsEmpty())
            window->SetSize(rect);
        window->Show(show);
    }
}

void zvMain::SetStatusMessage(const wxString& text)
{
    m_statusTexts.text[StatusTexts::Message] = text;
    ApplyStatusTexts(m_statusTexts);
}

void zvMain::ResetStatusMessage() { SetStatusMessage(_("For Help, press F1")); }

void zvMain::ShowStatusText(int field, const wxString& text, bool refresh)
{
    if (!m_statusBar || field < 0 || field >= m_statusBar->GetFieldsCount())
        return;
    m_lastStatusText = text;
    m_statusBar->SetStatusText(text, field);
    if (refresh)
        m_statusBar->Update();
}

void zvMain::BuildStatusEncodingMenu(wxMenu* /*menu*/)
{
    // The encoding menu comes with the encoding commands.
}
