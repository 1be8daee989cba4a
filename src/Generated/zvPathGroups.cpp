#include "Generated/zvPathGroups.h"
#include "Generated/zvSettingsRepair.h"

#include <cstring>
#include <cwctype>
#include <string>
#include <vector>

#include <wx/fileconf.h>
#include <wx/strconv.h>

namespace {

// In the order the settings store saves them, which is also the order
// groups missing from the toolkit's text are added at its end.
const char* const kNames[] = {"Bookmarks",    "File State",     "Code Folding", "Code Folding New",
                              "Bookmarks Alt", "File State Alt", "JsonIdKeys"};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

std::string UpperName(const std::string& name)
{
    std::string upper(name);
    for (char& c : upper)
        c = Upper(c);
    return upper;
}

// Names and groups are ASCII (callers check); no locale conversion.
std::string Ascii(const wxString& text)
{
    std::string out;
    out.reserve(text.length());
    for (wxUniChar c : text)
        out += c.IsAscii() ? static_cast<char>(c.GetValue()) : '?';
    return out;
}

constexpr int kNameCount = static_cast<int>(sizeof kNames / sizeof kNames[0]);

int GroupOfName(const char* name, size_t length)
{
    for (int g = 0; g < kNameCount; ++g) {
        const char* known = kNames[g];
        if (std::strlen(known) != length)
            continue;
        size_t i = 0;
        while (i < length && Upper(name[i]) == Upper(known[i]))
            ++i;
        if (i == length)
            return g;
    }
    return -1;
}

constexpr int kNotHeader = -2;
constexpr int kOtherGroup = -1;

// A group header, named as the toolkit names groups ("[File\ State]" and
// "[/file state]" are one group): the group's index, kOtherGroup, or
// kNotHeader (also for a header without its closing bracket, which the
// toolkit skips).
int HeaderGroup(const char* line, size_t length)
{
    std::wstring path;
    if (!SettingsHeaderPath(line, length, path))
        return kNotHeader;
    static const std::vector<std::wstring> folded = [] {
        std::vector<std::wstring> names;
        for (const char* name : kNames) {
            std::wstring wide;
            for (const char* c = name; *c; ++c)
                wide.push_back(static_cast<wchar_t>(std::towlower(static_cast<wint_t>(*c))));
            names.push_back(wide);
        }
        return names;
    }();
    for (size_t g = 0; g < folded.size(); ++g)
        if (path == folded[g])
            return static_cast<int>(g);
    return kOtherGroup;
}

bool IsCommentOrBlank(const char* line, size_t length)
{
    size_t i = 0;
    while (i < length && IsBlank(line[i]))
        ++i;
    return i == length || line[i] == ';' || line[i] == '#';
}

// A "<hex name>=<value>" line: the name's extent and where the value starts.
bool SplitEntry(const char* line, size_t length, size_t& nameStart, size_t& nameEnd, size_t& valueStart)
{
    size_t i = 0;
    while (i < length && IsBlank(line[i]))
        ++i;
    nameStart = i;
    while (i < length && IsHexDigit(line[i]))
        ++i;
    nameEnd = i;
    const size_t nameLength = nameEnd - nameStart;
    if (nameLength == 0 || nameLength % 2 != 0)
        return false;
    while (i < length && IsBlank(line[i]))
        ++i;
    if (i == length || line[i] != '=')
        return false;
    ++i;
    while (i < length && IsBlank(line[i]))
        ++i;
    valueStart = i;
    return true;
}

// The value as the toolkit reads it: a leading quote keeps blanks at the
// start, a closing quote ends the text, and \n \r \t \\ \" are escapes.
std::string UnquoteValue(const char* text, size_t length)
{
    std::string value;
    value.reserve(length);
    const bool quoted = length > 0 && text[0] == '"';
    for (size_t n = quoted ? 1 : 0; n < length; ++n) {
        const char c = text[n];
        if (c == '\\') {
            if (++n == length)
                break;
            switch (text[n]) {
            case 'n': value += '\n'; break;
            case 'r': value += '\r'; break;
            case 't': value += '\t'; break;
            case '\\': value += '\\'; break;
            case '"': value += '"'; break;
            default: break;  // an unknown escape stands for nothing
            }
        } else if (c != '"' || !quoted) {
            value += c;
        }
        // a quote inside a quoted value (or the closing one) is dropped
    }
    return value;
}

// The value as written to the file. A value starting with a blank or a quote
// (or anything outside ASCII, which may be a blank elsewhere) is quoted.
std::string QuoteValue(const std::string& value)
{
    if (value.empty())
        return value;
    const unsigned char first = static_cast<unsigned char>(value[0]);
    const bool quoted = first == '"' || first >= 0x80 || IsBlank(char(first)) || first == '\n' || first == '\r';
    std::string out;
    out.reserve(value.size() + 2);
    if (quoted)
        out += '"';
    for (char c : value) {
        switch (c) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\\': out += "\\\\"; break;
        case '"':
            out += quoted ? "\\\"" : "\"";
            break;
        default: out += c; break;
        }
    }
    if (quoted)
        out += '"';
    return out;
}

