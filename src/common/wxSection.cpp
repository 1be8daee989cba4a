#include "common/wxSection.h"

#include <climits>
#include <cstdint>
#include <cwctype>
#include <vector>

namespace qrl_util {

namespace {

inline wchar_t FoldChar(wchar_t c)
{
    if (c < 0x80)
        return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c | 0x20) : c;
    return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
}

} // namespace

std::wstring IniFoldKey(const wchar_t* key)
{
    std::wstring out;
    if (!key)
        return out;
    for (const wchar_t* p = key; *p; ++p)
        out.push_back(FoldChar(*p));
    return out;
}

std::wstring IniFoldKey(const wxString& key)
{
    std::wstring out;
    out.reserve(key.length());
    for (wxString::const_iterator it = key.begin(); it != key.end(); ++it)
        out.push_back(FoldChar(static_cast<wchar_t>((*it).GetValue())));
    return out;
}

size_t IniHashKey(const wxString& key)
{
    // FNV-1a over the folded characters.
    uint64_t h = 14695981039346656037ULL;
    for (wxString::const_iterator it = key.begin(); it != key.end(); ++it) {
        h ^= static_cast<uint32_t>(FoldChar(static_cast<wchar_t>((*it).GetValue())));
        h *= 1099511628211ULL;
    }
    return static_cast<size_t>(h);
}

bool IniKeysEqual(const wxString& a, const wxString& b)
{
    if (a.length() != b.length())
        return false;
    wxString::const_iterator i = a.begin();
    wxString::const_iterator j = b.begin();
    for (; i != a.end(); ++i, ++j)
        if (FoldChar(static_cast<wchar_t>((*i).GetValue())) != FoldChar(static_cast<wchar_t>((*j).GetValue())))
            return false;
    return true;
}

bool IniIsSpace(wchar_t c)
{
    switch (c) {
    case L' ': case L'\t': case L'\n': case L'\v': case L'\f': case L'\r':
    case 0x1680: case 0x2028: case 0x2029: case 0x205F: case 0x3000:
        return true;
    default:
        return (c >= 0x2000 && c <= 0x2006) || (c >= 0x2008 && c <= 0x200A);
    }
}

} // namespace qrl_util

long long ParseInt64(const wchar_t* text)
{
    if (!text)
        return 0;
    const wchar_t* p = text;
    while (*p && qrl_util::IniIsSpace(*p))
        ++p;
    bool negative = false;
    if (*p == L'+' || *p == L'-') {
        negative = *p == L'-';
        ++p;
    }
    unsigned long long value = 0;
    const unsigned long long limit = negative ? static_cast<unsigned long long>(LLONG_MAX) + 1ULL
                                              : static_cast<unsigned long long>(LLONG_MAX);
    bool any = false;
    for (; *p >= L'0' && *p <= L'9'; ++p) {
        any = true;
        const unsigned digit = static_cast<unsigned>(*p - L'0');
        if (value > (limit - digit) / 10) {
            value = limit;
            break;
        }
        value = value * 10 + digit;
    }
    if (!any)
        return 0;
    if (negative)
        return value == static_cast<unsigned long long>(LLONG_MAX) + 1ULL ? LLONG_MIN
                                                                          : -static_cast<long long>(value);
    return static_cast<long long>(value);
}


namespace {

const wchar_t* Safe(const wchar_t* s)
{
    return s ? s : L"";
}

bool NeedsQuotes(const wxString& value)
{
    if (value.empty())
        return false;
    auto edge = [](wxUniChar c) { return c == '\t' || c == ' ' || c == '"' || c == '\''; };
    return edge(value[0]) || edge(value[value.length() - 1]);
}

int HexDigitValue(wxUniChar c)
{
    const wxUniChar::value_type v = c.GetValue();
    if (v >= '0' && v <= '9')
        return static_cast<int>(v - '0');
    if (v >= 'A' && v <= 'F')
        return static_cast<int>(v - 'A' + 10);
    if (v >= 'a' && v <= 'f')
        return static_cast<int>(v - 'a' + 10);
    return 0;
}

} // namespace

bool wxSection::GetNext(Iterator& it, const wchar_t** key, const wchar_t** value) const
{
    if (!it)
        return false;
    if (key)
        *key = it->GetData().key.wc_str();
    if (value)
        *value = it->GetData().value.wc_str();
    it = SkipShadows(it->GetNext());
    return true;
}

