// Hex mode of a pane: the pane keeps the raw bytes of a window of the working
// file (viewData::hexBytes, followed by one sentinel 0) and its control shows
// them as hex lines. Entering and leaving the mode, loading and writing back
// that window, the listing format and the word at the caret live here; byte
// editing is in zvViewHexEdit.cpp.
//
// While a pane is in hex mode its record keeps the word-wrap flag it had on
// entry in hexViewState, and its column mode and column state in
// hexFlags[0] and hexFlags[1].
#include "zvViewHex.h"

#include <wx/log.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "Generated/zvConfig.h"
#include "common/Log.h"
#include "util/zvConverter.h"
#include "zvDoc.h"
#include "zvTextCtrl.h"
#include "zvView.h"
#include "zvViewWordRules.h"
#include "commands/zvCommandIds.h"

namespace {

std::wstring TerminatorOf(const zvDocument* doc)
{
    if (!doc)
        return L"\n";
    switch (doc->GetLineTerminator()) {
    case ZV_EOL_CRLF: return L"\r\n";
    case ZV_EOL_CR: return L"\r";
    default: return L"\n";
    }
}

}  // namespace

int zvView::HexAddressDigits()
{
    zvDocument* doc = GetZvDocument();
    return zvhex::AddressDigitsFor(doc ? doc->GetFileLength() : 0);
}

int64_t zvView::FormatHexLines(int /*pane*/, const uint8_t* bytes, int64_t count, int64_t first,
                               std::vector<wchar_t>& out, bool copyForm)
{
    zvDocument* doc = GetZvDocument();
    const std::wstring term = TerminatorOf(doc);
    zvhex::FormatOptions options;
    options.columns = HexBytesPerLine();
    options.addressDigits = HexAddressDigits();
    options.bomSize = doc ? doc->GetBOMSize() : 0;
    options.terminator = term.c_str();
    options.copyForm = copyForm;
    return zvhex::FormatLines(bytes, count, first, options, out);
}

int64_t zvView::DecodeHexBytes(int32_t kind, const uint8_t* bytes, int64_t count, std::vector<wchar_t>& out,
                               bool raw, std::vector<int64_t>* map)
{
    out.clear();
    if (map)
        map->clear();
    count = std::max<int64_t>(0, count);
    if (raw || kind < 3 || kind > 8) {
        out.reserve(size_t(count) + 1);
        for (int64_t i = 0; i < count; ++i)
            out.push_back(wchar_t(bytes[i]));
        out.push_back(0);
        if (map) {
            map->reserve(size_t(count) + 1);
            for (int64_t i = 0; i <= count; ++i)
                map->push_back(i);
        }
        return count;
    }
    const std::vector<char> source(reinterpret_cast<const char*>(bytes), reinterpret_cast<const char*>(bytes) + count);
    uint64_t taken = 0;
    uint64_t produced = 0;
    std::vector<int32_t> starts;
    const bool ok = ConvertBufferToWide(kind, source, out, &taken, &produced, map ? &starts : nullptr, nullptr, true);
    if (!ok) {
        if (zvDocument* doc = GetZvDocument())
            doc->ShowError(_("HEX file conversion error"), false);
    }
    if (map) {
        for (int32_t s : starts)
            map->push_back(s);
        map->push_back(count);
    }
    const int64_t n = int64_t(out.size());
    out.push_back(0);
    return n;
}

int64_t zvView::EncodeHexText(int32_t kind, const wchar_t* text, int64_t count, std::vector<char>& out)
{
    out.clear();
    if (!text || count <= 0)
        return 0;
    const std::vector<wchar_t> wide(text, text + count);
    int64_t consumed = 0;
    uint64_t written = 0;
    if (!ConvertBufferEncoding(kind, wide, size_t(count), out, &consumed, &written, nullptr) || consumed < count) {
        out.clear();
        if (zvDocument* doc = GetZvDocument())
            doc->ShowError(_("HEX file conversion error"), false);
        return 0;
    }
    out.resize(size_t(std::min<uint64_t>(written, out.size())));
    return int64_t(out.size());
}

