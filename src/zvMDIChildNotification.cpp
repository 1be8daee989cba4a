// The notification bar of a document window and its shortening line.
#include "zvMDIChildNotification.h"

#include <wx/artprov.h>
#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

wxString zvNotificationArtId(int iconCode)
{
    switch (iconCode) {
    case zvNOTE_ICON_NONE: return wxString();
    case zvNOTE_ICON_QUESTION: return wxART_QUESTION;
    case zvNOTE_ICON_ERROR: return wxART_ERROR;
    case zvNOTE_ICON_WARNING: return wxART_WARNING;
    default: return wxART_INFORMATION;
    }
}

// ---- the line of three texts ------------------------------------------------------------

wxBEGIN_EVENT_TABLE(zvThreeTextPanel, qrlThemes::qrlPanel)
    EVT_SIZE(zvThreeTextPanel::OnSize)
wxEND_EVENT_TABLE()

zvThreeTextPanel::zvThreeTextPanel(wxWindow* parent, const wxString& prefix, const wxString& middle,
                                   const wxString& suffix, const wxFont& font)
    : qrlThemes::qrlPanel(0, parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER),
      m_prefix(prefix),
      m_middle(middle),
      m_ellipsis("..."),
      m_suffix(suffix)
{
    m_text = new qrlThemes::qrlStaticText(this, wxID_ANY, prefix + middle + suffix, wxDefaultPosition,
                                          wxDefaultSize, wxST_NO_AUTORESIZE);
    if (font.IsOk())
        m_text->SetFont(font);
    // The texts never change: measure once.
    wxClientDC dc(m_text);
    dc.SetFont(m_text->GetFont());
    m_prefixWidth = dc.GetTextExtent(m_prefix).x;
    m_middleWidth = dc.GetTextExtent(m_middle).x;
    m_suffixWidth = dc.GetTextExtent(m_suffix).x;
    m_ellipsisWidth = dc.GetTextExtent(m_ellipsis).x;
    m_marginWidth = dc.GetTextExtent("X").x;
}

wxString zvThreeTextPanel::ComposeLine(int width) const
{
    // 64-bit sums: widths of very long paths must not wrap around.
    const long long whole = (long long)m_prefixWidth + m_middleWidth + m_suffixWidth + m_marginWidth;
    if (whole <= width)
        return m_prefix + m_middle + m_suffix;
    const long long room = (long long)width - m_prefixWidth - m_suffixWidth - m_marginWidth;
    if (m_ellipsisWidth < room) {
        wxClientDC dc(m_text);
        dc.SetFont(m_text->GetFont());
        const wxString middle = wxControl::Ellipsize(m_middle, dc, wxELLIPSIZE_MIDDLE, int(room),
                                                     wxELLIPSIZE_FLAGS_DEFAULT);
        return m_prefix + middle + m_suffix;
    }
    return m_prefix + m_ellipsis + m_suffix;
}

void zvThreeTextPanel::OnSize(wxSizeEvent& event)
{
    const int width = event.GetSize().x;
    m_text->SetSize(width, m_text->GetSize().y);
    m_text->SetLabel(ComposeLine(width));
}

// ---- the bar ----------------------------------------------------------------------------

zvMDIChildNotification::zvMDIChildNotification(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                               const wxSize& size, long style)
    : qrlThemes::qrlPanel(0, parent, id, pos, size, style)
{
}

void zvMDIChildNotification::CreateControls(const wxString& prefix, const wxString& middle, const wxString& suffix,
                                            const wxString& message, int buttonSet, int iconCode)
{
    wxBoxSizer* mainSizer = new wxBoxSizer(wxHORIZONTAL);

    if (iconCode != zvNOTE_ICON_NONE) {
        const wxBitmap bitmap = wxArtProvider::GetBitmap(zvNotificationArtId(iconCode), wxART_CMN_DIALOG);
        wxStaticBitmap* icon =
            new wxStaticBitmap(this, wxID_STATIC, bitmap, wxDefaultPosition, wxSize(32, 32), 0, "staticBitmap");
        wxBoxSizer* iconSizer = new wxBoxSizer(wxVERTICAL);
        mainSizer->Add(iconSizer, 0, 0, 0);
        iconSizer->AddSpacer(5);
        iconSizer->Add(icon, 0, wxLEFT | wxTOP | wxBOTTOM, 10);
    }

    wxBoxSizer* textSizer = new wxBoxSizer(wxVERTICAL);
    mainSizer->Add(textSizer, 1, wxEXPAND | wxALL, 5);

    wxBoxSizer* lineSizer = new wxBoxSizer(wxHORIZONTAL);
    textSizer->Add(lineSizer, 0, wxEXPAND, 0);
    zvThreeTextPanel* line = new zvThreeTextPanel(this, prefix, middle, suffix, GetFont());
    lineSizer->Add(line, 1, wxALL, 5);

    qrlThemes::qrlStaticText* text = new qrlThemes::qrlStaticText(this, wxID_ANY, message);
    text->SetFont(GetFont());
    textSizer->Add(text, 0, wxEXPAND | wxALL, 5);

    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer();
    textSizer->Add(buttons, 0, wxEXPAND | wxALL, 5);

    auto addButton = [&](wxWindowID id, const wxString& label) {
        qrlThemes::qrlButton* button = new qrlThemes::qrlButton(this, 0, id, label);
        buttons->AddButton(button);
        return button;
    };
    switch (buttonSet) {
    case zvNOTE_BUTTONS_OK_CANCEL:
        addButton(wxID_OK, _("OK"));
        addButton(wxID_CANCEL, _("Cancel"));
        break;
    case zvNOTE_BUTTONS_YES_NO:
    case zvNOTE_BUTTONS_YES_NO_CANCEL: {
        qrlThemes::qrlButton* yes = addButton(wxID_YES, _("Yes"));
        qrlThemes::qrlButton* no = addButton(wxID_NO, _("No"));
        // Both answers as wide as each other, whatever the translations.
        no->SetSize(yes->GetSize());
        no->SetMinSize(yes->GetSize());
        if (buttonSet == zvNOTE_BUTTONS_YES_NO_CANCEL)
            addButton(wxID_CANCEL, _("Cancel"));
        break;
    }
    case zvNOTE_BUTTONS_CANCEL: addButton(wxID_CANCEL, _("Cancel")); break;
    default: break;
    }
    buttons->Realize();

    SetSizer(mainSizer);
    Layout();
}
