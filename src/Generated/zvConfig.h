// The settings store: one object holding every setting as a field, over two
// INI files, "zvx.conf" and its volatile companion "zvx.conf_vol".
//
// The files are read whole at the opening and written whole (through a
// sibling temporary file and a rename) by the shutdown and SaveToDisk; in
// between every read and write works on the in-memory copies.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "Generated/SettingValues.h"
#include "Generated/zvPathGroups.h"
#include "Generated/zvFileState.h"
#include "Generated/zvSortFileSettings.h"

class wxFileConfig;

class zvConfig {
public:
    // ---- the single object -------------------------------------------------
    // Creates and opens the object on the first call; an opening that throws
    // leaves no object behind and the next call tries again.
    static zvConfig* Get();
    // Saves every setting, writes both files and destroys the object.
    static void DeleteInstance();

    // ---- folders and the instance's temporary folder ------------------------
    static void SetupPaths(const wxString& programArg, const wxString& altConfig);
    wxString SetupSession();
    static wxString GetConfigDir(bool withSeparator);
    static wxString GetTempDir(bool withSeparator);
    static wxString GetBinDir(bool withSeparator);
    static wxString GetShareDir(bool withSeparator);
    static wxString GetCommonConfigDir(bool withSeparator);
    static wxString GetConfigFilePath();
    static wxString GetVolatileFilePath();

    // Tests only: points the store at a main file (the volatile file is the
    // same path with "_vol" appended) without the folder set-up.
    static void SetPathsForTesting(const wxString& mainFile);

    // ---- single values ----------------------------------------------------
    // isVolatile selects the file: false the main file, true the volatile one.
    // All four work on the in-memory copy; an absent file gives the default,
    // false, or no names.
    // A key that has a row of the settings table lives in that row's file,
    // whichever file the caller names, and a write also brings the row's
    // member up to date, so the save at exit keeps what was written. Section
    // and key are not case-sensitive, as in the files.
    bool WriteValue(const wxString& section, const wxString& key, const wxString& value, bool isVolatile);
    wxString ReadValue(const wxString& section, const wxString& key, const wxString& def, bool isVolatile);
    bool DeleteValue(const wxString& section, const wxString& key, bool isVolatile);
    // Appends the names of the entries directly inside the group.
    void GetEntryNames(const wxString& section, wxArrayString& names, bool isVolatile);
    void GetGroupEntries(const wxString& group, wxArrayString& names, bool isVolatile)
    {
        GetEntryNames(group, names, isVolatile);
    }

    // ---- typed reads and writes ---------------------------------------------
    // Reads convert ReadValue's text (the default when the key is absent).
    // Writes store the field's text only when it differs from what the file
    // holds, or from the default when the file lacks the key.
    void ReadBool(bool& field, const wxString& section, const wxString& key, const wxString& def,
                  const wxString& aux1, const wxString& aux2, bool isVolatile);
    void ReadInt(int32_t& field, const wxString& section, const wxString& key, const wxString& def,
                 const wxString& aux1, const wxString& aux2, bool isVolatile);
    void ReadString(wxString& field, const wxString& section, const wxString& key, const wxString& def,
                    const wxString& aux1, const wxString& aux2, bool isVolatile);
    void ReadStringList(wxArrayString& field, const wxString& section, const wxString& key,
                        const wxString& def, const wxString& aux1, const wxString& aux2, bool isVolatile);
    void ReadRect(SettingRect& field, const wxString& section, const wxString& key, const wxString& def,
                  const wxString& aux1, const wxString& aux2, bool isVolatile);

    void WriteBool(bool field, const wxString& section, const wxString& key, const wxString& def,
                   const wxString& aux1, const wxString& aux2, bool isVolatile);
    void WriteInt(int32_t field, const wxString& section, const wxString& key, const wxString& def,
                  const wxString& aux1, const wxString& aux2, bool isVolatile);
    void WriteString(const wxString& field, const wxString& section, const wxString& key,
                     const wxString& def, const wxString& aux1, const wxString& aux2, bool isVolatile);
    void WriteStringList(const wxArrayString& field, const wxString& section, const wxString& key,
                         const wxString& def, const wxString& aux1, const wxString& aux2, bool isVolatile);
    void WriteRect(const SettingRect& field, const wxString& section, const wxString& key,
                   const wxString& def, const wxString& aux1, const wxString& aux2, bool isVolatile);

    // ---- every setting ------------------------------------------------------
    // Fills every field from the in-memory files; never writes.
    void LoadAll();
    // Stores every field into the in-memory files; never touches the disk.
    void SaveAll();
    // SaveAll, then writes both files; false (and logged) when a file could
    // not be written, in which case that file on disk is left as it was.
    bool SaveToDisk();

    // Moves old script command ids (60000..60050) of "Scripting"/"UID" down
    // by 28500; ids outside that band are left alone.
    void FixScriptCommandIds();
    static void FixScriptCommandIds(wxArrayString& ids);
    // Brings lists from older settings files up to date.
    void InitWebSearchDefaults();

    // Value rules of each group of rows, run after the rows are read
    // (clamping, migrations, parallel lists) and before they are written.
    void ApplyLoadRulesWindowFind();
    void ApplyLoadRulesDisplay();
    void ApplyLoadRulesListsRemote();
    void ApplyLoadRulesToolsGit();
    void PrepareSaveWindowFind();
    void PrepareSaveDisplay();
    void PrepareSaveListsRemote();
    void PrepareSaveToolsGit();

