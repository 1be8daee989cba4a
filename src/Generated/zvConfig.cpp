#include "Generated/zvConfig.h"

#include <cerrno>
#include <string>
#include <unordered_map>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/convauto.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include "common/Log.h"
#include "common/SafeFile.h"
#include "Generated/zvSettingsRepair.h"

zvConfig* zvConfig::s_instance = nullptr;

namespace {

const wxChar kVersionSection[] = wxS("Settings");
const wxChar kVersionKey[] = wxS("Config Version");
const wxChar kCurrentVersion[] = wxS("5");

// Settings files hold histories, paths and identities: owner only.
constexpr mode_t kFileMode = 0600;
constexpr mode_t kFolderMode = 0700;

std::string ToNative(const wxString& path)
{
    return std::string(path.fn_str());
}

bool IsRegularFile(const wxString& path)
{
    struct stat st;
    return ::stat(ToNative(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool PathExists(const wxString& path)
{
    struct stat st;
    return ::lstat(ToNative(path).c_str(), &st) == 0;
}

// Creates an empty settings file that is not there yet.
bool CreateEmptyFile(const wxString& path)
{
    const int fd = ::open(ToNative(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool EnsureFolder(const wxString& folder)
{
    return folder.empty() || qrl_util::MakeFolders(ToNative(folder), kFolderMode);
}

std::unique_ptr<wxFileConfig> EmptyConfig()
{
    wxMemoryInputStream empty("", 0);
    return std::unique_ptr<wxFileConfig>(new wxFileConfig(empty, wxConvAuto()));
}

} // namespace

// ---- the single object -------------------------------------------------

zvConfig* zvConfig::Get()
{
    if (s_instance)
        return s_instance;
    zvConfig* config = new zvConfig();
    try {
        config->Open();
    } catch (...) {
        delete config;  // not opened: its destructor writes nothing
        throw;
    }
    s_instance = config;
    return s_instance;
}

void zvConfig::DeleteInstance()
{
    zvConfig* config = s_instance;
    s_instance = nullptr;
    delete config;
}

void zvConfig::SetPathsForTesting(const wxString& mainFile)
{
    s_configFile = mainFile;
    s_volatileFile = mainFile.empty() ? wxString() : mainFile + wxS("_vol");
}

zvConfig::~zvConfig()
{
    if (m_opened)
        SaveToDisk();
    if (wxConfigBase::Get(false) == m_volatile.get() && m_volatile)
        wxConfigBase::Set(nullptr);
    m_volatile.reset();
    m_main.reset();
}

// ---- opening -----------------------------------------------------------

namespace {
// The whole file, read in large blocks; false when it cannot be read.
bool ReadAllBytes(const wxString& path, std::string& bytes)
{
    const int fd = ::open(ToNative(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bytes.clear();
    std::vector<char> block(1 << 20);
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(fd, block.data(), block.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            ok = false;
        if (got <= 0)
            break;
        bytes.append(block.data(), static_cast<size_t>(got));
    }
    ::close(fd);
    return ok;
}
} // namespace

std::unique_ptr<wxFileConfig> zvConfig::OpenFile(const wxString& path, bool isVolatile)
{
    if (isVolatile)
        m_pathGroups.Clear();
    // A file that cannot be read (missing, or not a regular file) gives an
    // empty configuration; the version check then resets it.
    std::string bytes;
    if (IsRegularFile(path) && ReadAllBytes(path, bytes)) {
        // A damaged or hand-merged file is mended before the toolkit sees
        // it; the file as found stays beside it until the next save.
        SettingsRepairReport repair;
        bytes = RepairSettingsText(bytes, &repair);
        if (repair.Changed()) {
            const wxString copy = path + wxS(".bak");
            std::string error;
            const bool kept = qrl_util::CopyFileSafely(ToNative(path), ToNative(copy), kFileMode, &error);
            ZV_LOG_ALWAYS << "Settings file " << path << " repaired: " << repair.Describe() << ". "
                          << (kept ? "The file as found is kept as " + copy.utf8_string()
                                   : "No copy of the file as found could be kept: " + error)
                          << std::endl;
        } else if (repair.unreadableLines) {
            ZV_LOG_ALWAYS << "Settings file " << path << ": " << repair.Describe() << std::endl;
        }
        if (isVolatile && m_pathGroupsOn)
            bytes = m_pathGroups.Take(bytes);
        wxMemoryInputStream in(bytes.data(), bytes.size());
        std::unique_ptr<wxFileConfig> config(new wxFileConfig(in, wxConvAuto()));
        if (isVolatile && m_pathGroupsOn)
            m_pathGroups.TakeFrom(*config);
        return config;
    }
    ZV_LOG_ALWAYS << (isVolatile ? "Unable to read volatile config file: " : "Unable to read config file: ")
                  << path << std::endl;
    return EmptyConfig();
}

void zvConfig::Open()
{
    // Main file.
    if (s_configFile.empty()) {
        ZV_LOG_ALWAYS << "Using default file config." << std::endl;
        m_main.reset(new wxFileConfig(wxS("zvx"), wxS("QRL"), wxEmptyString, wxEmptyString,
                                      wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_GLOBAL_FILE, wxConvAuto()));
        m_main->SetUmask(0077);
    } else {
        if (!wxFileName::DirExists(wxFileName(s_configFile).GetPath()))
            SetupPaths(wxEmptyString, wxEmptyString);
        ZV_LOG_ALWAYS << "Checking if config file exists." << std::endl;
        bool created = false;
        if (!PathExists(s_configFile)) {
            ZV_LOG_ALWAYS << "Config file does not exist." << std::endl;
            ZV_LOG_ALWAYS << "Creating new config file: " << s_configFile << std::endl;
            created = CreateEmptyFile(s_configFile);
            if (created)
                ZV_LOG_ALWAYS << "New config file created successfully." << std::endl;
            else
                ZV_LOG_ALWAYS << "Unable to create config file." << std::endl;
        }
        m_main = OpenFile(s_configFile, false);
        if (created)
            WriteValue(kVersionSection, kVersionKey, kCurrentVersion, false);
        else if (ReadValue(kVersionSection, kVersionKey, wxS("0"), false) != kCurrentVersion)
            ResetConfigFile(false);
    }

    // Volatile file.
    m_pathGroupsOn = !s_volatileFile.empty();
    m_pathGroups.Clear();
    if (s_volatileFile.empty()) {
        m_volatile.reset(new wxFileConfig(wxS("zvx_vol"), wxS("QRL"), wxEmptyString, wxEmptyString,
                                          wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_GLOBAL_FILE, wxConvAuto()));
        m_volatile->SetUmask(0077);
    } else {
        ZV_LOG_ALWAYS << "Using volatile config file: " << s_volatileFile << std::endl;
        ZV_LOG_ALWAYS << "Checking if volatile config file exists." << std::endl;
        bool created = false;
        if (!PathExists(s_volatileFile)) {
            created = CreateEmptyFile(s_volatileFile);
            if (created)
                ZV_LOG_ALWAYS << "New volatile config file created successfully." << std::endl;
            else
                ZV_LOG_ALWAYS << "Unable to create volatile config file." << std::endl;
        }
        m_volatile = OpenFile(s_volatileFile, true);
        if (created)
            WriteValue(kVersionSection, kVersionKey, kCurrentVersion, true);
        else if (ReadValue(kVersionSection, kVersionKey, wxS("0"), true) != kCurrentVersion)
            ResetConfigFile(true);
    }

    ZV_LOG_ALWAYS << "Loading all settings from configuration file." << std::endl;
    LoadAll();
    InitWebSearchDefaults();

    s_tempDir = SetupSession();
    if (s_tempDir.empty()) {
        ZV_LOG_ALWAYS << "Unable to determine a valid temp directory." << std::endl;
        throw std::runtime_error("Unable to determine a valid temp directory.");
    }

    // The toolkit's own components keep their settings in the volatile file.
    wxConfigBase::Set(m_volatile.get());
    m_opened = true;
}

void zvConfig::ResetConfigFile(bool isVolatile)
{
    m_configReset = true;
    const wxString& path = isVolatile ? s_volatileFile : s_configFile;
    std::unique_ptr<wxFileConfig>& config = isVolatile ? m_volatile : m_main;

    // The old file is kept beside the new one before it is emptied, so a file
    // of a newer version or a hand edit is never lost.
    bool keptCopy = true;
    if (IsRegularFile(path)) {
        const wxString backup = path + wxS(".bak");
        std::string error;
        keptCopy = qrl_util::CopyFileSafely(ToNative(path), ToNative(backup), kFileMode, &error);
        if (keptCopy)
            ZV_LOG_ALWAYS << "Settings file " << path << " is not of version 5: reset to defaults, "
                          << "the old file is kept as " << backup << std::endl;
        else
            ZV_LOG_ALWAYS << "Settings file " << path << " is not of version 5 and no copy could be kept ("
                          << error << "); it is left on disk as it is and will not be overwritten." << std::endl;
    } else if (PathExists(path)) {
        // Something stands there that cannot be read as a settings file.
        keptCopy = false;
        ZV_LOG_ALWAYS << "Settings file " << path << " is not a readable file; it is left as it is." << std::endl;
    }
    m_keepOnDisk[isVolatile ? 1 : 0] = !keptCopy;

    config.reset();
    if (isVolatile)
        m_pathGroups.Clear();
    if (keptCopy) {
        std::string error;
        if (!qrl_util::ReplaceFileContents(ToNative(path), std::string(), kFileMode, &error))
            ZV_LOG_ALWAYS << (isVolatile ? "Unable to create volatile config file." : "Unable to create config file.")
                          << " " << error << std::endl;
    }
    config = EmptyConfig();
    WriteValue(kVersionSection, kVersionKey, kCurrentVersion, isVolatile);
}

// ---- writing the files -------------------------------------------------

bool zvConfig::WriteFileToDisk(bool isVolatile)
{
    wxFileConfig* config = FileFor(isVolatile);
    if (!config)
        return true;
    const wxString& path = isVolatile ? s_volatileFile : s_configFile;
    if (path.empty())
        return config->Flush();  // default mode: the toolkit's own file
    if (m_keepOnDisk[isVolatile ? 1 : 0]) {
        ZV_LOG_ALWAYS << "Settings file " << path << " not written: the file found at start could not be "
                      << "copied aside." << std::endl;
        return false;
    }

    const wxString folder = wxFileName(path).GetPath();
    if (!EnsureFolder(folder)) {
        ZV_LOG_ALWAYS << "Unable to create configuration folder: " << folder << std::endl;
        return false;
    }

    wxMemoryOutputStream mem;
    if (!config->Save(mem, wxConvAuto())) {
        ZV_LOG_ALWAYS << "Unable to save settings for " << path << std::endl;
        return false;
    }
    const wxStreamBuffer* buf = mem.GetOutputStreamBuffer();
    std::string bytes(static_cast<const char*>(buf->GetBufferStart()), static_cast<size_t>(mem.GetLength()));
    if (isVolatile && m_pathGroupsOn)
        bytes = m_pathGroups.Merge(bytes);
    KeepLeadingFeff(bytes);

    std::string error;
    if (!qrl_util::ReplaceFileContents(ToNative(path), bytes, kFileMode, &error)) {
        ZV_LOG_ALWAYS << "Unable to write settings file " << path << ": " << error << std::endl;
        return false;
    }
    // A file left by an older, laxer version keeps its mode through the
    // replacement; settings are private.
    struct stat st;
    if (::stat(ToNative(path).c_str(), &st) == 0 && (st.st_mode & 077) != 0)
        ::chmod(ToNative(path).c_str(), st.st_mode & 0700);
    return true;
}

bool zvConfig::SaveToDisk()
{
    SaveAll();
    const bool mainOk = WriteFileToDisk(false);
    const bool volatileOk = WriteFileToDisk(true);
    return mainOk && volatileOk;
}

// ---- single values -----------------------------------------------------

wxFileConfig* zvConfig::FileFor(bool isVolatile) const
{
    return isVolatile ? m_volatile.get() : m_main.get();
}

bool zvConfig::FindRow(const wxString& section, const wxString& key, size_t& index, bool& isVolatile)
{
    struct Row {
        size_t index;
        bool isVolatile;
    };
    // Built once; every key has one row.
    static const std::unordered_map<std::wstring, Row> rows = [] {
        std::unordered_map<std::wstring, Row> map;
        size_t i = 0;
#define ZV_FILE_Main false
#define ZV_FILE_Volatile true
#define ZV_SETTING(kind, member, rowSection, rowKey, def, aux1, aux2, file)                                   \
    map[(wxString::FromUTF8(rowSection) + wxS('\x01') + wxString::FromUTF8(rowKey)).Lower().ToStdWstring()] = \
        Row{i++, ZV_FILE_##file};
#include "Generated/zvConfigRows.def"
#undef ZV_SETTING
#undef ZV_FILE_Main
#undef ZV_FILE_Volatile
        return map;
    }();
    // Names are not case-sensitive in the files, nor here.
    const auto it = rows.find((section + wxS('\x01') + key).Lower().ToStdWstring());
    if (it == rows.end())
        return false;
    index = it->second.index;
    isVolatile = it->second.isVolatile;
    return true;
}

bool zvConfig::WriteValue(const wxString& section, const wxString& key, const wxString& value, bool isVolatile)
{
    if (IsPathEntry(section, key, isVolatile)) {
        m_pathGroups.Write(section, key, value);
        return true;
    }
    size_t row = 0;
    bool rowVolatile = isVolatile;
    const bool hasRow = !m_walkingRows && FindRow(section, key, row, rowVolatile);
    wxFileConfig* config = FileFor(hasRow ? rowVolatile : isVolatile);
    if (!config)
        return false;
    const bool written = config->Write(section + wxS('/') + key, value);
    if (written && hasRow)
        LoadRow(row);
    else if (written && !m_walkingRows)
        LoadRecordWritten(section, key);
    return written;
}

wxString zvConfig::ReadValue(const wxString& section, const wxString& key, const wxString& def, bool isVolatile)
{
    if (IsPathEntry(section, key, isVolatile)) {
        wxString value;
        return m_pathGroups.Read(section, key, value) ? value : def;
    }
    size_t row = 0;
    if (!m_walkingRows)
        FindRow(section, key, row, isVolatile);
    wxFileConfig* config = FileFor(isVolatile);
    if (!config)
        return def;
    return config->Read(section + wxS('/') + key, def);
}

bool zvConfig::DeleteValue(const wxString& section, const wxString& key, bool isVolatile)
{
    if (IsPathEntry(section, key, isVolatile))
        return m_pathGroups.Delete(section, key);
    size_t row = 0;
    const bool hasRow = !m_walkingRows && FindRow(section, key, row, isVolatile);
    wxFileConfig* config = FileFor(isVolatile);
    if (!config)
        return false;
    const bool deleted = config->DeleteEntry(section + wxS('/') + key, true);
    if (hasRow)
        LoadRow(row);  // back to its default
    return deleted;
}

void zvConfig::GetEntryNames(const wxString& section, wxArrayString& names, bool isVolatile)
{
    wxFileConfig* config = FileFor(isVolatile);
    if (!config)
        return;
    if (isVolatile && m_pathGroupsOn)
        m_pathGroups.Names(section, names);
    const wxString group = wxS("/") + section;
    // Moving into a group that is not there would create it.
    if (!config->HasGroup(group))
        return;
    const wxString oldPath = config->GetPath();
    config->SetPath(group);
    wxString name;
    long index = 0;
    for (bool more = config->GetFirstEntry(name, index); more; more = config->GetNextEntry(name, index))
        names.Add(name);
    config->SetPath(oldPath);
}

// ---- typed reads and writes --------------------------------------------

void zvConfig::ReadBool(bool& field, const wxString& section, const wxString& key, const wxString& def,
                        const wxString& aux1, const wxString& aux2, bool isVolatile)
{
    SettingTextToBool(field, ReadValue(section, key, def, isVolatile), aux1, aux2);
}

void zvConfig::ReadInt(int32_t& field, const wxString& section, const wxString& key, const wxString& def,
                       const wxString& aux1, const wxString& aux2, bool isVolatile)
{
    SettingTextToInt(field, ReadValue(section, key, def, isVolatile), aux1, aux2);
}

void zvConfig::ReadString(wxString& field, const wxString& section, const wxString& key, const wxString& def,
                          const wxString& aux1, const wxString& aux2, bool isVolatile)
{
    SettingTextToHexString(field, ReadValue(section, key, def, isVolatile), aux1, aux2);
}

void zvConfig::ReadStringList(wxArrayString& field, const wxString& section, const wxString& key,
                              const wxString& def, const wxString& aux1, const wxString& aux2, bool isVolatile)
{
    SettingTextToStringList(field, ReadValue(section, key, def, isVolatile), aux1, aux2);
}

void zvConfig::ReadRect(SettingRect& field, const wxString& section, const wxString& key, const wxString& def,
                        const wxString& aux1, const wxString& aux2, bool isVolatile)
{
    SettingTextToRect(field, ReadValue(section, key, def, isVolatile), aux1, aux2);
}

namespace {
// The one save rule: write only when the text differs from what the file
// holds, or from the default when the file lacks the key.
void WriteIfChanged(zvConfig& config, const wxString& section, const wxString& key, const wxString& def,
                    const wxString& text, bool isVolatile)
{
    if (config.ReadValue(section, key, def, isVolatile) != text)
        config.WriteValue(section, key, text, isVolatile);
}
} // namespace

void zvConfig::WriteBool(bool field, const wxString& section, const wxString& key, const wxString& def,
                         const wxString& aux1, const wxString& aux2, bool isVolatile)
{
    wxString text;
    SettingBoolToText(field, text, aux1, aux2);
    WriteIfChanged(*this, section, key, def, text, isVolatile);
}

void zvConfig::WriteInt(int32_t field, const wxString& section, const wxString& key, const wxString& def,
                        const wxString& aux1, const wxString& aux2, bool isVolatile)
{
    wxString text;
    SettingIntToText(field, text, aux1, aux2);
    WriteIfChanged(*this, section, key, def, text, isVolatile);
}

void zvConfig::WriteString(const wxString& field, const wxString& section, const wxString& key,
                           const wxString& def, const wxString& aux1, const wxString& aux2, bool isVolatile)
{
    wxString text;
    SettingStringToHexText(field, text, aux1, aux2);
    WriteIfChanged(*this, section, key, def, text, isVolatile);
}

void zvConfig::WriteStringList(const wxArrayString& field, const wxString& section, const wxString& key,
                               const wxString& def, const wxString& aux1, const wxString& aux2, bool isVolatile)
{
    wxString text;
    SettingStringListToText(field, text, aux1, aux2);
    WriteIfChanged(*this, section, key, def, text, isVolatile);
}

void zvConfig::WriteRect(const SettingRect& field, const wxString& section, const wxString& key,
                         const wxString& def, const wxString& aux1, const wxString& aux2, bool isVolatile)
{
    wxString text;
    SettingRectToText(field, text, aux1, aux2);
    WriteIfChanged(*this, section, key, def, text, isVolatile);
}

void zvConfig::WriteByte(uint8_t field, const wxString& section, const wxString& key, const wxString& def,
                         bool isVolatile)
{
    wxString text;
    SettingByteToText(field, text);
    WriteIfChanged(*this, section, key, def, text, isVolatile);
}

void zvConfig::WriteEncodingId(uint32_t field, const wxString& section, const wxString& key,
                               const wxString& def, bool isVolatile)
{
    wxString text;
    SettingUIntToText(field, text);
    WriteIfChanged(*this, section, key, def, text, isVolatile);
}

// ---- after the load ----------------------------------------------------

void zvConfig::FixScriptCommandIds(wxArrayString& ids)
{
    // Only the band the old numbering used: an id moved once (say 61500)
    // must not move again at the next start.
    for (wxString& item : ids) {
        const int32_t n = zv_settings::ParseLeadingInt32(item);
        if (n >= 60000 && n <= 60050)
            item.Printf(wxS("%d"), static_cast<int>(n - 28500));
    }
}

void zvConfig::InitWebSearchDefaults()
{
    // Built-in web searches and lists stored by older versions.
    UpgradeStoredLists();
}
