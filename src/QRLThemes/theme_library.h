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

class ThemeLibrary {
public:
    static ThemeLibrary& Get()
    {
        static ThemeLibrary library;
        return library;
    }
    // Names of the loaded languages, UTF-8, in language-table order.
    void SetLanguageNames(std::vector<std::string> names) { m_languageNames = std::move(names); }
    const std::vector<std::string>& GetLanguageNames() const { return m_languageNames; }

private:
    std::vector<std::string> m_languageNames;
};

}  // namespace qrlThemes
