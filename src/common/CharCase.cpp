#include "common/CharCase.h"

#include <cwctype>

namespace qrl_util {

void AsciiLatin1ToLower(unsigned char* text, int64_t count)
{
    for (int64_t i = 0; i < count; ++i)
        text[i] = static_cast<unsigned char>(Latin1ToLowerChar(text[i]));
}

void AsciiLatin1ToUpper(unsigned char* text, int64_t count)
{
    for (int64_t i = 0; i < count; ++i)
        text[i] = static_cast<unsigned char>(Latin1ToUpperChar(text[i]));
}

void Latin1ToLowerWide(wchar_t* text, int64_t count)
{
    for (int64_t i = 0; i < count; ++i)
        text[i] = Latin1ToLowerChar(text[i]);
}

wxString Latin1ToLowerCopy(const wxString& text)
{
    std::wstring copy = text.ToStdWstring();
    Latin1ToLowerWide(&copy[0], static_cast<int64_t>(copy.size()));
    return wxString(copy);
}

void ToUpperInPlace(wchar_t* text, int64_t count)
{
    for (int64_t i = 0; i < count; ++i)
        text[i] = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(text[i])));
}

}  // namespace qrl_util
