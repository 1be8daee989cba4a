#include "common/wxIniFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cwchar>
#include <deque>

#include <fcntl.h>
#include <unistd.h>

#include <wx/filename.h>

#include "common/Log.h"
#include "common/SafeFile.h"
#include "common/Utf8Text.h"

wxMemoryText::~wxMemoryText() = default;

namespace {

// Files are decoded as UTF-8 when they are valid UTF-8 and as ISO-8859-1
// otherwise, whatever the process locale, and written back the same way.
enum class TextEncoding { Utf8, Latin1 };

struct TextLine {
    wxString text;
    wxTextFileType type;
};

// The lines of a file, each with the terminator it had.
struct FileText {
    std::vector<TextLine> lines;
    TextEncoding encoding = TextEncoding::Utf8;
    bool bom = false;

    size_t GetLineCount() const { return lines.size(); }
    const wxString& operator[](size_t i) const { return lines[i].text; }
    wxTextFileType GetLineType(size_t i) const { return lines[i].type; }
};

std::string NativePath(const wxString& path)
{
    const wxCharBuffer buf = path.fn_str();
    if (buf.data() && *buf.data())
        return std::string(buf.data());
    return path.utf8_string();
}

// Reads a whole file in large blocks and cuts it into decoded lines. False
// when it cannot be read, or holds bytes but no line.
bool ReadFileText(const wxString& path, FileText& out)
{
    out.lines.clear();
    const std::string native = NativePath(path);
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::string bytes;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        bytes.reserve(static_cast<size_t>(st.st_size));
    const size_t block = 1 << 20;
    std::vector<char> buffer(block);
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), block);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return false;
        }
        if (got == 0)
            break;
        bytes.append(buffer.data(), static_cast<size_t>(got));
    }
    ::close(fd);

    size_t start = 0;
    out.bom = bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
    if (out.bom)
        start = 3;
    if (qrl_util::DecodeUtf8Strict(bytes.data() + start, bytes.size() - start, nullptr)) {
        out.encoding = TextEncoding::Utf8;
    } else {
        out.bom = false;
        start = 0;
        out.encoding = TextEncoding::Latin1;
    }
    const size_t n = bytes.size();
    size_t breaks = 0;
    for (size_t i = start; i < n; ++i)
        breaks += bytes[i] == '\n' || bytes[i] == '\r';
    out.lines.reserve(breaks + 1);
    std::wstring scratch;
    auto addLine = [&](size_t from, size_t to, wxTextFileType type) {
        if (out.encoding == TextEncoding::Utf8) {
            qrl_util::DecodeUtf8Strict(bytes.data() + from, to - from, &scratch);
        } else {
            scratch.clear();
            for (size_t i = from; i < to; ++i)
                scratch.push_back(static_cast<wchar_t>(static_cast<unsigned char>(bytes[i])));
        }
        out.lines.emplace_back();
        out.lines.back().text.assign(scratch.data(), scratch.size());
        out.lines.back().type = type;
    };
    size_t from = start;
    for (size_t i = start; i < n; ++i) {
        const char c = bytes[i];
        if (c != '\n' && c != '\r')
            continue;
        wxTextFileType type = wxTextFileType_Unix;
        size_t next = i + 1;
        if (c == '\r') {
            if (next < n && bytes[next] == '\n') {
                type = wxTextFileType_Dos;
                ++next;
            } else {
                type = wxTextFileType_Mac;
            }
        }
        addLine(from, i, type);
        from = next;
        i = next - 1;
    }
    if (from < n)
        addLine(from, n, wxTextFileType_None);
    return n <= start || !out.lines.empty();
}

const char* Terminator(wxTextFileType type)
{
    switch (type) {
    case wxTextFileType_Dos: return "\r\n";
    case wxTextFileType_Mac: return "\r";
    case wxTextFileType_Unix: return "\n";
    default: return "";
    }
}

bool BlankText(const wxString& line)
{
    for (wxString::const_iterator it = line.begin(); it != line.end(); ++it)
        if (!qrl_util::IniIsSpace(static_cast<wchar_t>((*it).GetValue())))
            return false;
    return true;
}

