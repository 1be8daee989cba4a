#include "common/TextHelpers.h"

#include "common/CharCase.h"
#include "common/NumberText.h"
#include "common/PathString.h"

#include <cstdarg>
#include <cwchar>

namespace qrl_util {

wxString Format(const wchar_t* format, ...)
{
    if (!format)
        return wxString();
    va_list args;
    va_start(args, format);
    wxString out = wxString::FormatV(wxString(format), args);
    va_end(args);
    return out;
}

void IntToText(int32_t value, wchar_t* buffer, int capacity, int radix)
{
    wxString text;
    IntToString(static_cast<uint32_t>(value), text, radix);
    CopyToWideBuffer(text, buffer, capacity);
}

void Int64ToText(int64_t value, wchar_t* buffer, int capacity, int radix)
{
    wxString text;
    Int64ToString(static_cast<uint64_t>(value), text, radix);
    CopyToWideBuffer(text, buffer, capacity);
}

wxString IntToDecimal(int32_t value)
{
    wchar_t buffer[65];
    IntToText(value, buffer, 65, 10);
    return wxString(buffer);
}

void IntToDecimal(int32_t value, wxString& out)
{
    out = IntToDecimal(value);
}

wxString FormatInt64(int64_t value, int radix)
{
    wxString text;
    Int64ToString(static_cast<uint64_t>(value), text, radix);
    return text;
}

int64_t HexToNumber(const wchar_t* text)
{
    if (!text || !*text)
        return 0;
    double sum = 0;
    for (const wchar_t* p = text; *p; ++p) {
        const int digit = HexDigitValue(*p);
        if (digit < 0)
            return 0;
        sum = sum * 16 + digit;
    }
    // a double at or above 2^63 has no int64_t value
    if (sum >= 9223372036854775808.0)
        return INT64_MAX;
    return static_cast<int64_t>(sum);
}

wxString HexToLatin1(const wxString& text)
{
    wxString out;
    out.reserve(text.length() / 2);
    for (size_t i = 0; i + 1 < text.length(); i += 2) {
        const int hi = HexDigitValue(static_cast<wchar_t>(text[i].GetValue()));
        const int lo = HexDigitValue(static_cast<wchar_t>(text[i + 1].GetValue()));
        out += static_cast<wxChar>((hi < 0 ? 0 : hi) * 16 + (lo < 0 ? 0 : lo));
    }
    return out;
}

void DecodeHexList(wxArrayString& out, const wxString& text)
{
    out.Clear();
    size_t start = 0;
    while (start < text.length()) {
        size_t end = text.find('|', start);
        if (end == wxString::npos)
            end = text.length();
        out.Add(FromHexUtf8(text.substr(start, end - start)));
        start = end + 1;
    }
}

wxString FindValueByPrefix(const wxArrayString& items, const wxString& prefix)
{
    wxString value;
    for (const wxString& item : items) {
        if (!item.StartsWith(prefix))
            continue;
        const size_t mark = item.rfind(wxUniChar(0x08));
        value = mark == wxString::npos ? item : item.substr(mark + 1);
    }
    return value;
}

void AddUnique(std::vector<std::wstring>& list, const wxString& text, bool)
{
    const std::wstring wanted = text.ToStdWstring();
    for (const auto& item : list)
        if (item == wanted)
            return;
    list.push_back(wanted);
}

int GetDocumentKind(const wchar_t* path)
{
    if (!path)
        return 0;
    const wxString ext = SplitPathParts(path).extension.Lower();
    if (ext == "doc" || ext == "docx" || ext == "rtf" || ext == "odt")
        return 1;
    if (ext == "xls" || ext == "xlsx" || ext == "ods")
        return 2;
    if (ext == "pdf")
        return 4;
    return 0;
}

int GetEntryKind(const wchar_t* path, int kind, wxString& text, bool whole)
{
    text.clear();
    if (!path || !*path)
        return -1;
    if (kind == 1 || kind == 2)
        return kind;
    text = whole ? wxString(path) : SplitPathParts(path).extension;
    return text.empty() ? 4 : 3;
}

}  // namespace qrl_util
