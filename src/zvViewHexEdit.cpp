// Editing bytes in a hex pane: typed digits and characters overwrite the
// byte at the caret in the pane's buffer (written back later); insertions,
// deletions, cuts and pastes change the working file at once and reload the
// pane. Every change goes into the document's undo history with the pane's
// hex mode and caret side; a change whose write failed leaves no entry.
#include <wx/log.h>

#include <algorithm>
#include <new>
#include <vector>

#include "commands/zvCommandIds.h"
#include "common/Log.h"
#include "zvDoc.h"
#include "zvTextCtrl.h"
#include "zvView.h"
#include "zvViewHex.h"

namespace {

// One half of the undo record of a byte overwrite: the caret's side, the
// byte, its two digits and the digit position.
constexpr int64_t kStateBytes = 5;

void PutState(uint8_t* out, const HexCell& cell)
{
    out[0] = cell.textSide ? 1 : 0;
    out[1] = cell.value;
    out[2] = uint8_t(cell.high);
    out[3] = uint8_t(cell.low);
    out[4] = uint8_t(cell.digitPosition);
}

bool IsIgnoredKey(uint32_t c)
{
    switch (c) {
    case 27:
    case 13:
    case WXK_END:
    case WXK_HOME:
    case WXK_PAUSE:
    case WXK_NUMPAD_BEGIN:
    case WXK_LEFT:
    case WXK_RIGHT:
    case WXK_UP:
    case WXK_DOWN:
    case WXK_PAGEUP:
    case WXK_PAGEDOWN:
    case WXK_SHIFT:
    case WXK_ALT:
    case WXK_CONTROL:
    case ID_NEXT_LINE:
    case ID_PREV_LINE:
        return true;
    default:
        return c >= WXK_F1 && c <= WXK_F12;
    }
}

}  // namespace

// ---- the cell at the caret -----------------------------------------------------------------

namespace {

// The main caret's selection of a hex pane as document offsets, ordered.
bool HexSelection(zvView& view, int pane, int64_t& s, int64_t& e)
{
    // The view's record, not the control: a selection may reach beyond the
    // loaded bytes.
    viewData& d = view.GetPaneData(pane);
    if (!d.textCtrl)
        return false;
    s = std::min(d.selectionStart, d.selectionEnd);
    e = std::max(d.selectionStart, d.selectionEnd);
    return true;
}

// Puts the caret of a hex pane on the byte at offset (on its second digit
// when asked), loading the bytes around it when they are not loaded.
void PlaceHexCaret(zvView& view, int pane, int64_t offset, bool secondDigit)
{
    viewData& d = view.GetPaneData(pane);
    zvTextCtrl* ctrl = d.textCtrl;
    zvDocument* doc = view.GetZvDocument();
    if (!ctrl || !doc)
        return;
    const int64_t length = std::max<int64_t>(0, doc->GetFileLength());
    offset = std::clamp<int64_t>(offset, 0, length);
    if (offset < d.segmentStart || offset > d.segmentEnd || (offset == d.segmentEnd && d.segmentEnd < length))
        view.ScrollToPositionForPane(pane, offset, 5);
    int64_t position = ctrl->HexByteToPosition(offset - d.segmentStart);
    if (secondDigit && !ctrl->IsHexTextSide())
        ++position;
    {
        wxMutexLocker lock(textCtrlMutex());
        ctrl->SetSelection(position, position, false, true, false, 0);
    }
    view.SyncCaretListForPane(pane);
    view.UpdateCaretStatusForPane(pane);
    ctrl->Refresh(false);
}

}  // namespace

bool zvView::GetHexCell(HexCell& cell)
{
    viewData& d = GetActivePaneData();
    zvTextCtrl* ctrl = d.textCtrl;
    if (!ctrl)
        return false;
    const zvTextCtrl::HexCharacterInfo info = ctrl->CharacterInfoAtCaret();
    int64_t s = 0;
    int64_t e = 0;
    HexSelection(*this, m_activePane, s, e);
    const int64_t p = s - d.segmentStart;
    cell.value = p >= 0 && p < int64_t(d.hexBytes.size()) ? d.hexBytes[size_t(p)] : 0;
    cell.high = info.digits[0] ? info.digits[0] : L' ';
    cell.low = info.digits[1] ? info.digits[1] : L' ';
    cell.character = info.character;
    cell.textSide = info.textSide;
    cell.digitPosition = info.positionCode;
    return true;
}

