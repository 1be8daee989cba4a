// Strict UTF-8, for text that comes from outside: the toolkit's own UTF-8
// converter lets overlong forms (E0 80 AF for "/", E0 80 80 for U+0000),
// surrogates and values above U+10FFFF through.
#pragma once

#include <cstddef>
#include <string>

namespace qrl_util {

// Decodes the bytes into code points; false for any overlong form,
// surrogate, value above U+10FFFF, stray or missing continuation byte (out
// then holds what came before). With a null out the bytes are only checked.
bool DecodeUtf8Strict(const char* data, size_t size, std::wstring* out);

}  // namespace qrl_util
