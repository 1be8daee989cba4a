// Reading wordfiles: the line and character-set readers the parser uses,
// loading a folder of wordfiles into a fresh table, and picking the language
// of a file by its name, extension or first line.
#include "zvLangSyntax.h"

#include "Generated/zvConfig.h"
#include "QRLThemes/theme_library.h"
#include "common/Log.h"
#include "trees/zvTraverser.h"

#include <wx/app.h>
#include <wx/dir.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <cwchar>
#include <exception>
#include <string>
#include <string_view>

// ---- wordfile readers ----------------------------------------------------------

int64_t zvLangSyntax::ReadWordfileLine(const char* text, wchar_t* output, int64_t& offset)
{
    output[0] = 0;
    if (!text || offset < 0)
        return -1;
    const unsigned char* start = reinterpret_cast<const unsigned char*>(text) + offset;
    if (start[0] == 0)
        return -1;

    // The line's bytes (terminator included) and how far the offset moves.
    int64_t lineBytes = 0;
    int64_t terminator = 0;
    while (lineBytes < kWordfileLineBytes) {
        const unsigned char c = start[lineBytes];
        if (c == 0)
            break;  // unterminated last line: the next call ends the data
        if (c == '\r') {
            // The byte after a CR is always readable: the text ends with a 0.
            terminator = start[lineBytes + 1] == '\n' ? 2 : 1;
            break;
        }
        if (c == '\n') {
            terminator = 1;
            break;
        }
        ++lineBytes;
    }

    // ISO-8859-1: each byte is the character of the same code. The buffer
    // holds kWordfileLineBytes + 2 characters: at most 4095 line bytes come
    // with a two-byte terminator, 4096 come with none, and the closing 0.
    const int64_t total = lineBytes + terminator;
    for (int64_t i = 0; i < total; ++i)
        output[i] = static_cast<wchar_t>(start[i]);
    output[total] = 0;
    offset += total;
    return lineBytes;
}

void zvLangSyntax::ReadCharacterSet(const wchar_t* text, uint8_t table[256])
{
    if (!text)
        return;
    const auto ends = [](wchar_t c) { return c == 0 || c == L'\r' || c == L'\n'; };
    const auto mark = [table](wchar_t c, uint8_t value) {
        // Wordfile characters are at most 255; anything beyond the table is
        // ignored rather than written past it.
        if (static_cast<uint32_t>(c) < 256)
            table[static_cast<uint32_t>(c)] = value;
    };

    uint8_t value = 1;
    const wchar_t* p = text;
    while (!ends(*p)) {
        wchar_t c = *p;
        if (c == L'^') {
            // Escaped: the next character is taken literally.
            c = p[1];
            if (ends(c))
                return;
            ++p;
        } else if (c == L']') {
            return;
        }
        ++p;  // p now follows c
        if (c == L'~') {
            value = 0;
            continue;
        }
        if (*p == L'-') {
            // A range marks from c up to, not including, its second character.
            const wchar_t last = p[1];
            if (ends(last))
                return;
            for (uint32_t code = static_cast<uint32_t>(c); code < static_cast<uint32_t>(last) && code < 256; ++code)
                table[code] = value;
            if (last == L']')
                return;
            p += 2;
            continue;
        }
        mark(c, value);
    }
}

// ---- loading a folder of wordfiles ---------------------------------------------

namespace {

void DefaultErrorReporter(const wxString& message)
{
    ZV_LOG_ALWAYS << message << std::endl;
    // A message box only where a GUI application runs; tools and tests log.
    if (const wxAppConsole* app = wxAppConsole::GetInstance(); app && app->IsGUI())
        wxMessageBox(message, wxS("Zavrine"), wxOK | wxICON_ERROR, nullptr);
}

std::atomic<zvLangSyntax::ErrorReporter> s_errorReporter{&DefaultErrorReporter};

void ReportLoadError(const wxString& path)
{
    const zvLangSyntax::ErrorReporter reporter = s_errorReporter.load();
    (reporter ? reporter : &DefaultErrorReporter)(wxGetTranslation("Error loading word file: ") + path);
}

}  // namespace

zvLangSyntax::ErrorReporter zvLangSyntax::SetErrorReporter(ErrorReporter reporter)
{
    return s_errorReporter.exchange(reporter ? reporter : &DefaultErrorReporter);
}

