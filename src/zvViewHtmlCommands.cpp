// The HTML menu's text commands: percent escapes and URL encoding, HTML
// character references, and the HTML protector that turns a page into a
// script writing its escaped markup.
#include <algorithm>
#include <memory>
#include <vector>

#include "commands/zvCommandIds.h"
#include "common/TextCodecs.h"
#include "zvDoc.h"
#include "zvDocAsker.h"
#include "zvTextCtrl.h"
#include "zvView.h"
#include "zvViewCoding.h"

namespace {

constexpr unsigned kTextCommandGuards =
    zvView::kGuardPending | zvView::kGuardReadOnly | zvView::kGuardHex | zvView::kGuardRefocus;

class EscapeCoder : public zvSelectionCoder {
public:
    explicit EscapeCoder(zvcodec::EscapeMode mode) : m_encoder(mode) {}
    bool Feed(const wchar_t* text, size_t count, std::wstring& out) override
    {
        m_encoder.Feed(text, count, out);
        return true;
    }
    bool Finish(std::wstring& out) override
    {
        m_encoder.Finish(out);
        return true;
    }

private:
    zvcodec::PercentEncoder m_encoder;
};

class UnescapeCoder : public zvSelectionCoder {
public:
    explicit UnescapeCoder(bool plus) : m_decoder(plus) {}
    bool Feed(const wchar_t* text, size_t count, std::wstring& out) override
    {
        m_decoder.Feed(text, count, out);
        return true;
    }
    bool Finish(std::wstring& out) override
    {
        m_decoder.Finish(out);
        return true;
    }

private:
    zvcodec::PercentDecoder m_decoder;
};

class EntityCoder : public zvSelectionCoder {
public:
    explicit EntityCoder(zvcodec::EntityMode mode) : m_encoder(mode) {}
    bool Feed(const wchar_t* text, size_t count, std::wstring& out) override
    {
        m_encoder.Feed(text, count, out);
        return true;
    }
    bool Finish(std::wstring& /*out*/) override { return true; }

private:
    zvcodec::EntityEncoder m_encoder;
};

// The protector's output: the header lines, one script line a run of 40
// characters, the closing script tag.
class ProtectorCoder : public zvSelectionCoder {
public:
    explicit ProtectorCoder(const std::wstring& eol) : m_eol(eol), m_writer(eol) {}
    bool Feed(const wchar_t* text, size_t count, std::wstring& out) override
    {
        Begin(out);
        m_writer.Feed(text, count, out);
        return true;
    }
    bool Finish(std::wstring& out) override
    {
        Begin(out);
        m_writer.Finish(out);
        return true;
    }

private:
    void Begin(std::wstring& out)
    {
        if (m_begun)
            return;
        out += zvcodec::ProtectorWriter::Header(m_eol);
        m_begun = true;
    }
    std::wstring m_eol;
    zvcodec::ProtectorWriter m_writer;
    bool m_begun = false;
};

std::wstring TerminatorOf(int32_t type)
{
    switch (type) {
    case 0: return L"\r\n";
    case 1: return L"\n";
    case 2: return L"\r";
    default: return std::wstring();
    }
}

// The document offset of the first occurrence of an ASCII needle at or
// after `from`, read from the working file in blocks; -1 when none.
int64_t FindInDocument(zvView& view, zvDocument& doc, const std::wstring& needle, int64_t from)
{
    const int64_t length = view.GetDocumentLength();
    const int64_t block = int64_t(1) << 20;
    // Blocks overlap by more than the needle's bytes in any encoding.
    const int64_t overlap = int64_t(needle.size()) * 4 + 8;
    std::vector<wchar_t> text;
    int64_t pos = from;
    while (pos < length) {
        int64_t start = pos;
        int64_t end = pos;
        if (!doc.ReadSegment(text, std::min(block, length - pos), &start, &end) || end <= start)
            return -1;
        const auto hit = std::search(text.begin(), text.end(), needle.begin(), needle.end());
        if (hit != text.end())
            return doc.AdvanceByChars(int64_t(hit - text.begin()), start, text);
        if (end >= length)
            break;
        pos = std::max(start + 1, end - overlap);
    }
    return -1;
}

} // namespace

