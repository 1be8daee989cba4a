// Clipboard transfer of the editing control: text onto the system clipboard,
// its primary selection or a user clipboard; raw bytes in the private format
// "zvraw"; reading either back for a paste; paste, paste-and-exchange and
// the copy or cut of a caret's selection.
#include "zvTextClipboard.h"

#include <wx/clipbrd.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

#include "common/Log.h"
#include "util/zvCodePages.h"
#include "util/zvConverter.h"
#include "zvTextCtrl.h"
#include "zvTextEditSupport.h"
#include "zvx.h"

namespace zvclip {

const wxDataFormat& RawFormat()
{
    static const wxDataFormat format(wxS("zvraw"));
    return format;
}

void AppendUtf8(std::string& out, const wchar_t* chars, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        uint32_t c = static_cast<uint32_t>(chars[i]);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
}

void AppendWide(std::vector<wchar_t>& out, const char* bytes, size_t count)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    size_t i = 0;
    while (i < count) {
        const unsigned char lead = b[i];
        if (lead < 0x80) {
            out.push_back(wchar_t(lead));
            ++i;
            continue;
        }
        int extra = 0;
        uint32_t c = 0;
        uint32_t least = 0;
        if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            c = lead & 0x1F;
            least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            c = lead & 0x0F;
            least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            c = lead & 0x07;
            least = 0x10000;
        } else {
            out.push_back(wchar_t(0xFFFD));
            ++i;
            continue;
        }
        if (i + size_t(extra) >= count) {
            // A sequence cut short by the end.
            out.push_back(wchar_t(0xFFFD));
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char next = b[i + size_t(k)];
            if ((next & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (next & 0x3F);
        }
        if (!ok || c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(wchar_t(0xFFFD));
            ++i;
            continue;
        }
        out.push_back(wchar_t(c));
        i += size_t(extra) + 1;
    }
}

// ---- the UTF-8 text data object ----

size_t Utf8TextDataObject::GetTextLength() const { return GetText().length() + 1; }

wxString Utf8TextDataObject::GetText() const { return wxString::FromUTF8(m_utf8.data(), m_utf8.size()); }

void Utf8TextDataObject::SetText(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    m_utf8.assign(utf8.data(), utf8.length());
}

size_t Utf8TextDataObject::GetDataSize(const wxDataFormat&) const { return m_utf8.size(); }

bool Utf8TextDataObject::GetDataHere(const wxDataFormat&, void* buffer) const
{
    if (!buffer)
        return false;
    std::memcpy(buffer, m_utf8.data(), m_utf8.size());
    return true;
}

bool Utf8TextDataObject::SetData(const wxDataFormat& format, size_t length, const void* buffer)
{
    const char* bytes = static_cast<const char*>(buffer);
    if (!bytes)
        length = 0;
    // The text ends at a first zero byte, as a C string would.
    length = bytes ? size_t(std::find(bytes, bytes + length, '\0') - bytes) : 0;
    m_utf8.clear();
    if (format == wxDataFormat(wxDF_UNICODETEXT)) {
        m_utf8.assign(bytes, length);
    } else {
        // STRING is ISO-8859-1 on X11.
        m_utf8.reserve(length);
        for (size_t i = 0; i < length; ++i) {
            const wchar_t c = wchar_t(static_cast<unsigned char>(bytes[i]));
            AppendUtf8(m_utf8, &c, 1);
        }
    }
    return true;
}

// ---- writing text piece by piece ----

namespace {

// The system clipboard, opened in the selection the control asks for; the
// toolkit's clipboard is left on CLIPBOARD when it closes.
class SystemClipboard {
public:
    explicit SystemClipboard(bool primary)
    {
        wxTheClipboard->UsePrimarySelection(primary);
        m_open = wxTheClipboard->Open();
        if (!m_open)
            wxTheClipboard->UsePrimarySelection(false);
    }
    ~SystemClipboard()
    {
        if (m_open)
            wxTheClipboard->Close();
        wxTheClipboard->UsePrimarySelection(false);
    }
    bool IsOpen() const { return m_open; }

private:
    bool m_open = false;
};

unsigned ActiveClipboardIndex()
{
    ZvxApp* app = ZvxApp::Get();
    return app ? app->GetActiveClipboardIndex() : 0;
}

zvUserClipboard* ActiveUserClipboard(const zvTextCtrl& ctrl)
{
    if (ctrl.m_usePrimarySelection)
        return nullptr;
    ZvxApp* app = ZvxApp::Get();
    const unsigned index = app ? app->GetActiveClipboardIndex() : 0;
    return index == 0 ? nullptr : app->GetUserClipboard(index);
}

int32_t CodePageOf(const zvTextCtrl& ctrl)
{
    return ctrl.m_encoding > 0 ? ctrl.m_encoding : GetDefaultEncodingId();
}

// Bytes of the code page to characters; false when they cannot be decoded.
bool DecodeBytes(int32_t codePage, const char* bytes, size_t count, std::vector<wchar_t>& out)
{
    out.clear();
    if (count == 0)
        return true;
    const std::vector<char> source(bytes, bytes + count);
    uint64_t consumed = 0;
    uint64_t produced = 0;
    if (!ConvertBufferToWide(codePage, source, out, &consumed, &produced, nullptr, nullptr, true)) {
        out.clear();
        return false;
    }
    return true;
}

bool EncodeChars(int32_t codePage, const std::vector<wchar_t>& chars, size_t count, std::vector<char>& out)
{
    out.clear();
    if (count == 0)
        return true;
    int64_t consumed = 0;
    uint64_t written = 0;
    if (!ConvertBufferEncoding(codePage, chars, count, out, &consumed, &written, nullptr)) {
        out.clear();
        return false;
    }
    return true;
}

void ShowSaveError(zvTextCtrl& ctrl)
{
    zvtextedit::ShowMessage(_("Error saving to clipboard."), wxOK | wxICON_ERROR, &ctrl);
}

void ShowReadError(zvTextCtrl& ctrl)
{
    zvtextedit::ShowMessage(_("Error retrieving clipboard data."), wxOK | wxICON_ERROR, &ctrl);
}

} // namespace

TextSink::TextSink(zvTextCtrl& ctrl, bool append) : m_ctrl(ctrl), m_append(append)
{
    m_primary = ctrl.m_usePrimarySelection;
    const unsigned index = ActiveClipboardIndex();
    if (!m_primary && index != 0) {
        m_user = ZvxApp::Get()->GetUserClipboard(index);
        if (!m_user)
            m_failed = true;
        return;
    }
    if (!append)
        return;
    try {
        // The text to append to is read now: the clipboard may change
        // hands before Commit.
        SystemClipboard clipboard(m_primary);
        if (!clipboard.IsOpen()) {
            m_failed = true;
            return;
        }
        if (wxTheClipboard->IsSupported(wxDataFormat(wxDF_UNICODETEXT))) {
            Utf8TextDataObject current;
            if (wxTheClipboard->GetData(current))
                m_utf8.swap(current.Utf8());
        }
    } catch (const std::exception& e) {
        LogStream("zvTextCtrl", __LINE__, true) << e.what() << std::endl;
        m_failed = true;
    }
}

TextSink::~TextSink()
{
    if (!m_done && m_started)
        Fail();
}

void TextSink::Reserve(size_t bytes)
{
    if (m_user || m_failed)
        return;
    try {
        m_utf8.reserve(m_utf8.size() + bytes);
    } catch (const std::exception&) {
        // Only a hint: the text grows as it comes.
    }
}

bool TextSink::Add(const wchar_t* chars, size_t count)
{
    if (m_failed)
        return false;
    try {
        if (m_user) {
            if (!m_started) {
                m_user->kind = zvUserClipboard::Text;
                if (!m_append && !m_user->SetData(count * sizeof(wchar_t), chars))
                    m_failed = true;
                else if (m_append && !m_user->AppendData(count * sizeof(wchar_t), chars))
                    m_failed = true;
            } else if (!m_user->AppendData(count * sizeof(wchar_t), chars)) {
                m_failed = true;
            }
        } else {
            AppendUtf8(m_utf8, chars, count);
        }
    } catch (const std::exception& e) {
        LogStream("zvTextCtrl", __LINE__, true) << e.what() << std::endl;
        m_failed = true;
    }
    m_started = true;
    return !m_failed;
}

void TextSink::Report()
{
    m_done = true;
    if (m_user)
        m_user->Clear();
    std::string().swap(m_utf8);
    ShowSaveError(m_ctrl);
}

void TextSink::Fail()
{
    m_failed = true;
    Report();
}

bool TextSink::Commit()
{
    if (m_done)
        return !m_failed;
    if (!m_failed && m_user) {
        if (!m_started)
            m_user->kind = zvUserClipboard::Text;
        m_done = true;
        return true;
    }
    if (!m_failed) {
        SystemClipboard clipboard(m_primary);
        if (clipboard.IsOpen()) {
            Utf8TextDataObject* data = nullptr;
            try {
                data = new Utf8TextDataObject(std::move(m_utf8));
            } catch (const std::exception& e) {
                LogStream("zvTextCtrl", __LINE__, true) << e.what() << std::endl;
            }
            // The clipboard owns the object from here, taken or not.
            if (data && wxTheClipboard->SetData(data)) {
                m_done = true;
                return true;
            }
            wxTheClipboard->Clear();
        }
    }
    m_failed = true;
    Report();
    return false;
}

} // namespace zvclip

