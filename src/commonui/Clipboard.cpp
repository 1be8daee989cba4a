#include "commonui/Clipboard.h"

#include "threads/MessageBoxes.h"
#include "util/zvConverter.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include <new>

namespace qrl_util {

bool GetClipboardText(wxString& text)
{
    text.clear();
    if (!wxTheClipboard->Open())
        return false;
    return ReadClipboardText(text);
}

bool ReadClipboardText(wxString& text)
{
    bool ok = false;
    try {
        wxTextDataObject data;
        if (wxTheClipboard->IsSupported(wxDataFormat(wxDF_UNICODETEXT)) &&
            wxTheClipboard->GetData(data)) {
            text = data.GetText();
            ok = true;
        }
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    wxTheClipboard->Close();
    return ok;
}

bool SetClipboardText(CMRxAbortableWindow* owner, const wxString& text)
{
    if (!wxTheClipboard->Open())
        return false;
    wxTheClipboard->Clear();
    if (PutClipboardText(owner, text)) {
        wxTheClipboard->Close();
        return true;
    }
    MessageBox(owner, "Unable to set Clipboard data.", "Zavrine", wxOK | wxCENTRE, nullptr, -1,
               -1);
    wxTheClipboard->Close();
    return false;
}

bool PutClipboardText(CMRxAbortableWindow* owner, const wxString& text)
{
    bool ok = false;
    try {
        // A closed clipboard would not take the object over.
        if (wxTheClipboard->IsOpened()) {
            ok = wxTheClipboard->SetData(new wxTextDataObject(text));
            if (ok)
                wxTheClipboard->Flush();
        }
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (ok)
        return true;
    MessageBox(owner, _("Unable to allocate memory!"), "Zavrine", wxOK | wxICON_ERROR, nullptr,
               -1, -1);
    if (wxTheClipboard->IsOpened())
        wxTheClipboard->Clear();
    return false;
}

bool GetClipboardUtf8(std::string& out)
{
    out.clear();
    if (!wxTheClipboard->Open())
        return false;
    wxString text;
    if (!ReadClipboardText(text) || text.empty())
        return false;
    std::string bytes = WideToEncodedBytes(text, 4);
    const size_t nul = bytes.find('\0');
    if (nul != std::string::npos)
        bytes.resize(nul);
    out = std::move(bytes);
    return true;
}

bool GetClipboardLinesUtf8(std::vector<std::string>& out)
{
    out.clear();
    std::string bytes;
    if (!GetClipboardUtf8(bytes))
        return false;
    size_t start = 0;
    const size_t size = bytes.size();
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        if (i > start)
            out.push_back(bytes.substr(start, i - start));
        if (bytes[i] == '\r' && i + 1 < size && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        out.push_back(bytes.substr(start));
    return true;
}

} // namespace qrl_util
