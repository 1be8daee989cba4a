#include "common/ScramblerKey.h"

#include "common/NumberText.h"

namespace qrl_util {

const ScramblerKey& DefaultScramblerKey()
{
    // built at run time from a seed, so the key bytes do not stand in the
    // program's data as one piece
    static const ScramblerKey key = [] {
        ScramblerKey k{};
        uint32_t x = 0x5A76D3C1u;
        for (int i = 0; i < 16; ++i) {
            x = x * 1103515245u + 12345u;
            k.bytes[i] = static_cast<uint8_t>(x >> 16);
        }
        return k;
    }();
    return key;
}

wxString ScramblerKeyToHex(const ScramblerKey& key)
{
    wxString out;
    for (uint8_t b : key.bytes)
        AppendHexByte(out, b);
    return out;
}

bool ScramblerKeyFromHex(const wxString& hex, ScramblerKey& key)
{
    wxString text = hex;
    text.Trim(true).Trim(false);
    if (text.length() != 32)
        return false;
    ScramblerKey parsed{};
    for (size_t i = 0; i < 16; ++i) {
        const int hi = HexDigitValue(static_cast<wchar_t>(text[2 * i].GetValue()));
        const int lo = HexDigitValue(static_cast<wchar_t>(text[2 * i + 1].GetValue()));
        if (hi < 0 || lo < 0)
            return false;
        parsed.bytes[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    key = parsed;
    return true;
}

}  // namespace qrl_util
