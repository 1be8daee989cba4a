// Where the program's files live: the settings files, the bin, share and
// common folders, and the private temporary folder of each running instance.
#include "Generated/zvConfigPaths.h"
#include "Generated/zvConfig.h"

#include "common/Log.h"
#include "common/SafeFile.h"
#include "common/SystemLookup.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/utils.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

wxString zvConfig::s_configFile;
wxString zvConfig::s_volatileFile;
wxString zvConfig::s_binDir;
wxString zvConfig::s_shareDir;
wxString zvConfig::s_commonDir;
wxString zvConfig::s_tempDir;
wxString zvConfig::s_sessionId;

namespace {

// Private settings and histories live in these folders: only the owner may
// enter them.
constexpr int kPrivateDirMode = 0700;
// Fresh session ids tried before giving up on the temporary folder.
constexpr int kTempDirAttempts = 8;

std::string ToFs(const wxString& path)
{
    const wxCharBuffer buf = path.fn_str();
    return buf.data() ? std::string(buf.data(), buf.length()) : std::string();
}

wxString FromFs(const char* path)
{
    return wxString(path, *wxConvFileName);
}

wxString StripTrailingSeparators(wxString path)
{
    while (path.length() > 1 && path.EndsWith("/"))
        path.RemoveLast();
    return path;
}

wxString JoinPath(const wxString& folder, const wxString& name)
{
    const wxString base = StripTrailingSeparators(folder);
    if (base == "/")
        return base + name;
    return base + "/" + name;
}

wxString ParentFolder(const wxString& folder)
{
    const wxString f = StripTrailingSeparators(folder);
    const int pos = f.Find('/', true);
    if (pos == wxNOT_FOUND)
        return wxString();
    if (pos == 0)
        return "/";
    return f.Left(pos);
}

bool IsFile(const wxString& path)
{
    return !path.empty() && wxFileName::FileExists(path);
}

bool IsFolder(const wxString& path)
{
    return !path.empty() && wxFileName::DirExists(path);
}

// Makes a folder with its missing parents, each private to the owner.
bool MakePrivateFolder(const wxString& folder)
{
    return qrl_util::MakeFolders(ToFs(folder), kPrivateDirMode);
}

void EnsureFolder(const wxString& folder, const char* checking, const char* creating,
                  const char* failed)
{
    ZV_LOG_ALWAYS << checking << folder << std::endl;
    if (IsFolder(folder))
        return;
    ZV_LOG_ALWAYS << creating << folder << std::endl;
    if (!MakePrivateFolder(folder))
        ZV_LOG_ALWAYS << failed << std::endl;
}

// Absolute and free of "." and "..". Environment variables and "~" are left
// alone: the folder comes from the system or an already expanded argument,
// and a folder may really be named "$X" or "~".
wxString NormaliseFolder(const wxString& folder)
{
    if (folder.empty())
        return folder;
    wxFileName fn = wxFileName::DirName(folder);
    fn.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    return StripTrailingSeparators(fn.GetPath(wxPATH_GET_VOLUME));
}

// Used when the system cannot report the running executable: the program
// argument, through its symbolic link when it is one, reduced to its folder.
wxString ExecutableFolderFromArgument(const wxString& programArg)
{
    ZV_LOG_ALWAYS << "Detected application executable path: " << programArg << std::endl;
    if (programArg.empty())
        return wxString();
    wxFileName fn(programArg);
    fn.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    wxString path = fn.GetFullPath();

    ZV_LOG_ALWAYS << "Checking application executable path as symbolic link." << std::endl;
    struct stat st;
    const std::string fsPath = ToFs(path);
    if (::lstat(fsPath.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char target[4096 + 1] = {};
        const ssize_t n = ::readlink(fsPath.c_str(), target, 4096);
        if (n > 0) {
            wxString resolved = FromFs(target);
            if (!resolved.StartsWith("/"))
                resolved = JoinPath(fn.GetPath(), resolved);
            ZV_LOG_ALWAYS << "Resolved link path to: " << resolved << std::endl;
            wxFileName rn(resolved);
            rn.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
            path = rn.GetFullPath();
        }
    }
    return wxFileName(path).GetPath();
}

wxString SystemTempFolder()
{
    static const char* const names[] = {"TMPDIR", "TMP", "TEMP"};
    for (const char* name : names) {
        wxString value;
        if (wxGetEnv(name, &value) && !value.empty() && IsFolder(value))
            return StripTrailingSeparators(value);
    }
    return "/tmp";
}

wxString LoginName()
{
    return wxGetUserId();
}

void DefaultDirectoryErrorReporter(const wxString& title, const wxString& message)
{
    ZV_LOG_ALWAYS << title << ": " << message << std::endl;
    const wxScopedCharBuffer t = title.utf8_str();
    const wxScopedCharBuffer m = message.utf8_str();
    std::fprintf(stderr, "%s\n%s\n", t.data(), m.data());
}

zvDirectoryErrorReporter& DirectoryErrorReporter()
{
    static zvDirectoryErrorReporter reporter = DefaultDirectoryErrorReporter;
    return reporter;
}

// The folder just made must be ours: a real folder (not a link), owned by
// this user, closed to everyone else, and usable.
bool IsOwnPrivateFolder(const wxString& path)
{
    const std::string fsPath = ToFs(path);
    struct stat st;
    if (::lstat(fsPath.c_str(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077) != 0)
        return false;
    return ::access(fsPath.c_str(), R_OK | W_OK | X_OK) == 0;
}

// Removes everything inside the open folder dirFd; never follows links.
bool RemoveFolderContents(int dirFd)
{
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return false;
    }
    bool ok = true;
    std::vector<std::string> names;
    while (struct dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            names.emplace_back(e->d_name);
    }
    const int fd = ::dirfd(dir);
    for (const std::string& name : names) {
        struct stat st;
        if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                ok = false;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            const int sub = ::openat(fd, name.c_str(),
                                     O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub < 0) {
                ok = false;
                continue;
            }
            // A read-only folder of ours would keep its entries.
            struct stat subSt;
            if (::fstat(sub, &subSt) == 0 && (subSt.st_mode & 0700) != 0700)
                ::fchmod(sub, (subSt.st_mode & 07777) | 0700);
            if (!RemoveFolderContents(sub))
                ok = false;
            if (::unlinkat(fd, name.c_str(), AT_REMOVEDIR) != 0)
                ok = false;
        } else if (::unlinkat(fd, name.c_str(), 0) != 0 && errno != ENOENT) {
            ok = false;
        }
    }
    ::closedir(dir);
    return ok;
}

} // namespace

