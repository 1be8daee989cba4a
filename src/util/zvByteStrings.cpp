#include "util/zvByteStrings.h"

#include "common/CharCase.h"
#include "common/NumberText.h"
#include "util/zvCodePageBridges.h"
#include "util/zvConverter.h"

#include <cwchar>
#include <memory>

namespace qrl_util {

std::string WideToBytes(const wchar_t* text, bool utf8)
{
    if (!text || !*text)
        return std::string();
    std::string out;
    if (utf8) {
        out = WideToEncodedBytes(wxString(text), 4);
    } else {
        // measured first, so nothing is cut; the state is local, so other
        // threads' conversions do not disturb it
        std::mbstate_t state{};
        const wchar_t* src = text;
        const size_t need = std::wcsrtombs(nullptr, &src, 0, &state);
        if (need == static_cast<size_t>(-1))
            return std::string();
        out.assign(need, '\0');
        state = std::mbstate_t{};
        src = text;
        if (std::wcsrtombs(&out[0], &src, need, &state) == static_cast<size_t>(-1))
            return std::string();
    }
    const size_t nul = out.find('\0');
    if (nul != std::string::npos)
        out.erase(nul);
    return out;
}

std::string StringToBytes(const wxString& text, bool utf8)
{
    return WideToBytes(text.wc_str(), utf8);
}

std::string StringToUtf8(const wxString& text)
{
    return StringToBytes(text, true);
}

wxString Utf8ToWide(const char* bytes)
{
    if (!bytes)
        return wxString();
    return CStringToWide(bytes, -1, true);
}

wxString DecodeByteCharsAsUtf8(const wchar_t* text)
{
    if (!text || !*text)
        return wxString();
    std::unique_ptr<uint16_t[]> units(WideToUtf16Copy(text));
    std::string bytes;
    for (const uint16_t* u = units.get(); *u; ++u) {
        const unsigned char low = static_cast<unsigned char>(*u & 0xFF);
        const unsigned char high = static_cast<unsigned char>(*u >> 8);
        if (low == 0)
            break;
        bytes += static_cast<char>(low);
        if (high != 0x00 && high != 0xFF)
            bytes += static_cast<char>(high);
    }
    return BytesToWide(bytes, 0, true);
}

bool Int64ToBytes(uint64_t value, std::string& out, int base)
{
    out.clear();
    wxString text;
    Int64ToString(value, text, base);
    out = StringToBytes(text, false);
    return true;
}

std::string Int64ToBytesString(uint64_t value, int base)
{
    std::string out;
    Int64ToBytes(value, out, base);
    return out;
}

std::string MidA(const std::string& text, int64_t start, int64_t count)
{
    if (start < 0 || static_cast<uint64_t>(start) >= text.size())
        return std::string();
    return text.substr(static_cast<size_t>(start),
                       count < 0 ? std::string::npos : static_cast<size_t>(count));
}

std::string BytesToHex(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes)
        AppendHexByte(out, b);
    return out;
}

std::string HexToBytes(const std::string& digits)
{
    std::string out;
    out.reserve(digits.size() / 2);
    for (size_t i = 0; i + 1 < digits.size(); i += 2) {
        const int hi = HexDigitValue(static_cast<unsigned char>(digits[i]));
        const int lo = HexDigitValue(static_cast<unsigned char>(digits[i + 1]));
        out += static_cast<char>((hi < 0 ? 0 : hi) * 16 + (lo < 0 ? 0 : lo));
    }
    return out;
}

size_t SplitBytesIntoLines(const std::vector<char>& bytes, std::vector<std::wstring>& lines)
{
    if (bytes.empty())
        return lines.size();
    const wxString text = CodePageStringToWide(std::string(bytes.begin(), bytes.end()), 9);
    const std::wstring wide = text.ToStdWstring();
    size_t start = 0;
    while (start < wide.size()) {
        size_t end = wide.find(L'\n', start);
        if (end == std::wstring::npos)
            end = wide.size();
        if (end > start)
            lines.push_back(wide.substr(start, end - start));
        start = end + 1;
    }
    return lines.size();
}

}  // namespace qrl_util