// The name in a header line, by the same rule as loading: white space after
// "[" skipped, up to the first "]" or the end. False for other lines.
bool HeaderName(const wxString& line, wxString& name)
{
    const size_t n = line.length();
    size_t i = 0;
    while (i < n && qrl_util::IniIsSpace(static_cast<wchar_t>(line[i].GetValue())))
        ++i;
    if (i >= n || line[i] != '[')
        return false;
    ++i;
    while (i < n && qrl_util::IniIsSpace(static_cast<wchar_t>(line[i].GetValue())))
        ++i;
    size_t end = line.find(']', i);
    if (end == wxString::npos)
        end = n;
    // Sections are found by their names as C strings: a NUL ends the name
    // here too, so the file's header and the section in memory stay one.
    end = std::min(end, line.find(wxUniChar(0), i));
    name = line.substr(i, end - i);
    return true;
}

// A line of the file being written: the text stays where it was made.
struct OutLine {
    const wxString* text;
    wxTextFileType type;
};

const wxString& EmptyLine()
{
    static const wxString empty;
    return empty;
}

// Exactly one blank line before a section appended at the end.
void EnsureBlankLineAtEnd(std::vector<OutLine>& out, wxTextFileType eol)
{
    if (out.empty())
        return;
    if (BlankText(*out.back().text)) {
        while (out.size() >= 2 && BlankText(*out[out.size() - 2].text))
            out.pop_back();
        return;
    }
    out.push_back({&EmptyLine(), eol});
}

} // namespace

wxIniFile::wxIniFile(const wchar_t* path, int mode) : mode_(mode)
{
    if (path)
        Load(path, 1);
}

wxIniFile::~wxIniFile()
{
    Close();
}

wxString wxIniFile::NextCommentKey()
{
    wchar_t key[16];
    std::swprintf(key, sizeof key / sizeof key[0], L"%c%X", 1, commentCounter_++);
    return wxString(key);
}

void wxIniFile::AddDeletedName(const wxString& name)
{
    // Matched ignoring letter case like every section name, so that a header
    // written in other letters leaves with the section too.
    if (deletedSet_.insert(qrl_util::IniFoldKey(name)).second)
        deleted_.Append(name.wc_str());
}

bool wxIniFile::StatFile()
{
    status_.st_mode = 0;
    if (fileName_.empty())
        return false;
    return ::stat(NativePath(fileName_).c_str(), &status_) == 0;
}

bool wxIniFile::Load(const wchar_t* path, int mode)
{
    commentCounter_ = 0;
    status_.st_mode = 0;
    if (path && !IsSameFile(path)) {
        // Pending changes go to the old file under its own mode.
        Save(true, false);
        mode_ = mode;
        const wxString given(path);
        const std::string native = NativePath(given);
        struct stat st {};
        if (mode == 3 && ::stat(native.c_str(), &st) != 0) {
            const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0)
                ::close(fd);
        }
        // No expansion of "$" references: they are part of a file's name.
        wxFileName fn(given);
        fileName_ = fn.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE) ? fn.GetFullPath()
                                                                                               : given;
        if (!StatFile() || !S_ISREG(status_.st_mode)) {
            fileName_.clear();
            return false;
        }
        return ReadCurrentFile();
    }
    mode_ = mode;
    if (fileName_.empty())
        return false;
    const bool known = StatFile();
    const bool regular = known && S_ISREG(status_.st_mode);
    if (regular && status_.st_mtime == loadedTime_ && !readFailed_)
        return true;
    if (!path)
        Save(true, false);
    if (!regular) {
        fileName_.clear();
        return false;
    }
    return ReadCurrentFile();
}

bool wxIniFile::ReadCurrentFile()
{
    loadedTime_ = status_.st_mtime;
    if (status_.st_size == 0) {
        Clear(true);
        readFailed_ = false;
        return true;
    }
    FileText text;
    if (!ReadFileText(fileName_, text)) {
        ZV_LOG << "Cannot read INI file " << fileName_ << std::endl;
        readFailed_ = true;
        loadedTime_ = 0;
        return false;
    }
    Clear(true);
    readFailed_ = false;
    ParseAll(text);
    return true;
}

