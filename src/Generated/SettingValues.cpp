#include "Generated/SettingValues.h"

#include <cerrno>
#include <cstdint>
#include <cwchar>

#include "common/HexCodec.h"
#include "common/Log.h"
#include "util/zvCodePages.h"

namespace zv_settings {

wxArrayString SplitStored(const wxString& text, wxUniChar separator)
{
    wxArrayString items;
    if (text.empty())
        return items;
    wxString current;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        if (*it == separator) {
            items.Add(current);
            current.clear();
        } else {
            current += *it;
        }
    }
    items.Add(current);
    // Trailing empty items go; a text of separators only keeps one.
    while (items.size() > 1 && items.Last().empty())
        items.RemoveAt(items.size() - 1);
    return items;
}

namespace {
int64_t ParseLeading(const wxString& text, int base, bool* overflow, bool* digits = nullptr)
{
    if (overflow)
        *overflow = false;
    if (digits)
        *digits = false;
    if (text.empty())
        return 0;
    const wxWCharBuffer buf = text.wc_str();
    const wchar_t* start = buf.data();
    wchar_t* end = nullptr;
    errno = 0;
    const long long v = std::wcstoll(start, &end, base);
    if (errno == ERANGE && overflow)
        *overflow = true;
    if (end == start)
        return 0;
    if (digits)
        *digits = true;
    return static_cast<int64_t>(v);
}
} // namespace

int64_t ParseLeadingInt64(const wxString& text, bool* overflow)
{
    return ParseLeading(text, 10, overflow);
}

int32_t ParseLeadingInt32(const wxString& text)
{
    bool overflow = false;
    const int64_t v = ParseLeading(text, 10, &overflow);
    if (overflow)
        return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

bool BoundParallelList(wxArrayString& list, const char* section, const char* key, bool isVolatile)
{
    if (list.size() <= kMaxParallelItems)
        return false;
    ZV_LOG_ALWAYS << "Setting \"" << section << "/" << key << "\" in " << (isVolatile ? "zvx.conf_vol" : "zvx.conf")
                  << ": a list of " << list.size() << " items is longer than " << kMaxParallelItems
                  << "; its first " << kMaxParallelItems << " are used instead." << std::endl;
    list.RemoveAt(kMaxParallelItems, list.size() - kMaxParallelItems);
    return true;
}

RowNumber ReadRowInt32(const wxString& text, int32_t& value)
{
    bool overflow = false;
    bool digits = false;
    const int64_t v = ParseLeading(text, 10, &overflow, &digits);
    if (!digits)
        return RowNumber::NotANumber;
    if (overflow || v < INT32_MIN || v > INT32_MAX)
        return RowNumber::TooLarge;
    value = static_cast<int32_t>(v);
    return RowNumber::Read;
}

RowNumber ReadRowByte(const wxString& text, uint8_t& value)
{
    bool overflow = false;
    bool digits = false;
    const int64_t v = ParseLeading(text, 16, &overflow, &digits);
    if (!digits)
        return RowNumber::NotANumber;
    if (overflow || v < 0 || v > 0xFF)
        return RowNumber::TooLarge;
    value = static_cast<uint8_t>(v);
    return RowNumber::Read;
}

} // namespace zv_settings

using zv_settings::ParseLeadingInt32;
using zv_settings::SplitStored;

void SettingBoolToText(bool value, wxString& text, const wxString&, const wxString&)
{
    text = value ? wxS("true") : wxS("false");
}

void SettingTextToBool(bool& value, const wxString& text, const wxString&, const wxString&)
{
    value = !text.IsSameAs(wxS("false"), false);
}

void SettingIntToText(int32_t value, wxString& text, const wxString&, const wxString&)
{
    text.Printf(wxS("%d"), static_cast<int>(value));
}

void SettingTextToInt(int32_t& value, const wxString& text, const wxString&, const wxString&)
{
    value = ParseLeadingInt32(text);
}

void SettingInt64ToText(int64_t value, wxString& text, const wxString&, const wxString&)
{
    text.Printf(wxS("%lld"), static_cast<long long>(value));
}

void SettingTextToInt64(int64_t& value, const wxString& text, const wxString&, const wxString&)
{
    value = zv_settings::ParseLeadingInt64(text);
}

void SettingUIntToText(uint32_t value, wxString& text, const wxString&, const wxString&)
{
    // "%d" on purpose: ids above 2^31 are stored as negative numbers and
    // read back to the same 32 bits.
    text.Printf(wxS("%d"), static_cast<int>(static_cast<int32_t>(value)));
}

void SettingTextToEncodingId(uint32_t& value, const wxString& text, const wxString&, const wxString&)
{
    const uint32_t v = static_cast<uint32_t>(ParseLeadingInt32(text));
    value = v == 0 ? static_cast<uint32_t>(GetDefaultEncodingId()) : v;
}

void SettingByteToText(uint8_t value, wxString& text, const wxString&, const wxString&)
{
    text.Printf(wxS("0x%02x"), static_cast<unsigned>(value));
}

void SettingHexTextToByte(uint8_t& value, const wxString& text, const wxString&, const wxString&)
{
    bool overflow = false;
    const int64_t v = zv_settings::ParseLeading(text, 16, &overflow);
    value = overflow ? 0 : static_cast<uint8_t>(static_cast<uint64_t>(v) & 0xFF);
}

void SettingStringToHexText(const wxString& value, wxString& text, const wxString&, const wxString&)
{
    text = qrl_util::HexEncodeUtf8(value);
}

void SettingTextToHexString(wxString& value, const wxString& text, const wxString&, const wxString&)
{
    value = qrl_util::HexDecodeUtf8(text);
}

void SettingStringListToText(const wxArrayString& value, wxString& text, const wxString&, const wxString&)
{
    text.clear();
    for (size_t i = 0; i < value.size(); ++i) {
        if (i)
            text += wxS('|');
        text += qrl_util::HexEncodeUtf8(value[i]);
    }
}

void SettingTextToStringList(wxArrayString& value, const wxString& text, const wxString& aux1, const wxString&)
{
    value.clear();
    const wxArrayString items = SplitStored(text, wxS('|'));
    value.reserve(items.size());
    for (const wxString& item : items)
        value.Add(qrl_util::HexDecodeUtf8(item));

    // Fill count "N|M": a single stored item stands for N equal items when M
    // is not 0. Lists of any other length stay as stored.
    if (value.size() != 1)
        return;
    const int bar = aux1.Find(wxS('|'));
    if (bar == wxNOT_FOUND || static_cast<size_t>(bar) + 1 >= aux1.length())
        return;
    if (zv_settings::ParseLeadingInt64(aux1.Mid(bar + 1)) == 0)
        return;
    const int64_t n = zv_settings::ParseLeadingInt64(aux1.Left(bar));
    if (n < 2)
        return;
    const wxString item = value[0];
    value.Add(item, static_cast<size_t>(n - 1));
}

void SettingRectToText(const SettingRect& value, wxString& text, const wxString&, const wxString&)
{
    text.Printf(wxS("%d|%d|%d|%d"), static_cast<int>(value.x), static_cast<int>(value.y),
                static_cast<int>(value.width), static_cast<int>(value.height));
}

void SettingTextToRect(SettingRect& value, const wxString& text, const wxString&, const wxString&)
{
    value = SettingRect();
    const wxArrayString parts = SplitStored(text, wxS('|'));
    int32_t* fields[4] = {&value.x, &value.y, &value.width, &value.height};
    for (size_t i = 0; i < parts.size() && i < 4; ++i)
        *fields[i] = ParseLeadingInt32(parts[i]);
}