// ---- the side of the caret ------------------------------------------------------------------

bool zvView::IsActivePaneHexTextSide() const
{
    const zvTextCtrl* ctrl = GetActiveTextCtrl();
    return ctrl && GetActivePaneData().hexMode && ctrl->IsHexTextSide();
}

bool zvView::SetActivePaneHexTextSide(bool textSide)
{
    zvTextCtrl* ctrl = GetActiveTextCtrl();
    if (!ctrl)
        return false;
    if (ctrl->IsHexTextSide() != textSide && GetActivePaneData().hexMode) {
        ctrl->SetHexTextSide(textSide);
        // The caret moves to the same byte on the other side.
        const viewData& d = GetActivePaneData();
        const int64_t index = std::clamp<int64_t>(d.selectionStart - d.segmentStart, 0, GetLoadedCharCount());
        int64_t position = ctrl->HexByteToPosition(index);
        ctrl->PlaceMainCaretAtIndex(position);
    } else {
        ctrl->SetHexTextSide(textSide);
    }
    return true;
}

bool zvView::SyncCtrlHexModeForPane(int pane)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    if (!ctrl)
        return false;
    const bool on = m_panes[pane & 1].hexMode != 0;
    if (ctrl->m_hexMode != on)
        ctrl->SetHexMode(on);
    if (on)
        ctrl->SetHexLayout(HexBytesPerLine(), zvhex::FirstHexColumn(HexAddressDigits()));
    return true;
}

// ---- entering and leaving hex mode ----------------------------------------------------------

bool zvView::SetPaneHexMode(int pane, bool state)
{
    viewData& data = m_panes[pane & 1];
    if ((data.hexMode != 0) != state) {
        if (zvDocument* doc = GetZvDocument())
            doc->WritePendingPaneEdits(zvViewPane(this, pane & 1));
        ToggleHexModeForPane(pane & 1);
        RecordMacroStep(ID_HEX_EDIT, 0, 0, 0, false);
    }
    return data.hexMode != 0;
}

void zvView::SetActivePaneHexMode(bool state) { SetPaneHexMode(m_activePane, state); }

bool zvView::ToggleHexModeForPane(int pane)
{
    pane &= 1;
    viewData& data = m_panes[pane];
    zvDocument* doc = GetZvDocument();
    if (!doc)
        return false;
    if (!data.hexMode && doc->GetFileLength() <= 0)
        return false;  // an empty file has nothing to show in hex
    // The pane's own pending edits go to the file while the pane still
    // describes them in its current form.
    if (!doc->WritePendingPaneEdits())
        return false;
    const int64_t keep = std::min(data.selectionStart, data.selectionEnd);
    zvTextCtrl* ctrl = data.textCtrl;
    BeginUpdateForPane(pane, true);
    doc->CloseGroups(this);
    if (ctrl && m_activePane == pane)
        EndIncrementalSearch();

    if (!data.hexMode) {
        data.hexViewState = data.wordWrap;
        data.hexFlags[0] = data.columnMode;
        data.hexFlags[1] = data.columnModeState;
        if (data.wordWrap)
            SetWordWrapForPane(pane, false);
        if (data.columnMode)
            SetColumnMode(pane, false);
        data.wordWrap = 0;
        data.columnMode = 0;
    }
    data.hexMode = data.hexMode ? 0 : 1;
    data.charOffsets.Clear();
    if (ctrl)
        ctrl->SetChanged(false);
    SyncCtrlHexModeForPane(pane);
    if (data.hexMode) {
        if (ctrl && m_hexFont.IsOk())
            SetFontForPane(pane, m_hexFont);
        const int64_t wanted = int64_t(HexBytesPerLine()) * (GetPageRowsForPane(pane, false) + 1) * 4;
        data.segmentLength = std::max<int64_t>(400000, wanted);
        data.hexBytes.clear();
        data.segmentStart = data.segmentEnd = 0;
    } else {
        data.segmentLength = data.segmentGrowLimit + 7000;
        data.segmentStart = data.segmentEnd = 0;
        ApplyDisplaySettingsToPanes();
    }
    data.selectionStart = data.selectionEnd = data.anchor = data.caretPos = keep;
    ScrollToPositionForPane(pane, keep, 4, 1);
    SetSelectionForPane(pane, keep, keep, true, true);

    if (!data.hexMode) {
        if ((data.hexViewState != 0) != (data.wordWrap != 0))
            SetWordWrapForPane(pane, data.hexViewState != 0);
        if (data.hexFlags[0] != data.columnMode || data.hexFlags[1] != data.columnModeState) {
            SetColumnMode(pane, data.hexFlags[0] != 0);
            data.columnModeState = data.hexFlags[1];
        }
        std::vector<uint8_t>().swap(data.hexBytes);
    }
    EndUpdateForPane(pane);
    RefreshAllPanes();
    return true;
}