bool wxIniFile::LoadFromText(const wchar_t* text, size_t length)
{
    Save(true, false);
    commentCounter_ = 0;
    status_.st_mode = 0;
    fileName_.clear();
    mode_ = 0;
    readFailed_ = false;
    if (!text || !*text)
        return false;
    if (length == 0)
        length = std::wcslen(text);
    wxMemoryText lines;
    size_t start = 0;
    for (size_t i = 0; i < length; ++i) {
        if (text[i] == L'\n') {
            lines.AddLine(wxString(text + start, i - start), wxTextFileType_Unix);
            start = i + 1;
        }
    }
    if (start < length)
        lines.AddLine(wxString(text + start, length - start), wxTextFileType_Unix);
    ParseLines(lines);
    return true;
}

bool wxIniFile::SetFileName(const wchar_t* path, bool load)
{
    if (load)
        return Load(path, mode_);
    fileName_ = path ? wxString(path) : wxString();
    return true;
}

bool wxIniFile::Flush()
{
    if (fileName_.empty())
        return false;
    return Save(false, true);
}

void wxIniFile::Close()
{
    Save(true, false);
    loadedTime_ = 0;
    fileName_.clear();
    mode_ = 1;
    readFailed_ = false;
}

wxString wxIniFile::ReadFromFile(const wchar_t* path, const wchar_t* section, const wchar_t* key,
                                 const wchar_t* def)
{
    if (!Load(path, 1))
        return wxString();
    return ReadString(section, key, def);
}

bool wxIniFile::Remove()
{
    if (fileName_.empty() || ::unlink(NativePath(fileName_).c_str()) != 0)
        return false;
    Close();
    return true;
}

bool wxIniFile::IsSameFile(const wchar_t* path) const
{
    if (fileName_.empty() || !path)
        return false;
    return wxFileName(fileName_).SameAs(wxFileName(wxString(path)));
}

void wxIniFile::Clear(bool destroySections)
{
    if (destroySections)
        for (wxIniSectionMap::Node* n = sections_.GetFirst(); n; n = n->GetNext())
            delete n->GetData().value;
    sections_.RemoveAll();
    deleted_.Clear();
    deletedSet_.clear();
}

bool wxIniFile::HoldsCredentials() const
{
    return FindSection(L"GitCredentials") != nullptr;
}

