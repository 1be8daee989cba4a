// The view's own events beside its commands: switching panes, the answers
// of the document window's notification bar, the wiring of each pane
// control's input events, the end of an incremental search, the word at
// the caret for completion and smart templates, insert mode, the
// multi-caret test and the clipboard history.
#include "zvView.h"

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/log.h>

#include <algorithm>
#include <cwctype>
#include <string>

#include "Generated/zvConfig.h"
#include "common/Log.h"
#include "main.h"
#include "zvDoc.h"
#include "zvLangSyntax.h"
#include "zvTextCtrl.h"
#include "zvTextIme.h"

// zvEVT_NOTIFICATION_BUTTON (zvMDIChildFrame.h) is queued by the document
// window when a button of its notification bar is pressed: id the kind of
// notification, integer the button.

namespace {

// Notification kinds of the document window's bar.
constexpr int kNoteChangedOnDisk = 10000;
constexpr int kNoteDeleted = 10001;
constexpr int kNoteSortLock = 10002;
constexpr int kNoteBecameWritable = 10003;
constexpr int kNoteBecameReadOnly = 10004;

// The longest stretch of a line looked at on each side of the caret when
// collecting the word there.
constexpr int64_t kWordScanLimit = 20000;

wxString ReadSetting(const char* key, const char* def)
{
    return zvConfig::Get()->ReadValue("Settings", key, def, false);
}

bool ReadFlag(const char* key, const char* def)
{
    const wxString value = ReadSetting(key, def);
    return value.IsSameAs("true", false) || value == "1";
}

bool AutomationRuns()
{
    const ZvxApp* app = ZvxApp::Get();
    return app && (app->IsScriptRunning() || app->IsMacroPlaying());
}

}  // namespace

const wxEventType& zvView::NotificationButtonEventType() { return zvEVT_NOTIFICATION_BUTTON; }

// ---- the other pane and the notification bar -----------------------------------------------

void zvView::OnNextPane(wxCommandEvent& /*event*/)
{
    if (!m_frame)
        return;
    ResetIncrementalSearch(true);
    SwitchPane();
    if (zvTextCtrl* ctrl = GetActiveTextCtrl()) {
        ctrl->SetFocus();
        ctrl->Refresh(false);
    }
}

void zvView::OnNotificationAnswer(wxCommandEvent& event)
{
    const int kind = event.GetId();
    const bool yes = event.GetInt() == wxID_YES;
    zvDocument* doc = GetZvDocument();
    if (doc) {
        switch (kind) {
        case kNoteChangedOnDisk:
            if (yes)
                doc->ReloadFromDisk(true, ReadFlag("Make Changed Files Active", "false"));
            doc->HideNotifications();
            break;
        case kNoteDeleted:
            doc->HideNotifications();
            if (yes)
                doc->SetDeletedKept(true);
            if (!yes) {
                // Closing without a question would throw away edits that
                // exist nowhere else now: only an unchanged document closes
                // silently; a changed one goes through the normal close,
                // which asks to save it.
                if (!doc->WritePendingPaneEdits()) {
                    ZV_LOG << "zvView: the deleted file's document stays open: its edits could not be kept" << std::endl;
                    break;
                }
                wxDocManager* manager = doc->GetDocumentManager();
                if (manager && manager->GetCurrentDocument() == doc) {
                    wxCommandEvent* close = new wxCommandEvent(wxEVT_MENU, wxID_CLOSE);
                    manager->QueueEvent(close);
                }
            }
            break;
        case kNoteSortLock:
            doc->StopSort();
            break;
        case kNoteBecameWritable:
        case kNoteBecameReadOnly: {
            const bool readOnly = kind == kNoteBecameReadOnly;
            if (yes) {
                // Only the write bits follow; the other bits of the file
                // (who may read it) stay as they are.
                if (zvConfig::Get()->m_ChangeReadOnly)
                    zvDocument::SetFileWritePermission(doc->GetFilename(), readOnly ? 2 : 1);
                doc->SetReadOnly(readOnly, false);
            }
            doc->HideNotifications();
            doc->UpdateAllViews();
            break;
        }
        default: break;
        }
    }
    if (m_frame)
        m_frame->SetFocus();
}

// ---- pane event wiring ----------------------------------------------------------------------

