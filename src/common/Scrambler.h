// Scrambles remembered passwords for the Git credential store: Twofish with
// a 128-bit key over one 128-byte block (eight 16-byte blocks, each on its
// own), written as 256 upper-case hexadecimal digits. The same text and key
// always give the same digits.
#pragma once

#include "common/ScramblerKey.h"

namespace qrl_util {

// out needs 257 bytes. 0 with the digits and a zero in out; -1 for a text
// longer than 128 bytes (out untouched); 1 when the cipher fails. The pass
// phrase takes no part. A null key means the built-in one.
int ScrambleText(const char* plain, const char* passPhrase, char* out,
                 const ScramblerKey* key = nullptr);
// out needs 256 bytes (it is cleared). 0 with the text in out; 1 when the
// cipher fails; -1 for a null argument or more than 256 digits (512
// hexadecimal characters), which no scrambled text has. Non-digits count 0.
int UnscrambleText(char* out, const char* passPhrase, const char* scrambled,
                   const ScramblerKey* key = nullptr);

}  // namespace qrl_util
