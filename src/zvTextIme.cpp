// Input-method composition for the control. The toolkit's window keeps a
// GTK input-method context with composition display switched off and turns
// only committed text into character events. Here the control switches the
// display on, takes the context's "preedit-changed", "preedit-end" and
// "commit" signals, and sends its composition as TEXT_COMPOSITION_EVENT
// through its own event handler (the view's bound handlers see it first).
// Committed text still becomes character events through the toolkit, after
// the composition shown so far has been taken away.
#include "zvTextIme.h"

#include <gtk/gtk.h>

#include "common/Log.h"
#include "zvTextCtrl.h"

wxDEFINE_EVENT(TEXT_COMPOSITION_EVENT, wxCommandEvent);

namespace {

bool Usable(zvTextCtrl* ctrl)
{
    return ctrl && !ctrl->IsBeingDeleted() && ctrl->m_imeBridgeInstalled;
}

void SendComposition(zvTextCtrl* ctrl, const wxString& text, bool composing)
{
    wxCommandEvent event(TEXT_COMPOSITION_EVENT, ctrl->GetId());
    event.SetEventObject(ctrl);
    event.SetString(text);
    event.SetInt(composing ? 1 : 0);
    ctrl->HandleWindowEvent(event);
}

void OnPreeditChanged(GtkIMContext* context, gpointer data)
{
    auto* ctrl = static_cast<zvTextCtrl*>(data);
    if (!Usable(ctrl))
        return;
    gchar* preedit = nullptr;
    gtk_im_context_get_preedit_string(context, &preedit, nullptr, nullptr);
    const wxString text = wxString::FromUTF8(preedit ? preedit : "");
    g_free(preedit);
    if (text.empty() && ctrl->m_composition.empty())
        return;
    SendComposition(ctrl, text, !text.empty());
    ctrl->UpdateInputMethodCursor();
}

void OnPreeditEnd(GtkIMContext* /*context*/, gpointer data)
{
    auto* ctrl = static_cast<zvTextCtrl*>(data);
    if (Usable(ctrl) && !ctrl->m_composition.empty())
        SendComposition(ctrl, wxString(), false);
}

void OnCommit(GtkIMContext* /*context*/, const gchar* text, gpointer data)
{
    auto* ctrl = static_cast<zvTextCtrl*>(data);
    if (!ctrl || ctrl->IsBeingDeleted())
        return;
    // the composition shown so far goes before the committed text comes in
    if (ctrl->m_imeBridgeInstalled && !ctrl->m_composition.empty())
        SendComposition(ctrl, wxString(), false);
    if (text)
        ctrl->GTKDoInsertTextFromIM(text);
}

} // namespace

void zvTextCtrl::InstallInputMethod()
{
    if (m_imeBridgeInstalled || !m_imContext)
        return;
    GObject* context = G_OBJECT(m_imContext);
    // The toolkit's own commit handler is the one connected with this
    // window as its data; ours takes its place and ends a composition first.
    const guint commit = g_signal_lookup("commit", G_OBJECT_TYPE(context));
    const guint removed = g_signal_handlers_disconnect_matched(
        context, static_cast<GSignalMatchType>(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_DATA), commit, 0, nullptr, nullptr,
        static_cast<wxWindow*>(this));
    if (removed == 0) {
        // Without its handler in our hands the order of commit and
        // composition cannot be kept: leave the toolkit's behaviour alone.
        static bool told = false;
        if (!told)
            ZV_LOG_ALWAYS << "Input method: no commit handler of the toolkit found; compositions are not shown."
                          << std::endl;
        told = true;
        return;
    }
    g_signal_connect(context, "commit", G_CALLBACK(OnCommit), this);
    g_signal_connect(context, "preedit-changed", G_CALLBACK(OnPreeditChanged), this);
    g_signal_connect(context, "preedit-end", G_CALLBACK(OnPreeditEnd), this);
    gtk_im_context_set_use_preedit(m_imContext, TRUE);
    m_imeBridgeInstalled = true;
    // the handlers go before the window does
    Bind(wxEVT_DESTROY, &zvTextCtrl::OnInputMethodDestroy, this);
}

void zvTextCtrl::RemoveInputMethod()
{
    if (!m_imeBridgeInstalled)
        return;
    m_imeBridgeInstalled = false;
    if (m_imContext)
        g_signal_handlers_disconnect_matched(G_OBJECT(m_imContext), G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr,
                                             this);
}

void zvTextCtrl::OnInputMethodDestroy(wxWindowDestroyEvent& event)
{
    if (event.GetEventObject() == this)
        RemoveInputMethod();
    event.Skip();
}

void zvTextCtrl::UpdateInputMethodCursor()
{
    if (!m_imContext || m_carets.empty())
        return;
    const Caret& c = m_carets.front();
    if (c.screenX < 0 || c.screenY < 0)
        return;
    GdkRectangle area;
    area.x = c.screenX;
    area.y = c.screenY;
    area.width = std::max(1, m_caretWidth);
    area.height = std::max(1, m_caretHeight);
    gtk_im_context_set_cursor_location(m_imContext, &area);
}
