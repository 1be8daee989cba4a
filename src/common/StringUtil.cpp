#include "common/StringUtil.h"

#include <cctype>
#include <cstring>
#include <cwchar>
#include <cwctype>

namespace qrl_util {

namespace {

bool InSetW(wchar_t c, const wchar_t* set)
{
    return c != 0 && std::wcschr(set, c) != nullptr;
}

bool InSetA(char c, const char* set)
{
    return c != 0 && std::strchr(set, c) != nullptr;
}

bool TrimmableW(wchar_t c, const wchar_t* set, bool onlySet)
{
    if (!set)
        return std::iswspace(static_cast<wint_t>(c)) != 0;
    if (onlySet)
        return InSetW(c, set);
    return std::iswspace(static_cast<wint_t>(c)) != 0 || InSetW(c, set);
}

bool TrimmableA(char c, const char* set, bool onlySet)
{
    const bool space = std::isspace(static_cast<unsigned char>(c)) != 0;
    if (!set)
        return space;
    if (onlySet)
        return InSetA(c, set);
    return space || InSetA(c, set);
}

template <typename Str, typename Ch, typename Pred>
void TrimLeftImpl(Str& text, const Ch* set, bool onlySet, Pred pred)
{
    size_t n = 0;
    while (n < text.length() && pred(text[n], set, onlySet))
        ++n;
    if (n)
        text.erase(0, n);
}

template <typename Str, typename Ch, typename Pred>
void TrimRightImpl(Str& text, const Ch* set, bool onlySet, Pred pred)
{
    size_t n = text.length();
    while (n > 0 && pred(text[n - 1], set, onlySet))
        --n;
    if (n < text.length())
        text.erase(n);
}

std::wstring UpToNul(const std::wstring& s)
{
    return std::wstring(s.c_str());
}

std::wstring UpToNul(const wxString& s)
{
    return std::wstring(s.wc_str());
}

// One pass over the text; each cut continues after the separator found.
template <typename Out>
int SplitStringImpl(const wxString& text, Out& out, const wchar_t* leftTrim,
                    const wchar_t* rightTrim, const wxString& separator)
{
    if (separator.empty())
        return 0;
    out.clear();
    size_t start = 0;
    for (;;) {
        const size_t hit = text.find(separator, start);
        wxString piece = text.substr(start, hit == wxString::npos ? wxString::npos : hit - start);
        if (leftTrim)
            TrimLeft(piece, leftTrim, false);
        if (rightTrim)
            TrimRight(piece, rightTrim, false);
        out.push_back(typename Out::value_type(piece.ToStdWstring()));
        if (hit == wxString::npos)
            break;
        start = hit + separator.length();
    }
    return static_cast<int>(out.size());
}

}  // namespace

void TrimLeft(wxString& text, const wchar_t* set, bool onlySet)
{
    TrimLeftImpl(text, set, onlySet, [](wxUniChar c, const wchar_t* s, bool o) {
        return TrimmableW(static_cast<wchar_t>(c.GetValue()), s, o);
    });
}

void TrimRight(wxString& text, const wchar_t* set, bool onlySet)
{
    TrimRightImpl(text, set, onlySet, [](wxUniChar c, const wchar_t* s, bool o) {
        return TrimmableW(static_cast<wchar_t>(c.GetValue()), s, o);
    });
}

void Trim(wxString& text, const wchar_t* set, bool onlySet)
{
    TrimLeft(text, set, onlySet);
    TrimRight(text, set, onlySet);
}

void TrimLeftA(std::string& text, const char* set, bool onlySet)
{
    TrimLeftImpl(text, set, onlySet, TrimmableA);
}

void TrimRightA(std::string& text, const char* set, bool onlySet)
{
    TrimRightImpl(text, set, onlySet, TrimmableA);
}

bool StartsWith(const wchar_t* text, const wchar_t* prefix)
{
    if (!text || !prefix)
        return false;
    return std::wcsncmp(text, prefix, std::wcslen(prefix)) == 0;
}

bool StartsWithA(const char* text, const char* prefix)
{
    if (!text || !prefix)
        return false;
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool StartsWithNoCase(const wchar_t* text, const wchar_t* prefix)
{
    if (!text || !prefix)
        return false;
    auto fold = [](wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + 32) : c; };
    for (; *prefix; ++text, ++prefix) {
        if (!*text || fold(*text) != fold(*prefix))
            return false;
    }
    return true;
}

bool StartsWithChar(const wchar_t* text, wchar_t c)
{
    return text && text[0] == c;
}

bool EndsWithChar(const wchar_t* text, wchar_t c)
{
    if (!text || !*text)
        return false;
    return text[std::wcslen(text) - 1] == c;
}

bool EndsWithCharA(const char* text, char c)
{
    if (!text || !*text)
        return false;
    return text[std::strlen(text) - 1] == c;
}

bool EndsWith(const wxString& text, const wchar_t* suffix)
{
    if (!suffix || !*suffix)
        return false;
    const size_t n = std::wcslen(suffix);
    if (text.length() < n)
        return false;
    return text.compare(text.length() - n, n, suffix) == 0;
}

bool FindSuffix(const wxString& text, const wxString& suffix, size_t* pos)
{
    if (pos)
        *pos = wxString::npos;
    if (suffix.empty() || suffix.length() > text.length())
        return false;
    const size_t at = text.rfind(suffix);
    if (pos)
        *pos = at;
    return at != wxString::npos && at == text.length() - suffix.length();
}

wchar_t FirstChar(const wchar_t* text)
{
    return text ? text[0] : 0;
}

char FirstCharA(const char* text)
{
    return text ? text[0] : 0;
}

wchar_t LastChar(const wchar_t* text)
{
    if (!text || !*text)
        return 0;
    return text[std::wcslen(text) - 1];
}

int LastCharA(const char* text)
{
    if (!text || !*text)
        return 0;
    return static_cast<unsigned char>(text[std::strlen(text) - 1]);
}

int StrEqual(const wchar_t* left, const wchar_t* right, bool prefixOnly)
{
    if (!left || !right)
        return 0;
    return prefixOnly ? std::wcsncmp(left, right, std::wcslen(right)) : std::wcscmp(left, right);
}

int StrEqualA(const char* left, const char* right, bool prefixOnly)
{
    if (!left || !right)
        return 0;
    return prefixOnly ? std::strncmp(left, right, std::strlen(right)) : std::strcmp(left, right);
}

bool VectorContains(const std::vector<std::wstring>& list, const wxString& text, bool)
{
    const std::wstring wanted = text.ToStdWstring();
    for (const auto& item : list)
        if (item == wanted)
            return true;
    return false;
}

int SplitString(const wxString& text, std::vector<std::wstring>& out,
                const wchar_t* leftTrim, const wchar_t* rightTrim, const wchar_t* separator)
{
    return SplitStringImpl(text, out, leftTrim, rightTrim, separator ? wxString(separator) : wxString());
}

int SplitString(const wxString& text, std::vector<std::wstring>& out,
                const wchar_t* leftTrim, const wchar_t* rightTrim, wchar_t separator)
{
    return SplitStringImpl(text, out, leftTrim, rightTrim, separator ? wxString(separator) : wxString());
}

int SplitStringList(const wxString& text, std::vector<wxString>& out,
                    const wchar_t* leftTrim, const wchar_t* rightTrim, const wchar_t* separator)
{
    return SplitStringImpl(text, out, leftTrim, rightTrim, separator ? wxString(separator) : wxString());
}

int SplitStringList(const wxString& text, std::vector<wxString>& out,
                    const wchar_t* leftTrim, const wchar_t* rightTrim, wchar_t separator)
{
    return SplitStringImpl(text, out, leftTrim, rightTrim, separator ? wxString(separator) : wxString());
}

wxString Mid(const wxString& text, long start, long count)
{
    if (start < 0 || static_cast<size_t>(start) >= text.length())
        return wxString();
    return text.substr(static_cast<size_t>(start), count < 0 ? wxString::npos : static_cast<size_t>(count));
}

std::wstring PopFront(std::vector<std::wstring>& list)
{
    if (list.empty())
        return std::wstring();
    std::wstring first = std::move(list.front());
    list.erase(list.begin());
    return first;
}

void CopyToArrayString(wxArrayString& dst, const std::vector<std::wstring>& src, bool clear)
{
    if (clear)
        dst.Clear();
    dst.reserve(dst.size() + src.size());
    for (const auto& s : src)
        dst.Add(wxString(UpToNul(s)));
}

void CopyToArrayString(wxArrayString& dst, const wxArrayString& src, bool clear)
{
    if (&dst == &src) {
        const wxArrayString copy(src);
        CopyToArrayString(dst, copy, clear);
        return;
    }
    if (clear)
        dst.Clear();
    dst.reserve(dst.size() + src.size());
    for (const auto& s : src)
        dst.Add(wxString(UpToNul(s)));
}

void AppendStrings(std::vector<std::wstring>& dst, const std::vector<std::wstring>& src, bool clear)
{
    if (&dst == &src) {
        const std::vector<std::wstring> copy(src);
        AppendStrings(dst, copy, clear);
        return;
    }
    if (clear)
        dst.clear();
    dst.reserve(dst.size() + src.size());
    for (const auto& s : src)
        dst.push_back(UpToNul(s));
}

void AppendStrings(std::vector<std::wstring>& dst, const wxArrayString& src, bool clear)
{
    if (clear)
        dst.clear();
    dst.reserve(dst.size() + src.size());
    for (const auto& s : src)
        dst.push_back(UpToNul(s));
}

void AppendStrings(std::vector<wxString>& dst, const std::vector<wxString>& src, bool clear)
{
    if (&dst == &src) {
        const std::vector<wxString> copy(src);
        AppendStrings(dst, copy, clear);
        return;
    }
    if (clear)
        dst.clear();
    dst.reserve(dst.size() + src.size());
    for (const auto& s : src)
        dst.push_back(wxString(UpToNul(s)));
}

wxString RemoveQuotes(const wxString& text)
{
    wxString out;
    out.reserve(text.length());
    for (wxUniChar c : text)
        if (c != '"')
            out += c;
    return out.empty() ? text : out;
}

void MakeLowerAscii(std::string& text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
}

void MakeUpperAscii(std::string& text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
}

bool IsFtpUrl(const wchar_t* text)
{
    if (!text || !*text)
        return false;
    return std::wcsstr(text, L"ftp://") != nullptr || std::wcsstr(text, L"sftp://") != nullptr;
}

void RemoveLastComponent(wxString& path)
{
    const size_t last = path.rfind('/');
    if (last != wxString::npos && last > 0 && last + 1 < path.length())
        path.erase(last);
}

void RemoveTrailingSeparators(wxString& path)
{
    auto isSep = [](wxUniChar c) { return c == '/' || c == '\\'; };
    if (path.empty() || !isSep(path.Last()))
        return;
    const bool longer = path.length() > 1;
    path.RemoveLast();
    if (longer && !path.empty() && isSep(path.Last()))
        path.RemoveLast();
}

int FindParentSeparator(const wchar_t* path, int index)
{
    if (!path || index <= 1 || static_cast<size_t>(index) >= std::wcslen(path))
        return index;
    for (int i = index - 1; i >= 0; --i)
        if (path[i] == L'/')
            return i;
    return index;
}

void CutWildcardPattern(wxString& text)
{
    size_t wild = text.find('*');
    if (wild == wxString::npos)
        wild = text.find('?');
    if (wild == wxString::npos || wild == 0)
        return;
    const size_t slash = text.rfind('\\', wild - 1);
    if (slash != wxString::npos)
        text.erase(slash + 1);
}

}  // namespace qrl_util
