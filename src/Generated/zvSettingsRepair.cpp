#include "Generated/zvSettingsRepair.h"

#include "common/Utf8Text.h"

#include <cwctype>
#include <sstream>
#include <unordered_map>
#include <vector>

#include <wx/confbase.h>
#include <wx/log.h>
#include <wx/strconv.h>

namespace {

const size_t kNone = static_cast<size_t>(-1);
// Marks a line written as a comment in a group's body.
const size_t kCommented = size_t(1) << (sizeof(size_t) * 8 - 1);

// ---- text ------------------------------------------------------------------

bool StartsWith(const std::string& bytes, const char* prefix, size_t length)
{
    return bytes.size() >= length && bytes.compare(0, length, prefix, length) == 0;
}

// The whole file as characters, without NUL bytes.
std::wstring DecodeText(const std::string& bytes, SettingsRepairReport& report)
{
    std::wstring text;
    struct Wide {
        const char* bom;
        size_t length;
        const wxMBConv* conv;
    };
    static const wxMBConvUTF32LE utf32le;
    static const wxMBConvUTF32BE utf32be;
    static const wxMBConvUTF16LE utf16le;
    static const wxMBConvUTF16BE utf16be;
    // UTF-32 first: its little-endian mark begins like UTF-16's.
    static const Wide wides[] = {
        {"\xFF\xFE\x00\x00", 4, &utf32le},
        {"\x00\x00\xFE\xFF", 4, &utf32be},
        {"\xFF\xFE", 2, &utf16le},
        {"\xFE\xFF", 2, &utf16be},
    };
    bool decoded = false;
    for (const Wide& wide : wides) {
        if (!StartsWith(bytes, wide.bom, wide.length))
            continue;
        size_t length = 0;
        const wxWCharBuffer buffer =
            wide.conv->cMB2WC(bytes.data() + wide.length, bytes.size() - wide.length, &length);
        if (buffer.data() && length != wxCONV_FAILED) {
            text.assign(buffer.data(), length);
            report.wideText = true;
            decoded = true;
        }
        break;
    }
    if (!decoded) {
        const size_t start = StartsWith(bytes, "\xEF\xBB\xBF", 3) ? 3 : 0;
        report.invalidBytes += qrl_util::AppendUtf8Lenient(bytes.data() + start, bytes.size() - start, text);
    }
    size_t kept = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\0')
            ++report.nulBytes;
        else
            text[kept++] = text[i];
    }
    text.resize(kept);
    return text;
}

// ---- lines, read as the toolkit's INI class reads them -----------------------

struct Line {
    size_t begin;
    size_t end;
};

std::vector<Line> SplitLines(const std::wstring& text)
{
    std::vector<Line> lines;
    size_t from = 0;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const wchar_t c = text[i];
        if (c != L'\n' && c != L'\r')
            continue;
        lines.push_back({from, i});
        if (c == L'\r' && i + 1 < n && text[i + 1] == L'\n')
            ++i;
        from = i + 1;
    }
    if (from < n)
        lines.push_back({from, n});
    return lines;
}

// Appends a name without the backslash of each escaped character, as the
// INI class reads group and key names; folded when asked, letter by letter
// as the class compares names.
void AppendName(const wchar_t* p, const wchar_t* end, bool fold, std::wstring& out)
{
    for (; p < end; ++p) {
        if (*p == L'\\' && ++p == end)
            break;
        out.push_back(fold ? static_cast<wchar_t>(std::towlower(static_cast<wint_t>(*p))) : *p);
    }
}

enum class Kind { Other, Header, Entry, Nameless };

// What a line is, and the folded name of its group (a path of components,
// "" for the top level) or of its key.
Kind Classify(const wchar_t* p, const wchar_t* end, std::wstring& name)
{
    while (p < end && std::iswspace(static_cast<wint_t>(*p)))
        ++p;
    if (p == end || *p == L';' || *p == L'#')
        return Kind::Other;
    if (*p == L'[') {
        const wchar_t* close = p + 1;
        while (close < end && *close != L']') {
            if (*close == L'\\')
                ++close;
            if (close < end)
                ++close;
        }
        if (close >= end)
            return Kind::Other;  // no closing bracket: the class skips the line
        name.clear();
        AppendName(p + 1, close, true, name);
        // A name with "/" is a path: its components are split as the
        // configuration classes split them, "." and ".." included.
        if (name.find(L'/') != std::wstring::npos) {
            std::wstring given;
            AppendName(p + 1, close, false, given);
            wxArrayString parts;
            {
                wxLogNull quiet;  // "extra '..'" is only a warning
                wxSplitPath(parts, wxString(L"/") + wxString(given));
            }
            name.clear();
            for (size_t i = 0; i < parts.size(); ++i) {
                if (i)
                    name.push_back(L'/');
                for (wxUniChar c : parts[i])
                    name.push_back(static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c.GetValue()))));
            }
        } else if (name == L"." || name == L"..") {
            name.clear();  // the top level
        }
        return Kind::Header;
    }
    const wchar_t* eq = p;
    while (eq < end && *eq != L'=') {
        if (*eq == L'\\' && ++eq == end)
            break;
        ++eq;
    }
    if (eq >= end)
        return Kind::Other;  // no "=": the class skips the line
    const wchar_t* keyEnd = eq;
    while (keyEnd > p && static_cast<unsigned>(keyEnd[-1]) < 127 && std::iswspace(static_cast<wint_t>(keyEnd[-1])))
        --keyEnd;
    name.clear();
    AppendName(p, keyEnd, true, name);
    // A leading "!" marks a key the class will not change; it names the same key.
    if (!name.empty() && name[0] == L'!')
        name.erase(0, 1);
    if (name.empty())
        return Kind::Nameless;  // the class asserts on an entry without a name
    return Kind::Entry;
}