bool wxIniFile::Save(bool clearAfter, bool force)
{
    auto finish = [&](bool result) {
        if (clearAfter)
            Clear(true);
        return result;
    };
    bool pending = deleted_.GetCount() > 0;
    for (wxIniSectionMap::Node* n = sections_.GetFirst(); n && !pending; n = n->GetNext())
        pending = n->GetData().value->IsDirty();
    if (fileName_.empty() || !(mode_ & 1))
        return finish(true);
    if (readFailed_)
        return finish(!pending);
    const bool exists = StatFile() && S_ISREG(status_.st_mode);
    if (!force && !exists)
        return finish(true);
    if (!force && !pending)
        return finish(true);

    FileText file;
    if (exists && !ReadFileText(fileName_, file)) {
        ZV_LOG << "Cannot read INI file " << fileName_ << "; changes not saved" << std::endl;
        return finish(false);
    }
    const FileText& lines = file;
    const size_t n = lines.GetLineCount();
    wxTextFileType eol = wxTextFileType_Unix;
    for (size_t i = 0; i < n; ++i)
        if (lines.GetLineType(i) != wxTextFileType_None) {
            eol = lines.GetLineType(i);
            break;
        }

    std::vector<OutLine> out;
    out.reserve(n + 16);
    std::unordered_set<std::wstring> seen;
    std::unordered_set<std::wstring> rewritten;
    // Lines made by this save; moving a body keeps its lines in place.
    std::vector<std::vector<wxString>> bodies;
    std::deque<wxString> headers;
    bool changed = false;
    size_t i = 0;
    while (i < n) {
        wxString name;
        if (!HeaderName(lines[i], name)) {
            out.push_back({&lines[i], lines.GetLineType(i)});
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < n && !IsHeaderLine(lines[j]))
            ++j;
        size_t k = j;
        while (k > i + 1 && BlankText(lines[k - 1]))
            --k;
        const std::wstring folded = qrl_util::IniFoldKey(name);
        seen.insert(folded);
        if (rewritten.count(folded)) {
            // A repeated header of a section already written above: its
            // entries were merged into that section when the file was read.
            changed = true;
            i = j;
            continue;
        }
        wxSection* section = FindSection(name.wc_str());
        const bool deleted = deletedSet_.count(folded) > 0;
        if (deleted && !section) {
            changed = true;
            i = j;
            continue;
        }
        if (!deleted && (!section || !section->IsDirty())) {
            for (; i < j; ++i)
                out.push_back({&lines[i], lines.GetLineType(i)});
            continue;
        }
        rewritten.insert(folded);
        changed = true;
        if (!section->HasContent()) {
            i = j;
            continue;
        }
        out.push_back({&lines[i], lines.GetLineType(i)});
        bodies.emplace_back();
        section->FormatLines(bodies.back());
        for (const wxString& line : bodies.back())
            out.push_back({&line, eol});
        for (size_t b = k; b < j; ++b)
            out.push_back({&lines[b], lines.GetLineType(b)});
        i = j;
    }

    for (wxIniSectionMap::Node* node = sections_.GetFirst(); node; node = node->GetNext()) {
        wxSection* section = node->GetData().value;
        const std::wstring folded = qrl_util::IniFoldKey(node->GetData().key);
        const bool append = (section->IsDirty() && !rewritten.count(folded)) || (force && !seen.count(folded));
        if (!append)
            continue;
        changed = true;
        if (!section->HasContent())
            continue;
        EnsureBlankLineAtEnd(out, eol);
        headers.push_back("[" + node->GetData().key + "]");
        out.push_back({&headers.back(), eol});
        bodies.emplace_back();
        section->FormatLines(bodies.back());
        for (const wxString& line : bodies.back())
            out.push_back({&line, eol});
    }

    if (changed) {
        // Text the file's encoding cannot hold turns the file into UTF-8.
        TextEncoding encoding = file.encoding;
        if (encoding == TextEncoding::Latin1) {
            for (const OutLine& line : out) {
                for (wxString::const_iterator it = line.text->begin(); it != line.text->end(); ++it)
                    if ((*it).GetValue() > 0xFF) {
                        encoding = TextEncoding::Utf8;
                        break;
                    }
                if (encoding == TextEncoding::Utf8)
                    break;
            }
        }
        std::string bytes;
        if (file.bom && encoding == TextEncoding::Utf8)
            bytes = "\xEF\xBB\xBF";
        for (size_t l = 0; l < out.size(); ++l) {
            const OutLine& line = out[l];
            if (encoding == TextEncoding::Utf8) {
                qrl_util::AppendUtf8(line.text->wc_str(), line.text->length(), bytes);
            } else {
                for (wxString::const_iterator it = line.text->begin(); it != line.text->end(); ++it)
                    bytes.push_back(static_cast<char>((*it).GetValue()));
            }
            // A last line without a terminator gets one when lines follow.
            const wxTextFileType type =
                line.type == wxTextFileType_None && l + 1 < out.size() ? eol : line.type;
            bytes += Terminator(type);
        }
        const bool secret = HoldsCredentials();
        const std::string target = NativePath(fileName_);
        std::string error;
        if (!qrl_util::ReplaceFileContents(target, bytes, secret ? 0600 : 0666, &error)) {
            ZV_LOG << "Cannot write INI file " << fileName_ << ": " << error << std::endl;
            return finish(false);
        }
        if (secret)
            ::chmod(target.c_str(), 0600);
    }
    for (wxIniSectionMap::Node* node = sections_.GetFirst(); node; node = node->GetNext())
        node->GetData().value->ClearDirty();
    deleted_.Clear();
    deletedSet_.clear();
    return finish(true);
}

