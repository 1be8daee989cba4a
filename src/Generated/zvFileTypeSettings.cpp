#include "Generated/zvFileTypeSettings.h"

#include <limits>
#include <mutex>

#include <wx/intl.h>

#include "Generated/SettingValues.h"
#include "Generated/zvConfig.h"
#include "common/HexCodec.h"

namespace {

using S = FileTypeSettingsStrings;

bool TextToBool(const wxString& text)
{
    return text == wxS("1");
}

const wxChar* BoolToText(bool value)
{
    return value ? wxS("1") : wxS("0");
}

// The leading decimal number when it fits the range, else 0.
int64_t TextToNumber(const wxString& text, int64_t low, int64_t high)
{
    bool overflow = false;
    const int64_t value = zv_settings::ParseLeadingInt64(text, &overflow);
    if (overflow || value < low || value > high)
        return 0;
    return value;
}

int32_t TextToInt32(const wxString& text)
{
    return static_cast<int32_t>(
        TextToNumber(text, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

uint32_t TextToUInt32(const wxString& text)
{
    return static_cast<uint32_t>(TextToNumber(text, 0, std::numeric_limits<uint32_t>::max()));
}

wxString NumberText(int64_t value)
{
    return wxString::Format(wxS("%lld"), static_cast<long long>(value));
}

// Every ":" separates, so empty fields (a trailing one too) are kept.
std::vector<wxString> SplitAllFields(const wxString& line)
{
    std::vector<wxString> fields(1);
    for (wxUniChar ch : line) {
        if (ch == ':')
            fields.emplace_back();
        else
            fields.back() += ch;
    }
    return fields;
}

bool IsBlank(wxUniChar ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

// True when one blank-separated part of the name equals the extension,
// ignoring letter case.
bool NameCoversExtension(const wxString& name, const wxString& extension)
{
    const size_t n = name.length();
    size_t i = 0;
    while (i < n) {
        while (i < n && IsBlank(name[i]))
            ++i;
        const size_t start = i;
        while (i < n && !IsBlank(name[i]))
            ++i;
        if (i > start && name.Mid(start, i - start).CmpNoCase(extension) == 0)
            return true;
    }
    return false;
}

} // namespace

// ---- FileTypeSettingsStrings ------------------------------------------------

FileTypeSettingsStrings::FileTypeSettingsStrings()
{
    texts[UseSpaces] = wxS("0");
    texts[TabStops] = wxS("2");
    texts[IndentSpaces] = wxS("2");
    texts[WordWrapOn] = wxS("0");
    texts[FontFace] = wxS("Monospace");
    texts[FontSize] = wxS("12");
    texts[FontWeight] = wxS("90");
    texts[FontFamily] = wxS("76");
    texts[WrapMethod] = wxS("0");
    texts[WrapColumn] = wxS("80");
    texts[ReservedFlag1] = wxS("0");
    texts[ReservedFlag2] = wxS("0");
}

FileTypeSettingsStrings FileTypeSettingsStrings::FromSettings(const FileTypeSettings& s)
{
    FileTypeSettingsStrings out;
    out[Name] = s.name;
    out[AutoCompleteFile] = s.autoCompleteFile;
    out[UseSpaces] = BoolToText(s.useSpaces);
    out[TabStops] = s.tabStops;
    out[IndentSpaces] = NumberText(s.indentSpaces);
    out[WordWrapOn] = BoolToText(s.wordWrapOn);
    out[FontFace] = s.fontFace;
    out[FontSize] = NumberText(s.fontSize);
    out[FontWeight] = NumberText(s.fontWeight);
    out[FontFamily] = NumberText(s.fontFamily);
    out[WrapMethod] = NumberText(s.wrapMethod);
    out[WrapColumn] = NumberText(s.wrapColumn);
    out[ReservedFlag1] = BoolToText(s.reservedFlag1);
    out[ReservedFlag2] = BoolToText(s.reservedFlag2);
    out[HexFont] = s.hexFont;
    out[ColumnFont] = s.columnFont;
    return out;
}

wxString FileTypeSettingsStrings::ToStoredLine() const
{
    wxString line = texts[Name];
    for (size_t i = AutoCompleteFile; i < Count; ++i) {
        line += wxS(':');
        line += i == AutoCompleteFile ? qrl_util::HexEncodeUtf8(texts[i]) : texts[i];
    }
    return line;
}

// ---- FileTypeSettings -------------------------------------------------------

FileTypeSettings FileTypeSettings::FromStrings(const FileTypeSettingsStrings& t)
{
    FileTypeSettings s;
    s.name = t[S::Name];
    s.autoCompleteFile = t[S::AutoCompleteFile];
    s.useSpaces = TextToBool(t[S::UseSpaces]);
    s.tabStops = t[S::TabStops];
    s.indentSpaces = TextToInt32(t[S::IndentSpaces]);
    s.wordWrapOn = TextToBool(t[S::WordWrapOn]);
    s.fontFace = t[S::FontFace];
    s.fontSize = TextToInt32(t[S::FontSize]);
    s.fontWeight = TextToUInt32(t[S::FontWeight]);
    s.fontFamily = TextToUInt32(t[S::FontFamily]);
    s.wrapMethod = TextToInt32(t[S::WrapMethod]);
    s.wrapColumn = TextToInt32(t[S::WrapColumn]);
    s.reservedFlag1 = TextToBool(t[S::ReservedFlag1]);
    s.reservedFlag2 = TextToBool(t[S::ReservedFlag2]);
    s.hexFont = t[S::HexFont];
    s.columnFont = t[S::ColumnFont];
    return s;
}

FileTypeSettings FileTypeSettings::ParseStoredLine(const wxString& line)
{
    FileTypeSettingsStrings t;
    const std::vector<wxString> fields = SplitAllFields(line);
    for (size_t i = 0; i < fields.size() && i < S::Count; ++i)
        t[i] = i == S::AutoCompleteFile ? qrl_util::HexDecodeUtf8(fields[i]) : fields[i];
    return FromStrings(t);
}

wxString FileTypeSettings::ToStoredLine() const
{
    return FileTypeSettingsStrings::FromSettings(*this).ToStoredLine();
}

bool FileTypeSettings::operator==(const FileTypeSettings& o) const
{
    return FileTypeSettingsStrings::FromSettings(*this) == FileTypeSettingsStrings::FromSettings(o);
}

// ---- FileTypeSettingsList ---------------------------------------------------

bool FileTypeSettingsList::GetAt(FileTypeSettings& out, size_t index) const
{
    if (index >= m_items.size())
        return false;
    out = m_items[index];
    return true;
}

bool FileTypeSettingsList::SetAt(const FileTypeSettings& settings, size_t index)
{
    if (index >= m_items.size())
        return false;
    m_items[index] = settings;
    return true;
}

bool FileTypeSettingsList::GetStringsAt(FileTypeSettingsStrings& out, size_t index) const
{
    if (index >= m_items.size())
        return false;
    out = FileTypeSettingsStrings::FromSettings(m_items[index]);
    return true;
}

bool FileTypeSettingsList::SetStringsAt(const FileTypeSettingsStrings& strings, size_t index)
{
    return SetAt(FileTypeSettings::FromStrings(strings), index);
}

bool FileTypeSettingsList::RemoveAt(size_t index)
{
    if (index >= m_items.size())
        return false;
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

int FileTypeSettingsList::IndexOfName(const wxString& name) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].name == name)
            return static_cast<int>(i);
    return -1;
}

bool FileTypeSettingsList::GetByName(FileTypeSettings& out, const wxString& name) const
{
    const int i = IndexOfName(name);
    return i >= 0 && GetAt(out, static_cast<size_t>(i));
}

bool FileTypeSettingsList::SetByName(const FileTypeSettings& settings, const wxString& name)
{
    const int i = IndexOfName(name);
    return i >= 0 && SetAt(settings, static_cast<size_t>(i));
}

bool FileTypeSettingsList::GetStringsByName(FileTypeSettingsStrings& out, const wxString& name) const
{
    const int i = IndexOfName(name);
    return i >= 0 && GetStringsAt(out, static_cast<size_t>(i));
}

bool FileTypeSettingsList::SetStringsByName(const FileTypeSettingsStrings& strings, const wxString& name)
{
    const int i = IndexOfName(name);
    return i >= 0 && SetStringsAt(strings, static_cast<size_t>(i));
}

bool FileTypeSettingsList::RemoveByName(const wxString& name)
{
    const int i = IndexOfName(name);
    return i >= 0 && RemoveAt(static_cast<size_t>(i));
}

void FileTypeSettingsList::Append(const FileTypeSettings& settings)
{
    m_items.push_back(settings);
}

void FileTypeSettingsList::InsertAtFront(const FileTypeSettings& settings)
{
    m_items.insert(m_items.begin(), settings);
}

void FileTypeSettingsList::AppendStrings(const FileTypeSettingsStrings& strings)
{
    Append(FileTypeSettings::FromStrings(strings));
}

void FileTypeSettingsList::InsertStringsAtFront(const FileTypeSettingsStrings& strings)
{
    InsertAtFront(FileTypeSettings::FromStrings(strings));
}

int FileTypeSettingsList::FindByExtension(const wxString& extension) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (NameCoversExtension(m_items[i].name, extension))
            return static_cast<int>(i);
    // The fallback is found by its exact name, not by the extension rule.
    return IndexOfName(wxS("Default"));
}

void FileTypeSettingsList::FillNameArray(wxArrayString& names) const
{
    names.Clear();
    names.reserve(m_items.size());
    for (const FileTypeSettings& s : m_items)
        names.Add(s.name);
}

void FileTypeSettingsList::SaveToStored(wxArrayString& lines) const
{
    lines.reserve(lines.size() + m_items.size());
    for (const FileTypeSettings& s : m_items)
        lines.Add(s.ToStoredLine());
}

FileTypeSettingsList FileTypeSettingsList::LoadFromStored(const wxArrayString& lines)
{
    FileTypeSettingsList list;
    list.m_items.reserve(lines.size());
    for (const wxString& line : lines)
        list.m_items.push_back(FileTypeSettings::ParseStoredLine(line));
    return list;
}

// ---- file-dialog filters ----------------------------------------------------

wxString DefaultFileTypeLine()
{
    return wxS("Default::0:2:2:0:Monospace:12:90:76:0:80:0:0");
}

std::vector<FileDialogFilter> GetFileFilters()
{
    // Made once, so the descriptions keep the language of the first use.
    static std::vector<FileDialogFilter> filters;
    static std::once_flag made;
    std::call_once(made, [] {
        static const char* const kDefaults[][2] = {
            {"All Files", "*"},
            {"Text Files", "*.txt"},
            {"C/C++ Files", "*.c;*.cpp"},
            {"Header Files", "*.h;*.hpp"},
            {"HTML Files", "*.html;*.htm"},
            {"Java Files", "*.java"},
            {"Javascript Files", "*.js"},
            {"Stylesheet Files", "*.css"},
            {"XML Files", "*.xml"},
        };
        for (const auto& row : kDefaults) {
            FileDialogFilter f;
            f.description = wxGetTranslation(wxString::FromUTF8(row[0]));
            f.patterns = wxString::FromUTF8(row[1]);
            filters.push_back(f);
        }
    });
    return filters;
}

wxString BuildFileTypeFilterString(const std::vector<FileDialogFilter>& filters)
{
    wxString out;
    for (const FileDialogFilter& f : filters) {
        if (!out.empty())
            out += wxS('|');
        out << f.description << wxS(" (") << f.patterns << wxS(") |") << f.patterns;
    }
    return out;
}

wxString BuildFileTypeFilterString()
{
    std::vector<FileDialogFilter> filters = zvConfig::Get()->m_fileFilters;
    if (filters.empty())
        filters = GetFileFilters();
    return BuildFileTypeFilterString(filters);
}
