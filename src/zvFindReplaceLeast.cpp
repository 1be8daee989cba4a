// Least find engine: next and previous match in the current view.
#include "zvFindReplace.h"

#include <wx/docview.h>

#include <algorithm>

#include "Generated/zvConfig.h"
#include "common/Log.h"
#include "zvDoc.h"
#include "zvView.h"
#include "zvxSettings.h"

namespace {

constexpr size_t kMaxInitialText = 9999;

bool ReadFindFlag(const wxString& key, bool def)
{
    zvConfig* config = zvConfig::Get();
    return config ? zvx_settings::ReadBool(config, "Find/Replace", key, def) : def;
}

wxString StoredFindText()
{
    zvConfig* config = zvConfig::Get();
    return config ? zvx_settings::ReadString(config, "Find/Replace", "Find What") : wxString();
}

void StoreFindText(const wxString& text)
{
    if (zvConfig* config = zvConfig::Get())
        zvx_settings::WriteString(config, "Find/Replace", "Find What", text);
}

// The main caret's selected text; empty when there is none or it is too long.
wxString SelectedText(zvView* view)
{
    if (!view || !view->HasSelection(0))
        return wxString();
    const int64_t start = view->GetSelectionStart(0);
    const int64_t end = view->GetSelectionEnd(0);
    if (end - start <= 0 || end - start > int64_t(kMaxInitialText) * 4)
        return wxString();
    std::vector<wchar_t> chars;
    const int64_t count = view->GetSelectedText(chars, 0);
    if (count <= 0 || size_t(count) > kMaxInitialText)
        return wxString();
    return wxString(chars.data(), size_t(count));
}

bool HasLineBreak(const wxString& text)
{
    return text.find_first_of(wxS("\r\n")) != wxString::npos;
}

} // namespace

wxString zvFindReplace::GetInitialFindText(zvView* view, bool allowLines, const wxString& text, int32_t /*operation*/)
{
    if (!text.empty()) {
        StoreFindText(text);
        return text;
    }
    wxString found;
    if (view) {
        found = SelectedText(view);
        if (found.empty() && !view->HasSelection(0) && ReadFindFlag("Select Word", true)) {
            int64_t start = 0;
            found = view->GetWordAtCaret(start, false);
            if (found.length() > kMaxInitialText)
                found.Truncate(kMaxInitialText);
        }
    }
    if (!allowLines && HasLineBreak(found)) {
        const wxString stored = StoredFindText();
        return HasLineBreak(stored) ? wxString() : stored;
    }
    found.Replace(wxS("\r\n"), wxS("\n"));
    if (!found.empty())
        StoreFindText(found);
    return StoredFindText();
}

bool zvFindReplace::Execute(int32_t operation, int32_t scope, int32_t flags, bool select,
                            const std::vector<wxString>& /*files*/)
{
    m_operation = operation;
    m_lastFound = false;
    ResetAbort();
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    zvView* view = manager ? dynamic_cast<zvView*>(manager->GetCurrentView()) : nullptr;
    if (!view)
        return false;
    if (operation != 0 && operation != 4) {
        ZV_LOG << "find operation " << operation << " is not available yet";
        return false;
    }
    if (flags == 1 && (scope == 0 || scope == 1) && ReadFindFlag("Find Selected", true)) {
        const wxString selected = SelectedText(view);
        if (!selected.empty() && !HasLineBreak(selected))
            StoreFindText(selected);
    }
    m_lastFound = FindInView(view, scope != 0, select);
    return m_lastFound;
}

bool zvFindReplace::FindInView(zvView* view, bool forward, bool select)
{
    zvDocument* doc = view->GetZvDocument();
    const wxString text = StoredFindText();
    if (!doc || text.empty() || view->IsHexMode())
        return false;
    // The search reads the working file: the pane's edits go there first.
    if (!view->WriteBackPane(view->GetActivePane()))
        return false;

    FindOptions options;
    options.SetFindString(text);
    options.SetEncoding(doc->GetEncoding());
    if (ReadFindFlag("Find Match Case", false))
        options.SetFlag(FindFlags::MatchCase);

    const int64_t selStart = view->GetSelectionStart(0);
    const int64_t selEnd = view->GetSelectionEnd(0);
    const int64_t first = view->GetFirstTextOffset();
    const std::vector<int64_t> noTabs;
    int64_t found = -1;
    if (forward) {
        found = doc->FindForward(std::max(first, selEnd), -1, -1, nullptr, 0, -1, 0, noTabs, true, -1, false,
                                 options, this, nullptr);
        if (found < 0 && !IsAborted())
            found = doc->FindForward(first, -1, -1, nullptr, 0, -1, 0, noTabs, true, -1, false, options, this,
                                     nullptr);
    } else {
        found = doc->FindBackward(selStart, -1, nullptr, 0, -1, true, false, options);
        if (found < 0 && !IsAborted())
            found = doc->FindBackward(view->GetDocumentLength(), -1, nullptr, 0, -1, true, false, options);
    }
    if (found < 0 || IsAborted())
        return false;
    const int64_t end = found + int64_t(options.matchLength);
    if (select) {
        if (forward)
            view->SetSelection(std::min(selStart, found), end, true, false, true, false, true);
        else
            view->SetSelection(found, std::max(selEnd, end), false, false, true, false, true);
    } else {
        view->SetSelection(found, end, forward, false, true, false, true);
    }
    return true;
}

bool zvThreadedFindReplace::Start(int32_t operation, int32_t /*scope*/, int32_t /*flags*/, bool /*select*/,
                                  const std::vector<wxString>& /*files*/)
{
    m_operation = operation;
    ZV_LOG << "search in files is not available yet";
    return false;
}