namespace {

wxString EntryText(const wxIniEntryMap::IMA& e)
{
    if (wxSection::IsCommentKey(e.key))
        return e.value;
    if (e.hasLine)
        return e.line;
    wxString out = e.key;
    out += '=';
    if (NeedsQuotes(e.value)) {
        out += '"';
        out += e.value;
        out += '"';
    } else {
        out += e.value;
    }
    return out;
}

// Whether the line is exactly the entry's own form, without building it.
bool IsOwnForm(const wxIniEntryMap::IMA& e, const wxString& line)
{
    const size_t k = e.key.length();
    const size_t v = e.value.length();
    const bool quoted = NeedsQuotes(e.value);
    if (line.length() != k + 1 + v + (quoted ? 2 : 0))
        return false;
    if (line.compare(0, k, e.key) != 0 || line[k] != '=')
        return false;
    if (!quoted)
        return line.compare(k + 1, v, e.value) == 0;
    return line[k + 1] == '"' && line.compare(k + 2, v, e.value) == 0 && line[k + 2 + v] == '"';
}

} // namespace

wxString wxSection::Format(wchar_t separator) const
{
    wxString out;
    if (entries_.GetCount() == 0)
        return out;
    for (Iterator n = entries_.GetFirst(); n; n = n->GetNext()) {
        out += EntryText(n->GetData());
        out += wxUniChar(separator);
    }
    out += wxUniChar(separator);
    return out;
}

void wxSection::FormatLines(std::vector<wxString>& out) const
{
    out.reserve(out.size() + static_cast<size_t>(entries_.GetCount()));
    for (Iterator n = entries_.GetFirst(); n; n = n->GetNext())
        out.push_back(EntryText(n->GetData()));
}

void wxSection::Set(const wchar_t* key, const wchar_t* value)
{
    const wxString k(Safe(key));
    wxIniEntryMap::Node* n = entries_.Find(k);
    if (!n) {
        entries_.Add(k, value);
        return;
    }
    wxIniEntryMap::IMA& e = n->GetData();
    const wxString v(Safe(value));
    if (e.value == v)
        return;
    e.value = v;
    e.hasLine = false;
    e.line.clear();
    entries_.DropShadows(k);
}

void wxSection::SetFromLine(const wxString& key, const wxString& value, const wxString& line)
{
    wxIniEntryMap::Node* n = entries_.Find(key);
    const bool repeated = n != nullptr;
    if (repeated) {
        // The first line stays as it is; the later value answers reads.
        wxIniEntryMap::IMA& first = n->GetData();
        if (!first.hasLine) {
            first.line = EntryText(first);
            first.hasLine = true;
        }
        first.value = value;
    }
    n = entries_.Add(key, value.wc_str(), repeated);
    // The line is kept only where the entry's own form would differ from it.
    wxIniEntryMap::IMA& e = n->GetData();
    if (!IsOwnForm(e, line)) {
        e.line = line;
        e.hasLine = true;
    }
}

bool wxSection::SetString(const wchar_t* key, const wchar_t* value)
{
    changed_ = true;
    Set(key, value);
    return true;
}

bool wxSection::SetBool(const wchar_t* key, bool value)
{
    return SetString(key, value ? L"1" : L"0");
}

bool wxSection::SetInt64(const wchar_t* key, long long value)
{
    return SetString(key, wxString::Format("%lld", value).wc_str());
}

bool wxSection::SetStruct(const wchar_t* key, const unsigned char* bytes, size_t n)
{
    if (!bytes || n == 0)
        return false;
    static const char digits[] = "0123456789ABCDEF";
    wxString text;
    text.reserve(2 * (n + 1));
    unsigned sum = 0;
    for (size_t i = 0; i < n; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
        sum += bytes[i];
    }
    text += digits[(sum >> 4) & 15];
    text += digits[sum & 15];
    return SetString(key, text.wc_str());
}

wxString wxSection::GetString(const wchar_t* key, const wchar_t* def) const
{
    wxIniEntryMap::Node* n = entries_.Find(wxString(Safe(key)));
    return n ? n->GetData().value : wxString(Safe(def));
}

bool wxSection::GetBool(const wchar_t* key, bool def) const
{
    wxIniEntryMap::Node* n = entries_.Find(wxString(Safe(key)));
    if (!n)
        return def;
    return ParseInt64(n->GetData().value.wc_str()) != 0;
}

long long wxSection::GetInt64(const wchar_t* key, long long def) const
{
    wxIniEntryMap::Node* n = entries_.Find(wxString(Safe(key)));
    if (!n)
        return def;
    return ParseInt64(n->GetData().value.wc_str());
}

