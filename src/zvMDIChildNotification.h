// The bar across the top of a document window that tells the user about the
// document's file (changed or deleted on disk, locked for sorting) and asks
// with standard buttons. The bar only shows; the document window turns its
// button clicks into answers for whoever asked.
#pragma once

#include <wx/font.h>
#include <wx/string.h>

#include "QRLThemes/qrlDocWindowControls.h"

class wxSizeEvent;

// Button sets of a bar.
enum {
    zvNOTE_BUTTONS_OK_CANCEL = 1,
    zvNOTE_BUTTONS_YES_NO = 2,
    zvNOTE_BUTTONS_YES_NO_CANCEL = 4,
    zvNOTE_BUTTONS_CANCEL = 8,
};

// Icon codes of a bar (and of its tab).
enum {
    zvNOTE_ICON_NONE = 0,
    zvNOTE_ICON_QUESTION = 16,
    zvNOTE_ICON_ERROR = 32,
    zvNOTE_ICON_WARNING = 64,
    zvNOTE_ICON_INFORMATION = 128,
};

// The art identifier of an icon code; empty for 0, information for codes
// outside the table.
wxString zvNotificationArtId(int iconCode);

// One line of prefix + middle + suffix that stays readable in a narrow
// window: only the middle (usually a path) is shortened, in its middle.
class zvThreeTextPanel : public qrlThemes::qrlPanel {
public:
    zvThreeTextPanel(wxWindow* parent, const wxString& prefix, const wxString& middle, const wxString& suffix,
                     const wxFont& font);

    void OnSize(wxSizeEvent& event);
    // The label for a panel width (what a size event of that width shows).
    wxString ComposeLine(int width) const;
    qrlThemes::qrlStaticText* GetText() const { return m_text; }

private:
    qrlThemes::qrlStaticText* m_text = nullptr;
    wxString m_prefix;
    wxString m_middle;
    wxString m_ellipsis;
    wxString m_suffix;
    int m_prefixWidth = 0;
    int m_middleWidth = 0;
    int m_suffixWidth = 0;
    int m_ellipsisWidth = 0;
    int m_marginWidth = 0;

    wxDECLARE_EVENT_TABLE();
};

class zvMDIChildNotification : public qrlThemes::qrlPanel {
public:
    zvMDIChildNotification(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                           const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxNO_BORDER);

    // Fills a fresh, empty bar once: the icon column (icon code not 0), the
    // line of three texts, the message and the buttons of the set.
    void CreateControls(const wxString& prefix, const wxString& middle, const wxString& suffix,
                        const wxString& message, int buttonSet, int iconCode);
};