void zvView::OnHtmlEncodeDecode(wxCommandEvent& event)
{
    std::unique_ptr<zvSelectionCoder> coder;
    switch (event.GetId()) {
    case ID_HTML_ENCODE: coder = std::make_unique<EscapeCoder>(zvcodec::EscapeMode::All); break;
    case ID_HTML_RAWENCODE: coder = std::make_unique<EscapeCoder>(zvcodec::EscapeMode::Raw); break;
    case ID_HTML_RAWENCODE_IGNORETAG: coder = std::make_unique<EscapeCoder>(zvcodec::EscapeMode::RawKeepTags); break;
    case ID_HTML_URLENCODE: coder = std::make_unique<EscapeCoder>(zvcodec::EscapeMode::Url); break;
    case ID_HTML_DECODE: coder = std::make_unique<UnescapeCoder>(false); break;
    case ID_HTML_URLDECODE: coder = std::make_unique<UnescapeCoder>(true); break;
    default: return;
    }
    if (!PassCommandGuards(event, kTextCommandGuards))
        return;
    RecordMacroStep(event.GetId(), 0, 0, 0, false);
    zvcoding::ConvertSelection(*this, *coder, 0);
    RefocusActivePane();
}

void zvView::OnHtmlEntities(wxCommandEvent& event)
{
    zvcodec::EntityMode mode;
    switch (event.GetId()) {
    case ID_HTML_NORMAL: mode = zvcodec::EntityMode::Named; break;
    case ID_HTML_IGNORETAG: mode = zvcodec::EntityMode::NamedNoTags; break;
    case ID_HTML_ENTITYNUMBER: mode = zvcodec::EntityMode::Numbers; break;
    default: return;
    }
    if (!PassCommandGuards(event, kTextCommandGuards))
        return;
    RecordMacroStep(event.GetId(), 0, 0, 0, false);
    EntityCoder coder(mode);
    zvcoding::ConvertSelection(*this, coder, 0);
    RefocusActivePane();
}

void zvView::OnHtmlProtector(wxCommandEvent& event)
{
    if (!PassCommandGuards(event, kTextCommandGuards))
        return;
    zvDocument* doc = GetZvDocument();
    if (!doc || !GetActiveTextCtrl())
        return;
    RecordMacroStep(event.GetId(), 0, 0, 0, false);
    const int pane = m_activePane;
    const int64_t first = GetFirstTextOffset();
    const int64_t length = GetDocumentLength();
    SetSelectionForPane(pane, first, length, true, true);
    const std::wstring eol = TerminatorOf(doc->GetLineTerminator());
    if (!eol.empty() && doc->WritePendingPaneEdits()) {
        const int64_t open = FindInDocument(*this, *doc, L"<html", first);
        // The block ends at the first "</html>" after its start: one that
        // stands before every "<html" closes nothing.
        const int64_t close = open < 0 ? -1 : FindInDocument(*this, *doc, L"</html>", open);
        if (open < 0) {
            zvDocument::GetAsker().Message(_("HTML block ( <html></html> ) not found."), _("Zavrine"), wxOK);
        } else if (close >= 0) {
            const int64_t end = OffsetAfterText(close, 7, L"</html>");
            SetSelectionForPane(pane, open, end, false, true);
            ScrollToPosition(end, 5);
            ProtectorCoder coder(eol);
            zvcoding::ConvertRange(*this, open, end, coder, 0);
        }
    }
    if (zvTextCtrl* ctrl = GetActiveTextCtrl())
        ctrl->Refresh(false);
    RefocusActivePane();
}