void zvView::BindPaneEvents(int pane)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    if (!ctrl)
        return;
    // Handlers bound here run before the control's own event table.
    ctrl->Bind(wxEVT_KEY_DOWN, &zvView::OnPaneKeyDown, this);
    ctrl->Bind(wxEVT_KEY_UP, &zvView::OnPaneKeyUp, this);
    ctrl->Bind(wxEVT_CHAR, &zvView::OnPaneChar, this);
    ctrl->Bind(TEXT_COMPOSITION_EVENT, &zvView::OnPaneComposition, this);
    for (const wxEventTypeTag<wxScrollWinEvent>& type :
         {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
          wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK,
          wxEVT_SCROLLWIN_THUMBRELEASE})
        ctrl->Bind(type, &zvView::OnPaneScrollWin, this);
    ctrl->Bind(wxEVT_SIZE, &zvView::OnPaneSize, this);
    ctrl->Bind(wxEVT_SET_FOCUS, &zvView::OnPaneSetFocus, this);
    ctrl->Bind(wxEVT_KILL_FOCUS, &zvView::OnPaneKillFocus, this);
    ctrl->Bind(wxEVT_LEFT_DOWN, &zvView::OnPaneLeftDown, this);
    ctrl->Bind(wxEVT_LEFT_UP, &zvView::OnPaneLeftUp, this);
    ctrl->Bind(wxEVT_MIDDLE_DOWN, &zvView::OnPaneMiddleDown, this);
    ctrl->Bind(wxEVT_MIDDLE_UP, &zvView::OnPaneMiddleUp, this);
    ctrl->Bind(wxEVT_RIGHT_DOWN, &zvView::OnPaneRightDown, this);
    ctrl->Bind(wxEVT_RIGHT_UP, &zvView::OnPaneRightUp, this);
    ctrl->Bind(wxEVT_MOTION, &zvView::OnPaneMotion, this);
    ctrl->Bind(wxEVT_LEFT_DCLICK, &zvView::OnPaneLeftDClick, this);
    ctrl->Bind(wxEVT_MOUSEWHEEL, &zvView::OnPaneMouseWheel, this);
    SetPaneDropTarget(pane);
}

void zvView::OnPaneKillFocus(wxFocusEvent& event)
{
    ResetIncrementalSearch(false);
    event.Skip();
}

// ---- incremental search ---------------------------------------------------------------------

bool zvView::EndIncrementalSearch()
{
    const bool wasActive = m_incSearchActive != 0;
    m_incSearchActive = 0;
    m_incSearchText.clear();
    // Only the search's own prompt gives way to the idle text.
    if (wasActive)
        if (zvMain* frame = GetMainFrame())
            frame->ResetStatusMessage();
    return true;
}

void zvView::CancelIncrementalSearch()
{
    if (m_incSearchActive && !m_incSearchHeld)
        EndIncrementalSearch();
}

void zvView::ResetIncrementalSearch(bool resetCtrl)
{
    CancelIncrementalSearch();
    if (!resetCtrl)
        return;
    if (zvTextCtrl* ctrl = GetActiveTextCtrl()) {
        // The control's focus-lost routine: mouse selection stops, the focus
        // and extension flags clear, a visible selection repaints.
        wxFocusEvent lost(wxEVT_KILL_FOCUS, ctrl->GetId());
        lost.SetEventObject(ctrl);
        ctrl->OnKillFocus(lost);
    }
}

// ---- the word at the caret ------------------------------------------------------------------

wxString zvView::WordAroundIndex(const std::wstring& text, int64_t pos, const wchar_t* delimiters, bool tagChars,
                                 int64_t& start)
{
    start = pos;
    const int64_t n = int64_t(text.size());
    if (pos < 0 || pos > n || n == 0)
        return wxString();
    const bool hasDelimiters = delimiters && *delimiters;
    auto ends = [&](wchar_t c) {
        if (c == L'\r' || c == L'\n')
            return true;
        if (tagChars && (c == L'<' || c == L'/'))
            return false;
        if (hasDelimiters)
            return c == L'{' || c == L'}' || std::wcschr(delimiters, c) != nullptr;
        const bool word = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
                          c == L'_' || uint32_t(c) > 127;
        return !word;
    };
    int64_t from = pos;
    while (from > 0 && !ends(text[size_t(from - 1)]))
        --from;
    int64_t to = pos;
    while (to < n && !ends(text[size_t(to)]))
        ++to;
    start = from;
    return wxString(text.data() + from, size_t(to - from));
}

wxString zvView::GetWordAtCaret(int64_t& start, bool noTagChars)
{
    start = 0;
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!ctrl)
        return wxString();
    try {
        // The caret's line around the caret, up to its terminators.
        std::wstring before;
        std::wstring after;
        wchar_t c = 0;
        for (int64_t d = -1; d >= -kWordScanLimit && ctrl->CharAtCaret(d, 0, c) && c != L'\r' && c != L'\n'; --d)
            before.push_back(c);
        for (int64_t d = 0; d < kWordScanLimit && ctrl->CharAtCaret(d, 0, c) && c != L'\r' && c != L'\n'; ++d)
            after.push_back(c);
        std::reverse(before.begin(), before.end());
        const int64_t caret = int64_t(before.size());
        const std::wstring line = before + after;
        if (line.empty())
            return wxString();
        int32_t language = -1;
        if (zvDocument* doc = GetZvDocument())
            language = doc->GetLanguage();
        const wchar_t* delimiters = language >= 0 ? zvLangSyntax::GetDelimiters(language) : nullptr;
        const bool tagChars = !noTagChars && language >= 0 && zvLangSyntax::IsHTMLLanguage(language);
        int64_t from = 0;
        const wxString word = WordAroundIndex(line, caret, delimiters, tagChars, from);
        start = ctrl->CaretIndex(0) - caret + from;
        return word;
    } catch (const std::bad_alloc&) {
        ZV_LOG << "zvView: out of memory collecting the word at the caret" << std::endl;
        start = 0;
        return wxString();
    }
}