bool zvView::SetHexCell(const HexCell& cell)
{
    viewData& d = GetActivePaneData();
    zvTextCtrl* ctrl = d.textCtrl;
    if (!ctrl)
        return false;
    int64_t s = 0;
    int64_t e = 0;
    HexSelection(*this, m_activePane, s, e);
    const int64_t p = s - d.segmentStart;
    const int64_t n = d.segmentEnd - d.segmentStart;
    if (p >= 0 && p < n && int64_t(d.hexBytes.size()) == n + 1)
        d.hexBytes[size_t(p)] = cell.value;
    HexEdit edit;
    edit.digits[0] = cell.high;
    edit.digits[1] = cell.low;
    edit.value = cell.value;
    edit.character = cell.character;
    edit.textSide = cell.textSide;
    edit.moveKind = cell.digitPosition == 3 ? 3 : 0;
    ctrl->ApplyHexEdit(edit);
    return true;
}

bool zvView::ComposeHexCell(HexCell& cell)
{
    if (cell.textSide) {
        cell.value = uint8_t(uint32_t(cell.character) & 0xff);
        cell.high = zvhex::UpperDigit(cell.value >> 4);
        cell.low = zvhex::UpperDigit(cell.value & 15);
    } else {
        const int h = zvhex::DigitValue(uint32_t(cell.high));
        const int l = zvhex::DigitValue(uint32_t(cell.low));
        cell.value = h < 0 || l < 0 ? 0 : uint8_t(h * 16 + l);
        cell.high = zvhex::UpperDigit(cell.value >> 4);
        cell.low = zvhex::UpperDigit(cell.value & 15);
    }
    // The character column shows the byte whichever side was typed on.
    cell.character = cell.value >= 32 && cell.value <= 126 ? wchar_t(cell.value) : L'.';
    SetHexCell(cell);
    return true;
}

bool zvView::RestoreHexEdit(const uint8_t* state, int64_t size)
{
    if (!state || size < kStateBytes || !IsHexMode() || !GetActiveTextCtrl())
        return false;
    viewData& d = GetActivePaneData();
    int64_t s = 0;
    int64_t e = 0;
    HexSelection(*this, m_activePane, s, e);
    HexCell cell;
    GetHexCell(cell);
    cell.value = state[1];
    cell.textSide = state[0] != 0;
    cell.character = wchar_t(cell.value);
    cell.high = zvhex::UpperDigit(cell.value >> 4);
    cell.low = zvhex::UpperDigit(cell.value & 15);
    cell.digitPosition = 0;
    cell.textSide = GetActiveTextCtrl()->IsHexTextSide();
    ComposeHexCell(cell);
    if (d.textCtrl)
        d.textCtrl->SetChanged(true);
    // Back to the digit the caret stood on.
    PlaceHexCaret(*this, m_activePane, s, state[4] == 1);
    return true;
}

// ---- typing -------------------------------------------------------------------------------

