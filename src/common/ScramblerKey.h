// The 128-bit key of the password scrambler. The built-in key is only the
// default: the Git settings may hold another one as 32 hexadecimal digits.
// Anyone who can read both the store and the key recovers the passwords, so
// the scrambler keeps them out of plain sight and no more.
#pragma once

#include <wx/string.h>

#include <cstdint>

namespace qrl_util {

struct ScramblerKey {
    uint8_t bytes[16];
};

const ScramblerKey& DefaultScramblerKey();
// 32 upper-case hexadecimal digits.
wxString ScramblerKeyToHex(const ScramblerKey& key);
// Exactly 32 hexadecimal digits of either case (blanks around them allowed);
// false and key untouched otherwise.
bool ScramblerKeyFromHex(const wxString& hex, ScramblerKey& key);

}  // namespace qrl_util
