// The wordfile parser: reads one ".zvw" file (ISO-8859-1, line based) and
// appends one language record per "/L" line to the language table, with its
// kind, comment and string rules, colour groups, word lists and the tree of
// function-list groups.
//
// A wordfile is outside input: every fixed array of the record is filled
// with an explicit bound, numbers saturate, and reads never go past a line's
// terminating 0.
#include "zvLangSyntax.h"

#include "common/CharCase.h"

#include "common/Log.h"

#include <wx/file.h>
#include <wx/intl.h>
#include <wx/tokenzr.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <limits>
#include <new>
#include <set>
#include <vector>

namespace {
namespace langparser {

// ---- small character services ---------------------------------------------------

using qrl_util::AsciiLatin1ToLower;
using qrl_util::Latin1ToLowerWide;

// White space of the format: fixed, so that the locale cannot change what a
// Latin-1 byte such as 0xA0 means.
bool IsWhite(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\v' || c == L'\f';
}

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Leading decimal digits as an unsigned number that stops growing at the
// largest value instead of wrapping.
uint64_t ReadUnsigned(const wchar_t* text, const wchar_t** end = nullptr)
{
    uint64_t value = 0;
    const uint64_t limit = std::numeric_limits<uint64_t>::max();
    while (IsDigit(*text)) {
        const uint64_t digit = static_cast<uint64_t>(*text - L'0');
        value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
        ++text;
    }
    if (end)
        *end = text;
    return value;
}

int32_t ClampToInt32(uint64_t value)
{
    return value > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
               ? std::numeric_limits<int32_t>::max()
               : static_cast<int32_t>(value);
}

// The value of a keyword found in a line, or null.
const wchar_t* After(const wchar_t* line, const wchar_t* keyword)
{
    const wchar_t* found = std::wcsstr(line, keyword);
    return found ? found + std::wcslen(keyword) : nullptr;
}

void AssignVector(LangCharVector& vector, const wchar_t* begin, size_t length)
{
    vector.assign(begin, begin + length);
    vector.push_back(0);
}

// ---- kinds --------------------------------------------------------------------------

struct KindMarker {
    const wchar_t* marker;
    int32_t kind;
};

// In the order in which they are tried: the first found in the "/L" line wins.
constexpr KindMarker kKindMarkers[] = {
    {L"C_LANG", 1},         {L"COBOL_LANG", 2},      {L"FORTRAN_LANG", 3}, {L"PASCAL_LANG", 4},
    {L"PERL_LANG", 5},      {L"PLB_LANG", 6},        {L"VB_LANG", 7},      {L"VBSCRIPT_LANG", 8},
    {L"ASP_LANG", 9},       {L"CSHARP_LANG", 10},    {L"CSS_LANG", 11},    {L"LATEX_LANG", 12},
    {L"HTML_LANG", 13},     {L"HTML1_LANG", 14},     {L"HTML2_LANG", 15},  {L"HTML3_LANG", 16},
    {L"HTML4_LANG", 17},    {L"JAVA_LANG", 18},      {L"JSCRIPT_LANG", 19}, {L"ECMA_LANG", 20},
    {L"PHP_LANG", 21},      {L"PYTHON_LANG", 22},    {L"XML_LANG", 23},    {L"XSL_LANG", 24},
    {L"MATLAB_LANG", 25},   {L"MASM_LANG", 26},      {L"AASM_LANG", 27},   {L"NASM_LANG", 28},
    {L"PUREBASIC_LANG", 29}, {L"SQL_LANG", 30},      {L"MARKDOWN_LANG", 31}, {L"JSON_LANG", 32},
    {L"USER_LANG", 33},
};

// Per kind: strings end at the line end (1) or may run over it (0).
constexpr int32_t kKindNoMultiLineStrings[kLanguageKindCount] = {
    0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 0, 1, 1, 1, 1,
    1, 0, 0, 1, 1, 0, 1, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0,
};

constexpr int32_t kHtmlKind = 13;
constexpr int32_t kXmlKind = 23;
constexpr int32_t kMarkdownKind = 31;

// ---- names --------------------------------------------------------------------------

constexpr size_t kNameLength = 25;

// Appends the text after an opening quote at p, up to the next quote or the
// line end, keeping the whole name at most 25 characters.
void AppendQuotedName(wxString& name, const wchar_t* p)
{
    if (*p != L'"')
        return;
    ++p;
    const wchar_t* end = p;
    while (*end && *end != L'"')
        ++end;
    const size_t room = name.length() < kNameLength ? kNameLength - name.length() : 0;
    name.append(p, std::min(static_cast<size_t>(end - p), room));
}

// ---- the open function-list groups ----------------------------------------------

// One stack for the process: the parser runs on one thread at a time and
// clears it at each file start and at each language line.
std::vector<wxString>& GroupStack()
{
    static std::vector<wxString> stack;
    return stack;
}

// Text between the first double quote at or after the keyword's length from
// the line's start (trimmed) and the last double quote; empty without both.
wxString TemplateValue(const wchar_t* line, const wchar_t* keyword)
{
    const size_t lineLength = std::wcslen(line);
    const size_t skip = std::wcslen(keyword);
    if (lineLength <= skip)
        return wxString();
    const wchar_t* begin = line + skip;
    const wchar_t* end = line + lineLength;
    while (begin < end && IsWhite(*begin))
        ++begin;
    while (end > begin && IsWhite(end[-1]))
        --end;
    const wchar_t* open = std::find(begin, end, L'"');
    if (open == end)
        return wxString();
    ++open;
    const wchar_t* close = end;
    while (close > open && close[-1] != L'"')
        --close;
    if (close == open)
        return wxString();  // only one quote
    return wxString(open, static_cast<size_t>(close - 1 - open));
}

// ---- one parse ----------------------------------------------------------------------

struct ParseState {
    wxString path;
    LanguageTable* table = nullptr;
    LanguageDefinition* language = nullptr;  // the table entry of the last "/L" line
    int32_t languageIndex = -1;
    bool isTag = false;
    bool isLatex = false;
    int32_t colourGroup = -1;
    int32_t wordList = 0;
    int32_t htmlCount = 0;
    bool disableMultiLineStrings = false;
};

void ApplyColourSettings(LanguageColourGroup& group, int32_t groupIndex, const wchar_t* text)
{
    const auto colourOf = [](uint64_t v) {
        return wxColour(static_cast<unsigned char>(v % 256), static_cast<unsigned char>((v / 256) % 256),
                        static_cast<unsigned char>((v / 65536) % 256), wxALPHA_OPAQUE);
    };
    if (const wchar_t* p = After(text, L"Colors = "))
        group.foreground = colourOf(ReadUnsigned(p));
    if (const wchar_t* p = After(text, L"Colors Back = "))
        group.background = colourOf(ReadUnsigned(p));
    if (const wchar_t* p = After(text, L"Colors Auto Back = "))
        group.autoBackground = ReadUnsigned(p) != 0 ? 1 : 0;
    if (groupIndex != 0) {
        if (const wchar_t* p = After(text, L"Font Style = ")) {
            const uint64_t v = ReadUnsigned(p);
            group.fontStyle = v > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                                  ? std::numeric_limits<int64_t>::max()
                                  : static_cast<int64_t>(v);
        }
    }
}

// Copies the value of a comment directive: the first character always (unless
// the line ends), then more up to white space, at most maxLength in all.
int32_t CopyCommentString(wchar_t* target, size_t capacity, const wchar_t* p)
{
    const size_t maxLength = capacity - 1;
    std::fill(target, target + capacity, 0);
    size_t n = 0;
    if (*p) {
        target[n++] = *p;
        while (n < maxLength && p[n] && !IsWhite(p[n])) {
            target[n] = p[n];
            ++n;
        }
    }
    return static_cast<int32_t>(n);
}

// The text between the first quote at or after p and the last quote of the
// line after it; false when there is no such pair.
bool QuotedValue(const wchar_t* p, const wchar_t*& begin, size_t& length)
{
    const wchar_t* open = std::wcschr(p, L'"');
    if (!open)
        return false;
    const wchar_t* close = std::wcsrchr(open + 1, L'"');
    if (!close)
        return false;
    begin = open + 1;
    length = static_cast<size_t>(close - begin);
    return true;
}

void ApplyPattern(LangCharVector& vector, const wchar_t* p)
{
    const wchar_t* begin = nullptr;
    size_t length = 0;
    if (QuotedValue(p, begin, length) && length >= 1 && length <= 299)
        AssignVector(vector, begin, length);
}

// Every directive keyword found anywhere in the line, in the format's order.
void ApplyDirectives(ParseState& state, const wchar_t* line)
{
    LanguageDefinition& lang = *state.language;

    if (const wchar_t* p = After(line, L"String Chars =")) {
        // The blank after "=" is skipped unseen; the line may end right here.
        const wchar_t first = *p ? p[1] : 0;
        if (first == 0 || IsWhite(first)) {
            lang.stringChars[0] = 0;
        } else {
            lang.stringChars[0] = L'1';
            lang.stringChars[1] = first;
            const wchar_t second = p[2];
            lang.stringChars[2] = (second == 0 || IsWhite(second)) ? 0 : second;
        }
    }
    if (const wchar_t* p = After(line, L"Escape Char = "))
        lang.escapeChar = *p;
    if (const wchar_t* p = After(line, L"String Literal Prefix = "))
        lang.stringLiteralPrefix = *p;
    if (const wchar_t* p = After(line, L"Block Comment On = "))
        lang.blockCommentOnLength = CopyCommentString(lang.blockCommentOn, 20, p);
    if (const wchar_t* p = After(line, L"Block Comment Off = "))
        lang.blockCommentOffLength = CopyCommentString(lang.blockCommentOff, 20, p);
    if (const wchar_t* p = After(line, L"Block Comment On Alt = "))
        lang.blockCommentOnAltLength = CopyCommentString(lang.blockCommentOnAlt, 20, p);
    if (const wchar_t* p = After(line, L"Block Comment Off Alt = "))
        lang.blockCommentOffAltLength = CopyCommentString(lang.blockCommentOffAlt, 20, p);
    if (const wchar_t* p = After(line, L"Line Comment = "))
        CopyCommentString(lang.lineComment, 6, p);
    if (const wchar_t* p = After(line, L"Line Comment Alt = "))
        CopyCommentString(lang.lineCommentAlt, 6, p);
    if (const wchar_t* p = After(line, L"Line Comment Preceding Chars = ["))
        zvLangSyntax::ReadCharacterSet(p, lang.lineCommentPrecedingChars);
    if (const wchar_t* p = After(line, L"Line Comment Valid Columns = ["))
        zvLangSyntax::ParseColumnRanges(p, lang.lineCommentColumns);
    if (const wchar_t* p = After(line, L"Line Comment Preceding Chars Alt = ["))
        zvLangSyntax::ReadCharacterSet(p, lang.lineCommentPrecedingCharsAlt);
    if (const wchar_t* p = After(line, L"Line Comment Valid Columns Alt = ["))
        zvLangSyntax::ParseColumnRanges(p, lang.lineCommentColumnsAlt);
    if (const wchar_t* p = After(line, L"Line Comment Num = ")) {
        const wchar_t count = *p;
        if (count > L'0') {
            const int n = count > L'5' ? 5 : static_cast<int>(count - L'0');
            // Like a bounded copy: characters up to the line end, zeros after.
            const wchar_t* source = p + 1;
            bool ended = false;
            for (int i = 0; i < n; ++i) {
                if (!ended && source[i] == 0)
                    ended = true;
                lang.lineComment[i] = ended ? 0 : source[i];
            }
            lang.lineComment[5] = 0;
        }
    }
    if (const wchar_t* p = After(line, L"Delimiters ="))
        AssignVector(lang.delimiters, p, std::wcslen(p));
    if (const wchar_t* p = After(line, L"Exclude Keywords = ")) {
        lang.hasExcludedGroups = 1;
        wxString rest(p);
        rest.Trim(true).Trim(false);
        wxStringTokenizer tokens(rest, L" ", wxTOKEN_STRTOK);
        while (tokens.HasMoreTokens()) {
            const wxString token = tokens.GetNextToken();
            const uint64_t group = ReadUnsigned(token.wc_str());
            if (group < static_cast<uint64_t>(kColourGroupCount))
                lang.colourGroups[static_cast<size_t>(group)].excluded = 1;
        }
    }
    static const wchar_t* const kFunctionKeywords[6] = {
        L"Function String = ",   L"Function String 1 = ", L"Function String 2 = ",
        L"Function String 3 = ", L"Function String 4 = ", L"Function String 5 = ",
    };
    for (int i = 0; i < 6; ++i)
        if (const wchar_t* p = After(line, kFunctionKeywords[i]))
            ApplyPattern(lang.functionStrings[i], p);
    if (const wchar_t* p = After(line, L"Member String = "))
        ApplyPattern(lang.memberString, p);
    if (const wchar_t* p = After(line, L"Variable String = "))
        ApplyPattern(lang.variableString, p);
    if (const wchar_t* p = After(line, L"Marker Characters = ")) {
        const wchar_t* begin = nullptr;
        size_t length = 0;
        if (QuotedValue(p, begin, length)) {
            std::fill(std::begin(lang.markerOpen), std::end(lang.markerOpen), 0);
            std::fill(std::begin(lang.markerClose), std::end(lang.markerClose), 0);
            const size_t used = std::min<size_t>(length, 8);
            int pairs = 0;
            for (size_t i = 0; i + 1 < used && pairs < 4; i += 2) {
                if (IsWhite(begin[i]) || IsWhite(begin[i + 1]))
                    continue;
                lang.markerOpen[pairs] = begin[i];
                lang.markerClose[pairs] = begin[i + 1];
                ++pairs;
            }
        }
    }

    struct RestOfLine {
        const wchar_t* keyword;
        LangCharVector LanguageDefinition::*field;
    };
    static const RestOfLine kRestOfLine[] = {
        {L"Indent Strings = ", &LanguageDefinition::indentStrings},
        {L"Indent Strings SOL = ", &LanguageDefinition::indentStringsSOL},
        {L"Unindent Strings = ", &LanguageDefinition::unindentStrings},
        {L"Ignore Strings SOL = ", &LanguageDefinition::ignoreStringsSOL},
        {L"Open Brace Strings = ", &LanguageDefinition::openBraceStrings},
        {L"Close Brace Strings = ", &LanguageDefinition::closeBraceStrings},
        {L"Open Fold Strings = ", &LanguageDefinition::openFoldStrings},
        {L"Close Fold Strings = ", &LanguageDefinition::closeFoldStrings},
        {L"Ignore Fold Strings = ", &LanguageDefinition::ignoreFoldStrings},
        {L"Open Comment Fold Strings = ", &LanguageDefinition::openCommentFoldStrings},
        {L"Close Comment Fold Strings = ", &LanguageDefinition::closeCommentFoldStrings},
    };
    for (const RestOfLine& item : kRestOfLine)
        if (const wchar_t* p = After(line, item.keyword))
            AssignVector(lang.*(item.field), p, std::wcslen(p));

    if (const wchar_t* p = After(line, L"File Extensions = ")) {
        // A blank, then up to 97 characters from the blank that ends the
        // keyword, then a blank: the list has a blank at each end.
        const wchar_t* from = p - 1;
        const size_t m = std::min<size_t>(97, std::wcslen(from));
        std::fill(std::begin(lang.fileExtensions), std::end(lang.fileExtensions), 0);
        lang.fileExtensions[0] = L' ';
        std::copy(from, from + m, lang.fileExtensions + 1);
        lang.fileExtensions[m + 1] = L' ';
        Latin1ToLowerWide(lang.fileExtensions, static_cast<int64_t>(m + 1));
    }
    if (const wchar_t* p = After(line, L"File Names = ")) {
        const size_t m = std::min<size_t>(125, std::wcslen(p));
        std::fill(std::begin(lang.fileNames), std::end(lang.fileNames), 0);
        lang.fileNames[0] = L' ';
        std::copy(p, p + m, lang.fileNames + 1);
        lang.fileNames[m + 1] = L' ';
        Latin1ToLowerWide(lang.fileNames, static_cast<int64_t>(m + 1));
    }
}

// Appends one stored line to a bucket: separator, line, separator, 0; an
// existing bucket loses its last separator and 0 first.
void AppendToBucket(LangCharVector& bucket, const wchar_t* text, size_t length, wchar_t separator, bool prefixLine)
{
    if (bucket.size() >= 2)
        bucket.resize(bucket.size() - 2);
    else
        bucket.clear();
    bucket.push_back(separator);
    const size_t start = bucket.size();
    bucket.insert(bucket.end(), text, text + length);
    if (prefixLine)
        std::replace(bucket.begin() + static_cast<std::ptrdiff_t>(start), bucket.end(), L' ', separator);
    bucket.push_back(separator);
    bucket.push_back(0);
}

void HandleWordLine(ParseState& state, const wchar_t* line, size_t lineLength)
{
    if (state.wordList < 5 || state.colourGroup < 0)
        return;
    LanguageDefinition& lang = *state.language;
    const bool prefixLine = lineLength >= 2 && line[0] == L'*' && line[1] == L'*';
    const wchar_t separator = prefixLine ? 0 : L' ';

    const wchar_t* begin = line;
    const wchar_t* end = line + lineLength;
    while (begin < end && IsWhite(*begin))
        ++begin;
    while (end > begin && IsWhite(end[-1]))
        --end;
    if (begin == end)
        return;
    const size_t length = static_cast<size_t>(end - begin);

    const auto at = [&](size_t i) -> wchar_t { return i < length ? begin[i] : 0; };
    wchar_t key = begin[0];
    if (state.isTag && key == L'<')
        key = at(1) == L'/' ? at(2) : at(1);
    else if (state.isLatex && key == L'\\')
        key = at(1);
    const uint32_t key8 = static_cast<uint32_t>(key) & 0xFF;

    if (static_cast<uint32_t>(key) < 128) {
        LanguageColourGroup& group = lang.colourGroups[static_cast<size_t>(state.colourGroup)];
        AppendToBucket(group.words[key8], begin, length, separator, prefixLine);
        if (!lang.caseSensitive) {
            unsigned char lowerKey = static_cast<unsigned char>(key8);
            AsciiLatin1ToLower(&lowerKey, 1);
            LangCharVector& bucket = group.wordsLower[lowerKey];
            const size_t start = bucket.size() >= 2 ? bucket.size() - 2 + 1 : 1;
            AppendToBucket(bucket, begin, length, separator, prefixLine);
            Latin1ToLowerWide(bucket.data() + start, static_cast<int64_t>(length));
        }
    }

    if (begin[0] == lang.stringChars[1]) {
        lang.stringCharIsWord[0] = 1;
        lang.stringCharWordGroup[0] = state.wordList;
    } else if (begin[0] == lang.stringChars[2]) {
        lang.stringCharIsWord[1] = 1;
        lang.stringCharWordGroup[1] = state.wordList;
    }
}

// "/L" line: a new record, its name, kind and flags. False when the record
// cannot be set up.
bool OpenLanguage(ParseState& state, const wchar_t* line)
{
    LanguageDefinition fresh;
    if (!fresh.Reset())
        return false;
    zvLangSyntax::ResetTGStack();

    LanguageTable& table = *state.table;
    table.languages.push_back(fresh);
    table.languageKinds.push_back(0);
    const uint32_t index = static_cast<uint32_t>(table.languages.size() - 1);
    table.languageCount = index + 1;
    LanguageDefinition& lang = table.languages.back();
    state.language = &lang;
    state.languageIndex = static_cast<int32_t>(index);
    lang.wordfilePath = state.path;

    const size_t numberEnd = IsDigit(line[3]) ? 4 : 3;
    lang.name.clear();
    AppendQuotedName(lang.name, line + numberEnd);
    if (lang.name.empty())
        lang.name = wxString::Format(wxGetTranslation("Language %d"), static_cast<int>(index + 1));

    int32_t kind = 0;
    for (const KindMarker& marker : kKindMarkers) {
        if (std::wcsstr(line, marker.marker)) {
            kind = marker.kind;
            break;
        }
    }
    if (kind == kHtmlKind) {
        kind = kHtmlKind + std::min(state.htmlCount, 4);
        ++state.htmlCount;
    }
    if (kind != 0) {
        zvLangSyntax::SetKindAt(table, index, kind);
        table.kindLanguage[kind] = static_cast<int32_t>(index);
        if (!state.disableMultiLineStrings)
            lang.noMultiLineStrings = kKindNoMultiLineStrings[kind];
    }

    if (std::wcsstr(line, L"NestBlockComments"))
        lang.nestBlockComments = 1;
    if (std::wcsstr(line, L"EnableSpellasYouType"))
        lang.spellAsYouType = 1;
    if (std::wcsstr(line, L"Nocase"))
        lang.caseSensitive = 0;
    if (std::wcsstr(line, L"Noquote"))
        lang.stringChars[0] = 0;
    if (std::wcsstr(line, L"EnableCFByIndent"))
        lang.foldByIndent = 1;
    if (!state.disableMultiLineStrings) {
        if (std::wcsstr(line, L"EnableMLS"))
            lang.noMultiLineStrings = 0;
        if (std::wcsstr(line, L"DisableMLS"))
            lang.noMultiLineStrings = 1;
    }

    // The kind is in the table now, so the kind queries see it.
    state.isTag = zvLangSyntax::IsTagLanguage(state.languageIndex);
    state.isLatex = zvLangSyntax::IsLatexLanguage(state.languageIndex);
    if (kind != 0) {
        if (state.isTag && kind != kXmlKind)
            table.hostsEmbeddedLanguages[kind] = 1;
        else if (kind == kMarkdownKind)
            table.hostsEmbeddedLanguages[kMarkdownKind] = 1;
    }

    state.colourGroup = -1;
    state.wordList = 0;
    return true;
}

void HandleDirectiveLine(ParseState& state, const wchar_t* line)
{
    LanguageDefinition& lang = *state.language;
    if (zvLangSyntax::ParseTGLine(lang.findGroups, line))
        return;

    if (line[1] == L'C' && line[2] >= L'1' && line[2] <= L'9') {
        int32_t n = line[2] - L'0';
        size_t numberEnd = 3;
        if (IsDigit(line[3])) {
            n = n * 10 + (line[3] - L'0');
            numberEnd = 4;
        }
        if (n <= 20) {
            const int32_t g = n + 4;
            state.wordList = g;
            state.colourGroup = g;
            lang.wordListCount = std::max(lang.wordListCount, n);
            LanguageColourGroup& group = lang.colourGroups[static_cast<size_t>(g)];
            AppendQuotedName(group.name, line + numberEnd);
            if (group.name.empty())
                group.name = zvLangSyntax::GetDefaultGroupName(g);
            ApplyColourSettings(group, g, line + numberEnd);
        }
    } else {
        static const wchar_t* const kFixedColours[5] = {
            L"ColorNormal ", L"ColorComment ", L"ColorAltComment ", L"ColorString ", L"ColorNumber ",
        };
        for (int32_t g = 0; g < 5; ++g) {
            const size_t keywordLength = std::wcslen(kFixedColours[g]);
            if (std::wcsncmp(line + 1, kFixedColours[g], keywordLength) == 0) {
                state.colourGroup = g;
                ApplyColourSettings(lang.colourGroups[static_cast<size_t>(g)], g, line + 1 + keywordLength);
                break;
            }
        }
    }

    ApplyDirectives(state, line);
}

// Distinct characters of the comment strings in ascending order, then the
// escape character. The array holds 27: when more are met, the escape
// character keeps its place at the end and the highest others are dropped.
void BuildCommentStartChars(LanguageDefinition& lang)
{
    std::set<wchar_t> chars;
    const auto addCounted = [&chars](const wchar_t* text, int32_t length) {
        const int32_t n = std::max(0, std::min(length, 19));
        for (int32_t i = 0; i < n; ++i)
            chars.insert(text[i]);
    };
    addCounted(lang.blockCommentOn, lang.blockCommentOnLength);
    addCounted(lang.blockCommentOnAlt, lang.blockCommentOnAltLength);
    addCounted(lang.blockCommentOff, lang.blockCommentOffLength);
    addCounted(lang.blockCommentOffAlt, lang.blockCommentOffAltLength);
    for (int i = 0; i < 5 && lang.lineComment[i]; ++i)
        chars.insert(lang.lineComment[i]);
    for (int i = 0; i < 5 && lang.lineCommentAlt[i]; ++i)
        chars.insert(lang.lineCommentAlt[i]);

    constexpr size_t kCapacity = 27;
    const bool withEscape = lang.escapeChar > 0;
    const size_t room = withEscape ? kCapacity - 1 : kCapacity;
    std::fill(std::begin(lang.commentStartChars), std::end(lang.commentStartChars), 0);
    size_t count = 0;
    for (wchar_t c : chars) {
        if (count == room)
            break;
        lang.commentStartChars[count++] = c;
    }
    if (withEscape)
        lang.commentStartChars[count++] = lang.escapeChar;
    lang.commentStartCharCount = static_cast<int64_t>(count);
}

// Opens a regular file for reading without blocking on a FIFO or device.
bool OpenRegularFile(const wxString& path, wxFile& file)
{
    const int fd = ::open(path.fn_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    file.Attach(fd);
    return true;
}

}  // namespace langparser
}  // namespace

using namespace langparser;

void zvLangSyntax::ResetTGStack() { GroupStack().clear(); }

bool zvLangSyntax::ParseTGLine(std::vector<FindTemplateGroup>& findGroups, const wchar_t* line)
{
    if (!line)
        return false;
    std::vector<wxString>& stack = GroupStack();
    bool found = false;

    if (std::wcsstr(line, L"TGBegin")) {
        found = true;
        const wxString value = TemplateValue(line, L"TGBegin");
        stack.push_back(value);
        FindOrAddFindTemplateGroup(stack, findGroups).name = value;
    }
    if (std::wcsstr(line, L"TGEnd")) {
        found = true;
        if (!stack.empty())
            stack.pop_back();
    }
    // Entries and exclusions need an open group; without one they are
    // dropped, as are block patterns before the group's first entry.
    if (std::wcsstr(line, L"TGFindStr = ")) {
        found = true;
        if (!stack.empty()) {
            FindTemplateEntry entry;
            entry.findString = TemplateValue(line, L"TGFindStr = ");
            FindOrAddFindTemplateGroup(stack, findGroups).finds.push_back(entry);
        }
    }
    if (std::wcsstr(line, L"TGFindBStart = ")) {
        found = true;
        if (!stack.empty()) {
            FindTemplateGroup& group = FindOrAddFindTemplateGroup(stack, findGroups);
            if (!group.finds.empty())
                group.finds.back().blockStart = TemplateValue(line, L"TGFindBStart = ");
        }
    }
    if (std::wcsstr(line, L"TGFindBEnd = ")) {
        found = true;
        if (!stack.empty()) {
            FindTemplateGroup& group = FindOrAddFindTemplateGroup(stack, findGroups);
            if (!group.finds.empty())
                group.finds.back().blockEnd = TemplateValue(line, L"TGFindBEnd = ");
        }
    }
    if (std::wcsstr(line, L"TGExcludes = ")) {
        if (!stack.empty()) {
            wxStringTokenizer tokens(TemplateValue(line, L"TGExcludes = "), L" ", wxTOKEN_STRTOK);
            while (tokens.HasMoreTokens()) {
                const wxString word = tokens.GetNextToken();
                FindOrAddFindTemplateGroup(stack, findGroups).excludes.push_back(word);
            }
        }
        return true;
    }
    return found;
}

void zvLangSyntax::ParseColumnRanges(const wchar_t* text, ColumnRange ranges[5])
{
    if (!text)
        return;
    int entries = 0;
    const wchar_t* p = text;
    while (entries < 5) {
        const wchar_t c = *p;
        if (c == 0 || c == L']' || c == L'\n' || c == L'\r')
            break;
        if (!IsDigit(c)) {
            ++p;
            continue;
        }
        const wchar_t* end = nullptr;
        const int32_t first = ClampToInt32(ReadUnsigned(p, &end));
        int32_t last = first;
        p = end;
        if (*p == L'-') {
            ++p;
            const wchar_t* q = p;
            while (*q == L' ')
                ++q;
            last = ClampToInt32(ReadUnsigned(q));
            // The walk goes on after the digits right behind the hyphen.
            while (IsDigit(*p))
                ++p;
        }
        ranges[entries].first = first;
        ranges[entries].last = last;
        ++entries;
    }
}

bool zvLangSyntax::ParseWordfile(const wxString& path)
{
    if (path.empty())
        return false;

    wxFile file;
    if (!OpenRegularFile(path, file))
        return false;
    const wxFileOffset fileLength = file.Length();
    if (fileLength <= 0)
        return false;
    const size_t wanted = static_cast<size_t>(std::min<wxFileOffset>(fileLength, kWordfileReadLimit));

    std::vector<char> text;
    std::vector<wchar_t> lineBuffer;
    int64_t lineNumber = 0;
    try {
        // Zeros after the text: the line reader stops at the first one.
        text.assign(wanted + 1, 0);
        lineBuffer.assign(2 * kWordfileLineBytes + 1, 0);

        size_t got = 0;
        while (got < wanted) {
            const ssize_t n = file.Read(text.data() + got, wanted - got);
            if (n == wxInvalidOffset || n < 0) {
                got = 0;
                break;
            }
            if (n == 0)
                break;
            got += static_cast<size_t>(n);
        }
        const bool failed = file.Error();
        file.Close();
        if (got == 0 || failed) {
            ZV_LOG << "Cannot read word file: " << path << std::endl;
            return false;
        }
        text[got] = 0;

        ParseState state;
        state.path = path;
        state.table = &WritableTable();
        state.disableMultiLineStrings = GetDisableMultiLineStrings();
        ResetTGStack();

        int64_t offset = 0;
        while (offset <= kWordfileParseLimit) {
            const int64_t length = ReadWordfileLine(text.data(), lineBuffer.data(), offset);
            if (length < 0)
                break;
            ++lineNumber;
            if (length == 0)
                continue;
            const size_t lineLength = static_cast<size_t>(std::min<int64_t>(length, kWordfileLineBytes));
            lineBuffer[lineLength] = 0;
            const wchar_t* line = lineBuffer.data();

            const bool directive = line[0] == L'/' && line[1] != L'/';
            if (directive && line[1] == L'L' && line[2] >= L'1' && line[2] <= L'9') {
                if (!OpenLanguage(state, line)) {
                    ZV_LOG_ALWAYS << "zvLangSyntax: giving up on word file " << path << " at line " << lineNumber
                                  << std::endl;
                    ResetTGStack();
                    return false;
                }
                HandleDirectiveLine(state, line);
            } else if (directive) {
                if (state.language)
                    HandleDirectiveLine(state, line);
            } else if (state.language) {
                HandleWordLine(state, line, lineLength);
            }
        }

        if (state.language)
            BuildCommentStartChars(*state.language);
        ResetTGStack();
    } catch (const std::bad_alloc& e) {
        ZV_LOG_ALWAYS << "zvLangSyntax (" << __FILE__ << ":" << __LINE__ << "): " << e.what() << "; giving up on word file "
                      << path << " at line " << lineNumber << std::endl;
        ResetTGStack();
        return false;
    }
    return true;
}