void zvSetDirectoryErrorReporter(zvDirectoryErrorReporter reporter)
{
    DirectoryErrorReporter() =
        reporter ? std::move(reporter) : zvDirectoryErrorReporter(DefaultDirectoryErrorReporter);
}

wxString zvMakeSessionId(const wxString& uuid, long long pid, const wxString& login)
{
    wxString name = login;
    name.Replace("\\", wxEmptyString);
    name.Replace("/", wxEmptyString);
    return uuid + wxString::Format("%lld", pid) + name;
}

zvPrivateDirResult zvCreatePrivateDir(const wxString& path)
{
    // Made here and now, never taken over: whatever already stands at the
    // path may belong to someone else.
    if (::mkdir(ToFs(path).c_str(), kPrivateDirMode) != 0)
        return errno == EEXIST ? zvPrivateDirResult::Taken : zvPrivateDirResult::Failed;
    return IsOwnPrivateFolder(path) ? zvPrivateDirResult::Created : zvPrivateDirResult::Taken;
}

bool zvRemoveTempDir(const wxString& dir)
{
    const wxString path = StripTrailingSeparators(dir);
    if (path.empty() || path == "/")
        return false;
    const std::string fsPath = ToFs(path);
    struct stat st;
    if (::lstat(fsPath.c_str(), &st) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return ::unlink(fsPath.c_str()) == 0;
    const int fd = ::open(fsPath.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat fdSt;
    if (::fstat(fd, &fdSt) == 0 && (fdSt.st_mode & 0700) != 0700)
        ::fchmod(fd, (fdSt.st_mode & 07777) | 0700);
    bool ok = RemoveFolderContents(fd);
    if (::rmdir(fsPath.c_str()) != 0)
        ok = false;
    if (!ok)
        ZV_LOG_ALWAYS << "Unable to remove temp directory: " << path << std::endl;
    return ok;
}

void zvConfig::SetupPaths(const wxString& programArg, const wxString& altConfig)
{
    const wxString qrlDir = JoinPath(wxGetHomeDir(), ".qrl");

    // 1-2: the default settings folder and file.
    const wxString configDir = JoinPath(qrlDir, "zvx");
    EnsureFolder(configDir, "Checking if default configuration path exists: ",
                 "Creating default configuration path: ",
                 "Unable to create default configuration path.");
    wxString candidate = JoinPath(configDir, "zvx.conf");

    // 3: an alternate configuration names a folder (or a file in it) that
    // holds "zvx.conf".
    if (!altConfig.empty()) {
        ZV_LOG_ALWAYS << "Checking for alternate configuration path: " << altConfig << std::endl;
        wxFileName alt(altConfig);
        wxString altFile = altConfig;
        if (IsFolder(alt.GetPath(wxPATH_GET_VOLUME))) {
            ZV_LOG_ALWAYS << "Alternate configuration path exists." << std::endl;
            alt.SetFullName("zvx.conf");
            altFile = alt.GetFullPath();
        } else {
            ZV_LOG_ALWAYS << "Alternate configuration path does not exists." << std::endl;
        }
        ZV_LOG_ALWAYS << "Checking for alternate configuration file: " << altFile << std::endl;
        if (IsFile(altFile)) {
            ZV_LOG_ALWAYS << "Alternate configuration file exists." << std::endl;
            // Kept absolute so that a later change of the working folder
            // cannot move where the settings are saved.
            wxFileName abs(altFile);
            abs.MakeAbsolute();
            candidate = abs.GetFullPath();
        } else {
            ZV_LOG_ALWAYS << "Alternate configuration file does not exist." << std::endl;
        }
    }

    // 4: the main and the volatile settings file.
    s_configFile = candidate;
    ZV_LOG_ALWAYS << "Using configuration file: " << s_configFile << std::endl;
    s_volatileFile = s_configFile.empty() ? wxString() : s_configFile + "_vol";

    // 5-6: a build or install tree named by ZVXROOT.
    bool rootBin = false;
    bool rootShare = false;
    ZV_LOG_ALWAYS << "Checking for ZVXROOT environment variable." << std::endl;
    wxString root;
    if (wxGetEnv("ZVXROOT", &root) && !root.empty())
        ZV_LOG_ALWAYS << "ZVXROOT: " << root << std::endl;
    else {
        root.clear();
        ZV_LOG_ALWAYS << "ZVXROOT environment variable does not exist." << std::endl;
    }
    if (!root.empty() && IsFolder(root)) {
        ZV_LOG_ALWAYS << "Checking for ZVXROOT share directory." << std::endl;
        const wxString share = JoinPath(JoinPath(root, "share"), "zvx");
        if (IsFile(JoinPath(share, "TAGLIST.ZVT"))) {
            s_shareDir = share;
            rootShare = true;
            ZV_LOG_ALWAYS << "ZVXROOT share directory: " << s_shareDir << std::endl;
        } else {
            ZV_LOG_ALWAYS << "ZVXROOT share directory not found." << std::endl;
        }
        ZV_LOG_ALWAYS << "Checking for ZVXROOT bin directory." << std::endl;
        const wxString bin = JoinPath(root, "bin");
        if (IsFile(JoinPath(bin, "zvx"))) {
            s_binDir = bin;
            rootBin = true;
            ZV_LOG_ALWAYS << "ZVXROOT bin directory: " << s_binDir << std::endl;
        } else {
            ZV_LOG_ALWAYS << "ZVXROOT bin directory not found." << std::endl;
        }
    }

    // 7-8: the folder of the running executable.
    ZV_LOG_ALWAYS << "Searching for application executable path." << std::endl;
    wxString exeDir = qrl_util::GetExecutablePath(false);
    if (exeDir.empty())
        exeDir = ExecutableFolderFromArgument(programArg);
    exeDir = NormaliseFolder(exeDir);
    if (!rootBin)
        s_binDir = exeDir;
    ZV_LOG_ALWAYS << "Using bin directory: " << s_binDir << std::endl;

    // 9: the read-only data folder, marked by the master tag list.
    if (!rootShare) {
        const wxString exeParent = ParentFolder(exeDir);
        const wxString beside = JoinPath(JoinPath(exeParent, "share"), "zvx");
        if (IsFile("/usr/share/zvx/TAGLIST.ZVT"))
            s_shareDir = "/usr/share/zvx";
        else if (!exeParent.empty() && IsFile(JoinPath(beside, "TAGLIST.ZVT")))
            s_shareDir = beside;
        else
            s_shareDir = exeParent;
    }
    ZV_LOG_ALWAYS << "Using share directory: " << s_shareDir << std::endl;

    // 10: the folder shared with the maker's other products.
    const wxString commonDir = JoinPath(qrlDir, "common");
    EnsureFolder(commonDir, "Checking if common configuration path exists: ",
                 "Creating common configuration path: ",
                 "Unable to create common configuration path.");
    s_commonDir = commonDir;
}

wxString zvConfig::SetupSession()
{
    wxString base = StripTrailingSeparators(m_TempPath);
    if (base.empty())
        base = SystemTempFolder();

    for (int attempt = 0; attempt < kTempDirAttempts; ++attempt) {
        ZV_LOG_ALWAYS << "Creating session id." << std::endl;
        const wxString uuid = qrl_util::GenerateUuid();
        s_sessionId = zvMakeSessionId(uuid, static_cast<long long>(::getpid()), LoginName());
        ZV_LOG_ALWAYS << "Session id: " << s_sessionId << std::endl;

        const std::string fsBase = ToFs(base);
        if (::access(fsBase.c_str(), R_OK | W_OK) != 0) {
            const wxString title = _("Directory Permissions Error");
            const wxString message =
                _("There is a permissions problem with Zavrine's temporary files directory:\n\n") +
                base +
                _("\n\nPlease allow read and write access to this directory.\nRestart Zavrine once the directory permissions are corrected.");
            DirectoryErrorReporter()(title, message);
            s_tempDir.clear();
            return wxString();
        }

        wxString path = JoinPath(base, s_sessionId);
        ZV_LOG_ALWAYS << "Using temp directory: " << path << std::endl;
        ZV_LOG_ALWAYS << "Creating temp directory." << std::endl;

        // Without a UUID the name is guessable, so a random suffix is added.
        zvPrivateDirResult made;
        if (uuid.empty()) {
            std::string templ = ToFs(path) + "XXXXXX";
            if (::mkdtemp(&templ[0]) != nullptr) {
                path = FromFs(templ.c_str());
                s_sessionId = path.AfterLast('/');
                made = IsOwnPrivateFolder(path) ? zvPrivateDirResult::Created
                                                : zvPrivateDirResult::Taken;
            } else {
                made = zvPrivateDirResult::Failed;
            }
        } else {
            made = zvCreatePrivateDir(path);
        }
        if (made == zvPrivateDirResult::Failed) {
            ZV_LOG_ALWAYS << "Unable to create temp directory." << std::endl;
            s_tempDir.clear();
            return wxString();
        }
        if (made == zvPrivateDirResult::Taken) {
            ZV_LOG_ALWAYS << "Temp directory path is taken or not private, trying a new session id."
                          << std::endl;
            continue;
        }
        ZV_LOG_ALWAYS << "Temp directory created successfully." << std::endl;
        s_tempDir = path;
        return path;
    }
    ZV_LOG_ALWAYS << "Unable to create temp directory." << std::endl;
    s_tempDir.clear();
    return wxString();
}

wxString zvConfig::GetConfigDir(bool withSeparator)
{
    if (s_configFile.empty())
        return wxString();
    wxString dir = wxFileName(s_configFile).GetPath(wxPATH_GET_VOLUME);
    if (dir.empty() && s_configFile.StartsWith("/"))
        dir = "/";
    if (withSeparator && !dir.EndsWith("/"))
        dir += "/";
    return dir;
}

wxString zvConfig::GetTempDir(bool withSeparator)
{
    return withSeparator ? s_tempDir + "/" : s_tempDir;
}

wxString zvConfig::GetBinDir(bool withSeparator)
{
    return withSeparator ? s_binDir + "/" : s_binDir;
}

wxString zvConfig::GetShareDir(bool withSeparator)
{
    return withSeparator ? s_shareDir + "/" : s_shareDir;
}

wxString zvConfig::GetCommonConfigDir(bool withSeparator)
{
    return withSeparator ? s_commonDir + "/" : s_commonDir;
}

wxString zvConfig::GetConfigFilePath()
{
    return s_configFile;
}

wxString zvConfig::GetVolatileFilePath()
{
    return s_volatileFile;
}
