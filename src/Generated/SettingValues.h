// Stored text forms of setting values, and the conversions both ways.
//
// Every conversion takes the value, the text and the row's two extra texts,
// fills its output and returns nothing. Only the list reader looks at an
// extra text (the first, as a fill count "N|1"); the others ignore both.
// Readers never reject a value: malformed text converts by fixed rules.
#pragma once

#include <cstdint>

#include <wx/arrstr.h>
#include <wx/string.h>

// Four 32-bit numbers x, y, width, height: the stored form of a window
// rectangle ("-1|-1|-1|-1" means none stored). Kept free of GUI types so the
// store runs without a display.
struct SettingRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool operator==(const SettingRect& o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
    bool operator!=(const SettingRect& o) const { return !(*this == o); }
};

// bool: "true" / "false"; only "false" in any letter case reads as false.
void SettingBoolToText(bool value, wxString& text,
                       const wxString& aux1 = wxEmptyString, const wxString& aux2 = wxEmptyString);
void SettingTextToBool(bool& value, const wxString& text,
                       const wxString& aux1 = wxEmptyString, const wxString& aux2 = wxEmptyString);

// int: "%d"; reads the leading decimal number, keeps its low 32 bits, and
// gives 0 for no digits or a number beyond 64 bits. The settings rows do
// not read this way: they use zv_settings::ReadRowInt32 and fall back to
// their default (see zvConfigLoadSave.cpp).
void SettingIntToText(int32_t value, wxString& text,
                      const wxString& aux1 = wxEmptyString, const wxString& aux2 = wxEmptyString);
void SettingTextToInt(int32_t& value, const wxString& text,
                      const wxString& aux1 = wxEmptyString, const wxString& aux2 = wxEmptyString);

// 64-bit int: "%lld"; a number beyond 64 bits reads as the nearest limit.
void SettingInt64ToText(int64_t value, wxString& text,
                        const wxString& aux1 = wxEmptyString, const wxString& aux2 = wxEmptyString);
void SettingTextToInt64(int64_t& value, const wxString& text,
                        const wxString& aux1 = wxEmptyString, const wxString& aux2 = wxEmptyString);

// Encoding id: written with "%d" (so the 32 bits appear signed); read as int,
// and 0 becomes the default encoding id (UTF-8).
void SettingUIntToText(uint32_t value, wxString& text,
                       const wxString& aux1 = wxEmptyString, const wxString& aux2 = wxEmptyString);
void SettingTextToEncodingId(uint32_t& value, const wxString& text,
                             const wxString& aux1 = wxEmptyString, const wxString& aux2 = wxEmptyString);

// Byte: "0x%02x"; read in base 16 ("0x" optional), low 8 bits kept.
void SettingByteToText(uint8_t value, wxString& text,
                       const wxString& aux1 = wxEmptyString, const wxString& aux2 = wxEmptyString);
void SettingHexTextToByte(uint8_t& value, const wxString& text,
                          const wxString& aux1 = wxEmptyString, const wxString& aux2 = wxEmptyString);

// String: upper-case hex of the UTF-8 bytes.
void SettingStringToHexText(const wxString& value, wxString& text,
                            const wxString& aux1 = wxEmptyString, const wxString& aux2 = wxEmptyString);
void SettingTextToHexString(wxString& value, const wxString& text,
                            const wxString& aux1 = wxEmptyString, const wxString& aux2 = wxEmptyString);

// List: items encoded as strings, joined by "|".
void SettingStringListToText(const wxArrayString& value, wxString& text,
                             const wxString& aux1 = wxEmptyString, const wxString& aux2 = wxEmptyString);
void SettingTextToStringList(wxArrayString& value, const wxString& text,
                             const wxString& aux1 = wxEmptyString, const wxString& aux2 = wxEmptyString);

// Rect: "x|y|width|height", each "%d".
void SettingRectToText(const SettingRect& value, wxString& text,
                       const wxString& aux1 = wxEmptyString, const wxString& aux2 = wxEmptyString);
void SettingTextToRect(SettingRect& value, const wxString& text,
                       const wxString& aux1 = wxEmptyString, const wxString& aux2 = wxEmptyString);

namespace zv_settings {

// Splits at one separator character the way every stored list is split:
// empty items at the start and between separators count, empty items after
// the last non-empty one are dropped, a text of separators only gives one
// empty item, and an empty text gives none.
wxArrayString SplitStored(const wxString& text, wxUniChar separator);

// Parallel lists (item i of each belongs together) are padded to the
// longest, so one absurdly long list of a hand-edited file would make every
// other list as long. No group of them is menus or columns of more than
// this many items.
constexpr size_t kMaxParallelItems = 1000;

// Cuts a list to at most kMaxParallelItems items and logs the cut as the
// repair of "section/key"; false when it was within.
bool BoundParallelList(wxArrayString& list, const char* section, const char* key, bool isVolatile);

// The leading decimal number of a text, as the C library reads a long in
// base 10: 0 for no digits; *overflow set when it lies beyond 64 bits (the
// result is then the nearest limit).
int64_t ParseLeadingInt64(const wxString& text, bool* overflow = nullptr);

// The int rule: low 32 bits of the leading number, 0 on no digits or overflow.
int32_t ParseLeadingInt32(const wxString& text);

// How the text of a settings row reads as a number.
enum class RowNumber {
    Read,        // value holds the number
    NotANumber,  // no digits after optional leading blanks and a sign
    TooLarge,    // beyond what the row's type holds
};

// The leading decimal number, as ParseLeadingInt32 finds it, but telling a
// text without digits and a number beyond 32 bits apart instead of giving 0
// or cutting bits off. value is set only on Read.
RowNumber ReadRowInt32(const wxString& text, int32_t& value);

// The leading hexadecimal number ("0x" optional), as SettingHexTextToByte
// finds it; TooLarge for anything outside 0..255 (negative numbers too).
RowNumber ReadRowByte(const wxString& text, uint8_t& value);

} // namespace zv_settings