struct Group {
    size_t header = kNone;                            // its first header line
    std::vector<size_t> body;                         // lines in order
    std::unordered_map<std::wstring, size_t> keys;    // folded key -> place in body
};

} // namespace

void KeepLeadingFeff(std::string& utf8)
{
    if (utf8.compare(0, 3, "\xEF\xBB\xBF") == 0)
        utf8.insert(0, "\xEF\xBB\xBF");
}

bool SettingsHeaderPath(const char* line, size_t length, std::wstring& foldedPath)
{
    // Most lines are told apart by their first byte, without decoding.
    size_t i = 0;
    while (i < length && (line[i] == ' ' || (line[i] >= '\t' && line[i] <= '\r')))
        ++i;
    if (i == length || (line[i] != '[' && static_cast<unsigned char>(line[i]) < 0x80))
        return false;
    std::wstring text;
    qrl_util::AppendUtf8Lenient(line, length, text);
    return Classify(text.data(), text.data() + text.size(), foldedPath) == Kind::Header;
}

std::string SettingsRepairReport::Describe() const
{
    std::ostringstream text;
    const char* sep = "";
    auto item = [&](size_t count, const char* one, const char* many) {
        if (!count)
            return;
        text << sep << count << ' ' << (count == 1 ? one : many);
        sep = ", ";
    };
    if (wideText) {
        text << sep << "UTF-16 or UTF-32 text read and written back as UTF-8";
        sep = ", ";
    }
    item(mergedHeaders, "repeated group header merged into its group",
         "repeated group headers merged into their groups");
    item(duplicateKeys, "key given twice (the later value kept)", "keys given twice (the later values kept)");
    item(namelessEntries, "entry without a name kept as a comment", "entries without a name kept as comments");
    item(nulBytes, "NUL byte removed", "NUL bytes removed");
    item(invalidBytes, "byte that is not UTF-8 read as ISO-8859-1", "bytes that are not UTF-8 read as ISO-8859-1");
    item(unreadableLines, "unreadable line kept as it is", "unreadable lines kept as they are");
    return text.str();
}

std::string RepairSettingsText(const std::string& bytes, SettingsRepairReport* reportOut)
{
    SettingsRepairReport report;
    const std::wstring text = DecodeText(bytes, report);
    const std::vector<Line> lines = SplitLines(text);

    std::vector<Group> groups(1);  // [0]: the top level, before any header
    std::unordered_map<std::wstring, size_t> groupIndex;
    groupIndex.emplace(std::wstring(), 0);
    size_t current = 0;
    std::wstring name;
    for (size_t i = 0; i < lines.size(); ++i) {
        const wchar_t* begin = text.data() + lines[i].begin;
        const wchar_t* end = text.data() + lines[i].end;
        switch (Classify(begin, end, name)) {
        case Kind::Header: {
            const auto found = groupIndex.emplace(name, groups.size());
            current = found.first->second;
            if (found.second) {
                groups.emplace_back();
                groups.back().header = i;
            } else {
                ++report.mergedHeaders;  // the header goes, its lines join the group
            }
            break;
        }
        case Kind::Entry: {
            Group& group = groups[current];
            const auto found = group.keys.emplace(name, group.body.size());
            if (found.second) {
                group.body.push_back(i);
            } else {
                // The later value wins, in the place of the first line.
                group.body[found.first->second] = i;
                ++report.duplicateKeys;
            }
            break;
        }
        case Kind::Nameless:
            // Kept as a comment, so its value stays in the file for the user.
            ++report.namelessEntries;
            groups[current].body.push_back(kCommented | i);
            break;
        case Kind::Other: {
            const wchar_t* p = begin;
            while (p < end && std::iswspace(static_cast<wint_t>(*p)))
                ++p;
            if (p < end && *p != L';' && *p != L'#')
                ++report.unreadableLines;
            groups[current].body.push_back(i);
            break;
        }
        }
    }

    if (reportOut)
        *reportOut = report;
    if (!report.Changed())
        return bytes;

    std::string out;
    out.reserve(bytes.size() + 16);
    auto emit = [&](size_t line) {
        if (line & kCommented) {
            line &= ~kCommented;
            out += "; ";
        }
        qrl_util::AppendUtf8(text.data() + lines[line].begin, lines[line].end - lines[line].begin, out);
        out.push_back('\n');
    };
    for (const Group& group : groups) {
        if (group.header != kNone)
            emit(group.header);
        for (size_t line : group.body)
            emit(line);
    }
    KeepLeadingFeff(out);
    return out;
}