void zvView::OnHexEdit(wxCommandEvent& /*event*/)
{
    zvDocument* doc = GetZvDocument();
    if (!doc || !GetActiveTextCtrl())
        return;
    doc->WritePendingPaneEdits(zvViewPane(this, m_activePane));
    if (IsHexMode()) {
        ToggleHexMode();
        const wxString value = zvConfig::Get()->ReadValue("Settings", "DisplayDocMap", "true", false);
        ShowDocumentMap(value.IsSameAs("true", false) || value == "1");
    } else {
        long columns = 16;
        if (!zvConfig::Get()->ReadValue("Settings", "Hex Columns", "16", false).ToLong(&columns))
            columns = 16;
        // The line arithmetic divides by it: nonsense falls back to 16.
        m_hexColumns = int32_t(columns >= 1 && columns <= 1024 ? columns : 16);
        ToggleHexMode();
        ShowDocumentMap(false);
    }
    RecordMacroStep(ID_HEX_EDIT, 0, 0, 0, false);
    if (zvTextCtrl* ctrl = GetActiveTextCtrl())
        ctrl->SetFocus();
}

// ---- the loaded window of bytes -------------------------------------------------------------

bool zvView::ShowHexTextForPane(int pane, const uint8_t* bytes, int64_t count, int64_t top)
{
    viewData& data = m_panes[pane & 1];
    zvTextCtrl* ctrl = data.textCtrl;
    if (!ctrl)
        return true;
    std::vector<wchar_t> text;
    int64_t n = 0;
    try {
        n = FormatHexLines(pane, bytes, count, data.segmentStart, text, false);
    } catch (const std::bad_alloc& e) {
        LogStream("zvHexView", __LINE__, true) << e.what();
        if (zvDocument* doc = GetZvDocument())
            doc->ShowError(_("HEX alloc error"), false);
        return false;
    }
    const bool held = ctrl->m_updateHold != 0;
    ctrl->m_updateHold = 1;
    {
        wxMutexLocker lock(textCtrlMutex());
        ctrl->m_firstLineNumber = data.segmentStart / HexBytesPerLine();
        ctrl->SetText(text.data(), n);
        ctrl->SetChanged(false);
        ctrl->SetHexLayout(HexBytesPerLine(), zvhex::FirstHexColumn(HexAddressDigits()));
        if (top >= data.segmentStart && top <= data.segmentEnd)
            ctrl->ScrollToLine((top - data.segmentStart) / HexBytesPerLine(), true);
    }
    if (!held)
        ctrl->EndUpdate();
    return true;
}