using namespace zvclip;

// ---- writing ----

bool zvTextCtrl::CopyTextToClipboard(const wxString& text, bool append)
{
    const std::wstring wide = text.ToStdWstring();
    return CopyCharsToClipboard(wide.data(), int64_t(wide.size()), append);
}

bool zvTextCtrl::CopyCharsToClipboard(const wchar_t* chars, int64_t count, bool append)
{
    if (count < 0)
        count = chars ? int64_t(std::wcslen(chars)) : 0;
    if (!chars)
        count = 0;
    TextSink sink(*this, append);
    if (count > 0 && !sink.Add(chars, size_t(count))) {
        sink.Fail();
        return false;
    }
    return sink.Commit();
}

bool zvTextCtrl::CopyBytesToClipboard(const char* bytes, int64_t count, bool append)
{
    if (!bytes || count < 0)
        count = 0;
    try {
        zvUserClipboard* user = ActiveUserClipboard(*this);
        if (user) {
            user->kind = zvUserClipboard::RawBytes;
            const bool stored = append ? user->AppendData(size_t(count), bytes) : user->SetData(size_t(count), bytes);
            if (stored)
                return true;
            user->Clear();
        } else if (m_usePrimarySelection || ActiveClipboardIndex() == 0) {
            SystemClipboard clipboard(m_usePrimarySelection);
            if (clipboard.IsOpen()) {
                auto* data = new wxCustomDataObject(zvclip::RawFormat());
                data->SetData(size_t(count), bytes);
                if (wxTheClipboard->SetData(data))
                    return true;
                wxTheClipboard->Clear();
            }
        }
    } catch (const std::exception& e) {
        LogStream("zvTextCtrl", __LINE__, true) << e.what() << std::endl;
    }
    ShowSaveError(*this);
    return false;
}