wxSection* wxIniFile::FindSection(const wchar_t* name) const
{
    wxIniSectionMap::Node* n = sections_.Find(wxString(name ? name : L""));
    return n ? n->GetData().value : nullptr;
}

wxSection* wxIniFile::GetOrCreateSection(const wchar_t* name)
{
    const wxString key(name ? name : L"");
    wxIniSectionMap::Node* n = sections_.Find(key);
    if (n)
        return n->GetData().value;
    wxSection* section = new wxSection;
    sections_.Add(key, section);
    return section;
}

bool wxIniFile::DeleteSection(const wchar_t* name)
{
    const wxString key(name ? name : L"");
    wxIniSectionMap::Node* n = sections_.Find(key);
    if (!n)
        return false;
    delete n->GetData().value;
    sections_.RemoveNode(n);
    AddDeletedName(key);
    return true;
}

bool wxIniFile::RenameSection(const wchar_t* oldName, const wchar_t* newName)
{
    const wxString from(oldName ? oldName : L"");
    const wxString to(newName ? newName : L"");
    wxIniSectionMap::Node* n = sections_.Find(from);
    if (!n)
        return false;
    wxSection* section = n->GetData().value;
    sections_.RemoveNode(n);
    AddDeletedName(from);
    if (wxIniSectionMap::Node* other = sections_.Find(to)) {
        delete other->GetData().value;
        sections_.RemoveNode(other);
        AddDeletedName(to);
    }
    sections_.Add(to, section);
    section->SetDirty();
    return true;
}

int wxIniFile::GetSectionNames(zvArray<wxString, wxString const&>& out) const
{
    out.SetSize(0);
    for (wxIniSectionMap::Node* n = sections_.GetFirst(); n; n = n->GetNext())
        out.Add(n->GetData().key);
    return out.GetSize();
}

int wxIniFile::CollectSections(zvArray<wxSection*, wxSection*>& out, const wchar_t* prefix,
                               const zvArray<wxString, wxString const&>* exclude) const
{
    out.SetSize(0);
    const std::wstring start = qrl_util::IniFoldKey(prefix);
    std::unordered_set<std::wstring> skip;
    if (exclude)
        for (int i = 0; i < exclude->GetSize(); ++i)
            skip.insert(qrl_util::IniFoldKey((*exclude)[i]));
    for (wxIniSectionMap::Node* n = sections_.GetFirst(); n; n = n->GetNext()) {
        const std::wstring folded = qrl_util::IniFoldKey(n->GetData().key);
        if (folded.compare(0, start.size(), start) != 0 || skip.count(folded))
            continue;
        out.Add(n->GetData().value);
    }
    return out.GetSize();
}

wxString wxIniFile::FindSectionName(const wxSection* section) const
{
    for (wxIniSectionMap::Node* n = sections_.GetFirst(); n; n = n->GetNext())
        if (n->GetData().value == section)
            return n->GetData().key;
    return wxString();
}

bool wxIniFile::SectionsEqual(const wchar_t* nameA, const wchar_t* nameB) const
{
    wxArrayString a, b;
    if (ReadSection(nameA, a) != ReadSection(nameB, b))
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (qrl_util::IniFoldKey(a[i]) != qrl_util::IniFoldKey(b[i]))
            return false;
    return true;
}

bool wxIniFile::GetSectionText(const wchar_t* name, wxString& out, wchar_t separator) const
{
    if (!name || !*name)
        return false;
    wxSection* section = FindSection(name);
    if (!section)
        return false;
    out = section->Format(separator);
    return true;
}

void wxIniFile::SetSectionText(const wchar_t* name, const wchar_t* text, wchar_t separator)
{
    if (!name || !*name || !text || !*text)
        return;
    wxSection* section = GetOrCreateSection(name);
    section->RemoveAll();
    section->SetDirty();
    const wchar_t* p = text;
    if (separator == 0) {
        while (*p) {
            const size_t len = std::wcslen(p);
            const wxString piece(p, len);
            ParseLine(section, piece, piece);
            p += len + 1;
        }
        return;
    }
    while (*p) {
        const wchar_t* end = p;
        while (*end && *end != separator)
            ++end;
        if (end > p) {
            const wxString piece(p, static_cast<size_t>(end - p));
            ParseLine(section, piece, piece);
        }
        p = *end ? end + 1 : end;
    }
}

