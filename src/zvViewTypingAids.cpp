// Typing aids of the view that act on the active pane's control: the input
// method's composition with its undo group, the quick-find box's text, the
// document map setting, templates inserted only tentatively, and the words
// of the document offered for completion.
#include <wx/utils.h>

#include <algorithm>
#include <cwchar>
#include <new>

#include "FindReplace/zvLegacyREFind.h"
#include "Generated/zvConfig.h"
#include "common/Log.h"
#include "util/zvCodePages.h"
#include "zvDoc.h"
#include "zvFile.h"
#include "zvLangSyntax.h"
#include "zvTextCtrl.h"
#include "zvUndo.h"
#include "zvView.h"

namespace {

// The completion search looks this far back from the caret and collects at
// most this many characters of matches.
constexpr int64_t kCompletionLookBack = 100000;
constexpr size_t kMatchBufferChars = 20000;
// Words longer than this are neither recorded nor offered.
constexpr size_t kLongestCompletionWord = 1023;
constexpr size_t kSeenGrowth = 20000;

void CloseTypingGroup(zvView& view, zvDocument* doc, int64_t offset)
{
    if (doc)
        doc->Replace(&view, UNDO_GROUP_CLOSE, offset, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
}

bool HasNonAscii(const wxString& text)
{
    for (wxUniChar c : text)
        if (c.GetValue() > 127)
            return true;
    return false;
}

} // namespace

// ---- input-method composition -----------------------------------------------------------------

void zvView::OnPaneComposition(wxCommandEvent& event)
{
    // Not skipped: the view shows the composition itself.
    const wxString text = event.GetString();
    if (!text.empty()) {
        if (!BeginComposition())
            return;
        SetCompositionText(text, event.GetInt() ? 3 : 0);
        return;
    }
    if (m_typingUndoGroup || m_composing)
        EndComposition();
}

bool zvView::BeginComposition()
{
    zvDocument* doc = GetZvDocument();
    viewData& d = m_panes[m_activePane & 1];
    if (!doc || doc->IsReadOnly() || d.hexMode || !d.textCtrl)
        return false;
    if (m_typingUndoGroup)
        return true;
    UpdateFoundHighlights(true);
    m_typingOffset = -1;
    BeginEdit(true, false, true);
    SetSelectExtend(false);
    // One undo group for the whole composition.
    doc->Replace(this, UNDO_GROUP_OPEN, d.caretPos, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
    m_typingUndoGroup = 1;
    if (HasSelection(0)) {
        if (d.columnMode && GetSelectionLineSpan() > 0) {
            // A column block is not deleted: the composition starts at its start.
            SetSelectionForPane(m_activePane, d.selectionStart, d.selectionStart, true, false);
            ScrollToPositionForPane(m_activePane, d.caretPos, 4);
        } else {
            ReplaceTextForPane(m_activePane, nullptr, 0, 1, false, 0, -1, -1, false, 0, false);
        }
    }
    GetActivePaneRef().LeaveAutoColumnMode();
    RemoveExtraCarets();
    m_composing = 1;
    return true;
}

bool zvView::ClearCompositionText()
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    // Replacing the composition by nothing takes its characters away again.
    if (ctrl && !ctrl->m_composition.empty())
        ctrl->SetCompositionText(wxString(), 0);
    return true;
}

void zvView::EndComposition()
{
    ClearCompositionText();
    if (m_typingUndoGroup)
        CloseTypingGroup(*this, GetZvDocument(), m_panes[m_activePane & 1].caretPos);
    m_typingUndoGroup = 0;
    m_composing = 0;
}

bool zvView::EndCompositionIfActive()
{
    if (m_typingUndoGroup)
        EndComposition();
    return true;
}

void zvView::CommitComposition()
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!ctrl || ctrl->m_composition.empty())
        return;
    // The shown text becomes typed text, character by character.
    const wxString text = ctrl->m_composition;
    ctrl->SetCompositionText(wxString(), 0);
    for (wxUniChar c : text)
        TypeCharWithTags(uint32_t(c.GetValue()), false, false, 0);
    if (m_composing)
        EndComposition();
    UpdateCaretStatusForPane(m_activePane);
    wxBell();
}

// ---- quick-find box and document map ----------------------------------------------------------

wxString zvView::TakeQuickFindText()
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    return ctrl ? ctrl->CloseQuickFindPanel() : wxString();
}

bool zvView::ApplyDocumentMapSetting()
{
    zvTextCtrl* first = m_panes[0].textCtrl ? m_panes[0].textCtrl : m_panes[1].textCtrl;
    if (!first)
        return false;
    const bool wanted = zvConfig::Get()->m_DisplayDocMap;
    if (first->m_mapShown == wanted)
        return false;
    wxBusyCursor busy;
    zvTextCtrl* active = GetActiveTextCtrl();
    const bool hadQuickFind = active && active->IsQuickFindShown();
    if (hadQuickFind)
        TakeQuickFindText();
    for (int pane : GetPaneIndices())
        if (zvTextCtrl* ctrl = m_panes[pane].textCtrl)
            ctrl->ShowDocumentMap(wanted);
    if (hadQuickFind && active)
        active->OpenQuickFindPanel();
    return true;
}

// ---- tentative templates ----------------------------------------------------------------------