// ---- reading ----

namespace {

// What the clipboard the control reads from offers: the "zvraw" bytes (raw
// true) or UTF-8 text. False when it could not be opened or offers neither.
bool ReadSystemClipboard(bool primary, std::string& data, bool& raw)
{
    data.clear();
    raw = false;
    SystemClipboard clipboard(primary);
    if (!clipboard.IsOpen())
        return false;
    if (wxTheClipboard->IsSupported(zvclip::RawFormat())) {
        wxCustomDataObject bytes(zvclip::RawFormat());
        if (wxTheClipboard->GetData(bytes)) {
            data.assign(static_cast<const char*>(bytes.GetData()), bytes.GetSize());
            raw = true;
            return true;
        }
    }
    if (wxTheClipboard->IsSupported(wxDataFormat(wxDF_UNICODETEXT))) {
        zvclip::Utf8TextDataObject text;
        if (wxTheClipboard->GetData(text)) {
            data.swap(text.Utf8());
            return true;
        }
    }
    return false;
}

} // namespace

int64_t zvTextCtrl::GetClipboardText(std::vector<wchar_t>& out)
{
    out.clear();
    try {
        zvUserClipboard* user = ActiveUserClipboard(*this);
        if (!user) {
            std::string data;
            bool raw = false;
            if (!ReadSystemClipboard(m_usePrimarySelection, data, raw))
                return 0;
            if (raw) {
                if (!DecodeBytes(CodePageOf(*this), data.data(), data.size(), out))
                    return 0;
            } else {
                zvclip::AppendWide(out, data.data(), data.size());
            }
        } else {
            if (!user->HasContent())
                return 0;
            if (user->kind == zvUserClipboard::RawBytes) {
                if (!DecodeBytes(CodePageOf(*this), user->Content(), user->ContentLength(), out))
                    return 0;
            } else if (user->kind == zvUserClipboard::Text) {
                const auto* chars = reinterpret_cast<const wchar_t*>(user->Content());
                out.assign(chars, chars + user->ContentLength() / sizeof(wchar_t));
            } else {
                return 0;
            }
        }
        out.push_back(0);
    } catch (const std::exception& e) {
        LogStream("zvTextCtrl", __LINE__, true) << e.what() << std::endl;
        std::vector<wchar_t>().swap(out);
        ShowReadError(*this);
        return 0;
    }
    return int64_t(out.size()) - 1;
}