bool wxIniFile::IsHeaderLine(const wxString& line)
{
    for (wxString::const_iterator it = line.begin(); it != line.end(); ++it) {
        const wchar_t c = static_cast<wchar_t>((*it).GetValue());
        if (!qrl_util::IniIsSpace(c))
            return c == L'[';
    }
    return false;
}

bool wxIniFile::IsBlankLine(const wxString* line)
{
    return !line || BlankText(*line);
}

void wxIniFile::ParseLines(const wxTextBuffer& lines)
{
    ParseAll(lines);
}

template <class Lines>
void wxIniFile::ParseAll(const Lines& lines)
{
    wxSection* current = nullptr;
    // Blank lines inside a section are kept with it; those at its end stay
    // with the file as the separation from the next header.
    size_t pendingFrom = 0;
    size_t pendingCount = 0;
    const size_t n = lines.GetLineCount();
    for (size_t i = 0; i < n; ++i) {
        const wxString& line = lines[i];
        size_t s = 0;
        const size_t len = line.length();
        while (s < len && qrl_util::IniIsSpace(static_cast<wchar_t>(line[s].GetValue())))
            ++s;
        if (s == len) {
            if (current && pendingCount++ == 0)
                pendingFrom = i;
            continue;
        }
        if (line[s] == '[') {
            wxString name;
            HeaderName(line, name);
            current = GetOrCreateSection(name.wc_str());
            pendingCount = 0;
            continue;
        }
        if (!current)
            continue;
        for (size_t b = 0; b < pendingCount; ++b)
            current->Set(NextCommentKey().wc_str(), lines[pendingFrom + b].wc_str());
        pendingCount = 0;
        ParseLine(current, s == 0 ? line : line.substr(s), line);
    }
}

void wxIniFile::ParseLine(wxSection* section, const wxString& text, const wxString& whole)
{
    const wxUniChar first = text.empty() ? wxUniChar(0) : text[0];
    const size_t eq = text.find('=');
    if (first == '#' || first == ';' || eq == wxString::npos) {
        // Comments and lines the grammar does not take are kept as they are.
        section->Set(NextCommentKey().wc_str(), whole.empty() ? text.wc_str() : whole.wc_str());
        return;
    }
    size_t keyEnd = eq;
    while (keyEnd > 0 && qrl_util::IniIsSpace(static_cast<wchar_t>(text[keyEnd - 1].GetValue())))
        --keyEnd;
    const wxString key = text.substr(0, keyEnd);
    size_t vs = eq + 1;
    size_t ve = text.length();
    while (vs < ve && qrl_util::IniIsSpace(static_cast<wchar_t>(text[vs].GetValue())))
        ++vs;
    while (ve > vs && qrl_util::IniIsSpace(static_cast<wchar_t>(text[ve - 1].GetValue())))
        --ve;
    wxString value = text.substr(vs, ve - vs);
    if (!value.empty() && (value[0] == '"' || value[0] == '\'')) {
        const wxUniChar quote = value[0];
        value.erase(0, 1);
        if (!value.empty() && value[value.length() - 1] == quote)
            value.erase(value.length() - 1);
    }
    section->SetFromLine(key, value, whole.empty() ? text : whole);
}

wxString wxIniFile::ReadString(const wchar_t* section, const wchar_t* key, const wchar_t* def) const
{
    wxSection* s = FindSection(section);
    return s ? s->GetString(key, def) : wxString(def ? def : L"");
}

long long wxIniFile::ReadInt64(const wchar_t* section, const wchar_t* key, long long def) const
{
    wxSection* s = FindSection(section);
    return s ? s->GetInt64(key, def) : def;
}