std::string ToUtf8(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

// Only plain UTF-8 is split here; anything else goes to the toolkit whole.
bool IsPlainUtf8(const std::string& bytes)
{
    if (bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF')))
        return false;
    if (bytes.size() >= 4 && bytes.compare(0, 4, std::string("\0\0\xFE\xFF", 4)) == 0)
        return false;
    if (bytes.find('\0') != std::string::npos)
        return false;
    return wxConvUTF8.ToWChar(nullptr, 0, bytes.data(), bytes.size()) != wxCONV_FAILED;
}

// Calls f(begin, length) for every line, ends being CR LF, LF or a lone CR
// as for the toolkit's text buffers.
template <class F>
void ForEachLine(const std::string& text, F f)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const char* q = p;
        while (q < end && *q != '\n' && *q != '\r')
            ++q;
        f(p, static_cast<size_t>(q - p));
        if (q < end && *q == '\r' && q + 1 < end && q[1] == '\n')
            ++q;
        p = q + 1;
    }
}

} // namespace

bool zvPathGroups::IsGroup(const wxString& section)
{
    return GroupOf(section) >= 0;
}

bool zvPathGroups::IsEntryName(const wxString& name)
{
    if (name.empty() || name.length() % 2 != 0)
        return false;
    for (wxUniChar c : name) {
        if (!c.IsAscii() || !IsHexDigit(static_cast<char>(c.GetValue())))
            return false;
    }
    return true;
}

int zvPathGroups::GroupOf(const wxString& section)
{
    if (section.length() > 16)
        return -1;
    const std::string name = Ascii(section);
    return GroupOfName(name.data(), name.size());
}

void zvPathGroups::Clear()
{
    static_assert(kNameCount == kGroups, "one name per group");
    for (Group& group : groups_)
        group = Group();
}

void zvPathGroups::Put(int g, const std::string& name, std::string value, std::string line, size_t anchor)
{
    Group& group = groups_[g];
    const std::string key = UpperName(name);
    const auto it = group.index.find(key);
    if (it != group.index.end()) {
        // The same name again: its later value counts, at its first place.
        Entry& entry = group.entries[it->second];
        entry.value = std::move(value);
        entry.line = std::move(line);
        if (!entry.live) {
            entry.live = true;
            ++group.live;
        }
        return;
    }
    group.index.emplace(key, group.entries.size());
    group.entries.push_back(Entry{name, std::move(value), std::move(line), anchor, true});
    ++group.live;
}