bool wxSection::GetStruct(const wchar_t* key, unsigned char* buffer, size_t n) const
{
    if (!buffer || n == 0)
        return false;
    wxIniEntryMap::Node* node = entries_.Find(wxString(Safe(key)));
    if (!node)
        return false;
    const wxString& text = node->GetData().value;
    if (text.length() != 2 * (n + 1))
        return false;
    unsigned sum = 0;
    for (size_t i = 0; i < n; ++i) {
        buffer[i] = static_cast<unsigned char>(HexDigitValue(text[2 * i]) * 16 + HexDigitValue(text[2 * i + 1]));
        sum += buffer[i];
    }
    const unsigned stored = static_cast<unsigned>(HexDigitValue(text[2 * n]) * 16 + HexDigitValue(text[2 * n + 1]));
    return stored == (sum & 0xFF);
}

bool wxSection::HasKey(const wchar_t* key) const
{
    return entries_.Find(wxString(Safe(key))) != nullptr;
}

bool wxSection::RenameKey(const wchar_t* key, const wchar_t* newKey)
{
    wxIniEntryMap::Node* n = entries_.Find(wxString(Safe(key)));
    if (!n)
        return false;
    const wxString fresh(Safe(newKey));
    if (n->GetData().key != fresh) {
        n->GetData().hasLine = false;
        n->GetData().line.clear();
        entries_.RenameNode(n, fresh);
    }
    changed_ = true;
    return true;
}

bool wxSection::Remove(const wchar_t* key)
{
    if (!key) {
        RemoveAll();
        return true;
    }
    if (!entries_.RemoveKey(wxString(key)))
        return false;
    changed_ = true;
    return true;
}

void wxSection::RemoveAll()
{
    if (entries_.GetCount() > 0)
        changed_ = true;
    entries_.RemoveAll();
}

bool wxSection::ForEach(ForEachFn callback, void* data)
{
    if (!callback)
        return false;
    bool removed = false;
    bool goOn = true;
    for (wxIniEntryMap::Node* n = entries_.GetFirst(); n;) {
        // Found before a removal, which takes the later lines of the key along.
        wxIniEntryMap::Node* next = SkipShadows(n->GetNext());
        wxIniEntryMap::IMA& e = n->GetData();
        bool remove = false;
        goOn = callback(e.key.wc_str(), e.value.wc_str(), data, &remove);
        if (remove) {
            entries_.RemoveNode(n);
            removed = true;
        }
        if (!goOn)
            break;
        n = next;
    }
    if (removed)
        changed_ = true;
    return goOn;
}

int wxSection::Renumber(int start, const wchar_t* format)
{
    int counter = start;
    const wxString fmt(Safe(format));
    std::vector<wxString> renamed;
    for (wxIniEntryMap::Node* n = entries_.GetFirst(); n; n = n->GetNext()) {
        wxIniEntryMap::IMA& e = n->GetData();
        if (e.shadow || IsCommentKey(e.key))
            continue;
        const wxString fresh = wxString::Format(fmt, counter);
        if (fresh != e.key) {
            renamed.push_back(e.key);
            e.key = fresh;
            e.hasLine = false;
            e.line.clear();
        }
        ++counter;
    }
    if (counter != start) {
        // Later lines of a renamed key would bring the old key back.
        for (const wxString& old : renamed)
            entries_.DropShadows(old);
        entries_.Reindex();
        changed_ = true;
    }
    return counter;
}

int wxSection::AddKeysTo(wxArrayString& out) const
{
    int added = 0;
    for (Iterator n = entries_.GetFirst(); n; n = n->GetNext()) {
        const wxIniEntryMap::IMA& e = n->GetData();
        if (e.shadow || IsCommentKey(e.key))
            continue;
        out.Add(e.key);
        ++added;
    }
    return added;
}

int wxSection::AddValuesTo(wxArrayString& out) const
{
    int added = 0;
    for (Iterator n = entries_.GetFirst(); n; n = n->GetNext()) {
        const wxIniEntryMap::IMA& e = n->GetData();
        if (e.shadow || IsCommentKey(e.key))
            continue;
        out.Add(e.value);
        ++added;
    }
    return added;
}

bool wxSection::HasContent() const
{
    for (Iterator n = entries_.GetFirst(); n; n = n->GetNext()) {
        const wxIniEntryMap::IMA& e = n->GetData();
        if (!IsCommentKey(e.key))
            return true;
        for (wxString::const_iterator it = e.value.begin(); it != e.value.end(); ++it)
            if (!qrl_util::IniIsSpace(static_cast<wchar_t>((*it).GetValue())))
                return true;
    }
    return false;
}