bool zvView::LoadHexSegmentForPane(int pane, int64_t start, int64_t length)
{
    pane &= 1;
    viewData& data = m_panes[pane];
    zvDocument* doc = GetZvDocument();
    if (!doc || !doc->GetFile().IsOpened())
        return false;
    // The bytes are read from the file, which must hold every pane's edits.
    if (!doc->WritePendingPaneEdits())
        return false;
    const int64_t top = data.textCtrl && !data.hexBytes.empty() ? GetFirstVisibleOffsetForPane(pane) : -1;
    const int64_t fileLength = std::max<int64_t>(0, doc->GetFileLength());
    const int64_t B = HexBytesPerLine();
    start = std::max<int64_t>(0, std::min(start, fileLength));
    const int64_t g = start % B;
    const int64_t from = start - g;
    const int64_t want = std::min(std::max<int64_t>(0, length), fileLength) + g;
    std::vector<uint8_t> buffer;
    int64_t got = 0;
    try {
        buffer.resize(size_t(want) + 1);
        if (want > 0) {
            if (doc->Seek(from) != from) {
                doc->ShowError(_("HEX file read error") + doc->GetFilename(), false);
                return false;
            }
            while (got < want) {
                const ssize_t r = doc->ReadBytes(buffer.data() + got, size_t(want - got));
                if (r <= 0)
                    break;
                got += r;
            }
        }
        buffer.resize(size_t(got) + 1);
        buffer[size_t(got)] = 0;
    } catch (const std::bad_alloc& e) {
        LogStream("zvHexView", __LINE__, true) << e.what();
        doc->ShowError(_("HEX file read error") + doc->GetFilename(), false);
        return false;
    }
    if (got == 0 && from != 0)
        return true;  // past the end: the pane keeps what it shows
    data.hexBytes.swap(buffer);
    data.segmentStart = from;
    data.segmentEnd = from + got;
    data.segmentFirstLine = from / B;
    if (zvTextCtrl* ctrl = data.textCtrl) {
        ctrl->m_segmentAtTextStart = from == 0;
        ctrl->m_segmentAtDocumentEnd = data.segmentEnd >= fileLength;
    }
    if (!ShowHexTextForPane(pane, data.hexBytes.data(), got, top))
        return false;
    return got > 0 || from == 0;
}

bool zvView::EnsureHexSegmentForPane(int pane, int64_t offset, int64_t lineDelta)
{
    pane &= 1;
    viewData& data = m_panes[pane];
    zvDocument* doc = GetZvDocument();
    if (!doc)
        return true;
    const int64_t B = HexBytesPerLine();
    const int64_t v = GetPageRowsForPane(pane, false);
    const int64_t S = std::max<int64_t>(B, data.segmentLength);
    const int64_t q = S / 4;
    const int64_t fileLength = std::max<int64_t>(0, doc->GetFileLength());
    const int64_t a0 = offset - offset % B;
    int64_t start = 0;
    int64_t length = 0;
    if (lineDelta < 0) {
        const int64_t end = std::max<int64_t>(0, a0 + B * (v + lineDelta + 2));
        start = std::max<int64_t>(0, std::min(end - S - (q - q % B), a0 + B * (lineDelta - 2 * v - 2)));
        length = end - start;
    } else {
        start = std::max<int64_t>(0, a0 + B * (lineDelta - v - 2));
        length = B * (3 * v + 4);
    }
    length = std::max(length, S + q - q % B);
    if (start + length >= fileLength)
        start = fileLength - length;
    start = std::max<int64_t>(0, start);
    start -= start % B;
    const bool differs = start != data.segmentStart || GetLoadedCharCountForPane(pane) < std::min(length, fileLength);
    const bool brings = start < data.segmentStart || data.segmentEnd < fileLength;
    if (differs && brings)
        LoadHexSegmentForPane(pane, start, length);
    return true;
}

bool zvView::WriteHexSegmentForPane(int pane)
{
    pane &= 1;
    viewData& data = m_panes[pane];
    zvDocument* doc = GetZvDocument();
    zvTextCtrl* ctrl = data.textCtrl;
    if (!doc || !data.hexMode || !(ctrl ? ctrl->IsModified() : data.modified))
        return false;
    const int64_t n = data.segmentEnd - data.segmentStart;
    // The buffer must still describe the segment (bytes plus the sentinel);
    // anything else would write a wrong length over the file.
    if (n <= 0 || int64_t(data.hexBytes.size()) != n + 1) {
        LogStream("zvHexView", __LINE__, true) << "the pane's bytes do not match its segment; not written";
        return false;
    }
    std::vector<char> bytes(data.hexBytes.begin(), data.hexBytes.end() - 1);
    bool touched = false;
    if (!doc->ReplaceBytes(&bytes, n, data.segmentStart, data.segmentEnd, &touched)) {
        const wxString message = _("HEX file read/write error");
        LogStream("zvHexView", __LINE__, true) << message << " " << doc->GetTempFilePath();
        doc->ShowError(message, touched);
        return false;
    }
    UpdateLineIndexAfterWrite(data.hexBytes.data(), n, data.segmentStart, data.segmentEnd);
    if (ctrl)
        ctrl->SetChanged(false);
    data.modified = false;
    return true;
}