int64_t zvTextCtrl::GetClipboardBytes(std::vector<char>& out)
{
    out.clear();
    try {
        const int32_t codePage = CodePageOf(*this);
        zvUserClipboard* user = ActiveUserClipboard(*this);
        if (!user) {
            std::string data;
            bool raw = false;
            if (!ReadSystemClipboard(m_usePrimarySelection, data, raw))
                return 0;
            if (raw) {
                out.assign(data.begin(), data.end());
            } else {
                std::vector<wchar_t> chars;
                zvclip::AppendWide(chars, data.data(), data.size());
                std::string().swap(data);
                if (!EncodeChars(codePage, chars, chars.size(), out))
                    return 0;
            }
        } else {
            if (!user->HasContent())
                return 0;
            if (user->kind == zvUserClipboard::RawBytes) {
                out.assign(user->Content(), user->Content() + user->ContentLength());
            } else if (user->kind == zvUserClipboard::Text) {
                const auto* chars = reinterpret_cast<const wchar_t*>(user->Content());
                const std::vector<wchar_t> text(chars, chars + user->ContentLength() / sizeof(wchar_t));
                if (!EncodeChars(codePage, text, text.size(), out))
                    return 0;
            } else {
                return 0;
            }
        }
        const int64_t count = int64_t(out.size());
        out.insert(out.end(), 4, '\0');
        return count;
    } catch (const std::exception& e) {
        LogStream("zvTextCtrl", __LINE__, true) << e.what() << std::endl;
        std::vector<char>().swap(out);
        ShowReadError(*this);
        return 0;
    }
}

int64_t zvTextCtrl::GetClipboardString(wxString& out)
{
    try {
        std::vector<wchar_t> chars;
        const int64_t count = GetClipboardText(chars);
        if (count > 0)
            out.assign(chars.data(), size_t(count));
        else
            out.clear();
        return count;
    } catch (const std::exception& e) {
        LogStream("zvTextCtrl", __LINE__, true) << e.what() << std::endl;
        out.clear();
        return 0;
    }
}

// ---- paste, exchange, copy and cut of a caret's selection ----

void zvTextCtrl::Paste(int caret)
{
    std::vector<wchar_t> chars;
    const int64_t count = GetClipboardText(chars);
    if (count > 0)
        ReplaceText(chars.data(), count, caret, -1, -1, false);
}

void zvTextCtrl::PasteExchange()
{
    std::vector<wchar_t> selected;
    const int64_t count = GetSelectedText(selected, 0);
    Paste(0);
    CopyCharsToClipboard(selected.data(), count, false);
}

void zvTextCtrl::CopySelection(int mode, int caret, bool append)
{
    std::vector<wchar_t> selected;
    {
        wxMutexLocker lock(textCtrlMutex());
        const Caret& c = EditCaret(caret);
        if (!(0 <= c.selStart && c.selStart < c.selEnd && c.selEnd <= m_textLength))
            return;
    }
    const int64_t count = GetSelectedText(selected, caret);
    if (count <= 0)
        return;
    // A cut removes only what reached the clipboard.
    if (!CopyCharsToClipboard(selected.data(), count, append))
        return;
    if (mode == 0 || mode == 3)
        DeleteSelection(caret);
}
