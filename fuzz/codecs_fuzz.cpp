// Fuzzes the decoders of the HTML, URL and Base64 commands and the date
// patterns with outside text: the input fed whole and in pieces of a size
// taken from its first byte must give the same output, and text that was
// encoded must come back by decoding.
#include "common/DatePatterns.h"
#include "common/TextCodecs.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

void Fail(const char* what)
{
    std::fprintf(stderr, "codecs: %s\n", what);
    std::abort();
}

// Bytes as characters: UTF-8 where it decodes, else one character a byte.
std::wstring TextOf(const uint8_t* data, size_t size)
{
    std::wstring text;
    zvcodec::Utf8Decoder decoder;
    if (decoder.Feed(reinterpret_cast<const char*>(data), size, text) && decoder.Finish())
        return text;
    text.clear();
    for (size_t i = 0; i < size; ++i)
        text += wchar_t(data[i]);
    return text;
}

template <class Coder, class Out>
Out Run(Coder coder, const std::wstring& text, size_t piece)
{
    Out out;
    for (size_t at = 0; at < text.size(); at += piece)
        coder.Feed(text.data() + at, std::min(piece, text.size() - at), out);
    coder.Finish(out);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t piece = size_t(data[0] % 17) + 1;
    const std::wstring text = TextOf(data + 1, size - 1);
    const size_t whole = text.size() + 1;

    for (bool plus : {false, true}) {
        const std::wstring a = Run<zvcodec::PercentDecoder, std::wstring>(zvcodec::PercentDecoder(plus), text, whole);
        const std::wstring b = Run<zvcodec::PercentDecoder, std::wstring>(zvcodec::PercentDecoder(plus), text, piece);
        if (a != b)
            Fail("percent decoding depends on the pieces");
    }
    for (zvcodec::EscapeMode mode : {zvcodec::EscapeMode::All, zvcodec::EscapeMode::Raw,
                                     zvcodec::EscapeMode::RawKeepTags, zvcodec::EscapeMode::Url}) {
        const std::wstring a = Run<zvcodec::PercentEncoder, std::wstring>(zvcodec::PercentEncoder(mode), text, whole);
        const std::wstring b = Run<zvcodec::PercentEncoder, std::wstring>(zvcodec::PercentEncoder(mode), text, piece);
        if (a != b)
            Fail("percent encoding depends on the pieces");
        const bool plus = mode == zvcodec::EscapeMode::Url;
        const std::wstring back = Run<zvcodec::PercentDecoder, std::wstring>(zvcodec::PercentDecoder(plus), a, piece);
        // Code 0 cannot come back, nor a Latin-1 letter from U+00C4 to
        // U+00F4 whose following escapes spell a UTF-8 sequence.
        bool exact = text.find(L'\0') == std::wstring::npos;
        for (wchar_t c : text)
            exact = exact && !(c >= 0xC4 && c <= 0xF4);
        if (exact && back != text)
            Fail("percent escapes do not round-trip");
    }

    const std::string bytes1 = Run<zvcodec::Base64Decoder, std::string>(zvcodec::Base64Decoder(), text, whole);
    const std::string bytes2 = Run<zvcodec::Base64Decoder, std::string>(zvcodec::Base64Decoder(), text, piece);
    if (bytes1 != bytes2)
        Fail("Base64 decoding depends on the pieces");
    std::wstring decoded;
    zvcodec::Utf8Decoder utf8;
    const bool isText = utf8.Feed(bytes1.data(), bytes1.size(), decoded) && utf8.Finish();
    if (isText) {
        zvcodec::Base64Encoder encoder(L"\r\n", int32_t(data[0]) - 100);
        std::wstring again;
        if (!encoder.FeedText(decoded.data(), decoded.size(), again))
            Fail("decoded text cannot be encoded");
        encoder.Finish(again);
        if (Run<zvcodec::Base64Decoder, std::string>(zvcodec::Base64Decoder(), again, piece) != bytes1)
            Fail("Base64 does not round-trip");
    }

    zvcodec::ProtectorWriter writer(L"\n");
    std::wstring script;
    writer.Feed(text.data(), text.size(), script);
    writer.Finish(script);

    std::tm when{};
    when.tm_year = 126;
    when.tm_mday = 1;
    zvcodec::FormatDateTimePattern(text, when, true);
    zvcodec::FormatDateTimePattern(text, when, false);
    return 0;
}
