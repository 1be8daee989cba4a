// Syntax questions about a language, asked by language index: kinds, flags,
// comment and string settings, brace/fold/indent lists and the function-list
// group tree. An index that names no language gets a fixed answer.
#include "zvLangSyntax.h"

#include "common/CharCase.h"

#include <cwchar>

namespace {
namespace langqueries {

int32_t Kind(int32_t language)
{
    const LanguageTable& table = zvLangSyntax::Table();
    if (language < 0 || static_cast<uint32_t>(language) >= table.languageCount)
        return 0;
    return zvLangSyntax::KindAt(table, static_cast<uint32_t>(language));
}

// Longest item handed out; buffers hold one more for the terminating zero.
constexpr int kItemChars = 127;

// One step through a list of double-quoted items. Returns false at the end of
// the list (an opening quote without its closing one ends it too); else item
// points at the item's text and length holds its length, and text moves past
// the closing quote.
bool NextQuoted(const wchar_t*& text, const wchar_t*& item, size_t& length)
{
    if (!text)
        return false;
    const wchar_t* open = text;
    while (*open && *open != L'"')
        ++open;
    if (!*open) {
        text = open;
        return false;
    }
    const wchar_t* close = open + 1;
    while (*close && *close != L'"')
        ++close;
    if (!*close) {
        text = close;
        return false;
    }
    item = open + 1;
    length = static_cast<size_t>(close - item);
    text = close + 1;
    return true;
}

void CopyItem(wchar_t* output, const wchar_t* item, size_t length)
{
    if (length > static_cast<size_t>(kItemChars))
        length = kItemChars;
    for (size_t i = 0; i < length; ++i)
        output[i] = item[i];
    output[length] = 0;
}

bool IsEmptyList(const LangCharVector& list) { return list.empty() || list[0] == 0; }

// Built-in lists by kind, in the wordfile's own quoted form.
const wchar_t* const kBracesOpenCurly = L"\"{\" \"(\" \"[\"";
const wchar_t* const kBracesCloseCurly = L"\"}\" \")\" \"]\"";

const wchar_t* BuiltInBraces(int32_t kind, bool open)
{
    switch (kind) {
    case 0: case 1: case 4: case 5: case 10: case 11: case 12: case 18: case 21: case 22:
        return open ? kBracesOpenCurly : kBracesCloseCurly;
    case 2: case 3: case 7: case 25:
        return open ? L"\"(\" \"[\"" : L"\")\" \"]\"";
    case 8:
        return open ? L"\"(\" \"[\" \"<\"" : L"\")\" \"]\" \">\"";
    case 9: case 13: case 14: case 15: case 16: case 17: case 19: case 23: case 24:
        return open ? L"\"{\" \"(\" \"[\" \"<\"" : L"\"}\" \")\" \"]\" \">\"";
    default:
        return nullptr;
    }
}

const wchar_t* const kBasicOpen = L"\"If\" \"For\" \"Select Case\" \"Else\" \"ElseIf\" \"Do While\"";
const wchar_t* const kBasicClose = L"\"End If\" \"Next\" \"Else\" \"ElseIf\" \"End Select\" \"Loop\"";

const wchar_t* BuiltInFolds(int32_t kind, bool open)
{
    switch (kind) {
    case 1: case 5: case 18: case 19: case 21:
        return open ? L"\"{\"" : L"\"}\"";
    case 7: case 8: case 9:
        return open ? kBasicOpen : kBasicClose;
    case 10:
        return open ? L"\"{\" \"#region\"" : L"\"}\" \"#endregion\"";
    case 13: case 14: case 15: case 16: case 17: case 24:
        return open ? L"\"<\"" : L"\"</\"";
    case 23:
        return open ? L"\"<\"" : L"\"</\" \"/>\"";
    default:
        return nullptr;
    }
}

const wchar_t* BuiltInIndents(int32_t kind, bool open)
{
    switch (kind) {
    case 1: case 5: case 10: case 18: case 21:
        return open ? L"\"{\"" : L"\"}\"";
    case 7: case 8: case 9:
        return open ? kBasicOpen : kBasicClose;
    case 19:
        return open ? L"\"{\" \"else\"" : L"\"}\" \"else\"";
    default:
        return nullptr;
    }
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
    const LanguageDefinition* def = zvLangSyntax::LanguageAt(language);
    return def ? def->caseSensitive != 0 : true;
}

bool zvLangSyntax::HasNestedBlockComments(int32_t language)
{
    const LanguageDefinition* def = zvLangSyntax::LanguageAt(language);
    return def && def->nestBlockComments != 0;
}

bool zvLangSyntax::IsFoldByIndent(int32_t language)
{
    const LanguageDefinition* def = zvLangSyntax::LanguageAt(language);
    return def && def->foldByIndent != 0;
}

bool zvLangSyntax::IsSpellAsYouType(int32_t language)
{
    const LanguageDefinition* def = zvLangSyntax::LanguageAt(language);
    return def && def->spellAsYouType != 0;
}

bool zvLangSyntax::AllowsMultiLineStrings(int32_t language)
{
    const LanguageDefinition* def = zvLangSyntax::LanguageAt(language);
    // Without a language the answer is the setting itself (callers rely on it).
    if (!def)
        return GetDisableMultiLineStrings();
    return def->noMultiLineStrings == 0;
}

bool zvLangSyntax::IsStringCharListed(int32_t selector, int32_t language)
{
    const LanguageDefinition* def = zvLangSyntax::LanguageAt(language);
    if (!def || selector < 0 || selector > 1)
        return false;
    return def->stringCharIsWord[selector] != 0;
}

int32_t zvLangSyntax::GetStringCharGroup(int32_t selector, int32_t language)
{
    const LanguageDefinition* def = zvLangSyntax::LanguageAt(language);
    if (!def || selector < 0 || selector > 1)
        return 0;
    return def->stringCharWordGroup[selector];
}

// ---- texts -----------------------------------------------------------------------

namespace {
namespace langqueries {

const wchar_t* NonEmpty(const wchar_t* text) { return text && *text ? text : nullptr; }

}  // namespace langqueries
}  // namespace

const wchar_t* zvLangSyntax::GetDelimiters(int32_t language)
{
    const LanguageDefinition* def = zvLangSyntax::LanguageAt(language);
    return def ? langqueries::NonEmpty(def->delimiters.data()) : nullptr;
}

const wchar_t* zvLangSyntax::GetLineComment(int32_t language)
{
    const LanguageDefinition* def = zvLangSyntax::LanguageAt(language);
    return def ? langqueries::NonEmpty(def->lineComment) : nullptr;
}

const wchar_t* zvLangSyntax::GetOpenCommentFoldStrings(int32_t language)
{
    const LanguageDefinition* def = zvLangSyntax::LanguageAt(language);
    return def ? langqueries::NonEmpty(def->openCommentFoldStrings.data()) : nullptr;
}

const wchar_t* zvLangSyntax::GetCloseCommentFoldStrings(int32_t language)
{
    const LanguageDefinition* def = zvLangSyntax::LanguageAt(language);
    return def ? langqueries::NonEmpty(def->closeCommentFoldStrings.data()) : nullptr;
}

const wchar_t* zvLangSyntax::GetMarkerOpenChars(int32_t language)
{
    const LanguageDefinition* def = zvLangSyntax::LanguageAt(language);
    return def ? langqueries::NonEmpty(def->markerOpen) : nullptr;
}

const wchar_t* zvLangSyntax::GetMarkerCloseChars(int32_t language)
{
    const LanguageDefinition* def = zvLangSyntax::LanguageAt(language);
    return def ? langqueries::NonEmpty(def->markerClose) : nullptr;
}

const wchar_t* zvLangSyntax::GetFunctionString(int32_t number, int32_t language)
{
    const LanguageDefinition* def = zvLangSyntax::LanguageAt(language);
    if (!def || number < 0 || number > 5)
        return nullptr;
    return langqueries::NonEmpty(def->functionStrings[number].data());
}

const wchar_t* zvLangSyntax::GetCommentStartChars(int32_t language)
{
    const LanguageDefinition* def = zvLangSyntax::LanguageAt(language);
    return def ? def->commentStartChars : nullptr;
}

int64_t zvLangSyntax::GetCommentStartCharCount(int32_t language)
{
    const LanguageDefinition* def = zvLangSyntax::LanguageAt(language);
    return def ? def->commentStartCharCount : 0;
}

void zvLangSyntax::GetBlockComments(int32_t language, const wchar_t** on, int32_t* onLength, const wchar_t** off,
                                    int32_t* offLength, const wchar_t** onAlt, int32_t* onAltLength,
                                    const wchar_t** offAlt, int32_t* offAltLength)
{
    if (on)
        *on = nullptr;
    if (onLength)
        *onLength = 0;
    if (off)
        *off = nullptr;
    if (offLength)
        *offLength = 0;
    if (onAlt)
        *onAlt = nullptr;
    if (onAltLength)
        *onAltLength = 0;
    if (offAlt)
        *offAlt = nullptr;
    if (offAltLength)
        *offAltLength = 0;
    const LanguageDefinition* def = zvLangSyntax::LanguageAt(language);
    if (!def)
        return;
    if (on)
        *on = def->blockCommentOn;
    if (onLength)
        *onLength = def->blockCommentOnLength;
    if (off)
        *off = def->blockCommentOff;
    if (offLength)
        *offLength = def->blockCommentOffLength;
    if (onAlt)
        *onAlt = def->blockCommentOnAlt;
    if (onAltLength)
        *onAltLength = def->blockCommentOnAltLength;
    if (offAlt)
        *offAlt = def->blockCommentOffAlt;
    if (offAltLength)
        *offAltLength = def->blockCommentOffAltLength;
}

void zvLangSyntax::GetSyntaxInfo(int32_t language, SyntaxInfo& info)
{
    const LanguageDefinition* def = zvLangSyntax::LanguageAt(language);
    if (!def)
        return;
    const int32_t kind = langqueries::Kind(language);
    info.scanState[0] = 0;
    info.scanState[1] = 0;
    info.escapeChar = def->escapeChar;
    info.stringLiteralPrefix = def->stringLiteralPrefix;
    info.lineContinuationChar = (kind == 7 || kind == 8) ? L'_' : 0;
    info.lineComment = def->lineComment;
    info.lineCommentAlt = def->lineCommentAlt;
    info.blockCommentOn = def->blockCommentOn;
    info.blockCommentOff = def->blockCommentOff;
    info.blockCommentOnAlt = def->blockCommentOnAlt;
    info.blockCommentOffAlt = def->blockCommentOffAlt;
    info.blockCommentOnLength = def->blockCommentOnLength;
    info.blockCommentOffLength = def->blockCommentOffLength;
    info.blockCommentOnAltLength = def->blockCommentOnAltLength;
    info.blockCommentOffAltLength = def->blockCommentOffAltLength;
    info.lineCommentPrecedingChars = def->lineCommentPrecedingChars;
    info.lineCommentPrecedingCharsAlt = def->lineCommentPrecedingCharsAlt;
    info.lineCommentColumns = def->lineCommentColumns;
    info.lineCommentColumnsAlt = def->lineCommentColumnsAlt;
    info.strings = def->stringChars;
}

// ---- brace, fold and indent lists ---------------------------------------------

bool zvLangSyntax::GetBracePair(int32_t language, int32_t pair, wchar_t* open, wchar_t* close)
{
    if (open)
        open[0] = 0;
    if (close)
        close[0] = 0;
    if (!open || !close || pair < 0)
        return false;

    const wchar_t* openList = langqueries::kBracesOpenCurly;
    const wchar_t* closeList = langqueries::kBracesCloseCurly;
    bool lower = false;
    if (const LanguageDefinition* def = zvLangSyntax::LanguageAt(language)) {
        lower = def->caseSensitive == 0;
        if (langqueries::IsEmptyList(def->openBraceStrings) || langqueries::IsEmptyList(def->closeBraceStrings)) {
            const int32_t kind = langqueries::Kind(language);
            openList = langqueries::BuiltInBraces(kind, true);
            closeList = langqueries::BuiltInBraces(kind, false);
        } else {
            openList = def->openBraceStrings.data();
            closeList = def->closeBraceStrings.data();
        }
    }
    if (!openList || !closeList)
        return false;

    int32_t counted = 0;
    const wchar_t* item = nullptr;
    size_t length = 0;
    while (langqueries::NextQuoted(openList, item, length)) {
        if (length == 0)
            continue;  // empty open items are not counted and take no close item
        const wchar_t* closeItem = nullptr;
        size_t closeLength = 0;
        if (!langqueries::NextQuoted(closeList, closeItem, closeLength))
            return false;
        if (counted++ < pair)
            continue;
        langqueries::CopyItem(open, item, length);
        langqueries::CopyItem(close, closeItem, closeLength);
        if (lower) {
            qrl_util::Latin1ToLowerWide(open, static_cast<int64_t>(wcslen(open)));
            qrl_util::Latin1ToLowerWide(close, static_cast<int64_t>(wcslen(close)));
        }
        return true;
    }
    return false;
}

bool zvLangSyntax::GetStringListItem(int32_t language, int32_t item, wchar_t* output, bool open, StringListKind kind)
{
    if (!output)
        return false;
    output[0] = 0;
    const LanguageDefinition* def = zvLangSyntax::LanguageAt(language);
    if (!def || item < 0)
        return false;

    const int32_t languageKind = langqueries::Kind(language);
    const wchar_t* list = nullptr;
    bool lower = def->caseSensitive == 0;
    switch (kind) {
    case StringListFold:
        if (!langqueries::IsEmptyList(def->openFoldStrings) && !langqueries::IsEmptyList(def->closeFoldStrings))
            list = open ? def->openFoldStrings.data() : def->closeFoldStrings.data();
        else
            list = langqueries::BuiltInFolds(languageKind, open);
        break;
    case StringListCommentFold:
        if (!langqueries::IsEmptyList(def->openCommentFoldStrings) &&
            !langqueries::IsEmptyList(def->closeCommentFoldStrings))
            list = open ? def->openCommentFoldStrings.data() : def->closeCommentFoldStrings.data();
        break;
    case StringListIgnoreFold:
        list = def->ignoreFoldStrings.data();
        break;
    case StringListIndent:
        if (!langqueries::IsEmptyList(def->indentStrings) || !langqueries::IsEmptyList(def->unindentStrings))
            list = open ? def->indentStrings.data() : def->unindentStrings.data();
        else
            list = langqueries::BuiltInIndents(languageKind, open);
        // Indent matching ignores case whatever the language says.
        lower = true;
        break;
    default:
        return false;
    }
    if (!list || !*list)
        return false;

    int32_t counted = 0;
    const wchar_t* text = nullptr;
    size_t length = 0;
    while (langqueries::NextQuoted(list, text, length)) {
        if (length == 0)
            continue;
        if (counted++ < item)
            continue;
        langqueries::CopyItem(output, text, length);
        if (lower)
            qrl_util::Latin1ToLowerWide(output, static_cast<int64_t>(wcslen(output)));
        return true;
    }
    return false;
}

// ---- function-list groups -----------------------------------------------------

bool zvLangSyntax::GetFindTemplateGroups(int32_t language, std::vector<FindTemplateGroup>& groups)
{
    const LanguageDefinition* def = zvLangSyntax::LanguageAt(language);
    if (!def)
        return false;
    groups = def->findGroups;
    return true;
}

FindTemplateGroup& zvLangSyntax::FindOrAddFindTemplateGroup(const std::vector<wxString>& path,
                                                            std::vector<FindTemplateGroup>& groups)
{
    std::vector<FindTemplateGroup>* level = &groups;
    for (size_t depth = 0; depth < path.size(); ++depth) {
        FindTemplateGroup* found = nullptr;
        for (FindTemplateGroup& group : *level) {
            if (group.name == path[depth]) {
                found = &group;
                break;
            }
        }
        if (!found)
            break;
        if (depth + 1 == path.size())
            return *found;
        if (found->children.empty()) {
            found->children.emplace_back();
            return found->children.back();
        }
        level = &found->children;
    }
    // Only one group is added, however much of the path is left: the
    // caller names it.
    level->emplace_back();
    return level->back();
}