bool zvView::TakeBackTentativeTemplate()
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!ctrl || ctrl->m_placeholders.mode != 2)
        return false;
    ctrl->m_placeholders.mode = 0;
    ctrl->Refresh(false);
    if (zvDocument* doc = GetZvDocument())
        doc->UndoOrRedo(this, true);
    UpdateCaretStatusForPane(m_activePane);
    return true;
}

bool zvView::WithdrawDeferredTemplate()
{
    return TakeBackTentativeTemplate();
}

int zvTextCtrl::TakeBackTentativeTemplate()
{
    return m_view && m_view->TakeBackTentativeTemplate() ? 1 : 0;
}

// ---- word completion --------------------------------------------------------------------------

std::wstring zvView::BuildCompletionPattern(const wxString& prefix, wchar_t escape, bool wordClassWithDash)
{
    static const wchar_t kAsIs[] = L"$tTpP{}";
    std::wstring escaped;
    for (wxUniChar u : prefix) {
        const wchar_t c = wchar_t(u.GetValue());
        if (!std::wcschr(kAsIs, c) || c == 0)
            escaped.push_back(escape);
        escaped.push_back(c);
    }
    // "$" is the end of a line unless escaped.
    std::wstring pattern;
    for (wchar_t c : escaped) {
        if (c == L'$')
            pattern.push_back(escape);
        pattern.push_back(c);
    }
    pattern += L"[A-Z$#_'0-9";
    if (wordClassWithDash) {
        pattern.push_back(escape);
        pattern.push_back(L'-');
    }
    pattern += L"]++";
    return pattern;
}

bool zvView::CollectWordCompletions(std::vector<wchar_t>& matches, const wxString& prefix)
{
    zvDocument* doc = GetZvDocument();
    if (!doc)
        return false;
    const int64_t caret = GetCaretPositionForPane(m_activePane, 0);
    const wchar_t escape = wchar_t(zvConfig::Get()->m_CaretChar ? zvConfig::Get()->m_CaretChar : 0x5e);
    // The search reads the working file: the panes' edits go there first.
    if (!doc->WritePendingPaneEdits())
        return false;
    try {
        matches.assign(kMatchBufferChars, 0);
    } catch (const std::bad_alloc& e) {
        LogStream("zvViewTypingAids", __LINE__, true) << e.what() << std::endl;
        return false;
    }
    const wchar_t* delimiters = zvLangSyntax::GetDelimiters(doc->GetLanguage());
    const bool dollarDelimits = delimiters && std::wcschr(delimiters, L'$');
    const std::wstring pattern = BuildCompletionPattern(prefix, escape, !dollarDelimits);

    FindOptions options;
    options.flags = FindFlags::RegExp | FindFlags::MatchWord;
    options.regexType = REGEX_LEGACY;
    options.AssignFindString(pattern);
    const int32_t encoding = doc->GetEncoding();
    options.SetEncoding(encoding);
    // Compiled in the width the file search compares in, so that it keeps
    // this compilation (and its escape character).
    const bool decoded = zvFile::IsWideKind(encoding) || (encoding != 4 && GetEncodingMaxCharSize(encoding) > 1) ||
                         HasNonAscii(prefix);
    options.SetFlag(FindFlags::Unicode, decoded);
    if (!zvRegex::CompileOptions(options, uint8_t(escape)))
        return false;

    const int64_t from = std::max<int64_t>(0, caret - kCompletionLookBack);
    const std::vector<int64_t> noTabs;
    doc->FindForward(from, caret, -1, matches.data(), int32_t(matches.size()), -1, 0, noTabs, false, -1, false,
                     options, nullptr, nullptr);
    return matches[0] != 0;
}

bool zvView::AddUniqueCompletionWord(std::vector<wchar_t>& seen, int64_t& used, const wxString& word)
{
    const size_t n = word.length();
    if (n == 0 || n > kLongestCompletionWord)
        return false;
    used = std::clamp<int64_t>(used, 0, int64_t(seen.size()));
    try {
        if (seen.size() - size_t(used) < n + 3)
            seen.resize(seen.size() + kSeenGrowth, 0);
    } catch (const std::bad_alloc& e) {
        LogStream("zvViewTypingAids", __LINE__, true) << e.what() << std::endl;
        return false;
    }
    const std::wstring w = word.ToStdWstring();
    if (used == 0) {
        seen[0] = L' ';
        std::copy(w.begin(), w.end(), seen.begin() + 1);
        seen[n + 1] = L' ';
        used = int64_t(n) + 2;
        return false;
    }
    const std::wstring enclosed = L" " + w + L" ";
    const auto end = seen.begin() + used;
    if (std::search(seen.begin(), end, enclosed.begin(), enclosed.end()) != end)
        return true;
    std::copy(w.begin(), w.end(), seen.begin() + used);
    seen[size_t(used) + n] = L' ';
    used += int64_t(n) + 1;
    return false;
}

bool zvView::AddCompletionCandidate(std::vector<wxString>& priority, std::vector<wxString>& normal,
                                    const wxString& candidate, const wxString& prefix)
{
    if (candidate.empty() || candidate.length() > kLongestCompletionWord)
        return false;
    if (zvConfig::Get()->m_AutoCompletePrioritySort && candidate.StartsWith(prefix))
        priority.push_back(candidate);
    else
        normal.push_back(candidate);
    return true;
}
