// Themes: only the least that the language table asks of them exists yet;
// the theme library itself comes with its own work.
#pragma once

#include <wx/colour.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qrlThemes {

// A colour as a theme stores it: red, green, blue.
struct ThemeColour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

inline wxColour ToWxColour(const ThemeColour& c)
{
    return wxColour(c.red, c.green, c.blue, wxALPHA_OPAQUE);
}

// A theme's colours per language and colour group, with the theme's own
// defaults where it has no entry.
class SyntaxColourSet {
public:
    struct Entry {
        ThemeColour foreground;
        ThemeColour background{255, 255, 255};
        int32_t fontStyle = 0;  // 1, 2 or 3; 0 none
    };

    void Set(int32_t language, int32_t group, const Entry& entry) { m_entries[{language, group}] = entry; }
    void SetDefault(const Entry& entry) { m_default = entry; }

    // The entry of a language's group, else the theme's default.
    const Entry& Get(int32_t language, int32_t group) const
    {
        const auto it = m_entries.find({language, group});
        return it == m_entries.end() ? m_default : it->second;
    }

private:
    std::map<std::pair<int32_t, int32_t>, Entry> m_entries;
    Entry m_default;
};

// One theme of the library. Least form: its name; the colours come with the
// theme library's own work.
struct Theme {
    std::string name;
};

class ThemeLibrary {
public:
    static ThemeLibrary& Get()
    {
        static ThemeLibrary library;
        return library;
    }
    // Start-up and exit: the library lives for the whole process; Destroy
    // drops its themes.
    static void Create() { Get(); }
    static void Destroy()
    {
        Get().m_themes.clear();
        Get().m_current = 0;
    }

    // Least form of the built-in set: the default theme alone, made current.
    void AddBuiltInThemes(const std::string& defaultName)
    {
        for (size_t i = 0; i < m_themes.size(); ++i)
            if (m_themes[i].name == defaultName) {
                m_current = i;
                return;
            }
        m_themes.push_back(Theme{defaultName});
        m_current = m_themes.size() - 1;
    }
    // Theme files of a folder: none are read yet.
    void LoadThemeOverrides(const std::string& /*folder*/) {}
    void LoadCustomThemes(const std::string& /*folder*/) {}

    size_t GetThemeCount() const { return m_themes.size(); }
    const Theme& GetTheme(size_t index) const { return m_themes[index]; }
    // Makes theme `index` current; false (nothing changes) for no such theme.
    bool SetCurrent(size_t index)
    {
        if (index >= m_themes.size())
            return false;
        m_current = index;
        return true;
    }
    // Null while the library holds no theme.
    const Theme* GetCurrentTheme() const { return m_themes.empty() ? nullptr : &m_themes[m_current]; }
    // Names of the loaded languages, UTF-8, in language-table order.
    void SetLanguageNames(std::vector<std::string> names) { m_languageNames = std::move(names); }
    const std::vector<std::string>& GetLanguageNames() const { return m_languageNames; }

private:
    std::vector<std::string> m_languageNames;
    std::vector<Theme> m_themes;
    size_t m_current = 0;
};

}  // namespace qrlThemes