// ---- the word at the caret ------------------------------------------------------------------

int64_t zvView::GetHexWordAtCaret(std::vector<wchar_t>& out, bool delimiterMode, bool tagChars, bool skipBlanks,
                                  bool primaryCopy)
{
    out.assign(1, 0);
    const int pane = m_activePane;
    viewData& d = m_panes[pane & 1];
    zvTextCtrl* ctrl = d.textCtrl;
    if (!ctrl || !d.hexMode)
        return 0;
    const int64_t n = d.segmentEnd - d.segmentStart;
    if (n <= 0 || int64_t(d.hexBytes.size()) < n)
        return 0;
    const uint8_t* bytes = d.hexBytes.data();
    const int64_t p = std::clamp<int64_t>(std::min(d.selectionStart, d.selectionEnd) - d.segmentStart, 0, n);
    const bool textSide = ctrl->IsHexTextSide();
    const int64_t B = HexBytesPerLine();
    int64_t from = p;
    int64_t to = p;
    auto isWord = [&](uint8_t b) {
        return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '_' || b >= 128 ||
               (tagChars && (b == '<' || b == '/'));
    };
    if (!delimiterMode) {
        if (textSide) {
            while (to < n && isWord(bytes[to]))
                ++to;
            while (from > 0 && isWord(bytes[from - 1]))
                --from;
            if (skipBlanks && from == to) {
                auto blank = [](uint8_t b) { return b == ' ' || b == '\t'; };
                while (to < n && blank(bytes[to]))
                    ++to;
                while (from > 0 && blank(bytes[from - 1]))
                    --from;
            }
        } else {
            to = std::min(n, p + 2);
        }
    } else if (textSide) {
        // The settings hold the delimiters as hex codes, as for text panes.
        static const char* const kDefault = "205c222c7b7d3c3e";
        zvConfig* config = zvConfig::Get();
        const std::wstring left = zvwordrules::DelimitersFromHex(
            config ? config->ReadValue("Settings", "Left Delims", kDefault, false) : wxString(kDefault));
        const std::wstring right = zvwordrules::DelimitersFromHex(
            config ? config->ReadValue("Settings", "Right Delims", kDefault, false) : wxString(kDefault));
        auto asChar = [](uint8_t b) -> wchar_t {
            if (b < 14 && b != 0 && b != 10 && b != 13)
                return L' ';
            if (b >= 128) {
                const char one[2] = {char(b), 0};
                wchar_t w = 0;
                std::mbstate_t state{};
                return std::mbrtowc(&w, one, 1, &state) == 1 ? w : L'?';
            }
            return wchar_t(b);
        };
        auto stops = [](uint8_t b) { return b == 0 || b == 10 || b == 13; };
        while (to < n && !stops(bytes[to]) && right.find(asChar(bytes[to])) == std::wstring::npos)
            ++to;
        while (from > 0 && !stops(bytes[from - 1]) && left.find(asChar(bytes[from - 1])) == std::wstring::npos)
            --from;
    } else {
        from = p - p % B;
        to = std::min(n, from + B);
    }
    out.clear();
    for (int64_t i = from; i < to; ++i)
        out.push_back(wchar_t(bytes[i]));
    out.push_back(0);
    if (delimiterMode || textSide) {
        SetSelectionForPane(pane, d.segmentStart + from, d.segmentStart + to, true, true);
    } else {
        HexCell cell;
        if (GetHexCell(cell)) {
            cell.digitPosition = 3;
            SetHexCell(cell);
        }
    }
    if (primaryCopy)
        CopyToPrimarySelection();
    return to - from;
}