bool wxIniFile::ReadBool(const wchar_t* section, const wchar_t* key, bool def) const
{
    wxSection* s = FindSection(section);
    return s ? s->GetBool(key, def) : def;
}

bool wxIniFile::ReadStruct(const wchar_t* section, const wchar_t* key, unsigned char* buffer,
                           size_t length) const
{
    if (!buffer || length == 0)
        return false;
    wxSection* s = FindSection(section);
    return s && s->GetStruct(key, buffer, length);
}

size_t wxIniFile::ReadStringToBuffer(const wchar_t* section, const wchar_t* key, const wchar_t* def,
                                     wchar_t* buffer, size_t size) const
{
    if (!buffer || size == 0)
        return 0;
    const wxString value = ReadString(section, key, def);
    size_t n = value.length();
    if (n > size - 1)
        n = size - 1;
    std::wmemcpy(buffer, value.wc_str(), n);
    buffer[n] = 0;
    return n;
}

wxString wxIniFile::ReadFromFirstSection(const wchar_t* sections, const wchar_t* key, const wchar_t* def) const
{
    static const wchar_t absent[] = {1, 2, 3, 4, 0};
    for (const wchar_t* p = sections; p && *p; p += std::wcslen(p) + 1) {
        wxSection* s = FindSection(p);
        if (!s || !s->HasKey(key))
            continue;
        const wxString value = s->GetString(key, nullptr);
        if (value == absent)
            continue;
        return value;
    }
    return wxString(def ? def : L"");
}

int wxIniFile::ReadSection(const wchar_t* section, wxArrayString& out) const
{
    out.clear();
    wxSection* s = FindSection(section);
    return s ? s->AddValuesTo(out) : 0;
}

int wxIniFile::ReadSectionKeys(const wchar_t* section, wxArrayString& out) const
{
    out.clear();
    wxSection* s = FindSection(section);
    return s ? s->AddKeysTo(out) : 0;
}

bool wxIniFile::KeyExists(const wchar_t* section, const wchar_t* key) const
{
    wxSection* s = FindSection(section);
    return s && s->HasKey(key);
}

int wxIniFile::GetKeyCount(const wchar_t* section) const
{
    wxSection* s = FindSection(section);
    return s ? s->GetCount() : 0;
}

wxSection* wxIniFile::GetFirstKey(const wchar_t* section, wxSection::Iterator& it) const
{
    wxSection* s = FindSection(section);
    it = s ? s->GetFirst() : nullptr;
    return s;
}

bool wxIniFile::ForEachKey(const wchar_t* section, wxSection::ForEachFn callback, void* data)
{
    wxSection* s = FindSection(section);
    return s ? s->ForEach(callback, data) : false;
}

int wxIniFile::RenumberKeys(const wchar_t* section, int start, const wchar_t* format)
{
    wxSection* s = FindSection(section);
    return s ? s->Renumber(start, format) : start;
}

bool wxIniFile::RenameKey(const wchar_t* section, const wchar_t* key, const wchar_t* newKey)
{
    wxSection* s = FindSection(section);
    return s && s->RenameKey(key, newKey);
}

bool wxIniFile::DeleteKey(const wchar_t* section, const wchar_t* key)
{
    wxSection* s = FindSection(section);
    return s && s->Remove(key);
}

bool wxIniFile::WriteString(const wchar_t* section, const wchar_t* key, const wchar_t* value)
{
    return GetOrCreateSection(section)->SetString(key, value);
}

bool wxIniFile::WriteBool(const wchar_t* section, const wchar_t* key, bool value)
{
    return GetOrCreateSection(section)->SetBool(key, value);
}

bool wxIniFile::WriteInt64(const wchar_t* section, const wchar_t* key, long long value)
{
    return GetOrCreateSection(section)->SetInt64(key, value);
}

bool wxIniFile::WriteStruct(const wchar_t* section, const wchar_t* key, const unsigned char* bytes,
                            size_t length)
{
    if (!bytes || length == 0)
        return false;
    return GetOrCreateSection(section)->SetStruct(key, bytes, length);
}
