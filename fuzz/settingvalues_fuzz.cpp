// Fuzzes the stored text forms of setting values (src/Generated/
// SettingValues): every reader takes any text, a value read once reads back
// the same from the text written for it, and a value written reads back as
// itself.
#include "Generated/SettingValues.h"

#include "fuzz_support.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void Fail(const char* what, const wxString& text)
{
    std::fprintf(stderr, "settingvalues_fuzz: %s (text \"%s\")\n", what, text.utf8_str().data());
    std::abort();
}


// A value of any bits, taken from the input.
template <typename T>
T InputBits(const uint8_t* data, size_t size, size_t at)
{
    T v{};
    unsigned char raw[sizeof(T)] = {};
    for (size_t i = 0; i < sizeof(T) && at + i < size; ++i)
        raw[i] = data[at + i];
    std::memcpy(&v, raw, sizeof(T));
    return v;
}

// The text read back as T, written, and read again gives the same value.
template <typename T, typename Read, typename Write>
void CheckStable(const wxString& text, Read read, Write write, const char* what)
{
    T first{};
    read(first, text, wxEmptyString, wxEmptyString);
    wxString written;
    write(first, written, wxEmptyString, wxEmptyString);
    T second{};
    read(second, written, wxEmptyString, wxEmptyString);
    if (!(first == second))
        Fail(what, text);
}

// A value written and read back is itself.
template <typename T, typename Read, typename Write>
void CheckRoundTrip(const T& value, Read read, Write write, const char* what)
{
    wxString written;
    write(value, written, wxEmptyString, wxEmptyString);
    T back{};
    read(back, written, wxEmptyString, wxEmptyString);
    if (!(back == value))
        Fail(what, written);
}

// Drops the empty items at the end, which the stored form does not keep.
wxArrayString TrimmedList(wxArrayString list)
{
    while (!list.empty() && list.Last().empty())
        list.RemoveAt(list.size() - 1);
    return list;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zvx_fuzz::InitWx();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const wxString text = zvx_fuzz::TextOf(data, size);

    // Any text read as each kind is stable under write and read.
    CheckStable<bool>(text, SettingTextToBool, SettingBoolToText, "bool text not stable");
    CheckStable<int32_t>(text, SettingTextToInt, SettingIntToText, "int text not stable");
    CheckStable<int64_t>(text, SettingTextToInt64, SettingInt64ToText, "int64 text not stable");
    CheckStable<uint32_t>(text, SettingTextToEncodingId, SettingUIntToText, "encoding id text not stable");
    CheckStable<uint8_t>(text, SettingHexTextToByte, SettingByteToText, "byte text not stable");
    CheckStable<wxString>(text, SettingTextToHexString, SettingStringToHexText, "hex string text not stable");
    CheckStable<SettingRect>(text, SettingTextToRect, SettingRectToText, "rect text not stable");

    wxArrayString list;
    SettingTextToStringList(list, text);
    wxString listText;
    SettingStringListToText(list, listText);
    wxArrayString listBack;
    SettingTextToStringList(listBack, listText);
    // Items that decode to nothing at the end may be dropped or, for a text
    // of separators only, kept as one.
    if (TrimmedList(listBack) != TrimmedList(list))
        Fail("list text not stable", text);
    // The fill count the rows use ("20|1") repeats a single item; lists of
    // any other length stay as stored.
    wxArrayString filled;
    SettingTextToStringList(filled, text, wxS("20|1"));
    if (list.size() == 1 ? filled.size() != 20 : filled != list)
        Fail("filled list differs from its count", text);

    // The row readers: a number read is written and read back the same; a
    // text written for any value reads as a number.
    int32_t rowInt = 0;
    if (zv_settings::ReadRowInt32(text, rowInt) == zv_settings::RowNumber::Read) {
        wxString written;
        SettingIntToText(rowInt, written);
        int32_t back = 0;
        if (zv_settings::ReadRowInt32(written, back) != zv_settings::RowNumber::Read || back != rowInt)
            Fail("row int not stable", text);
    }
    uint8_t rowByte = 0;
    if (zv_settings::ReadRowByte(text, rowByte) == zv_settings::RowNumber::Read) {
        wxString written;
        SettingByteToText(rowByte, written);
        uint8_t back = 0;
        if (zv_settings::ReadRowByte(written, back) != zv_settings::RowNumber::Read || back != rowByte)
            Fail("row byte not stable", text);
    }

    // Values of any bits, written and read back.
    const int32_t i32 = InputBits<int32_t>(data, size, 0);
    CheckRoundTrip(i32, SettingTextToInt, SettingIntToText, "int round trip");
    {
        wxString written;
        SettingIntToText(i32, written);
        int32_t back = 0;
        if (zv_settings::ReadRowInt32(written, back) != zv_settings::RowNumber::Read || back != i32)
            Fail("row int round trip", written);
        SettingByteToText(uint8_t(i32), written);
        uint8_t byte = 0;
        if (zv_settings::ReadRowByte(written, byte) != zv_settings::RowNumber::Read || byte != uint8_t(i32))
            Fail("row byte round trip", written);
    }
    CheckRoundTrip(InputBits<int64_t>(data, size, 0), SettingTextToInt64, SettingInt64ToText,
                   "int64 round trip");
    if (i32 != 0)
        CheckRoundTrip(static_cast<uint32_t>(i32), SettingTextToEncodingId, SettingUIntToText,
                       "encoding id round trip");
    CheckRoundTrip(InputBits<uint8_t>(data, size, 0), SettingHexTextToByte, SettingByteToText,
                   "byte round trip");
    CheckRoundTrip(InputBits<uint8_t>(data, size, 0) & 1 ? true : false, SettingTextToBool,
                   SettingBoolToText, "bool round trip");
    SettingRect rect;
    rect.x = InputBits<int32_t>(data, size, 0);
    rect.y = InputBits<int32_t>(data, size, 4);
    rect.width = InputBits<int32_t>(data, size, 8);
    rect.height = InputBits<int32_t>(data, size, 12);
    CheckRoundTrip(rect, SettingTextToRect, SettingRectToText, "rect round trip");

    // Any text of Unicode scalar values up to its first U+0000, as a string
    // and as the items of a list split at '|' ('|' itself is encoded).
    wxString value;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        const wxUniChar c = *it;
        if (c == 0)
            break;
        // The toolkit's UTF-8 reader lets encoded surrogates through; they
        // are no scalar values, and the stored form rightly refuses them.
        if ((c.GetValue() >= 0xD800 && c.GetValue() <= 0xDFFF) || c.GetValue() > 0x10FFFF)
            continue;
        value += c;
    }
    CheckRoundTrip(value, SettingTextToHexString, SettingStringToHexText, "string round trip");
    wxArrayString items = wxSplit(value, wxS('\n'), 0);
    CheckRoundTrip(TrimmedList(items), SettingTextToStringList, SettingStringListToText, "list round trip");
    return 0;
}
