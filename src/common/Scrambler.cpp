#include "common/Scrambler.h"

#include "common/NumberText.h"

#include <cryptopp/twofish.h>

#include <cstring>
#include <string>

namespace qrl_util {

namespace {

const size_t kBlock = 128;     // bytes scrambled
const size_t kNoMarker = 122;  // texts this long or longer get no end marker
// ends a short text inside the block; never part of a typed password
const char kMarker[] = "\x1E" "zvX" "\x1F\x1D";
const char kFiller[] =
    "Twelve quiet lanterns drift over the harbour while the ferryman counts "
    "stones, hums old tunes and waits for the tide to turn back again.";
static_assert(sizeof(kMarker) - 1 == 6, "marker of six characters");
static_assert(sizeof(kFiller) - 1 >= kBlock, "filler fills the block");

// Enciphers or deciphers `bytes` bytes in 16-byte blocks; false when the
// cipher refuses.
template <typename Cipher>
bool RunCipher(const ScramblerKey& key, const unsigned char* in, unsigned char* out, size_t bytes)
{
    try {
        Cipher cipher;
        cipher.SetKey(key.bytes, sizeof key.bytes);
        for (size_t i = 0; i < bytes; i += CryptoPP::Twofish::BLOCKSIZE)
            cipher.ProcessBlock(in + i, out + i);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

int ScrambleText(const char* plain, const char*, char* out, const ScramblerKey* key)
{
    if (!out)
        return 1;
    const size_t len = plain ? std::strlen(plain) : 0;
    if (len > kBlock)
        return -1;
    unsigned char block[kBlock] = {};
    if (len)
        std::memcpy(block, plain, len);
    if (len < kNoMarker) {
        std::memcpy(block + len, kMarker, 6);
        std::memcpy(block + len + 6, kFiller, kBlock - len - 6);
    }
    unsigned char cipher[kBlock];
    if (!RunCipher<CryptoPP::Twofish::Encryption>(key ? *key : DefaultScramblerKey(), block, cipher,
                                                  kBlock))
        return 1;
    std::string digits;
    digits.reserve(2 * kBlock);
    for (unsigned char b : cipher)
        AppendHexByte(digits, b);
    std::memcpy(out, digits.c_str(), digits.size() + 1);
    return 0;
}

int UnscrambleText(char* out, const char*, const char* scrambled, const ScramblerKey* key)
{
    if (!out || !scrambled)
        return -1;
    const size_t digits = std::strlen(scrambled);
    if (digits > 2 * 256)
        return -1;
    unsigned char bytes[256] = {};
    for (size_t i = 0; i < digits; i += 2) {
        const int hi = HexDigitValue(static_cast<unsigned char>(scrambled[i]));
        const int lo = i + 1 < digits ? HexDigitValue(static_cast<unsigned char>(scrambled[i + 1])) : -1;
        bytes[i / 2] = (hi < 0 || lo < 0) ? 0 : static_cast<unsigned char>(hi * 16 + lo);
    }
    std::memset(out, 0, 256);
    const size_t length = digits < 2 * kBlock ? kBlock / 2 : kBlock;
    if (!RunCipher<CryptoPP::Twofish::Decryption>(key ? *key : DefaultScramblerKey(), bytes,
                                                  reinterpret_cast<unsigned char*>(out), length))
        return 1;
    char* marker = std::strstr(out, kMarker);
    if (marker)
        *marker = 0;
    return 0;
}

}  // namespace qrl_util
