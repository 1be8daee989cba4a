// Clipboard pieces shared by the editing control and the view: the text data
// object that keeps its text as UTF-8 (a quarter of the memory of wide text
// for the long copies a file-backed selection can make), the private
// raw-bytes format, and a writer that puts a long text on the control's
// clipboard piece by piece.
#pragma once

#include <wx/dataobj.h>
#include <wx/string.h>

#include <cstdint>
#include <string>
#include <vector>

class zvTextCtrl;
struct zvUserClipboard;

namespace zvclip {

// The private format "zvraw": the raw bytes of a selection in its
// document's encoding.
const wxDataFormat& RawFormat();

// Largest text the view puts on a clipboard from a range of the file.
constexpr int64_t kMostClipboardBytes = int64_t(128) << 20;

// UTF-32 to UTF-8, appended; a value that is no Unicode scalar value becomes
// U+FFFD.
void AppendUtf8(std::string& out, const wchar_t* chars, size_t count);
// UTF-8 to UTF-32, appended; malformed sequences become U+FFFD one byte at a
// time.
void AppendWide(std::vector<wchar_t>& out, const char* bytes, size_t count);

// A text data object that holds UTF-8. It offers the same formats as the
// toolkit's text object (UTF8_STRING and STRING on X11).
class Utf8TextDataObject : public wxTextDataObject {
public:
    Utf8TextDataObject() = default;
    explicit Utf8TextDataObject(std::string utf8) : m_utf8(std::move(utf8)) {}

    const std::string& Utf8() const { return m_utf8; }
    std::string& Utf8() { return m_utf8; }

    size_t GetTextLength() const override;
    wxString GetText() const override;
    void SetText(const wxString& text) override;

    using wxTextDataObject::GetDataHere;
    using wxTextDataObject::GetDataSize;
    using wxTextDataObject::SetData;
    size_t GetDataSize(const wxDataFormat& format) const override;
    bool GetDataHere(const wxDataFormat& format, void* buffer) const override;
    bool SetData(const wxDataFormat& format, size_t length, const void* buffer) override;

private:
    std::string m_utf8;
};

// Puts a text on the control's clipboard in pieces: the active user
// clipboard, else the system clipboard (its primary selection while the
// control uses it). The system clipboard receives the text at Commit; a
// user clipboard takes each piece as it comes. A failure shows "Error
// saving to clipboard." once and clears a user clipboard.
class TextSink {
public:
    TextSink(zvTextCtrl& ctrl, bool append);
    ~TextSink();
    TextSink(const TextSink&) = delete;
    TextSink& operator=(const TextSink&) = delete;

    // Room for about this many more bytes of UTF-8 (a hint).
    void Reserve(size_t bytes);
    bool Add(const wchar_t* chars, size_t count);
    // True when the whole text arrived.
    bool Commit();
    // Ends without touching the clipboard, showing the error message.
    void Fail();

private:
    void Report();

    zvTextCtrl& m_ctrl;
    bool m_append;
    zvUserClipboard* m_user = nullptr;  // null: the system clipboard
    bool m_primary = false;
    bool m_started = false;
    bool m_failed = false;
    bool m_done = false;
    std::string m_utf8;
};

} // namespace zvclip