wxString zvView::GetTemplateWordAtCaret(int64_t& start)
{
    const wxString word = GetWordAtCaret(start, true);
    // A one-character word never names a template.
    if (word.length() > 1 && FindSmartTemplate(word))
        return word;
    return wxString();
}

int zvView::OnTypedCharAutoComplete(uint32_t c)
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!ctrl || !ctrl->IsCompletionListShown())
        return 0;
    auto stopTimer = [this] {
        if (m_timer)
            m_timer->Stop();
    };
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || std::iswspace(wint_t(c))) {
        FinishCtrlInput();
        stopTimer();
        return 0;
    }
    int64_t start = 0;
    const wxString word = GetWordAtCaret(start, false);
    if (word.empty()) {
        FinishCtrlInput();
        stopTimer();
        return 0;
    }
    wxString prefix = word;
    prefix.Append(wxUniChar(c));
    if (!UpdateCompletionList(prefix) || !ctrl->IsCompletionListShown())
        FinishCtrlInput();
    return 0;
}

// ---- typing modes ---------------------------------------------------------------------------

bool zvView::IsMultiCaretAllowed() const
{
    if (!GetActiveTextCtrl())
        return false;
    if (!ReadFlag("Multi caret mode", "true"))
        return false;
    const viewData& d = GetActivePaneData();
    if (d.hexMode || d.columnMode || m_typingUndoGroup)
        return false;
    const ZvxApp* app = ZvxApp::Get();
    if (app && app->IsScriptRunning())
        return false;
    return !(app && app->IsMacroPlaying());
}

bool zvView::ToggleInsertMode()
{
    bool insert = true;
    if (!zvConfig::Get()->m_LockInsertMode)
        insert = !ReadFlag("InsertMode", "true");
    zvConfig::Get()->WriteValue("Settings", "InsertMode", insert ? "true" : "false", false);
    SetInsertMode(insert);
    return true;
}

bool zvView::ApplyInsertModeSetting()
{
    SetInsertMode(ReadFlag("InsertMode", "true"));
    SetSelectModeHold(true);
    return SetSelectExtend(false) != 0;
}

// ---- navigation history, bookmarks panel, clipboard history ---------------------------------

void zvView::GoBack()
{
    m_incSearchActive = 0;
    // The main frame's position history comes with the frame; nothing to
    // step through yet.
}

void zvView::GoForward()
{
    m_incSearchActive = 0;
}

void zvView::RefreshBookmarkPanel()
{
    if (zvMain* frame = GetMainFrame())
        frame->RefreshBookmarkList();
}

bool zvView::AddClipboardToHistory()
{
    if (AutomationRuns())
        return true;
    wxString text;
    GetClipboardString(text);
    if (text.empty() || !GetMainFrame())
        return false;
    // The clipboard history panel comes with the main frame.
    return false;
}

// ---- sideways scrolling ---------------------------------------------------------------------

void zvView::OnPaneHorzScroll(wxScrollWinEvent& event)
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!ctrl)
        return;
    const int p = ctrl->GetScrollPos(wxHORIZONTAL);
    const int r = std::max(0, ctrl->GetScrollRange(wxHORIZONTAL));
    const wxEventType type = event.GetEventType();
    int position = p;
    if (type == wxEVT_SCROLLWIN_TOP)
        position = 0;
    else if (type == wxEVT_SCROLLWIN_LINEUP)
        position = p < 1 ? 0 : p - 1;
    else if (type == wxEVT_SCROLLWIN_LINEDOWN)
        position = p + 1;
    else if (type == wxEVT_SCROLLWIN_PAGEUP)
        position = p < 10 ? 0 : p - 10;
    else if (type == wxEVT_SCROLLWIN_PAGEDOWN)
        position = p + 10;
    else if (type == wxEVT_SCROLLWIN_BOTTOM)
        position = 300;
    else if (type == wxEVT_SCROLLWIN_THUMBTRACK || type == wxEVT_SCROLLWIN_THUMBRELEASE)
        position = std::max(0, event.GetPosition());
    position = std::min(position, r);
    // The control scrolls its text with the bar, so the two stay in step.
    ctrl->SetHorizontalScroll(position);
    ctrl->Refresh(false);
}
