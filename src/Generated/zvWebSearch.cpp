#include "Generated/zvWebSearch.h"

namespace {

// Encrypted addresses: the search text is the user's document content.
const char* const kBuiltInEntries[] = {
    "https://www.google.com/search?q=$K",
    "https://search.yahoo.com/search?p=$K",
    "https://en.wikipedia.org/wiki/$K",
    "https://www.dictionary.com/browse/$K",
    "https://www.allwhois.com/whois_new.cgi?d=$K",
    "https://www.thesaurus.com/browse/$K",
    "https://www.networksolutions.com/whois/results.jsp?domain=$K",
    "https://www.php.net/manual-lookup.php?pattern=$K&lang=en",
    "https://www.cplusplus.com/query/search.cgi?q=$K",
    "https://social.msdn.microsoft.com/search/Default.aspx?query=$K&brand=msdn&locale=en-us&refinement=00&lang=en-us",
    "https://developer.apple.com/search/index.php?q=$K",
    "https://www.bing.com/search?q=$K",
};

} // namespace

wxArrayString GetBuiltInWebSearchEntries()
{
    wxArrayString entries;
    for (const char* entry : kBuiltInEntries)
        entries.Add(wxString::FromUTF8(entry));
    return entries;
}

wxString PercentEncodeUtf8(const wxString& text, bool blankAsPlus)
{
    static const char kDigits[] = "0123456789ABCDEF";
    const wxScopedCharBuffer utf8 = text.utf8_str();
    wxString out;
    out.reserve(utf8.length() * 3);
    for (size_t i = 0; i < utf8.length(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8.data()[i]);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out += static_cast<wxChar>(c);
        } else if (c == ' ' && blankAsPlus) {
            out += wxS('+');
        } else {
            out += wxS('%');
            out += static_cast<wxChar>(kDigits[c >> 4]);
            out += static_cast<wxChar>(kDigits[c & 0x0F]);
        }
    }
    return out;
}

wxString BuildWebSearchAddress(const wxString& entry, const wxString& searchText)
{
    // "+" means a blank only in a query; in a path it is a plus sign.
    const wxString inQuery = PercentEncodeUtf8(searchText, true);
    const wxString inPath = PercentEncodeUtf8(searchText, false);
    const size_t query = entry.find(wxS('?'));
    wxString out;
    size_t from = 0;
    for (;;) {
        const size_t at = entry.find(wxS("$K"), from);
        if (at == wxString::npos)
            break;
        out.append(entry, from, at - from);
        out += (query != wxString::npos && at > query) ? inQuery : inPath;
        from = at + 2;
    }
    out.append(entry, from, wxString::npos);
    return out;
}