std::string zvPathGroups::Take(const std::string& bytes)
{
    if (!IsPlainUtf8(bytes))
        return bytes;
    std::string kept;
    kept.reserve(bytes.size() / 8);
    size_t keptInGroup[kGroups] = {};
    int current = kOtherGroup;
    bool first = true;
    ForEachLine(bytes, [&](const char* line, size_t length) {
        const char* text = line;
        size_t textLength = length;
        if (first && length >= 3 && std::memcmp(line, "\xEF\xBB\xBF", 3) == 0) {
            text += 3;  // the byte order mark stays with the toolkit's text
            textLength -= 3;
        }
        first = false;
        const int header = HeaderGroup(text, textLength);
        if (header != kNotHeader) {
            current = header;
        } else if (current >= 0) {
            size_t nameStart = 0, nameEnd = 0, valueStart = 0;
            if (SplitEntry(text, textLength, nameStart, nameEnd, valueStart)) {
                Put(current, std::string(text + nameStart, nameEnd - nameStart),
                    UnquoteValue(text + valueStart, textLength - valueStart), std::string(text, textLength),
                    keptInGroup[current]);
                return;
            }
            // The toolkit drops empty lines when it reads a file, so they
            // are not among the lines an entry stood after.
            if (textLength != 0)
                ++keptInGroup[current];
        }
        kept.append(line, length);
        kept += '\n';
    });
    return kept;
}

std::string zvPathGroups::Merge(const std::string& text) const
{
    struct LineRef {
        const char* p;
        size_t n;
        int header;
    };
    std::vector<LineRef> lines;
    ForEachLine(text, [&](const char* p, size_t n) { lines.push_back(LineRef{p, n, HeaderGroup(p, n)}); });

    // Where each group's entries go: new ones after its last entry line (or
    // its last header), the rest at the end of its last appearance.
    const size_t none = static_cast<size_t>(-1);
    size_t lastEntry[kGroups], lastLine[kGroups];
    bool seen[kGroups] = {}, toolkitEntries[kGroups] = {};
    for (int g = 0; g < kGroups; ++g)
        lastEntry[g] = lastLine[g] = none;
    int current = kOtherGroup;
    for (size_t i = 0; i < lines.size(); ++i) {
        const LineRef& line = lines[i];
        if (line.header != kNotHeader) {
            current = line.header;
            if (current >= 0) {
                seen[current] = true;
                lastEntry[current] = lastLine[current] = i;
            }
        } else if (current >= 0) {
            lastLine[current] = i;
            if (!IsCommentOrBlank(line.p, line.n)) {
                lastEntry[current] = i;
                toolkitEntries[current] = true;
            }
        }
    }
    // A group whose last entry was deleted goes, as the toolkit does it.
    bool drop[kGroups];
    for (int g = 0; g < kGroups; ++g)
        drop[g] = groups_[g].live == 0 && groups_[g].deletedAny && !toolkitEntries[g];

    size_t total = text.size();
    for (const Group& group : groups_)
        for (const Entry& entry : group.entries)
            total += entry.line.size() + 1;
    std::string out;
    out.reserve(total + 64);

    size_t next[kGroups] = {};  // the next entry of each group to write
    size_t keptSeen[kGroups] = {};
    auto emitUpTo = [&](int g, size_t anchor) {
        const std::vector<Entry>& entries = groups_[g].entries;
        while (next[g] < entries.size() && entries[next[g]].anchor <= anchor) {
            const Entry& entry = entries[next[g]++];
            if (entry.live) {
                out += entry.line;
                out += '\n';
            }
        }
    };
    // New entries sit at the end of the list; the rest keep their places.
    auto emitNew = [&](int g) {
        const std::vector<Entry>& entries = groups_[g].entries;
        for (const Entry& entry : entries) {
            if (entry.anchor == kNew && entry.live) {
                out += entry.line;
                out += '\n';
            }
        }
    };
    bool newWritten[kGroups] = {};

    current = kOtherGroup;
    for (size_t i = 0; i < lines.size(); ++i) {
        const LineRef& line = lines[i];
        if (line.header != kNotHeader) {
            current = line.header;
            if (current < 0 || !drop[current])
                out.append(line.p, line.n), out += '\n';
        } else {
            if (current >= 0)
                emitUpTo(current, keptSeen[current]++);
            out.append(line.p, line.n);
            out += '\n';
        }
        if (current >= 0) {
            if (i == lastEntry[current] && !newWritten[current]) {
                // Entries placed before the group's end come first.
                emitUpTo(current, keptSeen[current]);
                emitNew(current);
                newWritten[current] = true;
            }
            if (i == lastLine[current])
                emitUpTo(current, kNew - 1);
        }
    }
    for (int g = 0; g < kGroups; ++g) {
        if (seen[g] || groups_[g].live == 0)
            continue;
        out += '[';
        for (const char* c = kNames[g]; *c; ++c) {
            if (*c == ' ')
                out += '\\';  // as the toolkit writes blanks in names
            out += *c;
        }
        out += "]\n";
        emitUpTo(g, kNew - 1);
        emitNew(g);
    }
    return out;
}