void zvLangSyntax::LoadWordfiles(const wxString& folder)
{
    // The new table is built aside and published in one swap: threads that
    // pin the old one keep reading it meanwhile.
    BeginTableBuild();
    ClearLanguages();

    wxString base = folder;
    wxArrayString files;
    if (!base.empty() && wxDir::Exists(base)) {
        // An unreadable folder loads nothing and is not reported.
        wxLogNull quiet;
        wxDir dir(base);
        if (dir.IsOpened()) {
            zvTraverser traverser(files, true, wxS("*.zvw"), false);
            dir.Traverse(traverser, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
        }
    }

    if (!files.empty()) {
        if (!base.EndsWith(wxS("/")) && !base.EndsWith(wxS("\\")))
            base += wxFileName::GetPathSeparator();
        std::vector<wxString> names;
        names.reserve(files.size());
        for (const wxString& path : files) {
            const wxString name = wxFileName(path).GetFullName();
            // The traverser accepts any extension that is part of "*.zvw"
            // (none, "z", "zv" ...); only real wordfiles are parsed, so a
            // README in the folder is not reported as a broken wordfile.
            if (name.EndsWith(wxS(".zvw")))
                names.push_back(name);
        }
        std::sort(names.begin(), names.end(),
                  [](const wxString& a, const wxString& b) { return a.compare(b) < 0; });

        const uint32_t languagesBefore = WritableTable().languageCount;
        for (const wxString& name : names) {
            const wxString path = base + name;
            bool parsed = false;
            try {
                ResetTGStack();
                parsed = ParseWordfile(path);
            } catch (const std::exception& e) {
                ZV_LOG_ALWAYS << "Wordfile " << path << ": " << e.what() << std::endl;
            }
            if (!parsed || WritableTable().languageCount == languagesBefore)
                ReportLoadError(path);
        }
        ResetTGStack();
    }

    // A closing block comment without its opening one is switched off.
    LanguageTable& table = WritableTable();
    std::vector<std::string> themeNames;
    themeNames.reserve(table.languageCount);
    for (uint32_t i = 0; i < table.languageCount && i < table.languages.size(); ++i) {
        LanguageDefinition& language = table.languages[i];
        if (language.blockCommentOnLength == 0)
            language.blockCommentOffLength = 0;
        if (language.blockCommentOnAltLength == 0)
            language.blockCommentOffAltLength = 0;
        const wxScopedCharBuffer utf8 = language.name.ToUTF8();
        themeNames.emplace_back(utf8.data() ? std::string(utf8.data(), utf8.length()) : std::string());
    }
    themeNames.resize(table.languageCount);

    PublishTableBuild();
    qrlThemes::ThemeLibrary::Get().SetLanguageNames(std::move(themeNames));
}

// ---- language pick for a file ----------------------------------------------------

namespace {

// Extensions the program knows per language kind, blank-framed.
constexpr const wchar_t* kHtmlExtensions = L" htm html shtm shtml htt htx ";
const wchar_t* const kDefaultExtensionsByKind[kLanguageKindCount] = {
    L"",                                                   // 0 none
    L" c cp cpp cc ch chf chs cxx h hp hpp hxx awk y ",    // 1 C_LANG
    L" cbl cob cpy cobol ",                                // 2 COBOL_LANG
    L" for ftn f77 f fi fd ",                              // 3 FORTRAN_LANG
    L" p pas def pfc ",                                    // 4 PASCAL_LANG
    L" cgi pl pm plx perl t ",                             // 5 PERL_LANG
    L"",                                                   // 6 PLB_LANG
    L" bas frm cls ctl vb vba ",                           // 7 VB_LANG
    L" vbs wsf ",                                          // 8 VBSCRIPT_LANG
    L" asp asa aspx ",                                     // 9 ASP_LANG
    L" cs ",                                               // 10 CSHARP_LANG
    L" css ",                                              // 11 CSS_LANG
    L" lat tex lex ",                                      // 12 LATEX_LANG
    kHtmlExtensions,                                       // 13 HTML_LANG
    kHtmlExtensions,                                       // 14 HTML1_LANG
    kHtmlExtensions,                                       // 15 HTML2_LANG
    kHtmlExtensions,                                       // 16 HTML3_LANG
    kHtmlExtensions,                                       // 17 HTML4_LANG
    L" jav java ",                                         // 18 JAVA_LANG
    L" js jsp ",                                           // 19 JSCRIPT_LANG
    L"",                                                   // 20 ECMA_LANG
    L" php phtml php3 php4 ",                              // 21 PHP_LANG
    L" py pyc pyw python ",                                // 22 PYTHON_LANG
    L" xml xsl xul ",                                      // 23 XML_LANG
    L" xml xul ",                                          // 24 XSL_LANG
    L" m ",                                                // 25 MATLAB_LANG
    L" asm ",                                              // 26 MASM_LANG
    L" s ",                                                // 27 AASM_LANG
    L" nsm ",                                              // 28 NASM_LANG
    L"",                                                   // 29 PUREBASIC_LANG
    L" sql ",                                              // 30 SQL_LANG
    L" md markdown ",                                      // 31 MARKDOWN_LANG
    L" json ",                                             // 32 JSON_LANG
    L"",                                                   // 33 USER_LANG
};

// "#!" keywords in their order, and the text each one searches for in the
// languages' extension lists.
struct FirstLineRule {
    const char* keyword;
    const wchar_t* extension;
};
const FirstLineRule kFirstLineRules[] = {
    {"perl", L" pl "}, {"python", L" py "}, {"php", L"php5"}, {"bash", L" sh "}, {"bin/sh", L" sh "},
};

// The fixed list arrays are read only up to their size, terminated or not.
template <size_t N>
bool ListContains(const wchar_t (&list)[N], std::wstring_view text)
{
    return std::wstring_view(list, wcsnlen(list, N)).find(text) != std::wstring_view::npos;
}

// The last language in table order whose list holds text, else -1.
template <size_t N>
int32_t LastLanguageListing(const LanguageTable& table, wchar_t (LanguageDefinition::*list)[N],
                            std::wstring_view text)
{
    int32_t found = -1;
    const uint32_t count = std::min<uint32_t>(table.languageCount, static_cast<uint32_t>(table.languages.size()));
    for (uint32_t i = 0; i < count; ++i)
        if (ListContains(table.languages[i].*list, text))
            found = static_cast<int32_t>(i);
    return found;
}

std::wstring BlankFramedLower(const wxString& text)
{
    std::wstring framed = text.Lower().ToStdWstring();
    if (framed.empty() || framed[0] != L' ')
        framed.insert(framed.begin(), L' ');
    framed += L' ';
    return framed;
}

// Up to 80 bytes from the start of the file. Only regular files are opened,
// and without blocking, so that a FIFO or a device named like a source file
// never stalls the caller (the GUI thread) or is disturbed by the open.
size_t ReadFirstBytes(const wxString& path, char buffer[80])
{
    const wxCharBuffer name = path.fn_str();
    if (!name.data() || name.length() == 0)
        return 0;
    struct stat st;
    if (::stat(name.data(), &st) != 0 || !S_ISREG(st.st_mode))
        return 0;
    const int fd = ::open(name.data(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    size_t got = 0;
    // The file may have been swapped for something else since the stat.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        while (got < 80) {
            const ssize_t n = ::read(fd, buffer + got, 80 - got);
            if (n > 0) {
                got += static_cast<size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            break;
        }
    }
    ::close(fd);
    return got;
}

int32_t PickByFirstLine(const LanguageTable& table, const wxString& path)
{
    char bytes[80];
    const size_t length = ReadFirstBytes(path, bytes);
    if (length < 2 || bytes[0] != '#' || bytes[1] != '!')
        return -1;
    const std::string_view read(bytes, length);
    for (const FirstLineRule& rule : kFirstLineRules)
        if (read.find(rule.keyword) != std::string_view::npos)
            return LastLanguageListing(table, &LanguageDefinition::fileExtensions, rule.extension);
    return -1;
}

}  // namespace

int32_t zvLangSyntax::PickLanguageForFile(const wxString& path)
{
    const zvConfig* config = zvConfig::Get();
    if (config && !config->m_SyntaxHighlighting)
        return -1;

    // Name and extension of the last path component; a name whose only dot
    // is its first character (a hidden file) has no extension.
    const size_t slash = path.find_last_of(wxS("/"));
    const wxString fullName = slash == wxString::npos ? path : path.substr(slash + 1);
    const size_t dot = fullName.find_last_of(wxS("."));
    const bool hasDot = dot != wxString::npos && dot > 0;
    const wxString name = hasDot ? fullName.substr(0, dot) : fullName;
    const wxString extension = hasDot ? fullName.substr(dot + 1) : wxString();

    const LanguageTable& table = Table();
    std::wstring framedExtension;
    if (!extension.empty())
        framedExtension = BlankFramedLower(extension);

    int32_t candidate = -1;
    if (!name.empty())
        candidate = LastLanguageListing(table, &LanguageDefinition::fileNames, BlankFramedLower(name));
    if (candidate < 0 && !framedExtension.empty())
        candidate = LastLanguageListing(table, &LanguageDefinition::fileExtensions, framedExtension);
    if (candidate < 0)
        candidate = PickByFirstLine(table, path);
    if (candidate < 0)
        candidate = LastLanguageListing(table, &LanguageDefinition::fileExtensions, L"*");
    if (candidate < 0)
        return -1;

    // A language without a kind takes the kind whose built-in extensions
    // hold the file's extension; the first such kind wins.
    if (!framedExtension.empty()) {
        for (int32_t kind = 0; kind < kLanguageKindCount; ++kind) {
            if (std::wstring_view(kDefaultExtensionsByKind[kind]).find(framedExtension) == std::wstring_view::npos)
                continue;
            if (KindAt(table, static_cast<uint32_t>(candidate)) == 0) {
                // Written into the very table this thread reads (pinned,
                // being built or current); the kinds are atomic and every
                // table object is created writable.
                SetKindAt(const_cast<LanguageTable&>(table), static_cast<uint32_t>(candidate), kind);
            }
            break;
        }
    }
    return candidate;
}
