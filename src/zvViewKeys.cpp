// The view's dispatcher of keys that do something other than type a
// character: cursor and page keys, Insert, Escape, Shift, and the editing
// keys Backspace, Tab, Return and Delete, which run at every caret as one
// undo step. Keys come from the pane's key-down handling, the key commands
// of the command table, and scripts and macros.
#include <wx/defs.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "commands/zvCommandIds.h"
#include "zvDoc.h"
#include "zvTextCtrl.h"
#include "zvUndo.h"
#include "zvView.h"
#include "zvViewText.h"

namespace {

constexpr int kModControl = 1;
constexpr int kModShift = 2;
constexpr int kModAlt = 4;

bool IsMoveKey(int key)
{
    switch (key) {
    case WXK_LEFT:
    case WXK_UP:
    case WXK_RIGHT:
    case WXK_DOWN:
    case WXK_PAGEUP:
    case WXK_PAGEDOWN: return true;
    default: return false;
    }
}

bool IsEditKey(int key)
{
    return key == WXK_BACK || key == WXK_TAB || key == WXK_RETURN || key == WXK_DELETE;
}

// Keys the dispatcher takes without acting: their commands come through
// the key map, so the control must not act on them either.
bool IsSwallowedKey(int key, bool control)
{
    if (control && key == WXK_INSERT)
        return true;
    if (key >= WXK_F1 && key <= WXK_F12)
        return true;
    return key == WXK_PAUSE || key == WXK_NUMPAD_BEGIN || key == WXK_END || key == WXK_HOME;
}

} // namespace

bool zvView::DoKeyAction(int key, int modifiers)
{
    const bool control = (modifiers & kModControl) != 0;
    const bool shift = (modifiers & kModShift) != 0;
    const bool alt = (modifiers & kModAlt) != 0;
    const int pane = m_activePane;
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    if (!ctrl)
        return false;
    ReleaseMultiCaret();
    // A waiting template suggestion is taken back, and the key with it.
    if (WithdrawDeferredTemplate())
        return true;
    const int64_t lengthBefore = ctrl->m_textLength;

    // Inside an active template only edits of the field and moves along it.
    const bool fields = ctrl->m_placeholders.mode == 1;
    int64_t fieldAt = 0;
    if (fields) {
        if (key == WXK_BACK || key == WXK_DELETE) {
            if (ctrl->CaretCount() > 1 || !IsSelectionInTemplateRange())
                return true;
            int64_t a = 0, b = 0;
            ctrl->GetCaretSelection(a, b, 0, true);
            fieldAt = std::min(a, b);
        } else if (key != WXK_LEFT && key != WXK_RIGHT) {
            return true;
        }
    }
    if (IsSwallowedKey(key, control))
        return true;
    if (key != WXK_SHIFT && key != WXK_ALT && key != WXK_CONTROL &&
        (IsMoveKey(key) || IsEditKey(key) || key == WXK_INSERT || key == WXK_ESCAPE))
        RecordMacroStep(ID_PROCESS_KEY, key, shift ? 1 : 0, control ? 1 : 0, false);
    // Paging leaves only the main caret.
    if (ctrl->CaretCount() > 1 && (key == WXK_PAGEUP || key == WXK_PAGEDOWN))
        RemoveCaretsForPane(pane, -1);
    if (key == WXK_CONTROL)
        return true;

    bool handled = false;
    if (key > WXK_CONTROL) {
        if (IsMoveKey(key))
            handled = MoveByKey(key, shift, control);
        else if (key == WXK_INSERT)
            handled = ToggleInsertMode();
    } else {
        switch (key) {
        case WXK_BACK:
        case WXK_TAB:
        case WXK_RETURN:
        case WXK_DELETE:
            EditKeyAtCarets(key, shift, alt);
            // Taken even when nothing changed (a read-only document): the
            // control must not edit its text behind the undo history.
            handled = true;
            break;
        case WXK_ESCAPE: handled = OnEscape(); break;
        case WXK_SHIFT: handled = SetSelectMode(true, true); break;
        default: break;
        }
    }
    if (fields && (key == WXK_BACK || key == WXK_DELETE))
        OnTemplateFieldTyped(fieldAt, ctrl->m_textLength - lengthBefore);
    return handled;
}

bool zvView::EditKeyAtCarets(int key, bool shift, bool alt)
{
    (void)alt;  // no editing key has an Alt form here
    const int pane = m_activePane;
    viewData& d = m_panes[pane & 1];
    zvTextCtrl* ctrl = d.textCtrl;
    zvDocument* doc = GetZvDocument();
    if (!ctrl || !doc || doc->IsReadOnly())
        return false;
    const int64_t count = ctrl->CaretCount();
    const bool several = count >= 2;
    bool wasHeld = false;
    // From the last caret to the first: an edit at a caret moves only the
    // carets behind it, so those still to be served keep their places.
    std::vector<std::pair<int64_t, int>> order;
    if (several) {
        if (m_incSearchActive && !m_incSearchHeld)
            CancelIncrementalSearch();
        FinishCtrlInput();
        if (m_timer)
            m_timer->Stop();
        doc->CloseGroups(this);
        doc->Replace(this, UNDO_GROUP_OPEN, d.caretPos, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
        wasHeld = BeginUpdateForPane(pane, true);
        SyncCaretListForPane(pane);
        for (int k = 0; k < int(count); ++k) {
            int64_t a = 0, b = 0;
            ctrl->GetCaretSelection(a, b, k, true);
            order.emplace_back(std::min(a, b), k);
        }
        std::sort(order.begin(), order.end(), [](const auto& x, const auto& y) {
            return x.first != y.first ? x.first > y.first : x.second > y.second;
        });
    } else {
        order.emplace_back(0, 0);
    }

    bool changed = false;
    for (const auto& entry : order) {
        const int k = entry.second;
        // An edit may have merged carets.
        if (k >= int(ctrl->CaretCount()))
            continue;
        int result = 0;
        switch (key) {
        case WXK_BACK: result = DeleteChar(true, several, k); break;
        case WXK_DELETE: result = DeleteChar(false, several, k); break;
        case WXK_TAB: result = TypeTab(shift, false, several, k); break;
        case WXK_RETURN: result = TypeReturn(shift, several, k); break;
        default: break;
        }
        changed = changed || result != 0;
    }

    if (several) {
        doc->Replace(this, UNDO_GROUP_CLOSE, d.caretPos, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
        if (!wasHeld)
            EndUpdateForPane(pane);
        SyncCaretListForPane(pane);
        MergeOverlappingCarets();
        UpdateCaretStatusForPane(pane);
    }
    return changed;
}

bool zvView::PlayKey(bool actionKey, int code, bool shift, bool control, bool alt)
{
    if (actionKey)
        return DoKeyAction(MapNumpadKey(code),
                           (control ? kModControl : 0) | (shift ? kModShift : 0) | (alt ? kModAlt : 0));
    if (code <= 0 || code > 0x10FFFF)
        return false;
    return TypeCharWithTags(uint32_t(code), shift, false, 0) != 0;
}
