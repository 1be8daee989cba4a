// UTF-8 for text that comes from outside: the toolkit's own UTF-8 converter
// lets overlong forms (E0 80 AF for "/", E0 80 80 for U+0000), surrogates and
// values above U+10FFFF through. One codec for every reader and writer.
#pragma once

#include <cstddef>
#include <string>

namespace qrl_util {

// Decodes the bytes into code points; false for any overlong form,
// surrogate, value above U+10FFFF, stray or missing continuation byte (out
// then holds what came before). With a null out the bytes are only checked.
bool DecodeUtf8Strict(const char* data, size_t size, std::wstring* out);

// Appends the bytes as characters: UTF-8 where they are UTF-8, and any other
// byte as the ISO-8859-1 character of its value, so an older Latin-1 text
// reads as it always did. Returns how many bytes were read that way.
size_t AppendUtf8Lenient(const char* data, size_t size, std::wstring& out);

// Appends the characters as UTF-8; a surrogate or a value above U+10FFFF,
// which UTF-8 cannot carry, is written as U+FFFD.
void AppendUtf8(const wchar_t* text, size_t length, std::string& out);

}  // namespace qrl_util
