// Colour groups of a language: colours and font styles resolved from a theme
// when the caller has one, else from the wordfile's own group settings.
#include "zvLangSyntax.h"

#include "common/CharCase.h"

#include "QRLThemes/theme_library.h"

#include <algorithm>

namespace {
namespace langcolours {

// The group when both the language and the group exist.
const LanguageColourGroup* Group(int32_t language, int32_t group)
{
    const LanguageDefinition* def = zvLangSyntax::LanguageAt(language);
    if (!def || group < 0 || group >= def->wordListCount + 5 ||
        static_cast<size_t>(group) >= def->colourGroups.size())
        return nullptr;
    return &def->colourGroups[static_cast<size_t>(group)];
}

bool EqualsIgnoringCase(const wxString& name, const wchar_t* text)
{
    size_t i = 0;
    for (wxString::const_iterator it = name.begin(); it != name.end(); ++it, ++i) {
        if (text[i] == 0 || qrl_util::Latin1ToLowerChar(static_cast<wchar_t>((*it).GetValue())) != qrl_util::Latin1ToLowerChar(text[i]))
            return false;
    }
    return text[i] == 0;
}

}  // namespace langcolours
}  // namespace

int32_t zvLangSyntax::GetGroupCount(int32_t language)
{
    if (language == -1)
        return kColourGroupCount;
    const LanguageDefinition* def = zvLangSyntax::LanguageAt(language);
    if (!def)
        return 0;
    const int32_t count = def->wordListCount + 5;
    return count > kColourGroupCount ? kColourGroupCount : count;
}

wxColour zvLangSyntax::GetGroupForeground(const qrlThemes::SyntaxColourSet* theme, int32_t language, int32_t group)
{
    if (theme)
        return qrlThemes::ToWxColour(theme->Get(language, group).foreground);
    if (const LanguageColourGroup* g = langcolours::Group(language, group))
        return g->foreground;
    return wxColour(0, 0, 0);
}

wxColour zvLangSyntax::GetGroupBackground(const qrlThemes::SyntaxColourSet* theme, int32_t language, int32_t group)
{
    if (theme)
        return qrlThemes::ToWxColour(theme->Get(language, group).background);
    const LanguageColourGroup* g = langcolours::Group(language, group);
    if (!g)
        return wxColour(255, 255, 255);
    if (!g->autoBackground)
        return g->background;
    // An automatic background follows normal text, unless that one is
    // automatic too.
    const LanguageColourGroup* normal = langcolours::Group(language, 0);
    if (normal && !normal->autoBackground)
        return normal->background;
    return wxColour(255, 255, 255);
}

int64_t zvLangSyntax::GetGroupFontStyle(const qrlThemes::SyntaxColourSet* theme, int32_t language, int32_t group)
{
    if (theme) {
        // Theme codes: 1 plain, 2 and 3 as the styles of the same number.
        const int32_t code = theme->Get(language, group).fontStyle;
        return (code == 2 || code == 3) ? code : 0;
    }
    const LanguageColourGroup* g = langcolours::Group(language, group);
    return g ? g->fontStyle : 0;
}

bool zvLangSyntax::IsGroupAutoBackground(int32_t language, int32_t group)
{
    const LanguageColourGroup* g = langcolours::Group(language, group);
    return g ? g->autoBackground != 0 : true;
}

bool zvLangSyntax::HasExcludedGroups(int32_t language)
{
    const LanguageDefinition* def = zvLangSyntax::LanguageAt(language);
    return def && def->hasExcludedGroups != 0;
}

bool zvLangSyntax::IsGroupExcluded(int32_t language, int32_t group)
{
    const LanguageDefinition* def = zvLangSyntax::LanguageAt(language);
    if (!def || !def->hasExcludedGroups)
        return false;
    const LanguageColourGroup* g = langcolours::Group(language, group);
    return g && g->excluded != 0;
}

wxString zvLangSyntax::GetGroupName(int32_t language, int32_t group)
{
    const LanguageColourGroup* g = langcolours::Group(language, group);
    return g ? g->name : wxString();
}

int32_t zvLangSyntax::FindGroupByName(const qrlThemes::SyntaxColourSet* /*theme*/, int32_t language,
                                      const wchar_t* name)
{
    const LanguageDefinition* def = zvLangSyntax::LanguageAt(language);
    if (!def)
        return 0;
    if (!name)
        name = L"";
    const int32_t count = GetGroupCount(language);
    for (int32_t i = 0; i < count && static_cast<size_t>(i) < def->colourGroups.size(); ++i)
        if (langcolours::EqualsIgnoringCase(def->colourGroups[static_cast<size_t>(i)].name, name))
            return i;
    return 0;
}

bool zvLangSyntax::SnapshotColourGroups(std::vector<ColourGroupSnapshot>& groups)
{
    groups.clear();
    const LanguageTable& table = Table();
    const size_t languages = std::min<size_t>(table.languageCount, table.languages.size());
    groups.resize(languages * kColourGroupCount);
    for (size_t i = 0; i < languages; ++i) {
        const LanguageDefinition& def = table.languages[i];
        const size_t used = std::min<size_t>(static_cast<size_t>(std::max(0, def.wordListCount + 5)),
                                             std::min<size_t>(kColourGroupCount, def.colourGroups.size()));
        for (size_t g = 0; g < used; ++g) {
            const LanguageColourGroup& source = def.colourGroups[g];
            ColourGroupSnapshot& entry = groups[i * kColourGroupCount + g];
            entry.name = source.name;
            entry.foreground = source.foreground;
            entry.background = source.background;
            entry.autoBackground = source.autoBackground != 0;
            entry.fontStyle = source.fontStyle;
        }
    }
    return true;
}
