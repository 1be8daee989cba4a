#include "common/FileOpenRequest.h"

#include <limits>

#include "common/HexCodec.h"

namespace {

// Reads a leading decimal number like strtoll (blanks, a sign, digits),
// giving 0 when there is none and the nearest bound when it overflows.
int64_t LeadingNumber(const wxString& text, int64_t low, int64_t high)
{
    size_t i = 0;
    while (i < text.length() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                                 text[i] == '\v' || text[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < text.length() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int64_t value = 0;
    for (; i < text.length() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = static_cast<int>(text[i].GetValue() - '0');
        if (!negative) {
            if (value > (high - digit) / 10)
                return high;
            value = value * 10 + digit;
        } else {
            if (value < (low + digit) / 10)
                return low;
            value = value * 10 - digit;
        }
    }
    return value;
}

void ApplyField(FileOpenRequest& request, size_t index, const wxString& field)
{
    const int64_t int32Low = std::numeric_limits<int32_t>::min();
    const int64_t int32High = std::numeric_limits<int32_t>::max();
    const int64_t int64Low = std::numeric_limits<int64_t>::min();
    const int64_t int64High = std::numeric_limits<int64_t>::max();
    switch (index) {
    case 0: request.flag1 = !field.IsSameAs("false", false); break;
    case 1: request.flag2 = !field.IsSameAs("false", false); break;
    case 2: request.flag3 = !field.IsSameAs("false", false); break;
    case 3:
        request.number1 = static_cast<int32_t>(LeadingNumber(field, int32Low, int32High));
        if (request.number1 == 0)
            request.number1 = 4;
        break;
    case 4: request.number2 = static_cast<int32_t>(LeadingNumber(field, int32Low, int32High)); break;
    case 5: request.line = LeadingNumber(field, int64Low, int64High); break;
    case 6: request.column = LeadingNumber(field, int64Low, int64High); break;
    case 7: request.path = qrl_util::HexDecodeUtf8(field); break;
    default: break;
    }
}

} // namespace

wxString FileOpenRequest::ToText() const
{
    return wxString::Format("%s|%s|%s|%d|%d|%lld|%lld|", flag1 ? "true" : "false", flag2 ? "true" : "false",
                            flag3 ? "true" : "false", static_cast<int>(number1), static_cast<int>(number2),
                            static_cast<long long>(line), static_cast<long long>(column)) +
           qrl_util::HexEncodeUtf8(path);
}

void FileOpenRequest::FromText(FileOpenRequest& request, const wxString& text)
{
    // Each "|" ends a field (an empty one too); the rest after the last
    // separator is a field only when it is not empty.
    size_t index = 0;
    wxString field;
    for (wxUniChar ch : text) {
        if (index >= 8)
            return;
        if (ch == '|') {
            ApplyField(request, index++, field);
            field.clear();
        } else {
            field += ch;
        }
    }
    if (!field.empty())
        ApplyField(request, index, field);
}

FileOpenRequest FileOpenRequest::FromText(const wxString& text)
{
    FileOpenRequest request;
    FromText(request, text);
    return request;
}