    // Set when the opening reset a settings file of another version.
    bool m_configReset = false;


    // ---- one member per row of the settings table --------------------------
#define ZV_SETTING(kind, member, section, key, def, aux1, aux2, file) ZV_SETTING_TYPE_##kind member{};
#define ZV_SETTING_TYPE_Bool bool
#define ZV_SETTING_TYPE_Int int32_t
#define ZV_SETTING_TYPE_String wxString
#define ZV_SETTING_TYPE_List wxArrayString
#define ZV_SETTING_TYPE_Rect SettingRect
#define ZV_SETTING_TYPE_Byte uint8_t
#define ZV_SETTING_TYPE_EncodingId uint32_t
#include "zvConfigRows.def"
#undef ZV_SETTING

    // ---- groups of the volatile file, keyed by a file's path ----------------
    std::map<wxString, BookmarkList> m_bookmarks;        // "Bookmarks"
    std::map<wxString, FileState> m_fileStates;          // "File State"
    std::map<wxString, HiddenRangeList> m_codeFolding;   // "Code Folding" (carried only)
    std::map<wxString, HiddenRangeList> m_codeFoldingNew;// "Code Folding New"
    std::map<wxString, BookmarkList> m_bookmarksAlt;     // "Bookmarks Alt"
    std::map<wxString, FileState> m_fileStatesAlt;       // "File State Alt"
    // "JsonIdKeys" of the volatile file: document path to the JSON viewer's key.
    std::map<wxString, wxString> m_jsonIdKeys;
    // "File Filters" of the main file, in index order.
    std::vector<FileDialogFilter> m_fileFilters;

    // ---- group ListsRemote --------------------------------------------------
    // "Settings" / "Sort File Settings" of the volatile file: the options the
    // advanced sort dialog offers again. Read after the rows, written before
    // them, and rewritten only when it differs from what the file holds.
    SortFileSettings m_sortFileSettings;
    // ---- end of group ListsRemote -------------------------------------------

private:
    zvConfig() = default;
    ~zvConfig();
    zvConfig(const zvConfig&) = delete;
    zvConfig& operator=(const zvConfig&) = delete;

    void Open();
    void ResetConfigFile(bool isVolatile);
    std::unique_ptr<wxFileConfig> OpenFile(const wxString& path, bool isVolatile);
    bool WriteFileToDisk(bool isVolatile);
    wxFileConfig* FileFor(bool isVolatile) const;
    // The row of a section and key: its place in the table and its file;
    // false for a key without a row.
    static bool FindRow(const wxString& section, const wxString& key, size_t& index, bool& isVolatile);
    // Reads one row's member from its file again.
    void LoadRow(size_t index);
    // Reads a record kept in one key outside the rows (the sort options)
    // again when that key was written by section and key.
    void LoadRecordWritten(const wxString& section, const wxString& key);
    // Set while LoadAll or SaveAll walk the rows themselves.
    bool m_walkingRows = false;
    // The byte and code-page rows have no public typed helpers.
    void WriteByte(uint8_t field, const wxString& section, const wxString& key, const wxString& def,
                   bool isVolatile);
    void WriteEncodingId(uint32_t field, const wxString& section, const wxString& key,
                         const wxString& def, bool isVolatile);

    void LoadGroups();
    void SaveGroups();
    void LoadFileFilters();
    void SaveFileFilters();

    static zvConfig* s_instance;

    static wxString s_configFile;
    static wxString s_volatileFile;
    static wxString s_binDir;
    static wxString s_shareDir;
    static wxString s_commonDir;
    static wxString s_tempDir;
    static wxString s_sessionId;

    std::unique_ptr<wxFileConfig> m_main;
    std::unique_ptr<wxFileConfig> m_volatile;
    // The per-file groups' entries of the volatile file, kept apart from the
    // toolkit's copy of it; off when the toolkit reads its own default file.
    zvPathGroups m_pathGroups;
    bool m_pathGroupsOn = false;
    bool IsPathEntry(const wxString& section, const wxString& key, bool isVolatile) const
    {
        return isVolatile && m_pathGroupsOn && zvPathGroups::IsGroup(section) && zvPathGroups::IsEntryName(key);
    }
    // Set when the opening finished; only an opened store is saved on exit.
    bool m_opened = false;
    // A file of another version that could not be copied aside is never
    // overwritten: [0] main, [1] volatile.
    bool m_keepOnDisk[2] = {false, false};

    // ---- per-file-type settings, web search, upgrades of stored lists ------
public:
    // The "File Types" list of section "Settings": one stored FileTypeSettings
    // line per file type; the built-in "Default" line when none is stored.
    wxArrayString GetFileTypeLines();
    void SetFileTypeLines(const wxArrayString& lines);
    // The "Web Search" list (key "887"): query templates, "$K" standing for
    // the search text; the built-in twelve when none is stored.
    wxArrayString GetWebSearchList();
    // After every setting is loaded: completes a web-search list of an older
    // version and repairs "ftp:/" and "sftp:/" favourite files. Changes stay
    // in memory until the next save.
    void UpgradeStoredLists();
    // ---- end of per-file-type settings, web search, upgrades ---------------
};
