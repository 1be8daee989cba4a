#include "common/NumberText.h"

#include "common/HexCodec.h"

namespace qrl_util {

int HexDigitValue(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    return -1;
}

namespace {
const char kHexDigits[] = "0123456789ABCDEF";
}  // namespace

void AppendHexByte(wxString& out, unsigned char byte)
{
    out += static_cast<wxChar>(kHexDigits[byte >> 4]);
    out += static_cast<wxChar>(kHexDigits[byte & 0x0F]);
}

void AppendHexByte(std::string& out, unsigned char byte)
{
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0x0F];
}

void IntToString(uint32_t value, wxString& out, int base)
{
    out.clear();
    if (base == 16)
        out = wxString::Format("%x", static_cast<unsigned int>(value));
    else
        out = wxString::Format("%i", static_cast<int>(static_cast<int32_t>(value)));
}

bool Int64ToString(uint64_t value, wxString& out, int base)
{
    out.clear();
    if (base == 16)
        out = wxString::Format("%llx", static_cast<unsigned long long>(value));
    else
        out = wxString::Format("%lld", static_cast<long long>(static_cast<int64_t>(value)));
    return true;
}

wxString ToHexUtf8(const wxString& text)
{
    return HexEncodeUtf8(text);
}

wxString FromHexUtf8(const wxString& hex)
{
    return HexDecodeUtf8(hex);
}

wxString JoinHexList(const wxArrayString& items)
{
    wxString out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i)
            out += '|';
        out += ToHexUtf8(items[i]);
    }
    return out;
}

wxString LowBytesToHex(const std::wstring& text)
{
    wxString out;
    out.reserve(text.size() * 2);
    for (wchar_t c : text)
        AppendHexByte(out, static_cast<unsigned char>(static_cast<unsigned>(c) & 0xFF));
    return out;
}

bool HasFlags(const uint64_t* value, const uint64_t* mask)
{
    if (!value || !mask)
        return false;
    return (*value & *mask) == *mask;
}

bool IsSet(const int32_t* value)
{
    return value && *value != 0;
}

bool IsNotEmptyA(const char* text)
{
    return text && *text;
}

int64_t ClampToInt(const int64_t* value)
{
    if (!value)
        return 0;
    return *value > 2147483647LL ? 2147483647LL : *value;
}

int64_t ClampToUInt(const int64_t* value)
{
    if (!value)
        return 0;
    return *value > 4294967295LL ? 4294967295LL : *value;
}

}  // namespace qrl_util
