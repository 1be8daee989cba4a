// The settings store: one object holding every setting as a field, over two
// INI files, "zvx.conf" and its volatile companion "zvx.conf_vol".
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

class wxFileConfig;

// Four 32-bit numbers x, y, width, height: the stored form of a window
// rectangle ("-1|-1|-1|-1" means none stored). Kept free of GUI types so the
// store runs without a display.
struct SettingRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool operator==(const SettingRect& o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
    bool operator!=(const SettingRect& o) const { return !(*this == o); }
};

class zvConfig {
public:
    // ---- the single object -------------------------------------------------
    static zvConfig* Get();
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

    // ---- single values ----------------------------------------------------
    bool WriteValue(const wxString& section, const wxString& key, const wxString& value, bool isVolatile);
    wxString ReadValue(const wxString& section, const wxString& key, const wxString& def, bool isVolatile);
    bool DeleteValue(const wxString& section, const wxString& key, bool isVolatile);
    void GetEntryNames(const wxString& section, wxArrayString& names, bool isVolatile);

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

    // (the rest of the store is added here: opening, reset flag, typed reads
    // and writes, load and save of every setting, the per-file maps)

private:
    zvConfig() = default;
    ~zvConfig();

    static wxString s_configFile;
    static wxString s_volatileFile;
    static wxString s_binDir;
    static wxString s_shareDir;
    static wxString s_commonDir;
    static wxString s_tempDir;
    static wxString s_sessionId;

    std::unique_ptr<wxFileConfig> m_main;
    std::unique_ptr<wxFileConfig> m_volatile;
};
