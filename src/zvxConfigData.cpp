// The user's own copies of the program's data at start-up: the tag list,
// the theme folders and the wordfiles folder, created at the first start
// and upgraded once from older configurations.
#include "zvx.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/textfile.h>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "Generated/zvConfig.h"
#include "common/Log.h"
#include "common/SafeFile.h"
#include "main.h"
#include "zvBuiltInWordfiles.h"
#include "zvxSettings.h"

namespace {

std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }

bool IsFolder(const wxString& path)
{
    struct stat st {};
    return ::stat(path.fn_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const wxString& path)
{
    struct stat st {};
    return ::lstat(path.fn_str(), &st) == 0;
}

// One level, mode 0777 less the umask.
bool MakeFolder(const wxString& path) { return ::mkdir(path.fn_str(), 0777) == 0; }

// Creates or truncates the file (0666 less the umask) and writes every
// byte; false when it cannot be opened or a write fails.
bool WriteWholeFile(const wxString& path, const void* data, size_t size)
{
    const int fd = ::open(path.fn_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const char* bytes = static_cast<const char*>(data);
    bool ok = true;
    size_t done = 0;
    while (ok && done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += static_cast<size_t>(n);
    }
    return ::close(fd) == 0 && ok;
}

// Writes one built-in wordfile; a failure is logged.
void WriteBuiltInWordfile(const EmbeddedFile& file, const wxString& path)
{
    ZV_LOG_ALWAYS << "Creating wordfile: " << file.name << std::endl;
    ZV_LOG_ALWAYS << "At: " << path << std::endl;
    if (!WriteWholeFile(path, file.bytes, file.size))
        ZV_LOG_ALWAYS << "Error creating wordfile: " << path << std::endl;
}

// Languages the built-in wordfiles cover: sections of an old single
// wordfile that name one of them are not extracted.
const char* const kBuiltInLanguages[] = {"C/C++", "AppleScript", "Bash", "C#", "CSS 1.0-2.1", "HTML",
                                         "Java", "MySQL", "Objective-C/C++", "Perl", "PHP", "Python",
                                         "Ruby", "Visual Basic", "VBScript ASP", "XML", "XSL"};

// Splits the single wordfile of older versions into one file per language.
void SplitSingleWordfile(const wxString& single, const wxString& folder)
{
    ZV_LOG_ALWAYS << "Creating wordfile directory: " << folder << std::endl;
    MakeFolder(folder);
    ZV_LOG_ALWAYS << "Upgrading from single wordfile to wordfile directory." << std::endl;
    ZV_LOG_ALWAYS << "Extracting languages from single wordfile." << std::endl;

    std::vector<wxString> sections;
    wxTextFile file;
    if (file.Open(single, wxConvLibc)) {
        for (size_t i = 0; i < file.GetLineCount(); ++i) {
            const wxString& line = file.GetLine(i);
            if (line.length() >= 3 && line.StartsWith("/L"))
                sections.push_back(line);
            else if (!sections.empty())
                sections.back() << "\n" << line;
        }
    }
    ZV_LOG_ALWAYS << "Total languages to extract: " << sections.size() << std::endl;

    for (const wxString& section : sections) {
        const wxString header = section.BeforeFirst('\n');
        bool builtIn = false;
        for (const char* language : kBuiltInLanguages)
            if (header.Contains(wxString::FromUTF8(language)))
                builtIn = true;
        if (builtIn)
            continue;

        wxString name;
        const int open = section.Find('"');
        if (open != wxNOT_FOUND) {
            const wxString rest = section.Mid(open + 1);
            const int close = rest.Find('"');
            if (close != wxNOT_FOUND)
                name = rest.Left(close);
        }
        if (name.empty())
            name = "wordfile";
        for (wxUniCharRef c : name)
            if (wxString(":/\\\"'() ").Find(wxUniChar(c)) != wxNOT_FOUND)
                c = '_';

        wxString base = folder + "/" + name;
        while (Exists(base + ".zvw"))
            base += "_";
        const wxString path = base + ".zvw";
        ZV_LOG_ALWAYS << "Creating new wordfile: " << path << std::endl;
        const wxCharBuffer bytes = section.mb_str(wxConvLibc);
        if (!WriteWholeFile(path, bytes.data(), bytes.length()))
            ZV_LOG_ALWAYS << "Error creating wordfile: " << path << std::endl;
    }
}

// Moves the user's copies of built-in wordfiles (other than AppleScript)
// into a dated backup folder, so that the built-ins are written anew.
void BackUpOutdatedWordfiles(const wxString& folder)
{
    ZV_LOG_ALWAYS << "Upgrading wordfiles." << std::endl;
    wxLogNull quiet;
    wxDir dir(folder);
    if (!dir.IsOpened())
        return;
    ZV_LOG_ALWAYS << "Backing up existing wordfiles." << std::endl;
    std::vector<wxString> names;
    wxString name;
    for (bool more = dir.GetFirst(&name, "*.zvw", wxDIR_FILES); more; more = dir.GetNext(&name))
        if (!name.StartsWith("."))
            names.push_back(name);

    char stamp[128] = {};
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%c", &local);
    const wxString backup = folder + "/" + "Backup_" + wxString(stamp, wxConvLibc) + "/";
    qrl_util::MakeFolders(Utf8(backup), 0755);

    for (const wxString& file : names) {
        bool builtIn = false;
        for (const EmbeddedFile& entry : GetBuiltInWordfiles())
            if (file == entry.name && file != "applescript.zvw")
                builtIn = true;
        if (!builtIn)
            continue;
        const wxString source = folder + "/" + file;
        const wxString target = backup + file;
        if (Exists(target) || !Exists(source))
            continue;
        ZV_LOG_ALWAYS << "Backing up wordfile: " << file << std::endl;
        ZV_LOG_ALWAYS << "From: " << source << std::endl;
        ZV_LOG_ALWAYS << "To: " << target << std::endl;
        if (qrl_util::CopyFileSafely(Utf8(source), Utf8(target), 0644))
            ::unlink(source.fn_str());
    }
}

} // namespace

void ZvxApp::LoadConfigurationSettings(bool /*atStartup*/)
{
    zvConfig* config = zvConfig::Get();
    if (!config)
        return;
    const wxString configDir = zvConfig::GetConfigDir(true);

    // The key map itself is loaded with the command table it resolves
    // against (InitLanguageResources), which comes later in the start-up.
    ZV_LOG_ALWAYS << "Loading keymapping table." << std::endl;

    // The user's tag list, copied once from the master.
    if (zvx_settings::ReadString(config, "TagList", "TagListFilename").empty()) {
        const wxString path = configDir + "TAGLIST.ZVT";
        if (!Exists(path)) {
            const wxString master = zvConfig::GetShareDir(true) + "TAGLIST.ZVT";
            ZV_LOG_ALWAYS << "Copying master tag list to user configuration." << std::endl;
            ZV_LOG_ALWAYS << "Copying from: " << master << std::endl;
            ZV_LOG_ALWAYS << "Copying to: " << path << std::endl;
            std::string error;
            if (!qrl_util::CopyFileSafely(Utf8(master), Utf8(path), 0644, &error))
                ZV_LOG << "The master tag list was not copied: " << error << std::endl;
        }
        zvx_settings::WriteString(config, "TagList", "TagListFilename", path);
    }

    // Theme folders.
    const wxString defaultThemes = GetDefaultThemeDir();
    if (!IsFolder(defaultThemes)) {
        ZV_LOG_ALWAYS << "Creating default theme directory: " << defaultThemes << std::endl;
        MakeFolder(defaultThemes);
    }
    const wxString customThemes = GetCustomThemeDir();
    if (!IsFolder(customThemes)) {
        ZV_LOG_ALWAYS << "Creating custom theme directory: " << customThemes << std::endl;
        MakeFolder(customThemes);
    }

    // Wordfiles.
    const wxString words = GetWordfilesDir();
    const wxString single = zvx_settings::ReadString(config, "Settings", "Language File");
    const bool tagGroupUpgrade = zvx_settings::ReadBool(config, "Upgrade History", "Tag Group Upgrade", false);
    struct stat st {};
    const bool singleIsFile = !single.empty() && ::stat(single.fn_str(), &st) == 0 && !S_ISDIR(st.st_mode);
    if (singleIsFile && !Exists(words)) {
        SplitSingleWordfile(single, words);
    } else if (!tagGroupUpgrade && IsFolder(words)) {
        BackUpOutdatedWordfiles(words);
    } else if (!Exists(words) && MakeFolder(words)) {
        ZV_LOG_ALWAYS << "Copying master wordfiles to user configuration." << std::endl;
        for (const EmbeddedFile& file : GetBuiltInWordfiles()) {
            if (wxString(file.name) == "applescript.zvw")
                continue;
            const wxString path = words + "/" + file.name;
            if (!Exists(path))
                WriteBuiltInWordfile(file, path);
        }
    }

    // Built-ins added by this version, once.
    if (zvx_settings::ReadInt(config, "Upgrade History", "Wordfile upgrade", 0) == 0) {
        if (IsFolder(words)) {
            const wxString base = (words.EndsWith("/") || words.EndsWith("\\")) ? words : words + "/";
            for (const EmbeddedFile& file : GetBuiltInWordfiles()) {
                const wxString path = base + file.name;
                if (!Exists(path))
                    WriteBuiltInWordfile(file, path);
            }
        }
        zvx_settings::WriteInt(config, "Upgrade History", "Wordfile upgrade", 1);
    }

    zvx_settings::WriteBool(config, "Upgrade History", "Tag Group Upgrade", true);
    zvx_settings::WriteBool(config, "Settings", "SynchronizedScrolling", false);
    ::SyncJsonOptions(true);
}
