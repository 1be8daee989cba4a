// The Base64 commands of the edit menu: the selection's text as UTF-8 bytes
// in Base64, or Base64 text back to the UTF-8 text it holds. Text that has
// no UTF-8 form, or bytes that are no UTF-8 text, are refused with a message
// and the selection stays as it was.
#include <memory>

#include "Generated/zvConfig.h"
#include "commands/zvCommandIds.h"
#include "common/TextCodecs.h"
#include "zvDoc.h"
#include "zvTextCtrl.h"
#include "zvView.h"
#include "zvViewCoding.h"

namespace {

class Base64EncodeCoder : public zvSelectionCoder {
public:
    Base64EncodeCoder(const std::wstring& eol, int32_t width) : m_encoder(eol, width) {}
    bool Feed(const wchar_t* text, size_t count, std::wstring& out) override
    {
        return m_encoder.FeedText(text, count, out);
    }
    bool Finish(std::wstring& out) override
    {
        m_encoder.Finish(out);
        return true;
    }
    // Only text the pane cannot hold would be refused (a lone surrogate):
    // checked on the way, before anything is written, as every piece is.
    std::unique_ptr<zvSelectionCoder> Fresh() const override
    {
        return std::make_unique<Base64EncodeCoder>(L"\n", 76);
    }
    wxString Refusal() const override { return _("The selection holds characters that UTF-8 cannot encode."); }

private:
    zvcodec::Base64Encoder m_encoder;
};

class Base64DecodeCoder : public zvSelectionCoder {
public:
    bool Feed(const wchar_t* text, size_t count, std::wstring& out) override
    {
        m_bytes.clear();
        m_decoder.Feed(text, count, m_bytes);
        return m_utf8.Feed(m_bytes.data(), m_bytes.size(), out);
    }
    bool Finish(std::wstring& out) override
    {
        m_bytes.clear();
        m_decoder.Finish(m_bytes);
        return m_utf8.Feed(m_bytes.data(), m_bytes.size(), out) && m_utf8.Finish();
    }
    std::unique_ptr<zvSelectionCoder> Fresh() const override { return std::make_unique<Base64DecodeCoder>(); }
    wxString Refusal() const override { return _("The decoded data is not UTF-8 text."); }

private:
    zvcodec::Base64Decoder m_decoder;
    zvcodec::Utf8Decoder m_utf8;
    std::string m_bytes;
};

bool RunsOnView(zvView& view)
{
    zvDocument* doc = view.GetZvDocument();
    return doc && !doc->IsReadOnly() && !view.IsHexMode();
}

} // namespace

int zvView::EncodeBase64()
{
    zvDocument* doc = GetZvDocument();
    if (!doc)
        return 1;
    const int32_t type = doc->GetLineTerminator();
    const std::wstring eol = type == 0 ? L"\r\n" : type == 2 ? L"\r" : L"\n";
    const zvConfig* config = zvConfig::Get();
    Base64EncodeCoder coder(eol, config ? config->m_Base64EncodeWidth : 76);
    zvcoding::ConvertSelection(*this, coder, HasSelection(0) ? 1 : 0);
    return 1;
}

int zvView::DecodeBase64()
{
    Base64DecodeCoder coder;
    zvcoding::ConvertSelection(*this, coder, HasSelection(0) ? 1 : 0);
    return 1;
}

void zvView::OnEncodeBase64(wxCommandEvent& event)
{
    if (RunsOnView(*this)) {
        RecordMacroStep(event.GetId(), 0, 0, 0, false);
        EncodeBase64();
    }
    if (zvTextCtrl* ctrl = GetActiveTextCtrl())
        ctrl->Refresh(false);
}

void zvView::OnDecodeBase64(wxCommandEvent& event)
{
    if (RunsOnView(*this)) {
        RecordMacroStep(event.GetId(), 0, 0, 0, false);
        DecodeBase64();
    }
    if (zvTextCtrl* ctrl = GetActiveTextCtrl())
        ctrl->Refresh(false);
}
