// Syntax questions about a language, asked by language index: kinds, flags,
// comment and string settings, brace/fold/indent lists and the function-list
// group tree. An index that names no language gets a fixed answer.
#include "zvLangSyntax.h"

namespace {
namespace langqueries {

const LanguageDefinition* Language(int32_t language)
{
    const LanguageTable& table = zvLangSyntax::Table();
    if (language < 0 || static_cast<uint32_t>(language) >= table.languageCount ||
        static_cast<size_t>(language) >= table.languages.size())
        return nullptr;
    return &table.languages[static_cast<size_t>(language)];
}

int32_t Kind(int32_t language)
{
    const LanguageTable& table = zvLangSyntax::Table();
    if (language < 0 || static_cast<uint32_t>(language) >= table.languageCount)
        return 0;
    return zvLangSyntax::KindAt(table, static_cast<uint32_t>(language));
}

}  // namespace langqueries
}  // namespace



// ---- kinds -----------------------------------------------------------------------

int32_t zvLangSyntax::GetLanguageKind(int32_t language) { return langqueries::Kind(language); }

bool zvLangSyntax::IsTagLanguage(int32_t language)
{
    const int32_t kind = langqueries::Kind(language);
    return kind == 9 || (kind >= 13 && kind <= 17) || kind == 19 || kind == 21 || kind == 23 || kind == 24;
}

bool zvLangSyntax::IsHTMLLanguage(int32_t language)
{
    const int32_t kind = langqueries::Kind(language);
    return kind >= 13 && kind <= 17;
}

bool zvLangSyntax::IsXMLLanguage(int32_t language) { return langqueries::Kind(language) == 23; }
bool zvLangSyntax::IsPythonLanguage(int32_t language) { return langqueries::Kind(language) == 22; }
bool zvLangSyntax::IsMarkdownLanguage(int32_t language) { return langqueries::Kind(language) == 31; }
bool zvLangSyntax::IsJSONLanguage(int32_t language) { return langqueries::Kind(language) == 32; }
bool zvLangSyntax::IsLatexLanguage(int32_t language) { return langqueries::Kind(language) == 12; }

// ---- flags -----------------------------------------------------------------------

bool zvLangSyntax::IsCaseSensitive(int32_t language)
{
    const LanguageDefinition* def = langqueries::Language(language);
    return def ? def->caseSensitive != 0 : true;
}

bool zvLangSyntax::HasNestedBlockComments(int32_t language)
{
    const LanguageDefinition* def = langqueries::Language(language);
    return def && def->nestBlockComments != 0;
}

bool zvLangSyntax::IsFoldByIndent(int32_t language)
{
    const LanguageDefinition* def = langqueries::Language(language);
    return def && def->foldByIndent != 0;
}

bool zvLangSyntax::IsSpellAsYouType(int32_t language)
{
    const LanguageDefinition* def = langqueries::Language(language);
    return def && def->spellAsYouType != 0;
}

bool zvLangSyntax::AllowsMultiLineStrings(int32_t language)
{
    const LanguageDefinition* def = langqueries::Language(language);
    // Without a language the answer is the setting itself (callers rely on it).
    if (!def)
        return GetDisableMultiLineStrings();
    return def->noMultiLineStrings == 0;
}

bool zvLangSyntax::IsStringCharListed(int32_t selector, int32_t language)
{
    const LanguageDefinition* def = langqueries::Language(language);
    if (!def || selector < 0 || selector > 1)
        return false;
    return def->stringCharIsWord[selector] != 0;
}

int32_t zvLangSyntax::GetStringCharGroup(int32_t selector, int32_t language)
{
    const LanguageDefinition* def = langqueries::Language(language);
    if (!def || selector < 0 || selector > 1)
        return 0;
    return def->stringCharWordGroup[selector];
}
