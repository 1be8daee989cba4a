// Fuzzes what the editing control reads from a clipboard another program
// filled: the UTF-8 text (UTF8_STRING and the ISO-8859-1 STRING target) as
// the clipboard's text data object receives it, and the UTF-8 decoding into
// the control's characters. Every decoded character is a Unicode scalar
// value, and encoding the characters again and decoding that gives them back.
#include "zvTextClipboard.h"
#include "fuzz_support.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Fail(const char* what)
{
    std::fprintf(stderr, "clipboard_fuzz: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zvx_fuzz::InitWx();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    std::vector<wchar_t> chars;
    zvclip::AppendWide(chars, bytes, size);
    if (chars.size() > size)
        Fail("more characters than bytes");
    for (wchar_t c : chars) {
        const uint32_t v = uint32_t(c);
        if (v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
            Fail("decoded a value that is no scalar value");
    }
    std::string utf8;
    zvclip::AppendUtf8(utf8, chars.data(), chars.size());
    std::vector<wchar_t> again;
    zvclip::AppendWide(again, utf8.data(), utf8.size());
    if (again != chars)
        Fail("round trip changed the text");

    for (const wxDataFormat& format : {wxDataFormat(wxDF_UNICODETEXT), wxDataFormat(wxDF_TEXT)}) {
        zvclip::Utf8TextDataObject object;
        object.SetData(format, size, data);
        const size_t length = object.GetDataSize(format);
        std::string out(length, '\0');
        if (length > 0 && !object.GetDataHere(format, &out[0]))
            Fail("no data from the text object");
        if (out.find('\0') != std::string::npos)
            Fail("a zero byte inside the text");
        (void)object.GetText();
    }
    return 0;
}