void zvPathGroups::TakeFrom(wxFileConfig& config)
{
    const wxString oldPath = config.GetPath();
    const bool expand = config.IsExpandingEnvVars();
    config.SetExpandEnvVars(false);
    for (int g = 0; g < kGroups; ++g) {
        const wxString path = wxS("/") + wxString::FromAscii(kNames[g]);
        if (!config.HasGroup(path))
            continue;
        config.SetPath(path);
        wxArrayString names;
        wxString name;
        long cookie = 0;
        for (bool more = config.GetFirstEntry(name, cookie); more; more = config.GetNextEntry(name, cookie)) {
            if (IsEntryName(name))
                names.Add(name);
        }
        for (const wxString& entry : names) {
            wxString value;
            config.Read(entry, &value);
            config.DeleteEntry(entry, false);
            Write(wxString::FromAscii(kNames[g]), entry, value);
        }
        config.SetPath(oldPath);
    }
    config.SetExpandEnvVars(expand);
}

bool zvPathGroups::Read(const wxString& group, const wxString& name, wxString& value) const
{
    const int g = GroupOf(group);
    if (g < 0)
        return false;
    const auto it = groups_[g].index.find(UpperName(Ascii(name)));
    if (it == groups_[g].index.end() || !groups_[g].entries[it->second].live)
        return false;
    value = wxString::FromUTF8(groups_[g].entries[it->second].value);
    return true;
}

void zvPathGroups::Write(const wxString& group, const wxString& name, const wxString& value)
{
    const int g = GroupOf(group);
    if (g < 0)
        return;
    Group& target = groups_[g];
    std::string text = ToUtf8(value);
    const std::string ascii = Ascii(name);
    const auto it = target.index.find(UpperName(ascii));
    if (it != target.index.end()) {
        Entry& entry = target.entries[it->second];
        if (entry.live && entry.value == text)
            return;  // unchanged: its line stays as the file has it
        entry.line = entry.name + '=' + QuoteValue(text);
        entry.value = std::move(text);
        if (!entry.live) {
            entry.live = true;
            ++target.live;
        }
        return;
    }
    std::string line = ascii + '=' + QuoteValue(text);
    Put(g, ascii, std::move(text), std::move(line), kNew);
}

bool zvPathGroups::Delete(const wxString& group, const wxString& name)
{
    const int g = GroupOf(group);
    if (g < 0)
        return false;
    Group& target = groups_[g];
    const auto it = target.index.find(UpperName(Ascii(name)));
    if (it == target.index.end() || !target.entries[it->second].live)
        return false;
    target.entries[it->second].live = false;
    --target.live;
    target.deletedAny = true;
    return true;
}

void zvPathGroups::Names(const wxString& group, wxArrayString& names) const
{
    const int g = GroupOf(group);
    if (g < 0)
        return;
    for (const Entry& entry : groups_[g].entries) {
        if (entry.live)
            names.Add(wxString::FromAscii(entry.name.c_str()));
    }
}