int zvView::TypeHexChar(uint32_t c, int caret)
{
    const int pane = m_activePane;
    viewData& d = m_panes[pane & 1];
    zvTextCtrl* ctrl = d.textCtrl;
    zvDocument* doc = GetZvDocument();
    if (!d.hexMode || !ctrl || !doc || doc->IsReadOnly() || IsIgnoredKey(c))
        return 0;
    BeginEdit(true, false, true);
    SetSelectExtend(false);
    int64_t s = 0;
    int64_t e = 0;
    HexSelection(*this, pane, s, e);
    const int64_t length = std::max<int64_t>(0, doc->GetFileLength());
    const bool selection = e > s;
    int result = 0;

    if (c == 127 || c == 8) {
        int64_t from = s;
        int64_t to = e;
        if (!selection) {
            if (c == 127)
                to = std::min(length, s + 1);
            else
                from = std::max<int64_t>(0, s - 1);
        }
        if (to > from)
            result = HexReplace(nullptr, 0, selection, from, to) ? 1 : 0;
        EndEdit(caret);
        return result;
    }

    HexCell cell;
    GetHexCell(cell);
    uint8_t record[2 * kStateBytes] = {};
    PutState(record, cell);
    const bool overwrite = !selection && s < length;
    if (cell.textSide) {
        if (overwrite) {
            cell.character = wchar_t(c);
            ComposeHexCell(cell);
            PutState(record + kStateBytes, cell);
            ctrl->SetChanged(true);
            doc->Replace(this, UNDO_TYPED_CHAR, s, record, sizeof record, nullptr, 0, 0, -1, -1, 0, 0);
            PlaceHexCaret(*this, pane, s + 1, false);
            result = 1;
        } else {
            const wchar_t typed = wchar_t(c);
            std::vector<char> bytes;
            if (EncodeHexText(doc->GetEncoding(), &typed, 1, bytes) > 0) {
                doc->Replace(this, UNDO_GROUP_OPEN, s, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
                result = HexReplace(reinterpret_cast<const uint8_t*>(bytes.data()), int64_t(bytes.size()), selection,
                                    s, e)
                             ? 1
                             : 0;
                doc->Replace(this, UNDO_GROUP_CLOSE, s, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
                if (result)
                    PlaceHexCaret(*this, pane, s + int64_t(bytes.size()), false);
            }
        }
        EndEdit(caret);
        return result;
    }

    const int v = zvhex::DigitValue(c);
    if (v < 0) {
        EndEdit(caret);
        return 0;
    }
    const wchar_t digit = zvhex::UpperDigit(v);
    if (overwrite) {
        const bool second = cell.digitPosition == 1;
        if (second)
            cell.low = digit;
        else
            cell.high = digit;
        cell.textSide = false;
        cell.digitPosition = 0;
        ComposeHexCell(cell);
        cell.digitPosition = second ? 2 : 1;
        PutState(record + kStateBytes, cell);
        ctrl->SetChanged(true);
        doc->Replace(this, UNDO_TYPED_CHAR, s, record, sizeof record, nullptr, 0, 0, -1, -1, 0, 0);
        // After the first digit the caret waits on the second; after the
        // second it goes on to the next byte.
        if (second)
            PlaceHexCaret(*this, pane, s + 1, false);
        else
            PlaceHexCaret(*this, pane, s, true);
        result = 1;
    } else {
        doc->Replace(this, UNDO_GROUP_OPEN, s, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
        const uint8_t placeholder = uint8_t(c);
        if (HexReplace(&placeholder, 1, selection, s, e)) {
            PlaceHexCaret(*this, pane, s, false);
            GetHexCell(cell);
            PutState(record, cell);
            cell.high = digit;
            cell.low = L'0';
            cell.textSide = false;
            cell.digitPosition = 0;
            ComposeHexCell(cell);
            cell.digitPosition = 1;
            PutState(record + kStateBytes, cell);
            ctrl->SetChanged(true);
            doc->Replace(this, UNDO_TYPED_CHAR, s, record, sizeof record, nullptr, 0, 0, -1, -1, 0, 0);
            PlaceHexCaret(*this, pane, s, true);
            result = 1;
        }
        doc->Replace(this, UNDO_GROUP_CLOSE, s, nullptr, 0, nullptr, 0, 0, -1, -1, 0, 0);
    }
    EndEdit(caret);
    return result;
}

// ---- replacing byte ranges ----------------------------------------------------------------

bool zvView::HexReplace(const uint8_t* bytes, int64_t count, bool selection, int64_t from, int64_t to)
{
    zvDocument* doc = GetZvDocument();
    const int pane = m_activePane;
    if (!doc || doc->IsReadOnly() || !IsHexModeForPane(pane))
        return false;
    if (from < 0 || to < 0)
        HexSelection(*this, pane, from, to);
    if (to < from)
        std::swap(from, to);
    count = bytes ? std::max<int64_t>(0, count) : 0;
    // The history keeps the bytes that go from the file itself: every
    // pane's edits must be there first.
    if (!doc->WritePendingPaneEdits())
        return false;
    const int64_t before = doc->GetFileLength();
    const UndoMark mark = doc->GetUndoMark();
    if (!doc->Replace(this, UNDO_REPLACE, from, bytes, count, nullptr, selection ? 1 : 0, 0, from, to, 0, 0))
        return false;
    if (WriteHexRangeForPane(pane, from, to, false, false, false, bytes, count) < 0) {
        // Nothing changed in the file: no entry may describe the change.
        doc->DropUndoSince(mark);
        return false;
    }
    const int64_t change = doc->GetFileLength() - before;
    NotifyTextChanged(from, change, 0);
    doc->AdjustOtherPanes(this, pane, from, to, change, 0);
    return true;
}

bool zvView::HexReplaceSelection(const uint8_t* bytes, int64_t count)
{
    zvDocument* doc = GetZvDocument();
    if (!bytes || count <= 0 || !doc || doc->IsReadOnly() || !IsHexMode())
        return false;
    BeginEdit(true, false, true);
    SetSelectExtend(false);
    int64_t s = 0;
    int64_t e = 0;
    HexSelection(*this, m_activePane, s, e);
    const bool ok = HexReplace(bytes, count, e > s, s, e);
    if (ok)
        PlaceHexCaret(*this, m_activePane, s + count, false);
    EndEdit(0);
    return ok;
}

int64_t zvView::WriteHexRangeForPane(int pane, int64_t from, int64_t to, bool cut, bool copy, bool append,
                                     const uint8_t* bytes, int64_t count)
{
    pane &= 1;
    viewData& d = m_panes[pane];
    zvDocument* doc = GetZvDocument();
    if (!doc || doc->GetFileLength() < 0)
        return -1;
    if (!doc->WritePendingPaneEdits())
        return -1;
    const int64_t length = doc->GetFileLength();
    const int64_t top = GetFirstVisibleOffsetForPane(pane);
    from = std::clamp<int64_t>(from, 0, length);
    to = std::clamp<int64_t>(to, 0, length);
    if (to < from)
        std::swap(from, to);
    const int64_t r = to - from;
    const bool inserting = bytes && count > 0;
    const bool pureCopy = copy && !cut && !inserting;

    if (r > 0 && (cut || copy)) {
        // Nothing leaves the file that did not reach the clipboard.
        zvTextCtrl* ctrl = d.textCtrl;
        std::vector<char> buffer;
        try {
            buffer.resize(size_t(r));
        } catch (const std::bad_alloc& e) {
            LogStream("zvHexView", __LINE__, true) << e.what();
            doc->ShowError(_("HEX file read error") + doc->GetFilename(), false);
            return -1;
        }
        int64_t got = 0;
        if (doc->Seek(from) == from) {
            while (got < r) {
                const ssize_t n = doc->ReadBytes(buffer.data() + got, size_t(r - got));
                if (n <= 0)
                    break;
                got += n;
            }
        }
        if (got != r || !ctrl || !ctrl->CopyBytesToClipboard(buffer.data(), r, append)) {
            doc->ShowError(_("HEX file read error") + doc->GetFilename(), false);
            return -1;
        }
        if (pureCopy)
            return from;
    } else if (pureCopy) {
        return from;
    }
    if (r == 0 && !inserting)
        return cut ? from : from;

    // Line-bound state and the line index follow the change.
    const int64_t line = doc->GetLineOfOffset(from);
    const int64_t removedLines = r > 0 ? doc->CountLinesBetween(from, to) : 0;
    const int64_t insertedLines = inserting ? doc->CountLineTerminators(reinterpret_cast<const char*>(bytes), count) : 0;
    std::vector<char> data;
    std::vector<wchar_t> wide;
    try {
        if (inserting) {
            data.assign(reinterpret_cast<const char*>(bytes), reinterpret_cast<const char*>(bytes) + count);
            wide.assign(bytes, bytes + count);
        }
    } catch (const std::bad_alloc& e) {
        LogStream("zvHexView", __LINE__, true) << e.what();
        doc->ShowError(_("HEX file read error") + doc->GetFilename(), false);
        return -1;
    }
    bool touched = false;
    if (!doc->ReplaceBytes(inserting ? &data : nullptr, inserting ? count : 0, from, to, &touched)) {
        const wxString message = _("HEX file read/write error");
        LogStream("zvHexView", __LINE__, true) << message << " " << doc->GetTempFilePath();
        doc->ShowError(message, touched);
        return -1;
    }
    AdjustLinesForEdit(pane, from, to, inserting ? wide.data() : nullptr, inserting ? count : 0);
    const int64_t byteDelta = doc->GetFileLength() - length;
    const int64_t lineDelta = insertedLines - removedLines;
    if (lineDelta != 0) {
        doc->ShiftLineIndex(from, byteDelta, line, lineDelta);
    } else if (removedLines > 0) {
        doc->ShiftLineIndex(from, byteDelta, line, 1);
        doc->ShiftLineIndex(from, 0, line, -1);
    } else {
        doc->ShiftLineIndex(from, byteDelta, line, 0);
    }

    BeginUpdateForPane(pane, true);
    // The pane's bytes are stale: reload around the old top.
    d.hexBytes.clear();
    if (d.textCtrl)
        d.textCtrl->SetChanged(false);
    const int64_t newTop = top <= from ? top : std::max(from, top + byteDelta);
    d.segmentStart = d.segmentEnd = 0;
    LoadHexSegmentForPane(pane, std::max<int64_t>(0, newTop - int64_t(HexBytesPerLine()) * 4),
                          std::max<int64_t>(d.segmentLength, int64_t(HexBytesPerLine()) * 64));
    doc->Modify(true);
    d.selectionStart = d.selectionEnd = d.anchor = d.caretPos = from;
    ScrollToPositionForPane(pane, from, inserting ? 5 : 4);
    SetSelectionForPane(pane, from, from, true, true);
    EndUpdateForPane(pane);
    return from;
}

bool zvView::HexInsertDelete(int64_t count, bool deleteBytes)
{
    zvDocument* doc = GetZvDocument();
    // Negative counts come only from a bad dialog entry, macro or script:
    // never a size.
    if (count <= 0 || !doc || doc->IsReadOnly() || !IsHexMode())
        return false;
    int64_t s = 0;
    int64_t e = 0;
    HexSelection(*this, m_activePane, s, e);
    if (deleteBytes) {
        BeginEdit(true, false, true);
        SetSelectExtend(false);
        const int64_t length = std::max<int64_t>(0, doc->GetFileLength());
        const int64_t to = std::min(length, s + std::min(count, length));
        const bool ok = to > s && HexReplace(nullptr, 0, true, s, to);
        EndEdit(0);
        return ok;
    }
    std::vector<uint8_t> spaces;
    try {
        if (count > zvhex::kMostInsertBytes)
            throw std::bad_alloc();
        spaces.assign(size_t(count), uint8_t(0x20));
    } catch (const std::exception& ex) {
        LogStream("zvHexView", __LINE__, true) << ex.what();
        doc->ShowError(_("HEX insert/delete error"), false);
        return false;
    }
    BeginEdit(true, false, true);
    SetSelectExtend(false);
    const bool ok = HexReplace(spaces.data(), count, false, s, s);
    EndEdit(0);
    return ok;
}

void zvView::OnHexInsert(wxCommandEvent& /*event*/)
{
    int choice = 0;
    wxString text = "1";
    if (IsHexMode() && ShowHexInsertDeleteDialog(choice, text)) {
        long long count = 0;
        if (text.Trim(true).Trim(false).ToLongLong(&count) && count > 0) {
            RecordMacroStep(ID_HEX_INSERT, count, choice == 1 ? 1 : 0, 0, false);
            HexInsertDelete(count, choice == 1);
        }
    }
    if (zvTextCtrl* ctrl = GetActiveTextCtrl())
        ctrl->SetFocus();
}

bool zvView::HexCopy()
{
    zvDocument* doc = GetZvDocument();
    if (!doc || !IsHexMode() || !GetActiveTextCtrl())
        return false;
    int64_t s = 0;
    int64_t e = 0;
    HexSelection(*this, m_activePane, s, e);
    int64_t n = std::max<int64_t>(1, e - s);
    if (n > zvhex::kMostCopyBytes) {
        // The listing takes about 32 bytes of memory per byte: refused.
        LogStream("zvHexView", __LINE__, true) << "a hex copy of " << n << " bytes exceeds the limit";
        doc->ShowError(_("HEX copy error"), false);
        return false;
    }
    if (!doc->WritePendingPaneEdits())
        return false;
    std::vector<uint8_t> bytes;
    std::vector<wchar_t> text;
    int64_t chars = 0;
    try {
        bytes.resize(size_t(n));
        int64_t got = 0;
        if (doc->Seek(s) == s) {
            while (got < n) {
                const ssize_t r = doc->ReadBytes(bytes.data() + got, size_t(n - got));
                if (r <= 0)
                    break;
                got += r;
            }
        }
        n = got;
        chars = FormatHexLines(m_activePane, bytes.data(), n, s, text, true);
    } catch (const std::bad_alloc& ex) {
        LogStream("zvHexView", __LINE__, true) << ex.what();
        doc->ShowError(_("HEX copy error"), false);
        return false;
    }
    if (n <= 0)
        return false;
    const bool copied = CopyTextToClipboard(text.data(), chars, false) != 0;
    if (copied)
        AddClipboardToHistory();
    return copied;
}

void zvView::OnHexCopy(wxCommandEvent& /*event*/)
{
    HexCopy();
    if (zvTextCtrl* ctrl = GetActiveTextCtrl())
        ctrl->SetFocus();
}
